#!/usr/bin/env bash
# Draws the program's icon at every size the desktop asks for, with the
# game's own renderer (its "icon" scene in an offscreen window), into
# packaging/icons/wordgame-<N>.png. Run after a build; the PNGs are committed.
#   bash scripts/make_icons.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
out="$root/packaging/icons"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
mkdir -p "$out"
for size in 16 24 32 48 64 128 256 512; do
  "$build/wordgame" --video-driver offscreen --size "${size}x${size}" --scene icon --frames 3 --quiet \
    --data-dir "$data" --screenshot "$out/wordgame-$size.png"
done
echo "icons written to $out"
