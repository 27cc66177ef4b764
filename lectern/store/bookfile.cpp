// Verse records: reading the next one into line, and stepping back by whole
// records. A record is the text between one separator byte (0x1F) and the
// next; carriage returns are dropped as it is read.
#include <cstring>

#include "store/bookstream.h"

char line[LINELEN];

namespace {

// The next character of the text stream from p on, carriage returns dropped:
// its position, or end when none is left.
const char* nextchar(const char* p, const char* end) {
    while (p < end && *p == '\r') ++p;
    return p;
}

}  // namespace

// Reads the next verse record into line, without its last character (the
// final line break). 0 when a record was read; 1 at the end of the book (line
// unchanged), for a record of more than 1998 characters (line holds the first
// 1998, and the stream stands behind them) and after a read error (line empty).
int ReadVerse(BookFile* fp) {
    if (fp->eof) return 1;
    const char* base = fp->data.data();
    const char* end = base + fp->size;
    const char* p = nextchar(base + fp->pos, end);
    if (p < end && (*p == '\n' || *p == SEPARATOR)) p = nextchar(p + 1, end);  // at most one is skipped
    // The record runs to the next separator; it is copied a run at a time
    // between carriage returns.
    const char* stop =
        p < end ? static_cast<const char*>(std::memchr(p, SEPARATOR, static_cast<std::size_t>(end - p))) : nullptr;
    const char* recend = stop != nullptr ? stop : end;
    int n = 0;
    while (p < recend) {
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(recend - p)));
        const char* runend = cr != nullptr ? cr : recend;
        long run = runend - p;
        if (n + run >= LINELEN - 1) {  // the 1999th character: the record is too long
            long take = LINELEN - 1 - n;
            std::memcpy(line + n, p, static_cast<std::size_t>(take));
            line[LINELEN - 2] = '\0';
            fp->pos = (p + take) - base;
            return 1;
        }
        std::memcpy(line + n, p, static_cast<std::size_t>(run));
        n += static_cast<int>(run);
        p = cr != nullptr ? cr + 1 : recend;
    }
    line[n > 0 ? n - 1 : 0] = '\0';
    if (stop != nullptr) {
        fp->pos = (stop + 1) - base;  // the separator is consumed
    } else {
        fp->pos = fp->size;
        fp->eof = true;
        if (fp->err) {  // the read has reached the place where the file could not be read
            fp->errseen = true;
            line[0] = '\0';
            return 1;
        }
    }
    return 0;
}

// Moves the stream back x records, so that the next ReadVerse reads the record
// that starts x records before the current position. It looks at most 2000
// bytes back, in the bytes as stored, so carriage returns take room in the
// window but never disturb the count. A count that the window cannot satisfy
// lands on the first record that starts inside it. The window is in memory,
// so there is no seek that could fail.
void MoveBack(BookFile* fp, int x) {
    if (x == 0) return;
    const long pos = fp->pos;
    const long size = pos < LINELEN ? pos : LINELEN;
    const char* window = fp->data.data() + (pos - size);
    long target = pos - size;
    int found = 0;
    for (long i = size - 2; x > 0 && i >= 0; --i) {
        if (window[i] == SEPARATOR && ++found == x) {
            target = pos - size + i;
            break;
        }
    }
    // Read forward up to and including the next separator, or to the end.
    const char* base = fp->data.data();
    const char* from = base + target;
    const char* sep =
        target < fp->size
            ? static_cast<const char*>(std::memchr(from, SEPARATOR, static_cast<std::size_t>(fp->size - target)))
            : nullptr;
    fp->eof = sep == nullptr;
    fp->pos = sep != nullptr ? (sep + 1) - base : fp->size;
}

// The bytes of the book as stored, for reading only; null when the file could
// not be read whole, where only ReadVerse tells what the last record is.
const char* bbytes(const BookFile* fp, long* n) {
    *n = fp->size;
    return fp->err ? nullptr : fp->data.data();
}

// Moves the stream to byte offset pos, held to the book; the end-of-file
// indicator is cleared, as a seek clears it.
void bseek(BookFile* fp, long pos) {
    fp->pos = pos < 0 ? 0 : pos > fp->size ? fp->size : pos;
    fp->eof = false;
}
