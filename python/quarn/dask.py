"""QUARN on Dask: the same computations on a dask DataFrame, partition by partition.

Each function returns a lazy dask DataFrame with the right columns and types
(``meta``), so it runs on any Dask scheduler: local threads, local processes,
or a ``distributed.Client`` connected to a cluster. Each partition is
computed by quarn.compute on every core of its worker; the index of every
partition is kept.
"""

from . import _frame
from . import compute as _compute
from . import screening as _screening
from . import time_course as _time_course
from . import uncertainty as _uncertainty

__all__ = ["compute", "screening", "time_course", "uncertainty"]


def _meta(ddf, function, **kwargs):
    # The empty frame of the input's columns gives the result's columns and
    # types, and the columns and arguments are checked before anything runs.
    _frame.require_columns(ddf._meta)
    return function(ddf._meta, **kwargs)


def _emissions(emissions):
    # Checked here, before anything runs; handed on as given (a dict stays a dict).
    _frame.emission_texts(emissions)
    return dict(emissions) if isinstance(emissions, dict) else tuple(emissions)


def compute(ddf, emissions=_frame.DEFAULT_EMISSIONS, errors="raise"):
    """quarn.compute on every partition of ``ddf``; see quarn.compute."""
    kwargs = {"emissions": _emissions(emissions), "errors": errors}
    return ddf.map_partitions(_compute, **kwargs, meta=_meta(ddf, _compute, **kwargs))


def screening(ddf, errors="raise"):
    """quarn.screening on every partition of ``ddf``; see quarn.screening."""
    return ddf.map_partitions(_screening, errors=errors, meta=_meta(ddf, _screening, errors=errors))


def time_course(ddf, emissions=_frame.DEFAULT_EMISSIONS, errors="raise"):
    """quarn.time_course on every partition of ``ddf``; see quarn.time_course."""
    kwargs = {"emissions": _emissions(emissions), "errors": errors}
    return ddf.map_partitions(_time_course, **kwargs, meta=_meta(ddf, _time_course, **kwargs))


def _uncertainty_part(partition, offsets, partition_info=None, **kwargs):
    first_row = offsets[partition_info["number"]] + 1 if partition_info is not None else 1
    return _uncertainty(partition, first_row=first_row, **kwargs)


def uncertainty(ddf, n, seed, cf=None, emissions=_frame.DEFAULT_EMISSIONS, errors="raise", screening=False,
                statistics=("P2.5", "P50", "P97.5", "Cf")):
    """quarn.uncertainty on every partition of ``ddf``; see quarn.uncertainty.

    Each chemical's random numbers come from the seed and its name, so the
    result equals quarn.uncertainty on the whole table, however it is
    partitioned; rows are numbered by their place in the whole table. Counting the rows of every partition
    reads the table once before the computation.
    """
    kwargs = {"n": n, "seed": seed, "cf": cf, "emissions": _emissions(emissions), "errors": errors,
              "screening": screening, "statistics": tuple(statistics) if not isinstance(statistics, str) else statistics}
    meta = _meta(ddf, _uncertainty, **kwargs)
    lengths = ddf.map_partitions(len).compute()
    offsets = [0]
    for length in lengths[:-1]:
        offsets.append(offsets[-1] + int(length))
    return ddf.map_partitions(_uncertainty_part, offsets, **kwargs, meta=meta)
