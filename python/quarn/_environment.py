"""The environment a computation runs in: a name, a dict of parameters, or a list of these.

Every parameter, its unit and the Standard's value come from the one table
of the C++ core (``quarn.ENVIRONMENT_PARAMETERS``); the rules that judge an
environment are the core's too.
"""

import collections.abc as _abc
import math

import numpy as np
import pandas as pd

from . import _quarn
from ._frame import InputError

STANDARD = _quarn.STANDARD_ENVIRONMENT
# (name, unit, group, description, the Standard's value or None)
_TABLE = list(_quarn.environment_parameters())
PARAMETERS = [row[0] for row in _TABLE]
_BY_LOWER = {name.lower(): name for name in PARAMETERS}
_OPTIONAL = {row[0] for row in _TABLE if row[4] is None}
# Keys of a row of read_environments that are not parameters.
_TEXTS = {"envname": "EnvName", "notes": "Notes", "halflifetemperaturerule": "HalfLifeTemperatureRule"}
RULES = ("Q10", "REACH", "None")
_IGNORED = {"readonly", "problem"}


def read(path):
    """The environments of the database at ``path`` as a DataFrame (see quarn.read_environments)."""
    rows, problem = _quarn.read_environments(path)
    if problem:
        raise OSError(problem)
    records = []
    for name, notes, read_only, trouble, values, rule in rows:
        record = {"EnvName": name, "Notes": notes, "ReadOnly": bool(read_only)}
        record.update({k: (np.nan if v is None else v) for k, v in values.items()})
        record["HalfLifeTemperatureRule"] = rule
        record["Problem"] = trouble
        records.append(record)
    return pd.DataFrame(records, columns=["EnvName", "Notes", "ReadOnly"] + PARAMETERS +
                        ["HalfLifeTemperatureRule", "Problem"])


def _is_missing(value):
    return value is None or (isinstance(value, (float, np.floating)) and math.isnan(value))


def _from_mapping(mapping):
    """(name, notes, {parameter: value or None}, half-life rule) of a dict, checked by the rules."""
    name, notes, values, rule = "Custom", "", {}, "Q10"
    for key, value in mapping.items():
        lower = str(key).strip().lower()
        if lower in _TEXTS:
            if _TEXTS[lower] == "EnvName":
                name = "" if _is_missing(value) else str(value)
            elif _TEXTS[lower] == "HalfLifeTemperatureRule":
                rule = "Q10" if _is_missing(value) else str(value).strip()
                if rule not in RULES:
                    raise InputError(f"environment: HalfLifeTemperatureRule must be Q10, REACH or None, not {value!r}",
                                     column="HalfLifeTemperatureRule")
            else:
                notes = "" if _is_missing(value) else str(value)
            continue
        if lower in _IGNORED:
            continue
        parameter = _BY_LOWER.get(lower)
        if parameter is None:
            raise InputError(f"environment: {key!r} is not a parameter of an environment "
                             f"(quarn.ENVIRONMENT_PARAMETERS lists them)", column=str(key))
        if _is_missing(value):
            if parameter not in _OPTIONAL:
                raise InputError(f"environment: the value of {parameter} is empty", column=parameter)
            values[parameter] = None
        elif isinstance(value, (bool, np.bool_)) or not isinstance(value, (int, float, np.number)):
            raise InputError(f"environment: the value of {parameter}, {value!r}, is not a number", column=parameter)
        else:
            values[parameter] = float(value)
    broken = _quarn.check_environment(name, notes, values, rule)
    if broken is not None:
        parameter, message = broken
        raise InputError(f"environment {name!r}: {message}", column=parameter, problem=message)
    return (name.strip(), notes, values, rule)


def _stored(name, database):
    """The environment of that name in the database, letter case ignored."""
    if str(name).strip().lower() == STANDARD.lower():
        return None
    table = database()
    match = table[table["EnvName"].str.strip().str.lower() == str(name).strip().lower()]
    if match.empty:
        raise InputError(f"environment: no environment named {name!r} is in the database "
                         f"(quarn.read_environments() lists them)")
    row = match.iloc[0]
    if row["Problem"]:
        raise InputError(f"environment {name!r}: {row['Problem']}", problem=row["Problem"])
    return _from_mapping(row.to_dict())


def resolve(environment, database):
    """([None for the Standard, or (name, notes, values), ...], whether a list was given).

    ``database`` is called, once, for the table of stored environments when a
    name needs one.
    """
    cache = []

    def stored_table():
        if not cache:
            cache.append(database())
        return cache[0]

    def one(item):
        if item is None:
            return None
        if isinstance(item, str):
            return _stored(item, stored_table)
        if isinstance(item, pd.Series):
            return _from_mapping(item.to_dict())
        if isinstance(item, _abc.Mapping):
            return _from_mapping(item)
        raise InputError(f"environment: a name, a dict of parameters or a list of these expected, "
                         f"not {type(item).__name__}")

    if isinstance(environment, (list, tuple)):
        if not environment:
            raise InputError("environment: the list of environments is empty")
        return [one(item) for item in environment], True
    return [one(environment)], False


def portable(environment, database):
    """The same environment(s) with every name replaced by its values, for workers without the database."""
    chosen_list, many = resolve(environment, database)
    as_dicts = [{"EnvName": STANDARD} if s is None else
                dict(s[2], EnvName=s[0], Notes=s[1], HalfLifeTemperatureRule=s[3]) for s in chosen_list]
    # The Standard stays a name: it needs no database.
    as_dicts = [STANDARD if s is None else d for s, d in zip(chosen_list, as_dicts)]
    return as_dicts if many else as_dicts[0]


def in_environments(environment, database, run):
    """run(chosen) in each environment; with a list, the tables one after another with a column Environment."""
    chosen_list, many = resolve(environment, database)
    if not many:
        return run(chosen_list[0])
    frames = []
    for chosen in chosen_list:
        frame = run(chosen)
        frame.insert(2, "Environment", STANDARD if chosen is None else chosen[0])
        frames.append(frame)
    return pd.concat(frames)
