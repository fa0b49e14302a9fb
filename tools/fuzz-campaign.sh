#!/usr/bin/env bash
# Longer fuzzing campaigns: builds the fuzz targets (build/fuzz) and runs each
# chosen one for a given time, several at once, then prints per target how
# long it ran, how many inputs it tried and what it found.
#
#   tools/fuzz-campaign.sh [-t SECONDS] [-p PARALLEL] [TARGET...]
#
# TARGET is a folder name of fuzz/corpus (json_records, ...); without any,
# every target runs. Inputs that add coverage go to build/fuzz-campaign/<target>/new,
# crashes, leaks and hangs to build/fuzz-campaign/<target>/ (crash-*, leak-*,
# timeout-*). Add a found input to fuzz/corpus/<target>/ once it is fixed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds=600
parallel=$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))
while getopts "t:p:" opt; do
  case "$opt" in
    t) seconds="$OPTARG" ;;
    p) parallel="$OPTARG" ;;
    *) sed -n '2,12p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in "$root"/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

fuzz="$root/build/fuzz"
cmake -S "$root" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
  -DCMAKE_CXX_COMPILER=clang++-14 -DTARNWICK_FUZZ=ON -DTARNWICK_TESTS=OFF -DTARNWICK_BENCH=OFF >/dev/null
cmake --build "$fuzz" --target tarnwick_fuzz -j "$(nproc)"

out="$root/build/fuzz-campaign"
mkdir -p "$out"
run_one() {
  local target="$1" work="$out/$1"
  mkdir -p "$work/new"
  rm -f "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/" "$work/new" "$root/fuzz/corpus/$target" >"$work/log" 2>&1 || true
}
export -f run_one
export out fuzz root seconds
printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'run_one "$@"' _ {}

status=0
printf '%-24s %8s %12s %10s  %s\n' target seconds inputs exec/s found
for target in "${targets[@]}"; do
  log="$out/$target/log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  found=$(cd "$out/$target" && ls crash-* leak-* timeout-* oom-* 2>/dev/null | tr '\n' ' ' || true)
  if [ -n "$found" ] || [ -z "$runs" ]; then status=1; fi
  printf '%-24s %8s %12s %10s  %s\n' "$target" "$seconds" "${runs:-?}" "${rate:-?}" "${found:-nothing}"
done
exit $status
