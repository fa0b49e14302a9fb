#!/usr/bin/env bash
# Fetches the embedded typefaces (SIL Open Font License) from the npm registry,
# converts their Latin web fonts to TTF and writes them with their licences to
# assets/fonts/. Needs npm and woff2_decompress (Debian package woff2).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/assets/fonts"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# package  weight  output file
fonts=(
  "jost 400 Jost-Regular.ttf"
  "jost 500 Jost-Medium.ttf"
  "jost 600 Jost-SemiBold.ttf"
  "russo-one 400 RussoOne-Regular.ttf"
  "playfair-display 700 PlayfairDisplay-Bold.ttf"
  "dm-sans 700 DMSans-Bold.ttf"
  "rajdhani 700 Rajdhani-Bold.ttf"
  "saira-stencil-one 400 SairaStencilOne-Regular.ttf"
  "racing-sans-one 400 RacingSansOne-Regular.ttf"
  "rajdhani 500 Rajdhani-Medium.ttf"
  "playfair-display 400 PlayfairDisplay-Regular.ttf"
  "dm-sans 500 DMSans-Medium.ttf"
)

declare -A unpacked=()
for entry in "${fonts[@]}"; do
  read -r package weight file <<<"$entry"
  dir="$work/$package"
  if [[ -z "${unpacked[$package]:-}" ]]; then
    mkdir -p "$dir"
    (cd "$dir" && npm pack --silent "@fontsource/$package" >/dev/null && tar xzf ./*.tgz)
    cp "$dir/package/LICENSE" "$out/LICENSE-$package.txt"
    unpacked[$package]=1
  fi
  src="$dir/package/files/$package-latin-$weight-normal.woff2"
  cp "$src" "$work/$file.woff2"
  woff2_decompress "$work/$file.woff2" >/dev/null
  mv "$work/$file.ttf" "$out/$file"
  echo "$file"
done
