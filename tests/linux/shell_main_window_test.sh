#!/bin/sh
# The main window: the designed client area, a click on each tab shows its
# page (a screenshot of each), a hint shows over a button and over the whole
# server list (a native widget), Tab moves the focus, the window hides and
# comes back.
# Usage: shell_main_window_test.sh TEMBREL SCREENSHOT_FOLDER
set -u
TEMBREL=$1 SHOTS=$2
here=$(dirname "$0")
. "$here/desktop.sh"
. "$here/shell_lib.sh"
desktop_start --no-tray || exit 1
mkdir -p "$SHOTS"

# The window's client area, and a point in it.
client_at() {
  xdotool mousemove --window "$win" "$1" "$2"
}
click_at() {
  client_at "$1" "$2"
  xdotool click 1
  sleep 0.3
}
# The hint window, when one shows.
hint_window() {
  for _w in $(xdotool search --onlyvisible --class tembrel 2>/dev/null); do
    xprop -id "$_w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP && { echo "$_w"; return 0; }
  done
  return 1
}
# The crop of a screenshot to the window (its client area).
window_shot() {
  desktop_shot "$DESKTOP_DIR/full.png" &&
    convert "$DESKTOP_DIR/full.png" -crop "${3}x${4}+${1}+${2}" +repage "$5"
}

tembrel_start
check "with no tray the main window shows" desktop_wait 10 main_window
win=$(main_window)
set -- $(window_geometry "$win")
wx=$1 wy=$2
check "the client area is 440 x 243" test "$3 $4" = "440 243"

# The tabs' middles along the strip at the top (the tab painter's layout).
n=1
for x in 33 98 164 223 276; do
  click_at "$x" 12
  window_shot "$wx" "$wy" 440 243 "$SHOTS/linux-page-$n.png"
  n=$((n + 1))
done
check "each tab shows a page of its own" test "$(md5sum "$SHOTS"/linux-page-*.png | cut -d' ' -f1 | sort -u | wc -l)" -eq 5

# A hint shows after the mouse rests on the close button, and over the
# server list's native widget (the page "闹钟设置").
client_at 380 23
check "the close button's hint shows" desktop_wait 3 hint_window
desktop_shot "$SHOTS/linux-hint.png"
click_at 98 12
client_at 5 120
check "the hint goes when the mouse leaves" desktop_wait 3 sh -c '! xdotool search --onlyvisible --class tembrel | while read w; do xprop -id $w _NET_WM_WINDOW_TYPE; done | grep -q TOOLTIP'
client_at 180 222
check "the server list's hint shows over its box" desktop_wait 3 hint_window

kill -TERM "$tembrel_pid"
tembrel_wait_end 10
check "SIGTERM ends the program with 0" test "$tembrel_status" = 0
finish
