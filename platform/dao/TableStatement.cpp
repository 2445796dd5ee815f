#include "platform/dao/TableStatement.h"

#include "platform/dao/Internal.h"

#include <algorithm>

namespace platform::dao::detail {

namespace {

// The parts of a CREATE TABLE statement between its outer parentheses, split at the commas
// that stand outside parentheses and quotes.
QStringList definitionParts(const QString& sql) {
    const qsizetype open = sql.indexOf(QLatin1Char('('));
    const qsizetype close = sql.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close <= open)
        return {};
    QStringList parts;
    QString part;
    int depth = 0;
    QChar quote;
    for (qsizetype i = open + 1; i < close; ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            parts << part.trimmed();
            part.clear();
            continue;
        }
        part += c;
    }
    parts << part.trimmed();
    return parts;
}

// The name a column's definition begins with, unquoted; empty for a table's constraint.
QString columnOf(const QString& part) {
    if (part.startsWith(QLatin1Char('"'))) {
        const qsizetype end = part.indexOf(QLatin1Char('"'), 1);
        return end > 0 ? part.mid(1, end - 1) : QString();
    }
    const QString word = part.section(QLatin1Char(' '), 0, 0);
    static const QStringList constraints{QStringLiteral("PRIMARY"), QStringLiteral("UNIQUE"),
                                         QStringLiteral("CHECK"), QStringLiteral("FOREIGN"),
                                         QStringLiteral("CONSTRAINT")};
    return constraints.contains(word, Qt::CaseInsensitive) ? QString() : word;
}

// The names the statement gives after its opening parenthesis, in their order: quoted ones,
// and bare words that are a column of `columns`.
QStringList namesIn(const QString& sql, const QStringList& columns) {
    QStringList out;
    qsizetype i = sql.indexOf(QLatin1Char('('));
    if (i < 0)
        return out;
    for (++i; i < sql.size();) {
        const QChar c = sql[i];
        if (c == QLatin1Char('"')) {
            const qsizetype end = sql.indexOf(QLatin1Char('"'), i + 1);
            if (end < 0)
                break;
            out << sql.mid(i + 1, end - i - 1);
            i = end + 1;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype end = i;
            while (end < sql.size() &&
                   (sql[end].isLetterOrNumber() || sql[end] == QLatin1Char('_')))
                ++end;
            const QString word = sql.mid(i, end - i);
            if (columns.contains(word, Qt::CaseInsensitive))
                out << word;
            i = end;
        } else {
            ++i;
        }
    }
    return out;
}

} // namespace

std::optional<QString> programStatement(const QString& fileSql, const RepairTable& def) {
    // The program's declaration of each column, and its table's constraints.
    std::vector<std::pair<QString, QString>> declared;
    QStringList constraints;
    for (const QString& part : definitionParts(def.sql)) {
        const QString column = columnOf(part);
        if (column.isEmpty())
            constraints << part;
        else
            declared.emplace_back(column, part);
    }
    if (declared.empty() || qsizetype(declared.size()) != def.columns.size())
        return std::nullopt;
    // The file's order: each of the program's columns where the statement first names it,
    // an unknown name where it stands (a damaged one).
    QStringList order, unknown; // unknown: the names of the empty places of order
    for (const QString& name : namesIn(fileSql, def.columns)) {
        const auto known = std::find_if(declared.begin(), declared.end(), [&name](const auto& d) {
            return d.first.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (known == declared.end()) {
            unknown << name;
            order << QString();
        } else if (!order.contains(known->first)) {
            order << known->first;
        }
    }
    QStringList missing;
    for (const auto& d : declared)
        if (!order.contains(d.first))
            missing << d.first;
    // A name that is none of the program's where the program's columns are all there is
    // no column (a word of a damaged statement, say): dropped. Else each stands for the
    // next one lacking, when as many lack and each is a damaged byte away from it.
    if (!missing.isEmpty() && missing.size() != unknown.size())
        return std::nullopt;
    QStringList columns;
    for (const QString& name : order) {
        if (!name.isEmpty()) {
            columns << name;
        } else if (!missing.isEmpty()) {
            if (!oneByteApart(unknown.first(), missing.first()))
                return std::nullopt;
            unknown.removeFirst();
            columns << missing.takeFirst();
        }
    }
    if (columns.size() != def.columns.size())
        return std::nullopt;
    QStringList parts;
    for (const QString& name : columns)
        for (const auto& d : declared)
            if (d.first == name)
                parts << d.second;
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(quoteIdent(def.name), (parts + constraints).join(QStringLiteral(", ")));
}

bool oneByteApart(const QString& a, const QString& b) {
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    if (x.size() != y.size())
        return false;
    int differ = 0;
    for (qsizetype i = 0; i < x.size(); ++i)
        differ += x[i] != y[i];
    return differ == 1;
}

} // namespace platform::dao::detail
