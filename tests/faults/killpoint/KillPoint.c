/*
 * A preloaded library that kills its process at a chosen file operation in one directory: the
 * faults tests use it to stop a real game process at every step of its saving, one run per step.
 *
 *   QUILLO_KILLPOINT_DIR=/abs/dir   the operations counted are those on files in this directory
 *   QUILLO_KILLPOINT_AT=N           SIGKILL at the N-th counted operation (1-based); a write is cut
 *                                   short first: half of its bytes reach the file, then the kill
 *   QUILLO_KILLPOINT_COUNT=/file    the number of operations counted so far is kept in this file
 *
 *   QUILLO_FAULT_READ=NAME          every read of a file of that name in the directory fails with
 *                                   EIO, as a failing disk's does (permission bits do not stop root)
 *
 * Counted: opening a file for writing (or the directory, to sync it), write, fsync, fdatasync,
 * close of such a file, rename, link and unlink, by path or relative to a directory descriptor
 * (openat, renameat, renameat2, linkat, unlinkat), and taking a lock with flock. Reads are not
 * counted.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#define KP_MAX_FD 4096

static char kp_dir[4096];
static size_t kp_dir_len;
static long kp_kill_at = -1;
static long kp_count;
static int kp_count_fd = -1;
static unsigned char kp_tracked[KP_MAX_FD];

static ssize_t (*real_write)(int, const void*, size_t);
static char kp_read_fault[256];
static unsigned char kp_faulty[KP_MAX_FD];

static void kp_init(void) __attribute__((constructor));
static void kp_init(void) {
    const char* dir = getenv("QUILLO_KILLPOINT_DIR");
    const char* at = getenv("QUILLO_KILLPOINT_AT");
    const char* count = getenv("QUILLO_KILLPOINT_COUNT");
    real_write = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    if (dir && *dir) {
        snprintf(kp_dir, sizeof kp_dir, "%s", dir);
        kp_dir_len = strlen(kp_dir);
        while (kp_dir_len > 1 && kp_dir[kp_dir_len - 1] == '/') kp_dir[--kp_dir_len] = '\0';
    }
    if (at && *at) kp_kill_at = atol(at);
    const char* fault = getenv("QUILLO_FAULT_READ");
    if (fault && *fault) snprintf(kp_read_fault, sizeof kp_read_fault, "%s", fault);
    if (count && *count) {
        int (*real_open)(const char*, int, ...) = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
        kp_count_fd = real_open(count, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    }
}

static int kp_under(const char* path) {
    if (!path || kp_dir_len == 0) return 0;
    return strncmp(path, kp_dir, kp_dir_len) == 0 && (path[kp_dir_len] == '/' || path[kp_dir_len] == '\0');
}

/* The absolute form of `path` taken relative to `dirfd`, in `out`; returns out, or path itself
 * when it is already absolute or the directory's path cannot be told. */
static const char* kp_resolve(int dirfd, const char* path, char* out, size_t size) {
    if (!path || path[0] == '/' || dirfd == AT_FDCWD) return path;
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
    char dir[4096];
    ssize_t n = readlink(link, dir, sizeof dir - 1);
    if (n <= 0) return path;
    dir[n] = '\0';
    snprintf(out, size, "%s/%s", dir, path);
    return out;
}

/* The last part of a path. */
static const char* kp_base(const char* path) {
    const char* slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

static int kp_is_tracked(int fd) { return fd >= 0 && fd < KP_MAX_FD && kp_tracked[fd]; }

static void kp_record(void) {
    if (kp_count_fd >= 0 && real_write) {
        char text[32];
        int n = snprintf(text, sizeof text, "%ld\n", kp_count);
        if (n > 0) {
            (void)pwrite(kp_count_fd, text, (size_t)n, 0);
            (void)ftruncate(kp_count_fd, n);
        }
    }
}

/* Counts one operation; returns 1 when this is the one to die at (the caller decides how). */
static int kp_point(void) {
    ++kp_count;
    kp_record();
    return kp_count == kp_kill_at;
}

static void kp_die(void) {
    raise(SIGKILL);
    _exit(137); /* not reached */
}

static int kp_open_common(const char* name, const char* path, int flags, mode_t mode, int dirfd, int at) {
    char full[8192];
    const char* resolved = at ? kp_resolve(dirfd, path, full, sizeof full) : path;
    int under = kp_under(resolved);
    int counted = under && ((flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) || (flags & O_DIRECTORY));
    if (counted && kp_point()) kp_die();
    int fd;
    if (at) {
        int (*real)(int, const char*, int, ...) = (int (*)(int, const char*, int, ...))dlsym(RTLD_NEXT, name);
        fd = real(dirfd, path, flags, mode);
    } else {
        int (*real)(const char*, int, ...) = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, name);
        fd = real(path, flags, mode);
    }
    if (counted && fd >= 0 && fd < KP_MAX_FD) kp_tracked[fd] = 1;
    if (fd >= 0 && fd < KP_MAX_FD)
        kp_faulty[fd] = under && kp_read_fault[0] && strcmp(kp_base(resolved), kp_read_fault) == 0;
    return fd;
}

static mode_t kp_mode(int flags, va_list ap) { return (flags & (O_CREAT | __O_TMPFILE)) ? (mode_t)va_arg(ap, int) : 0; }

int open(const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    mode_t mode = kp_mode(flags, ap);
    va_end(ap);
    return kp_open_common("open", path, flags, mode, 0, 0);
}

int open64(const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    mode_t mode = kp_mode(flags, ap);
    va_end(ap);
    return kp_open_common("open64", path, flags, mode, 0, 0);
}

int openat(int dirfd, const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    mode_t mode = kp_mode(flags, ap);
    va_end(ap);
    return kp_open_common("openat", path, flags, mode, dirfd, 1);
}

ssize_t write(int fd, const void* buffer, size_t size) {
    if (!real_write) real_write = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    if (kp_is_tracked(fd) && kp_point()) {
        /* A torn write: what reached the disk before the power went. */
        if (size > 1) (void)real_write(fd, buffer, size / 2);
        kp_die();
    }
    return real_write(fd, buffer, size);
}

ssize_t read(int fd, void* buffer, size_t size) {
    static ssize_t (*real)(int, void*, size_t);
    if (!real) real = (ssize_t(*)(int, void*, size_t))dlsym(RTLD_NEXT, "read");
    if (fd >= 0 && fd < KP_MAX_FD && kp_faulty[fd]) {
        errno = EIO;
        return -1;
    }
    return real(fd, buffer, size);
}

int fsync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    if (kp_is_tracked(fd) && kp_point()) kp_die();
    return real(fd);
}

int fdatasync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    if (kp_is_tracked(fd) && kp_point()) kp_die();
    return real(fd);
}

int close(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "close");
    if (fd >= 0 && fd < KP_MAX_FD) kp_faulty[fd] = 0;
    if (kp_is_tracked(fd)) {
        kp_tracked[fd] = 0;
        if (kp_point()) kp_die();
    }
    return real(fd);
}

int rename(const char* from, const char* to) {
    static int (*real)(const char*, const char*);
    if (!real) real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    if ((kp_under(from) || kp_under(to)) && kp_point()) kp_die();
    return real(from, to);
}

int link(const char* from, const char* to) {
    static int (*real)(const char*, const char*);
    if (!real) real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "link");
    if ((kp_under(from) || kp_under(to)) && kp_point()) kp_die();
    return real(from, to);
}

int unlink(const char* path) {
    static int (*real)(const char*);
    if (!real) real = (int (*)(const char*))dlsym(RTLD_NEXT, "unlink");
    if (kp_under(path) && kp_point()) kp_die();
    return real(path);
}

int renameat(int fromfd, const char* from, int tofd, const char* to) {
    static int (*real)(int, const char*, int, const char*);
    if (!real) real = (int (*)(int, const char*, int, const char*))dlsym(RTLD_NEXT, "renameat");
    char a[8192], b[8192];
    if ((kp_under(kp_resolve(fromfd, from, a, sizeof a)) || kp_under(kp_resolve(tofd, to, b, sizeof b))) && kp_point())
        kp_die();
    return real(fromfd, from, tofd, to);
}

int renameat2(int fromfd, const char* from, int tofd, const char* to, unsigned int flags) {
    static int (*real)(int, const char*, int, const char*, unsigned int);
    if (!real) real = (int (*)(int, const char*, int, const char*, unsigned int))dlsym(RTLD_NEXT, "renameat2");
    char a[8192], b[8192];
    if ((kp_under(kp_resolve(fromfd, from, a, sizeof a)) || kp_under(kp_resolve(tofd, to, b, sizeof b))) && kp_point())
        kp_die();
    return real(fromfd, from, tofd, to, flags);
}

int linkat(int fromfd, const char* from, int tofd, const char* to, int flags) {
    static int (*real)(int, const char*, int, const char*, int);
    if (!real) real = (int (*)(int, const char*, int, const char*, int))dlsym(RTLD_NEXT, "linkat");
    char a[8192], b[8192];
    if ((kp_under(kp_resolve(fromfd, from, a, sizeof a)) || kp_under(kp_resolve(tofd, to, b, sizeof b))) && kp_point())
        kp_die();
    return real(fromfd, from, tofd, to, flags);
}

int unlinkat(int dirfd, const char* path, int flags) {
    static int (*real)(int, const char*, int);
    if (!real) real = (int (*)(int, const char*, int))dlsym(RTLD_NEXT, "unlinkat");
    char full[8192];
    if (kp_under(kp_resolve(dirfd, path, full, sizeof full)) && kp_point()) kp_die();
    return real(dirfd, path, flags);
}

/* The data directory's lock: taken once at start, so a kill just before it is a start-up kill. */
int flock(int fd, int operation) {
    static int (*real)(int, int);
    if (!real) real = (int (*)(int, int))dlsym(RTLD_NEXT, "flock");
    if (kp_is_tracked(fd) && kp_point()) kp_die();
    return real(fd, operation);
}
