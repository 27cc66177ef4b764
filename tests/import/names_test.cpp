// The names Bibles are kept under, the kinds of modules that are not Bibles,
// the user's data folder and the stamp's values.
#include "names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace swordimport;

namespace {

// The abbreviation is lowered and stripped to ASCII letters and digits; if nothing is left, the
// module's name is treated the same way. The result is cut to 32 characters: "T.A. (2nd)" gives
// "ta2nd", 40 X's give 32 x's, and two empty inputs give "".
TEST(BibleName, FromTheAbbreviationElseTheModule) {
    struct Case {
        std::string abbreviation, module, want;
    };
    const std::vector<Case> cases = {
        {"KJV", "engKJV2006eb", "kjv"},
        {"WEB", "engWEB2015eb", "web"},
        {"RV1909", "spaRV1909eb", "rv1909"},
        {"T.A. (2nd)", "x", "ta2nd"},
        {"", "engKJV2006eb", "engkjv2006eb"},
        {"...", "Mod_One", "modone"},
        {"\xCE\x9A\xCE\x98", "grcKT", "grckt"},  // letters we cannot spell in ASCII: the module's name
        {"", "", ""},
        {std::string(40, 'X'), "m", std::string(32, 'x')},
    };
    for (const Case& c : cases) EXPECT_EQ(bibleName(c.abbreviation, c.module), c.want) << c.abbreviation;
}

// nameProblem answers "" for an accepted name and a reason otherwise. Lowercase letters, digits
// and inner hyphens or underscores pass, from 1 to 32 characters; uppercase, an edge hyphen, a
// leading underscore, blanks, slashes, dots and non-ASCII fail.
TEST(BibleName, WhatANameMayBe) {
    const std::vector<std::string> good = {"kjv", "rv1909", "a", "my-kjv", "my_kjv", "a-b_c", std::string(32, 'z')};
    const std::vector<std::string> bad = {"",    "KJV", "-kjv", "kjv-", "_a",
                                          "a b", "a/b", "..",   "é",    std::string(33, 'z')};
    for (const std::string& n : good) EXPECT_EQ(nameProblem(n), "") << n;
    for (const std::string& n : bad) EXPECT_NE(nameProblem(n), "") << n;
}

// An empty answer means a Bible. A category of images or maps outranks even the Bible type, an
// unrelated category leaves a Bible a Bible, and an unknown type is quoted.
TEST(ModuleKind, BiblesAndTheRest) {
    struct Case {
        const char *type, *category, *want;
    };
    const std::vector<Case> cases = {
        {"Biblical Texts", "", ""},
        {"Biblical Texts", "Biblical Texts", ""},
        {"Biblical Texts", "Cults / Unorthodox / Questionable Material", ""},
        {"Commentaries", "", "a commentary"},
        {"Commentaries", "Commentaries", "a commentary"},
        {"Lexicons / Dictionaries", "", "a dictionary"},
        {"Lexicons / Dictionaries", "Glossaries", "a glossary"},
        {"Lexicons / Dictionaries", "Daily Devotional", "a daily devotional"},
        {"Generic Books", "", "a general book"},
        {"Generic Books", "Maps", "a collection of maps"},
        {"Biblical Texts", "Images", "a collection of images"},
        {"Odd", "", "a module of the kind \"Odd\""},
    };
    for (const Case& c : cases) EXPECT_EQ(moduleKind(c.type, c.category), c.want) << c.type << " / " << c.category;
}

// An absolute first argument gets "versiculator" appended. A relative, empty or null one falls
// back to .local/share under the second, and without that the answer is empty.
TEST(UserDataFolder, LecternsRule) {
    EXPECT_EQ(userDataFolder("/x/data", "/home/u"), "/x/data/versiculator");
    EXPECT_EQ(userDataFolder("relative", "/home/u"), "/home/u/.local/share/versiculator");
    EXPECT_EQ(userDataFolder("", "/home/u"), "/home/u/.local/share/versiculator");
    EXPECT_EQ(userDataFolder(nullptr, "/home/u"), "/home/u/.local/share/versiculator");
    EXPECT_EQ(userDataFolder("relative", ""), "");
    EXPECT_EQ(userDataFolder(nullptr, nullptr), "");
}

// Trailing blanks go but inner runs stay, and each line break, return or tab becomes one blank.
// Valid UTF-8 is kept, a stray byte is read as Latin-1, and a C1 control becomes a blank.
TEST(StampValue, OneLineOfUtf8) {
    EXPECT_EQ(stampValue("King James Version"), "King James Version");
    EXPECT_EQ(stampValue("Reina Valera  1909 "), "Reina Valera  1909");
    EXPECT_EQ(stampValue("line\none\r\ttwo"), "line one  two");
    EXPECT_EQ(stampValue("Biblia en espa\xC3\xB1ol"), "Biblia en espa\xC3\xB1ol");  // UTF-8 stays
    EXPECT_EQ(stampValue("Biblia en espa\xF1ol"), "Biblia en espa\xC3\xB1ol");      // Latin-1 becomes UTF-8
    // The literal is split because a hex escape runs on through any hex digit, and b is one.
    EXPECT_EQ(stampValue("a\xC2\x85"
                         "b"),
              "a b");  // a C1 control
    EXPECT_EQ(stampValue("\x01\x02"), "");
}

}  // namespace
