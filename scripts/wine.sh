#!/usr/bin/env bash
# Runs a Windows program under Wine in the given prefix: wine.sh PREFIX
# [PROGRAM [ARGS...]]. A missing prefix is made first, quietly (no Mono or
# Gecko installer dialogs, no display needed); without a program that is all.
set -euo pipefail
prefix="$1"
shift
# The prefix's shell folders (Documents, Desktop...) link to HOME: give them
# an empty one of their own, so nothing outside the build folder is touched.
mkdir -p "$prefix.home"
export HOME="$prefix.home"
export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine=$(command -v wine64 || true)
[ -n "$wine" ] || wine=/usr/lib/wine/wine64
server=$(command -v wineserver || true)
[ -n "$server" ] || server=/usr/lib/wine/wineserver64
(
  flock 9
  if [ ! -f "$prefix/system.reg" ]; then
    "$wine" wineboot --init >/dev/null 2>&1
    "$server" -w
  fi
) 9>"$prefix.lock"
[ $# -gt 0 ] || exit 0
exec "$wine" "$@"
