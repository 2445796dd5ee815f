#pragma once
// The frame of the setup screens that edit lists of texts with program defaults (the
// certificate labels, the terminology): a heading, "Restore labels to program defaults:" with
// "Current &Window" and "&All", and pages of a tab control holding one text box per list
// entry with its default beside it, laid out column by column from a table. A screen gives
// its pages as tables of (list, index, default) and how a box's text is stored.
//
// The boxes work on the entries the list has: a box whose entry is missing (a list shorter
// than the screen) is disabled and takes no part; entries beyond the boxes (a longer list)
// are never touched, so they keep their texts through Finish.
#include "pagewright/SetupScreen.h"

#include <QStringList>
#include <vector>

class QTabWidget;

namespace pagewright {

class DefaultTextsScreen : public SetupScreen {
    Q_OBJECT
public:
    // One box of a page: the entry `index` of `list`, with its program default.
    struct Entry {
        QStringList* list;
        int index;
        const char* defaultText;
    };
    using Column = std::vector<Entry>;

    void cmdRestoreWindow_Click();
    void cmdRestoreAll_Click();
    void cmdTab_Click(int previousPage);

    QLabel* lblHeading;
    QPushButton* cmdRestoreWindow;
    QPushButton* cmdRestoreAll;
    QTabWidget* cmdTab;
    std::vector<QWidget*> pages;

protected:
    // `columnWidth`: the width of a column of boxes, in twips.
    DefaultTextsScreen(const QString& caption, const QString& heading, int columnWidth);

    // Adds a page with its columns of entries, left to right, each top to bottom. The box
    // of an entry is named `boxPrefix`_index, its default label `labelPrefix`_index.
    void addPage(const QString& caption, const std::vector<Column>& columns, const char* boxPrefix,
                 const char* labelPrefix);
    // Sizes the screen around its pages; call after the last page.
    void finishLayout();

    // The box and the default label of a list's entry (nullptr when the screen has none).
    QLineEdit* boxOf(const QStringList* list, int index) const;
    QLabel* labelOf(const QStringList* list, int index) const;

    // How the box shows a stored entry: without its trailing blanks.
    static QString ShownText(const QString& stored);
    // How a box's text is stored.
    virtual QString StoredText(const QString& boxText) const = 0;

    void Form_Load() override;
    bool IsScreenChanged() override;
    void StoreScreen() override;

private:
    struct Box {
        Entry entry;
        int page;
        QLineEdit* box;
        QLabel* label;
    };
    // A list holds its n entries and one spare slot after them.
    bool takesPart(const Box& b) const { return b.entry.index < b.entry.list->size() - 1; }
    void restore(int page);

    std::vector<Box> boxes_;
    int columnWidth_;
    int currentPage_ = 0;
    int tallestColumn_ = 0;
    int widestPage_ = 0;
};

} // namespace pagewright
