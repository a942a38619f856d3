#!/bin/sh
# Kills a process that saves the settings over and over, 200 times, at random
# moments: each time the file must be a whole settings file (one that the
# program reads and writes back unchanged), never partial or empty, and no
# temporary file may pile up beside it.
# usage: save_kill_test.sh SAVE_LOOP TEMBREL_TOOL
set -eu
save_loop=$1
tool=$2
dir=$(mktemp -d /tmp/tembrel-savekill.XXXXXX)
trap 'rm -rf "$dir"' EXIT
file="$dir/tembrel.ini"
rounds=${TEMBREL_KILL_ROUNDS:-200}

i=0
while [ "$i" -lt "$rounds" ]; do
  "$save_loop" "$file" &
  pid=$!
  # 5 to 40 ms: the start, a few saves, and a kill somewhere inside one.
  sleep "0.0$(( $(od -An -N1 -tu1 /dev/urandom) % 36 + 5 ))" 2>/dev/null || sleep 0.02
  kill -9 "$pid"
  wait "$pid" 2>/dev/null || true
  if [ -e "$file" ]; then
    [ -s "$file" ] || { echo "round $i: the settings file is empty"; exit 1; }
    "$tool" settings "$file" > "$dir/again" || { echo "round $i: the tool failed"; exit 1; }
    cmp -s "$file" "$dir/again" || { echo "round $i: the settings file is partial:"; tail -c 300 "$file"; exit 1; }
  fi
  i=$((i + 1))
done
[ -e "$file" ] || { echo "no save completed in $rounds rounds"; exit 1; }
left=$(ls -A "$dir" | grep -v -x -e tembrel.ini -e again | wc -l)
if [ "$left" -gt 1 ]; then
  echo "$left temporary files piled up:"; ls -A "$dir" | head
  exit 1
fi
echo "$rounds kills: the file was whole every time; $left temporary file left"
