#pragma once
// A file layer for SQLite that gathers the writes a connection makes one after another, to
// bytes near one another, into one write to the system for each run of bytes, over the
// process's default file layer (whose files, locks and system calls it uses as they are). A
// copy of a whole file through the engine writes each page by itself (those of a full cache
// one at a time, out of order), and each page of its rollback journal in three parts: tens of
// thousands of small writes, each a call into the system.
//
// Nothing is held back past the moment it matters: the writes gathered are made before the
// file is synced, read where they lie, measured, cut, locked or unlocked, mapped or closed, so
// that the journal is on the disk whole before any page of the database is written over (the
// engine syncs it first), and a failed write is reported by the sync that the commit waits
// for. Only for connections whose commit syncs (the default): a connection that never syncs
// would learn of a failed write too late.
//
// A database that the engine reads page after page in order (a copy of a whole file), or
// every other page, is read ahead in larger reads, as far as the file reaches; the bytes read
// ahead are given up when this connection writes any of them, and at every lock, unlock, cut
// and control of the file (another program writes only between this program's locks), and
// never kept for a file in write-ahead mode (whose readers and writers meet in shared memory,
// not in locks).

namespace platform::dao::detail {

// The name of the layer over the process's default file layer of now (for sqlite3_open_v2).
const char* batchedWritesVfs();

} // namespace platform::dao::detail
