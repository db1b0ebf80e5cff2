#!/usr/bin/env bash
# Every offscreen-rendered frame benchmark of two builds, run alternately in one go, so that the
# machine's load weighs on both alike: the median of ROUNDS runs of each, in milliseconds.
#
#   bench/render_side_by_side.sh BEFORE_BIN_DIR AFTER_BIN_DIR [ROUNDS]
set -euo pipefail
before=$1
after=$2
rounds=${3:-5}
benches=(
  "RenderBench BM_LivingRoomFrame$"
  "RenderBench BM_BusySceneFrame$"
  "ShopBench BM_ShopRenderFrame/screen:0$"
  "ShopBench BM_ShopRenderFrame/screen:1$"
  "ShopBench BM_ShopRenderFrame/screen:2$"
  "ShopBench BM_ShopRenderFrame/screen:3$"
  "NinjaJumpBench BM_NinjaRenderedFrame$"
  "StickHeroBench BM_StickHeroRenderedFrame$"
  "ChickGamesBench BM_FlappyRenderedFrame$"
  "ChickGamesBench BM_SwingRenderedFrame$"
  "ShooterJumpUpBench BM_ShooterRenderedFrame$"
  "ShooterJumpUpBench BM_JumpUpRenderedFrame$"
  "BathroomBench BM_BathRenderedFrame$"
)
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
one() {  # one run's real time in ms
  "$1/$2" --benchmark_filter="$3" --benchmark_format=csv 2>/dev/null |
    awk -F, '/^"BM_/ {t = $3; u = $5; gsub(/"/, "", u); if (u == "us") t /= 1000; if (u == "ns") t /= 1e6; print t}'
}
printf '%-45s %10s %10s %7s\n' benchmark before_ms after_ms ratio
for entry in "${benches[@]}"; do
  read -r program filter <<<"$entry"
  [[ -x $before/$program && -x $after/$program ]] || { echo "$program: missing" >&2; continue; }
  b=() a=()
  for ((i = 0; i < rounds; i++)); do
    b+=("$(one "$before" "$program" "$filter")")
    a+=("$(one "$after" "$program" "$filter")")
  done
  mb=$(printf '%s\n' "${b[@]}" | median)
  ma=$(printf '%s\n' "${a[@]}" | median)
  printf '%-45s %10.2f %10.2f %7.2f\n' "${filter%\$}" "$mb" "$ma" "$(awk -v x="$ma" -v y="$mb" 'BEGIN {print x / y}')"
done
