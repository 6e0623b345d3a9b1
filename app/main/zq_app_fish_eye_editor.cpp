// The fisheye view's protocol switch over the LAN edit screen, made from the
// storyboard and never shown.
#include <QPointer>
#include <memory>
#include <string>

#include "app/devices/screens/zq_modify_local_device_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_devices.h"
#include "app/panes/screens/zq_fish_eye_view.h"
#include "app/main/zq_app_device_edit.h"

namespace {

class ZQAppFishEyeLanEditor : public zq_live::ZQFishEyeDeviceEditor {
 public:
  explicit ZQAppFishEyeLanEditor(std::unique_ptr<ZQModifyLocalDeviceViewController> screen)
      : screen_(std::move(screen)) {}

  void setDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &device) override {
    screen_->setDeviceInfo(device);
  }
  void setIsAutoChangeSDK(bool v) override { screen_->setIsAutoChangeSDK(v); }
  // The fisheye view's owner stops the device's streams before the new
  // login; a view gone by then, or one without an owner, has none to stop.
  void setFisheyeView(zq_live::ZQFishEyeView *view) override {
    QPointer<zq_live::ZQFishEyeView> fisheye(view);
    screen_->setFisheyeStopPlay([fisheye](const ZQModifyLocalDeviceViewController::Device &device,
                                          std::function<void()> complete) {
      zq_live::ZQFishEyeViewDelegate *owner = fisheye ? fisheye->delegate() : nullptr;
      if (owner)
        owner->switchSDKToStopPlayDevice(device, std::move(complete));
      else if (complete)
        complete();
    });
  }
  void switchSDKToSDK3WithDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &device) override {
    screen_->switchSDKToSDK3WithDeviceInfo(device);
  }

 private:
  std::unique_ptr<ZQModifyLocalDeviceViewController> screen_;
};

}  // namespace

void zqInstallFishEyeDeviceEditor() {
  zq_live::ZQFishEyeView::setDeviceEditorFactory(
      [](const std::string &identifier) -> std::shared_ptr<zq_live::ZQFishEyeDeviceEditor> {
        // Only the LAN device's form switches the protocol; the fisheye view
        // hands it the device and the automatic switch itself.
        if (identifier != ZQModifyLocalDeviceInput::kIdentifier) return nullptr;
        std::unique_ptr<platform::ui::ViewController> screen(ZQOpen(ZQModifyLocalDeviceInput{}));
        auto *lanEdit = dynamic_cast<ZQModifyLocalDeviceViewController *>(screen.get());
        if (!lanEdit) return nullptr;
        screen.release();
        return std::make_shared<ZQAppFishEyeLanEditor>(
            std::unique_ptr<ZQModifyLocalDeviceViewController>(lanEdit));
      });
}
