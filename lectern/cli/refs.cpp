// Book names and verse references typed on the command line.
#include "cli/refs.h"

#include <cstring>

#include "store/letters.h"
#include "store/store.h"

namespace {

constexpr long MAXNUM = 32767;  // the largest chapter or verse a record's head can hold

// A number of the reference: its digits as typed and its value (capped above MAXNUM).
struct Num {
    std::string text;
    long value = 0;
};

// Reads the numbers and marks behind the book: N [':' N] ['-' N [':' N]],
// blanks allowed between them. False when the text is anything else.
bool read_numbers(const char* p, Num n[4], bool& colon1, bool& dash, bool& colon2, int& count) {
    count = 0;
    colon1 = dash = colon2 = false;
    enum { NEED_NUM, AFTER_NUM } state = NEED_NUM;
    int part = 0;  // 0: the first verse, 1: the last
    int inpart = 0;
    for (;;) {
        while (is_blank(static_cast<unsigned char>(*p))) ++p;
        if (*p == '\0') break;
        if (state == NEED_NUM) {
            if (!is_digit(static_cast<unsigned char>(*p))) return false;
            Num& x = n[count++];
            while (is_digit(static_cast<unsigned char>(*p))) {
                x.text += *p;
                if (x.value <= MAXNUM) x.value = x.value * 10 + (*p - '0');
                ++p;
            }
            ++inpart;
            state = AFTER_NUM;
        } else if (*p == ':' && inpart == 1) {
            (part == 0 ? colon1 : colon2) = true;
            state = NEED_NUM;
            ++p;
        } else if (*p == '-' && part == 0) {
            dash = true;
            part = 1;
            inpart = 0;
            state = NEED_NUM;
            ++p;
        } else {
            return false;
        }
    }
    return state == AFTER_NUM;
}

bool is_letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The book text as FindBooks takes it: runs of blanks as one blank, and a
// blank between a leading number and the name ("1john" is "1 john").
std::string tidy_book(const std::string& s) {
    std::string t;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (is_blank(c)) {
            if (!t.empty() && t.back() != ' ') t += ' ';
            continue;
        }
        if (t.size() == 1 && is_digit(static_cast<unsigned char>(t[0])) && is_letter(c)) t += ' ';
        t += static_cast<char>(c);
    }
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

}  // namespace

int lookup_book(const char* name, std::string& why) {
    int found[NBOOKS];
    const int n = FindBooks(name, found, NBOOKS);
    int code = 999;
    if (std::strlen(name) == 3) {
        char bk[4];
        std::memcpy(bk, name, 4);
        code = GetBookNo(bk);
    }
    if (n == 1) return found[0];
    if (code != 999) return code;
    if (n == 0) {
        why = std::string("unknown book '") + name + "'";
        return -1;
    }
    why = std::string("the book '") + name + "' fits " + std::to_string(n) + " books: ";
    for (int i = 0; i < n; ++i) {
        if (i > 0) why += ", ";
        why += booknames[found[i]];
    }
    return -1;
}

bool parse_reference(const char* text, VerseRange& r, std::string& why) {
    r = VerseRange{};
    std::string t = text;
    std::size_t b = 0, e = t.size();
    while (b < e && is_blank(static_cast<unsigned char>(t[b]))) ++b;
    while (e > b && is_blank(static_cast<unsigned char>(t[e - 1]))) --e;
    t = t.substr(b, e - b);
    if (t.empty()) {
        why = "the reference is empty";
        return false;
    }
    bool letter = false;
    for (char c : t) letter = letter || is_letter(static_cast<unsigned char>(c));
    if (!letter) {
        why = "a reference starts with a book, as in 'john 3:16'";
        return false;
    }
    // The book is the words up to the first blank, behind its first letter,
    // that is followed by something other than a letter (no book's name
    // holds a digit but at its start: "1 john", "song of solomon", "sa1");
    // what follows is the numbers.
    std::size_t s = 0;
    while (!is_letter(static_cast<unsigned char>(t[s]))) ++s;
    for (;; ++s) {
        while (s < t.size() && !is_blank(static_cast<unsigned char>(t[s]))) ++s;
        std::size_t next = s;
        while (next < t.size() && is_blank(static_cast<unsigned char>(t[next]))) ++next;
        if (next == t.size() || !is_letter(static_cast<unsigned char>(t[next]))) break;
    }
    const std::string name = tidy_book(t.substr(0, s));
    const std::string tail = t.substr(s);
    r.book = lookup_book(name.c_str(), why);
    if (r.book < 0) return false;

    Num n[4];
    bool colon1 = false, dash = false, colon2 = false;
    int count = 0;
    if (!tail.empty() && !read_numbers(tail.c_str(), n, colon1, dash, colon2, count)) {
        std::size_t from = 0;
        while (from < tail.size() && is_blank(static_cast<unsigned char>(tail[from]))) ++from;
        why.clear();
        why.push_back('\'');
        why.append(tail, from, std::string::npos);
        why += "' is not a chapter, chapter:verse or a range of them (as in 'john 3:16-18')";
        r.book = -1;
        return false;
    }
    if (count == 0) return true;  // the whole book

    // Which number is what: the start is C or C:V; the end is C2, C2:V2, or
    // V2 when the start has a verse.
    int i = 0;
    const Num* c1 = &n[i++];
    const Num* v1 = colon1 ? &n[i++] : nullptr;
    const Num* c2 = nullptr;
    const Num* v2 = nullptr;
    if (dash) {
        if (colon2) {
            c2 = &n[i++];
            v2 = &n[i++];
        } else if (v1 != nullptr) {
            v2 = &n[i++];
        } else {
            c2 = &n[i++];
        }
    }
    const Num* all[4] = {c1, v1, c2, v2};
    for (int k = 0; k < 4; ++k) {
        if (all[k] == nullptr) continue;
        const char* kind = k % 2 == 0 ? "chapter" : "verse";
        if (all[k]->value == 0) {
            why = std::string("there is no ") + kind + " 0";
            return false;
        }
        if (all[k]->value > MAXNUM) {
            why = std::string("the ") + kind + " number " + all[k]->text + " is too large";
            return false;
        }
    }
    r.ch1 = static_cast<int>(c1->value);
    r.vs1 = v1 != nullptr ? static_cast<int>(v1->value) : 0;
    if (!dash) {
        r.ch2 = r.ch1;
        r.vs2 = v1 != nullptr ? r.vs1 : REF_END;
    } else {
        r.ch2 = c2 != nullptr ? static_cast<int>(c2->value) : r.ch1;
        r.vs2 = v2 != nullptr ? static_cast<int>(v2->value) : REF_END;
    }
    if (r.ch2 < r.ch1 || (r.ch2 == r.ch1 && r.vs2 < r.vs1)) {
        why = "the range runs backwards";
        return false;
    }
    return true;
}
