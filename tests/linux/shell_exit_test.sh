#!/bin/sh
# Every way out runs the one tear-down: the exit from the tray menu, SIGTERM
# and SIGINT save the settings file with its 38 keys; a settings folder that
# cannot be written shows the save error and the exit still completes. A
# tembrel.ini beside the executable is used instead of the user's. Without a
# display the program says so in one line and ends with 1.
# Usage: shell_exit_test.sh TEMBREL SCREENSHOT_FOLDER
set -u
TEMBREL=$1 SHOTS=$2
here=$(dirname "$0")
. "$here/desktop.sh"
. "$here/shell_lib.sh"
desktop_start || exit 1
settings="$XDG_CONFIG_HOME/tembrel/tembrel.ini"

exit_by_menu() {
  open_tray_menu && xdotool key x
}

for way in menu TERM INT; do
  rm -rf "$XDG_CONFIG_HOME/tembrel"
  tembrel_start
  desktop_wait 10 tray_icon
  case $way in
    menu) exit_by_menu ;;
    *) kill -"$way" "$tembrel_pid" ;;
  esac
  tembrel_wait_end 10
  check "exit by $way: the program ends with 0 ($tembrel_status)" test "$tembrel_status" = 0
  check "exit by $way: the settings folder is made and the file has 38 keys" \
    test "$(settings_keys "$settings" 2>/dev/null)" = 38
done

# The file the program read is the one it writes back.
sed -i 's/^MenuXPEnable=.*/MenuXPEnable=0/' "$settings"
tembrel_start
kill -TERM "$tembrel_pid"
tembrel_wait_end 10
check "a value read at start is saved again" grep -q '^MenuXPEnable=0' "$settings"

# A file where the settings folder should be: the save fails.
rm -rf "$XDG_CONFIG_HOME/tembrel"
echo "not a folder" >"$XDG_CONFIG_HOME/tembrel"
tembrel_start
desktop_wait 10 tray_icon
exit_by_menu
check "an unwritable folder: the save error is shown" desktop_wait 10 visible_window '^lumora声道控制$'
desktop_shot "$SHOTS/save-error.png"
xdotool windowfocus --sync "$(visible_window '^lumora声道控制$')" 2>/dev/null
xdotool key Return
tembrel_wait_end 10
check "an unwritable folder: the exit completes all the same ($tembrel_status)" test "$tembrel_status" = 0
rm -f "$XDG_CONFIG_HOME/tembrel"

# Portable use: a tembrel.ini beside the executable wins.
mkdir -p "$DESKTOP_DIR/portable"
cp "$TEMBREL" "$DESKTOP_DIR/portable/tembrel"
printf '[Config]\nAlarmStr=portable\n' >"$DESKTOP_DIR/portable/tembrel.ini"
TEMBREL_SAVED=$TEMBREL TEMBREL="$DESKTOP_DIR/portable/tembrel"
tembrel_start
kill -TERM "$tembrel_pid"
tembrel_wait_end 10
TEMBREL=$TEMBREL_SAVED
check "portable: the file beside the executable is written" \
  test "$(settings_keys "$DESKTOP_DIR/portable/tembrel.ini")" = 38
check "portable: ... keeping its values" grep -q '^AlarmStr=portable' "$DESKTOP_DIR/portable/tembrel.ini"
check "portable: the user's folder is left alone" test ! -e "$XDG_CONFIG_HOME/tembrel"

# A standard error nobody reads any more (the terminal that started the
# program closed): the toolkit's warnings (here about a runtime folder others
# may enter) must neither kill the program nor cut its tear-down short.
rm -rf "$XDG_CONFIG_HOME/tembrel"
mkdir -p "$DESKTOP_DIR/open-runtime" && chmod 777 "$DESKTOP_DIR/open-runtime"
{ XDG_RUNTIME_DIR="$DESKTOP_DIR/open-runtime" sh -c 'echo $$ >"$1"; exec "$2"' _ "$DESKTOP_DIR/piped.pid" "$TEMBREL" \
    2>&1 >/dev/null; } | true &
desktop_wait 15 tray_icon
tembrel_pid=$(cat "$DESKTOP_DIR/piped.pid")
check "stderr without a reader: the program runs" kill -0 "$tembrel_pid"
kill -TERM "$tembrel_pid"
_i=0
while kill -0 "$tembrel_pid" 2>/dev/null && [ $_i -lt 100 ]; do sleep 0.1; _i=$((_i + 1)); done
check "stderr without a reader: SIGTERM ends the program" sh -c "! kill -0 $tembrel_pid 2>/dev/null"
check "stderr without a reader: the settings file has 38 keys" \
  test "$(settings_keys "$settings" 2>/dev/null)" = 38

# The end of the session without a session manager: the X server goes away.
rm -rf "$XDG_CONFIG_HOME/tembrel"
tembrel_start
desktop_tray_stop
kill "$DESKTOP_XVFB_PID"
tembrel_wait_end 10
check "the display's end: the program ends" test "$tembrel_status" != timeout
check "the display's end: the settings file has 38 keys" test "$(settings_keys "$settings" 2>/dev/null)" = 38

# No display at all, or one that cannot be opened.
for display in "" ":4999"; do
  DISPLAY=$display "$TEMBREL" >"$DESKTOP_DIR/nodisplay.out" 2>"$DESKTOP_DIR/nodisplay.err"
  status=$?
  check "no display '$display': exit code 1 ($status)" test "$status" = 1
  check "no display '$display': one line on standard error" test "$(wc -l <"$DESKTOP_DIR/nodisplay.err")" = 1
  cat "$DESKTOP_DIR/nodisplay.err"
done
finish
