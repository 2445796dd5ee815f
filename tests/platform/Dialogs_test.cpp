// The standard dialogs behind the dialog service, answered as soon as they are shown.
#include "platform/Dialogs.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Runs `answer` on the modal dialog once it is shown.
template <class Dialog> void whenShown(std::function<void(Dialog*)> answer) {
    // The zero timer fires only when an event loop runs, and the modal dialog's own loop is the
    // first to do so. whenShown must therefore be called before the call that opens the dialog,
    // and one call answers one dialog. The lambda holds a copy of `answer`, since the parameter is
    // gone by then.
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
        // QFileDialog declares accept() protected, while QDialog has it public. The call is
        // virtual, so the file dialog's own checks still run.
        static_cast<QDialog*>(d)->accept();
    });
    // The filter text alternates description and pattern between bars, here two pairs. The index
    // counts from one, so 1 selects the first pair.
    const auto chosen = dialogs().fileDialog(
        {false, QString(),
         QStringLiteral("QUILLON Database (varadazo.mdb)|varadazo.mdb|All Files (*.*)|*.*"), 1,
         proposed, QString(), CdlFlags::FileMustExist | CdlFlags::HideReadOnly});
    EXPECT_EQ(filters, QStringList({"QUILLON Database (varadazo.mdb)", "All Files (*.*)"}));
    EXPECT_EQ(selectedFilter, QStringLiteral("QUILLON Database (varadazo.mdb)"));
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
    // The three colour bytes all differ, so a swap of red and blue would come back as 0x00112233
    // and fail.
    const FontChoice font{QStringLiteral("Liberation Serif"), 14.f, true, true, true, 0x00332211};
    QFont shown;
    // The modal window is a plain QDialog with the QFontDialog as a child inside it, hence the
    // type asked for and the findChild.
    whenShown<QDialog>([&](QDialog* d) {
        shown = d->findChild<QFontDialog*>()->currentFont();
        d->accept();
    });
    const auto chosen = dialogs().fontDialog({QStringLiteral("Company"), font, 259});
    EXPECT_TRUE(shown.bold());
    EXPECT_TRUE(shown.underline());
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->color, 0x00332211);
    EXPECT_TRUE(chosen->bold && chosen->italic && chosen->underline);
    EXPECT_FLOAT_EQ(chosen->size, 14.f);
    whenShown<QDialog>([](QDialog* d) { d->reject(); });
    EXPECT_FALSE(dialogs().fontDialog({QString(), font, 259}));
}

} // namespace
