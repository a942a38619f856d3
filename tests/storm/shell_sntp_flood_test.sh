#!/bin/sh
# A flood of forged datagrams during the Linux program's time check. The
# test runs in a network and mount namespace of its own: the list's first
# server name points to loopback, where the flooder answers on the time port
# with the replies of a genuine server (chronyd, serving this machine's own
# clock) and floods the program with forged ones, each a day off, while it
# waits. The genuine reply must be taken (the offset shown is about 0), the
# clock set from it and never from a forged one, and the program must stay
# responsive: a volume key pressed during the flood takes effect as soon as
# the check's wait is over.
# The system clock is never touched: the program sets it through timedated on
# a private system bus whose stand-in only writes the request down, and the
# test runs without the capability to set the clock at all.
# Last, a server that answers the second exchange a year later than the
# first: the user agreed to the first offset, so the clock is not set.
# Usage: shell_sntp_flood_test.sh TEMBREL FAKE_DESKTOP_BUS SNTP_FLOOD SNTP_LIAR
set -u
TEMBREL=$1 FAKE_BUS=$2 FLOOD=$3 LIAR=$4
here=$(dirname "$0")/../linux
if [ -z "${TEMBREL_TEST_NAMESPACE:-}" ]; then
  if ! unshare --net --mount true 2>/dev/null || ! setpriv --bounding-set -sys_time true 2>/dev/null; then
    echo "skipped: no network and mount namespaces here"
    exit 77
  fi
  TEMBREL_TEST_NAMESPACE=1 exec unshare --net --mount setpriv --bounding-set -sys_time sh "$0" "$@"
fi
. "$here/desktop.sh"
. "$here/shell_lib.sh"
. "$here/services_lib.sh"
ip link set lo up
desktop_start --no-tray || exit 1
server=time.nist.gov
printf '127.0.0.1 localhost\n127.0.0.1 %s\n' "$server" >"$DESKTOP_DIR/hosts"
mount --bind "$DESKTOP_DIR/hosts" /etc/hosts

# The private system bus with the stand-in for timedated.
dbus-daemon --session --nofork --nopidfile --address="unix:path=$DESKTOP_DIR/runtime/system_bus" \
  >"$DESKTOP_DIR/system-dbus.log" 2>&1 &
desktop_pids="$desktop_pids $!"
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$DESKTOP_DIR/runtime/system_bus"
desktop_wait 10 test -S "$DESKTOP_DIR/runtime/system_bus"
"$FAKE_BUS" "$DBUS_SYSTEM_BUS_ADDRESS" "$DESKTOP_DIR/timedated.log" accept 3 3>"$DESKTOP_DIR/fake.ready" &
desktop_pids="$desktop_pids $!"
desktop_wait 10 grep -q ready "$DESKTOP_DIR/fake.ready" || echo "the stand-in for timedated did not start"

# The genuine server, and the flooder in front of it on the time port: each
# request waits 2.5 s in a flood, then 0.3 s more of flood follow the reply.
sh "$(dirname "$0")/../net/start-chronyd.sh" "$DESKTOP_DIR/chrony" 11123 || exit 1
desktop_pids="$desktop_pids $(cat "$DESKTOP_DIR/chrony/chronyd.pid")"
"$FLOOD" 123 11123 2500 300 "$DESKTOP_DIR/flood.log" &
desktop_pids="$desktop_pids $!"

sink=$DESKTOP_SINK
pactl set-sink-volume "$sink" 50%
tembrel_start
check "with no tray the main window shows" desktop_wait 10 main_window
win=$(main_window)
click_at() {
  xdotool mousemove --window "$win" "$1" "$2" click 1
  sleep 0.3
}
box() {
  visible_window "^Tembrel $1\$"
}
# The text of a box once it shows (Ctrl+C copies it), on one line.
box_text() {
  desktop_wait 10 box "$1" || return 1
  xdotool windowfocus --sync "$(box "$1")" 2>/dev/null
  sleep 0.2
  xdotool key ctrl+c
  sleep 0.3
  xclip -o -selection clipboard 2>/dev/null | tr '\n' ' '
}
# Answers a box with Return once it shows.
answer() {
  desktop_wait 10 box "$1" || return 1
  xdotool windowfocus --sync "$(box "$1")" 2>/dev/null
  sleep 0.2
  xdotool key Return
  desktop_wait 5 no_window "^Tembrel $1\$"
}

# The page "闹钟设置", its server list's first name, and the button "校时".
start_check() {
  click_at 98 12
  click_at 172 221
  desktop_wait 5 menu_window
  sleep 0.3
  xdotool key Return
  desktop_wait 5 no_menu
  click_at 285 221
}
start_check
check "the question before the check is answered" answer 询问

# The first exchange: during its flood a volume key.
check "the first request reaches the server" desktop_wait 10 grep -q '^flood 1 ' "$DESKTOP_DIR/flood.log"
volumes_before=$(sink_volumes "$sink")
pressed=$(date +%s%3N)
xdotool key shift+Up
desktop_wait 10 sh -c '[ "$(pactl get-sink-volume "$1" | awk "/Volume:/ { print \$3, \$10 }")" != "$2" ]' - "$sink" \
  "$volumes_before"
changed=$(date +%s%3N)
grep '^reply 1 ' "$DESKTOP_DIR/flood.log"

# The offset the program shows.
text=$(box_text 确认操作)
echo "the box says: $text"
offset=$(echo "$text" | sed -n 's/.*相差\([-0-9.E]*\)秒.*/\1/p')
check "the offset shown is the genuine one, about 0 (${offset:-none} s)" \
  awk -v o="${offset:-x}" 'BEGIN { exit !(o ~ /^-?[0-9.E-]+$/ && o + 0 < 1 && o + 0 > -1) }'
check "the second exchange asked for" answer 确认操作

text=$(box_text 信息)
echo "the box says: $text"
check "the clock is set, and the success reported" sh -c 'case "$1" in *网络校时成功完成*) exit 0 ;; esac; exit 1' - "$text"
answer 信息
set_at=$(date +%s)
cat "$DESKTOP_DIR/timedated.log"
grep '^reply' "$DESKTOP_DIR/flood.log"
check "the clock was set once, to the genuine time" \
  awk -v now="$set_at" '$1 == "SetTime" { n++; d = $2 / 1000000 - now } END { exit !(n == 1 && d < 3 && d > -3) }' \
  "$DESKTOP_DIR/timedated.log"
check "both exchanges were flooded, no datagram dropped for a full queue" \
  awk '$1 == "reply" { n++; if ($3 > 100 && $5 == 0) good++ } END { exit !(n == 2 && good == 2) }' \
  "$DESKTOP_DIR/flood.log"
check "the program waited through both floods for the genuine reply" \
  awk '$1 == "reply" { n++; if ($6 == "waiting") good++ } END { exit !(n == 2 && good == 2) }' \
  "$DESKTOP_DIR/flood.log"
replied=$(awk '$1 == "reply" && $2 == 1 { print $7 }' "$DESKTOP_DIR/flood.log")
check "a volume key pressed during the flood ($((replied - pressed)) ms before the genuine reply) took effect \
$((changed - replied)) ms after it" \
  test "$pressed" -lt "$replied" -a $((changed - replied)) -lt 2000 -a "$(sink_volumes "$sink")" != "$volumes_before"

check "the program lives" kill -0 "$tembrel_pid"

# The end while a question of the check is open is no yes: the clock is not
# set and no further exchange is made.
set_times() { grep -c '^SetTime' "$DESKTOP_DIR/timedated.log"; }
requests() { grep -c '^flood' "$DESKTOP_DIR/flood.log"; }
start_check
answer 询问
desktop_wait 15 box 确认操作 >/dev/null
kill -TERM "$tembrel_pid"
tembrel_wait_end 20
check "SIGTERM with the second question open ends the program with 0 ($tembrel_status)" test "$tembrel_status" = 0
check "... and does not set the clock ($(set_times) settings in all)" test "$(set_times)" = 1

tembrel_start
desktop_wait 10 main_window
win=$(main_window)
requests_before=$(requests)
start_check
desktop_wait 10 box 询问 >/dev/null
kill -TERM "$tembrel_pid"
tembrel_wait_end 20
check "SIGTERM with the first question open ends the program with 0 ($tembrel_status)" test "$tembrel_status" = 0
sleep 1
check "... without asking the server ($requests_before requests before, $(requests) after)" \
  test "$(requests)" = "$requests_before"
check "... and without setting the clock" test "$(set_times)" = 1

# A server whose second answer is a year after its first. The name now leads
# to it (the hosts file is rewritten in place, under its bind mount).
printf '127.0.0.1 localhost\n127.0.0.3 %s\n' "$server" >"$DESKTOP_DIR/hosts"
"$LIAR" 127.0.0.3 123 "$DESKTOP_DIR/liar.log" 0 31536000 &
desktop_pids="$desktop_pids $!"
tembrel_start
desktop_wait 10 main_window
win=$(main_window)
start_check
check "a server a year off at its second answer: the question is answered" answer 询问
text=$(box_text 确认操作)
echo "the box says: $text"
offset=$(echo "$text" | sed -n 's/.*相差\([-0-9.E]*\)秒.*/\1/p')
check "... the offset shown is its first answer's, about 0 (${offset:-none} s)" \
  awk -v o="${offset:-x}" 'BEGIN { exit !(o ~ /^-?[0-9.E-]+$/ && o + 0 < 1 && o + 0 > -1) }'
check "... the second exchange asked for" answer 确认操作
text=$(box_text 信息)
echo "the box says: $text"
check "... the check fails with its own message" \
  sh -c 'case "$1" in *网络校时失败*两次给出的时间不一致*) exit 0 ;; esac; exit 1' - "$text"
answer 信息
cat "$DESKTOP_DIR/liar.log"
check "... both exchanges reached the server" test "$(grep -c '^request' "$DESKTOP_DIR/liar.log")" = 2
check "... and the clock was not set ($(set_times) settings in all)" test "$(set_times)" = 1
kill -TERM "$tembrel_pid"
tembrel_wait_end 20
finish
