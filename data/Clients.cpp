/*
 * Moves clients between the rows of their table and the shared record CurrentClient. A client is
 * read in two stages: a list selection gives the dates, name and address row by row, and a second
 * selection by id then adds the photo and the comments. Adding and updating go through one writer,
 * so both store the same columns. The id held in CurrentClient decides which row is completed,
 * updated or deleted, so it has to be set before those calls.
 */
#include "data/Clients.h"

#include "core/records.h"
#include "data/StoredPictures.h"
#include "data/TableFamily.h"
#include "data/TransactionGuard.h"

using data::Field;
using platform::dao::Recordset;

Recordset ClientsTable;
Recordset ClientList;

namespace {

// Built on the first call, so it does not depend on the order in which the static objects of other
// files are initialised.
const data::TableFamily& clients() {
    static const data::TableFamily family{data::schema::names::Clients};
    return family;
}

const QString kSortByName = QStringLiteral("txtLast, txtFirst, txtMI, txtZip");
const QString kSortByZip = QStringLiteral("txtZip");

using F = Field<Client_Rec>;
const std::array<F, 4> kCreationDate = {
    F("numYear", &Client_Rec::numYear), F("numMonth", &Client_Rec::numMonth),
    F("numDay", &Client_Rec::numDay), F::DateText("txtDate", &Client_Rec::txtDate)};
const std::array<F, 4> kUpdateDate = {
    F("numU_Year", &Client_Rec::numU_Year), F("numU_Month", &Client_Rec::numU_Month),
    F("numU_Day", &Client_Rec::numU_Day), F::DateText("txtU_Date", &Client_Rec::txtU_Date)};
const std::array<F, 8> kNameAndAddress = {
    F("txtFirst", &Client_Rec::txtFirst), F("txtMI", &Client_Rec::txtMI),
    F("txtLast", &Client_Rec::txtLast),   F("txtStreet", &Client_Rec::txtStreet),
    F("txtCity", &Client_Rec::txtCity),   F("txtState", &Client_Rec::txtState),
    F("txtZip", &Client_Rec::txtZip),     F("txtTelephone", &Client_Rec::txtTelephone)};

} // namespace

QString ClientKeyCriteria() {
    return data::KeyCriteria({{"numClient_ID", CurrentClient.numClient_Id}});
}

void OpenClientsTable() { ClientsTable = clients().open(); }

void SelectClientList(const QString& criteria, const QVariantList& values) {
    // Closed before the new select runs: should that throw, the list is closed and does not go on
    // showing the earlier rows.
    ClientList.close();
    ClientList = clients().select(criteria, kSortByName, values);
}

void SelectClientListByZip(const QString& criteria) {
    ClientList.close();
    ClientList = clients().select(criteria, kSortByZip);
}

void ReadClientListRecord() {
    CurrentClient.numClient_Id = ClientList.getInt32("numClient_ID");
    data::ReadFields(ClientList, CurrentClient, kCreationDate);
    data::ReadFields(ClientList, CurrentClient, kUpdateDate);
    data::ReadFields(ClientList, CurrentClient, kNameAndAddress);
    // Otherwise the comments of the client completed before would stay with this one.
    CurrentClient.txtComments.clear();
}

bool ReadClientPictureAndComments() {
    Recordset rs = clients().select(ClientKeyCriteria());
    if (rs.eof())
        return false;
    const int16_t flag = rs.getInt16("numPicture");
    QString picture;
    if (flag != 0) {
        picture = data::PictureExportPath(QStringLiteral("client"), rs.getText("txtPicture"));
        data::ExportPictureField(rs, "picPicture", picture);
    }
    // The record changes once the export has returned, so an export that throws leaves the old
    // photo fields in place.
    CurrentClient.numPicture = flag;
    CurrentClient.txtPicture = picture;
    CurrentClient.txtComments = rs.getText("txtComments");
    return true;
}

void WriteClientRecord(Recordset& rs) {
    data::WriteFields(rs, CurrentClient, kCreationDate);
    // Stamping works on the record, from which the next line takes the date, so it has to come
    // first.
    data::StampUpdateDate(CurrentClient);
    data::WriteFields(rs, CurrentClient, kUpdateDate);
    data::WriteFields(rs, CurrentClient, kNameAndAddress);
    data::WriteNumber(rs, "numPicture", int(CurrentClient.numPicture));
    if (CurrentClient.numPicture != 0) {
        data::WriteText(rs, "txtPicture", CurrentClient.txtPicture);
        data::ImportPictureField(rs, "picPicture", CurrentClient.txtPicture);
    } else {
        // ReadClientPictureAndComments goes by the flag, so bytes still in picPicture are not
        // exported.
        CurrentClient.txtPicture.clear();
        data::WriteText(rs, "txtPicture", QString());
    }
    data::WriteText(rs, "txtComments", CurrentClient.txtComments);
}

void AddClientRecord() { clients().add(WriteClientRecord, &CurrentClient.numClient_Id); }

bool UpdateClientRecord() { return clients().update(ClientKeyCriteria(), WriteClientRecord); }

bool DeleteClientRecord() {
    data::TransactionGuard guard;
    const bool found =
        clients().deleteWithRowsBelow({{"numClient_ID", CurrentClient.numClient_Id}});
    guard.commit();
    return found;
}
