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
};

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
