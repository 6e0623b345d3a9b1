#include "app/playback/screens/zq_record_bar_pictures.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <optional>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/panes/screens/zq_live_view_pictures.h"
#include "app/playback/zq_playback_speed.h"

namespace {

// Glyphs are drawn on a 24-unit square, scaled to the picture, as the live
// screen's are.
constexpr double kRecordPicUnits = 24.0;

enum class RecordPicDrawing {
  Speed,
  Play,
  Pause,
  LiveView,
  Segments,
  Calendar,
  Live,
  Search,
  Arrow,
  Check,
  Cross,
  Slider,
  Handle
};

struct RecordPicKind {
  const char *key;
  RecordPicDrawing drawing;
  // Speed: the text; Live: the live screen's picture that has the drawing.
  const char *text;
};

// Longer keys before the keys they start with. The speeds' pictures come
// from the speed table.
constexpr RecordPicKind kRecordPicKinds[] = {
    {"play_", RecordPicDrawing::Play, ""},
    {"pause_", RecordPicDrawing::Pause, ""},
    {"live_view1", RecordPicDrawing::LiveView, ""},
    {"split_recording", RecordPicDrawing::Segments, ""},
    {"time_select", RecordPicDrawing::Calendar, ""},
    {"timeline_zoom", RecordPicDrawing::Live, "zoom_normal"},
    {"alarm_", RecordPicDrawing::Live, "output_normal"},
    {"menu", RecordPicDrawing::Live, "btn_navigation_menu"},
    // The head bar's channel-list button.
    {"device_list", RecordPicDrawing::Live, "live_videoBarButton"},
    {"portrait_speaker_close", RecordPicDrawing::Live, "volume_close_normal"},
    // The pane's speaker mark (controls).
    {"speaker_ing", RecordPicDrawing::Live, "volume_normal"},
    // The channel picker's search icon and its record-type panel's arrow.
    {"search_2", RecordPicDrawing::Search, ""},
    {"箭头右", RecordPicDrawing::Arrow, "right"},
    {"箭头下", RecordPicDrawing::Arrow, "down"},
    // The segment playing screen's live button, zoom buttons and
    // landscape search button.
    {"live_view_", RecordPicDrawing::LiveView, ""},
    {"playback_timeline_zoom_handle", RecordPicDrawing::Handle, ""},
    {"playback_timeline_zoom", RecordPicDrawing::Live, "zoom_normal"},
    {"playback_cross_timeline_zoom", RecordPicDrawing::Live, "zoom_normal"},
    // The time-range chooser's OK button.
    {"split_timeline_ok", RecordPicDrawing::Check, ""},
    // The segment overview's strip panel, sliders, bar buttons and close.
    {"split_timeline_close", RecordPicDrawing::Cross, ""},
    {"split_timeline_sliders", RecordPicDrawing::Slider, ""},
    {"split_", RecordPicDrawing::Segments, ""},
    {"save_picture", RecordPicDrawing::Live, "portrait_snapshot_normal"},
    {"close", RecordPicDrawing::Cross, ""},
};

bool recordPicStartsWith(const std::string &text, const char *prefix) {
  return text.rfind(prefix, 0) == 0;
}

// The pictures on light ground: the portrait middle bar, the date chooser,
// the portrait speed strip, the portrait stream looks and the zoom button
// on the white portrait time bar.
bool recordPicOnLightGround(const std::string &name) {
  const bool land =
      name.find("land") != std::string::npos || name.find("Land") != std::string::npos;
  if (recordPicStartsWith(name, "portrait_")) return !land;
  for (const zq_playback::ZQPlaybackSpeed &speed : zq_playback::zqPlaybackSpeeds())
    if (name == speed.selectorNormal || name == speed.selectorSelected) return true;
  return name == "image_quality_fluency_normal1" || name == "_high_definition_normal_playback1" ||
         name == "alarm_normal1" || name == "time_select_normal1" ||
         name == "timeline_zoom_normal" || name == "playback_timeline_zoom_normal";
}

QColor recordPicColour(const std::string &name) {
  // The sliders stand over the strip on light and on dark ground alike.
  if (name.find("selected") != std::string::npos ||
      recordPicStartsWith(name, "split_timeline_sliders") ||
      recordPicStartsWith(name, "playback_timeline_zoom_handle")) {
    const QColor theme = themeColorWithName("navigation.backgroundcolor.portrait");
    return theme.alpha() ? theme : QColor(0x1b, 0x86, 0xfc);
  }
  if (name.find("disable") != std::string::npos) return QColor(0xb2, 0xb2, 0xb2);
  return recordPicOnLightGround(name) ? QColor(0x42, 0x42, 0x42) : QColor(Qt::white);
}

std::optional<RecordPicKind> recordPicKindOf(const std::string &name) {
  for (const zq_playback::ZQPlaybackSpeed &speed : zq_playback::zqPlaybackSpeeds())
    if (recordPicStartsWith(name, speed.stem) || name == speed.selectorNormal ||
        name == speed.selectorSelected)
      return RecordPicKind{speed.stem, RecordPicDrawing::Speed, speed.text};
  for (const RecordPicKind &kind : kRecordPicKinds)
    if (recordPicStartsWith(name, kind.key)) return kind;
  return std::nullopt;
}

// ---- drawing, in glyph units ----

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

// The zoom slider's scale over its whole column (`size`, not a square):
// a rounded column, light upright and dark turned, with the slider's
// track and a mark for each of its seven steps where the slider stands
// (18 x 100, one point right of the middle and 10 above it).
QPixmap recordPicZoomAxis(QSize size, bool land) {
  if (size.isEmpty()) size = QSize(30, 167);
  const qreal ratio = std::max<qreal>(1.0, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
  QPixmap picture(qCeil(size.width() * ratio), qCeil(size.height() * ratio));
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF column(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
  const double radius = column.width() / 2;
  p.setPen(land ? Qt::NoPen : QPen(QColor(0xde, 0xe2, 0xed), 1));
  p.setBrush(land ? QColor(0, 0, 0, 153) : QColor(Qt::white));
  p.drawRoundedRect(column, radius, radius);
  const QColor ink = land ? QColor(Qt::white) : QColor(0x9a, 0x9a, 0x9a);
  const double x = size.width() / 2.0 + 1, centre = size.height() / 2.0 - 10;
  // The handle's travel: the slider's length less the handle.
  const double top = centre - 50 + 9, bottom = centre + 50 - 9;
  if (bottom <= top) return picture;
  p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(x, top), QPointF(x, bottom));
  p.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::RoundCap));
  for (int step = 0; step <= 6; ++step) {
    const double y = bottom - (bottom - top) * step / 6;
    p.drawLine(QPointF(x - 5, y), QPointF(x - 2.5, y));
  }
  return picture;
}

// An open arrow head pointing right or down.
void recordPicArrow(QPainter &p, const QColor &c, bool down) {
  recordPicStroke(p, c, 2.2);
  if (down)
    p.drawPolyline(QPolygonF{{6, 9}, {12, 15}, {18, 9}});
  else
    p.drawPolyline(QPolygonF{{9, 6}, {15, 12}, {9, 18}});
}

// The live screen's drawing of `liveName`, in `colour`.
QPixmap recordPicFromLive(const std::string &liveName, QSize size, const QColor &colour) {
  QPixmap picture = zqLiveViewPicture(liveName, size);
  if (picture.isNull()) return picture;
  QPainter p(&picture);
  p.setCompositionMode(QPainter::CompositionMode_SourceIn);
  p.fillRect(QRectF(QPointF(0, 0), picture.deviceIndependentSize()), colour);
  return picture;
}

// A clear picture of `size` points at the screen's pixel ratio.
QPixmap recordPicBlank(QSize size) {
  const qreal ratio = std::max<qreal>(1.0, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
  QPixmap picture(qCeil(size.width() * ratio), qCeil(size.height() * ratio));
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  return picture;
}

}  // namespace

QPixmap zqRecordBarPicture(const std::string &name, QSize size) {
  if (recordPicStartsWith(name, "playback_timeline_zoom_axis"))
    return recordPicZoomAxis(size, false);
  if (recordPicStartsWith(name, "playback_cross_timeline_zoom_axis"))
    return recordPicZoomAxis(size, true);
  const QColor colour = recordPicColour(name);
  const std::optional<RecordPicKind> kind = recordPicKindOf(name);
  if (!kind) return recordPicFromLive(name, size, colour);
  if (kind->drawing == RecordPicDrawing::Live) return recordPicFromLive(kind->text, size, colour);
  if (size.isEmpty()) size = QSize(44, 44);
  QPixmap picture = recordPicBlank(size);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const double side = std::min(size.width(), size.height()) * 0.6;
  p.translate(size.width() / 2.0, size.height() / 2.0);
  p.scale(side / kRecordPicUnits, side / kRecordPicUnits);
  p.translate(-kRecordPicUnits / 2, -kRecordPicUnits / 2);
  switch (kind->drawing) {
    case RecordPicDrawing::Speed: recordPicSpeed(p, colour, kind->text); break;
    case RecordPicDrawing::Play: recordPicPlay(p, colour); break;
    case RecordPicDrawing::Pause: recordPicPause(p, colour); break;
    case RecordPicDrawing::LiveView: recordPicLiveView(p, colour); break;
    case RecordPicDrawing::Segments: recordPicSegments(p, colour); break;
    case RecordPicDrawing::Calendar: recordPicCalendar(p, colour); break;
    case RecordPicDrawing::Live: break;
    case RecordPicDrawing::Search: recordPicSearch(p, colour); break;
    case RecordPicDrawing::Arrow:
      recordPicArrow(p, colour, std::string(kind->text) == "down");
      break;
    case RecordPicDrawing::Check: recordPicCheck(p, colour); break;
    case RecordPicDrawing::Cross: recordPicCross(p, colour); break;
    case RecordPicDrawing::Slider: recordPicSlider(p, colour); break;
    case RecordPicDrawing::Handle: recordPicHandle(p, colour); break;
  }
  return picture;
}

const std::vector<std::string> &zqRecordBarPictureNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out = {
        // Tool set.
        "videotape_normal_land", "portrait_videotape_normal", "videotape_selected_land",
        "portrait_videotape_selected", "snapshot_normal_land", "portrait_snapshot_normal",
        "snapshot_selected_land", "portrait_snapshot_selected", "volume_close_normal_land",
        "portrait_volume_close_normal", "portrait_volume_selected_land", "portrait_volume_selected",
        "portrait_speaker_close_disable", "live_view1_normal_land", "live_view1_normal",
        "live_view1_selected_land", "live_view1_selected", "live_view1_disable",
        "split_recording_normal_land", "split_recording_normal", "split_recording_selected_land",
        "split_recording_selected", "split_recording_disable_land", "split_recording_disable",
        "alarm_normal2", "alarm_normal1", "picture4_portrait_normal", "picture4_portrait_selected",
        "portrait_picture4_normal", "picture1_portrait_normal", "picture1_portrait_selected",
        "portrait_picture1_normal", "time_select_normal1", "time_select_normal2", "resume_normal_1",
        "resume_selected_1", "resume_normal", "resume_selected", "off_all_normal_land",
        "off_all_selected_1", "off_all_normal", "off_all_selected", "play_normal_section_Land",
        "play_selected_section_Land", "play_disable_section_Land", "play_normal", "play_selected",
        "play_disable", "pause_normal_section_Land", "pause_selected_section_Land",
        "pause_disable_section_Land", "pause_normal", "pause_selected", "pause_disable",
        "_high_definition_playback1", "_high_definition_normal_playback1", "image_quality_fluency1",
        "image_quality_fluency_normal1",
        // Head bar, zoom button, date chooser, delete area.
        "return", "menu", "device_list", "live_videoBarButton", "rotate_canvas", "eyefish_normal",
        "eyefish_selected", "timeline_zoom_normal", "timeline_zoom_selected",
        "timeline_zoom_normal_land", "delete_camera_1", "delete_camera_3",
        // The pane's speaker mark (controls).
        "speaker_ing",
        // The time-range chooser's OK button.
        "split_timeline_ok_normal",
        // The segment overview's.
        "close", "split_normal", "split_selected", "split_disable", "split_normal_Land",
        "split_selected_Land", "split_disable_Land", "play_normal_Land", "play_selected_Land",
        "play_disable_Land", "save_picture_normal", "save_picture_selected", "save_picture_disable",
        "save_picture_normal_Land", "save_picture_selected_Land", "save_picture_disable_Land",
        "split_timeline_sliders1", "split_timeline_sliders2", "split_timeline_close_normal",
        "split_timeline_close_selected", "split_timeline_ok_selectde"};
    // The tool set's speed button and the selector.
    for (const zq_playback::ZQPlaybackSpeed &speed : zq_playback::zqPlaybackSpeeds()) {
      for (const char *state : {"normal", "selected", "disable"})
        for (bool land : {false, true})
          out.push_back(zq_playback::zqPlaybackSpeedPicture(speed, state, land));
      out.insert(out.end(), {speed.selectorNormal, speed.selectorSelected});
    }
    // The channel picker's.
    for (const char *name : {"search_2", "箭头右", "箭头下"}) out.push_back(name);
    // The segment playing screen's.
    for (const char *name :
         {"volume_selected_section_Land", "live_view_normal_section_Land",
          "live_view_selected_section_Land", "live_view_disable_section_Land",
          "playback_timeline_zoom_normal", "playback_timeline_zoom_selected",
          "playback_cross_timeline_zoom_normal", "playback_cross_timeline_zoom_selected",
          "playback_timeline_zoom_axis3", "playback_cross_timeline_zoom_axis",
          "playback_timeline_zoom_handle", "time_select_normal_section_Land",
          "time_select_selected_section_Land", "time_select_selected"})
      out.push_back(name);
    return out;
  }();
  return names;
}

void zqRecordSetButtonImage(QPushButton *button, ZQControlState state, const std::string &name,
                            bool theme) {
  if (!button) return;
  // The property names the live screen's buttons keep theirs under.
  const char *property = state == ZQControlState::Normal        ? "image.0"
                         : state == ZQControlState::Highlighted ? "image.1"
                         : state == ZQControlState::Disabled    ? "image.2"
                                                                : "image.4";
  button->setProperty(property, QString::fromStdString(name));
  QPixmap picture;
  if (!name.empty()) {
    picture = theme ? themeImageWithName(QString::fromStdString(name))
                    : ::imageNamed(QString::fromStdString(name));
    if (picture.isNull()) {
      picture = zqRecordBarPicture(name);
      if (!picture.isNull()) {
        QSize icon = picture.deviceIndependentSize().toSize();
        const int side = std::min(button->width(), button->height());
        if (!button->size().isEmpty() && side < icon.width()) icon = QSize(side, side);
        button->setIconSize(icon);
      }
    }
  }
  ZQButtonCategory::setImage(button, picture, state);
}
