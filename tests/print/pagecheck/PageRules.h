#pragma once
// The page rules, the printed twin of the screen layout check: what a composed page must never
// show, checked on the recording of a job.
//   - every text (its ink: trailing blanks left out), line, box and picture lies on the paper
//     less a border of 0.2 in;
//   - on a framed page nothing but the frame's own boxes crosses a box of the frame;
//   - no two texts overlap;
//   - no word is cut at a line's end although it would fit whole on the line below;
//   - no line of no length (it leaves a dot of the pen's width);
//   - the pages stay within a bound proportional to what they hold (each text measured in the
//     font it prints in).
#include "print/RecordingSurface.h"
#include "print/Surface.h"
#include "print/modPrint.h"

#include <QFontMetricsF>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace pagecheck {

inline constexpr double kBorderTwips = 288; // 0.2 in
inline constexpr double kSlack = 1;         // twips of rounding

// What the engine's geometry was for the job (read after composing).
struct Geometry {
    double paperWidth = 0;
    double paperHeight = 0;
    double leftX = 0;
    double rightX = 0;
    double valueColumnX = 0;
    double topY = 0;
    double bottomLimit = 0;

    static Geometry Current(print::Surface& device) {
        Geometry g;
        g.paperWidth = device.Width();
        g.paperHeight = device.Height();
        g.leftX = LeftX;
        g.rightX = RightX;
        g.valueColumnX = ValueColumnX;
        g.topY = TopY;
        g.bottomLimit = BottomLimit;
        return g;
    }
};

namespace detail {

inline QString rightTrimmed(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

// The part of the page an op covers; empty for a text of blanks.
inline QRectF extent(const print::RecordedOp& o) {
    using K = print::RecordedOp;
    switch (o.kind) {
    case K::Text: {
        const QString ink = rightTrimmed(o.text);
        if (ink.trimmed().isEmpty())
            return {};
        const QFontMetricsF m(print::TwipFont(o.font));
        // Leading blanks are no ink either.
        qsizetype lead = 0;
        while (lead < ink.size() && ink.at(lead).isSpace())
            ++lead;
        const double x = o.x + m.horizontalAdvance(ink.left(lead));
        return QRectF(x, o.y, m.horizontalAdvance(ink.mid(lead)), m.height());
    }
    case K::Line:
    case K::Box: {
        const double h = o.widthTwips / 2;
        return QRectF(QPointF(std::min(o.x, o.x2) - h, std::min(o.y, o.y2) - h),
                      QPointF(std::max(o.x, o.x2) + h, std::max(o.y, o.y2) + h));
    }
    case K::Picture:
        return o.rect;
    default:
        return {};
    }
}

inline bool overlaps(const QRectF& a, const QRectF& b) {
    return a.left() + kSlack < b.right() && b.left() + kSlack < a.right() &&
           a.top() + kSlack < b.bottom() && b.top() + kSlack < a.bottom();
}

inline bool within(const QRectF& inner, const QRectF& outer) {
    return inner.left() >= outer.left() - kSlack && inner.right() <= outer.right() + kSlack &&
           inner.top() >= outer.top() - kSlack && inner.bottom() <= outer.bottom() + kSlack;
}

inline std::string describe(const print::RecordedOp& o) {
    using K = print::RecordedOp;
    const QRectF r = extent(o);
    std::string what = o.kind == K::Text      ? "text \"" + o.text.left(40).toStdString() + "\""
                       : o.kind == K::Picture ? std::string("picture")
                       : o.kind == K::Box     ? std::string("box")
                                              : std::string("line");
    return what + " at (" + std::to_string(int(r.left())) + ", " + std::to_string(int(r.top())) +
           ")-(" + std::to_string(int(r.right())) + ", " + std::to_string(int(r.bottom())) + ")";
}

inline QString lastToken(const QString& s) {
    const qsizetype blank = s.lastIndexOf(QLatin1Char(' '));
    return s.mid(blank + 1);
}

inline QString firstToken(const QString& s) {
    const qsizetype blank = s.indexOf(QLatin1Char(' '));
    return blank < 0 ? s : s.left(blank);
}

// Whether `word` (a line's last token joined to the next line's first) begins a word of
// `source`: a word's end ("LO" of "COLOR") is no word cut in two.
inline bool startsAWordOf(const QString& source, const QString& word) {
    for (qsizetype at = source.indexOf(word); at >= 0; at = source.indexOf(word, at + 1))
        if (at == 0 || !source.at(at - 1).isLetterOrNumber())
            return true;
    return false;
}

} // namespace detail

// The faults of every page of the last job on `s`; `source` is the text the document was made
// of (for telling a cut word from a paragraph's end).
inline std::vector<std::string> CheckPages(const print::RecordingSurface& s, const Geometry& g,
                                           const QString& source) {
    using K = print::RecordedOp;
    using namespace detail;
    std::vector<std::string> faults;
    auto fault = [&](int page, const std::string& what) {
        faults.push_back("page " + std::to_string(page) + ": " + what);
    };

    std::map<int, std::vector<print::RecordedOp>> pages;
    int lastJob = 0;
    for (const auto& o : s.Ops())
        lastJob = std::max(lastJob, o.job);
    // What the pages hold: each text's ink as wide as it prints and a line of its font high.
    double textArea = 0;
    double pictureArea = 0;
    for (const auto& o : s.Ops()) {
        if (o.job != lastJob)
            continue;
        if (o.kind == K::Text || o.kind == K::Line || o.kind == K::Box || o.kind == K::Picture)
            pages[o.page].push_back(o);
        if (o.kind == K::Text && !o.text.trimmed().isEmpty()) {
            const QFontMetricsF m(print::TwipFont(o.font));
            textArea += m.horizontalAdvance(o.text.trimmed()) * m.lineSpacing();
        }
        if (o.kind == K::Picture)
            pictureArea += o.rect.width() * o.rect.height();
    }

    const QRectF paper(kBorderTwips, kBorderTwips, g.paperWidth - 2 * kBorderTwips,
                       g.paperHeight - 2 * kBorderTwips);
    for (const auto& [page, ops] : pages) {
        std::vector<std::pair<QRectF, QRectF>> frames; // each box: its outline, its inside
        for (const auto& o : ops) {
            const QRectF r = extent(o);
            if (r.isNull())
                continue;
            if (!within(r, paper))
                fault(page, describe(o) + " passes the paper's border of 0.2 in");
            if (o.kind == K::Line && o.x == o.x2 && o.y == o.y2)
                fault(page, describe(o) + " has no length: a dot");
            if (o.kind == K::Box)
                frames.emplace_back(
                    r, r.adjusted(o.widthTwips, o.widthTwips, -o.widthTwips, -o.widthTwips));
        }
        // The frame: nothing else may cross a box's outline.
        for (const auto& [box, inside] : frames) {
            for (const auto& o : ops) {
                if (o.kind == K::Box)
                    continue;
                const QRectF r = extent(o);
                if (r.isNull())
                    continue;
                if (overlaps(r, box) && !within(r, inside))
                    fault(page, describe(o) + " crosses the frame");
            }
        }
        // Texts over texts.
        std::vector<const print::RecordedOp*> texts;
        for (const auto& o : ops)
            if (o.kind == K::Text && !extent(o).isNull())
                texts.push_back(&o);
        for (size_t i = 0; i < texts.size(); ++i)
            for (size_t k = i + 1; k < texts.size(); ++k)
                if (overlaps(extent(*texts[i]), extent(*texts[k])))
                    fault(page, describe(*texts[i]) + " overlaps " + describe(*texts[k]));
        // Words cut although they would fit whole on the next line: a line ending in a word's
        // first part, the next line (below it, in the same font) starting with the rest.
        for (size_t i = 0; i + 1 < texts.size(); ++i) {
            const print::RecordedOp& a = *texts[i];
            const print::RecordedOp& b = *texts[i + 1];
            if (!(a.font == b.font) || b.y <= a.y || b.y > a.y + 2 * (a.y2 - a.y))
                continue;
            if (a.text.isEmpty() || a.text.back().isSpace() || b.text.isEmpty() ||
                b.text.front().isSpace())
                continue;
            const QString word = lastToken(a.text) + firstToken(b.text);
            if (word.size() < 2 || !startsAWordOf(source, word))
                continue;
            const QFontMetricsF m(print::TwipFont(b.font));
            if (m.horizontalAdvance(word) <= g.rightX - b.x + kSlack)
                fault(page, "\"" + word.toStdString() + "\" is cut after \"" +
                                lastToken(a.text).toStdString() +
                                "\" although it fits whole on the next line");
        }
    }

    const int count = int(pages.size());
    const double area = std::max(1.0, (g.rightX - g.leftX) * (g.bottomLimit - g.topY));
    // Each part of a document (up to six, and an item per page of a combined certificate) may
    // leave a page part empty, and words and pictures leave room unfilled: a generous bound
    // that still stops a composition without end.
    const double bound = 10 + 4 * (textArea + pictureArea) / area;
    if (count > bound)
        faults.push_back(std::to_string(count) + " pages, more than " + std::to_string(int(bound)) +
                         " for what they hold");
    return faults;
}

} // namespace pagecheck
