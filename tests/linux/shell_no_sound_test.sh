#!/bin/sh
# Without a sound server the program starts as fast as with one, and its keys
# still answer: the icon docks, a volume key says that the volume cannot be
# set, a channel key shows its notice, SIGTERM ends it with 0.
# Usage: shell_no_sound_test.sh TEMBREL SCREENSHOT_FOLDER
set -u
TEMBREL=$1
here=$(dirname "$0")
. "$here/desktop.sh"
. "$here/shell_lib.sh"
desktop_start || exit 1
server=$PULSE_SERVER
missing="unix:$DESKTOP_DIR/pulse/none"

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Starts the program with the sound server given and leaves it running;
# docked_ms: the milliseconds until its icon docked, or "none".
start_docked() {
  _start=$(now_ms)
  PULSE_SERVER=$1 "$TEMBREL" >>"$DESKTOP_DIR/tembrel.out" 2>>"$DESKTOP_DIR/tembrel.err" &
  tembrel_pid=$!
  _i=0
  docked_ms=none
  while ! tray_icon >/dev/null 2>&1; do
    _i=$((_i + 1))
    [ "$_i" -gt 500 ] && return
    sleep 0.02
  done
  docked_ms=$(( $(now_ms) - _start ))
}

stop_program() {
  kill -TERM "$tembrel_pid"
  tembrel_wait_end 10
}

# The fastest of two starts each way: a busy machine only ever adds time.
# Waiting for the server used to hold the icon back by a whole second.
best() { [ "$1" = none ] && echo "$2" || { [ "$2" = none ] || [ "$2" -lt "$1" ] && echo "$2" || echo "$1"; }; }
with=none without=none
for _run in 1 2; do
  start_docked "$server"; stop_program; with=$(best "$with" "$docked_ms")
  start_docked "$missing"; stop_program; without=$(best "$without" "$docked_ms")
done
check "the icon docks without a sound server (${without} ms)" test "$without" != none
check "as early as with one (${without} ms against ${with} ms)" \
  test "$without" != none -a "$with" != none -a "$without" -le $((with + 500))

start_docked "$missing"
# The keys are taken just after the icon shows.
sleep 0.5
desktop_wait 5 no_notice
xdotool key shift+Up
# The volume cannot be set: said in the program's error box, not claimed by a
# notice.
check "the volume key says the volume cannot be set" desktop_wait 3 visible_window '^lumora声道控制$'
check "and shows no volume notice" no_window '^音量'
xdotool windowfocus --sync "$(visible_window '^lumora声道控制$')" 2>/dev/null
xdotool key Return
check "the box closes" desktop_wait 3 no_window '^lumora声道控制$'
xdotool key shift+Right
check "the right channel key shows its notice" desktop_wait 3 visible_window '^右声道$'
stop_program
check "SIGTERM ends the program with 0" test "$tembrel_status" = 0
finish
