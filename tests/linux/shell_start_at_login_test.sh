#!/bin/sh
# Start at login through the main window: ticking the box on the page
# "系统设置" writes the user's autostart entry with Exec set to the running
# program's path (quoted: the copy runs from a folder with a space in its
# name), unticking removes it; the box shows the system's state at each
# start; a same-named entry of the system is turned off with Hidden=true.
# Usage: shell_start_at_login_test.sh TEMBREL SCREENSHOT_FOLDER APP_ID
set -u
TEMBREL=$1 SHOTS=$2 APP_ID=$3
here=$(dirname "$0")
. "$here/desktop.sh"
. "$here/shell_lib.sh"
desktop_start --no-tray || exit 1
mkdir -p "$SHOTS"

mkdir -p "$DESKTOP_DIR/my apps"
cp "$TEMBREL" "$DESKTOP_DIR/my apps/tembrel"
TEMBREL="$DESKTOP_DIR/my apps/tembrel"
entry="$XDG_CONFIG_HOME/autostart/$APP_ID.desktop"
export XDG_CONFIG_DIRS="$DESKTOP_DIR/xdg"

# The page "系统设置" shown, and the box (the page starts at 4, 30 in the
# client area, the box at 12, 48 on the page).
show_page() {
  tembrel_start
  desktop_wait 10 main_window || return 1
  win=$(main_window)
  set -- $(window_geometry "$win")
  wx=$1 wy=$2
  xdotool mousemove --window "$win" 164 12 click 1
  sleep 0.3
}
click_box() {
  xdotool mousemove --window "$win" 22 81 click 1
  sleep 0.3
}
box_shot() {
  # The mouse off the box: a box under it is drawn lit.
  xdotool mousemove --window "$win" 300 230
  sleep 0.3
  desktop_shot "$DESKTOP_DIR/full.png" &&
    convert "$DESKTOP_DIR/full.png" -crop "16x16+$((wx + 15))+$((wy + 73))" +repage "$1"
}
same_pixels() { [ "$(identify -format '%#' "$1")" = "$(identify -format '%#' "$2")" ]; }
stop() { kill -TERM "$tembrel_pid"; tembrel_wait_end 10; }
entry_hidden() { grep -qx 'Hidden=true' "$entry"; }

show_page
box_shot "$DESKTOP_DIR/unticked.png"
click_box
check "ticking writes the autostart entry" desktop_wait 5 test -f "$entry"
check "its Exec is the running program's quoted path" \
  grep -qx "Exec=\"$DESKTOP_DIR/my apps/tembrel\"" "$entry"
check "the entry is not hidden" sh -c "! grep -q Hidden=true '$entry'"
box_shot "$DESKTOP_DIR/ticked.png"
check "the box shows a tick" sh -c "! [ \"\$(identify -format '%#' '$DESKTOP_DIR/ticked.png')\" = \"\$(identify -format '%#' '$DESKTOP_DIR/unticked.png')\" ]"
desktop_shot "$SHOTS/linux-start-at-login.png"
stop

# A new start reads the state from the system.
show_page
box_shot "$DESKTOP_DIR/again.png"
check "the next start shows the box ticked" same_pixels "$DESKTOP_DIR/again.png" "$DESKTOP_DIR/ticked.png"
click_box
check "unticking removes the entry" desktop_wait 5 test ! -e "$entry"
stop
check "the settings file holds nothing of it" sh -c "! grep -qi login '$XDG_CONFIG_HOME/tembrel/tembrel.ini'"

# An entry of the system's: the box starts ticked; unticking hides it.
mkdir -p "$XDG_CONFIG_DIRS/autostart"
printf '[Desktop Entry]\nType=Application\nName=Tembrel\nExec=tembrel\n' >"$XDG_CONFIG_DIRS/autostart/$APP_ID.desktop"
show_page
box_shot "$DESKTOP_DIR/system.png"
check "a system entry shows the box ticked" same_pixels "$DESKTOP_DIR/system.png" "$DESKTOP_DIR/ticked.png"
click_box
check "unticking overrides the system entry with Hidden=true" desktop_wait 5 entry_hidden
stop
show_page
box_shot "$DESKTOP_DIR/overridden.png"
check "the overridden entry shows the box unticked" same_pixels "$DESKTOP_DIR/overridden.png" "$DESKTOP_DIR/unticked.png"
stop
finish
