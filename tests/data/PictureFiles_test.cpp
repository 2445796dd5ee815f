// The one rule that names exported picture files.
#include "data/PictureFiles.h"
#include "tests/support/FakeServices.h"

using namespace test;

namespace {
// Checks how a stored picture path becomes an extension and then an export path. The extension is
// the one thing an export takes from the stored path; the folder comes from the program's settings
// and the base name from the caller.
class PictureFilesTest : public ServicesFixture {};
} // namespace

// Both slash kinds end a folder part, so "ring.jpg/.." leaves "..", with nothing after its last
// dot, and falls back to .bmp.
TEST_F(PictureFilesTest, ExtensionComesFromTheFileNamePartOnly) {
    const struct {
        const char* stored;
        const char* extension;
    } cases[] = {
        {"C:\\photos\\ring.jpg", ".jpg"},
        {"/home/ann/ring.PNG", ".PNG"},
        {"C:\\photo.dir\\ring", ".bmp"},      // the dot of a folder does not count
        {"/a.b/ring", ".bmp"},
        {"ring.tiff2", ".tiff2"},             // five letters and digits
        {"ring.abcdef", ".bmp"},              // six is too many
        {"ring.", ".bmp"},
        {"ring.j-g", ".bmp"},
        {"ring.jpg/..", ".bmp"},
        {"..\\..\\x.exe\\..", ".bmp"},
        {"ring.é", ".bmp"},
        {"", ".bmp"},
        {"archive.tar.gz", ".gz"},
    };
    // The texts are decoded as UTF-8 because one case holds a non-ASCII letter.
    for (const auto& c : cases)
        EXPECT_EQ(data::PictureExtension(QString::fromUtf8(c.stored)),
                  QString::fromUtf8(c.extension))
            << c.stored;
}

TEST_F(PictureFilesTest, ExportPathLiesInsideThePictureFolder) {
    folder.folder = programDir.path();
    EXPECT_EQ(data::PictureExportPath(QStringLiteral("client"), QStringLiteral("C:\\x\\a.jpg")),
              programDir.path() + QStringLiteral("/BMPS/client.jpg"));
    EXPECT_EQ(data::PictureExportPath(QStringLiteral("jewelry2"),
                                      QStringLiteral("../../etc/passwd")),
              programDir.path() + QStringLiteral("/BMPS/jewelry2.bmp"));
    // A base name that is empty or would climb out of the folder throws instead of being repaired.
    EXPECT_THROW(data::PictureExportPath(QStringLiteral("../x"), QStringLiteral("a.jpg")),
                 std::invalid_argument);
    EXPECT_THROW(data::PictureExportPath(QString(), QStringLiteral("a.jpg")),
                 std::invalid_argument);
}
