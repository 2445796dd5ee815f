// A whole appraisal made with the keyboard alone, as a person without a mouse makes it: every
// action is a key sent to the control that has the focus (Tab to a control, Space on a button or
// an option, the arrow keys inside an option group, on a grading scale and on a scroll bar, Enter
// for a screen's default button); no handler is called and nothing is clicked. Sign-in, a new
// client, a new item, a diamond (shape, weight, both grades, price), a gold metal of 18K and a
// watch of 21 jewels, the item saved, the preview paged through and a PDF written; then the
// database is read back.
#include "common/modDispatch.h"
#include "core/records.h"
#include "data/Jewelry.h"
#include "data/modDB.h"
#include "print/PrinterSurface.h"
#include "print/modPrint.h"
#include "print/frmPrtStatus.h"
#include "print/modPrintPreview.h"
#include "quillon/modDetailsGrid.h"
#include "quillon/modMain.h"
#include "quillon/sections/watch/frmWatchFeatures.h"
#include "tests/quillon/QuillonWalk.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PdfPages.h"
#include "tests/support/ProgramRun.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using namespace test;
using namespace quillon;

namespace {

class KeyboardAppraisal : public QuillonWalkTest {
protected:
    static void settle() {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }
    static QWidget* focus() { return QApplication::focusWidget(); }
    static QString focusName() { return focus() ? focus()->objectName() : QString(); }

    // One key to the focused control.
    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        ASSERT_NE(focus(), nullptr) << "nothing has the focus";
        QTest::keyClick(focus(), k, modifiers);
        settle();
    }
    static void keys(Qt::Key k, int times) {
        for (int i = 0; i < times; ++i)
            key(k);
    }
    static void type(const QString& text) {
        ASSERT_NE(focus(), nullptr) << "nothing has the focus";
        QTest::keyClicks(focus(), text);
        settle();
    }
    // Tab until the named control has the focus; false when Tab goes round without it.
    bool tabTo(const QString& name) {
        for (int i = 0; i < 120 && focus(); ++i) {
            if (focusName() == name)
                return true;
            QTest::keyClick(focus(), Qt::Key_Tab);
            settle();
        }
        return false;
    }
    // A command button, a check box or an option: Tab to it, Space.
    void press(const QString& name) {
        ASSERT_TRUE(tabTo(name)) << "Tab does not reach " << name.toStdString() << " on "
                                 << topName().toStdString();
        key(Qt::Key_Space);
    }
    // Option `index` of the group whose options are `<name>_<i>`: Tab into the group, Down
    // until the option has the focus, Space when that has not chosen it already.
    void choose(const QString& name, int index) {
        const QString target = QStringLiteral("%1_%2").arg(name).arg(index);
        for (int i = 0; i < 120 && focus() && !focusName().startsWith(name + QLatin1Char('_'));
             ++i) {
            QTest::keyClick(focus(), Qt::Key_Tab);
            settle();
        }
        ASSERT_TRUE(focusName().startsWith(name + QLatin1Char('_')))
            << "Tab does not reach " << name.toStdString() << " on " << topName().toStdString();
        for (int i = 0; i < 40 && focusName() != target; ++i)
            key(Qt::Key_Down);
        ASSERT_EQ(focusName(), target);
        auto* option = qobject_cast<QAbstractButton*>(focus());
        ASSERT_NE(option, nullptr);
        if (!option->isChecked())
            key(Qt::Key_Space); // its handler may move the focus on
        ASSERT_TRUE(option->isChecked()) << target.toStdString();
    }
    // Text into a box.
    void fill(const QString& name, const QString& text) {
        ASSERT_TRUE(tabTo(name)) << "Tab does not reach " << name.toStdString() << " on "
                                 << topName().toStdString();
        type(text);
    }
    // Next: Enter for the screen's default button; where the screen has none, or the focus is on
    // a button (which Enter would press), Tab to its Next button and Space. `next` is the screen
    // that must follow.
    void enter(const char* next) {
        platform::Form* form = CurrentForm();
        ASSERT_NE(form, nullptr);
        if (form->defaultButton() && !qobject_cast<QPushButton*>(focus()) &&
            !qobject_cast<QToolButton*>(focus())) {
            key(Qt::Key_Return);
        } else {
            const bool upper = form->findChild<QWidget*>(QStringLiteral("cmdOK"));
            ASSERT_NO_FATAL_FAILURE(
                press(upper ? QStringLiteral("cmdOK") : QStringLiteral("cmdOk")));
        }
        ASSERT_EQ(topName().toStdString(), std::string(next))
            << "messages: " << box.codes().join(QLatin1Char(' ')).toStdString();
    }
};

TEST_F(KeyboardAppraisal, FromSignInToAStoredItemAndAPdfWithKeysOnly) {
    quillon::Main();
    settle();
    ASSERT_EQ(topName().toStdString(), screens::frmLogin);
    ASSERT_NO_FATAL_FAILURE(fill(QStringLiteral("txtName"), QStringLiteral("Ann Owner, G.G.")));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("cmdAdd")));
    ASSERT_EQ(topName().toStdString(), screens::frmIntro);
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("cmdVaradazo")));
    ASSERT_EQ(topName().toStdString(), screens::frmMain);

    // The client.
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("cmdClient")));
    ASSERT_EQ(topName().toStdString(), screens::frmClients);
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("cmdAdd")));
    ASSERT_EQ(topName().toStdString(), screens::frmClient);
    ASSERT_NO_FATAL_FAILURE(fill(QStringLiteral("txtFirst"), QStringLiteral("Ada")));
    ASSERT_NO_FATAL_FAILURE(fill(QStringLiteral("txtLast"), QStringLiteral("Lovelace")));
    ASSERT_NO_FATAL_FAILURE(enter(screens::frmMain));

    // The item: its appraisal type (the fourth), its kind, no photo.
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("cmdJewelry")));
    ASSERT_EQ(topName().toStdString(), screens::frmCertype);
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("btnAppraisalType"), 3));
    ASSERT_NO_FATAL_FAILURE(enter(screens::frmJewelry));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("pnlJewel_5")));
    ASSERT_NO_FATAL_FAILURE(enter(screens::frmJPhotos));
    ASSERT_NO_FATAL_FAILURE(enter(screens::frmMain));

    // The details: a diamond.
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("cmdDetails")));
    ASSERT_EQ(topName().toStdString(), screens::frmDetails);
    press(QStringLiteral("cmdAdd")); // the diamonds' tab is shown first
    ASSERT_EQ(topName().toStdString(), screens::frmShapeDiamond);
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("cmdShape_0")));
    ASSERT_NO_FATAL_FAILURE(enter(screens::frmGemWeight));
    ASSERT_NO_FATAL_FAILURE(fill(QStringLiteral("txtQuantity"), QStringLiteral("1")));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("btnMountedUnmounted"), 0));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("btnWeight"), 0));
    ASSERT_NO_FATAL_FAILURE(fill(QStringLiteral("txtGivenStoneWeight"), QStringLiteral("1.25")));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("btnActualEstimated"), 0));
    if (QWidget* girdle = CurrentForm()->findChild<QWidget*>(QStringLiteral("btnVisible_0"));
        girdle && girdle->isVisible()) {
        ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("btnVisible"), 0));
    }
    ASSERT_NO_FATAL_FAILURE(enter(screens::frmDiamond));
    // The grades: the clarity scale to VS1-VS2 (cell 9), the colour scale to F (cell 4).
    ASSERT_TRUE(tabTo(QStringLiteral("fraClarity")));
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Home));
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_PageDown));
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_PageDown));
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Right));
    ASSERT_TRUE(tabTo(QStringLiteral("fraColor")));
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_End));
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Home));
    ASSERT_NO_FATAL_FAILURE(keys(Qt::Key_Right, 4));
    ASSERT_NO_FATAL_FAILURE(enter(screens::frmEnhance));
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Return));
    if (topName() == QLatin1String(screens::frmInclusions)) {
        ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Return));
    }
    ASSERT_EQ(topName().toStdString(), screens::frmGemPrice);
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("btnPrice"), 1));
    ASSERT_NO_FATAL_FAILURE(fill(QStringLiteral("txtCostPrice"), QStringLiteral("2000")));
    ASSERT_NO_FATAL_FAILURE(fill(QStringLiteral("txtMarkup"), QStringLiteral("100")));
    ASSERT_NO_FATAL_FAILURE(enter(screens::frmGemStone));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("cmdNext")));
    ASSERT_EQ(topName().toStdString(), screens::frmDetails);

    // A gold metal of 18K: the tab bar to Metals, New, gold, stamped, yellow, the purity bar
    // from its 14K up to 18K; then its weight and its price by weight.
    ASSERT_TRUE(tabTo(QStringLiteral("qt_tabwidget_tabbar")));
    ASSERT_NO_FATAL_FAILURE(keys(Qt::Key_Right, kTabMetals));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("cmdAdd")));
    ASSERT_EQ(topName().toStdString(), screens::frmMetal);
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("chkMetal_0")));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("btnTestedStamped"), 1));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("btnColor"), 0));
    ASSERT_TRUE(tabTo(QStringLiteral("HScrollPurity")));
    ASSERT_NO_FATAL_FAILURE(keys(Qt::Key_Right, 4));
    ASSERT_NO_FATAL_FAILURE(enter(screens::frmMetalWeight));
    ASSERT_NO_FATAL_FAILURE(fill(QStringLiteral("txtQuantity"), QStringLiteral("1")));
    ASSERT_NO_FATAL_FAILURE(fill(QStringLiteral("txtGivenWeight"), QStringLiteral("8")));
    ASSERT_NO_FATAL_FAILURE(enter(screens::frmMetalPrc));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("btnPrice"), 0));
    ASSERT_NO_FATAL_FAILURE(fill(QStringLiteral("txtCostPrice"), QStringLiteral("12.5")));
    ASSERT_NO_FATAL_FAILURE(fill(QStringLiteral("txtMarkup"), QStringLiteral("50")));
    ASSERT_NO_FATAL_FAILURE(enter(screens::frmMets));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("cmdNext")));
    ASSERT_EQ(topName().toStdString(), screens::frmDetails);

    // A watch of 21 jewels: its attributes, dial and strap, features (mechanical, the jewels
    // bar from 17 up to 21) and its price.
    ASSERT_TRUE(tabTo(QStringLiteral("qt_tabwidget_tabbar")));
    ASSERT_NO_FATAL_FAILURE(keys(Qt::Key_Right, kTabWatches - kTabMetals));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("cmdAdd")));
    ASSERT_EQ(topName().toStdString(), screens::frmWatched);
    ASSERT_NO_FATAL_FAILURE(fill(QStringLiteral("txtQuantity"), QStringLiteral("1")));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("btnType"), 0));
    ASSERT_NO_FATAL_FAILURE(fill(QStringLiteral("lstBrand"), QStringLiteral("Omega")));
    ASSERT_NO_FATAL_FAILURE(fill(QStringLiteral("txtModel"), QStringLiteral("3510.50")));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("btnSizeGender"), 4));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("chkDisplay_0")));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("btnShape"), 3));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("btnCrystal"), 2));
    ASSERT_NO_FATAL_FAILURE(enter(screens::frmWatchColors));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("btnDialColor"), 1));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("chkNumericSystem_1")));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("chkBand_1")));
    ASSERT_NO_FATAL_FAILURE(enter(screens::frmWatchFeatures));
    ASSERT_NO_FATAL_FAILURE(
        choose(QStringLiteral("btnMechanism"), quillon::frmWatchFeatures::kMechanical));
    ASSERT_TRUE(tabTo(QStringLiteral("HScrollJewels")));
    ASSERT_NO_FATAL_FAILURE(keys(Qt::Key_Right, 4));
    ASSERT_NO_FATAL_FAILURE(enter(screens::frmWatchPrc));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("btnPrice"), 1));
    ASSERT_NO_FATAL_FAILURE(fill(QStringLiteral("txtCostPrice"), QStringLiteral("100")));
    ASSERT_NO_FATAL_FAILURE(enter(screens::frmWatch));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("cmdNext")));
    ASSERT_EQ(topName().toStdString(), screens::frmDetails);

    // The item saved with Finish.
    box.clear();
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("cmdOK")));
    ASSERT_EQ(topName().toStdString(), screens::frmMain);
    EXPECT_EQ(box.codes(), QStringList({"DB2"}));
    const int32_t clientId = CurrentClient.numClient_Id;

    // The certificate: Print>> opens the preview; there Page Down, End, Page Up and Home page
    // through it, and Print HQ ("All &Pages") writes the PDF; Esc closes it.
    QPrinter pdfPrinter;
    pdfPrinter.setOutputFormat(QPrinter::PdfFormat);
    print::PrinterSurface pdf{pdfPrinter};
    print::PrinterOverride usePdf{&pdf};
    const QString pdfPath = programDir.file(QStringLiteral("certificate.pdf"));
    dialogs.answerFile(pdfPath);
    QStringList pagesShown;
    int previews = 0;
    QTimer driver;
    driver.setInterval(0);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        print::frmPrtStatus* window = print::frmPrtStatus::Current();
        if (!window || window->state() != print::frmPrtStatus::State::Ready || previews)
            return;
        ++previews;
        ASSERT_TRUE(focus() && window->isAncestorOf(focus()));
        const auto shown = [&] { pagesShown << window->lblPage->text(); };
        shown();
        for (const Qt::Key k : {Qt::Key_PageDown, Qt::Key_End, Qt::Key_PageUp, Qt::Key_Home,
                                Qt::Key_Down, Qt::Key_Right}) {
            ASSERT_NO_FATAL_FAILURE(key(k));
            shown();
        }
        ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("cmdPrintHQ")));
        ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Escape));
    });
    driver.start();
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("cmdCertificate")));
    ASSERT_EQ(topName().toStdString(), screens::frmPrint);
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Return));
    driver.stop();
    ASSERT_EQ(previews, 1);
    const QString last = QString::number(PreviewPageCount);
    EXPECT_EQ(pagesShown,
              QStringList({"1", PreviewPageCount > 1 ? "2" : "1", last,
                           PreviewPageCount > 1 ? QString::number(PreviewPageCount - 1) : "1", "1",
                           "1", "1"}));
    EXPECT_GE(PreviewPageCount, 2);
    EXPECT_EQ(test::PdfPageCount(pdfPath), PreviewPageCount);
    ASSERT_EQ(topName().toStdString(), screens::frmMain);

    // Read back: the diamond's grades, the gold of 18K, the watch of 21 jewels.
    test::EndProgram();
    DatabaseSelector = 0;
    OpenAppraisalDatabase(programDir.file(QStringLiteral("DATA/DUDIVERU.MDB")));
    std::vector<Jewelry_Rec> items;
    SelectJewelryList(QStringLiteral("numClient_ID = %1").arg(clientId));
    while (!JewelryList.eof()) {
        ReadJewelryListRecord();
        items.push_back(CurrentJewelry);
        JewelryList.moveNext();
    }
    CloseRecordset(JewelryList);
    ASSERT_EQ(items.size(), 1u);
    CurrentJewelry = items[0];
    ASSERT_TRUE(LoadJewelryItem());
    EXPECT_EQ(CurrentJewelry.numAppraisal_Type, 3);
    ASSERT_EQ(DiamondCount, 1);
    EXPECT_EQ(Diamonds[1].numShape, 0);
    EXPECT_FLOAT_EQ(Diamonds[1].numStone_Weight, 1.25f);
    EXPECT_EQ(Diamonds[1].txtClarity, "VS1-VS2");
    EXPECT_EQ(Diamonds[1].txtColor, "F");
    EXPECT_GT(Diamonds[1].numRetail_Price, 0);
    ASSERT_EQ(MetalCount, 1);
    EXPECT_EQ(Metals[1].numPurity, 18);
    ASSERT_EQ(WatchCount, 1);
    EXPECT_EQ(Watches[1].numJewels, 21);
}

} // namespace
