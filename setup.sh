#!/usr/bin/env bash
# Sets up a Debian 12 machine for Quillon, builds it, then runs it or tests it.
#   ./setup.sh run    set up, build, start the launcher from the program folder
#   ./setup.sh test   set up, build, run every test
#   ./setup.sh build  set up and build only
#   ./setup.sh asan   set up, build everything with AddressSanitizer and UndefinedBehaviorSanitizer
#                     (clang) into build-asan/, then run every test there with leak checking
#   ./setup.sh fuzz [seconds [target...]]
#                     set up, build build-asan/ as above, then run the fuzz targets of tests/fuzz
#                     in parallel, each for the given time (default 60 s)
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libsqlite3-dev libhunspell-dev hunspell-en-us libsodium-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2
  clang libclang-rt-14-dev llvm
  # a virtual display, a key and mouse driver and a screen grabber: the programs driven and
  # looked at as a user sees them
  xvfb xdotool imagemagick
)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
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

build() {
  local jobs
  jobs=$(nproc)
  # Line tables only: enough for a stack trace and a debugger's stepping, and it keeps the
  # hundred-odd test programs small on a machine whose disk is shared with the sanitizer build.
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
  cmake --build build -j "$jobs"
}

# The checked build: clang with AddressSanitizer, UndefinedBehaviorSanitizer and the fuzzer's
# coverage, in a folder of its own so that it never disturbs build/.
build_asan() {
  local jobs
  jobs=$(nproc)
  CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_C_FLAGS="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" \
    -DQUILLON_SANITIZE=ON -DQUILLON_FUZZ=ON -DQUILLON_BUILD_BENCH=OFF
  cmake --build build-asan -j "$jobs"
}

# What the sanitizers do on a finding: stop the process with an error, so the test fails.
# Leaks are checked at every exit; tests/lsan.supp holds the known leaks of Qt itself.
sanitizer_env() {
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0:strict_string_checks=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
}

mode="${1:-run}"
install_packages
case "$mode" in
  asan|fuzz) build_asan ;;
  *) build ;;
esac
case "$mode" in
  run)
    exec ./build/program/varadazo
    ;;
  test)
    QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$(nproc)"
    ;;
  build)
    ;;
  asan)
    sanitizer_env
    QT_QPA_PLATFORM=offscreen ctest --test-dir build-asan --output-on-failure -j "$(nproc)"
    ;;
  fuzz)
    sanitizer_env
    exec tests/fuzz/run.sh build-asan "${2:-60}" "${@:3}"
    ;;
  *)
    echo "usage: $0 [run|test|build|asan|fuzz [seconds [target...]]]" >&2
    exit 2
    ;;
esac
