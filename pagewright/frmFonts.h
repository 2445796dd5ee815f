#pragma once
// The certificate layout screen: nine areas of the certificate on the tabs of one tab
// control (letterhead, address, artwork, title, certificate number, labels, text, footer,
// disclaimer). For each area it edits whether it prints, its position and its font, with a
// sample; beside that the letterhead, address and disclaimer texts, the line under the
// header, the store logo, the prefix, start number and suffix of the certificate number and
// the signature line. The print box, the position frame, the sample and the font button are
// shared: they stand on the page of the area shown.
//
// It edits a working copy of the nine layout elements. Its change test reports only what the
// user changed: the certificate number compares prefix, start number and suffix, the artwork
// the picture chosen, and neither compares the texts derived from them. Finish copies a newly
// chosen logo into BMPS/ before it keeps anything; a copy that fails ("Pic2") keeps the
// screen open with nothing kept.
#include "core/records.h"
#include "pagewright/SetupScreen.h"

#include <array>
#include <QColor>
#include <cstdint>

class OptionGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace pagewright {

// The text sample of an element: its text in its font and colour at a horizontal place.
class LayoutSample : public QWidget {
    Q_OBJECT
public:
    explicit LayoutSample(QWidget* parent);
    void setSample(const QString& text, const QColor& color, int x);
    void clearSample();
    QString text() const { return text_; }
    QColor color() const { return color_; }
    // The left edge of the text, in pixels.
    int textX() const { return x_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor color_;
    int x_ = 0;
};

// A line of the width of a header-line choice, drawn across the control.
class HeaderLineSample : public QWidget {
public:
    HeaderLineSample(QWidget* parent, int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int width_;
};

class frmFonts : public SetupScreen {
    Q_OBJECT
public:
    enum Area {
        kLetterhead,
        kAddress,
        kArtwork,
        kTitle,
        kCertNo,
        kLabels,
        kText,
        kFooter,
        kDisclaimer
    };
    static constexpr int kAreaCount = 9;
    // The left margin of the samples: the tab control's left offset on the screen.
    static constexpr int kMarginTwips = 60;

    frmFonts();

    // The handlers.
    void cmdTab_Click(int previousTab);
    void chkPrintThisArea_Click();
    void btnAlign_Click(int16_t index);
    void cmdFont_Click();
    void cmdPicture_Click();
    void lblIconFileName_Change();
    void txtCertificate_Change();

    // The hidden values: setting them runs their Change handlers.
    void setIconFileName(const QString& path);
    QString iconFileName() const;
    QString certificateText() const;

    int currentArea() const { return area_; }
    const Layout_Rec& working(int area) const { return work_[size_t(area)]; }
    int16_t headerLine() const { return headerLine_; }
    int16_t signatureLine() const { return signatureLine_; }

    QLabel* lblHeading;
    QTabWidget* cmdTab;
    std::array<QWidget*, kAreaCount> fratab{};
    QLineEdit* txtLetterHead;
    QLineEdit* txtAddress;
    std::array<QRadioButton*, 5> btnUnderline{};
    OptionGroup* underlineGroup;
    QPushButton* cmdPicture;
    QLabel* lblIconFileName;
    QLineEdit* txtCertPrefix;
    QLineEdit* txtCertNo;
    QLineEdit* txtCertSuffix;
    QLabel* txtCertificate;
    std::array<QLabel*, 2> picBody{};
    std::array<QRadioButton*, 3> btnSignatureLine{};
    OptionGroup* signatureGroup;
    QLineEdit* txtDisclaimer;
    QCheckBox* chkPrintThisArea;
    QGroupBox* fraAlignment;
    std::array<QRadioButton*, 4> btnAlign{};
    OptionGroup* alignGroup;
    QGroupBox* pnlSample;
    LayoutSample* picSample;
    QWidget* ImageMan1;
    QLabel* imgStretched;
    QPushButton* cmdFont;

protected:
    void Form_Load() override;
    bool ValidateScreen() override;
    bool IsScreenChanged() override;
    void StoreScreen() override;

private:
    void LoadLayoutScreen();
    void ShowLayoutArea();
    void DrawLayoutSample(int area);
    void ShowLogoSample();
    void placeLogoSample();
    void showAreaForWarning(int area);
    void refreshCertificateNumber();
    void setCertificateText(const QString& text);
    bool CopyChosenLogo();
    int32_t startNumber() const;

    std::array<Layout_Rec, kAreaCount> work_{};
    int area_ = 0;
    bool loading_ = false;
    int16_t headerLine_ = 0;
    int16_t signatureLine_ = 0;
    // The picture shown when the screen opened: the change test compares the chosen one with it.
    QString logoAtLoad_;
};

// The return handler of the layout screen: the image dialog (return code 1) ended with OK
// puts the chosen picture into the screen; in every case the screen is shown again.
void OnFontsChildClosed(platform::Form* form, int16_t returnCode);

} // namespace pagewright
