"""From a data frame to the columns the extension computes on, and back."""

import numpy as np
import pandas as pd
from pandas.api import types as pdt

from . import _quarn

CHEMICAL_COLUMNS = list(_quarn.CHEMICAL_COLUMNS)
SUMMARY_COLUMNS = list(_quarn.SUMMARY_COLUMNS)
SCREENING_COLUMNS = list(_quarn.SCREENING_COLUMNS)
DEFAULT_EMISSIONS = (1000, 1000, 1000, 0)

# Every chemical needs its name, type, molar mass, temperature and the four
# half-lives; the other columns only chemicals of one type need.
_EVERY_TYPE = [c for i, c in enumerate(CHEMICAL_COLUMNS) if i < 4 or 20 <= i < 24]


class InputError(ValueError):
    """A table, a row or an argument that the input rules refuse.

    ``row`` is the index label of the row (None when the problem is not one
    row's), ``column`` the column or field concerned (None when there is
    none) and ``problem`` what is wrong, as the rules say it.
    """

    def __init__(self, text, row=None, column=None, problem=None):
        super().__init__(text)
        self.row = row
        self.column = column
        self.problem = problem if problem is not None else text


def check_errors(errors):
    if errors not in ("raise", "coerce"):
        raise ValueError(f"errors must be 'raise' or 'coerce', not {errors!r}")


def emission_texts(emissions):
    """The four emissions as the texts the emission rules read."""
    try:
        values = list(emissions)
    except TypeError:
        raise InputError("emissions: four numbers expected (air, water, soil, sediment in kg/h)") from None
    if len(values) != 4:
        raise InputError("emissions: four numbers expected (air, water, soil, sediment in kg/h)")
    texts = []
    for v in values:
        if isinstance(v, str):
            texts.append(v)
        elif isinstance(v, (bool, np.bool_)) or not isinstance(v, (int, float, np.number)):
            raise InputError(f"emissions: {v!r} is not a number")
        else:
            texts.append("" if np.isnan(float(v)) else repr(float(v)))
    return texts


def _columns_of(frame):
    """Where each table column is in the frame, matched without regard to letter case."""
    where = {}
    lower = {c.lower(): c for c in CHEMICAL_COLUMNS}
    for label in frame.columns:
        if not isinstance(label, str):
            continue
        column = lower.get(label.lower())
        if column is None:
            continue
        if column in where:
            raise InputError(
                f'the table names the column "{column}" twice ({where[column]!r} and {label!r})', column=column
            )
        where[column] = label
    return where


def _numbers(series, column):
    """A column as doubles, not-a-number for an empty cell; text where a number belongs is refused."""
    dtype = series.dtype
    if pdt.is_bool_dtype(dtype):
        raise InputError(f'column "{column}" holds true/false values where numbers belong', column=column)
    if isinstance(dtype, np.dtype) and dtype.kind in "iuf":
        # A plain numpy column has no missing marker but NaN: no copy, no scan.
        return np.asarray(series.to_numpy(), dtype="float64")
    if pdt.is_numeric_dtype(dtype) and not pdt.is_complex_dtype(dtype):
        return series.to_numpy(dtype="float64", na_value=np.nan)
    if dtype == object:
        values = series.to_numpy()
        for position, v in enumerate(values):
            if v is None or v is pd.NA or v is pd.NaT:
                continue
            if isinstance(v, (bool, np.bool_)) or not isinstance(v, (int, float, np.integer, np.floating)):
                label = series.index[position]
                raise InputError(
                    f'column "{column}" holds {v!r} (row {label!r}) where a number belongs',
                    row=label,
                    column=column,
                )
        return pd.to_numeric(series, errors="coerce").to_numpy(dtype="float64", na_value=np.nan)
    raise InputError(f'column "{column}" is of type {dtype}, where numbers belong', column=column)


def require_columns(frame):
    """Where each table column is; refuses a table without the columns every chemical needs."""
    where = _columns_of(frame)
    missing = [c for c in _EVERY_TYPE if c not in where]
    if missing:
        names = ", ".join(f'"{c}"' for c in missing)
        raise InputError(f"the table lacks the column(s) {names}", column=missing[0])
    return where


def bind(frame):
    """(names, every table column for the extension, the name column's label)."""
    if not isinstance(frame, pd.DataFrame):
        raise TypeError(f"a pandas DataFrame of chemicals expected, not {type(frame).__name__}")
    # An empty table has no row that needs a column.
    where = require_columns(frame) if len(frame) > 0 else _columns_of(frame)
    numbers = [None] * len(CHEMICAL_COLUMNS)
    for i, column in enumerate(CHEMICAL_COLUMNS[1:], start=1):
        if column in where:
            numbers[i] = _numbers(frame[where[column]], column)
    if "ChemName" in where:
        names = frame[where["ChemName"]].to_numpy(dtype=object)
    else:
        names = np.full(len(frame), None, dtype=object)
    return names, numbers


def row_error(label, name, field, what):
    shown = "" if name is None or (isinstance(name, float) and np.isnan(name)) else str(name)
    text = f"{field}: {what}" if field else what
    return InputError(f'row {label!r} ("{shown}"): {text}', row=label, column=field or None, problem=what)


def table(frame, names, types, numbers, columns, failures, errors):
    """The result table: ChemName, ChemType, the number columns (and `error`)."""
    if errors == "raise" and failures:
        position, field, what = failures[0]
        raise row_error(frame.index[position], names[position], field, what)
    out = pd.DataFrame(numbers, index=frame.index, columns=columns, copy=False)
    # A refused row has no type: its type is 0 here, <NA> in the table.
    chem_type = pd.array(types.astype("int64"), dtype="Int64")
    chem_type[types == 0] = pd.NA
    out.insert(0, "ChemType", chem_type)
    out.insert(0, "ChemName", names)
    if errors == "coerce":
        error = np.full(len(frame), None, dtype=object)
        for position, field, what in failures:
            error[position] = f"{field}: {what}" if field else what
        out["error"] = error
    return out
