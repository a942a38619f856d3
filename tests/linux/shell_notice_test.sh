#!/bin/sh
# A notice: a window named after its text, 23 px high on the bottom edge of
# the work area, not focused, gone about 1.7 s later; no pixel of the key
# colour is left visible. The notice comes from a hotkey another program holds
# (hold_key), which the program reports at start.
# Usage: shell_notice_test.sh TEMBREL SCREENSHOT_FOLDER HOLD_KEY
set -u
TEMBREL=$1 SHOTS=$2 HOLD_KEY=$3
here=$(dirname "$0")
. "$here/desktop.sh"
. "$here/shell_lib.sh"
desktop_start || exit 1
mkdir -p "$SHOTS"

"$HOLD_KEY" F5 >"$DESKTOP_DIR/hold.out" 2>&1 &
hold_pid=$!
desktop_wait 5 grep -q held "$DESKTOP_DIR/hold.out"
# The window that has the focus before the notice: the tray host's panel.
panel=$(xdotool search --classname '^panel$' | head -n1)
xdotool windowfocus "$panel"
focus_before=$(xdotool getwindowfocus)

notice="以下快捷键已被其他程序占用"
# A watcher notes when the bar is seen first and when it has gone, and
# captures the screen while it shows.
(
  while ! visible_window "^$notice" >/dev/null; do sleep 0.05; done
  date +%s%N >"$DESKTOP_DIR/seen"
  n=0
  while visible_window "^$notice" >/dev/null; do
    [ "$n" -lt 10 ] && xwd -root -silent >"$DESKTOP_DIR/shot$n.xwd" 2>/dev/null && n=$((n + 1))
    sleep 0.05
  done
  date +%s%N >"$DESKTOP_DIR/gone"
  echo "$n" >"$DESKTOP_DIR/shots"
) &
watcher=$!
"$TEMBREL" >>"$DESKTOP_DIR/tembrel.out" 2>>"$DESKTOP_DIR/tembrel.err" &
tembrel_pid=$!
check "the notice is a window named after its text" desktop_wait 10 visible_window "^$notice"
bar=$(visible_window "^$notice")
# Visible pixels of the bar while it shows: none of the key colour (#008080)
# in any screenshot, some of the text's colour (lime) once it is painted.
set -- $(window_geometry "$bar")
region="${3}x${4}+${1}+${2}"
desktop_wait 10 test -s "$DESKTOP_DIR/shots"
shots=$(cat "$DESKTOP_DIR/shots")
key_pixels=0 text_pixels=0
for shot in $(seq 0 $((shots - 1))); do
  convert xwd:"$DESKTOP_DIR/shot$shot.xwd" -crop "$region" +repage txt:- >"$DESKTOP_DIR/bar.txt" || continue
  key_pixels=$((key_pixels + $(grep -ci '#008080' "$DESKTOP_DIR/bar.txt")))
  lime=$(grep -ci '#00FF00' "$DESKTOP_DIR/bar.txt")
  if [ "$lime" -gt "$text_pixels" ]; then
    text_pixels=$lime
    convert xwd:"$DESKTOP_DIR/shot$shot.xwd" "$SHOTS/notice.png"
  fi
done
check "no key-colour pixel shows ($key_pixels in $shots screenshots)" test "$key_pixels" -eq 0
check "the notice text shows ($text_pixels lime pixels)" test "$text_pixels" -gt 20

focus_after=$(xdotool getwindowfocus)
check "the notice leaves the focus where it was" test "$focus_before" = "$focus_after"
set -- $(window_geometry "$bar")
bar_x=$1 bar_y=$2 bar_w=$3 bar_h=$4
check "the bar is 23 px high" test "$bar_h" -eq 23
# The work area: the root's _NET_WORKAREA where a window manager sets it,
# else the whole screen.
set -- $(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= *//p' | tr -d ,)
if [ $# -ge 4 ]; then area_bottom=$(( $2 + $4 )); else area_bottom=$(xwininfo -root | awk '/Height:/ {print $2}'); fi
check "the bar sits on the work area's bottom edge" test $((bar_y + bar_h)) -eq "$area_bottom"
check "the bar is a notification window" sh -c "xprop -id $bar _NET_WM_WINDOW_TYPE | grep -q NOTIFICATION"
check "the bar has no taskbar entry" sh -c "xprop -id $bar _NET_WM_STATE | grep -q SKIP_TASKBAR"
check "the bar does not take the input focus" sh -c "xprop -id $bar WM_HINTS | grep -q 'input focus: False'"

kill "$watcher" 2>/dev/null
elapsed=$(( ($(cat "$DESKTOP_DIR/gone") - $(cat "$DESKTOP_DIR/seen")) / 1000000 ))
# 1.5 s of showing, the fade where a compositor runs, and the polls' lag
# (large on a busy machine).
check "the notice is gone about 1.7 s later ($elapsed ms)" sh -c "[ $elapsed -ge 800 ] && [ $elapsed -le 2500 ]"

kill -TERM "$tembrel_pid"
tembrel_wait_end 10

# Where a compositor runs, the bar fades out: its opacity steps down before
# it goes.
desktop_compositor_start
"$TEMBREL" >>"$DESKTOP_DIR/tembrel.out" 2>>"$DESKTOP_DIR/tembrel.err" &
tembrel_pid=$!
desktop_wait 10 visible_window "^$notice"
bar=$(visible_window "^$notice")
xprop -spy -id "$bar" _NET_WM_WINDOW_OPACITY >"$DESKTOP_DIR/opacity" 2>/dev/null &
spy=$!
desktop_wait 10 no_window "^$notice"
kill "$spy" 2>/dev/null
steps=$(grep -c '= [0-9]' "$DESKTOP_DIR/opacity")
check "with a compositor the bar fades out ($steps opacity steps)" test "$steps" -ge 5
kill -TERM "$tembrel_pid"
tembrel_wait_end 10
kill "$hold_pid" 2>/dev/null
finish
