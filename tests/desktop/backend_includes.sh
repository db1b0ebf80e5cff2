#!/bin/bash
# The backends talk to the application through engine/backend/Backend.h only: no file of theirs
# includes the scene graph (the director, scenes, nodes, labels).
# Usage: backend_includes.sh SOURCE_DIR
set -u
root=$1
found=$(grep -rn '#include "engine/scene/' "$root/engine/src/backend" "$root/engine/include/engine/backend")
if [ -n "$found" ]; then
    echo "FAIL: a backend includes the scene graph:"
    echo "$found"
    exit 1
fi
echo "ok: no backend file includes engine/scene/"
