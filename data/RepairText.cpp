/*
 * Words the outcome of a database repair for the user: the counts, the appraisals concerned, the
 * text of the list file and the message. RepairedAppraisals traces each damaged row to its client
 * or item, with help from the repaired file, and its lines are then handed to RepairListText and
 * RepairMessageText. Text that comes out of damaged rows goes through FlatName first, so that it
 * stays on one line and within a bound.
 */
#include "data/RepairText.h"

#include "core/modIniErr.h"
#include "data/AppraisalSchema.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <string>

namespace data {

namespace {

namespace schema = data::schema;
using platform::dao::RepairReport;

QString text(std::string_view s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

// The Unicode marks, embeddings, overrides and isolates that steer the writing direction. Left in
// a name, U+202E for one would show the text after it in reverse.
bool changesDirection(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

bool isBlank(char32_t c) {
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph || QChar::isSpace(c);
}

// The value of `column` (any letter case) among what a row left out still tells.
QVariant knownValue(const QVariantMap& known, const char* column) {
    // Walks the whole map because QVariantMap's own lookup depends on letter case. A column not
    // found gives a null QVariant, which callers test with isNull or turn into an empty text.
    for (auto it = known.begin(); it != known.end(); ++it)
        if (it.key().compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

// Gives "Last, First"; when one part is empty the other stands alone, without a comma.
QString clientName(const QVariant& last, const QVariant& first) {
    QStringList parts;
    for (const QVariant& v : {last, first}) {
        const QString part = FlatName(v.toString());
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QStringLiteral(", "));
}

// The clients' names and the items' certificate numbers and clients that the repaired file
// holds, looked up once each.
class RepairedFile {
public:
    // Without a path, or when the file cannot be opened, db_ stays closed: lookups then find
    // nothing and the lines fall back to numbers.
    explicit RepairedFile(const QString& path) {
        if (path.isEmpty())
            return;
        try {
            db_ = platform::dao::DBEngine().openDatabaseReadOnly(path);
        } catch (const platform::dao::DaoError&) {
        }
    }
    ~RepairedFile() {
        if (db_.isOpen())
            platform::dao::DBEngine().closeDatabase(db_);
    }
    RepairedFile(const RepairedFile&) = delete;
    RepairedFile& operator=(const RepairedFile&) = delete;

    QString clientName(qint64 id) {
        auto it = clients_.find(id);
        if (it == clients_.end()) {
            const QVariantMap row = readRow(schema::names::Clients, "numClient_Id", id);
            // An empty name is stored as well, so a client that is not in the file is looked up
            // only once.
            it = clients_.insert(
                id, data::clientName(knownValue(row, "txtLast"), knownValue(row, "txtFirst")));
        }
        return *it;
    }
    // The item's certificate number and its client, as far as the repaired file holds the item.
    QVariantMap item(qint64 id) {
        auto it = items_.find(id);
        if (it == items_.end())
            it = items_.insert(id, readRow(schema::names::Jewelry, "numJewelry_Id", id));
        return *it;
    }

private:
    QVariantMap readRow(std::string_view table, const char* key, qint64 id) const {
        QVariantMap out;
        if (!db_.isOpen())
            return out;
        try {
            platform::dao::Recordset rs = db_.openRecordset(
                text(table), QStringLiteral("[%1] = %2").arg(QLatin1String(key)).arg(id));
            // One loop serves both tables: a column that the table lacks matches nothing. Values
            // are stored under the spelling used here, whatever the letter case in the file.
            if (!rs.eof())
                for (const char* column : {"txtLast", "txtFirst", "txtCertNo", "numClient_Id"})
                    for (int i = 0; i < rs.fieldCount(); ++i)
                        if (rs.fieldName(i).compare(QLatin1String(column), Qt::CaseInsensitive) ==
                            0)
                            out.insert(QLatin1String(column), rs.value(i));
        } catch (const platform::dao::DaoError&) {
            out.clear(); // a row that cannot be read is named by its number
        }
        return out;
    }

    platform::dao::Database db_;
    QHash<qint64, QString> clients_;
    QHash<qint64, QVariantMap> items_;
};

// Each count of a repair with the label that words it, in the order shown. A count added to
// the report gets its line here.
struct CountWord {
    LabelKey label;
    qint64 value;
};

// A negative unreadableParts is raised to 0, and RepairCountsInWords leaves out zero counts.
std::vector<CountWord> countWords(const RepairReport& r) {
    return {
        {lbl::RepairCountRowsKept, r.rowsCopied},
        {lbl::RepairCountRowsLeftOut, r.rowsLost + r.rowsDamaged},
        {lbl::RepairCountRowsInDoubt, r.doubtfulRows.size()},
        {lbl::RepairCountRowsPlaced, r.rowsPlaced},
        {lbl::RepairCountTablesMade, r.tablesFromDefinitions},
        {lbl::RepairCountTablesLeftOut, r.tablesLeftOut},
        {lbl::RepairCountIndexesLeftOut, r.indexesLeftOut},
        {lbl::RepairCountUncounted, std::max(r.unreadableParts, 0)},
    };
}

} // namespace

// Makes one bounded line of any text. Length is counted in code points, so a character stored as a
// surrogate pair counts once.
QString FlatName(const QString& input, int maxLength) {
    // At most one character more than the bound: it tells that the name goes on.
    std::u32string flat;
    // A run of blanks is only remembered here and written as one space before the next visible
    // character. Leading and trailing blanks thus vanish, and a line break between two words
    // becomes a space.
    bool blank = false;
    for (qsizetype i = 0; i < input.size() && qsizetype(flat.size()) <= maxLength; ++i) {
        char32_t c = input.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < input.size() && input.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(input.at(i), input.at(i + 1));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            // Half a surrogate pair is no character; the replacement character U+FFFD marks its
            // place.
            c = 0xFFFD;
        }
        // Dropped without setting `blank`, so that no space appears inside a word.
        if (changesDirection(c))
            continue;
        if (isBlank(c)) {
            blank = true;
            continue;
        }
        if (blank && !flat.empty())
            flat += U' ';
        blank = false;
        flat += c;
    }
    // With maxLength 5, "Ann Lee" is read up to "Ann Le", cut to the four characters "Ann ",
    // stripped of its last space and ended with an ellipsis: "Ann…".
    if (qsizetype(flat.size()) > maxLength) {
        flat.resize(size_t(std::max(maxLength - 1, 0)));
        while (!flat.empty() && flat.back() == U' ')
            flat.pop_back();
        flat += char32_t(0x2026);
    }
    QString out;
    out.reserve(qsizetype(flat.size()) + 1);
    for (char32_t c : flat) { // each as it is: a byte order mark too
        if (QChar::requiresSurrogates(c)) {
            out += QChar(QChar::highSurrogate(c));
            out += QChar(QChar::lowSurrogate(c));
        } else {
            out += QChar(char16_t(c));
        }
    }
    return out;
}

QString RepairCountsInWords(const RepairReport& r) {
    QStringList parts;
    for (const CountWord& c : countWords(r))
        if (c.value != 0)
            parts << GetLabelText(c.label).arg(c.value);
    return parts.isEmpty() ? QString() : parts.join(QStringLiteral(". ")) + QLatin1Char('.');
}

// Takes the rows left out first, then those in doubt, and turns each into a line naming a client
// or an appraisal. Several damaged rows of one item give the same line, which is listed once.
QStringList RepairedAppraisals(const RepairReport& r, const QString& repaired) {
    std::vector<RepairReport::LeftOutRow> rows = r.leftOut;
    rows.insert(rows.end(), r.inDoubt.begin(), r.inDoubt.end());
    for (const QString& d : r.doubtfulRows) {
        // Splits at the last space: "3Metals 17" gives the table "3Metals" and the id 17.
        const QString table = d.section(QLatin1Char(' '), 0, -2);
        const qint64 id = d.section(QLatin1Char(' '), -1).toLongLong();
        // A row already in inDoubt is not added again; that entry may carry known values, while
        // the one made here has none.
        if (std::none_of(r.inDoubt.begin(), r.inDoubt.end(),
                         [&](const auto& k) { return k.table == table && k.id == id; }))
            rows.push_back({table, id, {}});
    }
    RepairedFile file(repaired);
    QStringList out;
    QSet<QString> seen;
    const auto add = [&](const QString& line) {
        if (!seen.contains(line)) {
            seen.insert(line);
            out << line;
        }
    };
    const auto clientPart = [&](qint64 id, const QString& knownName) {
        // The name told by the row itself comes first, then the repaired file's, and last the
        // client's number.
        QString name = knownName.isEmpty() ? file.clientName(id) : knownName;
        return name.isEmpty() ? GetLabelText(lbl::RepairLostClient).arg(id) : name;
    };
    for (const auto& row : rows) {
        const schema::Table* table = nullptr;
        for (const schema::Table& t : schema::AppraisalTables())
            if (text(t.name).compare(row.table, Qt::CaseInsensitive) == 0)
                table = &t;
        // A table outside the appraisal schema has no level, so its rows cannot be traced to an
        // appraisal.
        if (!table)
            continue;
        const int level = table->level();
        if (level == 1) {
            const QString name =
                clientName(knownValue(row.known, "txtLast"), knownValue(row.known, "txtFirst"));
            add(GetLabelText(lbl::RepairLostClientRecord).arg(clientPart(row.id, name)));
            continue;
        }
        if (level < 2 || level > 4)
            continue;
        // At level 2 the row is the item, so its own id serves. Rows at levels 3 and 4 must still
        // tell numJewelry_Id; without it they get no line here.
        const QVariant itemId =
            level == 2 ? QVariant(row.id) : knownValue(row.known, "numJewelry_Id");
        if (itemId.isNull())
            continue;
        const QVariantMap item = file.item(itemId.toLongLong());
        // For the client the damaged row is asked first and the repaired file second; for the
        // certificate number below it is the other way round.
        QVariant client = knownValue(row.known, "numClient_Id");
        if (client.isNull())
            client = knownValue(item, "numClient_Id");
        QString certificate = FlatName(knownValue(item, "txtCertNo").toString());
        if (certificate.isEmpty())
            certificate = FlatName(knownValue(row.known, "txtCertNo").toString());
        const QString itemPart =
            certificate.isEmpty() ? GetLabelText(lbl::RepairLostLoneItem).arg(itemId.toLongLong())
                                  : GetLabelText(lbl::RepairLostCertificate).arg(certificate);
        // Both texts go into one arg call, which fills the places in a single pass: a "%2" inside
        // a client's name is not taken for a placeholder.
        add(client.isNull() ? itemPart
                            : GetLabelText(lbl::RepairLostAppraisal)
                                  .arg(clientPart(client.toLongLong(), QString()), itemPart));
    }
    return out;
}

// Unlike the message, this text holds the full list of appraisals, followed by the single rows and
// the engine's problems. Lines end in LF and the bytes are UTF-8.
QByteArray RepairListText(const QString& path, const QString& damaged, const RepairReport& r,
                          const QStringList& appraisals) {
    // The engine's own account of a damaged stretch may quote what it read there.
    constexpr int kProblemLength = 400;
    QStringList lines{GetLabelText(lbl::RepairListHeading).arg(path), damaged, QString()};
    lines << RepairCountsInWords(r);
    lines << QString() << GetLabelText(lbl::RepairListRows);
    lines << appraisals;
    lines << QString();
    // A row reads like "3Metals 17: numJewelry_Id=5", with further known values after commas in
    // the order of their keys; without known values it ends after the id.
    for (const auto& row : r.leftOut) {
        QStringList known;
        for (auto it = row.known.begin(); it != row.known.end(); ++it)
            known << FlatName(it.key()) + QLatin1Char('=') + FlatName(it.value().toString());
        lines << FlatName(row.table) + QLatin1Char(' ') + QString::number(row.id) +
                     (known.isEmpty() ? QString()
                                      : QStringLiteral(": ") + known.join(QStringLiteral(", ")));
    }
    for (const QString& d : r.doubtfulRows)
        lines << FlatName(d);
    lines << QString();
    for (const QString& p : r.problems)
        lines << FlatName(p, kProblemLength);
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

// Keeps the message short: of 15 appraisals it shows 12 and says that 3 more follow. Lines are
// joined with CR, and an empty `list` leaves out the line about the list file.
QString RepairMessageText(const RepairReport& r, const QStringList& appraisals,
                          const QString& damaged, const QString& list) {
    constexpr int kShown = 12;
    QStringList lines;
    const QString counts = RepairCountsInWords(r);
    if (!counts.isEmpty())
        lines << counts;
    lines << (appraisals.isEmpty() ? QStringList{GetLabelText(lbl::RepairNothingNamed)}
                                   : appraisals.mid(0, kShown));
    if (appraisals.size() > kShown)
        lines << GetLabelText(lbl::RepairMoreLost).arg(appraisals.size() - kShown);
    lines << GetLabelText(lbl::RepairKeptAs).arg(damaged);
    if (!list.isEmpty())
        lines << GetLabelText(lbl::RepairListAt).arg(list);
    return lines.join(QLatin1Char('\r'));
}

} // namespace data
