#!/usr/bin/env bash
# Sets up a Debian 12 machine for Quillon, builds it, then runs it or tests it.
#   ./setup.sh run    set up what the programs need, build them and their program folder,
#                     start the launcher from the program folder
#   ./setup.sh test   set up everything, build everything (tests, benchmarks, tools), run
#                     every test
#   ./setup.sh build  set up everything and build everything, run nothing
#   ./setup.sh asan   set up, build everything with AddressSanitizer and UndefinedBehaviorSanitizer
#                     (clang) into build-asan/, then run every test there with leak checking
#   ./setup.sh fuzz [seconds [target...]]
#                     set up, build build-asan/ as above, then run the fuzz targets of tests/fuzz
#                     in parallel, each for the given time (default 60 s)
set -euo pipefail
cd "$(dirname "$0")"

# What building and running the programs needs.
PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libsqlite3-dev libhunspell-dev hunspell-en-us libsodium-dev
  fonts-liberation2
)
# What the tests, the benchmarks, the checked build and the developer tools need besides:
# the test frameworks, clang with its sanitizer and fuzzer runtimes, the formatter, and a
# virtual display, a key and mouse driver and a screen grabber (the programs driven and looked
# at as a user sees them).
DEV_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev llvm clang-format
  xvfb xdotool imagemagick
)

install_packages() {
  local missing=()
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

# Warnings fail the build where QUILLON_WERROR=ON is set (CI sets it).
WERROR="${QUILLON_WERROR:-OFF}"
# The build folders: build/ and build-asan/ unless QUILLON_BUILD_DIR and QUILLON_ASAN_DIR name
# others (CI builds in folders of its own, so that a developer's build/ stays as it is).
BUILD="${QUILLON_BUILD_DIR:-build}"
ASAN_BUILD="${QUILLON_ASAN_DIR:-build-asan}"

# build [tests]: configures $BUILD (build/) and builds the programs and their program folder; with
# "tests", also the tests, the benchmarks and the developer tools.
build() {
  local jobs target=(--target programs) parts=()
  jobs=$(nproc)
  if [ "${1:-}" = tests ]; then
    parts=(-DQUILLON_BUILD_TESTS=ON -DQUILLON_BUILD_BENCH=ON)
    target=()
  elif [ ! -f "$BUILD/CMakeCache.txt" ]; then
    # A first build for running only: the test frameworks need not be there.
    parts=(-DQUILLON_BUILD_TESTS=OFF -DQUILLON_BUILD_BENCH=OFF)
  fi
  # Line tables only: enough for a stack trace and a debugger's stepping, and it keeps the
  # hundred-odd test programs small on a machine whose disk is shared with the sanitizer build.
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DQUILLON_WERROR="$WERROR" "${parts[@]}"
  cmake --build "$BUILD" -j "$jobs" "${target[@]}"
}

# The checked build: clang with AddressSanitizer, UndefinedBehaviorSanitizer and the fuzzer's
# coverage, in a folder of its own ($ASAN_BUILD, build-asan/) so that it never disturbs build/.
build_asan() {
  local jobs
  jobs=$(nproc)
  CC=clang CXX=clang++ cmake -S . -B "$ASAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_C_FLAGS="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" \
    -DQUILLON_SANITIZE=ON -DQUILLON_FUZZ=ON -DQUILLON_BUILD_BENCH=OFF -DQUILLON_WERROR="$WERROR"
  cmake --build "$ASAN_BUILD" -j "$jobs"
}

# What the sanitizers do on a finding: stop the process with an error, so the test fails.
# Leaks are checked at every exit; tests/lsan.supp holds the known leaks of Qt itself.
sanitizer_env() {
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0:strict_string_checks=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
}

mode="${1:-run}"
case "$mode" in
  run)
    install_packages "${PACKAGES[@]}"
    build
    ;;
  build|test)
    install_packages "${PACKAGES[@]}" "${DEV_PACKAGES[@]}"
    build tests
    ;;
  asan|fuzz)
    install_packages "${PACKAGES[@]}" "${DEV_PACKAGES[@]}"
    build_asan
    ;;
esac
case "$mode" in
  run)
    exec "./$BUILD/program/varadazo"
    ;;
  test)
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)"
    ;;
  build)
    ;;
  asan)
    sanitizer_env
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$ASAN_BUILD" --output-on-failure -j "$(nproc)"
    ;;
  fuzz)
    sanitizer_env
    exec tests/fuzz/run.sh "$ASAN_BUILD" "${2:-60}" "${@:3}"
    ;;
  *)
    echo "usage: $0 [run|test|build|asan|fuzz [seconds [target...]]]" >&2
    exit 2
    ;;
esac
