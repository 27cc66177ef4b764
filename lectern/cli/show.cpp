// Reading the verses of a reference from its book file.
#include "cli/show.h"

#include <cstdint>
#include <cstdio>

#include "store/scan.h"
#include "store/store.h"

namespace {

// True when chapter ch, verse vs comes after the last verse of r.
bool past_end(const VerseRange& r, int ch, int vs) { return ch > r.ch2 || (ch == r.ch2 && vs > r.vs2); }

// What a ReadVerse that gave 1 met: the book's end (SHOW_OK), a read error,
// or a record too long for line (whose head goes into where).
int why_stopped(BookFile* fp, char* where) {
    if (berror(fp) != 0) return SHOW_NOREAD;
    if (beof(fp) != 0) return SHOW_OK;
    char bk[8];
    std::int16_t ch = 0, vs = 0;
    where[0] = '\0';
    if (scan_head(line, bk, 4, ch, vs) == 3) std::snprintf(where, 32, "%s %d:%d", bk, ch, vs);
    return SHOW_LONG;
}

}  // namespace

int walk_range(const VerseRange& r, int (*each)(), long& count, char* where) {
    count = 0;
    where[0] = '\0';
    BookFile* fp = OpenBook(booklist[r.book]);
    if (fp == nullptr) return SHOW_NOFILE;
    brewind(fp);
    char bk[8];
    std::int16_t ch = 0, vs = 0;
    int result = SHOW_OK;
    if (r.ch1 != 0) {
        // To the first verse, then one record back so that it is read again.
        bool chapter_seen = false;
        for (;;) {
            if (ReadVerse(fp) == 1) {
                result = why_stopped(fp, where);
                if (result == SHOW_OK) result = chapter_seen ? SHOW_NOVERSE : SHOW_NOCHAPTER;
                break;
            }
            if (scan_head(line, bk, 4, ch, vs) != 3 || ch != r.ch1) continue;
            chapter_seen = true;
            if (r.vs1 == 0 || vs == r.vs1) {
                MoveBack(fp, 1);
                break;
            }
        }
    }
    while (result == SHOW_OK) {
        if (ReadVerse(fp) == 1) {
            result = why_stopped(fp, where);
            if (result == SHOW_LONG) {
                char lbk[8];
                std::int16_t lch = 0, lvs = 0;
                if (scan_head(line, lbk, 4, lch, lvs) == 3 && past_end(r, lch, lvs))
                    result = SHOW_OK;  // behind the range: none of its business
            }
            break;
        }
        if (scan_head(line, bk, 4, ch, vs) != 3) continue;  // no verse: junk between two separators
        if (past_end(r, ch, vs)) break;
        ++count;
        if (each != nullptr && each() != 0) break;
    }
    CloseBook(fp);
    if (result == SHOW_OK && count == 0) result = SHOW_EMPTY;
    return result;
}
