#pragma once
// The remote configuration entry: the device tree in its remote
// configuration mode (platforms left out, a banner when one was), where a
// tapped camera or a recorder's row button opens that device's or
// channel's configuration. With an HTML5 runtime that can show the
// configuration web app, the web app's screen is made and pushed once its
// page reports ready ("0" asks it for page "1", "1" shows it; 10 s without
// it drops the screen). Without one (the desktop) the native configuration
// page opens at once, with the disk-full switch read from the device.
// Main thread.

#include <QLabel>
#include <QPointer>
#include <functional>
#include <memory>

#include "app/devices/screens/zq_camera_list_view_controller.h"
#include "platform/foundation/notification_center.h"

class ZQH5ViewController;

class ZQRemoteConfigViewController : public ZQCameraListViewController {
  Q_OBJECT

 public:
  explicit ZQRemoteConfigViewController(QWidget *parent = nullptr);
  ~ZQRemoteConfigViewController() override;

  QWidget *containerView = nullptr;
  QWidget *remindView = nullptr;
  QLabel *remindTitle = nullptr;
  Device deviceInfo;
  Channel channelBean;
  QPointer<ZQH5ViewController> h5VC;
  bool isRemoteReady = false;
  // How a device is logged in again in large-list mode (the device
  // manager's reload unless a test replaces it); the handler gets 0 on
  // success, on any thread.
  std::function<void(const Device &, std::function<void(int32_t)>)> reloadDevice;

  // The native configuration page of `device` (an NVR channel's when
  // `isNVRChannel`, else the camera's) pushed on `from`'s navigation, once
  // the device's disk-full switch is read: the page this screen opens
  // without an HTML5 runtime, for screens that open it directly (live
  // view). Nothing when `from` has gone by then.
  static void pushNativeConfiguration(platform::ui::ViewController *from, const Device &device,
                                      const Channel &channel, bool isNVRChannel);

  void buttonSelected(QAbstractButton *button) override;
  void treeViewDidSelectRowForItem(const Node &item) override;
  void jumpToDeviceOrChannelConfigVCWithData(const Node &node);
  void h5FinishLoad(const platform::Notification &n);

 protected:
  void initData() override;
  void initViews() override;
  void initListener() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  void checkCamera(const Node &node);
  // Runs `open` now, after a reload, or toasts, by `step`.
  void proceed(int step, const std::function<void()> &open);
  void openConfiguration(const Node &node, bool isNVRChannel);
  void openH5Page(bool isNVRChannel);
  void openNativePage(const Node &node);
  void toast(const std::string &key);
  platform::ObserverToken h5Ready_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
