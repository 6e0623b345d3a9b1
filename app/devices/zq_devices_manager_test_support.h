#pragma once
// Device records of every kind for the devices manager's tests.

#include <memory>
#include <string>

#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_share_device_info_bean.h"

namespace devices_manager_test {

using Device = std::shared_ptr<ZQDeviceInfoBean>;

enum class Kind { Lan, Demo, Cloud, QuickAdd, Shared };

// A login handle of the device's path (a platform's own, else SDK2's).
inline void logIn(ZQDeviceInfoBean &d) {
  d.setSdkType("SDK2");
  d.setUserId(1);
  if (d.DVRType() == 2) d.setUserId2(&d);
}

// A device of `kind` and DVR type, shown online or not (a LAN device by its
// login, a cloud one by its keep-alive state, a single shared channel by
// its channel's flag).
inline Device makeDevice(Kind kind, int type, const std::string &name, bool online = true) {
  static int32_t nextId = 1;  // each device its own identifier
  const int32_t id = nextId++;
  auto d = std::make_shared<ZQDeviceInfoBean>();
  if (kind == Kind::Lan || kind == Kind::Demo) {
    auto l = std::make_shared<ZQLocalDeviceInfoBean>();
    l->rowid = id;
    l->deviceName = name;
    l->DVRType = type;
    l->isDemo = kind == Kind::Demo;
    d->setLocalDeviceInfo(l);
    if (online) logIn(*d);
    return d;
  }
  auto c = std::make_shared<ZQCloudDeviceInfoBean>();
  c->deviceName = name;
  c->serialNumber = "SN" + std::to_string(id);
  c->deviceJqName = "jq" + std::to_string(id);
  c->DVRType = type;
  c->keepLivingState = online ? "true" : "false";
  c->isFastAddDevice = kind == Kind::QuickAdd;
  d->setCloudDeviceInfo(c);
  if (kind == Kind::Shared) {
    auto s = std::make_shared<ZQShareDeviceInfoBean>();
    s->deviceShareType = 1;
    s->shareSourceShowName = name;
    d->setShareDeviceInfo(s);
  }
  if (online) logIn(*d);
  return d;
}

inline Device singleChannelShare(const std::string &name, int type, int channel,
                                 bool channelOnline = true) {
  Device d = makeDevice(Kind::Shared, type, name, true);
  auto s = d->shareDeviceInfo();
  s->deviceShareType = 3;
  s->shareChlId = channel;
  s->isFuncShareChlOffline = !channelOnline;
  return d;
}

}  // namespace devices_manager_test

#include "app/foundation/zq_channel_info_bean.h"

namespace devices_manager_test {

// A channel of `device` at `index`; a recorder's channel with `permission`
// (bit 1: live).
inline std::shared_ptr<ZQChannelInfoBean> makeChannel(const Device &device, int index, bool online,
                                                      int dvrType = 0, int permission = -1) {
  auto c = std::make_shared<ZQChannelInfoBean>();
  auto detail = std::make_shared<ZQChannelDetailInfoBean>();
  detail->setChannelIndex(index);
  detail->setChannelName("Ch" + std::to_string(index));
  detail->setDVRType(dvrType);
  detail->setStatusCode(online ? 1 : 0);
  c->setChannelDetailInfo(detail);
  c->setDeviceId(device->deviceId());
  c->setPermission(permission);
  return c;
}

}  // namespace devices_manager_test
