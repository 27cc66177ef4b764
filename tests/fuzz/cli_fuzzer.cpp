// Fuzz target for the command line: random argument vectors through
// lectern_cli, against a small folder of 66 invented books made once at the
// start (the current folder while lectern_cli runs), with a rough folder
// beside them ("--dir rough": a missing book, a directory in a book's place,
// an empty book, a record too long for line, a Ctrl-Z, names in other cases).
//
// Input: a flags byte, then up to 8 arguments split by NUL bytes (what
// follows the 8th is not used); "lectern" goes in front.
//   c[0]  bit 0: the verses go to /dev/full, so every write fails
// Checked: the exit status is 0, 1 or 2; nothing the program writes holds a
// control character but the line feed; --count writes one number, whose being
// 0 or not is the status, and is the number of verses the same search
// writes without it; --help and --version succeed.
//
// Run by hand, give -artifact_prefix an absolute folder: a fault inside
// lectern_cli happens in the books' folder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/cli.h"
#include "store/store.h"

namespace {

constexpr int MAXARGS = 8;

[[noreturn]] void fail(const char* what, const std::vector<std::string>& args) {
    std::fprintf(stderr, "cli_fuzzer: %s\n  lectern", what);
    for (const std::string& a : args) {
        std::fprintf(stderr, " '");
        for (unsigned char ch : a) std::fprintf(stderr, ch >= 0x20 && ch < 0x7F ? "%c" : "\\x%02x", ch);
        std::fprintf(stderr, "'");
    }
    std::fprintf(stderr, "\n");
    std::abort();
}

// ---- the books' folder -----------------------------------------------------------------

std::string fixture;
int fixturefd = -1;

void put(const std::string& name, const std::string& bytes) {
    const int fd = open((fixture + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        std::perror(name.c_str());
        std::abort();
    }
    close(fd);
}

std::string record(const std::string& head, const std::string& text) {
    std::string r = "\x1f" + head + " ";
    for (char ch : text) {
        if (ch == '\n') r += '\r';
        r += ch;
    }
    return r + "\r\n\r\n";
}

// Book b, n verses of invented text, ten a chapter; book 65 also holds bytes
// that would drive a terminal.
std::string book_text(int b, int n) {
    static const char* const texts[] = {
        "Grace upon the people, and peace.",
        "A lamp unto the feet,\nand grace to all.",
        "Stone and water; the end of the verse.",
        "The LORD is my light 7 times 70.",
    };
    std::string all;
    for (int i = 1; i <= n; ++i) {
        const std::string head =
            std::string(booklist[b]) + " " + std::to_string((i - 1) / 10 + 1) + ":" + std::to_string((i - 1) % 10 + 1);
        std::string text = texts[(b + i) % 4];
        if (b == 65 && i == 2) text += " \x1b[31mred\x07\t\x7f\xff\x80 end\x0c";
        all += record(head, text);
    }
    return all;
}

void remove_fixture() {
    if (fixture.empty()) return;
    CloseBooks();
    std::string cmd = "rm -rf '" + fixture + "'";
    if (std::system(cmd.c_str()) != 0) std::perror("rm");
}

void make_fixture() {
    // In TMPDIR (the fuzz script gives one on tmpfs that it removes), else in /dev/shm or /tmp.
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl;
    char* dir = nullptr;
    for (const char* base : {tmp, "/dev/shm", "/tmp"}) {
        if (base == nullptr || base[0] == '\0') continue;
        tmpl = std::string(base) + "/versiculator-cli-fuzz-XXXXXX";
        if ((dir = mkdtemp(tmpl.data())) != nullptr) break;
    }
    if (dir == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    fixture = dir;
    std::atexit(remove_fixture);
    for (int b = 0; b < NBOOKS; ++b) put(std::string(booklist[b]) + ".TXT", book_text(b, 3 + b % 12));

    // The rough folder: most books as they are, some spoilt.
    if (mkdir((fixture + "/rough").c_str(), 0755) != 0) std::abort();
    for (int b = 0; b < NBOOKS; ++b) {
        const std::string code = booklist[b];
        if (code == "JUD") continue;  // missing
        if (code == "JON") {          // a directory in its place
            if (mkdir((fixture + "/rough/JON.TXT").c_str(), 0755) != 0) std::abort();
            continue;
        }
        std::string text = book_text(b, 5);
        if (code == "OBA") text = book_text(b, 2) + record("OBA 1:3", std::string(2100, 'a')) + book_text(b, 1);
        if (code == "3JO") text.clear();
        if (code == "PHM") text.insert(text.size() / 2, "\x1a");
        std::string name = code + ".TXT";
        if (code == "GEN") name = "gen.txt";
        if (code == "EXO") name = "Exo.Txt";
        put("rough/" + name, text);
    }
    fixturefd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fixturefd < 0) std::abort();
}

// ---- the output ---------------------------------------------------------------------------

// True when text holds no control character but the line feed.
bool plain(const char* text, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if ((ch < 0x20 && ch != '\n') || ch == 0x7F) return false;
    }
    return true;
}

FILE* devfull;

// Runs lectern with these arguments in the books' folder, the verses into o
// (or to /dev/full with full set) and the messages into e; the exit status.
int run_cli(const std::vector<std::string>& args, bool full, std::string& o, std::string& e) {
    std::vector<const char*> argv = {"lectern"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);

    char* outbuf = nullptr;
    char* errbuf = nullptr;
    std::size_t outlen = 0, errlen = 0;
    FILE* out = full ? devfull : open_memstream(&outbuf, &outlen);
    FILE* err = open_memstream(&errbuf, &errlen);
    if (out == nullptr || err == nullptr) std::abort();

    const int home = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (home < 0 || fchdir(fixturefd) != 0) std::abort();
    const int status = lectern_cli(static_cast<int>(argv.size()) - 1, argv.data(), out, err);
    if (fchdir(home) != 0) std::abort();
    close(home);
    if (full) std::clearerr(devfull);
    CloseBooks();

    if (!full) std::fclose(out);
    std::fclose(err);
    o = outbuf != nullptr ? std::string(outbuf, outlen) : "";
    e = errbuf != nullptr ? std::string(errbuf, errlen) : "";
    std::free(outbuf);
    std::free(errbuf);
    return status;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    make_fixture();
    devfull = std::fopen("/dev/full", "w");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return -1;
    std::vector<std::string> args(1);
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] != 0)
            args.back() += static_cast<char>(data[i]);
        else if (args.size() < MAXARGS)
            args.emplace_back();
        else
            break;
    }
    if (size == 1) args.clear();  // lectern with no argument at all
    const bool full = (data[0] & 1) != 0 && devfull != nullptr;
    std::string o, e;
    const int status = run_cli(args, full, o, e);
    if (status < 0 || status > 2) fail("an exit status other than 0, 1 or 2", args);
    if (!plain(o.data(), o.size())) fail("the output holds a control character", args);
    if (!plain(e.data(), e.size())) fail("a message holds a control character", args);
    if (status == 2 && e.empty()) fail("an error without a message", args);
    if (status != 2 && !e.empty() && e.find("only the first") == std::string::npos) fail("a message on success", args);

    // What the arguments ask for, read as the option parser reads them (only
    // looked at when it took them: status 0 or 1).
    bool help = false, count = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        help = help || a == "--help" || a == "-h" || a == "--version";
        count = count || a == "--count" || a == "-c";
        if (a == "--search" || a == "--any" || a == "--books" || a == "--dir") ++i;  // its value
    }
    if (help && !full && status == 0 && o.empty()) fail("--help or --version wrote nothing", args);
    if (!help && count && !full && status != 2) {
        // One number, 0 exactly when the status is 1.
        std::size_t i = 0;
        while (i < o.size() && o[i] >= '0' && o[i] <= '9') ++i;
        if (i == 0 || i + 1 != o.size() || o[i] != '\n') fail("--count wrote something else than a number", args);
        if ((o == "0\n") != (status == 1)) fail("--count and the exit status disagree", args);
    }
    if (!help && !count && !full && status != 2) {
        if (o.empty() == (status == 0)) fail("the verses written and the exit status disagree", args);
        // The same search with --count: the number of verses written, the same status and messages.
        std::vector<std::string> counted = args;
        counted.emplace_back("--count");
        std::string co, ce;
        const int cstatus = run_cli(counted, false, co, ce);
        std::size_t lines = 0;
        for (char ch : o) lines += ch == '\n';
        if (cstatus != status || ce != e || co != std::to_string(lines) + "\n")
            fail("--count does not count the verses the search writes", args);
    }
    return 0;
}
