"""quarn.dask on a local cluster of two worker processes: the same numbers as quarn.compute, even when a worker dies."""

import logging
import os
import tempfile
import unittest

import dask.dataframe as dd
import numpy as np
import pandas as pd
from distributed import Client, LocalCluster

import quarn
import quarn.dask

DATABASE = os.environ["QUARN_DATABASE"]


def generated_chemicals(n, seed):
    """n chemicals drawn from the database, each with its molar mass and half-lives varied."""
    rng = np.random.default_rng(seed)
    database = quarn.read_database(DATABASE)
    chemicals = database.iloc[rng.integers(0, len(database), n)].reset_index(drop=True)
    chemicals["ChemName"] = [f"chemical {i}" for i in range(n)]
    chemicals["MolMass"] *= rng.uniform(0.5, 2, n)
    for column in ("HL_h Air", "HL_h Water", "HL_h Soil", "HL_h Sed"):
        chemicals[column] = np.minimum(chemicals[column] * rng.uniform(0.1, 10, n), 1e11)
    chemicals.index = chemicals.index * 3 + 7  # an index of its own, kept through the partitions
    return chemicals


def die_once(partition, marker):
    """Kills the worker process running it, the first time only (the file marks that it happened)."""
    try:
        fd = os.open(marker, os.O_CREAT | os.O_EXCL | os.O_WRONLY)
    except FileExistsError:
        return partition
    os.close(fd)
    os._exit(1)


class OnACluster(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cluster = LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None,
                                   silence_logs=logging.CRITICAL)
        cls.client = Client(cls.cluster)
        cls.chemicals = generated_chemicals(200_000, seed=25)
        cls.chemicals.loc[cls.chemicals.index[1000], "MolMass"] = -1  # one refused row
        # Some rows with their own emission into water, the others with the argument's.
        water = np.random.default_rng(26).uniform(0, 5000, len(cls.chemicals))
        water[::3] = np.nan
        cls.chemicals["Emission_Water_kg_h"] = water
        cls.whole = quarn.compute(cls.chemicals, emissions=(100, 2000, 0, 5), errors="coerce")
        cls.partitioned = dd.from_pandas(cls.chemicals, npartitions=8)

    @classmethod
    def tearDownClass(cls):
        cls.client.close()
        cls.cluster.close()

    def test_same_numbers_as_the_whole_frame(self):
        lazy = quarn.dask.compute(self.partitioned, emissions=(100, 2000, 0, 5), errors="coerce")
        pd.testing.assert_frame_equal(lazy._meta, self.whole.iloc[:0])
        result = lazy.compute()
        self.assertEqual(result["error"].notna().sum(), 1)
        pd.testing.assert_frame_equal(result, self.whole, check_exact=True)

    def test_a_worker_killed_in_the_middle(self):
        with tempfile.TemporaryDirectory() as folder:
            marker = os.path.join(folder, "died")
            doomed = self.partitioned.map_partitions(die_once, marker, meta=self.partitioned._meta)
            result = quarn.dask.compute(doomed, emissions=(100, 2000, 0, 5), errors="coerce").compute()
            self.assertTrue(os.path.exists(marker))
        pd.testing.assert_frame_equal(result, self.whole, check_exact=True)

    def test_screening(self):
        some = self.chemicals.iloc[:20_000]
        want = quarn.screening(some, errors="coerce")
        got = quarn.dask.screening(dd.from_pandas(some, npartitions=4), errors="coerce").compute()
        pd.testing.assert_frame_equal(got, want, check_exact=True)

    def test_uncertainty_as_on_the_whole_frame(self):
        some = self.chemicals.iloc[:40]
        want = quarn.uncertainty(some, 200, 3, errors="coerce")
        got = quarn.dask.uncertainty(dd.from_pandas(some, npartitions=4), 200, 3, errors="coerce").compute()
        pd.testing.assert_frame_equal(got, want, check_exact=True)

    def test_time_course(self):
        some = self.chemicals.iloc[:2_000]
        want = quarn.time_course(some, errors="coerce")
        got = quarn.dask.time_course(dd.from_pandas(some, npartitions=4), errors="coerce").compute()
        pd.testing.assert_frame_equal(got, want, check_exact=True)

    def test_refused_row_raises_on_the_client(self):
        with self.assertRaises(quarn.InputError) as raised:
            quarn.dask.compute(self.partitioned).compute()
        self.assertEqual(raised.exception.row, self.chemicals.index[1000])

    def test_bad_tables(self):
        # A lacking column shows in the empty frame that describes the table: refused at once.
        lacking = dd.from_pandas(self.chemicals.iloc[:100].drop(columns=["HL_h Sed"]), npartitions=2)
        with self.assertRaises(quarn.InputError):
            quarn.dask.compute(lacking)
        # Text in a column of objects shows only in the partitions: raised
        # from there, or, coerced, each row's problem.
        text = dd.from_pandas(self.chemicals.iloc[:100].assign(MolMass="heavy"), npartitions=2)
        with self.assertRaises(quarn.InputError) as raised:
            quarn.dask.compute(text).compute()
        self.assertEqual(raised.exception.column, "MolMass")
        coerced = quarn.dask.compute(text, errors="coerce").compute()
        self.assertTrue(coerced["error"].str.startswith("MolMass: 'heavy' is not a number").all())


if __name__ == "__main__":
    unittest.main()
