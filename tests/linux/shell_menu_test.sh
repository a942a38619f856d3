#!/bin/sh
# The tray menu in both looks: it opens at the cursor, its entries do their
# job when clicked, and an access key from the keyboard runs its entry.
# Usage: shell_menu_test.sh TEMBREL SCREENSHOT_FOLDER
set -u
TEMBREL=$1 SHOTS=$2
here=$(dirname "$0")
. "$here/desktop.sh"
. "$here/shell_lib.sh"
desktop_start || exit 1
mkdir -p "$SHOTS"

# The menu's edge touches the cursor: it opens below or above it, to its right
# or left, whichever fits on the screen.
menu_at_cursor() {
  set -- $(window_geometry "$(menu_window)")
  { [ $1 -ge $((menu_x - 1)) ] && [ $1 -le $((menu_x + 1)) ]; } ||
    { [ $(($1 + $3)) -ge $((menu_x - 1)) ] && [ $(($1 + $3)) -le $((menu_x + 1)) ]; } || return 1
  { [ $2 -ge $((menu_y - 1)) ] && [ $2 -le $((menu_y + 1)) ]; } ||
    { [ $(($2 + $4)) -ge $((menu_y - 1)) ] && [ $(($2 + $4)) -le $((menu_y + 1)) ]; }
}

# Double-clicking the icon shows and hides the main window.
toggle_window() {
  set -- $(window_geometry "$(tray_icon)")
  xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2)) click --repeat 2 --delay 80 1
}

run_look() {
  look=$1
  tembrel_start
  desktop_wait 10 tray_icon

  check "$look: the menu opens" open_tray_menu
  check "$look: the menu opens at the cursor" menu_at_cursor
  # The picture shows an entry under the mouse, highlighted.
  set -- $(window_geometry "$(menu_window)")
  xdotool mousemove $(($1 + 40)) $(($2 + $4 / 2 - 8))
  sleep 0.3
  desktop_shot "$SHOTS/menu-$look.png"
  # The first entry, "设置", clicked with the mouse.
  xdotool mousemove $(($1 + 40)) $(($2 + 12)) click 1
  check "$look: clicking 设置 shows the main window" desktop_wait 5 main_window
  check "$look: the menu has closed" desktop_wait 5 no_menu
  toggle_window
  check "$look: a double-click on the icon hides the main window" \
    desktop_wait 5 no_main_window
  toggle_window
  check "$look: another double-click shows it again" desktop_wait 5 main_window
  # The menu opened at once after the window was hidden, while the toolkit
  # is still to hear that the focus left it, stays open.
  toggle_window
  open_tray_menu
  sleep 0.6
  check "$look: the menu opened right after hiding the window stays open" menu_window
  check "$look: ... and the window is hidden" no_main_window
  desktop_wait 5 "$TEMBREL_KEYBOARD_TAKEN"
  xdotool key o
  check "$look: the access key O runs 设置" desktop_wait 5 main_window
  toggle_window
  desktop_wait 5 no_main_window

  open_tray_menu
  xdotool key a
  check "$look: the access key A opens the About box" desktop_wait 5 visible_window '^关于 Tembrel'
  # No window manager gives it the focus: the test does.
  xdotool windowfocus --sync "$(visible_window '^关于 Tembrel')" 2>/dev/null
  xdotool key Return
  check "$look: the About box closes" desktop_wait 5 no_window '^关于 Tembrel'

  # The channel entries confirm themselves on the notification bar.
  for entry in "r 右声道" "s 左右声道均衡"; do
    set -- $entry
    open_tray_menu
    xdotool key "$1"
    check "$look: the access key $1 runs $2 (its notice shows)" desktop_wait 5 visible_window "^$2\$"
    desktop_wait 5 no_notice
  done

  open_tray_menu
  xdotool key x
  check "$look: the access key X ends the program" tembrel_wait_end 10
  check "$look: ... with exit code 0" test "$tembrel_status" = 0
}

# The flat look is the default; the system's look is chosen in the settings.
run_look flat
printf '[Config]\nMenuXPEnable=0\n' >"$XDG_CONFIG_HOME/tembrel/tembrel.ini"
run_look standard
finish
