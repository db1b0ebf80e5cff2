#!/bin/bash
# quillo with no display at all: one clear line that says what to do, and a non-zero status.
# Usage: no_display.sh QUILLO WORKDIR
set -u
quillo=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$quillo" --data "$work/data" >"$work/out.txt" 2>&1 || status=$?
cat "$work/out.txt"
expected='no display found (DISPLAY or WAYLAND_DISPLAY unset or unreachable); for headless play use quillo-sim'
if [ "$status" -eq 0 ]; then
    echo "FAIL: exit status 0 without a display"
    exit 1
fi
if ! grep -qF "$expected" "$work/out.txt"; then
    echo "FAIL: the message is not: $expected"
    exit 1
fi
echo "ok: status $status"
