#!/bin/sh
# The main window: it opens at the place the settings keep, with the designed
# client area; a click on each tab shows its
# page (a screenshot of each), a hint shows over a button and over the whole
# server list (a native widget), Tab and the arrow keys reach the channel
# switch, the close button hides the window and a second start shows it again.
# Usage: shell_main_window_test.sh TEMBREL SCREENSHOT_FOLDER CLOSE_WINDOW
set -u
TEMBREL=$1 SHOTS=$2 CLOSE_WINDOW=$3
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
not() { ! "$@"; }
# Whether two pictures have the same pixels.
same_pixels() {
  [ "$(identify -format '%#' "$1")" = "$(identify -format '%#' "$2")" ]
}
# The crop of a screenshot to the window (its client area).
window_shot() {
  desktop_shot "$DESKTOP_DIR/full.png" &&
    convert "$DESKTOP_DIR/full.png" -crop "${3}x${4}+${1}+${2}" +repage "$5"
}

mkdir -p "$XDG_CONFIG_HOME/tembrel"
printf '[Window]\r\nleft=150\r\ntop=120\r\n' >"$XDG_CONFIG_HOME/tembrel/tembrel.ini"
tembrel_start
check "with no tray the main window shows" desktop_wait 10 main_window
win=$(main_window)
set -- $(window_geometry "$win")
wx=$1 wy=$2
check "it opens at its stored place ($wx, $wy)" test "$wx $wy" = "150 120"
check "the client area is 440 x 243" test "$3 $4" = "440 243"

# The tabs' middles along the strip at the top (the tab painter's layout).
n=1
for x in 33 98 164 223 276; do
  click_at "$x" 12
  window_shot "$wx" "$wy" 440 243 "$SHOTS/linux-page-$n.png"
  n=$((n + 1))
done
# The pages below the tabs (the clock on the right ticks on its own).
check "each tab shows a page of its own" test "$(for f in "$SHOTS"/linux-page-*.png; do
  convert "$f" -crop 320x210+4+30 +repage - | identify -format '%#\n' -; done | sort -u | wc -l)" -eq 5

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

# Tab from nothing focused: the slider, the check box, the two radio buttons,
# then the switch; Left moves its knob to the left stop.
switch_shot() {
  window_shot $((wx + 178)) $((wy + 130)) 38 38 "$1"
}
click_at 33 12
xdotool windowfocus --sync "$win"
xdotool key Tab Tab Tab Tab Tab
sleep 0.3
switch_shot "$DESKTOP_DIR/switch-middle.png"
window_shot "$wx" "$wy" 440 243 "$SHOTS/linux-switch-focused.png"
xdotool key Left
sleep 0.3
switch_shot "$DESKTOP_DIR/switch-left.png"
check "Tab and Left reach the channel switch" \
  not same_pixels "$DESKTOP_DIR/switch-middle.png" "$DESKTOP_DIR/switch-left.png"
xdotool key Left
sleep 0.3
switch_shot "$DESKTOP_DIR/switch-left-again.png"
check "the switch stays at its left stop" same_pixels "$DESKTOP_DIR/switch-left.png" "$DESKTOP_DIR/switch-left-again.png"

# The close button hides the window; the program goes on; a second start
# shows it again.
"$CLOSE_WINDOW" "$win"
check "the close button hides the window" desktop_wait 3 sh -c '! xdotool search --onlyvisible --name "^Tembrel v" >/dev/null'
check "the program goes on after the close button" kill -0 "$tembrel_pid"
"$TEMBREL" >/dev/null 2>&1
check "a second start shows the window again" desktop_wait 5 main_window

kill -TERM "$tembrel_pid"
tembrel_wait_end 10
check "SIGTERM ends the program with 0" test "$tembrel_status" = 0
finish
