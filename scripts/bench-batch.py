#!/usr/bin/env python3
"""Throughput and peak memory of quarn-batch on generated chemicals.

    bench-batch.py BUILD_DIR [ROWS]

Generates ROWS chemicals (default 1,000,000) of all three types with
make-batch-input.py, then runs quarn-batch on them with --format csv,
--format csv --screening, --format csv --time-course and --format jsonl from the file, --format csv in a
non-standard environment (the shipped EU regional preset, from its file) right after the Standard's, and with
--format csv from a database holding the same chemicals, each time with the results written to a file; then
--format csv and --format xlsx with --output, the tool writing the file itself. Prints the
time, the chemicals per second and the peak resident memory of each run.
Nothing here is a test: no figure is checked."""
import os
import sqlite3
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def generate(path, rows):
    if os.path.exists(path):
        return
    with open(path + ".part", "w") as out:
        subprocess.run([sys.executable, os.path.join(HERE, "make-batch-input.py"), str(rows)], stdout=out, check=True)
    os.replace(path + ".part", path)


def make_database(csv_path, db_path, schema_db):
    """The chemicals of csv_path in a database of the program's own table layout."""
    if os.path.exists(db_path):
        return
    schema = sqlite3.connect(schema_db).execute(
        "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'Chemicals'").fetchone()[0]
    part = db_path + ".part"
    if os.path.exists(part):
        os.remove(part)
    db = sqlite3.connect(part)
    db.execute(schema)
    import csv
    with open(csv_path, newline="") as f:
        reader = csv.reader(f)
        header = next(reader)
        marks = ",".join("?" * len(header))
        names = ",".join(f'"{h}"' for h in header)

        def rows():
            for r in reader:
                yield [r[0]] + [float(v) if v else None for v in r[1:]]

        db.executemany(f'INSERT INTO "Chemicals" ({names}) VALUES ({marks})', rows())
    db.commit()
    db.close()
    os.replace(part, db_path)


def measure(label, args, out_path, rows):
    with open(out_path, "wb") as out:
        start = time.monotonic()
        proc = subprocess.Popen(args, stdout=out)
        _, status, usage = os.wait4(proc.pid, 0)
        seconds = time.monotonic() - start
    code = os.waitstatus_to_exitcode(status)
    size = os.path.getsize(out_path)
    os.remove(out_path)
    note = "" if code == 0 else f"  (exit status {code})"
    print(f"{label:28} {seconds:7.2f} s  {rows / seconds:10,.0f} chemicals/s  "
          f"peak {usage.ru_maxrss / 1024:6.1f} MB  output {size / 1e6:8.1f} MB{note}", flush=True)


def measure_output(label, args, out_path, rows):
    """A run that writes its results file itself (--output)."""
    start = time.monotonic()
    proc = subprocess.Popen(args + ["--output", out_path], stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    seconds = time.monotonic() - start
    code = os.waitstatus_to_exitcode(status)
    size = os.path.getsize(out_path) if os.path.exists(out_path) else 0
    if os.path.exists(out_path):
        os.remove(out_path)
    note = "" if code == 0 else f"  (exit status {code})"
    print(f"{label:28} {seconds:7.2f} s  {rows / seconds:10,.0f} chemicals/s  "
          f"peak {usage.ru_maxrss / 1024:6.1f} MB  output {size / 1e6:8.1f} MB{note}", flush=True)
    return seconds


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    rows = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
    work = os.path.join(build, "bench")
    os.makedirs(work, exist_ok=True)
    batch = os.path.join(build, "bin", "quarn-batch")
    csv_path = os.path.join(work, f"batch-input-{rows}.csv")
    db_path = os.path.join(work, f"batch-input-{rows}.mdb")
    generate(csv_path, rows)
    make_database(csv_path, db_path, os.path.join(build, "bin", "DataFile", "dbQUARN.mdb"))
    with open("/proc/loadavg") as f:
        print(f"== quarn-batch on {rows:,} chemicals ({os.cpu_count()} cores, load average {f.read().split()[0]})")
    out = os.path.join(work, "batch-output")
    measure("--input FILE --format csv", [batch, "--input", csv_path, "--format", "csv"], out, rows)
    # The same in a non-standard environment, set up once per run: its
    # figure should be within a few per cent of the Standard's just above.
    environment = os.path.join(HERE, "..", "DataFile", "environments", "EU_regional_SimpleBox4.csv")
    measure("  ... --environment-file EU", [batch, "--input", csv_path, "--format", "csv", "--environment-file",
                                             environment], out, rows)
    measure("--input FILE --format csv --screening", [batch, "--input", csv_path, "--format", "csv", "--screening"],
            out, rows)
    measure("--input FILE --format csv --time-course",
            [batch, "--input", csv_path, "--format", "csv", "--time-course"], out, rows)
    measure("--input FILE --format jsonl", [batch, "--input", csv_path, "--format", "jsonl"], out, rows)
    measure("--db FILE --format csv", [batch, "--db", db_path, "--format", "csv"], out, rows)
    # The workbook against the CSV file it holds the same numbers as, both
    # written by the tool into a file of its own.
    csv_seconds = measure_output("--format csv --output F.csv", [batch, "--input", csv_path, "--format", "csv"],
                                 out + ".csv", rows)
    xlsx_seconds = measure_output("--format xlsx --output F.xlsx", [batch, "--input", csv_path, "--format", "xlsx"],
                                  out + ".xlsx", rows)
    print(f"{'workbook against CSV':28} {csv_seconds / xlsx_seconds:7.2f} times as fast", flush=True)


if __name__ == "__main__":
    main()
