// swordimport: writes the 66 book files that lectern reads from an installed
// SWORD Bible module.
//
//   swordimport [--psalm-titles] MODULE OUTDIR
//
// The files are written into a hidden folder next to OUTDIR, checked, and only
// then moved into place, so that OUTDIR is either the old complete import or
// the new one, never a half-written folder.
#include <markupfiltmgr.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <signal.h>
#include <sstream>
#include <string>
#include <unistd.h>

#include "versetext.h"

namespace fs = std::filesystem;
using namespace swordimport;

namespace {

constexpr const char *kStampName = ".import-stamp";
constexpr long kKjvVerses = 31102;

// Prints the usage line on stderr.
void usage() {
  std::cerr << "usage: swordimport [--psalm-titles] MODULE OUTDIR\n"
               "  writes the 66 book files (GEN.TXT ... REV.TXT) of the SWORD Bible MODULE\n"
               "  into OUTDIR; --psalm-titles keeps each psalm's title in front of verse 1\n";
}

// Names of the installed Bible modules, for the message about a missing one.
std::string installedBibles(sword::SWMgr &mgr) {
  std::string names;
  for (auto &entry : mgr.getModules()) {
    const char *type = entry.second->getType();
    if (type && std::strcmp(type, "Biblical Texts") == 0) {
      if (!names.empty()) names += ", ";
      names += entry.first.c_str();
    }
  }
  return names.empty() ? "none" : names;
}

// True when `name` is one of the files this tool owns in an output folder.
bool isOwnFile(const std::string &name) {
  if (name == kStampName) return true;
  std::string up;
  for (char c : name) up += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  for (const BookInfo &b : kBooks)
    if (up == std::string(b.code) + ".TXT") return true;
  return false;
}

// Removes hidden work folders of earlier runs for the same OUTDIR whose
// process is gone.
void removeStaleWork(const fs::path &parent, const std::string &prefix) {
  std::error_code ec;
  for (auto &e : fs::directory_iterator(parent, ec)) {
    std::string n = e.path().filename().string();
    if (n.rfind(prefix, 0) != 0) continue;
    long pid = std::atol(n.c_str() + prefix.size());
    if (pid > 0 && kill(static_cast<pid_t>(pid), 0) == 0) continue;
    fs::remove_all(e.path(), ec);
  }
}

// Puts the checked folder `work` in the place of `out`. An older folder at
// `out` is swapped out in one step where the file system allows it; files
// in it that are not book files (exports, pictures) move to the new folder.
bool swapIntoPlace(const fs::path &work, const fs::path &out, std::string *why) {
  std::error_code ec;
  if (!fs::exists(out, ec)) {
    if (std::rename(work.c_str(), out.c_str()) != 0) {
      *why = "cannot rename " + work.string() + " to " + out.string() + ": " + std::strerror(errno);
      return false;
    }
    return true;
  }
  fs::path old = work;  // after the exchange the old folder sits at the work path
  if (renameat2(AT_FDCWD, work.c_str(), AT_FDCWD, out.c_str(), RENAME_EXCHANGE) != 0) {
    // no atomic exchange here: two renames, with a short gap without `out`
    old = work.string() + ".old";
    if (std::rename(out.c_str(), old.c_str()) != 0) {
      *why = "cannot move the old " + out.string() + " aside: " + std::strerror(errno);
      return false;
    }
    if (std::rename(work.c_str(), out.c_str()) != 0) {
      *why = "cannot rename " + work.string() + " to " + out.string() + ": " + std::strerror(errno);
      std::rename(old.c_str(), out.c_str());
      return false;
    }
  }
  for (auto &e : fs::directory_iterator(old, ec)) {
    std::string n = e.path().filename().string();
    if (isOwnFile(n) || fs::exists(out / n)) continue;
    fs::rename(e.path(), out / n, ec);
  }
  fs::remove_all(old, ec);
  return true;
}

// Reads a whole file into a string.
std::string slurp(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Turns every filter option that adds or keeps something besides the text off.
void setPlainOptions(sword::SWMgr &mgr) {
  static const char *const kOff[] = {
      "Strong's Numbers",  "Morphological Tags", "Footnotes",       "Headings",
      "Cross-references",  "Words of Christ in Red", "Lemmas",      "Morpheme Segmentation",
      "Glosses",           "Enumerations",       "Transliteration", "Hebrew Cantillation",
  };
  for (const char *o : kOff) mgr.setGlobalOption(o, "Off");
  mgr.setGlobalOption("Textual Variants", "Primary Reading");
}

}  // namespace

int main(int argc, char **argv) {
  bool psalmTitles = false;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--psalm-titles") {
      psalmTitles = true;
    } else if (a == "-h" || a == "--help") {
      usage();
      return 0;
    } else if (a.size() > 1 && a[0] == '-') {
      std::cerr << "swordimport: unknown option " << a << "\n";
      usage();
      return 2;
    } else {
      args.push_back(a);
    }
  }
  if (args.size() != 2) {
    usage();
    return 2;
  }
  const std::string moduleName = args[0];

  sword::SWMgr mgr(new sword::MarkupFilterMgr(sword::FMT_PLAIN));
  sword::SWModule *mod = mgr.getModule(moduleName.c_str());
  if (!mod) {
    std::cerr << "swordimport: no SWORD module named \"" << moduleName
              << "\" is installed (installed Bibles: " << installedBibles(mgr) << ")\n";
    return 2;
  }
  std::unique_ptr<sword::SWKey> keyHolder(mod->createKey());
  auto *key = dynamic_cast<sword::VerseKey *>(keyHolder.get());
  if (!key) {
    std::cerr << "swordimport: module \"" << moduleName << "\" is not a Bible (no verse references)\n";
    return 2;
  }
  setPlainOptions(mgr);
  key->setIntros(true);
  key->setAutoNormalize(false);

  // where each book sits in the module's versification
  std::map<std::string, std::pair<int, int>> where;
  for (int t = 1; t <= 2; ++t) {
    key->setTestament(static_cast<char>(t));
    int max = key->getBookMax();
    for (int b = 1; b <= max; ++b) {
      key->setBook(static_cast<char>(b));
      where[key->getOSISBookName()] = {t, b};
    }
  }
  for (const BookInfo &b : kBooks) {
    if (!where.count(b.osis)) {
      std::cerr << "swordimport: the versification of \"" << moduleName << "\" has no book "
                << b.osis << "\n";
      return 2;
    }
  }

  fs::path out = fs::absolute(args[1]).lexically_normal();
  if (out.filename().empty()) out = out.parent_path();
  std::error_code ec;
  if (fs::exists(out, ec) && !fs::is_directory(out, ec)) {
    std::cerr << "swordimport: " << out.string() << " exists and is not a folder\n";
    return 2;
  }
  fs::path parent = out.parent_path();
  fs::create_directories(parent, ec);
  const std::string prefix = "." + out.filename().string() + ".part-";
  removeStaleWork(parent, prefix);
  fs::path work = parent / (prefix + std::to_string(static_cast<long>(getpid())));
  if (!fs::create_directory(work, ec)) {
    std::cerr << "swordimport: cannot create " << work.string() << ": " << ec.message() << "\n";
    return 1;
  }
  auto failWith = [&](const std::string &why) {
    std::cerr << "swordimport: " << why << "; nothing changed at " << out.string() << "\n";
    fs::remove_all(work, ec);
    return 1;
  };

  long skipped = 0;
  std::string skippedList;
  for (const BookInfo &b : kBooks) {
    auto [t, bk] = where[b.osis];
    key->setTestament(static_cast<char>(t));
    key->setBook(static_cast<char>(bk));
    const int chapters = key->getChapterMax();
    std::string file;
    for (int c = 1; c <= chapters; ++c) {
      key->setChapter(c);
      key->setVerse(1);
      const int versesInChapter = key->getVerseMax();
      for (int v = 1; v <= versesInChapter; ++v) {
        key->setChapter(c);
        key->setVerse(v);
        mod->setKey(*key);
        std::string title;
        std::string prepared = prepareRaw(mod->getRawEntry(), psalmTitles ? &title : nullptr);
        std::string text = cleanText(mod->stripText(prepared.c_str()));
        if (psalmTitles && v == 1 && title.empty() && std::strcmp(b.code, "PSA") == 0) {
          // some modules keep the title in the chapter's heading entry
          key->setVerse(0);
          mod->setKey(*key);
          prepareRaw(mod->getRawEntry(), &title);
        }
        if (!title.empty() && !text.empty()) {
          std::string t2 = cleanText(mod->stripText(title.c_str()));
          if (!t2.empty()) text = t2 + " " + text;
        }
        std::string cp = toCp437(text);
        std::string trimmed = cleanText(cp);  // mapping may leave blanks at the ends
        if (trimmed.find_first_not_of(' ') == std::string::npos) {
          ++skipped;
          if (skipped <= 20) {
            skippedList += std::string(skippedList.empty() ? "" : " ") + b.code + " " +
                           std::to_string(c) + ":" + std::to_string(v);
          }
          continue;
        }
        std::string head = std::string(b.code) + " " + std::to_string(c) + ":" + std::to_string(v);
        file += formatRecord(wrapVerse(head, trimmed));
      }
    }
    std::ofstream f(work / (std::string(b.code) + ".TXT"), std::ios::binary);
    f.write(file.data(), static_cast<std::streamsize>(file.size()));
    f.close();
    if (!f) return failWith(std::string("cannot write ") + b.code + ".TXT");
  }

  // check what is on disk before anything replaces the old folder
  long books = 0, verses = 0;
  unsigned long long bytes = 0;
  for (const BookInfo &b : kBooks) {
    fs::path p = work / (std::string(b.code) + ".TXT");
    if (!fs::is_regular_file(p, ec)) return failWith(p.filename().string() + " is missing");
    std::string data = slurp(p);
    long n = 0;
    std::string why;
    if (!checkBookFile(b.code, data, &n, &why)) return failWith("check failed: " + why);
    ++books;
    verses += n;
    bytes += data.size();
  }
  if (books != kBookCount) return failWith("check failed: " + std::to_string(books) + " books");
  if (moduleName == "engKJV2006eb" && verses != kKjvVerses) {
    return failWith("check failed: " + std::to_string(verses) + " verses instead of " +
                    std::to_string(kKjvVerses));
  }
  {
    std::ofstream s(work / kStampName, std::ios::binary);
    s << "module=" << moduleName << "\npsalm-titles=" << (psalmTitles ? 1 : 0) << "\nbooks=" << books
      << "\nverses=" << verses << "\nskipped=" << skipped << "\nbytes=" << bytes << "\n";
    s.close();
    if (!s) return failWith("cannot write the stamp file");
  }
  std::string why;
  if (!swapIntoPlace(work, out, &why)) return failWith(why);

  std::cout << "module  " << moduleName << (psalmTitles ? " (with psalm titles)" : "") << "\n"
            << "folder  " << out.string() << "\n"
            << "books   " << books << "\n"
            << "verses  " << verses << "\n"
            << "bytes   " << bytes << "\n"
            << "skipped " << skipped << " empty verses"
            << (skipped ? " (" + skippedList + (skipped > 20 ? " ..." : "") + ")" : std::string())
            << "\n";
  return 0;
}
