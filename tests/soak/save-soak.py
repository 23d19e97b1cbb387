#!/usr/bin/env python3
"""Kills the game at random moments while it starts, counts the run and saves, and checks after
each kill that "Save.Data" and "AB.Data" are each absent or complete with every member, and that
the run counter (the progress every start makes) never goes back.

Usage: save-soak.py GAME [KILLS] [SEED]   (default 300 kills)"""

import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

FILES = ("Save.Data", "AB.Data")


def members_of_complete_files(game, folder):
    subprocess.run([game, "--headless", "--frames", "3", "--data-dir", folder], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return {name: set(json.load(open(os.path.join(folder, name)))) for name in FILES}


def check(folder, members, last_count, seen):
    """The run counter now; fails on a torn or incomplete file, or progress lost."""
    count = last_count
    for name in FILES:
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            if name in seen:
                return None, f"{name} vanished after it had been written"
            continue
        seen.add(name)
        text = open(path, encoding="utf-8", errors="replace").read()
        try:
            record = json.loads(text)
        except ValueError:
            return None, f"{name} is torn: {text!r}"
        if not isinstance(record, dict) or set(record) != members[name]:
            return None, f"{name} lacks members: {text!r}"
        if name == "Save.Data":
            count = record["launchCount"]
            if count < last_count:
                return None, f"the run counter went back from {last_count} to {count}"
    return count, None


def main():
    game = sys.argv[1]
    kills = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 17)
    with tempfile.TemporaryDirectory() as reference, tempfile.TemporaryDirectory() as folder:
        members = members_of_complete_files(game, reference)
        # The longest a start takes to reach its first saves, measured: kills land across it.
        began = time.monotonic()
        subprocess.run([game, "--headless", "--frames", "3", "--data-dir", reference], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window = (time.monotonic() - began) * 1.5
        count, seen, completed = 0, set(), 0
        for kill in range(kills):
            run = subprocess.Popen([game, "--headless", "--frames", "3", "--data-dir", folder],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(rng.uniform(0, window))
            if run.poll() is None:
                run.send_signal(signal.SIGKILL)
            else:
                completed += 1
            run.wait()
            count, problem = check(folder, members, count, seen)
            if problem:
                print(f"save soak: after kill {kill + 1}: {problem}")
                return 1
        print(f"save soak: {kills} kills ({kills - completed} mid-run), files complete every time, "
              f"run counter at {count}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
