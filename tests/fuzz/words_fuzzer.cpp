// Fuzz target for the words of a search: the word scanner, the word list, the
// verse matcher and its pre-test, and the match list. Random records and word
// lists in every mode; the pre-test must never turn away a record that the
// matcher takes, and the matcher must answer as a plain model of it does.
//
// Input: 4 control bytes, then the record and the typed lines, split by NUL.
//   c[0]  bit 0-1: the kind of search (0 every word, 1 cond, 2 hybrid,
//         3 cond and hybrid both); bit 2: cross 1; bit 3: search 1
//   c[1]  divisor: c[1] % 24 - 2, so -2 to 21
//   c[2]  bit 7 set: words is (c[2] & 31) - 4, so -4 to 27, else the words typed
//   c[3]  bit 0: PrepareMatch before the test; bit 1: the typed lines are
//         stored as raw word-list entries, not through AddWords; after
//         PrepareMatch, bit 2: the first entry becomes the record's first
//         word, bit 3: cond flips, bit 4: words grows by one; bit 5: the
//         record is a book's bytes, read into line by ReadVerse, and the
//         pre-test on the bytes (ByteSearch, FindCandidate) is tested too;
//         bit 6: the entries at odd places are word beginnings (begins),
//         bit 7: the entries at even places
// The record is cut to 1998 characters, a typed line to 59. As a book's
// bytes it stands between a separator and CR LF CR LF, its separators made
// 0x1E, so that it is one record.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "store/bookstream.h"
#include "store/letters.h"
#include "store/scan.h"
#include "store/store.h"
#include "words/words.h"

namespace {

constexpr std::size_t HEAD = 4;
constexpr int MAXWORD = WORDLEN - 2;  // 28

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "words_fuzzer: %s\n", what);
    std::fprintf(stderr, "  cross %d cond %d hybrid %d divisor %d words %d\n  line \"", cross, cond, hybrid, divisor,
                 words);
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(line); *p != 0; ++p)
        std::fprintf(stderr, *p >= 0x20 && *p < 0x7F && *p != '\\' && *p != '"' ? "%c" : "\\x%02x", *p);
    std::fprintf(stderr, "\"\n");
    for (int i = 0; i < NWORDS; ++i)
        if (Words[i][0] != '\0') std::fprintf(stderr, "  Words[%d] \"%.*s\"\n", i, WORDLEN, Words[i]);
    std::abort();
}
void check(bool ok, const char* what) {
    if (!ok) fail(what);
}

bool alnum(char c) { return is_alnum(static_cast<unsigned char>(c)); }

// ---- the model of the matcher ----------------------------------------------------

// A word of a text: a run of letters and digits, or a 28-character piece of a longer run.
struct Token {
    std::size_t from, to;  // [from, to) in the text
};

std::vector<Token> tokens_of(const char* text) {
    std::vector<Token> out;
    const std::size_t len = std::strlen(text);
    std::size_t i = 0;
    while (i < len) {
        if (!alnum(text[i])) {
            ++i;
            continue;
        }
        std::size_t e = i;
        while (e < len && alnum(text[e])) ++e;
        for (std::size_t s = i; s < e; s += MAXWORD) out.push_back({s, s + MAXWORD < e ? s + MAXWORD : e});
        i = e;
    }
    return out;
}

std::string upper(const char* text, const Token& t) {
    std::string s(text + t.from, t.to - t.from);
    for (char& ch : s) ch = fold(static_cast<unsigned char>(ch));
    return s;
}

// What SearchLine answers for the record in line, and where it leaves wptr
// (an offset in line, or -1): the words behind the three of the head, taken
// while more than two characters are left before each.
int model_search(long& wpos) {
    const std::size_t len = std::strlen(line);
    const std::vector<Token> toks = tokens_of(line);
    const int n = words < 0 ? 0 : words > NWORDS ? NWORDS : words;
    bool flags[NWORDS] = {};
    wpos = -1;
    std::size_t p = toks.size() >= 3 ? toks[2].to : len;
    for (std::size_t k = 3; k < toks.size() && static_cast<long>(p) < static_cast<long>(len) - 2; ++k) {
        const std::string w = upper(line, toks[k]);
        p = toks[k].to;
        for (int i = 0; i < n; ++i)
            if (begins[i] == 1 ? Words[i][0] != '\0' && w.compare(0, strnlen(Words[i], WORDLEN), Words[i]) == 0
                               : std::strncmp(w.c_str(), Words[i], WORDLEN) == 0 && std::strlen(Words[i]) == w.size()) {
                flags[i] = true;
                if (i == 0) wpos = static_cast<long>(p);
            }
    }
    int count = 0;
    if (hybrid == 1) {
        const int req = divisor < 0 ? 0 : divisor > n ? n : divisor;
        for (int i = 0; i < req; ++i) count += flags[i];
        if (count < divisor) return 0;
        count = 0;
        for (int i = req; i < n; ++i) count += flags[i];
        return count > 0;
    }
    for (int i = 0; i < n; ++i) count += flags[i];
    if (cond == 1) return count > 0;
    return count == words;
}

// ---- the word scanner ----------------------------------------------------------------

// Walks the text word by word with GetNextWord, in the mode now set, and
// checks each word against the model's tokens.
void check_scanner(const char* text) {
    const std::vector<Token> toks = tokens_of(text);
    const std::size_t len = std::strlen(text);
    char wrd[WORDLEN], w2[WORDLEN];
    const char* p = text;
    for (std::size_t k = 0;; ++k) {
        const char* q = GetNextWord(p, wrd, w2);
        check(q >= p && q <= text + len, "GetNextWord left the text");
        if (k == toks.size()) {
            check(wrd[0] == '\0' && q == text + len, "GetNextWord found a word past the last");
            break;
        }
        check(wrd[0] != '\0', "GetNextWord missed a word");
        check(static_cast<std::size_t>(q - text) == toks[k].to, "GetNextWord ended a word elsewhere");
        check(upper(text, toks[k]) == wrd, "GetNextWord gave another word");
        if (search == 1) {
            const std::size_t w2len = std::strlen(w2);
            check(w2len <= WORDLEN - 1, "the raw token is longer than 29");
            check(rawend >= text + toks[k].from && rawend <= text + len, "rawend is outside the text");
            check(std::strncmp(w2, text + toks[k].from, w2len) == 0, "the raw token is not the text");
            check(rt == 0 || (*rawend == '\n' && rawend[1] != '\0'), "rt set without a line break inside");
        }
        p = q;
    }
    int n = NWORDS;  // counted, not stored
    check(PutWords(text, n) == static_cast<int>(toks.size()) && n == NWORDS, "PutWords counts otherwise");
}

// Every entry up to ctr holds a word GetNextWord makes: 1 to 28 letters and digits, each its own fold.
void check_list() {
    check(ctr >= 0 && ctr <= NWORDS, "ctr is outside the word list");
    for (int i = 0; i < ctr; ++i) {
        const std::size_t l = strnlen(Words[i], WORDLEN);
        check(l >= 1 && l <= MAXWORD, "a word-list entry of the wrong length");
        for (std::size_t j = 0; j < l; ++j)
            check(is_folded(static_cast<unsigned char>(Words[i][j])), "a word-list entry not folded");
    }
}

// The entry of the match list that addverse made from the record in line.
void check_entry(const versetag& m) {
    const std::size_t tl = strnlen(m.tx, sizeof m.tx);
    check(tl <= EXCERPT, "an excerpt longer than 69");
    for (std::size_t i = 0; i < tl; ++i) {
        const unsigned char ch = static_cast<unsigned char>(m.tx[i]);
        check(is_alnum(ch) || is_punct(ch) || ch == ' ', "an excerpt with a character not shown");
    }
    check(strnlen(m.bk, sizeof m.bk) <= 3, "a book code longer than 3");
    char bk[8] = "";
    std::int16_t ch = 0, vs = 0;
    if (scan_head(line, bk, 3, ch, vs) == 3)
        check(m.chp == ch && m.vs == vs && std::strcmp(m.bk, bk) == 0, "addverse took another reference");
    else
        check(m.chp == 0 && m.vs == 0, "addverse took a reference from a record without one");
}

// ---- the pre-test on a book's bytes ------------------------------------------------------

// Reads the one record of text into line as a book file gives it; false when
// it is too long for line.
bool read_record(const std::string& text) {
    BookFile b;
    b.used = true;
    b.data.assign(text.begin(), text.end());
    b.size = static_cast<long>(text.size());
    return ReadVerse(&b) == 0;
}

// The pre-test on the bytes of the book that holds the record now in line,
// as its only record: ByteSearch turns away no book whose record SearchLine
// takes, and FindCandidate, in a buffer just as long as the bytes, gives a
// place behind the record's head when the record is one that MayMatch lets
// through; whatever it gives lies at or after where it was asked to look.
void check_bytes(const std::string& text, int may, int hit) {
    const long n = static_cast<long>(text.size());
    std::unique_ptr<char[]> bytes(new char[text.size()]);  // no room behind: a read past the end is a fault
    std::memcpy(bytes.get(), text.data(), text.size());

    const int way = ByteSearch();
    check(way == BYTES_NONE || way == BYTES_FIND || way == BYTES_EVERY, "ByteSearch gave no way");
    if (hit == 1) check(way != BYTES_NONE, "ByteSearch turned away a book with a record SearchLine takes");
    if (way != BYTES_FIND) return;

    // Where the head ends in the bytes: behind the separator and the carriage
    // returns ReadVerse passes over, the characters of line stand one for one
    // but for carriage returns. With a carriage return up to one byte behind
    // the head, the head's words are not sure: look from the start.
    std::vector<long> at;  // the byte of each character of line
    for (long i = 1; i < n; ++i)
        if (text[i] != '\r') at.push_back(i);
    char wrd[WORDLEN], w2[WORDLEN];
    const char* p = line;
    for (int i = 0; i < 3; ++i) p = GetNextWord(p, wrd, w2);
    const std::size_t hl = static_cast<std::size_t>(p - line);
    long head = hl < at.size() ? at[hl] : n;
    if (text.find('\r', 0) < static_cast<std::size_t>(head + 2)) head = 0;

    const long first = FindCandidate(bytes.get(), n, head);
    check(first >= head && first <= n, "FindCandidate gave a place before where it was asked to look");
    if (hit == 1) check(first < n, "FindCandidate gave no place in a record that SearchLine takes");
    if (may == 1) check(first < n, "FindCandidate gave no place in a record that MayMatch lets through");
    for (long from : {0L, n / 2, n - 1, n, -1L}) {
        const long c = FindCandidate(bytes.get(), n, from);
        check(c >= (from < 0 ? 0 : from) && c <= n, "FindCandidate gave a place outside where it was asked to look");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < HEAD) return -1;
    const std::uint8_t* c = data;

    // The parts: the record, then the typed lines.
    std::vector<std::string> parts(1);
    for (std::size_t i = HEAD; i < size; ++i) {
        if (data[i] == 0)
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(data[i]);
    }
    const bool asbook = (c[3] & 32) != 0;
    std::string text;  // the record as a book stores it
    if (asbook) {
        std::string rec = parts[0].substr(0, LINELEN - 2);
        for (char& ch : rec)
            if (ch == 0x1F) ch = 0x1E;
        text = "\x1f" + rec + "\r\n\r\n";
        if (!read_record(text)) return 0;  // more than line holds
    } else {
        const std::size_t reclen = parts[0].size() < LINELEN - 2 ? parts[0].size() : LINELEN - 2;
        std::memcpy(line, parts[0].data(), reclen);
        line[reclen] = '\0';
    }

    // The word list, from a fresh start.
    std::memset(Words, 0, sizeof Words);
    ctr = 0;
    const bool raw = (c[3] & 2) != 0;
    for (std::size_t k = 1; k < parts.size(); ++k) {
        if (raw) {
            if (ctr >= NWORDS) break;
            const std::size_t l = parts[k].size() < WORDLEN - 1 ? parts[k].size() : WORDLEN - 1;
            std::memcpy(Words[ctr], parts[k].data(), l);
            ++ctr;
        } else {
            const std::size_t l = parts[k].size() < LNELEN - 1 ? parts[k].size() : LNELEN - 1;
            std::memcpy(lne, parts[k].data(), l);
            lne[l] = '\0';
            AddWords();
            check_list();
        }
    }
    hybrid = (c[0] & 2) ? 1 : 0;
    cond = (c[0] & 1) ? 1 : 0;
    cross = (c[0] & 4) ? 1 : 0;
    search = (c[0] & 8) ? 1 : 0;
    divisor = c[1] % 24 - 2;
    words = (c[2] & 0x80) ? (c[2] & 31) - 4 : ctr;
    for (int i = 0; i < NWORDS; ++i) begins[i] = (c[3] & (i % 2 == 1 ? 64 : 128)) != 0 ? 1 : 0;

    search = 0;
    check_scanner(line);
    search = 1;
    check_scanner(line);
    search = (c[0] & 8) ? 1 : 0;

    if (c[3] & 1) PrepareMatch();
    if (c[3] & 4) {  // the first entry becomes the record's first word behind the head
        char wrd[WORDLEN], w2[WORDLEN];
        const char* p = line;
        for (int i = 0; i < 4; ++i) p = GetNextWord(p, wrd, w2);
        std::memcpy(Words[0], wrd, WORDLEN);
    }
    if (c[3] & 8) cond ^= 1;
    if (c[3] & 16) ++words;

    // The pre-test never turns away what the matcher takes.
    const int may = MayMatch();
    const int hit = SearchLine();
    check(may == 0 || may == 1, "MayMatch answered other than 0 or 1");
    check(hit == 0 || hit == 1, "SearchLine answered other than 0 or 1");
    if (may == 0 && hit == 1) fail("MayMatch turned away a record that SearchLine takes");
    check(MayMatch() == may, "MayMatch answered otherwise the second time");

    if (asbook) check_bytes(text, may, hit);

    long wpos = -1;
    check(model_search(wpos) == hit, "SearchLine answered otherwise than the model");
    check(wpos < 0 ? wptr == nullptr : wptr == line + wpos, "wptr is not behind the last first word");

    if (hit == 1) {
        if (nomatches < 0 || nomatches >= NMATCH) nomatches = 0;
        check(addverse() == 0, "addverse answered other than 0");
        check_entry(matar[nomatches]);
        ++nomatches;
    }
    return 0;
}
