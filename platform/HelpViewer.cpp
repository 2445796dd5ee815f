/*
 * Reads a help text file into numbered topics and shows them in a window with a topic list beside
 * the text. HelpViewer::open is the way in: it reuses one window, loads the file when the path
 * differs from the last one, fills the list and then selects the wanted topic. The list's row
 * signal looks the topic up by number and writes its title and text.
 */
#include "platform/HelpViewer.h"

#include "platform/ProfileFile.h"

#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>

namespace platform {

HelpFile HelpFile::load(const QString& path) {
    HelpFile hf;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return hf;
    const QString text = decodeText(f.readAll());
    HelpTopic* current = nullptr;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(QLatin1String("@topic "))) {
            // "@topic 12 Printing" leaves "12 Printing", split at the first space into number 12
            // and title "Printing". Without a space the title is empty.
            const QString rest = line.mid(7).trimmed();
            const qsizetype sp = rest.indexOf(QLatin1Char(' '));
            bool ok = false;
            const int number = (sp < 0 ? rest : rest.left(sp)).toInt(&ok);
            if (!ok) {
                // With no current topic, the lines under an unreadable number are dropped until
                // the next valid heading.
                current = nullptr;
                continue;
            }
            HelpTopic& t = hf.topics_[number];
            t.number = number;
            t.title = sp < 0 ? QString() : rest.mid(sp + 1).trimmed();
            // A number that appears twice keeps only the later title and text.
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

HelpViewer::HelpViewer() : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("QUILLON - Help"));
    auto* layout = new QHBoxLayout(this);
    lstTopics_ = new QListWidget(this);
    lstTopics_->setObjectName(QStringLiteral("lstTopics"));
    txtTopic_ = new QPlainTextEdit(this);
    txtTopic_->setObjectName(QStringLiteral("txtTopic"));
    txtTopic_->setReadOnly(true);
    layout->addWidget(lstTopics_, 1);
    layout->addWidget(txtTopic_, 3);
    resize(720, 480);
    connect(lstTopics_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Clearing the list reports row -1, which has no item to read.
        if (row < 0)
            return;
        const int topic = lstTopics_->item(row)->data(Qt::UserRole).toInt();
        const HelpTopic t = file_.topics().value(topic);
        txtTopic_->setPlainText(t.title + QStringLiteral("\n\n") + t.text);
    });
}

HelpViewer* HelpViewer::open(const QString& helpFile, int topic) {
    // QPointer becomes null when the window is deleted, so the next call builds a new one instead
    // of using a dead pointer.
    static QPointer<HelpViewer> viewer;
    if (!viewer)
        viewer = new HelpViewer();
    if (viewer->path_ != helpFile) {
        viewer->path_ = helpFile;
        viewer->file_ = HelpFile::load(helpFile);
        viewer->lstTopics_->clear();
        for (const HelpTopic& t : viewer->file_.topics()) {
            auto* item = new QListWidgetItem(t.title, viewer->lstTopics_);
            // The number travels with the item, because a row is only a position in the list.
            item->setData(Qt::UserRole, t.number);
        }
    }
    viewer->showTopic(topic);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return viewer;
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
