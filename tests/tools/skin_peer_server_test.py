#!/usr/bin/env python3
"""bench_skin_peer_server, the native side of the skin peer comparison, over its stdin
protocol: tube sizes, the bytes a steady-state build writes (what the write-rate figure
divides by), the warm fill, and refusals that name the value and keep the server serving.

  skin_peer_server_test.py PATH/TO/bench_skin_peer_server"""
import subprocess
import sys
import unittest

SERVER = None


class Server:
    def __init__(self):
        self.p = subprocess.Popen([SERVER], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        assert self.p.stdout.readline().strip() == "ready"

    def ask(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()
        return self.p.stdout.readline().strip()

    def close(self):
        self.p.stdin.write("quit\n")
        self.p.stdin.flush()
        return self.p.wait(timeout=30)


class SkinPeerServer(unittest.TestCase):
    def setUp(self):
        self.server = Server()

    def tearDown(self):
        self.assertEqual(self.server.close(), 0)

    def test_tubes_have_a_ring_per_point_and_two_caps(self):
        for n, sides in ((500, 8), (37, 3), (2000, 16)):
            with self.subTest(n=n, sides=sides):
                answer = self.server.ask(f"build {n} {sides} 3").split()
                self.assertEqual(answer[0], "ok", answer)
                self.assertGreater(float(answer[1]), 0)
                self.assertEqual(int(answer[2]), (n + 2) * (sides + 1))

    def test_steady_state_build_writes_every_vertex_and_no_index(self):
        # Position, normal and uv of every vertex; a strand of unchanged size keeps its quads.
        for n, sides in ((500, 8), (64, 5)):
            with self.subTest(n=n, sides=sides):
                ok, vertex_bytes, index_bytes, vertices, quads = self.server.ask(f"written {n} {sides}").split()
                self.assertEqual(ok, "ok")
                self.assertEqual(int(vertices), (n + 2) * (sides + 1))
                self.assertEqual(int(vertex_bytes), 32 * int(vertices))
                self.assertEqual(int(index_bytes), 0)
                self.assertEqual(int(quads), (n + 1) * (sides + 1))

    def test_written_count_leaves_the_timed_case_alone(self):
        before = self.server.ask("sum 300 8")
        self.server.ask("written 300 8")
        self.server.ask("build 300 8 2")
        self.assertEqual(self.server.ask("sum 300 8"), before)

    def test_fill(self):
        ok, memset_us, memcpy_us = self.server.ask("fill 4096 50").split()
        self.assertEqual(ok, "ok")
        self.assertGreater(float(memset_us), 0)
        self.assertGreater(float(memcpy_us), 0)

    def test_refusals_name_the_value_and_the_server_keeps_serving(self):
        cases = [
            ("build 1 8 1", "N 1 outside 2.."),
            ("build 500 2 1", "SIDES 2 outside 3..360"),
            ("build 500 361 1", "SIDES 361 outside"),
            ("build 500 8 0", "REPS 0 outside"),
            ("build 500 8", "build wants N SIDES REPS"),
            ("written 500", "written wants N SIDES"),
            ("fill 0 5", "BYTES 0 outside"),
            ("fill 2000000000 5", "BYTES 2000000000 outside"),
            ("jump 3", "unknown command 'jump'"),
        ]
        for line, message in cases:
            with self.subTest(line):
                answer = self.server.ask(line)
                self.assertTrue(answer.startswith("error "), answer)
                self.assertIn(message, answer)
        self.assertTrue(self.server.ask("build 100 8 1").startswith("ok "))

    def test_callgrind_mode_refuses_bad_arguments(self):
        for args in (["--callgrind", "500", "8"], ["--callgrind", "1", "8", "10"], ["--bogus"]):
            with self.subTest(args):
                p = subprocess.run([SERVER] + args, capture_output=True, text=True, timeout=30)
                self.assertEqual(p.returncode, 2, p.stderr)
                self.assertTrue(p.stderr.strip())


if __name__ == "__main__":
    SERVER = sys.argv.pop(1)
    unittest.main()
