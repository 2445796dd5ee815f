// Errors, values and connections: what every file of the layer needs of SQLite.
#include "platform/dao/Internal.h"
#include "platform/dao/Collation.h"

#include <QCollator>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QStringEncoder>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace platform::dao {

// The message is built from the member description_, since the parameter has been moved from by
// then. Members are initialized in the order of their declaration, so description_ must stay
// declared before what_.
DaoError::DaoError(int number, QString description)
    : number_(number), description_(std::move(description)),
      what_(QStringLiteral("Error %1: %2").arg(number).arg(description_).toUtf8()) {}

// The new source is not asked here: the locale is looked up when the sort order is next needed.
void setSortLocaleSource(SortLocaleSource source) { detail::setSortSource(source); }

// SQLite keeps the primary code in the low byte and the detail above it, so the mask sorts
// extended codes into their family: SQLITE_CONSTRAINT_UNIQUE is 2067, that is 8 * 256 + 19, and
// 2067 & 0xff gives 19, SQLITE_CONSTRAINT. The row and done codes give 0, as they report progress
// and not an error.
int errorNumberFromSqlite(int rc) {
    switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return 0;
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN:
        return errors::CannotOpenFile;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:
        return errors::Locked;
    case SQLITE_NOMEM:
        return errors::OutOfMemory;
    case SQLITE_READONLY:
        return errors::ReadOnly;
    case SQLITE_IOERR:
        // The whole rc is compared here, as the mask has hidden that this read or write failed for
        // want of memory and not because of the disk.
        return rc == SQLITE_IOERR_NOMEM ? errors::OutOfMemory : errors::DiskOrNetworkError;
    case SQLITE_CORRUPT:
        return errors::DatabaseDamaged;
    case SQLITE_FULL:
        return errors::DiskFull;
    case SQLITE_TOOBIG:
        return errors::FieldTooSmall;
    case SQLITE_CONSTRAINT:
        // Needs the extended code. A plain SQLITE_CONSTRAINT matches none of the cases and ends as
        // the general ConstraintViolated, which is one reason why openConnection turns extended
        // codes on.
        switch (rc) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_ROWID:
            return errors::DuplicateKey;
        case SQLITE_CONSTRAINT_NOTNULL:
            return errors::NullNotAllowed;
        default:
            return errors::ConstraintViolated;
        }
    case SQLITE_MISMATCH:
        return errors::DataTypeConversion;
    case SQLITE_RANGE:
        return errors::InvalidArgument;
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
        return errors::UnrecognizedFormat;
    default:
        return errors::Unexpected;
    }
}

} // namespace platform::dao

namespace platform::dao::detail {

void fail(int number, const QString& description) { throw DaoError(number, description); }

// Throws by way of fail, so callers write no return after it. db may be null, as when the
// connection is closed already; the text then comes from the code alone. With the context "Cannot
// open 'a.db'" and code 14 the description reads "Cannot open 'a.db': unable to open database file
// (SQLite 14)".
void failSqlite(sqlite3* db, int rc, const QString& context) {
    int code = rc;
    QString text = QString::fromUtf8(sqlite3_errstr(rc));
    if (db && sqlite3_errcode(db) == (rc & 0xff)) {
        code = sqlite3_extended_errcode(db);
        text = QString::fromUtf8(sqlite3_errmsg(db));
    }
    QString description = context.isEmpty() ? text : context + QStringLiteral(": ") + text;
    description += QStringLiteral(" (SQLite %1)").arg(code);
    fail(errorNumberFromSqlite(code), description);
}

// Quotes inside the name are doubled before the outer ones are added, so that they cannot end the
// identifier: a"b becomes "a""b". Done the other way round, the outer quotes would be doubled too.
QString quoteIdent(QStringView name) {
    QString s = name.toString();
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// The same doubling for a text literal: it's becomes 'it''s'.
QString quoteSqlText(QStringView text) {
    QString s = text.toString();
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

// Text and blob are copied out of the statement, because SQLite's pointers last only until the
// next step or reset. An SQL Null becomes an invalid QVariant.
QVariant columnValue(sqlite3_stmt* st, int col) {
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st, col)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, col));
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        // The length is asked for after the text: sqlite3_column_text may convert the value to
        // UTF-8 first, and the byte count must be that of the converted text. Passing it also
        // keeps any zero characters inside the text.
        return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(st, col)));
    }
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(st, col));
        return QVariant(QByteArray(p, sqlite3_column_bytes(st, col)));
    }
    default:
        return QVariant();
    }
}

// Binds the text as UTF-8, the file's own encoding, so that the engine stores it without
// converting. A short text is encoded straight into memory that the engine takes over (at most
// three bytes per UTF-16 unit); a long one is copied.
static int bindText(sqlite3_stmt* st, int index, const QString& s) {
    constexpr qsizetype kShortText = 4096;
    if (s.size() <= kShortText) {
        QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        // The extra byte keeps the request above zero for an empty text: sqlite3_malloc64(0)
        // returns null, which the next line would take for a lack of memory. The longest short
        // text, 4096 units, asks for 12289 bytes.
        char* out = static_cast<char*>(sqlite3_malloc64(sqlite3_uint64(s.size()) * 3 + 1));
        if (!out)
            return SQLITE_NOMEM;
        const char* end = encoder.appendToBuffer(out, s);
        // The engine owns the buffer from here on and frees it with sqlite3_free, even when the
        // binding fails, so it must not be freed here. The memory must therefore come from
        // sqlite3_malloc64 and not from new.
        return sqlite3_bind_text64(st, index, out, sqlite3_uint64(end - out), sqlite3_free,
                                   SQLITE_UTF8);
    }
    const QByteArray utf8 = s.toUtf8();
    return sqlite3_bind_text64(st, index, utf8.constData(), sqlite3_uint64(utf8.size()),
                               SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Picks the SQLite storage class by the type that the variant holds. The index is 1-based, as
// SQLite counts parameters. Where the value is read through constData the case label must name
// exactly the type of the cast, since nothing is converted on the way.
void bindValue(sqlite3_stmt* st, int index, const QVariant& v) {
    int rc = SQLITE_OK;
    if (v.isNull()) {
        rc = sqlite3_bind_null(st, index);
    } else {
        switch (v.typeId()) {
        case QMetaType::Bool:
            // True is stored as -1, so SQL that tests such a column should compare with 0 and not
            // with 1.
            rc = sqlite3_bind_int64(st, index, v.toBool() ? -1 : 0);
            break;
        case QMetaType::LongLong: // what the edit buffer holds: read without a conversion
            rc = sqlite3_bind_int64(st, index, *static_cast<const qlonglong*>(v.constData()));
            break;
        case QMetaType::Int:
            rc = sqlite3_bind_int64(st, index, *static_cast<const int*>(v.constData()));
            break;
        case QMetaType::Short:
        case QMetaType::Long:
        case QMetaType::UInt:
        case QMetaType::UShort:
        case QMetaType::ULong:
        case QMetaType::UChar:
        case QMetaType::SChar:
        case QMetaType::Char:
            rc = sqlite3_bind_int64(st, index, v.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(st, index, *static_cast<const double*>(v.constData()));
            break;
        case QMetaType::Float:
            rc = sqlite3_bind_double(st, index, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob64(st, index, b.constData(), sqlite3_uint64(b.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDate:
            // The UTF-8 bytes are a temporary that dies at the end of this statement;
            // SQLITE_TRANSIENT makes the engine copy them before that. The length -1 lets it
            // measure up to the terminating zero.
            rc = sqlite3_bind_text(st, index, v.toDate().toString(Qt::ISODate).toUtf8().constData(),
                                   -1, SQLITE_TRANSIENT);
            break;
        case QMetaType::QDateTime:
            // Written as text of fixed width, for example 2024-03-09 07:05:00, which sorts in
            // order of time for years of four digits. Fractions of a second are not kept.
            rc = sqlite3_bind_text(
                st, index,
                v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8().constData(),
                -1, SQLITE_TRANSIENT);
            break;
        case QMetaType::QString:
            rc = bindText(st, index, *static_cast<const QString*>(v.constData()));
            break;
        default:
            // Types without a case of their own are stored as the text that QVariant makes of
            // them.
            rc = bindText(st, index, v.toString());
            break;
        }
    }
    if (rc != SQLITE_OK)
        failSqlite(sqlite3_db_handle(st), rc);
}

// ---- Collation and LIKE function ---------------------------------------------------------

namespace {

// Compares UTF-8 bytes directly and decodes only when a difference involves a byte beyond ASCII.
// "Ab" against "aC": A and a fold to the same letter, then b against c gives -1. The lengths are
// in bytes, and the texts are not zero-terminated.
int collateNoCase(void*, int n1, const void* p1, int n2, const void* p2) {
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    const int n = std::min(n1, n2);
    for (int i = 0; i < n; ++i) {
        unsigned char x = a[i], y = b[i];
        if (x == y)
            continue;
        // The whole texts are decoded, not the rest from i on, because i may stand in the middle
        // of a character of several bytes.
        if ((x | y) & 0x80) {
            // Beyond ASCII: compare the folded texts.
            return compareNoCase(QString::fromUtf8(reinterpret_cast<const char*>(a), n1),
                                 QString::fromUtf8(reinterpret_cast<const char*>(b), n2));
        }
        if (x >= 'A' && x <= 'Z')
            x += 32;
        if (y >= 'A' && y <= 'Z')
            y += 32;
        if (x != y)
            return x < y ? -1 : 1;
    }
    // All common bytes agree, so the shorter text, being the start of the longer one, comes first.
    return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
}

// sqlite3_value_text must run before sqlite3_value_bytes: it may convert the value to UTF-8, and
// the count has to be that of the converted text.
QString argText(sqlite3_value* v) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(p, sqlite3_value_bytes(v));
}

// Argument 0 is the pattern and argument 1 the text; a Null in either gives Null. The parsed
// pattern is kept as auxiliary data of argument 0, so that a pattern that is constant in the
// statement is parsed once and not again for each row.
void likeFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    auto* pattern = static_cast<LikePattern*>(sqlite3_get_auxdata(ctx, 0));
    if (!pattern) {
        pattern = new LikePattern(argText(argv[0]));
        // SQLite owns the pattern after this call and deletes it through the lambda, at a moment
        // of its own choosing. The old pointer must not be used again before it has been fetched
        // anew.
        sqlite3_set_auxdata(ctx, 0, pattern, [](void* p) { delete static_cast<LikePattern*>(p); });
        // SQLite may drop the pattern at once; ask for it again.
        pattern = static_cast<LikePattern*>(sqlite3_get_auxdata(ctx, 0));
        if (!pattern) {
            const LikePattern once(argText(argv[0]));
            sqlite3_result_int(ctx, once.matches(argText(argv[1])) ? 1 : 0);
            return;
        }
    }
    sqlite3_result_int(ctx, pattern->matches(argText(argv[1])) ? 1 : 0);
}

// A number argument as the readers take it: Null is 0, a text must be a number.
bool numberArg(sqlite3_value* v, double* out) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        *out = 0.0;
        return true;
    case SQLITE_INTEGER:
        *out = double(sqlite3_value_int64(v));
        return true;
    case SQLITE_FLOAT:
        *out = sqlite3_value_double(v);
        return true;
    case SQLITE_TEXT: {
        bool ok = false;
        *out = QLocale::c().toDouble(argText(v).trimmed(), &ok);
        // The text is read by the rules of the C locale, whatever the user's settings, with blanks
        // around it removed: " 2.5 " gives 2.5. An empty text is not a number and fails.
        return ok;
    }
    default:
        // What remains is a blob, which is refused.
        return false;
    }
}

// The result is a floating-point value even for an integer argument. Null gives 0.0, by the rule
// of numberArg.
void singleFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d = 0.0;
    if (!numberArg(argv[0], &d))
        return sqlite3_result_error(ctx, "Data type conversion error.", -1);
    sqlite3_result_double(ctx, d);
}

// Builds a date text from year, month and day. An argument that is no number or is out of range
// raises an error, while numbers that form no date, such as 2023, 2, 29, give Null. A Null
// argument counts as 0 and so leads to Null as well.
void dayFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    int parts[3] = {};
    for (int i = 0; i < 3; ++i) {
        double d = 0.0;
        if (!numberArg(argv[i], &d))
            return sqlite3_result_error(ctx, "Data type conversion error.", -1);
        // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
        d = std::nearbyint(d); // half to even
        // Tested before the cast to int, which is undefined for values that do not fit. The
        // negated form also catches NaN, for which both comparisons are false.
        if (!(d >= INT16_MIN && d <= INT16_MAX))
            return sqlite3_result_error(ctx, "Overflow.", -1);
        parts[i] = int(d);
    }
    const int year = parts[0], month = parts[1], day = parts[2];
    // The year is taken as it stands, so 24 means the year 24 and not 2024. The limit of 9999
    // keeps it within the four digits written below; year 987 is written as 0987.
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return sqlite3_result_null(ctx);
    // "YYYY-MM-DD", the year with four digits.
    const char text[10] = {char('0' + year / 1000),
                           char('0' + year / 100 % 10),
                           char('0' + year / 10 % 10),
                           char('0' + year % 10),
                           '-',
                           char('0' + month / 10),
                           char('0' + month % 10),
                           '-',
                           char('0' + day / 10),
                           char('0' + day % 10)};
    // The array has no terminating zero, so its length of 10 is passed. It lives on this
    // function's stack, hence the copy by SQLITE_TRANSIENT.
    sqlite3_result_text(ctx, text, int(sizeof text), SQLITE_TRANSIENT);
}

} // namespace

// Folds case without regard to a locale, so the result is the same on each machine. The result is
// brought down to -1, 0 or 1.
int compareNoCase(QStringView a, QStringView b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// ---- The order of names ------------------------------------------------------------------

namespace {

// The one sort order of the program, shared by the SQL collation and the C++ comparisons. An empty
// localeName marks the collator as not yet valid; the two flags are answers about the present
// collator and must be forgotten when it changes.
struct SortOrder {
    // Null means that the system's collation locale is used.
    SortLocaleSource source = nullptr;
    QString localeName; // of the collator below; empty before the first sort
    QCollator collator;
    int followsAscii = -1;  // sortOrderFollowsAscii for this collator; -1 not yet known
    int followsHyphen = -1; // hyphenFollowsAscii for it; -1 not yet known
};

// Built at the first call, so that it does not depend on the order in which static objects of
// other files are set up.
SortOrder& sortOrder() {
    static SortOrder order;
    return order;
}

// Leaves everything as it is when the locale has the same name, which also keeps the probe
// answers. Otherwise the collator, its name and both flags change together, since a flag left over
// would describe the old collator.
void useLocale(SortOrder& o, const QLocale& locale) {
    const QString name = locale.bcp47Name();
    if (!o.localeName.isEmpty() && name == o.localeName)
        return;
    QCollator collator(locale);
    // Letters with accents sort beside their base letter; case plays no part.
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits are compared one by one, so "a10" comes before "a2", as in NOCASE.
    collator.setNumericMode(false);
    collator.setIgnorePunctuation(false);
    o.collator = std::move(collator);
    o.localeName = name;
    o.followsAscii = -1;
    o.followsHyphen = -1;
}

// NOCASE's order of ASCII letters, digits and blanks.
int compareAsciiNoCase(QStringView a, QStringView b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// A probe text of up to five characters, kept without a heap block of its own.
struct Probe {
    // Must hold the longest probe, as the constructor copies without checking the length. The
    // probes below have at most four characters.
    std::array<char16_t, 5> chars{};
    qsizetype size = 0;
    explicit Probe(QStringView text) : size(text.size()) {
        std::copy(text.utf16(), text.utf16() + size, chars.begin());
    }
    // Points into this object, so a view is valid only until the probe is moved; the loop that
    // keeps views starts after the last insertion.
    QStringView view() const { return {chars.data(), size}; }
};

// Whether the collator orders every text of up to two characters of blank, digits and
// letters (and hyphens, when asked) as NOCASE does: languages that sort a letter elsewhere
// ("y" beside "i", "z" after "s") or take two letters as one ("ch", "aa", "ll", "cs", "dz")
// fail it, and so do collators that pass over punctuation for the hyphen.
bool probeFollowsAscii(const QCollator& collator, bool hyphen) {
    // The probes in NOCASE's order: the characters in code order, each text before the
    // texts that extend it; the few longer probes are then put in their places.
    std::u16string chars = u" 0123456789abcdefghijklmnopqrstuvwxyz";
    if (hyphen)
        chars += u'-';
    // Puts the hyphen in its place by code, after the blank and before the digits. The other
    // characters are in order already.
    std::sort(chars.begin(), chars.end());
    std::vector<Probe> probes;
    // Room for the singles, the pairs and up to ten longer probes: 37 characters give 37 * 38 =
    // 1406 probes, and 38 with the hyphen give 1482.
    probes.reserve(chars.size() * (chars.size() + 1) + 10);
    for (char16_t a : chars) {
        probes.emplace_back(QStringView(&a, 1));
        for (char16_t b : chars) {
            const char16_t pair[] = {a, b};
            probes.emplace_back(QStringView(pair, 2));
        }
    }
    std::vector<QStringView> longer{u"a b", u"ab", u"a1b", u"AB", u"aB c"};
    if (hyphen)
        longer.insert(longer.end(), {u"a-b", u"a-1", u"a -", u"-ab", u"A-B"});
    // upper_bound places a probe behind those that NOCASE finds equal to it: "AB" comes to stand
    // after "ab", level with it. Such neighbours check that the collator calls them equal too.
    for (QStringView text : longer)
        probes.insert(std::upper_bound(probes.begin(), probes.end(), text,
                                       [](QStringView x, const Probe& y) {
                                           return compareAsciiNoCase(x, y.view()) < 0;
                                       }),
                      Probe(text));
    // The collator agrees with NOCASE when it puts each probe before the next one, or level
    // with it exactly where NOCASE does. Being an order, it then sorts the whole list the
    // same way: n - 1 comparisons, where sorting by it took n log n (this is the costliest
    // step of the first sorted list that a program shows).
    for (size_t i = 0; i + 1 < probes.size(); ++i) {
        const QStringView x = probes[i].view(), y = probes[i + 1].view();
        const int byCollator = collator.compare(x, y);
        const int byAscii = compareAsciiNoCase(x, y);
        // The collator's result is reduced to its sign before it is compared. If "y" sorts beside
        // "i", the neighbours "xz" and "y" come out as 1 against -1 and the probe ends with false.
        if (byAscii > 0 || (byCollator > 0) - (byCollator < 0) != byAscii)
            return false;
    }
    return true;
}

// The sizes arrive in bytes, and a UTF-16 unit has two. The cast to char16_t relies on the
// collation being registered as SQLITE_UTF16_ALIGNED, which promises aligned text in the machine's
// byte order.
int collateSort(void*, int n1, const void* p1, int n2, const void* p2) {
    const QStringView a(static_cast<const char16_t*>(p1), n1 / 2);
    const QStringView b(static_cast<const char16_t*>(p2), n2 / 2);
    SortOrder& o = sortOrder();
    if (o.localeName.isEmpty())
        refreshSortOrder();
    const int c = o.collator.compare(a, b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

// Emptying the name makes the next comparison load the locale again from the new source.
void setSortSource(SortLocaleSource source) {
    sortOrder().source = source;
    sortOrder().localeName.clear();
}

// Asks the source for its locale again. Calling it often costs little while the locale stays the
// same, because useLocale then returns early.
void refreshSortOrder() {
    SortOrder& o = sortOrder();
    useLocale(o, o.source ? o.source() : QLocale::system().collation());
}

// Loads the collator if need be and probes it once; later calls return the stored answer until the
// locale changes.
bool sortOrderFollowsAscii() {
    SortOrder& o = sortOrder();
    if (o.localeName.isEmpty())
        refreshSortOrder();
    if (o.followsAscii < 0)
        o.followsAscii = probeFollowsAscii(o.collator, false) ? 1 : 0;
    return o.followsAscii == 1;
}

// The plain probe goes first, both because it loads the collator and because an order that fails
// without hyphens need not be tried with them.
bool hyphenFollowsAscii() {
    SortOrder& o = sortOrder();
    if (o.followsHyphen < 0)
        o.followsHyphen = sortOrderFollowsAscii() && probeFollowsAscii(o.collator, true) ? 1 : 0;
    return o.followsHyphen == 1;
}

// Must follow the same rule as collateSort, or a list sorted in C++ would differ from one sorted
// by SQL.
int compareForSort(QStringView a, QStringView b) {
    SortOrder& o = sortOrder();
    if (o.localeName.isEmpty())
        refreshSortOrder();
    const int c = o.collator.compare(a, b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Collations and functions belong to a single connection, so each newly opened one has to pass
// through here before it runs SQL that uses them. No context pointer is given, since the sort
// order is shared by all connections.
void registerExtensions(sqlite3* db) {
    check(db, sqlite3_create_collation_v2(db, kCollation, SQLITE_UTF8, nullptr, collateNoCase,
                                          nullptr));
    // Registered for UTF-16 so that the collator can read the text as it comes; the engine
    // converts texts stored as UTF-8.
    check(db, sqlite3_create_collation_v2(db, kSortCollation, SQLITE_UTF16_ALIGNED, nullptr,
                                          collateSort, nullptr));
    check(db, sqlite3_create_function_v2(db, kLikeFunction, 2,
                                         SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                         nullptr, likeFunction, nullptr, nullptr, nullptr));
    check(db, sqlite3_create_function_v2(db, kSingleFunction, 1,
                                         SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                         nullptr, singleFunction, nullptr, nullptr, nullptr));
    check(db, sqlite3_create_function_v2(db, kDayFunction, 3,
                                         SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                         nullptr, dayFunction, nullptr, nullptr, nullptr));
}

// ---- Connections -------------------------------------------------------------------------

QByteArray fileUri(const QString& path, const char* mode) {
    const QString abs = QFileInfo(path).absoluteFilePath();
    return "file:" + QUrl::toPercentEncoding(abs, "/") + "?mode=" + mode;
}

void checkExistingFile(const QString& path) {
    const QFileInfo fi(path);
    if (!fi.exists())
        fail(errors::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    if (!fi.isFile())
        fail(errors::CannotOpenFile, QStringLiteral("'%1' is not a file.").arg(path));
    // SQLite would accept a file of no bytes as a new, empty database, so it has to be refused
    // before the engine sees it.
    if (fi.size() == 0)
        fail(errors::UnrecognizedFormat,
             QStringLiteral("'%1' is empty: not a database.").arg(path));
}

// May run several statements separated by semicolons; rows they return are dropped. The engine's
// message is freed unread because failSqlite makes its own text.
void exec(sqlite3* db, const QString& sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        failSqlite(db, rc);
}

void closeConnection(sqlite3* db) {
    if (!db)
        return;
    // sqlite3_close refuses to close while statements are open, so those left over are finalized
    // first. A Statement object must not outlive this call: its destructor would finalize the same
    // handle a second time.
    while (sqlite3_stmt* st = sqlite3_next_stmt(db, nullptr))
        sqlite3_finalize(st);
    sqlite3_close(db);
}

namespace {

// The engine's count of the memory it holds takes one lock for every allocation of every
// connection: a repair's check, definitions and copy, each on a connection of its own in a
// thread of its own, waited on one another for it. Nothing here reads the count. Set before
// the engine's first use, as it must be (the engine refuses it later, and keeps counting).
[[maybe_unused]] const int kNoMemoryCount = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);

// Returns an open connection that the caller owns and must close, or throws with nothing left
// open. Because of SQLITE_OPEN_NOMUTEX two threads must not use the connection at the same time.
sqlite3* openConnection(const QString& path, const char* mode, int flags,
                        const char* vfs = nullptr) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(fileUri(path, mode).constData(), &db,
                                   flags | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, vfs);
    if (rc != SQLITE_OK) {
        const QString ctx = QStringLiteral("Cannot open '%1'").arg(path);
        // SQLite usually returns a handle even when opening fails. The detailed code is read from
        // it before it is closed, and failSqlite then gets a null handle because this one is gone.
        const int code = db ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close(db);
        failSqlite(nullptr, code, ctx);
    }
    sqlite3_extended_result_codes(db, 1);
    // Waits up to three seconds for another connection's lock before the call fails as busy.
    sqlite3_busy_timeout(db, 3000);
    try {
        registerExtensions(db);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    return db;
}

} // namespace

// Opens a file that must exist already; neither mode creates one. The caller owns the connection.
sqlite3* openPrivate(const QString& path, bool writable, const char* vfs) {
    checkExistingFile(path);
    sqlite3* db = openConnection(path, writable ? "rw" : "ro",
                                 writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, vfs);
    try {
        // Opening alone does not read the file. Counting the schema's entries makes SQLite read
        // the header and the schema, so a file that is no database fails here and not at the
        // caller's first query.
        Statement probe(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        probe.step();
    } catch (const DaoError& e) {
        // The probe statement has been destroyed by the time the handler runs, so the connection
        // can be closed. The error goes on with the same number and the path put before its text.
        closeConnection(db);
        throw DaoError(e.number(), QStringLiteral("'%1': %2").arg(path, e.description()));
    }
    return db;
}

void createDatabaseFile(const QString& path, bool scratch) {
    const QFileInfo fi(path);
    if (fi.exists())
        fail(errors::DatabaseExists, QStringLiteral("Database '%1' already exists.").arg(path));
    if (!fi.absoluteDir().exists())
        fail(errors::FileNotFound, QStringLiteral("Could not find the folder of '%1'.").arg(path));
    sqlite3* db = openConnection(path, "rwc", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    try {
        // These settings hold for this connection alone and so cover just the creation; whoever
        // opens the scratch file later has to set them again. Without syncing and with the journal
        // in memory, a crash can ruin the file, which is bearable only for one that can be made
        // anew.
        exec(db, scratch ? QStringLiteral("PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY")
                         : QStringLiteral("PRAGMA journal_mode=DELETE"));
        // This is also the first write. SQLite leaves a new file at zero bytes until something is
        // written, and checkExistingFile would refuse it as empty.
        exec(db, QStringLiteral("PRAGMA application_id=%1").arg(kApplicationId));
    } catch (...) {
        closeConnection(db);
        throw;
    }
    closeConnection(db);
}

// Prepares only the first statement of the text. If that fails the constructor throws and the
// destructor does not run, but SQLite then leaves no handle to free. The connection must outlive
// the object.
Statement::Statement(sqlite3* db, const QString& sql) : db_(db) {
    const int rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st_, nullptr);
    if (rc != SQLITE_OK)
        failSqlite(db, rc);
}

Statement::~Statement() { sqlite3_finalize(st_); }

// True means that a row is ready to be read, false that the statement has finished; anything else
// throws.
bool Statement::step() {
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    failSqlite(db_, rc);
}

bool Query::step() {
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    failSqlite(core_.db, rc);
}

} // namespace platform::dao::detail

namespace platform::dao {
int compareNoCase(QStringView a, QStringView b) { return detail::compareNoCase(a, b); }
// Follows the user's locale, where compareNoCase does not, so the two may order the same names
// differently.
int compareInSortOrder(QStringView a, QStringView b) { return detail::compareForSort(a, b); }
} // namespace platform::dao
