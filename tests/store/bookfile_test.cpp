// Book data files: finding a book's file, reading verse records, stepping back.
// Every fixture is written by the test into a fresh folder under /tmp; the
// verse texts are invented.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "book_folder.h"
#include "script_console.h"
#include "store/bookstream.h"
#include "store/store.h"

namespace {

const char SEP = '\x1f';

// Runs each test in a fresh folder under /tmp and removes it afterwards.
class BookData : public ::testing::Test {
protected:
    void put(const std::string& name, const std::string& bytes) { dir_.put(name, bytes); }
    // Writes GEN.txt with these bytes and opens it through OpenBook.
    BookFile* book_of(const std::string& bytes) {
        CloseBooks();  // one book open at a time
        put("GEN.txt", bytes);
        BookFile* fp = OpenBook("GEN");
        EXPECT_NE(fp, nullptr);
        return fp;
    }
    BookFolder dir_;
};

// ---- finding the file -----------------------------------------------------------

TEST_F(BookData, OpensTheFileInAnyCaseOfItsName) {
    const char* names[] = {"GEN.txt", "GEN.TXT", "gen.txt", "Gen.Txt", "gEn.tXT"};
    const char* asked[] = {"GEN", "gen", "GEN.txt", "GEN.TXT", "gen.TxT"};
    for (const char* name : names) {
        put(name, book_record("GEN 1:1", "Light came first."));
        for (const char* code : asked) {
            BookFile* fp = OpenBook(code);
            ASSERT_NE(fp, nullptr) << "file " << name << ", asked for " << code;
            EXPECT_EQ(ReadVerse(fp), 0);
            EXPECT_STREQ(line, "GEN 1:1 Light came first.\n");
            CloseBook(fp);
        }
        ASSERT_EQ(unlink(name), 0);
    }
}

TEST_F(BookData, MissingDirectoryAndBadNamesGiveNoStream) {
    EXPECT_EQ(OpenBook("GEN"), nullptr);
    ASSERT_EQ(mkdir("GEN.txt", 0755), 0);
    ASSERT_EQ(mkdir("exo.TXT", 0755), 0);
    EXPECT_EQ(OpenBook("GEN"), nullptr);  // a directory counts as missing
    EXPECT_EQ(OpenBook("EXO"), nullptr);
    put("Exo.txt", book_record("EXO 1:1", "A file beside the folder."));
    BookFile* fp = OpenBook("EXO");  // the regular file wins over the directory of the same name
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(ReadVerse(fp), 0);
    EXPECT_STREQ(line, "EXO 1:1 A file beside the folder.\n");
    CloseBook(fp);
    put("LEV.doc", book_record("LEV 1:1", "x"));
    for (const char* bad : {"", "LEV", "LEV.doc", "../GEN", "/etc/passwd", ".txt", "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                            "ABCDEFGHIJKL", "ABCDEFGHI", "ABCDEFGH.TXTX"})
        EXPECT_EQ(OpenBook(bad), nullptr) << bad;
}

TEST_F(BookData, ClosingEveryBookGivesTheSlotsBack) {
    put("GEN.txt", book_record("GEN 1:1", "Light came first."));
    std::vector<BookFile*> open;
    while (BookFile* fp = OpenBook("GEN")) {
        open.push_back(fp);
        ASSERT_LT(open.size(), 100u);
    }
    EXPECT_GE(open.size(), 2u);  // the reader and the copy hold one each
    CloseBook(open.back());
    EXPECT_NE(OpenBook("GEN"), nullptr);
    EXPECT_EQ(OpenBook("GEN"), nullptr);
    CloseBooks();
    for (std::size_t i = 0; i < open.size(); ++i) EXPECT_NE(OpenBook("GEN"), nullptr);
}

TEST_F(BookData, AFifoCountsAsMissingAndNeverBlocks) {
    ASSERT_EQ(mkfifo("NUM.txt", 0644), 0);
    EXPECT_EQ(OpenBook("NUM"), nullptr);
}

// ---- reading records ------------------------------------------------------------------

TEST_F(BookData, ReadsRecordsInOrderWithCrLfAsOneLineFeed) {
    BookFile* fp = book_of(book_record("GEN 1:1", "The first invented verse.") +
                           book_record("GEN 1:2", "A verse over three lines,\nthe second one,\nand the third.") +
                           book_record("GEN 1:3", "The last one."));
    ASSERT_EQ(ReadVerse(fp), 0);  // the leading separator is skipped
    EXPECT_EQ(std::string(line), held_record("GEN 1:1", "The first invented verse."));
    ASSERT_EQ(ReadVerse(fp), 0);
    EXPECT_EQ(std::string(line), held_record("GEN 1:2", "A verse over three lines,\nthe second one,\nand the third."));
    EXPECT_EQ(std::strchr(line, '\r'), nullptr);
    ASSERT_EQ(ReadVerse(fp), 0);  // the last record ends at the end of the file
    EXPECT_EQ(std::string(line), held_record("GEN 1:3", "The last one."));
    EXPECT_TRUE(beof(fp));
    std::strcpy(line, "untouched");
    EXPECT_EQ(ReadVerse(fp), 1);
    EXPECT_STREQ(line, "untouched");
    EXPECT_EQ(ReadVerse(fp), 1);
}

TEST_F(BookData, EdgesOfRecordShape) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::pair<int, std::string>> reads;  // result and line, call by call
    };
    const std::string one = book_record("GEN 1:1", "Alpha.");
    const Case cases[] = {
        {"trailing separator gives one empty record",
         one + SEP,
         {{0, held_record("GEN 1:1", "Alpha.")}, {0, ""}, {1, ""}}},
        {"line feed after a separator is skipped",
         one + SEP + "\r\nGEN 1:2 Beta.\r\n\r\n",
         {{0, held_record("GEN 1:1", "Alpha.")}, {0, held_record("GEN 1:2", "Beta.")}, {1, ""}}},
        {"only one character is skipped",
         std::string(1, SEP) + "\r\nGEN 1:1 Alpha.\r\n\r\n",
         {{0, "\n" + held_record("GEN 1:1", "Alpha.")}, {1, ""}}},
        {"no first separator",
         "GEN 1:1 Alpha.\r\n\r\n" + book_record("GEN 1:2", "Beta."),
         {{0, held_record("GEN 1:1", "Alpha.")}, {0, held_record("GEN 1:2", "Beta.")}, {1, ""}}},
        {"record without its final line break loses its last character",
         std::string(1, SEP) + "GEN 1:1 Alpha",
         {{0, "GEN 1:1 Alph"}, {1, ""}}},
        {"empty file gives one empty record", "", {{0, ""}, {1, ""}}},
        {"lone separator", std::string(1, SEP), {{0, ""}, {1, ""}}},
        {"Ctrl-Z ends the book",
         one + "\x1a" + book_record("GEN 1:2", "Never read."),
         {{0, held_record("GEN 1:1", "Alpha.")}, {1, ""}}},
        {"Ctrl-Z inside a record", std::string(1, SEP) + "GEN 1:1 Alp\x1aha.\r\n\r\n", {{0, "GEN 1:1 Al"}, {1, ""}}},
        {"Ctrl-Z as the last byte", one + "\x1a", {{0, held_record("GEN 1:1", "Alpha.")}, {1, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BookFile* fp = book_of(c.bytes);
        ASSERT_NE(fp, nullptr);
        int call = 0;
        for (const auto& [result, text] : c.reads) {
            SCOPED_TRACE("call " + std::to_string(++call));
            if (result == 1) std::strcpy(line, "");
            ASSERT_EQ(ReadVerse(fp), result);
            EXPECT_EQ(std::string(line), text);
        }
        EXPECT_TRUE(beof(fp));
    }
}

TEST_F(BookData, RecordOf1998CharactersIsWholeAndOf1999IsCut) {
    // head (8) + text + the two line breaks: 1998 and 1999 characters after CRs are dropped
    const std::string t1997 = std::string(1988, 'a');
    const std::string t1999 = std::string(1989, 'b');
    BookFile* fp =
        book_of(book_record("GEN 1:1", t1997) + book_record("GEN 1:2", t1999) + book_record("GEN 1:3", "After."));
    ASSERT_EQ(ReadVerse(fp), 0);
    EXPECT_EQ(std::strlen(line), 1997u);
    EXPECT_EQ(std::string(line), held_record("GEN 1:1", t1997));
    ASSERT_EQ(ReadVerse(fp), 1);
    EXPECT_EQ(std::strlen(line), 1998u);
    EXPECT_EQ(std::string(line), "GEN 1:2 " + t1999 + "\n");
    EXPECT_FALSE(beof(fp));  // the stream stands inside the record

    // The same counts, the long record last in the file
    fp = book_of(book_record("GEN 1:1", t1997));
    EXPECT_EQ(ReadVerse(fp), 0);
    EXPECT_EQ(std::strlen(line), 1997u);
}

TEST_F(BookData, FileWithoutSeparatorsNeverOverrunsOrHangs) {
    std::string text;
    for (int i = 0; i < 500; ++i) text += "no separator here\r\n";
    BookFile* fp = book_of(text);
    EXPECT_EQ(ReadVerse(fp), 1);  // longer than a record can be
    EXPECT_EQ(std::strlen(line), 1998u);
    MoveBack(fp, 1);  // no separator in the window: forward to the end of the file
    EXPECT_TRUE(beof(fp));
    EXPECT_EQ(ReadVerse(fp), 1);
}

TEST_F(BookData, BinaryJunkAndNulBytesAreSafe) {
    std::string junk;
    std::uint32_t s = 12345;
    for (int i = 0; i < 20000; ++i) {
        s = s * 1103515245u + 12345u;
        junk += static_cast<char>(s >> 24);
    }
    BookFile* fp = book_of(junk);
    int records = 0;
    while (ReadVerse(fp) == 0 && records < 100000) ++records;
    EXPECT_LT(records, 100000);
    for (int x : {1, 3, 7, -2, 1000}) {
        bseekend(fp);
        MoveBack(fp, x);
        for (int i = 0; i < 50 && ReadVerse(fp) == 0; ++i) {
        }
    }

    // NUL bytes inside a record are kept as they are
    std::string nul = std::string(1, SEP) + "GEN 1:1 a" + std::string(3, '\0') + "b\r\n\r\n";
    fp = book_of(nul);
    ASSERT_EQ(ReadVerse(fp), 0);
    EXPECT_EQ(std::memcmp(line, "GEN 1:1 a\0\0\0b\n", 14), 0);
    EXPECT_EQ(line[14], '\0');
}

TEST_F(BookData, ReadErrorGivesEmptyLineAndOne) {
    // A regular file whose every read fails: the memory of this process at offset 0.
    ASSERT_EQ(symlink("/proc/self/mem", "GEN.txt"), 0);
    BookFile* fp = OpenBook("GEN");
    ASSERT_NE(fp, nullptr);
    std::strcpy(line, "stale");
    EXPECT_EQ(ReadVerse(fp), 1);
    EXPECT_STREQ(line, "");
    EXPECT_TRUE(berror(fp));
    brewind(fp);  // rewinding clears the indicator; reading there again sets it again
    EXPECT_FALSE(berror(fp));
    EXPECT_EQ(ReadVerse(fp), 1);
    EXPECT_TRUE(berror(fp));
    CloseBook(fp);
}

// A read error, as a stream shows it: the records before it read as usual and
// the error indicator is set only when a read reaches the place of the error.
TEST_F(BookData, AReadErrorShowsOnlyWhereItCame) {
    BookFile* fp = book_of(book_record("GEN 1:1", "Alpha.") + book_record("GEN 1:2", "Beta."));
    ASSERT_NE(fp, nullptr);
    fp->err = true;  // the file could be read this far and no further
    EXPECT_FALSE(berror(fp));
    ASSERT_EQ(ReadVerse(fp), 0);
    EXPECT_EQ(std::string(line), held_record("GEN 1:1", "Alpha."));
    EXPECT_FALSE(berror(fp));
    EXPECT_EQ(ReadVerse(fp), 1);  // the last record runs into the error
    EXPECT_STREQ(line, "");
    EXPECT_TRUE(berror(fp));
}

// A book is read no further than 16 MB; a larger file counts as not read
// whole, so its end is an error and not the end of the book.
TEST_F(BookData, AFileBeyondTheLimitIsNotTakenForAWholeBook) {
    const std::string record = book_record("GEN 1:1", std::string(1000, 'f'));
    std::string big;
    big.reserve((16u << 20) + 2 * record.size());
    while (big.size() <= (16u << 20)) big += record;
    put("GEN.txt", big);
    BookFile* fp = OpenBook("GEN");
    ASSERT_NE(fp, nullptr);
    int records = 0;
    while (ReadVerse(fp) == 0) ++records;
    EXPECT_GT(records, 16000);
    EXPECT_TRUE(berror(fp));
    CloseBook(fp);

    // Exactly at the limit, or with only a Ctrl-Z behind it, the book is whole.
    put("GEN.txt", big.substr(0, 16u << 20) + "\x1a");
    fp = OpenBook("GEN");
    ASSERT_NE(fp, nullptr);
    while (ReadVerse(fp) == 0) {
    }
    EXPECT_FALSE(berror(fp));
}

TEST_F(BookData, CtrlZIsTheEndForSeekAndTell) {
    std::string bytes = book_record("GEN 1:1", "Alpha.") + book_record("GEN 1:2", "Beta.");
    const long end = static_cast<long>(bytes.size());
    BookFile* fp = book_of(bytes + "\x1a" + book_record("GEN 9:9", "Hidden junk behind the end."));
    bseekend(fp);
    EXPECT_EQ(btell(fp), end);
    EXPECT_EQ(ReadVerse(fp), 0);  // at the end: one empty record, then the end
    EXPECT_STREQ(line, "");
    EXPECT_EQ(ReadVerse(fp), 1);
    brewind(fp);
    while (ReadVerse(fp) == 0) {
    }
    EXPECT_EQ(btell(fp), end);  // the stream stays on the Ctrl-Z
    bseekend(fp);               // clears the end-of-file indicator where the stream stands
    EXPECT_EQ(ReadVerse(fp), 0);
    EXPECT_EQ(ReadVerse(fp), 1);
    MoveBack(fp, 1);  // back from the end lands on the last record before the Ctrl-Z
    ASSERT_EQ(ReadVerse(fp), 0);
    EXPECT_EQ(std::string(line), held_record("GEN 1:2", "Beta."));
}

// ---- stepping back ----------------------------------------------------------------------

// Twelve records of exactly 300 bytes as stored (CR bytes included): record i
// starts with its separator at byte 300 * (i - 1).
std::string twelve() {
    std::string all;
    for (int i = 1; i <= 12; ++i) {
        std::string head = "GEN 1:" + std::to_string(i);
        std::string r = book_record(head, "");
        std::string text(300 - r.size() - 1, static_cast<char>('a' + i));
        text[100] = '\n';  // one inner line break, stored as CR LF: one byte more
        all += book_record(head, text);
    }
    return all;
}

// The number of the record that ReadVerse gives next.
int next_record(BookFile* fp) {
    if (ReadVerse(fp) != 0) return -1;
    int ch = 0, vs = 0;
    if (std::sscanf(line, "GEN %d:%d", &ch, &vs) != 2) return -2;
    return vs;
}

TEST_F(BookData, TwelveRecordsOf300Bytes) {
    const std::string bytes = twelve();
    ASSERT_EQ(bytes.size(), 3600u);
    BookFile* fp = book_of(bytes);
    for (int i = 1; i <= 12; ++i) ASSERT_EQ(next_record(fp), i);
    EXPECT_EQ(btell(fp), 3600);
}

TEST_F(BookData, MoveBackLandsOnTheRightRecord) {
    struct Case {
        int read;  // records read first (13: read until ReadVerse gives 1; 0: none)
        int x;
        int next;  // the record read next
    };
    const Case cases[] =
        {
            {1, 1, 1},   {2, 1, 2},   {2, 5, 1},  {5, 0, 6},   {5, 1, 5},   {5, 3, 3},
            {5, 5, 1},   {10, 10, 5},  // the window reaches back only to the record that starts at 1200
            {10, 3, 8},  {12, 1, 12}, {12, 6, 7}, {12, 10, 7}, {13, 1, 12}, {13, 6, 7},
            {13, 3, 10}, {0, 1, 1},   {0, 5, 1},  {7, -1, 2},  // a negative count lands on the first record in the
                                                               // window
        };
    const std::string bytes = twelve();
    for (const Case& c : cases) {
        SCOPED_TRACE("read " + std::to_string(c.read) + ", MoveBack by " + std::to_string(c.x));
        BookFile* fp = book_of(bytes);
        for (int i = 0; i < c.read; ++i) ReadVerse(fp);
        MoveBack(fp, c.x);
        EXPECT_EQ(next_record(fp), c.next);
    }
}

TEST_F(BookData, MoveBackByZeroChangesNothing) {
    BookFile* fp = book_of(twelve());
    for (int i = 0; i < 13; ++i) ReadVerse(fp);
    ASSERT_TRUE(beof(fp));
    MoveBack(fp, 0);
    EXPECT_TRUE(beof(fp));
    EXPECT_EQ(btell(fp), 3600);
}

TEST_F(BookData, MoveBackFromPositionZeroAndFromTheEnd) {
    BookFile* fp = book_of(twelve());
    MoveBack(fp, 1);
    EXPECT_EQ(btell(fp), 1);  // just after the first separator
    EXPECT_EQ(next_record(fp), 1);
    bseekend(fp);
    MoveBack(fp, 6);
    EXPECT_EQ(btell(fp), 1801);
    EXPECT_EQ(next_record(fp), 7);
}

TEST_F(BookData, WithoutTheFirstSeparatorMovingBackToTheStartGivesRecordTwo) {
    std::string bytes = twelve().substr(0, 900).substr(1);  // records 1-3, the first without its separator
    BookFile* fp = book_of(bytes);
    EXPECT_EQ(next_record(fp), 1);
    EXPECT_EQ(next_record(fp), 2);
    MoveBack(fp, 5);
    EXPECT_EQ(next_record(fp), 2);
}

}  // namespace

// ---- against a model --------------------------------------------------------------------

// The verse stream done the plain way, one byte at a time over the bytes of
// the file: what ReadVerse and MoveBack must do, whatever their reading layer.
struct Model {
    std::string s;  // the file up to its first Ctrl-Z
    std::size_t pos = 0;
    bool eof = false;
    std::string line;  // the characters before the terminator

    explicit Model(const std::string& bytes) : s(bytes.substr(0, bytes.find('\x1a'))) {}
    int getc() {
        if (pos >= s.size()) {
            eof = true;
            return EOF;
        }
        return static_cast<unsigned char>(s[pos++]);
    }
    int textgetc() {
        int c;
        do c = getc();
        while (c == '\r');
        return c;
    }
    int read_verse() {
        if (eof) return 1;
        int c = textgetc();
        if (c == '\n' || c == SEP) c = textgetc();
        std::string got;
        while (c != SEP && c != EOF) {
            got += static_cast<char>(c);
            if (got.size() == 1999) {
                line = got.substr(0, 1998);
                return 1;
            }
            c = textgetc();
        }
        if (!got.empty()) got.pop_back();
        line = got;
        return 0;
    }
    void move_back(int x) {
        if (x == 0) return;
        std::size_t size = pos < 2000 ? pos : 2000;
        std::size_t start = pos - size, target = start;
        std::size_t got = start < s.size() ? std::min(size, s.size() - start) : 0;
        long from = got < size ? static_cast<long>(got) - 1 : static_cast<long>(size) - 2;
        int found = 0;
        for (long i = from; x > 0 && i >= 0; --i)
            if (s[start + static_cast<std::size_t>(i)] == SEP && ++found == x) {
                target = start + static_cast<std::size_t>(i);
                break;
            }
        pos = target;
        eof = false;
        int c;
        do c = getc();
        while (c != SEP && c != EOF);
    }
};

TEST_F(BookData, ReadVerseAndMoveBackAgreeWithTheModelOnRandomFiles) {
    std::uint32_t seed = 2024;
    auto rnd = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    const char alphabet[] = "abcdefgh \r\n\r\n\x1f\0\xff";
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::string bytes;
        const std::size_t want = 1000 + rnd(90000);
        while (bytes.size() < want) {
            std::uint32_t kind = rnd(10);
            if (kind < 6) {  // an ordinary record with CR LF line breaks
                bytes +=
                    book_record("GEN 1:" + std::to_string(rnd(200)), std::string(rnd(300), 'v') + "\nmore words\n");
            } else if (kind < 8) {  // a run of anything from the alphabet
                for (std::uint32_t i = rnd(100); i > 0; --i) bytes += alphabet[rnd(sizeof alphabet - 1)];
            } else {  // a record near the 1998-character limit, CRs inside it
                std::string text(1985 + rnd(25), 'w');
                for (int i = 0; i < 4; ++i) text[rnd(static_cast<std::uint32_t>(text.size()))] = '\n';
                bytes += book_record("GEN 2:1", text);
            }
        }
        if (round % 4 == 3) bytes.insert(rnd(static_cast<std::uint32_t>(bytes.size())), 1, '\x1a');
        Model model(bytes);
        BookFile* fp = book_of(bytes);
        ASSERT_NE(fp, nullptr);
        for (int step = 0; step < 3000; ++step) {
            std::uint32_t op = rnd(20);
            if (op == 0) {
                int x = static_cast<int>(rnd(14)) - 1;
                MoveBack(fp, x);
                model.move_back(x);
                std::memcpy(line, model.line.c_str(), model.line.size() + 1);  // MoveBack leaves line undefined
                ASSERT_EQ(btell(fp), static_cast<long>(model.pos)) << "MoveBack " << x;
            } else if (op == 1) {
                bseekend(fp);
                model.pos = model.s.size();
                model.eof = false;
            } else if (op == 2) {
                brewind(fp);
                model.pos = 0;
                model.eof = false;
            } else {
                int want_result = model.read_verse();
                ASSERT_EQ(ReadVerse(fp), want_result) << "step " << step;
                ASSERT_EQ(std::memcmp(line, model.line.data(), model.line.size()), 0) << "step " << step;
                ASSERT_EQ(line[model.line.size()], '\0') << "step " << step;
                ASSERT_EQ(btell(fp), static_cast<long>(model.pos)) << "step " << step;
                ASSERT_EQ(beof(fp) != 0, model.eof) << "step " << step;
            }
        }
    }
}
