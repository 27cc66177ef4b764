// Copy to File: the dialog, the records it appends, and every failure, on
// fixture books of invented verses in a scratch folder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <sys/stat.h>

#include "book_folder.h"
#include "console/console.h"
#include "export/export.h"
#include "script_console.h"
#include "store/store.h"

namespace {

// GEN with chapters 1-3 of five verses each; verse 3:5 is the book's last.
std::string genesis() {
    std::string all;
    for (int ch = 1; ch <= 3; ++ch)
        for (int v = 1; v <= 5; ++v)
            all += book_record("GEN " + std::to_string(ch) + ":" + std::to_string(v),
                               "Invented text " + std::to_string(ch) + "." + std::to_string(v) + ",\nits second line.");
    return all;
}

// What the export file holds for verse ch:v: the record as ReadVerse leaves
// it, each line feed written as CR LF.
std::string exported(int ch, int v) {
    return "GEN " + std::to_string(ch) + ":" + std::to_string(v) + " Invented text " + std::to_string(ch) + "." +
           std::to_string(v) + ",\r\nits second line.\r\n";
}

// Runs Copy to File with these three typed lines (and a key for a message).
std::string copy(ScriptConsole& sc, const std::string& from, const std::string& to, const std::string& file) {
    textbackground(0);
    clrscr();
    sc.type((from + "\r" + to + "\r" + file + "\r ").c_str());
    chapter = verse = 1;
    SaveData();
    std::string m = sc.message();
    if (!m.empty() && m != "Verses must be from same book") {
        EXPECT_EQ(sc.keys_left(), 0) << "the message waits for a key";
    }
    while (sc.keys_left() > 0) getch();  // what the command did not ask for
    return m;
}

TEST(CopyToFile, TheDialogBox) {
    BookFolder dir;
    ScriptConsole sc;
    sc.type("gen 1:1\rgen 1:2\r");
    ASSERT_TRUE(run_until_waiting(SaveData));
    EXPECT_EQ(sc.ch(12, 14), 201);
    EXPECT_EQ(sc.ch(60, 18), 188);
    EXPECT_EQ(sc.text(15, 16, 48), "Type in the Start Verse : gen 1:1");
    EXPECT_EQ(sc.text(16, 16, 48), "Type in the End Verse   : gen 1:2");
    EXPECT_EQ(sc.text(17, 16, 41), "Type in the Filename    : ");
    for (int col : {16, 42, 48}) {
        EXPECT_EQ(sc.fg(col, 15), 15);
        EXPECT_EQ(sc.bg(col, 15), 4);
    }
}

TEST(CopyToFile, Ranges) {
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        std::string file;  // what the export file holds afterwards
        const char* message;
    };
    auto verses = [](std::initializer_list<std::pair<int, int>> list) {
        std::string s;
        for (auto [c, v] : list) s += exported(c, v);
        return s;
    };
    const Case cases[] = {
        {"from the first verse", "Genesis", "gen 1:3", verses({{1, 1}, {1, 2}, {1, 3}}), ""},
        {"one verse", "gen 2:4", "gen 2:4", verses({{2, 4}}), ""},
        {"across a chapter", "gen 1:4", "gen 2:2", verses({{1, 4}, {1, 5}, {2, 1}, {2, 2}}), ""},
        {"to the book's last verse", "gen 3:3", "gen 3:5", verses({{3, 3}, {3, 4}, {3, 5}}), ""},
        {"the last verse alone", "gen 3:5", "gen 3:5", verses({{3, 5}}), ""},
        {"an end without chapter and verse takes the start's", "gen 2:2", "gen", verses({{2, 2}}), ""},
        {"the end before the start runs to the book's end", "gen 3:2", "gen 1:1",
         verses({{3, 2}, {3, 3}, {3, 4}, {3, 5}}), "Error Making File"},
        {"an end that does not exist", "gen 3:4", "gen 9:9", verses({{3, 4}, {3, 5}}), "Error Making File"},
        {"a start never found: the file is made and stays empty", "gen 7:1", "gen 7:2", "", "Cannot find Verse"},
        {"two books", "gen 1:1", "exodus 1:2", "", "Verses must be from same book"},
        {"no known book in either: no file name", "xyz 1:1", "abc 1:2", "", "Cannot open data file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BookFolder dir;
        dir.put("GEN.TXT", genesis());
        ScriptConsole sc;
        EXPECT_EQ(copy(sc, c.from, c.to, "out.txt"), c.message) << sc.dump();
        EXPECT_EQ(dir.get("out.txt"), c.file);
        EXPECT_EQ(dir.exists("out.txt"), std::string(c.message) != "Verses must be from same book");
    }
}

TEST(CopyToFile, AppendsAndKeepsWhatWasThere) {
    BookFolder dir;
    dir.put("GEN.TXT", genesis());
    dir.put("notes.txt", "my own notes\r\n");
    ScriptConsole sc;
    EXPECT_EQ(copy(sc, "gen 1:2", "gen 1:2", "notes.txt"), "");
    EXPECT_EQ(copy(sc, "gen 1:2", "gen 1:2", "NOTES.txt"), "");  // another file: names are taken as typed
    EXPECT_EQ(copy(sc, "gen 1:2", "gen 1:2", "notes.txt"), "");
    EXPECT_EQ(dir.get("notes.txt"), "my own notes\r\n" + exported(1, 2) + exported(1, 2));
    EXPECT_EQ(dir.get("NOTES.txt"), exported(1, 2));
}

TEST(CopyToFile, EmptyLinesCancelWithoutAFile) {
    for (const char* typed : {"\r", "gen 1:1\r\r", "gen 1:1\rgen 1:2\r\r"}) {
        SCOPED_TRACE(typed);
        BookFolder dir;
        dir.put("GEN.TXT", genesis());
        ScriptConsole sc;
        sc.type(typed);
        SaveData();
        EXPECT_EQ(sc.keys_left(), 0);
        EXPECT_EQ(sc.message(), "");
        EXPECT_EQ(dir.get("out.txt"), "");
    }
}

TEST(CopyToFile, FilesThatCannotBeWritten) {
    BookFolder dir;
    dir.put("GEN.TXT", genesis());
    ASSERT_EQ(mkdir("folder", 0755), 0);
    ScriptConsole sc;
    EXPECT_EQ(copy(sc, "gen 1:1", "gen 1:2", "folder"), "Cannot create file");
    EXPECT_EQ(copy(sc, "gen 1:1", "gen 1:2", "nodir/out.txt"), "Cannot create file");
    ASSERT_EQ(mkfifo("pipe", 0644), 0);  // nobody reads it: refused at once, never waited on
    EXPECT_EQ(copy(sc, "gen 1:1", "gen 1:2", "pipe"), "Cannot create file");
    // A full disk: the write fails when the stream's buffer goes out, at the
    // latest when the file is closed. It is never reported as saved.
    EXPECT_EQ(copy(sc, "gen 1:1", "gen 1:2", "/dev/full"), "Error Making File");
    EXPECT_EQ(copy(sc, "gen 1:1", "gen 3:5", "/dev/full"), "Error Making File");
    EXPECT_EQ(copy(sc, "gen 1:1", "gen 1:1", "/dev/null"), "");
}

TEST(CopyToFile, OverlongLinesAreCut) {
    BookFolder dir;
    dir.put("GEN.TXT", genesis());
    ScriptConsole sc;
    // the references hold 19 characters, the file name 13
    EXPECT_EQ(copy(sc, "gen 1:2                    xyz", "gen 1:3                     q", "abcdefghijklmnopqrs"), "");
    EXPECT_EQ(dir.get("abcdefghijklm"), exported(1, 2) + exported(1, 3));
    EXPECT_GT(con_screen.beeps, 0u);
}

TEST(CopyToFile, DamagedBooksNeverCrashIt) {
    const std::string cases[] = {"", std::string(4000, 'z'), genesis().substr(0, 200),
                                 "\x1fGEN 1:1 " + std::string(3000, 'q')};
    for (const std::string& bytes : cases) {
        BookFolder dir;
        dir.put("GEN.TXT", bytes);
        ScriptConsole sc;
        std::string m = copy(sc, "gen 1:2", "gen 2:1", "out.txt");
        EXPECT_FALSE(m.empty());
    }
}

}  // namespace
