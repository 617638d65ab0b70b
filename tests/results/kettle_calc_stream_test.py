#!/usr/bin/env python3
"""kettle-calc's studies as streams, run as a pipeline runs them: rows in case
order whatever the threads, JSON Lines against the json array, a study
interrupted by a signal or by its reader going away.

    kettle_calc_stream_test.py KETTLE_CALC
"""
import csv
import io
import json
import os
import signal
import subprocess
import sys
import tempfile
import unittest

CALC = None
# 5000 cases: more than one chunk of the rating threads.
MANY = ["--vary", "Nt=50:149:1", "--vary", "TL=1000:1490:10"]
# 100 000 cases: long enough to be interrupted while it runs.
LONG = ["--vary", "Nt=50:149:1", "--vary", "TL=1000:1999:1"]


def run(args):
    return subprocess.run([CALC] + args, capture_output=True)


class SteamCase(unittest.TestCase):
    """The steam sample as a case file, for the studies of the class."""

    @classmethod
    def setUpClass(cls):
        done = run(["--sample", "steam"])
        assert done.returncode == 0, done.stderr
        cls.dir = tempfile.TemporaryDirectory()
        cls.case = os.path.join(cls.dir.name, "steam.case")
        with open(cls.case, "wb") as f:
            f.write(done.stdout)

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()


class Stream(SteamCase):
    def test_many_threads_write_what_one_thread_writes(self):
        for fmt in ("csv", "json", "jsonl"):
            with self.subTest(fmt=fmt):
                one = run(["--format", fmt, "--jobs", "1"] + MANY + [self.case])
                self.assertEqual(one.returncode, 0, one.stderr)
                many = run(["--format", fmt, "--jobs", "15"] + MANY + [self.case])
                self.assertEqual(many.returncode, 0, many.stderr)
                self.assertEqual(many.stdout, one.stdout)

    def test_jsonl_lines_are_the_json_arrays_objects(self):
        array = run(["--format", "json"] + MANY + [self.case])
        lines = run(["--format", "jsonl"] + MANY + [self.case])
        self.assertEqual(lines.returncode, 0, lines.stderr)
        objects = json.loads(array.stdout)
        text = lines.stdout.decode()
        self.assertTrue(text.endswith("\n"))
        read = [json.loads(line) for line in text.split("\n")[:-1]]
        self.assertEqual(len(read), 5000)
        self.assertEqual(read, objects)
        self.assertTrue(all(isinstance(o, dict) for o in read))

    def test_jsonl_goes_with_studies_only(self):
        for args in (["--design", "Qk=1000000", "--adjust", "Nt", self.case],
                     ["--properties", "water", "--at", "60"]):
            with self.subTest(args=args):
                done = run(["--format", "jsonl"] + args)
                self.assertEqual(done.returncode, 1)
                self.assertIn(b"--format jsonl goes with a study", done.stderr)

    def interrupted(self, fmt, sig):
        """The study's output and status, sent `sig` once its first row is out."""
        with subprocess.Popen([CALC, "--format", fmt, "--jobs", "4"] + LONG + [self.case],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE) as p:
            first = p.stdout.readline()
            p.send_signal(sig)
            rest = p.stdout.read()
            p.stderr.read()
            return first + rest, p.wait()

    def test_a_signal_leaves_whole_rows_in_case_order(self):
        whole = run(["--format", "csv", "--jobs", "1"] + LONG + [self.case]).stdout
        for sig in (signal.SIGINT, signal.SIGTERM):
            with self.subTest(sig=sig):
                out, status = self.interrupted("csv", sig)
                self.assertEqual(status, 128 + sig)
                self.assertTrue(out.endswith(b"\n"))
                self.assertLess(len(out), len(whole))
                self.assertEqual(out, whole[:len(out)])
                rows = list(csv.reader(io.StringIO(out.decode())))
                self.assertGreater(len(rows), 1)
                self.assertTrue(all(len(r) == len(rows[0]) for r in rows))

    def test_an_interrupted_jsonl_stream_holds_only_whole_objects(self):
        out, status = self.interrupted("jsonl", signal.SIGINT)
        self.assertEqual(status, 130)
        lines = out.decode().split("\n")
        self.assertEqual(lines[-1], "")
        for line in lines[:-1]:
            self.assertIsInstance(json.loads(line), dict)

    def test_a_closed_pipe_ends_with_status_1(self):
        with subprocess.Popen([CALC, "--format", "csv", "--jobs", "4"] + LONG + [self.case],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE) as p:
            p.stdout.readline()
            p.stdout.close()
            said = p.stderr.read()
            self.assertEqual(p.wait(), 1)
        self.assertEqual(said, b"kettle-calc: cannot write to standard output\n")


class NoCap(SteamCase):
    """Studies beyond the 100 000 cases once refused, and the guard against an
    accidental product of --vary ranges."""

    def test_a_study_beyond_the_old_cap_writes_every_row(self):
        # Read as it comes, line by line: the output is never held whole here.
        with subprocess.Popen([CALC, "--format", "csv", "--columns", "TL", "--vary",
                               "TL=1000:101000:1", self.case],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE) as p:
            self.assertEqual(p.stdout.readline(), b"TL [mm]\n")
            count, ordered = 0, True
            for line in p.stdout:
                ordered = ordered and line == b"%d\n" % (1000 + count)
                count += 1
            self.assertEqual(p.stderr.read(), b"")
            self.assertEqual(p.wait(), 0)
        self.assertEqual(count, 100001)
        self.assertTrue(ordered)

    def test_the_guard_names_the_count_and_the_option_that_moves_it(self):
        product = ["--vary", "TL=1:20000:1", "--vary", "Nt=1:10000:1"]
        cases = [
            (product, "--vary makes 200000000 cases, more than --max-cases 100000000; give"
                      " --max-cases N or none to run them"),
            (["--max-cases", "4", "--vary", "TL=1000:3000:500"],
             "--vary makes 5 cases, more than --max-cases 4; give --max-cases N or none to run"
             " them"),
            (["--max-cases", "0"] + product,
             '--max-cases wants a number of at least 1, or none (got "0")'),
            (["--max-cases", "many"] + product,
             '--max-cases wants a number of at least 1, or none (got "many")'),
        ]
        for args, message in cases:
            with self.subTest(args=args[:2]):
                done = run(["--format", "csv"] + args + [self.case])
                self.assertEqual((done.returncode, done.stdout), (1, b""))
                self.assertEqual(done.stderr.decode(), "kettle-calc: " + message +
                                 "\nTry 'kettle-calc --help'.\n")
        done = run(["--format", "csv", "--columns", "TL", "--max-cases", "5", "--vary",
                    "TL=1000:3000:500", self.case])
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout, b"TL [mm]\n1000\n1500\n2000\n2500\n3000\n")
        # Lifted, the product runs: its first rows come, and a reader that
        # goes away ends it.
        for bound in ("none", "200000000"):
            with self.subTest(bound=bound):
                with subprocess.Popen([CALC, "--format", "csv", "--columns", "TL,Nt",
                                       "--max-cases", bound] + product + [self.case],
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE) as p:
                    self.assertEqual(p.stdout.readline(), b"TL [mm],Nt\n")
                    self.assertEqual(p.stdout.readline(), b"1,1\n")
                    self.assertEqual(p.stdout.readline(), b"1,2\n")
                    p.stdout.close()
                    p.stderr.read()
                    self.assertEqual(p.wait(), 1)
        help_text = run(["--help"]).stdout.decode()
        self.assertIn("--max-cases N|none", help_text)
        self.assertIn("more than 100000000\ncases are refused", help_text)
        self.assertIn("a text table or a --plot holds every row", help_text)

    def test_a_falling_range_nested_with_a_rising_one_on_many_threads(self):
        args = ["--format", "csv", "--columns", "TL,Nt,Qk", "--vary", "TL=3000:1000:-1",
                "--vary", "Nt=80:100:10", self.case]
        one = run(["--jobs", "1"] + args)
        self.assertEqual(one.returncode, 0, one.stderr)
        many = run(["--jobs", "15"] + args)
        self.assertEqual(many.stdout, one.stdout)
        rows = list(csv.reader(io.StringIO(one.stdout.decode())))[1:]
        self.assertEqual([(r[0], r[1]) for r in rows],
                         [(str(t), str(n)) for t in range(3000, 999, -1) for n in (80, 90, 100)])


if __name__ == "__main__":
    CALC = sys.argv.pop(1)
    unittest.main()
