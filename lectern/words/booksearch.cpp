// The scan of a range of books for the verses that answer the search: one
// walk, record by record, for the search screen and the command line alike.
#include "store/store.h"
#include "words.h"

// Opens each book of the range in turn and reads it record by record into
// line; a record that passes the pre-test and SearchLine goes to the found
// hook. The poll hook comes before every record is read. A book that does
// not open, cannot be read whole, or holds a record too long for line goes
// to the trouble hook, which decides whether the scan goes on.
int ScanBooks(int sbo, int ebo, const ScanHooks& h) {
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
        // ReadVerse ends a book at its end, at a read error, or at a record
        // too long for line, which leaves the stream short of the end.
        const int t = berror(fp) != 0 ? SCAN_NOREAD : beof(fp) == 0 ? SCAN_LONG : 0;
        CloseBook(fp);
        if (t != 0 && h.trouble != nullptr && h.trouble(b, t) != 0) return 1;
    }
    return 0;
}
