#!/usr/bin/env bash
# The command-line search against its peers over the same 66 book files, each
# run as a whole process: grep and ripgrep reading the same files, and the
# indexed lookup of the Debian package bible-kjv (`bible`, which answers from
# its concordance without reading the text); cat of the files as the
# plain-read baseline. Then the same on the books made ten times longer (each
# book file's records repeated ten times, every record kept whole) against grep
# and ripgrep, and the peak memory of every lectern search.
#
#   bash bench/search_bench.sh [LECTERN] [BOOK_FOLDER]
#
# LECTERN defaults to build/test/lectern/lectern, the folder to
# $VERSICULATOR_KJV, else <repo>/data, else <repo>/build/kjv. The commands of
# one search are timed side by side: in each of ROUNDS rounds (8) every one of
# them runs RUNS times (10) after a warm-up, so that a change in the machine's
# load falls on all of them alike. Each figure is the median of the rounds'
# medians; each ratio the median of the rounds' ratios. Uses hyperfine when it
# is installed (NO_HYPERFINE=1 forbids it), else a loop of timed runs.
# SCALE=0 leaves out the run on the longer books. BEFORE=<another lectern>
# adds it as one more peer (an earlier build, say), timed in the same rounds.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
LECTERN=$(realpath "${1:-$ROOT/build/test/lectern/lectern}")
BEFORE=${BEFORE:+$(realpath "$BEFORE")}
DIR=${2:-${VERSICULATOR_KJV:-}}
if [ -z "$DIR" ]; then
  for d in "$ROOT/data" "$ROOT/build/kjv"; do
    if [ -e "$d/GEN.TXT" ] || [ -e "$d/GEN.txt" ]; then DIR=$d; break; fi
  done
fi
[ -x "$LECTERN" ] || { echo "search_bench: no program at $LECTERN (build it first)" >&2; exit 2; }
[ -n "$DIR" ] && [ -d "$DIR" ] || { echo "search_bench: no book folder (set VERSICULATOR_KJV)" >&2; exit 2; }
DIR=$(realpath "$DIR")
cd "$DIR"
FILES=$(ls | grep -i '^[A-Z0-9]\{3\}\.txt$' | tr '\n' ' ')
[ "$(echo $FILES | wc -w)" -eq 66 ] || { echo "search_bench: $DIR does not hold 66 book files" >&2; exit 2; }
RUNS=${RUNS:-10}
ROUNDS=${ROUNDS:-8}
HAVE_RG=$(command -v rg >/dev/null && echo 1 || echo "")
HAVE_BIBLE=$(command -v bible >/dev/null && echo 1 || echo "")
USE_HYPERFINE=$([ -z "${NO_HYPERFINE:-}" ] && command -v hyperfine >/dev/null && echo 1 || echo "")

# The median wall time in milliseconds of RUNS runs of each command given, in
# one round, one per line of output. Their output goes through a pipe and is
# thrown away (grep stops at its first match when writing to /dev/null). A
# command without a pipe runs without a shell; a pipeline runs in one, whose
# start hyperfine measures and takes off.
round_ms() {
  local c
  for c in "$@"; do
    if [ -n "$USE_HYPERFINE" ]; then
      local csv shell=()
      csv=$(mktemp)
      case "$c" in *'|'*) ;; *) shell=(-N) ;; esac
      hyperfine "${shell[@]}" -w 2 -r "$RUNS" --style none --export-csv "$csv" --output=pipe -- "$c" >/dev/null 2>&1 || true
      awk -F, 'NR == 2 { printf "%.3f\n", $4 * 1000 }' "$csv"
      rm -f "$csv"
    else
      local times=() i t0 t1
      for ((i = 0; i < RUNS; i++)); do
        t0=$(date +%s%N)
        bash -c "$c" 2>/dev/null | cat >/dev/null || true
        t1=$(date +%s%N)
        times+=($(((t1 - t0) / 1000)))
      done
      printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { printf "%.3f\n", a[int((NR + 1) / 2)] / 1000 }'
    fi
  done
}

# The median of the numbers on standard input.
median() { sort -g | awk '{ a[NR] = $1 } END { if (NR == 0) print "-"; else printf "%.2f", (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

# Times one search side by side with its peers and prints a row: the name,
# then lectern's median and, for each peer, its median and lectern's ratio to
# it ("-" for a peer that is missing). Arguments: name, lectern command, then
# peer commands ("" for a missing one).
compare() {
  local name=$1
  shift
  local cmds=() c
  for c in "$@"; do [ -n "$c" ] && cmds+=("$c"); done
  local r k results=()
  for ((r = 0; r < ROUNDS; r++)); do
    mapfile -t results < <(round_ms "${cmds[@]}")
    for k in "${!cmds[@]}"; do echo "$k ${results[$k]}"; done
  done >"$TMP/times"
  local row col=0
  row=$(printf '%-26s' "$name")
  for c in "$@"; do
    if [ -z "$c" ]; then
      row+=$(printf ' %9s %6s' - -)
    else
      local med ratio
      med=$(awk -v k=$col '$1 == k { print $2 }' "$TMP/times" | median)
      if [ $col -eq 0 ]; then
        row+=$(printf ' %9s' "$med")
      else
        ratio=$(awk -v k=$col '$1 == 0 { l[n0++] = $2 } $1 == k { p[n1++] = $2 } END { for (i = 0; i < n1; i++) if (p[i] > 0) print l[i] / p[i] }' "$TMP/times" | median)
        row+=$(printf ' %9s %6s' "$med" "$ratio")
      fi
      col=$((col + 1))
    fi
  done
  echo "$row"
}

# The peak memory of a command in KB, from /usr/bin/time.
peak_kb() {
  if [ -x /usr/bin/time ]; then
    bash -c "/usr/bin/time -v $1 2>&1 >/dev/null" | awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }'
  else
    echo "-"
  fi
}

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

rgw() { [ -n "$HAVE_RG" ] && echo "rg --no-filename -w -i $*" || echo ""; }
biblew() { [ -n "$HAVE_BIBLE" ] && echo "bible $*" || echo ""; }
before() { [ -n "$BEFORE" ] && echo "$BEFORE $1" || echo ""; }

echo "search_bench: $([ -n "$USE_HYPERFINE" ] && hyperfine --version || echo 'a loop of timed runs'), $ROUNDS rounds of $RUNS runs of each command, in $DIR"
echo "figures: median wall time in ms; ratio: lectern's time over the peer's (below 1: lectern is faster)"
printf '%-26s %9s %9s %6s %9s %6s %9s %6s %9s %6s %9s %6s\n' "search" "lectern" "grep" "ratio" "rg" "ratio" "bible" "ratio" \
  "cat" "ratio" "before" "ratio"
CAT="cat $FILES"
compare "one word, count" "$LECTERN --search love --count" "grep -w -i -c love $FILES" "$(rgw -c love $FILES)" \
  "$(biblew "'??love'")" "$CAT" "$(before "--search love --count")"
compare "one word, 6,748 verses out" "$LECTERN --search lord" "grep -w -i lord $FILES" "$(rgw lord $FILES)" \
  "$(biblew -f "'??lord'" "'?v'")" "$CAT" "$(before "--search lord")"
compare "every word of three" "$LECTERN --search 'faith hope charity' --count" \
  "grep -h -w -i faith $FILES | grep -w -i hope | grep -w -i -c charity" \
  "$([ -n "$HAVE_RG" ] && echo "rg --no-filename -w -i faith $FILES | rg -w -i hope | rg -w -i -c charity")" \
  "$(biblew "'??faith'" "'?and hope'" "'?and charity'")" "$CAT" "$(before "--search 'faith hope charity' --count")"
compare "any word of three" "$LECTERN --any 'faith hope charity' --count" \
  "grep -w -i -c -E 'faith|hope|charity' $FILES" "$(rgw -c -e faith -e hope -e charity $FILES)" \
  "$(biblew "'??faith'" "'?or hope'" "'?or charity'")" "$CAT" "$(before "--any 'faith hope charity' --count")"
compare "required + optional" "$LECTERN --search lord --any 'mercy grace truth' --count" \
  "grep -h -w -i lord $FILES | grep -w -i -c -E 'mercy|grace|truth'" \
  "$([ -n "$HAVE_RG" ] && echo "rg --no-filename -w -i lord $FILES | rg -w -i -c -e mercy -e grace -e truth")" \
  "$(biblew "'??mercy'" "'?or grace'" "'?or truth'" "'?and lord'")" "$CAT" \
  "$(before "--search lord --any 'mercy grace truth' --count")"
# A phrase and a word's beginning: grep and rg look for the same text on
# each line (a phrase broken over two lines of a verse is not theirs to find).
# An earlier lectern may know neither, so it is not among the peers here.
compare "a phrase, count" "$LECTERN --phrase 'in the beginning' --count" \
  "grep -w -i -c 'in the beginning' $FILES" "$(rgw -c "'in the beginning'" $FILES)" "" "$CAT" ""
compare "a word's beginning, count" "$LECTERN --search 'love*' --count" "grep -w -i -c 'love[[:alnum:]]*' $FILES" \
  "$(rgw -c "'love[[:alnum:]]*'" $FILES)" "" "$CAT" ""

if [ "${SCALE:-1}" != 0 ]; then
  # Each book file ten times over: its records repeated, each kept whole
  # (a book file starts with a separator and ends with its last record's empty line).
  BIG=$TMP/x10
  mkdir "$BIG"
  for f in $FILES; do
    for i in 1 2 3 4 5 6 7 8 9 10; do cat "$f"; done >"$BIG/$f"
  done
  cd "$BIG"
  echo
  echo "ten times the text ($(du -sh . | cut -f1), every book ten times over):"
  printf '%-26s %9s %9s %6s %9s %6s %9s %6s %9s %6s %9s %6s\n' "search" "lectern" "grep" "ratio" "rg" "ratio" "" "" \
    "cat" "ratio" "before" "ratio"
  CAT="cat $FILES"
  compare "one word, count" "$LECTERN --search love --count" "grep -w -i -c love $FILES" "$(rgw -c love $FILES)" "" \
    "$CAT" "$(before "--search love --count")"
  compare "one word, 67,480 verses out" "$LECTERN --search lord" "grep -w -i lord $FILES" "$(rgw lord $FILES)" "" \
    "$CAT" "$(before "--search lord")"
  cd "$DIR"
fi

echo
echo "peak memory (maximum resident set size, KB):"
for a in "--search love --count" "--search lord" "--search 'faith hope charity' --count" \
  "--any 'faith hope charity' --count" "--search lord --any 'mercy grace truth' --count" \
  "--phrase 'in the beginning' --count" "--search 'love*' --count" "--search wept --context 3"; do
  line=$(printf '  lectern %-50s %6s' "$a" "$(peak_kb "$LECTERN $a")")
  if [ "${SCALE:-1}" != 0 ]; then
    line+=$(printf '   ten times the text: %6s' "$(cd "$BIG" && peak_kb "$LECTERN $a")")
  fi
  echo "$line"
done
