#!/usr/bin/env bash
# Builds everything with warnings as errors and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD=${BUILD_DIR:-build}
# WORDGAME_CMAKE_ARGS: more CMake options, split at spaces (CI adds
# -DCMAKE_UNITY_BUILD=ON).
read -ra more <<<"${WORDGAME_CMAKE_ARGS:-}"
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWORDGAME_WERROR=ON "${more[@]}" >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" "$@"
