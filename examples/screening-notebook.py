# %% [markdown]
# # Which chemicals stay longest? A screening of the chemical database from Python
#
# A notebook-style script: each `# %%` starts a cell (Jupyter, VS Code and
# Spyder run them one at a time), or run it whole:
#
#     PYTHONPATH=build/python /usr/bin/python3 examples/screening-notebook.py
#
# Installed from the Debian package, `import quarn` works without PYTHONPATH.

# %%
import quarn

chemicals = quarn.read_database()  # the program's own database, or your copy
chemicals[["ChemName", "ChemType", "MolMass", "HL_h Air", "HL_h Water"]].head()

# %% [markdown]
# ## Levels I, II and III for every chemical
#
# Emissions of 1000 kg/h into air, water and soil (the default); rows the
# input rules refuse would raise `quarn.InputError`, or with
# `errors="coerce"` get NaN results and their message in a column `error`.

# %%
results = quarn.compute(chemicals, emissions=(1000, 1000, 1000, 0), errors="coerce")
refused = results[results["error"].notna()]
print(f"{len(results)} chemicals, {len(refused)} refused")

# %% [markdown]
# ## Sorted by overall residence time at Level III

# %%
longest = results.sort_values("L3_ResTimeOverall_h", ascending=False)
longest["L3_ResTimeOverall_d"] = longest["L3_ResTimeOverall_h"] / 24
columns = ["ChemName", "L3_ResTimeOverall_d", "L3_Percent_Air", "L3_Percent_Water", "L3_Percent_Soil",
           "L3_Percent_Sediment"]
print(longest[columns].head(15).to_string(index=False, float_format="{:.3g}".format))

# %% [markdown]
# ## Persistence and travel distance

# %%
screened = quarn.screening(chemicals, errors="coerce")
print(screened.sort_values("Pov_d", ascending=False)[["ChemName", "Pov_d", "CTD_km"]].head(10).to_string(index=False))

# %% [markdown]
# ## A picture, when matplotlib is installed (it is optional)
#
# Persistence against travel distance, both on log axes: the values of a
# database span many orders of magnitude (a metal stays for centuries, a
# volatile solvent for days), and a linear axis would show only the metals.
# In a notebook or with a display the figure is shown; run as a script
# without one, it is saved as a PNG file (the path given as the first
# argument, or screening-notebook.png in the current folder).

# %%
import os
import sys

try:
    import matplotlib
except ImportError:
    matplotlib = None
    print("matplotlib is not installed: no plot (apt install python3-matplotlib)")

if matplotlib is not None:
    in_notebook = "ipykernel" in sys.modules
    has_display = bool(os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY"))
    if not (in_notebook or has_display):
        matplotlib.use("Agg")  # no window to show: draw into a file
    import matplotlib.pyplot as plt

    shown = screened.dropna(subset=["Pov_d", "CTD_km"])
    shown = shown[(shown["Pov_d"] > 0) & (shown["CTD_km"] > 0)]
    fig, ax = plt.subplots(figsize=(8, 6))
    for chem_type in (1, 2, 3):
        part = shown[shown["ChemType"].eq(chem_type).fillna(False)]
        ax.scatter(part["Pov_d"], part["CTD_km"], label=f"chemical type {chem_type}", s=24)
    for _, row in shown.nlargest(8, "Pov_d").iterrows():
        ax.annotate(row["ChemName"], (row["Pov_d"], row["CTD_km"]), fontsize=7, xytext=(3, 3),
                    textcoords="offset points")
    ax.set_xscale("log")
    ax.set_yscale("log")
    ax.set_xlabel("overall persistence Pov (days)")
    ax.set_ylabel("characteristic travel distance CTD (km)")
    ax.legend()
    fig.tight_layout()
    if in_notebook or has_display:
        plt.show()
    else:
        path = sys.argv[1] if len(sys.argv) > 1 and not sys.argv[1].startswith("-") else "screening-notebook.png"
        fig.savefig(path, dpi=100)
        print(f"no display: the figure is saved as {path}")
