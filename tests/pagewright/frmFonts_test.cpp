// The certificate layout screen: its checks, the certificate number, the change test, the
// logo and its copy, the samples and the font dialog.
#include "pagewright/frmFonts.h"

#include "core/MessageCodes.h"
#include "common/modMDIservices.h"
#include "data/StoredPictures.h"
#include "pagewright/modLayoutFont.h"
#include "pagewright/modSetPrt.h"
#include "platform/widgets/FontPicker.h"
#include "tests/pagewright/ScreenFixture.h"
#include "tests/support/StandIn.h"
#include "common/ScreenNames.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <unistd.h>

using namespace test;
using pagewright::frmFonts;

namespace {

// Each test starts from the layout of resetLayout and a BMPS folder below the program directory. A
// test changes the shared elements first, opens the screen through the wrappers here, and compares
// the same globals after Finish or Cancel. The constructor runs once per test, so a loop over
// cases has to call resetLayout itself at the start of a round, or one case would leak into the
// next.
class FontsTest : public SetupScreenTest {
protected:
    FontsTest() {
        resetLayout();
        // Saving an image does not create folders, so BMPS has to exist before a test places a
        // logo.png in it.
        QDir().mkpath(programDir.file(QStringLiteral("BMPS")));
    }
    ~FontsTest() override {
        // Two tests take the write permission off this folder. It is given back here because files
        // cannot be deleted from a folder that is not writable.
        QFile::setPermissions(programDir.file(QStringLiteral("BMPS")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A layout that passes every check without a question.
    static void resetLayout() {
        // Fields not set here, such as Align and FontBold, keep what a new Layout_Rec starts with,
        // so whatever an earlier case wrote to them is gone as well.
        const auto element = [](const char* value, int16_t printme, float size) {
            Layout_Rec e;
            e.Value = QString::fromLatin1(value);
            e.Printme = printme;
            e.FontName = QStringLiteral("Liberation Serif");
            e.FontSize = size;
            return e;
        };
        CompanyElement = element("Gem House", kTrue, 14);
        AddressElement = element("1 Main Street", kTrue, 10);
        // The artwork is off and names no picture, so neither the missing picture message nor the
        // question about artwork beside the letterhead comes up unless a test asks for it.
        PictureElement = element("", kFalse, 10);
        TitleElement = element("Appraisal", kTrue, 16);
        CertNoElement = element("", kTrue, 10);
        // Labels and text have to agree in size and lie between 8 and 12; 10 for both meets the
        // two checks.
        LabelElement = element("Label", kTrue, 10);
        TextElement = element("Text", kTrue, 10);
        SignatureElement = element("Signature", kTrue, 10);
        DisclaimerElement = element("No warranty", kTrue, 8);
        CertNoPrefix = QStringLiteral("A");
        CertNoSuffix = QStringLiteral("B");
        // With the prefix A and the suffix B this start number reads A25B.
        pagewright::CertificateCounter = 25;
        Margins.Line_Under_Header = 1;
        Margins.Signature_Line = 2;
        // Finish writes the composed certificate number here, so it is emptied to keep one round's
        // number out of the next.
        CurrentJewelry.txtCertNo.clear();
    }
    frmFonts* open() { return SetupScreenTest::open<frmFonts>(screens::frmFonts); }
    bool stillOpen() const { return SetupScreenTest::stillOpen(screens::frmFonts); }
    void leave() { SetupScreenTest::leave(screens::frmFonts); }
    // Writes a 40 x 20 image of one colour and returns its full path. The extension in the name
    // selects the file format, and the name may include a folder, as in "BMPS/logo.png".
    QString picture(const char* name, QColor color = Qt::red) {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(color);
        const QString path = programDir.file(QString::fromLatin1(name));
        // An ASSERT cannot be used here, since it returns without a value and this method returns
        // a QString.
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // The extension is passed with its dot: logo(".png") gives BMPS/logo.png below the program
    // directory.
    QString logo(const char* extension) const {
        return programDir.file(QStringLiteral("BMPS/logo") + QLatin1String(extension));
    }
    // The image dialog as the user ends it with OK on `path`.
    void chooseLogo(frmFonts* s, const QString& path) {
        RegisterForm(screens::frmIconDial, [] { return new StandIn; });
        s->cmdTab->setCurrentIndex(frmFonts::kArtwork);
        s->chkPrintThisArea->setChecked(true);
        s->cmdPicture_Click();
        QCoreApplication::processEvents();
        // A failed ASSERT leaves only this helper; the calling test carries on and reports its own
        // failures after it.
        ASSERT_TRUE(SetupScreenTest::stillOpen(screens::frmIconDial));
        // The path travels through this global and has to be set before the dialog closes with OK,
        // because that is when the screen picks it up.
        SelectedPicturePath = path;
        CloseFormOk();
        QCoreApplication::processEvents();
        ASSERT_TRUE(stillOpen());
    }
};

// One separator is enough for this suite, so each test runs once, named by separatorName.
INSTANTIATE_TEST_SUITE_P(Separators, FontsTest, ::testing::Values("."), separatorName);

// Walks through layouts that are refused or accepted and checks three things together: whether the
// screen closes, which message appears, and which area is in front afterwards.
TEST_P(FontsTest, ChecksStopFinishOnTheAreaConcerned) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        const char* code;          // "" when no message
        const char* detail;        // of the message
        int area;                  // the area shown afterwards
        std::vector<bool> answers; // to label "26"
        bool passes;
    };
    // The sizes probe both limits: 10 and 12 pass, while 7 and 12.5 give Len1 although labels and
    // text agree. Sizes of 10 and 9 are both within the range but differ, which gives Fnt2. The
    // first row shows that an empty letterhead is refused even when it is not set to print.
    const Case cases[] = {
        {"empty letterhead, not printing",
         [] {
             CompanyElement.Value.clear();
             CompanyElement.Printme = 0;
         },
         "Cop1",
         "",
         frmFonts::kLetterhead,
         {},
         false},
        {"empty address",
         [] { AddressElement.Value.clear(); },
         "Add1",
         "",
         frmFonts::kAddress,
         {},
         false},
        {"labels 10, text 9",
         [] { TextElement.FontSize = 9; },
         "Fnt2",
         "",
         frmFonts::kLabels,
         {},
         false},
        {"both 10", [] {}, "", "", 0, {}, true},
        {"both 12", [] { LabelElement.FontSize = TextElement.FontSize = 12; }, "", "", 0, {}, true},
        {"both 12.5",
         [] { LabelElement.FontSize = TextElement.FontSize = 12.5f; },
         "Len1",
         "8 to 12",
         frmFonts::kLabels,
         {},
         false},
        {"both 7",
         [] { LabelElement.FontSize = TextElement.FontSize = 7; },
         "Len1",
         "8 to 12",
         frmFonts::kLabels,
         {},
         false},
    };
    for (const Case& c : cases) {
        resetLayout();
        c.setUp();
        frmFonts* s = open();
        ASSERT_NE(s, nullptr);
        // No refused case belongs to the footer, so starting there proves that Finish itself moved
        // to the area concerned.
        s->cmdTab->setCurrentIndex(frmFonts::kFooter);
        box.clear();
        s->cmdFinish_Click();
        EXPECT_EQ(stillOpen(), !c.passes) << c.what;
        if (*c.code) {
            // The whole list is compared, so a second message after the first would fail too.
            EXPECT_EQ(box.codes(), QStringList{QString::fromLatin1(c.code)}) << c.what;
            // An empty detail matches any text; the wording is pinned just for the rows that give
            // one.
            EXPECT_TRUE(box.last().text.endsWith(QString::fromLatin1(c.detail))) << c.what;
            EXPECT_EQ(s->cmdTab->currentIndex(), c.area) << c.what;
            EXPECT_EQ(s->currentArea(), c.area) << c.what;
        } else {
            EXPECT_TRUE(box.calls.empty()) << c.what;
        }
        // A refused Finish leaves the screen open, and it has to be gone before the next round
        // opens it anew.
        leave();
    }
    // The letterhead's box stays disabled until its area prints.
    resetLayout();
    CompanyElement.Value.clear();
    CompanyElement.Printme = 0;
    frmFonts* s = open();
    // The refusal brings the letterhead to the front with its print box unticked, which is the
    // state the next checks need.
    s->cmdFinish_Click();
    EXPECT_FALSE(s->fratab[frmFonts::kLetterhead]->isEnabled());
    s->chkPrintThisArea->setChecked(true);
    EXPECT_TRUE(s->fratab[frmFonts::kLetterhead]->isEnabled());
    // The tick goes into the screen's working element at once, without waiting for Finish.
    EXPECT_EQ(s->working(frmFonts::kLetterhead).Printme, kTrue);
    leave();
}

// Follows one screen through the artwork rules in order: printing without a picture gives Pic1, a
// picture beside a printing letterhead and address raises question 26, No keeps the screen open,
// and Yes closes it and marks the step as modified.
TEST_P(FontsTest, ArtworkNeedsAPictureAndAsksBesideTheLetterhead) {
    const QString png = picture("shop.png");
    frmFonts* s = open();
    s->cmdTab->setCurrentIndex(frmFonts::kArtwork);
    s->chkPrintThisArea->setChecked(true);
    // Leaving the artwork tab first makes the jump back to it by Finish visible.
    s->cmdTab->setCurrentIndex(frmFonts::kTitle);
    s->cmdFinish_Click();
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("Pic1")});
    EXPECT_EQ(s->currentArea(), frmFonts::kArtwork);
    chooseLogo(s, png);
    s->cmdTab->setCurrentIndex(frmFonts::kFooter);
    box.clear();
    // The answer is set before Finish, since the question is asked and answered within that call.
    box.answerNo();
    s->cmdFinish_Click();
    EXPECT_EQ(box.questions(), QStringList{QStringLiteral("26")});
    EXPECT_TRUE(stillOpen());
    // Unlike a failed check, a question answered with No does not change the area in front.
    EXPECT_EQ(s->currentArea(), frmFonts::kFooter);
    box.answerYes();
    s->cmdFinish_Click();
    EXPECT_FALSE(stillOpen());
    EXPECT_EQ(StepModified, kTrue);

    // Neither letterhead nor address printing: no question.
    resetLayout();
    CompanyElement.Printme = AddressElement.Printme = 0;
    PictureElement.Printme = kTrue;
    PictureElement.Value = QStringLiteral("logo.png");
    s = open();
    box.clear();
    s->cmdFinish_Click();
    EXPECT_FALSE(stillOpen());
    EXPECT_TRUE(box.calls.empty());
}

// Checks that the typed start number, the composed text, the working element and the values stored
// by Finish stay in step.
TEST_P(FontsTest, CertificateNumberIsPrefixStartNumberAndSuffix) {
    struct Case {
        const char* typed;
        const char* shown;
        int32_t counter;
    };
    // Zero and an empty box both store 0 and leave the digits out, so the number is just "AB".
    // Other values stand between prefix and suffix as typed: 500 gives "A500B".
    const Case cases[] = {{"25", "A25B", 25},
                          {"0", "AB", 0},
                          {"", "AB", 0},
                          {"500", "A500B", 500},
                          {"99999999", "A99999999B", 99999999}};
    for (const Case& c : cases) {
        resetLayout();
        // Starts from 7, which no case types, so the stored counter must come from the box and
        // every case counts as a change.
        pagewright::CertificateCounter = 7;
        frmFonts* s = open();
        ASSERT_NE(s, nullptr);
        // The box shows the number with a leading blank, which must not reach the composed text: "
        // 7" becomes "A7B".
        EXPECT_EQ(s->txtCertNo->text(), QStringLiteral(" 7"));
        EXPECT_EQ(s->certificateText(), QStringLiteral("A7B"));
        s->txtCertNo->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(s->certificateText(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(s->working(frmFonts::kCertNo).Value, QString::fromLatin1(c.shown));
        s->cmdFinish_Click();
        EXPECT_FALSE(stillOpen());
        EXPECT_EQ(pagewright::CertificateCounter, c.counter) << c.typed;
        EXPECT_EQ(CurrentJewelry.txtCertNo, QString::fromLatin1(c.shown));
        EXPECT_EQ(StepModified, kTrue);
    }
    // The largest start number is kept whole through load and Finish.
    resetLayout();
    // This value has more digits than a float can hold; passing through one would turn 99999999
    // into 100000000.
    pagewright::CertificateCounter = 99999999;
    frmFonts* s = open();
    EXPECT_EQ(s->txtCertNo->text(), QStringLiteral(" 99999999"));
    s->cmdFinish_Click();
    EXPECT_EQ(pagewright::CertificateCounter, 99999999);
    // The leading blank in the box must not count as an edit either.
    EXPECT_EQ(StepModified, kFalse);
}

// A backslash can arrive by key or by paste, and both ways are tried on both boxes.
TEST_P(FontsTest, BackslashNeverGoesIntoPrefixOrSuffix) {
    frmFonts* s = open();
    s->cmdTab->setCurrentIndex(frmFonts::kCertNo);
    // The loop variable hides the fixture's message box of the same name, so box means the line
    // edit inside this loop.
    for (QLineEdit* box : {s->txtCertPrefix, s->txtCertSuffix}) {
        box->setFocus();
        // With the stored letter selected, the first accepted character replaces it. A backslash
        // let through would therefore show up in the text in front of the x.
        box->selectAll();
        QKeyEvent backslash(QEvent::KeyPress, Qt::Key_Backslash, Qt::NoModifier,
                            QStringLiteral("\\"));
        QApplication::sendEvent(box, &backslash);
        QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(box, &x);
        EXPECT_EQ(box->text(), QStringLiteral("x"));
        // Pasted.
        QApplication::clipboard()->setText(QStringLiteral("a\\b"));
        // The cursor stands behind the x, so pasting a\b adds the remaining "ab" and gives "xab".
        box->paste();
        EXPECT_EQ(box->text(), QStringLiteral("xab"));
    }
    EXPECT_EQ(s->certificateText(), QStringLiteral("xab25xab"));
}

// Stored values that the controls cannot show as they are must survive a visit to the screen and
// must not be taken for an edit.
TEST_P(FontsTest, AnUntouchedScreenChangesNothing) {
    // A picture is present under the name logo.png while the artwork case stores another file
    // name, so the two names differ on purpose.
    const QString stored = picture("BMPS/logo.png");
    struct Case {
        const char* what;
        std::function<void()> setUp;
    };
    // Position 4 has no option button, as there are only three. The artwork case also switches off
    // letterhead and address, because question 26 would otherwise interrupt its Finish.
    const Case cases[] = {
        {"plain", [] {}},
        {"letterhead of 200 characters",
         [] { CompanyElement.Value = QString(200, QLatin1Char('x')); }},
        {"artwork naming another file",
         [] {
             PictureElement.Printme = kTrue;
             PictureElement.Value = QStringLiteral("C:\\Pictures\\Shop.PNG");
             CompanyElement.Printme = AddressElement.Printme = 0;
         }},
        {"stored position 4",
         [] {
             TitleElement.Align = 4;
             CompanyElement.Align = 4;
         }},
        {"printing flag 1", [] { TitleElement.Printme = 1; }},
        {"header line 7", [] { Margins.Line_Under_Header = 7; }},
    };
    for (const Case& c : cases) {
        resetLayout();
        c.setUp();
        // Copies are taken after setUp and before opening, since Finish may write to the globals
        // themselves.
        const Layout_Rec company = CompanyElement;
        const Layout_Rec pictureElement = PictureElement;
        frmFonts* s = open();
        ASSERT_NE(s, nullptr);
        // Going through the tabs loads each area into the controls; a value rounded or cut on the
        // way would then count as a change and make Cancel ask.
        for (int area = 0; area < frmFonts::kAreaCount; ++area)
            s->cmdTab->setCurrentIndex(area);
        s->cmdCancel_Click();
        EXPECT_FALSE(stillOpen()) << c.what;
        EXPECT_TRUE(box.calls.empty()) << c.what << box.codes().join(' ').toStdString();
        // The second opening goes straight to Finish, to show that storing without an edit leaves
        // the elements equal and the step unmodified.
        s = open();
        s->cmdFinish_Click();
        EXPECT_FALSE(stillOpen()) << c.what;
        EXPECT_EQ(StepModified, kFalse) << c.what;
        EXPECT_EQ(CompanyElement, company) << c.what;
        EXPECT_EQ(PictureElement, pictureElement) << c.what;
        EXPECT_TRUE(box.calls.empty()) << c.what;
    }
    // A stored position without an option shows none, and the area shown before is cleared.
    resetLayout();
    TitleElement.Align = 4;
    CompanyElement.Align = 1;
    frmFonts* s = open();
    EXPECT_TRUE(s->btnAlign[1]->isChecked());
    s->cmdTab->setCurrentIndex(frmFonts::kTitle);
    // Button 1 was checked for the letterhead, so it must be released when the title, whose
    // position has no button, comes up.
    for (QRadioButton* b : s->btnAlign)
        EXPECT_FALSE(b->isChecked());
    // A position without an option places the sample at the left margin. The margin is held in
    // twips, 15 to the pixel at 96 dots per inch.
    EXPECT_EQ(s->picSample->textX(), frmFonts::kMarginTwips / 15);
    s->btnAlign[2]->click();
    EXPECT_EQ(s->working(frmFonts::kTitle).Align, 2);
    cancelAfterChange(s, screens::frmFonts);
}

// Two rounds: a new picture is copied byte for byte to BMPS/logo.png while the layout keeps its
// original name, then the copy itself is chosen and must be recognised as no change.
TEST_P(FontsTest, AChosenLogoIsShownAndCopiedIntoThePicturesFolder) {
    const QString png = picture("Shop.png", Qt::blue);
    frmFonts* s = open();
    s->cmdTab->setCurrentIndex(frmFonts::kLetterhead);
    // With letterhead and address off, Finish has no reason to ask question 26, and the check for
    // an empty message list further down can hold.
    s->chkPrintThisArea->setChecked(false);
    s->cmdTab->setCurrentIndex(frmFonts::kAddress);
    s->chkPrintThisArea->setChecked(false);
    chooseLogo(s, png);
    EXPECT_EQ(s->iconFileName(), png);
    // The screen keeps the full path for copying, but the element gets the file name alone.
    EXPECT_EQ(s->working(frmFonts::kArtwork).Value, QStringLiteral("Shop.png"));
    EXPECT_FALSE(s->imgStretched->pixmap().isNull());
    EXPECT_FALSE(s->ImageMan1->isHidden());
    EXPECT_TRUE(s->picSample->isHidden());
    s->cmdFinish_Click();
    EXPECT_FALSE(stillOpen());
    EXPECT_TRUE(box.calls.empty()) << box.codes().join(' ').toStdString();
    QFile copy(logo(".png"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    QFile original(png);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), original.readAll());
    EXPECT_EQ(PictureElement.Value, QStringLiteral("Shop.png"));
    EXPECT_EQ(PictureElement.Printme, kTrue);

    // The current logo chosen again copies nothing and changes nothing.
    s = open();
    EXPECT_EQ(s->iconFileName(), logo(".png"));
    // After reopening, the working element names the copy although PictureElement still says
    // "Shop.png". The change test must not take this difference for an edit, and Finish must not
    // store it.
    EXPECT_EQ(s->working(frmFonts::kArtwork).Value, QStringLiteral("logo.png"));
    // With the folder read-only, an attempt to copy the logo onto itself would fail and show a
    // message.
    QFile::setPermissions(programDir.file(QStringLiteral("BMPS")),
                          QFile::ReadOwner | QFile::ExeOwner);
    chooseLogo(s, logo(".png"));
    s->cmdFinish_Click();
    EXPECT_FALSE(stillOpen());
    EXPECT_TRUE(box.calls.empty()) << box.codes().join(' ').toStdString();
    EXPECT_EQ(StepModified, kFalse);
    EXPECT_EQ(PictureElement.Value, QStringLiteral("Shop.png"));
}

TEST_P(FontsTest, ALogoThatCannotBeCopiedKeepsTheScreenOpenWithNothingStored) {
    const QString old = picture("BMPS/logo.png", Qt::green);
    QFile oldFile(old);
    // The old logo's bytes are read before anything is tried, to compare them after the failed
    // copy.
    ASSERT_TRUE(oldFile.open(QIODevice::ReadOnly));
    const QByteArray oldBytes = oldFile.readAll();
    oldFile.close();
    CompanyElement.Printme = AddressElement.Printme = 0;
    PictureElement.Printme = kTrue;
    PictureElement.Value = QStringLiteral("old.png");
    const QString png = picture("new.png", Qt::blue);
    frmFonts* s = open();
    chooseLogo(s, png);
    QFile::setPermissions(programDir.file(QStringLiteral("BMPS")),
                          QFile::ReadOwner | QFile::ExeOwner);
    // Where permissions do not bind (the superuser), the chosen file goes missing instead.
    if (geteuid() == 0)
        QFile::remove(png);
    s->cmdFinish_Click();
    ASSERT_EQ(box.codes(), QStringList{QStringLiteral("Pic2")});
    // The picture chosen, then the reason on its own line.
    EXPECT_TRUE(box.last().text.contains(png + QLatin1Char('\r'))) << box.last().text.toStdString();
    EXPECT_TRUE(stillOpen());
    EXPECT_EQ(StepModified, kFalse);
    // The stored name still belongs to the old picture. Storing the elements before the copy had
    // succeeded would leave "new.png" here.
    EXPECT_EQ(PictureElement.Value, QStringLiteral("old.png"));
    ASSERT_TRUE(oldFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(oldFile.readAll(), oldBytes);
    // The old logo is the single file in the folder, so a failed copy leaves no partial or
    // temporary file behind.
    EXPECT_EQ(QDir(programDir.file(QStringLiteral("BMPS"))).entryList(QDir::Files),
              QStringList{QStringLiteral("logo.png")});
    leave();
}

// Checks the sample's place for the three positions, then which controls show on which tab, then
// the same positions for the logo.
TEST_P(FontsTest, SamplesFollowThePosition) {
    CompanyElement.Align = 1;
    frmFonts* s = open();
    const int margin = frmFonts::kMarginTwips / 15;
    // Measured with the sample's own font after opening, since the screen sets that font from the
    // element.
    const QFontMetrics metrics(s->picSample->font());
    EXPECT_EQ(s->picSample->text(), QStringLiteral("Gem House"));
    EXPECT_EQ(s->picSample->font().family(), QStringLiteral("Liberation Serif"));
    // Option 1 is right: the sample's width less the text's width less the margin. Option 2
    // centres without regard to the margin, and option 0 starts at the margin.
    EXPECT_EQ(s->picSample->textX(), s->picSample->width() -
                                         metrics.horizontalAdvance(QStringLiteral("Gem House")) -
                                         margin);
    s->btnAlign[2]->click();
    EXPECT_EQ(s->picSample->textX(),
              (s->picSample->width() - metrics.horizontalAdvance(QStringLiteral("Gem House"))) / 2);
    s->btnAlign[0]->click();
    EXPECT_EQ(s->picSample->textX(), margin);
    s->txtLetterHead->setText(QStringLiteral("Gems"));
    EXPECT_EQ(s->picSample->text(), QStringLiteral("Gems"));

    // The Labels and Text tabs have no position; the Artwork tab has a picture button.
    for (int area = 0; area < frmFonts::kAreaCount; ++area) {
        s->cmdTab->setCurrentIndex(area);
        const bool noPosition = area == frmFonts::kLabels || area == frmFonts::kText;
        EXPECT_EQ(s->fraAlignment->isHidden(), noPosition) << area;
        EXPECT_EQ(s->cmdPicture->isHidden(), area != frmFonts::kArtwork) << area;
        EXPECT_EQ(s->cmdFont->isHidden(), area == frmFonts::kArtwork) << area;
        // There is one print box for all areas; it moves to the page of the tab in front, so its
        // parent changes with the tab.
        EXPECT_EQ(s->chkPrintThisArea->parentWidget(), s->cmdTab->widget(area));
    }
    // The logo box on the right, less the margin.
    chooseLogo(s, picture("shop.png"));
    s->btnAlign[1]->click();
    EXPECT_EQ(s->ImageMan1->x(), s->picSample->width() - s->ImageMan1->width() - margin);
    s->btnAlign[0]->click();
    EXPECT_EQ(s->ImageMan1->x(), margin);
    leave();
}

TEST_P(FontsTest, FontDialogSetsTheFontAndTheSampleFollows) {
    frmFonts* s = open();
    s->cmdTab->setCurrentIndex(frmFonts::kTitle);
    // The values are name, size, bold, italic, underline and colour. They are set before the click
    // because the dialog answers within it.
    dialogs.answerFont({QStringLiteral("Liberation Mono"), 12.5f, true, false, true, 0x000000FF});
    s->cmdFont_Click();
    ASSERT_EQ(dialogs.fontRequests.size(), 1u);
    // The dialog is titled with the area's own text and starts from its present font.
    EXPECT_EQ(dialogs.fontRequests[0].title, QStringLiteral("Appraisal"));
    EXPECT_EQ(dialogs.fontRequests[0].flags, 259);
    EXPECT_EQ(dialogs.fontRequests[0].font.name, QStringLiteral("Liberation Serif"));
    EXPECT_FLOAT_EQ(dialogs.fontRequests[0].font.size, 16.f);
    const Layout_Rec& title = s->working(frmFonts::kTitle);
    EXPECT_EQ(title.FontName, QStringLiteral("Liberation Mono"));
    EXPECT_FLOAT_EQ(title.FontSize, 12.5f);
    EXPECT_EQ(title.FontBold, kTrue);
    EXPECT_EQ(title.FontItalic, kFalse);
    EXPECT_EQ(title.Underline, kTrue);
    EXPECT_EQ(title.FontColor, 0x000000FF);
    EXPECT_EQ(s->picSample->font().family(), QStringLiteral("Liberation Mono"));
    EXPECT_DOUBLE_EQ(s->picSample->font().pointSizeF(), 12.5);
    EXPECT_TRUE(s->picSample->font().bold());
    EXPECT_TRUE(s->picSample->font().underline());
    // The colour holds red in its lowest byte, so 0x000000FF is pure red and not blue.
    EXPECT_EQ(s->picSample->color(), QColor(255, 0, 0));

    // A copy is needed, because title refers to the working element itself and would follow any
    // change made by the second click.
    const Layout_Rec before = title;
    dialogs.cancelFont();
    s->cmdFont_Click();
    EXPECT_EQ(s->working(frmFonts::kTitle), before);
    s->cmdFinish_Click();
    EXPECT_EQ(TitleElement.FontName, QStringLiteral("Liberation Mono"));
    EXPECT_EQ(StepModified, kTrue);
}

// Neither the dialog nor the sample may replace a font name the system does not know, so the
// element has to come back equal and the step stay unmodified.
TEST_P(FontsTest, AStoredFontInstalledNowhereComesBackUnchanged) {
    TitleElement.FontName = QStringLiteral("Zq Nowhere Roman");
    // This stored colour is not drawn as a mix of red, green and blue: the sample shows it in the
    // palette's text colour, while the element keeps the number.
    TitleElement.FontColor = int32_t(0x80000008u);
    frmFonts* s = open();
    s->cmdTab->setCurrentIndex(frmFonts::kTitle);
    // Through the real dialog, ended with OK untouched.
    platform::FontDialogRequest asked;
    Layout_Rec element = s->working(frmFonts::kTitle);
    platform::FontChoice font{element.FontName, element.FontSize, false, false, false,
                              element.FontColor};
    // The picker is built and read without being shown, which equals OK with nothing touched. Its
    // choice then serves as the dialog's answer, so the result of the real picker runs through
    // cmdFont_Click.
    platform::FontPicker picker({element.Value, font, 259});
    EXPECT_EQ(picker.choice(), font);
    dialogs.answerFont(picker.choice());
    s->cmdFont_Click();
    EXPECT_EQ(s->working(frmFonts::kTitle), element);
    EXPECT_EQ(s->picSample->color(), QApplication::palette().color(QPalette::Text));
    s->cmdFinish_Click();
    EXPECT_EQ(StepModified, kFalse);
    EXPECT_EQ(TitleElement.FontName, QStringLiteral("Zq Nowhere Roman"));
}

} // namespace
