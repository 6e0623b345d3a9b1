#pragma once
// The image settings of one channel: which parameters the device lets the
// user change (brightness, contrast, saturation, sharpness, 2D and 3D noise
// reduction, the rotation mode) and the values they have on the device, read
// and written on the device's path. "SDK2" devices are asked over ZEZE by
// the app itself; every other kind ("SDK3", and devices behind a
// video-management platform, `DVRType` 2) through the device SDK's
// configuration calls.
//
// Reads and saves run on the global queue; values, toasts, the HUD and the
// result blocks are handled on the main queue, each block called exactly
// once. Capability flags are written once, by the first read of the channel,
// before its block is queued; the panel reads them after that block.
// Create the model with std::make_shared: a read or save in flight keeps it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "sdk/records/talvex_image_records.h"

class ZQImageSettingModel : public std::enable_shared_from_this<ZQImageSettingModel> {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  using ResultBlock = std::function<void(bool)>;
  // "Brightness", "Contrast", "Saturation", "Sharpness", "ImageRotation",
  // "2DNoiseReduce", "3DNoiseReduce".
  using Params = std::map<std::string, int32_t>;

  // The calls made of the facades; the defaults are the app's. The ZEZE
  // handlers run before the call returns.
  struct Services {
    using ZezeHandler = std::function<void(int64_t, const nlohmann::json &)>;
    std::function<bool(const Device &, const Channel &, tagTALVEXImageCapabilities *)>
        getImageCapability;
    std::function<bool(void *, const Channel &, tagTALVEXImagingEnhance *)> getImageEnhanceConfig;
    std::function<bool(void *, int32_t, const Params &)> setImageEnhanceConfig;
    std::function<void(const Device &, int32_t, ZezeHandler)> getImageCapacity;
    std::function<void(const Device &, int32_t, const std::string &, const nlohmann::json &,
                       ZezeHandler)>
        getOrSetImageEnhanceParments;
    static Services facades();
  };

  explicit ZQImageSettingModel(Services services = Services::facades());

  // The channel's model, made on first use and kept as long as the channel
  // record lives (capabilities read once stay with the channel).
  static std::shared_ptr<ZQImageSettingModel> imageSettingModel(const Channel &channel);

  bool isSupport2DNoiseReduce = false;
  bool isSupport3DNoiseReduce = false;
  bool isSupportSharpness = false;
  bool isSupportImageRotation = false;
  // Rotation modes 0..5 in this order: mode m selects the m-th flag.
  bool isSupportNormal = false;
  bool isSupportVertical = false;
  bool isSupportHorizontal = false;
  bool isSupportHorzAndVert = false;
  bool isSupportRightRotate = false;
  bool isSupportLeftRotate = false;
  // The capabilities came from a device behind a video-management platform:
  // the panel offers brightness, contrast, saturation and sharpness only.
  bool isVMS = false;

  // As the device reports them; ranges are the panel's business.
  int64_t brightness = 0;
  int64_t contrast = 0;
  int64_t saturation = 0;
  int64_t sharpness = 0;
  int64_t imageRotation = 0;
  int64_t towDNoiseReduce = 0;
  int64_t threeDNoiseReduce = 0;

  // Capability flags from the SDK record: at most 16 rotation modes.
  void initWithImageCapability(const tagTALVEXImageCapabilities &cap);
  // Capability flags from the ZEZE capability reply's "Enhance" object.
  void initWithDic(const nlohmann::json &enhance);
  // Marks mode 0..5 as offered; any other value changes nothing.
  void initImageRotation(int32_t mode);
  void initParamentsWithImageCfg(const tagTALVEXImagingEnhance &cfg);
  // The seven keys' integers; an absent (or non-numeric) key gives 0.
  void initParamentsWithDic(const nlohmann::json &params);
  void initParamentsWithDic(const Params &params);
  // The mode flags as a row, indexed by mode.
  bool supportsRotation(int64_t mode) const;

  // Capabilities (once per channel) and values from the device.
  void getImageInfoWithDevceiInfo(const Device &device, const Channel &channel,
                                  ResultBlock resultBlock);
  // The ZEZE capabilities unless the channel has them. Success answers
  // before the call returns; a failure is toasted and answered with NO on
  // the main queue.
  void getCapacityWithChannel(const Channel &channel, const Device &device,
                              ResultBlock resultBlock);
  // Writes the seven values; on success they become the model's. The caller
  // has shown the loading HUD, which is dismissed here.
  void saveImageParamsWithDevceiInfo(const Device &device, const Channel &channel,
                                     const Params &pamas, ResultBlock resultBlock);
  // On the main queue: the read-failure toast, then the block with NO.
  static void showToastWithresult(ResultBlock block);

 private:
  void readSDK(const Device &device, const Channel &channel, const ResultBlock &block);
  void readZeze(const Device &device, const Channel &channel, const ResultBlock &block);
  void saveSDK(const Device &device, const Channel &channel, const Params &params,
               const ResultBlock &block);
  void saveZeze(const Device &device, const Channel &channel, const Params &params,
                const ResultBlock &block);

  Services services_;
};
