#pragma once
// What the local recording player decides without drawing: the screen
// class that picks its bar sizes, the time texts of its labels, the whole
// seconds its slider runs over, the frame that fits a picture into the
// screen, whether a picture fits the screen's display buffer, and where
// every control sits upright and turned. Sizes are points; W and H are the
// screen's width and height.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

enum class ZQPlayerScreenClass { Plain, Notched, LargeTablet };

struct ZQPlayerRect {
  double x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ZQPlayerRect &o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
};

// Where the controls sit in one orientation. Children are placed in their
// parent's coordinates: the buttons and labels of the control bar in the
// bar, those of the header in the header, the header's three buttons in
// their holder.
struct ZQVideoPlayerLayout {
  ZQPlayerRect header, backButton;
  ZQPlayerRect dayTitle, timeTitle;       // upright only
  ZQPlayerRect title;                     // turned only
  ZQPlayerRect navHolder, navButtons[3];  // turned only
  ZQPlayerRect mask;
  ZQPlayerRect controlBar, pauseButton, startTime, slider, endTime;
  ZQPlayerRect toolBar, toolButtons[3], separators[2];  // upright only
  bool toolBarShown = true;
};

// Where a seek of the slider leaves the player.
struct ZQVideoSeek {
  // Nothing is left to play: the player stops at the end, its time the
  // length, rather than playing the rest and starting over at 00:00:00.
  bool restsAtEnd = false;
  int32_t shownSecond = 0;  // the time the label shows
  int32_t pictureFrom = 0;  // the second the pictures are sought to
};

struct ZQVideoPlayerRules {
  // The display buffer: one YUV420 picture of at most this many luma
  // samples (4096×3072).
  static constexpr std::size_t kDisplayBufferBytes = 0x1200000;  // 18,874,368
  static constexpr int64_t kMaxLumaSamples = 12582912;

  // By the main screen's current mode in pixels; none is plain.
  static ZQPlayerScreenClass screenClass(std::optional<std::pair<int, int>> modePixelSize);
  // "HH:MM:SS" of the time of day `seconds` after a midnight: fractions
  // dropped, the hours wrap at 24, a negative count counts back from it.
  static std::string timeText(double seconds);
  // The slider's length: whole seconds of the duration, truncated; 0 for
  // an unreadable one.
  static double lengthOfDuration(double seconds);
  // A seek to `second` on a slider `length` whole seconds long: at or past
  // the last whole second less than a second remains (the recording's
  // fraction), so the player rests at the end, showing the length over
  // the last second's pictures; before it, it plays on from there.
  static ZQVideoSeek seek(double second, double length);
  // A picture w×h may be copied into the display buffer.
  static bool fitsDisplayBuffer(int64_t width, int64_t height);
  // The picture view's frame in a W×H screen: the picture's aspect, fitted
  // and centred; a picture taller than wide from a "_hnvr" recording is
  // twice as wide as stored. A zero width keeps `current`.
  static ZQPlayerRect pictureFrame(int64_t width, int64_t height, const std::string &fileName,
                                   double screenWidth, double screenHeight,
                                   const ZQPlayerRect &current);
  static ZQVideoPlayerLayout portrait(double screenWidth, double screenHeight,
                                      ZQPlayerScreenClass screenClass);
  static ZQVideoPlayerLayout landscape(double screenWidth, double screenHeight,
                                       ZQPlayerScreenClass screenClass);
  // The header's title texts of a creation time (seconds since 1970, in
  // the computer's zone): "%d/%02d/%02d" and "%02d:%02d".
  static std::pair<std::string, std::string> titleTexts(double creationTimestamp);
};
