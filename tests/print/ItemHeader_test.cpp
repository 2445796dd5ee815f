// The item header of a certificate on fixed metrics: 120 twips per character, 240 per line;
// the text area 1440..9360, the value column 4320, PictureGap 60.
#include "core/modService.h"
#include "print/ItemHeader.h"
#include "tests/print/PrintFixture.h"

#include <QDir>

using print::RecordedOp;

namespace {

// A text that shows something, with its x and y.
struct Line {
    QString text;
    double x;
    double y;
    // Compares x and y exactly, without tolerance. That works here because the fixed metrics put
    // text on whole twips.
    bool operator==(const Line&) const = default;
};

// GoogleTest finds this by argument-dependent lookup through Line, so it has to stay in Line's
// namespace. Without it a failed comparison of two vectors would not list its texts and positions
// in readable form.
void PrintTo(const std::vector<Line>& lines, std::ostream* os) {
    for (const auto& l : lines)
        *os << "\n  \"" << l.text.toStdString() << "\" at " << l.x << ", " << l.y;
}

// Fixture for the header parts of a single certificate. Its labels keep their trailing blank,
// which counts in the expected texts and widths. Each test starts from CurrentY 3000, so expected
// heights can be read as 3000 plus a number of 240-twip lines.
class ItemHeader : public test::PrintFixture {
protected:
    ItemHeader() {
        CompositionMode = ModeSingleCertificate;
        PrintLabels[2] = QStringLiteral("Address: ");
        PrintLabels[3] = QStringLiteral("Description: ");
        PrintLabels[4] = QStringLiteral("Jewelry: ");
        PrintLabels[57] = QStringLiteral("Instruments used in evaluation: ");
        PrintLabels[106] = QStringLiteral("Executor: ");
        PrintLabels[107] = QStringLiteral("Deceased: ");
        PrintLabels[108] = QStringLiteral("Date of death: ");
        Margins.Date_Format = QStringLiteral("mmmm d, yyyy");
        Margins.Min_Jewelry_Plot = 2; // 480 twips
        setup();
        // Comes after setup() so that 3000 is the start whatever position setup() leaves.
        OutputDevice->CurrentY = 3000;
    }
    // Keeps the drawing order, so a comparison also checks which text came first. Blank texts and
    // pictures are dropped; a test that wants nothing drawn at all has to look at surface.Ops()
    // instead.
    std::vector<Line> printed() const {
        std::vector<Line> out;
        for (const RecordedOp& o : surface.Ops())
            if (o.kind == RecordedOp::Text && !o.text.trimmed().isEmpty())
                out.push_back({o.text, o.x, o.y});
        return out;
    }
    // A photo file of w x h pixels in the program folder.
    QString photo(const QString& name, int w, int h) {
        const QString path = programDir.file(name);
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and do not
        // compile in a function that returns a QString.
        EXPECT_TRUE(picture(w, h).save(path));
        return path;
    }
    std::vector<RecordedOp> pictures() const { return ofKind(RecordedOp::Picture); }
};

struct AddressCase {
    const char* name;
    QString street, city, state, zip;
    std::vector<std::pair<QString, double>> lines; // below the date and the caption: text, y
    // CurrentY after the block, one empty line below the last text: with the last line at 3480 it
    // is 3480 + 240 + 240 = 3960.
    double endY;
};

class Addresses : public ItemHeader, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(Addresses, CaptionAlwaysBlankLinesLeftOut) {
    const AddressCase& c = GetParam();
    // Stored as short date text; the long form expected below comes from Margins.Date_Format.
    CurrentJewelry.txtU_Date = ShortDateText(QDate(2026, 3, 5));
    CurrentClient.txtStreet = c.street;
    CurrentClient.txtCity = c.city;
    CurrentClient.txtState = c.state;
    CurrentClient.txtZip = c.zip;
    PrintDateAndClientAddress();
    // "March 5, 2026" is 13 characters and ends at the right edge.
    std::vector<Line> expected{{"March 5, 2026", 9360 - 13 * 120, 3000}, {"Address: ", 1440, 3000}};
    for (const auto& [text, y] : c.lines)
        expected.push_back({text, 4320, y});
    // The date must be drawn before the caption, although both stand at y 3000, since the order of
    // the vector counts.
    EXPECT_EQ(printed(), expected) << c.name;
    EXPECT_EQ(OutputDevice->CurrentY, c.endY) << c.name;
}

// An empty city or state-and-zip line closes up, but an empty street keeps its row because the
// caption stands there: the city then still prints at 3240. A city of blanks counts as empty, and
// state or zip alone prints without a joining blank. With no address at all the caption's line and
// the empty line remain, 3000 + 480 = 3480.
INSTANTIATE_TEST_SUITE_P(
    ItemHeader, Addresses,
    ::testing::Values(
        AddressCase{"full address",
                    "1 Elm St",
                    "Dayton",
                    "OH",
                    "45402",
                    {{"1 Elm St", 3000}, {"Dayton", 3240}, {"OH 45402", 3480}},
                    3960},
        AddressCase{"empty street",
                    "",
                    "Dayton",
                    "OH",
                    "45402",
                    {{"Dayton", 3240}, {"OH 45402", 3480}},
                    3960},
        AddressCase{"no city",
                    "1 Elm St",
                    "",
                    "OH",
                    "45402",
                    {{"1 Elm St", 3000}, {"OH 45402", 3240}},
                    3720},
        AddressCase{"zip alone",
                    "1 Elm St",
                    "Dayton",
                    "",
                    "45402",
                    {{"1 Elm St", 3000}, {"Dayton", 3240}, {"45402", 3480}},
                    3960},
        AddressCase{
            "state alone", "1 Elm St", "  ", "OH", "", {{"1 Elm St", 3000}, {"OH", 3240}}, 3720},
        AddressCase{"nothing but the caption", "", "", "", "", {}, 3480}));

// One set of estate fields with the texts they must produce; lines holds captions as well as
// values, since a caption prints only together with its value.
struct EstateCase {
    const char* name;
    QString executor, deceased, dod;
    std::vector<Line> lines;
    double endY;
};

class Estates : public ItemHeader, public ::testing::WithParamInterface<EstateCase> {};

TEST_P(Estates, EachPresentFieldIsALineAndAnEmptyLine) {
    const EstateCase& c = GetParam();
    CurrentJewelry.txtExecutor = c.executor;
    CurrentJewelry.txtDeceased = c.deceased;
    CurrentJewelry.txtDOD = c.dod;
    PrintEstateData();
    EXPECT_EQ(printed(), c.lines) << c.name;
    EXPECT_EQ(OutputDevice->CurrentY, c.endY) << c.name;
}

// Every present field takes 480 twips, its line and an empty one, so three fields run 3000, 3480,
// 3960 and end at 4440. With none, CurrentY stays at 3000, unlike the address block, whose caption
// takes room even without values.
INSTANTIATE_TEST_SUITE_P(ItemHeader, Estates,
                         ::testing::Values(EstateCase{"only the date of death",
                                                      "",
                                                      "",
                                                      "May 1, 2025",
                                                      {{"Date of death: ", 1440, 3000},
                                                       {"May 1, 2025", 4320, 3000}},
                                                      3480},
                                           EstateCase{"all three",
                                                      "R. Roe",
                                                      "J. Doe",
                                                      "May 1, 2025",
                                                      {{"Executor: ", 1440, 3000},
                                                       {"R. Roe", 4320, 3000},
                                                       {"Deceased: ", 1440, 3480},
                                                       {"J. Doe", 4320, 3480},
                                                       {"Date of death: ", 1440, 3960},
                                                       {"May 1, 2025", 4320, 3960}},
                                                      4440},
                                           EstateCase{"none", "", "", "", {}, 3000}));

TEST_F(ItemHeader, JewelryTypeOnlyWhenGiven) {
    PrintJewelryType();
    // Looks at the raw operations, so even a blank text would fail here.
    EXPECT_TRUE(surface.Ops().empty());
    CurrentJewelry.txtJewelry = QStringLiteral("Ring");
    PrintJewelryType();
    // The y of 3000 also proves that the first call, without a jewelry type, did not move
    // CurrentY.
    EXPECT_EQ(printed(), (std::vector<Line>{{"Jewelry: ", 1440, 3000}, {"Ring", 4320, 3000}}));
    EXPECT_EQ(OutputDevice->CurrentY, 3480);
}

struct TextCase {
    const char* name;
    // The function under test, so that one test body serves both the description and the
    // instrument list.
    void (*print)();
    QString description;
    std::vector<std::pair<int, QString>> instruments; // checked entries
    std::vector<Line> lines;
};

class WrappedItemTexts : public ItemHeader, public ::testing::WithParamInterface<TextCase> {};

TEST_P(WrappedItemTexts, NothingAtAllWhenEmpty) {
    const TextCase& c = GetParam();
    CurrentJewelry.txtDesc = c.description;
    // The number is used directly as the array index. The reserved case writes at
    // kInstrumentCount, so Instruments needs at least kInstrumentCount + 1 entries.
    for (const auto& [index, text] : c.instruments)
        CurrentJewelry.Instruments[size_t(index)] = {kTrue, text};
    c.print();
    EXPECT_EQ(printed(), c.lines) << c.name;
    if (c.lines.empty()) {
        EXPECT_TRUE(surface.Ops().empty()) << c.name;
        EXPECT_EQ(OutputDevice->CurrentY, 3000) << c.name;
    } else {
        // One line and an empty line, which holds only while the text fits on a single line; a
        // case that wraps would need its own end position.
        EXPECT_EQ(OutputDevice->CurrentY, 3480) << c.name;
    }
}

// Instruments print in index order, joined by "; ", whatever order they were set in: 5 is given
// before 2 but follows it. Their caption has 32 characters, 3840 twips, and ends at 1440 + 3840 =
// 5280, past the value column at 4320, so the list starts at 5280 instead.
INSTANTIATE_TEST_SUITE_P(
    ItemHeader, WrappedItemTexts,
    ::testing::Values(TextCase{"empty description", PrintDescription, "", {}, {}},
                      TextCase{"blank description", PrintDescription, "   ", {}, {}},
                      TextCase{"description",
                               PrintDescription,
                               "Gold ring",
                               {},
                               {{"Description: ", 1440, 3000}, {"Gold ring", 4320, 3000}}},
                      TextCase{"no instrument", PrintInstrumentList, "", {}, {}},
                      TextCase{"instruments 2 and 5",
                               PrintInstrumentList,
                               "",
                               {{5, "Refractometer"}, {2, "Loupe"}},
                               {{"Instruments used in evaluation: ", 1440, 3000},
                                {"Loupe; Refractometer", 5280, 3000}}},
                      TextCase{"the reserved entry never prints",
                               PrintInstrumentList,
                               "",
                               {{kInstrumentCount, "Spectroscope"}},
                               {}}));

// ---- Photos ------------------------------------------------------------------------------------

TEST_F(ItemHeader, OnlyPhotoTwoStandsAtTheRightEdge) {
    CurrentJewelry.numPicture2 = kTrue;
    CurrentJewelry.txtPicture2 = photo(QStringLiteral("jewelry2.png"), 20, 10);
    PrintJewelryPhotos();
    const auto shown = pictures();
    // ASSERT stops the test here; going on with no picture would read shown[0] out of range.
    ASSERT_EQ(shown.size(), 1u);
    // 2 caption lines high (480), proportions kept (960 wide).
    EXPECT_EQ(shown[0].rect, QRectF(9360 - 960, 3000, 960, 480));
    // Photos leave CurrentY where it was, so the text that follows starts level with their top.
    EXPECT_EQ(OutputDevice->CurrentY, 3000);
}

TEST_F(ItemHeader, BothPhotosSideBySideFromTheRight) {
    CurrentJewelry.numPicture = kTrue;
    CurrentJewelry.txtPicture = photo(QStringLiteral("jewelry1.png"), 10, 10);
    CurrentJewelry.numPicture2 = kTrue;
    CurrentJewelry.txtPicture2 = photo(QStringLiteral("jewelry2.png"), 20, 10);
    PrintJewelryPhotos();
    const auto shown = pictures();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].rect, QRectF(9360 - 480, 3000, 480, 480));
    // Photo 1 covers 8880 to 9360. After the gap of 60, photo 2 ends at 8820 and, 960 wide, starts
    // at 7860.
    EXPECT_EQ(shown[1].rect, QRectF(9360 - 480 - 60 - 960, 3000, 960, 480));
}

struct MissingPhotoCase {
    const char* name;
    // Whether the record claims to have the photo, kTrue or 0, independent of whether the file
    // exists.
    int16_t flag1;
    QString file1; // "" = a file that is not there
    int16_t flag2;
    QString file2;
    size_t shown;
};

class MissingPhotos : public ItemHeader, public ::testing::WithParamInterface<MissingPhotoCase> {};

TEST_P(MissingPhotos, AreSkippedWithoutAMessage) {
    const MissingPhotoCase& c = GetParam();
    // A file that exists but cannot be decoded, as opposed to gone.png, which is never created.
    programDir.write(QStringLiteral("broken.png"), QByteArray("not a picture"));
    auto pathOf = [&](const QString& f) {
        return f.isEmpty() ? programDir.file(QStringLiteral("gone.png")) : programDir.file(f);
    };
    // Written in lower case on purpose: one case asks for JEWELRY2.PNG and must still find it
    // where file names are case-sensitive.
    photo(QStringLiteral("jewelry2.png"), 20, 10);
    CurrentJewelry.numPicture = c.flag1;
    CurrentJewelry.txtPicture = pathOf(c.file1);
    CurrentJewelry.numPicture2 = c.flag2;
    CurrentJewelry.txtPicture2 = pathOf(c.file2);
    PrintJewelryPhotos();
    const auto shown = pictures();
    ASSERT_EQ(shown.size(), c.shown) << c.name;
    // In these cases photo 2 is the one left, and it moves to the right edge instead of keeping a
    // hole for photo 1.
    if (c.shown == 1) {
        EXPECT_EQ(shown[0].rect.right(), 9360) << c.name;
    }
    EXPECT_TRUE(box.calls.empty()) << c.name;
}

// The flag decides before the file does: with flag2 at 0 photo 2 is not shown although its file is
// there.
INSTANTIATE_TEST_SUITE_P(
    ItemHeader, MissingPhotos,
    ::testing::Values(
        MissingPhotoCase{"missing photo 1", kTrue, "", kTrue, "jewelry2.png", 1},
        MissingPhotoCase{"unreadable photo 1", kTrue, "broken.png", kTrue, "jewelry2.png", 1},
        MissingPhotoCase{"file name in other letter case", 0, "", kTrue, "JEWELRY2.PNG", 1},
        MissingPhotoCase{"photo 2 flagged absent", kTrue, "", 0, "jewelry2.png", 0},
        MissingPhotoCase{"both missing", kTrue, "", kTrue, "", 0}));

TEST_F(ItemHeader, BothPhotosAreCheckedForFitBeforeEitherIsPainted) {
    // Photo 1 is expected 480 high (10 pixels, at least two lines), photo 2 750 (50 pixels):
    // 600 twips are left, enough for the first only.
    CurrentJewelry.numPicture = kTrue;
    CurrentJewelry.txtPicture = photo(QStringLiteral("jewelry1.png"), 10, 10);
    CurrentJewelry.numPicture2 = kTrue;
    CurrentJewelry.txtPicture2 = photo(QStringLiteral("jewelry2.png"), 50, 50);
    // Enough for photo 1 at 480 but not for photo 2 at 750. A check made photo by photo would
    // leave the first on page 1 and the second on page 2.
    OutputDevice->CurrentY = BottomLimit - 600;
    LabelElement.Value = QStringLiteral("Ring");
    // Puts a text on page 1 before the photos ask for room.
    PrintElement(LabelElement);
    PrintJewelryPhotos();
    const auto shown = pictures();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(PageNumber, 2);
    EXPECT_EQ(shown[0].page, 2);
    EXPECT_EQ(shown[1].page, 2);
    // Both tops are at TopY because the photos stand side by side, so the room they need is the
    // taller height, 750, and not the sum.
    EXPECT_EQ(shown[0].rect.top(), TopY);
    EXPECT_EQ(shown[1].rect.top(), TopY);
}

} // namespace
