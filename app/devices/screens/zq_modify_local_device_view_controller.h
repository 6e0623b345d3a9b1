#pragma once
// The edit screen of a LAN device: name, address and port (or DDNS domain
// and server), account, the two streams and the media-stream protocol. Its
// rules are app/devices' ZQModifyLocalDeviceRules, its saving
// ZQModifyLocalDeviceSaver. The two forms are panels of their own
// (ZQModifyLocalDeviceAddressPanel, ZQModifyLocalDeviceDdnsPanel); the
// screen keeps the choices both show, the save with its alerts and the
// fisheye's switch.
//
// The opener hands the device over with setDeviceInfo() before the view
// loads, or opens the screen with ZQOpen(ZQModifyLocalDeviceInput) (the record
// itself, or its `deviceId` text, looked up in the device manager). The fisheye view uses
// the screen without showing it: setIsAutoChangeSDK(true), the stop of its
// owner's streams through setFisheyeStopPlay(), then
// switchSDKToSDK3WithDeviceInfo().

#include <QCheckBox>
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

#include "app/devices/screens/zq_modify_local_device_address_panel.h"
#include "app/devices/screens/zq_modify_local_device_ddns_panel.h"
#include "app/devices/zq_modify_local_device_form.h"
#include "app/devices/zq_modify_local_device_saver.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_devices.h"

class ZQModifyLocalDeviceViewController : public ZQBaseViewController,
                                          public ZQOpensWith<ZQModifyLocalDeviceInput> {
  Q_OBJECT

 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Row = std::shared_ptr<ZQLocalDeviceInfoBean>;
  // The owner of the fisheye view stops the device's streams (off the main
  // queue), then runs the completion.
  using StopPlay = std::function<void(const Device &, std::function<void()>)>;

  explicit ZQModifyLocalDeviceViewController(QWidget *parent = nullptr);
  ~ZQModifyLocalDeviceViewController() override;

  void setDeviceInfo(Device device);
  void openWith(const ZQModifyLocalDeviceInput &input) override;
  const Device &deviceInfo() const { return deviceInfo_; }
  void setIsAutoChangeSDK(bool v) { isAutoChangeSDK_ = v; }
  bool isAutoChangeSDK() const { return isAutoChangeSDK_; }
  void setFisheyeStopPlay(StopPlay stop) { fisheyeStopPlay_ = std::move(stop); }
  // Tests replace the device manager, stores and queues.
  void setServices(ZQModifyLocalDeviceServices services);

  void switchSDKToSDK3WithDeviceInfo(const Device &device);

  void onSaveButtonClick();
  void onNavigationBackButtonClick();
  void onLiveButtonClick();
  void onPlaybackButtonClick();
  void onProtocolButtonClick();

  // The visible form's new row, or null after the check's warning.
  Row localCheck();
  void updateStreamType();
  // The visible form as the rules read it.
  ZQModifyLocalDeviceForm visibleForm() const;

  // The two forms, one of which is shown.
  ZQModifyLocalDeviceAddressPanel &addressPanel() const { return *addressPanel_; }
  ZQModifyLocalDeviceDdnsPanel &ddnsPanel() const { return *ddnsPanel_; }

  QLabel *deviceName = nullptr;
  // Under the header: the device's refusal of the last save's login.
  QLabel *refusalLabel = nullptr;
  QPushButton *saveButton = nullptr;
  QScrollArea *scrollView = nullptr;
  // The owner's leave to send the password unencrypted to this Basic-only
  // device: shown while it is given or the device refused Basic here;
  // unticked and saved, it is undone. Ticking asks first.
  QWidget *plainBasicView = nullptr;
  QCheckBox *plainBasicBox = nullptr;
  QPointer<QMessageBox> plainBasicAlert;

  // The sheet shown last for each choice, and the two alerts.
  QPointer<QMenu> liveSheet, playbackSheet, protocolSheet;
  QPointer<QMessageBox> stopVoiceIntercomAlert, saveAlertView;

  int32_t liveStreamType = 4;
  int32_t recordingStreamType = 3;
  std::string sdkTypeProtocol = "Default";
  bool isJQDDNS = false;

 protected:
  void initData() override;
  void initViews() override;
  void loadData() override;
  void viewDidLayoutSubviews() override;

 private:
  class FormHost;

  void applyLayout();
  // Step 4 of a save that asked first: the open talk is closed, then `next`.
  void saveDeviceInfo();
  void updateDevice();
  // The save kept the name but the device refused the login: the header
  // takes the name, the refusal shows under it.
  void showRefusal(const std::string &refusal);
  void closeScreen();

  Device deviceInfo_;
  bool isAutoChangeSDK_ = false;
  StopPlay fisheyeStopPlay_;
  std::optional<ZQModifyLocalDeviceServices> services_;
  std::unique_ptr<FormHost> formHost_;
  std::unique_ptr<ZQModifyLocalDeviceAddressPanel> addressPanel_;
  std::unique_ptr<ZQModifyLocalDeviceDdnsPanel> ddnsPanel_;
};
