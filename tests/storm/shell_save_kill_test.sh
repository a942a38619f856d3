#!/bin/sh
# kill -9 of the Linux program while it saves its settings, 200 times. The
# program saves when it ends: each round starts it on the old settings file
# (hand-written, so that the program's own rewrite of it differs), asks it to
# end (SIGTERM) and kills it at a varied moment after its save begins, or at
# once. The file must then be exactly the old one when the
# program died before its new file replaced the old, exactly the new one
# after, never partial, empty or missing; no other file may be left in the
# folder but one temporary file, which the next save removes, and a clean end
# at the close leaves none.
# Usage: shell_save_kill_test.sh TEMBREL KILL_IN_SAVE
set -u
TEMBREL=$1 KILL_IN_SAVE=$2
here=$(dirname "$0")/../linux
. "$here/desktop.sh"
. "$here/shell_lib.sh"
desktop_start || exit 1
rounds=${TEMBREL_KILL_ROUNDS:-200}

folder="$XDG_CONFIG_HOME/tembrel"
file="$folder/tembrel.ini"
mkdir -p "$folder"
# As people write it by hand: a comment, a few keys, another order.
printf '; kept by hand\n[Config]\nHourReportEnable=0\nhotkey3=0\n\n[Window]\nposition=44\n' >"$DESKTOP_DIR/old.ini"

# Up once it handles SIGTERM (the signal then leads to the exit's save; the
# settings are read before the loop runs, and a signal is handled there). The
# name first: until the shell's child has become the program, the handlers
# seen are the shell's.
handles_term() {
  [ "$(cat "/proc/$tembrel_pid/comm" 2>/dev/null)" = tembrel ] || return 1
  _mask=$(awk '/^SigCgt:/ { print substr($2, length($2) - 7) }' "/proc/$tembrel_pid/status" 2>/dev/null)
  [ -n "$_mask" ] && [ $(( 0x$_mask & 16384 )) != 0 ]
}
program_start() {
  "$TEMBREL" >>"$DESKTOP_DIR/tembrel.out" 2>>"$DESKTOP_DIR/tembrel.err" &
  tembrel_pid=$!
  desktop_wait 15 handles_term
}

# One clean end gives the new file.
cp "$DESKTOP_DIR/old.ini" "$file"
program_start
kill -TERM "$tembrel_pid"
tembrel_wait_end 20
cp "$file" "$DESKTOP_DIR/new.ini"
check "a clean end saves a new file ($tembrel_status)" sh -c '[ "$1" = 0 ] && ! cmp -s "$2" "$3"' - \
  "$tembrel_status" "$DESKTOP_DIR/old.ini" "$DESKTOP_DIR/new.ini"

# Foreign files in the folder: anything but the file and one temporary file
# (a name of its own each time; the next save removes it).
strays() {
  ls -A "$folder" | grep -v -x -e tembrel.ini -e 'tembrel\.ini\.new-......'
  [ "$(ls -A "$folder" | grep -c -x 'tembrel\.ini\.new-......')" -le 1 ] || echo "more than one temporary file"
}

before=0 writing=0 renamed=0 bad=0 i=0
start=$(date +%s)
while [ "$i" -lt "$rounds" ]; do
  cp "$DESKTOP_DIR/old.ini" "$file"
  if ! program_start; then
    echo "round $i: the program did not come up"; bad=$((bad + 1)); tembrel_kill; break
  fi
  # Every eighth round at once after the request; the others 0 to 3 ms after
  # the save begins, more often early: the write itself is short.
  if [ $((i % 8)) = 0 ]; then delay=-1; else r=$(( (i * 397) % 1000 )); delay=$(( r * r / 333 )); fi
  stage=$("$KILL_IN_SAVE" "$tembrel_pid" "$file" "$delay")
  [ -z "${TEMBREL_KILL_TRACE:-}" ] || echo "round $i: $delay us, $stage"
  wait "$tembrel_pid" 2>/dev/null
  case "$stage" in
    before) before=$((before + 1)); expected=old ;;
    writing) writing=$((writing + 1)); expected=old ;;
    renamed) renamed=$((renamed + 1)); expected=new ;;
    *) echo "round $i: no save seen ($stage)"; bad=$((bad + 1)); i=$((i + 1)); continue ;;
  esac
  if ! cmp -s "$file" "$DESKTOP_DIR/$expected.ini"; then
    echo "round $i (killed $delay us into the save, $stage): the file is not the $expected one:"
    ls -l "$folder"; head -c 400 "$file" 2>/dev/null; echo
    bad=$((bad + 1))
  fi
  if [ -n "$(strays)" ]; then echo "round $i: stray files: $(strays)"; bad=$((bad + 1)); fi
  i=$((i + 1))
done
echo "$i rounds in $(( $(date +%s) - start )) s: killed before the save $before, while writing $writing, after the rename $renamed"
check "the file was whole, old or new as the save stood, every time ($bad faults)" test "$bad" = 0
check "kills landed while the new file was written ($writing) and after it replaced the old ($renamed)" \
  test "$writing" -ge $((rounds / 20)) -a "$renamed" -ge $((rounds / 20))

# A clean end after all that leaves the new file and nothing else.
cp "$DESKTOP_DIR/old.ini" "$file"
program_start
kill -TERM "$tembrel_pid"
tembrel_wait_end 20
check "a clean end after the kills saves the new file ($tembrel_status)" cmp -s "$file" "$DESKTOP_DIR/new.ini"
check "no temporary file is left ($(ls -A "$folder" | tr '\n' ' '))" test "$(ls -A "$folder")" = tembrel.ini
finish
