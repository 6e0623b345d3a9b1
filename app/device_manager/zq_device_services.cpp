// Services of the manager on single devices and on the whole list: the
// usage-statistics text and the time-based password of a cloud device.

#include <cstdio>
#include <ctime>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/system/zq_channel_info_manger.h"
#include "app/text/zq_string_ext.h"

std::string ZQDeviceInfoManager::getAllDevicesTypeAndCounts(
    const DeviceList &shareControlInfoList) const {
  int nvr = 0, ipc = 0, vms = 0, dvr = 0, unknown = 0, off = 0;
  for (auto &d : snapshot()) {
    if (d->isDemoDevice()) {
      ++nvr;
    } else if (!d->isDeviceSDKLoggedIn()) {
      ++off;
    } else if (d->isFuncShareDevice()) {
      // Counted once, through its control record below.
    } else {
      switch (d->DVRType()) {
        case 2: ++vms; break;
        case 1: ++nvr; break;
        case 0: ++ipc; break;
        default: ++unknown; break;
      }
    }
  }
  for (auto &c : shareControlInfoList) {
    if (!c) continue;
    if (!c->isDeviceSDKLoggedIn()) {
      ++off;
    } else {
      int32_t t = c->DVRType();
      if (t == 1)
        ++nvr;
      else if (t == 0)
        ++ipc;
      else
        ++unknown;
    }
  }
  char buf[128];
  std::snprintf(buf, sizeof buf, "NVR:%d;IPC:%d;VMS:%d;DVR:%d;unknown:%d;off:%d", nvr, ipc, vms,
                dvr, unknown, off);
  return buf;
}

std::string ZQDeviceInfoManager::getDynamicPasswordWithDeviceInfo(const Device &device) const {
  // Time since boot, suspended time included, as the phone's uptime is.
  timespec ts{};
  clock_gettime(CLOCK_BOOTTIME, &ts);
  return getDynamicPasswordWithDeviceInfo(device, static_cast<int64_t>(ts.tv_sec));
}

std::string ZQDeviceInfoManager::getDynamicPasswordWithDeviceInfo(const Device &device,
                                                                  int64_t uptimeSeconds) const {
  if (!device) return {};
  auto mine = device->cloudDeviceInfo();
  if (!mine) return {};
  std::shared_ptr<ZQCloudDeviceInfoBean> c;
  for (auto &d : getAllCloudDeviceInfo()) {
    auto rec = d->cloudDeviceInfo();
    if (rec && rec->isSame(*mine)) {
      c = rec;
      break;
    }
  }
  if (!c) return {};
  // Several threads ask at once (ZEZE authentication, the web pages): the
  // clock advances in one locked step so no interval is counted twice.
  int64_t t = c->advanceCloudTime(uptimeSeconds);
  int64_t window = t - ((t % 30) + 30) % 30;
  std::string text = std::to_string(window) + ":" + c->encryptionKey + ":" + c->serialNumber;
  return ZQStringExt::md5String32(text);
}

void ZQDeviceInfoManager::liveingOrRecordPlayingChannelList(
    const std::vector<std::shared_ptr<ZQChannelInfoBean>> &channels, bool live, bool state) const {
  for (auto &ch : channels) {
    if (!ch) continue;
    auto d = deviceInfoByDeviceId(ch->deviceId());
    if (!d || !d->isDemoDevice()) continue;
    auto detail = ch->channelDetailInfo();
    if (live)
      detail->setIsHasDemoPlayingLiveing(state);
    else
      detail->setIsHasDemoPlayingRecord(state);
  }
}

void ZQDeviceInfoManager::isStartLiveingOrRecord(const Device &device) const {
  if (!device) return;
  auto row = device->localDeviceInfo();
  if (!row) return;
  bool playing = false, playingRecord = false;
  for (auto &ch :
       ZQChannelInfoManger::shareInstance()->channelInfoListByDeviceId(device->deviceId())) {
    auto detail = ch->channelDetailInfo();
    auto preview = ch->previewInfoBean();
    bool streaming = preview && preview->hasLiveStream();
    if (detail->isHasDemoPlayingLiveing() && !row->isDemoSuppurtCdn && streaming) playing = true;
    if (detail->isHasDemoPlayingRecord() && streaming) playingRecord = true;
  }
  row->isDemoPlaying = playing;
  row->isDemoPlayingRecord = playingRecord;
}
