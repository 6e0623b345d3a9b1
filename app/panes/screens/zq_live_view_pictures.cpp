/*
 * Turns a picture name into a drawing, a colour and a default size, then has the kit draw it.
 * zqLiveViewPicture passes the name to livePicSpecOf, which strips the decorations around the key
 * and looks up what is left, first among the pane-count grids and then among the other kinds. The
 * colour is worked out apart from the drawing, from the state words and bar marks in the name.
 * Nothing is cached: the tables are constant and each call draws again. A new picture needs a row
 * in a table and its name in the list at the end.
 */
#include "app/panes/screens/zq_live_view_pictures.h"

#include <QGuiApplication>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"

namespace {

// One row of the lookup: a name that starts with the key gets the drawing, if livePicTailOk
// accepts the rest. Several keys may share a drawing, as "PTZ" and "pzt" do.
struct LivePicKind {
  // Compared case-sensitively with the name after its "portrait_" and "_" prefixes are gone, so a
  // key must not begin with either.
  const char *key;
  ZQKitIcon drawing;
};

// Longer keys before the keys they start with.
constexpr LivePicKind kLivePicKinds[] = {
    {"snapshot", ZQKitIcon::kLiveSnapshot},
    {"videotape", ZQKitIcon::kLiveRecord},
    {"live_videoBarButton", ZQKitIcon::kLiveAddVideo},
    {"volume_close", ZQKitIcon::kLiveSoundOff},
    {"volume", ZQKitIcon::kLiveSound},
    {"PTZ", ZQKitIcon::kLivePtz},
    {"pzt", ZQKitIcon::kLivePtz},
    {"favorites", ZQKitIcon::kLiveFavorites},
    {"intercom_close", ZQKitIcon::kLiveTalkOff},
    {"intercom_decive", ZQKitIcon::kLiveTalkDevice},
    {"intercom", ZQKitIcon::kLiveTalk},
    {"output", ZQKitIcon::kLiveOutput},
    {"resume", ZQKitIcon::kLiveResume},
    {"off_all", ZQKitIcon::kLiveOffAll},
    {"adjust", ZQKitIcon::kLiveAdjust},
    {"remote_configuration", ZQKitIcon::kLiveGear},
    {"high_definition", ZQKitIcon::kLiveQualityHd},
    {"image_quality_standard_definition", ZQKitIcon::kLiveQualitySd},
    {"image_quality_fluency", ZQKitIcon::kLiveQualityLd},
    {"custom", ZQKitIcon::kLiveCustom},
    {"delete_camera_1", ZQKitIcon::kLiveDustbin},
    {"delete_camera_3", ZQKitIcon::kLiveDustbinOpen},
    {"return", ZQKitIcon::kLiveBack},
    {"btn_navigation_menu", ZQKitIcon::kLiveMenu},
    {"rotate_canvas", ZQKitIcon::kLiveFullScreen},
    {"eyefish", ZQKitIcon::kLiveFishEye},
    {"playback1", ZQKitIcon::kLivePlayback},
    {"zoom", ZQKitIcon::kLiveZoom},
    {"focus", ZQKitIcon::kLiveFocus},
    {"preset_add", ZQKitIcon::kLivePresetAdd},
    {"preset", ZQKitIcon::kLivePreset},
    {"ptz_zoom-in", ZQKitIcon::kLivePlus},
    {"ptz_zoom-out", ZQKitIcon::kLiveMinus},
    {"ptz_edit", ZQKitIcon::kLiveCustom},
    {"basic_checkbox_checked", ZQKitIcon::kLiveCheckbox},
    // The pane's own marks and its error cover's retry.
    {"live_refresh", ZQKitIcon::kPaneRetry},
    {"live_full_screen", ZQKitIcon::kLiveFullScreen},
    {"speaker_ing", ZQKitIcon::kLiveSound},
    {"talk_back", ZQKitIcon::kLiveTalk},
};

// Pane-count grids, the kit's drawing of each count's page in portrait.
struct LivePicGrid {
  // Must equal the number in the name exactly; a count without a row here, such as 7, gives no
  // picture.
  int count;
  ZQKitIcon drawing;
};
// Counts have at most two digits, the longest number livePicSpecOf reads.
constexpr LivePicGrid kLivePicGrids[] = {
    {1, ZQKitIcon::kLiveGrid1}, {4, ZQKitIcon::kLiveGrid4},   {6, ZQKitIcon::kLiveGrid6},
    {9, ZQKitIcon::kLiveGrid9}, {12, ZQKitIcon::kLiveGrid12}, {16, ZQKitIcon::kLiveGrid16}};

// What a name resolves to, all that zqLiveViewPicture needs to draw it.
struct LivePicSpec {
  ZQKitIcon drawing;
  // Set for the pane-count grids; it decides just the default size, 30 instead of 44.
  bool chooser = false;
  QColor colour;
};

// A text shorter than the prefix compares unequal, so no length check is needed here.
bool livePicStartsWith(const std::string &text, const std::string &prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The length check comes first because the subtraction is unsigned: for a shorter text it would
// wrap to a huge position and compare would throw.
bool livePicEndsWith(const std::string &text, const std::string &suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// What follows the drawing's key: nothing, a state part ("_normal", ...) or the
// landscape sets' trailing "1".
bool livePicTailOk(const std::string &tail) {
  // Keeps a key from matching inside a longer word: "snapshotter" leaves "ter" and is refused,
  // while "snapshot_normal_land" leaves "_normal_land" and "adjust1" leaves "1", both accepted.
  return tail.empty() || tail[0] == '_' || tail == "1" || livePicStartsWith(tail, "1_");
}

// The buttons of the white portrait bars: the middle bar ("portrait_..."
// outside the landscape sets, the stream button's "..._normal1"), the
// pane-count and stream choosers of the light pop-over, and the round white
// image-settings button. Every other bar is dark or the theme's colour.
bool livePicOnWhiteBar(const std::string &name) {
  // Both spellings occur, as in "volume_selected_section_Land". The mark cancels just the
  // "portrait_" rule below, not the suffix rules.
  const bool land =
      name.find("land") != std::string::npos || name.find("Land") != std::string::npos;
  // The PTZ tool bar is white in portrait: its plain "..._normal" pictures.
  static const char *const kPtzPortrait[] = {"zoom_normal",       "focus_normal",
                                             "preset_add_normal", "preset_normal",
                                             "ptz_edit",          "basic_checkbox_checked"};
  // Whole names are compared, so "zoom_suspend_normal" and "preset_add_landscaped_normal" do not
  // match and stay white.
  for (const char *ptz : kPtzPortrait)
    if (name == ptz) return true;
  // The endings are exact: "image_quality_fluency_normal1" is on a white bar, but
  // "resume_normal_1" is not. Likewise "custom_normal_portrait" counts and
  // "picture9_portrait_normal" does not, as its "_portrait" is not at the end.
  return (livePicStartsWith(name, "portrait_") && !land) || livePicEndsWith(name, "_normal1") ||
         livePicEndsWith(name, "_portrait") || name == "adjust";
}

// The state is tested before the bar, so "portrait_snapshot_selected" takes the theme's colour
// although its bar is white. The words are found anywhere in the name, as in "adjust_disable1".
QColor livePicColour(const std::string &name) {
  if (name.find("selected") != std::string::npos) {
    const QColor theme = themeColorWithName("navigation.backgroundcolor.portrait");
    // A fully transparent theme colour would leave the picture invisible, so the kit's blue stands
    // in for it.
    return theme.alpha() ? theme : ZQKitStyle::colour(ZQKitPalette::kThemeBlue);
  }
  if (name.find("disable") != std::string::npos) return ZQKitStyle::colour(ZQKitPalette::kFaint);
  return livePicOnWhiteBar(name) ? ZQKitStyle::colour(ZQKitPalette::kListText)
                                 : ZQKitStyle::colour(ZQKitPalette::kWhite);
}

// Takes the name by value because it trims it. Gives nothing for a name that no table row fits,
// which the caller turns into a null pixmap.
std::optional<LivePicSpec> livePicSpecOf(std::string name) {
  // Done before any matching: with ".png" left on, the tail after "delete_camera_1" would be
  // refused.
  if (livePicEndsWith(name, ".png")) name.resize(name.size() - 4);
  // The drawing is looked up by this shortened copy, while `name` keeps its prefix for the colour.
  std::string core = name;
  // 9 is the length of "portrait_". The single "_" goes next, so "_high_definition1" becomes
  // "high_definition1" and finds its key.
  if (livePicStartsWith(core, "portrait_")) core.erase(0, 9);
  if (livePicStartsWith(core, "_")) core.erase(0, 1);
  LivePicSpec spec{};
  // Needs the full name: without "portrait_", "portrait_snapshot_normal" would come out white
  // instead of dark grey.
  spec.colour = livePicColour(name);
  if (livePicStartsWith(core, "picture")) {
    // 7 is the length of "picture"; `end` moves past the digits, so for
    // "picture12_portrait_normal" it stops at 9 and the count is 12.
    size_t end = 7;
    while (end < core.size() && std::isdigit(static_cast<unsigned char>(core[end]))) ++end;
    // No digits, or more than two, give 0, which no grid has. That also keeps std::stoi from
    // throwing on an empty or an overlong number.
    const int count = end > 7 && end - 7 <= 2 ? std::stoi(core.substr(7, end - 7)) : 0;
    for (const LivePicGrid &grid : kLivePicGrids) {
      // The text after the digits must pass too: "picture9_normal1" leaves "_normal1", which does.
      if (grid.count != count || !livePicTailOk(core.substr(end))) continue;
      spec.drawing = grid.drawing;
      spec.chooser = true;
      return spec;
    }
    // A "picture" name ends here, without a search of the other kinds.
    return std::nullopt;
  }
  // The first fitting row wins. "volume_close_normal" would also fit "volume", with the tail
  // "_close_normal", and show sound on, were that row above "volume_close".
  for (const LivePicKind &kind : kLivePicKinds) {
    if (!livePicStartsWith(core, kind.key) || !livePicTailOk(core.substr(std::strlen(kind.key))))
      continue;
    spec.drawing = kind.drawing;
    return spec;
  }
  return std::nullopt;
}

}  // namespace

// Needs a living QGuiApplication, for the pixel ratio and because a QPixmap is made.
QPixmap zqLiveViewPicture(const std::string &name, QSize size) {
  const std::optional<LivePicSpec> spec = livePicSpecOf(name);
  if (!spec) return {};
  // A size with either side zero or negative is replaced whole, so 40 x 0 also gives the default;
  // a default QSize is such a size.
  if (size.isEmpty()) size = spec->chooser ? QSize(30, 30) : QSize(44, 44);
  // Held at 1 or more, so a smaller ratio does not shrink the pixel size below the asked one.
  const qreal ratio = std::max<qreal>(1.0, qGuiApp->devicePixelRatio());
  return ZQKitPictures::icon(spec->drawing, size, spec->colour, ratio);
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. zqLiveViewPicture does not consult it: a name missing here is still drawn if the
// tables fit it.
const std::vector<std::string> &zqLiveViewPictureNames() {
  // Each entry must resolve through livePicSpecOf; the tests draw every one and fail on a null or
  // blank picture.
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
      "ptz_edit", "basic_checkbox_checked",
      // The pane's marks and its error cover's retry.
      "live_refresh", "live_full_screen", "speaker_ing", "talk_back"};
  return names;
}
