// The page furniture on fixed metrics (120 twips per character, 240 per line at 12 points).
#include "tests/print/PrintFixture.h"

#include <optional>

using print::RecordedOp;

namespace {

class Furniture : public test::PrintFixture {
protected:
    // On a fresh page of four lines, the body's `lines` and a blank line, then the signature
    // block of `signer` kept with them; the top of the page's body.
    int signOnAPageOfFourLines(const QStringList& lines, const QString& signer) {
        surface.Clear();
        CompositionMode = ModeSingleCertificate;
        SignatureElement.Printme = kTrue;
        SignatureElement.Value = signer;
        setup();
        PageBreak();
        const int top = int(OutputDevice->CurrentY);
        BottomLimit = top + 4 * 240;
        const auto body = [&lines] {
            for (const QString& line : lines) {
                TextElement.Value = line;
                PrintElement(TextElement);
                NewLine();
            }
            NewLine();
        };
        KeepSignatureWithBody(body);
        body();
        PrintSignatureBlock();
        return top;
    }
};

struct ModeCase {
    int16_t mode;
    bool frame;
    bool disclaimer;
};

class HeaderByMode : public test::PrintFixture, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(HeaderByMode, FrameAndDisclaimerByMode) {
    const ModeCase& c = GetParam();
    CompositionMode = c.mode;
    Margins.Frame_All_Around = 1;
    DisclaimerElement.Printme = kTrue;
    setup();
    PrintPageHeader();
    EXPECT_EQ(ofKind(RecordedOp::Box).size(), c.frame ? 1u : 0u);
    const print::RecordedOp* disclaimer = surface.FindText(QStringLiteral("Disclaimer"));
    EXPECT_EQ(disclaimer != nullptr, c.disclaimer);
    if (disclaimer) {
        // On the reserved line: it ends exactly on the page height less twice the margin.
        EXPECT_EQ(disclaimer->y, BottomLimit + 2 * DisclaimerGap + FrameInset);
        EXPECT_EQ(disclaimer->y2, 15840 - 2880);
    }
    EXPECT_EQ(OutputDevice->CurrentY, TopY);
}

INSTANTIATE_TEST_SUITE_P(Furniture, HeaderByMode,
                         ::testing::Values(ModeCase{ModeCoverLetter, false, false},
                                           ModeCase{ModeLimitingConditions, true, false},
                                           ModeCase{ModeAppendix, true, false},
                                           ModeCase{ModeSingleCertificate, true, true},
                                           ModeCase{ModeSummaryCertificate, true, true},
                                           ModeCase{ModeCombinedCertificate, true, true},
                                           ModeCase{ModeListReport, false, false}));

TEST_F(Furniture, CompanySwitchGovernsAddressAndRule) {
    Margins.Line_Under_Header = 3;
    setup();
    PrintPageHeader();
    EXPECT_TRUE(surface.Ops().empty());
    EXPECT_EQ(OutputDevice->CurrentY, TopY);

    CompanyElement.Printme = kTrue;
    PrintPageHeader();
    EXPECT_EQ(surface.Texts(), (QStringList{"ACME Gems", "1 Main St"}));
    const auto rules = ofKind(RecordedOp::Line);
    ASSERT_EQ(rules.size(), 1u);
    // Under the address, exactly as long as its text (9 characters).
    EXPECT_EQ(rules[0].x, 1440);
    EXPECT_EQ(rules[0].x2, 1440 + 9 * 120);
    EXPECT_EQ(rules[0].y, TopY + 2 * 240);
    EXPECT_EQ(rules[0].drawWidth, 3);
    EXPECT_EQ(OutputDevice->CurrentY, TopY + 3 * 240);
}

TEST_F(Furniture, NoRuleWithoutLineUnderHeader) {
    CompanyElement.Printme = kTrue;
    setup();
    PrintPageHeader();
    EXPECT_TRUE(ofKind(RecordedOp::Line).empty());
    EXPECT_EQ(OutputDevice->CurrentY, TopY + 2 * 240);
}

struct FrameCase {
    int16_t style;
    std::vector<std::pair<double, int>> boxes; // distance from the text area, line width
};

class FrameStyles : public test::PrintFixture, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameStyles, BoxesAroundTheTextArea) {
    Margins.Frame_All_Around = GetParam().style;
    setup();
    PrintPageFrame();
    const auto boxes = ofKind(RecordedOp::Box);
    ASSERT_EQ(boxes.size(), GetParam().boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        const auto [d, width] = GetParam().boxes[i];
        EXPECT_EQ(boxes[i].x, LeftX - d);
        EXPECT_EQ(boxes[i].y, TopY - d);
        EXPECT_EQ(boxes[i].x2, RightX + d);
        EXPECT_EQ(boxes[i].y2, BottomLimit + d);
        EXPECT_EQ(boxes[i].drawWidth, width);
        EXPECT_EQ(boxes[i].color, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Furniture, FrameStyles,
                         ::testing::Values(FrameCase{3, {{120, 3}}},
                                           FrameCase{5, {{120, 1}, {180, 1}}},
                                           FrameCase{6, {{60, 1}, {120, 1}, {180, 1}}},
                                           FrameCase{7, {{120, 1}, {180, 2}}}, FrameCase{8, {}}));

// Every box of every frame style lies within the margins (the text area before the frame moved
// it in: 1440..9360 across, 1440..12960 down), whether the disclaimer is printed or not: none
// runs into the paper's edge where a printer cannot print.
TEST_F(Furniture, EveryFrameStyleLiesWithinTheMargins) {
    for (int16_t style = 1; style <= 7; ++style)
        for (const bool disclaimer : {false, true}) {
            SCOPED_TRACE("style " + std::to_string(style) + (disclaimer ? ", disclaimer" : ""));
            surface.Clear();
            Margins.Frame_All_Around = style;
            DisclaimerElement.Printme = disclaimer ? kTrue : 0;
            setup();
            PrintPageFrame();
            const int bottom = disclaimer ? BottomLimit + FrameInset + FrameBeyondInset() : 12960;
            for (const RecordedOp& box : ofKind(RecordedOp::Box)) {
                EXPECT_GE(box.x, 1440);
                EXPECT_GE(box.y, 1440);
                EXPECT_LE(box.x2, 9360);
                EXPECT_LE(box.y2, bottom);
                EXPECT_LE(box.y2, 12960);
            }
        }
}

TEST_F(Furniture, PageNumberOnAndOff) {
    setup();
    OutputDevice->CurrentY = 3000;
    PrintPageNumber();
    EXPECT_TRUE(surface.Ops().empty());
    EXPECT_EQ(OutputDevice->CurrentY, 3000);

    CurrentJewelry.numPage_Numbers = kTrue;
    PageNumber = 7;
    PrintPageNumber();
    const RecordedOp& number = text(QStringLiteral("Page 7"));
    EXPECT_EQ(number.x2, RightX);
    EXPECT_EQ(number.y, 3000);
    EXPECT_EQ(OutputDevice->CurrentY, 3480);
    EXPECT_EQ(LabelElement.Value, QString()); // a copy was printed
}

TEST_F(Furniture, ClientLineWithAndWithoutPageNumber) {
    CurrentClient.txtFirst = QStringLiteral("Ann");
    CurrentClient.txtLast = QStringLiteral("Lee");
    for (int16_t numbers : {int16_t(0), kTrue}) {
        surface.Clear();
        CurrentJewelry.numPage_Numbers = numbers;
        setup();
        OutputDevice->CurrentY = 3000;
        PrintPageNumberAndClientName();
        const QStringList expected = numbers ? QStringList{"Page 1", "Customer: ", "Ann Lee"}
                                             : QStringList{"Customer: ", "Ann Lee"};
        EXPECT_EQ(surface.Texts(), expected);
        EXPECT_EQ(text(QStringLiteral("Customer: ")).x, LeftX);
        EXPECT_EQ(text(QStringLiteral("Ann Lee")).x, ValueColumnX);
        EXPECT_EQ(text(QStringLiteral("Ann Lee")).y, 3000);
        EXPECT_EQ(OutputDevice->CurrentY, 3480);
    }
}

TEST_F(Furniture, AClientLineThatWouldRunIntoThePageNumberPutsItOnTheLineBelow) {
    // "Page 1" starts at 9360 - 720 = 8640; the name (the last name alone, no blank before it)
    // from the value column 4320 ends at 4320 + 120 x its length, and must leave PictureGap (60)
    // clear.
    CurrentJewelry.numPage_Numbers = kTrue;
    for (const int length : {35, 36}) {
        SCOPED_TRACE(length);
        surface.Clear();
        CurrentClient = Client_Rec{};
        CurrentClient.txtLast = QString(length, QLatin1Char('n'));
        setup();
        OutputDevice->CurrentY = 3000;
        PrintPageNumberAndClientName();
        const bool below = length == 36;
        EXPECT_EQ(text(QStringLiteral("Page 1")).y, below ? 3240 : 3000);
        EXPECT_EQ(text(QStringLiteral("Page 1")).x, 8640);
        EXPECT_EQ(text(QStringLiteral("Customer: ")).y, 3000);
        EXPECT_EQ(OutputDevice->CurrentY, 3480) << "the same lines in both cases";
    }
}

TEST_F(Furniture, TheClientLineHasOneBlankBetweenTheNamesWhateverIsEmpty) {
    const struct {
        const char *first, *mi, *last, *line;
    } cases[] = {
        {"Ann", "B", "Lee", "Ann B. Lee"},
        {"Ann", "", "Lee", "Ann Lee"},
        {"", "", "Lee", "Lee"},
        {"", "B", "Lee", "B. Lee"},
        {"Ann", "B", "", "Ann B."},
        {"Ann", "", "", "Ann"},
        {" Ann ", " ", " Lee", "Ann Lee"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        CurrentClient = Client_Rec{};
        CurrentClient.txtFirst = QString::fromLatin1(c.first);
        CurrentClient.txtMI = QString::fromLatin1(c.mi);
        CurrentClient.txtLast = QString::fromLatin1(c.last);
        EXPECT_EQ(ClientLineName(), QString::fromLatin1(c.line))
            << c.first << "|" << c.mi << "|" << c.last;
        // The certificate's client line prints it so.
        surface.Clear();
        setup();
        OutputDevice->CurrentY = 3000;
        PrintPageNumberAndClientName();
        if (*c.line != 0) {
            EXPECT_EQ(text(QString::fromLatin1(c.line)).y, 3000);
        }
    }
}

TEST_F(Furniture, AnEmptyAddressHasNoRule) {
    // A rule of no length would leave a dot of the pen's width above the title.
    CompanyElement.Printme = kTrue;
    AddressElement.Value = QString();
    AddressElement.Align = 2;
    Margins.Line_Under_Header = 1;
    setup();
    PrintPageHeader();
    EXPECT_TRUE(ofKind(RecordedOp::Line).empty());
    EXPECT_EQ(OutputDevice->CurrentY, TopY + 3 * 240) << "the rule's line is kept";
}

TEST_F(Furniture, ADisclaimerWiderThanTheTextAreaTakesMoreLinesAtTheFoot) {
    // At 10 points a character is 100 twips: the text area (7920) holds 79 of them.
    DisclaimerElement.Printme = kTrue;
    DisclaimerElement.Value =
        QString(60, QLatin1Char('d')) + QLatin1Char(' ') + QString(40, QLatin1Char('e'));
    setup();
    const int oneLine = 15840 - 2880 - 200 - 2 * 20;
    EXPECT_EQ(BottomLimit, oneLine - 200);
    CompositionMode = ModeSingleCertificate;
    PrintDisclaimer();
    // (Each line printed without its trailing blank: placed by what it prints.)
    EXPECT_EQ(surface.Texts(),
              (QStringList{QString(60, QLatin1Char('d')), QString(40, QLatin1Char('e'))}));
    const auto texts = ofKind(RecordedOp::Text);
    EXPECT_EQ(texts[0].y, BottomLimit + 40);
    EXPECT_EQ(texts[1].y2, 15840 - 2880) << "the last line ends on the bottom margin's line";
    for (const RecordedOp& o : texts)
        EXPECT_LE(o.x2 - (o.text.endsWith(QLatin1Char(' ')) ? 100 : 0), RightX);
}

TEST_F(Furniture, TitleWithoutCertificateNumberLeavesALabelHighLine) {
    TitleElement.Printme = kTrue;
    LabelElement.FontSize = 10; // 200 twips a line
    CurrentJewelry.txtAppraisal_Type = QStringLiteral("Insurance");
    setup();
    OutputDevice->CurrentY = 3000;
    PrintTitle();
    EXPECT_EQ(text(QStringLiteral("Insurance")).y, 3000);
    EXPECT_EQ(OutputDevice->CurrentY, 3000 + 240 + 200);

    CertNoElement.Printme = kTrue;
    CurrentJewelry.txtCertNo = QStringLiteral("A-7");
    OutputDevice->CurrentY = 3000;
    PrintTitle();
    PrintCertificateNumber();
    EXPECT_EQ(text(QStringLiteral("A-7")).y, 3240);
    EXPECT_EQ(OutputDevice->CurrentY, 3480);
}

TEST_F(Furniture, SignatureStyleOneAtThePageFootBreaksAndSkipsThreeLines) {
    CompositionMode = ModeSingleCertificate;
    SignatureElement.Printme = kTrue;
    Margins.Signature_Line = 1;
    setup();
    TextElement.Value = QStringLiteral("last");
    OutputDevice->CurrentY = BottomLimit - 3 * 240;
    PrintElement(TextElement);
    PrintSignatureBlock();

    EXPECT_EQ(surface.PagesEnded(), 1);
    EXPECT_EQ(surface.TextsOnPage(2), (QStringList{"J. Appraiser", "ACME Gems"}));
    const RecordedOp& signature = text(QStringLiteral("J. Appraiser"));
    EXPECT_EQ(signature.y, TopY + 3 * 240);
    EXPECT_EQ(signature.x, LeftX);
    EXPECT_EQ(text(QStringLiteral("ACME Gems")).y, TopY + 4 * 240);
    const auto lines = ofKind(RecordedOp::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].page, 2);
    EXPECT_EQ(lines[0].y, signature.y - 2); // two twips above the signature for width 1
    EXPECT_EQ(lines[0].x, LeftX);
    EXPECT_EQ(lines[0].x2, LeftX + 12 * 120); // the longer of the two texts
}

TEST_F(Furniture, SignatureStyleTwo) {
    SignatureElement.Printme = kTrue;
    Margins.Signature_Line = 2;
    setup();
    OutputDevice->CurrentY = 3000;
    PrintSignatureBlock();
    const RecordedOp& signature = text(QStringLiteral("J. Appraiser"));
    EXPECT_EQ(signature.y, 3480);
    auto lines = ofKind(RecordedOp::Line);
    ASSERT_EQ(lines.size(), 1u);
    // From the signature's end, as long as the wider text, along the top of the next line.
    EXPECT_EQ(lines[0].x, LeftX + 1440);
    EXPECT_EQ(lines[0].x2, LeftX + 2880);
    EXPECT_EQ(lines[0].y, 3720);
    EXPECT_EQ(text(QStringLiteral("ACME Gems")).x, LeftX);

    // Right-aligned: no line; both texts start at the smaller X.
    surface.Clear();
    SignatureElement.Align = 1;
    OutputDevice->CurrentY = 3000;
    PrintSignatureBlock();
    EXPECT_TRUE(ofKind(RecordedOp::Line).empty());
    EXPECT_EQ(text(QStringLiteral("J. Appraiser")).x, RightX - 1440);
    EXPECT_EQ(text(QStringLiteral("ACME Gems")).x, RightX - 1440);
}

// On a page of four lines, the body's last line, the blank line after it and the block (two
// lines of signing space, the signer and the store) take six: the block goes whole to a page of
// its own, its signing space with it (the blank line stays behind at the break). Signed in or
// not, no piece of it (the store's name) is left alone on a page, nor at a page's top without
// the space to sign in.
TEST_F(Furniture, ABlockThatNoPageHoldsWithTheBodyGoesWholeToAPageOfItsOwn) {
    for (const QString& signer : {QStringLiteral("J. Appraiser"), QString()}) {
        SCOPED_TRACE(signer.toStdString());
        const int top = signOnAPageOfFourLines({"one", "two", "three"}, signer);

        const auto inked = [this](int page) {
            QStringList texts;
            for (const RecordedOp& o : surface.DrawnOnPage(page))
                if (o.kind == RecordedOp::Text && !o.furniture && !o.text.trimmed().isEmpty())
                    texts << o.text;
            return texts;
        };
        const int page = text(QStringLiteral("one")).page;
        EXPECT_EQ(inked(page), (QStringList{"one", "two", "three"}));
        QStringList block{"ACME Gems"};
        if (!signer.isEmpty())
            block.prepend(signer);
        EXPECT_EQ(inked(page + 1), block);
        // Two lines of signing space above the signer's line, signed in or not.
        std::optional<double> storeY;
        for (const RecordedOp& o : surface.DrawnOnPage(page + 1))
            if (!o.furniture && o.text == QStringLiteral("ACME Gems"))
                storeY = o.y;
        ASSERT_TRUE(storeY.has_value());
        EXPECT_EQ(*storeY, top + 3 * 240);
    }
}

// The same page of four lines: where the block takes a page of its own, the body's last line
// never stands alone on the page before it; the line above it goes with it.
TEST_F(Furniture, TheBodysLastLineGoesWithTheLineBeforeItWhereTheBlockTakesAPageOfItsOwn) {
    const struct {
        int bodyLines;
        std::vector<int> perPage; // the body's lines on each of its pages
    } cases[] = {{5, {3, 2}}, {6, {4, 2}}, {9, {4, 3, 2}}, {4, {4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bodyLines);
        QStringList lines;
        for (int k = 1; k <= c.bodyLines; ++k)
            lines << QStringLiteral("line%1").arg(k);
        signOnAPageOfFourLines(lines, QStringLiteral("J. Appraiser"));

        const int first = text(QStringLiteral("line1")).page;
        std::vector<int> perPage;
        for (int k = 1; k <= c.bodyLines; ++k) {
            const size_t page = size_t(text(QStringLiteral("line%1").arg(k)).page - first);
            perPage.resize(std::max(perPage.size(), page + 1));
            ++perPage[page];
        }
        EXPECT_EQ(perPage, c.perPage);
        EXPECT_EQ(text(QStringLiteral("J. Appraiser")).page, first + int(c.perPage.size()));
        EXPECT_EQ(text(QStringLiteral("ACME Gems")).page, first + int(c.perPage.size()));
    }
}

TEST_F(Furniture, SignatureNotPrinting) {
    setup();
    PrintSignatureBlock();
    EXPECT_TRUE(surface.Ops().empty());
}

TEST_F(Furniture, LogoAtTopYMeasuredInCaptionLines) {
    PictureElement.Printme = kTrue;
    PictureElement.Align = 1;
    StoreLogo = picture(200, 100); // 4 lines: 960 high, 1920 wide
    setup();
    LastPictureHeight = 500;
    PrintLogo();
    const auto pics = ofKind(RecordedOp::Picture);
    ASSERT_EQ(pics.size(), 1u);
    EXPECT_EQ(pics[0].rect, QRectF(RightX - 1920, TopY, 1920, 960));
    EXPECT_EQ(LastPictureHeight, 960);
    EXPECT_EQ(OutputDevice->CurrentY, 0);

    // The header moves below the logo.
    CompanyElement.Printme = kTrue;
    PrintPageHeader();
    EXPECT_EQ(OutputDevice->CurrentY, TopY + 960 + PictureGap);

    // No logo: nothing painted, the picture memory forgotten.
    StoreLogo = QImage();
    surface.Clear();
    PrintLogo();
    EXPECT_TRUE(surface.Ops().empty());
    EXPECT_EQ(LastPictureHeight, 0);
}

TEST_F(Furniture, OversizedLogoPrintsEachPageOnceAndKeepsTopY) {
    PictureElement.Printme = kTrue;
    StoreLogo = picture(20, 100);   // a fifth as wide as high: narrower than the text area
    Margins.Min_Artwork_Plot = 100; // 24000 twips: taller than any page
    setup();
    const int topY = TopY;
    PrintLogo();
    PrintPageHeader();
    TextElement.Value = QStringLiteral("Hello");
    PrintElement(TextElement); // below the logo: past the limit, breaks once
    EXPECT_EQ(TopY, topY);
    EXPECT_EQ(surface.PagesEnded(), 1);
    EXPECT_EQ(PageNumber, 2);
    const auto pics = ofKind(RecordedOp::Picture);
    ASSERT_EQ(pics.size(), 2u);
    for (const auto& p : pics) {
        EXPECT_EQ(p.rect.y(), topY);
        EXPECT_EQ(p.rect.height(), BottomLimit - topY);      // shrunk to the room
        EXPECT_EQ(p.rect.width(), (BottomLimit - topY) / 5); // proportions kept
    }
    EXPECT_EQ(text(QStringLiteral("Hello")).page, 2);
}

TEST_F(Furniture, OversizedHeaderBreaksOnlyOnce) {
    CompositionMode = ModeSingleCertificate;
    CompanyElement.Printme = kTrue;
    CompanyElement.FontSize = 300; // 6000 twips a line: the header runs past the limit
    AddressElement.FontSize = 300;
    setup();
    PrintPageHeader();
    EXPECT_GT(OutputDevice->CurrentY, BottomLimit);
    EXPECT_EQ(surface.PagesEnded(), 0);
    TextElement.Value = QStringLiteral("Hello");
    PrintElement(TextElement);
    EXPECT_EQ(surface.PagesEnded(), 1);
    EXPECT_EQ(text(QStringLiteral("Hello")).page, 2);
    // After something was printed the next overflow breaks again.
    NewLine();
    TextElement.Value = QStringLiteral("Again");
    PrintElement(TextElement);
}

TEST_F(Furniture, ListHeaderPrintsCompanyWhateverItsFlag) {
    CompositionMode = ModeListReport;
    CurrentJewelry.numPage_Numbers = kTrue;
    setup();
    PrintListHeader();
    EXPECT_EQ(surface.Texts(), (QStringList{"ACME Gems", "December 14, 2026", "Page 1"}));
    EXPECT_EQ(text(QStringLiteral("December 14, 2026")).x, LeftX);
    EXPECT_EQ(text(QStringLiteral("Page 1")).y, TopY + 240);
    EXPECT_EQ(OutputDevice->CurrentY, TopY + 3 * 240);
}

} // namespace
