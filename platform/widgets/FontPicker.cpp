/*
 * Builds a font dialog from a request, keeps a sample in step with its widgets and gives the
 * result back in the stored form. The constructor fills the widgets before it connects them, then
 * calls refresh once to draw the first sample. The family and size lists write into the text box
 * above them; the text boxes, the style list, the underline box and pickColor all end in refresh.
 * That method reads the state through choice, so the sample shows what a caller would get. choice
 * lays the widgets over the request's font, which stands wherever a widget gives nothing usable.
 */
#include "platform/widgets/FontPicker.h"

#include "platform/widgets/Form.h"
#include "platform/Services.h"
#include "platform/SystemServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>

namespace platform {
namespace {

// Shared by all font dialogs and read at each key press, so a change also reaches a dialog that is
// already open.
int gHelpTopic = 0;

constexpr float kLargestSize = 1638.f; // the largest point size the printers take
// The order carries meaning: the row is 2 for bold plus 1 for italic, and choice takes it apart
// the same way.
const char* const kStyles[] = {"Regular", "Italic", "Bold", "Bold Italic"};
// Suggestions only: the size box also takes values between these and beyond them.
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

QString decimalSeparator() {
    const QString s = localeSettings().read().decimalSeparator;
    return s.isEmpty() ? QStringLiteral(".") : s.left(1);
}

// Seven significant digits hide the noise of widening a float to double: 8.1f shows as 8.1, not
// 8.1000004. The general format drops trailing zeros, so 12 stays "12", and 9.75 becomes "9,75"
// where the separator is a comma. A size of zero or less leaves the box empty.
QString sizeText(float size) {
    if (size <= 0)
        return {};
    char buf[32];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, double(size), std::chars_format::general, 7);
    QString text = QString::fromLatin1(buf, int(res.ptr - buf));
    return text.replace(QLatin1Char('.'), decimalSeparator());
}

// The palette role of a system colour's number.
QPalette::ColorRole systemRole(uint32_t index) {
    // Several numbers share a role (0, 10, 11 and 15 all give Button) and an unlisted one gives
    // WindowText, so a number cannot be recovered from the drawn colour.
    switch (index) {
    case 1:
    case 4:
        return QPalette::Window;
    case 2:
    case 13:
        return QPalette::Highlight;
    case 3:
        return QPalette::Mid;
    case 5:
        return QPalette::Base;
    case 6:
    case 21:
        return QPalette::Shadow;
    case 9:
    case 14:
        return QPalette::HighlightedText;
    case 0:
    case 10:
    case 11:
    case 15:
        return QPalette::Button;
    case 12:
    case 16:
        return QPalette::Dark;
    case 17:
        return QPalette::PlaceholderText;
    case 18:
        return QPalette::ButtonText;
    case 20:
        return QPalette::Light;
    case 22:
        return QPalette::Midlight;
    case 23:
        return QPalette::ToolTipText;
    case 24:
        return QPalette::ToolTipBase;
    case 8:
        return QPalette::Text;
    default:
        return QPalette::WindowText;
    }
}

} // namespace

QColor ColorFromStored(int32_t stored) {
    const auto v = uint32_t(stored);
    // The high bit marks a system colour: 0x80000005 has number 5 and is drawn in the palette's
    // Base colour.
    if (v & 0x80000000u)
        return QApplication::palette().color(QPalette::Active, systemRole(v & 0xFFu));
    // Red sits in the lowest byte: 0x000000FF is pure red, 0x00FF0000 pure blue.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

int32_t StoredFromColor(const QColor& c) {
    // Alpha is dropped and the top byte stays 0, so the result is never taken for a system colour.
    return int32_t(uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16));
}

void setFontDialogHelpTopic(int topic) { gHelpTopic = topic; }
int fontDialogHelpTopic() { return gHelpTopic; }

FontPicker::FontPicker(const FontDialogRequest& request, QWidget* parent)
    : QDialog(parent), start_(request.font), color_(request.font.color),
      effects_((request.flags & CdlFlags::Effects) != 0) {
    setObjectName(QStringLiteral("dlgFont"));
    setWindowTitle(request.title.isEmpty() ? QStringLiteral("Font") : request.title);
    auto* grid = new QGridLayout;

    auto* lblFamily = new QLabel(QStringLiteral("&Font:"), this);
    txtFamily = new QLineEdit(request.font.name, this);
    txtFamily->setObjectName(QStringLiteral("txtFamily"));
    lblFamily->setBuddy(txtFamily);
    lstFamily = new QListWidget(this);
    lstFamily->setObjectName(QStringLiteral("lstFamily"));
    QStringList families = QFontDatabase::families();
    // A stored family that this machine lacks is listed all the same, so that it is seen as
    // the chosen one and kept.
    if (!request.font.name.isEmpty() && !families.contains(request.font.name))
        families << request.font.name;
    families.sort(Qt::CaseInsensitive);
    lstFamily->addItems(families);
    const auto shown = lstFamily->findItems(request.font.name, Qt::MatchExactly);
    if (!shown.isEmpty())
        lstFamily->setCurrentItem(shown.first());

    auto* lblStyle = new QLabel(QStringLiteral("Font st&yle:"), this);
    lstStyle = new QListWidget(this);
    lstStyle->setObjectName(QStringLiteral("lstStyle"));
    lblStyle->setBuddy(lstStyle);
    for (const char* s : kStyles)
        lstStyle->addItem(QString::fromLatin1(s));
    // Bold italic gives 2 + 1 = 3, the last row.
    lstStyle->setCurrentRow((request.font.bold ? 2 : 0) + (request.font.italic ? 1 : 0));

    auto* lblSize = new QLabel(QStringLiteral("&Size:"), this);
    txtSize = new QLineEdit(sizeText(request.font.size), this);
    txtSize->setObjectName(QStringLiteral("txtSize"));
    // Limits the typing to four digits and two decimals, with either separator whatever the
    // locale. The range is left to chosenSize, so "0" or "9999" can be typed but does not count as
    // a size.
    txtSize->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,4}([.,][0-9]{0,2})?")), txtSize));
    lblSize->setBuddy(txtSize);
    lstSize = new QListWidget(this);
    lstSize->setObjectName(QStringLiteral("lstSize"));
    for (int s : kSizes)
        lstSize->addItem(QString::number(s));

    grid->addWidget(lblFamily, 0, 0);
    grid->addWidget(txtFamily, 1, 0);
    grid->addWidget(lstFamily, 2, 0);
    grid->addWidget(lblStyle, 0, 1);
    grid->addWidget(lstStyle, 2, 1);
    grid->addWidget(lblSize, 0, 2);
    grid->addWidget(txtSize, 1, 2);
    grid->addWidget(lstSize, 2, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    auto* effectsRow = new QHBoxLayout;
    // Without the effects these three widgets stay null, so code that uses them must test effects_
    // or the pointer first.
    if (effects_) {
        chkUnderline = new QCheckBox(QStringLiteral("&Underline"), this);
        chkUnderline->setObjectName(QStringLiteral("chkUnderline"));
        chkUnderline->setChecked(request.font.underline);
        picColor = new QLabel(this);
        picColor->setObjectName(QStringLiteral("picColor"));
        picColor->setFixedSize(40, 20);
        cmdColor = new QPushButton(QStringLiteral("&Color..."), this);
        cmdColor->setObjectName(QStringLiteral("cmdColor"));
        connect(cmdColor, &QPushButton::clicked, this, &FontPicker::cmdColor_Click);
        // Connected after setChecked on purpose: refresh uses the sample, the size box and the OK
        // button, and the sample and the button do not exist yet at this point.
        connect(chkUnderline, &QCheckBox::toggled, this, &FontPicker::refresh);
        effectsRow->addWidget(chkUnderline);
        effectsRow->addSpacing(20);
        effectsRow->addWidget(new QLabel(QStringLiteral("Color:"), this));
        effectsRow->addWidget(picColor);
        effectsRow->addWidget(cmdColor);
    }
    effectsRow->addStretch();
    layout->addLayout(effectsRow);

    lblSample = new QLabel(QStringLiteral("AaBbYyZz"), this);
    lblSample->setObjectName(QStringLiteral("lblSample"));
    lblSample->setTextFormat(Qt::PlainText);
    lblSample->setAlignment(Qt::AlignCenter);
    lblSample->setFrameShape(QFrame::StyledPanel);
    lblSample->setMinimumHeight(70);
    // Without this the label would not paint the background colour that refresh sets.
    lblSample->setAutoFillBackground(true);
    layout->addWidget(lblSample);

    auto* buttons = new QDialogButtonBox(this);
    cmdOk = buttons->addButton(QDialogButtonBox::Ok);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel = buttons->addButton(QDialogButtonBox::Cancel);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Follows the arrow keys in the list. The focus test keeps a change of row made while the user
    // is elsewhere from overwriting the typed name.
    connect(lstFamily, &QListWidget::currentTextChanged, this, [this](const QString& family) {
        if (!family.isEmpty() && lstFamily->hasFocus())
            txtFamily->setText(family);
    });
    // A click on the row that is already current changes no row, so the click itself must also
    // copy the name.
    connect(lstFamily, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { txtFamily->setText(item->text()); });
    // Only typing raises textEdited, so a name copied from the list does not scroll it. The list
    // scrolls to the first match but its current row stays, so the typed text is not replaced.
    connect(txtFamily, &QLineEdit::textEdited, this, [this](const QString& text) {
        const auto found = lstFamily->findItems(text, Qt::MatchStartsWith);
        if (!found.isEmpty())
            lstFamily->scrollToItem(found.first());
    });
    connect(txtFamily, &QLineEdit::textChanged, this, &FontPicker::refresh);
    connect(lstStyle, &QListWidget::currentRowChanged, this, &FontPicker::refresh);
    connect(lstSize, &QListWidget::currentTextChanged, this, [this](const QString& size) {
        if (!size.isEmpty() && lstSize->hasFocus())
            txtSize->setText(size);
    });
    connect(lstSize, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { txtSize->setText(item->text()); });
    connect(txtSize, &QLineEdit::textChanged, this, &FontPicker::refresh);
    resize(520, 400);
    refresh();
}

// Turns a comma into a point because from_chars knows no other separator: "10,5" gives 10.5. The
// whole text must be a number from 1 to kLargestSize; an empty box, "0.5" and "1639" all give 0.
float FontPicker::chosenSize() const {
    QString text = txtSize->text();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    const QByteArray bytes = text.toLatin1();
    float value = 0;
    const auto res = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    if (res.ec != std::errc() || res.ptr != bytes.constData() + bytes.size())
        return 0;
    return value >= 1 && value <= kLargestSize ? value : 0;
}

// Starts from the request's font, so an empty family, an unusable size and, without the effects,
// the underline and colour come back as they were given.
FontChoice FontPicker::choice() const {
    FontChoice out = start_;
    const QString family = txtFamily->text().trimmed();
    if (!family.isEmpty())
        out.name = family;
    if (const float size = chosenSize(); size > 0)
        out.size = size;
    // No current row is -1 and counts as Regular. Row 1 is italic only, row 2 bold only, row 3
    // both.
    const int style = std::max(0, lstStyle->currentRow());
    out.bold = style >= 2;
    out.italic = style % 2 == 1;
    if (effects_) {
        out.underline = chkUnderline->isChecked();
        // Passed on in stored form, not through QColor, so a system colour the user left alone
        // keeps its number.
        out.color = color_;
    }
    return out;
}

void FontPicker::pickColor(const QColor& color) {
    // An invalid colour is what the colour dialog returns when it is cancelled; the old one then
    // stays.
    if (!color.isValid())
        return;
    color_ = StoredFromColor(color);
    refresh();
}

void FontPicker::cmdColor_Click() {
    pickColor(QColorDialog::getColor(ColorFromStored(color_), this, QStringLiteral("Color")));
}

void FontPicker::refresh() {
    const FontChoice f = choice();
    QFont font(f.name);
    // Qt takes only point sizes above 0. A request without a size, with none entered, leaves the
    // font at its default size.
    if (f.size > 0)
        font.setPointSizeF(double(f.size));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    lblSample->setFont(font);
    QPalette p = lblSample->palette();
    p.setColor(QPalette::Window, QApplication::palette().color(QPalette::Base));
    // Without the effects the sample is drawn in stored colour 0, black, since the user cannot
    // choose one here.
    p.setColor(QPalette::WindowText, ColorFromStored(effects_ ? f.color : 0));
    lblSample->setPalette(p);
    if (picColor) {
        QPalette swatch = picColor->palette();
        picColor->setAutoFillBackground(true);
        swatch.setColor(QPalette::Window, ColorFromStored(color_));
        picColor->setPalette(swatch);
        picColor->setFrameShape(QFrame::Box);
    }
    // An empty size box keeps the size the dialog came with.
    const bool sizeTaken = txtSize->text().isEmpty() || chosenSize() > 0;
    // A size such as "0" or "2000", or a family of blanks only, disables OK; otherwise choice
    // would quietly fall back to the starting value.
    cmdOk->setEnabled(sizeTaken && !txtFamily->text().trimmed().isEmpty());
}

void FontPicker::keyPressEvent(QKeyEvent* event) {
    // With no topic set, F1 goes on to QDialog like the other keys, among them Enter and Escape,
    // which the base class handles.
    if (event->key() == Qt::Key_F1 && gHelpTopic != 0) {
        helpViewer().showTopic(helpFilePath(), gHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace platform
