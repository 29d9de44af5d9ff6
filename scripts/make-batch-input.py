#!/usr/bin/env python3
"""Writes a batch input file of N chemicals (cycling through all three types
with varied values) to standard output, for the throughput benchmark."""
import sys

COLUMNS = ["ChemName", "ChemType", "MolMass", "DataTempC", "WatSol_g", "VapPress", "LogKow", "MeltPtC",
           "K_Air_Water", "K_Soil_Water (L/kg)", "K_Sed_Water (L/kg)", "K_SusSed_Water (L/kg)",
           "K_Fish_Water (L/kg)", "K_Aerosol_Water", "K_Water_Air", "K_Soil_Air", "K_Sed_Air",
           "K_SusSed_Air", "K_Fish_Air", "K_Aerosol_Air", "HL_h Air", "HL_h Water", "HL_h Soil", "HL_h Sed"]


def row(i):
    kind = i % 10
    half = [str(17 * (1 + i % 5)), str(550 + i % 100), str(1700 + i % 300), str(5500 + i % 700)]
    if kind < 8:
        return [f"chemical {i}", "1", f"{60 + i % 400}.5", str(20 + i % 6), f"{1 + i % 1000}.25",
                f"{0.001 * (1 + i % 5000):.3f}", f"{1 + (i % 70) / 10:.1f}", str(-50 + i % 250)] + [""] * 12 + half
    if kind == 8:
        return [f"chemical {i}", "2", f"{100 + i % 100}", "25", "", "", "", "", "0.01", str(10 + i % 900),
                str(20 + i % 800), str(30 + i % 700), str(5 + i % 50), "1"] + [""] * 6 + half
    return [f"chemical {i}", "3", f"{200 + i % 100}", "25"] + [""] * 10 + [
        f"{0.1 + (i % 10) / 10:.1f}", str(1000 + i % 5000), str(2000 + i % 5000), str(3000 + i % 5000),
        str(500 + i % 500), "1000000"] + half


def main():
    n = int(sys.argv[1]) if len(sys.argv) > 1 else 100000
    out = sys.stdout
    out.write(",".join(f'"{c}"' if " " in c else c for c in COLUMNS) + "\n")
    for i in range(1, n + 1):
        out.write(",".join(row(i)) + "\n")


if __name__ == "__main__":
    main()
