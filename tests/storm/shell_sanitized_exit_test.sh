#!/bin/sh
# The Linux program's own life under the sanitizers: start, a few commands
# (the main window shown and hidden, the About box, a channel entry of the
# tray menu and a volume hotkey, each putting up a notice), then the exit
# from the menu and by SIGTERM, the latter while a notice is still showing.
# Each run must end with 0 and without a sanitizer report.
# Usage: shell_sanitized_exit_test.sh TEMBREL SCREENSHOT_FOLDER
set -u
TEMBREL=$1 SHOTS=$2
here=$(dirname "$0")/../linux
. "$here/desktop.sh"
. "$here/shell_lib.sh"
desktop_start || exit 1

toggle_window() {
  set -- $(window_geometry "$(tray_icon)")
  xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2)) click --repeat 2 --delay 80 1
}

no_report() {
  ! grep -E -q 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$DESKTOP_DIR/tembrel.err" 2>/dev/null
}

for way in menu TERM; do
  : >"$DESKTOP_DIR/tembrel.err"
  tembrel_start
  desktop_wait 10 tray_icon
  open_tray_menu && xdotool key o
  check "$way: the main window shows" desktop_wait 10 main_window
  toggle_window
  desktop_wait 5 no_main_window
  open_tray_menu && xdotool key a
  check "$way: the About box opens" desktop_wait 10 visible_window '^关于 Tembrel'
  xdotool key Return
  desktop_wait 5 no_window '^关于 Tembrel'
  open_tray_menu && xdotool key l
  check "$way: the menu's left channel shows its notice" desktop_wait 10 visible_window '^左声道'
  # The bar covers the tray until it closes.
  desktop_wait 10 no_notice
  xdotool key shift+Up
  check "$way: Shift+Up shows its notice" desktop_wait 10 visible_window '^左声道音量'
  case $way in
    menu) desktop_wait 10 no_notice; open_tray_menu && xdotool key x ;;
    TERM) kill -TERM "$tembrel_pid" ;;
  esac
  tembrel_wait_end 30 || tembrel_kill
  check "$way: the program ends with 0 ($tembrel_status)" test "$tembrel_status" = 0
  check "$way: no sanitizer report" no_report
  no_report || sed -n '1,60p' "$DESKTOP_DIR/tembrel.err"
done
finish
