#pragma once
// The remote configuration entry's checks and the configuration page's
// device operations without the screens: what a tapped camera or recorder
// row leads to, the camera's channel to configure, and the disk-full,
// restart and record plan calls through the SDK facade (replaceable by
// tests), with the plan read's outcome and a save over several channels.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/codes/zq_device_kind.h"

class ZQDeviceInfoBean;

// What a row of the entry leads to.
enum class ZQRemoteEntryStep {
  Open,            // the configuration page at once
  Reload,          // log the device in first (large-list mode), then open
  Offline,         // "设备离线，无法操作"
  Unsupported,     // "设备不支持"
  NotOnline,       // "请确认设备是否正常在线"
  ChannelOffline,  // "通道离线，无法操作"
};

// A camera row (tap or button). Outside large-list mode the login and the
// device kind are checked; in it the device is reloaded unless in use.
ZQRemoteEntryStep zqRemoteCameraStep(bool plentiful, bool inUse, bool loggedIn, int32_t dvrType);
// A recorder's button: a channel row checks the login and the channel
// outside large-list mode, the device row nothing.
ZQRemoteEntryStep zqRemoteRecorderStep(bool plentiful, bool inUse, bool loggedIn, bool channelRow,
                                       bool channelOnline);
// The toast key of a refusing step (empty for Open and Reload).
std::string zqRemoteEntryToast(ZQRemoteEntryStep step);
// A camera is configured through its first channel: index 1 on "SDK3".
int32_t zqRemoteCameraChannelIndex(ZQDeviceKind kind);

// The facade's calls the configuration page and the record plan editor
// make; each blocks and leaves its result in the device's lastErrorCode.
struct ZQRemoteConfigOperations {
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  std::function<void(const Device &)> getFullStrategy;  // 1 in lastErrorCode: overwrites
  std::function<bool(const Device &, int32_t)> setFullStrategy;
  std::function<bool(const Device &, int32_t, std::vector<int32_t> &, int32_t *)> getPlan;
  std::function<bool(const Device &, int32_t, const std::vector<int32_t> &, int32_t)> setPlan;
  std::function<bool(const Device &)> restart;
  static ZQRemoteConfigOperations standard();
};
// The process's operations (the facade's unless a test replaced them).
ZQRemoteConfigOperations &zqRemoteConfigOperations();

// The toast key of a read the device failed with `code`: "设备不支持" for
// the codes a device answers what it lacks with (8, 105, 50808) and the
// SDK's "not supported" (203, a device of another protocol), else
// "操作失败，原因未知"; shown with "(code)".
std::string zqRemoteReadFailureToast(int32_t code);

// A plan read: the editor opens only on success; a device without plans
// says "设备不支持", any other failure "操作失败，原因未知" (an editor over
// an unread plan would wipe the plan on its save).
struct ZQRecordPlanRead {
  bool open = false;
  std::string toastKey;  // shown with "(code)" when not opened
  int32_t code = 0;
  std::vector<int32_t> days = std::vector<int32_t>(7, 0);
  int32_t recordType = -1;
  // Of a recorder's read: its channels hold different days, or types.
  bool daysDiffer = false;
  bool typesDiffer = false;
};
ZQRecordPlanRead zqReadRecordPlan(const ZQRemoteConfigOperations &ops,
                                  const std::shared_ptr<ZQDeviceInfoBean> &device, int32_t channel);
// A recorder's plan: every one of `channels` read in order (the first
// failure fails the read, as one channel's would); the first channel's
// days and type, and whether the others hold different ones.
ZQRecordPlanRead zqReadRecorderPlan(const ZQRemoteConfigOperations &ops,
                                    const std::shared_ptr<ZQDeviceInfoBean> &device,
                                    const std::vector<int32_t> &channels);

// What a write of the plan to several channels came to: `code` 0 when
// every write succeeded, else the first failing write's code (also left in
// the device's lastErrorCode); `refused` the channels that failed, in order,
// so that the editor can say which kept their old plan.
struct ZQRecordPlanWrite {
  int32_t code = 0;
  std::vector<int32_t> refused;
};
// Writes the plan to every channel in order, going on after a failure.
ZQRecordPlanWrite zqWriteRecordPlan(const ZQRemoteConfigOperations &ops,
                                    const std::shared_ptr<ZQDeviceInfoBean> &device,
                                    const std::vector<int32_t> &channels,
                                    const std::vector<int32_t> &days, int32_t recordType);
