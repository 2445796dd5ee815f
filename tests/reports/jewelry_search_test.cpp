// The selection by jewelry criteria: the date boxes and the periods, the criteria over a small
// fixture with every typed value bound, the screen's messages, and the list it opens.
#include "tests/reports/ReportListFixture.h"

#include "reports/JewelrySearch.h"
#include "common/modInput.h"
#include "reports/frmJewelry.h"
#include "common/ScreenNames.h"

#include <QRadioButton>
#include <QToolButton>
#include <algorithm>

using namespace test;
using reports::Period;

namespace {

QDate d(int y, int m, int day) { return QDate(y, m, day); }

// Tests here take one of two ways: enter() drives the real screen, whose results are read from the
// messages in box or from listed(), while found() passes criteria straight to the selection and
// needs no screen. Both work on the items that addFixtureItem() stores in the database file.
class JewelrySearchTest : public ReportListTest {
protected:
    // Null whenever another form is in front, such as the result list, so tests ask for it again
    // after opening or closing a form instead of keeping the pointer.
    reports::frmJewelry* screen() const {
        return qobject_cast<reports::frmJewelry*>(CurrentForm());
    }
    // Items must be stored before this call, since it closes the fixture's database before the
    // program starts. It returns void because ASSERT_* needs that, and a failed one leaves only
    // this helper, not the calling test.
    void enter() {
        closeDb();
        ASSERT_TRUE(start());
        intro()->cmdJewelry_Click();
        QCoreApplication::processEvents();
        ASSERT_NE(screen(), nullptr);
    }
    // Each date goes year, month, day. All six boxes are written on every call, so an empty string
    // also wipes what the previous case left there.
    void setDates(const char* fy, const char* fm, const char* fd, const char* ty, const char* tm,
                  const char* td) {
        const std::pair<QLineEdit*, const char*> boxes[] = {
            {screen()->txtFromYY, fy}, {screen()->txtFromMM, fm}, {screen()->txtFromDD, fd},
            {screen()->txtToYY, ty},   {screen()->txtToMM, tm},   {screen()->txtToDD, td}};
        for (const auto& [box, text] : boxes)
            box->setText(QString::fromLatin1(text));
    }
    // QWidget::focusWidget() gives the child that last received setFocus() within the screen, even
    // when the window is not the active one, so the checks don't depend on a window manager.
    QString focusName() const {
        QWidget* w = screen()->focusWidget();
        return w ? w->objectName() : QString();
    }

    // An item of its own client; its update date is set on the file afterwards (ISO text,
    // with a time of day when given).
    void addFixtureItem(const QString& type, const QString& certNo, double total,
                        const QString& updated) {
        const int32_t client = addClient(QStringLiteral("Owner ") + certNo);
        openDb();
        CurrentClient.numClient_Id = client;
        ResetJewelryRecord();
        CurrentJewelry.numJewelry_Id = -1;
        CurrentJewelry.txtCertNo = certNo;
        CurrentJewelry.txtAppraisal_Type = type;
        CurrentJewelry.numGrand_Total_Value = total;
        SaveNewJewelryItem();
        // This must follow the save, because the WHERE clause uses the id that CurrentJewelry
        // holds afterwards instead of the -1 set above.
        runOnFile(
            QStringLiteral("UPDATE \"2Jewelry\" SET txtU_Date = '%1' WHERE numJewelry_ID = %2")
                .arg(updated)
                .arg(CurrentJewelry.numJewelry_Id)
                .toUtf8()
                .constData());
    }
    // The four items differ in every criterion. The evening times on 9 and 12 March test the edges
    // of a day range: 10 to 12 March must take the 12th at 18:00 and leave out the 9th at 18:00.
    // One certificate number holds all the wildcard characters, and the other three hold none, so
    // a wildcard that still acts as one brings in extra rows.
    void addFixture() {
        addFixtureItem(QStringLiteral("insurance appraisal"), QStringLiteral("Q-100"), 100.10,
                       QStringLiteral("2026-03-10"));
        addFixtureItem(QStringLiteral("Estate Appraisal"), QStringLiteral("a*b?c#d[e%f_g"), 200.0,
                       QStringLiteral("2026-03-12 18:00:00"));
        addFixtureItem(QStringLiteral("O'Neil's \"best\""), QStringLiteral("X-1"), 250.0,
                       QStringLiteral("2026-03-09 18:00:00"));
        addFixtureItem(QStringLiteral("Appraisal"), QStringLiteral("abcdefg"), 99.99,
                       QStringLiteral("2025-07-01"));
    }
    // The certificate numbers of the items that the criteria select, sorted.
    QStringList found(const std::optional<QString>& type, const QDate& from, const QDate& to,
                      double fromValue, double toValue, const QString& cert) {
        openDb();
        const reports::JewelryCriteria c =
            reports::JewelrySearchCriteria(type, from, to, fromValue, toValue, cert);
        // The criteria text carries only placeholders, and the values travel beside it in the same
        // order. The recordset is closed again below, so that each case of a table starts with a
        // new selection.
        SelectJewelryList(c.text, c.values);
        QStringList certs;
        for (; !JewelryList.eof(); JewelryList.moveNext())
            certs << JewelryList.getText("txtCertNo");
        CloseRecordset(JewelryList);
        std::sort(certs.begin(), certs.end());
        return certs;
    }
    // The certificate numbers of the work table's rows, sorted.
    QStringList listed() {
        QStringList certs;
        // Fields are split at '|' and counted from 0, so "a|b|c|Q-100|e" gives "Q-100". This
        // relies on certificate numbers without a '|', which holds for the fixture.
        for (const QString& row : reportRows())
            certs << row.section(QLatin1Char('|'), 3, 3);
        std::sort(certs.begin(), certs.end());
        return certs;
    }
};

TEST_F(JewelrySearchTest, TheDateBoxesGiveADayRangeOrDat1OnTheFailingBox) {
    enter();
    // The rules behind the cases: one date alone stands for a single day, two dates in the wrong
    // order are swapped (1 May 2026 and 2 January 2025 give 2025-01-02 to 2026-05-01), and
    // two-digit years up to 29 fall in 2000 and from 30 in 1900. A half-filled date is refused at
    // its first bad box: with only the month "3" typed, that is the year.
    const struct {
        const char* from[3];
        const char* to[3];
        const char* focus; // "" when the dates are accepted
        QDate first, last;
    } cases[] = {
        {{"26", "12", "14"}, {"", "", ""}, "", d(2026, 12, 14), d(2026, 12, 14)},
        {{"", "", ""}, {"26", "3", "1"}, "", d(2026, 3, 1), d(2026, 3, 1)},
        {{"26", "5", "1"}, {"25", "1", "2"}, "", d(2025, 1, 2), d(2026, 5, 1)},
        {{"26", "4", "31"}, {"", "", ""}, "txtFromDD", {}, {}},
        {{"26", "6", "31"}, {"", "", ""}, "txtFromDD", {}, {}},
        {{"26", "9", "31"}, {"", "", ""}, "txtFromDD", {}, {}},
        {{"26", "11", "31"}, {"", "", ""}, "txtFromDD", {}, {}},
        {{"26", "2", "29"}, {"", "", ""}, "txtFromDD", {}, {}},
        {{"26", "1", "1"}, {"26", "2", "30"}, "txtToDD", {}, {}},
        {{"00", "02", "29"}, {"", "", ""}, "", d(2000, 2, 29), d(2000, 2, 29)},
        {{"29", "1", "1"}, {"", "", ""}, "", d(2029, 1, 1), d(2029, 1, 1)},
        {{"30", "1", "1"}, {"", "", ""}, "", d(1930, 1, 1), d(1930, 1, 1)},
        {{"", "5", "1"}, {"", "", ""}, "txtFromYY", {}, {}},
        {{"26", "13", "1"}, {"", "", ""}, "txtFromMM", {}, {}},
        {{"26", "", "1"}, {"", "", ""}, "txtFromMM", {}, {}},
        {{"26", "1", "1"}, {"", "3", ""}, "txtToYY", {}, {}},
    };
    for (const auto& c : cases) {
        box.clear();
        // Moves the focus away first. Several cases in a row expect txtFromDD, and without this a
        // search that set no focus would still pass on the focus left by the case before.
        screen()->cmdCancel->setFocus();
        setDates(c.from[0], c.from[1], c.from[2], c.to[0], c.to[1], c.to[2]);
        screen()->cmdFindD_Click();
        QCoreApplication::processEvents();
        const std::string name = std::string(c.from[0]) + "/" + c.from[1] + "/" + c.from[2] + "-" +
                                 c.to[0] + "/" + c.to[1] + "/" + c.to[2];
        // An empty focus string marks an accepted date. Such a case must end in DB3, which shows
        // that the search really ran, and since no list opens, the same screen serves the next
        // case.
        if (*c.focus) {
            EXPECT_EQ(box.codes(), QStringList({QStringLiteral("Dat1")})) << name;
            EXPECT_EQ(focusName(), QLatin1String(c.focus)) << name;
        } else {
            EXPECT_EQ(screen()->fromDate(), c.first) << name;
            EXPECT_EQ(screen()->toDate(), c.last) << name;
            EXPECT_EQ(box.codes(), QStringList({QStringLiteral("DB3")})) << name; // nothing stored
        }
    }
}

TEST_F(JewelrySearchTest, NoDateAtAllAsksFirst) {
    enter();
    box.answerNo();
    screen()->cmdFindD_Click();
    EXPECT_EQ(box.questions(), QStringList({QStringLiteral("Dat3")}));
    // A question takes a place in codes() as an empty string, while its name is in questions(). A
    // single empty entry therefore means that the question was the only message.
    EXPECT_EQ(box.codes(), QStringList({QString()}));
    EXPECT_EQ(focusName(), QStringLiteral("txtFromYY"));
    box.clear();
    box.answerYes();
    screen()->cmdFindD_Click();
    // Answering yes lets the search go on without dates, but no type, value or certificate is set
    // either, so DB17 follows the question and no recordset is left open.
    EXPECT_EQ(box.codes(), QStringList({QString(), QStringLiteral("DB17")})); // no criterion at all
    EXPECT_FALSE(screen()->fromDate().isValid());
    EXPECT_FALSE(JewelryList.isOpen());
}

TEST(JewelryPeriods, EveryPeriodCountsFromToday) {
    // Weeks run from Sunday to Saturday, so a Sunday is the edge case: it starts its own week.
    // QDate numbers Sunday as 7, and taking 7 days off 13 December would wrongly give the 6th, the
    // start of last week.
    const QDate sunday = d(2026, 12, 13), wednesday = d(2026, 12, 16);
    const struct {
        QDate today;
        Period period;
        QDate from, to;
    } cases[] = {
        {sunday, Period::Today, sunday, sunday},
        {sunday, Period::Yesterday, d(2026, 12, 12), d(2026, 12, 12)},
        {sunday, Period::ThisWeek, sunday, d(2026, 12, 19)},
        {sunday, Period::LastWeek, d(2026, 12, 6), d(2026, 12, 12)},
        {wednesday, Period::Today, wednesday, wednesday},
        {wednesday, Period::Yesterday, d(2026, 12, 15), d(2026, 12, 15)},
        {wednesday, Period::ThisWeek, sunday, d(2026, 12, 19)},
        {wednesday, Period::LastWeek, d(2026, 12, 6), d(2026, 12, 12)},
        {d(2028, 2, 10), Period::ThisMonth, d(2028, 2, 1), d(2028, 2, 29)},
        {d(2026, 2, 10), Period::ThisMonth, d(2026, 2, 1), d(2026, 2, 28)},
        {d(2027, 1, 15), Period::LastMonth, d(2026, 12, 1), d(2026, 12, 31)},
        {d(2026, 3, 31), Period::LastMonth, d(2026, 2, 1), d(2026, 2, 28)},
        {wednesday, Period::ThisYear, d(2026, 1, 1), d(2026, 12, 31)},
        {wednesday, Period::LastYear, d(2025, 1, 1), d(2025, 12, 31)},
    };
    for (const auto& c : cases) {
        const reports::DateRange r = reports::PeriodBounds(c.today, c.period);
        EXPECT_EQ(r.from, c.from) << c.today.toString(Qt::ISODate).toStdString() << " "
                                  << int(c.period);
        EXPECT_EQ(r.to, c.to) << c.today.toString(Qt::ISODate).toStdString() << " "
                              << int(c.period);
    }
    // Century years are leap years only when 400 divides them, which separates 2000 from 1900.
    // Below, a year already given in full, such as 2031, passes through unchanged.
    EXPECT_TRUE(reports::IsLeapYear(2000));
    EXPECT_FALSE(reports::IsLeapYear(1900));
    EXPECT_EQ(reports::ExpandTwoDigitYear(29), 2029);
    EXPECT_EQ(reports::ExpandTwoDigitYear(30), 1930);
    EXPECT_EQ(reports::ExpandTwoDigitYear(2031), 2031);
}

TEST_F(JewelrySearchTest, TheCriteriaMatchTypedTextAsTypedAndTheRangesWithTheirEnds) {
    Factors.Value_Display_Factor = -2; // to the cent
    addFixture();
    const QString all = QString();
    // No type at all and an empty type are different criteria: `none` leaves the type out, while
    // QString("") asks for items whose type is empty and finds nothing here. For the certificate
    // number, an empty string just means no criterion.
    const std::optional<QString> none;
    const QString special = QStringLiteral("a*b?c#d[e%f_g");
    const struct {
        const char* name;
        std::optional<QString> type;
        QDate from, to;
        double fromValue, toValue;
        QString cert;
        QStringList expected;
    } cases[] = {
        {"type case", QStringLiteral("Insurance Appraisal"), {}, {}, 0, 0, all, {"Q-100"}},
        {"other with quotes", QStringLiteral("O'Neil's \"best\""), {}, {}, 0, 0, all, {"X-1"}},
        {"empty other", QString(""), {}, {}, 0, 0, all, {}},
        {"cert *", none, {}, {}, 0, 0, QStringLiteral("*"), {special}},
        {"cert ?", none, {}, {}, 0, 0, QStringLiteral("?"), {special}},
        {"cert #", none, {}, {}, 0, 0, QStringLiteral("#"), {special}},
        {"cert [", none, {}, {}, 0, 0, QStringLiteral("[e"), {special}},
        {"cert %", none, {}, {}, 0, 0, QStringLiteral("%"), {special}},
        {"cert _", none, {}, {}, 0, 0, QStringLiteral("_"), {special}},
        {"cert whole", none, {}, {}, 0, 0, QStringLiteral("  ") + special, {special}},
        {"cert contains, case", none, {}, {}, 0, 0, QStringLiteral("q-1"), {"Q-100"}},
        {"values with ends", none, {}, {}, 100.1, 200.0, all, {"Q-100", special}},
        {"no upper bound", none, {}, {}, 150.0, 0, all, {"X-1", special}},
        {"swapped values", none, {}, {}, 250.0, 100.1, all, {"Q-100", "X-1", special}},
        {"days with ends", none, d(2026, 3, 10), d(2026, 3, 12), 0, 0, all, {"Q-100", special}},
        {"all", none, {}, {}, 0, 0, all, {"Q-100", "X-1", "abcdefg", special}},
        {"together",
         QStringLiteral("ESTATE appraisal"),
         d(2026, 1, 1),
         d(2026, 12, 31),
         199.0,
         0,
         QStringLiteral("e%"),
         {special}},
    };
    for (const auto& c : cases) {
        QStringList expected = c.expected;
        // found() sorts by character code, capitals before small letters, so the expected names
        // must go through the same sort; the order in the table doesn't matter.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found(c.type, c.from, c.to, c.fromValue, c.toValue, c.cert), expected) << c.name;
    }
    // Typed values are only ever bound.
    const reports::JewelryCriteria c = reports::JewelrySearchCriteria(
        QStringLiteral("a' OR 1=1"), d(2026, 1, 1), d(2026, 1, 31), 1.5f, 0, QStringLiteral(" 7*"));
    // The last day, 31 January, becomes "before 1 February", so an item updated at 18:00 on the
    // 31st still counts. The upper value 0 means no limit and adds no clause. The certificate text
    // is trimmed, its own * is put in brackets to stand for itself, and a * at each end makes it a
    // "contains" search.
    EXPECT_EQ(c.text, QStringLiteral("txtAppraisal_Type = ? AND txtU_Date >= ? AND txtU_Date < ? "
                                     "AND numGrand_Total_Value >= ? AND txtCertNo LIKE ?"));
    // The lowest value bound is the lowest amount that shows as $1.50.
    EXPECT_EQ(c.values, QVariantList({QStringLiteral("a' OR 1=1"), d(2026, 1, 1), d(2026, 2, 1),
                                      QVariant(1.495), QStringLiteral("*7[*]*")}));
    // A certificate box with only blanks counts as empty, and with nothing else set the criteria
    // text is empty too.
    EXPECT_TRUE(
        reports::JewelrySearchCriteria({}, {}, {}, 0, 0, QStringLiteral("  ")).text.isEmpty());
}

// The value range compares amounts as they show, at the cent: an amount typed, one computed
// (0.1 + 0.2 is 0.30000000000000004), a single as older versions stored them (113699.453125
// shows as $113,699.45), one that shows rounded up from its half cent, and the largest amount are
// each found between the amount shown and itself, and not a cent beside it.
TEST_F(JewelrySearchTest, TheValueRangeFindsAmountsAsTheyShow) {
    Factors.Value_Display_Factor = -2; // to the cent
    // The half cent case is the delicate one: 2.675 has no exact double and is held slightly below
    // that value, yet it must count as 2.68.
    const struct {
        const char* cert;
        double stored;
        double shown;
    } items[] = {
        {"typed", 1500000.25, 1500000.25},    {"computed", 0.1 + 0.2, 0.30},
        {"single", 113699.453125, 113699.45}, {"half cent", 2.675, 2.68},
        {"converted", 1127398.8, 1127398.80}, {"largest", 99999999999.99, 99999999999.99},
    };
    // All six items share type and date, so only the value range can tell them apart.
    for (const auto& item : items)
        addFixtureItem(QStringLiteral("Appraisal"), QString::fromLatin1(item.cert), item.stored,
                       QStringLiteral("2026-03-10"));
    const std::optional<QString> none;
    for (const auto& item : items) {
        const QString cert = QString::fromLatin1(item.cert);
        // With both ends equal, the range is as narrow as it can be typed. Comparing the whole
        // list also shows that none of the other five items slips in.
        EXPECT_EQ(found(none, {}, {}, item.shown, item.shown, {}), QStringList({cert}))
            << item.cert;
        // The upper value 0 leaves the range open, so this looks from one cent above the shown
        // amount upwards; the next check looks at everything up to one cent below it.
        EXPECT_FALSE(found(none, {}, {}, item.shown + 0.01, 0, {}).contains(cert)) << item.cert;
        EXPECT_FALSE(found(none, {}, {}, 0.001, item.shown - 0.01, {}).contains(cert)) << item.cert;
    }
}

TEST_F(JewelrySearchTest, FindByCertificateKeepsTheLastPeriodAndTheListHoldsTheRows) {
    addFixture();
    // Set before the screen opens, so that its periods count from this Wednesday, a day on which
    // no fixture item was updated.
    clock.date = d(2026, 3, 11);
    enter();
    // Before any date search: no date bound.
    screen()->txtCertNo->setText(QStringLiteral("-1"));
    screen()->cmdFindA_Click();
    QCoreApplication::processEvents();
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(listed(), QStringList({QStringLiteral("Q-100"), QStringLiteral("X-1")}));
    EXPECT_EQ(reports::ReportSelectionKind, reports::kSelectionByJewelry);
    EXPECT_EQ(FormStackEntries[size_t(FormStackTop) - 1].ReturnCode, 0);
    list()->cmdCancel_Click();
    QCoreApplication::processEvents();
    ASSERT_NE(screen(), nullptr);

    // This Week (Sunday 8 to Saturday 14 March), then the certificate search keeps it.
    screen()->txtCertNo->clear();
    // With the certificate box cleared, only the week limits the rows. It takes the items of 9, 10
    // and 12 March and leaves out abcdefg, dated July 2025.
    screen()->btnTime[2]->click();
    screen()->cmdFindP_Click();
    QCoreApplication::processEvents();
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(listed(), QStringList({QStringLiteral("Q-100"), QStringLiteral("X-1"),
                                     QStringLiteral("a*b?c#d[e%f_g")}));
    list()->cmdCancel_Click();
    QCoreApplication::processEvents();
    screen()->btnTime[0]->click(); // a click never clears a period, nor searches
    EXPECT_EQ(screen()->periodGroup->selected(), 0);
    screen()->btnTime[0]->click();
    EXPECT_EQ(screen()->periodGroup->selected(), 0);
    screen()->txtCertNo->setText(QStringLiteral("1"));
    screen()->cmdFindA_Click();
    QCoreApplication::processEvents();
    ASSERT_NE(list(), nullptr);
    // The button now stands at another period, but no search was made with it. Had the certificate
    // search used Today, 11 March, the list would be empty; instead both items with a "1" in their
    // number appear.
    EXPECT_EQ(listed(), QStringList({QStringLiteral("Q-100"), QStringLiteral("X-1")}));
    EXPECT_TRUE(box.calls.empty()) << box.codes().join(QLatin1Char(',')).toStdString();
}

TEST_F(JewelrySearchTest, TheChecksOfEachFindButton) {
    addFixture();
    enter();
    // The pointer can be kept for the whole test because every search here ends in a message and
    // the screen stays in front.
    auto* s = screen();
    s->cmdFindA_Click();
    EXPECT_EQ(box.codes(), QStringList({QStringLiteral("Crt2")}));
    box.clear();
    s->txtCertNo->setText(QStringLiteral("   "));
    s->cmdFindA_Click();
    EXPECT_EQ(box.codes(), QStringList({QStringLiteral("Crt2")}));
    box.clear();
    s->cmdFindP_Click();
    EXPECT_EQ(box.codes(), QStringList({QStringLiteral("Dat2")}));
    box.clear();
    // "other" without its text: refused by Find by Date only.
    s->btnAppraisalType[reports::frmJewelry::kOtherType]->click();
    // isVisibleTo() asks whether the box would show if the screen were shown, so the answer holds
    // even when the window itself is not visible.
    EXPECT_TRUE(s->txtAppraisalType->isVisibleTo(s));
    // The date is a good one, so the Typ2 that follows can only come from the check of the type.
    setDates("26", "3", "10", "", "", "");
    s->cmdFindD_Click();
    EXPECT_EQ(box.codes(), QStringList({QStringLiteral("Typ2")}));
    EXPECT_EQ(focusName(), QStringLiteral("txtAppraisalType"));
    box.clear();
    s->btnTime[7]->click();
    s->cmdFindP_Click();
    EXPECT_EQ(box.codes(), QStringList({QStringLiteral("DB3")})); // searched for an empty type
    box.clear();
    s->txtCertNo->setText(QStringLiteral("Q"));
    s->cmdFindA_Click(); // the other text, empty, and last year's dates: nothing
    EXPECT_EQ(box.codes(), QStringList({QStringLiteral("DB3")}));
    EXPECT_EQ(topName(), screens::frmJewelry);
    EXPECT_FALSE(JewelryList.isOpen());
}

TEST_F(JewelrySearchTest, TheTypeGroupClearsOnASecondClickAndShowsTheOtherBox) {
    enter();
    auto* s = screen();
    EXPECT_FALSE(s->txtAppraisalType->isVisibleTo(s));
    s->btnAppraisalType[3]->click();
    EXPECT_EQ(s->typeGroup->selected(), 3);
    // Unlike the period buttons, a type can be taken back by clicking it again, which returns to a
    // search over all types; selected() is then -1.
    s->btnAppraisalType[3]->click();
    EXPECT_EQ(s->typeGroup->selected(), -1);
    EXPECT_FALSE(s->btnAppraisalType[3]->isChecked());
    s->btnAppraisalType[reports::frmJewelry::kOtherType]->click();
    EXPECT_TRUE(s->txtAppraisalType->isVisibleTo(s));
    s->btnAppraisalType[0]->click();
    EXPECT_FALSE(s->txtAppraisalType->isVisibleTo(s));
    EXPECT_EQ(s->lblCurrency[0]->text(), QStringLiteral("$"));
    EXPECT_EQ(s->todayDate(), clock.date);
    EXPECT_FALSE(s->lblToday->text().isEmpty());
}

TEST_F(JewelrySearchTest, TheProgramsOwnScreenOpensAndFindsThisYearsAppraisals) {
    addFixture();
    clock.date = d(2026, 6, 1);
    closeDb();
    ASSERT_TRUE(start());
    EXPECT_TRUE(intro()->cmdJewelry->isEnabled());
    // This test clicks the buttons themselves instead of calling the _Click methods. click() does
    // nothing on a disabled button, so it also proves that each one is enabled and connected.
    intro()->cmdJewelry->click();
    QCoreApplication::processEvents();
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->helpTopic(), HelpTopicFor(screens::frmJewelry, QStringLiteral("reports")));
    EXPECT_NE(screen()->helpTopic(), HelpTopicFor(screens::frmJewelry));
    for (QPushButton* find : {screen()->cmdFindA, screen()->cmdFindD, screen()->cmdFindP})
        EXPECT_TRUE(find->isEnabled());
    // Button 6 is This Year. With the clock at 1 June 2026 it spans 1 January to 31 December,
    // which takes the three items of March 2026 and leaves out the one of 2025.
    screen()->btnTime[6]->click();
    screen()->cmdFindP->click();
    QCoreApplication::processEvents();
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(list()->lblCount->text(), QStringLiteral("3"));
    EXPECT_EQ(listed(), QStringList({QStringLiteral("Q-100"), QStringLiteral("X-1"),
                                     QStringLiteral("a*b?c#d[e%f_g")}));
    list()->cmdCancel->click();
    QCoreApplication::processEvents();
    ASSERT_NE(screen(), nullptr);
    screen()->cmdCancel->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(topName(), screens::frmIntro);
    // Leaving the screen for the intro must also close the database that the search opened.
    EXPECT_FALSE(AppraisalDatabase.isOpen());
}

} // namespace
