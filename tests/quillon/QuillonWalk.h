#pragma once
// The fixture of the walks through quillon as a person uses it: a program folder with an empty
// parameter database and an empty appraisal database of the current version, registered to
// Ann Owner, and nobody signed in yet. The program is let go after each test, as if it had
// ended.
#include "common/modDispatch.h"
#include "core/records.h"
#include "data/ParameterSchema.h"
#include "data/modDB.h"
#include "quillon/frmMain.h"
#include "tests/support/FakeScreenServices.h"
#include "tests/support/ProgramRun.h"
#include "common/ScreenNames.h"

#include <QDir>

namespace test {

class QuillonWalkTest : public InputServicesFixture {
protected:
    QuillonWalkTest() {
        QDir().mkpath(programDir.file(QStringLiteral("DATA")));
        QDir().mkpath(programDir.file(QStringLiteral("BMPS")));
        data::CreateParameterDatabase(programDir.file(QStringLiteral("DATA/pagewright.MDB")));
        data::CreateAppraisalDatabase(programDir.file(QStringLiteral("DATA/DUDIVERU.MDB")), 5);
        programDir.write(QStringLiteral("varadazo.ini"),
                         "[Registration]\r\nName=Ann Owner\r\n[FileId]\r\nVersion=5.0\r\n");
        CurrentVaradazor.clear();
    }
    ~QuillonWalkTest() override { EndProgram(); }

    // The name of the screen on top of the form stack ("" when it is empty).
    QString topName() const {
        return FormStackTop >= 0 ? FormStackEntries[size_t(FormStackTop)].FormName : QString();
    }
    template <class F> F* top() const { return qobject_cast<F*>(CurrentForm()); }
    quillon::frmMain* menu() const {
        return qobject_cast<quillon::frmMain*>(FindLoadedForm(screens::frmMain));
    }
};

} // namespace test
