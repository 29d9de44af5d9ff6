"""QUARN from Python: the fate of chemicals by the fugacity method, on tables.

The functions take and give pandas DataFrames. A table of chemicals has the
columns of the chemical database (ChemName, ChemType, MolMass, DataTempC, ...,
"HL_h Sed"); columns no row needs may be absent, other columns are ignored,
and a missing value (NaN) is an empty cell. The rows are checked with the
input rules of the chemical properties screen and computed as quarn-batch
computes them, on every core.

    import quarn
    chemicals = quarn.read_database()
    results = quarn.compute(chemicals)

Every result column is float64: the model computes in single precision, and
its numbers are widened exactly (float64(float32 value)), so that a value
reads back as the very number quarn-batch writes. ChemType is Int64 (<NA>
for a row without results). Every result table ends with a column
``error``: empty in a row with results, the row's problem otherwise (only
possible with errors="coerce"), so that tables of both modes concatenate.

A missing value (NaN, None, pd.NA, pd.NaT) is an empty cell in every column.

A table may carry each chemical's own Level III emissions (kg/h) in the
columns Emission_Air_kg_h, Emission_Water_kg_h, Emission_Soil_kg_h and
Emission_Sediment_kg_h (letter case ignored), as quarn-batch reads them: a
row computes with its own, an empty cell taking the ``emissions`` argument's
value, and the emissions screen's rules apply to them (none negative, the
total above zero), a row that breaks them being refused like any other.

Ctrl-C (or an interrupt of a Jupyter kernel) stops a computation within
about a second and raises KeyboardInterrupt.

See also quarn.dask for tables larger than one machine.
"""

import json as _json
import numbers as _numbers
import os as _os
import warnings as _warnings

import numpy as _np
import pandas as _pd

from . import _environment, _frame, _quarn
from ._environment import PARAMETERS as ENVIRONMENT_PARAMETERS
from ._frame import CHEMICAL_COLUMNS, DEFAULT_EMISSIONS, SCREENING_COLUMNS, SUMMARY_COLUMNS, InputError
from ._version import __version__

__all__ = [
    "CHEMICAL_COLUMNS",
    "ENVIRONMENT_PARAMETERS",
    "SCREENING_COLUMNS",
    "SUMMARY_COLUMNS",
    "TIME_COURSE_COLUMNS",
    "UNCERTAINTY_STATISTICS",
    "InputError",
    "__version__",
    "compute",
    "compute_record",
    "read_database",
    "read_environments",
    "screening",
    "sensitivity",
    "time_course",
    "time_course_series",
    "uncertainty",
]

TIME_COURSE_COLUMNS = list(_quarn.TIME_COURSE_COLUMNS)
# The statistics uncertainty() can give for each output, as column suffixes.
UNCERTAINTY_STATISTICS = list(_quarn.UNCERTAINTY_STATISTICS)
_DEFAULT_STATISTICS = ("P2.5", "P50", "P97.5", "Cf")
# Rows are numbered in a signed 64-bit integer.
_LAST_ROW = 2**63 - 1


def _program_folder():
    """The folder quarn-batch would run from: the build tree's bin/, or <prefix>/bin when installed."""
    here = _os.path.dirname(_os.path.abspath(__file__))
    build = _os.path.normpath(_os.path.join(here, "..", "..", "bin"))
    if _os.path.isdir(_os.path.join(build, "DataFile")):
        return build
    # <prefix>/lib/python3/dist-packages/quarn
    return _os.path.normpath(_os.path.join(here, "..", "..", "..", "..", "bin"))


def _database_path(path):
    if path is None:
        path, problem = _quarn.default_database(_program_folder())
        if problem:
            _warnings.warn(problem, RuntimeWarning, stacklevel=3)
    return _os.fspath(path)


def read_environments(path=None):
    """The environments of a chemical database: one row per environment, "QUARN Standard" first.

    The columns are EnvName, Notes, ReadOnly (the built-in and shipped
    environments), every parameter of ENVIRONMENT_PARAMETERS (NaN for a
    Level III soil or sediment depth not given: 2 × and 5 × the Level I/II
    depth), and Problem (why a stored row cannot be used; empty when it can).
    Without a path, the program's own database, as read_database. A file that
    cannot be read raises OSError with the reason.
    """
    return _environment.read(_database_path(path))


def _environments(environment, run):
    # Names are looked up in the program's own database, read once.
    return _environment.in_environments(environment, lambda: _environment.read(_database_path(None)), run)


def read_database(path=None):
    """The chemicals of a chemical database, in the database's columns and storage order.

    Without a path, the program's own database, or the user's own copy when
    the program is installed, as ``quarn-batch --db`` finds it. A file that
    cannot be read raises OSError with the reason. ChemType is Int64 (as in
    every result table); the other number columns are float64, NaN where a
    cell is empty.
    """
    names, numbers = _quarn.read_database(_database_path(path))
    if names is None:
        raise OSError(numbers)
    frame = _pd.DataFrame(numbers, columns=CHEMICAL_COLUMNS[1:])
    chem_type = frame["ChemType"]
    whole = chem_type.isna() | (chem_type == _np.floor(chem_type))
    if whole.all() and (chem_type.abs() < 2**53).fillna(True).all():
        frame["ChemType"] = chem_type.astype("Int64")
    else:
        # A type that is no whole number is kept as it is stored, for the
        # input rules to refuse by its value, never rounded away.
        _warnings.warn("the database holds a chemical type that is not a whole number: ChemType stays float64",
                       RuntimeWarning, stacklevel=2)
    frame.insert(0, "ChemName", _np.array(names, dtype=object))
    return frame


def _first_row(first_row, rows):
    if isinstance(first_row, (bool, _np.bool_)) or not isinstance(first_row, (int, _np.integer)):
        raise TypeError(f"first_row: a whole number expected, not {type(first_row).__name__} {first_row!r}")
    if not 1 <= first_row or first_row + max(rows, 1) - 1 > _LAST_ROW:
        raise InputError(f"first_row: the number of the first row must be from 1 to {_LAST_ROW - max(rows, 1) + 1} "
                         f"for a table of {rows} rows, not {first_row!r}")
    return int(first_row)


def _run(chemicals, emissions, errors, screening, **more):
    _frame.check_errors(errors)
    texts = _frame.emission_texts(emissions)
    names, numbers, own, shown, bad = _frame.bind(chemicals, errors)
    try:
        result = _quarn.compute(names, numbers, texts, screening, errors == "raise", own_emissions=own, **more)
    except ValueError as e:  # the emissions, refused by their rules
        raise InputError(f"emissions: {e}") from None
    return (shown, bad, *result)


_ENVIRONMENT_DOC = """
    ``environment`` is the environment to compute in: None or "QUARN
    Standard" (the default), the name of an environment of the program's
    database (see read_environments), or a dict of parameters
    (ENVIRONMENT_PARAMETERS; those left out are the Standard's; "EnvName"
    names it, "Custom" when it does not, and "Notes" is kept with it), or a
    row of read_environments. A list of these computes every row in
    each, the tables one after another, with a column Environment after
    ChemType. An environment that breaks a rule raises InputError naming the
    parameter (its ``column``).
"""


def compute(chemicals, emissions=DEFAULT_EMISSIONS, errors="raise", environment=None):
    """Levels I, II and III of every chemical: one row per input row, same index.

    The columns are those of ``quarn-batch --format csv``: ChemName,
    ChemType, the fugacities (Pa), the percentages, the Level III amounts
    (kg) and the residence times (h), as float64 numbers (widened exactly
    from the model's single precision), and ``error``. ``emissions`` are
    the Level III emissions into air, water, soil and sediment in kg/h: four
    numbers, or a dict with the keys air, water, soil and sediment; a row
    with its own emission columns uses those (see the module's help). With
    ``errors="raise"`` a row that the input rules refuse, whose computation
    faults, or that holds something other than a number where a number
    belongs raises InputError, naming the row, the column and the message;
    with ``errors="coerce"`` (as ``pd.to_numeric``) its results are NaN and
    the message is in the column ``error``.
    """

    def run(chosen):
        shown, bad, types, summary, _, _, _, failures, _ = _run(chemicals, emissions, errors, False, environment=chosen)
        return _frame.table(chemicals, shown, types, summary, SUMMARY_COLUMNS, failures, errors, bad)

    return _environments(environment, run)


def screening(chemicals, errors="raise", environment=None):
    """Overall persistence (Pov, days) and characteristic travel distance (CTD, km) of every chemical.

    As the Persistence & Transport window and ``quarn-batch --screening``:
    the chemical is emitted at 1000 kg/h into air, water or soil alone (a
    row's own emission columns do not change it, but a row whose columns
    break the emission rules is refused, as there). The
    columns are ChemName, ChemType and the screening's: Pov_Air_d,
    Pov_Water_d, Pov_Soil_d, Pov_d, CTD_Air_km, CTD_Water_km, CTD_km,
    ExportAir_percent, then ``error``. ``errors`` as for compute.
    """

    def run(chosen):
        shown, bad, types, _, screened, _, _, failures, _ = _run(chemicals, DEFAULT_EMISSIONS, errors, True,
                                                                  environment=chosen)
        return _frame.table(chemicals, shown, types, screened, SCREENING_COLUMNS, failures, errors, bad)

    return _environments(environment, run)


def time_course(chemicals, emissions=DEFAULT_EMISSIONS, errors="raise", environment=None):
    """How fast every chemical builds up and clears, as ``quarn-batch --time-course``.

    From the Level III system with ``emissions`` switched on at time 0 (kg/h):
    the hours the total amount takes to reach 50 % and 95 % of its steady
    state (Rise50_h, Rise95_h) and, the emission stopped there, to fall to
    50 % and 5 % of it (Clear50_h, Clear95_h). The columns are ChemName,
    ChemType, these four and ``error``. ``errors`` as for compute. See
    time_course_series for the curves of one chemical.
    """

    def run(chosen):
        shown, bad, types, _, _, _, times, failures, _ = _run(chemicals, emissions, errors, False, time_course=True,
                                                              environment=chosen)
        return _frame.table(chemicals, shown, types, times, TIME_COURSE_COLUMNS, failures, errors, bad)

    return _environments(environment, run)
def _factors(cf):
    """The confidence factors as (name, factor) pairs, each checked."""
    if cf is None:
        return []
    if not isinstance(cf, dict):
        raise TypeError(f'cf: a dict of input name to confidence factor expected (as {{"HL_h Air": 10}}), '
                        f"not {type(cf).__name__} {_frame._short(cf)}")
    factors = []
    seen = {}
    for name, factor in cf.items():
        if not isinstance(name, str):
            raise TypeError(f"cf: an input's name is a text, not {type(name).__name__} {_frame._short(name)}")
        key = name.strip().lower()
        if key in seen:
            raise InputError(f'cf: the input "{name.strip()}" is given twice ({seen[key]!r} and {name!r})')
        seen[key] = name
        number = float("nan")
        if isinstance(factor, _numbers.Real) and not isinstance(factor, (bool, _np.bool_)):
            try:
                number = float(factor)
            except OverflowError:
                number = float("inf")
        problem = _quarn.named_factor_problem(name, number, _frame._short(factor).strip("'"))
        if problem:
            raise InputError("cf: " + problem)
        factors.append((name.strip(), number))
    return factors


def _uncertainty_arguments(chemicals, n, seed, cf, first_row):
    factors = _factors(cf)
    if isinstance(n, bool) or not isinstance(n, (int, _np.integer)) or not 1 <= n <= _quarn.MAX_UNCERTAINTY_SAMPLES:
        raise InputError(f"n: the number of samples must be a whole number from 1 to "
                         f"{_quarn.MAX_UNCERTAINTY_SAMPLES:,}, not {n!r}")
    if isinstance(seed, bool) or not isinstance(seed, (int, _np.integer)) or not 0 <= seed < 2**64:
        raise InputError(f"seed: a whole number from 0 to {2**64 - 1} expected, not {seed!r}")
    rows = len(chemicals) if isinstance(chemicals, _pd.DataFrame) else 0
    return dict(samples=int(n), seed=int(seed), cf=factors, first_row=_first_row(first_row, rows))


def uncertainty(chemicals, n, seed, cf=None, emissions=DEFAULT_EMISSIONS, errors="raise", first_row=1,
                screening=False, statistics=_DEFAULT_STATISTICS, environment=None):
    """Monte Carlo uncertainty of the Level III results of every chemical, as ``quarn-batch --uncertainty``.

    ``n`` samples per chemical (1 to 10,000,000), drawn from ``seed`` and the
    chemical's name (letter case and surrounding blanks ignored), so the same
    chemical gives the same numbers here, in quarn-batch and in the desktop
    program, wherever it stands in the table. ``first_row`` is the number of
    the table's first row in messages.
    ``cf`` is a dict of input names ("HL_h Air", "Emission Water", ...;
    letter case ignored, each named once) to their confidence factors (1 to
    100), replacing the default (3 for the properties and half-lives, 1 for
    the emissions). With ``screening``, the persistence Pov_d and the travel
    distance CTD_km are outputs too, as ``--screening --uncertainty``.

    The columns are ChemName, ChemType and, for each output, one per
    statistic in ``statistics`` (of UNCERTAINTY_STATISTICS: Mean, P2.5, P5,
    P50, P95, P97.5, Cf, CfAnalytic; by default P2.5, P50, P97.5 and Cf),
    named OUTPUT_STATISTIC; then the samples used, left out because their
    computation faulted, and drawn again because the input rules refused a
    draw (Uncertainty_Used, Uncertainty_Faulted, Uncertainty_Redrawn, Int64),
    and ``error``. ``emissions`` and ``errors`` as for compute.
    """
    if isinstance(statistics, str) or not all(isinstance(s, str) for s in statistics):
        raise TypeError(f"statistics: a list of statistic names expected (of {', '.join(UNCERTAINTY_STATISTICS)}), "
                        f"not {statistics!r}")
    unknown = [s for s in statistics if s not in UNCERTAINTY_STATISTICS]
    if unknown or not statistics or len(set(statistics)) != len(statistics):
        raise InputError(f"statistics: each of {', '.join(UNCERTAINTY_STATISTICS)} at most once, "
                         f"not {list(statistics)!r}")
    arguments = _uncertainty_arguments(chemicals, n, seed, cf, first_row)

    def run(chosen):
        shown, bad, types, _, _, uncertain, _, failures, _ = _run(chemicals, emissions, errors, bool(screening),
                                                                   **arguments, environment=chosen)
        outputs = list(_quarn.uncertain_outputs(bool(screening)))
        per_output = len(UNCERTAINTY_STATISTICS)
        picked = [o * per_output + UNCERTAINTY_STATISTICS.index(s) for o in range(len(outputs)) for s in statistics]
        columns = [f"{o}_{s}" for o in outputs for s in statistics]
        counts = uncertain[:, len(outputs) * per_output:]
        out = _frame.table(chemicals, shown, types, uncertain[:, picked], columns, failures, errors, bad)
        error = out.pop("error")
        for k, name in enumerate(_quarn.UNCERTAINTY_COUNTS):
            column = _pd.array(_np.where(_np.isnan(counts[:, k]), 0, counts[:, k]).astype("int64"), dtype="Int64")
            column[_np.isnan(counts[:, k]) | out["ChemType"].isna().to_numpy()] = _pd.NA
            out[name] = column
        out["error"] = error
        return out

    return _environments(environment, run)


def sensitivity(chemicals, cf=None, emissions=DEFAULT_EMISSIONS, errors="raise", screening=False):
    """The sensitivity of every Level III output of every chemical to each of its inputs.

    As the Uncertainty window's sensitivity table: S = d ln(output) /
    d ln(input) at the entered values (central differences of 0.1 %), and
    the share of the output's variance that the input's confidence factor
    (``cf`` as for uncertainty) gives it. One row per chemical, output and
    input, under the chemical's index label: ChemName, Output, Input, S
    (NaN where not defined), Share (0 to 1), Cf. A refused row has one row
    with Output and Input empty and its message in ``error`` (with
    ``errors="coerce"``). With ``screening``, Pov_d and CTD_km are outputs
    too. ``emissions`` as for compute.
    """
    arguments = _uncertainty_arguments(chemicals, 1, 1, cf, 1)
    shown, bad, types, _, _, _, _, failures, coefficients = _run(
        chemicals, emissions, errors, bool(screening), **arguments, sensitivity=True)
    # The refusals, raised or kept, as every other function does.
    status = _frame.table(chemicals, shown, types, _np.empty((len(chemicals), 0)), [], failures, errors, bad)
    positions, output_index, inputs, s, share, factors = coefficients
    keep = ~_np.isin(positions, _np.fromiter(bad.keys(), dtype=_np.int64))
    positions = positions[keep]
    outputs = _np.array(_quarn.uncertain_outputs(bool(screening)), dtype=object)
    table = _pd.DataFrame({
        "ChemName": shown[positions],
        "Output": outputs[output_index[keep]],
        "Input": _np.array(inputs, dtype=object)[keep],
        "S": s[keep],
        "Share": share[keep],
        "Cf": factors[keep],
        "error": _np.full(len(positions), None, dtype=object),
    }, index=chemicals.index[positions])
    refused = _np.flatnonzero(status["error"].notna().to_numpy())
    if len(refused):
        failed = _pd.DataFrame({
            "ChemName": shown[refused], "Output": None, "Input": None, "S": _np.nan, "Share": _np.nan,
            "Cf": _np.nan, "error": status["error"].to_numpy()[refused]}, index=chemicals.index[refused])
        order = _np.argsort(_np.concatenate([positions, refused]), kind="stable")
        table = _pd.concat([table, failed]).iloc[order]
    return table


def _one_row(chemical_row):
    if isinstance(chemical_row, _pd.Series):
        label = chemical_row.name
        row = chemical_row.to_dict()
    elif isinstance(chemical_row, dict):
        label = None
        row = dict(chemical_row)
    else:
        raise TypeError(f"a row of chemicals (Series or dict) expected, not {type(chemical_row).__name__}")
    frame = _pd.DataFrame([row], index=[label], columns=list(row.keys()))
    frame = frame.astype(object)
    names, numbers, own, shown, _ = _frame.bind(frame)
    return label, names, numbers, own, shown


def compute_record(chemical_row, emissions=DEFAULT_EMISSIONS, screening=False, time_course=False):
    """Every record of one chemical, as one JSON line of quarn-batch: a dict of dicts.

    ``chemical_row`` is a row of a table of chemicals (a Series, or a dict of
    column to value). With ``screening`` the record "Screening", with
    ``time_course`` the record "TimeCourse" (the characteristic times of
    the total and of each compartment), as ``--screening`` and
    ``--time-course`` give them. A row the input rules refuse raises
    InputError.
    """
    texts = _frame.emission_texts(emissions)
    label, names, numbers, own, shown = _one_row(chemical_row)
    try:
        text, field, what = _quarn.record(names, numbers, texts, bool(screening), bool(time_course),
                                          own_emissions=own)
    except ValueError as e:
        raise InputError(f"emissions: {e}") from None
    if text is None:
        raise _frame.row_error(label, shown[0], field, what)
    return _json.loads(text)


def _hours(value, name):
    if isinstance(value, (bool, _np.bool_)) or not isinstance(value, _numbers.Real):
        raise TypeError(f"{name}: a number of hours expected, not {type(value).__name__} {_frame._short(value)}")
    try:
        return float(value)
    except OverflowError:
        return float("inf")


def time_course_series(chemical_row, t_stop=8760.0, t_end=17520.0, points=400, emissions=DEFAULT_EMISSIONS):
    """The time course of one chemical as a DataFrame, as the Time Course window draws it.

    The Level III system starts empty; ``emissions`` (kg/h) hold from time 0
    to ``t_stop`` hours, then stop until ``t_end`` hours (by default one and
    two years). ``points`` evenly spaced times (at least 400), plus
    ``t_stop`` itself. The columns are Time_h and the amounts Air_kg,
    Water_kg, Soil_kg, Sediment_kg and Total_kg (float64); the frame's
    attribute ``attrs["stop_index"]`` is the row of ``t_stop``. A row the
    input rules refuse raises InputError.
    """
    t_stop = _hours(t_stop, "t_stop")
    t_end = _hours(t_end, "t_end")
    if isinstance(points, (bool, _np.bool_)) or not isinstance(points, (int, _np.integer)):
        raise TypeError(f"points: a whole number expected, not {type(points).__name__} {_frame._short(points)}")
    if not _quarn.MIN_SERIES_POINTS <= points <= 1_000_000:
        raise InputError(f"points: from {_quarn.MIN_SERIES_POINTS} to 1,000,000 points, not {points!r}")
    texts = _frame.emission_texts(emissions)
    label, names, numbers, own, shown = _one_row(chemical_row)
    try:
        times, amounts, stop = _quarn.series(names, numbers, texts, t_stop, t_end, int(points), own_emissions=own)
    except ValueError as e:
        raise InputError(f"emissions: {e}") from None
    if times is None:
        if not amounts:  # the scenario itself
            raise InputError(f"t_stop, t_end: {stop}")
        raise _frame.row_error(label, shown[0], amounts, stop)
    frame = _pd.DataFrame(amounts, columns=list(_quarn.SERIES_COLUMNS))
    frame.insert(0, "Time_h", times)
    frame.attrs["stop_index"] = int(stop)
    return frame


for _function in (compute, screening, time_course, uncertainty):
    if _function.__doc__:  # none under python -OO
        _function.__doc__ += _ENVIRONMENT_DOC
