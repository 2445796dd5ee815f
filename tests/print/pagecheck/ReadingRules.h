#pragma once
// The page rules of what a client reads, beside those of PageRules.h, LayoutRules.h and
// MoneyRules.h, checked on the recording of a job:
//   - no word is cut over lines unless it is longer than a whole line at the value column (a
//     text that starts left of the value column: than a whole line from where it starts);
//   - no number is cut from its unit or in two ("Max.Diameter-6.4" / "9mm;");
//   - no page ends between an item's subtotal and its total, unless the lines from the one to
//     the other are taller than the room of the page they continue on;
//   - no page holds only its furniture and the closing of a text (its sign-off and the lines
//     merged from placeholders after it: the appraiser, the store's name and address), except
//     where the closing is taller than a page less a line of the body: then the page ends with
//     the body's last line and the sign-off, and the next begins with the signing space whole
//     and the signer (the rest running on from there when a page cannot hold it);
//   - the client's name on a certificate has one blank between its parts, and none before it;
//   - a component's value stands on its caption's line ("Replacement Value:" and the amount).
#include "print/PrintLabelRoles.h"
#include "print/SectionText.h"
#include "tests/print/pagecheck/MoneyRules.h"
#include "tests/print/pagecheck/PageRules.h"

#include <QRegularExpression>
#include <QStringList>

namespace pagecheck {

namespace reading {

using K = print::RecordedOp;

inline bool numberChar(QChar c) { return c.isDigit(); }

// Whether a cut between `before` (the end of a line) and `after` (the start of the next) falls
// inside a number or between a number and its unit.
inline bool cutsNumber(const QString& before, const QString& after) {
    if (before.isEmpty() || after.isEmpty())
        return false;
    const QChar last = before.back();
    const QChar first = after.front();
    if (numberChar(last))
        return first.isDigit() || first.isLetter() || first == QLatin1Char('.') ||
               first == QLatin1Char(',');
    if ((last == QLatin1Char('.') || last == QLatin1Char(',')) && before.size() >= 2 &&
        before.at(before.size() - 2).isDigit())
        return first.isDigit();
    return false;
}

// The texts of a page that are no furniture and not blank, in the order drawn.
inline std::vector<const print::RecordedOp*> bodyTexts(const std::vector<print::RecordedOp>& ops) {
    std::vector<const print::RecordedOp*> texts;
    for (const auto& o : ops)
        if (o.kind == K::Text && !o.furniture && !o.text.trimmed().isEmpty())
            texts.push_back(&o);
    return texts;
}

} // namespace reading

// Words and numbers cut over lines, on every page of the last job on `s`; `source` is the text
// the document was made of (a word cut in two is found in it whole).
inline std::vector<std::string> CheckCutWords(const print::RecordingSurface& s, const Geometry& g,
                                              const QString& source) {
    using namespace detail;
    std::vector<std::string> faults;
    for (int page = 1; page <= s.PagesOfLastJob(); ++page) {
        const std::vector<print::RecordedOp> ops = s.DrawnOnPage(page);
        const auto texts = reading::bodyTexts(ops);
        for (size_t i = 0; i + 1 < texts.size(); ++i) {
            // A chain of pieces: each line ends without a blank and the next (below it, in the
            // same font) starts without one.
            const auto continues = [&](size_t k) {
                const print::RecordedOp& a = *texts[k];
                const print::RecordedOp& b = *texts[k + 1];
                const double line = std::max(1.0, a.y2 - a.y);
                return a.font == b.font && b.y > a.y && b.y <= a.y + 2 * line &&
                       !a.text.back().isSpace() && !b.text.front().isSpace();
            };
            if (!continues(i))
                continue;
            const QString head = lastToken(texts[i]->text);
            QString word = head;
            QStringList pieces = {head};
            size_t k = i + 1;
            for (;; ++k) {
                const QString piece = firstToken(texts[k]->text);
                word += piece;
                pieces << piece;
                // A piece that is the whole line may go on on the line after.
                if (piece != texts[k]->text || k + 1 >= texts.size() || !continues(k))
                    break;
            }
            if (word.size() < 2 || !detail::startsAWordOf(source, word))
                continue;
            const print::RecordedOp& b = *texts[i + 1];
            for (qsizetype p = 0; p + 1 < pieces.size(); ++p)
                if (reading::cutsNumber(pieces.at(p), pieces.at(p + 1))) {
                    faults.push_back("page " + std::to_string(page) + ": the number in \"" +
                                     word.toStdString() + "\" is cut as \"" +
                                     pieces.join(QStringLiteral(" / ")).toStdString() + "\"");
                    break;
                }
            const QFontMetricsF m(print::TwipFont(b.font));
            const double line = g.rightX - std::min(b.x, g.valueColumnX);
            if (m.horizontalAdvance(word) <= line + kSlack)
                faults.push_back("page " + std::to_string(page) + ": \"" + word.toStdString() +
                                 "\" is cut as \"" +
                                 pieces.join(QStringLiteral(" / ")).toStdString() +
                                 "\" although a line at the value column holds it whole");
            i = k - 1; // the chain is told once
        }
    }
    return faults;
}

// A page that ends between an item's subtotal and its total, on the certificate pages of the
// last job on `s`, where the page after could hold the lines from the one to the other.
inline std::vector<std::string> CheckMoneyBlocksWhole(const print::RecordingSurface& s,
                                                      const Geometry& g) {
    using print::RecordedOp;
    std::vector<std::string> faults;
    const QString subTotal = PrintLabel(PrintLabelRole::SubTotal).simplified();
    const QString total = PrintLabel(PrintLabelRole::Total).simplified();
    if (subTotal.isEmpty() || total.isEmpty())
        return faults;
    const auto bottomOf = [](const RecordedOp& o) { return o.y2; };
    bool open = false, totalSeen = false;
    int openPage = 0;
    double openTop = 0, heightBefore = 0, lineHeight = 0;
    for (int page = 1; page <= s.PagesOfLastJob(); ++page) {
        const std::vector<RecordedOp> ops = s.DrawnOnPage(page);
        const auto texts = reading::bodyTexts(ops);
        double pageTop = -1, pageBottom = -1;
        for (const RecordedOp* o : texts) {
            pageTop = pageTop < 0 ? o->y : std::min(pageTop, o->y);
            pageBottom = std::max(pageBottom, bottomOf(*o));
        }
        for (const RecordedOp* o : texts) {
            const QString t = o->text.simplified();
            if (!open) {
                if (t == subTotal) {
                    open = true;
                    totalSeen = false;
                    openPage = page;
                    openTop = o->y;
                    lineHeight = bottomOf(*o) - o->y;
                }
                continue;
            }
            if (t == total) {
                totalSeen = true;
            } else if (totalSeen && money::units(t)) {
                open = false;
                if (openPage != page) {
                    // As one block on this page: its part before the break, a line for the
                    // break, its part here.
                    const double height = heightBefore + lineHeight + (bottomOf(*o) - pageTop);
                    if (height <= g.bottomLimit - pageTop + kSlack)
                        faults.push_back("page " + std::to_string(openPage) +
                                         ": the page ends between the subtotal and the total (" +
                                         std::to_string(int(height)) +
                                         " twips), which the page after holds together");
                }
            }
        }
        // (A block over more than two pages counts the whole of every page between.)
        if (open && openPage == page)
            heightBefore = pageBottom - openTop;
        else if (open && !texts.empty())
            heightBefore += lineHeight + (pageBottom - pageTop);
    }
    return faults;
}

// The closing lines of a text as they print: its last paragraphs made of placeholders only
// (merged: the appraiser, the store's name and address) and the short paragraph before them
// (its sign-off), last first; `signOff` gets the sign-off and `signingSpace` the empty
// paragraphs after it.
inline QStringList ClosingLines(const QString& text, QString* signOff = nullptr,
                                int* signingSpace = nullptr) {
    static const QRegularExpression placeholder(QStringLiteral("<<[^<>]*>>"));
    QStringList paragraphs = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    QStringList closing;
    bool merged = false;
    int empty = 0; // empty paragraphs since the last paragraph with text
    while (!paragraphs.isEmpty()) {
        const QString p = paragraphs.takeLast();
        if (p.trimmed().isEmpty()) {
            ++empty;
            continue;
        }
        QString rest = p;
        rest.remove(placeholder);
        if (p.contains(placeholder) &&
            rest.remove(QRegularExpression(QStringLiteral("[\\s,.;:]"))).isEmpty()) {
            QString value = p;
            qsizetype at = 0;
            QRegularExpressionMatch m;
            while ((at = value.indexOf(placeholder, at, &m)) >= 0) {
                const QString v = PlaceholderValue(FindInsertName(m.captured()));
                value.replace(at, m.capturedLength(), v);
                at += v.size();
            }
            if (!value.trimmed().isEmpty())
                closing << value.trimmed();
            merged = true;
            empty = 0;
            continue;
        }
        if (merged && p.trimmed().size() <= 40) {
            closing << p.trimmed();
            if (signOff != nullptr)
                *signOff = p.trimmed();
            if (signingSpace != nullptr)
                *signingSpace = empty;
        }
        break;
    }
    return closing;
}

// The closing of a text as it prints: its lines (ClosingLines, last first), its sign-off and
// the empty lines after it (the signing space).
struct Closing {
    QStringList lines;
    QString signOff;
    int signingSpace = 0;
};
inline Closing ClosingOf(const QString& text) {
    Closing c;
    c.lines = ClosingLines(text, &c.signOff, &c.signingSpace);
    return c;
}

namespace reading {

// Whether page `page` of `s` begins the rest of a closing of `closings` broken after its
// sign-off, as a closing taller than a page less a line of the body breaks: the page before
// ends with a line of the body and the sign-off; this one begins with the signing space whole
// and the signer; and the closing, from its sign-off, and a line of the body would not fit on
// a page.
inline bool restOfClosing(const print::RecordingSurface& s, int page, const Geometry& g,
                          const std::vector<Closing>& closings) {
    if (page < 2)
        return false;
    const std::vector<print::RecordedOp> before = s.DrawnOnPage(page - 1);
    const std::vector<print::RecordedOp> here = s.DrawnOnPage(page);
    const auto lowest = [](const std::vector<const print::RecordedOp*>& texts) {
        return *std::max_element(texts.begin(), texts.end(),
                                 [](const auto* a, const auto* b) { return a->y < b->y; });
    };
    const auto highest = [](const std::vector<const print::RecordedOp*>& texts) {
        return *std::min_element(texts.begin(), texts.end(),
                                 [](const auto* a, const auto* b) { return a->y < b->y; });
    };
    const auto bodyBefore = bodyTexts(before);
    const auto bodyHere = bodyTexts(here);
    if (bodyBefore.empty() || bodyHere.empty())
        return false;
    const print::RecordedOp& signOff = *lowest(bodyBefore);
    const print::RecordedOp& signer = *highest(bodyHere);
    const double top = highest(bodyBefore)->y;
    const double line = signOff.y2 - signOff.y;
    double end = 0;
    for (const auto* t : bodyHere)
        end = std::max(end, t->y2);
    for (const Closing& c : closings) {
        if (c.signOff.isEmpty() || c.lines.size() < 2 || signOff.text.trimmed() != c.signOff)
            continue;
        // The body's last line, above the sign-off on its page.
        const print::RecordedOp* body = nullptr;
        for (const auto* t : bodyBefore)
            if (t->y < signOff.y - kSlack && (body == nullptr || t->y > body->y) &&
                std::none_of(c.lines.begin(), c.lines.end(),
                             [&](const QString& l) { return l.contains(t->text.trimmed()); }))
                body = t;
        if (body == nullptr)
            continue;
        const bool signerFirst = c.lines.at(c.lines.size() - 2).startsWith(signer.text.trimmed());
        const bool spaceWhole = signer.y >= top + c.signingSpace * line - kSlack;
        // The body's last line, the sign-off and the rest, from the top of a page.
        const double height = (signOff.y2 - body->y) + (end - top);
        if (signerFirst && spaceWhole && height > g.bottomLimit - top + kSlack)
            return true;
    }
    return false;
}

} // namespace reading

// A page of the last job on `s` that holds only its furniture and pieces of `closings` (the
// closings of the texts composed), but for the rest of a closing broken after its sign-off
// (reading::restOfClosing) and the pages it runs on to. Pages with a signature block are the
// signature rule's.
inline std::vector<std::string> CheckClosings(const print::RecordingSurface& s, const Geometry& g,
                                              const std::vector<Closing>& closings) {
    std::vector<std::string> faults;
    QStringList closing;
    for (const Closing& c : closings)
        closing += c.lines;
    // The page before held the rest of a broken closing to its foot (but for the line that goes
    // with the last line of its paragraph).
    bool runsOn = false;
    for (int page = 1; page <= s.PagesOfLastJob(); ++page) {
        const std::vector<print::RecordedOp> ops = s.DrawnOnPage(page);
        bool any = false, only = true;
        QStringList seen;
        for (const auto& o : ops) {
            if (o.furniture)
                continue;
            if (o.signature || o.kind == reading::K::Picture || o.kind == reading::K::Line) {
                only = false;
                break;
            }
            if (o.kind != reading::K::Text || o.text.trimmed().isEmpty())
                continue;
            const QString t = o.text.trimmed();
            any = true;
            seen << t;
            only = only && std::any_of(closing.begin(), closing.end(),
                                       [&](const QString& c) { return c.contains(t); });
        }
        const bool rest = any && only && (runsOn || reading::restOfClosing(s, page, g, closings));
        runsOn = false;
        if (rest) {
            for (const auto* t : reading::bodyTexts(ops))
                runsOn = runsOn || t->y2 + 2 * (t->y2 - t->y) > g.bottomLimit - kSlack;
            continue;
        }
        if (any && only)
            faults.push_back("page " + std::to_string(page) +
                             ": holds only its furniture and the closing \"" +
                             seen.join(QStringLiteral("\", \"")).left(160).toStdString() + "\"");
    }
    return faults;
}

// The client's name after its caption (print label 1) on the pages of the last job on `s`: no
// blank before it and never two in a row.
inline std::vector<std::string> CheckClientLine(const print::RecordingSurface& s) {
    std::vector<std::string> faults;
    const QString caption = PrintLabel(PrintLabelRole::Customer).trimmed();
    if (caption.isEmpty())
        return faults;
    for (int page = 1; page <= s.PagesOfLastJob(); ++page) {
        const std::vector<print::RecordedOp> ops = s.DrawnOnPage(page);
        for (size_t k = 0; k + 1 < ops.size(); ++k) {
            const print::RecordedOp& a = ops[k];
            const print::RecordedOp& b = ops[k + 1];
            if (a.kind != reading::K::Text || b.kind != reading::K::Text ||
                a.text.trimmed() != caption || b.y != a.y)
                continue;
            const QString name = detail::rightTrimmed(b.text);
            if (name.startsWith(QLatin1Char(' ')) || name.contains(QStringLiteral("  ")))
                faults.push_back("page " + std::to_string(page) +
                                 ": the client's name prints as \"" + name.toStdString() + "\"");
        }
    }
    return faults;
}

// A component's value line whose amount is not on its caption's line, on the pages of the last
// job on `s`.
inline std::vector<std::string> CheckValueLines(const print::RecordingSurface& s,
                                                const Geometry& g) {
    std::vector<std::string> faults;
    const QString caption = PrintLabel(PrintLabelRole::ReplacementValue).trimmed();
    if (caption.isEmpty())
        return faults;
    // The amounts end where the widest amount (the grand total) would.
    double widest = 0;
    for (int page = 1; page <= s.PagesOfLastJob(); ++page)
        for (const print::RecordedOp& o : s.DrawnOnPage(page))
            if (o.kind == reading::K::Text && money::units(o.text))
                widest = std::max(widest, o.x2 - o.x);
    for (int page = 1; page <= s.PagesOfLastJob(); ++page) {
        const std::vector<print::RecordedOp> ops = s.DrawnOnPage(page);
        const auto texts = reading::bodyTexts(ops);
        for (size_t k = 0; k < texts.size(); ++k) {
            if (texts[k]->text.trimmed() != caption)
                continue;
            const print::RecordedOp* amount = k + 1 < texts.size() ? texts[k + 1] : nullptr;
            // The line before it on the page: the value follows it, not a picture's height
            // lower.
            if (k > 0 && texts[k - 1]->page == texts[k]->page && texts[k - 1]->y < texts[k]->y) {
                const double line = texts[k]->y2 - texts[k]->y;
                if (texts[k]->y - texts[k - 1]->y > 2.5 * line)
                    faults.push_back("page " + std::to_string(page) + ": the value line at (" +
                                     std::to_string(int(texts[k]->x)) + ", " +
                                     std::to_string(int(texts[k]->y)) +
                                     ") stands far below its component's last line \"" +
                                     texts[k - 1]->text.left(40).toStdString() + "\"");
            }
            // (A caption and amount wider than the text area take a line each.)
            const auto tooWide = [&] {
                return amount->y > texts[k]->y &&
                       amount->y - texts[k]->y <= 1.5 * (amount->y2 - amount->y) &&
                       (texts[k]->x2 - texts[k]->x) + widest > g.rightX - g.leftX;
            };
            if (amount == nullptr || !money::units(amount->text) ||
                (std::abs(amount->y - texts[k]->y) > kSlack && !tooWide()))
                faults.push_back("page " + std::to_string(page) + ": the value caption at (" +
                                 std::to_string(int(texts[k]->x)) + ", " +
                                 std::to_string(int(texts[k]->y)) + ") stands without its amount" +
                                 (amount ? " (next: \"" + amount->text.toStdString() + "\" at " +
                                               std::to_string(int(amount->y)) + ")"
                                         : std::string()));
        }
    }
    return faults;
}

} // namespace pagecheck
