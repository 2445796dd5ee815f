// Pictures in long-binary columns, and the one rule that names their exported files.
#include "core/modIniErr.h"
#include "data/StoredPictures.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/data/DataFixture.h"

using namespace test;

namespace {
class StoredPicturesTest : public ServicesFixture {};
} // namespace

// The extension is read from what follows the last slash or backslash, and there from the last
// dot: "archive.tar.gz" gives ".gz", with its letter case kept as stored. It counts only as one to
// five plain letters or digits; otherwise the answer is ".bmp". "ring.jpg/.." ends in the part
// "..", whose last dot has nothing after it, so the ".jpg" before the slash is not found.
TEST_F(StoredPicturesTest, ExtensionComesFromTheFileNamePartOnly) {
    const struct {
        const char* stored;
        const char* extension;
    } cases[] = {
        {"C:\\photos\\ring.jpg", ".jpg"},
        {"/home/ann/ring.PNG", ".PNG"},
        {"C:\\photo.dir\\ring", ".bmp"}, // the dot of a folder does not count
        {"/a.b/ring", ".bmp"},
        {"ring.tiff2", ".tiff2"}, // five letters and digits
        {"ring.abcdef", ".bmp"},  // six is too many
        {"ring.", ".bmp"},
        {"ring.j-g", ".bmp"},
        {"ring.jpg/..", ".bmp"},
        {"..\\..\\x.exe\\..", ".bmp"},
        {"ring.é", ".bmp"},
        {"", ".bmp"},
        {"archive.tar.gz", ".gz"},
    };
    // Both texts are decoded as UTF-8, so that the é reaches the rule as one letter outside the
    // plain alphabet.
    for (const auto& c : cases)
        EXPECT_EQ(data::PictureExtension(QString::fromUtf8(c.stored)),
                  QString::fromUtf8(c.extension))
            << c.stored;
}

TEST_F(StoredPicturesTest, ExportPathLiesInsideThePictureFolder) {
    // The export path is built from this global folder, so it is set before the first call.
    folder.folder = programDir.path();
    EXPECT_EQ(data::PictureExportPath(QStringLiteral("client"), QStringLiteral("C:\\x\\a.jpg")),
              programDir.path() + QStringLiteral("/BMPS/client.jpg"));
    // Of the stored name only the extension reaches the path. "passwd" has no dot, so the result
    // is jewelry2.bmp and the "../../etc" is dropped.
    EXPECT_EQ(
        data::PictureExportPath(QStringLiteral("jewelry2"), QStringLiteral("../../etc/passwd")),
        programDir.path() + QStringLiteral("/BMPS/jewelry2.bmp"));
    // The first argument becomes the file's own name, so one holding a path step, or a null one,
    // is refused with an exception rather than altered.
    EXPECT_THROW(data::PictureExportPath(QStringLiteral("../x"), QStringLiteral("a.jpg")),
                 std::invalid_argument);
    EXPECT_THROW(data::PictureExportPath(QString(), QStringLiteral("a.jpg")),
                 std::invalid_argument);
}

namespace {

class PictureFieldsTest : public DataFixture {
protected:
    // The database must be opened before the recordset, which is opened from it and serves the
    // whole test.
    PictureFieldsTest() {
        openFresh();
        rs = AppraisalDatabase.openRecordset(QStringLiteral("1Clients"));
    }
    // This body runs before the base fixture is torn down, so the recordset is closed first.
    ~PictureFieldsTest() override { rs.close(); }

    // Stores `bytes` as the picture of a new row, which stays current.
    void storeRow(const QByteArray& bytes) {
        rs.addNew();
        rs.appendChunk("picPicture", bytes);
        rs.update();
        // In DAO a new row does not become the current one after the update; without this step the
        // export or edit that follows would work on another row.
        rs.setBookmark(rs.lastModified());
    }

    platform::dao::Recordset rs;
};

} // namespace

TEST_F(PictureFieldsTest, ExportWritesExactlyTheStoredBytesOverAnyOlderFile) {
    const QString path = programDir.file(QStringLiteral("BMPS/client.jpg"));
    // The older file has 20000 bytes, more than any size here, so a file that was overwritten but
    // not shortened would fail the comparison.
    for (int size : {10000, 8000, 4000, 1, 0}) {
        const QByteArray bytes = somePictureBytes(size, size);
        programDir.write(QStringLiteral("BMPS/client.jpg"), somePictureBytes(20000, 7));
        storeRow(bytes);
        data::ExportPictureField(rs, "picPicture", path);
        EXPECT_EQ(fileBytes(path), bytes) << size;
        // At size 0 the expected bytes are empty, so existence is checked apart: an empty picture
        // still has to leave a file.
        EXPECT_TRUE(QFile::exists(path)) << size;
    }
}

TEST_F(PictureFieldsTest, AnExportCutShortLeavesNoPartOfAPictureAndSaysWhy) {
    const QString path = programDir.file(QStringLiteral("BMPS/client.jpg"));
    storeRow(somePictureBytes(20000, 3));
    programDir.write(QStringLiteral("BMPS/client.jpg"), somePictureBytes(100, 7));
    // The 20000 bytes run into the limit of 8192 midway through the export. The code is 1 when the
    // picture error was caught and 0 when the export returned as if it had succeeded.
    const test::ChildAnswer answer = test::RunWithFileSizeLimit(8192, [&](QByteArray& out) {
        try {
            data::ExportPictureField(rs, "picPicture", path);
        } catch (const data::PictureFileError& e) {
            out = (e.path() + QLatin1Char('|') + e.reason()).toUtf8();
            return 1;
        }
        return 0;
    });
    ASSERT_TRUE(answer.finished);
    EXPECT_EQ(answer.code, 1) << "a picture cut short was reported as written";
    EXPECT_EQ(answer.text, (path + QStringLiteral("|File too large")).toUtf8());
    // The filter matches "client" anywhere in a name, so neither the partial picture, nor the
    // older 100 bytes, nor a working file named after it may remain.
    EXPECT_EQ(test::FolderEntries(programDir.file(QStringLiteral("BMPS")))
                  .filter(QStringLiteral("client")),
              QStringList());
}

// Opening a record whose picture cannot be put into BMPS (the program folder's disk is full)
// tells the file and the reason, never a bare error number.
TEST_F(PictureFieldsTest, APictureThatCannotBePutInPlaceIsNamedWithItsReason) {
    const QString path = programDir.file(QStringLiteral("BMPS/jewelry1.jpg"));
    storeRow(somePictureBytes(20000, 3));
    const test::ChildAnswer answer = test::RunWithFileSizeLimit(0, [&](QByteArray& out) {
        try {
            // The failure that the test above catches as PictureFileError is caught here as
            // DaoError, so the picture error must remain usable as one for the screens to show it.
            data::ExportPictureField(rs, "picPicture", path);
        } catch (const platform::dao::DaoError& e) {
            ShowDatabaseFailure(e); // as the screens show a record that cannot be opened
            // Without an exception the answer stays empty and the check for DB210 fails, which is
            // why the returned code is not looked at.
            out = (box.last().code + QLatin1Char('|') + box.last().text).toUtf8();
        }
        return 0;
    });
    ASSERT_TRUE(answer.finished);
    const QString text = QString::fromUtf8(answer.text);
    EXPECT_TRUE(text.startsWith(QStringLiteral("DB210|"))) << text.toStdString();
    // The message ends with an empty line, the path and the reason, each on a line of its own.
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\r") + path + QStringLiteral("\rFile too large")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("3051"))) << text.toStdString();
}

TEST_F(PictureFieldsTest, ExportMakesThePictureFolderWhenItIsMissing) {
    // With the folder gone, the export must create it before it can open the file.
    QDir(programDir.file(QStringLiteral("BMPS"))).removeRecursively();
    storeRow(somePictureBytes(50));
    const QString path =
        data::PictureExportPath(QStringLiteral("jewelry1"), QStringLiteral("x.gif"));
    data::ExportPictureField(rs, "picPicture", path);
    EXPECT_EQ(fileBytes(path), somePictureBytes(50));
}

TEST_F(PictureFieldsTest, ImportStoresExactlyTheFileAndRoundTrips) {
    const QByteArray bytes = somePictureBytes(12345);
    const QString file = programDir.write(QStringLiteral("photos/Ring.JPG"), bytes);
    rs.addNew();
    // The exact name first, then the name ignoring case.
    data::ImportPictureField(rs, "picPicture", programDir.file(QStringLiteral("photos/ring.jpg")));
    rs.update();
    rs.setBookmark(rs.lastModified());
    EXPECT_EQ(rs.fieldSize("picPicture"), 12345);
    EXPECT_EQ(rs.getBytes("picPicture"), bytes);
    // The row already holds these 12345 bytes. An import that appended instead of replacing would
    // leave 24690, and the exported file would differ.
    rs.edit();
    data::ImportPictureField(rs, "picPicture", file);
    rs.update();
    const QString out = programDir.file(QStringLiteral("BMPS/client.JPG"));
    data::ExportPictureField(rs, "picPicture", out);
    EXPECT_EQ(fileBytes(out), bytes);
}

TEST_F(PictureFieldsTest, MissingOrEmptyFileImportsAsAnEmptyPicture) {
    const QString missing = programDir.file(QStringLiteral("photos/none.png"));
    const QString empty = programDir.write(QStringLiteral("photos/empty.png"), QByteArray());
    for (const QString& path : {missing, empty}) {
        storeRow(somePictureBytes(50)); // a row that held a picture before
        rs.edit();
        // Neither file may make the import throw, and the 50 bytes stored before must go: a size
        // still at 50 would mean the old picture was left in place.
        data::ImportPictureField(rs, "picPicture", path);
        rs.update();
        rs.setBookmark(rs.lastModified());
        EXPECT_EQ(rs.fieldSize("picPicture"), 0) << path.toStdString();
    }
}
