#pragma once
// The page check as a property, the fixture: page setups drawn at random from the range the
// setup program accepts (Letter and A4, both orientations, inches and centimetres, margins up
// to the limit of two inches of room, fonts of 8 to 12 pt, frames 0 to 7, every logo
// alignment, store names of 0 to 54 characters, subtitle indents of 0 to 1.5 in, every
// signature line style) and an item drawn at random for each (every kind of component, long
// descriptions with measurements, photos, costs and taxes), the whole document composed and
// held to every page rule. The wider range (`wide`) adds Legal paper, fonts to 20 pt in three
// families, combined certificates of up to six items with their summary and cover letter, and
// the rules of what a page keeps together (KeepRules.h). Each seed is named in its faults;
// QUILLON_PAGECHECK_SEEDS=first[-last] runs those seeds instead of the suite's.
// QUILLON_PAGECHECK_PNG=folder with QUILLON_PAGECHECK_PAGES=first[-last] paints those pages.
#include "tests/print/pagecheck/KeepRules.h"
#include "tests/print/pagecheck/LayoutRules.h"
#include "tests/print/pagecheck/MoneyRules.h"
#include "tests/print/pagecheck/PageDocuments.h"
#include "tests/print/pagecheck/ReadingRules.h"

#include <QPainter>
#include <cstdlib>
#include <random>

namespace pagecheck {

class RandomSetups : public Documents {
protected:
    // The wider range: Letter, A4 and Legal, fonts of 8 to 20 pt in three families, margins up
    // to 2.5 in or at the limit, one to six items (two or more: a combined certificate with its
    // summary), amounts to hundreds of millions, items without a description.
    bool wide = false;

    // A number in [0, n).
    uint32_t pick(uint32_t n) { return n == 0 ? 0 : uint32_t(rng() % n); }
    bool chance(uint32_t inN) { return pick(inN) == 0; }
    // A number in [low, high], to the thousandth.
    double between(double low, double high) {
        return low + (high - low) * double(pick(1001)) / 1000.0;
    }

    QString text(int length, const QStringList& pool) {
        QString out;
        while (out.size() < length)
            out += (out.isEmpty() ? QString() : QStringLiteral(" ")) + pool.at(pick(pool.size()));
        return out.left(length).trimmed();
    }

    // A description of up to `most` characters: words of the trade, long ones and measurements
    // among them, in sentences and now and then paragraphs.
    QString description(int most) {
        static const QStringList pool = {
            "filigree",
            "Numbering System: Roman Numerals",
            "Max.Diameter-6.49mm;",
            "Min.Diameter-6.41mm;",
            "Depth-3.98mm;",
            "14.2x10.1x6.3mm",
            "hand-engraved",
            "cathedral-set",
            "approximately",
            "chrysoberyl",
            "cat's-eye",
            "milgrain",
            "conductivity",
            "Length-18.5in;",
            "Width-2.4mm;",
            "4.6 dwt",
            "Victorian-era",
            "interchangeable",
            "0.45ct",
            "with",
            "and",
            "a",
            "the",
            "of",
            "set",
            "in",
            "platinum",
            "yellow",
            "gold",
            "brilliant",
            "prong",
            "bezel",
            "Additional",
            "cultured",
            "fluorescence:",
            "none;",
            "polish",
        };
        const int length = int(pick(uint32_t(most) + 1));
        QString out;
        while (out.size() < length) {
            out += pool.at(pick(pool.size()));
            out += chance(9) ? (chance(3) ? QStringLiteral(".\r\n") : QStringLiteral(". "))
                             : QStringLiteral(" ");
        }
        out = out.left(length).trimmed();
        note(out);
        return out;
    }

    // The largest value `set` may give (to the thousandth, from `low`) while `room` stays two
    // inches.
    template <typename Set, typename Room>
    static double largest(double low, double high, Set set, Room room) {
        int lo = int(low * 1000), hi = int(high * 1000);
        set(float(low));
        if (room() < kMinimumRoomTwips)
            return low;
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            set(float(mid / 1000.0));
            if (room() >= kMinimumRoomTwips)
                lo = mid;
            else
                hi = mid - 1;
        }
        return lo / 1000.0;
    }

    // A setup of the range, described in `about`.
    void randomSetup(std::string& about) {
        PageSetup s;
        const uint32_t paper = wide ? pick(3) : pick(2);
        s.a4 = wide ? paper == 1 : paper == 0;
        s.legal = paper == 2;
        s.landscape = chance(2);
        s.cm = chance(2);
        s.frame = int16_t(pick(8));
        s.newLine = chance(2);
        const uint32_t sizes = wide ? 13 : 5; // 8 to 12 pt, or to 20 pt
        s.fontSize = float(8 + pick(sizes));
        static const char* const families[] = {"Arial", "Times New Roman", "Courier New"};
        const char* family = wide ? families[pick(3)] : nullptr;
        TextElement.FontName = family ? QString::fromLatin1(family) : shippedTextFont;
        LabelElement.FontName = family ? QString::fromLatin1(family) : shippedLabelFont;
        ApplySetup(s);
        SectionElements = shippedSections;
        PictureElement = shippedPicture;
        StoreLogo = QImage();
        const double unit = s.cm ? 2.54 : 1; // units per inch
        Margins.SubTitle_Indent = float(between(0, 1.5) * unit);
        for (Layout_Rec& e : SectionElements) {
            e.FontSize = float(8 + pick(sizes));
            if (family)
                e.FontName = QString::fromLatin1(family);
        }
        Margins.Signature_Line = int16_t(pick(3));
        const uint32_t logo = pick(4);
        PictureElement.Printme = logo < 3 ? kTrue : kFalse;
        PictureElement.Align = int16_t(logo < 3 ? logo : 0);
        if (logo < 3) {
            QImage image(200 + int(pick(200)), 80 + int(pick(160)), QImage::Format_RGB32);
            image.fill(QColor(20, 60, 120));
            QPainter(&image).fillRect(20, 20, 60, 40, QColor(230, 200, 80));
            StoreLogo = image;
        }
        static const QStringList storeWords = {
            "Harbour", "Street",   "Fine",       "Jewelry", "&",     "Gemological", "Laboratory",
            "of",      "Portland", "Appraisers", "1420",    "Suite", "210,",        "Oregon"};
        CompanyElement.Value = text(int(pick(55)), storeWords);
        AddressElement.Value = text(int(pick(55)), storeWords);
        const bool signedIn = chance(2);
        CurrentVaradazor =
            signedIn ? QStringLiteral("Margaret Okonkwo-Lindqvist, GG, ASA") : QString();
        SignatureElement = shippedSignature;
        if (signedIn)
            SignatureElement.Value = CurrentVaradazor;
        // The margins: each up to what leaves two inches of room, a third of them at the limit;
        // in the wider range each up to 2.5 in, or half the setups all at the limit.
        const double low = s.cm ? 0.65 : 0.25;
        const double longest = s.paperLong() / 1440 * unit;
        const bool allAtLimit = wide && chance(2);
        Margins.Top_Margin = Margins.Bottom_Margin = Margins.Left_Margin = Margins.Right_Margin =
            float(low);
        const auto room = [&] {
            return print::RoomOnPaper(s.paperWidth(), s.paperHeight(), Margins, surface);
        };
        for (float* margin : {&Margins.Left_Margin, &Margins.Right_Margin, &Margins.Top_Margin,
                              &Margins.Bottom_Margin}) {
            const bool width = margin == &Margins.Left_Margin || margin == &Margins.Right_Margin;
            const double most = largest(
                low, longest, [margin](float v) { *margin = v; },
                [&] { return width ? room().width : room().height; });
            if (wide)
                *margin = float(allAtLimit ? most : between(low, std::min(most, 2.5 * unit)));
            else
                *margin = float(chance(3) ? most : between(low, most));
        }
        const print::PageRoom left = room();
        char line[400];
        std::snprintf(
            line, sizeof line,
            "%s %s, %s, margins %.3f/%.3f/%.3f/%.3f (room %.2f x %.2f in), indent "
            "%.3f, %g pt %s(sections %g/%g/%g), frame %d, logo %d, store %d+%d chars, "
            "%s, signature line %d, subtitles %s",
            s.a4      ? "A4"
            : s.legal ? "Legal"
                      : "Letter",
            s.landscape ? "landscape" : "portrait", s.cm ? "cm" : "in", Margins.Left_Margin,
            Margins.Right_Margin, Margins.Top_Margin, Margins.Bottom_Margin, left.width / 1440,
            left.height / 1440, Margins.SubTitle_Indent, s.fontSize,
            family ? (std::string(family) + " ").c_str() : "", SectionElements[0].FontSize,
            SectionElements[1].FontSize, SectionElements[2].FontSize, s.frame, int(logo),
            int(CompanyElement.Value.size()), int(AddressElement.Value.size()),
            signedIn ? "signed in" : "nobody signed in", Margins.Signature_Line,
            s.newLine ? "on a new line" : "on the same line");
        about = line;
    }

    // An item of the sample's client: up to three of each kind of component, copies of the
    // sample's with descriptions of their own, photos, costs and taxes; stored.
    // `k`: the item's place in a combined certificate (-1: the certificate's only item).
    int32_t randomItem(uint32_t seed, int k = -1) {
        // The client: now and then without a first name or a middle initial.
        sampleClient = shippedClient;
        if (chance(3))
            sampleClient.txtFirst.clear();
        sampleClient.txtMI = chance(2) ? QStringLiteral("B") : QString();
        load(sampleId);
        Jewelry_Rec& j = CurrentJewelry;
        j.numJewelry_Id = -1;
        j.txtCertNo = k < 0 ? QStringLiteral("R-%1").arg(seed)
                            : QStringLiteral("R-%1-%2").arg(seed).arg(k + 1);
        j.txtDesc = wide && chance(4) ? QString() : description(2000);
        if (wide) {
            static const QStringList kinds = {
                "Brooch",
                "Necklace",
                "Finger Ring",
                "Bracelet",
                "Pendant",
                "Earrings",
                "Convertible pendant brooch with detachable enhancer bail"};
            j.txtJewelry = kinds.at(pick(kinds.size()));
        }
        QImage photo(300 + int(pick(400)), 200 + int(pick(400)), QImage::Format_RGB32);
        photo.fill(kPhotoColor);
        const QString photoPath =
            programDir.file(QStringLiteral("random-photo-%1-%2.png").arg(seed).arg(k + 1));
        photo.save(photoPath, "PNG");
        const uint32_t photos = pick(3);
        j.numPicture = photos >= 1 ? kTrue : kFalse;
        j.txtPicture = photos >= 1 ? photoPath : QString();
        j.numPicture2 = photos >= 2 ? kTrue : kFalse;
        j.txtPicture2 = photos >= 2 ? photoPath : QString();
        MoneySum beforeTax;
        const auto some = [&](auto& components, int16_t& count, uint32_t most, auto describe) {
            const auto first = components.at(1);
            count = int16_t(pick(most + 1));
            components.assign(size_t(count) + 1, {});
            for (int k = 1; k <= count; ++k) {
                auto& c = components[size_t(k)];
                c = first;
                describe(c);
                c.numRetail_Price = price();
                beforeTax.add(c.numRetail_Price);
            }
        };
        some(Watches, WatchCount, 1, [&](Watch_Rec& w) { w.txtDesc = description(300); });
        // Stones with their diagrams now and then, some without a description (their value
        // line then comes while the diagrams stand beside the lines).
        const auto stone = [&](Gem_Rec& g) {
            g.txtDesc = chance(3) ? QString() : description(400);
            if (chance(2)) {
                g.numQuantity = 1;
                g.numPrint = 0;
                g.numShape = chance(2) ? 0 : 12;
                g.numChart_Height = 0;
            }
        };
        some(Diamonds, DiamondCount, 3, stone);
        some(ColoredStones, ColoredStoneCount, 3, stone);
        some(Pearls, PearlCount, 2, [&](Pearl_Rec& p) { p.txtDesc = description(300); });
        some(Metals, MetalCount, 2, [&](Metal_Rec& m) { m.txtDesc = description(300); });
        some(Miscs, MiscCount, 2, [&](Misc_Rec& o) { o.txtDesc = description(300); });
        j.numJewelry_Manual_Value = chance(3) ? double(pick(100000)) / 100.0 + 1 : 0;
        j.numAdditional_Costs = chance(3) ? double(pick(100000)) / 100.0 + 1 : 0;
        beforeTax.add(j.numJewelry_Manual_Value).add(j.numAdditional_Costs);
        j.numBefore_Tax_Value = beforeTax.value();
        const auto tax = [&](double percent) {
            return MoneySum().add(j.numBefore_Tax_Value * percent / 100).value();
        };
        j.numTax = chance(2) ? tax(8.25) : 0;
        j.txtTax_Percent = QStringLiteral("8.25");
        j.numTax2 = chance(3) ? tax(1.5) : 0;
        j.txtTax_Percent2 = QStringLiteral("1.5");
        j.numGrand_Total_Value =
            MoneySum().add(j.numBefore_Tax_Value).add(j.numTax).add(j.numTax2).value();
        if (chance(2))
            for (Flag_Rec& instrument : j.Instruments)
                instrument = Flag_Rec{};
        j.numType_Of_Sale = chance(3) ? 1 : 0;
        j.numSale_Price = j.numGrand_Total_Value;
        SaveNewJewelryItem();
        return CurrentJewelry.numJewelry_Id;
    }

    // A component's value: to 50,000 dollars; in the wider range to ten thousand million.
    double price() {
        if (!wide)
            return double(pick(5000000)) / 100.0 + 1;
        static const double scales[] = {1, 100, 10000};
        return RoundMoney(double(pick(100000000)) / 100.0 * scales[pick(3)] + 1);
    }

    // The faults of every rule on the document of one seed.
    std::vector<std::string> check(uint32_t seed, std::string& about) {
        rng.seed(seed);
        randomSetup(about);
        // One item, or in the wider range one to six (a combined certificate).
        const int items = wide ? 1 + int(pick(6)) : 1;
        std::vector<int32_t> ids;
        QStringList numbers;
        for (int k = 0; k < items; ++k) {
            ids.push_back(randomItem(seed, items > 1 ? k : -1));
            numbers << CurrentJewelry.txtCertNo;
        }
        const bool prices = chance(2);
        adjustItem = [prices] {
            CurrentJewelry.txtToday_Gold = prices ? QStringLiteral("2,412.50") : QString();
            CurrentJewelry.txtToday_Silver = prices ? QStringLiteral("31.20") : QString();
        };
        composeItems(ids);
        adjustItem = nullptr;
        std::vector<std::string> faults;
        if (LastFormOk != kTrue) {
            faults.push_back("the setup does not compose");
            return faults;
        }
        const auto g = Geometry::Current(surface);
        // QUILLON_PAGECHECK_DUMP=1 prints every text drawn, by page, to read a fault by.
        if (const char* dump = std::getenv("QUILLON_PAGECHECK_DUMP"); dump && *dump == '1')
            for (const print::RecordedOp& o : surface.Drawn())
                if (o.kind == print::RecordedOp::Text && !o.text.trimmed().isEmpty())
                    std::printf("page %d %s(%5d, %5d) %s\n", o.page,
                                o.furniture ? "furniture " : (o.signature ? "signature " : ""),
                                int(o.x), int(o.y), qPrintable(o.text));
        // QUILLON_PAGECHECK_PNG=folder with QUILLON_PAGECHECK_PAGES=first[-last] paints those
        // pages of the last job, as printed, to folder/seed-N-page-P.png (at 96 dpi).
        if (const char* folder = std::getenv("QUILLON_PAGECHECK_PNG"); folder && *folder) {
            const auto [from, to] = range(std::getenv("QUILLON_PAGECHECK_PAGES"), 1, 1);
            const QSizeF paper = surface.PaperSize();
            for (uint32_t page = from; page <= to && int(page) <= surface.PagesOfLastJob();
                 ++page) {
                QImage image(int(paper.width() / 15), int(paper.height() / 15),
                             QImage::Format_RGB32);
                image.fill(Qt::white);
                {
                    QPainter painter(&image);
                    painter.setRenderHint(QPainter::Antialiasing);
                    painter.scale(1.0 / 15, 1.0 / 15);
                    surface.ReplayPage(painter, int(page));
                }
                image.save(QStringLiteral("%1/seed-%2-page-%3.png")
                               .arg(QString::fromLocal8Bit(folder))
                               .arg(seed)
                               .arg(page));
            }
        }
        const auto add = [&faults](std::vector<std::string> more) {
            faults.insert(faults.end(), more.begin(), more.end());
        };
        add(CheckPages(surface, g, SourceText()));
        add(CheckLayoutRules(surface, g));
        add(CheckCertificateMoney(surface, numbers));
        add(CheckMoneyBlocks(surface, numbers));
        add(CheckCutWords(surface, g, SourceText()));
        add(CheckMoneyBlocksWhole(surface, g));
        std::vector<Closing> closings = {ClosingOf(CoverLetterText), ClosingOf(AppendixText)};
        for (const QString& t : LimitingConditionsTexts)
            closings.push_back(ClosingOf(t));
        add(CheckClosings(surface, g, closings));
        add(CheckClientLine(surface));
        add(CheckValueLines(surface, g));
        if (wide)
            add(CheckKeeps(surface, g, numbers, SourceText(), isPhoto));
        return faults;
    }

    // The photos of the random items: pictures of their colour.
    static bool isPhoto(const print::RecordedOp& o) {
        return !o.image.isNull() && o.image.pixelColor(0, 0) == kPhotoColor;
    }
    static inline const QColor kPhotoColor = QColor(40, 90, 150);

    // The seeds to run: the suite's, or those of QUILLON_PAGECHECK_SEEDS=first[-last].
    static std::pair<uint32_t, uint32_t> seeds(uint32_t firstSeed, uint32_t count) {
        return range(std::getenv("QUILLON_PAGECHECK_SEEDS"), firstSeed, count);
    }
    // "first[-last]" as asked, or `count` from `firstSeed` when not asked.
    static std::pair<uint32_t, uint32_t> range(const char* asked, uint32_t firstSeed,
                                               uint32_t count) {
        if (asked == nullptr || *asked == 0)
            return {firstSeed, firstSeed + count - 1};
        char* end = nullptr;
        const uint32_t first = uint32_t(std::strtoul(asked, &end, 10));
        const uint32_t last = *end == '-' ? uint32_t(std::strtoul(end + 1, nullptr, 10)) : first;
        return {first, std::max(first, last)};
    }

    // Checks one seed and reports its faults; `what` names it in the trace.
    void checkSeed(uint32_t seed, const std::string& what = std::string()) {
        SCOPED_TRACE("seed " + std::to_string(seed) + (what.empty() ? "" : ": " + what));
        std::string about;
        report(seed, about, check(seed, about));
    }

    // Six faults of a seed, or with QUILLON_PAGECHECK_ALL=1 every one.
    void report(uint32_t seed, const std::string& about, const std::vector<std::string>& faults) {
        const char* all = std::getenv("QUILLON_PAGECHECK_ALL");
        const size_t most = all && *all == '1' ? faults.size() : 6;
        for (size_t k = 0; k < faults.size() && k < most; ++k)
            ADD_FAILURE() << "seed " << seed << " (" << about << "): " << faults[k];
        if (faults.size() > most)
            ADD_FAILURE() << "seed " << seed << ": ... " << faults.size() << " faults in all";
    }

    std::mt19937 rng;
    const decltype(SectionElements) shippedSections = SectionElements;
    const Layout_Rec shippedSignature = SignatureElement;
    const Layout_Rec shippedPicture = PictureElement;
    const Client_Rec shippedClient = sampleClient;
    const QString shippedTextFont = TextElement.FontName;
    const QString shippedLabelFont = LabelElement.FontName;
};

} // namespace pagecheck
