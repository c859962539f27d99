#!/usr/bin/env python3
"""Runs every benchmark program given and prints one table of their results.

usage: bench_table.py OUT_DIR PROGRAM [PROGRAM ...] [-- BENCHMARK_ARGS ...]

Each program writes its results as JSON into OUT_DIR. The table shows wall
and CPU time per iteration (the CPU is the whole process's where a benchmark
measures it so) and every counter (draw calls, cores, peak memory). Exits 1
when a program fails, writes no results, or reports a benchmark in error.
"""

import json
import os
import subprocess
import sys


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
    rows, failed = [], []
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
        for b in results:
            if b.get("error_occurred"):
                failed.append("%s: %s" % (b["name"], b.get("error_message", "error")))
                continue
            if b.get("run_type") == "aggregate" and b.get("aggregate_name") not in ("median",):
                continue
            counters = {k: v for k, v in b.items()
                        if k not in KNOWN_FIELDS and isinstance(v, (int, float))}
            rows.append((b["name"], b["real_time"], b["cpu_time"], b["time_unit"],
                         "  ".join("%s=%s" % (k, Number(v)) for k, v in counters.items())))
    width = max([len(r[0]) for r in rows] + [9])
    print("%-*s %12s %12s  %s" % (width, "benchmark", "time", "CPU", "counters"))
    for name, real, cpu, unit, counters in rows:
        print("%-*s %9s %-2s %9s %-2s  %s" % (width, name, Number(real), unit, Number(cpu), unit,
                                            counters))
    for f in failed:
        print("FAILED: " + f)
    return 1 if failed else 0


KNOWN_FIELDS = {"family_index", "per_family_instance_index", "repetitions", "repetition_index",
                "threads", "iterations", "real_time", "cpu_time"}


def Number(v):
    if not isinstance(v, float):
        return str(v)
    return "%.0f" % v if abs(v) >= 100 else "%.3g" % v


if __name__ == "__main__":
    sys.exit(main(sys.argv))
