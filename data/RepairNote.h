#pragma once
// The note of a repair under way: written beside the database file before the damaged file is
// kept as a copy of its own, removed once the repaired rows are in the file's place. A repair
// stopped dead leaves it, so that the next start (or repair) knows what the kept copy is.
#include <QString>

namespace data {

// "<path>.repair": the note of a repair of the database file at `path`.
QString RepairNotePath(const QString& path);
// Notes that a repair of `path` keeps the damaged file as `damaged`. False when the note could
// not be written (the repair then keeps no copy and stops).
bool NoteRepairUnderWay(const QString& path, const QString& damaged);
// Removes the note: the repair of `path` has ended, done or undone.
void EndRepairNote(const QString& path);

// What a repair of `path` that was stopped dead left behind, settled: a kept copy that was still
// being made (its part file) goes; when the file still holds
// the damaged rows (the repaired rows never took its place), the kept copy and its list are
// removed, so that the next repair keeps the one copy anew; when the repaired rows are in
// place, the kept copy and its list stay, and "DB226" names them, once. Nothing when no note
// is there. Run with no hold and no transaction on the file.
void SettleUnfinishedRepair(const QString& path);

} // namespace data
