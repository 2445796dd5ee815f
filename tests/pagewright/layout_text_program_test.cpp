// The layout and text screens as the setup program opens them: from the setup menu under the
// program's own registrations, through Finish of the menu into the databases.
#include "tests/pagewright/SetupFixture.h"

#include "common/modMDIservices.h"
#include "core/modService.h"
#include "pagewright/frmFonts.h"
#include "pagewright/frmText.h"
#include "pagewright/frmText0.h"
#include "pagewright/modSetPrt.h"
#include "tests/support/StandIn.h"
#include "common/ScreenNames.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>

using namespace test;
using pagewright::frmFonts;
using pagewright::frmText;
using pagewright::frmText0;

namespace {

// Drives the screens through the running program: start, customize, a click on a menu button,
// Finish on the screen, then Finish on the menu, which is what writes to the databases.
class LayoutProgramTest : public SetupTest {
protected:
    using SetupScreen = pagewright::SetupScreen;
    // The letterhead and address come from the registration while the database has none.
    LayoutProgramTest() {
        // Set in the constructor because the registration has to be in place before a test calls
        // start().
        settings("[FileId]\r\nVersion=5.0\r\n[Registration]\r\nCompany=Gem House\r\n"
                 "Address=1 Main Street\r\n");
    }
    // These three are positions in the menu's cmdCommon buttons, not screen numbers.
    static constexpr int kLayout = 1;
    static constexpr int kText = 3;
    static constexpr int kConditions = 8;

    // Clicks the menu button and lets pending events run, so the screen is on top before it is
    // looked up. The cast gives null if another screen came up; a function that returns a value
    // can't use ASSERT, so callers check the pointer themselves.
    template <class Screen> Screen* openFromMenu(int index) {
        menu()->cmdCommon[size_t(index)]->click();
        QCoreApplication::processEvents();
        auto* screen = qobject_cast<Screen*>(top());
        EXPECT_NE(screen, nullptr) << index;
        return screen;
    }
    // Presses the screen's own Finish and expects the menu back on top. The message codes are
    // printed on failure, because a screen that refuses to close usually says why. The ASSERT
    // leaves only this helper, not the test that called it.
    void finish(SetupScreen* screen) {
        screen->cmdFinish->click();
        QCoreApplication::processEvents();
        ASSERT_EQ(topName(), screens::frmMain) << box.codes().join(' ').toStdString();
    }
};

TEST_F(LayoutProgramTest, UntouchedScreensOpenWithoutAMessageAndStoreNothing) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(customize()) << lastStop.toStdString();
    for (int index : {kLayout, kText, kConditions})
        EXPECT_TRUE(menu()->cmdCommon[size_t(index)]->isEnabled()) << index;
    // Messages from starting up are dropped, so the check after opening covers the layout screen
    // alone.
    box.clear();
    auto* layout = openFromMenu<frmFonts>(kLayout);
    ASSERT_NE(layout, nullptr);
    EXPECT_TRUE(box.calls.empty()) << box.codes().join(' ').toStdString();
    finish(layout);
    auto* text = openFromMenu<frmText>(kText);
    ASSERT_NE(text, nullptr);
    finish(text);
    auto* conditions = openFromMenu<frmText0>(kConditions);
    ASSERT_NE(conditions, nullptr);
    finish(conditions);
    EXPECT_FALSE(menu()->SetupModified);
    // Taken after the three screens were finished but before the menu's Finish, so a write by that
    // last step would show as a difference.
    const QString before = dump(parameterDb());
    const int32_t counter = storedCounter();
    menu()->cmdCommon[pagewright::frmMain::kFinish]->click();
    QCoreApplication::processEvents();
    // Finish on the menu leads back to the intro screen, here without even the "Sav1" message that
    // follows a real save.
    EXPECT_EQ(topName(), screens::frmIntro);
    EXPECT_TRUE(box.calls.empty()) << box.codes().join(' ').toStdString();
    EXPECT_EQ(dump(parameterDb()), before);
    EXPECT_EQ(storedCounter(), counter);
}

TEST_F(LayoutProgramTest, LetterheadLogoNumberAndCoverLetterReachTheDatabases) {
    QImage logo(30, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkCyan);
    const QString png = programDir.file(QStringLiteral("Shop.png"));
    ASSERT_TRUE(logo.save(png));
    QFile pngFile(png);
    ASSERT_TRUE(pngFile.open(QIODevice::ReadOnly));
    // The bytes are kept to compare with the stored picture later, which must be the file itself
    // and not a re-encoded image.
    const QByteArray pngBytes = pngFile.readAll();

    ASSERT_TRUE(start());
    ASSERT_TRUE(customize()) << lastStop.toStdString();
    // Puts a StandIn in place of the picture screen, so the test makes the choice itself through
    // SelectedPicturePath and CloseFormOk.
    RegisterForm(screens::frmIconDial, [] { return new StandIn; });
    auto* layout = openFromMenu<frmFonts>(kLayout);
    ASSERT_NE(layout, nullptr);
    layout->chkPrintThisArea->setChecked(true);
    layout->txtLetterHead->setText(QStringLiteral("Vienna Gem House"));
    // The colour 0x80 is 128 in decimal, the text expected in the FontColor column below.
    dialogs.answerFont({QStringLiteral("Liberation Serif"), 18.f, true, false, false, 0x00000080});
    layout->cmdFont->click();
    layout->cmdTab->setCurrentIndex(frmFonts::kArtwork);
    // The print box acts on the tab shown, so it is ticked again for the artwork after the tab
    // change.
    layout->chkPrintThisArea->setChecked(true);
    layout->cmdPicture->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(topName(), screens::frmIconDial);
    // The path must be set before the screen closes, because the layout screen picks it up on
    // return.
    SelectedPicturePath = png;
    CloseFormOk();
    QCoreApplication::processEvents();
    ASSERT_EQ(topName(), screens::frmFonts);
    EXPECT_EQ(layout->iconFileName(), png);
    layout->cmdTab->setCurrentIndex(frmFonts::kCertNo);
    layout->txtCertPrefix->setText(QStringLiteral("VG-"));
    layout->txtCertSuffix->setText(QStringLiteral("/26"));
    layout->txtCertNo->setText(QStringLiteral("500"));
    box.answerYes(); // the logo beside the letterhead
    finish(layout);
    // Prefix, number and suffix are joined in that order: "VG-", "500" and "/26".
    EXPECT_EQ(CurrentJewelry.txtCertNo, QStringLiteral("VG-500/26"));
    EXPECT_TRUE(menu()->SetupModified);

    auto* text = openFromMenu<frmText>(kText);
    ASSERT_NE(text, nullptr);
    ASSERT_GT(text->lstInsert->count(), 0);
    int entry = 0;
    // Entries that begin with "-" can't be inserted, so the first ordinary name is looked for. The
    // list must hold at least one, or the loop would run past its end.
    while (text->lstInsert->item(entry)->text().startsWith(QLatin1Char('-')))
        ++entry;
    const QString name = text->lstInsert->item(entry)->text();
    text->txtTab[0]->setPlainText(QStringLiteral("Dear \nclient"));
    QTextCursor caret = text->txtTab[0]->textCursor();
    // Position 5 is after the blank and before the line break, so the placeholder ends the first
    // line: "Dear <<name>>", then "client".
    caret.setPosition(5);
    text->txtTab[0]->setTextCursor(caret);
    text->lstInsert->setCurrentRow(entry);
    text->cmdInsert->click();
    finish(text);

    menu()->cmdCommon[pagewright::frmMain::kFinish]->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(topName(), screens::frmIntro);
    // Only the last code is compared, since the question about the logo was recorded before it.
    EXPECT_EQ(box.codes().last(), QStringLiteral("Sav1"));
    const QString layoutTable = QStringLiteral("3Layout");
    EXPECT_EQ(rowText(parameterDb(), layoutTable, row(QStringLiteral("Company")), "Value"),
              QStringLiteral("Vienna Gem House"));
    // Read back as a number, so the way the database writes 18 as text doesn't matter.
    EXPECT_EQ(
        rowText(parameterDb(), layoutTable, row(QStringLiteral("Company")), "FontSize").toFloat(),
        18.f);
    EXPECT_EQ(rowText(parameterDb(), layoutTable, row(QStringLiteral("Company")), "FontColor"),
              QStringLiteral("128"));
    // The layout row keeps the bare file name without its folder; the picture's content goes into
    // its own table, checked next.
    EXPECT_EQ(rowText(parameterDb(), layoutTable, row(QStringLiteral("Picture")), "Value"),
              QStringLiteral("Shop.png"));
    EXPECT_TRUE(rowText(parameterDb(), layoutTable, row(QStringLiteral("CertNo")), "Value")
                    .contains(QStringLiteral("500")));
    onFile(parameterDb(), [&](platform::dao::Database& db) {
        auto rs = db.openRecordset(QStringLiteral("10Art"));
        EXPECT_EQ(rs.getBytes("picPicture"), pngBytes);
    });
    EXPECT_EQ(rowText(parameterDb(), QStringLiteral("14Text"), row(QStringLiteral("Txt0")), "Txt"),
              QStringLiteral("Dear <<") + name + QStringLiteral(">>\r\nclient"));
    // The counter holds the plain number, without prefix and suffix.
    EXPECT_EQ(storedCounter(), 500);

    // The next Customize shows them again, and the number reads back whole.
    ASSERT_TRUE(customize()) << lastStop.toStdString();
    // Prefix and suffix must come back apart from the number; joining them again with the counter
    // gives the same "VG-500/26" as before the save.
    EXPECT_EQ(CertNoPrefix, QStringLiteral("VG-"));
    EXPECT_EQ(CertNoSuffix, QStringLiteral("/26"));
    EXPECT_EQ(FormatCertificateNumber(pagewright::CertificateCounter), QStringLiteral("VG-500/26"));
    layout = openFromMenu<frmFonts>(kLayout);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->txtLetterHead->text(), QStringLiteral("Vienna Gem House"));
    // After a reload the screen names logo.png in the program's BMPS folder, no longer the
    // Shop.png that was picked.
    EXPECT_EQ(layout->iconFileName(), programDir.file(QStringLiteral("BMPS/logo.png")));
    layout->cmdCancel->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(topName(), screens::frmMain);
}

} // namespace
