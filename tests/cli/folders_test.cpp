// Where lectern finds its books: --dir, the current folder, LECTERN_DIR, the
// user's data folder, the system's and the installed data folder, in that
// order; and the test of whether a folder holds a book file. Made-up folders
// in the test's scratch folder, with HOME, XDG_DATA_HOME and LECTERN_DIR set
// by the test and the system's and installed data folders pointed there.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "book_folder.h"
#include "cli/folders.h"
#include "cli_run.h"
#include "store/bookdir.h"
#include "store/store.h"

namespace {

// The advice of a lectern run from its build, as this test is.
const std::string ADVICE =
    "lectern: import the King James Version with bash tools/import-bible.sh in the source folder (it writes data/, "
    "read with --dir data), or name the folder of the books with --dir DIR or LECTERN_DIR\n";

class Folders : public ::testing::Test {
protected:
    void SetUp() override {
        root = scratch.path();
        // Every folder that can hold books, each with a Genesis of its own.
        for (const char* f :
             {"/books", "/named", "/xdg", "/xdg/versiculator", "/home", "/home/.local", "/home/.local/share",
              "/home/.local/share/versiculator", "/installed", "/empty", "/system"})
            ASSERT_EQ(mkdir((root + f).c_str(), 0700), 0) << f;
        put("books/GEN.TXT", "from --dir");
        put("named/gen.txt", "from LECTERN_DIR");
        put("xdg/versiculator/Gen.Txt", "from XDG_DATA_HOME");
        put("home/.local/share/versiculator/GEN.TXT", "from HOME");
        put("installed/GEN.txt", "from the installed folder");
        env.unset("LECTERN_DIR");
        env.unset("LECTERN_BIBLE");
        env.unset("XDG_DATA_HOME");
        env.set("HOME", root + "/home");
        system = root + "/system";
        saved[0] = system_data_folder;
        saved[1] = installed_data_folder;
        system_data_folder = system.c_str();
    }
    void TearDown() override {
        SetBookFolder(nullptr);
        system_data_folder = saved[0];
        installed_data_folder = saved[1];
    }

    void put(const std::string& name, const std::string& text) const {
        scratch.put(name, book_record("GEN 1:1", text));
    }

    // The folder search: its status, the folder chosen, and its messages.
    struct Found {
        int status;
        std::string chosen;
        std::string err;
    };
    Found find(const char* dir = nullptr, const char* datadir = nullptr) {
        const std::string installed = root + "/installed";
        installed_data_folder = datadir != nullptr ? datadir : installed.c_str();
        FILE* err = std::tmpfile();
        Found f;
        f.status = use_book_folder(dir, nullptr, f.chosen, err);
        f.err = slurp(err);
        return f;
    }

    // The text of Genesis 1:1 as the store now reads it, "" when there is none.
    static std::string genesis() {
        BookFile* fp = OpenBook("GEN");
        if (fp == nullptr) return "";
        const bool read = ReadVerse(fp) == 0;
        CloseBook(fp);
        std::string text = read ? std::string(line).substr(8) : "";
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }

    BookFolder scratch;  // the current folder, with no books of its own
    std::string root;
    std::string system;      // the system's data folder, empty
    const char* saved[2]{};  // the data folders as the build gave them
    EnvScope env;
};

TEST_F(Folders, TheOrder) {
    // Nothing set: the user's folder under HOME.
    Found f = find();
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(f.chosen, root + "/home/.local/share/versiculator");
    EXPECT_EQ(genesis(), "from HOME");
    // XDG_DATA_HOME comes in place of HOME's.
    env.set("XDG_DATA_HOME", root + "/xdg");
    f = find();
    EXPECT_EQ(f.chosen, root + "/xdg/versiculator");
    EXPECT_EQ(genesis(), "from XDG_DATA_HOME");
    // LECTERN_DIR before both.
    env.set("LECTERN_DIR", root + "/named");
    f = find();
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(f.chosen, root + "/named");
    EXPECT_EQ(genesis(), "from LECTERN_DIR");
    // The current folder before LECTERN_DIR, once it holds a book file.
    put("Rev.txt", "here");
    f = find();
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(f.chosen, "");
    EXPECT_EQ(genesis(), "");  // it holds Revelation only
    put("GEN.TXT", "from the current folder");
    EXPECT_EQ(genesis(), "from the current folder");
    // --dir before everything.
    const std::string dir = root + "/books";
    f = find(dir.c_str());
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(f.chosen, dir);
    EXPECT_EQ(genesis(), "from --dir");
    EXPECT_EQ(f.err, "");
}

TEST_F(Folders, TheInstalledFolderLast) {
    ASSERT_EQ(std::remove((root + "/home/.local/share/versiculator/GEN.TXT").c_str()), 0);
    Found f = find();
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(f.chosen, root + "/installed");
    EXPECT_EQ(genesis(), "from the installed folder");
    // XDG_DATA_HOME set: HOME's folder is not looked at, even with books.
    put("home/.local/share/versiculator/GEN.TXT", "from HOME");
    env.set("XDG_DATA_HOME", root + "/empty");
    f = find();
    EXPECT_EQ(f.chosen, root + "/installed");
    // Empty or relative, XDG_DATA_HOME counts as unset.
    for (const char* xdg : {"", "xdg", "./xdg"}) {
        env.set("XDG_DATA_HOME", xdg);
        f = find();
        EXPECT_EQ(f.chosen, root + "/home/.local/share/versiculator") << "'" << xdg << "'";
    }
    // An empty LECTERN_DIR counts as unset.
    env.set("LECTERN_DIR", "");
    f = find();
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(f.chosen, root + "/home/.local/share/versiculator");
}

TEST_F(Folders, NoBooksAnywhere) {
    ASSERT_EQ(std::remove((root + "/home/.local/share/versiculator/GEN.TXT").c_str()), 0);
    const std::string empty = root + "/empty";
    Found f = find(nullptr, empty.c_str());
    EXPECT_EQ(f.status, 2);
    EXPECT_EQ(f.chosen, "");
    EXPECT_EQ(f.err, "lectern: no book files (GEN.TXT ... REV.TXT) in the current folder (" + root + "), " + root +
                         "/home/.local/share/versiculator, " + system + " or " + empty +
                         ", nor a Bible's folder in the last three\n" + ADVICE);
    // Without HOME the user's folder is not looked for.
    env.unset("HOME");
    f = find(nullptr, empty.c_str());
    EXPECT_EQ(f.err, "lectern: no book files (GEN.TXT ... REV.TXT) in the current folder (" + root + "), " + system +
                         " or " + empty + ", nor a Bible's folder in the last two\n" + ADVICE);
    env.set("XDG_DATA_HOME", root + "/xdg");  // XDG_DATA_HOME is enough
    f = find(nullptr, empty.c_str());
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(f.chosen, root + "/xdg/versiculator");
}

TEST_F(Folders, AFolderNamedMustBeOneWithBooks) {
    struct Case {
        std::string dir;
        std::string err;
    };
    const std::string books = root + "/books/GEN.TXT";
    const Case dirs[] = {
        {root + "/missing", "lectern: cannot use the folder '" + root + "/missing': No such file or directory\n"},
        {books, "lectern: cannot use the folder '" + books + "': Not a directory\n"},
        {"", "lectern: --dir names no folder\n"},
        {root + "/empty", "lectern: no book files (GEN.TXT ... REV.TXT) in " + root + "/empty\n" + ADVICE},
    };
    for (const Case& c : dirs) {
        Found f = find(c.dir.c_str());
        EXPECT_EQ(f.status, 2) << c.dir;
        EXPECT_EQ(f.err, c.err);
    }
    // LECTERN_DIR is a choice as --dir is: the folders after it are not looked at.
    const Case named[] = {
        {root + "/missing",
         "lectern: cannot use the folder '" + root + "/missing' named by LECTERN_DIR: No such file or directory\n"},
        {books, "lectern: cannot use the folder '" + books + "' named by LECTERN_DIR: Not a directory\n"},
        {root + "/empty", "lectern: no book files (GEN.TXT ... REV.TXT) in the current folder (" + root + ") or " +
                              root + "/empty (LECTERN_DIR)\n" + ADVICE},
    };
    for (const Case& c : named) {
        env.set("LECTERN_DIR", c.dir);
        Found f = find();
        EXPECT_EQ(f.status, 2) << c.dir;
        EXPECT_EQ(f.err, c.err);
    }
}

TEST_F(Folders, WhatCountsAsABookFile) {
    const std::string dir = root + "/empty";
    EXPECT_FALSE(HoldsBookFile(dir.c_str()));
    EXPECT_FALSE(HoldsBookFile((root + "/missing").c_str()));
    EXPECT_FALSE(HoldsBookFile((root + "/books/GEN.TXT").c_str()));  // a file, not a folder
    scratch.put("empty/GENESIS.TXT", "x");
    scratch.put("empty/XYZ.TXT", "x");
    scratch.put("empty/GEN.DOC", "x");
    scratch.put("empty/GEN", "x");
    scratch.put("empty/TITLE.PCX", "x");
    ASSERT_EQ(mkdir((dir + "/REV.TXT").c_str(), 0700), 0);              // a folder of that name
    ASSERT_EQ(symlink("/nonexistent", (dir + "/MAT.TXT").c_str()), 0);  // a link to nothing
    EXPECT_FALSE(HoldsBookFile(dir.c_str()));
    ASSERT_EQ(symlink((root + "/books/GEN.TXT").c_str(), (dir + "/jOh.TxT").c_str()), 0);
    EXPECT_TRUE(HoldsBookFile(dir.c_str()));  // a link to a book file, in any case
    EXPECT_FALSE(HoldsBookFile(nullptr));     // the current folder
    EXPECT_FALSE(HoldsBookFile(""));
    scratch.put("sa1.TXT", "");  // even an empty one
    EXPECT_TRUE(HoldsBookFile(nullptr));
    EXPECT_TRUE(HoldsBookFile(""));
}

TEST_F(Folders, TheFullScreenAsksForTheSameFolders) {
    const char* none[] = {"lectern"};
    const char* dir;
    const char* bible;
    EXPECT_TRUE(lectern_wants_screen(1, none, &dir, &bible));
    EXPECT_EQ(dir, nullptr);
    EXPECT_EQ(bible, nullptr);
    const char* two[] = {"lectern", "--dir", "/x"};
    EXPECT_TRUE(lectern_wants_screen(3, two, &dir, &bible));
    EXPECT_STREQ(dir, "/x");
    EXPECT_EQ(bible, nullptr);
    const char* joined[] = {"lectern", "--dir=/y"};
    EXPECT_TRUE(lectern_wants_screen(2, joined, &dir, &bible));
    EXPECT_STREQ(dir, "/y");
    const char* empty[] = {"lectern", "--dir="};
    EXPECT_TRUE(lectern_wants_screen(2, empty, &dir, &bible));
    EXPECT_STREQ(dir, "");
    const char* named[] = {"lectern", "--bible", "web"};
    EXPECT_TRUE(lectern_wants_screen(3, named, &dir, &bible));
    EXPECT_EQ(dir, nullptr);
    EXPECT_STREQ(bible, "web");
    const char* named_joined[] = {"lectern", "--bible=kjv"};
    EXPECT_TRUE(lectern_wants_screen(2, named_joined, &dir, &bible));
    EXPECT_STREQ(bible, "kjv");
    // Anything else is the command line, whose parser tells what is wrong.
    const char* more[][5] = {{"lectern", "--dir"},
                             {"lectern", "--search", "x"},
                             {"lectern", "--dir", "/x", "--count"},
                             {"lectern", "--help"},
                             {"lectern", "--directory=/x"},
                             {"lectern", "/x", "--dir"},
                             {"lectern", "--bible"},
                             {"lectern", "--bibles"},
                             {"lectern", "--bible", "kjv", "--bible", "web"},
                             {"lectern", "--bible", "kjv", "--dir", "/x"},
                             {"lectern", "--biblex=kjv"}};
    const int counts[] = {2, 3, 4, 2, 2, 3, 2, 2, 5, 5, 2};
    for (int i = 0; i < 11; ++i) EXPECT_FALSE(lectern_wants_screen(counts[i], more[i], &dir, &bible)) << more[i][1];
    // The full screen's folder: as the command line's, with the same messages.
    FILE* err = std::tmpfile();
    const std::string missing = root + "/missing";
    EXPECT_EQ(lectern_screen_folder(missing.c_str(), nullptr, err), 2);
    EXPECT_EQ(slurp(err), "lectern: cannot use the folder '" + missing + "': No such file or directory\n");
    err = std::tmpfile();
    env.set("LECTERN_DIR", root + "/named");
    EXPECT_EQ(lectern_screen_folder(nullptr, nullptr, err), 0);
    EXPECT_EQ(slurp(err), "");
    EXPECT_EQ(genesis(), "from LECTERN_DIR");
}

}  // namespace
