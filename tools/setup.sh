#!/usr/bin/env bash
# Installs the Debian packages a command needs, asking apt only when
# something is missing.
#
#   tools/setup.sh run    what building the programs and importing the King
#                         James Version need (tools/run.sh); the default
#   tools/setup.sh test   that, and what the tests, benchmarks, fuzz
#                         targets and the Debian package need (tools/test.sh)
set -euo pipefail

MODE=${1:-run}

RUN_PACKAGES=(
  cmake g++ make pkg-config                  # the build
  libsword-dev sword-text-kjv                # the import tool and the King James Version
)
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev # tests and benchmarks
  clang                                      # the fuzz targets (their runtime: see below)
  tmux                                       # end-to-end runs on a real terminal
  imagemagick netpbm                         # outside PCX encoders for titlepic's tests
  sword-text-web sword-text-sparv python3    # the World English and the Spanish Reina-Valera 1909, and a count of its words in Python
  hyperfine                                  # bench/search_bench.sh: timing whole runs
  groff-base                                 # the manual pages rendered with warnings on
  dpkg-dev file lintian                      # the Debian package: dpkg-buildflags, dpkg-shlibdeps, the tests' look at it
  ripgrep bible-kjv                          # bench/search_bench.sh: rg and the indexed bible lookup as peers
)

case "$MODE" in
  run) PACKAGES=("${RUN_PACKAGES[@]}") ;;
  test) PACKAGES=("${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
  *)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

updated=0
# Fetches apt's package lists, once.
apt_update() {
  [ "$updated" = 1 ] && return
  echo "setup: apt-get update"
  $SUDO apt-get update -qq </dev/null
  updated=1
}

missing=()
for p in "${PACKAGES[@]}"; do
  installed "$p" || missing+=("$p")
done

# The fuzz targets' compiler runtime (libFuzzer and the sanitizers): the
# unversioned package that follows Debian's default clang where apt has one
# (Debian 12 on), else the runtime of the default clang's own version.
if [ "$MODE" = test ] && ! installed libclang-rt-dev; then
  apt-cache show clang >/dev/null 2>&1 || apt_update
  if apt-cache show libclang-rt-dev >/dev/null 2>&1; then
    missing+=(libclang-rt-dev)
  else
    v=$(apt-cache depends clang 2>/dev/null | sed -n 's/^ *Depends: clang-\([0-9][0-9]*\)$/\1/p' | head -1)
    if [ -n "$v" ] && apt-cache show "libclang-rt-$v-dev" >/dev/null 2>&1; then
      installed "libclang-rt-$v-dev" || missing+=("libclang-rt-$v-dev")
    elif [ -n "$v" ]; then
      installed "libclang-common-$v-dev" || missing+=("libclang-common-$v-dev") # before the runtime had a package of its own
    fi
  fi
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  for p in "${missing[@]}"; do
    apt-cache show "$p" >/dev/null 2>&1 || { apt_update; break; }
  done
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null >/dev/null
fi
