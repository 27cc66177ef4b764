// Bibles by name: the folders NAME/ of book files in the data folders, which
// --bible, LECTERN_BIBLE and the default choose, --bibles lists, and --show
// and the search read side by side. Invented Bibles in made-up data folders
// (the user's through XDG_DATA_HOME, the system's and the installed one
// pointed into the test's scratch folder), each verse's text naming its Bible.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "book_folder.h"
#include "cli/bibles.h"
#include "cli/cli.h"
#include "cli/folders.h"
#include "cli_run.h"
#include "store/store.h"

namespace {

using Lines = std::vector<std::string>;

// A book of these verses ("C:V"), the text of each "BIBLE CODE C:V".
std::string book_of(const std::string& bible, const std::string& code, const Lines& refs) {
    std::string text;
    for (const std::string& r : refs) text += book_record(code + " " + r, bible + " " + code + " " + r);
    return text;
}

// The line --show prints for a verse of a Bible, marked or not.
std::string shown_as(const std::string& bible, const std::string& ref, bool marked = true) {
    const std::string code = ref.substr(0, 3);
    return (marked ? bible + " " : "") + ref + " " + bible + " " + ref;
}

class Bibles : public ::testing::Test {
protected:
    void SetUp() override {
        root = scratch.path();
        user = root + "/xdg/versiculator";
        system = root + "/system";
        installed = root + "/installed";
        for (const std::string& f : {root + "/xdg", user, system, installed}) ASSERT_EQ(mkdir(f.c_str(), 0755), 0) << f;
        env.set("XDG_DATA_HOME", root + "/xdg");
        env.set("HOME", root + "/home");
        env.unset("LECTERN_DIR");
        env.unset("LECTERN_BIBLE");
        env.unset("NO_COLOR");
        saved[0] = system_data_folder;
        saved[1] = installed_data_folder;
        saved[2] = installed_bin_folder;
        system_data_folder = system.c_str();
        installed_data_folder = installed.c_str();
    }
    void TearDown() override {
        SetBookFolder(nullptr);
        system_data_folder = saved[0];
        installed_data_folder = saved[1];
        installed_bin_folder = saved[2];
    }

    // A Bible of this name in the data folder: Genesis 1:1-3 and John 3:16-17
    // unless books says otherwise (a code and its verses), and a stamp when
    // one is given.
    void bible(const std::string& data, const std::string& name,
               std::map<std::string, Lines> books = {{"GEN", {"1:1", "1:2", "1:3"}}, {"JOH", {"3:16", "3:17"}}},
               const std::string& stamp = "") {
        const std::string folder = data + "/" + name;
        mkdir(folder.c_str(), 0755);
        for (const auto& [code, refs] : books)
            scratch.put(folder.substr(root.size() + 1) + "/" + code + ".TXT", book_of(name, code, refs));
        if (!stamp.empty()) scratch.put(folder.substr(root.size() + 1) + "/.import-stamp", stamp);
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
    std::string root, user, system, installed;
    const char* saved[3]{};
    EnvScope env;
};

// The advice of a lectern run from its build, as this test is.
const std::string ADVICE =
    "lectern: import the King James Version with bash tools/import-bible.sh in the source folder (it writes data/, "
    "read with --dir data), or name the folder of the books with --dir DIR or LECTERN_DIR\n";

TEST_F(Bibles, AFolderOfBooksWithABiblesNameIsABible) {
    bible(user, "kjv");
    bible(user, "web");
    bible(system, "web");  // hidden by the user's
    bible(system, "rv1909");
    bible(installed, "a-b_c");
    bible(installed, "KJV");  // another name: the case counts
    // Not Bibles: no book file, a name that cannot be a Bible's, a file.
    ASSERT_EQ(mkdir((user + "/empty").c_str(), 0755), 0);
    scratch.put("xdg/versiculator/empty/notes.txt", "x");
    for (const char* name : {".hidden", "-x", "x-", "a.b", "with blank", "abcdefghijklmnopqrstuvwxyz0123456"})
        bible(user, name);
    scratch.put("xdg/versiculator/file", "x");
    // A link to a Bible's folder is one.
    bible(root, "elsewhere");
    ASSERT_EQ(symlink((root + "/elsewhere").c_str(), (system + "/linked").c_str()), 0);
    const std::vector<Bible> found = named_bibles();
    std::vector<std::string> got;
    for (const Bible& b : found) got.push_back(b.name + " " + b.folder);
    EXPECT_EQ(got, (Lines{"KJV " + installed + "/KJV", "a-b_c " + installed + "/a-b_c", "kjv " + user + "/kjv",
                          "linked " + system + "/linked", "rv1909 " + system + "/rv1909", "web " + user + "/web"}));
    for (const char* name : {"kjv", "rv1909", "a1", "a-b", "a_b", "ABC", "abcdefghijklmnopqrstuvwxyz012345"})
        EXPECT_TRUE(bible_name(name)) << name;
    for (const char* name :
         {"", "-a", "a-", "_a", "a.b", "a/b", "..", ".", "a b", "é", "abcdefghijklmnopqrstuvwxyz0123456"})
        EXPECT_FALSE(bible_name(name)) << name;
}

struct Choice {
    const char* what;
    std::vector<std::string> args;  // before --show "gen 1:1"
    std::map<std::string, std::string> env;
    std::string out;  // what --show "gen 1:1" prints
    std::string err;
};

TEST_F(Bibles, WhichBibleIsRead) {
    bible(user, "web");
    bible(system, "kjv");
    bible(system, "rv1909");
    bible(root, "named", {{"GEN", {"1:1"}}});
    const Choice cases[] = {
        {"kjv without a choice, in a later data folder", {}, {}, "GEN 1:1 kjv GEN 1:1\n", ""},
        {"--bible", {"--bible", "web"}, {}, "GEN 1:1 web GEN 1:1\n", ""},
        {"--bible=", {"--bible=rv1909"}, {}, "GEN 1:1 rv1909 GEN 1:1\n", ""},
        {"--bible in another case", {"--bible", "WEB"}, {}, "GEN 1:1 web GEN 1:1\n", ""},
        {"LECTERN_BIBLE", {}, {{"LECTERN_BIBLE", "rv1909"}}, "GEN 1:1 rv1909 GEN 1:1\n", ""},
        {"LECTERN_BIBLE before LECTERN_DIR",
         {},
         {{"LECTERN_BIBLE", "web"}, {"LECTERN_DIR", root + "/named"}},
         "GEN 1:1 web GEN 1:1\n",
         ""},
        {"LECTERN_DIR before the Bibles by name",
         {},
         {{"LECTERN_DIR", root + "/named"}},
         "GEN 1:1 named GEN 1:1\n",
         ""},
        {"--bible before LECTERN_BIBLE", {"--bible", "web"}, {{"LECTERN_BIBLE", "kjv"}}, "GEN 1:1 web GEN 1:1\n", ""},
        {"--dir before LECTERN_BIBLE",
         {"--dir", root + "/named"},
         {{"LECTERN_BIBLE", "kjv"}},
         "GEN 1:1 named GEN 1:1\n",
         ""},
        {"an empty LECTERN_BIBLE is unset", {}, {{"LECTERN_BIBLE", ""}}, "GEN 1:1 kjv GEN 1:1\n", ""},
        {"--dir and --bible",
         {"--dir", root + "/named", "--bible", "web"},
         {},
         "",
         "lectern: --dir and --bible do not go together: --dir names a folder of book files, --bible a Bible\n"},
        {"no such Bible",
         {"--bible", "nova"},
         {},
         "",
         "lectern: no Bible named 'nova'; the Bibles are: kjv, rv1909, web\n"},
        {"no such Bible in LECTERN_BIBLE",
         {},
         {{"LECTERN_BIBLE", "../named"}},
         "",
         "lectern: no Bible named '../named' (LECTERN_BIBLE); the Bibles are: kjv, rv1909, web\n"},
        {"--bible empty", {"--bible", ""}, {}, "", "lectern: --bible names no Bible (lectern --bibles lists them)\n"},
        {"one of two missing",
         {"--bible", "web", "--bible", "x\x1b"},
         {},
         "",
         "lectern: no Bible named 'x\u2190'; the Bibles are: kjv, rv1909, web\n"},
    };
    for (const Choice& c : cases) {
        SCOPED_TRACE(c.what);
        EnvScope set;
        for (const auto& [name, value] : c.env) set.set(name, value);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--show", "gen 1:1"});
        const Outcome r = cli(args);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.status, c.err.empty() ? 0 : 2);
    }
}

TEST_F(Bibles, TheDefaultInEveryPlace) {
    // Books straight in the user's data folder come before the Bibles by name.
    bible(system, "kjv");
    scratch.put("xdg/versiculator/GEN.TXT", book_of("user", "GEN", {"1:1"}));
    EXPECT_EQ(cli({"--show", "gen 1:1"}).out, "GEN 1:1 user GEN 1:1\n");
    ASSERT_EQ(std::remove((user + "/GEN.TXT").c_str()), 0);
    // The only Bible, whatever its name; books straight in the system's and
    // the installed data folder come after the Bibles by name.
    scratch.put("installed/GEN.TXT", book_of("installed", "GEN", {"1:1"}));
    ASSERT_EQ(std::system(("rm -r '" + system + "/kjv'").c_str()), 0);
    bible(system, "web");
    EXPECT_EQ(cli({"--show", "gen 1:1"}).out, "GEN 1:1 web GEN 1:1\n");
    // Several, none of them kjv: an error that lists them.
    bible(installed, "rv1909");
    Outcome r = cli({"--show", "gen 1:1"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "lectern: there are several Bibles and none is named kjv: choose one with --bible NAME or "
              "LECTERN_BIBLE; the Bibles are: rv1909, web\n");
    // No Bible by name: the books straight in a data folder, the system's first.
    for (const char* name : {"/web", "/rv1909"})
        ASSERT_EQ(std::system(("rm -r '" + (name[1] == 'w' ? system : installed) + name + "'").c_str()), 0);
    EXPECT_EQ(cli({"--show", "gen 1:1"}).out, "GEN 1:1 installed GEN 1:1\n");
    scratch.put("system/GEN.TXT", book_of("system", "GEN", {"1:1"}));
    EXPECT_EQ(cli({"--show", "gen 1:1"}).out, "GEN 1:1 system GEN 1:1\n");
    // The full screen chooses in the same way.
    bible(user, "web");
    FILE* err = std::tmpfile();
    EXPECT_EQ(lectern_screen_folder(nullptr, "web", err), 0);
    EXPECT_EQ(slurp(err), "");
    EXPECT_EQ(genesis(), "web GEN 1:1");
    err = std::tmpfile();
    EXPECT_EQ(lectern_screen_folder(nullptr, "nova", err), 2);
    EXPECT_EQ(slurp(err), "lectern: no Bible named 'nova'; the Bibles are: web\n");
}

TEST_F(Bibles, NoBibleAnywhere) {
    const std::string looked = user + ", " + system + " or " + installed;
    Outcome r = cli({"--bible", "kjv", "--show", "gen 1:1"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "lectern: no Bible named 'kjv': no Bible's folder in " + looked + "\n" + ADVICE);
    r = cli({"--show", "gen 1:1"});
    EXPECT_EQ(r.err, "lectern: no book files (GEN.TXT ... REV.TXT) in the current folder (" + root + "), " + looked +
                         ", nor a Bible's folder in the last three\n" + ADVICE);
    r = cli({"--bibles"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "lectern: no Bibles in " + looked + "\n" + ADVICE);
}

TEST_F(Bibles, TheAdviceOfAnInstalledLectern) {
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = '\0';
    std::string bin = exe;
    bin = bin.substr(0, bin.rfind('/'));
    installed_bin_folder = bin.c_str();  // this test runs from there: it is the installed lectern
    EXPECT_EQ(std::string(import_advice()),
              "lectern: import the King James Version with versiculator-import, or name the folder of the books "
              "with --dir DIR or LECTERN_DIR\n");
    const std::string other = root + "/bin";
    installed_bin_folder = other.c_str();
    EXPECT_EQ(std::string(import_advice()), ADVICE);
}

TEST_F(Bibles, TheList) {
    bible(user, "kjv", {{"GEN", {"1:1", "1:2"}}},
          "module=engKJV2006eb\nname=kjv\ndescription=An invented\tversion \x1b[31m\nlanguage=en\nverses=31102\n");
    bible(system, "kjv", {{"GEN", {"1:1"}}}, "description=hidden\n");  // hidden by the user's
    bible(system, "rv1909", {{"GEN", {"1:1", "1:2"}}, {"EXO", {"1:1"}}},
          "module=spaRV1909eb\r\ndescription= Una versión inventada \r\nlanguage=es\r\nverses=many\r\n");
    bible(installed, "web", {{"JOH", {"3:16"}}});  // no stamp: the verses counted
    scratch.put("installed/REV.TXT", book_of("straight", "REV", {"22:21"}));
    const Outcome r = cli({"--bibles"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(lines(r.out), (Lines{"NAME    LANGUAGE  VERSES  DESCRIPTION                FOLDER",
                                   "kjv     en        31102   An invented\u25cbversion \u2190[31m  " + user + "/kjv",
                                   "rv1909  es        3       Una versión inventada      " + system + "/rv1909",
                                   "web     ?         1       ?                          " + installed + "/web",
                                   "-       ?         1       ?                          " + installed}));
    // Nothing goes with it.
    for (const char* other : {"--count", "--search=a", "--dir=.", "--bible=kjv", "--show=gen"}) {
        const Outcome bad = cli({"--bibles", other});
        EXPECT_EQ(bad.status, 2) << other;
        EXPECT_EQ(bad.err, "lectern: --bibles goes alone\n") << other;
    }
}

TEST_F(Bibles, ShowSideBySide) {
    bible(user, "kjv", {{"GEN", {"1:1", "1:2", "1:3", "2:1"}}, {"JOB", {"38:38", "38:39", "38:40", "39:1"}}});
    bible(user, "rv", {{"GEN", {"1:1", "1:3", "1:4", "2:1"}}, {"JOB", {"38:38", "39:1"}}});
    bible(user, "web", {{"GEN", {"1:2", "1:3", "2:1"}}, {"JOB", {"39:1"}}});
    const std::string gap = " (not in this Bible)";
    struct Case {
        std::vector<std::string> args;
        Lines want;
    };
    const Case cases[] = {
        // Each verse once for each Bible, in the order given, a missing one marked.
        {{"--show", "gen 1:1-2", "--bible", "kjv", "--bible", "rv"},
         {shown_as("kjv", "GEN 1:1"), shown_as("rv", "GEN 1:1"), shown_as("kjv", "GEN 1:2"), "rv GEN 1:2" + gap}},
        {{"--bible", "rv", "--show", "gen 1", "--bible", "kjv", "--bible", "web"},
         {shown_as("rv", "GEN 1:1"), shown_as("kjv", "GEN 1:1"), "web GEN 1:1" + gap, "rv GEN 1:2" + gap,
          shown_as("kjv", "GEN 1:2"), shown_as("web", "GEN 1:2"), shown_as("rv", "GEN 1:3"), shown_as("kjv", "GEN 1:3"),
          shown_as("web", "GEN 1:3"), shown_as("rv", "GEN 1:4"), "kjv GEN 1:4" + gap, "web GEN 1:4" + gap}},
        // A range whose first verse only one Bible has.
        {{"--show", "job 38:39-39:1", "--bible", "rv", "--bible", "kjv"},
         {"rv JOB 38:39" + gap, shown_as("kjv", "JOB 38:39"), "rv JOB 38:40" + gap, shown_as("kjv", "JOB 38:40"),
          shown_as("rv", "JOB 39:1"), shown_as("kjv", "JOB 39:1")}},
        // Verses a Bible lacks at the end of a range, and a whole book.
        {{"--show", "job 38:40", "--bible", "kjv", "--bible", "web"},
         {shown_as("kjv", "JOB 38:40"), "web JOB 38:40" + gap}},
        {{"--show", "job", "--bible", "web", "--bible", "rv"},
         {"web JOB 38:38" + gap, shown_as("rv", "JOB 38:38"), shown_as("web", "JOB 39:1"), shown_as("rv", "JOB 39:1")}},
        // References in the order given; the same Bible twice is read twice.
        {{"--show", "gen 2:1", "--show", "gen 1:3", "--bible", "web", "--bible", "web"},
         {shown_as("web", "GEN 2:1"), shown_as("web", "GEN 2:1"), shown_as("web", "GEN 1:3"),
          shown_as("web", "GEN 1:3")}},
        // One Bible: no marks.
        {{"--show", "gen 1:3", "--bible", "rv"}, {shown_as("rv", "GEN 1:3", false)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        const Outcome r = cli(c.args);
        EXPECT_EQ(lines(r.out), c.want);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
    // In colour the reference is yellow, a missing verse's too; the mark is not coloured.
    const Outcome r = cli({"--show", "gen 1:2", "--bible", "kjv", "--bible", "rv", "--color=always"});
    EXPECT_EQ(r.out, "kjv \x1b[93mGEN 1:2\x1b[0m kjv GEN 1:2\nrv \x1b[93mGEN 1:2\x1b[0m" + gap + "\n");
}

TEST_F(Bibles, ShowSideBySideRefusesBeforeItPrints) {
    bible(user, "kjv", {{"GEN", {"1:1", "1:2"}}, {"JOH", {"3:16"}}});
    bible(user, "rv", {{"GEN", {"1:1", "1:3"}}});
    scratch.put("xdg/versiculator/rv/EXO.TXT",
                book_record("EXO 1:1", "x") + book_record("EXO 1:2", std::string(2100, 'x')));
    scratch.put("xdg/versiculator/kjv/EXO.TXT", book_of("kjv", "EXO", {"1:1", "1:2"}));
    const std::pair<const char*, std::string> cases[] = {
        {"john 3:16", "lectern: --show 'john 3:16': cannot open the book file JOH.TXT (John) in " + user + "/rv"},
        {"gen 1:4", "lectern: --show 'gen 1:4': Genesis 1 has no verse 4"},
        {"gen 2", "lectern: --show 'gen 2': Genesis has no chapter 2"},
        {"exo",
         "lectern: --show 'exo': the book file EXO.TXT (Exodus) holds a record of more than 1998 characters at "
         "EXO 1:2"},
    };
    for (const auto& [ref, message] : cases) {
        SCOPED_TRACE(ref);
        const Outcome r = cli({"--show", "gen 1:1", "--show", ref, "--bible", "kjv", "--bible", "rv"});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, message + "\n");
    }
    // A verse that no Bible lacks: as many Bibles as the store holds books open.
    std::vector<std::string> args = {"--show", "gen 1:1"};
    for (int i = 0; i < 8; ++i) args.insert(args.end(), {"--bible", i % 2 == 0 ? "kjv" : "rv"});
    Outcome r = cli(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(lines(r.out).size(), 8u);
    args.insert(args.end(), {"--bible", "kjv"});
    r = cli(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "lectern: at most 8 Bibles at once\n");
}

TEST_F(Bibles, SearchEachBibleInTurn) {
    for (const char* name : {"kjv", "web", "rv"}) bible(user, name, {});
    scratch.put("xdg/versiculator/kjv/GEN.TXT", book_record("GEN 1:1", "A lamp here.") +
                                                    book_record("GEN 1:2", "No light.") +
                                                    book_record("GEN 1:3", "Another lamp."));
    scratch.put("xdg/versiculator/web/GEN.TXT", book_record("GEN 1:1", "Dark.") + book_record("GEN 1:2", "The lamp."));
    scratch.put("xdg/versiculator/rv/GEN.TXT", book_record("GEN 1:1", "Nothing."));
    Outcome r = cli({"--search", "lamp", "--books", "gen", "--bible", "web", "--bible", "rv", "--bible", "kjv"});
    EXPECT_EQ(r.out, "web GEN 1:2 The lamp.\nkjv GEN 1:1 A lamp here.\nkjv GEN 1:3 Another lamp.\n");
    EXPECT_EQ(r.status, 0);
    r = cli({"--search", "lamp", "--books", "gen", "--count", "--bible", "kjv", "--bible", "rv", "--bible", "web"});
    EXPECT_EQ(r.out, "kjv 2\nrv 0\nweb 1\n");
    EXPECT_EQ(r.status, 0);
    r = cli({"--search", "candle", "--books", "gen", "--count", "--bible", "kjv", "--bible", "web"});
    EXPECT_EQ(r.out, "kjv 0\nweb 0\n");
    EXPECT_EQ(r.status, 1);
    // A book missing in one Bible ends the search there, as with one.
    r = cli({"--search", "lamp", "--books", "gen-exo", "--bible", "kjv", "--bible", "web"});
    EXPECT_EQ(r.out, "kjv GEN 1:1 A lamp here.\nkjv GEN 1:3 Another lamp.\n");
    EXPECT_EQ(r.err, "lectern: cannot open the book file EXO.TXT (Exodus) in " + user + "/kjv\n");
    EXPECT_EQ(r.status, 2);
    // Several Bibles and no search or verses: the full screen takes one.
    r = cli({"--bible", "kjv", "--bible", "web"});
    EXPECT_EQ(r.err, "lectern: the full screen reads one Bible: several go with --show or --search/--any/--phrase\n");
    EXPECT_EQ(r.status, 2);
}

}  // namespace
