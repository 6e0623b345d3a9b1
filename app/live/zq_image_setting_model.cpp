/*
 * Reads and saves the picture settings of a device channel and keeps them in a model that is
 * shared per channel record. A read moves to a background queue, learns the channel's capabilities
 * if they are not known yet, checks that settings are supported, and then fetches the values.
 * Devices of kind SDK2 are asked through JSON requests, the others through struct-based SDK calls.
 * A save sends the values to the device first and copies them into the model only after the device
 * accepted them. Both report to the caller's block on the main queue, where the model's values are
 * also written.
 */
#include "app/live/zq_image_setting_model.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

#include "app/facade/zq_talvex_sdk_config.h"
#include "app/facade/zq_zeze_api.h"
#include "app/foundation/qmtk_presenter.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace {

// These texts double as lookup keys for the localizer, so changing one also changes which
// translation is found.
constexpr const char *kImageSetReadFailed = "图像参数获取失败，请重试";
constexpr const char *kImageSetUnsupported = "设备不支持";
constexpr int32_t kImageSetMaxRotationModes = 16;

// A device's number as a 64-bit integer: integers as they are, fractions
// cut toward zero and clamped; anything that is not a number reads 0.
int64_t imageSetInteger(const nlohmann::json &object, const char *key) {
  // A value that is no object, such as null, reads as 0 for every key, so callers may pass a reply
  // part without checking it first.
  if (!object.is_object()) return 0;
  auto it = object.find(key);
  if (it == object.end()) return 0;
  if (it->is_number_integer()) return it->get<int64_t>();
  if (it->is_number_unsigned()) {
    const uint64_t u = it->get<uint64_t>();
    return u > uint64_t(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                             : int64_t(u);
  }
  if (it->is_number_float()) {
    const double d = it->get<double>();
    // NaN is the only value unequal to itself. It has to be caught here, because clamping would
    // let it through and converting it to an integer is undefined.
    if (!(d == d)) return 0;
    // The bounds lie just inside the 64-bit range, so the cast stays defined: 3.9 gives 3, -3.9
    // gives -3, and 1e30 gives 9200000000000000000.
    return int64_t(std::clamp(d, -9.2e18, 9.2e18));
  }
  return 0;
}

// Devices are expected to send flags as numbers: 1 is on, while 0, a missing key and a JSON true
// all read as off.
bool imageSetFlag(const nlohmann::json &object, const char *key) {
  return imageSetInteger(object, key) != 0;
}

// The reply's "Data" object, or null when there is none.
const nlohmann::json *imageSetData(const nlohmann::json &response) {
  if (!response.is_object()) return nullptr;
  auto it = response.find("Data");
  return it != response.end() && it->is_object() ? &*it : nullptr;
}

// Falls back to 0 when the channel or its detail record is missing.
int32_t imageSetChannelIndex(const ZQImageSettingModel::Channel &channel) {
  auto detail = channel ? channel->channelDetailInfo() : nullptr;
  return detail ? detail->channelIndex() : 0;
}

// Type 2 devices, treated as VMS in `readSDK`, log in under their own handle. The device must not
// be null.
void *imageSetLoginHandle(const ZQImageSettingModel::Device &device) {
  return device->DVRType() == 2 ? device->userId2() : device->userId1();
}

void imageSetOnMain(std::function<void()> task) { platform::mainQueue()->async(std::move(task)); }

void imageSetToast(const char *key) {
  QMTKToast::showWithText(platform::Localizer::localizedString(key));
}

// Toast on the main queue, then the block with NO there.
void imageSetFail(const char *key, const ZQImageSettingModel::ResultBlock &block) {
  imageSetOnMain([key, block] {
    imageSetToast(key);
    if (block) block(false);
  });
}

// A device's refusal of an image read: "not supported" with its code, as
// the other configuration pages say it, where the code means that; else
// the read failed and may be tried again.
bool imageSetUnsupportedCode(int64_t code) { return code == 8 || code == 105 || code == 50808; }

// The code is shown only for the unsupported case: 105 gives "设备不支持(105)" before translation,
// while any unlisted code gives the plain retry text.
void imageSetRefused(int64_t code, const ZQImageSettingModel::ResultBlock &block) {
  if (!imageSetUnsupportedCode(code)) return imageSetFail(kImageSetReadFailed, block);
  const std::string text =
      platform::Localizer::localizedString(kImageSetUnsupported) + "(" + std::to_string(code) + ")";
  imageSetOnMain([text, block] {
    QMTKToast::showWithText(text);
    if (block) block(false);
  });
}

void imageSetAnswer(const ZQImageSettingModel::ResultBlock &block, bool ok) {
  imageSetOnMain([block, ok] {
    if (block) block(ok);
  });
}

// The channels' models, each kept while its channel record lives.
struct ImageSetModelTable {
  // Guards `rows`, because models can be requested from several threads.
  std::mutex mutex;
  // The weak key keeps the table from holding a channel alive. The model is held strongly, so it
  // outlives its channel until the next lookup sweeps the row out.
  std::vector<std::pair<std::weak_ptr<ZQChannelInfoBean>, std::shared_ptr<ZQImageSettingModel>>>
      rows;
};

ImageSetModelTable &imageSetModels() {
  // Never deleted on purpose of lifetime: the table stays usable even while other static objects
  // are destroyed at exit.
  static ImageSetModelTable *table = new ImageSetModelTable;
  return *table;
}

}  // namespace

// Binds the model to the real SDK and HTTP calls; handing the constructor another set of functions
// replaces the device entirely.
ZQImageSettingModel::Services ZQImageSettingModel::Services::facades() {
  Services s;
  s.getImageCapability = ZQTalvexSDK::getImageCapability;
  s.getImageEnhanceConfig = ZQTalvexSDK::getImageEnhanceConfig;
  s.setImageEnhanceConfig = ZQTalvexSDK::setImageEnhanceConfig;
  s.getImageCapacity = [](const Device &d, int32_t channel, ZezeHandler h) {
    ZQZezeApi::getImageCapacity(d, channel, std::move(h));
  };
  s.getOrSetImageEnhanceParments = [](const Device &d, int32_t channel, const std::string &method,
                                      const nlohmann::json &params, ZezeHandler h) {
    ZQZezeApi::getOrSetImageEnhanceParments(d, channel, method, params, std::move(h));
  };
  return s;
}

ZQImageSettingModel::ZQImageSettingModel(Services services) : services_(std::move(services)) {}

// Finds or creates the model under one lock, so two threads asking for the same channel get the
// same object. Channels match by pointer, not by content: two records describing one camera have
// separate models. A null channel gives null.
std::shared_ptr<ZQImageSettingModel> ZQImageSettingModel::imageSettingModel(
    const Channel &channel) {
  if (!channel) return nullptr;
  auto &table = imageSetModels();
  std::lock_guard<std::mutex> g(table.mutex);
  auto &rows = table.rows;
  // Sweeps dead channels on each lookup, which keeps the table from growing as device lists are
  // rebuilt.
  rows.erase(
      std::remove_if(rows.begin(), rows.end(), [](const auto &r) { return r.first.expired(); }),
      rows.end());
  for (const auto &r : rows)
    if (r.first.lock() == channel) return r.second;
  auto model = std::make_shared<ZQImageSettingModel>();
  rows.emplace_back(channel, model);
  return model;
}

// ---- capabilities and values

void ZQImageSettingModel::initImageRotation(int32_t mode) {
  // The position in this array is the mode number sent by the device, and `supportsRotation` lists
  // the flags in the same order; change both together. Flags are only switched on here, so modes
  // add up over calls, and numbers outside 0 to 5 are ignored.
  bool *flags[] = {&isSupportNormal,      &isSupportVertical,    &isSupportHorizontal,
                   &isSupportHorzAndVert, &isSupportRightRotate, &isSupportLeftRotate};
  if (mode >= 0 && mode < 6) *flags[mode] = true;
}

bool ZQImageSettingModel::supportsRotation(int64_t mode) const {
  const bool flags[] = {isSupportNormal,      isSupportVertical,    isSupportHorizontal,
                        isSupportHorzAndVert, isSupportRightRotate, isSupportLeftRotate};
  return mode >= 0 && mode < 6 && flags[mode];
}

void ZQImageSettingModel::initWithImageCapability(const tagTALVEXImageCapabilities &cap) {
  isSupport2DNoiseReduce = cap.bSupport2DNoiseReduce != 0;
  isSupport3DNoiseReduce = cap.bSupport3DNoiseReduce != 0;
  isSupportSharpness = cap.bSupportSharpness != 0;
  // Caps the device's own count before it is used as an index: a reported 40 reads 16 entries, and
  // a negative count reads none.
  const int32_t n = std::min(cap.udwImageRotationModeNum, kImageSetMaxRotationModes);
  for (int32_t i = 0; i < n; ++i) {
    // Set for any listed entry, even one whose number names no known mode.
    isSupportImageRotation = true;
    initImageRotation(cap.udwImageRotationModeList[i]);
  }
}

// JSON counterpart of `initWithImageCapability`. The noise and sharpness flags are overwritten
// first, so they become NO when `enhance` is no object or lacks the keys; the rotation flags are
// touched only when a mode list is present.
void ZQImageSettingModel::initWithDic(const nlohmann::json &enhance) {
  isSupport2DNoiseReduce = imageSetFlag(enhance, "IsSupport2DNoiseReduce");
  isSupport3DNoiseReduce = imageSetFlag(enhance, "IsSupport3DNoiseReduce");
  isSupportSharpness = imageSetFlag(enhance, "IsSupportSharpness");
  if (!enhance.is_object()) return;
  auto list = enhance.find("ImageRotationModeList");
  if (list == enhance.end() || !list->is_array()) return;
  const int64_t wanted = imageSetInteger(enhance, "ImageRotationModeNum");
  // The smaller of the announced count and the real list length wins: 3 announced with 2 entries
  // reads 2, and a missing count reads as 0 and takes none.
  const int64_t n = std::min<int64_t>(wanted, int64_t(list->size()));
  for (int64_t i = 0; i < n; ++i) {
    isSupportImageRotation = true;
    // Wrapped under a key only so that `imageSetInteger` can do the conversion and clamping.
    const nlohmann::json entry = {{"m", (*list)[size_t(i)]}};
    // Only numbers 0..5 name a mode; a huge one must not wrap into one.
    const int64_t mode = entry["m"].is_number() ? imageSetInteger(entry, "m") : -1;
    if (mode >= 0 && mode < 6) initImageRotation(int32_t(mode));
  }
}

void ZQImageSettingModel::initParamentsWithImageCfg(const tagTALVEXImagingEnhance &cfg) {
  brightness = cfg.udwBrightness;
  contrast = cfg.udwContrast;
  saturation = cfg.udwSaturation;
  sharpness = cfg.udwSharpness;
  imageRotation = cfg.udwImageRotation;
  towDNoiseReduce = cfg.udw2DNoiseReduce;
  threeDNoiseReduce = cfg.udw3DNoiseReduce;
}

// Replaces all seven values, and a key that is missing sets its field to 0. Callers therefore have
// to pass a complete set, not just the changed entries.
void ZQImageSettingModel::initParamentsWithDic(const nlohmann::json &params) {
  brightness = imageSetInteger(params, "Brightness");
  contrast = imageSetInteger(params, "Contrast");
  saturation = imageSetInteger(params, "Saturation");
  sharpness = imageSetInteger(params, "Sharpness");
  imageRotation = imageSetInteger(params, "ImageRotation");
  towDNoiseReduce = imageSetInteger(params, "2DNoiseReduce");
  threeDNoiseReduce = imageSetInteger(params, "3DNoiseReduce");
}

void ZQImageSettingModel::initParamentsWithDic(const Params &params) {
  initParamentsWithDic(nlohmann::json(params));
}

void ZQImageSettingModel::showToastWithresult(ResultBlock block) {
  imageSetFail(kImageSetReadFailed, block);
}

// ---- reading

void ZQImageSettingModel::getImageInfoWithDevceiInfo(const Device &device, const Channel &channel,
                                                     ResultBlock resultBlock) {
  // Without a device or channel nothing is asked; the caller still gets the toast and a NO.
  if (!device || !channel) return showToastWithresult(std::move(resultBlock));
  // Holding itself keeps the model alive until the background work ends, even if the panel closes.
  // This requires that the model is owned by a `shared_ptr`.
  auto self = shared_from_this();
  const bool zeze = device->sdkKind() == ZQDeviceKind::SDK2;
  // The device calls used by the read methods hand back their result before returning, so they
  // would block the caller's thread if they ran there.
  platform::DispatchQueue::global()->async([self, zeze, device, channel, resultBlock] {
    if (zeze)
      self->readZeze(device, channel, resultBlock);
    else
      self->readSDK(device, channel, resultBlock);
  });
}

// Runs on the background queue. Capabilities come first because the support check below depends on
// them, and the values are requested only after that check.
void ZQImageSettingModel::readSDK(const Device &device, const Channel &channel,
                                  const ResultBlock &block) {
  const bool vms = device->DVRType() == 2;
  if (!channel->hasGotimageCapality()) {
    // Such a channel's capabilities are never asked of the device: every
    // flag stays NO and the panel offers the four VMS parameters.
    auto cap = std::make_unique<tagTALVEXImageCapabilities>();
    // The struct starts zeroed, so passing it on unfilled switches the noise and sharpness flags
    // off.
    if (vms) {
      initWithImageCapability(*cap);
      channel->setHasGotimageCapality(true);
      isVMS = true;
    } else {
      // A refusal leaves the channel unmarked, so the next read asks for the capabilities again.
      // The error code is taken from the device directly after the failed call.
      if (!services_.getImageCapability(device, channel, cap.get()))
        return imageSetRefused(device->lastErrorCode(), block);
      channel->setHasGotimageCapality(true);
      initWithImageCapability(*cap);
    }
  }
  // VMS channels are exempt because their capability step never asks whether settings are
  // supported.
  if (!channel->isSupportImageCfg() && !vms) return imageSetFail(kImageSetUnsupported, block);
  // Shared rather than local, because the main-queue task reads it after this method has returned.
  auto cfg = std::make_shared<tagTALVEXImagingEnhance>();
  if (!services_.getImageEnhanceConfig(imageSetLoginHandle(device), channel, cfg.get()))
    return imageSetFail(kImageSetReadFailed, block);
  auto self = shared_from_this();
  // Values and block go in one task, so the block already sees the new values.
  imageSetOnMain([self, cfg, block] {
    self->initParamentsWithImageCfg(*cfg);
    if (block) block(true);
  });
}

// On success the block runs at once on the calling thread; on failure it runs later on the main
// queue after a toast. `readZeze` relies on this difference. A channel already marked as known
// succeeds without a request.
void ZQImageSettingModel::getCapacityWithChannel(const Channel &channel, const Device &device,
                                                 ResultBlock resultBlock) {
  if (channel->hasGotimageCapality()) {
    if (resultBlock) resultBlock(true);
    return;
  }
  // Limits the request to one answer if the handler is called repeatedly. The handler uses this
  // local and the parameters by reference, so the request has to deliver its answer before it
  // returns.
  bool answered = false;
  services_.getImageCapacity(device, imageSetChannelIndex(channel),
                             [&](int64_t code, const nlohmann::json &response) {
                               if (answered) return;
                               answered = true;
                               if (code != 0) return imageSetRefused(code, resultBlock);
                               const nlohmann::json *data = imageSetData(response);
                               if (!data) return showToastWithresult(resultBlock);
                               // Stored before "Enhance" is checked, so it is kept even when the
                               // rest of the reply is unusable.
                               channel->setIsSupportImageCfg(imageSetFlag(*data, "IsSupportCfg"));
                               auto enhance = data->find("Enhance");
                               if (enhance == data->end() || !enhance->is_object())
                                 return showToastWithresult(resultBlock);
                               initWithDic(*enhance);
                               // Marked only after the flags were taken over; a reply without
                               // "Enhance" leaves the channel unmarked and is asked for again.
                               channel->setHasGotimageCapality(true);
                               if (resultBlock) resultBlock(true);
                             });
  // A client that never answered: the block still runs once.
  if (!answered) showToastWithresult(resultBlock);
}

void ZQImageSettingModel::readZeze(const Device &device, const Channel &channel,
                                   const ResultBlock &block) {
  // Success answers before the request returns; a failure has been toasted
  // and answers on the main queue, where it ends the read.
  bool capsOk = false;
  // The failure branch runs after this method may have returned, so it must not touch `capsOk`; it
  // works only with its own copy of `block`.
  getCapacityWithChannel(channel, device, [&capsOk, block](bool ok) {
    if (ok)
      capsOk = true;
    else if (block)
      block(false);
  });
  // Covers failures alone: the block has already been queued with NO, and going on would answer it
  // twice.
  if (!capsOk) return;
  if (!channel->isSupportImageCfg()) return imageSetFail(kImageSetUnsupported, block);
  auto self = shared_from_this();
  bool answered = false;
  // Reading sends no parameters; the same service function with "PUT" stores them.
  services_.getOrSetImageEnhanceParments(device, imageSetChannelIndex(channel), "GET", nullptr,
                                         [&](int64_t code, const nlohmann::json &response) {
                                           if (answered) return;
                                           answered = true;
                                           if (code != 0) return imageSetRefused(code, block);
                                           const nlohmann::json *data = imageSetData(response);
                                           // An accepted request without "Data" reports NO but
                                           // shows no toast, unlike the capability step.
                                           if (!data) return imageSetAnswer(block, false);
                                           // Copies the object, since `data` points into a reply
                                           // that may be gone when the main queue gets to this
                                           // task.
                                           imageSetOnMain([self, values = *data, block] {
                                             self->initParamentsWithDic(values);
                                             if (block) block(true);
                                           });
                                         });
  // No answer at all counts as a failed read, so the block runs in this case too.
  if (!answered) imageSetFail(kImageSetReadFailed, block);
}

// ---- saving

void ZQImageSettingModel::saveImageParamsWithDevceiInfo(const Device &device,
                                                        const Channel &channel, const Params &pamas,
                                                        ResultBlock resultBlock) {
  // The progress display has to be dismissed on this early exit as well, or it would stay on
  // screen. As in the normal path, the block runs on the main queue.
  if (!device || !channel) {
    return imageSetOnMain([resultBlock] {
      QMTKProgressHUD::dismiss();
      if (resultBlock) resultBlock(false);
    });
  }
  auto self = shared_from_this();
  const bool zeze = device->sdkKind() == ZQDeviceKind::SDK2;
  // The parameters are copied into the task, so the caller may change its own set while the save
  // is under way.
  platform::DispatchQueue::global()->async([self, zeze, device, channel, pamas, resultBlock] {
    if (zeze)
      self->saveZeze(device, channel, pamas, resultBlock);
    else
      self->saveSDK(device, channel, pamas, resultBlock);
  });
}

namespace {

// Common end of both save paths. The progress display goes first, then the model takes the values,
// then the block runs and can read them. After a failed save the model keeps its previous values,
// so a panel can return to them.
void imageSetSaved(const std::shared_ptr<ZQImageSettingModel> &model,
                   const ZQImageSettingModel::Params &params,
                   const ZQImageSettingModel::ResultBlock &block, bool ok) {
  imageSetOnMain([model, params, block, ok] {
    QMTKProgressHUD::dismiss();
    if (ok) model->initParamentsWithDic(params);
    if (block) block(ok);
  });
}

}  // namespace

// The call's return value is the whole answer; a failure shows no toast here and reaches the
// caller only as NO.
void ZQImageSettingModel::saveSDK(const Device &device, const Channel &channel,
                                  const Params &params, const ResultBlock &block) {
  const bool ok = services_.setImageEnhanceConfig(imageSetLoginHandle(device),
                                                  imageSetChannelIndex(channel), params);
  APP_LOG_INFO("image settings saved on channel %d: %s", imageSetChannelIndex(channel),
               ok ? "yes" : "no");
  imageSetSaved(shared_from_this(), params, block, ok);
}

void ZQImageSettingModel::saveZeze(const Device &device, const Channel &channel,
                                   const Params &params, const ResultBlock &block) {
  // As in the reads, a repeated answer is dropped, so the display is dismissed and the block run
  // once per save.
  bool answered = false;
  services_.getOrSetImageEnhanceParments(
      device, imageSetChannelIndex(channel), "PUT", nlohmann::json(params),
      [&](int64_t code, const nlohmann::json &) {
        if (answered) return;
        answered = true;
        // Code 0 alone counts as saved; the body of the reply is not looked at.
        imageSetSaved(shared_from_this(), params, block, code == 0);
      });
  // A request that ends without an answer is treated as a failed save, which also takes the
  // progress display down.
  if (!answered) imageSetSaved(shared_from_this(), params, block, false);
}
