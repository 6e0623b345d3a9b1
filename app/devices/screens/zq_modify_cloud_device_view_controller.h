#pragma once
// The edit screen of a device without a LAN row: a device of the account,
// one shared with the user, or a quick-add device. Name, the two streams,
// the media-stream protocol and a quick-add device's account; a recorder
// of the user's own also opens its channels' firmware list. Its rules are
// app/devices' ZQModifyCloudDeviceRules, its saving ZQModifyCloudDeviceSaver.
//
// The opener hands the device over with setDeviceInfo() before the view
// loads, or opens the screen with ZQOpen(ZQModifyCloudDeviceInput) (the record
// itself, or its `deviceId` text, looked up in the device manager). The fisheye view uses
// the screen without showing it: setIsAutoChangeSDK(true), the stop of its
// owner's streams through setFisheyeStopPlay(), then
// switchSDKToSDK3WithDeviceInfo().

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/devices/zq_modify_cloud_device_form.h"
#include "app/devices/zq_modify_cloud_device_saver.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_devices.h"

class ZQModifyCloudDeviceViewController : public ZQBaseViewController,
                                          public ZQOpensWith<ZQModifyCloudDeviceInput> {
  Q_OBJECT

 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  // The owner of the fisheye view stops the device's streams (off the main
  // queue), then runs the completion.
  using StopPlay = std::function<void(const Device &, std::function<void()>)>;

  explicit ZQModifyCloudDeviceViewController(QWidget *parent = nullptr);
  ~ZQModifyCloudDeviceViewController() override;

  void setDeviceInfo(Device device);
  void openWith(const ZQModifyCloudDeviceInput &input) override;
  const Device &deviceInfo() const { return deviceInfo_; }
  void setIsAutoChangeSDK(bool v) { isAutoChangeSDK = v; }
  void setFisheyeStopPlay(StopPlay stop) { fisheyeStopPlay_ = std::move(stop); }
  // Tests replace the device manager, cloud client, stores and queues.
  void setServices(ZQModifyCloudDeviceServices services);

  void switchSDKToSDK3WithDeviceInfo(const Device &device);

  void onSaveButtonClick();
  void onNavigationBackButtonClick();
  void onLiveButtonClick();
  void onPlaybackButtonClick();
  void onProtocolButtonClick();
  void onDeviceVersionButtonClick();
  void updateStreamType();
  // The visible form as the rules read it.
  ZQModifyCloudDeviceForm visibleForm() const;

  QLabel *deviceName = nullptr;
  QPushButton *saveButton = nullptr;
  QScrollArea *mainScrollView = nullptr;
  QWidget *cloudDeviceView = nullptr;
  QLineEdit *deviceNameTextField = nullptr;
  QLineEdit *QrCodeTextField = nullptr;
  QLineEdit *quickAdddeviceAccount = nullptr;
  QLineEdit *quickAddDevicePasswd = nullptr;
  QWidget *quickAddDeviceAccountView = nullptr, *quickAddDevicePwdView = nullptr;
  QLabel *liveLabel = nullptr, *playbackLabel = nullptr, *sdkTypeLabel = nullptr;
  QPushButton *liveButton = nullptr, *playbackButton = nullptr, *protocolButton = nullptr;
  QWidget *liveView = nullptr, *sdkTypeView = nullptr, *playBackView = nullptr;
  QWidget *deviceVersionView = nullptr, *registrationCodeView = nullptr;
  QWidget *deviceChannelVersionView = nullptr, *addTypeView = nullptr;
  QLabel *deviceVersionLabel = nullptr, *addTypeLabel = nullptr;
  QPushButton *deviceChannelVersionButton = nullptr;

  // The sheet shown last for each choice, and the two alerts.
  QPointer<QMenu> liveSheet, playbackSheet, protocolSheet;
  QPointer<QMessageBox> saveAlertView, stopVoiceIntercomAlert;

  int32_t liveStreamType = 4;
  int32_t recordingStreamType = 3;
  std::string sdkTypeProtocol = "Default";
  bool isAutoChangeSDK = false;

 protected:
  void initViews() override;
  void initListener() override;
  void loadData() override;
  void viewDidLayoutSubviews() override;

 private:
  void saveDeviceInfo();
  void saveModify();
  void closeScreen();
  ZQModifyCloudDeviceSaver saver() const;

  Device deviceInfo_;
  StopPlay fisheyeStopPlay_;
  std::optional<ZQModifyCloudDeviceServices> services_;
};
