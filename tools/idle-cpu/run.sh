#!/usr/bin/env bash
# CPU used by the program while nobody touches it: a fresh profile, the
# service unreachable, one virtual X display of its own. For each page it
# clicks the page's rail entry, lets the page settle, then reads the CPU time
# of the program's own process over the idle span. Prints one line per page
# and fails when the program's process cannot be found for certain or when a
# page uses more than the allowed share of one core.
#
#   tools/idle-cpu/run.sh BINARY [SECONDS=30] [SETTLE=8] [LIMIT_PERCENT=0.5]
set -u
bin=$(realpath "${1:?binary}") || exit 2
seconds=${2:-30}; settle=${3:-8}; limit=${4:-0.5}
here=$(cd "$(dirname "$0")" && pwd)
ticks_per_s=$(getconf CLK_TCK)
profile=$(mktemp -d)
xpid=; pid=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  [[ -n $xpid ]] && kill "$xpid" 2>/dev/null
  rm -rf "$profile"
}
trap cleanup EXIT
fail() { echo "idle-cpu: $*" >&2; [[ -f $profile/run.log ]] && tail -20 "$profile/run.log" >&2; exit 1; }

# A display of our own: Xvfb writes its number once it listens.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$profile/display" 2>"$profile/xvfb.log" &
xpid=$!
for _ in $(seq 100); do [[ -s $profile/display ]] && break; sleep 0.1; done
[[ -s $profile/display ]] || fail "Xvfb did not start: $(cat "$profile/xvfb.log")"
export DISPLAY=:$(cat "$profile/display")

# The program is this shell's own child, so $! is its process and nothing else.
env HOME="$profile" APPDATA="$profile/roam" LOCALAPPDATA="$profile/local" XDG_CONFIG_HOME="$profile/cfg" \
  XDG_CACHE_HOME="$profile/cache" XDG_DATA_HOME="$profile/data" XDG_RUNTIME_DIR="$profile/run" \
  TARNWICK_API=http://127.0.0.1:9/api/v1/ QT_QPA_PLATFORM=xcb "$bin" >"$profile/run.log" 2>&1 &
pid=$!
sleep 1
[[ -r /proc/$pid/stat ]] || fail "the program ended at once"
[[ $(readlink -f "/proc/$pid/exe") == "$bin" ]] || fail "process $pid is not $bin"

cpu_ticks() {
  local line
  line=$(cat "/proc/$pid/stat" 2>/dev/null) || fail "the program ended during the run"
  # Fields after the command name, which may hold spaces: utime is 14, stime 15.
  line=${line##*) }
  awk '{ print $12 + $13 }' <<<"$line"
}

worst=0
status=0
for entry in "Library 0" "Catalog 1" "News 4" "Games 6"; do
  set -- $entry
  python3 "$here/click.py" "$2" || fail "could not click the $1 entry"
  sleep "$settle"
  before=$(cpu_ticks)
  sleep "$seconds"
  after=$(cpu_ticks)
  share=$(awk -v d=$((after - before)) -v hz="$ticks_per_s" -v n="$seconds" 'BEGIN { printf "%.2f", 100 * d / hz / n }')
  printf '%-8s %6.2f s CPU over %d s idle: %s%% of one core\n' "$1" \
    "$(awk -v d=$((after - before)) -v hz="$ticks_per_s" 'BEGIN { print d / hz }')" "$seconds" "$share"
  if awk -v s="$share" -v l="$limit" 'BEGIN { exit !(s > l) }'; then status=1; fi
done
((status == 0)) || echo "idle-cpu: a page used more than $limit% of one core while idle" >&2
exit $status
