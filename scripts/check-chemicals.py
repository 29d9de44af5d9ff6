#!/usr/bin/env python3
"""Check the shipped chemical data file DataFile/chemicals.csv.

Every row must load into the chemical properties screen and pass its input
checks: a row that fails them would greet the user with an error box the
moment the chemical is picked. Besides those bounds the script checks the
column header, unique names (letter case ignored, as the name search ignores
it) and that each row names its literature source.

Usage: check-chemicals.py [path/to/chemicals.csv]
Exit status 0 when every row passes, 1 otherwise.
"""

import csv
import math
import re
import struct
import sys
from pathlib import Path

HEADER = [
    "ChemName", "ChemType", "MolMass", "DataTempC",
    "WatSol_g", "VapPress", "LogKow", "MeltPtC",
    "K_Air_Water", "K_Soil_Water (L/kg)", "K_Sed_Water (L/kg)",
    "K_SusSed_Water (L/kg)", "K_Fish_Water (L/kg)", "K_Aerosol_Water",
    "K_Water_Air", "K_Soil_Air", "K_Sed_Air", "K_SusSed_Air", "K_Fish_Air",
    "K_Aerosol_Air",
    "HL_h Air", "HL_h Water", "HL_h Soil", "HL_h Sed",
    "Source",
]

TYPE1 = ["WatSol_g", "VapPress", "LogKow", "MeltPtC"]
TYPE2 = ["K_Air_Water", "K_Soil_Water (L/kg)", "K_Sed_Water (L/kg)",
         "K_SusSed_Water (L/kg)", "K_Fish_Water (L/kg)", "K_Aerosol_Water"]
TYPE3 = ["K_Water_Air", "K_Soil_Air", "K_Sed_Air", "K_SusSed_Air",
         "K_Fish_Air", "K_Aerosol_Air"]
HALF_LIVES = ["HL_h Air", "HL_h Water", "HL_h Soil", "HL_h Sed"]
TYPE_COLUMNS = {1: TYPE1, 2: TYPE2, 3: TYPE3}

# Plain decimal with a point and an optional exponent: what the input
# screens accept, so every stored number can be shown and re-entered as is.
NUMBER = re.compile(r"^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$")

FLT_MAX = 3.4028234663852886e38


def single(x):
    """The value rounded to single precision, as the screens store it."""
    return struct.unpack("f", struct.pack("f", x))[0]


class RowChecker:
    def __init__(self, line, row):
        self.line = line
        self.row = row
        self.errors = []

    def fail(self, column, message):
        name = self.row.get("ChemName") or "?"
        self.errors.append(f"line {self.line} ({name}): {column}: {message}")

    def number(self, column):
        """Parse a required numeric field; None (and an error) if unusable."""
        text = self.row[column]
        if text == "":
            self.fail(column, "empty")
            return None
        if not NUMBER.match(text):
            self.fail(column, f"not a plain decimal number: {text!r}")
            return None
        value = float(text)
        if math.isinf(value) or abs(value) > FLT_MAX:
            self.fail(column, f"{text} does not fit single precision")
            return None
        value = single(value)
        if value != 0 and not 3e-38 <= abs(value) <= 3e38:
            self.fail(column, f"{text} outside the magnitude range 3E-38..3E+38")
            return None
        return value

    def in_range(self, column, low, high):
        value = self.number(column)
        if value is not None and not single(low) <= value <= single(high):
            self.fail(column, f"{self.row[column]} outside {low:g}..{high:g}")
        return value

    def positive_in_range(self, column, low, high):
        value = self.number(column)
        if value is None:
            return None
        if value < 0:
            self.fail(column, f"{self.row[column]} is negative")
        elif value == 0:
            self.fail(column, "zero is not allowed")
        elif not single(low) <= value <= single(high):
            self.fail(column, f"{self.row[column]} outside {low:g}..{high:g}")
        return value

    def check(self):
        name = self.row["ChemName"]
        if name == "":
            self.fail("ChemName", "empty")
        elif name != name.strip():
            # a stray space makes a name that no typed search finds
            self.fail("ChemName", "leading or trailing space")

        chem_type = self.row["ChemType"]
        if chem_type not in ("1", "2", "3"):
            self.fail("ChemType", f"must be 1, 2 or 3, not {chem_type!r}")
            return self.errors
        chem_type = int(chem_type)

        self.positive_in_range("MolMass", 1e-12, 1e12)
        self.number("DataTempC")

        if chem_type == 1:
            self.positive_in_range("WatSol_g", 1e-11, 1e12)
            self.positive_in_range("VapPress", 1e-12, 1e12)
            self.in_range("LogKow", -3, 12)
            self.number("MeltPtC")
        elif chem_type == 2:
            values = [self.number(c) for c in TYPE2]
            for column, value in zip(TYPE2, values):
                if value is not None and value < 0:
                    self.fail(column, f"{self.row[column]} is negative")
            # only the air-water coefficient may be zero (an involatile species)
            for column, value in zip(TYPE2[1:], values[1:]):
                if value == 0:
                    self.fail(column, "zero is not allowed")
        else:
            values = dict((c, self.number(c)) for c in TYPE3)
            for column, value in values.items():
                if value is not None and value < 0:
                    self.fail(column, f"{self.row[column]} is negative")
            # water, suspended particles and fish make up the water
            # compartment; with all three zero it has no capacity at all
            water_phases = ["K_Water_Air", "K_SusSed_Air", "K_Fish_Air"]
            if all(values[c] == 0 for c in water_phases):
                self.fail("K_Water_Air", "water, suspended particle and fish "
                          "coefficients are all zero")

        for column in HALF_LIVES:
            value = self.number(column)
            if value is not None and value <= 0:
                self.fail(column, f"{self.row[column]} must be greater than zero")

        for other_type, columns in TYPE_COLUMNS.items():
            if other_type == chem_type:
                continue
            for column in columns:
                if self.row[column] != "":
                    self.fail(column, f"belongs to type {other_type}, must be empty")

        if self.row["Source"].strip() == "":
            self.fail("Source", "no literature source given")
        return self.errors


def check_file(path):
    errors = []
    counts = {1: 0, 2: 0, 3: 0}
    seen = {}
    with open(path, encoding="utf-8", newline="") as handle:
        reader = csv.reader(handle)
        try:
            header = next(reader)
        except StopIteration:
            return [f"{path}: file is empty"], counts
        if header != HEADER:
            errors.append(f"{path}: header differs from the expected columns:\n"
                          f"  found    {header}\n  expected {HEADER}")
            return errors, counts
        for fields in reader:
            line = reader.line_num
            if len(fields) != len(HEADER):
                errors.append(f"line {line}: {len(fields)} fields, expected {len(HEADER)}")
                continue
            row = dict(zip(HEADER, fields))
            row_errors = RowChecker(line, row).check()
            errors.extend(row_errors)
            key = row["ChemName"].lower()
            if key in seen:
                errors.append(f"line {line}: name {row['ChemName']!r} repeats line "
                              f"{seen[key]} (letter case ignored)")
            else:
                seen[key] = line
            if row["ChemType"] in ("1", "2", "3"):
                counts[int(row["ChemType"])] += 1
    if not seen:
        errors.append(f"{path}: no chemicals")
    return errors, counts


def main(argv):
    default = Path(__file__).resolve().parent.parent / "DataFile" / "chemicals.csv"
    path = Path(argv[1]) if len(argv) > 1 else default
    errors, counts = check_file(path)
    for error in errors:
        print(error, file=sys.stderr)
    total = sum(counts.values())
    print(f"{path}: {total} chemicals (type 1: {counts[1]}, type 2: {counts[2]}, "
          f"type 3: {counts[3]}), {len(errors)} problem(s)")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
