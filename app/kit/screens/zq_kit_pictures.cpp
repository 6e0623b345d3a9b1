#include "app/kit/screens/zq_kit_pictures.h"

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

namespace {

// Each entry draws in device-independent pixels over `r`, the whole picture
// from (0, 0); the painter is antialiased, its pen and brush the defaults.
using Draw = void (*)(QPainter &p, const QRectF &r, const QColor &ink);

// ------------------------------------------------------------ the kit's

void drawCheckboxNormal(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(QPen(ink, 1));
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
}

void drawCheckboxSelected(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
  p.setPen(QPen(Qt::white, r.width() / 8.0, Qt::SolidLine, Qt::RoundCap));
  const double w = r.width(), h = r.height();
  p.drawPolyline(QPolygonF({{w * 0.22, h * 0.52}, {w * 0.42, h * 0.72}, {w * 0.78, h * 0.3}}));
}

void drawRing(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(QPen(ink, r.width() / 14.0, Qt::SolidLine, Qt::RoundCap));
  const double w = r.width(), h = r.height();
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

void drawMenuArrow(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawPolygon(QPolygonF({{0, 0}, {r.width(), 0}, {r.width() / 2.0, r.height()}}));
}

// Laid out on 22 by 22 points, scaled to the picture.
void drawCheckDisc(QPainter &p, const QRectF &r, const QColor &ink) {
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
  p.drawEllipse(QPointF(w * 0.7, h * 0.28), h * 0.08, h * 0.08);
}

void drawVideoBadge(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(QPen(ink, 1.2));
  p.setBrush(ZQKitStyle::colour(ZQKitPalette::kBlack, 110));
  p.drawEllipse(QRectF(1, 1, r.width() - 2, r.height() - 2));
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  const double s = r.width();
  const QPointF triangle[] = {{s * 0.4, s * 0.3}, {s * 0.4, s * 0.7}, {s * 0.72, s * 0.5}};
  p.drawPolygon(triangle, 3);
}

// ------------------------------------------------------------ chevrons and marks

void drawChevron(QPainter &p, const QRectF &r, const QColor &ink, bool up) {
  const double cx = r.center().x(), cy = r.center().y(), w = r.width() * 0.28;
  const double h = r.height() * 0.16;
  QPainterPath chevron;
  chevron.moveTo(cx - w, up ? cy + h : cy - h);
  chevron.lineTo(cx, up ? cy - h : cy + h);
  chevron.lineTo(cx + w, up ? cy + h : cy - h);
  p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(chevron);
}

QPen listLine(const QRectF &r, const QColor &ink) {
  return QPen(ink, std::max(1.5, r.width() / 12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void drawNextPage(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(listLine(r, ink));
  p.drawPolyline(QPolygonF({QPointF(r.width() * 0.38, r.height() * 0.22),
                            QPointF(r.width() * 0.66, r.height() * 0.5),
                            QPointF(r.width() * 0.38, r.height() * 0.78)}));
}

void drawCross(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(QPen(ink, std::max(1.5, r.width() / 10), Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(r.width() * 0.25, r.height() * 0.25),
             QPointF(r.width() * 0.75, r.height() * 0.75));
  p.drawLine(QPointF(r.width() * 0.75, r.height() * 0.25),
             QPointF(r.width() * 0.25, r.height() * 0.75));
}

void drawRoundTick(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(listLine(r, ink));
  p.drawEllipse(r.adjusted(2, 2, -2, -2));
  p.drawPolyline(QPolygonF({QPointF(r.width() * 0.3, r.height() * 0.52),
                            QPointF(r.width() * 0.45, r.height() * 0.67),
                            QPointF(r.width() * 0.72, r.height() * 0.36)}));
}

void drawEnvelopeOpen(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(listLine(r, ink));
  const QRectF env = r.adjusted(2, r.height() * 0.3, -2, -2);
  p.drawRect(env);
  p.drawPolyline(
      QPolygonF({env.topLeft(), QPointF(env.center().x(), r.height() * 0.08), env.topRight()}));
  p.drawPolyline(
      QPolygonF({env.topLeft(), QPointF(env.center().x(), env.center().y()), env.topRight()}));
}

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
  const double d = box.height() * 0.25;
  p.drawEllipse(QRectF(box.right() - 2.6 * d, box.center().y() - d / 2, d, d));
  p.drawEllipse(QRectF(box.right() - 1.4 * d, box.center().y() - d / 2, d, d));
}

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

void bellIn(QPainter &p, const QRectF &r, const QColor &colour) {
  QPainterPath bell;
  const double cx = r.center().x(), w = r.width(), h = r.height();
  bell.moveTo(r.left() + w * 0.15, r.top() + h * 0.75);
  bell.lineTo(r.left() + w * 0.85, r.top() + h * 0.75);
  bell.cubicTo(r.left() + w * 0.72, r.top() + h * 0.6, r.left() + w * 0.8, r.top() + h * 0.12, cx,
               r.top() + h * 0.12);
  bell.cubicTo(r.left() + w * 0.2, r.top() + h * 0.12, r.left() + w * 0.28, r.top() + h * 0.6,
               r.left() + w * 0.15, r.top() + h * 0.75);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPath(bell);
  p.drawEllipse(QPointF(cx, r.top() + h * 0.85), w * 0.1, h * 0.08);
}

// The text under the picture covers its lowest 20 points: kept free. The
// ink is the sheet's rules; the sheet and the bell keep their own greys.
void drawNoEvents(QPainter &p, const QRectF &r, const QColor &ink) {
  const QRectF sheet =
      r.adjusted(r.width() * 0.24, r.height() * 0.04, -r.width() * 0.24, -r.height() * 0.26);
  p.setPen(QPen(ink, 3));
  p.setBrush(ZQKitStyle::colour(ZQKitPalette::kBackground));
  p.drawRoundedRect(sheet, 8, 8);
  p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 3; ++i) {
    const double y = sheet.top() + sheet.height() * (0.2 + 0.12 * i);
    p.drawLine(QPointF(sheet.left() + 12, y), QPointF(sheet.right() - 12, y));
  }
  bellIn(p, QRectF(sheet.center().x() - 18, sheet.top() + sheet.height() * 0.55, 36, 34),
         ZQKitStyle::colour(ZQKitPalette::kNoEventsBell));
}

// ------------------------------------------------------------ the alarm picture pager's bar

void pagerPen(QPainter &p, double s, const QColor &ink) {
  p.setPen(QPen(ink, std::max(1.5, s * 0.08), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
}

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
  p.drawLine(QPointF(c.x(), c.y() + s * 0.15), QPointF(c.x(), c.y() - s * 0.4));
  p.drawLine(QPointF(c.x(), c.y() - s * 0.4), QPointF(c.x() - s * 0.15, c.y() - s * 0.25));
  p.drawLine(QPointF(c.x(), c.y() - s * 0.4), QPointF(c.x() + s * 0.15, c.y() - s * 0.25));
}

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
  p.setBrush(ink);
  p.drawPath(play);
}

void drawPagerCatch(QPainter &p, const QRectF &r, const QColor &ink) {
  const double s = std::min(r.width(), r.height());
  const QPointF c = r.center();
  pagerPen(p, s, ink);
  p.drawRoundedRect(QRectF(c.x() - s * 0.35, c.y() - s * 0.25, s * 0.7, s * 0.5), 3, 3);
  p.drawEllipse(c, s * 0.13, s * 0.13);
}

// ------------------------------------------------------------ files and the recording player

// The share, export and delete marks of the files grids' edit bar and of the
// recording player, drawn in `box` with the painter's pen; `s` is the
// shorter side of the picture the box sits in.
void fileShareMark(QPainter &p, const QRectF &box, double s) {
  const QPointF c = box.center();
  p.drawLine(QPointF(c.x(), box.top()), QPointF(c.x(), c.y() + s * 0.1));
  p.drawLine(QPointF(c.x() - s * 0.12, box.top() + s * 0.12), QPointF(c.x(), box.top()));
  p.drawLine(QPointF(c.x() + s * 0.12, box.top() + s * 0.12), QPointF(c.x(), box.top()));
  p.drawPolyline(QPolygonF({QPointF(box.left() + s * 0.08, c.y() - s * 0.05),
                            QPointF(box.left(), c.y() - s * 0.05), box.bottomLeft(),
                            box.bottomRight(), QPointF(box.right(), c.y() - s * 0.05),
                            QPointF(box.right() - s * 0.08, c.y() - s * 0.05)}));
}

void fileExportMark(QPainter &p, const QRectF &box, double s) {
  const QPointF c = box.center();
  p.drawLine(QPointF(c.x(), box.top()), QPointF(c.x(), c.y() + s * 0.1));
  p.drawLine(QPointF(c.x() - s * 0.12, c.y() - s * 0.02), QPointF(c.x(), c.y() + s * 0.1));
  p.drawLine(QPointF(c.x() + s * 0.12, c.y() - s * 0.02), QPointF(c.x(), c.y() + s * 0.1));
  p.drawLine(box.bottomLeft(), box.bottomRight());
}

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
  const double s = std::min(r.width(), r.height());
  const QPointF c = r.center();
  const QRectF frame(c.x() - s * 0.22, c.y() - s * 0.16, s * 0.44, s * 0.32);
  p.setPen(QPen(ink, std::max(1.5, s * 0.025)));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(frame, 3, 3);
  QPainterPath hill;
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
  const QRectF back(c.x() - s * 0.3, c.y() - s * 0.36, s * 0.6, s * 0.44);
  QPainterPath folder;
  folder.moveTo(back.bottomLeft());
  folder.lineTo(back.topLeft());
  folder.lineTo(back.left() + s * 0.22, back.top());
  folder.lineTo(back.left() + s * 0.28, back.top() + s * 0.07);
  folder.lineTo(back.topRight() + QPointF(0, s * 0.07));
  folder.lineTo(back.bottomRight());
  folder.closeSubpath();
  p.drawPath(folder);
  p.setBrush(Qt::white);
  p.drawPolygon(QPolygonF({QPointF(back.left(), back.bottom()),
                           QPointF(back.left() + s * 0.08, back.top() + s * 0.18),
                           QPointF(back.right() + s * 0.06, back.top() + s * 0.18),
                           QPointF(back.right(), back.bottom())}));
}

void fileDot(QPainter &p, const QRectF &r, const QColor &ink, bool on) {
  const double s = std::min(r.width(), r.height());
  const QPointF c = r.center();
  const QRectF dot = r.adjusted(1.5, 1.5, -1.5, -1.5);
  p.setPen(QPen(Qt::white, 1.5));
  p.setBrush(ink);
  p.drawEllipse(dot);
  if (on) {
    QPainterPath tick;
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
  const double s = std::min(r.width(), r.height());
  p.setPen(QPen(ink, std::max(1.5, s * 0.08), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  return r.adjusted(s * inset, s * inset, -s * inset, -s * inset);
}

void drawFileSelectAll(QPainter &p, const QRectF &r, const QColor &ink) {
  const QRectF box = fileBarBox(p, r, ink, 0.18);
  p.drawRoundedRect(box, 2, 2);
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
  p.drawLine(box.center(), QPointF(c.x(), box.top() + box.height() * 0.22));
  p.drawLine(box.center(), QPointF(box.right() - box.width() * 0.25, c.y()));
}

void drawFilePictureAlarm(QPainter &p, const QRectF &r, const QColor &ink) {
  const QRectF box = fileBarBox(p, r, ink, 0.18);
  const double s = std::min(r.width(), r.height());
  const QPointF c = r.center();
  const QRectF frame = box.adjusted(0, s * 0.06, 0, -s * 0.06);
  p.drawRoundedRect(frame, 2, 2);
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
  p.drawRect(QRectF(c.x() - s * 0.28, c.y() - s * 0.32, s * 0.18, s * 0.64));
  p.drawRect(QRectF(c.x() + s * 0.10, c.y() - s * 0.32, s * 0.18, s * 0.64));
}

void drawVideoReturn(QPainter &p, const QRectF &r, const QColor &ink) {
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
  p.drawEllipse(r);
}

// The alarm row's round buttons: a 1.6 ring a point and a half inside.
QRectF rowRing(QPainter &p, const QRectF &r, const QColor &ink) {
  const QRectF ring = r.adjusted(1.5, 1.5, -1.5, -1.5);
  p.setPen(QPen(ink, 1.6));
  p.drawEllipse(ring);
  return ring;
}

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
  p.setBrush(ink);
  p.drawPath(play);
}

void drawRowPlayback(QPainter &p, const QRectF &r, const QColor &ink) {
  const QRectF ring = rowRing(p, r, ink);
  const QPointF c = ring.center();
  const double k = ring.width() / 2;
  p.drawLine(c, QPointF(c.x(), c.y() - k * 0.55));
  p.drawLine(c, QPointF(c.x() + k * 0.4, c.y() + k * 0.25));
}

void drawRowExamine(QPainter &p, const QRectF &r, const QColor &ink) {
  const QRectF ring = rowRing(p, r, ink);
  const QPointF c = ring.center();
  const double k = ring.width() / 2;
  p.drawEllipse(QPointF(c.x() - k * 0.12, c.y() - k * 0.12), k * 0.32, k * 0.32);
  p.drawLine(QPointF(c.x() + k * 0.12, c.y() + k * 0.12),
             QPointF(c.x() + k * 0.45, c.y() + k * 0.45));
}

void drawRowPicture(QPainter &p, const QRectF &r, const QColor &ink) {
  const QRectF ring = rowRing(p, r, ink);
  const QPointF c = ring.center();
  const double k = ring.width() / 2;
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
  tail.moveTo(body.left() + body.width() * 0.25, body.bottom() - 1);
  tail.lineTo(body.left() + body.width() * 0.2, r.height() * 0.88);
  tail.lineTo(body.left() + body.width() * 0.48, body.bottom() - 1);
  tail.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawPath(bubble.united(tail));
  p.setBrush(Qt::white);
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
  lens.moveTo(body.right(), r.center().y());
  lens.lineTo(r.right() - r.width() * 0.08, r.height() * 0.28);
  lens.lineTo(r.right() - r.width() * 0.08, r.height() * 0.72);
  lens.closeSubpath();
  p.drawPath(lens);
}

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
  p.drawLine(QPointF(r.center().x(), r.height() * 0.38),
             QPointF(r.center().x(), r.height() * 0.68));
  p.drawLine(QPointF(r.center().x() - r.width() * 0.1, r.height() * 0.53),
             QPointF(r.center().x() + r.width() * 0.1, r.height() * 0.53));
}

void drawTreeShared(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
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
  const QRectF lens(r.center().x() - r.height() * 0.22, r.center().y() - r.height() * 0.22,
                    r.height() * 0.44, r.height() * 0.44);
  p.setPen(QPen(ink, 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(lens);
}

void drawStar(QPainter &p, const QRectF &r, const QColor &ink) {
  QPainterPath star;
  const QPointF o = r.center();
  const double R = std::min(r.width(), r.height()) * 0.45, q = R * 0.45;
  for (int i = 0; i < 10; ++i) {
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

QRectF treeBox(const QRectF &r) {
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
  p.drawRoundedRect(treeBox(r).adjusted(0.7, 0.7, -0.7, -0.7), 3, 3);
}

void drawTreePartial(QPainter &p, const QRectF &r, const QColor &ink) {
  treeEmptyBox(p, r, ZQKitStyle::colour(ZQKitPalette::kTickBoxOff), Qt::white);
  const QRectF box = treeBox(r);
  const double s = box.width();
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawRoundedRect(box.adjusted(s * 0.25, s * 0.42, -s * 0.25, -s * 0.42), 1, 1);
}

void drawNoDevicesScreen(QPainter &p, const QRectF &r, const QColor &ink) {
  const QRectF screen =
      r.adjusted(r.width() * 0.15, r.height() * 0.25, -r.width() * 0.15, -r.height() * 0.3);
  p.setPen(QPen(ink, 3));
  p.setBrush(ZQKitStyle::colour(ZQKitPalette::kNoDevicesTint));
  p.drawRoundedRect(screen, 6, 6);
  p.drawLine(QPointF(r.center().x(), screen.bottom()),
             QPointF(r.center().x(), screen.bottom() + r.height() * 0.12));
  p.drawLine(QPointF(r.width() * 0.33, screen.bottom() + r.height() * 0.12),
             QPointF(r.width() * 0.67, screen.bottom() + r.height() * 0.12));
  const QRectF lens(screen.center().x() - screen.height() * 0.2,
                    screen.center().y() - screen.height() * 0.2, screen.height() * 0.4,
                    screen.height() * 0.4);
  p.drawEllipse(lens);
}

// ------------------------------------------------------------ device rows, the manager, the
// scanner

void drawQrFinders(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(QPen(ink, 1.4));
  const double s = std::min(r.width(), r.height()) * 0.34;
  const double x0 = (r.width() - 2.4 * s) / 2, y0 = (r.height() - 2.4 * s) / 2;
  for (QPointF at : {QPointF(x0, y0), QPointF(x0 + 1.4 * s, y0), QPointF(x0, y0 + 1.4 * s)}) {
    p.drawRect(QRectF(at, QSizeF(s, s)));
    p.fillRect(QRectF(at + QPointF(s * 0.3, s * 0.3), QSizeF(s * 0.4, s * 0.4)), ink);
  }
  p.fillRect(QRectF(x0 + 1.6 * s, y0 + 1.6 * s, s * 0.7, s * 0.7), ink);
}

void drawRowCloud(QPainter &p, const QRectF &r, const QColor &ink) {
  QPainterPath cloud;
  cloud.setFillRule(Qt::WindingFill);
  const double w = r.width(), h = r.height();
  cloud.addEllipse(QRectF(w * 0.18, h * 0.38, w * 0.3, h * 0.4));
  cloud.addEllipse(QRectF(w * 0.34, h * 0.18, w * 0.34, h * 0.5));
  cloud.addEllipse(QRectF(w * 0.54, h * 0.36, w * 0.28, h * 0.42));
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

QRectF rowBox(const QRectF &r) {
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
  p.drawLine(QPointF(r.width() * 0.6, r.height() * 0.6), QPointF(r.width() - 2, r.height() - 2));
}

void drawNoDevicesLine(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(QPen(ink, 4));
  p.drawRoundedRect(QRectF(r.width() / 6, r.height() * 0.15, r.width() * 2 / 3, r.height() * 0.45),
                    8, 8);
  p.drawLine(QPointF(r.width() / 3, r.height() * 0.72),
             QPointF(r.width() * 2 / 3, r.height() * 0.72));
}

QRectF scanInset(QPainter &p, const QRectF &r, const QColor &ink) {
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
  p.drawPolygon(QPolygonF({QPointF(r.left() + r.width() / 5, r.top()),
                           QPointF(r.right() - r.width() / 5, r.top()),
                           QPointF(body.right(), body.top()), QPointF(body.left(), body.top())}));
}

// Laid out on the picture's width.
void resultDisc(QPainter &p, const QRectF &r, const QColor &ink) {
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
  const QRectF folder(w * 0.14, h * 0.26, w * 0.72, h * 0.5);
  QPainterPath tab;
  tab.moveTo(folder.left(), folder.top());
  tab.lineTo(folder.left() + w * 0.22, folder.top());
  tab.lineTo(folder.left() + w * 0.28, folder.top() - h * 0.07);
  tab.lineTo(folder.left(), folder.top() - h * 0.07);
  tab.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawPath(tab);
  p.drawRoundedRect(folder, 6, 6);
  QPainterPath star;
  const QPointF c = folder.center();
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
  const QRectF body = r.adjusted(r.width() * 0.1, r.height() * 0.25, -r.width() * 0.1,
                                 -r.height() * (stand ? 0.3 : 0.2));
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawRoundedRect(body, 3, 3);
  p.setBrush(Qt::white);
  const qreal lens = body.height() * 0.55;
  p.drawEllipse(QPointF(body.center()), lens / 2, lens / 2);
  if (stand) {
    p.setBrush(ink);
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
  p.drawLine(QPointF(w / 2, h * 0.72), QPointF(w / 2, h * 0.38));
  p.drawLine(QPointF(w / 2, h * 0.38), QPointF(w * 0.38, h * 0.5));
  p.drawLine(QPointF(w / 2, h * 0.38), QPointF(w * 0.62, h * 0.5));
}

// The head bars' glyphs, laid out on 40 by 40 points and scaled to the picture.
void barScale(QPainter &p, const QRectF &r) { p.scale(r.width() / 40.0, r.height() / 40.0); }

void drawBarClose(QPainter &p, const QRectF &r, const QColor &ink) {
  barScale(p, r);
  p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(12, 12), QPointF(28, 28));
  p.drawLine(QPointF(28, 12), QPointF(12, 28));
}

void drawBarSearch(QPainter &p, const QRectF &r, const QColor &ink) {
  barScale(p, r);
  p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawEllipse(QPointF(17, 17), 9, 9);
  p.drawLine(QPointF(24, 24), QPointF(32, 32));
}

// The cross is cut out of the disc: the field shows through.
void drawBarClearText(QPainter &p, const QRectF &r, const QColor &ink) {
  barScale(p, r);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawEllipse(QPointF(20, 20), 14, 14);
  p.setCompositionMode(QPainter::CompositionMode_Clear);
  p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(14, 14), QPointF(26, 26));
  p.drawLine(QPointF(26, 14), QPointF(14, 26));
}

// ------------------------------------------------------------ the Wi-Fi set-up

void drawCrossSmall(QPainter &p, const QRectF &r, const QColor &ink) {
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
  eye.quadTo(w * 0.5, h * (revealed ? 0.1 : 0.85), w * 0.9, h * 0.5);
  if (revealed) eye.quadTo(w * 0.5, h * 0.9, w * 0.1, h * 0.5);
  p.drawPath(eye);
  if (revealed) {
    p.drawEllipse(QPointF(w * 0.5, h * 0.5), w * 0.12, w * 0.12);
  } else {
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

void qrRound(QPainter &p, const QRectF &all, const QColor &ink, const QColor &fill) {
  const QRectF r = QRectF(all.center().x() - 9, all.center().y() - 9, 18, 18);
  p.setPen(QPen(ink, 1.4));
  p.setBrush(fill);
  p.drawEllipse(r);
  p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void drawQrRoundBox(QPainter &p, const QRectF &all, const QColor &ink) {
  qrRound(p, all, ink, Qt::white);
}

void drawQrRoundTick(QPainter &p, const QRectF &all, const QColor &ink) {
  qrRound(p, all, ink, ink);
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
  const double s = std::min(all.width(), all.height()) - 8;
  const QRectF r(all.center().x() - s / 2, all.center().y() - s / 2, s, s);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  const double k = s / 7;
  for (QPointF at :
       {r.topLeft(), QPointF(r.right() - 3 * k, r.top()), QPointF(r.left(), r.bottom() - 3 * k)}) {
    p.drawRect(QRectF(at, QSizeF(3 * k, 3 * k)));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(at + QPointF(k * 0.6, k * 0.6), QSizeF(k * 1.8, k * 1.8)));
    p.setBrush(ink);
    p.drawRect(QRectF(at + QPointF(k, k), QSizeF(k, k)));
  }
  p.drawRect(QRectF(r.right() - 3 * k, r.bottom() - 3 * k, k, k));
  p.drawRect(QRectF(r.right() - k, r.bottom() - k, k, k));
  p.drawRect(QRectF(r.right() - 2 * k, r.bottom() - 2 * k, k, k));
}

void drawQrCloud(QPainter &p, const QRectF &all, const QColor &ink) {
  QPainterPath cloud;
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
  p.drawEllipse(QRectF(2, 2, s * 0.58, s * 0.58));
  p.drawLine(QPointF(s * 0.58, s * 0.58), QPointF(s - 2, s - 2));
}

void userBox(QPainter &p, const QRectF &r, const QColor &ink, const QColor &fill) {
  p.scale(r.width() / 20.0, r.height() / 20.0);
  p.setPen(QPen(ink, 1.5));
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(1.5, 1.5, 20 - 3, 20 - 3), 3, 3);
}

void drawUserTicked(QPainter &p, const QRectF &r, const QColor &ink) {
  userBox(p, r, ink, ink);
  p.setPen(QPen(Qt::white, 2));
  p.drawPolyline(QPolygonF({QPointF(5, 10), QPointF(8.5, 14), QPointF(15, 6)}));
}

void rightBox(QPainter &p, const QRectF &r, const QColor &ink, const QColor &fill) {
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
  p.setBrush(Qt::NoBrush);
  p.drawPath(tick);
}

// ------------------------------------------------------------ the shell's menu and the settings

void menuEntry(QPainter &p, const QRectF &r, const QColor &ink, bool round) {
  p.scale(r.width() / 22.0, r.height() / 22.0);
  p.setPen(QPen(ink, 1.6));
  p.setBrush(Qt::NoBrush);
  const QRectF box(2, 2, 22 - 4, 22 - 4);
  if (round)
    p.drawEllipse(box);
  else
    p.drawRoundedRect(box, 4, 4);
  p.drawLine(QPointF(7, 22 / 2.0), QPointF(22 - 7, 22 / 2.0));
}

void drawCellArrow(QPainter &p, const QRectF &r, const QColor &ink) {
  p.scale(r.width() / 8.0, r.height() / 14.0);
  p.setPen(QPen(ink, 2));
  p.drawPolyline(QPolygonF({QPointF(1, 1), QPointF(7, 7), QPointF(1, 13)}));
}

void drawProtectionTick(QPainter &p, const QRectF &r, const QColor &ink) {
  p.scale(r.width() / 40.0, r.height() / 40.0);
  p.setPen(QPen(ink, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygonF({QPointF(8, 21), QPointF(17, 30), QPointF(33, 11)}));
}

void drawInsetDot(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawEllipse(r.adjusted(1, 1, -1, -1));
}

// ------------------------------------------------------------ the face and vehicle libraries

void badge(QPainter &p, const QRectF &r, const QColor &ink) {
  p.scale(r.width() / 160.0, r.height() / 160.0);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawEllipse(QRectF(0, 0, 160, 160));
  p.setPen(QPen(Qt::white, 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void drawBadgeTick(QPainter &p, const QRectF &r, const QColor &ink) {
  badge(p, r, ink);
  const QPointF tick[] = {{44, 82}, {70, 108}, {118, 56}};
  p.drawPolyline(tick, 3);
}

void drawBadgeCross(QPainter &p, const QRectF &r, const QColor &ink) {
  badge(p, r, ink);
  p.drawLine(QPointF(52, 52), QPointF(108, 108));
  p.drawLine(QPointF(108, 52), QPointF(52, 108));
}

void drawCropClose(QPainter &p, const QRectF &r, const QColor &ink) {
  p.scale(r.width() / 60.0, r.height() / 60.0);
  p.setPen(QPen(ink, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawLine(QPointF(15, 15), QPointF(45, 45));
  p.drawLine(QPointF(45, 15), QPointF(15, 45));
}

void cropRing(QPainter &p, const QRectF &r, const QColor &ink) {
  p.scale(r.width() / 176.0, r.height() / 176.0);
  p.setPen(QPen(ink, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawEllipse(QRectF(8, 8, 176 - 16, 176 - 16));
}

void drawCropConfirm(QPainter &p, const QRectF &r, const QColor &ink) {
  cropRing(p, r, ink);
  const QPointF tick[] = {{55, 90}, {78, 114}, {122, 66}};
  p.drawPolyline(tick, 3);
}

void drawCropBack(QPainter &p, const QRectF &r, const QColor &ink) {
  cropRing(p, r, ink);
  const QPointF arrow[] = {{98, 58}, {66, 88}, {98, 118}};
  p.drawPolyline(arrow, 3);
}

void libraryFolder(QPainter &p, const QRectF &r, const QColor &colour) {
  QPainterPath tab;
  const double w = r.width(), h = r.height();
  tab.addRoundedRect(QRectF(r.left(), r.top() + h * 0.12, w * 0.45, h * 0.25), 2, 2);
  p.setPen(Qt::NoPen);
  p.setBrush(colour.darker(115));
  p.drawPath(tab);
  p.setBrush(colour);
  p.drawRoundedRect(QRectF(r.left(), r.top() + h * 0.25, w, h * 0.63), 3, 3);
}

// The text sits over the picture's lower edge: that strip is kept free.
void drawNoLibrary(QPainter &p, const QRectF &r, const QColor &ink) {
  const double side = std::min(r.width(), r.height() - 30);
  const QRectF disc((r.width() - side) / 2, 0, side, side);
  p.setPen(Qt::NoPen);
  p.setBrush(ZQKitStyle::colour(ZQKitPalette::kNoLibraryDisc));
  p.drawEllipse(disc);
  libraryFolder(p, disc.adjusted(side * 0.25, side * 0.25, -side * 0.25, -side * 0.25), ink);
}

void drawAddFace(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(QPen(ZQKitStyle::colour(ZQKitPalette::kAddFaceEdge), 1.5, Qt::DashLine));
  p.setBrush(ZQKitStyle::colour(ZQKitPalette::kAddFaceGround));
  p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 6, 6);
  p.setPen(QPen(ink, 2));
  const QPointF c = r.center();
  p.drawEllipse(QPointF(c.x(), c.y() - r.height() * 0.12), r.width() * 0.14, r.width() * 0.14);
  p.drawArc(QRectF(c.x() - r.width() * 0.26, c.y() + r.height() * 0.06, r.width() * 0.52,
                   r.height() * 0.4),
            0, 180 * 16);
}

// ------------------------------------------------------------ the web video player

void drawPlayerPlay(QPainter &p, const QRectF &r, const QColor &ink) {
  const double w = r.width(), h = r.height();
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  QPainterPath tri;
  tri.moveTo(w * 0.34, h * 0.28);
  tri.lineTo(w * 0.72, h * 0.5);
  tri.lineTo(w * 0.34, h * 0.72);
  tri.closeSubpath();
  p.drawPath(tri);
}

void drawPlayerPause(QPainter &p, const QRectF &r, const QColor &ink) {
  const double w = r.width(), h = r.height();
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawRoundedRect(QRectF(w * 0.32, h * 0.28, w * 0.12, h * 0.44), 1, 1);
  p.drawRoundedRect(QRectF(w * 0.56, h * 0.28, w * 0.12, h * 0.44), 1, 1);
}

void drawPlayerKnob(QPainter &p, const QRectF &r, const QColor &ink) {
  const double w = r.width(), h = r.height();
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawEllipse(QRectF(w * 0.2, h * 0.2, w * 0.6, h * 0.6));
}

void drawPlayerBack(QPainter &p, const QRectF &r, const QColor &ink) {
  p.scale(r.width() / 22.0, r.height() / 22.0);
  p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygonF({QPointF(14, 4), QPointF(7, 11), QPointF(14, 18)}));
}

// ------------------------------------------------------------ the Wi-Fi set-up's steps

struct StepFrame {
  double w, h, s, r;
  QPointF c;
};

StepFrame stepFrame(QPainter &p, const QRectF &all, const QColor &ink) {
  const double w = all.width(), h = all.height(), s = std::min(w, h);
  QPen pen(ink, s / 12.0);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  return {w, h, s, s * 0.3, QPointF(w / 2, h / 2)};
}

void drawStepReturn(QPainter &p, const QRectF &all, const QColor &ink) {
  const StepFrame f = stepFrame(p, all, ink);
  const double r = f.r;
  p.drawPolyline(
      QPolygonF({f.c + QPointF(r / 2, -r), f.c + QPointF(-r / 2, 0), f.c + QPointF(r / 2, r)}));
}

void drawStepChevronRight(QPainter &p, const QRectF &all, const QColor &ink) {
  const StepFrame f = stepFrame(p, all, ink);
  const double r = f.r;
  p.drawPolyline(QPolygonF(
      {f.c + QPointF(-r / 3, -r / 1.5), f.c + QPointF(r / 3, 0), f.c + QPointF(-r / 3, r / 1.5)}));
}

void drawStepClose(QPainter &p, const QRectF &all, const QColor &ink) {
  const StepFrame f = stepFrame(p, all, ink);
  const double r = f.r;
  p.drawLine(f.c + QPointF(-r, -r), f.c + QPointF(r, r));
  p.drawLine(f.c + QPointF(r, -r), f.c + QPointF(-r, r));
}

void stepEye(QPainter &p, const QRectF &all, const QColor &ink, bool struck) {
  const StepFrame f = stepFrame(p, all, ink);
  const double r = f.r;
  const QPointF c = f.c;
  QPainterPath eye;
  eye.moveTo(c + QPointF(-r * 1.2, 0));
  eye.quadTo(c + QPointF(0, -r * 1.2), c + QPointF(r * 1.2, 0));
  eye.quadTo(c + QPointF(0, r * 1.2), c + QPointF(-r * 1.2, 0));
  p.drawPath(eye);
  p.drawEllipse(c, r / 3, r / 3);
  if (struck) p.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
}

void drawStepEye(QPainter &p, const QRectF &all, const QColor &ink) { stepEye(p, all, ink, false); }

void drawStepEyeStruck(QPainter &p, const QRectF &all, const QColor &ink) {
  stepEye(p, all, ink, true);
}

void drawStepScan(QPainter &p, const QRectF &all, const QColor &ink) {
  const StepFrame f = stepFrame(p, all, ink);
  const double r = f.r, a = r / 2;
  for (int sx : {-1, 1})
    for (int sy : {-1, 1}) {
      const QPointF corner = f.c + QPointF(sx * r, sy * r);
      p.drawLine(corner, corner - QPointF(sx * a, 0));
      p.drawLine(corner, corner - QPointF(0, sy * a));
    }
  p.drawLine(f.c + QPointF(-r * 0.8, 0), f.c + QPointF(r * 0.8, 0));
}

void stepCheck(QPainter &p, const QRectF &all, const QColor &ink, bool on) {
  const StepFrame f = stepFrame(p, all, ink);
  const double r = f.r, s = f.s;
  p.setPen(QPen(ink, s / 14.0));
  p.setBrush(on ? ink : QColor(Qt::white));
  p.drawEllipse(f.c, r * 1.4, r * 1.4);
  if (on) {
    p.setPen(QPen(Qt::white, s / 10.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({f.c + QPointF(-r * 0.7, 0), f.c + QPointF(-r * 0.15, r * 0.55),
                              f.c + QPointF(r * 0.75, -r * 0.5)}));
  }
}

void drawStepCheckOff(QPainter &p, const QRectF &all, const QColor &ink) {
  stepCheck(p, all, ink, false);
}

void drawStepCheckOn(QPainter &p, const QRectF &all, const QColor &ink) {
  stepCheck(p, all, ink, true);
}

void drawStepWifiSignal(QPainter &p, const QRectF &all, const QColor &ink) {
  const StepFrame f = stepFrame(p, all, ink);
  const double s = f.s;
  p.setPen(QPen(ink, s / 12.0, Qt::SolidLine, Qt::RoundCap));
  const QPointF base(f.w / 2, f.h * 0.8);
  for (int i = 1; i <= 3; ++i) {
    const double a = s * 0.22 * i;
    p.drawArc(QRectF(base.x() - a, base.y() - a, 2 * a, 2 * a), 45 * 16, 90 * 16);
  }
  p.setBrush(ink);
  p.drawEllipse(base, s / 14.0, s / 14.0);
}

// ------------------------------------------------------------ the older Wi-Fi pages

void pageBox(QPainter &p, const QRectF &r, const QColor &ink, bool on) {
  const QRectF box = r.adjusted(4, 4, -4, -4);
  p.setPen(QPen(ink, 1.4));
  p.setBrush(on ? ink : QColor(Qt::white));
  p.drawRoundedRect(box, 3, 3);
  if (on) {
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
    tick.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.72);
    tick.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.3);
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
  }
}

// A phone's code in front of a lens: three finder squares.
void drawPageFinders(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(QPen(ink, 1.6));
  const double u = std::min(r.width(), r.height()) / 10;
  for (QPointF at : {QPointF(1, 1), QPointF(6, 1), QPointF(1, 6)}) {
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(at * u, QSizeF(3 * u, 3 * u)));
    p.setBrush(ink);
    p.drawRect(QRectF((at + QPointF(1, 1)) * u, QSizeF(u, u)));
  }
  p.drawRect(QRectF(QPointF(6.5, 6.5) * u, QSizeF(2 * u, 2 * u)));
}

void drawPageHotspot(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  const QPointF base(r.center().x(), r.bottom() - r.height() * 0.18);
  for (double k : {0.22, 0.45, 0.68}) {
    const double d = r.width() * k;
    p.drawArc(QRectF(base.x() - d, base.y() - d, 2 * d, 2 * d), 45 * 16, 90 * 16);
  }
  p.setBrush(ink);
  p.drawEllipse(base, r.width() * 0.07, r.width() * 0.07);
}

void pageEye(QPainter &p, const QRectF &r, const QColor &ink, bool struck) {
  const QRectF eye = r.adjusted(3, r.height() * 0.28, -3, -r.height() * 0.28);
  p.setPen(QPen(ink, 1.6));
  QPainterPath outline;
  outline.moveTo(eye.left(), eye.center().y());
  outline.quadTo(eye.center().x(), eye.top() - eye.height() * 0.6, eye.right(), eye.center().y());
  outline.quadTo(eye.center().x(), eye.bottom() + eye.height() * 0.6, eye.left(), eye.center().y());
  p.drawPath(outline);
  p.setBrush(ink);
  p.drawEllipse(eye.center(), eye.height() * 0.3, eye.height() * 0.3);
  if (struck) p.drawLine(r.topLeft() + QPointF(5, 5), r.bottomRight() - QPointF(5, 5));
}

// ------------------------------------------------------------ the library's camera

QRectF camBox(QPainter &p, const QRectF &all, const QColor &ink) {
  p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  return all.adjusted(4, 4, -4, -4);
}

void drawCamClose(QPainter &p, const QRectF &all, const QColor &ink) {
  const QRectF r = camBox(p, all, ink);
  p.drawLine(r.topLeft() + QPointF(3, 3), r.bottomRight() - QPointF(3, 3));
  p.drawLine(r.topRight() + QPointF(-3, 3), r.bottomLeft() + QPointF(3, -3));
}

enum class CamFlash { Plain, On, Off, Auto };

void camFlash(QPainter &p, const QRectF &all, const QColor &ink, CamFlash kind) {
  const QRectF r = camBox(p, all, ink);
  const QPolygonF bolt(
      {QPointF(r.center().x() + 2, r.top()), QPointF(r.left() + 4, r.center().y() + 2),
       QPointF(r.center().x(), r.center().y() + 2), QPointF(r.center().x() - 2, r.bottom()),
       QPointF(r.right() - 4, r.center().y() - 2), QPointF(r.center().x(), r.center().y() - 2)});
  if (kind == CamFlash::On) p.setBrush(ZQKitStyle::colour(ZQKitPalette::kCameraFlashOn));
  p.drawPolygon(bolt);
  if (kind == CamFlash::Off) p.drawLine(r.topLeft(), r.bottomRight());
  if (kind == CamFlash::Auto) {
    QFont f = p.font();
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(r.right() - 8, r.bottom() - 10, 10, 12), Qt::AlignCenter, "A");
  }
}

void drawCamSwitch(QPainter &p, const QRectF &all, const QColor &ink) {
  const QRectF r = camBox(p, all, ink);
  const QRectF body = r.adjusted(0, 5, 0, -3);
  p.drawRoundedRect(body, 3, 3);
  p.drawRect(QRectF(body.center().x() - 4, body.top() - 3, 8, 3));
  p.drawArc(QRectF(body.center().x() - 6, body.center().y() - 6, 12, 12), 30 * 16, 140 * 16);
  p.drawArc(QRectF(body.center().x() - 6, body.center().y() - 6, 12, 12), 210 * 16, 140 * 16);
}

void drawCamShutter(QPainter &p, const QRectF &all, const QColor &ink) {
  p.setPen(QPen(ink, 4));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(all.adjusted(3, 3, -3, -3));
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawEllipse(all.adjusted(10, 10, -10, -10));
}

void drawCamAlbum(QPainter &p, const QRectF &all, const QColor &ink) {
  const QRectF r = camBox(p, all, ink);
  p.drawRoundedRect(r, 3, 3);
  p.drawPolyline(QPolygonF(
      {QPointF(r.left() + 2, r.bottom() - 3), QPointF(r.center().x() - 3, r.center().y()),
       QPointF(r.center().x() + 3, r.bottom() - 6), QPointF(r.right() - 6, r.center().y() + 2),
       QPointF(r.right() - 2, r.bottom() - 3)}));
  p.drawEllipse(QPointF(r.right() - 8, r.top() + 8), 2.5, 2.5);
}

// A head and shoulders outline, dashed, in the middle of the square.
void drawCamFace(QPainter &p, const QRectF &all, const QColor &ink) {
  p.setPen(QPen(ink, 3, Qt::DashLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  const double s = all.width();
  p.drawEllipse(QRectF(s * 0.24, s * 0.08, s * 0.52, s * 0.66));
  QPainterPath shoulders;
  shoulders.moveTo(s * 0.06, s * 0.98);
  shoulders.cubicTo(s * 0.1, s * 0.8, s * 0.3, s * 0.76, s * 0.38, s * 0.72);
  shoulders.moveTo(s * 0.94, s * 0.98);
  shoulders.cubicTo(s * 0.9, s * 0.8, s * 0.7, s * 0.76, s * 0.62, s * 0.72);
  p.drawPath(shoulders);
}

// ------------------------------------------------------------ the live view's

// The live view's tool buttons, choosers and bars: glyphs laid out on a
// 24-unit square, six tenths of the picture's shorter side and in its
// middle (the pane-count choices, drawn larger, 0.72).
constexpr double kLiveUnits = 24.0;

void liveGlyph(QPainter &p, const QRectF &r, double share = 0.6) {
  const double side = std::min(r.width(), r.height()) * share;
  p.translate(r.width() / 2.0, r.height() / 2.0);
  p.scale(side / kLiveUnits, side / kLiveUnits);
  p.translate(-kLiveUnits / 2, -kLiveUnits / 2);
}

enum class LiveTalk { On, Off, Device };

void livePicStroke(QPainter &p, const QColor &c, double width = 2.0) {
  p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
}

void livePicFill(QPainter &p, const QColor &c) {
  p.setPen(Qt::NoPen);
  p.setBrush(c);
}

// The point at `degrees` (counter-clockwise from three o'clock) on a circle.
QPointF livePicOnCircle(QPointF centre, double radius, double degrees) {
  const double a = qDegreesToRadians(degrees);
  return centre + QPointF(radius * std::cos(a), -radius * std::sin(a));
}

QRectF livePicCircleBox(QPointF centre, double radius) {
  return {centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius};
}

void livePicArc(QPainter &p, QPointF centre, double radius, double start, double sweep) {
  QPainterPath arc;
  arc.arcMoveTo(livePicCircleBox(centre, radius), start);
  arc.arcTo(livePicCircleBox(centre, radius), start, sweep);
  p.drawPath(arc);
}

// An arc of `sweep` degrees (negative: clockwise) ending in an arrow head.
void livePicArcArrow(QPainter &p, const QColor &c, QPointF centre, double radius, double start,
                     double sweep, double head = 3.4) {
  livePicArc(p, centre, radius, start, sweep);
  const double end = qDegreesToRadians(start + sweep), turn = sweep < 0 ? -1 : 1;
  const QPointF d(-std::sin(end) * turn, -std::cos(end) * turn), n(-d.y(), d.x());
  const QPointF at = livePicOnCircle(centre, radius, start + sweep);
  p.save();
  livePicFill(p, c);
  p.drawPolygon(QPolygonF{at + d * head * 0.8, at - d * head * 0.3 + n * head * 0.75,
                          at - d * head * 0.3 - n * head * 0.75});
  p.restore();
}

void livePicCamera(QPainter &p, const QColor &c) {
  QPainterPath body;
  body.addRoundedRect(QRectF(2.5, 7, 19, 13), 2.5, 2.5);
  QPainterPath bump;
  bump.addPolygon(QPolygonF{{8, 7.5}, {9.5, 4.5}, {14.5, 4.5}, {16, 7.5}});
  bump.closeSubpath();
  livePicStroke(p, c);
  p.drawPath(body.united(bump));
  p.drawEllipse(QPointF(12, 13.5), 3.8, 3.8);
  livePicFill(p, c);
  p.drawEllipse(QPointF(18.3, 10), 1, 1);
}

// A video camera; a record dot in it, or a plus for adding one.
void livePicCamcorder(QPainter &p, const QColor &c, bool plus) {
  livePicStroke(p, c);
  p.drawRoundedRect(QRectF(2.5, 6.5, 13.5, 11), 2.5, 2.5);
  p.drawPolygon(QPolygonF{{16, 10.5}, {21.5, 7.5}, {21.5, 16.5}, {16, 13.5}});
  if (plus) {
    p.drawLine(QPointF(9.25, 9.3), QPointF(9.25, 14.7));
    p.drawLine(QPointF(6.55, 12), QPointF(11.95, 12));
    return;
  }
  livePicFill(p, c);
  p.drawEllipse(QPointF(9.25, 12), 2.7, 2.7);
}

void livePicGrid(QPainter &p, const QColor &c, int columns, int rows) {
  const QRectF frame(3, 3, 18, 18);
  livePicStroke(p, c, 1.8);
  p.drawRoundedRect(frame, 2, 2);
  for (int k = 1; k < columns; ++k) {
    const double x = frame.left() + frame.width() * k / columns;
    p.drawLine(QPointF(x, frame.top()), QPointF(x, frame.bottom()));
  }
  for (int k = 1; k < rows; ++k) {
    const double y = frame.top() + frame.height() * k / rows;
    p.drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
  }
}

// A speaker with sound waves, or with a cross when the sound is off.
void livePicSpeaker(QPainter &p, const QColor &c, bool waves) {
  livePicFill(p, c);
  p.drawPolygon(QPolygonF{{3, 9}, {7, 9}, {12, 4.5}, {12, 19.5}, {7, 15}, {3, 15}});
  livePicStroke(p, c);
  if (!waves) {
    p.drawLine(QPointF(15.5, 9), QPointF(21, 15));
    p.drawLine(QPointF(21, 9), QPointF(15.5, 15));
    return;
  }
  livePicArc(p, {12, 12}, 4.5, -45, 90);
  livePicArc(p, {12, 12}, 8.5, -45, 90);
}

// Four arrows round a centre: pan and tilt.
void livePicPtz(QPainter &p, const QColor &c) {
  livePicFill(p, c);
  for (int k = 0; k < 4; ++k) {
    p.save();
    p.translate(12, 12);
    p.rotate(90 * k);
    p.drawPolygon(QPolygonF{{0, -10}, {-4.2, -5.2}, {4.2, -5.2}});
    p.restore();
  }
  livePicStroke(p, c, 1.8);
  p.drawEllipse(QPointF(12, 12), 2.8, 2.8);
}

void livePicStar(QPainter &p, const QColor &c) {
  QPolygonF star;
  for (int k = 0; k < 10; ++k)
    star << livePicOnCircle(QPointF(12, 12.8), k % 2 ? 4.3 : 10, 90 + 36 * k);
  livePicStroke(p, c);
  p.drawPolygon(star);
}

void livePicMicrophone(QPainter &p, const QColor &c) {
  livePicStroke(p, c);
  p.drawRoundedRect(QRectF(9, 2.5, 6, 11.5), 3, 3);
  livePicArc(p, {12, 11}, 6.5, 180, 180);
  p.drawLine(QPointF(12, 17.5), QPointF(12, 21));
  p.drawLine(QPointF(8.5, 21), QPointF(15.5, 21));
}

// Talk: a microphone; struck through when off, with waves while talking,
// beside a small device for a talk with the whole device.
void livePicTalk(QPainter &p, const QColor &c, LiveTalk drawing) {
  if (drawing == LiveTalk::Device) {
    p.save();
    p.translate(-3.5, 0);
    livePicMicrophone(p, c);
    p.restore();
    livePicStroke(p, c, 1.6);
    p.drawRoundedRect(QRectF(15, 13, 7, 5.5), 1.2, 1.2);
    p.drawEllipse(QPointF(18.5, 15.75), 1.2, 1.2);
    p.drawLine(QPointF(18.5, 18.5), QPointF(18.5, 21));
    return;
  }
  livePicMicrophone(p, c);
  if (drawing == LiveTalk::Off) p.drawLine(QPointF(4.5, 3.5), QPointF(19.5, 20.5));
  if (drawing != LiveTalk::On) return;
  livePicStroke(p, c, 1.6);
  livePicArc(p, {12, 8.5}, 10, -28, 56);
  livePicArc(p, {12, 8.5}, 10, 152, 56);
}

void livePicBell(QPainter &p, const QColor &c) {
  QPainterPath bell;
  bell.moveTo(4.5, 17);
  bell.lineTo(6, 15);
  bell.lineTo(6, 11);
  bell.arcTo(QRectF(6, 5, 12, 12), 180, -180);
  bell.lineTo(18, 15);
  bell.lineTo(19.5, 17);
  bell.closeSubpath();
  livePicStroke(p, c);
  p.drawPath(bell);
  livePicArc(p, {12, 18.5}, 2.2, 180, 180);
  p.drawLine(QPointF(12, 3), QPointF(12, 5));
}

void livePicPower(QPainter &p, const QColor &c) {
  livePicStroke(p, c);
  livePicArc(p, {12, 13}, 8, 55, -290);
  p.drawLine(QPointF(12, 3), QPointF(12, 12));
}

void livePicSliders(QPainter &p, const QColor &c) {
  const double knobs[] = {15, 8, 13};
  for (int k = 0; k < 3; ++k) {
    const double y = 6 + 6 * k;
    livePicStroke(p, c);
    p.drawLine(QPointF(3, y), QPointF(21, y));
    livePicFill(p, c);
    p.drawEllipse(QPointF(knobs[k], y), 2.6, 2.6);
  }
}

void livePicGear(QPainter &p, const QColor &c) {
  constexpr int kTeeth = 8;
  QPolygonF rim;
  for (int k = 0; k < kTeeth; ++k) {
    const double a = 360.0 * k / kTeeth;
    rim << livePicOnCircle({12, 12}, 7.4, a - 14) << livePicOnCircle({12, 12}, 10, a - 9)
        << livePicOnCircle({12, 12}, 10, a + 9) << livePicOnCircle({12, 12}, 7.4, a + 14);
  }
  QPainterPath gear;
  gear.addPolygon(rim);
  gear.closeSubpath();
  gear.addEllipse(QPointF(12, 12), 3.2, 3.2);
  gear.setFillRule(Qt::OddEvenFill);
  livePicFill(p, c);
  p.drawPath(gear);
}

// The stream's letters in a rounded box.
void livePicQuality(QPainter &p, const QColor &c, const char *letters) {
  livePicStroke(p, c, 1.6);
  p.drawRoundedRect(QRectF(2, 5.5, 20, 13), 3, 3);
  QFont font;
  font.setPixelSize(100);
  font.setBold(true);
  QPainterPath text;
  text.addText(0, 0, font, QString::fromLatin1(letters));
  const QRectF bounds = text.boundingRect(), room(5, 8.5, 14, 7);
  const double scale = std::min(room.width() / bounds.width(), room.height() / bounds.height());
  QTransform place;
  place.translate(room.center().x(), room.center().y());
  place.scale(scale, scale);
  place.translate(-bounds.center().x(), -bounds.center().y());
  livePicFill(p, c);
  p.drawPath(place.map(text));
}

void livePicPencil(QPainter &p, const QColor &c) {
  p.save();
  p.translate(12, 12);
  p.rotate(135);
  p.translate(-12, -12);
  livePicStroke(p, c);
  p.drawPolygon(QPolygonF{{2.5, 9.3}, {16, 9.3}, {21.5, 12}, {16, 14.7}, {2.5, 14.7}});
  p.drawLine(QPointF(6.5, 9.3), QPointF(6.5, 14.7));
  p.drawLine(QPointF(16, 9.3), QPointF(16, 14.7));
  p.restore();
}

void livePicDustbin(QPainter &p, const QColor &c, bool open) {
  livePicStroke(p, c);
  p.drawPolygon(QPolygonF{{6, 9}, {18, 9}, {17, 21}, {7, 21}});
  p.drawLine(QPointF(10, 12), QPointF(10.3, 18));
  p.drawLine(QPointF(14, 12), QPointF(13.7, 18));
  p.save();
  if (open) {
    // The lid swings up about its right end.
    p.translate(20.5, 5.5);
    p.rotate(20);
    p.translate(-20, -6.5);
  }
  p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
  p.drawPolyline(QPolygonF{{9.5, 6.5}, {10, 3.8}, {14, 3.8}, {14.5, 6.5}});
  p.restore();
}

// Full screen: the four corners drawn out, a turn in the middle.
void livePicFullScreen(QPainter &p, const QColor &c) {
  livePicStroke(p, c);
  for (int k = 0; k < 4; ++k) {
    p.save();
    p.translate(12, 12);
    p.rotate(90 * k);
    p.drawPolyline(QPolygonF{{-9, -3.5}, {-9, -9}, {-3.5, -9}});
    p.restore();
  }
  livePicStroke(p, c, 1.6);
  livePicArcArrow(p, c, {12, 12}, 3.8, 120, -270, 2.6);
}

// Fisheye: a round picture whose grid bulges outwards.
void livePicFishEye(QPainter &p, const QColor &c) {
  livePicStroke(p, c);
  p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
  livePicStroke(p, c, 1.4);
  const double near = 3.2, far = std::sqrt(9.5 * 9.5 - near * near), bulge = 6;
  for (double side : {-1.0, 1.0}) {
    QPainterPath column, row;
    column.moveTo(12 + side * near, 12 - far);
    column.quadTo(12 + side * bulge, 12, 12 + side * near, 12 + far);
    row.moveTo(12 - far, 12 + side * near);
    row.quadTo(12, 12 + side * bulge, 12 + far, 12 + side * near);
    p.drawPath(column);
    p.drawPath(row);
  }
}

// Playback: a clock whose rim turns back.
void livePicPlayback(QPainter &p, const QColor &c) {
  livePicStroke(p, c);
  livePicArcArrow(p, c, {12.5, 12}, 8.5, -130, 325);
  p.drawPolyline(QPolygonF{{12.5, 7.5}, {12.5, 12}, {15.5, 14}});
}

// Zoom: a magnifier holding a plus.
void livePicZoom(QPainter &p, const QColor &c) {
  livePicStroke(p, c);
  p.drawEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
  p.drawLine(QPointF(15.5, 15.5), QPointF(21, 21));
  p.drawLine(QPointF(7.5, 10.5), QPointF(13.5, 10.5));
  p.drawLine(QPointF(10.5, 7.5), QPointF(10.5, 13.5));
}

// Focus: corner brackets round a dot.
void livePicFocus(QPainter &p, const QColor &c) {
  livePicStroke(p, c);
  for (int k = 0; k < 4; ++k) {
    p.save();
    p.translate(12, 12);
    p.rotate(90 * k);
    p.drawPolyline(QPolygonF{{-9, -4}, {-9, -9}, {-4, -9}});
    p.restore();
  }
  livePicFill(p, c);
  p.drawEllipse(QPointF(12, 12), 2.6, 2.6);
}

// A preset: a map pin; with a plus beside it for adding one.
void livePicPin(QPainter &p, const QColor &c, bool add) {
  livePicStroke(p, c);
  const double x = add ? 10 : 12;
  QPainterPath pin;
  pin.moveTo(x, 21);
  pin.cubicTo(x - 8, 12, x - 7, 3, x, 3);
  pin.cubicTo(x + 7, 3, x + 8, 12, x, 21);
  p.drawPath(pin);
  p.drawEllipse(QPointF(x, 9.5), 2.5, 2.5);
  if (!add) return;
  livePicStroke(p, c, 1.8);
  p.drawLine(QPointF(16.5, 17), QPointF(22.5, 17));
  p.drawLine(QPointF(19.5, 14), QPointF(19.5, 20));
}

void livePicCheckbox(QPainter &p, const QColor &c) {
  livePicFill(p, c);
  p.drawRoundedRect(QRectF(3, 3, 18, 18), 3, 3);
  livePicStroke(p, Qt::white, 2.2);
  p.drawPolyline(QPolygonF{{7, 12}, {10.5, 15.5}, {17, 8.5}});
}

void drawLiveSnapshot(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicCamera(p, ink);
}

void drawLiveRecord(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicCamcorder(p, ink, false);
}

void drawLiveAddVideo(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicCamcorder(p, ink, true);
}

void drawLiveGrid1(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r, 0.72);
  livePicGrid(p, ink, 1, 1);
}

void drawLiveGrid4(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r, 0.72);
  livePicGrid(p, ink, 2, 2);
}

void drawLiveGrid6(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r, 0.72);
  livePicGrid(p, ink, 2, 3);
}

void drawLiveGrid9(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r, 0.72);
  livePicGrid(p, ink, 3, 3);
}

void drawLiveGrid12(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r, 0.72);
  livePicGrid(p, ink, 3, 4);
}

void drawLiveGrid16(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r, 0.72);
  livePicGrid(p, ink, 4, 4);
}

void drawLiveSound(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicSpeaker(p, ink, true);
}

void drawLiveSoundOff(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicSpeaker(p, ink, false);
}

void drawLivePtz(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicPtz(p, ink);
}

void drawLiveFavorites(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicStar(p, ink);
}

void drawLiveTalk(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicTalk(p, ink, LiveTalk::On);
}

void drawLiveTalkOff(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicTalk(p, ink, LiveTalk::Off);
}

void drawLiveTalkDevice(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicTalk(p, ink, LiveTalk::Device);
}

void drawLiveOutput(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicBell(p, ink);
}

void drawLiveResume(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicStroke(p, ink);
  livePicArcArrow(p, ink, {12, 12.5}, 8.5, 60, -300);
}

// Beside an error a thin arc reads as a spinner: the retry's is bolder and
// its head broad enough to read as an arrow at a glance.
void drawPaneRetry(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r, 0.8);
  livePicStroke(p, ink, 2.6);
  livePicArcArrow(p, ink, {12, 12.5}, 8, 70, -290, 6.5);
}

void drawLiveOffAll(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicPower(p, ink);
}

void drawLiveAdjust(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicSliders(p, ink);
}

void drawLiveGear(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicGear(p, ink);
}

void drawLiveQualityHd(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicQuality(p, ink, "HD");
}

void drawLiveQualitySd(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicQuality(p, ink, "SD");
}

void drawLiveQualityLd(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicQuality(p, ink, "LD");
}

void drawLiveCustom(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicPencil(p, ink);
}

void drawLiveDustbin(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicDustbin(p, ink, false);
}

void drawLiveDustbinOpen(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicDustbin(p, ink, true);
}

void drawLiveBack(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicStroke(p, ink, 2.4);
  p.drawPolyline(QPolygonF{{15.5, 4}, {7.5, 12}, {15.5, 20}});
}

void drawLiveMenu(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicStroke(p, ink, 2.2);
  for (double y : {6.0, 12.0, 18.0}) p.drawLine(QPointF(4, y), QPointF(20, y));
}

void drawLiveFullScreen(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicFullScreen(p, ink);
}

void drawLiveFishEye(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicFishEye(p, ink);
}

void drawLivePlayback(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicPlayback(p, ink);
}

void drawLiveZoom(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicZoom(p, ink);
}

void drawLiveFocus(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicFocus(p, ink);
}

void drawLivePresetAdd(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicPin(p, ink, true);
}

void drawLivePreset(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicPin(p, ink, false);
}

void drawLivePlus(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicStroke(p, ink, 2.4);
  p.drawLine(QPointF(5, 12), QPointF(19, 12));
  p.drawLine(QPointF(12, 5), QPointF(12, 19));
}

void drawLiveMinus(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicStroke(p, ink, 2.4);
  p.drawLine(QPointF(5, 12), QPointF(19, 12));
}

void drawLiveCheckbox(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicCheckbox(p, ink);
}

// ------------------------------------------------------------ the recordings' bars

// The recordings screen's tool set, selector, head bar and zoom: laid out
// as the live view's glyphs, on 24 units at six tenths of the shorter side.

void recordPicStroke(QPainter &p, const QColor &c, double width = 2.0) {
  p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
}

void recordPicFill(QPainter &p, const QColor &c) {
  p.setPen(Qt::NoPen);
  p.setBrush(c);
}

// `text` as large as fits in `room`, filled.
void recordPicText(QPainter &p, const QColor &c, const QString &text, const QRectF &room) {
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
void recordPicSpeed(QPainter &p, const QColor &c, const char *text) {
  recordPicStroke(p, c, 1.6);
  p.drawRoundedRect(QRectF(1.5, 5.5, 21, 13), 3, 3);
  recordPicText(p, c, QString::fromLatin1(text), QRectF(4, 8.5, 16, 7));
}

void recordPicPlay(QPainter &p, const QColor &c) {
  recordPicFill(p, c);
  p.drawPolygon(QPolygonF{{7, 4}, {20, 12}, {7, 20}});
}

void recordPicPause(QPainter &p, const QColor &c) {
  recordPicFill(p, c);
  p.drawRoundedRect(QRectF(6, 4.5, 4, 15), 1, 1);
  p.drawRoundedRect(QRectF(14, 4.5, 4, 15), 1, 1);
}

// Live view: a screen with a dot on air.
void recordPicLiveView(QPainter &p, const QColor &c) {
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
void recordPicSegments(QPainter &p, const QColor &c) {
  recordPicStroke(p, c, 1.8);
  for (int k = 0; k < 3; ++k) p.drawRoundedRect(QRectF(2 + 7 * k, 7, 5.5, 10), 1.2, 1.2);
  recordPicFill(p, c);
  for (int k = 0; k < 3; ++k)
    p.drawPolygon(QPolygonF{{3.8 + 7 * k, 9.8}, {6.6 + 7 * k, 12}, {3.8 + 7 * k, 14.2}});
}

// Record search: a calendar page.
void recordPicCalendar(QPainter &p, const QColor &c) {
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
void recordPicSearch(QPainter &p, const QColor &c) {
  recordPicStroke(p, c, 2.2);
  p.drawEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
  p.drawLine(QPointF(15.5, 15.5), QPointF(21, 21));
}

// A tick.
void recordPicCheck(QPainter &p, const QColor &c) {
  recordPicStroke(p, c, 2.4);
  p.drawPolyline(QPolygonF{{4.5, 12.5}, {10, 18}, {19.5, 6.5}});
}

// A cross, to close.
void recordPicCross(QPainter &p, const QColor &c) {
  recordPicStroke(p, c, 2.4);
  p.drawLine(QPointF(6, 6), QPointF(18, 18));
  p.drawLine(QPointF(18, 6), QPointF(6, 18));
}

// A slider's handle: a marker pointing down at the strip.
void recordPicSlider(QPainter &p, const QColor &c) {
  recordPicFill(p, c);
  p.drawPolygon(QPolygonF{{5, 2}, {19, 2}, {19, 14}, {12, 22}, {5, 14}});
}

// The zoom slider's handle: a disc in the theme's colour, ringed white.
void recordPicHandle(QPainter &p, const QColor &c) {
  p.setPen(QPen(Qt::white, 2.5));
  p.setBrush(c);
  p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
}

// An open arrow head pointing right or down.
void recordPicArrow(QPainter &p, const QColor &c, bool down) {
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

QRectF calendarSquare(const QRectF &r) {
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
void talkHandset(QPainter &p, QRectF box, QColor colour) {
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

void talkMicrophone(QPainter &p, QRectF box, QColor colour) {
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

enum class TalkBadge { Local, Quick, Shared, Cloud };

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

void imageSetGlyph(QPainter &p, const QRectF &r, const QColor &ink) {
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
QRectF diagnosisBox(const QRectF &r) { return r.adjusted(1, 1, -1, -1); }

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

QColor fishEyeFaint(const QColor &ink, int alpha) {
  QColor faint = ink;
  faint.setAlpha(alpha);
  return faint;
}

// A fingertip at `c`, the ring a touch leaves round it.
void fishEyeFinger(QPainter &p, QPointF c, double r, const QColor &ink) {
  p.setPen(Qt::NoPen);
  p.setBrush(fishEyeFaint(ink, 90));
  p.drawEllipse(c, r * 1.7, r * 1.7);
  p.setBrush(ink);
  p.drawEllipse(c, r, r);
}

// An arrow from `from` to `to`, its head at `to`.
void fishEyeArrow(QPainter &p, QPointF from, QPointF to, double head, const QColor &ink) {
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
void fishEyeBowl(QPainter &p, QPointF c, double r, const QColor &ink) {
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

// ------------------------------------------------------------ the table

constexpr std::size_t kIcons = static_cast<std::size_t>(ZQKitIcon::kCount);

struct Entry {
  ZQKitIcon name;
  Draw draw;
};

// In the enum's order, which the check below holds it to.
constexpr std::array<Entry, kIcons> kTable = {{
    {ZQKitIcon::kCheckboxNormal, drawCheckboxNormal},
    {ZQKitIcon::kCheckboxSelected, drawCheckboxSelected},
    {ZQKitIcon::kSuccess, drawSuccess},
    {ZQKitIcon::kError, drawError},
    {ZQKitIcon::kMenuArrow, drawMenuArrow},
    {ZQKitIcon::kCheckDisc, drawCheckDisc},
    {ZQKitIcon::kThumbPlaceholder, drawThumbPlaceholder},
    {ZQKitIcon::kVideoBadge, drawVideoBadge},
    {ZQKitIcon::kChevronDown, [](auto &p, auto &r, auto &ink) { drawChevron(p, r, ink, false); }},
    {ZQKitIcon::kChevronUp, [](auto &p, auto &r, auto &ink) { drawChevron(p, r, ink, true); }},
    {ZQKitIcon::kNextPage, drawNextPage},
    {ZQKitIcon::kCross, drawCross},
    {ZQKitIcon::kRoundTick, drawRoundTick},
    {ZQKitIcon::kEnvelopeOpen, drawEnvelopeOpen},
    {ZQKitIcon::kShareUp, drawShareUp},
    {ZQKitIcon::kBin, drawBin},
    {ZQKitIcon::kRecorder, drawRecorder},
    {ZQKitIcon::kRelay, drawRelay},
    {ZQKitIcon::kBell, [](auto &p, auto &r, auto &ink) { bellIn(p, r, ink); }},
    {ZQKitIcon::kNoEvents, drawNoEvents},
    {ZQKitIcon::kPagerBack, drawPagerBack},
    {ZQKitIcon::kPagerShare, drawPagerShare},
    {ZQKitIcon::kPagerExport, drawPagerExport},
    {ZQKitIcon::kPagerPlay, drawPagerPlay},
    {ZQKitIcon::kPagerCatch, drawPagerCatch},
    {ZQKitIcon::kPicturePlaceholder, drawPicturePlaceholder},
    {ZQKitIcon::kNoFile, drawNoFile},
    {ZQKitIcon::kFileSelected, [](auto &p, auto &r, auto &ink) { fileDot(p, r, ink, true); }},
    {ZQKitIcon::kFileUnselected, [](auto &p, auto &r, auto &ink) { fileDot(p, r, ink, false); }},
    {ZQKitIcon::kPlayMark, drawPlayMark},
    {ZQKitIcon::kFileSelectAll, drawFileSelectAll},
    {ZQKitIcon::kFileShare,
     [](auto &p, auto &r, auto &ink) {
       fileShareMark(p, fileBarBox(p, r, ink, 0.18), std::min(r.width(), r.height()));
     }},
    {ZQKitIcon::kFileExport,
     [](auto &p, auto &r, auto &ink) {
       fileExportMark(p, fileBarBox(p, r, ink, 0.18), std::min(r.width(), r.height()));
     }},
    {ZQKitIcon::kFileDelete,
     [](auto &p, auto &r, auto &ink) {
       fileDeleteMark(p, fileBarBox(p, r, ink, 0.18), std::min(r.width(), r.height()));
     }},
    {ZQKitIcon::kFileTimeAlarm, drawFileTimeAlarm},
    {ZQKitIcon::kFilePictureAlarm, drawFilePictureAlarm},
    {ZQKitIcon::kFileVideoAlarm, drawFileVideoAlarm},
    {ZQKitIcon::kVideoPlay, drawVideoPlay},
    {ZQKitIcon::kVideoPause, drawVideoPause},
    {ZQKitIcon::kVideoShare,
     [](auto &p, auto &r, auto &ink) {
       fileShareMark(p, fileBarBox(p, r, ink, 0.2), std::min(r.width(), r.height()));
     }},
    {ZQKitIcon::kVideoExport,
     [](auto &p, auto &r, auto &ink) {
       fileExportMark(p, fileBarBox(p, r, ink, 0.2), std::min(r.width(), r.height()));
     }},
    {ZQKitIcon::kVideoDelete,
     [](auto &p, auto &r, auto &ink) {
       fileDeleteMark(p, fileBarBox(p, r, ink, 0.2), std::min(r.width(), r.height()));
     }},
    {ZQKitIcon::kVideoReturn, drawVideoReturn},
    {ZQKitIcon::kDot, drawDot},
    {ZQKitIcon::kRowChecked, drawRowChecked},
    {ZQKitIcon::kRowUnchecked, drawRowUnchecked},
    {ZQKitIcon::kRowRing, [](auto &p, auto &r, auto &ink) { rowRing(p, r, ink); }},
    {ZQKitIcon::kRowLive, drawRowLive},
    {ZQKitIcon::kRowPlayback, drawRowPlayback},
    {ZQKitIcon::kRowExamine, drawRowExamine},
    {ZQKitIcon::kRowPicture, drawRowPicture},
    {ZQKitIcon::kSpeechBubble, drawSpeechBubble},
    {ZQKitIcon::kChannelCamera, drawChannelCamera},
    {ZQKitIcon::kTimeChecked, [](auto &p, auto &r, auto &ink) { timeCheck(p, r, true, ink); }},
    {ZQKitIcon::kTimeUnchecked, [](auto &p, auto &r, auto &ink) { timeCheck(p, r, false, ink); }},
    {ZQKitIcon::kPlus, drawPlus},
    {ZQKitIcon::kMinusDisc, drawMinusDisc},
    {ZQKitIcon::kTreeRecorder, drawTreeRecorder},
    {ZQKitIcon::kTreeCloud, drawTreeCloud},
    {ZQKitIcon::kTreeCloudQuick, drawTreeCloudQuick},
    {ZQKitIcon::kTreeShared, drawTreeShared},
    {ZQKitIcon::kTreeChannelOff, drawTreeChannelOff},
    {ZQKitIcon::kStar, drawStar},
    {ZQKitIcon::kTreeArrowDown, [](auto &p, auto &r, auto &ink) { treeArrow(p, r, true, ink); }},
    {ZQKitIcon::kTreeArrowRight, [](auto &p, auto &r, auto &ink) { treeArrow(p, r, false, ink); }},
    {ZQKitIcon::kTreeChecked, drawTreeChecked},
    {ZQKitIcon::kTreeUnchecked,
     [](auto &p, auto &r, auto &ink) { treeEmptyBox(p, r, ink, Qt::white); }},
    {ZQKitIcon::kTreeDisabled,
     [](auto &p, auto &r,
        auto &ink) { treeEmptyBox(p, r, ink, ZQKitStyle::colour(ZQKitPalette::kTreeBoxGrey)); }},
    {ZQKitIcon::kTreePartial, drawTreePartial},
    {ZQKitIcon::kNoDevicesScreen, drawNoDevicesScreen},
    {ZQKitIcon::kQrFinders, drawQrFinders},
    {ZQKitIcon::kRowCloud, drawRowCloud},
    {ZQKitIcon::kStandCamera, drawStandCamera},
    {ZQKitIcon::kRowChevronRight, drawRowChevronRight},
    {ZQKitIcon::kRowTick, drawRowTick},
    {ZQKitIcon::kRowBox, drawRowBox},
    {ZQKitIcon::kSignalBarsNone, drawSignalBarsNone},
    {ZQKitIcon::kSignalBars1, [](auto &p, auto &r, auto &ink) { signalBars(p, r, ink, 1); }},
    {ZQKitIcon::kSignalBars2, [](auto &p, auto &r, auto &ink) { signalBars(p, r, ink, 2); }},
    {ZQKitIcon::kSignalBars3, [](auto &p, auto &r, auto &ink) { signalBars(p, r, ink, 3); }},
    {ZQKitIcon::kSignalBars4, [](auto &p, auto &r, auto &ink) { signalBars(p, r, ink, 4); }},
    {ZQKitIcon::kMoreDots, drawMoreDots},
    {ZQKitIcon::kSearch, drawSearch},
    {ZQKitIcon::kNoDevicesLine, drawNoDevicesLine},
    {ZQKitIcon::kScanReturn, drawScanReturn},
    {ZQKitIcon::kScanEdit, drawScanEdit},
    {ZQKitIcon::kScanPicture, drawScanPicture},
    {ZQKitIcon::kScanTorch, drawScanTorch},
    {ZQKitIcon::kResultSuccess, drawResultSuccess},
    {ZQKitIcon::kResultFailure, drawResultFailure},
    {ZQKitIcon::kNoItemFolder, drawNoItemFolder},
    {ZQKitIcon::kCameraLens, [](auto &p, auto &r, auto &ink) { cameraLens(p, r, ink, false); }},
    {ZQKitIcon::kChannelLens, [](auto &p, auto &r, auto &ink) { cameraLens(p, r, ink, true); }},
    {ZQKitIcon::kCrossThin, drawCrossThin},
    {ZQKitIcon::kCloudUpdate, drawCloudUpdate},
    {ZQKitIcon::kBarClose, drawBarClose},
    {ZQKitIcon::kBarSearch, drawBarSearch},
    {ZQKitIcon::kBarClearText, drawBarClearText},
    {ZQKitIcon::kCrossSmall, drawCrossSmall},
    {ZQKitIcon::kEyeOpen, [](auto &p, auto &r, auto &ink) { eye(p, r, ink, true); }},
    {ZQKitIcon::kEyeShut, [](auto &p, auto &r, auto &ink) { eye(p, r, ink, false); }},
    {ZQKitIcon::kChevronRightThin, drawChevronRightThin},
    {ZQKitIcon::kQrRoundBox, drawQrRoundBox},
    {ZQKitIcon::kQrRoundTick, drawQrRoundTick},
    {ZQKitIcon::kQrRoundPartial, drawQrRoundPartial},
    {ZQKitIcon::kQrCode, drawQrCode},
    {ZQKitIcon::kQrCloud, drawQrCloud},
    {ZQKitIcon::kQrSearch, drawQrSearch},
    {ZQKitIcon::kUserBox, [](auto &p, auto &r, auto &ink) { userBox(p, r, ink, Qt::white); }},
    {ZQKitIcon::kUserTicked, drawUserTicked},
    {ZQKitIcon::kRightBox, [](auto &p, auto &r, auto &ink) { rightBox(p, r, ink, Qt::white); }},
    {ZQKitIcon::kRightTicked, drawRightTicked},
    {ZQKitIcon::kMenuSquare, [](auto &p, auto &r, auto &ink) { menuEntry(p, r, ink, false); }},
    {ZQKitIcon::kMenuRound, [](auto &p, auto &r, auto &ink) { menuEntry(p, r, ink, true); }},
    {ZQKitIcon::kCellArrow, drawCellArrow},
    {ZQKitIcon::kProtectionTick, drawProtectionTick},
    {ZQKitIcon::kInsetDot, drawInsetDot},
    {ZQKitIcon::kBadgeTick, drawBadgeTick},
    {ZQKitIcon::kBadgeCross, drawBadgeCross},
    {ZQKitIcon::kCropClose, drawCropClose},
    {ZQKitIcon::kCropConfirm, drawCropConfirm},
    {ZQKitIcon::kCropBack, drawCropBack},
    {ZQKitIcon::kLibraryFolder,
     [](auto &p, auto &r, auto &ink) { libraryFolder(p, r.adjusted(1, 1, -1, -1), ink); }},
    {ZQKitIcon::kNoLibrary, drawNoLibrary},
    {ZQKitIcon::kAddFace, drawAddFace},
    {ZQKitIcon::kPlayerPlay, drawPlayerPlay},
    {ZQKitIcon::kPlayerPause, drawPlayerPause},
    {ZQKitIcon::kPlayerKnob, drawPlayerKnob},
    {ZQKitIcon::kPlayerBack, drawPlayerBack},
    {ZQKitIcon::kStepReturn, drawStepReturn},
    {ZQKitIcon::kStepChevronRight, drawStepChevronRight},
    {ZQKitIcon::kStepClose, drawStepClose},
    {ZQKitIcon::kStepEye, drawStepEye},
    {ZQKitIcon::kStepEyeStruck, drawStepEyeStruck},
    {ZQKitIcon::kStepScan, drawStepScan},
    {ZQKitIcon::kStepCheckOff, drawStepCheckOff},
    {ZQKitIcon::kStepCheckOn, drawStepCheckOn},
    {ZQKitIcon::kStepWifiSignal, drawStepWifiSignal},
    {ZQKitIcon::kPageBoxOff, [](auto &p, auto &r, auto &ink) { pageBox(p, r, ink, false); }},
    {ZQKitIcon::kPageBoxOn, [](auto &p, auto &r, auto &ink) { pageBox(p, r, ink, true); }},
    {ZQKitIcon::kPageFinders, drawPageFinders},
    {ZQKitIcon::kPageHotspot, drawPageHotspot},
    {ZQKitIcon::kPageEye, [](auto &p, auto &r, auto &ink) { pageEye(p, r, ink, false); }},
    {ZQKitIcon::kPageEyeStruck, [](auto &p, auto &r, auto &ink) { pageEye(p, r, ink, true); }},
    {ZQKitIcon::kCamClose, drawCamClose},
    {ZQKitIcon::kCamFlash,
     [](auto &p, auto &r, auto &ink) { camFlash(p, r, ink, CamFlash::Plain); }},
    {ZQKitIcon::kCamFlashOn,
     [](auto &p, auto &r, auto &ink) { camFlash(p, r, ink, CamFlash::On); }},
    {ZQKitIcon::kCamFlashOff,
     [](auto &p, auto &r, auto &ink) { camFlash(p, r, ink, CamFlash::Off); }},
    {ZQKitIcon::kCamFlashAuto,
     [](auto &p, auto &r, auto &ink) { camFlash(p, r, ink, CamFlash::Auto); }},
    {ZQKitIcon::kCamSwitch, drawCamSwitch},
    {ZQKitIcon::kCamShutter, drawCamShutter},
    {ZQKitIcon::kCamAlbum, drawCamAlbum},
    {ZQKitIcon::kCamFace, drawCamFace},
    {ZQKitIcon::kLiveSnapshot, drawLiveSnapshot},
    {ZQKitIcon::kLiveRecord, drawLiveRecord},
    {ZQKitIcon::kLiveAddVideo, drawLiveAddVideo},
    {ZQKitIcon::kLiveGrid1, drawLiveGrid1},
    {ZQKitIcon::kLiveGrid4, drawLiveGrid4},
    {ZQKitIcon::kLiveGrid6, drawLiveGrid6},
    {ZQKitIcon::kLiveGrid9, drawLiveGrid9},
    {ZQKitIcon::kLiveGrid12, drawLiveGrid12},
    {ZQKitIcon::kLiveGrid16, drawLiveGrid16},
    {ZQKitIcon::kLiveSound, drawLiveSound},
    {ZQKitIcon::kLiveSoundOff, drawLiveSoundOff},
    {ZQKitIcon::kLivePtz, drawLivePtz},
    {ZQKitIcon::kLiveFavorites, drawLiveFavorites},
    {ZQKitIcon::kLiveTalk, drawLiveTalk},
    {ZQKitIcon::kLiveTalkOff, drawLiveTalkOff},
    {ZQKitIcon::kLiveTalkDevice, drawLiveTalkDevice},
    {ZQKitIcon::kLiveOutput, drawLiveOutput},
    {ZQKitIcon::kLiveResume, drawLiveResume},
    {ZQKitIcon::kPaneRetry, drawPaneRetry},
    {ZQKitIcon::kLiveOffAll, drawLiveOffAll},
    {ZQKitIcon::kLiveAdjust, drawLiveAdjust},
    {ZQKitIcon::kLiveGear, drawLiveGear},
    {ZQKitIcon::kLiveQualityHd, drawLiveQualityHd},
    {ZQKitIcon::kLiveQualitySd, drawLiveQualitySd},
    {ZQKitIcon::kLiveQualityLd, drawLiveQualityLd},
    {ZQKitIcon::kLiveCustom, drawLiveCustom},
    {ZQKitIcon::kLiveDustbin, drawLiveDustbin},
    {ZQKitIcon::kLiveDustbinOpen, drawLiveDustbinOpen},
    {ZQKitIcon::kLiveBack, drawLiveBack},
    {ZQKitIcon::kLiveMenu, drawLiveMenu},
    {ZQKitIcon::kLiveFullScreen, drawLiveFullScreen},
    {ZQKitIcon::kLiveFishEye, drawLiveFishEye},
    {ZQKitIcon::kLivePlayback, drawLivePlayback},
    {ZQKitIcon::kLiveZoom, drawLiveZoom},
    {ZQKitIcon::kLiveFocus, drawLiveFocus},
    {ZQKitIcon::kLivePresetAdd, drawLivePresetAdd},
    {ZQKitIcon::kLivePreset, drawLivePreset},
    {ZQKitIcon::kLivePlus, drawLivePlus},
    {ZQKitIcon::kLiveMinus, drawLiveMinus},
    {ZQKitIcon::kLiveCheckbox, drawLiveCheckbox},
    {ZQKitIcon::kRecordSpeedQuarter, drawRecordSpeedQuarter},
    {ZQKitIcon::kRecordSpeedHalf, drawRecordSpeedHalf},
    {ZQKitIcon::kRecordSpeedOne, drawRecordSpeedOne},
    {ZQKitIcon::kRecordSpeedTwo, drawRecordSpeedTwo},
    {ZQKitIcon::kRecordSpeedFour, drawRecordSpeedFour},
    {ZQKitIcon::kRecordPlay, drawRecordPlay},
    {ZQKitIcon::kRecordPause, drawRecordPause},
    {ZQKitIcon::kRecordLiveView, drawRecordLiveView},
    {ZQKitIcon::kRecordSegments, drawRecordSegments},
    {ZQKitIcon::kRecordCalendar, drawRecordCalendar},
    {ZQKitIcon::kRecordSearch, drawRecordSearch},
    {ZQKitIcon::kRecordArrowRight, drawRecordArrowRight},
    {ZQKitIcon::kRecordArrowDown, drawRecordArrowDown},
    {ZQKitIcon::kRecordCheck, drawRecordCheck},
    {ZQKitIcon::kRecordCross, drawRecordCross},
    {ZQKitIcon::kRecordSlider, drawRecordSlider},
    {ZQKitIcon::kRecordHandle, drawRecordHandle},
    {ZQKitIcon::kRecordZoomAxis,
     [](auto &p, auto &r, auto &ink) { recordZoomAxis(p, r, ink, false); }},
    {ZQKitIcon::kRecordZoomAxisDark,
     [](auto &p, auto &r, auto &ink) { recordZoomAxis(p, r, ink, true); }},
    {ZQKitIcon::kCalendarLeft, [](auto &p, auto &r, auto &ink) { calendarChevron(p, r, ink, 1); }},
    {ZQKitIcon::kCalendarRight,
     [](auto &p, auto &r, auto &ink) { calendarChevron(p, r, ink, -1); }},
    {ZQKitIcon::kCalendarClose, drawCalendarClose},
    {ZQKitIcon::kCalendarBox, drawCalendarBox},
    {ZQKitIcon::kCalendarBoxTicked, drawCalendarBoxTicked},
    {ZQKitIcon::kPointerUp, drawPointerUp},
    {ZQKitIcon::kTalkHangUp, drawTalkHangUp},
    {ZQKitIcon::kTalkSuspend, drawTalkSuspend},
    {ZQKitIcon::kTalkDeviceLocal,
     [](auto &p, auto &r, auto &ink) { talkDevice(p, r, ink, TalkBadge::Local); }},
    {ZQKitIcon::kTalkDeviceQuick,
     [](auto &p, auto &r, auto &ink) { talkDevice(p, r, ink, TalkBadge::Quick); }},
    {ZQKitIcon::kTalkDeviceShared,
     [](auto &p, auto &r, auto &ink) { talkDevice(p, r, ink, TalkBadge::Shared); }},
    {ZQKitIcon::kTalkDeviceCloud,
     [](auto &p, auto &r, auto &ink) { talkDevice(p, r, ink, TalkBadge::Cloud); }},
    {ZQKitIcon::kStreamTick, drawStreamTick},
    {ZQKitIcon::kImageSetClose, drawImageSetClose},
    {ZQKitIcon::kImageSetReset, drawImageSetReset},
    {ZQKitIcon::kImageSetRing, [](auto &p, auto &r, auto &ink) { imageSetMarked(p, r, ink, {}); }},
    {ZQKitIcon::kImageSetBrightness,
     [](auto &p, auto &r, auto &ink) { imageSetMarked(p, r, ink, QString::fromUtf8("☀")); }},
    {ZQKitIcon::kImageSetContrast,
     [](auto &p, auto &r, auto &ink) { imageSetMarked(p, r, ink, QStringLiteral("S")); }},
    {ZQKitIcon::kImageSetSaturation,
     [](auto &p, auto &r, auto &ink) { imageSetMarked(p, r, ink, QStringLiteral("C")); }},
    {ZQKitIcon::kImageSetSharpness,
     [](auto &p, auto &r, auto &ink) { imageSetMarked(p, r, ink, QString::fromUtf8("▲")); }},
    {ZQKitIcon::kImageSetNoise2d,
     [](auto &p, auto &r, auto &ink) { imageSetMarked(p, r, ink, QStringLiteral("2D")); }},
    {ZQKitIcon::kImageSetNoise3d,
     [](auto &p, auto &r, auto &ink) { imageSetMarked(p, r, ink, QStringLiteral("3D")); }},
    {ZQKitIcon::kImageSetPicture,
     [](auto &p, auto &r, auto &ink) { imageSetMarked(p, r, ink, QString::fromUtf8("◧")); }},
    {ZQKitIcon::kImageSetMirror,
     [](auto &p, auto &r, auto &ink) { imageSetMarked(p, r, ink, QString::fromUtf8("⇔")); }},
    {ZQKitIcon::kImageSetFlip,
     [](auto &p, auto &r, auto &ink) { imageSetMarked(p, r, ink, QString::fromUtf8("⇕")); }},
    {ZQKitIcon::kImageSetMirrorFlip,
     [](auto &p, auto &r, auto &ink) { imageSetMarked(p, r, ink, QString::fromUtf8("✣")); }},
    {ZQKitIcon::kImageSetTurnLeft,
     [](auto &p, auto &r, auto &ink) { imageSetMarked(p, r, ink, QString::fromUtf8("↺")); }},
    {ZQKitIcon::kImageSetTurnRight,
     [](auto &p, auto &r, auto &ink) { imageSetMarked(p, r, ink, QString::fromUtf8("↻")); }},
    {ZQKitIcon::kOptionArrow, drawOptionArrow},
    {ZQKitIcon::kGuidePlay, drawGuidePlay},
    {ZQKitIcon::kGuideClose, drawGuideClose},
    {ZQKitIcon::kDiagnosisLoading, drawDiagnosisLoading},
    {ZQKitIcon::kDiagnosisSuccess,
     [](auto &p, auto &r, auto &ink) { diagnosisResult(p, r, ink, true); }},
    {ZQKitIcon::kDiagnosisFailure,
     [](auto &p, auto &r, auto &ink) { diagnosisResult(p, r, ink, false); }},
    {ZQKitIcon::kDiagnosisPack,
     [](auto &p, auto &r, auto &ink) { diagnosisPage(p, r, ink, false); }},
    {ZQKitIcon::kDiagnosisNoHistory,
     [](auto &p, auto &r, auto &ink) { diagnosisPage(p, r, ink, true); }},
    {ZQKitIcon::kAddDeviceArt, drawAddDeviceArt},
    {ZQKitIcon::kResetGuide, drawResetGuide},
    {ZQKitIcon::kPresetCross, drawPresetCross},
    {ZQKitIcon::kPresetTicked, drawCheckDisc},  // the kit's ticked disc
    {ZQKitIcon::kPresetRing, drawPresetRing},
    {ZQKitIcon::kPagerPlaceholder, drawPagerPlaceholder},
    {ZQKitIcon::kPagerGuide, drawPagerGuide},
    {ZQKitIcon::kFishEyeGuideKey,
     [](auto &p, auto &r, auto &ink) { fishEyeKey(p, r, ink, false); }},
    {ZQKitIcon::kFishEyeGuideKeyLarge,
     [](auto &p, auto &r, auto &ink) { fishEyeKey(p, r, ink, true); }},
    {ZQKitIcon::kFishEyeGuideDrag, drawFishEyeGuideDrag},
    {ZQKitIcon::kFishEyeGuideSpread, drawFishEyeGuideSpread},
    {ZQKitIcon::kFishEyeGuideModes, drawFishEyeGuideModes},
    {ZQKitIcon::kFishEyeGuideArrowDown, drawFishEyeGuideArrowDown},
    {ZQKitIcon::kPageCamera, drawPageCamera},
    {ZQKitIcon::kStepCameraBack, drawStepCameraBack},
    {ZQKitIcon::kStepCameraFront, drawStepCameraFront},
    {ZQKitIcon::kFeedbackPlus, drawFeedbackPlus},
    {ZQKitIcon::kReloadRing, drawReloadRing},
    {ZQKitIcon::kPageHelp, drawPageHelp},
    {ZQKitIcon::kStepActivationLabel, drawStepActivationLabel},
    {ZQKitIcon::kDeviceKindLocal, [](auto &p, auto &r, auto &ink) { deviceKind(p, r, ink, "L"); }},
    {ZQKitIcon::kDeviceKindCloud, [](auto &p, auto &r, auto &ink) { deviceKind(p, r, ink, "C"); }},
    {ZQKitIcon::kDeviceKindShared, [](auto &p, auto &r, auto &ink) { deviceKind(p, r, ink, "S"); }},
    {ZQKitIcon::kDeviceKindQuick, [](auto &p, auto &r, auto &ink) { deviceKind(p, r, ink, "Q"); }},
    {ZQKitIcon::kDeviceActionUpdate,
     [](auto &p, auto &r, auto &ink) { deviceAction(p, r, ink, "↻"); }},
    {ZQKitIcon::kDeviceActionLive,
     [](auto &p, auto &r, auto &ink) { deviceAction(p, r, ink, "▶"); }},
    {ZQKitIcon::kDeviceActionEdit,
     [](auto &p, auto &r, auto &ink) { deviceAction(p, r, ink, "✎"); }},
    {ZQKitIcon::kDeviceActionNetwork,
     [](auto &p, auto &r, auto &ink) { deviceAction(p, r, ink, "⇅"); }},
    {ZQKitIcon::kDeviceActionUpgrade,
     [](auto &p, auto &r, auto &ink) { deviceAction(p, r, ink, "↑"); }},
    {ZQKitIcon::kDeviceActionCloud,
     [](auto &p, auto &r, auto &ink) { deviceAction(p, r, ink, "☁"); }},
    {ZQKitIcon::kDeviceActionAlarmOut,
     [](auto &p, auto &r, auto &ink) { deviceAction(p, r, ink, "!"); }},
    {ZQKitIcon::kDeviceActionExport,
     [](auto &p, auto &r, auto &ink) { deviceAction(p, r, ink, "⇪"); }},
    {ZQKitIcon::kDeviceActionFaces,
     [](auto &p, auto &r, auto &ink) { deviceAction(p, r, ink, "☺"); }},
    {ZQKitIcon::kDeviceActionPlates,
     [](auto &p, auto &r, auto &ink) { deviceAction(p, r, ink, "▭"); }},
    {ZQKitIcon::kDeviceActionShare,
     [](auto &p, auto &r, auto &ink) { deviceAction(p, r, ink, "⤴"); }},
    {ZQKitIcon::kDeviceActionRename,
     [](auto &p, auto &r, auto &ink) { deviceAction(p, r, ink, "A"); }},
    {ZQKitIcon::kDeviceActionDelete,
     [](auto &p, auto &r, auto &ink) { deviceAction(p, r, ink, "✕"); }},
    {ZQKitIcon::kDeviceActionOther,
     [](auto &p, auto &r, auto &ink) { deviceAction(p, r, ink, "•"); }},
}};

constexpr bool tableInOrder() {
  for (std::size_t i = 0; i < kIcons; ++i)
    if (static_cast<std::size_t>(kTable[i].name) != i || kTable[i].draw == nullptr) return false;
  return true;
}
static_assert(tableInOrder(), "one drawing per icon, in the enum's order");

// The ratio in hundredths: two requests a rounding apart are one picture.
using Key = std::tuple<int, int, int, QRgb, int>;

std::map<Key, QPixmap> &cache() {
  static std::map<Key, QPixmap> pictures;
  return pictures;
}

// Past this many the set starts over rather than grow without end (a
// window resized pixel by pixel asks for a new size each time).
constexpr std::size_t kMostKept = 1024;

void clearAtExit() { cache().clear(); }

// The icons with a text in them. The same text drawn later in the
// program's life does not always come out as it did at its start (a shade
// apart at its edges), so these are drawn on each request, as the screens
// always drew them, rather than kept from the first.
bool drawnEachTime(ZQKitIcon name) {
  switch (name) {
    case ZQKitIcon::kLiveQualityHd:
    case ZQKitIcon::kLiveQualitySd:
    case ZQKitIcon::kLiveQualityLd:
    case ZQKitIcon::kRecordSpeedQuarter:
    case ZQKitIcon::kRecordSpeedHalf:
    case ZQKitIcon::kRecordSpeedOne:
    case ZQKitIcon::kRecordSpeedTwo:
    case ZQKitIcon::kRecordSpeedFour:
    case ZQKitIcon::kImageSetBrightness:
    case ZQKitIcon::kImageSetContrast:
    case ZQKitIcon::kImageSetSaturation:
    case ZQKitIcon::kImageSetSharpness:
    case ZQKitIcon::kImageSetNoise2d:
    case ZQKitIcon::kImageSetNoise3d:
    case ZQKitIcon::kImageSetPicture:
    case ZQKitIcon::kImageSetMirror:
    case ZQKitIcon::kImageSetFlip:
    case ZQKitIcon::kImageSetMirrorFlip:
    case ZQKitIcon::kImageSetTurnLeft:
    case ZQKitIcon::kImageSetTurnRight:
    case ZQKitIcon::kPageHelp:
    case ZQKitIcon::kStepActivationLabel:
    case ZQKitIcon::kDeviceKindLocal:
    case ZQKitIcon::kDeviceKindCloud:
    case ZQKitIcon::kDeviceKindShared:
    case ZQKitIcon::kDeviceKindQuick:
    case ZQKitIcon::kDeviceActionUpdate:
    case ZQKitIcon::kDeviceActionLive:
    case ZQKitIcon::kDeviceActionEdit:
    case ZQKitIcon::kDeviceActionNetwork:
    case ZQKitIcon::kDeviceActionUpgrade:
    case ZQKitIcon::kDeviceActionCloud:
    case ZQKitIcon::kDeviceActionAlarmOut:
    case ZQKitIcon::kDeviceActionExport:
    case ZQKitIcon::kDeviceActionFaces:
    case ZQKitIcon::kDeviceActionPlates:
    case ZQKitIcon::kDeviceActionShare:
    case ZQKitIcon::kDeviceActionRename:
    case ZQKitIcon::kDeviceActionDelete:
    case ZQKitIcon::kDeviceActionOther: return true;
    default: return false;
  }
}

QPixmap draw(ZQKitIcon name, QSize size, const QColor &colour, qreal dpr) {
  QPixmap picture(QSize(static_cast<int>(std::ceil(size.width() * dpr)),
                        static_cast<int>(std::ceil(size.height() * dpr))));
  picture.setDevicePixelRatio(dpr);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  kTable[static_cast<std::size_t>(name)].draw(p, QRectF(0, 0, size.width(), size.height()), colour);
  return picture;
}

}  // namespace

QPixmap ZQKitPictures::icon(ZQKitIcon name, QSize size, const QColor &colour, qreal dpr) {
  if (dpr == kScreensRatio) dpr = std::max<qreal>(1.0, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
  const auto index = static_cast<std::size_t>(name);
  if (index >= kIcons || !size.isValid() || size.isEmpty() || !(dpr > 0)) return {};
  if (drawnEachTime(name)) return draw(name, size, colour, dpr);
  const Key key{static_cast<int>(index), size.width(), size.height(), colour.rgba(),
                static_cast<int>(std::lround(dpr * 100))};
  auto &pictures = cache();
  if (const auto found = pictures.find(key); found != pictures.end()) return found->second;
  static bool registered = false;
  if (!registered && QCoreApplication::instance()) {
    // Pixmaps outlive no application: the set empties with it.
    qAddPostRoutine(clearAtExit);
    registered = true;
  }
  if (pictures.size() >= kMostKept) pictures.clear();
  QPixmap picture = draw(name, size, colour, dpr);
  pictures.emplace(key, picture);
  return picture;
}

QIcon ZQKitPictures::qicon(ZQKitIcon name, QSize size, const QColor &colour, qreal dpr) {
  return QIcon(icon(name, size, colour, dpr));
}

int ZQKitPictures::cachedCount() { return static_cast<int>(cache().size()); }

void ZQKitPictures::clearCache() { cache().clear(); }
