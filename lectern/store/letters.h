// What a word is, in one place: which of the 256 bytes of code page 437 are
// letters and digits and how they compare (a table), and how the text of a
// verse record is cut into words (a few rules). The word scanner, the
// matcher, its pre-tests on a record and on a book's bytes, the excerpts,
// the verse printer and the command line's colours all take words from here.
// Also the blanks and digits of numbers, and the plain ASCII case of book
// codes and file names, which are no words.
#pragma once

// ---- the bytes -----------------------------------------------------------------------
// The classes of a byte; those words are made of come last.
enum LetterClass : unsigned char {
    OTHER = 0,   // a control byte, 0x7F, or an 8-bit character that is no letter
    BLANK = 1,   // space, tab, line feed, vertical tab, form feed, carriage return
    PUNCT = 2,   // any other printable ASCII character, 0x21-0x7E
    DIGIT = 3,   // '0'-'9'
    LETTER = 4,  // 'A'-'Z', 'a'-'z', and the letters of the page from 0x80 on (HIGH_FOLDS)
};

// One byte as words see it: its class, and what it is compared as inside a
// word (its fold): a letter's base letter in upper case, a digit itself, 0
// for the rest. Two words are the same word when their folds are the same,
// byte for byte, so case and accents make no difference.
struct Letter {
    LetterClass cls;
    char fold;
};

// The letters of code page 437 from 0x80 on, by what they fold to: the
// accented letters to their base letter in upper case; æ and Æ, which have
// none, to Æ, and ß to itself. 0 for a byte that is no letter (currency
// signs, ª and º, punctuation, box drawing, Greek, mathematics).
constexpr unsigned char AE = 0x92, SZ = 0xE1;  // Æ and ß
constexpr unsigned char HIGH_FOLDS[128] = {
    'C', 'U', 'E', 'A', 'A', 'A', 'A', 'C',  // 0x80  Ç ü é â ä à å ç
    'E', 'E', 'E', 'I', 'I', 'I', 'A', 'A',  // 0x88  ê ë è ï î ì Ä Å
    'E', AE,  AE,  'O', 'O', 'O', 'U', 'U',  // 0x90  É æ Æ ô ö ò û ù
    'Y', 'O', 'U', 0,   0,   0,   0,   0,    // 0x98  ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    'A', 'I', 'O', 'U', 'N', 'N', 0,   0,    // 0xA0  á í ó ú ñ Ñ ª º
    0,   0,   0,   0,   0,   0,   0,   0,    // 0xA8  ¿ ⌐ ¬ ½ ¼ ¡ « »
    0,   0,   0,   0,   0,   0,   0,   0,    // 0xB0  shades and box drawing
    0,   0,   0,   0,   0,   0,   0,   0,    // 0xB8
    0,   0,   0,   0,   0,   0,   0,   0,    // 0xC0
    0,   0,   0,   0,   0,   0,   0,   0,    // 0xC8
    0,   0,   0,   0,   0,   0,   0,   0,    // 0xD0
    0,   0,   0,   0,   0,   0,   0,   0,    // 0xD8
    0,   SZ,  0,   0,   0,   0,   0,   0,    // 0xE0  α ß Γ π Σ σ µ τ
    0,   0,   0,   0,   0,   0,   0,   0,    // 0xE8  Greek and mathematics
    0,   0,   0,   0,   0,   0,   0,   0,    // 0xF0
    0,   0,   0,   0,   0,   0,   0,   0,    // 0xF8  ... and the no-break space
};

// The class and fold of byte c.
constexpr Letter letter_of(int c) {
    if (c >= 'A' && c <= 'Z') return {LETTER, static_cast<char>(c)};
    if (c >= 'a' && c <= 'z') return {LETTER, static_cast<char>(c - 'a' + 'A')};
    if (c >= '0' && c <= '9') return {DIGIT, static_cast<char>(c)};
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return {BLANK, 0};
    if (c >= 0x21 && c <= 0x7E) return {PUNCT, 0};
    if (c >= 0x80 && HIGH_FOLDS[c - 0x80] != 0) return {LETTER, static_cast<char>(HIGH_FOLDS[c - 0x80])};
    return {OTHER, 0};
}

struct Letters {
    Letter at[256];
};
constexpr Letters make_letters() {
    Letters t{};
    for (int c = 0; c < 256; ++c) t.at[c] = letter_of(c);
    return t;
}
inline constexpr Letters letters = make_letters();  // the table, by byte

// The forms of a letter or digit: the bytes that fold to it, in byte order.
constexpr int most_forms() {
    int n[256] = {};
    int most = 0;
    for (int c = 0; c < 256; ++c) {
        const auto f = static_cast<unsigned char>(letter_of(c).fold);
        if (f != 0 && ++n[f] > most) most = n[f];
    }
    return most;
}
constexpr int FORMS = most_forms();  // the most forms a letter has
struct Forms {
    int n;
    char b[FORMS];
};
struct FormTable {
    Forms of[256];
};
constexpr FormTable make_forms() {
    FormTable t{};
    for (int c = 0; c < 256; ++c) {
        const auto f = static_cast<unsigned char>(letter_of(c).fold);
        if (f != 0) t.of[f].b[t.of[f].n++] = static_cast<char>(c);
    }
    return t;
}
inline constexpr FormTable forms = make_forms();  // by fold

// A letter or digit: a byte that words are made of.
inline bool is_alnum(unsigned char c) { return letters.at[c].cls >= DIGIT; }
// What the byte is compared as inside a word (0 for a byte no word holds).
inline char fold(unsigned char c) { return letters.at[c].fold; }
// True for a byte that a word taken from the scanner can hold: a letter or
// digit that is its own fold.
inline bool is_folded(unsigned char c) { return is_alnum(c) && fold(c) == static_cast<char>(c); }
// Printable and not a letter or digit: shown in raw tokens and excerpts.
inline bool is_punct(unsigned char c) { return letters.at[c].cls == PUNCT; }
// A letter, digit or punctuation: what a raw token is made of and an excerpt shows.
inline bool is_graph(unsigned char c) { return letters.at[c].cls >= PUNCT; }
inline bool is_digit(unsigned char c) { return letters.at[c].cls == DIGIT; }
inline bool is_blank(unsigned char c) { return letters.at[c].cls == BLANK; }
// The bytes that fold to f.
inline const Forms& forms_of(char f) { return forms.of[static_cast<unsigned char>(f)]; }

// ---- the words of a record -------------------------------------------------------------
// A word is a run of letters and digits, cut into pieces of 28 from its
// start: a run of 35 letters is a word of 28 and a word of 7.
constexpr int WORDMAX = 28;

// The place behind the word that starts at p (a letter or digit): at most 28
// letters and digits on, and at most room (never past the end of the text).
inline const char* word_end(const char* p, long room) {
    const long most = room < WORDMAX ? room : WORDMAX;
    long n = 0;
    while (n < most && is_alnum(static_cast<unsigned char>(p[n]))) ++n;
    return p + n;
}

// The next word of a NUL-terminated text from p on: its first letter or digit
// into *start (the NUL when no word is left); returns the place behind it.
// Never reads past the NUL.
inline const char* next_word(const char* p, const char** start) {
    while (*p != '\0' && !is_alnum(static_cast<unsigned char>(*p))) ++p;
    *start = p;
    return word_end(p, WORDMAX);
}

// The head of a record is its first three words: the book code, the chapter
// and the verse, never compared with the search words. The place behind them.
inline const char* after_head(const char* rec) {
    const char* start;
    for (int i = 0; i < 3; ++i) rec = next_word(rec, &start);
    return rec;
}

// The matcher and the verse printer take a further word of a record of len
// characters from the place at only while more than two characters are left
// there: a last word of one character with nothing behind it is not looked at.
inline bool word_left(long at, long len) { return at < len - 2; }

// True when a word of m letters and digits (1 to 28) whose letters stand at p
// ends there: it is 28 long, or no letter or digit follows.
inline bool word_ends(const char* p, int m) { return m == WORDMAX || !is_alnum(static_cast<unsigned char>(p[m])); }

// Where words start, for finding words by their letters instead of walking
// the record word by word: word_starts tells whether the scanner, walking the
// text from the place from (one it stops at, as after_head gives), starts a
// word at p, a letter or digit at or behind from. Asked of places in
// increasing order, it looks at each byte between them at most once.
struct WordStarts {
    const char* from;
    const char* run;   // where the run of letters and digits that holds seen starts (from at the earliest)
    const char* seen;  // how far run is known
};
inline WordStarts word_starts_from(const char* from) { return {from, from, from}; }
inline bool word_starts(WordStarts& w, const char* p) {
    if (p == w.from || !is_alnum(static_cast<unsigned char>(p[-1]))) return true;
    // Inside a run a piece starts only behind 28 or more letters and digits.
    const char* q = p - 1;
    while (p - q < WORDMAX && q > w.from && is_alnum(static_cast<unsigned char>(q[-1]))) --q;
    if (p - q < WORDMAX) return false;
    if (p < w.seen) w = word_starts_from(w.from);  // asked out of order: look again from the start
    for (; w.seen < p; ++w.seen)
        if (!is_alnum(static_cast<unsigned char>(*w.seen))) w.run = w.seen + 1;
    return (p - w.run) % WORDMAX == 0;
}

// True when the matcher takes the word that starts at p in the record rec
// of len characters, whose head ends at from: by word_left, from where the
// scanner stood before it, behind the word before it (or the head).
inline bool word_taken(const char* rec, long len, const char* from, const char* p) {
    const char* q = p;
    if (p > from && !is_alnum(static_cast<unsigned char>(p[-1])))
        while (q > from && !is_alnum(static_cast<unsigned char>(q[-1]))) --q;
    return word_left(q - rec, len);
}

// ---- the words of a record in a book's bytes ---------------------------------------------
// ReadVerse makes a record of the bytes between two separators (0x1F), with
// every carriage return dropped and the last character left out. These
// rules tell from the bytes as stored what words the record may then hold.

// True when a word of m letters and digits (1 to 28) whose letters stand at
// text[s..s+m) may be a word of the record ReadVerse makes of these bytes (or,
// without whole, the beginning of one): with whole, it is not followed by a
// letter or digit, unless it is 28 long (a piece) or that one is the record's
// last character (left out); and it is not inside a run of letters and
// digits, unless 28 or more stand right before it (so that it may start a
// piece). Carriage returns that join letters are cr_joins' business. Reads
// nothing outside text[0..size).
bool may_stand(const char* text, long size, long s, int m, bool whole);

// For a carriage return at text[c] that no line feed follows: true when the
// run of carriage returns holding it stands between a letter or digit and
// another, or the end of its record, so that dropping it (as ReadVerse does)
// joins two runs of letters or makes another character the record's last.
// *past is set just behind the run.
bool cr_joins(const char* text, long size, long c, long* past);

// The end of a record's head in a book's bytes, from p, the record's first
// character: behind its first three words, taken as next_word takes them, no
// further than a separator or NUL. -1 when a carriage return in or right
// behind the head may change its words.
long head_end(const char* text, long size, long p);

// ---- names -----------------------------------------------------------------------------
// Book codes and file names are plain ASCII, compared without case.
inline char upcase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
inline char lowcase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
// True when a and b are the same text, ASCII letters compared without regard to case.
inline bool same_icase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (upcase(*a) != upcase(*b)) return false;
    return *a == *b;
}
