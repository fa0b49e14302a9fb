#!/usr/bin/env bash
# Runs one screenshot scenario of the program in a throw-away profile and
# fails when the program fails or when a shot the scenario's list names was
# not written as a PNG file.
#
#   scenario-check.sh BINARY SHOT_LISTS NAME        NAME "" runs the full scenario
#
# A NAME without a shot list is one the program does not know: it must say so
# on standard error and write the full scenario's shots.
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
known=$(python3 -c 'import json,sys; print(int(sys.argv[2] in json.load(open(sys.argv[1]))))' "$lists" "$name") || exit 1
if ((known == 0)); then
  line="scene inconnue : $name, scenario complet"
  grep -qxF -- "$line" "$work/run.log" || { echo "no line \"$line\" on standard error"; cat "$work/run.log"; exit 1; }
  name=""
fi
want=$(python3 -c 'import json,sys; print(" ".join(json.load(open(sys.argv[1]))[sys.argv[2]]))' "$lists" "$name") || exit 1
missing=0
for s in $want; do
  f=$out/$s.png
  if [[ ! -f $f ]] || [[ $(head -c 8 "$f" | od -An -tx1 | tr -d ' \n') != 89504e470d0a1a0a ]]; then
    echo "missing or not a PNG: $s.png"; missing=$((missing + 1))
  fi
done
((missing == 0)) || { cat "$work/run.log"; exit 1; }
echo "$(wc -w <<<"$want") shots written"
