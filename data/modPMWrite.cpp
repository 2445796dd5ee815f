// The writers of the parameter database: the mirror of the readers in modPM.cpp.
#include "core/modIniErr.h"
#include "core/modService.h"
#include "data/StoredPictures.h"
#include "data/modPM.h"
#include "data/ParameterSchema.h"

#include <algorithm>

namespace params = data::schema::parameterNames;

namespace {

const QString kLayout = QString::fromLatin1(params::Layout);
const QString kText = QString::fromLatin1(params::Text);

// For the tables whose Parameter_Id is a number, hence no quotes; rows with a text key are found
// through EditNamedParameterRow.
QString numberedRow(int id) { return QStringLiteral("Parameter_Id = ") + QString::number(id); }

// Compares the table names as text and saves the first list that matches; a table without a list
// writes nothing.
void saveList(const char* table) {
    for (const ParameterList& list : ParameterLists())
        if (qstrcmp(list.table, table) == 0)
            return SaveParameterList(list);
}

} // namespace

// Works on whatever table ParameterTable has open, so the caller must hold a ParameterTableScope
// for the right one. `name` is the key looked up, `detail` what the exception carries when the row
// is missing; that throw comes before edit, with no change begun.
void EditNamedParameterRow(const QString& name, const QString& detail,
                           const std::function<void(platform::dao::Recordset&)>& set) {
    ParameterTable.findFirst(QStringLiteral("Parameter_Id = ") + platform::dao::quoteText(name));
    if (ParameterTable.noMatch())
        throw data::MissingParameterRow{detail};
    ParameterTable.edit();
    set(ParameterTable);
    ParameterTable.update();
}

void SaveFactors() {
    ParameterTableScope scope(QString::fromLatin1(params::Factors));
    EditNamedParameterRow(
        QStringLiteral("Factors"), QStringLiteral("Factors"),
        [](platform::dao::Recordset& rs) { WriteRecordColumns(rs, FactorsColumns(), Factors); });
}

void SaveMargins() {
    ParameterTableScope scope(QString::fromLatin1(params::Margin));
    EditNamedParameterRow(
        QStringLiteral("Margin"), QStringLiteral("Margin"),
        [](platform::dao::Recordset& rs) { WriteRecordColumns(rs, MarginColumns(), Margins); });
}

void WriteLayoutElement(const QString& name, const Layout_Rec& element) {
    EditNamedParameterRow(name, name, [&](platform::dao::Recordset& rs) {
        WriteRecordColumns(rs, LayoutColumns(), element);
    });
}

// The missing-row detail differs from the key: for "Txt0" it is "TextTxt0".
void WriteTextBody(const QString& name, const QString& text) {
    EditNamedParameterRow(name, QStringLiteral("Text") + name,
                          [&](platform::dao::Recordset& rs) { rs.setValue("Txt", text); });
}

void SaveTextBodies() {
    ParameterTableScope scope(kText);
    WriteTextBody(QStringLiteral("Txt0"), CoverLetterText);
    WriteTextBody(QStringLiteral("Txt2"), AppendixText);
    // The index is appended to "Txt1", so the keys run "Txt10", "Txt11" and so on.
    for (int k = 0; k < kLimitingConditionsTextCount; ++k)
        WriteTextBody(QStringLiteral("Txt1") + QString::number(k), LimitingConditionsTexts[k]);
}

// Fills in some values on the shared layout elements before writing them, so those elements hold
// the new values afterwards too. A missing row throws and ends the run; the elements before it are
// already written.
void SaveLayoutElements(int32_t counter) {
    ParameterTableScope scope(kLayout);
    WriteLayoutElement(QStringLiteral("Company"), CompanyElement);
    WriteLayoutElement(QStringLiteral("Address"), AddressElement);
    WriteLayoutElement(QStringLiteral("Picture"), PictureElement);
    WriteLayoutElement(QStringLiteral("Title"), TitleElement);
    // The three parts are joined by backslashes, prefix first, with the counter as NumberWithSign
    // renders it.
    CertNoElement.Value = CertNoPrefix + QLatin1Char('\\') + NumberWithSign(counter) +
                          QLatin1Char('\\') + CertNoSuffix;
    WriteLayoutElement(QStringLiteral("CertNo"), CertNoElement);
    WriteLayoutElement(QStringLiteral("Signature"), SignatureElement);
    WriteLayoutElement(QStringLiteral("Disclaimer"), DisclaimerElement);
    TextElement.Value = QStringLiteral("Sample Client");
    TextElement.Align = 3;
    WriteLayoutElement(QStringLiteral("Text"), TextElement);
    LabelElement.Value = QStringLiteral("Client Name:");
    LabelElement.Align = 0;
    WriteLayoutElement(QStringLiteral("Label"), LabelElement);
    const QString sections[] = {QStringLiteral("Cover_Letter"), QStringLiteral("Limit_Conditions"),
                                QStringLiteral("Appendix")};
    // The names in `sections` must stay in the order of SectionElements, since one index serves
    // both.
    for (int k = 0; k < 3; ++k) {
        SectionElements[size_t(k)].Value = QStringLiteral("desc");
        WriteLayoutElement(sections[k], SectionElements[size_t(k)]);
    }
}

// Rewrites the rows the table already has; it adds none and leaves the stored count alone. That
// count, not the length of the list, sets how many rows are written: with a count of 5, a list of
// 3 entries fills rows 0 to 2 and empties 3 and 4, while a list of 7 stores its first 5.
void SaveParameterList(const ParameterList& list) {
    const QString word = QString::fromLatin1(list.word);
    ParameterTableScope scope(QString::fromLatin1(list.table));
    ParameterTable.findFirst(numberedRow(kListCountRow));
    if (ParameterTable.noMatch())
        throw data::MissingParameterRow{word};
    const int n = ParameterListCount(ParameterTable.getText("Txt_Value"));
    const QStringList& entries = *list.list;
    for (int i = 0; i < n; ++i) {
        ParameterTable.findFirst(numberedRow(i));
        if (ParameterTable.noMatch())
            throw data::MissingParameterRow{word + QString::number(i)};
        ParameterTable.edit();
        ParameterTable.setValue("Txt_Value",
                                i < entries.size() ? TrimBlanks(entries[i]) : QString());
        ParameterTable.update();
    }
}

void SavePrintLabels() { saveList(params::PrintLabels); }
void SaveScreenLabels() { saveList(params::ScreenLabels); }
void SaveJewelryTypeNames() { saveList(params::JewelryTypes); }
void SaveShapeNames() { saveList(params::Shapes); }
void SaveStoneNames() { saveList(params::Stones); }
void SaveInsertNames() { saveList(params::InsertNames); }

void ImportArtworkLogo() {
    ParameterTableScope scope(QString::fromLatin1(params::Art));
    EditNamedParameterRow(QStringLiteral("Artwork"), QStringLiteral("Artwork"),
                          [](platform::dao::Recordset& rs) {
                              data::ImportPictureField(rs, "picPicture", ArtworkLogoPath());
                          });
}

// Unlike the other lists, this one is deleted and written anew, so its length may change. The last
// entry of WatchBrandNames is not stored: 4 names give rows 0 to 2 and a count of 3.
void SaveWatchBrandNames() {
    const QString table = QString::fromLatin1(params::WatchBrands);
    ParameterDatabase.deleteRows(table);
    ParameterTableScope scope(table);
    // Without the lower bound an empty list would give a count of -1; with it only the count row
    // is written, holding 0.
    const int n = std::max<int>(0, int(WatchBrandNames.size()) - 1);
    for (int i = 0; i < n; ++i)
        AddParameterRow(int16_t(i), TrimBlanks(WatchBrandNames[i]));
    AddParameterRow(kListCountRow, NumberWithSign(n));
}

// Opens and closes the parameter database itself, whereas the other writers here expect it open.
// The path goes into the Version column of the "GuidePath" row.
void WritePricingGuidePath(const QString& path) {
    OpenParameterDatabase(ParameterDbPath);
    try {
        // Declared inside the try block so that the scope ends before a handler closes the
        // database.
        ParameterTableScope scope(QString::fromLatin1(params::Parameters));
        EditNamedParameterRow(QStringLiteral("GuidePath"), QStringLiteral("GuidePath"),
                              [&](platform::dao::Recordset& rs) { rs.setValue("Version", path); });
    } catch (const data::MissingParameterRow& missing) {
        CloseParameterDatabase();
        ShowFatalError(msg::PM2, 0, missing.detail);
    } catch (...) {
        // Other exceptions still reach the caller, but only after the database is closed.
        CloseParameterDatabase();
        throw;
    }
    CloseParameterDatabase();
}
