#pragma once
// The channel chooser's rows without widgets: a recorder first, then its
// channels in the channel store's order; each row's texts, colours and
// pictures, what a tap opens the share screen with, and the layout's
// insets for the screen's kind and orientation.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/zq_screen_inputs_share.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/kit/zq_kit_palette.h"

struct ZQShareChannelsChooseRow {
  bool isDevice = false;
  std::string name, typeText, picture, thumbFile;
  // Palette colours (0xRRGGBB).
  std::uint32_t nameColour = ZQKitPalette::kBlack, typeColour = ZQKitPalette::kGreyText;
  bool offlineShown = false;
};

struct ZQShareChannelsChooseLayout {
  int navHight = 64, bgviewBottom = 0, landScreenSideSpace = 0;
  // Nothing for an orientation that is neither portrait nor landscape.
  static std::optional<ZQShareChannelsChooseLayout> forScreen(bool notched, bool tablet,
                                                              bool portrait, bool landscape);
};

class ZQShareChannelsChooseModel {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;

  Device shareDeviceInfo;
  // The rows: the device, then `channels`.
  void buildRows(const std::vector<Channel> &channels);
  int rowCount() const { return shareDeviceInfo ? 1 + static_cast<int>(channels_.size()) : 0; }
  ZQShareChannelsChooseRow row(int n) const;
  Channel channelOfRow(int n) const;

  // The share screen's mode and type for a row: 0 and 0 for the device,
  // 0 and 1 for a channel.
  static ZQShareTarget shareTypeForRow(int n) {
    return n == 0 ? ZQShareTarget::Device : ZQShareTarget::Channel;
  }
  static std::string typeWord(int32_t dvrType);
  static std::string devicePicture(const ZQDeviceInfoBean &device, bool online);

 private:
  std::vector<Channel> channels_;
};
