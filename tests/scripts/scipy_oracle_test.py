#!/usr/bin/env python3
"""The synthesis against scipy's analog high-pass prototypes, an oracle nobody here wrote.

    scipy_oracle_test.py [EMULATOR...] SYNTHESIS_PROBE

EMULATOR runs a probe built for another architecture (qemu-aarch64 -L ...).

Level: scipy.signal.butter / cheby1 (analog, high-pass, edge 1 rad/s, as zeros, poles and gain)
against S21 of the designed ladder, N = 1 to 12, six decades, within 1e-9 dB.
Order: scipy.signal.buttord / cheb1ord (analog) against the synthesis for a table of stop bands.
"""
import subprocess
import sys

try:
    import numpy as np
    from scipy import signal
except ImportError:
    sys.exit("scipy_oracle_test: scipy is missing: install the Debian package python3-scipy "
             "(scripts/packages.sh lists it) and run the test again.")

LEVEL_TOLERANCE_DB = 1e-9
HALF_POWER_DB = 10 * np.log10(2.0)


def probe(*arguments):
    result = subprocess.run([*PROBE, *map(str, arguments)], capture_output=True, text=True,
                            timeout=60, check=False)
    if result.returncode != 0:
        sys.exit(f"scipy_oracle_test: the probe failed: {result.stderr.strip()}")
    return result.stdout.split()


def scipy_level_db(kind, order, ripple_db, x):
    if kind == "butterworth":
        zeros, poles, gain = signal.butter(order, 1, "highpass", analog=True, output="zpk")
    else:
        zeros, poles, gain = signal.cheby1(order, ripple_db, 1, "highpass", analog=True,
                                           output="zpk")
    _, response = signal.freqs_zpk(zeros, poles, gain, worN=x)
    return 20 * np.log10(np.abs(response))


def check_levels():
    x = np.geomspace(1e-3, 1e3, 241)
    cases = [("butterworth", 0.0)] + [("chebyshev", r) for r in (0.01, 0.1, 0.5, 1.0, 3.0)]
    worst = 0.0
    failures = []
    for kind, ripple_db in cases:
        for order in range(1, 13):
            model = np.array([float(v) for v in probe("level", kind, order, repr(ripple_db),
                                                      *map(repr, x))])
            reference = scipy_level_db(kind, order, ripple_db, x)
            difference = float(np.max(np.abs(model - reference)))
            worst = max(worst, difference)
            if not difference <= LEVEL_TOLERANCE_DB:
                failures.append(f"{kind} {ripple_db} dB N = {order}: {difference:.3g} dB")
    print(f"level: worst difference from scipy {worst:.3g} dB")
    return failures


def check_orders():
    failures = []
    rows = 0
    fp = 1e6
    for kind, ripples in (("butterworth", [HALF_POWER_DB]),
                          ("chebyshev", [0.01, 0.1, 0.5, 1.0, 3.0])):
        for ripple_db in ripples:
            for fs in (0.83e6, 0.6e6, 0.41e6, 0.27e6, 0.09e6):
                for as_db in (13.0, 27.0, 41.0, 59.0, 83.0):
                    if as_db <= ripple_db:
                        continue
                    if kind == "butterworth":
                        expected, _ = signal.buttord(fp, fs, ripple_db, as_db, analog=True)
                    else:
                        expected, _ = signal.cheb1ord(fp, fs, ripple_db, as_db, analog=True)
                    ours = probe("order", kind, repr(ripple_db), fp, fs, as_db)[0]
                    wanted = str(expected) if expected <= 20 else "none"
                    rows += 1
                    if ours != wanted:
                        failures.append(f"{kind} Ap {ripple_db} fs {fs} As {as_db}: "
                                        f"scipy {expected}, synthesis {ours}")
    print(f"order: {rows} stop bands compared with buttord / cheb1ord")
    return failures


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: scipy_oracle_test.py [EMULATOR...] SYNTHESIS_PROBE")
    PROBE = sys.argv[1:]
    problems = check_levels() + check_orders()
    for problem in problems:
        print("differs:", problem)
    sys.exit(1 if problems else 0)
