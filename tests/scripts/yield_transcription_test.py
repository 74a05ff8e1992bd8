#!/usr/bin/env python3
"""The tolerance run against a plain Python transcription of it, written from its documentation.

    yield_transcription_test.py [EMULATOR...] YIELD_PROBE

For a uniform and a normal case of 1000 trials each, the probe runs the engine and prints the
nominal ladder, the tolerances, the mask, the frequencies and the count of trials that passed.
This script draws every trial again from the documented stream (SplitMix64 per (seed, trial),
Box-Muller for the normal), checks the first trials' values (uniform: to the bit; normal: within
1e-15 relative, for the probe may run on another processor's libm under an emulator, and to the
bit otherwise on this machine), computes S21 of each trial
with chain matrices in Python's complex numbers (a method the engine does not use), judges it
against the mask, and asks for the same count. A trial whose level is within 1e-9 dB of a bound
may fall either way between the two methods; such trials are counted and allowed for.
"""
import math
import subprocess
import sys

MASK64 = (1 << 64) - 1
GAMMA = 0x9E3779B97F4A7C15
TRIAL_KEY = 0x6A09E667F3BCC909
NEAR_BOUND_DB = 1e-9
TRIALS = 1000


def mix(z):
    z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK64
    z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK64
    return z ^ (z >> 31)


class Stream:
    def __init__(self, seed, trial):
        self.state = mix(seed ^ mix(trial ^ TRIAL_KEY))

    def bits(self):
        self.state = (self.state + GAMMA) & MASK64
        return mix(self.state)

    def uniform(self):
        return (self.bits() >> 11) * 2.0 ** -53

    def normal(self):
        u1 = self.uniform()
        u2 = self.uniform()
        return math.sqrt(-2 * math.log(1 - u1)) * math.cos(2 * math.pi * u2)


def drawn_values(nominal, tolerances, distribution, seed, trial):
    stream = Stream(seed, trial)
    values = []
    for element in nominal:
        t = tolerances[element["kind"]] / 100
        if distribution == "uniform":
            deviation = 2 * stream.uniform() - 1
        else:
            while True:
                z = stream.normal()
                if abs(z) <= 3:
                    break
            deviation = z / 3
        values.append(element["value"] * (1 + t * deviation))
    return values


def impedance(element, value, omega):
    """The part's impedance: reactance plus the loss resistance, from Q = |X| / R."""
    inductor = element["kind"] == "L"
    reactance = omega * value if inductor else -1 / (omega * value)
    resistance = element["series_r"]
    q = element["q"]
    if math.isfinite(q):
        at = omega if element["law"] == "constant" else 2 * math.pi * element["q_hz"]
        resistance += (at * value if inductor else 1 / (at * value)) / q
    return complex(resistance, reactance)


def s21_db(source, load, nominal, values, f):
    omega = 2 * math.pi * f
    a, b, c, d = 1, 0, 0, 1
    for element, value in zip(nominal, values):
        z = impedance(element, value, omega)
        if element["placement"] == "series":
            a, b, c, d = a, a * z + b, c, c * z + d
        else:
            y = 1 / z
            a, b, c, d = a + b * y, b, c + d * y, d
    s21 = 2 * math.sqrt(source * load) / (a * load + b + c * source * load + d * source)
    return 20 * math.log10(abs(s21))


def read_probe(probe, distribution, seed):
    result = subprocess.run([*probe, distribution, str(seed), str(TRIALS)], capture_output=True,
                            text=True, timeout=120, check=False)
    if result.returncode != 0:
        sys.exit(f"yield_transcription_test: the probe failed: {result.stderr.strip()}")
    case = {"nominal": [], "drawn": {}}
    for line in result.stdout.splitlines():
        name, *fields = line.split()
        if name == "element":
            kind, placement, value, q, law, q_hz, series_r = fields
            case["nominal"].append({"kind": kind, "placement": placement,
                                    "value": float.fromhex(value), "q": float.fromhex(q),
                                    "law": law, "q_hz": float.fromhex(q_hz),
                                    "series_r": float.fromhex(series_r)})
        elif name == "tolerances":
            case["tolerances"] = {"L": float.fromhex(fields[0]), "C": float.fromhex(fields[1])}
            case["distribution"] = fields[2]
        elif name == "drawn":
            case["drawn"][int(fields[0])] = [float.fromhex(v) for v in fields[1:]]
        elif name == "limit":
            case.setdefault("limits", []).append(
                (float.fromhex(fields[0]), float.fromhex(fields[1]), float.fromhex(fields[2]),
                 fields[3] == "floor"))
        elif name in ("seed", "trials", "passed"):
            case[name] = int(fields[0])
        else:
            case[name] = [float.fromhex(v) for v in fields]
    return case


def check(probe, distribution, seed):
    case = read_probe(probe, distribution, seed)
    failures = []
    nominal = case["nominal"]
    same_bits = True
    for trial, values in case["drawn"].items():
        ours = drawn_values(nominal, case["tolerances"], distribution, seed, trial)
        same_bits = same_bits and [v.hex() for v in ours] == [v.hex() for v in values]
        tolerance = 0 if distribution == "uniform" else 1e-15
        if any(abs(a - b) > tolerance * abs(b) for a, b in zip(ours, values)):
            failures.append(f"{distribution}: trial {trial} draws {ours}, the engine {values}")
    print(f"{distribution}: the first trials' values have the same bits here and in the engine: "
          f"{'yes' if same_bits else 'no'}")
    slack = case["slack"][0]
    passed = 0
    near = 0
    for trial in range(case["trials"]):
        values = drawn_values(nominal, case["tolerances"], distribution, seed, trial)
        margin = math.inf
        for f in case["frequencies"]:
            level = s21_db(case["source"][0], case["load"][0], nominal, values, f)
            for low, high, limit, floor in case["limits"]:
                if low <= f <= high:
                    margin = min(margin, level - (limit - slack) if floor
                                 else (limit + slack) - level)
        passed += margin >= 0
        near += abs(margin) < NEAR_BOUND_DB
    print(f"{distribution}, seed {seed}: the engine passes {case['passed']} of {case['trials']}, "
          f"the transcription {passed} ({near} within {NEAR_BOUND_DB} dB of a bound)")
    if abs(passed - case["passed"]) > near:
        failures.append(f"{distribution}: {passed} trials pass here, {case['passed']} in the engine")
    if not 0 < passed < case["trials"]:
        failures.append(f"{distribution}: the case decides nothing ({passed} pass)")
    return failures


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: yield_transcription_test.py [EMULATOR...] YIELD_PROBE")
    probe = sys.argv[1:]
    failures = check(probe, "uniform", 20240521) + check(probe, "normal", 77)
    for failure in failures:
        print("FAIL:", failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
