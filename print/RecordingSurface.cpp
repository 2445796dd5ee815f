/*
 * Keeps what a print job draws as a list of operations in memory, so that it can be searched,
 * counted or drawn again elsewhere. The device hooks number the jobs and pages, and the drawing
 * hooks append operations stamped with those numbers and the state of the moment. The list grows
 * over several jobs until it is cleared. Some queries cover the whole list, others the latest job.
 * A recording can be sent through another surface as whole jobs, or one page can be painted
 * directly.
 */
#include "print/RecordingSurface.h"

#include "print/modPrint.h"

#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <iterator>

namespace print {

RecordingSurface::RecordingSurface(double widthTwips, double heightTwips, double twipsPerPixel)
    : width_(widthTwips), height_(heightTwips), twipsPerPixel_(twipsPerPixel) {}

// With fixed metrics the width depends on the number of QChar units alone, not on a font: 5
// characters at 10 twips per point and size 12 give 600 twips. CharAdvance uses the same factor,
// so single characters add up to the text's width.
double RecordingSurface::TextWidth(const QString& text) {
    if (useFixed_)
        return text.size() * fixed_.charTwipsPerPoint * FontSize;
    return Surface::TextWidth(text);
}

double RecordingSurface::CharAdvance(QChar c) {
    if (useFixed_)
        return fixed_.charTwipsPerPoint * FontSize;
    return Surface::CharAdvance(c);
}

// The fixed height is that of one line whatever the text holds, even when it is empty.
double RecordingSurface::TextHeight(const QString& text) {
    if (useFixed_)
        return fixed_.lineTwipsPerPoint * FontSize;
    return Surface::TextHeight(text);
}

int RecordingSurface::SetCopies(int copies) {
    copies = std::max(1, copies);
    // A keepsCopies of 0 sets no limit. With 3, a request for 5 keeps 3; a request for 0 was
    // already raised to 1.
    copies_ = keepsCopies == 0 ? copies : std::min(copies, keepsCopies);
    return copies_;
}

// Job numbers start again at 1 with the next job. Pointers obtained from FindText are invalid
// afterwards.
void RecordingSurface::Clear() {
    ops_.clear();
    job_ = 0;
    page_ = 0;
}

// Takes job, page, furniture and signature from the current state, so it has to be called at the
// moment of drawing, not later.
RecordedOp RecordingSurface::op(RecordedOp::Kind kind) const {
    RecordedOp o;
    o.kind = kind;
    o.job = job_;
    o.page = page_;
    o.furniture = InFurniture();
    o.signature = InSignature();
    return o;
}

bool RecordingSurface::openDevice() {
    // A refused job takes no number and records nothing, so the queries for the latest job still
    // answer for the one before.
    if (refuseOpen)
        return false;
    ++job_;
    page_ = 0;
    return true;
}

// Pages are recorded from 1: index 0 becomes page 1. Page 0 means that the job has not begun one.
void RecordingSurface::beginPage(int index) { page_ = index + 1; }

void RecordingSurface::endPage() { ops_.push_back(op(RecordedOp::PageEnd)); }

// A job in which nothing was drawn is recorded as killed, so JobsEnded leaves it out and
// JobsKilled counts it.
void RecordingSurface::endDevice(bool drawn) {
    ops_.push_back(op(drawn ? RecordedOp::JobEnd : RecordedOp::JobKill));
}

void RecordingSurface::killDevice() { ops_.push_back(op(RecordedOp::JobKill)); }

void RecordingSurface::drawText(double x, double y, const QString& text) {
    RecordedOp o = op(RecordedOp::Text);
    o.x = x;
    o.y = y;
    o.x2 = x + TextWidth(text);
    o.y2 = y + TextHeight(text);
    o.text = text;
    o.font = Font();
    o.family = ResolvedFamily(o.font);
    o.color = ForeColor;
    ops_.push_back(std::move(o));
}

void RecordingSurface::drawLine(double x1, double y1, double x2, double y2, int32_t color,
                                bool box) {
    RecordedOp o = op(box ? RecordedOp::Box : RecordedOp::Line);
    o.x = x1;
    o.y = y1;
    o.x2 = x2;
    o.y2 = y2;
    o.color = color;
    // Both widths are needed: ReplayOn hands the DrawWidth count to the target, while ReplayPage
    // paints with the width in twips.
    o.drawWidth = DrawWidth;
    o.widthTwips = penTwips();
    ops_.push_back(std::move(o));
}

void RecordingSurface::drawImage(const QImage& image, double x, double y, double w, double h) {
    RecordedOp o = op(RecordedOp::Picture);
    o.x = x;
    o.y = y;
    o.x2 = x + w;
    o.y2 = y + h;
    o.rect = QRectF(x, y, w, h);
    o.image = image;
    ops_.push_back(std::move(o));
}

static bool isDrawing(const RecordedOp& o) {
    return o.kind == RecordedOp::Text || o.kind == RecordedOp::Line || o.kind == RecordedOp::Box ||
           o.kind == RecordedOp::Picture;
}

std::vector<RecordedOp> RecordingSurface::Drawn() const {
    std::vector<RecordedOp> out;
    std::copy_if(ops_.begin(), ops_.end(), std::back_inserter(out), isDrawing);
    return out;
}

// Looks at the latest opened job, even if it was killed; pages count from 1.
std::vector<RecordedOp> RecordingSurface::DrawnOnPage(int page) const {
    std::vector<RecordedOp> out;
    for (const RecordedOp& o : ops_)
        if (isDrawing(o) && o.page == page && o.job == job_)
            out.push_back(o);
    return out;
}

QStringList RecordingSurface::Texts() const {
    QStringList out;
    for (const RecordedOp& o : ops_)
        if (o.kind == RecordedOp::Text)
            out << o.text;
    return out;
}

QStringList RecordingSurface::TextsOnPage(int page) const {
    QStringList out;
    for (const RecordedOp& o : DrawnOnPage(page))
        if (o.kind == RecordedOp::Text)
            out << o.text;
    return out;
}

// Finds the first exact match across all recorded jobs. The pointer leads into the list, so
// recording anything more may invalidate it.
const RecordedOp* RecordingSurface::FindText(const QString& text) const {
    for (const RecordedOp& o : ops_)
        if (o.kind == RecordedOp::Text && o.text == text)
            return &o;
    return nullptr;
}

static int countKind(const std::vector<RecordedOp>& ops, RecordedOp::Kind kind) {
    return int(std::count_if(ops.begin(), ops.end(),
                             [kind](const RecordedOp& o) { return o.kind == kind; }));
}

int RecordingSurface::PagesEnded() const { return countKind(ops_, RecordedOp::PageEnd); }
int RecordingSurface::JobsEnded() const { return countKind(ops_, RecordedOp::JobEnd); }
int RecordingSurface::JobsKilled() const { return countKind(ops_, RecordedOp::JobKill); }

// Searches backwards for a job that ended normally: after job 1 with 3 pages and a killed job 2,
// the answer is 3. Without such a job it is 0.
int RecordingSurface::PagesOfLastJob() const {
    for (auto it = ops_.rbegin(); it != ops_.rend(); ++it)
        if (it->kind == RecordedOp::JobEnd) {
            const int job = it->job;
            return int(std::count_if(ops_.begin(), ops_.end(), [job](const RecordedOp& o) {
                return o.kind == RecordedOp::PageEnd && o.job == job;
            }));
        }
    return 0;
}

// Replays every recorded job in order. The target's font, colour, position and DrawWidth are
// changed and not restored.
void RecordingSurface::ReplayOn(Surface& target) const {
    for (const RecordedOp& o : ops_) {
        switch (o.kind) {
        case RecordedOp::Text:
            target.SetFont(o.font);
            target.ForeColor = o.color;
            target.CurrentX = o.x;
            target.CurrentY = o.y;
            target.Print(o.text);
            break;
        case RecordedOp::Line:
            target.DrawWidth = o.drawWidth;
            target.Line(o.x, o.y, o.x2, o.y2, o.color);
            break;
        case RecordedOp::Box:
            target.DrawWidth = o.drawWidth;
            target.Box(o.x, o.y, o.x2, o.y2, o.color);
            break;
        case RecordedOp::Picture:
            target.PaintPicture(o.image, o.rect.x(), o.rect.y(), o.rect.width(), o.rect.height());
            break;
        case RecordedOp::PageEnd:
            target.NewPage();
            break;
        case RecordedOp::JobEnd:
            target.EndDoc();
            break;
        case RecordedOp::JobKill:
            target.KillDoc();
            break;
        }
    }
}

void RecordingSurface::ReplayPage(QPainter& painter, int page, int job) const {
    // Jobs are numbered from 1, which leaves 0 free to mean the latest one.
    if (job == 0)
        job = job_;
    for (const RecordedOp& o : ops_) {
        if (o.job != job || o.page != page)
            continue;
        switch (o.kind) {
        case RecordedOp::Text:
            PaintTextAt(painter, o.font, o.color, o.x, o.y, o.text);
            break;
        case RecordedOp::Line:
            PaintLine(painter, o.x, o.y, o.x2, o.y2, o.color, o.widthTwips);
            break;
        case RecordedOp::Box:
            PaintBox(painter, o.x, o.y, o.x2, o.y2, o.color, o.widthTwips);
            break;
        case RecordedOp::Picture:
            PaintImage(painter, o.image, o.rect.x(), o.rect.y(), o.rect.width(), o.rect.height());
            break;
        // Page and job ends carry the same job and page numbers and so get this far, but there is
        // nothing to paint for them.
        default:
            break;
        }
    }
}

} // namespace print
