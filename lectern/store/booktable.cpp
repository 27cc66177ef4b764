// The table of the 66 books, the current reference and the lookup of a book by its code.
#include <cstring>

#include "store/store.h"

// The three-character codes in canonical order: Genesis to Malachi (0-38), then
// Matthew to Revelation (39-65). Each names the book's data file and begins
// every verse record in it.
// clang-format off
const char booklist[NBOOKS][4] = {
    "GEN", "EXO", "LEV", "NUM", "DEU", "JOS", "JDG", "RTH", "SA1", "SA2", "KI1", "KI2", "CH1", "CH2",
    "EZR", "NEH", "EST", "JOB", "PSA", "PRO", "ECC", "SON", "ISA", "JER", "LAM", "EZE", "DAN", "HOS",
    "JOE", "AMO", "OBA", "JON", "MIC", "NAH", "HAB", "ZEP", "HAG", "ZEC", "MAL", "MAT", "MAR", "LUK",
    "JOH", "ACT", "ROM", "CO1", "CO2", "GAL", "EPH", "PHI", "COL", "TH1", "TH2", "TI1", "TI2", "TIT",
    "PHM", "HEB", "JAM", "PE1", "PE2", "JO1", "JO2", "JO3", "JUD", "REV",
};
// clang-format on

// The full names, as the user sees and types them.
// clang-format off
const char* const booknames[NBOOKS] = {
    "Genesis",         "Exodus",          "Leviticus",     "Numbers",       "Deuteronomy",
    "Joshua",          "Judges",          "Ruth",          "1 Samuel",      "2 Samuel",
    "1 Kings",         "2 Kings",         "1 Chronicles",  "2 Chronicles",  "Ezra",
    "Nehemiah",        "Esther",          "Job",           "Psalms",        "Proverbs",
    "Ecclesiastes",    "Song Of Solomon", "Isaiah",        "Jeremiah",      "Lamentations",
    "Ezekiel",         "Daniel",          "Hosea",         "Joel",          "Amos",
    "Obadiah",         "Jonah",           "Micah",         "Nahum",         "Habakkuk",
    "Zephaniah",       "Haggai",          "Zechariah",     "Malachi",       "Matthew",
    "Mark",            "Luke",            "John",          "Acts",          "Romans",
    "1 Corinthians",   "2 Corinthians",   "Galations",     "Ephesians",     "Philippians",
    "Colossians",      "1 Thessalonians", "2 Thessalonians", "1 Timothy",   "2 Timothy",
    "Titus",           "Philemon",        "Hebrews",       "James",         "1 Peter",
    "2 Peter",         "1 John",          "2 John",        "3 John",        "Jude",
    "Revelation",
};
// clang-format on

char book[BOOKLEN];
std::int16_t chapter = 1;
std::int16_t verse = 1;

// Upper-cases the first three characters of bk in place and returns the index
// of the book whose code equals bk, or 999 when none does.
int GetBookNo(char* bk) {
    for (int i = 0; i < 3 && bk[i] != '\0'; ++i)
        if (bk[i] >= 'a' && bk[i] <= 'z') bk[i] = static_cast<char>(bk[i] - 'a' + 'A');
    for (int c = 0; c < NBOOKS; ++c)
        if (std::strcmp(bk, booklist[c]) == 0) return c;
    return 999;
}
