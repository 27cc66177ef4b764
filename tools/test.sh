#!/usr/bin/env bash
# Builds everything and runs every test: first a normal build (and the Debian
# package from a Release build, which one of its tests checks), then the same
# tests built with AddressSanitizer and UndefinedBehaviorSanitizer, then the
# fuzz targets for a short, bounded time. Installs what is missing of the
# build and test packages first. Needs no terminal and no key.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
JOBS=$(nproc 2>/dev/null || echo 2)

bash tools/setup.sh test

echo "== format and layers"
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

echo "== build and test"
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/test -j"$JOBS"
# The imported King James text, for the tests that read real books.
BUILD_DIR="$ROOT/build/test" bash tools/import-bible.sh engKJV2006eb "$ROOT/build/kjv"
export VERSICULATOR_KJV="$ROOT/build/kjv"
# The Debian package from a hardened Release build for /usr; the package_deb test checks it.
echo "== Debian package"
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
ctest --test-dir build/test --output-on-failure -j"$JOBS" | tee build/test/ctest.log
unset VERSICULATOR_DEB # checked once, not again under the sanitizers

echo "== build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DVERSICULATOR_SANITIZE=ON >/dev/null
cmake --build build/asan -j"$JOBS"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan --output-on-failure -j"$JOBS" | tee build/asan/ctest.log

echo "== fuzz"
bash tests/console/fuzz.sh "$ROOT/build/fuzz"
bash tests/titlepic/fuzz.sh "$ROOT/build/fuzz"
bash tests/fuzz/fuzz.sh "$ROOT/build/fuzz" 30

# One closing line for both runs (each test counted once per build).
total=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' build/test/ctest.log build/asan/ctest.log |
  awk '{s += $1} END {print s + 0}')
echo "tests: $total passed, 0 failed"
