// Bibles by name: each module imported into a folder of its own in a data
// folder, named from its abbreviation; the user's data folder by lectern's
// rule; two modules under one name, modules that are not Bibles, --all and
// --prune; and the two scripts in front of the tool. All on invented modules.
#include "tool_run.h"

namespace import_test {
namespace {

class BiblesByName : public ToolTest {};

// Each case's arguments go after "--into shelf", so the folder under the shelf is named by --name
// when it is given, in the two-argument or the "=" form. Otherwise it comes from the module's
// abbreviation, and from the module's own name in lower case when there is none, as TstPlain gives
// tstplain.
TEST_F(BiblesByName, TheNameComesFromTheAbbreviation) {
    installModules(sword, {"TstAlpha", "TstBeta", "TstPlain"});
    struct Case {
        std::vector<std::string> args;
        std::string folder, word, description, language;
    };
    // The field word is what wholeBooks looks for in the books; TstPlain's books carry "beta", so
    // its case expects "beta" and not a word of its own.
    const std::vector<Case> cases = {
        {{"TstAlpha"}, "ta", "alpha", "Test Alpha Bible", "xx"},
        {{"TstBeta"}, "tb", "beta", "Test Beta Bible", "yy"},
        {{"TstPlain"}, "tstplain", "beta", "Test Plain Bible", ""},  // no abbreviation: the module's name
        {{"--name", "my-alpha_2", "TstAlpha"}, "my-alpha_2", "alpha", "Test Alpha Bible", "xx"},
        {{"--name=a1", "TstAlpha"}, "a1", "alpha", "Test Alpha Bible", "xx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        // The module always comes last, after any --name, so c.args.back() is the module name that
        // the stamp's "module" key is checked against.
        std::vector<std::string> args = {"--into", (root / "shelf").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Outcome r = tool(args);
        ASSERT_EQ(r.status, 0) << r.err;
        // The report pads "name" to eight columns before the folder, and the newline is part of
        // the match, so a longer name that only begins with the expected one cannot pass.
        EXPECT_NE(r.out.find("name    " + c.folder + "\n"), std::string::npos) << r.out;
        const fs::path dir = root / "shelf" / c.folder;
        // An empty string from wholeBooks is the passing result here and in every later check.
        EXPECT_EQ(wholeBooks(dir, c.word), "");
        // Every case expects KJV versification, no psalm titles, 66 books and 132 verses. It also
        // expects created=1, because each folder is new to this import; the prune test leaves a
        // folder that existed before its import in place.
        const Stamp s = Stamp::parse(slurp(dir / kStampName));
        EXPECT_EQ(s.get("name"), c.folder);
        EXPECT_EQ(s.get("module"), c.args.back());
        EXPECT_EQ(s.get("description"), c.description);
        EXPECT_EQ(s.get("language"), c.language);
        EXPECT_EQ(s.get("versification"), "KJV");
        EXPECT_EQ(s.get("psalm-titles"), "0");
        EXPECT_EQ(s.get("books"), "66");
        EXPECT_EQ(s.get("verses"), "132");
        EXPECT_EQ(s.get("created"), "1");
    }
}

// Every case must exit with status 2 and write to stderr, and both root and home must stay empty,
// so a refused run creates nothing, not even in the user's default data folder. The cases include
// a name of 33 letters, a second positional folder given as empty, --into together with a
// positional folder, --all with a module or with --name, --prune with --force, and three
// positionals.
TEST_F(BiblesByName, BadNamesAndArgumentsAreRefused) {
    const std::vector<std::vector<std::string>> cases = {
        {"--name", "KJV", "TstAlpha"},   // upper case
        {"--name", "-kjv", "TstAlpha"},  // a dash at the start
        {"--name", "k/v", "TstAlpha"},   // a slash
        {"--name", "", "TstAlpha"},      // empty
        {"--name", std::string(33, 'a'), "TstAlpha"},
        {"--name"},        // no value
        {""},              // an empty module name
        {"TstAlpha", ""},  // an empty folder name
        {"--into", "", "TstAlpha"},
        {"--into", (root / "x").string(), "TstAlpha", (root / "y").string()},
        {"--all", "TstAlpha"},
        {"--all", "--name", "x"},
        {"--prune", "--force"},
        {"a", "b", "c"},
        {"--no-such-option"},
    };
    for (const auto& args : cases) {
        std::string shown;
        // Each argument is quoted so that an empty one still shows in the trace.
        for (const auto& a : args) shown += "'" + a + "' ";
        SCOPED_TRACE(shown);
        Outcome r = tool(args);
        EXPECT_EQ(r.status, 2) << r.out << r.err;
        EXPECT_FALSE(r.err.empty());
        EXPECT_TRUE(fs::is_empty(root));
        EXPECT_TRUE(fs::is_empty(home));
    }
}

// No --into is given, so the data folder comes from the environment. XDG_DATA_HOME is used when it
// is absolute; when it is relative or empty, .local/share under HOME is used instead. In every
// case versiculator/ta is placed beneath it. With HOME unset the run fails with status 2 and
// writes nothing.
TEST_F(BiblesByName, TheUsersDataFolderByLecternsRule) {
    const fs::path cwd = scratch / "cwd";
    fs::create_directories(cwd);
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> env;
        std::vector<std::string> unset;
        int status;
        std::string folder;  // under scratch, "" when nothing is written
    };
    const std::vector<Case> cases = {
        {"XDG_DATA_HOME absolute", {{"XDG_DATA_HOME", (scratch / "xdg").string()}}, {}, 0, "xdg/versiculator/ta"},
        {"XDG_DATA_HOME relative counts as unset",
         {{"XDG_DATA_HOME", "relative"}},
         {},
         0,
         "home/.local/share/versiculator/ta"},
        {"XDG_DATA_HOME empty counts as unset", {{"XDG_DATA_HOME", ""}}, {}, 0, "home/.local/share/versiculator/ta"},
        {"neither XDG_DATA_HOME nor HOME", {}, {"HOME"}, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both candidate folders are cleared, and home is made again, before each run, so a Bible
        // left by an earlier case cannot make this case pass.
        fs::remove_all(home);
        fs::remove_all(scratch / "xdg");
        fs::create_directories(home);
        RunHow how;
        how.cwd = cwd;
        how.env = c.env;
        how.unset = c.unset;
        Outcome r = tool({"TstAlpha"}, how);
        EXPECT_EQ(r.status, c.status) << r.err;
        // The current folder must stay empty, so a relative XDG_DATA_HOME must not be resolved
        // against it.
        EXPECT_TRUE(fs::is_empty(cwd)) << "written into the current folder";
        if (!c.folder.empty()) {
            EXPECT_EQ(wholeBooks(scratch / c.folder, "alpha"), "");
        }
        // and through the installed command
        fs::remove_all(home);
        fs::remove_all(scratch / "xdg");
        fs::create_directories(home);
        // The second pass runs the installed command with the same case variables.
        // VERSICULATOR_SWORDIMPORT is appended to tell it which executable to run, and the same
        // status and folder are expected.
        how.env.emplace_back("VERSICULATOR_SWORDIMPORT", SWORDIMPORT_EXE);
        r = runExe(VERSICULATOR_IMPORT_SCRIPT, {"TstAlpha"}, how);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_TRUE(fs::is_empty(cwd));
        if (!c.folder.empty()) {
            EXPECT_EQ(wholeBooks(scratch / c.folder, "alpha"), "");
        }
    }
}

// TstGamma maps to the same name as TstAlpha. A second import into "ta" must fail with status 2,
// even with --force. The error must name both modules and point to --name, and the tree under root
// must not change at all.
TEST_F(BiblesByName, ASecondModuleUnderTheSameNameIsRefused) {
    installModules(sword, {"TstAlpha", "TstGamma"});
    const std::string shelf = (root / "shelf").string();
    Outcome r = tool({"--into", shelf, "TstAlpha"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto before = picture(root);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--into", shelf, "TstGamma"}, {"--force", "--into", shelf, "TstGamma"}}) {
        r = tool(args);
        EXPECT_EQ(r.status, 2) << r.out << r.err;
        EXPECT_NE(r.err.find("TstAlpha"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("TstGamma"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--name"), std::string::npos) << r.err;
        EXPECT_TRUE(picture(root) == before) << differences(before, picture(root));
    }
    // Under its own name TstGamma imports beside TstAlpha. Its books also carry "alpha", and the
    // earlier folder stays whole.
    r = tool({"--into", shelf, "--name", "tg", "TstGamma"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(wholeBooks(root / "shelf/tg", "alpha"), "");
    EXPECT_EQ(wholeBooks(root / "shelf/ta", "alpha"), "");
}

// A commentary, a dictionary and a module that is not installed each give status 2 and a message
// saying why. Root stays empty, so the shelf named by --into is not created for a refused module.
TEST_F(BiblesByName, ModulesThatAreNotBiblesAreRefusedWithTheirKind) {
    installModules(sword, {"TstCom", "TstDict"});
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"TstCom", "is a commentary"},
        {"TstDict", "is a dictionary"},
        {"NoSuchModule", "no SWORD module named \"NoSuchModule\""},
    };
    for (const auto& [module, said] : cases) {
        SCOPED_TRACE(module);
        Outcome r = tool({"--into", (root / "shelf").string(), module});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(said), std::string::npos) << r.err;
        EXPECT_TRUE(fs::is_empty(root));
    }
}

// A second import of an unchanged module reports "nothing to do". The conf is then edited: the
// replaced span is 11 characters, the length of both "Version=1.0" and "Version=1.1". After that
// edit the module is imported again in full, and the new version is recorded in the stamp.
TEST_F(BiblesByName, ANewVersionOfTheModuleIsImportedAgain) {
    const std::string shelf = (root / "shelf").string();
    Outcome r = tool({"--into", shelf, "TstAlpha"});
    ASSERT_EQ(r.status, 0) << r.err;
    r = tool({"--into", shelf, "TstAlpha"});
    EXPECT_NE(r.out.find("nothing to do"), std::string::npos) << r.out;
    std::string conf = moduleConfs().at("TstAlpha");
    conf.replace(conf.find("Version=1.0"), 11, "Version=1.1");
    installModules(sword, {"TstAlpha"}, {{"TstAlpha", conf}});
    r = tool({"--into", shelf, "TstAlpha"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("books   66"), std::string::npos) << r.out;
    EXPECT_EQ(Stamp::parse(slurp(root / "shelf/ta" / kStampName)).get("module-version"), "1.1");
}

// Six modules are installed, but the summary counts only the five Bibles; TstCom is never tried
// and never mentioned. Status 1 marks a run where some imports failed, which differs from the 2 of
// a refused run. Only three folders exist afterwards, so the two failures leave nothing behind.
TEST_F(BiblesByName, AllImportsEveryBibleAndGoesOnPastOneThatFails) {
    installModules(sword, {"TstAlpha", "TstBeta", "TstCom", "TstGamma", "TstPlain", "TstSparse"});
    const std::string shelf = (root / "shelf").string();
    Outcome r = tool({"--all", "--into", shelf});
    EXPECT_EQ(r.status, 1) << r.out << r.err;  // TstGamma takes TstAlpha's name; TstSparse fails its check
    EXPECT_EQ(wholeBooks(root / "shelf/ta", "alpha"), "");
    EXPECT_EQ(wholeBooks(root / "shelf/tb", "beta"), "");
    EXPECT_EQ(wholeBooks(root / "shelf/tstplain", "beta"), "");
    EXPECT_NE(r.err.find("TstGamma was not imported"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("TstSparse was not imported"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("TstCom"), std::string::npos) << r.err;  // not a Bible: not tried
    EXPECT_NE(r.out.find("3 of 5 Bibles"), std::string::npos) << r.out;
    std::vector<std::string> made;
    for (auto& e : fs::directory_iterator(root / "shelf")) made.push_back(e.path().filename().string());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{"ta", "tb", "tstplain"}));

    // With only these two modules installed, the count becomes "2 of 2", and the earlier tstplain
    // folder is not counted.
    installModules(sword, {"TstAlpha", "TstBeta"});
    r = tool({"--all", "--into", shelf});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("2 of 2 Bibles"), std::string::npos) << r.out;
}

// The shelf is filled with cases that pruning must tell apart. "kept" is a folder that existed
// before its import. "tstplain" gets a file of the user's. "notes" has a book-named file but no
// stamp. "link" points at tb, and "moved" is a Bible imported straight into a folder and then
// moved onto the shelf. Only TstAlpha stays installed before the prune.
TEST_F(BiblesByName, PruneRemovesOnlyWhatAnImportMadeForAModuleThatIsGone) {
    installModules(sword, {"TstAlpha", "TstBeta", "TstPlain"});
    const fs::path shelf = root / "shelf";
    Outcome r = tool({"--all", "--into", shelf.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    fs::create_directories(shelf / "kept");  // there before its import
    r = tool({"--into", shelf.string(), "--name", "kept", "TstBeta"});
    ASSERT_EQ(r.status, 0) << r.err;
    spit(shelf / "tstplain" / "my.txt", "a note of mine");  // a file no import made
    fs::create_directories(shelf / "notes");                // a folder of the user's
    spit(shelf / "notes" / "GEN.TXT",
         "\x1F"
         "GEN 1:1 mine\r\n\r\n");
    fs::create_directory_symlink("tb", shelf / "link");
    fs::create_directories(scratch / "elsewhere");
    // A folder given as a positional argument is an import not by name, so its folder must survive
    // the prune even though its module, TstBeta, is gone.
    r = tool({"TstBeta", (scratch / "elsewhere").string()});  // straight into a folder: not by name
    ASSERT_EQ(r.status, 0) << r.err;
    fs::rename(scratch / "elsewhere", shelf / "moved");

    installModules(sword, {"TstAlpha"});
    const auto before = picture(root);
    // After the prune, tb is gone, kept is emptied but stays, tstplain is kept whole and named on
    // stderr, and ta stays because its module is installed.
    r = tool({"--prune", "--into", shelf.string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_FALSE(fs::exists(shelf / "tb"));         // made by the import: gone
    EXPECT_TRUE(fs::is_directory(shelf / "kept"));  // there before: emptied
    EXPECT_TRUE(fs::is_empty(shelf / "kept"));
    EXPECT_EQ(wholeBooks(shelf / "tstplain", "beta"), "");  // holds a file of the user's: kept whole
    EXPECT_NE(r.err.find("tstplain"), std::string::npos) << r.err;
    EXPECT_EQ(wholeBooks(shelf / "ta", "alpha"), "");  // its module is there
    auto keep = before;
    // rfind with position 0 is a starts-with test. "shelf/tb" without a slash drops the folder's
    // own entry and its contents. "shelf/kept/" drops only the contents, because the folder itself
    // remains. Every other entry, including notes, moved and the now-dangling link, must be
    // unchanged.
    for (auto it = keep.begin(); it != keep.end();)
        it = it->first.rfind("shelf/tb", 0) == 0 || it->first.rfind("shelf/kept/", 0) == 0 ? keep.erase(it)
                                                                                           : std::next(it);
    EXPECT_TRUE(keep == picture(root)) << "something else changed:"
                                       << differences(keep, picture(root));  // the link too, now pointing at nothing

    // --all --prune in one run: the module back, its Bible back
    installModules(sword, {"TstAlpha", "TstBeta"});
    // With --all and --prune together, TstBeta is installed again and its Bible is imported back
    // into tb rather than pruned.
    r = tool({"--all", "--prune", "--into", shelf.string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(wholeBooks(shelf / "tb", "beta"), "");
    // a data folder that is not there is nothing to prune
    r = tool({"--prune", "--into", (root / "none").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fs::exists(root / "none"));
}

// The help text must name each option. An empty module name must give status 2 with its message,
// both through the installed command and through the bash script.
TEST_F(BiblesByName, TheScripts) {
    RunHow how;
    how.env = {{"VERSICULATOR_SWORDIMPORT", SWORDIMPORT_EXE}};
    Outcome r = runExe(VERSICULATOR_IMPORT_SCRIPT, {"--help"}, how);
    EXPECT_EQ(r.status, 0);
    for (const char* o : {"--all", "--prune", "--into", "--name", "--force", "--psalm-titles", "--version"})
        EXPECT_NE(r.out.find(o), std::string::npos) << o;
    r = runExe(VERSICULATOR_IMPORT_SCRIPT, {""}, how);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("the module name is empty"), std::string::npos) << r.err;

    // tools/import-bible.sh: a relative OUTDIR is the caller's, not the project's
    const fs::path cwd = scratch / "cwd";
    fs::create_directories(cwd / "books");
    // The bash script is run from cwd/books with the output folder ".". The books must land there,
    // which shows that a relative output folder is resolved against the caller's current folder. A
    // repeat run reports "nothing to do", and --force imports all 66 books again.
    how.env = {{"BUILD_DIR", VERSICULATOR_BUILD_DIR}};
    how.cwd = cwd / "books";
    r = runExe("/bin/bash", {IMPORT_BIBLE_SH, "TstAlpha", "."}, how);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(wholeBooks(cwd / "books", "alpha"), "");
    r = runExe("/bin/bash", {IMPORT_BIBLE_SH, "TstAlpha", "."}, how);
    EXPECT_NE(r.out.find("nothing to do"), std::string::npos) << r.out;
    r = runExe("/bin/bash", {IMPORT_BIBLE_SH, "TstAlpha", ".", "--force"}, how);
    EXPECT_NE(r.out.find("books   66"), std::string::npos) << r.out;
    r = runExe("/bin/bash", {IMPORT_BIBLE_SH, ""}, how);
    EXPECT_EQ(r.status, 2) << r.out << r.err;
}

}  // namespace
}  // namespace import_test
