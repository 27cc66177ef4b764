# Shared by the end-to-end runs: a program in a tmux session, send-keys to
# type, capture-pane to read back the text and the colours, named checks.
# The caller sets PROGRAM (the binary) and WORK (a scratch folder, the
# session's current folder) before calling start.
RUN=0
SOCK="e2e-$$-0"
fails=0
passes=0

check() {  # check NAME COMMAND...: one named assertion
    local name=$1
    shift
    if "$@"; then
        passes=$((passes + 1))
    else
        fails=$((fails + 1))
        echo "FAIL: $name"
        [ -f "$WORK/screen" ] && sed 's/^/    | /' "$WORK/screen"
    fi
}

t() { tmux -L "$SOCK" "$@" 2>/dev/null; }
screen() { t capture-pane -p -t e2e >"$WORK/screen"; cat "$WORK/screen"; }
colours() { t capture-pane -e -p -t e2e; }
row() { screen | sed -n "${1}p"; }
has() { screen | grep -qF -- "$1"; }
row_has() { row "$1" | grep -qF -- "$2"; }
row_starts() { row "$1" | grep -q "^$2"; }
row_colour() { colours | sed -n "${1}p" | grep -qF -- "$2"; }

# Waits up to five seconds for text to appear on the screen.
wait_for() {
    for _ in $(seq 50); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    return 1
}

# Waits up to five seconds for row ROW to start with TEXT.
wait_row() {
    for _ in $(seq 50); do
        row_starts "$1" "$2" && return 0
        sleep 0.1
    done
    return 1
}

# Waits up to five seconds for the program to end and the settings after it
# to be noted.
wait_status() {
    for _ in $(seq 50); do
        [ -s "$WORK/status" ] && [ -s "$WORK/after" ] && return 0
        sleep 0.1
    done
    return 1
}

# Starts PROGRAM in a fresh session of COLSxROWS, behind a marker line on the
# normal screen, with the terminal's settings saved before and after. A third
# argument is handed to env(1) before the program: settings such as
# ESCDELAY=300, or -u TMUX. TMUX_CONF names a tmux configuration file for the
# server (none when unset).
start() {
    rm -f "$WORK/status" "$WORK/pid" "$WORK/before" "$WORK/after"
    t kill-server
    RUN=$((RUN + 1))
    SOCK="e2e-$$-$RUN"  # a fresh server for every run
    t -f "${TMUX_CONF:-/dev/null}" new-session -d -s e2e -x "$1" -y "$2" \
        "ulimit -c 0; trap : INT; cd '$WORK'; echo MARKER-BEFORE-LECTERN; stty -g >before; sh -c 'echo \$\$ >pid; exec env ${3:-} \"$PROGRAM\"'; echo \$? >status; stty -g >after; sleep 60"
    t set-option -t e2e window-size manual
}

same_stty() { [ -s "$WORK/before" ] && cmp -s "$WORK/before" "$WORK/after"; }
marker_back() { screen | grep -q MARKER-BEFORE-LECTERN; }
status_is() { [ "$(cat "$WORK/status" 2>/dev/null)" = "$1" ]; }
