// Which text boxes select their whole text when they get the focus: a table of the screens'
// boxes, each opened under its program's own registration. A box that selects where it should
// not makes typed text replace what the appraiser meant to extend, and the reverse.
#include "tools/screenwalk/ScreenWalk.h"
#include "common/ScreenNames.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

using namespace screenwalk;

namespace {

struct FocusCase {
    const char* program;
    const char* screen;
    const char* selecting; // blank-separated box names that select on focus
    const char* keeping;   // boxes that keep the cursor where it is
};

const FocusCase kCases[] = {
    {"quillon", screens::frmInstruments, "", "txtInstrument"},
    {"quillon", screens::frmColored, "txtNature txtColor txtIntensity txtTone", "txtColor2"},
    {"quillon", screens::frmEnhance, "txtColor txtEnhancement txtPhenomena", "txtBowTie"},
    {"quillon", screens::frmDiamond, "txtCulet txtPolish", ""},
    {"quillon", screens::frmGemWeight, "txtQuantity txtGivenStoneWeight txtGirdle2 txtReference",
     ""},
    {"quillon", screens::frmMetal, "txtMetal txtCondition txtMethod", ""},
    {"quillon", screens::frmMetalWeight,
     "txtQuantity txtGivenWeight txtLength txtWidth txtDiameter txtTradeMarks", "txtStyle"},
    {"quillon", screens::frmPearl, "txtShape txtColor txtLuster", "txtEnhancement"},
    {"quillon", screens::frmPearlSize, "txtQuantity txtSize txtMaxSize txtNature", ""},
    {"quillon", screens::frmWatched, "txtQuantity txtDiameter txtModel txtSerial", ""},
    {"reports", screens::frmClient, "txtFirst txtTelephone", "txtLast"},
    {"reports", screens::frmJewelry, "txtFromYY txtToDD txtFromVal txtToVal txtCertNo",
     "txtAppraisalType"},
};

void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.program << "/" << c.screen; }

class SelectOnFocus : public testing::TestWithParam<FocusCase> {
protected:
    static void SetUpTestSuite() {
        stage = std::make_unique<Stage>(QStringLiteral(QUILLON_PROGRAM_DIR));
    }
    static void TearDownTestSuite() { stage.reset(); }
    static inline std::unique_ptr<Stage> stage;
};

// The box gets the focus from code (as a screen moves it), with its cursor at the end.
bool selectsOnFocus(QLineEdit* box) {
    box->setText(QStringLiteral("12"));
    box->deselect();
    box->end(false);
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(box, &in);
    return box->selectedText() == box->text();
}

TEST_P(SelectOnFocus, BoxesSelectTheirTextExactlyWhereTheScreenSaysSo) {
    const FocusCase& c = GetParam();
    const Program* program = FindProgram(QString::fromLatin1(c.program));
    ASSERT_NE(program, nullptr);
    QString problem;
    platform::Form* form = stage->open(*program, QString::fromLatin1(c.screen), &problem);
    ASSERT_NE(form, nullptr) << problem.toStdString();
    for (const bool selecting : {true, false})
        for (const QString& name : QString::fromLatin1(selecting ? c.selecting : c.keeping)
                                       .split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            auto* box = form->findChild<QLineEdit*>(name);
            ASSERT_NE(box, nullptr) << name.toStdString();
            EXPECT_EQ(selectsOnFocus(box), selecting) << name.toStdString();
        }
    stage->close();
}

INSTANTIATE_TEST_SUITE_P(Screens, SelectOnFocus, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FocusCase>& info) {
                             return std::string(info.param.program) + "_" + info.param.screen;
                         });

} // namespace
