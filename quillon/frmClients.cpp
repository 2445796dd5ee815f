/*
 * Searches the client table by up to three text beginnings and keeps the records found in listed_,
 * where index and grid row are the same number. A search runs from cmdFind_Click through the
 * ClientList recordset into fillGrid, which copies the records, and writeRows, which shows them.
 * Select and Delete take the grid's current row, check it against listedCount_ and copy that entry
 * into the shared CurrentClient, which the data layer and the client record screen work on. Grid
 * rows, listed_, listedCount_ and the marker must therefore change together. The list panel is
 * visible only while there is something to list.
 */
#include "quillon/frmClients.h"

#include "common/ScreenNames.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modInput.h"
#include "data/Clients.h"
#include "data/ReportRows.h"
#include "data/modDB.h"
#include "platform/widgets/FlexGrid.h"
#include "common/ListGrid.h"
#include "common/ScreenParts.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>

namespace quillon {
namespace {

// Left edge of the three panels, in twips. resizeEvent reads it back in pixels from the position
// of pnlClients and keeps the same distance on the right.
constexpr int kMargin = 120;

// The screen's icon: a card with a head and shoulders.
QPixmap clientsIcon() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 40, 110), 1));
    p.setBrush(QColor(250, 245, 225));
    p.drawRect(QRectF(0.5, 2.5, 15, 11));
    p.setBrush(QColor(90, 120, 190));
    p.drawEllipse(QRectF(3, 4.5, 4, 4));
    // Qt counts angles in sixteenths of a degree, counterclockwise from three o'clock, so 0 to 180
    // * 16 is the upper half of the ellipse: the shoulders, closed by a straight line.
    p.drawChord(QRectF(2, 8.5, 6, 8), 0, 180 * 16);
    p.drawLine(QPointF(9.5, 6), QPointF(13.5, 6));
    p.drawLine(QPointF(9.5, 9), QPointF(13.5, 9));
    return pm;
}

QLineEdit* searchBox(QWidget* parent, const char* name, int maxLength) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setMaxLength(maxLength);
    SetupSelectAllOnFocus(t);
    return t;
}

// Strips the space character only; a tab stays. Text made up of blanks alone gives an empty
// string, so such a box adds no condition to the search.
QString withoutLeadingBlanks(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

} // namespace

// For example, last " Smi", first "" and telephone "555" give two conditions, txtLast LIKE the
// quoted Smi* and txtTelephone LIKE the quoted 555*, joined by AND.
QString ClientSearchCriteria(const QString& last, const QString& first, const QString& telephone) {
    // The entries hold references to the parameters, not copies, so the table must not outlive
    // this call.
    const struct {
        const char* column;
        const QString& text;
    } boxes[] = {{"txtLast", last}, {"txtFirst", first}, {"txtTelephone", telephone}};
    QStringList conditions;
    for (const auto& box : boxes) {
        const QString prefix = withoutLeadingBlanks(box.text);
        if (!prefix.isEmpty())
            conditions << QLatin1String(box.column) + QStringLiteral(" LIKE ") +
                              platform::dao::quoteText(prefix + QLatin1Char('*'));
    }
    return conditions.join(QStringLiteral(" AND "));
}

frmClients::frmClients() {
    setWindowTitle(QStringLiteral("QUILLON - Clients"));
    setWindowIcon(QIcon(clientsIcon()));
    // The smallest width and height with the list shown, in twips, separated by one backslash.
    // Form_Load splits the text at that character.
    setProperty("Tag", QStringLiteral("9015\\5985"));

    fraSpace = new QGroupBox(this);
    fraSpace->setObjectName(QStringLiteral("fraSpace"));
    place(fraSpace, kMargin, 60, 8655, 2400);
    place(makeLabel(fraSpace, QStringLiteral("Enter client search criteria")), 120, 180, 3600, 255);
    // Both mode labels occupy the same place, so at most one may be visible; Form_Load shows the
    // one whose index equals EditMode. Label 0 has no text, so mode 0 looks as if there were none.
    for (int i = 0; i < 2; ++i) {
        lblProcess_Mode[i] = makeLabel(fraSpace, QString());
        lblProcess_Mode[i]->setObjectName(QStringLiteral("lblProcess_Mode_%1").arg(i));
        place(lblProcess_Mode[i], 3840, 180, 4680, 255);
        lblProcess_Mode[i]->hide();
    }
    lblProcess_Mode[1]->setText(QStringLiteral("- destination for COPY ITEM operation"));
    place(makeLabel(fraSpace, QStringLiteral("Search by")), 120, 540, 1000, 255);
    txtLast = searchBox(fraSpace, "txtLast", 80);
    txtFirst = searchBox(fraSpace, "txtFirst", 80);
    txtTelephone = searchBox(fraSpace, "txtTelephone", 30);
    const struct {
        const char* caption;
        QLineEdit* box;
        bool andOr;
    } rows[] = {{"Last Name:", txtLast, true},
                {"First Name:", txtFirst, true},
                {"Telephone:", txtTelephone, false}};
    // The boxes start at 510, 930 and 1350; their captions sit 30 lower to line up with the text
    // inside the boxes.
    int top = 510;
    for (const auto& row : rows) {
        place(makeLabel(fraSpace, QString::fromLatin1(row.caption)), 1200, top + 30, 1440, 255);
        place(row.box, 2700, top, 2880, 330);
        if (row.andOr)
            place(makeLabel(fraSpace, QStringLiteral("and/or")), 5700, top + 30, 700, 255);
        top += 420;
    }
    cmdFind = makeButton(fraSpace, "cmdFind", QStringLiteral("&Find Now"));
    place(cmdFind, 6840, 480, 1575, 420);
    cmdAdd = makeButton(fraSpace, "cmdAdd", QStringLiteral("&New"));
    place(cmdAdd, 6840, 1020, 1575, 420);
    QLabel* hint = makeLabel(
        fraSpace, QStringLiteral("To add a new client click on the New command below. To find a "
                                 "client enter minimum search criteria (usually the beginning "
                                 "of the last name) then click on Find Now."));
    hint->setWordWrap(true);
    place(hint, 120, 1800, 8400, 510);

    pnlClients = new QGroupBox(this);
    pnlClients->setObjectName(QStringLiteral("pnlClients"));
    place(pnlClients, kMargin, 2520, 8655, 2640);
    place(makeLabel(pnlClients, QStringLiteral("Select client and function")), 120, 240, 4000, 255);
    cmdUpdate = makeButton(pnlClients, "cmdUpdate", QStringLiteral("&Select"));
    place(cmdUpdate, 5640, 150, 1335, 420);
    cmdDelete = makeButton(pnlClients, "cmdDelete", QStringLiteral("&Delete"));
    place(cmdDelete, 7080, 150, 1335, 420);
    grdClients = new platform::FlexGrid(pnlClients);
    grdClients->setObjectName(QStringLiteral("grdClients"));
    place(grdClients, 120, 690, 8415, 1830);
    marker_ = new RowMarker(grdClients);

    pnlCommands = new QWidget(this);
    pnlCommands->setObjectName(QStringLiteral("pnlCommands"));
    place(pnlCommands, kMargin, 5160, 8655, 600);
    cmdCancel = makeButton(pnlCommands, "cmdCancel", QStringLiteral("&Cancel"));
    place(cmdCancel, 7080, 90, 1335, 420);

    setDefaultButton(cmdFind);
    setCancelButton(cmdCancel);

    connect(cmdFind, &QPushButton::clicked, this, &frmClients::cmdFind_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmClients::cmdAdd_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmClients::cmdUpdate_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmClients::cmdDelete_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmClients::cmdCancel_Click);
    connect(grdClients, &platform::FlexGrid::Click, this, &frmClients::grdClients_Click);
    connect(grdClients, &platform::FlexGrid::DblClick, this, &frmClients::grdClients_DblClick);
    FollowKeyboardRow(grdClients);
    // The marker stays on the row that Select and Delete act on, however the user moved.
    connect(grdClients, &platform::FlexGrid::RowColChange, this,
            [this] { marker_->showOn(grdClients->Row()); });
}

// This body runs before the base class deletes the child widgets, so the grid still exists while
// its marker is destroyed.
frmClients::~frmClients() { delete marker_; }

int frmClients::markerRow() const { return marker_->row(); }

// The minimum size must be read before showList, which sizes the screen from it.
void frmClients::Form_Load() {
    const QStringList size = property("Tag").toString().split(QLatin1Char('\\'));
    minWidth_ = size.value(0).toInt();
    minHeight_ = size.value(1).toInt();
    setSizeTwips(minWidth_, minHeight_);
    marker_->reset();
    for (int i = 0; i < 2; ++i)
        lblProcess_Mode[i]->setVisible(i == EditMode);
    showList(false);

    SetupGrid(grdClients, 10);
    grdClients->setCellPicture(clientsIcon());
    const char* headers[] = {"Last Name", "First Name", "MI",        "Street", "City",
                             "State",     "Zip Code",   "Telephone", "Date"};
    // Headers begin at column 1; column 0 holds the row number. The order here must match the
    // column numbers in writeRows and in the delete question.
    for (int c = 1; c <= 9; ++c)
        WriteGridCell(grdClients, c, QString::fromLatin1(headers[c - 1]));
    grdClients->setRow(1);
    listedCount_ = 0;
}

// Switches between the full screen and the short one without the list. The panel's visibility is
// set first because the size change below can call resizeEvent, which lays out the list only when
// it is not hidden.
void frmClients::showList(bool show) {
    const int listTop = platform::toTwips(pnlClients->y());
    const int commandsHeight = platform::toTwips(pnlCommands->height());
    // Outer heights: the screen's frame is counted in them (see platform::Form).
    pnlClients->setVisible(show);
    if (show) {
        // QRect::bottom() is the last pixel row inside the panel, so the commands start one below
        // it.
        pnlCommands->move(pnlCommands->x(), pnlClients->geometry().bottom() + 1);
        setMinimumSizeTwips(minWidth_, minHeight_);
        setSizeTwips(std::max(widthTwips(), minWidth_),
                     std::max(listTop + platform::toTwips(pnlClients->height()) + commandsHeight,
                              minHeight_));
    } else {
        pnlCommands->move(pnlCommands->x(), pnlClients->y());
        // The minimum has to go before the size shrinks. With the list top at 2520 and commands
        // 600 high the short screen is 3720 twips, which a minimum of 5985 would not allow.
        setMinimumSizeTwips(0, 0);
        setSizeTwips(widthTwips(), listTop + 2 * commandsHeight);
    }
    CenterFormInMdi(this);
}

void frmClients::resizeEvent(QResizeEvent* event) {
    platform::Form::resizeEvent(event);
    // isHidden looks at the panel's own flag, so the layout also works while the screen itself is
    // not yet displayed.
    if (pnlClients->isHidden())
        return;
    const int margin = pnlClients->x();
    const int width = std::max(event->size().width() - 2 * margin, 1);
    // The lower limit is the grid's top plus the margin, so the grid height computed below cannot
    // become negative however low the window gets.
    const int listHeight = std::max(
        event->size().height() - pnlClients->y() - pnlCommands->height(), grdClients->y() + margin);
    pnlClients->resize(width, listHeight);
    fraSpace->resize(width, fraSpace->height());
    grdClients->resize(width - grdClients->x() - margin, listHeight - grdClients->y() - margin);
    pnlCommands->move(pnlCommands->x(), pnlClients->geometry().bottom() + 1);
}

void frmClients::cmdFind_Click() {
    if (!CheckNoDoubleQuotes(
            {{txtLast, "Last Name"}, {txtFirst, "First Name"}, {txtTelephone, "Telephone"}}))
        return;
    const platform::Hourglass hourglass;
    const QString criteria =
        ClientSearchCriteria(txtLast->text(), txtFirst->text(), txtTelephone->text());
    try {
        SelectClientList(criteria);
        const int found = ClientList.recordCount();
        // The limit is applied before the narrowing: 5000 fits in 16 bits, whereas a count of
        // 70000 cast first would wrap to 4464.
        listedCount_ = int16_t(std::min(found, kMaxListed));
        if (found == 0)
            ShowWarningMessage(criteria.isEmpty() ? msg::DB17 : msg::DB3);
        else if (found > kMaxListed)
            ShowWarningMessage(msg::DB5, QStringLiteral(" %1: %2").arg(found).arg(kMaxListed));
        fillGrid();
    } catch (const platform::dao::DaoError& error) {
        // The failure may have come halfway through fillGrid. A count of 0 sends the second call
        // down its empty branch, which clears and hides the list without reading the recordset
        // again.
        listedCount_ = 0;
        fillGrid();
        ShowDatabaseFailure(error);
    }
    // Reached after success and after a handled failure. The list no longer needs the recordset,
    // since fillGrid has copied the records.
    CloseRecordset(ClientList);
}

void frmClients::fillGrid() {
    // The marker of the earlier list goes with its rows: row 1 stays and must not keep it.
    marker_->clear();
    // Shrinking to two rows first drops the earlier list's other rows. The new size is the header,
    // one row per client and a blank row at the end: 3 clients give 5 rows, and Select on blank
    // row 4 starts a new client.
    grdClients->setRows(2);
    grdClients->setRows(listedCount_ + 2);
    // A client whose stored value its full reading refuses (a date part no screen writes)
    // lists by its names, without dates; one whose id itself is refused is left out, and its
    // appraisals are named.
    std::vector<LeftOutRow> leftOut;
    if (listedCount_ > 0) {
        // The dummy entry 0 stands for the header row, so listed_[row] needs no offset.
        listed_.assign(1, Client_Rec{});
        // i counts the records visited, not those kept, and the recordset moves on even when one
        // is left out. Kept clients thus stay without gaps.
        for (int i = 1; i <= listedCount_; ++i, ClientList.moveNext())
            if (data::ReadListedClient(leftOut))
                listed_.push_back(CurrentClient);
        // The count becomes that of the clients kept. It can drop to 0 although the search found
        // records, hence the second test below.
        listedCount_ = int16_t(listed_.size() - 1);
    }
    if (listedCount_ > 0) {
        writeRows();
        showList(true);
    } else {
        listed_.assign(1, Client_Rec{});
        showList(false);
    }
    data::ShowLeftOutAppraisals(leftOut);
}

// Needs at least one listed client, as it ends by making the last one current. It also runs after
// a deletion, where it renumbers column 0.
void frmClients::writeRows() {
    {
        GridFill fill(grdClients);
        for (int row = 1; row <= listedCount_; ++row) {
            const Client_Rec& c = listed_[size_t(row)];
            fill.write(row, 0, QString::number(row));
            const std::pair<int, const QString*> cells[] = {
                {2, &c.txtFirst},  {3, &c.txtMI},        {1, &c.txtLast},
                {4, &c.txtStreet}, {5, &c.txtCity},      {6, &c.txtState},
                {7, &c.txtZip},    {8, &c.txtTelephone}, {9, &c.txtU_Date}};
            for (const auto& [col, text] : cells)
                fill.write(row, col, *text);
        }
    }
    // The last row written is the current one and carries the marker, the current column the
    // last one written.
    CurrentClient = listed_[size_t(listedCount_)];
    marker_->moveTo(listedCount_);
    grdClients->setCol(9);
}

void frmClients::grdClients_Click() { marker_->moveTo(grdClients->Row()); }

void frmClients::grdClients_DblClick() { cmdUpdate_Click(); }

void frmClients::cmdAdd_Click() {
    ResetClientRecord();
    // In copy mode the jewelry record holds the item being copied, so it must survive the start of
    // a new client.
    if (EditMode == 0)
        ResetJewelryRecord();
    openClient();
}

void frmClients::cmdUpdate_Click() {
    const int row = grdClients->Row();
    // Row 0 is the header and rows above listedCount_ are blank; selecting there means a new
    // client.
    if (row < 1 || row > listedCount_) {
        cmdAdd_Click();
        return;
    }
    // Must come before the read below, which takes no argument and completes the current client.
    // If that read fails, the search stays open and the record screen is not shown.
    CurrentClient = listed_[size_t(row)];
    try {
        ReadClientPictureAndComments();
    } catch (const platform::dao::DaoError& error) {
        ShowDatabaseFailure(error);
        return;
    }
    openClient();
}

void frmClients::openClient() { CallForm(screens::frmClient, -1); }

void frmClients::cmdDelete_Click() {
    const int row = grdClients->Row();
    if (row < 1 || row > listedCount_)
        return;
    QString question = GetLabelText(lbl::DeleteEntryHead) + QLatin1Char(' ') +
                       QString::number(row) + QStringLiteral(": ");
    // Builds the name as first, middle, last and skips empty parts, so row 4 with Ann, no initial
    // and Lee reads "4: Ann Lee" between the two label texts.
    for (int col : {2, 3, 1}) {
        const QString text = grdClients->TextMatrix(row, col);
        if (!text.isEmpty())
            question += text + QLatin1Char(' ');
    }
    question += GetLabelText(lbl::DeleteEntryTail);
    if (!ConfirmOperation(question, lbl::DeleteEntryHead))
        return;
    // DeleteClientRecord takes no argument, so the client must be made current first. The list
    // changes only after the database delete succeeded; on failure it still shows the client.
    CurrentClient = listed_[size_t(row)];
    try {
        DeleteClientRecord();
    } catch (const platform::dao::DaoError& error) {
        ShowDatabaseFailure(error);
        return;
    }
    grdClients->RemoveItem(row);
    marker_->rowRemoved(row);
    // Entry 0 is the dummy, so begin() + row is the deleted client itself. Removing row 2 of 4
    // moves clients 3 and 4 to 2 and 3, as in the grid.
    listed_.erase(listed_.begin() + row);
    --listedCount_;
    if (listedCount_ == 0)
        showList(false);
    if (listedCount_ > 0)
        writeRows();
}

void frmClients::cmdCancel_Click() { CloseFormCancel(); }

} // namespace quillon
