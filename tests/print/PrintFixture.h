#pragma once
// A page setup that is easy to compute by hand: Letter paper (12240 x 15840 twips), margins of
// one inch, a subtitle indent of two inches, every element in a 12-point font on a recording
// surface with fixed metrics (120 twips per character, 240 per line), and that surface as both
// the output device and the printer.
#include "core/records.h"
#include "print/Furniture.h"
#include "print/RecordingSurface.h"
#include "print/TextFlow.h"
#include "print/modPrint.h"
#include "tests/print/LayoutElement.h"
#include "tests/support/FakeServices.h"

#include <QImage>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace test {

class PrintFixture : public ServicesFixture {
protected:
    PrintFixture() {
        surface.UseFixedMetrics();
        OutputDevice = &surface;
        Margins = Margin_Rec{};
        Margins.Top_Margin = Margins.Bottom_Margin = Margins.Left_Margin = Margins.Right_Margin = 1;
        Margins.SubTitle_Indent = 2;
        Margins.Min_Artwork_Plot = 4;
        CompanyElement = element(QStringLiteral("ACME Gems"), 0);
        AddressElement = element(QStringLiteral("1 Main St"), kTrue);
        PictureElement = element(QStringLiteral("logo.bmp"), 0);
        TitleElement = element(QString(), 0);
        CertNoElement = element(QString(), 0);
        SignatureElement = element(QStringLiteral("J. Appraiser"), 0);
        DisclaimerElement = element(QStringLiteral("Disclaimer"), 0, 0, 10);
        TextElement = element(QString(), kTrue, 3);
        LabelElement = element(QString(), kTrue, 0);
        for (Layout_Rec& s : SectionElements)
            s = element(QString(), kTrue, 0);
        PrintLabels = QStringList();
        for (int k = 0; k < 110; ++k)
            PrintLabels << QString();
        PrintLabels[1] = QStringLiteral("Customer: ");
        PrintLabels[9] = QStringLiteral("Value: ");
        PrintLabels[31] = QStringLiteral("Page ");
        CurrentJewelry = Jewelry_Rec{};
        CurrentClient = Client_Rec{};
        CurrencySymbol = QStringLiteral("$");
        ThousandsSeparator = QStringLiteral(",");
        DecimalSeparator = QStringLiteral(".");
        Factors = Factors_Rec{};
        StoreLogo = QImage();
        ListHeaderDate = QStringLiteral("December 14, 2026");
        CompositionMode = ModeCoverLetter;
        PageNumber = 1;
        StartItemAmounts();
    }
    ~PrintFixture() override { OutputDevice = nullptr; }

    void setup() { SetupPageGeometry(); }
    // An image of w x h pixels in one colour.
    static QImage picture(int w, int h, QColor color = Qt::blue) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(color);
        return image;
    }
    // The op of the first text equal to `text`; fails the test when there is none.
    const print::RecordedOp& text(const QString& t) {
        const print::RecordedOp* op = surface.FindText(t);
        EXPECT_NE(op, nullptr) << "no text " << t.toStdString();
        static print::RecordedOp none;
        return op ? *op : none;
    }
    std::vector<print::RecordedOp> ofKind(print::RecordedOp::Kind kind) const {
        std::vector<print::RecordedOp> out;
        for (const auto& o : surface.Ops())
            if (o.kind == kind)
                out.push_back(o);
        return out;
    }

    print::RecordingSurface surface;
    print::PrinterOverride printerOverride{&surface};
};

} // namespace test
