#!/usr/bin/env bash
# Builds the tree from scratch in a folder of its own through the launcher and
# reports what each translation unit cost.
#   tools/build-weight/run.sh [BUILD_DIR] [extra cmake arguments...]
# Release, as scripts/run.sh builds it, unless the arguments say otherwise,
# with the same compile and link pools sized from the free memory (JOBS, when
# set, is Ninja's -j on top of them).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/weight}"
shift || true
log="$build/build-weight.log"
rm -rf "$build"
mkdir -p "$build"
mapfile -t pools < <(bash "$root/scripts/job-pools.sh")
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNWICK_TESTS=OFF \
  -DTARNWICK_BENCH=OFF -DCMAKE_CXX_COMPILER_LAUNCHER="$root/tools/build-weight/launcher.sh" \
  -DCMAKE_C_COMPILER_LAUNCHER="$root/tools/build-weight/launcher.sh" "${pools[@]}" "$@" >/dev/null
BUILD_WEIGHT_LOG="$log" cmake --build "$build" -j "${JOBS:-$(nproc)}"
bash "$root/tools/build-weight/report.sh" "$log"
