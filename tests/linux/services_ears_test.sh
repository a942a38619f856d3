#!/bin/sh
# Nothing left one-sided, and both ears, on real sound: another program plays
# a stereo tone (440 Hz on the left, 1000 Hz on the right), measured per
# channel and per tone (a band filter each) on the sink's monitor.
# - kill -9 while routed left, a new start: the sink plays both sides again;
# - both ears: left only plays 440 Hz on both speakers and no 1000 Hz, right
#   only the mirror, a switch of sides plays on without a gap or a moment of
#   stereo, unticking routes as usual, both again stereo with the remap sink
#   gone;
# - kill -9 with both ears on, a new start: nothing loaded, stereo;
# - another default device: the remap sink made again on it, also when two
#   are chosen at once (on the last, at its own level); the end takes it
#   back.
# Usage: services_ears_test.sh TEMBREL
set -u
TEMBREL=$1
here=$(dirname "$0")
. "$here/desktop.sh"
. "$here/shell_lib.sh"
. "$here/services_lib.sh"
desktop_start || exit 1

sink=$DESKTOP_SINK
pactl set-sink-volume "$sink" 50%
mkdir -p "$XDG_CONFIG_HOME/tembrel"
ini=$XDG_CONFIG_HOME/tembrel/tembrel.ini
journal=$HOME/.local/state/tembrel/sound-journal
printf '[Config]\nHourReportEnable=0\nHourPopupEnable=0\nBothEars=0\n' >"$ini"

sox -n -r 44100 -c 2 -b 16 "$DESKTOP_DIR/two.wav" synth 600 sine 440 sine 1000 gain -3
paplay "$DESKTOP_DIR/two.wav" &
tone_pid=$!
sleep 0.5

# one_side_on_both TONE OTHER: TONE on both speakers and OTHER on neither.
one_side_on_both() {
  listen
  hears 1 "$1" && hears 2 "$1" && silent 1 "$2" && silent 2 "$2"
}
# switch_heard KEY: records 2 s of the sink's monitor with KEY pressed 0.5 s
# in. Every 50 ms of it must play something, and the same on both speakers:
# no gap, and never one language per ear on the way.
switch_heard() {
  parec -d "$sink.monitor" --raw --format=s16le --channels=2 --rate=44100 --latency-msec=20 2>/dev/null |
    head -c $((44100 * 4 * 2)) >"$DESKTOP_DIR/switch.raw" &
  _rec=$!
  sleep 0.5
  xdotool key "$1"
  wait "$_rec"
  for _c in 1 2; do
    for _tone in 440 1000; do
      _band="300-600"
      [ "$_tone" = 1000 ] && _band="800-1300"
      sox -t raw -r 44100 -e signed -b 16 -c 2 "$DESKTOP_DIR/switch.raw" -t dat - remix "$_c" sinc "$_band" |
        awk '!/^;/ { s += $2 * $2; n++ } n == 2205 { print (s > 0 ? 10 * log(s / n) / log(10) : -200); s = 0; n = 0 }' \
          >"$DESKTOP_DIR/switch.$_c.$_tone"
    done
  done
  # The first windows hold the filters' start.
  paste "$DESKTOP_DIR/switch.1.440" "$DESKTOP_DIR/switch.1.1000" "$DESKTOP_DIR/switch.2.440" \
    "$DESKTOP_DIR/switch.2.1000" | awk '
    function abs(x) { return x < 0 ? -x : x }
    NR > 2 && (($1 < -40 && $2 < -40) || ($3 < -40 && $4 < -40) || abs($1 - $3) > 10 || abs($2 - $4) > 10) {
      printf "  at %.2f s: left 440 Hz %s, 1000 Hz %s dB; right %s, %s dB\n", (NR - 1) * 0.05, $1, $2, $3, $4; bad = 1
    }
    END { exit bad }'
}
stereo() {
  listen
  hears 1 440 && silent 1 1000 && hears 2 1000 && silent 2 440
}
remaps() {
  pactl list short modules | grep -c 'module-remap-sink' || true
}
default_sink() {
  pactl get-default-sink
}

check "the tone plays stereo" stereo

# ---- kill -9 while routed left ------------------------------------------------------
tembrel_start
check "Tembrel runs" kill -0 "$tembrel_pid"
hotkey shift+Left
listen
check "Shift+Left: the right side silent ($(sink_volumes "$sink"))" silent 2 1000
check "the journal holds the routing" desktop_wait 5 grep -q "^routed	$sink\$" "$journal"
kill -9 "$tembrel_pid"
wait "$tembrel_pid" 2>/dev/null
check "after kill -9 the sink is still one-sided ($(sink_volumes "$sink"))" \
  test "$(sink_volumes "$sink" | cut -d' ' -f2)" = 0
tembrel_start
sleep 0.5
check "a new start puts both sides back ($(sink_volumes "$sink"))" \
  test "$(sink_volumes "$sink")" = "$(raw_of_level 32750) $(raw_of_level 32750)"
check "and the tone plays stereo again" stereo
check "and the journal is empty" test ! -s "$journal"
kill -TERM "$tembrel_pid"; tembrel_wait_end 10

# ---- both ears --------------------------------------------------------------------
printf '[Config]\nHourReportEnable=0\nHourPopupEnable=0\nBothEars=1\n' >"$ini"
tembrel_start
hotkey shift+Left
check "both ears, left: a remap sink is the default" desktop_wait 5 sh -c 'pactl get-default-sink | grep -q ^tembrel_both_ears'
sleep 0.5
listen
check "both ears, left: 440 Hz on the left" hears 1 440
check "both ears, left: 440 Hz on the right" hears 2 440
check "both ears, left: no 1000 Hz on the left" silent 1 1000
check "both ears, left: no 1000 Hz on the right" silent 2 1000
check "both ears, left: the sink keeps both sides ($(sink_volumes "$sink"))" \
  test "$(sink_volumes "$sink")" = "$(raw_of_level 32750) $(raw_of_level 32750)"
hotkey shift+Up
check "both ears, left: Shift+Up steps the sink's both sides ($(sink_volumes "$sink"))" \
  test "$(sink_volumes "$sink")" = "$(raw_of_level 33405) $(raw_of_level 33405)"
hotkey shift+Down
# The remap sink is made anew for the other side, and the stream moves to it.
check "left to right: the sound plays on, the same on both speakers" switch_heard shift+Right
desktop_wait 5 sh -c 'pactl get-default-sink | grep -q ^tembrel_both_ears_right'
sleep 0.5
listen
check "both ears, right: 1000 Hz on the left" hears 1 1000
check "both ears, right: 1000 Hz on the right" hears 2 1000
check "both ears, right: no 440 Hz on the left" silent 1 440
check "both ears, right: no 440 Hz on the right" silent 2 440
check "one remap sink only ($(remaps))" test "$(remaps)" = 1
check "right to left: the sound plays on, the same on both speakers" switch_heard shift+Left
check "both ears, left again: 440 Hz on both speakers, no 1000 Hz" one_side_on_both 440 1000
check "left again: one remap sink only ($(remaps))" test "$(remaps)" = 1
check "left again: it is the default ($(default_sink))" test "$(default_sink)" = tembrel_both_ears_left
# Unticked in the tray menu: ordinary routing, the remap sink gone; ticked
# again: back.
open_tray_menu && xdotool key b
sleep 0.4
check "unticked: the remap sink is gone ($(remaps))" test "$(remaps)" = 0
check "unticked: the sink is the default ($(default_sink))" test "$(default_sink)" = "$sink"
check "unticked: the right side silent at the sink ($(sink_volumes "$sink"))" \
  test "$(sink_volumes "$sink")" = "$(raw_of_level 32750) 0"
open_tray_menu && xdotool key b
sleep 0.4
check "ticked again: the left remap sink is the default ($(default_sink))" \
  desktop_wait 5 sh -c 'pactl get-default-sink | grep -q ^tembrel_both_ears_left'
sleep 0.5
check "ticked again: 440 Hz on both speakers, no 1000 Hz" one_side_on_both 440 1000
hotkey shift+Return
check "both again: stereo" stereo
check "both again: the remap sink is gone ($(remaps))" test "$(remaps)" = 0
check "both again: the sink is the default ($(default_sink))" test "$(default_sink)" = "$sink"
check "both again: the journal is empty" test ! -s "$journal"

# ---- kill -9 with both ears on ------------------------------------------------------
hotkey shift+Left
check "the journal holds the remap sink" desktop_wait 5 grep -q "^ears	" "$journal"
kill -9 "$tembrel_pid"
wait "$tembrel_pid" 2>/dev/null
check "after kill -9 the remap sink is still there ($(remaps))" test "$(remaps)" = 1
tembrel_start
sleep 0.5
check "a new start unloads it ($(remaps))" test "$(remaps)" = 0
check "and the sink is the default again ($(default_sink))" test "$(default_sink)" = "$sink"
check "and the tone plays stereo" stereo
check "and the journal is empty" test ! -s "$journal"

# ---- a new default device --------------------------------------------------------------
hotkey shift+Right
check "both ears set up again" desktop_wait 5 sh -c 'test "$(pactl list short modules | grep -c module-remap-sink)" = 1'
desktop_wait 5 sh -c 'pactl get-default-sink | grep -q ^tembrel_both_ears'
sleep 0.5
pactl load-module module-null-sink sink_name=tembrel_other channel_map=front-left,front-right >/dev/null
pactl set-default-sink tembrel_other
check "another default device: the remap sink is made again on it" desktop_wait 5 sh -c \
  'pactl list short modules | grep module-remap-sink | grep -q "master=tembrel_other"'
check "and it is the default ($(default_sink))" desktop_wait 5 sh -c 'pactl get-default-sink | grep -q ^tembrel_both_ears'
check "one remap sink only ($(remaps))" test "$(remaps)" = 1
pactl set-default-sink "$sink"
check "back on the first device" desktop_wait 5 sh -c \
  "pactl list short modules | grep module-remap-sink | grep -q 'master=$sink'"
# Two devices chosen at once: it ends on the last one, at that one's level.
pactl set-default-sink tembrel_other
pactl set-default-sink "$sink"
sleep 1
check "two devices at once: the remap sink on the last one ($(remaps))" sh -c \
  "test \"\$(pactl list short modules | grep module-remap-sink | grep -c 'master=$sink')\" = 1"
check "and it is the default ($(default_sink))" sh -c 'pactl get-default-sink | grep -q ^tembrel_both_ears'
check "one remap sink only ($(remaps))" test "$(remaps)" = 1
check "the last one keeps its own level ($(sink_volumes "$sink"))" \
  test "$(sink_volumes "$sink")" = "$(raw_of_level 32750) $(raw_of_level 32750)"

# ---- the end takes it back ------------------------------------------------------------
kill -TERM "$tembrel_pid"; tembrel_wait_end 10
check "the end unloads the remap sink ($(remaps))" test "$(remaps)" = 0
check "the end leaves stereo" stereo

kill "$tone_pid" 2>/dev/null
finish
