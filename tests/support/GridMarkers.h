#pragma once
// The rows of a list grid that show the row marker (a picture in the first column).
#include "platform/widgets/FlexGrid.h"

#include <vector>

namespace test {

inline std::vector<int> RowsWithMarker(const platform::FlexGrid& grid) {
    std::vector<int> rows;
    for (int r = 1; r < grid.Rows(); ++r)
        if (grid.hasCellPicture(r, 0))
            rows.push_back(r);
    return rows;
}

} // namespace test
