/*
 * Gathers the jewelry criteria from the screen and opens the report list with the items that meet
 * them. There are three ways to search: by certificate, by typed dates and by named period, each
 * with its own check before the common RunJewelrySearch. The date and period searches pass their
 * days on in fromDate_ and toDate_, while type, value range and certificate number are read from
 * the controls at the moment of the search. Form_Load fixes the day from which the periods are
 * counted.
 */
#include "reports/frmJewelry.h"

#include "core/MessageCodes.h"
#include "common/ScreenNames.h"
#include "common/ScreenParts.h"
#include "common/TextBoxes.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modInput.h"
#include "core/modService.h"
#include "core/records.h"
#include "data/Jewelry.h"
#include "data/modDB.h"
#include "platform/Hourglass.h"
#include "platform/Services.h"
#include "reports/JewelrySearch.h"
#include "reports/modReportRows.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace reports {
namespace {

// The captions stand in the order of the Period enumeration, because the index of the chosen
// button is converted straight into a Period: index 3 shows "Last Week" and becomes
// Period::LastWeek. Both must change together.
const char* const kPeriods[frmJewelry::kPeriodCount] = {"Today",     "Yesterday",  "This Week",
                                                        "Last Week", "This Month", "Last Month",
                                                        "This Year", "Last Year"};

QString withoutLeadingBlanks(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

QGroupBox* frameBox(QWidget* parent, const char* name, const QString& caption) {
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(QString::fromLatin1(name));
    return f;
}

QLineEdit* dateBox(QWidget* parent, const char* name) {
    QLineEdit* box = makeNumberBox(parent, name, 2, false);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

} // namespace

frmJewelry::frmJewelry() {
    setWindowTitle(QStringLiteral("QUILLON - Selection by Jewelry"));

    QLabel* heading = makeLabel(this,
                                QStringLiteral("Enter optional selection criteria, specify "
                                               "either date criteria then click Find."),
                                "lblHeading");
    QPalette blue = heading->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 192));
    heading->setPalette(blue);
    place(heading, 120, 60, 8760, 255);

    // Optional criteria: the value range and the appraisal type.
    QGroupBox* fraCriteria = frameBox(this, "fraCriteria", QStringLiteral("Optional criteria"));
    place(fraCriteria, 120, 360, 4200, 5400);
    place(makeLabel(fraCriteria, QStringLiteral("Value between")), 120, 345, 1140, 255);
    // One currency label for each end of the value range; their texts are set in Form_Load, so
    // they are still empty here.
    for (int i = 0; i < 2; ++i) {
        lblCurrency[i] =
            makeLabel(fraCriteria, QString(), i == 0 ? "lblCurrency_0" : "lblCurrency_1");
        lblCurrency[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    place(lblCurrency[0], 1260, 345, 240, 255);
    txtFromVal = makeNumberBox(fraCriteria, "txtFromVal", 80, true);
    place(txtFromVal, 1500, 300, 900, 315);
    place(makeLabel(fraCriteria, QStringLiteral("and")), 2460, 345, 360, 255);
    place(lblCurrency[1], 2850, 345, 240, 255);
    txtToVal = makeNumberBox(fraCriteria, "txtToVal", 80, true);
    place(txtToVal, 3120, 300, 960, 315);

    fraType = frameBox(fraCriteria, "fraType", QStringLiteral("Appraisal Type:"));
    place(fraType, 120, 780, 3960, 4500);
    typeGroup = new OptionGroup(this);
    txtAppraisalType = makeTextBox(fraType, "txtAppraisalType", 50, false);
    // The index i ties everything together: it is the place in kAppraisalTypes, the number in the
    // object name and the value the group reports as selected. The position on the screen comes
    // from the table's row instead, so the order shown can differ from the order of the indexes.
    for (int16_t i = 0; i < kTypeCount; ++i) {
        auto* b = new QRadioButton(QString::fromLatin1(kAppraisalTypes[i].caption), fraType);
        b->setObjectName(QStringLiteral("btnAppraisalType_%1").arg(i));
        b->setProperty("Tag", QString::fromLatin1(kAppraisalTypes[i].tag));
        place(b, 180, 300 + kAppraisalTypes[i].row * 360, 2055, 300);
        btnAppraisalType[i] = b;
        typeGroup->add(b, i);
    }
    // The box sits at row 10 of the same 360 twip raster, at 300 + 3600 - 15 = 3885; the 15 less
    // makes up for its greater height.
    place(txtAppraisalType, 1920, 300 + 10 * 360 - 15, 1920, 315);
    typeGroup->setOtherBox(txtAppraisalType);

    // Today, and the date given as a period or as a range of days.
    place(makeLabel(this, QStringLiteral("Today's date")), 4440, 420, 1200, 255);
    lblToday = makeLabel(this, QString(), "lblToday");
    place(lblToday, 5760, 420, 1800, 255);

    QGroupBox* fraPeriod =
        frameBox(this, "fraPeriod", QStringLiteral("Search appraisals by period"));
    place(fraPeriod, 4440, 720, 4440, 2310);
    place(makeLabel(fraPeriod, QStringLiteral("Appraisals created/last updated ...")), 120, 270,
          4200, 255);
    periodGroup = new OptionGroup(this);
    // A period once chosen can be exchanged for another but not clicked away; only choose(-1) in
    // Form_Load empties the group.
    periodGroup->setClearable(false);
    for (int16_t i = 0; i < kPeriodCount; ++i) {
        auto* b = new QRadioButton(QString::fromLatin1(kPeriods[i]), fraPeriod);
        b->setObjectName(QStringLiteral("btnTime_%1").arg(i));
        // Even indexes go to the left column and odd ones to the right, two to a line. "Last
        // Month", index 5, lands on the right at 585 + 2 * 300 = 1185.
        place(b, i % 2 == 0 ? 240 : 2280, 585 + (i / 2) * 300, 1920, 285);
        btnTime[i] = b;
        periodGroup->add(b, i);
    }
    cmdFindP = makeButton(fraPeriod, "cmdFindP", QStringLiteral("Find by &Period"));
    place(cmdFindP, 2640, 1785, 1680, 405);

    QGroupBox* fraDate = frameBox(this, "fraDate", QStringLiteral("Search appraisals by date"));
    place(fraDate, 4440, 3090, 4440, 1800);
    place(makeLabel(fraDate, QStringLiteral("Appraisals created/last updated ...")), 120, 270, 4200,
          255);
    place(makeLabel(fraDate, QStringLiteral("Between")), 120, 645, 780, 255);
    txtFromYY = dateBox(fraDate, "txtFromYY");
    txtFromMM = dateBox(fraDate, "txtFromMM");
    txtFromDD = dateBox(fraDate, "txtFromDD");
    place(makeLabel(fraDate, QStringLiteral("YY       MM       DD")), 960, 945, 1500, 240);
    place(makeLabel(fraDate, QStringLiteral("and")), 120, 1245, 780, 255);
    txtToYY = dateBox(fraDate, "txtToYY");
    txtToMM = dateBox(fraDate, "txtToMM");
    txtToDD = dateBox(fraDate, "txtToDD");
    // The boxes were created in the order year, month, day, and this table places them in that
    // order: 960, 1470 and 1980 across, with the second date 600 below the first.
    QLineEdit* rows[2][3] = {{txtFromYY, txtFromMM, txtFromDD}, {txtToYY, txtToMM, txtToDD}};
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 3; ++k)
            place(rows[r][k], 960 + k * 510, 600 + r * 600, 420, 315);
    QLabel* note = makeLabel(fraDate, QStringLiteral("YY < 30 is interpreted as year 20xx"));
    note->setWordWrap(true);
    place(note, 2640, 600, 1680, 510);
    cmdFindD = makeButton(fraDate, "cmdFindD", QStringLiteral("Find by &Date"));
    place(cmdFindD, 2640, 1245, 1680, 405);

    QGroupBox* fraCertNo =
        frameBox(this, "fraCertNo", QStringLiteral("Search appraisals by Certificate No."));
    place(fraCertNo, 4440, 4950, 4440, 1200);
    place(makeLabel(fraCertNo, QStringLiteral("Appraisals with Certificate No. containing ...")),
          120, 270, 4200, 255);
    txtCertNo = makeTextBox(fraCertNo, "txtCertNo", 20);
    place(txtCertNo, 120, 630, 2400, 315);
    cmdFindA = makeButton(fraCertNo, "cmdFindA", QStringLiteral("Find by Cer&tificate"));
    place(cmdFindA, 2640, 585, 1680, 405);

    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    place(cmdCancel, 7200, 6270, 1680, 405);
    setSizeTwips(9000 + platform::kFrameWidthTwips, 6795 + platform::kFrameHeightTwips);
    setDefaultButton(cmdFindA);
    setCancelButton(cmdCancel);

    connect(typeGroup, &OptionGroup::Click, this, &frmJewelry::btnAppraisalType_Click);
    connect(periodGroup, &OptionGroup::Click, this, &frmJewelry::btnTime_Click);
    connect(cmdFindA, &QPushButton::clicked, this, &frmJewelry::cmdFindA_Click);
    connect(cmdFindD, &QPushButton::clicked, this, &frmJewelry::cmdFindD_Click);
    connect(cmdFindP, &QPushButton::clicked, this, &frmJewelry::cmdFindP_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmJewelry::cmdCancel_Click);
}

void frmJewelry::Form_Load() {
    // The day is taken once and kept, so the periods are counted from the date the label shows,
    // even when the screen stays open past midnight.
    todayDate_ = platform::clock().today();
    lblToday->setText(FormatDate(ShortDateText(todayDate_)));
    // -1 stands for no choice in both groups; the checks and RunJewelrySearch test for it with a
    // comparison against 0.
    periodGroup->choose(-1);
    typeGroup->choose(-1);
    for (QLabel* currency : lblCurrency)
        currency->setText(CurrencySymbol);
    // The list is opened only once this program has it.
    const bool list = IsFormRegistered(screens::frmList);
    // Cancel is not among these buttons, so the screen can be left even when no list is available.
    for (QPushButton* find : {cmdFindA, cmdFindD, cmdFindP})
        find->setEnabled(list);
}

// The option group has chosen, cleared and shown or hidden the "other" box.
void frmJewelry::btnAppraisalType_Click(int16_t) {}

// The option group has recorded the period; a click never clears it.
void frmJewelry::btnTime_Click(int16_t) {}

bool frmJewelry::CheckCertificateCriteria() {
    // A certificate number of blanks counts as none, by the same rule that the criteria follow.
    if (!withoutLeadingBlanks(txtCertNo->text()).isEmpty())
        return true;
    ShowWarningMessage(msg::Crt2, QString());
    return false;
}

bool frmJewelry::CheckPeriodCriteria() {
    if (periodGroup->selected() >= 0)
        return true;
    ShowWarningMessage(msg::Dat2, QString());
    return false;
}

bool frmJewelry::readDate(QLineEdit* yy, QLineEdit* mm, QLineEdit* dd, QDate& date) {
    // Cleared first, so that a null date comes back both for three empty boxes, which is a
    // success, and for a failure.
    date = QDate();
    if (yy->text().isEmpty() && mm->text().isEmpty() && dd->text().isEmpty())
        return true;
    QLineEdit* failing = nullptr;
    // An empty or unreadable text gives 0. For month and day that fails the range tests below, but
    // a year of 0 would pass as 2000, so the empty year box needs a test of its own.
    const int year = ExpandTwoDigitYear(yy->text().toInt());
    const int month = mm->text().toInt();
    const int day = dd->text().toInt();
    // The month is tested before the day because the length of the month depends on it. With 23, 2
    // and 29 the year is 2023, February has 28 days, and the day box fails; with 24 the same day
    // passes.
    if (yy->text().isEmpty())
        failing = yy;
    else if (month < 1 || month > 12)
        failing = mm;
    else if (day < 1 || day > DaysInMonth(year, month))
        failing = dd;
    if (failing) {
        ShowWarningMessage(msg::Dat1, QString());
        failing->setFocus();
        return false;
    }
    date = QDate(year, month, day);
    return true;
}

bool frmJewelry::CheckDateCriteria() {
    fromDate_ = QDate();
    toDate_ = QDate();
    // The second date is read only when the first one is good, so at most one warning appears and
    // the focus stays on the first failing box.
    if (!readDate(txtFromYY, txtFromMM, txtFromDD, fromDate_) ||
        !readDate(txtToYY, txtToMM, txtToDD, toDate_))
        return false;
    // A single date stands for one day: with only 5 March given, both ends become 5 March. After
    // this step the two dates are either both valid or both null.
    if (!fromDate_.isValid())
        fromDate_ = toDate_;
    else if (!toDate_.isValid())
        toDate_ = fromDate_;
    // No date at all is allowed, but only once the user confirms it; declining returns to the
    // first date box.
    if (!fromDate_.isValid() && !ConfirmLabel(lbl::SearchWithoutDate)) {
        txtFromYY->setFocus();
        return false;
    }
    // Dates typed in the wrong order are exchanged and not refused.
    if (fromDate_.isValid() && fromDate_ > toDate_)
        std::swap(fromDate_, toDate_);
    // The "other" type needs a text to compare with. This is tested last, after the dates have
    // been settled.
    if (typeGroup->selected() == kOtherType &&
        withoutLeadingBlanks(txtAppraisalType->text()).isEmpty()) {
        ShowWarningMessage(msg::Typ2, QString());
        txtAppraisalType->setFocus();
        return false;
    }
    return true;
}

void frmJewelry::RunJewelrySearch() {
    // Left without a value when no type is chosen, which gives no type clause; an empty text would
    // be a criterion of its own.
    std::optional<QString> type;
    const int16_t chosen = typeGroup->selected();
    if (chosen >= 0)
        type = chosen == kOtherType ? txtAppraisalType->text()
                                    : QString::fromLatin1(kAppraisalTypes[chosen].caption);
    // The typed amounts are read by the locale's rules here, and the criteria builder receives
    // plain numbers.
    const JewelryCriteria criteria =
        JewelrySearchCriteria(type, fromDate_, toDate_, ParseLocaleAmount(txtFromVal->text()),
                              ParseLocaleAmount(txtToVal->text()), txtCertNo->text());
    OpenReportList(JewelryList, kSelectionByJewelry, criteria.text, criteria.values,
                   SelectJewelryListKeys);
}

void frmJewelry::cmdFindA_Click() {
    if (CheckCertificateCriteria())
        RunJewelrySearch();
}

void frmJewelry::cmdFindD_Click() {
    if (CheckDateCriteria())
        RunJewelrySearch();
}

void frmJewelry::cmdFindP_Click() {
    if (!CheckPeriodCriteria())
        return;
    // The check above guarantees an index of 0 or more, so the conversion to Period meets one of
    // its named values. The bounds replace whatever days an earlier search left in the two
    // members.
    const DateRange range = PeriodBounds(todayDate_, Period(periodGroup->selected()));
    fromDate_ = range.from;
    toDate_ = range.to;
    RunJewelrySearch();
}

void frmJewelry::cmdCancel_Click() { CloseFormCancel(); }

} // namespace reports
