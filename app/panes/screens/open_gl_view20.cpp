/*
 * Takes YUV420 pictures, uploads them as textures and paints them on the next repaint, flat or on
 * a fisheye bowl. Both display calls end in upload_(), which first makes sure the set-up matches
 * the wanted model, then checks the size, uploads and asks for a repaint; paintGL() later picks
 * the flat or the bowl draw. Uploading, building and painting each take the shared GL lock, which
 * is not recursive, so nothing that takes it may be called while it is held. Zoom, aspect and bar
 * colour only change state that the next paint reads.
 */
#include "app/panes/screens/open_gl_view20.h"

#include <algorithm>
#include <mutex>

#include "app/panes/screens/eagl_context_add_lock.h"
#include "app/panes/screens/zq_yuv_flat_gl.h"
#include "platform/foundation/logger.h"
#include "platform/ui/video_surface.h"

namespace {

// The quad's corners as a triangle strip; the default texture coordinates
// put the picture's first row at the top.
const GLfloat kGlView20Positions[] = {-1.0f, 1.0f, 1.0f, 1.0f, -1.0f, -1.0f, 1.0f, -1.0f};
const float kGlView20DefaultCoords[] = {0, 0, 1, 0, 0, 1, 1, 1};

// The texture coordinate comes from the position after face_matrix alone, so the picture stays
// fixed to the bowl while the other matrices move it. The z and x of the hemisphere run from -1 to
// 1 and are mapped to 0 to 1: -1 gives 0, 0 gives 0.5, the middle of the picture.
const char kGlView20BowlVertexShader[] =
    "attribute vec3 position;uniform mat4 pos_matrix;uniform mat4 face_matrix;uniform mat4 "
    "view_matrix;uniform mat4 orth_matrix;varying vec2 tex_coord;void main(void){vec4 vpos = "
    "vec4(position, 1.0);vec4 tpos = face_matrix * vpos;tex_coord = vec2(tpos.z / 2.0 + 0.5, "
    "tpos.x / 2.0 + 0.5);gl_Position = orth_matrix * view_matrix * pos_matrix * face_matrix * "
    "vpos;}";
// Each plane is a single-channel texture, hence the reads of .r. The offset is taken off before
// the matrix is applied.
const char kGlView20BowlFragmentShader[] =
    "varying lowp vec2 tex_coord;uniform sampler2D tex_y;uniform sampler2D tex_u;uniform "
    "sampler2D tex_v;uniform mediump mat3 yuvMatrix;uniform mediump vec3 yuvOffset;void "
    "main(void){mediump vec3 yuv;lowp vec3 rgb;yuv.x = texture2D(tex_y, tex_coord).r;yuv.y = "
    "texture2D(tex_u, tex_coord).r;yuv.z = texture2D(tex_v, tex_coord).r;rgb = yuvMatrix * (yuv "
    "- yuvOffset);gl_FragColor = vec4(rgb, 1);}";

float glView20Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace

// With a parent, Qt deletes the view along with it; without one, the caller owns it.
OpenGLView20 *OpenGLView20::create(QWidget *parent) {
  if (!platform::ui::VideoSurface::openGLAvailable()) return nullptr;
  return new OpenGLView20(parent);
}

OpenGLView20::OpenGLView20(QWidget *parent) : QOpenGLWidget(parent) {
  // A bowl step's draw is a repaint with the state as the step left it.
  bowl_.setDrawHandler([this] { update(); });
  // The format has to be set before the widget is first shown, since Qt makes the context from it
  // then.
  setFormat(zqYuvViewFormat());
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// GL objects can only be deleted with their context current, so the program is released here by
// hand; member destructors would run after doneCurrent(). A view that was never set up holds no GL
// objects and skips all of it.
OpenGLView20::~OpenGLView20() {
  if (!isValid()) return;
  std::lock_guard<std::mutex> guard(EAGLContext::sharedLock());
  makeCurrent();
  releaseBowlLocked();
  program_.release();
  doneCurrent();
}

bool OpenGLView20::shown() const { return isVisible() && isValid(); }

void OpenGLView20::initializeGL() {
  initializeOpenGLFunctions();
  // Qt made the context current; the set-up is the flat model. It is made
  // at the first show, so a zoom set before then is kept.
  const double ratio = mScaleRatio;
  const QPointF centre = centerPoint;
  shownPicture_ = 0;
  {
    std::lock_guard<std::mutex> guard(EAGLContext::sharedLock());
    if (!buildLocked(false)) setUpFailed_ = true;
  }
  if (ratio > 1)
    scaleWithScaleRatio(static_cast<float>(ratio), static_cast<float>(centre.x()),
                        static_cast<float>(centre.y()));
}

// Builds the program first, then the model's state. The caller holds the lock with the context
// current. On failure the model name and picture size stay as they were, and the caller records
// the failure in setUpFailed_ so that the next picture tries again.
bool OpenGLView20::buildLocked(bool isBowl) {
  platform::ui::YuvGlProgram::Sources sources;
  if (isBowl) {
    sources.vertex = kGlView20BowlVertexShader;
    sources.fragment = kGlView20BowlFragmentShader;
    // These names must match the uniforms in the fragment shader, in the order Y, U, V.
    sources.samplers[0] = "tex_y";
    sources.samplers[1] = "tex_u";
    sources.samplers[2] = "tex_v";
  } else {
    sources = zqFlatYuvSources();
  }
  mScaleRatio = 1;
  releaseBowlLocked();
  if (!program_.build(this, sources)) {
    // A program that cannot be built draws nothing; the app goes on.
    APP_LOG_ERROR("<<<<Shader connection failed %@>>>", program_.error());
    return false;
  }
  // Only after a successful build: the bowl set-up looks up its attribute and uniforms in the
  // linked program.
  initOpenGlIsBowlModel(isBowl);
  isFishEyeBowlModel_ = isBowl ? "true" : "false";
  // No picture matches 0 by 0, so the first one after a build always goes through the size checks
  // again.
  videoW_ = videoH_ = 0;
  return true;
}

void OpenGLView20::initOpenGlIsBowlModel(bool isBowl) {
  std::copy(std::begin(kGlView20DefaultCoords), std::end(kGlView20DefaultCoords), coordVertices);
  clearColour_[0] = clearColour_[1] = clearColour_[2] = 0;
  if (isBowl) {
    setUpBowlLocked();
  } else {
    bowl_.leaveBowl();
    // The bowl set-up turns depth testing on, and GL state outlives a change of model in the same
    // context.
    glDisable(GL_DEPTH_TEST);
  }
}

bool OpenGLView20::doInitWithIsBowl(bool isBowl) {
  if (!isValid()) return false;
  bool built = false;
  {
    std::lock_guard<std::mutex> guard(EAGLContext::sharedLock());
    makeCurrent();
    built = buildLocked(isBowl);
    doneCurrent();
  }
  setUpFailed_ = !built;
  // The pane must draw its picture again, because the rebuilt textures no longer hold it.
  shownPicture_ = 0;
  update();
  return built;
}

// Checks the buffer before any plane pointer is worked out from it. A 640 by 480 picture needs
// 460800 bytes; a longer buffer is accepted and a shorter one goes on as null planes, so that
// upload_() does the refusing and logging.
bool OpenGLView20::displayYUV420pData(const uint8_t *data, size_t size, int64_t width,
                                      int64_t height, bool isBowl) {
  const ZQYuv420pLayout layout = ZQYuv420pLayout::of(width, height);
  const bool whole =
      layout.valid() && data != nullptr && static_cast<uint64_t>(layout.frameSize) <= size;
  const platform::ui::YuvPlanes planes = whole ? layout.planes(data) : platform::ui::YuvPlanes{};
  return upload_(whole ? &planes : nullptr, width, height, size, isBowl);
}

bool OpenGLView20::displayYUV420pPlanes(const platform::ui::YuvPlanes &planes, bool isBowl) {
  const ZQYuv420pLayout layout = ZQYuv420pLayout::of(planes.width, planes.height);
  const bool whole = planes.y && planes.u && planes.v;
  // The size passed here is only for the log line; separate planes have no buffer length to check.
  return upload_(whole ? &planes : nullptr, planes.width, planes.height,
                 whole ? static_cast<size_t>(layout.frameSize) : 0, isBowl);
}

bool OpenGLView20::upload_(const platform::ui::YuvPlanes *planes, int64_t width, int64_t height,
                           size_t size, bool isBowl) {
  if (!shown()) return false;
  const bool bowl = isFishEyeBowlModel_ == "true";
  // Done before the lock is taken, because doInitWithIsBowl() takes it itself and would otherwise
  // wait for its own thread forever.
  if (bowl != isBowl || setUpFailed_) {
    // The picture that switches the model is not drawn; a set-up that
    // failed is retried by every picture.
    doInitWithIsBowl(isBowl);
    return false;
  }
  {
    std::lock_guard<std::mutex> guard(EAGLContext::sharedLock());
    const ZQYuv420pLayout layout = ZQYuv420pLayout::of(width, height);
    const int side = program_.maxTextureSize();
    if (!planes || !layout.valid() || layout.width > side || layout.height > side) {
      APP_LOG_ERROR("YUV picture refused w:%ld h:%ld bytes:%lu", static_cast<long>(width),
                    static_cast<long>(height), static_cast<unsigned long>(size));
      return false;
    }
    if (width != videoW_ || height != videoH_) {
      // Reached only when the size changes, which includes the first picture after a switch of
      // model. A 1024 by 768 picture is turned away here, before the stored size or the textures
      // change.
      if (bowl && width != height) {
        APP_LOG_INFO("FishEye data is OpenGl render w:%ld h:%ld", static_cast<long>(width),
                     static_cast<long>(height));
        return false;
      }
      setVideoSize(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    }
    // Outside paintGL() Qt does not make the context current, so the upload does it for itself.
    makeCurrent();
    program_.upload(layout.planes(planes->y, planes->u, planes->v));
    doneCurrent();
  }
  cleared_ = false;
  ++uploadCount_;
  update();
  return true;
}

void OpenGLView20::setVideoSize(uint32_t width, uint32_t height) {
  videoW_ = width;
  videoH_ = height;
}

void OpenGLView20::paintGL() {
  // Qt has already made this view's context current, so only the lock is needed.
  std::lock_guard<std::mutex> guard(EAGLContext::sharedLock());
  // The screen the view is on now, truncated to whole pixels a point.
  viewScale_ = std::max(1, static_cast<int>(devicePixelRatioF()));
  if (isFishEyeBowlModel_ == "true")
    renders();
  else
    render();
}

void OpenGLView20::render() {
  // A one-pixel margin on each side.
  const int areaW = std::max(0, width() * viewScale_ - 2);
  const int areaH = std::max(0, height() * viewScale_ - 2);
  glViewport(1, 1, areaW, areaH);
  glClearColor(clearColour_[0], clearColour_[1], clearColour_[2], 1.0f);
  // Clearing ignores the view port, so this colours the margin as well as the picture area.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (cleared_ || !program_.ready() || !program_.hasPicture()) return;
  if (keepsAspect_) {
    // The rectangle is relative to the area inside the margin, with y counted down from the top.
    // With an area 298 high, y 37 and height 224, the view port below starts at row 1 + 298 - 37 -
    // 224 = 38: the margin row plus a bar of 37.
    const ZQPaneRect r = zqPaneLetterbox(areaW, areaH, videoW_, videoH_, sampleAspect_);
    if (r.empty()) return;
    if (r.width != areaW || r.height != areaH) {
      // The bars, inside the margin, in the colour of the pane behind.
      const QColor &bar = barColour_;
      // The scissor keeps the bars' clear off the margin, which the view port alone would not do.
      glEnable(GL_SCISSOR_TEST);
      glScissor(1, 1, areaW, areaH);
      glClearColor(static_cast<float>(bar.redF()), static_cast<float>(bar.greenF()),
                   static_cast<float>(bar.blueF()), 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      glDisable(GL_SCISSOR_TEST);
    }
    // GL counts rows from the bottom.
    glViewport(1 + r.x, 1 + areaH - r.y - r.height, r.width, r.height);
  }
  program_.bind();
  program_.drawQuad(kGlView20Positions, coordVertices);
}

void OpenGLView20::setKeepsAspectRatio(bool keeps) {
  keepsAspect_ = keeps;
  update();
}

void OpenGLView20::setBarColour(QColor colour) {
  if (colour == barColour_) return;
  barColour_ = colour;
  update();
}

void OpenGLView20::setSampleAspect(ZQSampleAspect sar) {
  if (sar == sampleAspect_) return;
  sampleAspect_ = sar;
  update();
}

// Works in points over the whole widget, without the pixel margin that render() takes off.
ZQPaneRect OpenGLView20::pictureRect() const {
  const ZQPaneRect whole{0, 0, width(), height()};
  if (!keepsAspect_ || isFishEyeBowlModel_ == "true") return whole;
  return zqPaneLetterbox(width(), height(), videoW_, videoH_, sampleAspect_);
}

// Only hands the size on, in points, and makes no GL call, so it takes no lock.
void OpenGLView20::resizeGL(int width, int height) { bowl_.setBoundsSize(width, height); }

void OpenGLView20::scaleWithScaleRatio(float ratio, float x, float y) {
  centerPoint = QPointF(x, y);
  if (ratio <= 1) {
    centerPoint = QPointF(0.5, 0.5);
    std::copy(std::begin(kGlView20DefaultCoords), std::end(kGlView20DefaultCoords), coordVertices);
    mScaleRatio = 1;
    update();
    return;
  }
  mScaleRatio = ratio;
  const ZQPaneZoomWindow z = zqPaneZoomWindow(ratio, x, y);
  const float left = z.left, top = z.top, d = z.size;
  // Top left, top right, bottom left, bottom right, as in the quad, with y still counted upwards.
  // For left 0.25, top 0.75 and size 0.5 the corners are (0.25, 0.75), (0.75, 0.75), (0.25, 0.25)
  // and (0.75, 0.25); setPositionWithCoord() flips y, so the top left becomes (0.25, 0.25).
  float corners[8] = {left, top, left + d, top, left, top - d, left + d, top - d};
  // Near an edge the window can reach past the picture; clamping keeps every corner on the
  // texture.
  for (float &v : corners) v = glView20Clamp01(v);
  APP_LOG_DEBUG("scaleRatio:%f ,leftX=%f,leftY=%f,deltaX:%f，deltaY:%f", ratio, left, top, d / 2,
                d / 2);
  setPositionWithCoord(corners);
}

void OpenGLView20::setPositionWithCoord(const float *coords) {
  if (coords) {
    // Odd entries are the y values. They are flipped because texture row 0 holds the picture's
    // top.
    for (int i = 0; i < 8; ++i) coordVertices[i] = (i % 2) ? 1 - coords[i] : coords[i];
  }
  update();
}

void OpenGLView20::clearFrame() {
  if (!shown()) return;
  clearColour_[0] = clearColour_[1] = clearColour_[2] = 0.859f;
  // The textures stay in place; this flag alone keeps them from being drawn until upload_()
  // accepts a picture.
  cleared_ = true;
  shownPicture_ = 0;
  update();
}

QImage OpenGLView20::snapshotOpenGlBowlView() {
  if (isFishEyeBowlModel_ != "true") return {};
  // Renders through paintGL(), which takes the shared lock, so the caller must not hold it.
  return grabFramebuffer();
}
