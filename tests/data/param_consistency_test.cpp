// The setup is read whole as it stood at one moment: while the setup program stores one new
// setup after another, every setup loaded is one of them, never half the old and half the
// new one.
#include "tests/data/param_fixture.h"

#include <QProcess>

using namespace test;

namespace {
constexpr int kFinishes = 200;
} // namespace

class ParameterConsistencyTest : public ParameterDbTest {};

TEST_F(ParameterConsistencyTest, ASetupLoadedWhileAnotherIsStoredIsNeverHalfOldHalfNew) {
    QProcess finish;
    finish.start(QStringLiteral(WRITER_CHILD),
                 {dbPath, QStringLiteral("setup-finish"), QString::number(kFinishes),
                  QStringLiteral("x"), QStringLiteral("x")});
    ASSERT_TRUE(finish.waitForStarted(10000));
    while (!finish.canReadLine())
        ASSERT_TRUE(finish.waitForReadyRead(20000)) << finish.readAllStandardError().constData();
    ASSERT_EQ(finish.readLine().trimmed(), QByteArray("ready"));
    finish.write("go\n");
    finish.waitForBytesWritten(10000);

    int loads = 0;
    int mixed = 0;
    QString lastSeen;
    while (finish.state() != QProcess::NotRunning) {
        try {
            LoadPrintSetup();
        } catch (const platform::dao::DaoError& e) {
            FAIL() << "the setup could not be read: " << e.number() << " "
                   << qPrintable(e.description());
        } catch (const ProcessExited&) {
            FAIL() << "the setup could not be read: " << qPrintable(box.last().text);
        }
        ++loads;
        // The label reads with its blank appended.
        const QString label = ScreenLabels.value(0).trimmed();
        if (Factors.Grading_System != label &&
            (label.startsWith(QStringLiteral("gen")) ||
             Factors.Grading_System.startsWith(QStringLiteral("gen")))) {
            ++mixed;
            lastSeen = Factors.Grading_System + QStringLiteral(" / ") + label;
        }
        finish.waitForFinished(0);
    }
    std::printf("%d setups loaded while %d were stored\n", loads, kFinishes);
    EXPECT_EQ(mixed, 0) << "half-old, half-new: " << qPrintable(lastSeen);
    EXPECT_EQ(finish.exitCode(), 0) << finish.readAllStandardError().constData();
    EXPECT_GT(loads, 1);
}
