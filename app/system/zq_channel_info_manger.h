#pragma once
// The app-wide store of channel records. Records stay in the order they
// were added; every single operation on the list is atomic under the list's
// lock, but a search is a walk of single operations, so it sees records
// added or removed meanwhile. Nothing is called back under the lock.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/qmtk_save_mutable_array.h"
#include "app/foundation/zq_channel_info_bean.h"

class ZQDeviceInfoBean;

class ZQChannelInfoManger {
 public:
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  using List = std::vector<Channel>;

  ZQChannelInfoManger() = default;
  virtual ~ZQChannelInfoManger() = default;
  ZQChannelInfoManger(const ZQChannelInfoManger &) = delete;
  ZQChannelInfoManger &operator=(const ZQChannelInfoManger &) = delete;

  // The one store of the app, made on first use.
  static ZQChannelInfoManger &sharedInstance();
  // The store readers of this layer use: one registered (tests), else the shared one.
  static ZQChannelInfoManger *shareInstance();
  static void setShareInstance(ZQChannelInfoManger *manager);

  Channel channelInfoWithDeviceId(const std::string &deviceId, int32_t channelIndex) const;
  Channel channelInfoByDeviceId(const std::string &deviceId, int32_t channelIndex) const {
    return channelInfoWithDeviceId(deviceId, channelIndex);
  }
  List channelInfoWithParentDeviceId(const std::string &parentDeviceId) const;
  Channel channelInfoWithParentDeviceId(const std::string &parentDeviceId, int32_t index) const;
  virtual List channelInfoListByDeviceId(const std::string &deviceId);
  List onlineChannelInfoListByDeviceId(const std::string &deviceId);

  void addChannelInfoList(const List &list);
  void addOrUpdateChannelInfo(const Channel &channel);
  void deleteChannelInfoListByDeviceId(const std::string &deviceId);
  void updateChannelWithDevice(ZQDeviceInfoBean &device);

  // The store itself, for enumeration and replacement.
  QMTKSaveMutableArray<ZQChannelInfoBean> &channelInfoList() { return channelInfoList_; }
  void setChannelInfoList(const List &list) { channelInfoList_.resetObjectsFromArray(list); }

 private:
  template <class Match>
  Channel first(Match match) const;
  template <class Match>
  List all(Match match) const;

  QMTKSaveMutableArray<ZQChannelInfoBean> channelInfoList_;
};
