#pragma once
// Paints a time scale's draw list with QPainter: what the time line and the
// record strip share, so both read the same spans, base line, ticks and
// labels the same way.

#include <QColor>
#include <QFont>
#include <QPainter>

#include "app/playback/zq_time_line_scale.h"

QColor zqTimeLineQColor(const zq_playback::ZQTimeLineColor &c);

// Spans filled (and outlined where the list says), the base line across
// `width` and the ticks in the list's line colour, the labels in `font` and
// `labelColor`.
void zqPaintTimeLineDrawList(QPainter &painter, const zq_playback::ZQTimeLineDrawList &list,
                             double width, const QFont &font, const QColor &labelColor);
