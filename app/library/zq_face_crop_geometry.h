#pragma once
// The face crop's geometry: a photo shown behind a fixed 3:4 window, fitted
// to cover it, zoomed between its fitted size and `limitRatio` times that,
// pushed back against the window's edges when a gesture ends, and the
// window's part cut from the photo's own pixels. Rectangles are in points of
// the screen's root view; the photo's size in points is its size in pixels.

#include <cmath>

struct ZQCropRect {
  double x = 0, y = 0, width = 0, height = 0;
  double midX() const { return x + width * 0.5; }
  double midY() const { return y + height * 0.5; }
  bool operator==(const ZQCropRect &o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
};

// Whole pixels of the photo a cut takes.
struct ZQCropPixels {
  int x = 0, y = 0, width = 0, height = 0;
};

enum class ZQGestureState { kBegan, kChanged, kEnded, kCancelled, kFailed };

class ZQFaceCropGeometry {
 public:
  ZQFaceCropGeometry(double photoWidth, double photoHeight, double limitRatio)
      : photoWidth_(photoWidth), photoHeight_(photoHeight), limitRatio_(limitRatio) {}

  // A new window: the photo is fitted anew (zoom and position are gone).
  void setCropFrame(const ZQCropRect &c);
  void originalImageLocationSAndLoadingPicture();

  ZQCropRect handleScaleOverflow(const ZQCropRect &r) const;
  // `displayed` is the photo's frame on screen at the moment of the call.
  ZQCropRect handleBorderOverflow(const ZQCropRect &r, const ZQCropRect &displayed) const;

  // One pinch event with the recognizer's scale; answers the scale the
  // recognizer is to keep (1 after a began or changed step). When a
  // correction starts, `animateTo` holds where the 0.3 s animation goes.
  struct Step {
    double recognizerScale = 1;
    bool animates = false;
    ZQCropRect animateTo;
  };
  Step pinch(ZQGestureState state, double scale);
  // One pan event with its translation; `landscape` is the status bar's.
  Step pan(ZQGestureState state, double tx, double ty, bool landscape);
  // The animation ended at its target.
  void finishAnimation(const ZQCropRect &to) { displayed_ = to; }

  // The photo's pixels under the window, from the last corrected frame.
  ZQCropPixels getSubImageRect() const;

  const ZQCropRect &cropFrame() const { return crop_; }
  const ZQCropRect &oldFrame() const { return old_; }
  const ZQCropRect &largeFrame() const { return large_; }
  const ZQCropRect &latestFrame() const { return latest_; }
  const ZQCropRect &displayedFrame() const { return displayed_; }

 private:
  double photoWidth_, photoHeight_, limitRatio_;
  ZQCropRect crop_, old_, large_, latest_, displayed_;
};
