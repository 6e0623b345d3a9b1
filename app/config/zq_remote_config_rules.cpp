#include "app/config/zq_remote_config_rules.h"

#include "app/facade/zq_talvex_sdk_config.h"
#include "app/foundation/zq_device_info_bean.h"

ZQRemoteEntryStep zqRemoteCameraStep(bool plentiful, bool inUse, bool loggedIn, int32_t dvrType) {
  if (!plentiful) {
    if (!loggedIn) return ZQRemoteEntryStep::Offline;
    if (dvrType != 0 && dvrType != 1) return ZQRemoteEntryStep::Unsupported;
    return ZQRemoteEntryStep::Open;
  }
  if (!inUse) return ZQRemoteEntryStep::Reload;
  return loggedIn ? ZQRemoteEntryStep::Open : ZQRemoteEntryStep::NotOnline;
}

ZQRemoteEntryStep zqRemoteRecorderStep(bool plentiful, bool inUse, bool loggedIn, bool channelRow,
                                       bool channelOnline) {
  if (!plentiful) {
    if (channelRow && !loggedIn) return ZQRemoteEntryStep::Offline;
    if (channelRow && !channelOnline) return ZQRemoteEntryStep::ChannelOffline;
    return ZQRemoteEntryStep::Open;
  }
  if (!inUse) return ZQRemoteEntryStep::Reload;
  return loggedIn ? ZQRemoteEntryStep::Open : ZQRemoteEntryStep::NotOnline;
}

std::string zqRemoteEntryToast(ZQRemoteEntryStep step) {
  switch (step) {
    case ZQRemoteEntryStep::Offline: return "设备离线，无法操作";
    case ZQRemoteEntryStep::Unsupported: return "设备不支持";
    case ZQRemoteEntryStep::NotOnline: return "请确认设备是否正常在线";
    case ZQRemoteEntryStep::ChannelOffline: return "通道离线，无法操作";
    case ZQRemoteEntryStep::Open:
    case ZQRemoteEntryStep::Reload: break;
  }
  return "";
}

int32_t zqRemoteCameraChannelIndex(ZQDeviceKind kind) { return kind == ZQDeviceKind::SDK3 ? 1 : 0; }

ZQRemoteConfigOperations ZQRemoteConfigOperations::standard() {
  ZQRemoteConfigOperations ops;
  ops.getFullStrategy = [](const Device &d) { ZQTalvexSDK::getFullStrategyWithDevSDK3(d); };
  ops.setFullStrategy = [](const Device &d, int32_t on) {
    return ZQTalvexSDK::setFullStrategyWithDevSDK3(d, on);
  };
  ops.getPlan = [](const Device &d, int32_t ch, std::vector<int32_t> &days, int32_t *type) {
    return ZQTalvexSDK::getVideoPlanConfigWithDevSDK3(d, ch, days, type);
  };
  ops.setPlan = [](const Device &d, int32_t ch, const std::vector<int32_t> &days, int32_t type) {
    return ZQTalvexSDK::setVideoPlanConfigWithDevSDK3(d, ch, days, type);
  };
  ops.restart = [](const Device &d) { return ZQTalvexSDK::restartDeviceSDK3(d); };
  return ops;
}

ZQRemoteConfigOperations &zqRemoteConfigOperations() {
  static ZQRemoteConfigOperations ops = ZQRemoteConfigOperations::standard();
  return ops;
}

std::string zqRemoteReadFailureToast(int32_t code) {
  // 203 is the SDK's own: a device of another protocol without the call.
  const bool unsupported = code == 8 || code == 105 || code == 50808 || code == 203;
  return unsupported ? "设备不支持" : "操作失败，原因未知";
}

ZQRecordPlanRead zqReadRecordPlan(const ZQRemoteConfigOperations &ops,
                                  const std::shared_ptr<ZQDeviceInfoBean> &device,
                                  int32_t channel) {
  ZQRecordPlanRead read;
  if (!device || !ops.getPlan) {
    read.toastKey = "操作失败，原因未知";
    return read;
  }
  if (ops.getPlan(device, channel, read.days, &read.recordType)) {
    read.open = true;
    return read;
  }
  read.code = device->lastErrorCode();
  read.toastKey = zqRemoteReadFailureToast(read.code);
  return read;
}

ZQRecordPlanRead zqReadRecorderPlan(const ZQRemoteConfigOperations &ops,
                                    const std::shared_ptr<ZQDeviceInfoBean> &device,
                                    const std::vector<int32_t> &channels) {
  if (channels.empty()) return zqReadRecordPlan(ops, device, 0);
  ZQRecordPlanRead first = zqReadRecordPlan(ops, device, channels.front());
  for (size_t i = 1; i < channels.size() && first.open; ++i) {
    const ZQRecordPlanRead other = zqReadRecordPlan(ops, device, channels[i]);
    if (!other.open) return other;
    first.daysDiffer = first.daysDiffer || other.days != first.days;
    first.typesDiffer = first.typesDiffer || other.recordType != first.recordType;
  }
  return first;
}

ZQRecordPlanWrite zqWriteRecordPlan(const ZQRemoteConfigOperations &ops,
                                    const std::shared_ptr<ZQDeviceInfoBean> &device,
                                    const std::vector<int32_t> &channels,
                                    const std::vector<int32_t> &days, int32_t recordType) {
  ZQRecordPlanWrite write;
  if (!device || !ops.setPlan) {
    write.code = -1;
    write.refused = channels;
    return write;
  }
  for (int32_t channel : channels) {
    if (ops.setPlan(device, channel, days, recordType)) continue;
    const int32_t code = device->lastErrorCode();
    if (write.code == 0) write.code = code != 0 ? code : -1;
    write.refused.push_back(channel);
  }
  device->setLastErrorCode(write.code);
  return write;
}
