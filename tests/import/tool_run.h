// Helpers of the import tool's tests: running the tool as a process (with its
// own environment, folder, umask and user, or stopped by its test hook and
// killed), invented SWORD modules in a scratch module folder, a picture of a
// folder tree to compare before and after, and the check that a folder holds
// 66 whole books.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <rawtext.h>
#include <versekey.h>

#include "bookfolder.h"
#include "versetext.h"

namespace import_test {

namespace fs = std::filesystem;
using swordimport::BookInfo;
using swordimport::bookOfFileName;
using swordimport::checkBookFile;
using swordimport::kBooks;
using swordimport::kStampName;
using swordimport::Stamp;

// Reads a whole file.
inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void spit(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// --- running the tool

struct Outcome {
    int status = -1;       // the exit status; -1 when it did not exit
    bool stopped = false;  // stopped by the test hook, then killed
    std::string out, err;
};

struct RunHow {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;  // set in the child
    std::vector<std::string> unset;                        // unset in the child
    fs::path cwd;                                          // empty: the test's own
    mode_t umask = 022;
    uid_t uid = 0;           // run as this user and the group of the same id when not 0 (the test must be root)
    bool untilStop = false;  // wait for the test hook's stop, then kill
};

// Runs `exe` as RunHow says; its output goes through files in `logs`.
inline Outcome runProcess(const std::string& exe, const RunHow& how, const fs::path& logs) {
    const fs::path o = logs / "stdout.log", e = logs / "stderr.log";
    const pid_t pid = fork();
    if (pid == 0) {
        const int fo = open(o.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int fe = open(e.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fo < 0 || fe < 0) _exit(125);
        dup2(fo, 1);
        dup2(fe, 2);
        const int null = open("/dev/null", O_RDONLY);
        if (null >= 0) dup2(null, 0);
        for (const auto& kv : how.env) setenv(kv.first.c_str(), kv.second.c_str(), 1);
        for (const auto& k : how.unset) unsetenv(k.c_str());
        umask(how.umask);
        if (how.uid != 0 && (setgroups(0, nullptr) != 0 || setgid(how.uid) != 0 || setuid(how.uid) != 0)) _exit(126);
        if (!how.cwd.empty() && chdir(how.cwd.c_str()) != 0) _exit(124);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(exe.c_str()));
        for (const std::string& a : how.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    Outcome r;
    int st = 0;
    waitpid(pid, &st, how.untilStop ? WUNTRACED : 0);
    if (WIFSTOPPED(st)) {
        r.stopped = true;
        kill(pid, SIGKILL);
        waitpid(pid, &st, 0);
    } else if (WIFEXITED(st)) {
        r.status = WEXITSTATUS(st);
    }
    r.out = slurp(o);
    r.err = slurp(e);
    fs::remove(o);
    fs::remove(e);
    return r;
}

// The uid of the unprivileged user "nobody", 0 when there is none.
inline uid_t nobodyUid() {
    const passwd* pw = getpwnam("nobody");
    return pw != nullptr ? pw->pw_uid : 0;
}

// --- invented modules

// The text of a verse of an invented Bible: its words name the module, so a
// test can tell whose book it reads.
inline std::string verseOf(const std::string& word, int verse) {
    return verse == 1 ? "The " + word + " lamps burned by the seventh gate." : "And the " + word + " oil ran low.";
}

// Makes a RawText module in `dir` with two verses in the first chapter of
// every book (of Genesis alone when `genesisOnly`).
inline void makeTextModule(const fs::path& dir, const std::string& word, bool genesisOnly = false) {
    fs::create_directories(dir);
    sword::RawText::createModule(dir.string().c_str());
    sword::RawText mod(dir.string().c_str());
    sword::VerseKey vk("Gen 1:1");
    for (int t = 1; t <= 2; ++t) {
        vk.setTestament(static_cast<char>(t));
        const int books = vk.getBookMax();
        for (int b = 1; b <= (genesisOnly ? 1 : books); ++b) {
            vk.setTestament(static_cast<char>(t));
            vk.setBook(static_cast<char>(b));
            vk.setChapter(1);
            for (int v = 1; v <= 2; ++v) {
                vk.setVerse(v);
                mod.setKey(vk);
                mod.setEntry(verseOf(word, v).c_str());
            }
        }
    }
}

// The invented modules' configurations, by module name.
inline const std::map<std::string, std::string>& moduleConfs() {
    static const std::map<std::string, std::string> confs = {
        {"TstAlpha",
         "DataPath=./modules/texts/rawtext/alpha/\nModDrv=RawText\nAbbreviation=TA\nDescription=Test Alpha Bible\n"
         "Lang=xx\nVersion=1.0\nCategory=Biblical Texts\nVersification=KJV\nEncoding=UTF-8\n"},
        {"TstBeta",
         "DataPath=./modules/texts/rawtext/beta/\nModDrv=RawText\nAbbreviation=TB\nDescription=Test Beta Bible\n"
         "Lang=yy\nVersion=2.1\nVersification=KJV\nEncoding=UTF-8\n"},
        {"TstGamma",  // the same abbreviation as TstAlpha, in another form
         "DataPath=./modules/texts/rawtext/alpha/\nModDrv=RawText\nAbbreviation=T.A.\nDescription=Test Gamma Bible\n"
         "Lang=xx\nEncoding=UTF-8\n"},
        {"TstPlain", "DataPath=./modules/texts/rawtext/beta/\nModDrv=RawText\nDescription=Test Plain Bible\n"},
        {"TstSparse",  // Genesis alone: fails the check of Exodus
         "DataPath=./modules/texts/rawtext/sparse/\nModDrv=RawText\nAbbreviation=TS\nDescription=Test Sparse\n"},
        {"TstCom", "DataPath=./modules/comments/rawcom/tstcom/\nModDrv=RawCom\nCategory=Commentaries\n"},
        {"TstDict", "DataPath=./modules/lexdict/rawld/tstdict/tstdict\nModDrv=RawLD\n"},
    };
    return confs;
}

// The module texts, made once for the test program in a folder of its own.
inline const fs::path& moduleData() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("swordimport-modules-" + std::to_string(getpid()));
        fs::remove_all(d);
        makeTextModule(d / "texts/rawtext/alpha", "alpha");
        makeTextModule(d / "texts/rawtext/beta", "beta");
        makeTextModule(d / "texts/rawtext/sparse", "sparse", true);
        // readable by every user, as an installed module is (libsword makes its files 0600)
        fs::permissions(d, fs::perms(0755));
        for (auto& e : fs::recursive_directory_iterator(d))
            fs::permissions(e.path(), fs::perms(e.is_directory() ? 0755 : 0644));
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(fs::temp_directory_path() / ("swordimport-modules-" + std::to_string(getpid())), ec);
        });
        return d;
    }();
    return dir;
}

// Makes `root` a SWORD module folder (for SWORD_PATH) that holds `modules`,
// or (when called again) holds them now.
inline void installModules(const fs::path& root, const std::vector<std::string>& modules,
                           const std::map<std::string, std::string>& changed = {}) {
    fs::remove_all(root / "mods.d");
    fs::create_directories(root / "mods.d");
    if (!fs::exists(root / "modules")) fs::create_directory_symlink(moduleData(), root / "modules");
    for (const std::string& m : modules) {
        auto c = changed.find(m);
        spit(root / "mods.d" / (m + ".conf"), "[" + m + "]\n" + (c != changed.end() ? c->second : moduleConfs().at(m)));
    }
}

// --- looking at folders

// One entry of a folder tree as a test compares it.
struct Node {
    char kind = '?';  // f file, d folder, l link
    unsigned mode = 0;
    unsigned uid = 0, gid = 0;
    std::string data;  // a file's bytes, a link's target
    bool operator==(const Node& o) const {
        return kind == o.kind && mode == o.mode && uid == o.uid && gid == o.gid && data == o.data;
    }
};

// Every entry under `root` (not following links), by its path under root.
inline std::map<std::string, Node> picture(const fs::path& root) {
    std::map<std::string, Node> all;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        struct stat st;
        if (lstat(it->path().c_str(), &st) != 0) continue;
        Node n;
        n.mode = st.st_mode & 07777;
        n.uid = st.st_uid;
        n.gid = st.st_gid;
        if (S_ISLNK(st.st_mode)) {
            n.kind = 'l';
            n.data = fs::read_symlink(it->path(), ec).string();
        } else if (S_ISDIR(st.st_mode)) {
            n.kind = 'd';
        } else {
            n.kind = 'f';
            n.data = slurp(it->path());
        }
        all[it->path().lexically_relative(root).string()] = n;
    }
    return all;
}

// The paths whose entries differ between two pictures, for a failure's message.
inline std::string differences(const std::map<std::string, Node>& a, const std::map<std::string, Node>& b) {
    std::string d;
    for (const auto& [path, node] : a) {
        auto it = b.find(path);
        if (it == b.end()) {
            d += " -" + path;
        } else if (!(it->second == node)) {
            d += " ~" + path;
        }
    }
    for (const auto& kv : b)
        if (a.count(kv.first) == 0) d += " +" + kv.first;
    return d;
}

// The entries of `pic` that lie outside the books and stamp of `folder`
// (a path under the picture's root): what an import there may not change.
inline std::map<std::string, Node> notImports(std::map<std::string, Node> pic, const std::string& folder) {
    for (auto it = pic.begin(); it != pic.end();) {
        const fs::path p(it->first);
        const std::string name = p.filename().string();
        const bool inFolder = p.parent_path() == fs::path(folder) || (folder == "." && p.parent_path().empty());
        const bool own = name == swordimport::kStampName || swordimport::bookOfFileName(name) >= 0;
        it = inFolder && own && it->second.kind == 'f' ? pic.erase(it) : std::next(it);
    }
    return pic;
}

// Why `dir` does not hold 66 whole books matching its stamp; "" when it does.
// `word` (when not empty) is the invented module whose text they must hold.
inline std::string wholeBooks(const fs::path& dir, const std::string& word = "") {
    const std::string stamp = slurp(dir / swordimport::kStampName);
    const swordimport::Stamp s = swordimport::Stamp::parse(stamp);
    for (const swordimport::BookInfo& b : swordimport::kBooks) {
        const fs::path p = dir / (std::string(b.code) + ".TXT");
        if (!fs::is_regular_file(fs::symlink_status(p))) return p.string() + " is missing";
        const std::string bytes = slurp(p);
        long n = 0;
        std::string why;
        if (!swordimport::checkBookFile(b.code, bytes, &n, &why)) return why;
        if (s.get(swordimport::bookKey(b.code)) != swordimport::bookSum(bytes))
            return p.string() + " is not what the stamp records";
        if (!word.empty() && bytes.find(" " + word + " ") == std::string::npos)
            return p.string() + " does not hold the " + word + " text";
    }
    return "";
}

// The hidden temporaries an import left in `dir`.
inline std::vector<std::string> temporaries(const fs::path& dir) {
    std::vector<std::string> t;
    for (auto& e : fs::directory_iterator(dir)) {
        const std::string n = e.path().filename().string();
        if (n.size() > 10 && n.compare(n.size() - 10, 10, ".importing") == 0) t.push_back(n);
    }
    return t;
}

// --- a test of the tool

// A fresh scratch folder per test, open to every user (the tool may run as
// "nobody"): the logs in it, the folders a test imports into under root/,
// the invented modules TstAlpha and TstBeta installed in sword/ (SWORD_PATH),
// HOME at home/ and XDG_DATA_HOME unset.
class ToolTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        scratch = fs::temp_directory_path() / ("swordimport-" + std::string(info->test_suite_name()) + "-" +
                                               info->name() + "-" + std::to_string(getpid()));
        fs::remove_all(scratch);
        root = scratch / "root";
        sword = scratch / "sword";
        home = scratch / "home";
        fs::create_directories(root);
        fs::create_directories(home);
        for (const fs::path& p : {scratch, root, home}) fs::permissions(p, open);
        installModules(sword, {"TstAlpha", "TstBeta"});
    }
    void TearDown() override { fs::remove_all(scratch); }

    // Runs the tool with `args` and the test's environment.
    Outcome tool(const std::vector<std::string>& args, RunHow how = {}) const {
        return runExe(SWORDIMPORT_EXE, args, how);
    }

    // Runs `exe` with `args` and the test's environment: SWORD_PATH and HOME
    // as above, XDG_DATA_HOME and the test hook unset, unless `how` names them.
    Outcome runExe(const std::string& exe, const std::vector<std::string>& args, RunHow how) const {
        how.args = args;
        auto named = [&](const std::string& key) {
            for (const auto& kv : how.env)
                if (kv.first == key) return true;
            return std::find(how.unset.begin(), how.unset.end(), key) != how.unset.end();
        };
        if (!named("SWORD_PATH")) how.env.emplace_back("SWORD_PATH", sword.string());
        if (!named("HOME")) how.env.emplace_back("HOME", home.string());
        for (const char* key : {"XDG_DATA_HOME", "SWORDIMPORT_TEST_STOP"})
            if (!named(key)) how.unset.emplace_back(key);
        return runProcess(exe, how, scratch);
    }

    static constexpr fs::perms open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec;
    fs::path scratch, root, sword, home;
};

}  // namespace import_test
