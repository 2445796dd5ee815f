// The colour swatch on its own: how it looks for a light fill, a dark fill and "other...",
// and what its clicks do to the option group it is tied to.
#include "quillon/widgets/ColorSwatch.h"

#include "common/modInput.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>
#include <array>
#include <gtest/gtest.h>

using quillon::ColorSwatch;
using quillon::SwatchColor;

namespace {

// Checks the swatch in two table-driven parts. The first builds one swatch per row from the stone
// colour table and compares its fill, border and text colour with the row. The second puts three
// swatches beside three radio buttons in one option group, plays a short click script and compares
// the group's selection, the buttons, the "other" box and the logged signals. A last test ties a
// swatch to a different option and clicks it.
struct LookCase {
    const char* name;
    int16_t index; // in the stone colours
    bool filled;
    QRgb fill;
    bool bordered;
    bool whiteText;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// struct; failures then print the case name instead of raw bytes.
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class SwatchLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(SwatchLook, FillBorderAndTextColour) {
    const LookCase& c = GetParam();
    QWidget parent;
    const SwatchColor& color = quillon::StoneColorSwatches()[size_t(c.index)];
    ColorSwatch swatch(&parent, color);
    EXPECT_EQ(swatch.text(), QString::fromLatin1(c.name));
    EXPECT_EQ(swatch.alignment(), Qt::AlignCenter);
    EXPECT_EQ(swatch.autoFillBackground(), c.filled);
    EXPECT_EQ(swatch.isOther(), !c.filled);
    if (c.filled) {
        // The mask removes the alpha byte that rgb() includes: opaque yellow comes back as
        // 0xFFFFFF00 and is compared as 0xFFFF00.
        EXPECT_EQ(swatch.fill().rgb() & 0xFFFFFF, c.fill);
        EXPECT_EQ(swatch.palette().color(QPalette::Window).rgb() & 0xFFFFFF, c.fill);
    } else {
        EXPECT_FALSE(swatch.fill().isValid());
    }
    EXPECT_EQ(swatch.frameShape(), c.bordered ? QFrame::Box : QFrame::NoFrame);
    if (c.bordered) {
        EXPECT_EQ(swatch.frameShadow(), QFrame::Plain);
        EXPECT_EQ(swatch.lineWidth(), 1);
    }
    // Unless white is expected, the text must have the application's own window text colour, so
    // the test doesn't depend on the desktop theme.
    const QColor expectedText =
        c.whiteText ? QColor(Qt::white) : QApplication::palette().color(QPalette::WindowText);
    EXPECT_EQ(swatch.textColor(), expectedText);
}

// The name doubles as the expected label, so it must match the colour table's text at that index.
// In the last row the fill value is not compared, because filled is false.
INSTANTIATE_TEST_SUITE_P(Swatches, SwatchLook,
                         ::testing::Values(LookCase{"Yellow", 5, true, 0xFFFF00, true, false},
                                           LookCase{"Black", 11, true, 0x000000, true, true},
                                           LookCase{"other...", 12, false, 0, false, false}));

// One group of three options (the last tagged "other") with a swatch beside each; the
// swatch of option 0 is also tied, as a screen may tie it, to another option (2).
class SwatchClicks : public ::testing::Test {
protected:
    SwatchClicks() {
        for (int16_t i = 0; i < 3; ++i) {
            // The screen is the Qt parent of the buttons, swatches and line edit and deletes them,
            // so the raw pointers in the arrays need no cleanup.
            options[size_t(i)] = new QRadioButton(&screen);
            if (i == 2)
                options[size_t(i)]->setProperty("Tag", QStringLiteral("other"));
            group.add(options[size_t(i)], i);
            // The third swatch takes colour 12, the "other..." entry, to match the option tagged
            // "other"; the first two take colours 0 and 1.
            swatches[size_t(i)] =
                new ColorSwatch(&screen, quillon::StoneColorSwatches()[size_t(i == 2 ? 12 : i)]);
            swatches[size_t(i)]->tie(&group, i);
        }
        other = new QLineEdit(&screen);
        group.setOtherBox(other);
        // isVisible() is false for any child of a hidden window, so without this the cases that
        // expect the "other" box to appear would fail.
        screen.show();
        QObject::connect(&group, &OptionGroup::Click,
                         [this](int16_t i) { events += QStringLiteral("C%1 ").arg(i); });
        QObject::connect(&group, &OptionGroup::DblClick,
                         [this](int16_t i) { events += QStringLiteral("D%1 ").arg(i); });
    }
    // The options shown chosen, as "-x-".
    QString shown() const {
        QString s;
        for (const QRadioButton* b : options)
            s += b->isChecked() ? QLatin1Char('x') : QLatin1Char('-');
        return s;
    }

    QWidget screen;
    OptionGroup group;
    std::array<QRadioButton*, 3> options{};
    std::array<ColorSwatch*, 3> swatches{};
    QLineEdit* other = nullptr;
    QString events;
};

// One script and the state it must leave behind; selected is -1 when no option is chosen.
struct ClickCase {
    const char* name;
    const char* script; // c<i> click, d<i> double click on swatch i
    int16_t selected;
    const char* shown;
    bool otherShown;
    const char* events;
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class SwatchClickTable : public SwatchClicks, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(SwatchClickTable, ReachTheTiedOptionAndShowTheGroup) {
    const ClickCase& c = GetParam();
    const QString script = QString::fromLatin1(c.script);
    for (const QString& word : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // For "d1" the digit picks swatch 1 and the letter a double click; any letter but c counts
        // as a double click. The digit must be 0 to 2, as the array access is unchecked.
        ColorSwatch* s = swatches[size_t(word.mid(1).toInt())];
        if (word[0] == QLatin1Char('c'))
            s->click();
        else
            s->doubleClick();
    }
    EXPECT_EQ(group.selected(), c.selected);
    EXPECT_EQ(shown(), QString::fromLatin1(c.shown));
    EXPECT_EQ(other->isVisible(), c.otherShown);
    // Each logged event ends in a space, so the last one is trimmed before comparing.
    EXPECT_EQ(events.trimmed(), QString::fromLatin1(c.events));
}

// A second click on the chosen swatch clears it, and so does a double click, which is logged as D
// alone with no extra C.
INSTANTIATE_TEST_SUITE_P(
    Clicks, SwatchClickTable,
    ::testing::Values(ClickCase{"click chooses", "c1", 1, "-x-", false, "C1"},
                      ClickCase{"click again clears", "c1 c1", -1, "---", false, "C1 C1"},
                      ClickCase{"double click clears", "c1 d1", -1, "---", false, "C1 D1"},
                      ClickCase{"another swatch moves the choice", "c0 c1", 1, "-x-", false,
                                "C0 C1"},
                      ClickCase{"other shows its box", "c2", 2, "--x", true, "C2"},
                      ClickCase{"other double click hides it", "c2 d2", -1, "---", false, "C2 D2"}),
    [](const auto& info) {
        // GoogleTest allows just letters, digits and underscores here, so "c1 c1"'s name becomes
        // click_again_clears. Names must still differ after this replacement.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST_F(SwatchClicks, ASwatchTiedToAnotherOptionRunsThatOne) {
    // The fixture already tied this swatch to option 0, so the new tie must replace the old one:
    // option 2 ends up chosen and its box appears, while option 0 stays clear.
    swatches[0]->tie(&group, 2);
    swatches[0]->click();
    EXPECT_EQ(group.selected(), 2);
    EXPECT_EQ(shown(), "--x");
    EXPECT_TRUE(other->isVisible());
    EXPECT_EQ(swatches[0]->tiedIndex(), 2);
}

} // namespace
