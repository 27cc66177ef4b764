// The folder an import writes into, and the rules that keep it from harming
// what is not its own: the folder is used where it is (made when missing,
// never replaced, re-owned or re-moded), only the 66 book files and the stamp
// are written, a file named like a book that no import made is never touched,
// and the new books are written beside their names and put in place only when
// all of them are written. No libsword here, so that tests take it alone.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace swordimport {

// The stamp file, and what the tool's exit statuses mean.
inline constexpr const char* kStampName = ".import-stamp";
inline constexpr int kOk = 0;       // the books are in place
inline constexpr int kFailed = 1;   // the import failed; the books in place are those of before
inline constexpr int kRefused = 2;  // refused before anything was written

// The stamp: key=value lines, in the order first written; keys this tool does
// not know are kept as they are when it writes the stamp again.
class Stamp {
public:
    static Stamp parse(std::string_view text);
    // The value of `key`, "" when there is none.
    const std::string& get(std::string_view key) const;
    bool has(std::string_view key) const;
    void set(std::string_view key, std::string_view value);
    bool empty() const { return lines_.empty(); }
    std::string text() const;

private:
    std::vector<std::pair<std::string, std::string>> lines_;
};

// The stamp's key for a book ("book.GEN") and its value for the book's bytes:
// the size and a checksum (64-bit FNV-1a) in hex, "4512 0123456789abcdef".
std::string bookKey(std::string_view code);
std::string bookSum(std::string_view bytes);

// The book whose file `name` is (CODE.TXT in any case), or -1.
int bookOfFileName(std::string_view name);

// A folder open for an import, locked against other imports (flock on the
// folder itself: nothing is added to it for the lock) until it is closed.
class BookFolder {
public:
    BookFolder() = default;
    ~BookFolder();
    BookFolder(const BookFolder&) = delete;
    BookFolder& operator=(const BookFolder&) = delete;

    // Opens the folder at `path`, following a symbolic link to it; when it is
    // missing and `create` is set, makes it and the folders above it that are
    // missing, with the process's umask. Checks that it can be written, waits
    // for another import into it to end (saying so on `err`), and reads its
    // stamp. kOk, else kFailed or kRefused with the message in *why.
    int open(const std::string& path, bool create, std::ostream& err, std::string* why);

    // The folder as messages name it: absolute, the user's own path (a link
    // in it is not resolved).
    const std::string& path() const { return path_; }
    // True when this run made the folder.
    bool created() const { return !made_.empty(); }
    // The stamp found when the folder was opened (empty when it had none).
    const Stamp& stamp() const { return stamp_; }

    // Why the folder does not hold the whole import its stamp records: a book
    // missing, not starting with the record mark, or not the size and
    // checksum recorded; "" when every one of the 66 is whole.
    std::string notWhole() const;

    // The entries named like a book file (in any case) that no import made:
    // not a plain file, or a file whose first byte is not the record mark.
    // An empty file counts as the import's (there is nothing in it to lose).
    std::vector<std::string> foreignBookFiles() const;

    // Removes the temporaries that an import which died left behind.
    void removeLeftovers() const;

    // Writes `stamp` at once (through a temporary): for a folder this run
    // made, so that the folder is known as an import's from the start.
    bool writeStamp(const Stamp& stamp, std::string* why);

    // Writes a book beside its final name. The file gets the owner and mode
    // of the book it will replace, else (when run as root in a folder owned
    // by someone else) the folder's owner and group, else the umask's mode.
    bool writeBook(std::string_view code, std::string_view bytes, std::string* why);

    // Puts the books written by writeBook in place, one rename each, then
    // the stamp: writes the stamp beside its name, renames the 66 books over
    // theirs, removes other copies of a book in another case that an import
    // made (gen.txt beside GEN.TXT), renames the stamp, and syncs the folder.
    bool commit(const Stamp& stamp, std::string* why);

    // After a failure: removes the temporaries, and the stamp and folders
    // that this run made when nothing else is in them.
    void undo();

private:
    bool writeFile(const std::string& tmp, const std::string& final, std::string_view bytes, std::string* why);

    int fd_ = -1;
    std::string path_;
    std::vector<std::string> made_;  // the folders this run made, the outermost first
    struct stat st_ {};
    Stamp stamp_;
    bool wroteStamp_ = false;
    int written_ = 0;
};

// Removes from the data folder `dataFolder` each Bible's folder <name>/ that an
// import made under that name (its stamp names the module and the name) whose
// module `installed` no longer knows: its book files, temporaries and stamp,
// then the folder itself when the stamp says an import made it. A folder that
// holds anything else is left whole, with a warning. Says what it did on
// `out` and `err`; kOk, else kFailed when something could not be removed.
int pruneBibles(const std::string& dataFolder, const std::function<bool(const std::string&)>& installed,
                std::ostream& out, std::ostream& err);

// The test hook: when SWORDIMPORT_TEST_STOP is "PHASE:N" (temp:3 after the
// third temporary book, rename:10 after the tenth book is renamed into
// place), the process stops itself (SIGSTOP) there, so that a test can kill it
// at that point.
void testStop(const char* phase, int count);

}  // namespace swordimport
