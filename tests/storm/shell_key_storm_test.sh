#!/bin/sh
# A key storm on the Linux program: 1,000 volume and channel hotkeys in about
# ten seconds while another window has the focus. The program must live
# through it, leave no window behind, end with the sink at the level the
# presses imply, and hold no more memory than before (within 1 MiB).
# Usage: shell_key_storm_test.sh TEMBREL
set -u
TEMBREL=$1
here=$(dirname "$0")/../linux
. "$here/desktop.sh"
. "$here/shell_lib.sh"
. "$here/services_lib.sh"
desktop_start || exit 1

sink=$DESKTOP_SINK
pactl set-sink-volume "$sink" 50%
focus_holder_start
tembrel_start
focus_holder_focus

# The presses, and the levels they imply: a step moves the percentage (0 to
# 100) and writes it routed as the switch stands, and with both channels the
# slider follows; a channel key writes the slider's level routed the new way
# when the position changes. The first key takes the level 50 from the sink.
storm() {
  awk -v n="$1" -v seed="$2" -v out="$DESKTOP_DIR/expected" 'BEGIN {
    split("Left Right Up Down Return Up Down", keys, " ")
    p = 50; s = 50; o = 0; l = 50 * 655; r = 0
    for (i = 0; i < n; i++) {
      seed = (seed * 1103515245 + 12345) % 2147483648
      k = keys[int(seed / 65536) % 7 + 1]
      if (k == "Down" && o == 1 && p == 1) k = "Up"
      if (k == "Up" || k == "Down") {
        p += (k == "Up") ? 1 : -1; if (p > 100) p = 100; if (p < 0) p = 0
        if (o == 1) s = p
        v = p * 655
      } else {
        w = (k == "Left") ? 0 : (k == "Right") ? 2 : 1
        if (w == o) { printf "shift+%s ", k; continue }
        o = w; v = s * 655
      }
      l = (o == 2) ? 0 : v; r = (o == 0) ? 0 : v
      printf "shift+%s ", k
    }
    printf "%d %d\n", l * 65536 / 65535 + 0.5, r * 65536 / 65535 + 0.5 > out
  }'
}

windows() {
  xwininfo -root -children | grep -c '("tembrel" "tembrel")'
}
rss_kib() {
  awk '/^VmRSS:/ { print $2 }' "/proc/$tembrel_pid/status"
}

# The first 200 presses bring the program to its steady state; memory and
# windows are counted after them.
set -- $(storm 1200 12345)
warm=""
i=0
while [ "$i" -lt 200 ]; do warm="$warm $1"; shift; i=$((i + 1)); done
hotkey shift+Left
xdotool key --delay 8 $warm
sleep 2
desktop_wait 5 no_notice
windows_before=$(windows)
rss_before=$(rss_kib)

start=$(date +%s%N)
xdotool key --delay 2 "$@"
seconds=$(( ($(date +%s%N) - start) / 1000000000 ))
sleep 2
check "the program lives through 1,000 presses in $seconds s" kill -0 "$tembrel_pid"
check "the notice closes after the storm" desktop_wait 5 no_notice
check "no window is left behind ($windows_before -> $(windows))" test "$(windows)" -le "$windows_before"
expected=$(cat "$DESKTOP_DIR/expected")
check "the sink ends at the implied level ($expected: $(sink_volumes "$sink"))" \
  desktop_wait 5 volumes_are "$sink" "$expected"
rss_after=$(rss_kib)
# A sanitized build holds freed memory in quarantine and grows its shadow, so
# its resident size tells nothing; LeakSanitizer looks for leaks at the exit.
if [ -n "${TEMBREL_SANITIZED:-}" ]; then
  echo "skipped: resident memory in a sanitized build ($rss_before -> $rss_after KiB)"
else
  check "resident memory within 1 MiB ($rss_before -> $rss_after KiB)" test $((rss_after - rss_before)) -le 1024
fi

kill -TERM "$tembrel_pid"
tembrel_wait_end 20
check "the program ends with 0 ($tembrel_status)" test "$tembrel_status" = 0
finish
