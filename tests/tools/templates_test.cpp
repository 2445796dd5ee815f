// The template databases beside the programs, which the setup program copies into a new data
// folder: the build makes them from the same generators as DATA/, and never replaces them.
#include "core/records.h"
#include "data/modDB.h"
#include "data/modPM.h"
#include "tests/support/FakeServices.h"

#include <QFile>
#include <QProcess>

using namespace test;

namespace {

// Checks the databases that the two generator programs leave beside the programs. One test copies
// the built files into the fixture's folder and opens the copies through the data layer, so the
// build's own files stay as they are. The other runs both generators as child processes,
// overwrites two of their files with plain text and runs them again.
class TemplatesTest : public ServicesFixture {
protected:
    // Waits without a time limit. A crashed program gives -1, so it cannot pass for the 0 that the
    // tests expect.
    static int run(const char* program, const QString& argument) {
        QProcess p;
        p.start(QString::fromLocal8Bit(program), {argument});
        p.waitForFinished(-1);
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    // A file that cannot be opened gives an empty array, which differs from the expected text and
    // so fails the comparison as well.
    static QByteArray bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(TemplatesTest, TheProgramFolderHoldsBothTemplatesThatOpenWithoutAQuestion) {
    for (const char* name : {"DUDIVERU.MDB", "pagewright.MDB"}) {
        const QString built = QStringLiteral(QUILLON_PROGRAM_DIR "/") + QLatin1String(name);
        ASSERT_TRUE(QFile::exists(built)) << name;
        const QString copy = programDir.file(QLatin1String(name));
        ASSERT_TRUE(QFile::copy(built, copy));
        // QFile::copy carries the permissions over, so the copy of a read-only template would be
        // read-only too.
        QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    DatabaseSelector = 0;
    OpenAppraisalDatabase(programDir.file(QStringLiteral("DUDIVERU.MDB")));
    EXPECT_EQ(ReadAppraisalDatabaseVersion(), 5);
    CloseAppraisalDatabase();
    ParameterDbPath = programDir.file(QStringLiteral("pagewright.MDB"));
    EXPECT_EQ(ReadPricingGuidePath(), QString());
    LoadPrintSetup();
    EXPECT_EQ(PrintLabels.size(), 111);
    EXPECT_TRUE(box.calls.empty());
}

TEST_F(TemplatesTest, ASecondRunOfTheGeneratorsLeavesTheTemplatesAlone) {
    const QString folder = programDir.file(QStringLiteral("program"));
    ASSERT_EQ(run(QUILLON_MKDATABASES, folder), 0);
    ASSERT_EQ(run(QUILLON_MKPARAMETERS, folder + QStringLiteral("/pagewright.MDB")), 0);
    for (const char* name : {"DUDIVERU.MDB", "DATA/DUDIVERU.MDB", "pagewright.MDB", "SAMPLE.MDB"})
        EXPECT_TRUE(QFile::exists(folder + QLatin1Char('/') + QLatin1String(name))) << name;
    // The user's data in the templates: a second build keeps them byte for byte.
    for (const char* name : {"DUDIVERU.MDB", "pagewright.MDB"})
        programDir.write(QStringLiteral("program/") + QLatin1String(name), "the user's data");
    // Finding the files already there must count as success: exit code 0 again.
    ASSERT_EQ(run(QUILLON_MKDATABASES, folder), 0);
    ASSERT_EQ(run(QUILLON_MKPARAMETERS, folder + QStringLiteral("/pagewright.MDB")), 0);
    for (const char* name : {"DUDIVERU.MDB", "pagewright.MDB"})
        EXPECT_EQ(bytesOf(folder + QLatin1Char('/') + QLatin1String(name)),
                  QByteArray("the user's data"))
            << name;
}

} // namespace
