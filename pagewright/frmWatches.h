#pragma once
// The watch brand list screen: the brands that the watch screens of the appraisal program
// offer (WatchBrandNames, slots 0 to n with slot n spare). Names are added from a text box
// and removed from a drop-down list that keeps them sorted in the user's language, case ignored
// (the database layer's comparison); duplicates are kept. Finish refuses an empty list ("Brn4")
// and, after an Add or a Remove, stores the names in the list's order.
#include "pagewright/SetupScreen.h"

class QComboBox;
class QGroupBox;

namespace pagewright {

class frmWatches : public SetupScreen {
    Q_OBJECT
public:
    frmWatches();

    void cmdAdd_Click();
    void cmdRemove_Click();

    // The names the list holds, in its order.
    QStringList listedNames() const;

    QGroupBox* Frame1[2];
    QLineEdit* txtBrand;
    QPushButton* cmdAdd;
    QComboBox* lstBrand;
    QPushButton* cmdRemove;

protected:
    void Form_Load() override;
    bool ValidateScreen() override;
    bool IsScreenChanged() override { return changed_; }
    void StoreScreen() override;

private:
    void addSorted(const QString& name);
    bool changed_ = false;
};

} // namespace pagewright
