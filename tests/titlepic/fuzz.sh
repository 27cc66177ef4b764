#!/bin/bash
# Builds the decoder's fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) into BUILD_DIR and runs it for a bounded time
# from a few seed pictures. Exits non-zero when the fuzzer finds a fault.
#
# usage: fuzz.sh BUILD_DIR [SECONDS]   (30 seconds unless given)
set -eu

if [ $# -lt 1 ]; then
    echo "usage: fuzz.sh BUILD_DIR [SECONDS]" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$(mkdir -p "$1" && cd "$1" && pwd)/titlepic-fuzz
secs=${2:-30}
cxx=${CLANGXX:-clang++}

mkdir -p "$out/corpus" "$out/seeds"
"$cxx" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root/titlepic" "$root/titlepic/pcx.cpp" "$root/tests/titlepic/fuzz_pcx.cpp" -o "$out/fuzz_pcx"

# Seeds: the title picture and a 4 x 2 picture with runs.
"$cxx" -std=c++20 -O1 "$root/tools/mkpcx/mkpcx.cpp" -o "$out/mkpcx"
"$out/mkpcx" "$out/seeds/title.pcx"
{
    printf '\x0a\x05\x01\x08\x00\x00\x00\x00\x03\x00\x01\x00'
    head -c 54 /dev/zero
    printf '\x00\x01\x04\x00'
    head -c 58 /dev/zero
    printf '\x01\xc3\x22\xc0\x05\xc1\xc7\x02\x03\x04'
    printf '\x0c'
    head -c 768 /dev/zero
} > "$out/seeds/small.pcx"

# Findings (crash-*, timeout-*) go to the fuzz folder.
cd "$out"
"$out/fuzz_pcx" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -max_len=66000 \
    -print_final_stats=1 "$out/corpus" "$out/seeds"
