#!/bin/sh
# The main job on real sound: another program (paplay) plays a stereo tone
# into the sound server while another window has the focus; the hotkeys route
# and step it, measured on a recording of the sink's monitor; the keys go on
# from the level set elsewhere. Then: routing
# that stays put under a mixer elsewhere, the tray menu and the main window
# that change nothing, a new default sink, the sound server stopped and
# started, and the talking clock heard.
# Usage: services_sound_test.sh TEMBREL TEMBREL_TOOL SOUNDS_FOLDER
set -u
TEMBREL=$1 TOOL=$2 SOUNDS=$3
here=$(dirname "$0")
. "$here/desktop.sh"
. "$here/shell_lib.sh"
. "$here/services_lib.sh"
desktop_start || exit 1

sink=$DESKTOP_SINK
pactl set-sink-volume "$sink" 50%
# The hourly report is off: its chime and speech at the turn of an hour would
# be heard in the talking clock's recording as sound no press asked for.
mkdir -p "$XDG_CONFIG_HOME/tembrel"
printf '[Config]\nHourReportEnable=0\nHourPopupEnable=0\n' >"$XDG_CONFIG_HOME/tembrel/tembrel.ini"
focus_holder_start
tone_start
tembrel_start
check "Tembrel runs" kill -0 "$tembrel_pid"
focus_holder_focus

# ---- The keys start from the level the user hears -------------------------------
# The level is taken at start and after every change made elsewhere (here
# pactl, as the desktop's mixer or the keyboard's volume keys do it).
hotkey shift+Up
check "the first Shift+Up goes on from the sink's 50 % ($(sink_volumes "$sink"))" \
  test "$(sink_volumes "$sink")" = "$(raw_of_level 33405) $(raw_of_level 33405)"
pactl set-sink-volume "$sink" 30%
sleep 0.3
hotkey shift+Up
check "Shift+Up after 30 % set elsewhere gives 31 % ($(sink_volumes "$sink"))" \
  test "$(sink_volumes "$sink")" = "$(raw_of_level 20305) $(raw_of_level 20305)"
pactl set-sink-volume "$sink" 40%
sleep 0.3
hotkey shift+Left
check "Shift+Left after 40 % set elsewhere gives left 40 %, right 0 ($(sink_volumes "$sink"))" \
  test "$(sink_volumes "$sink")" = "$(raw_of_level 26200) 0"
pactl set-sink-volume "$sink" 60%
sleep 0.3
hotkey shift+Up
check "routed left, 60 % set elsewhere, then Shift+Up: left 61 %, right silent ($(sink_volumes "$sink"))" \
  test "$(sink_volumes "$sink")" = "$(raw_of_level 39955) 0"
hotkey shift+Return
pactl set-sink-volume "$sink" 50%
sleep 0.3

# ---- The main job ---------------------------------------------------------------
# The sink at 50 %: the first channel command takes the level 50 from it.
hotkey shift+Left
check "Shift+Left: the left channel at the level" level_near 1 "$(expected_db 32750)"
check "Shift+Left: the right channel below -60 dB" level_below 2 -60
hotkey shift+Right
check "Shift+Right: the right channel at the level" level_near 2 "$(expected_db 32750)"
check "Shift+Right: the left channel below -60 dB" level_below 1 -60
hotkey shift+Return
check "Shift+Enter: the left channel at the level" level_near 1 "$(expected_db 32750)"
check "Shift+Enter: the right channel at the level" level_near 2 "$(expected_db 32750)"
before=$(sink_volumes "$sink")
hotkey shift+Up
check "Shift+Up: one step up ($before -> $(sink_volumes "$sink"))" \
  test "$(sink_volumes "$sink")" = "$(raw_of_level 33405) $(raw_of_level 33405)"
hotkey shift+Down
check "Shift+Down: one step down again ($(sink_volumes "$sink"))" \
  test "$(sink_volumes "$sink")" = "$(raw_of_level 32750) $(raw_of_level 32750)"
check "the keys did not reach the focused window" test -z "$(focus_holder_presses | grep -x '0xff5[1-4]\|0xff0d')"

# ---- Routing stays put ------------------------------------------------------------
hotkey shift+Left
pactl subscribe | timestamp_lines >"$DESKTOP_DIR/events.log" &
subscriber=$!
sleep 0.3
pactl set-sink-volume "$sink" 70%
sleep 1
kill "$subscriber" 2>/dev/null
repair_ms=$(repair_latency_ms "$DESKTOP_DIR/events.log")
echo "routing put back $repair_ms ms after the change made elsewhere"
check "routing stays put: left at 70 %, right at 0 ($(sink_volumes "$sink"))" \
  test "$(sink_volumes "$sink")" = "45875 0"
# PipeWire hands a change on through its PulseAudio service and WirePlumber:
# measured about 200 ms there against some 20 ms on PulseAudio.
repair_limit=100
[ "${TEMBREL_TEST_SOUND_SERVER:-}" = pipewire ] && repair_limit=400
check "routing put back within $repair_limit ms ($repair_ms ms)" test "${repair_ms:-9999}" -lt "$repair_limit"
check "the recording agrees: right below -60 dB" level_below 2 -60

# ---- Opening the menu and the window changes nothing ------------------------------
hotkey shift+Right
before=$(sink_volumes "$sink")
open_tray_menu
xdotool key Escape
sleep 0.3
check "opening the tray menu keeps routing and volume ($before -> $(sink_volumes "$sink"))" \
  test "$(sink_volumes "$sink")" = "$before"
"$TEMBREL" >/dev/null 2>&1 # a second start shows the main window
desktop_wait 5 main_window
sleep 0.5
check "opening the main window keeps routing and volume ($before -> $(sink_volumes "$sink"))" \
  test "$(sink_volumes "$sink")" = "$before"
xdotool key --window "$(main_window)" Escape 2>/dev/null
focus_holder_focus

# ---- A new default sink gets the routing -------------------------------------------
pactl load-module module-null-sink sink_name=second >/dev/null
pactl set-sink-volume second 40%
pactl set-default-sink second
desktop_wait 3 volumes_are second "0 26214"
check "a new default sink gets right-only routing at its own level ($(sink_volumes second))" \
  test "$(sink_volumes second)" = "0 26214"
pactl set-default-sink "$sink"

# ---- The sound server stopped and started -------------------------------------------
tone_stop
pulse_restart
check "Tembrel survives the sound server's end" kill -0 "$tembrel_pid"
desktop_wait 5 volumes_are "$sink" "0 65536"
check "the routing is applied to the server that came back ($(sink_volumes "$sink"))" \
  test "$(sink_volumes "$sink")" = "0 65536"
pactl set-sink-volume "$sink" 50%
sleep 0.3
tone_start
hotkey shift+Left
check "after the restart Shift+Left routes again: left at the level" level_near 1 "$(expected_db 32750)"
check "after the restart Shift+Left routes again: right below -60 dB" level_below 2 -60
hotkey shift+Return

# ---- The talking clock is heard --------------------------------------------------------
tone_stop
# At full volume the quiet parts of the voice stay above the silence threshold.
pactl set-sink-volume "$sink" 100%
sleep 0.3
now=$(date +%H:%M)
expected=$(clips_sound_seconds "$now")
# A null sink hands each sound on with its own latency of up to 2 s: the
# recording is long enough for that after each clip.
parec -d "$sink.monitor" --raw --format=s16le --channels=2 --rate=44100 2>/dev/null |
  head -c $((44100 * 4 * 25)) >"$DESKTOP_DIR/clock.raw" &
recorder=$!
sleep 0.3
xdotool key shift+BackSpace
# A volume key while the clock speaks acts at once, not when it has spoken.
sleep 0.6
before=$(sink_volumes "$sink")
pressed=$(date +%s%N)
xdotool key shift+Down
i=0
while [ "$(sink_volumes "$sink")" = "$before" ] && [ $i -lt 100 ]; do sleep 0.02; i=$((i + 1)); done
stepped_ms=$(( ($(date +%s%N) - pressed) / 1000000 ))
wait "$recorder"
heard=$(sound_seconds "$DESKTOP_DIR/clock.raw")
echo "talking clock at $now: $heard s of sound recorded, $expected s in its clips; Shift+Down took $stepped_ms ms"
check "the talking clock is heard (about as much sound as its clips)" \
  awk -v h="$heard" -v e="$expected" 'BEGIN { exit !(e > 0 && h > e * 0.8 && h < e * 1.2) }'
check "Shift+Down while the clock speaks acts at once ($stepped_ms ms; the clips last $expected s)" \
  awk -v m="$stepped_ms" -v e="$expected" 'BEGIN { exit !(e > 2 && m < 500) }'

kill -TERM "$tembrel_pid"
tembrel_wait_end 10
check "the exit puts both channels back ($(sink_volumes "$sink"))" volumes_alike "$sink"
finish
