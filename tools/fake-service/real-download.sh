#!/usr/bin/env bash
# Runs the "telechargement" screenshot scenario as a real download: the local
# service in demo mode with an account that owns the add-on and two real
# archives, the program with --real-disk in a throw-away profile whose
# simulator folders are a sandbox (TARNWICK_TEST_DIR). Prints what ended up in
# the sandbox; the shots go to OUT.
#
#   tools/fake-service/real-download.sh BUILD_DIR OUT [STALL]
#
# STALL (BYTES/MS, default 8000000/4000) makes each download request wait,
# so the shots catch the download running, paused and resumed.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:?build folder}; out=${2:?shots folder}; stall=${3:-8000000/4000}
work=$(mktemp -d); trap 'kill $service 2>/dev/null; rm -rf "$work"' EXIT
sandbox=$work/sandbox profile=$work/profile
mkdir -p "$out" "$profile" "$sandbox"/{fs2020,fs2024,community-fs2020,community-fs2024}

# Archives as the service ships them: the package folder with its manifest.
python3 - "$work" <<'EOF'
import json, random, sys, zipfile
for top, version, name in (("quillmoor-aircraft-vantor-2020", "1.4.1", "vantor-fs2020.zip"),
                           ("quillmoor-aircraft-vantor", "1.4.2", "vantor-fs2024.zip")):
    with zipfile.ZipFile(f"{sys.argv[1]}/{name}", "w", zipfile.ZIP_STORED) as z:
        z.writestr(top + "/", "")
        z.writestr(top + "/manifest.json", json.dumps({"package_version": version, "title": "Vantor V-7"}))
        z.writestr(top + "/layout.json", json.dumps({"content": []}))
        rng = random.Random(version)
        for i in range(12):
            z.writestr(f"{top}/SimObjects/Airplanes/vantor/model/part{i:02}.bin", rng.randbytes(4 << 20))
EOF
cat >"$work/me.json" <<'EOF'
{"email":"pilot@example.com","owned":[{"slug":"vantor","bought_with":"pilot@example.com"}],
 "emails":[{"email":"pilot@example.com","primary":true,"owned":1}],"notices":true,
 "devices":[{"kind":"app","ref":"d1","label":"this PC","since":"2026-01-02","last":"2026-12-01","current":true}],
 "polar_portal":null}
EOF

"$build/tools/fake-service/fake-service" --demo "$here/assets/fixtures" --account "$work/me.json" \
  --download "vantor/fs2020/1.4.1=$work/vantor-fs2020.zip" --download "vantor/fs2024/1.4.2=$work/vantor-fs2024.zip" \
  --stall "$stall" >"$work/service.log" 2>&1 &
service=$!
for _ in $(seq 50); do grep -q "^token:" "$work/service.log" 2>/dev/null && break; sleep 0.1; done
base=$(awk '/^base address:/ {print $3}' "$work/service.log")
token=$(awk '/^token:/ {print $2}' "$work/service.log")

HOME=$profile APPDATA=$profile/roam LOCALAPPDATA=$profile/local XDG_CONFIG_HOME=$profile/cfg \
XDG_CACHE_HOME=$profile/cache XDG_DATA_HOME=$profile/data \
TARNWICK_API=$base TARNWICK_TOKEN=$token TARNWICK_TEST_DIR=$sandbox \
  timeout -s KILL 200 xvfb-run -a -s "-screen 0 2560x1600x24" "$build/src/main/tarnwick" \
  --shots "$out" telechargement --real-disk >"$out/run.log" 2>&1
echo "exit status $? (log: $out/run.log)"
find "$sandbox" -maxdepth 2 | sed "s|$sandbox|sandbox|"
ls "$out"
