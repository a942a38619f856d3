#!/bin/sh
# The tray icon as a status notifier item, with a stand-in watcher and host on
# the private session bus: the item registers with a watcher that appears
# after the program, again after the watcher restarted, and at start; the
# XEmbed icon gives way to it and comes back without it; Activate shows and
# hides the main window, ContextMenu is answered at once and the menu opens
# at the pointer, the wheel steps the volume with its notice.
# Usage: shell_sni_test.sh TEMBREL SCREENSHOT_FOLDER FAKE_SNI_WATCHER APP_ID
set -u
TEMBREL=$1 SHOTS=$2 WATCHER=$3 APP_ID=$4
here=$(dirname "$0")
. "$here/desktop.sh"
. "$here/shell_lib.sh"
desktop_start || exit 1
mkdir -p "$SHOTS"
log="$DESKTOP_DIR/watcher.log"
: >"$log"

watcher_pid=""
watcher_start() {
  "$WATCHER" "$log" >"$DESKTOP_DIR/watcher.out" 2>&1 &
  watcher_pid=$!
  desktop_wait 5 grep -q ready "$DESKTOP_DIR/watcher.out"
}
watcher_stop() {
  kill "$watcher_pid" 2>/dev/null; wait "$watcher_pid" 2>/dev/null; watcher_pid=""
  rm -f "$DESKTOP_DIR/watcher.out"
}
registrations() { grep -c "^registered $item\$" "$log"; }
registered_times() { [ "$(registrations)" -ge "$1" ]; }
no_tray_icon() { ! tray_icon >/dev/null; }
# Calls a method of the item; fails unless it is answered within a second of
# the call (the caller's own start, slow on a loaded machine, not counted).
sni() {
  _method=$1; shift
  gdbus call --session --timeout 1 --dest "$item" --object-path /StatusNotifierItem \
    --method "org.kde.StatusNotifierItem.$_method" -- "$@" >/dev/null
}
# The sink's left level in percent.
sink_level() {
  pactl get-sink-volume "$DESKTOP_SINK" | awk '/front-left:/ {print $5; exit}'
}
level_is() { [ "$(sink_level)" = "$1" ]; }

tembrel_start
item="org.kde.StatusNotifierItem-$tembrel_pid-1"
check "without a watcher the icon docks in the XEmbed tray" desktop_wait 10 tray_icon

watcher_start
check "the item registers with a watcher that appears later" desktop_wait 5 registered_times 1
check "the host reads the item's category" grep -qx "Category Hardware" "$log"
check "the host reads the item's icon name" grep -qx "IconName $APP_ID" "$log"
check "the host reads pictures from 16 to 64 pixels" grep -qx "IconPixmap 16x16 22x22 24x24 32x32 48x48 64x64" "$log"
check "the host reads the tooltip" grep -q "^ToolTip .*声音控制" "$log"
check "the item is no menu and offers none over the bus" sh -c "grep -qx 'ItemIsMenu false' '$log' && grep -qx 'Menu /NO_DBUSMENU' '$log'"
check "the XEmbed icon gives way to the item" desktop_wait 5 no_tray_icon

check "Activate is answered" sni Activate 0 0
check "Activate shows the main window" desktop_wait 5 main_window
sni Activate 0 0
check "Activate again hides it" desktop_wait 5 no_main_window

xdotool mousemove 300 200
menu_x=300 menu_y=200
check "ContextMenu is answered within a second" sni ContextMenu 300 200
check "the menu then opens" desktop_wait 5 menu_window
set -- $(window_geometry "$(menu_window)")
check "the menu opens at the pointer" test "$1" -eq 300 -a "$2" -eq 200
desktop_shot "$SHOTS/sni-menu.png"
check "a call while the menu is open is answered too" sni Scroll 0 vertical
xdotool key Escape
check "the menu closes" desktop_wait 5 no_menu

# The program follows a level set outside it, then steps from there.
pactl set-sink-volume "$DESKTOP_SINK" 32750
sleep 0.5
check "a notch up is answered" sni Scroll 120 vertical
check "a notch up steps the volume by one" desktop_wait 5 level_is 51%
check "its notice shows" desktop_wait 5 visible_window '^音量51$'
desktop_shot "$SHOTS/sni-scroll.png"
sni Scroll -240 vertical
check "two notches down step it twice" desktop_wait 5 level_is 49%
sni Scroll -15 vertical
check "a fine step down still steps once" desktop_wait 5 level_is 48%
sni Scroll 120 horizontal
sleep 0.5
check "a sideways turn changes nothing" level_is 48%

watcher_stop
check "without the watcher the icon docks in the XEmbed tray again" desktop_wait 10 tray_icon
watcher_start
check "a restarted watcher gets the item again" desktop_wait 5 registered_times 2
check "... and the XEmbed icon gives way again" desktop_wait 5 no_tray_icon

# A watcher that runs at start takes the item then; with it, there is a tray.
kill -TERM "$tembrel_pid"
tembrel_wait_end 10
desktop_tray_stop
tembrel_start
item="org.kde.StatusNotifierItem-$tembrel_pid-1"
check "a watcher running at start gets the item" desktop_wait 5 registered_times 1
check "with a host, the main window stays hidden at start" no_main_window
check "Activate is answered at once after start" sni Activate 0 0
check "and Activate shows it" desktop_wait 5 main_window
kill -TERM "$tembrel_pid"
tembrel_wait_end 10
check "SIGTERM ends the program with 0" test "$tembrel_status" = 0
watcher_stop
finish
