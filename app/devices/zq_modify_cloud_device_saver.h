#pragma once
// Saving an edited cloud or quick-add device. A changed name goes to the
// cloud first (the request by the device's kind); then, off the main
// queue, the device update: the name and streams into the records, the
// favourites and the settings store; changed quick-add credentials log the
// device out and in again; a changed protocol is stored and, unless the
// device already runs it, the device is reloaded under it until the stored
// protocol stops changing. Toasts, "EVENT_MODIFY_DEVICE" and closing the
// screen come back on the main queue.
//
// What the save reaches of the layers above (favourites of the live and
// playback screens, the talk bar, closing a talk) is the LAN edit's
// ZQModifyLocalDeviceNeighbours.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/cloud/zq_cloud_service_api.h"
#include "app/devices/zq_modify_cloud_device_form.h"
#include "app/net/zq_afnet_work_manager.h"

class ZQDeviceInfoBean;
struct ZQCloudDeviceInfoBean;

struct ZQModifyCloudDeviceServices {
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Handler = zqcloud::ZQHttpApi::Handler;
  using Work = std::function<void()>;

  // The cloud's renames, one per kind.
  std::function<void(const std::string &serial, const std::string &jqName, const std::string &name,
                     Handler onError, Handler onSuccess)>
      renameOwn;
  std::function<void(const std::string &jqName, const std::string &name, Handler onError,
                     Handler onSuccess)>
      renameUserShare;
  std::function<void(const std::string &jqName, const std::string &name, int32_t channelId,
                     Handler onError, Handler onSuccess)>
      renameFuncShare;
  std::function<void(const ZQCloudDeviceInfoBean &record, const std::string &name, Handler onError,
                     Handler onSuccess)>
      renameQuickAdd;

  // The device manager's (blocking, off the main queue).
  std::function<void(const Device &, ZQError &)> logout;
  std::function<void(const Device &, ZQError &)> loginQuickAdd;
  std::function<void(const Device &)> markUsing;
  // The handler gets 0, 1 or 2 (a login of the device runs already).
  std::function<void(const Device &, std::function<void(int32_t)>)> reload;
  // Finds the protocol the device runs and sets its `sdkType`.
  std::function<void(const Device &)> detect;

  // The stores: the protocol choice ("Default" when none), both stream
  // types, the quick-add table row, the channels' stream types and camera
  // name, the favourite rows' device name.
  std::function<std::string(const ZQDeviceInfoBean &)> readProtocol;
  std::function<void(const std::string &, const ZQDeviceInfoBean &)> writeProtocol;
  std::function<void(int32_t live, int32_t recording, const ZQDeviceInfoBean &)> writeStreams;
  std::function<bool(const std::shared_ptr<ZQCloudDeviceInfoBean> &)> saveQuickAddRow;
  std::function<void(const Device &)> updateChannels;
  std::function<void(const Device &)> updateFavoritesNames;

  // The quick-add region logins: the China region's host, the stored
  // no-account login of a region host cleared, and a new one.
  std::function<std::string()> chinaQuickAddHost;
  std::function<void(const std::string &host, bool china)> resetQuickAddLogin;
  std::function<void(const std::string &host)> loginNoAccountCloud;

  std::function<void(Work)> background;
  std::function<void(Work)> main;

  // The shared device manager, cloud client, stores and queues.
  static ZQModifyCloudDeviceServices app();
};

// The screen's three choices.
struct ZQCloudDeviceChoices {
  int32_t liveStreamType = 4;
  int32_t recordingStreamType = 3;
  std::string sdkTypeProtocol = "Default";
};

class ZQModifyCloudDeviceSaver {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Handler = zqcloud::ZQHttpApi::Handler;
  // Runs on the main queue when the screen should close.
  using Close = std::function<void()>;

  explicit ZQModifyCloudDeviceSaver(ZQModifyCloudDeviceServices services)
      : services_(std::move(services)) {}

  // A checked form: an unchanged name updates the device off the main
  // queue; a changed one renames through the cloud first. `refused` gets
  // the own and shared devices' failed renames (the screen's inherited
  // error toast); the HUD is the caller's to show.
  void saveModify(const Device &device, const ZQModifyCloudDeviceForm &form, Handler refused,
                  Close close) const;

  // The device update; blocks while it logs a quick-add device out and in.
  // `account` and `password` are unset for anything but a quick-add save.
  void updateDeviceInfo(const Device &device, const std::string &name,
                        const std::optional<std::string> &account,
                        const std::optional<std::string> &password,
                        const ZQCloudDeviceChoices &choices) const;
  // Reloads the device under `wanted`, again under the stored protocol when
  // that changed meanwhile.
  void loginDevice(const Device &device, const std::string &wanted) const;
  // The fisheye's switch: the update with the record's name off the main
  // queue, then "EVENT_MODIFY_DEVICE" with the device's id and `done`.
  void updateDeviceInfoForFisheye(const Device &device, const ZQCloudDeviceChoices &choices,
                                  std::function<void()> done = {}) const;

  // The protocol changes while a talk with the device is open: the user is
  // asked first (quick-add devices never are).
  bool checkIsVoiceIntercomOpenWithDevice(const ZQDeviceInfoBean &device,
                                          const std::string &choice) const;

 private:
  void renamed(const Device &device, const ZQModifyCloudDeviceForm &form,
               const std::string &updateName, Close close) const;
  void quickAddRenameFailed(const Device &device, const QMTKHttpResponse &reply) const;
  ZQModifyCloudDeviceServices services_;
};
