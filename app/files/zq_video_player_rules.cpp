/*
 * Works out what the recording player shows from plain numbers, keeping no state between calls. A
 * screen mode gives a class, and the class sets the bar heights and offsets in the two layouts,
 * which share one helper for the control bar's contents. Slider lengths, seeks and time labels are
 * cut to whole seconds, with non-finite input counted as zero. The title texts alone depend on
 * more than their arguments, since they use the local time zone.
 */
#include "app/files/zq_video_player_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

bool videoRulesModeIs(std::pair<int, int> mode, std::initializer_list<std::pair<int, int>> sizes) {
  for (const auto &s : sizes)
    if (mode == s) return true;
  return false;
}

// The control bar's pause button, time labels and slider, at `inset` from
// the bar's sides, the slider `sliderWidth` wide.
void videoRulesPlaceBar(ZQVideoPlayerLayout &l, double screenWidth, double inset,
                        double sliderWidth, bool lifted) {
  const double h = l.controlBar.height;
  const double lift = lifted ? 10 : 0;
  // Centred in the bar's height, then raised if lifted: in a 49-point bar y is (49 - 27) / 2 = 11,
  // or 1 when lifted.
  l.pauseButton = {inset, (h - 27) / 2 - lift, 27, 27};
  l.startTime = {inset + 27 + 14, -lift, 55, h};
  // The slider is placed from the left and the end label from the right, so the caller's width
  // decides the gap between them. Upright on a 375-point screen the slider runs from 118 to 293
  // and the label starts at 306.
  l.slider = {l.startTime.x + 55 + 8, -lift, sliderWidth, h};
  l.endTime = {screenWidth - inset - 55, -lift, 55, h};
}

}  // namespace

ZQPlayerScreenClass ZQVideoPlayerRules::screenClass(
    std::optional<std::pair<int, int>> modePixelSize) {
  if (!modePixelSize) return ZQPlayerScreenClass::Plain;
  // Sizes match exactly and in width, height order, so a mode reported sideways counts as Plain.
  if (videoRulesModeIs(
          *modePixelSize,
          {{828, 1792}, {1125, 2436}, {1242, 2688}, {1080, 2340}, {1170, 2532}, {1284, 2778}}))
    return ZQPlayerScreenClass::Notched;
  if (videoRulesModeIs(*modePixelSize, {{1668, 2388}, {2048, 2732}}))
    return ZQPlayerScreenClass::LargeTablet;
  return ZQPlayerScreenClass::Plain;
}

std::string ZQVideoPlayerRules::timeText(double seconds) {
  if (!std::isfinite(seconds)) seconds = 0;
  const int64_t whole = static_cast<int64_t>(std::floor(seconds));
  const int64_t day = 24 * 3600;
  // `%` keeps the sign of a negative count, so a day is added and the remainder taken again: -1
  // gives 86399, shown as 23:59:59.
  const int64_t ofDay = ((whole % day) + day) % day;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(ofDay / 3600),
                static_cast<int>(ofDay / 60 % 60), static_cast<int>(ofDay % 60));
  return text;
}

double ZQVideoPlayerRules::lengthOfDuration(double seconds) {
  // NaN fails every comparison, so `<= 0` alone would let it through.
  if (!std::isfinite(seconds) || seconds <= 0) return 0;
  return std::trunc(seconds);
}

ZQVideoSeek ZQVideoPlayerRules::seek(double second, double length) {
  ZQVideoSeek out;
  const double end = std::isfinite(length) && length > 0 ? std::trunc(length) : 0;
  const double at = std::isfinite(second) ? std::clamp(std::trunc(second), 0.0, end) : 0;
  out.shownSecond = static_cast<int32_t>(at);
  // The `end > 0` test keeps an empty slider from counting as finished, and keeps `end - 1` below
  // from going to -1.
  out.restsAtEnd = end > 0 && at >= end;
  out.pictureFrom = static_cast<int32_t>(out.restsAtEnd ? end - 1 : at);
  return out;
}

bool ZQVideoPlayerRules::fitsDisplayBuffer(int64_t width, int64_t height) {
  // Both sides are bounded before they are multiplied, so the product cannot overflow int64_t.
  return width > 0 && height > 0 && width <= kMaxLumaSamples && height <= kMaxLumaSamples &&
         width * height <= kMaxLumaSamples;
}

ZQPlayerRect ZQVideoPlayerRules::pictureFrame(int64_t width, int64_t height,
                                              const std::string &fileName, double W, double H,
                                              const ZQPlayerRect &current) {
  double w = static_cast<double>(width), h = static_cast<double>(height);
  // Done before the shape is chosen, since doubling can change it: 960x1080 becomes 1920x1080 and
  // is fitted as a wide picture.
  if (h > w && fileName.find("_hnvr") != std::string::npos) w = 2 * w;
  if (w <= 0 || h <= 0) return current;
  ZQPlayerRect r;
  if (w < h) {
    r.height = H;
    r.width = H * w / h;
    r.x = (W - r.width) / 2;
    r.y = 0;
    // A negative x means that filling the height made the picture wider than the screen, so it is
    // fitted to the width instead. 1080x1920 on 375x812 first gets width 456.75 and x -40.875,
    // then 375 by about 666.7.
    if (r.x < 0) {
      r.width = W;
      r.height = W * h / w;
      r.x = 0;
      r.y = (H - r.height) / 2;
    }
  } else {
    r.width = W;
    r.height = W * h / w;
    r.y = (H - r.height) / 2;
    if (r.y < 0) {
      r.height = H;
      r.width = H * w / h;
      r.y = 0;
    }
    // Computed last because the refit above may have narrowed the picture.
    r.x = (W - r.width) / 2;
  }
  return r;
}

ZQVideoPlayerLayout ZQVideoPlayerRules::portrait(double W, double H, ZQPlayerScreenClass cls) {
  const bool notched = cls == ZQPlayerScreenClass::Notched;
  const bool tablet = cls == ZQPlayerScreenClass::LargeTablet;
  ZQVideoPlayerLayout l;
  l.toolBarShown = true;
  l.header = {0, 0, W, notched ? 88.0 : 64.0};
  l.backButton = {0, notched ? 44.0 : 20.0, 44, 44};
  l.dayTitle = {(W - 100) / 2, notched ? 50.0 : 26.0, 100, 15};
  l.timeTitle = {(W - 80) / 2, l.dayTitle.y + 15 + 4, 80, 12};
  l.mask = {0, 0, W, H};
  const double barGap = notched ? 79 : tablet ? 78 : 58;
  l.controlBar = {0, H - barGap - 49, W, 49};
  videoRulesPlaceBar(l, W, 14, W - 200, notched || tablet);
  const double toolHeight = notched ? 83 : tablet ? 69 : 49;
  l.toolBar = {0, H - toolHeight, W, toolHeight};
  // Each button is centred in its third of the width: at 375 points the x values are 38, 163 and
  // 288.
  for (int k = 0; k < 3; ++k) l.toolButtons[k] = {k * W / 3 + (W / 3 - 49) / 2, 0, 49, 49};
  l.separators[0] = {W / 3 - 1, 17.5, 1, 14};
  l.separators[1] = {2 * W / 3 - 1, 17.5, 1, 14};
  return l;
}

ZQVideoPlayerLayout ZQVideoPlayerRules::landscape(double W, double H, ZQPlayerScreenClass cls) {
  const bool notched = cls == ZQPlayerScreenClass::Notched;
  const bool tablet = cls == ZQPlayerScreenClass::LargeTablet;
  ZQVideoPlayerLayout l;
  l.toolBarShown = false;
  l.header = {0, 0, W, 50};
  l.backButton = {notched ? 44.0 : 0.0, 0, 44, 44};
  l.title = {(W - 160) / 2, 0, 160, 50};
  l.navHolder = {W - 165 - (notched ? 44 : 0), 0, 165, 50};
  for (int k = 0; k < 3; ++k) l.navButtons[k] = {55.0 * k, 0, 50, 50};
  l.mask = {0, 0, W, H};
  const double barHeight = notched ? 70 : tablet ? 69 : 49;
  l.controlBar = {0, H - barHeight, W, barHeight};
  // The notched inset is 44 larger on both sides, so the slider gives up 88 and its 13-point gap
  // to the end label stays the same.
  videoRulesPlaceBar(l, W, notched ? 64 : 20, W - 212 - (notched ? 88 : 0), notched || tablet);
  return l;
}

std::pair<std::string, std::string> ZQVideoPlayerRules::titleTexts(double creationTimestamp) {
  const std::time_t t = static_cast<std::time_t>(std::floor(creationTimestamp));
  std::tm tm{};
  localtime_r(&t, &tm);
  char day[32], time[16];
  std::snprintf(day, sizeof day, "%d/%02d/%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  std::snprintf(time, sizeof time, "%02d:%02d", tm.tm_hour, tm.tm_min);
  return {day, time};
}
