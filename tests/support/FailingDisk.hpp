#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <stdexcept>

namespace testing_support {

// A disk that fills up: while it lives it is SQLite's default file system, passing everything to the real
// one, and once `writesLeft` file writes have gone through every further write fails with "database or
// disk is full". A store opened while it lives writes through it. One at a time.
class FailingDisk {
  public:
    static constexpr long unlimited = -1;

    FailingDisk() : real_(sqlite3_vfs_find(nullptr)) {
        if (current_) throw std::logic_error("one failing disk at a time");
        current_ = this;
        vfs_ = *real_;
        vfs_.zName = "failing-disk";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pNext = nullptr;
        vfs_.xOpen = &open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FailingDisk() {
        sqlite3_vfs_register(real_, 1);
        sqlite3_vfs_unregister(&vfs_);
        current_ = nullptr;
    }
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    // From now on, this many writes succeed and the rest fail; `unlimited` lifts the limit.
    void allowWrites(long count) {
        writesLeft_ = count;
        refused_ = 0;
    }
    long writesRefused() const { return refused_; }

  private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };

    static sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        File* own = reinterpret_cast<File*>(file);
        own->real = reinterpret_cast<sqlite3_file*>(own + 1);
        const int code = current_->real_->xOpen(current_->real_, name, own->real, flags, outFlags);
        own->base.pMethods = own->real->pMethods ? &methods_ : nullptr;
        return code;
    }

    static int write(sqlite3_file* file, const void* data, int size, sqlite3_int64 offset) {
        FailingDisk& disk = *current_;
        if (disk.writesLeft_ == 0) {
            ++disk.refused_;
            return SQLITE_FULL;
        }
        if (disk.writesLeft_ > 0) --disk.writesLeft_;
        return real(file)->pMethods->xWrite(real(file), data, size, offset);
    }

    static inline const sqlite3_io_methods methods_ = {
        3,
        [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); },
        [](sqlite3_file* f, void* d, int n, sqlite3_int64 o) {
            return real(f)->pMethods->xRead(real(f), d, n, o);
        },
        &write,
        [](sqlite3_file* f, sqlite3_int64 n) { return real(f)->pMethods->xTruncate(real(f), n); },
        [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); },
        [](sqlite3_file* f, sqlite3_int64* n) { return real(f)->pMethods->xFileSize(real(f), n); },
        [](sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); },
        [](sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); },
        [](sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); },
        [](sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); },
        [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
        [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
        [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
            return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
        },
        [](sqlite3_file* f, int offset, int n, int flags) {
            return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
        },
        [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); },
        [](sqlite3_file* f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); },
        [](sqlite3_file* f, sqlite3_int64 o, int n, void** out) {
            return real(f)->pMethods->xFetch(real(f), o, n, out);
        },
        [](sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); },
    };
    static inline FailingDisk* current_ = nullptr;

    sqlite3_vfs* real_;
    sqlite3_vfs vfs_{};
    long writesLeft_ = unlimited;
    long refused_ = 0;
};

// Runs `change` once for every point at which the disk can fill up during it, and once more with room
// enough. After each run, with the room back, `check` gets what `change` reported (true: stored).
// A change reported stored must be whole, one reported failed must have left the save as it was, and
// with room enough it must be stored.
template <class Change, class Check>
void atEveryPointOfFailure(FailingDisk& disk, Change change, Check check) {
    for (long allowed = 0; allowed < 1000; ++allowed) {
        SCOPED_TRACE(testing::Message() << "the disk is full after " << allowed << " write(s)");
        disk.allowWrites(allowed);
        const bool stored = change();
        const bool roomEnough = disk.writesRefused() == 0;
        disk.allowWrites(FailingDisk::unlimited);
        check(stored);
        if (roomEnough) {
            EXPECT_TRUE(stored) << "with room enough the change is stored";
            return;
        }
    }
    ADD_FAILURE() << "the change never got room enough";
}

}  // namespace testing_support
