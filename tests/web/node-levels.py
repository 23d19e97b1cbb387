#!/usr/bin/env python3
"""node-levels.py RUBBLE_NODE_JS SCRIPTS_DIR [--jobs N]: replays every kept level script
(SCRIPTS_DIR/levelN.jsonl) through the WebAssembly game under node, started as the native level
tests start it (a "Save.Data" of {"level": N}, --seed 7), and checks that each wins its level with
three stars. Exit status 0 when all win; each level prints one line."""
import argparse
import concurrent.futures
import json
import pathlib
import re
import subprocess
import sys
import tempfile

# Frames after the script's last touch for the shot to play out and the stars to be counted.
SETTLE_FRAMES = 900


def last_frame(script):
    return max(json.loads(line)["frame"] for line in script.read_text().splitlines() if line.strip())


def verdict(dump, level):
    """Why the dump is not a three-star win of the level, or None when it is."""
    manager = dump.get("levelManager", {})
    checks = [
        (dump.get("scene") == level, f"ended in scene {dump.get('scene')}"),
        (manager.get("levelSuccess") is True, "level not won"),
        (manager.get("levelFailed") is False, "level failed"),
        (manager.get("badguys") == 0, f"{manager.get('badguys')} enemies left"),
        (manager.get("starsEarned") == 3, f"{manager.get('starsEarned')} stars"),
    ]
    problems = [why for ok, why in checks if not ok]
    return ", ".join(problems) or None


def replay(game, script, level):
    with tempfile.TemporaryDirectory(prefix="rubble-node-") as folder:
        data = pathlib.Path(folder) / "data"
        data.mkdir()
        (data / "Save.Data").write_text(json.dumps({"level": level}))
        state = pathlib.Path(folder) / "state.json"
        command = ["node", "--no-experimental-fetch", str(game), "--headless", "--seed", "7", "--frames",
                   str(last_frame(script) + SETTLE_FRAMES), "--data-dir", str(data), "--input", str(script),
                   "--state-out", str(state)]
        run = subprocess.run(command, capture_output=True, text=True, timeout=600)
        if run.returncode != 0:
            tail = (run.stderr.strip().splitlines() or ["(no output)"])[-1]
            return f"exit status {run.returncode}: {tail}"
        return verdict(json.loads(state.read_text()), level)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("game", type=pathlib.Path)
    parser.add_argument("scripts", type=pathlib.Path)
    parser.add_argument("--jobs", type=int, default=2)
    args = parser.parse_args()
    scripts = {int(m.group(1)): p for p in args.scripts.glob("level*.jsonl")
               if (m := re.fullmatch(r"level(\d+)\.jsonl", p.name))}
    if len(scripts) < 10:
        sys.exit(f"node-levels.py: only {len(scripts)} kept level scripts in {args.scripts}, expected at least 10")
    failures = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = {level: pool.submit(replay, args.game, scripts[level], level) for level in sorted(scripts)}
        for level, result in results.items():
            problem = result.result()
            print(f"level {level}: " + (f"LOST ({problem})" if problem else "won with 3 stars"), flush=True)
            failures += problem is not None
    print(f"{len(scripts) - failures} of {len(scripts)} kept level scripts won under node")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
