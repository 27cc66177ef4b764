// The scan of a range of books for the verses that answer the search: one
// walk, record by record, for the search screen and the command line alike.
// Where it can, it first looks for the words in a book's bytes as stored and
// reads only the records that hold them; a record without them is passed over
// as one read and turned away by the pre-test.
#include <cstring>

#include "store/letters.h"
#include "store/store.h"
#include "words.h"

long scanat;

namespace {

constexpr long SHORT = LINELEN - 1;  // separators at most this far apart hold a record ReadVerse reads whole

// The book being scanned through its bytes.
struct Walk {
    BookFile* fp;
    const char* text;  // its bytes, up to the first Ctrl-Z
    long size;
    long pos;   // where the next record starts: where ReadVerse reads next
    long sure;  // every record up to the separator at sure is short enough to read whole (all of them at size)
};
Walk cur;

// Where ReadVerse takes the text of the record at p from: behind the carriage
// returns and one line feed or separator.
long text_start(long p) {
    while (p < cur.size && cur.text[p] == '\r') ++p;
    if (p < cur.size && (cur.text[p] == '\n' || cur.text[p] == SEPARATOR)) ++p;
    return p;
}

// The start of the record behind the one at p, where ReadVerse leaves the
// stream; the book's size behind the last.
long next_record(long p) {
    const long q = text_start(p);
    const void* sep =
        q < cur.size ? std::memchr(cur.text + q, SEPARATOR, static_cast<std::size_t>(cur.size - q)) : nullptr;
    return sep != nullptr ? static_cast<const char*>(sep) - cur.text + 1 : cur.size;
}

// The start of the record that holds the byte at `at` (from cur.pos to the
// book's size, which the last record holds): behind the last separator before
// it, unless that is the one ReadVerse passes over at a record's start. -1
// when two separators stand with only carriage returns between them, where
// only reading tells which one ends a record.
long record_of(long at) {
    const void* hit =
        at > cur.pos ? memrchr(cur.text + cur.pos, SEPARATOR, static_cast<std::size_t>(at - cur.pos)) : nullptr;
    if (hit == nullptr) return cur.pos;
    const long j = static_cast<const char*>(hit) - cur.text;
    long k = j;
    while (k > cur.pos && cur.text[k - 1] == '\r') --k;
    if (k == cur.pos) return cur.pos;  // passed over at the start of the record at cur.pos
    if (cur.text[k - 1] == SEPARATOR) return -1;
    return j + 1;
}

// True when every record up to the one that holds the byte at `at` is short
// enough for ReadVerse to read whole: no two separators more than 1,999 bytes
// apart up to the first one at or behind `at` (to the end for the last
// record). Made sure a window of 1,999 bytes at a time, never twice.
bool short_to(long at) {
    while (cur.sure < at && cur.sure < cur.size) {
        if (cur.size - cur.sure - 1 < SHORT) {
            cur.sure = cur.size;
            break;
        }
        const void* sep = memrchr(cur.text + cur.sure + 1, SEPARATOR, SHORT);
        if (sep == nullptr) return false;
        cur.sure = static_cast<const char*>(sep) - cur.text;
    }
    return true;
}

// The end of the head of the record at r in the bytes, which SearchLine and
// MayMatch pass over (head_end of the word rule); r itself when a carriage
// return in or right behind the head may change its words.
long record_head(long r) {
    const long e = head_end(cur.text, cur.size, text_start(r));
    return e < 0 ? r : e;
}

// Gives line the record before cur.pos, as reading every record would have
// left it, when that one was passed over unread (prev: its start, or -1 when
// it is not of this book); for the end of the scan at a poll. Returns 1.
int stop_at(long prev, bool held) {
    if (prev >= 0 && !held) {
        bseek(cur.fp, prev);
        ReadVerse(cur.fp);
    }
    return 1;
}

// Scans the open book b in cur through its bytes: each record that holds a
// place FindCandidate gives, and the last record, is read and tested as the
// record walk tests it; every other record is passed over, with its poll.
// 1 when a hook ended the scan; 0 at the book's end, or where ReadVerse
// stopped; -1 when the rest of the book must be read record by record, from
// the stream's position.
int scan_bytes(int b, int how, const ScanHooks& h) {
    cur.pos = 0;
    cur.sure = -1;
    long from = 0;
    long prev = -1;     // the start of the record before cur.pos, -1 for none
    bool held = false;  // line holds that record
    for (;;) {
        const long at = how == BYTES_FIND ? FindCandidate(cur.text, cur.size, from) : cur.size;
        const long r = record_of(at);
        if (r < 0 || !short_to(at)) {  // the record walk goes on, with line as it would have left it
            stop_at(prev, held);
            bseek(cur.fp, cur.pos);
            return -1;
        }
        if (at < cur.size) {
            const long head = record_head(r);
            if (at < head) {  // a word of the head: look on behind it
                from = head;
                continue;
            }
        }
        if (h.poll == nullptr) cur.pos = r;
        for (; cur.pos < r; held = false, prev = cur.pos, cur.pos = next_record(cur.pos))
            if (h.poll() != 0) return stop_at(prev, held);
        if (h.poll != nullptr && h.poll() != 0) return stop_at(prev, held);
        bseek(cur.fp, r);
        scanat = r;
        if (ReadVerse(cur.fp) == 1) return 0;
        if (MayMatch() != 0 && SearchLine() != 0 && h.found != nullptr && h.found(b) != 0) return 1;
        if (beof(cur.fp)) return h.poll != nullptr && h.poll() != 0 ? 1 : 0;
        prev = r;
        held = true;
        from = cur.pos = btell(cur.fp);
    }
}

// Reads the open book b in cur record by record from the stream's position;
// each record that passes the pre-test and SearchLine goes to the found hook.
// 1 when a hook ended the scan, 0 at the book's end or where ReadVerse stopped.
int scan_records(int b, const ScanHooks& h) {
    for (;;) {
        if (h.poll != nullptr && h.poll() != 0) return 1;
        scanat = btell(cur.fp);
        if (beof(cur.fp) || ReadVerse(cur.fp) == 1) return 0;
        if (MayMatch() == 0 || SearchLine() == 0) continue;
        if (h.found != nullptr && h.found(b) != 0) return 1;
    }
}

}  // namespace

// Opens each book of the range in turn and reads it record by record into
// line; a record that passes the pre-test and SearchLine goes to the found
// hook. The poll hook comes before every record is read, or passed over
// unread because its bytes do not hold what the search needs. A book that
// does not open, cannot be read whole, or holds a record too long for line
// goes to the trouble hook, which decides whether the scan goes on.
int ScanBooks(int sbo, int ebo, const ScanHooks& h) {
    PrepareMatch();
    for (int b = sbo; b <= ebo; ++b) {
        if (h.book != nullptr && h.book(b) != 0) return 1;
        cur.fp = OpenBook(booklist[b]);
        if (cur.fp == nullptr) {
            if (h.trouble != nullptr && h.trouble(b, SCAN_NOFILE) != 0) return 1;
            continue;
        }
        cur.text = bbytes(cur.fp, &cur.size);
        const int how = ByteSearch();
        const int fast = cur.text != nullptr && how != BYTES_EVERY ? scan_bytes(b, how, h) : -1;
        if (fast == 1 || (fast < 0 && scan_records(b, h) != 0)) {
            CloseBook(cur.fp);
            return 1;
        }
        // ReadVerse ends a book at its end, at a read error, or at a record
        // too long for line, which leaves the stream short of the end.
        const int t = berror(cur.fp) != 0 ? SCAN_NOREAD : beof(cur.fp) == 0 ? SCAN_LONG : 0;
        CloseBook(cur.fp);
        if (t != 0 && h.trouble != nullptr && h.trouble(b, t) != 0) return 1;
    }
    return 0;
}
