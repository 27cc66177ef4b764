// Runs the import tool on the installed SWORD Bibles and checks the folders it
// writes, byte by byte, the way the reader will take them. Tests whose module
// is not installed are skipped.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kCodes[66] = {"GEN", "EXO", "LEV", "NUM", "DEU", "JOS", "JDG", "RTH", "SA1", "SA2", "KI1",
                                "KI2", "CH1", "CH2", "EZR", "NEH", "EST", "JOB", "PSA", "PRO", "ECC", "SON",
                                "ISA", "JER", "LAM", "EZE", "DAN", "HOS", "JOE", "AMO", "OBA", "JON", "MIC",
                                "NAH", "HAB", "ZEP", "HAG", "ZEC", "MAL", "MAT", "MAR", "LUK", "JOH", "ACT",
                                "ROM", "CO1", "CO2", "GAL", "EPH", "PHI", "COL", "TH1", "TH2", "TI1", "TI2",
                                "TIT", "PHM", "HEB", "JAM", "PE1", "PE2", "JO1", "JO2", "JO3", "JUD", "REV"};

const char* const kKjv = "engKJV2006eb";
const char* const kWeb = "engWEB2015eb";
const char* const kRv1909 = "spaRV1909eb";

// Reads a whole file.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// True when a SWORD configuration file for `module` is installed where
// libsword looks for one.
bool moduleInstalled(const std::string& module) {
    std::vector<fs::path> dirs = {"/usr/share/sword/mods.d", "/usr/local/share/sword/mods.d"};
    if (const char* p = std::getenv("SWORD_PATH")) dirs.push_back(fs::path(p) / "mods.d");
    if (const char* h = std::getenv("HOME")) dirs.push_back(fs::path(h) / ".sword" / "mods.d");
    std::error_code ec;
    for (const fs::path& d : dirs) {
        for (auto& e : fs::directory_iterator(d, ec)) {
            if (slurp(e.path()).find("[" + module + "]") != std::string::npos) return true;
        }
    }
    return false;
}

struct ToolRun {
    int status = -1;
    std::string out, err;
};

// Runs the tool with `args` (already quoted) and collects its output.
ToolRun runTool(const fs::path& work, const std::string& args) {
    fs::path o = work / "stdout.log", e = work / "stderr.log";
    std::string cmd =
        std::string("'") + SWORDIMPORT_EXE + "' " + args + " >'" + o.string() + "' 2>'" + e.string() + "'";
    int rc = std::system(cmd.c_str());
    ToolRun r;
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.out = slurp(o);
    r.err = slurp(e);
    fs::remove(o);
    fs::remove(e);
    return r;
}

// A fresh scratch folder per test: logs live in it, the imports in its
// subfolder "root", so that the test can see everything the tool leaves there.
class ImportTool : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        scratch =
            fs::temp_directory_path() / ("swordimport-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(scratch);
        fs::create_directories(scratch / "root");
    }
    void TearDown() override { fs::remove_all(scratch); }

    // Names in the import root, hidden ones included.
    std::vector<std::string> rootEntries() const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(scratch / "root")) names.push_back(e.path().filename().string());
        return names;
    }

    fs::path scratch;
};

struct Record {
    std::string head;  // "GEN 1:1"
    std::string code;
    int chapter = 0, verse = 0;
    std::vector<std::string> lines;  // without CR LF
    std::size_t chars = 0;           // CR bytes not counted
};

// Splits a book file into records, checking the framing as it goes.
std::vector<Record> records(const std::string& code, const std::string& bytes) {
    std::vector<Record> out;
    EXPECT_FALSE(bytes.empty()) << code;
    if (bytes.empty()) return out;
    EXPECT_EQ(bytes.front(), '\x1F') << code << ": no leading separator";
    EXPECT_NE(bytes.back(), '\x1F') << code << ": separator behind the last record";
    std::size_t start = 1;
    while (start <= bytes.size()) {
        std::size_t stop = bytes.find('\x1F', start);
        if (stop == std::string::npos) stop = bytes.size();
        std::string rec = bytes.substr(start, stop - start);
        start = stop + 1;
        Record r;
        char c3[4] = {};
        int n = std::sscanf(rec.c_str(), "%3s %d:%d", c3, &r.chapter, &r.verse);
        r.code = c3;
        EXPECT_EQ(n, 3) << code << " record " << out.size() + 1 << ": head";
        EXPECT_EQ(r.code, code) << "record " << out.size() + 1;
        r.head = r.code + " " + std::to_string(r.chapter) + ":" + std::to_string(r.verse);
        EXPECT_EQ(rec.rfind(r.head + " ", 0), 0u) << code << ": head not followed by a blank: " << r.head;
        EXPECT_GE(rec.size(), 4u);
        EXPECT_EQ(rec.substr(rec.size() - 4), "\r\n\r\n") << r.head << ": no closing empty line";
        for (char ch : rec)
            if (ch != '\r') ++r.chars;
        // "text CR LF CR LF" gives the lines "text", "" and "" (behind the last break)
        for (std::size_t p = 0;;) {
            std::size_t e = rec.find("\r\n", p);
            if (e == std::string::npos) {
                r.lines.push_back(rec.substr(p));
                break;
            }
            r.lines.push_back(rec.substr(p, e - p));
            p = e + 2;
        }
        out.push_back(r);
    }
    return out;
}

// Checks an import folder as the reader and the word search will use it;
// returns the number of verses.
long verifyFolder(const fs::path& dir) {
    // exactly one file per book, whatever the case of its name
    std::size_t bookFiles = 0;
    for (auto& e : fs::directory_iterator(dir)) {
        std::string n = e.path().filename().string();
        for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (const char* code : kCodes)
            if (n == std::string(code) + ".TXT") ++bookFiles;
    }
    EXPECT_EQ(bookFiles, 66u);
    long verses = 0;
    for (const char* code : kCodes) {
        const std::string bytes = slurp(dir / (std::string(code) + ".TXT"));
        std::vector<Record> recs = records(code, bytes);
        verses += static_cast<long>(recs.size());
        EXPECT_FALSE(recs.empty()) << code;
        int lastC = 0, lastV = 0;
        for (const Record& r : recs) {
            EXPECT_LE(r.chars, 1998u) << r.head;
            EXPECT_TRUE(r.chapter > lastC || (r.chapter == lastC && r.verse > lastV)) << r.head << " out of order";
            lastC = r.chapter;
            lastV = r.verse;
            EXPECT_GE(r.lines.size(), 3u) << r.head;
            if (r.lines.size() < 3) continue;
            EXPECT_TRUE(r.lines.back().empty() && r.lines[r.lines.size() - 2].empty()) << r.head;
            EXPECT_GT(r.lines[0].size(), r.head.size() + 1) << r.head << ": no text";
            for (std::size_t i = 0; i + 2 < r.lines.size(); ++i) {
                const std::string& l = r.lines[i];
                // as printed: the first line as it stands, every later one behind a blank
                std::size_t printed = i == 0 ? l.size() : l.size() + 1;
                EXPECT_LE(printed, 78u) << r.head << " line " << i + 1;
                EXPECT_FALSE(l.empty()) << r.head << " line " << i + 1;
                // markup, paragraph marks (0x14 is the code page's glyph for one),
                // control bytes such as a separator or Ctrl-Z
                for (char ch : l) {
                    auto u = static_cast<unsigned char>(ch);
                    if (u == '<' || u == '>' || u == '{' || u == '}' || u == 0xB6 || u < 0x20 || u == 0x7F) {
                        ADD_FAILURE() << r.head << ": byte " << static_cast<int>(u) << " in the text";
                        break;
                    }
                }
                EXPECT_EQ(l.find("  "), std::string::npos) << r.head << ": blank run";
            }
        }
    }
    return verses;
}

TEST_F(ImportTool, KjvIsCompleteAndWellFormed) {
    if (!moduleInstalled(kKjv)) GTEST_SKIP() << kKjv << " is not installed (sword-text-kjv)";
    // by name, into a data folder: <data>/kjv
    ToolRun r = runTool(scratch, "--into '" + (scratch / "root").string() + "' " + kKjv);
    ASSERT_EQ(r.status, 0) << r.err;
    fs::path out = scratch / "root" / "kjv";
    EXPECT_NE(r.out.find("name    kjv\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("books   66\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("verses  31102\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("bytes   "), std::string::npos) << r.out;

    EXPECT_EQ(verifyFolder(out), 31102);
    std::vector<Record> gen = records("GEN", slurp(out / "GEN.TXT"));
    std::vector<Record> rev = records("REV", slurp(out / "REV.TXT"));
    ASSERT_FALSE(gen.empty());
    ASSERT_FALSE(rev.empty());
    EXPECT_EQ(gen.front().head, "GEN 1:1");
    EXPECT_EQ(rev.back().head, "REV 22:21");
    EXPECT_EQ(gen.size(), 1533u);
    EXPECT_EQ(records("PSA", slurp(out / "PSA.TXT")).size(), 2461u);

    std::string stamp = slurp(out / ".import-stamp");
    for (const char* line : {"module=engKJV2006eb\n", "name=kjv\n", "description=King James Version\n", "language=en\n",
                             "versification=KJV\n", "psalm-titles=0\n", "books=66\n", "verses=31102\n", "created=1\n",
                             "book.GEN=", "book.REV="})
        EXPECT_NE(stamp.find(line), std::string::npos) << line << " in " << stamp;
    EXPECT_EQ(rootEntries(), std::vector<std::string>{"kjv"}) << "work folders left behind";
    EXPECT_EQ(fs::directory_iterator(out) == fs::directory_iterator(), false);
    for (auto& e : fs::directory_iterator(out)) {
        const std::string n = e.path().filename().string();
        EXPECT_TRUE(n == ".import-stamp" || (n.size() == 7 && n.substr(3) == ".TXT")) << n << " left behind";
    }

    // a second run finds it whole
    r = runTool(scratch, "--into '" + (scratch / "root").string() + "' " + kKjv);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("nothing to do"), std::string::npos) << r.out;
}

TEST_F(ImportTool, WebIsWellFormedAndSkipsEmptyVerses) {
    if (!moduleInstalled(kWeb)) GTEST_SKIP() << kWeb << " is not installed (sword-text-web)";
    fs::path out = scratch / "root" / "web";
    ToolRun r = runTool(scratch, "--into '" + (scratch / "root").string() + "' " + kWeb);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(slurp(out / ".import-stamp").find("\nname=web\n"), std::string::npos);
    long verses = verifyFolder(out);
    EXPECT_GT(verses, 31000);
    EXPECT_NE(r.out.find("verses  " + std::to_string(verses) + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("skipped "), std::string::npos) << r.out;
    std::vector<Record> gen = records("GEN", slurp(out / "GEN.TXT"));
    std::vector<Record> rev = records("REV", slurp(out / "REV.TXT"));
    ASSERT_FALSE(gen.empty());
    ASSERT_FALSE(rev.empty());
    EXPECT_EQ(gen.front().head, "GEN 1:1");
    EXPECT_EQ(rev.back().head, "REV 22:21");
    // the module's back matter, filed under the last verse, stays out of it
    EXPECT_EQ(rev.back().lines.size(), 3u);  // one line of text
}

// The text of a record's verse with its lines joined, head left out.
std::string verseText(const Record& r) {
    std::string t = r.lines[0].substr(r.head.size() + 1);
    for (std::size_t i = 1; i + 2 < r.lines.size(); ++i) t += " " + r.lines[i];
    return t;
}

TEST_F(ImportTool, PsalmTitlesOnlyOnRequest) {
    if (!moduleInstalled(kKjv)) GTEST_SKIP() << kKjv << " is not installed (sword-text-kjv)";
    fs::path plain = scratch / "root" / "plain", titled = scratch / "root" / "titled";
    ASSERT_EQ(runTool(scratch, std::string(kKjv) + " '" + plain.string() + "'").status, 0);
    ASSERT_EQ(runTool(scratch, "--psalm-titles " + std::string(kKjv) + " '" + titled.string() + "'").status, 0);
    EXPECT_EQ(verifyFolder(titled), 31102);
    std::vector<Record> a = records("PSA", slurp(plain / "PSA.TXT"));
    std::vector<Record> b = records("PSA", slurp(titled / "PSA.TXT"));
    ASSERT_EQ(a.size(), b.size());
    int longer = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].head, b[i].head);
        std::string ta = verseText(a[i]), tb = verseText(b[i]);
        if (ta == tb) continue;
        ++longer;
        EXPECT_EQ(a[i].verse, 1) << a[i].head << ": only a psalm's first verse may change";
        ASSERT_GT(tb.size(), ta.size() + 1) << a[i].head;
        EXPECT_EQ(tb.substr(tb.size() - ta.size()), ta) << a[i].head << ": title not in front";
    }
    EXPECT_GT(longer, 100);  // most psalms carry a title
    EXPECT_EQ(slurp(plain / "GEN.TXT"), slurp(titled / "GEN.TXT"));
    EXPECT_NE(slurp(titled / ".import-stamp").find("psalm-titles=1\n"), std::string::npos);
}

TEST_F(ImportTool, UnknownModuleIsRefusedAndNothingWritten) {
    fs::path out = scratch / "root" / "data";
    ToolRun r = runTool(scratch, "noSuchBibleModule '" + out.string() + "'");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("noSuchBibleModule"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_TRUE(rootEntries().empty());

    // an existing folder is left as it was
    fs::create_directories(out);
    { std::ofstream(out / "GEN.TXT") << "older"; }
    r = runTool(scratch, "noSuchBibleModule '" + out.string() + "'");
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(slurp(out / "GEN.TXT"), "older");
    EXPECT_EQ(rootEntries(), std::vector<std::string>{"data"});

    // and a bad command line is refused too
    EXPECT_EQ(runTool(scratch, "''").status, 2);  // an empty module name
    EXPECT_EQ(runTool(scratch, "'' '" + out.string() + "'").status, 2);
    EXPECT_NE(runTool(scratch, "--no-such-option engKJV2006eb x").status, 0);
}

TEST_F(ImportTool, SpanishBibleUnderItsName) {
    if (!moduleInstalled(kRv1909)) GTEST_SKIP() << kRv1909 << " is not installed (sword-text-sparv)";
    ToolRun r = runTool(scratch, "--into '" + (scratch / "root").string() + "' " + kRv1909);
    ASSERT_EQ(r.status, 0) << r.err;
    fs::path out = scratch / "root" / "rv1909";
    long verses = verifyFolder(out);
    EXPECT_GT(verses, 31000);
    std::string stamp = slurp(out / ".import-stamp");
    for (const std::string& line :
         std::vector<std::string>{"name=rv1909\n", "language=es\n", "description=Reina Valera 1909\n",
                                  "verses=" + std::to_string(verses) + "\n"})
        EXPECT_NE(stamp.find(line), std::string::npos) << line << " in " << stamp;
    EXPECT_NE(r.out.find("skipped "), std::string::npos) << r.out;
}

// An older folder of books: files of the user's named like books make the
// import refuse, nothing changed; once they are moved away the books are
// written, and the user's other files stay.
TEST_F(ImportTool, ReimportReplacesOnlyBookFilesAnImportMade) {
    if (!moduleInstalled(kKjv)) GTEST_SKIP() << kKjv << " is not installed (sword-text-kjv)";
    fs::path out = scratch / "root" / "data";
    fs::create_directories(out);
    { std::ofstream(out / ".import-stamp") << "module=otherModule\npsalm-titles=0\n"; }
    { std::ofstream(out / "GEN.TXT") << "spoilt"; }
    { std::ofstream(out / "rev.txt") << "\x1FREV 1:1 old\r\n\r\n"; }  // an import's, in lower case
    { std::ofstream(out / "MYNOTES.TXT") << "kept"; }
    { std::ofstream(out / "TITLE.PCX") << "picture"; }
    ToolRun r = runTool(scratch, std::string(kKjv) + " '" + out.string() + "/'");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("GEN.TXT"), std::string::npos) << r.err;
    EXPECT_EQ(slurp(out / "GEN.TXT"), "spoilt");
    EXPECT_TRUE(fs::exists(out / "rev.txt"));

    fs::rename(out / "GEN.TXT", scratch / "GEN.spoilt");
    r = runTool(scratch, std::string(kKjv) + " '" + out.string() + "/'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(verifyFolder(out), 31102);
    EXPECT_FALSE(fs::exists(out / "rev.txt"));
    EXPECT_TRUE(fs::exists(out / "REV.TXT"));
    EXPECT_EQ(slurp(out / "MYNOTES.TXT"), "kept");
    EXPECT_EQ(slurp(out / "TITLE.PCX"), "picture");
    EXPECT_NE(slurp(out / ".import-stamp").find("module=engKJV2006eb\n"), std::string::npos);
    EXPECT_EQ(rootEntries(), std::vector<std::string>{"data"}) << "work folders left behind";
}

}  // namespace
