#pragma once
// The rows of a record's lists that the lists don't know (UnknownListRow) and the chart marks
// that the chart does not know (UnknownMark), as the screens that list them show them: one line
// each, "Unknown (code 57)" or "Unknown (no code)", then the stored text after a colon when
// there is one. They are shown in a strip under the screen's own controls, below a heading,
// and stay stored as they are.
#include "core/records.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>
#include <vector>

class QLabel;
namespace platform {
class Form;
}

// One shown line: the code (none when Null) and the stored text.
QString UnknownRowLine(std::optional<int32_t> code, const QString& text);
// The lines of the rows of the given list tables ("4Enhancements"), in the order kept.
QStringList UnknownRowLines(const std::vector<UnknownListRow>& rows,
                            std::initializer_list<const char*> tables);
// The lines of the kept chart marks: inclusions first, then blemishes; the shown text is the
// mark's stored description, else its code text.
QStringList UnknownMarkLines(const std::vector<UnknownMark>& marks);

// The strip of a screen: a label (`lblUnknown`) under the screen's controls, hidden while
// there is nothing to show; while it shows lines the screen is taller by the strip's height.
class UnknownRowsStrip {
public:
    explicit UnknownRowsStrip(platform::Form* screen);
    // Shows the lines under a heading, or hides the strip when there are none.
    void show(const QStringList& lines);
    // For a screen that has just set its own size anew: the strip goes under it again.
    void screenSized();
    QLabel* label() const { return label_; }

private:
    void fit();

    platform::Form* screen_;
    QLabel* label_;
    QStringList lines_;
    int width_ = 0; // the screen's own size without the strip, twips
    int height_ = 0;
};
