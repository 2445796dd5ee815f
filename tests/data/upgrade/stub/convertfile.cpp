// Converts one appraisal database as a program does when it opens it, every question
// answered Yes, for the tests that stop a conversion from outside:
//   convertfile PROGRAM-FOLDER DATABASE
// Status 0 when the database was converted (or needed nothing).
#include "data/modDB.h"
#include "platform/Services.h"

#include <QGuiApplication>

namespace {

class YesToEverything final : public platform::IMessageBox {
public:
    int show(const platform::MessageBoxRequest& r) override {
        return r.style & platform::MsgStyle::YesNo ? platform::MsgResult::Yes
                                                   : platform::MsgResult::Ok;
    }
    void beep() override {}
};

class GivenFolder final : public platform::IProgramFolder {
public:
    explicit GivenFolder(QString folder) : folder_(std::move(folder)) {}
    QString path() override { return folder_; }

private:
    QString folder_;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    YesToEverything box;
    GivenFolder folder(args[1]);
    platform::ServiceOverride<platform::IMessageBox> useBox(&box);
    platform::ServiceOverride<platform::IProgramFolder> useFolder(&folder);
    DatabaseSelector = 0;
    OpenAppraisalDatabase(args[2]);
    CloseAppraisalDatabase();
    return 0;
}
