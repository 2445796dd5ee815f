// Table, field and index definitions, and what the layer knows of each table.
#include "platform/dao/Internal.h"

#include <QSet>

#include <algorithm>
#include <cstring>

namespace platform::dao {

using namespace detail;

// Compares names without regard to case across Unicode and returns the first match, or nullptr.
// The pointer leads into `fields`, so it holds only until that list is changed.
const FieldDef* TableDef::field(QStringView fieldName) const {
    for (const FieldDef& f : fields)
        if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

namespace detail {

// ---- Types -------------------------------------------------------------------------------

void typeFromDeclared(const QString& declared, FieldType* type, int* size) {
    // Splits the declaration at the first parenthesis: " varchar(40) " becomes base "VARCHAR" with
    // n = 40. With no parenthesis, or with text that is not a number in it, n stays 0.
    const QString up = declared.trimmed().toUpper();
    const qsizetype paren = up.indexOf(QLatin1Char('('));
    const QString base = (paren < 0 ? up : up.left(paren)).trimmed();
    int n = 0;
    // n matters only to the exact text names below; the other branches leave it unused.
    if (paren >= 0)
        n = up.mid(paren + 1, up.indexOf(QLatin1Char(')'), paren) - paren - 1).trimmed().toInt();
    *size = 0;
    auto is = [&](std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (base == QLatin1String(name))
                return true;
        return false;
    };
    // Exact names are tried first and parts of names afterwards, so the order decides. "BIGINT"
    // matches no exact name but contains "INT" and becomes Long; "NVARCHAR(40)" is caught by
    // "CHAR" and gets size 255, not 40. An empty declaration is LongBinary, and whatever matches
    // nothing, such as "NUMERIC", ends as Double.
    if (is({"BOOLEAN", "BIT", "YESNO"}))
        *type = FieldType::Boolean;
    else if (is({"TINYINT", "BYTE"}))
        *type = FieldType::Byte;
    else if (is({"SMALLINT", "SHORT"}))
        *type = FieldType::Integer;
    else if (is({"INTEGER", "INT", "LONG"}))
        *type = FieldType::Long;
    else if (is({"FLOAT", "SINGLE"}))
        *type = FieldType::Single;
    else if (is({"DOUBLE", "REAL"}))
        *type = FieldType::Double;
    else if (is({"DATETEXT", "DATE", "DATETIME"}))
        *type = FieldType::Date;
    else if (is({"VARCHAR", "TEXT", "CHAR"})) {
        *type = FieldType::Text;
        *size = n > 0 ? n : 255;
    } else if (is({"LONGTEXT", "MEMO"}))
        *type = FieldType::Memo;
    else if (is({"LONGBLOB", "BLOB", "LONGBINARY"}) || base.isEmpty())
        *type = FieldType::LongBinary;
    else if (base.contains(QLatin1String("INT")))
        *type = FieldType::Long;
    else if (base.contains(QLatin1String("CHAR")) || base.contains(QLatin1String("CLOB")) ||
             base.contains(QLatin1String("TEXT"))) {
        *type = FieldType::Text;
        *size = 255;
    } else if (base.contains(QLatin1String("BLOB")))
        *type = FieldType::LongBinary;
    else
        *type = FieldType::Double;
}

// The counterpart of typeFromDeclared: each name given here is read back there as the same type,
// and VARCHAR(n) also brings its size back. A change to one spelling must be made in both
// functions, or a table would be reopened with other types than it was created with.
QString declaredType(const FieldDef& f) {
    switch (f.type) {
    case FieldType::Boolean:
        return QStringLiteral("BOOLEAN");
    case FieldType::Byte:
        return QStringLiteral("TINYINT");
    case FieldType::Integer:
        return QStringLiteral("SMALLINT");
    // SQLite makes a key column an alias of the row id only when its type is spelled exactly
    // INTEGER, and columnSql builds the auto-number column from this name.
    case FieldType::Long:
        return QStringLiteral("INTEGER");
    case FieldType::Single:
        return QStringLiteral("FLOAT");
    case FieldType::Double:
        return QStringLiteral("DOUBLE");
    // The "TEXT" inside the name gives the column text affinity in SQLite; a plain DATE would get
    // numeric affinity.
    case FieldType::Date:
        return QStringLiteral("DATETEXT");
    case FieldType::Text:
        return QStringLiteral("VARCHAR(%1)").arg(f.size > 0 ? f.size : 255);
    case FieldType::Memo:
        return QStringLiteral("LONGTEXT");
    case FieldType::LongBinary:
        return QStringLiteral("LONGBLOB");
    }
    // Reached only when the value is none of the enumerators above, for instance a number cast to
    // FieldType. validateField calls this function just for this check.
    fail(errors::InvalidFieldType,
         QStringLiteral("Field '%1' has an invalid data type (%2).").arg(f.name).arg(int(f.type)));
}

namespace {

QString columnSql(const FieldDef& f) {
    QString s = quoteIdent(f.name) + QLatin1Char(' ') + declaredType(f);
    // SQLite accepts AUTOINCREMENT on an INTEGER key alone, so this relies on validateField having
    // refused every auto-number field that is not a Long.
    if (f.autoIncrement)
        s += QLatin1String(" PRIMARY KEY AUTOINCREMENT");
    // The stored definition names the file collation; the layer's own one is added to the SQL of
    // each query through the `sqlRef` that DatabaseState::table prepares.
    if (f.type == FieldType::Text || f.type == FieldType::Memo)
        s += QLatin1String(" COLLATE ") + QLatin1String(kFileCollation);
    return s;
}

// The column as it stands in a stored table, for rebuilding it.
QString columnSql(const ColumnInfo& c) {
    QString s = quoteIdent(c.name);
    if (!c.declType.isEmpty())
        s += QLatin1Char(' ') + c.declType;
    if (c.notNull)
        s += QLatin1String(" NOT NULL");
    // The default is already SQL text as SQLite reports it, so a string default still has its
    // quotes and must not be quoted again.
    if (!c.defaultSql.isEmpty())
        s += QLatin1String(" DEFAULT ") + c.defaultSql;
    // A column of an earlier build that named our collation gets stock SQLite's instead.
    if (c.collation.compare(QLatin1String(kCollation), Qt::CaseInsensitive) == 0)
        s += QLatin1String(" COLLATE ") + QLatin1String(kFileCollation);
    else if (!c.collation.isEmpty() &&
             c.collation.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) != 0)
        s += QLatin1String(" COLLATE ") + c.collation;
    return s;
}

// Widens one character of any of the three string encodings to an unsigned value. The casts
// through unsigned char matter where char is signed: byte 0xE9 must become 233, not a huge number
// from sign extension.
template <typename C> uint32_t unitOf(C ch) {
    if constexpr (std::is_same_v<C, QChar>)
        return ch.unicode();
    else if constexpr (std::is_same_v<C, QLatin1Char>)
        return static_cast<unsigned char>(ch.toLatin1());
    else
        return static_cast<unsigned char>(ch);
}

// Hashes unit by unit with A to Z folded, so "ID" and "id" give the same value. The folding must
// stay the same as in sameUnits, or equal names would be looked for in different places. A name
// outside ASCII hashes differently in UTF-8 than in UTF-16, because its units differ: é is two
// bytes in one and one unit in the other.
uint32_t foldedHash(QAnyStringView name) {
    uint32_t h = 2166136261u;
    name.visit([&](auto s) {
        for (auto ch : s) {
            uint32_t c = unitOf(ch);
            if (c >= 'A' && c <= 'Z')
                c += 32;
            h = (h ^ c) * 16777619u;
        }
    });
    return h;
}

// Column names match like SQLite's: letters A to Z without regard to case, every other
// character exactly.
template <typename View> bool sameUnits(View s, const QString& b) {
    // Comparing lengths is valid because both sides hold one unit per character here: Latin-1,
    // UTF-16, or UTF-8 that sameName has found to be pure ASCII.
    if (qsizetype(s.size()) != b.size())
        return false;
    for (qsizetype i = 0; i < b.size(); ++i) {
        uint32_t c = unitOf(s[i]), d = b[i].unicode();
        // One unsigned comparison tests both ends of the range: 'C' gives 67 - 65 = 2 and is
        // folded, while '0' gives 48 - 65, which wraps to a very large number and is left alone.
        if (c - 'A' < 26u)
            c += 32;
        if (d - 'A' < 26u)
            d += 32;
        if (c != d)
            return false;
    }
    return true;
}

// Compares without allocating, except for UTF-8 text with a byte of 0x80 or more. Such text is
// converted to UTF-16 first, since its bytes do not line up with the units of `b`.
bool sameName(QAnyStringView a, const QString& b) {
    return a.visit([&](auto s) {
        if constexpr (std::is_same_v<decltype(s), QUtf8StringView>) {
            for (char ch : s)
                if (static_cast<unsigned char>(ch) >= 0x80)
                    return sameUnits(QStringView(QString::fromUtf8(s.data(), s.size())), b);
        }
        return sameUnits(s, b);
    });
}

} // namespace

// ---- Table information -------------------------------------------------------------------

void TableInfo::buildLookup() {
    // The table size is a power of two, so that a mask can replace the modulo, and at least twice
    // the number of columns: 20 columns give 8, 16, 32, then 64. At least half the places stay
    // empty, which is what ends the probing here and in findSlow.
    size_t n = 8;
    while (n < columns.size() * 2)
        n *= 2;
    lookup_.assign(n, {0, 0});
    hits_.assign(n * 4, Hit());
    // Copies in column order, so that `find` can compare 8-bit names byte by byte under the same
    // index as `columns`.
    latin1_.clear();
    for (const ColumnInfo& c : columns)
        latin1_.push_back(c.name.toLatin1());
    // Linear probing with wrap-around. The index is stored plus one, because 0 in `second` marks
    // an empty place; column 0 is therefore stored as 1.
    for (size_t i = 0; i < columns.size(); ++i) {
        const uint32_t h = foldedHash(columns[i].name);
        size_t k = h & (n - 1);
        while (lookup_[k].second != 0)
            k = (k + 1) & (n - 1);
        lookup_[k] = {h, int(i) + 1};
    }
}

// Tries a small cache keyed by the address and length of the caller's characters before the hash
// table. The cache is updated although the method is const, so calls on one shared TableInfo must
// not overlap between threads.
int TableInfo::find(QAnyStringView name) const {
    // Before buildLookup has run there is no cache to index, and the name is searched for
    // directly.
    if (hits_.empty())
        return findSlow(name);
    // Four places per name (a group of neighbours), so that names whose places collide all
    // stay found: a save writes the same few dozen names row after row.
    const size_t slot =
        size_t((uint64_t(reinterpret_cast<uintptr_t>(name.data())) ^ uint64_t(name.size())) *
                   0x9E3779B97F4A7C15ull >>
               40) &
        (hits_.size() - 4);
    // The mask makes `slot` a multiple of 4: with 256 places it is 252, so the highest group is
    // 252 to 255 and slot + 3 stays in range. This depends on buildLookup keeping the size a power
    // of two.
    for (size_t k = slot; k < slot + 4; ++k) {
        const Hit& hit = hits_[k];
        // The remembered address is only compared and never read through, so it does no harm if
        // the buffer it came from is gone.
        if (hit.data != name.data() || hit.size != name.size() || hit.column < 0)
            continue;
        // The same characters as last time, if they still spell the same name.
        const bool same = name.visit([&](auto s) {
            // A buffer may have been reused for another name of equal length, so the present
            // characters are compared with the column's name. The match is exact: a name asked for
            // in another case than the stored one does not pass here and goes on to findSlow.
            if constexpr (std::is_same_v<decltype(s), QStringView>)
                return s.size() == columns[size_t(hit.column)].name.size() &&
                       std::memcmp(s.data(), columns[size_t(hit.column)].name.constData(),
                                   size_t(s.size()) * sizeof(QChar)) == 0;
            else
                return s.size() == latin1_[size_t(hit.column)].size() &&
                       std::memcmp(s.data(), latin1_[size_t(hit.column)].constData(),
                                   size_t(s.size())) == 0;
        });
        if (same)
            return hit.column;
    }
    const int i = findSlow(name);
    // Only names that were found are remembered; an absent name is searched for in full each time.
    if (i >= 0) {
        // The newer name takes the first place, the others move down one; the oldest leaves.
        std::copy_backward(hits_.begin() + ptrdiff_t(slot), hits_.begin() + ptrdiff_t(slot + 3),
                           hits_.begin() + ptrdiff_t(slot + 4));
        hits_[slot] = {name.data(), name.size(), i};
    }
    return i;
}

// Looks in the hash table first and then through all columns. Of several columns that match, the
// scan would give the first.
int TableInfo::findSlow(QAnyStringView name) const {
    if (!lookup_.empty()) {
        const size_t n = lookup_.size();
        const uint32_t h = foldedHash(name);
        // Walks the probe sequence buildLookup used and stops at the first empty place. Names are
        // compared only where the full hash agrees, since neighbours may have been moved here by
        // collisions.
        for (size_t k = h & (n - 1); lookup_[k].second != 0; k = (k + 1) & (n - 1)) {
            const int idx = lookup_[k].second - 1;
            if (lookup_[k].first == h && sameName(name, columns[size_t(idx)].name))
                return idx;
        }
    }
    // Needed before buildLookup has run, and for UTF-8 names outside ASCII, whose hash differs
    // from the UTF-16 one in the table though the names are equal.
    for (size_t i = 0; i < columns.size(); ++i)
        if (sameName(name, columns[i].name))
            return int(i);
    return -1;
}

// For callers that use the result directly as an index into `columns`: an absent name ends in an
// error, so the value returned is never negative.
int TableInfo::require(QAnyStringView name) const {
    const int i = find(name);
    if (i < 0)
        fail(errors::ItemNotFound,
             QStringLiteral("Item '%1' not found in table '%2'.").arg(name.toString(), this->name));
    return i;
}

QString selectSql(const TableInfo& t, const SqlFilter& f, const QString& order,
                  const QString& columns) {
    // Without a list from the caller, the row id is put in front only when there is no auto-number
    // column among the values. With one, the column is the row id itself, and the reader finds it
    // at `keyAt`. Whoever reads the rows must make the same distinction.
    const QString& list = !columns.isEmpty() ? columns : t.keyAt >= 0 ? t.valuesList : t.selectList;
    QString sql = QLatin1String("SELECT ") + list + QLatin1String(" FROM ") + t.qualified;
    if (!f.sql.isEmpty())
        sql += QLatin1String(" WHERE ") + f.sql;
    sql += QLatin1String(" ORDER BY ");
    if (!order.isEmpty())
        sql += order + QLatin1String(", ");
    // The row id always closes the ordering, so rows with equal sort values come in a fixed order.
    sql += QLatin1String("rowid");
    return sql;
}

} // namespace detail

// ---- Database state ----------------------------------------------------------------------

namespace {
// The name of a table as `schema` stores it; empty when it holds none of that name.
QString storedTable(EngineCore& c, const QString& schema, QStringView name) {
    // A schema name cannot be a bound parameter and is put into the text, while the table name is
    // bound and needs no quoting.
    Query q(c, QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND "
                              "name = ? COLLATE NOCASE")
                   .arg(schema));
    q.bind(1, name.toString());
    return q.step() ? q.value(0).toString() : QString();
}
} // namespace

// A private table hides a table of the same name in the file, because the private names are asked
// first. Their keys are in lower case; the value is the name as it was created. The result is
// empty when neither place has the table.
QString DatabaseState::canonicalTable(QStringView name) {
    EngineCore& c = engine();
    if (!privateTables.isEmpty())
        if (const auto it = privateTables.constFind(name.toString().toLower());
            it != privateTables.constEnd())
            return it.value();
    return storedTable(c, alias, name);
}

bool DatabaseState::hasFieldProps(const QString& schema) {
    return !storedTable(engine(), schema, fieldPropsTable()).isEmpty();
}

// Runs the statements through sqlite3_exec and ignores their results, since nothing may be thrown
// from here. The DELETE simply fails when the temporary schema has no field property table. The
// names are forgotten in any case, and the cached descriptions with them.
void DatabaseState::dropPrivateTables() noexcept {
    if (!core || !core->db)
        return privateTables.clear();
    for (const QString& name : std::as_const(privateTables)) {
        sqlite3_exec(core->db,
                     QStringLiteral("DROP TABLE IF EXISTS %1.%2")
                         .arg(privateSchema(), quoteIdent(name))
                         .toUtf8()
                         .constData(),
                     nullptr, nullptr, nullptr);
        sqlite3_exec(core->db,
                     QStringLiteral("DELETE FROM %1.%2 WHERE tbl = %3")
                         .arg(privateSchema(), quoteIdent(fieldPropsTable()), quoteSqlText(name))
                         .toUtf8()
                         .constData(),
                     nullptr, nullptr, nullptr);
    }
    privateTables.clear();
    forgetSchema();
}

// Rolling back a transaction also undoes tables created in the temporary schema, while
// `privateTables` still lists them. Each name is checked against the schema and removed when its
// table is gone, or when the check itself cannot be prepared.
void DatabaseState::forgetRolledBackPrivateTables() noexcept {
    if (privateTables.isEmpty() || !core || !core->db)
        return;
    // The loop has no step of its own: `erase` already gives the next entry, and advancing again
    // would skip one.
    for (auto it = privateTables.begin(); it != privateTables.end();) {
        sqlite3_stmt* st = nullptr;
        bool there = false;
        if (sqlite3_prepare_v2(core->db,
                               "SELECT 1 FROM temp.sqlite_master WHERE type = 'table' AND "
                               "name = ?1 COLLATE NOCASE",
                               -1, &st, nullptr) == SQLITE_OK) {
            const QByteArray name = it.value().toUtf8();
            sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            there = sqlite3_step(st) == SQLITE_ROW;
        }
        // Called whether or not the statement was prepared; SQLite accepts a null statement here.
        sqlite3_finalize(st);
        it = there ? std::next(it) : privateTables.erase(it);
    }
}

// Looks in three places of rising cost: the recent names in their exact spelling, the cache by
// lower-case name, then the schema itself. The description is shared and constant, so one already
// held stays usable after forgetSchema but no longer follows the table; after changing columns,
// ask again.
std::shared_ptr<const TableInfo> DatabaseState::table(QStringView name) {
    EngineCore& c = engine();
    // The names asked for last, spelled as asked: a save opens the same few tables again and
    // again.
    for (const auto& [asked, info] : recentTables)
        if (QStringView(asked) == name)
            return info;
    // "Orders" and "ORDERS" share one entry under "orders", and each spelling is noted as recent
    // separately.
    const QString key = name.toString().toLower();
    if (auto it = tables.constFind(key); it != tables.constEnd()) {
        noteRecentTable(name, it.value());
        return it.value();
    }
    const QString canon = canonicalTable(name);
    // The layer's own property table is reported as missing, so it cannot be opened, altered or
    // dropped through the public methods.
    if (canon.isEmpty() || canon.compare(fieldPropsTable(), Qt::CaseInsensitive) == 0)
        fail(errors::TableNotFound,
             QStringLiteral("Could not find table '%1'.").arg(name.toString()));

    const QString schema = privateTables.contains(key) ? detail::privateSchema() : alias;

    auto t = std::make_shared<TableInfo>();
    t->name = canon;
    t->schema = schema;
    t->qualified = schema + QLatin1Char('.') + quoteIdent(canon);
    {
        Query q(c, QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, quoteIdent(canon)));
        while (q.step()) {
            ColumnInfo col;
            // table_info gives the name in column 1, then the declared type, the NOT NULL flag and
            // the default; column 0 is only the position.
            col.name = q.value(1).toString();
            col.declType = q.value(2).toString();
            col.notNull = q.intValue(3) != 0;
            col.defaultSql = q.value(4).toString();
            typeFromDeclared(col.declType, &col.type, &col.size);
            t->columns.push_back(std::move(col));
        }
    }
    {
        Query q(c, QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'trigger' AND "
                                  "tbl_name = ? COLLATE NOCASE LIMIT 1")
                       .arg(schema));
        q.bind(1, canon);
        t->hasTriggers = q.step();
    }
    const QByteArray a = schema.toUtf8(), tn = canon.toUtf8();
    for (size_t i = 0; i < t->columns.size(); ++i) {
        ColumnInfo& col = t->columns[i];
        const char* dataType = nullptr;
        const char* collSeq = nullptr;
        int notNull = 0, primaryKey = 0, autoInc = 0;
        // A second pass is needed because table_info reports neither the collation nor
        // AUTOINCREMENT.
        check(c.db, sqlite3_table_column_metadata(c.db, a.constData(), tn.constData(),
                                                  col.name.toUtf8().constData(), &dataType,
                                                  &collSeq, &notNull, &primaryKey, &autoInc));
        col.collation = QString::fromUtf8(collSeq);
        col.autoIncrement = autoInc != 0;
        if (col.autoIncrement)
            t->autoColumn = int(i);
        // Three spellings of one column: `ident` is the bare quoted name, `sqlRef` serves
        // comparisons and `sortRef` ordering. They differ only for text, where the layer's
        // collations are named explicitly because the stored column usually has another one.
        col.ident = quoteIdent(col.name);
        col.sqlRef = col.ident;
        col.sortRef = col.ident;
        if (col.isText()) {
            if (col.collation.compare(QLatin1String(kCollation), Qt::CaseInsensitive) != 0)
                col.sqlRef += QLatin1String(" COLLATE ") + QLatin1String(kCollation);
            col.sortRef += QLatin1String(" COLLATE ") + QLatin1String(kSortCollation);
            col.asciiIndexable =
                col.collation.compare(QLatin1String(kFileCollation), Qt::CaseInsensitive) == 0;
        }
        // Blob columns are left out of the cached values, so fetching a row does not load them.
        if (!col.isBlob())
            t->cachedColumns.push_back(int(i));
    }
    if (hasFieldProps(schema)) {
        Query q(c, QStringLiteral("SELECT fld FROM %1.%2 WHERE tbl = ? AND allow_zero_length <> 0")
                       .arg(schema, quoteIdent(fieldPropsTable())));
        q.bind(1, canon);
        while (q.step()) {
            // buildLookup has not run yet, so this search goes through the columns one by one. A
            // property row whose field does not exist is passed over.
            const int i = t->find(q.value(0).toString());
            if (i >= 0)
                t->columns[size_t(i)].allowZeroLength = true;
        }
    }
    QStringList cols;
    for (int i : t->cachedColumns)
        cols << quoteIdent(t->columns[size_t(i)].name);
    // A table of blobs only has no cached columns; NULL keeps the SELECT valid.
    const QString list = cols.isEmpty() ? QStringLiteral("NULL") : cols.join(QLatin1String(", "));
    t->selectList = QLatin1String("rowid, ") + list;
    t->valuesList = list;
    // `autoColumn` counts all columns, `keyAt` only the cached ones. With Photo (a blob), Id
    // (auto-number) and Name, the cached columns are 1 and 2, `autoColumn` is 1 and `keyAt` is 0.
    if (t->autoColumn >= 0) {
        const auto at = std::find(t->cachedColumns.begin(), t->cachedColumns.end(), t->autoColumn);
        if (at != t->cachedColumns.end())
            t->keyAt = int(at - t->cachedColumns.begin());
    }
    t->fetchRowSql = QLatin1String("SELECT ") + list + QLatin1String(" FROM ") + t->qualified +
                     QLatin1String(" WHERE rowid = ?");
    // Must come after the last change to the column names, as it copies and hashes them. The
    // description enters the caches only once complete, so an error on the way leaves nothing
    // half-built there.
    t->buildLookup();
    tables.insert(key, t);
    noteRecentTable(name, t);
    return t;
}

// ---- Definitions -------------------------------------------------------------------------

namespace {

// A savepoint of the layer's own around a change of definitions: all of it or nothing. One
// that changes only the temporary storage (`schema`) may run inside a read transaction.
class Savepoint {
public:
    explicit Savepoint(EngineCore& c, const QString& schema = QString()) : c_(c) {
        // Checked before the savepoint is opened: if this throws, the destructor does not run and
        // there is nothing to undo.
        c_.checkWritable(schema);
        exec(c_.db, QStringLiteral("SAVEPOINT dao_ddl"));
    }
    ~Savepoint() {
        // ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE has to follow.
        // Both use sqlite3_exec directly, because a destructor must not throw.
        if (!done_) {
            sqlite3_exec(c_.db, "ROLLBACK TO dao_ddl", nullptr, nullptr, nullptr);
            sqlite3_exec(c_.db, "RELEASE dao_ddl", nullptr, nullptr, nullptr);
        }
        // Done after a commit and after a rollback alike: descriptions read inside the savepoint
        // may show tables or columns that no longer exist.
        c_.clearSchemaCaches();
        c_.changed();
    }
    void commit() {
        // With no transaction around it, this RELEASE is the actual commit and can fail. `done_`
        // is set only afterwards, so a failure still leads to the rollback in the destructor.
        exec(c_.db, QStringLiteral("RELEASE dao_ddl"));
        done_ = true;
    }

private:
    EngineCore& c_;
    bool done_ = false;
};

// Index names are unique per schema in SQLite, not per table. With the table in front,
// "Orders.ByDate" and "Items.ByDate" can exist side by side.
QString indexInternalName(const QString& table, QStringView index) {
    return table + QLatin1Char('.') + index.toString();
}

void validateField(const FieldDef& f) {
    if (f.name.trimmed().isEmpty())
        fail(errors::InvalidArgument, QStringLiteral("A field needs a name."));
    // Called for its error on an invalid type; the text is not used.
    declaredType(f);
    if (f.autoIncrement && f.type != FieldType::Long)
        fail(errors::InvalidArgument,
             QStringLiteral("The auto-number field '%1' must be a Long.").arg(f.name));
}

void ensureFieldProps(DatabaseState& s, const QString& schema) {
    exec(s.engine().db,
         QStringLiteral(
             "CREATE TABLE IF NOT EXISTS %1.%2 (tbl TEXT COLLATE NOCASE, fld TEXT COLLATE "
             "NOCASE, allow_zero_length INTEGER, PRIMARY KEY (tbl, fld))")
             .arg(schema, quoteIdent(fieldPropsTable())));
}

// A row means that empty text is allowed and no row means that it is not. Allowing creates the
// property table at need; forbidding only deletes, and never creates a table just to find nothing
// in it.
void recordZeroLength(DatabaseState& s, const QString& schema, const QString& table,
                      const QString& field, bool allow) {
    EngineCore& c = s.engine();
    if (allow) {
        ensureFieldProps(s, schema);
        Statement st(c.db,
                     QStringLiteral("INSERT OR REPLACE INTO %1.%2 (tbl, fld, allow_zero_length) "
                                    "VALUES (?, ?, 1)")
                         .arg(schema, quoteIdent(fieldPropsTable())));
        st.bind(1, table);
        st.bind(2, field);
        st.step();
    } else if (s.hasFieldProps(schema)) {
        Statement st(c.db, QStringLiteral("DELETE FROM %1.%2 WHERE tbl = ? AND fld = ?")
                               .arg(schema, quoteIdent(fieldPropsTable())));
        st.bind(1, table);
        st.bind(2, field);
        st.step();
    }
}

// Takes the fields as one text: "Name;-Due" becomes the quoted Name followed by the quoted Due
// with DESC. Empty parts are skipped, a leading '+' is accepted, and an unknown field ends in an
// error. The caller holds the savepoint.
void createIndexIn(DatabaseState& s, const TableInfo& t, const IndexDef& def) {
    EngineCore& c = s.engine();
    if (def.name.trimmed().isEmpty())
        fail(errors::InvalidArgument, QStringLiteral("An index needs a name."));
    const QString internal = indexInternalName(t.name, def.name);
    {
        Query q(c, QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'index' AND "
                                  "name = ? COLLATE NOCASE")
                       .arg(t.schema));
        q.bind(1, internal);
        if (q.step())
            fail(errors::IndexExists,
                 QStringLiteral("Index '%1' already exists on '%2'.").arg(def.name, t.name));
    }
    QStringList cols;
    for (QString part : def.fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        part = part.trimmed();
        bool desc = false;
        if (part.startsWith(QLatin1Char('-')) || part.startsWith(QLatin1Char('+'))) {
            desc = part.startsWith(QLatin1Char('-'));
            part = part.mid(1).trimmed();
        }
        // The column's own collation: an index never names a collation of ours.
        cols << t.columns[size_t(t.require(part))].ident +
                    (desc ? QLatin1String(" DESC") : QString());
    }
    if (cols.isEmpty())
        fail(errors::InvalidArgument, QStringLiteral("Index '%1' has no fields.").arg(def.name));
    // A primary index is stored as a plain unique one; nothing else in the schema marks it.
    exec(c.db, QStringLiteral("CREATE %1INDEX %2.%3 ON %4 (%5)")
                   .arg(def.unique || def.primary ? QStringLiteral("UNIQUE ") : QString(), t.schema,
                        quoteIdent(internal), quoteIdent(t.name), cols.join(QLatin1String(", "))));
}

std::vector<IndexDef> indexesOf(DatabaseState& s, const TableInfo& t) {
    EngineCore& c = s.engine();
    std::vector<IndexDef> out;
    std::vector<std::pair<QString, bool>> list;
    {
        Query q(c, QStringLiteral("PRAGMA %1.index_list(%2)").arg(t.schema, quoteIdent(t.name)));
        // Origin "c" means made by CREATE INDEX. Indexes that SQLite makes for UNIQUE or PRIMARY
        // KEY constraints belong to the table definition and are not listed.
        while (q.step())
            if (q.value(3).toString() == QLatin1String("c"))
                list.emplace_back(q.value(1).toString(), q.intValue(2) != 0);
    }
    const QString prefix = t.name + QLatin1Char('.');
    for (const auto& [internal, unique] : list) {
        IndexDef d;
        // Takes off the prefix that indexInternalName puts on; an index made under another kind of
        // name is listed as it is.
        d.name = internal.startsWith(prefix, Qt::CaseInsensitive) ? internal.mid(prefix.size())
                                                                  : internal;
        d.unique = unique;
        std::vector<std::pair<int, QString>> cols;
        Query q(c, QStringLiteral("PRAGMA %1.index_xinfo(%2)").arg(t.schema, quoteIdent(internal)));
        while (q.step()) {
            // index_xinfo also lists columns that are not part of the key, such as the row id at
            // the end; their key flag is 0.
            if (q.intValue(5) == 0)
                continue;
            // Builds the same form that createIndexIn reads, with '-' for descending, so an index
            // can be made again from its own description. The position comes first in the pair so
            // that sorting restores the key order.
            cols.emplace_back(int(q.intValue(0)),
                              (q.intValue(3) ? QStringLiteral("-") : QString()) +
                                  q.value(2).toString());
        }
        std::sort(cols.begin(), cols.end());
        QStringList names;
        for (const auto& col : cols)
            names << col.second;
        d.fields = names.join(QLatin1Char(';'));
        out.push_back(std::move(d));
    }
    std::reverse(out.begin(), out.end()); // index_list gives the newest first
    return out;
}

} // namespace

// Lists the tables of the file alone; private tables do not appear here, although hasTable and
// tableDef find them.
QStringList Database::tableNames() const {
    EngineCore& c = detail::requireOpen(d_).engine();
    QStringList out;
    Query q(c,
            QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' ORDER BY rowid")
                .arg(d_->alias));
    while (q.step()) {
        const QString n = q.value(0).toString();
        // Leaves out SQLite's internal tables and the layer's property table.
        if (!n.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) &&
            n.compare(fieldPropsTable(), Qt::CaseInsensitive) != 0)
            out << n;
    }
    return out;
}

bool Database::hasTable(QStringView table) const {
    detail::requireOpen(d_);
    const QString canon = d_->canonicalTable(table);
    return !canon.isEmpty() && canon.compare(fieldPropsTable(), Qt::CaseInsensitive) != 0;
}

TableDef Database::tableDef(QStringView table) const {
    detail::requireOpen(d_);
    const auto t = d_->table(table);
    TableDef def(t->name);
    for (const ColumnInfo& col : t->columns) {
        FieldDef f(col.name, col.type, col.size);
        f.allowZeroLength = col.allowZeroLength;
        f.autoIncrement = col.autoIncrement;
        def.appendField(f);
    }
    def.indexes = indexesOf(*d_, *t);
    return def;
}

namespace {
// The columns of a new table, checked: a name, fields of valid types and names, at most one
// auto-number field.
QStringList newTableColumns(const TableDef& def) {
    if (def.name.trimmed().isEmpty())
        fail(errors::InvalidArgument, QStringLiteral("A table needs a name."));
    // The name of the property table counts as taken, whether or not that table has been created
    // yet.
    if (def.name.compare(fieldPropsTable(), Qt::CaseInsensitive) == 0)
        fail(errors::TableExists, QStringLiteral("Table '%1' already exists.").arg(def.name));
    if (def.fields.empty())
        fail(errors::InvalidArgument, QStringLiteral("Table '%1' has no fields.").arg(def.name));
    QStringList cols;
    int autos = 0;
    for (size_t i = 0; i < def.fields.size(); ++i) {
        const FieldDef& f = def.fields[i];
        validateField(f);
        // Compares each field with those before it, without regard to case, so "Id" and "ID" in
        // one definition are refused.
        for (size_t j = 0; j < i; ++j)
            if (def.fields[j].name.compare(f.name, Qt::CaseInsensitive) == 0)
                fail(errors::FieldExists,
                     QStringLiteral("Field '%1' is defined more than once.").arg(f.name));
        autos += f.autoIncrement ? 1 : 0;
        cols << columnSql(f);
    }
    if (autos > 1)
        fail(errors::InvalidArgument,
             QStringLiteral("Table '%1' has more than one auto-number field.").arg(def.name));
    return cols;
}

// Creates the table of `def` in `schema` (fields, their zero-length rule, then indexes) inside
// the caller's savepoint.
void createTableIn(DatabaseState& s, const QString& schema, const TableDef& def,
                   const QStringList& cols) {
    EngineCore& c = s.engine();
    exec(c.db, QStringLiteral("CREATE TABLE %1.%2 (%3)")
                   .arg(schema, quoteIdent(def.name), cols.join(QLatin1String(", "))));
    for (const FieldDef& f : def.fields)
        if (f.allowZeroLength && (f.type == FieldType::Text || f.type == FieldType::Memo))
            recordZeroLength(s, schema, def.name, f.name, true);
    // The indexes need a description that holds the new columns. Reading it after the zero-length
    // rows are written also lets it show those rules.
    s.forgetSchema();
    const auto t = s.table(def.name);
    for (const IndexDef& idx : def.indexes)
        createIndexIn(s, *t, idx);
}
} // namespace

void Database::createTable(const TableDef& def) const {
    detail::requireOpen(d_);
    EngineCore& c = d_->engine();
    // Definition and name are checked before the savepoint, so a refused table touches nothing.
    const QStringList cols = newTableColumns(def);
    if (hasTable(def.name))
        fail(errors::TableExists, QStringLiteral("Table '%1' already exists.").arg(def.name));
    Savepoint sp(c);
    createTableIn(*d_, d_->alias, def, cols);
    sp.commit();
}

void Database::createPrivateTable(const TableDef& def) const {
    detail::requireOpen(d_);
    EngineCore& c = d_->engine();
    const QStringList cols = newTableColumns(def);
    const QString key = def.name.toLower();
    // Only private names are checked, not those in the file: a private table may take the name of
    // a file table and hides it until it is dropped.
    if (d_->privateTables.contains(key))
        fail(errors::TableExists, QStringLiteral("Table '%1' already exists.").arg(def.name));
    // Another handle on the same connection may keep one of that name.
    if (!storedTable(c, privateSchema(), def.name).isEmpty())
        fail(errors::TableExists,
             QStringLiteral("Table '%1' is kept by another open database.").arg(def.name));
    Savepoint sp(c, privateSchema());
    // The temporary schema is made at its first use; its page cache is the files' own.
    exec(c.db, QStringLiteral("PRAGMA %1.cache_size=-%2").arg(privateSchema()).arg(kCacheKiB));
    // Entered before the table exists, because createTableIn asks DatabaseState::table for it, and
    // that finds the temporary schema only through this entry.
    d_->privateTables.insert(key, def.name);
    try {
        createTableIn(*d_, privateSchema(), def, cols);
        sp.commit();
    } catch (...) {
        // The savepoint is still open here and is rolled back as the exception leaves the method;
        // the entry has to be taken back by hand, since no rollback reaches it.
        d_->privateTables.remove(key);
        d_->forgetSchema();
        throw;
    }
}

bool Database::hasPrivateTable(QStringView table) const {
    return detail::requireOpen(d_).privateTables.contains(table.toString().toLower());
}

void Database::dropTable(QStringView table) const {
    detail::requireOpen(d_);
    EngineCore& c = d_->engine();
    const auto t = d_->table(table);
    // Names the table's own schema, so that dropping a private table asks only for the right to
    // change temporary storage.
    Savepoint sp(c, t->schema);
    exec(c.db, QStringLiteral("DROP TABLE %1").arg(t->qualified));
    // Otherwise a later table of the same name would inherit the zero-length rules of this one.
    if (d_->hasFieldProps(t->schema)) {
        Statement st(c.db, QStringLiteral("DELETE FROM %1.%2 WHERE tbl = ?")
                               .arg(t->schema, quoteIdent(fieldPropsTable())));
        st.bind(1, t->name);
        st.step();
    }
    sp.commit();
    // Only after the commit, so a failed drop keeps the private table known. For a table of the
    // file there is no entry, as a private one would have been found in its place.
    d_->privateTables.remove(t->name.toLower());
}

void Database::appendField(QStringView table, const FieldDef& field) const {
    appendFields(table, std::span<const FieldDef>(&field, 1));
}

void Database::appendFields(QStringView table, std::span<const FieldDef> fields) const {
    detail::requireOpen(d_);
    EngineCore& c = d_->engine();
    auto t = d_->table(table);
    // The table's description is read once for all the fields: the names of the fields added
    // before each one count as taken.
    QSet<QString> added;
    auto exists = [&](const QString& name) {
        return t->find(name) >= 0 || added.contains(name.toLower());
    };
    for (const FieldDef& field : fields) {
        // All fields are checked before the savepoint opens; a bad or repeated name in the list
        // stops the call with nothing added.
        validateField(field);
        if (exists(field.name))
            fail(errors::FieldExists,
                 QStringLiteral("Field '%1' already exists in '%2'.").arg(field.name, t->name));
        added.insert(field.name.toLower());
    }
    // From here on the set means something else: the fields added since `t` was last read.
    added.clear();
    Savepoint sp(c);
    for (const FieldDef& field : fields) {
        if (!field.autoIncrement) {
            exec(
                c.db,
                QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(t->qualified, columnSql(field)));
        } else {
            // The rebuild copies every column: the description must hold the ones just added.
            if (!added.isEmpty()) {
                d_->forgetSchema();
                t = d_->table(table);
                added.clear();
            }
            // Checked against a fresh description, so two auto-number fields in one call are
            // caught at the second one, and the savepoint undoes the first.
            if (t->autoColumn >= 0)
                fail(errors::InvalidArgument,
                     QStringLiteral("Table '%1' already has an auto-number field.").arg(t->name));
            // SQLite cannot add a key column to a stored table: build the table anew with the
            // field last, numbering the rows in the order of their row ids.
            const std::vector<IndexDef> indexes = indexesOf(*d_, *t);
            QStringList defs, names;
            for (const ColumnInfo& col : t->columns) {
                defs << columnSql(col);
                names << quoteIdent(col.name);
            }
            defs << columnSql(field);
            const QString temp = t->name + QLatin1String("~rebuild");
            exec(c.db, QStringLiteral("CREATE TABLE %1.%2 (%3)")
                           .arg(t->schema, quoteIdent(temp), defs.join(QLatin1String(", "))));
            // The new column is left out of the list, so SQLite numbers it while inserting: rows
            // with row ids 3, 7 and 9 get 1, 2 and 3.
            exec(c.db, QStringLiteral("INSERT INTO %1.%2 (%3) SELECT %3 FROM %4 ORDER BY rowid")
                           .arg(t->schema, quoteIdent(temp), names.join(QLatin1String(", ")),
                                t->qualified));
            exec(c.db, QStringLiteral("DROP TABLE %1").arg(t->qualified));
            // The old table must be gone before its name can be used again. The zero-length rows
            // are kept by table and field name, so they apply to the rebuilt table unchanged.
            exec(c.db, QStringLiteral("ALTER TABLE %1.%2 RENAME TO %3")
                           .arg(t->schema, quoteIdent(temp), quoteIdent(t->name)));
            // The indexes went with the old table and are made again from the list read
            // beforehand, against a description that matches the new one.
            d_->forgetSchema();
            t = d_->table(table);
            for (const IndexDef& idx : indexes)
                createIndexIn(*d_, *t, idx);
        }
        added.insert(field.name.toLower());
        if (field.allowZeroLength &&
            (field.type == FieldType::Text || field.type == FieldType::Memo))
            recordZeroLength(*d_, t->schema, t->name, field.name, true);
    }
    sp.commit();
}

void Database::setAllowZeroLength(QStringView table, QStringView field, bool allow) const {
    detail::requireOpen(d_);
    EngineCore& c = d_->engine();
    const auto t = d_->table(table);
    // Takes the field's name from the description, so the rule is recorded in the stored spelling,
    // however the caller wrote it.
    const ColumnInfo& col = t->columns[size_t(t->require(field))];
    Savepoint sp(c);
    recordZeroLength(*d_, t->schema, t->name, col.name, allow);
    sp.commit();
}

void Database::setAllowZeroLength(std::span<const TableFields> columns, bool allow) const {
    detail::requireOpen(d_);
    EngineCore& c = d_->engine();
    // Every name is checked before anything changes.
    struct Named {
        QString schema, table, field;
    };
    std::vector<Named> named;
    for (const TableFields& table : columns) {
        // Each field name must end in a zero character, as its length is taken from that.
        const auto t = d_->table(QStringView(table.table));
        for (const char16_t* field : table.fields)
            named.push_back(
                {t->schema, t->name, t->columns[size_t(t->require(QStringView(field)))].name});
    }
    // One savepoint covers the whole list, so the rules change for all the columns or for none.
    Savepoint sp(c);
    for (const Named& n : named)
        recordZeroLength(*d_, n.schema, n.table, n.field, allow);
    sp.commit();
}

void Database::createIndex(QStringView table, const IndexDef& index) const {
    detail::requireOpen(d_);
    EngineCore& c = d_->engine();
    const auto t = d_->table(table);
    Savepoint sp(c);
    createIndexIn(*d_, *t, index);
    sp.commit();
}

void Database::dropIndex(QStringView table, QStringView index) const {
    detail::requireOpen(d_);
    EngineCore& c = d_->engine();
    const auto t = d_->table(table);
    QString internal;
    {
        Query q(c, QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'index' AND "
                                  "name = ? COLLATE NOCASE")
                       .arg(t->schema));
        // Looks for the name with the table's prefix, so only indexes named in the manner of
        // createIndexIn can be dropped here, and an index of that name on another table is not
        // touched.
        q.bind(1, indexInternalName(t->name, index));
        if (q.step())
            internal = q.value(0).toString();
    }
    if (internal.isEmpty())
        fail(errors::ItemNotFound,
             QStringLiteral("Index '%1' not found on '%2'.").arg(index.toString(), t->name));
    Savepoint sp(c);
    // Uses the name as the schema stores it, which may differ in case from the one asked for.
    exec(c.db, QStringLiteral("DROP INDEX %1.%2").arg(t->schema, quoteIdent(internal)));
    sp.commit();
}

} // namespace platform::dao
