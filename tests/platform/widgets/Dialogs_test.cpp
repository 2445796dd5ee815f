// The standard dialogs behind the dialog service, answered as soon as they are shown.
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/FontPicker.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Runs `answer` on the modal dialog once it is shown.
template <class Dialog> void whenShown(std::function<void(Dialog*)> answer) {
    // The zero timer fires only once an event loop runs, so this must be armed before the call
    // that opens the dialog: that call blocks, and its own loop then delivers the answer. Each
    // call serves one dialog. What the answer captures by reference must live until the dialog
    // closes.
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(dialog);
    });
}

TEST(StandardDialogs, OpenDialogShowsTheFiltersAndTheProposedFile) {
    test::TempFolder folder;
    const QString proposed = folder.write(QStringLiteral("varadazo.mdb"), "x");
    QStringList filters;
    QString selectedFilter;
    whenShown<QFileDialog>([&](QFileDialog* d) {
        filters = d->nameFilters();
        selectedFilter = d->selectedNameFilter();
        // QFileDialog declares accept() protected while QDialog has it public, so the call goes
        // through the base; being virtual, it still runs the file dialog's own version.
        static_cast<QDialog*>(d)->accept();
    });
    // The filter string alternates label and pattern, so its four parts make two filters. The
    // index after it counts from 1: the 1 here selects the first label, as checked below.
    const auto chosen = dialogs().fileDialog(
        {false, QString(),
         QStringLiteral("QUILLON Database (varadazo.mdb)|varadazo.mdb|All Files (*.*)|*.*"), 1,
         proposed, QString(), CdlFlags::FileMustExist | CdlFlags::HideReadOnly});
    EXPECT_EQ(filters, QStringList({"QUILLON Database (varadazo.mdb)", "All Files (*.*)"}));
    EXPECT_EQ(selectedFilter, QStringLiteral("QUILLON Database (varadazo.mdb)"));
    // Stops the test on an empty result, which the next line would otherwise dereference.
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, proposed);
}

TEST(StandardDialogs, CancelGivesNothing) {
    whenShown<QFileDialog>([](QFileDialog* d) { d->reject(); });
    EXPECT_FALSE(
        dialogs().fileDialog({true, QString(), QStringLiteral("Databases (*.mdb)|*.mdb"), 1,
                              QStringLiteral("/tmp/x.mdb"), QString(), CdlFlags::OverwritePrompt}));
}

TEST(StandardDialogs, FontDialogIsPresetAndKeepsTheColourInTheStoredOrder) {
    const FontChoice font{QStringLiteral("Liberation Serif"), 14.f, true, true, true, 0x00332211};
    QString family;
    // Starts at a value no style row has, so the check for row 3 fails if the answer never ran.
    int style = -1;
    bool underline = false;
    QString title;
    whenShown<FontPicker>([&](FontPicker* d) {
        family = d->txtFamily->text();
        style = d->lstStyle->currentRow();
        underline = d->chkUnderline->isChecked();
        title = d->windowTitle();
        d->accept();
    });
    const auto chosen = dialogs().fontDialog({QStringLiteral("Company"), font, 259});
    EXPECT_EQ(family, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(style, 3); // bold italic
    EXPECT_TRUE(underline);
    EXPECT_EQ(title, QStringLiteral("Company"));
    ASSERT_TRUE(chosen);
    // The red byte is lowest in the stored form; a result in the usual RGB order would be
    // 0x00112233.
    EXPECT_EQ(chosen->color, 0x00332211);
    EXPECT_TRUE(chosen->bold && chosen->italic && chosen->underline);
    EXPECT_FLOAT_EQ(chosen->size, 14.f);
    // The earlier timer was spent on the first dialog, so the second needs its own.
    whenShown<FontPicker>([](FontPicker* d) { d->reject(); });
    EXPECT_FALSE(dialogs().fontDialog({QString(), font, 259}));
}

TEST(FontPicker, AFamilyInstalledNowhereAndASystemColourComeBackUnchanged) {
    const FontChoice font{
        QStringLiteral("Zq Nowhere Roman"), 10.f, false, false, false, int32_t(0x80000008u)};
    FontPicker d({QStringLiteral("Title"), font, 259});
    EXPECT_FALSE(d.lstFamily->findItems(font.name, Qt::MatchExactly).isEmpty());
    // Compares the whole choice: the colour must come back as the stored system value, not as the
    // palette colour it is drawn in.
    EXPECT_EQ(d.choice(), font);
    // The sample draws a system colour in the palette's colour.
    EXPECT_EQ(ColorFromStored(int32_t(0x80000008u)), QApplication::palette().color(QPalette::Text));
    EXPECT_EQ(ColorFromStored(0x00332211), QColor(0x11, 0x22, 0x33));
}

TEST(FontPicker, TheUsersChoicesComeBackInTheStoredForm) {
    const FontChoice font{QStringLiteral("Liberation Sans"), 10.f, false, false, false, 0};
    FontPicker d({QString(), font, 259});
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Font"));
    d.txtFamily->setText(QStringLiteral("Liberation Serif"));
    // Row 2 is bold without italic, as the checks in the loop show.
    d.lstStyle->setCurrentRow(2);
    d.chkUnderline->setChecked(true);
    // Stored as 0x11 + (0x22 << 8) + (0x33 << 16) = 0x00332211.
    d.pickColor(QColor(0x11, 0x22, 0x33));
    struct Case {
        const char* typed;
        float size;
        bool ok;
    };
    // Point and comma both serve as the decimal sign. The order matters: "0" and the empty text
    // follow "72" yet give 10, so the fallback is the size the picker was opened with, not the
    // last valid one typed. Only "0" disables OK; an empty size may be accepted.
    const Case cases[] = {{"12.5", 12.5f, true},
                          {"12,5", 12.5f, true},
                          {"72", 72.f, true},
                          {"0", 10.f, false},
                          {"", 10.f, true}};
    for (const Case& c : cases) {
        d.txtSize->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(d.cmdOk->isEnabled(), c.ok) << c.typed;
        const FontChoice out = d.choice();
        EXPECT_FLOAT_EQ(out.size, c.size) << c.typed;
        EXPECT_EQ(out.name, QStringLiteral("Liberation Serif"));
        EXPECT_TRUE(out.bold && !out.italic && out.underline);
        EXPECT_EQ(out.color, 0x00332211);
    }
    EXPECT_EQ(d.lblSample->font().family(), QStringLiteral("Liberation Serif"));
    // Without the effects flag there is neither underline nor colour.
    FontPicker plain({QString(), font, CdlFlags::ScreenFonts});
    // The two controls are not created at all rather than hidden, so code using these pointers
    // must test them first.
    EXPECT_EQ(plain.chkUnderline, nullptr);
    EXPECT_EQ(plain.cmdColor, nullptr);
}

} // namespace
