# Types of quarn.dask: the same functions over a dask DataFrame, lazily.
from collections.abc import Mapping, Sequence
from typing import Any

from . import Emissions, Environment, Errors

def compute(ddf: Any, emissions: Emissions = ..., errors: Errors = ..., environment: Environment = ...) -> Any: ...
def screening(ddf: Any, errors: Errors = ..., environment: Environment = ...) -> Any: ...
def time_course(ddf: Any, emissions: Emissions = ..., errors: Errors = ..., environment: Environment = ...) -> Any: ...
def uncertainty(
    ddf: Any,
    n: int,
    seed: int,
    cf: Mapping[str, float] | None = ...,
    emissions: Emissions = ...,
    errors: Errors = ...,
    screening: bool = ...,
    statistics: Sequence[str] = ...,
    environment: Environment = ...,
) -> Any: ...
