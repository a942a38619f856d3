#!/bin/sh
# The keys in a Wayland session (the program still on the X display, as
# through XWayland): bound through the desktop's GlobalShortcuts portal (the
# real xdg-desktop-portal, a stand-in desktop behind it) with the rows' texts
# and triggers, run when the desktop activates them, bound again when a row
# is unticked, not asked again when the desktop remembers them; the X11 grabs
# and one notice when the desktop refuses or there is no portal at all.
# Usage: services_portal_test.sh TEMBREL BACKEND
set -u
TEMBREL=$1 BACKEND=$2
PORTAL=${TEMBREL_XDG_DESKTOP_PORTAL:-/usr/libexec/xdg-desktop-portal}
here=$(dirname "$0")
. "$here/desktop.sh"
. "$here/shell_lib.sh"
. "$here/services_lib.sh"
if [ ! -x "$PORTAL" ]; then
  echo "FAIL: no $PORTAL (Debian package xdg-desktop-portal; scripts/install-deps installs it)"
  exit 1
fi
desktop_start || exit 1

backend_name=org.freedesktop.impl.portal.desktop.tembreltest
log="$DESKTOP_DIR/backend.log"
store="$DESKTOP_DIR/backend.store"
fallback='^本桌面不提供全局快捷键服务，热键只在X11程序获得焦点时有效；托盘菜单随时可用。$'
: >"$log"

# The stand-in desktop, found by the portal through its own portal file.
mkdir -p "$DESKTOP_DIR/portals"
cat >"$DESKTOP_DIR/portals/tembreltest.portal" <<EOF
[portal]
DBusName=$backend_name
Interfaces=org.freedesktop.impl.portal.GlobalShortcuts;
UseIn=tembreltest
EOF
export XDG_DESKTOP_PORTAL_DIR="$DESKTOP_DIR/portals" XDG_CURRENT_DESKTOP=tembreltest
backend_start() {
  rm -f "$DESKTOP_DIR/backend.ready"
  "$BACKEND" "$DBUS_SESSION_BUS_ADDRESS" "$backend_name" "$log" "$store" "$1" 3 3>"$DESKTOP_DIR/backend.ready" &
  backend_pid=$!
  desktop_pids="$desktop_pids $backend_pid"
  desktop_wait 10 grep -q ready "$DESKTOP_DIR/backend.ready"
}
backend_stop() {
  kill "$backend_pid" 2>/dev/null
  wait "$backend_pid" 2>/dev/null
}
activate() {
  dbus-send --session --print-reply --dest="$backend_name" /org/freedesktop/portal/desktop \
    org.tembrel.Test.Activate string:"$1" >/dev/null
  sleep 0.4
}
binds() { grep -c '^BindShortcuts' "$log"; }
lists() { grep -c '^ListShortcuts' "$log"; }
# The shortcuts of the newest bind, one a line.
last_bind() { grep '^BindShortcuts' "$log" | tail -n1 | tr ' ' '\n' | tail -n +2; }
# Watches for the fallback notice from now on (it shows for 1.5 s).
watch_fallback() {
  rm -f "$DESKTOP_DIR/fallback-seen"
  (desktop_wait "$1" visible_window "$fallback" && touch "$DESKTOP_DIR/fallback-seen") &
  watcher=$!
}
# Shows the main window (a second start does) and clicks row 0's check box
# on the page "快捷键".
untick_first_row() {
  "$TEMBREL" >/dev/null 2>&1
  desktop_wait 5 main_window || return 1
  _win=$(main_window)
  xdotool mousemove --window "$_win" 223 12 click 1
  sleep 0.3
  xdotool mousemove --window "$_win" 26 49 click 1
}

backend_start accept || { echo "FAIL: the stand-in desktop did not start"; exit 1; }
"$PORTAL" -r >"$DESKTOP_DIR/portal.log" 2>&1 &
desktop_pids="$desktop_pids $!"
check "the portal offers GlobalShortcuts" desktop_wait 15 sh -c \
  'gdbus introspect --session --dest org.freedesktop.portal.Desktop --object-path /org/freedesktop/portal/desktop |
   grep -q org.freedesktop.portal.GlobalShortcuts'

settings="$XDG_CONFIG_HOME/tembrel/tembrel.ini"
mkdir -p "$XDG_CONFIG_HOME/tembrel"
# Every row ticked but the last (Shift+F5).
printf '[Config]\r\nhotkey16=0\r\n' >"$settings"
pactl set-sink-volume "$DESKTOP_SINK" 50%
focus_holder_start

# ---- Bound through the portal ------------------------------------------------------------
export WAYLAND_DISPLAY=tembrel-test-none
watch_fallback 8
tembrel_start
check "the ticked rows are bound" desktop_wait 10 grep -q '^BindShortcuts' "$log"
check "after a session and the desktop's list" \
  test "$(grep -v '^Close' "$log" | head -n3 | cut -d' ' -f1 | tr '\n' ' ')" = "CreateSession ListShortcuts BindShortcuts "
check "one shortcut per ticked row ($(last_bind | wc -l))" test "$(last_bind | wc -l)" = 15
for shortcut in 'hotkey0|SHIFT+Left|Shift+←............左声道' 'hotkey1|SHIFT+Return|Shift+Enter.........立体声' \
  'hotkey8|SHIFT+KP_Divide|Shift+/(小键盘).....语音报时' 'hotkey9|SHIFT+Page_Up|Shift+Pgup..........打开光驱'; do
  check "bound: $shortcut" sh -c "grep '^BindShortcuts' '$log' | tail -n1 | tr ' ' '\n' | grep -qxF '$shortcut'"
done
check "the unticked Shift+F5 is not" sh -c "! grep -q 'hotkey15|' '$log'"
wait "$watcher"
check "no fallback notice" test ! -f "$DESKTOP_DIR/fallback-seen"

focus_holder_focus
hotkey shift+Right
check "no X11 grab: Shift+Right reaches the focused window" desktop_wait 3 focus_holder_got 0xff53
check "and leaves the sound alone ($(sink_volumes "$DESKTOP_SINK"))" volumes_alike "$DESKTOP_SINK"

activate hotkey0
check "the desktop's Shift+Left shows its notice" desktop_wait 3 visible_window '^左声道$'
set -- $(sink_volumes "$DESKTOP_SINK")
check "and routes the sound left ($1 $2)" test "$1" != 0 -a "$2" = 0
activate hotkey2
set -- $(sink_volumes "$DESKTOP_SINK")
check "the desktop's Shift+Right routes it right ($1 $2)" test "$1" = 0 -a "$2" != 0
# One activation is one step, however often the portal passes it on.
before=$2
activate hotkey3
set -- $(sink_volumes "$DESKTOP_SINK")
check "the desktop's Shift+Up steps the volume once ($before -> $2)" \
  awk -v a="$before" -v b="$2" 'BEGIN { d = b - a; exit !(d > 600 && d < 720) }'

# ---- Unticking a row binds again without it ------------------------------------------------
check "the first row is unticked" untick_first_row
check "the shortcuts are bound again" desktop_wait 5 test "$(binds)" = 2
check "in a new session" test "$(grep -c '^CreateSession' "$log")" = 2 -a "$(grep -c '^Close' "$log")" -ge 1
check "without Shift+Left ($(last_bind | wc -l) left)" \
  sh -c "test \"\$(grep '^BindShortcuts' '$log' | tail -n1 | tr ' ' '\n' | grep -c '|')\" = 14 &&
    ! grep '^BindShortcuts' '$log' | tail -n1 | grep -q 'hotkey0|'"
kill -TERM "$tembrel_pid"
tembrel_wait_end 10
check "the exit ends with 0" test "$tembrel_status" = 0

# ---- A desktop that remembers is not asked again ----------------------------------------------
before=$(lists)
tembrel_start
check "the next start lists the desktop's shortcuts" desktop_wait 10 test "$(lists)" -gt "$before"
sleep 1
check "and binds nothing ($(binds) binds in all)" test "$(binds)" = 2
activate hotkey1
check "the remembered Shift+Enter works" desktop_wait 3 visible_window '^左右声道均衡$'
kill -TERM "$tembrel_pid"
tembrel_wait_end 10

# ---- A desktop that refuses: the grabs, and the notice once -----------------------------------
backend_stop
backend_start refuse
watch_fallback 20
tembrel_start
wait "$watcher"
check "a refused session shows the fallback notice" test -f "$DESKTOP_DIR/fallback-seen"
focus_holder_focus
hotkey shift+Right
set -- $(sink_volumes "$DESKTOP_SINK")
check "and the X11 grab of Shift+Right routes the sound right ($1 $2)" test "$1" = 0 -a "$2" != 0
check "and keeps the key from the focused window" test "$(focus_holder_presses | grep -cx 0xff53)" = 1
kill -TERM "$tembrel_pid"
tembrel_wait_end 10

# ---- No portal on the bus at all ---------------------------------------------------------------
# A bus of its own, which can start no portal either.
cat >"$DESKTOP_DIR/bare-bus.conf" <<EOF
<busconfig>
  <type>session</type>
  <listen>unix:path=$DESKTOP_DIR/runtime/bare-bus</listen>
  <policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>
EOF
dbus-daemon --config-file="$DESKTOP_DIR/bare-bus.conf" --nofork --nopidfile >"$DESKTOP_DIR/bare-bus.log" 2>&1 &
desktop_pids="$desktop_pids $!"
desktop_wait 10 test -S "$DESKTOP_DIR/runtime/bare-bus"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$DESKTOP_DIR/runtime/bare-bus"
unset WAYLAND_DISPLAY
export XDG_SESSION_TYPE=wayland
watch_fallback 20
tembrel_start
wait "$watcher"
check "with no portal the fallback notice shows" test -f "$DESKTOP_DIR/fallback-seen"
focus_holder_focus
hotkey shift+Return
check "and the X11 grab of Shift+Enter works" desktop_wait 3 visible_window '^左右声道均衡$'
kill -TERM "$tembrel_pid"
tembrel_wait_end 10
check "the exit ends with 0" test "$tembrel_status" = 0
finish
