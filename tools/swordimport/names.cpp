// Names, kinds and folders of the import tool.
#include "names.h"

#include <cstddef>

namespace swordimport {

namespace {

// Turns a module's configuration and the environment into names, kinds and folders, with plain
// string code only. bibleName derives a folder name through lowerAlnum, while nameProblem vets a
// name the user gives. moduleKind classifies a module by its driver type and Category, and
// userDataFolder applies the XDG rule. stampValue turns any configuration text into one line of
// UTF-8, and uses validUtf8 to decide whether to keep the bytes or read them as Latin-1.
bool asciiLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The ASCII letters and digits of `text`, lower-cased; "" when it holds a
// byte outside ASCII (a letter we cannot spell), or no letter or digit.
std::string lowerAlnum(std::string_view text) {
    std::string out;
    for (char c : text) {
        // A single non-ASCII byte discards the whole text, so that "Reina-Valera ñ" gives ""
        // rather than a name with a letter missing.
        if (static_cast<unsigned char>(c) >= 0x80) return "";
        if (!asciiLetterOrDigit(c)) continue;
        out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    // Only the first kMaxNameLength characters are kept; a 40-character result keeps its first 32.
    if (out.size() > kMaxNameLength) out.resize(kMaxNameLength);
    return out;
}

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates).
bool validUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t n = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte must exist: a three-byte lead 0xE2 among the last two bytes
        // of the text fails.
        if (i + n >= text.size()) return false;
        for (std::size_t k = 1; k <= n; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Rejects overlong three- and four-byte forms, code points above U+10FFFF and UTF-16
        // surrogates.
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

}  // namespace

std::string bibleName(std::string_view abbreviation, std::string_view module) {
    std::string name = lowerAlnum(abbreviation);
    return name.empty() ? lowerAlnum(module) : name;
}

std::string nameProblem(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name.size() > kMaxNameLength) return "the name is longer than 32 characters";
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) continue;
        // '-' and '_' pass only between two characters: "a-b" is accepted, "-ab" and "ab_" are
        // not.
        if ((c == '-' || c == '_') && i > 0 && i + 1 < name.size()) continue;
        return "a name is made of a-z and 0-9, with - and _ only between them";
    }
    return "";
}

std::string moduleKind(std::string_view type, std::string_view category) {
    const bool textDriver = type == "Biblical Texts";
    // An empty category, or one that Bibles carry, defers to the driver type. A Biblical Texts
    // driver is a Bible; with any other driver, the type itself is classified below.
    if (category.empty() || category == "Biblical Texts" || category == "Cults / Unorthodox / Questionable Material") {
        if (textDriver) return "";
        category = type;
    }
    if (category == "Biblical Texts") return "";  // a Bible's category on another driver: its keys decide
    if (category == "Commentaries") return "a commentary";
    if (category == "Lexicons / Dictionaries") return "a dictionary";
    if (category == "Glossaries") return "a glossary";
    if (category == "Daily Devotional") return "a daily devotional";
    if (category == "Generic Books") return "a general book";
    if (category == "Essays") return "a collection of essays";
    if (category == "Maps") return "a collection of maps";
    if (category == "Images") return "a collection of images";
    return "a module of the kind \"" + std::string(category) + "\"";
}

std::string userDataFolder(const char* xdgDataHome, const char* home) {
    // Only an absolute XDG_DATA_HOME counts; "data" is ignored and HOME is used instead.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/versiculator";
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/share/versiculator";
    return "";
}

std::string stampValue(std::string_view text) {
    std::string out;
    const bool utf8 = validUtf8(text);
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Control bytes become blanks in either encoding, so the value stays on one stamp line.
        if (u < 0x20 || u == 0x7F) {
            out += ' ';
        } else if (u < 0x80 || utf8) {
            out += c;
        } else {  // Latin-1 to UTF-8
            // Latin-1 byte to two UTF-8 bytes: 0xE9 gives 0xC3 0xA9.
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    // C1 controls (U+0080 to U+009F, from either form) become blanks as well
    std::string clean;
    // Latin-1 bytes 0x80 to 0x9F become C2 80 to C2 9F in the pass above, and valid UTF-8 spells
    // U+0080 to U+009F the same way, so one scan catches both.
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (static_cast<unsigned char>(out[i]) == 0xC2 && i + 1 < out.size() &&
            static_cast<unsigned char>(out[i + 1]) < 0xA0) {
            clean += ' ';
            ++i;
            continue;
        }
        clean += out[i];
    }
    // Blanks at both ends are trimmed; a value of blanks only becomes "".
    const std::size_t first = clean.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return clean.substr(first, clean.find_last_not_of(' ') - first + 1);
}

}  // namespace swordimport
