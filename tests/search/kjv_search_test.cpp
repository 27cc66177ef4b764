// Search for Word over every book of the imported King James Version, with
// counts that any whole-word search of the text gives. The folder is
// $VERSICULATOR_KJV, else the repository's data folder; without the books the
// tests are skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "kjv_fixture.h"
#include "screen/screen.h"
#include "script_console.h"
#include "search/search.h"
#include "search_state.h"

namespace {

class KjvSearch : public KjvFixture {};

TEST_F(KjvSearch, WordCountsOverAllBooks) {
    struct Case {
        const char* word;
        int matches;
        const char* count;  // columns 25-41 of row 10
    };
    for (const Case& c : {Case{"love", 281, "Matches found 281"}, Case{"Selah", 75, "Matches found 75 "},
                          Case{"LORD", 500, "Matches found 500"}}) {
        SCOPED_TRACE(c.word);
        ScriptConsole sc;
        init();
        clear_search();
        sc.type((std::string("\r\r") + c.word + "\r").c_str());
        ASSERT_TRUE(run_until_waiting(SearchWord));  // at "Press a Key to Continue"
        EXPECT_EQ(nomatches, c.matches);
        EXPECT_EQ(sc.text(10, 25, 41), c.count);
        EXPECT_EQ(sc.text(14, 25, 39), "Search complete");
        EXPECT_EQ(sc.text(8, 25, 50), "Searching Books GEN to REV");
        CloseBooks();
    }
}

TEST_F(KjvSearch, TheFirstMatchesOfLove) {
    ScriptConsole sc;
    init();
    clear_search();
    sc.type("\r\rlove\r").keys({'k'});
    ASSERT_TRUE(run_until_waiting(SearchWord));  // in the browser
    ASSERT_EQ(nomatches, 281);
    EXPECT_EQ(sc.text(25, 1, 79),
              "  PgUp DgDn \x18\x19 To Move    Enter To View          Esc To Quit    Page  1 of 13  ");
    EXPECT_EQ(sc.text(2, 1, 10), "GEN 27:4  ");  // savoury meat, such as I love
    EXPECT_EQ(sc.bg(1, 2), 4);
    EXPECT_EQ(search, 1);
}

}  // namespace
