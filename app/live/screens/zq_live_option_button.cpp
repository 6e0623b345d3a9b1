#include "app/live/screens/zq_live_option_button.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionButton>
#include <QTextLayout>
#include <algorithm>

namespace zq_live_layout {

namespace {

constexpr int kSmallestShrunkFont = 8;
// Kept clear at each side, so that a title that fills its option still
// reads apart from its neighbour.
constexpr int kSideMargin = 2;

// The lines `text` breaks into at `width`, at most `most` of them; the last
// one holds whatever is left, cut with "…".
QStringList wrapped(const QString &text, const QFont &font, int width, int most) {
  QTextLayout layout(text, font);
  QTextOption option(Qt::AlignHCenter);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  for (;;) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    if (lines.size() + 1 == most) {
      // The last line that fits takes the rest of the text.
      const QFontMetrics metrics(font);
      lines << metrics.elidedText(text.mid(line.textStart()).trimmed(), Qt::ElideRight, width);
      break;
    }
    lines << text.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  return lines;
}

QColor titleColor(const QPushButton *button) {
  const char *key = !button->isEnabled()  ? "titleColor.2"
                    : button->isChecked() ? "titleColor.4"
                                          : "titleColor.0";
  const QVariant kept = button->property(key);
  return kept.isValid() ? kept.value<QColor>() : button->palette().color(QPalette::ButtonText);
}

}  // namespace

ZQFittedTitle zqFitTitle(const QString &title, const QFont &font, QSize size, ZQTitleFit fit) {
  ZQFittedTitle out{{}, font};
  const int width = size.width() - 2 * kSideMargin;
  if (title.isEmpty() || width <= 0) return out;
  switch (fit) {
    case ZQTitleFit::Wrap: {
      const QFontMetrics metrics(font);
      const int most = std::max(1, (size.height() - metrics.height()) / metrics.lineSpacing() + 1);
      out.lines = wrapped(title, font, width, most);
      break;
    }
    case ZQTitleFit::ShrinkToFit:
      // The kit's fonts are sized in pixels; one sized in points shrinks
      // by points.
      while (QFontMetrics(out.font).horizontalAdvance(title) > width) {
        if (out.font.pixelSize() > kSmallestShrunkFont)
          out.font.setPixelSize(out.font.pixelSize() - 1);
        else if (out.font.pixelSize() <= 0 && out.font.pointSizeF() > kSmallestShrunkFont)
          out.font.setPointSizeF(out.font.pointSizeF() - 1);
        else
          break;
      }
      [[fallthrough]];
    case ZQTitleFit::TruncateTail:
      out.lines << QFontMetrics(out.font).elidedText(title, Qt::ElideRight, width);
      break;
  }
  return out;
}

ZQLiveOptionButton::ZQLiveOptionButton(ZQTitleFit fit, QWidget *parent)
    : ZQLiveStateButton(parent), fit_(fit) {}

ZQFittedTitle ZQLiveOptionButton::fittedTitle() const {
  return zqFitTitle(text(), font(), size(), fit_);
}

void ZQLiveOptionButton::paintEvent(QPaintEvent *event) {
  if (text().isEmpty()) {
    ZQLiveStateButton::paintEvent(event);
    return;
  }
  // The button's looks and picture from the style, the title on top.
  QPainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();
  style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
  const ZQFittedTitle title = fittedTitle();
  const QFontMetrics metrics(title.font);
  const int block =
      metrics.height() + static_cast<int>(title.lines.size() - 1) * metrics.lineSpacing();
  int y = (height() - block) / 2;
  painter.setFont(title.font);
  painter.setPen(titleColor(this));
  for (const QString &line : title.lines) {
    painter.drawText(QRect(0, y, width(), metrics.height()), Qt::AlignHCenter | Qt::AlignTop, line);
    y += metrics.lineSpacing();
  }
}

}  // namespace zq_live_layout
