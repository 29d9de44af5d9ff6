"""QUARN on Dask: the same computations on a dask DataFrame, partition by partition.

Each function returns a lazy dask DataFrame with the right columns and types
(``meta``), so it runs on any Dask scheduler: local threads, local processes,
or a ``distributed.Client`` connected to a cluster. Each partition is
computed by quarn.compute on every core of its worker; the index of every
partition is kept. An environment given by name is looked up once, when the
computation is set up, so the workers need no database.
"""

from . import _environment, _frame
from . import _database_path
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


def _portable(environment):
    # Names are looked up here, once, so that workers need no database.
    return _environment.portable(environment, lambda: _environment.read(_database_path(None)))


def compute(ddf, emissions=_frame.DEFAULT_EMISSIONS, errors="raise", environment=None):
    """quarn.compute on every partition of ``ddf``; see quarn.compute."""
    kwargs = {"emissions": tuple(emissions), "errors": errors, "environment": _portable(environment)}
    return ddf.map_partitions(_compute, **kwargs, meta=_meta(ddf, _compute, **kwargs))


def screening(ddf, errors="raise", environment=None):
    """quarn.screening on every partition of ``ddf``; see quarn.screening."""
    kwargs = {"errors": errors, "environment": _portable(environment)}
    return ddf.map_partitions(_screening, **kwargs, meta=_meta(ddf, _screening, **kwargs))


def time_course(ddf, emissions=_frame.DEFAULT_EMISSIONS, errors="raise", environment=None):
    """quarn.time_course on every partition of ``ddf``; see quarn.time_course."""
    kwargs = {"emissions": tuple(emissions), "errors": errors, "environment": _portable(environment)}
    return ddf.map_partitions(_time_course, **kwargs, meta=_meta(ddf, _time_course, **kwargs))


def _uncertainty_part(partition, offsets, partition_info=None, **kwargs):
    first_row = offsets[partition_info["number"]] + 1 if partition_info is not None else 1
    return _uncertainty(partition, first_row=first_row, **kwargs)


def uncertainty(ddf, n, seed, cf=None, emissions=_frame.DEFAULT_EMISSIONS, errors="raise", environment=None):
    """quarn.uncertainty on every partition of ``ddf``; see quarn.uncertainty.

    Each chemical's random numbers come from the seed and its row number in
    the whole table, so the result equals quarn.uncertainty on the whole
    table, however it is partitioned. Counting the rows of every partition
    reads the table once before the computation.
    """
    kwargs = {"n": n, "seed": seed, "cf": cf, "emissions": tuple(emissions), "errors": errors,
              "environment": _portable(environment)}
    meta = _meta(ddf, _uncertainty, **kwargs)
    lengths = ddf.map_partitions(len).compute()
    offsets = [0]
    for length in lengths[:-1]:
        offsets.append(offsets[-1] + int(length))
    return ddf.map_partitions(_uncertainty_part, offsets, **kwargs, meta=meta)
