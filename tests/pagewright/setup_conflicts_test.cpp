// The question of Finish about settings that another setup program changed too ("Sav5"): each
// text by the stretch where its two versions first differ (both whole in the box's details),
// list rows in their order, colours, check boxes and brands in the setup screens' words, every
// value flattened and bounded; Cancel goes back to the setup with nothing written, and "Sav1"
// names what was saved, or is not shown when nothing was.
#include "tests/pagewright/SetupFixture.h"

#include "common/ScreenNames.h"
#include "core/modIniErr.h"
#include "data/SetupChanges.h"
#include "pagewright/modSave.h"
#include "platform/Services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <sqlite3.h>

#include <functional>

using namespace test;

namespace {

class SetupConflictsTest : public SetupTest {
protected:
    // What another setup program's Finish stores meanwhile.
    void otherStores(const QString& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(parameterDb().toUtf8().constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sql.toStdString();
        sqlite3_close(db);
    }
    void otherStoresText(const char* row, const QString& text) {
        QString quoted = text;
        quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
        otherStores(QStringLiteral("UPDATE \"14Text\" SET Txt = '%1' WHERE Parameter_Id = '%2'")
                        .arg(quoted, QLatin1String(row)));
    }
    QString storedText(const char* row) {
        return rowText(parameterDb(), QStringLiteral("14Text"), this->row(QLatin1String(row)),
                       "Txt");
    }
    // The lines of the question's extra text.
    QStringList askedLines() const {
        const QString text = box.calls.at(0).text;
        return text.mid(text.indexOf(QStringLiteral("\r\r")) + 2).split(QLatin1Char('\r'));
    }
};

// The words of the message file.
using SetupConflictValues = ServicesFixture;

const QString kLetterStart =
    QStringLiteral("Dear client, thank you for entrusting us with the appraisal of your jewelry. ");

} // namespace

// Two cover letters that differ only after their 60th character: the line shows where, with
// a few words either side, and the details hold both letters whole.
TEST_F(SetupConflictsTest, TwoCoverLettersShowWhereTheyDiffer) {
    ASSERT_GT(kLetterStart.size(), 60);
    const QString mine =
        kLetterStart + QStringLiteral("The ruby is oval and weighs two carats.\r\nSincerely");
    const QString theirs =
        kLetterStart + QStringLiteral("The ruby is round and weighs two carats.\r\nSincerely");
    customizeAndChange([&] { CoverLetterText = mine; });
    otherStoresText("Txt0", theirs);

    box.answerNo();
    ASSERT_TRUE(finish());
    ASSERT_EQ(box.codes().value(0), QStringLiteral("Sav5"));
    const QString line = askedLines().value(0);
    EXPECT_TRUE(line.startsWith(GetLabelText(lbl::SettingCoverLetter))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("The ruby is round and weighs two")))
        << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("The ruby is oval and weighs two")))
        << line.toStdString();
    EXPECT_FALSE(line.contains(QStringLiteral("Dear client"))) << "only around the difference";
    const QString details = box.calls.at(0).details;
    EXPECT_TRUE(details.contains(theirs.left(theirs.indexOf(QLatin1Char('\r'))) +
                                 QStringLiteral("\nSincerely")))
        << details.toStdString();
    EXPECT_TRUE(details.contains(mine.left(mine.indexOf(QLatin1Char('\r'))) +
                                 QStringLiteral("\nSincerely")));
    EXPECT_EQ(storedText("Txt0"), theirs) << "No keeps the other program's letter";
}

// Where the texts differ at the start, at the end, or one is the other with more: the stretch
// of each reaches the difference and stays bounded.
TEST(SetupConflictStretches, ReachTheDifferenceAndStayBounded) {
    const QString base = kLetterStart.repeated(3);
    const struct {
        QString a, b, inA, inB;
    } cases[] = {
        {QStringLiteral("X") + base, QStringLiteral("Y") + base, QStringLiteral("XDear"),
         QStringLiteral("YDear")},
        {base + QStringLiteral("end A"), base + QStringLiteral("end B"), QStringLiteral("end A"),
         QStringLiteral("end B")},
        {base, base + QStringLiteral("P.S. more"), QStringLiteral("jewelry."),
         QStringLiteral("P.S. more")},
        {base + QStringLiteral("x").repeated(500), base + QStringLiteral("y").repeated(500),
         QStringLiteral("xxxx"), QStringLiteral("yyyy")},
    };
    for (const auto& c : cases) {
        const auto [a, b] = data::DifferingStretches(c.a, c.b);
        EXPECT_TRUE(a.contains(c.inA)) << a.toStdString();
        EXPECT_TRUE(b.contains(c.inB)) << b.toStdString();
        EXPECT_LE(a.size(), 110) << a.toStdString();
        EXPECT_LE(b.size(), 110) << b.toStdString();
    }
    // Short texts are shown whole.
    EXPECT_EQ(data::DifferingStretches(QStringLiteral("Round"), QStringLiteral("Oval")),
              std::make_pair(QStringLiteral("Round"), QStringLiteral("Oval")));
}

// Values as the setup screens show them, flattened: no control or direction character of a
// stored value reaches the box, and nothing grows beyond its bound.
TEST_F(SetupConflictValues, InTheScreensWordsFlattenedAndBounded) {
    using data::SetupKey;
    const SetupKey color{QStringLiteral("3Layout"), QStringLiteral("Company"),
                         QStringLiteral("FontColor")};
    const SetupKey printed{QStringLiteral("3Layout"), QStringLiteral("Title"),
                           QStringLiteral("Printme")};
    const SetupKey bold{QStringLiteral("3Layout"), QStringLiteral("Title"),
                        QStringLiteral("FontBold")};
    const SetupKey hostileBrand{QStringLiteral("12Watches"),
                                QStringLiteral("Evil\u202Eyours:\u0007\r\nBrand"),
                                QStringLiteral("Count")};
    const SetupKey shape{QStringLiteral("7Shapes"), QStringLiteral("10"),
                         QStringLiteral("Txt_Value")};
    const QString hostile = QStringLiteral("\u202E(yours: evil)\u2066\t\u0001") +
                            QStringLiteral("A").repeated(300) + QStringLiteral("\u200F");
    EXPECT_EQ(data::SettingValueText(color, int32_t(0x00FF0000)),
              GetLabelText(lbl::SettingColor).arg(0).arg(0).arg(255));
    const QStringList ticked = GetLabelText(lbl::SettingTicked).split(QLatin1Char('|'));
    ASSERT_EQ(ticked.size(), 2);
    EXPECT_EQ(data::SettingValueText(printed, int16_t(-1)), ticked[0]);
    EXPECT_EQ(data::SettingValueText(bold, int16_t(0)), ticked[1]);
    const QStringList listed = GetLabelText(lbl::SettingListed).split(QLatin1Char('|'));
    ASSERT_EQ(listed.size(), 3);
    EXPECT_EQ(data::SettingValueText(hostileBrand, 0), listed[0]);
    EXPECT_EQ(data::SettingValueText(hostileBrand, 1), listed[1]);
    EXPECT_EQ(data::SettingValueText(hostileBrand, 3), listed[2].arg(3));
    EXPECT_EQ(data::SettingName(shape), GetLabelText(lbl::SettingShape).arg(11));

    const QString line = data::SettingConflictLine(hostileBrand, 2, 0) +
                         data::SettingConflictLine(shape, hostile, QStringLiteral("Oval\r\nx"));
    for (const QChar c : line)
        EXPECT_FALSE(c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            << "U+" << QString::number(c.unicode(), 16).toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("Evil yours: Brand")) ||
                line.contains(QStringLiteral("Evilyours:")))
        << line.toStdString();
    EXPECT_LE(line.size(), 260) << line.toStdString();
    const QString details = data::SettingConflictDetails(shape, hostile, QStringLiteral("Oval"));
    EXPECT_TRUE(details.contains(QStringLiteral("A").repeated(300)));
    EXPECT_FALSE(details.contains(QChar(0x202E)));
}

// Rows of a list come in their own order, Shape 3 before Shape 11; Cancel goes back to the
// setup with nothing written; Finish again with Yes writes this user's values and "Sav1" names
// them.
TEST_F(SetupConflictsTest, ListRowsInOrderCancelWritesNothingAndSav1NamesWhatWasSaved) {
    customizeAndChange([] {
        ShapeNames[10] = QStringLiteral("Mine eleven");
        ShapeNames[2] = QStringLiteral("Mine three");
        Factors.Tax_Percent = 4.5f;
    });
    otherStores(QStringLiteral("UPDATE \"7Shapes\" SET Txt_Value = 'Theirs ' || Parameter_Id "
                               "WHERE Parameter_Id IN (2, 10)"));
    const QString before = dump(parameterDb());

    box.answerCancel();
    ASSERT_TRUE(finish());
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("Sav5")}) << "no Sav1: nothing saved";
    const QStringList lines = askedLines();
    ASSERT_EQ(lines.size(), 2) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines[0].startsWith(GetLabelText(lbl::SettingShape).arg(3)));
    EXPECT_TRUE(lines[1].startsWith(GetLabelText(lbl::SettingShape).arg(11)));
    EXPECT_EQ(box.calls[0].style & 0x7, platform::MsgStyle::YesNoCancel);
    EXPECT_EQ(topName(), screens::frmMain) << "back in the setup";
    EXPECT_EQ(dump(parameterDb()), before) << "nothing written";
    EXPECT_TRUE(menu()->SetupModified);

    box.clear();
    box.answerYes();
    ASSERT_TRUE(finish());
    ASSERT_EQ(box.codes(), (QStringList{QStringLiteral("Sav5"), QStringLiteral("Sav1")}));
    EXPECT_EQ(topName(), screens::frmIntro);
    const QString saved = box.calls[1].text;
    for (const QString& name :
         {GetLabelText(lbl::SettingShape).arg(3), GetLabelText(lbl::SettingShape).arg(11),
          GetLabelText(lbl::SettingFactors) + QStringLiteral(", Tax Percent")})
        EXPECT_TRUE(saved.contains(QLatin1Char('\r') + name)) << saved.toStdString();
    EXPECT_LT(saved.indexOf(GetLabelText(lbl::SettingShape).arg(3)),
              saved.indexOf(GetLabelText(lbl::SettingShape).arg(11)));
}

// No, when every change of this user's was one the other program had changed too: nothing is
// left to write, and no "Sav1" says that something was saved.
TEST_F(SetupConflictsTest, NoWithNothingLeftToWriteShowsNoSav1) {
    customizeAndChange([] { ShapeNames[2] = QStringLiteral("Mine three"); });
    otherStores(
        QStringLiteral("UPDATE \"7Shapes\" SET Txt_Value = 'Theirs three' WHERE Parameter_Id = 2"));
    box.answerNo();
    ASSERT_TRUE(finish());
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("Sav5")});
    EXPECT_EQ(topName(), screens::frmIntro);
}

// The question as the appraiser sees it, in the program's own message box, with a long text
// and a hostile one: the box stays on the screen, its details hold both texts whole, and its
// Cancel goes back to the setup with nothing written. With QUILLON_SCREENSHOTS set to a
// folder, the box is saved there as sav5.png, and with its details open as sav5-details.png.
TEST_F(SetupConflictsTest, TheQuestionWithLongAndHostileValuesFitsTheScreen) {
    const QString hostile = QStringLiteral("Shape \u202E(yours: Round)\u2066\u0007\r\n") +
                            QStringLiteral("W").repeated(400);
    customizeAndChange([&] {
        CoverLetterText = kLetterStart.repeated(4) + QStringLiteral("Your piece is a ring.");
        ShapeNames[0] = hostile;
    });
    otherStoresText("Txt0", kLetterStart.repeated(4) +
                                QStringLiteral("Your piece is a brooch, not a ring."));
    otherStores(
        QStringLiteral("UPDATE \"7Shapes\" SET Txt_Value = 'Cushion' WHERE Parameter_Id = 0"));
    const QString before = dump(parameterDb());

    const platform::ServiceOverride<platform::IMessageBox> realBox(nullptr);
    const QByteArray folder = qgetenv("QUILLON_SCREENSHOTS");
    QString text, details;
    QSize size, detailsSize;
    bool answered = false;
    // Looks for the box until it shows (timers of `context` end with it).
    QObject context;
    std::function<void()> answer = [&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!shown) {
            QTimer::singleShot(10, &context, answer);
            return;
        }
        text = shown->text();
        details = shown->detailedText();
        size = shown->size();
        if (!folder.isEmpty())
            shown->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/sav5.png"));
        for (QAbstractButton* b : shown->buttons())
            if (shown->buttonRole(b) == QMessageBox::ActionRole)
                b->click(); // Show Details...
        QCoreApplication::processEvents();
        detailsSize = shown->size();
        if (!folder.isEmpty())
            shown->grab().save(QString::fromLocal8Bit(folder) +
                               QStringLiteral("/sav5-details.png"));
        shown->button(QMessageBox::Cancel)->click();
        answered = true;
    };
    QTimer::singleShot(0, &context, answer);
    ASSERT_TRUE(finish());
    ASSERT_TRUE(answered) << "the program's own box was shown";
    EXPECT_EQ(topName(), screens::frmMain) << "Cancel goes back to the setup";
    EXPECT_EQ(dump(parameterDb()), before) << "nothing written";
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(size.width(), screen.width());
    EXPECT_LE(detailsSize.width(), screen.width());
    EXPECT_LE(detailsSize.height(), screen.height());
    EXPECT_TRUE(text.contains(QStringLiteral("brooch, not a ring."))) << text.toStdString();
    EXPECT_FALSE(text.contains(QChar(0x202E)));
    EXPECT_TRUE(details.contains(QStringLiteral("W").repeated(400)));
    EXPECT_TRUE(details.contains(QStringLiteral("Your piece is a ring.")));
}
