#pragma once
// The video surface of every pane that shows decoded video: one YUV420
// planar picture a call, uploaded into three single-channel textures and
// converted to RGB by a fragment shader. Two set-ups, chosen per picture by
// the caller: the flat model (the picture fills the view, or keeps its
// shape letterboxed where the host asks; digital zoom narrows the texture
// coordinates) and the fisheye bowl model (a square
// fisheye picture on a hemisphere).
//
// A QOpenGLWidget: GL ES 2.0 where the windowing system offers it, else
// desktop GL with the same shader sources. The widget's own frame buffer (with depth) is
// what is drawn into; grabFramebuffer() reads it back. Every GL call runs
// under EAGLContext::sharedLock() with this view's context current. All
// calls come from the main thread.
//
// On Qt's "offscreen" and "minimal" platforms a QOpenGLWidget cannot paint:
// create() gives no view there.

#include <QColor>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QPointF>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/panes/zq_fish_eye_bowl_model.h"
#include "app/panes/zq_pane_letterbox.h"
#include "platform/ui/yuv_gl_program.h"

class OpenGLView20 : public QOpenGLWidget, protected QOpenGLFunctions {
 public:
  // Null where GL cannot paint.
  static OpenGLView20 *create(QWidget *parent = nullptr);
  explicit OpenGLView20(QWidget *parent = nullptr);
  ~OpenGLView20() override;

  // Draws one picture: uploads it and requests a paint. Nothing happens
  // (false) while the view is not shown or its set-up failed. A picture
  // whose `isBowl` disagrees with the set-up switches the model and is not
  // drawn. Refused (false, logged, nothing changed): a buffer shorter than
  // width*height*3/2, a side beyond the texture limit, and in the bowl a
  // non-square picture of a new size.
  bool displayYUV420pData(const uint8_t *data, size_t size, int64_t width, int64_t height,
                          bool isBowl);
  // The same for planes held apart (a pane's, uploaded straight from where
  // the decoder left them); a null plane is refused.
  bool displayYUV420pPlanes(const platform::ui::YuvPlanes &planes, bool isBowl);
  void setVideoSize(uint32_t width, uint32_t height);
  // The colour of the pictures drawn from now on, flat and bowl.
  void setPictureColor(platform::YuvColor color) { program_.setColor(color); }
  platform::YuvColor pictureColor() const { return program_.color(); }
  // Flat digital zoom: factor and centre in texture units (origin at the
  // picture's bottom-left); a factor of 1 or less shows the whole picture.
  void scaleWithScaleRatio(float ratio, float x, float y);
  // Installs the quad's texture coordinates (8 values; y flipped on the way
  // in); nullptr keeps them.
  void setPositionWithCoord(const float *coords);
  // On: the flat picture keeps its display shape (its size times the sample
  // aspect), centred inside the margin, the bars in `barColour` (the host
  // pane's background); off (the default): it fills the view. The zoom
  // narrows what is shown inside that rectangle. The bowl keeps its square
  // view port either way; on, what lies around it takes `barColour` too.
  void setKeepsAspectRatio(bool keeps);
  bool keepsAspectRatio() const { return keepsAspect_; }
  void setBarColour(QColor colour);
  QColor barColour() const { return barColour_; }
  void setSampleAspect(ZQSampleAspect sar);
  ZQSampleAspect sampleAspect() const { return sampleAspect_; }
  // Where the flat picture is drawn, in the view's points (the bowl: the
  // whole view); the whole view before the first picture.
  ZQPaneRect pictureRect() const;
  // Light grey until the next picture.
  void clearFrame();
  // The bowl as shown; a null image in the flat model.
  QImage snapshotOpenGlBowlView();

  // Builds the program and state of the flat (false) or bowl (true) model;
  // false, logged, when a shader does not compile or link (nothing is then
  // drawn) or the view has no context yet.
  bool doInitWithIsBowl(bool isBowl);

  // "true" while the set-up is the bowl model, "false" while flat.
  const std::string &isFishEyeBowlModel() const { return isFishEyeBowlModel_; }
  bool setUpFailed() const { return setUpFailed_; }
  // The context's texture side limit; 0 before the set-up.
  int maxTextureSize() const { return program_.maxTextureSize(); }
  uint32_t videoW() const { return videoW_; }
  uint32_t videoH() const { return videoH_; }
  double mScaleRatio = 1;
  QPointF centerPoint{0.5, 0.5};
  float coordVertices[8] = {0, 0, 1, 0, 0, 1, 1, 1};
  // The bowl's state, gestures and animations; its draws repaint the view.
  ZQFishEyeBowlModel &bowl() { return bowl_; }
  // Pictures uploaded since creation (tests).
  int uploadCount() const { return uploadCount_; }
  // The pane picture the textures hold (its serial), so that a draw of the
  // same picture again can be left out; 0 once the textures are rebuilt or
  // the view is cleared.
  uint64_t shownPicture() const { return shownPicture_; }
  void setShownPicture(uint64_t serial) { shownPicture_ = serial; }

 protected:
  void initializeGL() override;
  void paintGL() override;
  void resizeGL(int width, int height) override;
  // Flat draw of the uploaded textures; caller holds the lock.
  void render();
  // Bowl draw; caller holds the lock.
  void renders();

 private:
  // Both displays: `planes` null for a buffer short of the picture
  // (refused, logged with `size`).
  bool upload_(const platform::ui::YuvPlanes *planes, int64_t width, int64_t height, size_t size,
               bool isBowl);
  bool buildLocked(bool isBowl);
  bool shown() const;
  void initOpenGlIsBowlModel(bool isBowl);
  // The bowl's buffers and locations (open_gl_view20_bowl.cpp); context
  // current, lock held.
  void setUpBowlLocked();
  void releaseBowlLocked();

  platform::ui::YuvGlProgram program_;
  ZQFishEyeBowlModel bowl_;
  GLuint bowlVertexBuffer_ = 0;
  GLuint bowlElementBuffers_[2] = {0, 0};  // row list, column list
  int bowlPosition_ = -1;
  int bowlPosMatrix_ = -1, bowlFaceMatrix_ = -1, bowlViewMatrix_ = -1, bowlOrthMatrix_ = -1;
  std::string isFishEyeBowlModel_ = "false";
  bool setUpFailed_ = false;
  bool cleared_ = false;
  bool keepsAspect_ = false;
  QColor barColour_ = Qt::black;
  ZQSampleAspect sampleAspect_;
  float clearColour_[3] = {0, 0, 0};
  uint32_t videoW_ = 0;
  uint32_t videoH_ = 0;
  int viewScale_ = 1;
  int uploadCount_ = 0;
  uint64_t shownPicture_ = 0;
};
