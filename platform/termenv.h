// What the environment says about the terminal: whether it can place the
// cursor, and in which form it takes colours.
#pragma once

// The environment values the rules read, each null when unset.
struct TermEnv {
    const char* lectern_colors = nullptr;  // LECTERN_COLORS: 24bit, 256 or 16 forces the colour form
    const char* colorterm = nullptr;       // COLORTERM: truecolor or 24bit when the terminal says so
    const char* term = nullptr;            // TERM
    const char* tmux = nullptr;            // TMUX: set inside tmux
    const char* sty = nullptr;             // STY: set inside GNU screen
};

// The values of this process's environment.
TermEnv term_env();

// False when TERM is unset, empty or "dumb": a terminal that cannot place the
// cursor, on which no full screen can be drawn.
bool term_places_cursor(const char* term);

// How colours are written to the terminal.
enum class ColourForm {
    Direct,    // 24-bit colour: every hue exactly
    Xterm256,  // the xterm 256-colour palette: the nearest entry of its colour cube or grey ramp
    Ansi16,    // the 16 ANSI colours: the terminal's own palette gives the hues
};

// The colour form for a terminal described by env: LECTERN_COLORS decides
// when it is 24bit, 256 or 16; otherwise 24-bit when COLORTERM is truecolor
// or 24bit, when TERM ends in -direct, or inside tmux (TMUX set) unless GNU
// screen runs inside it (STY set: screen is the terminal in front, and 4.x
// drops 24-bit colour); else the 256-colour palette when TERM names 256
// colours; else the 16 colours. An empty TMUX or STY counts as unset.
ColourForm choose_colour_form(const TermEnv& env);
