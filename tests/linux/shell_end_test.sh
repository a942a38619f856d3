#!/bin/sh
# An end nobody watches ends at once. A signal while the settings cannot be
# saved (a folder at the file's path, a read-only folder, a full disk) ends
# the program within a second with the failure on standard error and the old
# file whole, no box waiting. A signal during the spoken time ends it without
# the rest of the speech; with the sound server hung (stopped) the program
# goes on after a time limit, and a signal still ends it at once.
# Usage: shell_end_test.sh TEMBREL SCREENSHOT_FOLDER
set -u
TEMBREL=$1 SHOTS=$2
here=$(dirname "$0")
. "$here/desktop.sh"
. "$here/shell_lib.sh"
desktop_start || exit 1
folder="$XDG_CONFIG_HOME/tembrel"
settings="$folder/tembrel.ini"
ms_now() { date +%s%3N; }

# Sends a signal and waits up to 10 s for the program (not a child of this
# shell) to end; how long it took in end_ms.
signal_and_time() {
  _start=$(ms_now)
  kill -"$1" "$tembrel_pid"
  _i=0
  while kill -0 "$tembrel_pid" 2>/dev/null && [ $_i -lt 500 ]; do sleep 0.02; _i=$((_i + 1)); done
  end_ms=$(( $(ms_now) - _start ))
  box_seen=0
  if kill -0 "$tembrel_pid" 2>/dev/null; then
    end_ms=timeout
    no_window '^lumora声道控制$' || box_seen=1
    kill -KILL "$tembrel_pid"
  fi
  echo "  ended $end_ms ms after SIG$1"
}

within() { [ "$end_ms" != timeout ] && [ "$end_ms" -le "$1" ]; }

# ---- A failed save at a signal -----------------------------------------------------
# Runs the program in a private mount namespace after SETUP (shell commands);
# once it has ended, CHECK runs there too, where the namespace's mounts show.
start_private() {
  rm -f "$DESKTOP_DIR/private.pid" "$DESKTOP_DIR/private.check"
  : >"$DESKTOP_DIR/tembrel.err"
  unshare --mount sh -c "set -e; $1"'
    "$0" >>"$DESKTOP_DIR/tembrel.out" 2>>"$DESKTOP_DIR/tembrel.err" &
    echo $! >"$DESKTOP_DIR/private.pid"
    wait $! || true
    '"$2"' >"$DESKTOP_DIR/private.check" 2>&1' "$TEMBREL" &
  private_shell=$!
  desktop_wait 5 test -s "$DESKTOP_DIR/private.pid"
  tembrel_pid=$(cat "$DESKTOP_DIR/private.pid")
  desktop_wait 15 tray_icon
  sleep 0.5
}

old_file() {
  rm -rf "$folder" && mkdir -p "$folder" && chmod 700 "$folder"
  printf '[Config]\r\nAlarmStr=old\r\n' >"$settings" && chmod 600 "$settings"
  cp "$settings" "$DESKTOP_DIR/old.ini"
}

save_failure_case() { # NAME SIGNAL SETUP CHECK
  start_private "$3" "$4"
  signal_and_time "$2"
  wait "$private_shell" 2>/dev/null
  check "$1, SIG$2: the program ends within a second ($end_ms ms)" within 1000
  check "$1: standard error names the failed save" grep -q "^tembrel: Unable to write to .*tembrel.ini" \
    "$DESKTOP_DIR/tembrel.err"
  check "$1: no box waited for an answer" test "$box_seen" = 0
  cat "$DESKTOP_DIR/tembrel.err"
}

rm -rf "$folder" && mkdir -p "$settings"
save_failure_case "a folder at the file's path" TERM ":" "test -d '$settings'"
check "a folder at the file's path: the folder is left alone" test -d "$settings"

old_file
save_failure_case "a read-only folder" HUP "mount --bind -o ro '$folder' '$folder'" \
  "cmp '$settings' '$DESKTOP_DIR/old.ini' && echo whole"
check "a read-only folder: the old file is whole" grep -qx whole "$DESKTOP_DIR/private.check"

old_file
save_failure_case "a full disk" TERM \
  "mount -t tmpfs -o size=64k,mode=700 tmpfs '$folder'; cp '$DESKTOP_DIR/old.ini' '$settings'; chmod 600 '$settings';
   dd if=/dev/zero of='$folder/filler' bs=4k 2>/dev/null || true" \
  "cmp '$settings' '$DESKTOP_DIR/old.ini' && echo whole"
check "a full disk: the old file is whole" grep -qx whole "$DESKTOP_DIR/private.check"

# ---- The talking clock and the sound server ------------------------------------------
pulse_pid=$(pgrep -f "module-native-protocol-unix socket=$DESKTOP_DIR/pulse/native" | head -n1)
rm -rf "$folder"

# A healthy server: the speech (three seconds and more) is cut short.
tembrel_start
sleep 1
xdotool key shift+BackSpace
sleep 0.7
signal_and_time TERM
check "SIGTERM during the spoken time ends within a second ($end_ms ms)" within 1000
check "... and the settings are saved" test "$(settings_keys "$settings" 2>/dev/null)" = 38

# A hung server: the speech gives up after the time limit and the program
# answers again; a signal ends it at once and the settings are saved.
rm -rf "$folder"
tembrel_start
sleep 1
kill -STOP "$pulse_pid"
xdotool key shift+BackSpace
sleep 3
"$TEMBREL" >/dev/null 2>&1 # a second start asks for the main window
check "a hung sound server: the program goes on (a second start shows its window)" desktop_wait 5 main_window
signal_and_time TERM
check "a hung sound server: SIGTERM ends the program within a second ($end_ms ms)" within 1000
check "a hung sound server: the settings are saved" test "$(settings_keys "$settings" 2>/dev/null)" = 38
kill -CONT "$pulse_pid"

rm -rf "$folder"
tembrel_start
sleep 1
kill -STOP "$pulse_pid"
xdotool key shift+BackSpace
sleep 0.5
signal_and_time TERM
check "a hung sound server, SIGTERM while the speech waits for it: ends within two seconds ($end_ms ms)" \
  within 2000
check "... and the settings are saved" test "$(settings_keys "$settings" 2>/dev/null)" = 38
kill -CONT "$pulse_pid"
finish
