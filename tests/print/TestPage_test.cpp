// A whole test page composed by the engine on the preview canvas with real fonts: header,
// frame, disclaimer, title, a wrapped paragraph beside a photo. Set QUILLON_TEST_PAGE_DIR to
// keep the page as PNG and the same page as PDF there, to look at them.
#include "print/CanvasSurface.h"
#include "print/PrinterSurface.h"
#include "print/modPrintPreview.h"
#include "tests/print/PrintFixture.h"

#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QPrinter>

namespace {

QImage photo() {
    QImage image(160, 120, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 160, 120);
    g.setColorAt(0, QColor(30, 90, 160));
    g.setColorAt(1, QColor(200, 170, 60));
    p.fillRect(image.rect(), g);
    p.setBrush(QColor(240, 240, 250));
    p.drawEllipse(QPoint(80, 60), 30, 30);
    return image;
}

class TestPage : public test::PrintFixture {
protected:
    TestPage() {
        CompanyElement = test::element(QStringLiteral("Quillon Test Jewelers"), kTrue, 2, 18);
        CompanyElement.FontBold = kTrue;
        CompanyElement.FontColor = 0x00603000; // dark blue
        AddressElement =
            test::element(QStringLiteral("12 Harbour Street, Springfield"), kTrue, 2, 10);
        TitleElement = test::element(QString(), kTrue, 2, 14);
        TitleElement.FontName = QStringLiteral("Times New Roman");
        CertNoElement = test::element(QString(), kTrue, 1, 10);
        DisclaimerElement = test::element(
            QStringLiteral("This appraisal is an opinion of value, not a guarantee."), kTrue, 2, 8);
        DisclaimerElement.FontItalic = kTrue;
        TextElement = test::element(QString(), kTrue, 3, 11);
        LabelElement = test::element(QString(), kTrue, 0, 11);
        LabelElement.FontBold = kTrue;
        Margins.Frame_All_Around = 5;
        Margins.Line_Under_Header = 2;
        Margins.Top_Margin = Margins.Bottom_Margin = 0.5f;
        Margins.Left_Margin = Margins.Right_Margin = 0.75f;
        Margins.SubTitle_Indent = 1.75f;
        CurrentJewelry.txtAppraisal_Type = QStringLiteral("Insurance Replacement Appraisal");
        CurrentJewelry.txtCertNo = QStringLiteral("QT-001042");
        CurrentJewelry.numPage_Numbers = kTrue;
        CurrentClient.txtFirst = QStringLiteral("Ann");
        CurrentClient.txtLast = QStringLiteral("Lee");
        PrintLabels[3] = QStringLiteral("Description: ");
        CompositionMode = ModeSingleCertificate;
        PageNumber = 1;
        PreviewPageCount = 0;
    }

    // Composes the page on `device` (which must have the paper of Letter portrait).
    void compose(print::Surface& device) {
        OutputDevice = &device;
        SetupPageGeometry();
        PrintLogo();
        PrintPageHeader();
        PrintTitle();
        PrintCertificateNumber();
        PrintPageNumberAndClientName();
        photoTop = int(device.CurrentY);
        int y = photoTop;
        RightPictureLeft = -1;
        PrintPicture(photo(), 1, y, 6);
        LabelElement.Align = 0;
        LabelElement.Value = PrintLabel(3);
        TextElement.Value = QStringLiteral(
            "One lady's ring of 18 karat yellow gold, set with a round brilliant cut diamond of "
            "approximately 1.02 carats, colour G, clarity VS2, in a six-prong head. The shank "
            "shows light wear consistent with its age.\r\n"
            "The mounting was tested and found to be 18 karat gold. Measurements and grades are "
            "taken as mounted and are therefore estimates; the stone was examined under 10x "
            "magnification with a calibrated gauge and a master set of comparison stones. "
            "The values given are the retail replacement cost at the date of this appraisal.");
        PrintWrappedText(true, true, ValueColumnX, false);
        EndPage();
        device.EndDoc();
    }
    int photoTop = 0;
};

TEST_F(TestPage, ShowsHeaderFrameDisclaimerParagraphAndPhoto) {
    print::CanvasSurface& canvas = PreviewCanvas();
    canvas.SetPaperSize(12240, 15840);
    compose(canvas);
    ASSERT_EQ(PreviewPageCount, 1);
    const QImage page(PreviewPagePath(1));
    ASSERT_EQ(page.size(), QSize(816, 1056));

    auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
    auto inkIn = [&](QRect r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += dark(x, y);
        return n;
    };
    // The frame's inner box, at FrameInset outside the text area, down the left side.
    const int frameX = (LeftX - FrameInset) / 15;
    EXPECT_TRUE(dark(frameX, 500) || dark(frameX + 1, 500) || dark(frameX - 1, 500));
    // The photo at the right edge of the text area, six caption lines high.
    const QRect photoRect(LastPictureLeft / 15, LastPictureTop / 15, 0, LastPictureHeight / 15);
    EXPECT_EQ(LastPictureLeft + int(std::lround(LastPictureHeight * 160.0 / 120)), RightX);
    const QColor middle =
        page.pixelColor(photoRect.x() + 10, photoRect.y() + photoRect.height() / 2);
    EXPECT_NE(middle, QColor(Qt::white));
    // The company centred at the top; the disclaimer at the foot, inside the outer frame.
    EXPECT_GT(inkIn(QRect(300, TopY / 15, 216, 20)), 30);
    EXPECT_GT(inkIn(QRect(200, (BottomLimit + FrameInset) / 15, 416, 12)), 20);
    // The paragraph left of the photo, and nothing between it and the photo.
    EXPECT_GT(inkIn(QRect(ValueColumnX / 15, photoTop / 15 + 20, 150, 40)), 50);
    EXPECT_EQ(inkIn(QRect(LastPictureLeft / 15 - 7, photoTop / 15 + 20, 6, 60)), 0);

    const QByteArray keep = qgetenv("QUILLON_TEST_PAGE_DIR");
    if (!keep.isEmpty()) {
        page.save(QString::fromLocal8Bit(keep) + QStringLiteral("/testpage.png"));
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        print::PrinterSurface pdf(printer);
        pdf.SetPdfPath(QString::fromLocal8Bit(keep) + QStringLiteral("/testpage.pdf"));
        PageNumber = 1;
        compose(pdf);
    }
}

} // namespace
