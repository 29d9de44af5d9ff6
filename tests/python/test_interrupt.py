"""Ctrl-C during a long computation: KeyboardInterrupt soon, and the module still works after it."""

import os
import signal
import subprocess
import sys
import textwrap
import time
import unittest

EXAMPLE = os.environ["QUARN_EXAMPLE_CSV"]

# Each call runs for far longer than the time limit below when nothing stops it.
SCRIPT = textwrap.dedent("""
    import signal, sys
    import pandas as pd
    import quarn
    # As an interactive interpreter has it, whatever the parent ignores.
    signal.signal(signal.SIGINT, signal.default_int_handler)
    chemicals = pd.read_csv(sys.argv[1])
    call = sys.argv[2]
    if call == "uncertainty":
        run = lambda: quarn.uncertainty(chemicals.loc[chemicals.index.repeat(50)], 1_000_000, 1)
    else:
        big = chemicals.loc[chemicals.index.repeat(200_000)].reset_index(drop=True)
        run = lambda: getattr(quarn, call)(big)
    print("started", flush=True)
    try:
        run()
        print("finished", flush=True)
    except KeyboardInterrupt:
        print("interrupted", flush=True)
    # Every thread of the stopped run has ended: the next run is whole.
    print(quarn.compute(chemicals)["L3_TotalAmount_kg"].notna().sum(), flush=True)
""")


class Interrupt(unittest.TestCase):
    def test_ctrl_c_stops_the_computation(self):
        for call in ("uncertainty", "compute", "screening", "time_course"):
            with self.subTest(call):
                process = subprocess.Popen([sys.executable, "-c", SCRIPT, EXAMPLE, call], stdout=subprocess.PIPE,
                                           stderr=subprocess.PIPE, text=True)
                try:
                    self.assertEqual(process.stdout.readline(), "started\n")
                    time.sleep(0.5)  # into the computation
                    process.send_signal(signal.SIGINT)
                    out, err = process.communicate(timeout=30)
                finally:
                    if process.poll() is None:
                        process.kill()
                        process.communicate()
                self.assertEqual(out.splitlines(), ["interrupted", "3"], err)
                self.assertEqual(process.returncode, 0, err)


if __name__ == "__main__":
    unittest.main()
