/*
 * Prepares the captions and units that the component sections print with, then turns the drawing
 * operations recorded on the surface back into readable lines. A test derives from the fixture,
 * fills the section's global records and calls the section's print function; that draws on the
 * surface, and the read-back methods gather the result. They rebuild the lines on every call, so
 * they must run after the printing, and what they see lasts until the surface is cleared.
 */
#pragma once
// The component sections on fixed metrics, on paper wide enough that no attribute wraps: every
// caption of the sections as the setup program creates them (one blank appended), and the
// printed page read back as lines of text.
#include "tests/print/PrintFixture.h"

#include <QStringList>
#include <map>

namespace test {

// Keeps no state of its own: the constructor writes the shared print globals and the inherited
// surface, and the const methods below only read the surface.
class SectionFixture : public PrintFixture {
protected:
    SectionFixture() {
        // Paper, mode and the diagram margin are set before setup(), which works out the page
        // geometry from them; changing one later needs another setup().
        surface.SetPaperSize(30000, 15840);
        CompositionMode = ModeSingleCertificate;
        // The keys are indices into PrintLabels, which the base fixture fills with 110 entries, so
        // 109 is the highest valid one. An index missing here keeps the base's entry, such as 31,
        // "Page ".
        const std::map<int, const char*> captions{
            {0, "Color:"},
            {3, "Description:"},
            {5, "Quantity:"},
            {6, "Metal:"},
            {7, "Purity:"},
            {8, "Weight:"},
            {9, "Value:"},
            {10, "Metal(s):"},
            {11, "Pearl(s):"},
            {12, "GemStone:"},
            {13, "Color:"},
            {14, "Shape:"},
            {15, "Clarity:"},
            {16, "Dimensions:"},
            {17, "Diameter-"},
            {18, "Length-"},
            {19, "Width-"},
            {20, "Depth-"},
            {21, "Girdle:"},
            {22, "Bulge:"},
            {23, "GemStone(s):"},
            {25, "Max."},
            {26, "Min."},
            {27, "Internal Inclusions:"},
            {28, "Average"},
            {29, "Table Percentage:"},
            {30, "Depth Percentage:"},
            {32, "Weight:"},
            {33, "Style:"},
            {34, "Enhancements:"},
            {35, "External Inclusions:"},
            {36, "Culet:"},
            {37, "Polish:"},
            {38, "Symmetry:"},
            {39, "Fluorescence:"},
            {40, "Color Intensity:"},
            {41, "Transparency:"},
            {42, "Tone:"},
            {43, "Additional Description:"},
            {44, "Shape:"},
            {45, "Nature:"},
            {46, "Length:"},
            {47, "Width:"},
            {48, "Diamond(s):"},
            {49, "Size:"},
            {50, "Min. Size:"},
            {51, "Max. Size:"},
            {52, "Composition:"},
            {53, "Blemish:"},
            {54, "Nacre:"},
            {55, "Luster:"},
            {56, "Orient:"},
            {58, "Nature:"},
            {59, "Length:"},
            {60, "Style:"},
            {61, "Color:"},
            {63, "Reference:"},
            {66, "Pavilion Depth Percentage:"},
            {67, "Crown Angle (in degrees):"},
            {68, "Bow-Tie Effect:"},
            {69, "gemstones"},
            {70, "Condition:"},
            {71, "Finish:"},
            {72, "Manufacturing Method:"},
            {74, "Trademarks/Engraving/Identification Marks:"},
            {76, "Primary"},
            {77, "Secondary"},
            {83, "Other:"},
            {88, "Watch(es):"},
            {89, "Type:"},
            {90, "Brand:"},
            {91, "Model:"},
            {92, "Serial Number:"},
            {93, "Size/Gender:"},
            {94, "Crystal:"},
            {95, "Dial Color:"},
            {96, "Strap Color:"},
            {97, "Mechanism:"},
            {98, "Display Attributes:"},
            {99, "Numbering System:"},
            {100, "Features:"},
            {101, "with deployment buckle"},
            {102, "jewels"},
            {103, "Band:"},
            {104, "Circled"},
            {105, "Matching:"},
            {109, "Phenomena:"}};
        // The blank separates caption and value: "Color:" is stored as "Color: ", and a red stone
        // reads "Color: Red".
        for (const auto& [k, text] : captions)
            PrintLabels[k] = QString::fromLatin1(text) + QLatin1Char(' ');
        ScreenLabels = QStringList();
        // The entries must exist before the indexed writes below; 20 of them cover indices 6 and
        // 13.
        for (int k = 0; k < 20; ++k)
            ScreenLabels << QString();
        ScreenLabels[6] = QStringLiteral("mm ");
        ScreenLabels[13] = QStringLiteral("ct ");
        Margins.Min_Diagram_Plot = 4;
        setup();
        // A known start height, from which tests compute the expected end position.
        OutputDevice->CurrentY = 3000;
    }

    // The texts drawn, joined line by line (one line per Y, in the order drawn).
    QStringList lines() const {
        // ys[i] is the height of out[i], so both lists grow together. Heights are compared exactly
        // and the page is not looked at, so texts at the same height on two pages would join into
        // one line.
        QStringList out;
        std::vector<double> ys;
        for (const print::RecordedOp& o : surface.Ops()) {
            if (o.kind != print::RecordedOp::Text)
                continue;
            size_t i = 0;
            while (i < ys.size() && ys[i] != o.y)
                ++i;
            if (i == ys.size()) {
                ys.push_back(o.y);
                out << QString();
            }
            out[qsizetype(i)] += o.text;
        }
        return out;
    }
    // Matches a whole line, trailing blanks included: "Weight: 1.02 ct " needs its last blank.
    bool printedLine(const QString& line) const { return lines().contains(line); }
    // Finds a part of a line even when it was drawn as several texts, because the texts are joined
    // first.
    bool printedAnywhere(const QString& part) const {
        for (const QString& l : lines())
            if (l.contains(part))
                return true;
        return false;
    }
};

} // namespace test
