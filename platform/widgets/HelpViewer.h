#pragma once
// The help file of all programs: a UTF-8 text file of our own format. A line
// "@topic <number> <title>" (after any leading blanks) begins a topic; the lines that follow,
// up to the next such line, are its text. Lines beginning with "#" before the first topic are
// comments.
#include <QMap>
#include <QString>
#include <QWidget>

class QListWidget;
class QPlainTextEdit;

namespace platform {

struct HelpTopic {
    int number = 0;
    QString title;
    QString text;
};

class HelpFile {
public:
    static HelpFile load(const QString& path);
    const QMap<int, HelpTopic>& topics() const { return topics_; }
    bool contains(int topic) const { return topics_.contains(topic); }

private:
    QMap<int, HelpTopic> topics_;
};

// A topic's text as the viewer shows it: the lines of one paragraph joined by blanks, so that
// the viewer wraps them to its own width. Blank lines separate paragraphs; a line that
// begins with "- " or a blank starts a line of its own.
QString ReflowHelpText(const QString& text);

// A small window that lists the topics and shows one; one window serves the program. The
// topic list is as wide as its longest title; Esc closes the window.
class HelpViewer : public QWidget {
    Q_OBJECT
public:
    static HelpViewer* open(const QString& helpFile, int topic);
    void showTopic(int topic);
    // The topic text in view (for tests).
    QString shownText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    HelpViewer();
    void fitTopicList();
    HelpFile file_;
    QString path_;
    QListWidget* lstTopics_;
    QPlainTextEdit* txtTopic_;
};

} // namespace platform
