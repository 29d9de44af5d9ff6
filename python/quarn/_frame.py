"""From a data frame to the columns the extension computes on, and back."""

import numbers

import numpy as np
import pandas as pd
from pandas.api import types as pdt

from . import _quarn

CHEMICAL_COLUMNS = list(_quarn.CHEMICAL_COLUMNS)
SUMMARY_COLUMNS = list(_quarn.SUMMARY_COLUMNS)
SCREENING_COLUMNS = list(_quarn.SCREENING_COLUMNS)
# The optional columns of a row's own Level III emissions (kg/h).
EMISSION_COLUMNS = list(_quarn.EMISSION_COLUMNS)
DEFAULT_EMISSIONS = (1000, 1000, 1000, 0)

# Every chemical needs its name, type, molar mass, temperature and the four
# half-lives; the other columns only chemicals of one type need (the same
# rule as the batch input's header).
_EVERY_TYPE = list(_quarn.EVERY_TYPE_COLUMNS)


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


def _short(value, limit=40):
    """A value as the user wrote it, cut short enough for one line."""
    text = repr(value)
    return text if len(text) <= limit else text[: limit - 3] + "..."


_EMISSION_KEYS = ("air", "water", "soil", "sediment")
_EMISSIONS_EXPECTED = "four numbers expected (air, water, soil, sediment in kg/h)"


def emission_texts(emissions):
    """The four emissions as the texts the emission rules read.

    A sequence of four numbers, or a dict with exactly the keys air, water,
    soil and sediment (any letter case).
    """
    if isinstance(emissions, dict):
        given = {}
        for key, value in emissions.items():
            name = key.strip().lower() if isinstance(key, str) else None
            if name not in _EMISSION_KEYS:
                raise InputError(f"emissions: no compartment is named {_short(key)} "
                                 f"(the keys: air, water, soil, sediment)")
            if name in given:
                raise InputError(f"emissions: the emission into {name} is given twice")
            given[name] = value
        missing = [k for k in _EMISSION_KEYS if k not in given]
        if missing:
            raise InputError(f"emissions: the emission into {', '.join(missing)} is missing "
                             f"(the keys: air, water, soil, sediment)")
        values = [given[k] for k in _EMISSION_KEYS]
    elif isinstance(emissions, (str, bytes)):
        raise InputError(f"emissions: {_EMISSIONS_EXPECTED}, not the text {_short(emissions)}")
    else:
        try:
            values = list(emissions)
        except TypeError:
            raise InputError(f"emissions: {_EMISSIONS_EXPECTED}") from None
    if len(values) != 4:
        raise InputError(f"emissions: {_EMISSIONS_EXPECTED}")
    texts = []
    for v in values:
        if isinstance(v, str):
            texts.append(v)
        elif isinstance(v, (bool, np.bool_)) or not isinstance(v, numbers.Real):
            raise InputError(f"emissions: {_short(v)} is not a number")
        else:
            try:
                number = float(v)
            except OverflowError:
                raise InputError(f"emissions: {_short(v)} is beyond the range of a number") from None
            texts.append("" if np.isnan(number) else repr(number))
    return texts


def _columns_of(frame):
    """Where each table column (and emission column) is in the frame, matched without regard to letter case."""
    where = {}
    lower = {c.lower(): c for c in (*CHEMICAL_COLUMNS, *EMISSION_COLUMNS)}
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


class BadCells:
    """Cells that hold no number where a number belongs (or a name that is no text).

    In "raise" mode the first one found raises; in "coerce" mode each is kept
    as its row's problem: position -> (column, what).
    """

    def __init__(self, frame, names, errors):
        self.frame = frame
        self.names = names
        self.errors = errors
        self.found = {}

    def add(self, position, column, what):
        if self.errors == "raise":
            raise row_error(self.frame.index[position], self.names[position], column, what)
        self.found.setdefault(position, (column, what))


def _cell_number(v):
    """(the number of a cell, or None, and why it is none)."""
    if v is None or v is pd.NA or v is pd.NaT:
        return np.nan, None
    if isinstance(v, (bool, np.bool_)) or not isinstance(v, numbers.Real):
        return None, f"{_short(v)} is not a number"
    try:
        return float(v), None
    except OverflowError:
        return None, f"{_short(v)} is beyond the range of a number"


def _numbers(series, column, bad):
    """A column as doubles, not-a-number for an empty cell; a cell that holds no number is a bad cell."""
    dtype = series.dtype
    if isinstance(dtype, np.dtype) and dtype.kind in "iuf":
        # A plain numpy column has no missing marker but NaN: no copy, no scan.
        return np.asarray(series.to_numpy(), dtype="float64")
    if pdt.is_numeric_dtype(dtype) and not pdt.is_complex_dtype(dtype) and not pdt.is_bool_dtype(dtype):
        return series.to_numpy(dtype="float64", na_value=np.nan)
    # Anything else (objects, text, true/false, dates, categories) cell by
    # cell: a missing value is an empty cell, a number is taken, the rest is
    # its row's problem.
    values = series.to_numpy(dtype=object)
    out = np.empty(len(values), dtype="float64")
    for position, v in enumerate(values):
        number, why = _cell_number(v)
        if why is not None:
            bad.add(position, column, why)
            number = np.nan
        out[position] = number
    return out


def _names(series, bad):
    """The names for the extension: a missing value (None, NaN, pd.NA, pd.NaT) as None; a
    text that cannot be written as UTF-8 (a lone surrogate, as os.fsdecode makes of bad
    bytes) is a bad cell."""
    names = series.to_numpy(dtype=object, copy=True)
    missing = pd.isna(names)
    if missing.any():
        names[missing] = None
    texts = [n for n in names if isinstance(n, str)]
    try:
        "".join(texts).encode("utf-8")
    except UnicodeEncodeError:
        for position, n in enumerate(names):
            if isinstance(n, str):
                try:
                    n.encode("utf-8")
                except UnicodeEncodeError as e:
                    bad.add(position, "ChemName",
                            f"{_short(n)} holds {e.object[e.start:e.end]!r}, which is not a character")
                    names[position] = None
    return names


def require_columns(frame):
    """Where each table column is; refuses a table without the columns every chemical needs."""
    where = _columns_of(frame)
    missing = [c for c in _EVERY_TYPE if c not in where]
    if missing:
        names = ", ".join(f'"{c}"' for c in missing)
        raise InputError(f"the table lacks the column(s) {names}", column=missing[0])
    return where


def bind(frame, errors="raise"):
    """(names for the extension, every table column for the extension, the row's own emission
    columns for the extension (None when the frame has none), the names as the frame holds
    them, the bad cells: position -> (column, what))."""
    if not isinstance(frame, pd.DataFrame):
        raise TypeError(f"a pandas DataFrame of chemicals expected, not {type(frame).__name__}")
    # An empty table has no row that needs a column.
    where = require_columns(frame) if len(frame) > 0 else _columns_of(frame)
    if "ChemName" in where:
        shown = frame[where["ChemName"]].to_numpy(dtype=object)
    else:
        shown = np.full(len(frame), None, dtype=object)
    bad = BadCells(frame, shown, errors)
    names = _names(frame[where["ChemName"]], bad) if "ChemName" in where else shown.copy()
    numbers = [None] * len(CHEMICAL_COLUMNS)
    for i, column in enumerate(CHEMICAL_COLUMNS[1:], start=1):
        if column in where:
            numbers[i] = _numbers(frame[where[column]], column, bad)
    emissions = None
    if any(column in where for column in EMISSION_COLUMNS):
        # The extension checks them with the emissions screen's rules, each
        # empty cell taking the run's emission.
        emissions = [_numbers(frame[where[column]], column, bad) if column in where else None
                     for column in EMISSION_COLUMNS]
    return names, numbers, emissions, shown, bad.found


def row_error(label, name, field, what):
    shown = "" if name is None or (not isinstance(name, str) and pd.isna(name)) else str(name)
    shown = shown.encode("utf-8", "backslashreplace").decode("utf-8")
    text = f"{field}: {what}" if field else what
    return InputError(f'row {label!r} ("{shown}"): {text}', row=label, column=field or None, problem=what)


def table(frame, names, types, numbers, columns, failures, errors, bad=None):
    """The result table: ChemName, ChemType, the number columns (float64, widened exactly
    from the model's single precision where the model holds it) and ``error``.

    ``failures`` are the extension's (position, field, what); ``bad`` the
    cells found before computing (position -> (field, what)), which stand
    in place of whatever the extension said of their rows.
    """
    failures = {position: (field, what) for position, field, what in failures}
    for position, problem in (bad or {}).items():
        failures[position] = problem
    if errors == "raise" and failures:
        position = min(failures)
        field, what = failures[position]
        raise row_error(frame.index[position], names[position], field, what)
    numbers = np.asarray(numbers, dtype="float64")
    if bad:
        positions = np.fromiter(bad.keys(), dtype=np.intp)
        numbers = numbers.copy()
        numbers[positions] = np.nan
        types = types.copy()
        types[positions] = 0
    out = pd.DataFrame(numbers, index=frame.index, columns=columns, copy=False)
    # A refused row has no type: its type is 0 here, <NA> in the table.
    chem_type = pd.array(types.astype("int64"), dtype="Int64")
    chem_type[types == 0] = pd.NA
    out.insert(0, "ChemType", chem_type)
    out.insert(0, "ChemName", names)
    # Present in both modes (empty when raising), so that results of the two concatenate.
    error = np.full(len(frame), None, dtype=object)
    for position, (field, what) in failures.items():
        error[position] = f"{field}: {what}" if field else what
    out["error"] = error
    return out
