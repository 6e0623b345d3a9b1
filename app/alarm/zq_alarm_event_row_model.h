#pragma once
// What one row of the alarm events list shows, without Qt: the time in the
// device's wall clock with its zone, the alarm and source texts, the unread
// mark, which action buttons the device kind, event kind and share rights
// allow, the picture area, and how each cloud picture is loaded.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/zq_alarm_event_bean.h"
#include "app/foundation/zq_device_info_bean.h"

namespace zqalarm {

constexpr int32_t kRowPlateSubType = 380;
inline constexpr const char *kRowPlaceholderPicture = "warning_notice_bitmap";

// The edit-mode state of one event of the list.
struct ZQAlarmEventControlBean {
  bool isChecked = false;
};

// The row's time: the date-and-time part (coloured by read state) and the
// rest (a blank and the zone suffix, small and grey).
struct ZQAlarmRowTime {
  std::string dateTime;
  std::string rest;
  std::string text() const { return dateTime + rest; }
};

// Where one cloud picture of the row goes.
enum class ZQRowPictureSlot { Event, Face, FaceLibrary };

// Where a device event's first snapshot is once it was fetched (for its
// gallery or on its way to it): the saved file of an "SDK3" device's
// event, else the picture loader's cache entry for its address.
struct ZQRowSavedPicture {
  std::string path;  // "SDK3": the file under "alarmPic"
  std::string url;   // others: the cache's key
};

struct ZQAlarmEventRowLook {
  // Edit mode
  bool selectedButtonHidden = true;
  int selectedButtonWidth = 0;
  bool selected = false;
  bool actionsEnabled = true;
  // Picture area
  bool faceAlarmViewHidden = true;
  bool alarmImageViewSuperViewHidden = true;
  int alarmEventImageButtonWidth = 119;
  std::string similarity;
  // (slot, picture record) to load, in order; empty: the placeholder.
  std::vector<std::pair<ZQRowPictureSlot, std::shared_ptr<ZQCloudAlarmPicInfo>>> pictures;
  // A device event's first snapshot, shown instead of the placeholder once
  // it is there; none for cloud events and events without snapshots.
  std::optional<ZQRowSavedPicture> savedPicture;
  // Button bar
  bool btnBgViewHidden = false;
  bool liveHidden = false;
  bool playbackHidden = false;
  bool checkHidden = true;
  // Texts
  ZQAlarmRowTime time;
  bool timeUnread = false;  // the time drawn in the unread colour
  std::string alarmText;
  std::string fromText;
  bool redPointHidden = true;
};

// The alarm code a row and the pager go by.
int32_t zqRowAlarmCode(const ZQAlarmEventBean &event);
// "Alarm In <n>" (n modulo 100) for an alarm-input event of a device that is
// no platform, else "".
std::string zqInputSwitchAlarmIDStr(const ZQAlarmEventBean &event);
// An event without a known "SDK3", "SDK2" or "Default" kind is a platform's.
void zqNormaliseEventSdkType(ZQAlarmEventBean &event);
// "yyyy/MM/dd HH:mm:ss " in the device's wall clock, with "(<zone>)" ("GMT"
// written "UTC") when the sync setting is on and the device has a zone.
ZQAlarmRowTime zqRowTime(const ZQAlarmEventBean &event, const ZQDeviceInfoBean *device);

// The whole look. `hideLinkageActions` is the engine's answer for the
// event; the event's `sdkType` is normalised and its `timeString` set, as
// the row does when filled.
ZQAlarmEventRowLook zqAlarmEventRowLook(ZQAlarmEventBean &event, const ZQDeviceInfoBean *device,
                                        bool isEdit, const ZQAlarmEventControlBean &control,
                                        bool hideLinkageActions);

// Where the event's first snapshot item is looked for once fetched; none
// for a cloud event, an event without snapshot items, or a first item
// without a plain name ("SDK3") or an address (others).
std::optional<ZQRowSavedPicture> zqRowSavedPicture(const ZQAlarmEventBean &event,
                                                   const ZQDeviceInfoBean *device);

// How one cloud picture of a row is loaded.
struct ZQRowPictureLoad {
  enum Kind { Placeholder, LoadURL, RenewAddress };
  Kind kind = Placeholder;
  std::string url;    // LoadURL
  std::string picID;  // RenewAddress
};
// The stored address is used when the cache holds it or it stays valid for
// more than 180 s; else the address is renewed by `picID`. Only verified
// https addresses are loaded, and a record without an id asks nothing.
ZQRowPictureLoad zqRowPictureLoad(const ZQCloudAlarmPicInfo *pic, bool cached, double nowSeconds);

}  // namespace zqalarm
