#!/usr/bin/env bash
# The Debian package as a user meets it: built with CPack from the build tree,
# unpacked into an empty root, its files and menu entry checked, and its
# quarn-batch run on every shipped chemical with a home of its own. Also what
# a Debian maintainer checks: lintian (where installed) with no error and no
# warning, hardened and stripped programs, the copyright file and changelog.
#
# Usage: check-package.sh BUILD_DIR SOURCE_DIR VERSION MAINTAINER HARDENED(yes|no)
# Exits 77 (skipped) where dpkg-deb is not installed.
set -euo pipefail
build=$1
source=$2
version=$3
maintainer=$4
hardened=$5

if ! command -v dpkg-deb >/dev/null; then
  echo "dpkg-deb is not installed: the package is not checked"
  exit 77
fi

work=$(mktemp -d)
# The test takes the write bits away; give them back so the folder can go.
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# 1. Build the package (into a folder of its own, so a package of the build
#    tree is left alone).
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack could not build the package"
fi
deb=$work/out/quarn_${version}_amd64.deb
[ -f "$deb" ] || fail "no $(basename "$deb") in: $(ls "$work/out")"

# 2. Its control fields: runtime libraries of Qt 6 and the fonts, never a
#    development package.
[ "$(dpkg-deb -f "$deb" Package)" = quarn ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"
[ "$(dpkg-deb -f "$deb" Architecture)" = amd64 ] || fail "architecture"
[ "$(dpkg-deb -f "$deb" Maintainer)" = "$maintainer" ] || fail "Maintainer is not $maintainer"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for p in libqt6core6 libqt6gui6 libqt6widgets6 libqt6charts6 libqt6svg6 libqt6printsupport6 \
         libqt6sql6 libqt6sql6-sqlite libxlsxwriter4 fonts-liberation python3 python3-numpy python3-pandas; do
  grep -Eq "(^|, )$p( |,|$)" <<<"$depends" || fail "Depends lacks $p"
done
if grep -q -- '-dev' <<<"$depends"; then fail "Depends names a development package"; fi
# Dask is for tables larger than one machine: recommended, not required.
for p in python3-dask python3-distributed; do
  grep -Eq "(^|, )$p( |,|$)" <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "Recommends lacks $p"
  if grep -Eq "(^|, )$p( |,|$)" <<<"$depends"; then fail "Depends names $p"; fi
done

# 3. The file list, exactly.
root=$work/root
dpkg-deb -x "$deb" "$root"
{
  printf '%s\n' ./usr/bin/quarn ./usr/bin/quarn-batch ./usr/bin/quarn-dbinit \
    ./usr/share/applications/quarn.desktop \
    ./usr/share/icons/hicolor/scalable/apps/quarn.svg \
    ./usr/share/icons/hicolor/128x128/apps/quarn.png \
    ./usr/share/man/man1/quarn.1.gz \
    ./usr/share/man/man1/quarn-batch.1.gz \
    ./usr/share/man/man1/quarn-dbinit.1.gz \
    ./usr/share/doc/quarn/copyright \
    ./usr/share/doc/quarn/changelog.gz \
    ./usr/share/doc/quarn/SOURCES.md \
    ./usr/share/quarn/DataFile/dbQUARN.mdb
  # The Python module, for the system interpreter.
  suffix=$(/usr/bin/python3 -c 'import sysconfig; print(sysconfig.get_config_var("EXT_SUFFIX"))')
  for file in __init__.py _frame.py dask.py "_quarn$suffix"; do
    echo "./usr/lib/python3/dist-packages/quarn/$file"
  done
  for folder in HelpFiles Images; do
    (cd "$source" && find "$folder" -type f) | sed "s|^|./usr/share/quarn/|"
  done
} | sort >"$work/expected"
(cd "$root" && find . -type f -o -type l) | sort >"$work/actual"
diff -u "$work/expected" "$work/actual" || fail "the package's files differ from the list above"
for p in quarn quarn-batch quarn-dbinit; do
  [ -x "$root/usr/bin/$p" ] || fail "/usr/bin/$p is not executable"
done

# 4. The menu entry and its icon, the manual pages.
desktop-file-validate "$root/usr/share/applications/quarn.desktop" || fail "desktop-file-validate"
grep -qx 'Exec=quarn' "$root/usr/share/applications/quarn.desktop" || fail "Exec is not quarn"
grep -qx 'Icon=quarn' "$root/usr/share/applications/quarn.desktop" || fail "Icon is not quarn"
head -c 8 "$root/usr/share/icons/hicolor/128x128/apps/quarn.png" | od -An -tx1 | grep -q '89 50 4e 47 0d 0a 1a 0a' ||
  fail "quarn.png is not a PNG file"
grep -q '<svg' "$root/usr/share/icons/hicolor/scalable/apps/quarn.svg" || fail "quarn.svg is not an SVG drawing"
for p in quarn quarn-batch quarn-dbinit; do
  page=$root/usr/share/man/man1/$p.1.gz
  gzip -t "$page" || fail "the manual page of $p is not gzip"
  grep -q "^\.TH ${p^^} 1 " <<<"$(zcat "$page")" || fail "the manual page of $p has no title"
  if command -v man >/dev/null; then
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man warns on $p.1: $warnings"
  fi
done

# 5. What a Debian maintainer checks. The copyright file is machine-readable
#    and names the licence and the sources of the chemical data, which ship
#    beside it; the changelog is a Debian one for this version, compressed
#    without a name or time.
doc=$root/usr/share/doc/quarn
[ "$(head -n 1 "$doc/copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "the copyright file is not machine-readable"
grep -qx 'License: MIT' "$doc/copyright" || fail "the copyright file names no licence"
grep -q '/usr/share/doc/quarn/SOURCES.md' "$doc/copyright" || fail "the copyright file names no sources of the data"
cmp -s "$doc/SOURCES.md" "$source/DataFile/SOURCES.md" || fail "SOURCES.md differs from DataFile/SOURCES.md"
gzip -t "$doc/changelog.gz" || fail "the changelog is not gzip"
# Byte 3 of a gzip header holds its flags (one says a name is stored),
# bytes 4-7 its time stamp.
[ "$(od -An -j3 -N5 -tx1 "$doc/changelog.gz" | tr -d ' ')" = 0000000000 ] ||
  fail "changelog.gz holds a name or a time"
changelog=$(zcat "$doc/changelog.gz")
[[ "$changelog" == "quarn ($version) "* ]] || fail "the changelog's first entry is not $version"
grep -qF -- " -- $maintainer  " <<<"$changelog" || fail "the changelog is not signed by $maintainer"

# Programs stripped, and, unless built for the sanitizers, hardened as
# Debian's are: position-independent, relocations read-only and bound at
# start, fortified libc calls. (readelf's output is read whole: grep -q
# stopping early would break the pipe.)
fortified=
for exe in "$root"/usr/bin/quarn "$root"/usr/bin/quarn-batch "$root"/usr/bin/quarn-dbinit \
           "$root"/usr/lib/python3/dist-packages/quarn/_quarn*.so; do
  p=$(basename "$exe")
  sections=$(readelf -S -W "$exe")
  if grep -q '\.symtab' <<<"$sections"; then fail "$p is not stripped"; fi
  [ "$hardened" = yes ] || continue
  grep -q 'Type:[[:space:]]*DYN' <<<"$(readelf -h "$exe")" || fail "$p is not position-independent"
  grep -q 'GNU_RELRO' <<<"$(readelf -l -W "$exe")" || fail "$p has no read-only relocations"
  grep -Eq 'BIND_NOW|FLAGS.*[[:space:]]NOW' <<<"$(readelf -d -W "$exe")" || fail "$p is not bound at start"
  # A program whose every libc call is safe as written calls no fortified
  # one, so fortifying shows in the programs together.
  fortified+=$(readelf --dyn-syms -W "$exe" | grep -Eo '__[a-z_]+_chk(@|[[:space:]]|$)' || true)
done
if [ "$hardened" = yes ] && [ -z "$fortified" ]; then fail "no program calls a fortified libc function"; fi

# lintian at its default level: no error and no warning.
if command -v lintian >/dev/null; then
  status=0
  report=$(lintian --fail-on error,warning --tag-display-limit 0 "$deb" 2>&1) || status=$?
  [ -z "$report" ] || echo "$report"
  if [ "$status" -eq 2 ] || grep -Eq '^[EW]: ' <<<"$report"; then fail "lintian reports errors or warnings"; fi
  [ "$status" -eq 0 ] || fail "lintian could not check the package (exit status $status)"
  echo "lintian: no error, no warning"
else
  echo "lintian is not installed: the package is not checked by it"
fi

# 6. The unpacked quarn-batch finds its data below /usr/share/quarn, and,
#    with the program folder read-only (no write bits, which stop root too),
#    computes every shipped chemical from the user's own copy of the
#    database, made in an empty XDG_DATA_HOME.
shipped=$root/usr/share/quarn/DataFile/dbQUARN.mdb
cp "$shipped" "$work/shipped-before"
chmod a-w "$root/usr/share/quarn" "$root/usr/share/quarn/DataFile"
mkdir "$work/home" "$work/data"
status=0
env -u XDG_CONFIG_HOME HOME="$work/home" XDG_DATA_HOME="$work/data" \
  "$root/usr/bin/quarn-batch" --db --format csv >"$work/results.csv" 2>"$work/errors" || status=$?
cat "$work/errors" >&2
[ "$status" -eq 0 ] || fail "quarn-batch --db exited with $status"
[ ! -s "$work/errors" ] || fail "quarn-batch --db wrote to standard error"
copy=$work/data/quarn/dbQUARN.mdb
[ -f "$copy" ] || fail "no user's copy at $copy"
cmp -s "$copy" "$work/shipped-before" || fail "the user's copy differs from the shipped database"
cmp -s "$shipped" "$work/shipped-before" || fail "the shipped database changed"
[ -w "$copy" ] && [ -n "$(find "$copy" -perm -u+w)" ] || fail "the user's copy is not writable"

# Every shipped chemical, in the order of DataFile/chemicals.csv, has a row.
python3 - "$source/DataFile/chemicals.csv" "$work/results.csv" <<'PY' || fail "the chemicals computed differ from the shipped ones"
import csv, sys
shipped = [row["ChemName"] for row in csv.DictReader(open(sys.argv[1], newline="", encoding="utf-8"))]
rows = list(csv.reader(open(sys.argv[2], newline="", encoding="utf-8")))
computed = [row[0] for row in rows[1:]]
if not shipped or computed != shipped:
    print("shipped: ", shipped, "\ncomputed:", computed)
    sys.exit(1)
print(len(computed), "chemicals computed")
PY
# The Python module of the unpacked package, imported by the system
# interpreter, finds the same user's copy of the database and computes every
# chemical as quarn-batch did.
# A module built with the sanitizers (QUARN_PYTHON_PRELOAD set) needs their
# runtime loaded before the interpreter's own libraries.
python_env=()
if [ -n "${QUARN_PYTHON_PRELOAD:-}" ]; then
  python_env=(LD_PRELOAD="$QUARN_PYTHON_PRELOAD" ASAN_OPTIONS=detect_leaks=0)
fi
env -u XDG_CONFIG_HOME "${python_env[@]}" HOME="$work/home" XDG_DATA_HOME="$work/data" \
  PYTHONPATH="$root/usr/lib/python3/dist-packages" PYTHONDONTWRITEBYTECODE=1 \
  /usr/bin/python3 - "$root" "$work/results.csv" <<'PY' || fail "the installed Python module does not compute as quarn-batch"
import csv, sys
import numpy as np
import quarn
if not quarn.__file__.startswith(sys.argv[1]):
    sys.exit(f"quarn imported from {quarn.__file__}, not from the package")
results = quarn.compute(quarn.read_database())
rows = list(csv.DictReader(open(sys.argv[2], newline="", encoding="utf-8")))
if list(results["ChemName"]) != [r["ChemName"] for r in rows]:
    sys.exit("other chemicals than quarn-batch's")
for column in quarn.SUMMARY_COLUMNS:
    if not np.array_equal(results[column].to_numpy(), np.array([r[column] for r in rows], dtype="float32")):
        sys.exit(f"{column} differs from quarn-batch's")
print(len(results), "chemicals computed by the Python module")
PY
echo "package $(basename "$deb") checked"
