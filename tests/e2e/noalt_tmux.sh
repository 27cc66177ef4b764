#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Both programs on a terminal without an alternate screen (tmux with
# alternate-screen off, as the Linux console and GNU screen with altscreen
# off): whichever way they end, by a key or by a signal, the pane is left
# blank with the cursor at the top left and the terminal's settings as they
# were; the statuses are those of the way out. A program ended by TERM is
# reported by the shell ("Terminated"): that line must then be the only
# text, on the top row, where the program left the cursor.
# Usage: noalt_tmux.sh PATH/TO/lectern PATH/TO/titlepic PATH/TO/mkpcx
set -u
LECTERN=$(realpath "$1")
TITLEPIC=$(realpath "$2")
MKPCX=$(realpath "$3")
WORK=$(mktemp -d)
trap 't kill-server; rm -rf "$WORK"' EXIT
# shellcheck source=tmux_lib.sh
. "$(dirname "$0")/tmux_lib.sh"
printf '\037GEN 1:1 In the beginning.\r\n\r\n' >"$WORK/GEN.TXT"
"$MKPCX" "$WORK/TITLE.PCX" || echo "mkpcx failed"
printf 'set -g alternate-screen off\n' >"$WORK/noalt.conf"
export TMUX_CONF="$WORK/noalt.conf"

# blank [REPORT]: nothing on the pane, or only the shell's REPORT on its top row.
blank() {
    if [ -z "${1:-}" ]; then
        ! t capture-pane -p -t e2e | grep -q '[^[:space:]]'
    else
        [ "$(t capture-pane -p -t e2e | grep '[^[:space:]]')" = "$1" ] &&
            [ "$(t capture-pane -p -t e2e | head -1 | sed 's/ *$//')" = "$1" ]
    fi
}
# at_top_left [REPORT]: the cursor at the top left, or at the start of the
# next row after the shell's REPORT.
at_top_left() {
    local want=0,0
    [ -n "${1:-}" ] && want=0,1
    test "$(t display -p -t e2e '#{cursor_x},#{cursor_y}')" = "$want"
}
picture() { [ "$(t capture-pane -p -t e2e | grep -o '▀' | wc -l)" -ge 1500 ]; }
wait_picture() { for _ in $(seq 50); do picture && return 0; sleep 0.1; done; return 1; }

# ended NAME STATUS [REPORT]: the program ended with STATUS and left a blank pane.
ended() {
    check "$1: ends" wait_status
    check "$1: status $2" status_is "$2"
    check "$1: the pane is blank" blank "${3:-}"
    check "$1: the cursor at the top left" at_top_left "${3:-}"
    check "$1: terminal settings restored" same_stty
}
# report STATUS: what the shell says of a program that ended with STATUS.
report() {
    case $1 in
        143) echo Terminated ;;
    esac
}

# --- lectern: kill -TERM, Ctrl-C and Esc ---------------------------------------------
PROGRAM=$LECTERN
for way in TERM:143 C-c:130 Escape:0; do
    start 80 25
    check "lectern $way: the menu appears" wait_for "Read a scripture quoting"
    case ${way%%:*} in
        C-c | Escape) t send-keys -t e2e "${way%%:*}" ;;
        *) kill -"${way%%:*}" "$(cat "$WORK/pid")" ;;
    esac
    ended "lectern ${way%%:*}" "${way##*:}" "$(report "${way##*:}")"
done

# --- titlepic: a key, kill -TERM and Ctrl-C ------------------------------------------
PROGRAM=$TITLEPIC
for way in x:0 TERM:143 C-c:130; do
    start 80 25
    check "titlepic $way: the picture appears" wait_picture
    case ${way%%:*} in
        C-c | x) t send-keys -t e2e "${way%%:*}" ;;
        *) kill -"${way%%:*}" "$(cat "$WORK/pid")" ;;
    esac
    ended "titlepic ${way%%:*}" "${way##*:}" "$(report "${way##*:}")"
done

echo "no alternate screen, end to end: $passes passed, $fails failed"
[ "$fails" -eq 0 ]
