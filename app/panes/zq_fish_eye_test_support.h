/*
 * Stands in for the device side of the fisheye commands: while a recorder object exists it is
 * installed as their receiver, and each command is appended to `calls` instead of reaching a
 * device. Each one also leaves `answer` as the device's last error, so a test can play a refusal
 * as well as a success. The helpers build the beans to issue commands for, and the handle kept in
 * a call shows which stream was picked.
 */
#pragma once
// The fisheye commands as the device paths would receive them, recorded in
// order, and a LAN device with one channel whose handles tell the paths
// apart.

#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/panes/zq_fish_eye_apply.h"

namespace fish_eye_test {

// Made-up addresses that are only stored here; they must differ from each other and never be
// dereferenced.
inline void *const kLiveSDK3 = reinterpret_cast<void *>(0x31);
inline void *const kLiveVMS = reinterpret_cast<void *>(0x32);
inline void *const kRecordSDK3 = reinterpret_cast<void *>(0x33);
inline void *const kRecordVMS = reinterpret_cast<void *>(0x34);

struct FishEyeCall {
  std::string what;  // "param", "callback", "mouse"
  bool vms = false;
  void *handle = nullptr;
  int32_t a = 0, b = 0;  // (ptz, fix), (mode), (mode)
  zq_live::ZQFishEyePoint point;
};

class RecordingFishEyeCalls : public zq_live::ZQFishEyeDeviceCalls {
 public:
  RecordingFishEyeCalls() { zq_live::setFishEyeDeviceCalls(this); }
  // Puts null in place whatever is installed, so two recorders must not overlap: the end of either
  // would also unhook the other.
  ~RecordingFishEyeCalls() override { zq_live::setFishEyeDeviceCalls(nullptr); }
  void setFisheyeParam(bool vms, const std::shared_ptr<ZQDeviceInfoBean> &device, void *handle,
                       int32_t playModel, int32_t installModel) override {
    calls.push_back({"param", vms, handle, playModel, installModel, {}});
    device->setLastErrorCode(answer);
  }
  void setFisheyeVideoCallBack(bool vms, const std::shared_ptr<ZQDeviceInfoBean> &device,
                               void *handle, int32_t mode) override {
    calls.push_back({"callback", vms, handle, mode, 0, {}});
    device->setLastErrorCode(answer);
  }
  void mouseMove(bool vms, int32_t mode, const std::shared_ptr<ZQDeviceInfoBean> &device,
                 void *handle, zq_live::ZQFishEyePoint point) override {
    calls.push_back({"mouse", vms, handle, mode, 0, point});
    device->setLastErrorCode(answer);
  }
  std::vector<FishEyeCall> calls;
  int32_t answer = 0;  // the lastErrorCode each call leaves
};

// `protocol` goes only into the local row; the SDK type stays "SDK3" whatever is passed.
inline std::shared_ptr<ZQDeviceInfoBean> lanDevice(int32_t rowid, int32_t dvrType = 0,
                                                   const std::string &protocol = "SDK3") {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->rowid = rowid;
  row->sdkTypeProtocol = protocol;
  d->setLocalDeviceInfo(row);
  d->setDVRType(dvrType);
  d->setSdkType("SDK3");
  return d;
}

inline std::shared_ptr<ZQChannelInfoBean> channel(int32_t index, bool live = true) {
  auto c = std::make_shared<ZQChannelInfoBean>();
  c->channelDetailInfo()->setChannelIndex(index);
  auto p = c->previewInfoBean();
  // Without `live` both stream handles stay null while the record handles are set all the same, as
  // for a pane that only plays a recording.
  if (live) {
    p->setStreamHandle1(kLiveSDK3);
    p->setStreamHandle2(kLiveVMS);
  }
  p->setRecordStreamHandleSDK3(kRecordSDK3);
  p->setRecordStreamHandleVMS(kRecordVMS);
  return c;
}

}  // namespace fish_eye_test
