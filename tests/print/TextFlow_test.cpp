// Word-wrap and pictures in the text flow, on fixed metrics: 120 twips per character, 240 per
// line; the text area 1440..9360, the value column 4320, PictureGap 60.
#include "core/modService.h"
#include "tests/print/PrintFixture.h"
#include "tests/print/WrapReference.h"

#include <QFile>
#include <cctype>
#include <QSet>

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
        WrapCase{
            "two CRs: an empty line", "AB" + cr + cr + "CD", {{"AB", 3000}, {"CD", 3480}}, 3720},
        WrapCase{"CR LF is one break", "AB" + cr + lf + "CD", {{"AB", 3000}, {"CD", 3240}}, 3480},
        WrapCase{"a lone LF breaks", "AB" + lf + "CD", {{"AB", 3000}, {"CD", 3240}}, 3480},
        WrapCase{"LF CR: two breaks", "AB" + lf + cr + "CD", {{"AB", 3000}, {"CD", 3480}}, 3720},
        WrapCase{"leading blanks dropped", QStringLiteral("   AB"), {{"AB", 3000}}, 3240},
        WrapCase{"a long word is cut",
                 word50,
                 {{QString(42, QLatin1Char('W')), 3000}, {QString(8, QLatin1Char('W')), 3240}},
                 3480},
        WrapCase{"a blank before a word longer than the line keeps no line of its own",
                 "x" + cr + " " + QString(50, QLatin1Char('k')),
                 {{"x", 3000},
                  {" " + QString(41, QLatin1Char('k')), 3240},
                  {QString(9, QLatin1Char('k')), 3480}},
                 3720},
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

TEST_F(TextFlow, NarrowLinesEndAtTwoThirdsOfTheTextArea) {
    // 9360 - (9360 - 1440) \ 3 = 6720 (two thirds into the text area, not of the paper's 6240):
    // 20 characters from the value column. A word longer than that, but not than a line to
    // RightX, runs on whole past the column.
    wrap(QStringLiteral("abcdefgh abcdefgh abcdefgh abcdefgh abcdefghijklmnopqrstuvwxyz abc"), true,
         true);
    EXPECT_EQ(lines(), (Lines{{"abcdefgh abcdefgh ", 3000},
                              {"abcdefgh abcdefgh ", 3240},
                              {"abcdefghijklmnopqrstuvwxyz ", 3480},
                              {"abc", 3720}}));
    for (const RecordedOp& o : surface.Drawn()) {
        if (o.text.trimmed().size() < 20) {
            EXPECT_LE(o.x + 120 * o.text.trimmed().size(), 6720) << o.text.toStdString();
        }
    }
}

TEST_F(TextFlow, AWordNoLineHoldsIsCutWhereTheWholeLineEndsInANarrowColumn) {
    // 48 characters: longer than the column (20) and than a line to RightX (42). It is cut
    // where the line ends, not at the column's end, its measurement kept whole.
    wrap("ab " + QString(40, QLatin1Char('W')) + QStringLiteral("-6.41mm; cd"), true, true);
    EXPECT_EQ(
        lines(),
        (Lines{{"ab ", 3000}, {QString(40, QLatin1Char('W')) + "-", 3240}, {"6.41mm; cd", 3480}}));
}

TEST_F(TextFlow, ALineEndingWithAColonNeverEndsAPage) {
    // Room for one more line: "Numbering System:" goes onto the next page with its value.
    wrap(QStringLiteral("page one"));
    surface.Clear();
    OutputDevice->CurrentY = BottomLimit - 240;
    wrap(QStringLiteral("Numbering System: ") + QString(30, QLatin1Char('r')));
    const auto texts = ofKind(RecordedOp::Text);
    ASSERT_FALSE(texts.empty());
    for (const RecordedOp& o : texts) {
        if (!o.furniture) {
            EXPECT_EQ(o.page, 2) << o.text.toStdString();
        }
    }
    // A line without a colon takes the room.
    surface.Clear();
    OutputDevice->CurrentY = BottomLimit - 240;
    wrap(QStringLiteral("Numbering System ") + QString(30, QLatin1Char('r')));
    EXPECT_EQ(ofKind(RecordedOp::Text).front().text, QStringLiteral("Numbering System "));
    EXPECT_EQ(ofKind(RecordedOp::Text).front().y, BottomLimit - 240);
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

TEST_F(TextFlow, AWordWithoutRoomBesideAPictureContinuesBelowIt) {
    // The picture leaves 300 twips (two and a half characters) beside the value column.
    int y = 3000;
    PrintPicture(picture(308, 64), 1, y, 4); // 4620 x 960 at 4740
    ASSERT_EQ(LastPictureLeft, 4740);
    wrap(QStringLiteral("Laboratory report"));
    EXPECT_EQ(lines(), (Lines{{"Laboratory report", 3000 + 960 + 60}}));
}

// A value after its caption: 20 characters (2400) read as text, a line at the value column
// holds 42 (5040).
struct AfterCaptionCase {
    const char* name;
    int caption; // characters of the caption, which starts at the value column
    QString value;
    std::vector<std::pair<QString, double>> lines; // the value's lines: text and y
    double x;                                      // where the value's lines start
};

class AfterCaption : public TextFlow, public ::testing::WithParamInterface<AfterCaptionCase> {};

TEST_P(AfterCaption, TheValueIsNeverSqueezedBesideItsCaption) {
    const AfterCaptionCase& c = GetParam();
    LabelElement.Value = QString(c.caption - 1, QLatin1Char('C')) + QLatin1Char(' ');
    wrap(c.value);
    std::vector<std::pair<QString, double>> value;
    for (const RecordedOp& o : surface.Ops())
        if (o.kind == RecordedOp::Text && !o.text.startsWith(QLatin1Char('C'))) {
            value.emplace_back(o.text, o.y);
            EXPECT_EQ(o.x, c.x) << c.name << ": " << o.text.toStdString();
        }
    EXPECT_EQ(value, c.lines) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    TextFlow, AfterCaption,
    ::testing::Values(
        // From 7320, 17 characters of room: less than reads as text.
        AfterCaptionCase{"a narrow room: the next line at the value column",
                         25,
                         QStringLiteral("alpha beta gamma delta epsilon zeta"),
                         {{QStringLiteral("alpha beta gamma delta epsilon zeta"), 3240}},
                         4320},
        AfterCaptionCase{"a value that fits there whole stays beside its caption",
                         25,
                         QStringLiteral("Yes, signed"),
                         {{QStringLiteral("Yes, signed"), 3000}},
                         7320},
        // From 5520, 32 characters of room.
        AfterCaptionCase{"room that reads as text holds the lines",
                         10,
                         QStringLiteral("alpha beta gamma delta epsilon zeta eta theta"),
                         {{QStringLiteral("alpha beta gamma delta epsilon "), 3000},
                          {QStringLiteral("zeta eta theta"), 3240}},
                         5520},
        AfterCaptionCase{"a word wider than the room beside the caption: the next line",
                         10,
                         QStringLiteral("set Max.Diameter-6.49mm;Min.Diameter-6.41mm;"),
                         {{QStringLiteral("set "), 3240},
                          {QStringLiteral("Max.Diameter-6.49mm;Min.Diameter-6.41mm;"), 3480}},
                         4320}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST_F(TextFlow, ANumberWithItsUnitIsNeverCut) {
    // A word longer than a line (42 characters) is cut, but not inside "6.49mm;": the number
    // goes to the next line whole.
    wrap(QString(38, QLatin1Char('W')) + QStringLiteral("6.49mm;"));
    EXPECT_EQ(lines(), (Lines{{QString(38, QLatin1Char('W')), 3000}, {"6.49mm;", 3240}}));
    surface.Clear();
    OutputDevice->CurrentY = 3000;
    // Cut between the number and its unit, or in the number's decimals: the same; nor is it cut
    // from the full stop or comma after it ("Max.Diameter-6." at a description's end).
    const std::pair<int, QString> tails[] = {{40, QStringLiteral("18.5in;")},
                                             {40, QStringLiteral("1,25ct")},
                                             {41, QStringLiteral("6.")},
                                             {41, QStringLiteral("6,")}};
    for (const auto& [before, tail] : tails) {
        surface.Clear();
        OutputDevice->CurrentY = 3000;
        wrap(QString(before, QLatin1Char('W')) + tail);
        EXPECT_EQ(lines(), (Lines{{QString(before, QLatin1Char('W')), 3000}, {tail, 3240}}))
            << tail.toStdString();
    }
    // A number longer than a line is cut all the same.
    surface.Clear();
    OutputDevice->CurrentY = 3000;
    wrap(QString(50, QLatin1Char('7')));
    EXPECT_EQ(lines(),
              (Lines{{QString(42, QLatin1Char('7')), 3000}, {QString(8, QLatin1Char('7')), 3240}}));
}

TEST_F(TextFlow, AWordLongerThanALineKeepsItsStop) {
    // A line holds 42 characters: the word fills it to its stop, which no line begins with
    // alone; the cut goes after the word's hyphen, else takes its last letter along.
    const struct {
        QString word;
        QString first, second;
    } cases[] = {
        {QString(32, 'W') + "-Victorian.", QString(32, 'W') + "-", "Victorian."},
        {QString(42, 'W') + ":.", QString(41, 'W'), "W:."},
        {QString(42, 'W') + ",", QString(41, 'W'), "W,"},
        {QString(41, 'W') + "6mm;", QString(41, 'W'), "6mm;"},
        {QString(42, 'W') + "!?", QString(41, 'W'), "W!?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word.toStdString());
        surface.Clear();
        OutputDevice->CurrentY = 3000;
        wrap(c.word + " next");
        EXPECT_EQ(lines(), (Lines{{c.first, 3000}, {c.second + " next", 3240}}));
    }
}

TEST_F(TextFlow, ACaptionGoesWithAFirstValueLineKeptWithTheLineAfterIt) {
    // The caption reaches past the value column and its value's widest word past the room
    // beside it: the value starts on the line below. That line reads as a caption itself
    // ("Numbering System:", "Gold-" before its amount) and goes with the line after it;
    // wherever the caption starts near the page's foot, the caption goes with it.
    const QString caption = QStringLiteral("Description of the piece: ");
    const std::pair<QString, QString> values[] = {
        {QStringLiteral("Numbering System: "), QString(41, QLatin1Char('W'))},
        {QStringLiteral("Gold- "), QStringLiteral("$") + QString(40, QLatin1Char('1'))}};
    for (const auto& [firstLine, rest] : values)
        for (int y = BottomLimit - 4 * 240; y <= BottomLimit - 240; y += 40) {
            SCOPED_TRACE(firstLine.toStdString() + " from y " + std::to_string(y));
            surface.Clear();
            PageNumber = 1;
            LabelElement.Value = caption;
            LabelElement.Align = 0;
            OutputDevice->CurrentY = y;
            wrap(firstLine + rest);
            const RecordedOp& shown = text(caption);
            const RecordedOp& first = text(firstLine);
            EXPECT_EQ(shown.page, first.page);
            EXPECT_GT(first.y, shown.y);
        }
}

TEST_F(TextFlow, AValueFoundInItsCaptionStillStandsOnTheCaptionsPage) {
    // The caption fills two lines from the value column, so that its value goes below it; the
    // value "Ad" also stands inside the caption ("...NAd"). Wherever the caption starts near
    // the page's foot, its last line and the value share a page.
    LabelElement.Value =
        QString(39, QLatin1Char('N')) + "Ad " + QString(40, QLatin1Char('x')) + ": ";
    const QString caption = LabelElement.Value;
    for (int y = BottomLimit - 6 * 240; y <= BottomLimit - 240; y += 40) {
        SCOPED_TRACE("from y " + std::to_string(y));
        surface.Clear();
        PageNumber = 1;
        LabelElement.Value = caption;
        OutputDevice->CurrentY = y;
        wrap(QStringLiteral("Ad"));
        const RecordedOp* last = nullptr;
        const RecordedOp* value = nullptr;
        for (const RecordedOp& o : surface.Ops()) {
            if (o.kind != RecordedOp::Text)
                continue;
            if (o.text.contains(QStringLiteral("x:")))
                last = &o;
            if (o.text.trimmed() == QStringLiteral("Ad"))
                value = &o;
        }
        ASSERT_NE(last, nullptr);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(last->page, value->page);
        EXPECT_GT(value->y, last->y);
    }
}

TEST_F(TextFlow, RoomKeptAtTheFootIsForTheTextsLastLine) {
    // Room for three lines kept below a caption of two lines and its value of two: only the
    // value's last line needs the room below it. From anywhere on the page the caption never
    // ends its page, and the value's last line leaves the room.
    LabelElement.Value = QString(41, QLatin1Char('N')) + " " + QString(40, QLatin1Char('x')) + ": ";
    const QString caption = LabelElement.Value;
    const QString value = QString(40, QLatin1Char('a')) + " " + QString(10, QLatin1Char('b'));
    // A page that holds five lines below its furniture: the caption, a line of the value and
    // the room never stand on one page together.
    PageBreak();
    BottomLimit = int(OutputDevice->CurrentY) + 5 * 240;
    for (int y = BottomLimit - 5 * 240; y <= BottomLimit - 240; y += 40) {
        SCOPED_TRACE("from y " + std::to_string(y));
        surface.Clear();
        PageNumber = 1;
        LabelElement.Value = caption;
        OutputDevice->CurrentY = y;
        {
            const RoomKeptAtFoot room(3 * 240);
            wrap(value);
        }
        const RecordedOp* last = nullptr;
        const RecordedOp* first = nullptr;
        const RecordedOp* end = nullptr;
        for (const RecordedOp& o : surface.Ops()) {
            if (o.kind != RecordedOp::Text || o.furniture)
                continue;
            if (o.text.contains(QStringLiteral("x:")))
                last = &o;
            if (o.text.startsWith(QStringLiteral("aaa")))
                first = &o;
            if (o.text.startsWith(QStringLiteral("bbb")))
                end = &o;
        }
        ASSERT_NE(last, nullptr);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(last->page, first->page) << "the caption ends its page";
        EXPECT_LE(end->y + 240, BottomLimit - 3 * 240) << "no room kept below the last line";
    }
}

TEST_F(TextFlow, AParagraphsLastLineNeverStartsAPageAlone) {
    // Six words a line: a paragraph of three lines started where the page holds two.
    QStringList words;
    for (int k = 1; k <= 14; ++k)
        words << QStringLiteral("word%1").arg(k, 2, 10, QLatin1Char('0'));
    const QString paragraph = words.join(QLatin1Char(' '));
    // The texts drawn in the body, with their pages.
    const auto body = [this] {
        std::vector<std::pair<QString, int>> out;
        for (const RecordedOp& o : surface.Ops())
            if (o.kind == RecordedOp::Text && !o.furniture && !o.text.trimmed().isEmpty())
                out.emplace_back(o.text.trimmed(), o.page);
        return out;
    };
    using Pages = std::vector<std::pair<QString, int>>;
    // The second line goes with the last onto the next page.
    OutputDevice->CurrentY = BottomLimit - 2 * 240;
    wrap(paragraph);
    EXPECT_EQ(body(), (Pages{{"word01 word02 word03 word04 word05 word06", 1},
                             {"word07 word08 word09 word10 word11 word12", 2},
                             {"word13 word14", 2}}));

    // The same in a narrow column (2400 twips from the value column: three words a line), also
    // after a word that runs on past the column (24 characters, of the 42 a line holds).
    const QString runsOn = QStringLiteral("abcdefghijklmnopqrstuvwx");
    const struct {
        QString text;
        Pages pages;
    } narrow[] = {
        {words.mid(0, 7).join(QLatin1Char(' ')),
         {{"word01 word02 word03", 1}, {"word04 word05 word06", 2}, {"word07", 2}}},
        {QStringLiteral("word01 ") + runsOn + QStringLiteral(" word02"),
         {{"word01", 1}, {runsOn, 2}, {"word02", 2}}},
    };
    for (const auto& c : narrow) {
        SCOPED_TRACE(c.text.toStdString());
        surface.Clear();
        TextElement.Value = QStringLiteral("page one");
        OutputDevice->CurrentY = 1440;
        PrintElement(TextElement); // something on the page: it may break
        surface.Clear();
        OutputDevice->CurrentY = BottomLimit - 2 * 240;
        PageNumber = 1;
        wrap(c.text, true, true);
        // (A line above where the paragraph started stands on the next page.)
        std::vector<std::pair<QString, int>> pages;
        for (const RecordedOp& o : surface.Ops())
            if (o.kind == RecordedOp::Text && !o.furniture && !o.text.trimmed().isEmpty())
                pages.emplace_back(o.text.trimmed(), o.y < BottomLimit - 2 * 240 ? 2 : 1);
        EXPECT_EQ(pages, c.pages);
    }
}

TEST_F(TextFlow, AColumnBesideAPictureTooNarrowToReadGoesBelowIt) {
    // The picture leaves 1800 twips (15 characters) beside the value column: less than the
    // 20 characters that read as text.
    int y = 3000;
    PrintPicture(picture(325, 100), 1, y, 4); // 3120 x 960 at 6240
    ASSERT_EQ(LastPictureLeft, 6240);
    wrap(QStringLiteral("alpha beta gamma delta epsilon zeta"));
    EXPECT_EQ(lines(), (Lines{{"alpha beta gamma delta epsilon zeta", 3000 + 960 + 60}}));
    // A value that fits there whole stays beside the picture.
    surface.Clear();
    OutputDevice->CurrentY = 3000;
    y = 3000;
    PrintPicture(picture(325, 100), 1, y, 4);
    wrap(QStringLiteral("Oval"));
    EXPECT_EQ(lines(), (Lines{{"Oval", 3000}}));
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
    EXPECT_TRUE(
        LoadPrintPicture(programDir.write(QStringLiteral("bad.jpg"), "no picture")).isNull());
}

TEST_F(TextFlow, PictureFileIsFoundIgnoringCase) {
    picture(3, 2).save(programDir.file(QStringLiteral("Photo.PNG")));
    const QImage loaded = LoadPrintPicture(programDir.file(QStringLiteral("photo.png")));
    EXPECT_EQ(loaded.size(), QSize(3, 2));
    EXPECT_EQ(PictureScaleWidth(loaded), 45);
    EXPECT_EQ(PictureScaleHeight(loaded), 30);
}

TEST_F(TextFlow, APictureFileWrittenAnewIsReadAnew) {
    // The same name and the same size of file, written twice in a row: the second picture.
    const QString path = programDir.file(QStringLiteral("jewelry1.bmp"));
    for (const QColor color : {QColor(Qt::red), QColor(Qt::blue), QColor(Qt::red)}) {
        ASSERT_TRUE(picture(3, 2, color).save(path, "BMP"));
        EXPECT_EQ(LoadPrintPicture(path).pixelColor(1, 1), color) << color.name().toStdString();
        EXPECT_EQ(LoadPrintPicture(path).pixelColor(1, 1), color) << color.name().toStdString();
    }
    ASSERT_TRUE(picture(5, 4, Qt::green).save(path, "BMP"));
    EXPECT_EQ(LoadPrintPicture(path).size(), QSize(5, 4));
    QFile::remove(path);
    EXPECT_TRUE(LoadPrintPicture(path).isNull());
}

// A photo of 1200 x 900 pixels, 4 caption lines high: 1280 x 960 twips.
struct DrawnSizeCase {
    double twipsPerPixel; // the device's
    QSize decoded;
};

class PhotoDecoding : public TextFlow, public ::testing::WithParamInterface<DrawnSizeCase> {};

TEST_P(PhotoDecoding, APhotoIsDecodedAtTheSizeItIsDrawn) {
    const DrawnSizeCase& c = GetParam();
    const QString path = programDir.file(QStringLiteral("camera.jpg"));
    ASSERT_TRUE(picture(1200, 900, Qt::darkCyan).save(path, "JPEG"));
    const PrintImage photo = OpenPrintPicture(path);
    EXPECT_EQ(photo.size(), QSize(1200, 900)); // only its size read: the layout's measure
    print::RecordingSurface device(12240, 15840, c.twipsPerPixel);
    device.UseFixedMetrics();
    OutputDevice = &device;
    int y = 3000;
    PrintPicture(photo, 1, y, 4);
    const std::vector<RecordedOp> drawn = device.Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].rect, QRectF(8080, 3000, 1280, 960));
    EXPECT_EQ(drawn[0].image.size(), c.decoded);
    const QColor middle = drawn[0].image.pixelColor(c.decoded.width() / 2, c.decoded.height() / 2);
    EXPECT_LE(std::abs(middle.green() - QColor(Qt::darkCyan).green()), 4);
}

// The preview's 15 twips per pixel; a 600 dpi printer's 2.4; a device finer than the photo,
// which gets the photo's own pixels.
INSTANTIATE_TEST_SUITE_P(TextFlow, PhotoDecoding,
                         ::testing::Values(DrawnSizeCase{15, QSize(86, 64)},
                                           DrawnSizeCase{2.4, QSize(534, 400)},
                                           DrawnSizeCase{1, QSize(1200, 900)}));

TEST_F(TextFlow, DecodedPicturesAreKeptOnlyWhileADocumentIsComposed) {
    const QString path = programDir.file(QStringLiteral("camera.png"));
    ASSERT_TRUE(picture(600, 600, Qt::darkRed).save(path, "PNG"));
    const PrintImage photo = OpenPrintPicture(path);
    int y = 3000;
    PrintPicture(photo, 0, y, 4);
    EXPECT_EQ(DecodedPictureCount(), 0); // outside a document nothing is kept
    {
        const DocumentPictures document;
        PrintPicture(photo, 0, y, 4);
        PrintPicture(photo, 0, y, 4); // the same size: the first decoding serves
        PrintPicture(photo, 0, y, 2);
        EXPECT_EQ(DecodedPictureCount(), 2);
        const std::vector<RecordedOp> p = ofKind(RecordedOp::Picture);
        ASSERT_EQ(p.size(), 4u);
        EXPECT_EQ(p[2].image.cacheKey(), p[1].image.cacheKey());
        EXPECT_EQ(p[3].image.size(), QSize(32, 32));
    }
    EXPECT_EQ(DecodedPictureCount(), 0);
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

// ---- The wrap against a character-by-character scan ------------------------------------------

using test::wrapCharByChar;

// A recording surface that keeps every text it measures, and whose guesses of a character's
// advance may be off by a factor (the wrap must still break where the scan breaks).
class MeasuringSurface : public print::RecordingSurface {
public:
    double TextWidth(const QString& text) override {
        measured.insert(text);
        return RecordingSurface::TextWidth(text);
    }
    double CharAdvance(QChar c) override { return guessFactor * RecordingSurface::CharAdvance(c); }
    QSet<QString> measured;
    double guessFactor = 1;
};

struct SameCase {
    const char* name;
    QString text;
    float size = 12;
    bool picture = false; // a picture at the right, 4 lines high: the room widens below it
    bool narrow = false;
    int16_t align = 3;
};

class SameAsScan : public TextFlow, public ::testing::WithParamInterface<SameCase> {
protected:
    struct Run {
        std::vector<RecordedOp> ops;
        QSet<QString> measured;
        double endY = 0;
    };
    // On a fresh surface each time, so that no page or job is left open.
    Run run(bool fixedMetrics, bool scan, double guessFactor) {
        const SameCase& c = GetParam();
        MeasuringSurface device;
        device.guessFactor = guessFactor;
        if (fixedMetrics)
            device.UseFixedMetrics();
        OutputDevice = &device;
        PageNumber = 1;
        ForgetPictures();
        device.CurrentX = 0;
        device.CurrentY = 3000;
        LabelElement.Value = QStringLiteral("Note: ");
        TextElement.FontSize = c.size;
        TextElement.Align = c.align;
        if (c.picture) {
            int y = 3000;
            PrintPicture(picture(100, 100), 1, y, 4);
        }
        TextElement.Value = c.text;
        device.CurrentX = ValueColumnX;
        if (scan)
            wrapCharByChar(true, false, ValueColumnX, c.narrow);
        else
            PrintWrappedText(true, false, ValueColumnX, c.narrow);
        // No line of more than one character ends past its room; in a narrow column a line of
        // one word may run on to RightX.
        for (const RecordedOp& o : device.Ops()) {
            QString ink = o.text;
            while (!ink.isEmpty() && ink.back() == QLatin1Char(' '))
                ink.chop(1);
            if (o.kind != RecordedOp::Text || ink.size() < 2)
                continue;
            const bool oneWord = !LeftTrimmed(ink).contains(QLatin1Char(' '));
            const double limit = c.narrow && !oneWord ? FullLineWidth(0, true) : RightX;
            device.SetFont(o.font);
            EXPECT_LE(o.x + device.TextWidth(ink), limit + 0.5)
                << (scan ? "scan: " : "wrap: ") << ink.toStdString();
        }
        Run r{device.Ops(), device.measured, device.CurrentY};
        OutputDevice = &surface;
        return r;
    }
    void expectSame(bool fixedMetrics) {
        // Guesses right, none (every line seems to fit), too short and too long.
        for (const double guessFactor : {1.0, 0.0, 0.7, 1.6})
            expectSame(fixedMetrics, guessFactor);
    }
    void expectSame(bool fixedMetrics, double guessFactor) {
        SCOPED_TRACE("guess factor " + std::to_string(guessFactor));
        const Run scan = run(fixedMetrics, true, 1);
        const Run search = run(fixedMetrics, false, guessFactor);
        ASSERT_EQ(search.ops.size(), scan.ops.size());
        for (size_t i = 0; i < scan.ops.size(); ++i) {
            const RecordedOp& a = scan.ops[i];
            const RecordedOp& b = search.ops[i];
            EXPECT_EQ(b.kind, a.kind) << i;
            EXPECT_EQ(b.page, a.page) << i;
            EXPECT_EQ(b.text, a.text) << i;
            EXPECT_EQ(b.x, a.x) << i;
            EXPECT_EQ(b.y, a.y) << i;
            EXPECT_EQ(b.x2, a.x2) << i;
            EXPECT_EQ(b.y2, a.y2) << i;
            EXPECT_EQ(b.rect, a.rect) << i;
            EXPECT_EQ(b.font, a.font) << i;
        }
        EXPECT_EQ(search.endY, scan.endY);
        // The search may look past a line's end: such a text extends the one the scan found
        // too wide there.
        for (const QString& t : search.measured) {
            bool known = scan.measured.contains(t);
            for (qsizetype k = t.size() - 1; k > 0 && !known; --k)
                known = scan.measured.contains(t.left(k));
            EXPECT_TRUE(known) << "measured only by the search: " << t.toStdString();
        }
    }
};

TEST_P(SameAsScan, OnFixedMetrics) { expectSame(true); }

TEST_P(SameAsScan, OnTheFontsMetrics) { expectSame(false); }

QString repeated(const QString& s, int n) {
    QString out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

const QString paragraph = QStringLiteral(
    "The ring is set with a round brilliant diamond of fine proportions, held by four claws in "
    "a platinum head, and flanked by two tapered baguettes. The shank is polished, slightly "
    "worn at the base, and stamped with the maker's mark and the metal's fineness. ");

// From 4320 to 9360 a line holds 42 characters on fixed metrics.
INSTANTIATE_TEST_SUITE_P(
    TextFlow, SameAsScan,
    ::testing::Values(
        SameCase{"a long paragraph", paragraph},
        SameCase{"paragraphs past the page end", repeated(paragraph + cr + lf, 12)},
        SameCase{"words longer than a line",
                 "ab " + QString(100, QLatin1Char('W')) + " cd " + QString(43, QLatin1Char('x'))},
        SameCase{"a word exactly a line long",
                 QString(42, QLatin1Char('m')) + QStringLiteral(" next")},
        SameCase{"leading and trailing blanks",
                 QStringLiteral("   lead and trail   ") + cr + "   x   "},
        SameCase{"a blank opening a paragraph",
                 "x" + cr + " " + QString(50, QLatin1Char('k')) + lf + "  ab"},
        SameCase{"a blank before a word longer than the line",
                 "x" + cr + " " + QString(60, QLatin1Char('W')) + cr + "a " +
                     QString(60, QLatin1Char('W'))},
        SameCase{"runs of blanks", "a" + QString(60, QLatin1Char(' ')) + "b   c" +
                                       QString(41, QLatin1Char(' ')) + "dd  " +
                                       repeated(QStringLiteral("word   "), 20)},
        SameCase{"blanks at the break",
                 QString(41, QLatin1Char('y')) + "   " + QString(5, QLatin1Char('z'))},
        SameCase{"CR, LF and CR LF", "one" + cr + "two" + lf + "three" + cr + lf + "four" + lf +
                                         cr + "five" + cr + cr + lf + "six" + cr},
        SameCase{"empty lines", cr + lf + cr + lf + lf + lf + "x" + cr + lf + cr + lf},
        SameCase{"only blanks", QStringLiteral("    ")},
        SameCase{"a character wider than the room", QStringLiteral("AB C") + cr + "D", 600},
        SameCase{"beside a picture", repeated(paragraph, 3), 12, true},
        SameCase{"long words beside a picture", repeated(QString(45, QLatin1Char('q')) + " ", 8),
                 12, true},
        SameCase{"narrow", repeated(paragraph, 2), 12, false, true},
        SameCase{"empty lines beside a picture in large print",
                 QStringLiteral("  ") + repeated(cr, 20) + "   ." + cr + "x", 21, true, true},
        SameCase{"words longer than a narrow column",
                 "Gold ring " + QString(30, QLatin1Char('h')) + " with   " +
                     QString(34, QLatin1Char('k')) + " " + QString(60, QLatin1Char('W')) + " and " +
                     QString(30, QLatin1Char('e')),
                 12, false, true},
        SameCase{"centred words longer than a narrow column",
                 "Gold " + QString(36, QLatin1Char(':')) + "d ring € with blanks   " +
                     QString(30, QLatin1Char('h')) + "   ",
                 12, false, true, 2},
        SameCase{"right aligned", paragraph + cr + paragraph, 12, false, false, 1},
        SameCase{"centred", paragraph, 12, false, false, 2},
        SameCase{"tabs and other scripts",
                 QStringLiteral("Tab\there, \u00e9meraude \u00e0 facettes, ") + QChar(0xD83D) +
                     QChar(0xDC8E) + QStringLiteral(" \u8ff7\u4f60\u94bb\u77f3 ") + paragraph},
        SameCase{"captions ending lines past the page end, measurements no line holds",
                 repeated(QStringLiteral("Numbering System: Roman Max.Diameter") +
                              QString(30, QLatin1Char('W')) + "-6.49mm; " +
                              QString(90, QLatin1Char('e')) + " a:" + cr + "b: " + paragraph,
                          14),
                 12, false, true},
        SameCase{"price captions ending with a dash past the page end",
                 repeated(QStringLiteral("Gold 18K-") + cr + cr + "$1,234.00 " + paragraph +
                              " Platinum-" + cr + "$ 980.00" + cr,
                          9)}),
    [](const auto& info) {
        QString n = QString::fromLatin1(info.param.name);
        n.replace(QLatin1Char(' '), QLatin1Char('_'))
            .remove(QLatin1Char(':'))
            .remove(QLatin1Char(','));
        return n.toStdString();
    });

} // namespace

namespace {

// A word that fills the line from the value column to within a twip (a font's advances summed
// run a fraction of a twip past the width they make) stays whole; one more twip over is cut.
TEST_F(TextFlow, AWordFillingTheLineToWithinATwipStaysWhole) {
    RightX = ValueColumnX + 10 * 120 - 1; // ten characters overrun the line by one twip
    wrap(QStringLiteral("conductiv! ring"));
    EXPECT_EQ(lines(), (Lines{{"conductiv! ", 3000}, {"ring", 3240}}));
    surface.Clear();
    OutputDevice->CurrentY = 3000;
    RightX = ValueColumnX + 10 * 120 - 2;
    wrap(QStringLiteral("conductiv! ring"));
    // Cut, the word keeps its stop: its last letter goes along.
    EXPECT_EQ(lines(), (Lines{{"conducti", 3000}, {"v! ring", 3240}}));
}

} // namespace
