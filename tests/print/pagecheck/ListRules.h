#pragma once
// The cell rules of the page check for the list report, read from the recording of a job:
//   - every text of a list line ends at least a blank (of the Text font) before the next text
//     of its line begins, so that no two columns run together;
//   - no printed text holds a tab, a CR or an LF: a text of several lines prints on one.
// The page furniture (company, date, page number) is left to the page rules.
#include "print/RecordingSurface.h"

#include <QString>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace pagecheck {

inline std::vector<std::string> CheckListCells(const print::RecordingSurface& s, double blank) {
    using print::RecordedOp;
    std::vector<std::string> faults;
    for (int page = 1; page <= s.PagesOfLastJob(); ++page) {
        // The texts of each line, by the line's top.
        std::map<long, std::vector<RecordedOp>> lines;
        for (const RecordedOp& o : s.DrawnOnPage(page)) {
            if (o.kind != RecordedOp::Text || o.furniture || o.text.trimmed().isEmpty())
                continue;
            if (o.text.contains(QLatin1Char('\t')) || o.text.contains(QLatin1Char('\r')) ||
                o.text.contains(QLatin1Char('\n')))
                faults.push_back("a tab or line break is printed in \"" + o.text.toStdString() +
                                 "\" (page " + std::to_string(page) + ")");
            lines[std::lround(o.y)].push_back(o);
        }
        for (auto& [y, texts] : lines) {
            std::sort(texts.begin(), texts.end(),
                      [](const RecordedOp& a, const RecordedOp& b) { return a.x < b.x; });
            for (size_t k = 1; k < texts.size(); ++k)
                if (texts[k].x - texts[k - 1].x2 < blank - 1)
                    faults.push_back("\"" + texts[k - 1].text.toStdString() + "\" runs into \"" +
                                     texts[k].text.toStdString() + "\" (page " +
                                     std::to_string(page) + ", gap " +
                                     std::to_string(texts[k].x - texts[k - 1].x2) + " twips)");
        }
    }
    return faults;
}

} // namespace pagecheck
