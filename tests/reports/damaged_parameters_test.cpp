// A damaged parameter file repaired as Quillon's Repair does opens in the reports program
// through its own start: every entry loads the parameters and opens its screen. A version row
// that one flipped bit contradicts is named at the entry, which stays on the menu.
#include "tests/reports/ReportsFixture.h"

#include "data/Maintenance.h"
#include "tests/damaged/ParameterDamage.h"

#include <QCoreApplication>

using namespace test;

namespace {

class ReportsDamagedParameters : public ReportsTest {};

TEST_F(ReportsDamagedParameters, EveryRepairedParameterFileOpensAtEachEntry) {
    const QString file = programDir.file(QStringLiteral("DATA/pagewright.MDB"));
    for (const ParameterDamage& damage : ParameterDamages()) {
        SCOPED_TRACE(damage.name);
        end();
        QFile::remove(file);
        QFile::copy(templateFolder() + QStringLiteral("/pagewright.MDB"), file);
        ASSERT_TRUE(damage.apply(file));
        ASSERT_TRUE(start());
        box.clear();
        if (QByteArray(damage.name).startsWith("Version")) {
            intro()->cmdClient_Click();
            QCoreApplication::processEvents();
            EXPECT_EQ(topName(), screens::frmIntro);
            EXPECT_EQ(box.codes(), QStringList{QStringLiteral("PM3")});
            EXPECT_FALSE(ParameterDatabase.isOpen());
            EXPECT_FALSE(AppraisalDatabase.isOpen());
        }
        RepairAppraisalDatabase(ParameterDbPath);
        box.clear();
        intro()->cmdClient_Click();
        QCoreApplication::processEvents();
        ASSERT_EQ(topName(), screens::frmClient);
        EXPECT_TRUE(box.calls.empty()) << box.codes().join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(ShapeNames.value(5), QStringLiteral("Old European cut"));
        client()->cmdCancel_Click();
        QCoreApplication::processEvents();
        for (const QString& kept : QDir(programDir.file(QStringLiteral("DATA")))
                                       .entryList({QStringLiteral("*.damaged*")}))
            QFile::remove(programDir.file(QStringLiteral("DATA/") + kept));
    }
}

} // namespace
