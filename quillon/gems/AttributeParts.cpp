/*
 * Builds and fills the widgets that the grading screens of a stone have in common. MakeHeader
 * returns the pointers through which LoadHeader later shows the species and shape of the global
 * CurrentGem. MakeFrame supplies the frames, and MakeOption and MakeOtherBox place their controls
 * inside one on a shared grid of 300-unit rows.
 */
#include "quillon/gems/AttributeParts.h"

#include "common/ScreenParts.h"
#include "common/TextBoxes.h"
#include "core/records.h"
#include "quillon/modGemCatalogue.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace quillon::attributes {
namespace {

QLabel* picture(QWidget* parent, const char* name) {
    auto* p = new QLabel(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setAlignment(Qt::AlignCenter);
    return p;
}

} // namespace

Header MakeHeader(QWidget* screen) {
    Header h{};
    h.Label0 = makeLabel(screen, QStringLiteral("Enter attributes for"), "Label0");
    place(h.Label0, 120, 120, 1605, 255);
    h.picStone = picture(screen, "picStone");
    place(h.picStone, 1800, 0, 495, 480);
    h.lblStone = makeBoldLabel(screen, "lblStone");
    place(h.lblStone, 2400, 75, 1935, 285);
    h.picShape = picture(screen, "picShape");
    h.picShape->setEnabled(false);
    place(h.picShape, 4440, 0, 495, 480);
    h.lblShape = makeBoldLabel(screen, "lblShape");
    place(h.lblShape, 5040, 75, 3735, 285);
    return h;
}

// Nothing here follows CurrentGem, so the header keeps the old stone until this is called again.
void LoadHeader(const Header& h) {
    const Gem_Rec& g = CurrentGem;
    h.picStone->setPixmap(GetGemPicture(g.numStone));
    h.lblStone->setText(g.txtStone);
    h.picShape->setPixmap(GetShapePicture(g.numShape));
    h.lblShape->setText(g.txtShape);
}

QGroupBox* MakeFrame(QWidget* parent, const char* name, const QString& caption, int left, int top,
                     int width, int height, bool highlight) {
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(QString::fromLatin1(name));
    if (highlight) {
        // Child widgets inherit this colour from the frame, which is why MakeOption sets its own.
        QPalette p = frame->palette();
        p.setColor(QPalette::WindowText, p.color(QPalette::Highlight));
        frame->setPalette(p);
    }
    place(frame, left, top, width, height);
    return frame;
}

QRadioButton* MakeOption(QGroupBox* frame, const char* name, int16_t index, const QString& caption,
                         int row, OptionGroup* group, int left, int width) {
    auto* b = new QRadioButton(caption, frame);
    // The options keep the window text colour under a coloured frame caption.
    QPalette p = b->palette();
    // Read from the frame's parent because the frame's own colour may be the highlight; the frame
    // must therefore have a parent widget.
    p.setColor(QPalette::WindowText, frame->parentWidget()->palette().color(QPalette::WindowText));
    b->setPalette(p);
    b->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index));
    if (caption == QLatin1String("other..."))
        b->setProperty("Tag", QStringLiteral("other"));
    place(b, left, 300 + row * 300, width, 255);
    group->add(b, index);
    return b;
}

QLineEdit* MakeOtherBox(QGroupBox* frame, const char* name, int left, int row, int width) {
    QLineEdit* box = makeTextBox(frame, name, 50);
    // Starts 15 above the option and is 30 taller, so both share a centre line: in row 2 the
    // option spans 900 to 1155, the box 885 to 1170.
    place(box, left, 300 + row * 300 - 15, width, 285);
    return box;
}

// Both sides pass through the same conversion, so a difference that it evens out does not count as
// an edit.
bool DescriptionDiffers(const QWidget* box, const QString& stored) {
    return StoredTextFromBox(TextBoxText(box)) != StoredTextFromBox(stored);
}

} // namespace quillon::attributes
