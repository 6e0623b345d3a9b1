#pragma once
// Where a pane draws its picture: the largest rectangle of the picture's
// display shape that fits the pane's area, centred, the rest left to bars
// in the pane's own colour. Every pane kind (live, playback, segment
// playback) and both of its drawing paths (the GL renderer and the CPU
// surface used where GL cannot paint) place the picture by this, so a
// 16:9 picture is never stretched to a pane's shape and a fisheye circle
// stays round. The digital zoom narrows what of the picture is shown
// inside that rectangle (`zqPaneZoomWindow`); it never changes the
// rectangle. Qt-free.

#include <cstdint>

// The shape of one sample (pixel) of a picture, width : height.
struct ZQSampleAspect {
  int64_t num = 1;
  int64_t den = 1;
  bool operator==(const ZQSampleAspect &) const = default;
};

// A rectangle in an area's pixels, origin at the area's top-left.
struct ZQPaneRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const ZQPaneRect &) const = default;
};

// The picture's rectangle in an area of areaWidth x areaHeight: its display
// aspect is pictureWidth * sar.num : pictureHeight * sar.den; the fitted
// side is rounded to the nearest pixel and the spare pixels are split, an
// odd one going to the right or bottom bar. An area without size gives an
// empty rectangle; a picture without size or a sample aspect that is no
// ratio (a term not positive) fills the area, as nothing is known of its
// shape.
ZQPaneRect zqPaneLetterbox(int64_t areaWidth, int64_t areaHeight, int64_t pictureWidth,
                           int64_t pictureHeight, ZQSampleAspect sar = {});

// The sample aspect of a pane's picture. Frames carry none, but an H-NVR
// sends its wide channels at half their width: a picture of one taller than
// wide is twice as wide as stored (the local player's rule for "_hnvr"
// recordings).
ZQSampleAspect zqPaneSampleAspect(int64_t pictureWidth, int64_t pictureHeight, bool hnvrDevice);

// The part of the picture the flat digital zoom shows, in texture units with
// the origin at the picture's bottom-left: `left` and `top` edges and the
// side `size` (1 / ratio); kept inside the picture. A ratio of 1 or less
// is the whole picture.
struct ZQPaneZoomWindow {
  float left = 0, top = 1, size = 1;
  bool operator==(const ZQPaneZoomWindow &) const = default;
};
ZQPaneZoomWindow zqPaneZoomWindow(float ratio, float centreX, float centreY);
