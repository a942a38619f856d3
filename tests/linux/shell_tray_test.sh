#!/bin/sh
# The tray icon docks, comes back when the tray host restarts and docks late
# when no tray ran at start; a second start shows the first's main window and
# ends with 0.
# Usage: shell_tray_test.sh TEMBREL SCREENSHOT_FOLDER
set -u
TEMBREL=$1 SHOTS=$2
here=$(dirname "$0")
. "$here/desktop.sh"
. "$here/shell_lib.sh"
desktop_start || exit 1
mkdir -p "$SHOTS"

tembrel_start
check "the icon docks in the tray" desktop_wait 10 tray_icon
check "the main window stays hidden at start" sh -c '! xdotool search --onlyvisible --name "^Tembrel v" >/dev/null'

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
