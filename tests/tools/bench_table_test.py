#!/usr/bin/env python3
"""tools/bench_table.py over fake benchmark programs that write fixed
results: figures beside their targets, misses marked without failing the
run, medians alone with repetitions, and failures that do fail it.

usage: bench_table_test.py PATH_TO_BENCH_TABLE_PY
"""

import json
import os
import subprocess
import sys
import tempfile
import unittest

TABLE = None


def Program(folder, name, benchmarks, exit_code=0):
    """A program that writes `benchmarks` as Google Benchmark's JSON."""
    path = os.path.join(folder, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write("#!/usr/bin/env python3\n"
                "import json, sys\n"
                "out = [a.split('=', 1)[1] for a in sys.argv\n"
                "       if a.startswith('--benchmark_out=')][0]\n"
                "json.dump({'benchmarks': %r}, open(out, 'w'))\n"
                "sys.exit(%d)\n" % (benchmarks, exit_code))
    os.chmod(path, 0o755)
    return path


def Run(folder, *programs):
    run = subprocess.run([sys.executable, TABLE, os.path.join(folder, "out"), *programs],
                         capture_output=True, text=True)
    return run.returncode, run.stdout


def Row(name, cpu, unit="ms", **extra):
    row = {"name": name, "run_name": name, "run_type": "iteration", "real_time": cpu,
           "cpu_time": cpu, "time_unit": unit, "iterations": 10}
    row.update(extra)
    return row


def Line(out, name):
    return next(l for l in out.splitlines() if l.startswith(name + " "))


class BenchTable(unittest.TestCase):
    def test_figures_beside_their_targets(self):
        with tempfile.TemporaryDirectory() as d:
            p = Program(d, "bench_a", [
                Row("BM_FieldFrameOnGL/process_time/real_time", 7.5),
                Row("BM_BattleFrameOnGL/process_time", 8500, unit="us"),
                Row("BM_IdleTitleCores/iterations:1", 2.0, unit="s", cores=0.31),
                Row("BM_FieldPeakMemory/iterations:1", 1.0, unit="s", peak_MB=119.5),
                Row("BM_DrawFieldDenseMap", 0.4),
            ])
            code, out = Run(d, p)
            self.assertEqual(code, 0, "a missed target does not fail the run")
            field = Line(out, "BM_FieldFrameOnGL/process_time/real_time")
            self.assertIn("CPU 7.5 <= 8 ms", field)
            self.assertNotIn("MISSED", field)
            self.assertIn("CPU 8.5 <= 8 ms MISSED", Line(out, "BM_BattleFrameOnGL/process_time"),
                          "microseconds are turned into milliseconds")
            self.assertIn("cores 0.31 <= 0.3 cores MISSED",
                          Line(out, "BM_IdleTitleCores/iterations:1"))
            self.assertIn("peak_MB 120 <= 120 MB", Line(out, "BM_FieldPeakMemory/iterations:1"))
            self.assertNotIn("MISSED", Line(out, "BM_FieldPeakMemory/iterations:1"))
            self.assertNotIn("<=", Line(out, "BM_DrawFieldDenseMap"), "no target, none shown")
            self.assertIn("MISSED TARGET: BM_BattleFrameOnGL/process_time", out)
            self.assertIn("MISSED TARGET: BM_IdleTitleCores/iterations:1", out)

    def test_with_repetitions_only_the_median_shows(self):
        name = "BM_MenuFrameOnGL/process_time"
        rows = [Row(name, t) for t in (9.0, 7.0, 7.5)]
        for aggregate, t in (("mean", 7.8), ("median", 7.5), ("stddev", 0.8)):
            rows.append(Row(name + "_" + aggregate, t, run_type="aggregate",
                            aggregate_name=aggregate, run_name=name))
        with tempfile.TemporaryDirectory() as d:
            code, out = Run(d, Program(d, "bench_b", rows))
            self.assertEqual(code, 0)
            shown = [l for l in out.splitlines() if l.startswith("BM_")]
            self.assertEqual(len(shown), 1, out)
            self.assertIn(name + "_median", shown[0])
            self.assertIn("CPU 7.5 <= 8 ms", shown[0])
            self.assertNotIn("MISSED", shown[0])

    def test_failures_fail_the_run(self):
        with tempfile.TemporaryDirectory() as d:
            good = Program(d, "bench_good", [Row("BM_FieldFrameOnGL", 5.0)])
            cases = [
                ("a program that ends in failure", Program(d, "bench_exit", [], exit_code=3),
                 "FAILED: bench_exit (exit 3)"),
                ("a benchmark in error", Program(d, "bench_error", [
                    Row("BM_MenuFrameOnGL", 0, error_occurred=True,
                        error_message="the help did not open")]),
                 "FAILED: BM_MenuFrameOnGL: the help did not open"),
            ]
            for what, program, message in cases:
                with self.subTest(what):
                    code, out = Run(d, good, program)
                    self.assertEqual(code, 1)
                    self.assertIn(message, out)
                    self.assertIn("BM_FieldFrameOnGL", out, "the other figures still show")


if __name__ == "__main__":
    TABLE = sys.argv.pop(1)
    unittest.main()
