/*
 * Walks the widget tree below a screen and collects one line of text for each layout fault it
 * finds. LayoutProblems builds a short-lived Checker, whose walk goes depth first: each visible
 * control is tested for place and text, grids and tab widgets get further tests, and then the
 * siblings are compared pair by pair. Required sizes come from the control's own font and style,
 * so the findings hold for the font and style in force during the call. The tests share only the
 * screen, the overlap rule and the growing problem list, and a control can appear in several
 * lines.
 */
#include "tools/screenwalk/ScreenCheck.h"

#include "platform/widgets/FlexGrid.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <cmath>

namespace screenwalk {
namespace {

// A doubled "&" stands for a real one, so it is parked as \x01 before the single ones are dropped:
// "Save && &Close" becomes "Save & Close". Removing first would lose both kinds.
QString withoutMnemonics(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Text of several lines needs the room of its widest line. The fractional width is rounded up, so
// 40.2 counts as 41 and a caption is never taken to fit by a fraction of a pixel.
int textWidth(const QFont& font, const QString& text) {
    const QFontMetricsF exact(font);
    double widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, exact.horizontalAdvance(line));
    return int(std::ceil(widest));
}

// Widgets whose children are their own parts, not controls of the screen.
bool isComposite(const QWidget* w) {
    // A composite is still checked for its own place and caption; only the walk below it stops.
    // QTabWidget is left out on purpose of this test, so the controls on its pages are reached.
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QTabBar*>(w) || qobject_cast<const QAbstractButton*>(w);
}

// Empty for any other kind of widget; ControlName then shows the class name with empty quotes.
QString captionOf(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    return {};
}

// Holds the overlap rule by reference, so a Checker must not outlive the function passed to it.
// The problem list is never cleared, so each instance serves one run.
class Checker {
public:
    Checker(QWidget* screen, const OverlapAllowed& allowed) : screen_(screen), allowed_(allowed) {}

    QStringList run() {
        walk(screen_);
        return problems_;
    }

private:
    void add(const QWidget* w, const QString& what) {
        // Both texts go into one arg call, so a "%1" inside a caption is not taken for a place
        // marker.
        problems_ << QStringLiteral("%1: %2").arg(ControlName(w), what);
    }

    static QString rectText(const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

    void walk(QWidget* parent) {
        QList<QWidget*> shown;
        for (QObject* o : parent->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            // Visibility is asked relative to the screen, so controls on a hidden tab page are
            // skipped, and the check does not depend on the screen's own window being shown. Child
            // windows have their own coordinates and are not part of this layout.
            if (!w || w->isWindow() || !w->isVisibleTo(screen_))
                continue;
            shown << w;
            checkPlace(parent, w);
            checkText(w);
            if (auto* grid = qobject_cast<platform::FlexGrid*>(w))
                checkGrid(grid);
            if (auto* tabs = qobject_cast<QTabWidget*>(w))
                checkTabs(tabs);
            if (!isComposite(w))
                walk(w);
        }
        // Siblings share their parent's coordinates, so their geometries compare directly, and
        // starting j after i takes each pair once. Controls that merely touch pass: one at x 0
        // with width 100 ends at pixel 99, and its neighbour may start at 100. The rule is asked
        // in both orders, so it may be written for one order only; an empty rule allows no
        // overlap.
        for (int i = 0; i < shown.size(); ++i)
            for (int j = i + 1; j < shown.size(); ++j)
                if (shown[i]->geometry().intersects(shown[j]->geometry()) &&
                    !(allowed_ && (allowed_(shown[i], shown[j]) || allowed_(shown[j], shown[i]))))
                    add(shown[i], QStringLiteral("overlaps %1 (%2 and %3)")
                                      .arg(ControlName(shown[j]), rectText(shown[i]->geometry()),
                                           rectText(shown[j]->geometry())));
    }

    void checkPlace(QWidget* parent, QWidget* w) {
        if (w->geometry().isEmpty())
            return;
        if (!parent->rect().contains(w->geometry()))
            add(w,
                QStringLiteral("lies outside %1 (%2 in %3)")
                    .arg(ControlName(parent), rectText(w->geometry()), rectText(parent->rect())));
        // A control can lie inside its parent while the parent itself sticks out of the screen, so
        // the place is tested again in screen coordinates. For direct children of the screen this
        // would only repeat the test above.
        const QRect onScreen(w->mapTo(screen_, QPoint(0, 0)), w->size());
        if (parent != screen_ && !screen_->rect().contains(onScreen))
            add(w, QStringLiteral("lies outside the screen (%1 in %2)")
                       .arg(rectText(onScreen), rectText(screen_->rect())));
    }

    // A width or height of 0 switches that half of the test off, as wrapped labels do for the
    // width.
    void needs(const QWidget* w, int width, int height, const char* what) {
        if (w->width() < width || w->height() < height)
            add(w, QStringLiteral("%1 needs %2x%3, has %4x%5")
                       .arg(QLatin1String(what))
                       .arg(width)
                       .arg(height)
                       .arg(w->width())
                       .arg(w->height()));
    }

    void checkText(QWidget* w) {
        const QStyle* style = w->style();
        const QFontMetrics fm = w->fontMetrics();
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            const QString text = withoutMnemonics(b->text());
            if (text.isEmpty())
                return;
            const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
            const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
            // With a text of 60 pixels, a margin of 6 and a frame of 2, the button needs 60 + 6 +
            // 4 = 70; a 16 pixel icon and its gap of 4 make it 90.
            int width = textWidth(b->font(), text) + margin + 2 * frame;
            int height = fm.height() * int(text.count(QLatin1Char('\n')) + 1) + 2 * frame;
            if (!b->icon().isNull()) {
                width += b->iconSize().width() + 4;
                height = std::max(height, b->iconSize().height() + 2 * frame);
            }
            needs(w, width, height, "caption");
        } else if (auto* t = qobject_cast<QToolButton*>(w)) {
            if (!t->text().isEmpty())
                needs(w, t->sizeHint().width(), t->sizeHint().height(), "caption");
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            // Only the font height is asked for here, not the height of the size hint, so a low
            // box passes as long as its text fits.
            auto* b = static_cast<QAbstractButton*>(w);
            if (!b->text().isEmpty())
                needs(w, b->sizeHint().width(), fm.height(), "caption");
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            checkLabel(l, fm);
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            if (!g->title().isEmpty())
                checkFrameTitle(g);
        }
    }

    // The title where the style draws it: whole, and inside the frame.
    void checkFrameTitle(QGroupBox* g) {
        // QGroupBox fills its style option in a protected method, so the same state is put
        // together here. The check box flag matters because the style moves the title aside for
        // the box, and the alignment because it sets where the title starts.
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.lineWidth = 1;
        opt.midLineWidth = 0;
        opt.textAlignment = g->alignment();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        opt.features = g->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
        const QRect label =
            g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        const int text = textWidth(g->font(), withoutMnemonics(g->title()));
        if (label.width() < text || label.height() < g->fontMetrics().height() ||
            !g->rect().contains(label))
            add(g, QStringLiteral("title needs %1 pixels from %2, has %3")
                       .arg(text)
                       .arg(label.left())
                       .arg(g->width()));
    }

    void checkLabel(QLabel* l, const QFontMetrics& fm) {
        // A picture label has no caption to measure, and rich text is left out below because its
        // markup would be counted as visible characters.
        if (l->text().isEmpty() || !l->pixmap().isNull())
            return;
        const bool plain = l->textFormat() == Qt::PlainText ||
                           (l->textFormat() == Qt::AutoText && !Qt::mightBeRichText(l->text()));
        if (!plain)
            return;
        // A label shows "&" as a mnemonic only when it hands the key to a buddy.
        static const QRegularExpression mnemonic(QStringLiteral("&[^&\\s]"));
        // The pattern wants a character other than a space or "&" right after the "&": "&Name" is
        // reported, "Cut & Clarity" is not.
        if (!l->buddy() && l->text().contains(mnemonic))
            add(l, QStringLiteral("shows a literal \"&\" in \"%1\"").arg(l->text()));
        const QMargins m = l->contentsMargins();
        const int frame = 2 * l->frameWidth();
        if (l->wordWrap()) {
            // The text breaks at the label's present width, so only the height it then takes can
            // be too large.
            const int height = l->heightForWidth(l->width());
            needs(l, 0, height, "wrapped text");
            return;
        }
        // Without a buddy the "&" is drawn and takes room, so it stays in the measured text.
        const QString text = l->buddy() ? withoutMnemonics(l->text()) : l->text();
        const int lines = int(text.count(QLatin1Char('\n')) + 1);
        needs(l, textWidth(l->font(), text) + m.left() + m.right() + frame,
              fm.height() * lines + m.top() + m.bottom() + frame, "caption");
    }

    // Row 0 holds the headers, measured in the header's font; the rows from 1 on use the grid's
    // font. One column can yield both a header line and a cell line.
    void checkGrid(platform::FlexGrid* grid) {
        const int pad = grid->cellPaddingPixels();
        for (int c = 0; c < grid->Cols(); ++c) {
            if (grid->isColumnHidden(c))
                continue;
            const int width = grid->columnWidth(c);
            const QString header = grid->TextMatrix(0, c);
            if (!header.isEmpty() &&
                textWidth(grid->horizontalHeader()->font(), header) + pad > width)
                add(grid, QStringLiteral("column %1 (%2 pixels) is narrower than its header \"%3\"")
                              .arg(c)
                              .arg(width)
                              .arg(header));
            for (int r = 1; r < grid->Rows(); ++r) {
                const QString text = grid->TextMatrix(r, c);
                if (text.isEmpty())
                    continue;
                int needed = textWidth(grid->font(), text) + pad;
                // A picture takes 12 pixels and one more padding: with a padding of 6, a text of
                // 50 needs 56 alone and 74 beside a picture.
                if (grid->hasCellPicture(r, c))
                    needed += 12 + pad;
                if (needed > width) {
                    add(grid, QStringLiteral("column %1 (%2 pixels) cuts \"%3\" in row %4")
                                  .arg(c)
                                  .arg(width)
                                  .arg(text)
                                  .arg(r));
                    // The first cut text is enough to show that the column is too narrow; going on
                    // could add a line for every row.
                    break;
                }
            }
        }
    }

    void checkTabs(QTabWidget* tabs) {
        QTabBar* bar = tabs->tabBar();
        const QFontMetrics fm = bar->fontMetrics();
        const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i))
                continue;
            const QRect r = bar->tabRect(i);
            // The style's horizontal tab space is added once to the caption, and an icon adds its
            // width and a gap of 4.
            int needed = textWidth(bar->font(), withoutMnemonics(bar->tabText(i))) + space;
            if (!bar->tabIcon(i).isNull())
                needed += bar->iconSize().width() + 4;
            if (r.width() < needed || r.height() < fm.height())
                add(bar, QStringLiteral("tab \"%1\" needs %2 pixels, has %3")
                             .arg(bar->tabText(i))
                             .arg(needed)
                             .arg(r.width()));
            // Tab rectangles are in the bar's coordinates, so this finds tabs that run past its
            // end even when each is wide enough for its caption.
            if (!bar->rect().contains(r))
                add(bar,
                    QStringLiteral("tab \"%1\" lies outside the tab bar").arg(bar->tabText(i)));
        }
    }

    QWidget* screen_;
    const OverlapAllowed& allowed_;
    QStringList problems_;
};

} // namespace

// The caption is cut to 40 characters to keep a problem line short, as in QLabel "Weight" for an
// unnamed label.
QString ControlName(const QWidget* control) {
    if (!control->objectName().isEmpty())
        return control->objectName();
    const QString caption = captionOf(control);
    return QStringLiteral("%1 \"%2\"")
        .arg(QLatin1String(control->metaObject()->className()), caption.left(40));
}

// The control sizes must be final before the call, since the present geometries are what is
// measured. An empty list means that no test found a fault.
QStringList LayoutProblems(QWidget* screen, const OverlapAllowed& overlapAllowed) {
    return Checker(screen, overlapAllowed).run();
}

} // namespace screenwalk
