# Types of the extension module under the package (not for direct use).
from typing import Any

CHEMICAL_COLUMNS: list[str]
EMISSION_COLUMNS: list[str]
SUMMARY_COLUMNS: list[str]
SCREENING_COLUMNS: list[str]
TIME_COURSE_COLUMNS: list[str]
SERIES_COLUMNS: list[str]
UNCERTAIN_INPUTS: list[str]
UNCERTAINTY_STATISTICS: list[str]
UNCERTAINTY_COUNTS: list[str]
MAX_UNCERTAINTY_SAMPLES: int
MIN_SERIES_POINTS: int

def compute(
    names: Any,
    numbers: list[Any],
    emissions: list[str],
    screening: bool,
    stop_at_first: bool,
    samples: int = ...,
    seed: int = ...,
    cf: list[tuple[str, float]] = ...,
    first_row: int = ...,
    time_course: bool = ...,
    sensitivity: bool = ...,
    environment: Any = ...,
    own_emissions: list[Any] | None = ...,
) -> tuple[Any, ...]: ...
def uncertain_outputs(screening: bool) -> list[str]: ...
def named_factor_problem(name: str, factor: float, factor_text: str) -> str: ...
def record(
    names: Any,
    numbers: list[Any],
    emissions: list[str],
    screening: bool,
    time_course: bool = ...,
    own_emissions: list[Any] | None = ...,
) -> tuple[Any, str, str]: ...
def series(
    names: Any,
    numbers: list[Any],
    emissions: list[str],
    t_stop: float,
    t_end: float,
    points: int,
    own_emissions: list[Any] | None = ...,
) -> tuple[Any, Any, Any]: ...
def read_database(path: str) -> tuple[Any, Any]: ...
def default_database(executable_folder: str) -> tuple[str, str]: ...
