#!/usr/bin/env bash
# Installs what is missing, builds, and starts the desktop game.
# Extra arguments go to the game (for example --data DIR).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "${QUILLO_JOBS:-$(nproc)}"
exec ./build/release/bin/quillo "$@"
