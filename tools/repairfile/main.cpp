// repairfile [--folder PROGRAM_FOLDER] [--parameters] FILE
// Repairs FILE in place exactly as Database -> Repair does: the file is checked, and a damaged
// one is rebuilt from every readable row, the damaged file being kept beside it
// (FILE.damaged, ...). A file named pagewright.MDB (in any letter case), or any file with
// --parameters, is repaired as the parameter file (its tables and the rows the programs need
// from the program's own definitions and defaults); any other as an appraisal file. Every message
// that the repair shows is printed as text on the standard output (its code, then its text and what
// it names: the counts, the rows, the kept copy); the texts come from DUDIVERU.QTX of the program
// folder (the build's by default). Exits 0 when the repair ran to its end (the file was in order,
// or it was rebuilt), 1 when it failed (the repair's fatal message), 2 on a wrong command line, 3
// when another program went on writing the file (nothing was changed).
#include "core/modIniErr.h"
#include "core/records.h"
#include "data/Maintenance.h"
#include "platform/Services.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

class FixedFolder : public platform::IProgramFolder {
public:
    explicit FixedFolder(QString folder) : folder_(std::move(folder)) {}
    QString path() override { return folder_; }

private:
    QString folder_;
};

// Messages go to the terminal, their codes are kept; every question is answered with No (the
// repair asks none).
class TerminalMessages : public platform::IMessageBox {
public:
    int show(const platform::MessageBoxRequest& request) override {
        QString text = request.text;
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        std::printf("%s%s%s\n", qPrintable(request.code), request.code.isEmpty() ? "" : ": ",
                    qPrintable(text));
        std::fflush(stdout);
        codes << request.code;
        return (request.style & 7) == platform::MsgStyle::YesNo ? platform::MsgResult::No
                                                                : platform::MsgResult::Ok;
    }
    void beep() override {}
    QStringList codes;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("repairfile"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Repairs FILE (an appraisal file, or the parameter file pagewright.MDB) "
                       "in place as Database -> Repair does, keeping a damaged file beside it, "
                       "and prints the repair's messages."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("the file to repair"));
    const QCommandLineOption folderOpt(QStringLiteral("folder"),
                                       QStringLiteral("The program folder (DUDIVERU.QTX)."),
                                       QStringLiteral("dir"), QStringLiteral(QUILLON_PROGRAM_DIR));
    parser.addOption(folderOpt);
    const QCommandLineOption parametersOpt(
        QStringLiteral("parameters"),
        QStringLiteral("Repair FILE as the parameter file (pagewright.MDB) whatever its name."));
    parser.addOption(parametersOpt);
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    const QString file = QFileInfo(parser.positionalArguments().at(0)).absoluteFilePath();
    if (!QFileInfo(file).isFile()) {
        std::fprintf(stderr, "repairfile: no file %s\n", qPrintable(file));
        return 2;
    }

    const QString folder = QDir(parser.value(folderOpt)).absolutePath();
    FixedFolder programFolder(folder);
    MessageFilePath = folder + QStringLiteral("/DUDIVERU.QTX");
    TerminalMessages messages;
    platform::ServiceOverride<platform::IProgramFolder> folderOverride(&programFolder);
    platform::ServiceOverride<platform::IMessageBox> messageOverride(&messages);

    // The repair knows the parameter file by its path.
    if (parser.isSet(parametersOpt) ||
        QFileInfo(file).fileName().compare(QLatin1String("pagewright.MDB"), Qt::CaseInsensitive) ==
            0)
        ParameterDbPath = file;

    // A failure ends the process through the program's own fatal exit (code 1).
    RepairAppraisalDatabase(file);
    return messages.codes.contains(QLatin1String(msg::DB203.value)) ? 3 : 0;
}
