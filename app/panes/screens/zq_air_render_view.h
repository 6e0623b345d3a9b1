#pragma once
// A self-contained view that stretches YUV420 planar pictures over itself
// with OpenGL (the local files' player draws through it). It shares the
// flat program and the texture code of the pane renderer, and draws under
// the same process-wide lock. Its textures and program are made with its
// context current, under the lock.
//
// Pictures may be handed over on any thread: one that arrives off the main
// thread is carried there before it touches GL. On Qt's "offscreen" and
// "minimal" platforms create() gives no view.

#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <cstdint>
#include <vector>

#include "platform/ui/yuv_gl_program.h"

class ZQAirRenderView : public QOpenGLWidget, protected QOpenGLFunctions {
 public:
  static ZQAirRenderView *create(QWidget *parent = nullptr);
  explicit ZQAirRenderView(QWidget *parent = nullptr);
  ~ZQAirRenderView() override;

  // Draws the picture in `buffer` (taken over, released when done). Not
  // drawn while off screen, not shown, or with a failed set-up. Refused
  // (logged): a buffer shorter than width*height*3/2 or a side beyond the
  // texture limit. False when not drawn now; one handed over on another
  // thread answers false and is drawn once on the main thread.
  bool displayYUV420pData(std::vector<uint8_t> buffer, int64_t width, int64_t height);
  // The colour of the pictures drawn from now on.
  void setPictureColor(platform::YuvColor color) { program_.setColor(color); }
  // Remakes the three textures for that size, zero-filled; the caller
  // holds the shared lock with the context current.
  void setVideoSize(uint32_t width, uint32_t height);
  // Opaque black until the next picture.
  void clearFrame();

  void setOffScreen(bool offScreen) { offScreen_ = offScreen; }
  bool offScreen() const { return offScreen_; }
  bool setUpFailed() const { return setUpFailed_; }
  // The context's texture side limit; 0 before the set-up.
  int maxTextureSize() const { return program_.maxTextureSize(); }
  uint32_t videoW() const { return videoW_; }
  uint32_t videoH() const { return videoH_; }
  // How many times the textures were made for a new size (tests).
  int textureRemakes() const { return textureRemakes_; }

 protected:
  void initializeGL() override;
  void paintGL() override;

 private:
  bool displayOnMainThread(const std::vector<uint8_t> &buffer, int64_t width, int64_t height);

  platform::ui::YuvGlProgram program_;
  bool offScreen_ = false;
  bool setUpFailed_ = false;
  bool hasPicture_ = false;
  uint32_t videoW_ = 0;
  uint32_t videoH_ = 0;
  int viewScale_ = 1;
  int textureRemakes_ = 0;
};
