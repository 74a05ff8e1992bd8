#!/usr/bin/env python3
"""Frames as the user waits for them, against a minimal Qt program doing the same, on a display
of our own (Xvfb and openbox): the program's cold start, the opening of "Analisi" by its
shortcut, and a wheel notch on its plot at 1920 and 3840 pixels. Trials are interleaved and
medians printed with their ratios. Builds the tools (Release) first.

usage: scripts/measure_frames.py [TRIALS]   (default 15)
"""

import os
import shutil
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "bench")
TOOLS = ["frame_clock", "start_clock_program", "start_clock_minimal"]


def build():
    subprocess.run(["cmake", "-S", ROOT, "-B", BUILD, "-DCMAKE_BUILD_TYPE=Release",
                    "-DBUILD_TESTING=OFF", "-DLCHP_BUILD_BENCH=ON"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", BUILD, "--parallel", "2", "--target", *TOOLS],
                   check=True, stdout=subprocess.DEVNULL)


def free_display():
    number = 90
    while os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
        number += 1
    return f":{number}"


def start_display(size):
    for tool in ("Xvfb", "openbox"):
        if shutil.which(tool) is None:
            sys.exit(f"measure_frames: {tool} is not installed (Debian: apt-get install xvfb openbox)")
    display = free_display()
    server = subprocess.Popen(["Xvfb", display, "-screen", "0", f"{size}x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(50):
        if os.path.exists(f"/tmp/.X11-unix/X{display[1:]}"):
            break
        time.sleep(0.1)
    environment = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", LANG="it_IT.UTF-8")
    manager = subprocess.Popen(["openbox"], env=environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    return environment, [manager, server]


def values(output):
    """The "name value" lines of a tool, as lists per name."""
    found = {}
    for line in output.splitlines():
        name, value = line.split()
        # The tools run in an Italian locale: their C library writes a decimal comma.
        found.setdefault(name, []).append(float(value.replace(",", ".")))
    return found


def run(environment, *arguments):
    result = subprocess.run([os.path.join(BUILD, "bench", arguments[0]), *arguments[1:]],
                            env=environment, capture_output=True, text=True, check=True)
    return values(result.stdout)


def cold_start_ms(environment, tool):
    started = time.monotonic_ns()
    found = run(environment, tool)
    return (found["first_frame_steady_ns"][0] - started) / 1e6


def report(name, measured, yardstick=None, unit="ms"):
    median = statistics.median(measured)
    line = f"{name:<40} median {median:8.2f} {unit}  (min {min(measured):.2f}, max {max(measured):.2f}, n {len(measured)})"
    if yardstick is not None:
        line += f"  ratio {median / statistics.median(yardstick):.2f}"
    print(line)


def main():
    trials = int(sys.argv[1]) if len(sys.argv) > 1 else 15
    build()
    # A common screen for the start and the opening; a wide one for the 3840-pixel plot.
    environment, processes = start_display("1920x1080")
    wide, wide_processes = start_display("4400x2600")
    processes += wide_processes
    try:
        minimal, program = [], []
        for _ in range(trials):
            minimal.append(cold_start_ms(environment, "start_clock_minimal"))
            program.append(cold_start_ms(environment, "start_clock_program"))
        report("cold start, minimal Qt program", minimal)
        report("cold start, the program", program, minimal)

        minimal, first, settled, replots = [], [], [], []
        for _ in range(trials):
            minimal += run(environment, "frame_clock", "open-minimal")["open_minimal_first_frame_ms"]
            found = run(environment, "frame_clock", "open")
            first += found["open_first_frame_ms"]
            settled += found["open_settled_ms"]
            replots += found["open_replots"]
        report("Ctrl+Shift+A, minimal window", minimal)
        report("Ctrl+Shift+A, Analisi first frame", first, minimal)
        report("Ctrl+Shift+A, Analisi settled", settled, minimal)
        report("Ctrl+Shift+A, Analisi replots", replots, unit="")

        for width in (1920, 3840):
            settle, replots = [], []
            for _ in range(max(1, trials // 5)):
                found = run(wide, "frame_clock", "wheel", str(width))
                settle += found["wheel_settle_ms"]
                replots += found["wheel_replots"]
            report(f"wheel notch at {width} px, settled", settle)
            report(f"wheel notch at {width} px, replots", replots, unit="")
    finally:
        for process in processes:
            process.terminate()
            process.wait()


if __name__ == "__main__":
    main()
