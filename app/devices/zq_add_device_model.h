#pragma once
// Adding one device by hand, without widgets: the three forms (address,
// DDNS domain, registration code) with their defaults and checks, and what
// Save and start-live do with them. A LAN device is logged in and stored by
// the device manager; a registration code is bound to the cloud account
// ("Register"), its cloud record fetched ("v2/m") and added to the list.
//
// One add runs at a time: while it runs `isAdding()` holds and a second
// request is dropped, so a double tap sends one registration.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/net/zq_afnet_work_manager.h"

class ZQDeviceInfoBean;
struct ZQCloudDeviceInfoBean;

// The form the manual add shows (its `viewType`).
enum class ZQAddDeviceView : uint64_t {
  Address = 0,           // the address form, as opened
  AddressTab = 1,        // the address form, picked on its tab
  Ddns = 2,              // the DDNS form, picked on its tab
  RegistrationCode = 3,  // the P2P form of a registration code
};

// The visible form's values. The mode word picks the fields read: the
// address form `address` and `port`, the DDNS form `domain` and `server`,
// the P2P form `regCode`.
struct ZQAddDeviceForm {
  std::string addTypeString;  // "IP/Domain", "HomeDNS" or "P2P"
  std::string name;
  std::string address;
  std::string port;
  std::string domain;
  std::string server;
  std::string userName;
  std::string password;
  std::string regCode;
  std::string sdkType = "Default";
  int32_t liveStreamType = 4;
  int32_t recordingStreamType = 3;
  // The owner's yes to the question on a Basic-only device: its password may
  // go unencrypted (kept with the device, undone on its edit screen).
  bool allowPlainBasic = false;
};

class ZQAddDeviceRules {
 public:
  using Row = std::shared_ptr<ZQLocalDeviceInfoBean>;
  static constexpr const char *kIpDomain = "IP/Domain";
  static constexpr const char *kHomeDNS = "HomeDNS";
  static constexpr const char *kP2P = "P2P";
  static constexpr int64_t kNameLimit = 64;
  static constexpr int64_t kAddressLimit = 255;
  static constexpr int64_t kPortLimit = 5;
  static constexpr int64_t kRegCodeLimit = 25;
  static constexpr int64_t kUserLimit = 20;

  // Address and AddressTab the address form, RegistrationCode the P2P form,
  // anything else the DDNS form.
  static std::string addTypeOfViewType(ZQAddDeviceView viewType);
  // A form as it is loaded: "我的设备", port "80", the default account, the
  // service area's DDNS server; the mode word of `viewType`.
  static ZQAddDeviceForm defaultForm(ZQAddDeviceView viewType, ZQAppStorage &storage);
  // The DDNS servers offered: the China area's first, the international
  // one last (one host serves both when only one is set).
  static std::vector<std::string> ddnsServers(ZQAppStorage &storage);
  // The China area's host when the app model is 1, else the international.
  static std::string ddnsServerOfArea(ZQAppStorage &storage);

  // The new LAN row of the address or DDNS form, or null after the check
  // that failed showed its warning; an empty row for the P2P form.
  static Row localParamCheck(const ZQAddDeviceForm &form);
  // Exactly 25 Latin letters or digits.
  static bool verifySerialNumber(const std::string &code);
  // Surrounding white space trimmed.
  static std::string trimmed(const std::string &text);
};

// What the adds reach: the cloud device service, the device manager, the
// device facades, the account and the queues. Cloud replies arrive on the
// main queue.
class ZQAddDeviceServices {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Row = std::shared_ptr<ZQLocalDeviceInfoBean>;
  using Handler = std::function<void(const QMTKHttpResponse &)>;
  using CloudList = std::vector<std::shared_ptr<ZQCloudDeviceInfoBean>>;
  virtual ~ZQAddDeviceServices() = default;

  // --- cloud device service (error handler first)
  virtual void bindDevice(const std::string &serialNumber, const std::string &deviceName,
                          Handler error, Handler success) = 0;
  virtual void getDeviceInfoList(const std::string &deviceJqName, Handler error,
                                 Handler success) = 0;
  // --- device manager
  // The detection a LAN device's login takes its path from (which SDK,
  // whether it speaks ZEZE, its kind); blocks for the device.
  virtual void probeDevice(const Device &device) = 0;
  virtual void addDevice(const Device &device, ZQError *error) = 0;
  // The device's channels into the app's channel list, where the screens
  // (live view first) look for them.
  virtual void addOrUpdateChannelList(const Device &device) = 0;
  virtual void asyAddCloudDevice(const Device &device, ZQError *error) = 0;
  virtual void checkCloudDeviceInfoWithCloudDeviceInfoList(const CloudList &records) = 0;
  virtual int32_t getDeviceDVRType(const std::string &deviceType, int32_t dvrType) = 0;
  virtual bool updateLocalDeviceInfo(const Device &device) = 0;
  // --- device facades (blocking)
  virtual void getDevManageInfo(const Device &device) = 0;
  virtual void vmsGetDevManageInfo(const Device &device) = 0;
  virtual void localLoginSDK3(const Device &device) = 0;
  virtual void cloudLoginSDK3(const Device &device, const std::string &user,
                              const std::string &password) = 0;
  virtual void logoutSDK3(const Device &device) = 0;
  virtual bool setCloudState(bool on, const Device &device) = 0;
  virtual bool vmsSetCloudState(bool on, const Device &device) = 0;
  // --- account and phone
  virtual void logOutWithAccount() = 0;
  virtual int64_t systemUpTime() = 0;
  virtual void runInBackground(std::function<void()> work) = 0;
  virtual void runOnMain(std::function<void()> work) = 0;
  // "EVENT_ADD_NEW_DEVICE", on the main queue.
  virtual void postAddNewDevice() = 0;
};

class ZQDeviceInfoManager;
class ZQLocalDeviceInfoDao;

// The shared device manager, cloud client and facades; a test's manager and
// row store in place of the shared ones when given.
std::shared_ptr<ZQAddDeviceServices> zqMakeAddDeviceServices(ZQDeviceInfoManager *manager = nullptr,
                                                             ZQLocalDeviceInfoDao *rows = nullptr);

// Adds a LAN device the one way every add by address takes (the add
// screen's forms and the program's --add-device): the detection first, so
// that the login goes the device's own way, then the manager's add (login,
// channels, the stored row), the management information (serial number,
// activation code) into the row, and the channels into the channel list. A
// recorder on the older SDK and a platform tell their management
// information on a path of their own, read afterwards in the background.
// A device whose port met the detection with a fault (`detectionFault`:
// nothing in time, no HTTP reply, a cut or an oversized one) is reported
// with that fault's code and not logged in. Blocks for the device's round
// trips, all of them within one deadline (zqfacade::kAddDeadlineMs) on the
// calling thread; `error` is the add's outcome.
void zqAddLanDevice(const std::shared_ptr<ZQAddDeviceServices> &services,
                    const std::shared_ptr<ZQDeviceInfoBean> &device, ZQError &error);

class ZQAddDeviceModel {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  // Runs on the main queue with the new device after a successful add.
  using Completion = std::function<void(const Device &)>;

  ZQAddDeviceModel(std::shared_ptr<ZQAddDeviceServices> services, ZQAppStorage &storage);

  // On the main queue when an add starts or ends (the screen disables Save
  // and start-live meanwhile).
  void setOnAddingChanged(std::function<void(bool adding)> f) { state_->onAddingChanged = f; }
  // On the main queue after the service refused the account (code 16) and
  // the sign-out ended: the content becomes the cloud login.
  void setOnSignedOut(std::function<void()> f) { state_->onSignedOut = std::move(f); }
  // On the main queue when a LAN device offered only Basic over plain HTTP
  // or RTSP and the form had no leave to send its password unencrypted
  // (11220): the screen says why and asks; `sendAnyway` adds the form it is
  // given (the form as it is then) with the leave, to the same completion.
  // Without a handler the refusal is a toast.
  using SendAnyway = std::function<void(const ZQAddDeviceForm &)>;
  using BasicRefused = std::function<void(SendAnyway sendAnyway)>;
  void setOnBasicRefused(BasicRefused f) { state_->onBasicRefused = std::move(f); }

  bool isAdding() const { return state_->adding; }
  // The account holds a password: it is signed in to the cloud.
  bool isCloudSignedIn() const;

  // Address and DDNS forms.
  void addLocalDeviceWithBlock(const ZQAddDeviceForm &form, Completion completion);
  // P2P form: binding, the cloud record, the add. `startLive` waits for the
  // device's login (the live view needs it); Save lists it at once.
  void bindCloundDeviceWithBlock(const ZQAddDeviceForm &form, bool startLive,
                                 Completion completion);

 private:
  // Shared with the requests in flight, which may outlive the screen.
  struct State {
    bool adding = false;
    std::function<void(bool)> onAddingChanged;
    std::function<void()> onSignedOut;
    BasicRefused onBasicRefused;
  };
  bool begin();
  static void end(const std::shared_ptr<State> &state);
  void getCloudDevicePassword(const std::string &deviceJqName, const ZQAddDeviceForm &form,
                              bool startLive, Completion completion) const;
  void addCloudDevice(const std::shared_ptr<ZQCloudDeviceInfoBean> &record,
                      const ZQAddDeviceForm &form, bool startLive, Completion completion) const;
  void signOut() const;

  std::shared_ptr<ZQAddDeviceServices> services_;
  ZQAppStorage &storage_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};
