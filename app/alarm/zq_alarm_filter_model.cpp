/*
 * Narrows a list of alarm events by type group, by device or channel and by date, and builds the
 * choices the filter panels offer. An event carries only ids, so the tests on groups, dates and
 * channels look its device or channel up in the shared stores as they run, and the answer follows
 * what those stores hold at that moment. The single filters and the search stages share one
 * helper, which keeps the list order and drops null entries. The list builders write flags on the
 * shared records, and the device stage reads one of them back: an ordinary channel choice matches
 * only after alarmInfoFilterChannelList has flagged that channel.
 */
#include "app/alarm/zq_alarm_filter_model.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "app/codes/zq_code_manager.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_wall_time.h"
#include "app/foundation/zq_public_util.h"
#include "app/system/zq_channel_info_manger.h"

namespace {

ZQAlarmFilterModel::Device filterDeviceOf(const ZQAlarmEventBean &event) {
  return ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(event.deviceId);
}

ZQAlarmFilterModel::Channel filterChannelOf(const ZQAlarmEventBean &event) {
  return ZQChannelInfoManger::shareInstance()->channelInfoByDeviceId(event.deviceId,
                                                                     event.channelIndex);
}

// The result holds the same event records as the input, not copies, so a later write to an event
// shows in both lists. `keep` is never called for a null entry and may dereference freely.
template <class Keep>
ZQAlarmFilterModel::Events keepFilterEvents(const ZQAlarmFilterModel::Events &events, Keep keep) {
  ZQAlarmFilterModel::Events out;
  for (const auto &e : events)
    if (e && keep(*e)) out.push_back(e);
  return out;
}

// Both the writing normalisation and the read-only group test rest on this condition. They have to
// agree, or an event would change group once it has been normalised.
bool isCloudNotPlatform(const ZQAlarmEventBean &event) {
  return event.isCloudAlarm && event.kind() != ZQDeviceKind::VMSSDK;
}

}  // namespace

// ------------------------------------------------------------------ items

std::shared_ptr<ZQAlarmFilterSelectInfo> ZQAlarmFilterSelectInfo::alarmType(int64_t index) {
  auto i = std::make_shared<ZQAlarmFilterSelectInfo>();
  i->alarmFilterTpye = kAlarmType;
  i->alarmSelectTpye = index;
  return i;
}

std::shared_ptr<ZQAlarmFilterSelectInfo> ZQAlarmFilterSelectInfo::date(const std::string &key) {
  auto i = std::make_shared<ZQAlarmFilterSelectInfo>();
  i->alarmFilterTpye = kDate;
  i->timeSelectInfo = key;
  return i;
}

std::shared_ptr<ZQAlarmFilterSelectInfo> ZQAlarmFilterSelectInfo::wholeDevice(
    const std::shared_ptr<ZQDeviceInfoBean> &device) {
  auto i = std::make_shared<ZQAlarmFilterSelectInfo>();
  i->alarmFilterTpye = kDevice;
  i->deviceSelectTpye = kWholeDevice;
  // Just one of the three pointers is set by each device factory. The device stage goes by
  // whichever pointer is set and does not read `deviceSelectTpye`.
  i->deviceSelectInfo = device;
  return i;
}

std::shared_ptr<ZQAlarmFilterSelectInfo> ZQAlarmFilterSelectInfo::channel(
    const std::shared_ptr<ZQChannelInfoBean> &channel, int64_t deviceSelectTpye) {
  auto i = std::make_shared<ZQAlarmFilterSelectInfo>();
  i->alarmFilterTpye = kDevice;
  i->deviceSelectTpye = deviceSelectTpye;
  i->channelSelectInfo = channel;
  return i;
}

std::shared_ptr<ZQAlarmFilterSelectInfo> ZQAlarmFilterSelectInfo::vmsRecorder(
    const std::shared_ptr<ZQInVmsDeviceInfoBean> &recorder) {
  auto i = std::make_shared<ZQAlarmFilterSelectInfo>();
  i->alarmFilterTpye = kDevice;
  i->deviceSelectTpye = kVmsRecorder;
  i->vmsDeviceInfoBean = recorder;
  return i;
}

// ------------------------------------------------------------------ groups

const std::vector<std::string> &ZQAlarmFilterModel::alarmTypeRowTexts() {
  // A row's position is the index alarmTypeIndex returns for its group, so the order here and the
  // numbering there must change together.
  static const std::vector<std::string> rows = {"运动检测告警", "智能告警", "开关量告警",
                                                "视频丢失告警（包含遮挡）", "其他告警"};
  return rows;
}

void ZQAlarmFilterModel::normaliseCloudSdkType(ZQAlarmEventBean &event) {
  // Written once: a search on another thread may be reading the field of an
  // event normalised before.
  if (isCloudNotPlatform(event) && event.kind() != ZQDeviceKind::SDK2)
    event.setKind(ZQDeviceKind::SDK2);
}

void ZQAlarmFilterModel::normaliseCloudSdkTypes(const Events &events) {
  for (const auto &e : events)
    if (e) normaliseCloudSdkType(*e);
}

int64_t ZQAlarmFilterModel::isAlarmTypeWithAlarmInfo(ZQAlarmEventBean &event) {
  // The index would be the same without this step, because alarmTypeIndex already reads such an
  // event as "SDK2". The call is here for its effect on the record.
  normaliseCloudSdkType(event);
  return alarmTypeIndex(event);
}

int64_t ZQAlarmFilterModel::alarmTypeIndex(const ZQAlarmEventBean &event) {
  // The code tables are keyed by the kind's text.
  const std::string sdkType =
      isCloudNotPlatform(event) ? zqDeviceKindText(ZQDeviceKind::SDK2) : event.sdkType;
  int group = 0;
  // A platform event with a sub-type code is grouped by that code alone; neither its device nor
  // `subType` is consulted.
  if (event.isVMSAlarmHasSubtypeCode()) {
    group = app::ZQCodeManager::alarmEventVMSSubTypeBySubCode(event.vmsSubType);
  } else {
    const Device device = filterDeviceOf(event);
    // An event can outlive its device in the list. It then counts as device type 0 and is still
    // given a group.
    const int32_t dvrType = device ? device->DVRType() : 0;
    const long table =
        app::ZQCodeManager::getAlarmEventTypeWithDeviceType(dvrType, sdkType, event.isCloudAlarm);
    group = app::ZQCodeManager::alarmEventTypeBySubCode(event.subType, table);
  }
  // The code tables number the groups from 1 and the rows count from 0: 1 becomes 0 and 4 becomes
  // 3. Any other value, such as 0 or 5, becomes 4, so the result is always a valid row index.
  return group >= 1 && group <= 4 ? group - 1 : kOtherAlarmIndex;
}

// ------------------------------------------------------------------ dates

std::string ZQAlarmFilterModel::dateKey(const ZQAlarmEventBean &event) {
  const Device device = filterDeviceOf(event);
  const time_t wall = static_cast<time_t>(zqDeviceWallTime(event.timestamp, device.get()));
  std::tm t{};
  // `wall` has already been moved to the wall clock, so it is split as if it were UTC. A
  // local-time split would add the phone's zone on top: 15:30 UTC on a GMT+08:00 device is already
  // 23:30 here, and eight more hours would file it under the next day.
  gmtime_r(&wall, &t);
  // Three ints of at most 11 characters each, two slashes and the terminator need 36 bytes.
  char out[40];
  // `tm_year` counts from 1900 and `tm_mon` from 0, so 121 and 2 print as 2021/03. The zero
  // padding matters because keys are compared as whole strings.
  std::snprintf(out, sizeof out, "%04d/%02d/%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  return out;
}

// ------------------------------------------------------------------ single filters

ZQAlarmFilterModel::Events ZQAlarmFilterModel::alarmInfoFilterByArray(const Events &events,
                                                                      int64_t errorCodeType) {
  return keepFilterEvents(
      events, [&](const ZQAlarmEventBean &e) { return alarmTypeIndex(e) == errorCodeType; });
}

ZQAlarmFilterModel::Events ZQAlarmFilterModel::channelInfoFilterByAlarmArray(
    const Events &events, const ZQChannelInfoBean &channel) {
  return keepFilterEvents(events, [&](const ZQAlarmEventBean &e) {
    // An event whose channel is not in the store is dropped, even if its ids would fit the wanted
    // channel.
    const Channel c = filterChannelOf(e);
    return c && c->isSame(channel);
  });
}

ZQAlarmFilterModel::Events ZQAlarmFilterModel::deviceFilterByAlarmArray(
    const Events &events, const ZQDeviceInfoBean &device) {
  const std::string id = device.deviceId();
  // Compares the event's own id and does not look the device up, so this also works for a device
  // that is no longer listed.
  return keepFilterEvents(
      events, [&](const ZQAlarmEventBean &e) { return e.deviceId == id && e.channelName.empty(); });
}

ZQAlarmFilterModel::Events ZQAlarmFilterModel::deviceFilterALLAlarmArray(
    const Events &events, const ZQDeviceInfoBean &device) {
  const std::string id = device.deviceId();
  return keepFilterEvents(events, [&](const ZQAlarmEventBean &e) { return e.deviceId == id; });
}

// Counts plain channel items only. A camera item made with kVmsCameraChannel does not count, even
// when its device id is the same.
bool ZQAlarmFilterModel::isHasChannelWithDevice(const ZQDeviceInfoBean &device,
                                                const Items &items) {
  const std::string id = device.deviceId();
  for (const auto &i : items)
    if (i && i->channelSelectInfo && i->deviceSelectTpye == ZQAlarmFilterSelectInfo::kChannel &&
        i->channelSelectInfo->deviceId() == id)
      return true;
  return false;
}

ZQAlarmFilterModel::Events ZQAlarmFilterModel::timeInfoFilterByAlarmArray(const Events &events,
                                                                          const std::string &key) {
  // The date is worked out afresh and `timeString` is not read, so the time list need not have
  // been built first. `key` must have exactly the form dateKey gives: "2021/3/9" would match
  // nothing.
  return keepFilterEvents(events, [&](const ZQAlarmEventBean &e) { return dateKey(e) == key; });
}

// ------------------------------------------------------------------ choice lists

std::vector<std::string> ZQAlarmFilterModel::alarmInfoFilterTimeList(const Events &events) {
  std::vector<std::string> out;
  for (const auto &e : events) {
    if (!e) continue;
    // Written for every event, including those whose date is already in the list.
    e->timeString = dateKey(*e);
    if (std::find(out.begin(), out.end(), e->timeString) == out.end()) out.push_back(e->timeString);
  }
  return out;
}

std::vector<ZQAlarmFilterModel::Device> ZQAlarmFilterModel::alarmInfoFilterDeviceList(
    const Events &events) {
  // Without this reset a device flagged for an earlier event list would keep its flag after its
  // events had gone.
  for (const auto &d : ZQDeviceInfoManager::sharedInstance().deviceInfoList.snapshot())
    d->setIsHasAlarmInfo(false);
  std::vector<Device> out;
  for (const auto &e : events) {
    if (!e) continue;
    const Device d = filterDeviceOf(*e);
    if (!d) continue;
    d->setIsHasAlarmInfo(true);
    // Compares pointers, so two records with equal ids would count as two devices.
    if (std::find(out.begin(), out.end(), d) == out.end()) out.push_back(d);
  }
  return out;
}

std::vector<ZQAlarmFilterModel::Channel> ZQAlarmFilterModel::alarmInfoFilterChannelList(
    const Events &events) {
  // The device stage relies on these flags. Building this list from events that leave a channel
  // out switches off matching for an ordinary choice of that channel.
  for (const auto &c : ZQChannelInfoManger::shareInstance()->channelInfoList().snapshot())
    c->setIsHasAlarmInfo(false);
  std::vector<Channel> out;
  for (const auto &e : events) {
    if (!e) continue;
    const Channel c = filterChannelOf(*e);
    if (!c) continue;
    c->setIsHasAlarmInfo(true);
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  return out;
}

ZQAlarmFilterModel::Items ZQAlarmFilterModel::getalarmInfoFilterChannelListByDeviceInfo(
    const ZQDeviceInfoBean &device) {
  Items out;
  // The items take the default type kChannel, which is the one isHasChannelWithDevice looks for.
  for (const auto &c :
       ZQChannelInfoManger::shareInstance()->channelInfoListByDeviceId(device.deviceId()))
    if (c) out.push_back(ZQAlarmFilterSelectInfo::channel(c));
  return out;
}

std::vector<ZQAlarmFilterModel::Device> ZQAlarmFilterModel::getOpenAlarmSwitchDevice() {
  std::vector<Device> out;
  ZQAppStorage &storage = ZQPublicUtil::storage();
  for (const auto &d : ZQDeviceInfoManager::sharedInstance().deviceInfoList.snapshot()) {
    // Cleared ahead of the checks below, so that a device skipped this time does not keep flags
    // from an earlier call.
    d->setIsAlarmFilterDeviceSelected(false);
    d->setIsShowAlarmDevice(false);
    if (d->isDemoDevice()) continue;
    const auto cloud = d->cloudDeviceInfo();
    // A cloud device needs a cloud record with a serial number of exactly 30 characters; 29 or 31
    // leave it out. The null test has to come first, as the record may be absent.
    if (d->isCloudDevice() && (!cloud || cloud->serialNumber.size() != 30)) continue;
    // A shared device is offered only when its cloud record names the user "admin". One without a
    // cloud record is left out.
    if (d->isShareDevice() && (!cloud || cloud->deviceUserName != "admin")) continue;
    if (!storage.readPushStatusByDeviceInfo(*d, d->isSupportAlarmStorage())) continue;
    d->setIsShowAlarmDevice(true);
    out.push_back(d);
  }
  return out;
}

// ------------------------------------------------------------------ stages

ZQAlarmFilterModel::Events ZQAlarmFilterModel::resultToFilterAlarmList(const Items &items,
                                                                       const Events &events) {
  // No items means no events here, not all events. A caller for whom an empty choice means no
  // restriction must skip the stage, as searchAlarmFilterResult does.
  if (items.empty()) return {};
  return keepFilterEvents(events, [&](const ZQAlarmEventBean &e) {
    // Worked out once per event, outside the loop over the items, since it may need a device
    // lookup and two table lookups.
    const int64_t index = alarmTypeIndex(e);
    for (const auto &i : items)
      if (i && i->alarmFilterTpye == ZQAlarmFilterSelectInfo::kAlarmType &&
          i->alarmSelectTpye == index)
        return true;
    return false;
  });
}

ZQAlarmFilterModel::Events ZQAlarmFilterModel::resultToFilterDeviceList(const Items &items,
                                                                        const Events &events) {
  if (items.empty()) return {};
  return keepFilterEvents(events, [&](const ZQAlarmEventBean &e) {
    // Either lookup may come back null. The event can still match below through a platform camera
    // or recorder, as those tests use the ids on the event itself.
    const Device device = filterDeviceOf(e);
    const Channel channel = filterChannelOf(e);
    // One matching item is enough, and the first match returns, so an event that fits several
    // items still appears once.
    for (const auto &i : items) {
      if (!i || i->alarmFilterTpye != ZQAlarmFilterSelectInfo::kDevice) continue;
      if (i->deviceSelectInfo && device && i->deviceSelectInfo->deviceId() == device->deviceId())
        return true;
      if (const auto &c = i->channelSelectInfo) {
        // A camera under a platform recorder is matched by both ids together and needs neither the
        // flag nor a stored channel. An ordinary channel needs both.
        if (c->isVmsUnderIPC() && c->vmsUnderDevid() == e.vmsDevId && c->deviceId() == e.deviceId)
          return true;
        if (c->isHasAlarmInfo() && channel && channel->isSame(*c)) return true;
      }
      if (const auto &r = i->vmsDeviceInfoBean)
        if (r->devId() == e.vmsDevId && r->vmsDeviceId() == e.deviceId) return true;
    }
    return false;
  });
}

ZQAlarmFilterModel::Events ZQAlarmFilterModel::resultToFilterTimeList(const Items &items,
                                                                      const Events &events) {
  if (items.empty()) return {};
  return keepFilterEvents(events, [&](const ZQAlarmEventBean &e) {
    const std::string key = dateKey(e);
    for (const auto &i : items)
      if (i && i->alarmFilterTpye == ZQAlarmFilterSelectInfo::kDate && i->timeSelectInfo == key)
        return true;
    return false;
  });
}

std::optional<ZQAlarmFilterModel::Events> ZQAlarmFilterModel::searchAlarmFilterResult(
    const Items &alarmTypes, const Items &devices, const Items &times, const Items &vmsInNvrs,
    const Events &events) {
  // Stays null until a stage runs, so the caller can tell "nothing chosen" (null) from "chosen,
  // but nothing matches" (an empty list).
  std::optional<Events> out;
  if (!alarmTypes.empty()) {
    out = resultToFilterAlarmList(alarmTypes, events);
    if (out->empty()) return out;
  }
  // Both lists go through a single stage, so an event matching either one is kept. Run as two
  // stages, they would keep only events that match both.
  Items joined = devices;
  joined.insert(joined.end(), vmsInNvrs.begin(), vmsInNvrs.end());
  if (!joined.empty()) {
    // The stage returns a new list before `out` is replaced, so reading `*out` as its input is
    // sound. If no type was chosen, the stage starts from the full list.
    out = resultToFilterDeviceList(joined, out ? *out : events);
    if (out->empty()) return out;
  }
  if (!times.empty()) out = resultToFilterTimeList(times, out ? *out : events);
  return out;
}
