#!/usr/bin/env bash
# Builds the libFuzzer targets (the "fuzz" preset, clang) and runs each one for a bounded time on
# a working copy of its seed corpus, so the committed seeds under fuzz/corpus/ stay as they are.
#
#   scripts/fuzz.sh            about 5 minutes per target
#   scripts/fuzz.sh --short    about 20 s per target (what test.sh runs)
#   scripts/fuzz.sh --seconds=N [target ...]
#
# A crash leaves its input under build/fuzz/artifacts/<target>/ and makes the script fail.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds=300
targets=()
for arg in "$@"; do
  case "$arg" in
    --short) seconds=20 ;;
    --seconds=*) seconds="${arg#*=}" ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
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

status=0
for target in "${targets[@]}"; do
  [ -n "$target" ] || continue
  work="$build/corpus/$target"
  artifacts="$build/artifacts/$target"
  mkdir -p "$work" "$artifacts"
  seeds="fuzz/corpus/$target"
  [ -d "$seeds" ] || seeds=""
  echo "== fuzz $target for ${seconds}s"
  if ! "$build/bin/$target" -max_total_time="$seconds" -print_final_stats=1 \
       -artifact_prefix="$artifacts/" "$work" ${seeds:+"$seeds"} 2>"$build/$target.log"; then
    tail -n 40 "$build/$target.log" >&2
    echo "fuzz $target FAILED; inputs in $artifacts" >&2
    status=1
  else
    grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb)" "$build/$target.log" || true
  fi
done
exit $status
