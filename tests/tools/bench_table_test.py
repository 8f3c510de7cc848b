#!/usr/bin/env python3
"""bench/table.py over stand-in benchmark programs: which figure it reads from a program's
JSON (the median aggregate of a repeated case, a case told apart from a longer name, time
units), that a benchmark not written yet reads "not built" without failing the run, that a
miss or a benchmark's error fails it, and that a damaged targets file is refused by name.
bench/callgrind over a stand-in valgrind: units, a missing mode, a crashing one."""
import json
import os
import stat
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "..", "..", "bench", "table.py")
CALLGRIND = os.path.join(HERE, "..", "..", "bench", "callgrind")

# Google Benchmark's JSON, trimmed to what the table reads.
BENCHMARKS = [
    {"name": "BM_Build/4000", "run_name": "BM_Build/4000", "run_type": "iteration", "real_time": 42.0,
     "time_unit": "us", "allocs": 0.0},
    {"name": "BM_Build/400", "run_name": "BM_Build/400", "run_type": "iteration", "real_time": 9.0,
     "time_unit": "us", "allocs": 3.0},
    {"name": "BM_Load/iterations:20", "run_name": "BM_Load/iterations:20", "run_type": "iteration",
     "real_time": 2500000.0, "time_unit": "ns"},
    # Repeated: the mean is pulled up by one slow repetition, the median is the figure.
    {"name": "BM_Frame/repeats:5_mean", "run_name": "BM_Frame/repeats:5", "run_type": "aggregate",
     "aggregate_name": "mean", "real_time": 900.0, "time_unit": "us", "frame_us": 90.0},
    {"name": "BM_Frame/repeats:5_median", "run_name": "BM_Frame/repeats:5", "run_type": "aggregate",
     "aggregate_name": "median", "real_time": 400.0, "time_unit": "us", "frame_us": 40.0},
    {"name": "BM_Broken", "run_name": "BM_Broken", "run_type": "iteration", "error_occurred": True,
     "error_message": "the level did not load", "real_time": 0.0, "time_unit": "us"},
]

FAKE = """#!/usr/bin/env python3
import json, sys
out = [a.split("=", 1)[1] for a in sys.argv[1:] if a.startswith("--benchmark_out=")][0]
json.dump({"benchmarks": json.loads(%r)}, open(out, "w"))
"""


def figure(name, source, unit, direction, target=None):
    row = {"figure": name, "source": source, "unit": unit, "direction": direction}
    if target is not None:
        row["target"] = target
    return row


def gbench(name, **kw):
    return dict({"kind": "gbench", "bench": "bench_fake", "name": name}, **kw)


class BenchTable(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.build = os.path.join(self.dir.name, "build")
        os.makedirs(os.path.join(self.build, "bench"))
        fake = os.path.join(self.build, "bench", "bench_fake")
        with open(fake, "w") as f:
            f.write(FAKE % json.dumps(BENCHMARKS))
        os.chmod(fake, os.stat(fake).st_mode | stat.S_IEXEC)

    def tearDown(self):
        self.dir.cleanup()

    def run_table(self, rows, raw=None):
        targets = os.path.join(self.dir.name, "targets.json")
        with open(targets, "w") as f:
            f.write(raw if raw is not None else json.dumps({"figures": rows}))
        p = subprocess.run([sys.executable, TABLE, "--build", self.build, "--targets", targets, "--results",
                            os.path.join(self.dir.name, "results")], capture_output=True, text=True)
        lines = {}
        for line in p.stdout.splitlines()[1:-1]:
            name = line.split("  ")[0]
            lines[name] = line
        return p, lines

    def test_figures_read_from_the_programs_json(self):
        # (figure, source, unit, direction, target, measured text, holds)
        cases = [
            ("build 4000", gbench("BM_Build/4000"), "µs", "<=", 50, "42 µs", "✓"),
            # "BM_Build/400" is its own case, not a prefix match of /4000.
            ("build 400 allocs", gbench("BM_Build/400", counter="allocs"), "", "<=", 0, "3", "✗"),
            # iterations:20 is the registration's, not the case's; ns to ms.
            ("load", gbench("BM_Load"), "ms", "<=", 5, "2.50 ms", "✓"),
            ("frame", gbench("BM_Frame"), "µs", "<=", 500, "400 µs", "✓"),
            ("frame counter", gbench("BM_Frame", counter="frame_us"), "µs", "report", None, "40 µs", "-"),
            ("ratio", {"kind": "ratio", "of": [gbench("BM_Build/4000"), gbench("BM_Build/400")]}, "×", "<=", 5,
             "4.67 ×", "✓"),
            ("flat", {"kind": "spread", "of": [dict(gbench("BM_Build/4000"), unit="µs"),
                                               dict(gbench("BM_Build/400"), unit="µs")]}, "×", "<=", 2, "4.67 ×", "✗"),
            # The first source that is built: the script is not there, the program is.
            ("first", {"kind": "first", "of": [{"kind": "script", "script": "bench/none.mjs", "field": "x"},
                                               gbench("BM_Build/4000")]}, "µs", "<=", 50, "42 µs", "✓"),
        ]
        p, lines = self.run_table([figure(c[0], c[1], c[2], c[3], c[4]) for c in cases])
        self.assertEqual(p.returncode, 1, p.stdout + p.stderr)
        for name, _, _, _, _, measured, mark in cases:
            with self.subTest(name):
                cells = [c.strip() for c in lines[name].split("  ") if c.strip()]
                self.assertIn(measured, cells, lines[name])
                self.assertIn(mark, cells, lines[name])
        self.assertIn("5 of 7 targets hold", p.stdout)

    def test_benchmarks_not_written_yet_do_not_fail_the_run(self):
        p, lines = self.run_table([
            figure("build 4000", gbench("BM_Build/4000"), "µs", "<=", 50),
            figure("growing", gbench("BM_Growing/1000"), "µs", "<=", 50),
            figure("no counter", gbench("BM_Build/4000", counter="bytes"), "", "report"),
            figure("no program", {"kind": "gbench", "bench": "bench_startup", "name": "BM_EngineStartup"}, "ms", "<=", 5),
            figure("no script", {"kind": "script", "script": "bench/no-such-script.mjs", "field": "bytes"}, "B", "<=", 9),
            figure("no callgrind mode", {"kind": "callgrind", "program": "bench/bench_absent", "args": ["--callgrind"]},
                   "instr", "<=", 100000),
            figure("none of several", {"kind": "first", "of": [gbench("BM_Absent"), {"kind": "file", "path": "no/file"}]},
                   "B", "<=", 1),
        ])
        self.assertEqual(p.returncode, 0, p.stdout + p.stderr)
        self.assertIn("✓", lines["build 4000"])
        for name in ("growing", "no counter", "no program", "no script", "no callgrind mode", "none of several"):
            with self.subTest(name):
                self.assertIn("not built", lines[name])
                self.assertNotIn("✗", lines[name])

    def test_a_benchmarks_error_fails_the_run(self):
        p, lines = self.run_table([figure("broken", gbench("BM_Broken"), "µs", "report")])
        self.assertEqual(p.returncode, 1, p.stdout + p.stderr)
        self.assertIn("✗", lines["broken"])
        self.assertIn("the level did not load", lines["broken"])

    def test_damaged_targets_are_refused_naming_the_field(self):
        cases = [
            ("not json", "{figures: oops", "cannot read"),
            ("no target", json.dumps({"figures": [figure("x", gbench("BM_Build/4000"), "µs", "<=")]}),
             "figures[0]: 'x' needs a numeric 'target'"),
            ("bad direction", json.dumps({"figures": [figure("x", gbench("BM_Build/4000"), "µs", "<", 1)]}),
             "figures[0]: direction '<'"),
            ("bad kind", json.dumps({"figures": [figure("x", {"kind": "perf"}, "µs", "report")]}),
             "figures[0].source: wants an object with kind"),
            ("ratio of one", json.dumps({"figures": [figure("x", {"kind": "ratio", "of": [gbench("A")]}, "", "report")]}),
             "figures[0].source: a ratio is 'of' two sources"),
        ]
        for name, raw, message in cases:
            with self.subTest(name):
                p, _ = self.run_table(None, raw=raw)
                self.assertNotEqual(p.returncode, 0)
                self.assertIn("targets.json", p.stderr)
                self.assertIn(message, p.stderr)


# Runs the program as valgrind would and reports a count the way callgrind does; counts
# nothing under --instr-atstart=no when the program says it toggles collection instead, and
# nothing at all for a program that says "nothing" (no instrumentation requests).
FAKE_VALGRIND = """#!/usr/bin/env python3
import subprocess, sys
args = sys.argv[1:]
flags = [a for a in args if a.startswith("--")]
command = args[len(flags):]
p = subprocess.run(command, capture_output=True, text=True)
sys.stdout.write(p.stdout)
sys.stderr.write(p.stderr)
toggles = "toggle" in p.stdout
counted = 0 if ("nothing" in p.stdout or (toggles and "--instr-atstart=no" in flags)) else 123456
sys.stderr.write("==1== Collected : %d\\n" % counted)
sys.exit(p.returncode if p.returncode >= 0 else 128 - p.returncode)
"""


class Callgrind(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.bin = os.path.join(self.dir.name, "bin")
        os.makedirs(self.bin)
        self.write("valgrind", FAKE_VALGRIND)

    def tearDown(self):
        self.dir.cleanup()

    def write(self, name, text):
        path = os.path.join(self.bin, name)
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, 0o755)
        return path

    def run_mode(self, program_text, *args):
        program = self.write("mode", "#!/bin/sh\n" + program_text)
        env = dict(os.environ, PATH=self.bin + os.pathsep + os.environ["PATH"])
        return subprocess.run([sys.executable, CALLGRIND, *args, program], capture_output=True, text=True, env=env)

    def test_instructions_per_unit(self):
        # (what the mode prints, options, per unit)
        cases = [
            ("echo 'units 4'", [], "30864 instructions per unit (123456 over 4)"),
            ("echo 'callgrind: pour frames=8 allocations=0'", [], "15432 instructions per unit (123456 over 8)"),
            ("echo 'ten rebuilds'", ["--units", "16"], "7716 instructions per unit (123456 over 16)"),
            # Collection toggled: the second flag counts it.
            ("echo 'toggle'; echo 'units 2'", [], "61728 instructions per unit (123456 over 2)"),
        ]
        for printed, options, expected in cases:
            with self.subTest(printed):
                p = self.run_mode(printed + "\n", *options)
                self.assertEqual(p.returncode, 0, p.stdout + p.stderr)
                self.assertIn(expected, p.stdout)

    def test_missing_mode_crash_and_no_units(self):
        # (what the mode does, exit status, words of the answer)
        cases = [
            ("echo 'error: unrecognized command-line flag: --callgrind=pour' >&2; exit 1", 3, "not built"),
            ("echo 'nothing'", 3, "counts nothing"),
            ("kill -SEGV $$", 1, "crashed"),
            ("echo 'done'", 1, "no 'units N'"),
        ]
        for script, code, words in cases:
            with self.subTest(script):
                p = self.run_mode(script + "\n")
                self.assertEqual(p.returncode, code, p.stdout + p.stderr)
                self.assertIn(words, p.stdout + p.stderr)


if __name__ == "__main__":
    unittest.main()
