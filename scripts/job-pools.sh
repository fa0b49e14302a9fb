#!/usr/bin/env bash
# Prints the CMake arguments that size Ninja's compile and link pools from the
# memory this machine has free, so that a build does not run it out of memory:
# one compile per COMPILE_MIB (2 GiB by default; no translation unit of the
# Release build comes near it) and one link per two compiles, never more
# compiles than cores and never fewer than one.
#   bash scripts/job-pools.sh   ->   -DTARNWICK_COMPILE_JOBS=3 -DTARNWICK_LINK_JOBS=2
set -euo pipefail
per_compile="${COMPILE_MIB:-2048}"
cores=$(nproc)
free_kib=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo 2>/dev/null || true)
if [ -z "${free_kib:-}" ]; then
  compiles=$cores
else
  compiles=$((free_kib / 1024 / per_compile))
  if [ "$compiles" -gt "$cores" ]; then compiles=$cores; fi
  if [ "$compiles" -lt 1 ]; then compiles=1; fi
fi
links=$(((compiles + 1) / 2))
echo "build: $compiles compile jobs and $links link jobs for ${free_kib:-?} KiB free on $cores cores" >&2
printf '%s\n' "-DTARNWICK_COMPILE_JOBS=$compiles" "-DTARNWICK_LINK_JOBS=$links"
