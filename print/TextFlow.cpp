#include "print/TextFlow.h"

#include "core/modIniErr.h"
#include "core/modService.h"
#include "print/RecordingSurface.h"
#include "print/modPrint.h"

#include <QImageReader>
#include <QSet>
#include <QStringView>
#include <algorithm>
#include <optional>
#include <cmath>
#include <vector>

int LastPictureLeft = 0;
int LastPictureTop = 0;
int LastPictureHeight = 0;
int LastPicturePage = 0;
long RightPictureLeft = -1;

namespace {
int toTwips(double value) { return int(RoundHalfEven(value)); }
constexpr double kScreenTwipsPerPixel = 15;
} // namespace

void ForgetPictures() {
    LastPictureLeft = 0;
    LastPictureTop = 0;
    LastPictureHeight = 0;
    LastPicturePage = 0;
    RightPictureLeft = -1;
}

QImage LoadPrintPicture(const QString& path) {
    const QString real = ResolveExistingFile(path);
    if (real.isEmpty())
        return {};
    QImageReader reader(real);
    reader.setAutoTransform(true);
    return reader.read();
}

namespace {

// A picture file's orientation turns it a quarter: its stored width is its height.
bool turnsAQuarter(QImageReader& reader) {
    return reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
}

// The pictures decoded for the document being composed, and how many documents are open.
struct DecodedPicture {
    QString file;
    QSize pixels;
    QImage image;
};
thread_local std::vector<DecodedPicture> decodedPictures;
thread_local int openDocuments = 0;

QImage decodeFile(const QString& file, QSize pixels, QSize full) {
    QImageReader reader(file);
    reader.setAutoTransform(true);
    if (pixels != full) // decoded scaled (a JPEG in fewer steps), then turned
        reader.setScaledSize(turnsAQuarter(reader) ? pixels.transposed() : pixels);
    return reader.read();
}

} // namespace

PrintImage::PrintImage(QImage image) : size_(image.size()), image_(std::move(image)) {}

QImage PrintImage::Decoded(QSize pixels) const {
    if (file_.isEmpty() || isNull())
        return image_;
    if (pixels.width() >= size_.width() || pixels.height() >= size_.height())
        pixels = size_;
    pixels = pixels.expandedTo(QSize(1, 1));
    if (openDocuments == 0)
        return decodeFile(file_, pixels, size_);
    for (const DecodedPicture& d : decodedPictures)
        if (d.file == file_ && d.pixels == pixels)
            return d.image;
    QImage image = decodeFile(file_, pixels, size_);
    decodedPictures.push_back({file_, pixels, image});
    return image;
}

PrintImage OpenPrintPicture(const QString& path) {
    const QString real = ResolveExistingFile(path);
    if (real.isEmpty())
        return {};
    QImageReader reader(real);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return {};
    QSize size = reader.size();
    if (size.isValid()) {
        if (turnsAQuarter(reader))
            size.transpose();
    } else {
        // A format that tells its size only by being decoded.
        size = reader.read().size();
    }
    if (size.isEmpty())
        return {};
    return PrintImage(real, size);
}

DocumentPictures::DocumentPictures() { ++openDocuments; }

DocumentPictures::~DocumentPictures() {
    if (--openDocuments == 0)
        std::vector<DecodedPicture>().swap(decodedPictures);
}

int DecodedPictureCount() { return int(decodedPictures.size()); }

double PictureScaleWidth(const PrintImage& picture) {
    return picture.isNull() ? 0 : picture.width() * kScreenTwipsPerPixel;
}

double PictureScaleHeight(const PrintImage& picture) {
    return picture.isNull() ? 0 : picture.height() * kScreenTwipsPerPixel;
}

namespace {

int pictureX(int align, int width) {
    switch (align) {
    case 0:
        return LeftX;
    case 1:
        RightPictureLeft = RightX - width;
        return RightX - width;
    case 2:
        return toTwips((RightX - width - LeftX) / 2.0 + LeftX);
    case 3:
        return toTwips(OutputDevice->CurrentX);
    case 4: {
        const long x =
            RightPictureLeft < 0 ? RightX - width : RightPictureLeft - PictureGap - width;
        RightPictureLeft = x;
        return int(x);
    }
    default:
        return 0;
    }
}

// The widest picture that its alignment puts between LeftX and RightX.
int roomFor(int align) {
    switch (align) {
    case 3:
        return RightX - std::max(LeftX, toTwips(OutputDevice->CurrentX));
    case 4:
        return RightPictureLeft < 0 ? RightX - LeftX : int(RightPictureLeft) - PictureGap - LeftX;
    default:
        return RightX - LeftX;
    }
}

// Paints the picture and records it; `breakable` allows the page break of a picture that does
// not fit.
void paintPicture(const PrintImage& picture, int align, int& y, int lines, bool breakable) {
    if (picture.isNull())
        return;
    ApplyElementFont(LabelElement);
    const int target = toTwips(lines * LineHeight);
    const int h = toTwips(PictureScaleHeight(picture));
    const int w = toTwips(PictureScaleWidth(picture));
    if (h <= 0 || w <= 0 || target <= 0)
        return;
    const double scale = target == h ? 1.0 : double(target) / h;
    if (breakable && y + toTwips(h * scale) > BottomLimit && print::BreakAllowed()) {
        PageBreak();
        y = toTwips(OutputDevice->CurrentY);
    }
    int height = toTwips(h * scale);
    int width = toTwips(w * scale);
    // What cannot fit even so (a fresh page, the logo) is shrunk to the room left.
    if (y + height > BottomLimit) {
        const int room = BottomLimit - y;
        if (room <= 0)
            return;
        width = std::max(1, toTwips(double(width) * room / height));
        height = room;
    }
    // A picture wider than the room its alignment leaves between LeftX and RightX is shrunk
    // to that room (proportions kept); without any room it is not painted.
    const int room = roomFor(align);
    if (width > room) {
        if (room <= 0)
            return;
        height = std::max(1, toTwips(double(height) * room / width));
        width = room;
    }
    // A picture left of the row's previous one, on its line, stands beside the text with it:
    // the text beside the row stops before this one and goes below the taller of the two
    // (this one may have been shrunk to the room left of the other).
    const bool rowGoesOn = align == 4 && RightPictureLeft >= 0 && LastPictureHeight > 0 &&
                           LastPicturePage == PageNumber && LastPictureTop == y;
    const int rowHeight = rowGoesOn ? std::max(height, LastPictureHeight) : height;
    const int x = pictureX(align, width);
    // Decoded at the device's pixels for its rectangle.
    const QSize pixels(int(std::ceil(width / OutputDevice->TwipsPerPixelX())),
                       int(std::ceil(height / OutputDevice->TwipsPerPixelY())));
    OutputDevice->PaintPicture(picture.Decoded(pixels), x, y, width, height);
    LastPictureLeft = x;
    LastPictureTop = y;
    LastPictureHeight = rowHeight;
    LastPicturePage = PageNumber;
}

} // namespace

void PrintPicture(const PrintImage& picture, int align, int& y, int lines) {
    paintPicture(picture, align, y, lines, true);
    if (!picture.isNull())
        print::MarkContentPrinted();
}

void PaintPictureWithoutBreak(const PrintImage& picture, int align, int y, int lines) {
    paintPicture(picture, align, y, lines, false);
}

int ExpectedPictureHeight(const PrintImage& picture, int lines) {
    if (picture.isNull())
        return 0;
    ApplyElementFont(LabelElement);
    const int target = toTwips(lines * LineHeight);
    int h =
        toTwips(Printer().TwipsPerPixelY() * (PictureScaleHeight(picture) / kScreenTwipsPerPixel));
    if (h < target)
        h = target;
    if (h > 2 * target)
        h = 2 * target;
    return h;
}

void EnsurePictureFits(const PrintImage& picture, int y, int lines) {
    if (picture.isNull())
        return;
    if (y + ExpectedPictureHeight(picture, lines) > BottomLimit && print::BreakAllowed())
        PageBreak();
}

namespace {
// Whether, in what was rehearsed, a picture ends a page with the text after it on the next, or
// (with `headingBefore`) stands on a later page than the first text.
bool picturesTorn(const std::vector<print::RecordedOp>& ops, bool headingBefore) {
    using print::RecordedOp;
    const auto inked = [](const RecordedOp& o) {
        return !o.furniture && o.kind == RecordedOp::Text && !LeftTrimmed(o.text).isEmpty();
    };
    const auto firstText = std::find_if(ops.begin(), ops.end(), inked);
    for (auto p = ops.begin(); p != ops.end(); ++p) {
        if (p->kind != RecordedOp::Picture || p->furniture)
            continue;
        const auto after = std::find_if(p + 1, ops.end(), inked);
        if (after != ops.end() && after->page > p->page)
            return true;
        if (headingBefore && firstText < p && firstText->page < p->page)
            return true;
    }
    return false;
}
} // namespace

bool KeepPicturesWithText(const std::function<void()>& lines, bool headingBefore) {
    const auto rehearsed = [&lines](bool breakFirst) {
        return print::Rehearse([&](const print::RecordingSurface&) {
            if (breakFirst)
                PageBreak();
            lines();
        });
    };
    if (!picturesTorn(rehearsed(false), headingBefore))
        return false;
    if (!print::BreakAllowed())
        return true;
    // The next page is the best place for them, whether or not it holds them together.
    const bool tornThere = picturesTorn(rehearsed(true), headingBefore);
    PageBreak();
    return tornThere;
}

bool IsBesidePicture() {
    return LastPictureHeight > 0 && LastPicturePage == PageNumber &&
           OutputDevice->CurrentY < LastPictureTop + LastPictureHeight;
}

void MoveBelowPicture() {
    if (IsBesidePicture())
        OutputDevice->CurrentY = LastPictureTop + LastPictureHeight + PictureGap;
}

void MoveBelowLeftPicture() {
    if (LastPictureLeft < IntegerDivide(RightX, 3))
        MoveBelowPicture();
}

namespace {
// A line holds a text up to a twip wider than its room in whole twips: a font's advances, summed,
// run a fraction of a twip past the width they make together (twelve characters of a fixed
// font at 20 pt, 2 in, measure 2880.4 twips), and a word that fills a line exactly is not cut
// for that.
constexpr int kRoundingTwip = 1;
} // namespace

int FullLineWidth(double x, bool narrow) {
    if (narrow) {
        // Two thirds into the text area (measured from its left edge, not the paper's, so that
        // a wide left margin does not squeeze the column); where that leaves less than a quarter
        // of the room to RightX (a value column far right), the line runs to RightX.
        const double twoThirds = (RightX - IntegerDivide(RightX - LeftX, 3)) - x;
        return toTwips(twoThirds < (RightX - x) / 4 ? RightX - x : twoThirds) + kRoundingTwip;
    }
    return toTwips(RightX - x) + kRoundingTwip;
}

int AvailableLineWidth(bool narrow) {
    const double x = OutputDevice->CurrentX;
    if (narrow)
        return FullLineWidth(x, true);
    if (IsBesidePicture()) {
        const double beside = LastPictureLeft - x - 2.0 * PictureGap;
        if (beside > 0)
            return toTwips(beside) + kRoundingTwip;
    }
    return toTwips(RightX - x) + kRoundingTwip;
}

Layout_Rec& WrapElement() {
    if (CompositionMode >= ModeCoverLetter && CompositionMode <= ModeAppendix)
        return SectionElements[size_t(CompositionMode)];
    return TextElement;
}

double ReadingRoom::operator()() const {
    if (room_ < 0)
        room_ = RoomToReadAsText(text_, full_);
    return room_;
}

QString FirstParagraph(const QString& text) {
    qsizetype end = 0;
    while (end < text.size() && text[end] != QChar(13) && text[end] != QChar(10))
        ++end;
    return text.left(end);
}

double RoomToReadAsText(const QString& text, double full) {
    print::Surface& device = *OutputDevice;
    // The widest word, each word measured once.
    QSet<QStringView> words;
    double word = 0;
    qsizetype wordStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool ends = i == text.size() || text[i] == QLatin1Char(' ') || text[i] == QChar(13) ||
                          text[i] == QChar(10);
        if (!ends)
            continue;
        const QStringView w = QStringView(text).mid(wordStart, i - wordStart);
        if (!w.isEmpty() && !words.contains(w)) {
            words.insert(w);
            word = std::max(word, device.TextWidth(w.toString()));
        }
        wordStart = i + 1;
    }
    // Twenty characters of the font read as text (a whole line, where a line holds fewer).
    const double share =
        std::min(full, 20 * device.TextWidth(QStringLiteral("abcdefghijklmnopqrstuvwxyz")) / 26);
    return std::min(full, std::max(word, share));
}

void LeaveNarrowRoomBesidePicture(double x, const ReadingRoom& needed, bool narrow,
                                  const QString& whole) {
    // (A picture standing left of the line's start leaves the line to the text.)
    if (narrow || !IsBesidePicture() || LastPictureLeft <= x)
        return;
    // The room before the picture (none where the picture reaches the line's start).
    const double room = LastPictureLeft - x - 2.0 * PictureGap;
    if ((!whole.isEmpty() && OutputDevice->TextWidth(whole) <= room) || room >= needed())
        return;
    MoveBelowPicture();
}

qsizetype NumberWithUnitStart(const QString& text, qsizetype wordStart, qsizetype at) {
    if (at <= wordStart || at >= text.size())
        return -1;
    // The number (digits, with a point or comma between digits) and the letters of its unit
    // right after it.
    qsizetype p = at;
    while (p > wordStart && text[p - 1].isLetter())
        --p;
    const bool inUnit = p < at;
    if (inUnit && !(p > wordStart && text[p - 1].isDigit()))
        return -1;
    if (!inUnit) {
        // Cut after a digit (before its decimals, its unit, or the full stop or comma after
        // it), or after a point or comma between digits.
        const QChar before = text[at - 1];
        const QChar after = text[at];
        const bool afterDigit =
            before.isDigit() && (after.isDigit() || after.isLetter() || after == QLatin1Char('.') ||
                                 after == QLatin1Char(','));
        const bool inNumber = (before == QLatin1Char('.') || before == QLatin1Char(',')) &&
                              at - 1 > wordStart && text[at - 2].isDigit() && after.isDigit();
        if (!afterDigit && !inNumber)
            return -1;
    }
    while (p > wordStart &&
           (text[p - 1].isDigit() ||
            ((text[p - 1] == QLatin1Char('.') || text[p - 1] == QLatin1Char(',')) &&
             p - 1 > wordStart && text[p - 2].isDigit() && text[p].isDigit())))
        --p;
    return p;
}

qsizetype KeptPieceStart(const QString& text, qsizetype wordStart, qsizetype at) {
    const qsizetype number = NumberWithUnitStart(text, wordStart, at);
    if (number > wordStart || at <= wordStart + 1 || at >= text.size())
        return number;
    static const QString stops = QStringLiteral(".,;:!?");
    if (!stops.contains(text[at]))
        return -1;
    // The word keeps its stops (":." as well): the cut goes after a hyphen or slash of the word
    // before them, else takes the word's last character along (and never splits a number with
    // its unit there).
    qsizetype cut = at;
    while (cut > wordStart + 1 && stops.contains(text[cut - 1]))
        --cut;
    for (qsizetype p = cut - 1; p > wordStart; --p)
        if (text[p - 1] == QLatin1Char('-') || text[p - 1] == QLatin1Char('/'))
            return p;
    if (cut - 1 <= wordStart)
        return -1;
    const qsizetype earlier = NumberWithUnitStart(text, wordStart, cut - 1);
    return earlier > wordStart ? earlier : cut - 1;
}

namespace {

// A line that would start within a row of pictures from the right (no room at all beside
// them) goes below the pictures.
void leaveRowOfPictures(double x) {
    if (IsBesidePicture() && LastPictureLeft == RightPictureLeft && x >= LastPictureLeft)
        MoveBelowPicture();
}

// Breaks the page before the line about to print, the page's last, so that the last
// line of its paragraph (`after`, the rest of the paragraph, on one line from nextX) does not
// start the next page alone. In a narrow column the rest is one line where it fits the column
// (a rest with a word that would run on past the column is left as it comes).
void breakBeforeWidow(const QStringView after, double nextX, bool narrow) {
    print::Surface& device = *OutputDevice;
    const double foot = BottomLimit - RoomKeptAtFootNow();
    if (!print::BreakAllowed() || IsBesidePicture() || device.CurrentY + LineHeight > foot ||
        device.CurrentY + 2 * LineHeight <= foot || after.trimmed().isEmpty() ||
        device.TextWidth(after.trimmed().toString()) > FullLineWidth(nextX, narrow))
        return;
    PageBreak();
}

// A line that ends with a colon reads as a caption ("Numbering System:"): it never ends a page
// when more of its text follows (`more`), the line after it comes onto the same page. Nor does a
// line that ends with a caption's dash ("Gold-") when the text goes on (`rest`) with its amount.
// Before the line's Value is set (a page break's furniture prints its own).
void keepColonLineWithNext(const Layout_Rec& element, const QString& line, QStringView rest,
                           bool more) {
    const QString end = line.trimmed();
    const bool caption = end.endsWith(QLatin1Char(':')) ||
                         (end.endsWith(QLatin1Char('-')) && rest.trimmed().startsWith(u'$'));
    if (!more || !caption)
        return;
    UseElementFont(element);
    KeepLinesTogether(2.0 * LineHeight);
}

// Where a word that no line holds whole is cut in a narrow column: where a whole line from the
// line's start ends (the word runs on past the column, as a shorter one does), not at the
// column's end. `lo` indexes the first measured character the column does not hold, of the word
// ending at wordEnd; gives the first one the whole line does not hold (never past the word's
// last character).
size_t cutOfOverlongWord(const QString& text, const std::vector<qsizetype>& measured,
                         qsizetype lineStart, size_t lo, qsizetype wordEnd, int fullWidth) {
    print::Surface& device = *OutputDevice;
    while (lo + 1 < measured.size() && measured[lo + 1] < wordEnd &&
           device.TextWidth(text.mid(lineStart, measured[lo] - lineStart + 1)) <= fullWidth)
        ++lo;
    return lo;
}

// The text's last printed character (-1 for none): a line ending before it has more of the text
// after it.
qsizetype lastInkOf(const QString& text) {
    qsizetype lastInk = text.size() - 1;
    while (lastInk >= 0 && (text[lastInk] == QLatin1Char(' ') || text[lastInk] == QChar(13) ||
                            text[lastInk] == QChar(10)))
        --lastInk;
    return lastInk;
}

// One wrapping of a text (wrapLines): where its lines stand, and the paragraph being broken.
struct LineWrap {
    LineWrap(Layout_Rec& element, const QString& text, double x0, double nextX, bool narrow,
             bool captioned);

    void printLine(const QString& s, qsizetype after);
    void nextLine();
    void measureParagraph();
    size_t measuredFrom(qsizetype i) const;
    void breakParagraph();
    size_t firstTooWide() const;
    bool breakLine(size_t lo);
    void moveWordOn(size_t lo, qsizetype firstAt, qsizetype wordStart);
    bool breakLoneWord(size_t lo, qsizetype firstAt, qsizetype wordStart);
    bool runWordOnPastColumn(qsizetype wordEnd);
    void cutWord(size_t lo, qsizetype firstAt, qsizetype wordStart, qsizetype wordEnd);
    bool endParagraph(bool endWithNewLine);

    print::Surface& device = *OutputDevice;
    Layout_Rec& element;
    const QString& text; // wrapLines's own copy: printLine sets element.Value
    const double x0, nextX;
    const bool narrow, captioned;
    // The width of a whole line from nextX: the room a word has below a picture.
    const double fullRoom;
    // A column beside a picture too narrow to read the text in is left for below the picture;
    // the text's first line stays there when it holds the whole paragraph. (Measured once, when
    // a line first starts beside a picture.)
    const ReadingRoom needed;
    int width = 0;
    double lineX;
    bool firstLine = true;
    // A line placed by its alignment is placed by what it prints: a blank at its end would move
    // it left by the blank's width (left of the text area, for a line that fills it).
    const bool placed;
    const qsizetype lastInk;
    const qsizetype n;
    // The paragraph from start to end (its CR or LF, or the text's end).
    qsizetype start = 0, end = 0;
    std::vector<qsizetype> measured; // the paragraph's non-blank characters
    std::vector<double> advance;     // the paragraph's advances summed, from its start
    // The line being broken: where it starts, and the first measured character not yet on it.
    qsizetype lineStart = 0;
    size_t next = 0;
};

LineWrap::LineWrap(Layout_Rec& element, const QString& text, double x0, double nextX, bool narrow,
                   bool captioned)
    : element(element), text(text), x0(x0), nextX(nextX), narrow(narrow), captioned(captioned),
      fullRoom(FullLineWidth(nextX, narrow)), needed(text, fullRoom), lineX(x0),
      placed(element.Align == 1 || element.Align == 2), lastInk(lastInkOf(text)), n(text.size()) {
    leaveRowOfPictures(x0);
    LeaveNarrowRoomBesidePicture(x0, needed, narrow, FirstParagraph(text));
    device.CurrentX = x0;
    width = AvailableLineWidth(narrow);
}

// Prints the line `s`, which ends before the text's character at `after`.
void LineWrap::printLine(const QString& s, qsizetype after) {
    device.CurrentX = lineX; // the page break keeps this X
    qsizetype ink = s.size();
    while (placed && ink > 0 && s.at(ink - 1) == QLatin1Char(' '))
        --ink;
    keepColonLineWithNext(element, s, QStringView(text).mid(after), after <= lastInk);
    device.CurrentX = lineX;
    element.Value = s.left(ink);
    ApplyElementFont(element);
    device.CurrentX = AlignedX(element);
    // Room kept at the foot is for what follows the text: its last line keeps it.
    std::optional<RoomAtFootLeftToLastLine> toLastLine;
    if (after <= lastInk)
        toLastLine.emplace();
    print::PrintLine(element);
    firstLine = false;
}

void LineWrap::nextLine() {
    NewLine();
    leaveRowOfPictures(nextX);
    LeaveNarrowRoomBesidePicture(nextX, needed, narrow, QString());
    lineX = nextX;
    device.CurrentX = lineX;
    width = AvailableLineWidth(narrow);
}

// Finds the end of the paragraph from start and sums its characters' advances.
void LineWrap::measureParagraph() {
    end = start;
    while (end < n && text[end] != QChar(13) && text[end] != QChar(10))
        ++end;
    measured.clear();
    advance.assign(1, 0.0);
    for (qsizetype i = start; i < end; ++i) {
        if (text[i] != QLatin1Char(' '))
            measured.push_back(i);
        advance.push_back(advance.back() + device.CharAdvance(text[i]));
    }
}

// The first measured character at or after position i.
size_t LineWrap::measuredFrom(qsizetype i) const {
    return size_t(std::lower_bound(measured.begin(), measured.end(), i) - measured.begin());
}

// Prints the paragraph's lines but its last, which is left from lineStart.
void LineWrap::breakParagraph() {
    lineStart = start;
    next = 0;
    while (true) {
        const size_t lo = firstTooWide();
        if (lo == measured.size() || !breakLine(lo))
            return;
    }
}

// The first measured character from `next` that makes the line too wide (measured.size() where
// the rest of the paragraph fits).
// A prefix never gets narrower when a character is added, so the character that breaks a line
// is the one whose prefix is too wide while the prefix before it fits. The characters' own
// advances guess it, and two measurements of the line's prefixes confirm the guess; when they
// do not, a galloping, then a binary search over the measured characters finds it, starting
// from what the two measurements showed.
size_t LineWrap::firstTooWide() const {
    auto tooWide = [&](size_t k) {
        return device.TextWidth(text.mid(lineStart, measured[k] - lineStart + 1)) > width;
    };
    // The guess: the first character whose guessed prefix is too wide.
    const double from = advance[size_t(lineStart - start)];
    const size_t guess =
        size_t(std::partition_point(
                   measured.begin() + qsizetype(next), measured.end(),
                   [&](qsizetype i) { return advance[size_t(i - start) + 1] - from <= width; }) -
               measured.begin());
    size_t lo = next;            // every character before lo fits
    size_t hi = measured.size(); // too wide, or the end
    if (guess < measured.size() && !tooWide(guess)) {
        lo = guess + 1; // it fits: gallop on from the character after it
        hi = lo;
        for (size_t step = 1; hi < measured.size() && !tooWide(hi); step *= 2) {
            lo = hi + 1;
            hi = lo + step;
        }
        hi = std::min(hi, measured.size());
    } else {
        if (guess < measured.size())
            hi = guess;
        if (hi > next && !tooWide(hi - 1))
            lo = hi; // the character before fits: confirmed
        else if (hi > next)
            hi = hi - 1; // too wide as well: search before it
    }
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (tooWide(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// Breaks the line at the measured character `lo`, the first it does not hold; false where the
// rest of the paragraph is left to its last line.
bool LineWrap::breakLine(size_t lo) {
    const qsizetype firstAt = measured[lo];
    qsizetype wordStart = firstAt;
    while (wordStart > lineStart && text[wordStart - 1] != QLatin1Char(' '))
        --wordStart;
    bool wordOnLine = false; // a word before wordStart on the line
    for (qsizetype i = lineStart; i < wordStart && !wordOnLine; ++i)
        wordOnLine = text[i] != QLatin1Char(' ');
    if (wordOnLine) {
        moveWordOn(lo, firstAt, wordStart);
        return true;
    }
    return breakLoneWord(lo, firstAt, wordStart);
}

// The line goes up to and including the last blank before wordStart; the word moves on.
void LineWrap::moveWordOn(size_t lo, qsizetype firstAt, qsizetype wordStart) {
    // (A paragraph's last line goes with the line before it.)
    if (lineStart > start || (!captioned && !firstLine))
        breakBeforeWidow(QStringView(text).mid(wordStart, end - wordStart), nextX, narrow);
    printLine(text.mid(lineStart, wordStart - lineStart), wordStart);
    lineStart = wordStart;
    nextLine();
    // What came before `at` fitted on the longer line; `at` is measured again, unless
    // it starts the line.
    next = firstAt == wordStart ? lo + 1 : lo;
}

// The line holds only the word from wordStart: cut it, unless it fits whole below a picture or
// on the next line. False where it is the paragraph's last word and runs on past a narrow column.
bool LineWrap::breakLoneWord(size_t lo, qsizetype firstAt, qsizetype wordStart) {
    qsizetype wordEnd = firstAt;
    while (wordEnd < end && text[wordEnd] != QLatin1Char(' '))
        ++wordEnd;
    const bool fitsWhole = wordEnd - wordStart > 1 &&
                           device.TextWidth(text.mid(wordStart, wordEnd - wordStart)) <= fullRoom;
    if (fitsWhole && IsBesidePicture()) {
        MoveBelowPicture();
        width = AvailableLineWidth(narrow);
        next = measuredFrom(lineStart);
        return true;
    }
    if (fitsWhole && firstLine && x0 > nextX) {
        firstLine = false;
        nextLine();
        next = measuredFrom(lineStart);
        return true;
    }
    // In a narrow column a word longer than the column but not than a line to RightX
    // runs on whole past the column rather than be cut.
    if (narrow && wordEnd - wordStart > 1 &&
        device.TextWidth(text.mid(wordStart, wordEnd - wordStart)) <= FullLineWidth(lineX, false))
        return runWordOnPastColumn(wordEnd);
    cutWord(lo, firstAt, wordStart, wordEnd);
    return true;
}

// The line goes up to the word after the one ending at wordEnd; false where there is none (the
// rest of the line is the paragraph's last).
bool LineWrap::runWordOnPastColumn(qsizetype wordEnd) {
    qsizetype after = wordEnd;
    while (after < end && text[after] == QLatin1Char(' '))
        ++after;
    if (after == end)
        return false; // the paragraph's last word: the rest of the line
    if (lineStart > start || (!captioned && !firstLine))
        breakBeforeWidow(QStringView(text).mid(after, end - after), nextX, narrow);
    printLine(text.mid(lineStart, after - lineStart), after);
    lineStart = after;
    nextLine();
    next = measuredFrom(lineStart);
    return true;
}

// Cuts the word from wordStart that the line holds alone, at the measured character `lo`.
void LineWrap::cutWord(size_t lo, qsizetype firstAt, qsizetype wordStart, qsizetype wordEnd) {
    // In a narrow column the word no line holds whole is cut where the whole line ends.
    qsizetype at = firstAt;
    if (narrow) {
        lo = cutOfOverlongWord(text, measured, lineStart, lo, wordEnd, FullLineWidth(lineX, false));
        at = measured[lo];
    }
    // A number with its unit is never cut: it goes to the next line whole, unless it
    // begins the line; nor is a word cut before its stop.
    const qsizetype number = KeptPieceStart(text, wordStart, at);
    if (number > wordStart) {
        printLine(text.mid(lineStart, number - lineStart), number);
        lineStart = number;
        nextLine();
        next = lo; // what came before `at` fitted on the line before; `at` is measured
        return;
    }
    printLine(text.mid(lineStart, at - lineStart), at);
    lineStart = at;
    nextLine();
    next = lo + 1;
}

// Prints the paragraph's last line, from lineStart, and moves on to the next paragraph; false at
// the text's end.
bool LineWrap::endParagraph(bool endWithNewLine) {
    const QString rest = text.mid(lineStart, end - lineStart);
    if (end == n) {
        if (!rest.isEmpty()) {
            printLine(rest, n);
            if (endWithNewLine)
                NewLine();
        }
        return false;
    }
    printLine(rest, end);
    nextLine();
    start = end + 1;
    if (text[end] == QChar(13) && start < n && text[start] == QChar(10))
        ++start; // CR LF is one break
    return true;
}

// Wraps `text` in the element's font (applied): the first line from x0, every further line from
// nextX, each line put by the element's own alignment (text aligned right or centred is placed
// between LeftX and RightX; the room is measured from x0 all the same). The room of each line is
// AvailableLineWidth(narrow). The last line ends with NewLine when
// `endWithNewLine`, else the cursor stays at its end. A paragraph's last line never starts a
// page alone: the line before it goes with it (a paragraph's first line only where the text
// stands under no caption, `captioned` false, and not the text's first line).
//
// A paragraph runs to the next CR or LF. A line breaks at the first non-blank character that
// makes it wider than the room (blanks are never measured): before the word that holds that
// character, or within the word when the line holds nothing but that word (and blanks before
// it). A word that moves to a new line is measured there again; only a character that starts a
// line is put there without being measured. A word that would be cut beside a picture although
// it fits whole below it continues below the picture; one that would be cut on the first line
// although it fits whole on the next (which starts further left) starts there.
void wrapLines(Layout_Rec& element, const QString text, double x0, double nextX, bool narrow,
               bool endWithNewLine, bool captioned = true) {
    LineWrap wrap(element, text, x0, nextX, narrow, captioned);
    do {
        wrap.measureParagraph();
        wrap.breakParagraph();
    } while (wrap.endParagraph(endWithNewLine));
}

} // namespace

void BreakBeforeLoneLastLine(QStringView after, double nextX, bool narrow) {
    breakBeforeWidow(after, nextX, narrow);
}

void PrintWrappedText(bool newLineAfter, bool skipWhenBlank, int minX, bool narrow) {
    print::Surface& device = *OutputDevice;
    Layout_Rec& element = WrapElement();
    QString text = LeftTrimmed(element.Value);
    if (text.isEmpty()) {
        if (skipWhenBlank)
            return;
        text = QStringLiteral(" ");
    }
    KeepCaptionWithValue(text, minX, narrow);
    KeepCaptionWithValueLine([&] { PrintWrappedText(newLineAfter, skipWhenBlank, minX, narrow); });
    PrintElement(LabelElement);
    if (device.CurrentX < minX)
        device.CurrentX = minX;

    // Text aligned right or centred wraps in the room from minX and places each line by its
    // alignment; text at the left or at the cursor starts every line where the text starts.
    const bool placed = element.Align == 1 || element.Align == 2;
    // The whole text is never measured: each line is, as it is printed.
    element.Value = text;
    UseElementFont(element);
    double x0 = placed ? double(minX) : double(AlignedX(element));
    x0 = StartOfValue(text, x0, minX, narrow);
    wrapLines(element, text, x0, x0, narrow, true);
    if (newLineAfter)
        NewLine();
}

void PrintWrappedParagraphs(const QString& text, int minX) {
    print::Surface& device = *OutputDevice;
    Layout_Rec& element = WrapElement();
    if (device.CurrentX < minX)
        device.CurrentX = minX;
    const bool placed = element.Align == 1 || element.Align == 2;
    element.Value = text;
    UseElementFont(element);
    const double x0 = placed ? double(minX) : double(AlignedX(element));
    wrapLines(element, text, x0, x0, false, true, false);
}

bool ValueStartsBelow(const QString& text, double x0, int minX, bool narrow) {
    print::Surface& device = *OutputDevice;
    if (x0 <= minX)
        return false;
    // After a caption that reached past minX: the value stays beside it when it fits there
    // whole, or when the room there reads as text and holds its widest word.
    const double keptX = device.CurrentX;
    device.CurrentX = x0;
    const int room = AvailableLineWidth(narrow);
    device.CurrentX = keptX;
    const QString first = FirstParagraph(text);
    if (first.size() == text.size() && device.TextWidth(first) <= room)
        return false;
    return room < RoomToReadAsText(text, FullLineWidth(minX, narrow));
}

double StartOfValue(const QString& text, double x0, int minX, bool narrow) {
    if (!ValueStartsBelow(text, x0, minX, narrow))
        return x0;
    NewLine();
    return minX;
}

void KeepCaptionWithValue(const QString& text, int minX, bool narrow) {
    Layout_Rec& element = WrapElement();
    if (LeftTrimmed(LabelElement.Value).isEmpty() || element.Align != 3 || !print::BreakAllowed())
        return;
    ApplyElementFont(LabelElement);
    const double captionLine = LineHeight;
    const double x0 = std::max<double>(AlignedX(LabelElement) + ElementTextWidth, minX);
    const QString value = element.Value;
    element.Value = text;
    UseElementFont(element);
    element.Value = value;
    if (ValueStartsBelow(text, x0, minX, narrow))
        KeepLinesTogether(captionLine + LineHeight);
}

void WrapOverlongElement(const Layout_Rec& element) {
    Layout_Rec copy = element;
    const bool placed = element.Align == 1 || element.Align == 2;
    const double x = std::max<double>(LeftX, OutputDevice->CurrentX);
    const double x0 = placed ? double(LeftX) : x;
    // Further lines start at the value column when the text started right of it.
    const double nextX = placed ? x0 : std::min<double>(x0, std::max(LeftX, ValueColumnX));
    wrapLines(copy, copy.Value, x0, nextX, false, false);
}

void PrintLabelValue(const QString& label, const QString& value) {
    LabelElement.Value = label;
    TextElement.Value = value;
    OutputDevice->CurrentX = ValueColumnX;
    LabelElement.Align = 3;
    PrintWrappedText(false, true, ValueColumnX, false);
}

void PrintLabelValueNarrow(const QString& label, const QString& value) {
    LabelElement.Value = label;
    TextElement.Value = value;
    OutputDevice->CurrentX = ValueColumnX;
    LabelElement.Align = 3;
    PrintWrappedText(false, true, ValueColumnX, true);
}
