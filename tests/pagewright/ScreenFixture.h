#pragma once
// One setup screen opened through the form stack over a stand-in setup menu, under the
// program's own registrations, with the user's decimal separator as the test's parameter
// ("." or ",") and a valid in-memory setup.
#include "common/modDispatch.h"
#include "common/modInput.h"
#include "core/records.h"
#include "pagewright/SetupScreen.h"
#include "pagewright/modPReturn.h"
#include "tests/support/FakeScreenServices.h"
#include "common/ScreenNames.h"

#include <QCoreApplication>
#include <QLineEdit>

namespace test {

class SetupScreenTest : public InputServicesFixture,
                        public ::testing::WithParamInterface<const char*> {
protected:
    SetupScreenTest() {
        const QString separator = QString::fromLatin1(GetParam());
        locale.values = {
            separator, separator == QLatin1String(",") ? QStringLiteral(".") : QStringLiteral(","),
            QStringLiteral("$")};
        ReadLocaleSettings();
        InitFormStack();
        ClearFormRegistry();
        pagewright::RegisterPagewrightForms();
        RegisterForm(screens::frmMain, [] { return new platform::Form; });
        PushForm(screens::frmMain);
        resetSetup();
    }
    ~SetupScreenTest() override {
        UnloadAllForms();
        SetFormStackHooks({});
        ClearFormRegistry();
        ClearReturnHandlers();
        QCoreApplication::processEvents();
        locale.values = {QStringLiteral("."), QStringLiteral(","), QStringLiteral("$")};
        ReadLocaleSettings();
    }

    // A setup that passes every check.
    static void resetSetup() {
        Factors = Factors_Rec{};
        Factors.Grading_System = QStringLiteral("QUILLON-GIA");
        Factors.Carat_Rounding_Factor = -2;
        Factors.Gram_Rounding_Factor = -2;
        Factors.Value_Rounding_Factor = 0;
        Factors.Carat_Display_Factor = -2;
        Factors.Gram_Display_Factor = -2;
        Factors.Value_Display_Factor = -2;
        Factors.Depth_Factor = 0.593f;
        Factors.Width_Units = 1;
        Factors.Tax_Percent = 8.25f;
        Factors.Tax_Percent2 = 1.5f;
        Margins = Margin_Rec{};
        Margins.Num_Copies = 1;
        Margins.Print_Page_Number = 1;
        Margins.MI_Separator = 2;
        Margins.Top_Margin = 0.5f;
        Margins.Bottom_Margin = 1.0f;
        Margins.Left_Margin = 0.125f;
        Margins.Right_Margin = 0.75f;
        Margins.SubTitle_Indent = 0.25f;
        Margins.Min_Artwork_Plot = 4;
        Margins.Min_Jewelry_Plot = 8;
        Margins.Min_Diagram_Plot = 6;
        Margins.Date_Index = 3;
        Margins.Date_Format = QStringLiteral("mmmm d, yyyy");
    }

    // Opens the screen from the stand-in menu as the menu does: StepModified cleared first.
    template <class Screen> Screen* open(const char* name) {
        StepModified = kFalse;
        LastFormOk = kFalse;
        box.clear();
        CallForm(QString::fromLatin1(name), 0);
        QCoreApplication::processEvents();
        auto* screen = qobject_cast<Screen*>(CurrentForm());
        EXPECT_NE(screen, nullptr) << name;
        return screen;
    }
    bool stillOpen(const char* name) const {
        return FormStackTop >= 0 &&
               FormStackEntries[size_t(FormStackTop)].FormName == QLatin1String(name);
    }
    // Closes the screen if a case left it open, so that the next case opens afresh.
    void leave(const char* name) {
        if (stillOpen(name))
            CloseFormCancel();
        QCoreApplication::processEvents();
    }
    // Cancel on a changed screen: No to label "17" keeps it open, Yes closes it.
    void cancelAfterChange(pagewright::SetupScreen* screen, const char* name) {
        box.answerNo();
        screen->cmdCancel_Click();
        EXPECT_EQ(box.questions(), QStringList{QStringLiteral("17")});
        EXPECT_TRUE(stillOpen(name));
        box.answerYes();
        screen->cmdCancel_Click();
        EXPECT_FALSE(stillOpen(name));
    }
    // A number as the user types it: "." becomes the user's separator.
    static QString typed(const char* text) {
        return QString::fromLatin1(text).replace(QLatin1Char('.'), DecimalSeparator);
    }
    static void type(QLineEdit* box, const char* text) { box->setText(typed(text)); }
};

inline std::string separatorName(const testing::TestParamInfo<const char*>& info) {
    return *info.param == '.' ? "point" : "comma";
}

} // namespace test
