#!/bin/sh
# A new time zone reaches the running program at once: the zone file is
# replaced as the system's tools replace it (a new link renamed over the old
# one) and the time the program shows next is the new zone's. The test runs
# in a mount namespace of its own, where /etc is an overlay it may change;
# the machine's own zone is never touched.
# Usage: shell_zone_test.sh TEMBREL
set -u
TEMBREL=$1
here=$(dirname "$0")
first=/usr/share/zoneinfo/Asia/Shanghai second=/usr/share/zoneinfo/America/New_York
if [ -z "${TEMBREL_TEST_NAMESPACE:-}" ]; then
  if ! unshare --mount true 2>/dev/null || [ ! -e "$first" ] || [ ! -e "$second" ]; then
    echo "skipped: no mount namespace or no zone files here"
    exit 77
  fi
  TEMBREL_TEST_NAMESPACE=1 exec unshare --mount sh "$0" "$@"
fi
. "$here/desktop.sh"
. "$here/shell_lib.sh"
# The zone comes from the zone file alone.
unset TZ
desktop_start || exit 1
mkdir "$DESKTOP_DIR/etc-upper" "$DESKTOP_DIR/etc-work"
if ! mount -t overlay overlay -o "lowerdir=/etc,upperdir=$DESKTOP_DIR/etc-upper,workdir=$DESKTOP_DIR/etc-work" /etc; then
  echo "skipped: /etc cannot be overlaid here"
  exit 77
fi
ln -sfn "$first" /etc/localtime

# The talking clock's key shows the time on a notice named after its text,
# "现在时刻:HH:MM:SS". True when its hour and minute are the zone's, read
# just before and just after the key.
shows_zone_time() {
  _before=$(TZ=":$1" date +%H:%M)
  xdotool key shift+BackSpace
  desktop_wait 5 visible_window '^现在时刻:' || { echo "no notice"; return 1; }
  _shown=$(xdotool getwindowname "$(visible_window '^现在时刻:')" | sed -n 's/^现在时刻:\([0-9]*:[0-9]*\):[0-9]*$/\1/p')
  _after=$(TZ=":$1" date +%H:%M)
  desktop_wait 15 no_notice
  echo "shown ${_shown:-nothing}; $(basename "$1") reads $_before to $_after"
  [ "$_shown" = "$_before" ] || [ "$_shown" = "$_after" ]
}

tembrel_start
check "at start the time shown is the zone's" shows_zone_time "$first"
ln -s "$second" /etc/localtime.new && mv -T /etc/localtime.new /etc/localtime
sleep 1
check "after the zone file is replaced the time shown is the new zone's" shows_zone_time "$second"
check "the program runs on" kill -0 "$tembrel_pid"
kill -TERM "$tembrel_pid"
tembrel_wait_end 10
umount /etc 2>/dev/null
finish
