// The boxes of a repair that left rows out (DB42, with a hostile client name) and of an append
// that stopped partway (DB32), shown by the real message box offscreen: each fits a screen.
// With QUILLON_BOX_SHOTS set to a folder, each box is saved there as a PNG to look at.
#include "data/Maintenance.h"

#include "core/modIniErr.h"
#include "data/ParameterSchema.h"
#include "platform/Services.h"
#include "tests/damaged/DamagedAppraisal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

using namespace test;

namespace {

class Boxes : public DataFixture {
protected:
    Boxes() {
        DatabasePath = dbPath;
        AppraisalDbPath = dbPath;
        ParameterDbPath = programDir.file(QStringLiteral("DATA/pagewright.MDB"));
        data::CreateParameterDatabase(ParameterDbPath);
    }
    ~Boxes() override { ChosenDbPath.clear(); }

    // Shows the request through the real message box, saves it as `name`.png when asked, and
    // gives its size.
    static QSize showForReal(const platform::MessageBoxRequest& request, const QString& name) {
        const platform::ServiceOverride<platform::IMessageBox> real(nullptr);
        QSize size;
        QTimer::singleShot(0, [&] {
            auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!shown)
                return;
            size = shown->size();
            const QString folder = qEnvironmentVariable("QUILLON_BOX_SHOTS");
            if (!folder.isEmpty())
                shown->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
            shown->button(QMessageBox::Ok)->click();
        });
        platform::messageBox().show(request);
        return size;
    }
};

} // namespace

TEST_F(Boxes, DB42WithAHostileNameAndDB32FitTheScreen) {
    QString hostile =
        QStringLiteral("Smith\r\nJones\x1b[31m\tRed") + QChar(0x202E) + QStringLiteral("evil");
    while (hostile.size() < 5000)
        hostile += QStringLiteral("x\n");
    MakeDamagedAppraisal(dbPath, hostile.left(5000), 1, QStringLiteral("C-1"),
                         LostPage::ItemPhotoEnd);
    RepairAppraisalDatabase(dbPath);
    ASSERT_EQ(box.codes(), QStringList{QStringLiteral("DB42")});
    const QSize repair = showForReal(box.last(), QStringLiteral("DB42"));

    // The second client (in the order of their zip codes) stops the append at its photo.
    QFile::remove(dbPath);
    data::CreateAppraisalDatabase(dbPath, 5);
    const QString source = programDir.file(QStringLiteral("other.mdb"));
    MakeDamagedAppraisal(source, QStringLiteral("Adams"), 2, QStringLiteral("C-1"),
                         LostPage::ItemPhotoMiddle);
    box.clear();
    ChosenDbPath = source;
    AppendAppraisalDatabase();
    ASSERT_EQ(box.codes(), QStringList{QStringLiteral("DB32")});
    const QSize append = showForReal(box.last(), QStringLiteral("DB32"));

    for (const QSize& size : {repair, append}) {
        EXPECT_GT(size.width(), 0);
        EXPECT_LE(size.width(), 1000);
        EXPECT_LE(size.height(), 700);
    }
}
