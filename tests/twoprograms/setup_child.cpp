// A second setup program on the same data folder, from a program folder of its own.
//
//   setup_child <program folder> <data folder> <yes|no> <edit>...
//
// Customizes (the setup loaded as the setup program loads it), prints "customized", makes the
// edits (tests/twoprograms/SetupEdits.h), and Finishes as the setup menu does. Every message
// shown is printed as "message <code>"; a question is answered with the third argument. Ends
// with "outcome <n>" (the SaveOutcome) and exit code 0, or 2 on bad arguments.
#include "core/records.h"
#include "pagewright/modSave.h"
#include "pagewright/modSetPrt.h"
#include "platform/Services.h"
#include "tests/twoprograms/SetupEdits.h"

#include <QApplication>

#include <cstdio>

namespace {

class PrintingMessageBox : public platform::IMessageBox {
public:
    explicit PrintingMessageBox(bool yes) : yes_(yes) {}
    int show(const platform::MessageBoxRequest& request) override {
        std::printf("message %s\n", qPrintable(request.code));
        std::fflush(stdout);
        if (platform::MsgStyle::AsksYesNo(request.style))
            return yes_ ? platform::MsgResult::Yes : platform::MsgResult::No;
        return platform::MsgResult::Ok;
    }
    void beep() override {}

private:
    bool yes_;
};

class Folder : public platform::IProgramFolder {
public:
    explicit Folder(QString path) : path_(std::move(path)) {}
    QString path() override { return path_; }

private:
    QString path_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 2;
    Folder folder(args[1]);
    const platform::ServiceOverride<platform::IProgramFolder> programFolder(&folder);
    PrintingMessageBox box(args[3] == QLatin1String("yes"));
    const platform::ServiceOverride<platform::IMessageBox> messages(&box);
    MessageFilePath = args[1] + QStringLiteral("/DUDIVERU.QTX");
    SettingsFilePath = args[1] + QStringLiteral("/varadazo.ini");
    DatabasePath = args[1] + QStringLiteral("/SAMPLE.MDB");
    AppraisalDbPath = args[2] + QStringLiteral("/DUDIVERU.MDB");
    ParameterDbPath = args[2] + QStringLiteral("/pagewright.MDB");

    pagewright::PrepareSetup();
    std::printf("customized\n");
    std::fflush(stdout);
    for (qsizetype i = 4; i < args.size(); ++i)
        if (!test::ApplySetupEdit(args[i]))
            return 2;
    const pagewright::SaveOutcome outcome = pagewright::SaveAllSetupTables(true);
    std::printf("outcome %d\n", int(outcome));
    std::fflush(stdout);
    return 0;
}
