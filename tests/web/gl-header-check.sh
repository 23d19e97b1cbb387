#!/usr/bin/env bash
# gl-header-check.sh SRC: the renderer is shared with the browser build, which has WebGL 2's GLES 3
# headers and no epoxy. Every file of the game takes its GL calls from app/desktop/Gl.h, which picks
# the right one; a file that includes epoxy itself builds on the desktop and breaks the browser's.
set -euo pipefail
src=$1
found=$(grep -rln --include='*.h' --include='*.cpp' '#include <epoxy/' "$src" | grep -v '/app/desktop/Gl\.h$' || true)
if [ -n "$found" ]; then
  echo "These include epoxy themselves; include \"app/desktop/Gl.h\" instead (the browser build has no epoxy):"
  echo "$found"
  exit 1
fi
echo "every GL include goes through app/desktop/Gl.h"
