#!/usr/bin/env bash
# Sets up the machine, builds Tarnwick in Release and starts it.
# Arguments are passed to the program (for example: --shots /tmp/shots).
# TARNWICK_WERROR=ON in the environment makes every compiler warning an error.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
# As many compiles at once as the free memory holds, not one per core.
mapfile -t pools < <(bash "$root/scripts/job-pools.sh")
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTARNWICK_TESTS=OFF -DTARNWICK_BENCH=OFF -DTARNWICK_WERROR="${TARNWICK_WERROR:-OFF}" "${pools[@]}" >/dev/null
cmake --build "$root/build/release" --target tarnwick -j "$(nproc)"
exec "$root/build/release/src/main/tarnwick" "$@"
