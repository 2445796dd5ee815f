// The criteria and sort texts of the database layer. Besides not crashing:
// - a criteria text that compiles gives SQL made only of the table's column references,
//   the filter language's own words and operators and one "?" per bound value: no
//   character of the input reaches the SQL text outside a bound value;
// - that SQL is accepted by SQLite and runs (with our collation and LIKE) on a few rows;
// - a sort text that compiles gives only column references, "DESC" and commas;
// - the plan kept for the text's shape gives the filter that compiling it gives, for the text
//   and for the text with every digit changed, or the same refusal.
#include "platform/dao/Internal.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QRegularExpression>

#include <cstdint>

using namespace platform::dao;
using namespace platform::dao::detail;

namespace {

struct Fixture {
    TableInfo table;
    sqlite3* db = nullptr;

    Fixture() {
        struct Col {
            const char* name;
            FieldType type;
            const char* decl;
        };
        const Col cols[] = {
            {"numId", FieldType::Long, "INTEGER"},      {"txtName", FieldType::Text, "TEXT"},
            {"txtDesc", FieldType::Memo, "TEXT"},       {"numValue", FieldType::Double, "REAL"},
            {"numFlag", FieldType::Boolean, "INTEGER"}, {"dtWhen", FieldType::Date, "TEXT"},
            {"Two Words", FieldType::Text, "TEXT"},
        };
        table.name = QStringLiteral("1Things");
        table.qualified = QStringLiteral("main.") + quoteIdent(table.name);
        QStringList defs, names;
        for (const Col& c : cols) {
            ColumnInfo ci;
            ci.name = QString::fromLatin1(c.name);
            ci.type = c.type;
            ci.declType = QString::fromLatin1(c.decl);
            // As the schema reader describes a column without a collation of its own.
            ci.ident = quoteIdent(ci.name);
            ci.sqlRef = ci.ident;
            ci.sortRef = ci.ident;
            if (ci.isText()) {
                ci.sqlRef += QStringLiteral(" COLLATE ") + QLatin1String(kCollation);
                ci.sortRef += QStringLiteral(" COLLATE ") + QLatin1String(kSortCollation);
            }
            table.cachedColumns.push_back(int(table.columns.size()));
            table.columns.push_back(ci);
            defs << quoteIdent(ci.name) + QLatin1Char(' ') + ci.declType;
            names << quoteIdent(ci.name);
        }
        table.selectList = QStringLiteral("rowid, ") + names.join(QStringLiteral(", "));
        table.buildLookup();
        if (sqlite3_open(":memory:", &db) != SQLITE_OK)
            fuzz::finding("cannot open an in-memory database");
        registerExtensions(db);
        exec(db,
             QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdent(table.name), defs.join(", ")));
        exec(db, QStringLiteral("INSERT INTO %1 VALUES (1, 'Ann', 'a*b', 2.5, -1, '2020-01-02', "
                                "'x y'), (2, 'bob%', NULL, -3, 0, NULL, ''), (NULL, NULL, '[a]', "
                                "NULL, NULL, '1999-12-31', '?')")
                     .arg(quoteIdent(table.name)));
    }
};

// The SQL left when every column reference is taken out must be nothing but these.
void checkOnlyOurText(const QString& sql, const TableInfo& t, qsizetype binds, QStringView input) {
    QString rest = sql;
    for (const ColumnInfo& c : t.columns) {
        rest.replace(c.sortRef, QStringLiteral(" "));
        rest.replace(c.sqlRef, QStringLiteral(" "));
        rest.replace(c.ident, QStringLiteral(" "));
    }
    static const QRegularExpression token(
        QStringLiteral("\\s+|\\(|\\)|,|\\?|<>|<=|>=|=|<|>|\\b(?:OR|AND|NOT|IS|NULL|BETWEEN|IN|"
                       "DESC|qlike|0)\\b"));
    qsizetype pos = 0, marks = 0;
    while (pos < rest.size()) {
        const QRegularExpressionMatch m =
            token.match(rest, pos, QRegularExpression::NormalMatch,
                        QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch() || m.capturedLength() == 0)
            fuzz::finding("text of the input in the SQL",
                          QStringLiteral("input: %1\nsql: %2\nat: %3")
                              .arg(input.toString(), sql, rest.mid(pos)));
        if (m.captured() == QLatin1String("?"))
            ++marks;
        pos += m.capturedLength();
    }
    if (marks != binds)
        fuzz::finding("the parameters and the bound values differ",
                      QStringLiteral("input: %1\nsql: %2\n%3 marks, %4 values")
                          .arg(input.toString(), sql)
                          .arg(marks)
                          .arg(binds));
}

void runOnRows(sqlite3* db, const QString& sql, const QVariantList& binds) {
    sqlite3_stmt* st = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK)
        fuzz::finding("SQLite rejects the compiled SQL",
                      sql + QLatin1Char('\n') + QString::fromUtf8(sqlite3_errmsg(db)));
    for (int i = 0; i < binds.size(); ++i)
        bindValue(st, i + 1, binds[i]);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        fuzz::finding("the compiled SQL fails to run",
                      sql + QLatin1Char('\n') + QString::fromUtf8(sqlite3_errmsg(db)));
}

// The filter of a criteria text, or the error number of its refusal.
struct Compiled {
    SqlFilter filter;
    int error = 0;
};
template <class F> Compiled compiled(F compile) {
    Compiled c;
    try {
        c.filter = compile();
    } catch (const DaoError& e) {
        c.error = e.number();
    }
    return c;
}

void checkPlanGivesTheCompiledFilter(const Fixture& fx, const QString& text) {
    const Compiled direct = compiled([&] { return compileCriteria(text, fx.table); });
    const Compiled planned = compiled([&] {
        SqlFilter f;
        dynasetPlan(text, {}, fx.table, {}, &f);
        return f;
    });
    bool same = direct.error == planned.error && direct.filter.sql == planned.filter.sql &&
                direct.filter.binds.size() == planned.filter.binds.size();
    for (qsizetype i = 0; same && i < direct.filter.binds.size(); ++i)
        same = direct.filter.binds[i].typeId() == planned.filter.binds[i].typeId() &&
               direct.filter.binds[i] == planned.filter.binds[i];
    if (!same)
        fuzz::finding("the kept plan gives another filter than compiling",
                      QStringLiteral("input: %1\ncompiled: %2 (error %3)\nplanned: %4 (error %5)")
                          .arg(text, direct.filter.sql)
                          .arg(direct.error)
                          .arg(planned.filter.sql)
                          .arg(planned.error));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fx;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    try {
        const SqlFilter f = compileCriteria(text, fx.table);
        checkOnlyOurText(f.sql, fx.table, f.binds.size(), text);
        runOnRows(fx.db, selectSql(fx.table, f, {}), f.binds);
    } catch (const DaoError&) {
        // A syntax error or an unknown column: a refusal, as it should be.
    }
    // The text, then the same shape with other numbers (and other digits anywhere else).
    QString other = text;
    for (QChar& c : other)
        if (c.unicode() >= '0' && c.unicode() <= '9')
            c = QChar(u'0' + (c.unicode() - u'0' + 7) % 10);
    for (const QString& t : {text, text, other})
        checkPlanGivesTheCompiledFilter(fx, t);
    try {
        const SqlSort sort = compileSort(text, fx.table);
        for (const QString& order : {sort.order, sort.localeOrder}) {
            checkOnlyOurText(order, fx.table, 0, text);
            runOnRows(fx.db, selectSql(fx.table, {}, order), {});
        }
    } catch (const DaoError&) {
    }
    return 0;
}
