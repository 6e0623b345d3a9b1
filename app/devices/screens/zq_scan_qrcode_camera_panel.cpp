#include "app/devices/screens/zq_scan_qrcode_camera_panel.h"

#include <cstddef>
#include <optional>

#include "platform/foundation/timer.h"

namespace qrscan = platform::qrscan;

namespace zq_scan_qrcode_camera_panel {

constexpr double kFrameSeconds = 1.0 / 15;

QImage toQImage(const qrscan::GreyImage &grey) {
  if (grey.width <= 0 || grey.height <= 0 ||
      grey.luma.size() < static_cast<size_t>(grey.width) * grey.height)
    return {};
  QImage image(grey.luma.data(), grey.width, grey.height, grey.width, QImage::Format_Grayscale8);
  return image.copy();
}

}  // namespace zq_scan_qrcode_camera_panel

ZQScanQRCodeCameraPanel::ZQScanQRCodeCameraPanel(std::unique_ptr<Host> host,
                                                 std::unique_ptr<qrscan::FrameSource> source,
                                                 Decoder decoder)
    : host_(std::move(host)), source_(std::move(source)), decoder_(std::move(decoder)) {
  QWidget *parent = host_->panelParent();
  previewView = new ZQScanPreviewView(parent);
  scanningView = new ZQScanningView(parent);
}

ZQScanQRCodeCameraPanel::~ZQScanQRCodeCameraPanel() {
  stopFrames();
  if (scanningView) scanningView->stopTimer();
}

void ZQScanQRCodeCameraPanel::scanNextFrame() {
  if (!source_) return;
  std::optional<qrscan::Frame> frame = source_->nextFrame();
  if (!frame) return;
  previewView->setFrame(zq_scan_qrcode_camera_panel::toQImage(frame->image));
  if (brightnessReports_) host_->frameBrightness(frame->brightness);
  host_->codesRead(decoder_ ? decoder_(frame->image, qrscan::CropRect{})
                            : qrscan::decodeCodes(frame->image, qrscan::CropRect{}));
}

void ZQScanQRCodeCameraPanel::startFrames() {
  if (!source_ || framesRunning()) return;
  std::weak_ptr<int> alive = life_;
  frameTimer_ = platform::Timer::scheduled(zq_scan_qrcode_camera_panel::kFrameSeconds, true,
                                           [this, alive](platform::Timer &) {
                                             if (!alive.expired()) scanNextFrame();
                                           });
}

void ZQScanQRCodeCameraPanel::stopFrames() {
  if (frameTimer_) frameTimer_->invalidate();
  frameTimer_.reset();
}

bool ZQScanQRCodeCameraPanel::framesRunning() const { return frameTimer_ != nullptr; }

void ZQScanQRCodeCameraPanel::layout(int width, int height, int rotation) {
  scanningView->stopTimer();
  previewView->setGeometry(0, 0, width, height);
  previewView->setRotation(rotation);
  scanningView->setGeometry(0, 0, width, height);
  scanningView->scanFrameX = (width - scanningView->scanFrameWidth) / 2;
  scanningView->scanFrameY = (height - scanningView->scanFrameWidth) / 2;
}

void ZQScanQRCodeCameraPanel::restack(QWidget *above) {
  previewView->lower();
  scanningView->stackUnder(above);
  scanningView->update();
  scanningView->startTimer();
}

void ZQScanQRCodeCameraPanel::setTorch(bool on) {
  if (source_) source_->setTorch(on);
}
