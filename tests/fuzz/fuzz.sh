#!/bin/bash
# Builds the fuzz targets of the book files, the word matcher and the command
# line with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# into BUILD_DIR/lectern-fuzz and runs each for a bounded time from its seeds.
# Exits non-zero when a build fails or a fuzzer finds a fault; the input that
# caused it is left in that target's folder (crash-*, timeout-*, leak-*).
#
# usage: fuzz.sh BUILD_DIR [SECONDS] [TARGET...]
#   SECONDS  for each target (30 unless given)
#   TARGET   books, words or cli (all three unless given)

# shellcheck disable=SC2317  # the seed makers are called by name
# The whole script is one block, read before it runs: an edit of this file
# during a long run does not reach the run.
{
set -eu

if [ $# -lt 1 ]; then
    echo "usage: fuzz.sh BUILD_DIR [SECONDS] [books|words|cli...]" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$(mkdir -p "$1" && cd "$1" && pwd)/lectern-fuzz
secs=${2:-30}
shift $(($# < 2 ? $# : 2))
targets=${*:-books words cli}
cxx=${CLANGXX:-clang++}
jobs=${JOBS:-2}

# The layers each target is made of: every lectern/<layer>/*.cpp of them,
# and platform/*.cpp when listed (shell/main.cpp is never among them).
layers_books="console screen store words books export reader platform"
layers_words="store words platform"
layers_cli="cli words store platform"
extra_books="tests/support/script_console.cpp"

# What the build gives the command line: the version of the project, and an
# installed data folder that is never there, so no installed book is read.
version=$(sed -n 's/^project(versiculator VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
defines=(-DVERSICULATOR_VERSION="\"${version:-0}\"" -DVERSICULATOR_DATADIR='"/nonexistent/versiculator-fuzz"')

flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer -fno-sanitize-recover=all
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -I"$root/lectern" -I"$root" -I"$root/tests/support")

sources_of() {
    local layer f
    for layer in "$@"; do
        if [ "$layer" = platform ]; then
            for f in "$root"/platform/*.cpp; do echo "$f"; done
        else
            for f in "$root"/lectern/"$layer"/*.cpp; do
                [ "$f" = "$root/lectern/shell/main.cpp" ] || echo "$f"
            done
        fi
    done
}

# Each source is compiled once per run into obj/, shared by the targets.
mkdir -p "$out/obj"
needed=""
for t in $targets; do
    case $t in
        books) needed="$needed $layers_books" ;;
        words) needed="$needed $layers_words" ;;
        cli) needed="$needed $layers_cli" ;;
        *)
            echo "fuzz.sh: unknown target '$t'" >&2
            exit 2
            ;;
    esac
done
obj_of() { echo "$out/obj/$(echo "${1#"$root"/}" | tr / _).o"; }
pids=()
fail=0
# shellcheck disable=SC2046,SC2086
for src in $(sources_of $(echo $needed | tr ' ' '\n' | sort -u) | sort -u); do
    "$cxx" "${flags[@]}" "${defines[@]}" -fsanitize=fuzzer-no-link,address,undefined -c "$src" -o "$(obj_of "$src")" &
    pids+=($!)
    if [ ${#pids[@]} -ge "$jobs" ]; then
        wait "${pids[0]}" || fail=1
        pids=("${pids[@]:1}")
    fi
done
for p in "${pids[@]}"; do wait "$p" || fail=1; done
if [ $fail -ne 0 ]; then
    echo "fuzz.sh: a source did not compile" >&2
    exit 1
fi

objects_of() {
    local s
    # shellcheck disable=SC2086
    for s in $(sources_of $1); do obj_of "$s"; done
}

build() { # target layers extra-sources
    local t=$1
    # shellcheck disable=SC2046
    "$cxx" "${flags[@]}" -fsanitize=fuzzer,address,undefined \
        "$root/tests/fuzz/${t}_fuzzer.cpp" ${3:+"$root/$3"} $(objects_of "$2") -o "$out/$t/${t}_fuzzer"
}

# ---- seeds ------------------------------------------------------------------------------

# A record as a book file stores it: the separator, the head, the text with
# CR LF line breaks, and the closing empty line.
record() { printf '\037%s %s\r\n\r\n' "$1" "$2"; }

seeds_books() { # the 10 control bytes, then the book
    local s=$1
    { printf '\003\001\002\003\000\000\002\002\024\000'; record "GEN 1:1" "In the beginning was the lamp."
        record "GEN 1:2" "And grace upon grace,\r\nand the end."; record "GEN 1:3" "Stone and water."; } >"$s/three"
    { printf '\007\001\001\002\001\001\002\003\005\003'; record "GEN 1:1" "One."; record "GEN 1:2" "Two."
        printf '\032'; record "GEN 1:3" "Behind the end."; } >"$s/ctrlz"
    { printf '\005\002\376\377\001\000\003\004\024\002'; record "GEN 1:1" "Short."
        printf '\037GEN 1:2 '; head -c 2100 /dev/zero | tr '\0' 'a'; printf '\r\n\r\n'
        record "GEN 1:3" "After the long one."; } >"$s/long"
    { printf '\016\003\001\001\003\000\001\001\016\000'; printf 'junk before\037\037GEN 2:1 no line end\r\r\n\037'
        printf '\nGEN 2:2 lf\037'; } >"$s/odd"
    { printf '\003\001\002\003\000\000\002\002\024\000'; record "GEN 1:1" "$(printf 'El coraz\242n del ni\244o.')"
        record "GEN 1:2" "$(printf 'CORAZ\242N, \250qu\202 ni\245o?')"; } >"$s/accents"
    printf '\024\001\001\001\001\000\000\000\000\000' >"$s/empty"
    # 90 verses, some 4 KB: steps back from deep inside, by more than a window.
    { printf '\007\001\050\003\376\012\100\377\035\050'
        for i in $(seq 0 89); do record "GEN $((i / 10 + 1)):$((i % 10 + 1))" "Grace and the lamp, verse $i."; done; } >"$s/many"
}

seeds_words() { # mode, divisor, words, flags, then the record and typed lines split by NUL
    local s=$1
    printf '\000\000\000\000GEN 1:1 In the beginning God created\nthe heaven.\n\000god heaven' >"$s/all"
    printf '\001\000\000\001JOH 3:16 For God so loved the world\000LOVED\000world' >"$s/any"
    printf '\002\003\000\002ROM 8:28 all things work together for good\000all good\000work bad' >"$s/hybrid"
    printf '\000\000\000\004EXO 20:3 Thou shalt have none\000SHALT\000' >"$s/raw"
    { printf '\000\000\000\010GEN 1:1 '; head -c 70 /dev/zero | tr '\0' 'x'; printf ' x\000'
        head -c 28 /dev/zero | tr '\0' 'x'; printf ' X\000'; } >"$s/long"
    printf '\003\002\205\003PSA 23:1 the LORD is my shepherd; I shall not want.\000lord want\000sheep' >"$s/mixed"
    printf '\000\000\000\040GEN 1:1 In the beginning\r\nGod created the heaven\000god heaven' >"$s/book-all"
    printf '\001\000\000\041JOH 3:16 For\rGod so loved the world\000LOVED\000world\000forgod' >"$s/book-any"
    { printf '\002\002\000\040GEN 1:1 '; head -c 56 /dev/zero | tr '\0' 'x'; printf 'lamp\r\n lamp\000'
        head -c 28 /dev/zero | tr '\0' 'x'; printf ' lamp\000lamp'; } >"$s/book-long"
    # Accented letters (code page 437): found without case and accents.
    printf '\000\000\000\040GEN 1:1 El coraz\242n del ni\244o,\r\nCORAZ\242N \250qu\202?\000corazon\000NI\245O' >"$s/accents"
}

seeds_cli() { # a flags byte, then the arguments split by NUL
    local s=$1
    printf '\000--search\000grace\000--books\000gen-deu' >"$s/search"
    printf '\000--any\000lamp stone\000--books\0001 john\000--count' >"$s/any"
    printf '\000--search=grace\000--any=peace\000--books=matthew-acts' >"$s/hybrid"
    printf '\000--search\000grace\000--books\000-mal\000-c' >"$s/open-from"
    printf '\000--search\000the\000--dir\000rough' >"$s/rough"
    printf '\001--search\000grace' >"$s/full"
    printf '\000--books\000j\000--search\000x' >"$s/ambiguous"
    printf '\000--help' >"$s/help"
    printf '\000--search\000peace\000--books\000old' >"$s/old"
    printf '\000--search\000light\000--books\000revelation' >"$s/controls"
    printf '\000--any\000grace\000--dir\000rough\000--books\000jonah' >"$s/rough-dir"
    printf '\000--any\000grace\000--dir=rough\000--books\000jude-' >"$s/rough-missing"
    printf '\000--any\000grace\000--dir\000rough\000--books\0003 john-philemon\000--count' >"$s/rough-empty"
    printf '\000--any\000grace\000--dir\000rough\000--books\000gen-exo' >"$s/rough-case"
    printf '\000--any\000grace\000--dir\000nowhere' >"$s/no-dir"
    printf '\000--show\000john 1:2\000--show\000ps 2-3' >"$s/show"
    printf '\000--show\000jude' >"$s/show-book"
    printf '\006--show\000ps 1:4-2:3\000--color\000always' >"$s/show-colour"
    printf '\000--show\000obadiah\000--dir\000rough' >"$s/show-long"
    printf '\002--search\000grace\000--color' >"$s/colour-256"
    printf '\004--any\000a lamp\000--books\000psalms\000--color=always' >"$s/colour-long"
    printf '\000--search\000a\000--books\000ps' >"$s/long-verses"
    printf '\010--search\000grace' >"$s/no-books-here"
    printf '\030--search\000grace' >"$s/lectern-dir"
    printf '\050--any\000grace\000--count\000--books\000gen-deu' >"$s/user-data"
    printf '\000--search\000gr\303\241ce \303\223\314\201\000--any\000\342\202\254' >"$s/utf8-words"
}

# The targets' scratch folders go into one folder on tmpfs, removed at the
# end even when a target stops on a fault.
scratch=$(mktemp -d "$([ -d /dev/shm ] && [ -w /dev/shm ] && echo /dev/shm || echo /tmp)/versiculator-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

run() { # target max_len
    local t=$1
    cd "$out/$t"
    TMPDIR=$scratch "$out/$t/${t}_fuzzer" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -max_len="$2" -artifact_prefix="$out/$t/" \
        -print_final_stats=1 "$out/$t/corpus" "$out/$t/seeds"
}

status=0
for t in $targets; do
    mkdir -p "$out/$t/corpus" "$out/$t/seeds"
    "seeds_$t" "$out/$t/seeds"
    case $t in
        books) build books "$layers_books" "$extra_books" && run books 8192 || status=1 ;;
        words) build words "$layers_words" && run words 4096 || status=1 ;;
        cli) build cli "$layers_cli" && run cli 256 || status=1 ;;
    esac
done
exit $status
}
