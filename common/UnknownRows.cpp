/*
 * Turns unknown rows and marks into text lines and shows them in a label below a screen's
 * controls, making the form taller to fit. `show` keeps the lines and `fit` lays them out from
 * `width_` and `height_`, the form's size without the strip, which `screenSized` records.
 */
#include "common/UnknownRows.h"

#include "common/ScreenParts.h"
#include "core/modIniErr.h"
#include "platform/widgets/Form.h"
#include "platform/widgets/Twips.h"

#include <QLabel>

QString UnknownRowLine(std::optional<int32_t> code, const QString& text) {
    // The test is for presence, not value: a code of 0 is still shown as a code.
    QString line =
        code ? GetLabelText(lbl::UnknownCode).arg(*code) : GetLabelText(lbl::UnknownNoCode);
    if (!text.isEmpty())
        line += QStringLiteral(": ") + text;
    return line;
}

QStringList UnknownRowLines(const std::vector<UnknownListRow>& rows,
                            std::initializer_list<const char*> tables) {
    QStringList lines;
    for (const UnknownListRow& row : rows)
        for (const char* table : tables)
            if (row.table == QLatin1String(table))
                lines << UnknownRowLine(row.code, row.text);
    return lines;
}

QStringList UnknownMarkLines(const std::vector<UnknownMark>& marks) {
    QStringList lines;
    // Two passes put inclusions first while each group keeps its stored order.
    for (const bool inclusions : {true, false})
        for (const UnknownMark& m : marks)
            if (m.inclusion == inclusions)
                lines << UnknownRowLine(m.code, m.mark.txtIncl_Blem.isEmpty()
                                                    ? m.mark.txtIncl_Blem_Code
                                                    : m.mark.txtIncl_Blem);
    return lines;
}

namespace {
constexpr int kMargin = 120; // twips around the strip's text
} // namespace

UnknownRowsStrip::UnknownRowsStrip(platform::Form* screen)
    : screen_(screen), label_(makeLabel(screen, QString(), "lblUnknown")) {
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->hide();
}

void UnknownRowsStrip::show(const QStringList& lines) {
    lines_ = lines;
    // While the label is hidden the form has its own size and can be measured. Once the strip
    // shows, the form's height includes it, so measuring again would add the strip twice.
    if (label_->isHidden())
        screenSized();
    else
        fit();
}

void UnknownRowsStrip::screenSized() {
    width_ = screen_->widthTwips();
    height_ = screen_->heightTwips();
    fit();
}

void UnknownRowsStrip::fit() {
    if (lines_.isEmpty()) {
        label_->hide();
        label_->clear();
        if (screen_->heightTwips() != height_)
            screen_->setSizeTwips(width_, height_);
        return;
    }
    label_->setText(GetLabelText(lbl::UnknownHeading) + QLatin1Char('\n') +
                    lines_.join(QLatin1Char('\n')));
    const int top = height_ - platform::kFrameHeightTwips;
    const int width = width_ - platform::kFrameWidthTwips - 2 * kMargin;
    const int height =
        platform::toTwips(label_->heightForWidth(platform::toPixels(width))) + kMargin / 2;
    place(label_, kMargin, top, width, height);
    label_->show();
    // Counted from `height_`, not the current height, so repeated calls don't add up: 3000 twips
    // with a strip of 600 gives 3720 each time.
    screen_->setSizeTwips(width_, height_ + height + kMargin);
}
