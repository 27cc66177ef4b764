// The import never harms what is not its own: a table of folders as users
// have them (a private mode, another owner, a link, files of their own named
// like books, a damaged book, an import killed halfway), imported into with
// the tool on invented modules. Everything that is not one of the 66 books or
// the stamp stays as it was: the folder's mode, owner and link, every other
// file; and the books are whole.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "tool_run.h"

namespace import_test {
namespace {

using Setup = std::function<void(const fs::path& root)>;

struct FolderCase {
    const char* name;
    Setup setup;         // makes the folders as the user has them
    std::string target;  // the folder named to the tool, under root ("" when cwd is given)
    std::string books;   // the folder the books land in, under root
    std::vector<std::string> options;
    bool asNobody;  // run as the user "nobody" (the test must be root)
    int status;
    std::string said;  // a piece of what the tool says on stdout or stderr
    bool whole;        // the folder holds TstAlpha's 66 whole books afterwards
    bool unchanged;    // the tree under root is exactly as before (nothing written)
};

class FolderCases : public ToolTest {
protected:
    // An import of `module` into root/`dir`, as a case's earlier state.
    void importBefore(const std::string& module, const std::string& dir) {
        Outcome r = tool({module, (root / dir).string()});
        ASSERT_EQ(r.status, 0) << r.err;
    }
};

TEST_F(FolderCases, EverythingButTheBooksStaysAsItWas) {
    const bool rootUser = geteuid() == 0;
    const uid_t nobody = nobodyUid();
    auto notes = [](const fs::path& dir) {
        fs::create_directories(dir);
        spit(dir / "notes.txt", "my own notes");
        spit(dir / "TITLE.PCX", "a picture");
        spit(dir / ".hidden", "hidden");
    };
    const std::vector<FolderCase> cases = {
        {"a folder of mode 700",
         [&](const fs::path& r) {
             notes(r / "data");
             chmod((r / "data").c_str(), 0700);
         },
         "data",
         "data",
         {},
         false,
         0,
         "books   66",
         true,
         false},
        {"a user's folder, imported by root",
         [&](const fs::path& r) {
             notes(r / "data");
             chmod((r / "data").c_str(), 0750);
             for (const char* n : {"data", "data/notes.txt", "data/TITLE.PCX", "data/.hidden"})
                 if (lchown((r / n).c_str(), nobody, nobody) != 0) ADD_FAILURE() << n;
         },
         "data",
         "data",
         {},
         false,
         0,
         "books   66",
         true,
         false},
        {"a user's folder, imported by the user",
         [&](const fs::path& r) {
             notes(r / "data");
             chmod((r / "data").c_str(), 0700);
             for (const char* n : {"data", "data/notes.txt", "data/TITLE.PCX", "data/.hidden"})
                 if (lchown((r / n).c_str(), nobody, nobody) != 0) ADD_FAILURE() << n;
         },
         "data",
         "data",
         {},
         true,
         0,
         "books   66",
         true,
         false},
        {"a link to the folder",
         [&](const fs::path& r) {
             notes(r / "store");
             spit(r / "store" / "other.doc", "the user's other file");
             fs::create_directory_symlink("store", r / "link");
         },
         "link",
         "store",
         {},
         false,
         0,
         "books   66",
         true,
         false},
        {"a file of the user's named like a book",
         [&](const fs::path& r) {
             notes(r / "data");
             spit(r / "data" / "job.txt", "What I think of Job");
         },
         "data",
         "data",
         {},
         false,
         2,
         "job.txt, which is named like a book file",
         false,
         true},
        {"a user's Act.txt beside an import",
         [&](const fs::path& r) {
             notes(r / "data");
             importBefore("TstBeta", "data");
             spit(r / "data" / "Act.txt", "Acts, as I read them");
         },
         "data",
         "data",
         {},
         false,
         2,
         "Act.txt",
         false,
         true},
        {"a folder in the place of a book",
         [&](const fs::path& r) {
             notes(r / "data");
             fs::create_directories(r / "data" / "GEN.TXT" / "inside");
         },
         "data",
         "data",
         {},
         false,
         2,
         "GEN.TXT",
         false,
         true},
        {"a link in the place of a book",
         [&](const fs::path& r) {
             notes(r / "data");
             spit(r / "elsewhere.txt",
                  "\x1F"
                  "EXO 1:1 a book of the user's elsewhere\r\n\r\n");
             fs::create_symlink("../elsewhere.txt", r / "data" / "EXO.TXT");
         },
         "data",
         "data",
         {},
         false,
         2,
         "EXO.TXT",
         false,
         true},
        {"a damaged book",
         [&](const fs::path& r) {
             notes(r / "data");
             importBefore("TstAlpha", "data");
             fs::resize_file(r / "data" / "JOH.TXT", 20);
         },
         "data",
         "data",
         {},
         false,
         0,
         "JOH.TXT is damaged",
         true,
         false},
        {"a missing book",
         [&](const fs::path& r) {
             notes(r / "data");
             importBefore("TstAlpha", "data");
             fs::remove(r / "data" / "REV.TXT");
         },
         "data",
         "data",
         {},
         false,
         0,
         "REV.TXT is missing",
         true,
         false},
        {"a whole import: nothing to do",
         [&](const fs::path& r) {
             notes(r / "data");
             importBefore("TstAlpha", "data");
         },
         "data",
         "data",
         {},
         false,
         0,
         "nothing to do",
         true,
         true},
        {"--force on a whole import",
         [&](const fs::path& r) {
             notes(r / "data");
             importBefore("TstAlpha", "data");
         },
         "data",
         "data",
         {"--force"},
         false,
         0,
         "books   66",
         true,
         false},
        {"another module's import",
         [&](const fs::path& r) {
             notes(r / "data");
             importBefore("TstBeta", "data");
         },
         "data",
         "data",
         {},
         false,
         0,
         "books   66",
         true,
         false},
        {"an import's books in lower case",
         [&](const fs::path& r) {
             notes(r / "data");
             importBefore("TstBeta", "data");
             fs::rename(r / "data" / "GEN.TXT", r / "data" / "gen.txt");
             fs::rename(r / "data" / "REV.TXT", r / "data" / "Rev.Txt");
         },
         "data",
         "data",
         {},
         false,
         0,
         "books   66",
         true,
         false},
        {"a file in the place of the folder",
         [&](const fs::path& r) { spit(r / "data", "not a folder"); },
         "data",
         "data",
         {},
         false,
         2,
         "exists and is not a folder",
         false,
         true},
        {"a folder the user cannot write",
         [&](const fs::path& r) {
             notes(r / "data");
             chmod((r / "data").c_str(), rootUser ? 0755 : 0555);
         },
         "data",
         "data",
         {},
         rootUser,
         1,
         "cannot write into the folder",
         false,
         true},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        if ((c.asNobody || std::string(c.name).find("a user's folder") == 0) && (!rootUser || nobody == 0)) {
            std::cout << "[ skipped  ] " << c.name << ": needs root and the user nobody\n";
            continue;
        }
        fs::remove_all(root);
        fs::create_directories(root);
        fs::permissions(root, open);
        c.setup(root);
        const auto before = picture(root);
        std::vector<std::string> args = c.options;
        args.push_back("TstAlpha");
        args.push_back((root / c.target).string());
        RunHow how;
        how.uid = c.asNobody ? nobody : 0;
        Outcome r = tool(args, how);
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        EXPECT_NE((r.out + r.err).find(c.said), std::string::npos) << r.out << r.err;
        const auto after = picture(root);
        if (c.unchanged) {
            EXPECT_TRUE(before == after) << "the tree changed:" << differences(before, after);
        } else {
            EXPECT_TRUE(notImports(before, c.books) == notImports(after, c.books))
                << "a file not the import's changed:"
                << differences(notImports(before, c.books), notImports(after, c.books));
        }
        if (c.whole) {
            EXPECT_EQ(wholeBooks(root / c.books, "alpha"), "");
            EXPECT_TRUE(temporaries(root / c.books).empty());
            // the new books belong to the folder's owner
            struct stat folder, book;
            ASSERT_EQ(stat((root / c.books).c_str(), &folder), 0);
            ASSERT_EQ(stat((root / c.books / "GEN.TXT").c_str(), &book), 0);
            EXPECT_EQ(book.st_uid, folder.st_uid);
        }
        chmod((root / "data").c_str(), 0755);  // for the clean-up of a folder not writable
    }
}

TEST_F(FolderCases, MissingFoldersAreMadeWithTheUmask) {
    RunHow how;
    how.umask = 027;
    Outcome r = tool({"TstAlpha", (root / "a" / "b" / "c").string()}, how);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(wholeBooks(root / "a/b/c", "alpha"), "");
    for (const char* d : {"a", "a/b", "a/b/c"}) EXPECT_EQ(fs::status(root / d).permissions(), fs::perms(0750)) << d;
    EXPECT_EQ(fs::status(root / "a/b/c/GEN.TXT").permissions(), fs::perms(0640));
    EXPECT_EQ(Stamp::parse(slurp(root / "a/b/c" / kStampName)).get("created"), "1");

    // a failed import leaves no folder behind that it made
    installModules(sword, {"TstSparse"});
    r = tool({"TstSparse", (root / "x" / "y").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("EXO"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(root / "x"));
}

TEST_F(FolderCases, ReplacedBooksKeepTheirOwnerAndMode) {
    Outcome r = tool({"TstBeta", (root / "data").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    chmod((root / "data" / "GEN.TXT").c_str(), 0600);
    chmod((root / "data" / kStampName).c_str(), 0640);
    r = tool({"TstAlpha", (root / "data").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(fs::status(root / "data/GEN.TXT").permissions(), fs::perms(0600));
    EXPECT_EQ(fs::status(root / "data" / kStampName).permissions(), fs::perms(0640));
    EXPECT_EQ(fs::status(root / "data/EXO.TXT").permissions(), fs::perms(0644));
}

TEST_F(FolderCases, RunFromInsideTheFolder) {
    fs::create_directories(root / "data");
    spit(root / "data" / "notes.txt", "mine");
    struct stat before, after;
    ASSERT_EQ(stat((root / "data").c_str(), &before), 0);
    RunHow how;
    how.cwd = root / "data";
    Outcome r = tool({"TstAlpha", "."}, how);
    ASSERT_EQ(r.status, 0) << r.err;
    r = tool({"TstBeta", "."}, how);  // and once more over the first import
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(stat((root / "data").c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino) << "the folder was replaced";
    EXPECT_EQ(wholeBooks(root / "data", "beta"), "");
    EXPECT_EQ(slurp(root / "data" / "notes.txt"), "mine");
    // by name, from inside the data folder
    r = tool({"--into", ".", "TstAlpha"}, how);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(wholeBooks(root / "data" / "ta", "alpha"), "");
}

// Killed while it writes the temporaries: the old Bible is untouched and
// the next run takes up the import; killed while it renames: the books are
// each whole, some old and some new, the folder counts as damaged and the next
// run imports again.
TEST_F(FolderCases, KilledHalfway) {
    const fs::path data = root / "data";
    Outcome r = tool({"TstAlpha", data.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    spit(data / "notes.txt", "mine");
    const auto before = picture(root);

    RunHow stop;
    stop.untilStop = true;
    stop.env = {{"SWORDIMPORT_TEST_STOP", "temp:30"}};
    r = tool({"TstBeta", data.string()}, stop);
    ASSERT_TRUE(r.stopped) << r.status << r.out << r.err;
    EXPECT_EQ(temporaries(data).size(), 30u);
    auto now = picture(root);
    for (const std::string& t : temporaries(data)) now.erase("data/" + t);
    EXPECT_TRUE(now == before) << "killed before the renames, yet the folder changed:" << differences(before, now);
    EXPECT_EQ(wholeBooks(data, "alpha"), "");

    r = tool({"TstBeta", data.string()});  // the next run
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(wholeBooks(data, "beta"), "");
    EXPECT_TRUE(temporaries(data).empty());

    stop.env = {{"SWORDIMPORT_TEST_STOP", "rename:20"}};
    r = tool({"TstAlpha", data.string()}, stop);
    ASSERT_TRUE(r.stopped) << r.status << r.out << r.err;
    int alpha = 0, beta = 0;
    for (const BookInfo& b : kBooks) {
        const std::string bytes = slurp(data / (std::string(b.code) + ".TXT"));
        long n = 0;
        std::string why;
        EXPECT_TRUE(checkBookFile(b.code, bytes, &n, &why)) << why;  // never half a book
        (bytes.find(" alpha ") != std::string::npos ? alpha : beta)++;
    }
    EXPECT_EQ(alpha, 20);
    EXPECT_EQ(beta, 46);
    EXPECT_EQ(Stamp::parse(slurp(data / kStampName)).get("module"), "TstBeta");
    EXPECT_NE(wholeBooks(data), "");
    EXPECT_EQ(slurp(data / "notes.txt"), "mine");

    r = tool({"TstBeta", data.string()});  // not "nothing to do": the books are not whole
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("is damaged"), std::string::npos) << r.err;
    EXPECT_EQ(wholeBooks(data, "beta"), "");
    EXPECT_TRUE(temporaries(data).empty());
}

// Killed in the first import into a folder it made: the folder holds the
// stamp that names the import and the temporaries, no book; the next run
// finishes it, and --prune would know the folder as the import's.
TEST_F(FolderCases, KilledInTheFirstImport) {
    const fs::path shelf = root / "shelf";
    RunHow stop;
    stop.untilStop = true;
    stop.env = {{"SWORDIMPORT_TEST_STOP", "temp:5"}};
    Outcome r = tool({"--into", shelf.string(), "TstAlpha"}, stop);
    ASSERT_TRUE(r.stopped) << r.status << r.out << r.err;
    EXPECT_EQ(temporaries(shelf / "ta").size(), 5u);
    const Stamp s = Stamp::parse(slurp(shelf / "ta" / kStampName));
    EXPECT_EQ(s.get("module"), "TstAlpha");
    EXPECT_EQ(s.get("created"), "1");
    for (auto& e : fs::directory_iterator(shelf / "ta"))
        EXPECT_LT(bookOfFileName(e.path().filename().string()), 0) << e.path() << ": a book before the renames";

    r = tool({"--into", shelf.string(), "TstAlpha"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("did not finish"), std::string::npos) << r.err;
    EXPECT_EQ(wholeBooks(shelf / "ta", "alpha"), "");
    EXPECT_TRUE(temporaries(shelf / "ta").empty());
}

TEST_F(FolderCases, TheStampKeepsKeysItDoesNotKnow) {
    Outcome r = tool({"TstAlpha", (root / "data").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    spit(root / "data" / kStampName, slurp(root / "data" / kStampName) + "x-shelf=top\n");
    r = tool({"--force", "TstAlpha", (root / "data").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const Stamp s = Stamp::parse(slurp(root / "data" / kStampName));
    EXPECT_EQ(s.get("x-shelf"), "top");
    EXPECT_EQ(s.get("module"), "TstAlpha");
}

}  // namespace
}  // namespace import_test
