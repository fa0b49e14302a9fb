#!/usr/bin/env bash
# Runs one screenshot scenario of the program in a throw-away profile and
# fails when the program fails, when a shot the scenario's list names was
# not written as a PNG file, or when two of its shots hold the same pixels
# (a step that changed nothing) unless EQUAL_SHOTS lists that pair.
#
#   scenario-check.sh BINARY SHOT_LISTS NAME [EQUAL_SHOTS]   NAME "" runs the full scenario
#
# A NAME without a shot list is one the program does not know: it must say so
# on standard error and write the full scenario's shots. EQUAL_SHOTS maps a
# scenario name to the pairs of its shots that are meant to be alike:
#   {"NAME": [{"shots": ["a", "b"], "why": "..."}]}
# A pair marked "open": true is a known fault of a screen, not meant: it is
# reported on every run without failing it, until the screen is mended and
# the pair is taken off the list.
set -u
bin=${1:?binary}; lists=${2:?shot lists}; name=${3-}; equal=${4-}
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
[[ -n $equal ]] || exit 0

# Two shots are alike when their image headers and decompressed image data
# are, so that ancillary chunks do not count.
python3 - "$out" "$equal" "$name" $want <<'PY'
import hashlib, itertools, json, struct, sys, zlib

def pixels(path):
    data = open(path, "rb").read()
    pos, header, image = 8, b"", []
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = body
        elif kind == b"IDAT":
            image.append(body)
        elif kind == b"IEND":
            break
        pos += 12 + length
    return hashlib.sha256(header + zlib.decompress(b"".join(image))).hexdigest()

out, equal, name, shots = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
pairs = json.load(open(equal)).get(name, [])
allowed = {frozenset(pair["shots"]) for pair in pairs}
known = {frozenset(pair["shots"]): pair["why"] for pair in pairs if pair.get("open")}
digest = {s: pixels(f"{out}/{s}.png") for s in shots}
alike = [(a, b) for a, b in itertools.combinations(shots, 2) if digest[a] == digest[b]]
twins = [(a, b) for a, b in alike if frozenset((a, b)) not in allowed]
for a, b in alike:
    if frozenset((a, b)) in known:
        print(f"still alike, a known fault: {a}.png and {b}.png ({known[frozenset((a, b))]})")
for a, b in twins:
    print(f"identical shots: {a}.png and {b}.png")
sys.exit(1 if twins else 0)
PY
