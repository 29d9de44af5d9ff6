#!/usr/bin/env bash
# Builds the web page into OUT (default build/web): core/ and the binding
# compiled to WebAssembly by emscripten (one file, the wasm inside the
# script), the page's own files, the charting library and the shipped
# chemicals and environment preset. Objects are kept in OUT-obj and rebuilt only when a source or a
# header it includes is newer.
#
# Usage: web/build.sh [OUT]   (exits 3 when em++ is not installed)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/web}
obj=$out-obj
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

if ! command -v em++ > /dev/null; then
  echo "web/build.sh: em++ (Debian's emscripten) is not installed" >&2
  exit 3
fi

sources=(
  core/engine/Engine.cpp
  core/text/CsvText.cpp core/text/FormatNumber.cpp core/text/NumberChars.cpp core/text/OptionNumber.cpp
  core/text/Utf8Cut.cpp
  core/rules/EnergyRules.cpp core/rules/FieldRules.cpp core/rules/Validation.cpp
  core/environment/EnvironmentFile.cpp core/environment/EnvironmentRules.cpp core/environment/EnvironmentTable.cpp
  core/environment/Temperature.cpp
  core/screening/Screening.cpp core/screening/ScreenChemical.cpp core/screening/References.cpp
  core/uncertainty/Uncertainty.cpp core/uncertainty/UncertaintyCsv.cpp
  core/dynamics/TimeCourse.cpp core/dynamics/DynamicSystem.cpp core/dynamics/Clearance.cpp
  core/dynamics/CharacteristicTimes.cpp
  core/results/ResultsFile.cpp core/results/ResultLabels.cpp core/results/Windows1252.cpp
  core/batch/InputHeader.cpp core/batch/RowCompute.cpp core/batch/SummaryColumns.cpp
  core/store/CsvReader.cpp
  web/binding.cpp web/BatchBinding.cpp
)
# WebAssembly's own exception handling: a C++ exception is caught as in the
# native build, and a call needs no trip through JavaScript in case one is
# thrown (-fexceptions would make every such call one, a third of the time of
# a table of many chemicals). -O3 with link-time optimisation lets the
# engine's small helpers be inlined across files: a table of many chemicals
# takes about a fifth less time than with -O2 alone.
flags=(-std=c++20 -O3 -flto -fwasm-exceptions -I"$root" -I/usr/include/eigen3)

mkdir -p "$obj" "$out"
# Objects compiled with other flags are compiled again.
if [ "$(cat "$obj/flags" 2> /dev/null)" != "${flags[*]}" ]; then
  rm -f "$obj"/*.o "$obj"/*.d
  echo "${flags[*]}" > "$obj/flags"
fi
objects=()
pids=()
for s in "${sources[@]}"; do
  o=$obj/$(echo "$s" | tr / _).o
  objects+=("$o")
  d=$o.d
  stale=1
  if [ -f "$o" ] && [ -f "$d" ]; then
    stale=0
    # the dependency file lists the source and every header it includes
    for dep in $(sed -e 's/\\$//' -e 's/^[^:]*://' "$d"); do
      if [ "$dep" -nt "$o" ]; then stale=1; break; fi
    done
  fi
  if [ $stale -eq 1 ]; then
    em++ "${flags[@]}" -MMD -MF "$d" -c "$root/$s" -o "$o" &
    pids+=($!)
    if [ ${#pids[@]} -ge "${JOBS:-2}" ]; then wait "${pids[0]}"; pids=("${pids[@]:1}"); fi
  fi
done
for p in "${pids[@]}"; do wait "$p"; done

relink=0
[ -f "$out/quarn-core.js" ] || relink=1
for o in "${objects[@]}"; do
  if [ "$o" -nt "$out/quarn-core.js" ]; then relink=1; break; fi
done
[ $relink -eq 0 ] || em++ "${flags[@]}" "${objects[@]}" -o "$out/quarn-core.js" -lembind \
  -sSINGLE_FILE=1 -sMODULARIZE=1 -sEXPORT_NAME=QuarnCore -sENVIRONMENT=worker,node \
  -sALLOW_MEMORY_GROWTH=1

cp "$root"/web/src/* "$out/"
cp "$root/DataFile/chemicals.csv" "$out/chemicals.csv"
# The shipped environment preset, offered beside QUARN Standard.
cp "$root/DataFile/environments/EU_regional_SimpleBox4.csv" "$out/environment-eu-regional.csv"
# The chart library comes from web/node_modules, which scripts/install-deps
# fills from the lockfile; without it the page would have no charts.
if [ ! -d "$root/web/node_modules/uplot/dist" ]; then
  echo "web/node_modules/uplot is missing: run scripts/install-deps (npm ci in web/)" >&2
  exit 1
fi
cp "$root/web/node_modules/uplot/dist/uPlot.iife.min.js" "$root/web/node_modules/uplot/dist/uPlot.min.css" "$out/"
echo "web page built in $out"
