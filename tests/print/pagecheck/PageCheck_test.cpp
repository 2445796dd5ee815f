// The page check: the sample appraisal, the stress item, a combined certificate of three items
// and the list report of 300 rows, each composed under every page setup of the matrix, and
// every page held to the page rules (tests/print/pagecheck/PageRules.h).
//
// The matrix covers every pair of choices of its eight dimensions (paper, orientation, units,
// margins, frame, subtitle indent, subtitle on a new line, Text and Label font size) in eleven
// setups, rather than all of their 1,296 combinations; the shipped setup and the left margin of
// 2 in with a right one of 1 in come on top.
#include "tests/print/pagecheck/LayoutRules.h"
#include "tests/print/pagecheck/ListRules.h"
#include "tests/print/pagecheck/PageDocuments.h"
#include "tests/print/pagecheck/MoneyRules.h"
#include "tests/print/pagecheck/PageRules.h"

#include <QStringList>
#include <functional>
#include <iostream>

namespace {

using pagecheck::MarginSize;
using pagecheck::PageSetup;

struct MatrixCase {
    PageSetup setup;
    bool shipped = false;      // the shipped setup as it stands (the paper only is chosen)
    float left = 0, right = 0; // other left and right margins, when not 0
    std::string name() const {
        if (shipped)
            return "shipped_setup";
        std::string n = setup.name();
        if (left > 0)
            n = "left_" + std::to_string(int(left * 100)) + "_right_" +
                std::to_string(int(right * 100)) + "_" + n;
        return n;
    }
};

PageSetup row(int paper, int orientation, int units, int margins, int frame, int indent,
              int newLine, int font) {
    static const float sizes[] = {8, 11, 14};
    PageSetup s;
    s.a4 = paper == 1;
    s.landscape = orientation == 1;
    s.cm = units == 1;
    s.margins = MarginSize(margins);
    s.frame = int16_t(frame);
    s.indent = indent == 1;
    s.newLine = newLine == 1;
    s.fontSize = sizes[font];
    return s;
}

std::vector<MatrixCase> matrix() {
    // paper, orientation, units, margins, frame, indent, new line, font: every pair of values of
    // any two dimensions occurs in some row.
    const int rows[][8] = {
        {1, 1, 0, 2, 0, 1, 1, 0}, {0, 0, 1, 1, 0, 0, 0, 1}, {1, 0, 1, 0, 1, 1, 0, 2},
        {0, 1, 0, 0, 2, 0, 1, 1}, {0, 1, 1, 2, 1, 0, 0, 0}, {1, 0, 0, 1, 2, 1, 1, 2},
        {1, 0, 0, 2, 1, 1, 0, 1}, {0, 1, 1, 2, 2, 0, 1, 2}, {1, 0, 1, 0, 2, 0, 0, 0},
        {0, 1, 0, 1, 1, 1, 1, 0}, {1, 1, 1, 0, 0, 0, 0, 2},
    };
    std::vector<MatrixCase> cases;
    for (const auto& r : rows)
        cases.push_back({row(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7])});
    MatrixCase shipped;
    shipped.shipped = true;
    cases.push_back(shipped);
    MatrixCase wideLeft;
    wideLeft.setup = row(0, 0, 0, 1, 1, 0, 0, 0);
    wideLeft.setup.fontSize = 10;
    wideLeft.left = 2;
    wideLeft.right = 1;
    cases.push_back(wideLeft);
    return cases;
}

class PageCheck : public pagecheck::Documents, public ::testing::WithParamInterface<MatrixCase> {
protected:
    void apply(const MatrixCase& c) {
        if (c.shipped) {
            surface.SetPaperSize(pagecheck::kLetterWidth, pagecheck::kLetterHeight);
            CompanyElement = shippedCompany;
            AddressElement = shippedAddress;
            return;
        }
        ApplySetup(c.setup);
        if (c.left > 0) {
            Margins.Left_Margin = c.left;
            Margins.Right_Margin = c.right;
            Margins.SubTitle_Indent = shippedMargins.SubTitle_Indent;
        }
    }
};

TEST_P(PageCheck, EveryPageKeepsTheRules) {
    const MatrixCase& c = GetParam();
    apply(c);
    const struct {
        const char* name;
        std::function<void()> compose;
    } documents[] = {
        {"sample appraisal", [this] { ComposeSample(); }},
        {"stress item", [this] { ComposeStress(); }},
        {"combined certificate of three items", [this] { ComposeCombined(); }},
        {"list report of 300 rows", [this] { ComposeList(); }},
    };
    QStringList counts;
    for (const auto& d : documents) {
        SCOPED_TRACE(d.name);
        d.compose();
        ASSERT_EQ(LastFormOk, kTrue) << "the setup composes";
        const int pages = surface.PagesOfLastJob();
        EXPECT_GT(pages, 0);
        counts << QStringLiteral("%1: %2").arg(QString::fromLatin1(d.name)).arg(pages);
        auto faults = pagecheck::CheckPages(
            surface, pagecheck::Geometry::Current(surface, TextElement), SourceText());
        // The money: the printed lines add up, and the list cuts no amount.
        const auto money = CompositionMode == ModeListReport
                               ? pagecheck::CheckListAmounts(surface, FormatMoney(kReportAmount))
                               : pagecheck::CheckCertificateMoney(surface, itemNumbers);
        faults.insert(faults.end(), money.begin(), money.end());
        if (CompositionMode == ModeListReport) {
            // The list's cells: a blank between columns, no tab or line break printed.
            ApplyElementFont(TextElement);
            const auto cells =
                pagecheck::CheckListCells(surface, surface.TextWidth(QStringLiteral(" ")));
            faults.insert(faults.end(), cells.begin(), cells.end());
        } else {
            // An item's money block is whole on a page, or the page it continues on names it.
            const auto blocks = pagecheck::CheckMoneyBlocks(surface, itemNumbers);
            faults.insert(faults.end(), blocks.begin(), blocks.end());
        }
        // The layout rules (text over pictures, the disclaimer, headings, furniture), margins
        // at the limit included: there the gem diagrams and photos fill the value area, and
        // the text goes below them.
        for (auto& f : pagecheck::CheckLayoutRules(
                 surface, pagecheck::Geometry::Current(surface, TextElement)))
            faults.push_back(std::move(f));
        for (size_t k = 0; k < faults.size() && k < 12; ++k)
            ADD_FAILURE() << faults[k];
        if (faults.size() > 12)
            ADD_FAILURE() << "... " << faults.size() << " faults in all";
    }
    std::cout << "pages of " << c.name() << ": " << counts.join(QStringLiteral(", ")).toStdString()
              << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Setups, PageCheck, ::testing::ValuesIn(matrix()), [](const auto& info) {
    return std::to_string(info.index) + "_" + info.param.name();
});

} // namespace
