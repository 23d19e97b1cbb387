#!/usr/bin/env python3
"""first-difference.py LEVEL NAME=COMMAND NAME=COMMAND [--out DIR]
   first-difference.py --traces TRACE TRACE

Replays level LEVEL's kept script (tests/scripts/levels/levelLEVEL.jsonl) on two builds of the game,
as tests/ports/level-dumps.sh does (seed 7, the level saved as the one to play, 900 frames after the
last touch), each with --trace, and prints the first frame where the two part: which body or the
main camera and which of its values, with both machines' numbers, or which random stream. COMMAND is
the game as words ("arm64=build-arm64/emulated/rubble", "node=node --no-experimental-fetch build-web/rubble-node.js").
--traces compares two traces already written. Exit status 0 when the traces are the same, 1 when
they part, 2 when a run fails."""
import argparse
import json
import pathlib
import shlex
import struct
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
SETTLE_FRAMES = 900
FIELDS = ("position", "rotation", "velocity", "spin")


def floats(bits):
    return [struct.unpack("<f", struct.pack("<I", int(word, 16)))[0] for word in bits.split()]


def describe_body(frame, index, mine, theirs, names):
    if mine[0] != theirs[0]:
        return f"frame {frame}: body {index} is {mine[0]!r} on {names[0]} and {theirs[0]!r} on {names[1]}"
    for field, a, b in zip(FIELDS, mine[1:], theirs[1:]):
        if a != b:
            return (f"frame {frame}: {mine[0]} {field}\n  {names[0]}: {floats(a)}  ({a})\n"
                    f"  {names[1]}: {floats(b)}  ({b})")
    return None


def first_difference(lines_a, lines_b, names):
    """The first difference between two traces as text, or None when they are the same."""
    for line_a, line_b in zip(lines_a, lines_b):
        if line_a == line_b:
            continue
        a, b = json.loads(line_a), json.loads(line_b)
        frame = a["frame"]
        if a["frame"] != b["frame"]:
            return f"the traces count frames otherwise: {a['frame']} against {b['frame']}"
        # Bodies first: a stream that parts at the same frame was most likely drawn from because of them.
        for index, (mine, theirs) in enumerate(zip(a["bodies"], b["bodies"])):
            found = describe_body(frame, index, mine, theirs, names)
            if found:
                return found
        if len(a["bodies"]) != len(b["bodies"]):
            return (f"frame {frame}: {len(a['bodies'])} bodies on {names[0]}, {len(b['bodies'])} on {names[1]}; "
                    f"first unmatched: {(a['bodies'] + b['bodies'])[min(len(a['bodies']), len(b['bodies']))][0]}")
        if a.get("camera") != b.get("camera"):
            if a.get("camera") is None or b.get("camera") is None:
                return f"frame {frame}: a main camera on one of {names[0]} and {names[1]} only"
            for field, x, y in zip(("position", "rotation", "field of view"), a["camera"], b["camera"]):
                if x != y:
                    return (f"frame {frame}: the main camera's {field}\n  {names[0]}: {floats(x)}  ({x})\n"
                            f"  {names[1]}: {floats(y)}  ({y})")
        for stream in ("random", "cosmetic"):
            if a[stream] != b[stream]:
                return f"frame {frame}: the {stream} stream ({names[0]} {a[stream]}, {names[1]} {b[stream]})"
        return f"frame {frame}: the lines differ"
    if len(lines_a) != len(lines_b):
        return f"{names[0]} traced {len(lines_a)} frames, {names[1]} {len(lines_b)}"
    return None


def trace_level(level, command, folder):
    script = ROOT / "tests" / "scripts" / "levels" / f"level{level}.jsonl"
    last = max(json.loads(line)["frame"] for line in script.read_text().splitlines() if line.strip())
    data = folder / "data"
    data.mkdir(parents=True, exist_ok=True)
    (data / "Save.Data").write_text(json.dumps({"level": level}))
    trace = folder / "trace.jsonl"
    run = subprocess.run(command + ["--headless", "--seed", "7", "--frames", str(last + SETTLE_FRAMES), "--data-dir",
                                    str(data), "--input", str(script), "--trace", str(trace),
                                    "--state-out", str(folder / "state.json")],
                         capture_output=True, text=True)
    if run.returncode != 0:
        print(f"first-difference.py: {shlex.join(command)} failed ({run.returncode}): "
              f"{(run.stderr.strip().splitlines() or ['no output'])[-1]}", file=sys.stderr)
        sys.exit(2)
    return trace


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--traces", nargs=2, type=pathlib.Path, metavar="TRACE")
    parser.add_argument("--out", type=pathlib.Path, help="keep the traces in this folder")
    parser.add_argument("level", nargs="?", type=int)
    parser.add_argument("targets", nargs="*", metavar="NAME=COMMAND")
    args = parser.parse_args()
    if args.traces:
        names, traces = [str(t) for t in args.traces], args.traces
    else:
        if args.level is None or len(args.targets) != 2 or not all("=" in t for t in args.targets):
            parser.error("give LEVEL and two NAME=COMMAND, or --traces TRACE TRACE")
        names = [t.split("=", 1)[0] for t in args.targets]
        scratch = tempfile.TemporaryDirectory(prefix="rubble-traces-")
        out = args.out or pathlib.Path(scratch.name)
        traces = [trace_level(args.level, shlex.split(t.split("=", 1)[1]), out / name)
                  for name, t in zip(names, args.targets)]
    lines = [t.read_text().splitlines() for t in traces]
    found = first_difference(lines[0], lines[1], names)
    if found is None:
        print(f"the same on {names[0]} and {names[1]}, all {len(lines[0])} frames")
        return 0
    print(found)
    return 1


if __name__ == "__main__":
    sys.exit(main())
