// Faults for the preference store's files without root tricks: while a FaultVfs lives it is SQLite's
// default file layer, passing every call to the real one unless a fault is switched on.
#pragma once
#include <sqlite3.h>

#include <atomic>

namespace rf::test {

// Wraps the default SQLite VFS and forwards its file calls, so that chosen ones can be made to
// fail. The constructor registers a modified copy as the default; open then gives each file a
// wrapper whose method table checks the flags and forwards to the real file. The flags are static
// and read on each call, so full and shm_fails also act on files already open, while read_only
// matters only at opening. Connections opened through it must be closed before it is destroyed.
class FaultVfs {
  public:
    // Every write or truncation fails as on a full disk.
    static inline std::atomic<bool> full{false};
    // Mapping the shared-memory index fails with "disk I/O error", as it does on a full disk at start.
    static inline std::atomic<bool> shm_fails{false};
    // Database files open read-only, as a file without write permission does for a normal user.
    static inline std::atomic<bool> read_only{false};

    FaultVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "rf-fault";
        // SQLite allocates szOsFile bytes for a file handle, so this asks for the wrapper plus the
        // real file, which open places directly behind it at f + 1.
        vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = real_;
        vfs_.xOpen = open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultVfs() {
        sqlite3_vfs_unregister(&vfs_);
        // Unregistering the default leaves SQLite to pick another one arbitrarily, so the former
        // default is put back explicitly.
        sqlite3_vfs_register(real_, 1);
        full = shm_fails = read_only = false;
    }
    // SQLite keeps the address of vfs_ while it is registered, so the object must stay where it
    // is.
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

  private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    // The cast works because base is the first member of File, so both share one address.
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
        auto* under = static_cast<sqlite3_vfs*>(vfs->pAppData);
        auto* f = reinterpret_cast<File*>(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        // Only the main database is affected; journal and WAL files keep their requested mode. A
        // read-write-create request becomes a plain read-only one.
        if (read_only && (flags & SQLITE_OPEN_MAIN_DB))
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        int rc = under->xOpen(under, name, f->real, flags, out_flags);
        // SQLite calls xClose even after a failed open if pMethods is set, so null keeps it from
        // closing this file.
        f->base.pMethods = rc == SQLITE_OK ? &methods : nullptr;
        return rc;
    }

    // The entries are matched by position and must keep the order of sqlite3_io_methods. Version 3
    // tells SQLite that the shared-memory and xFetch entries are present.
    static inline const sqlite3_io_methods methods = {
        3,
        [](sqlite3_file* f) {
            int rc = real(f)->pMethods->xClose(real(f));
            f->pMethods = nullptr;
            return rc;
        },
        [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
            return real(f)->pMethods->xRead(real(f), p, n, at);
        },
        [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
            return full ? SQLITE_FULL : real(f)->pMethods->xWrite(real(f), p, n, at);
        },
        [](sqlite3_file* f, sqlite3_int64 size) {
            return full ? SQLITE_FULL : real(f)->pMethods->xTruncate(real(f), size);
        },
        [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); },
        [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); },
        [](sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); },
        [](sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); },
        [](sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); },
        [](sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); },
        [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
        [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
        [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return shm_fails ? SQLITE_IOERR_SHMSIZE
                             : real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
        },
        [](sqlite3_file* f, int offset, int n, int flags) {
            return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
        },
        [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); },
        [](sqlite3_file* f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); },
        [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
            return real(f)->pMethods->xFetch(real(f), at, n, out);
        },
        [](sqlite3_file* f, sqlite3_int64 at, void* p) {
            return real(f)->pMethods->xUnfetch(real(f), at, p);
        },
    };

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
};

}  // namespace rf::test
