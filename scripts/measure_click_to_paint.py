#!/usr/bin/env python3
"""Click-to-painted-curve time of the main window against the same sweep without a window.

Starts its own Xvfb and openbox (so that the window really is maximised), then runs, trial after
trial and size after size, bench/window_sweep_clock N and sweep_bench's AmplitudeSweepRaster/N
(one sweep each), interleaved so that a change in the machine's load hits both alike. Prints the
median of each and the ratio window / benchmark, and the processor time the window's process and
the X server took for one click: less noisy than wall time on a busy machine, and what painting
takes from the sweep's cores. With --before DIR it also runs the two tools built in DIR in the
same interleaved trials, so that a change is measured in one run.

    scripts/measure_click_to_paint.py [--build DIR] [--before DIR] [--trials 7] [--points 1e7 1e8]

Builds nothing: build window_sweep_clock and sweep_bench first (build/test by default).
"""

import argparse
import json
import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CLOCK_LINE = re.compile(r"click returned after ([0-9.]+) ms, curve painted after ([0-9.]+) ms")


def free_display():
    number = 90
    while Path(f"/tmp/.X11-unix/X{number}").exists() or Path(f"/tmp/.X{number}-lock").exists():
        number += 1
    return f":{number}"


def start_display():
    for tool in ("Xvfb", "openbox"):
        if shutil.which(tool) is None:
            sys.exit(f"measure_click_to_paint: {tool} is not installed (Debian: xvfb, openbox)")
    display = free_display()
    server = subprocess.Popen(["Xvfb", display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    socket = Path(f"/tmp/.X11-unix/X{display[1:]}")
    for _ in range(100):
        if socket.exists():
            break
        time.sleep(0.05)
    else:
        server.kill()
        sys.exit("measure_click_to_paint: Xvfb did not start")
    manager = subprocess.Popen(["openbox"], env={**os.environ, "DISPLAY": display},
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    return display, [manager, server]


def process_cpu_ms(pid):
    """Processor time, user and system, that a running process has taken so far."""
    with open(f"/proc/{pid}/stat", encoding="ascii") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000 / os.sysconf("SC_CLK_TCK")


def children_cpu_ms():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (usage.ru_utime + usage.ru_stime) * 1000


def window_ms(build, points, display, server):
    """Milliseconds from the click to the painted curve and to the click's return; processor
    milliseconds of the window's process and of the X server meanwhile."""
    env = {**os.environ, "DISPLAY": display, "QT_QPA_PLATFORM": "xcb"}
    server_before = process_cpu_ms(server.pid)
    window_before = children_cpu_ms()
    out = subprocess.run([str(build / "bench" / "window_sweep_clock"), f"{points:.0f}"], env=env,
                         check=True, capture_output=True, text=True).stdout
    window_cpu = children_cpu_ms() - window_before
    server_cpu = process_cpu_ms(server.pid) - server_before
    match = CLOCK_LINE.search(out)
    if match is None:
        sys.exit(f"measure_click_to_paint: unexpected window_sweep_clock output: {out!r}")
    return float(match.group(2)), float(match.group(1)), window_cpu, server_cpu


def bench_ms(build, points):
    """Milliseconds of one AmplitudeSweepRaster/N sweep, wall clock."""
    out = subprocess.run(
        [str(build / "bench" / "sweep_bench"),
         f"--benchmark_filter=^AmplitudeSweepRaster/{points:.0f}/real_time$",
         "--benchmark_min_time=0.000001", "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    runs = json.loads(out)["benchmarks"]
    if len(runs) != 1:
        sys.exit(f"measure_click_to_paint: sweep_bench ran {len(runs)} rows for {points:.0f}")
    run = runs[0]
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run["time_unit"]]
    return run["real_time"] * scale


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", type=Path, default=ROOT / "build" / "test")
    parser.add_argument("--before", type=Path, help="a build of the tools before a change")
    parser.add_argument("--trials", type=int, default=7)
    parser.add_argument("--points", type=float, nargs="+", default=[1e7, 1e8])
    args = parser.parse_args()
    builds = {"now": args.build.resolve()}
    if args.before is not None:
        builds = {"before": args.before.resolve(), **builds}
    for build in builds.values():
        for tool in ("window_sweep_clock", "sweep_bench"):
            if not (build / "bench" / tool).exists():
                sys.exit(f"measure_click_to_paint: build {tool} in {build} first")

    display, processes = start_display()
    times = {}
    try:
        for trial in range(args.trials):
            for points in args.points:
                for name, build in builds.items():
                    painted, returned, window_cpu, server_cpu = window_ms(build, points, display,
                                                                          processes[1])
                    sweep = bench_ms(build, points)
                    for what, value in (("window", painted), ("returned", returned),
                                        ("bench", sweep), ("window cpu", window_cpu),
                                        ("server cpu", server_cpu)):
                        times.setdefault((name, points, what), []).append(value)
                    print(f"trial {trial + 1} {name:6} {points:.0e}: window {painted:8.1f} ms "
                          f"(click returned {returned:8.1f}), bench {sweep:8.1f} ms, "
                          f"ratio {painted / sweep:.2f}; processor: window {window_cpu:6.0f} ms, "
                          f"X server {server_cpu:4.0f} ms", flush=True)
    finally:
        for process in processes:
            process.terminate()
            process.wait()

    print(f"\nmedians of {args.trials} trials; load average now {os.getloadavg()[0]:.2f}"
          f" on {os.cpu_count()} cores")
    for points in args.points:
        for name in builds:
            window = statistics.median(times[(name, points, "window")])
            returned = statistics.median(times[(name, points, "returned")])
            sweep = statistics.median(times[(name, points, "bench")])
            ratios = [w / b for w, b in zip(times[(name, points, "window")],
                                            times[(name, points, "bench")])]
            window_cpu = statistics.median(times[(name, points, "window cpu")])
            server_cpu = statistics.median(times[(name, points, "server cpu")])
            print(f"{name:6} {points:.0e} points: window {window:8.1f} ms (click returned "
                  f"{returned:8.1f}), bench {sweep:8.1f} ms, ratio of medians "
                  f"{window / sweep:.2f} (per trial {min(ratios):.2f}-{max(ratios):.2f}); "
                  f"processor: window {window_cpu:.0f} ms, X server {server_cpu:.0f} ms")


if __name__ == "__main__":
    main()
