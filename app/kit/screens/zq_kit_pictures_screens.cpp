// The kit's pictures: the shell's menu and settings, the libraries, the web player, the Wi-Fi
// set-up's steps, the library's camera and the live view.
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

// ------------------------------------------------------------ the shell's menu and the settings

void menuEntry(QPainter &p, const QRectF &r, const QColor &ink, bool round) {
  // Maps a 22-unit square onto the picture, so all numbers below are in those units. Only the size
  // of r is used: the caller's origin has to be the picture's top left corner. The pen scales too,
  // so at 44 pixels the 1.6 line is 3.2 wide. The scale stays on the painter afterwards.
  p.scale(r.width() / 22.0, r.height() / 22.0);
  p.setPen(QPen(ink, 1.6));
  p.setBrush(Qt::NoBrush);
  // Two units of margin keep the stroke inside: half the pen is 0.8, so the outline's outer edge
  // runs from 1.2 to 20.8.
  const QRectF box(2, 2, 22 - 4, 22 - 4);
  if (round)
    p.drawEllipse(box);
  else
    p.drawRoundedRect(box, 4, 4);
  p.drawLine(QPointF(7, 22 / 2.0), QPointF(22 - 7, 22 / 2.0));
}

void drawCellArrow(QPainter &p, const QRectF &r, const QColor &ink) {
  // Width and height scale separately, so a rectangle that is not 8 to 14 stretches both the arrow
  // and its stroke.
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
  // Works from r itself, without scaling, so r may lie anywhere. A 10 by 10 rectangle gives a dot
  // 8 across.
  p.drawEllipse(r.adjusted(1, 1, -1, -1));
}

// ------------------------------------------------------------ the face and vehicle libraries

void badge(QPainter &p, const QRectF &r, const QColor &ink) {
  // Draws the filled disc and leaves the painter in 160-unit coordinates with a thick white pen.
  // drawBadgeTick and drawBadgeCross set neither, so they must call this first, and a change of
  // pen or scale here changes both marks.
  p.scale(r.width() / 160.0, r.height() / 160.0);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawEllipse(QRectF(0, 0, 160, 160));
  p.setPen(QPen(Qt::white, 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void drawBadgeTick(QPainter &p, const QRectF &r, const QColor &ink) {
  badge(p, r, ink);
  // Points in the 160-unit square that badge has set up. The middle one is the tick's low corner.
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
  // Both strokes run from 15 to 45 and so cross at 30, the middle of the 60-unit square.
  p.drawLine(QPointF(15, 15), QPointF(45, 45));
  p.drawLine(QPointF(45, 15), QPointF(15, 45));
}

static void cropRing(QPainter &p, const QRectF &r, const QColor &ink) {
  // Leaves the 176-unit scale and the round pen for the mark that the caller adds inside the ring.
  // No brush is set here: the ring is hollow as long as the painter comes with no brush.
  p.scale(r.width() / 176.0, r.height() / 176.0);
  p.setPen(QPen(ink, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // The circle spans 8 to 168. With half the 6-unit pen outside it, the ring's outer edge is at 5
  // and 171, clear of the picture's border.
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

// Unlike the scaled pictures this one honours r's position, which drawNoLibrary relies on when it
// passes a rectangle inset in its disc.
void libraryFolder(QPainter &p, const QRectF &r, const QColor &colour) {
  QPainterPath tab;
  const double w = r.width(), h = r.height();
  // The tab covers 12% to 37% of the height and the body starts at 25%. The body is painted second
  // and hides the tab's lower part with its rounded bottom corners, so the order of the two
  // matters.
  tab.addRoundedRect(QRectF(r.left(), r.top() + h * 0.12, w * 0.45, h * 0.25), 2, 2);
  p.setPen(Qt::NoPen);
  p.setBrush(colour.darker(115));
  p.drawPath(tab);
  p.setBrush(colour);
  p.drawRoundedRect(QRectF(r.left(), r.top() + h * 0.25, w, h * 0.63), 3, 3);
}

// The text sits over the picture's lower edge: that strip is kept free.
void drawNoLibrary(QPainter &p, const QRectF &r, const QColor &ink) {
  // The disc is the largest that fits above the 30 pixels kept for the text, centred across and
  // flush with the top. A 200 by 150 picture gives a side of 120 and a disc starting at x = 40.
  // The height has to exceed 30 for the side to be positive.
  const double side = std::min(r.width(), r.height() - 30);
  const QRectF disc((r.width() - side) / 2, 0, side, side);
  p.setPen(Qt::NoPen);
  p.setBrush(ZQKitStyle::colour(ZQKitPalette::kNoLibraryDisc));
  p.drawEllipse(disc);
  // A quarter taken off each edge leaves the folder half the disc's side: 60 in a disc of 120.
  libraryFolder(p, disc.adjusted(side * 0.25, side * 0.25, -side * 0.25, -side * 0.25), ink);
}

void drawAddFace(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(QPen(ZQKitStyle::colour(ZQKitPalette::kAddFaceEdge), 1.5, Qt::DashLine));
  p.setBrush(ZQKitStyle::colour(ZQKitPalette::kAddFaceGround));
  p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 6, 6);
  // Only the pen changes. The ground brush is still set and fills the head, in the same colour as
  // the card behind it.
  p.setPen(QPen(ink, 2));
  const QPointF c = r.center();
  // Both radii come from the width, so the head stays a circle when the picture is not square.
  p.drawEllipse(QPointF(c.x(), c.y() - r.height() * 0.12), r.width() * 0.14, r.width() * 0.14);
  // drawArc counts in sixteenths of a degree from three o'clock, counter-clockwise: 0 to 180 * 16
  // is the upper half of the ellipse, which makes the shoulders. The arc's top lies 6% of the
  // height below the centre, just under the head of a square picture.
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
  // The triangle's box runs from 0.34 to 0.72 of the width, a little right of the middle. More of
  // a triangle's area lies at its upright side, so a box centred exactly would look shifted to the
  // left.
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
  // The bars span 0.32 to 0.44 and 0.56 to 0.68, mirrored about the middle, and have the play
  // triangle's height, so swapping the two pictures keeps the symbol's size.
  p.drawRoundedRect(QRectF(w * 0.32, h * 0.28, w * 0.12, h * 0.44), 1, 1);
  p.drawRoundedRect(QRectF(w * 0.56, h * 0.28, w * 0.12, h * 0.44), 1, 1);
}

void drawPlayerKnob(QPainter &p, const QRectF &r, const QColor &ink) {
  const double w = r.width(), h = r.height();
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  // The disc takes six tenths of the picture and leaves a fifth free on each side.
  p.drawEllipse(QRectF(w * 0.2, h * 0.2, w * 0.6, h * 0.6));
}

void drawPlayerBack(QPainter &p, const QRectF &r, const QColor &ink) {
  p.scale(r.width() / 22.0, r.height() / 22.0);
  p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygonF({QPointF(14, 4), QPointF(7, 11), QPointF(14, 18)}));
}

// ------------------------------------------------------------ the Wi-Fi set-up's steps

struct StepFrame {
  // Measures the step pictures share: w and h are the size, s the shorter side, r three tenths of
  // s, and c the middle counted from (0, 0). A 60 by 40 picture gives s = 40, r = 12 and c = (30,
  // 20).
  double w, h, s, r;
  QPointF c;
};

// Besides returning the measures this sets the painter's pen, so it has to run before anything is
// drawn. The brush is left as it came, and outlines such as the eye stay hollow only if the
// painter has none.
static StepFrame stepFrame(QPainter &p, const QRectF &all, const QColor &ink) {
  const double w = all.width(), h = all.height(), s = std::min(w, h);
  // The stroke follows the size: a shorter side of 48 gives a pen 4 wide.
  QPen pen(ink, s / 12.0);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  return {w, h, s, s * 0.3, QPointF(w / 2, h / 2)};
}

void drawStepReturn(QPainter &p, const QRectF &all, const QColor &ink) {
  const StepFrame f = stepFrame(p, all, ink);
  const double r = f.r;
  // Each arm goes r across and r down or up, so it slopes at 45 degrees.
  p.drawPolyline(
      QPolygonF({f.c + QPointF(r / 2, -r), f.c + QPointF(-r / 2, 0), f.c + QPointF(r / 2, r)}));
}

void drawStepChevronRight(QPainter &p, const QRectF &all, const QColor &ink) {
  const StepFrame f = stepFrame(p, all, ink);
  const double r = f.r;
  // The same 45-degree slope as the return arrow at two thirds of its size: 2r/3 wide and 4r/3
  // high.
  p.drawPolyline(QPolygonF(
      {f.c + QPointF(-r / 3, -r / 1.5), f.c + QPointF(r / 3, 0), f.c + QPointF(-r / 3, r / 1.5)}));
}

void drawStepClose(QPainter &p, const QRectF &all, const QColor &ink) {
  const StepFrame f = stepFrame(p, all, ink);
  const double r = f.r;
  p.drawLine(f.c + QPointF(-r, -r), f.c + QPointF(r, r));
  p.drawLine(f.c + QPointF(r, -r), f.c + QPointF(-r, r));
}

static void stepEye(QPainter &p, const QRectF &all, const QColor &ink, bool struck) {
  const StepFrame f = stepFrame(p, all, ink);
  const double r = f.r;
  const QPointF c = f.c;
  QPainterPath eye;
  eye.moveTo(c + QPointF(-r * 1.2, 0));
  // A quadratic curve reaches only halfway to its control point, so the lids rise 0.6r from the
  // middle line, not 1.2r. The eye is 2.4r wide and 1.2r high, leaving room for the pupil of
  // radius r/3.
  eye.quadTo(c + QPointF(0, -r * 1.2), c + QPointF(r * 1.2, 0));
  eye.quadTo(c + QPointF(0, r * 1.2), c + QPointF(-r * 1.2, 0));
  p.drawPath(eye);
  p.drawEllipse(c, r / 3, r / 3);
  // The stroke reaches r above and below the middle, past the lids at 0.6r, so it reads as
  // crossing the whole eye.
  if (struck) p.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
}

void drawStepEye(QPainter &p, const QRectF &all, const QColor &ink) { stepEye(p, all, ink, false); }

void drawStepEyeStruck(QPainter &p, const QRectF &all, const QColor &ink) {
  stepEye(p, all, ink, true);
}

void drawStepScan(QPainter &p, const QRectF &all, const QColor &ink) {
  const StepFrame f = stepFrame(p, all, ink);
  const double r = f.r, a = r / 2;
  // The signs choose the corner and also point its arms inwards. For -1, -1 the corner is the top
  // left, and subtracting (-a, 0) and (0, -a) leads right and down. With s = 40 the corners are 12
  // from the middle and the arms 6 long.
  for (int sx : {-1, 1})
    for (int sy : {-1, 1}) {
      const QPointF corner = f.c + QPointF(sx * r, sy * r);
      p.drawLine(corner, corner - QPointF(sx * a, 0));
      p.drawLine(corner, corner - QPointF(0, sy * a));
    }
  // The scan line stops at 0.8r, short of the brackets' sides.
  p.drawLine(f.c + QPointF(-r * 0.8, 0), f.c + QPointF(r * 0.8, 0));
}

static void stepCheck(QPainter &p, const QRectF &all, const QColor &ink, bool on) {
  const StepFrame f = stepFrame(p, all, ink);
  const double r = f.r, s = f.s;
  // Replaces the pen stepFrame has just set; only the measures are taken from it here.
  p.setPen(QPen(ink, s / 14.0));
  // The unticked box is filled with white rather than left hollow, so the background does not show
  // through.
  p.setBrush(on ? ink : QColor(Qt::white));
  // The radius is 0.42 of the shorter side, about 0.46 with half the pen added, so the ring stays
  // inside the picture's half of 0.5.
  p.drawEllipse(f.c, r * 1.4, r * 1.4);
  if (on) {
    // The disc is solid ink when on, so the tick needs its own white pen.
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
  // Three arcs round one base point, with radii of 0.22, 0.44 and 0.66 of the shorter side. In a
  // square picture the base at 0.8 of the height leaves room for the largest.
  for (int i = 1; i <= 3; ++i) {
    const double a = s * 0.22 * i;
    // A quarter circle from 45 to 135 degrees, which opens straight up.
    p.drawArc(QRectF(base.x() - a, base.y() - a, 2 * a, 2 * a), 45 * 16, 90 * 16);
  }
  p.setBrush(ink);
  // The arcs' pen still outlines the dot, so its visible radius is s/14 plus half of s/12, about
  // 0.11 of the shorter side.
  p.drawEllipse(base, s / 14.0, s / 14.0);
}

// ------------------------------------------------------------ the older Wi-Fi pages

void pageBox(QPainter &p, const QRectF &r, const QColor &ink, bool on) {
  // The margin, corner radius and pen are fixed pixels; the tick alone follows the box's size.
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
    // drawPath fills even an open path, as if its ends were joined. Clearing the brush leaves the
    // tick as a stroke alone.
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
  }
}

// A phone's code in front of a lens: three finder squares.
void drawPageFinders(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(QPen(ink, 1.6));
  // The code is laid out on a grid of ten cells along the shorter side. At 30 pixels a cell is 3,
  // so each finder is a frame 9 across with a 3-pixel dot one cell in.
  const double u = std::min(r.width(), r.height()) / 10;
  for (QPointF at : {QPointF(1, 1), QPointF(6, 1), QPointF(1, 6)}) {
    // The previous turn ended with the ink brush set, so it has to be cleared before the next
    // hollow frame.
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(at * u, QSizeF(3 * u, 3 * u)));
    p.setBrush(ink);
    p.drawRect(QRectF((at + QPointF(1, 1)) * u, QSizeF(u, u)));
  }
  // Drawn with the brush left by the last finder, so this fourth square is solid. It fills the
  // corner that has no finder, from 6.5 to 8.5 cells.
  p.drawRect(QRectF(QPointF(6.5, 6.5) * u, QSizeF(2 * u, 2 * u)));
}

void drawPageHotspot(QPainter &p, const QRectF &r, const QColor &ink) {
  p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  const QPointF base(r.center().x(), r.bottom() - r.height() * 0.18);
  // The radii are shares of the width. The ends of the largest arc lie 0.68 times the sine of 45
  // degrees, about 0.48 of the width, from the middle, which just fits in the half width.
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
  // The control points lie 1.1 eye heights from the middle line and the curve goes halfway to
  // them, so each lid peaks at 0.55 of the eye's height.
  outline.quadTo(eye.center().x(), eye.top() - eye.height() * 0.6, eye.right(), eye.center().y());
  outline.quadTo(eye.center().x(), eye.bottom() + eye.height() * 0.6, eye.left(), eye.center().y());
  p.drawPath(outline);
  // Set after the outline is drawn: an ink brush at that point would have filled the whole eye and
  // hidden the pupil.
  p.setBrush(ink);
  p.drawEllipse(eye.center(), eye.height() * 0.3, eye.height() * 0.3);
  if (struck) p.drawLine(r.topLeft() + QPointF(5, 5), r.bottomRight() - QPointF(5, 5));
}

// ------------------------------------------------------------ the library's camera

static QRectF camBox(QPainter &p, const QRectF &all, const QColor &ink) {
  // Sets a round pen and no brush, and returns the picture less 4 pixels on each side. Callers
  // draw relative to that rectangle, so they need this call first; the margin also takes what
  // sticks out a little.
  p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  return all.adjusted(4, 4, -4, -4);
}

void drawCamClose(QPainter &p, const QRectF &all, const QColor &ink) {
  const QRectF r = camBox(p, all, ink);
  p.drawLine(r.topLeft() + QPointF(3, 3), r.bottomRight() - QPointF(3, 3));
  p.drawLine(r.topRight() + QPointF(-3, 3), r.bottomLeft() + QPointF(3, -3));
}

// One bolt for all kinds: On fills it, Off strikes it through and Auto adds a letter in the lower
// right corner.
void camFlash(QPainter &p, const QRectF &all, const QColor &ink, CamFlash kind) {
  const QRectF r = camBox(p, all, ink);
  // The six corners map onto each other under a half turn about the centre: the top at +2 answers
  // the bottom at -2, the left step the right one. Moving one corner means moving its partner.
  const QPolygonF bolt(
      {QPointF(r.center().x() + 2, r.top()), QPointF(r.left() + 4, r.center().y() + 2),
       QPointF(r.center().x(), r.center().y() + 2), QPointF(r.center().x() - 2, r.bottom()),
       QPointF(r.right() - 4, r.center().y() - 2), QPointF(r.center().x(), r.center().y() - 2)});
  // camBox left the brush empty, so without this the bolt is an outline.
  if (kind == CamFlash::On) p.setBrush(ZQKitStyle::colour(ZQKitPalette::kCameraFlashOn));
  p.drawPolygon(bolt);
  if (kind == CamFlash::Off) p.drawLine(r.topLeft(), r.bottomRight());
  if (kind == CamFlash::Auto) {
    QFont f = p.font();
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    // The letter's box reaches 2 pixels past r to the right and below, which the 4-pixel margin
    // from camBox allows.
    p.drawText(QRectF(r.right() - 8, r.bottom() - 10, 10, 12), Qt::AlignCenter, "A");
  }
}

void drawCamSwitch(QPainter &p, const QRectF &all, const QColor &ink) {
  const QRectF r = camBox(p, all, ink);
  // The 5 pixels freed at the top hold the 3-pixel hump that sits on the body.
  const QRectF body = r.adjusted(0, 5, 0, -3);
  p.drawRoundedRect(body, 3, 3);
  p.drawRect(QRectF(body.center().x() - 4, body.top() - 3, 8, 3));
  // The two arcs cover 30 to 170 and 210 to 350 degrees of one circle, leaving a gap of 40 degrees
  // on each side so that they read as two turning halves.
  p.drawArc(QRectF(body.center().x() - 6, body.center().y() - 6, 12, 12), 30 * 16, 140 * 16);
  p.drawArc(QRectF(body.center().x() - 6, body.center().y() - 6, 12, 12), 210 * 16, 140 * 16);
}

void drawCamShutter(QPainter &p, const QRectF &all, const QColor &ink) {
  p.setPen(QPen(ink, 4));
  p.setBrush(Qt::NoBrush);
  // The 4-pixel ring lies between 1 and 5 pixels from the edge. The disc below starts at 10, which
  // leaves a clear band of 5 between them.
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
  // Heights are taken from the width too, so the outline keeps its proportions but expects a
  // square picture.
  const double s = all.width();
  p.drawEllipse(QRectF(s * 0.24, s * 0.08, s * 0.52, s * 0.66));
  QPainterPath shoulders;
  shoulders.moveTo(s * 0.06, s * 0.98);
  shoulders.cubicTo(s * 0.1, s * 0.8, s * 0.3, s * 0.76, s * 0.38, s * 0.72);
  // Starts a second piece of the path, so no line joins the two shoulders. Its numbers mirror the
  // first about the middle: 0.06 becomes 0.94 and 0.38 becomes 0.62.
  shoulders.moveTo(s * 0.94, s * 0.98);
  shoulders.cubicTo(s * 0.9, s * 0.8, s * 0.7, s * 0.76, s * 0.62, s * 0.72);
  p.drawPath(shoulders);
}

// ------------------------------------------------------------ the live view's

// The live view's tool buttons, choosers and bars: glyphs laid out on a
// 24-unit square, six tenths of the picture's shorter side and in its
// middle (the pane-count choices, drawn larger, 0.72).
constexpr double kLiveUnits = 24.0;

// Puts the painter into the glyph square's units, so it has to come before the glyph functions.
// The last translate acts on a point first: the glyph's middle goes to the origin, is scaled, then
// moves to the picture's middle. A 60 by 40 picture with a share of 0.6 gives a side of 24, a
// scale of 1 and a shift of (18, 8). The transform is left on the painter.
void liveGlyph(QPainter &p, const QRectF &r, double share) {
  const double side = std::min(r.width(), r.height()) * share;
  p.translate(r.width() / 2.0, r.height() / 2.0);
  p.scale(side / kLiveUnits, side / kLiveUnits);
  p.translate(-kLiveUnits / 2, -kLiveUnits / 2);
}

// Switches to outlines, the counterpart of livePicFill. Clearing the brush matters because
// drawPath and drawPolygon would otherwise fill the shape. The width is in glyph units and scales
// with the picture.
static void livePicStroke(QPainter &p, const QColor &c, double width = 2.0) {
  p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
}

// Switches to solid shapes. Without a pen a shape keeps exactly its given size, but a later line
// needs livePicStroke again.
static void livePicFill(QPainter &p, const QColor &c) {
  p.setPen(Qt::NoPen);
  p.setBrush(c);
}

// The point at `degrees` (counter-clockwise from three o'clock) on a circle.
static QPointF livePicOnCircle(QPointF centre, double radius, double degrees) {
  const double a = qDegreesToRadians(degrees);
  // The sine is subtracted because the painter's y grows downwards. At 90 degrees, radius 10 round
  // (12, 12) gives (12, 2), the top.
  return centre + QPointF(radius * std::cos(a), -radius * std::sin(a));
}

static QRectF livePicCircleBox(QPointF centre, double radius) {
  return {centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius};
}

// Angles are in whole degrees here, not the sixteenths that drawArc takes. arcMoveTo places the
// path on the arc's start; without it arcTo would first draw a line from the origin.
static void livePicArc(QPainter &p, QPointF centre, double radius, double start, double sweep) {
  QPainterPath arc;
  arc.arcMoveTo(livePicCircleBox(centre, radius), start);
  arc.arcTo(livePicCircleBox(centre, radius), start, sweep);
  p.drawPath(arc);
}

// An arc of `sweep` degrees (negative: clockwise) ending in an arrow head.
static void livePicArcArrow(QPainter &p, const QColor &c, QPointF centre, double radius,
                            double start, double sweep, double head = 3.4) {
  // The arc uses the pen already set, so livePicStroke has to come before; the colour passed in
  // serves only the head.
  livePicArc(p, centre, radius, start, sweep);
  const double end = qDegreesToRadians(start + sweep), turn = sweep < 0 ? -1 : 1;
  // d is the unit direction of travel at the arc's end, reversed for a clockwise sweep, and n is
  // at right angles to it. A counter-clockwise arc ending at 0 degrees gives d = (0, -1), straight
  // up.
  const QPointF d(-std::sin(end) * turn, -std::cos(end) * turn), n(-d.y(), d.x());
  const QPointF at = livePicOnCircle(centre, radius, start + sweep);
  // Filling the head drops the pen; the restore gives the caller its stroke back, which
  // livePicPlayback needs for the clock's hands.
  p.save();
  livePicFill(p, c);
  // The tip lies 0.8 of head past the arc's end and the base 0.3 behind it, 1.5 of head wide. The
  // default of 3.4 makes an arrow about 3.7 long and 5.1 wide.
  p.drawPolygon(QPolygonF{at + d * head * 0.8, at - d * head * 0.3 + n * head * 0.75,
                          at - d * head * 0.3 - n * head * 0.75});
  p.restore();
}

static void livePicCamera(QPainter &p, const QColor &c) {
  QPainterPath body;
  body.addRoundedRect(QRectF(2.5, 7, 19, 13), 2.5, 2.5);
  QPainterPath bump;
  bump.addPolygon(QPolygonF{{8, 7.5}, {9.5, 4.5}, {14.5, 4.5}, {16, 7.5}});
  bump.closeSubpath();
  livePicStroke(p, c);
  // The hump reaches half a unit into the body, so the union is one outline with no line between
  // the two.
  p.drawPath(body.united(bump));
  p.drawEllipse(QPointF(12, 13.5), 3.8, 3.8);
  livePicFill(p, c);
  p.drawEllipse(QPointF(18.3, 10), 1, 1);
}

// A video camera; a record dot in it, or a plus for adding one.
static void livePicCamcorder(QPainter &p, const QColor &c, bool plus) {
  livePicStroke(p, c);
  p.drawRoundedRect(QRectF(2.5, 6.5, 13.5, 11), 2.5, 2.5);
  p.drawPolygon(QPolygonF{{16, 10.5}, {21.5, 7.5}, {21.5, 16.5}, {16, 13.5}});
  // Dot and plus share the body's middle, (9.25, 12), and exclude each other through the return.
  if (plus) {
    p.drawLine(QPointF(9.25, 9.3), QPointF(9.25, 14.7));
    p.drawLine(QPointF(6.55, 12), QPointF(11.95, 12));
    return;
  }
  livePicFill(p, c);
  p.drawEllipse(QPointF(9.25, 12), 2.7, 2.7);
}

static void livePicGrid(QPainter &p, const QColor &c, int columns, int rows) {
  const QRectF frame(3, 3, 18, 18);
  livePicStroke(p, c, 1.8);
  p.drawRoundedRect(frame, 2, 2);
  // Counting from 1 draws the inner dividers alone. Three columns put them at 9 and 15, and a 1 by
  // 1 grid is just the frame.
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
static void livePicSpeaker(QPainter &p, const QColor &c, bool waves) {
  livePicFill(p, c);
  p.drawPolygon(QPolygonF{{3, 9}, {7, 9}, {12, 4.5}, {12, 19.5}, {7, 15}, {3, 15}});
  livePicStroke(p, c);
  if (!waves) {
    p.drawLine(QPointF(15.5, 9), QPointF(21, 15));
    p.drawLine(QPointF(21, 9), QPointF(15.5, 15));
    return;
  }
  // Both waves span -45 to 45 degrees, opening to the right from the speaker's mouth at x = 12.
  livePicArc(p, {12, 12}, 4.5, -45, 90);
  livePicArc(p, {12, 12}, 8.5, -45, 90);
}

// Four arrows round a centre: pan and tilt.
static void livePicPtz(QPainter &p, const QColor &c) {
  livePicFill(p, c);
  // One upward arrow drawn four times, a quarter turn apart. The save and restore keep each turn
  // from adding to the last.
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

static void livePicStar(QPainter &p, const QColor &c) {
  QPolygonF star;
  // Ten corners 36 degrees apart, alternating between radius 10 and 4.3, with the first tip at the
  // top. A five-pointed star reaches less far down than up, so its centre is at 12.8: it then
  // spans about 2.8 to 20.9, nearly even in the square.
  for (int k = 0; k < 10; ++k)
    star << livePicOnCircle(QPointF(12, 12.8), k % 2 ? 4.3 : 10, 90 + 36 * k);
  livePicStroke(p, c);
  p.drawPolygon(star);
}

static void livePicMicrophone(QPainter &p, const QColor &c) {
  livePicStroke(p, c);
  p.drawRoundedRect(QRectF(9, 2.5, 6, 11.5), 3, 3);
  // From 180 degrees through another 180 is the lower half circle. Its lowest point, 11 + 6.5 =
  // 17.5, is where the stem starts.
  livePicArc(p, {12, 11}, 6.5, 180, 180);
  p.drawLine(QPointF(12, 17.5), QPointF(12, 21));
  p.drawLine(QPointF(8.5, 21), QPointF(15.5, 21));
}

// Talk: a microphone; struck through when off, with waves while talking,
// beside a small device for a talk with the whole device.
static void livePicTalk(QPainter &p, const QColor &c, LiveTalk drawing) {
  if (drawing == LiveTalk::Device) {
    p.save();
    // The shift moves the cradle's right side from 18.5 to 15, where the device's box begins.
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
  // Uses the pen livePicMicrophone left set.
  if (drawing == LiveTalk::Off) p.drawLine(QPointF(4.5, 3.5), QPointF(19.5, 20.5));
  if (drawing != LiveTalk::On) return;
  livePicStroke(p, c, 1.6);
  // Two arcs of 56 degrees on one circle, centred on 0 and on 180 degrees, so the waves mirror
  // each other left and right.
  livePicArc(p, {12, 8.5}, 10, -28, 56);
  livePicArc(p, {12, 8.5}, 10, 152, 56);
}

static void livePicBell(QPainter &p, const QColor &c) {
  QPainterPath bell;
  bell.moveTo(4.5, 17);
  bell.lineTo(6, 15);
  bell.lineTo(6, 11);
  // The negative sweep runs clockwise from (6, 11) over the top to (18, 11). A positive one would
  // go round underneath and turn the dome inside out.
  bell.arcTo(QRectF(6, 5, 12, 12), 180, -180);
  bell.lineTo(18, 15);
  bell.lineTo(19.5, 17);
  bell.closeSubpath();
  livePicStroke(p, c);
  p.drawPath(bell);
  livePicArc(p, {12, 18.5}, 2.2, 180, 180);
  p.drawLine(QPointF(12, 3), QPointF(12, 5));
}

static void livePicPower(QPainter &p, const QColor &c) {
  livePicStroke(p, c);
  // From 55 degrees clockwise by 290 ends at 125, which leaves a 70-degree gap centred on the top
  // for the bar.
  livePicArc(p, {12, 13}, 8, 55, -290);
  p.drawLine(QPointF(12, 3), QPointF(12, 12));
}

static void livePicSliders(QPainter &p, const QColor &c) {
  const double knobs[] = {15, 8, 13};
  for (int k = 0; k < 3; ++k) {
    const double y = 6 + 6 * k;
    // The stroke is set anew for each row because the knob before it was filled without a pen.
    livePicStroke(p, c);
    p.drawLine(QPointF(3, y), QPointF(21, y));
    livePicFill(p, c);
    p.drawEllipse(QPointF(knobs[k], y), 2.6, 2.6);
  }
}

static void livePicGear(QPainter &p, const QColor &c) {
  constexpr int kTeeth = 8;
  QPolygonF rim;
  for (int k = 0; k < kTeeth; ++k) {
    const double a = 360.0 * k / kTeeth;
    // Each tooth is centred on a, 28 degrees wide at radius 7.4 and 18 at radius 10. With eight
    // teeth 45 degrees apart, 17 degrees of valley remain between neighbours.
    rim << livePicOnCircle({12, 12}, 7.4, a - 14) << livePicOnCircle({12, 12}, 10, a - 9)
        << livePicOnCircle({12, 12}, 10, a + 9) << livePicOnCircle({12, 12}, 7.4, a + 14);
  }
  QPainterPath gear;
  gear.addPolygon(rim);
  gear.closeSubpath();
  gear.addEllipse(QPointF(12, 12), 3.2, 3.2);
  // A point in the hub is inside both the rim and the circle, an even count, so it stays empty and
  // the background shows through.
  gear.setFillRule(Qt::OddEvenFill);
  livePicFill(p, c);
  p.drawPath(gear);
}

// The stream's letters in a rounded box.
static void livePicQuality(QPainter &p, const QColor &c, const char *letters) {
  livePicStroke(p, c, 1.6);
  p.drawRoundedRect(QRectF(2, 5.5, 20, 13), 3, 3);
  QFont font;
  // The letters become an outline at a large size and are then scaled to the box, so the size here
  // sets their precision, not how big they appear.
  font.setPixelSize(100);
  font.setBold(true);
  QPainterPath text;
  text.addText(0, 0, font, QString::fromLatin1(letters));
  const QRectF bounds = text.boundingRect(), room(5, 8.5, 14, 7);
  // The smaller ratio keeps the letters' proportions and fits both ways. Letters 140 wide and 50
  // high give 0.1 and 0.14, so the width decides. The text must have an extent, since its bounds
  // divide.
  const double scale = std::min(room.width() / bounds.width(), room.height() / bounds.height());
  QTransform place;
  place.translate(room.center().x(), room.center().y());
  place.scale(scale, scale);
  // Applied first to a point, though written last: the letters' middle goes to the origin, is
  // scaled, then lands on the room's middle. Using the real bounds centres the shapes rather than
  // the font's baseline.
  place.translate(-bounds.center().x(), -bounds.center().y());
  livePicFill(p, c);
  p.drawPath(place.map(text));
}

static void livePicPencil(QPainter &p, const QColor &c) {
  p.save();
  p.translate(12, 12);
  // The pencil is drawn lying flat with its tip to the right; turning 135 degrees clockwise about
  // the middle points the tip to the lower left.
  p.rotate(135);
  p.translate(-12, -12);
  livePicStroke(p, c);
  p.drawPolygon(QPolygonF{{2.5, 9.3}, {16, 9.3}, {21.5, 12}, {16, 14.7}, {2.5, 14.7}});
  p.drawLine(QPointF(6.5, 9.3), QPointF(6.5, 14.7));
  p.drawLine(QPointF(16, 9.3), QPointF(16, 14.7));
  p.restore();
}

static void livePicDustbin(QPainter &p, const QColor &c, bool open) {
  livePicStroke(p, c);
  p.drawPolygon(QPolygonF{{6, 9}, {18, 9}, {17, 21}, {7, 21}});
  p.drawLine(QPointF(10, 12), QPointF(10.3, 18));
  p.drawLine(QPointF(14, 12), QPointF(13.7, 18));
  p.save();
  if (open) {
    // The lid swings up about its right end.
    p.translate(20.5, 5.5);
    // The lid's right end, (20, 6.5), lands on (20.5, 5.5) and the rest turns clockwise about it,
    // so the left end rises from 6.5 to about 0. The bin is drawn before the save and does not
    // move.
    p.rotate(20);
    p.translate(-20, -6.5);
  }
  p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
  p.drawPolyline(QPolygonF{{9.5, 6.5}, {10, 3.8}, {14, 3.8}, {14.5, 6.5}});
  p.restore();
}

// Full screen: the four corners drawn out, a turn in the middle.
static void livePicFullScreen(QPainter &p, const QColor &c) {
  livePicStroke(p, c);
  for (int k = 0; k < 4; ++k) {
    p.save();
    p.translate(12, 12);
    p.rotate(90 * k);
    p.drawPolyline(QPolygonF{{-9, -3.5}, {-9, -9}, {-3.5, -9}});
    p.restore();
  }
  livePicStroke(p, c, 1.6);
  // Three quarters of a turn clockwise, with a head smaller than the default to suit the small
  // radius.
  livePicArcArrow(p, c, {12, 12}, 3.8, 120, -270, 2.6);
}

// Fisheye: a round picture whose grid bulges outwards.
static void livePicFishEye(QPainter &p, const QColor &c) {
  livePicStroke(p, c);
  p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
  livePicStroke(p, c, 1.4);
  // far follows from the circle's radius, so the grid lines end exactly on the rim, about 8.9 from
  // the middle. The curve goes halfway to its control point: each line bulges from 3.2 to 4.6.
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
static void livePicPlayback(QPainter &p, const QColor &c) {
  livePicStroke(p, c);
  // Runs counter-clockwise from -130 by 325 degrees, leaving a gap of 35 at the lower left for the
  // arrow head.
  livePicArcArrow(p, c, {12.5, 12}, 8.5, -130, 325);
  p.drawPolyline(QPolygonF{{12.5, 7.5}, {12.5, 12}, {15.5, 14}});
}

// Zoom: a magnifier holding a plus.
static void livePicZoom(QPainter &p, const QColor &c) {
  livePicStroke(p, c);
  p.drawEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
  p.drawLine(QPointF(15.5, 15.5), QPointF(21, 21));
  p.drawLine(QPointF(7.5, 10.5), QPointF(13.5, 10.5));
  p.drawLine(QPointF(10.5, 7.5), QPointF(10.5, 13.5));
}

// Focus: corner brackets round a dot.
static void livePicFocus(QPainter &p, const QColor &c) {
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
static void livePicPin(QPainter &p, const QColor &c, bool add) {
  livePicStroke(p, c);
  // Moving the pin two units left makes room for the plus, which starts at 16.5.
  const double x = add ? 10 : 12;
  QPainterPath pin;
  pin.moveTo(x, 21);
  // The curve never reaches its control points: the pin bulges about 5.6 units to each side, not
  // 8. The second curve mirrors the first, so the two have to change together.
  pin.cubicTo(x - 8, 12, x - 7, 3, x, 3);
  pin.cubicTo(x + 7, 3, x + 8, 12, x, 21);
  p.drawPath(pin);
  p.drawEllipse(QPointF(x, 9.5), 2.5, 2.5);
  if (!add) return;
  livePicStroke(p, c, 1.8);
  p.drawLine(QPointF(16.5, 17), QPointF(22.5, 17));
  p.drawLine(QPointF(19.5, 14), QPointF(19.5, 20));
}

static void livePicCheckbox(QPainter &p, const QColor &c) {
  livePicFill(p, c);
  p.drawRoundedRect(QRectF(3, 3, 18, 18), 3, 3);
  // The box is solid, so the tick is white whatever the ink.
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
  // Columns come first, then rows: two across and three down.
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
  // From 60 degrees clockwise by 300 ends at 120, so the gap is centred on the top and the head
  // sits at its left edge.
  livePicArcArrow(p, ink, {12, 12.5}, 8.5, 60, -300);
}

// Beside an error a thin arc reads as a spinner: the retry's is bolder and
// its head broad enough to read as an arrow at a glance.
void drawPaneRetry(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r, 0.8);
  livePicStroke(p, ink, 2.6);
  // With a head of 6.5 the arrow is about 7.2 long and 9.8 wide, nearly twice the default. The tip
  // runs 5.2 past the arc's end, so the gap of 70 degrees has to leave room for it.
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
  // The same bar as the plus's horizontal one, so the two signs line up when shown side by side.
  p.drawLine(QPointF(5, 12), QPointF(19, 12));
}

void drawLiveCheckbox(QPainter &p, const QRectF &r, const QColor &ink) {
  liveGlyph(p, r);
  livePicCheckbox(p, ink);
}

}  // namespace zq_kit_draw
