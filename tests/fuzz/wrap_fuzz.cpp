// The word-wrap of print/TextFlow against its reference, the plain scan that measures the line
// once per character (tests/print/WrapReference.h). The input's first byte chooses the font
// size, the alignment, narrow lines and a picture at the right; the second how far the
// surface's guess of a character's advance is off; the rest is the text. Besides not crashing,
// both draw the same texts at the same places on the same pages and end at the same line.
#include "core/records.h"
#include "print/Furniture.h"
#include "print/RecordingSurface.h"
#include "print/TextFlow.h"
#include "print/modPrint.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/print/LayoutElement.h"
#include "tests/print/WrapReference.h"

#include <QGuiApplication>

namespace {

// A recording surface whose guesses of a character's advance are off by a factor: the wrap
// must break where the reference breaks whatever its guesses.
class GuessingSurface : public print::RecordingSurface {
public:
    double CharAdvance(QChar c) override { return factor * RecordingSurface::CharAdvance(c); }
    double factor = 1;
};

// Letter paper, one-inch margins, every furniture element off.
void pageSetup() {
    Margins = Margin_Rec{};
    Margins.Top_Margin = Margins.Bottom_Margin = Margins.Left_Margin = Margins.Right_Margin = 1;
    Margins.SubTitle_Indent = 2;
    for (Layout_Rec* e : {&CompanyElement, &AddressElement, &PictureElement, &TitleElement,
                          &CertNoElement, &SignatureElement, &DisclaimerElement}) {
        *e = test::element(QString());
        e->Printme = 0;
    }
    LabelElement = test::element(QStringLiteral("Note: "));
    PrintLabels = QStringList();
    for (int k = 0; k < 110; ++k)
        PrintLabels << QString();
    CompositionMode = ModeSingleCertificate;
}

struct Run {
    std::vector<print::RecordedOp> ops;
    double endY = 0;
};

Run run(const QString& text, float size, int16_t align, bool narrow, bool picture, double factor,
        bool reference) {
    GuessingSurface device;
    device.factor = factor;
    device.UseFixedMetrics();
    OutputDevice = &device;
    PageNumber = 1;
    // The geometry takes the text element's font (and leaves "x" as its value).
    TextElement = test::element(QString(), kTrue, align, size);
    SetupPageGeometry();
    ForgetPictures();
    TextElement.Value = text;
    device.CurrentY = 3000;
    if (picture) {
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::blue);
        int y = 3000;
        PrintPicture(image, 1, y, 4);
    }
    device.CurrentX = ValueColumnX;
    if (reference)
        test::wrapCharByChar(true, false, ValueColumnX, narrow);
    else
        PrintWrappedText(true, false, ValueColumnX, narrow);
    Run r{device.Ops(), device.CurrentY};
    OutputDevice = nullptr;
    return r;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    pageSetup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const uint8_t options = data[0];
    const float fontSize = 6.0f + float(options & 0x0f);
    const int16_t align = int16_t((options >> 4) & 3);
    const bool narrow = options & 0x40;
    const bool picture = options & 0x80;
    const double factors[] = {1.0, 0.0, 0.5, 0.9, 1.1, 2.0, 1.0, 1.0};
    const double factor = factors[data[1] % std::size(factors)];
    // Long texts add pages, not new kinds of lines: the first 1500 characters are enough.
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2)).left(1500);

    const Run reference = run(text, fontSize, align, narrow, picture, 1.0, true);
    const Run wrap = run(text, fontSize, align, narrow, picture, factor, false);
    const auto detail = [&](size_t i) {
        const auto show = [](const std::vector<print::RecordedOp>& ops, size_t k) {
            if (k >= ops.size())
                return QStringLiteral("(none)");
            const print::RecordedOp& o = ops[k];
            return QStringLiteral("kind %1 page %2 at %3,%4: \"%5\"")
                .arg(int(o.kind))
                .arg(o.page)
                .arg(o.x)
                .arg(o.y)
                .arg(o.text);
        };
        return QStringLiteral("options %1, guess factor %2, op %3\nreference: %4\nwrap: %5")
            .arg(options)
            .arg(factor)
            .arg(i)
            .arg(show(reference.ops, i), show(wrap.ops, i));
    };
    const size_t n = std::max(reference.ops.size(), wrap.ops.size());
    for (size_t i = 0; i < n; ++i) {
        if (i >= reference.ops.size() || i >= wrap.ops.size())
            fuzz::finding("the wrap drew a different number of things", detail(i));
        const print::RecordedOp& a = reference.ops[i];
        const print::RecordedOp& b = wrap.ops[i];
        if (a.kind != b.kind || a.page != b.page || a.text != b.text || a.x != b.x || a.y != b.y ||
            a.x2 != b.x2 || a.y2 != b.y2 || a.rect != b.rect || !(a.font == b.font))
            fuzz::finding("the wrap drew otherwise than its reference", detail(i));
    }
    if (reference.endY != wrap.endY)
        fuzz::finding("the wrap ended on another line", detail(n));
    return 0;
}
