// A damaged parameter file repaired as the Repair button does opens in the appraisal program
// through its own start: the sign-in lists the appraisers and Appraise opens the appraisal
// menu with every parameter loaded. A version row that one flipped bit contradicts is offered
// for repair at the sign-in, since the Database screen lies behind it.
#include "common/ScreenNames.h"
#include "common/modDispatch.h"
#include "core/records.h"
#include "data/Maintenance.h"
#include "data/ParameterSchema.h"
#include "data/modDB.h"
#include "data/modPM.h"
#include "quillon/frmIntro.h"
#include "quillon/frmLogin.h"
#include "quillon/modMain.h"
#include "tests/damaged/ParameterDamage.h"
#include "tests/support/FakeScreenServices.h"
#include "tests/support/ProgramRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>

using namespace test;

namespace {

class QuillonDamagedParameters : public InputServicesFixture {
protected:
    QuillonDamagedParameters() {
        QDir().mkpath(programDir.file(QStringLiteral("DATA")));
        QDir().mkpath(programDir.file(QStringLiteral("BMPS")));
        QFile::copy(ProgramTemplateFolder() + QStringLiteral("/DUDIVERU.MDB"),
                    programDir.file(QStringLiteral("DATA/DUDIVERU.MDB")));
        programDir.write(QStringLiteral("varadazo.ini"),
                         "[Registration]\r\nName=Ann\r\n[FileId]\r\nVersion=5.0\r\n");
        CurrentVaradazor.clear();
    }
    ~QuillonDamagedParameters() override { EndProgram(); }

    QString file() const { return programDir.file(QStringLiteral("DATA/pagewright.MDB")); }
    QString topName() const {
        return FormStackTop >= 0 ? FormStackEntries[size_t(FormStackTop)].FormName : QString();
    }
    void removeKeptCopies() {
        for (const QString& kept : QDir(programDir.file(QStringLiteral("DATA")))
                                       .entryList({QStringLiteral("*.damaged*")}))
            QFile::remove(programDir.file(QStringLiteral("DATA/") + kept));
    }
};

TEST_F(QuillonDamagedParameters, EveryRepairedParameterFileSignsInAndAppraises) {
    for (const ParameterDamage& damage : ParameterDamages()) {
        SCOPED_TRACE(damage.name);
        EndProgram();
        removeKeptCopies();
        QFile::remove(file());
        QFile::copy(ProgramTemplateFolder() + QStringLiteral("/pagewright.MDB"), file());
        ASSERT_TRUE(damage.apply(file()));
        box.clear();
        if (QByteArray(damage.name).startsWith("Version")) {
            // The sign-in offers the repair (an unscripted question would fail).
            box.answer(true);
        } else {
            ParameterDbPath = file();
            RepairAppraisalDatabase(file());
        }
        ASSERT_TRUE(StartProgram(quillon::Main));
        ASSERT_EQ(topName(), screens::frmLogin);
        if (QByteArray(damage.name).startsWith("Version")) {
            EXPECT_TRUE(box.codes().contains(QStringLiteral("DB221")))
                << box.codes().join(QLatin1Char(',')).toStdString();
        }
        box.clear();
        auto* login = qobject_cast<quillon::frmLogin*>(CurrentForm());
        ASSERT_NE(login, nullptr);
        login->txtName->setText(QStringLiteral("Ann"));
        login->cmdAdd_Click();
        ASSERT_EQ(topName(), screens::frmIntro);
        qobject_cast<quillon::frmIntro*>(CurrentForm())->cmdVaradazo_Click();
        QCoreApplication::processEvents();
        EXPECT_EQ(topName(), screens::frmMain);
        EXPECT_TRUE(box.calls.empty()) << box.codes().join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(ShapeNames.value(5), QStringLiteral("Old European cut"));
        CloseCurrentForm();
    }
}

} // namespace
