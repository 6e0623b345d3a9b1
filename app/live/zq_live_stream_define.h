#pragma once
// The live model's user-defined (third) stream: what a channel can encode
// and how its streams are set, the values the user picks, the load of a
// choice in 16 × 16 blocks a second, and the choice written back. "SDK3"
// devices go through the device SDK's records; the others ("SDK2") through
// the VexTal SDK's, with the resolution list asked over ZEZE. The reads and
// the write block the calling thread (the screens call them off the main
// queue).
//
// The channel's flags and capacities live in its record; the stream
// configuration read last is kept here, per channel, for the write.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include <nlohmann/json.hpp>
#include "sdk/records/talvex_media_av_records.h"
#include "vextal/base/vextal_sdk_api.h"

class ZQLiveStreamDefine {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;

  // The facades' calls; the defaults are the app's.
  struct Services {
    std::function<bool(const Device &, int32_t, tagTALVEXVideoCapInfo *)> getStreamCapSDK3;
    std::function<bool(const Device &, int32_t, tagTALVEXVideoStreamInfoList *,
                       tagTALVEXVideoModeInfo *)>
        getStreamCfgSDK3;
    std::function<bool(const Device &, int32_t, tagTALVEXVideoStreamInfoList *)> setStreamCfgSDK3;
    std::function<bool(const Device &, int32_t, uint32_t *)> getStreamCap;
    std::function<bool(const Device &, int32_t, tagVEXTALVideoCfg *)> getStreamCfg;
    std::function<bool(const Device &, int32_t, const tagVEXTALVideoCfg *)> setStreamCfg;
    // GET ".../Media/Video/Capabilities": (code, reply) before it returns.
    std::function<void(const Device &, int32_t,
                       std::function<void(int64_t, const nlohmann::json &)>)>
        getThirdAutoStreamCapabilities;
    // Waits that many seconds of the clock in use (a test's clock is moved
    // by the test).
    std::function<void(double)> waitSeconds;
    static Services facades();
  };

  explicit ZQLiveStreamDefine(Services services = Services::facades());

  int64_t userDefinedWidth = 0, userDefinedHeight = 0;
  int64_t userDefinedFrameRate = 0, userDefinedBitRate = 0;
  int64_t userDefinedMaxFrameRate = 0, userDefinedMaxBitRate = 0;

  // Whether a user-defined stream can be offered; fills the channel's
  // flags and capacities, the values above and `resolutionCapList`
  // ("width*height" texts in the device's order).
  bool getAllstreamInfoWithDevice(const Device &device, const Channel &channel,
                                  std::vector<std::string> &resolutionCapList);
  // Writes the values above to the device.
  bool setAllstreamInfoWithDevice(const Device &device, const Channel &channel);
  // 16 × 16 blocks a second: both sides rounded up to 16.
  static int64_t calculatorEncodeAbilityWithWidth(int64_t width, int64_t height, int64_t frameRate);
  // The "SDK2" path's resolutions, over ZEZE.
  void getResolutionCapabilityList(std::vector<std::string> &list, const Device &device,
                                   int32_t channelIndex);

  // The configuration read last for the channel (all zero when none).
  tagVEXTALVideoCfg allStreamInfo(const Channel &channel) const;
  tagTALVEXVideoStreamInfoList allStreamInfoSDK3(const Channel &channel) const;

 private:
  bool readSDK3(const Device &device, const Channel &channel, std::vector<std::string> &list);
  bool readSDK2(const Device &device, const Channel &channel, std::vector<std::string> &list);
  bool writeSDK3(const Device &device, const Channel &channel);
  bool writeSDK2(const Device &device, const Channel &channel);

  Services services_;
  mutable std::mutex mutex_;
  std::map<const ZQChannelInfoBean *, tagVEXTALVideoCfg> sdk2Cfg_;
  std::map<const ZQChannelInfoBean *, tagTALVEXVideoStreamInfoList> sdk3Cfg_;
};
