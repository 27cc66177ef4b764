#!/usr/bin/env bash
# Accented search words typed on a real terminal, on the imported Spanish
# Reina-Valera 1909: corazón typed in UTF-8 finds the verses of corazón,
# corazon and CORAZON alike, the excerpts show the accented letters, and the
# reader shows the word found green with its accent.
# Usage: rv1909_tmux.sh PATH/TO/lectern RV1909-FOLDER (exit 77: skipped, no RV1909)
set -u
PROGRAM=$(realpath "$1")
RV=${2:-${VERSICULATOR_RV1909:-}}
[ -n "$RV" ] && [ -f "$RV/GEN.TXT" ] || { echo "no imported RV1909: skipped"; exit 77; }
WORK=$(mktemp -d)
trap 't kill-server; rm -rf "$WORK"' EXIT
. "$(dirname "$0")/tmux_lib.sh"
for f in "$RV"/*.TXT; do ln -s "$(realpath "$f")" "$WORK/"; done
# The verses of the five books of Moses that hold the word (fewer than the
# 500 the full screen keeps), counted by the command line, which
# rv1909_counts.py holds to a count of its own.
WANT=$("$PROGRAM" --dir "$RV" --search corazon --books gen-deu --count)

# Search for Word over Genesis to Deuteronomy with what is typed.
search_for() {  # search_for TYPED
    t send-keys -t e2e Down Enter
    wait_for "Type in the start book [Enter for GEN]" >/dev/null
    t send-keys -t e2e gen Enter deu Enter
    t send-keys -t e2e -l "$1"
    t send-keys -t e2e Enter
}

start 80 25
wait_for "Read a scripture" >/dev/null
search_for "corazón"
check "the scan ends" wait_for "Search complete"
check "the typed word, folded" has "Searching for CORAZON"
check "corazón is in $WANT verses, as corazon" has "Matches found $WANT "
t send-keys -t e2e x
check "the results" wait_for "View Texts"
check "the first match" row_starts 2 "GEN  6:5  "
check "its excerpt shows the accents" row_has 2 "pensamientos del corazón de ellos"
t send-keys -t e2e Enter
check "Enter opens the reader at the match" wait_row 3 "GEN 6:5 "
check "the word found is green, with its accent" \
    bash -c "tmux -L '$SOCK' capture-pane -e -p -t e2e | sed -n 3,6p | grep -qE '38;2;80;165;214m ?corazón'"
t send-keys -t e2e Escape
wait_for "View Texts" >/dev/null
t send-keys -t e2e Escape
check "back to the menu" wait_for "Search the Bible for one specific word"

# A capital the code page lacks (Ó) is typed as its letter without the accent.
t send-keys -t e2e Up
search_for "CORAZÓN"
check "CORAZÓN: the scan ends" wait_for "Search complete"
check "CORAZÓN: the same verses" has "Matches found $WANT "
t send-keys -t e2e x
wait_for "View Texts" >/dev/null
t send-keys -t e2e Escape
wait_for "Search the Bible for one specific word" >/dev/null

t send-keys -t e2e Escape
check "Esc ends the program" wait_status
check "status 0" status_is 0
check "terminal settings restored" same_stty

echo "lectern on the RV1909 end to end: $passes passed, $fails failed"
[ "$fails" -eq 0 ]
