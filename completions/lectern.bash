# bash completion for lectern: its options, the books after --show and
# --books (names and codes, in the case typed), and the Bibles after --bible.
# Installed as <prefix>/share/bash-completion/completions/lectern.

_lectern_books() {
  local IFS=$'\n'
  printf '%s\n' Genesis Exodus Leviticus Numbers Deuteronomy Joshua Judges Ruth "1 Samuel" "2 Samuel" \
    "1 Kings" "2 Kings" "1 Chronicles" "2 Chronicles" Ezra Nehemiah Esther Job Psalms Proverbs Ecclesiastes \
    "Song Of Solomon" Isaiah Jeremiah Lamentations Ezekiel Daniel Hosea Joel Amos Obadiah Jonah Micah Nahum \
    Habakkuk Zephaniah Haggai Zechariah Malachi Matthew Mark Luke John Acts Romans "1 Corinthians" \
    "2 Corinthians" Galations Ephesians Philippians Colossians "1 Thessalonians" "2 Thessalonians" \
    "1 Timothy" "2 Timothy" Titus Philemon Hebrews James "1 Peter" "2 Peter" "1 John" "2 John" "3 John" Jude \
    Revelation \
    GEN EXO LEV NUM DEU JOS JDG RTH SA1 SA2 KI1 KI2 CH1 CH2 EZR NEH EST JOB PSA PRO ECC SON ISA JER LAM EZE DAN \
    HOS JOE AMO OBA JON MIC NAH HAB ZEP HAG ZEC MAL MAT MAR LUK JOH ACT ROM CO1 CO2 GAL EPH PHI COL TH1 TH2 TI1 \
    TI2 TIT PHM HEB JAM PE1 PE2 JO1 JO2 JO3 JUD REV
}

# The books whose name or code starts with $2 in any case, after the text
# $1 (the start of a range, "gen-"), in the case of the letters typed.
_lectern_complete_books() {
  local before=$1 typed=$2 lower word b
  local -A seen=()
  lower=${typed,,}
  while IFS= read -r b; do
    [[ ${b,,} == "$lower"* ]] || continue
    if [[ $typed == [[:upper:]]* ]]; then word=$b; else word=${b,,}; fi
    [[ -n ${seen[$word]:-} ]] && continue # Job is its own code
    seen[$word]=1
    COMPREPLY+=("$(printf '%q' "$before$word")")
  done < <(_lectern_books)
}

_lectern() {
  local cur prev
  COMPREPLY=()
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD - 1]}
  # bash splits --option=value at the "=" (COMP_WORDBREAKS): the value is
  # completed as if it were the next word.
  if [[ $cur == "=" ]]; then
    cur=""
  elif [[ $prev == "=" && $COMP_CWORD -ge 2 ]]; then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi
  case $prev in
    --show)
      _lectern_complete_books "" "${cur#[\"\']}"
      return
      ;;
    --books)
      cur=${cur#[\"\']}
      if [[ $cur == *-* ]]; then
        _lectern_complete_books "${cur%-*}-" "${cur##*-}"
      else
        local w
        for w in old new; do [[ $w == "${cur,,}"* ]] && COMPREPLY+=("$w"); done
        _lectern_complete_books "" "$cur"
      fi
      return
      ;;
    --bible)
      local names
      names=$(lectern --bibles 2>/dev/null | awk 'NR > 1 && $1 != "-" {print $1}')
      mapfile -t COMPREPLY < <(compgen -W "$names" -- "$cur")
      return
      ;;
    --color)
      mapfile -t COMPREPLY < <(compgen -W "auto always never" -- "$cur")
      return
      ;;
    --dir)
      mapfile -t COMPREPLY < <(compgen -d -- "$cur")
      return
      ;;
    --search | --any | --phrase | --context)
      return
      ;;
  esac
  if [[ $cur == --color=* ]]; then
    mapfile -t COMPREPLY < <(compgen -P --color= -W "auto always never" -- "${cur#--color=}")
    return
  fi
  mapfile -t COMPREPLY < <(compgen -W "--search --any --phrase --books --count --context --show --today \
    --random --bible --bibles --color --dir --help --version" -- "$cur")
}
complete -F _lectern lectern
