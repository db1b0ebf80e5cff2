#!/usr/bin/env bash
# The desktop game's processor use at idle in the living room, beside an empty SDL window of the
# same size (bench/idle/EmptyWindow.cpp), measured side by side in one run under one virtual
# display. Prints the share of one core each used over the same seconds.
#
#   bench/idle_cpu.sh BIN_DIR [WIDTHxHEIGHT|default] [SECONDS] [extra quillo options...]
#
# With BEFORE=OTHER_BIN_DIR (another build of the game, say of an earlier commit) that game runs in
# the same living room at the same time too, so that before and after are measured side by side.
set -u
if [ "${1:-}" = --on-display ]; then
  shift
  inside=1
else
  inside=0
fi
bin=${1:?BIN_DIR}
size=${2:-default}
seconds=${3:-10}
shift $(( $# < 3 ? $# : 3 ))
extra=("$@")
if [ "$inside" = 0 ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "${BASH_SOURCE[0]}" --on-display "$bin" "$size" "$seconds" "${extra[@]}"
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# A named pet, so that the game opens on the living room.
"$bin/quillo-sim" --data "$data" "$(dirname "${BASH_SOURCE[0]}")/../examples/naming.sim" >/dev/null 2>&1
before=${BEFORE:-}
if [ -n "$before" ]; then
  mkdir -p "$data/before"
  cp "$data"/* "$data/before/" 2>/dev/null
fi

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
session() {
  window=()
  [ "$size" != default ] && window=(--window "$size")
  "$bin/quillo" --data "$data" "${window[@]}" "${extra[@]}" 2>"$data/quillo.log" &
  game=$!
  other=
  if [ -n "$before" ]; then
    "$before/quillo" --data "$data/before" "${window[@]}" "${extra[@]}" 2>"$data/before.log" &
    other=$!
  fi
  sleep 6  # the loading screen, then the living room settles
  if [ "$size" = default ]; then
    size=$(sed -n 's/.*desktop: window \([0-9]*\) x \([0-9]*\) points.*/\1x\2/p' "$data/quillo.log" | head -n 1)
  fi
  vsync=()
  for option in "${extra[@]}"; do [ "$option" = --no-vsync ] && vsync=(--no-vsync); done
  "$bin/quillo-empty-window" "$size" $(( seconds + 4 )) "${vsync[@]}" &
  empty=$!
  sleep 2
  hz=$(getconf CLK_TCK)
  g0=$(ticks "$game"); e0=$(ticks "$empty"); b0=0
  [ -n "$other" ] && b0=$(ticks "$other")
  sleep "$seconds"
  g1=$(ticks "$game"); e1=$(ticks "$empty"); b1=0
  [ -n "$other" ] && b1=$(ticks "$other")
  awk -v g=$(( g1 - g0 )) -v e=$(( e1 - e0 )) -v b=$(( b1 - b0 )) -v s="$seconds" -v hz="$hz" -v size="$size" \
    -v other="$other" \
    'BEGIN { printf "window %s: game %.3f cores, empty window %.3f cores, ratio %.2f", size, g/hz/s, e/hz/s, (e > 0 ? g/e : 0)
             if (other != "") printf "; before %.3f cores, ratio %.2f", b/hz/s, (e > 0 ? b/e : 0)
             printf "\n" }'
  kill "$game" "$empty" $other 2>/dev/null
  wait "$game" "$empty" $other 2>/dev/null
}
session
