#pragma once
// The text screen of the setup: the cover letter and the appendix printed around the
// certificate, and for each of the three sections (cover letter, limiting conditions,
// appendix) whether it prints by default and the font of its body. The limiting-conditions
// texts themselves have a screen of their own (frmText0); its tab here shows a note.
//
// Texts show the platform's line breaks and are kept with CR LF, and only when changed: a
// text left alone keeps its stored bytes. Finish checks the spelling of the changed texts
// whose section prints by default.
#include "core/records.h"
#include "pagewright/SetupScreen.h"

#include <array>

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace pagewright {

class frmText : public SetupScreen {
    Q_OBJECT
public:
    frmText();

    void cmdTab_Click(int previousTab);
    void chkPrintThisArea_Click();
    void cmdFont_Click();
    void cmdInsert_Click();
    void lstInsert_DblClick();

    int currentTab() const { return tab_; }
    const Layout_Rec& working(int k) const { return work_[size_t(k)]; }

    QLabel* lblHeading;
    QTabWidget* cmdTab;
    std::array<QPlainTextEdit*, 3> txtTab{};
    QCheckBox* chkPrintThisArea;
    QPushButton* cmdFont;
    QListWidget* lstInsert;
    QPushButton* cmdInsert;
    QLabel* lblInsertHelp;

protected:
    void Form_Load() override;
    bool ValidateScreen() override;
    bool IsScreenChanged() override;
    void StoreScreen() override;

private:
    void LoadTextScreen();
    void ShowTextArea();
    void ApplyTextAreaFont(int k);
    bool CheckTextScreenSpelling();

    std::array<Layout_Rec, 3> work_{};
    int tab_ = 0;
};

} // namespace pagewright
