#include "quillon/gemoutline/GemOutline.h"

#include <QLineF>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace gemoutline {
namespace {

constexpr double kPi = std::numbers::pi;

// ---- Girdle outlines -------------------------------------------------------------------

// A girdle as a polygon (dense for curved shapes) and the middle point that the facets
// converge on; every ray from the middle meets the girdle exactly once.
class Outline {
public:
    Outline(QPolygonF points, QPointF middle) : pts_(std::move(points)), mid_(middle) {}

    const QPolygonF& points() const { return pts_; }
    QPointF middle() const { return mid_; }
    // The point at fraction r of the way from the middle to p.
    QPointF toward(QPointF p, double r) const { return mid_ + r * (p - mid_); }

    // Where the ray from the middle in direction d meets the girdle, as a position along
    // the girdle: the index of the segment plus the fraction of that segment.
    double hit(QPointF d) const {
        const int n = int(pts_.size());
        double bestT = std::numeric_limits<double>::max();
        double bestS = 0;
        for (int i = 0; i < n; ++i) {
            const QPointF a = pts_[i];
            const QPointF e = pts_[(i + 1) % n] - a;
            const QPointF w = a - mid_;
            const double det = e.x() * d.y() - d.x() * e.y();
            if (std::abs(det) < 1e-12)
                continue;
            const double t = (e.x() * w.y() - w.x() * e.y()) / det;
            const double u = (d.x() * w.y() - d.y() * w.x()) / det;
            if (t > 1e-9 && u >= -1e-9 && u < 1 + 1e-9 && t < bestT) {
                bestT = t;
                bestS = i + std::clamp(u, 0.0, 1.0);
            }
        }
        return bestS;
    }

    QPointF at(double s) const {
        const int n = int(pts_.size());
        const double f = std::floor(s);
        const int i = ((int(f) % n) + n) % n;
        const double u = s - f;
        return pts_[i] + u * (pts_[(i + 1) % n] - pts_[i]);
    }

    // Appends the girdle from position `from` forward (clockwise) to position `to`.
    void appendArc(QPolygonF& poly, double from, double to) const {
        const int n = int(pts_.size());
        if (to <= from)
            to += n;
        poly << at(from);
        for (int k = int(std::floor(from)) + 1; k < to; ++k)
            poly << pts_[k % n];
        poly << at(to);
    }

private:
    QPolygonF pts_;
    QPointF mid_;
};

// Samples a closed curve given by the angle from 12:00, clockwise.
QPolygonF sampleCurve(const std::function<QPointF(double)>& curve, int count = 360) {
    QPolygonF pts;
    for (int i = 0; i < count; ++i)
        pts << curve(2 * kPi * i / count);
    return pts;
}

QPolygonF ellipse(double a, double b) {
    return sampleCurve([=](double t) { return QPointF(a * std::sin(t), -b * std::cos(t)); });
}

// A rounded square or rectangle (a superellipse of exponent e): the cushion shapes.
QPolygonF cushion(double a, double b, double e) {
    const auto pow = [e](double v) { return std::copysign(std::pow(std::abs(v), 2 / e), v); };
    return sampleCurve(
        [=](double t) { return QPointF(a * pow(std::sin(t)), -b * pow(std::cos(t))); });
}

// Appends the arc of a circle from angle a0 to a1 (radians, screen coordinates).
void appendCircleArc(QPolygonF& pts, QPointF centre, double r, double a0, double a1, int steps) {
    for (int i = 0; i < steps; ++i) {
        const double a = a0 + (a1 - a0) * i / steps;
        pts << centre + r * QPointF(std::cos(a), std::sin(a));
    }
}

void appendLine(QPolygonF& pts, QPointF a, QPointF b, int steps) {
    for (int i = 0; i < steps; ++i)
        pts << a + (double(i) / steps) * (b - a);
}

// Two circular arcs meeting in points at 12:00 and 6:00; w is the half width.
QPolygonF marquise(double w) {
    const double c = (1 - w * w) / (2 * w);
    const double r = c + w;
    QPolygonF pts;
    appendCircleArc(pts, {-c, 0}, r, std::atan2(-1, c), std::atan2(1, c), 180);
    appendCircleArc(pts, {c, 0}, r, std::atan2(1, -c), std::atan2(-1, -c) + 2 * kPi, 180);
    return pts;
}

// The point at 12:00, a round end below: a circle of radius r whose widest line lies at
// height yc, and two slightly curved sides that run into it.
QPolygonF pear(double r, double yc) {
    const double side = (r * r + (yc + 1) * (yc + 1)) / (2 * r); // radius of the sides
    const double h = side - r;
    QPolygonF pts;
    appendCircleArc(pts, {-h, yc}, side, std::atan2(-1 - yc, h), 0, 120);
    appendCircleArc(pts, {0, yc}, r, 0, kPi, 120);
    appendCircleArc(pts, {h, yc}, side, kPi, kPi + std::atan2(-1 - yc, -h) + kPi, 120);
    return pts;
}

// Two round lobes with the cleft at 12:00 and straight sides that meet in a point at 6:00.
QPolygonF heart() {
    const double r = 0.55;
    const QPointF right(0.45, -0.35), left(-0.45, -0.35), tip(0, 1);
    const double cleftY = right.y() - std::sqrt(r * r - right.x() * right.x());
    // The tangent from the tip to the right lobe, on its outer side.
    const QPointF toTip = tip - right;
    const double dist = std::hypot(toTip.x(), toTip.y());
    const double tangentAngle = std::atan2(toTip.y(), toTip.x()) - std::acos(r / dist);
    const QPointF rightTouch = right + r * QPointF(std::cos(tangentAngle), std::sin(tangentAngle));
    const QPointF leftTouch(-rightTouch.x(), rightTouch.y());
    const double cleftAngle = std::atan2(cleftY - right.y(), -right.x());
    QPolygonF pts;
    appendCircleArc(pts, right, r, cleftAngle, tangentAngle, 200);
    appendLine(pts, rightTouch, tip, 60);
    appendLine(pts, tip, leftTouch, 60);
    appendCircleArc(pts, left, r, kPi - tangentAngle, kPi - cleftAngle, 200);
    return pts;
}

// A triangle with a corner at 12:00 and slightly outward-curved sides.
QPolygonF trillion() {
    QPolygonF pts;
    const double bulge = 0.12;
    for (int k = 0; k < 3; ++k) {
        const double a0 = 2 * kPi * k / 3, a1 = 2 * kPi * (k + 1) / 3;
        const QPointF p0(std::sin(a0), -std::cos(a0)), p1(std::sin(a1), -std::cos(a1));
        const QPointF mid = (p0 + p1) / 2;
        const QPointF ctrl = mid + bulge * 2 * mid / std::hypot(mid.x(), mid.y());
        for (int i = 0; i < 120; ++i) {
            const double t = i / 120.0;
            pts << (1 - t) * (1 - t) * p0 + 2 * t * (1 - t) * ctrl + t * t * p1;
        }
    }
    return pts;
}

// A rectangle of half width w and half height h with its corners cut by c.
QPolygonF cutCornerRect(double w, double h, double c) {
    if (c <= 0)
        return QPolygonF{{-w, -h}, {w, -h}, {w, h}, {-w, h}};
    return QPolygonF{{-w + c, -h}, {w - c, -h}, {w, -h + c}, {w, h - c},
                     {w - c, h},   {-w + c, h}, {-w, h - c}, {-w, -h + c}};
}

// Directions from the middle for 2 n facet junctions: even indices are the main points of
// the girdle, odd ones the halves between them; sx and sy stretch them with the shape.
std::vector<QPointF> junctions(int n, double sx, double sy) {
    std::vector<QPointF> dirs;
    for (int j = 0; j < 2 * n; ++j) {
        const double a = kPi * j / n;
        dirs.emplace_back(sx * std::sin(a), -sy * std::cos(a));
    }
    return dirs;
}

// ---- Facet patterns ------------------------------------------------------------------

// A brilliant-style cut over any outline: table, star, bezel (kite) and upper girdle facets
// on the crown; culet, pavilion mains and lower girdle facets on the pavilion. The
// proportions are fractions of the way from the middle to the girdle.
struct Brilliant {
    int mains = 8;
    double table = 0.6;  // table corners, on the main directions
    double star = 0.78;  // star points, on the half directions
    double lower = 0.23; // where the lower girdle facets end, on the half directions
    double culet = 0;    // an open culet (old cuts), on the half directions
};

class Junctions {
public:
    Junctions(const Outline& o, const std::vector<QPointF>& dirs) : o_(o) {
        for (QPointF d : dirs)
            s_.push_back(o.hit(d));
    }
    int count() const { return int(s_.size()); }
    double pos(int j) const { return s_[wrap(j)]; }
    QPointF girdle(int j) const { return o_.at(pos(j)); }
    QPointF toward(int j, double r) const { return o_.toward(girdle(j), r); }
    // The facet polygon made of the given inner points and the girdle from j0 to j1.
    QPolygonF withArc(QPolygonF inner, int j0, int j1) const {
        o_.appendArc(inner, pos(j0), pos(j1));
        return inner;
    }

private:
    int wrap(int j) const { return ((j % count()) + count()) % count(); }
    const Outline& o_;
    std::vector<double> s_;
};

Diagram brilliantCrown(const Outline& o, const Junctions& g, const Brilliant& b) {
    Diagram d{o.points(), {}};
    const auto table = [&](int k) { return g.toward(2 * k, b.table); };
    const auto star = [&](int k) { return g.toward(2 * k + 1, b.star); };
    QPolygonF tablePoly;
    for (int k = 0; k < b.mains; ++k)
        tablePoly << table(k);
    d.facets.push_back(tablePoly);
    for (int k = 0; k < b.mains; ++k) {
        d.facets.push_back({table(k), table(k + 1), star(k)});
        d.facets.push_back({table(k), star(k), g.girdle(2 * k), star(k - 1)});
        d.facets.push_back(g.withArc({star(k)}, 2 * k, 2 * k + 1));
        d.facets.push_back(g.withArc({star(k)}, 2 * k + 1, 2 * k + 2));
    }
    return d;
}

Diagram brilliantPavilion(const Outline& o, const Junctions& g, const Brilliant& b) {
    Diagram d{o.points(), {}};
    const auto lower = [&](int k) { return g.toward(2 * k + 1, b.lower); };
    const auto culet = [&](int k) { return g.toward(2 * k + 1, b.culet); };
    QPolygonF culetPoly;
    for (int k = 0; k < b.mains; ++k) {
        culetPoly << culet(k);
        d.facets.push_back({culet(k - 1), lower(k - 1), g.girdle(2 * k), lower(k), culet(k)});
        d.facets.push_back(g.withArc({lower(k)}, 2 * k, 2 * k + 1));
        d.facets.push_back(g.withArc({lower(k)}, 2 * k + 1, 2 * k + 2));
    }
    if (b.culet > 0)
        d.facets.push_back(culetPoly);
    return d;
}

// Single cut: an octagonal table with eight crown facets, eight pavilion facets.
Diagram singleCut(const Outline& o, const Junctions& g, View view) {
    Diagram d{o.points(), {}};
    for (int k = 0; k < 8; ++k) {
        if (view == View::Top)
            d.facets.push_back(
                g.withArc({g.toward(2 * k + 2, 0.55), g.toward(2 * k, 0.55)}, 2 * k, 2 * k + 2));
        else
            d.facets.push_back(g.withArc({o.middle()}, 2 * k, 2 * k + 2));
    }
    if (view == View::Top) {
        QPolygonF table;
        for (int k = 0; k < 8; ++k)
            table << g.toward(2 * k, 0.55);
        d.facets.push_back(table);
    }
    return d;
}

// A step-cut pavilion under a round girdle (the mixed cut of round colored stones):
// concentric rows of facets down to the culet.
Diagram roundStepPavilion(const Outline& o, const Junctions& g) {
    Diagram d{o.points(), {}};
    const double rows[] = {1, 0.7, 0.4, 0};
    for (int r = 0; r + 1 < 4; ++r) {
        for (int j = 0; j < g.count(); ++j) {
            const QPointF in0 = g.toward(j, rows[r + 1]), in1 = g.toward(j + 1, rows[r + 1]);
            if (r == 0)
                d.facets.push_back(g.withArc({in1, in0}, j, j + 1));
            else
                d.facets.push_back({g.toward(j, rows[r]), g.toward(j + 1, rows[r]), in1, in0});
        }
    }
    return d;
}

// Rows of facets between rings of the same corners, from the girdle inwards.
void appendRows(Diagram& d, const std::vector<QPolygonF>& rings) {
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        const QPolygonF& out = rings[r];
        const QPolygonF& in = rings[r + 1];
        const int n = int(out.size());
        for (int i = 0; i < n; ++i)
            d.facets.push_back({out[i], out[(i + 1) % n], in[(i + 1) % n], in[i]});
    }
}

// Step cut of a symmetric polygon: every ring is the girdle drawn together towards the
// keel, each corner towards the end of the keel on its own half (a point for a square).
Diagram stepCutToKeel(const QPolygonF& girdle, double keelHalf, const std::vector<double>& rows,
                      View view) {
    Diagram d{girdle, {}};
    std::vector<QPolygonF> rings;
    for (double f : rows) {
        QPolygonF ring;
        for (QPointF p : girdle) {
            const QPointF keel(0, p.y() < 0 ? -keelHalf : keelHalf);
            ring << p + f * (keel - p);
        }
        rings.push_back(ring);
    }
    appendRows(d, rings);
    if (view == View::Top)
        d.facets.push_back(rings.back());
    return d;
}

// The polygon moved inwards by dist on every side (a convex polygon, clockwise on screen).
QPolygonF inset(const QPolygonF& poly, double dist) {
    const int n = int(poly.size());
    std::vector<QLineF> sides;
    for (int i = 0; i < n; ++i) {
        const QPointF a = poly[i], b = poly[(i + 1) % n];
        const QPointF e = b - a;
        const QPointF normal = QPointF(-e.y(), e.x()) / std::hypot(e.x(), e.y());
        sides.emplace_back(a + dist * normal, b + dist * normal);
    }
    QPolygonF out;
    for (int i = 0; i < n; ++i) {
        QPointF p;
        sides[(i + n - 1) % n].intersects(sides[i], &p);
        out << p;
    }
    return out;
}

// Where the line halving the corner i of a symmetric polygon meets its 12:00-6:00 axis.
QPointF cornerToAxis(const QPolygonF& poly, int i) {
    const int n = int(poly.size());
    const QPointF v = poly[i];
    const QPointF u1 = poly[(i + n - 1) % n] - v, u2 = poly[(i + 1) % n] - v;
    const QPointF b = u1 / std::hypot(u1.x(), u1.y()) + u2 / std::hypot(u2.x(), u2.y());
    return v + (-v.x() / b.x()) * b;
}

// Step cut of the tapered baguette: rows of even width; the pavilion rows run into a keel
// whose ends lie where the corners' halving lines meet.
Diagram taperedStepCut(const QPolygonF& girdle, View view) {
    Diagram d{girdle, {}};
    std::vector<QPolygonF> rings{girdle};
    if (view == View::Top) {
        for (double dist : {0.075, 0.15})
            rings.push_back(inset(girdle, dist));
        appendRows(d, rings);
        d.facets.push_back(rings.back());
        return d;
    }
    for (double dist : {0.07, 0.14})
        rings.push_back(inset(girdle, dist));
    QPolygonF keel;
    for (int i = 0; i < girdle.size(); ++i)
        keel << cornerToAxis(girdle, i);
    rings.push_back(keel);
    appendRows(d, rings);
    return d;
}

// Princess pavilion: the two diagonals and nested chevrons on each side.
Diagram princessPavilion(const QPolygonF& square) {
    Diagram d{square, {}};
    const QPointF c(0, 0);
    for (int i = 0; i < 4; ++i) {
        const QPointF a = square[i], b = square[(i + 1) % 4];
        const QPointF m = (a + b) / 2, half = (b - a) / 2;
        const QPointF e1a = m - 0.7 * half, e1b = m + 0.7 * half, p1 = m + 0.58 * (c - m);
        const QPointF e2a = m - 0.36 * half, e2b = m + 0.36 * half, p2 = m + 0.28 * (c - m);
        d.facets.push_back({a, e1a, p1, c});
        d.facets.push_back({e1b, b, c, p1});
        d.facets.push_back({e1a, e2a, p2, e2b, e1b, p1});
        d.facets.push_back({e2a, e2b, p2});
    }
    return d;
}

Diagram brilliant(const QPolygonF& girdle, QPointF middle, const std::vector<QPointF>& dirs,
                  const Brilliant& b, View view) {
    const Outline o(girdle, middle);
    const Junctions g(o, dirs);
    return view == View::Top ? brilliantCrown(o, g, b) : brilliantPavilion(o, g, b);
}

Diagram topViewDiagram(int shape, View view) {
    const Brilliant modern;
    const auto round8 = junctions(8, 1, 1);
    switch (shape) {
    case 0: // Round Brilliant cut
    case 2: // Full cut
        return brilliant(ellipse(1, 1), {0, 0}, round8, modern, view);
    case 1: { // Round: brilliant crown over a step-cut pavilion
        if (view == View::Top)
            return brilliant(ellipse(1, 1), {0, 0}, round8, modern, view);
        const Outline o(ellipse(1, 1), {0, 0});
        return roundStepPavilion(o, Junctions(o, round8));
    }
    case 3: { // Single cut
        const Outline o(ellipse(1, 1), {0, 0});
        return singleCut(o, Junctions(o, round8), view);
    }
    case 4: // Old Mine cut: cushion girdle, small table, high crown, open culet
        return brilliant(cushion(1, 1, 3.2), {0, 0}, round8, {8, 0.44, 0.72, 0.5, 0.14}, view);
    case 5: // Old European cut
        return brilliant(ellipse(1, 1), {0, 0}, round8, {8, 0.46, 0.74, 0.42, 0.1}, view);
    case 6: // Straight Baguette
        return stepCutToKeel(cutCornerRect(0.42, 1, 0), 0.58,
                             view == View::Top ? std::vector<double>{0, 0.24, 0.46}
                                               : std::vector<double>{0, 0.35, 0.68, 1},
                             view);
    case 7: // Tapered Baguette
        return taperedStepCut(QPolygonF{{-0.42, -1}, {0.42, -1}, {0.24, 1}, {-0.24, 1}}, view);
    case 8: // Antique: rectangular cushion
        return brilliant(cushion(0.86, 1, 2.6), {0, 0}, junctions(8, 0.86, 1),
                         {8, 0.5, 0.75, 0.4, 0.1}, view);
    case 9: // Emerald
        return stepCutToKeel(cutCornerRect(0.7, 1, 0.24), 0.3,
                             view == View::Top ? std::vector<double>{0, 0.13, 0.26, 0.38}
                                               : std::vector<double>{0, 0.3, 0.56, 0.8, 1},
                             view);
    case 10: // Heart
        return brilliant(heart(), {0, -0.08}, junctions(8, 1, 1), {8, 0.56, 0.78, 0.25, 0}, view);
    case 11: // Marquise
        return brilliant(marquise(0.5), {0, 0}, junctions(8, 0.5, 1), modern, view);
    case 12: // Oval
        return brilliant(ellipse(0.72, 1), {0, 0}, junctions(8, 0.72, 1), modern, view);
    case 13: // Pear
        return brilliant(pear(0.6, 0.4), {0, 0.2}, junctions(8, 0.6, 1), modern, view);
    case 14: { // Princess
        const QPolygonF square = cutCornerRect(1, 1, 0);
        if (view == View::Bottom)
            return princessPavilion(square);
        return brilliant(square, {0, 0}, round8, {8, 0.62, 0.82, 0.23, 0}, view);
    }
    case 15: // Radiant: cut-corner rectangle with brilliant facets
        return brilliant(cutCornerRect(0.78, 1, 0.18), {0, 0}, junctions(8, 0.69, 0.91),
                         {8, 0.62, 0.8, 0.3, 0}, view);
    case 16: // Square: step cut with cut corners
        return stepCutToKeel(cutCornerRect(1, 1, 0.2), 0,
                             view == View::Top ? std::vector<double>{0, 0.13, 0.26, 0.4}
                                               : std::vector<double>{0, 0.3, 0.56, 0.8, 1},
                             view);
    case 17: // Trillion
        return brilliant(trillion(), {0, 0}, junctions(6, 1, 1), {6, 0.55, 0.76, 0.3, 0}, view);
    default:
        return {};
    }
}

QPolygonF mirrored(const QPolygonF& poly) {
    QPolygonF out;
    for (auto it = poly.crbegin(); it != poly.crend(); ++it)
        out << QPointF(-it->x(), it->y());
    return out;
}

} // namespace

bool HasDiagram(int shape) { return shape >= 0 && shape < kDrawnShapeCount; }

Diagram ShapeDiagram(int shape, View view) {
    Diagram d = topViewDiagram(shape, view);
    if (view == View::Top)
        return d;
    Diagram m{mirrored(d.girdle), {}};
    for (const QPolygonF& f : d.facets)
        m.facets.push_back(mirrored(f));
    return m;
}

} // namespace gemoutline
