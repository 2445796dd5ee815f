#include "data/modPM.h"
#include "platform/files/WholeFile.h"

#include "core/AppPaths.h"
#include "core/modIniErr.h"
#include "data/NamedValues.h"
#include "data/StoredPictures.h"
#include "data/modDB.h"
#include "data/TransactionGuard.h"
#include "data/upgrade/ParameterConversion.h"
#include "platform/Services.h"
#include "data/ParameterRepair.h"
#include "data/ParameterSchema.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace params = data::schema::parameterNames;

using platform::dao::DaoError;
using platform::dao::DBEngine;
using platform::dao::FieldDef;
using platform::dao::FieldType;

platform::dao::Database ParameterDatabase;
platform::dao::Recordset ParameterTable;

namespace {

const QString kParameters = QString::fromLatin1(params::Parameters);
const QString kMargin = QString::fromLatin1(params::Margin);
const QString kFactors = QString::fromLatin1(params::Factors);
const QString kLayout = QString::fromLatin1(params::Layout);
const QString kArt = QString::fromLatin1(params::Art);
const QString kLogins = QString::fromLatin1(params::Logins);
const QString kText = QString::fromLatin1(params::Text);

// The number that a text begins with, read as the number-reading rules do: blanks are
// skipped, an optional sign, digits with "." as the decimal point; 0 when there is none.
double readNumber(const QString& text) {
    QString digits;
    bool point = false;
    for (QChar c : text) {
        if (c == QLatin1Char(' '))
            continue;
        if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && digits.isEmpty())
            digits.append(c);
        else if (c.isDigit() && c.unicode() < 128)
            digits.append(c);
        else if (c == QLatin1Char('.') && !point) {
            point = true;
            digits.append(c);
        } else
            break;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(digits, &ok);
    return ok ? value : 0.0;
}

// A number rounded to the nearest whole number and held in 16 bits.
int16_t roundTo16(double value) {
    const double r = std::round(value);
    if (r > std::numeric_limits<int16_t>::max())
        return std::numeric_limits<int16_t>::max();
    if (r < std::numeric_limits<int16_t>::min())
        return std::numeric_limits<int16_t>::min();
    return int16_t(r);
}

// The criteria that finds a named row.
QString namedRow(const QString& name) {
    return QStringLiteral("Parameter_Id = ") + platform::dao::quoteText(name);
}
QString numberedRow(int id) { return QStringLiteral("Parameter_Id = ") + QString::number(id); }

[[noreturn]] void missingRow(const QString& word) { ShowFatalError(msg::PM1, 0, word); }

// Makes the row `name` of the open table current; a missing row ends with "PM1" and `word`.
void findNamedRow(const QString& name, const QString& word) {
    ParameterTable.findFirst(namedRow(name));
    if (ParameterTable.noMatch())
        missingRow(word);
}

// Why the parameter database cannot be used, in words. Damage, or a file that is no parameter
// database, gets advice that can be followed once the program has closed (it closes at once:
// no screen of it can repair the file); every other cause is that of any database file.
QString parameterDatabaseCause(int errorNumber) {
    namespace errors = platform::dao::errors;
    switch (errorNumber) {
    case errors::DatabaseDamaged:
    case errors::UnrecognizedFormat:
    case errors::TableNotFound:
        return GetLabelText(lbl::CauseParameterFileDamaged);
    default:
        return DatabaseCause(errorNumber);
    }
}

// Ends the program after closing the database, so that the file is left untouched.
[[noreturn]] void refuseDatabase(MsgCode code, int errorNumber, const QString& path) {
    CloseParameterDatabase();
    ShowFatalError(code, int16_t(errorNumber), path);
}

void addField(const QString& table, FieldDef field, const QString& name, int16_t typeCode,
              int16_t size) {
    field.name = name;
    field.type = FieldType(typeCode);
    field.size = size;
    ParameterDatabase.appendField(table, field);
}

// The prefix is the text before the first "\" (all of it when there is none); the suffix
// is the text after the second "\" ("" when there is no second).
void splitCertificateNumber(const QString& value) {
    const qsizetype first = value.indexOf(QLatin1Char('\\'));
    CertNoPrefix = first < 0 ? value : value.left(first);
    const qsizetype second = first < 0 ? -1 : value.indexOf(QLatin1Char('\\'), first + 1);
    CertNoSuffix = second < 0 ? QString() : value.mid(second + 1);
}

} // namespace

// ---- The database and its table -------------------------------------------------------------

void OpenParameterDatabase(const QString& path) {
    CloseParameterDatabase();
    try {
        ParameterDatabase = DBEngine().openDatabase(path);
    } catch (const DaoError& e) {
        ShowFatalCause(msg::DB10, parameterDatabaseCause(e.number()), path);
    }
    int16_t version = 0;
    bool unreadable = false;
    try {
        version = ReadParameterDatabaseVersion();
    } catch (const data::UnreadableVersionRow&) {
        unreadable = true;
    } catch (const DaoError& e) {
        // Not a parameter database at all (no `0Parameters`), or damage met on reading.
        CloseParameterDatabase();
        ShowFatalCause(msg::DB10, parameterDatabaseCause(e.number()), path);
    }
    if (version == kParameterDbVersion && !unreadable)
        return;
    // A version row that its current tables contradict is damage: never converted, never
    // refused as newer; the caller names it, with Repair as the way out.
    bool damaged = false;
    try {
        damaged = data::VersionRowDamaged(ParameterDatabase, data::DataFile::Parameters);
    } catch (const DaoError& e) {
        CloseParameterDatabase();
        ShowFatalCause(msg::DB10, parameterDatabaseCause(e.number()), path);
    }
    if (damaged) {
        CloseParameterDatabase();
        throw data::DamagedVersionRow(path);
    }
    if (unreadable) {
        // Which version wrote the file cannot be told: it is neither used nor converted.
        CloseParameterDatabase();
        ShowFatalCause(msg::DB10, GetLabelText(lbl::CauseVersionRow), path);
    }
    if (version > kParameterDbVersion)
        refuseDatabase(msg::DB19, 0, path);
    const QString question = GetLabelText(lbl::ConvertDatabaseAsk) + QStringLiteral("\r\r") + path;
    if (!ConfirmOperation(question, lbl::ConvertDatabaseAsk)) {
        CloseParameterDatabase();
        platform::processExit().exitNow(0);
    }
    data::ConvertParameterDatabase();
}

void CloseParameterDatabase() {
    ParameterTable.close();
    LoginList.close();
    if (ParameterDatabase.isOpen())
        DBEngine().closeDatabase(ParameterDatabase);
    ParameterDatabase = platform::dao::Database();
}

void OpenParameterTable(const QString& table) {
    ParameterTable.close();
    ParameterTable = ParameterDatabase.openRecordset(table);
}

int16_t ReadParameterDatabaseVersion() {
    ParameterTableScope scope(kParameters);
    ParameterTable.findFirst(namedRow(QStringLiteral("FileId")));
    if (ParameterTable.noMatch())
        return 0;
    const QString stored = ParameterTable.getText("Version");
    // A number of 0 or more, rounded; a text that holds no version (a sign, an exponent,
    // letters, Null) is never taken for an old one.
    const std::optional<double> version = data::ReadVersionText(stored);
    if (!version)
        throw data::UnreadableVersionRow(ParameterDatabase.path(), stored);
    return roundTo16(*version);
}

void WriteParameterDatabaseVersion() {
    ParameterTableScope scope(kParameters);
    ParameterTable.findFirst(namedRow(QStringLiteral("FileId")));
    if (ParameterTable.noMatch()) {
        ParameterTable.addNew();
        ParameterTable.setValue("Parameter_Id", QStringLiteral("FileId"));
    } else {
        ParameterTable.edit();
    }
    ParameterTable.setValue("Version", NumberWithSign(kParameterDbVersion));
    ParameterTable.update();
}

void AddParameterRow(int16_t id, const QString& text) {
    ParameterTable.addNew();
    ParameterTable.setValue("Parameter_Id", int(id));
    ParameterTable.setValue("Txt_Value", text);
    ParameterTable.update();
}

bool TryUpdateParameterRow(int16_t id, const QString& text) {
    ParameterTable.findFirst(numberedRow(id));
    if (ParameterTable.noMatch())
        return false;
    ParameterTable.edit();
    ParameterTable.setValue("Txt_Value", text);
    ParameterTable.update();
    return true;
}

void UpdateParameterRow(int16_t id, const QString& text) {
    if (!TryUpdateParameterRow(id, text))
        missingRow(NumberWithSign(id)); // a blank, then the digits
}

void AddFieldToLoginsTable(FieldDef field, const QString& name, int16_t typeCode, int16_t size) {
    addField(kLogins, std::move(field), name, typeCode, size);
}

void AddFieldToMarginTable(FieldDef field, const QString& name, int16_t typeCode, int16_t size) {
    addField(kMargin, std::move(field), name, typeCode, size);
}

// ---- Readers ------------------------------------------------------------------------------------

// clang-format off
#define QUILLON_COLUMN(Rec, field) RecordColumn<Rec>{#field, &Rec::field}
// clang-format on

std::span<const RecordColumn<Factors_Rec>> FactorsColumns() {
#define C(field) QUILLON_COLUMN(Factors_Rec, field)
    static const RecordColumn<Factors_Rec> columns[] = {
        C(Grading_Index),         C(Grading_System),       C(No_SI3),
        C(Carat_Rounding_Factor), C(Gram_Rounding_Factor), C(Value_Rounding_Factor),
        C(Carat_Display_Factor),  C(Gram_Display_Factor),  C(Value_Display_Factor),
        C(Depth_Index),           C(Depth_Factor),         C(Weight_Units),
        C(Length_Units),          C(Width_Units),          C(Tax_Percent),
        C(Tax_Percent2),
    };
#undef C
    return columns;
}

std::span<const RecordColumn<Margin_Rec>> MarginColumns() {
#define C(field) QUILLON_COLUMN(Margin_Rec, field)
    static const RecordColumn<Margin_Rec> columns[] = {
        C(Frame_All_Around), C(Line_Under_Header), C(Print_Orientation), C(Num_Copies),
        C(Print_G_T_Only),   C(Print_Page_Number), C(MI_Separator),      C(Print_Units),
        C(Signature_Line),   C(Top_Margin),        C(Bottom_Margin),     C(Left_Margin),
        C(Right_Margin),     C(SubTitle_Indent),   C(SubTitle_New_Line), C(Min_Artwork_Plot),
        C(Min_Jewelry_Plot), C(Min_Diagram_Plot),  C(Date_Index),        C(Date_Format),
        C(Sort_Index),
    };
#undef C
    return columns;
}

std::span<const RecordColumn<Layout_Rec>> LayoutColumns() {
#define C(field) QUILLON_COLUMN(Layout_Rec, field)
    static const RecordColumn<Layout_Rec> columns[] = {
        C(Value),    C(Printme),    C(FontName), C(FontSize),
        C(FontBold), C(FontItalic), C(Align),    C(FontColor),
    };
#undef C
    return columns;
}
#undef QUILLON_COLUMN

void LoadFactors() {
    ParameterTableScope scope(kFactors);
    findNamedRow(QStringLiteral("Factors"), QStringLiteral("Factors"));
    ReadRecordColumns(ParameterTable, FactorsColumns(), Factors);
}

void LoadMargins() {
    ParameterTableScope scope(kMargin);
    findNamedRow(QStringLiteral("Margin"), QStringLiteral("Margin"));
    ReadRecordColumns(ParameterTable, MarginColumns(), Margins);
    // A file from elsewhere may hold any number: a length that is no number, infinite or
    // negative reads as 0, one beyond any paper as the largest a page can take.
    constexpr float kLongestPaper = 100; // inches (centimetres give shorter lengths)
    for (float* length : {&Margins.Top_Margin, &Margins.Bottom_Margin, &Margins.Left_Margin,
                          &Margins.Right_Margin, &Margins.SubTitle_Indent})
        *length = std::isfinite(*length) && *length > 0 ? std::min(*length, kLongestPaper) : 0.0f;
}

void ReadLayoutElement(const QString& name, Layout_Rec& element) {
    findNamedRow(name, name);
    ReadRecordColumns(ParameterTable, LayoutColumns(), element);
    element.Underline = 0;
    // A size no font can take (below 1 point, no number, beyond the largest that the fonts
    // draw) reads as 12 points.
    constexpr float kLargestFontSize = 1638;
    if (!(element.FontSize >= 1 && element.FontSize <= kLargestFontSize))
        element.FontSize = 12;
}

void LoadLayoutElements() {
    ParameterTableScope scope(kLayout);
    const QString registration = QStringLiteral("Registration");
    ReadLayoutElement(QStringLiteral("Company"), CompanyElement);
    if (CompanyElement.Value.isEmpty())
        CompanyElement.Value = GetSettingValue(registration, QStringLiteral("Company"));
    ReadLayoutElement(QStringLiteral("Address"), AddressElement);
    if (AddressElement.Value.isEmpty())
        AddressElement.Value = GetSettingValue(registration, QStringLiteral("Address"));
    ReadLayoutElement(QStringLiteral("Picture"), PictureElement);
    ReadLayoutElement(QStringLiteral("Title"), TitleElement);
    ReadLayoutElement(QStringLiteral("CertNo"), CertNoElement);
    splitCertificateNumber(CertNoElement.Value);
    ReadLayoutElement(QStringLiteral("Signature"), SignatureElement);
    if (!CurrentVaradazor.isEmpty())
        SignatureElement.Value = CurrentVaradazor;
    ReadLayoutElement(QStringLiteral("Disclaimer"), DisclaimerElement);
    ReadLayoutElement(QStringLiteral("Text"), TextElement);
    ReadLayoutElement(QStringLiteral("Label"), LabelElement);
    ReadLayoutElement(QStringLiteral("Cover_Letter"), SectionElements[0]);
    ReadLayoutElement(QStringLiteral("Limit_Conditions"), SectionElements[1]);
    ReadLayoutElement(QStringLiteral("Appendix"), SectionElements[2]);
    SectionElements[3].Printme = kTrue;
}

std::span<const ParameterList> ParameterLists() {
    static const ParameterList lists[] = {
        {params::PrintLabels, "Prt", true, &PrintLabels},
        {params::ScreenLabels, "Scr", true, &ScreenLabels},
        {params::JewelryTypes, "Jewelrys", false, &JewelryTypeNames},
        {params::Shapes, "Shapes", false, &ShapeNames},
        {params::Stones, "Stones", false, &StoneNames},
        {params::InsertNames, "Insert", false, &InsertNames},
        {params::WatchBrands, "Watches", true, &WatchBrandNames},
    };
    return lists;
}

int ParameterListCount(const QString& countText) {
    return std::max<int>(0, roundTo16(readNumber(countText)));
}

void LoadParameterList(const ParameterList& list) {
    const QString word = QString::fromLatin1(list.word);
    ParameterTableScope scope(QString::fromLatin1(list.table));
    // One pass over the table; the first row of each number counts.
    std::map<int, QString> rows;
    for (; !ParameterTable.eof(); ParameterTable.moveNext())
        rows.try_emplace(ParameterTable.getInt16("Parameter_Id"),
                         ParameterTable.getText("Txt_Value"));
    const auto count = rows.find(kListCountRow);
    if (count == rows.end())
        missingRow(word);
    const int n = ParameterListCount(count->second);
    QStringList entries;
    entries.reserve(n + 1);
    for (int k = 0; k < n; ++k) {
        const auto row = rows.find(k);
        if (row == rows.end())
            missingRow(word + QString::number(k));
        QString entry = row->second;
        if (!entry.isEmpty() && list.appendBlank)
            entry += QLatin1Char(' ');
        entries.append(entry);
    }
    entries.append(QString());
    *list.list = std::move(entries);
}

namespace {
void loadList(const char* table) {
    for (const ParameterList& list : ParameterLists())
        if (qstrcmp(list.table, table) == 0)
            return LoadParameterList(list);
}
} // namespace

void LoadPrintLabels() { loadList(params::PrintLabels); }
void LoadScreenLabels() { loadList(params::ScreenLabels); }
void LoadJewelryTypeNames() { loadList(params::JewelryTypes); }
void LoadShapeNames() { loadList(params::Shapes); }
void LoadStoneNames() { loadList(params::Stones); }
void LoadInsertNames() { loadList(params::InsertNames); }
void LoadWatchBrandNames() { loadList(params::WatchBrands); }

QString ReadTextBody(const QString& name) {
    findNamedRow(name, QStringLiteral("Text") + name);
    return ParameterTable.getText("Txt");
}

void LoadTextBodies() {
    ParameterTableScope scope(kText);
    CoverLetterText = ReadTextBody(QStringLiteral("Txt0"));
    AppendixText = ReadTextBody(QStringLiteral("Txt2"));
    for (int k = 0; k < kLimitingConditionsTextCount; ++k)
        LimitingConditionsTexts[k] = ReadTextBody(QStringLiteral("Txt1") + QString::number(k));
}

QString ReadPricingGuidePath() {
    const bool wasOpen = ParameterDatabase.isOpen();
    if (!wasOpen)
        OpenParameterDatabase(ParameterDbPath);
    QString path;
    {
        ParameterTableScope scope(kParameters);
        findNamedRow(QStringLiteral("GuidePath"), QStringLiteral("GuidePath"));
        path = ParameterTable.getText("Version");
    }
    if (!wasOpen)
        CloseParameterDatabase();
    return path;
}

QString ArtworkLogoPath() {
    return data::PictureExportPath(QStringLiteral("logo"), PictureElement.Value);
}

void ExportArtworkLogo() {
    ParameterTableScope scope(kArt);
    findNamedRow(QStringLiteral("Artwork"), QStringLiteral("Artwork"));
    const QString path = ArtworkLogoPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The stored bytes are read in pieces and the file is replaced only once it is whole: a
    // logo that cannot be written leaves the earlier one.
    constexpr int kPiece = 4000;
    platform::WholeFile file(path);
    if (!file.open())
        return;
    const qint64 size = ParameterTable.fieldSize("picPicture");
    for (qint64 offset = 0; offset < size; offset += kPiece)
        if (file.write(ParameterTable.getChunk("picPicture", offset, kPiece)) < 0)
            break;
    file.commit();
}

void LoadPrintSetup(const std::function<void()>& alsoRead) {
    OpenParameterDatabase(ParameterDbPath);
    {
        // One read transaction: the setup is read whole as it stood at one moment, even
        // while the setup program stores a new one.
        data::TransactionGuard reading(data::TransactionGuard::Lock::Read);
        LoadFactors();
        LoadTextBodies();
        LoadScreenLabels();
        LoadLayoutElements();
        LoadMargins();
        LoadPrintLabels();
        LoadInsertNames();
        LoadJewelryTypeNames();
        LoadShapeNames();
        LoadStoneNames();
        if (PictureElement.Printme != 0)
            ExportArtworkLogo();
        LoadWatchBrandNames();
        if (alsoRead)
            alsoRead();
        reading.commit();
    }
    CloseParameterDatabase();
}
