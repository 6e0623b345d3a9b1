/*
 * Works out, in points, where the live screen's bars, tool buttons and full-screen pane go, and
 * which pictures the buttons use. Nothing is stored: each result depends on the arguments alone.
 * Frames that depend on the screen use its long and short sides rather than width and height, so a
 * profile given in landscape produces the same portrait layout.
 */
#include "app/live/zq_live_screen_bars.h"

namespace zq_live {

// With sides 375 and 812 and an inset of 34 the bar starts at 812 - 57 - 34 = 721 and is 91 high,
// so it ends exactly at the screen's bottom.
ZQLiveRect zqLiveBottomTabBarFrame(const ZQLiveScreenProfile &p) {
  const double b = p.bottomInset();
  return {0, p.longSide() - 57 - b, p.shortSide(), 57 + b};
}

// The position is relative to the bar. A short side of 320 gives fifths of 64, where a 70-wide
// button would overlap its neighbours; 49 leaves 7.5 on each side. The index is not checked.
ZQLiveRect zqLiveBottomTabBarButton(const ZQLiveScreenProfile &p, int index) {
  const double w = p.isSmallScreen() ? 49 : 70;
  const double fifth = p.shortSide() / 5;
  return {index * fifth + (fifth - w) / 2, 0, w, 57};
}

// The left column starts its buttons at 60 - 44 = 16. Rows are 54 apart with 44-high buttons,
// which leaves gaps of 10.
ZQLiveRect zqLiveToolColumnButton(bool leftColumn, int row) {
  return {leftColumn ? 60.0 - 44 : 0.0, 54.0 * row, 44, 44};
}

// The top strip is taken off the height as well as added to y: 812 - 44 - 34 = 734.
ZQLiveRect zqLiveFullScreenPaneFrame(const ZQLiveScreenProfile &p) {
  const double top = p.isNotched() ? 44 : 0;
  return {0, top, p.shortSide(), p.longSide() - top - p.bottomInset()};
}

// Names are in the order normal, highlighted, selected, disabled; an empty one means no picture is
// given for that state.
ZQLiveButtonLook zqLiveToolButtonLook(ZQLiveToolButton button, bool portrait) {
  using B = ZQLiveToolButton;
  switch (button) {
    case B::Video:
      return portrait ? ZQLiveButtonLook{"portrait_videotape_normal", "portrait_videotape_selected",
                                         "portrait_videotape_selected", ""}
                      : ZQLiveButtonLook{"videotape_normal_land", "videotape_selected_land",
                                         "videotape_selected_land", ""};
    case B::Camera:
      return portrait ? ZQLiveButtonLook{"portrait_snapshot_normal", "portrait_snapshot_selected",
                                         "portrait_snapshot_selected", ""}
                      : ZQLiveButtonLook{"snapshot_normal_land", "snapshot_selected_land",
                                         "snapshot_selected_land", ""};
    case B::Sound:
      // In landscape the resting picture is the highlighted one.
      return portrait ? ZQLiveButtonLook{"portrait_volume_close_normal",
                                         "portrait_volume_close_selected", "", ""}
                      : ZQLiveButtonLook{"portrait_volume_close_selected_land",
                                         "portrait_volume_close_selected_land", "", ""};
    case B::AlarmOut:
      return portrait ? ZQLiveButtonLook{"output_normal", "output_selected", "", ""}
                      : ZQLiveButtonLook{"output_normal_land", "output_selected_land", "", ""};
    case B::PTZ:
      return portrait
                 ? ZQLiveButtonLook{"PTZ_normal", "pzt_selected", "pzt_selected", "PTZ_disable"}
                 : ZQLiveButtonLook{"PTZ_normal_land", "pzt_selected_land", "pzt_selected_land",
                                    "PTZ_disable_land"};
    case B::Collection:
      return portrait ? ZQLiveButtonLook{"favorites_normal", "favorites_selected",
                                         "favorites_selected", ""}
                      : ZQLiveButtonLook{"favorites_normal_land", "favorites_selected_land",
                                         "favorites_selected_land", ""};
    case B::VoiceIntercom:
      return {portrait ? "intercom_close_normal" : "intercom_close_normal_land", "", "", ""};
  }
  // Reached only by a value outside the enum, since each button returns above. A new enumerator
  // without a case would end up here with no pictures.
  return {};
}

ZQLiveButtonLook zqLiveFullScreenButtonLook(ZQLiveToolButton button) {
  using B = ZQLiveToolButton;
  switch (button) {
    case B::Video:
      return {"videotape_normal_land", "videotape_selected_land", "videotape_selected_land", ""};
    case B::Camera:
      return {"snapshot_normal_land", "snapshot_selected_land", "snapshot_selected_land", ""};
    case B::Sound:
      return {"volume_close_normal_land", "volume_selected_section_Land",
              "volume_selected_section_Land", ""};
    case B::VoiceIntercom:
      return {"intercom_close_normal_land", "intercom_close_selected_land",
              "intercom_normal_fullScreen", ""};
    default: return {};
  }
}

bool zqLiveChooserUsesSetA(bool portrait, bool longScreen) { return !portrait || longScreen; }

// The count goes into the names unchecked, so a count without pictures still gives names. Set A
// uses one picture for highlighted and selected; set B does too, except for 9.
ZQLiveButtonLook zqLiveChooserLook(int count, bool setA) {
  const std::string n = std::to_string(count);
  if (setA) {
    const std::string on = "picture" + n + "_portrait_selected";
    return {"picture" + n + "_portrait_normal", on, on, ""};
  }
  const std::string on = "portrait_picture" + n + "_selected1";
  // The nine-pane choice's selected picture alone lacks the trailing 1.
  return {"portrait_picture" + n + "_normal1", on, count == 9 ? "portrait_picture9_selected" : on,
          ""};
}

}  // namespace zq_live
