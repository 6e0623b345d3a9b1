/*
 * Works out where the Y, U and V planes of a picture lie in one buffer, and hands the YUV views
 * their shader sources and surface format. ZQYuv420pLayout::of builds the layout and the other
 * methods work from its fields, so a refused size makes fits and copy turn the picture away. The
 * planes methods check nothing themselves, so fits belongs before them. The byte counter and the
 * test overrides are shared by the whole process; of these only the counter is atomic.
 */
#include "app/panes/screens/zq_yuv_flat_gl.h"

#include <QOpenGLContext>
#include <atomic>
#include <cstring>

namespace {

const char kZqFlatVertexShader[] =
    "attribute vec4 position;attribute vec2 TexCoordIn;varying vec2 TexCoordOut;void "
    "main(void){gl_Position = position;TexCoordOut = TexCoordIn;}";
const char kZqFlatFragmentShader[] =
    "varying lowp vec2 TexCoordOut;uniform sampler2D SamplerY;uniform sampler2D SamplerU;uniform "
    "sampler2D SamplerV;uniform mediump mat3 yuvMatrix;uniform mediump vec3 yuvOffset;void "
    "main(void){mediump vec3 yuv;lowp vec3 rgb;yuv.x = texture2D(SamplerY, TexCoordOut).r;yuv.y "
    "= texture2D(SamplerU, TexCoordOut).r;yuv.z = texture2D(SamplerV, TexCoordOut).r;rgb = "
    "yuvMatrix * (yuv - yuvOffset);gl_FragColor = vec4(rgb, 1);}";

const char *gZqFlatVertexOverride = nullptr;
const char *gZqFlatFragmentOverride = nullptr;

std::atomic<int64_t> gZqPictureBytesCopied{0};

}  // namespace

ZQYuv420pLayout ZQYuv420pLayout::of(int64_t width, int64_t height) {
  ZQYuv420pLayout l;
  // Beyond any texture limit, and small enough that no product overflows.
  constexpr int64_t kMaxSide = 1 << 16;
  // A refused size returns the default layout, whose frameSize of 0 makes valid() false.
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return l;
  l.width = static_cast<int>(width);
  l.height = static_cast<int>(height);
  l.chromaWidth = static_cast<int>(width / 2);
  l.chromaHeight = static_cast<int>(height / 2);
  l.uOffset = width * height;
  // Multiplying before dividing truncates only once: 353 x 289 gives 510085 / 4 = 127521. U's
  // share is then 25504 bytes, more than the 176 x 144 = 25344 its samples take.
  l.vOffset = width * height * 5 / 4;
  l.frameSize = width * height * 3 / 2;
  return l;
}

bool ZQYuv420pLayout::fits(const uint8_t *data, size_t size, int maxTextureSide) const {
  if (!valid() || data == nullptr) return false;
  if (width > maxTextureSide || height > maxTextureSide) return false;
  return static_cast<uint64_t>(frameSize) <= size;
}

platform::ui::YuvPlanes ZQYuv420pLayout::planes(const uint8_t *data) const {
  return {data, data + uOffset, data + vOffset, width, height, chromaWidth, chromaHeight};
}

platform::ui::YuvPlanes ZQYuv420pLayout::planes(const uint8_t *y, const uint8_t *u,
                                                const uint8_t *v) const {
  return {y, u, v, width, height, chromaWidth, chromaHeight};
}

void ZQYuv420pLayout::copy(const platform::ui::YuvPlanes &from, uint8_t *out) const {
  if (!valid() || !from.y || !from.u || !from.v || !out) return;
  // memcpy requires that `out` does not overlap the source planes.
  std::memcpy(out, from.y, static_cast<size_t>(uOffset));
  std::memcpy(out + uOffset, from.u, static_cast<size_t>(vOffset - uOffset));
  std::memcpy(out + vOffset, from.v, static_cast<size_t>(frameSize - vOffset));
  // Relaxed order is enough: the counter is only a running total and publishes no other memory.
  gZqPictureBytesCopied.fetch_add(frameSize, std::memory_order_relaxed);
}

int64_t zqPictureBytesCopied() { return gZqPictureBytesCopied.load(std::memory_order_relaxed); }

platform::ui::YuvGlProgram::Sources zqFlatYuvSources() {
  platform::ui::YuvGlProgram::Sources s;
  // Each override replaces its own shader alone. Only the pointer is kept, so a test's text must
  // outlive its use.
  s.vertex = gZqFlatVertexOverride ? gZqFlatVertexOverride : kZqFlatVertexShader;
  s.fragment = gZqFlatFragmentOverride ? gZqFlatFragmentOverride : kZqFlatFragmentShader;
  s.attributes[0] = "position";
  s.attributes[1] = "TexCoordIn";
  return s;
}

QSurfaceFormat zqYuvViewFormat() {
  static const bool esOffered = [] {
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setRenderableType(QSurfaceFormat::OpenGLES);
    format.setVersion(2, 0);
    QOpenGLContext probe;
    probe.setFormat(format);
    // create() can succeed with a desktop context, so the kind of context obtained is checked as
    // well.
    return probe.create() && probe.isOpenGLES();
  }();
  QSurfaceFormat format = QSurfaceFormat::defaultFormat();
  if (esOffered) {
    format.setRenderableType(QSurfaceFormat::OpenGLES);
    format.setVersion(2, 0);
  }
  format.setDepthBufferSize(16);
  return format;
}

void zqSetFlatYuvSourcesForTests(const char *vertex, const char *fragment) {
  gZqFlatVertexOverride = vertex;
  gZqFlatFragmentOverride = fragment;
}
