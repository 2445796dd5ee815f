// The report list's Done while another program holds the database: nothing is deleted, and
// the appraiser reads why, in words.
#include "tests/reports/ReportListFixture.h"
#include "tests/twoprograms/OtherProgramsLock.h"

#include <memory>

#include <sqlite3.h>

using namespace test;

// The marks are saved, the appraiser says Yes to deleting, and by then another program holds
// the file.
TEST_F(ReportListTest, DoneWhileAnotherProgramHoldsTheFileSaysSo) {
    addClients(0, 2);
    openList();
    mark(1, false);
    struct LockingBox : FakeMessageBox {
        QString path;
        std::unique_ptr<OtherProgramsLock> lock;
        int show(const platform::MessageBoxRequest& request) override {
            if (request.labelKey == QLatin1String(lbl::DeleteMarkedAppraisals.value))
                lock = std::make_unique<OtherProgramsLock>(path);
            return FakeMessageBox::show(request);
        }
    } askingBox;
    askingBox.path = appraisalDb();
    askingBox.answerYes();
    {
        const platform::ServiceOverride<platform::IMessageBox> useBox(&askingBox);
        list()->cmdCancel_Click();
        QCoreApplication::processEvents();
    }
    askingBox.lock.reset();
    ASSERT_EQ(askingBox.questions(), QStringList({QStringLiteral("Rpt3")}));
    EXPECT_EQ(askingBox.codes().last(), QStringLiteral("DB37"));
    EXPECT_TRUE(askingBox.last().text.contains(GetLabelText(lbl::CauseInUse)))
        << askingBox.last().text.toStdString();
    EXPECT_EQ(itemCount(), 2);
}
