#pragma once
// The rules of what a page keeps together, checked on the recording of a job beside those of
// PageRules.h, LayoutRules.h and ReadingRules.h:
//   - no page ends with a line of captions alone (a caption, a section heading, a combined
//     certificate's item number behind its caption; not a section text's word that runs on),
//     nor with an item's number alone: what they caption or open follows them on their page;
//   - the summary's descriptions run in a column of two thirds of the text area: no line of one
//     breaks before a word that its column holds, and a paragraph's last line in the column
//     never starts a page alone after more than one line of its paragraph;
//   - no text starts left of the text area;
//   - a gem diagram is followed on its page by its stone's first line, and a photo stands on
//     the page of its item's heading;
//   - no page begins with an amount: an amount stays on the page of its caption or number;
//   - no page holds a single word and its furniture alone (but a signature block whole on a
//     page of its own, LayoutRules.h);
//   - no sentence reads "):." (the caption of a merged description that is empty);
//   - no line begins with a stop cut from the word at the end of the line above.
#include "print/PrintLabelRoles.h"
#include "print/ComponentSections.h"
#include "tests/print/pagecheck/LayoutRules.h"
#include "tests/print/pagecheck/MoneyRules.h"
#include "tests/print/pagecheck/PageRules.h"

#include <QRegularExpression>
#include <QSet>
#include <functional>

namespace pagecheck {

namespace keeps {

using K = print::RecordedOp;

// The texts of one line of a page's body.
struct Line {
    double y = 0;
    std::vector<const K*> texts;
};

inline bool inked(const K& o) { return o.kind == K::Text && !o.text.trimmed().isEmpty(); }

// The lines of the body of a page (no furniture; above the disclaimer), top to bottom.
inline std::vector<Line> bodyLines(const std::vector<K>& ops, const Geometry& g) {
    std::vector<Line> lines;
    for (const K& o : ops) {
        if (o.furniture || !inked(o) || o.y >= g.bottomLimit - kSlack)
            continue;
        auto it = std::find_if(lines.begin(), lines.end(),
                               [&](const Line& l) { return std::abs(l.y - o.y) <= kSlack; });
        if (it == lines.end()) {
            lines.push_back({o.y, {}});
            it = lines.end() - 1;
        }
        it->texts.push_back(&o);
    }
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.y < b.y; });
    for (Line& l : lines)
        std::sort(l.texts.begin(), l.texts.end(),
                  [](const K* a, const K* b) { return a->x < b->x; });
    return lines;
}

inline QString joined(const Line& line) {
    QStringList all;
    for (const K* t : line.texts)
        all << t->text.trimmed();
    return all.join(QLatin1Char(' '));
}

// Every caption the certificates print: the print labels (but "gemstones", a word inside a
// metal's weight, which the texts of the sections use as well), and the item numbers of a
// combined certificate behind their caption.
inline QSet<QString> captions(const QStringList& itemNumbers) {
    QSet<QString> all;
    for (qsizetype k = 0; k < PrintLabels.size(); ++k)
        if (k != PrintLabelRole::GemstonesWord && !PrintLabels.at(k).trimmed().isEmpty())
            all.insert(PrintLabels.at(k).trimmed());
    const QString numberCaption = RightTrimmed(PrintLabel(PrintLabelRole::MultiItemSummary));
    if (itemNumbers.size() > 1)
        for (const QString& n : itemNumbers)
            all.insert((numberCaption + QLatin1Char(' ') + n).trimmed());
    return all;
}

// Where a summary description's line may end, from x: two thirds into the text area, or the
// right edge where that would leave less than a quarter of the room.
inline double summaryColumnEnd(const Geometry& g, double x) {
    const double twoThirds = g.leftX + (g.rightX - g.leftX) * 2 / 3;
    return twoThirds - x < (g.rightX - x) / 4 ? g.rightX : twoThirds;
}

} // namespace keeps

// The faults of the rules above on the last job on `s`; `itemNumbers` are the certificate
// numbers of its items, `source` the text the documents were made of, `isPhoto` tells the
// item's photos among the pictures.
inline std::vector<std::string>
CheckKeeps(const print::RecordingSurface& s, const Geometry& g, const QStringList& itemNumbers,
           const QString& source, const std::function<bool(const print::RecordedOp&)>& isPhoto) {
    using keeps::K;
    std::vector<std::string> faults;
    const auto fault = [&](int page, const std::string& what) {
        faults.push_back("page " + std::to_string(page) + ": " + what);
    };
    const int pageCount = s.PagesOfLastJob();
    std::vector<std::vector<K>> pages(size_t(pageCount) + 1);
    std::vector<K> all; // the job's drawing, in order
    for (int page = 1; page <= pageCount; ++page) {
        pages[size_t(page)] = s.DrawnOnPage(page);
        all.insert(all.end(), pages[size_t(page)].begin(), pages[size_t(page)].end());
    }
    const QSet<QString> captions = keeps::captions(itemNumbers);
    // The section texts (cover letter, limiting conditions, appendix) as written.
    std::vector<const QString*> sections = {&CoverLetterText, &AppendixText};
    for (const QString& t : LimitingConditionsTexts)
        sections.push_back(&t);
    static const QRegularExpression colonStop(QStringLiteral("\\):\\s*\\."));

    // The summary: from the page of its first line (the first item's number alone) to the page
    // of its item count.
    int summaryFrom = 0, summaryTo = 0;
    if (itemNumbers.size() > 1) {
        const QString count = PrintLabel(PrintLabelRole::NumberOfItems).trimmed();
        for (int page = 1; page <= pageCount; ++page)
            for (const K& o : pages[size_t(page)]) {
                if (o.furniture || o.kind != K::Text)
                    continue;
                if (summaryFrom == 0 && o.text.trimmed() == itemNumbers.front())
                    summaryFrom = page;
                if (summaryFrom != 0 && summaryTo == 0 && o.text.trimmed() == count)
                    summaryTo = page;
            }
    }

    // The text printed last before, on a line above (the page before's last, at a page's top).
    const K* above = nullptr;
    // The summary's description lines of the page before, and its last line's first text.
    std::vector<const K*> describedBefore;
    const K* footBefore = nullptr;
    for (int page = 1; page <= pageCount; ++page) {
        const std::vector<K>& ops = pages[size_t(page)];
        const std::vector<keeps::Line> lines = keeps::bodyLines(ops, g);
        // A line of captions alone ends no page.
        if (page < pageCount && !lines.empty()) {
            const keeps::Line& last = lines.back();
            // (A caption prints in its own font, not the Text element's: a description's line
            // that reads like one is no caption.)
            const auto textFont = [](const print::FontSpec& f) {
                return f.name == TextElement.FontName && f.size == TextElement.FontSize &&
                       f.bold == (TextElement.FontBold != 0) &&
                       f.italic == (TextElement.FontItalic != 0);
            };
            const bool fontsAlike =
                textFont({LabelElement.FontName, LabelElement.FontSize, LabelElement.FontBold != 0,
                          LabelElement.FontItalic != 0, false});
            // Nor is the head of a word cut over the page ("Length-" / "18.5in;" of a
            // description's "Length-18.5in;"), where captions print in the Text element's font.
            const std::vector<keeps::Line> nextLines = keeps::bodyLines(pages[size_t(page + 1)], g);
            const auto cutHead = [&](const K* t) {
                if (nextLines.empty() || nextLines.front().texts.empty() || t->text.isEmpty() ||
                    t->text.back().isSpace())
                    return false;
                const QString tail = nextLines.front().texts.front()->text;
                return !tail.isEmpty() && !tail.front().isSpace() &&
                       detail::startsAWordOf(source,
                                             detail::lastToken(t->text) + detail::firstToken(tail));
            };
            // Nor is a word of a section text that runs on with it to the next page ("metals and
            // gemstones" / "change, and"), where a print label has the word's text.
            const auto runsOn = [&](const K* t) {
                if (nextLines.empty() || nextLines.front().texts.empty())
                    return false;
                const QString words = detail::lastToken(detail::rightTrimmed(t->text)) +
                                      QLatin1Char(' ') +
                                      detail::firstToken(nextLines.front().texts.front()->text);
                return std::any_of(sections.begin(), sections.end(),
                                   [&words](const QString* text) { return text->contains(words); });
            };
            if (std::all_of(last.texts.begin(), last.texts.end(), [&](const K* t) {
                    return !t->signature && captions.contains(t->text.trimmed()) &&
                           (fontsAlike || !textFont(t->font)) && !cutHead(t) && !runsOn(t);
                }))
                fault(page, "ends with the caption \"" + keeps::joined(last).toStdString() +
                                "\" alone, what it captions on the next page");
            // An item's number opens its item: never alone at a page's foot.
            if (last.texts.size() == 1 && itemNumbers.contains(last.texts.front()->text.trimmed()))
                fault(page, "ends with the item number \"" + keeps::joined(last).toStdString() +
                                "\" alone, its item on the next page");
        }
        // No page begins with an amount.
        if (!lines.empty() &&
            std::all_of(lines.front().texts.begin(), lines.front().texts.end(),
                        [](const K* t) { return money::units(t->text).has_value(); }))
            fault(page, "begins with the amount \"" + keeps::joined(lines.front()).toStdString() +
                            "\", apart from its caption or number on the page before");
        // No page of one word.
        if (lines.size() == 1 && keeps::joined(lines.front()).split(QLatin1Char(' ')).size() == 1 &&
            !layout::blockWholeApart(pages[size_t(page - 1)], ops,
                                     page < pageCount ? pages[size_t(page + 1)] : pages[0], g))
            fault(page, "holds its furniture and the one word \"" +
                            keeps::joined(lines.front()).toStdString() + "\" alone");
        for (const K& o : ops) {
            if (o.kind != K::Text)
                continue;
            // A word keeps its stop: no line begins with the stop cut from the word above it
            // ("cathedral-set" / ".").
            if (!o.furniture && keeps::inked(o)) {
                const QString t = o.text.trimmed();
                if (above != nullptr && (o.page > above->page || o.y > above->y + kSlack) &&
                    QStringLiteral(".,;:!?").contains(t.front()) &&
                    !above->text.endsWith(QLatin1Char(' ')) &&
                    (source.contains(detail::lastToken(above->text) + t.front()) ||
                     std::any_of(PrintLabels.begin(), PrintLabels.end(), [&](const QString& l) {
                         return l.contains(detail::lastToken(above->text) + t.front());
                     })))
                    fault(page, "a line begins with \"" + t.left(20).toStdString() +
                                    "\", the stop of \"" +
                                    detail::lastToken(above->text).toStdString() +
                                    "\" on the line above");
                above = &o;
            }
            // Nothing left of the text area.
            const QRectF ink = detail::extent(o);
            if (!ink.isNull() && ink.left() < g.leftX - kSlack)
                fault(page, detail::describe(o) + " starts " +
                                std::to_string(int(g.leftX - ink.left())) +
                                " twips left of the text area");
            if (!o.furniture && colonStop.match(o.text).hasMatch())
                fault(page, "reads \"" + o.text.trimmed().left(80).toStdString() +
                                "\": a caption before an empty value");
        }
        // The summary's descriptions in their column.
        if (summaryFrom != 0 && page >= summaryFrom && page <= std::max(summaryFrom, summaryTo)) {
            std::vector<const K*> described;
            for (const keeps::Line& l : lines)
                for (const K* t : l.texts)
                    if (t == l.texts.front() && std::abs(t->x - g.valueColumnX) <= kSlack &&
                        source.contains(detail::rightTrimmed(t->text).trimmed()))
                        described.push_back(t);
            // A description's last line never starts a page alone where the line before it
            // is not its paragraph's first (that line goes with it), unless it runs on past
            // its column.
            if (!described.empty() && !lines.empty() &&
                lines.front().texts.front() == described.front() && describedBefore.size() >= 2 &&
                describedBefore.back() == footBefore) {
                const K& top = *described.front();
                const K& last = *describedBefore.back();
                const K& second = *describedBefore[describedBefore.size() - 2];
                const double line = top.y2 - top.y;
                // `b` continues the paragraph of `a` (a line broken at a blank ends with it).
                const auto continues = [&source](const K& a, const K& b) {
                    return a.font == b.font && a.text.endsWith(QLatin1Char(' ')) &&
                           source.contains(detail::rightTrimmed(a.text) + QLatin1Char(' ') +
                                           detail::firstToken(b.text));
                };
                const bool secondAbove = last.y > second.y && last.y - second.y <= 1.5 * line;
                const bool endsParagraph =
                    !top.text.endsWith(QLatin1Char(' ')) &&
                    (described.size() < 2 || described[1]->y - top.y > 1.5 * line);
                const QFontMetricsF m(print::TwipFont(top.font));
                const bool inColumn = top.x + m.horizontalAdvance(detail::rightTrimmed(top.text)) <=
                                      keeps::summaryColumnEnd(g, top.x) + kSlack;
                if (continues(last, top) && secondAbove && continues(second, last) &&
                    endsParagraph && inColumn)
                    fault(page, "begins with the summary description's last line \"" +
                                    top.text.trimmed().left(40).toStdString() +
                                    "\" alone, the rest of its paragraph on the page before");
            }
            describedBefore = described;
            for (size_t k = 0; k + 1 < described.size(); ++k) {
                const K& a = *described[k];
                const K& b = *described[k + 1];
                const double line = a.y2 - a.y;
                if (!(a.font == b.font) || b.y <= a.y || b.y - a.y > 1.5 * line)
                    continue;
                // A line broken at a blank ends with it: one without ends its paragraph (or is
                // cut, which the cut rules judge), at a page's top as anywhere.
                if (!a.text.endsWith(QLatin1Char(' ')))
                    continue;
                const QString joinedWords =
                    detail::rightTrimmed(a.text) + QLatin1Char(' ') + detail::firstToken(b.text);
                // Read with the line before (as printed: a line broken at a blank ends with
                // it), so that the same words in another description, or elsewhere in this one,
                // do not hide a paragraph's end.
                QString phrase = joinedWords;
                if (k > 0) {
                    const K& before = *described[k - 1];
                    if (before.font == a.font && a.y > before.y && a.y - before.y <= 1.5 * line)
                        phrase = before.text + joinedWords;
                }
                if (!source.contains(phrase.trimmed()))
                    continue; // a paragraph ends there
                // (Held by the column with a twip to spare: the wrap's column ends at a whole
                // twip, and words that pass its end by a rounding are rightly on the next line.)
                const QFontMetricsF m(print::TwipFont(a.font));
                if (a.x + m.horizontalAdvance(joinedWords) <=
                    keeps::summaryColumnEnd(g, a.x) - kSlack)
                    fault(page, "the summary's description breaks before \"" +
                                    detail::firstToken(b.text).toStdString() +
                                    "\", which its column holds after \"" +
                                    detail::rightTrimmed(a.text).right(30).toStdString() + "\"");
            }
        } else {
            describedBefore.clear();
        }
        footBefore = lines.empty() ? nullptr : lines.back().texts.front();
    }

    // A picture with its text.
    for (size_t k = 0; k < all.size(); ++k) {
        const K& p = all[k];
        if (p.kind != K::Picture || p.furniture)
            continue;
        const auto next = std::find_if(all.begin() + ptrdiff_t(k) + 1, all.end(),
                                       [](const K& o) { return !o.furniture && keeps::inked(o); });
        // (A photo's item may have no description: what follows it is the next section.)
        if (!isPhoto(p) && next != all.end() && next->page != p.page)
            fault(p.page, std::string(isPhoto(p) ? "a photo" : "a diagram") + " at (" +
                              std::to_string(int(p.rect.left())) + ", " +
                              std::to_string(int(p.rect.top())) + ") ends the page, its text (\"" +
                              next->text.trimmed().left(40).toStdString() + "\") on the next");
        if (!isPhoto(p))
            continue;
        const auto before =
            std::find_if(std::make_reverse_iterator(all.begin() + ptrdiff_t(k)), all.rend(),
                         [](const K& o) { return !o.furniture && keeps::inked(o); });
        if (before != all.rend() && before->page != p.page)
            fault(p.page, "a photo at (" + std::to_string(int(p.rect.left())) + ", " +
                              std::to_string(int(p.rect.top())) +
                              ") begins the page, its item's heading (\"" +
                              before->text.trimmed().left(40).toStdString() +
                              "\") on the page before");
    }
    return faults;
}

} // namespace pagecheck
