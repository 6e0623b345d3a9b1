#pragma once
// The pictures of one alarm as a device search found them, and the picture
// items of the alarm gallery.
//
// One `ZQAlarmPicInfo` is shared by the engine's snapshot queue, which fills
// it, and the screens, which read it: both go through `mutex` (fill with the
// lock held, read a `snapshot()`). `loadPicLock` keeps two lookups of one
// event from running at once.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "app/foundation/zq_file_bean.h"
#include "platform/foundation/flag_lock.h"

struct ZQAlarmPicInfo {
  // 0 not asked, 1 asked without an answer (asked again on the next load),
  // 2 the alarm has no snapshot, 3 `alarmPicList` holds its snapshots.
  int32_t queryPicInfoStatus = 0;
  bool isShow = false;
  // The "SDK3" login handle the pictures are fetched with.
  void *loginInfoSdk3 = nullptr;
  std::vector<ZQFileBean> alarmPicList;
  std::string fileName;

  mutable std::mutex mutex;
  platform::FlagLock loadPicLock;

  ZQAlarmPicInfo() = default;
  // Copies carry the data only, each with a lock of its own.
  ZQAlarmPicInfo(const ZQAlarmPicInfo &o) { copyData(o); }
  ZQAlarmPicInfo &operator=(const ZQAlarmPicInfo &o) {
    if (this != &o) {
      ZQAlarmPicInfo data = o.snapshot();
      std::lock_guard<std::mutex> g(mutex);
      queryPicInfoStatus = data.queryPicInfoStatus;
      isShow = data.isShow;
      loginInfoSdk3 = data.loginInfoSdk3;
      alarmPicList = std::move(data.alarmPicList);
      fileName = std::move(data.fileName);
    }
    return *this;
  }
  // The data as it stands, read under the lock.
  ZQAlarmPicInfo snapshot() const { return ZQAlarmPicInfo(*this); }

 private:
  void copyData(const ZQAlarmPicInfo &o) {
    std::lock_guard<std::mutex> g(o.mutex);
    queryPicInfoStatus = o.queryPicInfoStatus;
    isShow = o.isShow;
    loginInfoSdk3 = o.loginInfoSdk3;
    alarmPicList = o.alarmPicList;
    fileName = o.fileName;
  }
};

// One picture of the alarm gallery, made from a snapshot item when the
// gallery opens.
struct ZQAlarmPictureBean {
  std::string fileName;
  std::string URl;   // the snapshot's download address
  std::string path;  // "<gallery folder>/<fileName>.jpg"
  std::vector<uint8_t> cacheImage;
  double creationTimestamp = 0;
  std::string creationDate;
  int64_t size = 0;
  bool isSelected = false;
};
