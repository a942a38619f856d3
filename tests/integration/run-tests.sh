#!/bin/sh
# End-to-end tests of tembrel.exe under Wine: start-up and the single
# instance, notices, hotkeys from another program, sounds, device broadcasts,
# the screen-saver filter, the time check, the exit and its settings file;
# and screenshots of every page, the tray menu in both looks and a notice.
#
# usage: run-tests.sh TEMBREL_EXE PROBE_EXE TOOL_EXE OUT_DIR SOURCE_DIR
# Needs a display and an audio server: without them it runs itself under
# scripts/with-desktop.
set -u
exe=$1 probe=$2 tool=$3 out=$4 src=$5

if [ -z "${DISPLAY:-}" ] && [ -z "${TEMBREL_IN_DESKTOP:-}" ]; then
  TEMBREL_IN_DESKTOP=1 exec "$src/scripts/with-desktop" sh "$0" "$@"
fi

# The time check names a server through the hosts file: the test gets a
# private copy of it in a mount namespace of its own, never the machine's.
if [ -z "${TEMBREL_PRIVATE_HOSTS:-}" ] && [ "$(id -u)" = 0 ] && command -v unshare >/dev/null 2>&1; then
  TEMBREL_PRIVATE_HOSTS=1 exec unshare --mount --propagation private sh -c '
    hosts=$(mktemp /tmp/tembrel-hosts.XXXXXX) && cp /etc/hosts "$hosts" &&
      mount --bind "$hosts" /etc/hosts || TEMBREL_PRIVATE_HOSTS=failed
    export TEMBREL_PRIVATE_HOSTS
    sh "$0" "$@"; status=$?
    rm -f "$hosts"
    exit $status' "$0" "$@"
fi

wine=/usr/lib/wine/wine64
command -v wine64 >/dev/null 2>&1 && wine=$(command -v wine64)
export WINEDEBUG=-all LANG=zh_CN.UTF-8
class="lumora声道控制"
failures=0
mkdir -p "$out"
work=$(mktemp -d /tmp/tembrel-e2e.XXXXXX)
export WINEPREFIX="${WINEPREFIX:-$work/prefix}"
cp "$exe" "$work/tembrel.exe"
log="$work/tembrel.log"

probe() { "$wine" "$probe" "$@"; }
pass() { echo "ok   - $1"; }
fail() { echo "FAIL - $1"; failures=$((failures + 1)); }
check() { # check DESCRIPTION COMMAND...
  desc=$1; shift
  if "$@"; then pass "$desc"; else fail "$desc"; fi
}

start_tembrel() {
  (cd "$work" && exec "$wine" "$work/tembrel.exe" >>"$log" 2>&1) &
  tembrel_pid=$!
  probe wait-window "$class" 30000
}

stop_tembrel() {
  probe post "$class" 0x0010 0 0 # WM_CLOSE from outside ends the program
  probe wait-gone "$class" 15000
  wait "$tembrel_pid" 2>/dev/null
}

# The main window's client area on the screen, and a click at a place in it.
client_click() { # client_click X Y
  set -- "$1" "$2" $(probe client-origin "$class")
  xdotool mousemove $(($3 + $1)) $(($4 + $2)) click 1
  sleep 0.4
}

# Tab centres along the page control's strip, in client coordinates.
tab_x() { case $1 in 1) echo 34 ;; 2) echo 98 ;; 3) echo 162 ;; 4) echo 226 ;; 5) echo 281 ;; esac; }

show_main() {
  probe post "$class" 0x8001 0 0x0203 # a double click on the tray icon
  for _ in $(seq 50); do [ "$(probe visible "$class")" = 1 ] && break; sleep 0.1; done
  sleep 0.5
}

screenshot() { # screenshot NAME X Y W H
  xwd -root -silent | convert xwd:- -crop "$4x$5+$2+$3" +repage "$out/$1.png"
}

# A window of the test's own holds the focus, as a media player would.
focus_player() {
  probe focus-self 60000 >"$work/keys.txt" &
  player_pid=$!
  for _ in $(seq 100); do grep -q ready "$work/keys.txt" 2>/dev/null && break; sleep 0.1; done
  player=$(xdotool search --name '^probe$' | head -n 1)
  xdotool windowactivate --sync "$player" 2>/dev/null || xdotool windowfocus --sync "$player"
  sleep 0.3
}

key() { xdotool key --clearmodifiers "$1"; }
quietly() { "$@" >/dev/null; }

echo "# Tembrel end-to-end under Wine ($("$wine" --version 2>/dev/null)), display $DISPLAY"

# ---- Start-up and the single instance ---------------------------------------
if start_tembrel; then pass "the program starts and its main window exists"; else fail "the program starts"; fi
check "the main window is hidden after start" test "$(probe visible "$class")" = 0
sleep 1
t0=$(date +%s)
(cd "$work" && "$wine" "$work/tembrel.exe" >>"$log" 2>&1)
second=$?
t1=$(date +%s)
check "a second start ends with exit code 0" test "$second" = 0
check "a second start ends at once" test $((t1 - t0)) -lt 10
check "one main window remains" test "$(probe count "$class")" = 1
check "the second start leaves the main window hidden" test "$(probe visible "$class")" = 0

# ---- A notice ---------------------------------------------------------------------
set -- $(probe workarea)
work_bottom=$4 work_right=$3 work_left=$1
# WM_HOTKEY for Shift (4) + Left arrow (0x25), as the system posts it.
if bar=$(probe notice-time "$class" 0x0312 0 0x00250004 "左声道" 6000); then
  set -- $bar
  check "the notice sits on the bottom edge of the work area" test "$4" = "$work_bottom"
  check "the notice bar is 23 pixels high" test $(($4 - $2)) = 23
  check "the notice bar spans the work area" test "$1-$3" = "$work_left-$work_right"
  check "the notice bar is not the foreground window" test "$5" = 0
  check "the notice closes about 1.7 s after it appeared (took $(($7 - $6)) ms)" \
    test $(($7 - $6)) -ge 1500 -a $(($7 - $6)) -le 2500
else
  fail "a hotkey message shows the notice 左声道 and it closes by itself"
fi
probe post "$class" 0x0312 0 0x00250004
probe wait-title "左声道" 3000 >/dev/null && sleep 0.2
screenshot notice "$work_left" $((work_bottom - 40)) $((work_right - work_left)) 40
# The bar's background is its key colour (teal): a text pixel blended with it
# is not keyed out and shows as a fringe. With the default colours (lime text,
# black shadow) no pixel right of the badge may hold blue, but pure teal.
blends=$(convert "$out/notice.png" -crop "$((work_right - work_left - 50))x23+40+17" +repage txt:- |
  sed -n 's/^[0-9]*,[0-9]*: (\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' |
  awk '$3 >= 8 && !($1 == 0 && $2 == 128 && $3 == 128)' | wc -l)
check "no pixel of the notice blends with the key colour ($blends found)" test "$blends" = 0
sleep 2

# ---- Screenshots of the pages and the tray menu ---------------------------------------
show_main
set -- $(probe rect "$class")
win_x=$1 win_y=$2 win_w=$(($3 - $1)) win_h=$(($4 - $2))
for page in 1 2 3 4 5; do
  client_click "$(tab_x $page)" 12
  screenshot "page-$page" "$win_x" "$win_y" "$win_w" "$win_h"
done
client_click "$(tab_x 1)" 12

tray_menu_shot() { # tray_menu_shot NAME
  xdotool mousemove 600 300
  probe post "$class" 0x8001 0 0x0204 # the right button pressed on the tray icon
  sleep 1.2
  xdotool mousemove 620 385 # over an entry, to show its highlight
  sleep 0.6
  screenshot "$1" 590 290 280 260
  key Escape
  xdotool mousemove 1000 10 click 1 # a click elsewhere closes it in any case
  sleep 0.5
}
tray_menu_shot tray-menu-flat

# ---- Start at login: the user's Run value appears and goes ----------------------------
# The box 登录后自动启动 on the page 系统设置 (at 12, 48 on the page).
run_value() {
  "$wine" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' /v Tembrel 2>/dev/null |
    tr -d '\r' | sed -n 's/^ *Tembrel *REG_SZ *//p'
}
client_click "$(tab_x 3)" 12
client_click 22 81
sleep 0.5
value=$(run_value)
quoted_exe() { case "$value" in \"[A-Za-z]:*[\\/]tembrel.exe\") return 0 ;; esac; return 1; }
check "ticking 登录后自动启动 writes the Run value, the quoted exe path ($value)" quoted_exe
client_click 22 81
sleep 0.5
check "unticking removes the Run value" test -z "$(run_value)"
client_click "$(tab_x 1)" 12

# ---- Hotkeys from another program ---------------------------------------------------
# Untick row 0 (Shift+Left) in the hotkey list: page 快捷键, the row's check box.
client_click "$(tab_x 4)" 12
client_click 25 49
client_click "$(tab_x 1)" 12
probe post "$class" 0x0112 0xF060 0 # the close button: hides the window
sleep 0.5
focus_player
key shift+Left
if probe wait-title "左声道" 2000 >/dev/null; then fail "an unticked row does nothing"; else pass "an unticked row does nothing"; fi
check "an unticked row's key reaches the window with the focus" grep -q 'key 0x25' "$work/keys.txt"
key shift+Right
check "Shift+Right from another program shows 右声道" quietly probe wait-title "右声道" 4000
key shift+Return
check "Shift+Enter shows 左右声道均衡" quietly probe wait-title "左右声道均衡" 4000
key shift+Up
check "Shift+Up steps the volume up" quietly probe wait-prefix "音量" 4000
sleep 2
key shift+Down
check "Shift+Down steps the volume down" quietly probe wait-prefix "音量" 4000
sleep 2
for pair in "F1 切换VobSub字幕..." "F3 切换VobSub字幕的上一语言..." "F4 显示VobSub字幕" "F5 关闭VobSub字幕"; do
  set -- $pair
  key "shift+$1"
  check "Shift+$1 shows $2" quietly probe wait-title "$2" 4000
  sleep 2
done
# The CD door: there is no drive under Wine, so the command fails quietly and
# the program goes on answering.
key shift+Prior
key shift+Next
sleep 1
key shift+Right
check "the program goes on after the CD door commands" quietly probe wait-title "右声道" 4000
sleep 2
: >"$work/keys.txt.before"
key shift+F2
check "Shift+F2 shows its notice" quietly probe wait-title "切换VobSub字幕的下一语言..." 4000
sleep 0.5
check "Shift+F2 sends F14 then F16 to the program with the focus" \
  sh -c "grep -A1 'key 0x7d' '$work/keys.txt' | grep -q 'key 0x7f'"
sleep 2
key shift+Right
quietly probe wait-title "右声道" 4000
sleep 2
# Opening the tray menu (which activates the hidden main window) must leave
# the routing and the level alone: the next step goes on from the last one.
key shift+Down
before=$(probe wait-prefix "右声道音量" 4000 | head -n 1)
sleep 2
probe post "$class" 0x8001 0 0x0204 # the right button pressed on the tray icon
sleep 1.2
key Escape
xdotool mousemove 1000 10 click 1
sleep 0.5
xdotool windowactivate --sync "$player" 2>/dev/null || xdotool windowfocus --sync "$player"
sleep 0.3
key shift+Down
after=$(probe wait-prefix "右声道音量" 4000 | head -n 1)
check "opening the tray menu keeps right-only routing and the level ($before, then $after)" \
  test -n "$before" -a "${after#右声道音量}" = "$((${before#右声道音量} - 1))"
sleep 2

# Shift+Backspace: the time on the bar, and the talking clock into the sound server.
monitor=@DEFAULT_MONITOR@
parecord --device="$monitor" --file-format=wav "$work/speech.wav" 2>/dev/null &
rec_pid=$!
sleep 0.5
key shift+BackSpace
if title=$(probe wait-prefix "现在时刻:" 4000); then
  title=$(echo "$title" | head -n 1)
  shown=${title#现在时刻:}
  now=$(date +%H:%M:%S)
  diff=$(( $(date -d "$now" +%s) - $(date -d "$shown" +%s 2>/dev/null || echo 0) ))
  check "Shift+Backspace shows 现在时刻: with the time ($shown)" test "${diff#-}" -le 3
else
  fail "Shift+Backspace shows 现在时刻:"
fi
sleep 8
kill "$rec_pid" 2>/dev/null
wait "$rec_pid" 2>/dev/null
if [ -s "$work/speech.wav" ]; then
  rms=$(sox "$work/speech.wav" -n stat 2>&1 | awk '/RMS *amplitude/ {print $3}')
  check "the spoken time reaches the sound server (RMS $rms)" awk "BEGIN { exit !($rms > 0.003) }"
  # Its audible length against the clips of that time.
  hhmm=$(echo "$shown" | cut -c1-5)
  expected=0
  for clip in $("$wine" "$tool" clips "$hhmm" 2>/dev/null | tr -d '\r'); do
    name=$(echo "$clip" | tr a-z A-Z)
    expected=$(awk "BEGIN { print $expected + $(soxi -D "$src/resources/sounds/$name.wav") }")
  done
  sox "$work/speech.wav" "$work/voiced.wav" silence 1 0.02 0.5% -1 0.4 0.5% 2>/dev/null
  heard=$(soxi -D "$work/voiced.wav" 2>/dev/null || echo 0)
  check "the recording is as long as the clips of $hhmm (heard $heard s, clips $expected s)" \
    awk "BEGIN { exit !($expected > 1 && $heard > $expected * 0.7 && $heard < $expected + 2.5) }"
  cp "$work/speech.wav" "$out/spoken-time.wav"
else
  fail "the spoken time could be recorded from the sound server"
fi

# ---- Device broadcasts and the screen-saver filter ------------------------------------
probe broadcast-device 0x8000
check "a device arrival shows CD-ROM里有光盘。" quietly probe wait-title "CD-ROM里有光盘。" 4000
sleep 2
kill "$player_pid" 2>/dev/null
wait "$player_pid" 2>/dev/null

# ---- The exit writes the settings ---------------------------------------------------------
stop_tembrel
check "WM_CLOSE ends the program" test "$(probe count "$class")" = 0
ini="$work/tembrel.ini"
keys=$(tr -d '\r' <"$ini" 2>/dev/null | sed -n 's/^\([A-Za-z0-9]*\)=.*/\1/p' | tr '\n' ' ')
expected_keys="State position width height left top HourReportEnable HourPopupEnable ScreenEnable AlarmEnable AlarmType AlarmTime AlarmStr MessageStayOnTop MenuXPEnable TimeFormat24 QueryReportEnable MsgColor MsgBoxColor MsgFile BothEars FocusedOnly"
for n in $(seq 16); do expected_keys="$expected_keys hotkey$n"; done
check "tembrel.ini holds the 38 keys in order" test "$keys" = "$expected_keys "
check "the row unticked in the list is saved as hotkey1=0" grep -q '^hotkey1=0' "$ini"
check "the other rows stay enabled" grep -q '^hotkey2=1' "$ini"

# ---- The end of the session writes the settings ---------------------------------------------
saved_ini="$work/tembrel.ini.saved"
mv "$ini" "$saved_ini"
start_tembrel >/dev/null
sleep 2
"$wine" wineboot --end-session --shutdown >/dev/null 2>&1
check "the end of the session ends the program" quietly probe wait-gone "$class" 15000
wait "$tembrel_pid" 2>/dev/null
keys=$(tr -d '\r' <"$ini" 2>/dev/null | sed -n 's/^\([A-Za-z0-9]*\)=.*/\1/p' | tr '\n' ' ')
check "the end of the session saves tembrel.ini with the 38 keys" test "$keys" = "$expected_keys "
mv "$saved_ini" "$ini"

# ---- The standard menu look, the screen-saver filter and the time check ---------------------
sed -i 's/^MenuXPEnable=1/MenuXPEnable=0/' "$ini"
: >"$log"
(cd "$work" && WINEDEBUG=-all,+message exec "$wine" "$work/tembrel.exe" >>"$log" 2>&1) &
tembrel_pid=$!
probe wait-window "$class" 30000
sleep 2
tray_menu_shot tray-menu-standard
probe post "$class" 0x0112 0xF140 0 # WM_SYSCOMMAND SC_SCREENSAVE
probe post "$class" 0x0112 0xF110 0 # SC_ARRANGE, harmless, which does get through
sleep 1
check "the screen saver's request is dropped before it reaches the window" \
  sh -c "grep -q 'WM_SYSCOMMAND dispatched *wp=0000f110' '$log' && ! grep -q 'WM_SYSCOMMAND dispatched *wp=0000f140' '$log'"

# The time check against chronyd on this machine, reached under a listed name.
if [ "${TEMBREL_PRIVATE_HOSTS:-}" = 1 ] && command -v chronyd >/dev/null 2>&1; then
  chrony="$work/chrony"
  mkdir -p "$chrony"
  printf 'port 123\nbindaddress 127.0.0.1\nallow 127.0.0.1\nlocal stratum 8\ncmdport 0\npidfile %s/pid\ndriftfile %s/drift\n' \
    "$chrony" "$chrony" >"$chrony/chrony.conf"
  /usr/sbin/chronyd -x -f "$chrony/chrony.conf" -u root >/dev/null 2>&1
  # Whatever happens, the server ends.
  trap 'kill "$(cat "$chrony/pid" 2>/dev/null)" 2>/dev/null' EXIT INT TERM
  echo "127.0.0.1 time.nist.gov" >>/etc/hosts # the private copy
  show_main
  client_click "$(tab_x 2)" 12
  client_click 160 221 # the server list opens below it
  sleep 0.4
  client_click 140 240 # its first entry
  client_click 285 221 # 校时
  if probe wait-title "Tembrel 询问" 5000 >/dev/null; then
    probe answer "Tembrel 询问" 1
    if probe wait-title "Tembrel 确认操作" 12000 >/dev/null; then
      pass "the time check against a local server asks about the offset"
      screenshot time-check-question 0 0 1024 768
      probe answer "Tembrel 确认操作" 2 # Cancel: the clock stays as it is
    else
      fail "the time check against a local server asks about the offset"
      screenshot time-check-failed 0 0 1024 768
      probe answer "Tembrel 信息" 1
    fi
  else
    fail "the time check asks first"
    screenshot time-check-failed 0 0 1024 768
  fi
  kill "$(cat "$chrony/pid" 2>/dev/null)" 2>/dev/null
  trap - EXIT INT TERM
  probe post "$class" 0x0112 0xF060 0 # hide the window again
else
  echo "skip - the time check needs root, a private hosts file and chronyd for a server on port 123"
fi

# Shift+F10 from another program ends Tembrel.
focus_player
key shift+F10
check "Shift+F10 shows Tembrel正准备关闭..." quietly probe wait-title "Tembrel正准备关闭..." 4000
check "Shift+F10 ends the program" quietly probe wait-gone "$class" 15000
wait "$tembrel_pid" 2>/dev/null
kill "$player_pid" 2>/dev/null
wait "$player_pid" 2>/dev/null

# ---- At 150 % -------------------------------------------------------------------------
# A prefix of its own whose desktop has 144 pixels to the inch: the program
# declares itself aware of the density, so its windows are laid out larger
# and drawn at the larger size, not stretched.
(
  failures=0
  export WINEPREFIX="$work/prefix-144"
  "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
  check "the desktop of the second prefix has 144 pixels to the inch" test "$(probe dpi)" = 144
  if start_tembrel; then
    set -- $(probe client-size "$class")
    check "at 150 % the main window's client area is 660 x 365 (is $1 x $2)" test "$1x$2" = 660x365
    set -- $(probe workarea)
    dpi_bottom=$4
    # Shift+Right: the settings file of the run above has Shift+Left unticked.
    if bar=$(probe notice-time "$class" 0x0312 0 0x00270004 "右声道" 6000); then
      set -- $bar
      check "at 150 % the notice bar is 35 pixels high on the bottom of the work area" \
        test "$(($4 - $2)) $4" = "35 $dpi_bottom"
    else
      fail "at 150 % a hotkey message shows the notice"
    fi
    probe post "$class" 0x0312 0 0x00270004
    probe wait-title "右声道" 3000 >/dev/null && sleep 0.2
    screenshot notice-150 0 $((dpi_bottom - 50)) 400 50
    show_main
    set -- $(probe client-origin "$class") $(probe client-size "$class")
    screenshot main-window-150 "$1" "$2" "$3" "$4"
    stop_tembrel
  else
    fail "the program starts at 150 %"
  fi
  exit "$failures"
)
failures=$((failures + $?))

echo "# screenshots in $out"
if [ "$failures" -gt 0 ]; then
  cp "$log" "$out/tembrel.log" 2>/dev/null
  echo "# Tembrel's output is in $out/tembrel.log"
fi
rm -rf "$work"
if [ "$failures" -gt 0 ]; then
  echo "# $failures check(s) failed"
  exit 1
fi
echo "# all checks passed"
