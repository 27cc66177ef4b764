// The scan of a range of books, which looks for the words in each book's
// bytes and reads only the records that hold them, against the walk that
// reads every record (the scan as first written, kept here as the
// reference): the same hooks called in the same order with the same record
// in line, the same wptr, the same troubles, the same answer, and line, wptr,
// rt and rawend the same afterwards. On the King James Version for a table of
// searches in every mode, on invented books with every kind of damage the
// byte search must not be fooled by, and on random books.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "book_folder.h"
#include "fixture_books.h"
#include "kjv_fixture.h"
#include "search_state.h"

namespace {

// The scan as first written: every record read with ReadVerse and tested by
// the pre-test and SearchLine.
int RecordWalk(int sbo, int ebo, const ScanHooks& h) {
    PrepareMatch();
    for (int b = sbo; b <= ebo; ++b) {
        if (h.book != nullptr && h.book(b) != 0) return 1;
        BookFile* fp = OpenBook(booklist[b]);
        if (fp == nullptr) {
            if (h.trouble != nullptr && h.trouble(b, SCAN_NOFILE) != 0) return 1;
            continue;
        }
        for (;;) {
            if (h.poll != nullptr && h.poll() != 0) {
                CloseBook(fp);
                return 1;
            }
            if (beof(fp) || ReadVerse(fp) == 1) break;
            if (MayMatch() == 0 || SearchLine() == 0) continue;
            if (h.found != nullptr && h.found(b) != 0) {
                CloseBook(fp);
                return 1;
            }
        }
        const int t = berror(fp) != 0 ? SCAN_NOREAD : beof(fp) == 0 ? SCAN_LONG : 0;
        CloseBook(fp);
        if (t != 0 && h.trouble != nullptr && h.trouble(b, t) != 0) return 1;
    }
    return 0;
}

// ---- what the hooks see -------------------------------------------------------------------

std::string seen;      // every hook call, in order
long polls, founds;    // calls so far
long stop_poll = -1;   // the poll (from 0) that ends the scan, -1 for none
long stop_found = -1;  // the found (from 0) that ends the scan, -1 for none
int trouble_says;      // what the trouble hook answers

// wptr as an offset into line, -1 for null.
long wptr_at() { return wptr != nullptr ? wptr - line : -1; }

int see_book(int b) {
    seen += "B" + std::to_string(b) + "\n";
    return 0;
}
int see_poll() {
    seen += "P";
    return polls++ == stop_poll ? 1 : 0;
}
int see_found(int b) {
    seen += "\nF" + std::to_string(b) + " @" + std::to_string(wptr_at()) + " " + line + "\n";
    return founds++ == stop_found ? 1 : 0;
}
int see_trouble(int b, int t) {
    seen += "\nT" + std::to_string(b) + ":" + std::to_string(t) + "\n";
    return trouble_says;
}

// One run of scan over sbo..ebo with the hooks above (the poll hook only
// with poll): the calls, the answer and the state left behind.
std::string run(int (*scan)(int, int, const ScanHooks&), int sbo, int ebo, bool poll) {
    seen.clear();
    polls = founds = 0;
    std::strcpy(line, "before");
    wptr = nullptr;
    rt = 5;
    rawend = line + 3;
    const ScanHooks hooks = {see_book, poll ? see_poll : nullptr, see_found, see_trouble};
    const int answer = scan(sbo, ebo, hooks);
    CloseBooks();
    return seen + "\n= " + std::to_string(answer) + " line " + line + " @" + std::to_string(wptr_at()) + " rt " +
           std::to_string(rt) + " rawend " + std::to_string(rawend - line);
}

// The first place where two logs part, with some of each around it.
std::string parting(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    const std::size_t from = i > 200 ? i - 200 : 0;
    return "at byte " + std::to_string(i) + "\n--- record walk:\n" + a.substr(from, 400) + "\n--- ScanBooks:\n" +
           b.substr(from, 400);
}

// ScanBooks against the record walk over sbo..ebo for the search now set:
// with and without the poll hook, and with the poll hook ending the scan at
// each poll in stops.
::testing::AssertionResult same_scan(int sbo, int ebo, const std::vector<long>& stops = {}) {
    std::vector<std::pair<bool, long>> runs = {{false, -1}, {true, -1}};
    for (long s : stops) runs.push_back({true, s});
    for (const auto& [poll, stop] : runs) {
        stop_poll = stop;
        const std::string want = run(RecordWalk, sbo, ebo, poll);
        const std::string got = run(ScanBooks, sbo, ebo, poll);
        stop_poll = -1;
        if (want != got)
            return ::testing::AssertionFailure()
                   << (poll ? "with polls" : "without polls")
                   << (stop >= 0 ? ", stopped at poll " + std::to_string(stop) : "") << ": " << parting(want, got);
    }
    return ::testing::AssertionSuccess();
}

struct Search {
    Mode mode;
    const char* typed;
    const char* optional;
};

// Every mode; common, rare and missing words; digits and the codes of the
// heads; word lines without any word.
const Search SEARCHES[] = {
    {WORD, "love", nullptr},
    {WORD, "lord", nullptr},
    {WORD, "selah", nullptr},
    {WORD, "a", nullptr},
    {WORD, "1", nullptr},
    {WORD, "gen", nullptr},
    {WORD, "zebra", nullptr},
    {WORD, ",", nullptr},
    {CROSS, "faith hope charity", nullptr},
    {CROSS, "lord god israel", nullptr},
    {CROSS, "jesus wept", nullptr},
    {CROSS, "!?", nullptr},
    {COND, "love hope faith", nullptr},
    {COND, "selah amen", nullptr},
    {COND, "zzz", nullptr},
    {COND, "--", nullptr},
    {HYBRID, "lord", "mercy grace truth"},
    {HYBRID, "god", "love"},
    {HYBRID, ",", "david saul"},
    {HYBRID, ",", ","},
    {WORD, "coraz\xa2n", nullptr},
    {COND, "NI\xa5O \x91", nullptr},
    {HYBRID, "el", "\x82 love"},
    {WORD, "lov*", nullptr},
    {WORD, "a*", nullptr},
    {CROSS, "lord* god*", nullptr},
    {COND, "begat* zeb*", nullptr},
    {HYBRID, "lord*", "merc* grace"},
};

std::string search_name(const Search& s) {
    return std::string(s.typed) + (s.optional ? " + " + std::string(s.optional) : "");
}

// Sets one of the searches as the dialog would.
void set_search(const Search& s) {
    clear_search();
    set_mode(s.mode);
    type_words(s.typed, s.optional);
}

// ---- the kernels of the byte search -------------------------------------------------------

// The places FindCandidateIn gives with the kernel of this width in text (in
// a buffer just as long, so that a read past its end is caught), asked from
// each of starts on and then from behind each place it gave, to the end.
std::vector<long> places(int width, const std::string& text, const std::vector<long>& starts) {
    const long n = static_cast<long>(text.size());
    std::unique_ptr<char[]> bytes(new char[text.size() + (text.empty() ? 1 : 0)]);
    std::memcpy(bytes.get(), text.data(), text.size());
    std::vector<long> out;
    for (long from : starts) {
        for (int guard = 0; guard <= n + 1; ++guard) {
            const long c = FindCandidateIn(width, bytes.get(), n, from);
            out.push_back(c);
            if (c < 0 || c >= n) break;
            from = c + 1;
        }
        out.push_back(-2);
    }
    return out;
}

// Every kernel the processor runs against the plain byte loop (width 1), from
// the start of text and from each of starts, for the search now set.
::testing::AssertionResult same_places(const std::string& text, std::vector<long> starts) {
    starts.insert(starts.begin(), 0);
    int widths[8];
    const int n = ByteKernels(widths);
    if (n < 1 || widths[n - 1] != 1) return ::testing::AssertionFailure() << "no plain byte loop among the kernels";
    const std::vector<long> want = places(1, text, starts);
    for (int k = 0; k + 1 < n; ++k) {
        if (k > 0 && widths[k] >= widths[k - 1]) return ::testing::AssertionFailure() << "kernels out of order";
        const std::vector<long> got = places(widths[k], text, starts);
        if (got == want) continue;
        std::size_t i = 0;
        while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
        return ::testing::AssertionFailure()
               << "the kernel of width " << widths[k] << " gives place "
               << (i < got.size() ? std::to_string(got[i]) : "none") << " where the plain loop gives "
               << (i < want.size() ? std::to_string(want[i]) : "none") << " (answer " << i << ")";
    }
    return ::testing::AssertionSuccess();
}

// ---- the King James Version -----------------------------------------------------------

class ScanBooksKjv : public KjvFixture {};

TEST_F(ScanBooksKjv, EverySearchInEveryModeOverAllBooks) {
    for (const Search& s : SEARCHES) {
        SCOPED_TRACE(search_name(s));
        set_search(s);
        EXPECT_TRUE(same_scan(0, NBOOKS - 1, {0, 1, 2, 150, 1533, 20000, 31167}));
    }
}

// Every kernel of the byte search the processor runs gives the places the
// plain byte loop gives, in every book of the KJV.
TEST_F(ScanBooksKjv, EveryKernelFindsThePlacesOfThePlainLoop) {
    for (const Search& s : SEARCHES) {
        SCOPED_TRACE(search_name(s));
        set_search(s);
        for (int c = 0; c < NBOOKS; ++c) {
            BookFile* fp = OpenBook(booklist[c]);
            ASSERT_NE(fp, nullptr) << booklist[c];
            long size = 0;
            const char* bytes = bbytes(fp, &size);
            ASSERT_NE(bytes, nullptr) << booklist[c];
            const std::string text(bytes, static_cast<std::size_t>(size));
            CloseBook(fp);
            ASSERT_TRUE(same_places(text, {size / 3, size - 70})) << booklist[c];
        }
    }
}

TEST_F(ScanBooksKjv, RangesAndHooksThatEndTheScan) {
    set_search({WORD, "love", nullptr});
    EXPECT_TRUE(same_scan(18, 18));  // Psalms, the largest book
    EXPECT_TRUE(same_scan(39, 65));
    EXPECT_TRUE(same_scan(65, 65, {0, 1, 404, 405}));
    for (long f : {0L, 5L, 280L}) {  // the found hook ends the scan, as the dialog does at its 500th
        stop_found = f;
        EXPECT_TRUE(same_scan(0, NBOOKS - 1)) << "stopped at found " << f;
        stop_found = -1;
    }
    set_search({WORD, "lord", nullptr});
    stop_found = 499;
    EXPECT_TRUE(same_scan(0, NBOOKS - 1));
    stop_found = -1;
    search = 1;  // as after the result browser: the scan leaves rt and rawend alone
    EXPECT_TRUE(same_scan(0, 4));
}

// ---- invented and damaged books ----------------------------------------------------------

// Four verses of Genesis around the damage, and Exodus as written by the fixture.
class ScanBooksDamaged : public ::testing::Test {
protected:
    void SetUp() override { put_all_books(dir); }
    // Genesis from these bytes; then every search, with polls ended at every
    // place, over Genesis and Exodus.
    void check(const std::string& bytes, const char* what) {
        SCOPED_TRACE(what);
        dir.put("GEN.TXT", bytes);
        std::vector<long> stops;
        for (long k = 0; k < 40; ++k) stops.push_back(k);
        for (const Search& s : SEARCHES) {
            set_search(s);
            for (int answer : {0, 1}) {
                trouble_says = answer;
                EXPECT_TRUE(same_scan(0, 1, stops)) << search_name(s) << ", trouble answers " << answer;
            }
            trouble_says = 0;
        }
    }
    BookFolder dir;
};

const char SEP = 0x1f;

std::string rec(const std::string& head, const std::string& text) { return book_record(head, text); }

std::string four(const std::string& damaged) {
    return rec("GEN 1:1", "In the beginning, love.") + rec("GEN 1:2", "The lord of all.") + damaged +
           rec("GEN 1:4", "Faith, hope and charity; love and the LORD.");
}

TEST_F(ScanBooksDamaged, CarriageReturnsThatJoinOrEndWords) {
    check(four(std::string(1, SEP) + "GEN 1:3 lo\rve and lo\r\rrd\r\n\r\n"), "a CR inside a word");
    check(four(std::string(1, SEP) + "GEN 1:3 our lovex\r"), "a CR behind the last letter");
    check(four(std::string(1, SEP) + "GEN 1:3 our lovex"), "a last letter that ReadVerse drops");
    check(four(std::string(1, SEP) + "GEN 1:3 our lordx\r\r\r"), "CRs behind the last letter");
    check(four(std::string(1, SEP) + "GEN 1:3 love\rlord\rsela\rh\r"), "lines ended by CR alone");
    check(four(std::string(1, SEP) + "GEN 1:3 love\nlord\nfaith\n\n"), "lines ended by LF alone");
    check(four(std::string(1, SEP) + "GE\rN 1\r:3\rlove lord\r\n\r\n"), "CRs in the head");
    check(four(std::string(1, SEP) + "\r\r\r\r\nGEN 1:3 love\r\n\r\n"), "CRs and a line feed before the head");
    check("\r\r" + four(""), "CRs before the first separator");
    check(rec("GEN 1:1", "love") + std::string(5000, '\r') + rec("GEN 1:2", "lord"), "a long run of CRs");
}

TEST_F(ScanBooksDamaged, SeparatorsOutOfPlace) {
    check(four(std::string(1, SEP) + std::string(1, SEP) + "GEN 1:3 love lord\r\n\r\n"), "two separators");
    check(four(std::string(1, SEP) + "\r" + std::string(1, SEP) + "GEN 1:3 love\r\n\r\n"), "separator CR separator");
    check(four(std::string(1, SEP) + "\r\r" + std::string(1, SEP) + "\r" + std::string(1, SEP) + "GEN 1:3 love"),
          "a chain of separators and CRs");
    check(four(std::string(1, SEP) + "\n" + std::string(1, SEP) + "GEN 1:3 love\r\n\r\n"), "an empty record");
    check(four("") + std::string(1, SEP), "a separator at the very end");
    check(four("") + std::string(3, SEP), "separators at the very end");
    check(four("").substr(1), "no separator at the start");
    check(std::string(1, SEP) + four(""), "a separator before the first");
    check("love lord\r\n" + four(""), "text before the first separator");
    check("\n" + four(""), "a line feed at the start");
    check(std::string(1, SEP) + "\n" + std::string(1, SEP) + "GEN 1:1 love", "a line feed and a separator first");
    check("", "an empty book");
    check(std::string(1, SEP), "a separator alone");
    check("GEN 1:1 love lord", "one record, no separator");
    check(std::string(7, SEP), "separators alone");
}

TEST_F(ScanBooksDamaged, TheEndOfTheBookAndOfTheText) {
    check(four("") + "\x1a" + rec("GEN 1:9", "love lord faith"), "a Ctrl-Z before a record");
    check(four(std::string(1, SEP) + "GEN 1:3 lo\x1ave"), "a Ctrl-Z inside a word");
    check("\x1a" + four(""), "a Ctrl-Z first");
    check(four(std::string(1, SEP) + std::string("GEN 1:3 the lord\0 love faith\r\n\r\n", 33)), "a NUL in a record");
    check(four(std::string(1, SEP) + std::string("GEN 1:3 lo\0ve\0\0\r\n\r\n", 20)), "NULs inside a word");
    check(four(std::string(1, SEP) + std::string("GEN\0 1:3 love\r\n\r\n", 18)), "a NUL in the head");
    check(four(std::string("\0", 1)), "a NUL between records");
}

TEST_F(ScanBooksDamaged, RecordsTooLongForLine) {
    const std::string lovely = "love " + std::string(1990, 'x') + " lord";
    check(four(rec("GEN 1:3", lovely)), "a long record in the middle");
    check(rec("GEN 1:1", lovely) + four(""), "a long record first");
    check(four("") + rec("GEN 1:5", lovely), "a long record last");
    check(four("") + std::string(1, SEP) + "GEN 1:5 love " + std::string(2100, 'y'), "a long last record, no end");
    check(four(rec("GEN 1:3", "love " + std::string(1979, 'z'))), "1,998 characters");
    check(four(rec("GEN 1:3", "love " + std::string(1980, 'z'))), "1,999 characters");
    check(four(rec("GEN 1:3", "love " + std::string(1000, 'z') + std::string(1000, '\r'))),
          "1,999 bytes to the next separator, CRs among them");
    check(four(rec("GEN 1:3", "love\n" + std::string(1200, 'w') + "\n" + std::string(900, 'v'))),
          "a long record of several lines");
    std::string many;
    for (int i = 0; i < 40; ++i) many += rec("GEN 2:" + std::to_string(i + 1), i % 7 == 0 ? "love" : "water");
    check(many + rec("GEN 3:1", lovely) + many, "a long record after many");
}

TEST_F(ScanBooksDamaged, WordsAndHeadsTheScannerCuts) {
    const std::string L28 = "abcdefghijklmnopqrstuvwxyzab";
    check(four(rec("GEN 1:3", L28 + "love " + L28 + L28 + "lord")), "words behind 28 letters");
    check(four(rec("GEN 1:3", "x" + L28 + "love " + L28 + "lordx")), "words inside longer runs");
    check(four(rec("GEN 1:3", L28 + L28 + L28 + "a 1")), "a piece of one letter");
    check(four(rec("LOVE 1:3", "the lord")), "a word as the head's code");
    check(four(rec("GEN love:3", "the lord")), "a word as the chapter");
    check(four(rec("GEN 1:3love", "the lord")), "a word run into the verse");
    check(four(rec("GEN" + L28 + "love 1:3", "and more")), "a long head");
    check(four(rec("GEN 1:3", "I am a")), "a last word of one letter");
    check(four(rec("GEN 1:3", "o lord, a")), "the last two characters");
    check(four(std::string(1, SEP) + "GEN 1"), "a head of two words");
    check(four(std::string(1, SEP) + "GEN 1:3 lord lovE LOVE lOvE\x11\x82love\x82 1 \x11\r\n\r\n"),
          "cases, control and 8-bit bytes");
    check(four(std::string(1, SEP) + "GEN 1:3 lord lovE LOVE lOvE\x11\xb0love\xb0 1 \x11\r\n\r\n"),
          "8-bit bytes that are no letters");
    check(four(rec("GEN 1:3", "el coraz\xa2n, CORAZ\xa2N; corazon \x82love lov\x82 ni\xa4o")), "accented letters");
}

TEST_F(ScanBooksDamaged, BinaryJunk) {
    std::string junk;
    std::uint32_t s = 4321;
    for (int i = 0; i < 30000; ++i) {
        s = s * 1103515245u + 12345u;
        junk += static_cast<char>(s >> 24);
    }
    check(junk, "random bytes");
    std::string words;
    const char* const pieces[] = {"love", "LORD", " ", "\r", "\n", "\x1f", "\r\n", "a", "1", "\0x", ",", "faith"};
    for (int i = 0; i < 20000; ++i) {
        s = s * 1103515245u + 12345u;
        words += pieces[(s >> 16) % 12];
    }
    check(words, "words, separators and CRs at random");
}

// ---- word lists no word line makes ---------------------------------------------------------

TEST_F(ScanBooksDamaged, WordListsNoTypedLineMakes) {
    dir.put("GEN.TXT", four(rec("GEN 1:3", "love LOVE-LY a 1 lord")));
    const char* const entries[] = {"love", "", "LOVE-LY", "ABCDEFGHIJKLMNOPQRSTUVWXYZABC", "LOVE", "A", "LORD"};
    for (Mode m : {WORD, CROSS, COND, HYBRID})
        for (const char* e0 : entries)
            for (const char* e1 : entries)
                for (int n : {-1, 0, 1, 2, 21})
                    for (int d : {-1, 0, 1, 2}) {
                        clear_search();
                        set_mode(m);
                        std::snprintf(Words[0], WORDLEN, "%s", e0);
                        std::snprintf(Words[1], WORDLEN, "%s", e1);
                        words = n;
                        divisor = d;
                        EXPECT_TRUE(same_scan(0, 1, {0, 3, 5}))
                            << "'" << e0 << "' '" << e1 << "' words " << n << " divisor " << d;
                    }
}

// ---- books that cannot be read -------------------------------------------------------------

TEST_F(ScanBooksDamaged, MissingAndUnreadableBooks) {
    ASSERT_EQ(std::remove("EXO.TXT"), 0);
    set_search({WORD, "grace", nullptr});
    for (int answer : {0, 1}) {
        trouble_says = answer;
        EXPECT_TRUE(same_scan(0, 2, {2, 4}));
    }
    ASSERT_EQ(symlink("/proc/self/mem", "EXO.TXT"), 0);  // every read fails
    for (int answer : {0, 1}) {
        trouble_says = answer;
        EXPECT_TRUE(same_scan(0, 2, {2, 4}));
    }
    trouble_says = 0;
}

TEST_F(ScanBooksDamaged, ABookPastTheLimit) {
    const std::string record = book_record("GEN 1:1", std::string(1000, 'f') + " love");
    std::string big;
    big.reserve((16u << 20) + 2 * record.size());
    while (big.size() <= (16u << 20)) big += record;
    dir.put("GEN.TXT", big);
    set_search({WORD, "love", nullptr});
    EXPECT_TRUE(same_scan(0, 1));
    set_search({WORD, "zebra", nullptr});
    EXPECT_TRUE(same_scan(0, 1));
}

// ---- random books ---------------------------------------------------------------------------

// A random book: records of words from a small vocabulary, with CR LF line
// breaks mostly, and now and then whatever the byte search must not be
// fooled by: lone CRs and LFs, NULs, separators, a Ctrl-Z, runs of letters
// longer than 28, records near and over the 1,998 characters of line.
std::string random_book(std::mt19937& rng) {
    static const std::vector<std::string> vocab = {
        "love",       "lord",    "a",       "1",       "gen",  "LOVE", "Lord",  "faith",
        "hope",       "x",       "lov",     "loved",   "ord",  "god",  "12",    "abcdefghijklmnopqrstuvwxyzablove",
        "coraz\xa2n", "CORAZON", "ni\xa4o", "NI\xa5O", "\x91", "\x82", "\x90l", "el"};
    static const char* const seps[] = {" ", " ", " ", ", ", "\r\n", "\r\n", "\r", "\n", "", "\x11", "\xb0", "-"};
    std::string book;
    const int records = static_cast<int>(rng() % 30);
    for (int r = 0; r < records; ++r) {
        const int odd = static_cast<int>(rng() % 40);
        if (odd == 0) book += '\r';
        if (odd == 1) book += std::string(1 + rng() % 3, SEP);
        if (odd != 2) book += SEP;
        book += "GEN " + std::to_string(1 + rng() % 3) + ":" + std::to_string(1 + rng() % 30) + " ";
        const int words = static_cast<int>(rng() % (rng() % 15 == 0 ? 500 : 25));
        for (int w = 0; w < words; ++w) {
            book += vocab[rng() % vocab.size()];
            book += seps[rng() % (sizeof seps / sizeof seps[0])];
            const int rare = static_cast<int>(rng() % 300);
            if (rare == 0) book += std::string(1, '\0');
            if (rare == 1) book += "\x1a";
            if (rare == 2) book += SEP;
            if (rare == 3) book += "\r\r";
        }
        if (rng() % 10 != 0) book += "\r\n\r\n";
    }
    return book;
}

// Random books: every kernel the processor runs gives the places the plain
// byte loop gives.
TEST_F(ScanBooksDamaged, RandomBooksInEveryKernel) {
    std::mt19937 rng(20240613);
    for (int round = 0; round < 300; ++round) {
        const std::string book = random_book(rng);
        const Search& s = SEARCHES[rng() % (sizeof SEARCHES / sizeof SEARCHES[0])];
        set_search(s);
        const long n = static_cast<long>(book.size());
        ASSERT_TRUE(same_places(book, {n > 0 ? static_cast<long>(rng() % static_cast<unsigned long>(n)) : 0, -1}))
            << "round " << round << ", " << search_name(s);
    }
}

TEST_F(ScanBooksDamaged, RandomBooksAndSearches) {
    std::mt19937 rng(20240612);
    for (int round = 0; round < 150; ++round) {
        dir.put("GEN.TXT", random_book(rng));
        dir.put("EXO.TXT", random_book(rng));
        for (int k = 0; k < 3; ++k) {
            const Search& s = SEARCHES[rng() % (sizeof SEARCHES / sizeof SEARCHES[0])];
            set_search(s);
            search = static_cast<int>(rng() % 2);
            trouble_says = static_cast<int>(rng() % 2);
            ASSERT_TRUE(same_scan(0, 1, {static_cast<long>(rng() % 40)}))
                << "round " << round << ", " << search_name(s);
        }
    }
    trouble_says = 0;
}

}  // namespace
