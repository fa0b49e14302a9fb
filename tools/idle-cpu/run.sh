#!/usr/bin/env bash
# CPU time of an idle run of the program: a fresh profile, the service
# unreachable, nobody touching the window. Prints the CPU seconds used by the
# whole run and by its idle part (after the start-up settles).
#
#   tools/idle-cpu/run.sh BINARY [SECONDS=30] [SETTLE=5]
set -u
bin=${1:?binary}; seconds=${2:-30}; settle=${3:-5}
profile=$(mktemp -d); trap 'rm -rf "$profile"' EXIT
ticks=$(getconf CLK_TCK)

# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }

HOME=$profile APPDATA=$profile/roam LOCALAPPDATA=$profile/local XDG_CONFIG_HOME=$profile/cfg \
XDG_CACHE_HOME=$profile/cache XDG_DATA_HOME=$profile/data TARNWICK_API=http://127.0.0.1:9 \
  xvfb-run -a -s "-screen 0 1920x1080x24" "$bin" >"$profile/run.log" 2>&1 &
runner=$!
pid=
for _ in $(seq 100); do
  pid=$(pgrep -P "$(pgrep -P $runner -n xvfb-run 2>/dev/null || echo $runner)" -x "$(basename "$bin")" 2>/dev/null | head -1)
  [[ -z $pid ]] && pid=$(pgrep -s "$(ps -o sid= -p $runner | tr -d ' ')" -x "$(basename "$bin")" | head -1)
  [[ -n $pid ]] && break
  sleep 0.1
done
[[ -n $pid ]] || { echo "the program did not start"; cat "$profile/run.log"; kill $runner; exit 1; }

sleep "$settle"
settled=$(cpu_ticks "$pid")
sleep $((seconds - settle))
total=$(cpu_ticks "$pid")
kill "$pid" 2>/dev/null; wait $runner 2>/dev/null
awk -v t="$total" -v s="$settled" -v hz="$ticks" -v n="$seconds" -v w="$settle" 'BEGIN {
  printf "whole run of %d s: %.2f s CPU\n", n, t / hz
  printf "idle %d s after a %d s start: %.2f s CPU (%.1f%% of one core)\n", n - w, w, (t - s) / hz, 100 * (t - s) / hz / (n - w)
}'
