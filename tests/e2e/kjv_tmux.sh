#!/usr/bin/env bash
# The reader, Copy to File and the word search on a real terminal, on the imported KJV.
# Usage: kjv_tmux.sh PATH/TO/lectern KJV-FOLDER (exit 77: skipped, no KJV)
set -u
PROGRAM=$(realpath "$1")
KJV=${2:-${VERSICULATOR_KJV:-}}
[ -n "$KJV" ] && [ -f "$KJV/GEN.TXT" ] || { echo "no imported KJV: skipped"; exit 77; }
WORK=$(mktemp -d)
trap 't kill-server; rm -rf "$WORK"' EXIT
. "$(dirname "$0")/tmux_lib.sh"
for f in "$KJV"/*.TXT; do ln -s "$(realpath "$f")" "$WORK/"; done

start 80 25
wait_for "Read a scripture" >/dev/null

# --- Go To Text, then every key of the key bar ----------------------------------------------
t send-keys -t e2e Enter
check "Go To Text asks for the verse" wait_for "Type in the Verse :"
t send-keys -t e2e "John 3:16" Enter
check "the page starts with JOH 3:16 on row 3" wait_row 3 "JOH 3:16 For God so loved"
check "the title" row_has 1 "Read Scriptures : John"
check "the key bar" row_has 25 "PgUp  PgDn  Home  End"
check "the reference is yellow" row_colour 3 "38;2;255;255;85"
t send-keys -t e2e PageDown
check "PgDn: the next page" wait_row 3 "JOH 3:26 "
t send-keys -t e2e PageUp
check "PgUp: six verses before the page" wait_row 3 "JOH 3:20 "
t send-keys -t e2e Down
check "Down: one verse later" wait_row 3 "JOH 3:21 "
t send-keys -t e2e Up
check "Up: one verse earlier" wait_row 3 "JOH 3:20 "
t send-keys -t e2e End
check "End: the last six verses" wait_row 3 "JOH 21:20 "
check "End: the book's last verse is shown" wait_for "JOH 21:25 "
t send-keys -t e2e Home
check "Home: the first verse" wait_row 3 "JOH 1:1 In the beginning"
t send-keys -t e2e F1
check "F1 shows the book list" wait_for "Press a Key to Continue"
check "F1: the list over the page" has "Song Of Solomon"
t send-keys -t e2e x
check "after F1 the same page" wait_row 3 "JOH 1:1 In the beginning"
check "after F1 the book list is gone" bash -c "! tmux -L '$SOCK' capture-pane -p -t e2e | grep -qF 'Press a Key'"
t send-keys -t e2e Escape
check "Esc: back to the menu" wait_for "Read a scripture quoting"

# --- Read a Book through the pick list ------------------------------------------------------------
t send-keys -t e2e Down Down Down Down Down Enter
check "Read a Book asks for the book" wait_for "Type in the book :"
t send-keys -t e2e jo Enter
check "the pick list" wait_for "Choose the correct book from the list"
t send-keys -t e2e Down Down Down Down Enter
check "John from the pick list, at its start" wait_row 3 "JOH 1:1 "
t send-keys -t e2e Escape
wait_for "Read a scripture" >/dev/null

# --- Copy to File, compared byte for byte with the records ----------------------------------------
t send-keys -t e2e Down Enter
check "Copy to File asks for the start" wait_for "Type in the Start Verse :"
t send-keys -t e2e "ps 23:1" Enter "ps 23:6" Enter "psalm23.txt" Enter
check "Copy to File: back to the menu" wait_for "Copy a range of scripture to file"
# The records as stored, without the closing empty line of each.
python3 - "$KJV/PSA.TXT" "$WORK/expected" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read().split(b'\x1f')
recs = [r for r in data if r.startswith(b'PSA 23:')]
open(sys.argv[2], 'wb').write(b''.join(r[:-2] for r in recs))
PY
check "the export holds Psalm 23 exactly, in CR LF lines" cmp "$WORK/expected" "$WORK/psalm23.txt"
check "six verses" test "$(grep -c '^PSA 23:' "$WORK/psalm23.txt")" -eq 6

# --- Search for Word over all books, the results, and the reader from them ----------------------
t send-keys -t e2e Up Up Up Up Up Enter
check "Search for Word asks for the start book" wait_for "Type in the start book [Enter for GEN]"
t send-keys -t e2e Enter Enter love Enter
check "the scan ends" wait_for "Search complete"
check "LOVE is in 281 verses" has "Matches found 281"
check "the scan's title" row_has 1 "Searching for Word"
t send-keys -t e2e x
check "the results" wait_for "View Texts"
check "the first match on row 2, on the bar" row_starts 2 "GEN 27:4  "
check "the bar is red" row_colour 2 "48;2;133;20;24"
check "the key bar" row_has 25 "Page  1 of 13"
t send-keys -t e2e Down Enter
check "Enter opens the reader at the match" wait_row 3 "GEN 29:20 "
check "the search word is green" bash -c "tmux -L '$SOCK' capture-pane -e -p -t e2e | sed -n 3,4p | grep -qE '38;2;80;165;214m ?love'"
t send-keys -t e2e Escape
check "Esc: back to the results" wait_for "View Texts"
check "the same page" row_starts 3 "GEN 29:20 "
check "the bar on the second match" row_colour 3 "48;2;133;20;24"
t send-keys -t e2e Escape
check "Esc: back to the menu, on Search for Word" wait_for "Search the Bible for one specific word"

t send-keys -t e2e Escape
check "Esc ends the program" wait_status
check "status 0" status_is 0
check "terminal settings restored" same_stty

# --- the search from the command line, typed at a shell prompt ------------------------------------
t kill-server
RUN=$((RUN + 1))
SOCK="e2e-$$-$RUN"
t -f /dev/null new-session -d -s e2e -x 100 -y 25 "cd '$WORK'; PS1='prompt$ ' exec bash --norc --noprofile -i"
sleep 0.3
t send-keys -t e2e "'$PROGRAM' --search 'jesus wept' --dir '$KJV'; echo status=\$?" Enter
check "command line: the verse" wait_for "JOH 11:35 Jesus wept."
check "command line: status 0 with a match" wait_for "status=0"
t send-keys -t e2e "clear; '$PROGRAM' --search selah --count --dir '$KJV'; echo status=\$?" Enter
check "command line: --count prints 75 for SELAH, alone on its line" wait_row 1 "75$"
t send-keys -t e2e "clear; '$PROGRAM' --search xyzzyq --dir '$KJV'; echo status=\$?" Enter
check "command line: status 1 without one" wait_for "status=1"
t send-keys -t e2e "clear; '$PROGRAM' --search love --books nowhere --dir '$KJV'; echo status=\$?" Enter
check "command line: status 2 for an unknown book" wait_for "status=2"
check "command line: says which" has "nowhere"
t send-keys -t e2e "clear; '$PROGRAM' --search love --dir '$KJV' | head -2; echo status=\${PIPESTATUS[0]}" Enter
check "command line: a closed pipe ends it quietly" wait_for "status="
check "command line: the first two verses" has "GEN 29:20 "
check "command line: nothing on the terminal but the verses" bash -c "! tmux -L '$SOCK' capture-pane -p -t e2e | grep -qi 'error\|broken'"

echo "lectern on the KJV end to end: $passes passed, $fails failed"
[ "$fails" -eq 0 ]
