// The kit's pictures: the kit's own marks, the alarm and file pictures, the device tree and rows,
// favourites, configuration, the Wi-Fi set-up and sharing.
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

// ------------------------------------------------------------ the kit's

void drawCheckboxNormal(QPainter &p, const QRectF &r, const QColor &ink) {
  // The half-point inset puts the middle of the 1-point stroke half a point inside the edge, so
  // its outer side falls exactly on the picture's border and isn't cut off.
  p.setPen(QPen(ink, 1));
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
}

// The box takes the same inset as the empty one, so the two line up when a row switches between
// them. The tick's points are plain fractions of the width and height with no `r.left()` added, so
// the picture must start at the painter's origin; many functions below rely on the same.
void drawCheckboxSelected(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
  // The stroke grows with the width: 2 points at 16, 3 at 24.
  p.setPen(QPen(Qt::white, r.width() / 8.0, Qt::SolidLine, Qt::RoundCap));
  const double w = r.width(), h = r.height();
  p.drawPolyline(QPolygonF({{w * 0.22, h * 0.52}, {w * 0.42, h * 0.72}, {w * 0.78, h * 0.3}}));
}

// Leaves its round-capped pen on the painter, and both callers draw their mark with it, so the
// ring must come first. No brush is set here: the ring stays empty only if the painter arrives
// without one.
static void drawRing(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(QPen(ink, r.width() / 14.0, Qt::SolidLine, Qt::RoundCap));
  const double w = r.width(), h = r.height();
  // The ring keeps a fifth of the picture free on each side, besides the half point. At 100 points
  // it runs from 20.5 to 79.5, and the marks of the callers, between 0.36 and 0.64, stay well
  // inside it.
  p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5).adjusted(w * 0.2, h * 0.2, -w * 0.2, -h * 0.2));
}

void drawSuccess(QPainter &p, const QRectF &r, const QColor &ink) {
  drawRing(p, r, ink);
  const double w = r.width(), h = r.height();
  p.drawPolyline(QPolygonF({{w * 0.36, h * 0.5}, {w * 0.46, h * 0.6}, {w * 0.64, h * 0.4}}));
}

void drawError(QPainter &p, const QRectF &r, const QColor &ink) {
  drawRing(p, r, ink);
  const double w = r.width(), h = r.height();
  p.drawLine(QPointF(w * 0.4, h * 0.4), QPointF(w * 0.6, h * 0.6));
  p.drawLine(QPointF(w * 0.6, h * 0.4), QPointF(w * 0.4, h * 0.6));
}

// The base lies on the whole top edge and the tip on the bottom edge, so the caller sets the
// triangle's proportions through the picture's size alone.
void drawMenuArrow(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawPolygon(QPolygonF({{0, 0}, {r.width(), 0}, {r.width() / 2.0, r.height()}}));
}

// Laid out on 22 by 22 points, scaled to the picture.
void drawCheckDisc(QPainter &p, const QRectF &r, const QColor &ink) {
  // From here on every coordinate and pen width is in 22nds of the picture: on 44 points the
  // 2-unit tick stroke comes out 4 points wide. The scale stays on the painter after the return.
  p.scale(r.width() / 22.0, r.height() / 22.0);
  p.setBrush(ink);
  p.setPen(Qt::NoPen);
  p.drawEllipse(QRectF(1, 1, 20, 20));
  QPainterPath check;
  check.moveTo(6, 11.5);
  check.lineTo(9.5, 15);
  check.lineTo(16, 7.5);
  p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(check);
}

// What a thumbnail shows until it has its picture; the ink is the hills'.
void drawThumbPlaceholder(QPainter &p, const QRectF &r, const QColor &ink) {
  // The ground covers the whole picture first; the hills and the sun are then filled on it,
  // without outlines.
  p.fillRect(r, ZQKitStyle::colour(ZQKitPalette::kPictureGround));
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  const double w = r.width(), h = r.height();
  QPainterPath hills;
  hills.moveTo(w * 0.2, h * 0.75);
  hills.lineTo(w * 0.42, h * 0.4);
  hills.lineTo(w * 0.58, h * 0.6);
  hills.lineTo(w * 0.68, h * 0.48);
  hills.lineTo(w * 0.8, h * 0.75);
  hills.closeSubpath();
  p.drawPath(hills);
  // Both radii come from the height, so the sun stays round in a wide thumbnail, while the hills
  // stretch with it.
  p.drawEllipse(QPointF(w * 0.7, h * 0.28), h * 0.08, h * 0.08);
}

void drawVideoBadge(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(QPen(ink, 1.2));
  p.setBrush(ZQKitStyle::colour(ZQKitPalette::kBlack, 110));
  p.drawEllipse(QRectF(1, 1, r.width() - 2, r.height() - 2));
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  // The triangle is measured on the width along both axes, so it sits in the middle of the disc
  // only in a square picture.
  const double s = r.width();
  const QPointF triangle[] = {{s * 0.4, s * 0.3}, {s * 0.4, s * 0.7}, {s * 0.72, s * 0.5}};
  p.drawPolygon(triangle, 3);
}

// ------------------------------------------------------------ chevrons and marks

void drawChevron(QPainter &p, const QRectF &r, const QColor &ink, bool up) {
  // Half the chevron's width and half its height, measured from the centre. On 24 by 24 points the
  // arms run from x 5.28 to 18.72, and the tip lies 3.84 above or below the middle. `up` only
  // swaps the signs, so the two directions have the same box.
  const double cx = r.center().x(), cy = r.center().y(), w = r.width() * 0.28;
  const double h = r.height() * 0.16;
  QPainterPath chevron;
  chevron.moveTo(cx - w, up ? cy + h : cy - h);
  chevron.lineTo(cx, up ? cy - h : cy + h);
  chevron.lineTo(cx + w, up ? cy + h : cy - h);
  p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(chevron);
}

// The shared pen of the list marks: a twelfth of the width, but never under 1.5 points. At 24
// points that gives 2; below 18 the floor takes over, so small icons don't fade to hairlines.
static QPen listLine(const QRectF &r, const QColor &ink) {
  return QPen(ink, std::max(1.5, r.width() / 12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void drawNextPage(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(listLine(r, ink));
  p.drawPolyline(QPolygonF({QPointF(r.width() * 0.38, r.height() * 0.22),
                            QPointF(r.width() * 0.66, r.height() * 0.5),
                            QPointF(r.width() * 0.38, r.height() * 0.78)}));
}

void drawCross(QPainter &p, const QRectF &r, const QColor &ink) {
  // Thicker than the list marks' pen at the same size: 2 points at 20, with the 1.5 floor reached
  // below 15.
  p.setPen(QPen(ink, std::max(1.5, r.width() / 10), Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(r.width() * 0.25, r.height() * 0.25),
             QPointF(r.width() * 0.75, r.height() * 0.75));
  p.drawLine(QPointF(r.width() * 0.75, r.height() * 0.25),
             QPointF(r.width() * 0.25, r.height() * 0.75));
}

// The ring's inset is a fixed 2 points while the stroke grows with the width. The brush isn't set,
// so the ring is empty only on a painter without one.
void drawRoundTick(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(listLine(r, ink));
  p.drawEllipse(r.adjusted(2, 2, -2, -2));
  p.drawPolyline(QPolygonF({QPointF(r.width() * 0.3, r.height() * 0.52),
                            QPointF(r.width() * 0.45, r.height() * 0.67),
                            QPointF(r.width() * 0.72, r.height() * 0.36)}));
}

void drawEnvelopeOpen(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(listLine(r, ink));
  // The body starts at 0.3 of the height, which leaves room above it for the raised flap.
  const QRectF env = r.adjusted(2, r.height() * 0.3, -2, -2);
  p.drawRect(env);
  // Two strokes leave from the same top corners: this one goes up to 0.08 of the height, the open
  // flap, and the next one down to the body's centre, the fold in front.
  p.drawPolyline(
      QPolygonF({env.topLeft(), QPointF(env.center().x(), r.height() * 0.08), env.topRight()}));
  p.drawPolyline(
      QPolygonF({env.topLeft(), QPointF(env.center().x(), env.center().y()), env.topRight()}));
}

// The tray is an open polyline, so its top stays free for the arrow: the shaft runs from 0.12 down
// to 0.64 of the height, past the tray's rims at 0.5.
void drawShareUp(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(listLine(r, ink));
  p.drawPolyline(QPolygonF(
      {QPointF(r.width() * 0.2, r.height() * 0.5), QPointF(r.width() * 0.2, r.height() * 0.88),
       QPointF(r.width() * 0.8, r.height() * 0.88), QPointF(r.width() * 0.8, r.height() * 0.5)}));
  p.drawLine(QPointF(r.width() * 0.5, r.height() * 0.12),
             QPointF(r.width() * 0.5, r.height() * 0.64));
  p.drawPolyline(QPolygonF({QPointF(r.width() * 0.32, r.height() * 0.3),
                            QPointF(r.width() * 0.5, r.height() * 0.12),
                            QPointF(r.width() * 0.68, r.height() * 0.3)}));
}

void drawBin(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(listLine(r, ink));
  p.drawLine(QPointF(r.width() * 0.15, r.height() * 0.22),
             QPointF(r.width() * 0.85, r.height() * 0.22));
  p.drawLine(QPointF(r.width() * 0.4, r.height() * 0.1),
             QPointF(r.width() * 0.6, r.height() * 0.1));
  // The sides lean in towards the floor, from 0.25 to 0.3 of the width, and start on the lid's
  // line at 0.22 of the height. The polyline is left open, as the lid already closes it.
  p.drawPolyline(QPolygonF(
      {QPointF(r.width() * 0.25, r.height() * 0.22), QPointF(r.width() * 0.3, r.height() * 0.9),
       QPointF(r.width() * 0.7, r.height() * 0.9), QPointF(r.width() * 0.75, r.height() * 0.22)}));
}

// ------------------------------------------------------------ devices and alarms

void drawRecorder(QPainter &p, const QRectF &r, const QColor &ink) {
  const QRectF box =
      r.adjusted(r.width() * 0.08, r.height() * 0.28, -r.width() * 0.08, -r.height() * 0.28);
  p.setPen(QPen(ink, 1.6));
  p.drawRoundedRect(box, 2, 2);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  // The lamps are placed from the box's right edge in units of their own diameter. With a box 22
  // high, `d` is 5.5: the first lamp spans 14.3 to 8.8 points from the edge and the second 7.7 to
  // 2.2, so the gap between them is a fifth of a lamp.
  const double d = box.height() * 0.25;
  p.drawEllipse(QRectF(box.right() - 2.6 * d, box.center().y() - d / 2, d, d));
  p.drawEllipse(QRectF(box.right() - 1.4 * d, box.center().y() - d / 2, d, d));
}

// The lever is hinged on the left terminal and ends at 0.35 of the height, above the right
// terminal at 0.65, which shows the contact open. The terminals have a fixed radius of 1.6, and
// the pen is still on when they are drawn, which adds 0.9 around each.
void drawRelay(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap));
  const double y = r.height() * 0.65;
  p.drawLine(QPointF(r.width() * 0.1, y), QPointF(r.width() * 0.3, y));
  p.drawLine(QPointF(r.width() * 0.7, y), QPointF(r.width() * 0.9, y));
  p.drawLine(QPointF(r.width() * 0.3, y), QPointF(r.width() * 0.68, r.height() * 0.35));
  p.setBrush(ink);
  p.drawEllipse(QPointF(r.width() * 0.3, y), 1.6, 1.6);
  p.drawEllipse(QPointF(r.width() * 0.7, y), 1.6, 1.6);
}

// Unlike most marks here it adds `r.left()` and `r.top()` throughout, so it can be placed anywhere
// inside a larger drawing, as the empty events list does with it.
void bellIn(QPainter &p, const QRectF &r, const QColor &colour) {
  QPainterPath bell;
  const double cx = r.center().x(), w = r.width(), h = r.height();
  bell.moveTo(r.left() + w * 0.15, r.top() + h * 0.75);
  bell.lineTo(r.left() + w * 0.85, r.top() + h * 0.75);
  // The first curve rises from the right end of the rim to the crown at the centre, the second
  // comes down to the point where the path began, so the outline closes without an explicit close.
  bell.cubicTo(r.left() + w * 0.72, r.top() + h * 0.6, r.left() + w * 0.8, r.top() + h * 0.12, cx,
               r.top() + h * 0.12);
  bell.cubicTo(r.left() + w * 0.2, r.top() + h * 0.12, r.left() + w * 0.28, r.top() + h * 0.6,
               r.left() + w * 0.15, r.top() + h * 0.75);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPath(bell);
  // The clapper spans 0.77 to 0.93 of the height, so it hangs just clear of the rim at 0.75.
  p.drawEllipse(QPointF(cx, r.top() + h * 0.85), w * 0.1, h * 0.08);
}

// The text under the picture covers its lowest 20 points: kept free. The
// ink is the sheet's rules; the sheet and the bell keep their own greys.
void drawNoEvents(QPainter &p, const QRectF &r, const QColor &ink) {
  // The sheet ends 26 hundredths above the bottom edge. In a picture 100 points high that is 26
  // points, of which the 3-point border takes 1.5, so the text's 20 points remain free; a much
  // lower picture would not leave them.
  const QRectF sheet =
      r.adjusted(r.width() * 0.24, r.height() * 0.04, -r.width() * 0.24, -r.height() * 0.26);
  p.setPen(QPen(ink, 3));
  p.setBrush(ZQKitStyle::colour(ZQKitPalette::kBackground));
  p.drawRoundedRect(sheet, 8, 8);
  p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 3; ++i) {
    // The three rules lie at 0.2, 0.32 and 0.44 of the sheet's height, all above the bell, which
    // starts at 0.55. Adding a rule would run it into the bell.
    const double y = sheet.top() + sheet.height() * (0.2 + 0.12 * i);
    p.drawLine(QPointF(sheet.left() + 12, y), QPointF(sheet.right() - 12, y));
  }
  // The bell has a fixed size of 36 by 34 points; the 18 taken from the centre is half its width.
  bellIn(p, QRectF(sheet.center().x() - 18, sheet.top() + sheet.height() * 0.55, 36, 34),
         ZQKitStyle::colour(ZQKitPalette::kNoEventsBell));
}

// ------------------------------------------------------------ the alarm picture pager's bar

static void pagerPen(QPainter &p, double s, const QColor &ink) {
  p.setPen(QPen(ink, std::max(1.5, s * 0.08), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
}

// The pager's glyphs are measured from the centre in units of the shorter side, so they keep their
// proportions in a picture that isn't square, and wherever the rectangle starts.
void drawPagerBack(QPainter &p, const QRectF &r, const QColor &ink) {
  const double s = std::min(r.width(), r.height());
  const QPointF c = r.center();
  pagerPen(p, s, ink);
  QPainterPath chevron;
  chevron.moveTo(c.x() + s * 0.15, c.y() - s * 0.3);
  chevron.lineTo(c.x() - s * 0.15, c.y());
  chevron.lineTo(c.x() + s * 0.15, c.y() + s * 0.3);
  p.drawPath(chevron);
}

void drawPagerShare(QPainter &p, const QRectF &r, const QColor &ink) {
  const double s = std::min(r.width(), r.height());
  const QPointF c = r.center();
  pagerPen(p, s, ink);
  p.drawRect(QRectF(c.x() - s * 0.3, c.y() - s * 0.05, s * 0.6, s * 0.4));
  // The shaft starts at 0.15 under the centre, inside the box whose top edge lies at 0.05 above
  // it, so the arrow visibly comes out of the box.
  p.drawLine(QPointF(c.x(), c.y() + s * 0.15), QPointF(c.x(), c.y() - s * 0.4));
  p.drawLine(QPointF(c.x(), c.y() - s * 0.4), QPointF(c.x() - s * 0.15, c.y() - s * 0.25));
  p.drawLine(QPointF(c.x(), c.y() - s * 0.4), QPointF(c.x() + s * 0.15, c.y() - s * 0.25));
}

// The share glyph's arrow turned round: the tip is at 0.15 under the centre, and the ground line
// at 0.35, so a gap of a fifth of the shorter side stays between them.
void drawPagerExport(QPainter &p, const QRectF &r, const QColor &ink) {
  const double s = std::min(r.width(), r.height());
  const QPointF c = r.center();
  pagerPen(p, s, ink);
  p.drawLine(QPointF(c.x(), c.y() - s * 0.4), QPointF(c.x(), c.y() + s * 0.15));
  p.drawLine(QPointF(c.x(), c.y() + s * 0.15), QPointF(c.x() - s * 0.15, c.y()));
  p.drawLine(QPointF(c.x(), c.y() + s * 0.15), QPointF(c.x() + s * 0.15, c.y()));
  p.drawLine(QPointF(c.x() - s * 0.35, c.y() + s * 0.35),
             QPointF(c.x() + s * 0.35, c.y() + s * 0.35));
}

void drawPagerPlay(QPainter &p, const QRectF &r, const QColor &ink) {
  const double s = std::min(r.width(), r.height());
  const QPointF c = r.center();
  pagerPen(p, s, ink);
  QPainterPath play;
  play.moveTo(c.x() - s * 0.2, c.y() - s * 0.28);
  play.lineTo(c.x() + s * 0.28, c.y());
  play.lineTo(c.x() - s * 0.2, c.y() + s * 0.28);
  play.closeSubpath();
  // The brush has to be set after `pagerPen`, which clears it. The pen stays on, so its round
  // joins soften the triangle's corners and make it a little larger than the path.
  p.setBrush(ink);
  p.drawPath(play);
}

void drawPagerCatch(QPainter &p, const QRectF &r, const QColor &ink) {
  const double s = std::min(r.width(), r.height());
  const QPointF c = r.center();
  pagerPen(p, s, ink);
  // The corner radius is fixed at 3 points and doesn't grow with the picture.
  p.drawRoundedRect(QRectF(c.x() - s * 0.35, c.y() - s * 0.25, s * 0.7, s * 0.5), 3, 3);
  p.drawEllipse(c, s * 0.13, s * 0.13);
}

// ------------------------------------------------------------ files and the recording player

// The share, export and delete marks of the files grids' edit bar and of the
// recording player, drawn in `box` with the painter's pen; `s` is the
// shorter side of the picture the box sits in.
void fileShareMark(QPainter &p, const QRectF &box, double s) {
  // Positions along the edges come from the box, the sizes of the arrowhead and lips from `s`, so
  // the mark keeps its weight when the box is inset differently.
  const QPointF c = box.center();
  p.drawLine(QPointF(c.x(), box.top()), QPointF(c.x(), c.y() + s * 0.1));
  p.drawLine(QPointF(c.x() - s * 0.12, box.top() + s * 0.12), QPointF(c.x(), box.top()));
  p.drawLine(QPointF(c.x() + s * 0.12, box.top() + s * 0.12), QPointF(c.x(), box.top()));
  // The tray runs from one lip down, across the floor and up to the other lip. The lips reach 0.08
  // of `s` inwards and stop short of the shaft in the middle, leaving the opening the arrow passes
  // through.
  p.drawPolyline(QPolygonF({QPointF(box.left() + s * 0.08, c.y() - s * 0.05),
                            QPointF(box.left(), c.y() - s * 0.05), box.bottomLeft(),
                            box.bottomRight(), QPointF(box.right(), c.y() - s * 0.05),
                            QPointF(box.right() - s * 0.08, c.y() - s * 0.05)}));
}

void fileExportMark(QPainter &p, const QRectF &box, double s) {
  const QPointF c = box.center();
  p.drawLine(QPointF(c.x(), box.top()), QPointF(c.x(), c.y() + s * 0.1));
  // The barbs start 0.02 of `s` above the centre and meet at the shaft's end 0.1 below it, so the
  // head is 0.12 high and as much wide on each side: a right angle at the tip.
  p.drawLine(QPointF(c.x() - s * 0.12, c.y() - s * 0.02), QPointF(c.x(), c.y() + s * 0.1));
  p.drawLine(QPointF(c.x() + s * 0.12, c.y() - s * 0.02), QPointF(c.x(), c.y() + s * 0.1));
  p.drawLine(box.bottomLeft(), box.bottomRight());
}

// The body is narrower than the box and starts 0.12 of `s` lower; the lid then takes the box's
// full width and the short handle its top edge. The body is drawn with `drawRect`, which also
// fills, so the caller must have cleared the brush.
void fileDeleteMark(QPainter &p, const QRectF &box, double s) {
  const QPointF c = box.center();
  const QRectF bin = box.adjusted(s * 0.08, s * 0.12, -s * 0.08, 0);
  p.drawRect(bin);
  p.drawLine(QPointF(box.left(), bin.top()), QPointF(box.right(), bin.top()));
  p.drawLine(QPointF(c.x() - s * 0.08, box.top()), QPointF(c.x() + s * 0.08, box.top()));
}

// A picture frame with a mountain and a sun, the ink on the picture ground.
void drawPicturePlaceholder(QPainter &p, const QRectF &r, const QColor &ink) {
  p.fillRect(r, ZQKitStyle::colour(ZQKitPalette::kPictureGround));
  // Everything on the ground is sized by the shorter side and centred. In a picture of 160 by 100
  // points the frame is 44 by 32 with a stroke of 2.5; under 60 points the stroke stays at 1.5.
  const double s = std::min(r.width(), r.height());
  const QPointF c = r.center();
  const QRectF frame(c.x() - s * 0.22, c.y() - s * 0.16, s * 0.44, s * 0.32);
  p.setPen(QPen(ink, std::max(1.5, s * 0.025)));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(frame, 3, 3);
  QPainterPath hill;
  // The hill's foot keeps 2 points off the frame on the left, right and bottom, so the filled
  // shape doesn't spill over the frame's line.
  hill.moveTo(frame.left() + 2, frame.bottom() - 2);
  hill.lineTo(frame.left() + frame.width() * 0.4, frame.top() + frame.height() * 0.45);
  hill.lineTo(frame.left() + frame.width() * 0.6, frame.top() + frame.height() * 0.7);
  hill.lineTo(frame.left() + frame.width() * 0.75, frame.top() + frame.height() * 0.55);
  hill.lineTo(frame.right() - 2, frame.bottom() - 2);
  hill.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawPath(hill);
  p.drawEllipse(QPointF(frame.right() - frame.width() * 0.22, frame.top() + frame.height() * 0.28),
                s * 0.03, s * 0.03);
}

// An open folder with nothing in it, clear of the picture's lowest fifth
// where the base screen puts the text.
void drawNoFile(QPainter &p, const QRectF &r, const QColor &ink) {
  const double s = std::min(r.width(), r.height());
  const QPointF c = r.center();
  p.setPen(QPen(ink, std::max(2.0, s * 0.03), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(ZQKitStyle::colour(ZQKitPalette::kGroundLight));
  // The folder's back reaches from 0.36 above the centre to 0.08 below it. On 100 by 100 points it
  // covers y 14 to 58, and nothing is drawn lower except half the stroke.
  const QRectF back(c.x() - s * 0.3, c.y() - s * 0.36, s * 0.6, s * 0.44);
  QPainterPath folder;
  folder.moveTo(back.bottomLeft());
  folder.lineTo(back.topLeft());
  folder.lineTo(back.left() + s * 0.22, back.top());
  folder.lineTo(back.left() + s * 0.28, back.top() + s * 0.07);
  // Past the tab the top edge runs 0.07 of the side lower, which is what makes the raised part on
  // the left read as a tab.
  folder.lineTo(back.topRight() + QPointF(0, s * 0.07));
  folder.lineTo(back.bottomRight());
  folder.closeSubpath();
  p.drawPath(folder);
  // The white front goes on last, over the lower part of the back. Its top corners are shifted to
  // the right, by 0.08 on the left and 0.06 on the right, while its foot matches the back's, so
  // the flap appears to lean open.
  p.setBrush(Qt::white);
  p.drawPolygon(QPolygonF({QPointF(back.left(), back.bottom()),
                           QPointF(back.left() + s * 0.08, back.top() + s * 0.18),
                           QPointF(back.right() + s * 0.06, back.top() + s * 0.18),
                           QPointF(back.right(), back.bottom())}));
}

// Both states fill the disc with `ink` and ring it in white; `on` only adds the tick. The caller
// therefore has to choose a different ink for the empty state if the disc should look different.
void fileDot(QPainter &p, const QRectF &r, const QColor &ink, bool on) {
  const double s = std::min(r.width(), r.height());
  const QPointF c = r.center();
  const QRectF dot = r.adjusted(1.5, 1.5, -1.5, -1.5);
  p.setPen(QPen(Qt::white, 1.5));
  p.setBrush(ink);
  p.drawEllipse(dot);
  if (on) {
    QPainterPath tick;
    // On 20 by 20 points the tick goes from (5.6, 10) through (9, 13.4) to (14.8, 6.6), with a
    // stroke of 2.
    tick.moveTo(c.x() - s * 0.22, c.y());
    tick.lineTo(c.x() - s * 0.05, c.y() + s * 0.17);
    tick.lineTo(c.x() + s * 0.24, c.y() - s * 0.17);
    p.setPen(QPen(Qt::white, std::max(1.5, s * 0.1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
  }
}

// The ink is the triangle's and the ring's; the disc under them is a shade.
void drawPlayMark(QPainter &p, const QRectF &r, const QColor &ink) {
  const double s = std::min(r.width(), r.height());
  const QPointF c = r.center();
  p.setPen(QPen(ink, 1.5));
  p.setBrush(ZQKitStyle::colour(ZQKitPalette::kBlack, 90));
  p.drawEllipse(r.adjusted(1, 1, -1, -1));
  QPainterPath tri;
  // The triangle reaches 0.22 to the right of the centre but only 0.14 to the left. A triangle's
  // weight lies near its upright side, so this offset makes it look centred in the disc.
  tri.moveTo(c.x() - s * 0.14, c.y() - s * 0.2);
  tri.lineTo(c.x() + s * 0.22, c.y());
  tri.lineTo(c.x() - s * 0.14, c.y() + s * 0.2);
  tri.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawPath(tri);
}

// The files grids' edit bar and filters: a stroke of the ink in a box a
// little inside the picture.
QRectF fileBarBox(QPainter &p, const QRectF &r, const QColor &ink, double inset) {
  // Returns the box and also leaves the pen and an empty brush on the painter, and the callers'
  // strokes depend on both. With an inset of 0.18 on 24 by 24 points the box is 15.36 wide and the
  // stroke 1.92. The same inset is taken on each side, so a picture that isn't square gives a box
  // that isn't either.
  const double s = std::min(r.width(), r.height());
  p.setPen(QPen(ink, std::max(1.5, s * 0.08), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  return r.adjusted(s * inset, s * inset, -s * inset, -s * inset);
}

void drawFileSelectAll(QPainter &p, const QRectF &r, const QColor &ink) {
  const QRectF box = fileBarBox(p, r, ink, 0.18);
  p.drawRoundedRect(box, 2, 2);
  // The tick is laid out in fractions of the box, not of the picture, so it moves with the box if
  // the inset changes.
  QPainterPath tick;
  tick.moveTo(box.left() + box.width() * 0.2, box.center().y());
  tick.lineTo(box.left() + box.width() * 0.45, box.bottom() - box.height() * 0.25);
  tick.lineTo(box.right() - box.width() * 0.18, box.top() + box.height() * 0.25);
  p.drawPath(tick);
}

void drawFileTimeAlarm(QPainter &p, const QRectF &r, const QColor &ink) {
  const QRectF box = fileBarBox(p, r, ink, 0.18);
  const QPointF c = r.center();
  p.drawEllipse(box);
  // Both hands start at the box's centre, which is also the picture's because the insets are
  // equal: one points straight up and the other to the right, three o'clock.
  p.drawLine(box.center(), QPointF(c.x(), box.top() + box.height() * 0.22));
  p.drawLine(box.center(), QPointF(box.right() - box.width() * 0.25, c.y()));
}

void drawFilePictureAlarm(QPainter &p, const QRectF &r, const QColor &ink) {
  const QRectF box = fileBarBox(p, r, ink, 0.18);
  const double s = std::min(r.width(), r.height());
  const QPointF c = r.center();
  // The frame is made flatter than the box by 0.06 of the shorter side at the top and the bottom,
  // so the picture reads as a landscape format.
  const QRectF frame = box.adjusted(0, s * 0.06, 0, -s * 0.06);
  p.drawRoundedRect(frame, 2, 2);
  // The hills' line is open: the frame's own lower edge closes it. Its points keep 1 or 2 points
  // away from the frame so that the strokes don't run into each other.
  p.drawPolyline(QPolygonF({QPointF(frame.left() + 1, frame.bottom() - 1),
                            QPointF(frame.left() + frame.width() * 0.4, c.y()),
                            QPointF(frame.left() + frame.width() * 0.65, frame.bottom() - 2),
                            QPointF(frame.right() - frame.width() * 0.18, c.y() + s * 0.05),
                            QPointF(frame.right() - 1, frame.bottom() - 2)}));
  p.drawEllipse(QPointF(frame.right() - frame.width() * 0.25, frame.top() + frame.height() * 0.3),
                s * 0.04, s * 0.04);
}

void drawFileVideoAlarm(QPainter &p, const QRectF &r, const QColor &ink) {
  const QRectF box = fileBarBox(p, r, ink, 0.18);
  const double s = std::min(r.width(), r.height());
  const QPointF c = r.center();
  const QRectF body(box.left(), box.top() + s * 0.12, box.width() * 0.64, box.height() - s * 0.24);
  p.drawRoundedRect(body, 2, 2);
  // The cone starts 1 point to the right of the body, 0.08 of the shorter side high, and widens to
  // almost the body's height at the box's right edge.
  p.drawPolygon(QPolygonF({QPointF(body.right() + 1, c.y() - s * 0.04),
                           QPointF(box.right(), body.top() + s * 0.02),
                           QPointF(box.right(), body.bottom() - s * 0.02),
                           QPointF(body.right() + 1, c.y() + s * 0.04)}));
}

void drawVideoPlay(QPainter &p, const QRectF &r, const QColor &ink) {
  const double s = std::min(r.width(), r.height());
  const QPointF c = r.center();
  QPainterPath tri;
  tri.moveTo(c.x() - s * 0.22, c.y() - s * 0.32);
  tri.lineTo(c.x() + s * 0.32, c.y());
  tri.lineTo(c.x() - s * 0.22, c.y() + s * 0.32);
  tri.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawPath(tri);
}

void drawVideoPause(QPainter &p, const QRectF &r, const QColor &ink) {
  const double s = std::min(r.width(), r.height());
  const QPointF c = r.center();
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  // The bars lie mirrored about the centre, from 0.28 to 0.10 on each side. On 50 points each is 9
  // by 32, with 10 between them.
  p.drawRect(QRectF(c.x() - s * 0.28, c.y() - s * 0.32, s * 0.18, s * 0.64));
  p.drawRect(QRectF(c.x() + s * 0.10, c.y() - s * 0.32, s * 0.18, s * 0.64));
}

void drawVideoReturn(QPainter &p, const QRectF &r, const QColor &ink) {
  // Called only for the pen and the empty brush it sets; the box it returns isn't used, as the
  // chevron is measured from the centre.
  fileBarBox(p, r, ink, 0.2);
  const double s = std::min(r.width(), r.height());
  const QPointF c = r.center();
  p.drawPolyline(
      QPolygonF({QPointF(c.x() + s * 0.12, c.y() - s * 0.25), QPointF(c.x() - s * 0.13, c.y()),
                 QPointF(c.x() + s * 0.12, c.y() + s * 0.25)}));
}

// ------------------------------------------------------------ alarm rows and settings

void drawDot(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  // No inset is taken, so the disc touches all four edges, and in an oblong picture it becomes an
  // ellipse.
  p.drawEllipse(r);
}

// The alarm row's round buttons: a 1.6 ring a point and a half inside.
QRectF rowRing(QPainter &p, const QRectF &r, const QColor &ink) {
  // The pen's outer half takes 0.8 of the 1.5 points, so 0.7 stay free at the picture's edge. The
  // pen stays on for the mark the caller draws inside. The brush is left as it comes, so a caller
  // that wants another fill has to set it before the call.
  const QRectF ring = r.adjusted(1.5, 1.5, -1.5, -1.5);
  p.setPen(QPen(ink, 1.6));
  p.drawEllipse(ring);
  return ring;
}

// Sets the brush before the ring, so one ellipse draws both the disc and its edge. The geometry is
// the same as `rowRing`'s, so checked and unchecked rows have equal discs; change the inset and
// the stroke in both places.
void drawRowChecked(QPainter &p, const QRectF &r, const QColor &ink) {
  const QRectF ring = r.adjusted(1.5, 1.5, -1.5, -1.5);
  p.setBrush(ink);
  p.setPen(QPen(ink, 1.6));
  p.drawEllipse(ring);
  QPainterPath tick;
  tick.moveTo(ring.left() + ring.width() * 0.27, ring.center().y());
  tick.lineTo(ring.left() + ring.width() * 0.45, ring.top() + ring.height() * 0.68);
  tick.lineTo(ring.left() + ring.width() * 0.75, ring.top() + ring.height() * 0.34);
  p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(tick);
}

void drawRowUnchecked(QPainter &p, const QRectF &r, const QColor &ink) {
  // `rowRing` doesn't touch the brush, so it is made transparent first to keep the ring empty
  // whatever the painter held.
  p.setBrush(Qt::transparent);
  rowRing(p, r, ink);
}

void drawRowLive(QPainter &p, const QRectF &r, const QColor &ink) {
  const QRectF ring = rowRing(p, r, ink);
  const QPointF c = ring.center();
  const double k = ring.width() / 2;
  QPainterPath play;
  play.moveTo(c.x() - k * 0.3, c.y() - k * 0.45);
  play.lineTo(c.x() + k * 0.5, c.y());
  play.lineTo(c.x() - k * 0.3, c.y() + k * 0.45);
  play.closeSubpath();
  // The ink goes into the brush only after the ring is drawn: set earlier, it would fill the ring
  // with the same colour and the triangle would vanish in it.
  p.setBrush(ink);
  p.drawPath(play);
}

void drawRowPlayback(QPainter &p, const QRectF &r, const QColor &ink) {
  const QRectF ring = rowRing(p, r, ink);
  const QPointF c = ring.center();
  // `k` is the ring's radius, so the hands' ends are given as shares of it: 0.55 straight up for
  // one, and about 0.47 down to the right for the other, both well inside the ring.
  const double k = ring.width() / 2;
  p.drawLine(c, QPointF(c.x(), c.y() - k * 0.55));
  p.drawLine(c, QPointF(c.x() + k * 0.4, c.y() + k * 0.25));
}

void drawRowExamine(QPainter &p, const QRectF &r, const QColor &ink) {
  const QRectF ring = rowRing(p, r, ink);
  const QPointF c = ring.center();
  const double k = ring.width() / 2;
  // The lens sits up and left of the centre by 0.12 of the radius. Its rim crosses the diagonal at
  // about 0.11 on the other side, so the handle starting at 0.12 joins it.
  p.drawEllipse(QPointF(c.x() - k * 0.12, c.y() - k * 0.12), k * 0.32, k * 0.32);
  p.drawLine(QPointF(c.x() + k * 0.12, c.y() + k * 0.12),
             QPointF(c.x() + k * 0.45, c.y() + k * 0.45));
}

void drawRowPicture(QPainter &p, const QRectF &r, const QColor &ink) {
  const QRectF ring = rowRing(p, r, ink);
  const QPointF c = ring.center();
  const double k = ring.width() / 2;
  // The frame is as wide as the ring's radius; its corners lie about 0.63 of the radius from the
  // centre, so it doesn't touch the ring.
  const QRectF frame(c.x() - k * 0.5, c.y() - k * 0.38, k, k * 0.76);
  p.drawRect(frame);
  QPainterPath hill;
  hill.moveTo(frame.left(), frame.bottom());
  hill.lineTo(frame.left() + frame.width() * 0.4, frame.top() + frame.height() * 0.4);
  hill.lineTo(frame.right(), frame.bottom());
  p.drawPath(hill);
}

// A speech bubble with three white dots.
void drawSpeechBubble(QPainter &p, const QRectF &r, const QColor &ink) {
  QPainterPath bubble;
  const QRectF body =
      r.adjusted(r.width() * 0.1, r.height() * 0.14, -r.width() * 0.1, -r.height() * 0.3);
  bubble.addRoundedRect(body, body.height() * 0.3, body.height() * 0.3);
  QPainterPath tail;
  // The tail starts 1 point above the body's lower edge, so the two shapes overlap and `united`
  // joins them into one outline without a seam between them.
  tail.moveTo(body.left() + body.width() * 0.25, body.bottom() - 1);
  tail.lineTo(body.left() + body.width() * 0.2, r.height() * 0.88);
  tail.lineTo(body.left() + body.width() * 0.48, body.bottom() - 1);
  tail.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawPath(bubble.united(tail));
  p.setBrush(Qt::white);
  // Used as a radius on both axes, so each dot is 0.36 of the body's height across. The dots are
  // spread by the body's width, with the middle one at its centre.
  const qreal d = body.height() * 0.18;
  for (int i = -1; i <= 1; ++i)
    p.drawEllipse(QPointF(body.center().x() + i * body.width() * 0.24, body.center().y()), d, d);
}

void drawChannelCamera(QPainter &p, const QRectF &r, const QColor &ink) {
  const QRectF body =
      r.adjusted(r.width() * 0.1, r.height() * 0.25, -r.width() * 0.3, -r.height() * 0.25);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawRoundedRect(body, 2, 2);
  QPainterPath lens;
  // The triangle's tip touches the middle of the body's right side and it opens towards the
  // picture's edge. The body stops at 0.7 of the width to leave it room.
  lens.moveTo(body.right(), r.center().y());
  lens.lineTo(r.right() - r.width() * 0.08, r.height() * 0.28);
  lens.lineTo(r.right() - r.width() * 0.08, r.height() * 0.72);
  lens.closeSubpath();
  p.drawPath(lens);
}

// Both states draw the same ring in `ink`, so switching doesn't change the mark's size; `on` fills
// it and adds the tick. All points add `r.left()` and `r.top()`, so the rectangle may lie
// anywhere.
void timeCheck(QPainter &p, const QRectF &r, bool on, const QColor &ink) {
  p.setPen(QPen(ink, 1.5));
  p.setBrush(on ? ink : Qt::transparent);
  p.drawEllipse(r.adjusted(1.5, 1.5, -1.5, -1.5));
  if (!on) return;
  p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPainterPath tick;
  tick.moveTo(r.left() + r.width() * 0.28, r.top() + r.height() * 0.52);
  tick.lineTo(r.left() + r.width() * 0.45, r.top() + r.height() * 0.68);
  tick.lineTo(r.left() + r.width() * 0.74, r.top() + r.height() * 0.36);
  p.setBrush(Qt::NoBrush);
  p.drawPath(tick);
}

void drawPlus(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
  const QPointF m = r.center();
  // The arm's length comes from the width for both bars, so the plus stays even in an oblong
  // picture. The stroke is always 2 points.
  const qreal arm = r.width() * 0.28;
  p.drawLine(QPointF(m.x() - arm, m.y()), QPointF(m.x() + arm, m.y()));
  p.drawLine(QPointF(m.x(), m.y() - arm), QPointF(m.x(), m.y() + arm));
}

void drawMinusDisc(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawEllipse(r.adjusted(2, 2, -2, -2));
  p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(r.width() * 0.32, r.center().y()), QPointF(r.width() * 0.68, r.center().y()));
}

// ------------------------------------------------------------ the device tree

void drawTreeRecorder(QPainter &p, const QRectF &r, const QColor &ink) {
  // Takes 0.56 of the height, against 0.44 for the recorder of the device lists above, and clears
  // the brush itself, so what the painter held before makes no difference. The lamps are cleared
  // from the right edge by the same rule, with a slightly smaller share of the box.
  const QRectF box =
      r.adjusted(r.width() * 0.06, r.height() * 0.22, -r.width() * 0.06, -r.height() * 0.22);
  p.setPen(QPen(ink, 1.6));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(box, 2, 2);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  const double d = box.height() * 0.22;
  p.drawEllipse(QRectF(box.right() - 2.6 * d, box.center().y() - d / 2, d, d));
  p.drawEllipse(QRectF(box.right() - 1.4 * d, box.center().y() - d / 2, d, d));
}

void drawTreeCloud(QPainter &p, const QRectF &r, const QColor &ink) {
  QPainterPath path;
  const double w = r.width(), h = r.height();
  path.addEllipse(QRectF(r.left() + w * 0.12, r.top() + h * 0.35, w * 0.36, h * 0.45));
  path.addEllipse(QRectF(r.left() + w * 0.3, r.top() + h * 0.15, w * 0.42, h * 0.6));
  path.addEllipse(QRectF(r.left() + w * 0.55, r.top() + h * 0.35, w * 0.33, h * 0.45));
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawPath(path.simplified());
}

void drawTreeCloudQuick(QPainter &p, const QRectF &r, const QColor &ink) {
  drawTreeCloud(p, r, ink);
  p.setPen(QPen(Qt::white, 1.6));
  // The plus is centred at 0.53 of the height, not at the picture's middle, because the cloud
  // itself hangs a little low. It must be drawn after the cloud, which would cover it.
  p.drawLine(QPointF(r.center().x(), r.height() * 0.38),
             QPointF(r.center().x(), r.height() * 0.68));
  p.drawLine(QPointF(r.center().x() - r.width() * 0.1, r.height() * 0.53),
             QPointF(r.center().x() + r.width() * 0.1, r.height() * 0.53));
}

void drawTreeShared(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  // Each disc is 0.26 of the height across. The upper one starts at 0.12 and the lower one ends at
  // 0.88, so their centres lie at 0.25 and 0.75 of the height, just where the two connecting lines
  // end.
  const double d = r.height() * 0.26;
  p.drawEllipse(QRectF(r.width() * 0.18, r.center().y() - d / 2, d, d));
  p.drawEllipse(QRectF(r.width() * 0.62, r.height() * 0.12, d, d));
  p.drawEllipse(QRectF(r.width() * 0.62, r.height() * 0.88 - d, d, d));
  p.setPen(QPen(ink, 1.6));
  p.drawLine(QPointF(r.width() * 0.3, r.center().y()), QPointF(r.width() * 0.7, r.height() * 0.25));
  p.drawLine(QPointF(r.width() * 0.3, r.center().y()), QPointF(r.width() * 0.7, r.height() * 0.75));
}

void drawTreeChannelOff(QPainter &p, const QRectF &r, const QColor &ink) {
  p.fillRect(r, ZQKitStyle::colour(ZQKitPalette::kTreeOffSquare));
  // The lens is sized by the height alone and stays a circle in the middle of the square, however
  // wide the picture is.
  const QRectF lens(r.center().x() - r.height() * 0.22, r.center().y() - r.height() * 0.22,
                    r.height() * 0.44, r.height() * 0.44);
  p.setPen(QPen(ink, 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(lens);
}

void drawStar(QPainter &p, const QRectF &r, const QColor &ink) {
  QPainterPath star;
  const QPointF o = r.center();
  // The outer radius is 0.45 of the shorter side, and the inner one 0.45 of that: 9 and 4.05 on 20
  // points.
  const double R = std::min(r.width(), r.height()) * 0.45, q = R * 0.45;
  for (int i = 0; i < 10; ++i) {
    // Ten corners, 36 degrees apart, alternate between the outer and the inner radius. As y grows
    // downwards, starting at minus 90 degrees puts the first point at the top: on 20 by 20 points
    // it is (10, 1), and the next, an inner one, about (12.4, 6.7).
    const double a = -M_PI / 2 + i * M_PI / 5;
    const double rad = i % 2 ? q : R;
    const QPointF pt(o.x() + rad * std::cos(a), o.y() + rad * std::sin(a));
    i ? star.lineTo(pt) : star.moveTo(pt);
  }
  star.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawPath(star);
}

void treeArrow(QPainter &p, const QRectF &r, bool down, const QColor &ink) {
  const double cx = r.center().x(), cy = r.center().y();
  // Half the open side of the chevron; its depth is the same length. Pointing down on 20 by 20
  // points it runs from (5, 7.5) through (10, 12.5) to (15, 7.5). Turned to the right the two axes
  // are swapped, so a branch's arrow keeps its size when it opens.
  const double s = std::min(r.width(), r.height()) * 0.25;
  QPainterPath chevron;
  if (down) {
    chevron.moveTo(cx - s, cy - s / 2);
    chevron.lineTo(cx, cy + s / 2);
    chevron.lineTo(cx + s, cy - s / 2);
  } else {
    chevron.moveTo(cx - s / 2, cy - s);
    chevron.lineTo(cx + s / 2, cy);
    chevron.lineTo(cx - s / 2, cy + s);
  }
  p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(chevron);
}

// The largest centred square, at 0.8 of the shorter side, shared by all the tree's tick boxes so
// that they line up: 20 by 30 points give a box of 16 at (2, 7).
static QRectF treeBox(const QRectF &r) {
  const double s = std::min(r.width(), r.height()) * 0.8;
  return QRectF(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
}

void drawTreeChecked(QPainter &p, const QRectF &r, const QColor &ink) {
  const QRectF box = treeBox(r);
  const double s = box.width();
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawRoundedRect(box, 3, 3);
  QPainterPath tick;
  tick.moveTo(box.left() + s * 0.22, box.top() + s * 0.52);
  tick.lineTo(box.left() + s * 0.42, box.top() + s * 0.72);
  tick.lineTo(box.left() + s * 0.78, box.top() + s * 0.3);
  p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(tick);
}

void treeEmptyBox(QPainter &p, const QRectF &r, const QColor &edge, const QColor &fill) {
  p.setPen(QPen(edge, 1.4));
  p.setBrush(fill);
  // The inset of 0.7 is half the 1.4 stroke, so the outer edge of the outlined box falls where the
  // filled, unstroked one of `drawTreeChecked` ends.
  p.drawRoundedRect(treeBox(r).adjusted(0.7, 0.7, -0.7, -0.7), 3, 3);
}

void drawTreePartial(QPainter &p, const QRectF &r, const QColor &ink) {
  // The edge keeps the tick box's own colour from the palette; only the bar takes `ink`.
  treeEmptyBox(p, r, ZQKitStyle::colour(ZQKitPalette::kTickBoxOff), Qt::white);
  const QRectF box = treeBox(r);
  const double s = box.width();
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  // The insets leave a bar half the box wide and 0.16 of it high: 8 by 2.56 points in a box of 16.
  p.drawRoundedRect(box.adjusted(s * 0.25, s * 0.42, -s * 0.25, -s * 0.42), 1, 1);
}

void drawNoDevicesScreen(QPainter &p, const QRectF &r, const QColor &ink) {
  const QRectF screen =
      r.adjusted(r.width() * 0.15, r.height() * 0.25, -r.width() * 0.15, -r.height() * 0.3);
  p.setPen(QPen(ink, 3));
  p.setBrush(ZQKitStyle::colour(ZQKitPalette::kNoDevicesTint));
  p.drawRoundedRect(screen, 6, 6);
  // The post goes from the screen's lower edge, at 0.7 of the height, down to 0.82, where the foot
  // lies across it.
  p.drawLine(QPointF(r.center().x(), screen.bottom()),
             QPointF(r.center().x(), screen.bottom() + r.height() * 0.12));
  p.drawLine(QPointF(r.width() * 0.33, screen.bottom() + r.height() * 0.12),
             QPointF(r.width() * 0.67, screen.bottom() + r.height() * 0.12));
  const QRectF lens(screen.center().x() - screen.height() * 0.2,
                    screen.center().y() - screen.height() * 0.2, screen.height() * 0.4,
                    screen.height() * 0.4);
  // The screen's pen and tint are still set, so the lens is a ring in the same stroke and its
  // inside matches the screen.
  p.drawEllipse(lens);
}

// ------------------------------------------------------------ device rows, the manager, the
// scanner

void drawQrFinders(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(QPen(ink, 1.4));
  // The squares are set 1.4 of their side apart, so the pattern is 2.4 sides wide and `x0`, `y0`
  // centre it. On 50 by 50 points the side is 17, the pattern 40.8, and the squares start at 4.6
  // and 28.4.
  const double s = std::min(r.width(), r.height()) * 0.34;
  const double x0 = (r.width() - 2.4 * s) / 2, y0 = (r.height() - 2.4 * s) / 2;
  for (QPointF at : {QPointF(x0, y0), QPointF(x0 + 1.4 * s, y0), QPointF(x0, y0 + 1.4 * s)}) {
    p.drawRect(QRectF(at, QSizeF(s, s)));
    p.fillRect(QRectF(at + QPointF(s * 0.3, s * 0.3), QSizeF(s * 0.4, s * 0.4)), ink);
  }
  // The fourth corner gets one smaller solid block instead of a finder, as in a real QR code,
  // whose missing fourth finder shows which way it is turned.
  p.fillRect(QRectF(x0 + 1.6 * s, y0 + 1.6 * s, s * 0.7, s * 0.7), ink);
}

void drawRowCloud(QPainter &p, const QRectF &r, const QColor &ink) {
  QPainterPath cloud;
  // With the winding rule an area covered by several of the shapes still counts as inside. The
  // default odd-even rule would leave holes where two of them overlap.
  cloud.setFillRule(Qt::WindingFill);
  const double w = r.width(), h = r.height();
  cloud.addEllipse(QRectF(w * 0.18, h * 0.38, w * 0.3, h * 0.4));
  cloud.addEllipse(QRectF(w * 0.34, h * 0.18, w * 0.34, h * 0.5));
  cloud.addEllipse(QRectF(w * 0.54, h * 0.36, w * 0.28, h * 0.42));
  // The rectangle fills the space between the lower halves of the outer ellipses. All three end at
  // 0.78 of the height, which gives the cloud its flat base.
  cloud.addRect(QRectF(w * 0.33, h * 0.5, w * 0.36, h * 0.28));
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawPath(cloud.simplified());
}

void drawStandCamera(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(QPen(ink, 1.6));
  const QRectF body(r.width() * 0.12, r.height() * 0.22, r.width() * 0.56, r.height() * 0.42);
  p.drawRoundedRect(body, 2, 2);
  QPolygonF lens;
  // The lens starts with 0.4 of the body's height at its right side and opens to the full height.
  // No brush is set here, so body and lens stay outlines only on a painter without one.
  lens << QPointF(body.right(), body.center().y() - body.height() * 0.2)
       << QPointF(r.width() * 0.88, body.top()) << QPointF(r.width() * 0.88, body.bottom())
       << QPointF(body.right(), body.center().y() + body.height() * 0.2);
  p.drawPolygon(lens);
  p.drawLine(QPointF(r.width() * 0.36, body.bottom()),
             QPointF(r.width() * 0.36, r.height() * 0.84));
  p.drawLine(QPointF(r.width() * 0.22, r.height() * 0.84),
             QPointF(r.width() * 0.5, r.height() * 0.84));
}

void drawRowChevronRight(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPolygonF chevron;
  chevron << QPointF(r.width() * 0.35, r.height() * 0.15)
          << QPointF(r.width() * 0.7, r.height() * 0.5)
          << QPointF(r.width() * 0.35, r.height() * 0.85);
  p.drawPolyline(chevron);
}

// Takes 12 hundredths off each side by that side's own length, so unlike the tree's box it follows
// an oblong picture's shape. The ticked and the empty row box both use it and so cover the same
// place.
static QRectF rowBox(const QRectF &r) {
  return r.adjusted(r.width() * 0.12, r.height() * 0.12, -r.width() * 0.12, -r.height() * 0.12);
}

void drawRowTick(QPainter &p, const QRectF &r, const QColor &ink) {
  const QRectF box = rowBox(r);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawRoundedRect(box, 3, 3);
  p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPolygonF tick;
  tick << QPointF(box.left() + box.width() * 0.22, box.center().y())
       << QPointF(box.left() + box.width() * 0.43, box.bottom() - box.height() * 0.25)
       << QPointF(box.right() - box.width() * 0.2, box.top() + box.height() * 0.28);
  p.drawPolyline(tick);
}

void drawRowBox(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(QPen(ink, 1.4));
  p.drawRoundedRect(rowBox(r), 3, 3);
}

// Four rising bars, the first `lit` in the colour, the others in the
// placeholder's grey.
void signalBars(QPainter &p, const QRectF &r, const QColor &ink, int lit) {
  // The bars are a fifth of the width and start 1.3 bar widths apart, so the last ends at 4.9
  // fifths, just inside the right edge. On 50 by 40 points they start at 0, 13, 26 and 39 and are
  // 10, 20, 30 and 40 high. A `lit` of zero or less lights none, 4 or more all.
  const double w = r.width() / 5;
  for (int i = 0; i < 4; ++i) {
    const double h = r.height() * (i + 1) / 4.0;
    QRectF bar(r.left() + i * w * 1.3, r.bottom() - h, w, h);
    p.setPen(Qt::NoPen);
    p.setBrush(i < lit ? ink : ZQKitStyle::colour(ZQKitPalette::kPlaceholderFill));
    p.drawRoundedRect(bar, 1, 1);
  }
}

void drawSignalBarsNone(QPainter &p, const QRectF &r, const QColor &ink) {
  // Repeats the geometry of `signalBars`, which with nothing lit would paint the placeholder's
  // grey instead of the caller's colour. The two must be changed together, or the bars jump when a
  // signal appears.
  const double w = r.width() / 5;
  for (int i = 0; i < 4; ++i) {
    const double h = r.height() * (i + 1) / 4.0;
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(r.left() + i * w * 1.3, r.bottom() - h, w, h), 1, 1);
  }
}

void drawMoreDots(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  for (int i = 0; i < 3; ++i)
    p.drawEllipse(QPointF(r.center().x(), r.height() * (i + 1) / 4.0), 2, 2);
}

void drawSearch(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(QPen(ink, 2));
  p.drawEllipse(QRectF(2, 2, r.width() * 0.6, r.height() * 0.6));
  // The handle starts near the lens's rim: on 24 points the rim crosses the diagonal at about 14.3
  // and the handle begins at 14.4. It ends 2 points before the corner.
  p.drawLine(QPointF(r.width() * 0.6, r.height() * 0.6), QPointF(r.width() - 2, r.height() - 2));
}

void drawNoDevicesLine(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(QPen(ink, 4));
  // The screen leaves a sixth of the width free on each side, and the foot is a third of the
  // width, centred under it. There is no post: the foot stands apart, 0.12 of the height below the
  // screen.
  p.drawRoundedRect(QRectF(r.width() / 6, r.height() * 0.15, r.width() * 2 / 3, r.height() * 0.45),
                    8, 8);
  p.drawLine(QPointF(r.width() / 3, r.height() * 0.72),
             QPointF(r.width() * 2 / 3, r.height() * 0.72));
}

// Sets the pen and an empty brush for the scanner's glyphs and returns the area left inside the
// 9-point margins: 22 by 22 in a picture of 40. The picture must be more than 18 points each way,
// or nothing is left to draw in.
static QRectF scanInset(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  return r.adjusted(9, 9, -9, -9);
}

void drawScanReturn(QPainter &p, const QRectF &full, const QColor &ink) {
  const QRectF r = scanInset(p, full, ink);
  p.drawPolyline(
      QPolygonF({QPointF(r.center().x() + 3, r.top()), QPointF(r.center().x() - 5, r.center().y()),
                 QPointF(r.center().x() + 3, r.bottom())}));
}

void drawScanEdit(QPainter &p, const QRectF &full, const QColor &ink) {
  const QRectF r = scanInset(p, full, ink);
  p.drawRoundedRect(r.adjusted(0, 3, 0, -3), 2, 2);
  // Three points at the left, middle and right of the field: in an area 22 wide they fall at 4, 11
  // and 18. The round cap of the 2-point pen turns each into a small dot.
  for (int i = 0; i < 3; ++i)
    p.drawPoint(QPointF(r.left() + 4 + i * (r.width() - 8) / 2, r.center().y() - 1));
  p.drawLine(QPointF(r.left() + 4, r.center().y() + 3), QPointF(r.right() - 4, r.center().y() + 3));
}

void drawScanPicture(QPainter &p, const QRectF &full, const QColor &ink) {
  const QRectF r = scanInset(p, full, ink);
  p.drawRect(r.adjusted(0, 2, 0, -2));
  p.drawPolyline(
      QPolygonF({QPointF(r.left() + 2, r.bottom() - 4), QPointF(r.center().x() - 2, r.center().y()),
                 QPointF(r.right() - 2, r.bottom() - 4)}));
  p.drawEllipse(QPointF(r.right() - 5, r.top() + 6), 1.5, 1.5);
}

void drawScanTorch(QPainter &p, const QRectF &full, const QColor &ink) {
  const QRectF r = scanInset(p, full, ink);
  const QRectF body(r.center().x() - r.width() / 6, r.top() + r.height() / 3, r.width() / 3,
                    r.height() * 2 / 3);
  p.drawRect(body);
  // The torch's head narrows from three fifths of the area's width at the top to the corners of
  // the body, which is a third wide, so head and body share an edge.
  p.drawPolygon(QPolygonF({QPointF(r.left() + r.width() / 5, r.top()),
                           QPointF(r.right() - r.width() / 5, r.top()),
                           QPointF(body.right(), body.top()), QPointF(body.left(), body.top())}));
}

// Laid out on the picture's width.
static void resultDisc(QPainter &p, const QRectF &r, const QColor &ink) {
  // Both directions use the width, so the picture has to be square. At 48 points the disc is 44
  // across, and the white pen left for the caller's tick or cross is 4 wide.
  const qreal s = r.width();
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawEllipse(QRectF(2, 2, s - 4, s - 4));
  p.setPen(QPen(Qt::white, s / 12.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
}

void drawResultSuccess(QPainter &p, const QRectF &r, const QColor &ink) {
  resultDisc(p, r, ink);
  const qreal s = r.width();
  QPainterPath tick;
  tick.moveTo(s * 0.28, s * 0.52);
  tick.lineTo(s * 0.44, s * 0.67);
  tick.lineTo(s * 0.72, s * 0.37);
  p.drawPath(tick);
}

void drawResultFailure(QPainter &p, const QRectF &r, const QColor &ink) {
  resultDisc(p, r, ink);
  const qreal s = r.width();
  p.drawLine(QPointF(s * 0.34, s * 0.34), QPointF(s * 0.66, s * 0.66));
  p.drawLine(QPointF(s * 0.66, s * 0.34), QPointF(s * 0.34, s * 0.66));
}

// ------------------------------------------------------------ favourites, configuration, account

// An empty folder with a star on it.
void drawNoItemFolder(QPainter &p, const QRectF &r, const QColor &ink) {
  const double w = r.width(), h = r.height();
  // The folder is placed first because the tab stands on its top edge and the star is centred on
  // it.
  const QRectF folder(w * 0.14, h * 0.26, w * 0.72, h * 0.5);
  QPainterPath tab;
  tab.moveTo(folder.left(), folder.top());
  tab.lineTo(folder.left() + w * 0.22, folder.top());
  // The tab is wider at its top, 0.28 of the width, than at its foot, 0.22, which gives it a
  // slanted right side.
  tab.lineTo(folder.left() + w * 0.28, folder.top() - h * 0.07);
  tab.lineTo(folder.left(), folder.top() - h * 0.07);
  tab.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawPath(tab);
  p.drawRoundedRect(folder, 6, 6);
  QPainterPath star;
  const QPointF c = folder.center();
  // The star's size depends on the height only: at 100 points it reaches 16 out from the folder's
  // centre, and its inner corners 7.2.
  const double outer = h * 0.16, inner = outer * 0.45;
  for (int k = 0; k < 10; ++k) {
    const double angle = -M_PI / 2 + k * M_PI / 5;
    const double rad = k % 2 ? inner : outer;
    const QPointF pt(c.x() + rad * std::cos(angle), c.y() + rad * std::sin(angle));
    if (k == 0)
      star.moveTo(pt);
    else
      star.lineTo(pt);
  }
  star.closeSubpath();
  p.setBrush(Qt::white);
  p.drawPath(star);
}

// A camera body with its lens; the channel's sits on a stand.
void cameraLens(QPainter &p, const QRectF &r, const QColor &ink, bool stand) {
  // With a stand the body ends 0.3 above the bottom edge instead of 0.2, so that the post and the
  // foot fit under it.
  const QRectF body = r.adjusted(r.width() * 0.1, r.height() * 0.25, -r.width() * 0.1,
                                 -r.height() * (stand ? 0.3 : 0.2));
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawRoundedRect(body, 3, 3);
  p.setBrush(Qt::white);
  const qreal lens = body.height() * 0.55;
  p.drawEllipse(QPointF(body.center()), lens / 2, lens / 2);
  if (stand) {
    // The brush is still white from the lens and has to go back to the ink before the stand.
    p.setBrush(ink);
    // The post covers 0.7 to 0.85 of the height and the foot starts at 0.82, so they overlap and
    // leave no gap. The foot is always 3 points high.
    p.drawRect(QRectF(r.center().x() - 1.5, body.bottom(), 3, r.height() * 0.15));
    p.drawRoundedRect(QRectF(r.width() * 0.3, r.height() * 0.82, r.width() * 0.4, 3), 1.5, 1.5);
  }
}

void drawCrossThin(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
  const QRectF x =
      r.adjusted(r.width() * 0.25, r.height() * 0.25, -r.width() * 0.25, -r.height() * 0.25);
  p.drawLine(x.topLeft(), x.bottomRight());
  p.drawLine(x.topRight(), x.bottomLeft());
}

void drawCloudUpdate(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  QPainterPath cloud;
  const qreal w = r.width(), h = r.height();
  cloud.addEllipse(QRectF(w * 0.05, h * 0.4, w * 0.4, h * 0.4));
  cloud.addEllipse(QRectF(w * 0.25, h * 0.2, w * 0.5, h * 0.5));
  cloud.addEllipse(QRectF(w * 0.55, h * 0.4, w * 0.4, h * 0.4));
  cloud.addRect(QRectF(w * 0.25, h * 0.6, w * 0.5, h * 0.2));
  p.drawPath(cloud.simplified());
  p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
  // The white arrow comes after the cloud so that it lies on top. Its tip is at 0.38 of the
  // height, and the barbs come down to 0.5 on both sides.
  p.drawLine(QPointF(w / 2, h * 0.72), QPointF(w / 2, h * 0.38));
  p.drawLine(QPointF(w / 2, h * 0.38), QPointF(w * 0.38, h * 0.5));
  p.drawLine(QPointF(w / 2, h * 0.38), QPointF(w * 0.62, h * 0.5));
}

// The head bars' glyphs, laid out on 40 by 40 points and scaled to the picture.
static void barScale(QPainter &p, const QRectF &r) { p.scale(r.width() / 40.0, r.height() / 40.0); }

void drawBarClose(QPainter &p, const QRectF &r, const QColor &ink) {
  // After the scaling the points and the 3-unit pen are in fortieths of the picture, so on 20
  // points the stroke is 1.5 wide. The cross keeps 12 units free on every side.
  barScale(p, r);
  p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(12, 12), QPointF(28, 28));
  p.drawLine(QPointF(28, 12), QPointF(12, 28));
}

void drawBarSearch(QPainter &p, const QRectF &r, const QColor &ink) {
  barScale(p, r);
  p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
  // The lens's rim crosses the diagonal at about 23.4, so the handle's round cap at 24 meets it.
  p.drawEllipse(QPointF(17, 17), 9, 9);
  p.drawLine(QPointF(24, 24), QPointF(32, 32));
}

// The cross is cut out of the disc: the field shows through.
void drawBarClearText(QPainter &p, const QRectF &r, const QColor &ink) {
  barScale(p, r);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawEllipse(QPointF(20, 20), 14, 14);
  // In this mode drawing erases: the pixels under the strokes turn transparent, so the target
  // needs an alpha channel. The pen's black never shows, only its shape counts. The mode stays on
  // the painter, so anything drawn after the cross would erase too.
  p.setCompositionMode(QPainter::CompositionMode_Clear);
  p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(14, 14), QPointF(26, 26));
  p.drawLine(QPointF(26, 14), QPointF(14, 26));
}

// ------------------------------------------------------------ the Wi-Fi set-up

void drawCrossSmall(QPainter &p, const QRectF &r, const QColor &ink) {
  // The cross runs from 5 to 17 on a grid of 22, so a margin of 5 units stays around it and grows
  // with the picture.
  p.scale(r.width() / 22.0, r.height() / 22.0);
  p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(5, 5), QPointF(17, 17));
  p.drawLine(QPointF(17, 5), QPointF(5, 17));
}

// Open: the whole eye; shut: its lower lid with the lashes below.
void eye(QPainter &p, const QRectF &r, const QColor &ink, bool revealed) {
  const double w = r.width(), h = r.height();
  p.setPen(QPen(ink, 1.6));
  p.setBrush(Qt::NoBrush);
  QPainterPath eye;
  eye.moveTo(w * 0.1, h * 0.5);
  // A quadratic curve goes only halfway to its control point: with 0.1 the upper lid peaks at 0.3
  // of the height, and the second curve with 0.9 reaches down to 0.7. Shut, the single curve sags
  // to about 0.675.
  eye.quadTo(w * 0.5, h * (revealed ? 0.1 : 0.85), w * 0.9, h * 0.5);
  if (revealed) eye.quadTo(w * 0.5, h * 0.9, w * 0.1, h * 0.5);
  p.drawPath(eye);
  if (revealed) {
    // The width gives both radii, so the pupil stays round in an eye wider than it is high.
    p.drawEllipse(QPointF(w * 0.5, h * 0.5), w * 0.12, w * 0.12);
  } else {
    // The lashes fan out: the foot of each moves away from the middle by 0.3 of its distance from
    // it. The left goes from 0.25 to 0.175, the middle stays straight, and the right goes from
    // 0.75 to 0.825.
    for (double x : {0.25, 0.5, 0.75})
      p.drawLine(QPointF(w * x, h * 0.62), QPointF(w * (x + (x - 0.5) * 0.3), h * 0.8));
  }
}

void drawChevronRightThin(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  const double w = r.width(), h = r.height();
  p.drawPolyline(QPolygonF(
      {QPointF(w * 0.35, h * 0.2), QPointF(w * 0.65, h * 0.5), QPointF(w * 0.35, h * 0.8)}));
}

// ------------------------------------------------------------ sharing

static void qrRound(QPainter &p, const QRectF &all, const QColor &ink, const QColor &fill) {
  // The disc is 18 points whatever the picture's size, so a larger picture only adds free space
  // around it. With half the stroke on each side it measures 19.4.
  const QRectF r = QRectF(all.center().x() - 9, all.center().y() - 9, 18, 18);
  p.setPen(QPen(ink, 1.4));
  p.setBrush(fill);
  p.drawEllipse(r);
  // Left on for the tick or the bar that the callers draw next; the empty box has no use for it.
  p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void drawQrRoundBox(QPainter &p, const QRectF &all, const QColor &ink) {
  qrRound(p, all, ink, Qt::white);
}

void drawQrRoundTick(QPainter &p, const QRectF &all, const QColor &ink) {
  qrRound(p, all, ink, ink);
  // The same 18-point square as in `qrRound`, needed again to place the tick; the two must stay
  // equal. Within it the tick goes from (4.5, 9) through (8, 12.5) to (14, 5.5).
  const QRectF r = QRectF(all.center().x() - 9, all.center().y() - 9, 18, 18);
  QPainterPath tick;
  tick.moveTo(r.left() + 4.5, r.center().y());
  tick.lineTo(r.left() + 8, r.top() + 12.5);
  tick.lineTo(r.right() - 4, r.top() + 5.5);
  p.setBrush(Qt::NoBrush);
  p.drawPath(tick);
}

void drawQrRoundPartial(QPainter &p, const QRectF &all, const QColor &ink) {
  qrRound(p, all, ink, ink);
  const QRectF r = QRectF(all.center().x() - 9, all.center().y() - 9, 18, 18);
  p.drawLine(QPointF(r.left() + 5, r.center().y()), QPointF(r.right() - 5, r.center().y()));
}

void drawQrCode(QPainter &p, const QRectF &all, const QColor &ink) {
  // Keeps 4 points free on each side, so the picture must be larger than 8 points. The rest is a
  // grid of 7 cells: on 36 points `s` is 28 and a cell 4.
  const double s = std::min(all.width(), all.height()) - 8;
  const QRectF r(all.center().x() - s / 2, all.center().y() - s / 2, s, s);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  const double k = s / 7;
  for (QPointF at :
       {r.topLeft(), QPointF(r.right() - 3 * k, r.top()), QPointF(r.left(), r.bottom() - 3 * k)}) {
    p.drawRect(QRectF(at, QSizeF(3 * k, 3 * k)));
    // Each finder is three squares laid over one another: 3 cells of ink, 1.8 of white, which
    // leaves a frame of 0.6, and 1 cell of ink in the middle. The brush ends on the ink again, as
    // the next finder and the loose cells need it.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(at + QPointF(k * 0.6, k * 0.6), QSizeF(k * 1.8, k * 1.8)));
    p.setBrush(ink);
    p.drawRect(QRectF(at + QPointF(k, k), QSizeF(k, k)));
  }
  // The three loose cells form a diagonal through the corner that has no finder, each touching the
  // next only at a corner.
  p.drawRect(QRectF(r.right() - 3 * k, r.bottom() - 3 * k, k, k));
  p.drawRect(QRectF(r.right() - k, r.bottom() - k, k, k));
  p.drawRect(QRectF(r.right() - 2 * k, r.bottom() - 2 * k, k, k));
}

void drawQrCloud(QPainter &p, const QRectF &all, const QColor &ink) {
  QPainterPath cloud;
  // Keeps the cloud off the edges by fixed amounts, with 1 point more at the top than at the
  // bottom.
  const QRectF r = all.adjusted(2, 4, -2, -3);
  cloud.addEllipse(QRectF(r.left(), r.center().y() - 2, r.width() * 0.45, r.height() * 0.55));
  cloud.addEllipse(QRectF(r.left() + r.width() * 0.25, r.top(), r.width() * 0.5, r.height() * 0.7));
  cloud.addEllipse(QRectF(r.right() - r.width() * 0.45, r.center().y() - 2, r.width() * 0.45,
                          r.height() * 0.55));
  p.setBrush(ink);
  p.setPen(Qt::NoPen);
  p.drawPath(cloud.simplified());
}

void drawQrSearch(QPainter &p, const QRectF &all, const QColor &ink) {
  p.setPen(QPen(ink, 1.8));
  const double s = std::min(all.width(), all.height());
  // Placed from the origin on the shorter side, so in an oblong picture the glyph stays at the
  // upper left. On 24 points the lens's rim crosses the diagonal at about 13.9, where the handle
  // starts.
  p.drawEllipse(QRectF(2, 2, s * 0.58, s * 0.58));
  p.drawLine(QPointF(s * 0.58, s * 0.58), QPointF(s - 2, s - 2));
}

void userBox(QPainter &p, const QRectF &r, const QColor &ink, const QColor &fill) {
  // Puts the painter on a grid of 20 units and leaves it there, so whatever the caller adds must
  // use the same grid. The caller's `fill` decides whether the box looks empty or chosen.
  p.scale(r.width() / 20.0, r.height() / 20.0);
  p.setPen(QPen(ink, 1.5));
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(1.5, 1.5, 20 - 3, 20 - 3), 3, 3);
}

void drawUserTicked(QPainter &p, const QRectF &r, const QColor &ink) {
  userBox(p, r, ink, ink);
  p.setPen(QPen(Qt::white, 2));
  // These are units of the 20-point grid set by `userBox`; without that call first the tick would
  // have a fixed size.
  p.drawPolyline(QPolygonF({QPointF(5, 10), QPointF(8.5, 14), QPointF(15, 6)}));
}

void rightBox(QPainter &p, const QRectF &r, const QColor &ink, const QColor &fill) {
  // The grid here is 19 units, not 20, so points can't be carried over from the user box
  // unchanged. The circle spans 1 to 18, and its 1.5 stroke leaves a quarter of a unit at the
  // edge.
  p.scale(r.width() / 19.0, r.height() / 19.0);
  p.setPen(QPen(ink, 1.5));
  p.setBrush(fill);
  p.drawEllipse(QRectF(1, 1, 19 - 2, 19 - 2));
}

void drawRightTicked(QPainter &p, const QRectF &r, const QColor &ink) {
  rightBox(p, r, ink, ink);
  QPainterPath tick;
  tick.moveTo(5, 10);
  tick.lineTo(8.5, 13.5);
  tick.lineTo(14, 6.5);
  p.setPen(QPen(Qt::white, 2));
  // Clears the ink that `rightBox` left in the brush: `drawPath` fills an open path as well, as if
  // its ends were joined.
  p.setBrush(Qt::NoBrush);
  p.drawPath(tick);
}

}  // namespace zq_kit_draw
