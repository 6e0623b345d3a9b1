#include "app/playback/zq_section_playing_layout.h"

namespace zq_playback {

namespace {

using Rect = ZQSectionPlayingRect;

constexpr double kSectionBarHeight = 50;     // time bar, search bar, tool bar
constexpr double kSectionBottomHeight = 57;  // portrait bottom bar, less the inset
constexpr double kSectionButtonSide = 44;    // head and tool buttons
constexpr double kSectionButtonStep = 54;    // stacked tool buttons
constexpr double kSectionSliderSide = 36;    // the time line's zoom button
constexpr double kSectionCornerSide = 50;    // landscape search, speed and pause
constexpr double kSectionLabelHeight = 14;
constexpr double kSectionCapsuleHeight = 35;  // the portrait search capsule

// The zoom button at `x`, centred on the time bar's height: 46 left of the
// bar's right edge in portrait, 49 left of the search bar otherwise.
Rect sectionSlider(const Rect &timeBar, double x) {
  return {x, timeBar.y + (kSectionBarHeight - kSectionSliderSide) / 2, kSectionSliderSide,
          kSectionSliderSide};
}

// Off portrait the date and time flank the red centre line at `c / 2`.
void sectionLabelsAtCentreLine(ZQSectionPlayingFrames &f, double c) {
  f.middleLine = {c / 2, 0, 1.2, kSectionBarHeight};
  f.dateLabel = {c / 2 - 98, 5, 90, kSectionLabelHeight};
  f.timeLabel = {c / 2 + 9, 5, 90, kSectionLabelHeight};
}

Rect sectionCentred(double W, double H, double w, double h) {
  return {(W - w) / 2, (H - h) / 2, w, h};
}

void sectionPortrait(const ZQSectionPlayingScreen &s, const ZQSectionPlayingInsets &in,
                     const ZQSectionPlayingTextWidths &texts, ZQSectionPlayingFrames &f) {
  const double W = s.width, H = s.height;
  const double headH = s.portraitHeadHeight();
  f.head = {0, 0, s.shortSide(), headH};
  f.back = Rect{0, in.T, kSectionButtonSide, kSectionButtonSide};
  f.title = {kSectionButtonSide, in.T, s.shortSide() - 2 * kSectionButtonSide, kSectionButtonSide};
  f.blackView = Rect{0, 0, s.shortSide(), s.longSide()};
  f.pane = {0, headH, W, 0.9 * W};

  f.middle = Rect{0, f.pane.bottom(), W, kSectionBarHeight};
  const double slot = W / 4;
  f.camera = {0, 0, slot, kSectionBarHeight};
  f.video = {slot, 0, slot, kSectionBarHeight};
  f.stream = {2 * slot, 0, slot, kSectionBarHeight};
  f.sound = {3 * slot, 0, slot, kSectionBarHeight};

  f.searchBar = {0, H - (kSectionBottomHeight + in.B) - 2 * kSectionBarHeight, W,
                 kSectionBarHeight};
  f.searchButton = {(W - 250) / 2, 5, 250, kSectionCapsuleHeight};
  // The middle view is as high as the capsule, so that it holds its
  // picture and labels (centred on the capsule) inside its bounds.
  const double middleWidth = 24 + 6 + texts.date + 2 + texts.time;
  f.searchMiddle = Rect{W / 2 - middleWidth / 2, 5, middleWidth, kSectionCapsuleHeight};
  f.searchImage = Rect{0, (kSectionCapsuleHeight - 24) / 2, 24, 24};
  const double labelY = (kSectionCapsuleHeight - kSectionLabelHeight) / 2;
  f.dateLabel = {24 + 6, labelY, texts.date, kSectionLabelHeight};
  f.timeLabel = {f.dateLabel.right() + 2, labelY, texts.time, kSectionLabelHeight};

  f.timeBar = {0, H - kSectionBarHeight - kSectionBottomHeight - in.B, W, kSectionBarHeight};
  f.timeLine = {0, 0, W, kSectionBarHeight};
  f.middleLine = {W / 2, 0, 1.2, kSectionBarHeight};
  f.slider = sectionSlider(f.timeBar, f.timeBar.right() - 46);

  f.bottom = Rect{0, H - kSectionBottomHeight - in.B, s.shortSide(), kSectionBottomHeight + in.B};
  const double w = zqSectionPlayingBottomButtonWidth(s);
  const double g = (W - 3 * w) / 4;
  f.live = Rect{g, 0, w, kSectionBottomHeight};
  f.pause = {2 * g + w, 0, w, kSectionBottomHeight};
  f.speed = {3 * g + 2 * w, 0, w, kSectionBottomHeight};

  f.speedSelector = f.timeBar;
  f.fishEye = Rect{0, f.middle->bottom() - 8, W, 168};
  f.picker = sectionCentred(W, H, 290, 320);
  f.toast = Rect{0, f.pane.bottom() - 50, W, 50};
}

void sectionLandscape(const ZQSectionPlayingScreen &s, const ZQSectionPlayingInsets &in,
                      ZQSectionPlayingFrames &f) {
  const double W = s.width, H = s.height, L = in.L, Wl = W - 2 * L;
  const double barY = H - kSectionBarHeight - in.landB;
  f.head = {L, 0, Wl, kSectionButtonSide};
  f.back = Rect{0, 0, kSectionButtonSide, kSectionButtonSide};
  f.title = {kSectionButtonSide, 0, Wl - 2 * kSectionButtonSide, kSectionButtonSide};
  f.fullScreenButton = Rect{Wl - 98, 0, kSectionButtonSide, kSectionButtonSide};
  f.fishEyeModeButton = f.fullScreenButton;
  f.blackView = Rect{L, 0, Wl, s.shortSide()};
  f.pane = {L, 0, Wl, H};

  f.leftTool = Rect{L, (H - 44) / 2, 60, 44};
  f.live = Rect{16, 0, kSectionButtonSide, kSectionButtonSide};
  f.rightTool = Rect{W - L - 60, (H - 152) / 2, 60, 152};
  f.camera = {0, 0, kSectionButtonSide, kSectionButtonSide};
  f.video = {0, kSectionButtonStep, kSectionButtonSide, kSectionButtonSide};
  f.stream = {0, 2 * kSectionButtonStep, kSectionButtonSide, kSectionButtonSide};
  f.sound = {Wl + L - 54, 0, kSectionButtonSide, kSectionButtonSide};

  // The bottom-right corner, left to right: time bar, search, speed, pause.
  f.searchBar = {Wl + L - 150, barY, kSectionCornerSide, kSectionCornerSide};
  f.searchButton = {0, 0, kSectionCornerSide, kSectionCornerSide};
  f.speed = {Wl + L - 100, barY, kSectionCornerSide, kSectionCornerSide};
  f.pause = {Wl + L - 50, barY, kSectionCornerSide, kSectionCornerSide};
  f.bottomLine1 = Rect{Wl + L - 100, barY, 1, kSectionCornerSide};
  f.bottomLine2 = Rect{Wl + L - 50, barY, 1, kSectionCornerSide};

  f.timeBar = {L, barY, Wl - 150, kSectionBarHeight};
  f.timeLine = {0, 0, f.timeBar.width, kSectionBarHeight};
  sectionLabelsAtCentreLine(f, Wl);
  f.slider = sectionSlider(f.timeBar, f.searchBar.x - 49);

  // Just off the right edge, where its slide starts.
  f.speedSelector = {W + L, 0, 120, H - kSectionBarHeight - in.landB};
  f.fishEye = Rect{-160, 0, 160, H};
  f.picker = sectionCentred(W, H, 290, 320);
  f.toast = Rect{L, barY, Wl, 50};
}

void sectionFullScreen(const ZQSectionPlayingScreen &s, const ZQSectionPlayingInsets &in,
                       ZQSectionPlayingFrames &f) {
  const double W = s.width, H = s.height;
  const bool notched = s.isNotched();
  const double h = notched ? 88 : 44, t = notched ? 44 : 0;
  f.head = {0, 0, W, h};
  f.title = {kSectionButtonSide, h - kSectionButtonSide, W - 2 * kSectionButtonSide,
             kSectionButtonSide};
  f.sound = {W - kSectionButtonSide, h - kSectionButtonSide, kSectionButtonSide,
             kSectionButtonSide};
  f.cancelFullScreen = Rect{0, h - kSectionButtonSide, kSectionButtonSide, kSectionButtonSide};
  f.pane = {0, t, s.shortSide(), s.longSide() - 2 * t};

  f.speedSelector = {W - 80, H - 405, 80, 270};
  // The search bar covers the right end of the full-width time bar.
  const double barY = s.longSide() - kSectionBarHeight - in.B;
  f.timeBar = {0, barY, s.shortSide(), kSectionBarHeight};
  f.searchBar = {f.timeBar.width - kSectionCornerSide, barY, kSectionCornerSide,
                 kSectionCornerSide};
  f.searchButton = {0, 0, kSectionCornerSide, kSectionCornerSide};

  f.rightTool = Rect{W - 60, (H - 260) * 2 / 3, 60, 260};
  ZQSectionPlayingRect *stack[] = {&f.camera, &f.video, &f.stream, &f.speed, &f.pause};
  for (int i = 0; i < 5; ++i)
    *stack[i] = {0, i * kSectionButtonStep, kSectionButtonSide, kSectionButtonSide};

  f.timeLine = {0, 0, f.timeBar.width, kSectionBarHeight};
  sectionLabelsAtCentreLine(f, s.shortSide());
  f.slider = sectionSlider(f.timeBar, f.searchBar.x - 49);
}

}  // namespace

ZQSectionPlayingInsets zqSectionPlayingInsets(const ZQSectionPlayingScreen &s) {
  ZQSectionPlayingInsets in;
  in.L = s.landscapeSideInset();
  in.B = s.bottomInset();
  in.landB = s.safeBottomInset(false);
  in.T = s.statusBarOffset();
  return in;
}

double zqSectionPlayingBottomButtonWidth(const ZQSectionPlayingScreen &s) {
  return s.isSmallScreen() ? 49 : 70;
}

double zqSectionPlayingFishEyeButtonSide(const ZQSectionPlayingScreen &s) {
  return s.isSmallScreen() ? 69 : 76;
}

ZQSectionPlayingFrames zqSectionPlayingFrames(const ZQSectionPlayingScreen &s,
                                              ZQSectionPlayingLayout layout,
                                              const ZQSectionPlayingTextWidths &texts) {
  ZQSectionPlayingFrames f;
  const ZQSectionPlayingInsets in = zqSectionPlayingInsets(s);
  switch (layout) {
    case ZQSectionPlayingLayout::Portrait: sectionPortrait(s, in, texts, f); break;
    case ZQSectionPlayingLayout::Landscape: sectionLandscape(s, in, f); break;
    case ZQSectionPlayingLayout::FullScreen: sectionFullScreen(s, in, f); break;
  }
  return f;
}

ZQSectionPlayingLooks zqSectionPlayingLooks(bool landscape) {
  ZQSectionPlayingLooks l;
  if (!landscape) {
    l.camera = {"portrait_snapshot_normal", "portrait_snapshot_selected",
                "portrait_snapshot_selected", ""};
    l.video = {"portrait_videotape_normal", "portrait_videotape_selected",
               "portrait_videotape_selected", ""};
    l.sound = {"portrait_volume_close_normal", "portrait_volume_selected",
               "portrait_volume_selected", "portrait_speaker_close_disable"};
    l.stream = {"image_quality_fluency_normal1", "", "_high_definition_normal_playback1", "", true};
    l.live = {"live_view1_normal", "live_view1_selected", "", "live_view1_disable"};
    l.slider = {"playback_timeline_zoom_normal", "playback_timeline_zoom_selected",
                "playback_timeline_zoom_selected", "", true};
    l.search = {};  // the white capsule shows no picture
  } else {
    l.camera = {"snapshot_normal_land", "snapshot_selected_land", "snapshot_selected_land", ""};
    l.video = {"videotape_normal_land", "videotape_selected_land", "videotape_selected_land", ""};
    l.sound = {"volume_close_normal_land", "volume_selected_section_Land",
               "volume_selected_section_Land", "portrait_speaker_close_disable"};
    l.stream = {"image_quality_fluency1", "", "_high_definition_playback1", "", true};
    l.live = {"live_view_normal_section_Land", "live_view_selected_section_Land", "",
              "live_view_disable_section_Land"};
    l.slider = {"playback_cross_timeline_zoom_normal", "playback_cross_timeline_zoom_selected",
                "playback_cross_timeline_zoom_selected", "", true};
    l.search = {"time_select_normal_section_Land", "", "time_select_selected_section_Land", ""};
  }
  return l;
}

ZQSectionPlayingNetworkLine zqSectionPlayingNetworkLine(int status) {
  switch (status) {
    case 1: return {"Connect to network 3g/2G", false};
    case 2: return {"Connect Network WIFI", false};
    default: return {"No network", true};
  }
}

}  // namespace zq_playback
