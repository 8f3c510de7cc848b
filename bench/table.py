#!/usr/bin/env python3
"""Runs the benchmarks that bench/targets.json names and prints one table: figure, target,
measured, and whether it holds. Exit status 1 only when a figure that was measured misses
its target (or its benchmark reports an error); a figure whose benchmark, mode or script
does not exist yet says "not built" and does not fail the run.

  python3 bench/table.py [--build DIR] [--targets FILE] [--results DIR] [--only SUBSTRING]

Raw outputs (each benchmark program's JSON and console, the skin peers' JSON, callgrind
counts) go to DIR/bench-results, the default build/release.
"""
import argparse
import json
import math
import os
import re
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TIME_UNITS = {"ns": 1e-9, "us": 1e-6, "µs": 1e-6, "ms": 1e-3, "s": 1.0}
# Parts google benchmark adds to a name from the registration, not the case.
DECORATION = re.compile(r"/(iterations|min_time|min_warmup_time|repeats|real_time|manual_time|threads|process_time):?[^/]*")
DIRECTIONS = ("<=", ">=", "==", "report")
TARGETS = "bench/targets.json"


class NotBuilt(Exception):
    pass


class Failed(Exception):
    pass


def fail_config(where, what):
    sys.exit(f"{where}: {what}")


def load_targets(path):
    try:
        with open(path) as f:
            data = json.load(f)
    except (OSError, ValueError) as e:
        fail_config(path, f"cannot read: {e}")
    rows = data.get("figures") if isinstance(data, dict) else None
    if not isinstance(rows, list) or not rows:
        fail_config(path, "wants {\"figures\": [ ... ]} with at least one figure")
    for i, row in enumerate(rows):
        where = f"{path}: figures[{i}]"
        if not isinstance(row, dict):
            fail_config(where, "is not an object")
        for key in ("figure", "source", "unit", "direction"):
            if key not in row:
                fail_config(where, f"has no '{key}'")
        if row["direction"] not in DIRECTIONS:
            fail_config(where, f"direction {row['direction']!r} is not one of {', '.join(DIRECTIONS)}")
        if row["direction"] != "report" and not isinstance(row.get("target"), (int, float)):
            fail_config(where, f"'{row['figure']}' needs a numeric 'target' for direction {row['direction']}")
        check_source(where + ".source", row["source"])
    return rows


SOURCE_KEYS = {
    "gbench": ("bench", "name"),
    "callgrind": ("program", "args"),
    "peer": ("case", "path"),
    "script": ("script", "field"),
    "file": ("path",),
    "ratio": ("of",),
    "spread": ("of",),
    "first": ("of",),
}


def check_source(where, s):
    if not isinstance(s, dict) or s.get("kind") not in SOURCE_KEYS:
        fail_config(where, f"wants an object with kind one of {', '.join(SOURCE_KEYS)}")
    for key in SOURCE_KEYS[s["kind"]]:
        if key not in s:
            fail_config(where, f"kind {s['kind']} has no '{key}'")
    if s["kind"] == "ratio":
        if not isinstance(s["of"], list) or len(s["of"]) != 2:
            fail_config(where, "a ratio is 'of' two sources [numerator, denominator]")
    if s["kind"] in ("spread", "first"):
        if not isinstance(s["of"], list) or len(s["of"]) < 2:
            fail_config(where, f"a {s['kind']} is 'of' two or more sources")
    if s["kind"] == "file" and s.get("measure", "bytes") not in ("bytes", "brotli"):
        fail_config(where, f"measure {s.get('measure')!r} is not bytes or brotli")
    for i, sub in enumerate(s.get("of", [])):
        check_source(f"{where}.of[{i}]", sub)


class Runner:
    """Runs each source once and keeps what it gave."""

    def __init__(self, build, results, log):
        self.build = build
        self.results = results
        self.log = log
        self.cache = {}

    def say(self, text):
        self.log.write(text + "\n")
        self.log.flush()

    def gbench(self, bench):
        if bench in self.cache:
            return self.cache[bench]
        program = os.path.join(self.build, "bench", bench)
        out = os.path.join(self.results, bench + ".json")
        result = None
        if os.access(program, os.X_OK):
            t0 = time.time()
            with open(os.path.join(self.results, bench + ".log"), "w") as console:
                rc = subprocess.call([program, f"--benchmark_out={out}", "--benchmark_out_format=json",
                                      "--benchmark_counters_tabular=true"], stdout=console, stderr=subprocess.STDOUT,
                                     env=dict(os.environ, ALSOFT_DRIVERS="null"))
            self.say(f"  {bench}: {time.time() - t0:.0f} s, exit {rc}")
            try:
                with open(out) as f:
                    result = json.load(f)
            except (OSError, ValueError) as e:
                result = {"error": f"{bench} exited {rc} without its JSON ({e})"}
            else:
                if rc != 0:
                    result["error"] = f"{bench} exited {rc}"
        self.cache[bench] = result
        return result

    def peers(self):
        if "peers" in self.cache:
            return self.cache["peers"]
        server = os.path.join(self.build, "bench", "bench_skin_peer_server")
        out = os.path.join(self.results, "skin-peers.json")
        result = None
        if os.access(server, os.X_OK):
            t0 = time.time()
            wasm = subprocess.run(["bash", os.path.join(ROOT, "bench/peer/build-skin-wasm")], capture_output=True,
                                  text=True)
            if wasm.returncode != 0:
                self.say("  skin wasm module not built:\n" + wasm.stderr[-2000:])
            # Its paths: the SIMD module, then the scalar one ("-": none, their columns say so).
            modules = wasm.stdout.strip().splitlines() if wasm.returncode == 0 else []
            modules += ["-"] * (2 - len(modules))
            with open(os.path.join(self.results, "skin-peers.log"), "w") as console:
                rc = subprocess.call(["node", os.path.join(ROOT, "bench/peer/tube.mjs"), "--native", server,
                                      "--wasm", modules[0], "--wasm-scalar", modules[1], "--json", out],
                                     stdout=console, stderr=subprocess.STDOUT)
            self.say(f"  skin peers: {time.time() - t0:.0f} s, exit {rc}")
            try:
                with open(out) as f:
                    result = json.load(f)
            except (OSError, ValueError):
                result = {"error": f"tube.mjs exited {rc} (see {console.name})"}
            if rc != 0:
                result = {"error": f"tube.mjs exited {rc} (see {console.name})"}
        self.cache["peers"] = result
        return result

    def callgrind(self, program, args, units):
        key = ("callgrind", program, tuple(args), units)
        if key in self.cache:
            return self.cache[key]
        path = os.path.join(self.build, program)
        slug = re.sub(r"[^A-Za-z0-9]+", "-", " ".join([os.path.basename(program)] + args)).strip("-")
        out = os.path.join(self.results, f"callgrind-{slug}.json")
        command = [sys.executable, os.path.join(ROOT, "bench/callgrind"), "--json", out]
        if units:
            command += ["--units", str(units)]
        t0 = time.time()
        p = subprocess.run(command + [path] + args, capture_output=True, text=True)
        self.say(f"  callgrind {slug}: {time.time() - t0:.0f} s, {p.stdout.strip() or p.stderr.strip()[-300:]}")
        try:
            with open(out) as f:
                result = json.load(f)
        except (OSError, ValueError):
            result = {"status": "error", "why": p.stderr.strip()[-300:] or f"exit {p.returncode}"}
        self.cache[key] = result
        return result

    def brotli(self, path):
        key = ("brotli", path)
        if key not in self.cache:
            # Node's zlib has brotli; Python's standard library does not.
            js = ("const z=require('zlib');const b=require('fs').readFileSync(process.argv[1]);"
                  "console.log(z.brotliCompressSync(b,{params:{[z.constants.BROTLI_PARAM_QUALITY]:11}}).length)")
            p = subprocess.run(["node", "-e", js, path], capture_output=True, text=True)
            if p.returncode != 0:
                raise Failed(f"brotli of {path}: {p.stderr.strip()[-200:]}")
            self.cache[key] = int(p.stdout.strip())
        return self.cache[key]

    def script(self, script, args):
        key = ("script", script, tuple(args))
        if key in self.cache:
            return self.cache[key]
        path = os.path.join(ROOT, script)
        result = None
        if os.path.exists(path):
            out = os.path.join(self.results, re.sub(r"[^A-Za-z0-9.]+", "-", os.path.basename(script)) + ".json")
            # "{json}" in the arguments is the file the script writes its JSON to; without
            # it the script prints its JSON on stdout.
            to_file = "{json}" in args
            command = (["node"] if path.endswith((".mjs", ".js")) else []) + [path] + [
                out if a == "{json}" else a for a in args]
            t0 = time.time()
            with open(out[:-5] + ".log", "w") as console:
                p = subprocess.run(command, stdout=subprocess.PIPE, stderr=console, text=True, cwd=ROOT)
            rc = p.returncode
            if not to_file:
                with open(out, "w") as f:
                    f.write(p.stdout)
            self.say(f"  {script}: {time.time() - t0:.0f} s, exit {rc}")
            try:
                with open(out) as f:
                    result = json.load(f)
            except (OSError, ValueError):
                result = {"error": f"{script} exited {rc} without its JSON (see {console.name})"}
            if rc != 0 and isinstance(result, dict):
                result.setdefault("error", f"{script} exited {rc}")
        self.cache[key] = result
        return result


def case_name(b):
    return DECORATION.sub("", b.get("run_name", b["name"]))


def pick_entry(data, name, bench):
    """The benchmark's figure: its median aggregate when repeated, else its one run (or the
    median of its runs)."""
    entries = [b for b in data.get("benchmarks", []) if case_name(b) == name]
    if not entries:
        raise NotBuilt(f"no {name} in {bench}")
    for b in entries:
        if b.get("error_occurred"):
            raise Failed(f"{name}: {b.get('error_message', 'error')}")
    medians = [b for b in entries if b.get("run_type") == "aggregate" and b.get("aggregate_name") == "median"]
    if medians:
        return [medians[0]]
    runs = [b for b in entries if b.get("run_type") != "aggregate"]
    if not runs:
        raise Failed(f"{name}: only aggregates other than the median")
    return runs


def median(xs):
    s = sorted(xs)
    m = len(s) // 2
    return s[m] if len(s) % 2 else (s[m - 1] + s[m]) / 2


def value_of(runner, s, unit):
    """Returns (value, note)."""
    kind = s["kind"]
    if kind == "gbench":
        data = runner.gbench(s["bench"])
        if data is None:
            raise NotBuilt(f"no {s['bench']}")
        if data.get("error") and not data.get("benchmarks"):
            raise Failed(data["error"])
        runs = pick_entry(data, s["name"], s["bench"])
        counter = s.get("counter", "real_time")
        values = []
        for b in runs:
            if counter in ("real_time", "cpu_time"):
                if unit not in TIME_UNITS:
                    fail_config(TARGETS, f"{s['name']}: {counter} wants a time unit, not {unit!r}")
                values.append(b[counter] * TIME_UNITS[b.get("time_unit", "ns")] / TIME_UNITS[unit])
            elif counter in b:
                values.append(float(b[counter]) * s.get("scale", 1))
            else:
                raise NotBuilt(f"{s['name']} has no counter {counter}")
        return median(values), ""
    if kind == "peer":
        data = runner.peers()
        if data is None:
            raise NotBuilt("no bench_skin_peer_server")
        if "error" in data:
            raise Failed(data["error"])
        c = next((c for c in data.get("cases", []) if c.get("case") == s["case"]), None)
        if c is None:
            raise NotBuilt(f"no skin peer case {s['case']}")
        v = c
        for key in s["path"]:
            if not isinstance(v, dict) or key not in v:
                raise NotBuilt(f"skin peer case {s['case']}: no {'.'.join(s['path'])} (builder not built)")
            v = v[key]
        note = ""
        k = s.get("scale", 1)
        if isinstance(v, dict) and "median" in v:
            note = f"[{fmt(v['min'] * k)}–{fmt(v['max'] * k)}] over {data.get('reps')} repetitions"
            v = v["median"]
        # A ratio's row also says the builder's own time.
        if s["path"][0] == "ratio" and len(s["path"]) > 1 and s["path"][1] in c.get("us", {}):
            note += f"; {fmt(c['us'][s['path'][1]]['median'])} µs a build"
        return float(v) * k, note
    if kind == "callgrind":
        r = runner.callgrind(s["program"], list(s["args"]), s.get("units"))
        if r.get("status") == "not built":
            raise NotBuilt(f"callgrind mode: {r.get('why')}")
        if r.get("status") != "ok":
            raise Failed(f"callgrind: {r.get('why')}")
        return r["per_unit"], f"{r['instructions']:,} over {r['units']}"
    if kind == "script":
        data = runner.script(s["script"], list(s.get("args", [])))
        if data is None:
            raise NotBuilt(f"no {s['script']}")
        path = s["field"] if isinstance(s["field"], list) else [s["field"]]
        v = data
        for key in path:
            v = v.get(key) if isinstance(v, dict) else None
        if v is None:
            if isinstance(data, dict) and data.get("error"):
                raise Failed(data["error"])
            raise NotBuilt(f"{s['script']} gives no {'.'.join(path)}")
        return float(v) * s.get("scale", 1), ""
    if kind == "file":
        path = os.path.join(ROOT, s["path"])
        if not os.path.isfile(path):
            raise NotBuilt(f"no {s['path']}")
        if s.get("measure", "bytes") == "bytes":
            return float(os.path.getsize(path)), s["path"]
        return float(runner.brotli(path)), f"{s['path']}, quality 11"
    if kind == "first":
        # The first of its sources that is built.
        why = []
        for x in s["of"]:
            try:
                return value_of(runner, x, unit)
            except NotBuilt as e:
                why.append(str(e))
        raise NotBuilt("; ".join(why))
    if kind == "ratio":
        # The parts of a quotient are read in one unit of their own (µs for times).
        a, _ = value_of(runner, s["of"][0], s["of"][0].get("unit", "us"))
        b, _ = value_of(runner, s["of"][1], s["of"][1].get("unit", "us"))
        if b == 0:
            raise Failed("ratio over zero")
        return a / b, ""
    if kind == "spread":
        vs = [value_of(runner, x, x.get("unit", "us"))[0] for x in s["of"]]
        if min(vs) <= 0:
            raise Failed("spread over a non-positive figure")
        return max(vs) / min(vs), f"max/min of {len(vs)}"
    raise AssertionError(kind)


def fmt(v):
    if v == 0:
        return "0"
    a = abs(v)
    if a >= 1e4 or (a >= 100 and float(v).is_integer()):
        return f"{v:,.0f}"
    if a >= 100:
        return f"{v:.0f}"
    if float(v).is_integer():
        return f"{v:.0f}"
    if a >= 10:
        return f"{v:.1f}"
    if a >= 1:
        return f"{v:.2f}"
    return f"{v:.3g}"


def holds(v, direction, target):
    if direction == "<=":
        return v <= target
    if direction == ">=":
        return v >= target
    if direction == "==":
        return math.isclose(v, target, abs_tol=1e-9)
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(ROOT, "build/release"))
    ap.add_argument("--targets", default=os.path.join(ROOT, "bench/targets.json"))
    ap.add_argument("--results")
    ap.add_argument("--only", help="figures whose name contains this")
    a = ap.parse_args()
    global TARGETS
    TARGETS = a.targets
    rows = load_targets(a.targets)
    if a.only:
        rows = [r for r in rows if a.only.lower() in r["figure"].lower()]
    results = a.results or os.path.join(a.build, "bench-results")
    os.makedirs(results, exist_ok=True)
    runner = Runner(os.path.abspath(a.build), results, sys.stderr)
    runner.say(f"bench: running into {results}")
    table = []
    missed = 0
    for r in rows:
        direction, target, unit = r["direction"], r.get("target"), r["unit"]
        want = "reported" if direction == "report" else f"{'≤' if direction == '<=' else '≥' if direction == '>=' else '='} {fmt(target)} {unit}".strip()
        try:
            v, note = value_of(runner, r["source"], unit)
        except NotBuilt as e:
            table.append((r["figure"], want, "not built", "", str(e)))
            continue
        except Failed as e:
            missed += 1
            table.append((r["figure"], want, "error", "✗", str(e)))
            continue
        ok = holds(v, direction, target)
        if ok is False:
            missed += 1
        mark = "" if ok is None else "✓" if ok else "✗"
        table.append((r["figure"], want, f"{fmt(v)} {unit}".strip(), mark, note))
    widths = [max(len(t[i]) for t in table + [("figure", "target", "measured", "", "")]) for i in range(3)]
    print(f"{'figure':<{widths[0]}}  {'target':<{widths[1]}}  {'measured':>{widths[2]}}  holds")
    for f, w, m, mark, note in table:
        if len(note) > 110:
            note = note[:107] + "..."
        print(f"{f:<{widths[0]}}  {w:<{widths[1]}}  {m:>{widths[2]}}  {mark or '-':<5}  {note}".rstrip())
    built = sum(1 for t in table if t[2] != "not built")
    targeted = [t for t in table if t[3] in ("✓", "✗")]
    print(f"{len(targeted) - missed} of {len(targeted)} targets hold; {len(table) - built} figures not built; "
          f"raw outputs in {results}")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
