// What the import tool makes of a module's configuration: the short name a
// Bible is kept under, whether a module is a Bible at all, and the folder
// where a user's Bibles live. No libsword here, so that tests take it alone.
#pragma once

#include <string>
#include <string_view>

namespace swordimport {

// The longest name a Bible's folder may have.
inline constexpr std::size_t kMaxNameLength = 32;

// The name a Bible is imported under when none is chosen: the module's
// abbreviation, lower-cased, its ASCII letters and digits only (KJV -> kjv,
// RV1909 -> rv1909); the module's name the same way when the abbreviation is
// missing or holds other letters; at most kMaxNameLength characters; "" when
// neither gives a letter or digit.
std::string bibleName(std::string_view abbreviation, std::string_view module);

// Why `name` cannot name a Bible's folder, or "" when it can: 1 to
// kMaxNameLength characters of a-z and 0-9, with '-' and '_' allowed between
// them.
std::string nameProblem(std::string_view name);

// What a module is when it is not a Bible, from its driver's type and the
// Category of its configuration ("a commentary", "a dictionary"); "" for a
// Bible.
std::string moduleKind(std::string_view type, std::string_view category);

// The user's data folder by lectern's rule:
// ${XDG_DATA_HOME:-$HOME/.local/share}/versiculator, where an empty or
// relative XDG_DATA_HOME counts as unset; "" when HOME is unset or empty too.
std::string userDataFolder(const char* xdgDataHome, const char* home);

// `text` as UTF-8: kept when it is valid UTF-8, else read as Latin-1 (older
// modules' configurations); control characters become blanks, so that the
// value stays on one line of the stamp.
std::string stampValue(std::string_view text);

}  // namespace swordimport
