// Preloaded into the game by the crash tests. It ends the process with SIGKILL, as a crash or a power cut
// would, right after the N-th file sync (REDLINE_KILL_AFTER_SYNC=N: the store syncs once per commit) or
// just before the N-th positioned file write (REDLINE_KILL_BEFORE_WRITE=N: inside a commit).
// A killed process loses nothing that the kernel already holds, so the syncs themselves are skipped:
// they only make the runs slow.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/types.h>
#include <unistd.h>

static long limit(const char* name) {
    const char* text = getenv(name);
    return text ? atol(text) : 0;
}

static void countAndMaybeKill(long* count, const char* name) {
    const long at = limit(name);
    if (at > 0 && ++*count >= at) kill(getpid(), SIGKILL);
}

static long syncs = 0;
static long writes = 0;

static int countSync(int fd) {
    (void)fd;
    countAndMaybeKill(&syncs, "REDLINE_KILL_AFTER_SYNC");
    return 0;
}

int fdatasync(int fd) {
    return countSync(fd);
}

int fsync(int fd) {
    return countSync(fd);
}

ssize_t pwrite64(int fd, const void* buffer, size_t size, off_t offset) {
    static ssize_t (*real)(int, const void*, size_t, off_t);
    if (!real) real = (ssize_t(*)(int, const void*, size_t, off_t))dlsym(RTLD_NEXT, "pwrite64");
    countAndMaybeKill(&writes, "REDLINE_KILL_BEFORE_WRITE");
    return real(fd, buffer, size, offset);
}
