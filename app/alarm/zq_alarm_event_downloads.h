#pragma once
// An alarm event's device snapshots on the phone: the "alarmPic" folder
// under the documents folder, one sub-folder per event, and the downloads
// that fill it ("SDK3" devices through the device SDK, the others over the
// app's ZEZE client into the image cache). Device-given names become plain
// names first, so that every path stays under "alarmPic".

#include <functional>
#include <memory>
#include <string>

#include "app/foundation/zq_alarm_event_bean.h"
#include "app/foundation/zq_device_info_bean.h"

namespace zqalarm {

// The name as a plain file name, or "" when nothing safe is left (no "/",
// "\", "..", NUL or leading ".").
std::string plainFileName(const std::string &name);
// "<documents>/alarmPic".
std::string alarmPicFolder();
// "<alarmPic>/<name>", created (with its parents) when missing or not a
// folder; "" when the name is not a plain name or the folder cannot be made.
std::string creatFilePath(const std::string &folderName);

struct ZQAlarmDownloadCalls {
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  // TALVEX_SaveSnapShotFile: writes "<target>.jpg"; 0 on success.
  std::function<int(void *login, const std::string &url, const std::string &target, int32_t size)>
      saveSnapShotFile;
  // The ZEZE fetch into the image cache: (0, bytes) or (code, "").
  std::function<void(const Device &, const std::string &url,
                     std::function<void(int64_t code, const std::string &picture)>)>
      zezeFetch;
  std::function<Device(const std::string &deviceId)> deviceByDeviceId;
  std::function<void(std::function<void()>)> runInBackground;
  std::function<void(std::function<void()>)> runOnMain;
};
// The device SDK, the app's ZEZE client, the device list and the queues.
ZQAlarmDownloadCalls &zqAlarmDownloadCalls();

// Whether the address is an http(s) address on the device's own host and
// port (the scheme's default port when it names none); an address naming a
// user never is.
bool isUrlOnDevice(const std::string &url, const ZQDeviceInfoBean &device);
// Where a picture the device named is fetched: the address itself when it is
// on the device; else, for an http(s) address naming no user, its path on
// the device's own host and port. A device reached through a port mapping
// names its own address and port, which the app cannot reach; asking the
// address the device is reached at keeps its credentials going there alone.
// Empty: not fetched.
std::string pictureUrlOnDevice(const std::string &url, const ZQDeviceInfoBean &device);

// One snapshot item through the "SDK3" device SDK, synchronously: nothing
// when a file is already at `item.path`; else the picture is saved as
// "<alarmPic>/<picInfo.fileName>/<item.fileName>.jpg" and `item.path` names
// it, or `item.path` is left empty (refused address or name, failed save)
// and no partial file stays behind.
void downloadImageWithImageFile(const ZQAlarmEventBean &event, ZQFileBean &item,
                                const ZQAlarmPicInfo &picInfo);
// One snapshot item over the app's ZEZE client into the image cache;
// `item.path` is not changed. `complete` runs once, also for a refused
// address.
void downloadImageWithImageFile(const ZQAlarmEventBean &event, const ZQFileBean &item,
                                const ZQAlarmPicInfo &picInfo, std::function<void()> complete);

// Every snapshot item of the event's `picInfo`, at once; `complete` runs
// once, on the main queue (at once there for none).
void downloadAllImageFromDeviceEventWithComplete(const std::shared_ptr<ZQAlarmEventBean> &event,
                                                 std::function<void()> complete);

}  // namespace zqalarm
