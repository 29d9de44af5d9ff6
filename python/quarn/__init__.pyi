# Types of the quarn package's public functions.
from collections.abc import Mapping, Sequence
from os import PathLike
from typing import Any, Literal

import pandas as pd

__version__: str
CHEMICAL_COLUMNS: list[str]
SCREENING_COLUMNS: list[str]
SUMMARY_COLUMNS: list[str]
TIME_COURSE_COLUMNS: list[str]
UNCERTAINTY_STATISTICS: list[str]
DEFAULT_EMISSIONS: tuple[float, float, float, float]

# Four numbers (air, water, soil, sediment; kg/h), or a dict with exactly
# those four keys. A row with its own columns Emission_Air_kg_h,
# Emission_Water_kg_h, Emission_Soil_kg_h or Emission_Sediment_kg_h uses
# those, an empty cell taking this value.
Emissions = Sequence[float | str] | Mapping[str, float | str]
Errors = Literal["raise", "coerce"]
# An environment: None or "QUARN Standard", a stored environment's name, a
# dict of parameters (ENVIRONMENT_PARAMETERS; missing ones are the
# Standard's), a row of read_environments, or a list of these.
Environment = None | str | Mapping[str, Any] | pd.Series | Sequence[str | Mapping[str, Any] | pd.Series]
ENVIRONMENT_PARAMETERS: list[str]

class InputError(ValueError):
    row: Any
    column: str | None
    problem: str
    def __init__(self, text: str, row: Any = ..., column: str | None = ..., problem: str | None = ...) -> None: ...

def read_database(path: str | PathLike[str] | None = ...) -> pd.DataFrame: ...
def read_environments(path: str | PathLike[str] | None = ...) -> pd.DataFrame: ...
def compute(
    chemicals: pd.DataFrame, emissions: Emissions = ..., errors: Errors = ..., environment: Environment = ...
) -> pd.DataFrame: ...
def screening(chemicals: pd.DataFrame, errors: Errors = ..., environment: Environment = ...) -> pd.DataFrame: ...
def time_course(
    chemicals: pd.DataFrame, emissions: Emissions = ..., errors: Errors = ..., environment: Environment = ...
) -> pd.DataFrame: ...
def uncertainty(
    chemicals: pd.DataFrame,
    n: int,
    seed: int,
    cf: Mapping[str, float] | None = ...,
    emissions: Emissions = ...,
    errors: Errors = ...,
    first_row: int = ...,
    screening: bool = ...,
    statistics: Sequence[str] = ...,
    environment: Environment = ...,
) -> pd.DataFrame: ...
def sensitivity(
    chemicals: pd.DataFrame,
    cf: Mapping[str, float] | None = ...,
    emissions: Emissions = ...,
    errors: Errors = ...,
    screening: bool = ...,
) -> pd.DataFrame: ...
def compute_record(
    chemical_row: pd.Series | Mapping[str, Any],
    emissions: Emissions = ...,
    screening: bool = ...,
    time_course: bool = ...,
) -> dict[str, Any]: ...
def time_course_series(
    chemical_row: pd.Series | Mapping[str, Any],
    t_stop: float = ...,
    t_end: float = ...,
    points: int = ...,
    emissions: Emissions = ...,
) -> pd.DataFrame: ...
