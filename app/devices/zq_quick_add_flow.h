#pragma once
// The decisions of the quick-add screen and of the naming screen after it:
// the record a found code becomes, the reply texts, and the add itself
// (region login, the code's lookup on the region server and, for the
// international region, on the record's keep-alive server, then the
// device's first login), run off the main queue with the outcome handed
// back on it. The naming screen's stores and list changes are a table of
// calls too, the device manager's unless a test hands its own.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/net/zq_afnet_work_manager.h"

namespace zqdevices {

// `DVRType` from the device type text (case and accents ignored): "VMS" or
// "Tessaro" 2, else "NVR" 1, else "IPC" 0, else `received`.
int32_t zqQuickAddKindOfType(const std::string &deviceType, int32_t received);
// A found record completed with what the user entered.
void zqCompleteQuickAddRecord(ZQCloudDeviceInfoBean &record, const std::string &regionHost,
                              const std::string &account, const std::string &password,
                              const std::string &regCode);
// The toast of a failed lookup; none: the login-failed alert instead.
std::optional<std::string> zqQuickAddLookupErrorText(const QMTKHttpResponse &reply);
// The toast of a failed rename.
std::string zqQuickAddRenameErrorText(const QMTKHttpResponse &reply);

struct ZQQuickAddOutcome {
  enum Kind { LookupFailed, NothingFound, LoginFailed, LoggedIn };
  Kind kind = NothingFound;
  QMTKHttpResponse reply;  // LookupFailed
  ZQError error;           // LoginFailed
  std::shared_ptr<ZQDeviceInfoBean> device;
};

struct ZQQuickAddFlowServices {
  using Task = std::function<void()>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  std::function<void(Task)> runInBackground;
  std::function<void(Task)> runOnMain;
  // A host that may receive the region's no-account user.
  std::function<bool(const std::string &host)> isAllowedKeepAliveServer;
  std::function<std::vector<Device>()> cloudDevices;
  // The first login of a new quick-add device (blocking).
  std::function<void(const Device &, ZQError *)> loginAdd;
  // The naming screen: the quick-add row, the list, the device's logout.
  std::function<bool(const std::shared_ptr<ZQCloudDeviceInfoBean> &)> insertRow;
  std::function<void(const Device &)> addToList;
  std::function<void(const Device &)> logout;

  // The shared device manager, queues and stores.
  static ZQQuickAddFlowServices platformDefaults();
  // The screens' services: the ones a test handed, else the defaults.
  static ZQQuickAddFlowServices &current();
  static void useForTests(const ZQQuickAddFlowServices *services);
};

// A quick-add record of the code already in the device list.
bool zqQuickAddCodeExists(const ZQQuickAddFlowServices &services, const std::string &regCode);

// The add, from the region login to the device's first login; `done` on the
// main queue.
void zqRunQuickAdd(const ZQQuickAddFlowServices &services, const std::string &regCode,
                   const std::string &regionHost, const std::string &account,
                   const std::string &password, std::function<void(ZQQuickAddOutcome)> done);

}  // namespace zqdevices
