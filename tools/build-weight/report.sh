#!/usr/bin/env bash
# Prints the ten heaviest translation units of a launcher log (peak memory and
# time) and the most memory the compiles running at one moment held together.
# No pipefail: `head` closing a pipe early is how the lists end.
set -eu
log="${1:-${BUILD_WEIGHT_LOG:-/tmp/build-weight.log}}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
if [ ! -s "$log" ]; then
  echo "build-weight: no compiles recorded in $log" >&2
  exit 1
fi
echo "Heaviest translation units by peak memory:"
printf '%10s %8s  %s\n' "peak MiB" "time s" "unit"
sort -k3,3nr "$log" | head -n 10 | awk -v root="$root/" '{
  unit = $4; sub(root, "", unit)
  printf "%10.0f %8.1f  %s\n", $3 / 1024, ($2 - $1) / 1000, unit }'
echo
echo "Slowest translation units:"
sort -k1,1n "$log" | awk '{ print ($2 - $1), $0 }' | sort -k1,1nr | head -n 10 |
  awk -v root="$root/" '{ unit = $5; sub(root, "", unit)
    printf "%10.0f %8.1f  %s\n", $4 / 1024, $1 / 1000, unit }'
echo
# Every compile holds at most its peak from its start to its end, so the sum
# of the peaks of the compiles open at one moment bounds what they held then.
awk '{ print $1, "+", $3; print $2, "-", $3 }' "$log" | sort -k1,1n -k2,2r |
  awk '{ if ($2 == "+") now += $3; else now -= $3; if (now > top) { top = now; at = $1 } }
       END { printf "Most memory held by compiles at once: %.0f MiB\n", top / 1024 }'
awk '{ n++; s += ($2 - $1) } END { printf "%d units, %.0f s of compile time\n", n, s / 1000 }' "$log"
