"""Computing in environments of one's own from Python: names, dicts and lists, the rules, and quarn-batch's numbers."""

import csv
import io
import math
import os
import subprocess
import tempfile
import unittest

import dask.dataframe as dd
import numpy as np
import pandas as pd

import quarn
import quarn.dask

BATCH = os.environ["QUARN_BATCH"]
DBINIT = os.environ["QUARN_DBINIT"]
DATABASE = os.environ["QUARN_DATABASE"]
EU_FILE = os.environ["QUARN_EU_ENVIRONMENT_CSV"]
SHIPPED_CSV = os.environ["QUARN_SHIPPED_CSV"]

LAKE = {"EnvName": "Lake", "Depth_Water_m": 50, "AdvResTime_Water_h": 20000, "Depth_Sediment_L3_m": 0.02,
        "AdvResTime_Sediment_h": 0}


class Environments(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        # A database with the shipped environment, made as the build makes it.
        cls.database = os.path.join(cls.folder.name, "db.mdb")
        subprocess.run([DBINIT, SHIPPED_CSV, cls.database, EU_FILE], check=True, capture_output=True)
        cls.chemicals = quarn.read_database(DATABASE).head(6)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def batch_csv(self, args):
        run = subprocess.run([BATCH, "--db", self.database, "--format", "csv", *args], capture_output=True,
                             text=True, check=True)
        return list(csv.DictReader(io.StringIO(run.stdout)))

    def test_read_environments_lists_the_standard_and_the_shipped_preset(self):
        table = quarn.read_environments(self.database)
        self.assertEqual(list(table["EnvName"]), ["QUARN Standard", "EU regional (SimpleBox 4)"])
        self.assertTrue(table["ReadOnly"].all())
        self.assertEqual(list(table.columns[:3]), ["EnvName", "Notes", "ReadOnly"])
        self.assertEqual(list(table.columns[3:-2]), quarn.ENVIRONMENT_PARAMETERS)
        self.assertEqual(list(table["HalfLifeTemperatureRule"]), ["Q10", "Q10"])
        eu = table.iloc[1]
        self.assertEqual(eu["Area_m2"], np.float32(2.2957e11))
        self.assertEqual(eu["AdvResTime_Sediment_h"], 96000)
        self.assertTrue(math.isnan(table.iloc[0]["Depth_Soil_L3_m"]))  # derived from the Level I/II depth
        self.assertIn("SimpleBox 4", eu["Notes"])
        with self.assertRaises(OSError):
            quarn.read_environments(os.path.join(self.folder.name, "none.mdb"))

    def test_a_dict_or_a_row_computes_as_quarn_batch_in_the_same_environment(self):
        eu_row = quarn.read_environments(self.database).iloc[1]
        lake_file = os.path.join(self.folder.name, "lake.csv")
        with open(lake_file, "w") as f:
            f.write("Parameter,Value\n" + "".join(f"{k},{v}\n" for k, v in LAKE.items()))
        for environment, args in ((eu_row, ["--environment", "EU regional (SimpleBox 4)"]),
                                  (LAKE, ["--environment-file", lake_file])):
            ours = quarn.compute(self.chemicals, environment=environment)
            theirs = self.batch_csv(["--chemical", "Benzene", *args])[0]
            row = ours[ours["ChemName"] == "Benzene"].iloc[0]
            for column in quarn.SUMMARY_COLUMNS:
                self.assertEqual(np.float32(row[column]), np.float32(theirs[column]), column)

    def test_the_standard_by_name_is_the_default(self):
        pd.testing.assert_frame_equal(quarn.compute(self.chemicals),
                                      quarn.compute(self.chemicals, environment="quarn standard"))
        pd.testing.assert_frame_equal(quarn.screening(self.chemicals),
                                      quarn.screening(self.chemicals, environment={}).pipe(lambda f: f))

    def test_a_list_repeats_the_rows_per_environment_with_a_column(self):
        result = quarn.compute(self.chemicals, environment=[None, LAKE])
        self.assertEqual(list(result.columns[:3]), ["ChemName", "ChemType", "Environment"])
        n = len(self.chemicals)
        self.assertEqual(len(result), 2 * n)
        self.assertEqual(list(result["Environment"]), ["QUARN Standard"] * n + ["Lake"] * n)
        self.assertEqual(list(result.index), list(self.chemicals.index) * 2)
        alone = quarn.compute(self.chemicals, environment=LAKE)
        np.testing.assert_array_equal(result.iloc[n:]["L3_TotalAmount_kg"], alone["L3_TotalAmount_kg"])
        self.assertNotEqual(result.iloc[0]["L3_TotalAmount_kg"], result.iloc[n]["L3_TotalAmount_kg"])

    def test_every_analysis_computes_in_the_environment(self):
        kwargs = {"environment": LAKE}
        for function, args in ((quarn.screening, ()), (quarn.time_course, ()), (quarn.uncertainty, (200, 3))):
            standard = function(self.chemicals, *args)
            lake = function(self.chemicals, *args, **kwargs)
            self.assertEqual(list(standard.columns), list(lake.columns), function.__name__)
            numbers = standard.columns[2:]
            self.assertFalse(np.allclose(standard[numbers].to_numpy(float), lake[numbers].to_numpy(float)),
                             function.__name__)
        # Without burial alone, the closed system loses less: every
        # persistence is at least the Standard's.
        screened = quarn.screening(self.chemicals, environment=[None, {"AdvResTime_Sediment_h": 0}])
        n = len(self.chemicals)
        for column in ("Pov_Air_d", "Pov_Water_d", "Pov_Soil_d"):
            self.assertTrue((screened.iloc[n:][column].to_numpy() >= screened.iloc[:n][column].to_numpy()).all(),
                            column)

    def test_a_broken_or_unknown_environment_raises_input_error_naming_the_parameter(self):
        cases = [
            ({"VolFrac_SoilAir": 0.5}, "VolFrac_SoilSolids"),
            ({"WaterArea_m2": 2e11}, "WaterArea_m2"),
            ({"FishLipid": -1}, "FishLipid"),
            ({"RainRate_m_h": "fast"}, "RainRate_m_h"),
            ({"Area_m2": None}, "Area_m2"),
            ({"WindSpeed": 3}, "WindSpeed"),
        ]
        for environment, parameter in cases:
            with self.assertRaises(quarn.InputError, msg=str(environment)) as caught:
                quarn.compute(self.chemicals, environment=environment)
            self.assertEqual(caught.exception.column, parameter)
            self.assertIn(parameter, str(caught.exception))
        with self.assertRaises(quarn.InputError):
            quarn.compute(self.chemicals, environment="Atlantis")
        with self.assertRaises(quarn.InputError):
            quarn.time_course(self.chemicals, environment=[None, {"VolFrac_Fish": 0.02}])

    def test_a_temperature_reexpresses_the_chemicals_and_their_energies_are_checked(self):
        benzene = self.chemicals[self.chemicals["ChemName"] == "Benzene"].copy()
        standard = quarn.compute(benzene)
        # At the chemicals' own temperature nothing changes; colder, the
        # vapour pressure falls and with it the share in air.
        at_25 = quarn.compute(benzene, environment={"EnvName": "Warm", "Temperature_C": 25})
        pd.testing.assert_frame_equal(standard, at_25)
        cold = quarn.compute(benzene, environment={"EnvName": "Cold", "Temperature_C": 5})
        self.assertNotEqual(cold.iloc[0]["L3_Amount_Air_kg"], standard.iloc[0]["L3_Amount_Air_kg"])
        # A chemical's own enthalpy of vaporisation changes the result; one
        # given for a type 2 chemical is refused, naming the column.
        given = benzene.assign(dHvap_kJ_mol=60.0)
        self.assertNotEqual(quarn.compute(given, environment={"EnvName": "Cold", "Temperature_C": 5})
                            .iloc[0]["L3_Amount_Air_kg"], cold.iloc[0]["L3_Amount_Air_kg"])
        # The half-life rule: REACH leaves the air's half-life alone, so the
        # result differs from Q10's; an unknown rule is refused, named.
        reach = quarn.compute(benzene, environment={"EnvName": "Cold", "Temperature_C": 5,
                                                    "HalfLifeTemperatureRule": "REACH"})
        self.assertNotEqual(reach.iloc[0]["L3_TotalAmount_kg"], cold.iloc[0]["L3_TotalAmount_kg"])
        with self.assertRaises(quarn.InputError) as caught:
            quarn.compute(benzene, environment={"Temperature_C": 5, "HalfLifeTemperatureRule": "Q20"})
        self.assertEqual(caught.exception.column, "HalfLifeTemperatureRule")
        type2 = self.chemicals[self.chemicals["ChemType"] == 2].head(1).assign(dHsol_kJ_mol=5.0)
        if len(type2):
            with self.assertRaises(quarn.InputError) as caught:
                quarn.compute(type2)
            self.assertEqual(caught.exception.column, "dHsol_kJ_mol")

    def test_dask_computes_in_the_same_environments(self):
        ddf = dd.from_pandas(self.chemicals, npartitions=2)
        environments = [LAKE, "QUARN Standard"]
        lazy = quarn.dask.compute(ddf, environment=environments)
        self.assertIn("Environment", lazy.columns)
        whole = quarn.compute(self.chemicals, environment=environments)
        parts = lazy.compute(scheduler="synchronous")
        pd.testing.assert_frame_equal(parts.sort_values(["Environment", "ChemName"]),
                                      whole.sort_values(["Environment", "ChemName"]))
        screened = quarn.dask.screening(ddf, environment=LAKE).compute(scheduler="synchronous")
        pd.testing.assert_frame_equal(screened, quarn.screening(self.chemicals, environment=LAKE))


if __name__ == "__main__":
    unittest.main()
