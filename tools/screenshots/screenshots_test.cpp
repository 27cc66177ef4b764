// The screenshots tool over a folder of invented books: it writes its three
// pictures, each parses as SVG, and known cells show their character in the
// hues the program gives their colours.
//
//   screenshots_test SCREENSHOTS CHECK_SVG_PY
//
// Exits 0 when all is well, 77 (skipped) without python3, 1 on a failure.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "book_folder.h"
#include "fixture_books.h"

namespace {

// Invented verses, ten a chapter: the seventh of each holds the searched word
// and two of the characters that SVG escapes; the others take turns.
std::string invented(int, int i) {
    if (i % 10 == 7) return "With love & care the potter turns <the> clay,\nand sets the cup to dry.";
    if (i % 2 == 0) return "The lantern hangs by the door of the mill.";
    return "Rain on the hills, salt by the sea.";
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: screenshots_test SCREENSHOTS CHECK_SVG_PY\n");
        return 2;
    }
    if (std::system("python3 -c '' 2>/dev/null") != 0) {
        std::fprintf(stderr, "no python3: skipped\n");
        return 77;
    }
    BookFolder dir;
    put_all_books(dir, 40, invented);  // four chapters a book, 264 matches: all are kept
    const std::string out = dir.path() + "/screens";
    if (std::system((quoted(argv[1]) + " " + quoted(dir.path()) + " " + quoted(out)).c_str()) != 0) {
        std::fprintf(stderr, "the screenshots tool failed\n");
        return 1;
    }
    // The hues: colour 2 is set to levels 20,41,53, colour 4 to 33,5,6 (each
    // level times 255/63); colours 0, 8 and 15 keep black, dark grey and white.
    const std::string check = "python3 " + quoted(argv[2]) + " ";
    const char* const checks[] = {
        // the product name, red on the banner
        "main-menu.svg 17,5,V,#851418,#50a5d6",
        // the first match under the red bar; the second, its '&' and '<'
        "search-results.svg 1,2,G,#ffffff,#851418 1,3,G,#555555,#000000 '21,3,&,#ffffff,#000000' "
        "'45,3,<,#ffffff,#000000'",
        // the searched word in colour 2, in the reader at 1 John 4:7
        // (the reader rebuilds a searched verse from its words: the '&' is not one)
        "reader-search.svg 1,3,J,#ffff55,#000000 14,3,l,#50a5d6,#000000 17,3,e,#50a5d6,#000000 "
        "19,3,c,#ffffff,#000000",
    };
    int failed = 0;
    for (const char* c : checks)
        if (std::system((check + out + "/" + c).c_str()) != 0) ++failed;
    return failed == 0 ? 0 : 1;
}
