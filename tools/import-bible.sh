#!/usr/bin/env bash
# Puts a SWORD Bible into a folder as lectern's 66 book files.
#
#   tools/import-bible.sh [MODULE] [OUTDIR] [swordimport options...]
#
# MODULE defaults to engKJV2006eb (the King James Version of the Debian
# package sword-text-kjv), OUTDIR to data/ in the project folder. Installs the
# packages that are missing (running apt-get update only when apt does not
# know one of them), builds the import tool when there is no build of it as
# new as its sources (cmake into build/import of the project folder, or into
# $BUILD_DIR; a fresh one in build/release is used as it is), and imports. Does nothing when OUTDIR already holds a complete import of
# MODULE with the same options. Extra options (--psalm-titles) go to the tool.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
MODULE=${1:-engKJV2006eb}
OUTDIR=${2:-$ROOT/data}
shift $(( $# < 2 ? $# : 2 ))
OPTIONS=("$@")
STAMP="$OUTDIR/.import-stamp"
CODES="GEN EXO LEV NUM DEU JOS JDG RTH SA1 SA2 KI1 KI2 CH1 CH2 EZR NEH EST JOB PSA PRO ECC SON
ISA JER LAM EZE DAN HOS JOE AMO OBA JON MIC NAH HAB ZEP HAG ZEC MAL MAT MAR LUK JOH ACT ROM CO1
CO2 GAL EPH PHI COL TH1 TH2 TI1 TI2 TIT PHM HEB JAM PE1 PE2 JO1 JO2 JO3 JUD REV"

say() { echo "import-bible: $*"; }

# --- already done?
titles=0
for o in "${OPTIONS[@]+"${OPTIONS[@]}"}"; do [ "$o" = "--psalm-titles" ] && titles=1; done
complete() {
  [ -f "$STAMP" ] || return 1
  grep -qx "module=$MODULE" "$STAMP" || return 1
  grep -qx "psalm-titles=$titles" "$STAMP" || return 1
  local c
  for c in $CODES; do [ -s "$OUTDIR/$c.TXT" ] || return 1; done
}
if complete; then
  say "$OUTDIR already holds $MODULE ($(sed -n 's/^verses=//p' "$STAMP") verses); nothing to do"
  exit 0
fi

# --- packages
PACKAGES=(cmake g++ make pkg-config libsword-dev)
case "$MODULE" in
  engKJV2006eb) PACKAGES+=(sword-text-kjv) ;;
  engWEB2015eb) PACKAGES+=(sword-text-web) ;;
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
"$TOOL" "${OPTIONS[@]+"${OPTIONS[@]}"}" "$MODULE" "$OUTDIR"
say "done in $(( $(date +%s) - start )) s"
