#!/bin/sh
# The tray icon docks and shows the program's icon at the tray's size, gives
# its tooltip under a resting mouse and steps the volume with the wheel; it
# comes back when the tray host restarts, moves into a tray of another kind
# (one with a 32-bit visual and a size of its own) and docks late when no
# tray ran at start, and a hung session bus does not hold it up; a second
# start shows the first's main window and ends with 0.
# Usage: shell_tray_test.sh TEMBREL SCREENSHOT_FOLDER HOLD_KEY FAKE_XEMBED_TRAY
set -u
TEMBREL=$1 SHOTS=$2 FAKE_TRAY=$4
here=$(dirname "$0")
. "$here/desktop.sh"
. "$here/shell_lib.sh"
desktop_start || exit 1
mkdir -p "$SHOTS"

# The colour of a pixel of the screen, as ImageMagick names it (srgb(R,G,B)).
screen_pixel() {
  desktop_shot "$DESKTOP_DIR/pixel.png" && convert "$DESKTOP_DIR/pixel.png" -format "%[pixel:p{$1,$2}]" info:
}
# The tooltip's window, when one of the program's shows.
tooltip_window() {
  for _w in $(xdotool search --onlyvisible --class tembrel 2>/dev/null); do
    xprop -id "$_w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP && { echo "$_w"; return 0; }
  done
  return 1
}
no_tooltip() { ! tooltip_window >/dev/null; }
sink_level() {
  pactl get-sink-volume "$DESKTOP_SINK" | awk '/front-left:/ {print $5; exit}'
}
level_is() { [ "$(sink_level)" = "$1" ]; }

tembrel_start
check "the icon docks in the tray" desktop_wait 10 tray_icon
check "the main window stays hidden at start" sh -c '! xdotool search --onlyvisible --name "^Tembrel v" >/dev/null'
set -- $(window_geometry "$(tray_icon)")
icon_x=$1 icon_y=$2 icon_w=$3 icon_h=$4
check "the icon takes the tray's height (${icon_w}x${icon_h})" test "$icon_h" -ge 16 -a "$icon_w" -eq "$icon_h"
# The badge: a white centre in a blue rim, over the panel's own colour.
desktop_shot "$SHOTS/tray-icon.png"
check "the icon shows its white centre" \
  test "$(screen_pixel $((icon_x + icon_w * 9 / 32)) $((icon_y + icon_h / 2)))" = "srgb(255,255,255)"
rim=$(screen_pixel $((icon_x + icon_w / 2)) $((icon_y + icon_h / 32 + 1)))
check "the icon shows its blue rim ($rim)" sh -c "echo '$rim' | awk -F'[(,)]' '{ exit !(\$4 > \$2 + 60) }'"
check "the corner shows the panel through it" \
  test "$(screen_pixel "$icon_x" "$icon_y")" = "$(screen_pixel $((icon_x - 1)) "$icon_y")"

xdotool mousemove $((icon_x + icon_w / 2)) $((icon_y + icon_h / 2))
check "a mouse resting on the icon shows the tooltip" desktop_wait 5 tooltip_window
desktop_shot "$SHOTS/tray-tooltip.png"
xdotool mousemove 300 300
check "the tooltip goes with the mouse" desktop_wait 5 no_tooltip

pactl set-sink-volume "$DESKTOP_SINK" 32750
sleep 0.5
xdotool mousemove $((icon_x + icon_w / 2)) $((icon_y + icon_h / 2)) click 4
check "the wheel turned up over the icon steps the volume up" desktop_wait 5 level_is 51%
xdotool click 5 click 5
check "two notches down step it down twice" desktop_wait 5 level_is 49%
xdotool mousemove 300 300

"$TEMBREL" >/dev/null 2>&1
check "a second start ends with 0" test $? -eq 0
check "the first copy shows its main window" desktop_wait 5 main_window
# Copies on this desktop (other tests may run the same program elsewhere).
copies() {
  for _p in $(pgrep -f "^$TEMBREL\$"); do
    grep -qa "DESKTOP_DIR=$DESKTOP_DIR" "/proc/$_p/environ" 2>/dev/null && echo "$_p"
  done | wc -l
}
check "only one copy runs" test "$(copies)" -eq 1

desktop_tray_stop
check "the tray host has gone" desktop_wait 5 sh -c '! xdotool search --classname "^panel$"'
desktop_tray_start
check "the icon docks again in a new tray host" desktop_wait 10 tray_icon
desktop_shot "$SHOTS/tray-redocked.png"

# A tray of another kind takes the icon over, at its own size: with alpha in
# the 32-bit visual it offers, or over its background.
fake_tray() {
  desktop_tray_stop
  [ -n "${fake_pid:-}" ] && { kill "$fake_pid"; wait "$fake_pid" 2>/dev/null; }
  "$FAKE_TRAY" "$@" >"$DESKTOP_DIR/fake_tray.out" 2>&1 &
  fake_pid=$!
  desktop_wait 10 grep -q "^icon" "$DESKTOP_DIR/fake_tray.out"
}
icon_report() { grep "^icon" "$DESKTOP_DIR/fake_tray.out"; }
check "the icon moves into a tray with a 32-bit visual" fake_tray 30 --argb
report=$(icon_report)
echo "$report"
check "... at the tray's size, round and clear at the corner" \
  sh -c "echo '$report' | grep -q '^icon 30x30 corner=00000000 rim=FF[0-9A-F]* centre=FFFFFFFF'"
check "the icon moves into a tray without one, at its size again" fake_tray 16
report=$(icon_report)
echo "$report"
check "... over the tray's grey at the corner" \
  sh -c "echo '$report' | grep -q '^icon 16x16 corner=FF808080 rim=FF[0-9A-F]* centre=FFFFFFFF'"
kill "$fake_pid"; wait "$fake_pid" 2>/dev/null
desktop_tray_start
check "and back into the tray host" desktop_wait 10 tray_icon

# A session bus that takes connections and never answers (hung) holds the
# icon up no longer than the start's one question to it is given.
kill -TERM "$tembrel_pid"
tembrel_wait_end 10
python3 -c '
import socket, sys
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
s.listen(8)
print("ready", flush=True)
held = []
while True:
    held.append(s.accept()[0])
' "$DESKTOP_DIR/hung-bus" >"$DESKTOP_DIR/hung-bus.out" 2>&1 &
hung_pid=$!
desktop_wait 5 grep -q ready "$DESKTOP_DIR/hung-bus.out"
DBUS_SESSION_BUS_ADDRESS="unix:path=$DESKTOP_DIR/hung-bus" "$TEMBREL" >/dev/null 2>&1 &
hung_tembrel=$!
check "with a hung session bus the icon still docks" desktop_wait 5 tray_icon
kill -KILL "$hung_tembrel" "$hung_pid" 2>/dev/null; wait "$hung_tembrel" "$hung_pid" 2>/dev/null
desktop_wait 5 sh -c '! xwininfo -root -tree | grep -q "(\"tembrel\" \"tembrel\")"'
tembrel_start

# A copy that crashed leaves its socket; the next start must not be blocked.
tembrel_kill
check "a stale socket is left by the killed copy" test -S "$XDG_RUNTIME_DIR/tembrel.socket"
desktop_tray_stop
tembrel_start
check "with no tray, the main window shows once" desktop_wait 10 main_window
check "the stale socket did not block the start" kill -0 "$tembrel_pid"
desktop_tray_start
check "the icon docks when a tray appears" desktop_wait 10 tray_icon
kill -TERM "$tembrel_pid"
tembrel_wait_end 10
check "SIGTERM ends the program with 0" test "$tembrel_status" = 0
finish
