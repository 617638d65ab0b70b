#!/usr/bin/env python3
"""kettle-calc as a study tool, run as a user runs it: several files and the
standard input, --vary, csv and json read back with Python's own readers
against the text table's numbers, the plot file, the input guards, and no Qt
on the text, csv and json paths.

    kettle_calc_study_test.py KETTLE_CALC
"""
import csv
import io
import json
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest

CALC = None
VARIANTS = [(kind, fin, si) for kind in ("sensible", "steam") for fin in (False, True)
            for si in (False, True)]


def run(args, stdin=None, env=None):
    return subprocess.run([CALC] + args, input=stdin, capture_output=True, env=env)


def sample(kind, fin=False, si=False):
    args = ["--sample", kind] + (["--fin"] if fin else []) + (["--si"] if si else [])
    done = run(args)
    assert done.returncode == 0, done.stderr
    return done.stdout


def reference_root(case_text):
    """The heat balance's root by plain bisection on the outlet held, with the
    model recomputed afresh (recompute.py): Tto, Qk and Tw at the root."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import recompute
    c = recompute.read_case(case_text, recompute.case_keys(CALC))

    def balance(tto):
        d = recompute.rate(c, held_outlet=tto)
        return d["Qk"] - 1000 * d["Win"] * d["Ct"] * (d["Tti"] - d["Tto"]), d

    lo, hi = c["Tso"] + 1e-3, c["Tti"] - 1e-3
    negative_below = balance(lo)[0] < 0
    assert negative_below != (balance(hi)[0] < 0), "no sign change"
    for _ in range(30):
        mid = (lo + hi) / 2
        if (balance(mid)[0] < 0) == negative_below:
            lo = mid
        else:
            hi = mid
    d = balance((lo + hi) / 2)[1]
    return {"Tto": d["Tto"], "Qk": d["Qk"], "Tw": d["Tw"]}


def table_numbers(text):
    """The duty, wall temperature, overall coefficient on the outside area and
    outside area of the screen table."""
    found = {}
    for key, pattern in (("Qk", r"Q=\s*([-0-9.E+]+)"), ("Tw", r"Tw=\s*([-0-9.E+]+)"),
                         ("KO", r"Ks=\s*([-0-9.E+]+)"), ("As", r"As=\s*([-0-9.E+]+)")):
        match = re.search(pattern, text)
        found[key] = float(match.group(1))
    return found


class CaseDir(unittest.TestCase):
    """A test with a folder of its own for the case files it writes."""

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def case(self, name, content):
        path = os.path.join(self.dir.name, name)
        with open(path, "wb") as f:
            f.write(content)
        return path

    def path(self, name):
        return os.path.join(self.dir.name, name)


class Study(CaseDir):

    def test_standard_input_rates_as_the_file(self):
        path = self.case("s.case", sample("sensible"))
        from_file = run(["--table", path])
        from_stdin = run(["--table", "-"], stdin=sample("sensible"))
        self.assertEqual(from_stdin.returncode, 0, from_stdin.stderr)
        self.assertEqual(from_stdin.stdout, from_file.stdout)

    def test_several_files_and_the_standard_input_in_one_run(self):
        a = self.case("a.case", sample("sensible"))
        b = self.case("b.case", sample("steam", si=True))
        done = run(["--format", "csv", a, "-", b], stdin=sample("steam"))
        self.assertEqual(done.returncode, 0, done.stderr)
        rows = list(csv.DictReader(io.StringIO(done.stdout.decode())))
        self.assertEqual([r["case"] for r in rows], [a, "-", b])
        self.assertEqual([r["HeatMode"] for r in rows], ["2", "1", "1"])
        self.assertEqual([r["outcome"] for r in rows], ["result"] * 3)

    def test_csv_and_json_give_the_numbers_of_the_text_table(self):
        for kind, fin, si in VARIANTS:
            with self.subTest(kind=kind, fin=fin, si=si):
                path = self.case("v.case", sample(kind, fin, si))
                table = table_numbers(run(["--table", path]).stdout.decode())
                rows = list(csv.DictReader(io.StringIO(run(["--format", "csv", path]).stdout.decode())))
                cases = json.loads(run(["--format", "json", path]).stdout)
                self.assertEqual(len(rows), 1)
                self.assertEqual(len(cases), 1)
                row, case = rows[0], cases[0]
                self.assertEqual(case["outcome"], {"end": "result", "message": "", "tag": "",
                                                   "passes": case["outcome"]["passes"],
                                                   "retry": None, "reached": "given",
                                                   "search": None})
                self.assertEqual((row["retry"], row["reached"], row["search"]), ("", "given", ""))
                self.assertGreater(case["outcome"]["passes"], 0)
                self.assertEqual(case["units"], "SI" if si else "engineering")
                for key, shown in table.items():
                    header = next(h for h in row if h.startswith(key + " ["))
                    self.assertIn("[" + case["shown"][key]["unit"] + "]", header)
                    # The table rounds; csv and json keep the stored value.
                    self.assertAlmostEqual(float(row[header]), shown,
                                           delta=abs(shown) * 5e-4 + 0.051, msg=key)
                    self.assertEqual(float(row[header]), case["shown"][key]["value"], key)
                self.assertEqual(row["TL [mm]"], "2000")
                self.assertEqual(case["inputs"]["TL"], {"value": 2000, "unit": "mm"})
                self.assertEqual(case["typed"]["TL"], " 2000")
                self.assertNotIn(",", row["Qk [kW]" if si else "Qk [kcal/h]"])
                flux = case["heat_flux"]
                self.assertEqual(flux["q/q_max_bundle"]["value"], float(row["q/q_max_bundle"]))
                self.assertEqual(flux["q"]["unit"], "kW/m2" if si else "kcal/m2h")
                self.assertAlmostEqual(flux["q_max_bundle"]["value"],
                                       flux["bundle_factor"]["value"] * flux["q_max_flat"]["value"],
                                       delta=1e-6 * flux["q_max_flat"]["value"])

    def test_the_engineering_and_si_duty_are_one_duty(self):
        path = self.case("si.case", sample("sensible", si=True))
        case = json.loads(run(["--format", "json", path]).stdout)[0]
        self.assertEqual(case["results"]["Qk"]["unit"], "kcal/h")
        self.assertEqual(case["shown"]["Qk"]["unit"], "kW")
        self.assertAlmostEqual(case["shown"]["Qk"]["value"],
                               case["results"]["Qk"]["value"] * 1.163 / 1000, places=3)
        self.assertEqual(case["shown"]["Tw"]["value"], case["results"]["Tw"]["value"])

    def test_vary_one_and_two_keys(self):
        path = self.case("s.case", sample("sensible"))
        cases = [
            (["--vary", "TL=1000:3000:500"], [("TL", t) for t in ("1000", "1500", "2000", "2500", "3000")]),
            (["--vary", "Nt=80,100", "--vary", "Pz=1.25:1.5:0.25"],
             [("Nt", "80"), ("Pz", "1.25"), ("Nt", "80"), ("Pz", "1.5"),
              ("Nt", "100"), ("Pz", "1.25"), ("Nt", "100"), ("Pz", "1.5")]),
        ]
        for args, expected in cases:
            with self.subTest(args=args):
                done = run(["--format", "json"] + args + [path])
                self.assertEqual(done.returncode, 0, done.stderr)
                got = [(k, v) for c in json.loads(done.stdout) for k, v in c["varied"].items()]
                self.assertEqual(got, expected)
                for c in json.loads(done.stdout):
                    for key, text in c["varied"].items():
                        self.assertEqual(c["typed"][key], text)
                        self.assertEqual(c["inputs"][key]["value"], float(text))
                text = run(args + [path])
                keys = len(args) // 2
                self.assertEqual(len(text.stdout.decode().splitlines()), 1 + len(expected) // keys)

    def test_a_case_that_ends_in_a_message_stays_in_the_study(self):
        path = self.case("s.case", sample("sensible"))
        done = run(["--format", "csv", "--vary", "Pz=1,1.25", path])
        self.assertEqual(done.returncode, 4)
        rows = list(csv.DictReader(io.StringIO(done.stdout.decode())))
        self.assertEqual([(r["outcome"], r["message"]) for r in rows],
                         [("fault", "calc:boiling エラー [11]"), ("result", "")])
        self.assertEqual(rows[0]["Qk [kcal/h]"], "")
        text = run(["--vary", "Pz=1,1.25", path]).stdout.decode().splitlines()
        self.assertTrue(text[1].endswith("calc:boiling エラー [11]"), text[1])

    def test_a_run_settled_in_the_damped_retry_says_so(self):
        # 400 tubes 3000 mm long for 10 t/h settle only with the outlet update damped.
        content = sample("sensible").decode()
        for key, text in (("TL", " 3000"), ("Nt", " 400"), ("Win", " 10")):
            content = re.sub(r"(?m)^%s =.*$" % key, "%s = %s" % (key, text), content)
        path = self.case("retry.case", content.encode())
        case = json.loads(run(["--format", "json", path]).stdout)[0]
        self.assertEqual(case["outcome"]["end"], "result")
        self.assertEqual(case["outcome"]["retry"], {"outlet_share": 0.5, "passes": 193, "settled": True})
        self.assertEqual(case["outcome"]["passes"], 193)
        row = next(csv.DictReader(io.StringIO(run(["--format", "csv", path]).stdout.decode())))
        self.assertEqual((row["retry"], row["passes"]), ("settled", "193"))
        lines = run(["--table", "--checks", path]).stdout.decode().splitlines()
        flux = next(i for i, line in enumerate(lines) if line.startswith("heat flux "))
        self.assertEqual(lines[flux - 1], "　　※ 出口温度の更新を減衰させて収束（ω=0.5、193 回）")

    def test_a_fault_keeps_its_passes(self):
        # Pitch ratio 1 faults in the first pass: that pass is counted, no fallback ran.
        content = re.sub(r"(?m)^Pz =.*$", "Pz =  1", sample("sensible").decode())
        done = run(["--format", "json", self.case("pz1.case", content.encode())])
        self.assertEqual(done.returncode, 4, done.stderr)
        self.assertEqual(json.loads(done.stdout)[0]["outcome"],
                         {"end": "fault", "message": "calc:boiling エラー [11]",
                          "tag": "calc:boiling", "passes": 1, "retry": None, "reached": "given",
                          "search": None})

    def test_runs_settled_in_the_outlet_search_hold_the_heat_balances_root(self):
        # Both stop in the given iteration and in the damped retry; the root
        # is recomputed independently: the outlet held, the wall and divisor
        # loops settled around it, and a plain bisection of
        # F = Qk - 1000 Win Ct (Tti - Tto) over (Tso, Tti).
        common = {"Deg": "90", "Pn": "3", "Layout": "      2", "TubeType": "      1"}
        cases = [
            ({"TL": "5146.6", "Di": "16.553", "Do": "20.071", "Nt": "62", "Pz": "1.5915",
              "Km": "288.2", "Tso": "50.558", "Tsi": "50.558", "Tti": "88.211", "Win": "102.86",
              "Rt": "3.9797e-06", "Rs": "0.00022967"}, 74.387, 1.4788e6, 77.71),
            ({"TL": "4382", "Di": "22.888", "Do": "26.283", "Nt": "865", "Pz": "1.421",
              "Km": "207.09", "Tso": "105.22", "Tsi": "104.45", "Tti": "149.08", "Win": "139.09",
              "Rt": "3.4384e-05", "Rs": "0.0002647"}, 109.93, 5.663e6, None),
        ]
        for edits, tto_c, qk, tw_c in cases:
            with self.subTest(Tto=tto_c):
                content = sample("sensible").decode()
                for key, text in {**common, **edits}.items():
                    content = re.sub(r"(?m)^%s =.*$" % key, "%s =  %s" % (key, text.strip()),
                                     content)
                path = self.case("searched.case", content.encode())
                done = run(["--format", "json", path])
                self.assertEqual(done.returncode, 0, done.stderr)
                case = json.loads(done.stdout)[0]
                outcome = case["outcome"]
                self.assertEqual((outcome["end"], outcome["reached"]), ("result", "outlet search"))
                self.assertFalse(outcome["retry"]["settled"])
                search = outcome["search"]
                self.assertTrue(search["settled"])
                self.assertEqual(search["sign_changes"], 1)
                self.assertEqual(search["roots"], 1)
                self.assertEqual(outcome["passes"], search["passes"])
                results = {k: v["value"] for k, v in case["results"].items()}
                root = reference_root(content)
                self.assertAlmostEqual(results["Tto"], root["Tto"], delta=2e-3)
                self.assertAlmostEqual(results["Qk"], root["Qk"], delta=root["Qk"] * 1e-4)
                self.assertAlmostEqual(results["Tw"], root["Tw"], delta=2e-3)
                self.assertAlmostEqual(results["Tto"] - 273, tto_c, delta=5e-3)
                self.assertAlmostEqual(results["Qk"], qk, delta=qk * 2e-4)
                if tw_c is not None:
                    self.assertAlmostEqual(results["Tw"] - 273, tw_c, delta=5e-3)
                self.assertLess(abs(results["Qk"] / results["Qt"] - 1), 1e-3)
                row = next(csv.DictReader(io.StringIO(run(["--format", "csv", path]).stdout.decode())))
                self.assertEqual((row["reached"], row["search"], row["evaluations"]),
                                 ("outlet search", "settled", str(search["evaluations"])))
                note = "　　※ 出口温度を区間探索で求めて収束（評価 %d 回）" % search["evaluations"]
                self.assertEqual(run(["--table", path]).stdout.decode().splitlines()[-1], note)
                self.assertEqual(run(["--date", "24/01/01", path]).stdout.decode().splitlines()[-1],
                                 note)

    def test_plot_files_name_their_axes(self):
        path = self.case("s.case", sample("sensible", si=True))
        svg = os.path.join(self.dir.name, "study.svg")
        png = os.path.join(self.dir.name, "study.png")
        for file in (svg, png):
            done = run(["--vary", "Pz=1:1.5:0.25", "--vary", "TL=1000,2000", "--plot", file, path])
            self.assertEqual(done.returncode, 4, done.stderr)
            self.assertTrue(os.path.getsize(file) > 0)
        with open(png, "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")
        with open(svg, encoding="utf-8") as f:
            text = f.read()
        for label in ("duty Qk [kW]", "overall coefficient KO [W/m2K]", "wall temperature Tw [K]",
                      ">Pz<", "TL = 1000", "TL = 2000", "case ended in a message"):
            self.assertIn(label, text)
        # --plot-y: the chosen figures, one panel each, named with their units.
        done = run(["--vary", "TL=1000,2000", "--plot", svg, "--plot-y", "DPt,q/q_max_bundle,Tto", path])
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(svg, encoding="utf-8") as f:
            text = f.read()
        for label in ("DPt [Pa]", "q/qmax", "Tto [K]"):
            self.assertIn(label, text)
        self.assertNotIn("duty Qk", text)
        done = run(["--vary", "TL=1000,2000", "--plot", svg, "--plot-y", "DPt,Q", path])
        self.assertEqual((done.returncode, done.stderr), (1, b'kettle-calc: --plot-y: unknown key "Q"\n'))
        done = run(["--vary", "Pz=1.25,1.5", "--plot", os.path.join(self.dir.name, "no", "x.svg"), path])
        self.assertEqual(done.returncode, 1)
        self.assertIn(b"cannot write the plot file", done.stderr)

    def test_plot_axes_show_what_the_numbers_say(self):
        # The steam sample's KO is the same over TL but for one binary32 step:
        # its axis spans at least a thousandth of it, with distinct ticks, and
        # every axis title carries its unit in the study's system.
        svg = os.path.join(self.dir.name, "tl.svg")
        for si, duty_title, ko_title in (
                (False, "duty Qk [kcal/h]", "overall coefficient KO [kcal/m2hC]"),
                (True, "duty Qk [kW]", "overall coefficient KO [W/m2K]")):
            with self.subTest(si=si):
                path = self.case("steam.case", sample("steam", si=si))
                done = run(["--vary", "TL=1000:3000:250", "--plot", svg, path])
                self.assertEqual(done.returncode, 0, done.stderr)
                with open(svg, encoding="utf-8") as f:
                    texts = re.findall(r"<text[^>]*>([^<]*)</text>", f.read())
                # The right axis's tick labels are drawn between the two titles.
                ko_ticks = texts[texts.index(duty_title) + 1:texts.index(ko_title)]
                values = [float(t) for t in ko_ticks]
                self.assertEqual(len(set(ko_ticks)), len(ko_ticks), ko_ticks)
                self.assertGreaterEqual(values[-1] - values[0], 1e-3 * abs(values[-1]), ko_ticks)
                self.assertIn("TL [mm]", texts)
                for legend in ("Qk: upper panel, left axis", "KO: upper panel, right axis",
                               "Tw: lower panel, left axis"):
                    self.assertIn(legend, texts)
        # The x axis in the study's units: an engineering case's Tso in K.
        path = self.case("s.case", sample("sensible"))
        done = run(["--vary", "Tso=60,65", "--units", "si", "--plot", svg, path])
        with open(svg, encoding="utf-8") as f:
            texts = re.findall(r"<text[^>]*>([^<]*)</text>", f.read())
        self.assertIn("Tso [K]", texts)
        self.assertIn("335", texts)
        self.assertIn("wall temperature Tw [K]", texts)

    def test_the_input_guards(self):
        long_line = self.case("long.case", b"# " + b"x" * 65536 + b"\n")
        big = self.case("big.case", b"#\n" * (8 * 1024 * 1024 + 1))
        cases = [
            (["/dev/zero"], b"kettle-calc: /dev/zero: larger than 16 MiB\n"),
            ([big], ("kettle-calc: %s: larger than 16 MiB\n" % big).encode()),
            ([long_line], ("kettle-calc: %s:1: line longer than 64 KiB\n" % long_line).encode()),
            ([self.case("ctl.case", b"T\x1bL\xff = 1\n")],
             ("kettle-calc: %s:1: not UTF-8 text\n" % os.path.join(self.dir.name, "ctl.case")).encode()),
            ([self.case("nul.case", b"TL = 2000\nKm = \0\0\0" b"340\n")],
             ("kettle-calc: %s:2: NUL byte in the text\n" % os.path.join(self.dir.name, "nul.case")).encode()),
            ([self.case("esc.case", b"T\x1bL = 1\n")],
             ("kettle-calc: %s:1: unknown key \"T\\x1BL\"\n" % os.path.join(self.dir.name, "esc.case")).encode()),
        ]
        for args, message in cases:
            with self.subTest(args=args[0]):
                done = run(args)
                self.assertEqual(done.returncode, 1)
                self.assertEqual(done.stdout, b"")
                self.assertEqual(done.stderr, message)

    def test_text_csv_and_json_load_no_qt(self):
        path = self.case("s.case", sample("sensible"))
        env = dict(os.environ, LD_DEBUG="libs")
        for args in (["--table"], ["--format", "csv"], ["--format", "json", "--vary", "TL=1000,2000"], []):
            with self.subTest(args=args):
                done = run(args + [path], env=env)
                self.assertEqual(done.returncode, 0)
                self.assertNotIn(b"libQt6", done.stderr)
        # The check sees Qt where it is loaded.
        done = run(["--vary", "TL=1000,2000", "--plot", os.path.join(self.dir.name, "p.png"), path], env=env)
        self.assertIn(b"libQt6Gui", done.stderr)

    def test_checks_add_the_heat_flux_line(self):
        # In Japanese (--lang ja, the window program's lines) and in English, the default.
        for lang, si, line, vapour, wall in (
                (["--lang", "ja"], False, "熱流束 14065 kcal/m2h（最大熱流束の 4.7 %）", "蒸気空間：", "管壁込みの熱通過率 KO "),
                (["--lang", "ja"], True, "熱流束 16.4 kW/m2（最大熱流束の 4.7 %）", "蒸気空間：", "管壁込みの熱通過率 KO "),
                ([], False, "heat flux 14065 kcal/m2h (4.7 % of the maximum heat flux)", "vapour space: ",
                 "overall coefficient with the tube wall KO "),
                (["--lang", "en"], True, "heat flux 16.4 kW/m2 (4.7 % of the maximum heat flux)", "vapour space: ",
                 "overall coefficient with the tube wall KO ")):
            with self.subTest(si=si, lang=lang):
                path = self.case("s.case", sample("sensible", si=si))
                for table in (["--table"], []):
                    plain = run(lang + table + [path]).stdout.decode().splitlines()
                    lines = run(lang + table + ["--checks", path]).stdout.decode().splitlines()
                    # The table or report as it stands, then the heat-flux line,
                    # then the vapour space and the tube wall.
                    self.assertEqual(lines[:len(plain)], plain)
                    self.assertEqual(lines[len(plain)], line)
                    self.assertTrue(lines[len(plain) + 1].startswith(vapour), lines)
                    self.assertTrue(lines[-1].startswith(wall), lines)


def csv_rows(done):
    return list(csv.DictReader(io.StringIO(done.stdout.decode())))


def edited(content, changes):
    """A case file's text with the given keys retyped."""
    text = content.decode() if isinstance(content, bytes) else content
    for key, value in changes.items():
        text, n = re.subn(r"(?m)^%s =.*$" % key, "%s = %s" % (key, value), text)
        assert n == 1, key
    return text.encode()


def previous_flow(text):
    """The four-digit flow one step below `text` on the design's grid."""
    digits = text.strip()
    value = float(digits)
    exponent = len(str(int(value))) - 4 if value >= 1 else -len(digits.split(".")[1])
    mantissa = round(value / 10 ** exponent)
    if mantissa == 1000:
        return "%.*f" % (max(0, -(exponent - 1)), 9999 * 10 ** (exponent - 1))
    return "%.*f" % (max(0, -exponent), (mantissa - 1) * 10 ** exponent)


class Tables(CaseDir):
    """The study tables: one unit system, inputs as numbers, figures that do
    not apply left empty, the columns chosen, linked and tabled cases."""

    def test_mixed_unit_systems_are_shown_in_one(self):
        eng = self.case("e.case", sample("sensible"))
        si = self.case("s.case", sample("sensible", si=True))
        cases = [
            ([eng, si], "engineering", "Qk [kcal/h]", "Tw [℃]", "Tso [℃]", 60, "DPt [mmH2O]"),
            ([si, eng], "SI", "Qk [kW]", "Tw [K]", "Tso [K]", 333, "DPt [Pa]"),
            (["--units", "si", eng, si], "SI", "Qk [kW]", "Tw [K]", "Tso [K]", 333, "DPt [Pa]"),
            (["--units", "engineering", si], "engineering", "Qk [kcal/h]", "Tw [℃]", "Tso [℃]", 60,
             "DPt [mmH2O]"),
        ]
        for args, units, duty, wall, tso, tso_value, loss in cases:
            with self.subTest(args=[os.path.basename(a) for a in args]):
                rows = csv_rows(run(["--format", "csv"] + args))
                for header in (duty, wall, tso, loss):
                    self.assertIn(header, rows[0])
                # Both samples are one physical case: one duty, one wall temperature.
                duties = [float(r[duty]) for r in rows]
                walls = [float(r[wall]) for r in rows]
                self.assertAlmostEqual(duties[0], duties[-1], delta=duties[0] * 1e-5)
                self.assertAlmostEqual(walls[0], walls[-1], delta=1e-3)
                self.assertEqual([float(r[tso]) for r in rows], [tso_value] * len(rows))
                self.assertEqual({r["TL [mm]"] for r in rows}, {"2000"})
                for c in json.loads(run(["--format", "json"] + args).stdout):
                    self.assertEqual(c["units"], units)
                    self.assertEqual(c["shown"]["Qk"]["unit"], duty.split("[")[1][:-1])
                    self.assertEqual(c["inputs"]["Tso"], {"value": tso_value, "unit": tso.split("[")[1][:-1]})

    def test_figures_that_do_not_apply_are_empty_and_null(self):
        for kind, empty, given in (("steam", ("Rei", "Pri", "Ut [m/s]", "Win [t/h]"), ("Wt [kg/h]", "Dvt [kg/m3]")),
                                   ("sensible", ("Wt [kg/h]", "Dvt [kg/m3]", "Fh [mm]"),
                                    ("Rei", "Pri", "Ut [m/s]", "Win [t/h]"))):
            with self.subTest(kind=kind):
                path = self.case("k.case", sample(kind))
                row = csv_rows(run(["--format", "csv", path]))[0]
                for header in empty:
                    self.assertEqual(row[header], "", header)
                for header in given:
                    self.assertGreater(float(row[header]), 0, header)
                c = json.loads(run(["--format", "json", path]).stdout)[0]
                for header in empty:
                    key = header.split(" ")[0]
                    section = "inputs" if key in ("Win", "Dvt", "Fh") else "shown"
                    self.assertIsNone(c[section][key]["value"], key)
                self.assertNotIn("Dvt/Win", row)

    def test_the_columns_are_chosen_by_their_keys(self):
        path = self.case("s.case", sample("sensible"))
        si = self.case("si.case", sample("sensible", si=True))
        ratio = json.loads(run(["--format", "json", path]).stdout)[0]["heat_flux"]["q/q_max_bundle"]["value"]
        cases = [
            (["--format", "csv", "--columns", "Nt,Qk,KO", path],
             "Nt,Qk [kcal/h],KO [kcal/m2hC]\n100,150158.92,364.96545\n"),
            (["--format", "csv", "--columns", "q/q_max_bundle,warnings,Dvt", path],
             "q/q_max_bundle,warnings,Dvt [kg/m3]\n%r,,\n" % ratio),
            (["--columns", "TL,Qk,DPt", "--vary", "TL=1000,2000", si],
             "TL [mm]   Qk [kW]  DPt [Pa]\n 1000     89.4429   14073.3\n 2000     174.635   17237.9\n"),
        ]
        for args, expected in cases:
            with self.subTest(args=args[:-1]):
                done = run(args)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(done.stdout.decode(), expected)
        done = run(["--format", "csv", "--columns", "Nt,Q", path])
        self.assertEqual((done.returncode, done.stdout), (1, b""))
        self.assertIn(b'--columns: unknown key "Q"', done.stderr)
        c = json.loads(run(["--format", "json", "--columns", "Nt,Qk,q", path]).stdout)[0]
        self.assertEqual(set(c["inputs"]), {"Nt"})
        self.assertEqual(set(c["shown"]), {"Qk"})
        self.assertEqual(set(c["heat_flux"]), {"q"})
        self.assertEqual(c["typed"], {"Nt": " 100"})

    def test_every_case_key_is_studied(self):
        path = self.case("s.case", sample("steam"))
        # A varied shell diameter: the vapour space is checked with each.
        rows = csv_rows(run(["--format", "csv", "--vary", "Dshell=300,2000", path]))
        self.assertEqual([r["vary Dshell"] for r in rows], ["300", "2000"])
        self.assertEqual([(r["vapour_space_meets"], r["vapour_space_state"]) for r in rows],
                         [("no", "fail"), ("yes", "pass")])
        # A falling range runs downwards, its duties with it.
        rows = csv_rows(run(["--format", "csv", "--vary", "TL=3000:1000:500", path]))
        self.assertEqual([r["TL [mm]"] for r in rows], ["3000", "2500", "2000", "1500", "1000"])
        duties = [float(r["Qk [kcal/h]"]) for r in rows]
        self.assertEqual(duties, sorted(duties, reverse=True))
        # The boiling liquid's constants from a table of cases, in their columns.
        table = self.case("pc.csv", b"Pc,M\n40,58.12\n48.7,58.12\n")
        done = run(["--format", "csv", "--cases", table, "--columns", "Pc,M,Cooper", path])
        self.assertEqual(done.returncode, 0, done.stderr)
        rows = csv_rows(done)
        self.assertEqual([(r["Pc [kg/cm2]"], r["M [g/mol]"]) for r in rows],
                         [("40", "58.12"), ("48.7", "58.12")])
        self.assertNotEqual(rows[0]["Cooper [kcal/m2hC]"], rows[1]["Cooper [kcal/m2hC]"])
        c = json.loads(run(["--format", "json", "--columns", "Dshell,Qk", "--vary",
                            "Dshell=600", "--units", "si", path]).stdout)[0]
        self.assertEqual(c["typed"], {"Dshell": "600"})
        self.assertEqual(c["inputs"], {"Dshell": {"value": 600, "unit": "mm"}})
        # Not among the default columns: a study without them reads as before.
        header = run(["--format", "csv", path]).stdout.decode().splitlines()[0]
        self.assertNotIn("Dshell", header)
        for args, message in [(["--vary", "Dshell=600,-5"], "-5: Dshell wants a positive number"),
                              (["--vary", "ShellFluid=oil"], 'ShellFluid wants water, a component')]:
            with self.subTest(args=args):
                done = run(args + [path])
                self.assertEqual((done.returncode, done.stdout), (1, b""))
                self.assertIn(message.encode(), done.stderr)

    def test_linked_variation_and_a_table_of_cases(self):
        path = self.case("s.case", sample("sensible"))
        table = self.case("c.csv", b"Di,Do,TubeFluidName\n15,17,\"oil, hot\"\n\n20,22,water\n")
        expected = [("15", "17"), ("20", "22")]
        cases = [
            (["--vary", "Di=15,20", "--with", "Do=17,22"], expected),
            (["--cases", table], expected),
            (["--vary", "Nt=80,100", "--vary", "Di=15,20", "--with", "Do=17,22"], expected * 2),
        ]
        for args, pairs in cases:
            with self.subTest(args=args[:2]):
                done = run(["--format", "csv"] + args + [path])
                self.assertEqual(done.returncode, 0, done.stderr)
                rows = csv_rows(done)
                self.assertEqual([(r["Di [mm]"], r["Do [mm]"]) for r in rows], pairs)
                self.assertEqual([(r["vary Di"], r["vary Do"]) for r in rows], pairs)
                self.assertEqual(len({r["Qk [kcal/h]"] for r in rows}), len(rows))
        rows = csv_rows(run(["--format", "csv", "--cases", table, path]))
        self.assertEqual([r["TubeFluidName"] for r in rows], ["oil, hot", "water"])
        refused = [
            (b"Nt,Length\n1,2\n", ':1: unknown key "Length"'),
            (b"Nt,TL\n1,2\n3\n", ":3: 1 fields, the header has 2"),
            (b"Dvt,Win\n1,2\n", ":1: Dvt and Win name the same field"),
            (b'Nt\n"1\n', ':2: a quote is not closed'),
            # A header alone rates nothing, not the given case once.
            (b"Nt,TL\n\n", ": no case below the header row"),
        ]
        for content, message in refused:
            with self.subTest(table=content):
                done = run(["--cases", self.case("bad.csv", content), path])
                self.assertEqual(done.returncode, 1)
                self.assertEqual(done.stdout, b"")
                self.assertIn(message.encode(), done.stderr)

    def test_threads_give_the_output_of_one_thread(self):
        path = self.case("s.case", sample("sensible"))
        for fmt in ("csv", "json", "text"):
            with self.subTest(format=fmt):
                args = ["--format", fmt, "--vary", "TL=500:5000:250", "--vary", "Pz=1,1.25,1.5", path]
                one = run(["--jobs", "1"] + args)
                many = run(["--jobs", "8"] + args)
                self.assertEqual(one.returncode, 4)  # Pz 1: the tubes touch
                self.assertEqual(many.returncode, one.returncode)
                self.assertEqual(many.stdout, one.stdout)

    def test_plausibility_warnings_change_nothing_of_the_calculation(self):
        base = sample("sensible")
        # Each warning's words in Japanese (--lang ja) and in English, the default.
        cases = [
            ({"Layout": "      2"}, "deg-layout", "正方配列", "square layout"),
            ({"Deg": " 30", "Layout": "      2"}, "deg-layout", "配列角度 30°", "layout angle 30°"),
            ({"Di": " 17"}, "diameters", "管内径 17 mm が管外径 17 mm 以上", "inside diameter 17 mm is not below"),
            ({"Nt": " -100"}, "negative", "負の値があります（Nt）", "negative values (Nt)"),
            ({"Be": " 0.0657"}, "tension-unit", "N/m で入力", "typed in N/m"),
            ({"Pz": " 0.9"}, "pitch", "ピッチ比 Pz 0.9", "pitch ratio Pz 0.9"),
        ]
        for changes, code, ja, en in cases:
            for lang, text in ((["--lang", "ja"], ja), ([], en)):
                with self.subTest(changes=changes, lang=lang):
                    path = self.case("w.case", edited(base, changes))
                    c = json.loads(run(lang + ["--format", "json", path]).stdout)[0]
                    self.assertIn(code, [w["code"] for w in c["warnings"]])
                    self.assertIn(text, " ".join(w["text"] for w in c["warnings"]))
                    self.assertIn(text, csv_rows(run(lang + ["--format", "csv", path]))[0]["warnings"])
                    plain = run(lang + ["--table", path])
                    checked = run(lang + ["--table", "--checks", path])
                    self.assertEqual(checked.returncode, plain.returncode)
                    if plain.returncode == 0:
                        self.assertTrue(checked.stdout.startswith(plain.stdout))
                        self.assertIn(text, checked.stdout.decode().splitlines()[-1])
        # The text table of a study: after the row, under --checks only.
        path = self.case("w.case", edited(base, {"Di": " 17"}))
        for lang, end in ((["--lang", "ja"], "管外径 17 mm 以上です"), ([], "outside diameter 17 mm")):
            for args, shown in ((["--checks"], True), ([], False)):
                lines = run(lang + args + ["--vary", "TL=1000,2000", path]).stdout.decode().splitlines()
                self.assertEqual([l.endswith(end) for l in lines[1:]], [shown] * 2)
        c = json.loads(run(["--format", "json", self.case("p.case", base)]).stdout)[0]
        self.assertNotIn("warnings", c)
        self.assertIsNone(c["checks"]["warnings"])

    def test_the_checks_beside_the_results_are_columns_in_the_tables_units(self):
        path = self.case("s.case", sample("sensible"))
        si = json.loads(run(["--format", "json", "--units", "si", path]).stdout)[0]
        for units, factor, header in (("si", 1, "Hs_opinion [W/m2K]"),
                                      ("engineering", 1 / 1.163, "Hs_opinion [kcal/m2hC]")):
            with self.subTest(units=units):
                row = csv_rows(run(["--format", "csv", "--units", units, "--columns",
                                    "vapour_space,shell,Hs_opinion", path]))[0]
                self.assertEqual(row["vapour_space"], "smallest")
                self.assertGreater(float(row["shell [mm]"]), 0)
                hs = si["boiling_opinion"]["Hs_opinion"]["value"]
                self.assertAlmostEqual(float(row[header]), hs * factor, delta=1e-9 * hs)
                # json: the csv's keys, cells and units.
                case = json.loads(run(["--format", "json", "--units", units, "--columns",
                                       "vapour_space,shell,Hs_opinion", path]).stdout)[0]
                self.assertEqual(case["vapour_space"]["vapour_space"], "smallest")
                self.assertEqual(case["vapour_space"]["shell"],
                                 {"value": float(row["shell [mm]"]), "unit": "mm"})
                self.assertEqual(case["boiling_opinion"],
                                 {"Hs_opinion": {"value": float(row[header]),
                                                 "unit": header[12:-1]}})
        chosen = json.loads(run(["--format", "json", "--columns", "Qk", path]).stdout)[0]
        self.assertNotIn("vapour_space", chosen)

    def test_a_checked_shell_states_whether_it_passes_is_near_or_fails(self):
        # The sensible sample's level is 323.2 mm: 300 mm lies below it (no
        # surface), 400 mm leaves 76.8 mm of freeboard, 590 mm 266.8 mm (under
        # 275: near), 2000 mm plenty; no Dshell gives the smallest shell.
        base = sample("sensible")
        columns = ("vapour_space,freeboard,surface_velocity,surface_velocity/limit,"
                   "vapour_space_governs,vapour_space_meets,vapour_space_state")
        for shell, kind, governs, meets, state, surface in (
                ("300", "checked", "liquid_level", "no", "fail", False),
                ("400", "checked", "freeboard", "no", "fail", True),
                ("590", "checked", "freeboard", "yes", "near", True),
                ("2000", "checked", "freeboard", "yes", "pass", True),
                (None, "smallest", "freeboard", "yes", "", True)):
            with self.subTest(shell=shell):
                content = base + (b"Dshell = %s\n" % shell.encode() if shell else b"")
                path = self.case("v.case", content)
                row = csv_rows(run(["--format", "csv", "--columns", columns, path]))[0]
                self.assertEqual((row["vapour_space"], row["vapour_space_governs"],
                                  row["vapour_space_meets"], row["vapour_space_state"]),
                                 (kind, governs, meets, state))
                self.assertEqual(row["surface_velocity [m/s]"] != "", surface)
                self.assertEqual(row["surface_velocity/limit"] != "", surface)
                if shell:
                    self.assertAlmostEqual(float(row["freeboard [mm]"]), float(shell) - 323.2,
                                           delta=0.01)
                v = json.loads(run(["--format", "json", path]).stdout)[0]["vapour_space"]
                self.assertEqual((v["vapour_space"], v["vapour_space_governs"],
                                  v["vapour_space_meets"], v["vapour_space_state"]),
                                 (kind, governs, meets, state or None))
                self.assertEqual(v["surface_velocity"]["value"] is not None, surface)
                self.assertEqual(v["surface_velocity"]["unit"], "m/s")

    def test_one_spelling_per_unit(self):
        help_text = run(["--help"]).stdout.decode()
        self.assertRegex(help_text, r"Tso +9 .* ℃ \| K")
        self.assertNotIn("degC", help_text)
        path = self.case("s.case", sample("sensible"))
        header = run(["--format", "csv", path]).stdout.decode().splitlines()[0]
        self.assertIn("DPt [mmH2O]", header)
        self.assertNotIn("degC", header)


class Design(CaseDir):
    """--design: the smallest bundle or flow whose rating meets the duty;
    the saved case rated again meets it and one step less does not."""

    def rate(self, content):
        with open(self.path("r.case"), "wb") as f:
            f.write(content)
        done = run(["--format", "csv", "--columns", "outcome,Qk", self.path("r.case")])
        row = csv_rows(done)[0]
        # The binary32 value of its shortest text.
        return row["outcome"], struct.unpack("f", struct.pack("f", float(
            row[next(k for k in row if k.startswith("Qk"))] or "nan")))[0]

    def round_trip(self, content, key, duty, margin):
        base = self.path("base.case")
        with open(base, "wb") as f:
            f.write(content)
        saved = self.path("saved.case")
        done = run(["--design", "Qk=%r" % duty, "--adjust", key, "--margin", str(margin),
                    "--save", saved, "--format", "csv", "--columns", "design_answer,Qk", base])
        self.assertEqual(done.returncode, 0, done.stderr)
        answer = csv_rows(done)[0]["design_answer"]
        with open(saved, "rb") as f:
            saved_content = f.read()
        self.assertIn(("%s =  %s" % (key, answer)).encode(), saved_content)
        end, rated = self.rate(saved_content)
        # Qk is held in binary32: the duty is compared as one.
        target = struct.unpack("f", struct.pack("f", duty * (1 + margin / 100)))[0]
        self.assertEqual(end, "result")
        self.assertGreaterEqual(rated, target)
        less = {"Nt": lambda a: str(int(a) - 1), "TL": lambda a: str(int(a) - 1),
                "Win": previous_flow}[key](answer)
        lowest = {"Nt": "1", "TL": "100", "Win": "0.001"}[key]
        if answer != lowest:
            end, rated = self.rate(edited(saved_content, {key: " " + less}))
            self.assertFalse(end == "result" and rated >= target, (key, less, rated, target))
        return answer

    def test_the_eight_samples_round_trip(self):
        for kind, fin, si in VARIANTS:
            content = sample(kind, fin, si)
            keys = ("Nt", "TL", "Win") if kind == "sensible" else ("Nt", "TL")
            for key in keys:
                with self.subTest(kind=kind, fin=fin, si=si, key=key):
                    # The sample's own duty, 10 % short of it, and a margin on it.
                    _, duty = self.rate(content)
                    self.round_trip(content, key, duty * 0.9, 5)

    def test_random_cases_round_trip(self):
        import random
        rng = random.Random(23)
        for n in range(12):
            kind, fin, si = rng.choice(VARIANTS)
            content = edited(sample(kind, fin, si), {"TL": " %d" % rng.randrange(800, 4000),
                                                      "Nt": " %d" % rng.randrange(20, 400)})
            key = rng.choice(("Nt", "TL", "Win") if kind == "sensible" else ("Nt", "TL"))
            end, duty = self.rate(content)
            if end != "result":
                continue
            with self.subTest(n=n, kind=kind, fin=fin, si=si, key=key):
                self.round_trip(content, key, duty * rng.uniform(0.3, 1.2), rng.choice((0, 0, 10)))

    def test_bounds_unreachable_duties_and_stops_in_the_bracket(self):
        sensible = self.path("s.case")
        steam = self.path("st.case")
        with open(sensible, "wb") as f:
            f.write(sample("sensible"))
        with open(steam, "wb") as f:
            f.write(sample("steam"))
        columns = ["--format", "csv", "--columns", "design_answer,design_below,design_stops_in_bracket"]
        cases = [
            # A tiny duty: the smallest value of the grid, nothing below it.
            (["--design", "Qk=1", "--adjust", "Nt"] + columns + [sensible], 0, ("1", "", "0")),
            (["--design", "Qk=1", "--adjust", "TL"] + columns + [steam], 0, ("100", "", "0")),
        ]
        for args, status, expected in cases:
            with self.subTest(args=args[:4]):
                done = run(args)
                self.assertEqual(done.returncode, status, done.stderr)
                row = csv_rows(done)[0]
                self.assertEqual((row["design_answer"], row["design_below [kcal/h]"],
                                  row["design_stops_in_bracket"]), expected)
        # The smallest flow that rates at all: the flows below it stop, some of
        # them inside the bracket, and the one step below the answer does too.
        done = run(["--design", "Qk=1", "--adjust", "Win"] + columns + [sensible])
        row = csv_rows(done)[0]
        self.assertEqual(row["design_below [kcal/h]"], "")
        stops = int(row["design_stops_in_bracket"])
        self.assertGreater(stops, 0)
        with open(sensible, "rb") as f:
            below = edited(f.read(), {"Win": " " + previous_flow(row["design_answer"])})
        with open(self.path("below.case"), "wb") as f:
            f.write(below)
        self.assertEqual(run([self.path("below.case")]).returncode, 3)
        # The stops make the bracket's ratings ragged: it was scanned whole below
        # the answer, so no smaller value of it meets.
        done = run(["--design", "Qk=1", "--adjust", "Win", sensible])
        self.assertNotIn("may meet", done.stdout.decode().splitlines()[-1])
        refused = [
            (["--design", "Qk=1e9", "--adjust", "Nt", sensible], 5,
             "kettle-calc: design: Qk >= 1000000000 kcal/h (margin 0 %) is not reached with Nt from 1 to"
             " 100000: the best rated is "),
            (["--design", "Qk=1e9", "--adjust", "Win", sensible], 5, "is not reached with Win from 0.001 to 10000 t/h"),
            (["--design", "Qk=150000", "--adjust", "Win", steam], 1,
             "kettle-calc: --adjust Win needs a sensible-heat case (HeatMode 2)"),
            (["--design", "Qk=-5", "--adjust", "Nt", steam], 1, "--design wants a duty above 0"),
        ]
        for args, status, message in refused:
            with self.subTest(args=args[:4]):
                done = run(args)
                self.assertEqual(done.returncode, status)
                self.assertEqual(done.stdout, b"")
                self.assertIn(message, done.stderr.decode())
                self.assertEqual(len(done.stderr.decode().splitlines()), 1)

    def test_the_outputs_of_a_design(self):
        path = self.path("s.case")
        with open(path, "wb") as f:
            f.write(sample("sensible"))
        args = ["--design", "Qk=150000", "--adjust", "Nt", path]
        report = run(args).stdout.decode().splitlines()
        self.assertEqual(report[-1], "design: Nt = 100 meets Qk >= 150000 kcal/h (margin 0 %) with"
                         " 150158.92 kcal/h; Nt = 99 gives 148628.58 kcal/h (15 ratings)")
        case = run(args + ["--format", "case"]).stdout.decode()
        self.assertEqual(case.splitlines()[0], "# kettle-calc " + report[-1])
        self.assertIn("\nNt =  100\n", case)
        c = json.loads(run(args + ["--format", "json"]).stdout)[0]
        self.assertEqual(c["design"]["design_adjust"], "Nt")
        self.assertEqual(c["design"]["design_duty"], {"value": 150000, "unit": "kcal/h"})
        self.assertEqual(c["design"]["design_ratings"]["value"], 15)


class Convert(CaseDir):
    """--convert: the case typed in the other unit system rates the same duty."""

    def duty(self, path):
        done = run(["--format", "json", "--columns", "Qk", path])
        self.assertEqual(done.returncode, 0, done.stderr)
        return json.loads(done.stdout)[0]["results"]["Qk"]["value"]

    def test_the_converted_case_and_its_round_trip_rate_the_same_duty(self):
        for kind, fin, si in VARIANTS:
            with self.subTest(kind=kind, fin=fin, si=si):
                original = self.case("o.case", sample(kind, fin, si))
                there = "engineering" if si else "si"
                done = run(["--convert", there, original])
                self.assertEqual(done.returncode, 0, done.stderr)
                converted = self.case("c.case", done.stdout)
                self.assertIn(b"UnitSys = " + (b"1" if si else b"2"), done.stdout)
                back = run(["--convert", "si" if si else "engineering", converted])
                self.assertEqual(back.returncode, 0, back.stderr)
                returned = self.case("r.case", back.stdout)
                qk = self.duty(original)
                self.assertLessEqual(abs(self.duty(converted) / qk - 1), 1e-5)
                self.assertLessEqual(abs(self.duty(returned) / qk - 1), 1e-6)
                # A case already in the system asked for is printed as it stands.
                same = run(["--convert", "si" if si else "engineering", original])
                self.assertEqual((same.returncode, same.stdout), (0, sample(kind, fin, si)))

    def test_the_check_keys_go_with_the_case(self):
        text = sample("steam") + b"Dshell = 600\nPc = 48.7\nM = 58.12\n"
        done = run(["--convert", "si", self.case("o.case", text)])
        self.assertEqual(done.returncode, 0, done.stderr)
        lines = done.stdout.decode().splitlines()
        self.assertIn("Dshell = 600", lines)
        self.assertIn("M = 58.12", lines)
        pc = [float(l.split("=")[1]) for l in lines if l.startswith("Pc =")]
        self.assertEqual(len(pc), 1)
        self.assertAlmostEqual(pc[0], 48.7 * 0.0980665, places=6)

    def test_refusals(self):
        path = self.case("o.case", sample("steam"))
        for args, message in [
                (["--convert", "metric", path], '--convert wants si or engineering (got "metric")'),
                (["--convert", "si", path, path], "--convert takes one case file"),
                (["--convert", "si", "--format", "csv", path], "--convert takes only one case file"),
                (["--convert", "si", self.case("bad.case", b"TL 2000\n")], ":1: expected"),
                (["--convert", "si", self.path("missing.case")], "cannot read")]:
            with self.subTest(args=args[:3]):
                done = run(args)
                self.assertEqual((done.returncode, done.stdout), (1, b""))
                self.assertIn(message.encode(), done.stderr)


class Writers(CaseDir):
    """Where the output goes: a pipe whose reader has gone, a FIFO."""

    def test_a_closed_pipe_is_status_1_and_one_line(self):
        path = self.case("s.case", sample("sensible"))
        for args in ([], ["--vary", "TL=1000:3000:10"], ["--design", "Qk=150000", "--adjust", "Nt"]):
            with self.subTest(args=args):
                read, write = os.pipe()
                os.close(read)
                try:
                    done = subprocess.run([CALC] + args + [path], stdout=write, stderr=subprocess.PIPE)
                finally:
                    os.close(write)
                self.assertEqual(done.returncode, 1)
                self.assertEqual(done.stderr, b"kettle-calc: cannot write to standard output\n")

    def test_save_takes_a_fifo_by_the_rule_of_pdf(self):
        path = self.case("s.case", sample("sensible"))
        fifo = os.path.join(self.dir.name, "saved.case")
        os.mkfifo(fifo)
        args = ["--design", "Qk=150000", "--adjust", "Nt"]
        # No reader: refused at once, not waited on.
        done = subprocess.run([CALC] + args + ["--save", fifo, path], capture_output=True, timeout=60)
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stdout, b"")
        self.assertEqual(done.stderr, ("kettle-calc: cannot write the case file %s: a FIFO that no one"
                                       " reads\n" % fifo).encode())
        # A reader there: it gets the case, as --format case writes it.
        reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
        try:
            done = subprocess.run([CALC] + args + ["--save", fifo, path], capture_output=True, timeout=60)
            got = b""
            while True:
                try:
                    chunk = os.read(reader, 65536)
                except BlockingIOError:
                    continue
                if not chunk:
                    break
                got += chunk
        finally:
            os.close(reader)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(got, run(args + ["--format", "case", path]).stdout)


if __name__ == "__main__":
    CALC = sys.argv.pop(1)
    unittest.main(verbosity=1)
