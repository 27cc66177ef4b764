#!/bin/bash
# Runs one libFuzzer target (built by the fuzz build, tests/fuzz/CMakeLists.txt)
# for a bounded time from its seeds. Exits non-zero when the fuzzer finds a
# fault; the input that caused it is left in RUNS/<target>/ (crash-*,
# timeout-*, leak-*), beside the corpus it grew.
#
# usage: run.sh FUZZER RUNS [SECONDS] [MKPCX]
#   FUZZER   the target: keys_fuzzer, pcx_fuzzer, books_fuzzer, words_fuzzer or cli_fuzzer
#   RUNS     the folder of the runs
#   SECONDS  how long it runs (30 unless given)
#   MKPCX    the title-picture maker, for the picture decoder's seed

# shellcheck disable=SC2317  # the seed makers are called by name
# The whole script is one block, read before it runs: an edit of this file
# during a long run does not reach the run.
{
set -eu

if [ $# -lt 2 ]; then
    echo "usage: run.sh FUZZER RUNS [SECONDS] [MKPCX]" >&2
    exit 2
fi
fuzzer=$1
name=$(basename "$fuzzer" _fuzzer)
out=$(mkdir -p "$2" && cd "$2" && pwd)/$name
secs=${3:-30}
mkpcx=${4:-}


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
    printf '\040--show\000gen 1:10-2:3\000--bible\000web\000--bible\000kjv' >"$s/side-by-side"
    printf '\040--any\000grace lamp\000--books\000gen-deu\000--bible=kjv\000--bible=web' >"$s/bibles-search"
    printf '\040--bibles' >"$s/bibles-list"
    printf '\000--search\000gr\303\241ce \303\223\314\201\000--any\000\342\202\254' >"$s/utf8-words"
    printf '\000--phrase\000the lamp\000--books\000gen-deu' >"$s/phrase"
    printf '\000--phrase\000grace upon\000--search\000lamp*\000--any\000stone wat*' >"$s/phrase-hybrid"
    printf '\004--search\000gra*\000--context\0002\000--color=always' >"$s/context"
    printf '\000--today=2028-02-29' >"$s/today"
    printf '\000--random\000--books\000jude' >"$s/random"
}

seeds_keys() { # key sequences of the terminal families
    local s=$1
    printf '\033[A\033OP\033[15~' >"$s/xterm"
    printf '\033[[A\033[1~\033[4~' >"$s/linux"
    printf '\033[11~\033[7~\033[8~' >"$s/rxvt"
    printf '\033[1;5A\033[<0;3;4Mq' >"$s/modifiers"
    printf '\303\251\342\226\221\200a' >"$s/utf8"
    printf '\033\370\000\033x\033\033' >"$s/escape"
}

seeds_pcx() { # the title picture, and a 4 x 2 picture with runs
    local s=$1
    if [ -n "$mkpcx" ]; then "$mkpcx" "$s/title.pcx" >/dev/null; fi
    {
        printf '\x0a\x05\x01\x08\x00\x00\x00\x00\x03\x00\x01\x00'
        head -c 54 /dev/zero
        printf '\x00\x01\x04\x00'
        head -c 58 /dev/zero
        printf '\x01\xc3\x22\xc0\x05\xc1\xc7\x02\x03\x04'
        printf '\x0c'
        head -c 768 /dev/zero
    } >"$s/small.pcx"
}

case $name in
    books) max_len=8192 ;;
    words) max_len=4096 ;;
    cli) max_len=256 ;;
    keys) max_len=4096 ;;
    pcx) max_len=66000 ;;
    *)
        echo "run.sh: unknown fuzz target '$name'" >&2
        exit 2
        ;;
esac

# The target's scratch folders go into a folder on tmpfs, removed at the end
# even when the target stops on a fault.
scratch=$(mktemp -d "$([ -d /dev/shm ] && [ -w /dev/shm ] && echo /dev/shm || echo /tmp)/versiculator-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

mkdir -p "$out/corpus" "$out/seeds"
"seeds_$name" "$out/seeds"
cd "$out"
TMPDIR=$scratch "$fuzzer" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
    -artifact_prefix="$out/" -print_final_stats=1 "$out/corpus" "$out/seeds"
}
