#!/usr/bin/env python3
"""Times the game's start-up to its first frame at the full 1080 x 1920 reference.

Each case starts the real binary with a fresh data folder (a first launch, the consent dialog of
the opening scene) and runs exactly one frame; the figure is the wall time from starting the
process to its exit, so it holds everything a player waits for and the exit besides:

  headless    vesmark --headless --frames 1
  screenshot  vesmark --window 1080x1920 --screenshot FILE --frames 1 on SDL's offscreen driver:
              the window opened, the first frame drawn, read back and written as a PNG

Goal: at most 300 ms each (the median of the runs). A timed script rather than a test: the
figures depend on the machine, and a shared machine varies by a fifth or more between runs.

Usage: bench/startup.py [--vesmark PATH] [--runs N]
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

GOAL_MS = 300.0


def run_once(vesmark: Path, args: list[str], env: dict[str, str]) -> float:
    with tempfile.TemporaryDirectory(prefix="vesmark-startup-") as folder:
        command = [str(vesmark), "--data-dir", os.path.join(folder, "data")]
        command += [a.replace("{folder}", folder) for a in args]
        start = time.perf_counter()
        done = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        elapsed = (time.perf_counter() - start) * 1000.0
        if done.returncode != 0:
            sys.exit(f"startup.py: {' '.join(command)} exited with {done.returncode}:\n{done.stderr}")
        return elapsed


def main() -> int:
    root = Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--vesmark", type=Path, default=root / "build/release/app/vesmark")
    parser.add_argument("--runs", type=int, default=10)
    options = parser.parse_args()
    if not options.vesmark.is_file():
        sys.exit(f"startup.py: no {options.vesmark}; build the release preset first")

    env = dict(os.environ)
    env["SDL_VIDEODRIVER"] = "offscreen"
    env.pop("VESMARK_CONTENT_DIR", None)
    cases = [
        ("headless", ["--headless", "--frames", "1"]),
        ("screenshot", ["--window", "1080x1920", "--screenshot", "{folder}/shot.png", "--frames", "1"]),
    ]
    print(f"{'case':<12}{'median':>10}{'min':>10}{'max':>10}{'goal':>10}")
    failed = False
    for name, args in cases:
        run_once(options.vesmark, args, env)  # warms the file cache
        times = [run_once(options.vesmark, args, env) for _ in range(options.runs)]
        median = statistics.median(times)
        failed |= median > GOAL_MS
        print(f"{name:<12}{median:>8.0f}ms{min(times):>8.0f}ms{max(times):>8.0f}ms{GOAL_MS:>8.0f}ms")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
