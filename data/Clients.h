#pragma once
// The clients: the table 1Clients and the current client CurrentClient.
//
// Every routine works on the database that DatabaseSelector names when it runs and takes
// its input from, and gives its result in, CurrentClient. None opens a transaction except
// DeleteClientRecord, which removes the client with everything below it in one.
#include "platform/dao/Dao.h"

#include <QString>

// Every row of 1Clients, as OpenClientsTable leaves it (the conversion steps walk it).
extern platform::dao::Recordset ClientsTable;
// The list that SelectClientList or SelectClientListByZip leaves open, on its first row;
// the caller walks it with ReadClientListRecord and closes it with CloseRecordset.
extern platform::dao::Recordset ClientList;

void OpenClientsTable();
// The clients that satisfy `criteria` ("" = all), by last name, first name, middle
// initial and zip (text compared without regard to case); `values` fill the criteria's
// placeholders ("txtLast LIKE ?"), so that typed text is bound, never written into it.
void SelectClientList(const QString& criteria, const QVariantList& values = {});
// The same, by zip.
void SelectClientListByZip(const QString& criteria);
// Copies the current row of ClientList into CurrentClient: the id, both dates and the eight
// name and address texts; txtComments becomes "". The photo, the full name and the address
// line keep their values: a list row is not yet a complete client.
void ReadClientListRecord();
// Completes CurrentClient from its row: the photo flag, the photo (exported to
// BMPS/client.<extension>, which txtPicture then names; "" without a photo) and the
// comments. False, changing nothing, when no row has the client's id.
bool ReadClientPictureAndComments();
// Writes CurrentClient into the current row of `rs` (added or being edited): the creation
// date as held, the update date stamped today unless KeepUpdateDates is True (in the record
// too), the texts, the photo flag, the photo imported from txtPicture (without a photo
// txtPicture becomes "" in the row and the record, and the stored bytes stay), the comments.
void WriteClientRecord(platform::dao::Recordset& rs);
// Adds a row for CurrentClient; CurrentClient.numClient_Id is the new id from the moment
// the row is added.
void AddClientRecord();
// Rewrites the row of CurrentClient. False, touching nothing, when no row has its id.
bool UpdateClientRecord();
// Deletes the row of CurrentClient together with the client's items and every row of those
// items, in one transaction (nested in the caller's when there is one). False, touching
// nothing, when no row has its id.
bool DeleteClientRecord();

// "numClient_ID = <id>": the criteria that find CurrentClient.
QString ClientKeyCriteria();
