// Copy to File never writes into a book file: an export file that is one of
// the books, however it is named or linked, is refused with "Cannot create
// file" and the book is left as it was, its size and time included.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "book_folder.h"
#include "console/console.h"
#include "export/export.h"
#include "script_console.h"
#include "store/store.h"

namespace {

// A small book of this code: five verses of invented text.
std::string small_book(const std::string& code) {
    std::string all;
    for (int v = 1; v <= 5; ++v)
        all +=
            book_record(code + " 1:" + std::to_string(v), "Invented words of " + code + " " + std::to_string(v) + ".");
    return all;
}

// Runs Copy to File from GEN 1:1 to GEN 1:2 into this file (and a key for a message).
std::string copy_into(ScriptConsole& sc, const std::string& file) {
    textbackground(0);
    clrscr();
    sc.type(("gen 1:1\rgen 1:2\r" + file + "\r ").c_str());
    chapter = verse = 1;
    SaveData();
    std::string m = sc.message();
    while (sc.keys_left() > 0) getch();  // what the command did not ask for
    return m;
}

// What stat says of a file, for the size and modification time.
struct stat stat_of(const std::string& name) {
    struct stat st {};
    EXPECT_EQ(stat(name.c_str(), &st), 0) << name;
    return st;
}

// A folder of three books, GEN.TXT, jud.txt and Exo.Txt, each with an old
// modification time, so that any write would show in it.
class BookFiles : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto [name, code] : {std::pair{"GEN.TXT", "GEN"}, {"jud.txt", "JUD"}, {"Exo.Txt", "EXO"}}) {
            dir_.put(name, small_book(code));
            const timespec old[2] = {{946684800, 0}, {946684800, 0}};  // 2000-01-01
            ASSERT_EQ(utimensat(AT_FDCWD, name, old, 0), 0);
        }
    }
    // Every book holds its own bytes and has kept its size and time.
    void books_untouched() {
        for (auto [name, code] : {std::pair{"GEN.TXT", "GEN"}, {"jud.txt", "JUD"}, {"Exo.Txt", "EXO"}}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(dir_.get(name), small_book(code));
            struct stat st = stat_of(dir_.path() + "/" + name);
            EXPECT_EQ(st.st_size, static_cast<off_t>(small_book(code).size()));
            EXPECT_EQ(st.st_mtim.tv_sec, 946684800);
            EXPECT_EQ(st.st_mtim.tv_nsec, 0);
        }
    }
    BookFolder dir_;
};

TEST_F(BookFiles, ABookFileIsNeverAnExportFile) {
    ASSERT_EQ(link("GEN.TXT", "hard.txt"), 0);
    ASSERT_EQ(symlink("jud.txt", "soft.txt"), 0);
    ASSERT_EQ(symlink("soft.txt", "soft2.txt"), 0);
    ASSERT_EQ(mkdir("sub", 0755), 0);
    ASSERT_EQ(symlink("..", "sub/u"), 0);
    ASSERT_EQ(link("Exo.Txt", "sub/h.txt"), 0);
    const char* names[] = {
        "GEN.TXT",       "./GEN.TXT",     "jud.txt",   "./jud.txt", "Exo.Txt",  // the book files as they are named
        "gen.txt",       "JUD.TXT",       "JUD.txt",   "exo.txt",   "EXO.TXT",  // their names in another case
        "hard.txt",      "soft.txt",      "soft2.txt", "sub/h.txt",             // links to them
        "sub/u/jud.txt", "sub/u/JUD.TXT",                                       // the books' folder by another way
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ScriptConsole sc;
        EXPECT_EQ(copy_into(sc, name), "Cannot create file");
        books_untouched();
    }
    // None of the other spellings was created beside the book either.
    for (const char* name : {"gen.txt", "JUD.TXT", "JUD.txt", "exo.txt", "EXO.TXT"}) EXPECT_FALSE(dir_.exists(name));
}

TEST_F(BookFiles, OpenExportRefusesABookByAnyPath) {
    const std::string paths[] = {dir_.path() + "/GEN.TXT", dir_.path() + "/gen.TXT", dir_.path() + "/./jud.txt",
                                 "../" + dir_.path().substr(dir_.path().rfind('/') + 1) + "/Exo.Txt"};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        FILE* out = OpenExport(path.c_str());
        EXPECT_EQ(out, nullptr);
        if (out != nullptr) CloseExport(out);
        books_untouched();
    }
}

// A book's name (in any case) in the books' folder is refused even when that
// book is missing: the file made would be read as the book.
TEST_F(BookFiles, ANameABookWouldBeReadFromIsRefused) {
    ASSERT_EQ(mkdir("s", 0755), 0);
    for (const char* name : {"LEV.TXT", "lev.txt", "./Rev.tXt", "s/../JO1.TXT"}) {
        SCOPED_TRACE(name);
        ScriptConsole sc;
        EXPECT_EQ(copy_into(sc, name), "Cannot create file");
    }
    for (const char* name : {"LEV.TXT", "lev.txt", "Rev.tXt", "JO1.TXT"}) EXPECT_FALSE(dir_.exists(name));
    books_untouched();
}

// With the books in another folder (--dir, LECTERN_DIR, a Bible by name), a
// book's name in that folder is refused before anything is made there, by
// any path to it; so is one in the current folder, which would be taken for
// the books' folder next time. Other names there are still written.
TEST_F(BookFiles, ANameABookWouldBeReadFromIsRefusedWhereverTheBooksAre) {
    BookFolder here;  // the current folder from now on, with no books
    ASSERT_EQ(SetBookFolder(dir_.path().c_str()), 0);
    ASSERT_EQ(symlink(dir_.path().c_str(), "b"), 0);
    struct Case {
        std::string name;
        const char* made;  // the file a refusal must not leave behind
    };
    const Case typed[] = {{"b/LEV.TXT", "LEV.TXT"}, {"b/lev.txt", "lev.txt"}, {"b/./Rev.tXt", "Rev.tXt"},
                          {"b/jud.txt", nullptr},   {"./NUM.TXT", nullptr},   {"MAL.txt", nullptr}};
    for (const Case& c : typed) {
        SCOPED_TRACE(c.name);
        ScriptConsole sc;
        EXPECT_EQ(copy_into(sc, c.name), "Cannot create file");
        if (c.made != nullptr) {
            EXPECT_FALSE(dir_.exists(c.made));
        }
    }
    EXPECT_FALSE(here.exists("NUM.TXT"));
    EXPECT_FALSE(here.exists("MAL.txt"));
    for (const std::string& path :
         {dir_.path() + "/LEV.TXT",
          dir_.path() + "/../" + dir_.path().substr(dir_.path().rfind('/') + 1) + "/deu.TXT"}) {
        SCOPED_TRACE(path);
        FILE* out = OpenExport(path.c_str());
        EXPECT_EQ(out, nullptr);
        if (out != nullptr) CloseExport(out);
    }
    EXPECT_FALSE(dir_.exists("LEV.TXT"));
    EXPECT_FALSE(dir_.exists("deu.TXT"));
    books_untouched();
    // A name of no book in the books' folder, and a book's name elsewhere.
    ASSERT_EQ(mkdir("sub", 0755), 0);
    for (const char* name : {"b/notes.txt", "sub/LEV.TXT"}) {
        SCOPED_TRACE(name);
        ScriptConsole sc;
        EXPECT_EQ(copy_into(sc, name), "");
        EXPECT_FALSE(here.get(name).empty());
    }
    SetBookFolder(nullptr);
}

TEST_F(BookFiles, OtherFilesAreStillWritten) {
    ASSERT_EQ(mkdir("sub", 0755), 0);
    ScriptConsole sc;
    // A book's name in another folder, and names of no book in the books' folder.
    for (const char* name : {"sub/GEN.TXT", "notes.txt", "GEN.DOC", "GENE.TXT", "XYZ.TXT", "GEN.TXT.bak"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(copy_into(sc, name), "");
        EXPECT_FALSE(dir_.get(name).empty());
    }
    books_untouched();
}

}  // namespace
