# Helpers of the install and package tests (sourced).

CODES="GEN EXO LEV NUM DEU JOS JDG RTH SA1 SA2 KI1 KI2 CH1 CH2 EZR NEH EST JOB PSA PRO ECC SON
ISA JER LAM EZE DAN HOS JOE AMO OBA JON MIC NAH HAB ZEP HAG ZEC MAL MAT MAR LUK JOH ACT ROM CO1
CO2 GAL EPH PHI COL TH1 TH2 TI1 TI2 TIT PHM HEB JAM PE1 PE2 JO1 JO2 JO3 JUD REV"

failures=0
ok() { echo "ok   $*"; }
bad() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# record HEAD TEXT: one verse record as a book file stores it.
record() { printf '\037%s %s\r\n\r\n' "$1" "$2"; }

# make_books DIR: 66 small book files; "love" is in 2 verses (SON 8:7, JO1 4:8).
make_books() {
  local dir=$1 c
  mkdir -p "$dir"
  for c in $CODES; do record "$c 1:1" "In the beginning was the Word." >"$dir/$c.TXT"; done
  record "SON 8:7" "Many waters cannot quench love, neither can the floods drown it." >>"$dir/SON.TXT"
  record "JOH 3:16" "For God so loved the world, that he gave his only begotten Son," >>"$dir/JOH.TXT"
  record "JO1 4:8" "He that loveth not knoweth not God; for God is love." >>"$dir/JO1.TXT"
}

# books_for_test SCRATCH: sets BOOKS and LOVE, the folder to search and the
# number of its verses with the word love: $VERSICULATOR_KJV (the imported
# King James Version, 281) when it is set, else a small folder made in SCRATCH.
books_for_test() {
  if [ -n "${VERSICULATOR_KJV:-}" ] && [ -s "$VERSICULATOR_KJV/GEN.TXT" ]; then
    BOOKS=$VERSICULATOR_KJV
    LOVE=281
  else
    BOOKS=$1/books
    make_books "$BOOKS"
    LOVE=2
  fi
}

# same_list WHAT EXPECTED ACTUAL: the two newline-separated lists are equal,
# or the differences are named.
same_list() {
  local what=$1 missing extra
  missing=$(comm -23 <(printf '%s\n' "$2" | sort) <(printf '%s\n' "$3" | sort))
  extra=$(comm -13 <(printf '%s\n' "$2" | sort) <(printf '%s\n' "$3" | sort))
  if [ -z "$missing" ] && [ -z "$extra" ]; then
    ok "$what: $(printf '%s\n' "$3" | wc -l) as expected"
  else
    [ -z "$missing" ] || bad "$what missing: $(echo $missing)"
    [ -z "$extra" ] || bad "$what not expected: $(echo $extra)"
  fi
}

# mode_is FILE MODE: the file's permission bits are MODE (as 755).
mode_is() {
  local m
  m=$(stat -c %a "$1")
  if [ "$m" = "$2" ]; then ok "$1 mode $m"; else bad "$1 mode $m, not $2"; fi
}

# search_runs LECTERN: --version answers and --search love --count on BOOKS gives LOVE.
search_runs() {
  local lectern=$1 out status
  out=$("$lectern" --version 2>&1)
  status=$?
  if [ $status -eq 0 ] && [[ "$out" == lectern\ [0-9]* ]]; then ok "lectern --version: $out"; else
    bad "lectern --version: status $status, '$out'"
  fi
  out=$("$lectern" --search love --count --dir "$BOOKS" 2>&1)
  status=$?
  if [ $status -eq 0 ] && [ "$out" = "$LOVE" ]; then ok "lectern --search love --count --dir $BOOKS: $out"; else
    bad "lectern --search love --count --dir $BOOKS: status $status, '$out' (expected $LOVE)"
  fi
}
