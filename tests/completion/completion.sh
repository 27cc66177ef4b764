#!/bin/bash
# The bash completion of lectern, run in bash as the shell runs it: the
# completion function with COMP_WORDS and COMP_CWORD set, COMPREPLY read back.
# The Bibles come from the lectern given, on invented Bibles in a scratch data
# folder.
#
# usage: completion.sh SCRIPT LECTERN
set -u
script=$(readlink -f "$1")
lectern=$(readlink -f "$2")
fails=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Two invented Bibles by name, one book each.
for name in alpha beta; do
  mkdir -p "$scratch/data/versiculator/$name"
  printf '\037GEN 1:1 An invented verse.\r\n\r\n' >"$scratch/data/versiculator/$name/GEN.TXT"
done
mkdir -p "$scratch/bin"
ln -s "$(readlink -f "$lectern")" "$scratch/bin/lectern"
export PATH="$scratch/bin:$PATH" XDG_DATA_HOME="$scratch/data" HOME="$scratch"
cd "$scratch" || exit 1

# shellcheck source=/dev/null
source "$script"

# check "WORDS" CWORD "EXPECTED": completes the word CWORD of the line and
# compares the candidates, sorted, with EXPECTED. The words are split as bash
# splits them for completion: at blanks, and around "=".
check() {
  local -a words
  read -r -a words <<<"${1//=/ = }"
  [ "$2" -ge ${#words[@]} ] && words+=("")
  COMP_WORDS=("${words[@]}")
  COMP_CWORD=$2
  COMPREPLY=()
  _lectern
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
  got=${got% }
  if [ "$got" = "$3" ]; then
    echo "ok   '$1' [$2] -> $got"
  else
    echo "FAIL '$1' [$2]: got '$got', want '$3'"
    fails=$((fails + 1))
  fi
}

check "lectern --se" 1 "--search"
check "lectern --b" 1 "--bible --bibles --books"
check "lectern --show jo" 2 "jo1 jo2 jo3 job joe joel joh john jon jonah jos joshua"
check "lectern --show Ps" 2 "PSA Psalms"
check "lectern --show 1" 2 "1\ chronicles 1\ corinthians 1\ john 1\ kings 1\ peter 1\ samuel 1\ thessalonians 1\ timothy"
check "lectern --books ne" 2 "neh nehemiah new"
check "lectern --books gen-ex" 2 "gen-exo gen-exodus"
check "lectern --bible" 2 "alpha beta"
check "lectern --bible a" 2 "alpha"
check "lectern --color" 2 "always auto never"
check "lectern --color=n" 3 "never"
check "lectern --color=" 2 "always auto never"
check "lectern --bible=b" 3 "beta"
check "lectern --search lo" 2 ""
check "lectern --search love --co" 3 "--color --context --count"

# The script's books are lectern's: every code and name finds a book.
while IFS= read -r b; do
  if ! "$lectern" --books "$b" --search x --count --dir "$scratch/data/versiculator/alpha" >/dev/null 2>"$scratch/err" &&
    grep -q 'unknown\|fits' "$scratch/err"; then
    echo "FAIL the book '$b' of the script is not lectern's: $(cat "$scratch/err")"
    fails=$((fails + 1))
  fi
done < <(_lectern_books)
[ "$(_lectern_books | wc -l)" -eq 132 ] || { echo "FAIL the script holds $(_lectern_books | wc -l) books, not 66 names and 66 codes"; fails=$((fails + 1)); }

echo "$fails failed"
[ $fails -eq 0 ]
