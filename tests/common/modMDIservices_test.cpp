/*
 * Drives the shared dialogs, picture display, progress bar, input block and two screens through
 * fake services, then checks what the code asked of the fakes and what it returned. A test queues
 * the user's answer first (a path, a cancel, a yes or no), then calls the function and reads back
 * the recorded request or message code. The fixtures build on each other: a dialog reset, then a
 * frame with an image label, then a form stack with a client screen at the bottom. The common
 * dialog and the selected picture path outlive a single test, so the fixtures reset them.
 */
#include "common/CommonForms.h"
#include "common/frmAbout.h"
#include "common/frmIconDial.h"
#include "common/frmMDIMain.h"
#include "common/modDispatch.h"
#include "common/modMDIservices.h"
#include "core/modIniErr.h"
#include "core/records.h"
#include "platform/widgets/Dialogs.h"
#include "tests/support/FakeScreenServices.h"
#include "tests/support/TempFolder.h"
#include "common/ScreenNames.h"
#include "tests/quillon/ScreenFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>

using namespace test;

namespace {

class DialogTest : public InputServicesFixture {
protected:
    // CommonDialogControl() hands out a reference to a shared object. Assigning a fresh one drops
    // the FileName and InitDir that an earlier test left, which would otherwise turn up in this
    // test's requests.
    DialogTest() { CommonDialogControl() = platform::CommonDialog{}; }
    // A picture file of the given size in pixels.
    QString picture(const QString& name, int width, int height, const char* format = "PNG") {
        // A new QImage has undefined pixels, so it is filled before saving. The colour has no
        // meaning: the tests look at sizes and at whether the file could be decoded.
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString path = programDir.file(name);
        image.save(path, format);
        return path;
    }
};

// ---- Dialogs ------------------------------------------------------------------------------------

TEST_F(DialogTest, BackupProposesTodaysNameInTheHomeFolderAndAsksBeforeOverwriting) {
    // The proposed name ends in the clock's date as year, month and day, so 15 March 2002 gives
    // quillon20020315.mdb. Without a fixed clock the expected name would change daily.
    clock.date = QDate(2002, 3, 15);
    dialogs.answerFile(QStringLiteral("/backups/q.mdb"));
    EXPECT_EQ(ChooseBackupFile(), QStringLiteral("/backups/q.mdb"));
    // This refers into the list of recorded requests, so it is read in full before the second
    // ChooseBackupFile adds another entry, which could move the elements.
    const platform::FileDialogRequest& r = dialogs.fileRequests.back();
    EXPECT_TRUE(r.save);
    EXPECT_EQ(r.fileName, QDir::homePath() + QStringLiteral("/quillon20020315.mdb"));
    EXPECT_EQ(r.filter, QStringLiteral("Databases (*.mdb)|*.mdb|All Files (*.*)|*.*"));
    EXPECT_EQ(r.filterIndex, 1);
    EXPECT_EQ(r.flags, 18);
    dialogs.cancelFile();
    // A cancel is reported as an empty string; callers have no other sign of it in the return
    // value.
    EXPECT_EQ(ChooseBackupFile(), QString());
}

TEST_F(DialogTest, AppendProposesTheAppraisalDatabaseNameAndTheFileMustExist) {
    dialogs.answerFile(QStringLiteral("/old/DUDIVERU.MDB"));
    EXPECT_EQ(ChooseDatabaseToAppend(), QStringLiteral("/old/DUDIVERU.MDB"));
    const platform::FileDialogRequest& r = dialogs.fileRequests.back();
    EXPECT_FALSE(r.save);
    EXPECT_EQ(r.fileName, QDir::homePath() + QStringLiteral("/DUDIVERU.MDB"));
    EXPECT_EQ(r.filter, QStringLiteral("QUILLON Database (DUDIVERU.MDB, *.MDB)|DUDIVERU.MDB;*.MDB;"
                                       "*.mdb|All Files (*.*)|*.*"));
    EXPECT_EQ(r.filterIndex, 1);
    EXPECT_EQ(r.flags, 4116);
}

TEST_F(DialogTest, AppendFilterShowsTheDatabaseFilesInAnyLetterCase) {
    TempFolder folder;
    // Three spellings of the extension are mixed with one text file, which is the name the filter
    // has to leave out.
    for (const char* name : {"DUDIVERU.MDB", "old.mdb", "Other.Mdb", "notes.txt", "pagewright.MDB"})
        folder.write(QString::fromLatin1(name), "x");
    dialogs.cancelFile();
    ChooseDatabaseToAppend();
    // A filter is a list of label and pattern pairs split by '|', so part 0 is the label and part
    // 1 the patterns of the first pair. Those split again at ';' into DUDIVERU.MDB, *.MDB and
    // *.mdb.
    const QStringList parts = dialogs.fileRequests.back().filter.split(QLatin1Char('|'));
    QDir dir(folder.path());
    // QDir ignores letter case in name filters unless QDir::CaseSensitive is set, so Other.Mdb is
    // found although neither *.MDB nor *.mdb spells it that way.
    dir.setNameFilters(parts.at(1).split(QLatin1Char(';')));
    dir.setFilter(QDir::Files);
    // IgnoreCase fixes the order as old.mdb before Other.Mdb; a plain comparison would put the
    // capital O first and fail the list.
    EXPECT_EQ(dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase),
              QStringList({"DUDIVERU.MDB", "old.mdb", "Other.Mdb", "pagewright.MDB"}));
}

TEST_F(DialogTest, PictureDialogStartsInThePictureFolderWithTheLastName) {
    dialogs.answerFile(QStringLiteral("/photos/ring.jpg"));
    // Run for its after-effect: the path it returns is remembered, and the picture dialog below
    // proposes the file name part of it, ring.jpg.
    ChooseDatabaseToAppend();
    SetPictureFolder(QStringLiteral("/photos"));
    dialogs.cancelFile();
    EXPECT_EQ(ChoosePictureFile(), QString());
    const platform::FileDialogRequest& r = dialogs.fileRequests.back();
    EXPECT_EQ(r.initialDir, QStringLiteral("/photos"));
    EXPECT_EQ(r.fileName, QStringLiteral("ring.jpg"));
    EXPECT_EQ(r.flags, 4116);
    // The beginning and the end of the filter are compared as text, but not the middle, because
    // the formats that Qt reads depend on its installed plug-ins.
    EXPECT_TRUE(r.filter.startsWith(QStringLiteral(
        "All Picture Files|*.bmp;*.dib;*.gif;*.jpg;*.wmf;*.emf;*.ico;*.cur;*.png;*.jpeg")));
    // Every kind the program can read is in the first filter.
    const QStringList first = r.filter.section(QLatin1Char('|'), 1, 1).split(QLatin1Char(';'));
    // The list is asked of Qt at run time, and each format is turned into a pattern, such as png
    // into *.png, so a newly installed plug-in is covered too.
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        EXPECT_TRUE(first.contains(QStringLiteral("*.") + QString::fromLatin1(format).toLower()))
            << format.constData();
    EXPECT_TRUE(
        r.filter.endsWith(QStringLiteral("|Icons (*.ico;*.cur)|*.ico;*.cur|All Files (*.*)|*.*")));
    // Other dialogs keep their own start folder.
    EXPECT_EQ(CommonDialogControl().InitDir, QString());
}

TEST_F(DialogTest, PrinterSetupGoesThroughTheServiceAndTheMainWindowOwnsTheDialog) {
    frmMDIMain main;
    // The addresses are compared, not the contents: a separate dialog with equal settings would
    // not belong to the main window.
    EXPECT_EQ(&CommonDialogControl(), &main.CMNDialog1());
    // One call is answered with false and the other with true; the two requests recorded at the
    // end must be alike whichever answer came.
    dialogs.answerPrinter(false);
    ShowPrinterDialog();
    dialogs.answerPrinter(true);
    ChoosePrinter();
    EXPECT_EQ(dialogs.printerRequests, std::vector<int>({64, 64}));
}

TEST_F(DialogTest, FontDialogIsPresetAndCopiesBackOnlyOnOk) {
    platform::FontChoice font{QStringLiteral("Arial"), 12.f, true, false, false, 0x0000FF};
    // ShowFont takes the font by reference and may write to it, so a copy is kept to compare with.
    const platform::FontChoice before = font;
    // Each of the six values differs from the starting font, so a value that is not copied back on
    // OK makes the final comparison fail.
    platform::FontChoice chosen{
        QStringLiteral("Times New Roman"), 14.5f, false, true, true, 0x112233};
    dialogs.cancelFont();
    EXPECT_FALSE(CommonDialogControl().ShowFont(font, QStringLiteral("Company")));
    EXPECT_EQ(font, before);
    const platform::FontDialogRequest& r = dialogs.fontRequests.back();
    EXPECT_EQ(r.font, before);
    EXPECT_EQ(r.title, QStringLiteral("Company"));
    EXPECT_EQ(r.flags, 259);
    dialogs.answerFont(chosen);
    EXPECT_TRUE(CommonDialogControl().ShowFont(font, QStringLiteral("Company")));
    EXPECT_EQ(font, chosen);
}

TEST_F(DialogTest, PdfDialogOpensInTheFolderOfTheLastPdfChosen) {
    clock.date = QDate(2026, 12, 14);
    TempFolder elsewhere;
    const QString first = elsewhere.file(QStringLiteral("letter.pdf"));
    dialogs.answerFile(first);
    EXPECT_EQ(ChoosePdfFile(), first);
    // The next one is proposed beside it, with a name of its own; a cancel changes nothing.
    for (int k = 0; k < 2; ++k) {
        // Two rounds are needed: the first shows that the chosen folder is remembered, the second
        // that the cancel in between did not forget it.
        dialogs.cancelFile();
        EXPECT_EQ(ChoosePdfFile(), QString());
        const QFileInfo proposed(dialogs.fileRequests.back().fileName);
        EXPECT_EQ(proposed.absolutePath(), QFileInfo(first).absolutePath()) << k;
        EXPECT_TRUE(proposed.fileName().endsWith(QStringLiteral(".pdf")));
        EXPECT_NE(proposed.fileName(), QStringLiteral("letter.pdf"));
    }
    // A folder that is gone: the home folder again.
    const QString gone = elsewhere.file(QStringLiteral("gone"));
    // The folder exists while the PDF is chosen and is removed afterwards, so what is remembered
    // is a folder that has since disappeared.
    QDir().mkpath(gone);
    dialogs.answerFile(gone + QStringLiteral("/x.pdf"));
    ChoosePdfFile();
    QDir(gone).removeRecursively();
    dialogs.cancelFile();
    ChoosePdfFile();
    // Both sides go through QFileInfo so that they are written alike. The left side is the folder
    // of a proposed file, the right side the home folder itself.
    EXPECT_EQ(QFileInfo(dialogs.fileRequests.back().fileName).absolutePath(),
              QFileInfo(QDir::homePath()).absoluteFilePath());
}

TEST_F(DialogTest, PdfDialogOpensInTheLastPdfsFolderAfterTheProgramIsStartedAgain) {
    clock.date = QDate(2026, 12, 14);
    TempFolder saved;
    // A settings file of an earlier run that saved a PDF there, beside other settings.
    QFile file(SettingsFilePath);
    // The settings are written by hand instead of by an earlier ChoosePdfFile, so the folder can
    // come from the file alone and not from something remembered in memory. If the file can't be
    // opened, the rest would prove nothing, hence the assert.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[FileId]\r\nVersion=5\r\n[Print]\r\nPDF_Folder=" + saved.path().toUtf8() + "\r\n");
    // Closing flushes the text to disk; ChoosePdfFile must find it there on the next call.
    file.close();
    dialogs.cancelFile();
    EXPECT_EQ(ChoosePdfFile(), QString());
    EXPECT_EQ(QFileInfo(dialogs.fileRequests.back().fileName).absolutePath(),
              QFileInfo(saved.path()).absoluteFilePath());
    // A PDF saved elsewhere: the settings file keeps its folder and the rest as it was.
    TempFolder elsewhere;
    dialogs.answerFile(elsewhere.file(QStringLiteral("b.pdf")));
    ChoosePdfFile();
    EXPECT_EQ(GetSettingValue(QStringLiteral("Print"), QStringLiteral("PDF_Folder")),
              QFileInfo(elsewhere.file(QStringLiteral("b.pdf"))).absolutePath());
    // Version stands in another section and was not touched by the dialog, so it shows that
    // storing the folder changes one value and does not rewrite the file from scratch.
    EXPECT_EQ(GetSettingValue(QStringLiteral("FileId"), QStringLiteral("Version")),
              QStringLiteral("5"));
}

TEST_F(DialogTest, ExportSaveDialogIsAvailableToEveryProgram) {
    dialogs.answerFile(QStringLiteral("/home/x/list.txt"));
    const QString path = CommonDialogControl().ShowSave(
        QStringLiteral("Text Documents (*.txt)|*.txt|All Files (*.*)|*.*"),
        platform::CdlFlags::OverwritePrompt | platform::CdlFlags::ShowHelp,
        QDir::homePath() + QStringLiteral("/quillon.txt"));
    EXPECT_EQ(path, QStringLiteral("/home/x/list.txt"));
    // The result is also left in the shared dialog, so code that reads FileName afterwards sees
    // the same path as the caller.
    EXPECT_EQ(CommonDialogControl().FileName, path);
}

// ---- Pictures -----------------------------------------------------------------------------------

TEST(PictureFit, GeometryMatchesTheFittingRule) {
    // A picture that fits keeps its size; a larger one shrinks by the tighter of the two ratios,
    // and the result is centred with fractions dropped. For 900 x 7000 the height decides: 900 *
    // 3480 / 7000 = 447.4, so the width is 447 and the left edge (6405 - 447) / 2 = 2979. For 1000
    // x 500 nothing is scaled, and the left edge 2702.5 becomes 2702.
    const struct {
        int w, h;
        QRect want;
    } cases[] = {
        {1000, 500, QRect(2702, 1490, 1000, 500)}, {12810, 3480, QRect(0, 870, 6405, 1740)},
        {3000, 6960, QRect(2452, 0, 1500, 3480)},  {6405, 3480, QRect(0, 0, 6405, 3480)},
        {900, 7000, QRect(2979, 0, 447, 3480)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitPictureInFrame(c.w, c.h, 6405, 3480), c.want) << c.w << "x" << c.h;
}

class PictureTest : public DialogTest {
protected:
    PictureTest() {
        // The sizes agree at 15 twips to the pixel: 427 * 15 = 6405 and 232 * 15 = 3480, the frame
        // used in the geometry test above.
        frame.resize(427, 232); // 6405 x 3480 twips
        // The frame is the parent and deletes the label with itself, so the fixture must not
        // delete it.
        image = new QLabel(&frame);
    }
    QWidget frame;
    QLabel* image;
};

TEST_F(PictureTest, PicturesAreShownFittedAndCentredInTheFrame) {
    // The fitting is done in twips and then turned into pixels. A 2000 x 1500 picture is 30000 x
    // 22500 twips and shrinks to 4640 x 3480; its left edge is 882 twips, or 58 pixels, and its
    // width 309 pixels.
    const struct {
        int w, h;
        QRect wantPixels;
    } cases[] = {
        {30, 16, QRect(198, 108, 30, 16)},
        {854, 232, QRect(0, 58, 427, 116)},
        {200, 464, QRect(163, 0, 100, 232)},
        {2000, 1500, QRect(58, 0, 309, 232)},
    };
    for (const auto& c : cases) {
        const QString path = picture(QStringLiteral("p%1.png").arg(c.w), c.w, c.h);
        EXPECT_TRUE(ShowPictureFitted(path, image, &frame));
        EXPECT_EQ(image->geometry(), c.wantPixels) << c.w;
        // Decoded at the size it is shown, not at its own.
        EXPECT_EQ(image->pixmap().size(), c.wantPixels.size()) << c.w;
        EXPECT_TRUE(image->hasScaledContents());
    }
    EXPECT_TRUE(box.calls.empty());
}

TEST_F(PictureTest, EmptyPathOrUnreadablePictureLeavesTheImageEmpty) {
    // A readable picture is shown first, so that the null pixmap below proves the label was
    // cleared and was not merely empty from the start.
    ASSERT_TRUE(ShowPictureFitted(picture(QStringLiteral("a.png"), 30, 16), image, &frame));
    EXPECT_FALSE(ShowPictureFitted(QString(), image, &frame));
    EXPECT_TRUE(image->pixmap().isNull());
    EXPECT_TRUE(box.calls.empty());
    // This file exists but holds no picture that can be decoded. Unlike the empty path, which is
    // passed over silently, it has to produce a message that ends with the file's path.
    const QString metafile =
        programDir.write(QStringLiteral("logo.wmf"), "\xd7\xcd\xc6\x9a garbage");
    EXPECT_FALSE(ShowPictureFitted(metafile, image, &frame));
    EXPECT_EQ(box.codes(), QStringList({"Opn1"}));
    EXPECT_EQ(box.last().style, 16);
    EXPECT_TRUE(box.last().text.endsWith(metafile));
    // A file that does not exist gets the same message code as an unreadable one. The codes add up
    // over the test, hence two entries.
    const QString missing = programDir.file(QStringLiteral("gone.bmp"));
    EXPECT_FALSE(ShowPictureFitted(missing, image, &frame));
    EXPECT_EQ(box.codes(), QStringList({"Opn1", "Opn1"}));
}

TEST_F(PictureTest, NaturalSizeIsReadInTwipsAndNamesMatchIgnoringCase) {
    picture(QStringLiteral("Ring.bmp"), 20, 10, "BMP");
    // The size is the pixel size times 15: 20 x 10 pixels give 300 x 150 twips.
    EXPECT_EQ(PictureSizeTwips(programDir.file(QStringLiteral("Ring.bmp"))), QSize(300, 150));
    // The backslash and the capitals differ from the name on disk, so on a case-sensitive file
    // system this passes only if the lookup itself evens them out.
    EXPECT_EQ(PictureSizeTwips(programDir.path() + QStringLiteral("\\RING.BMP")), QSize(300, 150));
    EXPECT_EQ(PictureSizeTwips(programDir.file(QStringLiteral("none.bmp"))), std::nullopt);
    EXPECT_TRUE(ShowPictureFitted(programDir.file(QStringLiteral("ring.BMP")), image, &frame));
}

// ---- Progress bar -------------------------------------------------------------------------------

TEST_F(DialogTest, ProgressBarShowsAtZeroWithTheHourglassAndHides) {
    frmMDIMain main;
    main.show();
    // A value other than zero is set beforehand, so that reading 0 below shows a reset.
    main.pnlProgress()->setValue(40);
    {
        // The object's lifetime is the time the bar is shown: construction shows it and the end of
        // the block hides it. It needs a name, since an unnamed temporary would be gone by the end
        // of the statement.
        const ProgressBar bar;
        EXPECT_TRUE(main.picProgress()->isVisible());
        EXPECT_EQ(main.pnlProgress()->value(), 0);
        EXPECT_EQ(main.pnlProgress()->width(), main.picProgress()->width());
        EXPECT_TRUE(platform::hourglassOn());
    }
    EXPECT_FALSE(main.picProgress()->isVisible());
    EXPECT_FALSE(platform::hourglassOn());
}

// ---- Blocking user input ------------------------------------------------------------------------

TEST_F(DialogTest, BlockedInputIsDroppedAndTheMainWindowRefusesToClose) {
    frmMDIMain main;
    main.show();
    QPushButton button(&main);
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    // A button emits clicked on the release that follows a press inside it, so both events are
    // sent. sendEvent delivers at once and takes no ownership, which is why the events can live on
    // the stack.
    auto click = [&] {
        const QPointF at(2, 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, button.mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, button.mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&button, &press);
        QApplication::sendEvent(&button, &release);
    };
    {
        UserInputBlock block;
        EXPECT_TRUE(IsUserInputBlocked());
        { UserInputBlock nested; }
        // The inner block has ended here, but the outer one still holds: input is released when
        // the last block goes, not the first.
        EXPECT_TRUE(IsUserInputBlocked());
        click();
        EXPECT_EQ(clicks, 0);
        // The close is refused outright, without a question to the user, and the window stays
        // visible.
        EXPECT_FALSE(main.requestClose());
        EXPECT_TRUE(main.isVisible());
        EXPECT_TRUE(box.questions().isEmpty());
    }
    EXPECT_FALSE(IsUserInputBlocked());
    // The same click now counts, which shows that the zero above came from the block and not from
    // events that miss the button.
    click();
    EXPECT_EQ(clicks, 1);
}

// ---- The image selection screen and the about box -----------------------------------------------

class ScreenTest : public PictureTest, protected test::QuillonScreenStack {
protected:
    ScreenTest() {
        // The forms are registered before GoToForm runs, because the creation hook builds a form
        // by looking up its registered name.
        RegisterCommonForms();
        RegisterForm(screens::frmClient, [] { return new platform::Form; });
        SetFormStackHooks({CreateRegisteredForm,
                           [this](platform::Form*, int16_t code, const QString& name) {
                               // Each return to a screen is noted as name, call code, LastFormOk
                               // and picture path, so "frmClient 1 -1" and a path means that call
                               // 1 came back with OK; a cancel gives 0 instead of -1.
                               returned << QStringLiteral("%1 %2 %3 %4")
                                               .arg(name)
                                               .arg(code)
                                               .arg(LastFormOk)
                                               .arg(SelectedPicturePath);
                               ShowCurrentForm();
                           },
                           nullptr});
        // The client screen becomes the bottom of the stack, at index 0, and the screens under
        // test are called from it.
        GoToForm(screens::frmClient);
    }
    ~ScreenTest() override {
        // Forms are unloaded from the top until the index falls below 0, while the members that
        // the return hook captured through this still exist.
        while (FormStackTop >= 0)
            UnloadCurrentForm();
        SelectedPicturePath.clear();
    }
    // Gives null when the current form is of another type, so a test can tell that the expected
    // screen did not open.
    template <class T> T* top() { return dynamic_cast<T*>(CurrentForm()); }
    QStringList returned;
};

TEST_F(ScreenTest, ImageSelectionWarnsWithoutAPathThenReturnsTheChosenOne) {
    SelectedPicturePath.clear();
    CallForm(screens::frmIconDial, 1);
    frmIconDial* dial = top<frmIconDial>();
    ASSERT_NE(dial, nullptr);
    EXPECT_EQ(dial->windowTitle(), QStringLiteral("QUILLON - Image Selection"));
    EXPECT_EQ(PictureFolder(), QDir::homePath());
    // Without a path, OK shows the Pic1 message and the screen stays current, so the same dial
    // pointer is still good for the steps that follow.
    dial->cmdOk_Click();
    EXPECT_EQ(box.codes(), QStringList({"Pic1"}));
    EXPECT_EQ(CurrentForm(), dial);
    const QString photo = picture(QStringLiteral("client.png"), 30, 16);
    dialogs.answerFile(photo);
    dial->cmdPicture_Click();
    EXPECT_EQ(dial->lblPicture->text(), photo);
    EXPECT_FALSE(dial->imgStretched->pixmap().isNull());
    dial->cmdOk_Click();
    EXPECT_EQ(returned, QStringList({QStringLiteral("frmClient 1 -1 ") + photo}));
    EXPECT_EQ(SelectedPicturePath, photo);
}

TEST_F(ScreenTest, ImageSelectionStartsAtTheGivenPictureAndCancelAsksOnlyAfterAChange) {
    const QString photo = picture(QStringLiteral("ring.png"), 30, 16);
    // The path is set before the call, because the screen takes its first picture and its start
    // folder from it when it opens.
    SelectedPicturePath = photo;
    CallForm(screens::frmIconDial, 1);
    frmIconDial* dial = top<frmIconDial>();
    EXPECT_EQ(dial->lblPicture->text(), photo);
    EXPECT_EQ(PictureFolder(), programDir.path());
    EXPECT_FALSE(dial->imgStretched->pixmap().isNull());
    dialogs.answerFile(picture(QStringLiteral("other.png"), 30, 16));
    dial->cmdPicture_Click();
    // The picture was changed, so cancel asks first: No keeps the screen open, and Yes below
    // leaves it. The path returned is the original ring.png, not the other.png chosen in between.
    box.answerNo();
    dial->cmdCancel_Click();
    EXPECT_EQ(CurrentForm(), dial);
    box.answerYes();
    dial->cmdCancel_Click();
    EXPECT_EQ(box.questions(), QStringList({"17", "17"}));
    EXPECT_EQ(returned, QStringList({QStringLiteral("frmClient 1 0 ") + photo}));
    // Unchanged: no question.
    CallForm(screens::frmIconDial, 1);
    // Nothing was changed this time and no answer is queued; the question count stays at 2 while a
    // second return is recorded.
    top<frmIconDial>()->cmdCancel_Click();
    EXPECT_EQ(box.questions().size(), 2);
    EXPECT_EQ(returned.size(), 2);
}

TEST_F(ScreenTest, AboutShowsTheVersionAndOkReturnsToTheMenu) {
    LastFormOk = kTrue;
    CallForm(screens::frmAbout, 0);
    frmAbout* about = top<frmAbout>();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), QStringLiteral("QUILLON - About "));
    EXPECT_EQ(about->lblVersion_Number->text(), QStringLiteral("QUILLON Version 5.0"));
    EXPECT_EQ(about->defaultButton(), about->cmdOk);
    EXPECT_EQ(about->cmdOk->text(), QStringLiteral("&Ok"));
    about->cmdOk_Click();
    // Back at index 0, the client screen. It is visible again although the return hook, which
    // shows the current form in the other tests, was not run for this call with code 0.
    EXPECT_EQ(FormStackTop, 0);
    EXPECT_TRUE(CurrentForm()->isVisible());
    EXPECT_EQ(LastFormOk, kTrue);
    EXPECT_TRUE(returned.isEmpty());
}

} // namespace
