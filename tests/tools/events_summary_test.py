#!/usr/bin/env python3
"""scripts/events-summary on a small data directory: two runs (the older in events.1.jsonl),
a restarted level, cohort and rewarded-ad design events, and damaged lines."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.join(HERE, "..", "..", "scripts", "events-summary")
FIXTURE = os.path.join(HERE, "events_summary")


def run(*args):
    return subprocess.run([sys.executable, TOOL, *args], capture_output=True, text=True, encoding="utf-8")


class EventsSummary(unittest.TestCase):
    def test_levels_of_each_run_in_order(self):
        result = run("--json", FIXTURE)
        self.assertEqual(result.returncode, 0, result.stderr)
        runs = json.loads(result.stdout)
        self.assertEqual([r["run"] for r in runs], ["a1a1a1a1a1a1a1a1", "b2b2b2b2b2b2b2b2"], "oldest file first")
        first = {lv["level"]: lv for lv in runs[0]["levels"]}
        self.assertEqual(list(first), [1, 2])
        self.assertEqual(
            first[1],
            {
                "level": 1,
                "entered": 1,
                "started": 1,
                "completed": 1,
                "durationsMs": [5234.5],
                "design": {"cohort_1": 1, "cohort_3": 1, "RewardedForMoney_MatchPanel": 2},
                "adsRequested": 2,
            },
        )
        # Level 2 was restarted: entered and started twice, won once, its duration from the
        # entry that was won.
        self.assertEqual((first[2]["entered"], first[2]["started"], first[2]["completed"]), (2, 2, 1))
        self.assertEqual(first[2]["durationsMs"], [7001.25])
        self.assertEqual(first[2]["design"], {"ShopOpen": 1})
        # Before the first entry a design event has no level; an unfinished level has no duration.
        second = runs[1]["levels"]
        self.assertEqual([lv["level"] for lv in second], [None, 3])
        self.assertEqual(second[0]["design"], {"GalleryOpen": 1})
        self.assertEqual((second[1]["entered"], second[1]["durationsMs"], second[1]["adsRequested"]), (1, [], 1))

    def test_damaged_lines_are_skipped_by_file_and_line(self):
        result = run(FIXTURE)
        self.assertEqual(result.returncode, 0)
        current = os.path.join(FIXTURE, "events.jsonl")
        warned = [line for line in result.stderr.splitlines() if line]
        self.assertEqual(len(warned), 3, result.stderr)
        for number in (3, 4, 10):
            self.assertTrue(any(f"{current}:{number}:" in w for w in warned), (number, warned))

    def test_text_table(self):
        result = run("--run", "a1a1a1a1a1a1a1a1", FIXTURE)
        self.assertEqual(result.returncode, 0)
        rows = result.stdout.splitlines()
        self.assertTrue(rows[0].startswith("run a1a1a1a1a1a1a1a1"))
        self.assertEqual(rows[2].split()[:6], ["1", "1", "1", "1", "5234.5", "2"])
        self.assertIn("RewardedForMoney_MatchPanel x2", rows[2])
        self.assertEqual(rows[3].split()[:6], ["2", "2", "2", "1", "7001.25", "0"])
        self.assertNotIn("b2b2", result.stdout)

    def test_nothing_to_read_is_an_error(self):
        with tempfile.TemporaryDirectory() as empty:
            result = run(empty)
            self.assertEqual(result.returncode, 2)
            self.assertIn("no events file", result.stderr)
            path = os.path.join(empty, "events.jsonl")
            open(path, "w").close()
            self.assertEqual(run(path).returncode, 2)


if __name__ == "__main__":
    unittest.main()
