// The main screen and the dispatch of the main menu, driven through the whole
// program on the scripted console.
#include <gtest/gtest.h>

#include "books/books.h"
#include "cli/cli.h"
#include "console/console.h"
#include "screen/screen.h"
#include "script_console.h"
#include "search/search.h"
#include "shell/shell.h"
#include "store/store.h"
#include "words/words.h"

namespace {

// Runs the program on these keys. Returns the exit status, or -1 when the
// script ran out with the program waiting (the screen is then as it was shown).
int run(ScriptConsole& sc, std::initializer_list<int> keys) {
    sc.keys(keys);
    try {
        lectern_main();
    } catch (const ProgramExit& e) {
        return e.status;
    } catch (const ScriptEnd&) {
        return -1;
    }
}

struct Region {
    int c1, r1, c2, r2;
    int fg, bg;
};

TEST(MainScreen, EveryRegionInItsColours) {
    ScriptConsole sc;
    ASSERT_EQ(run(sc, {}), -1);
    const Region regions[] = {
        {1, 25, 79, 25, 15, 4},                         // key help
        {11, 4, 69, 4, 0, 2},                           // banner inside, above and below the text
        {11, 6, 69, 6, 0, 2},    {10, 3, 70, 3, 0, 2},  // banner frame
        {17, 5, 42, 5, 4, 2},                           // product name
        {43, 5, 62, 5, 3, 2},                           // credit
        {25, 10, 52, 10, 15, 5},                        // menu frame
        {27, 12, 50, 19, 15, 5},                        // items
        {26, 11, 51, 11, 15, 3},                        // bar
        {1, 2, 79, 2, 7, 0},                            // shade
        {1, 8, 24, 24, 7, 0},                           // shade beside the menu
        {53, 8, 79, 24, 7, 0},
    };
    for (const Region& g : regions)
        for (int r = g.r1; r <= g.r2; ++r)
            for (int c = g.c1; c <= g.c2; ++c) {
                ASSERT_EQ(sc.fg(c, r), g.fg) << c << "," << r << "\n" << sc.dump();
                ASSERT_EQ(sc.bg(c, r), g.bg) << c << "," << r;
            }
    for (int r = 2; r <= 24; ++r) {
        EXPECT_EQ(sc.ch(1, r), 176) << r;
        EXPECT_EQ(sc.ch(79, r), 176) << r;
    }
    for (int r = 1; r <= 25; ++r) {
        EXPECT_EQ(sc.ch(80, r), ' ') << r;
        EXPECT_EQ(sc.bg(80, r), 0) << r;
    }
    for (int c = 1; c <= 79; ++c) EXPECT_EQ(sc.bg(c, 1), 1);
    EXPECT_EQ(sc.text(1, 17, 62), "Read a scripture quoting the chapter and verse");
    EXPECT_EQ(sc.text(5, 17, 42), "Versiculator              ");
    EXPECT_EQ(sc.text(5, 43, 62).size(), 20u);
    EXPECT_EQ(sc.text(25, 1, 79),
              "   \x18\x19 to Move    Enter to Select                                 Esc to Quit   ");
    EXPECT_EQ(sc.text(11, 27, 50), "    Go To Text          ");
    EXPECT_EQ(sc.text(19, 27, 50), "    EXIT                ");
    EXPECT_EQ(mode, 3);
}

TEST(MainScreen, ColourRegistersAreRedefinedInMode3) {
    ScriptConsole sc;
    run(sc, {});
    EXPECT_EQ(con_screen.dac[1], (Rgb6{32, 19, 25}));
    EXPECT_EQ(con_screen.dac[7], (Rgb6{30, 23, 21}));
}

TEST(MainScreen, Mode2GreysTheMenuButKeepsTheBanner) {
    ScriptConsole sc(80, 25, 2);
    run(sc, {});
    EXPECT_EQ(sc.bg(27, 12), 7);
    EXPECT_EQ(sc.fg(25, 10), 0);
    EXPECT_EQ(sc.bg(26, 11), 0);
    EXPECT_EQ(sc.fg(17, 5), 4);
    EXPECT_EQ(sc.bg(17, 5), 2);
    EXPECT_EQ(sc.bg(1, 25), 4);
    mode = 3;
}

struct EndCase {
    std::vector<int> keys;
};

class MainEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(MainEnds, WithStatusZeroOnAClearedScreen) {
    ScriptConsole sc;
    for (int k : GetParam().keys) sc.keys({k});
    EXPECT_EQ(run(sc, {}), 0);
    EXPECT_EQ(sc.keys_left(), 0);
    for (auto [c, r] : {std::pair{1, 1}, {40, 12}, {80, 25}}) {
        EXPECT_EQ(sc.ch(c, r), ' ');
        EXPECT_EQ(sc.fg(c, r), 15);
        EXPECT_EQ(sc.bg(c, r), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, MainEnds,
    ::testing::Values(EndCase{{KEY_ESC}}, EndCase{{KEY_UP, KEY_ENTER}}, EndCase{{KEY_DOWN, KEY_ESC}},
                      // Cross-Search: GEN, REV, no words
                      EndCase{{KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ESC}}));

// Each command cancelled at its prompts comes back; the menu then reopens on
// the item used last, with its help text, every flag clear and the reference
// reset.
TEST(MainDispatch, ReturnsToTheMenuOnTheItemUsedLast) {
    struct {
        int downs;
        const char* help;
    } cases[] = {{0, "Read a scripture quoting the chapter and verse"},
                 {2, "Find scriptures containing every word on a list"},
                 {3, "Search the Bible for at least one word from a list"},
                 {4, "Find a verse with a mixture of required and optional words"},
                 {5, "Read a book out of the Bible"},
                 {6, "Copy a range of scripture to file"}};
    for (const auto& t : cases) {
        ScriptConsole sc;
        for (int i = 0; i < t.downs; ++i) sc.keys({KEY_DOWN});
        sc.keys({KEY_ENTER});
        if (t.downs == 0 || t.downs == 5 || t.downs == 6) sc.keys({KEY_ENTER});  // an empty line cancels the command
        if (t.downs >= 2 && t.downs <= 4) sc.keys({KEY_ENTER, KEY_ENTER, KEY_ENTER});  // GEN, REV, no words
        chapter = 9;
        verse = 9;
        cross = cond = hybrid = 0;
        ASSERT_EQ(run(sc, {}), -1);
        EXPECT_EQ(sc.bg(26, 11 + t.downs), 3) << t.help;
        EXPECT_NE(sc.text(1).find(t.help), std::string::npos) << t.help;
        EXPECT_EQ(chapter, 1);
        EXPECT_EQ(verse, 1);
        EXPECT_EQ(cross + cond + hybrid, 0);
    }
}

}  // namespace
