#include "common/TextBoxes.h"

#include "common/modInput.h"
#include "platform/Services.h"

#include <QEvent>
#include <QTextCursor>
#include <QValidator>
#include <algorithm>

namespace {

// Which events are the user's own edits: typing, input methods, drops, the context menu's
// paste and the middle-button paste.
bool isUserEditEvent(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::ContextMenu:
    case QEvent::MouseButtonRelease:
        return true;
    default:
        return false;
    }
}

// How many characters a user edit may leave: the limit, or the length the text had before
// the edit when a longer text was set from code (such a text is never cut, it only may not
// grow).
qsizetype allowedLength(qsizetype limit, qsizetype before) { return std::max(limit, before); }

// A one-line box whose limit applies to the user's typing and pasting only: a text set from
// code is kept whole.
class LimitedLineEdit : public QLineEdit {
public:
    LimitedLineEdit(QWidget* parent, int limit) : QLineEdit(parent), limit_(limit) {
        setValidator(new LengthValidator(this));
        connect(this, &QLineEdit::textChanged, this,
                [this](const QString& text) { shownLength_ = text.size(); });
    }

protected:
    bool event(QEvent* e) override {
        if (!isUserEditEvent(e->type()))
            return QLineEdit::event(e);
        const bool outer = !userEdit_;
        userEdit_ = true;
        const bool result = QLineEdit::event(e);
        if (outer)
            userEdit_ = false;
        return result;
    }

private:
    // Drops what a user edit put beyond the limit, just before the cursor.
    class LengthValidator : public QValidator {
    public:
        explicit LengthValidator(LimitedLineEdit* box) : QValidator(box), box_(box) {}
        State validate(QString& input, int& pos) const override {
            if (!box_->userEdit_)
                return Acceptable;
            const qsizetype allowed = allowedLength(box_->limit_, box_->shownLength_);
            if (input.size() <= allowed)
                return Acceptable;
            // What the full box drops is refused as every refused key is: with a beep.
            platform::messageBox().beep();
            const int excess = int(input.size() - allowed);
            const int start = std::max(0, pos - excess);
            input.remove(start, pos - start);
            if (input.size() > allowed)
                input.truncate(allowed);
            pos = std::min(start, int(input.size()));
            return Acceptable;
        }

    private:
        LimitedLineEdit* box_;
    };

    int limit_;
    qsizetype shownLength_ = 0;
    bool userEdit_ = false;
};

// The multi-line box with the same rule.
class LimitedPlainTextEdit : public QPlainTextEdit {
public:
    LimitedPlainTextEdit(QWidget* parent, int limit) : QPlainTextEdit(parent), limit_(limit) {
        connect(this, &QPlainTextEdit::textChanged, this, [this] { afterChange(); });
    }

protected:
    bool event(QEvent* e) override {
        return asUserEdit(e, [&] { return QPlainTextEdit::event(e); });
    }
    bool viewportEvent(QEvent* e) override {
        return asUserEdit(e, [&] { return QPlainTextEdit::viewportEvent(e); });
    }

private:
    template <class F> bool asUserEdit(QEvent* e, F&& f) {
        if (!isUserEditEvent(e->type()) || userEdit_)
            return f();
        userEdit_ = true;
        const bool result = f();
        userEdit_ = false;
        return result;
    }
    void afterChange() {
        const QString text = toPlainText();
        const qsizetype allowed = allowedLength(limit_, shownLength_);
        if (userEdit_ && text.size() > allowed) {
            // Drop what was just typed or pasted beyond the limit, just before the cursor,
            // with the beep of a refused key.
            platform::messageBox().beep();
            const int excess = int(text.size() - allowed);
            const int end = textCursor().position();
            const int start = std::max(0, end - excess);
            QString kept = text;
            kept.remove(start, end - start);
            kept.truncate(allowed);
            {
                QSignalBlocker block(this);
                setPlainText(kept);
                QTextCursor cursor = textCursor();
                cursor.setPosition(std::min(start, int(kept.size())));
                setTextCursor(cursor);
            }
            // Listeners connected after this one read the text that stays.
            shownLength_ = kept.size();
            return;
        }
        shownLength_ = text.size();
    }

    int limit_;
    qsizetype shownLength_ = 0;
    bool userEdit_ = false;
};

} // namespace

QString BoxTextFromStored(const QString& stored) {
    QString text = stored;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString StoredTextFromBox(const QString& boxText) {
    QString text = BoxTextFromStored(boxText);
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

QLineEdit* makeTextBox(QWidget* parent, const char* name, int maxLength, bool selectAllOnFocus) {
    auto* box = new LimitedLineEdit(parent, maxLength);
    box->setObjectName(QString::fromLatin1(name));
    if (selectAllOnFocus)
        SetupSelectAllOnFocus(box);
    return box;
}

QLineEdit* makeNumberBox(QWidget* parent, const char* name, int maxLength, bool allowDecimal) {
    QLineEdit* box = makeTextBox(parent, name, maxLength);
    SetupNumberBox(box, allowDecimal);
    return box;
}

QPlainTextEdit* makeMultiLineBox(QWidget* parent, const char* name, int maxLength) {
    auto* box = new LimitedPlainTextEdit(parent, maxLength);
    box->setObjectName(QString::fromLatin1(name));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    return box;
}
