/*
 * Breaks the setup into a map of single settings, built once from the process-wide records and
 * once from the parameter database, and words, orders and writes back such settings. Both readers
 * build their keys from the same constants, row lists and column lists, so a setting has the same
 * key on either side and its two values can be compared directly. The message functions flatten or
 * cut texts first, so that stored line breaks and control characters cannot distort a message.
 * Database access goes through the shared ParameterTable under one ParameterTableScope at a time,
 * so each scope has to end before the next table is opened.
 */
#include "data/SetupChanges.h"

#include "core/modIniErr.h"
#include "core/modService.h"
#include "core/records.h"
#include "data/ParameterSchema.h"
#include "data/StoredPictures.h"
#include "data/modPM.h"
#include "platform/dao/Collation.h"

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <span>

namespace params = data::schema::parameterNames;

namespace data {
namespace {

const QString kFactorsTable = QString::fromLatin1(params::Factors);
const QString kMarginTable = QString::fromLatin1(params::Margin);
const QString kLayoutTable = QString::fromLatin1(params::Layout);
const QString kTextTable = QString::fromLatin1(params::Text);
const QString kArtTable = QString::fromLatin1(params::Art);
const QString kBrandTable = QString::fromLatin1(params::WatchBrands);
const QString kCertNo = QStringLiteral("CertNo");
// Prefix, Suffix and Count are key parts made up here, not database columns. WriteSetupValues
// therefore has to sort them out before its general row loop, which passes the key's column
// straight to setValue.
const QString kPrefix = QStringLiteral("Prefix");
const QString kSuffix = QStringLiteral("Suffix");
const QString kCount = QStringLiteral("Count");
const QString kArtwork = QStringLiteral("Artwork");
const QString kPicture = QStringLiteral("picPicture");

// The twelve layout rows with their elements, in the writers' order.
struct Element {
    // The row name serves both as the Parameter_Id to look up and as the row part of the key.
    const char* row;
    Layout_Rec* element;
};
std::span<const Element> elements() {
    // The table holds pointers to the global elements, not copies, so building it once is enough:
    // each call sees the elements' present contents.
    static const Element all[] = {
        {"Company", &CompanyElement},
        {"Address", &AddressElement},
        {"Picture", &PictureElement},
        {"Title", &TitleElement},
        {"CertNo", &CertNoElement},
        {"Signature", &SignatureElement},
        {"Disclaimer", &DisclaimerElement},
        {"Text", &TextElement},
        {"Label", &LabelElement},
        {"Cover_Letter", &SectionElements[0]},
        {"Limit_Conditions", &SectionElements[1]},
        {"Appendix", &SectionElements[2]},
    };
    return all;
}

// The text rows with their texts, in the writers' order.
std::vector<std::pair<QString, QString*>> textRows() {
    // SetupInMemory reads through the text pointers, while SetupAsStored uses only the row names,
    // so that both produce the same keys.
    std::vector<std::pair<QString, QString*>> rows = {{QStringLiteral("Txt0"), &CoverLetterText},
                                                      {QStringLiteral("Txt2"), &AppendixText}};
    // The type's index is appended to "Txt1", giving "Txt10", "Txt11" and so on. SettingName
    // relies on this when it takes what follows the first four characters as the number.
    for (int k = 0; k < kLimitingConditionsTextCount; ++k)
        rows.emplace_back(QStringLiteral("Txt1") + QString::number(k),
                          &LimitingConditionsTexts[size_t(k)]);
    return rows;
}

// The six fixed-size lists (the watch brands are told apart by name).
std::vector<ParameterList> fixedLists() {
    std::vector<ParameterList> out;
    // qstrcmp compares the names' characters; comparing the two pointers would depend on where the
    // strings are stored.
    for (const ParameterList& list : ParameterLists())
        if (qstrcmp(list.table, params::WatchBrands) != 0)
            out.push_back(list);
    return out;
}

// Each column holds a variant of member pointers, and the visit picks the one that fits. The
// QVariant thus keeps the member's own type, which SameSetting and SettingValueText later use to
// tell floats, whole numbers and texts apart.
template <class Rec>
void addColumns(SetupValues& out, const QString& table, const QString& row,
                std::span<const RecordColumn<Rec>> columns, const Rec& record) {
    for (const RecordColumn<Rec>& c : columns)
        std::visit(
            [&](auto member) {
                out[{table, row, QString::fromLatin1(c.name)}] =
                    QVariant::fromValue(record.*member);
            },
            c.field);
}

// Expects the prefix and suffix for every row but uses them only for the certificate number, so
// callers can pass them without testing the row.
void addElement(SetupValues& out, const QString& row, const Layout_Rec& element,
                const QString& prefix, const QString& suffix) {
    addColumns(out, kLayoutTable, row, LayoutColumns(), element);
    if (row == kCertNo) {
        // The number between prefix and suffix is written for display and never read back.
        out.erase({kLayoutTable, kCertNo, QStringLiteral("Value")});
        out[{kLayoutTable, kCertNo, kPrefix}] = prefix;
        out[{kLayoutTable, kCertNo, kSuffix}] = suffix;
    }
}

// Even an empty picture gives 64 hex digits, so it stays distinct from the empty string that
// SetupAsStored uses for a missing logo row.
QString digest(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The certificate number row's value in its three parts: the prefix (before the first "\"),
// the number (between the first and second) and the suffix (after the second).
struct CertNoParts {
    QString prefix, number, suffix;
};
// "A\12\B" gives "A", "12" and "B"; "A\12" gives an empty suffix; "A" alone is all prefix. Any
// further "\" stays in the suffix: "A\12\B\C" ends with "B\C".
CertNoParts splitCertNo(const QString& value) {
    const qsizetype first = value.indexOf(QLatin1Char('\\'));
    if (first < 0)
        return {value, QString(), QString()};
    const qsizetype second = value.indexOf(QLatin1Char('\\'), first + 1);
    if (second < 0)
        return {value.left(first), value.mid(first + 1), QString()};
    return {value.left(first), value.mid(first + 1, second - first - 1), value.mid(second + 1)};
}

// List rows are looked up by an unquoted number, unlike the named rows of findNamed, whose id is
// quoted as text.
QString numberedRow(int id) { return QStringLiteral("Parameter_Id = ") + QString::number(id); }

// Makes row `name` of the open table current; a missing row throws with `detail`.
void findNamed(const QString& name, const QString& detail) {
    // The name is quoted through quoteText so that it is compared as text. On return the row found
    // stays current, and callers read or edit it straight away.
    ParameterTable.findFirst(QStringLiteral("Parameter_Id = ") + platform::dao::quoteText(name));
    if (ParameterTable.noMatch())
        throw MissingParameterRow{detail};
}

// "Tax_Percent" and "FontName" as "Tax Percent" and "Font Name".
QString words(const QString& column) {
    // A blank goes in only where a capital follows a small letter, so runs of capitals stay
    // together and an underscore never yields two blanks: "SubTitle_New_Line" becomes "Sub Title
    // New Line" and "No_SI3" becomes "No SI3".
    QString out;
    for (qsizetype i = 0; i < column.size(); ++i) {
        const QChar c = column[i];
        if (c == QLatin1Char('_')) {
            out += QLatin1Char(' ');
            continue;
        }
        if (c.isUpper() && i > 0 && column[i - 1].isLower())
            out += QLatin1Char(' ');
        out += c;
    }
    return out;
}

} // namespace

// Reads the globals as they are at the time of the call and touches no database table. The
// certificate number's prefix and suffix come from their own globals, not from the element's
// Value.
SetupValues SetupInMemory() {
    SetupValues out;
    addColumns(out, kFactorsTable, QStringLiteral("Factors"), FactorsColumns(), Factors);
    addColumns(out, kMarginTable, QStringLiteral("Margin"), MarginColumns(), Margins);
    for (const Element& e : elements())
        addElement(out, QString::fromLatin1(e.row), *e.element, CertNoPrefix, CertNoSuffix);
    for (const auto& [row, text] : textRows())
        out[{kTextTable, row, QStringLiteral("Txt")}] = *text;
    for (const ParameterList& list : fixedLists()) {
        const QString table = QString::fromLatin1(list.table);
        // The last slot of a list is spare.
        for (qsizetype i = 0; i + 1 < list.list->size(); ++i)
            out[{table, QString::number(i), QStringLiteral("Txt_Value")}] =
                TrimBlanks(list.list->at(i));
    }
    // The last slot is left out here too. A name met for the first time creates an invalid
    // QVariant, which reads as 0, so a name listed twice ends with 2.
    for (qsizetype i = 0; i + 1 < WatchBrandNames.size(); ++i) {
        QVariant& count = out[{kBrandTable, TrimBlanks(WatchBrandNames[i]), kCount}];
        count = count.toInt() + 1;
    }
    // When the logo does not print, or its file cannot be opened, the key is left out altogether.
    // That differs from the stored side, which always has the key, if need be with an empty value.
    if (PictureElement.Printme != 0) {
        QFile logo(ResolveExistingFile(ArtworkLogoPath()));
        if (logo.open(QIODevice::ReadOnly))
            out[{kArtTable, kArtwork, kPicture}] = digest(logo.readAll());
    }
    return out;
}

// Each table is read in a block of its own, so its scope ends before the next begins. The first
// missing row throws and the partly filled map is lost, so a caller gets either the full set or
// none.
SetupValues SetupAsStored() {
    SetupValues out;
    {
        // The row is read into a local record, leaving the global Factors, which hold the user's
        // values, untouched. Margins and the layout elements are treated the same way below.
        ParameterTableScope scope(kFactorsTable);
        findNamed(QStringLiteral("Factors"), QStringLiteral("Factors"));
        Factors_Rec factors;
        ReadRecordColumns(ParameterTable, FactorsColumns(), factors);
        addColumns(out, kFactorsTable, QStringLiteral("Factors"), FactorsColumns(), factors);
    }
    {
        ParameterTableScope scope(kMarginTable);
        findNamed(QStringLiteral("Margin"), QStringLiteral("Margin"));
        Margin_Rec margins;
        ReadRecordColumns(ParameterTable, MarginColumns(), margins);
        addColumns(out, kMarginTable, QStringLiteral("Margin"), MarginColumns(), margins);
    }
    {
        ParameterTableScope scope(kLayoutTable);
        for (const Element& e : elements()) {
            const QString row = QString::fromLatin1(e.row);
            findNamed(row, row);
            Layout_Rec element;
            ReadRecordColumns(ParameterTable, LayoutColumns(), element);
            // Every row's value is split, but addElement uses the parts only for the certificate
            // number row.
            const CertNoParts parts = splitCertNo(element.Value);
            addElement(out, row, element, parts.prefix, parts.suffix);
        }
    }
    {
        ParameterTableScope scope(kTextTable);
        for (const auto& [row, text] : textRows()) {
            findNamed(row, QStringLiteral("Text") + row);
            out[{kTextTable, row, QStringLiteral("Txt")}] = ParameterTable.getText("Txt");
        }
    }
    for (const ParameterList& list : fixedLists()) {
        const QString table = QString::fromLatin1(list.table);
        const QString word = QString::fromLatin1(list.word);
        ParameterTableScope scope(table);
        // The rows are gathered by number first, so their order in the table does not matter. With
        // try_emplace the first row read for a number wins over a later duplicate.
        std::map<int, QString> rows;
        for (; !ParameterTable.eof(); ParameterTable.moveNext())
            rows.try_emplace(ParameterTable.getInt16("Parameter_Id"),
                             ParameterTable.getText("Txt_Value"));
        // The list's length is stored in a row of its own. Without it the list cannot be read, and
        // the exception names the list's word alone.
        const auto count = rows.find(kListCountRow);
        if (count == rows.end())
            throw MissingParameterRow{word};
        const int n = ParameterListCount(count->second);
        // Every number from 0 up to the count must be present; a gap at 2 throws with the word
        // followed by "2". Rows outside that range are ignored.
        for (int i = 0; i < n; ++i) {
            const auto row = rows.find(i);
            if (row == rows.end())
                throw MissingParameterRow{word + QString::number(i)};
            out[{table, QString::number(i), QStringLiteral("Txt_Value")}] = TrimBlanks(row->second);
        }
    }
    {
        ParameterTableScope scope(kBrandTable);
        std::map<int, QString> rows;
        for (; !ParameterTable.eof(); ParameterTable.moveNext())
            rows.try_emplace(ParameterTable.getInt16("Parameter_Id"),
                             ParameterTable.getText("Txt_Value"));
        const auto count = rows.find(kListCountRow);
        // Brands are read more leniently than the fixed lists: no count row means no brands, and a
        // gap in the numbers is skipped instead of throwing.
        const int n = count == rows.end() ? 0 : ParameterListCount(count->second);
        for (const auto& [id, name] : rows)
            if (id >= 0 && id < n) {
                // Counting by name drops the row number, so a brand that only moved to another row
                // is no difference.
                QVariant& times = out[{kBrandTable, TrimBlanks(name), kCount}];
                times = times.toInt() + 1;
            }
    }
    {
        ParameterTableScope scope(kArtTable);
        ParameterTable.findFirst(QStringLiteral("Parameter_Id = ") +
                                 platform::dao::quoteText(kArtwork));
        // A missing row gives an empty text rather than no entry, so the key is there in either
        // case.
        out[{kArtTable, kArtwork, kPicture}] =
            ParameterTable.noMatch() ? QString() : digest(ParameterTable.getBytes("picPicture"));
    }
    return out;
}

// NaN never equals itself, so without the extra test a stored NaN would count as changed each
// time. Texts compare as strings, where null and empty are equal. Whole numbers are widened first,
// so the same number matches even if the two sides hold it in different integer types.
bool SameSetting(const QVariant& a, const QVariant& b) {
    if (a.typeId() == QMetaType::Float && b.typeId() == QMetaType::Float) {
        const float x = a.toFloat();
        const float y = b.toFloat();
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString() == b.toString();
    return a.toLongLong() == b.toLongLong();
}

namespace {

// The longest a value or a stretch of a text is shown in a message line.
constexpr qsizetype kShownLongest = 60;
// How far a stretch reaches either side of a difference: this many words, at most kContext
// characters, and at most kDiffShown characters of the differing part itself.
constexpr int kContextWords = 3;
constexpr qsizetype kContext = 30;
constexpr qsizetype kDiffShown = 40;
// The longest a text is shown whole in the details.
constexpr qsizetype kWholeLongest = 20000;

// A character that a message never shows: a control character other than the blanks, or a
// format character (the direction overrides, embeddings and isolates, zero-width marks, soft
// hyphens).
bool hidden(char32_t c) {
    // Line breaks and tabs are control characters as well and match here, so callers have to test
    // blank() first or those would vanish instead of becoming blanks.
    const QChar::Category cat = QChar::category(c);
    return cat == QChar::Other_Control || cat == QChar::Other_Format ||
           cat == QChar::Other_Surrogate;
}
bool blank(char32_t c) {
    return c == U'\r' || c == U'\n' || c == U'\t' || QChar::isSpace(c) ||
           QChar::category(c) == QChar::Separator_Line ||
           QChar::category(c) == QChar::Separator_Paragraph;
}

// The check box settings of the setup screens (-1 ticked, 0 not).
bool isYesNo(const SetupKey& key) {
    static const char* const columns[] = {"Printme",       "FontBold",          "FontItalic",
                                          "No_SI3",        "SubTitle_New_Line", "Line_Under_Header",
                                          "Signature_Line"};
    for (const char* c : columns)
        if (key.column == QLatin1String(c))
            return true;
    return false;
}

// The captions of the layout screen's fields, for the columns whose names say less.
QString columnWords(const QString& column) {
    static const struct {
        const char* column;
        const char* words;
    } captions[] = {{"Printme", "Print this area"}, {"FontName", "Font"},
                    {"FontSize", "Font size"},      {"FontBold", "Bold"},
                    {"FontItalic", "Italic"},       {"FontColor", "Color"}};
    for (const auto& c : captions)
        if (column == QLatin1String(c.column))
            return QLatin1String(c.words);
    return words(column);
}

// One of the "|"-separated words of a label.
QString labelPart(LabelKey key, int part) {
    return GetLabelText(key).split(QLatin1Char('|')).value(part);
}

// `text` cut to `longest` characters, "..." in place of what is cut (never half a character).
QString bounded(const QString& text, qsizetype longest) {
    if (text.size() <= longest)
        return text;
    // The three dots count towards the limit: 70 characters cut to 60 keep 57 plus "...". If the
    // 57th is the first half of a surrogate pair, it goes as well and 56 remain. The limit must be
    // at least 3.
    qsizetype at = longest - 3;
    if (at > 0 && text[at - 1].isHighSurrogate())
        --at;
    return text.left(at) + QStringLiteral("...");
}

bool isText(const QVariant& v) { return v.typeId() == QMetaType::QString; }

} // namespace

// A blank only marks a gap, and the single space is written when the next visible character
// arrives. Leading blanks set no gap and trailing ones are never written, so " a\t\n b " becomes
// "a b". A hidden character leaves the gap as it was, so blanks on both sides of it still merge.
QString FlatSettingText(const QString& text) {
    QString out;
    out.reserve(text.size());
    bool gap = false;
    for (const uint u : QStringView(text).toUcs4()) {
        const auto c = char32_t(u);
        if (blank(c)) {
            gap = !out.isEmpty();
            continue;
        }
        if (hidden(c))
            continue;
        if (gap)
            out += QLatin1Char(' ');
        gap = false;
        out += QString::fromUcs4(&c, 1);
    }
    return out;
}

QString WholeSettingText(const QString& text) {
    QString normal = text;
    // The pair has to be replaced before the lone "\r", or each Windows line break would turn into
    // two.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString out;
    for (const uint u : QStringView(normal).toUcs4()) {
        const auto c = char32_t(u);
        if (c == U'\n')
            out += QLatin1Char('\n');
        else if (blank(c))
            out += QLatin1Char(' ');
        else if (!hidden(c))
            out += QString::fromUcs4(&c, 1);
    }
    // Unlike the flattened form, runs of blanks are kept; only the length is limited.
    return bounded(out, kWholeLongest);
}

// Works by common beginning and end. With flattened texts of 80 and 83 characters that share the
// first 40 and the last 35, p is 40 and s is 35, so the differing parts are 40 to 45 in one and 40
// to 48 in the other.
std::pair<QString, QString> DifferingStretches(const QString& a, const QString& b) {
    const QString fa = FlatSettingText(a);
    const QString fb = FlatSettingText(b);
    if (fa.size() <= kShownLongest && fb.size() <= kShownLongest)
        return {fa, fb};
    const qsizetype shorter = std::min(fa.size(), fb.size());
    qsizetype p = 0;
    while (p < shorter && fa[p] == fb[p])
        ++p;
    // Two characters may share the first half of a surrogate pair and differ in the second.
    // Stepping back puts the whole pair into the differing part.
    if (p > 0 && fa[p - 1].isHighSurrogate())
        --p;
    // The end may only use what the beginning left of the shorter text. Otherwise repeated
    // characters could be counted in both, and the differing part would end before it starts.
    qsizetype s = 0;
    while (s < shorter - p && fa[fa.size() - 1 - s] == fb[fb.size() - 1 - s])
        ++s;
    if (s > 0 && fa[fa.size() - s].isLowSurrogate())
        --s;
    // A few words before the difference, from the start of a word.
    qsizetype from = p;
    // Each round skips blanks and then one word backwards. In "one two three four quick" with the
    // difference at "quick", p is 19 and from goes to 14, 8 and 4, so the stretch starts at "two".
    // A word longer than the limit is cut inside. Both texts are equal up to p, so one start
    // serves both.
    for (int w = 0; w < kContextWords && from > 0 && p - from < kContext; ++w) {
        while (from > 0 && fa[from - 1] == QLatin1Char(' '))
            --from;
        while (from > 0 && fa[from - 1] != QLatin1Char(' ') && p - from < kContext)
            --from;
    }
    if (from > 0 && fa[from - 1].isHighSurrogate())
        --from;
    const auto stretch = [&](const QString& t) {
        const qsizetype diffEnd = std::max(p, t.size() - s);
        // A differing part of 100 characters shows its first 40 and then "...", with no words
        // after it. Where one text merely lacks something, its own part is empty and only the
        // surrounding words are shown.
        qsizetype to = std::min(diffEnd, p + kDiffShown);
        if (to < diffEnd) {
            // The differing part is long: it is cut, and so is the stretch.
            if (to > 0 && t[to - 1].isHighSurrogate())
                --to;
            return (from > 0 ? QStringLiteral("...") : QString()) + t.mid(from, to - from) +
                   QStringLiteral("...");
        }
        // Mirrors the search backwards: up to three words after the differing part, limited by
        // kContext. It runs for each text separately, since the parts may end at different places.
        for (int w = 0; w < kContextWords && to < t.size() && to - diffEnd < kContext; ++w) {
            while (to < t.size() && t[to] == QLatin1Char(' '))
                ++to;
            while (to < t.size() && t[to] != QLatin1Char(' ') && to - diffEnd < kContext)
                ++to;
        }
        if (to < t.size() && to > 0 && t[to - 1].isHighSurrogate())
            --to;
        return (from > 0 ? QStringLiteral("...") : QString()) + t.mid(from, to - from) +
               (to < t.size() ? QStringLiteral("...") : QString());
    };
    return {stretch(fa), stretch(fb)};
}

// The tests run from the special to the general. A yes/no column holding some other number, or a
// colour held as text, falls through to the plain forms below instead of being shown wrongly.
QString SettingValueText(const SetupKey& key, const QVariant& value) {
    if (key.table == kBrandTable) {
        const int times = value.toInt();
        return times <= 0   ? labelPart(lbl::SettingListed, 0)
               : times == 1 ? labelPart(lbl::SettingListed, 1)
                            : labelPart(lbl::SettingListed, 2).arg(times);
    }
    if (isYesNo(key) && !isText(value) && (value.toLongLong() == kTrue || value.toLongLong() == 0))
        return labelPart(lbl::SettingTicked, value.toLongLong() == 0 ? 1 : 0);
    // The lowest byte is red: 0x00FF8000 gives red 0, green 128 and blue 255.
    if (key.column == QLatin1String("FontColor") && !isText(value)) {
        // Stored as 0x00BBGGRR.
        const auto v = quint32(value.toLongLong());
        return GetLabelText(lbl::SettingColor)
            .arg(v & 0xFF)
            .arg((v >> 8) & 0xFF)
            .arg((v >> 16) & 0xFF);
    }
    // Seven significant digits hide the noise of widening a float to double, so 0.1 shows as 0.1
    // and not as 0.100000001. This has to come before the whole number case, which would drop the
    // fraction.
    if (value.typeId() == QMetaType::Float)
        return QString::number(double(value.toFloat()), 'g', 7);
    if (!isText(value))
        return QString::number(value.toLongLong());
    // Emptiness is tested after flattening, so a text of nothing but blanks or hidden characters
    // also gets the label for empty.
    const QString text = FlatSettingText(value.toString());
    if (text.isEmpty())
        return GetLabelText(lbl::SettingEmpty);
    return QLatin1Char('"') + bounded(text, kShownLongest) + QLatin1Char('"');
}

QString SettingName(const SetupKey& key) {
    // List rows count from 0 but are shown from 1, so row "2" is named 3. For rows that are names
    // the result means nothing, and only the list branch near the end uses it.
    const QString number = QString::number(key.row.toInt() + 1);
    if (key.table == kFactorsTable)
        return GetLabelText(lbl::SettingFactors) + QStringLiteral(", ") + words(key.column);
    if (key.table == kMarginTable)
        return GetLabelText(lbl::SettingPage) + QStringLiteral(", ") + words(key.column);
    if (key.table == kLayoutTable) {
        if (key.column == kPrefix)
            return GetLabelText(lbl::SettingCertNoPrefix);
        if (key.column == kSuffix)
            return GetLabelText(lbl::SettingCertNoSuffix);
        return GetLabelText(lbl::SettingLayout) + QStringLiteral(", ") + words(key.row) +
               QStringLiteral(", ") + columnWords(key.column);
    }
    if (key.table == kTextTable) {
        if (key.row == QLatin1String("Txt0"))
            return GetLabelText(lbl::SettingCoverLetter);
        if (key.row == QLatin1String("Txt2"))
            return GetLabelText(lbl::SettingAppendix);
        return GetLabelText(lbl::SettingLimitingConditions).arg(key.row.mid(4));
    }
    // The row is the brand name itself, a free text, so it is flattened and cut like a value.
    if (key.table == kBrandTable)
        return GetLabelText(lbl::SettingWatchBrand)
            .arg(bounded(FlatSettingText(key.row), kShownLongest));
    if (key.table == kArtTable)
        return GetLabelText(lbl::SettingLogo);
    const struct {
        const char* table;
        LabelKey name;
    } lists[] = {{params::PrintLabels, lbl::SettingPrintLabel},
                 {params::ScreenLabels, lbl::SettingScreenLabel},
                 {params::JewelryTypes, lbl::SettingJewelryType},
                 {params::Shapes, lbl::SettingShape},
                 {params::Stones, lbl::SettingStone},
                 {params::InsertNames, lbl::SettingInsert}};
    for (const auto& l : lists)
        if (key.table == QLatin1String(l.table))
            return GetLabelText(l.name).arg(number);
    // A table not handled above still gets a readable name made from its raw key.
    return FlatSettingText(key.table + QStringLiteral(", ") + key.row + QStringLiteral(", ") +
                           key.column);
}

// Numbers compare as numbers, so row "9" comes before "10", and numbered rows come before named
// ones. Tables compare as plain text, which puts "12Watches" before "2Factors".
bool SettingBefore(const SetupKey& a, const SetupKey& b) {
    if (a.table != b.table)
        return a.table < b.table;
    if (a.row != b.row) {
        bool na = false, nb = false;
        const int ra = a.row.toInt(&na);
        const int rb = b.row.toInt(&nb);
        if (na && nb)
            return ra < rb;
        if (na != nb)
            return na;
        return platform::dao::compareInSortOrder(a.row, b.row) < 0;
    }
    return a.column < b.column;
}

QString SettingConflictLine(const SetupKey& key, const QVariant& stored, const QVariant& mine) {
    if (key.table == kArtTable)
        return GetLabelText(lbl::SettingLogoConflict);
    // An empty side has no stretch worth showing, so that case goes to SettingValueText, which
    // gives the label for empty instead of a pair of bare quotes.
    if (isText(stored) && isText(mine) && !FlatSettingText(stored.toString()).isEmpty() &&
        !FlatSettingText(mine.toString()).isEmpty()) {
        const auto [theirs, yours] = DifferingStretches(stored.toString(), mine.toString());
        // All three texts go in with one arg() call, which fills the places in a single pass. With
        // chained calls, a "%2" inside a user's text would be taken for a place to fill.
        return GetLabelText(lbl::SettingConflictLine)
            .arg(SettingName(key), QLatin1Char('"') + theirs + QLatin1Char('"'),
                 QLatin1Char('"') + yours + QLatin1Char('"'));
    }
    return GetLabelText(lbl::SettingConflictLine)
        .arg(SettingName(key), SettingValueText(key, stored), SettingValueText(key, mine));
}

QString SettingConflictDetails(const SetupKey& key, const QVariant& stored, const QVariant& mine) {
    if (key.table == kArtTable || !isText(stored) || !isText(mine))
        return QString();
    const QString theirs = WholeSettingText(stored.toString());
    const QString yours = WholeSettingText(mine.toString());
    // Equality with the flattened form means that flattening lost nothing, neither a line break
    // nor a double blank. Only then, and when both are short enough, does the one-line message
    // already tell everything.
    if (theirs == FlatSettingText(stored.toString()) && yours == FlatSettingText(mine.toString()) &&
        theirs.size() <= kShownLongest && yours.size() <= kShownLongest)
        return QString(); // the line shows both whole
    return GetLabelText(lbl::SettingConflictLine)
        .arg(SettingName(key), QStringLiteral("\n") + theirs + QStringLiteral("\n"),
             QStringLiteral("\n") + yours + QStringLiteral("\n"));
}

// Splits the values into ordinary rows, certificate number, logo and brands, and handles them in
// that order. A missing row throws partway, after earlier rows were already updated, so undoing
// them is up to the caller's transaction. The grouped rows point into `values`, which must stay
// unchanged throughout.
void WriteSetupValues(const SetupValues& values, const SetupValues& stored, int32_t counter,
                      bool counterChanged) {
    // Rows of the single-row tables and the layout, each edited once with its changed columns.
    std::map<std::pair<QString, QString>, std::vector<const SetupValues::value_type*>> rows;
    bool brandsChanged = false;
    bool logoChanged = false;
    bool certNoChanged = counterChanged;
    for (const auto& entry : values) {
        const SetupKey& key = entry.first;
        if (key.table == kBrandTable)
            brandsChanged = true;
        else if (key.table == kArtTable)
            logoChanged = true;
        else if (key.table == kLayoutTable && key.row == kCertNo &&
                 (key.column == kPrefix || key.column == kSuffix))
            certNoChanged = true;
        else
            rows[{key.table, key.row}].push_back(&entry);
    }
    QString openTable;
    std::optional<ParameterTableScope> scope;
    // Keeps one scope open across neighbouring rows. The map is sorted by table first, so the row
    // loop opens each table just once.
    const auto open = [&](const QString& table) {
        if (openTable == table)
            return;
        scope.reset();
        scope.emplace(table);
        openTable = table;
    };
    for (const auto& [row, columns] : rows) {
        const auto& [table, id] = row;
        open(table);
        bool numbered = false;
        const int number = id.toInt(&numbered);
        // The id decides the lookup: one that reads as a number is a list row, any other is a
        // named row. For a missing list row the exception carries the list's word and number, as
        // in SetupAsStored.
        if (numbered) {
            ParameterTable.findFirst(numberedRow(number));
            if (ParameterTable.noMatch()) {
                QString word = table;
                for (const ParameterList& list : ParameterLists())
                    if (table == QLatin1String(list.table))
                        word = QString::fromLatin1(list.word);
                throw MissingParameterRow{word + id};
            }
        } else {
            findNamed(id, table == kTextTable ? QStringLiteral("Text") + id : id);
        }
        // The changed columns of a row go into one edit; columns that are not in `values` keep
        // what is stored.
        ParameterTable.edit();
        for (const auto* column : columns)
            ParameterTable.setValue(column->first.column, column->second);
        ParameterTable.update();
    }
    if (certNoChanged) {
        open(kLayoutTable);
        findNamed(kCertNo, kCertNo);
        // Starts from the row as stored now, so a part not given keeps its stored text. With
        // "A\12\B" stored and only the prefix "C" given, the result is "C", the counter's text and
        // "B". The old number is always replaced by the counter.
        CertNoParts parts = splitCertNo(ParameterTable.getText("Value"));
        if (const auto p = values.find({kLayoutTable, kCertNo, kPrefix}); p != values.end())
            parts.prefix = p->second.toString();
        if (const auto s = values.find({kLayoutTable, kCertNo, kSuffix}); s != values.end())
            parts.suffix = s->second.toString();
        parts.number = NumberWithSign(counter);
        const QString value =
            parts.prefix + QLatin1Char('\\') + parts.number + QLatin1Char('\\') + parts.suffix;
        // Avoids an edit when the composed value is already there.
        if (value != ParameterTable.getText("Value")) {
            ParameterTable.edit();
            ParameterTable.setValue("Value", value);
            ParameterTable.update();
        }
    }
    // No scope may remain open here, because the brand table is emptied and opened under a scope
    // of its own below, and the logo import runs on its own.
    scope.reset();
    if (logoChanged)
        ImportArtworkLogo();
    if (brandsChanged) {
        // The brands stored now, with this setup's counts in place of theirs.
        std::map<QString, int> counts;
        // Keys sort by table first, so the brands lie together and the walk can stop at the first
        // key of another table. The second loop overwrites the first: with A:1 and B:1 stored and
        // A:0 and C:1 given, the counts are A:0, B:1 and C:1.
        for (auto it = stored.lower_bound({kBrandTable, QString(), QString()});
             it != stored.end() && it->first.table == kBrandTable; ++it)
            counts[it->first.row] = it->second.toInt();
        for (auto it = values.lower_bound({kBrandTable, QString(), QString()});
             it != values.end() && it->first.table == kBrandTable; ++it)
            counts[it->first.row] = it->second.toInt();
        // This setup's list in its order, less what is no longer to be listed, with what the
        // other program added each at its alphabetical place.
        QStringList names;
        for (qsizetype i = 0; i + 1 < WatchBrandNames.size(); ++i)
            names << TrimBlanks(WatchBrandNames[i]);
        std::map<QString, int> listed;
        for (const QString& name : names)
            ++listed[name];
        // Going backwards keeps the positions still to come valid after a removal and drops later
        // duplicates first: A, B, A with a count of 1 for A becomes A, B. A name found in neither
        // map counts as 0 and goes too, so a brand removed elsewhere does not come back.
        for (qsizetype i = names.size() - 1; i >= 0; --i) {
            int& times = listed[names[i]];
            if (times > counts[names[i]]) {
                --times;
                names.removeAt(i);
            }
        }
        // Adds only the copies still lacking after the removal above. Each goes before the first
        // name that sorts after it: C put into B, D gives B, C, D. The place is truly alphabetical
        // only if the list is in that order already.
        for (const auto& [name, times] : counts)
            for (int i = listed[name]; i < times; ++i) {
                qsizetype at = 0;
                while (at < names.size() && platform::dao::compareInSortOrder(names[at], name) <= 0)
                    ++at;
                names.insert(at, name);
            }
        // Rebuilding gives the rows unbroken numbers from 0. The count row is written last and
        // also for an empty list, so it always matches the rows written before it.
        ParameterDatabase.deleteRows(kBrandTable);
        ParameterTableScope brands(kBrandTable);
        for (qsizetype i = 0; i < names.size(); ++i)
            AddParameterRow(int16_t(i), names[i]);
        AddParameterRow(kListCountRow, NumberWithSign(names.size()));
    }
}

} // namespace data
