/*
 * Turns a recorder and its channels into plain values that a list can draw. buildRows stores the
 * channels, the caller sets shareDeviceInfo, and row then reads the beans afresh on each call, so
 * names and online state are not cached. Row 0 is the recorder and row n is the channel at index n
 * - 1. forScreen stands apart from the model and maps screen traits to insets.
 */
#include "app/share/zq_share_channels_choose.h"

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "platform/foundation/localizer.h"

namespace {

std::string shareChooseText(const char *key) { return platform::Localizer::localizedString(key); }

}  // namespace

// Notched portrait gives 88, 34 and 0; notched landscape gives 64, 21 and 44; a tablet without a
// notch gives 64, 20 and 0.
std::optional<ZQShareChannelsChooseLayout> ZQShareChannelsChooseLayout::forScreen(bool notched,
                                                                                  bool tablet,
                                                                                  bool portrait,
                                                                                  bool landscape) {
  if (!portrait && !landscape) return std::nullopt;
  ZQShareChannelsChooseLayout l;
  l.navHight = portrait && notched ? 88 : 64;
  // The notch is tested before the tablet flag, so a screen with both takes the notched value.
  l.bgviewBottom = notched ? (portrait ? 34 : 21) : tablet ? 20 : 0;
  l.landScreenSideSpace = landscape && notched ? 44 : 0;
  return l;
}

void ZQShareChannelsChooseModel::buildRows(const std::vector<Channel> &channels) {
  channels_.clear();
  // Nulls are dropped here, so row numbers count kept channels only: {a, null, b} puts b on row 2.
  for (const auto &c : channels)
    if (c) channels_.push_back(c);
}

ZQShareChannelsChooseModel::Channel ZQShareChannelsChooseModel::channelOfRow(int n) const {
  return n >= 1 && n <= static_cast<int>(channels_.size()) ? channels_[n - 1] : nullptr;
}

std::string ZQShareChannelsChooseModel::typeWord(int32_t dvrType) {
  switch (dvrType) {
    case 0: return "IPC";
    case 1: return "NVR";
    case 2: return "VMS";
    default: return shareChooseText("未知");
  }
}

// The first match wins: a shared device that is also a cloud device gets the shared picture. A
// demo device ignores the online flag.
std::string ZQShareChannelsChooseModel::devicePicture(const ZQDeviceInfoBean &device, bool online) {
  if (device.isDemoDevice()) return "本地设备";
  if (device.isShareDevice()) return online ? "共享设备" : "共享设备灰";
  const auto cloud = device.cloudDeviceInfo();
  if (cloud && cloud->isFastAddDevice) return online ? "免注册添加设备" : "免注册添加设备灰";
  if (device.isCloudDevice()) return online ? "云设备" : "云设备灰";
  return online ? "本地设备" : "本地设备灰";
}

ZQShareChannelsChooseRow ZQShareChannelsChooseModel::row(int n) const {
  ZQShareChannelsChooseRow r;
  if (!shareDeviceInfo) return r;
  const bool deviceOnline = shareDeviceInfo->isShowDeviceOnLine();
  if (n == 0) {
    r.isDevice = true;
    r.name = shareDeviceInfo->getDeviceName();
    r.nameColour = deviceOnline ? ZQKitPalette::kBlack : ZQKitPalette::kFaint;
    r.typeText = shareChooseText("类型") + ":" + typeWord(shareDeviceInfo->DVRType());
    r.typeColour = deviceOnline ? ZQKitPalette::kGreyText : ZQKitPalette::kFaint;
    r.picture = devicePicture(*shareDeviceInfo, deviceOnline);
    r.offlineShown = !deviceOnline;
    return r;
  }
  const Channel channel = channelOfRow(n);
  // A row past the end comes back with the default values.
  if (!channel) return r;
  const auto detail = channel->channelDetailInfo();
  r.name = detail ? detail->channelName() : "";
  r.thumbFile = detail ? detail->cameraThumFile() : "";
  // A channel shows as online only while its recorder does.
  const bool online = deviceOnline && channel->isOnline(ZQPublicUtil::storage().networkStatus);
  r.nameColour = online ? ZQKitPalette::kBlack : ZQKitPalette::kFaint;
  r.offlineShown = !online;
  return r;
}
