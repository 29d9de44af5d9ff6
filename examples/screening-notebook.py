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

# %%
try:
    import matplotlib.pyplot as plt
except ImportError:
    plt = None
    print("matplotlib is not installed: no plot (apt install python3-matplotlib)")

if plt is not None:
    top = longest.head(20).iloc[::-1]
    fig, ax = plt.subplots(figsize=(8, 6))
    shares = ["L3_Percent_Air", "L3_Percent_Water", "L3_Percent_Soil", "L3_Percent_Sediment"]
    left = 0
    # Each bar is the residence time in days, split by the share of the amount in each compartment.
    for column, label in zip(shares, ["air", "water", "soil", "sediment"]):
        ax.barh(top["ChemName"], top[column] * top["L3_ResTimeOverall_h"] / 2400, left=left, label=label)
        left = left + top[column] * top["L3_ResTimeOverall_h"] / 2400
    ax.set_xlabel("overall residence time at Level III (days), by where the chemical is")
    ax.legend()
    fig.tight_layout()
    plt.show()
