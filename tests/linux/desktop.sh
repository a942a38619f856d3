#!/bin/sh
# A private desktop for end-to-end tests of the Linux program: its own X
# display (Xvfb), an XEmbed tray host (trayer), a D-Bus session bus and a
# PulseAudio server with a null sink, and private home, config and runtime
# folders. Nothing running on the machine is reused, so tests may run side by
# side.
#
# As a command:  tests/linux/desktop.sh [--no-tray] COMMAND [ARGS...]
#   runs COMMAND inside the desktop and ends everything it started.
# As a library:  . tests/linux/desktop.sh; desktop_start [--no-tray]; ...
#   then desktop_stop (a trap calls it on exit as well). Exported:
#   DISPLAY, DBUS_SESSION_BUS_ADDRESS, HOME, XDG_CONFIG_HOME, XDG_RUNTIME_DIR,
#   PULSE_SERVER, DESKTOP_DIR (the private folder), DESKTOP_SINK (the null
#   sink's name), DESKTOP_XVFB_PID (to end the display as a session's end does). Helpers: desktop_tray_start, desktop_tray_stop,
#   desktop_compositor_start (xcompmgr, ended with the desktop),
#   desktop_wm_start (openbox, ended with the desktop),
#   desktop_shot FILE.PNG, desktop_wait SECONDS COMMAND... (polls COMMAND),
#   desktop_sound_start and desktop_sound_stop (the sound server).
# The sound server is PulseAudio, or PipeWire with its PulseAudio service and
# WirePlumber when TEMBREL_TEST_SOUND_SERVER=pipewire; either serves the
# same socket, PULSE_SERVER.

desktop_pids=""
desktop_tray_pid=""

desktop_wait() {
  # desktop_wait SECONDS COMMAND...: true once COMMAND succeeds.
  _limit=$(( $1 * 10 )); shift
  _i=0
  while [ "$_i" -lt "$_limit" ]; do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
    _i=$((_i + 1))
  done
  return 1
}

desktop_tray_start() {
  trayer --edge bottom --align right --widthtype pixel --width 120 --heighttype pixel --height 24 \
    --SetDockType true --SetPartialStrut true --transparent false --tint 0x404040 \
    >"$DESKTOP_DIR/trayer.log" 2>&1 &
  desktop_tray_pid=$!
  desktop_wait 10 sh -c 'xprop -root -display "$DISPLAY" >/dev/null && xdotool search --classname trayer' ||
    echo "desktop: the tray host did not start" >&2
  # The tray selection is owned once trayer has mapped its panel.
  sleep 0.5
}

desktop_tray_stop() {
  if [ -n "$desktop_tray_pid" ]; then
    kill "$desktop_tray_pid" 2>/dev/null || true
    wait "$desktop_tray_pid" 2>/dev/null || true
    desktop_tray_pid=""
  fi
}

desktop_compositor_start() {
  xcompmgr >"$DESKTOP_DIR/xcompmgr.log" 2>&1 &
  desktop_pids="$! $desktop_pids"
  desktop_wait 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null; xdpyinfo >/dev/null' || true
  sleep 0.5
}

# A window manager (openbox), ended with the desktop: for what only a window
# manager does (minimizing, stacking, taskbar states).
desktop_wm_start() {
  openbox --sm-disable >"$DESKTOP_DIR/openbox.log" 2>&1 &
  desktop_pids="$! $desktop_pids"
  desktop_wait 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
}

desktop_shot() {
  # A window changing its shape during the capture fails it: try again.
  for _try in 1 2 3 4 5; do
    xwd -root -silent -display "$DISPLAY" >"$DESKTOP_DIR/shot.xwd" 2>/dev/null &&
      convert xwd:"$DESKTOP_DIR/shot.xwd" "$1" && return 0
    sleep 0.1
  done
  return 1
}

# Starts the sound server with the null sink DESKTOP_SINK as its default.
desktop_sound_start() {
  if [ "${TEMBREL_TEST_SOUND_SERVER:-pulseaudio}" = pipewire ]; then
    # Its own state and configuration folders: nothing of the user's is read
    # or kept. A fresh state at every start, as PulseAudio without its
    # restore modules has: a server started again knows no earlier volume.
    rm -rf "$DESKTOP_DIR/pipewire-state"
    mkdir -p "$DESKTOP_DIR/pipewire-state"
    _pw_env="XDG_STATE_HOME=$DESKTOP_DIR/pipewire-state XDG_CONFIG_HOME=$DESKTOP_DIR/pipewire-config"
    env $_pw_env pipewire >"$DESKTOP_DIR/pipewire.log" 2>&1 &
    echo $! >"$DESKTOP_DIR/sound.pids"
    desktop_wait 10 test -S "$XDG_RUNTIME_DIR/pipewire-0" || echo "desktop: PipeWire did not start" >&2
    env $_pw_env wireplumber >"$DESKTOP_DIR/wireplumber.log" 2>&1 &
    echo $! >>"$DESKTOP_DIR/sound.pids"
    env $_pw_env pipewire-pulse >"$DESKTOP_DIR/pipewire-pulse.log" 2>&1 &
    echo $! >>"$DESKTOP_DIR/sound.pids"
    desktop_wait 10 pactl info || echo "desktop: pipewire-pulse did not start" >&2
    pactl load-module module-null-sink sink_name="$DESKTOP_SINK" channel_map=front-left,front-right \
      >/dev/null 2>&1 || echo "desktop: no null sink" >&2
    desktop_wait 10 sh -c 'pactl list short sinks | grep -q "$DESKTOP_SINK"'
  else
    pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n --use-pid-file=no \
      --load="module-null-sink sink_name=$DESKTOP_SINK" \
      --load="module-native-protocol-unix socket=$DESKTOP_DIR/pulse/native" \
      >>"$DESKTOP_DIR/pulse.log" 2>&1 &
    echo $! >"$DESKTOP_DIR/sound.pids"
    desktop_wait 10 pactl info || echo "desktop: PulseAudio did not start" >&2
  fi
  desktop_pids="$desktop_pids $(cat "$DESKTOP_DIR/sound.pids")"
  pactl set-default-sink "$DESKTOP_SINK" >/dev/null 2>&1 || true
}

# Stops the sound server and waits until it is gone.
desktop_sound_stop() {
  for _pid in $(cat "$DESKTOP_DIR/sound.pids"); do kill "$_pid" 2>/dev/null || true; done
  for _pid in $(cat "$DESKTOP_DIR/sound.pids"); do
    while kill -0 "$_pid" 2>/dev/null; do sleep 0.1; done
  done
}

desktop_stop() {
  desktop_tray_stop
  for _pid in $desktop_pids; do kill "$_pid" 2>/dev/null || true; done
  for _pid in $desktop_pids; do wait "$_pid" 2>/dev/null || true; done
  desktop_pids=""
  if [ -n "${DESKTOP_DIR:-}" ] && [ -d "$DESKTOP_DIR" ]; then rm -rf "$DESKTOP_DIR"; fi
  DESKTOP_DIR=""
}

desktop_start() {
  _tray=1
  [ "${1:-}" = "--no-tray" ] && _tray=0
  DESKTOP_DIR=$(mktemp -d /tmp/tembrel-desktop.XXXXXX)
  export DESKTOP_DIR
  trap 'desktop_stop' EXIT
  trap 'desktop_stop; exit 130' INT TERM
  mkdir -p "$DESKTOP_DIR/home" "$DESKTOP_DIR/config" "$DESKTOP_DIR/runtime" "$DESKTOP_DIR/pulse"
  chmod 700 "$DESKTOP_DIR/runtime"
  export HOME="$DESKTOP_DIR/home" XDG_CONFIG_HOME="$DESKTOP_DIR/config" XDG_RUNTIME_DIR="$DESKTOP_DIR/runtime"
  export PULSE_RUNTIME_PATH="$DESKTOP_DIR/pulse" PULSE_STATE_PATH="$DESKTOP_DIR/pulse"
  export PULSE_SERVER="unix:$DESKTOP_DIR/pulse/native"
  export LANG="${TEMBREL_TEST_LANG:-C.UTF-8}"
  unset WAYLAND_DISPLAY XDG_SESSION_TYPE SESSION_MANAGER

  # The X display: Xvfb picks a free number and tells it.
  exec 5>"$DESKTOP_DIR/display"
  Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -noreset >"$DESKTOP_DIR/xvfb.log" 2>&1 &
  DESKTOP_XVFB_PID=$!
  desktop_pids="$desktop_pids $!"
  exec 5>&-
  desktop_wait 10 test -s "$DESKTOP_DIR/display" || { echo "desktop: Xvfb did not start" >&2; return 1; }
  DISPLAY=":$(head -n1 "$DESKTOP_DIR/display")"
  export DISPLAY
  # A desktop colour, so that what a window leaves transparent shows.
  xsetroot -solid '#3A6EA5' 2>/dev/null || true

  dbus-daemon --session --nofork --nopidfile --address="unix:path=$DESKTOP_DIR/runtime/bus" \
    >"$DESKTOP_DIR/dbus.log" 2>&1 &
  desktop_pids="$desktop_pids $!"
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$DESKTOP_DIR/runtime/bus"
  desktop_wait 10 test -S "$DESKTOP_DIR/runtime/bus"

  DESKTOP_SINK=tembrel_test
  export DESKTOP_SINK
  desktop_sound_start

  [ "$_tray" = 1 ] && desktop_tray_start
  return 0
}

# Run as a command: the desktop around one command.
case "$(basename "$0")" in
  desktop.sh)
    set -eu
    if [ "${1:-}" = "--no-tray" ]; then shift; desktop_start --no-tray; else desktop_start; fi
    set +e
    "$@"
    status=$?
    desktop_stop
    trap - EXIT
    exit "$status"
    ;;
esac
