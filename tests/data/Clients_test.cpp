// Clients: add, update, list, delete with everything below, and the client's photo.
#include "core/modService.h"
#include "data/AppraisalSchema.h"
#include "data/StoredPictures.h"
#include "data/TableFamily.h"
#include "data/TransactionGuard.h"
#include "tests/data/DataFixture.h"

using namespace test;
using platform::dao::DaoError;

namespace {

// The tests share the program's global state: a record goes in and out through CurrentClient,
// lists through ClientList, and rows are checked directly in AppraisalDatabase. The constructor
// opens a fresh database, so each test starts without clients.
class ClientsTest : public DataFixture {
protected:
    ClientsTest() { openFresh(); }

    // A new client as the client screen leaves it.
    static Client_Rec newClient(const QString& first, const QString& last) {
        Client_Rec c;
        // Stands for a client that has no id yet; adding it puts the real one, above 0, in its
        // place.
        c.numClient_Id = -1;
        c.txtDate = ShortDateText(QDate(2020, 3, 5));
        c.numYear = 2020;
        c.numMonth = 3;
        c.numDay = 5;
        // Starts out equal to the creation date, so a test can tell when the update date was
        // stamped anew.
        c.txtU_Date = c.txtDate;
        c.numU_Year = 2020;
        c.numU_Month = 3;
        c.numU_Day = 5;
        c.txtFirst = first;
        c.txtLast = last;
        c.txtZip = QStringLiteral("10001");
        c.txtComments = QStringLiteral("Comes every spring.");
        return c;
    }

    // AddClientRecord takes its input from CurrentClient and leaves the new id there. The added
    // client stays current afterwards, and some tests go on from it without reading it again.
    int32_t add(const Client_Rec& c) {
        CurrentClient = c;
        AddClientRecord();
        return CurrentClient.numClient_Id;
    }

    // The listed clients as "Last, First" in list order.
    QStringList list(const QString& criteria, bool byZip = false) {
        // Reading the list overwrites CurrentClient row by row, so a caller that still needs its
        // record must set it again afterwards.
        byZip ? SelectClientListByZip(criteria) : SelectClientList(criteria);
        QStringList out;
        const int n = ClientList.recordCount();
        for (int i = 0; i < n; ++i) {
            // Reading does not move the list on; without the moveNext below, the first client
            // would be repeated.
            ReadClientListRecord();
            out << CurrentClient.txtLast + QStringLiteral(", ") + CurrentClient.txtFirst;
            ClientList.moveNext();
        }
        CloseRecordset(ClientList);
        return out;
    }

    // With no criteria it counts the whole table.
    int rows(std::string_view table, const QString& criteria = {}) {
        return AppraisalDatabase.countRows(data::NameText(table), criteria);
    }
};

} // namespace

TEST_F(ClientsTest, AddedClientKnowsItsIdAtOnceAndKeepsItsCreationDate) {
    CurrentClient = newClient(QStringLiteral("Ann"), QStringLiteral("Lee"));
    int32_t idSeenWhileWriting = 0;
    // Calls the table family directly instead of AddClientRecord, because only from inside the
    // write callback can the test see whether the id is already set when the fields are written.
    data::TableFamily(data::schema::names::Clients)
        .add(
            [&](platform::dao::Recordset& rs) {
                idSeenWhileWriting = CurrentClient.numClient_Id;
                WriteClientRecord(rs);
            },
            &CurrentClient.numClient_Id);
    EXPECT_GT(idSeenWhileWriting, 0);
    EXPECT_EQ(CurrentClient.numClient_Id, idSeenWhileWriting);
    const int32_t second = add(newClient(QStringLiteral("Bob"), QStringLiteral("Ray")));
    EXPECT_NE(second, idSeenWhileWriting);

    // Blanks the record so that the values checked below can only come from the database. The
    // stale comment is there to show that reading a list row clears it.
    CurrentClient = Client_Rec{};
    CurrentClient.numClient_Id = idSeenWhileWriting;
    CurrentClient.txtComments = QStringLiteral("stale");
    SelectClientList(ClientKeyCriteria());
    ASSERT_EQ(ClientList.recordCount(), 1);
    ReadClientListRecord();
    EXPECT_EQ(CurrentClient.txtFirst, QStringLiteral("Ann"));
    EXPECT_EQ(CurrentClient.txtDate, ShortDateText(QDate(2020, 3, 5)));
    EXPECT_EQ(CurrentClient.numYear, 2020);
    // The record was given 5 March 2020 as its update date, so finding the clock's date proves
    // that adding replaced it, while the creation date above was left alone.
    EXPECT_EQ(CurrentClient.txtU_Date, ShortDateText(clock.date)) << "stamped today";
    EXPECT_EQ(CurrentClient.numU_Day, clock.date.day());
    EXPECT_EQ(CurrentClient.txtComments, QString()) << "a list row is not yet complete";
    // The second step of reading a client: it fills in the comments and the photo for the id that
    // the list row supplied.
    ASSERT_TRUE(ReadClientPictureAndComments());
    EXPECT_EQ(CurrentClient.txtComments, QStringLiteral("Comes every spring."));
    EXPECT_EQ(CurrentClient.numPicture, 0);
    EXPECT_EQ(CurrentClient.txtPicture, QString());
}

TEST_F(ClientsTest, UpdateStampsTodayUnlessUpdateDatesAreKept) {
    add(newClient(QStringLiteral("Ann"), QStringLiteral("Lee")));
    const int32_t id = CurrentClient.numClient_Id;
    for (int16_t keep : {int16_t(0), kTrue}) {
        // Moves today on before each pass, so the stamp expected now differs from the one written
        // in the pass before.
        clock.date = clock.date.addDays(1);
        KeepUpdateDates = keep;
        // Set again in each pass, since the first update replaces these values with today's.
        CurrentClient.txtU_Date = ShortDateText(QDate(2021, 1, 2));
        CurrentClient.numU_Year = 2021;
        CurrentClient.numU_Month = 1;
        CurrentClient.numU_Day = 2;
        CurrentClient.txtCity = QStringLiteral("Reno");
        ASSERT_TRUE(UpdateClientRecord());
        const QString expected =
            keep == kTrue ? ShortDateText(QDate(2021, 1, 2)) : ShortDateText(clock.date);
        EXPECT_EQ(CurrentClient.txtU_Date, expected) << "the record shows what was written";
        // Keeps only the id, so that the second round of checks sees the stored row and not what
        // the update left in memory.
        CurrentClient = Client_Rec{};
        CurrentClient.numClient_Id = id;
        SelectClientList(ClientKeyCriteria());
        ReadClientListRecord();
        CloseRecordset(ClientList);
        EXPECT_EQ(CurrentClient.txtU_Date, expected);
        EXPECT_EQ(CurrentClient.txtDate, ShortDateText(QDate(2020, 3, 5)));
        EXPECT_EQ(CurrentClient.txtCity, QStringLiteral("Reno"));
    }
    // No row has this id. Update, delete and read must each report false, and the one real client
    // must still be there.
    CurrentClient.numClient_Id = id + 100;
    EXPECT_FALSE(UpdateClientRecord());
    EXPECT_FALSE(DeleteClientRecord());
    EXPECT_FALSE(ReadClientPictureAndComments());
    EXPECT_EQ(rows(data::schema::names::Clients), 1);
}

TEST_F(ClientsTest, ListsByNamePrefixInNameOrderIgnoringCase) {
    add(newClient(QStringLiteral("Bob"), QStringLiteral("smith")));
    add(newClient(QStringLiteral("ann"), QStringLiteral("Smith")));
    add(newClient(QStringLiteral("Cy"), QStringLiteral("SMITHERS")));
    add(newClient(QStringLiteral("Dee"), QStringLiteral("Jones")));
    add(newClient(QStringLiteral("Eve"), QStringLiteral("Sm%th")));
    // Two clients share a last name apart from case, so the first name decides: "ann" comes before
    // "Bob" although its letter is small. "Sm%th" does not start with "smi" and stays out.
    EXPECT_EQ(list(platform::dao::literalPrefixCriteria(u"txtLast", u"SMI")),
              (QStringList{QStringLiteral("Smith, ann"), QStringLiteral("smith, Bob"),
                           QStringLiteral("SMITHERS, Cy")}));
    // The percent sign must count as a plain character. As a wildcard it would bring in all four
    // names that begin with "sm".
    EXPECT_EQ(list(platform::dao::literalPrefixCriteria(u"txtLast", u"sm%")),
              QStringList{QStringLiteral("Sm%th, Eve")});
    EXPECT_EQ(list(QString()).size(), 5);
    EXPECT_EQ(list(QString()).first(), QStringLiteral("Jones, Dee"));
}

TEST_F(ClientsTest, ListsByZip) {
    Client_Rec a = newClient(QStringLiteral("A"), QStringLiteral("Zed"));
    a.txtZip = QStringLiteral("90210");
    Client_Rec b = newClient(QStringLiteral("B"), QStringLiteral("Abe"));
    b.txtZip = QStringLiteral("10001");
    // Added with the higher zip code first, so a list in order of entry would fail.
    add(a);
    add(b);
    EXPECT_EQ(list(QString(), true),
              (QStringList{QStringLiteral("Abe, B"), QStringLiteral("Zed, A")}));
}

TEST_F(ClientsTest, DeletingAClientRemovesItsItemsAndEveryRowBelowThemOnly) {
    const int32_t gone = add(newClient(QStringLiteral("Ann"), QStringLiteral("Lee")));
    const int32_t kept = add(newClient(QStringLiteral("Bob"), QStringLiteral("Ray")));
    // Two items per client, with a row in every table below the item.
    const auto& below =
        data::schema::TablesBelow(data::schema::AppraisalTable(data::schema::names::Clients));
    // The second client gets the same rows as the first, so a delete that reaches too far shows up
    // as a missing row.
    for (int32_t client : {gone, kept}) {
        for (int item = 0; item < 2; ++item) {
            auto rs = AppraisalDatabase.openRecordset(QStringLiteral("2Jewelry"));
            rs.addNew();
            // The counter has its value as soon as addNew is called, so the id is read before
            // update stores the row.
            const int32_t itemId = rs.getInt32("numJewelry_ID");
            rs.setValue("numClient_Id", client);
            rs.update();
            for (const auto* table : below) {
                // Skips the items themselves, which are in this list too and were added just
                // above.
                if (table->level() < 3)
                    continue;
                auto child = AppraisalDatabase.openRecordset(data::NameText(table->name));
                child.addNew();
                // Only the client and item keys are filled in. The rows of level 4 thus name no
                // owner at level 3 and must still go with the client.
                child.setValue("numClient_Id", client);
                child.setValue("numJewelry_Id", itemId);
                child.update();
            }
        }
    }
    CurrentClient.numClient_Id = gone;
    ASSERT_TRUE(DeleteClientRecord());
    // The delete must have closed its own transaction, or later changes would hang on one left
    // open.
    EXPECT_EQ(platform::dao::DBEngine().transactionLevel(), 0);
    for (const auto* table : below) {
        EXPECT_EQ(rows(table->name, QStringLiteral("numClient_Id = %1").arg(gone)), 0)
            << table->name;
        // Two items with one row each per table make 2, and the item table itself also holds 2.
        EXPECT_EQ(rows(table->name, QStringLiteral("numClient_Id = %1").arg(kept)), 2)
            << table->name;
    }
    EXPECT_EQ(rows(data::schema::names::Clients), 1);
}

TEST_F(ClientsTest, PhotoRoundTripsThroughTheDatabaseIntoThePictureFolder) {
    const QByteArray photo = somePictureBytes(10000);
    Client_Rec c = newClient(QStringLiteral("Ann"), QStringLiteral("Lee"));
    c.numPicture = kTrue;
    // The name has two dots and a capital extension: the exported file below is "client.PNG", so
    // only the part after the last dot is kept, with its case.
    c.txtPicture = programDir.write(QStringLiteral("chosen/Ann.Photo.PNG"), photo);
    const int32_t id = add(c);

    CurrentClient = Client_Rec{};
    CurrentClient.numClient_Id = id;
    ASSERT_TRUE(ReadClientPictureAndComments());
    const QString exported = programDir.file(QStringLiteral("BMPS/client.PNG"));
    EXPECT_EQ(CurrentClient.numPicture, kTrue);
    EXPECT_EQ(CurrentClient.txtPicture, exported);
    EXPECT_EQ(fileBytes(exported), photo);

    // Saving again stores the exported copy: the stored bytes never change.
    ASSERT_TRUE(UpdateClientRecord());
    // Removes the exported copy so that the next read has to write it again from the stored bytes.
    QFile::remove(exported);
    ASSERT_TRUE(ReadClientPictureAndComments());
    EXPECT_EQ(fileBytes(exported), photo);

    // Without the flag the path is emptied and the stored bytes stay unread.
    CurrentClient.numPicture = 0;
    ASSERT_TRUE(UpdateClientRecord());
    EXPECT_EQ(CurrentClient.txtPicture, QString());
    // Looks at the row itself: clearing the flag empties the path but leaves the photo's bytes in
    // place.
    auto rs = AppraisalDatabase.openRecordset(QStringLiteral("1Clients"), ClientKeyCriteria());
    EXPECT_EQ(rs.getText("txtPicture"), QString());
    EXPECT_EQ(rs.getBytes("picPicture"), photo);
    rs.close();
    // The file must be gone first, or the last check could not tell an old export from a new one.
    QFile::remove(exported);
    ASSERT_TRUE(ReadClientPictureAndComments());
    EXPECT_EQ(CurrentClient.txtPicture, QString());
    EXPECT_FALSE(QFile::exists(exported));
}

TEST_F(ClientsTest, MissingPhotoIsStoredAsAnEmptyPictureAndTheClientIsSaved) {
    Client_Rec c = newClient(QStringLiteral("Ann"), QStringLiteral("Lee"));
    c.numPicture = kTrue;
    // Nothing is ever written at this path, so the photo cannot be read when the client is added.
    c.txtPicture = programDir.file(QStringLiteral("gone.jpg"));
    CurrentClient = c;
    {
        data::TransactionGuard guard;
        guard.keep(CurrentClient);
        AddClientRecord();
        guard.commit();
    }
    EXPECT_GT(CurrentClient.numClient_Id, 0);
    EXPECT_EQ(rows(data::schema::names::Clients), 1);
    auto rs = AppraisalDatabase.openRecordset(QStringLiteral("1Clients"), ClientKeyCriteria());
    // The missing file does not stop the add: the row is there with empty picture bytes. In Qt a
    // null and an empty byte array compare equal, so this accepts either.
    EXPECT_EQ(rs.getBytes("picPicture"), QByteArray());
    // The guard has left its scope after the commit, so no transaction may still be open.
    EXPECT_EQ(platform::dao::DBEngine().transactionLevel(), 0);
}
