#include "print/Furniture.h"

#include "core/modService.h"
#include "core/records.h"
#include "print/PrintLabelRoles.h"
#include "print/RecordingSurface.h"
#include "print/TextFlow.h"
#include "print/modPrint.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

PrintImage StoreLogo;
QString ListHeaderDate;

namespace {
int toTwips(double value) { return int(RoundHalfEven(value)); }

// The logo painted on the current page: its left and right X and its top and bottom Y; empty
// (right not above left) when none was painted.
struct LogoArea {
    double left = 0, right = 0, top = 0, bottom = 0;
    int page = 0;
};
LogoArea logoArea;

// The header lines run from LeftX to RightX, or where the logo stands on their line, beside
// it; a line that has no room beside the logo goes below it (with the lines after it).
class HeaderLines {
public:
    // Prints the element on the cursor's line; the bounds it took stay for `underline`.
    void print(const Layout_Rec& element) {
        const int keptLeft = LeftX, keptRight = RightX;
        ApplyElementFont(element);
        if (overLogo(element)) {
            const double gap = PictureGap;
            const double leftRoom = logoArea.left - gap - keptLeft;
            const double rightRoom = keptRight - (logoArea.right + gap);
            const double width = ElementTextWidth;
            if (width > 0 && width <= rightRoom && rightRoom >= leftRoom) {
                LeftX = toTwips(logoArea.right + gap);
            } else if (width > 0 && width <= leftRoom) {
                RightX = toTwips(logoArea.left - gap);
            } else {
                OutputDevice->CurrentY = logoArea.bottom + PictureGap;
                below_ = true;
            }
        }
        left_ = LeftX;
        right_ = RightX;
        PrintElement(element);
        LeftX = keptLeft;
        RightX = keptRight;
    }
    // The bounds of the last line printed: AlignedX of its element measures in them.
    int alignedX(const Layout_Rec& element) {
        const int keptLeft = LeftX, keptRight = RightX;
        LeftX = left_;
        RightX = right_;
        const int x = AlignedX(element);
        LeftX = keptLeft;
        RightX = keptRight;
        return x;
    }

private:
    // Whether the element, aligned on the text area, would print over the logo's rectangle.
    bool overLogo(const Layout_Rec& element) const {
        if (below_ || logoArea.page != PageNumber || logoArea.right <= logoArea.left)
            return false;
        const double y = OutputDevice->CurrentY;
        if (y + LineHeight <= logoArea.top || y >= logoArea.bottom)
            return false;
        const double x = AlignedX(element);
        return x < logoArea.right + PictureGap && x + ElementTextWidth > logoArea.left - PictureGap;
    }

    bool below_ = false;
    int left_ = LeftX, right_ = RightX;
};
bool certificateMode() {
    return CompositionMode == ModeSingleCertificate || CompositionMode == ModeSummaryCertificate ||
           CompositionMode == ModeCombinedCertificate;
}
} // namespace

void PrintLogo() {
    print::FurnitureScope furniture;
    LastPictureHeight = 0;
    logoArea = LogoArea{};
    if (PictureElement.Printme != kTrue)
        return;
    PaintPictureWithoutBreak(StoreLogo, PictureElement.Align, TopY, Margins.Min_Artwork_Plot);
    if (LastPictureHeight > 0 && !StoreLogo.isNull() && StoreLogo.height() > 0) {
        // Painted with its proportions kept: its width follows from its height.
        const double width = double(LastPictureHeight) * StoreLogo.width() / StoreLogo.height();
        logoArea = {double(LastPictureLeft), LastPictureLeft + width, double(LastPictureTop),
                    double(LastPictureTop + LastPictureHeight), LastPicturePage};
    }
}

void PrintPageHeader() {
    print::FurnitureScope furniture;
    print::Surface& device = *OutputDevice;
    if (certificateMode())
        PrintDisclaimer();
    if (CompositionMode != ModeCoverLetter && CompositionMode != ModeListReport)
        PrintPageFrame();
    device.CurrentY = TopY;
    if (CompanyElement.Printme == kTrue) {
        HeaderLines header;
        header.print(CompanyElement);
        NewLine();
        header.print(AddressElement);
        NewLine();
        if (Margins.Line_Under_Header > 0) {
            const int x1 = header.alignedX(AddressElement);
            const int x2 = toTwips(x1 + ElementTextWidth);
            device.DrawWidth = Margins.Line_Under_Header;
            // As long as the address text: an empty address has no rule (a line of no length
            // would leave a dot of the pen's width).
            if (x2 > x1)
                device.Line(x1, device.CurrentY, x2, device.CurrentY, AddressElement.FontColor);
            NewLine();
        }
    }
    MoveBelowPicture();
}

QStringList DisclaimerLines() {
    print::Surface& device = *OutputDevice;
    ApplyElementFont(DisclaimerElement);
    const QString& text = DisclaimerElement.Value;
    const double width = RightX - LeftX;
    if (ElementTextWidth <= width || width <= 0)
        return {text};
    QStringList lines;
    qsizetype lineStart = 0;
    while (lineStart < text.size()) {
        // The longest beginning that fits, then back to the last blank in it when there is one.
        qsizetype end = lineStart + 1;
        while (end < text.size() &&
               device.TextWidth(text.mid(lineStart, end + 1 - lineStart)) <= width)
            ++end;
        if (end < text.size()) {
            const qsizetype blank = text.lastIndexOf(QLatin1Char(' '), end);
            if (blank >= lineStart && text.mid(lineStart, blank - lineStart).trimmed().size() > 0)
                end = blank + 1;
        }
        lines << text.mid(lineStart, end - lineStart);
        lineStart = end;
    }
    return lines;
}

void PrintDisclaimer() {
    if (DisclaimerElement.Printme != kTrue)
        return;
    print::Surface& device = *OutputDevice;
    // Below the outermost box of the frame (the geometry kept the room for it).
    device.CurrentY = BottomLimit + 2.0 * DisclaimerGap +
                      (Margins.Frame_All_Around > 0 ? FrameInset + FrameBeyondInset() : 0);
    const QStringList lines = DisclaimerLines();
    Layout_Rec line = DisclaimerElement;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        if (k > 0)
            device.CurrentY += LineHeight;
        // Placed by what it prints: a line's trailing blank would move it left of the text area.
        QString ink = lines.at(k);
        while (ink.endsWith(QLatin1Char(' ')))
            ink.chop(1);
        line.Value = ink;
        ApplyElementFont(line);
        device.CurrentX = AlignedX(line);
        device.Print(line.Value);
    }
}

int FrameBeyondInset() {
    const int style = Margins.Frame_All_Around;
    return style >= 5 && style <= 7 ? toTwips(0.5 * FrameInset) : 0;
}

void PrintPageFrame() {
    print::Surface& device = *OutputDevice;
    auto box = [&](double d, int width) {
        device.DrawWidth = width;
        device.Box(LeftX - d, TopY - d, RightX + d, BottomLimit + d, 0);
    };
    const int style = Margins.Frame_All_Around;
    const double f = FrameInset;
    if (style >= 1 && style <= 4) {
        box(f, style);
    } else if (style == 5) {
        box(f, 1);
        box(1.5 * f, 1);
    } else if (style == 6) {
        box(0.5 * f, 1);
        box(f, 1);
        box(1.5 * f, 1);
    } else if (style == 7) {
        box(f, 1);
        box(1.5 * f, 2);
    }
}

void PrintTitle() {
    if (TitleElement.Printme != kTrue)
        return;
    TitleElement.Value = CurrentJewelry.txtAppraisal_Type;
    PrintElement(TitleElement);
    NewLine();
    if (CertNoElement.Printme != kTrue) {
        ApplyElementFont(LabelElement);
        NewLine();
    }
}

void PrintCertificateNumber() {
    if (CertNoElement.Printme != kTrue)
        return;
    CertNoElement.Value = CurrentJewelry.txtCertNo;
    PrintElement(CertNoElement);
    NewLine();
}

void PrintPageNumber() {
    print::FurnitureScope furniture;
    if (CurrentJewelry.numPage_Numbers != kTrue)
        return;
    Layout_Rec number = LabelElement;
    number.Value = PrintLabel(PrintLabelRole::PageNumber) + QString::number(PageNumber);
    number.Align = 1;
    PrintElement(number);
    AdvanceLines(2);
}

QString ClientLineName() {
    const Client_Rec& c = CurrentClient;
    QStringList parts;
    const QString mi = c.txtMI.trimmed();
    for (const QString& part :
         {c.txtFirst.trimmed(), mi.isEmpty() ? QString() : mi + QLatin1Char('.'),
          c.txtLast.trimmed()})
        if (!part.isEmpty())
            parts << part;
    return parts.join(QLatin1Char(' '));
}

namespace {
// Where the client's line (the caption at LeftX, the name from the value column) would end.
double clientLineEnd(const QString& caption, const QString& name) {
    Layout_Rec label = LabelElement;
    label.Value = caption;
    ApplyElementFont(label);
    const double x = std::max<double>(LeftX + ElementTextWidth, ValueColumnX);
    Layout_Rec text = TextElement;
    text.Value = name;
    ApplyElementFont(text);
    return x + ElementTextWidth;
}
} // namespace

void PrintPageNumberAndClientName() {
    const QString number = PrintLabel(PrintLabelRole::PageNumber) + QString::number(PageNumber);
    const QString caption = PrintLabel(PrintLabelRole::Customer);
    const QString name = ClientLineName();
    bool numberBelow = false;
    if (CurrentJewelry.numPage_Numbers != 0) {
        Layout_Rec probe = LabelElement;
        probe.Value = number;
        ApplyElementFont(probe);
        const double numberX = RightX - ElementTextWidth;
        numberBelow = clientLineEnd(caption, name) + PictureGap > numberX;
        if (!numberBelow) {
            LabelElement.Value = number;
            LabelElement.Align = 1;
            PrintElement(LabelElement);
        }
    }
    LabelElement.Value = caption;
    TextElement.Value = name;
    PrintLabelLine(true);
    if (numberBelow) {
        LabelElement.Value = number;
        LabelElement.Align = 1;
        PrintElement(LabelElement);
    }
    NewLine();
}

void PrintSignatureBlock() {
    // A break asked for ahead of the block has happened by now, or is no longer wanted.
    print::ForgetPageBreakAt();
    const bool ownPage = print::TakeBreakBeforeBlock();
    if (SignatureElement.Printme != kTrue)
        return;
    // A block that no page holds with a line of its body starts a page, whole.
    if (ownPage && print::BreakAllowed())
        PageBreak();
    const print::SignatureScope signatureBlock;
    print::Surface& device = *OutputDevice;
    ApplyElementFont(SignatureElement);
    const int sx = AlignedX(SignatureElement);
    const int sw = toTwips(ElementTextWidth);

    Layout_Rec company = CompanyElement;
    company.FontSize = TextElement.FontSize;
    company.Align = SignatureElement.Align;
    ApplyElementFont(company);
    const int cx = AlignedX(company);
    const int cw = toTwips(ElementTextWidth);

    // Both lines start at x and the line style spans w; a block wider than the text area is
    // kept to it (the texts then wrap there).
    const int x = std::max(std::min(sx, cx), LeftX);
    const int w = std::min(std::max(sw, cw), RightX - x);
    AdvanceLines(2);

    if (Margins.Signature_Line == 1) {
        AdvanceLines(1);
        device.DrawWidth = 1;
        // Nothing to sign for (no signature and no company) starts no page.
        if (w > 0 && device.CurrentY + LineHeight > BottomLimit && print::BreakAllowed()) {
            PageBreak();
            AdvanceLines(3);
        }
        const double y = device.CurrentY - 2.0 * device.DrawWidth;
        const double keepY = device.CurrentY;
        if (w > 0) // no signature and no company: no line (one of no length would be a dot)
            device.Line(x, y, x + w, y, 0);
        device.CurrentY = keepY;
    }

    Layout_Rec signature = SignatureElement;
    signature.Align = 3;
    device.CurrentX = x;
    PrintElement(signature);
    NewLine();

    if (Margins.Signature_Line == 2 && SignatureElement.Align != 1) {
        device.DrawWidth = 1;
        const double y = device.CurrentY;
        const double end = std::min<double>(x + sw + w, RightX);
        if (end > x + sw)
            device.Line(x + sw, y, end, y, 0);
        device.CurrentY = y;
    }

    company.Align = 3;
    device.CurrentX = x;
    PrintElement(company);
}

namespace {
// The rehearsal of keepBlockWithBody, while one runs, and the ranges of its recording that were
// printed in a print::KeptWhole.
const print::RecordingSurface* rehearsalKeptWhole = nullptr;
std::vector<std::pair<size_t, size_t>> rangesKeptWhole;

using print::RecordedOp;

// What the body or the block put on the page: neither furniture nor a blank text.
bool inked(const RecordedOp& o) {
    return !o.furniture && ((o.kind == RecordedOp::Text && !o.text.trimmed().isEmpty()) ||
                            o.kind == RecordedOp::Line || o.kind == RecordedOp::Picture);
}

// The body and the block rehearsed; where the block begins among what was drawn.
struct Rehearsal {
    std::vector<RecordedOp> ops;
    size_t signatureFrom = 0;
};

// The pages of the block's first and last ink in a rehearsal (0 and 0 where it has none).
struct BlockPages {
    int first = 0, last = 0;
    bool onePage() const { return first != 0 && first == last; }
};
BlockPages blockPages(const Rehearsal& r) {
    BlockPages pages;
    for (size_t k = r.signatureFrom; k < r.ops.size(); ++k)
        if (inked(r.ops[k])) {
            pages.first = pages.first == 0 ? r.ops[k].page : pages.first;
            pages.last = r.ops[k].page;
        }
    return pages;
}

// Where the block starts, the page holds some of the body; with `whole`, the block also
// ends on that page.
bool withBody(const Rehearsal& r, bool whole) {
    const BlockPages pages = blockPages(r);
    const bool body = std::any_of(
        r.ops.begin(), r.ops.begin() + ptrdiff_t(r.signatureFrom), [&](const RecordedOp& o) {
            return o.page == pages.first && o.kind == RecordedOp::Text && inked(o);
        });
    return pages.first == 0 || (body && (!whole || pages.last == pages.first));
}

// The last page of the body before the block's first page; 0 where the body has no line there.
int bodyPageBeforeBlock(const Rehearsal& r) {
    const int blockPage = blockPages(r).first;
    int bodyPage = 0;
    for (size_t k = 0; k < r.signatureFrom; ++k) {
        const RecordedOp& o = r.ops[k];
        if (o.kind == RecordedOp::Text && inked(o) && o.page <= blockPage)
            bodyPage = o.page;
    }
    return bodyPage;
}

// The page of the body's last line in a rehearsal (0 where it has none).
int lastBodyPage(const Rehearsal& r) {
    int lastPage = 0;
    for (size_t k = 0; k < r.signatureFrom; ++k)
        if (r.ops[k].kind == RecordedOp::Text && inked(r.ops[k]))
            lastPage = r.ops[k].page;
    return lastPage;
}

// The tops of the body's lines on a page of a rehearsal, top to bottom.
std::vector<double> bodyLinesOn(const Rehearsal& r, int page) {
    std::vector<double> tops;
    for (size_t k = 0; k < r.signatureFrom; ++k) {
        const RecordedOp& o = r.ops[k];
        if (o.page != page || o.kind != RecordedOp::Text || !inked(o))
            continue;
        if (std::none_of(tops.begin(), tops.end(), [&](double y) { return std::abs(y - o.y) < 1; }))
            tops.push_back(o.y);
    }
    std::sort(tops.begin(), tops.end());
    return tops;
}

// One keeping of a block with the last lines of its body: the rehearsals it makes, and what the
// body and the block showed as they come.
struct BlockKeeping {
    BlockKeeping(const std::function<void()>& printBody, const std::function<void()>& printBlock)
        : body(printBody), block(printBlock) {}

    Rehearsal rehearse(int breakPage, double breakY, bool blockApart = false);
    std::optional<double> breakAt(int page, double y) const;
    bool leavesOneLine(double y) const;
    bool keptWithLines(bool whole);
    bool keptOnOwnPage();
    void keepLastLinesTogether(const Rehearsal& apart);

    const std::function<void()>& body;
    const std::function<void()>& block;
    const int firstPage = PageNumber;
    // The ranges of asItComes printed in a print::KeptWhole.
    std::vector<std::pair<size_t, size_t>> wholeRanges;
    Rehearsal asItComes;
    // The last page of the body before the block's first page, and the tops of its lines.
    int bodyPage = 0;
    std::vector<double> lines;
};

// The body and the block rehearsed, with a page break at `breakY` of the scratch's page
// `breakPage` when asked, and with `blockApart` one before the block.
Rehearsal BlockKeeping::rehearse(int breakPage, double breakY, bool blockApart) {
    Rehearsal r;
    const print::RecordingSurface* outer = rehearsalKeptWhole;
    const std::vector<std::pair<size_t, size_t>> outerRanges = rangesKeptWhole;
    r.ops = print::Rehearse([&](const print::RecordingSurface& s) {
        rehearsalKeptWhole = &s;
        rangesKeptWhole.clear();
        if (breakPage > 0)
            print::BreakPageAt(firstPage + breakPage - 1, breakY);
        body();
        r.signatureFrom = s.Ops().size();
        if (blockApart)
            print::BreakPageBeforeBlock();
        block();
    });
    if (breakPage == 0 && !blockApart)
        wholeRanges = rangesKeptWhole;
    rehearsalKeptWhole = outer;
    rangesKeptWhole = outerRanges;
    return r;
}

// Lines kept whole (an item's money block) move with the block from their first line, when
// it is on this page, or not at all: a break at a line after their first on this page is
// moved to their first, or is no choice.
std::optional<double> BlockKeeping::breakAt(int page, double y) const {
    for (const auto& [from, to] : wholeRanges) {
        double top = -1;
        bool before = false; // some of them on a page before
        for (size_t k = from; k < to && k < asItComes.signatureFrom; ++k) {
            const RecordedOp& o = asItComes.ops[k];
            if (o.kind != RecordedOp::Text || !inked(o))
                continue;
            if (o.page < page)
                before = true;
            else if (o.page == page && (top < 0 || o.y < top))
                top = o.y;
        }
        double bottom = -1;
        for (size_t k = from; k < to && k < asItComes.signatureFrom; ++k) {
            const RecordedOp& o = asItComes.ops[k];
            if (o.kind == RecordedOp::Text && inked(o) && o.page == page)
                bottom = std::max(bottom, o.y);
        }
        if (top < 0 || y <= top + 0.5 || y > bottom + 0.5)
            continue;
        if (before)
            return std::nullopt;
        return top;
    }
    return y;
}

// A break that leaves a single line of the body alone at its page's top is the last choice
// (a page the body began after the rehearsal's first: its lines are all the page holds).
bool BlockKeeping::leavesOneLine(double y) const {
    return bodyPage > 1 &&
           std::count_if(lines.begin(), lines.end(), [y](double l) { return l < y - 1; }) == 1;
}

// The last two lines go with the block; where the page after cannot hold them with the
// whole block, the last line alone; where not even that (a block taller than a page less
// a line: a long store name at the margins' limit), the two lines with the block's
// beginning (the signature; its company line runs on), else the last line with it, unless
// the block begins beside the body as it comes. Whether a break was asked for.
bool BlockKeeping::keptWithLines(bool whole) {
    for (const bool lone : {false, true})
        for (size_t take = std::min<size_t>(2, lines.size()); take >= 1; --take) {
            const std::optional<double> y = breakAt(bodyPage, lines[lines.size() - take]);
            if (y && leavesOneLine(*y) != lone)
                continue;
            if (y && withBody(rehearse(bodyPage, *y), whole)) {
                print::BreakPageAt(firstPage + bodyPage - 1, *y);
                return true;
            }
        }
    return false;
}

// No page holds the block whole with a line of the body: whole on a page of its own, where
// one holds it, rather than a piece of it alone. Whether it goes there.
bool BlockKeeping::keptOnOwnPage() {
    const Rehearsal apart = rehearse(0, 0, true);
    if (!blockPages(apart).onePage())
        return false;
    keepLastLinesTogether(apart);
    print::BreakPageBeforeBlock();
    return true;
}

// With the block on a page of its own, the body's last line is never alone on the page
// before it (where the body began on an earlier page): the line above it goes with it, where
// the block then still stands whole on a page.
void BlockKeeping::keepLastLinesTogether(const Rehearsal& apart) {
    const int lastPage = lastBodyPage(apart);
    if (lastPage < 2 || bodyLinesOn(apart, lastPage).size() != 1)
        return;
    const std::vector<double> above = bodyLinesOn(apart, lastPage - 1);
    if (above.size() < 2)
        return;
    const std::optional<double> y = breakAt(lastPage - 1, above.back());
    if (!y)
        return;
    const Rehearsal moved = rehearse(lastPage - 1, *y, true);
    if (blockPages(moved).onePage() && bodyLinesOn(moved, lastPage).size() >= 2)
        print::BreakPageAt(firstPage + lastPage - 2, *y);
}

// The last lines of `body` (printed next) go with `block` (printed after it) where the block
// would otherwise stand alone on its page (see KeepSignatureWithBody).
// With `ownPage` (the signature block), a block that no page holds with a line of the body goes
// whole to a page of its own where a page holds it (print::BreakPageBeforeBlock).
void keepBlockWithBody(bool ownPage, const std::function<void()>& body,
                       const std::function<void()>& block) {
    BlockKeeping keeping(body, block);
    // As it comes, the block begins beside the last lines of the body and ends on their page;
    // or it begins there and runs on to a page of its own, where a page that holds it whole
    // with lines of the body is better, if there is one.
    keeping.asItComes = keeping.rehearse(0, 0);
    if (withBody(keeping.asItComes, true))
        return;
    const bool beginsWithBody = withBody(keeping.asItComes, false);
    keeping.bodyPage = bodyPageBeforeBlock(keeping.asItComes);
    if (keeping.bodyPage == 0)
        return;
    keeping.lines = bodyLinesOn(keeping.asItComes, keeping.bodyPage);
    if (keeping.keptWithLines(true))
        return;
    if (ownPage && keeping.keptOnOwnPage())
        return;
    if (!beginsWithBody)
        keeping.keptWithLines(false);
}
} // namespace

void KeepSignatureWithBody(const std::function<void()>& body) {
    if (SignatureElement.Printme != kTrue || print::InFurniture())
        return;
    keepBlockWithBody(true, body, [] { PrintSignatureBlock(); });
}

void KeepClosingWithBody(const std::function<void()>& body, const std::function<void()>& closing) {
    if (print::InFurniture())
        return;
    keepBlockWithBody(false, body, [&closing] {
        // A break asked for ahead of the closing has happened by now, or is no longer wanted.
        print::ForgetPageBreakAt();
        closing();
    });
}

namespace print {
KeptWhole::KeptWhole()
    : from_(rehearsalKeptWhole != nullptr && OutputDevice == rehearsalKeptWhole
                ? rehearsalKeptWhole->Ops().size()
                : size_t(-1)) {}
KeptWhole::~KeptWhole() {
    if (from_ != size_t(-1) && rehearsalKeptWhole != nullptr && OutputDevice == rehearsalKeptWhole)
        rangesKeptWhole.emplace_back(from_, rehearsalKeptWhole->Ops().size());
}
} // namespace print

namespace print {
CaptionKeptWithLine::CaptionKeptWithLine()
    : from_(rehearsalKeptWhole != nullptr && OutputDevice == rehearsalKeptWhole
                ? rehearsalKeptWhole->Ops().size()
                : size_t(-1)),
      caption_(LabelElement.Value.trimmed()) {}
CaptionKeptWithLine::~CaptionKeptWithLine() {
    if (from_ == size_t(-1) || rehearsalKeptWhole == nullptr ||
        OutputDevice != rehearsalKeptWhole || caption_.isEmpty())
        return;
    // The lines printed, by the tops of their texts: the caption's alone, then the value's.
    const std::vector<RecordedOp>& ops = rehearsalKeptWhole->Ops();
    QStringList first;
    const RecordedOp* caption = nullptr;
    for (size_t k = from_; k < ops.size(); ++k) {
        const RecordedOp& o = ops[k];
        if (o.furniture || o.kind != RecordedOp::Text || o.text.trimmed().isEmpty())
            continue;
        if (caption == nullptr || (o.page == caption->page && std::abs(o.y - caption->y) < 1)) {
            caption = caption == nullptr ? &o : caption;
            first << o.text.trimmed();
            continue;
        }
        if (first.join(QLatin1Char(' ')) != caption_)
            return;
        size_t to = k;
        while (to < ops.size() && ops[to].page == o.page && std::abs(ops[to].y - o.y) < 1)
            ++to;
        rangesKeptWhole.emplace_back(from_, to);
        return;
    }
}
} // namespace print

namespace print {
LogoAreaKept::LogoAreaKept()
    : left_(logoArea.left), right_(logoArea.right), top_(logoArea.top), bottom_(logoArea.bottom),
      page_(logoArea.page) {}
LogoAreaKept::~LogoAreaKept() { logoArea = {left_, right_, top_, bottom_, page_}; }
} // namespace print

void PrintListHeader() {
    print::FurnitureScope furniture;
    OutputDevice->CurrentY = TopY;
    PrintElement(CompanyElement);
    NewLine();
    LabelElement.Value = ListHeaderDate;
    LabelElement.Align = 0;
    PrintElement(LabelElement);
    PrintPageNumber();
}
