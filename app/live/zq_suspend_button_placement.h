#pragma once
// Where the floating talk button may sit: the rule the draggable button
// (`ZQCustomSuspendButton`, a widget drawn later) follows, without drawing.
// The centre follows the drag from where the last drag ended, kept inside
// the key window minus the margins of the screen class and orientation;
// nothing snaps it to an edge.

#include <cstdint>

struct ZQSuspendPoint {
  double x = 0, y = 0;
  bool operator==(const ZQSuspendPoint &o) const { return x == o.x && y == o.y; }
};

// The screen the button is on.
struct ZQSuspendScreen {
  int32_t modeWidth = 0, modeHeight = 0;     // the main screen's current mode in pixels
  double windowWidth = 0, windowHeight = 0;  // the key window in points
  double topSafeInset = 0;                   // the app window's top safe-area inset
};

// Screens with a sensor housing, by their modes.
bool zqIsNotchScreenMode(int32_t width, int32_t height);
bool zqIsLargeTabletMode(int32_t width, int32_t height);

class ZQSuspendButtonPlacement {
 public:
  // A button of `width` × `height` at the start point (33, 99.5), placed
  // within the allowed area; `orientation` as the status bar reports it.
  ZQSuspendButtonPlacement(double width, double height, ZQSuspendScreen screen, int orientation,
                           bool needFixSpace = false);

  ZQSuspendPoint startPoint{33, 99.5};
  bool needFixSpace = false;
  bool isLandScreen = false;
  bool isLeftLandScreen = false;

  // 4: landscape, left; 3: landscape, not left; any other: portrait, the
  // left flag kept. The centre is placed again.
  void orientationChanged(int orientation, ZQSuspendScreen screen);
  // The drag's translation since it began; the centre becomes startPoint +
  // t, clamped.
  void moveWithTranslation(ZQSuspendPoint t);
  // A drag began, ended or was cancelled: the next one starts here.
  void dragBoundary() { startPoint = center_; }
  ZQSuspendPoint center() const { return center_; }

 private:
  void setOrientation(int orientation);

  double width_, height_;
  ZQSuspendScreen screen_;
  ZQSuspendPoint center_;
};
