#pragma once
// Selection by client: the beginnings of the last name, first name and telephone number
// select clients; every item of every selected client becomes a row of the report list.
// Opened from the introduction menu with return code 1; opens the list with code 0, so it is
// shown again, its entries unchanged, when the list is done.
#include "platform/widgets/Form.h"

#include <QString>
#include <QVariantList>

class QLineEdit;
class QPushButton;

namespace reports {

// A client search as the database layer takes it: the criteria text with a placeholder per
// box ("txtLast LIKE ? AND txtFirst LIKE ?") and the patterns bound to them.
struct ClientCriteria {
    QString text;
    QVariantList values;
};
// One clause per box whose text without leading blanks is not empty, in the order last name,
// first name, telephone, joined by " AND ": a prefix match of the text taken literally
// (trailing blanks kept; "*", "?", "#" and "[" matched as themselves, as every other
// character is), case ignored. All boxes empty: no criteria, every client.
ClientCriteria ClientSearchCriteria(const QString& last, const QString& first,
                                    const QString& telephone);

class frmClient : public platform::Form {
    Q_OBJECT
public:
    frmClient();

    void cmdFindC_Click();
    void cmdCancel_Click();
    // False, with warning "Quo1" naming the box and the focus on it, when a box holds a
    // double quote; the boxes are examined from the last name down.
    bool CheckClientCriteria();

    QLineEdit* txtLast;
    QLineEdit* txtFirst;
    QLineEdit* txtTelephone;
    QPushButton* cmdFindC;
    QPushButton* cmdCancel;

protected:
    void Form_Load() override;
};

} // namespace reports
