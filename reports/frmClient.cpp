/*
 * Turns the three client boxes into a bound prefix search and opens the report list with the
 * result. A click on Find first checks the boxes for double quotes, then builds the criteria text
 * and its values, and hands both to OpenReportList together with the function that selects the
 * clients. The criteria builder touches no screen state, so it depends on nothing but its three
 * arguments.
 */
#include "reports/frmClient.h"

#include "core/MessageCodes.h"
#include "common/ScreenNames.h"
#include "common/ScreenParts.h"
#include "common/TextBoxes.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modInput.h"
#include "data/Clients.h"
#include "data/modDB.h"
#include "platform/Hourglass.h"
#include "reports/modReportRows.h"

#include <QLineEdit>
#include <QPushButton>

namespace reports {
namespace {

// Drops only the space character: a leading tab stays, and a text of nothing but spaces becomes
// empty.
QString withoutLeadingBlanks(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

} // namespace

ClientCriteria ClientSearchCriteria(const QString& last, const QString& first,
                                    const QString& telephone) {
    // The column names come from this fixed table, so typed text never enters the criteria text.
    // The entries hold references to the arguments and are valid only during the call.
    const struct {
        const char* column;
        const QString& text;
    } boxes[] = {{"txtLast", last}, {"txtFirst", first}, {"txtTelephone", telephone}};
    ClientCriteria criteria;
    QStringList clauses;
    for (const auto& box : boxes) {
        // A box of blanks is left out altogether; otherwise its pattern would be a lone "*".
        const QString prefix = withoutLeadingBlanks(box.text);
        if (prefix.isEmpty())
            continue;
        clauses << QLatin1String(box.column) + QStringLiteral(" LIKE ?");
        // The typed text is escaped before the "*" is added, so that only this last star works as
        // a wildcard. Clause and value are added in the same pass, which keeps the nth placeholder
        // with the nth value: last "Smi" and telephone "555" give "txtLast LIKE ? AND txtTelephone
        // LIKE ?".
        criteria.values << QString(platform::dao::escapeLikeText(prefix) + QLatin1Char('*'));
    }
    criteria.text = clauses.join(QStringLiteral(" AND "));
    return criteria;
}

frmClient::frmClient() {
    setWindowTitle(QStringLiteral("QUILLON - Selection by Client"));

    QLabel* hint = makeLabel(this, QStringLiteral("Enter minimum search criteria (usually the "
                                                  "beginning of the last name) then click on "
                                                  "Find by Client."));
    hint->setObjectName(QStringLiteral("lblInstruction"));
    hint->setWordWrap(true);
    QPalette blue = hint->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 192));
    hint->setPalette(blue);
    place(hint, 240, 180, 6480, 510);

    txtLast = makeTextBox(this, "txtLast", 80, false);
    txtFirst = makeTextBox(this, "txtFirst", 80);
    txtTelephone = makeTextBox(this, "txtTelephone", 30);
    const struct {
        QLineEdit* box;
        const char* caption;
        bool andOr;
    } rows[] = {{txtLast, "Last Name:", false},
                {txtFirst, "First Name:", true},
                {txtTelephone, "Telephone:", true}};
    // The rows stand 525 twips apart, at 900, 1425 and 1950. The loop leaves top at 2475, from
    // which the buttons and the window height follow.
    int top = 900;
    for (const auto& row : rows) {
        if (row.andOr)
            place(makeLabel(this, QStringLiteral("and/or")), 240, top + 45, 720, 255);
        QLabel* caption = makeLabel(this, QString::fromLatin1(row.caption));
        caption->setBuddy(row.box);
        place(caption, 1080, top + 45, 1440, 255);
        place(row.box, 2640, top, 4080, 345);
        top += 525;
    }

    cmdFindC = makeButton(this, "cmdFindC", QStringLiteral("Find by &Client"));
    place(cmdFindC, 3360, top + 120, 1800, 420);
    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    place(cmdCancel, 5280, top + 120, 1440, 420);
    setSizeTwips(6960, top + 1200);
    setDefaultButton(cmdFindC);
    setCancelButton(cmdCancel);

    connect(cmdFindC, &QPushButton::clicked, this, &frmClient::cmdFindC_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmClient::cmdCancel_Click);
}

void frmClient::Form_Load() {
    // The list is opened only once this program has it.
    cmdFindC->setEnabled(IsFormRegistered(screens::frmList));
}

bool frmClient::CheckClientCriteria() {
    return CheckNoDoubleQuotes(
        {{txtLast, "Last Name"}, {txtFirst, "First Name"}, {txtTelephone, "Telephone"}});
}

void frmClient::cmdFindC_Click() {
    if (!CheckClientCriteria())
        return;
    const ClientCriteria criteria =
        ClientSearchCriteria(txtLast->text(), txtFirst->text(), txtTelephone->text());
    OpenReportList(ClientList, kSelectionByClient, criteria.text, criteria.values,
                   SelectClientList);
}

void frmClient::cmdCancel_Click() { CloseFormCancel(); }

} // namespace reports
