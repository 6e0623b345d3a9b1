/*
 * Tracks a photo's frame behind the crop window and turns it into a pixel cut. Setting the window
 * comes first, because it computes the fitted and largest frames that the gestures are held
 * between. Gestures move the displayed frame freely; a correction writes the latest frame and
 * hands it out as the animation target, and the displayed frame reaches it when the caller
 * finishes the animation. The cut reads only the latest frame, so an uncorrected gesture does not
 * affect it.
 */
#include "app/library/zq_face_crop_geometry.h"

#include <algorithm>

void ZQFaceCropGeometry::setCropFrame(const ZQCropRect &c) {
  crop_ = c;
  originalImageLocationSAndLoadingPicture();
}

void ZQFaceCropGeometry::originalImageLocationSAndLoadingPicture() {
  const double iw = photoWidth_, ih = photoHeight_, cw = crop_.width, ch = crop_.height;
  double width, height;
  // A photo wider in proportion than the window matches its height and overhangs sideways. 4000 x
  // 3000 behind 335 x 446.67 becomes 595.56 wide, 130.28 over on each side.
  if (iw / ih > cw / ch) {
    height = ch;
    width = ch / ih * iw;
  } else {
    width = cw;
    height = cw / iw * ih;
  }
  old_ = {crop_.x + (cw - width) * 0.5, crop_.y + (ch - height) * 0.5, width, height};
  latest_ = old_;
  displayed_ = old_;
  // Only the size of this frame serves as a limit; its origin stays at zero.
  large_ = {0, 0, limitRatio_ * width, limitRatio_ * height};
}

ZQCropRect ZQFaceCropGeometry::handleScaleOverflow(const ZQCropRect &r) const {
  double w = r.width, h = r.height;
  // Comparing widths is enough because the photo's proportions never change. Both sides are
  // replaced together to keep them, and the result stays on the same centre.
  if (w < old_.width) w = old_.width, h = old_.height;
  if (w > large_.width) w = large_.width, h = large_.height;
  return {r.x + r.width * 0.5 - w * 0.5, r.y + r.height * 0.5 - h * 0.5, w, h};
}

ZQCropRect ZQFaceCropGeometry::handleBorderOverflow(const ZQCropRect &r,
                                                    const ZQCropRect &displayed) const {
  const ZQCropRect &c = crop_;
  double x = r.x, y = r.y;
  // For a frame at least as large as the window, only one of each pair of tests can move it, so
  // the size must be corrected before this is called.
  if (x > c.x) x = c.x;
  if (x + r.width < c.x + c.width) x = c.x + c.width - r.width;
  if (y > c.y) y = c.y;
  if (y + r.height < c.y + c.height) y = c.y + c.height - r.height;
  if (displayed.width > displayed.height && r.height <= c.height)
    y = c.y + (c.height - r.height) * 0.5;
  return {x, y, r.width, r.height};
}

ZQFaceCropGeometry::Step ZQFaceCropGeometry::pinch(ZQGestureState state, double scale) {
  Step step;
  step.recognizerScale = scale;
  // This is tested before the state, so an ended event with scale 1 takes it too. The correction
  // starts from the frame before the 1.1 jump, and the recognizer keeps its scale.
  if (displayed_.width >= large_.width && scale >= 1) {
    const ZQCropRect f0 = displayed_;
    displayed_ = {f0.x * 1.1, f0.y * 1.1, f0.width * 1.1, f0.height * 1.1};
    latest_ = handleBorderOverflow(handleScaleOverflow(f0), displayed_);
    step.animates = true;
    step.animateTo = latest_;
    return step;
  }
  if (state == ZQGestureState::kBegan || state == ZQGestureState::kChanged) {
    const double cx = displayed_.midX(), cy = displayed_.midY();
    const double w = displayed_.width * scale, h = displayed_.height * scale;
    displayed_ = {cx - w * 0.5, cy - h * 0.5, w, h};
    // The scale is already worked into the displayed frame. Without the reset, the next event
    // would multiply it in again.
    step.recognizerScale = 1;
  } else if (state == ZQGestureState::kEnded) {
    latest_ = handleBorderOverflow(handleScaleOverflow(displayed_), displayed_);
    step.animates = true;
    step.animateTo = latest_;
  }
  return step;
}

ZQFaceCropGeometry::Step ZQFaceCropGeometry::pan(ZQGestureState state, double tx, double ty,
                                                 bool landscape) {
  Step step;
  if (state == ZQGestureState::kBegan || state == ZQGestureState::kChanged) {
    const double cx = crop_.midX(), cy = crop_.midY();
    // With the window's centre at 187.5 and a zoom of 2, a photo 75 points off centre follows 1 -
    // 75 / 375 = 80% of the movement.
    const double k = landscape ? displayed_.height / crop_.height : displayed_.width / crop_.width;
    const double px = displayed_.midX(), py = displayed_.midY();
    // The farther the photo is from the window's centre, the less it follows.
    const double nx = px + tx * (1 - std::fabs(cx - px) / (cx * k));
    const double ny = py + ty * (1 - std::fabs(cy - py) / (cy * k));
    displayed_.x = nx - displayed_.width * 0.5;
    displayed_.y = ny - displayed_.height * 0.5;
  } else if (state == ZQGestureState::kEnded) {
    latest_ = handleBorderOverflow(displayed_, displayed_);
    step.animates = true;
    step.animateTo = latest_;
  }
  return step;
}

ZQCropPixels ZQFaceCropGeometry::getSubImageRect() const {
  const ZQCropRect &L = latest_, &c = crop_;
  const double pw = photoWidth_, ph = photoHeight_;
  // Screen points per photo pixel. For the fitted 4000 x 3000 photo it is 0.1489, so the 130.28
  // point overhang becomes x = 875 and the window 2250 pixels wide.
  const double q = L.width / pw;
  double x = (c.x - L.x) / q, y = (c.y - L.y) / q, w = c.width / q, h = c.height / q;
  // A frame narrower than the window gives the photo's full width, with a height in the window's
  // proportions around the same vertical centre.
  if (L.width < c.width) {
    const double h2 = pw * c.height / c.width;
    y += (h - h2) * 0.5;
    x = 0;
    w = pw;
    h = h2;
  }
  if (L.height < c.height) {
    const double w2 = ph * c.width / c.height;
    x += (w - w2) * 0.5;
    y = 0;
    w = w2;
    h = ph;
  }
  // Grown to whole pixels, then kept inside the photo.
  const double x0 = std::max(0.0, std::floor(x)), y0 = std::max(0.0, std::floor(y));
  const double x1 = std::min(pw, std::ceil(x + w)), y1 = std::min(ph, std::ceil(y + h));
  ZQCropPixels p;
  // No overlap with the photo leaves the all-zero result.
  if (x1 <= x0 || y1 <= y0) return p;
  p.x = static_cast<int>(x0);
  p.y = static_cast<int>(y0);
  p.width = static_cast<int>(x1 - x0);
  p.height = static_cast<int>(y1 - y0);
  return p;
}
