#include "platform/dao/BatchedWrites.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace platform::dao::detail {

namespace {

// The bytes gathered lie in a window of the file: writes anywhere in it are gathered, in
// whatever order they come (the engine writes the pages of a full cache one at a time, a page
// often just before the one it wrote last). The window starts a little before the write that
// opens it, and holds at most the bytes of one write of the default layer, which writes at
// most 128 KiB - 1 in one call (it takes a larger write for a full disk).
constexpr int kBelow = 1 << 14;
constexpr int kGathered = (1 << 16) + kBelow;
// The most runs of bytes apart that one window gathers.
constexpr int kRuns = 32;
// The most bytes read ahead in one read of the database, when the engine reads it page after
// page in order (a copy of a whole file into it or out of it), or every other page (a table's
// leaves between the pages of their long values, as an index of the table is made).
constexpr int kAhead = 1 << 16;
// The most bytes a read may skip past where the last one ended and still read ahead.
constexpr int kSkipped = 1 << 13;

struct BatchedFile {
    sqlite3_file base;   // what the engine sees
    sqlite3_file* inner; // the default layer's file, right behind this one
    char* buffer;        // the window of the writes gathered, from `start` on
    sqlite3_int64 start;
    int length; // up to the end of the last byte gathered (0: nothing gathered)
    // The runs of bytes gathered, from `start`: in order, apart, none touching the next.
    int runFrom[kRuns];
    int runTo[kRuns];
    int runs;
    sqlite3_int64 sizeBefore; // the file's size when the first of them was gathered, or -1
    // The file's size as this layer knows it (-1: not known): asked when the file is opened
    // and locked (no other program changes it while it is locked for writing), then what
    // the writes and cuts made it.
    sqlite3_int64 known;
    int failed; // the error of a gathered write that failed: every later write reports it
    bool gathers;
    // The bytes read ahead, from `aheadStart` on, as the file holds them now: every write of
    // bytes among them gives them up, and so does every lock, unlock or cut (another program
    // may write the file between this program's locks) and every control of the file.
    char* ahead;
    sqlite3_int64 aheadStart;
    int aheadLength;
    sqlite3_int64 lastRead; // where the last read ended, -1 when none
    bool readsAhead;        // a database in rollback mode: never once it shares memory with others
};

BatchedFile* cast(sqlite3_file* f) { return reinterpret_cast<BatchedFile*>(f); }

void forgetAhead(BatchedFile* f) { f->aheadLength = 0; }

// A write of `n` bytes at `at` in the default layer: the bytes read ahead that it changes are
// given up.
int writeThrough(BatchedFile* f, const void* in, int n, sqlite3_int64 at) {
    if (f->aheadLength && at < f->aheadStart + f->aheadLength && at + n > f->aheadStart)
        forgetAhead(f);
    return f->inner->pMethods->xWrite(f->inner, in, n, at);
}

// Makes the writes gathered, one write of the default layer for each run of bytes.
int flush(BatchedFile* f) {
    if (f->failed)
        return f->failed;
    if (f->length == 0)
        return SQLITE_OK;
    int rc = SQLITE_OK;
    for (int r = 0; r < f->runs && rc == SQLITE_OK; ++r) {
        const sqlite3_int64 at = f->start + f->runFrom[r];
        const int n = f->runTo[r] - f->runFrom[r];
        rc = writeThrough(f, f->buffer + f->runFrom[r], n, at);
        if (rc == SQLITE_OK && f->known >= 0 && at + n > f->known)
            f->known = at + n;
    }
    if (rc != SQLITE_OK)
        f->failed = rc;
    f->length = 0;
    f->runs = 0;
    return rc;
}

// Adds the bytes from..to (from `start`) to the runs gathered; false, nothing changed, where
// that would make more runs than the window holds.
bool addRun(BatchedFile* f, int from, int to) {
    int first = 0; // the first run that ends at or after `from`
    while (first < f->runs && f->runTo[first] < from)
        ++first;
    int past = first; // the first run that starts after `to`
    while (past < f->runs && f->runFrom[past] <= to)
        ++past;
    if (past == first) { // touches none: a run of its own at `first`
        if (f->runs == kRuns)
            return false;
        for (int r = f->runs; r > first; --r) {
            f->runFrom[r] = f->runFrom[r - 1];
            f->runTo[r] = f->runTo[r - 1];
        }
        f->runFrom[first] = from;
        f->runTo[first] = to;
        ++f->runs;
        return true;
    }
    // Touches the runs first..past-1: one run from here on.
    f->runFrom[first] = std::min(from, f->runFrom[first]);
    f->runTo[first] = std::max(to, f->runTo[past - 1]);
    const int merged = past - first - 1;
    for (int r = first + 1; r + merged < f->runs; ++r) {
        f->runFrom[r] = f->runFrom[r + merged];
        f->runTo[r] = f->runTo[r + merged];
    }
    f->runs -= merged;
    return true;
}

int xClose(sqlite3_file* file) {
    BatchedFile* f = cast(file);
    const int gathered = flush(f);
    const int rc = f->inner->pMethods->xClose(f->inner);
    std::free(f->buffer);
    f->buffer = nullptr;
    std::free(f->ahead);
    f->ahead = nullptr;
    return gathered != SQLITE_OK ? gathered : rc;
}

// The size known afresh from the default layer (-1 when it cannot tell).
void learnSize(BatchedFile* f) {
    if (f->inner->pMethods->xFileSize(f->inner, &f->known) != SQLITE_OK)
        f->known = -1;
}

// A read that goes on where the last one ended, or a little past it, reads up to kAhead bytes
// in one call, as far as the file reaches, and keeps what it read past the bytes asked for. True
// when it gave the bytes asked for.
bool readAhead(BatchedFile* f, void* out, int n, sqlite3_int64 at) {
    if (f->known < 0)
        learnSize(f);
    const sqlite3_int64 length = std::min<sqlite3_int64>(kAhead, f->known - at);
    if (length < n)
        return false;
    if (!f->ahead)
        f->ahead = static_cast<char*>(std::malloc(kAhead));
    if (!f->ahead || f->inner->pMethods->xRead(f->inner, f->ahead, int(length), at) != SQLITE_OK) {
        forgetAhead(f);
        return false;
    }
    f->aheadStart = at;
    f->aheadLength = int(length);
    std::memcpy(out, f->ahead, size_t(n));
    return true;
}

// A read of the bytes gathered, or of bytes past the end of the file as it was before them (a
// write past the end makes the bytes before it part of the file, zeros), makes them first.
int xRead(sqlite3_file* file, void* out, int n, sqlite3_int64 at) {
    BatchedFile* f = cast(file);
    if (f->failed)
        return f->failed;
    const bool apart = at + n <= f->start || at >= f->start + f->length;
    if (f->length && !(apart && at + n <= f->sizeBefore)) {
        const int rc = flush(f);
        if (rc != SQLITE_OK)
            return rc;
    }
    const sqlite3_int64 last = f->lastRead;
    f->lastRead = at + n;
    if (f->readsAhead && n > 0 && n < kAhead) {
        if (f->aheadLength && at >= f->aheadStart && at + n <= f->aheadStart + f->aheadLength) {
            std::memcpy(out, f->ahead + (at - f->aheadStart), size_t(n));
            return SQLITE_OK;
        }
        if (last >= 0 && at >= last && at - last <= kSkipped && readAhead(f, out, n, at))
            return SQLITE_OK;
    }
    return f->inner->pMethods->xRead(f->inner, out, n, at);
}

int xWrite(sqlite3_file* file, const void* in, int n, sqlite3_int64 at) {
    BatchedFile* f = cast(file);
    if (!f->gathers)
        return writeThrough(f, in, n, at);
    if (f->failed)
        return f->failed;
    if (f->length && at >= f->start && at + n <= f->start + kGathered) {
        const int from = int(at - f->start);
        if (addRun(f, from, from + n)) {
            std::memcpy(f->buffer + from, in, size_t(n));
            f->length = std::max(f->length, from + n);
            return SQLITE_OK;
        }
    }
    const int rc = flush(f);
    if (rc != SQLITE_OK)
        return rc;
    if (!f->buffer && n <= kGathered - kBelow)
        f->buffer = static_cast<char*>(std::malloc(kGathered));
    if (!f->buffer || n > kGathered - kBelow) {
        f->known = -1;
        return writeThrough(f, in, n, at);
    }
    f->sizeBefore = f->known;
    f->start = std::max<sqlite3_int64>(0, at - kBelow);
    const int from = int(at - f->start);
    std::memcpy(f->buffer + from, in, size_t(n));
    f->runFrom[0] = from;
    f->runTo[0] = from + n;
    f->runs = 1;
    f->length = from + n;
    return SQLITE_OK;
}

// Each of these first makes the writes gathered, then does what it does in the default layer.
#define FLUSHED(call)                                                                              \
    BatchedFile* f = cast(file);                                                                   \
    const int gathered = flush(f);                                                                 \
    const int rc = call;                                                                           \
    return gathered != SQLITE_OK ? gathered : rc
// The same, giving up the bytes read ahead first.
#define FLUSHED_AFRESH(call)                                                                       \
    BatchedFile* f = cast(file);                                                                   \
    const int gathered = flush(f);                                                                 \
    forgetAhead(f);                                                                                \
    const int rc = call;                                                                           \
    return gathered != SQLITE_OK ? gathered : rc

int xTruncate(sqlite3_file* file, sqlite3_int64 size) {
    BatchedFile* f = cast(file);
    int rc = flush(f);
    forgetAhead(f);
    if (rc == SQLITE_OK)
        rc = f->inner->pMethods->xTruncate(f->inner, size);
    if (rc == SQLITE_OK)
        learnSize(f);
    else
        f->known = -1;
    return rc;
}
int xSync(sqlite3_file* file, int flags) {
    FLUSHED(f->failed ? f->failed : f->inner->pMethods->xSync(f->inner, flags));
}
int xFileSize(sqlite3_file* file, sqlite3_int64* size) {
    FLUSHED(f->inner->pMethods->xFileSize(f->inner, size));
}
int xLock(sqlite3_file* file, int lock) {
    BatchedFile* f = cast(file);
    const int gathered = flush(f);
    forgetAhead(f);
    const int rc = f->inner->pMethods->xLock(f->inner, lock);
    learnSize(f);
    return gathered != SQLITE_OK ? gathered : rc;
}
// A lock given up is given up whatever a write reported: the engine learnt of the failure
// from the sync before it.
int xUnlock(sqlite3_file* file, int lock) {
    FLUSHED_AFRESH(f->inner->pMethods->xUnlock(f->inner, lock));
}
int xCheckReservedLock(sqlite3_file* file, int* out) {
    return cast(file)->inner->pMethods->xCheckReservedLock(cast(file)->inner, out);
}
int xFileControl(sqlite3_file* file, int op, void* arg) {
    FLUSHED_AFRESH(f->inner->pMethods->xFileControl(f->inner, op, arg));
}
int xSectorSize(sqlite3_file* file) {
    return cast(file)->inner->pMethods->xSectorSize(cast(file)->inner);
}
int xDeviceCharacteristics(sqlite3_file* file) {
    return cast(file)->inner->pMethods->xDeviceCharacteristics(cast(file)->inner);
}
// A file in write-ahead mode shares its state with other programs through memory, not locks:
// it is never read ahead.
void shares(BatchedFile* f) {
    f->readsAhead = false;
    forgetAhead(f);
}
int xShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    shares(cast(file));
    FLUSHED(f->inner->pMethods->xShmMap(f->inner, region, size, extend, out));
}
int xShmLock(sqlite3_file* file, int offset, int n, int flags) {
    shares(cast(file));
    FLUSHED(f->inner->pMethods->xShmLock(f->inner, offset, n, flags));
}
void xShmBarrier(sqlite3_file* file) {
    BatchedFile* f = cast(file);
    shares(f);
    flush(f);
    f->inner->pMethods->xShmBarrier(f->inner);
}
int xShmUnmap(sqlite3_file* file, int remove) {
    shares(cast(file));
    FLUSHED(f->inner->pMethods->xShmUnmap(f->inner, remove));
}
int xFetch(sqlite3_file* file, sqlite3_int64 at, int n, void** out) {
    *out = nullptr;
    FLUSHED(f->failed ? f->failed : f->inner->pMethods->xFetch(f->inner, at, n, out));
}
int xUnfetch(sqlite3_file* file, sqlite3_int64 at, void* p) {
    return cast(file)->inner->pMethods->xUnfetch(cast(file)->inner, at, p);
}

#undef FLUSHED
#undef FLUSHED_AFRESH

// The methods of a file, in as many versions as the default layer's file has.
sqlite3_io_methods methodsOfVersion(int version) {
    sqlite3_io_methods m{};
    m.iVersion = version;
    m.xClose = xClose;
    m.xRead = xRead;
    m.xWrite = xWrite;
    m.xTruncate = xTruncate;
    m.xSync = xSync;
    m.xFileSize = xFileSize;
    m.xLock = xLock;
    m.xUnlock = xUnlock;
    m.xCheckReservedLock = xCheckReservedLock;
    m.xFileControl = xFileControl;
    m.xSectorSize = xSectorSize;
    m.xDeviceCharacteristics = xDeviceCharacteristics;
    if (version >= 2) {
        m.xShmMap = xShmMap;
        m.xShmLock = xShmLock;
        m.xShmBarrier = xShmBarrier;
        m.xShmUnmap = xShmUnmap;
    }
    if (version >= 3) {
        m.xFetch = xFetch;
        m.xUnfetch = xUnfetch;
    }
    return m;
}

const sqlite3_io_methods kMethods[3] = {methodsOfVersion(1), methodsOfVersion(2),
                                        methodsOfVersion(3)};

sqlite3_vfs* inner(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }

// Where the default layer's file lies behind ours, aligned as the engine aligns.
constexpr int kInnerAt = int((sizeof(BatchedFile) + 7) & ~size_t(7));

int xOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    BatchedFile* f = cast(file);
    std::memset(f, 0, sizeof *f);
    f->inner = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + kInnerAt);
    const int rc = inner(vfs)->xOpen(inner(vfs), name, f->inner, flags, outFlags);
    if (rc != SQLITE_OK || !f->inner->pMethods) {
        f->base.pMethods = nullptr;
        return rc;
    }
    int version = f->inner->pMethods->iVersion;
    version = version < 1 ? 1 : version > 3 ? 3 : version;
    f->base.pMethods = &kMethods[version - 1];
    // Only the database and its rollback journal gather their writes.
    f->gathers = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL)) != 0;
    // Only the database reads ahead: its journal is read back only to be rolled back.
    f->readsAhead = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    f->lastRead = -1;
    learnSize(f);
    return SQLITE_OK;
}

// The rest is the default layer's own.
int xDelete(sqlite3_vfs* v, const char* n, int sync) {
    return inner(v)->xDelete(inner(v), n, sync);
}
int xAccess(sqlite3_vfs* v, const char* n, int flags, int* out) {
    return inner(v)->xAccess(inner(v), n, flags, out);
}
int xFullPathname(sqlite3_vfs* v, const char* n, int size, char* out) {
    return inner(v)->xFullPathname(inner(v), n, size, out);
}
void* xDlOpen(sqlite3_vfs* v, const char* n) { return inner(v)->xDlOpen(inner(v), n); }
void xDlError(sqlite3_vfs* v, int n, char* out) { inner(v)->xDlError(inner(v), n, out); }
void (*xDlSym(sqlite3_vfs* v, void* h, const char* s))(void) {
    return inner(v)->xDlSym(inner(v), h, s);
}
void xDlClose(sqlite3_vfs* v, void* h) { inner(v)->xDlClose(inner(v), h); }
int xRandomness(sqlite3_vfs* v, int n, char* out) {
    return inner(v)->xRandomness(inner(v), n, out);
}
int xSleep(sqlite3_vfs* v, int us) { return inner(v)->xSleep(inner(v), us); }
int xCurrentTime(sqlite3_vfs* v, double* out) { return inner(v)->xCurrentTime(inner(v), out); }
int xGetLastError(sqlite3_vfs* v, int n, char* out) {
    return inner(v)->xGetLastError ? inner(v)->xGetLastError(inner(v), n, out) : 0;
}
int xCurrentTimeInt64(sqlite3_vfs* v, sqlite3_int64* out) {
    return inner(v)->xCurrentTimeInt64(inner(v), out);
}
int xSetSystemCall(sqlite3_vfs* v, const char* n, sqlite3_syscall_ptr p) {
    return inner(v)->xSetSystemCall(inner(v), n, p);
}
sqlite3_syscall_ptr xGetSystemCall(sqlite3_vfs* v, const char* n) {
    return inner(v)->xGetSystemCall(inner(v), n);
}
const char* xNextSystemCall(sqlite3_vfs* v, const char* n) {
    return inner(v)->xNextSystemCall(inner(v), n);
}

struct Layer {
    std::string name;
    sqlite3_vfs vfs{};
};

} // namespace

const char* batchedWritesVfs() {
    static std::mutex mutex;
    static std::map<sqlite3_vfs*, std::unique_ptr<Layer>> layers; // by the layer beneath
    const std::lock_guard<std::mutex> lock(mutex);
    sqlite3_vfs* below = sqlite3_vfs_find(nullptr);
    if (!below)
        return nullptr;
    std::unique_ptr<Layer>& layer = layers[below];
    if (!layer) {
        layer = std::make_unique<Layer>();
        layer->name = "quillon-batched-" + std::to_string(layers.size());
        sqlite3_vfs& v = layer->vfs;
        v.iVersion = below->iVersion < 3 ? below->iVersion : 3;
        v.szOsFile = kInnerAt + below->szOsFile;
        v.mxPathname = below->mxPathname;
        v.zName = layer->name.c_str();
        v.pAppData = below;
        v.xOpen = xOpen;
        v.xDelete = xDelete;
        v.xAccess = xAccess;
        v.xFullPathname = xFullPathname;
        v.xDlOpen = xDlOpen;
        v.xDlError = xDlError;
        v.xDlSym = xDlSym;
        v.xDlClose = xDlClose;
        v.xRandomness = xRandomness;
        v.xSleep = xSleep;
        v.xCurrentTime = xCurrentTime;
        v.xGetLastError = xGetLastError;
        if (v.iVersion >= 2)
            v.xCurrentTimeInt64 = xCurrentTimeInt64;
        if (v.iVersion >= 3) {
            v.xSetSystemCall = xSetSystemCall;
            v.xGetSystemCall = xGetSystemCall;
            v.xNextSystemCall = xNextSystemCall;
        }
        if (sqlite3_vfs_register(&v, 0) != SQLITE_OK) {
            layer.reset();
            return nullptr;
        }
    }
    return layer->name.c_str();
}

} // namespace platform::dao::detail
