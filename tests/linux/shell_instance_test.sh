#!/bin/sh
# One copy per user, and nobody else's socket steers it: the socket lives only
# in a folder of the user's that others cannot enter (never a shared one),
# obeys only the user's own processes, reads one short line per connection,
# and outlasts a crowd of idle connections.
# Usage: shell_instance_test.sh TEMBREL SCREENSHOT_FOLDER SOCKET_PEER CLOSE_WINDOW
set -u
TEMBREL=$1 SHOTS=$2 PEER=$3 CLOSE_WINDOW=$4
here=$(dirname "$0")
. "$here/desktop.sh"
. "$here/shell_lib.sh"
desktop_start || exit 1
runtime=$XDG_RUNTIME_DIR
cache_socket="$HOME/.cache/tembrel/tembrel.socket"

copies() {
  for _p in $(pgrep -f "^$TEMBREL\$"); do
    grep -qa "DESKTOP_DIR=$DESKTOP_DIR" "/proc/$_p/environ" 2>/dev/null && echo "$_p"
  done | wc -l
}
# A second start that does not end within seconds runs as a second copy.
second_start_shows_first() {
  timeout 10 "$TEMBREL" >/dev/null 2>&1 || { echo "the second start ended with $? (124: it ran on)"; return 1; }
  desktop_wait 5 main_window >/dev/null || { echo "no main window"; return 1; }
  _copies=$(copies)
  [ "$_copies" -eq 1 ] || { echo "$_copies copies run"; return 1; }
}
# As the window's close button does: the window hides, the program goes on.
hide_main_window() {
  for _w in $(xdotool search --onlyvisible --name '^Tembrel v' 2>/dev/null); do "$CLOSE_WINDOW" "$_w"; done
  desktop_wait 5 no_main_window
}
end_tembrel() {
  kill -TERM "$tembrel_pid"
  tembrel_wait_end 10
}

# A runtime folder others may write, and none at all: the user's cache folder
# holds the socket instead, never a shared temporary folder.
shared="$DESKTOP_DIR/shared"
mkdir -p "$shared" && chmod 1777 "$shared"
for case in shared unset; do
  rm -rf "$HOME/.cache"
  if [ $case = shared ]; then export XDG_RUNTIME_DIR="$shared"; else unset XDG_RUNTIME_DIR; fi
  tembrel_start
  check "runtime folder $case: the socket is in the user's cache folder" test -S "$cache_socket"
  check "runtime folder $case: ... which only the user may enter" \
    test "$(stat -c %a "$HOME/.cache/tembrel")" = 700
  check "runtime folder $case: no socket in a shared folder" \
    sh -c "! ls '$shared' /tmp 2>/dev/null | grep -q 'tembrel.socket'"
  check "runtime folder $case: a second start shows the first and ends" second_start_shows_first
  hide_main_window
  end_tembrel
done
export XDG_RUNTIME_DIR="$runtime"
socket="$XDG_RUNTIME_DIR/tembrel.socket"

tembrel_start
check "the socket is in the private runtime folder" test -S "$socket"

# Another user's process is not obeyed (the folder is opened to it for this
# test only), while the user's own request is.
chmod 711 "$XDG_RUNTIME_DIR" && chmod 666 "$socket"
"$PEER" "$socket" --uid 65534 --text 'show\n' --hold 1 >/dev/null
sleep 1
check "another user's show request is ignored" no_main_window
chmod 700 "$XDG_RUNTIME_DIR" && chmod 600 "$socket"
"$PEER" "$socket" --text 'show\n' --hold 1 >/dev/null
check "the user's own show request shows the window" desktop_wait 5 main_window
hide_main_window

# Endless input is not buffered: the connection is closed after a short line's
# worth, and the program's memory stays where it was.
rss_before=$(awk '/^VmRSS/ {print $2}' "/proc/$tembrel_pid/status")
flood=$("$PEER" "$socket" --bytes 50000000 --hold 5)
rss_after=$(awk '/^VmRSS/ {print $2}' "/proc/$tembrel_pid/status")
echo "50 MB without a newline: $flood; RSS $rss_before -> $rss_after KiB"
check "a connection without a newline is closed" sh -c "echo '$flood' | grep -q 'closed 1 open 0'"
check "... and its bytes are not kept (RSS grew by less than 5 MiB)" test $((rss_after - rss_before)) -lt 5120

# A crowd of idle connections neither keeps the socket from later starts nor
# lasts: each is closed after a short idle time.
crowd=$("$PEER" "$socket" --count 120 --hold 4)
echo "120 idle connections: $crowd"
check "idle connections are closed within seconds" sh -c "echo '$crowd' | grep -q 'open 0'"
check "after the crowd, a second start still shows the first and ends" second_start_shows_first
check "... the program still runs" kill -0 "$tembrel_pid"
hide_main_window
"$PEER" "$socket" --count 120 --hold 8 >/dev/null &
crowd_pid=$!
sleep 1
check "during a crowd, a second start still reaches the first" second_start_shows_first
wait "$crowd_pid"
end_tembrel
check "the end removes the socket" test ! -e "$socket"

# A crash leaves the socket behind: the next start replaces it, and a start
# after that finds the running copy (one copy only).
tembrel_start
tembrel_kill
check "a stale socket is left by the killed copy" test -S "$socket"
tembrel_start
check "the start after a crash runs" kill -0 "$tembrel_pid"
check "a further start finds it: one copy runs" second_start_shows_first
end_tembrel
finish
