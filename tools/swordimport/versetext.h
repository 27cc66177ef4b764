// Text preparation for the SWORD importer: everything between a module's raw
// verse entry and the bytes of a book file, free of any libsword dependency so
// that it can be tested on its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace swordimport {

inline constexpr int kBookCount = 66;

// The 66 books in canonical order: the three-character code used for the
// file name and the record heads, and the OSIS name the module knows it by.
struct BookInfo {
  const char *code;
  const char *osis;
};
extern const BookInfo kBooks[kBookCount];

// Widths as the reader prints a record: the first line holds the head, a
// blank and text; every later line is printed behind one leading blank.
inline constexpr std::size_t kFirstLineWidth = 78;
inline constexpr std::size_t kNextLineWidth = 77;
// Longest record the reader takes whole, CR bytes not counted.
inline constexpr std::size_t kMaxRecord = 1998;

// Markers that the raw-entry pass leaves for the clean-up pass.
inline constexpr char kSoftBreak = '\x01';  // a removed note: a word gap if between words
inline constexpr char kAmpersand = '\x02';  // a literal '&' kept safe from entity parsing

// First pass over a raw OSIS/ThML/GBF entry, before the module's own filters:
// cuts the entry at the end of its chapter or book (back matter such as a
// glossary is filed under the last verse), replaces every note and its content
// with kSoftBreak, drops headings, turns entities into plain characters
// (kAmpersand for '&'), and hands back a psalm title (its raw text) in
// *psalmTitle when one is present and psalmTitle is not null.
std::string prepareRaw(std::string_view raw, std::string *psalmTitle);

// Second pass, over the module's stripped text (UTF-8): removes leftover
// <...> tags, {...} codes (keeping the words of a brace group that holds
// words), paragraph marks and control characters, resolves the markers and
// collapses white space to single blanks, trimmed at both ends.
std::string cleanText(std::string_view text);

// The code page 437 form of one Unicode character: ASCII as is, ligatures
// spelt out, curly quotes straightened, long dashes as "--", other characters
// in their code page 437 byte, else their nearest ASCII, else "?".
std::string cp437For(char32_t c);

// A whole UTF-8 text in code page 437 (malformed UTF-8 bytes become '?').
std::string toCp437(std::string_view utf8);

// Breaks "head text" into lines at blanks: the first line (head, blank, text)
// at most firstWidth columns, every further line at most nextWidth; a word
// longer than a line is cut.
std::vector<std::string> wrapVerse(std::string_view head, std::string_view text,
                                   std::size_t firstWidth = kFirstLineWidth,
                                   std::size_t nextWidth = kNextLineWidth);

// One record as stored: the separator, the lines with CR LF, the empty line.
std::string formatRecord(const std::vector<std::string> &lines);

// Checks a whole book file for the book with the given code. On success
// returns true and sets *verses to the number of records; otherwise returns
// false with the reason in *why.
bool checkBookFile(std::string_view code, std::string_view bytes, long *verses, std::string *why);

}  // namespace swordimport
