/*
 * Turns a picture name into a pixmap drawn in code and puts such pictures on buttons. A name is
 * read twice: its start selects a drawing, from the playback speed table first and then from
 * kRecordPicKinds, while the words inside it select the colour. The drawing comes either from the
 * kit's icons or from the live screen's picture, recoloured. zqRecordSetButtonImage asks the theme
 * or the bundle first and falls back to zqRecordBarPicture. Nothing drawn is cached here; only the
 * list of names is kept between calls.
 */
#include "app/playback/widgets/zq_record_bar_pictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/panes/screens/zq_live_view_pictures.h"
#include "app/playback/zq_playback_speed.h"

namespace {

// The shapes a name can stand for. All but Live map to a kit icon in recordPicIcon; Live means the
// live screen's own drawing is fetched and recoloured instead.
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

// One rule for names: the drawing used for those that begin with `key`. The state and the ground
// are left out of the key because recordPicColour reads them from the full name. For Arrow, `text`
// gives the direction.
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

// With a start position of 0, rfind can match only at the very beginning, so this does not search
// the rest of the text.
bool recordPicStartsWith(const std::string &text, const char *prefix) {
  return text.rfind(prefix, 0) == 0;
}

// The pictures on light ground: the portrait middle bar, the date chooser,
// the portrait speed strip, the portrait stream looks and the zoom button
// on the white portrait time bar.
bool recordPicOnLightGround(const std::string &name) {
  // Both spellings occur, as in "videotape_normal_land" and "play_normal_section_Land", and find
  // is case-sensitive.
  const bool land =
      name.find("land") != std::string::npos || name.find("Land") != std::string::npos;
  // A "portrait_" name is settled here and never reaches the exact names below. The land mark wins
  // over the prefix: "portrait_volume_selected_land" counts as dark ground.
  if (recordPicStartsWith(name, "portrait_")) return !land;
  for (const zq_playback::ZQPlaybackSpeed &speed : zq_playback::zqPlaybackSpeeds())
    if (name == speed.selectorNormal || name == speed.selectorSelected) return true;
  // These are whole names, not prefixes, since their close relatives lie on dark ground:
  // "alarm_normal1" is light but "alarm_normal2" is dark, and "timeline_zoom_normal" is light but
  // "timeline_zoom_normal_land" is dark.
  return name == "image_quality_fluency_normal1" || name == "_high_definition_normal_playback1" ||
         name == "alarm_normal1" || name == "time_select_normal1" ||
         name == "timeline_zoom_normal" || name == "playback_timeline_zoom_normal";
}

// Picks the one colour a picture is drawn in. The tests run in order of precedence: selected, then
// disabled, then the ground. So "portrait_speaker_close_disable" is grey although its prefix puts
// it on light ground.
QColor recordPicColour(const std::string &name) {
  // The sliders stand over the strip on light and on dark ground alike.
  if (name.find("selected") != std::string::npos ||
      recordPicStartsWith(name, "split_timeline_sliders") ||
      recordPicStartsWith(name, "playback_timeline_zoom_handle")) {
    const QColor theme = themeColorWithName("navigation.backgroundcolor.portrait");
    // A fully transparent theme colour counts as no colour; drawing with it would leave the
    // picture invisible, so the kit's blue takes its place.
    return theme.alpha() ? theme : ZQKitStyle::colour(ZQKitPalette::kThemeBlue);
  }
  if (name.find("disable") != std::string::npos) return ZQKitStyle::colour(ZQKitPalette::kFaint);
  return recordPicOnLightGround(name) ? ZQKitStyle::colour(ZQKitPalette::kListText)
                                      : ZQKitStyle::colour(ZQKitPalette::kWhite);
}

// Finds the drawing for a name; the first match wins, and the speeds are tried before the table.
// The result holds bare pointers to the key and the text, so the strings of the speed table must
// outlive it.
std::optional<RecordPicKind> recordPicKindOf(const std::string &name) {
  for (const zq_playback::ZQPlaybackSpeed &speed : zq_playback::zqPlaybackSpeeds())
    if (recordPicStartsWith(name, speed.stem) || name == speed.selectorNormal ||
        name == speed.selectorSelected)
      return RecordPicKind{speed.stem, RecordPicDrawing::Speed, speed.text};
  // The order of the table matters here. "split_timeline_close_normal" also begins with "split_"
  // and would come out as the segments drawing if that key stood earlier. "play_" does not catch
  // "playback_..." names, because the underscore has to match too.
  for (const RecordPicKind &kind : kRecordPicKinds)
    if (recordPicStartsWith(name, kind.key)) return kind;
  return std::nullopt;
}

// The live screen's drawing of `liveName`, in `colour`.
QPixmap recordPicFromLive(const std::string &liveName, QSize size, const QColor &colour) {
  QPixmap picture = zqLiveViewPicture(liveName, size);
  // A name the live screen cannot draw ends here as a null picture, which callers take to mean
  // unknown. A painter cannot be opened on a null pixmap either.
  if (picture.isNull()) return picture;
  QPainter p(&picture);
  // SourceIn keeps the alpha already in the picture and replaces its colour, so the shape and its
  // soft edges survive the fill below.
  p.setCompositionMode(QPainter::CompositionMode_SourceIn);
  // The painter works in logical units, so the rectangle uses the size without the pixel ratio: a
  // 88 pixel wide picture at ratio 2 is filled over 44 units.
  p.fillRect(QRectF(QPointF(0, 0), picture.deviceIndependentSize()), colour);
  return picture;
}

// The screen's pixel ratio, at least one.
qreal recordPicRatio() { return std::max<qreal>(1.0, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0); }

// The kit's drawing of a speed's text.
ZQKitIcon recordPicSpeedIcon(const char *text) {
  // The texts must equal those of the speed table character for character, because they are
  // compared as strings. A speed added there needs a row here, or it shows the 1X icon.
  static const std::pair<const char *, ZQKitIcon> kSpeeds[] = {
      {"1/4X", ZQKitIcon::kRecordSpeedQuarter},
      {"1/2X", ZQKitIcon::kRecordSpeedHalf},
      {"1X", ZQKitIcon::kRecordSpeedOne},
      {"2X", ZQKitIcon::kRecordSpeedTwo},
      {"4X", ZQKitIcon::kRecordSpeedFour}};
  for (const auto &[speed, icon] : kSpeeds)
    if (std::strcmp(speed, text) == 0) return icon;
  return ZQKitIcon::kRecordSpeedOne;
}

// Maps a kind to its kit icon, with `text` deciding between the variants of Speed and Arrow. The
// caller must deal with Live beforehand, since it has no icon here.
ZQKitIcon recordPicIcon(const RecordPicKind &kind) {
  switch (kind.drawing) {
    case RecordPicDrawing::Speed: return recordPicSpeedIcon(kind.text);
    case RecordPicDrawing::Play: return ZQKitIcon::kRecordPlay;
    case RecordPicDrawing::Pause: return ZQKitIcon::kRecordPause;
    case RecordPicDrawing::LiveView: return ZQKitIcon::kRecordLiveView;
    case RecordPicDrawing::Segments: return ZQKitIcon::kRecordSegments;
    case RecordPicDrawing::Calendar: return ZQKitIcon::kRecordCalendar;
    case RecordPicDrawing::Search: return ZQKitIcon::kRecordSearch;
    case RecordPicDrawing::Arrow:
      return std::string(kind.text) == "down" ? ZQKitIcon::kRecordArrowDown
                                              : ZQKitIcon::kRecordArrowRight;
    case RecordPicDrawing::Check: return ZQKitIcon::kRecordCheck;
    case RecordPicDrawing::Cross: return ZQKitIcon::kRecordCross;
    case RecordPicDrawing::Slider: return ZQKitIcon::kRecordSlider;
    case RecordPicDrawing::Handle: return ZQKitIcon::kRecordHandle;
    // Live leaves the switch and gets the play icon below, which only serves to give every path a
    // return value. With no default label, a compiler can warn about an enumerator that has no
    // case.
    case RecordPicDrawing::Live: break;
  }
  return ZQKitIcon::kRecordPlay;
}

// The zoom slider's scale over its whole column (`size`, not a square),
// light upright and dark turned.
QPixmap recordPicZoomAxis(QSize size, bool land) {
  // QSize counts as empty when either side is zero or less, so a size with just one side given is
  // replaced as a whole.
  if (size.isEmpty()) size = QSize(30, 167);
  return ZQKitPictures::icon(
      land ? ZQKitIcon::kRecordZoomAxisDark : ZQKitIcon::kRecordZoomAxis, size,
      land ? ZQKitStyle::colour(ZQKitPalette::kWhite) : ZQKitStyle::colour(ZQKitPalette::kMarkGrey),
      recordPicRatio());
}

}  // namespace

// Draws the picture of `name`, or returns null when neither the tables nor the live screen know
// it. For example "pause_disable" matches "pause_" and contains "disable", so it becomes the pause
// icon in the faint colour.
QPixmap zqRecordBarPicture(const std::string &name, QSize size) {
  // The axis names are taken out first because they also begin with the keys of the zoom buttons:
  // "playback_timeline_zoom_axis3" would otherwise match "playback_timeline_zoom" and get the
  // button's drawing.
  if (recordPicStartsWith(name, "playback_timeline_zoom_axis"))
    return recordPicZoomAxis(size, false);
  if (recordPicStartsWith(name, "playback_cross_timeline_zoom_axis"))
    return recordPicZoomAxis(size, true);
  const QColor colour = recordPicColour(name);
  const std::optional<RecordPicKind> kind = recordPicKindOf(name);
  // A name without a rule is passed on unchanged, which is how "portrait_snapshot_normal" reaches
  // the live screen's drawing. The colour still follows this screen's rules.
  if (!kind) return recordPicFromLive(name, size, colour);
  if (kind->drawing == RecordPicDrawing::Live) return recordPicFromLive(kind->text, size, colour);
  // This default covers only the kit's icons; the live drawings above receive an empty size as it
  // is.
  if (size.isEmpty()) size = QSize(44, 44);
  return ZQKitPictures::icon(recordPicIcon(*kind), size, colour, recordPicRatio());
}

// The list is built on the first call and kept until the program ends, so the returned reference
// stays valid. The tests draw each name in it, so an entry that yields no picture makes them fail.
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
      // Three states on two grounds make six names for a speed, and the selector's pair below
      // brings it to eight.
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

// Sets the picture of one state and leaves the other states' names alone. An empty name stores an
// empty property and hands over a null picture, which clears that state.
void zqRecordSetButtonImage(QPushButton *button, ZQControlState state, const std::string &name,
                            bool theme) {
  if (!button) return;
  // The property names the live screen's buttons keep theirs under.
  const char *property = state == ZQControlState::Normal        ? "image.0"
                         : state == ZQControlState::Highlighted ? "image.1"
                         : state == ZQControlState::Disabled    ? "image.2"
                                                                : "image.4";
  // The name is stored before any lookup, so it can be read back even when no picture is found.
  button->setProperty(property, QString::fromStdString(name));
  QPixmap picture;
  if (!name.empty()) {
    picture = theme ? themeImageWithName(QString::fromStdString(name))
                    : ::imageNamed(QString::fromStdString(name));
    if (picture.isNull()) {
      // No size is passed, so a kit icon arrives at 44 by 44 and is fitted to the button through
      // the icon size below.
      picture = zqRecordBarPicture(name);
      if (!picture.isNull()) {
        QSize icon = picture.deviceIndependentSize().toSize();
        const int side = std::min(button->width(), button->height());
        // The icon shrinks to the button's shorter side but never grows. On a 36 by 50 button a 44
        // icon becomes 36 by 36; on a 60 by 50 button it stays at 44. A button with an empty size
        // has nothing to fit to, so the picture's own size is used.
        if (!button->size().isEmpty() && side < icon.width()) icon = QSize(side, side);
        // A QPushButton has one icon size for all its states, so the last drawn picture set
        // decides it. Pictures from the theme or the bundle leave it as it was.
        button->setIconSize(icon);
      }
    }
  }
  ZQButtonCategory::setImage(button, picture, state);
}
