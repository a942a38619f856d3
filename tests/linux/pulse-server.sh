#!/bin/sh
# A private PulseAudio server for one test, so that tests running side by side
# never share a server with each other or with the desktop.
#   pulse-server.sh start DIR [SINK...]  starts it with stereo null sinks (the
#                                       first is the default); its socket is
#                                       DIR/native
#   pulse-server.sh stop DIR            stops it (and waits until it is gone)
set -eu
command=$1
dir=$2
shift 2
case "$command" in
start)
    mkdir -p "$dir/run" "$dir/state"
    chmod 700 "$dir" "$dir/run"
    [ $# -gt 0 ] || set -- tembrel_sink
    default=$1
    for sink; do
        set -- "$@" "--load=module-null-sink sink_name=$sink channels=2"
        shift
    done
    HOME="$dir" XDG_RUNTIME_DIR="$dir/run" PULSE_RUNTIME_PATH="$dir/run" PULSE_STATE_PATH="$dir/state" \
        setsid pulseaudio --daemonize=no --exit-idle-time=-1 -n --disallow-exit --disable-shm=yes \
        --use-pid-file=no "$@" "--load=module-native-protocol-unix auth-anonymous=1 socket=$dir/native" \
        >"$dir/log" 2>&1 </dev/null &
    echo $! >"$dir/pid"
    i=0
    until pactl -s "unix:$dir/native" info >/dev/null 2>&1; do
        i=$((i + 1))
        if [ $i -gt 100 ]; then
            echo "pulse-server: no server after 10 s" >&2
            cat "$dir/log" >&2
            exit 1
        fi
        sleep 0.1
    done
    pactl -s "unix:$dir/native" set-default-sink "$default"
    ;;
stop)
    [ -f "$dir/pid" ] || exit 0
    pid=$(cat "$dir/pid")
    rm -f "$dir/pid"
    kill "$pid" 2>/dev/null || exit 0
    i=0
    # It takes its time to end; what it leaves lies in DIR only.
    while kill -0 "$pid" 2>/dev/null && [ $i -lt 3 ]; do
        i=$((i + 1))
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
    while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
    ;;
esac
