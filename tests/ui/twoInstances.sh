#!/bin/sh
# Starts the program twice at once on the X display that xvfb-run made and
# writes into OUT/result what happened: how the second start ended, whether
# the first showed its main window, how a third start with --play ended
# (handed to the first), how the first ended once asked to close.
# Usage: twoInstances.sh PROGRAM CLOSE_FILE OUT
program=$1
close=$2
out=$3

"$program" >"$out/a.log" 2>&1 &
a=$!
"$program" >"$out/b.log" 2>&1 &
b=$!

# One of them gives way: at once, or after waiting about four seconds.
tries=0
while kill -0 "$a" 2>/dev/null && kill -0 "$b" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -gt 600 ] && break
    sleep 0.1
done
if kill -0 "$a" 2>/dev/null; then
    first=$a
    second=$b
else
    first=$b
    second=$a
fi
wait "$second"
echo "second=$?" >"$out/result"

# The first shows its main window on the display.
tries=0
while ! xwininfo -root -tree 2>/dev/null | grep -q '"Pelmaro - 1.1"'; do
    tries=$((tries + 1))
    [ "$tries" -gt 600 ] && break
    sleep 0.1
done
if xwininfo -root -tree 2>/dev/null | grep -q '"Pelmaro - 1.1"'; then
    echo "window=yes" >>"$out/result"
else
    echo "window=no" >>"$out/result"
fi

# A shortcut's start while the first runs hands its game to the first,
# which answers: it has no game of that name.
"$program" --play Nope >"$out/c.log" 2>&1
echo "play=$?" >>"$out/result"

touch "$close"
wait "$first"
echo "first=$?" >>"$out/result"
