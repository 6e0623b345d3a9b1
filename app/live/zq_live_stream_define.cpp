#include "app/live/zq_live_stream_define.h"

#include <algorithm>
#include <chrono>

#include "app/facade/zq_sdk_device.h"
#include "app/facade/zq_talvex_sdk_config.h"
#include "app/facade/zq_zeze_api.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/logger.h"

namespace {

constexpr uint32_t kStreamDefineSdk3ThirdId = 2;
constexpr uint8_t kStreamDefineSdk2ThirdIndex = 3;
constexpr int32_t kStreamDefineCamera = 0;
constexpr size_t kStreamDefineMaxSdk3 = 16;
constexpr size_t kStreamDefineMaxResolutions = 32;
constexpr int32_t kStreamDefineMaxSdk2 = VEXTAL_MAX_STREAMS;

int64_t streamDefineAlign16(int64_t v) { return (v + 15) / 16 * 16; }

// Waits on the clock in use, so that a test's clock decides when it ends.
void streamDefineWait(double seconds) {
  platform::Clock::waitUntilUptime(platform::Clock::current()->uptime() + seconds);
}

const nlohmann::json *streamDefineMember(const nlohmann::json &o, const char *name) {
  if (!o.is_object()) return nullptr;
  auto it = o.find(name);
  return it == o.end() ? nullptr : &*it;
}

// "%@" of a JSON value: numbers and texts as they read.
std::string streamDefineText(const nlohmann::json &v) {
  if (v.is_string()) return v.get<std::string>();
  return v.dump();
}

}  // namespace

ZQLiveStreamDefine::Services ZQLiveStreamDefine::Services::facades() {
  Services s;
  s.getStreamCapSDK3 = [](const Device &d, int32_t c, tagTALVEXVideoCapInfo *r) {
    return ZQTalvexSDK::getStreamCapWithDevSDK3(d, c, r);
  };
  s.getStreamCfgSDK3 = [](const Device &d, int32_t c, tagTALVEXVideoStreamInfoList *l,
                          tagTALVEXVideoModeInfo *m) {
    return ZQTalvexSDK::getStreamCfgWithDevSDK3(d, c, l, m);
  };
  s.setStreamCfgSDK3 = [](const Device &d, int32_t c, tagTALVEXVideoStreamInfoList *l) {
    return ZQTalvexSDK::setStreamCfgWithDevSDK3(d, c, l);
  };
  s.getStreamCap = [](const Device &d, int32_t c, uint32_t *total) {
    return ZQSDK::getStreamCapWithDev(d, c, total);
  };
  s.getStreamCfg = [](const Device &d, int32_t c, tagVEXTALVideoCfg *cfg) {
    return ZQSDK::getStreamCfgWithDev(d, c, cfg);
  };
  s.setStreamCfg = [](const Device &d, int32_t c, const tagVEXTALVideoCfg *cfg) {
    return ZQSDK::setStreamCfgWithDev(d, c, cfg);
  };
  s.getThirdAutoStreamCapabilities = [](const Device &d, int32_t c,
                                        std::function<void(int64_t, const nlohmann::json &)> h) {
    ZQZezeApi::getThirdAutoStreamCapabilities(d, c, std::move(h));
  };
  s.waitSeconds = streamDefineWait;
  return s;
}

ZQLiveStreamDefine::ZQLiveStreamDefine(Services services) : services_(std::move(services)) {}

int64_t ZQLiveStreamDefine::calculatorEncodeAbilityWithWidth(int64_t width, int64_t height,
                                                             int64_t frameRate) {
  return streamDefineAlign16(width) * streamDefineAlign16(height) * frameRate / 256;
}

tagVEXTALVideoCfg ZQLiveStreamDefine::allStreamInfo(const Channel &channel) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = sdk2Cfg_.find(channel.get());
  return it == sdk2Cfg_.end() ? tagVEXTALVideoCfg{} : it->second;
}

tagTALVEXVideoStreamInfoList ZQLiveStreamDefine::allStreamInfoSDK3(const Channel &channel) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = sdk3Cfg_.find(channel.get());
  return it == sdk3Cfg_.end() ? tagTALVEXVideoStreamInfoList{} : it->second;
}

bool ZQLiveStreamDefine::getAllstreamInfoWithDevice(const Device &device, const Channel &channel,
                                                    std::vector<std::string> &list) {
  if (!device || !channel) return false;
  return device->sdkKind() == ZQDeviceKind::SDK3 ? readSDK3(device, channel, list)
                                                 : readSDK2(device, channel, list);
}

bool ZQLiveStreamDefine::readSDK3(const Device &device, const Channel &channel,
                                  std::vector<std::string> &list) {
  channel->setIsNvrStreamCapSupport(true);
  channel->setIsIpcStreamCapSupport(true);
  channel->setIsThirdStreamSupport(true);
  const int32_t index = channel->channelDetailInfo()->channelIndex();
  auto cap = std::make_unique<tagTALVEXVideoCapInfo>();
  *cap = {};
  if (!services_.getStreamCapSDK3(device, index, cap.get())) {
    channel->setIsNvrStreamCapSupport(false);
    return false;
  }
  if (cap->udwStreamCapabilityNum != 3) {
    channel->setIsThirdStreamSupport(false);
    return false;
  }
  tagTALVEXVideoStreamInfoList streams{};
  tagTALVEXVideoModeInfo mode{};
  if (!services_.getStreamCfgSDK3(device, index, &streams, &mode)) {
    channel->setIsNvrStreamCapSupport(false);
    return false;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    sdk3Cfg_[channel.get()] = streams;
  }
  const size_t count = std::min<size_t>(streams.udwNum, kStreamDefineMaxSdk3);
  for (size_t i = 0; i < count; ++i) {
    const auto &s = streams.astVideoStreamInfoList[i];
    if (s.udwStreamID != kStreamDefineSdk3ThirdId) continue;
    userDefinedWidth = s.stVideoEncodeInfo.udwWidth;
    userDefinedHeight = s.stVideoEncodeInfo.udwHeight;
    userDefinedBitRate = s.stVideoEncodeInfo.udwBitrate;
    userDefinedFrameRate = s.stVideoEncodeInfo.udwFrameRate;
    userDefinedMaxFrameRate = mode.udwFrameRate;
    channel->setIsThirdStreamSupport(true);
  }
  list.clear();
  const size_t caps = std::min<size_t>(cap->udwStreamCapabilityNum, kStreamDefineMaxSdk3);
  for (size_t i = 0; i < caps; ++i) {
    const auto &c = cap->astStreamCapabilityList[i];
    if (c.udwstreamID != kStreamDefineSdk3ThirdId) continue;
    if (device->DVRType() == kStreamDefineCamera && c.udwResolutionNum == 0) {
      channel->setIsThirdStreamSupport(false);
      return false;
    }
    const size_t n = std::min<size_t>(c.udwResolutionNum, kStreamDefineMaxResolutions);
    for (size_t r = 0; r < n; ++r) {
      const auto &res = c.astResolutionCapabilityList[r];
      if (res.udwWidth == 0 || res.udwHeight == 0) continue;
      list.push_back(std::to_string(res.udwWidth) + "*" + std::to_string(res.udwHeight));
      userDefinedMaxBitRate = res.udwMaxBitRate;
    }
  }
  return channel->isThirdStreamSupport();
}

bool ZQLiveStreamDefine::readSDK2(const Device &device, const Channel &channel,
                                  std::vector<std::string> &list) {
  channel->setIsNvrStreamCapSupport(true);
  channel->setIsIpcStreamCapSupport(true);
  channel->setIsThirdStreamSupport(true);
  device->setLastErrorCode(0);
  const int32_t index = channel->channelDetailInfo()->channelIndex();
  uint32_t total = 0;
  tagVEXTALVideoCfg cfg{};
  if (!services_.getStreamCap(device, index, &total) ||
      !services_.getStreamCfg(device, index, &cfg)) {
    channel->setIsNvrStreamCapSupport(false);
    return false;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    sdk2Cfg_[channel.get()] = cfg;
  }
  channel->setTotalStreamCap(total);
  if (total == 0) {
    channel->setIsIpcStreamCapSupport(false);
    return false;
  }
  getResolutionCapabilityList(list, device, index);
  channel->setIsThirdStreamSupport(false);
  const int32_t count = std::clamp(cfg.iStreamCnt, 0, kStreamDefineMaxSdk2);
  for (int32_t i = 0; i < count; ++i) {
    const auto &s = cfg.astStreamInfo[i];
    if (s.byIndex == kStreamDefineSdk2ThirdIndex) {
      userDefinedWidth = s.iWidth;
      userDefinedHeight = s.iHeight;
      userDefinedFrameRate = s.iFrameRate;
      userDefinedBitRate = s.iBitRate;
      userDefinedMaxFrameRate = cfg.iVinFrameRate;
      if (userDefinedFrameRate >= userDefinedMaxFrameRate)
        userDefinedFrameRate = userDefinedMaxFrameRate;
      channel->setIsThirdStreamSupport(true);
    } else if (s.byIndex == 1) {
      channel->setSecondStreamCap(
          calculatorEncodeAbilityWithWidth(s.iWidth, s.iHeight, s.iFrameRate));
    } else if (s.byIndex == 0) {
      channel->setMainStreamCap(
          calculatorEncodeAbilityWithWidth(s.iWidth, s.iHeight, s.iFrameRate));
    }
  }
  if (!channel->isThirdStreamSupport()) return false;
  channel->setRemainStreamCap(channel->totalStreamCap() - channel->mainStreamCap() -
                              channel->secondStreamCap());
  if (channel->remainStreamCap() < 1) return false;
  if (list.empty()) {
    device->setLastErrorCode(5);
    return false;
  }
  return true;
}

void ZQLiveStreamDefine::getResolutionCapabilityList(std::vector<std::string> &list,
                                                     const Device &device, int32_t channelIndex) {
  list.clear();
  services_.getThirdAutoStreamCapabilities(
      device, channelIndex, [&](int64_t code, const nlohmann::json &reply) {
        if (code != 0) return;
        const nlohmann::json *data = streamDefineMember(reply, "Data");
        if (data == nullptr || !data->is_object()) return;
        const nlohmann::json *num = streamDefineMember(*data, "StreamCapabilityNum");
        const nlohmann::json *caps = streamDefineMember(*data, "StreamCapabilityList");
        if (num == nullptr || !num->is_number_integer() || num->get<int64_t>() != 3 ||
            caps == nullptr || !caps->is_array())
          return;
        const size_t n = std::min<size_t>(3, caps->size());
        for (size_t i = 0; i < n; ++i) {
          const nlohmann::json &c = (*caps)[i];
          const nlohmann::json *id = streamDefineMember(c, "ID");
          const nlohmann::json *res = streamDefineMember(c, "ResolutionCapabilityList");
          const nlohmann::json *resNum = streamDefineMember(c, "ResolutionNum");
          if (id == nullptr || !id->is_number_integer() || id->get<int64_t>() != 2 ||
              res == nullptr || !res->is_array() || resNum == nullptr ||
              !resNum->is_number_integer())
            continue;
          const auto count =
              std::min<size_t>(std::max<int64_t>(resNum->get<int64_t>(), 0), res->size());
          for (size_t r = 0; r < count; ++r) {
            const nlohmann::json &e = (*res)[r];
            const nlohmann::json *w = streamDefineMember(e, "Width");
            const nlohmann::json *h = streamDefineMember(e, "Height");
            if (w == nullptr || h == nullptr) continue;
            list.push_back(streamDefineText(*w) + "*" + streamDefineText(*h));
            const nlohmann::json *max = streamDefineMember(e, "MaxBitRate");
            if (max != nullptr && max->is_number()) userDefinedMaxBitRate = max->get<int64_t>();
          }
        }
      });
}

bool ZQLiveStreamDefine::setAllstreamInfoWithDevice(const Device &device, const Channel &channel) {
  if (!device) return false;
  return device->sdkKind() == ZQDeviceKind::SDK3 ? writeSDK3(device, channel)
                                                 : writeSDK2(device, channel);
}

bool ZQLiveStreamDefine::writeSDK3(const Device &device, const Channel &channel) {
  tagTALVEXVideoStreamInfoList streams =
      channel ? allStreamInfoSDK3(channel) : tagTALVEXVideoStreamInfoList{};
  device->setLastErrorCode(0);
  const size_t count = std::min<size_t>(streams.udwNum, kStreamDefineMaxSdk3);
  for (size_t i = 0; i < count; ++i) {
    auto &s = streams.astVideoStreamInfoList[i];
    if (s.udwStreamID != kStreamDefineSdk3ThirdId) continue;
    s.stVideoEncodeInfo.udwWidth = static_cast<uint32_t>(userDefinedWidth);
    s.stVideoEncodeInfo.udwHeight = static_cast<uint32_t>(userDefinedHeight);
    s.stVideoEncodeInfo.udwBitrate = static_cast<uint32_t>(userDefinedBitRate);
    s.stVideoEncodeInfo.udwFrameRate = static_cast<uint32_t>(userDefinedFrameRate);
    break;
  }
  const int32_t index = channel ? channel->channelDetailInfo()->channelIndex() : 0;
  const bool ok = services_.setStreamCfgSDK3(device, index, &streams);
  if (ok)
    APP_LOG_INFO("[SDK3.0]:setStream ok");
  else
    APP_LOG_ERROR("[SDK3.0]:setStream error");
  return ok;
}

namespace {

tagVEXTALStreamCfg *streamDefineThird(tagVEXTALVideoCfg &cfg) {
  const int32_t count = std::clamp(cfg.iStreamCnt, 0, kStreamDefineMaxSdk2);
  for (int32_t i = 0; i < count; ++i)
    if (cfg.astStreamInfo[i].byIndex == kStreamDefineSdk2ThirdIndex) return &cfg.astStreamInfo[i];
  return nullptr;
}

}  // namespace

bool ZQLiveStreamDefine::writeSDK2(const Device &device, const Channel &channel) {
  tagVEXTALVideoCfg cfg = channel ? allStreamInfo(channel) : tagVEXTALVideoCfg{};
  device->setLastErrorCode(0);
  if (tagVEXTALStreamCfg *third = streamDefineThird(cfg)) {
    third->iWidth = static_cast<int32_t>(userDefinedWidth);
    third->iHeight = static_cast<int32_t>(userDefinedHeight);
    third->iBitRate = static_cast<int32_t>(userDefinedBitRate);
    third->iFrameRate = static_cast<int32_t>(userDefinedFrameRate);
  }
  const int32_t index = channel ? channel->channelDetailInfo()->channelIndex() : 0;
  if (services_.setStreamCfg(device, index, &cfg)) return true;
  // A device may apply the change although it reports an error: what it
  // holds two seconds later decides.
  services_.waitSeconds(2);
  tagVEXTALVideoCfg back{};
  if (!services_.getStreamCfg(device, index, &back)) return false;
  const tagVEXTALStreamCfg *third = streamDefineThird(back);
  return third != nullptr && third->iWidth == static_cast<int32_t>(userDefinedWidth) &&
         third->iHeight == static_cast<int32_t>(userDefinedHeight) &&
         third->iBitRate == static_cast<int32_t>(userDefinedBitRate) &&
         third->iFrameRate == static_cast<int32_t>(userDefinedFrameRate);
}
