// The page tool on the built sample appraisal: the preview pages as PNG files and the printed
// document as one PDF of as many pages, with the program folder's page files left alone.
#include "tests/support/PdfPages.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QString kBuilt = QStringLiteral(QUILLON_PROGRAM_DIR);

// A program folder of its own: the messages, the print setup and the pictures of the built one.
void copyProgramFolder(const QString& to) {
    QDir().mkpath(to + QStringLiteral("/DATA"));
    QDir().mkpath(to + QStringLiteral("/BMPS"));
    ASSERT_TRUE(QFile::copy(kBuilt + QStringLiteral("/DUDIVERU.QTX"),
                            to + QStringLiteral("/DUDIVERU.QTX")));
    ASSERT_TRUE(QFile::copy(kBuilt + QStringLiteral("/DATA/pagewright.MDB"),
                            to + QStringLiteral("/DATA/pagewright.MDB")));
    QFile(to + QStringLiteral("/DATA/pagewright.MDB"))
        .setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QDir bmps(kBuilt + QStringLiteral("/BMPS"));
    for (const QString& name : bmps.entryList(QDir::Files))
        QFile::copy(bmps.filePath(name), to + QStringLiteral("/BMPS/") + name);
}

QStringList pageFiles(const QString& folder) {
    return QDir(folder)
        .entryList({QStringLiteral("*.bmp")}, QDir::Files)
        .filter(QRegularExpression(QStringLiteral("^\\d+\\.bmp$"),
                                   QRegularExpression::CaseInsensitiveOption));
}

TEST(PrintPages, TheSampleAsPngPagesAndAPdfOfAsManyPages) {
    test::TempFolder temp;
    const QString folder = temp.file(QStringLiteral("program"));
    const QString out = temp.file(QStringLiteral("pages"));
    copyProgramFolder(folder);
    const QStringList builtPagesBefore = pageFiles(kBuilt);

    QProcess tool;
    tool.start(QStringLiteral(QUILLON_PRINTPAGES),
               {QStringLiteral("--folder"), folder, QStringLiteral("--db"),
                kBuilt + QStringLiteral("/SAMPLE.MDB"), QStringLiteral("--pdf"), out});
    ASSERT_TRUE(tool.waitForFinished(120000));
    ASSERT_EQ(tool.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    const QStringList pngs = QDir(out).entryList({QStringLiteral("page-*.png")}, QDir::Files);
    // Cover letter, limiting conditions, the certificate, appendix: at least a page each.
    ASSERT_GE(pngs.size(), 4);
    for (int n = 1; n <= pngs.size(); ++n) {
        const QImage page(out + QStringLiteral("/page-%1.png").arg(n));
        EXPECT_FALSE(page.isNull()) << n;
    }
    EXPECT_EQ(test::PdfPageCount(out + QStringLiteral("/document.pdf")), pngs.size());
    EXPECT_TRUE(pageFiles(folder).isEmpty());
    EXPECT_EQ(pageFiles(kBuilt), builtPagesBefore);
}

TEST(PrintPages, AnUnknownPartIsRefused) {
    test::TempFolder temp;
    QProcess tool;
    tool.start(QStringLiteral(QUILLON_PRINTPAGES),
               {QStringLiteral("--parts"), QStringLiteral("cover,index"), temp.path()});
    ASSERT_TRUE(tool.waitForFinished(120000));
    EXPECT_EQ(tool.exitCode(), 1);
    EXPECT_TRUE(QDir(temp.path()).entryList({QStringLiteral("page-*.png")}, QDir::Files).isEmpty());
}

} // namespace
