/*
 * Reads the help text file into numbered topics and shows them in one window, a list of titles
 * beside the chosen topic's text. Opening a topic loads the file if its path differs from the one
 * last loaded, refills the list and picks the topic's row; the change of row then puts the title
 * and the reflowed text in the box. The list items carry only topic numbers, so the loaded file
 * has to stay in step with the list.
 */
#include "platform/widgets/HelpViewer.h"

#include "platform/ProfileFile.h"

#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QKeyEvent>
#include <QStyle>
#include <algorithm>

namespace platform {

// A file that cannot be opened gives no topics. Lines before the first valid directive are
// dropped, whether or not they begin with "#".
HelpFile HelpFile::load(const QString& path) {
    HelpFile hf;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return hf;
    const QString text = decodeText(f.readAll());
    HelpTopic* current = nullptr;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // The CRs before a line's end are its line end, however many: chopped one at a
        // time, each writing of the text would lose one more.
        while (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A directive is "@topic" after any leading blanks: a topic's text is kept without its
        // blank ends, so an indented directive kept as text would begin a line of its own
        // once the text is written out again, and read as a directive then.
        const QString directive = line.trimmed();
        if (directive.startsWith(QLatin1String("@topic "))) {
            // The seven characters are "@topic" and its blank. From "@topic 12 Opening a file"
            // rest is "12 Opening a file", sp is 2, the number is 12 and the title "Opening a
            // file"; with no blank after the number the title is empty.
            const QString rest = directive.mid(7).trimmed();
            const qsizetype sp = rest.indexOf(QLatin1Char(' '));
            bool ok = false;
            const int number = (sp < 0 ? rest : rest.left(sp)).toInt(&ok);
            // When the number cannot be read, the lines below are skipped until the next valid
            // directive, rather than added to the topic before.
            if (!ok) {
                current = nullptr;
                continue;
            }
            // A number that occurs twice keeps one entry: the later title and text replace the
            // earlier ones, hence the clear.
            HelpTopic& t = hf.topics_[number];
            t.number = number;
            t.title = sp < 0 ? QString() : rest.mid(sp + 1).trimmed();
            t.text.clear();
            current = &t;
        } else if (current) {
            current->text += line + QLatin1Char('\n');
        }
    }
    for (HelpTopic& t : hf.topics_)
        t.text = t.text.trimmed();
    return hf;
}

// The lines "a", "b", "", "- c", "d" come out as "a b", "" and "- c d": a plain line joins
// whatever paragraph is open, a list item included.
QString ReflowHelpText(const QString& text) {
    QStringList out;
    QString paragraph;
    bool open = false;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty()) {
            if (open)
                out << paragraph;
            open = false;
            out << QString();
            continue;
        }
        const bool ownLine =
            line.startsWith(QLatin1String("- ")) || line.startsWith(QLatin1Char(' '));
        if (open && !ownLine) {
            paragraph += QLatin1Char(' ') + line.trimmed();
            continue;
        }
        if (open)
            out << paragraph;
        paragraph = ownLine ? line : line.trimmed();
        open = true;
    }
    if (open)
        out << paragraph;
    return out.join(QLatin1Char('\n'));
}

HelpViewer::HelpViewer() : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("QUILLON - Help"));
    auto* layout = new QHBoxLayout(this);
    lstTopics_ = new QListWidget(this);
    lstTopics_->setObjectName(QStringLiteral("lstTopics"));
    txtTopic_ = new QPlainTextEdit(this);
    txtTopic_->setObjectName(QStringLiteral("txtTopic"));
    txtTopic_->setReadOnly(true);
    txtTopic_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    layout->addWidget(lstTopics_, 0);
    layout->addWidget(txtTopic_, 1);
    resize(760, 480);
    connect(lstTopics_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Clearing the list can report row -1, for which there is no item to read.
        if (row < 0)
            return;
        const int topic = lstTopics_->item(row)->data(Qt::UserRole).toInt();
        const HelpTopic t = file_.topics().value(topic);
        txtTopic_->setPlainText(t.title + QStringLiteral("\n\n") + ReflowHelpText(t.text));
    });
}

HelpViewer* HelpViewer::open(const QString& helpFile, int topic) {
    static QPointer<HelpViewer> viewer;
    if (!viewer)
        viewer = new HelpViewer();
    // A path already loaded is not read again; closing the window only hides it, so its topics
    // stay for the next call.
    if (viewer->path_ != helpFile) {
        viewer->path_ = helpFile;
        viewer->file_ = HelpFile::load(helpFile);
        viewer->lstTopics_->clear();
        for (const HelpTopic& t : viewer->file_.topics()) {
            auto* item = new QListWidgetItem(t.title, viewer->lstTopics_);
            item->setData(Qt::UserRole, t.number);
        }
        viewer->fitTopicList();
    }
    viewer->showTopic(topic);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return viewer;
}

void HelpViewer::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

QString HelpViewer::shownText() const { return txtTopic_->toPlainText(); }

void HelpViewer::fitTopicList() {
    // Every title whole: the list is as wide as its longest title, its frame and scroll bar.
    const int titles = lstTopics_->sizeHintForColumn(0);
    const int chrome = 2 * lstTopics_->frameWidth() +
                       lstTopics_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    lstTopics_->setFixedWidth(std::max(titles, 0) + chrome);
    // Leaves at least 480 pixels beside the list and never narrows the window: at 760 wide it
    // grows only when the list passes 280.
    resize(std::max(width(), lstTopics_->width() + 480), height());
}

void HelpViewer::showTopic(int topic) {
    for (int i = 0; i < lstTopics_->count(); ++i) {
        if (lstTopics_->item(i)->data(Qt::UserRole).toInt() == topic) {
            lstTopics_->setCurrentRow(i);
            return;
        }
    }
    txtTopic_->setPlainText(QStringLiteral("No help is written for topic %1.").arg(topic));
}

} // namespace platform
