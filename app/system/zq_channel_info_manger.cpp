/*
 * Keeps channel records in one ordered list and answers searches by walking it with a predicate,
 * either to the first match or through all matches. Results are shared pointers to the stored
 * records, so an update made here is seen by whoever already holds one. Readers obtain the store
 * through shareInstance, which prefers a registered replacement over the app's own.
 */
#include "app/system/zq_channel_info_manger.h"

#include <atomic>

#include "app/foundation/zq_device_info_bean.h"
#include "platform/foundation/logger.h"

namespace {
// Not owned: whoever registers a store keeps it alive until it is replaced or cleared with
// nullptr.
std::atomic<ZQChannelInfoManger *> registered{nullptr};
}

ZQChannelInfoManger &ZQChannelInfoManger::sharedInstance() {
  // Never deleted, so the reference stays valid even while other static objects are being
  // destroyed at exit.
  static ZQChannelInfoManger *store = new ZQChannelInfoManger;
  return *store;
}

ZQChannelInfoManger *ZQChannelInfoManger::shareInstance() {
  ZQChannelInfoManger *r = registered.load();
  return r ? r : &sharedInstance();
}

void ZQChannelInfoManger::setShareInstance(ZQChannelInfoManger *manager) { registered = manager; }

// The count is read again after each record, so records appended meanwhile
// are visited.
template <class Match>
ZQChannelInfoManger::Channel ZQChannelInfoManger::first(Match match) const {
  for (int64_t i = 0; i < channelInfoList_.count(); ++i) {
    Channel c = channelInfoList_.objectAtIndex(static_cast<unsigned long>(i));
    // The pointer is tested before match dereferences it, so an index that yields no record is
    // passed over.
    if (c && match(*c)) return c;
  }
  return nullptr;
}

template <class Match>
ZQChannelInfoManger::List ZQChannelInfoManger::all(Match match) const {
  List out;
  for (int64_t i = 0; i < channelInfoList_.count(); ++i) {
    Channel c = channelInfoList_.objectAtIndex(static_cast<unsigned long>(i));
    if (c && match(*c)) out.push_back(c);
  }
  return out;
}

ZQChannelInfoManger::Channel ZQChannelInfoManger::channelInfoWithDeviceId(
    const std::string &deviceId, int32_t channelIndex) const {
  return first([&](const ZQChannelInfoBean &c) {
    return c.deviceId() == deviceId && c.channelDetailInfo()->channelIndex() == channelIndex;
  });
}

ZQChannelInfoManger::List ZQChannelInfoManger::channelInfoWithParentDeviceId(
    const std::string &parentDeviceId) const {
  return all([&](const ZQChannelInfoBean &c) {
    return c.channelDetailInfo()->parentDeviceId() == parentDeviceId;
  });
}

ZQChannelInfoManger::Channel ZQChannelInfoManger::channelInfoWithParentDeviceId(
    const std::string &parentDeviceId, int32_t index) const {
  return first([&](const ZQChannelInfoBean &c) {
    auto d = c.channelDetailInfo();
    return d->parentDeviceId() == parentDeviceId && d->channelIndex() == index;
  });
}

ZQChannelInfoManger::List ZQChannelInfoManger::channelInfoListByDeviceId(
    const std::string &deviceId) {
  return all([&](const ZQChannelInfoBean &c) { return c.deviceId() == deviceId; });
}

ZQChannelInfoManger::List ZQChannelInfoManger::onlineChannelInfoListByDeviceId(
    const std::string &deviceId) {
  return all([&](const ZQChannelInfoBean &c) {
    auto d = c.channelDetailInfo();
    // Either of the two codes being 1 is enough; the cloud status is not consulted.
    return c.deviceId() == deviceId && (d->statusCode() == 1 || d->statusCode1() == 1);
  });
}

void ZQChannelInfoManger::addChannelInfoList(const List &list) {
  if (list.empty()) {
    APP_LOG_INFO("Add channel = > no data");
    return;
  }
  channelInfoList_.addObjectsFromArray(list);
}

void ZQChannelInfoManger::addOrUpdateChannelInfo(const Channel &channel) {
  if (!channel) return;
  // A match is updated in place, which keeps its position and its pointer; otherwise the given
  // record itself joins the list at the end. A null channel never reaches isSame.
  Channel stored = first([&](const ZQChannelInfoBean &c) { return c.isSame(*channel); });
  if (stored)
    stored->updateWithNewChannelInfo(*channel);
  else
    channelInfoList_.addObject(channel);
}

void ZQChannelInfoManger::deleteChannelInfoListByDeviceId(const std::string &deviceId) {
  // The matches are gathered into a separate list first, so nothing is removed during the walk.
  // The lookup is virtual, so an override also decides what is deleted here.
  channelInfoList_.removeObjectsInArray(channelInfoListByDeviceId(deviceId));
}

void ZQChannelInfoManger::updateChannelWithDevice(ZQDeviceInfoBean &device) {
  int32_t live = device.liveStreamType();
  int32_t recording = device.recordingStreamType();
  // With DVRType 0 the channels take the device's name; with another type they keep their own
  // names and only the stream types change.
  bool camera = device.DVRType() == 0;
  std::string name = device.getDeviceName();
  for (const Channel &c : channelInfoListByDeviceId(device.deviceId())) {
    auto p = c->previewInfoBean();
    // A record without a preview bean skips the stream types but can still be renamed.
    if (p) {
      p->setLiveStreamType(live);
      p->setRecordingStreamType(recording);
    }
    if (camera) c->channelDetailInfo()->setChannelName(name);
  }
}
