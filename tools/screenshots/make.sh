#!/usr/bin/env bash
# Remakes the README's pictures of lectern's screens, docs/screens/*.svg:
#
#   bash tools/screenshots/make.sh
#
# Installs what is missing of the build packages, builds the screenshots tool
# (in build/screens of the project folder, or in $BUILD_DIR), imports the King
# James Version into build/kjv when it is not there yet (or takes the folder
# of 66 books that $VERSICULATOR_KJV names), and drives lectern over it.
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$(pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build/screens}
OUT=$ROOT/docs/screens

# The scripted console is built with the tests, so GoogleTest is needed too.
missing=()
for p in cmake g++ make libgtest-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "screenshots: installing ${missing[*]}"
  for p in "${missing[@]}"; do
    apt-cache show "$p" >/dev/null 2>&1 || { $SUDO apt-get update -qq </dev/null; break; }
  done
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null >/dev/null
fi

if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DVERSICULATOR_BENCH=OFF >/dev/null
fi
cmake --build "$BUILD_DIR" --target screenshots -j"$(nproc 2>/dev/null || echo 2)" >/dev/null

if [ -n "${VERSICULATOR_KJV:-}" ]; then
  KJV=$VERSICULATOR_KJV
else
  KJV=$ROOT/build/kjv
  BUILD_DIR="$BUILD_DIR" bash tools/import-bible.sh engKJV2006eb "$KJV"
fi

"$BUILD_DIR/tools/screenshots/screenshots" "$KJV" "$OUT"
