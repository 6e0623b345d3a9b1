#pragma once
// The QR scanner's camera: the frames of the source the program chose,
// the last one painted under the square scanning frame with its moving
// line, a frame taken 15 times a second while the screen shows, and its
// brightness and the codes read in the frame's square handed to the
// screen. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "app/devices/screens/zq_scan_preview_view.h"
#include "app/devices/screens/zq_scanning_view.h"
#include "platform/qrscan/qr_scanner.h"

namespace platform {
class Timer;
}

class ZQScanQRCodeCameraPanel {
 public:
  using Decoder = std::function<std::vector<platform::qrscan::ScannedCode>(
      const platform::qrscan::GreyImage &, const platform::qrscan::CropRect &)>;

  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The widget the picture and the scanning frame are children of.
    virtual QWidget *panelParent() = 0;
    // Every frame's codes, none when nothing was read.
    virtual void codesRead(const std::vector<platform::qrscan::ScannedCode> &codes) = 0;
    // A frame's brightness, while the reports are on.
    virtual void frameBrightness(double brightness) = 0;
  };

  // A null `source` is a scanner without a camera: its picture stays black.
  ZQScanQRCodeCameraPanel(std::unique_ptr<Host> host,
                          std::unique_ptr<platform::qrscan::FrameSource> source, Decoder decoder);
  ~ZQScanQRCodeCameraPanel();
  ZQScanQRCodeCameraPanel(const ZQScanQRCodeCameraPanel &) = delete;
  ZQScanQRCodeCameraPanel &operator=(const ZQScanQRCodeCameraPanel &) = delete;

  ZQScanPreviewView *previewView = nullptr;
  ZQScanningView *scanningView = nullptr;
  platform::qrscan::FrameSource *frameSource() const { return source_.get(); }

  // One frame taken from the source, painted, its brightness reported and
  // its codes read (the frame timer calls it).
  void scanNextFrame();
  // Frames at 15 a second while started; on a machine too slow for that
  // rate they thin out (a timer skips the beats its handler overran).
  void startFrames();
  void stopFrames();
  bool framesRunning() const;
  // The brightness is reported only once the screen has appeared.
  void setBrightnessReports(bool on) { brightnessReports_ = on; }
  // The picture and the scanning frame over width × height, the frame's
  // square centred and the picture turned by `rotation` degrees; the line
  // waits for restack().
  void layout(int width, int height, int rotation);
  // The picture at the bottom, the scanning frame over it just under
  // `above`, its line moving.
  void restack(QWidget *above);
  void setTorch(bool on);

 private:
  std::unique_ptr<Host> host_;
  std::unique_ptr<platform::qrscan::FrameSource> source_;
  Decoder decoder_;

  std::shared_ptr<platform::Timer> frameTimer_;
  bool brightnessReports_ = false;
  // The frame timer's ticks after the panel is gone find it gone.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
