#!/usr/bin/env bash
# Draws the program's icon at every size the desktop and the web page ask
# for, with the game's own renderer (its "icon" scene in an offscreen
# window), into packaging/icons/wordgame-<N>.png, and the web page's maskable
# icon (the "icon-maskable" scene) into wordgame-maskable-192.png. Run after
# a build; the PNGs are committed. optipng, where installed, makes them
# smaller without changing a pixel.
#   bash scripts/make_icons.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
out="$root/packaging/icons"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
mkdir -p "$out"
draw() {  # scene size file
  "$build/wordgame" --video-driver offscreen --size "$2x$2" --scene "$1" --frames 3 --quiet \
    --data-dir "$data" --screenshot "$3"
  if command -v optipng >/dev/null 2>&1; then optipng -quiet -o5 "$3"; fi
}
for size in 16 24 32 48 64 128 192 256 512; do
  draw icon "$size" "$out/wordgame-$size.png"
done
draw icon-maskable 192 "$out/wordgame-maskable-192.png"
echo "icons written to $out"
