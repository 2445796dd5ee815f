#!/bin/sh
# compare.sh [BUILD_DIR] [CASES]
# A developer comparison of the repair with SQLite's own recovery over the same random damage.
# Builds SQLite's recovery extension (ext/recover, reading pages through its sqlite_dbpage table)
# from Debian's source package of SQLite into a small program (sqlite_recover), then runs the
# random-damage test with it: every damaged copy is also recovered by SQLite, and the test prints
# the rows that each kept equal into their own tables, and those SQLite put into lost_and_found.
# Needs root for the source line of apt (a deb-src entry is added when there is none). Neither
# the programs nor CI need any of it; the source and the program stay in WORK (default
# /tmp/quillon-sqlite-recover).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
cases=${2:-400}
work=${QUILLON_RECOVER_WORK:-/tmp/quillon-sqlite-recover}
mkdir -p "$work"
cd "$work"

if ! ls -d sqlite3-*/ext/recover >/dev/null 2>&1; then
    if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        . /etc/os-release
        cat >/etc/apt/sources.list.d/quillon-deb-src.sources <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $VERSION_CODENAME $VERSION_CODENAME-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    fi
    apt-get update -qq
    apt-get source -qq sqlite3
fi
src=$(ls -d "$work"/sqlite3-*/ | head -n 1)
src=${src%/}
if [ ! -x "$work/sqlite_recover" ]; then
    # The amalgamation (sqlite3.c) of the package's own source, then the recovery extension
    # with the page table it reads through.
    mkdir -p amalgamation
    (cd amalgamation && "$src/configure" --disable-tcl >configure.log 2>&1 && make sqlite3.c >make.log 2>&1)
    cc -O2 -DSQLITE_CORE -DSQLITE_ENABLE_DBPAGE_VTAB -DSQLITE_THREADSAFE=0 \
        -DSQLITE_OMIT_LOAD_EXTENSION -I amalgamation -I "$src/ext/recover" \
        -o sqlite_recover "$here/recover_main.c" amalgamation/sqlite3.c \
        "$src/ext/recover/sqlite3recover.c" "$src/ext/recover/dbdata.c" -lm
fi

test_binary="$build/tests/damaged/test_damaged_RandomDamage_test"
[ -x "$test_binary" ] || { echo "compare.sh: build $test_binary first" >&2; exit 2; }
QUILLON_SQLITE_RECOVER="$work/sqlite_recover" QUILLON_DAMAGE_COUNT="$cases" \
    QUILLON_DAMAGE_KINDS="${QUILLON_DAMAGE_KINDS:-all}" QT_QPA_PLATFORM=offscreen \
    "$test_binary" --gtest_brief=1 2>&1 | grep -E '^(random damage|with SQLite|failing seeds)' || true
