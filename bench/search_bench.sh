#!/usr/bin/env bash
# The command-line search against grep over the same 66 book files, each run
# as a whole process, side by side in one run; cat of the files as the
# plain-read baseline; and the peak memory of a search of all books.
#
#   bash bench/search_bench.sh [LECTERN] [BOOK_FOLDER]
#
# LECTERN defaults to build/test/lectern/lectern, the folder to
# $VERSICULATOR_KJV, else <repo>/data, else <repo>/build/kjv. Uses hyperfine
# when it is installed (NO_HYPERFINE=1 forbids it), else a loop of timed runs;
# RUNS sets the number of runs (40). Prints medians and ratios.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
LECTERN=$(realpath "${1:-$ROOT/build/test/lectern/lectern}")
DIR=${2:-${VERSICULATOR_KJV:-}}
if [ -z "$DIR" ]; then
  for d in "$ROOT/data" "$ROOT/build/kjv"; do
    if [ -e "$d/GEN.TXT" ] || [ -e "$d/GEN.txt" ]; then DIR=$d; break; fi
  done
fi
[ -x "$LECTERN" ] || { echo "search_bench: no program at $LECTERN (build it first)" >&2; exit 2; }
[ -n "$DIR" ] && [ -d "$DIR" ] || { echo "search_bench: no book folder (set VERSICULATOR_KJV)" >&2; exit 2; }
cd "$DIR"
FILES=$(ls | grep -i '^[A-Z0-9]\{3\}\.txt$' | tr '\n' ' ')
[ "$(echo $FILES | wc -w)" -eq 66 ] || { echo "search_bench: $DIR does not hold 66 book files" >&2; exit 2; }
RUNS=${RUNS:-40}

# name | lectern command | grep command (the closest form: grep counts lines,
# lectern verses; for every-word searches grep is a pipeline of one grep per word)
CASES=(
  "one word, count|$LECTERN --search love --count|grep -w -i -c love $FILES"
  "one word, verses out|$LECTERN --search lord|grep -w -i lord $FILES"
  "every word of three|$LECTERN --search 'faith hope charity' --count|grep -h -w -i faith $FILES | grep -w -i hope | grep -w -i -c charity"
  "any word of three|$LECTERN --any 'faith hope charity' --count|grep -w -i -c -E 'faith|hope|charity' $FILES"
  "required + optional|$LECTERN --search lord --any 'mercy grace truth' --count|grep -h -w -i lord $FILES | grep -w -i -c -E 'mercy|grace|truth'"
)
CAT="cat $FILES"

# The median wall time of a command in milliseconds, its output read through a
# pipe and thrown away (grep stops at its first match when writing to
# /dev/null). A command without a pipe runs without a shell; a pipeline runs
# in one, whose start hyperfine measures and takes off.
median_ms() {
  if [ -z "${NO_HYPERFINE:-}" ] && command -v hyperfine >/dev/null; then
    local csv shell=()
    csv=$(mktemp)
    case "$1" in *'|'*) ;; *) shell=(-N) ;; esac
    hyperfine "${shell[@]}" -w 3 -r "$RUNS" --style none --export-csv "$csv" --output=pipe -- "$1" >/dev/null 2>&1 || true
    awk -F, 'NR == 2 { printf "%.2f", $4 * 1000 }' "$csv"
    rm -f "$csv"
  else
    local times=() i t0 t1
    for ((i = 0; i < RUNS; i++)); do
      t0=$(date +%s%N)
      bash -c "$1" 2>/dev/null | cat >/dev/null || true
      t1=$(date +%s%N)
      times+=($(( (t1 - t0) / 1000 )))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { printf "%.2f", a[int((NR + 1) / 2)] / 1000 }'
  fi
}

echo "search_bench: $([ -z "${NO_HYPERFINE:-}" ] && command -v hyperfine >/dev/null && hyperfine --version || echo 'a loop of runs'), $RUNS runs each, in $DIR"
cat_ms=$(median_ms "$CAT")
printf '%-22s %12s %12s %16s %14s\n' "search" "lectern ms" "grep ms" "lectern/grep" "lectern/cat"
for c in "${CASES[@]}"; do
  IFS='|' read -r name lec grp <<<"$c"
  grp=${c#*|*|}  # the grep command may itself hold '|'
  l=$(median_ms "$lec")
  g=$(median_ms "$grp")
  printf '%-22s %12s %12s %16s %14s\n' "$name" "$l" "$g" "$(awk -v a="$l" -v b="$g" 'BEGIN { printf "%.2f", a / b }')" \
    "$(awk -v a="$l" -v b="$cat_ms" 'BEGIN { printf "%.2f", a / b }')"
done
printf '%-22s %12s\n' "cat of the 66 files" "$cat_ms"

if [ -x /usr/bin/time ]; then
  peak=$(/usr/bin/time -v "$LECTERN" --search lord 2>&1 >/dev/null | awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }')
  echo "peak memory, lectern --search lord over all books: ${peak} KB"
else
  echo "peak memory: /usr/bin/time is not installed"
fi
