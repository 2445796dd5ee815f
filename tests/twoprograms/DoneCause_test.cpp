// The report list's Done while another program holds the database, or on a full disk:
// nothing is deleted, and the appraiser reads why, in words.
#include "tests/reports/ReportListFixture.h"
#include "tests/twoprograms/FullDisk.h"
#include "tests/twoprograms/OtherProgramsLock.h"

#include <memory>
#include <ostream>
#include <string>
#include <variant>

#include <sqlite3.h>

using namespace test;

namespace {

struct Hindrance {
    const char* name;
    bool lock; // another program's lock, else a full disk
    LabelKey cause;
};

void PrintTo(const Hindrance& hindrance, std::ostream* out) { *out << hindrance.name; }

class DoneCauseTest : public ReportListTest, public ::testing::WithParamInterface<Hindrance> {};

} // namespace

// The marks are saved, the appraiser says Yes to deleting, and by then another program holds
// the file, or the disk is full.
TEST_P(DoneCauseTest, DoneThatCannotDeleteSaysWhyInWords) {
    addClients(0, 2);
    openList();
    mark(1, false);
    struct HinderingBox : FakeMessageBox {
        QString path;
        bool lock = false;
        std::variant<std::monostate, OtherProgramsLock, FullDisk> hindrance;
        int show(const platform::MessageBoxRequest& request) override {
            if (request.labelKey == QLatin1String(lbl::DeleteMarkedAppraisals.value)) {
                if (lock)
                    hindrance.emplace<OtherProgramsLock>(path);
                else
                    hindrance.emplace<FullDisk>();
            }
            return FakeMessageBox::show(request);
        }
    } askingBox;
    askingBox.path = appraisalDb();
    askingBox.lock = GetParam().lock;
    askingBox.answerYes();
    {
        const platform::ServiceOverride<platform::IMessageBox> useBox(&askingBox);
        list()->cmdCancel_Click();
        QCoreApplication::processEvents();
    }
    askingBox.hindrance.emplace<std::monostate>();
    ASSERT_EQ(askingBox.questions(), QStringList({QStringLiteral("Rpt3")}));
    EXPECT_EQ(askingBox.codes().last(), QStringLiteral("DB37"));
    EXPECT_TRUE(askingBox.last().text.contains(GetLabelText(GetParam().cause)))
        << askingBox.last().text.toStdString();
    EXPECT_EQ(itemCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Hindrances, DoneCauseTest,
                         ::testing::Values(Hindrance{"Lock", true, lbl::CauseInUse},
                                           Hindrance{"DiskFull", false, lbl::CauseDiskFull}),
                         [](const auto& info) { return std::string(info.param.name); });
