// The data folder and pricing program dialogs of the setup program, on a temporary program
// folder that holds the template databases beside the programs, with scripted answers.
#include "tests/pagewright/SetupFixture.h"

#include "core/modIniErr.h"
#include "common/modInit.h"
#include "pagewright/PathDialog.h"
#include "pagewright/PathPickers.h"
#include "pagewright/modDataFolder.h"
#include "platform/SystemServices.h"
#include "tests/support/FileSizeLimit.h"
#include "common/ScreenNames.h"

#include <QComboBox>
#include <QPushButton>
#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QRegularExpression>
#include <QThread>
#include <QStorageInfo>
#include <QToolButton>
#include <optional>

using namespace test;
using pagewright::PathDialog;

namespace {

// Each test starts the setup program over a temporary program folder, opens a dialog through the
// introduction menu and calls the dialog's handlers directly. The results are then read back from
// the settings file, the folders on disk, the global database paths and the record of message
// boxes. Answers to questions are queued before OK is pressed, because cmdOk_Click() asks and
// finishes within the call.
class PathDialogTest : public SetupTest {
protected:
    PathDialogTest() {
        // These copies are the source from which the dialog fills a new data folder. QFile::copy
        // does not overwrite, so a file of that name already in the program folder would stay as
        // it is.
        for (const char* db : {"pagewright.MDB", "DUDIVERU.MDB"})
            QFile::copy(templateFolder() + QLatin1Char('/') + QLatin1String(db),
                        programDir.file(QLatin1String(db)));
    }
    // Raw bytes, so that a refused choice can be shown to leave the whole file alone, not just one
    // key. A file that cannot be opened reads as empty.
    QByteArray settingsBytes() const {
        QFile f(programDir.file(QStringLiteral("varadazo.ini")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Hidden files are included so that a leftover under a dot name would show up too. Subfolders
    // are not listed, and the sorting by name lets the result be compared with a literal list.
    static QStringList filesIn(const QString& folder) {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // Needs a started program with the introduction on top. The result is null when another form
    // came up; the EXPECT here cannot stop the caller, so each test asserts on the pointer before
    // using it.
    PathDialog* openDialog(bool database) {
        // Clearing first makes the codes and questions read afterwards belong to this dialog.
        // Tests queue their answers after this call, not before it.
        box.clear();
        if (database)
            intro()->cmdDB_Click();
        else
            intro()->cmdEXE_Click();
        QCoreApplication::processEvents();
        auto* dialog = qobject_cast<PathDialog*>(top());
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    QString templateBytesName(const char* name) const {
        return programDir.file(QLatin1String(name));
    }
};

TEST_F(PathDialogTest, TheIntroductionMenuOpensTheRealDialogs) {
    ASSERT_TRUE(start());
    EXPECT_TRUE(intro()->cmdDB->isEnabled());
    EXPECT_TRUE(intro()->cmdEXE->isEnabled());

    PathDialog* db = openDialog(true);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(topName(), screens::frmDBDial);
    EXPECT_EQ(db->windowTitle(), QStringLiteral("QUILLON - Database Location"));
    EXPECT_EQ(db->Label0[0]->text(), QStringLiteral("Currently selected database path:"));
    EXPECT_EQ(db->Label0[4]->text(), QStringLiteral("3. Select Database:"));
    EXPECT_EQ(db->txtFileName->text(), appraisalDb());
    EXPECT_EQ(db->lblFileType->text(), QStringLiteral("(DUDIVERU.MDB)"));
    // As plain text, a folder name that looks like markup, such as "<b>x", is shown letter for
    // letter; a label left to detect the format could render it instead.
    EXPECT_EQ(db->txtFileName->textFormat(), Qt::PlainText);
    EXPECT_EQ(db->defaultButton(), static_cast<QAbstractButton*>(db->cmdOk));
    EXPECT_EQ(db->cancelButton(), static_cast<QAbstractButton*>(db->cmdCancel));
    EXPECT_EQ(db->helpTopic(), 540);
    // The dialog has to be closed before the next openDialog(), which goes through the
    // introduction's buttons again.
    db->cmdCancel_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(topName(), screens::frmIntro);

    PathDialog* exe = openDialog(false);
    ASSERT_NE(exe, nullptr);
    EXPECT_EQ(topName(), screens::frmEXEDial);
    EXPECT_EQ(exe->windowTitle(), QStringLiteral("QUILLON - Price Catalog Invocation"));
    EXPECT_EQ(exe->Label0[0]->text(), QStringLiteral("Currently selected invocation path:"));
    EXPECT_EQ(exe->Label0[4]->text(), QStringLiteral("3. Select Executable:"));
    EXPECT_EQ(exe->lblFileType->text(), QStringLiteral("(executable files)"));
    EXPECT_EQ(exe->txtFileName->text(), QString()); // the stored row is empty
    EXPECT_EQ(exe->helpTopic(), 550);
    exe->cmdCancel_Click();
    EXPECT_TRUE(box.calls.empty());
    // Showing the pricing path and cancelling must not leave the parameter database open.
    EXPECT_FALSE(ParameterDatabase.isOpen());
}

TEST_F(PathDialogTest, DataFolderChoices) {
    // One row is one visit to the dialog. A null prepare leaves the chosen folder empty, and an
    // answer of nullopt means that no question may be asked at all.
    struct Case {
        const char* name;
        // Fills the chosen folder (given as its path) before the dialog opens.
        std::function<void(const TempFolder&)> prepare;
        // Acts on the pickers; returns the folder expected as DB_Path ("" for the DATA folder).
        std::function<QString(PathDialog*, const TempFolder&)> choose;
        std::optional<bool> answer; // label "5" asked, and the answer
        // When false, the dialog must stay open with nothing changed, and the fields below are not
        // looked at.
        bool closes;
        QStringList filesAfter;    // in the chosen folder; empty: not checked
        // The check works both ways: a name in filesAfter that is missing here must differ from
        // the template, which proves that a database already in the folder was not overwritten.
        QStringList copied;        // files of the chosen folder equal to the templates
        const char* appraisalName; // the file AppraisalDbPath names in the folder
    };
    // The short texts differ from the templates' contents, so an overwritten file is noticed by
    // comparing bytes.
    const auto both = [](const TempFolder& t) {
        t.write(QStringLiteral("DUDIVERU.MDB"), "mine");
        t.write(QStringLiteral("pagewright.MDB"), "mine too");
    };
    // The box shows the folder with a slash at its end, while the path returned, which is what
    // DB_Path must hold, has none.
    const auto open = [](PathDialog* d, const TempFolder& t) {
        d->dirDir_Change(t.path());
        EXPECT_EQ(d->txtFileName->text(), t.path() + QLatin1Char('/'));
        return t.path();
    };
    const Case cases[] = {
        {"untouched",
         nullptr,
         [](PathDialog*, const TempFolder&) { return QString(); },
         std::nullopt,
         true,
         {},
         {},
         "DUDIVERU.MDB"},
        {"both databases there",
         both,
         open,
         std::nullopt,
         true,
         {"DUDIVERU.MDB", "pagewright.MDB"},
         {},
         "DUDIVERU.MDB"},
        {"only the appraisal database there",
         [](const TempFolder& t) { t.write(QStringLiteral("DUDIVERU.MDB"), "mine"); },
         open,
         std::nullopt,
         true,
         {"DUDIVERU.MDB", "pagewright.MDB"},
         {"pagewright.MDB"},
         "DUDIVERU.MDB"},
        {"new empty folder, Yes",
         nullptr,
         open,
         true,
         true,
         {"DUDIVERU.MDB", "pagewright.MDB"},
         {"DUDIVERU.MDB", "pagewright.MDB"},
         "DUDIVERU.MDB"},
        {"new empty folder, No", nullptr, open, false, false, {}, {}, nullptr},
        {"database clicked",
         both,
         [](PathDialog* d, const TempFolder& t) {
             // Here the folder is given with its slash already on, and the click must still
             // produce the plain path of the file. Choosing the file then has to store its folder,
             // not the file itself.
             d->dirDir_Change(t.path() + QLatin1Char('/'));
             d->filFile_Click(QStringLiteral("DUDIVERU.MDB"));
             EXPECT_EQ(d->txtFileName->text(), t.file(QStringLiteral("DUDIVERU.MDB")));
             return t.path();
         },
         std::nullopt,
         true,
         {"DUDIVERU.MDB", "pagewright.MDB"},
         {},
         "DUDIVERU.MDB"},
        {"database in lower case",
         [](const TempFolder& t) { t.write(QStringLiteral("dudiveru.mdb"), "mine"); },
         open,
         std::nullopt,
         true,
         {"dudiveru.mdb", "pagewright.MDB"},
         {"pagewright.MDB"},
         "dudiveru.mdb"},
    };
    // Every row gets its own program start, settings file and folder, so the rows do not depend on
    // their order.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        end();
        // Without a DB_Path the program works on its DATA folder, which the untouched row expects
        // to see stored. Version is there to show that saving DB_Path keeps the other keys of the
        // section.
        settings("[FileId]\r\nVersion=5.0\r\n");
        TempFolder chosen;
        if (c.prepare)
            c.prepare(chosen);
        // Taken before the start, so the later comparison covers the start as well as the dialog.
        const QStringList dataBefore = filesIn(programDir.file(QStringLiteral("DATA")));
        const QByteArray settingsBefore = settingsBytes();
        ASSERT_TRUE(start());
        PathDialog* d = openDialog(true);
        ASSERT_NE(d, nullptr);
        QString expected = c.choose(d, chosen);
        if (expected.isEmpty())
            expected = programDir.file(QStringLiteral("DATA"));
        // Queued only where a question is expected, and before OK, since the question comes up
        // inside cmdOk_Click().
        if (c.answer)
            box.answer(*c.answer);
        d->cmdOk_Click();
        QCoreApplication::processEvents();
        // The whole list is compared, so a second question or an unexpected one fails the row.
        EXPECT_EQ(box.questions(), c.answer ? QStringList{QStringLiteral("5")} : QStringList());
        if (c.answer) {
            EXPECT_EQ(box.last().text, GetLabelText(lbl::ConfirmHeading) + QStringLiteral("\r\r") +
                                           GetLabelText(lbl::UseFolderWithoutDatabase) +
                                           QLatin1Char(' ') + chosen.path());
        }
        // Choosing another folder must neither move nor remove files of the old one, nor add any
        // to it.
        EXPECT_EQ(filesIn(programDir.file(QStringLiteral("DATA"))), dataBefore);
        // The answer No: the dialog stays for another choice, the settings are unchanged to the
        // byte and no template was copied. The checks that follow are about a stored folder and do
        // not apply.
        if (!c.closes) {
            EXPECT_EQ(topName(), screens::frmDBDial);
            EXPECT_EQ(settingsBytes(), settingsBefore);
            EXPECT_EQ(filesIn(chosen.path()), QStringList());
            continue;
        }
        EXPECT_EQ(topName(), screens::frmIntro);
        // Stored without the final slash that the text box shows, so that "/DUDIVERU.MDB" can be
        // joined to it.
        EXPECT_EQ(GetSettingValue(QStringLiteral("FileId"), QStringLiteral("DB_Path")), expected);
        EXPECT_EQ(GetSettingValue(QStringLiteral("FileId"), QStringLiteral("Version")),
                  QStringLiteral("5.0"));
        EXPECT_EQ(intro()->pnlDB->text(), expected);
        // The name is the one found on disk. For the row with dudiveru.mdb the path ends in lower
        // case, and no second database in upper case appears beside it.
        EXPECT_EQ(AppraisalDbPath, expected + QLatin1Char('/') + QLatin1String(c.appraisalName));
        EXPECT_EQ(ParameterDbPath, expected + QStringLiteral("/pagewright.MDB"));
        // The choice of a data folder must leave DatabasePath where it was.
        EXPECT_EQ(DatabasePath, sampleDb());
        if (!c.filesAfter.isEmpty()) {
            EXPECT_EQ(filesIn(chosen.path()), c.filesAfter);
        }
        // Equal to the template exactly when listed as copied. With only the appraisal database
        // there, DUDIVERU.MDB still holds "mine" and differs (false == false), while
        // pagewright.MDB matches its template (true == true).
        for (const QString& name : c.filesAfter)
            EXPECT_EQ(bytesOf(chosen.file(name)) == bytesOf(programDir.file(name)),
                      c.copied.contains(name))
                << name.toStdString();
        // The pattern "." needs at least one character, so entries with an empty code drop out and
        // what is left would be a coded message.
        EXPECT_EQ(box.codes().filter(QRegularExpression(QStringLiteral("."))), QStringList());
    }
}

// Source and target are the same folder here, so both databases already exist and there is nothing
// to copy.
TEST_F(PathDialogTest, TheProgramFolderItselfIsUsedWithoutCopies) {
    ASSERT_TRUE(start());
    // Listed after the start, so files that starting the program creates are not counted as a
    // change.
    const QStringList before = filesIn(programDir.path());
    PathDialog* d = openDialog(true);
    ASSERT_NE(d, nullptr);
    d->dirDir_Change(programDir.path());
    d->cmdOk_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(topName(), screens::frmIntro);
    EXPECT_EQ(filesIn(programDir.path()), before);
    EXPECT_EQ(GetSettingValue(QStringLiteral("FileId"), QStringLiteral("DB_Path")),
              programDir.path());
    EXPECT_EQ(AppraisalDbPath, programDir.file(QStringLiteral("DUDIVERU.MDB")));
}

TEST_F(PathDialogTest, AFolderWhoseNameHoldsALineBreakIsRefused) {
    ASSERT_TRUE(start());
    TempFolder parent;
    // Written into the settings as it stands, this name would break the DB_Path line in two and
    // add a line "Version=9" to the section.
    const QString odd = parent.file(QStringLiteral("new\nVersion=9"));
    ASSERT_TRUE(QDir().mkdir(odd));
    const QByteArray before = settingsBytes();
    PathDialog* d = openDialog(true);
    ASSERT_NE(d, nullptr);
    d->dirDir_Change(odd);
    d->cmdOk_Click();
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("Drv2")});
    // The line break appears as "?" in the message, which keeps the path on one line.
    EXPECT_TRUE(box.last().text.endsWith(parent.file(QStringLiteral("new?Version=9"))));
    EXPECT_EQ(topName(), screens::frmDBDial);
    // The refusal has to come before the copying and the saving: the folder is still empty, and
    // below, the settings and the path in use are the old ones.
    EXPECT_EQ(filesIn(odd), QStringList());
    EXPECT_EQ(settingsBytes(), before);
    EXPECT_EQ(AppraisalDbPath, appraisalDb());
}

TEST_F(PathDialogTest, AMissingTemplateEndsTheProgramWithoutAPartialFile) {
    ASSERT_TRUE(start());
    // Removed after the start, so that the copy is the step that meets the missing file.
    QFile::remove(programDir.file(QStringLiteral("pagewright.MDB")));
    TempFolder chosen;
    const QByteArray before = settingsBytes();
    PathDialog* d = openDialog(true);
    ASSERT_NE(d, nullptr);
    d->dirDir_Change(chosen.path());
    // The chosen folder is empty, so the question about a folder without a database comes before
    // the copy and needs a Yes.
    box.answerYes();
    // The end of the program reaches the test as this exception.
    EXPECT_THROW(d->cmdOk_Click(), ProcessExited);
    // The last code is taken because the question asked before the copy may have its own entry in
    // the record.
    EXPECT_EQ(box.codes().last(), QStringLiteral("DB20"));
    // The copy that failed, then why: the template cannot be read.
    const QString shown = box.last().text;
    EXPECT_TRUE(shown.contains(chosen.file(QStringLiteral("pagewright.MDB")) + QLatin1Char('\r')))
        << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(programDir.file(QStringLiteral("pagewright.MDB")) +
                               QStringLiteral(": No such file or directory")))
        << shown.toStdString();
    // What was copied before stays; nothing half-made is left.
    EXPECT_EQ(filesIn(chosen.path()), QStringList{QStringLiteral("DUDIVERU.MDB")});
    // The new folder is saved only after both copies succeed, so a failed one leaves the next
    // start on the old folder.
    EXPECT_EQ(settingsBytes(), before);
}

TEST_F(PathDialogTest, ACopyIntoAFolderThatCannotBeWrittenLeavesNothing) {
    ASSERT_TRUE(start());
    TempFolder chosen;
    // Read and execute without write: the folder can be entered and listed, but no file can be
    // created in it.
    QFile(chosen.path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Permission bits do not bind a privileged user such as root. If the probe can be created the
    // failure cannot be provoked, and the test is skipped.
    if (QFile f(chosen.file(QStringLiteral("probe"))); f.open(QIODevice::WriteOnly))
        GTEST_SKIP() << "the folder stays writable for this user";
    EXPECT_THROW(pagewright::CopyDatabaseIfMissing(QStringLiteral("/DUDIVERU.MDB"),
                                                   programDir.path(), chosen.path()),
                 ProcessExited);
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("DB20")});
    // Write permission is given back so that the temporary folder can be removed normally.
    QFile(chosen.path())
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(filesIn(chosen.path()), QStringList());
}

// A copy whose writes fail part-way (a file-size limit, as on a disk that fills) leaves no file
// and names the copy and the reason; one that fits is the template byte for byte, synced.
TEST_F(PathDialogTest, ACopyCutShortLeavesNoFileAndSaysWhy) {
    const QByteArray templateBytes = bytesOf(programDir.file(QStringLiteral("DUDIVERU.MDB")));
    // Makes sure that 4096 bytes end well inside the copy and that the limit of one byte less than
    // the size is a different case.
    ASSERT_GT(templateBytes.size(), 8192);
    const struct {
        const char* name;
        qint64 limit;
    } cases[] = {{"nothing fits", 0},
                 {"the first buffer is cut", 4096},
                 {"the last bytes are cut", templateBytes.size() - 1},
                 {"the copy fits", templateBytes.size()}};
    for (const auto& c : cases) {
        TempFolder chosen;
        const QString target = chosen.file(QStringLiteral("DUDIVERU.MDB"));
        // The outcome comes back through the return value and `out`: 1 with "code|text" when the
        // copy ended the program, 0 when it returned. The checks below read nothing else from the
        // run except the folder on disk.
        const ChildAnswer answer = RunWithFileSizeLimit(c.limit, [&](QByteArray& out) {
            box.clear();
            try {
                pagewright::CopyDatabaseIfMissing(QStringLiteral("/DUDIVERU.MDB"),
                                                  programDir.path(), chosen.path());
            } catch (const ProcessExited&) {
                out = box.codes().join(QLatin1Char(',')).toUtf8() + '|' + box.last().text.toUtf8();
                return 1;
            }
            return 0;
        });
        ASSERT_TRUE(answer.finished) << c.name;
        // A limit equal to the size is the boundary at which the copy must still succeed; size - 1
        // must already fail.
        if (c.limit >= templateBytes.size()) {
            EXPECT_EQ(answer.code, 0) << c.name << answer.text.constData();
            EXPECT_EQ(bytesOf(target), templateBytes) << c.name;
            EXPECT_EQ(filesIn(chosen.path()), QStringList{QStringLiteral("DUDIVERU.MDB")});
            continue;
        }
        EXPECT_EQ(answer.code, 1) << c.name << ": a copy cut short was kept";
        EXPECT_TRUE(answer.text.startsWith("DB20|")) << c.name << answer.text.constData();
        // "File too large" is the system's text for a write beyond the file-size limit. It follows
        // the target path after a carriage return.
        EXPECT_TRUE(answer.text.endsWith((target + QStringLiteral("\rFile too large")).toUtf8()))
            << c.name << answer.text.constData();
        EXPECT_EQ(filesIn(chosen.path()), QStringList()) << c.name;
    }
}

// The folder is what stands before the last slash, so "/data/" and "/data/DUDIVERU.MDB" both give
// "/data". For "/DUDIVERU.MDB" nothing stands before it, and the answer must be "/" rather than an
// empty path.
TEST_F(PathDialogTest, TheFolderOfAPathKeepsTheRoot) {
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"/", "/"},
        {"/DUDIVERU.MDB", "/"},
        {"/data/", "/data"},
        {"/data/DUDIVERU.MDB", "/data"},
        {"/data/appraisals/", "/data/appraisals"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pagewright::FolderOfPath(QString::fromLatin1(c.path)),
                  QString::fromLatin1(c.folder))
            << c.path;
    // Plain joining would give "//DUDIVERU.MDB" here; the root's slash and the name's slash have
    // to become one.
    EXPECT_EQ(pagewright::JoinFolderAndName(QStringLiteral("/"), QStringLiteral("/DUDIVERU.MDB")),
              QStringLiteral("/DUDIVERU.MDB"));
    EXPECT_EQ(
        pagewright::JoinFolderAndName(QStringLiteral("/d"), QStringLiteral("/pagewright.MDB")),
        QStringLiteral("/d/pagewright.MDB"));
}

TEST_F(PathDialogTest, ADriveThatCannotBeReadKeepsTheFolderList) {
    ASSERT_TRUE(start());
    PathDialog* d = openDialog(true);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(pagewright::PathPickers::volumeRoots().value(0), QStringLiteral("/"));
    const QString drive = d->pickers->shownDrive();
    // A path that does not exist serves as the unreadable drive. The pickers must go back to the
    // drive remembered above.
    d->drvDrive_Change(programDir.file(QStringLiteral("no such volume")));
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("Drv1")});
    EXPECT_EQ(box.last().text,
              QStringLiteral("Drv1\r") + GetMessageText(msg::Drv1) + QStringLiteral("\r\r"));
    EXPECT_EQ(d->pickers->shownDrive(), drive);
    box.clear();
    // The same handler with a readable drive: no message, and the drive in use and the entry
    // selected in the box agree.
    d->drvDrive_Change(QStringLiteral("/"));
    EXPECT_TRUE(box.calls.empty());
    EXPECT_EQ(d->pickers->shownDrive(), QStringLiteral("/"));
    EXPECT_EQ(d->pickers->drvDrive->currentData().toString(), QStringLiteral("/"));
    d->cmdCancel_Click();
}

// The drive list and the drive checks come from the drives service: a stand-in with two
// drives of its own, one of them not ready, is what the pickers offer and obey.
TEST_F(PathDialogTest, TheDrivesComeFromTheDrivesService) {
    TempFolder ready, notReady;
    // Entry 1 is reported as the drive of every path, and entry 2 is the one that is not ready.
    // The list is filled after construction, and value() gives an empty string for an entry that
    // is not there.
    struct StandInDrives : platform::IDrives {
        QStringList roots() override { return list; }
        QString rootOf(const QString&) override { return list.value(1); }
        bool isReady(const QString& root) override { return root != list.value(2); }
        QStringList list;
    } drives;
    drives.list = {QStringLiteral("/"), ready.path(), notReady.path()};
    // In place before the start, so the pickers find it when the dialog is built. `drives` is
    // declared earlier and so outlives the override that holds its address.
    platform::ServiceOverride<platform::IDrives> use(&drives);
    ASSERT_TRUE(start());
    PathDialog* d = openDialog(true);
    ASSERT_NE(d, nullptr);
    QStringList offered;
    for (int i = 0; i < d->pickers->drvDrive->count(); ++i)
        offered << d->pickers->drvDrive->itemData(i).toString();
    EXPECT_EQ(offered, drives.list);
    // The first drive shown comes from rootOf(), which answers with entry 1, not from the first
    // entry of the list.
    EXPECT_EQ(d->pickers->shownDrive(), ready.path());
    d->drvDrive_Change(notReady.path()); // a folder that can be read, on a drive not ready
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("Drv1")});
    EXPECT_EQ(d->pickers->shownDrive(), ready.path());
    // The box itself must return to the old entry too, or it would name a drive whose folders are
    // not the ones shown.
    EXPECT_EQ(d->pickers->drvDrive->currentData().toString(), ready.path());
    d->cmdCancel_Click();
}

// The names the file list shows of a folder, once the model has read it.
QStringList listed(pagewright::PathPickers& pickers, const QString& folder) {
    pickers.showFolder(folder);
    const QAbstractItemModel* shown = pickers.filFile->model();
    // Reads the rows below the view's current root, so other folders known to the model are left
    // out. It asks for the root anew on each call, because the model is still filling while the
    // loop below waits.
    const auto names = [&] {
        QStringList out;
        const QModelIndex root = pickers.filFile->rootIndex();
        for (int r = 0; r < shown->rowCount(root); ++r)
            out << shown->index(r, 0, root).data().toString();
        out.sort();
        return out;
    };
    // The model reads the folder in a thread of its own.
    for (int i = 0; i < 250 && names().isEmpty(); ++i) {
        // The model's results arrive as events in this thread, so sleeping alone would not bring
        // them in. The 250 rounds of 20 ms sleep give at least five seconds before giving up; a
        // list that is rightly empty uses up that whole wait.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return names();
}

TEST_F(PathDialogTest, TheFileListsShowTheDatabaseInAnyCaseAndTheProgramsThatRun) {
    TempFolder a, b;
    a.write(QStringLiteral("dudiveru.mdb"), "x");
    a.write(QStringLiteral("other.txt"), "x");
    b.write(QStringLiteral("guide"), "x");
    b.write(QStringLiteral("notes.txt"), "x");
    // The owner's execute bit is what makes guide a program; notes.txt is written without it and
    // must not be listed.
    QFile(b.file(QStringLiteral("guide")))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Subfolders are chosen in the folder tree, never offered as files, also after the list
    // has shown them.
    a.write(QStringLiteral("old/DUDIVERU.MDB"), "x");
    QFile(b.write(QStringLiteral("tools/helper"), "x"))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Declared before the pickers, which take its address, so it is destroyed after them.
    QWidget host;
    pagewright::PathPickers databases(&host, pagewright::PathPickers::Files::NamedDatabase,
                                      QStringLiteral("DUDIVERU.MDB"));
    pagewright::PathPickers programs(&host, pagewright::PathPickers::Files::Executables);
    // The subfolders are shown before their parents on purpose: by then the model already knows
    // "old" and "tools", which is when they could slip into the parent's list. The other order
    // would lose that check.
    EXPECT_EQ(listed(databases, a.file(QStringLiteral("old"))),
              QStringList{QStringLiteral("DUDIVERU.MDB")});
    EXPECT_EQ(listed(programs, b.file(QStringLiteral("tools"))),
              QStringList{QStringLiteral("helper")});
    EXPECT_EQ(listed(databases, a.path()), QStringList{QStringLiteral("dudiveru.mdb")});
    EXPECT_EQ(listed(programs, b.path()), QStringList{QStringLiteral("guide")});
    EXPECT_EQ(databases.shownFolder(), a.path());
    // Showing a folder does not change the drive: it is still that of the working directory, even
    // if the temporary folder lies on another volume.
    EXPECT_EQ(programs.shownDrive(), QStorageInfo(QDir::currentPath()).rootPath());
}

TEST_F(PathDialogTest, PricingProgramIsTriedOnceAndStoredAfterTheQuestion) {
    TempFolder guides;
    const QString guide = guides.write(QStringLiteral("guide"), "#!/bin/sh\n");
    QFile(guide).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                QFileDevice::ExeOwner);
    struct Case {
        const char* name;
        QString file; // clicked in the file list; "" for the folder alone
        bool yes;
        const char* warning; // "" when the test start works
    };
    const Case cases[] = {
        {"missing file, Yes", QStringLiteral("none"), true, "Prc4"},
        {"missing file, No", QStringLiteral("none"), false, "Prc4"},
        {"folder only, Yes", QString(), true, "Prc4"},
        {"program, Yes", QStringLiteral("guide"), true, ""},
    };
    ASSERT_TRUE(start());
    // The rows share one program start, so a path stored by one row is what the next one opens
    // with. The program that starts has to stay the last row, because the check after the loop
    // expects its path.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        starter.started.clear();
        PathDialog* d = openDialog(false);
        ASSERT_NE(d, nullptr);
        // The stored path as the dialog shows it on opening; after a No it must still be the
        // stored one.
        const QString before = d->txtFileName->text();
        d->dirDir_Change(guides.path());
        if (!c.file.isEmpty())
            d->filFile_Click(c.file);
        const QString shown = d->txtFileName->text();
        EXPECT_EQ(shown, c.file.isEmpty() ? guides.path() + QLatin1Char('/') : guides.file(c.file));
        box.answer(c.yes);
        d->cmdOk_Click();
        QCoreApplication::processEvents();
        const QStringList codes = box.codes().filter(QRegularExpression(QStringLiteral(".")));
        EXPECT_EQ(codes, *c.warning ? QStringList{QLatin1String(c.warning)} : QStringList());
        // The question comes in every row, also after the warning Prc4: a program that fails its
        // test start may still be stored if the user says Yes.
        EXPECT_EQ(box.questions(), QStringList{QStringLiteral("30")});
        // Exactly one start, with the path shown in the box; for a missing file or a bare folder
        // none is recorded.
        EXPECT_EQ(starter.started, *c.warning ? QStringList() : QStringList{shown});
        EXPECT_FALSE(ParameterDatabase.isOpen());
        EXPECT_EQ(ReadPricingGuidePath(), c.yes ? shown : before);
        if (c.yes) {
            EXPECT_EQ(topName(), screens::frmIntro);
        } else {
            EXPECT_EQ(topName(), screens::frmEXEDial);
            // After a No the dialog is still open and has to be cancelled before the next row can
            // use the introduction's buttons.
            d->cmdCancel_Click();
            QCoreApplication::processEvents();
        }
    }
    // The stored path is what the dialog shows next time.
    PathDialog* d = openDialog(false);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->txtFileName->text(), guide);
    d->cmdCancel_Click();
}

TEST_F(PathDialogTest, ANewDataFolderServesCustomizeAndTheNextStart) {
    ASSERT_TRUE(start());
    registerStandIns();
    TempFolder parent;
    const QString folder = parent.file(QStringLiteral("appraisals"));
    ASSERT_TRUE(QDir().mkdir(folder));
    PathDialog* d = openDialog(true);
    ASSERT_NE(d, nullptr);
    d->dirDir_Change(folder);
    box.answerYes();
    d->cmdOk_Click();
    QCoreApplication::processEvents();
    ASSERT_EQ(topName(), screens::frmIntro);
    EXPECT_EQ(intro()->pnlDB->text(), folder);
    ASSERT_TRUE(customize());
    EXPECT_EQ(topName(), screens::frmMain);
    // The record may still hold the question answered in the dialog. What must not appear is a
    // further question from opening the customize screens on the new folder.
    EXPECT_TRUE(box.questions().isEmpty() || box.questions() == QStringList{QStringLiteral("5")});
    EXPECT_EQ(ParameterDbPath, folder + QStringLiteral("/pagewright.MDB"));
    // The next start of any program reads the folder from the settings.
    end();
    // The settings file is not rewritten between end() and this start, so the folder can only come
    // from what the dialog saved.
    ASSERT_TRUE(start());
    EXPECT_EQ(intro()->pnlDB->text(), folder);
    EXPECT_EQ(AppraisalDbPath, folder + QStringLiteral("/DUDIVERU.MDB"));
    SetDatabasePaths();
    EXPECT_EQ(ParameterDbPath, folder + QStringLiteral("/pagewright.MDB"));
}

} // namespace
