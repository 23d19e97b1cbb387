#!/usr/bin/env bash
# Installs a build (default: build/) into a temporary prefix, moves the prefix elsewhere, and plays
# level 1 to its win from there with the installed game, so the game is shown to find its content
# relative to its own binary. Usage: install-check.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)
build=${1:-build}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
mv "$work/prefix" "$work/moved"
for f in bin/rubble bin/rubble-solve share/rubble/content/build.json; do
  [ -e "$work/moved/$f" ] || { echo "install-check: $f was not installed"; exit 1; }
done

# Bullet is linked in: the installed game needs no Bullet package.
if ldd "$work/moved/bin/rubble" | grep -i bullet; then
  echo "install-check: the installed game loads Bullet from the system"
  exit 1
fi

# Level 1 under another file name in the installed content only: the log then shows which content
# the installed game read.
content="$work/moved/share/rubble/content"
cp "$content/scenes/level1.json" "$content/scenes/level1-installed.json"
python3 - "$content/build.json" <<'PY'
import json, sys
build = json.load(open(sys.argv[1]))
build["scenes"][1] = "scenes/level1-installed.json"
json.dump(build, open(sys.argv[1], "w"))
PY

mkdir "$work/data"
printf '{"level":1}' >"$work/data/Save.Data"
cp "$source_dir/tests/scripts/levels/level1.jsonl" "$work/level1.jsonl"
(cd "$work" && ./moved/bin/rubble --headless --seed 7 --frames 1200 --data-dir data --input level1.jsonl \
  --state-out state.json >run.log 2>&1) || { cat "$work/run.log"; exit 1; }
grep -q "scenes/level1-installed.json" "$work/run.log" || {
  echo "install-check: the installed game did not read its installed content"
  exit 1
}
python3 - "$work/state.json" <<'PY'
import json, sys
level = json.load(open(sys.argv[1]))["levelManager"]
if not level["levelSuccess"]:
    sys.exit(f"install-check: the installed game did not win level 1: {level}")
print(f"install-check: the installed game won level 1 with {level['starsEarned']} stars")
PY
