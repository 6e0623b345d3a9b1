#include "app/panes/screens/zq_live_view_pictures.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <optional>

#include "app/kit/screens/zq_kit_colors.h"

namespace {

// Glyphs are drawn on a 24-unit square, scaled to the picture.
constexpr double kLivePicUnits = 24.0;

enum class LivePicConcept {
  Snapshot,
  Record,
  AddVideo,
  Grid,
  Sound,
  SoundOff,
  Ptz,
  Favorites,
  Talk,
  TalkOff,
  TalkDevice,
  Output,
  Resume,
  OffAll,
  Adjust,
  Gear,
  Quality,
  Custom,
  Dustbin,
  DustbinOpen,
  Back,
  Menu,
  FullScreen,
  FishEye,
  Playback,
  Zoom,
  Focus,
  PresetAdd,
  Preset,
  Plus,
  Minus,
  Checkbox,
};

struct LivePicKind {
  const char *key;
  LivePicConcept drawing;
  const char *letters = "";
};

// Longer keys before the keys they start with.
constexpr LivePicKind kLivePicKinds[] = {
    {"snapshot", LivePicConcept::Snapshot},
    {"videotape", LivePicConcept::Record},
    {"live_videoBarButton", LivePicConcept::AddVideo},
    {"volume_close", LivePicConcept::SoundOff},
    {"volume", LivePicConcept::Sound},
    {"PTZ", LivePicConcept::Ptz},
    {"pzt", LivePicConcept::Ptz},
    {"favorites", LivePicConcept::Favorites},
    {"intercom_close", LivePicConcept::TalkOff},
    {"intercom_decive", LivePicConcept::TalkDevice},
    {"intercom", LivePicConcept::Talk},
    {"output", LivePicConcept::Output},
    {"resume", LivePicConcept::Resume},
    {"off_all", LivePicConcept::OffAll},
    {"adjust", LivePicConcept::Adjust},
    {"remote_configuration", LivePicConcept::Gear},
    {"high_definition", LivePicConcept::Quality, "HD"},
    {"image_quality_standard_definition", LivePicConcept::Quality, "SD"},
    {"image_quality_fluency", LivePicConcept::Quality, "LD"},
    {"custom", LivePicConcept::Custom},
    {"delete_camera_1", LivePicConcept::Dustbin},
    {"delete_camera_3", LivePicConcept::DustbinOpen},
    {"return", LivePicConcept::Back},
    {"btn_navigation_menu", LivePicConcept::Menu},
    {"rotate_canvas", LivePicConcept::FullScreen},
    {"eyefish", LivePicConcept::FishEye},
    {"playback1", LivePicConcept::Playback},
    {"zoom", LivePicConcept::Zoom},
    {"focus", LivePicConcept::Focus},
    {"preset_add", LivePicConcept::PresetAdd},
    {"preset", LivePicConcept::Preset},
    {"ptz_zoom-in", LivePicConcept::Plus},
    {"ptz_zoom-out", LivePicConcept::Minus},
    {"ptz_edit", LivePicConcept::Custom},
    {"basic_checkbox_checked", LivePicConcept::Checkbox},
};

// Pane-count grids: columns x rows of one page in portrait.
struct LivePicGrid {
  int count, columns, rows;
};
constexpr LivePicGrid kLivePicGrids[] = {{1, 1, 1}, {4, 2, 2},  {6, 2, 3},
                                         {9, 3, 3}, {12, 3, 4}, {16, 4, 4}};

struct LivePicSpec {
  LivePicConcept drawing;
  const char *letters = "";
  LivePicGrid grid{};
  QColor colour;
};

bool livePicStartsWith(const std::string &text, const std::string &prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool livePicEndsWith(const std::string &text, const std::string &suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// What follows the drawing's key: nothing, a state part ("_normal", ...) or the
// landscape sets' trailing "1".
bool livePicTailOk(const std::string &tail) {
  return tail.empty() || tail[0] == '_' || tail == "1" || livePicStartsWith(tail, "1_");
}

// The buttons of the white portrait bars: the middle bar ("portrait_..."
// outside the landscape sets, the stream button's "..._normal1"), the
// pane-count and stream choosers of the light pop-over, and the round white
// image-settings button. Every other bar is dark or the theme's colour.
bool livePicOnWhiteBar(const std::string &name) {
  const bool land =
      name.find("land") != std::string::npos || name.find("Land") != std::string::npos;
  // The PTZ tool bar is white in portrait: its plain "..._normal" pictures.
  static const char *const kPtzPortrait[] = {"zoom_normal",       "focus_normal",
                                             "preset_add_normal", "preset_normal",
                                             "ptz_edit",          "basic_checkbox_checked"};
  for (const char *ptz : kPtzPortrait)
    if (name == ptz) return true;
  return (livePicStartsWith(name, "portrait_") && !land) || livePicEndsWith(name, "_normal1") ||
         livePicEndsWith(name, "_portrait") || name == "adjust";
}

QColor livePicColour(const std::string &name) {
  if (name.find("selected") != std::string::npos) {
    const QColor theme = themeColorWithName("navigation.backgroundcolor.portrait");
    return theme.alpha() ? theme : QColor(0x1b, 0x86, 0xfc);
  }
  if (name.find("disable") != std::string::npos) return QColor(0xb2, 0xb2, 0xb2);
  return livePicOnWhiteBar(name) ? QColor(0x42, 0x42, 0x42) : QColor(Qt::white);
}

std::optional<LivePicSpec> livePicSpecOf(std::string name) {
  if (livePicEndsWith(name, ".png")) name.resize(name.size() - 4);
  std::string core = name;
  if (livePicStartsWith(core, "portrait_")) core.erase(0, 9);
  if (livePicStartsWith(core, "_")) core.erase(0, 1);
  LivePicSpec spec{};
  spec.colour = livePicColour(name);
  if (livePicStartsWith(core, "picture")) {
    size_t end = 7;
    while (end < core.size() && std::isdigit(static_cast<unsigned char>(core[end]))) ++end;
    const int count = end > 7 && end - 7 <= 2 ? std::stoi(core.substr(7, end - 7)) : 0;
    for (const LivePicGrid &grid : kLivePicGrids) {
      if (grid.count != count || !livePicTailOk(core.substr(end))) continue;
      spec.drawing = LivePicConcept::Grid;
      spec.grid = grid;
      return spec;
    }
    return std::nullopt;
  }
  for (const LivePicKind &kind : kLivePicKinds) {
    if (!livePicStartsWith(core, kind.key) || !livePicTailOk(core.substr(std::strlen(kind.key))))
      continue;
    spec.drawing = kind.drawing;
    spec.letters = kind.letters;
    return spec;
  }
  return std::nullopt;
}

// ---- drawing, in glyph units ----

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

void livePicGrid(QPainter &p, const QColor &c, const LivePicGrid &grid) {
  const QRectF frame(3, 3, 18, 18);
  livePicStroke(p, c, 1.8);
  p.drawRoundedRect(frame, 2, 2);
  for (int k = 1; k < grid.columns; ++k) {
    const double x = frame.left() + frame.width() * k / grid.columns;
    p.drawLine(QPointF(x, frame.top()), QPointF(x, frame.bottom()));
  }
  for (int k = 1; k < grid.rows; ++k) {
    const double y = frame.top() + frame.height() * k / grid.rows;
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
void livePicTalk(QPainter &p, const QColor &c, LivePicConcept drawing) {
  if (drawing == LivePicConcept::TalkDevice) {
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
  if (drawing == LivePicConcept::TalkOff) p.drawLine(QPointF(4.5, 3.5), QPointF(19.5, 20.5));
  if (drawing != LivePicConcept::Talk) return;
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

void livePicDraw(QPainter &p, const LivePicSpec &spec) {
  const QColor &c = spec.colour;
  switch (spec.drawing) {
    case LivePicConcept::Snapshot: livePicCamera(p, c); break;
    case LivePicConcept::Record: livePicCamcorder(p, c, false); break;
    case LivePicConcept::AddVideo: livePicCamcorder(p, c, true); break;
    case LivePicConcept::Grid: livePicGrid(p, c, spec.grid); break;
    case LivePicConcept::Sound: livePicSpeaker(p, c, true); break;
    case LivePicConcept::SoundOff: livePicSpeaker(p, c, false); break;
    case LivePicConcept::Ptz: livePicPtz(p, c); break;
    case LivePicConcept::Favorites: livePicStar(p, c); break;
    case LivePicConcept::Talk:
    case LivePicConcept::TalkOff:
    case LivePicConcept::TalkDevice: livePicTalk(p, c, spec.drawing); break;
    case LivePicConcept::Output: livePicBell(p, c); break;
    case LivePicConcept::Resume:
      livePicStroke(p, c);
      livePicArcArrow(p, c, {12, 12.5}, 8.5, 60, -300);
      break;
    case LivePicConcept::OffAll: livePicPower(p, c); break;
    case LivePicConcept::Adjust: livePicSliders(p, c); break;
    case LivePicConcept::Gear: livePicGear(p, c); break;
    case LivePicConcept::Quality: livePicQuality(p, c, spec.letters); break;
    case LivePicConcept::Custom: livePicPencil(p, c); break;
    case LivePicConcept::Dustbin: livePicDustbin(p, c, false); break;
    case LivePicConcept::DustbinOpen: livePicDustbin(p, c, true); break;
    case LivePicConcept::Back:
      livePicStroke(p, c, 2.4);
      p.drawPolyline(QPolygonF{{15.5, 4}, {7.5, 12}, {15.5, 20}});
      break;
    case LivePicConcept::Menu:
      livePicStroke(p, c, 2.2);
      for (double y : {6.0, 12.0, 18.0}) p.drawLine(QPointF(4, y), QPointF(20, y));
      break;
    case LivePicConcept::FullScreen: livePicFullScreen(p, c); break;
    case LivePicConcept::FishEye: livePicFishEye(p, c); break;
    case LivePicConcept::Playback: livePicPlayback(p, c); break;
    case LivePicConcept::Zoom: livePicZoom(p, c); break;
    case LivePicConcept::Focus: livePicFocus(p, c); break;
    case LivePicConcept::PresetAdd: livePicPin(p, c, true); break;
    case LivePicConcept::Preset: livePicPin(p, c, false); break;
    case LivePicConcept::Plus:
    case LivePicConcept::Minus:
      livePicStroke(p, c, 2.4);
      p.drawLine(QPointF(5, 12), QPointF(19, 12));
      if (spec.drawing == LivePicConcept::Plus) p.drawLine(QPointF(12, 5), QPointF(12, 19));
      break;
    case LivePicConcept::Checkbox: livePicCheckbox(p, c); break;
  }
}

}  // namespace

QPixmap zqLiveViewPicture(const std::string &name, QSize size) {
  const std::optional<LivePicSpec> spec = livePicSpecOf(name);
  if (!spec) return {};
  const bool chooser = spec->drawing == LivePicConcept::Grid;
  if (size.isEmpty()) size = chooser ? QSize(30, 30) : QSize(44, 44);
  const qreal ratio = std::max<qreal>(1.0, qGuiApp->devicePixelRatio());
  QPixmap picture(qCeil(size.width() * ratio), qCeil(size.height() * ratio));
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const double side = std::min(size.width(), size.height()) * (chooser ? 0.72 : 0.6);
  p.translate(size.width() / 2.0, size.height() / 2.0);
  p.scale(side / kLivePicUnits, side / kLivePicUnits);
  p.translate(-kLivePicUnits / 2, -kLivePicUnits / 2);
  livePicDraw(p, *spec);
  return picture;
}

const std::vector<std::string> &zqLiveViewPictureNames() {
  static const std::vector<std::string> names = {
      // Pane-count button and its choices.
      "portrait_picture1_normal", "portrait_picture4_normal", "portrait_picture6_normal",
      "portrait_picture9_normal", "portrait_picture12_normal", "portrait_picture16_normal",
      "picture1_portrait_normal", "picture1_portrait_selected", "picture4_portrait_normal",
      "picture4_portrait_selected", "picture6_portrait_normal", "picture6_portrait_selected",
      "picture9_portrait_normal", "picture9_portrait_selected", "picture12_portrait_normal",
      "picture12_portrait_selected", "picture16_portrait_normal", "picture16_portrait_selected",
      "portrait_picture1_normal1", "portrait_picture1_selected1", "portrait_picture4_normal1",
      "portrait_picture4_selected1", "portrait_picture6_normal1", "portrait_picture6_selected1",
      "portrait_picture9_normal1", "portrait_picture9_selected1", "portrait_picture9_selected",
      "portrait_picture12_normal1", "portrait_picture12_selected1", "portrait_picture16_normal1",
      "portrait_picture16_selected1",
      // The dustbin of a dragged pane.
      "delete_camera_1.png", "delete_camera_3.png",
      // Head bar.
      "btn_navigation_menu", "return", "live_videoBarButton", "rotate_canvas", "eyefish_normal",
      "eyefish_selected",
      // Bottom view and head-bar tools.
      "adjust", "adjust_disable", "adjust1", "adjust_disable1", "remote_configuration_selected",
      "remote_configuration_disable", "remote_configuration1", "remote_configuration_disable1",
      // Tool buttons.
      "portrait_videotape_normal", "portrait_videotape_selected", "videotape_normal_land",
      "videotape_selected_land", "portrait_snapshot_normal", "portrait_snapshot_selected",
      "snapshot_normal_land", "snapshot_selected_land", "portrait_volume_close_normal",
      "portrait_volume_close_selected", "portrait_volume_close_selected_land",
      "volume_close_normal_land", "portrait_volume_selected", "portrait_volume_selected_land",
      "volume_selected_section_Land", "output_normal", "output_selected", "output_normal_land",
      "output_selected_land", "PTZ_normal", "pzt_selected", "PTZ_disable", "PTZ_normal_land",
      "pzt_selected_land", "PTZ_disable_land", "favorites_normal", "favorites_selected",
      "favorites_normal_land", "favorites_selected_land", "intercom_close_normal",
      "intercom_close_selected", "intercom_close_normal_land", "intercom_close_selected_land",
      "intercom_normal_fullScreen", "intercom_selected", "intercom_selected_land",
      "intercom_decive_selected", "intercom_decive_selected_land", "playback1_normal",
      "playback1_selected", "resume_normal", "resume_selected", "resume_normal_1",
      "resume_selected_1", "off_all_normal", "off_all_selected", "off_all_normal_land",
      "off_all_selected_1",
      // Stream button and choices.
      "_high_definition1", "_high_definition_normal1", "image_quality_standard_definition1",
      "image_quality_standard_definition_normal1", "image_quality_fluency1",
      "image_quality_fluency_normal1", "custom_normal", "custom_normal_portrait",
      "custom_suspended_normal", "custom_selected", "custom_disable",
      // PTZ tool bar, zoom box and preset sheet.
      "zoom_normal", "focus_normal", "preset_add_normal", "preset_normal", "zoom_suspend_normal",
      "focus_suspend_normal", "preset_add_landscaped_normal", "preset_suspend_normal",
      "zoom_selected", "focus_selected", "preset_add_selected", "preset_selected", "zoom_selected1",
      "focus_selected1", "preset_add_selected1", "preset_selected1", "ptz_zoom-in", "ptz_zoom-out",
      "ptz_edit", "basic_checkbox_checked"};
  return names;
}
