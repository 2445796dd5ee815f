#pragma once
// The documents of the page check, for every test that composes whole documents under a page
// setup of its choosing: the sample appraisal, a stress item, a combined certificate of three
// items and the list report of 300 rows, composed on a recording surface with the fonts' own
// metrics, as the preview composes them.
//
// The fixture copies the program folder's SAMPLE.MDB and DATA/pagewright.MDB into its own
// temporary program folder (links the chart outlines of BMPS/ there), loads the shipped print
// setup, and adds to the copy of the sample: the stress item (every component kind, 20 stone
// lines with long values, a description of 3,000 characters, a photo), a third item (the sample
// stored unrounded, as an older version stored it), and 300
// report rows with long names. A test then changes Margins and the layout elements as it likes
// (`ApplySetup` for a PageSetup) and composes.
#include "common/modInput.h"
#include "core/modService.h"
#include "core/records.h"
#include "data/Clients.h"
#include "data/Jewelry.h"
#include "data/ReportRows.h"
#include "data/TransactionGuard.h"
#include "data/modDB.h"
#include "data/modPM.h"
#include "common/modInit.h"
#include "print/Composition.h"
#include "print/Furniture.h"
#include "print/ListReport.h"
#include "print/RecordingSurface.h"
#include "print/modPrint.h"
#include "tests/support/FakeServices.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace pagecheck {

// Paper in twips, portrait.
inline constexpr double kLetterWidth = 12240;
inline constexpr double kLetterHeight = 15840;
inline constexpr double kA4Width = 11906;     // 210 mm
inline constexpr double kA4Height = 16838;    // 297 mm
inline constexpr double kLegalHeight = 20160; // 14 in (as wide as Letter)

enum class MarginSize {
    Low,     // a quarter inch (0.65 cm) all round: inside every printer's border
    Between, // the shipped margins
    Limit,   // the largest the page setup screen accepts: two inches of room for text
};

// One page setup of the matrix.
struct PageSetup {
    bool a4 = false;
    bool legal = false; // Legal paper (when not a4)
    bool landscape = false;
    bool cm = false;
    MarginSize margins = MarginSize::Between;
    int16_t frame = 1;
    bool indent = true;   // a subtitle indent (1.5 in, 3.8 cm); else none
    bool newLine = false; // SubTitle_New_Line
    float fontSize = 10;  // the Text and Label fonts

    double paperWidth() const { return landscape ? paperLong() : paperShort(); }
    double paperHeight() const { return landscape ? paperShort() : paperLong(); }
    double paperShort() const { return a4 ? kA4Width : kLetterWidth; }
    double paperLong() const { return a4 ? kA4Height : legal ? kLegalHeight : kLetterHeight; }

    std::string name() const {
        static const char* const sizes[] = {"low", "mid", "limit"};
        std::string n = a4 ? "A4" : legal ? "Legal" : "Letter";
        n += landscape ? "_landscape" : "_portrait";
        n += cm ? "_cm" : "_in";
        n += std::string("_margins_") + sizes[int(margins)];
        n += "_frame" + std::to_string(frame);
        n += indent ? "_indent" : "_noindent";
        n += newLine ? "_newline" : "_sameline";
        n += "_" + std::to_string(int(fontSize)) + "pt";
        return n;
    }
};

class Documents : public test::ServicesFixture {
protected:
    Documents() {
        const QString shipped = QStringLiteral(QUILLON_PROGRAM_DIR);
        QDir().mkpath(programDir.file(QStringLiteral("DATA")));
        QDir().mkpath(programDir.file(QStringLiteral("BMPS")));
        copy(shipped + QStringLiteral("/SAMPLE.MDB"),
             programDir.file(QStringLiteral("SAMPLE.MDB")));
        copy(shipped + QStringLiteral("/DATA/pagewright.MDB"),
             programDir.file(QStringLiteral("DATA/pagewright.MDB")));
        const QDir outlines(shipped + QStringLiteral("/BMPS"));
        for (const QString& name : outlines.entryList({QStringLiteral("*.bmp")}, QDir::Files))
            QFile::link(outlines.filePath(name), programDir.file(QStringLiteral("BMPS/") + name));

        SetDatabasePaths(programDir.file(QStringLiteral("DATA")));
        ReadLocaleSettings();
        LoadPrintSetup();
        shippedMargins = Margins;
        shippedCompany = CompanyElement;
        shippedAddress = AddressElement;
        // A store's name and address in the header (the shipped setup takes them from the
        // registration, which a fresh program folder leaves empty).
        CompanyElement.Value =
            QStringLiteral("Harbour Street Fine Jewelry and Gemological Laboratory");
        AddressElement.Value =
            QStringLiteral("1420 Harbour Street, Suite 210, Portland, Oregon 97205");
        StoreLogo = QImage();
        ListHeaderDate = QStringLiteral("December 14, 2026");

        DatabaseSelector = 0;
        OpenAppraisalDatabase(programDir.file(QStringLiteral("SAMPLE.MDB")));
        SelectClientList(QString());
        ReadClientListRecord();
        ReadClientPictureAndComments();
        CloseRecordset(ClientList);
        SelectJewelryListByDate();
        ReadJewelryListRecord();
        sampleId = CurrentJewelry.numJewelry_Id;
        itemNumbers << CurrentJewelry.txtCertNo;
        CloseRecordset(JewelryList);
        sampleClient = CurrentClient;

        printerOverride = std::make_unique<print::PrinterOverride>(&surface);
        OutputDevice = &surface;
        addStressItem();
        addThirdItem();
        addReportRows();
    }
    ~Documents() override {
        OutputDevice = nullptr;
        ReportList.close();
        ReportsTable.close();
        JewelryList.close();
        JewelryTable.close();
        SelectedItems.clear();
        SelectedItemCount = 0;
        CompositionMode = ModeCoverLetter;
        CloseAppraisalDatabase();
    }

    // ---- Setups ------------------------------------------------------------------------------
    // The shipped setup with the matrix's choices.
    void ApplySetup(const PageSetup& s) {
        Margins = shippedMargins;
        Margins.Print_Orientation = s.landscape ? 1 : 0;
        Margins.Print_Units = s.cm ? 1 : 0;
        const double unit = s.cm ? 567 : 1440;
        Margins.SubTitle_Indent = s.indent ? (s.cm ? 3.8f : 1.5f) : 0;
        Margins.SubTitle_New_Line = s.newLine ? kTrue : kFalse;
        Margins.Frame_All_Around = s.frame;
        switch (s.margins) {
        case MarginSize::Low:
            Margins.Top_Margin = Margins.Bottom_Margin = Margins.Left_Margin =
                Margins.Right_Margin = s.cm ? 0.65f : 0.25f;
            break;
        case MarginSize::Between:
            if (s.cm) {
                Margins.Top_Margin = Margins.Bottom_Margin = Margins.Right_Margin = 1.9f;
                Margins.Left_Margin = 2.5f;
            }
            break;
        case MarginSize::Limit: {
            // The largest margins that leave two inches of room, to the third decimal the screen
            // keeps: all four alike, the width's and the height's found apart.
            for (Layout_Rec* e : {&TextElement, &LabelElement})
                e->FontSize = s.fontSize;
            auto largest = [&](auto set, auto room) {
                int lo = 0, hi = int(s.paperLong() / unit * 1000); // thousandths
                while (lo < hi) {
                    const int mid = (lo + hi + 1) / 2;
                    set(float(mid / 1000.0));
                    if (room() >= kMinimumRoomTwips)
                        lo = mid;
                    else
                        hi = mid - 1;
                }
                set(float(lo / 1000.0));
            };
            auto roomNow = [&] {
                return print::RoomOnPaper(s.paperWidth(), s.paperHeight(), Margins, surface);
            };
            largest([](float v) { Margins.Left_Margin = Margins.Right_Margin = v; },
                    [&] { return roomNow().width; });
            largest([](float v) { Margins.Top_Margin = Margins.Bottom_Margin = v; },
                    [&] { return roomNow().height; });
            break;
        }
        }
        surface.SetPaperSize(s.paperShort(), s.paperLong());
        for (Layout_Rec* e : {&TextElement, &LabelElement})
            e->FontSize = s.fontSize;
    }
    static constexpr double kMinimumRoomTwips = print::kMinimumRoomTwips;

    // ---- Documents ----------------------------------------------------------------------------
    // Each composes the whole document (cover letter, limiting conditions, certificate,
    // appendix; the list report alone) on `surface`, anew, and ends the job.
    void ComposeSample() { composeItems({sampleId}); }
    void ComposeStress() { composeItems({stressId}); }
    void ComposeCombined() { composeItems({sampleId, stressId, thirdId}); }
    void ComposeList() {
        fresh();
        CurrentClient = sampleClient;
        SelectedItems.clear();
        CompositionMode = ModeListReport;
        SetupListReport();
        SelectReportList(QString());
        SelectedItemCount = kReportRows;
        compose();
    }

    // The text that the documents were made of (item, stone and section texts), for telling
    // a word cut in two from two words at a paragraph's end.
    QString SourceText() const { return sourceText; }

    print::RecordingSurface surface;
    Margin_Rec shippedMargins;
    Layout_Rec shippedCompany; // as loaded: the registration of a fresh folder leaves it empty
    Layout_Rec shippedAddress;
    int32_t sampleId = 0;
    int32_t stressId = 0;
    int32_t thirdId = 0;
    // The certificate numbers of the sample, the stress item and the third item.
    QStringList itemNumbers;
    // The documents compose the certificate alone (no cover letter, limiting conditions or
    // appendix).
    bool certificateOnly = false;
    // Called on the item of a certificate of one item after it is loaded (its print options).
    std::function<void()> adjustItem;
    static constexpr int kReportRows = 300;
    // The value of every report row: more than a million, with cents.
    static constexpr double kReportAmount = 1234567.89;

protected: // for the fixtures of further setups
    static void copy(const QString& from, const QString& to) {
        if (!QFile::copy(from, to))
            throw std::runtime_error("cannot copy " + from.toStdString() +
                                     " (is the program folder built?)");
    }

    void fresh() {
        surface.KillDoc();
        surface.Clear();
        CurrentJewelry = Jewelry_Rec{};
    }

    void compose() {
        print::CompositionHost host;
        ComposeDocument(host);
        surface.EndDoc();
    }

    bool load(int32_t id) {
        CurrentClient = sampleClient;
        ResetJewelryRecord();
        CurrentJewelry.numJewelry_Id = id;
        return LoadJewelryItem();
    }

    void composeItems(const std::vector<int32_t>& ids) {
        fresh();
        SelectedItems.clear();
        SelectedItemCount = 0;
        if (ids.size() > 1) {
            for (int32_t id : ids) {
                load(id);
                SelectedItems.push_back(CurrentJewelry);
            }
            SelectedItemCount = int32_t(ids.size());
            SelectedItems.emplace_back(); // the combined certificate's working entry
        }
        load(ids.front());
        if (adjustItem)
            adjustItem();
        CurrentJewelry.numPrinted_Component.fill(certificateOnly ? kFalse : kTrue);
        CurrentJewelry.numPrinted_Component[3] = kTrue;
        CurrentJewelry.numCopies = 1;
        CurrentJewelry.numPage_Numbers = kTrue;
        CurrentJewelry.numGrand_Total_Only = 0;
        CompositionMode = ModeCoverLetter;
        compose();
    }

    static QString words(int count, const char* seed) {
        static const char* const pool[] = {"platinum",
                                           "brilliant",
                                           "proportioned",
                                           "inclusion",
                                           "cultured",
                                           "fluorescence",
                                           "symmetry",
                                           "hand-engraved",
                                           "Victorian",
                                           "cathedral",
                                           "filigree",
                                           "milgrain",
                                           "sapphire",
                                           "tourmaline",
                                           "chrysoberyl",
                                           "cat's-eye",
                                           "asymmetrical",
                                           "claw",
                                           "set",
                                           "with",
                                           "and",
                                           "of",
                                           "a",
                                           "the",
                                           "in"};
        QString out = QString::fromLatin1(seed);
        for (int k = 0; k < count; ++k)
            out += QLatin1Char(' ') + QString::fromLatin1(pool[(k * 7 + out.size()) % 25]);
        return out;
    }

    void note(const QString& text) { sourceText += text + QLatin1Char('\n'); }

    void addStressItem() {
        load(sampleId);
        Jewelry_Rec& j = CurrentJewelry;
        j.numJewelry_Id = -1;
        j.txtCertNo = QStringLiteral("STRESS-2026-000001");
        j.txtJewelry = QStringLiteral("Convertible pendant brooch with detachable enhancer bail");
        QString description;
        while (description.size() < 3000)
            description += words(40, "An") + QStringLiteral(". ");
        description.truncate(3000);
        j.txtDesc = description;
        note(description);
        // A photo, wider than high.
        QImage photo(480, 360, QImage::Format_RGB32);
        photo.fill(QColor(40, 90, 150));
        QPainter(&photo).fillRect(120, 90, 240, 180, QColor(220, 200, 90));
        const QString photoPath = programDir.file(QStringLiteral("stress-photo.png"));
        photo.save(photoPath, "PNG");
        j.numPicture = kTrue;
        j.txtPicture = photoPath;
        j.numPicture2 = kTrue;
        j.txtPicture2 = photoPath;
        j.numAdditional_Costs = 1234567.45;
        j.numJewelry_Manual_Value = 98765.05;
        j.numTax = 12345.67;
        j.txtTax_Percent = QStringLiteral("8.875");
        j.numType_Of_Sale = 1;
        j.numSale_Price = 4500000.0;

        const Gem_Rec diamond = Diamonds.at(1);
        const Gem_Rec colored = ColoredStones.at(1);
        Diamonds.assign(11, Gem_Rec{});
        ColoredStones.assign(11, Gem_Rec{});
        for (int k = 1; k <= 10; ++k) {
            Gem_Rec d = diamond;
            d.txtStone = QStringLiteral("Diamond, old European cut, stone %1").arg(k);
            d.txtReference = QStringLiteral("Laboratory report 2141438710-%1 of the Gemological "
                                            "Institute, with plotted diagram and inscription")
                                 .arg(k);
            d.txtDesc = words(30 + k, "Described");
            d.txtSymmetry = QStringLiteral("Very good, with minor facet misalignment at the crown");
            d.numQuantity = k % 4 == 0 ? 3 : 1;
            d.numRetail_Price = 1000.0 * (k * k) + 0.35 * k;
            note(d.txtReference);
            note(d.txtDesc);
            Diamonds[size_t(k)] = d;
            Gem_Rec c = colored;
            c.txtStone =
                QStringLiteral("Padparadscha sapphire from the Ratnapura district %1").arg(k);
            c.txtDesc = words(20 + k, "Colored");
            c.numRetail_Price = 500.0 * k + 0.01 * k;
            note(c.txtDesc);
            ColoredStones[size_t(k)] = c;
        }
        DiamondCount = 10;
        ColoredStoneCount = 10;
        Metals[1].txtStyle = words(25, "Style");
        Pearls[1].txtDesc = words(35, "Pearls");
        Watches[1].txtDesc = words(35, "Watch");
        Miscs[1].txtDesc = words(35, "Box");
        note(Metals[1].txtStyle);
        note(Pearls[1].txtDesc);
        note(Watches[1].txtDesc);
        note(Miscs[1].txtDesc);
        // The totals as the details screen computes them: sums of the amounts as they print.
        MoneySum beforeTax;
        beforeTax.add(j.numAdditional_Costs).add(j.numJewelry_Manual_Value);
        for (int k = 1; k <= 10; ++k)
            beforeTax.add(Diamonds[size_t(k)].numRetail_Price)
                .add(ColoredStones[size_t(k)].numRetail_Price);
        for (int i = 1; i <= PearlCount; ++i)
            beforeTax.add(Pearls[size_t(i)].numRetail_Price);
        for (int i = 1; i <= MetalCount; ++i)
            beforeTax.add(Metals[size_t(i)].numRetail_Price);
        for (int i = 1; i <= WatchCount; ++i)
            beforeTax.add(Watches[size_t(i)].numRetail_Price);
        for (int i = 1; i <= MiscCount; ++i)
            beforeTax.add(Miscs[size_t(i)].numRetail_Price);
        j.numBefore_Tax_Value = beforeTax.value();
        j.numGrand_Total_Value = MoneySum().add(j.numBefore_Tax_Value).add(j.numTax).value();
        SaveNewJewelryItem();
        stressId = CurrentJewelry.numJewelry_Id;
        itemNumbers << j.txtCertNo;
    }

    // The third item: the sample as an older version stored it and the conversion leaves it:
    // every priced component half a cent up, unrounded, and its subtotal and total the sums of
    // the amounts as they print (each rounded up a cent), as the conversion stores the totals
    // that were the sums of their lines. Its printed lines add up to its stored total, which
    // the certificate prints as the lists show it.
    void addThirdItem() {
        load(sampleId);
        CurrentJewelry.numJewelry_Id = -1;
        CurrentJewelry.txtCertNo = QStringLiteral("1025");
        double added = 0;
        const auto halfACentUp = [&added](auto& components, int16_t count) {
            for (int i = 1; i <= count && i < int(components.size()); ++i)
                if (components[size_t(i)].numRetail_Price > 0) {
                    components[size_t(i)].numRetail_Price += 0.005;
                    added += 0.005;
                }
        };
        halfACentUp(Watches, WatchCount);
        halfACentUp(Diamonds, DiamondCount);
        halfACentUp(ColoredStones, ColoredStoneCount);
        halfACentUp(Pearls, PearlCount);
        halfACentUp(Metals, MetalCount);
        halfACentUp(Miscs, MiscCount);
        if (added < 0.01)
            throw std::runtime_error("the sample has fewer than two priced components");
        // Each amount half a cent up prints a cent up.
        const double printedUp = 2 * added;
        CurrentJewelry.numBefore_Tax_Value =
            RoundMoney(CurrentJewelry.numBefore_Tax_Value + printedUp);
        CurrentJewelry.numGrand_Total_Value =
            RoundMoney(CurrentJewelry.numGrand_Total_Value + printedUp);
        SaveNewJewelryItem();
        thirdId = CurrentJewelry.numJewelry_Id;
        itemNumbers << CurrentJewelry.txtCertNo;
        // Every text of the section bodies, with placeholders as they stand.
        note(CoverLetterText);
        note(AppendixText);
        for (const QString& t : LimitingConditionsTexts)
            note(t);
    }

    void addReportRows() {
        data::TransactionGuard guard;
        OpenReportsTable();
        for (int k = 0; k < kReportRows; ++k) {
            Client_Rec& c = CurrentClient;
            c = sampleClient;
            c.txtFirst = QStringLiteral("Maximiliana-Konstantina");
            c.txtLast = QStringLiteral("Vanderhoeven-Wolfeschlegelstein %1")
                            .arg(k, 3, 10, QLatin1Char('0'));
            c.txtStreet =
                QStringLiteral("%1 Northwest Columbia River Highway Frontage Road").arg(k);
            c.txtCity = QStringLiteral("Portland");
            c.txtTelephone = QStringLiteral("+1 (503) 555-0147 ext. 2210");
            Jewelry_Rec& j = CurrentJewelry;
            j = Jewelry_Rec{};
            j.numJewelry_Id = k + 1;
            j.txtJewelry = QStringLiteral("Finger Ring");
            j.txtAppraisal_Type = QStringLiteral("Insurance Replacement");
            j.txtCertNo = QStringLiteral("CERT-2026-%1").arg(k, 6, 10, QLatin1Char('0'));
            // Certificate numbers of every width, in steps narrower than a blank, so that on
            // every setup some fill their column to the last twip.
            if (k % 3 == 1)
                j.txtCertNo = QStringLiteral("W-") + QString((k / 3) % 24, QLatin1Char('1')) +
                              QString((k / 72) % 3, QLatin1Char('i'));
            // Texts typed with a tab, or of several lines.
            if (k % 7 == 2) {
                c.txtFirst = QStringLiteral("Ann\tMarie");
                c.txtStreet = QStringLiteral("%1 Harbour Street\r\nSuite 210").arg(k);
                j.txtJewelry = QStringLiteral("Finger\rRing");
                j.txtAppraisal_Type = QStringLiteral("Insurance\tReplacement");
            }
            j.numGrand_Total_Value = kReportAmount;
            j.numU_Year = 2026;
            j.numU_Month = 12;
            j.numU_Day = 14;
            AddReportRecord();
        }
        ReportsTable.close();
        guard.commit();
    }

    std::unique_ptr<print::PrinterOverride> printerOverride;
    Client_Rec sampleClient;
    QString sourceText;
};

} // namespace pagecheck
