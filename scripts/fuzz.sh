#!/usr/bin/env bash
# Builds the libFuzzer targets (the "fuzz" preset, clang) and runs each one for a bounded time on
# a working copy of its seed corpus, so the committed seeds under fuzz/corpus/ stay as they are.
#
#   scripts/fuzz.sh            about 5 minutes per target
#   scripts/fuzz.sh --short    about 10 s per target (what test.sh runs)
#   scripts/fuzz.sh --seconds=N [target ...]
#
# A crash leaves its input under build/fuzz/artifacts/<target>/ and makes the script fail. The
# executions of each target are listed at the end.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds=300
targets=()
for arg in "$@"; do
  case "$arg" in
    --short) seconds=10 ;;
    --seconds=*) seconds="${arg#*=}" ;;
    -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $arg" >&2; exit 2 ;;
    *) targets+=("$arg") ;;
  esac
done

build=build/fuzz
cmake --preset fuzz >/dev/null
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < "$build/fuzz-targets.txt"
fi
# Only the fuzz targets and what they link.
cmake --build --preset fuzz -j "${QUILLO_JOBS:-4}" --target "${targets[@]}"

# Targets run side by side, one core each (QUILLO_JOBS, default: every core), so the short runs
# take about 10 s per target divided by the cores.
jobs="${QUILLO_JOBS:-$(nproc)}"
run_target() {
  local target="$1"
  local work="$build/corpus/$target"
  local artifacts="$build/artifacts/$target"
  mkdir -p "$work" "$artifacts"
  local seeds="fuzz/corpus/$target"
  [ -d "$seeds" ] || seeds=""
  if "$build/bin/$target" -max_total_time="$seconds" -print_final_stats=1 \
       -artifact_prefix="$artifacts/" "$work" ${seeds:+"$seeds"} >"$build/$target.log" 2>&1; then
    echo 0 >"$build/$target.status"
  else
    echo 1 >"$build/$target.status"
  fi
}

echo "== fuzz ${#targets[@]} targets for ${seconds}s each, $jobs at a time"
running=0
for target in "${targets[@]}"; do
  [ -n "$target" ] || continue
  rm -f "$build/$target.status"
  run_target "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

status=0
printf '%-18s %14s %10s %8s\n' target executions exec/s rss_mb
for target in "${targets[@]}"; do
  [ -n "$target" ] || continue
  log="$build/$target.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | tail -n 1)
  printf '%-18s %14s %10s %8s\n' "$target" "${runs:-?}" "${rate:-?}" "${rss:-?}"
  if [ "$(cat "$build/$target.status" 2>/dev/null)" != 0 ]; then
    tail -n 40 "$log" >&2
    echo "fuzz $target FAILED; inputs in $build/artifacts/$target" >&2
    status=1
  fi
done
exit $status
