#pragma once
// A view that plays a file of raw I420 frames (no header, frames back to
// back) at a chosen rate, drawing each through a video surface that fills
// it. A utility of the kit for looking at decoder output; no screen makes
// one.

#include <QWidget>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class QTimer;

namespace platform::ui {
class VideoSurface;
}

class UIYUVView : public QWidget {
 public:
  enum State { kStopped = 0, kPlaying = 1, kPaused = 2 };

  explicit UIYUVView(QWidget *parent = nullptr);
  ~UIYUVView() override;

  // Configures the view for `path`: stopped, at frame 0; counts the whole
  // frames, and with at least one makes the surface (once) at the view's
  // size. A size that is not positive or too large for a picture, or a rate
  // that is not positive, fails.
  void initWithFile(const std::string &path, float fps, int width, int height);
  void play();
  void pause();
  void stop();
  // A rate that is not positive is refused and the rate kept.
  void setFPS(float fps);
  float getFPS() const { return yuvFPS; }
  int getState() const { return yuvState; }

  // Whole frames in the file (0 when it cannot be opened or the size holds
  // no picture); leaves the file closed.
  int64_t readYUVFrameCount(const std::string &path, int width, int height, int64_t currentFrame);
  // Frame `index` of the file in a zero-filled buffer of one frame (short
  // at the end of the file); empty when the file cannot be opened.
  std::vector<uint8_t> readYUVFrameBuffer(const std::string &path, int width, int height,
                                          int64_t index);
  void setFrameBufferDataWithPucData(const uint8_t *data, int width, int height);

  // One tick of the frame timer: the next frame, or the end of the file.
  void drawNextFrame();

  bool isInitSuccess() const { return initSuccess; }
  int64_t currentFrame() const { return yuvCurrentFrame; }
  int64_t frameCount() const { return yuvFrameCount; }
  int64_t frameBufferSize() const { return yuvFrameBufferSize; }
  platform::ui::VideoSurface *surface() const { return openGLView; }
  // The frame timer's interval in milliseconds; -1 while it does not run.
  int timerInterval() const;
  bool fileOpen() const { return file != nullptr; }

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  bool refuseUninitialised() const;
  void scheduleTimer();
  void invalidateTimer();
  void closeFile();

  FILE *file = nullptr;
  QTimer *yuvTimer = nullptr;
  int yuvState = kStopped;
  platform::ui::VideoSurface *openGLView = nullptr;
  std::string yuvAbsFilePath;
  float yuvFPS = 0;
  int yuvWidth = 0;
  int yuvHeight = 0;
  int64_t yuvCurrentFrame = 0;
  int64_t yuvFrameBufferSize = 0;
  int64_t yuvFrameCount = 0;
  bool initSuccess = false;
};
