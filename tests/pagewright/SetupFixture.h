#pragma once
// The setup program on a temporary program folder: fresh databases in DATA/, the built
// SAMPLE.MDB beside the programs, stand-in setup screens under the real names, and helpers
// that start the program, press Customize and read stored rows back.
#include "common/frmMDIMain.h"
#include "common/modDispatch.h"
#include "core/records.h"
#include "data/AppraisalSchema.h"
#include "data/ParameterSchema.h"
#include "data/modDB.h"
#include "data/modPM.h"
#include "pagewright/SetupScreen.h"
#include "pagewright/frmIntro.h"
#include "pagewright/frmMain.h"
#include "pagewright/modMainPrnt.h"
#include "pagewright/modPReturn.h"
#include "platform/SingleInstance.h"
#include "tests/support/FakeScreenServices.h"
#include "tests/support/ProgramRun.h"
#include "common/ScreenNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <functional>

namespace test {

// A setup screen stand-in: what its OK and Cancel see as changed and what storing does are
// set by the test.
class StandInSetupScreen : public pagewright::SetupScreen {
public:
    StandInSetupScreen() {
        placeFrameButtons(3000, 1800);
        setSizeTwips(6600, 3300);
    }
    static inline bool changed = false;
    static inline std::function<void()> store;

protected:
    bool IsScreenChanged() override { return changed; }
    void StoreScreen() override {
        if (store)
            store();
    }
};

// The print options dialog stand-in: closes as the real one does, with LastFormOk False,
// unless a test says otherwise.
class StandInPrintDialog : public platform::Form {};

class SetupTest : public InputServicesFixture {
protected:
    SetupTest() {
        QDir().mkpath(programDir.file(QStringLiteral("DATA")));
        QDir().mkpath(programDir.file(QStringLiteral("BMPS")));
        for (const char* db : {"pagewright.MDB", "DUDIVERU.MDB"})
            QFile::copy(templateFolder() + QLatin1Char('/') + QLatin1String(db),
                        programDir.file(QStringLiteral("DATA/") + QLatin1String(db)));
        QFile::copy(QStringLiteral(QUILLON_PROGRAM_DIR "/SAMPLE.MDB"),
                    programDir.file(QStringLiteral("SAMPLE.MDB")));
        settings("[FileId]\r\nVersion=5.0\r\n");
        CurrentVaradazor.clear();
        StandInSetupScreen::changed = false;
        StandInSetupScreen::store = nullptr;
    }
    ~SetupTest() override { end(); }

    static QString templateFolder() { return test::ProgramTemplateFolder(); }

    void settings(const QByteArray& content) {
        programDir.write(QStringLiteral("varadazo.ini"), content);
    }
    QString parameterDb() const { return programDir.file(QStringLiteral("DATA/pagewright.MDB")); }
    QString appraisalDb() const { return programDir.file(QStringLiteral("DATA/DUDIVERU.MDB")); }
    QString sampleDb() const { return programDir.file(QStringLiteral("SAMPLE.MDB")); }

    // Registers the stand-ins of the setup screens under their real names (over the real
    // screens where the program has them), so that a test sets what a screen stores; call
    // after start().
    void registerStandIns(bool withPrint = true) {
        for (const char* name :
             {screens::frmPaper, screens::frmFonts, screens::frmLabels, screens::frmText,
              screens::frmStShs, screens::frmFactors, screens::frmText0, screens::frmWatches})
            RegisterForm(QString::fromLatin1(name), [] { return new StandInSetupScreen; });
        if (withPrint)
            RegisterForm(screens::frmPrint, [] { return new StandInPrintDialog; });
    }

    bool start() { return test::StartProgram(pagewright::Main); }
    void end() { test::EndProgram(); }

    QString topName() const {
        return FormStackTop >= 0 ? FormStackEntries[size_t(FormStackTop)].FormName : QString();
    }
    pagewright::frmIntro* intro() const {
        return qobject_cast<pagewright::frmIntro*>(CurrentForm());
    }
    pagewright::frmMain* menu() const { return qobject_cast<pagewright::frmMain*>(CurrentForm()); }
    platform::Form* top() const { return CurrentForm(); }

    // Customize; false when the program ended.
    bool customize() {
        try {
            intro()->cmdCustomize_Click();
            QCoreApplication::processEvents();
            return true;
        } catch (const ProcessExited&) {
            lastStop = box.calls.empty() ? QString() : box.last().text;
            return false;
        }
    }
    // Opens a screen from the menu and closes it through its Finish (ok) or Cancel.
    void openAndClose(int index, bool ok) {
        menu()->cmdCommon_Click(index);
        QCoreApplication::processEvents();
        auto* screen = dynamic_cast<StandInSetupScreen*>(top());
        ASSERT_NE(screen, nullptr) << "index " << index;
        if (ok)
            screen->cmdFinish_Click();
        else
            screen->cmdCancel_Click();
        QCoreApplication::processEvents();
        ASSERT_EQ(topName(), screens::frmMain);
    }
    // A screen that stores a change into the in-memory setup.
    void storeChange(std::function<void()> change) {
        StandInSetupScreen::changed = true;
        StandInSetupScreen::store = std::move(change);
        openAndClose(0, true);
        StandInSetupScreen::changed = false;
        StandInSetupScreen::store = nullptr;
    }
    // Starts, Customizes and stores `change` through a stand-in screen.
    void customizeAndChange(std::function<void()> change) {
        ASSERT_TRUE(start());
        registerStandIns();
        ASSERT_TRUE(customize()) << lastStop.toStdString();
        storeChange(std::move(change));
        ASSERT_TRUE(menu()->SetupModified);
        box.clear();
    }
    // Finish of the setup menu; false when the program ended.
    bool finish() {
        try {
            menu()->cmdCommon_Click(pagewright::frmMain::kFinish);
            QCoreApplication::processEvents();
            return true;
        } catch (const ProcessExited&) {
            return false;
        }
    }

    // Runs `f` on a database file opened directly (not through a gate).
    template <class F> void onFile(const QString& path, F&& f) {
        auto db = platform::dao::DBEngine().openDatabase(path);
        f(db);
        platform::dao::DBEngine().closeDatabase(db);
    }
    // Every row of every table of a database file, as text, to tell whether anything changed.
    QString dump(const QString& path) {
        QString out;
        onFile(path, [&](platform::dao::Database& db) {
            for (const QString& table : db.tableNames()) {
                auto rs = db.openRecordset(table);
                out += table + QLatin1Char('\n');
                for (; !rs.eof(); rs.moveNext()) {
                    for (int i = 0; i < rs.fieldCount(); ++i) {
                        const QVariant v = rs.value(i);
                        out += v.typeId() == QMetaType::QByteArray
                                   ? QString::fromLatin1(v.toByteArray().toHex())
                                   : v.toString();
                        out += QLatin1Char('|');
                    }
                    out += QLatin1Char('\n');
                }
            }
        });
        return out;
    }
    QString rowText(const QString& path, const QString& table, const QString& criteria,
                    const char* column) {
        QString value;
        onFile(path, [&](platform::dao::Database& db) {
            auto rs = db.openRecordset(table, criteria);
            value = rs.eof() ? QStringLiteral("<none>") : rs.getText(column);
        });
        return value;
    }
    // The appraisal database's next certificate number; with `draws`, another program draws
    // that many numbers first.
    int32_t storedCounter(int draws = 0) {
        DatabaseSelector = 0;
        OpenAppraisalDatabase(appraisalDb());
        for (int i = 0; i < draws; ++i)
            GetNextCertificateNumber(true);
        const int32_t value = GetNextCertificateNumber(false);
        CloseAppraisalDatabase();
        return value;
    }
    void setStoredCounter(int32_t value) {
        DatabaseSelector = 0;
        OpenAppraisalDatabase(appraisalDb());
        WriteCertificateCounter(value);
        CloseAppraisalDatabase();
    }
    // The text of the box that ended the program at the last failed Customize.
    QString lastStop;

    static QString row(const QString& name) {
        return QStringLiteral("Parameter_Id = '%1'").arg(name);
    }
    static QString row(int id) { return QStringLiteral("Parameter_Id = %1").arg(id); }
};

} // namespace test
