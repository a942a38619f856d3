#!/bin/sh
# The hotkeys and system actions while another window has the focus: the
# subtitle keys arrive there, an unticked row's key goes there instead of to
# Tembrel, a key another program grabbed first is named at start, and
# keep-awake holds the X screen saver off.
# Usage: services_keys_test.sh TEMBREL HOLD_KEY SAVER_STATE
set -u
TEMBREL=$1 HOLD_KEY=$2 SAVER_STATE=$3
here=$(dirname "$0")
. "$here/desktop.sh"
. "$here/shell_lib.sh"
. "$here/services_lib.sh"
desktop_start || exit 1

settings="$XDG_CONFIG_HOME/tembrel/tembrel.ini"
mkdir -p "$XDG_CONFIG_HOME/tembrel"
# The first row (Shift+Left, slot 1) unticked, keep-awake ticked.
printf '[Config]\r\nhotkey1=0\r\nScreenEnable=1\r\n' >"$settings"
sink=$DESKTOP_SINK
pactl set-sink-volume "$sink" 50%

focus_holder_start
# Another program holds Shift+F10 before Tembrel starts.
"$HOLD_KEY" F10 >"$DESKTOP_DIR/hold.out" 2>&1 &
holder=$!
desktop_pids="$desktop_pids $holder"
desktop_wait 5 grep -q held "$DESKTOP_DIR/hold.out"
xset s 2 0
# The notice shows for 1.5 s from the start on: watched from before it.
(desktop_wait 20 visible_window '^以下快捷键已被其他程序占用：Shift\+F10$' && touch "$DESKTOP_DIR/taken-seen") &
watcher=$!
tembrel_start
wait "$watcher"
check "the start notice names the key another program holds" test -f "$DESKTOP_DIR/taken-seen"
focus_holder_focus

# ---- Subtitle keys ---------------------------------------------------------------------
hotkey shift+F2
check "Shift+F2 shows its notice" desktop_wait 3 visible_window '^切换VobSub字幕的下一语言...$'
check "F14 arrives at the focused window" desktop_wait 3 focus_holder_got 0xffcb
check "then F16" desktop_wait 3 focus_holder_got 0xffcd
check "F14 before F16" test "$(focus_holder_presses | grep -x '0xffc[bd]' | head -n2 | tr '\n' ' ')" = "0xffcb 0xffcd "

# ---- An unticked row ---------------------------------------------------------------------
before=$(sink_volumes "$sink")
hotkey shift+Left
check "Shift+Left of the unticked row reaches the focused window" desktop_wait 3 focus_holder_got 0xff51
check "and leaves the sound as it was ($before -> $(sink_volumes "$sink"))" test "$(sink_volumes "$sink")" = "$before"
hotkey shift+Right
check "a ticked row's key is Tembrel's ($(sink_volumes "$sink"))" test "$(sink_volumes "$sink" | cut -d' ' -f1)" = 0
check "and does not reach the focused window" focus_holder_lacks 0xff53
hotkey shift+Return

# ---- Keep-awake ------------------------------------------------------------------------
xdotool mousemove 500 500
sleep 5
check "keep-awake ticked: no screen saver after 5 s of a 2 s timeout" test "$("$SAVER_STATE")" = off
kill -TERM "$tembrel_pid"
tembrel_wait_end 10
check "the exit ends with 0" test "$tembrel_status" = 0

printf '[Config]\r\nScreenEnable=0\r\n' >"$settings"
tembrel_start
xdotool mousemove 400 400
sleep 5
check "keep-awake unticked: the screen saver starts" test "$("$SAVER_STATE")" = on
kill -TERM "$tembrel_pid"
tembrel_wait_end 10
finish
