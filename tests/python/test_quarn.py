"""The Python module against the batch tool: the same rows, rules, numbers and records."""

import csv
import io
import json
import math
import importlib.util
import os
import subprocess
import sys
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
        self.assertEqual(list(result.columns), [*batch_rows[0].keys(), "error"])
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
        self.assertEqual(list(screened.columns), ["ChemName", "ChemType", *quarn.SCREENING_COLUMNS, "error"])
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
        counts = ["Uncertainty_Used", "Uncertainty_Faulted", "Uncertainty_Redrawn"]
        self.assertEqual(list(result.columns), ["ChemName", "ChemType", *columns, *counts, "error"])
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
        self.assertEqual(list(result.columns), ["ChemName", "ChemType", *columns, "error"])
        for (_, got), want in zip(result.iterrows(), rows):
            for column in columns:
                self.assertEqual(got[column], float(want[column]), column)


class OwnEmissions(unittest.TestCase):
    """A row's own emission columns, read as quarn-batch reads them from the same CSV."""

    @staticmethod
    def inventory():
        # Headers in any letter case; an empty cell takes the run's emission.
        chemicals = Fixture.example.copy()
        chemicals["emission_air_kg_h"] = [5.0, np.nan, 0.0]
        chemicals["Emission_Water_kg_h"] = pd.array([pd.NA, 40, 0], dtype="Int64")
        chemicals["EMISSION_SOIL_KG_H"] = [None, None, 2.5]
        return chemicals

    def test_as_batch_tool(self):
        chemicals = self.inventory()
        rows, err = batch_csv(["--input", "-", "--emissions", "1000,500,0,0", "--time-course", "--uncertainty", "200",
                               "--seed", "4", "--cf", "Emission Air=2"], frame_csv(chemicals))
        self.assertEqual(err, [])
        SameAsBatchTool.assert_summary_equal(self, quarn.compute(chemicals, emissions=(1000, 500, 0, 0)),
                                             [{k: r[k] for k in list(r)[: 2 + 33]} for r in rows])
        times = quarn.time_course(chemicals, emissions=(1000, 500, 0, 0))
        uncertain = quarn.uncertainty(chemicals, 200, 4, cf={"Emission Air": 2}, emissions=(1000, 500, 0, 0))
        for result, columns in ((times, quarn.TIME_COURSE_COLUMNS),
                                (uncertain, [c for c in uncertain.columns if c.startswith("L3_")])):
            self.assertTrue(columns)
            for (_, got), want in zip(result.iterrows(), rows):
                for column in columns:
                    self.assertEqual(got[column], float(want[column]), column)

    def test_empty_cells_take_the_emissions_argument(self):
        chemicals = self.inventory()
        # air, water, soil, sediment: the row's own where it has them, else the argument's.
        want = [[5, 500, 7, 1], [1000, 40, 7, 1], [0, 0, 2.5, 1]]
        for (_, row), rates in zip(chemicals.iterrows(), want):
            record = quarn.compute_record(row, emissions={"air": 1000, "water": 500, "soil": 7, "sediment": 1})
            self.assertEqual(record["Emissions"]["RateL3KgH"], rates)
        # Without a cell of its own (or without the columns) a row takes the argument.
        record = quarn.compute_record(Fixture.example.iloc[1], emissions=(3, 0, 0, 0))
        self.assertEqual(record["Emissions"]["RateL3KgH"], [3, 0, 0, 0])

    def test_bad_cells_are_their_rows_errors(self):
        chemicals = self.inventory()
        chemicals["Emission_Water_kg_h"] = [np.nan, -2.0, np.nan]
        _, err = batch_csv(["--input", "-", "--emissions", "0,7,0,0"], frame_csv(chemicals))
        messages = [line.split(": ", 1)[1] for line in err]
        self.assertEqual(len(messages), 1)
        self.assertTrue(messages[0].startswith("Emission_Water_kg_h: -2 is negative"), messages)
        for function in (quarn.compute, quarn.time_course, lambda c, **k: quarn.uncertainty(c, 50, 1, **k)):
            result = function(chemicals, emissions=(0, 7, 0, 0), errors="coerce")
            self.assertEqual(result["error"].tolist(), [None, messages[0], None])
            self.assertTrue(result.loc[[1]].drop(columns=["ChemName", "error"]).isna().all().all())
            self.assertFalse(result.loc[[0, 2]].drop(columns=["error"]).isna().any().any())
        # The screening emits on its own, yet refuses the row as quarn-batch --screening does.
        self.assertEqual(quarn.screening(chemicals, errors="coerce")["error"].tolist(), [None, messages[0], None])
        with self.assertRaises(quarn.InputError) as raised:
            quarn.compute(chemicals, emissions=(0, 7, 0, 0))
        self.assertEqual((raised.exception.row, raised.exception.column), (1, "Emission_Water_kg_h"))
        with self.assertRaises(quarn.InputError):
            quarn.compute_record(chemicals.iloc[1], emissions=(0, 7, 0, 0))
        # Text where a number belongs; a row whose emissions add up to nothing.
        chemicals["emission_air_kg_h"] = pd.Series(["much", np.nan, 0.0], dtype=object)
        chemicals.loc[2, ["Emission_Water_kg_h", "EMISSION_SOIL_KG_H"]] = 0.0
        result = quarn.compute(chemicals, emissions=(0, 7, 0, 0), errors="coerce")
        self.assertTrue(result.loc[0, "error"].startswith("Emission_Air_kg_h: 'much' is not a number"), result)
        self.assertEqual(result.loc[2, "error"], "the emissions add up to 0; at least one must be above 0")


class Frames(unittest.TestCase):
    def test_text_where_a_number_belongs(self):
        # Raised naming the row and column; with errors="coerce" only that
        # row has no results and says why, as pd.to_numeric(errors="coerce").
        mass = list(Fixture.example["MolMass"])
        cases = {
            "text": ([str(mass[0]), *mass[1:]], [0]),
            "one word": ([mass[0], "heavy", mass[2]], [1]),
            "true/false": ([True, False, True], [0, 1, 2]),
            "dates": (pd.to_datetime(["2020-01-01"] * 3), [0, 1, 2]),
            "string dtype": (pd.array([str(m) for m in mass], dtype="string"), [0, 1, 2]),
            "beyond a double": (pd.Series([mass[0], 10**400, mass[2]], dtype=object), [1]),
        }
        want = quarn.compute(Fixture.example)
        for case, (values, bad) in cases.items():
            with self.subTest(case):
                what = "is beyond the range of a number" if case == "beyond a double" else "is not a number"
                chemicals = Fixture.example.copy()
                chemicals["MolMass"] = values
                with self.assertRaises(quarn.InputError) as raised:
                    quarn.compute(chemicals)
                e = raised.exception
                self.assertEqual((e.row, e.column), (bad[0], "MolMass"))
                self.assertIn(what, e.problem)
                self.assertTrue(str(e).startswith(f'row {bad[0]} ("{chemicals.loc[bad[0], "ChemName"]}"): MolMass: '))
                result = quarn.compute(chemicals, errors="coerce")
                self.assertEqual(list(result.index[result["error"].notna()]), bad)
                self.assertTrue(all(m.startswith("MolMass: ") and what in m for m in result["error"].dropna()))
                self.assertTrue(result.loc[bad, quarn.SUMMARY_COLUMNS].isna().all().all())
                self.assertTrue(result.loc[bad, "ChemType"].isna().all())
                good = [i for i in range(3) if i not in bad]
                pd.testing.assert_frame_equal(result.loc[good], want.loc[good])

    def test_missing_values_are_empty_cells(self):
        # pd.NA, pd.NaT, None and NaN are all an empty cell, in the name
        # column as in number columns: the same refusal as quarn-batch's.
        for missing in (pd.NA, pd.NaT, None, np.nan):
            with self.subTest(repr(missing)):
                chemicals = Fixture.example.astype({"ChemName": "string"} if missing is pd.NA else {})
                chemicals = chemicals.astype({"MolMass": object})
                chemicals.loc[0, "ChemName"] = missing
                chemicals.loc[2, "MolMass"] = missing
                result = quarn.compute(chemicals, errors="coerce")
                self.assertEqual(list(result["error"].isna()), [False, True, False])
                # The program wording of an empty field, as quarn-batch's.
                self.assertTrue(result.loc[0, "error"].startswith("ChemName: empty"), result.loc[0, "error"])
                self.assertTrue(result.loc[2, "error"].startswith("MolMass: empty"), result.loc[2, "error"])
                with self.assertRaises(quarn.InputError) as raised:
                    quarn.compute(chemicals)
                self.assertEqual((raised.exception.row, raised.exception.column), (0, "ChemName"))

    def test_a_name_that_is_no_text(self):
        chemicals = Fixture.example.copy()
        chemicals.loc[1, "ChemName"] = "Cd\udcff"  # os.fsdecode of a stray byte
        with self.assertRaises(quarn.InputError) as raised:
            quarn.compute(chemicals)
        self.assertEqual((raised.exception.row, raised.exception.column), (1, "ChemName"))
        self.assertIn("not a character", raised.exception.problem)
        result = quarn.compute(chemicals, errors="coerce")
        self.assertEqual(list(result["error"].notna()), [False, True, False])
        self.assertTrue(result.loc[1, "error"].startswith("ChemName: "))
        self.assertEqual(result.loc[1, "ChemName"], "Cd\udcff")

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
        want = ["ChemName", "ChemType", *quarn.SUMMARY_COLUMNS, "error"]
        for case, frame in {"no columns": pd.DataFrame(), "columns": Fixture.example.iloc[:0]}.items():
            with self.subTest(case):
                result = quarn.compute(frame)
                self.assertEqual((len(result), list(result.columns)), (0, want))
                self.assertEqual(list(quarn.compute(frame, errors="coerce").columns), want)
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


class Arguments(unittest.TestCase):
    """Arguments of odd types or values: each refused naming the argument, none passed on."""

    def test_refused(self):
        example = Fixture.example
        cases = [
            ("emissions as text", lambda: quarn.compute(example, emissions="1234"), quarn.InputError, "emissions"),
            ("emissions, a dict lacking one", lambda: quarn.compute(example, emissions={"air": 1, "water": 1,
             "soil": 1}), quarn.InputError, "sediment is missing"),
            ("emissions, an unknown key", lambda: quarn.compute(example, emissions={"air": 1, "water": 1, "soil": 1,
             "sediment": 0, "moon": 1}), quarn.InputError, "'moon'"),
            ("emissions, a key twice", lambda: quarn.compute(example, emissions={"air": 1, "Air": 2, "water": 1,
             "soil": 1, "sediment": 0}), quarn.InputError, "twice"),
            ("emission beyond a double", lambda: quarn.compute(example, emissions=(10**400, 0, 0, 0)),
             quarn.InputError, "emissions"),
            ("cf as text", lambda: quarn.uncertainty(example, 10, 1, cf="HL_h Air=2"), TypeError, "cf"),
            ("cf as a list", lambda: quarn.uncertainty(example, 10, 1, cf=[("HL_h Air", 2)]), TypeError, "cf"),
            ("cf beyond a double", lambda: quarn.uncertainty(example, 10, 1, cf={"HL_h Air": 10**400}),
             quarn.InputError, "HL_h Air"),
            ("cf above 100", lambda: quarn.uncertainty(example, 10, 1, cf={"HL_h Air": 100.5}), quarn.InputError,
             "from 1 to 100"),
            ("cf twice", lambda: quarn.uncertainty(example, 10, 1, cf={"HL_h Air": 2, "hl_h air ": 3}),
             quarn.InputError, "twice"),
            ("first_row a fraction", lambda: quarn.uncertainty(example, 10, 1, first_row=1.5), TypeError,
             "first_row"),
            ("first_row 0", lambda: quarn.uncertainty(example, 10, 1, first_row=0), ValueError, "first_row"),
            ("first_row negative", lambda: quarn.uncertainty(example, 10, 1, first_row=-5), ValueError, "first_row"),
            ("first_row past a long", lambda: quarn.uncertainty(example, 10, 1, first_row=2**63), ValueError,
             "first_row"),
            ("last row past a long", lambda: quarn.uncertainty(example, 10, 1, first_row=2**63 - 2), ValueError,
             "first_row"),
            ("statistics unknown", lambda: quarn.uncertainty(example, 10, 1, statistics=["P99"]), ValueError,
             "statistics"),
            ("statistics as text", lambda: quarn.uncertainty(example, 10, 1, statistics="Mean"), TypeError,
             "statistics"),
            ("series before its stop", lambda: quarn.time_course_series(example.iloc[0], t_stop=10, t_end=5),
             ValueError, "t_stop"),
            ("series of few points", lambda: quarn.time_course_series(example.iloc[0], points=10), ValueError,
             "points"),
        ]
        for case, call, error, text in cases:
            with self.subTest(case):
                with self.assertRaises(error) as raised:
                    call()
                self.assertIn(text, str(raised.exception))

    def test_emissions_as_a_dict(self):
        want = quarn.compute(Fixture.example, emissions=(5, 0, 2.5, 1))
        got = quarn.compute(Fixture.example, emissions={"sediment": 1, "Soil": 2.5, "air": 5, "water": 0})
        pd.testing.assert_frame_equal(got, want)

    def test_last_possible_first_row(self):
        # The last row of the table is numbered 2**63 - 1, the largest a run can number.
        result = quarn.uncertainty(Fixture.example, 10, 1, first_row=2**63 - 3)
        self.assertFalse(result["error"].notna().any())


class Types(unittest.TestCase):
    def test_dtypes_are_the_same_everywhere(self):
        example = Fixture.example
        results = {
            "read_database": quarn.read_database(DATABASE),
            "compute": quarn.compute(example),
            "screening": quarn.screening(example),
            "time_course": quarn.time_course(example),
            "uncertainty": quarn.uncertainty(example, 20, 1, statistics=quarn.UNCERTAINTY_STATISTICS),
        }
        for name, result in results.items():
            with self.subTest(name):
                self.assertEqual(result["ChemType"].dtype, pd.Int64Dtype())
                numbers = result.drop(columns=["ChemName", "ChemType", "error", "Uncertainty_Used",
                                               "Uncertainty_Faulted", "Uncertainty_Redrawn"], errors="ignore")
                self.assertEqual(set(numbers.dtypes), {np.dtype("float64")})
        # Widened exactly: each number is a single-precision one.
        summary = results["compute"][quarn.SUMMARY_COLUMNS].to_numpy()
        np.testing.assert_array_equal(summary, summary.astype("float32").astype("float64"))
        # Both modes concatenate column by column.
        both = pd.concat([results["compute"], quarn.compute(Fixture.with_bad_rows(), errors="coerce")])
        self.assertEqual(both["ChemType"].dtype, pd.Int64Dtype())
        self.assertEqual(both["L3_TotalAmount_kg"].dtype, np.dtype("float64"))


class Package(unittest.TestCase):
    def test_version_and_metadata(self):
        import importlib.metadata

        self.assertRegex(quarn.__version__, r"^\d+\.\d+")
        self.assertEqual(importlib.metadata.version("quarn"), quarn.__version__)
        out, _ = batch(["--version"])
        self.assertIn(quarn.__version__, out)

    def test_stubs_match_the_functions(self):
        import ast
        import inspect

        folder = os.path.dirname(quarn.__file__)
        self.assertTrue(os.path.isfile(os.path.join(folder, "py.typed")))
        for module, stub in ((quarn, "__init__.pyi"), (quarn.dask if _has_dask() else None, "dask.pyi")):
            if module is None:
                continue
            with open(os.path.join(folder, stub), encoding="utf-8") as f:
                tree = ast.parse(f.read())
            stubbed = {node.name: [a.arg for a in node.args.args] for node in tree.body
                       if isinstance(node, ast.FunctionDef)}
            functions = {name for name in module.__all__ if inspect.isfunction(getattr(module, name))}
            self.assertEqual(set(stubbed), functions, stub)
            for name in functions:
                self.assertEqual(stubbed[name], list(inspect.signature(getattr(module, name)).parameters), name)


def _has_dask():
    try:
        import quarn.dask  # noqa: F401
    except ImportError:
        return False
    return True


class Analyses(unittest.TestCase):
    def test_uncertainty_of_the_screening_as_batch_tool(self):
        rows, err = batch_csv(["--input", EXAMPLE, "--uncertainty", "200", "--seed", "3", "--screening"])
        self.assertEqual(err, [])
        result = quarn.uncertainty(Fixture.example, 200, 3, screening=True)
        for column in ("Pov_d_P2.5", "Pov_d_P50", "Pov_d_P97.5", "CTD_km_Cf"):
            self.assertIn(column, result.columns)
            for (_, got), want in zip(result.iterrows(), rows):
                self.assertEqual(got[column], float(want[column]), column)

    def test_statistics(self):
        result = quarn.uncertainty(Fixture.example, 500, 9, statistics=["Mean", "P5", "P95", "P50"])
        default = quarn.uncertainty(Fixture.example, 500, 9)
        np.testing.assert_array_equal(result["L3_TotalAmount_kg_P50"], default["L3_TotalAmount_kg_P50"])
        self.assertNotIn("L3_TotalAmount_kg_P2.5", result.columns)
        p5, mean, p95 = (result[f"L3_TotalAmount_kg_{s}"] for s in ("P5", "Mean", "P95"))
        self.assertTrue(((p5 < mean) & (mean < p95)).all())
        self.assertEqual(list(result["Uncertainty_Used"]), [500] * 3)
        self.assertEqual(result["Uncertainty_Faulted"].dtype, pd.Int64Dtype())

    def test_redrawn_samples_are_counted(self):
        # A water solubility near the rules' lower limit makes draws the
        # rules refuse; each is drawn again and counted.
        chemicals = Fixture.example.copy()
        chemicals.loc[0, "WatSol_g"] = 1e-11
        out, _ = batch(["--input", "-", "--uncertainty", "300", "--seed", "5"], frame_csv(chemicals))
        want = [json.loads(line)["Uncertainty"] for line in out.splitlines()]
        result = quarn.uncertainty(chemicals, 300, 5)
        for (_, got), record in zip(result.iterrows(), want):
            self.assertEqual((got["Uncertainty_Used"], got["Uncertainty_Faulted"], got["Uncertainty_Redrawn"]),
                             (record["Used"], record["Faulted"], record["Redrawn"]))
        self.assertGreater(result.loc[0, "Uncertainty_Redrawn"], 0)

    def test_sensitivity_as_batch_tool(self):
        out, _ = batch(["--input", EXAMPLE, "--uncertainty", "10", "--cf", "HL_h Air=10"])
        records = [json.loads(line)["Sensitivity"] for line in out.splitlines()]
        result = quarn.sensitivity(Fixture.example, cf={"HL_h Air": 10})
        self.assertEqual(list(result.columns), ["ChemName", "Output", "Input", "S", "Share", "Cf", "error"])
        self.assertEqual(list(result.index.unique()), list(Fixture.example.index))
        for position, record in enumerate(records):
            rows = result.loc[position]
            got = {(o, i): (sv, share) for o, i, sv, share in zip(rows["Output"], rows["Input"], rows["S"],
                                                                  rows["Share"])}
            want = {(o, i): (record["Outputs"][o]["S"][i], record["Outputs"][o]["Share"][i])
                    for o in record["Outputs"] for i in record["Outputs"][o]["S"]}
            self.assertEqual(got.keys(), want.keys())
            for key, (sv, share) in want.items():
                self.assertEqual(got[key][1], share, key)
                if sv is None:
                    self.assertTrue(math.isnan(got[key][0]), key)
                else:
                    self.assertEqual(got[key][0], sv, key)
        self.assertEqual(set(result.loc[result["Input"] == "HL_h Air", "Cf"]), {10.0})
        coerced = quarn.sensitivity(Fixture.with_bad_rows(), errors="coerce")
        self.assertEqual(list(coerced.loc[coerced["error"].notna()].index), ["b", "d", "e"])

    def test_record_with_screening_and_time_course(self):
        out, _ = batch(["--input", EXAMPLE, "--screening", "--time-course", "--emissions", "5,0,0,1"])
        lines = [json.loads(line) for line in out.splitlines()]
        for (_, row), want in zip(Fixture.example.iterrows(), lines):
            self.assertEqual(quarn.compute_record(row, emissions=(5, 0, 0, 1), screening=True, time_course=True),
                             want)

    def test_time_course_series(self):
        benzene = Fixture.example.iloc[0]
        series = quarn.time_course_series(benzene, t_stop=100, t_end=300, points=400)
        self.assertEqual(list(series.columns), ["Time_h", "Air_kg", "Water_kg", "Soil_kg", "Sediment_kg",
                                                "Total_kg"])
        self.assertEqual(series["Time_h"].iloc[0], 0)
        self.assertEqual(series["Time_h"].iloc[-1], 300)
        self.assertEqual(series["Time_h"].iloc[series.attrs["stop_index"]], 100)
        parts = series[["Air_kg", "Water_kg", "Soil_kg", "Sediment_kg"]].sum(axis=1)
        np.testing.assert_allclose(parts, series["Total_kg"], rtol=1e-12)
        # It rises while emitted, to the characteristic time's half-way mark, and falls after the stop.
        stop = series.attrs["stop_index"]
        self.assertTrue((series["Total_kg"].diff().iloc[1:stop + 1] >= 0).all())
        self.assertTrue((series["Total_kg"].diff().iloc[stop + 1:] <= 0).all())
        with self.assertRaises(quarn.InputError):
            quarn.time_course_series(Fixture.with_bad_rows().loc["b"])


class Example(unittest.TestCase):
    @unittest.skipUnless(importlib.util.find_spec("matplotlib"), "matplotlib is not installed")
    def test_notebook_saves_its_figure_without_a_display(self):
        script = os.path.join(os.path.dirname(EXAMPLE), "screening-notebook.py")
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "MPLBACKEND")}
        # Run as a script, then asked for the axes it drew.
        code = ("import runpy, matplotlib.pyplot as plt; runpy.run_path(%r, run_name='__main__'); "
                "ax = plt.gcf().axes[0]; print(ax.get_xscale(), ax.get_yscale())" % script)
        with tempfile.TemporaryDirectory() as folder:
            run = subprocess.run([sys.executable, "-c", code], cwd=folder, env=env, capture_output=True, text=True,
                                 check=False)
            self.assertEqual(run.returncode, 0, run.stderr)
            path = os.path.join(folder, "screening-notebook.png")
            with open(path, "rb") as f:
                self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")
            self.assertIn("saved as screening-notebook.png", run.stdout)
            self.assertEqual(run.stdout.splitlines()[-1], "log log")


if __name__ == "__main__":
    unittest.main()
