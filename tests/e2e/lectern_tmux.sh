#!/usr/bin/env bash
# lectern on a real terminal, end to end: tmux runs it, send-keys types, and
# capture-pane reads back the text and the colours.
# Usage: lectern_tmux.sh PATH/TO/lectern
set -u
LECTERN=$(realpath "$1")
PROGRAM=$LECTERN
WORK=$(mktemp -d)
trap 't kill-server; rm -rf "$WORK"' EXIT
. "$(dirname "$0")/tmux_lib.sh"
# A book file in the session's folder, so that lectern takes its books from
# there and starts whatever HOME holds.
printf '\037GEN 1:1 In the beginning.\r\n\r\n' >"$WORK/GEN.TXT"

# --- the main screen, a move of the bar, and Esc -----------------------------------
start 80 25
check "main screen appears" wait_for "Read a scripture quoting the chapter and verse"
check "banner" row_has 5 "Versiculator"
check "first item" row_has 11 "Go To Text"
check "last item" row_has 19 "EXIT"
check "key help" row_has 25 "to Move    Enter to Select"
check "shade" row_has 2 "░░░░░░░░"
check "box corners" row_has 10 "╔══════"
# The redefined hues: blue 32,19,25 -> 129,76,101; red 33,5,6 -> 133,20,24;
# cyan 5,23,27 -> 20,93,109; magenta 46,39,21 -> 186,157,85; green 20,41,53 -> 80,165,214.
check "help bar is the redefined blue" row_colour 1 "48;2;129;76;101"
check "key bar is the redefined red" row_colour 25 "48;2;133;20;24"
check "bar on the first item is the redefined cyan" row_colour 11 "48;2;20;93;109"
check "menu box is the redefined magenta" row_colour 12 "48;2;186;157;85"
check "banner is the redefined green" row_colour 5 "48;2;80;165;214"
t send-keys -t e2e Down
check "Down moves the help line" wait_for "Search the Bible for one specific word"
check "Down moves the bar" row_colour 12 "48;2;20;93;109"
check "the old item loses the bar" bash -c "! (tmux -L '$SOCK' capture-pane -e -p -t e2e | sed -n 11p | grep -qF '48;2;20;93;109')"
t send-keys -t e2e Escape
check "Esc ends the program" wait_status
check "status 0" status_is 0
check "terminal settings restored" same_stty
check "normal screen back" marker_back

# --- a terminal without an alternate screen: leaving leaves it blank ------------------------
# (the Linux console; tmux with alternate-screen off; GNU screen with altscreen off)
printf 'set -g alternate-screen off\n' >"$WORK/noalt.conf"
TMUX_CONF="$WORK/noalt.conf" start 80 25
check "no alternate screen: main screen appears" wait_for "Read a scripture quoting"
t send-keys -t e2e Escape
check "no alternate screen: Esc ends it" wait_status
check "no alternate screen: status 0" status_is 0
check "no alternate screen: the screen is blank after exit" bash -c "! tmux -L '$SOCK' capture-pane -p -t e2e | grep -q '[^[:space:]]'"
check "no alternate screen: the cursor at the top left" test "$(t display -p -t e2e '#{cursor_x},#{cursor_y}')" = "0,0"
check "no alternate screen: terminal settings restored" same_stty

# --- ESCDELAY: an arrow key whose Esc comes long before the rest -------------------------
start 80 25 ESCDELAY=3000
wait_for "Read a scripture" >/dev/null
t send-keys -t e2e Escape
sleep 0.5
check "ESCDELAY: a lone Esc waits for the rest" test ! -s "$WORK/status"
t send-keys -t e2e -l '[B'
check "ESCDELAY: Esc and [B read as Down" wait_for "Search the Bible for one specific word"
t send-keys -t e2e Escape
check "ESCDELAY: Esc alone still ends it after the wait" wait_status

# --- the keypad in application mode: keypad 2 and 8 move the bar as on a PC --------------
start 80 25
wait_for "Read a scripture" >/dev/null
t send-keys -t e2e -l $'\eOr'
check "keypad 2 moves the bar down" wait_for "Search the Bible for one specific word"
t send-keys -t e2e -l $'\eOx'
check "keypad 8 moves the bar up" wait_for "Read a scripture quoting"
t send-keys -t e2e Escape
wait_status >/dev/null

# --- the colour form, chosen from the environment --------------------------------------------
# Row 1 is the help bar, on blue (redefined: 129,76,101; 256-colour entry 95;
# ANSI 44); nothing of another form may reach the terminal.
# The colour forms in the pane's SGR sequences, one word each: 24bit, 256, 16.
forms_seen() {
    t capture-pane -e -p -t e2e | grep -oE $'\e\\[[0-9;]*m' | tr -d $'\e[m' | awk -F';' '
        { for (i = 1; i <= NF; i++) {
              v = $i + 0
              if ((v == 38 || v == 48) && $(i + 1) == 2) { seen["24bit"]; i += 4 }
              else if ((v == 38 || v == 48) && $(i + 1) == 5) { seen["256"]; i += 2 }
              else if ((v >= 30 && v <= 37) || (v >= 40 && v <= 47) || (v >= 90 && v <= 97) || (v >= 100 && v <= 107)) seen["16"]
          } }
        END { for (f in seen) print f }' | sort | tr '\n' ' ' | sed 's/ $//'
}
form_run() {  # form_run NAME ENV FORM EXPECTED-BACKGROUND
    start 80 25 "$2"
    wait_for "Read a scripture" >/dev/null
    check "$1: help bar background" row_colour 1 "$4"
    check "$1: only the $3 form" test "$(forms_seen)" = "$3"
    t send-keys -t e2e Escape
    wait_status >/dev/null
}
form_run "inside tmux" "" 24bit "48;2;129;76;101"
form_run "COLORTERM=truecolor" "-u TMUX COLORTERM=truecolor TERM=xterm" 24bit "48;2;129;76;101"
form_run "COLORTERM=24bit" "-u TMUX COLORTERM=24bit TERM=screen" 24bit "48;2;129;76;101"
form_run "TERM=xterm-direct" "-u TMUX -u COLORTERM TERM=xterm-direct" 24bit "48;2;129;76;101"
form_run "TERM=xterm-256color" "-u TMUX -u COLORTERM TERM=xterm-256color" 256 "48;5;95m"
form_run "TERM=screen-256color" "-u TMUX -u COLORTERM TERM=screen-256color" 256 "48;5;95m"
form_run "TERM=screen" "-u TMUX -u COLORTERM TERM=screen" 16 "[44m"
form_run "TERM=linux" "-u TMUX -u COLORTERM TERM=linux" 16 "[44m"
form_run "LECTERN_COLORS=16 in tmux" "LECTERN_COLORS=16" 16 "[44m"
# GNU screen inside tmux keeps TMUX; STY says screen is in front, so TERM decides.
form_run "GNU screen in tmux" "-u COLORTERM STY=4711.pts-3.host TERM=screen" 16 "[44m"
form_run "GNU screen in tmux, 256 colours" "-u COLORTERM STY=4711.pts-3.host TERM=screen-256color" 256 "48;5;95m"
form_run "LECTERN_COLORS=256" "-u TMUX LECTERN_COLORS=256 TERM=xterm" 256 "48;5;95m"
form_run "LECTERN_COLORS=24bit" "-u TMUX -u COLORTERM LECTERN_COLORS=24bit TERM=vt100" 24bit "48;2;129;76;101"

# --- an item whose command comes back to the menu, then EXIT --------------------------
start 80 25
wait_for "Read a scripture" >/dev/null
t send-keys -t e2e Up Enter
check "EXIT ends the program" wait_status
check "status 0 after EXIT" status_is 0
check "terminal settings restored after EXIT" same_stty

# --- SIGTERM -------------------------------------------------------------------------------
start 80 25
wait_for "Read a scripture" >/dev/null
kill -TERM "$(cat "$WORK/pid")"
check "SIGTERM ends the program" wait_status
check "status of SIGTERM" status_is 143
check "terminal settings restored after SIGTERM" same_stty
check "normal screen back after SIGTERM" marker_back

# --- SIGHUP and SIGQUIT: the same way out ------------------------------------------------------
for sig in HUP:129 QUIT:131; do
    start 80 25
    wait_for "Read a scripture" >/dev/null
    kill -"${sig%%:*}" "$(cat "$WORK/pid")"
    check "SIG${sig%%:*} ends the program" wait_status
    check "status of SIG${sig%%:*}" status_is "${sig##*:}"
    check "terminal settings restored after SIG${sig%%:*}" same_stty
    check "normal screen back after SIG${sig%%:*}" marker_back
done

# --- every other signal whose default action ends the process ----------------------------------
for sig in USR1 USR2 ALRM PIPE XCPU XFSZ VTALRM PROF SYS TRAP IO PWR STKFLT RTMIN RTMAX; do
    start 80 25
    wait_for "Read a scripture" >/dev/null
    kill -"$sig" "$(cat "$WORK/pid")"
    check "SIG$sig ends the program" wait_status
    check "status of SIG$sig" status_is $((128 + $(kill -l "$sig")))
    check "terminal settings restored after SIG$sig" same_stty
    check "normal screen back after SIG$sig" marker_back
done

# --- SIGINT (Ctrl-C) ---------------------------------------------------------------------------
start 80 25
wait_for "Read a scripture" >/dev/null
t send-keys -t e2e C-c
check "Ctrl-C ends the program" wait_status
check "status of SIGINT" status_is 130
check "terminal settings restored after Ctrl-C" same_stty

# --- Ctrl-Z in an interactive shell: stopped, the terminal is the shell's; fg takes it again --
t kill-server
RUN=$((RUN + 1))
SOCK="lectern-e2e-$$-$RUN"
rm -f "$WORK/status" "$WORK/before" "$WORK/after" "$WORK/stopped"
t -f /dev/null new-session -d -s e2e -x 80 -y 25 "cd '$WORK'; PS1='prompt$ ' exec bash --norc --noprofile -i"
sleep 0.3
# lectern straight from the shell's prompt, as a user starts it; its status
# and the terminal's settings are read by a command typed after it ends.
t send-keys -t e2e "stty -g >before; echo MARKER-BEFORE-LECTERN; '$LECTERN'" Enter
wait_for "Read a scripture" >/dev/null
t send-keys -t e2e C-z
check "Ctrl-Z stops it and shows the shell" wait_for "Stopped"
check "Ctrl-Z shows the normal screen" marker_back
t send-keys -t e2e "stty -g >stopped" Enter
sleep 0.3
check "stopped, the terminal has the shell's settings" cmp -s "$WORK/before" "$WORK/stopped"
t send-keys -t e2e "fg" Enter
check "fg paints the screen again" wait_for "Read a scripture quoting"
t send-keys -t e2e Down
check "after fg, keys work" wait_for "Search the Bible for one specific word"
t send-keys -t e2e Escape
check "after fg, Esc gives the prompt back" wait_for "prompt$ stty -g >stopped"
t send-keys -t e2e "echo \$? >status; stty -g >after" Enter
check "after fg, Esc ends it" wait_status
check "status 0 after a stop" status_is 0
check "terminal settings restored after a stop" same_stty

# --- Ctrl-Z and fg, ten times, with lectern started by a wrapper script ------------------------
# The wrapper stops first and the shell takes the terminal back while lectern
# is still giving it back; lectern must neither stay stopped after fg nor
# leave the terminal cooked.
t kill-server
RUN=$((RUN + 1))
SOCK="lectern-e2e-$$-$RUN"
rm -f "$WORK/status" "$WORK/before" "$WORK/after"
t -f /dev/null new-session -d -s e2e -x 80 -y 25 "cd '$WORK'; PS1='prompt$ ' exec bash --norc --noprofile -i"
sleep 0.3
t send-keys -t e2e "stty -g >before; sh -c 'echo \$\$ >shpid; \"$LECTERN\"; echo wrapper-done'" Enter
wait_for "Read a scripture" >/dev/null
alt_on() { [ "$(t display -p -t e2e '#{alternate_on}')" = 1 ]; }
# lectern (the wrapper's child) has stopped. The shell's "Stopped" and its
# prompt may land on the alternate screen before lectern leaves it, so the
# process state is what tells.
lectern_stopped() { [ "$(ps -o stat= --ppid "$(cat "$WORK/shpid")" | cut -c1)" = T ]; }
until_true() { for _ in $(seq 50); do "$@" && return 0; sleep 0.1; done; return 1; }
menu_help=("Read a scripture quoting" "Search the Bible for one specific word")
wrapped=0
for i in $(seq 10); do
    t send-keys -t e2e C-z
    until_true lectern_stopped || { echo "wrapper stop $i: lectern does not stop"; break; }
    alt_on && { echo "wrapper stop $i: still on the alternate screen"; break; }
    t send-keys -t e2e "fg" Enter
    until_true alt_on || { echo "wrapper stop $i: fg does not take the screen again"; break; }
    if [ $((i % 2)) = 1 ]; then t send-keys -t e2e Down; else t send-keys -t e2e Up; fi
    wait_for "${menu_help[$((i % 2))]}" >/dev/null || { echo "wrapper stop $i: keys do not work after fg"; break; }
    wrapped=$i
done
check "wrapper script: ten stops and fg, each one back with working keys" test "$wrapped" = 10
t send-keys -t e2e Escape
check "wrapper script: Esc ends it and the wrapper goes on" wait_for "wrapper-done"
t send-keys -t e2e "echo \$? >status; stty -g >after" Enter
wait_status >/dev/null
check "wrapper script: terminal settings restored" same_stty

# --- a terminal that shrinks and grows while the program runs ------------------------------
start 80 25
wait_for "Read a scripture" >/dev/null
t resize-window -t e2e -x 50 -y 15
sleep 0.3
check "a smaller terminal shows what fits" row_has 5 "Versiculator"
t resize-window -t e2e -x 80 -y 25
sleep 0.3
check "grown again, the whole screen is back" row_has 25 "Esc to Quit"
check "grown again, the menu is whole" row_has 19 "EXIT"
t send-keys -t e2e Escape
wait_status >/dev/null
check "terminal settings restored after resizing" same_stty

# --- a larger terminal: the screen at the top left -----------------------------------------
start 100 30
check "larger terminal shows the screen" wait_for "Read a scripture"
check "larger terminal: key help on row 25" row_has 25 "Esc to Quit"
t send-keys -t e2e Escape
wait_status >/dev/null
check "status 0 on a larger terminal" status_is 0

# --- a terminal smaller than 80x25 at start-up -----------------------------------------------
start 60 20
check "too small: the message" wait_for "Error : You must use an 80x25 line video mode"
check "too small: the size" has "Now in 60x20 mode"
check "too small: on the alternate screen" test "$(t display -p -t e2e '#{alternate_on}')" = 1
t send-keys -t e2e x
check "too small: a key ends it" wait_status
check "too small: a failure status" status_is 1
check "too small: terminal settings restored" same_stty
check "too small: normal screen back" marker_back
check "too small: the message stays on the normal screen" has "Error : You must use an 80x25 line video mode"
check "too small: with the size and what to do" has "Now in 60x20 mode: make the window at least 80x25"

# --- 80x24, the size most terminals open with ------------------------------------------------
start 80 24
check "80x24: the message" wait_for "Now in 80x24 mode"
t send-keys -t e2e x
check "80x24: a key ends it" wait_status
check "80x24: a failure status" status_is 1
check "80x24: the message and the hint on the normal screen" has "Now in 80x24 mode: make the window at least 80x25 (80 columns, 25 rows)"
check "80x24: terminal settings restored" same_stty

# --- a terminal that cannot place the cursor: the full screen says so, the command line works ---
for term in dumb "" -; do
    if [ "$term" = - ]; then name="TERM unset"; set_term="-u TERM"; else name="TERM=$term"; set_term="TERM=$term"; fi
    start 80 25 "$set_term"
    check "$name: ends at once" wait_status
    check "$name: status 2" status_is 2
    check "$name: says why" has "needs a terminal that can place the cursor"
    check "$name: terminal settings unchanged" same_stty
    check "$name: the normal screen all along" test "$(t display -p -t e2e '#{alternate_on}')" = 0
done
check "TERM=dumb: the command line works" bash -c "TERM=dumb '$LECTERN' --version | grep -qx 'lectern 1.0'"
check "TERM unset: the command line works" bash -c "env -u TERM '$LECTERN' --version | grep -qx 'lectern 1.0'"

# --- no terminal at all -----------------------------------------------------------------------
(cd "$WORK" && "$LECTERN" </dev/null >"$WORK/out" 2>"$WORK/err")
code=$?
check "no terminal: non-zero status" test "$code" -ne 0
check "no terminal: says so" grep -q "must be a terminal" "$WORK/err"
check "no terminal: nothing on standard output" test ! -s "$WORK/out"

echo "lectern end to end: $passes passed, $fails failed"
[ "$fails" -eq 0 ]
