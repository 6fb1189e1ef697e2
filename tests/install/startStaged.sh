#!/bin/sh
# Starts the staged program on the X display that xvfb-run made, waits for
# its first window and ends it, writing into OUT what happened.
# Usage: startStaged.sh PROGRAM OUT
program=$1
out=$2

"$program" >"$out/program.log" 2>&1 &
pid=$!
tries=0
while kill -0 "$pid" 2>/dev/null; do
    if xwininfo -root -tree 2>/dev/null | grep -q '"Pelmaro'; then
        break
    fi
    tries=$((tries + 1))
    [ "$tries" -gt 600 ] && break
    sleep 0.1
done
if xwininfo -root -tree 2>/dev/null | grep -q '"Pelmaro'; then
    echo "window=yes" >"$out/result"
else
    echo "window=no" >"$out/result"
fi
if kill -0 "$pid" 2>/dev/null; then
    echo "running=yes" >>"$out/result"
    kill -TERM "$pid"
else
    echo "running=no" >>"$out/result"
fi
wait "$pid"
