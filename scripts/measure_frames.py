#!/usr/bin/env python3
"""Frames as the user waits for them, against a minimal Qt program doing the same, on a display
of our own (Xvfb and openbox): the program's cold start, the opening of "Analisi" by its
shortcut, and a wheel notch on its plot at 1920 and 3840 pixels. Trials are interleaved and
medians printed with their ratios. Builds the tools (Release) first.

usage: scripts/measure_frames.py [--before BUILD_DIR] [--only start] [TRIALS]   (default 15 trials)
With --before, the tools built in another tree (its build/bench) are measured in the same trials.
With --only start, only the cold start is measured.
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


def run(build_dir, environment, *arguments):
    result = subprocess.run([os.path.join(build_dir, "bench", arguments[0]), *arguments[1:]],
                            env=environment, capture_output=True, text=True, check=True)
    return values(result.stdout)


def run_if_known(build_dir, environment, *arguments):
    """run, or nothing where the tool predates the mode (it then exits with its usage, 2)."""
    result = subprocess.run([os.path.join(build_dir, "bench", arguments[0]), *arguments[1:]],
                            env=environment, capture_output=True, text=True)
    if result.returncode == 2:
        return {}
    result.check_returncode()
    return values(result.stdout)


def cold_start_ms(build_dir, environment, tool):
    started = time.monotonic_ns()
    found = run(build_dir, environment, tool)
    return (found["first_frame_steady_ns"][0] - started) / 1e6


def report(name, measured, yardstick=None, unit="ms"):
    median = statistics.median(measured)
    line = (f"{name:<48} median {median:8.2f} {unit}  "
            f"(min {min(measured):.2f}, max {max(measured):.2f}, n {len(measured)})")
    if yardstick is not None:
        line += f"  ratio {median / statistics.median(yardstick):.2f}"
    print(line)


def measure_start(builds, trials, environment):
    """Each trial runs every build in turn, so that a change in the machine's load falls on all."""
    minimal = {name: [] for name in builds}
    program = {name: [] for name in builds}
    for _ in range(trials):
        for name, build_dir in builds.items():
            minimal[name].append(cold_start_ms(build_dir, environment, "start_clock_minimal"))
            program[name].append(cold_start_ms(build_dir, environment, "start_clock_program"))
    for name in builds:
        report(f"{name}: cold start, minimal Qt program", minimal[name])
        report(f"{name}: cold start, the program", program[name], minimal[name])


def measure_analysis(builds, trials, environment, wide):
    opened = {name: {} for name in builds}
    for _ in range(trials):
        for name, build_dir in builds.items():
            for found in (run(build_dir, environment, "frame_clock", "open-minimal"),
                          run(build_dir, environment, "frame_clock", "open"),
                          run_if_known(build_dir, environment, "frame_clock", "open-unprepared")):
                for key, value in found.items():
                    opened[name].setdefault(key, []).extend(value)
    for name in builds:
        found = opened[name]
        report(f"{name}: Ctrl+Shift+A, minimal window", found["open_minimal_first_frame_ms"])
        report(f"{name}: Ctrl+Shift+A, Analisi first frame", found["open_first_frame_ms"],
               found["open_minimal_first_frame_ms"])
        report(f"{name}: Ctrl+Shift+A, Analisi settled", found["open_settled_ms"],
               found["open_minimal_first_frame_ms"])
        report(f"{name}: Ctrl+Shift+A, Analisi replots", found["open_replots"], unit="")
        # Trees from before the window was made while idle have no such row.
        if "open_unprepared_first_frame_ms" in found:
            report(f"{name}: Ctrl+Shift+A, made at the shortcut, first frame",
                   found["open_unprepared_first_frame_ms"], found["open_minimal_first_frame_ms"])
            report(f"{name}: Ctrl+Shift+A, made at the shortcut, replots",
                   found["open_unprepared_replots"], unit="")

    for width in (1920, 3840):
        wheel = {name: {} for name in builds}
        for _ in range(max(1, trials // 5)):
            for name, build_dir in builds.items():
                for key, value in run(build_dir, wide, "frame_clock", "wheel", str(width)).items():
                    wheel[name].setdefault(key, []).extend(value)
        for name in builds:
            report(f"{name}: wheel notch at {width} px, settled", wheel[name]["wheel_settle_ms"])
            report(f"{name}: wheel notch at {width} px, replots", wheel[name]["wheel_replots"],
                   unit="")


def main():
    arguments = sys.argv[1:]
    builds = {"this tree": BUILD}
    if len(arguments) >= 2 and arguments[0] == "--before":
        # Another tree's build of the same tools, measured in the same trials.
        builds["before"] = os.path.abspath(arguments[1])
        arguments = arguments[2:]
    only_start = arguments[:2] == ["--only", "start"]
    if only_start:
        arguments = arguments[2:]
    trials = int(arguments[0]) if arguments else 15
    build()
    # A common screen for the start and the opening; a wide one for the 3840-pixel plot.
    environment, processes = start_display("1920x1080")
    wide = None
    if not only_start:
        wide, wide_processes = start_display("4400x2600")
        processes += wide_processes
    try:
        measure_start(builds, trials, environment)
        if not only_start:
            measure_analysis(builds, trials, environment, wide)
    finally:
        for process in processes:
            process.terminate()
            process.wait()


if __name__ == "__main__":
    main()
