// The import's folder rules on invented books: the stamp, what counts as
// whole, which files named like books are the user's, putting books in place,
// the lock, and the pruning of Bibles whose module is gone.
#include "bookfolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "versetext.h"

using namespace swordimport;
namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary, so the \r\n endings survive. A file that cannot be opened yields
// an empty string.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the bytes exactly, truncating any old content. The temporary stream is closed at the end
// of the statement, so the file is complete before the next line runs.
void spit(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// An invented book file for `code`, its words telling `word`.
std::string inventedBook(const std::string& code, const std::string& word) {
    // Each book is two records, each starting with the 0x1F record mark and the book code and
    // ending in \r\n\r\n. The word sits in verse 1:1, so imports with different words give
    // different bytes and different sums.
    return "\x1F" + code + " 1:1 The " + word + " lamp stood on the sill.\r\n\r\n\x1F" + code +
           " 1:2 It burned till morning.\r\n\r\n";
}

class BookFolderTest : public testing::Test {
protected:
    void SetUp() override {
        // The folder name includes the test name and the process id, so runs in parallel do not
        // share a folder. Any leftovers from an earlier crashed run are removed first.
        dir = fs::temp_directory_path() /
              ("bookfolder-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Imports the invented books of `word` into `d` through BookFolder, as the tool does.
    void importInto(const fs::path& d, const std::string& word, Stamp extra = {}) {
        // The folder is opened with creation allowed. The new stamp starts from the folder's
        // existing stamp, so keys of an earlier import survive. The module is set to "Inv" + word,
        // which is what the prune test's installed predicate matches. A failed ASSERT returns only
        // from this helper.
        BookFolder f;
        std::string why;
        std::ostringstream err;
        ASSERT_EQ(f.open(d.string(), true, err, &why), kOk) << why;
        Stamp s = f.stamp();
        s.set("module", "Inv" + word);
        for (const BookInfo& b : kBooks) {
            const std::string bytes = inventedBook(b.code, word);
            ASSERT_TRUE(f.writeBook(b.code, bytes, &why)) << why;
            s.set(bookKey(b.code), bookSum(bytes));
        }
        // Only "name" and "created" are taken from extra; any other key in it is ignored.
        for (const char* k : {"name", "created"})
            if (extra.has(k)) s.set(k, extra.get(k));
        ASSERT_TRUE(f.commit(s, &why)) << why;
    }

    fs::path dir;
};

TEST(Stamp, KeepsOrderAndKeysItDoesNotKnow) {
    // Lines without "=" and lines with an empty key are dropped. A value is split at the first
    // "=", and \r\n endings are accepted. Setting an existing key keeps its place, while a new key
    // is appended. text() writes plain \n endings.
    Stamp s = Stamp::parse("module=A\r\nno equals sign\n=no key\nx-extra=1=2\nverses=3\n");
    EXPECT_EQ(s.get("module"), "A");
    EXPECT_EQ(s.get("x-extra"), "1=2");
    EXPECT_EQ(s.get("missing"), "");
    EXPECT_FALSE(s.has("missing"));
    s.set("verses", "4");
    s.set("name", "a");
    EXPECT_EQ(s.text(), "module=A\nx-extra=1=2\nverses=4\nname=a\n");
    EXPECT_TRUE(Stamp::parse("").empty());
}

TEST(BookOfFileName, AnyCaseOfCodeDotTxt) {
    // The code and ".TXT" are matched in any case, and the result is the book's index, from 0 for
    // GEN to 65 for REV. Anything else gives -1, including longer names, hidden files and
    // .importing temporaries.
    EXPECT_EQ(bookOfFileName("GEN.TXT"), 0);
    EXPECT_EQ(bookOfFileName("gen.txt"), 0);
    EXPECT_EQ(bookOfFileName("Act.Txt"), 43);
    EXPECT_EQ(bookOfFileName("REV.TXT"), 65);
    for (const char* n : {"GENESIS.TXT", "GEN.TX", "GEN.TXT.importing", ".GEN.TXT", "XYZ.TXT", "GENXTXT", ""})
        EXPECT_EQ(bookOfFileName(n), -1) << n;
}

TEST(BookSum, SizeAndChecksum) {
    // The result is the size in bytes, a space, and a hex checksum. The "ab" and "ba" check shows
    // that order matters, not just content.
    EXPECT_EQ(bookSum(""), "0 cbf29ce484222325");
    EXPECT_EQ(bookSum("a"), "1 af63dc4c8601ec8c");
    EXPECT_NE(bookSum("ab"), bookSum("ba"));
}

// Each case imports afresh, spoils one thing, and reopens the folder without creating it. notWhole
// gives "" or a reason. A stamp without name and created counts as an older import; one with them
// but no book sums counts as unfinished.
TEST_F(BookFolderTest, WholeAndNotWhole) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
        std::string want;  // a piece of the reason, "" for whole
    };
    const std::vector<Case> cases = {
        {"as imported", [](const fs::path&) {}, ""},
        {"a book cut short", [](const fs::path& d) { fs::resize_file(d / "JOH.TXT", 10); },
         "JOH.TXT is damaged (10 bytes where the import wrote"},
        {"a book changed in place",
         [](const fs::path& d) {
             std::string b = slurp(d / "PSA.TXT");
             // The size stays the same, so this case reaches the check of the bytes' sum rather
             // than the size.
             b[10] = 'X';
             spit(d / "PSA.TXT", b);
         },
         "PSA.TXT is damaged (its bytes"},
        {"a book missing", [](const fs::path& d) { fs::remove(d / "REV.TXT"); }, "REV.TXT is missing"},
        {"a folder for a book",
         [](const fs::path& d) {
             fs::remove(d / "GEN.TXT");
             fs::create_directory(d / "GEN.TXT");
         },
         "GEN.TXT is not a plain file"},
        {"no record mark", [](const fs::path& d) { spit(d / "EXO.TXT", "plain words"); },
         "EXO.TXT does not start with the record mark"},
        {"a stamp of an older import",
         [](const fs::path& d) { spit(d / kStampName, "module=InvA\npsalm-titles=0\nbooks=66\nverses=132\n"); },
         "an import of an older version"},
        {"the stamp of an import that did not finish",
         [](const fs::path& d) { spit(d / kStampName, "module=InvA\nname=inva\ncreated=1\n"); },
         "an import into it did not finish"},
        {"no stamp", [](const fs::path& d) { fs::remove(d / kStampName); }, "no import stamp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        importInto(dir, "a");
        c.spoil(dir);
        BookFolder f;
        std::string why;
        std::ostringstream err;
        ASSERT_EQ(f.open(dir.string(), false, err, &why), kOk) << why;
        const std::string reason = f.notWhole();
        if (c.want.empty()) {
            EXPECT_EQ(reason, "");
        } else {
            EXPECT_NE(reason.find(c.want), std::string::npos) << reason;
        }
    }
}

// Listed are a book-named file with words of the user's, a folder, and a symlink, even though the
// link points at book content. Act.txt begins with the record mark, so it counts as an import's
// despite its case. An empty GEN.TXT is not listed. The list comes out in byte order, capitals
// first.
TEST_F(BookFolderTest, FilesNamedLikeBooksThatNoImportMade) {
    spit(dir / "job.txt", "What I think of Job");
    spit(dir / "Act.txt", inventedBook("ACT", "x"));  // an import's, in another case
    spit(dir / "GEN.TXT", "");                        // empty: nothing in it to lose
    fs::create_directory(dir / "LEV.TXT");
    fs::create_symlink(dir / "Act.txt", dir / "EXO.TXT");
    spit(dir / "GENESIS.TXT", "not a book's name");
    spit(dir / ".GEN.TXT.importing", "a leftover");
    BookFolder f;
    std::string why;
    std::ostringstream err;
    ASSERT_EQ(f.open(dir.string(), false, err, &why), kOk) << why;
    EXPECT_EQ(f.foreignBookFiles(), (std::vector<std::string>{"EXO.TXT", "LEV.TXT", "job.txt"}));
    // removeLeftovers deletes .importing temporaries but not GENESIS.TXT, which is not a book's
    // name.
    f.removeLeftovers();
    EXPECT_FALSE(fs::exists(dir / ".GEN.TXT.importing"));
    EXPECT_TRUE(fs::exists(dir / "GENESIS.TXT"));
}

// The second import replaces gen.txt with GEN.TXT, so the same book cannot end up in two
// spellings. It leaves the user's notes.txt alone, and keeps the "name" key from the first stamp
// because importInto starts from the folder's stamp.
TEST_F(BookFolderTest, CommitPutsTheBooksInPlaceAndUndoLeavesTheOldOnes) {
    importInto(dir, "a", [] {
        Stamp s;
        s.set("name", "inva");
        return s;
    }());
    spit(dir / "notes.txt", "mine");
    fs::rename(dir / "GEN.TXT", dir / "gen.txt");  // an import's book in another case
    importInto(dir, "b");
    EXPECT_FALSE(fs::exists(dir / "gen.txt"));
    EXPECT_EQ(slurp(dir / "GEN.TXT"), inventedBook("GEN", "b"));
    EXPECT_EQ(slurp(dir / "notes.txt"), "mine");
    EXPECT_EQ(Stamp::parse(slurp(dir / kStampName)).get("name"), "inva");  // a key of before is kept

    // books written, then a failure: the old ones stay and no temporary is left
    {
        BookFolder f;
        std::string why;
        std::ostringstream err;
        ASSERT_EQ(f.open(dir.string(), false, err, &why), kOk) << why;
        ASSERT_TRUE(f.writeBook("GEN", inventedBook("GEN", "c"), &why)) << why;
        ASSERT_TRUE(f.writeBook("EXO", inventedBook("EXO", "c"), &why)) << why;
        // Books are written to hidden ".CODE.TXT.importing" temporaries until commit. undo deletes
        // them, so the committed GEN.TXT from "b" survives.
        EXPECT_TRUE(fs::exists(dir / ".GEN.TXT.importing"));
        f.undo();
    }
    EXPECT_EQ(slurp(dir / "GEN.TXT"), inventedBook("GEN", "b"));
    for (auto& e : fs::directory_iterator(dir)) EXPECT_NE(e.path().extension(), ".importing") << e.path();
}

TEST_F(BookFolderTest, OpeningFolders) {
    BookFolder missing;
    std::string why;
    std::ostringstream err;
    // A missing folder opened without creation gives kFailed. The reason includes the path, and
    // the folder is not created.
    EXPECT_EQ(missing.open((dir / "none").string(), false, err, &why), kFailed);
    EXPECT_NE(why.find(dir.string() + "/none"), std::string::npos) << why;
    EXPECT_FALSE(fs::exists(dir / "none"));

    fs::create_symlink(dir / "nowhere", dir / "dangling");
    BookFolder dangling;
    // Even with creation allowed, a dangling symlink and a plain file are refused, not replaced.
    EXPECT_EQ(dangling.open((dir / "dangling").string(), true, err, &why), kRefused);
    EXPECT_NE(why.find("symbolic link"), std::string::npos) << why;

    spit(dir / "file", "x");
    BookFolder file;
    EXPECT_EQ(file.open((dir / "file").string(), true, err, &why), kRefused);
    EXPECT_NE(why.find("is not a folder"), std::string::npos) << why;

    BookFolder made;
    // The trailing slash is dropped from path(), and created() reports that open made the folder.
    ASSERT_EQ(made.open((dir / "a" / "b").string() + "/", true, err, &why), kOk) << why;
    EXPECT_TRUE(made.created());
    EXPECT_EQ(made.path(), (dir / "a" / "b").string());
    // the folder is locked while it is open: another import would wait
    const int other = open((dir / "a" / "b").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other, 0);
    // The lock is an exclusive flock on the folder, so a second non-blocking lock from another
    // descriptor fails while the BookFolder is open.
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
    close(other);
    // undo also removes "a", the parent that open had to make.
    made.undo();  // nothing written: the folders it made go again
    EXPECT_FALSE(fs::exists(dir / "a"));
}

TEST_F(BookFolderTest, PruneRemovesWhatAnImportMadeForAModuleThatIsGone) {
    auto stamped = [](const char* name, const char* created) {
        Stamp s;
        s.set("name", name);
        s.set("created", created);
        return s;
    };
    // Of these folders only "gone" is removed: it was created by its import, its module is
    // missing, it holds no user file, and its name matches its stamp. "before" has created=0, so
    // it is only emptied. "mixed" is kept and reported, while "renamed", "Upper" and the link are
    // kept.
    importInto(dir / "gone", "gone", stamped("gone", "1"));        // removed
    importInto(dir / "there", "there", stamped("there", "1"));     // its module is installed
    importInto(dir / "before", "before", stamped("before", "0"));  // emptied, the folder stays
    importInto(dir / "mixed", "mixed", stamped("mixed", "1"));     // holds a file of the user's
    spit(dir / "mixed" / "notes.txt", "mine");
    importInto(dir / "renamed", "renamed", stamped("other-name", "1"));  // moved by the user
    importInto(dir / "Upper", "upper", stamped("Upper", "1"));           // not a Bible's name
    fs::create_directory_symlink("gone", dir / "link");
    spit(dir / "renamed" / ".GEN.TXT.importing", "leftover");

    std::ostringstream out, err;
    auto installed = [](const std::string& m) { return m == "Invthere"; };
    // The predicate receives stamp module names, so only "Invthere", from importInto's "Inv"
    // prefix, counts as installed.
    EXPECT_EQ(pruneBibles(dir.string(), installed, out, err), kOk);
    EXPECT_FALSE(fs::exists(dir / "gone"));
    EXPECT_TRUE(fs::is_directory(dir / "before"));
    EXPECT_TRUE(fs::is_empty(dir / "before"));
    for (const char* kept : {"there", "mixed", "renamed", "Upper"}) {
        EXPECT_TRUE(fs::exists(dir / kept / "GEN.TXT")) << kept;
        EXPECT_TRUE(fs::exists(dir / kept / kStampName)) << kept;
    }
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    EXPECT_NE(out.str().find("removed " + dir.string() + "/gone"), std::string::npos) << out.str();
    EXPECT_NE(err.str().find("kept " + dir.string() + "/mixed"), std::string::npos) << err.str();
    // A data folder that does not exist is nothing to prune and still gives kOk.
    EXPECT_EQ(pruneBibles((dir / "none").string(), installed, out, err), kOk);
}

}  // namespace
