/*
 * Turns a time scale's draw list into QPainter calls. The order decides what covers what: spans
 * first, then the base line and ticks, then the labels on top. Spans are painted in list order, so
 * a later one covers an earlier one.
 */
#include "app/playback/widgets/zq_time_line_paint.h"

#include <QFontMetricsF>
#include <QPen>

QColor zqTimeLineQColor(const zq_playback::ZQTimeLineColor &c) {
  QColor color(c.r, c.g, c.b);
  color.setAlphaF(c.alpha);
  return color;
}

void zqPaintTimeLineDrawList(QPainter &painter, const zq_playback::ZQTimeLineDrawList &list,
                             double width, const QFont &font, const QColor &labelColor) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (const auto &span : list.spans) {
    const QColor color = zqTimeLineQColor(span.color);
    const QRectF rect(span.x, span.y, span.width, span.height);
    painter.fillRect(rect, color);
    if (span.stroked) {
      painter.setPen(QPen(color, 1));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(rect);
    }
  }
  painter.setPen(QPen(zqTimeLineQColor(list.lineColor), 1));
  painter.drawLine(QPointF(0, list.offsetY), QPointF(width, list.offsetY));
  // y grows downwards, so subtracting the height makes a tick rise from its y.
  for (const auto &tick : list.runs.ticks)
    painter.drawLine(QPointF(tick.x, tick.y), QPointF(tick.x, tick.y - tick.height));
  const QFontMetricsF metrics(font);
  painter.setFont(font);
  painter.setPen(labelColor);
  // drawText takes the baseline while a label's y is its top, hence the added ascent.
  for (const auto &label : list.runs.labels)
    painter.drawText(QPointF(label.x, label.y + metrics.ascent()),
                     QString::fromStdString(label.text));
}
