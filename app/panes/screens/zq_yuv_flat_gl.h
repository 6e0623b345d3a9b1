#pragma once
// What the two YUV views of the app (the pane renderer and the plain render
// view) share: where the planes of a picture lie in the one buffer they are
// handed, the check that the buffer holds them, and the flat program's
// shader sources.
//
// A picture is Y (width x height), then U at byte width*height and V at
// byte width*height*5/4, each (width/2) x (height/2), halves truncated; the
// buffer holds at least width*height*3/2 bytes.

#include <QSurfaceFormat>
#include <cstddef>
#include <cstdint>

#include "platform/ui/yuv_gl_program.h"

struct ZQYuv420pLayout {
  int width = 0;
  int height = 0;
  int chromaWidth = 0;
  int chromaHeight = 0;
  int64_t uOffset = 0;
  int64_t vOffset = 0;
  int64_t frameSize = 0;  // width*height*3/2; 0 for a size that is no picture

  static ZQYuv420pLayout of(int64_t width, int64_t height);
  bool valid() const { return frameSize > 0; }
  // Refused (false) when the size is no picture, a side exceeds the GL
  // texture limit `maxTextureSide`, or `size` is short of the frame.
  bool fits(const uint8_t *data, size_t size, int maxTextureSide) const;
  platform::ui::YuvPlanes planes(const uint8_t *data) const;
  // Planes held apart (a pane's), read as if they lay in one buffer: U
  // holds vOffset - uOffset bytes, V frameSize - vOffset.
  platform::ui::YuvPlanes planes(const uint8_t *y, const uint8_t *u, const uint8_t *v) const;
  // Copies a picture's planes into `out` (frameSize bytes) in this layout:
  // the one copy a decoded picture takes on its way to the window, so
  // counted (zqPictureBytesCopied).
  void copy(const platform::ui::YuvPlanes &from, uint8_t *out) const;
};

// Bytes ZQYuv420pLayout::copy copied in this process, from any thread
// (tests and benches: what a picture costs between its decoder and the
// window).
int64_t zqPictureBytesCopied();

// The flat program: positions at attribute 0 ("position"), texture
// coordinates at 1 ("TexCoordIn"), samplers "SamplerY", "SamplerU",
// "SamplerV".
platform::ui::YuvGlProgram::Sources zqFlatYuvSources();
// The format of the views' contexts: GL ES 2.0 where the windowing system
// offers it (asked once a process), else Qt's desktop default, on which
// QOpenGLShader defines away the precision words of the same sources.
QSurfaceFormat zqYuvViewFormat();
// Tests: replaces the flat program's sources (nullptr: the real ones), so
// that a set-up can be made to fail.
void zqSetFlatYuvSourcesForTests(const char *vertex, const char *fragment);
