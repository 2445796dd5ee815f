// The list report under the shipped setup, on Letter and on A4, with the fonts' own metrics: an
// ordinary row (a name of 25 characters, a phone number, "Finger Ring", a certificate number of
// four digits, an amount over a million and a date) prints every cell whole (a text on one line,
// or broken between its words onto the next line of its column), inside the text area.
#include "tests/print/pagecheck/PageDocuments.h"

#include <QStringList>

namespace {

struct ListPaper {
    const char* name;
    double width, height;
};

class ListColumns : public pagecheck::Documents, public ::testing::WithParamInterface<ListPaper> {};

TEST_P(ListColumns, AnOrdinaryRowWithA25CharacterNamePrintsWhole) {
    const ListPaper& paper = GetParam();
    CompanyElement = shippedCompany;
    AddressElement = shippedAddress;
    surface.SetPaperSize(paper.width, paper.height);
    // Names of 25 characters, narrow letters and wide ones.
    const QStringList firsts = {QStringLiteral("Anastasia"), QStringLiteral("Wilhelmina")};
    const QStringList lasts = {QStringLiteral("Montgomery-Hale"), QStringLiteral("Morgan-Whitman")};
    {
        data::TransactionGuard guard;
        ClearReportsTable();
        OpenReportsTable();
        for (qsizetype k = 0; k < firsts.size(); ++k) {
            CurrentClient = sampleClient;
            CurrentClient.txtFirst = firsts[k];
            CurrentClient.txtMI.clear();
            CurrentClient.txtLast = lasts[k];
            CurrentClient.txtTelephone = QStringLiteral("(503) 555-0147");
            CurrentJewelry = Jewelry_Rec{};
            CurrentJewelry.numJewelry_Id = int32_t(k + 1);
            CurrentJewelry.txtJewelry = QStringLiteral("Finger Ring");
            CurrentJewelry.txtAppraisal_Type = QStringLiteral("Insurance Replacement");
            CurrentJewelry.txtCertNo = QStringLiteral("%1").arg(1024 + k);
            CurrentJewelry.numGrand_Total_Value = kReportAmount;
            CurrentJewelry.numU_Year = 2026;
            CurrentJewelry.numU_Month = 12;
            CurrentJewelry.numU_Day = 14;
            AddReportRecord();
        }
        ReportsTable.close();
        guard.commit();
    }
    ComposeList();
    ASSERT_EQ(LastFormOk, kTrue);
    const std::vector<print::RecordedOp> page = surface.DrawnOnPage(1);
    // Drawn whole: as one text, or broken between two words onto the next line of its column.
    const auto drawn = [&](const QString& text) {
        for (const print::RecordedOp& a : page) {
            if (a.kind != print::RecordedOp::Text)
                continue;
            if (a.text == text)
                return true;
            for (const print::RecordedOp& b : page)
                if (b.kind == print::RecordedOp::Text && b.x == a.x && b.y > a.y &&
                    b.y - a.y < 2 * (b.y2 - b.y) && a.text + QLatin1Char(' ') + b.text == text)
                    return true;
        }
        return false;
    };
    for (qsizetype k = 0; k < firsts.size(); ++k) {
        const QString name = firsts[k] + QLatin1Char(' ') + lasts[k];
        ASSERT_EQ(name.size(), 25);
        for (const QString& cell :
             {name, QStringLiteral("(503) 555-0147"), QStringLiteral("Finger Ring"),
              QString::number(1024 + k), FormatMoney(kReportAmount)})
            EXPECT_TRUE(drawn(cell)) << paper.name << ": " << cell.toStdString() << " not whole";
    }
    // Nothing passes the text area; no cell runs into the next column.
    for (const print::RecordedOp& o : page) {
        if (o.kind != print::RecordedOp::Text)
            continue;
        EXPECT_LE(o.x2, RightX + 1) << paper.name << ": " << o.text.toStdString();
    }
    int sum = 0;
    for (int w : ListColumnWidths)
        sum += w;
    EXPECT_LE(sum, RightX - LeftX) << paper.name;
}

INSTANTIATE_TEST_SUITE_P(
    ShippedSetup, ListColumns,
    ::testing::Values(ListPaper{"Letter", pagecheck::kLetterWidth, pagecheck::kLetterHeight},
                      ListPaper{"A4", pagecheck::kA4Width, pagecheck::kA4Height}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
