// The search panels' pictures: the theme's or the bundle's, else drawn on
// the size asked for.
#include "app/playback/screens/zq_record_calendar_pictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/playback/screens/zq_record_bar_pictures.h"

namespace {

// The pixmap is allocated in device pixels but painted in the caller's units: a 30 by 30 size at
// ratio 2 gives 60 by 60 pixels that a painter still sees as 30 by 30. Without an application
// object the ratio is 1.
QPixmap calendarPicsCanvas(QSize size) {
  const qreal ratio = std::max<qreal>(1.0, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
  QPixmap pixmap(size * ratio);
  pixmap.setDevicePixelRatio(ratio);
  // A new QPixmap has undefined content, so it is cleared before shapes are painted over part of
  // it.
  pixmap.fill(Qt::transparent);
  return pixmap;
}

// All shapes are measured from the centre in fractions of the shorter side, so they scale with the
// size and keep their proportions when it isn't square. A name that no branch handles gives a null
// pixmap.
QPixmap calendarPicsDrawn(const std::string &name, QSize size) {
  const bool selected = name == "checked_selected";
  const QColor ink = selected ? zqRecordCalendarThemeColour() : QColor("#666666");
  QPixmap pixmap = calendarPicsCanvas(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box(0, 0, size.width(), size.height());
  const double s = std::min(box.width(), box.height());
  const QPointF c = box.center();
  if (name == "playback_calendar_left" || name == "playback_calendar_right") {
    // With 1 the open ends lie right of the centre and the tip left of it, so the chevron points
    // left; -1 mirrors it. At a side of 30 the ends are 3.6 to the right and the tip 3.6 to the
    // left.
    const double dir = name == "playback_calendar_left" ? 1 : -1;
    p.setPen(QPen(QColor("#999999"), std::max(1.5, s * 0.08), Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    QPainterPath chevron;
    chevron.moveTo(c.x() + dir * s * 0.12, c.y() - s * 0.22);
    chevron.lineTo(c.x() - dir * s * 0.12, c.y());
    chevron.lineTo(c.x() + dir * s * 0.12, c.y() + s * 0.22);
    p.drawPath(chevron);
  } else if (name == "close_calendar") {
    p.setPen(QPen(QColor("#999999"), std::max(1.5, s * 0.06), Qt::SolidLine, Qt::RoundCap));
    const double r = s * 0.16;
    p.drawLine(QPointF(c.x() - r, c.y() - r), QPointF(c.x() + r, c.y() + r));
    p.drawLine(QPointF(c.x() + r, c.y() - r), QPointF(c.x() - r, c.y() + r));
  } else if (name == "checked_normal" || name == "checked_selected") {
    const QRectF square(c.x() - s * 0.4, c.y() - s * 0.4, s * 0.8, s * 0.8);
    if (selected) {
      p.setPen(Qt::NoPen);
      p.setBrush(ink);
      p.drawRoundedRect(square, s * 0.14, s * 0.14);
      p.setPen(QPen(Qt::white, std::max(1.5, s * 0.1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      QPainterPath tick;
      tick.moveTo(c.x() - s * 0.2, c.y());
      tick.lineTo(c.x() - s * 0.04, c.y() + s * 0.16);
      tick.lineTo(c.x() + s * 0.22, c.y() - s * 0.14);
      // The brush still holds the square's ink, and drawPath would fill the open tick as a
      // triangle with it.
      p.setBrush(Qt::NoBrush);
      p.drawPath(tick);
    } else {
      p.setPen(QPen(QColor("#b2b2b2"), std::max(1.0, s * 0.06)));
      p.drawRoundedRect(square, s * 0.14, s * 0.14);
    }
  } else {
    return {};
  }
  return pixmap;
}

}  // namespace

// A theme colour that is missing or fully transparent would leave the marks unseen, so a fixed
// blue replaces it.
QColor zqRecordCalendarThemeColour() {
  const QColor theme = themeColorWithName("navigation.backgroundcolor.portrait");
  return theme.isValid() && theme.alpha() > 0 ? theme : QColor("#1b86fc");
}

// The size only matters for drawn pictures: one found in the theme or bundle is returned as it is,
// unscaled.
QPixmap zqRecordCalendarPicture(const std::string &name, QSize size) {
  if (size.isEmpty()) size = QSize(30, 30);
  const bool themed = name == "time_select_selected" || name == "checked_selected" ||
                      name == "playback_calendar_left" || name == "playback_calendar_right";
  QPixmap picture = themed ? themeImageWithName(QString::fromStdString(name))
                           : imageNamed(QString::fromStdString(name));
  if (!picture.isNull()) return picture;
  // The search button's pictures are the tool bar's: one drawing a name.
  if (name.rfind("time_select", 0) == 0) return zqRecordBarPicture(name, size);
  return calendarPicsDrawn(name, size);
}
