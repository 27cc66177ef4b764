// Search from the command line: the book scan of the search screen without
// the screen, for people who want to pipe verses into other tools. The words
// go into the word list as typed words do, the books through FindBooks and
// GetBookNo, and the books are scanned by the same ScanBooks as on the screen.
// --show prints the verses of references, read as the reader reads them.
#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli/bibles.h"
#include "cli/cli.h"
#include "cli/folders.h"
#include "cli/phrases.h"
#include "cli/refs.h"
#include "cli/show.h"
#include "cli/today.h"
#include "platform/colours.h"
#include "platform/cp437.h"
#include "platform/termenv.h"
#include "store/letters.h"
#include "store/scan.h"
#include "store/store.h"
#include "words/words.h"

namespace {

const char* const VERSION_LINE = "lectern " VERSICULATOR_VERSION "\n";

// The help; @STATEDIR@ and @DATADIR@ stand for the system's and the installed
// data folder.
const char* const USAGE =
    "Usage: lectern [--dir DIR | --bible NAME]\n"
    "       lectern [--search WORDS] [--any WORDS] [--phrase TEXT]... [--books RANGE]\n"
    "               [--count] [--context N] [--color[=WHEN]]\n"
    "               [--dir DIR | --bible NAME...]\n"
    "       lectern --show REF [--show REF]... [--color[=WHEN]]\n"
    "               [--dir DIR | --bible NAME...]\n"
    "       lectern --today[=DATE] | --random [--books RANGE]\n"
    "               [--color[=WHEN]] [--dir DIR | --bible NAME...]\n"
    "       lectern --bibles\n"
    "       lectern --help | --version\n"
    "Without arguments, or with nothing but --dir or --bible, lectern is the\n"
    "full-screen reader and search.\n"
    "\n"
    "  --search WORDS  the verses that hold every one of these words\n"
    "  --any WORDS     the verses that hold at least one of these words;\n"
    "                  with --search: every --search word and one --any word\n"
    "  --phrase TEXT   the verses that hold these words one right after another,\n"
    "                  punctuation and line breaks between them left aside; again\n"
    "                  for more; with --search or --any, each phrase must be there\n"
    "                  too\n"
    "  --books RANGE   old, new, one book (john, \"1 john\", JO1) or FROM-TO\n"
    "                  (gen-deu, matthew-acts, -mal, rom-); all books by default\n"
    "  --count         print only the number of matching verses\n"
    "  --context N     N verses of its book before and after each verse found, as\n"
    "                  grep -C prints them: \"--\" between groups that do not meet\n"
    "  --show REF      print the verses of a reference: a book (jude), a chapter\n"
    "                  (\"ps 23\"), chapters (\"ps 23-24\"), a verse (\"john 3:16\") or\n"
    "                  verses (\"john 3:16-18\", \"gen 1:31-2:3\"); books as --books\n"
    "                  takes them. Again for more, printed in the order given;\n"
    "                  not together with a search\n"
    "  --today[=DATE]  print the verse for the day: one of 366 well-known verses,\n"
    "                  chosen by the local date, or by DATE (YYYY-MM-DD)\n"
    "  --random        print a verse drawn at random from --books (all books)\n"
    "  --color[=WHEN]  the references in yellow, the search words in green: WHEN\n"
    "                  is auto (the default: when the output is a terminal and\n"
    "                  NO_COLOR is not set), always (also --color alone) or never\n"
    "  --dir DIR       the folder of the book files, for the full screen too\n"
    "  --bible NAME    the Bible of that name (kjv, web, rv1909 ...), for the full\n"
    "                  screen too. Again for more (up to 8), with --show or a\n"
    "                  search: each verse in each Bible in turn, or each Bible's\n"
    "                  matches, every line starting with the Bible's name\n"
    "  --bibles        list the Bibles by name: name, language, verses,\n"
    "                  description and folder\n"
    "  --help          print this help\n"
    "  --version       print the version\n"
    "\n"
    "The book files (GEN.TXT ... REV.TXT) are read from the folder of --dir, or of\n"
    "the Bible named by --bible or $LECTERN_BIBLE, else from the first of these:\n"
    "the current folder when it holds any of them; $LECTERN_DIR when set;\n"
    "${XDG_DATA_HOME:-$HOME/.local/share}/versiculator when it holds any; the\n"
    "Bible named kjv, else the only Bible; @STATEDIR@\n"
    "and @DATADIR@ when they hold any. A Bible by name\n"
    "is a folder NAME/ of book files in one of these three data folders.\n"
    "versiculator-import MODULE imports a SWORD Bible there (the King James\n"
    "Version without MODULE).\n"
    "\n"
    "Words are whole words of letters and digits, compared without case and\n"
    "accents (coraz\xc3\xb3n, corazon and CORAZ\xc3\x93N are one word); 20 in all at\n"
    "most, phrases' words included, 28 characters each. A word with a '*' right\n"
    "behind it (love*) stands for every word that begins with it. Each verse is\n"
    "printed on one line, as\n"
    "\"JOH 3:16 For God so loved ...\", in UTF-8; with several Bibles as\n"
    "\"kjv JOH 3:16 For God so loved ...\".\n"
    "\n"
    "Examples:\n"
    "  lectern --dir ~/bibles/kjv                  the full screen on these books\n"
    "  lectern --bible web                         the full screen on the Bible web\n"
    "  lectern --search \"jesus wept\" --books new\n"
    "  lectern --any \"faith hope charity\" --count\n"
    "  lectern --phrase \"in the beginning\"\n"
    "  lectern --search \"love*\" --books \"1 john\" --count\n"
    "  lectern --search wept --context 1\n"
    "  lectern --show \"john 3:16\" --show \"ps 23\"\n"
    "  lectern --show \"john 3:16\" --bible kjv --bible rv1909\n"
    "  lectern --search love --color=always | less -R\n"
    "  lectern --bibles\n"
    "  lectern --today --bible web\n"
    "  lectern --random --books psalms\n"
    "\n"
    "Exit status: 0 when a verse matched or was shown, 1 when none matched,\n"
    "2 on an error.\n";

// The help with the data folders in their places.
std::string usage() {
    std::string text = USAGE;
    const std::pair<const char*, const char*> places[] = {{"@STATEDIR@", system_data_folder},
                                                          {"@DATADIR@", installed_data_folder}};
    for (const auto& [mark, folder] : places) {
        const std::size_t at = text.find(mark);
        if (at != std::string::npos) text.replace(at, std::strlen(mark), folder);
    }
    return text;
}

FILE* cliout;  // where the verses go
FILE* clierr;  // where the messages go

char obuf[1 << 16];  // verses on their way out, written in large pieces
std::size_t olen;
bool obroken;  // the reader went away (EPIPE): stop quietly
bool ofailed;  // another write error
int oerrno;    // the error of the write that failed

// One byte of a book file as it goes out: its UTF-8 text and length. Line
// feeds and tabs are blanks, every other control byte and every byte from 127
// on is its code page 437 glyph, so nothing in a book file can drive a terminal.
char glyph[256][4];
int glyphlen[256];

// Fills the glyph table once.
void make_glyphs() {
    if (glyphlen[0] != 0) return;
    for (int b = 0; b < 256; ++b) {
        if (b == '\n' || b == '\t') {
            glyph[b][0] = ' ';
            glyphlen[b] = 1;
        } else if (b >= 0x20 && b < 0x7F) {
            glyph[b][0] = static_cast<char>(b);
            glyphlen[b] = 1;
        } else {
            glyphlen[b] = utf8_encode(cp437_unicode[b], glyph[b]);
        }
    }
}

// Writes what obuf holds; a write error sets obroken or ofailed.
void flush_out() {
    if (olen > 0 && !obroken && !ofailed) {
        errno = 0;
        if (std::fwrite(obuf, 1, olen, cliout) != olen || std::fflush(cliout) != 0) {
            if (errno == EPIPE)
                obroken = true;
            else
                ofailed = true;
            oerrno = errno;
        }
    }
    olen = 0;
}

// Appends n bytes to obuf (n is at most a converted record, far below its size).
void put(const char* s, std::size_t n) {
    if (olen + n > sizeof obuf) flush_out();
    std::memcpy(obuf + olen, s, n);
    olen += n;
}

// The record in line on one line: the reference and the text as they stand,
// line breaks and tabs as blanks, trailing blanks dropped, converted to UTF-8.
void put_record() {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(line);
    std::size_t n = std::strlen(line);
    while (n > 0 && (p[n - 1] == '\n' || p[n - 1] == '\t' || p[n - 1] == ' ')) --n;
    if (olen + 4 * n + 1 > sizeof obuf) flush_out();
    char* o = obuf + olen;
    for (std::size_t i = 0; i < n; ++i) {
        const int len = glyphlen[p[i]];
        std::memcpy(o, glyph[p[i]], 4);  // every entry has room for 4
        o += len;
    }
    *o++ = '\n';
    olen = static_cast<std::size_t>(o - obuf);
}

// The colours of the output, as the full screen shows them: the reference in
// colour 14 (yellow) and the search words in colour 2 (green, in the hue the
// program gives it at start-up), written in the colour form the terminal
// takes (the same rule as the full screen's).
char SGR_YELLOW[24] = "\x1b[93m";
char SGR_GREEN[24] = "\x1b[32m";
const char SGR_RESET[] = "\x1b[0m";

// Sets the two colours' sequences for the colour form of this environment.
void set_colours() {
    struct Hue {
        char* sgr;
        int r, g, b;  // 8-bit levels of the hue on the full screen
        int ansi;     // the SGR number in the 16 colours
    };
    const Hue hues[] = {{SGR_YELLOW, 255, 255, 85, 93}, {SGR_GREEN, 20 * 255 / 63, 41 * 255 / 63, 53 * 255 / 63, 32}};
    const ColourForm form = choose_colour_form(term_env());
    for (const Hue& h : hues) {
        if (form == ColourForm::Direct)
            std::snprintf(h.sgr, sizeof SGR_YELLOW, "\x1b[38;2;%d;%d;%dm", h.r, h.g, h.b);
        else if (form == ColourForm::Xterm256)
            std::snprintf(h.sgr, sizeof SGR_YELLOW, "\x1b[38;5;%dm", xterm256_nearest(h.r, h.g, h.b));
        else
            std::snprintf(h.sgr, sizeof SGR_YELLOW, "\x1b[%dm", h.ansi);
    }
}

// Writes the bytes from to to of the record p at o as put_record does; gives
// the position behind them.
char* put_bytes(char* o, const unsigned char* p, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        std::memcpy(o, glyph[p[i]], 4);
        o += glyphlen[p[i]];
    }
    return o;
}

// Writes the bytes from to to of the record p at o in a colour.
char* put_coloured(char* o, const unsigned char* p, std::size_t from, std::size_t to, const char* sgr) {
    const std::size_t n = std::strlen(sgr);
    std::memcpy(o, sgr, n);
    o = put_bytes(o + n, p, from, to);
    std::memcpy(o, SGR_RESET, sizeof SGR_RESET - 1);
    return o + sizeof SGR_RESET - 1;
}

WordAt recwords[MAXRECWORDS];  // the words of the record being written
char lit[MAXRECWORDS];         // which of them are coloured

// The record in line as put_record writes it, in colour: the reference (its
// first three words) in yellow and, with words_too, the words of its text
// that the search looks for in green: each search word (or each word that
// begins with a search word's beginning), and the words of a phrase where
// they stand as that phrase; the words the matcher takes, found as it finds them.
void put_record_colour(bool words_too) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(line);
    const std::size_t len = std::strlen(line);
    std::size_t n = len;
    while (n > 0 && (p[n - 1] == '\n' || p[n - 1] == '\t' || p[n - 1] == ' ')) --n;
    // Each coloured run is at least one character, and two runs touch only
    // inside a word of more than 28 letters.
    const std::size_t colours = (n / 2 + 2) * (sizeof SGR_GREEN + sizeof SGR_RESET);
    if (olen + 4 * n + 1 + colours > sizeof obuf) flush_out();
    char* o = obuf + olen;
    char wrd[WORDLEN], w2[WORDLEN];
    const char* q = GetNextWord(line, wrd, w2);
    const std::size_t refstart = static_cast<std::size_t>(q - line) - std::strlen(wrd);
    q = GetNextWord(GetNextWord(q, wrd, w2), wrd, w2);
    std::size_t at = 0;  // the next byte to write
    const std::size_t refend = static_cast<std::size_t>(q - line) < n ? static_cast<std::size_t>(q - line) : n;
    if (refstart < refend) {
        o = put_bytes(o, p, 0, refstart);
        o = put_coloured(o, p, refstart, refend, SGR_YELLOW);
        at = refend;
    }
    const int nw = words_too ? record_words(recwords) : 0;
    words_to_colour(recwords, nw, lit);
    for (int k = 0; k < nw; ++k) {
        const auto b = static_cast<std::size_t>(recwords[k].start);
        const std::size_t e = static_cast<std::size_t>(recwords[k].end) < n ? recwords[k].end : n;
        if (lit[k] == 0 || b >= e || b < at) continue;
        o = put_bytes(o, p, at, b);
        o = put_coloured(o, p, b, e, SGR_GREEN);
        at = e;
    }
    o = put_bytes(o, p, at, n);
    *o++ = '\n';
    olen = static_cast<std::size_t>(o - obuf);
}

// A one-line message on the error stream, "lectern: " in front.
[[gnu::format(printf, 1, 2)]] void fail(const char* fmt, ...) {
    std::va_list ap;
    va_start(ap, fmt);
    std::fputs("lectern: ", clierr);
    std::vfprintf(clierr, fmt, ap);
    std::fputc('\n', clierr);
    va_end(ap);
}

// The table index of the book that name stands for (see lookup_book); -1
// with a message when none or several books fit.
int find_book(const char* name, const char* range) {
    if (name[0] == '\0') {
        fail("a book is missing in the range '%s'", shown(range));
        return -1;
    }
    std::string why;
    const int b = lookup_book(name, why);
    if (b < 0) fail("%s", shown(why.c_str()));
    return b;
}

// Copies the text from b to e into out (room for n), blanks at both ends left
// out. False when it does not fit.
bool trimmed(const char* b, const char* e, char* out, std::size_t n) {
    while (b < e && is_blank(static_cast<unsigned char>(*b))) ++b;
    while (e > b && is_blank(static_cast<unsigned char>(e[-1]))) --e;
    const std::size_t len = static_cast<std::size_t>(e - b);
    if (len >= n) return false;
    std::memcpy(out, b, len);
    out[len] = '\0';
    return true;
}

// Reads a book range: old, new, one book, or FROM-TO, where an empty FROM is
// Genesis and an empty TO Revelation; a backwards range is turned round.
// False with a message when a book is not understood.
bool parse_range(const char* text, int& sbo, int& ebo) {
    char whole[64] = "";
    trimmed(text, text + std::strlen(text), whole, sizeof whole);
    if (same_icase(whole, "old")) {
        sbo = 0;
        ebo = 38;
        return true;
    }
    if (same_icase(whole, "new")) {
        sbo = 39;
        ebo = 65;
        return true;
    }
    char from[64], to[64];
    const char* dash = std::strchr(text, '-');
    const char* end = text + std::strlen(text);
    if (!trimmed(text, dash != nullptr ? dash : end, from, sizeof from) ||
        (dash != nullptr && (!trimmed(dash + 1, end, to, sizeof to) || std::strchr(dash + 1, '-') != nullptr))) {
        fail("unknown book range '%s'", shown(text));
        return false;
    }
    if (dash == nullptr) {
        sbo = ebo = find_book(from, text);
        return sbo >= 0;
    }
    sbo = from[0] == '\0' ? 0 : find_book(from, text);
    if (sbo < 0) return false;
    ebo = to[0] == '\0' ? NBOOKS - 1 : find_book(to, text);
    if (ebo < 0) return false;
    if (sbo > ebo) {
        const int t = sbo;
        sbo = ebo;
        ebo = t;
    }
    return true;
}

// When the output is coloured: --color.
enum Colour { COLOUR_AUTO, COLOUR_ALWAYS, COLOUR_NEVER };

// What the command line asks for.
struct Request {
    const char* all = nullptr;         // --search
    const char* any = nullptr;         // --any
    std::vector<const char*> phrases;  // --phrase, in the order given
    long context = -1;                 // --context N: the verses before and after each verse found
    const char* books = nullptr;       // --books
    const char* dir = nullptr;         // --dir
    std::vector<const char*> show;     // --show, in the order given
    std::vector<const char*> bibles;   // --bible, in the order given
    const char* today = nullptr;       // --today: "" for the clock's date, or the date given
    bool random = false;               // --random
    Colour colour = COLOUR_AUTO;
    bool count = false;
    bool list = false;  // --bibles
    bool help = false;
    bool version = false;
};

// True when rq asks for a search: --search, --any or --phrase.
bool searching(const Request& rq) { return rq.all != nullptr || rq.any != nullptr || !rq.phrases.empty(); }

// The Colour a --color value names; false when it names none.
bool colour_named(const char* v, Colour& c) {
    if (std::strcmp(v, "auto") == 0)
        c = COLOUR_AUTO;
    else if (std::strcmp(v, "always") == 0)
        c = COLOUR_ALWAYS;
    else if (std::strcmp(v, "never") == 0)
        c = COLOUR_NEVER;
    else
        return false;
    return true;
}

// The number of --context: digits only, as many as wanted; a number larger
// than any book holds verses counts as the whole book. False with a message
// for anything else.
bool context_number(const char* v, long& n) {
    if (v[0] == '\0' || std::strspn(v, "0123456789") != std::strlen(v)) {
        fail("--context takes a number of verses (0 or more), not '%s'", shown(v));
        return false;
    }
    n = std::strlen(v) > 6 ? 999999 : std::atol(v);
    return true;
}

// Reads the arguments into rq. False with a message on an unknown option, a
// missing or wrong value, an option given twice or a stray argument.
// --show and --bible may be given any number of times, and --color too (the last one
// counts); --color alone is --color=always, and a value behind it as the
// next argument counts when it is auto, always or never.
bool parse_args(int argc, const char* const* argv, Request& rq) {
    struct Valued {
        const char* name;
        const char** to;
    };
    const char* show = nullptr;
    const char* bible = nullptr;
    const char* phrase = nullptr;
    const char* context = nullptr;
    const Valued valued[] = {{"--search", &rq.all}, {"--any", &rq.any},     {"--books", &rq.books},
                             {"--dir", &rq.dir},    {"--show", &show},      {"--bible", &bible},
                             {"--phrase", &phrase}, {"--context", &context}};
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
            rq.help = true;
            continue;
        }
        if (std::strcmp(a, "--version") == 0) {
            rq.version = true;
            continue;
        }
        if (std::strcmp(a, "--count") == 0 || std::strcmp(a, "-c") == 0) {
            rq.count = true;
            continue;
        }
        if (std::strcmp(a, "--bibles") == 0) {
            rq.list = true;
            continue;
        }
        if (std::strcmp(a, "--today") == 0 || std::strncmp(a, "--today=", 8) == 0) {
            rq.today = a[7] == '=' ? a + 8 : "";
            continue;
        }
        if (std::strcmp(a, "--random") == 0) {
            rq.random = true;
            continue;
        }
        if (std::strcmp(a, "--color") == 0) {
            rq.colour = COLOUR_ALWAYS;
            if (i + 1 < argc && colour_named(argv[i + 1], rq.colour)) ++i;
            continue;
        }
        if (std::strncmp(a, "--color=", 8) == 0) {
            if (!colour_named(a + 8, rq.colour)) {
                fail("--color takes auto, always or never, not '%s'", shown(a + 8));
                return false;
            }
            continue;
        }
        bool known = false;
        for (const Valued& v : valued) {
            const std::size_t n = std::strlen(v.name);
            if (std::strncmp(a, v.name, n) != 0 || (a[n] != '\0' && a[n] != '=')) continue;
            known = true;
            const char* value = nullptr;
            if (a[n] == '=') {
                value = a + n + 1;
            } else if (i + 1 < argc) {
                value = argv[++i];
            } else {
                fail("option '%s' needs a value", v.name);
                return false;
            }
            if (v.to == &show) {
                rq.show.push_back(value);
            } else if (v.to == &bible) {
                rq.bibles.push_back(value);
            } else if (v.to == &phrase) {
                rq.phrases.push_back(value);
            } else if (v.to == &context) {
                if (!context_number(value, rq.context)) return false;
            } else if (*v.to != nullptr) {
                fail("option '%s' is given twice", v.name);
                return false;
            }
            *v.to = value;
        }
        if (known) continue;
        if (a[0] == '-')
            fail("unknown option '%s' (see lectern --help)", shown(a));
        else
            fail("unexpected argument '%s': words go behind --search or --any, a reference behind --show", shown(a));
        return false;
    }
    return true;
}

// A word line of the command line in code page 437, as the full screen takes
// typed keys: a UTF-8 character the page has as its byte, a Latin letter it
// lacks as its letters without accents (Ó as O), a combining accent dropped
// (so that a decomposed ó is o), any other character as '?', which parts
// words; a byte that is no UTF-8 as the code page 437 byte it is.
std::string typed_words(const char* arg) {
    std::string out;
    const std::size_t n = std::strlen(arg);
    for (std::size_t i = 0; i < n;) {
        const std::size_t at = i;
        const char32_t cp = utf8_decode(arg, n, &i);
        const int b = unicode_cp437(cp);
        if (cp == 0xFFFD && i == at + 1)
            out += arg[at];
        else if (b >= 0)
            out += static_cast<char>(b);
        else if (const char* base = latin_base(cp))
            out += base;
        else if (cp < 0x300 || cp >= 0x370)
            out += '?';
    }
    return out;
}

// Puts the words of a word line of option opt into Words from entry n on
// (put_line); false with a message for a misplaced '*' or a line without a word.
bool put_option_words(const char* opt, const char* text, int& n, int& seen) {
    std::string why;
    const int got = put_line(typed_words(text).c_str(), n, why);
    if (got < 0) {
        fail("%s '%s': %s", opt, shown(text), why.c_str());
        return false;
    }
    if (got == 0) {
        fail("no word to search for in %s '%s'", opt, shown(text));
        return false;
    }
    seen += got;
    return true;
}

// Sets Words, words, divisor, the mode flags and the phrases from --search,
// --phrase and --any, as the dialog would from its word lines: the words of
// --search and of every phrase are required (the phrases' words must also
// stand as their phrases, which the scan's found hook looks at), the words of
// --any optional. False with a message when a line holds no word, a '*'
// stands where it cannot, or the phrases do not fit into the 20 entries.
bool set_words(const Request& rq) {
    search = 0;
    nphrases = 0;
    int n = 0, seen = 0;
    if (rq.all != nullptr && !put_option_words("--search", rq.all, n, seen)) return false;
    for (const char* text : rq.phrases) {
        const int first = n, before = seen;
        if (!put_option_words("--phrase", text, n, seen)) return false;
        if (seen - before > NWORDS || seen > NWORDS) {
            fail("--phrase '%s': %s", shown(text),
                 seen - before > NWORDS ? "a phrase of more than 20 words"
                                        : "too many words: 20 at most, the phrases' and the others' together");
            return false;
        }
        phrases[nphrases++] = {first, n - first};
    }
    divisor = n;
    if (rq.any != nullptr && !put_option_words("--any", rq.any, n, seen)) return false;
    if (nphrases > 0 && seen > NWORDS) {
        fail("too many words: 20 at most, the phrases' and the others' together");
        return false;
    }
    words = n;
    const bool required = rq.all != nullptr || nphrases > 0;
    hybrid = required && rq.any != nullptr ? 1 : 0;
    cond = required ? 0 : 1;
    cross = hybrid == 0 && (cond == 1 || words > 1) ? 1 : 0;
    if (seen > NWORDS) fail("only the first %d words are searched for", NWORDS);
    return true;
}

// The scan's hooks for the command line.
bool countonly;  // --count: no verse is written
bool coloured;   // the verses go out in colour
long found;      // verses that matched

const char* marker;  // the Bible's name in front of each line, with several Bibles; else null

// Writes the marker of the Bible and a blank, when there is one.
void put_marker() {
    if (marker == nullptr) return;
    put(marker, std::strlen(marker));
    put(" ", 1);
}

long context = -1;           // --context: the verses written before and after each verse found; -1 without
int ctxbook = -1;            // the book whose verses found are in ctxfound
std::vector<long> ctxfound;  // where they start in its file, in order
bool ctxwritten;             // a group of verses has been written
BookFile* ctxfp;             // the book, while its groups are written

// Writes the record of the book in ctxfp that starts at at; coloured when
// it was found and the output is coloured.
void write_record(long at, bool hit) {
    bseek(ctxfp, at);
    if (ReadVerse(ctxfp) == 1) return;
    put_marker();
    if (hit && coloured)
        put_record_colour(true);
    else
        put_record();
}

// Writes the verses found in book ctxbook, each with the --context verses of
// the book before and after it, as grep -C does: the groups in book order, a
// verse written once where groups meet, and a line "--" between groups that
// do not follow on from each other (also from one book to the next).
void write_context() {
    if (ctxbook < 0 || ctxfound.empty() || obroken || ofailed) {
        ctxfound.clear();
        return;
    }
    ctxfp = OpenBook(booklist[ctxbook]);
    if (ctxfp == nullptr) {  // it was there a moment ago: the verses found, at least
        ctxfound.clear();
        return;
    }
    // Where each record of the book starts, and which were found.
    std::vector<long> starts;
    std::vector<char> hit;
    std::size_t f = 0;
    while (!beof(ctxfp)) {
        const long at = btell(ctxfp);
        if (ReadVerse(ctxfp) == 1) break;
        while (f < ctxfound.size() && ctxfound[f] < at) ++f;
        starts.push_back(at);
        hit.push_back(f < ctxfound.size() && ctxfound[f] == at ? 1 : 0);
    }
    const long n = static_cast<long>(starts.size());
    long last = -1;  // the last record written
    for (long i = 0; i < n && !obroken && !ofailed; ++i) {
        const long lo = i - context > last + 1 ? i - context : last + 1;
        const long hi = i + context < n - 1 ? i + context : n - 1;
        if (hit[i] == 0 || hi <= last) continue;
        if (ctxwritten && (last < 0 || lo > last + 1)) put("--\n", 3);
        for (long k = lo; k <= hi; ++k) write_record(starts[k], hit[k] != 0);
        last = hi;
        ctxwritten = true;
    }
    CloseBook(ctxfp);
    ctxfp = nullptr;
    ctxfound.clear();
}

// The next book of the scan: the verses found in the one before go out, with --context.
int cli_book(int b) {
    write_context();
    ctxbook = b;
    return obroken || ofailed ? 1 : 0;
}

// A matching verse, when each phrase stands in it: counted and written, or
// with --context kept for when its book is done; the scan ends once the
// output is gone.
int cli_found(int) {
    if (!phrases_stand()) return 0;
    ++found;
    if (countonly) return 0;
    if (context >= 0) {
        ctxfound.push_back(scanat);
        return 0;
    }
    put_marker();
    if (coloured)
        put_record_colour(true);
    else
        put_record();
    return obroken || ofailed ? 1 : 0;
}

std::string folder;  // the folder of the book files, "" for the current one

// The folder of the book files as a message names it.
const char* folder_named() { return folder.empty() ? "the current folder" : shown(folder.c_str()); }

// Whether the output is coloured: always, never, or with auto when the
// output is a terminal and NO_COLOR is unset or empty.
bool colour_wanted(Colour c) {
    if (c != COLOUR_AUTO) return c == COLOUR_ALWAYS;
    const char* no = std::getenv("NO_COLOR");
    return isatty(fileno(cliout)) != 0 && (no == nullptr || no[0] == '\0');
}

// The reference at the head of the last record of book b that stands before
// its first record over 1,998 characters, into ref (room for 32); empty when
// there is none. Read again only on this error path.
void last_before_long(int b, char* ref) {
    ref[0] = '\0';
    BookFile* fp = OpenBook(booklist[b]);
    if (fp == nullptr) return;
    while (ReadVerse(fp) == 0) {
        char bk[8];
        std::int16_t ch = 0, vs = 0;
        if (scan_head(line, bk, 3, ch, vs) == 3) std::snprintf(ref, 32, "%s %d:%d", bk, ch, vs);
    }
    CloseBook(fp);
}

// A book that cannot be searched to its end ends the search with a message.
int cli_trouble(int b, int t) {
    write_context();
    flush_out();
    if (t == SCAN_NOFILE) {
        fail("cannot open the book file %s.TXT (%s) in %s", booklist[b], booknames[b], folder_named());
    } else if (t == SCAN_NOREAD) {
        fail("cannot read the book file %s.TXT (%s) whole", booklist[b], booknames[b]);
    } else {
        char ref[32];
        last_before_long(b, ref);
        if (ref[0] != '\0')
            fail(
                "the book file %s.TXT (%s) holds a record of more than 1998 characters after %s; "
                "the rest of the book was not searched",
                booklist[b], booknames[b], ref);
        else
            fail(
                "the book file %s.TXT (%s) holds a record of more than 1998 characters at its start; "
                "the book was not searched",
                booklist[b], booknames[b]);
    }
    return 1;
}

// A verse of --show, without the search words; the walk ends once the
// output is gone.
int show_verse() {
    put_marker();
    if (coloured)
        put_record_colour(false);
    else
        put_record();
    return obroken || ofailed ? 1 : 0;
}

// The message for a reference whose verses could not be read (a ShowTrouble).
void show_trouble(const char* ref, const VerseRange& r, int t, const char* where) {
    const char* code = booklist[r.book];
    const char* name = booknames[r.book];
    switch (t) {
        case SHOW_NOFILE:
            fail("--show '%s': cannot open the book file %s.TXT (%s) in %s", shown(ref), code, name, folder_named());
            break;
        case SHOW_NOREAD:
            fail("--show '%s': cannot read the book file %s.TXT (%s) whole", shown(ref), code, name);
            break;
        case SHOW_LONG:
            fail("--show '%s': the book file %s.TXT (%s) holds a record of more than 1998 characters%s%s", shown(ref),
                 code, name, where[0] != '\0' ? " at " : " in the range", where);
            break;
        case SHOW_NOCHAPTER: fail("--show '%s': %s has no chapter %d", shown(ref), name, r.ch1); break;
        case SHOW_NOVERSE: fail("--show '%s': %s %d has no verse %d", shown(ref), name, r.ch1, r.vs1); break;
        default:
            if (r.ch1 == 0)
                fail("--show '%s': the book file %s.TXT (%s) holds no verse", shown(ref), code, name);
            else
                fail("--show '%s': there is no verse in that range", shown(ref));
            break;
    }
}

constexpr int MAXBIBLES = 8;  // Bibles side by side: each holds a book open

std::vector<Bible> bibles;  // the Bibles read, in the order given

// Makes the store read from Bible i, which then names the folder in
// messages and marks the lines when there are several. 0, or 2 after a message.
int use_bible(std::size_t i) {
    folder = bibles[i].folder;
    marker = bibles.size() > 1 ? bibles[i].name.c_str() : nullptr;
    if (SetBookFolder(folder.c_str()) == 0) return 0;
    fail("cannot use the folder '%s': %s", shown(folder.c_str()), std::strerror(errno));
    return 2;
}

// Reads range r of the reference ref through in every Bible without printing:
// every book file opens and reads to the range's end, and at least one
// Bible holds its first verse (its first chapter, when it names no verse).
// 0, or 2 after a message.
int check_side_by_side(const char* ref, const VerseRange& r) {
    bool first = false, chapter = false;
    long count = 0;
    char where[32];
    for (std::size_t i = 0; i < bibles.size(); ++i) {
        if (use_bible(i) != 0) return 2;
        RangeWalk w;
        int t = walk_open(w, r, false, where);
        first = first || w.first;
        chapter = chapter || w.chapter;
        for (bool got = true; t == SHOW_OK && got; count += got ? 1 : 0) t = walk_next(w, got, where);
        walk_close(w);
        if (t != SHOW_OK) {
            show_trouble(ref, r, t, where);
            return 2;
        }
    }
    const int t = !first ? (chapter ? SHOW_NOVERSE : SHOW_NOCHAPTER) : count == 0 ? SHOW_EMPTY : SHOW_OK;
    if (t == SHOW_OK) return 0;
    show_trouble(ref, r, t, where);
    return 2;
}

// One Bible's place in the verses side by side.
struct Side {
    RangeWalk w;
    bool has = false;  // rec holds its next verse, of chapter ch and verse vs
    std::int16_t ch = 0, vs = 0;
    char rec[LINELEN];
};
Side sides[MAXBIBLES];

// Prints range r of the reference ref side by side: verse by verse in
// chapter and verse order, each verse once for each Bible in the order
// given, or, for a Bible that lacks it, its reference marked as missing.
// 0, or 2 after a message.
int print_side_by_side(const char* ref, const VerseRange& r) {
    char where[32];
    int t = SHOW_OK;
    for (std::size_t i = 0; i < bibles.size() && t == SHOW_OK; ++i) {
        sides[i].has = false;
        if (use_bible(i) != 0) return 2;
        t = walk_open(sides[i].w, r, false, where);
    }
    while (t == SHOW_OK && !obroken && !ofailed) {
        const Side* least = nullptr;  // the first verse to come
        for (std::size_t i = 0; i < bibles.size() && t == SHOW_OK; ++i) {
            Side& sd = sides[i];
            bool got = false;
            if (!sd.has && sd.w.fp != nullptr) t = walk_next(sd.w, got, where);
            if (got) {
                sd.has = true;
                sd.ch = sd.w.ch;
                sd.vs = sd.w.vs;
                std::memcpy(sd.rec, line, sizeof sd.rec);
            }
            if (t != SHOW_OK) use_bible(i);  // names its folder in the message
            if (sd.has && (least == nullptr || sd.ch < least->ch || (sd.ch == least->ch && sd.vs < least->vs)))
                least = &sd;
        }
        if (t != SHOW_OK || least == nullptr) break;
        const std::int16_t ch = least->ch, vs = least->vs;
        for (std::size_t i = 0; i < bibles.size(); ++i) {
            Side& sd = sides[i];
            marker = bibles[i].name.c_str();
            if (sd.has && sd.ch == ch && sd.vs == vs) {
                std::memcpy(line, sd.rec, sizeof line);
                sd.has = false;
            } else {
                std::snprintf(line, sizeof line, "%s %d:%d (not in this Bible)\n", booklist[r.book], ch, vs);
            }
            show_verse();
        }
    }
    for (std::size_t i = 0; i < bibles.size(); ++i) walk_close(sides[i].w);
    if (t == SHOW_OK) return 0;
    flush_out();
    show_trouble(ref, r, t, where);
    return 2;
}

// --show: every reference is read through first without printing, so that
// a bad one prints nothing at all; then their verses go out as they are read,
// in the order given, in memory that does not grow with the output.
int run_show(const Request& rq) {
    if (searching(rq)) {
        fail("use --show or --search/--any/--phrase, not both");
        return 2;
    }
    if (rq.books != nullptr || rq.count || rq.context >= 0) {
        fail("%s goes with --search, --any or --phrase, not with --show", rq.books != nullptr ? "--books"
                                                                          : rq.count          ? "--count"
                                                                                              : "--context");
        return 2;
    }
    std::vector<VerseRange> ranges(rq.show.size());
    for (std::size_t i = 0; i < rq.show.size(); ++i) {
        std::string why;
        if (!parse_reference(rq.show[i], ranges[i], why)) {
            fail("--show '%s': %s", shown(rq.show[i]), shown(why.c_str()));
            return 2;
        }
    }
    if (choose_bibles(rq.dir, rq.bibles, bibles, clierr) != 0) return 2;
    folder = bibles[0].folder;
    make_glyphs();
    coloured = colour_wanted(rq.colour);
    if (coloured) set_colours();
    const bool side = bibles.size() > 1;
    long count = 0;
    char where[32];
    std::set<std::array<int, 5>> seen;  // a range given again is not read through again
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const VerseRange& r = ranges[i];
        if (!seen.insert({r.book, r.ch1, r.vs1, r.ch2, r.vs2}).second) continue;
        if (side) {
            if (check_side_by_side(rq.show[i], r) != 0) return 2;
            continue;
        }
        const int t = walk_range(r, nullptr, count, where);
        if (t != SHOW_OK) {
            show_trouble(rq.show[i], r, t, where);
            return 2;
        }
    }
    for (std::size_t i = 0; i < ranges.size() && !obroken && !ofailed; ++i) {
        if (side) {
            if (print_side_by_side(rq.show[i], ranges[i]) != 0) return 2;
            continue;
        }
        const int t = walk_range(ranges[i], show_verse, count, where);
        if (t != SHOW_OK) {  // the book changed since it was read through
            flush_out();
            show_trouble(rq.show[i], ranges[i], t, where);
            return 2;
        }
    }
    flush_out();
    if (ofailed) {
        fail("cannot write the output: %s", std::strerror(oerrno));
        return 2;
    }
    return 0;
}

// --bibles: the table of the Bibles by name, and of the books straight in a
// data folder. 2 after a message when there is none.
int run_list(const Request& rq) {
    if (searching(rq) || !rq.show.empty() || rq.books != nullptr || rq.count || rq.context >= 0 || rq.dir != nullptr ||
        !rq.bibles.empty() || rq.today != nullptr || rq.random) {
        fail("--bibles goes alone");
        return 2;
    }
    const std::string table = bible_table();
    if (table.empty()) {
        std::string list;
        const std::vector<std::string> data = data_folders();
        for (std::size_t i = 0; i < data.size(); ++i)
            list += std::string(i == 0 ? "" : i + 1 == data.size() ? " or " : ", ") + shown(data[i].c_str());
        fail("no Bibles in %s", list.c_str());
        std::fputs(import_advice(), clierr);
        return 2;
    }
    put(table.data(), table.size());
    flush_out();
    if (ofailed) {
        fail("cannot write the output: %s", std::strerror(oerrno));
        return 2;
    }
    return 0;
}

// The month and day of --today: of the date given as YYYY-MM-DD, or of the
// local date. False with a message for a date no calendar has, or when the
// system clock gives none.
bool today_date(const char* given, int& month, int& day) {
    if (given[0] != '\0') {
        int y = 0, n = 0;
        char end = '\0';
        const bool read = std::sscanf(given, "%4d-%2d-%2d%n%c", &y, &month, &day, &n, &end) == 3 &&
                          std::strlen(given) == 10 && n == 10;
        const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        if (!read || y < 1 || verse_of_day(month, day) == nullptr || (month == 2 && day == 29 && !leap)) {
            fail("--today: '%s' is no date (YYYY-MM-DD)", shown(given));
            return false;
        }
        return true;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr) {
        fail("--today: the system clock gives no date");
        return false;
    }
    month = local.tm_mon + 1;
    day = local.tm_mday;
    return true;
}

long drawn;                   // --random: the verse to take, counted down
std::int16_t drawch, drawvs;  // its chapter and verse, once taken

// A verse of the walk of --random: counted down to the one drawn.
int draw_verse() {
    if (drawn-- > 0) return 0;
    char bk[8];
    scan_head(line, bk, 4, drawch, drawvs);
    return 1;
}

// --today and --random: the verse for the day, or a verse drawn at random
// from --books, printed as --show prints it.
int run_daily(const Request& rq) {
    if (searching(rq) || !rq.show.empty() || rq.count || rq.context >= 0 || (rq.today && rq.random)) {
        fail("%s goes alone, with --bible, --color or --dir%s", rq.today != nullptr ? "--today" : "--random",
             rq.random ? " and --books" : "");
        return 2;
    }
    Request one = rq;
    one.today = nullptr;
    one.random = false;
    std::string ref;
    if (rq.today != nullptr) {
        if (rq.books != nullptr) {
            fail("--today goes alone, with --bible, --color or --dir");
            return 2;
        }
        int month = 0, day = 0;
        if (!today_date(rq.today, month, day)) return 2;
        ref = verse_of_day(month, day);
    } else {
        int sbo = 0, ebo = NBOOKS - 1;
        if (rq.books != nullptr && !parse_range(rq.books, sbo, ebo)) return 2;
        if (choose_bibles(rq.dir, rq.bibles, bibles, clierr) != 0 || use_bible(0) != 0) return 2;
        // The verses of the range are counted, one of them is drawn, and the
        // walk goes again to that one.
        long counts[NBOOKS] = {}, total = 0;
        char where[32];
        for (int b = sbo; b <= ebo; ++b) {
            VerseRange r;
            r.book = b;
            const int t = walk_range(r, nullptr, counts[b], where);
            if (t != SHOW_OK && t != SHOW_EMPTY) {
                show_trouble(booknames[b], r, t, where);
                return 2;
            }
            total += counts[b];
        }
        if (total == 0) {
            fail("--random: no verse in the books of the range");
            return 2;
        }
        std::random_device seed;
        std::mt19937_64 gen((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
        drawn = std::uniform_int_distribution<long>(0, total - 1)(gen);
        int b = sbo;
        while (drawn >= counts[b]) drawn -= counts[b++];
        VerseRange r;
        r.book = b;
        long count = 0;
        walk_range(r, draw_verse, count, where);
        ref = std::string(booklist[b]) + " " + std::to_string(drawch) + ":" + std::to_string(drawvs);
        bibles.clear();
    }
    one.show.push_back(ref.c_str());
    one.books = nullptr;
    return run_show(one);
}

// The search itself, once the arguments are read: words, range, Bibles,
// and the scan of each Bible in the order given.
int run(const Request& rq) {
    if (rq.list) return run_list(rq);
    if (rq.bibles.size() > MAXBIBLES) {
        fail("at most %d Bibles at once", MAXBIBLES);
        return 2;
    }
    if (rq.today != nullptr || rq.random) return run_daily(rq);
    if (!rq.show.empty()) return run_show(rq);
    if (!searching(rq)) {
        if (rq.bibles.size() > 1)
            fail("the full screen reads one Bible: several go with --show or --search/--any/--phrase");
        else
            fail(
                "nothing to do: give --search WORDS, --any WORDS, --phrase TEXT or --show REFERENCE (see lectern "
                "--help)");
        return 2;
    }
    if (!set_words(rq)) return 2;
    int sbo = 0, ebo = NBOOKS - 1;
    if (rq.books != nullptr && !parse_range(rq.books, sbo, ebo)) return 2;
    if (choose_bibles(rq.dir, rq.bibles, bibles, clierr) != 0) return 2;
    make_glyphs();
    countonly = rq.count;
    context = rq.context;
    ctxwritten = false;
    coloured = colour_wanted(rq.colour);
    if (coloured) set_colours();
    long total = 0;
    bool broken = false;
    for (std::size_t i = 0; i < bibles.size() && !broken && !obroken && !ofailed; ++i) {
        if (use_bible(i) != 0) return 2;
        found = 0;
        ctxbook = -1;
        const ScanHooks hooks = {cli_book, nullptr, cli_found, cli_trouble};
        broken = ScanBooks(sbo, ebo, hooks) != 0 && !obroken && !ofailed;
        write_context();
        if (!broken && rq.count) {
            put_marker();
            char num[24];
            const int n = std::snprintf(num, sizeof num, "%ld\n", found);
            put(num, static_cast<std::size_t>(n));
        }
        total += found;
    }
    flush_out();
    if (broken) return 2;
    if (ofailed) {
        fail("cannot write the output: %s", std::strerror(oerrno));
        return 2;
    }
    return total > 0 ? 0 : 1;
}

}  // namespace

// Runs lectern with command-line arguments: a search whose verses go to out and
// messages to err, or the help or the version. Returns the exit status: 0 when
// a verse matched, 1 when none did, 2 on an error.
int lectern_cli(int argc, const char* const* argv, FILE* out, FILE* err) {
    cliout = out;
    clierr = err;
    olen = 0;
    obroken = ofailed = false;
    folder.clear();
    marker = nullptr;
    bibles.clear();
    int status = 2;
    try {
        Request rq;
        if (!parse_args(argc, argv, rq)) {
            status = 2;
        } else if (rq.help || rq.version) {
            const std::string text = rq.help ? usage() : VERSION_LINE;
            put(text.data(), text.size());
            flush_out();
            status = 0;
            if (ofailed) {
                fail("cannot write the output: %s", std::strerror(oerrno));
                status = 2;
            }
        } else {
            status = run(rq);
        }
    } catch (const std::bad_alloc&) {
        // A book, or the room for the arguments, that this process cannot
        // have: what was written stays, the rest is not.
        CloseBooks();
        flush_out();
        fail("out of memory");
        status = 2;
    }
    SetBookFolder(nullptr);
    std::fflush(err);
    return status;
}

bool lectern_wants_screen(int argc, const char* const* argv, const char** dir, const char** bible) {
    *dir = *bible = nullptr;
    if (argc == 1) return true;
    const std::pair<const char*, const char**> options[] = {{"--dir", dir}, {"--bible", bible}};
    for (const auto& [name, to] : options) {
        const std::size_t n = std::strlen(name);
        if (argc == 2 && std::strncmp(argv[1], name, n) == 0 && argv[1][n] == '=') {
            *to = argv[1] + n + 1;
            return true;
        }
        if (argc == 3 && std::strcmp(argv[1], name) == 0) {
            *to = argv[2];
            return true;
        }
    }
    return false;
}

int lectern_screen_folder(const char* dir, const char* bible, FILE* err) {
    std::string chosen;
    const int status = use_book_folder(dir, bible, chosen, err);
    std::fflush(err);
    return status;
}
