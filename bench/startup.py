#!/usr/bin/env python3
"""Times the game's start-up to its first frame at the full 1080 x 1920 reference.

Each case starts the real binary with a fresh data folder (a first launch, the consent dialog of
the opening scene) and runs exactly one frame:

  headless    vesmark --headless --frames 1: the wall time from starting the process to its
              exit, so it holds the exit besides
  screenshot  vesmark --window 1080x1920 --screenshot FILE --frames 1 on SDL's offscreen driver:
              the window opened, the first frame drawn, read back, encoded and in place under
              FILE (the rename makes it appear whole); the exit, which closes the GL driver,
              is reported beside it

Goal: at most 300 ms to the first frame for each (the median of the runs). A timed script rather
than a test: the figures depend on the machine, and a shared machine varies by a fifth or more
between runs (the screenshot's flush to disk most of all, when others write).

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


def run_once(vesmark: Path, args: list[str], env: dict[str, str]) -> tuple[float, float]:
    """The milliseconds to the first frame (the screenshot in place, else the exit) and to the exit."""
    with tempfile.TemporaryDirectory(prefix="vesmark-startup-") as folder:
        command = [str(vesmark), "--data-dir", os.path.join(folder, "data")]
        command += [a.replace("{folder}", folder) for a in args]
        shot = Path(folder) / "shot.png"
        errors = open(os.path.join(folder, "stderr.txt"), "w+")  # a file: a full pipe would stall the run
        start = time.perf_counter()
        process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=errors)
        first = None
        while process.poll() is None:
            if first is None and shot.exists():
                first = time.perf_counter()
            time.sleep(0.0005)
        end = time.perf_counter()
        errors.seek(0)
        stderr = errors.read()
        errors.close()
        if process.returncode != 0:
            sys.exit(f"startup.py: {' '.join(command)} exited with {process.returncode}:\n{stderr}")
        if first is None:
            first = end
        return (first - start) * 1000.0, (end - start) * 1000.0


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
    print(f"{'case':<12}{'first frame':>14}{'min':>8}{'max':>8}{'exit':>8}{'goal':>8}")
    failed = False
    for name, args in cases:
        run_once(options.vesmark, args, env)  # warms the file cache
        runs = [run_once(options.vesmark, args, env) for _ in range(options.runs)]
        firsts = [first for first, _ in runs]
        median = statistics.median(firsts)
        exit_median = statistics.median(end for _, end in runs)
        failed |= median > GOAL_MS
        print(f"{name:<12}{median:>12.0f}ms{min(firsts):>6.0f}ms{max(firsts):>6.0f}ms"
              f"{exit_median:>6.0f}ms{GOAL_MS:>6.0f}ms")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
