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

See also quarn.dask for tables larger than one machine.
"""

import json as _json
import os as _os
import warnings as _warnings

import numpy as _np
import pandas as _pd

from . import _environment, _frame, _quarn
from ._environment import PARAMETERS as ENVIRONMENT_PARAMETERS
from ._frame import CHEMICAL_COLUMNS, DEFAULT_EMISSIONS, SCREENING_COLUMNS, SUMMARY_COLUMNS, InputError

__all__ = [
    "CHEMICAL_COLUMNS",
    "ENVIRONMENT_PARAMETERS",
    "SCREENING_COLUMNS",
    "SUMMARY_COLUMNS",
    "InputError",
    "compute",
    "compute_record",
    "read_database",
    "read_environments",
    "screening",
    "time_course",
    "uncertainty",
]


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
    cannot be read raises OSError with the reason.
    """
    names, numbers = _quarn.read_database(_database_path(path))
    if names is None:
        raise OSError(numbers)
    frame = _pd.DataFrame(numbers, columns=CHEMICAL_COLUMNS[1:])
    frame.insert(0, "ChemName", _np.array(names, dtype=object))
    return frame


def _run(chemicals, emissions, errors, screening, **uncertainty):
    _frame.check_errors(errors)
    texts = _frame.emission_texts(emissions)
    names, numbers = _frame.bind(chemicals)
    try:
        types, summary, screened, uncertain, times, failures = _quarn.compute(
            names, numbers, texts, screening, errors == "raise", **uncertainty
        )
    except ValueError as e:  # the emissions, refused by their rules
        raise InputError(f"emissions: {e}") from None
    return names, types, summary, screened, uncertain, times, failures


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
    (kg) and the residence times (h), as numbers (single precision, as the
    model holds them). ``emissions`` are the Level III emissions into air,
    water, soil and sediment in kg/h. With ``errors="raise"`` a row that the
    input rules refuse or whose computation faults raises InputError, naming
    the row, the column and the message; with ``errors="coerce"`` its results
    are NaN and the message is in a last column ``error``.
    """

    def run(spec):
        names, types, summary, _, _, _, failures = _run(chemicals, emissions, errors, False, environment=spec)
        return _frame.table(chemicals, names, types, summary, SUMMARY_COLUMNS, failures, errors)

    return _environments(environment, run)


def screening(chemicals, errors="raise", environment=None):
    """Overall persistence (Pov, days) and characteristic travel distance (CTD, km) of every chemical.

    As the Persistence & Transport window and ``quarn-batch --screening``:
    the chemical is emitted at 1000 kg/h into air, water or soil alone. The
    columns are ChemName, ChemType and the screening's: Pov_Air_d,
    Pov_Water_d, Pov_Soil_d, Pov_d, CTD_Air_km, CTD_Water_km, CTD_km,
    ExportAir_percent. ``errors`` as for compute.
    """

    def run(spec):
        names, types, _, screened, _, _, failures = _run(chemicals, DEFAULT_EMISSIONS, errors, True, environment=spec)
        return _frame.table(chemicals, names, types, screened, SCREENING_COLUMNS, failures, errors)

    return _environments(environment, run)


def time_course(chemicals, emissions=DEFAULT_EMISSIONS, errors="raise", environment=None):
    """How fast every chemical builds up and clears, as ``quarn-batch --time-course``.

    From the Level III system with ``emissions`` switched on at time 0 (kg/h):
    the hours the total amount takes to reach 50 % and 95 % of its steady
    state (Rise50_h, Rise95_h) and, the emission stopped there, to fall to
    50 % and 5 % of it (Clear50_h, Clear95_h). The columns are ChemName,
    ChemType and these four. ``errors`` as for compute.
    """

    def run(spec):
        names, types, _, _, _, times, failures = _run(chemicals, emissions, errors, False, time_course=True,
                                                      environment=spec)
        return _frame.table(chemicals, names, types, times, list(_quarn.TIME_COURSE_COLUMNS), failures, errors)

    return _environments(environment, run)


def uncertainty(chemicals, n, seed, cf=None, emissions=DEFAULT_EMISSIONS, errors="raise", first_row=1,
                environment=None):
    """Monte Carlo uncertainty of the Level III results of every chemical, as ``quarn-batch --uncertainty``.

    ``n`` samples per chemical (1 to 10,000,000), drawn from ``seed`` and the
    row's number, ``first_row`` for the first row of the table (so the same
    table gives the same numbers as quarn-batch on it, and a part of a larger
    table, numbered from its place there, the numbers of the whole).
    ``cf`` maps input names ("HL_h Air", "Emission Water", ...; letter case
    ignored) to their confidence factors (1 or more), replacing the default
    (3 for the properties and half-lives, 1 for the emissions). The columns
    are ChemName, ChemType and, for each Level III output, its P2.5, P50,
    P97.5 and Cf. ``emissions`` and ``errors`` as for compute.
    """
    factors = []
    for name, factor in (cf or {}).items():
        number = float(factor) if isinstance(factor, (int, float, _np.number)) and not isinstance(factor, bool) \
            else float("nan")
        problem = _quarn.named_factor_problem(str(name), number, str(factor))
        if problem:
            raise InputError("cf: " + problem)
        factors.append((str(name).strip(), number))
    if isinstance(n, bool) or not isinstance(n, (int, _np.integer)) or not 1 <= n <= _quarn.MAX_UNCERTAINTY_SAMPLES:
        raise InputError(f"n: the number of samples must be a whole number from 1 to "
                         f"{_quarn.MAX_UNCERTAINTY_SAMPLES:,}, not {n!r}")
    if isinstance(seed, bool) or not isinstance(seed, (int, _np.integer)) or not 0 <= seed < 2**64:
        raise InputError(f"seed: a whole number from 0 to {2**64 - 1} expected, not {seed!r}")
    columns = list(_quarn.uncertainty_columns(False))

    def run(spec):
        names, types, _, _, uncertain, _, failures = _run(
            chemicals, emissions, errors, False, samples=int(n), seed=int(seed), cf=factors,
            first_row=int(first_row), environment=spec
        )
        return _frame.table(chemicals, names, types, uncertain, columns, failures, errors)

    return _environments(environment, run)


def compute_record(chemical_row, emissions=DEFAULT_EMISSIONS):
    """Every record of one chemical, as one JSON line of quarn-batch: a dict of dicts.

    ``chemical_row`` is a row of a table of chemicals (a Series, or a dict of
    column to value). A row the input rules refuse raises InputError.
    """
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
    texts = _frame.emission_texts(emissions)
    names, numbers = _frame.bind(frame)
    try:
        text, field, what = _quarn.record(names, numbers, texts, False)
    except ValueError as e:
        raise InputError(f"emissions: {e}") from None
    if text is None:
        raise _frame.row_error(label, names[0], field, what)
    return _json.loads(text)


for _function in (compute, screening, time_course, uncertainty):
    if _function.__doc__:  # none under python -OO
        _function.__doc__ += _ENVIRONMENT_DOC
