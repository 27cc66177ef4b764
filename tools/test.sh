#!/usr/bin/env bash
# Builds everything and runs every test, in phases, each timed:
#   setup     the packages the build and the tests need (tools/setup.sh test)
#   checks    the one code format, and no include that climbs out of its folder
#   build     the programs, tests and benchmarks; the KJV and the Spanish
#             Reina-Valera imported for the tests that read real Bibles
#   package   the Debian package from a Release build for /usr
#   test      every test of the build (labels unit, kjv, terminal, package)
#   asan      the same tests built with AddressSanitizer and UBSan (the program
#             at -O1, the tests at -O0; each test program run whole, in two
#             shards a label); the end-to-end runs (label e2e: tmux, and whole
#             Bibles through the import tool) and the package's tests are not
#             run again, as the pseudo-terminal tests and the import's
#             invented modules take the same code through the sanitizers
#   fuzz      the fuzz targets, built by CMake with clang, 30 s each
# Needs no terminal and no key. While working, `ctest --test-dir build/test -L
# unit` runs the quick tests in seconds (docs/CONTRIBUTING.md).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
JOBS=$(nproc 2>/dev/null || echo 2)

TIMES=()
phase_start=$SECONDS
phase() { # phase NAME: ends the phase before, starts this one
  if [ -n "${phase_name:-}" ]; then TIMES+=("$(printf '%-8s %5d s' "$phase_name" $((SECONDS - phase_start)))"); fi
  phase_name=$1
  phase_start=$SECONDS
  [ "$1" = end ] || echo "== $1"
}

phase setup
bash tools/setup.sh test

phase checks
# The code is in the one format of .clang-format.
git ls-files -co --exclude-standard 'lectern/*.cpp' 'lectern/*.h' 'platform/*.cpp' 'platform/*.h' \
  'titlepic/*.cpp' 'titlepic/*.h' 'tests/*.cpp' 'tests/*.h' | xargs clang-format --dry-run -Werror
# A layer reaches another only as "<layer>/<name>.h" through the include
# folders the build gives it (cmake/layers.cmake); a path that climbs out of
# its own folder would go round that wall.
if grep -rn '#include *"\.\./' lectern platform; then
  echo "an include climbs out of its folder" >&2
  exit 1
fi

phase build
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/test -j"$JOBS"
# Real Bibles for the tests that read them: the King James Version, and the
# Spanish Reina-Valera of 1909 (letters with accents).
BUILD_DIR="$ROOT/build/test" bash tools/import-bible.sh engKJV2006eb "$ROOT/build/kjv"
BUILD_DIR="$ROOT/build/test" bash tools/import-bible.sh spaRV1909eb "$ROOT/build/rv1909"
export VERSICULATOR_KJV="$ROOT/build/kjv" VERSICULATOR_RV1909="$ROOT/build/rv1909"

phase package
# The Debian package from a hardened Release build for /usr; the package_deb test checks it.
cmake -S . -B build/package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DVERSICULATOR_HARDENING=ON \
  -DVERSICULATOR_TESTS=OFF -DVERSICULATOR_BENCH=OFF >/dev/null
cmake --build build/package -j"$JOBS" >/dev/null
rm -f build/package/versiculator_*.deb
if ! out=$(cd build/package && cpack -G DEB 2>&1); then
  printf '%s\n' "$out" >&2
  exit 1
fi
VERSICULATOR_DEB=$(ls "$ROOT"/build/package/versiculator_*.deb)
export VERSICULATOR_DEB
echo "built $VERSICULATOR_DEB"

phase test
ctest --test-dir build/test --output-on-failure -j"$JOBS" | tee build/test/ctest.log
unset VERSICULATOR_DEB

phase asan
# The program at -O1 and the tests at -O0 (CMakeLists.txt, tests/CMakeLists.txt).
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DVERSICULATOR_SANITIZE=ON >/dev/null
cmake --build build/asan -j"$JOBS"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan --output-on-failure -j"$JOBS" -LE 'e2e|package' \
  --output-junit "$ROOT/build/asan/ctest.xml" | tee build/asan/ctest.log

phase fuzz
cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DVERSICULATOR_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_INSTALL_PREFIX=/nonexistent/versiculator-fuzz >/dev/null
cmake --build build/fuzz -j"$JOBS" --target keys_fuzzer pcx_fuzzer books_fuzzer words_fuzzer cli_fuzzer mkpcx
ctest --test-dir build/fuzz --output-on-failure -j"$JOBS" -L fuzz | tee build/fuzz/ctest.log

phase end
printf '%s\n' "${TIMES[@]}"
# One closing line: the tests of the plain build, those under the sanitizers
# (the GoogleTest cases of the programs run whole, counted from their output,
# and the other tests) and the fuzz targets.
plain=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' build/test/ctest.log)
cases=$(grep -o '\[  PASSED  \] [0-9]* test' build/asan/ctest.xml | awk '{s += $4} END {print s + 0}')
others=$(grep -o '<testcase name="[^"]*"' build/asan/ctest.xml | grep -c -v -E ':(unit|kjv|terminal):[0-9]+"$' || true)
fuzz=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' build/fuzz/ctest.log)
echo "tests: $((plain + cases + others + fuzz)) passed, 0 failed ($plain in the plain build," \
  "$((cases + others)) under the sanitizers, $fuzz fuzz targets)"
