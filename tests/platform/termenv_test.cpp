// What the environment says about the terminal: one table for the colour
// form that lectern and titlepic both use, and the terminals that cannot
// place the cursor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/termenv.h"

namespace {

// The cases pin an order. A LECTERN_COLORS of exactly "16", "256" or "24bit" wins outright, and
// any other value is ignored. Next, COLORTERM "truecolor" or "24bit" gives Direct. Next, a
// nonempty TMUX gives Direct, unless a nonempty STY is set too. Next, a TERM ending in "-direct"
// gives Direct and one ending in "256color" gives Xterm256. Anything else is Ansi16; the case "16"
// with screen-256color shows the override can also lower the form.
TEST(ColourForm, ChosenFromTheEnvironment) {
    constexpr ColourForm D = ColourForm::Direct, P = ColourForm::Xterm256, A = ColourForm::Ansi16;
    // TMUX and STY vary only among unset, empty and these values, and an empty one decides as
    // unset does.
    const char* tmux = "/tmp/tmux-1000/default,4242,0";
    const char* sty = "4711.pts-3.host";
    struct {
        TermEnv env;  // LECTERN_COLORS, COLORTERM, TERM, TMUX, STY
        ColourForm form;
    } cases[] = {
        // TERM alone
        {{nullptr, nullptr, nullptr, nullptr, nullptr}, A},
        {{nullptr, nullptr, "xterm", nullptr, nullptr}, A},
        {{nullptr, nullptr, "linux", nullptr, nullptr}, A},
        {{nullptr, nullptr, "screen", nullptr, nullptr}, A},
        {{nullptr, nullptr, "vt100", nullptr, nullptr}, A},
        {{nullptr, nullptr, "dumb", nullptr, nullptr}, A},
        {{nullptr, nullptr, "xterm-256color", nullptr, nullptr}, P},
        {{nullptr, nullptr, "screen-256color", nullptr, nullptr}, P},
        {{nullptr, nullptr, "tmux-256color", nullptr, nullptr}, P},
        {{nullptr, nullptr, "rxvt-unicode-256color", nullptr, nullptr}, P},
        {{nullptr, nullptr, "xterm-direct", nullptr, nullptr}, D},
        {{nullptr, nullptr, "konsole-direct", nullptr, nullptr}, D},
        {{nullptr, nullptr, "direct", nullptr, nullptr}, A},
        // COLORTERM
        {{nullptr, "truecolor", "xterm", nullptr, nullptr}, D},
        {{nullptr, "truecolor", "xterm-256color", nullptr, nullptr}, D},
        {{nullptr, "24bit", "xterm", nullptr, nullptr}, D},
        {{nullptr, "24bit", "screen-256color", nullptr, nullptr}, D},
        {{nullptr, "yes", "xterm", nullptr, nullptr}, A},
        {{nullptr, "yes", "xterm-256color", nullptr, nullptr}, P},
        {{nullptr, "", "xterm", nullptr, nullptr}, A},
        // inside tmux, which converts 24-bit colour for its own terminal
        {{nullptr, nullptr, "screen", tmux, nullptr}, D},
        {{nullptr, nullptr, "tmux-256color", tmux, nullptr}, D},
        {{nullptr, nullptr, "screen", "", nullptr}, A},
        // GNU screen inside tmux (STY set): screen is in front, TERM decides
        {{nullptr, nullptr, "screen", tmux, sty}, A},
        {{nullptr, nullptr, "screen-256color", tmux, sty}, P},
        {{nullptr, nullptr, "screen.xterm-256color", tmux, sty}, P},
        {{nullptr, nullptr, "xterm-direct", tmux, sty}, D},
        {{nullptr, "truecolor", "screen", tmux, sty}, D},
        {{"24bit", nullptr, "screen", tmux, sty}, D},
        {{"16", nullptr, "screen-256color", tmux, sty}, A},
        {{nullptr, nullptr, "screen", tmux, ""}, D},
        {{nullptr, nullptr, "screen", nullptr, sty}, A},
        {{nullptr, nullptr, "screen-256color", nullptr, sty}, P},
        // LECTERN_COLORS first
        {{"16", "truecolor", "xterm-direct", tmux, nullptr}, A},
        {{"256", nullptr, "vt100", nullptr, nullptr}, P},
        {{"256", nullptr, "linux", nullptr, nullptr}, P},
        {{"24bit", nullptr, "linux", nullptr, nullptr}, D},
        {{"24bit", nullptr, "vt100", nullptr, nullptr}, D},
        {{"truecolor", nullptr, "linux", nullptr, nullptr}, A},  // not one of the three: the rule decides
        {{"true", nullptr, "xterm-256color", nullptr, nullptr}, P},
        {{"", nullptr, "xterm-256color", nullptr, nullptr}, P},
    };
    for (auto& c : cases) {
        // Quoting set values lets the failure message tell an empty variable from an unset one.
        auto s = [](const char* v) { return v ? std::string("\"") + v + "\"" : std::string("unset"); };
        EXPECT_EQ(choose_colour_form(c.env), c.form)
            << "LECTERN_COLORS " << s(c.env.lectern_colors) << ", COLORTERM " << s(c.env.colorterm) << ", TERM "
            << s(c.env.term) << ", TMUX " << s(c.env.tmux) << ", STY " << s(c.env.sty);
    }
}

// setenv with overwrite 1 replaces whatever the process already had. term_env returns the strings
// as found.
TEST(TermEnv, ReadFromTheEnvironment) {
    setenv("LECTERN_COLORS", "256", 1);
    setenv("COLORTERM", "truecolor", 1);
    setenv("TERM", "xterm-256color", 1);
    setenv("TMUX", "/tmp/tmux-1/default,1,0", 1);
    setenv("STY", "1.pts-0.host", 1);
    TermEnv e = term_env();
    EXPECT_STREQ(e.lectern_colors, "256");
    EXPECT_STREQ(e.colorterm, "truecolor");
    EXPECT_STREQ(e.term, "xterm-256color");
    EXPECT_STREQ(e.tmux, "/tmp/tmux-1/default,1,0");
    EXPECT_STREQ(e.sty, "1.pts-0.host");
    unsetenv("STY");
    unsetenv("TMUX");
    // After the removals, a fresh call reports the variables as null, so term_env reads the
    // environment each time it is called.
    EXPECT_EQ(term_env().sty, nullptr);
    EXPECT_EQ(term_env().tmux, nullptr);
}

// Only unset, empty and exactly "dumb" count as unable to place the cursor. "dumb2" shows that the
// whole string is compared, not a prefix.
TEST(TermEnv, TerminalsThatCannotPlaceTheCursor) {
    struct {
        const char* term;
        bool places;
    } cases[] = {
        {nullptr, false}, {"", false},      {"dumb", false}, {"xterm", true},         {"linux", true},
        {"vt100", true},  {"screen", true}, {"dumb2", true}, {"tmux-256color", true}, {"xterm-direct", true},
    };
    for (auto& c : cases) EXPECT_EQ(term_places_cursor(c.term), c.places) << (c.term ? c.term : "unset");
}

}  // namespace
