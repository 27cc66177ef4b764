#!/bin/sh
# Builds the key decoder's fuzz target into BUILD_DIR and runs it for a bounded
# time. Exits non-zero when the build fails or the fuzzer finds a crash.
# Usage: tests/console/fuzz.sh BUILD_DIR [seconds]
set -eu

if [ $# -lt 1 ]; then
    echo "usage: $0 BUILD_DIR [seconds]" >&2
    exit 2
fi
build=$1
seconds=${2:-20}
root=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$build"
build=$(cd "$build" && pwd)

clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion \
    -I "$root/lectern" -I "$root" \
    "$root/tests/console/keys_fuzzer.cpp" \
    "$root/lectern/console/keys.cpp" \
    "$root/platform/cp437.cpp" \
    -o "$build/keys_fuzzer"

# A few seeds so the run starts from real key sequences.
corpus="$build/keys_fuzzer_corpus"
mkdir -p "$corpus"
printf '\033[A\033OP\033[15~' >"$corpus/xterm"
printf '\033[[A\033[1~\033[4~' >"$corpus/linux"
printf '\033[11~\033[7~\033[8~' >"$corpus/rxvt"
printf '\033[1;5A\033[<0;3;4Mq' >"$corpus/modifiers"
printf '\303\251\342\226\221\200a' >"$corpus/utf8"
printf '\033\370\000\033x\033\033' >"$corpus/escape"

cd "$build"
exec ./keys_fuzzer -max_total_time="$seconds" -print_final_stats=1 "$corpus"
