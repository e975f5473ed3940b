#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are installed, and any
# further packages named as arguments (scripts/fuzz.sh asks for clang).
# Installs them when run as root or with sudo available; otherwise prints
# the exact line to run and fails.
set -euo pipefail

PACKAGES=(cmake g++ make pkg-config libsqlite3-dev libssl-dev nlohmann-json3-dev
          libcurl4-openssl-dev libcpp-httplib-dev
          libgtest-dev libgmock-dev libbenchmark-dev
          libsdl2-dev libsdl2-image-dev libpng-dev libstb-dev scowl wordnet-base)
PACKAGES+=("$@")

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

line="apt-get update && apt-get install -y ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  echo "Installing with sudo: ${missing[*]}"
  sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
else
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo sh -c '$line'" >&2
  exit 1
fi
