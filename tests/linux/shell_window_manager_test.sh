#!/bin/sh
# The Linux program under a window manager (openbox): minimizing the main
# window hides it and leaves no frame behind, and it comes back whole; the
# notice bar stays a notification (not in taskbars or pagers, never focused)
# whether it stays on top or not, and only its stacking follows the box
# "窗口总在最前面", also when the box is unticked while the program runs.
# Usage: shell_window_manager_test.sh TEMBREL
set -u
TEMBREL=$1
here=$(dirname "$0")
. "$here/desktop.sh"
. "$here/shell_lib.sh"
desktop_start --no-tray || exit 1
desktop_wm_start

tembrel_start
check "with no tray the main window shows" desktop_wait 10 main_window
win=$(main_window)

# Whether WINDOW is mapped (a frame left behind is a mapped window).
mapped() { xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"; }
not() { ! "$@"; }

xdotool windowminimize "$win"
check "minimizing hides the window" desktop_wait 3 not mapped "$win"
sleep 1
check "and it stays hidden, with no frame left" not mapped "$win"
"$TEMBREL" >/dev/null 2>&1
check "a second start shows it again" desktop_wait 5 mapped "$win"
check "in its normal state" sh -c "! xprop -id $win _NET_WM_STATE | grep -q HIDDEN"

# The bar of the notice TEXT, when it shows.
bar() { visible_window "^$1\$"; }
# The bar's window type and states, on one line.
bar_props() { xprop -id "$1" _NET_WM_WINDOW_TYPE _NET_WM_STATE | tr '\n' ' '; }
is_notification() {
  _p=$(bar_props "$1")
  case $_p in *_NET_WM_WINDOW_TYPE_NOTIFICATION*) ;; *) return 1 ;; esac
  case $_p in *_NET_WM_STATE_SKIP_TASKBAR*_NET_WM_STATE_SKIP_PAGER*) ;; *) return 1 ;; esac
  [ "$(xdotool getwindowfocus)" != "$1" ]
}
above() { bar_props "$1" | grep -q _NET_WM_STATE_ABOVE; }

# Stays on top by default.
xdotool key shift+Up
check "a notice shows" desktop_wait 3 bar "音量[0-9]*"
b=$(bar "音量[0-9]*")
check "the bar is a notification ($(bar_props "$b"))" is_notification "$b"
check "and stays on top" above "$b"

# The box on the page "系统设置" unticked.
desktop_wait 5 no_notice
xdotool windowactivate --sync "$win" 2>/dev/null
xdotool mousemove --window "$win" 164 12 click 1
sleep 0.3
# The box sits at (18, 86) on the page, which starts at (4, 26).
xdotool mousemove --window "$win" 29 119 click 1
sleep 0.3
xdotool key shift+Down
check "the next notice shows" desktop_wait 3 bar "音量[0-9]*"
b=$(bar "音量[0-9]*")
check "the bar is still a notification ($(bar_props "$b"))" is_notification "$b"
check "but no longer stays on top" not above "$b"
desktop_wait 5 no_notice
xdotool key shift+Up
check "a notice after that one hid shows" desktop_wait 3 bar "音量[0-9]*"
b=$(bar "音量[0-9]*")
# Read at once: the bar closes itself after 1.5 s.
props=$(bar_props "$b")
check "as a notification out of taskbars, not on top ($props)" sh -c '
  case "$1" in *NOTIFICATION*SKIP_TASKBAR*SKIP_PAGER*) ;; *) exit 1 ;; esac
  case "$1" in *ABOVE*) exit 1 ;; esac' _ "$props"

kill -TERM "$tembrel_pid"
tembrel_wait_end 10
check "SIGTERM ends the program with 0" test "$tembrel_status" = 0
finish
