#!/usr/bin/env bash
# Fails, naming the files, when a tracked C or C++ file differs from what clang-format-14 makes of
# it with the committed .clang-format. `scripts/check-format.sh --fix` formats them in place.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
command -v clang-format-14 >/dev/null || { echo "clang-format-14 is missing (scripts/install-deps.sh)" >&2; exit 1; }
mapfile -t files < <(git ls-files -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')
if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -r clang-format-14 -i
  exit 0
fi
# --dry-run --Werror reports each unformatted spot as "FILE:LINE:COL: error: ..."; the files are
# checked side by side, twenty to a process.
mapfile -t bad < <(printf '%s\0' "${files[@]}" |
  xargs -0 -r -P "$(nproc)" -n 20 clang-format-14 --style=file --dry-run --Werror 2>&1 |
  sed -n -E 's/^(.+):[0-9]+:[0-9]+: error: .*/\1/p' | sort -u)
if [ ${#bad[@]} -gt 0 ]; then
  echo "Not formatted with clang-format-14 (run scripts/check-format.sh --fix):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "format: ${#files[@]} files formatted"
