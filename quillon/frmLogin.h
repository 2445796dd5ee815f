#pragma once
// The appraiser login: lists the appraisers of the parameter database, signs one in with
// a password, adds new appraisers and deletes them. The first screen of the program; once
// an appraiser is signed in the introduction menu takes its place.
#include "common/ListGrid.h"
#include "core/records.h"
#include "platform/widgets/Form.h"

#include <QString>
#include <cstdint>
#include <vector>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QLabel;

namespace platform {
class FlexGrid;
}

namespace quillon {

class frmLogin : public platform::Form {
    Q_OBJECT
public:
    frmLogin();

    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdCancel_Click();
    void grdLogins_Click();
    void grdLogins_DblClick();

    // The screen's list: the number of logins and their records, numbered from 1 in the
    // order of the grid rows.
    int16_t loginCount() const { return loginCount_; }
    const Login_Rec& login(int row) const { return logins_[size_t(row)]; }
    // The grid row that carries the row marker, -1 for none.
    int markerRow() const { return marker_.row(); }

    QGroupBox* pnlNew;
    QLineEdit* txtName;
    QLineEdit* txtPassword;
    QPushButton* cmdAdd;
    QGroupBox* pnlLogins;
    platform::FlexGrid* grdLogins;
    QLineEdit* txtcheckPass;
    QPushButton* cmdUpdate;
    QPushButton* cmdDelete;
    QPushButton* cmdCancel;

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    // Writes one cell of the current row, widening its column to fit the text.
    void writeCell(int col, const QString& text);
    // Writes grid row `row` from the screen's list: number, marker, name.
    void writeRow(int row);
    void signIn();

    int16_t loginCount_ = 0;
    std::vector<Login_Rec> logins_{1}; // entry 0 unused
    RowMarker marker_{nullptr};
};

} // namespace quillon
