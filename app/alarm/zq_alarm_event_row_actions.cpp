#include "app/alarm/zq_alarm_event_row_actions.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include "app/alarm/zq_alarm_event_downloads.h"
#include "app/alarm/zq_alarm_event_row_model.h"
#include "app/foundation/zq_device_time_beans.h"

namespace zqalarm {

namespace {

// A whole number sent as a number or as its decimal text (devices do both).
std::optional<int64_t> linkageInteger(const nlohmann::json &value) {
  if (value.is_number_integer()) return value.get<int64_t>();
  if (value.is_number_float()) {
    const double d = value.get<double>();
    if (d == static_cast<double>(static_cast<int64_t>(d))) return static_cast<int64_t>(d);
    return std::nullopt;
  }
  if (value.is_string()) {
    const auto &s = value.get_ref<const std::string &>();
    if (s.empty() || s.size() > 10) return std::nullopt;
    size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size()) return std::nullopt;
    for (size_t k = i; k < s.size(); ++k)
      if (s[k] < '0' || s[k] > '9') return std::nullopt;
    return std::stoll(s);
  }
  return std::nullopt;
}

std::string rowDeviceZoneName(const ZQDeviceInfoBean *device) {
  if (!device) return {};
  const auto zone = const_cast<ZQDeviceInfoBean *>(device)->localZoneAndDstTimeBean();
  return zone ? zone->deviceTimeZone : std::string();
}

void rowMarkVmsUnderIPC(const ZQAlarmRowActionCalls &calls, const ZQAlarmRowActionCalls::Channel &c,
                        const std::string &deviceId, int32_t number) {
  if (c && calls.inVmsChannelDeviceType && calls.inVmsChannelDeviceType(deviceId, number) == 1)
    c->setIsVmsUnderIPC(true);
}

void rowOpenOne(const ZQAlarmRowActionSink &sink, bool live,
                const ZQAlarmRowActionCalls::Channel &channel, const std::string &time) {
  if (!channel) {
    if (sink.toast) sink.toast(kRowNoChannelToast);
  } else if (live) {
    if (sink.startLive) sink.startLive(channel);
  } else if (sink.startPlayback) {
    sink.startPlayback(channel, time);
  }
}

void rowFail(const ZQAlarmRowActionSink &sink, const std::string &text) {
  if (sink.dismissLoading) sink.dismissLoading();
  if (sink.toast) sink.toast(text);
}

std::string rowLinkageFailure(int64_t code) {
  return std::string(kRowLinkageFailedText) + "(" + std::to_string(code) + ")";
}

// The recorder's alarm-input linkage, after the device is ready.
void rowInputSwitchStartPlay(const ZQAlarmRowActionCalls &calls, const ZQAlarmRowActionSink &sink,
                             bool live, const std::string &time,
                             const ZQAlarmRowActionCalls::Device &device,
                             const std::shared_ptr<ZQAlarmEventBean> &event) {
  const auto onMain = [calls](std::function<void()> task) {
    if (calls.runOnMain)
      calls.runOnMain(std::move(task));
    else
      task();
  };
  if (!device || !device->isDeviceSDKLoggedIn()) {
    onMain([sink] { rowFail(sink, rowLinkageFailure(kRowNotLoggedInCode)); });
    return;
  }
  if (!calls.queryInputLinkage) return onMain([sink] { rowFail(sink, kRowNoLinkageToast); });
  calls.queryInputLinkage(
      device, event->inputSwitchAlarmID,
      [calls, sink, live, time, device, event, onMain](int64_t code, const nlohmann::json &reply) {
        if (code != 0) return onMain([sink, code] { rowFail(sink, rowLinkageFailure(code)); });
        const auto channels = calls.channelInfoListByDeviceId
                                  ? calls.channelInfoListByDeviceId(device->deviceId())
                                  : std::vector<ZQAlarmRowActionCalls::Channel>{};
        const auto cap = std::max<int32_t>(1, static_cast<int32_t>(channels.size()));
        const auto ids = zqResolveLinkageResponse(reply, cap);
        if (!ids || ids->empty()) return onMain([sink] { rowFail(sink, kRowNoLinkageToast); });
        if (ids->size() == 1) {
          const int32_t id = ids->front();
          return onMain([calls, sink, live, time, event, id] {
            if (sink.dismissLoading) sink.dismissLoading();
            const auto channel = calls.channelInfoWithDeviceId
                                     ? calls.channelInfoWithDeviceId(event->deviceId, id)
                                     : nullptr;
            rowOpenOne(sink, live, channel, time);
          });
        }
        std::vector<ZQAlarmRowActionCalls::Channel> kept;
        for (const auto &channel : channels) {
          const auto detail = channel ? channel->channelDetailInfo() : nullptr;
          if (detail && std::find(ids->begin(), ids->end(), detail->channelIndex()) != ids->end())
            kept.push_back(channel);
        }
        if (kept.empty()) return onMain([sink] { rowFail(sink, kRowNoChannelToast); });
        onMain([sink, kept, time, live] {
          if (sink.dismissLoading) sink.dismissLoading();
          if (sink.openChooser)
            sink.openChooser(kept, time,
                             live ? ZQAlarmChannelsStart::Live : ZQAlarmChannelsStart::Playback);
        });
      });
}

}  // namespace

std::optional<std::vector<int32_t>> zqResolveLinkageResponse(const nlohmann::json &reply,
                                                             int32_t channelCount) {
  if (!reply.is_object()) return std::nullopt;
  const auto data = reply.find("Data");
  if (data == reply.end() || !data->is_object()) return std::nullopt;
  const auto actions = data->find("Actions");
  if (actions == data->end() || !actions->is_array() || actions->empty()) return std::nullopt;
  for (const auto &action : *actions) {
    if (!action.is_object()) continue;
    const auto actID = action.find("ActID");
    const auto param = action.find("ActParam");
    if (actID == action.end() || linkageInteger(*actID) != 3 || param == action.end()) continue;
    std::vector<int32_t> ids;
    if (!param->is_object()) return ids;
    const auto list = param->find("IDs");
    if (list == param->end() || !list->is_array()) return ids;
    for (const auto &id : *list) {
      if (static_cast<int32_t>(ids.size()) >= channelCount) break;
      const auto n = linkageInteger(id);
      if (n && *n >= INT32_MIN && *n <= INT32_MAX) ids.push_back(static_cast<int32_t>(*n));
    }
    return ids;
  }
  return std::nullopt;
}

std::string zqRowPlaybackStartText(const ZQAlarmRowActionCalls &calls,
                                   const ZQAlarmEventBean &event, const ZQDeviceInfoBean *device) {
  const bool sync = calls.readRecodTimeSynFlag && calls.readRecodTimeSynFlag();
  return zqPlaybackStartText(event.timestamp, sync, rowDeviceZoneName(device));
}

void zqStartLinkagePlay(const ZQAlarmRowActionCalls &calls, const ZQAlarmRowActionSink &sink,
                        bool live, const std::shared_ptr<ZQAlarmEventBean> &event) {
  if (!event) {
    if (sink.dismissLoading) sink.dismissLoading();
    return;
  }
  const auto device = calls.deviceByDeviceId ? calls.deviceByDeviceId(event->deviceId) : nullptr;
  const std::string time = zqRowPlaybackStartText(calls, *event, device.get());
  const int32_t type = device ? device->DVRType() : -1;
  ZQAlarmRowActionCalls::Channel channel;
  if (type == 0) {
    const auto list = calls.channelInfoListByDeviceId
                          ? calls.channelInfoListByDeviceId(event->deviceId)
                          : std::vector<ZQAlarmRowActionCalls::Channel>{};
    if (!list.empty()) channel = list.front();
  } else if (type == 2 && event->isInputSwitchAlarm() && event->inputSwitchAlarmType == 1) {
    const int32_t number =
        calls.inputSwitchChannel
            ? calls.inputSwitchChannel(device, event->channelIndex, event->inputSwitchAlarmID)
            : 0;
    if (calls.channelInfoWithDeviceId)
      channel = calls.channelInfoWithDeviceId(event->deviceId, number);
    rowMarkVmsUnderIPC(calls, channel, event->deviceId, number);
  } else if (type == 1 && event->isInputSwitchAlarm()) {
    if (calls.isPlentifulModel && calls.isPlentifulModel() && !device->isUsingDevice() &&
        calls.reloadDeviceAndChannelList) {
      calls.reloadDeviceAndChannelList(device, [calls, sink, live, time, device, event] {
        rowInputSwitchStartPlay(calls, sink, live, time, device, event);
      });
    } else {
      rowInputSwitchStartPlay(calls, sink, live, time, device, event);
    }
    return;
  } else {
    if (calls.channelInfoWithDeviceId)
      channel = calls.channelInfoWithDeviceId(event->deviceId, event->channelIndex);
    if (type == 2) rowMarkVmsUnderIPC(calls, channel, event->deviceId, event->channelIndex);
  }
  rowOpenOne(sink, live, channel, time);
  if (sink.dismissLoading) sink.dismissLoading();
}

ZQPagerMode zqRowPagerMode(const ZQAlarmEventBean &event) {
  if (zqRowAlarmCode(event) == kFaceMatchSubType) return ZQPagerMode::FaceMatch;
  return event.cloudPicInfoList.size() == 2 ? ZQPagerMode::TwoPictures : ZQPagerMode::Events;
}

namespace {

struct RowPictureJoin {
  ZQAlarmPictureFetchCalls calls;
  std::function<void(ZQPagerItems)> done;
  std::mutex mutex;
  std::map<int, ZQPagerItem> byKind;  // 0 shoot, 1 face library, 2 other
  int pending = 1;

  void put(int kind, ZQPagerItem item) {
    std::lock_guard<std::mutex> g(mutex);
    byKind[kind] = std::move(item);
  }
  void enter() {
    std::lock_guard<std::mutex> g(mutex);
    ++pending;
  }
  static void leave(const std::shared_ptr<RowPictureJoin> &self) {
    {
      std::lock_guard<std::mutex> g(self->mutex);
      if (--self->pending != 0) return;
    }
    const auto finish = [self] {
      ZQPagerItems items;
      for (auto &entry : self->byKind) items.push_back(std::move(entry.second));
      if (self->done) self->done(std::move(items));
    };
    if (self->calls.runOnMain)
      self->calls.runOnMain(finish);
    else
      finish();
  }
};

void rowDownloadInto(const std::shared_ptr<RowPictureJoin> &join, int kind,
                     const std::string &url) {
  if (!zqIsAcceptableCloudPictureURL(url) || !join->calls.download) {
    join->put(kind, ZQPagerItem::placeholder());
    return RowPictureJoin::leave(join);
  }
  join->calls.download(url, [join, kind](std::optional<std::vector<uint8_t>> bytes) {
    join->put(kind, bytes && !bytes->empty() ? ZQPagerItem::picture(std::move(*bytes))
                                             : ZQPagerItem::placeholder());
    RowPictureJoin::leave(join);
  });
}

}  // namespace

void zqFetchRowCloudPictures(const ZQAlarmPictureFetchCalls &calls,
                             const std::shared_ptr<ZQAlarmEventBean> &event,
                             std::function<void(ZQPagerItems)> done) {
  auto join = std::make_shared<RowPictureJoin>();
  join->calls = calls;
  join->done = std::move(done);
  const double now = calls.now ? calls.now() : 0;
  for (const auto &pic :
       event ? event->cloudPicInfoList : std::vector<std::shared_ptr<ZQCloudAlarmPicInfo>>{}) {
    if (!pic) continue;
    const int kind = pic->smartType == 1 ? 0 : pic->smartType == 2 ? 1 : 2;
    join->enter();
    if (calls.cachedPicture)
      if (auto bytes = calls.cachedPicture(pic->picURL)) {
        join->put(kind, bytes->empty() ? ZQPagerItem::placeholder()
                                       : ZQPagerItem::picture(std::move(*bytes)));
        RowPictureJoin::leave(join);
        continue;
      }
    if (!zqNeedsURLRenewal(pic->expire, now)) {
      rowDownloadInto(join, kind, pic->picURL);
      continue;
    }
    if (pic->picID.empty() || !calls.renewURL) {
      join->put(kind, ZQPagerItem::placeholder());
      RowPictureJoin::leave(join);
      continue;
    }
    calls.renewURL(pic->picID,
                   [join, kind, pic, event](bool ok, const std::string &url, int32_t expire) {
                     if (!ok || !zqIsAcceptableCloudPictureURL(url)) {
                       join->put(kind, ZQPagerItem::placeholder());
                       return RowPictureJoin::leave(join);
                     }
                     // The renewed address is kept with its event, so the row and the
                     // pager do not ask again.
                     pic->picURL = url;
                     pic->expire = expire;
                     if (join->calls.updateAlarmEvent) join->calls.updateAlarmEvent(*event);
                     rowDownloadInto(join, kind, url);
                   });
  }
  RowPictureJoin::leave(join);
}

ZQRowPictureAction zqRowPictureAction(const ZQAlarmEventBean &event) {
  if (!event.isCloudAlarm) return ZQRowPictureAction::DevicePictures;
  if (!event.cloudPicInfoList.empty()) return ZQRowPictureAction::CloudPictures;
  return event.offersCatchImage() ? ZQRowPictureAction::LookUpThenDevicePictures
                                  : ZQRowPictureAction::Nothing;
}

ZQRowGalleryOpening zqRowGalleryOpening(const ZQAlarmEventBean &event,
                                        const ZQDeviceInfoBean *device) {
  ZQRowGalleryOpening opening;
  if (!device || !device->isDeviceSDKLoggedIn()) {
    opening.toast = kRowDeviceOfflineToast;
    return opening;
  }
  opening.open = true;
  if (device->sdkKind() == ZQDeviceKind::SDK3 && event.picInfo) {
    // The folder name comes from the device's reply: the downloads take
    // plain names only and answer nothing for any other.
    const std::string name = event.picInfo->snapshot().fileName;
    if (!name.empty()) opening.filePath = creatFilePath(name);
  }
  return opening;
}

ZQRowPagerOpening zqRowPagerOpening(const std::vector<std::shared_ptr<ZQAlarmEventBean>> &shown,
                                    int64_t row, ZQPagerItems pictures) {
  ZQRowPagerOpening opening;
  opening.sourceDataList = shown;
  opening.currentIndex = row;
  if (row >= 0 && row < static_cast<int64_t>(shown.size())) opening.eventBean = shown[row];
  opening.pictureModel =
      opening.eventBean ? zqRowPagerMode(*opening.eventBean) : ZQPagerMode::Events;
  opening.alarmImageArray = std::move(pictures);
  return opening;
}

ZQRowPagerOpening zqRowAccessControlOpening(
    const std::vector<std::shared_ptr<ZQAlarmEventBean>> &shown, int64_t row) {
  ZQRowPagerOpening opening = zqRowPagerOpening(shown, row, {ZQPagerItem::placeholder()});
  opening.pictureModel = ZQPagerMode::Events;
  return opening;
}

}  // namespace zqalarm
