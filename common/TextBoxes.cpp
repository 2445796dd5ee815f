#include "common/TextBoxes.h"

#include "common/modInput.h"

#include <QTextCursor>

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

QLineEdit* makeTextBox(QWidget* parent, const char* name, int maxLength) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(maxLength);
    SetupSelectAllOnFocus(box);
    return box;
}

QPlainTextEdit* makeMultiLineBox(QWidget* parent, const char* name, int maxLength) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, maxLength] {
        const QString text = box->toPlainText();
        if (text.size() <= maxLength)
            return;
        // Drop what was just typed or pasted beyond the limit, just before the cursor.
        const int excess = int(text.size()) - maxLength;
        const int end = box->textCursor().position();
        const int start = std::max(0, end - excess);
        QString kept = text;
        kept.remove(start, end - start);
        kept.truncate(maxLength);
        QSignalBlocker block(box);
        box->setPlainText(kept);
        QTextCursor cursor = box->textCursor();
        cursor.setPosition(std::min(start, int(kept.size())));
        box->setTextCursor(cursor);
    });
    return box;
}
