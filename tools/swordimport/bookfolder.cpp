// The folder of an import: its stamp, the check of its books, the temporaries
// and the one step that puts a new import in place, and the pruning of
// Bibles whose module is gone.
#include "bookfolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>

#include "names.h"
#include "versetext.h"

namespace swordimport {

namespace {

constexpr const char* kTempSuffix = ".importing";
constexpr std::size_t kMaxStamp = 1 << 20;

// The temporary a file is written to beside its final name: ".GEN.TXT.importing".
// (Built by appending: GCC 12 misreads "." + std::string at -O3, -Wrestrict.)
std::string tempName(std::string_view final) {
    // The leading dot hides the temporary from a plain listing, and isTemporary recognises only
    // names built here, so another file that happens to end in the suffix is never removed.
    std::string name(1, '.');
    name.append(final);
    name += kTempSuffix;
    return name;
}

// fileName gives the exact name commit renames to, while bookOfFileName also accepts other cases
// on the way back.
std::string fileName(std::string_view code) { return std::string(code) + ".TXT"; }

std::string errnoText(int e) { return std::strerror(e); }

// Reads the whole file `name` in the folder `dir`, not through a link, at
// most `limit` bytes; false when it cannot be opened or read.
bool readAt(int dir, const std::string& name, std::string* bytes, std::size_t limit = SIZE_MAX) {
    bytes->clear();
    // O_NOFOLLOW makes a symbolic link in place of the file fail to open instead of being read
    // through; O_NONBLOCK keeps a FIFO under the name from blocking the open.
    const int fd = openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    char buf[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        // An interrupted read is retried; any other error ends the loop with ok false, and 0 marks
        // the end of the file.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        bytes->append(buf, static_cast<std::size_t>(n));
        // The check follows the append, so up to one buffer beyond `limit` may be kept; notWhole
        // passes no limit and reads books whole.
        if (bytes->size() >= limit) break;
    }
    close(fd);
    return ok;
}

// Writes all of `bytes` to `fd`.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as a failure, so the loop always ends; a short write sends the
        // rest in the next round.
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// True when the entry `name` of `dir` is a book file an import made: a plain
// file that is empty or starts with the record mark.
bool importBookFile(int dir, const char* name) {
    struct stat st;
    // A link or folder named like a book is never an import's file, so commit's cleanup and
    // pruning never delete one.
    if (fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return false;
    if (st.st_size == 0) return true;
    const int fd = openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    char first = 0;
    // Only the first byte is read; a short read or any other first byte makes the file foreign.
    const bool mark = read(fd, &first, 1) == 1 && first == '\x1F';
    close(fd);
    return mark;
}

// The names in the folder `dir` (opened again, so that `dir`'s own position
// stays where it is), hidden ones included, sorted.
std::vector<std::string> entries(int dir) {
    std::vector<std::string> names;
    // Opening "." again gives a fresh directory stream; fdopendir takes over the new descriptor,
    // so closedir closes it and `dir` is neither moved nor closed.
    const int fd = openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return names;
    DIR* d = fdopendir(fd);
    if (d == nullptr) {
        close(fd);
        return names;
    }
    while (const dirent* e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
    }
    closedir(d);
    // Sorted, so every caller walks names in a fixed order and pruneBibles' warning names the same
    // first file on each run.
    std::sort(names.begin(), names.end());
    return names;
}

// True when `name` is one of the temporaries an import writes.
bool isTemporary(const std::string& name) {
    // Only exact names count: the stamp's temporary and each book's in the case kBooks gives.
    if (name == tempName(kStampName)) return true;
    for (const BookInfo& b : kBooks)
        if (name == tempName(fileName(b.code))) return true;
    return false;
}

// 64-bit FNV-1a.
std::uint64_t fnv1a(std::string_view bytes) {
    // The FNV-1a offset basis and prime; each byte is taken unsigned, so bytes above 0x7F hash
    // alike whether char is signed or not.
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ULL;
    }
    return h;
}

}  // namespace

// --- the stamp

Stamp Stamp::parse(std::string_view text) {
    // Example: "a=1\r\nb\n=c\na=2" gives one pair, a=2: the CR is dropped, "b" has no '=', "=c"
    // has an empty key, and set replaces a's value in its first place.
    Stamp s;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // With no newline left, the rest is the last line, so a stamp need not end in one.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || eq == 0) continue;
        s.set(line.substr(0, eq), line.substr(eq + 1));
    }
    return s;
}

const std::string& Stamp::get(std::string_view key) const {
    // A static empty string lets get return a reference for an absent key too; since that looks
    // like an empty value, has is there to tell them apart.
    static const std::string none;
    for (const auto& kv : lines_)
        if (kv.first == key) return kv.second;
    return none;
}

bool Stamp::has(std::string_view key) const {
    for (const auto& kv : lines_)
        if (kv.first == key) return true;
    return false;
}

void Stamp::set(std::string_view key, std::string_view value) {
    for (auto& kv : lines_) {
        if (kv.first == key) {
            kv.second = value;
            return;
        }
    }
    lines_.emplace_back(std::string(key), std::string(value));
}

std::string Stamp::text() const {
    std::string t;
    for (const auto& kv : lines_) t += kv.first + "=" + kv.second + "\n";
    return t;
}

std::string bookKey(std::string_view code) { return "book." + std::string(code); }

std::string bookSum(std::string_view bytes) {
    char hex[17];
    // The size in decimal, then the hash as 16 zero-padded lowercase hex digits: 3 bytes hashing
    // to 0x1f give "3 000000000000001f".
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv1a(bytes)));
    return std::to_string(bytes.size()) + " " + hex;
}

int bookOfFileName(std::string_view name) {
    // Exactly seven characters: a three-letter code and ".TXT"; a copy is uppercased in ASCII
    // only, so "gen.txt" and "Gen.Txt" both give the index of the code "GEN".
    if (name.size() != 7) return -1;
    std::string up(name);
    for (char& c : up) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (up.compare(3, 4, ".TXT") != 0) return -1;
    for (int i = 0; i < kBookCount; ++i)
        if (up.compare(0, 3, kBooks[i].code) == 0) return i;
    return -1;
}

// --- the folder

BookFolder::~BookFolder() {
    if (fd_ >= 0) close(fd_);  // also lets go of the lock
}

int BookFolder::open(const std::string& path, bool create, std::ostream& err, std::string* why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Made absolute and normalised lexically, without resolving links, so messages show the user's
    // own path; if absolute fails the given text is used as it is.
    fs::path p = fs::absolute(path, ec).lexically_normal();
    if (ec) p = fs::path(path);
    std::string shown = p.string();
    while (shown.size() > 1 && shown.back() == '/') shown.pop_back();
    path_ = shown;

    struct stat st;
    if (stat(path_.c_str(), &st) != 0) {
        const int e = errno;
        struct stat lst;
        // stat follows links: ENOENT while lstat finds a link means a dangling link, which is
        // refused, since mkdir would not make its target.
        if (e == ENOENT && lstat(path_.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
            *why = path_ + " is a symbolic link to a folder that does not exist";
            return kRefused;
        }
        if (e != ENOENT || !create) {
            *why = "cannot use the folder " + path_ + ": " + errnoText(e);
            return kFailed;
        }
        // make it, and the folders above it that are missing, outermost first
        std::vector<std::string> missing;
        // Walks up until an existing entry or the root; with only /a present, /a/b/c collects
        // /a/b/c and then /a/b.
        for (fs::path q = fs::path(path_); !q.empty() && q != q.root_path(); q = q.parent_path()) {
            if (lstat(q.c_str(), &lst) == 0) break;
            missing.push_back(q.string());
        }
        // Outermost first, so each mkdir finds its parent in place.
        std::reverse(missing.begin(), missing.end());
        for (const std::string& m : missing) {
            // Only folders this call made go into made_, so created() and undo never count one
            // made by someone else; EEXIST from a concurrent maker is passed over.
            if (mkdir(m.c_str(), 0777) == 0) {
                made_.push_back(m);
            } else if (errno != EEXIST) {
                *why = "cannot make the folder " + m + ": " + errnoText(errno);
                undo();
                return kFailed;
            }
        }
        if (stat(path_.c_str(), &st) != 0) {
            *why = "cannot use the folder " + path_ + ": " + errnoText(errno);
            undo();
            return kFailed;
        }
    }
    if (!S_ISDIR(st.st_mode)) {
        *why = path_ + " exists and is not a folder";
        return kRefused;
    }
    fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        *why = "cannot open the folder " + path_ + ": " + errnoText(errno);
        undo();
        return kFailed;
    }
    // AT_EACCESS checks with the effective ids that the writes will use; both write and search are
    // needed to create and rename entries.
    if (faccessat(fd_, ".", W_OK | X_OK, AT_EACCESS) != 0) {
        *why = "cannot write into the folder " + path_ + ": " + errnoText(errno);
        undo();
        return kFailed;
    }
    // A non-blocking try first, so the wait is announced only when another import holds the lock;
    // the blocking call is repeated on EINTR.
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        err << "swordimport: waiting for another import into " << path_ << " to end\n" << std::flush;
        while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    // st_ keeps the folder's owner, which writeFile gives new books when root writes for another
    // user.
    fstat(fd_, &st_);
    std::string text;
    // A stamp that cannot be read leaves stamp_ empty, which notWhole reports as no stamp.
    if (readAt(fd_, kStampName, &text, kMaxStamp)) stamp_ = Stamp::parse(text);
    return kOk;
}

std::string BookFolder::notWhole() const {
    if (stamp_.empty()) return "it holds no import stamp";
    std::string bytes;
    for (const BookInfo& b : kBooks) {
        const std::string name = fileName(b.code);
        const std::string& want = stamp_.get(bookKey(b.code));
        // With neither the book's key nor "books" the import is taken as unfinished; with "books"
        // but no book key, as one written by an older version.
        if (want.empty() && !stamp_.has("books")) return "an import into it did not finish";
        if (want.empty()) return "the stamp records no size for " + name + " (an import of an older version)";
        struct stat st;
        if (fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return name + " is missing";
        if (!S_ISREG(st.st_mode)) return name + " is not a plain file";
        if (!readAt(fd_, name, &bytes)) return name + " cannot be read";
        if (bytes.empty() || bytes[0] != '\x1F') return name + " does not start with the record mark";
        const std::string have = bookSum(bytes);
        if (have != want) {
            // The recorded size (the text before the space) picks the message: "4512 ..." against
            // 4000 bytes read reports the sizes, while equal sizes mean only the hash differs.
            const std::string wantSize = want.substr(0, want.find(' '));
            if (wantSize != std::to_string(bytes.size()))
                return name + " is damaged (" + std::to_string(bytes.size()) + " bytes where the import wrote " +
                       wantSize + ")";
            return name + " is damaged (its bytes are not those the import wrote)";
        }
    }
    // Books are checked in kBooks order, and the first fault found is the one returned.
    return "";
}

std::vector<std::string> BookFolder::foreignBookFiles() const {
    std::vector<std::string> foreign;
    for (const std::string& n : entries(fd_)) {
        if (bookOfFileName(n) >= 0 && !importBookFile(fd_, n.c_str())) foreign.push_back(n);
    }
    return foreign;
}

void BookFolder::removeLeftovers() const {
    for (const std::string& n : entries(fd_)) {
        if (!isTemporary(n)) continue;
        struct stat st;
        // Never a folder, even one with a temporary's name; unlinkat without AT_REMOVEDIR removes
        // a link itself, not its target.
        if (fstatat(fd_, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode)) unlinkat(fd_, n.c_str(), 0);
    }
}

bool BookFolder::writeFile(const std::string& tmp, const std::string& final, std::string_view bytes, std::string* why) {
    // Removed first because O_EXCL refuses an existing name; with O_NOFOLLOW, this means the file
    // written is always newly made.
    unlinkat(fd_, tmp.c_str(), 0);  // a leftover of a dead run
    const int fd = openat(fd_, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        *why = "cannot write " + final + " into " + path_ + ": " + errnoText(errno);
        return false;
    }
    // the owner and mode of the file it replaces, else the folder's owner when root writes for someone else
    struct stat old;
    // Owner and mode are copied only from a plain file; a failed fchown is accepted, and the 07777
    // mask keeps the setuid, setgid and sticky bits along with the permissions.
    if (fstatat(fd_, final.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode)) {
        if (fchown(fd, old.st_uid, old.st_gid) != 0) {
            // not ours to give away: the file stays the writer's
        }
        fchmod(fd, old.st_mode & 07777);
    } else if (geteuid() == 0 && st_.st_uid != 0) {
        if (fchown(fd, st_.st_uid, st_.st_gid) != 0) {
        }
    }
    bool ok = writeAll(fd, bytes);
    // errno is taken straight after each failing step, before later calls change it; fsync makes
    // the bytes durable before a rename can show them.
    int e = errno;
    if (ok && fsync(fd) != 0) {
        ok = false;
        e = errno;
    }
    if (close(fd) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (!ok) {
        *why = "cannot write " + final + " into " + path_ + ": " + errnoText(e);
        // The temporary goes, so the final name and any book there stay as they were.
        unlinkat(fd_, tmp.c_str(), 0);
    }
    return ok;
}

bool BookFolder::writeStamp(const Stamp& stamp, std::string* why) {
    const std::string tmp = tempName(kStampName);
    if (!writeFile(tmp, kStampName, stamp.text(), why)) return false;
    // A rename within one folder replaces the stamp in one step: a reader sees the old stamp or
    // the new, never part of one.
    if (renameat(fd_, tmp.c_str(), fd_, kStampName) != 0) {
        *why = "cannot put the stamp in place in " + path_ + ": " + errnoText(errno);
        return false;
    }
    // Lets undo remove this stamp, though only when created() says this run made the folder.
    wroteStamp_ = true;
    stamp_ = stamp;
    return true;
}

bool BookFolder::writeBook(std::string_view code, std::string_view bytes, std::string* why) {
    const std::string final = fileName(code);
    if (!writeFile(tempName(final), final, bytes, why)) return false;
    testStop("temp", ++written_);
    return true;
}

bool BookFolder::commit(const Stamp& stamp, std::string* why) {
    const std::string stampTmp = tempName(kStampName);
    // Written first but put in place last: until then the old stamp still records the old books,
    // so notWhole reports a folder where only some renames happened.
    if (!writeFile(stampTmp, kStampName, stamp.text(), why)) return false;
    int renamed = 0;
    for (const BookInfo& b : kBooks) {
        const std::string final = fileName(b.code);
        // Returning here leaves the books renamed so far new and the rest old, with the stamp
        // temporary left for removeLeftovers.
        if (renameat(fd_, tempName(final).c_str(), fd_, final.c_str()) != 0) {
            *why = "cannot put " + final + " in place in " + path_ + ": " + errnoText(errno);
            return false;
        }
        testStop("rename", ++renamed);
    }
    for (const std::string& n : entries(fd_)) {
        const int book = bookOfFileName(n);
        // Other-case copies that an import made are removed once every book is in place (gen.txt
        // beside GEN.TXT); files no import made fail importBookFile and stay.
        if (book >= 0 && n != fileName(kBooks[book].code) && importBookFile(fd_, n.c_str()))
            unlinkat(fd_, n.c_str(), 0);
    }
    if (renameat(fd_, stampTmp.c_str(), fd_, kStampName) != 0) {
        *why = "cannot put the stamp in place in " + path_ + ": " + errnoText(errno);
        return false;
    }
    stamp_ = stamp;
    fsync(fd_);
    return true;
}

void BookFolder::undo() {
    if (fd_ >= 0) {
        removeLeftovers();
        // Temporaries go whenever the folder is open, but the stamp only when this run wrote it
        // into a folder this run made.
        if (wroteStamp_ && created()) unlinkat(fd_, kStampName, 0);
    }
    for (auto m = made_.rbegin(); m != made_.rend(); ++m) {
        // Innermost first; rmdir fails on a folder with anything in it, and its parents then hold
        // it, so the walk stops.
        if (rmdir(m->c_str()) != 0) break;  // holds something: it stays, and so do the folders above it
    }
}

// --- pruning

int pruneBibles(const std::string& dataFolder, const std::function<bool(const std::string&)>& installed,
                std::ostream& out, std::ostream& err) {
    const int top = ::open(dataFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (top < 0) {
        // A missing data folder holds no Bibles, so there is nothing to do and it succeeds.
        if (errno == ENOENT) return kOk;  // no folder, no Bibles to remove
        err << "swordimport: cannot look into " << dataFolder << ": " << errnoText(errno) << "\n";
        return kFailed;
    }
    int status = kOk;
    for (const std::string& name : entries(top)) {
        if (!nameProblem(name).empty()) continue;
        struct stat st;
        // Links and plain files are skipped; only real folders with acceptable names are looked
        // at.
        if (fstatat(top, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)) continue;
        const int fd = openat(top, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        const std::string shown = dataFolder + "/" + name;
        // Waits for any import into this folder to end, so books are never removed in the middle
        // of a commit; close(fd) lets go of the lock.
        while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        std::string text;
        Stamp stamp;
        if (readAt(fd, kStampName, &text, kMaxStamp)) stamp = Stamp::parse(text);
        const std::string& module = stamp.get("module");
        // Kept when the stamp names no module, names a folder other than this one, or its module
        // is still installed.
        if (module.empty() || stamp.get("name") != name || installed(module)) {
            close(fd);
            continue;
        }
        std::vector<std::string> ours, other;
        for (const std::string& n : entries(fd)) {
            const bool own =
                n == kStampName || isTemporary(n) || (bookOfFileName(n) >= 0 && importBookFile(fd, n.c_str()));
            (own ? ours : other).push_back(n);
        }
        // Anything that is not the import's keeps the whole folder; the warning names the first
        // such entry in sorted order.
        if (!other.empty()) {
            err << "swordimport: kept " << shown << ": its module " << module
                << " is no longer installed, but it holds files that no import made (" << other.front()
                << (other.size() > 1 ? ", ..." : "") << "); remove it yourself when it is no longer needed\n";
            close(fd);
            continue;
        }
        bool ok = true;
        std::string failed;
        for (const std::string& n : ours) {  // the stamp last, so that a run cut short is taken up again
            if (n == kStampName) continue;
            // The first error is kept for the message, but the remaining files are still tried.
            if (unlinkat(fd, n.c_str(), 0) != 0 && ok) {
                ok = false;
                failed = n + ": " + errnoText(errno);
            }
        }
        // The stamp goes only when everything else went, so a run cut short still finds it and
        // prunes again.
        if (ok && unlinkat(fd, kStampName, 0) != 0) {
            ok = false;
            failed = std::string(kStampName) + ": " + errnoText(errno);
        }
        close(fd);
        if (!ok) {
            err << "swordimport: cannot remove " << shown << " (" << failed << ")\n";
            status = kFailed;
            continue;
        }
        if (stamp.get("created") == "1") {
            // AT_REMOVEDIR fails if something appeared in the folder meanwhile, and the folder
            // then stays.
            if (unlinkat(top, name.c_str(), AT_REMOVEDIR) != 0) {
                err << "swordimport: cannot remove the folder " << shown << ": " << errnoText(errno) << "\n";
                status = kFailed;
                continue;
            }
            out << "swordimport: removed " << shown << " (its module " << module << " is no longer installed)\n";
        } else {
            out << "swordimport: removed the books of " << shown << " (its module " << module
                << " is no longer installed); the folder was there before the import and stays\n";
        }
    }
    close(top);
    return status;
}

void testStop(const char* phase, int count) {
    const char* hook = std::getenv("SWORDIMPORT_TEST_STOP");
    if (hook == nullptr) return;
    const std::string want = std::string(phase) + ":" + std::to_string(count);
    // Phase "rename" with count 10 builds "rename:10", which must match the variable exactly;
    // SIGSTOP cannot be caught, so the process halts there until it is killed or continued.
    if (want == hook) raise(SIGSTOP);
}

}  // namespace swordimport
