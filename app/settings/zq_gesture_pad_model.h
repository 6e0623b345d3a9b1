#pragma once
// The gesture pad's geometry and drawing rules, apart from its view: nine
// points in three rows numbered 1 to 9 from the top left, each joined when
// the finger enters its hit square, the pattern being the joined points'
// numbers in joining order. While the app lock's wait runs the pad joins
// nothing, and a touch then ends by delivering an empty pattern so that the
// screen can say how long the wait still is.

#include <array>
#include <string>
#include <vector>

struct ZQGesturePadOptions {
  bool isFill = false;
  int inCircleR = 8;
  int outCircleR = 25;
  int outCircleBorderWidth = 1;
  int connectLineWidth = 1;
  int circleHSpaceWidth = 37;
  int circleVSpaceWidth = 37;
  bool viewCanTouched = true;
  int minPasswordLength = 4;
  std::string initPassword;
};

struct ZQPadPoint {
  double x = 0;
  double y = 0;
  bool operator==(const ZQPadPoint &) const = default;
};

struct ZQPadRect {
  double x = 0, y = 0, width = 0, height = 0;
  bool contains(ZQPadPoint p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
};

class ZQGesturePadModel {
 public:
  enum class TouchEnd {
    Nothing,    // no point was touched
    TooShort,   // fewer points than the minimum: the pad is cleared
    Delivered,  // the pattern is handed on; touches wait for reset()
  };

  ZQGesturePadModel() { setOptions({}); }

  // Replaces everything shown: the geometry, no point joined, then the
  // initial pattern.
  void setOptions(const ZQGesturePadOptions &options);
  const ZQGesturePadOptions &options() const { return options_; }

  double viewWidth() const;
  double viewHeight() const;
  // The centre of point 1 to 9; (0, 0) for any other number.
  ZQPadPoint pointByNumber(int number) const;
  ZQPadRect hitRect(int number) const;
  bool isSelected(int number) const;
  int selectedCount() const;

  const std::vector<ZQPadPoint> &linePoints() const { return linePoints_; }
  const std::string &password() const { return password_; }
  ZQPadPoint movePoint() const { return movePoint_; }
  bool isTouchBegined() const { return touchBegun_; }
  bool touchEnabled() const { return touchEnabled_; }
  // Whether the segment from the last joined point to the finger is drawn.
  bool showsFingerSegment() const;

  // Clears the drawing and takes touches again (when the options allow).
  void reset();

  // `lockedOut`: the app lock's wait is running now.
  void touchBegan(ZQPadPoint at, bool lockedOut);
  void touchMoved(ZQPadPoint at, bool lockedOut);
  TouchEnd touchEnded(bool lockedOut);

 private:
  void handleTouchPoint(ZQPadPoint at);
  ZQGesturePadOptions options_;
  std::array<bool, 9> selected_{};
  std::vector<ZQPadPoint> linePoints_;
  std::string password_;
  ZQPadPoint movePoint_;
  bool touchBegun_ = false;
  bool touchEnabled_ = true;
};
