// The copier of one table's rows, read from a damaged file's pages, into the fresh file; and
// what tells the trees of its table from the others'.
#include "platform/dao/Repair.h"

#include "platform/dao/TreePlacement.h"

#include <algorithm>

namespace platform::dao::detail {

namespace {

// Binds a value read from the file's pages to parameter `index` (1-based). Its bytes are
// not copied: they must stay until the statement's bindings are cleared. A Null is left to
// the cleared binding.
void bindStored(sqlite3_stmt* st, int index, const StoredValue& v, int encoding) {
    switch (v.kind) {
    case StoredValue::Kind::Null:
        break;
    case StoredValue::Kind::Integer:
        sqlite3_bind_int64(st, index, v.integer);
        break;
    case StoredValue::Kind::Real:
        sqlite3_bind_double(st, index, v.real);
        break;
    case StoredValue::Kind::Text:
        // Encoding 1 is bound as UTF-8, 3 has its byte pairs swapped first, and anything else is
        // taken as UTF-16 with the low byte first.
        if (encoding == 1) {
            sqlite3_bind_text64(st, index, v.bytes.constData(), sqlite3_uint64(v.bytes.size()),
                                SQLITE_STATIC, SQLITE_UTF8);
        } else {
            // The bytes are shared until the first write, which gives units a copy of its own;
            // v.bytes stays as it was read.
            QByteArray units = v.bytes;
            if (encoding == 3)
                for (qsizetype i = 0; i + 1 < units.size(); i += 2)
                    std::swap(units[i], units[i + 1]);
            // A size of 5 becomes 4, as half a unit at the end is no character. units dies with
            // this block, so here the engine must copy, unlike in the other cases.
            sqlite3_bind_text64(st, index, units.constData(), sqlite3_uint64(units.size() & ~1),
                                SQLITE_TRANSIENT, SQLITE_UTF16LE);
        }
        break;
    case StoredValue::Kind::Blob:
        sqlite3_bind_blob64(st, index, v.bytes.constData(), sqlite3_uint64(v.bytes.size()),
                            SQLITE_STATIC);
        break;
    }
}

// The type affinity of a declared column type, as SQLite gives it.
Affinity affinityOf(const QString& declared) {
    // The order of the tests is part of the rule: the first match decides. "POINT" contains INT
    // and is Integer, "VARCHAR(20)" is Text, and "DATE" or "DECIMAL(10,2)" match nothing and end
    // as Numeric.
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("INT")))
        return Affinity::Integer;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) ||
        t.contains(QLatin1String("TEXT")))
        return Affinity::Text;
    if (t.isEmpty() || t.contains(QLatin1String("BLOB")))
        return Affinity::Blob;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) ||
        t.contains(QLatin1String("DOUB")))
        return Affinity::Real;
    return Affinity::Numeric;
}

} // namespace

// Gives an empty string for Null, Real and Blob, so an empty result does not prove that the value
// was an empty text.
QString storedText(const StoredValue& v, int encoding) {
    if (v.kind == StoredValue::Kind::Integer)
        return QString::number(v.integer);
    return v.kind == StoredValue::Kind::Text ? textOf(v, encoding) : QString();
}

QVariant storedVariant(const StoredValue& v, int encoding) {
    switch (v.kind) {
    case StoredValue::Kind::Integer:
        return QVariant(v.integer);
    case StoredValue::Kind::Real:
        return QVariant(v.real);
    case StoredValue::Kind::Text:
        return QVariant(storedText(v, encoding));
    case StoredValue::Kind::Blob:
        return QVariant(QByteArray(v.bytes.constData(), v.bytes.size())); // kept past the scan
    case StoredValue::Kind::Null:
        break;
    }
    return QVariant();
}

// Reads the columns from the fresh file, so the table must have been created there before. names_
// keeps the plain names for the report and columns_ the quoted ones for SQL; both, and
// affinities_, share one index.
TableCopier::TableCopier(PageScan& scan, sqlite3* dst, const QString& table, RepairReport& report)
    : scan_(scan), dst_(dst), table_(table), report_(report) {
    Statement info(dst_, QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdent(table_)));
    int keys = 0;
    while (info.step()) {
        names_ << info.value(1).toString();
        columns_ << quoteIdent(info.value(1).toString());
        affinities_.push_back(affinityOf(info.value(2).toString()));
        // Field 5 of table_info is the column's place in the primary key, counted from 1, and 0
        // for a column outside it.
        if (info.value(5).toInt() > 0) {
            ++keys;
            // The type must be exactly INTEGER, in any case of letters: a key declared INT is an
            // ordinary column to SQLite and has its value stored in the row.
            if (info.value(2).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) ==
                0)
                alias_ = int(columns_.size()) - 1;
        }
    }
    // Only the one key column of type INTEGER names the row id itself; the file stores
    // Null in its place.
    if (keys != 1)
        alias_ = -1;
    // One entry per column from the start, so that keep can index the rules even if setRules is
    // not called.
    rules_.assign(size_t(columns_.size()), nullptr);
}

// Keeps pointers into def->values, so the definition must stay alive and unchanged while rows are
// copied. A null def removes the rules. Rules for columns that the table does not have are passed
// over.
void TableCopier::setRules(const RepairTable* def) {
    rules_.assign(size_t(columns_.size()), nullptr);
    if (!def)
        return;
    for (const RepairTable::Values& r : def->values)
        for (qsizetype i = 0; i < columns_.size(); ++i)
            if (columns_[i].compare(quoteIdent(r.column), Qt::CaseInsensitive) == 0)
                rules_[size_t(i)] = &r;
}

// Walks the tree from its root page and sorts what it meets: rows that fit go to keep, others to
// the report, and damaged ranges of ids into the lists that showsLoss and hidesLoss search later.
// The callbacks hold this, so the copier must stay in place during the walk.
void TableCopier::run(quint32 root) {
    PageScan::Visitor visit;
    visit.row = [this](qint64 id, const std::vector<StoredValue>& values) {
        if (!fits(values, 0)) {
            // A row that does not fit is reported, and the leaf is remembered too; leafRead then
            // marks the leaf's whole range of ids as suspect and clears the flag for the next
            // leaf. This relies on leafRead being called after the rows of its leaf.
            leaveOut(id, "does not hold the values of this table");
            refusedOnLeaf_ = true;
        } else if (!keep(id, values))
            lost();
    };
    // Must reach the copier before the row itself, as keep looks at the mark when it stores that
    // id and then drops it.
    visit.inDoubt = [this](qint64 id) { markTorn(id); };
    visit.fromFreeList = [this](qint64 id) { fromFreeList_.insert(id); };
    visit.damagedRow = [this](std::optional<qint64> id) {
        leaveOut(id, "could not be read whole");
    };
    visit.damagedLeaf = [this](quint32, const IdBounds& ids) { suspect_.push_back(ids); };
    visit.hiddenRows = [this](const IdBounds& ids) { hidden_.push_back(ids); };
    // A cell that is not a row of this table (a page torn between two writes reads so)
    // may stand where a row of it stood.
    visit.leafRead = [this](const IdBounds& ids) {
        if (refusedOnLeaf_)
            suspect_.push_back(ids);
        refusedOnLeaf_ = false;
    };
    visit.tiedRow = [this](qint64 id, const std::vector<StoredValue>& values) {
        leaveOutWhole(id, values,
                      "shares its photo pages with another row (both are listed with their "
                      "values)");
    };
    visit.tiedCopy = [this](qint64 id, const std::vector<StoredValue>& values) {
        leaveOutWhole(id, values,
                      "has copies that nothing tells apart (each is listed with its values)");
    };
    visit.confirm = confirm_;
    visit.alias = alias_;
    visit.damagedPage = [this](quint32 page, const IdBounds& ids) { lostPage(page, ids); };
    // Set before the walk: until then showsLoss answers true for each id, since nothing is known
    // of the table's own tree.
    rooted_ = true;
    scan_.walkTable(root, visit);
}

// The range of ids is kept because the rows themselves can no longer be counted or named;
// showsLoss uses it to tell whether a given id may have stood on the page.
void TableCopier::lostPage(quint32 page, const IdBounds& ids) {
    lost_.push_back(ids);
    ++report_.unreadableParts;
    report_.problems << QStringLiteral("Table '%1': page %2 could not be read; the rows "
                                       "it held were left out.")
                            .arg(table_)
                            .arg(page);
}

bool TableCopier::lostHolds(qint64 id) const {
    return std::any_of(lost_.begin(), lost_.end(), [id](const IdBounds& b) { return b.holds(id); });
}

// Says whether the walk left a reason to believe that a row with this id is missing: no tree was
// walked, its page was lost, the row itself was damaged, or its leaf is suspect. Ranges from
// hiddenRows do not count here; hidesLoss answers for those.
bool TableCopier::showsLoss(qint64 id) const {
    return !rooted_ || lostHolds(id) || damagedIds_.count(id) ||
           std::any_of(suspect_.begin(), suspect_.end(),
                       [id](const IdBounds& b) { return b.holds(id); });
}

bool TableCopier::hidesLoss(qint64 id) const {
    return std::any_of(hidden_.begin(), hidden_.end(),
                       [id](const IdBounds& b) { return b.holds(id); });
}

// An id reported as damaged may be in the fresh file all the same, stored from another copy. The
// report must then stop naming that id as left out. The damaged row still happened, so its problem
// line stays, without the id, and the counts are not touched.
void TableCopier::unnameKeptIds() {
    Statement kept(dst_,
                   QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?").arg(quoteIdent(table_)));
    // The loop advances by itself only for ids that are not in the fresh file; for the others,
    // erase returns the next position.
    for (auto id = damagedIds_.begin(); id != damagedIds_.end();) {
        sqlite3_reset(kept.get());
        sqlite3_bind_int64(kept.get(), 1, *id);
        if (!kept.step()) {
            ++id;
            continue;
        }
        const QString named = QStringLiteral("%1 %2").arg(table_).arg(*id);
        // Must match the start of the line that leaveOut writes, word for word. The blank at the
        // end keeps id 7 from matching the line of id 70.
        const QString line = QStringLiteral("Table '%1': the row with id %2 ").arg(table_).arg(*id);
        report_.damagedRows.removeAll(named);
        const qint64 gone = *id;
        report_.leftOut.erase(std::remove_if(report_.leftOut.begin(), report_.leftOut.end(),
                                             [&](const RepairReport::LeftOutRow& r) {
                                                 return r.table == table_ && r.id == gone;
                                             }),
                              report_.leftOut.end());
        // The rest of the line is kept: "the row with id 7 could not be read whole and was left
        // out." becomes "a row whose id cannot be read could not be read whole and was left out."
        for (QString& problem : report_.problems)
            if (problem.startsWith(line))
                problem = QStringLiteral("Table '%1': a row whose id cannot be read %2")
                              .arg(table_, problem.mid(line.size()));
        id = damagedIds_.erase(id);
    }
}

// Counts the row twice over, for the report on the whole file and for this table alone.
void TableCopier::lost() {
    ++report_.rowsLost;
    ++lostCount_;
}

// Only UTF-8 is checked. Texts of a UTF-16 file pass, as neither test would suit them: their ASCII
// characters contain zero bytes.
bool TableCopier::plausibleText(const QByteArray& bytes) const {
    if (scan_.textEncoding() != 1)
        return true;
    return !bytes.contains('\0') && QByteArrayView(bytes).isValidUtf8();
}

// Fewer values than columns are allowed down to fewest, because SQLite does not rewrite old rows
// when a column is added. More values than columns cannot belong to this table. The strict form
// also refuses what SQLite permits but a table seldom holds, which serves to tell one table's rows
// from another's.
bool TableCopier::fits(const std::vector<StoredValue>& values, int fewest, bool strict) const {
    if (values.size() > size_t(columns_.size()) || int(values.size()) < fewest)
        return false;
    for (size_t i = 0; i < values.size(); ++i) {
        const StoredValue::Kind k = values[i].kind;
        // SQLite may keep a text in a numeric column if it does not look like a number, so this
        // counts as a mismatch only when strict.
        if (strict && affinities_[i] != Affinity::Text && affinities_[i] != Affinity::Blob &&
            (k == StoredValue::Kind::Text || k == StoredValue::Kind::Blob))
            return false;
        // The row id's column stores Null; what else a damaged type makes of it, the
        // row's reader never reads (its id stands there).
        if (strict && int(i) == alias_ && k != StoredValue::Kind::Null)
            return false;
        // SQLite turns numbers into text when it stores them in a Text column, so a number found
        // there points to another table or to damage. Blobs are refused here as well.
        if (affinities_[i] == Affinity::Text && k != StoredValue::Kind::Text &&
            k != StoredValue::Kind::Null)
            return false;
        if (k == StoredValue::Kind::Text && !plausibleText(values[i].bytes))
            return false;
    }
    return true;
}

// Counts the row and describes it in the report. why must read well between "the row with id 7"
// and "and was left out". With an id, the last entry of leftOut is this row's, which leaveOutWhole
// relies on; unnameKeptIds relies on the wording of the lines.
void TableCopier::leaveOut(std::optional<qint64> id, const char* why) {
    ++report_.rowsDamaged;
    ++damaged_;
    if (id)
        damagedIds_.insert(*id);
    if (!id) {
        report_.problems << QStringLiteral("Table '%1': a row whose id cannot be read %2 "
                                           "and was left out.")
                                .arg(table_, QLatin1String(why));
        return;
    }
    report_.damagedRows << QStringLiteral("%1 %2").arg(table_).arg(*id);
    report_.leftOut.push_back({table_, *id, {}});
    report_.problems << QStringLiteral("Table '%1': the row with id %2 %3 and was left out.")
                            .arg(table_)
                            .arg(*id)
                            .arg(QLatin1String(why));
}

void TableCopier::leaveOutWhole(qint64 id, const std::vector<StoredValue>& values,
                                const char* why) {
    // A second copy of a row listed whole already is one more line, not one more row.
    if (listedWhole_.insert(id).second)
        leaveOut(id, why);
    else
        report_.leftOut.push_back({table_, id, {}});
    // Both branches above have just added an entry, as an id is given here, so back() is the one
    // for this copy.
    QVariantMap& known = report_.leftOut.back().known;
    // Stops at the shorter of the two, so a row written before a column was added lists only the
    // values it has.
    for (size_t i = 0; i < values.size() && i < size_t(names_.size()); ++i) {
        const StoredValue& v = values[i];
        // The record holds Null for this column; the value a reader would see is the row id.
        if (int(i) == alias_)
            known.insert(names_[qsizetype(i)], id);
        else if (v.kind == StoredValue::Kind::Blob)
            known.insert(names_[qsizetype(i)],
                         QStringLiteral("x'%1'").arg(QString::fromLatin1(v.bytes.toHex())));
        else
            known.insert(names_[qsizetype(i)], storedVariant(v, scan_.textEncoding()));
    }
}

// False means one thing: the id or key is already taken in the fresh file. True does not mean that
// the row was stored, since it may have been left out or counted as lost; keep looks at rowsCopied
// for that. Given names say which columns the values belong to; without them the table's own order
// applies.
bool TableCopier::store(qint64 id, const std::vector<StoredValue>& values,
                        const QStringList& names) {
    if (values.size() > size_t(columns_.size())) {
        leaveOut(id, "holds more values than the table has columns");
        return true;
    }
    sqlite3_stmt* insert = names.isEmpty() ? statementFor(int(values.size()))
                                           : statementFor(names.mid(0, qsizetype(values.size())));
    const int alias = names.isEmpty() ? alias_ : aliasIn(names);
    sqlite3_bind_int64(insert, 1, id);
    // Parameter 1 is the row id, and index moves on only for values that are bound. With three
    // values and the alias at 0, value 1 goes to parameter 2 and value 2 to parameter 3, matching
    // the columns that statementFor lists.
    int index = 2;
    for (size_t i = 0; i < values.size(); ++i)
        if (int(i) != alias)
            bindStored(insert, index++, values[i], scan_.textEncoding());
    const int rc = sqlite3_step(insert);
    sqlite3_reset(insert);
    // The bindings may point straight into values, which the caller can drop after this. Clearing
    // them also sets each parameter back to Null, which bindStored counts on when it skips a Null.
    sqlite3_clear_bindings(insert);
    if (rc == SQLITE_DONE) {
        ++report_.rowsCopied;
        return true;
    }
    const int ext = sqlite3_extended_errcode(dst_);
    if (ext == SQLITE_CONSTRAINT_PRIMARYKEY || ext == SQLITE_CONSTRAINT_ROWID)
        return false;
    // Refused for another reason, such as a unique index or a NOT NULL column. It is counted here,
    // so true is returned to keep the caller from treating it as a taken id.
    lost();
    return true;
}

// Stores the row and then notes whether its content is doubtful: it was marked as torn, or a value
// breaks a rule of its column. A doubtful row stays in the fresh file; it is only entered in
// doubtful_. The result is that of store.
bool TableCopier::keep(qint64 id, const std::vector<StoredValue>& values,
                       const QStringList& names) {
    const qint64 before = report_.rowsCopied;
    const bool stored = store(id, values, names);
    const bool torn = torn_ == id;
    // Cleared whatever store did, so that the mark cannot pass to a later row.
    torn_.reset();
    if (report_.rowsCopied == before)
        return stored;
    bool refused = torn;
    // The rules are indexed by the table's column order, so they are not applied when names gives
    // the values another order.
    for (size_t i = 0; i < rules_.size() && !refused && names.isEmpty(); ++i) {
        if (!rules_[i])
            continue;
        StoredValue idValue;
        idValue.kind = StoredValue::Kind::Integer;
        idValue.integer = id;
        // The alias column is judged by the row id, since its stored value is Null. A column
        // beyond the end of a short row has no value to judge.
        const StoredValue* v = int(i) == alias_    ? &idValue
                               : i < values.size() ? &values[i]
                                                   : nullptr;
        refused = v && refusedValue(*rules_[i], *v, scan_.textEncoding());
    }
    if (refused) {
        // Makes the entry even if no column below adds to it, so the id itself is on record as
        // doubtful.
        QVariantMap& known = doubtful_[id];
        for (size_t i = 0; i < values.size() && i < size_t(columns_.size()); ++i) {
            // Takes off the outer quotes that quoteIdent added: the 10 characters of "Order_Id"
            // with its quotes become the 8 without.
            const QString name = columns_[qsizetype(i)].mid(1, columns_[qsizetype(i)].size() - 2);
            if (values[i].kind == StoredValue::Kind::Integer &&
                name.endsWith(QLatin1String("_Id"), Qt::CaseInsensitive))
                known.insert(name, QVariant(values[i].integer));
        }
    }
    return stored;
}

// Gives the column's place in the row's record, or kRowId for the alias column, whose value is not
// in the record. -1 means that the table has no such column; tableMarks drops an index for that.
int TableCopier::position(const QString& column) const {
    for (qsizetype i = 0; i < columns_.size(); ++i)
        if (columns_[i].compare(quoteIdent(column), Qt::CaseInsensitive) == 0)
            return int(i) == alias_ ? TableMarks::kRowId : int(i);
    return -1;
}

// The place of the alias column within names, which may differ from alias_, or -1 if the table has
// none or names does not include it.
int TableCopier::aliasIn(const QStringList& names) const {
    if (alias_ < 0)
        return -1;
    for (qsizetype i = 0; i < names.size(); ++i)
        if (quoteIdent(names[i]).compare(columns_[alias_], Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// With the columns A and B, where A is the alias, this prepares INSERT INTO "T" (rowid, "B")
// VALUES (?, ?). The alias is skipped because rowid already sets it. Statements are kept by their
// list of columns, so rows of the same shape share one.
sqlite3_stmt* TableCopier::statementFor(const QStringList& names) {
    const int alias = aliasIn(names);
    QStringList cols{QStringLiteral("rowid")}, marks{QStringLiteral("?")};
    for (qsizetype i = 0; i < names.size(); ++i)
        if (int(i) != alias) {
            cols << quoteIdent(names[i]);
            marks << QStringLiteral("?");
        }
    auto& slot = named_[cols.join(QLatin1Char(','))];
    if (!slot)
        slot = std::make_unique<Statement>(dst_, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                     .arg(quoteIdent(table_),
                                                          cols.join(QLatin1String(", ")),
                                                          marks.join(QLatin1String(", "))));
    return slot->get();
}

// One statement for each number of values. The columns after the first n are not named, so a short
// row gets their defaults, as SQLite itself does when it reads such a row. n must not exceed the
// number of columns; store checks that beforehand.
sqlite3_stmt* TableCopier::statementFor(int n) {
    auto& slot = inserts_[n];
    if (!slot) {
        QStringList names{QStringLiteral("rowid")}, marks{QStringLiteral("?")};
        for (int i = 0; i < n; ++i)
            if (i != alias_) {
                names << columns_[i];
                marks << QStringLiteral("?");
            }
        slot = std::make_unique<Statement>(dst_, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                     .arg(quoteIdent(table_),
                                                          names.join(QLatin1String(", ")),
                                                          marks.join(QLatin1String(", "))));
    }
    return slot->get();
}

// Collects what can show that a tree of pages belongs to this table: the shape of its rows, its
// indexes and its last id.
TableMarks tableMarks(const TableCopier& copier, const RepairTable* def, IndexQuestions& asked,
                      const std::vector<std::tuple<QString, quint32, QString, QString>>& indexes,
                      const std::map<QString, qint64>& counters) {
    TableMarks m;
    m.name = copier.name();
    // At least one value is asked for, as a record without values would fit every table.
    const int fewest = std::max(def ? def->fewestValues : 1, 1);
    // Holds the copier by reference, so the marks must not be used after it is gone. The strict
    // test is used because the rows of another table should fail it.
    m.fits = [&copier, fewest](const std::vector<StoredValue>& v) {
        return copier.fits(v, fewest, true);
    };
    for (const auto& [name, root, sql, table] : indexes) {
        // Table names are compared without case, as SQLite does. A root of 0 gives no tree to look
        // into.
        if (table.compare(m.name, Qt::CaseInsensitive) != 0 || root == 0)
            continue;
        TableMarks::Index index{root, {}};
        const QStringList columns = asked(sql, name).namedColumns;
        for (const QString& c : columns)
            index.columns.push_back(copier.position(c));
        // An index counts only if each of its columns was found in the table; with one unknown,
        // its entries could not be matched with the values of a row.
        if (!columns.isEmpty() &&
            std::none_of(index.columns.begin(), index.columns.end(), [](int c) { return c == -1; }))
            m.indexes.push_back(std::move(index));
    }
    // The keys of counters are expected in lower case. Without an entry lastId keeps its initial
    // value.
    const auto counter = counters.find(m.name.toLower());
    if (counter != counters.end())
        m.lastId = counter->second;
    return m;
}

} // namespace platform::dao::detail
