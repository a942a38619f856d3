#!/bin/sh
# Only the focused program, on real sound: a player (mpv, its window
# focused) plays 440 Hz on the left and 1000 Hz on the right, another
# program (paplay) 600 Hz and 1500 Hz; each tone is measured per channel
# with a band filter of its own on the sink's monitor.
# - Shift+Left, Shift+Right: only the player's other side goes, the other
#   program plays on both sides, the sink stays two-sided; Shift+Enter: all;
# - the key pressed while Tembrel's own window has the focus: the player,
#   which had it before;
# - the key pressed in a window that names no program: the whole output is
#   routed and the player's stream put back;
# - the player quits while routed: its next start plays both sides;
# - kill -9 while routed, once with the player playing on and once with the
#   player ended meanwhile: a new start gives stereo, and the player's next
#   start is two-sided;
# - the end while routed puts the player back.
# Usage: services_focus_test.sh TEMBREL
set -u
TEMBREL=$1
here=$(dirname "$0")
. "$here/desktop.sh"
. "$here/shell_lib.sh"
. "$here/services_lib.sh"
desktop_start || exit 1
# The window manager names the active window, as desktops do.
desktop_wm_start

sink=$DESKTOP_SINK
# PulseAudio as a desktop runs it, with its memory of each application's
# stream volume (PipeWire's WirePlumber keeps one of its own).
[ "${TEMBREL_TEST_SOUND_SERVER:-pulseaudio}" = pipewire ] || pactl load-module module-stream-restore >/dev/null
pactl set-sink-volume "$sink" 50%
mkdir -p "$XDG_CONFIG_HOME/tembrel"
ini=$XDG_CONFIG_HOME/tembrel/tembrel.ini
journal=$HOME/.local/state/tembrel/sound-journal
printf '[Config]\nHourReportEnable=0\nHourPopupEnable=0\nFocusedOnly=1\n' >"$ini"

sox -n -r 44100 -c 2 -b 16 "$DESKTOP_DIR/player.wav" synth 600 sine 440 sine 1000 gain -3
sox -n -r 44100 -c 2 -b 16 "$DESKTOP_DIR/other.wav" synth 600 sine 600 sine 1500 gain -3
paplay "$DESKTOP_DIR/other.wav" &
other_pid=$!

player_start() {
  mpv --no-config --no-terminal --force-window=yes --vo=x11 --ao=pulse --title=player --loop-file=inf \
    "$DESKTOP_DIR/player.wav" >/dev/null 2>&1 &
  player_pid=$!
  desktop_wait 10 xdotool search --name '^player$'
  desktop_wait 5 sh -c "pactl list sink-inputs | grep -q 'application.process.id = \"$player_pid\"'"
  player_focus
  sleep 0.3
}
player_focus() {
  xdotool windowactivate --sync "$(xdotool search --name '^player$' | head -n1)" 2>/dev/null
}
player_stop() {
  kill "$player_pid" 2>/dev/null
  wait "$player_pid" 2>/dev/null
}
# The raw channel volumes of the player's stream: "LEFT RIGHT".
player_volumes() {
  pactl list sink-inputs | awk -v pid="$player_pid" '
    /^Sink Input #/ { volume = "" }
    /^[ \t]*Volume:/ { volume = $3 " " $10 }
    index($0, "application.process.id = \"" pid "\"") { print volume; exit }'
}
player_two_sided() {
  set -- $(player_volumes)
  test $# = 2 && test "$1" = "$2" && test "$1" -gt 0
}

other_plays() {
  hears 1 600 && hears 2 1500
}
all_play() {
  listen
  hears 1 440 && hears 2 1000 && other_plays
}
sink_two_sided() {
  volumes_alike "$sink" && test "$(sink_volumes "$sink" | cut -d' ' -f1)" != 0
}

player_start
check "before Tembrel: all four tones play" all_play

# ---- The player alone -------------------------------------------------------------
tembrel_start
check "Tembrel runs" kill -0 "$tembrel_pid"
player_focus
hotkey shift+Left
listen
check "Shift+Left: the player's left plays" hears 1 440
check "Shift+Left: the player's right is gone" silent 2 1000
check "Shift+Left: the other program plays on both sides" other_plays
check "Shift+Left: the sink stays two-sided ($(sink_volumes "$sink"))" sink_two_sided
check "the journal holds the player's routing" grep -q "^program	pid=$player_pid " "$journal"
hotkey shift+Right
listen
check "Shift+Right: the player's left is gone" silent 1 440
check "Shift+Right: the player's right plays" hears 2 1000
check "Shift+Right: the other program plays on both sides" other_plays
hotkey shift+Return
check "Shift+Enter: all four tones play" all_play
check "Shift+Enter: the journal is empty" test ! -s "$journal"

# ---- Tembrel's own window in front: the program that had the focus before -------------
# A second start brings the first one's window up, and the window manager
# gives it the focus.
player_focus
timeout 10 "$TEMBREL" >/dev/null 2>&1
check "Tembrel's window has the focus" desktop_wait 5 sh -c \
  'xprop -id "$(xprop -root _NET_ACTIVE_WINDOW | sed "s/.*# //")" WM_NAME | grep -q "Tembrel v"'
hotkey shift+Left
check "Shift+Left from Tembrel's window routes the player ($(player_volumes))" \
  test "$(player_volumes | cut -d' ' -f2)" = 0
check "and the sink stays two-sided ($(sink_volumes "$sink"))" sink_two_sided
hotkey shift+Return
# The window stays: from now on the focus is followed while it is shown.

# ---- A window that names no program: the whole output -------------------------------
hotkey shift+Left
focus_holder_start
focus_holder_focus
hotkey shift+Right
check "the key in a window without a program routes the sink ($(sink_volumes "$sink"))" \
  test "$(sink_volumes "$sink" | cut -d' ' -f1)" = 0
check "and the player's stream is back on both sides ($(player_volumes))" player_two_sided
hotkey shift+Return
check "both again: the sink two-sided" sink_two_sided

# ---- The player quits while routed ---------------------------------------------------
player_focus
hotkey shift+Right
check "routed right ($(player_volumes))" test "$(player_volumes | cut -d' ' -f1)" = 0
player_stop
sleep 1.5
player_start
check "the player's next start plays both sides ($(player_volumes))" player_two_sided
check "and all four tones play" all_play
hotkey shift+Return

# ---- kill -9 while routed, the player playing on ---------------------------------------
player_focus
hotkey shift+Left
check "the journal holds the routing" desktop_wait 5 grep -q "^program	" "$journal"
tembrel_kill
listen
check "after kill -9 the player is still one-sided" silent 2 1000
tembrel_start
check "a new start puts the player back ($(player_volumes))" player_two_sided
check "and all four tones play" all_play
check "and the journal is empty" test ! -s "$journal"

# ---- kill -9 while routed, the player ended meanwhile -----------------------------------
player_focus
hotkey shift+Right
check "the journal holds the routing" desktop_wait 5 grep -q "^program	" "$journal"
tembrel_kill
player_stop
tembrel_start
player_start
check "after a new start the player's next start plays both sides ($(player_volumes))" player_two_sided
check "and all four tones play" all_play
check "and the journal is empty" test ! -s "$journal"
check "and nothing is loaded ($(pactl list short modules | grep -c module-remap-sink))" \
  test "$(pactl list short modules | grep -c module-remap-sink)" = 0

# ---- The end while routed ---------------------------------------------------------------
player_focus
hotkey shift+Left
kill -TERM "$tembrel_pid"
tembrel_wait_end 10
check "the end puts the player back ($(player_volumes))" player_two_sided
check "the end leaves all four tones playing" all_play
check "the end leaves the journal empty" test ! -s "$journal"

player_stop
kill "$other_pid" 2>/dev/null
finish
