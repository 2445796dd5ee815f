// Dynaset recordsets: the row window (RowWindow.h) with the edit of its current row, the
// readers and writers of its columns, and the queries of a database that give recordsets.
#include "platform/dao/EditBuffer.h"
#include "platform/dao/LongValues.h"
#include "platform/dao/RowWindow.h"

#include <QDate>
#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

namespace platform::dao {

using namespace detail;

// Keeps a movable current row over a table, lets callers read and change its columns, and runs
// counts, deletes and plan queries on whole tables. A recordset works in one of two ways: with a
// filter or sort its query yields a list of row ids up front, while a plain table is paged in
// rowid order as the caller moves. Changes gather in the edit buffer and reach the database only
// through update, so a call to addNew or edit has to come before any setter. Readers look first at
// values set by the edit, then at the row being added, and last at the stored row. Deleted rows
// stay in the list with a mark, which keeps positions stable and is why counting and searching
// skip them.
struct RecordsetState : RowWindow, EditBuffer {
    bool noMatch = false;

    RecordsetState() = default;
    RecordsetState(const RecordsetState&) = delete;
    RecordsetState& operator=(const RecordsetState&) = delete;

    // Moving to another row throws away an edit under way; nothing is stored unless update was
    // called before.
    void leaveRow() override {
        if (mode != EditMode::None)
            cancelEdit();
    }

    // The value of column i as the readers see it; valid until the next call.
    const QVariant& value(int i) {
        const ColumnInfo& c = col(i);
        if (mode != EditMode::None && editSet[size_t(i)]) {
            const EditValue& v = editVals[size_t(i)];
            // A text column filled in pieces is held as raw bytes, so it is decoded here and
            // readers get a string whichever way the value was set.
            scratch = c.isText() && v.kind == EditValue::Bytes ? QVariant(toText(v.variant(), c))
                                                               : v.variant();
            return scratch;
        }
        // A new row has nothing stored yet, so columns not set read as null, except the automatic
        // column, which shows the id already reserved for the row.
        if (mode == EditMode::Add) {
            scratch = i == t->autoColumn ? QVariant(qlonglong(addId)) : QVariant();
            return scratch;
        }
        // Long binaries are fetched by the row's key on each read instead of being taken from the
        // row's cells.
        if (c.isBlob()) {
            scratch = storedLongValue(core(), *t, currentKey(), i);
            return scratch;
        }
        const RowView r = rowWith(i);
        scratch = cellValue(r, r.cells[i]);
        return scratch;
    }
    // Backs the reference that value returns; the next call overwrites it, so a caller needing two
    // values at once must copy the first.
    QVariant scratch;

    // The readers' quick way: the cell of column i of the current row when the query brought
    // it and nothing may have changed it since, with no edit under way and column i a kept
    // column of the table; nullptr otherwise (then `cell` or `value` decide as always).
    const Cell* keptCell(int i, const char** bytes) const {
        // The cast turns a negative index into a huge number, so one comparison refuses both ends
        // of the range; the error for a bad index is left to the slower readers.
        if (mode != EditMode::None || where != AtRow || tableMode || size_t(i) >= t->columns.size())
            return nullptr;
        const RowView r = keptRow();
        if (!r.cells)
            return nullptr;
        const Cell* c = r.cells + i;
        // An absent cell is not a null: it says that the value did not come with the row, so the
        // slower readers must get it.
        if (c->kind == Cell::Absent || t->columns[size_t(i)].isBlob())
            return nullptr;
        *bytes = r.bytes;
        return c;
    }

    // The stored cell of column i of the current row, or nullptr when the readers must see
    // a value set by an edit, a row being added or a long binary (then `value` gives it).
    const Cell* cell(int i, RowView* row) {
        // In an edit of an existing row only the columns already set are refused; the others still
        // come from the stored row.
        if (col(i).isBlob() || mode == EditMode::Add ||
            (mode == EditMode::InProgress && editSet[size_t(i)]))
            return nullptr;
        *row = rowWith(i);
        return &row->cells[i];
    }

    // ---- changes ----

    // The edit of the current row, on this recordset's table.
    void cancelEdit() { EditBuffer::cancel(*db, *t); }
    void beginEdit(EditMode m) { EditBuffer::begin(*db, *t, m); }
    void reserveId() { EditBuffer::reserveId(*db, *t); }
    void releaseId() { EditBuffer::releaseId(*db, *t); }

    // Sets column i (a valid index) to v, as the column stores it.
    void set(int i, const QVariant& v) {
        if (mode == EditMode::None)
            fail(errors::UpdateWithoutEdit, QStringLiteral("Update without AddNew or Edit."));
        const ColumnInfo& c = t->columns[size_t(i)];
        // The automatic column holds the row's id, which reserveId hands out for a new row, so
        // callers may not choose it.
        if (i == t->autoColumn)
            fail(errors::FieldNotUpdatable,
                 QStringLiteral("Field '%1' cannot be updated.").arg(c.name));
        // The flag goes up only after the value was taken, so if the conversion throws, a column
        // not set before stays unset.
        editVals[size_t(i)].set(c, v);
        editSet[size_t(i)] = 1;
    }

    // Writes the edit as one INSERT or UPDATE covering just the marked columns, then ends it and
    // remembers the row's key for lastModified. The current position does not move, not even after
    // an insert.
    void update() {
        EngineCore& c = core();
        c.checkWritable(t->schema);
        const int n = int(t->columns.size());
        if (mode == EditMode::None)
            fail(errors::UpdateWithoutEdit, QStringLiteral("Update without AddNew or Edit."));
        // One character for each column, '1' where it is to be written. Adding a row to three
        // columns, of which column 0 is automatic and only column 2 was set, gives "101"; the
        // automatic column counts because its reserved id must be stored.
        mask.assign(size_t(n), '0');
        for (int i = 0; i < n; ++i)
            if (editSet[size_t(i)] || (mode == EditMode::Add && i == t->autoColumn))
                mask[size_t(i)] = '1';
        if (mode == EditMode::Add) {
            {
                // Every parameter is bound on every use.
                Query q(c, statement(core(), *t, true), true);
                bindMasked(q.get(), *t);
                ownChange(0, [&] { q.step(); });
            }
            // Without an automatic column SQLite picks the rowid, which must be read before
            // another insert on this connection replaces it.
            const qint64 key = t->autoColumn >= 0 ? addId : sqlite3_last_insert_rowid(c.db);
            releaseId();
            noteAdded(*db, *t, key);
            // Only now does the add end: if the insert throws, the mode and the values set are
            // still there and update can be called again.
            mode = EditMode::None;
            hasLastModified = true;
            lastModified = key;
            // A list takes the new row at its end, whatever its filter or sort says. A paged table
            // takes it only when the window already reaches the table's end; otherwise the rows
            // between the last key held and this one would be skipped.
            if (!tableMode || (loaded && atEnd)) {
                keys.push_back(key);
                // The keys and rows lists run in parallel, so both must grow together.
                rows.push_back(Row());
                ++live;
            }
            return;
        }
        const bool any = mask.find('1') != std::string::npos;
        const qint64 key = keys[size_t(pos)];
        // Unlike an add, the edit ends before the write, so it is over even when the UPDATE
        // throws.
        mode = EditMode::None;
        // An edit with no column set runs no SQL but still counts as a success and sets
        // lastModified.
        if (any) {
            Query q(c, statement(core(), *t, false), true);
            // bindMasked returns the number of the parameter after the column values, which is
            // where the key of the WHERE clause goes.
            q.bindInt(bindMasked(q.get(), *t), key);
            ownChange(key, [&] { q.step(); });
            // Drops the cells kept for this row, which still hold the values from before the
            // update.
            rows[size_t(pos)].cells = -1;
            // No row changed means that the row has gone from the table since its key was read. It
            // is marked deleted here too, and the failure leaves lastModified as it was.
            if (sqlite3_changes(c.db) == 0) {
                rows[size_t(pos)].deleted = true;
                --live;
                fail(errors::RecordDeleted, QStringLiteral("The record is deleted."));
            }
        }
        hasLastModified = true;
        lastModified = key;
    }

    // Deletes the current row by its key and marks its entry instead of removing it, so pos and
    // the places of the other rows stay valid. An edit under way is dropped first.
    void deleteCurrent() {
        EngineCore& c = core();
        c.checkWritable(t->schema);
        cancelEdit();
        const qint64 key = currentKey();
        Query q(c,
                QLatin1String("DELETE FROM ") + t->qualified + QLatin1String(" WHERE rowid = ?"));
        q.bindInt(1, key);
        ownChange(key, [&] { q.step(); });
        const bool gone = sqlite3_changes(c.db) > 0;
        // The mark is set even when the DELETE found nothing: the row is gone either way, and the
        // caller learns of it by the failure below.
        rows[size_t(pos)].deleted = true;
        --live;
        if (!gone)
            fail(errors::RecordDeleted, QStringLiteral("The record is deleted."));
    }

    // Looks for a row that fits the criteria, from the first row or after the current one, and
    // makes it current. A paged table asks SQLite for the next id; a list has to be walked in its
    // own order.
    void find(QStringView criteria, bool fromStart) {
        SqlFilter crit = compileCriteria(criteria, *t);
        // Empty criteria fit every row; the constant keeps the WHERE clause valid.
        if (crit.sql.isEmpty())
            crit.sql = QStringLiteral("1");
        start();
        // Assumed until a row is found, so every early return below reports no match and leaves
        // the position where it was.
        noMatch = true;
        if (tableMode) {
            QString sql = QLatin1String("SELECT rowid FROM ") + t->qualified +
                          QLatin1String(" WHERE (") + crit.sql + QLatin1Char(')');
            // Before the first row there is no key to go on from, so findNext then searches from
            // the beginning like findFirst.
            const bool after = !fromStart && where != Bof;
            if (after && where == Eof)
                return;
            if (after)
                sql += QLatin1String(" AND rowid > ?");
            // The table is paged by rowid, so the smallest fitting id above the current one is the
            // next match.
            sql += QLatin1String(" ORDER BY rowid LIMIT 1");
            qint64 found = 0;
            {
                Query q(core(), sql);
                q.bindAll(crit.binds);
                // The criteria's values take the parameters from 1 on; with two of them the
                // current key is parameter 3.
                if (after)
                    q.bindInt(int(crit.binds.size()) + 1, keys[size_t(pos)]);
                if (!q.step())
                    return;
                found = q.intValue(0);
            }
            noMatch = !seekKey(found);
            return;
        }
        // The query gives the fitting ids in no set order; the walk over keys below picks the
        // first in the recordset's own sort.
        QSet<qint64> hits;
        {
            QString sql = QLatin1String("SELECT rowid FROM ") + t->qualified +
                          QLatin1String(" WHERE (") + crit.sql + QLatin1Char(')');
            // The recordset's own filter applies as well, so a listed row whose changed values no
            // longer fit it is not found.
            if (!filter.sql.isEmpty())
                sql += QLatin1String(" AND (") + filter.sql + QLatin1Char(')');
            Query q(core(), sql);
            q.bindAll(crit.binds);
            q.bindAll(filter.binds, int(crit.binds.size()) + 1);
            while (q.step())
                hits.insert(q.intValue(0));
        }
        qsizetype from = 0;
        // From row 4 the search goes on at 5; past the last row it starts at the end of the list
        // and finds nothing.
        if (!fromStart)
            from = where == Bof ? 0 : (where == Eof ? qsizetype(keys.size()) : pos + 1);
        for (qsizetype i = from; i < qsizetype(keys.size()); ++i)
            if (!rows[size_t(i)].deleted && hits.contains(keys[size_t(i)])) {
                goTo(i);
                noMatch = false;
                return;
            }
    }
};

// ---- Recordset ---------------------------------------------------------------------------

namespace {
[[noreturn]] void closedRecordset() {
    fail(errors::ObjectClosed, QStringLiteral("The recordset is closed."));
}
// Every reader passes here: kept small so that it goes inline.
inline RecordsetState& open(const std::unique_ptr<RecordsetState>& d) {
    // The pointer is empty after close, after the recordset was moved from, and for one made by
    // the default constructor.
    if (!d) [[unlikely]]
        closedRecordset();
    d->core();
    return *d;
}
} // namespace

Recordset::Recordset() = default;
Recordset::~Recordset() { close(); }
Recordset::Recordset(Recordset&&) noexcept = default;
// Closes the state held so far, which cancels its edit, before taking the other's. Without the
// check, assigning a recordset to itself would close it.
Recordset& Recordset::operator=(Recordset&& other) noexcept {
    if (this != &other) {
        close();
        d_ = std::move(other.d_);
    }
    return *this;
}
Recordset::Recordset(std::unique_ptr<RecordsetState> state) : d_(std::move(state)) {}

bool Recordset::isOpen() const { return d_ && d_->db->core; }

// Cancelling an edit needs the database, so it is left out when that was closed first. A second
// call finds no state and does nothing.
void Recordset::close() {
    if (d_ && d_->db->core)
        d_->cancelEdit();
    d_.reset();
}

QString Recordset::tableName() const { return open(d_).t->name; }

// An empty recordset is at both ends at once, so bof and eof are then both true.
bool Recordset::bof() const {
    RecordsetState& s = open(d_);
    return s.knownEmpty() || s.where == RecordsetState::Bof;
}

bool Recordset::eof() const {
    RecordsetState& s = open(d_);
    return s.knownEmpty() || s.where == RecordsetState::Eof;
}

void Recordset::moveFirst() { open(d_).moveFirst(); }
void Recordset::moveLast() { open(d_).moveLast(); }
void Recordset::moveNext() { open(d_).moveNext(); }
void Recordset::movePrevious() { open(d_).movePrevious(); }

// Goes row by row through moveNext or movePrevious, so move(-2) is two steps back. move(0) takes
// no step and so leaves an edit under way alone.
void Recordset::move(int rows) {
    RecordsetState& s = open(d_);
    for (; rows > 0; --rows)
        s.moveNext();
    for (; rows < 0; ++rows)
        s.movePrevious();
}

int Recordset::recordCount() {
    RecordsetState& s = open(d_);
    s.start();
    // With both ends in the window the count of live rows is complete; otherwise only the database
    // knows how many rows lie outside it.
    if (s.atStart && s.atEnd)
        return int(s.live);
    Query q(s.core(), QLatin1String("SELECT count(*) FROM ") + s.t->qualified);
    q.step();
    return int(q.intValue(0));
}

// Counts the rows before the current one, from 0. In a list at entry 3 with entry 1 deleted the
// answer is 2; a paged table counts the smaller rowids instead.
int Recordset::absolutePosition() {
    RecordsetState& s = open(d_);
    const qint64 key = s.currentKey();
    if (!s.tableMode) {
        int n = 0;
        for (qsizetype i = 0; i < s.pos; ++i)
            n += s.rows[size_t(i)].deleted ? 0 : 1;
        return n;
    }
    Query q(s.core(), QLatin1String("SELECT count(*) FROM ") + s.t->qualified +
                          QLatin1String(" WHERE rowid < ?"));
    q.bindInt(1, key);
    q.step();
    return int(q.intValue(0));
}

void Recordset::setAbsolutePosition(int position) {
    RecordsetState& s = open(d_);
    if (position < 0)
        fail(errors::InvalidArgument, QStringLiteral("Invalid position %1.").arg(position));
    s.start();
    if (!s.tableMode) {
        int n = 0;
        for (qsizetype i = 0; i < qsizetype(s.keys.size()); ++i) {
            if (s.rows[size_t(i)].deleted)
                continue;
            // Deleted entries do not count: with entry 1 deleted, position 1 leads to entry 2.
            if (n++ == position) {
                s.goTo(i);
                return;
            }
        }
        fail(errors::InvalidArgument, QStringLiteral("Invalid position %1.").arg(position));
    }
    // The page fetched next replaces the window, so the edit must go first; it is lost even when
    // the position proves to be past the end.
    s.leaveRow();
    s.fetchPage(RecordsetState::Page::AtOffset, position);
    // An empty page means the position lies beyond the last row. The first page is loaded again
    // and the recordset put before its first row, so it can still be used after the failure.
    if (s.keys.empty()) {
        s.fetchPage(RecordsetState::Page::First);
        s.where = RecordsetState::Bof;
        s.pos = -1;
        fail(errors::InvalidArgument, QStringLiteral("Invalid position %1.").arg(position));
    }
    // The page begins at the wanted offset, so its first entry is the row asked for.
    s.goTo(0);
}

// The bookmark is the row's key, the same number that lastModified gives, so either can be passed
// to setBookmark.
Bookmark Recordset::bookmark() const { return open(d_).currentKey(); }

void Recordset::setBookmark(Bookmark mark) {
    if (!open(d_).seekKey(mark))
        fail(errors::NotAValidBookmark, QStringLiteral("Not a valid bookmark."));
}

// Only a successful update sets this; addNew alone or a delete does not.
Bookmark Recordset::lastModified() const {
    const RecordsetState& s = open(d_);
    if (!s.hasLastModified)
        fail(errors::NoCurrentRecord, QStringLiteral("No record was stored yet."));
    return s.lastModified;
}

void Recordset::findFirst(QStringView criteria) { open(d_).find(criteria, true); }
void Recordset::findNext(QStringView criteria) { open(d_).find(criteria, false); }
bool Recordset::noMatch() const { return open(d_).noMatch; }

// Starts a new row and reserves its id at once, so the automatic column can be read before update.
// If no id can be had, the mode is set back, since an add without an id must not go on.
void Recordset::addNew() {
    RecordsetState& s = open(d_);
    s.beginEdit(EditMode::Add);
    if (s.t->autoColumn >= 0) {
        try {
            s.reserveId();
        } catch (...) {
            s.mode = EditMode::None;
            throw;
        }
    }
}

void Recordset::edit() {
    RecordsetState& s = open(d_);
    s.cancelEdit();
    // Called for its effect alone: without a current row it must fail here, before an edit begins
    // that update would write to keys[pos].
    s.currentRow();
    s.beginEdit(EditMode::InProgress);
}

void Recordset::update() { open(d_).update(); }

// On a closed recordset this does nothing, where the other edit calls fail.
void Recordset::cancelUpdate() {
    if (d_)
        d_->cancelEdit();
}

void Recordset::deleteCurrent() { open(d_).deleteCurrent(); }

EditMode Recordset::editMode() const { return open(d_).mode; }

int Recordset::fieldCount() const { return int(open(d_).t->columns.size()); }
QString Recordset::fieldName(int index) const { return open(d_).col(index).name; }
FieldType Recordset::fieldType(int index) const { return open(d_).col(index).type; }
int Recordset::fieldIndex(QAnyStringView name) const { return open(d_).t->require(name); }

QVariant Recordset::value(int index) const { return open(d_).value(index); }
QVariant Recordset::value(QAnyStringView name) const { return value(fieldIndex(name)); }

bool Recordset::isNull(int index) const {
    RecordsetState& s = open(d_);
    RowView row{};
    if (const Cell* c = s.cell(index, &row))
        return c->kind == Cell::Null;
    return s.value(index).isNull();
}
bool Recordset::isNull(QAnyStringView name) const { return isNull(fieldIndex(name)); }

// Tries the kept cell, then the stored cell, and only then builds a QVariant. Text and bytes are
// decoded as UTF-8 directly, null gives a null string, and other kinds fall through to toText,
// which formats by the column.
QString Recordset::getText(int index) const {
    RecordsetState& s = open(d_);
    const char* bytes = nullptr;
    if (const Cell* c = s.keptCell(index, &bytes)) {
        if (c->kind == Cell::Text || c->kind == Cell::Bytes)
            return QString::fromUtf8(bytes + c->off, c->len);
        if (c->kind == Cell::Null)
            return QString();
    }
    RowView row{};
    if (const Cell* c = s.cell(index, &row)) {
        if (c->kind == Cell::Text || c->kind == Cell::Bytes)
            return QString::fromUtf8(row.bytes + c->off, c->len);
        if (c->kind == Cell::Null)
            return QString();
    }
    return toText(s.value(index), s.col(index));
}
QString Recordset::getText(QAnyStringView name) const { return getText(fieldIndex(name)); }

namespace {
// Null reads as 0, and a number outside lo to hi is reported as an overflow, never cut short.
// Reals, texts and values set by an edit are converted by toWhole within the same limits.
qint64 wholeOf(RecordsetState& s, int index, qint64 lo, qint64 hi) {
    if (s.mode == EditMode::Add && index == s.t->autoColumn) {
        // The id kept for the row being added.
        if (s.addId < lo || s.addId > hi)
            overflow(s.t->columns[size_t(index)].name);
        return s.addId;
    }
    RowView row{};
    if (const Cell* c = s.cell(index, &row)) {
        if (c->kind == Cell::Null)
            return 0;
        if (c->kind == Cell::Int) {
            if (c->i < lo || c->i > hi)
                overflow(s.col(index).name);
            return c->i;
        }
    }
    return toWhole(s.value(index), lo, hi, s.col(index).name);
}
} // namespace

namespace {
// A whole number of the current row the quick way (see keptCell), checked as wholeOf checks it.
template <class Int> Int keptWhole(RecordsetState& s, int index) {
    const char* bytes = nullptr;
    if (const Cell* c = s.keptCell(index, &bytes)) {
        if (c->kind == Cell::Null)
            return 0;
        // A number that does not fit falls through to wholeOf, which raises the error: getInt16 on
        // 40000 fails this test, since the limit is 32767, and then overflows there.
        if (c->kind == Cell::Int && c->i >= std::numeric_limits<Int>::min() &&
            c->i <= std::numeric_limits<Int>::max())
            return Int(c->i);
    }
    return Int(wholeOf(s, index, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max()));
}
} // namespace

int16_t Recordset::getInt16(int index) const { return keptWhole<int16_t>(open(d_), index); }
int16_t Recordset::getInt16(QAnyStringView name) const { return getInt16(fieldIndex(name)); }

int32_t Recordset::getInt32(int index) const { return keptWhole<int32_t>(open(d_), index); }
int32_t Recordset::getInt32(QAnyStringView name) const { return getInt32(fieldIndex(name)); }

// Whole numbers and reals are taken from the cell as they are; texts and values of an edit go
// through toNumber. Null reads as 0.0, so a caller who must tell the two apart has to ask isNull.
double Recordset::getDouble(int index) const {
    RecordsetState& s = open(d_);
    const char* bytes = nullptr;
    if (const Cell* c = s.keptCell(index, &bytes)) {
        if (c->kind == Cell::Real)
            return c->d;
        if (c->kind == Cell::Int)
            return double(c->i);
        if (c->kind == Cell::Null)
            return 0.0;
    }
    RowView row{};
    if (const Cell* c = s.cell(index, &row)) {
        switch (c->kind) {
        case Cell::Null:
            return 0.0;
        case Cell::Int:
            return double(c->i);
        case Cell::Real:
            return c->d;
        default:
            break;
        }
    }
    const QVariant& v = s.value(index);
    return v.isNull() ? 0.0 : toNumber(v, s.col(index).name);
}
double Recordset::getDouble(QAnyStringView name) const { return getDouble(fieldIndex(name)); }

float Recordset::getSingle(int index) const { return float(getDouble(index)); }
float Recordset::getSingle(QAnyStringView name) const { return getSingle(fieldIndex(name)); }

// Text is given as its UTF-8 bytes, so the length can exceed the number of characters.
QByteArray Recordset::getBytes(int index) const {
    const QVariant& v = open(d_).value(index);
    return v.typeId() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
}
QByteArray Recordset::getBytes(QAnyStringView name) const { return getBytes(fieldIndex(name)); }

void Recordset::setValue(int index, const QVariant& v) {
    RecordsetState& s = open(d_);
    // The result is not used: the call is there to check the index, because set takes it as valid
    // and indexes its lists directly.
    s.col(index);
    s.set(index, v);
}
void Recordset::setValue(QAnyStringView name, const QVariant& v) {
    RecordsetState& s = open(d_);
    s.set(s.t->require(name), v);
}
// A null counts as a value set, so update writes it; a column never set is left out of the
// statement.
void Recordset::setNull(int index) { setValue(index, QVariant()); }
void Recordset::setNull(QAnyStringView name) { setNull(fieldIndex(name)); }

// ---- Long values in pieces ---------------------------------------------------------------

qint64 Recordset::fieldSize(QAnyStringView name) const {
    RecordsetState& s = open(d_);
    const int i = s.t->require(name);
    // A value set by the edit is measured as UTF-8 bytes, not characters, to agree with the
    // offsets of getChunk: a lone "é" has size 2.
    if (s.mode != EditMode::None && s.editSet[size_t(i)]) {
        const QVariant v = s.editVals[size_t(i)].variant();
        return v.typeId() == QMetaType::QString ? v.toString().toUtf8().size()
                                                : v.toByteArray().size();
    }
    if (s.mode == EditMode::Add)
        return 0;
    return BlobReader(*s.db, *s.t, s.currentKey(), i).size();
}

QByteArray Recordset::getChunk(QAnyStringView name, qint64 offset, int length) const {
    RecordsetState& s = open(d_);
    const int i = s.t->require(name);
    if (offset < 0 || length < 0)
        fail(errors::InvalidArgument,
             QStringLiteral("Invalid piece %1, %2.").arg(offset).arg(length));
    if (s.mode != EditMode::None && s.editSet[size_t(i)]) {
        const QVariant v = s.editVals[size_t(i)].variant();
        const QByteArray all =
            v.typeId() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
        // The piece is cut off at the end of the value: from 10 bytes, offset 8 and length 5 give
        // the last 2, and an offset past the end gives none.
        return all.mid(offset, length);
    }
    if (s.mode == EditMode::Add)
        return {};
    return BlobReader(*s.db, *s.t, s.currentKey(), i).read(offset, length);
}

void Recordset::appendChunk(QAnyStringView name, const QByteArray& bytes) {
    RecordsetState& s = open(d_);
    const int i = s.t->require(name);
    const ColumnInfo& c = s.t->columns[size_t(i)];
    if (s.mode == EditMode::None)
        fail(errors::UpdateWithoutEdit, QStringLiteral("Update without AddNew or Edit."));
    if (!c.isBlob() && !c.isText())
        fail(errors::DataTypeConversion,
             QStringLiteral("Field '%1' holds no long value.").arg(c.name));
    EditValue& v = s.editVals[size_t(i)];
    // Pieces are joined only to bytes this edit already holds. The first piece replaces the stored
    // value: with "abc" stored, appending "d" and then "e" makes "de".
    if (s.editSet[size_t(i)] && v.kind == EditValue::Bytes) {
        v.bytes += bytes;
    } else {
        v.clear();
        v.kind = EditValue::Bytes;
        v.bytes = bytes;
    }
    s.editSet[size_t(i)] = 1;
}

// ---- Database queries --------------------------------------------------------------------

namespace {
// The state of a dynaset over `table` with its criteria and sort compiled, not yet run.
std::unique_ptr<RecordsetState> dynasetState(const std::shared_ptr<DatabaseState>& db,
                                             QStringView table, QStringView criteria,
                                             QStringView sort, const QVariantList& values) {
    DatabaseState& d = requireOpen(db);
    auto s = std::make_unique<RecordsetState>();
    s->db = db;
    s->t = d.table(table);
    s->plan = dynasetPlan(criteria, sort, *s->t, values, &s->filter);
    s->order = s->plan->order;
    return s;
}
// Runs the dynaset's query; its first row is current.
void runDynaset(RecordsetState& s) {
    s.runQuery();
    // With no rows pos is still 0 but points at nothing, so it is the Eof state that keeps readers
    // away.
    s.where = s.keys.empty() ? RecordsetState::Eof : RecordsetState::AtRow;
    s.pos = 0;
}
} // namespace

Recordset Database::openRecordset(QStringView table, QStringView criteria, QStringView sort,
                                  const QVariantList& values) const {
    auto s = dynasetState(d_, table, criteria, sort, values);
    // Without filter or sort the rows are simply the table in rowid order, so no query runs here
    // and pages are read when first needed.
    s->tableMode = s->filter.sql.isEmpty() && s->order.isEmpty();
    if (!s->tableMode)
        runDynaset(*s);
    return Recordset(std::move(s));
}

Recordset Database::openKeys(QStringView table, QStringView criteria, QStringView sort,
                             const QVariantList& values) const {
    auto s = dynasetState(d_, table, criteria, sort, values);
    s->keysOnly = true;
    // The query reads the row ids, and the texts sorted by for the check of their order.
    s->keysList = QStringLiteral("rowid");
    for (int& at : s->order.textColumns) {
        s->keysList +=
            QLatin1String(", ") + s->t->columns[size_t(s->t->cachedColumns[size_t(at - 1)])].ident;
        // The sort's text columns are renumbered to their places in the short select list, where
        // rowid is column 0. The commas so far give the place: "rowid, a" has one, so the first
        // text column becomes 1 and the next 2.
        at = int(s->keysList.count(QLatin1Char(',')));
    }
    runDynaset(*s);
    return Recordset(std::move(s));
}

// Deletes every row that fits and returns how many went. Empty criteria add no WHERE clause, so
// the whole table is emptied.
int Database::deleteRows(QStringView table, QStringView criteria) const {
    DatabaseState& d = requireOpen(d_);
    EngineCore& c = d.engine();
    const auto t = d.table(table);
    c.checkWritable(t->schema);
    const SqlFilter f = compileCriteria(criteria, *t);
    QString sql = QLatin1String("DELETE FROM ") + t->qualified;
    if (!f.sql.isEmpty())
        sql += QLatin1String(" WHERE ") + f.sql;
    Query q(c, sql);
    q.bindAll(f.binds);
    q.step();
    c.changedTable(*t);
    return sqlite3_changes(c.db);
}

int Database::countRows(QStringView table, QStringView criteria) const {
    DatabaseState& d = requireOpen(d_);
    const auto t = d.table(table);
    const SqlFilter f = compileCriteria(criteria, *t);
    QString sql = QLatin1String("SELECT count(*) FROM ") + t->qualified;
    if (!f.sql.isEmpty())
        sql += QLatin1String(" WHERE ") + f.sql;
    Query q(d.engine(), sql);
    q.bindAll(f.binds);
    q.step();
    return int(q.intValue(0));
}

QStringList Database::queryPlan(QStringView table, QStringView criteria, QStringView sort) const {
    DatabaseState& d = requireOpen(d_);
    const auto t = d.table(table);
    const SqlFilter f = compileCriteria(criteria, *t);
    Statement st(d.engine().db, QLatin1String("EXPLAIN QUERY PLAN ") +
                                    selectSql(*t, f, compileSort(sort, *t).order));
    // SQLite numbers parameters from 1, the list of values from 0.
    for (int i = 0; i < f.binds.size(); ++i)
        st.bind(i + 1, f.binds[i]);
    QStringList out;
    // Each result row is one step of the plan, and column 3 holds its readable description.
    while (st.step())
        out << st.value(3).toString();
    return out;
}

} // namespace platform::dao
