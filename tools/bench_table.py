#!/usr/bin/env python3
"""Runs every benchmark program given and prints one table of their results.

usage: bench_table.py OUT_DIR PROGRAM [PROGRAM ...] [-- BENCHMARK_ARGS ...]

Each program writes its results as JSON into OUT_DIR. The table shows wall
and CPU time per iteration (the CPU is the whole process's where a benchmark
measures it so), every counter (draw calls, cores, peak memory) and, for the
benchmarks that have one, the target beside the figure it holds; a figure
past its target is marked MISSED. With repetitions only the medians show.
Exits 1 when a program fails, writes no results, or reports a benchmark in
error; a missed target alone does not fail the run, since a busy machine
misses them too.
"""

import json
import os
import subprocess
import sys


# The speed and memory targets, by benchmark name (without its /arguments):
# the figure held ("CPU" in milliseconds per iteration, or a counter) and the
# most it may be.
TARGETS = {
    "BM_FieldFrameOnGL": ("CPU", 8.0, "ms"),
    "BM_BattleFrameOnGL": ("CPU", 8.0, "ms"),
    "BM_MenuFrameOnGL": ("CPU", 8.0, "ms"),
    "BM_IdleTitleCores": ("cores", 0.3, "cores"),
    "BM_FieldPeakMemory": ("peak_MB", 120.0, "MB"),
    "BM_BattlePeakMemory": ("peak_MB", 120.0, "MB"),
}

TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def main(argv):
    if "--" in argv:
        cut = argv.index("--")
        argv, extra = argv[:cut], argv[cut + 1:]
    else:
        extra = []
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    out_dir, programs = argv[1], argv[2:]
    os.makedirs(out_dir, exist_ok=True)
    rows, failed, missed = [], [], []
    for program in programs:
        name = os.path.basename(program)
        out = os.path.join(out_dir, name + ".json")
        if os.path.exists(out):
            os.remove(out)
        run = subprocess.run([program, "--benchmark_out=" + out, "--benchmark_out_format=json",
                              *extra], stdout=subprocess.DEVNULL)
        try:
            with open(out, encoding="utf-8") as f:
                results = json.load(f)["benchmarks"]
        except (OSError, ValueError, KeyError):
            results = None
        if run.returncode != 0 or results is None:
            failed.append(name + (" (exit %d)" % run.returncode if run.returncode else " (no results)"))
            continue
        with_median = {b.get("run_name") for b in results
                       if b.get("run_type") == "aggregate" and b.get("aggregate_name") == "median"}
        for b in results:
            if b.get("error_occurred"):
                failed.append("%s: %s" % (b["name"], b.get("error_message", "error")))
                continue
            if b.get("run_type") == "aggregate":
                if b.get("aggregate_name") != "median":
                    continue
            elif b.get("run_name") in with_median:
                continue
            counters = {k: v for k, v in b.items()
                        if k not in KNOWN_FIELDS and isinstance(v, (int, float))}
            target = Target(b, counters)
            if target and target.endswith("MISSED"):
                missed.append(b["name"])
            rows.append((b["name"], b["real_time"], b["cpu_time"], b["time_unit"],
                         "  ".join("%s=%s" % (k, Number(v)) for k, v in counters.items()),
                         target))
    width = max([len(r[0]) for r in rows] + [9])
    print("%-*s %12s %12s  %-24s %s" % (width, "benchmark", "time", "CPU", "target", "counters"))
    for name, real, cpu, unit, counters, target in rows:
        print("%-*s %9s %-2s %9s %-2s  %-24s %s" % (width, name, Number(real), unit, Number(cpu),
                                                   unit, target, counters))
    for m in missed:
        print("MISSED TARGET: " + m)
    for f in failed:
        print("FAILED: " + f)
    return 1 if failed else 0


# "peak_MB 96.1 <= 120" or "CPU 9.2 ms <= 8 MISSED"; empty without a target.
def Target(b, counters):
    target = TARGETS.get(b.get("run_name", b["name"]).split("/")[0])
    if target is None:
        return ""
    figure, most, unit = target
    if figure == "CPU":
        value = b["cpu_time"] * TO_MS.get(b["time_unit"], float("nan"))
    elif figure in counters:
        value = counters[figure]
    else:
        return "no %s MISSED" % figure
    text = "%s %s <= %s %s" % (figure, Number(float(value)), Number(most), unit)
    return text if value <= most else text + " MISSED"


KNOWN_FIELDS = {"family_index", "per_family_instance_index", "repetitions", "repetition_index",
                "threads", "iterations", "real_time", "cpu_time"}


def Number(v):
    if not isinstance(v, float):
        return str(v)
    return "%.0f" % v if abs(v) >= 100 else "%.3g" % v


if __name__ == "__main__":
    sys.exit(main(sys.argv))
