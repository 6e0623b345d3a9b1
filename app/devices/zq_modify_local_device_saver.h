#pragma once
// Saving an edited LAN device: the name and streams are stored at once; a
// changed address, port, account or protocol logs the device out and in
// again off the main queue, and the outcome (toast, "EVENT_MODIFY_DEVICE",
// closing the screen) comes back on the main queue. The switch to "SDK3"
// that the fisheye view asks for runs the same way without a screen.
//
// What the save reaches of the layers above (the live and playback
// favourites, the talk bar, closing a talk) is in ZQModifyLocalDeviceNeighbours,
// which the app fills; left empty, those steps are skipped.

#include <functional>
#include <memory>
#include <string>

#include "app/foundation/zq_local_device_info_bean.h"
#include "app/net/zq_afnet_work_manager.h"

class ZQDeviceInfoBean;

struct ZQModifyLocalDeviceServices {
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Row = std::shared_ptr<ZQLocalDeviceInfoBean>;
  using Work = std::function<void()>;

  // The device manager's.
  std::function<bool(const Device &)> isExistDevice;
  std::function<void(const Device &, ZQError &)> logout;
  std::function<void(const Device &, ZQError &)> login;
  std::function<void(const Device &)> updateDeviceList;
  // The stores: the LAN row (bound by its row id), the channels' stream
  // types and camera name, the favourite rows' device name, and what
  // belongs to the old address (favourite channels, fisheye settings).
  std::function<bool(const Row &)> saveRow;
  std::function<void(const Device &)> updateChannels;
  std::function<void(const Device &)> updateFavoritesNames;
  std::function<void(const Device &)> dropAddressSettings;
  std::function<void(Work)> background;
  std::function<void(Work)> main;

  // The shared device manager, database and queues.
  static ZQModifyLocalDeviceServices app();
};

struct ZQModifyLocalDeviceNeighbours {
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  // The live model: the live stream type onto the automatic favourites'
  // channels of the device id.
  std::function<void(int32_t, const std::string &)> updateLiveAutoFavorites;
  // The record manager: the recording stream type onto the playback
  // temporary favourites' channels of the device id.
  std::function<void(int32_t, const std::string &)> updateRecordTempFavorites;
  // The talk manager: the talk bar's title, when this device talks.
  std::function<void(const Device &, const std::string &)> renameTalkBar;
  // The live screen: closes the open talk, then `done` on the main queue.
  std::function<void(std::function<void()> done)> closeVoiceIntercom;

  static void install(ZQModifyLocalDeviceNeighbours neighbours);
  static ZQModifyLocalDeviceNeighbours current();
  // Closes the device's open talk through the installed `closeVoiceIntercom`,
  // then `next`; `next` at once when the device does not talk or nothing is
  // installed.
  static void closeTalkThen(const Device &device, std::function<void()> next);
};

class ZQModifyLocalDeviceSaver {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Row = std::shared_ptr<ZQLocalDeviceInfoBean>;
  // Runs on the main queue when the screen should close.
  using Close = std::function<void()>;
  // Runs on the main queue when the device refused the new login: the
  // refusal's text (with the tries left when the device tells them). The
  // name and streams are kept already; the screen stays for the account to
  // be mended. Without one the refusal is a passing note.
  using Refused = std::function<void(const std::string &refusal)>;

  explicit ZQModifyLocalDeviceSaver(ZQModifyLocalDeviceServices services)
      : services_(std::move(services)) {}

  // `fresh` is the checked form's row, `live` and `recording` the chosen
  // streams.
  void updateDevice(const Device &device, const Row &fresh, int32_t live, int32_t recording,
                    Close close, Refused refused = {}) const;
  void reloadDevice(const Device &device, const Row &fresh, Close close,
                    Refused refused = {}) const;
  // The fisheye's switch: protocol "SDK3", a new login, "EVENT_MODIFY_DEVICE"
  // with the device's id. `done` runs on the main queue either way.
  void updateDeviceInfo(const Device &device, std::function<void()> done = {}) const;

  // A copy of the device with a new LAN row of the old one's name, address,
  // port and account, and protocol "SDK3".
  static Device generateNewDevice(const Device &device);
  // The protocol changes while a talk with the device is open: the user is
  // asked first.
  static bool checkIsVoiceIntercomOpenWithDevice(const ZQDeviceInfoBean &device, const Row &fresh);

 private:
  // The login's outcome for the user: its message, or the code's text when
  // a failure left none; empty on success.
  static std::string loginFailureText(const ZQDeviceInfoBean &device, const ZQError &error);
  ZQModifyLocalDeviceServices services_;
};
