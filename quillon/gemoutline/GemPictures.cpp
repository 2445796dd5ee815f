/*
 * Draws the pictures of a gem catalogue and writes them to disk: grey line charts of the stone
 * outlines, and icons for shapes, species and cut methods. Each kind of picture has a Has test, a
 * Draw function that returns a null image where the test fails, and a function giving its relative
 * path; WriteAllPictures runs through the codes and joins the three. Species icons are driven by
 * the kLooks table, whose row selects the painter and its colours. The painters place everything
 * in fractions of the box they are given, so the drawings scale with the pixel size, and they
 * leave their pen and brush behind in the QPainter.
 */
#include "quillon/gemoutline/GemPictures.h"

#include "platform/files/WholeFile.h"

#include "quillon/gemoutline/GemOutline.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

namespace gemoutline {
namespace {

constexpr double kPi = std::numbers::pi;

// ---- How each species is drawn -----------------------------------------------------------

enum class Kind { None, Faceted, Cabochon, Pearl, Crystal, Cube, Shell };

// Gradient and Fire are read by paintFaceted, and the values from Sheen onwards by the cabochon
// painters. The pearl, crystal, cube and shell painters do not look at the effect at all.
enum class Effect {
    None,
    Gradient,     // faceted: the colour runs from `base` at the top to `second` at the bottom
    Fire,         // faceted: colourless with spectral flashes
    Sheen,        // soft bluish glow floating in the stone (moonstone)
    Veined,       // thin veins of `second`
    Sparkle,      // small glittering specks of `second`
    CatsEye,      // one sharp band of light across the dome
    Banded,       // concentric bands of `second`
    Metallic,     // mirror-like lustre
    Flash,        // a broad play of `second` across the stone (labradorite)
    PlayOfColour, // patches of spectral colour (opal)
    Star,         // a four-rayed star
    Mottled,      // blotches of `second`
    SilkyBands,   // parallel silky bands across the stone (tiger eye)
};

// One row of kLooks. The rows are found by position alone, so a row added or moved in the middle
// shifts the picture of every species after it.
struct Look {
    Kind kind;
    // Must be a code with a drawing, because paintFaceted scales by the size of the girdle and an
    // empty outline would make it divide by zero. Other kinds ignore it.
    int shape; // faceted stones: the shape code whose crown is shown
    // The top byte is alpha, but QColor built from a QRgb ignores it and comes out opaque;
    // transparency is added later with withAlpha.
    QRgb base;
    // Its role depends on the kind: colour of the effect or the rim on a cabochon, edge lines on a
    // crystal or cube, the outer zone of a pearl, the hinge and ribs of a shell. Plain 0 stands
    // for no second colour, which is different from opaque black, 0xff000000.
    QRgb second;
    Effect effect;
};

// Indexed by species code.
constexpr Look kLooks[kSpeciesCodes] = {
    {Kind::Cabochon, 0, 0xffdfe6ee, 0xff8fb4e0, Effect::Sheen},        // 0 Adularia
    {Kind::Cabochon, 0, 0xffe6e2da, 0xffa9bfd6, Effect::Sheen},        // 1 Albite
    {Kind::Faceted, 8, 0xff2f7d5c, 0xff8e2f63, Effect::Gradient},      // 2 Alexandrite
    {Kind::Faceted, 0, 0xff7b1530, 0, Effect::None},                   // 3 Almandite
    {Kind::Cabochon, 0, 0xff52b9a7, 0xffe8f5f0, Effect::Veined},       // 4 Amazonite
    {Kind::Cabochon, 0, 0xffe0922a, 0xff8a4a08, Effect::None},         // 5 Amber
    {Kind::Faceted, 12, 0xff8b50c4, 0, Effect::None},                  // 6 Amethyst
    {Kind::Faceted, 9, 0xff8c7a3c, 0xffa5533a, Effect::Gradient},      // 7 Andalusite
    {Kind::Faceted, 9, 0xff8fd4ea, 0, Effect::None},                   // 8 Aquamarine
    {Kind::Cabochon, 0, 0xff3f8f50, 0xffc8f8c0, Effect::Sparkle},      // 9 Aventurine
    {Kind::Faceted, 9, 0xffcfe3a8, 0, Effect::None},                   // 10 Beryl
    {Kind::Faceted, 11, 0xffc0305c, 0, Effect::None},                  // 11 Bixbite
    {Kind::Faceted, 8, 0xfff2e4c4, 0, Effect::None},                   // 12 Calcite
    {Kind::Cabochon, 0, 0xffb9c6de, 0xff7f8fb8, Effect::None},         // 13 Chalcedony
    {Kind::Faceted, 8, 0xffc9c23f, 0, Effect::None},                   // 14 Chrysoberyl
    {Kind::Faceted, 8, 0xfff2a922, 0, Effect::None},                   // 15 Citrine
    {Kind::Cabochon, 0, 0xffe2553f, 0xffa82c1e, Effect::None},         // 16 Coral
    {Kind::Cabochon, 0, 0xffc9a23f, 0xff6e5414, Effect::CatsEye},      // 17 Cymophane
    {Kind::Faceted, 0, 0xfff3f5f8, 0, Effect::Fire},                   // 18 CZ
    {Kind::Faceted, 0, 0xff4db231, 0, Effect::None},                   // 19 Demantoid
    {Kind::Faceted, 12, 0xff2f6c2b, 0, Effect::None},                  // 20 Diopside
    {Kind::Faceted, 9, 0xff1f9f5b, 0, Effect::None},                   // 21 Emerald
    {Kind::Faceted, 0, 0xfff5f5f0, 0, Effect::Fire},                   // 22 Fabulite
    {Kind::Faceted, 9, 0xff8fc7b0, 0xff8a5cc0, Effect::Gradient},      // 23 Fluorite
    {Kind::Faceted, 0, 0xff8c1b1b, 0, Effect::None},                   // 24 Garnet
    {Kind::Faceted, 0, 0xffeef0f3, 0, Effect::Fire},                   // 25 GGG
    {Kind::Faceted, 0, 0xff9fd3c0, 0, Effect::None},                   // 26 Glass
    {Kind::Faceted, 9, 0xfff1c932, 0, Effect::None},                   // 27 Heliodor
    {Kind::Cabochon, 0, 0xff5b5f66, 0xff1c1e22, Effect::Metallic},     // 28 Hematite
    {Kind::Faceted, 12, 0xffc9651f, 0, Effect::None},                  // 29 Hessonite
    {Kind::Faceted, 9, 0xff7dc172, 0, Effect::None},                   // 30 Hiddenite
    {Kind::Faceted, 12, 0xff7b8b31, 0, Effect::None},                  // 31 Idocrase
    {Kind::Faceted, 12, 0xff4a4aa9, 0, Effect::None},                  // 32 Iolite
    {Kind::Cabochon, 0, 0xfff1e9d2, 0xffcdbd90, Effect::Banded},       // 33 Ivory
    {Kind::Cabochon, 0, 0xff40a262, 0xff1f6a3a, Effect::None},         // 34 Jade
    {Kind::Cabochon, 0, 0xff2a2a2e, 0xff000000, Effect::None},         // 35 Jet
    {Kind::Faceted, 8, 0xffe1a2d2, 0, Effect::None},                   // 36 Kunzite
    {Kind::Cabochon, 0, 0xff5b6572, 0xff3fa0d8, Effect::Flash},        // 37 Labradorite
    {Kind::Cabochon, 0, 0xff203b94, 0xffe8c860, Effect::Sparkle},      // 38 Lapis Lazuli
    {Kind::Cabochon, 0, 0xff23935a, 0xff0c4a28, Effect::Banded},       // 39 Malachite
    {Kind::Faceted, 10, 0xfff1baae, 0, Effect::None},                  // 40 Morganite
    {Kind::Cabochon, 0, 0xff3b6b3b, 0xff1e401e, Effect::None},         // 41 Nephrite
    {Kind::Cabochon, 0, 0xffe29152, 0xfffff0c0, Effect::Sparkle},      // 42 Oligoclase
    {Kind::Cabochon, 0, 0xff242428, 0xffe8e8e8, Effect::Banded},       // 43 Onyx
    {Kind::Cabochon, 0, 0xffe9eef2, 0xffb8c4d0, Effect::PlayOfColour}, // 44 Opal
    {Kind::Faceted, 8, 0xfff1e192, 0, Effect::None},                   // 45 Orthoclase
    {Kind::Faceted, 12, 0xff9dca22, 0, Effect::None},                  // 46 Peridot
    {Kind::Cabochon, 0, 0xff41a2e2, 0xff1c5c9c, Effect::None},         // 47 Plastic
    {Kind::Cube, 0, 0xffc2ac4a, 0xff6e5e1e, Effect::Metallic},         // 48 Pyrite
    {Kind::Faceted, 0, 0xffa11121, 0, Effect::None},                   // 49 Pyrope
    {Kind::Crystal, 0, 0xffe4eaf0, 0xff9aa8b8, Effect::None},          // 50 Quartz
    {Kind::Cabochon, 0, 0xffe27293, 0xfff7c8d6, Effect::Banded},       // 51 Rhodochrosite
    {Kind::Faceted, 12, 0xffb12961, 0, Effect::None},                  // 52 Rhodolite
    {Kind::Cabochon, 0, 0xffd27282, 0xff2a2a2a, Effect::Veined},       // 53 Rhodonite
    {Kind::Faceted, 12, 0xffd0112b, 0, Effect::None},                  // 54 Ruby
    {Kind::Faceted, 0, 0xffe2b243, 0, Effect::Fire},                   // 55 Rutile
    {Kind::Faceted, 8, 0xff1f46b2, 0, Effect::None},                   // 56 Sapphire
    {Kind::Cabochon, 0, 0xff8bb152, 0xff4f6e2a, Effect::Mottled},      // 57 Serpentine
    {Kind::Shell, 0, 0xfff3e2d8, 0xffc09090, Effect::None},            // 58 Shell
    {Kind::Cabochon, 0, 0xff2a41a2, 0xffe8ecf5, Effect::Veined},       // 59 Sodalite
    {Kind::Faceted, 0, 0xffe2611a, 0, Effect::None},                   // 60 Spessartite
    {Kind::Faceted, 8, 0xffd12252, 0, Effect::None},                   // 61 Spinel
    {Kind::Faceted, 9, 0xffe9d1c2, 0, Effect::None},                   // 62 Spodumene
    {Kind::Cabochon, 0, 0xff2a302c, 0xfff0f0f0, Effect::Star},         // 63 Star Diopside
    {Kind::Faceted, 0, 0xfff5f6f8, 0, Effect::Fire},                   // 64 Strontium Titanate
    {Kind::Faceted, 17, 0xff4232a2, 0, Effect::None},                  // 65 Tanzanite
    {Kind::Cabochon, 0, 0xffb17221, 0xff5a3208, Effect::SilkyBands},   // 66 Tiger Eye
    {Kind::Faceted, 13, 0xffe2922b, 0, Effect::None},                  // 67 Topaz
    {Kind::Cabochon, 0, 0xffc07a2c, 0xff3a1c08, Effect::Mottled},      // 68 Tortoise Shell
    {Kind::Faceted, 9, 0xff2f8f4f, 0xffe06282, Effect::Gradient},      // 69 Tourmaline
    {Kind::Faceted, 0, 0xff22a242, 0, Effect::None},                   // 70 Tsavorite
    {Kind::Cabochon, 0, 0xff41c2c0, 0xff4a3a2a, Effect::Veined},       // 71 Turquoise
    {Kind::Faceted, 0, 0xfff0f2f4, 0, Effect::Fire},                   // 72 YAG
    {Kind::Faceted, 0, 0xff62c2e2, 0, Effect::None},                   // 73 Zircon
    {Kind::Cabochon, 0, 0xff5b8b3b, 0xffd02a5a, Effect::Mottled},      // 74 Zoisite
    {Kind::None, 0, 0, 0, Effect::None},                               // 75 (custom)
    {Kind::Faceted, 0, 0xfff7f9fb, 0, Effect::Fire},                   // 76 Diamond
    {Kind::Pearl, 0, 0xfff7f3ec, 0xfff2d0da, Effect::None},            // 77 Pearl
};

// A small deterministic sequence, so that every build draws the same pictures.
class Dice {
public:
    // Unsigned arithmetic wraps around at 32 bits, which the generator relies on. The added 1
    // gives seed 0 a state of 1 instead of 0.
    explicit Dice(unsigned seed) : state_(seed * 2654435761u + 1) {}
    // Returns a value from 0 up to but not including 1. The low 8 bits of the state are dropped
    // and the remaining 24 are divided by 2^24: seed 0 starts with state 1, steps to 1015568748,
    // and yields 3967065 / 16777216, about 0.236. Every call advances the sequence, so an added or
    // removed call changes all the random details drawn after it.
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        return double(state_ >> 8) / double(1u << 24);
    }

private:
    unsigned state_;
};

// Blends each channel in a straight line, alpha included, from a at t = 0 to b at t = 1. The clamp
// lets callers pass computed values outside that range. Because alpha is blended too, shading a
// translucent colour towards opaque white or black would make it more solid; callers therefore
// shade first and set the alpha last.
QColor mix(QColor a, QColor b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// Lighter towards white for v > 0, darker towards black for v < 0.
QColor shade(QColor c, double v) { return v >= 0 ? mix(c, Qt::white, v) : mix(c, Qt::black, -v); }

// Replaces the alpha (0 to 255) rather than multiplying it. The colour is taken by value, so the
// caller's copy stays as it was.
QColor withAlpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

// Turns a fraction into a hue, with whole turns removed by fmod. It expects t >= 0, since fmod
// keeps the sign and a negative hue is not valid; the values from Dice meet this.
QColor spectral(double t) { return QColor::fromHsvF(float(std::fmod(t, 1.0)), 0.75f, 1.0f); }

// The plain average of the corner points, not the centre of the area; a closing point that repeats
// the first one counts twice. That is close enough to tell which way a facet lies. An empty
// polygon gives the origin.
QPointF centroid(const QPolygonF& poly) {
    QPointF sum;
    for (QPointF p : poly)
        sum += p;
    return poly.isEmpty() ? sum : sum / double(poly.size());
}

// Maps the rectangle `from` onto the middle of `to`, keeping its proportions.
QTransform fitInto(const QRectF& from, const QRectF& to) {
    // The smaller ratio is taken so that the whole rectangle fits, leaving spare room on the other
    // axis. The source needs a width and height above zero. A source of -1..1 on both axes and a
    // target 28 wide and high give 28 / 2 = 14.
    const double scale = std::min(to.width() / from.width(), to.height() / from.height());
    // QTransform applies the last call first: a point is moved so that the middle of `from` is at
    // the origin, then scaled, then moved to the middle of `to`. With a target from 2 to 30, the
    // scale of 14 sends (-1, -1) to (2, 2) and (0, 0) to (16, 16). Another order of the calls
    // would scale the offsets as well.
    QTransform t;
    t.translate(to.center().x(), to.center().y());
    t.scale(scale, scale);
    t.translate(-from.center().x(), -from.center().y());
    return t;
}

// addPolygon leaves the subpath open, so without closeSubpath the stroke could lack its last side
// or show two line ends instead of a proper corner.
QPainterPath closedPath(const QPolygonF& poly) {
    QPainterPath path;
    path.addPolygon(poly);
    path.closeSubpath();
    return path;
}

// Collects the facets in one path, each as its own closed subpath, so a caller can stroke all
// facet edges with a single pen. The transform is applied to the points, not to the painter, which
// keeps line widths in pixels.
QPainterPath facetPath(const Diagram& d, const QTransform& t) {
    QPainterPath path;
    for (const QPolygonF& f : d.facets)
        path.addPath(closedPath(t.map(f)));
    return path;
}

// A smooth closed curve through the midpoints of the given points.
QPainterPath smoothClosed(const std::vector<QPointF>& pts) {
    // Each point is the control point of a quadratic curve that runs between the midpoints of its
    // two neighbouring sides. Two curves meet on the straight side they share and have the same
    // direction there, so the joins show no corner. The last curve ends at the midpoint of the
    // last and first point, where the path began. At least one point is required, since pts[n - 1]
    // is read straight away.
    QPainterPath path;
    const size_t n = pts.size();
    path.moveTo((pts[n - 1] + pts[0]) / 2);
    for (size_t i = 0; i < n; ++i)
        path.quadTo(pts[i], (pts[i] + pts[(i + 1) % n]) / 2);
    path.closeSubpath();
    return path;
}

// A lady's head in profile, facing right, within -1..1: the figure of cameos and intaglios.
QPainterPath profileFigure() {
    // These are control points, which the curve approaches without touching, so details come out
    // softer than the numbers suggest. The point at x = 0.78 has midpoints at x = 0.665 on both
    // sides, and the curve gets only to 0.25 * 0.665 + 0.5 * 0.78 + 0.25 * 0.665, about 0.72.
    return smoothClosed({{-0.25, 1.00},
                         {-0.35, 0.45},
                         {-0.85, 0.20},
                         {-0.80, -0.35},
                         {-0.45, -0.75},
                         {0.05, -0.90},
                         {0.45, -0.55},
                         {0.50, -0.25},
                         {0.55, -0.15},
                         {0.78, 0.05},
                         {0.55, 0.12},
                         {0.62, 0.25},
                         {0.52, 0.30},
                         {0.60, 0.38},
                         {0.50, 0.55},
                         {0.20, 0.62},
                         {0.25, 1.00}});
}

QImage blankIcon(int pixels) {
    QImage img(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A QImage of a given size starts with undefined pixels, so the fill is needed for a clear
    // background around the stone.
    img.fill(Qt::transparent);
    return img;
}

// ---- Faceted stones ----------------------------------------------------------------------

void paintFaceted(QPainter& p, const Look& look, const QRectF& box, unsigned seed) {
    // Everything up to the mapping by t is worked out in the diagram's own coordinates, with the
    // origin in the middle of the stone and y downwards. Only positions handed to the painter go
    // through t.
    const Diagram d = ShapeDiagram(look.shape, View::Top);
    const QTransform t = fitInto(d.girdle.boundingRect(), box);
    const QColor base(look.base);
    const bool colourless = look.effect == Effect::Fire;
    Dice dice(seed);
    for (size_t i = 0; i < d.facets.size(); ++i) {
        const QPolygonF& f = d.facets[i];
        const QPointF c = centroid(f);
        const double r = std::hypot(c.x(), c.y());
        // The table is recognised as the facet covering the middle. The test point lies slightly
        // below the origin, so that corners meeting exactly in the middle do not decide the
        // result.
        const bool table = f.containsPoint({0, 0.02}, Qt::OddEvenFill);
        // Light falls from the upper left: crown facets facing it are bright.
        const double facing = r > 1e-6 ? -(c.x() + c.y()) / (r * std::sqrt(2.0)) : 0;
        // The table gets a fixed brightness; other facets vary with their direction, and less so
        // near the middle, where r is small. A facet centred at (-0.5, -0.5) has r = 0.707 and
        // facing = 1, giving 0.05 + 0.32 * 0.99, about 0.37. The same facet at the lower right
        // gets about -0.27 and is darkened.
        double v = table ? 0.28 : 0.05 + 0.32 * facing * std::min(1.0, r * 1.4);
        // Shifts the brightness by up to 0.11 either way, so that neighbouring facets with the
        // same direction still differ.
        v += (dice.next() - 0.5) * 0.22;
        if (look.effect == Effect::Gradient) {
            // Two colours meeting across the middle of the stone.
            QLinearGradient split(t.map(QPointF(0.3, -1)), t.map(QPointF(-0.3, 1)));
            // Above the first stop the facet has the pure base colour, below the second the pure
            // second colour, both shaded by this facet's v. The axis is fixed in stone
            // coordinates, so the colour change falls along the same slanting line in every facet.
            split.setColorAt(0.42, shade(base, v));
            split.setColorAt(0.58, shade(QColor(look.second), v));
            p.fillPath(closedPath(t.map(f)), split);
            continue;
        }
        // Fire stones are shaded from a fixed grey, not from the base colour of the look, and with
        // a stronger contrast: a v of 0.28 becomes 0.28 * 1.6 + 0.25, about 0.70 of the way to
        // white. Values above 1 are clamped in mix and end up pure white.
        QColor colour = colourless ? shade(QColor(0xffb8c4d0), v * 1.6 + 0.25) : shade(base, v);
        // Roughly 28 in 100 facets outside the table get a tint of random hue. The conditions are
        // tested from left to right, so the table and coloured stones draw no number here;
        // reordering them would change every later facet.
        if (colourless && !table && dice.next() < 0.28)
            colour = mix(colour, spectral(dice.next()), 0.45);
        p.fillPath(closedPath(t.map(f)), colour);
    }
    const QColor edge = colourless ? QColor(0xff6a7888) : shade(base, -0.45);
    p.setBrush(Qt::NoBrush);
    // Edges are drawn after all the fills, as a later facet would otherwise cover half of the line
    // it shares with an earlier one. The heavier girdle follows on top and hides the outer ends of
    // the facet lines.
    p.setPen(QPen(withAlpha(edge, 150), box.width() / 60.0));
    p.drawPath(facetPath(d, t));
    p.setPen(QPen(shade(edge, -0.2), box.width() / 32.0));
    p.drawPath(closedPath(t.map(d.girdle)));
    // A glint on the table.
    const QPointF g = t.map(QPointF(-0.28, -0.3));
    const double s = box.width() * 0.1;
    QPainterPath glint;
    // A four-pointed star: each side curves inwards because its control point is the centre g. The
    // tips are s away vertically but only 0.6 * s horizontally, so the star stands upright.
    glint.moveTo(g + QPointF(0, -s));
    glint.quadTo(g, g + QPointF(s * 0.6, 0));
    glint.quadTo(g, g + QPointF(0, s));
    glint.quadTo(g, g + QPointF(-s * 0.6, 0));
    glint.quadTo(g, g + QPointF(0, -s));
    p.fillPath(glint, withAlpha(Qt::white, 230));
}

// ---- Cabochons and the other forms -----------------------------------------------------

void paintCabochonEffect(QPainter& p, const Look& look, const QRectF& r, unsigned seed) {
    // The drawing below may run over the rim of the stone; the caller has set the oval as clip
    // path and takes it away again afterwards.
    const QColor second(look.second);
    const double w = r.width(), h = r.height();
    Dice dice(seed);
    switch (look.effect) {
    case Effect::Sheen: {
        // The glow is centred a little above the middle and fades to the same colour with alpha 0,
        // so it has no visible border inside the rectangle.
        QRadialGradient glow(r.center() + QPointF(0, -h * 0.08), w * 0.42);
        glow.setColorAt(0, withAlpha(second, 210));
        glow.setColorAt(1, withAlpha(second, 0));
        p.fillRect(r, glow);
        break;
    }
    case Effect::Veined:
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 4; ++i) {
            QPainterPath vein;
            // A vein starts in the left 30% of the stone and takes four steps of 0.20 to 0.35 of
            // the width to the right. It therefore covers at least 0.8 of the width, and whatever
            // passes the right side is clipped.
            double x = r.left() + dice.next() * w * 0.3, y = r.top() + dice.next() * h;
            vein.moveTo(x, y);
            for (int k = 0; k < 4; ++k) {
                x += w * (0.2 + dice.next() * 0.15);
                y += h * (dice.next() - 0.5) * 0.5;
                vein.lineTo(x, y);
            }
            p.setPen(QPen(withAlpha(second, 170), w / 40.0));
            p.drawPath(vein);
        }
        break;
    case Effect::Sparkle:
        // The specks are spread over the whole rectangle, so those that land in its corners,
        // outside the oval, are clipped and fewer than 22 may show.
        for (int i = 0; i < 22; ++i) {
            const QPointF at(r.left() + dice.next() * w, r.top() + dice.next() * h);
            p.fillRect(QRectF(at, QSizeF(w / 30.0, w / 30.0)), withAlpha(second, 230));
        }
        break;
    case Effect::CatsEye: {
        // The gradient runs only from left to right, so the result is an upright band, brightest
        // in the middle and gone 10% of the width to either side. It is white whatever the second
        // colour is.
        QLinearGradient band(r.left(), 0, r.right(), 0);
        band.setColorAt(0.40, withAlpha(Qt::white, 0));
        band.setColorAt(0.50, withAlpha(Qt::white, 230));
        band.setColorAt(0.60, withAlpha(Qt::white, 0));
        p.fillRect(r, band);
        break;
    }
    case Effect::Banded:
    case Effect::SilkyBands:
        p.setBrush(Qt::NoBrush);
        for (int i = 1; i <= 5; ++i) {
            p.setPen(QPen(withAlpha(second, 150), w / 28.0));
            if (look.effect == Effect::Banded) {
                const double f = i / 6.0;
                // The rings share a centre that lies to the lower right of the stone's middle. The
                // largest, with f = 5/6, has a half width of 0.5 * w, which added to the offset of
                // 0.1 * w passes the right rim and is clipped into an arc.
                p.drawEllipse(r.center() + QPointF(w * 0.1, h * 0.12), w * f * 0.6, h * f * 0.5);
            } else {
                // Five lines at the sixths of the height. The two control points pull up on the
                // left and down on the right by the same amount, giving a flat S that starts and
                // ends at the same height.
                const double y = r.top() + h * (i / 6.0);
                QPainterPath wave;
                wave.moveTo(r.left(), y);
                wave.cubicTo(r.left() + w * 0.35, y - h * 0.08, r.left() + w * 0.65, y + h * 0.08,
                             r.right(), y);
                p.drawPath(wave);
            }
        }
        break;
    case Effect::Flash: {
        // The light band lies across the diagonal from upper left to lower right, passing from the
        // second colour into a fixed one. The outer stops have alpha 0, so both far corners keep
        // the colour of the dome.
        QLinearGradient flash(r.topLeft(), r.bottomRight());
        flash.setColorAt(0.25, withAlpha(second, 0));
        flash.setColorAt(0.45, withAlpha(second, 220));
        flash.setColorAt(0.6, withAlpha(QColor(0xff50c878), 200));
        flash.setColorAt(0.8, withAlpha(second, 0));
        p.fillRect(r, flash);
        break;
    }
    case Effect::PlayOfColour:
        for (int i = 0; i < 14; ++i) {
            // Centres keep 12% away from each side of the rectangle, so most of every patch falls
            // on the stone. The patches are translucent and mix where they overlap.
            const QPointF at(r.left() + (0.12 + dice.next() * 0.76) * w,
                             r.top() + (0.12 + dice.next() * 0.76) * h);
            const double size = w * (0.08 + dice.next() * 0.08);
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(spectral(dice.next()), 200));
            p.drawEllipse(at, size, size * 0.7);
        }
        break;
    case Effect::Star:
        for (int ray = 0; ray < 4; ++ray) {
            // Each ray is a full line through the centre, turned 45 degrees from the one before;
            // the 0.2 radians tilt the whole figure. The gradient runs along the line itself,
            // which makes it brightest in the middle and lets both ends fade out.
            const double a = kPi * ray / 4 + 0.2;
            const QPointF dir(std::cos(a) * w * 0.48, std::sin(a) * h * 0.48);
            QLinearGradient g(r.center() - dir, r.center() + dir);
            g.setColorAt(0, withAlpha(second, 0));
            g.setColorAt(0.5, withAlpha(second, 240));
            g.setColorAt(1, withAlpha(second, 0));
            p.setPen(QPen(QBrush(g), w / 28.0));
            p.drawLine(r.center() - dir, r.center() + dir);
        }
        break;
    case Effect::Mottled:
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 9; ++i) {
            const QPointF at(r.left() + dice.next() * w, r.top() + dice.next() * h);
            // The alpha lies between 120 and 209, as next() stays below 1 and the product is cut
            // to a whole number.
            p.setBrush(withAlpha(second, 120 + int(dice.next() * 90)));
            p.drawEllipse(at, w * (0.05 + dice.next() * 0.1), h * (0.05 + dice.next() * 0.1));
        }
        break;
    // None has nothing to add, and Metallic is handled in paintCabochon through the colours of the
    // dome and the reflection.
    default:
        break;
    }
}

// Paints from the bottom up: dome, effect, reflection, outline. The reflection has to follow the
// effect, or veins and bands would seem to lie on top of the polish.
void paintCabochon(QPainter& p, const Look& look, const QRectF& box, unsigned seed) {
    // The oval takes the full width and 74% of the height, with 13% left free above and below. In
    // a box 28 high that is 20.72, starting 3.64 below its top.
    const QRectF r(box.left(), box.top() + box.height() * 0.13, box.width(), box.height() * 0.74);
    // The test is on the whole QRgb value, so opaque black counts as a colour while 0 falls back
    // to a darkened base.
    const QColor base(look.base), edge(look.second ? QColor(look.second) : shade(base, -0.5));
    const bool metallic = look.effect == Effect::Metallic;
    QPainterPath oval;
    oval.addEllipse(r);
    QRadialGradient dome(r.center() + QPointF(-r.width() * 0.16, -r.height() * 0.2),
                         r.width() * 0.7);
    dome.setColorAt(0, shade(base, metallic ? 0.5 : 0.35));
    dome.setColorAt(0.55, base);
    // Without an effect, or with the metallic one, the second colour forms the rim of the dome.
    // With any other effect the rim is only a darker base; the second colour still tints the
    // outline below.
    dome.setColorAt(1, look.effect == Effect::None || metallic ? edge : shade(base, -0.35));
    p.fillPath(oval, dome);
    // The clip must end before the outline is drawn: the pen is centred on the oval, and a clip
    // still in force would cut off its outer half.
    p.save();
    p.setClipPath(oval);
    paintCabochonEffect(p, look, r, seed);
    p.restore();
    // The reflection of the window on the dome.
    QRadialGradient light(r.center() + QPointF(-r.width() * 0.2, -r.height() * 0.24),
                          r.width() * 0.18);
    light.setColorAt(0, withAlpha(Qt::white, metallic ? 255 : 220));
    light.setColorAt(1, withAlpha(Qt::white, 0));
    p.fillPath(oval, light);
    p.setPen(QPen(shade(edge, -0.2), box.width() / 32.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(oval);
}

void paintPearl(QPainter& p, const Look& look, const QRectF& box) {
    // An inset of 8% on every side leaves a circle of 84% in a square box, so the pearl looks
    // rounder and smaller than the cabochons.
    const QRectF r = box.adjusted(box.width() * 0.08, box.height() * 0.08, -box.width() * 0.08,
                                  -box.height() * 0.08);
    // The gradient starts up and left of the middle, so its outer rings are cut off at the upper
    // left and fully seen at the lower right, which reads as the shadow side.
    QRadialGradient body(r.center() + QPointF(-r.width() * 0.15, -r.height() * 0.18),
                         r.width() * 0.62);
    body.setColorAt(0, Qt::white);
    body.setColorAt(0.45, QColor(look.base));
    body.setColorAt(0.8, QColor(look.second));
    body.setColorAt(1, QColor(0xffb8aea4));
    QPainterPath sphere;
    sphere.addEllipse(r);
    p.fillPath(sphere, body);
    QRadialGradient light(r.center() + QPointF(-r.width() * 0.18, -r.height() * 0.2),
                          r.width() * 0.14);
    light.setColorAt(0, Qt::white);
    light.setColorAt(1, withAlpha(Qt::white, 0));
    p.fillPath(sphere, light);
    p.setPen(QPen(QColor(0xff9a9088), box.width() / 40.0));
    // Relies on the painter having no brush, as a new one has; fillPath does not set one. With a
    // brush set, drawPath would fill the circle and cover the shading.
    p.drawPath(sphere);
}

// A quartz crystal: a six-sided prism standing upright with its pointed end.
void paintCrystal(QPainter& p, const Look& look, const QRectF& b) {
    // Takes fractions of the box, (0, 0) at the upper left and (1, 1) at the lower right.
    const auto at = [&](double x, double y) {
        return QPointF(b.left() + x * b.width(), b.top() + y * b.height());
    };
    const QColor base(look.base), edge(look.second);
    // Each face is paired with its shade value, positive towards white and negative towards black.
    // Light comes from the left, so the values fall from left to right in the prism (0.3, 0,
    // -0.25) and in the point (0.45, 0.15, -0.15). Neighbouring faces repeat the same corner
    // numbers; a corner moved in only one of them opens a gap.
    const std::vector<std::pair<QPolygonF, double>> faces = {
        {QPolygonF{at(0.28, 0.38), at(0.42, 0.40), at(0.42, 0.95), at(0.28, 0.90)}, 0.3},
        {QPolygonF{at(0.42, 0.40), at(0.62, 0.40), at(0.62, 0.95), at(0.42, 0.95)}, 0.0},
        {QPolygonF{at(0.62, 0.40), at(0.74, 0.38), at(0.74, 0.90), at(0.62, 0.95)}, -0.25},
        {QPolygonF{at(0.28, 0.38), at(0.50, 0.05), at(0.42, 0.40)}, 0.45},
        {QPolygonF{at(0.42, 0.40), at(0.50, 0.05), at(0.62, 0.40)}, 0.15},
        {QPolygonF{at(0.62, 0.40), at(0.50, 0.05), at(0.74, 0.38)}, -0.15},
    };
    p.setPen(QPen(edge, b.width() / 40.0));
    for (const auto& [face, light] : faces) {
        p.setBrush(shade(base, light));
        p.drawPolygon(face);
    }
}

// A pyrite cube seen from above a corner: three faces with fine striations.
void paintCube(QPainter& p, const Look& look, const QRectF& b) {
    const auto at = [&](double x, double y) {
        return QPointF(b.left() + x * b.width(), b.top() + y * b.height());
    };
    const QColor base(look.base), edge(look.second);
    // The upper face is a rhombus, and each side face hangs 0.44 below its front edges: left 0.3
    // to 0.74, mid 0.52 to 0.96. Keeping that difference equal is what keeps the vertical edges
    // the same length.
    const QPointF top(0.5, 0.08), left(0.1, 0.3), right(0.9, 0.3), mid(0.5, 0.52);
    const QPointF leftLow(0.1, 0.74), rightLow(0.9, 0.74), bottom(0.5, 0.96);
    const std::vector<std::pair<QPolygonF, double>> faces = {
        {QPolygonF{at(top.x(), top.y()), at(right.x(), right.y()), at(mid.x(), mid.y()),
                   at(left.x(), left.y())},
         0.4},
        {QPolygonF{at(left.x(), left.y()), at(mid.x(), mid.y()), at(bottom.x(), bottom.y()),
                   at(leftLow.x(), leftLow.y())},
         0.0},
        {QPolygonF{at(mid.x(), mid.y()), at(right.x(), right.y()), at(rightLow.x(), rightLow.y()),
                   at(bottom.x(), bottom.y())},
         -0.3},
    };
    p.setPen(QPen(edge, b.width() / 36.0));
    for (const auto& [face, light] : faces) {
        p.setBrush(shade(base, light));
        p.drawPolygon(face);
    }
    p.setPen(QPen(withAlpha(edge, 110), b.width() / 64.0));
    for (int i = 1; i < 4; ++i) {
        const double f = i / 4.0;
        // The line starts on the upper edge of the left face and drops by the face height of 0.44.
        // For f = 0.5 it runs from (0.3, 0.41) to (0.3, 0.85). The numbers repeat the corners
        // above, so a change to left, mid or right has to be made here as well.
        p.drawLine(at(0.1 + 0.4 * f, 0.3 + 0.22 * f), at(0.1 + 0.4 * f, 0.74 + 0.22 * f));
        // The same for the right face, whose upper edge rises to the right, hence the minus sign.
        // The upper face stays without lines.
        p.drawLine(at(0.5 + 0.4 * f, 0.52 - 0.22 * f), at(0.5 + 0.4 * f, 0.96 - 0.22 * f));
    }
}

// A scallop shell: a ribbed fan over a small hinge.
void paintShell(QPainter& p, const Look& look, const QRectF& b) {
    const QPointF hinge(b.center().x(), b.top() + b.height() * 0.9);
    const double radius = b.height() * 0.8;
    QPainterPath fan;
    fan.moveTo(hinge);
    const int ribs = 9;
    // With y pointing down, negative angles point upwards. The fan is symmetrical about -0.5 * pi,
    // straight up, and spans 0.72 * pi, about 130 degrees.
    const double a0 = -kPi * 0.86, a1 = -kPi * 0.14;
    for (int i = 0; i <= ribs * 2; ++i) {
        const double a = a0 + (a1 - a0) * i / (ribs * 2);
        // Odd steps lie on the full radius and even ones at 94% of it, which gives the scalloped
        // rim. The 19 points begin and end on a low one.
        const double rr = radius * (i % 2 ? 1.0 : 0.94);
        fan.lineTo(hinge + rr * QPointF(std::cos(a), std::sin(a)));
    }
    fan.closeSubpath();
    QRadialGradient nacre(hinge, radius);
    nacre.setColorAt(0, shade(QColor(look.second), -0.1));
    nacre.setColorAt(0.6, QColor(look.base));
    nacre.setColorAt(1, mix(QColor(look.base), QColor(0xffd8e8f0), 0.6));
    p.fillPath(fan, nacre);
    p.setPen(QPen(shade(QColor(look.second), -0.2), b.width() / 48.0));
    for (int i = 0; i <= ribs; ++i) {
        // Step i of 9 is the same angle as step 2 * i of the 18 above, so every rib runs towards a
        // dent in the rim and the bulges lie between the ribs. The number of ribs drives both
        // loops and keeps them in line.
        const double a = a0 + (a1 - a0) * i / ribs;
        p.drawLine(hinge, hinge + radius * 0.97 * QPointF(std::cos(a), std::sin(a)));
    }
    p.setPen(QPen(shade(QColor(look.second), -0.35), b.width() / 32.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(fan);
}

// ---- Cut methods -------------------------------------------------------------------------

// A faceted stone seen from the side: crown, girdle and pavilion with their facet edges.
void paintFacetedProfile(QPainter& p, const QRectF& b) {
    const auto at = [&](double x, double y) {
        return QPointF(b.left() + x * b.width(), b.top() + y * b.height());
    };
    const QPolygonF crown{at(0.28, 0.2), at(0.72, 0.2), at(0.96, 0.4), at(0.04, 0.4)};
    const QPolygonF pavilion{at(0.04, 0.44), at(0.96, 0.44), at(0.5, 0.92)};
    const QColor stone(0xffa8d8f0), edge(0xff2c5a7a);
    QLinearGradient light(b.topLeft(), b.bottomRight());
    light.setColorAt(0, shade(stone, 0.5));
    light.setColorAt(1, shade(stone, -0.2));
    p.setPen(QPen(edge, b.width() / 32.0));
    p.setBrush(light);
    p.drawPolygon(crown);
    p.drawPolygon(pavilion);
    p.fillRect(QRectF(at(0.04, 0.4), at(0.96, 0.44)), shade(stone, -0.1));
    p.drawRect(QRectF(at(0.04, 0.4), at(0.96, 0.44)));
    p.setPen(QPen(withAlpha(edge, 170), b.width() / 48.0));
    // Crown edges run from the table down to the girdle, the outer two leaning outwards from 0.28
    // to 0.16 and from 0.72 to 0.84, the middle one upright.
    for (double x : {0.28, 0.5, 0.72})
        p.drawLine(at(x, 0.2), at(x < 0.5 ? 0.16 : x > 0.5 ? 0.84 : 0.5, 0.4));
    // Pavilion edges start at the girdle and all meet at the lowest point, the same (0.5, 0.92)
    // that closes the pavilion polygon.
    for (double x : {0.18, 0.34, 0.66, 0.82})
        p.drawLine(at(x, 0.44), at(0.5, 0.92));
}

// A dome seen from the side; `dished` hollows its top (chevee).
void paintDomeProfile(QPainter& p, const QRectF& b, bool dished) {
    const auto at = [&](double x, double y) {
        return QPointF(b.left() + x * b.width(), b.top() + y * b.height());
    };
    QPainterPath dome;
    dome.moveTo(at(0.04, 0.78));
    if (dished) {
        // Four curves, mirrored about x = 0.5, form two shoulders at height 0.26 with a hollow
        // down to 0.36 between them. The control points next to each of these three points share
        // its height, so the curves join there without a kink.
        dome.cubicTo(at(0.04, 0.36), at(0.12, 0.26), at(0.26, 0.26));
        dome.cubicTo(at(0.38, 0.26), at(0.42, 0.36), at(0.5, 0.36));
        dome.cubicTo(at(0.58, 0.36), at(0.62, 0.26), at(0.74, 0.26));
        dome.cubicTo(at(0.88, 0.26), at(0.96, 0.36), at(0.96, 0.78));
    } else {
        // A single curve stays below its control points: its top is at (2 * 0.78 + 6 * 0.2) / 8 =
        // 0.345, not at 0.2.
        dome.cubicTo(at(0.04, 0.2), at(0.96, 0.2), at(0.96, 0.78));
    }
    dome.closeSubpath();
    QLinearGradient light(b.topLeft(), b.bottomRight());
    light.setColorAt(0, QColor(0xffd8c0f0));
    light.setColorAt(0.5, QColor(0xff9060c0));
    light.setColorAt(1, QColor(0xff4a2a70));
    p.fillPath(dome, light);
    // On the dished form the glint moves left onto the shoulder, away from the hollow.
    QRadialGradient glint(at(dished ? 0.24 : 0.34, 0.36), b.width() * 0.14);
    glint.setColorAt(0, withAlpha(Qt::white, 220));
    glint.setColorAt(1, withAlpha(Qt::white, 0));
    p.fillPath(dome, glint);
    p.setPen(QPen(QColor(0xff3a1c5a), b.width() / 32.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(dome);
}

// An oval plaque with the head in profile: raised and light (cameo), cut into the stone
// and shadowed (intaglio), or raised inside a hollowed bowl (cuvette).
void paintCarving(QPainter& p, const QRectF& b, int cut) {
    // Receives every cut code that DrawCutIcon does not handle itself. Code 3 sinks the figure
    // into the stone, 5 adds a bowl behind a raised figure, and 2 gives the raised figure its own
    // light colour instead of a lighter tone of the stone.
    const QRectF r(b.left() + b.width() * 0.1, b.top(), b.width() * 0.8, b.height());
    QPainterPath plaque;
    plaque.addEllipse(r);
    const QColor stone = cut == 3 ? QColor(0xffc8501e) : QColor(0xff8a4a2a);
    QRadialGradient body(r.center() + QPointF(-r.width() * 0.15, -r.height() * 0.2), r.width());
    body.setColorAt(0, shade(stone, 0.3));
    body.setColorAt(1, shade(stone, -0.3));
    p.fillPath(plaque, body);
    QTransform figure;
    // The scaling is called last and so applies first, which leaves both translations in pixels.
    // One unit of the figure becomes 0.4 of the plaque's width and 0.38 of its height, so the head
    // keeps clear of the rim.
    figure.translate(r.center().x(), r.center().y());
    figure.translate(-r.width() * 0.02, 0);
    figure.scale(r.width() * 0.4, r.height() * 0.38);
    const QPainterPath head = figure.map(profileFigure());
    const double px = b.width() / 32.0;
    if (cut == 5) {
        QPainterPath bowl;
        bowl.addEllipse(
            r.adjusted(r.width() * 0.12, r.height() * 0.1, -r.width() * 0.12, -r.height() * 0.1));
        p.fillPath(bowl, shade(stone, -0.3));
        p.setPen(QPen(shade(stone, 0.35), px));
        p.drawPath(bowl);
    }
    if (cut == 3) {
        // Cut into the stone: dark, lit on its lower right inner edge.
        p.fillPath(head, shade(stone, -0.45));
        p.setPen(QPen(shade(stone, 0.45), px * 0.8));
        p.drawPath(head.translated(px * 0.6, px * 0.6).intersected(head));
    } else {
        // The shadow is the same head moved down and to the right. It has to come before the head,
        // which covers all but a narrow strip of it.
        p.fillPath(head.translated(px * 0.7, px * 0.7), withAlpha(Qt::black, 90));
        p.fillPath(head, cut == 2 ? QColor(0xfff4ece0) : shade(stone, 0.45));
    }
    p.setPen(QPen(shade(stone, -0.5), px));
    p.setBrush(Qt::NoBrush);
    p.drawPath(plaque);
}

QRectF iconBox(int pixels) {
    // A margin of one sixteenth on each side, which also leaves room for the outer half of
    // outlines drawn on the border of the box. 32 pixels give a box from 2 to 30.
    const double m = pixels / 16.0;
    return QRectF(m, m, pixels - 2 * m, pixels - 2 * m);
}

} // namespace

QString ChartOutlineFile(int shape, int side) {
    // The two numbers stand side by side without a separator: shape 1 with side 0 gives 10.bmp,
    // and shape 10 with side 1 gives 101.bmp. This stays unambiguous as long as the side is a
    // single digit.
    return QStringLiteral("BMPS/%1%2.bmp").arg(shape).arg(side);
}
QString SpeciesIconFile(int species) {
    return QStringLiteral("BMPS/icons/stone%1.png").arg(species);
}
QString ShapeIconFile(int shape) { return QStringLiteral("BMPS/icons/shape%1.png").arg(shape); }
QString CutIconFile(int cut) { return QStringLiteral("BMPS/icons/cut%1.png").arg(cut); }

bool HasChartOutline(int shape) { return HasDiagram(shape); }
bool HasSpeciesIcon(int species) {
    // The range is tested first, because kLooks must not be read outside its bounds. Codes within
    // the range whose row has Kind::None have no picture either.
    return species >= 0 && species < kSpeciesCodes && kLooks[species].kind != Kind::None;
}
bool HasShapeIcon(int shape) { return HasDiagram(shape); }
// The last cut code has no picture, so the valid range ends one earlier than the number of codes.
bool HasCutIcon(int cut) { return cut >= 0 && cut < kCutMethodCodes - 1; }

// Side 0 is the view from above and side 1 the one from below; any other side, or a shape without
// a drawing, gives a null image.
QImage DrawChartOutline(int shape, int side, int pixels) {
    if (!HasChartOutline(shape) || (side != 0 && side != 1))
        return {};
    const Diagram d = ShapeDiagram(shape, side == 0 ? View::Top : View::Bottom);
    QImage img(pixels, pixels, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double margin = pixels * 0.07;
    const QTransform t = fitInto(d.girdle.boundingRect(),
                                 QRectF(margin, margin, pixels - 2 * margin, pixels - 2 * margin));
    // Line widths are stated for a picture of 480 pixels and scale with it, so at 240 pixels the
    // facet lines are 0.625 wide.
    const double unit = pixels / 480.0;
    p.strokePath(facetPath(d, t),
                 QPen(Qt::black, 1.25 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The girdle is stroked after the facets, so that its thicker line covers the ends of theirs.
    p.strokePath(closedPath(t.map(d.girdle)),
                 QPen(Qt::black, 2.6 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Ends the painting before the image is read and converted below.
    p.end();
    // Shades of grey only: an 8-bit picture with a grey palette.
    const QImage grey = img.convertToFormat(QImage::Format_Grayscale8);
    QImage out(pixels, pixels, QImage::Format_Indexed8);
    QList<QRgb> palette;
    for (int i = 0; i < 256; ++i)
        palette << qRgb(i, i, i);
    // Entry i of the palette is grey level i. A byte of the greyscale image can therefore serve
    // directly as a palette index, with no colour search.
    out.setColorTable(palette);
    // Copied row by row, since QImage pads each row to a multiple of four bytes and the pixel data
    // is not one unbroken block. At a width of 30, a row takes up 32 bytes, of which 30 are
    // copied.
    for (int y = 0; y < pixels; ++y)
        std::copy_n(grey.constScanLine(y), pixels, out.scanLine(y));
    return out;
}

QImage DrawShapeIcon(int shape, int pixels) {
    if (!HasShapeIcon(shape))
        return {};
    const Diagram d = ShapeDiagram(shape, View::Top);
    QImage img = blankIcon(pixels);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = iconBox(pixels);
    const QTransform t = fitInto(d.girdle.boundingRect(), box);
    const QPainterPath girdle = closedPath(t.map(d.girdle));
    QLinearGradient light(box.topLeft(), box.bottomRight());
    light.setColorAt(0, QColor(0xffffffff));
    light.setColorAt(1, QColor(0xffc4d4e4));
    // The fill covers the whole girdle at once; facets appear as lines only, without the shading
    // of a species icon.
    p.fillPath(girdle, light);
    p.strokePath(facetPath(d, t), QPen(QColor(0xff56708c), pixels / 56.0));
    p.strokePath(girdle, QPen(QColor(0xff1e2c3c), pixels / 30.0));
    return img;
}

QImage DrawSpeciesIcon(int species, int pixels) {
    if (!HasSpeciesIcon(species))
        return {};
    const Look& look = kLooks[species];
    QImage img = blankIcon(pixels);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = iconBox(pixels);
    switch (look.kind) {
    case Kind::Faceted:
        // The species code is the seed, so stones with the same shape or effect still get
        // different details, and each one keeps its own from one drawing to the next.
        paintFaceted(p, look, box, unsigned(species));
        break;
    case Kind::Cabochon:
        paintCabochon(p, look, box, unsigned(species));
        break;
    case Kind::Pearl:
        paintPearl(p, look, box);
        break;
    case Kind::Crystal:
        paintCrystal(p, look, box);
        break;
    case Kind::Cube:
        paintCube(p, look, box);
        break;
    case Kind::Shell:
        paintShell(p, look, box);
        break;
    // Not reached, as HasSpeciesIcon has already turned such rows away. It completes the switch,
    // which has no default, so compilers that check for this can report a newly added Kind.
    case Kind::None:
        break;
    }
    return img;
}

QImage DrawCutIcon(int cut, int pixels) {
    if (!HasCutIcon(cut))
        return {};
    QImage img = blankIcon(pixels);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = iconBox(pixels);
    switch (cut) {
    case 0:
        paintFacetedProfile(p, box);
        break;
    case 1:
        paintDomeProfile(p, box, false);
        break;
    case 4:
        paintDomeProfile(p, box, true);
        break;
    // Takes all remaining codes that pass HasCutIcon; paintCarving tells them apart by the number.
    default:
        paintCarving(p, box, cut);
        break;
    }
    return img;
}

namespace {

// Writes the picture in the given format unless the file already holds exactly these bytes.
bool writeIfChanged(const QImage& image, const QString& path, const char* format) {
    // The picture is encoded in memory first, so that the finished bytes can be compared and a
    // failed encoding never touches the existing file. A null image fails here, because save
    // refuses it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        return false;
    QFile file(path);
    // An identical file counts as success and is not written again, so its modification time
    // stays. A file that is missing or cannot be read simply goes on to be written.
    if (file.open(QIODevice::ReadOnly) && file.readAll() == bytes)
        return true;
    // Closed before the write, since some systems do not let a file be replaced while it is open.
    // On a file that never opened this does nothing harmful.
    file.close();
    // Creates any missing parent folders; mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return platform::WriteWholeFile(path, bytes);
}

} // namespace

// Returns the number of pictures that could not be written, 0 if all went well. A failure does not
// stop the run, and the two sides of a chart count separately.
int WriteAllPictures(const QString& programFolder) {
    int failures = 0;
    const auto write = [&](const QImage& image, const QString& file, const char* format) {
        if (!writeIfChanged(image, programFolder + QLatin1Char('/') + file, format))
            ++failures;
    };
    for (int shape = 0; shape < kShapeCodes; ++shape) {
        // The Has tests come before the drawing, so that a code without a picture is skipped
        // instead of being counted as a failure through its null image.
        if (HasChartOutline(shape))
            for (int side = 0; side <= 1; ++side)
                write(DrawChartOutline(shape, side), ChartOutlineFile(shape, side), "BMP");
        if (HasShapeIcon(shape))
            write(DrawShapeIcon(shape), ShapeIconFile(shape), "PNG");
    }
    for (int species = 0; species < kSpeciesCodes; ++species)
        if (HasSpeciesIcon(species))
            write(DrawSpeciesIcon(species), SpeciesIconFile(species), "PNG");
    for (int cut = 0; cut < kCutMethodCodes; ++cut)
        if (HasCutIcon(cut))
            write(DrawCutIcon(cut), CutIconFile(cut), "PNG");
    return failures;
}

} // namespace gemoutline
