#pragma once
// What the alarm picture pager decides, without Qt: which events become
// pages and under which key, which pictures each page gets and in what
// order, when a cloud picture's address is renewed first, what share and
// export act on in each display mode, whether playback is offered and what
// it hands to the recordings screen, and the one-time guide.
//
// Pictures are their encoded bytes; the screen decodes them. Two pictures
// are the same image when their bytes are equal.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/zq_alarm_event_bean.h"
#include "app/foundation/zq_alarm_screen_modes.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_file_bean.h"

class ZQAppStorage;

namespace zqalarm {

constexpr int32_t kFaceMatchSubType = 378;
// A cloud address within this many seconds of its end is renewed first.
constexpr int64_t kRenewalMargin = 180;

// One entry of a page's picture list: the placeholder (no picture), a
// picture, or a snapshot item (ZQPagerMode::Snapshots).
struct ZQPagerItem {
  enum Kind { Placeholder, Picture, File };
  Kind kind = Placeholder;
  std::vector<uint8_t> bytes;
  ZQFileBean file;

  static ZQPagerItem placeholder() { return {}; }
  static ZQPagerItem picture(std::vector<uint8_t> b) { return {Picture, std::move(b), {}}; }
  static ZQPagerItem fileItem(ZQFileBean f) { return {File, {}, std::move(f)}; }
  bool isPlaceholder() const { return kind == Placeholder; }
};
using ZQPagerItems = std::vector<ZQPagerItem>;
bool zqIsSameImage(const ZQPagerItem &a, const ZQPagerItem &b);

using ZQPagerEvent = std::shared_ptr<ZQAlarmEventBean>;

// The page key: the page index as decimal text.
std::string zqPageKey(int64_t index);

// An event with pictures to page: a cloud event with cloud pictures, or an
// access-control event of subtype 39 or 40.
bool zqEventQualifiesAsPage(const ZQAlarmEventBean &event);
// The mode of an event's page: Events, TwoPictures or FaceMatch.
ZQPagerMode zqPageModeForEvent(const ZQAlarmEventBean &event);

struct ZQPagerPageSet {
  std::map<std::string, ZQPagerEvent> alarmEventDic;
  std::map<std::string, ZQPagerItems> imageCacheDic;
  int64_t currentIndex = 0;
  int64_t pageCount() const { return static_cast<int64_t>(alarmEventDic.size()); }
};
// The pages of the events screen's list around the opening event (at
// `currentIndex` of the list); without a list, the opening event alone under
// `currentIndex`. `cachedPicture` answers what the picture loader already
// holds for an address (no network).
ZQPagerPageSet zqBuildPageSet(
    const std::vector<ZQPagerEvent> &sourceDataList, const ZQPagerEvent &eventBean,
    const ZQPagerItems &alarmImageArray, int64_t currentIndex,
    const std::function<std::optional<std::vector<uint8_t>>(const std::string &url)>
        &cachedPicture);

// Whether a cloud picture's address is renewed before its download: its
// `expire` is at most the truncated now + 180.
bool zqNeedsURLRenewal(int32_t expire, double nowSeconds);
// Cloud picture addresses are fetched only over https (verified by the
// loader) and never with credentials in them.
bool zqIsAcceptableCloudPictureURL(const std::string &url);

// Two cloud pictures back in list order whatever order their downloads
// ended in; the pair swapped unless the first record's `smartType` is 1.
ZQPagerItems zqSortImageForImageArr(
    ZQPagerItems pictures, const ZQAlarmEventBean &event,
    const std::function<std::optional<std::vector<uint8_t>>(const std::string &url)>
        &cachedPicture);

// The access-control picture of an event: the face when `isFaceImage`,
// else the panorama; nothing when that data is absent or empty.
std::optional<ZQPagerItem> zqAccessControlPicture(const ZQAlarmEventBean &event);

// What share and export act on. Snapshots share through its snapshot item
// (`shareImageFromDeviceEvent`): the answer holds that item. Items are
// never placeholders; an empty answer shares nothing.
ZQPagerItems zqShareItems(ZQPagerMode mode, const ZQAlarmEventBean &event,
                          const ZQPagerItems &alarmImageArray, const ZQPagerItem &currentImage);
ZQPagerItems zqExportItems(ZQPagerMode mode, const ZQAlarmEventBean &event,
                           const ZQPagerItems &alarmImageArray, const ZQPagerItem &currentImage);

// The device facts the playback button needs; absent device: not offered.
struct ZQPagerDeviceKind {
  int32_t DVRType = 0;
  ZQDeviceKind sdkType = ZQDeviceKind::None;
  ZQDeviceKind storedSdkTypeProtocol = ZQDeviceKind::None;  // the cloud or LAN record's choice
};
bool zqIsShowWatchBackButton(ZQPagerMode mode, const ZQAlarmEventBean &event,
                             const std::optional<ZQPagerDeviceKind> &device);
// Playback starts 6 s before the alarm (32-bit arithmetic), as text in the
// device's zone when the sync setting is on and the device has one (`zone`
// non-empty), else in the phone's.
int32_t zqPlaybackStartTimestamp(int32_t alarmTimestamp);
std::string zqPlaybackStartText(int32_t alarmTimestamp, bool syncDeviceTime,
                                const std::string &zone);

// The guide is shown until the user has confirmed it once.
bool zqShouldShowAlarmImageGuide(const ZQAppStorage &storage);
void zqConfirmAlarmImageGuide(ZQAppStorage &storage);

}  // namespace zqalarm
