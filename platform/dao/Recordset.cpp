// Dynaset recordsets: the row window (RowWindow.h) with the edit of its current row, the
// readers and writers of its columns, and the queries of a database that give recordsets.
#include "platform/dao/RowWindow.h"

#include <QDate>
#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

namespace platform::dao {

using namespace detail;

namespace {

[[noreturn]] void conversion(const QVariant& v, const QString& column) {
    fail(errors::DataTypeConversion,
         QStringLiteral("Data type conversion error: '%1' for field '%2'.")
             .arg(v.toString(), column));
}

[[noreturn]] void overflow(const QString& column) {
    fail(errors::Overflow, QStringLiteral("Overflow in field '%1'.").arg(column));
}

double toNumber(const QVariant& v, const QString& column) {
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? -1.0 : 0.0;
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return -1.0;
        if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return 0.0;
        bool ok = false;
        const double d = QLocale::c().toDouble(s, &ok);
        if (!ok)
            conversion(v, column);
        return d;
    }
    case QMetaType::QByteArray:
        conversion(v, column);
    case QMetaType::Double:
        return *static_cast<const double*>(v.constData());
    case QMetaType::Float:
        return double(*static_cast<const float*>(v.constData()));
    case QMetaType::Int:
        return double(*static_cast<const int*>(v.constData()));
    default: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            conversion(v, column);
        return d;
    }
    }
}

qint64 toWhole(const QVariant& v, qint64 lo, qint64 hi, const QString& column) {
    if (v.isNull())
        return 0;
    qint64 n;
    switch (v.typeId()) {
    case QMetaType::Int:
        n = *static_cast<const int*>(v.constData());
        break;
    case QMetaType::LongLong:
        n = *static_cast<const qlonglong*>(v.constData());
        break;
    case QMetaType::Short:
        n = *static_cast<const short*>(v.constData());
        break;
    case QMetaType::UInt:
        n = *static_cast<const uint*>(v.constData());
        break;
    default: {
        const double d = std::nearbyint(toNumber(v, column)); // half to even
        if (!(d >= double(lo) && d <= double(hi)))
            overflow(column);
        n = qint64(d);
        break;
    }
    }
    if (n < lo || n > hi)
        overflow(column);
    return n;
}

QString toText(const QVariant& v, const ColumnInfo& c) {
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::QString:
        return v.toString();
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    case QMetaType::Double:
        return c.type == FieldType::Single ? QString::number(float(v.toDouble()), 'g', 7)
                                           : QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

// The value as the column stores it.
QVariant toColumn(const ColumnInfo& c, const QVariant& v) {
    if (v.isNull())
        return QVariant();
    switch (c.type) {
    case FieldType::Boolean:
        return qlonglong(toNumber(v, c.name) != 0.0 ? -1 : 0);
    case FieldType::Byte:
        return qlonglong(toWhole(v, 0, 255, c.name));
    case FieldType::Integer:
        return qlonglong(toWhole(v, INT16_MIN, INT16_MAX, c.name));
    case FieldType::Long:
        return qlonglong(toWhole(v, INT32_MIN, INT32_MAX, c.name));
    case FieldType::Single: {
        const double d = toNumber(v, c.name);
        if (std::isfinite(d) && std::fabs(d) > double(FLT_MAX))
            overflow(c.name);
        return double(float(d));
    }
    case FieldType::Double:
        return toNumber(v, c.name);
    case FieldType::Date:
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(Qt::ISODate);
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return v.toString();
    case FieldType::Text:
    case FieldType::Memo:
        return toText(v, c);
    case FieldType::LongBinary:
        return v.typeId() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
    }
    return v;
}

} // namespace

struct RecordsetState : RowWindow {
    EditMode mode = EditMode::None;
    std::vector<QVariant> editVals;
    std::vector<char> editSet;
    qint64 addId = 0;
    QString reserveKey;
    bool hasLastModified = false;
    qint64 lastModified = 0;
    bool noMatch = false;

    RecordsetState() = default;
    RecordsetState(const RecordsetState&) = delete;
    RecordsetState& operator=(const RecordsetState&) = delete;

    void leaveRow() override { cancelEdit(); }

    QVariant storedBlob(int i) {
        const qint64 key = currentKey();
        Query q(core(), QLatin1String("SELECT ") + quoteIdent(t->columns[size_t(i)].name) +
                            QLatin1String(" FROM ") + t->qualified +
                            QLatin1String(" WHERE rowid = ?"));
        q.bindInt(1, key);
        return q.step() ? q.value(0) : QVariant();
    }

    // The value of column i as the readers see it; valid until the next call.
    const QVariant& value(int i) {
        const ColumnInfo& c = col(i);
        if (mode != EditMode::None && editSet[size_t(i)]) {
            const QVariant& v = editVals[size_t(i)];
            if (!(c.isText() && v.typeId() == QMetaType::QByteArray))
                return v;
            scratch = toText(v, c);
            return scratch;
        }
        if (mode == EditMode::Add) {
            scratch = i == t->autoColumn ? QVariant(qlonglong(addId)) : QVariant();
            return scratch;
        }
        if (c.isBlob()) {
            scratch = storedBlob(i);
            return scratch;
        }
        const RowView r = rowWith(i);
        scratch = cellValue(r, r.cells[i]);
        return scratch;
    }
    QVariant scratch;

    // The stored cell of column i of the current row, or nullptr when the readers must see
    // a value set by an edit, a row being added or a long binary (then `value` gives it).
    const Cell* cell(int i, RowView* row) {
        if (col(i).isBlob() || mode == EditMode::Add ||
            (mode == EditMode::InProgress && editSet[size_t(i)]))
            return nullptr;
        *row = rowWith(i);
        return &row->cells[i];
    }

    // ---- changes ----

    void cancelEdit() {
        if (mode == EditMode::Add)
            releaseId();
        mode = EditMode::None;
    }

    void beginEdit(EditMode m) {
        cancelEdit();
        // Only the values the last edit set need clearing: a wide table is edited row after
        // row in a conversion.
        if (editVals.size() != t->columns.size()) {
            editVals.assign(t->columns.size(), QVariant());
            editSet.assign(t->columns.size(), 0);
        } else {
            for (size_t i = 0; i < editSet.size(); ++i)
                if (editSet[i]) {
                    editVals[i] = QVariant();
                    editSet[i] = 0;
                }
        }
        mode = m;
    }

    void reserveId() {
        EngineCore& c = core();
        if (reserveKey.isEmpty())
            reserveKey = db->alias + QLatin1Char('|') + t->name.toLower();
        qint64 next = 0;
        const auto known = c.transLevel > 0 ? c.nextIds.find(reserveKey) : c.nextIds.end();
        if (known != c.nextIds.end()) {
            next = known.value()++;
        } else {
            Query q(
                c, QStringLiteral(
                       "SELECT max(ifnull((SELECT seq FROM %1.sqlite_sequence WHERE name = ?), 0), "
                       "ifnull((SELECT max(rowid) FROM %2), 0))")
                       .arg(db->alias, t->qualified));
            q.bind(1, t->name);
            q.step();
            next = q.intValue(0) + 1;
            const auto it = c.reservedIds.constFind(reserveKey);
            if (it != c.reservedIds.constEnd() && it.value() >= next)
                next = it.value() + 1;
        }
        if (next > INT32_MAX)
            fail(errors::Overflow, QStringLiteral("Table '%1' has used every id.").arg(t->name));
        qint64& reserved = c.reservedIds[reserveKey];
        reserved = std::max(next, reserved);
        addId = next;
    }

    void releaseId() {
        if (t->autoColumn < 0 || !db->core)
            return;
        auto& ids = db->core->reservedIds;
        const auto it = ids.find(reserveKey);
        if (it != ids.end() && it.value() == addId)
            ids.erase(it);
    }

    void bindEdit(Query& q, int index, int column) {
        const ColumnInfo& c = t->columns[size_t(column)];
        const QVariant& v = editVals[size_t(column)];
        // The buffer holds what toColumn made of the values set: nothing (Null), whole
        // numbers, doubles, texts or bytes; they are bound without asking the variant again.
        sqlite3_stmt* st = q.get();
        switch (v.typeId()) {
        case QMetaType::UnknownType:
            check(sqlite3_db_handle(st), sqlite3_bind_null(st, index));
            return;
        case QMetaType::LongLong:
            check(sqlite3_db_handle(st),
                  sqlite3_bind_int64(st, index, *static_cast<const qlonglong*>(v.constData())));
            return;
        case QMetaType::Double:
            check(sqlite3_db_handle(st),
                  sqlite3_bind_double(st, index, *static_cast<const double*>(v.constData())));
            return;
        case QMetaType::QByteArray:
            if (c.isText()) {
                q.bind(index, toText(v, c));
                return;
            }
            break;
        default:
            break;
        }
        q.bind(index, v);
    }

    // The statement that writes the columns of `mask` ('1' for each written column): the one
    // used last when it writes the same columns, else the table's statement for them.
    std::string mask;

    sqlite3_stmt* writer(TableInfo::Writer& w, QHash<QByteArray, QString>& sqlCache,
                         QString (*build)(const TableInfo&, const std::string&)) {
        EngineCore& c = core();
        if (w.st && w.stmtGen == c.stmtGen && w.mask == mask)
            return w.st;
        const QByteArray key = QByteArray::fromStdString(mask);
        QString sql = sqlCache.value(key);
        if (sql.isEmpty()) {
            sql = build(*t, mask);
            sqlCache.insert(key, sql);
        }
        w.st = c.prepare(sql);
        w.stmtGen = c.stmtGen;
        w.mask = mask;
        return w.st;
    }

    static QString insertSql(const TableInfo& t, const std::string& mask) {
        QStringList names, marks;
        for (size_t i = 0; i < mask.size(); ++i)
            if (mask[i] == '1') {
                names << quoteIdent(t.columns[i].name);
                marks << QStringLiteral("?");
            }
        return names.isEmpty()
                   ? QLatin1String("INSERT INTO ") + t.qualified + QLatin1String(" DEFAULT VALUES")
                   : QLatin1String("INSERT INTO ") + t.qualified + QLatin1String(" (") +
                         names.join(QLatin1String(", ")) + QLatin1String(") VALUES (") +
                         marks.join(QLatin1String(", ")) + QLatin1Char(')');
    }

    static QString updateSql(const TableInfo& t, const std::string& mask) {
        QStringList sets;
        for (size_t i = 0; i < mask.size(); ++i)
            if (mask[i] == '1')
                sets << quoteIdent(t.columns[i].name) + QLatin1String(" = ?");
        return QLatin1String("UPDATE ") + t.qualified + QLatin1String(" SET ") +
               sets.join(QLatin1String(", ")) + QLatin1String(" WHERE rowid = ?");
    }

    void update() {
        EngineCore& c = core();
        c.checkWritable();
        const int n = int(t->columns.size());
        if (mode == EditMode::None)
            fail(errors::UpdateWithoutEdit, QStringLiteral("Update without AddNew or Edit."));
        mask.assign(size_t(n), '0');
        for (int i = 0; i < n; ++i)
            if (editSet[size_t(i)] || (mode == EditMode::Add && i == t->autoColumn))
                mask[size_t(i)] = '1';
        if (mode == EditMode::Add) {
            {
                // Every parameter is bound on every use.
                Query q(c, writer(t->lastInsert, t->insertSql, insertSql), true);
                int b = 1;
                for (int i = 0; i < n; ++i) {
                    if (mask[size_t(i)] != '1')
                        continue;
                    if (i == t->autoColumn)
                        q.bindInt(b++, addId);
                    else
                        bindEdit(q, b++, i);
                }
                ownChange(0, [&] { q.step(); });
            }
            const qint64 key = t->autoColumn >= 0 ? addId : sqlite3_last_insert_rowid(c.db);
            releaseId();
            if (t->autoColumn >= 0 && c.transLevel > 0) {
                const qint64 reserved = c.reservedIds.value(reserveKey);
                qint64& nextId = c.nextIds[reserveKey];
                nextId = std::max({key, reserved, nextId - 1}) + 1;
            }
            mode = EditMode::None;
            hasLastModified = true;
            lastModified = key;
            if (!tableMode || (loaded && atEnd)) {
                keys.push_back(key);
                rows.push_back(Row());
                ++live;
            }
            return;
        }
        const bool any = mask.find('1') != std::string::npos;
        const qint64 key = keys[size_t(pos)];
        mode = EditMode::None;
        if (any) {
            Query q(c, writer(t->lastUpdate, t->updateSql, updateSql), true);
            int b = 1;
            for (int i = 0; i < n; ++i)
                if (mask[size_t(i)] == '1')
                    bindEdit(q, b++, i);
            q.bindInt(b, key);
            ownChange(key, [&] { q.step(); });
            rows[size_t(pos)].cells = -1;
            if (sqlite3_changes(c.db) == 0) {
                rows[size_t(pos)].deleted = true;
                --live;
                fail(errors::RecordDeleted, QStringLiteral("The record is deleted."));
            }
        }
        hasLastModified = true;
        lastModified = key;
    }

    void deleteCurrent() {
        EngineCore& c = core();
        c.checkWritable();
        cancelEdit();
        const qint64 key = currentKey();
        Query q(c,
                QLatin1String("DELETE FROM ") + t->qualified + QLatin1String(" WHERE rowid = ?"));
        q.bindInt(1, key);
        ownChange(key, [&] { q.step(); });
        const bool gone = sqlite3_changes(c.db) > 0;
        rows[size_t(pos)].deleted = true;
        --live;
        if (!gone)
            fail(errors::RecordDeleted, QStringLiteral("The record is deleted."));
    }

    void find(QStringView criteria, bool fromStart) {
        SqlFilter crit = compileCriteria(criteria, *t);
        if (crit.sql.isEmpty())
            crit.sql = QStringLiteral("1");
        start();
        noMatch = true;
        if (tableMode) {
            QString sql = QLatin1String("SELECT rowid FROM ") + t->qualified +
                          QLatin1String(" WHERE (") + crit.sql + QLatin1Char(')');
            const bool after = !fromStart && where != Bof;
            if (after && where == Eof)
                return;
            if (after)
                sql += QLatin1String(" AND rowid > ?");
            sql += QLatin1String(" ORDER BY rowid LIMIT 1");
            qint64 found = 0;
            {
                Query q(core(), sql);
                q.bindAll(crit.binds);
                if (after)
                    q.bindInt(int(crit.binds.size()) + 1, keys[size_t(pos)]);
                if (!q.step())
                    return;
                found = q.intValue(0);
            }
            noMatch = !seekKey(found);
            return;
        }
        QSet<qint64> hits;
        {
            QString sql = QLatin1String("SELECT rowid FROM ") + t->qualified +
                          QLatin1String(" WHERE (") + crit.sql + QLatin1Char(')');
            if (!filter.sql.isEmpty())
                sql += QLatin1String(" AND (") + filter.sql + QLatin1Char(')');
            Query q(core(), sql);
            q.bindAll(crit.binds);
            q.bindAll(filter.binds, int(crit.binds.size()) + 1);
            while (q.step())
                hits.insert(q.intValue(0));
        }
        qsizetype from = 0;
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
RecordsetState& open(const std::unique_ptr<RecordsetState>& d) {
    if (!d)
        fail(errors::ObjectClosed, QStringLiteral("The recordset is closed."));
    d->core();
    return *d;
}
} // namespace

Recordset::Recordset() = default;
Recordset::~Recordset() { close(); }
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&& other) noexcept {
    if (this != &other) {
        close();
        d_ = std::move(other.d_);
    }
    return *this;
}
Recordset::Recordset(std::unique_ptr<RecordsetState> state) : d_(std::move(state)) {}

bool Recordset::isOpen() const { return d_ && d_->db->core; }

void Recordset::close() {
    if (d_ && d_->db->core)
        d_->cancelEdit();
    d_.reset();
}

QString Recordset::tableName() const { return open(d_).t->name; }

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
    if (s.atStart && s.atEnd)
        return int(s.live);
    Query q(s.core(), QLatin1String("SELECT count(*) FROM ") + s.t->qualified);
    q.step();
    return int(q.intValue(0));
}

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
            if (n++ == position) {
                s.goTo(i);
                return;
            }
        }
        fail(errors::InvalidArgument, QStringLiteral("Invalid position %1.").arg(position));
    }
    s.leaveRow();
    s.fetchPage(RecordsetState::Page::AtOffset, position);
    if (s.keys.empty()) {
        s.fetchPage(RecordsetState::Page::First);
        s.where = RecordsetState::Bof;
        s.pos = -1;
        fail(errors::InvalidArgument, QStringLiteral("Invalid position %1.").arg(position));
    }
    s.goTo(0);
}

Bookmark Recordset::bookmark() const { return open(d_).currentKey(); }

void Recordset::setBookmark(Bookmark mark) {
    if (!open(d_).seekKey(mark))
        fail(errors::NotAValidBookmark, QStringLiteral("Not a valid bookmark."));
}

Bookmark Recordset::lastModified() const {
    const RecordsetState& s = open(d_);
    if (!s.hasLastModified)
        fail(errors::NoCurrentRecord, QStringLiteral("No record was stored yet."));
    return s.lastModified;
}

void Recordset::findFirst(QStringView criteria) { open(d_).find(criteria, true); }
void Recordset::findNext(QStringView criteria) { open(d_).find(criteria, false); }
bool Recordset::noMatch() const { return open(d_).noMatch; }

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
    s.currentRow();
    s.beginEdit(EditMode::InProgress);
}

void Recordset::update() { open(d_).update(); }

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

QString Recordset::getText(int index) const {
    RecordsetState& s = open(d_);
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
qint64 wholeOf(RecordsetState& s, int index, qint64 lo, qint64 hi) {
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

int16_t Recordset::getInt16(int index) const {
    return int16_t(wholeOf(open(d_), index, INT16_MIN, INT16_MAX));
}
int16_t Recordset::getInt16(QAnyStringView name) const { return getInt16(fieldIndex(name)); }

int32_t Recordset::getInt32(int index) const {
    return int32_t(wholeOf(open(d_), index, INT32_MIN, INT32_MAX));
}
int32_t Recordset::getInt32(QAnyStringView name) const { return getInt32(fieldIndex(name)); }

double Recordset::getDouble(int index) const {
    RecordsetState& s = open(d_);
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

QByteArray Recordset::getBytes(int index) const {
    const QVariant& v = open(d_).value(index);
    return v.typeId() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
}
QByteArray Recordset::getBytes(QAnyStringView name) const { return getBytes(fieldIndex(name)); }

void Recordset::setValue(int index, const QVariant& v) {
    RecordsetState& s = open(d_);
    const ColumnInfo& c = s.col(index);
    if (s.mode == EditMode::None)
        fail(errors::UpdateWithoutEdit, QStringLiteral("Update without AddNew or Edit."));
    if (index == s.t->autoColumn)
        fail(errors::FieldNotUpdatable,
             QStringLiteral("Field '%1' cannot be updated.").arg(c.name));
    s.editVals[size_t(index)] = toColumn(c, v);
    s.editSet[size_t(index)] = 1;
}
void Recordset::setValue(QAnyStringView name, const QVariant& v) { setValue(fieldIndex(name), v); }
void Recordset::setNull(int index) { setValue(index, QVariant()); }
void Recordset::setNull(QAnyStringView name) { setNull(fieldIndex(name)); }

// ---- Long values in pieces ---------------------------------------------------------------

namespace {

// The stored value of a column opened for reading in pieces; null when the column is Null.
class BlobReader {
public:
    BlobReader(RecordsetState& s, int column) {
        EngineCore& c = s.core();
        const qint64 key = s.currentKey();
        const ColumnInfo& col = s.t->columns[size_t(column)];
        {
            Query q(c, QLatin1String("SELECT typeof(") + quoteIdent(col.name) +
                           QLatin1String(") FROM ") + s.t->qualified +
                           QLatin1String(" WHERE rowid = ?"));
            q.bindInt(1, key);
            if (!q.step())
                fail(errors::RecordDeleted, QStringLiteral("The record is deleted."));
            const QString type = q.value(0).toString();
            if (type == QLatin1String("null"))
                return;
            if (type != QLatin1String("blob") && type != QLatin1String("text"))
                fail(errors::DataTypeConversion,
                     QStringLiteral("Field '%1' holds no long value.").arg(col.name));
        }
        check(c.db, sqlite3_blob_open(c.db, s.db->alias.toUtf8().constData(),
                                      s.t->name.toUtf8().constData(), col.name.toUtf8().constData(),
                                      key, 0, &blob_));
        db_ = c.db;
    }
    ~BlobReader() { sqlite3_blob_close(blob_); }
    BlobReader(const BlobReader&) = delete;
    BlobReader& operator=(const BlobReader&) = delete;
    qint64 size() const { return blob_ ? sqlite3_blob_bytes(blob_) : 0; }
    QByteArray read(qint64 offset, int length) const {
        const qint64 n = std::clamp<qint64>(size() - offset, 0, length);
        QByteArray out(n, Qt::Uninitialized);
        if (n > 0)
            check(db_, sqlite3_blob_read(blob_, out.data(), int(n), int(offset)));
        return out;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_blob* blob_ = nullptr;
};

} // namespace

qint64 Recordset::fieldSize(QAnyStringView name) const {
    RecordsetState& s = open(d_);
    const int i = s.t->require(name);
    if (s.mode != EditMode::None && s.editSet[size_t(i)]) {
        const QVariant& v = s.editVals[size_t(i)];
        return v.typeId() == QMetaType::QString ? v.toString().toUtf8().size()
                                                : v.toByteArray().size();
    }
    if (s.mode == EditMode::Add)
        return 0;
    return BlobReader(s, i).size();
}

QByteArray Recordset::getChunk(QAnyStringView name, qint64 offset, int length) const {
    RecordsetState& s = open(d_);
    const int i = s.t->require(name);
    if (offset < 0 || length < 0)
        fail(errors::InvalidArgument,
             QStringLiteral("Invalid piece %1, %2.").arg(offset).arg(length));
    if (s.mode != EditMode::None && s.editSet[size_t(i)]) {
        const QVariant& v = s.editVals[size_t(i)];
        const QByteArray all =
            v.typeId() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
        return all.mid(offset, length);
    }
    if (s.mode == EditMode::Add)
        return {};
    return BlobReader(s, i).read(offset, length);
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
    QVariant& v = s.editVals[size_t(i)];
    if (s.editSet[size_t(i)] && v.typeId() == QMetaType::QByteArray) {
        QByteArray all = v.toByteArray();
        all += bytes;
        v = all;
    } else {
        v = bytes;
    }
    s.editSet[size_t(i)] = 1;
}

// ---- Database queries --------------------------------------------------------------------

Recordset Database::openRecordset(QStringView table, QStringView criteria, QStringView sort,
                                  const QVariantList& values) const {
    DatabaseState& d = requireOpen(d_);
    auto s = std::make_unique<RecordsetState>();
    s->db = d_;
    s->t = d.table(table);
    s->filter = compileCriteria(criteria, *s->t, values);
    s->order = compileSort(sort, *s->t);
    s->tableMode = s->filter.sql.isEmpty() && s->order.isEmpty();
    if (!s->tableMode) {
        s->runQuery();
        s->where = s->keys.empty() ? RecordsetState::Eof : RecordsetState::AtRow;
        s->pos = 0;
    }
    return Recordset(std::move(s));
}

int Database::deleteRows(QStringView table, QStringView criteria) const {
    DatabaseState& d = requireOpen(d_);
    EngineCore& c = d.engine();
    c.checkWritable();
    const auto t = d.table(table);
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
    for (int i = 0; i < f.binds.size(); ++i)
        st.bind(i + 1, f.binds[i]);
    QStringList out;
    while (st.step())
        out << st.value(3).toString();
    return out;
}

} // namespace platform::dao
