#!/usr/bin/env bash
# Runs one fuzzer for a fixed number of inputs, starting from its seed corpus:
#   run-short.sh FUZZER CORPUS WORK RUNS
# New inputs and any crash land in WORK (emptied first), never in the corpus.
set -euo pipefail
fuzzer="$1" corpus="$2" work="$3" runs="$4"
if [ ! -x "$fuzzer" ]; then
  echo "missing fuzzer $fuzzer (build the tarnwick_fuzz target of the fuzz build)" >&2
  exit 1
fi
rm -rf "$work"
mkdir -p "$work/new"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
exec "$fuzzer" -seed=1 -runs="$runs" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$work/" "$work/new" "$corpus"
