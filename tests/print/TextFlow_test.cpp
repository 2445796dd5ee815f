// Word-wrap and pictures in the text flow, on fixed metrics: 120 twips per character, 240 per
// line; the text area 1440..9360, the value column 4320, PictureGap 60.
#include "tests/print/PrintFixture.h"

using print::RecordedOp;

namespace {

class TextFlow : public test::PrintFixture {
protected:
    TextFlow() {
        CompositionMode = ModeSingleCertificate; // the Text element wraps
        setup();
        OutputDevice->CurrentY = 3000;
        LabelElement.Value = QString();
        LabelElement.Align = 3;
    }
    // Wraps `value` from the value column.
    void wrap(const QString& value, bool skip = true, bool narrow = false) {
        TextElement.Value = value;
        OutputDevice->CurrentX = ValueColumnX;
        PrintWrappedText(false, skip, ValueColumnX, narrow);
    }
    std::vector<std::pair<QString, double>> lines() const {
        std::vector<std::pair<QString, double>> out;
        for (const RecordedOp& o : surface.Ops())
            if (o.kind == RecordedOp::Text)
                out.emplace_back(o.text, o.y);
        return out;
    }
    using Lines = std::vector<std::pair<QString, double>>;
};

struct WrapCase {
    const char* name;
    QString text;
    std::vector<std::pair<QString, double>> lines; // text and y of every drawn text
    double endY;
};

class Wrapping : public TextFlow, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(Wrapping, BreaksLinesAndParagraphs) {
    const WrapCase& c = GetParam();
    wrap(c.text);
    EXPECT_EQ(lines(), c.lines) << c.name;
    EXPECT_EQ(OutputDevice->CurrentY, c.endY) << c.name;
    if (!c.lines.empty()) {
        EXPECT_EQ(OutputDevice->CurrentX, 0) << c.name;
    }
}

const QString cr = QStringLiteral("\r");
const QString lf = QStringLiteral("\n");
const QString word50(50, QLatin1Char('W'));

// From 4320 to 9360 a line holds 42 characters.
INSTANTIATE_TEST_SUITE_P(
    TextFlow, Wrapping,
    ::testing::Values(
        WrapCase{"blanks skipped", QStringLiteral("   "), {}, 3000},
        WrapCase{"two CRs: an empty line", "AB" + cr + cr + "CD", {{"AB", 3000}, {"CD", 3480}}, 3720},
        WrapCase{"CR LF is one break", "AB" + cr + lf + "CD", {{"AB", 3000}, {"CD", 3240}}, 3480},
        WrapCase{"a lone LF breaks", "AB" + lf + "CD", {{"AB", 3000}, {"CD", 3240}}, 3480},
        WrapCase{"LF CR: two breaks", "AB" + lf + cr + "CD", {{"AB", 3000}, {"CD", 3480}}, 3720},
        WrapCase{"leading blanks dropped", QStringLiteral("   AB"), {{"AB", 3000}}, 3240},
        WrapCase{"a long word is cut",
                 word50,
                 {{QString(42, QLatin1Char('W')), 3000}, {QString(8, QLatin1Char('W')), 3240}},
                 3480},
        WrapCase{"words wrap whole",
                 QStringLiteral("aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeeeeeee fffff"),
                 {{"aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd ", 3000}, {"eeeeeeeee fffff", 3240}},
                 3480}),
    [](const auto& info) {
        QString n = QString::fromLatin1(info.param.name);
        n.replace(QLatin1Char(' '), QLatin1Char('_')).remove(QLatin1Char(':'));
        return n.toStdString();
    });

TEST_F(TextFlow, BlanksWithoutSkipPrintTheCaptionAndMoveDown) {
    LabelElement.Value = QStringLiteral("Note: ");
    wrap(QStringLiteral("   "), false);
    EXPECT_EQ(lines(), (Lines{{"Note: ", 3000}, {" ", 3000}}));
    EXPECT_EQ(OutputDevice->CurrentY, 3240);
}

TEST_F(TextFlow, NewLineAfterLeavesAnEmptyLine) {
    TextElement.Value = QStringLiteral("AB");
    PrintWrappedText(true, true, ValueColumnX, false);
    EXPECT_EQ(OutputDevice->CurrentY, 3480);
}

TEST_F(TextFlow, NarrowLinesEndAtTwoThirdsOfTheRightEdge) {
    // 9360 - 9360 \ 3 = 6240: 16 characters from the value column.
    wrap(QStringLiteral("abcdefgh abcdefgh abcdefgh abcdefghijklmnopqrstuvwxyz"), true, true);
    ASSERT_GT(lines().size(), 3u);
    for (const RecordedOp& o : surface.Drawn())
        EXPECT_LE(o.x2, 6240) << o.text.toStdString();
}

TEST_F(TextFlow, TextBesideARightPhotoEndsTwoGapsBeforeItAndWidensBelow) {
    // 100 x 100 pixels, 4 caption lines: 960 x 960 at RightX - 960 = 8400, from y 3000 to 3960.
    int y = 3000;
    PrintPicture(picture(100, 100), 1, y, 4);
    ASSERT_EQ(LastPictureLeft, 8400);
    ASSERT_EQ(LastPictureHeight, 960);
    EXPECT_EQ(OutputDevice->CurrentY, 3000); // the cursor does not move
    QString text;
    for (int i = 0; i < 56; ++i) // 4 lines of 6 words beside, 4 of 8 below
        text += QStringLiteral("abcd ");
    wrap(text);
    const double limitBeside = 8400 - 2 * 60;
    int beside = 0, below = 0;
    for (const RecordedOp& o : surface.Drawn()) {
        if (o.kind != RecordedOp::Text)
            continue;
        if (o.y < 3960) {
            ++beside;
            EXPECT_LE(o.x2, limitBeside);
            EXPECT_GT(o.x2, limitBeside - 5 * 120); // as full as the words allow
        } else {
            ++below;
            EXPECT_GT(o.x2, limitBeside);
            EXPECT_LE(o.x2, RightX);
        }
    }
    EXPECT_EQ(beside, 4); // 3000, 3240, 3480, 3720
    EXPECT_GT(below, 0);
}

TEST_F(TextFlow, NoRoomBesideAPictureUsesTheWholeLine) {
    int y = 3000;
    PrintPicture(picture(100, 100), 0, y, 4); // at LeftX: nothing fits right of the cursor
    wrap(QString(30, QLatin1Char('z')));
    EXPECT_EQ(lines(), (Lines{{QString(30, QLatin1Char('z')), 3000}}));
}

TEST_F(TextFlow, PicturesByAlignment) {
    struct Case {
        int align;
        int x;
    } cases[] = {{0, 1440}, {1, 7440}, {2, 4440}, {3, 2000}, {7, 0}};
    for (const Case& c : cases) {
        OutputDevice->CurrentX = 2000;
        int y = 3000;
        PrintPicture(picture(100, 50), c.align, y, 4); // 1920 x 960
        EXPECT_EQ(LastPictureLeft, c.x) << c.align;
        EXPECT_EQ(LastPictureHeight, 960);
    }
}

TEST_F(TextFlow, AlignFourRowGrowsLeftwards) {
    int y = 3000;
    PrintPicture(picture(100, 100), 4, y, 4); // empty row: like align 1
    EXPECT_EQ(LastPictureLeft, 8400);
    PrintPicture(picture(100, 100), 4, y, 4);
    EXPECT_EQ(LastPictureLeft, 8400 - 60 - 960);
    EXPECT_EQ(RightPictureLeft, 7380);
    const auto pics = ofKind(RecordedOp::Picture);
    ASSERT_EQ(pics.size(), 2u);
    EXPECT_EQ(pics[1].rect, QRectF(7380, 3000, 960, 960));
}

TEST_F(TextFlow, APictureThatDoesNotFitMovesTheCallersYToTheNextPage) {
    CompanyElement.Printme = kTrue; // the new page's header: company and address
    wrap(QStringLiteral("page one"));
    int y = BottomLimit - 500;
    PrintPicture(picture(100, 100), 0, y, 4);
    EXPECT_EQ(surface.PagesEnded(), 1);
    EXPECT_EQ(y, TopY + 2 * 240);
    const auto pics = ofKind(RecordedOp::Picture);
    ASSERT_EQ(pics.size(), 1u);
    EXPECT_EQ(pics[0].page, 2);
    EXPECT_EQ(pics[0].rect.y(), y);
    EXPECT_EQ(LastPicturePage, 2);
}

TEST_F(TextFlow, EmptyPictureChangesNothing) {
    int y = 3000;
    PrintPicture(QImage(), 1, y, 4);
    EnsurePictureFits(QImage(), BottomLimit, 4);
    EXPECT_TRUE(surface.Ops().empty());
    EXPECT_EQ(LastPictureHeight, 0);
    EXPECT_EQ(RightPictureLeft, -1);
    EXPECT_TRUE(LoadPrintPicture(programDir.file(QStringLiteral("missing.jpg"))).isNull());
    EXPECT_TRUE(LoadPrintPicture(programDir.write(QStringLiteral("bad.jpg"), "no picture")).isNull());
}

TEST_F(TextFlow, PictureFileIsFoundIgnoringCase) {
    picture(3, 2).save(programDir.file(QStringLiteral("Photo.PNG")));
    const QImage loaded = LoadPrintPicture(programDir.file(QStringLiteral("photo.png")));
    EXPECT_EQ(loaded.size(), QSize(3, 2));
    EXPECT_EQ(PictureScaleWidth(loaded), 45);
    EXPECT_EQ(PictureScaleHeight(loaded), 30);
}

struct FitCase {
    int pixelsHigh;
    int expected; // the clamped height, twips (target 960 for 4 lines)
};

class PictureFits : public TextFlow, public ::testing::WithParamInterface<FitCase> {};

TEST_P(PictureFits, BreaksWhenTheClampedHeightPassesTheLimit) {
    const FitCase& c = GetParam();
    const QImage pic = picture(10, c.pixelsHigh);
    EnsurePictureFits(pic, BottomLimit - c.expected, 4);
    EXPECT_EQ(surface.PagesEnded(), 0);
    TextElement.Value = QStringLiteral("x");
    PrintElement(TextElement); // something on the page, so that it can break
    EnsurePictureFits(pic, BottomLimit - c.expected + 1, 4);
    EXPECT_EQ(PageNumber, 2);
}

// The printer's 15 twips per dot: 10 px -> 150, below the target; 100 px -> 1500; 1000 px ->
// 15000, above twice the target.
INSTANTIATE_TEST_SUITE_P(TextFlow, PictureFits,
                         ::testing::Values(FitCase{10, 960}, FitCase{100, 1500},
                                           FitCase{1000, 1920}));

TEST_F(TextFlow, MovingBelowALeftPicture) {
    int y = 3000;
    PrintPicture(picture(100, 100), 1, y, 4);
    MoveBelowLeftPicture(); // at the right: stays
    EXPECT_EQ(OutputDevice->CurrentY, 3000);
    PrintPicture(picture(100, 100), 0, y, 4);
    MoveBelowLeftPicture();
    EXPECT_EQ(OutputDevice->CurrentY, 3000 + 960 + 60);
    EXPECT_FALSE(IsBesidePicture());
}

TEST_F(TextFlow, LabelValueStartsAtTheValueColumn) {
    OutputDevice->CurrentX = 0;
    PrintLabelValue(QStringLiteral("Desc: "), QStringLiteral("fine ring"));
    EXPECT_EQ(lines(), (Lines{{"Desc: ", 3000}, {"fine ring", 3000}}));
    EXPECT_EQ(text(QStringLiteral("Desc: ")).x, 4320);
    EXPECT_EQ(text(QStringLiteral("fine ring")).x, 4320 + 720);
    surface.Clear();
    PrintLabelValue(QStringLiteral("Desc: "), QStringLiteral(" "));
    EXPECT_TRUE(surface.Ops().empty());
}

TEST_F(TextFlow, CentredSectionLinesStayInsideTheTextArea) {
    CompositionMode = ModeCoverLetter;
    SectionElements[0].Align = 2;
    QString body;
    for (int i = 0; i < 40; ++i)
        body += QStringLiteral("word ");
    SectionElements[0].Value = body;
    LabelElement.Value = QString();
    LabelElement.Align = 0;
    PrintWrappedText(false, false, LeftX, false);
    int n = 0;
    for (const RecordedOp& o : surface.Drawn()) {
        if (o.kind != RecordedOp::Text || o.text.isEmpty())
            continue;
        ++n;
        EXPECT_GE(o.x, LeftX);
        EXPECT_LE(o.x2, RightX);
        // centred: equal room on both sides, to the twip
        EXPECT_NEAR((o.x - LeftX) - (RightX - o.x2), 0, 1);
    }
    EXPECT_GE(n, 3);
}

} // namespace
