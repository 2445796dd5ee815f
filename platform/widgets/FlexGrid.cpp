#include "platform/widgets/FlexGrid.h"

#include "platform/widgets/Twips.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QRawFont>
#include <QScrollBar>
#include <QStyle>
#include <cmath>
#include <utility>

namespace platform {

namespace {

// The characters whose widths TextWidthBoundTwips keeps: the printable ones of Latin-1 and
// Latin Extended-A, the letters of names and addresses in the western languages.
constexpr int kAsciiSlots = 0x7E - 0x20 + 1;
constexpr int kBoundSlots = kAsciiSlots + (0x17F - 0xA0 + 1);

int boundSlot(char16_t c) {
    if (c >= 0x20 && c <= 0x7E)
        return c - 0x20;
    if (c >= 0xA0 && c <= 0x17F)
        return kAsciiSlots + (c - 0xA0);
    return -1;
}

char16_t slotCharacter(int slot) {
    return char16_t(slot < kAsciiSlots ? 0x20 + slot : 0xA0 + slot - kAsciiSlots);
}

constexpr float kNotMeasured = -1;
constexpr float kNotBounded = -2; // a character that must be measured in its text

// The fixed top row. Qt measures a header's texts in bold, to keep room for a section that a
// selection makes bold; this grid never shows one bold, so its texts are measured in the font
// they are drawn in (which also spares loading a bold font before the first screen shows).
class GridHeader final : public QHeaderView {
public:
    explicit GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override {
        const QAbstractItemModel* m = model();
        if (!m)
            return {};
        const QVariant hint = m->headerData(logicalIndex, orientation(), Qt::SizeHintRole);
        if (hint.isValid())
            return hint.toSize();
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.section = logicalIndex;
        const QVariant font = m->headerData(logicalIndex, orientation(), Qt::FontRole);
        opt.fontMetrics =
            QFontMetrics(font.canConvert<QFont>() ? font.value<QFont>() : this->font());
        opt.text = m->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
        const QVariant picture = m->headerData(logicalIndex, orientation(), Qt::DecorationRole);
        opt.icon = picture.value<QIcon>();
        if (opt.icon.isNull())
            opt.icon = picture.value<QPixmap>();
        return style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), this);
    }
};

} // namespace

// Pixels, as QFontMetricsF gives them (whole 64ths of a pixel, which a float holds exactly).
struct FlexGrid::WidthBounds {
    WidthBounds(const QFont& f, qreal fontDpi)
        : font(f), dpi(fontDpi), raw(QRawFont::fromFont(f)),
          usable(f.capitalization() == QFont::MixedCase && f.wordSpacing() == 0 &&
                 (f.letterSpacing() == 0 || (f.letterSpacingType() == QFont::PercentageSpacing &&
                                             f.letterSpacing() == 100))) {}

    // The width of the character alone; kNotBounded when the font itself lacks it (another
    // font would draw it) or it is no plain character.
    float advance(int slot, const QFontMetricsF& metrics) {
        float& a = advances[size_t(slot)];
        if (a == kNotMeasured) {
            const QChar c(slotCharacter(slot));
            const QChar::Category category = c.category();
            const bool plain =
                category != QChar::Other_Format && category != QChar::Other_Control &&
                category != QChar::Mark_NonSpacing && category != QChar::Mark_Enclosing &&
                category != QChar::Mark_SpacingCombining;
            a = plain && raw.isValid() && raw.supportsCharacter(c)
                    ? float(metrics.horizontalAdvance(QString(c)))
                    : kNotBounded;
        }
        return a;
    }

    // What the pair takes together beyond the widths of its two characters, when more; 0
    // when less (kerning that draws them together).
    float spread(int first, int second, const QFontMetricsF& metrics) {
        if (spreads.empty())
            spreads.assign(size_t(kBoundSlots) * kBoundSlots, kNotMeasured);
        float& s = spreads[size_t(first) * kBoundSlots + size_t(second)];
        if (s == kNotMeasured) {
            const QChar pair[2] = {QChar(slotCharacter(first)), QChar(slotCharacter(second))};
            const qreal together = metrics.horizontalAdvance(QString(pair, 2));
            s = float(std::max(together - qreal(advances[size_t(first)]) -
                                   qreal(advances[size_t(second)]),
                               qreal(0)));
        }
        return s;
    }

    QFont font;
    qreal dpi;
    QRawFont raw;
    bool usable;
    std::vector<float> advances = std::vector<float>(kBoundSlots, kNotMeasured);
    std::vector<float> spreads; // first × second, filled when first needed
};

FlexGrid::~FlexGrid() = default;

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent) {
    setHorizontalHeader(new GridHeader(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    // A row is one line of text high with a little room, as list rows were: a grid of the
    // screens' size shows several rows, not one and a half.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalScrollBar()->setSingleStep(8);
    // A header without sections has no height of its own: take one line of its text.
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader());
    headerHeight_ = toTwips(std::max(horizontalHeader()->sizeHint().height(),
                                     horizontalHeader()->fontMetrics().height() + 2 * margin));
    horizontalHeader()->setFixedHeight(toPixels(headerHeight_));
    connect(this, &QTableWidget::cellClicked, this, [this](int r, int c) {
        // The release that ends a double click is no click of its own.
        if (std::exchange(afterDoubleClick_, false))
            return;
        setRow(r + 1);
        col_ = c;
        emit Click();
    });
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) {
        setRow(r + 1);
        col_ = c;
        emit DblClick();
    });
}

void FlexGrid::setRows(int rows) {
    setRowCount(std::max(rows, 1) - 1);
    if (row_ >= Rows())
        row_ = Rows() - 1;
}

void FlexGrid::setCols(int cols) {
    setColumnCount(cols);
    colWidths_.resize(size_t(std::max(cols, 0)), toTwips(horizontalHeader()->defaultSectionSize()));
    colAlign_.resize(size_t(std::max(cols, 0)), Qt::AlignLeft | Qt::AlignVCenter);
    pictureRoom_.resize(size_t(std::max(cols, 0)), 0);
    if (col_ >= cols)
        col_ = std::max(cols - 1, 0);
}

void FlexGrid::setRow(int row) {
    row_ = row;
    if (row >= 1 && row < Rows()) {
        setCurrentCell(row - 1, std::clamp(col_, 0, std::max(Cols() - 1, 0)),
                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

QTableWidgetItem* FlexGrid::cellConst(int row, int col) const {
    if (col < 0 || col >= Cols() || row < 0 || row >= Rows())
        return nullptr;
    return row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
}

QTableWidgetItem* FlexGrid::cell(int row, int col, bool create, const QString& text) {
    QTableWidgetItem* it = cellConst(row, col);
    if (it || !create || col < 0 || col >= Cols() || row < 0 || row >= Rows())
        return it;
    // A new cell gets its text before it joins the grid: one change for the view, not two.
    it = new QTableWidgetItem(text);
    it->setTextAlignment(colAlign_[size_t(col)]);
    if (row == 0)
        setHorizontalHeaderItem(col, it);
    else
        setItem(row - 1, col, it);
    return it;
}

QString FlexGrid::TextMatrix(int row, int col) const {
    const QTableWidgetItem* it = cellConst(row, col);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    if (QTableWidgetItem* it = cellConst(row, col))
        it->setText(text);
    else
        cell(row, col, true, text);
}

void FlexGrid::setCellPicture(const QPixmap& picture) { setCellPictureAt(row_, col_, picture); }

void FlexGrid::setCellPictureAt(int row, int col, const QPixmap& picture) {
    if (QTableWidgetItem* it = cell(row, col, !picture.isNull()))
        it->setData(Qt::DecorationRole, picture.isNull() ? QVariant() : QVariant(picture));
    // A picture beside a row's text (the row marker beside the row number) takes room of its
    // own; the column keeps that room once given, so that it does not jump as rows change.
    if (!picture.isNull() && row >= 1 && col >= 0 && size_t(col) < pictureRoom_.size()) {
        const int room =
            int(std::ceil(picture.width() / picture.devicePixelRatio())) + cellPaddingPixels();
        if (room > pictureRoom_[size_t(col)]) {
            pictureRoom_[size_t(col)] = room;
            applyWidth(col);
        }
    }
}

int FlexGrid::cellPaddingPixels() const {
    const int itemMargin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int headerMargin =
        style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader());
    return 2 * std::max(itemMargin, headerMargin) + (showGrid() ? 1 : 0);
}

void FlexGrid::applyWidth(int col) {
    setColumnWidth(col, std::max(toPixels(colWidths_[size_t(col)]), 1) + cellPaddingPixels() +
                            pictureRoom_[size_t(col)]);
}

bool FlexGrid::hasCellPicture(int row, int col) const {
    const QTableWidgetItem* it = cellConst(row, col);
    return it && it->data(Qt::DecorationRole).isValid();
}

int FlexGrid::ColWidth(int col) const {
    return col >= 0 && size_t(col) < colWidths_.size() ? colWidths_[size_t(col)] : 0;
}

void FlexGrid::setColWidth(int col, int twips) {
    if (col < 0 || size_t(col) >= colWidths_.size())
        return;
    colWidths_[size_t(col)] = twips;
    applyWidth(col);
}

int FlexGrid::RowHeight(int row) const {
    if (row == 0)
        return headerHeight_;
    return row > 0 && row < Rows() ? toTwips(rowHeight(row - 1)) : 0;
}

void FlexGrid::setRowHeight(int row, int twips) {
    if (row == 0) {
        headerHeight_ = twips;
        horizontalHeader()->setFixedHeight(toPixels(twips));
    } else if (row > 0 && row < Rows()) {
        QTableWidget::setRowHeight(row - 1, toPixels(twips));
    }
}

Qt::Alignment FlexGrid::ColAlignment(int col) const {
    return col >= 0 && size_t(col) < colAlign_.size() ? colAlign_[size_t(col)] : Qt::Alignment();
}

void FlexGrid::setColAlignment(int col, Qt::Alignment alignment) {
    if (col < 0 || size_t(col) >= colAlign_.size())
        return;
    colAlign_[size_t(col)] = alignment;
    applyAlignment(col);
}

void FlexGrid::applyAlignment(int col) {
    for (int r = 0; r < Rows(); ++r)
        if (QTableWidgetItem* it = cell(r, col, false))
            it->setTextAlignment(colAlign_[size_t(col)]);
}

int FlexGrid::TopRow() const { return rowAt(0) < 0 ? 1 : rowAt(0) + 1; }

void FlexGrid::setTopRow(int row) {
    if (row >= 1 && row < Rows())
        scrollTo(model()->index(row - 1, 0), QAbstractItemView::PositionAtTop);
}

void FlexGrid::RemoveItem(int row) {
    if (row < 1 || row >= Rows())
        return;
    removeRow(row - 1);
    if (row_ >= Rows())
        row_ = Rows() - 1;
}

int FlexGrid::SelectedRow() const {
    const QModelIndexList rows =
        selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? -1 : rows.front().row() + 1;
}

template <typename Handler> void FlexGrid::userEvent(Handler handler) {
    const QModelIndex before = currentIndex();
    const int selectedBefore = SelectedRow();
    handler();
    const QModelIndex after = currentIndex();
    if (after.row() == before.row() && SelectedRow() == selectedBefore)
        return;
    if (after.isValid()) {
        row_ = after.row() + 1;
        col_ = after.column();
    }
    emit RowColChange();
}

void FlexGrid::keyPressEvent(QKeyEvent* event) {
    userEvent([&] { QTableWidget::keyPressEvent(event); });
}
void FlexGrid::mousePressEvent(QMouseEvent* event) {
    afterDoubleClick_ = false;
    userEvent([&] { QTableWidget::mousePressEvent(event); });
}
void FlexGrid::mouseMoveEvent(QMouseEvent* event) {
    userEvent([&] { QTableWidget::mouseMoveEvent(event); });
}
void FlexGrid::mouseReleaseEvent(QMouseEvent* event) {
    userEvent([&] { QTableWidget::mouseReleaseEvent(event); });
}
void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    afterDoubleClick_ = true;
    userEvent([&] { QTableWidget::mouseDoubleClickEvent(event); });
}

QModelIndex FlexGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if ((action == MoveHome || action == MoveEnd) && selectionBehavior() == SelectRows &&
        rowCount() > 0) {
        const QModelIndex current = currentIndex();
        return model()->index(action == MoveHome ? 0 : rowCount() - 1,
                              current.isValid() ? current.column() : 0);
    }
    return QTableWidget::moveCursor(action, modifiers);
}

double FlexGrid::TextWidthTwips(const QString& text) const {
    return QFontMetricsF(font()).horizontalAdvance(text) * kTwipsPerPixel;
}

double FlexGrid::TextWidthBoundTwips(const QString& text) const {
    const QFont f = font();
    const QFontMetricsF metrics(f);
    if (!bounds_ || bounds_->font != f || bounds_->dpi != metrics.fontDpi())
        bounds_ = std::make_unique<WidthBounds>(f, metrics.fontDpi());
    if (!bounds_->usable)
        return -1;
    // Sums of whole 64ths of a pixel: exact in a double.
    double pixels = 0;
    int previous = -1;
    for (const QChar c : text) {
        const int slot = boundSlot(c.unicode());
        if (slot < 0)
            return -1;
        const float advance = bounds_->advance(slot, metrics);
        if (advance < 0)
            return -1;
        pixels += advance;
        if (previous >= 0)
            pixels += bounds_->spread(previous, slot, metrics);
        previous = slot;
    }
    return pixels * kTwipsPerPixel;
}

} // namespace platform
