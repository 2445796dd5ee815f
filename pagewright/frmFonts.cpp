/*
 * Shows one tab for each printed area of the certificate and lets the user edit its text, font,
 * position and print flag, with a sample drawn as the values change. Loading copies the in-memory
 * elements into work_, and the controls then change these copies until StoreScreen puts them back.
 * A single set of shared controls moves to the page of the area shown, and area_ says which work_
 * record they edit, so it must be set before they are filled. ValidateScreen checks the copies and
 * copies a chosen logo file, so it has to succeed before StoreScreen runs.
 */
#include "pagewright/frmFonts.h"

#include "platform/files/WholeFile.h"

#include "common/ScreenNames.h"
#include "common/ScreenParts.h"
#include "common/TextBoxes.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modInput.h"
#include "common/modMDIservices.h"
#include "data/Maintenance.h"
#include "data/StoredPictures.h"
#include "data/modPM.h"
#include "pagewright/modLayoutFont.h"
#include "pagewright/modMainPrnt.h"
#include "pagewright/modSetPrt.h"
#include "platform/widgets/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTabWidget>
#include <QValidator>
#include <algorithm>

namespace pagewright {

namespace {

// Sizes and positions are in twips; marginPixels and toPixels convert where a widget is moved or
// measured directly.
constexpr int kLabelHeight = 255;
constexpr int kBoxHeight = 315;
constexpr int kRowHeight = 285;
constexpr int kTabLeft = frmFonts::kMarginTwips;
constexpr int kTabTop = 540;
constexpr int kTabWidth = 10440;
constexpr int kTabHeight = 5160;
// Inside a tab page.
constexpr int kPageWidth = kTabWidth - 90;
constexpr int kAreaTop = 480;
constexpr int kAreaHeight = 1560;
// The shared controls start below the area's own frame: 480 + 1560 + 90 = 2130. The sample follows
// at 2130 + 750 = 2880 and ends at 4560, inside the 5160 of the tab control.
constexpr int kSharedTop = kAreaTop + kAreaHeight + 90;
constexpr int kSampleTop = kSharedTop + 750;
constexpr int kSampleHeight = 1680;
constexpr int kLogoWidth = 2700;
constexpr int kLogoHeight = 1320;

// The index is the area number, as in storedElements, work_ and fratab, so all of them must keep
// the same order. The "&" marks the letter of the tab's keyboard shortcut.
const char* const kTabCaptions[frmFonts::kAreaCount] = {
    "&Letterhead", "Addre&ss", "&Artwork", "&Title",     "Certificate&#",
    "&Labels",     "Te&xt",    "F&ooter",  "&Disclaimer"};

// The in-memory elements in area order.
std::array<Layout_Rec*, frmFonts::kAreaCount> storedElements() {
    // The pointers lead to the global elements themselves: StoreScreen writes through them, while
    // loading and comparing only read.
    return {&CompanyElement, &AddressElement, &PictureElement,   &TitleElement,     &CertNoElement,
            &LabelElement,   &TextElement,    &SignatureElement, &DisclaimerElement};
}

int marginPixels() { return platform::toPixels(frmFonts::kMarginTwips); }

// The numeric value of a start number text: its digits, blanks around them ignored; 0 for
// an empty box or a text that is no number.
int32_t numberOfText(const QString& text) {
    const QByteArray digits = text.trimmed().toLatin1();
    int64_t value = 0;
    for (char c : digits) {
        // A minus sign is no digit either, so a text such as "-5" gives 0.
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
        // The test follows each digit, so the 64-bit value is still below ten times INT32_MAX when
        // it is caught and cannot overflow. "3000000000" gives 2147483647.
        if (value > INT32_MAX)
            return INT32_MAX;
    }
    return int32_t(value);
}

// A number as the stored certificate number holds it: one blank before the digits of a
// number that is not negative.
QString numberWithSign(int32_t n) {
    // 12 becomes " 12". numberOfText trims the blank again, so a number of zero or more that is
    // loaded and left alone compares equal to CertificateCounter.
    return n >= 0 ? QLatin1Char(' ') + QString::number(n) : QString::number(n);
}

// Drops every "\" that the user types, pastes or drops into a box, with a beep, after the
// box's own check.
class NoBackslashValidator : public QValidator {
public:
    // The box becomes the parent and deletes this object with itself. The inner validator is only
    // pointed to, so it must live as long as the box uses this one.
    NoBackslashValidator(QLineEdit* box, const QValidator* inner)
        : QValidator(box), inner_(inner) {}
    State validate(QString& input, int& pos) const override {
        if (input.contains(QLatin1Char('\\'))) {
            // The cursor moves back by the backslashes that stood before it, which must be counted
            // before they are removed. For "A\B" with the cursor at 2 the count is 1, and the
            // result is "AB" with the cursor at 1.
            const int before = int(input.left(pos).count(QLatin1Char('\\')));
            input.remove(QLatin1Char('\\'));
            pos -= before;
            QApplication::beep();
        }
        // The inner check sees the text without backslashes. The line edit takes over the changed
        // text and cursor, as both are passed by reference.
        return inner_ ? inner_->validate(input, pos) : Acceptable;
    }

private:
    const QValidator* inner_;
};

// The index given to the group is the value that its Click reports, and the handlers store it
// directly in the record or the margin setting.
QRadioButton* optionButton(QWidget* parent, const QString& name, const QString& caption,
                           OptionGroup* group, int index) {
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(name);
    group->add(b, int16_t(index));
    return b;
}

QGroupBox* makeFrame(QWidget* parent, const char* name, const QString& title) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

// ---- Drawings ------------------------------------------------------------------------------

LayoutSample::LayoutSample(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picSample"));
    // With this flag Qt fills the widget with the white Window colour before paintEvent, so an
    // empty sample still shows as white paper.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

// Only keeps the values and asks for a repaint. The font is not among them: DrawLayoutSample sets
// it on the widget, and paintEvent reads it from there.
void LayoutSample::setSample(const QString& text, const QColor& color, int x) {
    text_ = text;
    color_ = color;
    x_ = x;
    update();
}

void LayoutSample::clearSample() {
    text_.clear();
    update();
}

void LayoutSample::paintEvent(QPaintEvent*) {
    if (text_.isEmpty())
        return;
    QPainter p(this);
    p.setFont(font());
    p.setPen(color_);
    // drawText takes the baseline, so the ascent as y puts the top of the text at the upper edge.
    // A text wider than the widget may have a negative x and is cut off at both sides.
    p.drawText(QPoint(x_, QFontMetrics(font()).ascent()), text_);
}

HeaderLineSample::HeaderLineSample(QWidget* parent, int width) : QWidget(parent), width_(width) {
    setObjectName(QStringLiteral("imgUnderline_%1").arg(width));
}

void HeaderLineSample::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The line is centred in height, is width_ pixels thick and leaves 2 pixels free at each end.
    // With a height of 20 and a width_ of 4 it runs from 8 to 12.
    p.fillRect(QRectF(2, height() / 2.0 - width_ / 2.0, width() - 4, width_),
               palette().color(QPalette::WindowText));
}

// ---- The screen ----------------------------------------------------------------------------

frmFonts::frmFonts() {
    setWindowTitle(QStringLiteral("QUILLON - Certificate Layout"));
    lblHeading =
        makeLabel(this, QStringLiteral("Setup print characteristics by area"), "lblHeading");
    place(lblHeading, 120, 150, 9000, kLabelHeight);

    cmdTab = new QTabWidget(this);
    cmdTab->setObjectName(QStringLiteral("cmdTab"));
    place(cmdTab, kTabLeft, kTabTop, kTabWidth, kTabHeight);
    for (int i = 0; i < kAreaCount; ++i) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("tabArea_%1").arg(i));
        cmdTab->addTab(page, QString::fromLatin1(kTabCaptions[i]));
        fratab[size_t(i)] = new QWidget(page);
        fratab[size_t(i)]->setObjectName(QStringLiteral("fratab_%1").arg(i));
        place(fratab[size_t(i)], 60, kAreaTop, kPageWidth - 120, kAreaHeight);
    }
    constexpr int kBoxLeft = 1260;
    constexpr int kLongBox = 8700;

    // Letterhead.
    place(makeLabel(fratab[kLetterhead], QStringLiteral("Company:")), 120, 270, 1080, kLabelHeight);
    txtLetterHead = makeTextBox(fratab[kLetterhead], "txtLetterHead", 150);
    place(txtLetterHead, kBoxLeft, 240, kLongBox, kBoxHeight);

    // Address and the line under the header.
    place(makeLabel(fratab[kAddress], QStringLiteral("Address:")), 120, 150, 1080, kLabelHeight);
    txtAddress = makeTextBox(fratab[kAddress], "txtAddress", 150);
    place(txtAddress, kBoxLeft, 120, kLongBox, kBoxHeight);
    QGroupBox* fraUnderline =
        makeFrame(fratab[kAddress], "fraUnderline", QStringLiteral("Line under header:"));
    place(fraUnderline, 120, 600, 9960, 840);
    underlineGroup = MakeChoiceGroup(this);
    const char* const lines[] = {"None", "Thin", "Medium", "Thick", "Very thick"};
    for (int i = 0; i < 5; ++i) {
        const int left = 150 + i * 1950;
        btnUnderline[size_t(i)] =
            optionButton(fraUnderline, QStringLiteral("btnUnderline_%1").arg(i),
                         QString::fromLatin1(lines[i]), underlineGroup, i);
        place(btnUnderline[size_t(i)], left, 390, 1230, kRowHeight);
        // "None" gets no drawn line. For the others the option's index is also the thickness of
        // its sample in pixels, from 1 for "Thin" to 4 for "Very thick".
        if (i > 0)
            place(new HeaderLineSample(fraUnderline, i), left + 1260, 390, 600, kRowHeight);
    }
    connect(underlineGroup, &OptionGroup::Click, this, [this](int16_t i) { headerLine_ = i; });

    // Artwork: the picture's path is a hidden value.
    lblIconFileName = makeLabel(fratab[kArtwork], QString(), "lblIconFileName");
    place(lblIconFileName, 120, 240, 6000, kLabelHeight);
    lblIconFileName->hide();

    // Certificate number.
    place(makeLabel(fratab[kCertNo], QStringLiteral("Prefix:")), 120, 270, 720, kLabelHeight);
    txtCertPrefix = makeTextBox(fratab[kCertNo], "txtCertPrefix", 10);
    place(txtCertPrefix, 840, 240, 1500, kBoxHeight);
    place(makeLabel(fratab[kCertNo], QStringLiteral("Starting number:")), 2640, 270, 1560,
          kLabelHeight);
    txtCertNo = makeNumberBox(fratab[kCertNo], "txtCertNo", 8, false);
    place(txtCertNo, 4260, 240, 1500, kBoxHeight);
    // The boxes are connected at the end of the constructor, so this first text does not yet run
    // refreshCertificateNumber.
    txtCertNo->setText(QStringLiteral("1"));
    place(makeLabel(fratab[kCertNo], QStringLiteral("Suffix:")), 6060, 270, 720, kLabelHeight);
    txtCertSuffix = makeTextBox(fratab[kCertNo], "txtCertSuffix", 10);
    place(txtCertSuffix, 6780, 240, 1500, kBoxHeight);
    // The validator already on the box is read before the new one replaces it, so its check goes
    // on working inside the new one.
    for (QLineEdit* box : {txtCertPrefix, txtCertSuffix})
        box->setValidator(new NoBackslashValidator(box, box->validator()));
    txtCertificate = makeLabel(fratab[kCertNo], QString(), "txtCertificate");
    place(txtCertificate, 120, 780, 6000, kLabelHeight);
    txtCertificate->hide();

    // Labels and text: the stored texts, in the boxes' own font.
    const char* const bodyCaptions[] = {"Label:", "Data:"};
    for (int i = 0; i < 2; ++i) {
        // Needs kText to come directly after kLabels; picBody[0] then belongs to the labels and
        // picBody[1] to the text.
        QWidget* frame = fratab[size_t(kLabels + i)];
        place(makeLabel(frame, QString::fromLatin1(bodyCaptions[i])), 120, 270, 1080, kLabelHeight);
        picBody[size_t(i)] = makeLabel(frame, QString(), i == 0 ? "picBody_0" : "picBody_1");
        picBody[size_t(i)]->setFrameShape(QFrame::Panel);
        picBody[size_t(i)]->setFrameShadow(QFrame::Sunken);
        place(picBody[size_t(i)], kBoxLeft, 210, kLongBox, 375);
    }

    // Footer.
    QGroupBox* fraSignature =
        makeFrame(fratab[kFooter], "fraSignature", QStringLiteral("Include signature line:"));
    place(fraSignature, 120, 120, 6000, 840);
    signatureGroup = MakeChoiceGroup(this);
    const char* const signatures[] = {"None", "Above", "To the right"};
    for (int i = 0; i < 3; ++i) {
        btnSignatureLine[size_t(i)] =
            optionButton(fraSignature, QStringLiteral("btnSignatureLine_%1").arg(i),
                         QString::fromLatin1(signatures[i]), signatureGroup, i);
        place(btnSignatureLine[size_t(i)], 150 + i * 1800, 390, 1680, kRowHeight);
    }
    connect(signatureGroup, &OptionGroup::Click, this, [this](int16_t i) { signatureLine_ = i; });

    // Disclaimer.
    place(makeLabel(fratab[kDisclaimer], QStringLiteral("Disclaimer:")), 120, 270, 1080,
          kLabelHeight);
    txtDisclaimer = makeTextBox(fratab[kDisclaimer], "txtDisclaimer", 150);
    place(txtDisclaimer, kBoxLeft, 240, kLongBox, kBoxHeight);

    // The shared controls; they stand on the page of the area shown.
    QWidget* first = cmdTab->widget(0);
    chkPrintThisArea = new QCheckBox(QStringLiteral("Print this area"), first);
    chkPrintThisArea->setObjectName(QStringLiteral("chkPrintThisArea"));
    place(chkPrintThisArea, 60, 90, 1620, kRowHeight);
    fraAlignment = makeFrame(first, "fraAlignment", QStringLiteral("Position:"));
    place(fraAlignment, 180, kSharedTop, 5640, 660);
    alignGroup = MakeChoiceGroup(this);
    const char* const aligns[] = {"Left", "Right", "Center", "At Position"};
    for (int i = 0; i < 4; ++i) {
        btnAlign[size_t(i)] = optionButton(fraAlignment, QStringLiteral("btnAlign_%1").arg(i),
                                           QString::fromLatin1(aligns[i]), alignGroup, i);
        place(btnAlign[size_t(i)], 150 + i * 1320, 300, 1260, kRowHeight);
    }
    // The option stays in the group though it is hidden, so a stored position of 3 can still be
    // chosen on loading and remains as it is.
    btnAlign[3]->hide();
    cmdFont = makeButton(first, "cmdFont", QStringLiteral("Font..."));
    place(cmdFont, kPageWidth - 180 - 1215, kSharedTop + 180, 1215, 420);
    cmdPicture = makeButton(first, "cmdPicture", QStringLiteral("Picture..."));
    // Takes the same place as cmdFont; ShowLayoutArea shows just one of the two, this one for the
    // artwork.
    place(cmdPicture, kPageWidth - 180 - 1215, kSharedTop + 180, 1215, 420);
    cmdPicture->hide();
    pnlSample = makeFrame(first, "pnlSample", QStringLiteral("Sample:"));
    place(pnlSample, 180, kSampleTop, kPageWidth - 360, kSampleHeight);
    picSample = new LayoutSample(pnlSample);
    place(picSample, 60, 300, kPageWidth - 360 - 120, 375);
    ImageMan1 = new QWidget(pnlSample);
    ImageMan1->setObjectName(QStringLiteral("ImageMan1"));
    place(ImageMan1, 60, 300, kLogoWidth, kLogoHeight);
    imgStretched = makeLabel(ImageMan1, QString(), "imgStretched");
    place(imgStretched, 0, 0, kLogoWidth, kLogoHeight);
    ImageMan1->hide();

    constexpr int kButtonsTop = kTabTop + kTabHeight + 180;
    // Leaves room for two widths of 1215 with a gap of 120, ending at the right edge of the tab
    // control.
    placeFrameButtons(kTabLeft + kTabWidth - 2 * 1215 - 120, kButtonsTop);
    setSizeTwips(kTabLeft + kTabWidth + 240, kButtonsTop + 420 + 780);

    // The signal carries the new index, but area_ still holds the old one at this moment, so it
    // serves as the previous tab.
    connect(cmdTab, &QTabWidget::currentChanged, this, [this](int) { cmdTab_Click(area_); });
    connect(chkPrintThisArea, &QCheckBox::toggled, this, [this] { chkPrintThisArea_Click(); });
    connect(alignGroup, &OptionGroup::Click, this, &frmFonts::btnAlign_Click);
    connect(cmdFont, &QPushButton::clicked, this, &frmFonts::cmdFont_Click);
    connect(cmdPicture, &QPushButton::clicked, this, &frmFonts::cmdPicture_Click);
    // Binds a box to a fixed area rather than to area_, because loading fills the boxes of areas
    // that are not shown.
    const auto textChange = [this](QLineEdit* box, int area) {
        connect(box, &QLineEdit::textChanged, this, [this, area](const QString& text) {
            work_[size_t(area)].Value = text;
            DrawLayoutSample(area);
        });
    };
    textChange(txtLetterHead, kLetterhead);
    textChange(txtAddress, kAddress);
    textChange(txtDisclaimer, kDisclaimer);
    for (QLineEdit* box : {txtCertPrefix, txtCertNo, txtCertSuffix})
        connect(box, &QLineEdit::textChanged, this, [this] { refreshCertificateNumber(); });
}

void frmFonts::Form_Load() { LoadLayoutScreen(); }

void frmFonts::LoadLayoutScreen() {
    // The copies must be complete before the boxes are filled: each changed text runs a handler
    // that draws a sample from work_. A box that already holds the same text sends no signal, and
    // the copy then supplies the value.
    const auto stored = storedElements();
    for (int i = 0; i < kAreaCount; ++i)
        work_[size_t(i)] = *stored[size_t(i)];
    // The certificate number is derived, so it is formed anew from the counter. Filling the three
    // boxes below normally sets it again through refreshCertificateNumber.
    work_[kCertNo].Value = FormatCertificateNumber(CertificateCounter);
    txtLetterHead->setText(CompanyElement.Value);
    txtAddress->setText(AddressElement.Value);
    // A stored line or signature choice outside its group chooses nothing and is kept.
    headerLine_ = Margins.Line_Under_Header;
    underlineGroup->choose(headerLine_ >= 0 && headerLine_ < 5 ? headerLine_ : int16_t(-1));
    if (PictureElement.Printme != 0)
        setIconFileName(ArtworkLogoPath());
    else
        work_[kArtwork].Value.clear();
    // Taken after the path is set, so that IsScreenChanged sees only a picture chosen later by the
    // user.
    logoAtLoad_ = lblIconFileName->text();
    txtCertPrefix->setText(CertNoPrefix);
    txtCertSuffix->setText(CertNoSuffix);
    // While the boxes are filled one by one, the combined number passes through mixed states; the
    // last box that changes settles it.
    txtCertNo->setText(numberWithSign(CertificateCounter));
    picBody[0]->setText(LabelElement.Value);
    picBody[1]->setText(TextElement.Value);
    signatureLine_ = Margins.Signature_Line;
    signatureGroup->choose(signatureLine_ >= 0 && signatureLine_ < 3 ? signatureLine_
                                                                     : int16_t(-1));
    txtDisclaimer->setText(DisclaimerElement.Value);
    {
        // Without the block, a return from another tab would run cmdTab_Click as well. When tab 0
        // is already in front no signal comes at all, so the area is shown by the direct call
        // below in both cases.
        const QSignalBlocker block(cmdTab);
        cmdTab->setCurrentIndex(0);
    }
    area_ = 0;
    ShowLayoutArea();
}

void frmFonts::cmdTab_Click(int previousTab) {
    const int tab = cmdTab->currentIndex();
    // The index is -1 when the tab control has no current page; work_ must not be indexed with it.
    if (tab == previousTab || tab < 0)
        return;
    area_ = tab;
    ShowLayoutArea();
}

void frmFonts::ShowLayoutArea() {
    Layout_Rec& element = work_[size_t(area_)];
    QWidget* page = cmdTab->widget(area_);
    // Qt hides a widget when it gets a new parent, so after this loop each shared control needs
    // its visibility set again.
    for (QWidget* shared : {static_cast<QWidget*>(chkPrintThisArea),
                            static_cast<QWidget*>(fraAlignment), static_cast<QWidget*>(pnlSample),
                            static_cast<QWidget*>(cmdFont), static_cast<QWidget*>(cmdPicture)})
        if (shared->parentWidget() != page)
            shared->setParent(page);
    // A change of the check mark runs chkPrintThisArea_Click at once, which works on area_; it
    // must therefore already name the new area.
    chkPrintThisArea->setChecked(FlagToCheckValue(element.Printme) == 1);
    // Under the header of the current tab: centred in its ninth of the tab control, kept
    // inside the page.
    const int ninth = cmdTab->width() / kAreaCount;
    // At 15 twips a pixel the tab control is 696 wide, a ninth is 77 and the box is 108. Area 3
    // gives 231 - 15 = 216; area 0 gives -15, raised to 0; area 8 gives 601, lowered to 690 - 108
    // = 582.
    int x = ninth * area_ + (ninth - chkPrintThisArea->width()) / 2;
    x = std::clamp(x, 0, std::max(0, platform::toPixels(kPageWidth) - chkPrintThisArea->width()));
    chkPrintThisArea->move(x, chkPrintThisArea->y());
    chkPrintThisArea->show();
    fraAlignment->setVisible(area_ != kLabels && area_ != kText);
    cmdPicture->setVisible(area_ == kArtwork);
    cmdFont->setVisible(area_ != kArtwork);
    pnlSample->show();
    // While this is set, btnAlign_Click stores the index but draws nothing, so the sample is drawn
    // once, after the controls are ready.
    loading_ = true;
    // A stored position without an option chooses none and is kept.
    alignGroup->choose(element.Align >= 0 && element.Align <= 3 ? element.Align : int16_t(-1));
    // Called directly because the check box sends no signal when its state is the same as for the
    // previous area, and the new page must still be enabled or disabled.
    chkPrintThisArea_Click();
    if (area_ == kArtwork) {
        picSample->hide();
        ImageMan1->show();
    } else {
        DrawLayoutSample(area_);
    }
    loading_ = false;
}

// The check box itself stays enabled, or an area that is switched off could not be switched on
// again.
void frmFonts::chkPrintThisArea_Click() {
    const bool enabled = IsChecked(chkPrintThisArea);
    fratab[size_t(area_)]->setEnabled(enabled);
    for (QWidget* w : {static_cast<QWidget*>(fraAlignment), static_cast<QWidget*>(pnlSample),
                       static_cast<QWidget*>(cmdFont), static_cast<QWidget*>(cmdPicture)})
        w->setEnabled(enabled);
    // A stored flag of the same meaning (1 for -1) is left as it is.
    Layout_Rec& element = work_[size_t(area_)];
    if ((element.Printme != 0) != enabled)
        element.Printme = toFlag(enabled);
}

void frmFonts::btnAlign_Click(int16_t index) {
    work_[size_t(area_)].Align = index;
    if (loading_)
        return;
    if (area_ == kArtwork)
        placeLogoSample();
    else
        DrawLayoutSample(area_);
}

void frmFonts::cmdFont_Click() {
    // The dialog works on the copy in work_, so the in-memory element keeps its font until
    // StoreScreen.
    if (ShowFontDialog(work_[size_t(area_)]))
        DrawLayoutSample(area_);
}

void frmFonts::cmdPicture_Click() {
    // The path travels through this global: it goes out here, and OnFontsChildClosed takes it back
    // when the picture form ends with a choice.
    SelectedPicturePath = lblIconFileName->text();
    CallForm(screens::frmIconDial, 1);
}

void frmFonts::setIconFileName(const QString& path) {
    lblIconFileName->setText(path);
    // A label sends no signal when its text changes, so the handler is called by hand. Set the
    // path through this method, or the sample and the stored value will not follow.
    lblIconFileName_Change();
}

QString frmFonts::iconFileName() const { return lblIconFileName->text(); }

void frmFonts::lblIconFileName_Change() {
    ShowLogoSample();
    // An empty path leaves the value alone; LoadLayoutScreen clears it itself when the logo is not
    // printed.
    if (!lblIconFileName->text().isEmpty())
        work_[kArtwork].Value = GetPathPart(0, lblIconFileName->text());
}

void frmFonts::refreshCertificateNumber() {
    // A start number of 0, which also stands for an empty box, adds no digits. Prefix "A", number
    // "007" and suffix "X" give "A7X".
    const int32_t n = startNumber();
    setCertificateText(txtCertPrefix->text() + (n == 0 ? QString() : QString::number(n)) +
                       txtCertSuffix->text());
}

int32_t frmFonts::startNumber() const { return numberOfText(txtCertNo->text()); }

void frmFonts::setCertificateText(const QString& text) {
    txtCertificate->setText(text);
    txtCertificate_Change();
}

QString frmFonts::certificateText() const { return txtCertificate->text(); }

void frmFonts::txtCertificate_Change() {
    work_[kCertNo].Value = txtCertificate->text();
    DrawLayoutSample(kCertNo);
}

// Draws the given area even if another one is shown, as happens during loading; ShowLayoutArea
// afterwards brings the right sample to the front.
void frmFonts::DrawLayoutSample(int area) {
    const Layout_Rec& element = work_[size_t(area)];
    picSample->setFont(LayoutElementFont(element));
    const QFontMetrics metrics(picSample->font());
    const int room = pnlSample->height() - picSample->y() - marginPixels();
    // The strip takes the height of the font, but no more than is left in the frame above the
    // margin, and at least 1. With room for 84 pixels, a font 100 high is cut to 84.
    picSample->resize(picSample->width(), std::clamp(metrics.height(), 1, std::max(1, room)));
    ImageMan1->hide();
    picSample->show();
    const int textWidth = metrics.horizontalAdvance(element.Value);
    // Position 0, the hidden 3 and any value without an option start at the left margin. Centred,
    // a text 158 wide in a strip of 658 starts at (658 - 158) / 2 = 250.
    int x = marginPixels();
    if (element.Align == 1)
        x = picSample->width() - textWidth - marginPixels();
    else if (element.Align == 2)
        x = (picSample->width() - textWidth) / 2;
    picSample->setSample(element.Value, LayoutElementColor(element), x);
}

void frmFonts::ShowLogoSample() {
    picSample->hide();
    ImageMan1->show();
    // Clearing first removes the previous picture, so an empty path leaves a blank frame.
    imgStretched->clear();
    if (lblIconFileName->text().isEmpty())
        return;
    ShowPictureFitted(lblIconFileName->text(), imgStretched, ImageMan1);
    // Comes after the fitting because the position is worked out from the width of ImageMan1.
    placeLogoSample();
}

void frmFonts::placeLogoSample() {
    int x = marginPixels();
    // Uses the width of the text strip even while it is hidden, so the logo and the texts line up
    // at the same edges.
    if (work_[kArtwork].Align == 1)
        x = picSample->width() - ImageMan1->width() - marginPixels();
    else if (work_[kArtwork].Align == 2)
        x = (picSample->width() - ImageMan1->width()) / 2;
    ImageMan1->move(x, ImageMan1->y());
}

void frmFonts::showAreaForWarning(int area) {
    if (cmdTab->currentIndex() != area) {
        cmdTab->setCurrentIndex(area); // runs cmdTab_Click
    } else {
        // The tab control sends no signal for the page already in front, so the area is refreshed
        // directly.
        area_ = area;
        ShowLayoutArea();
    }
}

bool frmFonts::ValidateScreen() {
    struct Rule {
        bool fails;
        MsgCode code;
        int area;
        const char* detail;
    };
    const Layout_Rec& labels = work_[kLabels];
    // All conditions are worked out first, but only the first failing one is reported, in this
    // order. Letterhead and address need a text even if they are not printed. Since equal sizes
    // are checked first, the range test on the labels covers the text too: sizes 9 and 10 fail as
    // unequal, 13 and 13 as out of range.
    const Rule rules[] = {
        {work_[kLetterhead].Value.isEmpty(), msg::Cop1, kLetterhead, ""},
        {work_[kAddress].Value.isEmpty(), msg::Add1, kAddress, ""},
        {labels.FontSize != work_[kText].FontSize, msg::Fnt2, kLabels, ""},
        {labels.FontSize < 8 || labels.FontSize > 12, msg::Len1, kLabels, "8 to 12"},
        {work_[kArtwork].Printme != 0 && work_[kArtwork].Value.isEmpty(), msg::Pic1, kArtwork, ""},
    };
    for (const Rule& rule : rules) {
        if (!rule.fails)
            continue;
        showAreaForWarning(rule.area);
        ShowWarningMessage(rule.code, QString::fromLatin1(rule.detail));
        return false;
    }
    // Asked only when the logo is printed together with the letterhead or the address; a refusal
    // returns false without a further message.
    if (work_[kArtwork].Printme != 0 &&
        (work_[kLetterhead].Printme != 0 || work_[kAddress].Printme != 0) &&
        !ConfirmLabel(lbl::LogoWithLetterhead))
        return false;
    // The chosen logo is copied before anything is kept: a picture that cannot be copied
    // keeps the screen open.
    return CopyChosenLogo();
}

bool frmFonts::CopyChosenLogo() {
    const QString chosen = lblIconFileName->text();
    // True means that nothing stands in the way of storing, not that a file was written: a logo
    // that is not printed or not chosen needs no copy.
    if (work_[kArtwork].Printme == 0 || chosen.isEmpty())
        return true;
    const QString target = data::PictureExportPath(QStringLiteral("logo"), work_[kArtwork].Value);
    // The picture may already be the stored logo, as it is after loading; it is then left
    // untouched.
    if (chosen == target || data::SameFilePath(chosen, target))
        return true;
    const QString source = ResolveExistingFile(chosen);
    QFile in(source);
    bool copied = false;
    QString reason;
    if (!source.isEmpty() && in.open(QIODevice::ReadOnly)) {
        // The whole picture is read before the target is written, so a failed read leaves the
        // earlier logo in place. The error state must be asked for, because readAll returns what
        // it got without reporting a failure.
        const QByteArray bytes = in.readAll();
        if (in.error() == QFileDevice::NoError)
            copied = platform::WriteWholeFile(target, bytes, &reason);
        else
            reason = in.errorString();
    } else {
        reason = in.errorString();
    }
    if (!copied)
        ShowErrorMessage(msg::Pic2, FileAndReason(chosen, reason));
    return copied;
}

bool frmFonts::IsScreenChanged() {
    const auto stored = storedElements();
    for (int i = 0; i < kAreaCount; ++i) {
        // A local copy, so that evening out the value below does not change work_.
        Layout_Rec edited = work_[size_t(i)];
        // The number and the picture compare what they are made of, not their derived texts.
        if (i == kCertNo || i == kArtwork)
            edited.Value = stored[size_t(i)]->Value;
        if (IsLayoutElementDifferent(*stored[size_t(i)], edited))
            return true;
    }
    // The start number is compared as a number, so "0012" for a counter of 12 is no change. A
    // stored line or signature choice outside its group was kept in its variable and therefore
    // compares equal.
    return lblIconFileName->text() != logoAtLoad_ || CertNoPrefix != txtCertPrefix->text() ||
           CertNoSuffix != txtCertSuffix->text() || startNumber() != CertificateCounter ||
           Margins.Line_Under_Header != headerLine_ || Margins.Signature_Line != signatureLine_;
}

void frmFonts::StoreScreen() {
    const auto stored = storedElements();
    // Replaces whole records, so fields that have no control on this screen return with the values
    // they were loaded with.
    for (int i = 0; i < kAreaCount; ++i)
        *stored[size_t(i)] = work_[size_t(i)];
    CertNoPrefix = txtCertPrefix->text();
    CertNoSuffix = txtCertSuffix->text();
    CertificateCounter = startNumber();
    // The current certificate takes the combined text, whereas the three values above keep its
    // parts.
    CurrentJewelry.txtCertNo = txtCertificate->text();
    Margins.Line_Under_Header = headerLine_;
    Margins.Signature_Line = signatureLine_;
}

void OnFontsChildClosed(platform::Form* form, int16_t returnCode) {
    if (returnCode != 1)
        return;
    // The cast gives null when the form is not this screen, and the path is then not applied. A
    // new path is set before the form is shown again, so the sample is already up to date.
    if (auto* screen = qobject_cast<frmFonts*>(form); screen && LastFormOk)
        screen->setIconFileName(SelectedPicturePath);
    ShowCurrentForm();
}

} // namespace pagewright
