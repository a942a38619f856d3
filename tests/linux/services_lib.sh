#!/bin/sh
# Helpers for the end-to-end tests of the Linux program's services; sourced
# after desktop.sh and shell_lib.sh.

# ---- Another program that holds the focus and logs the keys it gets ----------------
focus_holder_start() {
  xev -event keyboard >"$DESKTOP_DIR/xev.log" 2>&1 &
  desktop_pids="$desktop_pids $!"
  desktop_wait 10 xdotool search --name '^Event Tester$'
}

focus_holder_focus() {
  _w=$(xdotool search --name '^Event Tester$' | head -n1)
  xdotool mousemove --window "$_w" 20 20 windowfocus --sync "$_w" 2>/dev/null || xdotool windowfocus "$_w"
}

# The keysyms (hex) of the key presses the focused program got, in order.
focus_holder_presses() {
  awk '/^Key(Press|Release)/ { press = /^KeyPress/ }
    press && match($0, /keysym 0x[0-9a-f]+/) { print substr($0, RSTART + 7, RLENGTH - 7); press = 0 }' \
    "$DESKTOP_DIR/xev.log"
}

# Whether the focused program got a press of a keysym (hex, e.g. 0xffcb).
focus_holder_got() {
  focus_holder_presses | grep -qx "$1"
}

# ---- A stereo tone from another program ---------------------------------------------
tone_start() {
  [ -f "$DESKTOP_DIR/tone.wav" ] || sox -n -r 44100 -c 2 -b 16 "$DESKTOP_DIR/tone.wav" synth 600 sine 440 gain -3
  paplay "$DESKTOP_DIR/tone.wav" &
  tone_pid=$!
  sleep 0.5
}

tone_stop() {
  kill "$tone_pid" 2>/dev/null
  wait "$tone_pid" 2>/dev/null
}

# ---- Tones told apart on the sink's monitor ------------------------------------------
# Records 0.7 s of the sink's monitor now, for the checks that follow.
listen() {
  parec -d "$DESKTOP_SINK.monitor" --raw --format=s16le --channels=2 --rate=44100 --latency-msec=20 2>/dev/null |
    head -c $((44100 * 4 * 7 / 10)) >"$DESKTOP_DIR/tones.raw"
}

# The RMS level in dB of one tone (440, 600, 1000 or 1500 Hz) on one channel
# (1 left, 2 right) of the last recording, through a band filter around it.
tone_db() {
  case "$2" in
    440) _band=380-500 ;;
    600) _band=540-680 ;;
    1000) _band=900-1150 ;;
    *) _band=1350-1700 ;;
  esac
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$DESKTOP_DIR/tones.raw" -n trim 0.3 remix "$1" sinc -t 40 "$_band" \
    stats 2>&1 | awk '/RMS lev dB/ { print ($4 == "-inf" ? -200 : $4) }'
}

# hears CHANNEL TONE: the tone plays (a tone at -3 dB on a sink at 50 %
# lies near -25 dB); silent CHANNEL TONE: it does not (what a band lets
# through of the other tones lies near -60 dB).
hears() {
  _db=$(tone_db "$1" "$2")
  echo "  channel $1, $2 Hz: $_db dB"
  awk -v a="$_db" 'BEGIN { exit !(a > -40) }'
}
silent() {
  _db=$(tone_db "$1" "$2")
  echo "  channel $1, $2 Hz: $_db dB"
  awk -v a="$_db" 'BEGIN { exit !(a < -50) }'
}

# ---- Keys as the user types them (XTEST) -------------------------------------------
hotkey() {
  xdotool key "$1"
  sleep 0.4
}

# ---- The sink ---------------------------------------------------------------------------
# The raw volumes of a sink's channels: "LEFT RIGHT".
sink_volumes() {
  pactl get-sink-volume "$1" | awk '/Volume:/ { print $3, $10 }'
}

# The sink volume that a level of 0 to 65535 stands for.
raw_of_level() {
  awk -v l="$1" 'BEGIN { printf "%d", l * 65536 / 65535 + 0.5 }'
}

# The RMS level in dB that the tone has at a level (the server's volume is
# cubic: a share v of the normal volume scales the samples by v^3).
expected_db() {
  awk -v l="$1" 'BEGIN { v = (l * 65536 / 65535) / 65536; print -6.02 + 60 * log(v) / log(10) }'
}

# The RMS level in dB of one channel (1 left, 2 right) of the sink's monitor,
# over 0.4 s recorded now.
channel_db() {
  parec -d "$DESKTOP_SINK.monitor" --raw --format=s16le --channels=2 --rate=44100 2>/dev/null |
    head -c $((44100 * 4 * 7 / 10)) >"$DESKTOP_DIR/levels.raw"
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$DESKTOP_DIR/levels.raw" -n trim 0.3 remix "$1" stats 2>&1 |
    awk '/RMS lev dB/ { print ($4 == "-inf" ? -200 : $4) }'
}

level_near() {
  _db=$(channel_db "$1")
  echo "  channel $1: $_db dB (expected $2 dB)"
  awk -v a="$_db" -v b="$2" 'BEGIN { d = a - b; exit !(d < 1.5 && d > -1.5) }'
}

level_below() {
  _db=$(channel_db "$1")
  echo "  channel $1: $_db dB (limit $2 dB)"
  awk -v a="$_db" -v b="$2" 'BEGIN { exit !(a < b) }'
}

# Each line with the time in milliseconds before it.
timestamp_lines() {
  while IFS= read -r _line; do echo "$(date +%s%3N) $_line"; done
}

# The time from the first change of the default sink in a `pactl subscribe`
# log to the last (the repair of the routing).
repair_latency_ms() {
  _index=$(pactl list short sinks | awk -v s="$DESKTOP_SINK" '$2 == s { print $1 }')
  awk -v pat="'change' on sink #$_index" 'index($0, pat) { if (!first) first = $1; last = $1 }
    END { if (first && last > first) print last - first }' "$1"
}

# Stops the sound server and starts a new one as the desktop had it.
pulse_restart() {
  desktop_sound_stop
  sleep 1
  desktop_sound_start
}

# ---- How long something sounds -------------------------------------------------------
# Seconds of sound (silences longer than 20 ms below 1 % taken out).
sound_seconds() {
  case "$1" in
    *.raw) set -- -t raw -r 44100 -e signed -b 16 -c 2 "$1" ;;
  esac
  sox "$@" -t wav "$DESKTOP_DIR/sound.wav" silence 1 0.02 1% -1 0.02 1% 2>/dev/null
  soxi -D "$DESKTOP_DIR/sound.wav" 2>/dev/null || echo 0
}

# Where a raw recording sounds: "START-END" in seconds for each stretch of
# sound (10 ms windows peaking above 1 %, joined across gaps under 0.3 s),
# so that a failure shows how many clips were heard and when.
sound_stretches() {
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$1" -t dat - 2>/dev/null | awk '
    /^;/ { next }
    {
      w = int(NR / 441)
      a = $2 < 0 ? -$2 : $2; b = $3 < 0 ? -$3 : $3
      if (a > 0.01 || b > 0.01) loud[w] = 1
      last = w
    }
    END {
      start = -1
      for (w = 0; w <= last; w++) {
        if (!(w in loud)) continue
        if (start >= 0 && w - end > 30) { printf "%.2f-%.2f ", start / 100, (end + 1) / 100; start = -1 }
        if (start < 0) start = w
        end = w
      }
      if (start >= 0) printf "%.2f-%.2f", start / 100, (end + 1) / 100
      print ""
    }'
}

# Seconds of sound in the clips that speak HH:MM.
clips_sound_seconds() {
  _total=0
  for _clip in $("$TOOL" clips "$1"); do
    _file=$(ls "$SOUNDS" | grep -ix "$_clip.wav")
    _total=$(awk -v a="$_total" -v b="$(sound_seconds "$SOUNDS/$_file")" 'BEGIN { print a + b }')
  done
  echo "$_total"
}

focus_holder_lacks() {
  ! focus_holder_got "$1"
}

# Whether a sink's raw volumes are "LEFT RIGHT".
volumes_are() {
  test "$(sink_volumes "$1")" = "$2"
}

# Whether a sink's two channels are alike.
volumes_alike() {
  set -- $(sink_volumes "$1")
  test "$1" = "$2"
}
