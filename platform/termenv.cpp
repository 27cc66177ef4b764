// The terminal as the environment describes it.
#include "platform/termenv.h"

#include <cstdlib>
#include <cstring>

namespace {

// True when v is set and equal to want.
bool is(const char* v, const char* want) { return v != nullptr && std::strcmp(v, want) == 0; }

// True when v is set and not empty.
bool given(const char* v) { return v != nullptr && *v != '\0'; }

}  // namespace

TermEnv term_env() {
    TermEnv e;
    e.lectern_colors = std::getenv("LECTERN_COLORS");
    e.colorterm = std::getenv("COLORTERM");
    e.term = std::getenv("TERM");
    e.tmux = std::getenv("TMUX");
    e.sty = std::getenv("STY");
    return e;
}

bool term_places_cursor(const char* term) { return given(term) && !is(term, "dumb"); }

ColourForm choose_colour_form(const TermEnv& env) {
    if (is(env.lectern_colors, "24bit")) return ColourForm::Direct;
    if (is(env.lectern_colors, "256")) return ColourForm::Xterm256;
    if (is(env.lectern_colors, "16")) return ColourForm::Ansi16;
    if (is(env.colorterm, "truecolor") || is(env.colorterm, "24bit")) return ColourForm::Direct;
    std::size_t n = env.term != nullptr ? std::strlen(env.term) : 0;
    if (n >= 7 && std::strcmp(env.term + n - 7, "-direct") == 0) return ColourForm::Direct;
    // tmux converts 24-bit colour for the terminal it runs in; GNU screen
    // started inside tmux keeps TMUX set but does not.
    if (given(env.tmux) && !given(env.sty)) return ColourForm::Direct;
    if (env.term != nullptr && std::strstr(env.term, "256col") != nullptr) return ColourForm::Xterm256;
    return ColourForm::Ansi16;
}
