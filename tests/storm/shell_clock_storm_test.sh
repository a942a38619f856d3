#!/bin/sh
# A storm of the talking clock on the Linux program: 80 presses of its key
# and clicks on its button "报时" while the clock speaks must leave one voice,
# neither a queue nor voices on top of each other. The sink's monitor is recorded during one single press and during the
# storm, and each recording must hold as much sound as the clips of one
# speech: a second voice, queued or on top, would add its own clips' sound
# (the presses come at least 0.15 s apart, so no two voices could coincide).
# A press during the last clip is turned away as well, not kept for later.
# A click after the storm must still be heard: the clock is not left mute.
# The hourly report is off: its chime and speech at the turn of an hour would
# be heard in a recording as a second voice that no press asked for.
# Usage: shell_clock_storm_test.sh TEMBREL TEMBREL_TOOL SOUNDS_FOLDER
set -u
TEMBREL=$1 TOOL=$2 SOUNDS=$3
here=$(dirname "$0")/../linux
. "$here/desktop.sh"
. "$here/shell_lib.sh"
. "$here/services_lib.sh"
desktop_start || exit 1

sink=$DESKTOP_SINK
# At full volume the quiet parts of the voice stay above the silence threshold.
pactl set-sink-volume "$sink" 100%
mkdir -p "$XDG_CONFIG_HOME/tembrel"
printf '[Config]\nHourReportEnable=0\nHourPopupEnable=0\n' >"$XDG_CONFIG_HOME/tembrel/tembrel.ini"
focus_holder_start
tembrel_start
focus_holder_focus
# A second start shows the main window, whose button speaks the time too.
"$TEMBREL" >/dev/null 2>&1
desktop_wait 5 main_window
win=$(main_window)

# Records the sink's monitor for SECONDS into FILE while "$@" runs; the
# stretches of sound it holds, each a clip, in $heard.
record() {
  _seconds=$1 _file=$2; shift 2
  parec -d "$sink.monitor" --raw --format=s16le --channels=2 --rate=44100 2>/dev/null |
    head -c $((44100 * 4 * _seconds)) >"$_file" &
  _recorder=$!
  # The recorder is running once its first bytes are in: a slow start would
  # otherwise cut off the first clip.
  _i=0
  while [ ! -s "$_file" ] && [ "$_i" -lt 100 ]; do sleep 0.05; _i=$((_i + 1)); done
  sleep 0.1
  "$@"
  wait "$_recorder"
  heard=$(sound_stretches "$_file")
}

# The clips of the time the next press speaks, and their own seconds of sound;
# not in the last seconds of a minute, which the program might read as the next.
speech_now() {
  _second=$(date +%S)
  [ "${_second#0}" -lt 50 ] || sleep $((61 - ${_second#0}))
  clips=$("$TOOL" clips "$(date +%H:%M)" | wc -w)
  speech=$(clips_sound_seconds "$(date +%H:%M)")
}

# Whether SECONDS of sound are those of one speech of the clips.
one_speech() {
  awk -v h="$1" -v e="$speech" 'BEGIN { exit !(e > 0 && h > e * 0.9 && h < e * 1.1) }'
}

# Each clip is handed on to the sink and drained before the next, which the
# null sink stretches to about 2.5 s a clip: the recording is long enough for
# that, and the storm is over within the first third of it, so that no press
# comes after the speech has ended (such a press would rightly start a new one).
speech_now
length=$((clips * 5 / 2 + 4))
record "$length" "$DESKTOP_DIR/single.raw" xdotool key shift+BackSpace
single_s=$(sound_seconds "$DESKTOP_DIR/single.raw")
echo "single press: $single_s s of sound, $speech s in its $clips clips; sound at $heard"
check "one press is heard as one speech" one_speech "$single_s"

# A second press while the last clip plays: the program makes a stream for
# each clip, so the press is sent once the stream of the last one is there.
# (Timed from the single press instead, it could land after the speech on a
# slow build, where a new speech is right.)
late_press() {
  pactl subscribe >"$DESKTOP_DIR/late.events" 2>/dev/null &
  _watcher=$!
  sleep 0.2
  xdotool key shift+BackSpace
  _i=0
  while [ "$(grep -c "'new' on sink-input" "$DESKTOP_DIR/late.events")" -lt "$clips" ] && [ "$_i" -lt 1000 ]; do
    sleep 0.02; _i=$((_i + 1))
  done
  xdotool key shift+BackSpace
  late_streams=$(grep -c "'new' on sink-input" "$DESKTOP_DIR/late.events")
  kill "$_watcher" 2>/dev/null
}
speech_now
record "$length" "$DESKTOP_DIR/late.raw" late_press
late_s=$(sound_seconds "$DESKTOP_DIR/late.raw")
echo "a press once $late_streams of the speech's $clips streams were made: $late_s s of sound, $speech s in the clips; sound at $heard"
check "a press during the last clip is turned away" one_speech "$late_s"
# A second speech kept for later would still be speaking: let it end first.
one_speech "$late_s" || sleep "$length"

# The button starts the speech; then the key and the button by turns, in one
# run of xdotool so that the storm keeps its pace on a busy machine.
storm() {
  _chain="mousemove --window $win 387 52 click 1 sleep 0.15"
  for _i in $(seq 40); do _chain="$_chain key shift+BackSpace sleep $gap click 1 sleep $gap"; done
  xdotool $_chain
}
speech_now
gap_ms=$((clips * 2500 / 3 / 80))
gap=$(awk -v ms="$gap_ms" 'BEGIN { printf "%.3f", ms / 1000 }')
record "$length" "$DESKTOP_DIR/storm.raw" storm
storm_s=$(sound_seconds "$DESKTOP_DIR/storm.raw")
echo "storm of 81 clicks and presses $gap_ms ms apart: $storm_s s of sound, $speech s in the clips of one speech; sound at $heard"
check "the storm leaves one speech" one_speech "$storm_s"

record 4 "$DESKTOP_DIR/after.raw" xdotool mousemove --window "$win" 387 52 click 1
after_s=$(sound_seconds "$DESKTOP_DIR/after.raw")
check "a click on the button after the storm speaks again ($after_s s of sound in 4 s, at $heard)" \
  awk -v h="$after_s" 'BEGIN { exit !(h > 0.2) }'

check "the program lives through the storm" kill -0 "$tembrel_pid"
kill -TERM "$tembrel_pid"
tembrel_wait_end 20
check "the program ends with 0 ($tembrel_status)" test "$tembrel_status" = 0
finish
