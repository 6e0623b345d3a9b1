#pragma once
// One channel of a device and its description. Only what the cloud cache
// reads and writes is here so far; the channel store's state joins it in
// these same classes.

#include <cstdint>
#include <memory>
#include <string>

struct ZQChannelDetailInfoBean {
  int32_t channelIndex = 0;
  std::string channelName;
  std::string parentDeviceId;
  int64_t statusCode = 0;
  int64_t statusCode1 = 0;
  int64_t statusCodeCloud = 0;
  std::string cameraThumFile;
  bool isSupportPTZ = false;
  bool allowDistribution = false;
  bool isCacheInfo = false;
  bool isIPC = true;
  int32_t DVRType = 0;
};

struct ZQChannelInfoBean {
  std::string deviceId;
  std::shared_ptr<ZQChannelDetailInfoBean> channelDetailInfo =
      std::make_shared<ZQChannelDetailInfoBean>();
  int32_t permission = 0;
  bool allowDistributionValue = false;
  bool allowDistribution() const { return allowDistributionValue; }
};
