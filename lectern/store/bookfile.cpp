// The book data files: opening a book by its code, reading verse records one by
// one into line, and stepping back by whole records.
//
// A data file is a DOS text stream. Its bytes are read as stored, so stream
// positions are byte offsets into the file; ReadVerse drops carriage returns as
// it reads; and the file ends at its first Ctrl-Z. That last rule lives in the
// stream itself: OpenBook wraps the file in a stream whose end is the first
// Ctrl-Z (or the end of the file when it has none), so the end-of-file
// indicator, ftell, fseek (SEEK_END included) and rewind all see that end.
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "screen/screen.h"
#include "store/store.h"

char line[LINELEN];

namespace {

constexpr int SEPARATOR = 0x1F;
constexpr char CTRL_Z = 0x1A;

// ---- the stream that ends at the first Ctrl-Z --------------------------------------

// One open book file. The bytes before `scanned` are known to hold no Ctrl-Z;
// `end` is the offset of the first Ctrl-Z, or of the end of the file, once known.
struct BookStream {
    bool used;
    int fd;
    off64_t pos;
    off64_t scanned;
    off64_t end;  // -1 while not known
};

constexpr int MAXBOOKS = 8;  // open book files at one time; the program needs two
BookStream streams[MAXBOOKS];
char streambuf[MAXBOOKS][1 << 16];  // each open book's stream buffer: a large book in few reads
char scanbuf[4096];

// Reads up to n bytes at offset off, retrying interrupted reads; -1 on error.
ssize_t readat(int fd, char* buf, std::size_t n, off64_t off) {
    for (;;) {
        ssize_t got = pread(fd, buf, n, off);
        if (got >= 0 || errno != EINTR) return got;
    }
}

// Learns whether a Ctrl-Z stands before offset upto (or anywhere, with upto -1),
// reading ahead from `scanned`. 0, or -1 on a read error.
int scanto(BookStream* s, off64_t upto) {
    while (s->end < 0 && (upto < 0 || s->scanned < upto)) {
        ssize_t got = readat(s->fd, scanbuf, sizeof scanbuf, s->scanned);
        if (got < 0) return -1;
        if (got == 0) {
            s->end = s->scanned;
            break;
        }
        const void* z = std::memchr(scanbuf, CTRL_Z, static_cast<std::size_t>(got));
        if (z != nullptr) {
            s->end = s->scanned + (static_cast<const char*>(z) - scanbuf);
            break;
        }
        s->scanned += got;
    }
    return 0;
}

// Stream read: the stored bytes from the current offset up to the end; 0 at or past it.
ssize_t bs_read(void* cookie, char* buf, std::size_t size) {
    auto* s = static_cast<BookStream*>(cookie);
    if (scanto(s, s->pos) < 0) return -1;
    if (s->end >= 0) {
        if (s->pos >= s->end) return 0;
        if (static_cast<off64_t>(size) > s->end - s->pos) size = static_cast<std::size_t>(s->end - s->pos);
    }
    ssize_t got = readat(s->fd, buf, size, s->pos);
    if (got <= 0) {
        if (got == 0 && s->end < 0) s->end = s->pos;
        return got;
    }
    if (const void* z = std::memchr(buf, CTRL_Z, static_cast<std::size_t>(got))) {
        got = static_cast<const char*>(z) - buf;
        s->end = s->pos + got;
    }
    s->pos += got;
    if (s->pos > s->scanned) s->scanned = s->pos;
    return got;
}

// Stream seek: any offset from 0 up; SEEK_END counts from the end (the first Ctrl-Z).
int bs_seek(void* cookie, off64_t* offset, int whence) {
    auto* s = static_cast<BookStream*>(cookie);
    off64_t base = 0;
    if (whence == SEEK_CUR) {
        base = s->pos;
    } else if (whence == SEEK_END) {
        if (scanto(s, -1) < 0) return -1;
        base = s->end;
    } else if (whence != SEEK_SET) {
        return -1;
    }
    if (*offset < -base) return -1;
    s->pos = base + *offset;
    *offset = s->pos;
    return 0;
}

// Stream close: gives the file and the slot back.
int bs_close(void* cookie) {
    auto* s = static_cast<BookStream*>(cookie);
    int rc = close(s->fd);
    s->used = false;
    return rc;
}

// Opens name in the current directory when it is a regular file; -1 otherwise
// (missing, a directory, a device). O_NONBLOCK keeps a FIFO from blocking the open.
int openregular(const char* name) {
    int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

// True when a and b are the same text, ASCII letters compared without regard to case.
bool sameicase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        char x = (*a >= 'a' && *a <= 'z') ? static_cast<char>(*a - 32) : *a;
        char y = (*b >= 'a' && *b <= 'z') ? static_cast<char>(*b - 32) : *b;
        if (x != y) return false;
    }
    return *a == *b;
}

// Copies src into dst (room for n) with its ASCII letters in upper (up) or lower case.
void casecopy(char* dst, const char* src, std::size_t n, bool up) {
    std::size_t i = 0;
    for (; i + 1 < n && src[i] != '\0'; ++i) {
        char c = src[i];
        if (up && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (!up && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        dst[i] = c;
    }
    dst[i] = '\0';
}

// Finds the file of this name in the current directory in any case of its
// letters: the name as given, then CODE.TXT, CODE.txt and code.txt, then every
// entry of the directory. -1 when none.
int findbook(const char* name) {
    int fd = openregular(name);
    if (fd >= 0) return fd;
    const char* dot = std::strrchr(name, '.');
    const std::size_t stemlen = static_cast<std::size_t>(dot - name);
    const bool cases[][2] = {{true, true}, {true, false}, {false, false}};  // stem, extension: upper?
    char tried[4][16];
    std::strcpy(tried[0], name);
    for (int i = 0; i < 3; ++i) {
        char* t = tried[i + 1];
        casecopy(t, name, stemlen + 1, cases[i][0]);
        casecopy(t + stemlen, dot, sizeof tried[0] - stemlen, cases[i][1]);
        bool again = false;
        for (int j = 0; j <= i; ++j) again = again || std::strcmp(t, tried[j]) == 0;
        if (!again && (fd = openregular(t)) >= 0) return fd;
    }
    DIR* dir = opendir(".");
    if (dir == nullptr) return -1;
    while (const dirent* e = readdir(dir)) {
        if (!sameicase(e->d_name, name)) continue;
        fd = openregular(e->d_name);
        if (fd >= 0) break;
    }
    closedir(dir);
    return fd;
}

// Reads one character of a text stream: carriage returns are dropped.
inline int textgetc(FILE* fp) {
    int c;
    do c = getc_unlocked(fp);
    while (c == '\r');
    return c;
}

// Takes, straight from the stream's buffer, the characters up to the next
// separator, dropping carriage returns, until line holds LINELEN - 1
// characters or the buffered bytes run out. The same as reading them one by
// one with textgetc, only a run at a time. It never refills the buffer, so
// the end-of-file and error indicators stay textgetc's business. n characters
// are already in line; returns the new count. The buffer is reached the way
// gnulib's freadptr does on glibc; elsewhere nothing is taken here.
int takerun(FILE* fp, int n) {
#ifdef __GLIBC__
    const char* p = fp->_IO_read_ptr;
    const char* end = fp->_IO_read_end;
    if (p == nullptr || p >= end) return n;
    std::size_t room = static_cast<std::size_t>(LINELEN - 1 - n);
    if (static_cast<std::size_t>(end - p) > room) end = p + room;  // no more bytes than line has room for
    if (const void* sep = std::memchr(p, SEPARATOR, static_cast<std::size_t>(end - p)))
        end = static_cast<const char*>(sep);  // the separator itself is left for textgetc
    char* dst = line + n;
    while (p < end) {
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)));
        const char* stop = cr != nullptr ? cr : end;
        std::memcpy(dst, p, static_cast<std::size_t>(stop - p));
        dst += stop - p;
        p = cr != nullptr ? cr + 1 : end;
    }
    fp->_IO_read_ptr = const_cast<char*>(p);
    n = static_cast<int>(dst - line);
#else
    (void)fp;
#endif
    return n;
}

}  // namespace

// Opens the data file of a book for reading: code is the book's code ("GEN") or
// the file's name ("GEN.txt"), found in the current directory in any case.
// A directory or any other non-regular file counts as missing. nullptr when there is none.
FILE* OpenBook(const char* code) {
    char name[16];
    std::size_t len = std::strlen(code);
    if (len == 0 || len > 12 || std::strchr(code, '/') != nullptr) return nullptr;
    std::strcpy(name, code);
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr) {
        std::strcat(name, ".TXT");  // the spelling the import tool writes: found at the first try
    } else if (dot == name || !sameicase(dot, ".txt")) {
        return nullptr;
    }
    int slot = 0;
    while (slot < MAXBOOKS && streams[slot].used) ++slot;
    if (slot == MAXBOOKS) return nullptr;
    int fd = findbook(name);
    if (fd < 0) return nullptr;
    BookStream* s = &streams[slot];
    *s = BookStream{true, fd, 0, 0, -1};
    cookie_io_functions_t io = {bs_read, nullptr, bs_seek, bs_close};
    FILE* fp = fopencookie(s, "rb", io);
    if (fp == nullptr) {
        close(fd);
        s->used = false;
        return nullptr;
    }
    setvbuf(fp, streambuf[slot], _IOFBF, sizeof streambuf[slot]);
    return fp;
}

// Reads the next verse record into line, without its last character (the
// final line break). 0 when a record was read; 1 at the end of the book (line
// unchanged), for a record of more than 1998 characters (line holds the first
// 1998) and on a read error (line empty).
int ReadVerse(FILE* fp) {
    if (feof_unlocked(fp)) return 1;
    int c = textgetc(fp);
    if (c == '\n' || c == SEPARATOR) c = textgetc(fp);
    int n = 0;
    while (c != SEPARATOR && c != EOF) {
        line[n++] = static_cast<char>(c);
        if (n < LINELEN - 1) n = takerun(fp, n);
        if (n == LINELEN - 1) {
            line[n - 1] = '\0';
            return 1;
        }
        c = textgetc(fp);
    }
    line[n > 0 ? n - 1 : 0] = '\0';
    if (ferror_unlocked(fp)) {
        line[0] = '\0';
        return 1;
    }
    return 0;
}

// Moves the stream back x records, so that the next ReadVerse reads the record
// that starts x records before the current position. It looks at most 2000
// bytes back: the window is read raw, and positions in it are the file's byte
// offsets, so carriage returns take room in the window but never disturb the
// count. A count that the window cannot satisfy lands on the first record that
// starts inside it. Overwrites line.
void MoveBack(FILE* fp, int x) {
    if (x == 0) return;
    long pos = ftell(fp);
    long size = pos < LINELEN ? pos : LINELEN;
    if (pos < 0 || fseek(fp, pos - size, SEEK_SET) != 0) {
        error("File Error (1)");
        rewind(fp);
        return;
    }
    // The window can come back short only when the stream stood past the end
    // (a Ctrl-Z cuts it): the scan then starts at the last byte it holds.
    long got = static_cast<long>(fread(line, 1, static_cast<std::size_t>(size), fp));
    long target = pos - size;
    long from = got < size ? got - 1 : size - 2;
    int found = 0;
    for (long i = from; x > 0 && i >= 0; --i) {
        if (static_cast<unsigned char>(line[i]) == SEPARATOR && ++found == x) {
            target = pos - size + i;
            break;
        }
    }
    if (fseek(fp, target, SEEK_SET) != 0) {
        error("File Error (2)");
        rewind(fp);
    }
    int c;
    do c = getc_unlocked(fp);
    while (c != SEPARATOR && c != EOF);
}
