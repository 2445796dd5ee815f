#pragma once
// The limiting-conditions screen of the setup: one text per appraisal type, on eleven tabs
// in two rows, each shown in the limiting-conditions section's font, with the placeholder
// insert list. Texts are kept with CR LF, and only when changed; Finish checks the spelling
// of the changed texts, from the tab shown onwards, round all eleven.
#include "core/records.h"
#include "pagewright/SetupScreen.h"

#include <array>
#include <functional>
#include <vector>

class QButtonGroup;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace pagewright {

// A tab control whose tabs stand in rows of `perRow`, over the pages.
class TabRows : public QWidget {
    Q_OBJECT
public:
    TabRows(QWidget* parent, const QStringList& captions, int perRow, int rowHeight);
    int count() const { return int(tabs_.size()); }
    int currentIndex() const;
    void setCurrentIndex(int index);
    QWidget* widget(int index) const;
    QString tabText(int index) const;
    QPushButton* tab(int index) const { return tabs_[size_t(index)]; }
    // Places the tabs in their rows and the pages under them, to the control's size.
    void layOutTabs() { layOut_(); }

signals:
    void currentChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::function<void()> layOut_;
    QButtonGroup* group_;
    QStackedWidget* stack_;
    std::vector<QPushButton*> tabs_;
};

class frmText0 : public SetupScreen {
    Q_OBJECT
public:
    static constexpr int kTexts = kLimitingConditionsTextCount;

    frmText0();

    void cmdTab_Click(int previousTab);
    void cmdInsert_Click();
    void lstInsert_DblClick();

    int currentTab() const { return tab_; }

    QLabel* lblHeading;
    TabRows* cmdTab;
    std::array<QPlainTextEdit*, kTexts> txtTab{};
    QListWidget* lstInsert;
    QPushButton* cmdInsert;
    QLabel* lblInsertHelp;

protected:
    void Form_Load() override;
    bool ValidateScreen() override;
    bool IsScreenChanged() override;
    void StoreScreen() override;

private:
    void LoadConditionsScreen();
    bool CheckConditionsSpelling();

    int tab_ = 0;
};

} // namespace pagewright
