#!/usr/bin/env bash
# The engine's public headers name no type of the physics library: only its backend folder
# (platform/physics/bullet/, private to the physics target) may. Prints each line that breaks this.
set -euo pipefail
platform="$1/src/platform"
if grep -rnE '\bbt[A-Z][A-Za-z0-9_]*\b|#include *<(bt|BulletCollision|BulletDynamics|LinearMath)' \
    --include='*.h' --exclude-dir=bullet "$platform"; then
  echo "the lines above show the physics library in a public engine header"
  exit 1
fi
