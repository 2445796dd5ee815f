#pragma once
// The money rules of the page check, read from the recording of a job as a reader reads the
// pages:
//   - on a certificate, an item's printed amounts (component values, the value of items not
//     priced one by one, additional costs) add up to its printed subtotal, and the subtotal and
//     the taxes to its printed total (without a subtotal, the amounts themselves);
//   - a combined certificate's total is the sum of its items' printed totals, and the sum of the
//     amounts of its summary lines;
//   - the price an item was sold for prints whole after its caption;
//   - in the list report every amount prints whole: the full amount of its row.
// An amount is a text of its own that reads as CurrencySymbol followed by a number; its caption
// is the text drawn just before it.
#include "core/modService.h"
#include "print/PrintLabelRoles.h"
#include "print/RecordingSurface.h"
#include "print/modPrint.h"

#include <QString>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace pagecheck {

namespace money {

// The amount of a printed money text in units of its last decimal (cents), or none when the
// text is no whole amount of the money format (a sentence's "$12.50," is none: no thousands
// separator follows the decimals).
inline std::optional<int64_t> units(const QString& printed) {
    const QString t = printed.trimmed();
    if (!t.startsWith(CurrencySymbol))
        return std::nullopt;
    QString digits;
    int decimals = -1;
    for (QChar c : t.mid(CurrencySymbol.size())) {
        if (c.isDigit()) {
            digits += c;
            if (decimals >= 0)
                ++decimals;
        } else if (QString(c) == DecimalSeparator && decimals < 0) {
            decimals = 0;
        } else if (QString(c) != ThousandsSeparator || decimals >= 0) {
            return std::nullopt;
        }
    }
    if (digits.isEmpty() || std::max(decimals, 0) != MoneyDecimals())
        return std::nullopt;
    bool ok = false;
    const qlonglong value = digits.toLongLong(&ok);
    return ok ? std::optional<int64_t>(value) : std::nullopt;
}

inline std::string text(int64_t units) { return FormatMoney(AmountOfUnits(units)).toStdString(); }

// The item number of `itemNumbers` a printed text names (the number alone, or ending a text
// such as a page's header), or none.
inline QString itemNumberIn(const QString& text, const QStringList& itemNumbers) {
    for (const QString& n : itemNumbers)
        if (!n.isEmpty() && (text == n || text.endsWith(QLatin1Char(' ') + n)))
            return n;
    return QString();
}

} // namespace money

// The faults of the money of the certificate pages of the last job on `s`. An item's sum
// starts where a text names another of `itemNumbers` than the one named last: an item of one
// priced line prints no total, and its line is none of the next item's.
inline std::vector<std::string> CheckCertificateMoney(const print::RecordingSurface& s,
                                                      const QStringList& itemNumbers = {}) {
    using print::RecordedOp;
    namespace R = PrintLabelRole;
    std::vector<std::string> faults;
    const auto label = [](int role) { return PrintLabel(role).simplified(); };
    const QString lineCaptions[] = {label(R::ReplacementValue),
                                    label(R::ItemsNotPricedIndividually),
                                    label(R::AdditionalValueCost)};
    const QString taxes[] = {label(R::Tax), label(R::LocalTax)};
    const QString subTotal = label(R::SubTotal);
    const QString total = label(R::Total);
    const QString combinedTotal = label(R::TotalValueOfItems);
    const QString soldFor = label(R::ItemSoldByUsFor);
    // A caption may be drawn in pieces (a narrow page wraps it, also over a page break): it is
    // the end of the texts drawn since the amount before, or its last piece ends the label.
    const auto endsWith = [](const QString& caption, const QString& label) {
        return !label.isEmpty() && (caption == label || caption.endsWith(QLatin1Char(' ') + label));
    };
    const auto isTax = [&](const QString& caption) {
        if (!caption.endsWith(QStringLiteral("%):")))
            return false;
        const qsizetype open = caption.lastIndexOf(QLatin1Char('('));
        const QString head = caption.left(open).simplified();
        return head.isEmpty() || std::any_of(std::begin(taxes), std::end(taxes),
                                             [&](const QString& t) { return endsWith(head, t); });
    };
    enum class Kind { Line, SubTotal, Total, Combined, SoldFor, Other };
    const auto kindOf = [&](const QString& caption, const QString& piece) {
        const auto isLine = [&](const QString& c) {
            return std::any_of(std::begin(lineCaptions), std::end(lineCaptions),
                               [&](const QString& l) { return endsWith(c, l); });
        };
        if (endsWith(caption, subTotal))
            return Kind::SubTotal;
        if (isLine(caption) || isTax(caption) || isTax(piece))
            return Kind::Line;
        if (endsWith(caption, total))
            return Kind::Total;
        if (endsWith(caption, combinedTotal))
            return Kind::Combined;
        if (endsWith(caption, soldFor))
            return Kind::SoldFor;
        // The last piece of a caption broken over a line or a page.
        const auto pieceOf = [&](const QString& l) {
            return !piece.isEmpty() && piece.size() < l.size() && endsWith(l, piece);
        };
        if (pieceOf(subTotal))
            return Kind::SubTotal;
        if (std::any_of(std::begin(lineCaptions), std::end(lineCaptions), pieceOf))
            return Kind::Line;
        if (pieceOf(combinedTotal))
            return Kind::Combined;
        if (pieceOf(soldFor))
            return Kind::SoldFor;
        return Kind::Other;
    };

    int64_t running = 0; // the item's amounts since its start or its subtotal
    int lines = 0;
    std::vector<int64_t> itemTotals;
    std::vector<int64_t> summaryAmounts;
    QString caption; // the texts drawn since the amount before
    QString piece;   // the text drawn last
    // The same texts read with a word cut over two lines whole again: a line that ends inside
    // a word (no blank after it) goes on with the next ("individuall" / "y:", or the stop
    // alone, "individually" / ":", a fault of its own the keep rules report).
    QString joined;
    QString drawnLast; // the last text as drawn, its trailing blank kept
    QString item;      // the item number named last
    for (int page = 1; page <= s.PagesOfLastJob(); ++page) {
        // A caption that ends a page is the caption of the first amount of the next, after its
        // header.
        const QString captionBefore = caption;
        const QString pieceBefore = piece;
        bool firstAmount = true;
        for (const RecordedOp& o : s.DrawnOnPage(page)) {
            if (o.kind != RecordedOp::Text || o.text.trimmed().isEmpty())
                continue;
            const std::optional<int64_t> amount = money::units(o.text);
            if (!amount) {
                if (const QString n = money::itemNumberIn(o.text.simplified(), itemNumbers);
                    !n.isEmpty() && n != item) {
                    item = n;
                    running = 0;
                    lines = 0;
                }
                // The sale price follows its caption whole, as one text.
                if (endsWith(caption, soldFor))
                    faults.push_back("page " + std::to_string(page) + ": the sale price after \"" +
                                     soldFor.toStdString() + "\" is not printed whole: \"" +
                                     o.text.simplified().toStdString() + "\"");
                caption = (caption + QLatin1Char(' ') + o.text).simplified().right(400);
                piece = o.text.simplified();
                const bool cut = !drawnLast.isEmpty() && drawnLast.back().isLetter() &&
                                 (o.text.front().isLetter() ||
                                  QStringLiteral(".,;:!?").contains(o.text.front()));
                joined = (joined + (cut ? QString() : QStringLiteral(" ")) + o.text)
                             .simplified()
                             .right(400);
                drawnLast = o.text;
                continue;
            }
            const std::string where = " (page " + std::to_string(page) + ")";
            Kind kind = kindOf(caption, piece);
            if (kind == Kind::Other)
                kind = kindOf(joined, QString());
            if (kind == Kind::Other && firstAmount && !pieceBefore.isEmpty())
                kind = kindOf(captionBefore, pieceBefore);
            firstAmount = false;
            switch (kind) {
            case Kind::SubTotal:
                if (lines > 0 && running != *amount)
                    faults.push_back("the printed lines add up to " + money::text(running) +
                                     ", the subtotal prints " + money::text(*amount) + where);
                running = *amount;
                lines = 1;
                break;
            case Kind::Line:
                running += *amount;
                ++lines;
                break;
            case Kind::Total:
                if (lines > 0 && running != *amount)
                    faults.push_back("the printed lines add up to " + money::text(running) +
                                     ", the total prints " + money::text(*amount) + where);
                itemTotals.push_back(*amount);
                // The summary's lines follow the last item's total (an amount of the cover
                // letter before the items, alone on its line, is none of them).
                summaryAmounts.clear();
                running = 0;
                lines = 0;
                break;
            case Kind::Combined: {
                int64_t items = 0, summary = 0;
                for (int64_t t : itemTotals)
                    items += t;
                for (int64_t t : summaryAmounts)
                    summary += t;
                // (An item of one value prints no total of its own: its items' totals are then
                // not all there, and the summary's lines stand for them.)
                if (itemTotals.size() > 1 && itemTotals.size() == summaryAmounts.size() &&
                    items != *amount)
                    faults.push_back("the items' totals add up to " + money::text(items) +
                                     ", the combined total prints " + money::text(*amount) + where);
                if (!summaryAmounts.empty() && summary != *amount)
                    faults.push_back("the summary lines add up to " + money::text(summary) +
                                     ", the combined total prints " + money::text(*amount) + where);
                break;
            }
            case Kind::SoldFor:
                break;
            case Kind::Other:
                summaryAmounts.push_back(*amount); // a summary line: the item's total
                break;
            }
            caption.clear();
            piece.clear();
            joined.clear();
            drawnLast.clear();
        }
    }
    return faults;
}

// The faults of the money blocks of the certificate pages of the last job on `s`: an item's
// block, from its subtotal (or its total, without one) to its total's amount, stands whole on
// one page, or every page it continues on names its item: holds a text with the item's number
// (the last of `itemNumbers` printed before the block).
inline std::vector<std::string> CheckMoneyBlocks(const print::RecordingSurface& s,
                                                 const QStringList& itemNumbers) {
    using print::RecordedOp;
    namespace R = PrintLabelRole;
    std::vector<std::string> faults;
    const QString subTotal = PrintLabel(R::SubTotal).simplified();
    const QString total = PrintLabel(R::Total).simplified();
    const auto numberIn = [&itemNumbers](const QString& text) {
        return money::itemNumberIn(text, itemNumbers);
    };
    QString item;       // the number printed last
    int blockStart = 0; // the page of the open block's first line; 0: none open
    QString blockItem;  // its item
    bool totalSeen = false;
    for (int page = 1; page <= s.PagesOfLastJob(); ++page) {
        const std::vector<RecordedOp> ops = s.DrawnOnPage(page);
        QStringList texts;
        for (const RecordedOp& o : ops)
            if (o.kind == RecordedOp::Text)
                texts << o.text;
        // A page the open block continues on names its item.
        if (blockStart != 0 && !blockItem.isEmpty() &&
            std::none_of(texts.begin(), texts.end(),
                         [&](const QString& t) { return numberIn(t.simplified()) == blockItem; }))
            faults.push_back("page " + std::to_string(page) + ": the money of item " +
                             blockItem.toStdString() + " continues from page " +
                             std::to_string(blockStart) + " and the page does not name the item");
        for (const QString& text : texts) {
            const QString t = text.simplified();
            if (t.isEmpty())
                continue;
            if (blockStart == 0) {
                if (const QString n = numberIn(t); !n.isEmpty())
                    item = n;
                if (t == subTotal || t == total) {
                    blockStart = page;
                    blockItem = item;
                    totalSeen = t == total;
                }
                continue;
            }
            if (t == total) {
                totalSeen = true;
            } else if (totalSeen && money::units(t)) {
                blockStart = 0; // the total's amount ends the block
                totalSeen = false;
            }
        }
        // A block still open at the page's end goes on on the next page.
    }
    return faults;
}

// The faults of the amounts of the list report (the last job on `s`): every text that begins
// with CurrencySymbol is `amount` whole.
inline std::vector<std::string> CheckListAmounts(const print::RecordingSurface& s,
                                                 const QString& amount) {
    using print::RecordedOp;
    std::vector<std::string> faults;
    int seen = 0;
    for (int page = 1; page <= s.PagesOfLastJob(); ++page)
        for (const RecordedOp& o : s.DrawnOnPage(page)) {
            if (o.kind != RecordedOp::Text || !o.text.trimmed().startsWith(CurrencySymbol))
                continue;
            ++seen;
            if (o.text.trimmed() != amount)
                faults.push_back("the amount " + amount.toStdString() + " prints as \"" +
                                 o.text.toStdString() + "\" (page " + std::to_string(page) + ")");
        }
    if (seen == 0)
        faults.push_back("the list report prints no amount");
    return faults;
}

} // namespace pagecheck
