#pragma once
// Where the QR scanner leads: the first decoded text after each appearance
// taken through the dispatcher's decision (app/devices/
// zq_scan_qrcode_dispatch.h) to the screen of its kind, the recovery
// request or the toast that lets the user scan again, and the manual-entry
// and password buttons to their screens. Screens of other kinds come by
// identifier, or as stand-ins when not built. Main thread only.

#include <memory>
#include <string>

#include "app/kit/zq_screen_inputs_devices.h"

namespace platform::ui {
class NavigationController;
class ViewController;
}  // namespace platform::ui
namespace zqdevices {
struct ZQScanAction;
}

class ZQScanQRCodeDispatchPanel {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The scanner's kind, as its opener set it.
    virtual ZQScanQRCodeKind qrType() = 0;
    // The stack the scanner is on; null when it is on none.
    virtual platform::ui::NavigationController *navigation() = 0;
    // The Wi-Fi set-up's registration code; "" from the manual button.
    virtual void registerCode(const std::string &code) = 0;
    // A text was taken: the guide goes.
    virtual void codeTaken() = 0;
  };

  explicit ZQScanQRCodeDispatchPanel(std::unique_ptr<Host> host);
  ~ZQScanQRCodeDispatchPanel();
  ZQScanQRCodeDispatchPanel(const ZQScanQRCodeDispatchPanel &) = delete;
  ZQScanQRCodeDispatchPanel &operator=(const ZQScanQRCodeDispatchPanel &) = delete;

  // A decoded text, from the camera or a picture.
  void changeControllerWithDataString(const std::string &text);
  void findDevicePwdWithDataString(const std::string &data);
  void apply(const zqdevices::ZQScanAction &action);
  // The manual-entry button (every kind but recovery) and the password
  // button (recovery).
  void onEditButtonClick();
  void enterPsdBtnClick();

  // The hand-over latch: set when a text is taken, cleared as the scanner
  // is about to show again and by a text to scan again; texts while it is
  // set are ignored.
  bool isViewDisappear = false;

 private:
  void back();
  void push(platform::ui::ViewController *screen);
  void replaceWith(platform::ui::ViewController *screen);
  void popToRoot();

  std::unique_ptr<Host> host_;
  // The recovery request's late answer finds the panel gone.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
