/*
 * Lists a device's channels that are online under the given network status, skipping null entries
 * and keeping the store's order; a caller's own lookup replaces the shared channel store when
 * given.
 */
#include "app/settings/zq_diagnosis_channel_list.h"

#include "app/system/zq_channel_info_manger.h"

ZQDiagnosisChannels zqDiagnosisOnlineChannels(
    const ZQDeviceInfoBean &device, int64_t networkStatus,
    const std::function<ZQDiagnosisChannels(const std::string &)> &store) {
  ZQDiagnosisChannels all =
      store ? store(device.deviceId())
            : ZQChannelInfoManger::sharedInstance().channelInfoListByDeviceId(device.deviceId());
  ZQDiagnosisChannels online;
  for (auto &channel : all)
    if (channel && channel->isOnline(networkStatus)) online.push_back(channel);
  return online;
}
