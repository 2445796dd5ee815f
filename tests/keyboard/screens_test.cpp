// Every screen that quillon, pagewright and reports register, opened under its program's own
// registration as the layout check opens it, and used with the keyboard alone: it opens with the
// focus on a field (on a control of its own when it has no field), and Tab from there reaches
// each of its fields (enabled and shown input controls; an option group counts once) before the
// buttons that end the screen: its default and cancel buttons, and its OK or Finish where that is
// not the default.
#include "common/ScreenNames.h"
#include "common/modDispatch.h"
#include "common/modInput.h"
#include "core/modService.h"
#include "core/records.h"
#include "quillon/gems/GradeScale.h"
#include "tools/screenwalk/ScreenWalk.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <map>
#include <memory>

using namespace screenwalk;

namespace {

struct ScreenCase {
    QString program;
    QString screen;
    // A variant of the screen: the records it opens on, and a name for them.
    QString variant = {};
    void (*adjust)() = nullptr;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << (c.program + QLatin1Char('/') + c.screen + c.variant).toStdString();
}

// The hubs opened on an existing component (Select on the details screen) rather than on a new
// one, whose first step they open at once.
void existingDiamond() {
    EditMode = 1;
    CurrentGem.numStone = kDiamondSpecies;
    CurrentGem.txtStone = QStringLiteral("Diamond");
    CurrentGem.numShape = 0;
}
void existingComponent() { EditMode = 1; }

std::vector<ScreenCase> AllScreens() {
    std::vector<ScreenCase> cases;
    for (const Program& program : Programs())
        for (const QString& screen : ScreenNames(program))
            cases.push_back({program.name, screen});
    const QString quillon = QStringLiteral("quillon");
    cases.push_back({quillon, screens::frmGemStone, QStringLiteral("_Selected"), existingDiamond});
    for (const char* hub : {screens::frmMets, screens::frmPers, screens::frmWatch})
        cases.push_back({quillon, hub, QStringLiteral("_Selected"), existingComponent});
    return cases;
}

template <class Area> bool inside(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const Area*>(p))
            return true;
    return false;
}

// An input control the user sets a value with, by type (command buttons, labels, read-only
// boxes and the scroll bars of a list or text box are none).
bool isInputControl(const QWidget* w) {
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
        return !line->isReadOnly() && !qobject_cast<const QAbstractSpinBox*>(w->parentWidget()) &&
               !qobject_cast<const QComboBox*>(w->parentWidget());
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return !plain->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(w))
        return !rich->isReadOnly();
    if (qobject_cast<const QScrollBar*>(w))
        return !inside<QAbstractScrollArea>(w); // not the bars of a list or a text box
    if (qobject_cast<const QAbstractItemView*>(w))
        return !inside<QAbstractItemView>(w); // not the headers of a list
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w) ||
           qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const quillon::GradeScale*>(w) ||
           qobject_cast<const QAbstractItemView*>(w);
}

QString nameOf(const QObject* o) {
    if (!o)
        return QStringLiteral("(nothing)");
    return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                     : o->objectName();
}

// The fields of the screen as it is shown: each control stands for itself, each option of a
// group for its group.
class Fields {
public:
    explicit Fields(QWidget* form) {
        for (OptionGroup* group : form->findChildren<OptionGroup*>())
            for (QAbstractButton* b : group->buttons())
                groupOf_[b] = group;
        for (QWidget* w : form->findChildren<QWidget*>()) {
            if (!w->isVisible() || !w->isEnabled())
                continue;
            const auto g = groupOf_.find(w);
            if (g != groupOf_.end())
                fields_.emplace(g->second, nameOf(w));
            else if (isInputControl(w))
                fields_.emplace(w, nameOf(w));
        }
    }
    // The field that a focused control stands for, nullptr when it is none.
    const QObject* fieldOf(QWidget* w) const {
        const auto g = groupOf_.find(w);
        const QObject* key = g != groupOf_.end() ? static_cast<const QObject*>(g->second) : w;
        return fields_.count(key) ? key : nullptr;
    }
    const std::map<const QObject*, QString>& all() const { return fields_; }

private:
    std::map<const QWidget*, OptionGroup*> groupOf_;
    std::map<const QObject*, QString> fields_;
};

// The window system activates a shown screen in its own time, later on a busy machine: the
// focus is looked at once it has arrived, or after a few seconds without it (the caller then
// says where it is).
void waitForFocusIn(const QWidget* form) {
    static_cast<void>(QTest::qWaitFor(
        [form] {
            const QWidget* focus = QApplication::focusWidget();
            return focus && form->isAncestorOf(focus);
        },
        5000));
}

class KeyboardScreens : public testing::TestWithParam<ScreenCase> {
protected:
    static void SetUpTestSuite() {
        stage = std::make_unique<Stage>(QStringLiteral(QUILLON_PROGRAM_DIR));
    }
    static void TearDownTestSuite() { stage.reset(); }
    static inline std::unique_ptr<Stage> stage;
};

TEST_P(KeyboardScreens, OpensOnAFieldAndTabReachesEveryFieldBeforeItsButtons) {
    const ScreenCase& c = GetParam();
    const Program* program = FindProgram(c.program);
    ASSERT_NE(program, nullptr);
    QString problem;
    platform::Form* form =
        stage->open(*program, c.screen, &problem,
                    c.adjust ? std::function<void()>(c.adjust) : std::function<void()>());
    ASSERT_NE(form, nullptr) << problem.toStdString();
    const std::string where =
        (c.program + QLatin1Char('/') + nameOf(form) + c.variant).toStdString();

    waitForFocusIn(form);
    const Fields fields(form);
    QWidget* start = QApplication::focusWidget();
    ASSERT_TRUE(start && form->isAncestorOf(start))
        << where << " opens with the focus on " << nameOf(start).toStdString();
    if (!fields.all().empty()) {
        EXPECT_NE(fields.fieldOf(start), nullptr)
            << where << " opens with the focus on " << nameOf(start).toStdString()
            << ", which is no field";
    }

    // Tab round the screen from where it opened, noting when each field and the first of the
    // ending buttons are first reached.
    const auto ends = [form](const QWidget* b) {
        static const QStringList names{QStringLiteral("cmdOK"), QStringLiteral("cmdOk"),
                                       QStringLiteral("cmdFinish")};
        return b == form->defaultButton() || b == form->cancelButton() ||
               (qobject_cast<const QPushButton*>(b) && names.contains(b->objectName()));
    };
    std::map<const QObject*, int> reached;
    QStringList path{nameOf(start)};
    int endAt = -1;
    QWidget* w = start;
    for (int step = 0; step < 400; ++step) {
        if (const QObject* f = fields.fieldOf(w))
            reached.emplace(f, step);
        if (endAt < 0 && ends(w))
            endAt = step;
        QTest::keyClick(w, Qt::Key_Tab);
        w = QApplication::focusWidget();
        if (!w || w == start || !form->isAncestorOf(w))
            break;
        path << nameOf(w);
    }
    for (const auto& [field, name] : fields.all()) {
        const auto at = reached.find(field);
        EXPECT_NE(at, reached.end())
            << where << ": Tab never reaches " << name.toStdString() << "; Tab goes "
            << path.join(QStringLiteral(", ")).toStdString();
        if (at == reached.end())
            continue;
        EXPECT_TRUE(endAt < 0 || at->second < endAt)
            << where << ": Tab reaches " << name.toStdString()
            << " only after the screen's ending buttons; Tab goes "
            << path.join(QStringLiteral(", ")).toStdString();
    }
    stage->close();
}

INSTANTIATE_TEST_SUITE_P(EveryRegisteredScreen, KeyboardScreens, testing::ValuesIn(AllScreens()),
                         [](const testing::TestParamInfo<ScreenCase>& info) {
                             return (info.param.program + QLatin1Char('_') + info.param.screen +
                                     info.param.variant)
                                 .toStdString();
                         });

// Esc does what the screen's Cancel does; the About box, which has nothing to cancel, closes
// as its Ok closes it, in each program.
TEST_F(KeyboardScreens, EscClosesTheAboutBox) {
    for (const Program& program : Programs()) {
        QString problem;
        platform::Form* form = stage->open(program, screens::frmAbout, &problem);
        ASSERT_NE(form, nullptr) << problem.toStdString();
        waitForFocusIn(form);
        ASSERT_TRUE(QApplication::focusWidget() && form->isAncestorOf(QApplication::focusWidget()))
            << program.name.toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_EQ(FormStackTop, -1) << program.name.toStdString();
        stage->close();
    }
}

} // namespace
