#!/usr/bin/env bash
# The Debian packages as a user meets them: quarn (the desktop program,
# quarn-batch, data, manual pages) and python3-quarn (the Python module), both
# built with CPack from the build tree, unpacked into an empty root, their
# files, menu entry and AppStream description checked, and quarn-batch and the
# module run on every shipped chemical with a home of their own. Also what a
# Debian maintainer checks: lintian (where installed) with no error and no
# warning, hardened and stripped programs, the copyright files and changelogs,
# and the module byte-compiled when installed and cleaned when removed.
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

# 1. Build the packages (into a folder of their own, so the packages of the
#    build tree are left alone): both from one run.
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack could not build the packages"
fi
deb=$work/out/quarn_${version}_amd64.deb
pydeb=$work/out/python3-quarn_${version}_amd64.deb
[ -f "$deb" ] || fail "no $(basename "$deb") in: $(ls "$work/out")"
[ -f "$pydeb" ] || fail "no $(basename "$pydeb") in: $(ls "$work/out")"
[ "$(ls "$work/out"/*.deb | wc -l)" -eq 2 ] || fail "other packages than quarn and python3-quarn: $(ls "$work/out")"

# 2. Their control fields: runtime libraries of Qt 6 and the fonts, never a
#    development package; the desktop program's package needs no Python.
has() { grep -Eq "(^|, )$1( |,|$)" <<<"$2"; }
for d in "$deb" "$pydeb"; do
  [ "$(dpkg-deb -f "$d" Version)" = "$version" ] || fail "$(basename "$d"): package version"
  [ "$(dpkg-deb -f "$d" Architecture)" = amd64 ] || fail "$(basename "$d"): architecture"
  [ "$(dpkg-deb -f "$d" Maintainer)" = "$maintainer" ] || fail "$(basename "$d"): Maintainer is not $maintainer"
  if grep -q -- '-dev' <<<"$(dpkg-deb -f "$d" Depends)"; then fail "$(basename "$d"): Depends names a development package"; fi
done
[ "$(dpkg-deb -f "$deb" Package)" = quarn ] || fail "package name"
[ "$(dpkg-deb -f "$pydeb" Package)" = python3-quarn ] || fail "package name of the Python module"
depends=$(dpkg-deb -f "$deb" Depends)
echo "quarn Depends: $depends"
for p in libqt6core6 libqt6gui6 libqt6widgets6 libqt6charts6 libqt6svg6 libqt6printsupport6 \
         libqt6sql6 libqt6sql6-sqlite libxlsxwriter4 fonts-liberation; do
  has "$p" "$depends" || fail "Depends of quarn lacks $p"
done
for p in python3 python3-numpy python3-pandas python3-dask python3-distributed; do
  if has "$p" "$depends" || has "$p" "$(dpkg-deb -f "$deb" Recommends)"; then fail "quarn names $p"; fi
done
pydepends=$(dpkg-deb -f "$pydeb" Depends)
echo "python3-quarn Depends: $pydepends"
has "quarn \\(= $version\\)" "$pydepends" || fail "python3-quarn does not depend on quarn (= $version)"
for p in python3 python3-numpy python3-pandas; do
  has "$p" "$pydepends" || fail "Depends of python3-quarn lacks $p"
done
# Dask is for tables larger than one machine: recommended, not required.
for p in python3-dask python3-distributed; do
  has "$p" "$(dpkg-deb -f "$pydeb" Recommends)" || fail "Recommends of python3-quarn lacks $p"
  if has "$p" "$pydepends"; then fail "Depends of python3-quarn names $p"; fi
done

# The module is byte-compiled when installed and its compiled files removed
# before it goes, by Debian's own tools, so that root importing it leaves
# nothing behind.
mkdir "$work/control"
dpkg-deb -e "$pydeb" "$work/control"
for script in postinst prerm; do
  [ -x "$work/control/$script" ] || fail "python3-quarn has no executable $script"
  sh -n "$work/control/$script" || fail "the $script of python3-quarn is not a valid shell script"
done
grep -q 'py3compile -p python3-quarn' "$work/control/postinst" || fail "postinst does not byte-compile the module"
grep -q 'py3clean -p python3-quarn' "$work/control/prerm" || fail "prerm does not clean the module"

# 3. The file lists, exactly.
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
    ./usr/share/metainfo/org.example.quarn.metainfo.xml \
    ./usr/share/quarn/DataFile/dbQUARN.mdb
  for folder in HelpFiles Images; do
    (cd "$source" && find "$folder" -type f) | sed "s|^|./usr/share/quarn/|"
  done
} | sort >"$work/expected"
(cd "$root" && find . -type f -o -type l) | sort >"$work/actual"
diff -u "$work/expected" "$work/actual" || fail "the files of quarn differ from the list above"
# The Python module, for the system interpreter, with its version's metadata.
pyroot=$work/pyroot
dpkg-deb -x "$pydeb" "$pyroot"
{
  suffix=$(/usr/bin/python3 -c 'import sysconfig; print(sysconfig.get_config_var("EXT_SUFFIX"))')
  for file in __init__.py __init__.pyi _environment.py _frame.py _version.py dask.py dask.pyi _quarn.pyi py.typed "_quarn$suffix"; do
    echo "./usr/lib/python3/dist-packages/quarn/$file"
  done
  echo "./usr/lib/python3/dist-packages/quarn-$version.dist-info/METADATA"
  echo "./usr/lib/python3/dist-packages/quarn-$version.dist-info/top_level.txt"
  echo ./usr/share/doc/python3-quarn/copyright
  echo ./usr/share/doc/python3-quarn/changelog.gz
} | sort >"$work/expected-python"
(cd "$pyroot" && find . -type f -o -type l) | sort >"$work/actual-python"
diff -u "$work/expected-python" "$work/actual-python" || fail "the files of python3-quarn differ from the list above"
cmp -s "$pyroot/usr/share/doc/python3-quarn/copyright" "$root/usr/share/doc/quarn/copyright" ||
  fail "the copyright files of the two packages differ"
# Unpacked together, as installed together.
dpkg-deb -x "$pydeb" "$root"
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

# The AppStream description, valid for software centres (where appstreamcli
# is installed), names the menu entry and this version.
metainfo=$root/usr/share/metainfo/org.example.quarn.metainfo.xml
grep -q '<launchable type="desktop-id">quarn.desktop</launchable>' "$metainfo" || fail "the metainfo names no menu entry"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" || fail "appstreamcli finds the metainfo invalid"
else
  echo "appstreamcli is not installed: the metainfo is not validated"
fi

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
           "$pyroot"/usr/lib/python3/dist-packages/quarn/_quarn*.so; do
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
  report=$(lintian --fail-on error,warning --tag-display-limit 0 "$deb" "$pydeb" 2>&1) || status=$?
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
  /usr/bin/python3 - "$root" "$work/results.csv" "$version" <<'PY' || fail "the installed Python module does not compute as quarn-batch"
import csv, importlib.metadata, sys
import numpy as np
import quarn
if not quarn.__file__.startswith(sys.argv[1]):
    sys.exit(f"quarn imported from {quarn.__file__}, not from the package")
if importlib.metadata.version("quarn") != quarn.__version__ or quarn.__version__ != sys.argv[3]:
    sys.exit(f"versions: metadata {importlib.metadata.version('quarn')}, module {quarn.__version__}, not {sys.argv[3]}")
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
