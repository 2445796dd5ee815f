#!/usr/bin/env bash
# Runs the fuzz targets of a build, all at once, each for a fixed time on its seed corpus
# plus the inputs it finds. A crash, a sanitizer report or a failed check of a target ends
# this script with an error, after printing the target's report and the input (hex dump).
#   tests/fuzz/run.sh <build folder> <seconds> [target...]     (default: every target)
# New inputs go to a scratch folder; the seed corpora of the tree are only read.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:?build folder}"
seconds="${2:?seconds}"
shift 2
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for d in "$here"/corpus/*/; do targets+=("$(basename "$d")"); done
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/quillon-fuzz.XXXXXX")"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/../lsan.supp:print_suppressions=0}"
export QT_QPA_PLATFORM=offscreen

declare -A pids
for t in "${targets[@]}"; do
  bin="$build/fuzz/fuzz_$t"
  if [ ! -x "$bin" ]; then
    echo "fuzz: no target $bin" >&2
    exit 2
  fi
  mkdir -p "$work/$t/new" "$work/$t/found"
  # Inputs longer than 4096 bytes add little to these parsers and slow every run down; the
  # scan's inputs are database files, whose seeds hold a few dozen pages.
  maxlen=4096
  [ "$t" = scan ] && maxlen=65536
  "$bin" "$work/$t/new" "$here/corpus/$t" -max_total_time="$seconds" -max_len="$maxlen" \
    -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/$t/found/" >"$work/$t/log" 2>&1 &
  pids[$t]=$!
done

failed=0
for t in "${targets[@]}"; do
  if wait "${pids[$t]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$t/log" | grep -o '[0-9]*$')
    echo "fuzz $t: ${runs:-?} inputs in ${seconds} s, no finding"
  else
    failed=1
    echo "fuzz $t: FAILED"
    echo "----- the target's report (last 60 lines) -----"
    tail -n 60 "$work/$t/log"
    for f in "$work/$t"/found/*; do
      [ -f "$f" ] || continue
      echo "----- the input: $(basename "$f"), $(stat -c %s "$f") bytes -----"
      od -A d -c "$f" | head -n 64
      echo "----- base64 (to replay: base64 -d > input; $build/fuzz/fuzz_$t input) -----"
      base64 "$f" | head -n 40
    done
  fi
done
rm -rf "$work"
exit $failed
