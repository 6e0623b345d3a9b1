/*
 * Holds the rules of the alarm picture pager as functions that keep no state of their own.
 * zqBuildPageSet turns an event list into numbered pages with the pictures already known, and the
 * address checks and zqSortImageForImageArr serve the pages whose pictures are downloaded. Share,
 * export and playback decisions then work from a page's mode, event and picture list. Picture
 * lookups come in as a callback and the guide flag as a storage object, so the rules can run
 * without a screen or a network.
 */
#include "app/alarm/zq_alarm_picture_pager_model.h"

#include <cctype>
#include <cmath>
#include <utility>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"

namespace zqalarm {

// File items compare by path and address, everything else by bytes. Two placeholders therefore
// count as the same image, since both have no bytes.
bool zqIsSameImage(const ZQPagerItem &a, const ZQPagerItem &b) {
  if (a.kind != b.kind) return false;
  if (a.kind == ZQPagerItem::File)
    return a.file.path == b.file.path && a.file.imageUrl == b.file.imageUrl;
  return a.bytes == b.bytes;
}

// Keys sort as text in the page maps, so "10" comes before "2". Look pages up by key and do not
// rely on the order of iteration.
std::string zqPageKey(int64_t index) { return std::to_string(index); }

bool zqEventQualifiesAsPage(const ZQAlarmEventBean &event) {
  if (event.isCloudAlarm && !event.cloudPicInfoList.empty()) return true;
  return event.isACSAlarm && (event.subType == 39 || event.subType == 40);
}

ZQPagerMode zqPageModeForEvent(const ZQAlarmEventBean &event) {
  // Tested before the picture count, so a face match event with two cloud pictures is still
  // FaceMatch.
  if (event.subType == kFaceMatchSubType) return ZQPagerMode::FaceMatch;
  if (event.cloudPicInfoList.size() == 2) return ZQPagerMode::TwoPictures;
  return ZQPagerMode::Events;
}

namespace {

ZQPagerItems pagerCachedPictures(
    const ZQAlarmEventBean &event,
    const std::function<std::optional<std::vector<uint8_t>>(const std::string &)> &cached) {
  // The placeholder keeps the list non-empty, so the page gets an entry in imageCacheDic. Sharing
  // and exporting depend on that too, as they answer nothing for an empty list.
  if (event.isACSAlarm) return {ZQPagerItem::placeholder()};
  ZQPagerItems out;
  for (const auto &pic : event.cloudPicInfoList) {
    if (!pic || !cached) continue;
    if (auto bytes = cached(pic->picURL)) out.push_back(ZQPagerItem::picture(std::move(*bytes)));
  }
  return out;
}

}  // namespace

// Example: with six events, the opener at index 3 and one of the three before it not qualifying,
// the pages before it get keys 0 and 1 and the opener gets 2. currentIndex in the result is this
// new key, not the list index.
ZQPagerPageSet zqBuildPageSet(
    const std::vector<ZQPagerEvent> &sourceDataList, const ZQPagerEvent &eventBean,
    const ZQPagerItems &alarmImageArray, int64_t currentIndex,
    const std::function<std::optional<std::vector<uint8_t>>(const std::string &)> &cachedPicture) {
  ZQPagerPageSet set;
  const auto putOpening = [&](int64_t key) {
    set.alarmEventDic[zqPageKey(key)] = eventBean;
    // An empty list is not stored: the page is then fetched like the others.
    if (!alarmImageArray.empty()) set.imageCacheDic[zqPageKey(key)] = alarmImageArray;
    set.currentIndex = key;
  };
  if (sourceDataList.empty()) {
    putOpening(currentIndex);
    return set;
  }
  int64_t key = 0;
  const auto walk = [&](size_t from, size_t to) {
    for (size_t i = from; i < to && i < sourceDataList.size(); ++i) {
      const ZQPagerEvent &event = sourceDataList[i];
      // key moves on only for events that are kept, so page keys have no gaps.
      if (!event || !zqEventQualifiesAsPage(*event)) continue;
      set.alarmEventDic[zqPageKey(key)] = event;
      ZQPagerItems pictures = pagerCachedPictures(*event, cachedPicture);
      if (!pictures.empty()) set.imageCacheDic[zqPageKey(key)] = std::move(pictures);
      ++key;
    }
  };
  // A negative index counts as 0. An index past the end is harmless to both walks, as they stop at
  // the list's size; the opener then becomes the last page.
  const size_t at = currentIndex < 0 ? 0 : static_cast<size_t>(currentIndex);
  walk(0, at);
  // The opener gets its page without the qualifying test, and eventBean stands in for the list
  // entry at this index, which both walks skip.
  putOpening(key++);
  walk(at + 1, sourceDataList.size());
  return set;
}

bool zqNeedsURLRenewal(int32_t expire, double nowSeconds) {
  // Compared in 64 bits, so adding the margin cannot overflow near the top of the 32-bit range.
  // 1700000000.75 gives a limit of 1700000180.
  const auto limit = static_cast<int64_t>(std::trunc(nowSeconds + kRenewalMargin));
  return static_cast<int64_t>(expire) <= limit;
}

bool zqIsAcceptableCloudPictureURL(const std::string &url) {
  static const std::string scheme = "https://";
  // Also guarantees that the loop below reads only existing characters.
  if (url.size() <= scheme.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  // With no path, query or fragment this is npos, and substr then takes the rest of the string.
  // Only this part is searched for '@', so one in a path or query is accepted.
  const size_t authorityEnd = url.find_first_of("/?#", scheme.size());
  const std::string authority = url.substr(scheme.size(), authorityEnd - scheme.size());
  if (authority.empty() || authority.find('@') != std::string::npos) return false;
  for (const char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == '\\') return false;
  return true;
}

// Example for records a, b whose pictures arrived as B, A: B equals the last record's picture and
// moves to the end, giving A, B. A smartType other than 1 on the first record then turns that into
// B, A.
ZQPagerItems zqSortImageForImageArr(
    ZQPagerItems pictures, const ZQAlarmEventBean &event,
    const std::function<std::optional<std::vector<uint8_t>>(const std::string &)> &cachedPicture) {
  const auto &list = event.cloudPicInfoList;
  // Two pictures are required here because the swap at the end indexes 0 and 1; the moves in
  // between keep the count.
  if (list.size() < 2 || pictures.size() < 2 || !list.front() || !list.back()) return pictures;
  const auto lookup = [&](const std::string &url) -> std::optional<ZQPagerItem> {
    if (!cachedPicture) return std::nullopt;
    auto bytes = cachedPicture(url);
    if (!bytes) return std::nullopt;
    return ZQPagerItem::picture(std::move(*bytes));
  };
  // A picture that is no longer cached gives nothing to compare with, and its move is skipped.
  const std::optional<ZQPagerItem> first = lookup(list.front()->picURL);
  const std::optional<ZQPagerItem> last = lookup(list.back()->picURL);
  if (last && zqIsSameImage(pictures.front(), *last)) {
    pictures.erase(pictures.begin());
    pictures.push_back(*last);
  }
  if (first && zqIsSameImage(pictures.back(), *first)) {
    pictures.pop_back();
    pictures.insert(pictures.begin(), *first);
  }
  if (list.front()->smartType != 1) std::swap(pictures[0], pictures[1]);
  return pictures;
}

std::optional<ZQPagerItem> zqAccessControlPicture(const ZQAlarmEventBean &event) {
  const auto &data = event.isFaceImage ? event.faceImageDataForACS : event.facePanoramaDataForACS;
  if (!data || data->empty()) return std::nullopt;
  return ZQPagerItem::picture(*data);
}

namespace {

ZQPagerItems pagerRealPictures(const ZQPagerItems &items) {
  ZQPagerItems out;
  for (const auto &item : items)
    if (!item.isPlaceholder()) out.push_back(item);
  return out;
}

}  // namespace

ZQPagerItems zqShareItems(ZQPagerMode mode, const ZQAlarmEventBean &event,
                          const ZQPagerItems &alarmImageArray, const ZQPagerItem &currentImage) {
  // Checked before the access-control case, so even such an event shares nothing until its page
  // has at least a placeholder.
  if (alarmImageArray.empty()) return {};
  if (event.isACSAlarm) {
    auto picture = zqAccessControlPicture(event);
    return picture ? ZQPagerItems{*picture} : ZQPagerItems{};
  }
  if (mode == ZQPagerMode::FaceMatch) return pagerRealPictures(alarmImageArray);
  return pagerRealPictures({currentImage});
}

ZQPagerItems zqExportItems(ZQPagerMode mode, const ZQAlarmEventBean &event,
                           const ZQPagerItems &alarmImageArray, const ZQPagerItem &currentImage) {
  if (alarmImageArray.empty()) return {};
  if (event.isACSAlarm) {
    auto picture = zqAccessControlPicture(event);
    return picture ? ZQPagerItems{*picture} : ZQPagerItems{};
  }
  // Differs from sharing in Events mode: there share takes the current picture, while export takes
  // every picture of the page.
  if (mode == ZQPagerMode::Snapshots || mode == ZQPagerMode::TwoPictures)
    return pagerRealPictures({currentImage});
  return pagerRealPictures(alarmImageArray);
}

bool zqIsShowWatchBackButton(ZQPagerMode mode, const ZQAlarmEventBean &event,
                             const std::optional<ZQPagerDeviceKind> &device) {
  if (event.isACSAlarm || mode == ZQPagerMode::Snapshots || mode == ZQPagerMode::FacePicture)
    return false;
  if (!device) return false;
  if (device->DVRType != 0) return true;
  // Either source is enough: a device whose own type is not SDK3 still qualifies through its
  // stored protocol.
  return device->sdkType == ZQDeviceKind::SDK3 ||
         device->storedSdkTypeProtocol == ZQDeviceKind::SDK3;
}

int32_t zqPlaybackStartTimestamp(int32_t alarmTimestamp) {
  // The 32-bit wrap of the stored timestamp, done without overflow.
  return static_cast<int32_t>(static_cast<uint32_t>(alarmTimestamp) - 6u);
}

std::string zqPlaybackStartText(int32_t alarmTimestamp, bool syncDeviceTime,
                                const std::string &zone) {
  const int32_t start = zqPlaybackStartTimestamp(alarmTimestamp);
  if (syncDeviceTime && !zone.empty())
    return ZQPublicUtil::getDateStringWithTimeStruct(
        ZQPublicUtil::deviceGetTimeStructWithTimeZone(zone, start));
  return ZQPublicUtil::getGregorianDateStringWithTimeStamp(start);
}

bool zqShouldShowAlarmImageGuide(const ZQAppStorage &storage) {
  return !storage.readAlarmImageGuideFlag();
}

void zqConfirmAlarmImageGuide(ZQAppStorage &storage) { storage.writeAlarmImageGuideFlag(true); }

}  // namespace zqalarm
