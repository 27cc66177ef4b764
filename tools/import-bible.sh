#!/usr/bin/env bash
# Puts a SWORD Bible into a folder as lectern's 66 book files.
#
#   tools/import-bible.sh [MODULE] [OUTDIR] [swordimport options...]
#
# MODULE defaults to engKJV2006eb (the King James Version of the Debian
# package sword-text-kjv), OUTDIR to data/ in the project folder (a relative
# OUTDIR is taken from the current folder). Installs the packages that are
# missing (running apt-get update only when apt does not know one of them),
# builds the import tool when there is no build of it as new as its sources
# (cmake into build/import of the project folder, or into $BUILD_DIR; a fresh
# one in build/release is used as it is), and runs it. The tool does nothing
# when OUTDIR already holds the whole import of MODULE with the same options,
# and keeps every rule of versiculator-import: the folder is written where it
# is, and a file named like a book that no import made is never touched.
# Extra options (--psalm-titles, --force, --name NAME) go to the tool.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
MODULE=${1-engKJV2006eb} # given but empty: the tool says so
OUTDIR=${2-$ROOT/data}
shift $(($# < 2 ? $# : 2))
OPTIONS=("$@")

say() { echo "import-bible: $*"; }

# --- packages
PACKAGES=(cmake g++ make pkg-config libsword-dev)
case "$MODULE" in
  engKJV2006eb) PACKAGES+=(sword-text-kjv) ;;
  engWEB2015eb) PACKAGES+=(sword-text-web) ;;
  spaRV1909eb) PACKAGES+=(sword-text-sparv) ;;
esac
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  for p in "${missing[@]}"; do
    if ! apt-cache show "$p" >/dev/null 2>&1; then
      say "apt does not know $p yet: apt-get update"
      $SUDO apt-get update -qq </dev/null
      break
    fi
  done
  say "installing ${missing[*]}"
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null >/dev/null
fi

# --- the tool
fresh() {  # fresh BUILD: its swordimport exists and is as new as the sources
  local t="$1/tools/swordimport/swordimport"
  [ -x "$t" ] && [ -z "$(find "$ROOT/tools/swordimport" -newer "$t" -type f -print -quit)" ]
}
if [ -n "${BUILD_DIR:-}" ]; then
  CANDIDATES=("$BUILD_DIR")
else
  BUILD_DIR="$ROOT/build/import"
  CANDIDATES=("$ROOT/build/release" "$BUILD_DIR")
fi
TOOL=""
for b in "${CANDIDATES[@]}"; do
  if fresh "$b"; then TOOL="$b/tools/swordimport/swordimport"; break; fi
done
if [ -z "$TOOL" ]; then
  say "building swordimport in $BUILD_DIR"
  if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
    cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release \
      -DVERSICULATOR_TESTS=OFF -DVERSICULATOR_BENCH=OFF >/dev/null
  else
    cmake "$BUILD_DIR" >/dev/null  # picks up libsword when it came after the first configure
  fi
  cmake --build "$BUILD_DIR" --target swordimport -j2 >/dev/null
  TOOL="$BUILD_DIR/tools/swordimport/swordimport"
  if [ ! -x "$TOOL" ]; then
    echo "import-bible: the build gave no $TOOL (is libsword-dev installed?)" >&2
    exit 1
  fi
fi

# --- the import
start=$(date +%s)
"$TOOL" "${OPTIONS[@]+"${OPTIONS[@]}"}" -- "$MODULE" "$OUTDIR"
say "done in $(( $(date +%s) - start )) s"
