// The kit's pictures: the recordings' bars and calendar, the fisheye, talk, stream choice, image
// settings, diagnosis, PTZ and guide pictures.
#include "app/kit/screens/zq_kit_pictures_draw.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"

namespace zq_kit_draw {

// ------------------------------------------------------------ the recordings' bars

// The recordings screen's tool set, selector, head bar and zoom: laid out
// as the live view's glyphs, on 24 units at six tenths of the shorter side.

static void recordPicStroke(QPainter &p, const QColor &c, double width = 2.0) {
  p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
}

static void recordPicFill(QPainter &p, const QColor &c) {
  p.setPen(Qt::NoPen);
  p.setBrush(c);
}

// `text` as large as fits in `room`, filled.
static void recordPicText(QPainter &p, const QColor &c, const QString &text, const QRectF &room) {
  QFont font;
  font.setPixelSize(100);
  font.setBold(true);
  QPainterPath path;
  path.addText(0, 0, font, text);
  const QRectF bounds = path.boundingRect();
  const double scale = std::min(room.width() / bounds.width(), room.height() / bounds.height());
  QTransform place;
  place.translate(room.center().x(), room.center().y());
  place.scale(scale, scale);
  place.translate(-bounds.center().x(), -bounds.center().y());
  recordPicFill(p, c);
  p.drawPath(place.map(path));
}

// The speed in a rounded box, as the stream's letters are drawn.
static void recordPicSpeed(QPainter &p, const QColor &c, const char *text) {
  recordPicStroke(p, c, 1.6);
  p.drawRoundedRect(QRectF(1.5, 5.5, 21, 13), 3, 3);
  recordPicText(p, c, QString::fromLatin1(text), QRectF(4, 8.5, 16, 7));
}

static void recordPicPlay(QPainter &p, const QColor &c) {
  recordPicFill(p, c);
  p.drawPolygon(QPolygonF{{7, 4}, {20, 12}, {7, 20}});
}

static void recordPicPause(QPainter &p, const QColor &c) {
  recordPicFill(p, c);
  p.drawRoundedRect(QRectF(6, 4.5, 4, 15), 1, 1);
  p.drawRoundedRect(QRectF(14, 4.5, 4, 15), 1, 1);
}

// Live view: a screen with a dot on air.
static void recordPicLiveView(QPainter &p, const QColor &c) {
  recordPicStroke(p, c);
  p.drawRoundedRect(QRectF(2.5, 4, 19, 13.5), 2.5, 2.5);
  p.drawLine(QPointF(8, 21), QPointF(16, 21));
  recordPicFill(p, c);
  p.drawEllipse(QPointF(12, 10.75), 2.6, 2.6);
  recordPicStroke(p, c, 1.5);
  QPainterPath waves;
  for (double side : {-1.0, 1.0}) {
    waves.moveTo(12 + side * 5, 7.5);
    waves.quadTo(12 + side * 7, 10.75, 12 + side * 5, 14);
  }
  p.drawPath(waves);
}

// Segments: a strip of recording cut in three.
static void recordPicSegments(QPainter &p, const QColor &c) {
  recordPicStroke(p, c, 1.8);
  for (int k = 0; k < 3; ++k) p.drawRoundedRect(QRectF(2 + 7 * k, 7, 5.5, 10), 1.2, 1.2);
  recordPicFill(p, c);
  for (int k = 0; k < 3; ++k)
    p.drawPolygon(QPolygonF{{3.8 + 7 * k, 9.8}, {6.6 + 7 * k, 12}, {3.8 + 7 * k, 14.2}});
}

// Record search: a calendar page.
static void recordPicCalendar(QPainter &p, const QColor &c) {
  recordPicStroke(p, c);
  p.drawRoundedRect(QRectF(3, 5, 18, 16), 2.5, 2.5);
  p.drawLine(QPointF(3, 10), QPointF(21, 10));
  p.drawLine(QPointF(8, 3), QPointF(8, 7));
  p.drawLine(QPointF(16, 3), QPointF(16, 7));
  recordPicFill(p, c);
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 3; ++col)
      p.drawEllipse(QPointF(7.5 + 4.5 * col, 13.5 + 4 * row), 1.1, 1.1);
}

// Search: a magnifying glass.
static void recordPicSearch(QPainter &p, const QColor &c) {
  recordPicStroke(p, c, 2.2);
  p.drawEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
  p.drawLine(QPointF(15.5, 15.5), QPointF(21, 21));
}

// A tick.
static void recordPicCheck(QPainter &p, const QColor &c) {
  recordPicStroke(p, c, 2.4);
  p.drawPolyline(QPolygonF{{4.5, 12.5}, {10, 18}, {19.5, 6.5}});
}

// A cross, to close.
static void recordPicCross(QPainter &p, const QColor &c) {
  recordPicStroke(p, c, 2.4);
  p.drawLine(QPointF(6, 6), QPointF(18, 18));
  p.drawLine(QPointF(18, 6), QPointF(6, 18));
}

// A slider's handle: a marker pointing down at the strip.
static void recordPicSlider(QPainter &p, const QColor &c) {
  recordPicFill(p, c);
  p.drawPolygon(QPolygonF{{5, 2}, {19, 2}, {19, 14}, {12, 22}, {5, 14}});
}

// The zoom slider's handle: a disc in the theme's colour, ringed white.
static void recordPicHandle(QPainter &p, const QColor &c) {
  p.setPen(QPen(Qt::white, 2.5));
  p.setBrush(c);
  p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
}

// An open arrow head pointing right or down.
static void recordPicArrow(QPainter &p, const QColor &c, bool down) {
  recordPicStroke(p, c, 2.2);
  if (down)
    p.drawPolyline(QPolygonF{{6, 9}, {12, 15}, {18, 9}});
  else
    p.drawPolyline(QPolygonF{{9, 6}, {15, 12}, {9, 18}});
}

// The zoom slider's scale over its whole column (the picture, not a
// square): a rounded column, white with a pale edge or dark, the slider's
// track and a mark for each of its seven steps in the ink where the
// slider stands (18 x 100, one point right of the middle and 10 above it).
void recordZoomAxis(QPainter &p, const QRectF &r, const QColor &ink, bool dark) {
  const QRectF column(0.5, 0.5, r.width() - 1.0, r.height() - 1.0);
  const double radius = column.width() / 2;
  p.setPen(dark ? Qt::NoPen : QPen(ZQKitStyle::colour(ZQKitPalette::kPaleBlue), 1));
  p.setBrush(dark ? ZQKitStyle::colour(ZQKitPalette::kBlack, 153) : QColor(Qt::white));
  p.drawRoundedRect(column, radius, radius);
  const double x = r.width() / 2.0 + 1, centre = r.height() / 2.0 - 10;
  // The handle's travel: the slider's length less the handle.
  const double top = centre - 50 + 9, bottom = centre + 50 - 9;
  if (bottom <= top) return;
  p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(x, top), QPointF(x, bottom));
  p.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::RoundCap));
  for (int step = 0; step <= 6; ++step) {
    const double y = bottom - (bottom - top) * step / 6;
    p.drawLine(QPointF(x - 5, y), QPointF(x - 2.5, y));
  }
}

void drawRecordSpeedQuarter(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  recordPicSpeed(p, ink, "1/4X");
}

void drawRecordSpeedHalf(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  recordPicSpeed(p, ink, "1/2X");
}

void drawRecordSpeedOne(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  recordPicSpeed(p, ink, "1X");
}

void drawRecordSpeedTwo(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  recordPicSpeed(p, ink, "2X");
}

void drawRecordSpeedFour(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  recordPicSpeed(p, ink, "4X");
}

void drawRecordPlay(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  recordPicPlay(p, ink);
}

void drawRecordPause(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  recordPicPause(p, ink);
}

void drawRecordLiveView(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  recordPicLiveView(p, ink);
}

void drawRecordSegments(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  recordPicSegments(p, ink);
}

void drawRecordCalendar(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  recordPicCalendar(p, ink);
}

void drawRecordSearch(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  recordPicSearch(p, ink);
}

void drawRecordArrowRight(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  recordPicArrow(p, ink, false);
}

void drawRecordArrowDown(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  recordPicArrow(p, ink, true);
}

void drawRecordCheck(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  recordPicCheck(p, ink);
}

void drawRecordCross(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  recordPicCross(p, ink);
}

void drawRecordSlider(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  recordPicSlider(p, ink);
}

void drawRecordHandle(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  recordPicHandle(p, ink);
}

// ------------------------------------------------------------ the recordings' calendar

// The calendar's and the record-type list's marks, on the picture's
// shorter side about its middle.
void calendarChevron(QPainter &p, const QRectF &r, const QColor &ink, double dir) {
  const double s = std::min(r.width(), r.height());
  const QPointF c = r.center();
  p.setPen(QPen(ink, std::max(1.5, s * 0.08), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPainterPath chevron;
  chevron.moveTo(c.x() + dir * s * 0.12, c.y() - s * 0.22);
  chevron.lineTo(c.x() - dir * s * 0.12, c.y());
  chevron.lineTo(c.x() + dir * s * 0.12, c.y() + s * 0.22);
  p.drawPath(chevron);
}

void drawCalendarClose(QPainter &p, const QRectF &r, const QColor &ink) {
  const double s = std::min(r.width(), r.height());
  const QPointF c = r.center();
  p.setPen(QPen(ink, std::max(1.5, s * 0.06), Qt::SolidLine, Qt::RoundCap));
  const double d = s * 0.16;
  p.drawLine(QPointF(c.x() - d, c.y() - d), QPointF(c.x() + d, c.y() + d));
  p.drawLine(QPointF(c.x() + d, c.y() - d), QPointF(c.x() - d, c.y() + d));
}

static QRectF calendarSquare(const QRectF &r) {
  const double s = std::min(r.width(), r.height());
  const QPointF c = r.center();
  return {c.x() - s * 0.4, c.y() - s * 0.4, s * 0.8, s * 0.8};
}

void drawCalendarBox(QPainter &p, const QRectF &r, const QColor &ink) {
  const double s = std::min(r.width(), r.height());
  p.setPen(QPen(ink, std::max(1.0, s * 0.06)));
  p.drawRoundedRect(calendarSquare(r), s * 0.14, s * 0.14);
}

void drawCalendarBoxTicked(QPainter &p, const QRectF &r, const QColor &ink) {
  const double s = std::min(r.width(), r.height());
  const QPointF c = r.center();
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawRoundedRect(calendarSquare(r), s * 0.14, s * 0.14);
  p.setPen(QPen(Qt::white, std::max(1.5, s * 0.1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPainterPath tick;
  tick.moveTo(c.x() - s * 0.2, c.y());
  tick.lineTo(c.x() - s * 0.04, c.y() + s * 0.16);
  tick.lineTo(c.x() + s * 0.22, c.y() - s * 0.14);
  p.setBrush(Qt::NoBrush);
  p.drawPath(tick);
}

// ------------------------------------------------------------ the fisheye panel's

void drawPointerUp(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawPolygon(QPolygonF(
      {QPointF(r.width() / 2, 0), QPointF(r.width(), r.height()), QPointF(0, r.height())}));
}

// ------------------------------------------------------------ the talk's

// A receiver lying across: two ear pieces joined by an arc.
static void talkHandset(QPainter &p, QRectF box, QColor colour) {
  QPen pen(colour, box.width() * 0.12, Qt::SolidLine, Qt::RoundCap);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  QRectF arc =
      box.adjusted(box.width() * 0.1, box.height() * 0.3, -box.width() * 0.1, box.height() * 0.3);
  p.drawArc(arc, 20 * 16, 140 * 16);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  const double r = box.width() * 0.12;
  p.drawEllipse(QPointF(arc.left() + r * 0.6, arc.center().y() - r * 0.5), r, r * 0.8);
  p.drawEllipse(QPointF(arc.right() - r * 0.6, arc.center().y() - r * 0.5), r, r * 0.8);
}

static void talkMicrophone(QPainter &p, QRectF box, QColor colour) {
  const double w = box.width();
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawRoundedRect(QRectF(box.center().x() - w * 0.14, box.top() + w * 0.18, w * 0.28, w * 0.4),
                    w * 0.14, w * 0.14);
  QPen pen(colour, w * 0.06, Qt::SolidLine, Qt::RoundCap);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(box.center().x() - w * 0.24, box.top() + w * 0.28, w * 0.48, w * 0.42), 200 * 16,
            140 * 16);
  p.drawLine(QPointF(box.center().x(), box.top() + w * 0.7),
             QPointF(box.center().x(), box.top() + w * 0.8));
}

void drawTalkHangUp(QPainter &p, const QRectF &box, const QColor &ink) {
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawEllipse(box.adjusted(1, 1, -1, -1));
  talkHandset(
      p,
      box.adjusted(box.width() * 0.2, box.height() * 0.2, -box.width() * 0.2, -box.height() * 0.2),
      Qt::white);
}

void drawTalkSuspend(QPainter &p, const QRectF &box, const QColor &ink) {
  const double d = std::min(box.width(), box.height());
  const QRectF circle(box.center().x() - d / 2 + 1, box.center().y() - d / 2 + 1, d - 2, d - 2);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawEllipse(circle);
  talkMicrophone(p, circle, Qt::white);
}

// A device's screen with a badge telling where the device came from.
void talkDevice(QPainter &p, const QRectF &box, const QColor &body, TalkBadge badge) {
  p.setPen(Qt::NoPen);
  p.setBrush(body);
  QRectF screen(box.left() + 2, box.top() + 3, box.width() - 8, box.height() - 9);
  p.drawRoundedRect(screen, 3, 3);
  p.drawRect(QRectF(screen.center().x() - 4, screen.bottom(), 8, 3));
  const QPointF c(box.right() - 5, box.bottom() - 5);
  p.setBrush(Qt::white);
  p.drawEllipse(c, 5, 5);
  p.setBrush(ZQKitStyle::colour(ZQKitPalette::kTalkBadge));
  p.drawEllipse(c, 4, 4);
  p.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap));
  switch (badge) {
    case TalkBadge::Local: p.drawLine(c + QPointF(-2, 1.5), c + QPointF(2, 1.5)); break;
    case TalkBadge::Quick:
      p.drawLine(c + QPointF(-2, 0), c + QPointF(2, 0));
      p.drawLine(c + QPointF(0, -2), c + QPointF(0, 2));
      break;
    case TalkBadge::Shared:
      p.drawLine(c + QPointF(-2, 2), c + QPointF(2, -2));
      p.drawLine(c + QPointF(0.5, -2), c + QPointF(2, -2));
      p.drawLine(c + QPointF(2, -2), c + QPointF(2, -0.5));
      break;
    case TalkBadge::Cloud:
      p.setBrush(Qt::white);
      p.setPen(Qt::NoPen);
      p.drawEllipse(c + QPointF(-1, 0.5), 1.8, 1.4);
      p.drawEllipse(c + QPointF(1.2, 0.2), 1.6, 1.6);
      break;
  }
}

// ------------------------------------------------------ the stream choice's

// The chosen stream's tick, laid out on 22 points.
void drawStreamTick(QPainter &p, const QRectF &r, const QColor &ink) {
  p.scale(r.width() / 22.0, r.height() / 22.0);
  QPainterPath tick;
  tick.moveTo(4, 11.5);
  tick.lineTo(9, 16.5);
  tick.lineTo(18, 6);
  p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(tick);
}

// ------------------------------------------------------ the image settings'

// The image settings' buttons, laid out on 44 points: a ring of 30 with
// the parameter's mark in it.
constexpr double kImageSetUnits = 44.0;

static void imageSetGlyph(QPainter &p, const QRectF &r, const QColor &ink) {
  p.scale(r.width() / kImageSetUnits, r.height() / kImageSetUnits);
  p.setPen(QPen(ink, 1.6));
}

constexpr QRectF kImageSetRing(7, 7, kImageSetUnits - 14, kImageSetUnits - 14);

void drawImageSetClose(QPainter &p, const QRectF &r, const QColor &ink) {
  imageSetGlyph(p, r, ink);
  p.drawLine(QPointF(14, 14), QPointF(30, 30));
  p.drawLine(QPointF(30, 14), QPointF(14, 30));
}

// An arc turning back, its arrow head at the top.
void drawImageSetReset(QPainter &p, const QRectF &r, const QColor &ink) {
  imageSetGlyph(p, r, ink);
  p.drawArc(kImageSetRing.adjusted(3, 3, -3, -3), 60 * 16, 280 * 16);
  p.setBrush(ink);
  p.drawPolygon(QPolygonF({{26, 8}, {32, 14}, {24, 16}}));
}

void imageSetMarked(QPainter &p, const QRectF &r, const QColor &ink, const QString &mark) {
  imageSetGlyph(p, r, ink);
  p.drawEllipse(kImageSetRing);
  if (mark.isEmpty()) return;
  QFont f = p.font();
  f.setPixelSize(mark.size() > 1 ? 11 : 15);
  f.setBold(true);
  p.setFont(f);
  p.drawText(kImageSetRing, Qt::AlignCenter, mark);
}

// ------------------------------------------------- the settings' rows and guide

// Two strokes meeting at the tip, each with its own square end, as the rows
// always drew it.
void drawOptionArrow(QPainter &p, const QRectF &r, const QColor &ink) {
  p.scale(r.width() / 10.0, r.height() / 16.0);
  p.setPen(QPen(ink, 1.6));
  p.drawLine(QPointF(2, 2), QPointF(8, 8));
  p.drawLine(QPointF(8, 8), QPointF(2, 14));
}

void drawGuidePlay(QPainter &p, const QRectF &r, const QColor &ink) {
  p.scale(r.width() / 100.0, r.height() / 100.0);
  p.setPen(Qt::NoPen);
  p.setBrush(ZQKitStyle::colour(ZQKitPalette::kWhite, 220));
  p.drawEllipse(QRectF(26, 26, 48, 48));
  p.setBrush(ink);
  p.drawPolygon(QPolygonF({QPointF(44, 38), QPointF(44, 62), QPointF(62, 50)}));
}

void drawGuideClose(QPainter &p, const QRectF &r, const QColor &ink) {
  p.scale(r.width() / 33.0, r.height() / 35.0);
  p.setPen(QPen(ink, 2));
  p.drawEllipse(QRectF(6, 7, 22, 22));
  p.drawLine(QPointF(13, 14), QPointF(21, 22));
  p.drawLine(QPointF(21, 14), QPointF(13, 22));
}

// ------------------------------------------------------------ the diagnosis cards

// The cards' pictures keep a point clear at each side.
static QRectF diagnosisBox(const QRectF &r) { return r.adjusted(1, 1, -1, -1); }

void drawDiagnosisLoading(QPainter &p, const QRectF &r, const QColor &ink) {
  const QRectF box = diagnosisBox(r);
  const QPointF centre = box.center();
  const qreal radius = std::min(box.width(), box.height()) / 2;
  for (int i = 0; i < 8; ++i) {
    QColor c = ink;
    c.setAlphaF(0.25 + 0.75 * i / 7.0);
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    const qreal a = i * 3.14159265 / 4;
    p.drawEllipse(centre + QPointF(std::cos(a), std::sin(a)) * radius * 0.7, radius * 0.14,
                  radius * 0.14);
  }
}

void diagnosisResult(QPainter &p, const QRectF &r, const QColor &ink, bool ok) {
  const QRectF box = diagnosisBox(r);
  const QPointF centre = box.center();
  const qreal radius = std::min(box.width(), box.height()) / 2;
  p.setBrush(ink);
  p.setPen(Qt::NoPen);
  p.drawEllipse(centre, radius, radius);
  p.setPen(QPen(Qt::white, radius * 0.16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  if (ok) {
    QPainterPath tick;
    tick.moveTo(centre + QPointF(-radius * 0.45, 0));
    tick.lineTo(centre + QPointF(-radius * 0.1, radius * 0.35));
    tick.lineTo(centre + QPointF(radius * 0.5, -radius * 0.35));
    p.drawPath(tick);
  } else {
    p.drawLine(centre + QPointF(-radius * 0.38, -radius * 0.38),
               centre + QPointF(radius * 0.38, radius * 0.38));
    p.drawLine(centre + QPointF(radius * 0.38, -radius * 0.38),
               centre + QPointF(-radius * 0.38, radius * 0.38));
  }
}

// A history pack's page fills the card's picture; with no history it is a
// narrow page drawn large.
void diagnosisPage(QPainter &p, const QRectF &r, const QColor &ink, bool none) {
  const QRectF box = diagnosisBox(r);
  const QPointF centre = box.center();
  const qreal w = none ? box.height() * 0.45 : box.width() * 0.75;
  const qreal h = none ? box.height() * 0.6 : box.height() * 0.9;
  const QRectF page(centre.x() - w / 2, centre.y() - h / 2, w, h);
  p.setPen(QPen(ink, none ? 4 : 1.5));
  p.setBrush(Qt::white);
  p.drawRoundedRect(page, w * 0.1, w * 0.1);
  for (int i = 1; i <= 3; ++i) {
    const qreal y = page.top() + h * i / 4.5;
    p.drawLine(QPointF(page.left() + w * 0.2, y), QPointF(page.right() - w * 0.2, y));
  }
}

// ------------------------------------------------ the add menu and the reset guide

void drawAddDeviceArt(QPainter &p, const QRectF &r, const QColor &ink) {
  p.scale(r.width() / 120.0, r.height() / 84.0);
  p.setPen(QPen(ink, 3));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(8, 22, 70, 44), 8, 8);
  p.drawEllipse(QPointF(43, 44), 13, 13);
  p.drawRect(QRectF(26, 14, 18, 8));
  p.setBrush(ink);
  p.drawEllipse(QPointF(100, 30), 16, 16);
  p.setPen(QPen(ZQKitStyle::colour(ZQKitPalette::kAddArtPlus), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(92, 30), QPointF(108, 30));
  p.drawLine(QPointF(100, 22), QPointF(100, 38));
}

// The screen's edge and stand in the colour; its ground and the code keep
// their own.
void drawResetGuide(QPainter &p, const QRectF &r, const QColor &ink) {
  p.scale(r.width() / 180.0, r.height() / 120.0);
  p.setPen(QPen(ink, 3));
  p.setBrush(ZQKitStyle::colour(ZQKitPalette::kGuideCard));
  p.drawRoundedRect(QRectF(10, 6, 160, 96), 6, 6);
  p.drawLine(QPointF(70, 112), QPointF(110, 112));
  p.drawLine(QPointF(90, 102), QPointF(90, 112));
  p.setPen(Qt::NoPen);
  p.setBrush(ZQKitStyle::colour(ZQKitPalette::kText));
  const QRectF code(65, 22, 50, 50);
  const int cells = 7;
  const double cell = code.width() / cells;
  for (int y = 0; y < cells; ++y)
    for (int x = 0; x < cells; ++x) {
      const bool finder = (x < 3 && y < 3) || (x > 3 && y < 3) || (x < 3 && y > 3);
      if (finder ? !(x % 4 == 1 && y % 4 == 1) : ((x * 3 + y * 5) % 3 == 0))
        p.drawRect(QRectF(code.x() + x * cell, code.y() + y * cell, cell, cell));
    }
}

// ------------------------------------------------------------ the PTZ presets

void drawPresetCross(QPainter &p, const QRectF &r, const QColor &ink) {
  p.scale(r.width() / 22.0, r.height() / 22.0);
  p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(6, 6), QPointF(16, 16));
  p.drawLine(QPointF(16, 6), QPointF(6, 16));
}

void drawPresetRing(QPainter &p, const QRectF &r, const QColor &ink) {
  p.scale(r.width() / 22.0, r.height() / 22.0);
  p.setPen(QPen(ink, 1.5));
  p.drawEllipse(QRectF(1.5, 1.5, 19, 19));
}

// ------------------------------------------------------------ the alarm pager's stand-ins

void drawPagerPlaceholder(QPainter &p, const QRectF &r, const QColor &ink) {
  p.fillRect(r, ZQKitStyle::colour(ZQKitPalette::kPagerGround));
  // A framed landscape: a sun over two hills.
  const double s = std::min(r.width(), r.height());
  const QRectF frame(r.center().x() - s * 0.3, r.center().y() - s * 0.22, s * 0.6, s * 0.44);
  p.setPen(QPen(ink, std::max(1.5, s * 0.02)));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(frame, s * 0.03, s * 0.03);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawEllipse(QPointF(frame.left() + frame.width() * 0.72, frame.top() + frame.height() * 0.3),
                s * 0.045, s * 0.045);
  QPainterPath hills;
  hills.moveTo(frame.left() + s * 0.03, frame.bottom() - s * 0.03);
  hills.lineTo(frame.left() + frame.width() * 0.38, frame.top() + frame.height() * 0.42);
  hills.lineTo(frame.left() + frame.width() * 0.6, frame.bottom() - frame.height() * 0.3);
  hills.lineTo(frame.left() + frame.width() * 0.75, frame.top() + frame.height() * 0.55);
  hills.lineTo(frame.right() - s * 0.03, frame.bottom() - s * 0.03);
  hills.closeSubpath();
  p.drawPath(hills);
}

void drawPagerGuide(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(QPen(ink, 2));
  const double w = r.width() * 0.28, h = r.height() * 0.5;
  p.drawRoundedRect(QRectF(r.left() + 2, r.top() + 4, w, h), 3, 3);
  p.drawRoundedRect(QRectF(r.right() - w - 2, r.top() + 4, w, h), 3, 3);
  // The two arrows between the pictures.
  const double y = r.top() + 4 + h / 2, cx = r.center().x();
  p.drawLine(QPointF(cx - w * 0.6, y), QPointF(cx + w * 0.6, y));
  p.drawLine(QPointF(cx - w * 0.6, y), QPointF(cx - w * 0.35, y - 6));
  p.drawLine(QPointF(cx + w * 0.6, y), QPointF(cx + w * 0.35, y - 6));
  // The finger below.
  p.setBrush(ink);
  p.drawEllipse(QPointF(cx, r.bottom() - r.height() * 0.22), r.height() * 0.12, r.height() * 0.12);
}

// ------------------------------------------------------------ the fisheye guide

static QColor fishEyeFaint(const QColor &ink, int alpha) {
  QColor faint = ink;
  faint.setAlpha(alpha);
  return faint;
}

// A fingertip at `c`, the ring a touch leaves round it.
static void fishEyeFinger(QPainter &p, QPointF c, double r, const QColor &ink) {
  p.setPen(Qt::NoPen);
  p.setBrush(fishEyeFaint(ink, 90));
  p.drawEllipse(c, r * 1.7, r * 1.7);
  p.setBrush(ink);
  p.drawEllipse(c, r, r);
}

// An arrow from `from` to `to`, its head at `to`.
static void fishEyeArrow(QPainter &p, QPointF from, QPointF to, double head, const QColor &ink) {
  p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawLine(from, to);
  QLineF back(to, from);
  back.setLength(head);
  QLineF left = back, right = back;
  left.setAngle(back.angle() + 35);
  right.setAngle(back.angle() - 35);
  p.drawLine(left);
  p.drawLine(right);
}

// A fisheye picture's circle with the bowl's curved lines in it.
static void fishEyeBowl(QPainter &p, QPointF c, double r, const QColor &ink) {
  p.setPen(QPen(ink, 2));
  p.setBrush(fishEyeFaint(ink, 30));
  p.drawEllipse(c, r, r);
  p.setPen(QPen(fishEyeFaint(ink, 150), 1));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, r * 0.45, r);
  p.drawEllipse(c, r, r * 0.45);
}

// The fisheye button; a touch on it for the first step.
void fishEyeKey(QPainter &p, const QRectF &all, const QColor &ink, bool large) {
  const QRectF r = all.adjusted(2, 2, -2, -2);
  const QPointF c = r.center();
  const double side = std::min(r.width(), r.height());
  const double button = side * (large ? 0.8 : 0.62);
  const QRectF key(c.x() - button / 2, c.y() - button / 2, button, button);
  p.setPen(QPen(ink, 2));
  p.setBrush(fishEyeFaint(ink, 40));
  p.drawRoundedRect(key, button * 0.2, button * 0.2);
  fishEyeBowl(p, c, button * 0.32, ink);
  if (!large)
    fishEyeFinger(p, key.bottomRight() - QPointF(button * 0.12, button * 0.12), side * 0.09, ink);
}

void drawFishEyeGuideDrag(QPainter &p, const QRectF &all, const QColor &ink) {
  const QRectF r = all.adjusted(2, 2, -2, -2);
  const QPointF c = r.center();
  const double side = std::min(r.width(), r.height());
  fishEyeFinger(p, c, side * 0.14, ink);
  const double reach = std::min(r.width() / 2 - 4, side * 0.9);
  fishEyeArrow(p, c - QPointF(side * 0.3, 0), c - QPointF(reach, 0), side * 0.15, ink);
  fishEyeArrow(p, c + QPointF(side * 0.3, 0), c + QPointF(reach, 0), side * 0.15, ink);
}

void drawFishEyeGuideSpread(QPainter &p, const QRectF &all, const QColor &ink) {
  const QRectF r = all.adjusted(2, 2, -2, -2);
  const QPointF c = r.center();
  const double side = std::min(r.width(), r.height());
  const QPointF d(side * 0.18, -side * 0.18);
  fishEyeFinger(p, c - d, side * 0.1, ink);
  fishEyeFinger(p, c + d, side * 0.1, ink);
  fishEyeArrow(p, c - d * 1.6, c - d * 2.4, side * 0.12, ink);
  fishEyeArrow(p, c + d * 1.6, c + d * 2.4, side * 0.12, ink);
}

// The mode strip: the bowls of its first modes, the first chosen.
void drawFishEyeGuideModes(QPainter &p, const QRectF &all, const QColor &ink) {
  const QRectF r = all.adjusted(2, 2, -2, -2);
  const QPointF c = r.center();
  const QColor chosen = ZQKitStyle::colour(ZQKitPalette::kFishEyeBlue);
  const int count = 3;
  const double gap = 8, cell = std::min(r.height() - 4, (r.width() - gap * (count + 1)) / count);
  const double left = c.x() - (cell * count + gap * (count - 1)) / 2;
  for (int i = 0; i < count; ++i) {
    const QRectF key(left + i * (cell + gap), c.y() - cell / 2, cell, cell);
    p.setPen(QPen(i == 0 ? chosen : ink, 2));
    p.setBrush(i == 0 ? fishEyeFaint(chosen, 70) : fishEyeFaint(ink, 25));
    p.drawRoundedRect(key, 6, 6);
    fishEyeBowl(p, key.center(), cell * 0.3, ink);
  }
}

void drawFishEyeGuideArrowDown(QPainter &p, const QRectF &all, const QColor &ink) {
  const QRectF r = all.adjusted(2, 2, -2, -2);
  const double side = std::min(r.width(), r.height());
  fishEyeArrow(p, QPointF(r.center().x(), r.top() + 3), QPointF(r.center().x(), r.bottom() - 3),
               side * 0.3, ink);
}

// ------------------------------------------------------------ the Wi-Fi set-up's cameras

void drawPageCamera(QPainter &p, const QRectF &r, const QColor &ink) {
  // A camera on a stand with the Wi-Fi arcs above it.
  p.setPen(Qt::NoPen);
  p.setBrush(ZQKitStyle::colour(ZQKitPalette::kAccentWash));
  const double u = std::min(r.width(), r.height()) / 10;
  p.drawEllipse(r.center(), 4.5 * u, 4.5 * u);
  const QPointF c(r.center().x(), r.center().y() + 0.8 * u);
  p.setBrush(Qt::white);
  p.setPen(QPen(ZQKitStyle::colour(ZQKitPalette::kCameraOutline), u * 0.25));
  p.drawRoundedRect(QRectF(c.x() - 2.2 * u, c.y() - 1.6 * u, 4.4 * u, 3.2 * u), u, u);
  p.setBrush(ZQKitStyle::colour(ZQKitPalette::kListText));
  p.drawEllipse(c, 0.9 * u, 0.9 * u);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(c.x() - 0.3 * u, c.y() + 1.6 * u, 0.6 * u, 1.0 * u));
  p.drawRoundedRect(QRectF(c.x() - 1.5 * u, c.y() + 2.6 * u, 3 * u, 0.5 * u), 0.2 * u, 0.2 * u);
  p.setPen(QPen(ink, u * 0.35, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  const QPointF w(c.x(), c.y() - 2.4 * u);
  for (int i = 1; i <= 3; ++i) {
    const double rad = i * 0.8 * u;
    p.drawArc(QRectF(w.x() - rad, w.y() - rad, 2 * rad, 2 * rad), 50 * 16, 80 * 16);
  }
}

void drawStepCameraBack(QPainter &p, const QRectF &r, const QColor &ink) {
  const double w = r.width(), h = r.height(), s = std::min(w, h);
  const QPointF c(w / 2, h / 2);
  // The camera from behind, the reset key's hole marked.
  p.setPen(Qt::NoPen);
  p.setBrush(ZQKitStyle::colour(ZQKitPalette::kWhite));
  p.drawRoundedRect(QRectF(0, 0, w, h), s / 10, s / 10);
  p.setBrush(ZQKitStyle::colour(ZQKitPalette::kCameraBody));
  p.drawEllipse(c, s * 0.36, s * 0.36);
  p.setBrush(ZQKitStyle::colour(ZQKitPalette::kCameraPlate));
  p.drawRoundedRect(QRectF(c.x() - s * 0.22, c.y() - s * 0.1, s * 0.44, s * 0.2), s / 20, s / 20);
  p.setBrush(ink);
  const QPointF hole = c + QPointF(s * 0.12, 0);
  p.drawEllipse(hole, s * 0.035, s * 0.035);
  QPen mark(ZQKitStyle::colour(ZQKitPalette::kCameraMark), s / 60.0);
  p.setPen(mark);
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(hole, s * 0.09, s * 0.09);
  p.drawLine(hole + QPointF(s * 0.07, -s * 0.07), hole + QPointF(s * 0.22, -s * 0.22));
}

void drawStepCameraFront(QPainter &p, const QRectF &r, const QColor &ink) {
  const double w = r.width(), h = r.height(), s = std::min(w, h);
  const QPointF c(w / 2, h / 2);
  // The camera seen from the front, its indicator lit.
  p.setPen(Qt::NoPen);
  p.setBrush(ZQKitStyle::colour(ZQKitPalette::kWhite));
  p.drawRoundedRect(QRectF(0, 0, w, h), s / 10, s / 10);
  p.setBrush(ZQKitStyle::colour(ZQKitPalette::kCameraBody));
  p.drawRoundedRect(QRectF(c.x() - s * 0.22, s * 0.2, s * 0.44, s * 0.56), s * 0.2, s * 0.2);
  p.setBrush(ZQKitStyle::colour(ZQKitPalette::kCameraLens));
  p.drawEllipse(QPointF(c.x(), s * 0.38), s * 0.12, s * 0.12);
  p.setBrush(ink);
  p.drawEllipse(QPointF(c.x(), s * 0.62), s * 0.025, s * 0.025);
  p.setBrush(ZQKitStyle::colour(ZQKitPalette::kCameraPlate));
  p.drawRoundedRect(QRectF(c.x() - s * 0.16, s * 0.78, s * 0.32, s * 0.05), s / 40, s / 40);
}

// ------------------------------------------------------------ the feedback's add cell

// Not smoothed, as the cell's dashed frame round it is not.
void drawFeedbackPlus(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setRenderHint(QPainter::Antialiasing, false);
  p.scale(r.width() / 22.0, r.height() / 22.0);
  p.setPen(QPen(ink, 2));
  p.drawLine(QPointF(1, 11), QPointF(21, 11));
  p.drawLine(QPointF(11, 1), QPointF(11, 21));
}

// ------------------------------------------------------------ the device list's reload

void drawReloadRing(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawArc(r.adjusted(4, 4, -4, -4), 90 * 16, 270 * 16);
}

// ------------------------------------------------------------ with a text in them

void drawPageHelp(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(QPen(ink, 1.6));
  p.drawEllipse(r.adjusted(3, 3, -3, -3));
  p.setFont(systemFontOfSize(static_cast<int>(r.height() * 0.55), true));
  p.drawText(r, Qt::AlignCenter, "?");
}

// A bar code over the registration code in the colour, the code's frame in
// the label's own mark colour; the text is laid out at the picture's size.
void drawStepActivationLabel(QPainter &p, const QRectF &r, const QColor &ink) {
  const double w = r.width(), h = r.height(), s = std::min(w, h);
  p.setPen(Qt::NoPen);
  p.setBrush(ZQKitStyle::colour(ZQKitPalette::kWhite));
  p.drawRoundedRect(QRectF(0, 0, w, h), s / 16, s / 16);
  p.setBrush(ink);
  for (int i = 0; i < 28; ++i)
    if ((i * 7) % 3 != 1)
      p.drawRect(QRectF(w * 0.12 + i * w * 0.027, h * 0.2, w * 0.018, h * 0.32));
  QFont f;
  f.setPixelSize(std::max(1, static_cast<int>(std::min(h * 0.1, w * 0.05))));
  p.setFont(f);
  p.setPen(ink);
  p.drawText(QRectF(0, h * 0.58, w, h * 0.14), Qt::AlignCenter, "A1B2-C3D4-E5F6-G7H8");
  p.setPen(QPen(ZQKitStyle::colour(ZQKitPalette::kCameraMark), s / 60.0));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(w * 0.08, h * 0.55, w * 0.84, h * 0.2), s / 30, s / 30);
}

void deviceKind(QPainter &p, const QRectF &r, const QColor &ink, const char *letter) {
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawRoundedRect(r.adjusted(1, 1, -1, -1), r.width() / 5, r.width() / 5);
  p.setPen(Qt::white);
  QFont f = p.font();
  f.setBold(true);
  f.setPixelSize(static_cast<int>(r.height() / 2));
  p.setFont(f);
  p.drawText(r, Qt::AlignCenter, QString::fromUtf8(letter));
}

void deviceAction(QPainter &p, const QRectF &r, const QColor &ink, const char *sign) {
  p.setPen(QPen(ink, 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(r.adjusted(2, 2, -2, -2));
  QFont f = p.font();
  f.setPixelSize(static_cast<int>(r.height() / 2));
  p.setFont(f);
  p.setPen(ink);
  p.drawText(r, Qt::AlignCenter, QString::fromUtf8(sign));
}

}  // namespace zq_kit_draw
