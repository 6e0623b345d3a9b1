#pragma once
// Where the face crop screen puts its two black bars, their buttons, the
// 3:4 window and the dimmed area, for a screen of W x H points in portrait
// or landscape. The window keeps 20 points from the bars (or from the sides
// when a full-width window does not fit between them).

#include <optional>
#include <utility>

#include "app/library/zq_face_crop_geometry.h"

enum class ZQFaceCropScreenClass { kPlain, kNotched, kLargeTablet };

struct ZQFaceCropLayout {
  ZQCropRect navigationItemView;  // close bar: top in portrait, left in landscape
  ZQCropRect backButton;          // in the close bar
  ZQCropRect bottomToolBars;      // button bar: bottom in portrait, right in landscape
  ZQCropRect cancelButton;        // in the button bar
  ZQCropRect sureButton;          // in the button bar
  ZQCropRect cropFrame;           // the window
  ZQCropRect shadowView;          // everything but the button bar

  // By the main screen's current mode in pixels; none is plain.
  static ZQFaceCropScreenClass screenClass(std::optional<std::pair<int, int>> modePixelSize);
  static ZQFaceCropLayout portrait(double W, double H, ZQFaceCropScreenClass screen);
  // W is the longer side.
  static ZQFaceCropLayout landscape(double W, double H, ZQFaceCropScreenClass screen);
};
