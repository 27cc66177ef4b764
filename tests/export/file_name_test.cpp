// The export file's name: typed in code page 437 like every line, it names
// the file in UTF-8, so "café.txt" is the file the user sees as café.txt.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "book_folder.h"
#include "console/console.h"
#include "export/export.h"
#include "script_console.h"
#include "store/store.h"

namespace {

std::string genesis() {
    return book_record("GEN 1:1", "The first invented verse.") + book_record("GEN 1:2", "The second one.");
}

TEST(ExportFileName, TypedInCodePage437AndNamedInUtf8) {
    struct Case {
        const char* typed;  // the bytes con_gets keeps
        const char* file;   // the name in UTF-8
    };
    const Case cases[] = {
        {"caf\x82.txt", "caf\xc3\xa9.txt"},  // é
        {"\x9a"
         "ber.txt",
         "\xc3\x9c"
         "ber.txt"},                                   // Über
        {"gr\xe1\xad.txt", "gr\xc3\x9f\xc2\xa1.txt"},  // ß ¡
        {"\x9c"
         "5 \xab.txt",
         "\xc2\xa3"
         "5 \xc2\xbd.txt"},                                        // £ ½
        {"\xb0\xdb\xfe", "\xe2\x96\x91\xe2\x96\x88\xe2\x96\xa0"},  // ░ █ ■
        {"plain-ASCII~!", "plain-ASCII~!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        BookFolder dir;
        dir.put("GEN.TXT", genesis());
        ScriptConsole sc;
        sc.type((std::string("gen 1:1\rgen 1:2\r") + c.typed + "\r").c_str());
        chapter = verse = 1;
        SaveData();
        EXPECT_EQ(sc.message(), "");
        EXPECT_EQ(dir.get(c.file), "GEN 1:1 The first invented verse.\r\nGEN 1:2 The second one.\r\n");
        if (std::string(c.typed) != c.file) {
            EXPECT_FALSE(dir.exists(c.typed));
        }
        // The field on the screen shows the typed characters as they are.
        const std::string typed = c.typed;
        EXPECT_EQ(sc.text(17, 42, 41 + static_cast<int>(typed.size())), typed);
    }
}

TEST(ExportFileName, AFullFieldOfThreeByteCharacters) {
    BookFolder dir;
    dir.put("GEN.TXT", genesis());
    ScriptConsole sc;
    const std::string typed(20, '\xb1');  // the field keeps 13 of them
    sc.type(("gen 1:1\rgen 1:1\r" + typed + "\r").c_str());
    chapter = verse = 1;
    SaveData();
    EXPECT_EQ(sc.message(), "");
    std::string name;
    for (int i = 0; i < 13; ++i) name += "\xe2\x96\x92";  // ▒
    EXPECT_EQ(dir.get(name), "GEN 1:1 The first invented verse.\r\n");
}

TEST(ExportFileName, OpenExportConvertsEveryByteBeyondAscii) {
    BookFolder dir;
    // The controls and DEL as their screen glyphs; ASCII as it is.
    FILE* out = OpenExport(
        "a\x01\x18\x7f"
        "b.txt");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(CloseExport(out), 0);
    EXPECT_TRUE(
        dir.exists("a\xe2\x98\xba\xe2\x86\x91\xe2\x8c\x82"
                   "b.txt"));  // ☺ ↑ ⌂
    // A name as long as the buffer holds, and one character longer.
    std::string longest(EXPORTNAME, '\xe9');  // Θ, two bytes in UTF-8
    out = OpenExport(longest.c_str());
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(CloseExport(out), 0);
    EXPECT_EQ(OpenExport((longest + "x").c_str()), nullptr);
}

}  // namespace
