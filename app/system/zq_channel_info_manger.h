#pragma once
// What this layer reads of the channel store: the channels a device has.
// The store itself lives above; it registers itself here at start-up.

#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_channel_info_bean.h"

class ZQChannelInfoManger {
 public:
  virtual ~ZQChannelInfoManger() = default;
  virtual std::vector<std::shared_ptr<ZQChannelInfoBean>> channelInfoListByDeviceId(
      const std::string &deviceId) = 0;

  // The store in use; nullptr until one registers (no channels then).
  static ZQChannelInfoManger *shareInstance();
  static void setShareInstance(ZQChannelInfoManger *manager);
};
