#!/usr/bin/env bash
# Installs the Debian packages that building, importing and testing need,
# asking apt only when something is missing. Source it or run it.
set -euo pipefail

PACKAGES=(
  cmake g++ make pkg-config               # the build
  libgtest-dev libgmock-dev libbenchmark-dev  # tests and benchmarks
  clang libclang-rt-14-dev                # the fuzz targets
  tmux                                    # end-to-end runs on a real terminal
  hyperfine                               # bench/search_bench.sh: whole-process timings
  imagemagick netpbm                      # outside PCX encoders for titlepic's tests
  libsword-dev sword-text-kjv sword-text-web  # the Bible text
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq </dev/null
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null >/dev/null
fi
