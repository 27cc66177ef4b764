// Text preparation for the SWORD importer: markup removal, code page 437
// encoding, line wrapping, record layout and the book-file check.
#include "versetext.h"

#include <algorithm>
#include <array>

#include "platform/cp437.h"

namespace swordimport {

// Turns one verse's raw module entry into checked record bytes for a book file, step by step.
// prepareRaw drops notes and titles from the raw markup, collecting psalm titles on request, and
// decodes entities. cleanText removes any markup left after rendering and evens out blanks and
// invisible characters. toCp437 maps each code point to code page 437, spelling out or
// approximating what it lacks, and wrapVerse fits the head and text to the line widths.
// formatRecord frames those lines as one record, and checkBookFile verifies a whole book against
// the same layout. kSoftBreak marks a removed note, and kAmpersand carries a decoded ampersand
// through to cleanText.
const BookInfo kBooks[kBookCount] = {
    {"GEN", "Gen"},    {"EXO", "Exod"},   {"LEV", "Lev"},     {"NUM", "Num"},     {"DEU", "Deut"},
    {"JOS", "Josh"},   {"JDG", "Judg"},   {"RTH", "Ruth"},    {"SA1", "1Sam"},    {"SA2", "2Sam"},
    {"KI1", "1Kgs"},   {"KI2", "2Kgs"},   {"CH1", "1Chr"},    {"CH2", "2Chr"},    {"EZR", "Ezra"},
    {"NEH", "Neh"},    {"EST", "Esth"},   {"JOB", "Job"},     {"PSA", "Ps"},      {"PRO", "Prov"},
    {"ECC", "Eccl"},   {"SON", "Song"},   {"ISA", "Isa"},     {"JER", "Jer"},     {"LAM", "Lam"},
    {"EZE", "Ezek"},   {"DAN", "Dan"},    {"HOS", "Hos"},     {"JOE", "Joel"},    {"AMO", "Amos"},
    {"OBA", "Obad"},   {"JON", "Jonah"},  {"MIC", "Mic"},     {"NAH", "Nah"},     {"HAB", "Hab"},
    {"ZEP", "Zeph"},   {"HAG", "Hag"},    {"ZEC", "Zech"},    {"MAL", "Mal"},     {"MAT", "Matt"},
    {"MAR", "Mark"},   {"LUK", "Luke"},   {"JOH", "John"},    {"ACT", "Acts"},    {"ROM", "Rom"},
    {"CO1", "1Cor"},   {"CO2", "2Cor"},   {"GAL", "Gal"},     {"EPH", "Eph"},     {"PHI", "Phil"},
    {"COL", "Col"},    {"TH1", "1Thess"}, {"TH2", "2Thess"},  {"TI1", "1Tim"},    {"TI2", "2Tim"},
    {"TIT", "Titus"},  {"PHM", "Phlm"},   {"HEB", "Heb"},     {"JAM", "Jas"},     {"PE1", "1Pet"},
    {"PE2", "2Pet"},   {"JO1", "1John"},  {"JO2", "2John"},   {"JO3", "3John"},   {"JUD", "Jude"},
    {"REV", "Rev"},
};

namespace {

constexpr std::size_t npos = std::string_view::npos;

// The pieces of one markup tag that the raw pass looks at.
struct Tag {
  std::string_view name;
  // The full tag from '<' to '>', in which hasAttr and hasAttrKey search.
  std::string_view whole;
  bool closing = false;
  bool selfClosing = false;
};

// Splits the tag text "<...>" into name and kind.
Tag parseTag(std::string_view whole) {
  Tag t;
  t.whole = whole;
  // Starts at 1 to step over the '<'.
  std::size_t p = 1;
  if (p < whole.size() && whole[p] == '/') {
    t.closing = true;
    ++p;
  }
  std::size_t q = p;
  // The name ends at white space, '/' or '>': "<title type='x'>" gives "title".
  while (q < whole.size() && whole[q] != ' ' && whole[q] != '\t' && whole[q] != '\n' &&
         whole[q] != '\r' && whole[q] != '/' && whole[q] != '>')
    ++q;
  t.name = whole.substr(p, q - p);
  // Self-closing when '/' stands just before the closing '>', as in "<note/>" or "<br />".
  t.selfClosing = whole.size() >= 2 && whole[whole.size() - 2] == '/';
  return t;
}

// True when the tag carries attribute `key` with the value `value`, in
// double or single quotes.
bool hasAttr(std::string_view whole, std::string_view key, std::string_view value) {
  // Matches the literal text ` key="value"` or ` key='value'` with a leading blank, so that key
  // "type" does not match "subtype".
  for (char quote : {'"', '\''}) {
    std::string pattern;
    pattern.reserve(key.size() + value.size() + 4);
    pattern += ' ';
    pattern.append(key);
    pattern += '=';
    pattern += quote;
    pattern.append(value);
    pattern += quote;
    if (whole.find(pattern) != npos) return true;
  }
  return false;
}

// True when the tag carries attribute `key` with any value.
bool hasAttrKey(std::string_view whole, std::string_view key) {
  std::string pattern;
  pattern.reserve(key.size() + 2);
  pattern += ' ';
  pattern.append(key);
  pattern += '=';
  return whole.find(pattern) != npos;
}

// Finds the tag that closes an element called `name` whose content starts at
// `from`, minding nested elements of the same name. Returns the position of
// the closing tag's '<' and sets *after to the position behind its '>'; both
// are raw.size() when the element is never closed.
std::size_t findClose(std::string_view raw, std::size_t from, std::string_view name,
                      std::size_t *after) {
  // In "a<note>b<note>c</note>d</note>e", searched from just inside the first <note>, depth goes
  // 1, 2, 1, 0, and the second </note> is returned.
  int depth = 1;
  std::size_t i = from;
  while ((i = raw.find('<', i)) != npos) {
    std::size_t end = raw.find('>', i);
    // A '<' without a later '>' ends the search as if the element were never closed.
    if (end == npos) break;
    Tag t = parseTag(raw.substr(i, end - i + 1));
    if (t.name == name) {
      if (t.closing) {
        if (--depth == 0) {
          *after = end + 1;
          return i;
        }
      } else if (!t.selfClosing) {
        ++depth;
      }
    }
    i = end + 1;
  }
  *after = raw.size();
  return raw.size();
}

// Appends the UTF-8 form of code point c.
void appendUtf8(std::string &out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 sequence at s[*i], advancing *i. Malformed bytes give
// U+FFFD and advance by one.
char32_t decodeUtf8(std::string_view s, std::size_t *i) {
  auto b = static_cast<unsigned char>(s[*i]);
  int extra = 0;
  char32_t c = 0;
  if (b < 0x80) {
    ++*i;
    return b;
  } else if ((b & 0xE0) == 0xC0) {
    extra = 1;
    c = b & 0x1Fu;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2;
    c = b & 0x0Fu;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3;
    c = b & 0x07u;
  } else {
    ++*i;
    return 0xFFFD;
  }
  // A sequence cut off by the end of the text gives U+FFFD.
  if (*i + static_cast<std::size_t>(extra) >= s.size()) {
    ++*i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    auto n = static_cast<unsigned char>(s[*i + static_cast<std::size_t>(k)]);
    if ((n & 0xC0) != 0x80) {
      ++*i;
      return 0xFFFD;
    }
    c = (c << 6) | (n & 0x3Fu);
  }
  // kMin rejects overlong forms: C0 80 decodes to 0, which is below 0x80.
  static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  if (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++*i;
    return 0xFFFD;
  }
  *i += static_cast<std::size_t>(extra) + 1;
  return c;
}

// Unicode white space that is not ASCII.
bool isWideSpace(char32_t c) {
  return c == 0xA0 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
         c == 0x202F || c == 0x205F || c == 0x3000 || c == 0x1680;
}

// Characters that vanish without a trace.
bool isInvisible(char32_t c) {
  return c == 0xAD || (c >= 0x200B && c <= 0x200F) || c == 0x2060 || c == 0xFEFF ||
         (c >= 0x202A && c <= 0x202E);
}

// Bytes that belong to words when deciding whether a removed note stood
// between two words.
bool isWordByte(char c) {
  auto u = static_cast<unsigned char>(c);
  // Bytes of 0x80 and above count as word bytes, so a note removed between two non-ASCII letters
  // still leaves a blank.
  return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 0x80;
}

// Code page 437, bytes 0x80 to 0xFF, as Unicode.
constexpr std::array<char32_t, 128> kCp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
    0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
    0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1,
    0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD,
    0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
    0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
    0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
    0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
    0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0,
    0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Characters whose code page 437 form is spelt out or straightened, checked
// before the code page itself.
struct Special {
  char32_t c;
  const char *text;
};
// Searched before kCp437High, so an entry here wins over a code page byte for the same character.
constexpr Special kSpecials[] = {
    {0x00C6, "Ae"},  {0x00E6, "ae"},  {0x0152, "OE"},  {0x0153, "oe"},  {0x0132, "IJ"},
    {0x0133, "ij"},  {0x01E2, "Ae"},  {0x01E3, "ae"},  {0x01FC, "Ae"},  {0x01FD, "ae"},
    {0xFB00, "ff"},  {0xFB01, "fi"},  {0xFB02, "fl"},  {0xFB03, "ffi"}, {0xFB04, "ffl"},
    {0xFB05, "st"},  {0xFB06, "st"},  {0x2018, "'"},   {0x2019, "'"},   {0x201A, "'"},
    {0x201B, "'"},   {0x2032, "'"},   {0x02BC, "'"},   {0x02BB, "'"},   {0x02B9, "'"},
    {0x00B4, "'"},   {0x2039, "'"},   {0x203A, "'"},   {0x201C, "\""},
    {0x201D, "\""},  {0x201E, "\""},  {0x201F, "\""},  {0x2033, "\""},  {0x02BA, "\""},
    {0x2013, "--"},  {0x2014, "--"},  {0x2015, "--"},  {0x2E3A, "--"},  {0x2E3B, "--"},
    {0x2010, "-"},   {0x2011, "-"},   {0x2012, "-"},   {0x2212, "-"},   {0x2026, "..."},
    {0x00A0, " "},   {0x00D7, "x"},   {0x00A9, "(C)"}, {0x00AE, "(R)"}, {0x2122, "TM"},
    {0x00BE, "3/4"}, {0x00B9, "1"},   {0x00B3, "3"},   {0x2020, "+"},   {0x2021, "+"},
    {0x2022, "*"},   {0x2027, "-"},   {0x02C6, "^"},   {0x02DC, "~"},   {0x03B2, "\xE1"},
    {0x03BC, "\xE6"}, {0x2215, "/"},  {0x2044, "/"},   {0x00A6, "|"},   {0x00B8, ","},
    {0x00A8, "\""},  {0x00AF, "-"},   {0x00A4, "?"},   {0x00A7, "?"},   {0x00B6, ""},
};

}  // namespace

std::string prepareRaw(std::string_view raw, std::string *psalmTitle) {
  std::string out;
  out.reserve(raw.size());
  // Stays false until a non-blank character or an entity is seen, so chapter-end markers before
  // the verse's own text are passed over rather than ending the entry.
  bool sawText = false;
  std::size_t i = 0;
  while (i < raw.size()) {
    char c = raw[i];
    if (c == '<') {
      std::size_t end = raw.find('>', i);
      // A '<' with no '>' after it is kept, together with the rest of the entry, as text.
      if (end == npos) {
        out.append(raw.substr(i));
        break;
      }
      Tag t = parseTag(raw.substr(i, end - i + 1));
      // A closing chapter tag, a chapter tag with an eID, or a book div with an eID ends the entry
      // once text has been seen; whatever follows it is cut.
      bool chapterEnd = (t.name == "chapter" && (t.closing || hasAttrKey(t.whole, "eID"))) ||
                        (t.name == "div" && hasAttrKey(t.whole, "eID") &&
                         hasAttr(t.whole, "type", "book"));
      if (chapterEnd && sawText) break;
      // Notes are dropped with their content: an OSIS <note> up to its matching </note>, an <RF>
      // up to the first <Rf>. An unclosed one drops the rest of the entry. The kSoftBreak keeps
      // the two words around it apart.
      if (!t.closing && !t.selfClosing && (t.name == "note" || t.name == "RF")) {
        std::size_t after = raw.size();
        if (t.name == "note") {
          findClose(raw, end + 1, "note", &after);
        } else {
          std::size_t close = raw.find("<Rf>", end + 1);
          after = close == npos ? raw.size() : close + 4;
        }
        out += kSoftBreak;
        i = after;
        continue;
      }
      if (t.name == "note" && t.selfClosing) {
        out += kSoftBreak;
        i = end + 1;
        continue;
      }
      if (!t.closing && !t.selfClosing && (t.name == "title" || t.name == "TS")) {
        std::size_t after = raw.size();
        std::size_t close;
        if (t.name == "title") {
          close = findClose(raw, end + 1, "title", &after);
        } else {
          close = raw.find("<Ts>", end + 1);
          after = close == npos ? raw.size() : close + 4;
          if (close == npos) close = raw.size();
        }
        // The content of a psalm-type title is prepared recursively, without collecting further
        // titles, and appended with a blank between titles.
        if (psalmTitle && t.name == "title" && hasAttr(t.whole, "type", "psalm")) {
          if (!psalmTitle->empty()) *psalmTitle += ' ';
          *psalmTitle += prepareRaw(raw.substr(end + 1, close - (end + 1)), nullptr);
        }
        // A title of any kind becomes a blank, so its neighbours stay apart.
        out += ' ';
        i = after;
        continue;
      }
      // Other tags are copied unchanged for stripText.
      out.append(t.whole);
      i = end + 1;
      continue;
    }
    if (c == '&') {
      std::size_t semi = raw.find(';', i);
      // At most 9 characters may stand between '&' and ';', enough for "&#x10FFFF;"; a longer run
      // is not an entity.
      if (semi != npos && semi - i <= 10) {
        std::string_view name = raw.substr(i + 1, semi - i - 1);
        bool known = true;
        if (name == "amp") {
          out += kAmpersand;
        } else if (name == "quot") {
          out += '"';
        } else if (name == "apos") {
          out += '\'';
        } else if (name == "lt" || name == "gt") {
          // markup characters in the text: dropped
        } else if (name == "nbsp") {
          out += ' ';
        } else if (name.size() >= 2 && name[0] == '#') {
          char32_t v = 0;
          bool hex = name[1] == 'x' || name[1] == 'X';
          std::size_t k = hex ? 2 : 1;
          bool ok = k < name.size();
          for (; k < name.size() && ok; ++k) {
            char d = name[k];
            int digit = (d >= '0' && d <= '9')                ? d - '0'
                        : (hex && d >= 'a' && d <= 'f')       ? d - 'a' + 10
                        : (hex && d >= 'A' && d <= 'F')       ? d - 'A' + 10
                                                              : -1;
            // Stopping once v passes 0x10FFFF keeps a long run of digits from overflowing
            // char32_t.
            if (digit < 0 || v > 0x10FFFF) {
              ok = false;
            } else {
              v = v * (hex ? 16u : 10u) + static_cast<char32_t>(digit);
            }
          }
          if (!ok || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
            known = false;
          } else if (v == '&') {
            out += kAmpersand;
          } else if (v < 0x20 || v == '<' || v == '>' || v == 0x7F) {
            out += ' ';
          } else {
            appendUtf8(out, v);
          }
        } else {
          known = false;
        }
        if (known) {
          sawText = true;
          i = semi + 1;
          continue;
        }
      }
      // An unknown or malformed entity keeps its '&' as a literal ampersand and the rest as text:
      // "&foo;" gives & followed by "foo;".
      out += kAmpersand;
      sawText = true;
      ++i;
      continue;
    }
    // Literal kSoftBreak or kAmpersand bytes in the raw text become blanks, so they cannot be
    // taken for the markers written above.
    if (c == kSoftBreak || c == kAmpersand) {
      out += ' ';
    } else {
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') sawText = true;
      out += c;
    }
    ++i;
  }
  return out;
}

std::string cleanText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool pendingSpace = false;
  bool pendingSoft = false;
  // Writes at most one blank before a chunk: always after white space, but after a removed note
  // only between two word bytes, so "a" note "b" gives "a b" and "word" note "," gives "word,".
  // Nothing goes before the first chunk, and blanks at the end are never written.
  auto emit = [&](std::string_view chunk) {
    if (!out.empty()) {
      if (pendingSpace) {
        out += ' ';
      } else if (pendingSoft && isWordByte(out.back()) && isWordByte(chunk.front())) {
        out += ' ';
      }
    }
    pendingSpace = pendingSoft = false;
    out.append(chunk);
  };
  std::size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    auto u = static_cast<unsigned char>(c);
    if (c == '<') {
      std::size_t end = text.find('>', i);
      // A '<' without a '>' is dropped on its own.
      i = end == npos ? i + 1 : end + 1;
      continue;
    }
    if (c == '{') {
      std::size_t end = text.find('}', i);
      if (end != npos) {
        std::string_view inner = text.substr(i + 1, end - i - 1);
        // Braces with no white space inside, such as "{H1234}", are removed with their content and
        // treated like a note.
        if (inner.find_first_of(" \t\r\n") == npos) {
          // a code such as a number in braces: dropped whole
          pendingSoft = true;
          i = end + 1;
          continue;
        }
      }
      ++i;  // a brace around words: the words stay
      continue;
    }
    if (c == '>' || c == '}') {
      ++i;
      continue;
    }
    if (c == kSoftBreak) {
      pendingSoft = true;
      ++i;
      continue;
    }
    if (c == kAmpersand) {
      emit("&");
      ++i;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') {
      pendingSpace = true;
      ++i;
      continue;
    }
    // Other control bytes are dropped without leaving a blank.
    if (u < 0x20 || u == 0x7F) {
      ++i;
      continue;
    }
    if (u < 0x80) {
      emit(text.substr(i, 1));
      ++i;
      continue;
    }
    std::size_t start = i;
    char32_t cp = decodeUtf8(text, &i);
    // The marks U+00B6 and U+204B are dropped, like invisible characters.
    if (cp == 0xB6 || cp == 0x204B || isInvisible(cp)) continue;
    if (isWideSpace(cp)) {
      pendingSpace = true;
      continue;
    }
    // Any other code point keeps its original bytes; a malformed byte, decoded as U+FFFD, is kept
    // as that single byte.
    emit(text.substr(start, i - start));
  }
  return out;
}

std::string cp437For(char32_t c) {
  if (c < 0x20 || c == 0x7F) return "";
  // A backtick becomes an apostrophe.
  if (c == 0x60) return "'";
  if (c < 0x7F) return std::string(1, static_cast<char>(c));
  for (const Special &s : kSpecials)
    if (s.c == c) return s.text;
  for (std::size_t k = 0; k < kCp437High.size(); ++k)
    if (kCp437High[k] == c) return std::string(1, static_cast<char>(0x80 + k));
  if (const char *base = latin_base(c)) return base;  // the letter without its accents
  if (c >= 0x300 && c < 0x370) return "";  // combining accents
  if (isInvisible(c)) return "";
  if (isWideSpace(c)) return " ";
  // Any other character becomes "?".
  return "?";
}

std::string toCp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t c = decodeUtf8(utf8, &i);
    // A malformed sequence becomes "?", and so does a literal U+FFFD, since the two cannot be told
    // apart here.
    out += c == 0xFFFD ? std::string("?") : cp437For(c);
  }
  return out;
}

std::vector<std::string> wrapVerse(std::string_view head, std::string_view text,
                                   std::size_t firstWidth, std::size_t nextWidth) {
  std::vector<std::string> lines;
  // The head starts the first line, so firstWidth covers the head and the text together.
  std::string cur(head);
  std::size_t width = firstWidth;
  // Raising a zero nextWidth to 1 lets the cutting below always make progress.
  if (nextWidth == 0) nextWidth = 1;
  bool first = true;
  auto newLine = [&] {
    lines.push_back(cur);
    cur.clear();
    width = nextWidth;
    first = false;
  };
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == ' ') {
      ++pos;
      continue;
    }
    std::size_t stop = text.find(' ', pos);
    if (stop == npos) stop = text.size();
    std::string_view w = text.substr(pos, stop - pos);
    pos = stop;
    while (!w.empty()) {
      std::size_t sep = cur.empty() ? 0 : 1;
      if (cur.size() + sep + w.size() <= width) {
        if (sep) cur += ' ';
        cur.append(w);
        break;
      }
      // When the first line holds only the head, a word that does not fit after it is cut to fill
      // the rest of that line, so the head never stands alone.
      bool headOnly = first && cur.size() == head.size();
      if (!cur.empty() && !headOnly) {
        newLine();
        continue;
      }
      // a word longer than a whole line: cut it to fill this one
      if (cur.size() + sep >= width) {
        newLine();
        continue;
      }
      // Cutting fills each line: with width 10 and an empty line, a 25-character word becomes
      // pieces of 10, 10 and 5.
      std::size_t room = width - cur.size() - sep;
      if (sep) cur += ' ';
      cur.append(w.substr(0, room));
      w.remove_prefix(room);
      newLine();
    }
  }
  // An empty text still gives one line, the head.
  if (!cur.empty() || lines.empty()) lines.push_back(cur);
  return lines;
}

std::string formatRecord(const std::vector<std::string> &lines) {
  // A record is 0x1F, then each line followed by CR LF, then an empty line: {"GEN 1:1 In"} gives
  // "\x1FGEN 1:1 In\r\n\r\n".
  std::string rec = "\x1F";
  for (const std::string &l : lines) {
    rec += l;
    rec += "\r\n";
  }
  rec += "\r\n";
  return rec;
}

bool checkBookFile(std::string_view code, std::string_view bytes, long *verses, std::string *why) {
  *verses = 0;
  auto fail = [&](long n, const std::string &reason) {
    *why = std::string(code) + (n > 0 ? " record " + std::to_string(n) : std::string()) + ": " +
           reason;
    return false;
  };
  if (bytes.empty()) return fail(0, "empty file");
  if (bytes[0] != '\x1F') return fail(0, "does not begin with the separator");
  if (bytes.back() == '\x1F') return fail(0, "separator behind the last record");
  long lastChapter = 0, lastVerse = 0;
  std::size_t start = 1;
  long n = 0;
  // Records are the pieces between 0x1F separators; the first starts at byte 1.
  while (start <= bytes.size()) {
    std::size_t stop = bytes.find('\x1F', start);
    if (stop == npos) stop = bytes.size();
    std::string_view rec = bytes.substr(start, stop - start);
    ++n;
    std::size_t crs = static_cast<std::size_t>(std::count(rec.begin(), rec.end(), '\r'));
    // CRs do not count toward kMaxRecord.
    if (rec.size() - crs > kMaxRecord) return fail(n, "longer than 1998 characters");
    // head: CODE blank chapter colon verse blank
    if (rec.size() < 4 || rec.substr(0, 3) != code || rec[3] != ' ')
      return fail(n, "head does not start with the book's code");
    std::size_t p = 4;
    long nums[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
      std::size_t d = p;
      // At most 6 digits per number; a longer number then fails the ':' or ' ' check.
      while (p < rec.size() && rec[p] >= '0' && rec[p] <= '9' && p - d < 6) {
        nums[k] = nums[k] * 10 + (rec[p] - '0');
        ++p;
      }
      if (p == d || nums[k] <= 0) return fail(n, "head lacks its numbers");
      char want = k == 0 ? ':' : ' ';
      if (p >= rec.size() || rec[p] != want) return fail(n, "malformed head");
      ++p;
    }
    // Verses must strictly increase through the book: 3:5 after 3:5, or 2:9 after 3:1, fails.
    if (nums[0] < lastChapter || (nums[0] == lastChapter && nums[1] <= lastVerse))
      return fail(n, "out of order");
    lastChapter = nums[0];
    lastVerse = nums[1];
    if (p >= rec.size() || rec[p] == '\r' || rec[p] == ' ') return fail(n, "no text");
    if (rec.size() < 4 || rec.substr(rec.size() - 4) != "\r\n\r\n")
      return fail(n, "does not end with the empty line");
    // lines and bytes
    std::size_t lineStart = 0;
    std::size_t lineNo = 0;
    // The final CR LF is cut off, so the closing empty line is not taken for an empty line inside
    // the verse.
    std::string_view body = rec.substr(0, rec.size() - 2);
    for (std::size_t k = 0; k < body.size(); ++k) {
      auto u = static_cast<unsigned char>(body[k]);
      if (u == '\r') {
        if (k + 1 >= body.size() || body[k + 1] != '\n') return fail(n, "bare carriage return");
        std::size_t len = k - lineStart;
        // The first line includes the head, so it gets kFirstLineWidth, as in wrapVerse.
        std::size_t limit = lineNo == 0 ? kFirstLineWidth : kNextLineWidth;
        if (len > limit) return fail(n, "line too long for the screen");
        if (len == 0) return fail(n, "empty line inside the verse");
        ++lineNo;
        ++k;
        lineStart = k + 1;
        continue;
      }
      if (u == '\n') return fail(n, "bare line feed");
      if (u < 0x20 || u == 0x7F) return fail(n, "control byte in the text");
      if (u == '<' || u == '>' || u == '{' || u == '}') return fail(n, "markup left in the text");
      if (u == 0xB6) return fail(n, "paragraph mark left in the text");
    }
    start = stop + 1;
  }
  *verses = n;
  return true;
}

}  // namespace swordimport
