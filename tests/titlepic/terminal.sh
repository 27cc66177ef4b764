#!/bin/bash
# titlepic on a real terminal: runs it in a private tmux server at 80x25
# (tmux answers the attributes query without sixel graphics), checks that
# the picture shows as half-block cells in the picture's own colours, that
# a key ends it with status 0, and that the terminal settings, the normal
# screen and the cursor come back. Then the failure paths: no TITLE.PCX, and
# a picture too big (its message waits for a key).
#
# usage: terminal.sh TITLEPIC MKPCX PCXDUMP
set -u

titlepic=$(realpath "$1")
mkpcx=$(realpath "$2")
pcxdump=$(realpath "$3")

if ! command -v tmux >/dev/null; then
    echo "tmux is not installed: skipped"
    exit 77
fi

work=$(mktemp -d)
sock="titlepic-test-$$"
t() { tmux -L "$sock" -f /dev/null "$@"; }
cleanup() {
    t kill-server >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

errors=0
fail() {
    echo "FAIL: $*"
    errors=$((errors + 1))
}

# Waits up to $2 tenths of a second for the shell test $1 to hold.
waitfor() {
    local i
    for ((i = 0; i < $2; i++)); do
        if eval "$1"; then return 0; fi
        sleep 0.1
    done
    return 1
}

# The pane's command: note the terminal settings, run titlepic, note its
# status and whether the settings came back, then idle until killed.
# Words after the first two are handed to env(1) before titlepic.
cat > "$work/pane.sh" <<PANE
ulimit -c 0
trap : INT  # a Ctrl-C is for titlepic: the script goes on to note its status
cd "\$1" || exit 1
name=\$2
shift 2
before=\$(stty -g)
sh -c 'echo \$\$ >"\$0"; exec env "\$@"' "$work/pid.\$name" "\$@" "$titlepic"
echo \$? > "$work/status.\$name"
after=\$(stty -g)
if [ "\$before" = "\$after" ]; then echo same; else echo changed; fi > "$work/stty.\$name"
sleep 300
PANE

# Starts one run in a session of its own, named $2, in folder $1; a third
# argument holds settings for env(1), such as "-u TMUX TERM=xterm".
start() {
    t new-session -d -x 80 -y 25 -s "$2" "bash $work/pane.sh $1 $2 ${3:-}"
}
pane() { t capture-pane -e -p -t "$1"; }
flag() { t display -p -t "$1" "#{$2}"; }

# Checks the end of run $1: status $2 (or any non-zero one for "fail"),
# the settings back, the normal screen shown, the cursor visible.
ended() {
    if ! waitfor "[ -s '$work/stty.$1' ]" 100; then
        fail "$1: titlepic did not end"
        return
    fi
    local st
    st=$(cat "$work/status.$1")
    if [ "$2" = fail ]; then
        [ "$st" != 0 ] || fail "$1: status 0 on a failure"
    else
        [ "$st" = "$2" ] || fail "$1: status $st, not $2"
    fi
    [ "$(cat "$work/stty.$1")" = same ] || fail "$1: terminal settings not restored"
    [ "$(flag "$1" alternate_on)" = 0 ] || fail "$1: still on the alternate screen"
    [ "$(flag "$1" cursor_flag)" = 1 ] || fail "$1: cursor still hidden"
}

# --- the picture ---------------------------------------------------------
mkdir "$work/ok" "$work/none" "$work/big"
"$mkpcx" "$work/ok/TITLE.PCX" || { echo "mkpcx failed"; exit 1; }
"$pcxdump" "$work/ok/TITLE.PCX" "$work/fb" "$work/pal" >/dev/null || { echo "pcxdump failed"; exit 1; }
# The palette's colours as the terminal gets them: "r;g;b", levels x*255/63.
od -An -tu1 -v "$work/pal" | tr -s ' \n' '\n\n' | grep . |
    awk '{ v[n++] = int($1 * 255 / 63) } END { for (i = 0; i < n; i += 3) print v[i] ";" v[i+1] ";" v[i+2] }' |
    sort -u > "$work/palette.txt"

start "$work/ok" ok
blocks() { pane ok | grep -o $'\xe2\x96\x80' | wc -l; }
if waitfor '[ "$(blocks)" -ge 1500 ]' 100; then
    [ "$(flag ok alternate_on)" = 1 ] || fail "ok: picture not on the alternate screen"
    [ "$(flag ok cursor_flag)" = 0 ] || fail "ok: cursor shown over the picture"
    pane ok | grep -o '[34]8;2;[0-9]*;[0-9]*;[0-9]*' | cut -d';' -f3- | sort -u > "$work/seen.txt"
    nseen=$(wc -l < "$work/seen.txt")
    [ "$nseen" -ge 20 ] || fail "ok: only $nseen colours on screen"
    stray=$(comm -23 "$work/seen.txt" "$work/palette.txt" | head -5)
    [ -z "$stray" ] || fail "ok: colours not in the palette: $stray"
    # The name's gold and the gradient's navy are both on the screen.
    grep -q '^255;' "$work/seen.txt" || fail "ok: no letter colour on screen"
    [ -s "$work/status.ok" ] && fail "ok: ended before a key"
else
    fail "ok: no picture of half-block cells (blocks: $(blocks))"
fi
t send-keys -t ok x
ended ok 0

# --- no TITLE.PCX --------------------------------------------------------
start "$work/none" none
ended none fail
pane none | grep -q "Error in opening file 0" || fail "none: message not on the screen"

# --- a picture too big: the message stays until a key --------------------
cp "$work/ok/TITLE.PCX" "$work/big/TITLE.PCX"
printf '\x42\x01' | dd of="$work/big/TITLE.PCX" bs=1 seek=8 conv=notrunc status=none # xmax 322
start "$work/big" big
if waitfor 'pane big | grep -q "File too big"' 100; then
    sleep 0.3
    [ -s "$work/status.big" ] && fail "big: ended without waiting for a key"
    [ "$(flag big alternate_on)" = 0 ] || fail "big: message not on the normal screen"
else
    fail "big: message not on the screen"
fi
t send-keys -t big x
ended big fail

# --- the colour form of the half-block picture, from the environment -------
# The colour forms in a pane's SGR sequences, one word each: 24bit, 256, 16.
forms_seen() {
    pane "$1" | grep -oE $'\e\\[[0-9;]*m' | tr -d $'\e[m' | awk -F';' '
        { for (i = 1; i <= NF; i++) {
              v = $i + 0
              if ((v == 38 || v == 48) && $(i + 1) == 2) { seen["24bit"]; i += 4 }
              else if ((v == 38 || v == 48) && $(i + 1) == 5) { seen["256"]; i += 2 }
              else if ((v >= 30 && v <= 37) || (v >= 40 && v <= 47) || (v >= 90 && v <= 97) || (v >= 100 && v <= 107)) seen["16"]
          } }
        END { for (f in seen) print f }' | sort | tr '\n' ' ' | sed 's/ $//'
}
n=0
for want in "24bit:" "24bit:-u TMUX COLORTERM=truecolor TERM=xterm" "24bit:-u TMUX -u COLORTERM TERM=xterm-direct" \
    "256:-u TMUX -u COLORTERM TERM=xterm-256color" "16:-u TMUX -u COLORTERM TERM=screen" \
    "16:-u TMUX -u COLORTERM TERM=linux" "16:LECTERN_COLORS=16" "256:-u TMUX LECTERN_COLORS=256 TERM=vt100" \
    "16:-u COLORTERM STY=4711.pts-3.host TERM=screen" "256:-u COLORTERM STY=4711.pts-3.host TERM=screen-256color"; do
    n=$((n + 1))
    run="form$n"
    start "$work/ok" "$run" "${want#*:}"
    if waitfor "[ \"\$(pane $run | grep -o \$'\\xe2\\x96\\x80' | wc -l)\" -ge 1500 ]" 100; then
        seen=$(forms_seen "$run")
        [ "$seen" = "${want%%:*}" ] || fail "$run (${want#*:}): colour forms '$seen', not ${want%%:*}"
    else
        fail "$run: no picture"
    fi
    t send-keys -t "$run" x
    ended "$run" 0
done

# --- TITLE.PCX that is not a regular file: a FIFO must not hang it ---------
mkdir "$work/fifo" "$work/dir" "$work/dir/TITLE.PCX"
mkfifo "$work/fifo/TITLE.PCX"
for run in fifo dir; do
    start "$work/$run" "$run"
    ended "$run" fail
    pane "$run" | grep -q "Error in opening file 0" || fail "$run: message not on the screen"
done

# --- every signal whose default action ends the process --------------------
for sig in USR1 USR2 ALRM PIPE XCPU XFSZ VTALRM PROF SYS TRAP IO PWR RTMIN TERM HUP; do
    run="sig$sig"
    start "$work/ok" "$run"
    if waitfor "[ \"\$(pane $run | grep -o \$'\\xe2\\x96\\x80' | wc -l)\" -ge 1500 ]" 100; then
        kill -"$sig" "$(cat "$work/pid.$run")"
        ended "$run" $((128 + $(kill -l "$sig")))
    else
        fail "$run: no picture"
    fi
done

# --- Ctrl-C: the terminal's interrupt, as in lectern (ISIG stays on in raw mode) --
start "$work/ok" ctrlc
if waitfor "[ \"\$(pane ctrlc | grep -o \$'\\xe2\\x96\\x80' | wc -l)\" -ge 1500 ]" 100; then
    t send-keys -t ctrlc C-c
    ended ctrlc 130
else
    fail "ctrlc: no picture"
fi

# --- a stop (kill -TSTP or -STOP) and fg: the terminal is taken again -------
# titlepic started from an interactive shell, stopped from outside; after fg
# the picture is drawn again and a key (without Enter) ends it.
for sig in TSTP STOP; do
    run="stop$sig"
    t new-session -d -x 80 -y 25 -s "$run" "cd '$work/ok'; PS1='prompt$ ' exec bash --norc --noprofile -i"
    sleep 0.3
    t send-keys -t "$run" "stty -g >'$work/before.$run'; sh -c 'echo \$\$ >\"$work/pid.$run\"; exec \"$titlepic\"'" Enter
    blocksof() { pane "$1" | grep -o $'\xe2\x96\x80' | wc -l; }
    if ! waitfor "[ \$(blocksof $run) -ge 1500 ]" 100; then
        fail "$run: no picture"
        continue
    fi
    kill -"$sig" "$(cat "$work/pid.$run")"
    waitfor "[ \"\$(ps -o stat= -p \$(cat '$work/pid.$run') | cut -c1)\" = T ]" 50 || fail "$run: not stopped"
    waitfor "pane $run | grep -q Stopped" 50 || fail "$run: the shell does not say it stopped"
    t send-keys -t "$run" "fg" Enter
    waitfor "[ \$(blocksof $run) -ge 1900 ] && ! pane $run | grep -q Stopped" 100 ||
        fail "$run: the picture is not drawn again after fg"
    [ "$(flag "$run" alternate_on)" = 1 ] || fail "$run: not on the alternate screen after fg"
    t send-keys -t "$run" x
    waitfor "! ps -p \$(cat '$work/pid.$run') >/dev/null" 50 || fail "$run: a key after fg does not end it"
    t send-keys -t "$run" "echo \$? >'$work/status.$run'; stty -g >'$work/after.$run'" Enter
    waitfor "[ -s '$work/after.$run' ]" 50
    [ "$(cat "$work/status.$run" 2>/dev/null)" = 0 ] || fail "$run: status $(cat "$work/status.$run" 2>/dev/null), not 0"
    cmp -s "$work/before.$run" "$work/after.$run" || fail "$run: terminal settings not restored"
    # A key that did not end it must not be left for the shell.
    t send-keys -t "$run" C-u
done

if [ "$errors" -gt 0 ]; then
    echo "$errors failure(s)"
    exit 1
fi
echo "all terminal checks passed"
