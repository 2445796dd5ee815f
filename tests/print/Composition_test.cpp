// The whole document on the recording surface with fixed metrics: which sections are composed,
// how their pages are numbered and ended, the progress and its checks, the multi-item
// certificate from a test database, and the list report from its report rows.
#include "core/modService.h"
#include "data/Clients.h"
#include "data/GemStones.h"
#include "data/Jewelry.h"
#include "data/ReportRows.h"
#include "data/modDB.h"
#include "data/modPM.h"
#include "print/CanvasSurface.h"
#include "print/Composition.h"
#include "print/ListReport.h"
#include "print/PrintLabelRoles.h"
#include "print/SectionText.h"
#include "print/modPrintPreview.h"
#include "tests/print/PrintFixture.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

using print::RecordedOp;

namespace {

// A host that counts its checks, records every progress value and can cancel at a check.
struct RecordingHost : print::CompositionHost {
    int checks = 0;
    int cancelAt = 0;       // the check at which Finish is pressed; 0 never
    size_t opsAtCancel = 0; // the surface's calls when it was
    const print::RecordingSurface* surface = nullptr;
    std::vector<float> values;
    void Check() override {
        ++checks;
        if (checks == cancelAt) {
            CancelRequested = -1;
            opsAtCancel = surface ? surface->Ops().size() : 0;
        }
    }
    void ProgressChanged() override { values.push_back(Progress); }
};

enum Part { Cover = 0, Limiting = 1, Appendix = 2, Certificate = 3 };

class Composition : public test::PrintFixture {
protected:
    Composition() {
        TitleElement = test::element(QString(), kTrue);
        CertNoElement = test::element(QString(), kTrue);
        InsertNames = QStringList();
        for (int k = 0; k < 18; ++k)
            InsertNames << QStringLiteral("name%1").arg(k);
        InsertNames[17] = QStringLiteral("Total");
        CoverLetterText = QStringLiteral("Cover <<Total>>");
        for (int k = 0; k < kLimitingConditionsTextCount; ++k)
            LimitingConditionsTexts[size_t(k)] = QStringLiteral("Limit%1").arg(k);
        AppendixText = QStringLiteral("Appendix");
        PrintLabels[81] = QStringLiteral("Item");
        PrintLabels[106] = QStringLiteral("Executor:");
        CurrentJewelry.txtAppraisal_Type = QStringLiteral("Insurance");
        CurrentJewelry.txtCertNo = QStringLiteral("C-7");
        CurrentJewelry.numAppraisal_Type = 2;
        CurrentJewelry.numPage_Numbers = kTrue;
        CurrentJewelry.numGrand_Total_Value = 75;
        SelectedItems.clear();
        SelectedItemCount = 0;
        LastFormOk = 99;
        host.surface = &surface;
    }
    ~Composition() override {
        SelectedItems.clear();
        SelectedItemCount = 0;
        CompositionMode = ModeCoverLetter;
    }

    void parts(std::initializer_list<Part> chosen) {
        CurrentJewelry.numPrinted_Component.fill(0);
        for (Part p : chosen)
            CurrentJewelry.numPrinted_Component[size_t(p)] = kTrue;
    }
    void compose() { ComposeDocument(host); }
    // A fresh recording and host for the next composition: the pages count from 1 again.
    void reset() {
        surface.KillDoc();
        surface.Clear();
        host = RecordingHost{};
        host.surface = &surface;
    }
    // Every text of a page, joined by blanks.
    QString page(int n) const { return joined(surface, n); }
    static QString joined(const print::RecordingSurface& s, int n) {
        QStringList texts = s.TextsOnPage(n);
        texts.removeAll(QString());
        return texts.join(QLatin1Char(' '));
    }

    RecordingHost host;
};

// ---- Which sections, how numbered
// ----------------------------------------------------------------

struct SectionCase {
    const char* name;
    std::vector<Part> chosen;
    int16_t labelPrintme;
    std::vector<QString> pages;  // a text each page must hold, in order
    std::vector<QString> absent; // texts no page holds
};

TEST_F(Composition, SectionsByTheirFlags) {
    const std::vector<SectionCase> cases = {
        {"no part chosen", {}, kTrue, {}, {"Cover", "C-7"}},
        {"certificate only, numbered from 1", {Certificate}, kTrue, {"C-7 Page 1"}, {"Cover"}},
        {"cover letter without number, conditions from 1",
         {Cover, Limiting},
         kTrue,
         {QStringLiteral("Cover ") + FormatMoney(75), "Insurance Page 1 Limit2"},
         {"Page 2"}},
        {"all four",
         {Cover, Limiting, Certificate, Appendix},
         kTrue,
         {"Cover", "Page 1 Limit2", "C-7 Page 2", "Page 3 Appendix"},
         {}},
        {"label off: header-only certificate page, appendix on its own",
         {Certificate, Appendix},
         0,
         {"C-7 Page 1", "Page 2 Appendix"},
         {}},
    };
    for (const SectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        LabelElement.Printme = c.labelPrintme;
        CurrentJewelry.txtAppraisal_Type = QStringLiteral("Insurance");
        CurrentJewelry.txtCertNo = QStringLiteral("C-7");
        parts({});
        for (Part p : c.chosen)
            CurrentJewelry.numPrinted_Component[size_t(p)] = kTrue;
        compose();
        EXPECT_EQ(LastFormOk, kTrue);
        EXPECT_EQ(host.Progress, 100.0f);
        ASSERT_EQ(surface.PagesEnded(), int(c.pages.size()));
        EXPECT_FALSE(surface.PageOpen());
        for (size_t k = 0; k < c.pages.size(); ++k)
            EXPECT_TRUE(page(int(k) + 1).contains(c.pages[k])) << page(int(k) + 1).toStdString();
        for (const QString& t : c.absent)
            for (int k = 1; k <= surface.PagesEnded(); ++k)
                EXPECT_FALSE(page(k).contains(t)) << t.toStdString();
    }
}

TEST_F(Composition, ACoverLetterOfTwoPagesLeavesTheConditionsAtPage1) {
    parts({Cover, Limiting});
    QString longText;
    for (int k = 0; k < 60; ++k)
        longText += QStringLiteral("Paragraph%1\r\n").arg(k);
    CoverLetterText = longText;
    compose();
    ASSERT_EQ(surface.PagesEnded(), 3);
    EXPECT_TRUE(page(2).contains(QStringLiteral("Page 2"))) << "the break's furniture";
    EXPECT_TRUE(page(3).contains(QStringLiteral("Page 1 Limit2")));
    EXPECT_EQ(PageNumber, 2);
}

TEST_F(Composition, OneOrNoSelectedItemPrintsTheCurrentItem) {
    for (int32_t n : {0, 1}) {
        SCOPED_TRACE(n);
        reset();
        parts({Certificate});
        SelectedItems.assign(3, Jewelry_Rec{});
        SelectedItems[0].txtCertNo = QStringLiteral("OTHER");
        SelectedItems[0].numPrinted_Component.fill(kTrue);
        SelectedItemCount = n;
        compose();
        ASSERT_EQ(surface.PagesEnded(), 1);
        EXPECT_TRUE(page(1).contains(QStringLiteral("C-7")));
        EXPECT_FALSE(page(1).contains(QStringLiteral("OTHER")));
    }
}

TEST_F(Composition, AnItemWithoutAValidTypeGetsAnEmptyConditionsBody) {
    for (int16_t type : {int16_t(-1), int16_t(11), int16_t(10)}) {
        SCOPED_TRACE(type);
        reset();
        parts({Limiting});
        CurrentJewelry.numAppraisal_Type = type;
        compose();
        ASSERT_EQ(surface.PagesEnded(), 1);
        EXPECT_EQ(surface.TextsOnPage(1).filter(QStringLiteral("Limit")).size(),
                  type == 10 ? 1 : 0);
        EXPECT_TRUE(page(1).contains(QStringLiteral("Insurance Page 1")));
        EXPECT_EQ(LastFormOk, kTrue);
    }
}

// A diamond section whose heading goes with its first lines and value (a caption of ten
// lines): that block needs a page of its own.
void diamondNeedingAPage() {
    PrintLabels[PrintLabelRole::DiamondsHeader] = QStringLiteral("Diamond(s): ");
    PrintLabels[PrintLabelRole::StoneShape] = QStringLiteral("Shape: ");
    PrintLabels[PrintLabelRole::ReplacementValue] =
        QString(10, QLatin1Char('R')).repeated(60) + QStringLiteral(": ");
    Gem_Rec stone;
    stone.numStone = kDiamondSpecies;
    stone.numQuantity = 1;
    stone.txtShape = QStringLiteral("Round");
    stone.numRetail_Price = 75;
    Diamonds = {Gem_Rec{}, stone};
    DiamondCount = 1;
}

// A description whose last paragraph is one line, followed by a diamond section whose heading
// goes with its first lines and value (a caption of ten lines): that block needs a page of its
// own. However long the description, its last line never stands alone on the page before the
// section's: the line before it goes along.
TEST_F(Composition, ADescriptionsLastLineIsNotLeftAloneByTheSectionAfterIt) {
    // Two inches of room below the furniture of a page after a break: twelve lines.
    surface.SetPaperSize(12240, 7920);
    parts({Certificate});
    PrintLabels[PrintLabelRole::Description] = QStringLiteral("Description: ");
    diamondNeedingAPage();
    for (int n = 1; n <= 40; ++n) {
        SCOPED_TRACE("a description of " + std::to_string(n) + " lines");
        reset();
        QStringList desc;
        for (int l = 0; l < n; ++l)
            desc << QStringLiteral("d%1").arg(l);
        CurrentJewelry.txtDesc = desc.join(QStringLiteral("\r\n"));
        compose();
        const RecordedOp* heading = surface.FindText(QStringLiteral("Diamond(s): "));
        ASSERT_NE(heading, nullptr);
        std::set<double> before; // the lines of the page before the heading's
        bool lastLineThere = false;
        for (const RecordedOp& o : surface.Ops())
            if (o.kind == RecordedOp::Text && !o.furniture && !o.text.trimmed().isEmpty() &&
                o.page == heading->page - 1) {
                before.insert(o.y);
                lastLineThere = lastLineThere || o.text.trimmed() == desc.back();
            }
        EXPECT_FALSE(lastLineThere && before.size() == 1)
            << "\"" << desc.back().toStdString() << "\" alone on page " << heading->page - 1;
        for (const QString& d : desc)
            EXPECT_TRUE(surface.FindText(d) != nullptr) << d.toStdString();
    }
    DiamondCount = 0;
}

// The same with a caption so wide that a description of two lines starts on the line below
// it: wherever the jewelry's lines above put the caption, the line that goes with the last one
// never leaves the caption alone at its page's foot.
TEST_F(Composition, ADescriptionsCaptionGoesWithItsFirstLineWhenItsLastLineMovesOn) {
    parts({Certificate});
    const QString caption = QString(60, QLatin1Char('D')) + QStringLiteral(": ");
    PrintLabels[PrintLabelRole::Description] = caption;
    diamondNeedingAPage();
    surface.SetPaperSize(12240, 7920);
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE("a jewelry of " + std::to_string(n) + " lines");
        reset();
        CurrentJewelry.txtJewelry = QStringLiteral("ring ").repeated(8 * n);
        CurrentJewelry.txtDesc = QStringLiteral("d0\r\nd1");
        compose();
        const RecordedOp* shown = surface.FindText(caption);
        const RecordedOp* first = surface.FindText(QStringLiteral("d0"));
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->page, shown->page);
    }
    DiamondCount = 0;
}

// ---- Margins without room ---------------------------------------------------------------------

TEST_F(Composition, MarginsThatLeaveLessThanTwoInchesComposeNothing) {
    // Letter, subtitle indent 2 in: the width from the value column is 8.5 - 2 x left - right - 2;
    // the height is 11 - top - 2 x bottom less the furniture of a page after a break: the
    // certificate number's line and the page number's three (720 twips, half an inch).
    struct Case {
        const char* name;
        float top, bottom, left, right;
        bool composes;
    } cases[] = {
        {"margins of 6 and 10 in", 6, 10, 6, 10, false},
        {"1.9 in wide", 1, 1, 2, 0.6f, false},
        {"1.9 in high", 6.6f, 1, 1, 1, false},
        {"2 in wide and high", 6.5f, 1, 2, 0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        box.clear();
        parts({Cover, Limiting, Certificate, Appendix});
        Margins.Top_Margin = c.top;
        Margins.Bottom_Margin = c.bottom;
        Margins.Left_Margin = c.left;
        Margins.Right_Margin = c.right;
        compose();
        if (c.composes) {
            EXPECT_TRUE(box.calls.empty());
            EXPECT_EQ(LastFormOk, kTrue);
            EXPECT_GT(surface.PagesEnded(), 0);
        } else {
            EXPECT_EQ(box.codes(), QStringList{"Mrg1"});
            // The appraisal and reports programs cannot change margins: the message says
            // where that is done.
            EXPECT_TRUE(box.last().text.contains(QStringLiteral("setup program's Page screen")))
                << box.last().text.toStdString();
            EXPECT_EQ(LastFormOk, kFalse);
            EXPECT_EQ(host.CancelRequested, -1) << "ends as a cancelled composition";
            EXPECT_TRUE(surface.Ops().empty()) << "nothing drawn";
            EXPECT_EQ(host.checks, 0);
        }
    }
}

// ---- Preparing a composition
// ----------------------------------------------------------------------

TEST_F(Composition, PreparationTakesTheCanvasTheDateAndTheLogo) {
    struct Case {
        const char* name;
        int16_t printme;
        bool file;
        bool logo;
    };
    const Case cases[] = {{"logo printed, file present", kTrue, true, true},
                          {"logo not printed", 0, true, false},
                          {"file missing", kTrue, false, false}};
    QDir().mkpath(programDir.file(QStringLiteral("BMPS")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(ArtworkLogoPath());
        if (c.file) {
            ASSERT_TRUE(picture(30, 20).save(ArtworkLogoPath(), "BMP"));
        }
        PictureElement.Printme = c.printme;
        StoreLogo = picture(5, 5);
        ListHeaderDate.clear();
        PrepareComposition();
        EXPECT_EQ(OutputDevice, static_cast<print::Surface*>(&PreviewCanvas()));
        EXPECT_EQ(ListHeaderDate, FormatDate(ShortDateText(clock.today())));
        EXPECT_EQ(!StoreLogo.isNull(), c.logo);
        if (c.logo) {
            EXPECT_EQ(StoreLogo.size(), QSize(30, 20));
        }
        OutputDevice = &surface;
    }
}

TEST_F(Composition, WhatTheDocumentsPagesDecodedIsLetGoWhenItEnds) {
    // A logo on every page and a photo on the certificate, each a file of its own.
    QDir().mkpath(programDir.file(QStringLiteral("BMPS")));
    ASSERT_TRUE(picture(200, 200, Qt::darkGreen).save(ArtworkLogoPath(), "PNG"));
    const QString photo = programDir.file(QStringLiteral("BMPS/jewelry1.jpg"));
    ASSERT_TRUE(picture(1600, 1200, Qt::darkRed).save(photo, "JPEG"));
    PictureElement.Printme = kTrue;
    Margins.Min_Artwork_Plot = 3;
    Margins.Min_Jewelry_Plot = 4;
    PrepareComposition();
    OutputDevice = &surface;
    CurrentJewelry.txtPicture = photo;
    CurrentJewelry.numPicture = kTrue;
    parts({Cover, Certificate});
    compose();
    const std::vector<RecordedOp> drawn = ofKind(RecordedOp::Picture);
    // The photo is 4 : 3, the logo square.
    const auto isPhoto = [](const RecordedOp& o) { return o.image.width() > o.image.height(); };
    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), isPhoto), 1);
    EXPECT_GE(std::count_if(drawn.begin(), drawn.end(), std::not_fn(isPhoto)), 1);
    EXPECT_EQ(DecodedPictureCount(), 0);
    StoreLogo = PrintImage();
}

// ---- Progress and cancel
// -----------------------------------------------------------------------------

TEST_F(Composition, AFullDocumentFillsTheBarToExactly100) {
    parts({Cover, Limiting, Certificate, Appendix});
    compose();
    ASSERT_GE(host.values.size(), 2u);
    // The shares alone reach 100 before the end sets it.
    EXPECT_EQ(host.values[host.values.size() - 2], 100.0f);
    EXPECT_EQ(host.values.back(), 100.0f);
    // 5 steps of each text section and 16 of the certificate, each with its check.
    EXPECT_EQ(host.checks, 5 + 5 + 16 + 5);
}

TEST_F(Composition, EveryShareIsDividedByTheCopyPasses) {
    parts({Cover});
    host.CopyPassCount = 2;
    compose();
    EXPECT_EQ(host.values, (std::vector<float>{1, 2, 3, 4, 5, 100}));
}

TEST_F(Composition, ACancelAtAnyCheckStopsThere) {
    parts({Cover, Limiting, Certificate, Appendix});
    compose();
    const int checks = host.checks;
    for (int at = 1; at <= checks; ++at) {
        SCOPED_TRACE(at);
        reset();
        host.cancelAt = at;
        compose();
        EXPECT_EQ(LastFormOk, kFalse);
        EXPECT_EQ(host.checks, at) << "no later step ran";
        EXPECT_EQ(surface.Ops().size(), host.opsAtCancel) << "nothing drawn or ended after it";
        if (at < checks) { // the last check comes after the shares have reached 100
            EXPECT_LT(host.Progress, 100.0f);
        }
    }
}

// ---- The multi-item certificate
// ---------------------------------------------------------------------

class MultiItem : public Composition {
protected:
    MultiItem() {
        const QString db = programDir.file(QStringLiteral("DATA/DUDIVERU.MDB"));
        QDir().mkpath(programDir.file(QStringLiteral("DATA")));
        QDir().mkpath(programDir.file(QStringLiteral("BMPS")));
        DatabaseSelector = 0;
        data::CreateAppraisalDatabase(db, 5);
        OpenAppraisalDatabase(db);
        ResetClientRecord();
        CurrentClient.numClient_Id = -1;
        CurrentClient.txtLast = QStringLiteral("Lee");
        AddClientRecord();
        const std::pair<const char*, float> items[] = {{"A-1", 100}, {"A-2", 250}, {"A-3", 50}};
        for (const auto& [number, total] : items) {
            ResetJewelryRecord();
            CurrentJewelry.numJewelry_Id = -1;
            CurrentJewelry.txtCertNo = QString::fromLatin1(number);
            CurrentJewelry.txtJewelry = QStringLiteral("Ring");
            CurrentJewelry.txtAppraisal_Type = QStringLiteral("Stored type");
            CurrentJewelry.txtExecutor = QStringLiteral("Stored executor");
            CurrentJewelry.numGrand_Total_Value = total;
            SaveNewJewelryItem();
            SelectedItems.push_back(CurrentJewelry);
        }
        SelectedItemCount = 3;
        // The header of the certificate: the job's options and the estate data typed for it.
        ResetJewelryRecord();
        CurrentJewelry.txtAppraisal_Type = QStringLiteral("Estate");
        CurrentJewelry.txtCertNo = QStringLiteral("HEAD");
        CurrentJewelry.txtExecutor = QStringLiteral("Typed executor");
        CurrentJewelry.numPage_Numbers = kTrue;
        CurrentJewelry.numGrand_Total_Value = 75;
    }
    ~MultiItem() override {
        JewelryList.close();
        JewelryTable.close();
        ColoredStonesTable.close();
        GirdlesTable.close();
        auto& engine = platform::dao::DBEngine();
        while (engine.transactionLevel() > 0)
            engine.rollback();
        engine.closeDatabase(AppraisalDatabase);
    }
};

TEST_F(MultiItem, CombinedCertificateAndSummary) {
    parts({Cover, Certificate, Appendix});
    compose();
    ASSERT_EQ(LastFormOk, kTrue);
    ASSERT_EQ(surface.PagesEnded(), 4);
    const QString total = FormatMoney(400);
    EXPECT_TRUE(page(1).contains(QStringLiteral("Cover ") + total)) << page(1).toStdString();
    // The combined certificate: the header's type and estate data, each item behind label 81.
    const QString combined = page(2);
    EXPECT_TRUE(combined.contains(QStringLiteral("Estate")));
    EXPECT_TRUE(combined.contains(QStringLiteral("Typed executor")));
    EXPECT_FALSE(combined.contains(QStringLiteral("Stored")));
    EXPECT_FALSE(combined.contains(QStringLiteral("HEAD")));
    for (const char* number : {"Item A-1", "Item A-2", "Item A-3"})
        EXPECT_TRUE(surface.TextsOnPage(2).contains(QString::fromLatin1(number))) << number;
    // The summary: its header, a line per item with its own number, the total of 400.
    const QString summary = page(3);
    EXPECT_TRUE(summary.contains(QStringLiteral("Typed executor")));
    EXPECT_TRUE(summary.contains(QStringLiteral("A-2")));
    EXPECT_FALSE(summary.contains(QStringLiteral("Item A-2")));
    EXPECT_TRUE(surface.TextsOnPage(3).contains(total));
    EXPECT_TRUE(page(4).contains(QStringLiteral("Appendix")));
    // The current item is the header again, with the combined total.
    EXPECT_EQ(CurrentJewelry.txtCertNo, QStringLiteral("HEAD"));
    EXPECT_EQ(CurrentJewelry.numGrand_Total_Value, 400.0f);
    EXPECT_EQ(SelectedItems.size(), 4u);

    // A second pass (a printer's) merges the same total into the cover letter.
    print::RecordingSurface printer;
    printer.UseFixedMetrics();
    print::PrinterOverride printerOverride(&printer);
    OutputDevice = &Printer();
    RecordingHost second;
    ComposeDocument(second);
    EXPECT_TRUE(joined(printer, 1).contains(QStringLiteral("Cover ") + total));
    // The preview's recording and the printer's hold the same drawing calls, page for page.
    ASSERT_EQ(printer.PagesEnded(), surface.PagesEnded());
    for (int p = 1; p <= surface.PagesEnded(); ++p) {
        const auto a = surface.DrawnOnPage(p);
        const auto b = printer.DrawnOnPage(p);
        ASSERT_EQ(a.size(), b.size()) << "page " << p;
        for (size_t k = 0; k < a.size(); ++k) {
            EXPECT_EQ(a[k].kind, b[k].kind);
            EXPECT_EQ(a[k].text, b[k].text);
            EXPECT_EQ(a[k].x, b[k].x);
            EXPECT_EQ(a[k].y, b[k].y);
            EXPECT_EQ(a[k].font, b[k].font);
        }
    }
    OutputDevice = &surface;
}

TEST_F(MultiItem, TheWorkingEntryIsMadeWhenTheArrayHasNoRoom) {
    parts({Certificate});
    ASSERT_EQ(SelectedItems.size(), 3u);
    compose();
    EXPECT_EQ(LastFormOk, kTrue);
    EXPECT_EQ(SelectedItems.size(), 4u);
    EXPECT_EQ(SelectedItems[3].txtCertNo, QStringLiteral("HEAD"));
}

TEST_F(MultiItem, ADocumentLeavesTheLayoutElementsAsItFoundThem) {
    // The setup program prints its sample with the setup being edited, which its Finish saves:
    // the title, the number and the captions pass through the elements while they print.
    const auto elements = [] {
        std::vector<Layout_Rec> all = {CompanyElement,    AddressElement, PictureElement,
                                       TitleElement,      CertNoElement,  SignatureElement,
                                       DisclaimerElement, TextElement,    LabelElement};
        all.insert(all.end(), SectionElements.begin(), SectionElements.end());
        return all;
    };
    TitleElement.Value = QStringLiteral("Title as set up");
    CertNoElement.Value = QStringLiteral("Number as set up");
    TextElement.Value = QStringLiteral("Sample");
    for (int32_t count : {0, 3}) {
        SCOPED_TRACE(count);
        reset();
        SelectedItemCount = count;
        parts({Cover, Limiting, Certificate, Appendix});
        const std::vector<Layout_Rec> before = elements();
        compose();
        ASSERT_EQ(LastFormOk, kTrue);
        EXPECT_TRUE(surface.Texts().contains(QStringLiteral("Estate")))
            << "the item's type printed";
        const std::vector<Layout_Rec> after = elements();
        for (size_t k = 0; k < before.size(); ++k) {
            EXPECT_EQ(after[k].Value, before[k].Value) << k;
            EXPECT_TRUE(after[k] == before[k]) << k;
        }
    }
}

TEST_F(MultiItem, LabelOffGivesHeaderOnlyPagesThatAreEnded) {
    LabelElement.Printme = 0;
    parts({Certificate, Appendix});
    compose();
    ASSERT_EQ(surface.PagesEnded(), 3);
    EXPECT_TRUE(page(1).contains(QStringLiteral("Typed executor")));
    EXPECT_FALSE(page(1).contains(QStringLiteral("A-1")));
    EXPECT_TRUE(page(2).contains(QStringLiteral("Typed executor")));
    EXPECT_FALSE(page(2).contains(QStringLiteral("Appendix")));
    EXPECT_TRUE(page(3).contains(QStringLiteral("Appendix")));
    EXPECT_EQ(host.Progress, 100.0f);
}

// ---- Combined certificates whose items start anywhere on a page
// -----------------------------------

// A page frame and a disclaimer (the furniture that stands below BottomLimit), grand totals
// printed for every item, amounts printed with two decimals; the items have their own numbers
// N1 to N3 and types T1 to T3, and totals with a third decimal.
class CombinedPages : public MultiItem {
protected:
    CombinedPages() {
        Margins.Frame_All_Around = 1;
        DisclaimerElement.Printme = kTrue;
        Factors.Value_Display_Factor = -2;
        parts({Certificate});
        CurrentJewelry.numGrand_Total_Only = kTrue;
    }
    // A new item k (1 to 3) whose description runs `lines` lines; its type `jewelry`, else Tk.
    static Jewelry_Rec saved(int k, int lines, float total, const QString& jewelry = {}) {
        const Jewelry_Rec header = CurrentJewelry;
        ResetJewelryRecord();
        CurrentJewelry.numJewelry_Id = -1;
        CurrentJewelry.txtCertNo = QStringLiteral("N%1").arg(k);
        CurrentJewelry.txtJewelry = jewelry.isEmpty() ? QStringLiteral("T%1").arg(k) : jewelry;
        QStringList desc;
        for (int l = 0; l < lines; ++l)
            desc << QStringLiteral("d%1-%2").arg(k).arg(l);
        CurrentJewelry.txtDesc = desc.join(QStringLiteral("\r\n"));
        CurrentJewelry.numGrand_Total_Value = total;
        SaveNewJewelryItem();
        const Jewelry_Rec item = CurrentJewelry;
        CurrentJewelry = header;
        return item;
    }
    // The first text op whose text, without surrounding blanks, is `t`.
    const RecordedOp* find(const QString& t) const {
        for (const RecordedOp& op : surface.Ops())
            if (op.kind == RecordedOp::Text && op.text.trimmed() == t)
                return &op;
        return nullptr;
    }
    // Every amount printed, in cents, in document order.
    std::vector<int64_t> amounts() const {
        std::vector<int64_t> out;
        for (const QString& t : surface.Texts())
            if (t.startsWith(QLatin1Char('$'))) {
                QString digits = t.mid(1);
                digits.remove(QLatin1Char(','));
                out.push_back(std::llround(digits.toDouble() * 100));
            }
        return out;
    }
};

TEST_F(CombinedPages, EachNumberOnItsItemsPageNothingBelowTheTextAreaAndTotalsThatAddUp) {
    // Rounded to cents the items print 28,334.78, 26,433.28 and 1,050.13; unrounded their sums
    // would print 54,768.05 and 55,818.18.
    const float totals[] = {28334.775f, 26433.275f, 1050.125f};
    const Jewelry_Rec second = saved(2, 3, totals[1]);
    const Jewelry_Rec third = saved(3, 3, totals[2]);
    // Item 2 starting on a new page right after item 1's last line, by separator and count.
    int startsAPage[3][2] = {};
    // Item 1's description runs from well above the first page's foot to past it, so that the
    // next item starts at every place near the foot, and on the next page.
    for (int lines = 22; lines <= 42; ++lines) {
        const Jewelry_Rec first = saved(1, lines, totals[0]);
        for (int16_t separator : {0, 1, 2}) {
            for (int count : {2, 3}) {
                SCOPED_TRACE(testing::Message() << "separator " << separator << ", " << count
                                                << " items, " << lines << " lines");
                reset();
                Margins.MI_Separator = separator;
                SelectedItems = {first, second, third};
                SelectedItems.resize(size_t(count));
                SelectedItemCount = count;
                compose();
                ASSERT_EQ(LastFormOk, kTrue);

                // Nothing stands below BottomLimit but the frame and the disclaimer.
                for (const RecordedOp& op : surface.Drawn()) {
                    if (op.kind == RecordedOp::Box || op.text == DisclaimerElement.Value)
                        continue;
                    const double bottom = op.kind == RecordedOp::Text ? op.y + 20 * op.font.size
                                                                      : std::max(op.y, op.y2);
                    EXPECT_LE(bottom, BottomLimit)
                        << "\"" << op.text.toStdString() << "\" on page " << op.page;
                }
                // Each item's number line is on the page where the item begins.
                for (int k = 1; k <= count; ++k) {
                    const RecordedOp* number = find(QStringLiteral("Item N%1").arg(k));
                    const RecordedOp* type = find(QStringLiteral("T%1").arg(k));
                    ASSERT_TRUE(number && type) << k;
                    EXPECT_EQ(number->page, type->page) << "item " << k;
                }
                const RecordedOp* lastLine = find(QStringLiteral("d1-%1").arg(lines - 1));
                ASSERT_NE(lastLine, nullptr);
                if (find(QStringLiteral("Item N2"))->page > lastLine->page)
                    ++startsAPage[separator][count - 2];

                // Each body's total, then the summary's lines and its total: the lines add up.
                const std::vector<int64_t> printed = amounts();
                ASSERT_EQ(printed.size(), size_t(2 * count + 1));
                int64_t sum = 0;
                for (int k = 0; k < count; ++k) {
                    EXPECT_EQ(printed[size_t(k)], printed[size_t(count + k)]);
                    sum += printed[size_t(count + k)];
                }
                EXPECT_EQ(printed.back(), sum);
                // The items keep their own totals.
                for (int k = 0; k < count; ++k)
                    EXPECT_EQ(SelectedItems[size_t(k)].numGrand_Total_Value, totals[k]);
            }
        }
    }
    for (int separator : {0, 1})
        for (int c : {0, 1})
            EXPECT_GT(startsAPage[separator][c], 0) << "separator " << separator << ", " << c + 2
                                                    << " items: no item began at a page's foot";
}

// An item's jewelry wrapped over two lines goes whole with the item's number: wherever the
// item before ends, no page holds the number and the jewelry's first line without its last.
TEST_F(CombinedPages, AnItemsNumberGoesWithEveryLineOfItsJewelry) {
    const QString jewelry = QStringLiteral("T2 ") + QStringLiteral("ring ").repeated(12);
    const Jewelry_Rec second = saved(2, 3, 200, jewelry);
    for (int lines = 22; lines <= 42; ++lines) {
        SCOPED_TRACE(std::to_string(lines) + " lines before");
        reset();
        SelectedItems = {saved(1, lines, 100), second};
        SelectedItemCount = 2;
        compose();
        ASSERT_EQ(LastFormOk, kTrue);
        const RecordedOp* number = find(QStringLiteral("Item N2"));
        ASSERT_NE(number, nullptr);
        // The jewelry's two lines in the item's body (its summary line comes later).
        int shown = 0;
        for (const RecordedOp* op = number; op != &*surface.Ops().end() && shown < 2; ++op)
            if (op->kind == RecordedOp::Text && !op->text.trimmed().isEmpty() &&
                jewelry.contains(op->text.trimmed())) {
                ++shown;
                EXPECT_EQ(op->page, number->page) << op->text.toStdString();
            }
        EXPECT_EQ(shown, 2);
    }
}

TEST_F(CombinedPages, TheMergedTotalIsTheSumOfThePrintedTotals) {
    parts({Cover, Certificate});
    CoverLetterText = QStringLiteral("Cover <<Total>>");
    SelectedItems = {saved(1, 1, 28334.775f), saved(2, 1, 26433.275f)};
    SelectedItemCount = 2;
    compose();
    EXPECT_TRUE(page(1).contains(QStringLiteral("Cover $54,768.06"))) << page(1).toStdString();
    EXPECT_TRUE(surface.Texts().contains(QStringLiteral("$54,768.06")));
}

TEST_F(CombinedPages, AnItemStoredUnroundedCountsWithItsStoredTotalAsEveryListShowsIt) {
    // Item 2 as an older version stored it: two other items of $100.005 each, and as its total
    // their sum, $200.01. Its lines print $100.01 twice; its total prints as the item lists,
    // the reports list and the export show it, the stored total rounded ($200.01), and the
    // combined total, its summary line and the cover letter take that total ($250.01), not
    // the sum of its printed lines ($200.02).
    CurrentJewelry.numGrand_Total_Only = 0;
    parts({Cover, Certificate});
    CoverLetterText = QStringLiteral("Cover <<Total>>");
    const Jewelry_Rec header = CurrentJewelry;
    ResetJewelryRecord();
    CurrentJewelry.txtCertNo = QStringLiteral("N2");
    CurrentJewelry.txtJewelry = QStringLiteral("T2");
    CurrentJewelry.txtDesc = QStringLiteral("d2-0");
    CurrentJewelry.numGrand_Total_Value = 200.01;
    Miscs.assign(3, Misc_Rec{});
    MiscCount = 2;
    Miscs[1].numRetail_Price = Miscs[2].numRetail_Price = 100.005;
    SaveNewJewelryItem();
    const Jewelry_Rec old = CurrentJewelry;
    ResetJewelryRecord(); // no component lists are held
    CurrentJewelry = header;
    SelectedItems = {saved(1, 1, 50), old};
    SelectedItemCount = 2;
    compose();
    EXPECT_TRUE(page(1).contains(QStringLiteral("Cover $250.01"))) << page(1).toStdString();
    const QStringList texts = surface.Texts();
    EXPECT_EQ(texts.count(QStringLiteral("$100.01")), 2);
    // The item's total in its body and on its summary line, and the combined total.
    EXPECT_EQ(texts.count(QStringLiteral("$200.01")), 2);
    EXPECT_TRUE(texts.contains(QStringLiteral("$250.01")));
    EXPECT_FALSE(texts.contains(QStringLiteral("$200.02")));
    EXPECT_FALSE(texts.contains(QStringLiteral("$250.02")));
}

// ---- The list report
// ----------------------------------------------------------------------------------

class ListMode : public MultiItem {
protected:
    ListMode() {
        const char* names[] = {"Ames", "Baker", "Cole", "Dunn"};
        OpenReportsTable();
        for (const char* name : names) {
            CurrentClient.txtLast = QString::fromLatin1(name);
            CurrentClient.txtFull_Name = CurrentClient.txtLast;
            CurrentJewelry.txtCertNo = QStringLiteral("R-") + QString::fromLatin1(name);
            AddReportRecord();
        }
        ReportsTable.close();
        mark(QStringLiteral("Baker"), QStringLiteral("Exclude"));
        mark(QStringLiteral("Dunn"), QStringLiteral("DELETE"));
        SelectReportList(QString());
        SelectedItemCount = 4;
        CompositionMode = ModeListReport;
        SetupListReport();
    }
    ~ListMode() override { ReportList.close(); }
    void mark(const QString& last, const QString& mark) {
        auto rs = AppraisalDatabase.openRecordset(u"5Reports", u"txtLast = ?", {}, {last});
        rs.edit();
        rs.setValue("txtExecutor", mark);
        rs.update();
    }
};

TEST_F(ListMode, MarkedRowsAreNeitherPrintedNorCounted) {
    host.CopyPassCount = 3;
    compose();
    ASSERT_EQ(LastFormOk, kTrue);
    ASSERT_EQ(surface.PagesEnded(), 1);
    const QString listed = page(1);
    EXPECT_TRUE(listed.contains(QStringLiteral("R-Ames")));
    EXPECT_TRUE(listed.contains(QStringLiteral("R-Cole")));
    EXPECT_FALSE(listed.contains(QStringLiteral("R-Baker")));
    EXPECT_FALSE(listed.contains(QStringLiteral("R-Dunn")));
    EXPECT_TRUE(surface.TextsOnPage(1).contains(QStringLiteral("Total:  2")));
    // 100 / (rows + 1) per row, whatever the copy passes.
    EXPECT_EQ(host.values, (std::vector<float>{20, 40, 60, 80, 100}));
}

TEST_F(ListMode, ACountBeyondTheRowsStopsAtTheLastRow) {
    SelectedItemCount = 9;
    compose();
    ASSERT_EQ(LastFormOk, kTrue);
    EXPECT_TRUE(surface.TextsOnPage(1).contains(QStringLiteral("Total:  2")));
}

} // namespace
