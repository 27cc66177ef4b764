#!/usr/bin/env bash
# Sets up, builds and starts lectern on the King James Version: installs the
# packages that running needs if missing (not the test tools), builds, imports the Bible text once into data/, makes
# the title picture there, and starts lectern in that folder.
# Another SWORD Bible module can be named: tools/run.sh engWEB2015eb (say).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
MODULE=${1:-engKJV2006eb}

bash tools/setup.sh run
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVERSICULATOR_TESTS=OFF -DVERSICULATOR_BENCH=OFF >/dev/null
cmake --build build/release -j"$(nproc 2>/dev/null || echo 2)" >/dev/null
bash tools/import-bible.sh "$MODULE" "$ROOT/data"
[ -f data/TITLE.PCX ] || build/release/tools/mkpcx/mkpcx data/TITLE.PCX
echo "Starting lectern in $ROOT/data (the title picture: cd data && ../build/release/titlepic/titlepic)"
cd data
exec ../build/release/lectern/lectern
