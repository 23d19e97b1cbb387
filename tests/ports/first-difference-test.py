#!/usr/bin/env python3
"""first-difference-test.py GAME: scripts/first-difference.py finds nothing between two runs of the
same build, and in a trace changed at one place it names that frame and what changed there."""
import json
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
TOOL = ROOT / "scripts" / "first-difference.py"


def run(*arguments):
    return subprocess.run([sys.executable, str(TOOL), *arguments], capture_output=True, text=True)


def changed(lines, frame, change):
    """The trace with frame `frame`'s line passed through `change` (a function of the parsed line)."""
    out = list(lines)
    line = json.loads(out[frame - 1])
    change(line)
    out[frame - 1] = json.dumps(line, separators=(",", ":"))
    return out


def main():
    game = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        folder = pathlib.Path(folder)
        same = run("1", f"a={game}", f"b={game}", "--out", str(folder))
        if same.returncode != 0 or "the same on a and b" not in same.stdout:
            failures.append(f"one build against itself: {same.returncode} {same.stdout}{same.stderr}")
        broken = run("1", f"a={game}", "b=false", "--out", str(folder / "broken"))
        if broken.returncode != 2 or "false failed" not in broken.stderr:
            failures.append(f"a build that fails to run: {broken.returncode} {broken.stdout}{broken.stderr}")
        lines = (folder / "a" / "trace.jsonl").read_text().splitlines()
        body = json.loads(lines[99])["bodies"][2][0]

        def set_velocity(line):
            line["bodies"][2][3] = "3f800000 00000000 00000000"

        def set_random(line):
            line["random"] = "0" * 16

        def turn_camera(line):
            line["camera"][1] = "00000000 00000000 00000000 3f800000"

        def drop_last_body(line):
            line["bodies"].pop()

        cases = [
            ("a body's velocity", changed(lines, 100, set_velocity), f"frame 100: {body} velocity"),
            ("a random stream", changed(lines, 150, set_random), "frame 150: the random stream"),
            ("the camera", changed(lines, 130, turn_camera), "frame 130: the main camera's rotation"),
            ("a body fewer", changed(lines, 120, drop_last_body), "frame 120: "),
            ("a frame fewer", lines[:-1], f"traced {len(lines)} frames"),
        ]
        for name, other, expected in cases:
            path = folder / "other.jsonl"
            path.write_text("\n".join(other) + "\n")
            found = run("--traces", str(folder / "a" / "trace.jsonl"), str(path))
            if found.returncode != 1 or expected not in found.stdout:
                failures.append(f"{name}: expected {expected!r}, got {found.returncode} {found.stdout}{found.stderr}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
