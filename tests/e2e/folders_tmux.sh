#!/usr/bin/env bash
# Where the books are, on a real terminal: lectern started from a folder
# without books finds them through LECTERN_DIR or --dir and opens John 3:16;
# --bible and LECTERN_BIBLE open the Bible of that name in the user's data
# folder, and a name no Bible has is one line on the normal screen; with no
# books anywhere it says so on the normal screen and ends with status 2, the
# terminal as it was; titlepic finds TITLE.PCX through LECTERN_DIR.
# Usage: folders_tmux.sh PATH/TO/lectern PATH/TO/titlepic PATH/TO/mkpcx
set -u
LECTERN=$(realpath "$1")
TITLEPIC=$(realpath "$2")
MKPCX=$(realpath "$3")
PROGRAM=$LECTERN
WORK=$(mktemp -d)
trap 't kill-server; rm -rf "$WORK"' EXIT
. "$(dirname "$0")/tmux_lib.sh"

# The books in a folder of their own; the session's folder ($WORK), HOME and
# the user's data folder hold none.
mkdir "$WORK/books" "$WORK/home" "$WORK/xdg"
rec() { printf '\037%s %s\r\n\r\n' "$1" "$2"; }
{ rec "JOH 3:15" "That whosoever believeth in him should not perish."
  rec "JOH 3:16" "For God so loved the world, that he gave his only begotten Son."
  rec "JOH 3:17" "For God sent not his Son into the world to condemn the world."; } >"$WORK/books/JOH.TXT"
rec "GEN 1:1" "In the beginning God created the heaven and the earth." >"$WORK/books/gen.txt"
# The pane's text with the lines the terminal wrapped joined again.
joined_has() { t capture-pane -p -J -t e2e | grep -qF -- "$1"; }
NOWHERE="-u LECTERN_DIR HOME=$WORK/home XDG_DATA_HOME=$WORK/xdg"

# The system's and the installed data folder, as the help names them: when
# either holds books or Bibles, the run without books anywhere cannot be made
# here.
STATEDIR=$("$LECTERN" --help | sed -n 's/^Bible named kjv, else the only Bible; \(.*\)$/\1/p')
DATADIR=$("$LECTERN" --help | sed -n 's/^and \(.*\) when they hold any\..*$/\1/p')
installed_books=$(ls "$STATEDIR" "$DATADIR" 2>/dev/null | grep -ciE '^[a-z0-9_-]+(\.txt)?$')

# Two Bibles by name in another user's data folder: kjv and web, whose John
# 3:16 reads otherwise.
mkdir -p "$WORK/bibles/versiculator/kjv" "$WORK/bibles/versiculator/web"
cp "$WORK/books/JOH.TXT" "$WORK/bibles/versiculator/kjv/"
{ rec "JOH 3:16" "For God so loved the world that he gave his one and only Son."
  rec "JOH 3:17" "For God did not send his Son into the world to judge the world."; } >"$WORK/bibles/versiculator/web/JOH.TXT"
BIBLES="-u LECTERN_DIR HOME=$WORK/home XDG_DATA_HOME=$WORK/bibles"

# --- LECTERN_DIR: the menu, then Go To Text john 3:16 ---------------------------------------
start 80 25 "$NOWHERE LECTERN_DIR=$WORK/books"
check "LECTERN_DIR: the menu appears" wait_for "Read a scripture quoting the chapter and verse"
t send-keys -t e2e Enter
check "LECTERN_DIR: Go To Text asks for the verse" wait_for "Type in the Verse :"
t send-keys -t e2e "john 3:16" Enter
check "LECTERN_DIR: the page starts with JOH 3:16" wait_row 3 "JOH 3:16 For God so loved the world"
check "LECTERN_DIR: the title" row_has 1 "Read Scriptures : John"
check "LECTERN_DIR: the next verse follows" has "JOH 3:17 For God sent not his Son"
t send-keys -t e2e Escape
wait_for "Read a scripture quoting" >/dev/null
t send-keys -t e2e Escape
check "LECTERN_DIR: Esc ends it" wait_status
check "LECTERN_DIR: status 0" status_is 0
check "LECTERN_DIR: terminal settings restored" same_stty

# --- --dir: the full screen on that folder ---------------------------------------------------
printf '#!/bin/sh\nexec "%s" --dir "%s"\n' "$LECTERN" "$WORK/books" >"$WORK/with-dir"
chmod +x "$WORK/with-dir"
PROGRAM=$WORK/with-dir
start 80 25 "$NOWHERE"
check "--dir: the menu appears" wait_for "Read a scripture quoting the chapter and verse"
t send-keys -t e2e Enter
wait_for "Type in the Verse :" >/dev/null
t send-keys -t e2e "John 3:16" Enter
check "--dir: the page starts with JOH 3:16" wait_row 3 "JOH 3:16 For God so loved the world"
t send-keys -t e2e Escape
wait_for "Read a scripture quoting" >/dev/null
t send-keys -t e2e Escape
check "--dir: Esc ends it" wait_status
check "--dir: status 0" status_is 0
PROGRAM=$LECTERN

# --- --bible: the full screen on the Bible of that name ------------------------------------------
printf '#!/bin/sh\nexec "%s" --bible web\n' "$LECTERN" >"$WORK/with-bible"
chmod +x "$WORK/with-bible"
PROGRAM=$WORK/with-bible
start 80 25 "$BIBLES"
check "--bible: the menu appears" wait_for "Read a scripture quoting the chapter and verse"
t send-keys -t e2e Enter
wait_for "Type in the Verse :" >/dev/null
t send-keys -t e2e "john 3:16" Enter
check "--bible: the page starts with web's JOH 3:16" wait_row 3 "JOH 3:16 For God so loved the world that he gave his one and only Son."
check "--bible: web's next verse follows" has "JOH 3:17 For God did not send his Son"
t send-keys -t e2e Escape
wait_for "Read a scripture quoting" >/dev/null
t send-keys -t e2e Escape
check "--bible: Esc ends it" wait_status
check "--bible: status 0" status_is 0
check "--bible: terminal settings restored" same_stty
PROGRAM=$LECTERN

# --- LECTERN_BIBLE, and the default kjv without it ------------------------------------------------
start 80 25 "$BIBLES LECTERN_BIBLE=web"
check "LECTERN_BIBLE: the menu appears" wait_for "Read a scripture quoting the chapter and verse"
t send-keys -t e2e Enter
wait_for "Type in the Verse :" >/dev/null
t send-keys -t e2e "john 3:17" Enter
check "LECTERN_BIBLE: web's JOH 3:17" wait_row 3 "JOH 3:17 For God did not send his Son into the world"
t send-keys -t e2e Escape
wait_for "Read a scripture quoting" >/dev/null
t send-keys -t e2e Escape
check "LECTERN_BIBLE: status 0" wait_status
start 80 25 "$BIBLES"
check "kjv by default: the menu appears" wait_for "Read a scripture quoting the chapter and verse"
t send-keys -t e2e Enter
wait_for "Type in the Verse :" >/dev/null
t send-keys -t e2e "john 3:17" Enter
check "kjv by default: its JOH 3:17" wait_row 3 "JOH 3:17 For God sent not his Son into the world"
t send-keys -t e2e Escape
wait_for "Read a scripture quoting" >/dev/null
t send-keys -t e2e Escape
check "kjv by default: status 0" wait_status

# --- a Bible no one has: one line on the normal screen, status 2 ----------------------------------
start 80 25 "$BIBLES LECTERN_BIBLE=nova"
check "no such Bible: ends" wait_status
check "no such Bible: status 2" status_is 2
check "no such Bible: one line naming the Bibles there" \
    joined_has "lectern: no Bible named 'nova' (LECTERN_BIBLE); the Bibles are: kjv, web"
check "no such Bible: on the normal screen" test "$(t display -p -t e2e '#{alternate_on}')" = 0
check "no such Bible: terminal settings intact" same_stty

# --- the two side by side on the command line ------------------------------------------------------
out=$(cd "$WORK" && env $BIBLES "$LECTERN" --show "john 3:16" --bible kjv --bible web)
check "--show side by side" test "$out" = "kjv JOH 3:16 For God so loved the world, that he gave his only begotten Son.
web JOH 3:16 For God so loved the world that he gave his one and only Son."

# --- no books anywhere: the message on the normal screen, status 2 -----------------------------
if [ "$installed_books" -gt 0 ]; then
    echo "books in $STATEDIR or $DATADIR: the run without books anywhere is skipped"
else
    start 80 25 "$NOWHERE"
    check "no books: ends" wait_status
    check "no books: status 2" status_is 2
    check "no books: the message" joined_has "lectern: no book files (GEN.TXT ... REV.TXT) in the current folder ($WORK)"
    check "no books: the folders looked in" \
        joined_has "$WORK/xdg/versiculator, $STATEDIR or $DATADIR, nor a Bible's folder in the last three"
    check "no books: how to import a Bible" joined_has "import the King James Version with bash tools/import-bible.sh"
    check "no books: on the normal screen" test "$(t display -p -t e2e '#{alternate_on}')" = 0
    check "no books: the marker before it is still there" marker_back
    check "no books: terminal settings intact" same_stty
fi

# --- a folder named that is not there ------------------------------------------------------------
start 80 25 "$NOWHERE LECTERN_DIR=$WORK/missing"
check "LECTERN_DIR missing: ends" wait_status
check "LECTERN_DIR missing: status 2" status_is 2
check "LECTERN_DIR missing: one line naming it" \
    joined_has "lectern: cannot use the folder '$WORK/missing' named by LECTERN_DIR: No such file or directory"
check "LECTERN_DIR missing: terminal settings intact" same_stty
"$LECTERN" --dir "$WORK/missing" </dev/null >"$WORK/out" 2>"$WORK/err"
code=$?
check "--dir missing: status 2" test "$code" = 2
check "--dir missing: one line" test "$(cat "$WORK/err")" = "lectern: cannot use the folder '$WORK/missing': No such file or directory"
check "--dir missing: nothing on standard output" test ! -s "$WORK/out"

# --- the command line through LECTERN_DIR, from the folder without books -------------------------
out=$(cd "$WORK" && env $NOWHERE LECTERN_DIR="$WORK/books" "$LECTERN" --show "john 3:16")
check "--show through LECTERN_DIR" test "$out" = "JOH 3:16 For God so loved the world, that he gave his only begotten Son."

# --- titlepic: TITLE.PCX through LECTERN_DIR -------------------------------------------------------
"$MKPCX" "$WORK/books/TITLE.PCX" >/dev/null || echo "mkpcx failed"
PROGRAM=$TITLEPIC
start 80 25 "$NOWHERE LECTERN_DIR=$WORK/books"
check "titlepic: the picture from LECTERN_DIR" wait_for "▀"
check "titlepic: no message" bash -c "! tmux -L '$SOCK' capture-pane -p -t e2e | grep -q 'Error in opening file'"
t send-keys -t e2e x
check "titlepic: a key ends it" wait_status
check "titlepic: status 0" status_is 0
start 80 25 "$NOWHERE"
check "titlepic: without it anywhere, the message" wait_for "Error in opening file"
check "titlepic: without it, a failure status" wait_status
check "titlepic: status 1" status_is 1

echo "folders end to end: $passes passed, $fails failed"
[ "$fails" -eq 0 ]
