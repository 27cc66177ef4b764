// Reading the verses of a reference from its book file.
#include "cli/show.h"

#include <cstdio>

#include "store/scan.h"

namespace {

// True when chapter ch, verse vs comes after the last verse of r.
bool past_end(const VerseRange& r, int ch, int vs) { return ch > r.ch2 || (ch == r.ch2 && vs > r.vs2); }

// True when chapter ch, verse vs comes before the first verse of r.
bool before_start(const VerseRange& r, int ch, int vs) { return ch < r.ch1 || (ch == r.ch1 && vs < r.vs1); }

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

void walk_close(RangeWalk& w) {
    CloseBook(w.fp);
    w.fp = nullptr;
}

int walk_open(RangeWalk& w, const VerseRange& r, bool exact, char* where) {
    w = RangeWalk{};
    w.r = r;
    where[0] = '\0';
    w.fp = OpenBook(booklist[r.book]);
    if (w.fp == nullptr) return SHOW_NOFILE;
    brewind(w.fp);
    if (r.ch1 == 0) {  // the whole book, from its first record
        w.first = w.chapter = true;
        return SHOW_OK;
    }
    // To the first verse, then one record back so that it is read again.
    char bk[8];
    std::int16_t ch = 0, vs = 0;
    for (;;) {
        if (ReadVerse(w.fp) == 1) {
            int result = why_stopped(w.fp, where);
            if (result == SHOW_OK && exact) result = w.chapter ? SHOW_NOVERSE : SHOW_NOCHAPTER;
            walk_close(w);
            return result;
        }
        if (scan_head(line, bk, 4, ch, vs) != 3) continue;
        if (ch == r.ch1) w.chapter = true;
        if (exact ? ch == r.ch1 && (r.vs1 == 0 || vs == r.vs1) : !before_start(r, ch, vs)) {
            w.first = ch == r.ch1 && (r.vs1 == 0 || vs == r.vs1);
            MoveBack(w.fp, 1);
            return SHOW_OK;
        }
    }
}

int walk_next(RangeWalk& w, bool& got, char* where) {
    got = false;
    if (w.fp == nullptr) return SHOW_OK;
    char bk[8];
    std::int16_t ch = 0, vs = 0;
    for (;;) {
        if (ReadVerse(w.fp) == 1) {
            int result = why_stopped(w.fp, where);
            if (result == SHOW_LONG && scan_head(line, bk, 4, ch, vs) == 3 && past_end(w.r, ch, vs))
                result = SHOW_OK;  // behind the range: none of its business
            walk_close(w);
            return result;
        }
        if (scan_head(line, bk, 4, ch, vs) != 3) continue;  // no verse: junk between two separators
        if (past_end(w.r, ch, vs)) {
            walk_close(w);
            return SHOW_OK;
        }
        w.ch = ch;
        w.vs = vs;
        got = true;
        return SHOW_OK;
    }
}

int walk_range(const VerseRange& r, int (*each)(), long& count, char* where) {
    count = 0;
    RangeWalk w;
    int result = walk_open(w, r, true, where);
    while (result == SHOW_OK) {
        bool got = false;
        result = walk_next(w, got, where);
        if (!got) break;
        ++count;
        if (each != nullptr && each() != 0) break;
    }
    walk_close(w);
    if (result == SHOW_OK && count == 0) result = SHOW_EMPTY;
    return result;
}
