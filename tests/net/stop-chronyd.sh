#!/bin/sh
# Stops the chronyd that start-chronyd.sh started in FOLDER.
set -eu
dir=$1
[ -f "$dir/chronyd.pid" ] || exit 0
pid=$(cat "$dir/chronyd.pid")
kill "$pid" 2>/dev/null || true
for _ in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
rm -f "$dir/chronyd.pid"
