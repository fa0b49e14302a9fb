#!/usr/bin/env bash
# A compiler launcher (CMAKE_CXX_COMPILER_LAUNCHER) that runs the compile it is
# given and appends one line to $BUILD_WEIGHT_LOG: start and end in ms since
# the epoch, peak resident memory in KiB, and the translation unit.
set -uo pipefail
log="${BUILD_WEIGHT_LOG:-/tmp/build-weight.log}"
unit="-"
prev=""
for arg in "$@"; do
  if [ "$prev" = "-c" ]; then unit="$arg"; fi
  prev="$arg"
done
start=$(date +%s%3N)
stats=$(mktemp)
/usr/bin/time -f '%M' -o "$stats" "$@"
rc=$?
end=$(date +%s%3N)
peak=$(tail -n 1 "$stats")
rm -f "$stats"
if [ "$unit" != "-" ]; then
  printf '%s %s %s %s\n' "$start" "$end" "${peak:-0}" "$unit" >>"$log"
fi
exit $rc
