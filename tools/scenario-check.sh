#!/usr/bin/env bash
# Runs one screenshot scenario of the program in a throw-away profile and
# fails when the program fails or when a shot the scenario's list names was
# not written as a PNG file.
#
#   scenario-check.sh BINARY SHOT_LISTS NAME        NAME "" runs the full scenario
set -u
bin=${1:?binary}; lists=${2:?shot lists}; name=${3-}
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
out=$work/shots; profile=$work/profile; mkdir -p "$out" "$profile"
HOME=$profile APPDATA=$profile/roam LOCALAPPDATA=$profile/local XDG_CONFIG_HOME=$profile/cfg \
XDG_CACHE_HOME=$profile/cache XDG_DATA_HOME=$profile/data \
  timeout -s KILL 280 "$bin" --shots "$out" ${name:+"$name"} >"$work/run.log" 2>&1
status=$?
if ((status != 0)); then
  echo "the program ended with status $status"; cat "$work/run.log"; exit 1
fi
want=$(python3 -c 'import json,sys; l=json.load(open(sys.argv[1])); n=sys.argv[2]
if n not in l: sys.exit("no shot list for scenario \"%s\"" % n)
print(" ".join(l[n]))' "$lists" "$name") || exit 1
missing=0
for s in $want; do
  f=$out/$s.png
  if [[ ! -f $f ]] || [[ $(head -c 8 "$f" | od -An -tx1 | tr -d ' \n') != 89504e470d0a1a0a ]]; then
    echo "missing or not a PNG: $s.png"; missing=$((missing + 1))
  fi
done
((missing == 0)) || { cat "$work/run.log"; exit 1; }
echo "$(wc -w <<<"$want") shots written"
