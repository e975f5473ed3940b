// A stand-in for a full disk in tests: a shim over SQLite's default file
// system whose writes, and the shared-memory index a write-ahead log needs,
// fail with SQLite's own full-disk errors while `full` is set.
#pragma once
#include <sqlite3.h>

// Puts itself in front of SQLite's default file system, so a database opened while it lives,
// without naming another file system, goes through it. Open has the former default open the real
// file in the memory just behind a small File header; the static callbacks unwrap that header and
// hand the call on, except that Write and ShmMap fail while `full` is set. Reads, locks, syncs and
// truncation still reach the real file. It must outlive the connections opened through it, since
// SQLite keeps a pointer to vfs_.
class FullDisk {
public:
    FullDisk() {
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = *base_;
        vfs_.zName = "full-disk-shim";
        // SQLite allocates szOsFile bytes for a file it opens, so the size has to cover the header
        // and, behind it, whatever the base file system needs.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDisk() {
        full = false;
        sqlite3_vfs_unregister(&vfs_);
        // Unregistering the default leaves the choice of the next one to SQLite, so the base is
        // named as the default again.
        sqlite3_vfs_register(base_, 1);
    }
    // Static because the callbacks are handed only a sqlite3_file; one switch thus covers all
    // files of the shim.
    static inline bool full = false;

private:
    struct File {
        sqlite3_file file;
        sqlite3_file* real;
    };
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        auto* self = static_cast<FullDisk*>(vfs->pAppData);
        auto* file = reinterpret_cast<File*>(f);
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        // The base is handed its own sqlite3_vfs, not the copy, whose pAppData now points to the
        // shim.
        const int rc = self->base_->xOpen(self->base_, name, file->real, flags, outFlags);
        // SQLite calls xClose whenever pMethods is set, even after a failed open, so it stays null
        // unless there is a real file to close.
        file->file.pMethods = rc == SQLITE_OK && file->real->pMethods ? &kMethods : nullptr;
        return rc;
    }
    static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
    static int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), p, n, o); }
    static int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
        return full ? SQLITE_FULL : Real(f)->pMethods->xWrite(Real(f), p, n, o);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 n) { return Real(f)->pMethods->xTruncate(Real(f), n); }
    static int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
    static int FileSize(sqlite3_file* f, sqlite3_int64* n) { return Real(f)->pMethods->xFileSize(Real(f), n); }
    static int Lock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
    static int Unlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
    static int CheckReservedLock(sqlite3_file* f, int* r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); }
    static int FileControl(sqlite3_file* f, int op, void* a) { return Real(f)->pMethods->xFileControl(Real(f), op, a); }
    static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
    // The shared-memory index of a write-ahead log needs room on the disk too.
    static int ShmMap(sqlite3_file* f, int i, int n, int w, void volatile** p) {
        return full ? SQLITE_IOERR_SHMSIZE : Real(f)->pMethods->xShmMap(Real(f), i, n, w, p);
    }
    static int ShmLock(sqlite3_file* f, int o, int n, int fl) { return Real(f)->pMethods->xShmLock(Real(f), o, n, fl); }
    static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
    static int ShmUnmap(sqlite3_file* f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); }
    static int Fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return Real(f)->pMethods->xFetch(Real(f), o, n, p); }
    static int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), o, p); }
    static constexpr sqlite3_io_methods kMethods = {
        3, &Close, &Read, &Write, &Truncate, &Sync, &FileSize, &Lock, &Unlock, &CheckReservedLock,
        &FileControl, &SectorSize, &DeviceCharacteristics, &ShmMap, &ShmLock, &ShmBarrier, &ShmUnmap,
        &Fetch, &Unfetch};

    sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs vfs_{};
};

