#pragma once
// The fixture of the section screens' layout tests: the screens open one at a time in a
// program's main window and are held to the layout rules of every screen. With
// QUILLON_SHOTS_DIR set, each state checked is also written there as a picture to look at.
#include "tools/screenwalk/ScreenCheck.h"
#include "tools/screenwalk/ScreenWalk.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace sectionlayout {

class SectionLayoutTest : public ::testing::Test {
protected:
    // The screens open in `program`. They stack each "other..." text box over the caption of
    // its option on purpose (the option or box tagged "other", or the colour swatch of that
    // option, named in `swatches`): the typed text takes the caption's place.
    SectionLayoutTest(screenwalk::Program program, QStringList swatches)
        : program_(std::move(program)), swatches_(std::move(swatches)) {}

    static void SetUpTestSuite() {
        stage = std::make_unique<screenwalk::Stage>(QStringLiteral(QUILLON_PROGRAM_DIR));
    }
    static void TearDownTestSuite() { stage.reset(); }
    void TearDown() override { stage->close(); }
    static inline std::unique_ptr<screenwalk::Stage> stage;

    platform::Form* open(const char* screen) {
        QString problem;
        platform::Form* form = stage->open(program_, QLatin1String(screen), &problem);
        EXPECT_NE(form, nullptr) << problem.toStdString();
        return form;
    }

    void check(platform::Form* form, const QString& state) const {
        QCoreApplication::processEvents();
        const QStringList problems =
            screenwalk::LayoutProblems(form, [this](const QWidget* a, const QWidget* b) {
                return otherBoxOverItsOption(a, b);
            });
        EXPECT_TRUE(problems.isEmpty()) << state.toStdString() << ":\n  "
                                        << problems.join(QStringLiteral("\n  ")).toStdString();
        const QString dir = qEnvironmentVariable("QUILLON_SHOTS_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            screenwalk::ScreenPicture(form).save(dir + QLatin1Char('/') + state +
                                                 QStringLiteral(".png"));
        }
    }

private:
    bool otherBoxOverItsOption(const QWidget* a, const QWidget* b) const {
        const auto isOtherOption = [this](const QWidget* w) {
            return w->property("Tag").toString() == QLatin1String("other") ||
                   swatches_.contains(w->objectName());
        };
        const auto isTextBox = [](const QWidget* w) {
            return qobject_cast<const QLineEdit*>(w) != nullptr;
        };
        return (isOtherOption(a) && isTextBox(b)) || (isOtherOption(b) && isTextBox(a));
    }

    screenwalk::Program program_;
    QStringList swatches_;
};

} // namespace sectionlayout
