#pragma once
// The page rules of what a reader sees first, checked beside those of PageRules.h:
//   - no text over a picture's rectangle (the logo, a photo, a gem diagram);
//   - no line or box through the disclaimer at the page's foot;
//   - no page whose last line of text is a section heading alone;
//   - no page of furniture only (header, frame, page number, disclaimer, and nothing else);
//   - no page where the signature block begins that holds only its furniture and the block:
//     the signature follows what it signs, unless the block stands whole there because no page
//     holds it with a line of the body; and then the page before it never holds the body's
//     last line alone;
//   - no page that holds only its furniture and the rest of a signature block begun on the page
//     before, unless the block is too tall to stand whole on a page with two lines of the body
//     (then it begins beside the body's last lines, and only its own last lines run on);
//   - no page whose body begins with a component's value line ("Replacement Value:" and its
//     amount): the value goes with at least the line before it of its own component.
#include "print/PrintLabelRoles.h"
#include "tests/print/pagecheck/PageRules.h"

#include <QSet>

namespace pagecheck {

namespace layout {

using K = print::RecordedOp;

// The captions that head a component section, as printed (without their trailing blank).
inline QSet<QString> SectionHeadings() {
    QSet<QString> headings;
    for (int role : {PrintLabelRole::DiamondsHeader, PrintLabelRole::GemStonesHeader,
                     PrintLabelRole::MetalsHeader, PrintLabelRole::PearlsHeader,
                     PrintLabelRole::WatchesHeader, PrintLabelRole::OtherHeader}) {
        const QString caption = PrintLabel(role).trimmed();
        if (!caption.isEmpty())
            headings.insert(caption);
    }
    return headings;
}

// A box as its four sides, each a thin rectangle of the line's width.
inline std::vector<QRectF> boxSides(const print::RecordedOp& o) {
    const double h = o.widthTwips / 2;
    const double l = std::min(o.x, o.x2), r = std::max(o.x, o.x2);
    const double t = std::min(o.y, o.y2), b = std::max(o.y, o.y2);
    return {QRectF(QPointF(l - h, t - h), QPointF(r + h, t + h)),
            QRectF(QPointF(l - h, b - h), QPointF(r + h, b + h)),
            QRectF(QPointF(l - h, t - h), QPointF(l + h, b + h)),
            QRectF(QPointF(r - h, t - h), QPointF(r + h, b + h))};
}

inline bool visible(const print::RecordedOp& o) {
    return (o.kind == K::Text || o.kind == K::Line || o.kind == K::Box || o.kind == K::Picture) &&
           !detail::extent(o).isNull();
}

// Whether a signature block that begins on a page (`before`, after the last lines of the body)
// and runs on to the next (`after`, where it stands alone under the furniture) is too tall to
// stand whole with two lines of the body on a page: its height as printed (from the last line
// of the body above it, so with its blank lines) and two lines of the body are more than the
// room below the furniture of `after`.
inline bool blockTooTall(const std::vector<print::RecordedOp>& before,
                         const std::vector<print::RecordedOp>& after, const Geometry& g) {
    using detail::extent;
    double bodyBottom = -1, bodyLine = 0, endBefore = -1;
    for (const auto& o : before) {
        if (o.furniture)
            continue;
        const QRectF r = extent(o);
        if (o.signature) {
            endBefore = std::max(endBefore, r.bottom());
        } else if (o.kind == K::Text && r.bottom() > bodyBottom) {
            bodyBottom = r.bottom();
            bodyLine = r.height();
        }
    }
    double top = -1, bottom = -1;
    for (const auto& o : after) {
        if (o.furniture || !o.signature)
            continue;
        const QRectF r = extent(o);
        top = top < 0 ? r.top() : std::min(top, r.top());
        bottom = std::max(bottom, r.bottom());
    }
    if (bodyBottom < 0 || endBefore < 0 || top < 0)
        return false;
    const double height = (endBefore - bodyBottom) + (bottom - top);
    return height + 2 * bodyLine > g.bottomLimit - top + kSlack;
}

// Whether `ops` (a page) holds nothing but its furniture and a signature block that begins and
// ends there because no page holds the block with a line of its body: printed after the body's
// last line (the lowest of `before`, the page before) and the blank line that parts them, it
// would pass the foot of a page whose body begins where that of `before` does. (At a page's top
// the blank line is not printed.) A line is as high as its font's line spacing, as the engine
// steps.
inline bool blockWholeApart(const std::vector<print::RecordedOp>& before,
                            const std::vector<print::RecordedOp>& ops,
                            const std::vector<print::RecordedOp>& after, const Geometry& g) {
    using detail::extent;
    const auto shown = [](const print::RecordedOp& o) {
        return (o.kind == K::Text || o.kind == K::Line || o.kind == K::Box ||
                o.kind == K::Picture) &&
               !extent(o).isNull();
    };
    const auto signs = [&shown](const print::RecordedOp& o) {
        return !o.furniture && o.signature && shown(o);
    };
    if (std::any_of(before.begin(), before.end(), signs) ||
        std::any_of(after.begin(), after.end(), signs) ||
        std::any_of(ops.begin(), ops.end(), [&](const print::RecordedOp& o) {
            return !o.furniture && !o.signature && shown(o);
        }))
        return false;
    // The top of the last line of texts, and that line's height in the tallest of its fonts.
    const auto lastLine = [&shown, &g](const std::vector<print::RecordedOp>& page, bool signature,
                                       double& y, double& height) {
        y = -1;
        height = 0;
        for (const auto& o : page)
            if (!o.furniture && o.signature == signature && o.kind == K::Text && shown(o) &&
                o.y < g.bottomLimit - kSlack && o.y > y + kSlack) {
                y = o.y;
                height = 0;
            }
        for (const auto& o : page)
            if (!o.furniture && o.signature == signature && o.kind == K::Text && shown(o) &&
                std::abs(o.y - y) <= kSlack)
                height = std::max(height, QFontMetricsF(print::TwipFont(o.font)).lineSpacing());
    };
    double bodyY = 0, bodyLine = 0, blockY = 0, blockLine = 0;
    lastLine(before, false, bodyY, bodyLine);
    lastLine(ops, true, blockY, blockLine);
    double top = -1;
    for (const auto& o : before)
        if (!o.furniture && o.kind == K::Text && shown(o) && (top < 0 || o.y < top))
            top = o.y;
    if (bodyY < 0 || blockY < 0 || top < 0)
        return false;
    // The body's last line, the blank line after it, then the block as it stands from the top.
    return top + 2 * bodyLine + (blockY + blockLine - top) > g.bottomLimit + kSlack;
}

// Whether `ops` (a page) holds a text of the body.
inline bool holdsBody(const std::vector<print::RecordedOp>& ops, const Geometry& g) {
    return std::any_of(ops.begin(), ops.end(), [&g](const print::RecordedOp& o) {
        return !o.furniture && !o.signature && o.kind == K::Text && !o.text.trimmed().isEmpty() &&
               o.y < g.bottomLimit - kSlack;
    });
}

// The body's one line on `ops` (a page), its texts joined, where the page holds a single line of
// the body; else empty.
inline QString loneLastLine(const std::vector<print::RecordedOp>& ops, const Geometry& g) {
    std::vector<const print::RecordedOp*> line;
    for (const auto& o : ops) {
        if (o.furniture || o.signature || o.kind != K::Text || o.text.trimmed().isEmpty() ||
            o.y >= g.bottomLimit - kSlack)
            continue;
        if (!line.empty() && std::abs(line.front()->y - o.y) > kSlack)
            return {};
        line.push_back(&o);
    }
    std::sort(line.begin(), line.end(), [](const auto* a, const auto* b) { return a->x < b->x; });
    QStringList texts;
    for (const auto* o : line)
        texts << o->text.trimmed();
    return texts.join(QLatin1Char(' '));
}

} // namespace layout

// The faults of the rules above on every page of the last job on `s`.
inline std::vector<std::string> CheckLayoutRules(const print::RecordingSurface& s,
                                                 const Geometry& g) {
    using namespace detail;
    using layout::K;
    std::vector<std::string> faults;
    auto fault = [&](int page, const std::string& what) {
        faults.push_back("page " + std::to_string(page) + ": " + what);
    };
    int lastJob = 0;
    for (const auto& o : s.Ops())
        lastJob = std::max(lastJob, o.job);
    std::map<int, std::vector<print::RecordedOp>> pages;
    for (const auto& o : s.Ops())
        if (o.job == lastJob && layout::visible(o))
            pages[o.page].push_back(o);
    const QSet<QString> headings = layout::SectionHeadings();
    const QString valueCaption = PrintLabel(PrintLabelRole::ReplacementValue).trimmed();
    // The pages where a signature block begins: it is drawn there and not on the page before.
    const auto signs = [&pages](int page) {
        const auto it = pages.find(page);
        return it != pages.end() &&
               std::any_of(it->second.begin(), it->second.end(),
                           [](const auto& o) { return o.signature && !o.furniture; });
    };

    for (const auto& [page, ops] : pages) {
        // Text over a picture.
        for (const auto& p : ops) {
            if (p.kind != K::Picture)
                continue;
            for (const auto& t : ops)
                if (t.kind == K::Text && overlaps(extent(t), p.rect))
                    fault(page, describe(t) + " lies over the " + describe(p));
        }
        // A line or a box through the disclaimer: the texts below the body's limit.
        for (const auto& t : ops) {
            if (t.kind != K::Text || t.y < g.bottomLimit - kSlack)
                continue;
            const QRectF text = extent(t);
            for (const auto& o : ops) {
                if (o.kind == K::Line && overlaps(extent(o), text))
                    fault(page, describe(o) + " runs through the disclaimer " + describe(t));
                if (o.kind == K::Box)
                    for (const QRectF& side : layout::boxSides(o))
                        if (overlaps(side, text)) {
                            fault(page,
                                  describe(o) + " runs through the disclaimer " + describe(t));
                            break;
                        }
            }
        }
        // The last line of the body: a section heading alone ends no page.
        double lastY = -1;
        for (const auto& t : ops)
            if (t.kind == K::Text && !t.furniture && t.y < g.bottomLimit - kSlack)
                lastY = std::max(lastY, t.y);
        if (lastY >= 0 && page < int(pages.size())) {
            QStringList line;
            bool headingOnly = true;
            for (const auto& t : ops)
                if (t.kind == K::Text && !t.furniture && std::abs(t.y - lastY) <= kSlack) {
                    line << t.text.trimmed();
                    headingOnly = headingOnly && headings.contains(t.text.trimmed());
                }
            if (headingOnly)
                fault(page, "the page ends with the heading \"" +
                                line.join(QLatin1Char(' ')).toStdString() + "\" alone");
        }
        // The first line of the body: a component's value line (its caption and amount, and
        // nothing of its component beside them) begins no page.
        double firstY = -1;
        for (const auto& o : ops)
            if (!o.furniture && (o.kind == K::Text || o.kind == K::Picture) &&
                (firstY < 0 || extent(o).top() < firstY))
                firstY = extent(o).top();
        bool valueLine = false, valueOnly = true;
        for (const auto& t : ops) {
            if (t.kind != K::Text || t.furniture || std::abs(t.y - firstY) > kSlack)
                continue;
            const QString text = t.text.trimmed();
            valueLine = valueLine || (!valueCaption.isEmpty() && text == valueCaption);
            valueOnly = valueOnly && (text == valueCaption || text.startsWith(CurrencySymbol));
        }
        if (valueLine && valueOnly)
            fault(page, "the value line \"" + valueCaption.toStdString() +
                            "\" begins the page apart from its component");
        // A page of furniture only; or of furniture and the signature block alone.
        // (a structured binding is named to a lambda through a reference of its own)
        const auto& pageOps = ops;
        const auto texts = [&pageOps] {
            QStringList all;
            for (const auto& t : pageOps)
                if (t.kind == K::Text)
                    all << t.text.trimmed();
            return all.join(QStringLiteral("\", \"")).left(120).toStdString();
        };
        if (std::all_of(ops.begin(), ops.end(), [](const auto& o) { return o.furniture; }))
            fault(page, "holds page furniture only: \"" + texts() + "\"");
        else if (signs(page) && std::all_of(ops.begin(), ops.end(), [](const auto& o) {
                     return o.furniture || o.signature;
                 })) {
            static const std::vector<print::RecordedOp> none;
            const auto at = [&pages](int p) -> const std::vector<print::RecordedOp>& {
                const auto it = pages.find(p);
                return it != pages.end() ? it->second : none;
            };
            if (!signs(page - 1)) {
                if (!layout::blockWholeApart(at(page - 1), ops, at(page + 1), g))
                    fault(page, "holds only its furniture and the signature block, which a page "
                                "holds with a line of the body: \"" +
                                    texts() + "\"");
                // The block stands alone, never the body's last line before it: the page
                // before holds more than that line where the body began on an earlier page.
                else if (const QString lone = layout::loneLastLine(at(page - 1), g);
                         !lone.isEmpty() && layout::holdsBody(at(page - 2), g))
                    fault(page - 1, "holds the body's last line \"" + lone.toStdString() +
                                        "\" alone, the signature block on a page of its own");
            } else if (!layout::blockTooTall(pages.at(page - 1), ops, g))
                fault(page, "holds only its furniture and the rest of the signature block, "
                            "which a page holds whole with two lines of the body: \"" +
                                texts() + "\"");
        }
    }
    return faults;
}

} // namespace pagecheck
