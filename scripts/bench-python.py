#!/usr/bin/env python3
"""Throughput of the Python module on generated chemicals, DataFrame in to DataFrame out.

    bench-python.py BUILD_DIR [ROWS]

Reads the chemicals that make-batch-input.py generates (ROWS of them,
default 1,000,000, all three types; the file bench-batch.py uses) into a
pandas DataFrame, then times quarn.compute and quarn.screening on the whole
frame, three runs each, and prints the best. Nothing here is a test: no
figure is checked. Runs with the interpreter it is started by, which must
have numpy and pandas (Debian's /usr/bin/python3)."""
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    rows = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
    sys.path.insert(0, os.path.join(build, "python"))
    import pandas as pd

    import quarn

    work = os.path.join(build, "bench")
    os.makedirs(work, exist_ok=True)
    csv_path = os.path.join(work, f"batch-input-{rows}.csv")
    if not os.path.exists(csv_path):
        with open(csv_path + ".part", "w") as out:
            subprocess.run([sys.executable, os.path.join(HERE, "make-batch-input.py"), str(rows)], stdout=out,
                           check=True)
        os.replace(csv_path + ".part", csv_path)
    chemicals = pd.read_csv(csv_path)
    with open("/proc/loadavg") as f:
        print(f"== quarn (Python) on {rows:,} chemicals ({os.cpu_count()} cores, "
              f"load average {f.read().split()[0]})")
    for label, run in (("quarn.compute", lambda: quarn.compute(chemicals)),
                       ("quarn.screening", lambda: quarn.screening(chemicals))):
        best = float("inf")
        for _ in range(3):
            start = time.perf_counter()
            result = run()
            best = min(best, time.perf_counter() - start)
        assert len(result) == rows
        print(f"{label:28} {best:7.2f} s  {rows / best:10,.0f} chemicals/s", flush=True)


if __name__ == "__main__":
    main()
