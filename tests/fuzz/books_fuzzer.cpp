// Fuzz target for the book files: random and mutated book files, read record
// by record, stepped back over, printed in both modes on the scripted console
// and copied to an export file, each result checked against a plain model of
// how a book file is read.
//
// Input: 8 control bytes, then the bytes of the book file (written as
// GEN.TXT into a scratch folder on tmpfs, read through OpenBook).
//   c[0]  bit 0-1: the search words for the printer (none, a word of the
//                  record, a fixed list, both); bit 2: run Copy to File on
//                  the scripted console; bit 3: its end verse in Exodus
//   c[1..4]  MoveBack counts (0xFF is -1, 0xFE a count past the window)
//   c[5], c[6]  Copy to File: the start and end record (modulo the records)
//   c[7]  how many records are read before the steps back (modulo the records)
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
constexpr std::size_t HEAD = 8;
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
void copy_to_file(ScriptConsole& sc, const std::vector<std::string>& recs, int a, int b, bool other_book) {
    const int home = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    check(home >= 0 && fchdir(scratchfd) == 0, "cannot enter the scratch folder");
    unlink("out.txt");
    const std::string from = recs.empty() ? "Genesis 1:1\r" : typed_reference(recs[a % recs.size()], "Genesis");
    const std::string to =
        recs.empty() ? "Genesis 1:2\r" : typed_reference(recs[b % recs.size()], other_book ? "Exodus" : "Genesis");
    con_attach(&sc, 80, 25, 3);
    sc.type(from.c_str()).type(to.c_str()).type("out.txt\r").then([](bool) { return KEY_ESC; });
    SaveData();
    CloseBooks();
    check(known_message(sc.message()), "Copy to File ended with a message it does not have");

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

    if (c[0] & 4) copy_to_file(sc, recs, c[5], c[6], (c[0] & 8) != 0);
    CloseBooks();
    return 0;
}
