// Fuzz target for the command line: random argument vectors through
// lectern_cli, against a small folder of 66 invented books made once at the
// start (the current folder while lectern_cli runs), with a rough folder
// beside them ("--dir rough": a missing book, a directory in a book's place,
// an empty book, a record too long for line, a Ctrl-Z, names in other cases),
// a folder without books, and a user's data folder with a few books and two
// Bibles by name (kjv, and web with more verses).
//
// Input: a flags byte, then up to 8 arguments split by NUL bytes (what
// follows the 8th is not used); "lectern" goes in front.
//   c[0]  bit 0: the verses go to /dev/full, so every write fails
//         bit 1-2: the terminal named by the environment: TERM=xterm,
//                  xterm-256color, COLORTERM=truecolor, or tmux in GNU screen
//         bit 3: the current folder holds no books
//         bit 4: LECTERN_DIR names the rough folder
//         bit 5: XDG_DATA_HOME names a folder whose versiculator/ holds books
//                and the Bibles kjv/ and web/
// Checked: the exit status is 0, 1 or 2; nothing the program writes holds a
// control character but the line feed and, in coloured output, its colour
// sequences, which taken away leave the output of the same run without
// colour; --count writes one number (with one Bible), whose being 0 or not is
// the status, and which is the number of verses the same search writes
// without it (without --context, which writes more verses than it finds);
// --help and --version succeed; a verse drawn by --random is looked at only
// for what every run must hold; an error comes with a message, a
// success without one; the full screen is asked for by no arguments or --dir
// or --bible alone, and the choice of its books' folder fails only with a
// message.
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
int fixturefd = -1;  // the folder of the 66 books
int nobooksfd = -1;  // a folder without books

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

// A verse of nearly the most a record holds: one-letter words, words of more
// than 28 letters, control bytes and bytes from 128 on, by turns.
std::string long_text(int i) {
    std::string t;
    while (t.size() < 1940) {  // with its head, the text is 1,987 characters at most
        switch ((t.size() / 40 + static_cast<std::size_t>(i)) % 4) {
            case 0: t += "a grace "; break;
            case 1: t += std::string(31, 'g') + " lamp "; break;
            case 2: t += "\x01\x1b[2J\x9b\xe9 stone "; break;
            default: t += "A-a;a:a "; break;
        }
    }
    return t;
}

// Book b, n verses of invented text, ten a chapter; book 65 also holds bytes
// that would drive a terminal, and Psalms (18) from its fourth verse long ones.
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
        if (b == 18 && i > 3) text = long_text(i);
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
    for (int b = 0; b < NBOOKS; ++b) put(std::string(booklist[b]) + ".TXT", book_text(b, b == 18 ? 40 : 3 + b % 12));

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
    // Folders for the search for the books: none in nobooks and home, a few
    // in the user's data folder.
    for (const char* d :
         {"/nobooks", "/home", "/xdg", "/xdg/versiculator", "/xdg/versiculator/kjv", "/xdg/versiculator/web"})
        if (mkdir((fixture + d).c_str(), 0755) != 0) std::abort();
    put("nobooks/README", "no books here\n");
    for (int b = 0; b < 5; ++b) {
        put("xdg/versiculator/" + std::string(booklist[b]) + ".TXT", book_text(b, 4));
        put("xdg/versiculator/kjv/" + std::string(booklist[b]) + ".TXT", book_text(b, 12));
        put("xdg/versiculator/web/" + std::string(booklist[b]) + ".TXT", book_text(b, 15));
    }

    fixturefd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    nobooksfd = open((fixture + "/nobooks").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fixturefd < 0 || nobooksfd < 0) std::abort();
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

// The output without its colour sequences (ESC [ digits and semicolons m);
// false when an escape byte stands anywhere else.
bool without_colours(const std::string& o, std::string& plain_text) {
    plain_text.clear();
    for (std::size_t i = 0; i < o.size(); ++i) {
        if (o[i] != '\x1b') {
            plain_text += o[i];
            continue;
        }
        std::size_t j = i + 1;
        if (j >= o.size() || o[j] != '[') return false;
        for (++j; j < o.size() && ((o[j] >= '0' && o[j] <= '9') || o[j] == ';'); ++j) {
        }
        if (j >= o.size() || o[j] != 'm') return false;
        i = j;
    }
    return true;
}

FILE* devfull;

// Runs lectern with these arguments in the books' folder (or the folder
// without books), the verses into o (or to /dev/full with full set) and the
// messages into e; the exit status.
int run_cli(const std::vector<std::string>& args, bool full, bool nobooks, std::string& o, std::string& e) {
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
    if (home < 0 || fchdir(nobooks ? nobooksfd : fixturefd) != 0) std::abort();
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

// Whether the arguments ask for the full screen, and if so the choice of its
// books' folder: only no arguments, or nothing but --dir DIR, ask for it; the
// choice is 0 without a message or 2 with one.
void check_screen_choice(const std::vector<std::string>& args, bool nobooks) {
    std::vector<const char*> argv = {"lectern"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    const char* dir = nullptr;
    const char* bible = nullptr;
    const bool wants = lectern_wants_screen(static_cast<int>(argv.size()) - 1, argv.data(), &dir, &bible);
    const bool only_dir =
        args.empty() || (args.size() == 1 && (args[0].rfind("--dir=", 0) == 0 || args[0].rfind("--bible=", 0) == 0)) ||
        (args.size() == 2 && (args[0] == "--dir" || args[0] == "--bible"));
    if (wants != only_dir)
        fail("the full screen is chosen otherwise than by no arguments or --dir or --bible alone", args);
    if (!wants) return;

    char* errbuf = nullptr;
    std::size_t errlen = 0;
    FILE* err = open_memstream(&errbuf, &errlen);
    if (err == nullptr) std::abort();
    const int home = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (home < 0 || fchdir(nobooks ? nobooksfd : fixturefd) != 0) std::abort();
    const int status = lectern_screen_folder(dir, bible, err);
    SetBookFolder(nullptr);
    if (fchdir(home) != 0) std::abort();
    close(home);
    std::fclose(err);
    const std::string e = errbuf != nullptr ? std::string(errbuf, errlen) : "";
    std::free(errbuf);
    if (status != 0 && status != 2) fail("the screen's folder choice gave a status other than 0 or 2", args);
    if ((status == 2) == e.empty()) fail("the screen's folder choice and its message disagree", args);
    if (!plain(e.data(), e.size())) fail("a message of the screen's folder choice holds a control character", args);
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
    // The environment the program reads.
    static const char* const terms[4][4] = {
        {"xterm", nullptr, nullptr, nullptr},
        {"xterm-256color", nullptr, nullptr, nullptr},
        {"xterm", "truecolor", nullptr, nullptr},
        {"screen-256color", nullptr, "/tmp/tmux-0/default,1,0", "1.pts-0.host"},
    };
    const char* const* t = terms[(data[0] >> 1) & 3];
    setenv("TERM", t[0], 1);
    const char* names[3] = {"COLORTERM", "TMUX", "STY"};
    for (int k = 0; k < 3; ++k) {
        if (t[k + 1] != nullptr)
            setenv(names[k], t[k + 1], 1);
        else
            unsetenv(names[k]);
    }
    if (data[0] & 16)
        setenv("LECTERN_DIR", (fixture + "/rough").c_str(), 1);
    else
        unsetenv("LECTERN_DIR");
    if (data[0] & 32)
        setenv("XDG_DATA_HOME", (fixture + "/xdg").c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    setenv("HOME", (fixture + "/home").c_str(), 1);
    unsetenv("LECTERN_BIBLE");

    const bool full = (data[0] & 1) != 0 && devfull != nullptr;
    const bool nobooks = (data[0] & 8) != 0;
    std::string o, e;
    check_screen_choice(args, nobooks);
    const int status = run_cli(args, full, nobooks, o, e);
    if (std::getenv("CLI_FUZZ_TRACE") !=
        nullptr)  // to look at what a run does: the status, the output's size, the messages
        std::fprintf(stderr, "status %d, %zu bytes out\n%s", status, o.size(), e.c_str());
    if (status < 0 || status > 2) fail("an exit status other than 0, 1 or 2", args);
    std::string uncoloured;
    if (!without_colours(o, uncoloured)) fail("the output holds an escape that is no colour", args);
    if (!plain(uncoloured.data(), uncoloured.size())) fail("the output holds a control character", args);
    if (!plain(e.data(), e.size())) fail("a message holds a control character", args);
    if (status == 2 && e.empty()) fail("an error without a message", args);
    if (status != 2 && !e.empty() && e.find("only the first") == std::string::npos) fail("a message on success", args);

    // What the arguments ask for, read as the option parser reads them (only
    // looked at when it took them: status 0 or 1, or 0 for --show).
    bool help = false, count = false, show = false, colour = false, context = false, random = false;
    int bibles = 0;
    bool list = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool named =
            i + 1 < args.size() && (args[i + 1] == "auto" || args[i + 1] == "always" || args[i + 1] == "never");
        help = help || a == "--help" || a == "-h" || a == "--version";
        count = count || a == "--count" || a == "-c";
        show = show || a == "--show" || a.rfind("--show=", 0) == 0 || a == "--today" || a.rfind("--today=", 0) == 0;
        random = random || a == "--random";
        context = context || a == "--context" || a.rfind("--context=", 0) == 0;
        bibles += a == "--bible" || a.rfind("--bible=", 0) == 0 ? 1 : 0;
        list = list || a == "--bibles";
        if (a == "--color") colour = !named || args[i + 1] == "always";
        if (a.rfind("--color=", 0) == 0) colour = a == "--color=always";
        if (a == "--search" || a == "--any" || a == "--books" || a == "--dir" || a == "--show" || a == "--bible" ||
            a == "--phrase" || a == "--context" || (a == "--color" && named))
            ++i;  // its value
    }
    if (help && !full && status == 0 && o.empty()) fail("--help or --version wrote nothing", args);
    if (help || full || status == 2) return 0;
    if (list) {  // the table of the Bibles, taken only alone
        if (status != 0 || o.empty()) fail("--bibles listed nothing without an error", args);
        return 0;
    }
    if (!colour && uncoloured != o) fail("colour without --color", args);

    if (random) return 0;  // a verse drawn at random: another run draws another
    show = show || random;
    if (count && !show && bibles > 1) return 0;  // a number for each Bible
    if (count && !show) {
        // One number, 0 exactly when the status is 1.
        std::size_t i = 0;
        while (i < o.size() && o[i] >= '0' && o[i] <= '9') ++i;
        if (i == 0 || i + 1 != o.size() || o[i] != '\n') fail("--count wrote something else than a number", args);
        if ((o == "0\n") != (status == 1)) fail("--count and the exit status disagree", args);
        return 0;
    }
    if (o.empty() == (status == 0)) fail("the verses written and the exit status disagree", args);
    if (colour) {
        // The same run without colour writes the output less its colours.
        std::vector<std::string> never = args;
        never.emplace_back("--color=never");
        std::string po, pe;
        if (run_cli(never, false, nobooks, po, pe) != status || pe != e || po != uncoloured)
            fail("the coloured output is not the plain one with colours", args);
    }
    if (!show && bibles <= 1 && !context) {
        // The same search with --count: the number of verses written, the same status and messages.
        std::vector<std::string> counted = args;
        counted.emplace_back("--count");
        std::string co, ce;
        const int cstatus = run_cli(counted, false, nobooks, co, ce);
        std::size_t lines = 0;
        for (char ch : uncoloured) lines += ch == '\n';
        if (cstatus != status || ce != e || co != std::to_string(lines) + "\n")
            fail("--count does not count the verses the search writes", args);
    }
    return 0;
}
