"""The Python module against the batch tool: the same rows, rules, numbers and records."""

import csv
import io
import json
import math
import os
import subprocess
import tempfile
import unittest

import numpy as np
import pandas as pd

import quarn

BATCH = os.environ["QUARN_BATCH"]
DATABASE = os.environ["QUARN_DATABASE"]
EXAMPLE = os.environ["QUARN_EXAMPLE_CSV"]


def batch(args, stdin_text=None):
    """quarn-batch's standard output and error lines."""
    run = subprocess.run([BATCH, *args], input=stdin_text, capture_output=True, text=True, check=False)
    return run.stdout, [line for line in run.stderr.splitlines() if line]


def batch_csv(args, stdin_text=None):
    out, err = batch(["--format", "csv", *args], stdin_text)
    return list(csv.DictReader(io.StringIO(out))), err


def frame_csv(frame):
    return frame.to_csv(index=False)


class Fixture:
    example = pd.read_csv(EXAMPLE)

    @classmethod
    def with_bad_rows(cls):
        """The example with a negative molar mass, an empty one and a fourth type, under a text index."""
        rows = pd.concat([cls.example, cls.example], ignore_index=True)
        rows.loc[1, "MolMass"] = -5
        rows.loc[3, "MolMass"] = np.nan
        rows.loc[4, "ChemType"] = 4
        rows.index = ["a", "b", "c", "d", "e", "f"]
        return rows


class SameAsBatchTool(unittest.TestCase):
    def assert_summary_equal(self, result, batch_rows):
        self.assertEqual(len(result), len(batch_rows))
        self.assertEqual(list(result.columns), list(batch_rows[0].keys()))
        for (_, got), want in zip(result.iterrows(), batch_rows):
            self.assertEqual(got["ChemName"], want["ChemName"])
            self.assertEqual(got["ChemType"], int(want["ChemType"]))
            for column in quarn.SUMMARY_COLUMNS:
                # The batch tool writes the shortest text of each single-precision number.
                self.assertEqual(np.float32(got[column]), np.float32(want[column]), (want["ChemName"], column))

    def test_database_as_batch_tool(self):
        chemicals = quarn.read_database(DATABASE)
        self.assertEqual(list(chemicals.columns), quarn.CHEMICAL_COLUMNS)
        rows, err = batch_csv(["--db", DATABASE])
        self.assertEqual(err, [])
        self.assertEqual(list(chemicals["ChemName"]), [r["ChemName"] for r in rows])
        self.assert_summary_equal(quarn.compute(chemicals), rows)

    def test_emissions_and_screening_as_batch_tool(self):
        rows, _ = batch_csv(["--input", EXAMPLE, "--emissions", "0,250.5,10,3", "--screening"])
        result = quarn.compute(Fixture.example, emissions=(0, 250.5, 10, 3))
        self.assert_summary_equal(result, [{k: r[k] for k in list(r)[: 2 + 33]} for r in rows])
        screened = quarn.screening(Fixture.example)
        self.assertEqual(list(screened.columns), ["ChemName", "ChemType", *quarn.SCREENING_COLUMNS])
        for (_, got), want in zip(screened.iterrows(), rows):
            for column in quarn.SCREENING_COLUMNS:
                self.assertEqual(got[column], float(want[column]), column)

    def test_record_is_the_json_line(self):
        out, _ = batch(["--input", EXAMPLE, "--emissions", "5,0,0,1"])
        lines = [json.loads(line) for line in out.splitlines()]
        for (_, row), want in zip(Fixture.example.iterrows(), lines):
            self.assertEqual(quarn.compute_record(row, emissions=(5, 0, 0, 1)), want)
        self.assertEqual(quarn.compute_record(Fixture.example.iloc[0].to_dict(), emissions=(5, 0, 0, 1)), lines[0])

    def test_failed_rows_as_batch_tool(self):
        chemicals = Fixture.with_bad_rows()
        _, err = batch_csv(["--input", "-"], frame_csv(chemicals))
        self.assertEqual(len(err), 3)
        # "row N ("NAME"): FIELD: TITLE: PROMPT" -> "FIELD: TITLE: PROMPT"
        messages = [line.split(": ", 1)[1] for line in err]

        result = quarn.compute(chemicals, errors="coerce")
        self.assertEqual(list(result.index), list(chemicals.index))
        self.assertEqual(list(result.columns), ["ChemName", "ChemType", *quarn.SUMMARY_COLUMNS, "error"])
        self.assertEqual(list(result["error"].dropna()), messages)
        self.assertEqual(list(result.index[result["error"].notna()]), ["b", "d", "e"])
        failed = result.loc[["b", "d", "e"]]
        self.assertTrue(failed[quarn.SUMMARY_COLUMNS].isna().all().all())
        self.assertTrue(failed["ChemType"].isna().all())
        self.assertFalse(result.loc[["a", "c", "f"], quarn.SUMMARY_COLUMNS].isna().any().any())

        with self.assertRaises(quarn.InputError) as raised:
            quarn.compute(chemicals)
        e = raised.exception
        self.assertEqual(str(e), "row 'b' (\"Cadmium\"): " + messages[0])
        self.assertEqual((e.row, e.column), ("b", "MolMass"))
        # The rules' wording for programs: the value and what the rule asks.
        self.assertIn("is negative; a molar mass must be above 0", e.problem)
        with self.assertRaises(quarn.InputError):
            quarn.compute_record(chemicals.loc["e"])

    def test_nan_is_an_empty_cell(self):
        # The same rows through the batch tool with empty cells: a type 1
        # chemical with no partition coefficients, a chemical without a name.
        chemicals = Fixture.example.copy()
        chemicals.loc[0, "ChemName"] = np.nan
        _, err = batch_csv(["--input", "-"], frame_csv(chemicals))
        result = quarn.compute(chemicals, errors="coerce")
        self.assertEqual(list(result["error"].dropna()), [line.split(": ", 1)[1] for line in err])
        self.assertEqual(result["error"].notna().tolist(), [True, False, False])


class Uncertainty(unittest.TestCase):
    def test_as_batch_tool(self):
        rows, err = batch_csv(["--input", EXAMPLE, "--uncertainty", "300", "--seed", "7", "--cf", "HL_h Air=10",
                               "--cf", "Emission Water=2", "--emissions", "1000,500,0,0"])
        self.assertEqual(err, [])
        result = quarn.uncertainty(Fixture.example, 300, 7, cf={"hl_h air": 10, "Emission Water": 2},
                                   emissions=(1000, 500, 0, 0))
        columns = [c for c in rows[0] if c.endswith(("_P2.5", "_P50", "_P97.5", "_Cf"))]
        columns += ["Uncertainty_Used", "Uncertainty_Faulted", "Uncertainty_Redrawn"]
        self.assertEqual(list(result.columns), ["ChemName", "ChemType", *columns])
        for (_, got), want in zip(result.iterrows(), rows):
            for column in columns:
                if want[column] == "":
                    self.assertTrue(math.isnan(got[column]), column)
                else:
                    self.assertEqual(got[column], float(want[column]), column)
        # A part of the table, numbered from its place in it, gives the numbers of the whole.
        part = quarn.uncertainty(Fixture.example.iloc[1:], 300, 7, cf={"hl_h air": 10, "Emission Water": 2},
                                 emissions=(1000, 500, 0, 0), first_row=2)
        pd.testing.assert_frame_equal(part, result.iloc[1:], check_exact=True)

    def test_bad_arguments(self):
        cases = {
            "no samples": dict(n=0, seed=1),
            "a fraction of samples": dict(n=2.5, seed=1),
            "negative seed": dict(n=10, seed=-1),
            "unknown input": dict(n=10, seed=1, cf={"HL_h Moon": 2}),
            "factor below 1": dict(n=10, seed=1, cf={"HL_h Air": 0.5}),
            "factor as text": dict(n=10, seed=1, cf={"HL_h Air": "2"}),
        }
        for case, arguments in cases.items():
            with self.subTest(case):
                with self.assertRaises(quarn.InputError):
                    quarn.uncertainty(Fixture.example, **arguments)


class TimeCourse(unittest.TestCase):
    def test_as_batch_tool(self):
        rows, err = batch_csv(["--input", EXAMPLE, "--time-course", "--emissions", "0,100,10,0"])
        self.assertEqual(err, [])
        result = quarn.time_course(Fixture.example, emissions=(0, 100, 10, 0))
        columns = ["Rise50_h", "Rise95_h", "Clear50_h", "Clear95_h"]
        self.assertEqual(list(result.columns), ["ChemName", "ChemType", *columns])
        for (_, got), want in zip(result.iterrows(), rows):
            for column in columns:
                self.assertEqual(got[column], float(want[column]), column)


class Frames(unittest.TestCase):
    def test_text_where_a_number_belongs(self):
        cases = {
            "text": ["78.11", 112.41, 355.77],
            "one word": [78.11, "heavy", 355.77],
            "true/false": [True, False, True],
            "dates": pd.to_datetime(["2020-01-01"] * 3),
            "string dtype": pd.array(["1", "2", "3"], dtype="string"),
        }
        for case, values in cases.items():
            with self.subTest(case):
                chemicals = Fixture.example.copy()
                chemicals["MolMass"] = values
                for errors in ("raise", "coerce"):
                    with self.assertRaises(quarn.InputError) as raised:
                        quarn.compute(chemicals, errors=errors)
                    self.assertEqual(raised.exception.column, "MolMass")
                    self.assertIn('"MolMass"', str(raised.exception))

    def test_numbers_in_other_column_types(self):
        chemicals = Fixture.example.copy()
        want = quarn.compute(chemicals)
        chemicals["MolMass"] = chemicals["MolMass"].astype(object)
        chemicals["ChemType"] = chemicals["ChemType"].astype("Int64")
        chemicals["LogKow"] = chemicals["LogKow"].astype("Float64")  # <NA> where type 2 and 3 have nothing
        self.assertTrue(chemicals["LogKow"].isna().any())
        pd.testing.assert_frame_equal(quarn.compute(chemicals), want)

    def test_bad_tables_and_arguments(self):
        example = Fixture.example
        twice = example.rename(columns={"DataTempC": "datatempc"}).assign(DataTempC=25)
        cases = [
            ("a column twice", lambda: quarn.compute(twice), quarn.InputError, '"DataTempC" twice'),
            ("no half-lives", lambda: quarn.compute(example.drop(columns=["HL_h Soil"])), quarn.InputError,
             '"HL_h Soil"'),
            ("not a frame", lambda: quarn.compute([1, 2, 3]), TypeError, "DataFrame"),
            ("unknown errors", lambda: quarn.compute(example, errors="ignore"), ValueError, "errors"),
            ("no emission", lambda: quarn.compute(example, emissions=(0, 0, 0, 0)), quarn.InputError, "emissions"),
            ("negative emission", lambda: quarn.compute(example, emissions=(1, -1, 1, 0)), quarn.InputError,
             "emission into water"),
            ("three emissions", lambda: quarn.compute(example, emissions=(1, 1, 1)), quarn.InputError, "four"),
            ("text emission", lambda: quarn.compute(example, emissions=(1, None, 1, 1)), quarn.InputError,
             "None"),
            ("a record of nothing", lambda: quarn.compute_record(3), TypeError, "Series"),
        ]
        for case, call, error, text in cases:
            with self.subTest(case):
                with self.assertRaises(error) as raised:
                    call()
                self.assertIn(text, str(raised.exception))

    def test_columns_no_row_needs_may_be_absent(self):
        type1 = Fixture.example.iloc[[0]]
        lean = type1.drop(columns=[c for c in quarn.CHEMICAL_COLUMNS[8:20]] + ["Source"])
        pd.testing.assert_frame_equal(quarn.compute(lean), quarn.compute(type1))
        # A type 2 chemical needs them: refused naming them, as the batch tool does.
        cadmium = Fixture.example.iloc[[1]].drop(columns=["K_Fish_Water (L/kg)"])
        _, err = batch_csv(["--input", "-"], frame_csv(cadmium))
        with self.assertRaises(quarn.InputError) as raised:
            quarn.compute(cadmium)
        self.assertEqual(str(raised.exception), "row 1 (\"Cadmium\"): " + err[0].split(": ", 1)[1])

    def test_empty_frames(self):
        want = ["ChemName", "ChemType", *quarn.SUMMARY_COLUMNS]
        for case, frame in {"no columns": pd.DataFrame(), "columns": Fixture.example.iloc[:0]}.items():
            with self.subTest(case):
                result = quarn.compute(frame)
                self.assertEqual((len(result), list(result.columns)), (0, want))
                self.assertEqual(list(quarn.compute(frame, errors="coerce").columns), [*want, "error"])
                self.assertEqual(len(quarn.screening(frame)), 0)

    def test_index_kept(self):
        chemicals = Fixture.example.iloc[[2, 0, 1]]
        chemicals.index = pd.Index([30, 10, 20], name="id")
        result = quarn.compute(chemicals)
        pd.testing.assert_index_equal(result.index, chemicals.index)
        self.assertEqual(list(result["ChemName"]), list(chemicals["ChemName"]))

    def test_read_database_failures(self):
        with tempfile.TemporaryDirectory() as folder:
            not_a_database = os.path.join(folder, "x.mdb")
            with open(not_a_database, "w") as f:
                f.write("ChemName\n")
            for path in (os.path.join(folder, "missing.mdb"), not_a_database):
                with self.subTest(path):
                    with self.assertRaises(OSError):
                        quarn.read_database(path)


if __name__ == "__main__":
    unittest.main()
