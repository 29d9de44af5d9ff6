#!/usr/bin/python3
"""Reads a workbook back with openpyxl, as another program would, and prints
what the tests check as one JSON object:

    {"sheets": [names in order], "title": ..., "creator": ..., "comments": ...,
     "sheet": {NAME: {"cells": [[value, ...], ...], "formats": [[number format, ...], ...],
                      "bold": [[true|false, ...], ...], "freeze": "A2", "filter": "A1:C9",
                      "widths": {"A": 30.0, ...}, "charts": [{"type": ..., "series": n, "log": [axes]}]}}}

read-workbook.py FILE [--values-only]: with --values-only, the cells alone
(for large workbooks)."""
import json
import sys

import openpyxl


def chart_info(chart):
    log = []
    for name in ("x_axis", "y_axis"):
        axis = getattr(chart, name, None)
        if axis is not None and axis.scaling is not None and axis.scaling.logBase:
            log.append(name)
    return {"type": chart.tagname, "series": len(chart.series), "log": log,
            "title": title_text(chart.title)}


def title_text(title):
    if title is None or title.tx is None or title.tx.rich is None:
        return None
    return "".join(run.t for p in title.tx.rich.p for run in (p.r or []))


def main():
    path = sys.argv[1]
    values_only = "--values-only" in sys.argv
    book = openpyxl.load_workbook(path, read_only=values_only)
    out = {"sheets": book.sheetnames, "title": book.properties.title, "creator": book.properties.creator,
           "comments": book.properties.description, "sheet": {}}
    for ws in book.worksheets:
        if values_only:
            out["sheet"][ws.title] = {"cells": [list(r) for r in ws.iter_rows(values_only=True)]}
            continue
        cells, formats, bold = [], [], []
        for row in ws.iter_rows():
            cells.append([c.value for c in row])
            formats.append([c.number_format for c in row])
            bold.append([bool(c.font and c.font.b) for c in row])
        out["sheet"][ws.title] = {
            "cells": cells, "formats": formats, "bold": bold,
            "freeze": ws.freeze_panes, "filter": ws.auto_filter.ref,
            "widths": {k: v.width for k, v in ws.column_dimensions.items() if v.width},
            "charts": [chart_info(c) for c in ws._charts],
        }
    json.dump(out, sys.stdout, allow_nan=False, default=str)


if __name__ == "__main__":
    main()
