#pragma once
// The QR scanner's torch button: it comes up over the scanning frame while
// the frames are dark (brightness below -1.0), switches the camera's torch
// on and off, and goes 0.2 s after a bright frame unless the user has the
// torch on. Main thread only.

#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <memory>

class ZQScanQRCodeTorchPanel {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The widget the button is a child of.
    virtual QWidget *panelParent() = 0;
    virtual void setTorch(bool on) = 0;
    // The button just came up: what must stay above it is raised again.
    virtual void torchButtonShown() = 0;
  };

  explicit ZQScanQRCodeTorchPanel(std::unique_ptr<Host> host);
  ~ZQScanQRCodeTorchPanel();
  ZQScanQRCodeTorchPanel(const ZQScanQRCodeTorchPanel &) = delete;
  ZQScanQRCodeTorchPanel &operator=(const ZQScanQRCodeTorchPanel &) = delete;

  // A camera frame's brightness.
  void brightnessValue(double brightness);
  // The button, built on first use, hidden until a dark frame.
  QPushButton *flashlightBtn();
  bool flashlightShown() const;
  void onFlashlightButtonClick();
  // Torch and button off 0.2 s later (the user's switch-off, leaving).
  void removeFlashlightBtn();
  // The button centred across `areaWidth`, its bottom on `frameBottom`.
  void place(int areaWidth, int frameBottom);

  // The user switched the torch on.
  bool isSelectedFlashlightBtn = false;

 private:
  // `forLight` for a bright frame's request, which a dark frame or the
  // user's switch-on cancels.
  void scheduleTorchOff(bool forLight);
  void cancelLightTorchOff();

  std::unique_ptr<Host> host_;
  QPushButton *flashlightBtn_ = nullptr;
  uint64_t lightTorchOff_ = 0;  // the main queue's id of a bright frame's torch-off
  int areaWidth_ = 0;
  int frameBottom_ = 0;
  // The queued show and torch-off after the panel is gone find it gone.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
