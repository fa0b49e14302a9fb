#!/usr/bin/env bash
# Runs the screenshot scenarios (CTest label "shots") of a build while one
# busy loop per core keeps the machine loaded, the way a shared CI machine or
# a laptop with other work on it runs them. The loops end with the script,
# also when it is interrupted.
#
#   tools/shots-under-load.sh BUILD_DIR [JOBS] [-- CTEST_ARGS...]
#
# JOBS (default 6) is ctest's -j; CTEST_ARGS are passed on (e.g. -R shots_jigsaw).
# The exit status is ctest's.
set -u
build=${1:?usage: shots-under-load.sh BUILD_DIR [JOBS] [-- CTEST_ARGS...]}
shift
jobs=6
if (($# > 0)) && [[ $1 != -- ]]; then
  jobs=$1
  shift
fi
[[ ${1-} == -- ]] && shift
[[ -f $build/CTestTestfile.cmake ]] || {
  echo "no CTest build in $build" >&2
  exit 2
}

loops=()
stop_loops() {
  ((${#loops[@]} > 0)) && kill "${loops[@]}" 2>/dev/null
  wait "${loops[@]}" 2>/dev/null
  loops=()
}
trap stop_loops EXIT
trap 'exit 130' INT TERM

cores=$(nproc)
for ((i = 0; i < cores; i++)); do
  (while :; do :; done) &
  loops+=($!)
done
echo "$cores busy loops; load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
start=$(date +%s)
(cd "$build" && ctest -L shots -j "$jobs" --output-on-failure "$@")
status=$?
echo "ctest -L shots -j $jobs: status $status in $(($(date +%s) - start)) s;" \
  "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $status
