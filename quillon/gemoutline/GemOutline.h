#pragma once
// Geometry of the cut stones that the pictures of the gem catalogue show: the girdle outline
// of every shape code with the facet lines of its top (crown) and bottom (pavilion) view.
// Plain geometry in a coordinate system whose origin is the middle of the stone, x to the
// right, y downwards (12:00 at the top), the whole stone within -1..1 on both axes.
#include <QPolygonF>
#include <vector>

namespace gemoutline {

// Shape codes that have a drawing: 0 to 17 (18 "other round..." and 19 "other fancy..."
// are typed by the user and have none).
inline constexpr int kDrawnShapeCount = 18;

enum class View { Top, Bottom };

struct Diagram {
    QPolygonF girdle;              // the outline, closed, clockwise from 12:00
    std::vector<QPolygonF> facets; // every facet as a closed polygon
};

bool HasDiagram(int shape);

// The diagram of a shape as seen from above (View::Top) or from below. The bottom view is
// mirrored left to right, as the stone is seen once turned over about its 12:00-6:00 line.
// An empty diagram for a shape without a drawing.
Diagram ShapeDiagram(int shape, View view);

} // namespace gemoutline
