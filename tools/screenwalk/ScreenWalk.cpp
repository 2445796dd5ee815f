#include "tools/screenwalk/ScreenWalk.h"

#include "core/AppPaths.h"
#include "common/frmMDIMain.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modInit.h"
#include "core/modService.h"
#include "core/records.h"
#include "data/Clients.h"
#include "data/Jewelry.h"
#include "data/ParameterSchema.h"
#include "data/modDB.h"
#include "pagewright/modPReturn.h"
#include "platform/widgets/Dialogs.h"
#include "platform/ProgramStarter.h"
#include "platform/Services.h"
#include "platform/widgets/SpellDialog.h"
#include "platform/SystemServices.h"
#include "quillon/frmIntro.h"
#include "quillon/modReturn.h"
#include "reports/ReportsApp.h"
#include "reports/frmIntro.h"

#include <QLocale>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>

namespace screenwalk {
namespace {

// Carries a program's request to end up to Stage::open() or close(). It does not derive from
// std::exception, so it needs a catch clause of its own.
struct ProcessExited {
    int code;
};

class QuietMessageBox : public platform::IMessageBox {
public:
    // Records the message code, failing that the label key, failing that the text itself, so that
    // messages() names a box by its most stable mark. A box with the YesNo style is answered No
    // and all others Ok, without waiting.
    int show(const platform::MessageBoxRequest& request) override {
        shown << (request.code.isEmpty()
                      ? request.labelKey.isEmpty() ? request.text : request.labelKey
                      : request.code);
        return (request.style & platform::MsgStyle::YesNo) ? platform::MsgResult::No
                                                           : platform::MsgResult::Ok;
    }
    void beep() override {}
    QStringList shown;
};

class QuietExit : public platform::IProcessExit {
public:
    // Throwing satisfies [[noreturn]] while keeping the walking process alive: the caller's code
    // after the exit is still never reached.
    [[noreturn]] void exitNow(int code) override { throw ProcessExited{code}; }
};

class FixedClock : public platform::IClock {
public:
    QDate today() override { return {2026, 12, 14}; }
    QDateTime now() override { return {today(), QTime(10, 30)}; }
    // Agrees with now(): 10.5 * 3600 is 37800 seconds, which is 10:30. Change both together.
    double secondsSinceMidnight() override { return 10.5 * 3600; }
};

class Folder : public platform::IProgramFolder {
public:
    QString path() override { return folder; }
    QString folder;
};

class NoHelp : public platform::IHelpViewer {
public:
    void showTopic(const QString&, int) override {}
};

class NoDialogs : public platform::IDialogs {
public:
    std::optional<QString> fileDialog(const platform::FileDialogRequest&) override {
        return std::nullopt;
    }
    bool printerSetup(int) override { return false; }
    std::optional<platform::FontChoice> fontDialog(const platform::FontDialogRequest&) override {
        return std::nullopt;
    }
};

class NothingStarted : public platform::IProgramStarter {
public:
    bool startDetached(const QString&) override { return false; }
};

class FixedLocale : public platform::ILocaleSettings {
public:
    platform::LocaleValues read() override {
        return {QStringLiteral("."), QStringLiteral(","), QStringLiteral("$")};
    }
    QLocale dateLocale() override { return QLocale(QLocale::English, QLocale::UnitedStates); }
};

class RoomyDisk : public platform::IDiskSpace {
public:
    // One tebibyte, whatever the path. The cast comes before the shift because shifting a 32-bit
    // int by 40 would be undefined.
    std::optional<uint64_t> availableBytes(const QString&) override { return uint64_t(1) << 40; }
    QString rootOf(const QString& existingPath) override { return existingPath; }
};

class KnowsEveryWord : public platform::ISpellChecker {
public:
    int check(QString&) override { return 0; }
};

// Copies the files of a folder tree. The part of each path after `from` is appended to `to`: with
// `from` "a/BMPS", the file "a/BMPS/x/y.bmp" goes to `to` + "/x/y.bmp". That remainder supplies
// the slash, so `from` must not end in one.
void copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        // QFile::copy() does not create folders, so the target's own folder has to exist first. It
        // also does not overwrite a file that is already there.
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

// Puts the global records back to a blank state so that nothing entered for one screen shows up on
// the next. The item lists and their counts are separate variables and must be reset together.
void resetRecords() {
    ResetClientRecord();
    ResetJewelryRecord();
    ResetGemRecord();
    ResetMetalRecord();
    ResetPearlRecord();
    ResetWatchRecord();
    ResetMiscRecord();
    Diamonds.clear();
    ColoredStones.clear();
    Metals.clear();
    Pearls.clear();
    Watches.clear();
    Miscs.clear();
    DiamondCount = ColoredStoneCount = MetalCount = PearlCount = WatchCount = MiscCount = 0;
    SelectedItemCount = 0;
    EditMode = 0;
    StepModified = ItemModified = kFalse;
    LastFormOk = kFalse;
}

// Screens that show most of their controls only for a record in a certain state are opened
// on such a record, so that the walk sees what the user sees: the stone's weight and price
// screens on a round diamond with a given weight, a visible girdle and a price by weight.
void prepareRecordsFor(const QString& screen) {
    if (screen != QLatin1String("frmGemWeight") && screen != QLatin1String("frmGemPrice"))
        return;
    // Runs after resetRecords(), so fields not set here keep their reset values. Each choice is
    // stored twice, as a number and as its text, and the two must agree: "1.25" beside 1.25f, for
    // example. Stone and total weight are equal because this is a single stone.
    Gem_Rec& g = CurrentGem;
    g.numStone = kDiamondSpecies;
    g.txtStone = QStringLiteral("Diamond");
    g.numShape = 0;
    g.txtShape = QStringLiteral("Round Brilliant cut");
    g.numMounted_Unmounted = 0;
    g.txtMounted_Unmounted = QStringLiteral("Mounted");
    g.numType_Of_Weight = 0;
    g.txtType_Of_Weight = QStringLiteral("Given weight of a single stone");
    g.txtStone_Weight = QStringLiteral("1.25");
    g.numStone_Weight = 1.25f;
    g.numTotal_Weight = 1.25f;
    g.numActual_Estimated = 0;
    g.txtActual_Estimated = QStringLiteral("Actual");
    g.numGirdleVisible = 1;
    g.txtGirdleVisible = QStringLiteral("Visible");
    g.numGirdle2 = 4;
    g.txtGirdle2 = QStringLiteral("Bearded");
    g.numType_Of_Price = 0;
    g.txtCost_Price = QStringLiteral("1500");
    g.txtMarkup = QStringLiteral("100");
}

} // namespace

// Built on the first call and constant from then on, so the pointers that FindProgram() returns
// into it stay valid until the process ends.
const std::vector<Program>& Programs() {
    static const std::vector<Program> programs = {
        {QStringLiteral("quillon"), quillon::RegisterQuillonForms, quillon::PrepareAppraisal},
        {QStringLiteral("pagewright"), pagewright::RegisterPagewrightForms, {}},
        {QStringLiteral("reports"), reports::RegisterReportsForms, reports::PrepareSelection},
    };
    return programs;
}

// The name must match exactly, including case; an unknown name gives nullptr.
const Program* FindProgram(const QString& name) {
    for (const Program& p : Programs())
        if (p.name == name)
            return &p;
    return nullptr;
}

// Registers the program's screens only to read their names, then removes every trace, including
// the form-stack hooks that registration installs. It empties the same global registry that
// Stage::open() fills, so call it before a screen is opened, not while one is open.
QStringList ScreenNames(const Program& program) {
    ClearFormRegistry();
    ClearReturnHandlers();
    program.registerScreens();
    const QStringList names = RegisteredFormNames();
    ClearFormRegistry();
    ClearReturnHandlers();
    SetFormStackHooks({});
    return names;
}

struct Stage::Services {
    QuietMessageBox box;
    QuietExit exit;
    FixedClock clock;
    Folder folder;
    NoHelp help;
    NoDialogs dialogs;
    NothingStarted starter;
    FixedLocale locale;
    RoomyDisk disk;
    KnowsEveryWord speller;
    platform::ServiceOverride<platform::IMessageBox> o1{&box};
    platform::ServiceOverride<platform::IProcessExit> o2{&exit};
    platform::ServiceOverride<platform::IClock> o3{&clock};
    platform::ServiceOverride<platform::IProgramFolder> o4{&folder};
    platform::ServiceOverride<platform::IHelpViewer> o5{&help};
    platform::ServiceOverride<platform::IDialogs> o6{&dialogs};
    platform::ServiceOverride<platform::IProgramStarter> o7{&starter};
    platform::ServiceOverride<platform::ILocaleSettings> o8{&locale};
    platform::ServiceOverride<platform::IDiskSpace> o9{&disk};
    platform::ServiceOverride<platform::ISpellChecker> o10{&speller};
    // A plain pointer: set at the end of the Stage constructor and deleted by ~Stage(), not by
    // this struct.
    frmMDIMain* main = nullptr;
};

Stage::Stage(const QString& builtProgramFolder) : services_(std::make_unique<Services>()) {
    const QString folder = dir_.path();
    // Until this is set the folder service returns an empty path, so it must come before the calls
    // below that work out the program's paths.
    services_->folder.folder = folder;
    for (const char* file : {"DUDIVERU.QTX", "DUDIVERU.HLP"})
        QFile::copy(builtProgramFolder + QLatin1Char('/') + QLatin1String(file),
                    folder + QLatin1Char('/') + QLatin1String(file));
    // Settings of a fresh installation (the built folder's are the developer's own).
    QFile ini(folder + QStringLiteral("/varadazo.ini"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[FileId]\r\nDB_Path=\r\nVersion=5.0\r\n\r\n[Registration]\r\n"
                  "Name=Jane Appraiser, G.G.\r\nCompany=Fine Gems Appraisal\r\nAddress=\r\n");
    // Closing writes out what is still buffered, so that ReadStartupSettings() finds the whole
    // file.
    ini.close();
    copyFolder(builtProgramFolder + QStringLiteral("/BMPS"), folder + QStringLiteral("/BMPS"));
    QDir().mkpath(folder + QStringLiteral("/DATA"));
    data::CreateAppraisalDatabase(folder + QStringLiteral("/DATA/DUDIVERU.MDB"), 5);
    data::CreateParameterDatabase(folder + QStringLiteral("/DATA/pagewright.MDB"));
    SetProgramFilePaths();
    ReadStartupSettings();
    SetDatabasePaths();
    // The same name as in the settings file written above.
    CurrentVaradazor = QStringLiteral("Jane Appraiser, G.G.");
    // Made last, when the services, settings and database paths are all in place.
    services_->main = new frmMDIMain;
    services_->main->show();
}

// Forms are unloaded before the main window they were shown in is deleted. Afterwards services_ is
// destroyed before dir_, because it is declared later, so the temporary folder outlasts the
// services that refer to it.
Stage::~Stage() {
    close();
    delete services_->main;
    QCoreApplication::processEvents();
}

frmMDIMain* Stage::mainWindow() const { return services_->main; }

QStringList Stage::messages() const { return services_->box.shown; }

platform::Form* Stage::open(const Program& program, const QString& screen, QString* problem,
                            const std::function<void()>& adjustRecords) {
    close();
    // Cleared after close(), so that boxes shown while the previous screen unloads are not counted
    // for this one.
    services_->box.shown.clear();
    try {
        ClearReturnHandlers();
        program.registerScreens();
        if (!IsFormRegistered(screen)) {
            if (problem)
                *problem = QStringLiteral("%1 does not register %2").arg(program.name, screen);
            return nullptr;
        }
        // Calling an empty std::function would throw std::bad_function_call, which the handler
        // below would report as a failure of the screen.
        if (program.prepare)
            program.prepare();
        // The order matters: the reset drops whatever prepare() left in the records, the screen's
        // own preset follows, and adjustRecords comes last so that it can override both.
        resetRecords();
        prepareRecordsFor(screen);
        if (adjustRecords)
            adjustRecords();
        GoToForm(screen);
        // The first Activate runs once the showing has returned to the event loop.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    } catch (const ProcessExited& e) {
        // The boxes are listed because the last of them usually tells why the program gave up.
        if (problem)
            *problem = QStringLiteral("%1 ended the program (code %2) after the boxes %3")
                           .arg(screen)
                           .arg(e.code)
                           .arg(services_->box.shown.join(QStringLiteral(", ")));
        return nullptr;
    } catch (const std::exception& e) {
        if (problem)
            *problem = QStringLiteral("%1 failed: %2").arg(screen, QString::fromUtf8(e.what()));
        return nullptr;
    }
    // The form stays on the form stack, so the pointer is good only until the next open() or
    // close(), which unload it.
    platform::Form* form = CurrentForm();
    if (!form && problem)
        *problem = QStringLiteral("%1 was not opened").arg(screen);
    return form;
}

// Also runs with nothing open, since the first open() and the destructor both call it. If a form
// asks to end the program while unloading, the loop stops there but the clean-up below still takes
// place.
void Stage::close() {
    try {
        while (FormStackTop >= 0)
            UnloadCurrentForm();
    } catch (const ProcessExited&) {
    }
    QCoreApplication::processEvents();
    // The record lists are closed ahead of the database.
    CloseRecordset(ClientList);
    CloseRecordset(JewelryList);
    CloseAppraisalDatabase();
    SetFormStackHooks({});
    ClearFormRegistry();
    ClearReturnHandlers();
}

void VisitOtherPages(QWidget* form,
                     const std::function<void(const QString& caption, int page)>& visit) {
    // findChildren() searches all levels and returns a list made before the first visit, so
    // `visit` must not delete tab controls. A control inside a hidden page is judged visible or
    // not when its turn comes.
    for (QTabWidget* tabs : form->findChildren<QTabWidget*>()) {
        if (!tabs->isVisible())
            continue;
        const int shown = tabs->currentIndex();
        for (int page = 0; page < tabs->count(); ++page) {
            // With three pages and page 1 shown, pages 0 and 2 are visited and page 1 is then
            // shown again.
            if (page == shown)
                continue;
            tabs->setCurrentIndex(page);
            // Lets the page's pending events run before `visit` looks at it.
            QCoreApplication::processEvents();
            visit(tabs->tabText(page), page);
        }
        tabs->setCurrentIndex(shown);
    }
    for (QTabBar* bar : form->findChildren<QTabBar*>()) {
        // A QTabWidget's own bar is its child and would turn up here too; without this test its
        // pages would be visited twice.
        if (!bar->isVisible() || qobject_cast<QTabWidget*>(bar->parentWidget()))
            continue;
        const int shown = bar->currentIndex();
        for (int page = 0; page < bar->count(); ++page) {
            // Hidden and disabled tabs are left out, as a user could not choose them.
            if (page == shown || !bar->isTabVisible(page) || !bar->isTabEnabled(page))
                continue;
            bar->setCurrentIndex(page);
            QCoreApplication::processEvents();
            visit(bar->tabText(page), page);
        }
        bar->setCurrentIndex(shown);
    }
}

// grab() paints the widget itself and does not copy the screen, so overlapping windows do not
// appear in the picture.
QImage ScreenPicture(platform::Form* form) { return form->frame()->grab().toImage(); }

} // namespace screenwalk
