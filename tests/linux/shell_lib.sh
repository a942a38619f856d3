#!/bin/sh
# Helpers for the Linux program's end-to-end tests; sourced after desktop.sh.
# TEMBREL is the program under test; SHOTS the folder for screenshots.

failures=0
check() {
  # check "what" COMMAND...: reports and counts a failure, never stops.
  _what=$1; shift
  if "$@"; then echo "ok: $_what"; else echo "FAIL: $_what"; failures=$((failures + 1)); fi
}

finish() {
  if [ "$failures" -eq 0 ]; then echo "all checks passed"; exit 0; fi
  echo "$failures check(s) failed"
  [ -f "$DESKTOP_DIR/tembrel.err" ] && { echo "--- tembrel's standard error:"; cat "$DESKTOP_DIR/tembrel.err"; }
  exit 1
}

tembrel_start() {
  "$TEMBREL" "$@" >>"$DESKTOP_DIR/tembrel.out" 2>>"$DESKTOP_DIR/tembrel.err" &
  tembrel_pid=$!
  # Up once its tray icon or its main window exists.
  desktop_wait 15 sh -c 'xwininfo -root -tree | grep -q "(\"tembrel\" \"tembrel\")"'
  # A notice at start (keys another program holds) may cover the tray on a
  # display without a window manager to keep the work area apart: let it go.
  sleep 0.5
  desktop_wait 5 no_notice
}

# No notification bar of the program's is showing.
no_notice() {
  for _w in $(xdotool search --onlyvisible --class tembrel 2>/dev/null); do
    xprop -id "$_w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q NOTIFICATION && return 1
  done
  return 0
}

# Waits up to SECONDS for the program to end; its exit code in tembrel_status.
tembrel_wait_end() {
  _i=0
  while kill -0 "$tembrel_pid" 2>/dev/null && [ "$_i" -lt $(( $1 * 10 )) ]; do sleep 0.1; _i=$((_i + 1)); done
  if kill -0 "$tembrel_pid" 2>/dev/null; then tembrel_status=timeout; return 1; fi
  wait "$tembrel_pid"; tembrel_status=$?
  return 0
}

tembrel_kill() {
  kill -KILL "$tembrel_pid" 2>/dev/null || true
  wait "$tembrel_pid" 2>/dev/null || true
}

# The tray icon's window when it sits in the tray host's panel, else nothing.
tray_icon() {
  _panel=$(xdotool search --classname '^panel$' 2>/dev/null | head -n1)
  [ -n "$_panel" ] || return 1
  xwininfo -tree -id "$_panel" | awk '/"tembrel": \("tembrel" "tembrel"\)/ {print $1; exit}' | grep .
}

# Prints X Y of a window's top-left corner and W H of its size.
window_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

# Visible windows whose name matches a pattern.
visible_window() {
  xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 | grep .
}

main_window() {
  visible_window '^Tembrel v'
}

no_window() { ! visible_window "$1" >/dev/null; }
no_main_window() { ! main_window >/dev/null; }
no_menu() { ! menu_window >/dev/null; }

# Right-clicks the tray icon; the menu then opens at the cursor.
open_tray_menu() {
  _icon=$(tray_icon) || return 1
  set -- $(window_geometry "$_icon")
  menu_x=$(( $1 + $3 / 2 )); menu_y=$(( $2 + $4 / 2 ))
  xdotool mousemove "$menu_x" "$menu_y" click 3
  desktop_wait 5 menu_window || return 1
  # The menu takes the keyboard only after its window is mapped: a key sent
  # before would go to whatever had it, which a loaded machine shows.
  if [ -n "${TEMBREL_KEYBOARD_TAKEN:-}" ]; then
    desktop_wait 5 "$TEMBREL_KEYBOARD_TAKEN"
  else
    sleep 0.3
  fi
}

# The open popup menu: a visible override-redirect top-level window of the
# program's (the notification bar is managed; the tray icon lives in the tray).
menu_window() {
  for _w in $(xwininfo -root -children | awk '/\("tembrel" "tembrel"\)/ {print $1}'); do
    xwininfo -id "$_w" 2>/dev/null | grep -q 'Map State: IsViewable' &&
      xwininfo -id "$_w" 2>/dev/null | grep -q 'Override Redirect State: yes' && { echo "$_w"; return 0; }
  done
  return 1
}

# Keys in the settings file (lines "name=value").
settings_keys() {
  grep -c '^[^[;].*=' "$1"
}
