#pragma once
// The new-device screen's state and batches: the devices the launch search
// found, the ticks and the select-all row, and the two ways to add the
// ticked ones, as LAN devices one after the other with one typed account,
// or bound to the signed-in cloud account all at once. Each device record
// is marked with its outcome; a batch ends on the main queue with the
// totals toast, and the added devices leave the ticked set.
//
// Where the phone's language is not Simplified Chinese the user confirms a
// daylight-saving rule first ("TimeBeanSetting"); a batch writes it to each
// added device, and keeps it as a pending entry (the user id followed by
// the serial number or cloud name) where the write could not be made.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/devices/zq_device_add_batch_services.h"
#include "app/devices/zq_discovery_device_info_bean.h"
#include "app/kit/zq_kit_palette.h"
#include "platform/foundation/notification_center.h"

struct ZQCloudDeviceInfoBean;
struct ZQSystemTimeBean;

// Made with std::make_shared: replies that come after the screen went find
// the model gone and change nothing.
class ZQFindNewDeviceModel : public std::enable_shared_from_this<ZQFindNewDeviceModel> {
 public:
  using Found = std::shared_ptr<ZQDiscoveryDeviceInfoBean>;
  using List = std::vector<Found>;
  using Done = std::function<void()>;

  // What a row shows.
  struct Row {
    std::string title;
    bool checked = false;
    bool checkHidden = false;
    bool checkEnabled = true;
    bool labelsHidden = false;  // result and reason (the select-all row)
    std::string status;
    std::uint32_t statusColour = ZQKitPalette::kAddFailed;  // kScanBlue once added
    std::string reason;
    double topOffset = 13;  // 4.5 with a result line below the name
  };

  explicit ZQFindNewDeviceModel(ZQDeviceAddBatchServices services);

  // initData: the opener's devices; the launch search's pending
  // daylight-saving list emptied.
  void setDevices(const List &devices);
  const List &deviceList() const { return deviceList_; }
  const List &checkArray() const { return checkArray_; }
  bool selectedAll() const { return selectedAll_; }
  void setIsNeedLoadDaylight(bool v) { isNeedLoadDaylight_ = v; }
  bool isNeedLoadDaylight() const { return isNeedLoadDaylight_; }
  // viewWillAppear: the rule last confirmed ("TimeBeanSetting"), or none.
  void reloadTimeBean();
  const std::shared_ptr<ZQSystemTimeBean> &timeBean() const { return timeBean_; }
  void setAccount(const std::string &userName, const std::string &password);
  const std::string &userName() const { return userName_; }
  const std::string &password() const { return password_; }

  // --- rows: 0 is "全选", r shows device r - 1
  int rowCount() const { return static_cast<int>(deviceList_.size()) + 1; }
  Row row(int r) const;
  // The tick box of row r now shows `checked` (selectedDeviceForCell:).
  void tick(int r, bool checked);
  // A tap on the row ticks it when its box may change; answers whether it
  // did.
  bool tapRow(int r);
  // "添加(n)" and whether the add button is enabled.
  std::string addButtonTitle() const;
  bool addButtonEnabled() const { return !checkArray_.empty(); }

  // --- batches; `done` runs on the main queue after the toast
  void localDeviceLogin(Done done);
  void cloudDeviceLogin(Done done);
  // "ADDDEVICE": a local batch with the account under "sender.userInfo"
  // when its "isLocalDevice" is true, else a cloud batch.
  void loginDevice(const platform::UserInfo &userInfo, Done done);
  // The launch-type search again: lists and ticks emptied, the result
  // appended on the main queue.
  void discoveryDevice(Done done);
  // The user leaves: "ADDDEVICE_FINISH".
  void leave();

  // The pending entry of a device: the rule under the user id followed by
  // the name.
  void saveDaylightSettingWithDeviceJqName(const std::string &name) const;
  std::string pendingDaylightKey(const std::string &name) const;

 private:
  struct Counters {
    std::atomic<int64_t> success{0};
    std::atomic<int64_t> failure{0};
  };
  void finishBatch(int64_t success, int64_t failure, bool cloud, Done done);
  // The background and reply steps take what they need by value.
  struct Context {
    ZQDeviceAddBatchServices services;
    std::shared_ptr<ZQSystemTimeBean> timeBean;
    bool isNeedLoadDaylight = false;
    std::string pendingKey(const std::string &name) const;
    void savePending(const std::string &name) const;
    std::shared_ptr<ZQSystemTimeBean> confirmedTimeBean() const;
    void localAddOne(const Found &d, const std::string &user, const std::string &password,
                     Counters &counters) const;
    void bindCloundDeviceWithDevice(const Found &d, const std::shared_ptr<Counters> &counters,
                                    std::function<void()> leave) const;
    void getCloudDevicePassword(const std::string &deviceJqName) const;
    void addCloudDevice(const std::shared_ptr<ZQCloudDeviceInfoBean> &record) const;
  };
  Context context() const;

  ZQDeviceAddBatchServices services_;
  List deviceList_;
  List checkArray_;
  bool selectedAll_ = false;
  bool isNeedLoadDaylight_ = false;
  std::string userName_;
  std::string password_;
  std::shared_ptr<ZQSystemTimeBean> timeBean_;
};
