#!/usr/bin/env bash
# Sets up the machine, builds every test with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs them all through CTest. Tests that need
# a real window run on a virtual X display; the others use Qt's offscreen
# platform. The fuzz targets are built with clang in build/fuzz; CTest runs
# each of them briefly over its seed corpus.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/test"
fuzz="$root/build/fuzz"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
  -DCMAKE_CXX_COMPILER=clang++-14 -DTARNWICK_FUZZ=ON -DTARNWICK_TESTS=OFF -DTARNWICK_BENCH=OFF >/dev/null
cmake --build "$fuzz" --target tarnwick_fuzz -j "$(nproc)"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARNWICK_SANITIZE=ON -DTARNWICK_TESTS=ON -DTARNWICK_BENCH=ON -DTARNWICK_FUZZ_BUILD="$fuzz" >/dev/null
cmake --build "$build" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
cd "$build"
exec xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --output-on-failure -j "$(nproc)" --timeout 600
