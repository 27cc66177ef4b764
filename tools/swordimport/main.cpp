// swordimport: writes the 66 book files that lectern reads from an installed
// SWORD Bible module.
//
//   swordimport [OPTIONS] [MODULE]           into DATA/<name>/ (DATA: --into, else the user's data folder)
//   swordimport [OPTIONS] MODULE OUTDIR      straight into OUTDIR
//   swordimport --all [--prune] [OPTIONS]    every installed Bible, each into DATA/<name>/
//   swordimport --prune [--into DATA]        removes DATA/<name>/ of the Bibles no longer installed
//
// The folder is used where it is (bookfolder.h says how it is kept from harm):
// the new books are written beside the old ones and put in place only when
// all 66 are written and checked.
#include <markupfiltmgr.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bookfolder.h"
#include "names.h"
#include "versetext.h"

using namespace swordimport;

namespace {

// Reads the command line, then imports one SWORD Bible module into a folder, or imports every
// installed Bible, or prunes the folders of Bibles no longer installed, or does both of the last
// two. One SWMgr, set to render plain text with notes, Strong's numbers and similar options off,
// serves every import in the run. importBible checks that the module is a Bible whose
// versification holds all 66 books, and opens the BookFolder. It compares the old stamp so that an
// unchanged import can be skipped, then builds, checks and writes each book with makeBook and
// commits the folder with a new stamp. Any failure before the commit undoes the folder.
constexpr const char* kDefaultModule = "engKJV2006eb";
// The verse total that an import of engKJV2006eb must reach over all 66 books; any other total
// fails that import before the commit.
constexpr long kKjvVerses = 31102;

// Prints the usage lines on stderr.
void usage() {
    std::cerr << "usage: swordimport [--psalm-titles] [--force] [--name NAME] [--into DATA] [MODULE]\n"
                 "       swordimport [--psalm-titles] [--force] [--name NAME] MODULE OUTDIR\n"
                 "       swordimport --all [--prune] [--psalm-titles] [--force] [--into DATA]\n"
                 "       swordimport --prune [--into DATA]\n"
                 "  writes the 66 book files (GEN.TXT ... REV.TXT) of the SWORD Bible MODULE (default "
              << kDefaultModule
              << ")\n"
                 "  into DATA/NAME (DATA: the user's data folder unless --into is given; NAME from the\n"
                 "  module's abbreviation unless --name is given), or straight into OUTDIR\n";
}

// What the command line asks for.
struct Request {
    bool psalmTitles = false;
    bool force = false;
    bool all = false;
    bool prune = false;
    std::string name;  // --name, "" when not given
    // Kept apart from `into` because main fills `into` with the user's data folder when neither
    // --into nor OUTDIR is given. parseArgs needs to know whether the user chose it, so that it
    // can refuse OUTDIR together with --into.
    bool intoGiven = false;
    std::string into;
    // Positional arguments, MODULE and then OUTDIR; parseArgs allows at most two, and none with
    // --all or --prune.
    std::vector<std::string> args;
};

// A configuration entry of a module, "" when it has none.
std::string confEntry(sword::SWModule* mod, const char* key) {
    // A null result is mapped to "" so that callers can compare it and test empty() without
    // checking for null.
    const char* v = mod->getConfigEntry(key);
    return v != nullptr ? v : "";
}

// The Debian package a well-known module comes with, "" for another.
const char* debianPackage(const std::string& module) {
    // Only adds a hint to the message about a missing module; an empty result leaves the hint out.
    if (module == "engKJV2006eb") return "sword-text-kjv";
    if (module == "engWEB2015eb") return "sword-text-web";
    if (module == "spaRV1909eb") return "sword-text-sparv";
    return "";
}

// Names of the installed Bible modules, for the message about a missing one.
std::string installedBibles(sword::SWMgr& mgr) {
    std::string names;
    for (auto& entry : mgr.getModules()) {
        // moduleKind returns "" only for a Bible, so a non-empty kind means the module is left out
        // of the list.
        if (!moduleKind(entry.second->getType(), confEntry(entry.second, "Category")).empty()) continue;
        if (!names.empty()) names += ", ";
        names += entry.first.c_str();
    }
    return names.empty() ? "none" : names;
}

// Turns every filter option that adds or keeps something besides the text off.
void setPlainOptions(sword::SWMgr& mgr) {
    // Global options apply to every module the manager renders, so these settings hold for every
    // import in this run.
    static const char* const kOff[] = {
        "Strong's Numbers", "Morphological Tags",     "Footnotes",       "Headings",
        "Cross-references", "Words of Christ in Red", "Lemmas",          "Morpheme Segmentation",
        "Glosses",          "Enumerations",           "Transliteration", "Hebrew Cantillation",
    };
    for (const char* o : kOff) mgr.setGlobalOption(o, "Off");
    // Set to a reading rather than Off, so that a module with variants gives one reading.
    mgr.setGlobalOption("Textual Variants", "Primary Reading");
}

// What one book's making counts.
struct Counts {
    // These accumulate over all books: makeBook adds the skipped verses, and importBible adds
    // verses and bytes after each book passes its check.
    long verses = 0;
    long skipped = 0;
    std::string skippedList;  // the first 20 skipped references
    unsigned long long bytes = 0;
};

// The bytes of one book file: every verse of the book in the module's
// versification, its text cleaned, in code page 437, wrapped, as records.
std::string makeBook(sword::SWModule* mod, sword::VerseKey* key, const BookInfo& b, std::pair<int, int> where,
                     bool psalmTitles, Counts* counts) {
    // `where` is the (testament, book) pair from importBible's map. The chapter and verse limits
    // are read only after this, so they follow the module's versification for this book.
    key->setTestament(static_cast<char>(where.first));
    key->setBook(static_cast<char>(where.second));
    const int chapters = key->getChapterMax();
    std::string file;
    for (int c = 1; c <= chapters; ++c) {
        key->setChapter(c);
        // Verse 1 is set before asking for the verse count, so that the key stands inside chapter
        // c when getVerseMax is read.
        key->setVerse(1);
        const int versesInChapter = key->getVerseMax();
        for (int v = 1; v <= versesInChapter; ++v) {
            // Both are set again on every pass because the psalm-title lookup below moves the key
            // to verse 0 of the chapter.
            key->setChapter(c);
            key->setVerse(v);
            mod->setKey(*key);
            std::string title;
            // prepareRaw works on the raw markup: it drops notes and titles and collects a
            // psalm-type title only when it gets a pointer. stripText then renders the rest as
            // plain text, and cleanText evens out the blanks.
            std::string prepared = prepareRaw(mod->getRawEntry(), psalmTitles ? &title : nullptr);
            std::string text = cleanText(mod->stripText(prepared.c_str()));
            // Only for verse 1 of PSA, and only when the verse entry itself held no title.
            if (psalmTitles && v == 1 && title.empty() && std::strcmp(b.code, "PSA") == 0) {
                // some modules keep the title in the chapter's heading entry
                key->setVerse(0);
                mod->setKey(*key);
                // Only the title is wanted from the heading entry, so the returned text is thrown
                // away; the next pass moves the key back off verse 0.
                prepareRaw(mod->getRawEntry(), &title);
            }
            // The title is put in front only when the verse has text, so a title alone never turns
            // a blank verse into a record.
            if (!title.empty() && !text.empty()) {
                std::string t2 = cleanText(mod->stripText(title.c_str()));
                if (!t2.empty()) text = t2 + " " + text;
            }
            std::string cp = toCp437(text);
            std::string trimmed = cleanText(cp);  // mapping may leave blanks at the ends
            // A verse that is blank after mapping is counted as skipped and not written. The first
            // 20 references, in the form "PSA 3:9", are kept for the summary.
            if (trimmed.find_first_not_of(' ') == std::string::npos) {
                ++counts->skipped;
                if (counts->skipped <= 20) {
                    counts->skippedList += std::string(counts->skippedList.empty() ? "" : " ") + b.code + " " +
                                           std::to_string(c) + ":" + std::to_string(v);
                }
                continue;
            }
            // The head, for example "GEN 1:1", starts the first line of the record; checkBookFile
            // expects exactly this form.
            std::string head = std::string(b.code) + " " + std::to_string(c) + ":" + std::to_string(v);
            file += formatRecord(wrapVerse(head, trimmed));
        }
    }
    // Empty only when every verse of the book was blank; importBible fails the import then.
    return file;
}

// Imports the module `moduleName` into the folder `target` (into DATA/<name>
// when byName, DATA being `target`). Returns kOk, kFailed or kRefused, after
// its messages.
int importBible(sword::SWMgr& mgr, const std::string& moduleName, const Request& rq, const std::string& target,
                bool byName) {
    // A missing module is kRefused rather than kFailed, since nothing on disk has been touched
    // yet.
    sword::SWModule* mod = mgr.getModule(moduleName.c_str());
    if (mod == nullptr) {
        std::cerr << "swordimport: no SWORD module named \"" << moduleName
                  << "\" is installed (installed Bibles: " << installedBibles(mgr) << ")\n";
        if (debianPackage(moduleName)[0] != '\0')
            std::cerr << "swordimport: " << moduleName << " comes with the Debian package " << debianPackage(moduleName)
                      << "\n";
        return kRefused;
    }
    const std::string kind = moduleKind(mod->getType(), confEntry(mod, "Category"));
    if (!kind.empty()) {
        std::cerr << "swordimport: \"" << moduleName << "\" is " << kind << ", not a Bible; only Bibles are imported\n";
        return kRefused;
    }
    // The key is owned here, and unique_ptr frees it on every return path.
    std::unique_ptr<sword::SWKey> keyHolder(mod->createKey());
    // Only a VerseKey can walk books, chapters and verses; any other key type means the module is
    // not indexed by verse.
    auto* key = dynamic_cast<sword::VerseKey*>(keyHolder.get());
    if (key == nullptr) {
        std::cerr << "swordimport: \"" << moduleName << "\" is not a Bible (no verse references)\n";
        return kRefused;
    }
    // Intros make verse 0 of a chapter addressable, which the psalm-title lookup needs. Without
    // auto-normalising, a key set to a verse is not moved elsewhere.
    key->setIntros(true);
    key->setAutoNormalize(false);

    // where each book sits in the module's versification
    std::map<std::string, std::pair<int, int>> where;
    // Maps each OSIS book name to its (testament, book) index, because the module's versification
    // may number or order books differently from kBooks.
    for (int t = 1; t <= 2; ++t) {
        key->setTestament(static_cast<char>(t));
        const int max = key->getBookMax();
        for (int b = 1; b <= max; ++b) {
            key->setBook(static_cast<char>(b));
            where[key->getOSISBookName()] = {t, b};
        }
    }
    // All 66 books must exist in the versification; a single missing book refuses the import
    // before anything is written.
    for (const BookInfo& b : kBooks) {
        if (where.count(b.osis) == 0) {
            std::cerr << "swordimport: the versification of \"" << moduleName << "\" has no book " << b.osis << "\n";
            return kRefused;
        }
    }

    std::string name = rq.name;
    // --name wins; otherwise bibleName derives the name from the abbreviation, or from the module
    // name when that gives nothing.
    if (name.empty()) name = bibleName(confEntry(mod, "Abbreviation"), moduleName);
    if (name.empty()) {
        std::cerr << "swordimport: \"" << moduleName
                  << "\" gives no name (no letter or digit); choose one with --name\n";
        return kRefused;
    }
    // In DATA mode the Bible goes to DATA/<name>; with OUTDIR, target itself is the folder.
    const std::string folderPath = byName ? target + "/" + name : target;
    const std::string titles = rq.psalmTitles ? "1" : "0";
    const std::string version = stampValue(confEntry(mod, "Version"));

    BookFolder folder;
    std::string why;
    // A failed open returns its own status, and `why` gives the reason.
    int status = folder.open(folderPath, true, std::cerr, &why);
    if (status != kOk) {
        std::cerr << "swordimport: " << why << "\n";
        return status;
    }
    const Stamp& old = folder.stamp();
    // Only in DATA mode: a folder stamped with another module is never overwritten there. In
    // OUTDIR mode this check is skipped.
    if (byName && !old.get("module").empty() && old.get("module") != moduleName) {
        std::cerr << "swordimport: " << folder.path() << " holds " << old.get("module") << ", another module; import "
                  << moduleName << " under another name with --name NAME\n";
        return kRefused;
    }
    // The same module, version, title setting and name would give the same files. The import is
    // then skipped, unless the folder is not whole or --force is given.
    const bool same = old.get("module") == moduleName && old.get("module-version") == version &&
                      old.get("psalm-titles") == titles && old.get("name") == name;
    if (same) {
        const std::string broken = folder.notWhole();
        if (broken.empty() && !rq.force) {
            // Leftovers are cleared even when nothing is imported.
            folder.removeLeftovers();
            std::cout << "swordimport: " << folder.path() << " already holds " << moduleName << " ("
                      << old.get("verses") << " verses), whole; nothing to do (--force imports it again)\n";
            return kOk;
        }
        if (!broken.empty())
            std::cerr << "swordimport: " << folder.path() << ": " << broken << "; importing " << moduleName
                      << " again\n";
    }
    // Files named like books but not made by an import stop everything before any write, so none
    // of them is replaced.
    const std::vector<std::string> foreign = folder.foreignBookFiles();
    if (!foreign.empty()) {
        std::cerr << "swordimport: " << folder.path() << " holds ";
        // Joins the names as "A", "A and B" or "A, B and C": a comma before each later name,
        // except " and " before the last.
        for (std::size_t i = 0; i < foreign.size(); ++i)
            std::cerr << (i == 0 ? "" : i + 1 == foreign.size() ? " and " : ", ") << foreign[i];
        std::cerr << (foreign.size() == 1 ? ", which is named like a book file but is not one made by an import"
                                          : ", which are named like book files but are not ones made by an import")
                  << "; nothing changed (move " << (foreign.size() == 1 ? "it" : "them")
                  << " away, or import into another folder)\n";
        return kRefused;
    }
    folder.removeLeftovers();

    // The new stamp starts from the old one, so keys not set here are kept; each book's sum is
    // added below as the book is written.
    Stamp stamp = old;
    stamp.set("module", moduleName);
    stamp.set("module-version", version);
    stamp.set("name", name);
    stamp.set("description", stampValue(confEntry(mod, "Description")));
    stamp.set("language", stampValue(confEntry(mod, "Lang")));
    stamp.set("versification", stampValue(confEntry(mod, "Versification").empty() ? std::string("KJV")
                                                                                  : confEntry(mod, "Versification")));
    stamp.set("psalm-titles", titles);
    // A folder made now gets "1". An existing folder keeps its earlier value, or gets "0" if it
    // never had one.
    if (folder.created() || !stamp.has("created")) stamp.set("created", folder.created() ? "1" : "0");
    // Reports the reason and undoes the folder, so the earlier books stay in place; the import
    // then yields kFailed.
    auto failWith = [&](const std::string& reason) {
        std::cerr << "swordimport: " << reason << "; the books in " << folder.path() << " are those of before\n";
        folder.undo();
        return kFailed;
    };
    if (folder.created() && !folder.writeStamp(stamp, &why)) return failWith(why);

    Counts counts;
    for (const BookInfo& b : kBooks) {
        // where[b.osis] is present for every book, since the loop above refused the import
        // otherwise.
        const std::string file = makeBook(mod, key, b, where[b.osis], rq.psalmTitles, &counts);
        long n = 0;
        if (file.empty())
            return failWith("\"" + moduleName + "\" has no text for " + b.code +
                            " (are the module's files all there, and readable?)");
        // Each book is checked in memory before it is written; n receives its record count, which
        // is its verse count.
        if (!checkBookFile(b.code, file, &n, &why)) return failWith("check failed: " + why);
        if (!folder.writeBook(b.code, file, &why)) return failWith(why);
        counts.verses += n;
        counts.bytes += file.size();
        // The book's sum is stored in the stamp under the book's own key.
        stamp.set(bookKey(b.code), bookSum(file));
    }
    // Only the default KJV module has a known total to check against.
    if (moduleName == "engKJV2006eb" && counts.verses != kKjvVerses) {
        return failWith("check failed: " + std::to_string(counts.verses) + " verses instead of " +
                        std::to_string(kKjvVerses));
    }
    stamp.set("books", std::to_string(kBookCount));
    stamp.set("verses", std::to_string(counts.verses));
    stamp.set("skipped", std::to_string(counts.skipped));
    stamp.set("bytes", std::to_string(counts.bytes));
    // On failure the folder is undone, and the message says that the next import into it writes it
    // again.
    if (!folder.commit(stamp, &why)) {
        std::cerr << "swordimport: " << why << "; " << folder.path()
                  << " is not whole: the next import into it writes it again\n";
        folder.undo();
        return kFailed;
    }

    std::cout << "module  " << moduleName << (rq.psalmTitles ? " (with psalm titles)" : "") << "\n"
              << "name    " << name << "\n"
              << "folder  " << folder.path() << "\n"
              << "books   " << kBookCount << "\n"
              << "verses  " << counts.verses << "\n"
              << "bytes   " << counts.bytes << "\n"
              << "skipped " << counts.skipped << " empty verses"
              << (counts.skipped ? " (" + counts.skippedList + (counts.skipped > 20 ? " ..." : "") + ")"
                                 : std::string())
              << "\n";
    return kOk;
}

// Reads the command line into *rq; false after a message.
bool parseArgs(int argc, char** argv, Request* rq, bool* help) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Accepts "--opt=VALUE" or "--opt VALUE", and returns true when the argument is this
        // option. A missing value sets *out to a single newline, which the callers check for.
        auto value = [&](const char* option, std::string* out) {
            const std::string eq = std::string(option) + "=";
            if (a.rfind(eq, 0) == 0) {
                *out = a.substr(eq.size());
                return true;
            }
            if (a != option) return false;
            if (i + 1 >= argc) {
                std::cerr << "swordimport: " << option << " needs a value\n";
                out->assign(1, '\n');  // marks the error (not *out = "\n": GCC 12 -Wrestrict at -O3)
                return true;
            }
            *out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--psalm-titles") {
            rq->psalmTitles = true;
        } else if (a == "--force") {
            rq->force = true;
        } else if (a == "--all") {
            rq->all = true;
        } else if (a == "--prune") {
            rq->prune = true;
        } else if (a == "-h" || a == "--help") {
            *help = true;
            // --help ends parsing at once, so later arguments are neither read nor checked.
            return true;
        } else if (value("--name", &v)) {
            if (v == "\n") return false;
            const std::string problem = nameProblem(v);
            if (!problem.empty()) {
                std::cerr << "swordimport: --name \"" << v << "\": " << problem << "\n";
                return false;
            }
            rq->name = v;
        } else if (value("--into", &v)) {
            if (v == "\n") return false;
            // "--into=" with nothing after the '=' gives an empty value.
            if (v.empty()) {
                std::cerr << "swordimport: --into names no folder\n";
                return false;
            }
            rq->intoGiven = true;
            rq->into = v;
        } else if (a == "--") {
            // Everything after "--" is positional, even when it starts with '-'.
            for (++i; i < argc; ++i) rq->args.emplace_back(argv[i]);
        } else if (a.size() > 1 && a[0] == '-') {
            std::cerr << "swordimport: unknown option " << a << "\n";
            return false;
        } else {
            rq->args.push_back(a);
        }
    }
    // These checks run after all arguments are read, so the order of options on the command line
    // does not matter.
    const bool many = rq->all || rq->prune;
    if (many && !rq->args.empty()) {
        std::cerr << "swordimport: --all and --prune take no module or folder (the folder goes with --into)\n";
        return false;
    }
    if (many && !rq->name.empty()) {
        std::cerr << "swordimport: --name goes with one module, not with --all or --prune\n";
        return false;
    }
    // With --all, --prune may come with the import options; --prune alone may not.
    if (rq->prune && !rq->all && (rq->force || rq->psalmTitles)) {
        std::cerr << "swordimport: --force and --psalm-titles go with an import, not with --prune alone\n";
        return false;
    }
    if (rq->args.size() > 2) {
        std::cerr << "swordimport: too many arguments\n";
        return false;
    }
    // An empty argument, such as "" from the shell, is refused rather than replaced by the default
    // module.
    if (!rq->args.empty() && rq->args[0].empty()) {
        std::cerr << "swordimport: the module name is empty\n";
        return false;
    }
    if (rq->args.size() == 2) {
        if (rq->args[1].empty()) {
            std::cerr << "swordimport: the folder name is empty\n";
            return false;
        }
        if (rq->intoGiven) {
            std::cerr << "swordimport: name either OUTDIR or --into DATA, not both\n";
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Request rq;
    bool help = false;
    if (!parseArgs(argc, argv, &rq, &help)) {
        std::cerr << "swordimport: --help prints the usage\n";
        return kRefused;
    }
    if (help) {
        usage();
        return kOk;
    }
    // Two positional arguments mean MODULE OUTDIR; otherwise a data folder is needed, from --into
    // or from the environment.
    const bool straight = rq.args.size() == 2;
    if (!straight && !rq.intoGiven) {
        // getenv may return null; userDataFolder treats null like unset.
        rq.into = userDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
        if (rq.into.empty()) {
            std::cerr << "swordimport: neither XDG_DATA_HOME (an absolute path) nor HOME is set: name the folder "
                         "with --into DATA, or give MODULE OUTDIR\n";
            return kRefused;
        }
    }

    sword::SWMgr mgr(new sword::MarkupFilterMgr(sword::FMT_PLAIN));
    setPlainOptions(mgr);
    if (!rq.all && !rq.prune) {
        // With no MODULE given, the default module is imported.
        const std::string module = rq.args.empty() ? kDefaultModule : rq.args[0];
        return importBible(mgr, module, rq, straight ? rq.args[1] : rq.into, !straight);
    }

    // Stays kOk unless an import under --all or the prune does not succeed; a module refused under
    // --all counts as kFailed.
    int status = kOk;
    if (rq.all) {
        std::vector<std::string> bibles;
        // Uses the same Bible test as installedBibles.
        for (auto& entry : mgr.getModules()) {
            if (moduleKind(entry.second->getType(), confEntry(entry.second, "Category")).empty())
                bibles.emplace_back(entry.first.c_str());
        }
        if (bibles.empty()) std::cout << "swordimport: no SWORD Bible is installed\n";
        int done = 0;
        for (const std::string& m : bibles) {
            const int s = importBible(mgr, m, rq, rq.into, true);
            if (s == kOk) {
                ++done;
            } else {
                std::cerr << "swordimport: " << m << " was not imported; going on with the others\n";
                status = kFailed;
            }
        }
        if (!bibles.empty())
            std::cout << "swordimport: " << done << " of " << bibles.size() << " Bibles in place in " << rq.into
                      << "\n";
    }
    if (rq.prune) {
        // A module counts as installed when the manager can find it by that name.
        auto installed = [&](const std::string& module) { return mgr.getModule(module.c_str()) != nullptr; };
        if (pruneBibles(rq.into, installed, std::cout, std::cerr) != kOk) status = kFailed;
    }
    return status;
}
