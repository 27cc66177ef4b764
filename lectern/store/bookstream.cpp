// The two kinds of DOS text file the program uses: book files, read whole into
// memory up to their first Ctrl-Z and served as a stream from there, and the
// export file, appended to with every "\n" written as CR LF.
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/cp437.h"
#include "store/bookstream.h"
#include "store/letters.h"

namespace {

constexpr char CTRL_Z = 0x1A;
constexpr long MAXBYTES = 16L << 20;  // a book file is read no further than this (the largest book is 250 KB)
constexpr int MAXBOOKS = 10;          // open books at one time: the screens need two, --show one for each of 8 Bibles

BookFile books[MAXBOOKS];

// Reads the file behind fd into b, up to its first Ctrl-Z; size is its length
// as the system gave it at the open. A file of that length is read in one
// read: fewer bytes than asked, and all it said it had, are its end. A read
// error keeps what came before it and sets the error indicator.
void load(BookFile* b, int fd, long size) {
    long want = size > 0 ? size : 0;
    if (want > MAXBYTES) want = MAXBYTES;
    b->size = 0;
    for (;;) {
        if (b->size == MAXBYTES) {
            // Anything behind the limit is not read: the book counts as not read whole.
            char more;
            ssize_t got;
            do got = read(fd, &more, 1);
            while (got < 0 && errno == EINTR);
            if (got != 0 && !(got == 1 && more == CTRL_Z)) b->err = true;
            break;
        }
        if (b->size == static_cast<long>(b->data.size())) {
            long grow = want > b->size ? want - b->size + 1 : 65536;  // one byte more shows the end at once
            if (b->size + grow > MAXBYTES) grow = MAXBYTES - b->size;
            const auto room = static_cast<std::size_t>(b->size + grow);
            if (b->size == 0 && room > b->data.capacity()) {
                // Nothing to keep: the old room goes first, and the new one is
                // twice as large as it must be, so that a larger book later
                // seldom needs a room of its own (only what is read is touched).
                std::vector<char>().swap(b->data);
                b->data.reserve(room < MAXBYTES / 2 ? 2 * room : MAXBYTES + 1);
            }
            b->data.resize(room);
        }
        char* at = b->data.data() + b->size;
        const std::size_t room = b->data.size() - static_cast<std::size_t>(b->size);
        ssize_t got = read(fd, at, room);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            b->err = true;
            break;
        }
        if (got == 0) break;
        if (const void* z = std::memchr(at, CTRL_Z, static_cast<std::size_t>(got))) {
            b->size += static_cast<const char*>(z) - at;
            break;
        }
        b->size += got;
        if (static_cast<std::size_t>(got) < room && b->size == size) break;
    }
}

}  // namespace

// Opens the data file of a book: code is the book's code ("GEN") or the file's
// name ("GEN.txt"), found in the books' folder in any case of its letters.
BookFile* OpenBook(const char* code) {
    char name[16];
    std::size_t len = std::strlen(code);
    if (len == 0 || len > 12 || std::strchr(code, '/') != nullptr) return nullptr;
    std::memcpy(name, code, len + 1);
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr) {
        if (len > 8) return nullptr;         // a name of more than eight characters needs its extension
        std::memcpy(name + len, ".TXT", 5);  // the spelling the import tool writes: found at the first try
    } else if (dot == name || !same_icase(dot, ".txt")) {
        return nullptr;
    }
    BookFile* b = nullptr;
    for (BookFile& s : books)
        if (!s.used) {
            b = &s;
            break;
        }
    if (b == nullptr) return nullptr;
    long size = 0;
    int fd = open_any_case(name, &size);
    if (fd < 0) return nullptr;
    b->used = true;
    b->pos = 0;
    b->eof = b->err = b->errseen = false;
    load(b, fd, size);
    close(fd);
    return b;
}

void CloseBook(BookFile* fp) {
    if (fp != nullptr) fp->used = false;
}

void CloseBooks() {
    for (BookFile& b : books) b.used = false;
}

void brewind(BookFile* fp) {
    fp->pos = 0;
    fp->eof = fp->errseen = false;
}

void bseekend(BookFile* fp) {
    fp->pos = fp->size;
    fp->eof = false;
}

int beof(const BookFile* fp) { return fp->eof ? 1 : 0; }
int berror(const BookFile* fp) { return fp->errseen ? 1 : 0; }
long btell(const BookFile* fp) { return fp->pos; }

// ---- the export file --------------------------------------------------------------

namespace {

// Puts name into path (room for size) in UTF-8: printable ASCII as it is,
// every other byte as the character code page 437 shows for it. False when
// the name is longer than EXPORTNAME characters.
bool utf8_name(const char* name, char* path, std::size_t size) {
    std::size_t n = 0;
    int chars = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p != '\0'; ++p) {
        char enc[4];
        int len = 1;
        if (*p >= 0x20 && *p <= 0x7E)
            enc[0] = static_cast<char>(*p);
        else
            len = utf8_encode(cp437_unicode[*p], enc);
        if (++chars > EXPORTNAME || n + static_cast<std::size_t>(len) >= size) return false;
        std::memcpy(path + n, enc, static_cast<std::size_t>(len));
        n += static_cast<std::size_t>(len);
    }
    path[n] = '\0';
    return true;
}

// True when st is the file of one of the 66 books, as the books' folder holds
// them: the same file, whatever its name or link.
bool is_book(const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return false;
    for (const char* code : booklist) {
        char name[8];
        std::memcpy(name, code, 3);
        std::memcpy(name + 3, ".TXT", 5);
        int fd = open_any_case(name, nullptr);
        if (fd < 0) continue;
        struct stat book;
        const bool same = fstat(fd, &book) == 0 && book.st_dev == st.st_dev && book.st_ino == st.st_ino;
        close(fd);
        if (same) return true;
    }
    return false;
}

// True when path is, in the books' folder, the name of a book's file in any
// case of its letters ("JUD.txt" beside "jud.txt", or "LEV.TXT" with no
// Leviticus there): a file of that name would be read as the book. So is
// such a name in the current folder, which a book file there would make the
// books' folder the next time lectern starts.
bool names_book(const char* path) {
    const char* slash = std::strrchr(path, '/');
    const char* base = slash != nullptr ? slash + 1 : path;
    if (std::strlen(base) != 7 || !same_icase(base + 3, ".txt")) return false;
    const char code[4] = {upcase(base[0]), upcase(base[1]), upcase(base[2]), '\0'};
    bool known = false;
    for (const char* b : booklist) known = known || std::strcmp(b, code) == 0;
    if (!known || slash == nullptr) return known;
    // A folder is named: is it the books' folder, or the current one?
    char dir[3 * EXPORTNAME + 1];
    const std::size_t len = slash == path ? 1 : static_cast<std::size_t>(slash - path);
    if (len >= sizeof dir) return false;
    std::memcpy(dir, path, len);
    dir[len] = '\0';
    struct stat there, here;
    if (stat(dir, &there) != 0) return false;
    return is_book_folder(there) ||
           (stat(".", &here) == 0 && there.st_dev == here.st_dev && there.st_ino == here.st_ino);
}

}  // namespace

// Opens name, typed in code page 437, for appending under its name in UTF-8.
// A book file is never opened for writing: it is looked for before the open,
// and the file opened is compared with the books again, in case the name was
// changed in between. The open does not block (a FIFO without a reader fails
// at once) and a directory is refused by the system itself.
FILE* OpenExport(const char* name) {
    char path[3 * EXPORTNAME + 1];  // code page 437 needs at most three bytes a character in UTF-8
    if (!utf8_name(name, path, sizeof path)) return nullptr;
    struct stat st;
    if (names_book(path) || (stat(path, &st) == 0 && is_book(st))) return nullptr;
    int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    if (fstat(fd, &st) != 0 || is_book(st)) {
        close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* out = fdopen(fd, "a");
    if (out == nullptr) close(fd);
    return out;
}

// Writes text, each "\n" as CR LF. A failed write sets the stream's error indicator.
void ExportWrite(FILE* out, const char* text) {
    for (const char* p = text; *p != '\0';) {
        const char* nl = std::strchr(p, '\n');
        std::size_t n = nl != nullptr ? static_cast<std::size_t>(nl - p) : std::strlen(p);
        if (n > 0) std::fwrite(p, 1, n, out);
        if (nl == nullptr) break;
        std::fwrite("\r\n", 1, 2, out);
        p = nl + 1;
    }
}

// Closes the export file: 0 when everything reached it, EOF when a write, the
// final flush or the close failed.
int CloseExport(FILE* out) {
    bool bad = std::fflush(out) != 0 || std::ferror(out) != 0;
    if (std::fclose(out) != 0) bad = true;
    return bad ? EOF : 0;
}
