// Fuzz target for the book files: random and mutated book files, read record
// by record, stepped back over, printed in both modes on the scripted console,
// copied to an export file, and searched by the scan of books, each result
// checked against a plain model of how a book file is read; the scan, which
// looks for the words in the book's bytes first, must find what reading every
// record and asking SearchLine finds.
//
// Input: 10 control bytes, then the bytes of the book file (written as
// GEN.TXT into a scratch folder on tmpfs, read through OpenBook).
//   c[0]  bit 0-1: the search words for the printer (none, a word of the
//                  record, a fixed list, both); bit 2: run Copy to File on
//                  the scripted console; bit 3: its end verse in Exodus;
//                  bit 4: its file named as the book's own file
//   c[1..4]  MoveBack counts (0xFF is -1, 0xFE a count past the window)
//   c[5], c[6]  Copy to File: the start and end record (modulo the records);
//               the scan: records whose first word is a search word
//   c[7]  how many records are read before the steps back (modulo the records)
//   c[8]  the scan: bit 0-1 the kind of search (every word, one word, hybrid
//         with 1 or 2 required); bit 2, 3: the words of records c[5], c[6];
//         bit 4: a fixed list of words; bit 5: no poll hook
//   c[9]  the scan: the poll that ends it (0: none)
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "console/console.h"
#include "console/keys.h"
#include "export/export.h"
#include "reader/reader.h"
#include "screen/screen.h"
#include "script_console.h"
#include "store/scan.h"
#include "store/store.h"
#include "words/words.h"

namespace {

constexpr char SEP = 0x1F;
constexpr std::size_t HEAD = 10;
constexpr int PRINTED = 48;  // records printed at most per input, both modes

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "books_fuzzer: %s\n", what);
    std::abort();
}
void check(bool ok, const char* what) {
    if (!ok) fail(what);
}

// The scratch folder on tmpfs: the books' folder, and the current folder
// only while Copy to File runs (libFuzzer's own files keep the folder it was
// started in). Removed at the end of the run.
std::string scratch;
int scratchfd = -1;

void remove_scratch() {
    if (scratch.empty()) return;
    CloseBooks();
    unlink((scratch + "/GEN.TXT").c_str());
    unlink((scratch + "/out.txt").c_str());
    rmdir(scratch.c_str());
}

void make_scratch() {
    // In TMPDIR (the fuzz script gives one on tmpfs that it removes), else in /dev/shm or /tmp.
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl;
    char* dir = nullptr;
    for (const char* base : {tmp, "/dev/shm", "/tmp"}) {
        if (base == nullptr || base[0] == '\0') continue;
        tmpl = std::string(base) + "/versiculator-books-fuzz-XXXXXX";
        if ((dir = mkdtemp(tmpl.data())) != nullptr) break;
    }
    check(dir != nullptr, "cannot make a scratch folder");
    scratch = dir;
    scratchfd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    check(scratchfd >= 0, "cannot open the scratch folder");
    check(SetBookFolder(dir) == 0, "SetBookFolder");
    std::atexit(remove_scratch);
}

void write_file(const char* name, const std::uint8_t* data, std::size_t size) {
    int fd = openat(scratchfd, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    check(fd >= 0, "cannot write the book file");
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = write(fd, data + done, size - done);
        check(n > 0, "short write of the book file");
        done += static_cast<std::size_t>(n);
    }
    close(fd);
}

// ---- the model: how a book file is read -------------------------------------------

struct Model {
    const char* d;  // the bytes up to the first Ctrl-Z
    long size;
    long pos = 0;
    bool eof = false;
};

// What ReadVerse gives from the model's state: its return, and the line when
// it changes line (changed false: line keeps what it held).
int model_read(Model& m, std::string& text, bool& changed) {
    changed = false;
    if (m.eof) return 1;
    long p = m.pos;
    while (p < m.size && m.d[p] == '\r') ++p;
    if (p < m.size && (m.d[p] == '\n' || m.d[p] == SEP)) {
        ++p;
        while (p < m.size && m.d[p] == '\r') ++p;
    }
    std::string s;
    long q = p;
    for (; q < m.size && m.d[q] != SEP; ++q) {
        if (m.d[q] == '\r') continue;
        s += m.d[q];
        if (s.size() == LINELEN - 1) {  // too long: the first 1998 characters, the stream behind the 1999th
            s.pop_back();
            text = s;
            changed = true;
            m.pos = q + 1;
            return 1;
        }
    }
    if (!s.empty()) s.pop_back();
    text = s;
    changed = true;
    if (q < m.size) {
        m.pos = q + 1;
    } else {
        m.pos = m.size;
        m.eof = true;
    }
    return 0;
}

// Where MoveBack leaves the stream: behind the x-th separator before the one
// just behind the position, when the 2000 bytes before the position hold that
// many; otherwise behind the first separator from the start of those bytes
// on, or at the end with the end-of-file indicator.
void model_back(Model& m, int x) {
    if (x == 0) return;
    const long lo = m.pos < LINELEN ? 0 : m.pos - LINELEN;
    std::vector<long> seps;  // nearest first
    for (long j = m.pos - 2; j >= lo; --j)
        if (m.d[j] == SEP) seps.push_back(j);
    if (x > 0 && static_cast<std::size_t>(x) <= seps.size()) {
        m.pos = seps[static_cast<std::size_t>(x) - 1] + 1;
        m.eof = false;
        return;
    }
    for (long j = lo; j < m.size; ++j)
        if (m.d[j] == SEP) {
            m.pos = j + 1;
            m.eof = false;
            return;
        }
    m.pos = m.size;
    m.eof = true;
}

// One ReadVerse, checked against the model.
int read_checked(BookFile* fp, Model& m) {
    std::string want;
    bool changed = false;
    const std::string before = line;
    const int w = model_read(m, want, changed);
    const int r = ReadVerse(fp);
    check(r == w, "ReadVerse returned other than the model");
    check(std::strlen(line) < LINELEN - 1, "line holds more than 1998 characters");
    // The record's bytes as they stand, NULs in it included, and the NUL behind them.
    if (changed)
        check(std::memcmp(line, want.data(), want.size()) == 0 && line[want.size()] == '\0',
              "ReadVerse read another record than the model");
    else
        check(line == before, "ReadVerse changed line at the end of the book");
    check(btell(fp) == m.pos, "the position after ReadVerse is not the model's");
    check((beof(fp) != 0) == m.eof, "the end-of-file indicator is not the model's");
    check(berror(fp) == 0, "the error indicator is set on a small book");
    return r;
}

// ---- the printer and the copy ---------------------------------------------------------

// The search words for the printer: a word of the record, a fixed list, or both.
void set_words(int which, const char* rec) {
    int n = 0;
    words = 0;
    if (which & 1) {
        // The fourth word of the record (the first of the text), when it has one.
        char wrd[WORDLEN], w2[WORDLEN];
        const char* p = rec;
        for (int i = 0; i < 4; ++i) p = GetNextWord(p, wrd, w2);
        if (wrd[0] != '\0') std::memcpy(Words[n++], wrd, WORDLEN);
    }
    if (which & 2) PutWords("grace lamp the and of LORD God 1 2", n);
    words = n;
}

// Stops the run on a row the printer did not end, telling the record and where the cursor stands.
void check_row_ended(const char* rec, const char* what) {
    if (wherex() == 1) return;
    std::fprintf(stderr, "books_fuzzer: cursor at (%d,%d) after the record \"", wherex(), wherey());
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(rec); *p != 0; ++p)
        std::fprintf(stderr, *p >= 0x20 && *p < 0x7F && *p != '\\' && *p != '"' ? "%c" : "\\x%02x", *p);
    std::fprintf(stderr, "\"\n");
    fail(what);
}

// Prints the record in both modes; with search 1 (and with search 0 when the
// text behind the head ends in a line break) the cursor ends at column 1.
void print_both(const char* rec, int which) {
    // The text behind the head (three words, which may take a line break
    // with them when the record has no more words than that).
    char wrd[WORDLEN], w2[WORDLEN];
    const char* text = rec;
    for (int i = 0; i < 3; ++i) text = GetNextWord(text, wrd, w2);
    const std::size_t len = std::strlen(text);
    search = 0;
    Print(rec);
    if (len > 0 && text[len - 1] == '\n') check_row_ended(rec, "Print (search 0) did not end the row");
    set_words(which, rec);
    search = 1;
    Print(rec);
    check_row_ended(rec, "Print (search 1) did not end the row");
    search = 0;
}

// The export of every record read: written to /dev/null through the export file.
struct NullExport {
    FILE* out = OpenExport("/dev/null");
    NullExport() { check(out != nullptr, "OpenExport /dev/null"); }
    ~NullExport() { check(CloseExport(out) == 0, "CloseExport /dev/null failed"); }
};

// The bytes of a file in the current folder, "" when there is none.
std::string file_bytes(const char* name) {
    std::string all;
    FILE* f = std::fopen(name, "rb");
    if (f == nullptr) return all;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) all.append(buf, n);
    std::fclose(f);
    return all;
}

// The messages Copy to File may end with.
bool known_message(const std::string& m) {
    static const char* const known[] = {"",
                                        "Cannot find Verse",
                                        "Error Making File",
                                        "Verses must be from same book",
                                        "Cannot create file",
                                        "Cannot open data file",
                                        "Cannot identify book"};
    for (const char* k : known)
        if (m == k) return true;
    return false;
}

// The reference of a record as typed at Copy to File's prompts.
std::string typed_reference(const std::string& rec, const char* bookname) {
    char bk[8];
    std::int16_t ch = 1, vs = 1;
    scan_head(rec.c_str(), bk, 4, ch, vs);
    return std::string(bookname) + " " + std::to_string(ch) + ":" + std::to_string(vs) + "\r";
}

// Copy to File from record a to record b into out.txt, on the scripted
// console; any key after the script (a message waiting) is Esc. The file it
// makes holds whole CR LF lines.
void copy_to_file(ScriptConsole& sc, const std::vector<std::string>& recs, int a, int b, bool other_book,
                  bool onto_book) {
    const int home = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    check(home >= 0 && fchdir(scratchfd) == 0, "cannot enter the scratch folder");
    unlink("out.txt");
    const std::string from = recs.empty() ? "Genesis 1:1\r" : typed_reference(recs[a % recs.size()], "Genesis");
    const std::string to =
        recs.empty() ? "Genesis 1:2\r" : typed_reference(recs[b % recs.size()], other_book ? "Exodus" : "Genesis");
    con_attach(&sc, 80, 25, 3);
    sc.type(from.c_str()).type(to.c_str()).type(onto_book ? "gen.txt\r" : "out.txt\r").then([](bool) {
        return KEY_ESC;
    });
    const std::string before = file_bytes("GEN.TXT");
    SaveData();
    CloseBooks();
    check(known_message(sc.message()), "Copy to File ended with a message it does not have");
    if (onto_book) {  // the book's own file is no place for a copy
        check(file_bytes("GEN.TXT") == before, "Copy to File wrote into the book's file");
        check(other_book || sc.message() == "Cannot create file", "Copy to File took the book's file for its copy");
    }

    FILE* f = std::fopen("out.txt", "rb");
    check(fchdir(home) == 0, "cannot go back to the folder the run started in");
    close(home);
    if (f == nullptr) return;
    int prev = 0, c;
    while ((c = std::fgetc(f)) != EOF) {
        check(c != '\n' || prev == '\r', "the export holds a line feed without its carriage return");
        check(prev != '\r' || c == '\n', "the export holds a carriage return without its line feed");
        prev = c;
    }
    std::fclose(f);
    check(prev != '\r', "the export ends in a lone carriage return");
}

// ---- the scan of a book ------------------------------------------------------------------

// What a scan of the book gave to its hooks.
struct ScanLog {
    std::vector<std::string> found;  // the records handed to the found hook, in turn
    int polls = 0;
    int stop = 0;  // the poll that ends the scan, 0 for none
    std::vector<int> trouble;
    int ended = 0;     // what the scan returned
    std::string left;  // line at its end
};
ScanLog scanned;

int scan_poll() { return ++scanned.polls == scanned.stop ? 1 : 0; }
int scan_found(int b) {
    check(b == 0, "the scan found a record of another book");
    scanned.found.emplace_back(line);
    return 0;
}
int scan_trouble(int b, int t) {
    check(b == 0, "the scan had trouble with another book");
    scanned.trouble.push_back(t);
    return 0;
}

// The same as read by hand: every record in turn, each one SearchLine takes
// found, a poll before each read.
ScanLog walk_book(int stop) {
    ScanLog w;
    w.stop = stop;
    BookFile* fp = OpenBook("GEN");
    check(fp != nullptr, "OpenBook did not open GEN.TXT again");
    for (;;) {
        if (++w.polls == stop) {
            w.ended = 1;
            break;
        }
        if (beof(fp) || ReadVerse(fp) == 1) break;
        if (SearchLine() == 1) w.found.emplace_back(line);
    }
    if (w.ended == 0) {
        const int t = berror(fp) != 0 ? SCAN_NOREAD : beof(fp) == 0 ? SCAN_LONG : 0;
        if (t != 0) w.trouble.push_back(t);
    }
    w.left = line;
    CloseBook(fp);
    return w;
}

// The first word of the text of a record (its fourth), into Words from entry n on.
void add_word_of(const std::string& rec, int& n) {
    char wrd[WORDLEN], w2[WORDLEN];
    const char* p = rec.c_str();
    for (int i = 0; i < 4; ++i) p = GetNextWord(p, wrd, w2);
    if (wrd[0] != '\0' && n < NWORDS) std::memcpy(Words[n++], wrd, WORDLEN);
}

// Scans the book with ScanBooks for the search the control bytes set, with
// and without a poll hook and ended by one, and checks each scan against
// reading every record by hand.
void scan_book(const std::uint8_t* c, const std::vector<std::string>& recs) {
    search = 0;
    int n = 0;
    std::memset(Words, 0, sizeof Words);
    if (!recs.empty() && (c[8] & 4)) add_word_of(recs[c[5] % recs.size()], n);
    if (!recs.empty() && (c[8] & 8)) add_word_of(recs[c[6] % recs.size()], n);
    if (c[8] & 16) PutWords("grace lamp the and of LORD God 1 2", n);
    words = n;
    const int kind = c[8] & 3;
    cond = kind == 1 ? 1 : 0;
    hybrid = kind >= 2 ? 1 : 0;
    divisor = kind == 3 ? 2 : 1;
    cross = hybrid == 0 && (cond == 1 || words > 1) ? 1 : 0;

    const int stop = c[9];
    const bool polled = (c[8] & 32) == 0 || stop != 0;
    static const char* const before = "the line before the scan";
    std::strcpy(line, before);
    const ScanLog want = walk_book(stop);

    CloseBooks();
    scanned = ScanLog{};
    scanned.stop = stop;
    std::strcpy(line, before);
    const ScanHooks hooks = {nullptr, polled ? scan_poll : nullptr, scan_found, scan_trouble};
    scanned.ended = ScanBooks(0, 0, hooks);
    scanned.left = line;
    CloseBooks();

    check(scanned.ended == want.ended, "ScanBooks ended otherwise than reading every record");
    check(scanned.found == want.found, "ScanBooks found other records than reading every record");
    check(scanned.trouble == want.trouble, "ScanBooks told other trouble than reading every record");
    if (polled) check(scanned.polls == want.polls, "ScanBooks polled otherwise than before every record");
    if (want.ended == 1) check(scanned.left == want.left, "ScanBooks ended at a poll with another record in line");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    make_scratch();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < HEAD) return -1;  // not kept in the corpus
    const std::uint8_t* c = data;
    const std::uint8_t* file = data + HEAD;
    const std::size_t filesize = size - HEAD;
    write_file("GEN.TXT", file, filesize);

    ScriptConsole sc;
    CloseBooks();
    BookFile* fp = OpenBook("GEN");
    check(fp != nullptr, "OpenBook did not open GEN.TXT");

    // The book is its bytes up to the first Ctrl-Z.
    const void* z = std::memchr(file, 0x1A, filesize);
    Model m{reinterpret_cast<const char*>(file),
            z != nullptr ? static_cast<const std::uint8_t*>(z) - file : static_cast<long>(filesize)};
    bseekend(fp);
    check(btell(fp) == m.size && beof(fp) == 0, "bseekend is not at the first Ctrl-Z");
    brewind(fp);
    check(btell(fp) == 0 && beof(fp) == 0 && berror(fp) == 0, "brewind is not at the start");

    // The whole book, record by record: each record once, the loop bounded.
    // A record too long for line ends a read with 1 short of the end; the
    // reading goes on behind it, as a reader that pages on would.
    line[0] = '\0';
    std::vector<std::string> recs;
    long separators = 0;
    for (long j = 0; j < m.size; ++j) separators += m.d[j] == SEP;
    {
        NullExport ex;
        for (long steps = 0;; ++steps) {
            check(steps <= m.size + 1, "ReadVerse does not come to the end");
            const long before = btell(fp);
            const int r = read_checked(fp, m);
            check(btell(fp) > before || beof(fp), "ReadVerse read a record without moving on");
            if (r == 1 && beof(fp)) break;
            if (r == 1) continue;  // the model has checked the first 1998 characters
            recs.emplace_back(line);
            ExportWrite(ex.out, line);
            ExportWrite(ex.out, "\n");
            if (recs.size() <= PRINTED) print_both(line, c[0] & 3);
        }
    }
    check(static_cast<long>(recs.size()) <= separators + 1, "more records than separators");

    // Read again up to a record, then step back by the given counts, each
    // step followed by a read; the stream never stands before the start.
    brewind(fp);
    m.pos = 0;
    m.eof = false;
    const long upto = recs.empty() ? 0 : c[7] % static_cast<long>(recs.size() + 1);
    for (long i = 0; i < upto; ++i)
        if (read_checked(fp, m) == 1) break;
    for (int k = 1; k <= 4; ++k) {
        const int x = c[k] == 0xFF ? -1 : c[k] == 0xFE ? 100000 : c[k];
        model_back(m, x);
        MoveBack(fp, x);
        const long at = btell(fp);
        check(at >= 0 && at <= m.size, "MoveBack left the book");
        check(at == m.pos, "MoveBack stands elsewhere than the model");
        check((beof(fp) != 0) == m.eof, "MoveBack's end-of-file indicator is not the model's");
        // A step of 0 leaves the stream where it stood, which may be inside a
        // record too long for line; any other step lands behind a separator.
        check(x == 0 || at == m.size || m.d[at - 1] == SEP, "MoveBack stands inside a record");
        read_checked(fp, m);
        if (k == 2) read_checked(fp, m);
    }
    CloseBook(fp);

    scan_book(c, recs);
    if (c[0] & 4) copy_to_file(sc, recs, c[5], c[6], (c[0] & 8) != 0, (c[0] & 16) != 0);
    CloseBooks();
    return 0;
}
