#!/bin/sh
# Starts chronyd on loopback as the time server of the network tests: it
# serves its own clock at stratum 8 on an unprivileged port and never adjusts
# the system clock (-x). Usage: start-chronyd.sh FOLDER PORT
set -eu
dir=$1
port=$2
mkdir -p "$dir"
# A server left over from an interrupted run of these tests goes first.
if [ -f "$dir/chronyd.pid" ]; then
  kill "$(cat "$dir/chronyd.pid")" 2>/dev/null || true
  rm -f "$dir/chronyd.pid"
  sleep 0.5
fi
rm -f "$dir/chronyd.log"
{
  echo "port $port"
  echo "bindaddress 127.0.0.1"
  echo "local stratum 8"
  echo "allow 127.0.0.1"
  echo "cmdport 0"
  echo "pidfile $dir/chronyd.pid"
  echo "driftfile $dir/drift"
  # As root chronyd would switch to its own user, who may not write here.
  [ "$(id -u)" -ne 0 ] || echo "user root"
} >"$dir/chrony.conf"
chronyd=$(command -v chronyd || echo /usr/sbin/chronyd)
"$chronyd" -x -f "$dir/chrony.conf" -l "$dir/chronyd.log"
for _ in $(seq 50); do
  [ -s "$dir/chronyd.pid" ] && exit 0
  sleep 0.1
done
echo "start-chronyd: chronyd did not start" >&2
cat "$dir/chronyd.log" >&2 2>/dev/null || true
exit 1
