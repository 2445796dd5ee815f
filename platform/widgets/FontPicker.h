#pragma once
// The font dialog behind the dialog service's font entry: family, style, size (with
// decimals), underline and colour, with a sample. Unlike the toolkit's own font dialog it
// shows a family that this machine lacks (the system substitutes one only when drawing) and
// gives back the family, and a stored system colour, exactly as they came unless the user
// picks another. F1 opens its help topic.
#include "platform/widgets/Dialogs.h"

#include <QColor>
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace platform {

// A colour in the stored order 0x00BBGGRR as drawn: a system colour (high bit set, the
// system colour's number in the low byte) is the matching colour of the palette.
QColor ColorFromStored(int32_t stored);
// A colour as stored: 0x00BBGGRR.
int32_t StoredFromColor(const QColor& color);

// The help topic that F1 opens on the font dialog (0: none).
void setFontDialogHelpTopic(int topic);
int fontDialogHelpTopic();

class FontPicker : public QDialog {
    Q_OBJECT
public:
    FontPicker(const FontDialogRequest& request, QWidget* parent = nullptr);

    // What the dialog shows now, in the stored form.
    FontChoice choice() const;
    // The size box read as a number; 0 when it holds none the dialog takes.
    float chosenSize() const;
    // Takes a colour as if the user had picked it in the colour dialog.
    void pickColor(const QColor& color);

    QLineEdit* txtFamily;
    QListWidget* lstFamily;
    QListWidget* lstStyle;
    QLineEdit* txtSize;
    QListWidget* lstSize;
    QCheckBox* chkUnderline = nullptr;
    QLabel* picColor = nullptr;
    QPushButton* cmdColor = nullptr;
    QLabel* lblSample;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    void cmdColor_Click();

    FontChoice start_;
    int32_t color_ = 0;
    bool effects_ = false;
};

} // namespace platform
