#pragma once
// The cloud-device edit form without widgets: what the screen shows for a
// device of the account, a shared device or a quick-add device, which rows
// each kind keeps, the comparison that decides whether back asks first,
// which cloud request renames which kind, and the decisions taken after a
// save: the text a new login after a credentials change ends with, and
// whether a protocol change needs the device logged in again.

#include <cstdint>
#include <functional>
#include <string>

class ZQDeviceInfoBean;
struct ZQError;

// The visible form's values.
struct ZQModifyCloudDeviceForm {
  std::string name;
  std::string registrationCode;
  std::string account;   // quick add only
  std::string password;  // quick add only
  int32_t liveStreamType = 4;
  int32_t recordingStreamType = 3;
  std::string sdkTypeProtocol = "Default";
};

// Which rows a device keeps.
struct ZQModifyCloudDeviceLayout {
  bool protocolRowShown = true;
  bool deviceVersionRowShown = false;  // the firmware row is never shown
  bool quickAddRowsShown = false;
  bool channelVersionRowShown = false;
  bool playbackRowShown = true;
  bool addTypeRowShown = true;
};

// How a changed name reaches the cloud.
enum class ZQCloudRenameKind { FuncShare, UserShare, QuickAdd, Own };

// What a new protocol choice asks of the device.
enum class ZQCloudProtocolStep {
  // Stays as it is: the choice is "Default" and the device detects as the
  // protocol stored before.
  KeepDetectedDefault,
  // Stays as it is: "Default" was stored and the choice is what the device
  // runs anyway.
  KeepStoredDefault,
  Relogin,
};

// What follows a reload of the device under a wanted protocol.
enum class ZQCloudReloadStep { Done, StopDetectedDefault, StopStoredDefault, Again };

class ZQModifyCloudDeviceRules {
 public:
  static constexpr int64_t kNameLimit = 64;
  static constexpr int64_t kRegistrationCodeLimit = 25;

  // The form as the device's records fill it. A record without a protocol
  // gets "SDK3" (access control) or "Default" written into it; the choice
  // then starts at "Default".
  static ZQModifyCloudDeviceForm formOf(ZQDeviceInfoBean &device);
  static ZQModifyCloudDeviceLayout layoutOf(const ZQDeviceInfoBean &device);
  static ZQCloudRenameKind renameKindOf(const ZQDeviceInfoBean &device);

  // Back asks first when the form differs from the device.
  static bool isFormChanged(const ZQModifyCloudDeviceForm &form, const ZQDeviceInfoBean &device);
  // A quick-add device's account or password differs from its record's.
  static bool credentialsChanged(const ZQDeviceInfoBean &device, const std::string &account,
                                 const std::string &password);

  // The toast after the new login that a credentials change runs, and
  // whether it is an error toast. Only a login that succeeded says
  // "保存成功！": a refusal (-1000 included) shows its own message, the
  // code table's text when it left none.
  struct Outcome {
    std::string text;  // a localisation key, or the error's own message
    bool isError = false;
  };
  static Outcome credentialsLoginOutcome(const ZQDeviceInfoBean &device, const ZQError &error);

  // `sdkType` is the protocol the device runs; `detect` runs its protocol
  // detection and answers what it found, and is only asked when the choice
  // is "Default".
  static ZQCloudProtocolStep protocolStep(const std::string &choice, const std::string &oldStored,
                                          std::string sdkType,
                                          const std::function<std::string()> &detect);
  // `stored` is the protocol stored now, `sdkType` the device's.
  static ZQCloudReloadStep reloadStep(const std::string &wanted, const std::string &stored,
                                      const std::string &sdkType);
};
