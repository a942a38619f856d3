#!/bin/sh
# Nobody else's settings file steers the program and nothing at its path holds
# it up: a pipe there does not stop the start or the end; a tembrel.ini beside
# the executable that others may change or another user owns is passed over
# for the user's own, and its alarm never runs; a file over 1 MiB is neither
# applied nor overwritten; a link is written through to its target. A program
# path for the alarm that begins with "-" reaches the desktop's opener as a
# path, never as an option.
# Usage: shell_settings_test.sh TEMBREL SCREENSHOT_FOLDER
set -u
TEMBREL=$1 SHOTS=$2
here=$(dirname "$0")
. "$here/desktop.sh"
. "$here/shell_lib.sh"
desktop_start || exit 1
folder="$XDG_CONFIG_HOME/tembrel"
settings="$folder/tembrel.ini"

# The alarm's program: it leaves a mark when it runs.
mark="$DESKTOP_DIR/alarm-ran"
printf '#!/bin/sh\ntouch "%s"\n' "$mark" >"$DESKTOP_DIR/mark.sh"
chmod 755 "$DESKTOP_DIR/mark.sh"

# The desktop's opener, standing in for the real one: it records its
# arguments, one a line.
mkdir -p "$DESKTOP_DIR/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s"\n' "$DESKTOP_DIR/opened" >"$DESKTOP_DIR/bin/xdg-open"
chmod 755 "$DESKTOP_DIR/bin/xdg-open"
export PATH="$DESKTOP_DIR/bin:$PATH"

# Settings whose alarm runs PROGRAM a few seconds from now (alarm_at holds
# that second).
alarm_settings() {
  alarm_at=$(( $(date +%s) + 6 ))
  printf '[Config]\r\nAlarmEnable=1\r\nAlarmType=4\r\nAlarmTime=%s\r\nMsgFile=%s\r\n' \
    "$(date -d "@$alarm_at" +%H:%M:%S)" "$1"
}
# Waits until the alarm's second is well past.
alarm_passed() {
  while [ "$(date +%s)" -le $((alarm_at + 2)) ]; do sleep 0.2; done
}

# Starts the program; true once its window or tray icon is up.
program_start() {
  "$TEMBREL" >>"$DESKTOP_DIR/tembrel.out" 2>>"$DESKTOP_DIR/tembrel.err" &
  tembrel_pid=$!
  desktop_wait 15 sh -c 'xwininfo -root -tree | grep -q "(\"tembrel\" \"tembrel\")"'
}

# Asks the program to end; true once it ended with 0.
program_end() {
  kill -TERM "$tembrel_pid"
  tembrel_wait_end 10 || tembrel_kill
  test "$tembrel_status" = 0
}

# A pipe where the settings file should be: the start used to wait in open()
# for a writer for ever, deaf to SIGTERM.
rm -rf "$folder" && mkdir -p "$folder" && mkfifo "$settings"
check "a pipe at the settings path: the program comes up" program_start
program_end
check "a pipe at the settings path: SIGTERM ends it with 0 ($tembrel_status)" test "$tembrel_status" = 0
check "a pipe at the settings path: it is still the pipe" test -p "$settings"

# A tembrel.ini beside the executable that is not the user's to trust: once
# writable by others, once another user's. Its alarm would run a program of
# theirs as this user.
mkdir -p "$DESKTOP_DIR/portable"
cp "$TEMBREL" "$DESKTOP_DIR/portable/tembrel"
beside="$DESKTOP_DIR/portable/tembrel.ini"
ways="writable-by-others"
[ "$(id -u)" = 0 ] && ways="$ways owned-by-another-user" || echo "not root: the file of another user's is not tried"
TEMBREL_SAVED=$TEMBREL TEMBREL="$DESKTOP_DIR/portable/tembrel"
for way in $ways; do
  rm -rf "$folder" "$mark"
  alarm_settings "$DESKTOP_DIR/mark.sh" >"$beside"
  case $way in
    writable-by-others) chmod 646 "$beside" ;;
    owned-by-another-user) chmod 644 "$beside" && chown 4242:4242 "$beside" ;;
  esac
  cp "$beside" "$DESKTOP_DIR/beside.orig"
  : >"$DESKTOP_DIR/tembrel.err"
  program_start
  desktop_shot "$SHOTS/settings-$way.png"
  alarm_passed
  check "beside, $way: the alarm's program never ran" test ! -e "$mark"
  check "beside, $way: the program ends with 0" program_end
  check "beside, $way: the file is left as it was" cmp -s "$beside" "$DESKTOP_DIR/beside.orig"
  check "beside, $way: the user's own file is used and written" \
    test "$(settings_keys "$settings" 2>/dev/null)" = 38
  check "beside, $way: standard error says so" grep -q "portable/tembrel.ini .*using $settings" \
    "$DESKTOP_DIR/tembrel.err"
done
TEMBREL=$TEMBREL_SAVED
rm -rf "$DESKTOP_DIR/portable"

# A file over 1 MiB: neither applied (its alarm would run) nor rewritten.
rm -rf "$folder" "$mark" && mkdir -p "$folder"
alarm_settings "$DESKTOP_DIR/mark.sh" >"$settings"
head -c $((1048576 + 1 - $(wc -c <"$settings"))) /dev/zero | tr '\0' ';' >>"$settings"
cp "$settings" "$DESKTOP_DIR/large.orig"
: >"$DESKTOP_DIR/tembrel.err"
program_start
alarm_passed
check "over 1 MiB: the alarm's program never ran (the defaults are used)" test ! -e "$mark"
check "over 1 MiB: the program ends with 0" program_end
check "over 1 MiB: the file is left as it was" cmp -s "$settings" "$DESKTOP_DIR/large.orig"
check "over 1 MiB: standard error says so" grep -q "larger than" "$DESKTOP_DIR/tembrel.err"

# A link to a file kept elsewhere stays a link; the file it points to is saved.
rm -rf "$folder" && mkdir -p "$folder" "$DESKTOP_DIR/dotfiles"
printf '[Config]\nAlarmStr=linked\n' >"$DESKTOP_DIR/dotfiles/tembrel.ini"
ln -s ../../dotfiles/tembrel.ini "$settings"
program_start
check "a link: the program ends with 0" program_end
check "a link: it is still a link" test -L "$settings"
check "a link: its target is saved with 38 keys" \
  test "$(settings_keys "$DESKTOP_DIR/dotfiles/tembrel.ini")" = 38
check "a link: ... keeping its values" grep -q '^AlarmStr=linked' "$DESKTOP_DIR/dotfiles/tembrel.ini"
check "a link: no temporary file is left" test "$(ls -A "$DESKTOP_DIR/dotfiles" "$folder" | grep -c new)" = 0

# The alarm's program named by a path that begins with "-", relative to the
# folder the program was started in.
rm -rf "$folder" "$DESKTOP_DIR/opened" && mkdir -p "$folder" "$DESKTOP_DIR/work"
: >"$DESKTOP_DIR/work/-x.txt"
alarm_settings "-x.txt" >"$settings"
cd "$DESKTOP_DIR/work" && program_start
cd - >/dev/null
alarm_passed
desktop_wait 5 test -s "$DESKTOP_DIR/opened"
check "a path beginning with '-': the opener gets it as a path ($(tr '\n' ' ' <"$DESKTOP_DIR/opened" 2>/dev/null))" \
  test "$(cat "$DESKTOP_DIR/opened" 2>/dev/null)" = "file://$DESKTOP_DIR/work/-x.txt"
check "a path beginning with '-': the program ends with 0" program_end
finish
