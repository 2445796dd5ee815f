// A damaged parameter file repaired as Quillon's Repair does opens in the setup program through
// its own start and Customize, with every setting loaded. A version row that one flipped bit
// contradicts is named at Customize, which stays on the menu.
#include "tests/pagewright/SetupFixture.h"

#include "data/Maintenance.h"
#include "tests/damaged/ParameterDamage.h"

using namespace test;

namespace {

class SetupDamagedParameters : public SetupTest {};

TEST_F(SetupDamagedParameters, EveryRepairedParameterFileOpensAtCustomize) {
    for (const ParameterDamage& damage : ParameterDamages()) {
        SCOPED_TRACE(damage.name);
        end();
        QFile::remove(parameterDb());
        QFile::copy(templateFolder() + QStringLiteral("/pagewright.MDB"), parameterDb());
        ASSERT_TRUE(damage.apply(parameterDb()));
        ASSERT_TRUE(start());
        registerStandIns();
        box.clear();
        if (QByteArray(damage.name).startsWith("Version")) {
            ASSERT_TRUE(customize());
            EXPECT_EQ(topName(), screens::frmIntro);
            EXPECT_EQ(box.codes(), QStringList{QStringLiteral("PM3")});
            EXPECT_FALSE(ParameterDatabase.isOpen());
        }
        RepairAppraisalDatabase(ParameterDbPath);
        box.clear();
        ASSERT_TRUE(customize()) << lastStop.toStdString();
        EXPECT_EQ(topName(), screens::frmMain);
        EXPECT_TRUE(box.calls.empty()) << box.codes().join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(ShapeNames.value(5), QStringLiteral("Old European cut"));
        for (const QString& kept : QDir(programDir.file(QStringLiteral("DATA")))
                                       .entryList({QStringLiteral("*.damaged*")}))
            QFile::remove(programDir.file(QStringLiteral("DATA/") + kept));
    }
}

} // namespace
