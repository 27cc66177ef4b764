#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# titlepic as installed, out of the box: `cmake --install BUILD --prefix
# SCRATCH` puts the title picture the build makes into
# SCRATCH/share/versiculator, and the installed titlepic, started in a folder
# without TITLE.PCX, with no LECTERN_DIR and an empty user's data folder,
# shows it (half-block cells in the picture's own colours) in tmux until a
# key, ends with status 0 and gives the terminal back. Without the picture
# it says which file it looked for and in which folders, and ends with
# status 1. --help names the folders, --version answers.
#
# usage: installed.sh CMAKE BUILD
set -u
CMAKE=$1
BUILD=$(realpath "$2")
if ! command -v tmux >/dev/null; then
    echo "tmux is not installed: skipped"
    exit 77
fi
SCRATCH=$(realpath "$(mktemp -d /tmp/titlepic-installed-XXXXXX)")
WORK=$SCRATCH/empty # the session's folder: no TITLE.PCX
PREFIX=$SCRATCH/prefix
mkdir "$WORK" "$SCRATCH/home" "$SCRATCH/xdg"
trap 't kill-server; rm -rf "$SCRATCH"' EXIT
# shellcheck source=../e2e/tmux_lib.sh
. "$(dirname "$0")/../e2e/tmux_lib.sh"

if ! out=$("$CMAKE" --install "$BUILD" --prefix "$PREFIX" 2>&1); then
    printf '%s\n' "$out"
    echo "FAIL: cmake --install $BUILD --prefix $PREFIX"
    exit 1
fi
PICTURE=$PREFIX/share/versiculator/TITLE.PCX
PROGRAM=$PREFIX/bin/titlepic
check "the picture is installed, as the build made it" cmp -s "$PICTURE" "$BUILD/title/TITLE.PCX"
NOWHERE="-u LECTERN_DIR HOME=$SCRATCH/home XDG_DATA_HOME=$SCRATCH/xdg"

# --- --help and --version, without a terminal ------------------------------------------
help=$("$PROGRAM" --help </dev/null)
check "--help: status 0" test $? -eq 0
check "--help names the folder beside the program" grep -qxF "  $PREFIX/share/versiculator, the data folder beside the program" <<<"$help"
DATADIR=$(sed -n 's/^  \(.*\), the installed data folder$/\1/p' <<<"$help")
check "--help names the installed data folder" test -n "$DATADIR"
check "--version" test "$("$PROGRAM" --version </dev/null)" = "titlepic $(sed -n 's/^titlepic //p' <<<"$("$BUILD/titlepic/titlepic" --version)")"

# --- the picture, found beside the program -------------------------------------------------
if [ -e "$DATADIR/TITLE.PCX" ]; then
    echo "note: $DATADIR/TITLE.PCX exists on this machine and is found first"
fi
# The palette's colours as the terminal gets them: "r;g;b", levels x*255/63.
tail -c 768 "$PICTURE" | od -An -tu1 -v | tr -s ' ' '\n' | grep . |
    awk '{ v[n++] = int(int($1 / 4) * 255 / 63) } END { for (i = 0; i < n; i += 3) print v[i] ";" v[i+1] ";" v[i+2] }' |
    sort -u >"$SCRATCH/palette.txt"
# The pane's text with the lines the terminal wrapped joined again.
joined_has() { t capture-pane -p -J -t e2e | grep -qxF -- "$1"; }
blocks() { t capture-pane -p -t e2e | grep -o '▀' | wc -l; }
wait_picture() { for _ in $(seq 50); do [ "$(blocks)" -ge 1500 ] && return 0; sleep 0.1; done; return 1; }
start 80 25 "$NOWHERE"
check "the picture is drawn in half-block cells" wait_picture
check "on the alternate screen" test "$(t display -p -t e2e '#{alternate_on}')" = 1
colours | grep -o '[34]8;2;[0-9]*;[0-9]*;[0-9]*' | cut -d';' -f3- | sort -u >"$SCRATCH/seen.txt"
check "many colours on the screen" test "$(wc -l <"$SCRATCH/seen.txt")" -ge 20
check "only the picture's colours" test -z "$(comm -23 "$SCRATCH/seen.txt" "$SCRATCH/palette.txt")"
check "the name's light gold is on the screen" grep -qx '255;246;170' "$SCRATCH/seen.txt"
check "the book's paper is on the screen" grep -qx '250;246;234' "$SCRATCH/seen.txt"
check "still there before a key" test ! -s "$WORK/status"
t send-keys -t e2e x
check "a key ends it" wait_status
check "status 0" status_is 0
check "terminal settings restored" same_stty
check "the normal screen back" test "$(t display -p -t e2e '#{alternate_on}')" = 0
check "the cursor back" test "$(t display -p -t e2e '#{cursor_flag}')" = 1

# --- no picture anywhere: which file, and where it was looked for ---------------------------
if [ -e "$DATADIR/TITLE.PCX" ]; then
    echo "note: the run without a picture is left out ($DATADIR/TITLE.PCX exists)"
else
    rm "$PICTURE"
    start 80 25 "$NOWHERE"
    check "no picture: ends" wait_status
    check "no picture: status 1" status_is 1
    check "no picture: the message" has "Error in opening file 0"
    check "no picture: names the file" joined_has "titlepic: TITLE.PCX is in none of these folders:"
    check "no picture: the current folder" joined_has "  $WORK (the current folder)"
    check "no picture: the user's data folder" joined_has "  $SCRATCH/xdg/versiculator (the user's data folder)"
    check "no picture: the installed data folder" joined_has "  $DATADIR (the installed data folder)"
    check "no picture: the folder beside the program" joined_has "  $PREFIX/share/versiculator (the data folder beside the program)"
    check "no picture: terminal settings restored" same_stty
fi

echo "titlepic installed: $passes passed, $fails failed"
[ "$fails" -eq 0 ]
