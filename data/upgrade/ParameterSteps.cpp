#include "data/upgrade/ParameterSteps.h"

#include "core/modIniErr.h"
#include "core/Progress.h"
#include "data/ParameterSchema.h"
#include "data/ParameterSeed.h"
#include "data/modPM.h"
#include "data/upgrade/ConversionRunner.h"
#include "data/upgrade/PictureConverter.h"
#include "data/upgrade/TableWalk.h"

#include <initializer_list>

using platform::dao::FieldDef;
using platform::dao::FieldType;
using namespace data::upgrade;

namespace {

namespace tables = data::schema::parameterNames;
const QString kMargin = QString::fromLatin1(tables::Margin);
const QString kPrintLabels = QString::fromLatin1(tables::PrintLabels);
const QString kShapes = QString::fromLatin1(tables::Shapes);
const QString kArt = QString::fromLatin1(tables::Art);
const QString kLogins = QString::fromLatin1(tables::Logins);
const QString kWatches = QString::fromLatin1(tables::WatchBrands);

// The captions that version 4 brought: 88 to 109.
constexpr int16_t kFirstNewCaption = 88;
constexpr int16_t kCaptionCount = 110;
// The shapes whose texts version 4 changed.
constexpr int16_t kChangedShapes[] = {8, 18, 19};

// The text columns that accept the empty text from version 5 on, table by table, in the
// order in which they are set.
const platform::dao::TableFields kEmptyTextColumns[] = {
    {u"0Parameters", {u"Version", u"Title"}},
    {u"1Margin", {u"Date_Format"}},
    {u"2Factors", {u"Grading_System"}},
    {u"3Layout", {u"FontName", u"Value"}},
    {u"4Prt", {u"Txt_Value"}},
    {u"5Scr", {u"Txt_Value"}},
    {u"6Jewelrys", {u"Txt_Value"}},
    {u"7Shapes", {u"Txt_Value"}},
    {u"8Stones", {u"Txt_Value"}},
    {u"9Insert", {u"Txt_Value"}},
    {u"11Logins", {u"txtName"}},
    {u"12Watches", {u"Txt_Value"}},
    {u"14Text", {u"Txt"}},
};

// The definition of one table of a fresh file.
platform::dao::TableDef freshTable(const QString& name) {
    for (platform::dao::TableDef& def : data::ParameterTableDefs())
        if (def.name == name)
            return def;
    throw platform::dao::DaoError(platform::dao::errors::ItemNotFound, name);
}

// The notices of the step to 4 show fixed counts, written without blanks.
void showFixedCountNotice(int first, int second, const QString& tableText, const QString& goesOn) {
    ShowInfoMessage(msg::DB18, QString::number(first) + QLatin1Char(':') + QString::number(second) +
                                   tableText + goesOn);
}

// Makes the row `name` of the named-row table open in ParameterTable current; a missing row
// stops the conversion with `code` and `detail`.
void findNamedRowOrFail(const QString& name, MsgCode code, const QString& detail) {
    ParameterTable.findFirst(QStringLiteral("Parameter_Id = ") + platform::dao::quoteText(name));
    if (ParameterTable.noMatch())
        FailStep(code, 0, detail);
}

// Sets the text of list row `id` of the table open in ParameterTable; a missing row stops the
// conversion with "PM1" and `detail`.
void setListRowOrFail(int16_t id, const QString& text, const QString& detail) {
    if (!TryUpdateParameterRow(id, text))
        FailStep(msg::PM1, 0, detail);
}

} // namespace

void UpgradeParameterDatabaseToV4() {
    const QString goesOn = GetLabelText(lbl::ConversionGoesOn);
    const QString customization = QStringLiteral(" Customization records. ");

    // Existing logins get their ids in their stored order.
    FieldDef loginKey;
    loginKey.autoIncrement = true;
    AddFieldToLoginsTable(loginKey, QStringLiteral("numLogin_Id"), int16_t(FieldType::Long), 4);
    { ParameterTableScope logins(kLogins); }
    showFixedCountNotice(1, 1, QStringLiteral(" Login records. "), goesOn);

    AddFieldToMarginTable(FieldDef(), QStringLiteral("Sort_Index"), int16_t(FieldType::Integer), 2);
    AddFieldToMarginTable(FieldDef(), QStringLiteral("MI_Separator"), int16_t(FieldType::Integer),
                          2);
    {
        ParameterTableScope margin(kMargin);
        const QString name = QStringLiteral("Margin");
        findNamedRowOrFail(name, msg::PM2, name);
        ParameterTable.edit();
        ParameterTable.setValue("Sort_Index", 0);   // the jewelry list by client and date
        ParameterTable.setValue("MI_Separator", 2); // a page break between combined items
        ParameterTable.update();
    }
    showFixedCountNotice(1, 1, customization, goesOn);

    {
        ParameterTableScope labels(kPrintLabels);
        for (int16_t id = kFirstNewCaption; id < kCaptionCount; ++id)
            AddParameterRow(id, QString::fromUtf8(data::seed::PrintLabelDefaults[size_t(id)]));
        // The pearl surface caption as shipped (with its colon, as every caption has).
        setListRowOrFail(53, QString::fromUtf8(data::seed::PrintLabelDefaults[53]),
                         QStringLiteral("Prt53"));
        setListRowOrFail(kListCountRow, QString::number(kCaptionCount), QStringLiteral("Prt9999"));
    }
    showFixedCountNotice(110, 33, customization, goesOn);

    {
        ParameterTableScope shapes(kShapes);
        for (int16_t id : kChangedShapes)
            setListRowOrFail(id, QString::fromUtf8(data::seed::ShapeDefaults[size_t(id)]),
                             NumberWithSign(id));
        setListRowOrFail(kListCountRow, QString::number(data::seed::ShapeDefaults.size()),
                         QStringLiteral("Shape9999"));
    }
    showFixedCountNotice(20, 3, customization, goesOn);

    CreateWatchBrandTable();
}

void CreateWatchBrandTable() {
    ParameterDatabase.createTable(freshTable(kWatches));
    ParameterTableScope watches(kWatches);
    const auto& brands = data::seed::WatchBrandDefaults;
    for (size_t id = 0; id < brands.size(); ++id)
        AddParameterRow(int16_t(id), QString::fromUtf8(brands[id]));
    AddParameterRow(kListCountRow, QString::number(brands.size()));
}

void UpgradeParameterDatabaseToV5() {
    const QString goesOn = GetLabelText(lbl::ConversionGoesOn);
    ParameterDatabase.setAllowZeroLength(kEmptyTextColumns, true);

    // The column of the salted login hashes, empty: the conversion knows no password. Each
    // login writes its hash at its first sign-in (VerifyLoginPassword).
    const platform::dao::TableDef logins = freshTable(kLogins);
    const FieldDef hash = *logins.field(QString::fromLatin1(kLoginHashColumn));
    AddFieldToLoginsTable(hash, hash.name, int16_t(hash.type), int16_t(hash.size));

    int32_t logos = 0;
    bool failed = false;
    {
        ConverterSession converter;
        const ProgressBar bar;
        {
            ParameterTableScope art(kArt);
            ParameterTable.findFirst(QStringLiteral("Parameter_Id = 'Artwork'"));
            if (!ParameterTable.noMatch()) {
                failed = !ConvertStoreLogoPicture(ParameterTable);
                ++logos;
            }
        }
        SendConverterCommand(ConverterCommand::Shut);
    }
    ShowCountNotice(msg::DB18, 1, logos, QStringLiteral(" ArtWork records. "), goesOn);
    if (failed)
        ShowCountNotice(msg::DB185, logos, 1, QStringLiteral(" ArtWork photos."), goesOn);
}
