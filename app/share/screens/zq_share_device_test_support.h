/*
 * Lets a test drive the share screen without a network: the cloud calls here only write down what
 * they were asked. shareServices joins a RecordedShareCalls, the caller's store and the fixed
 * clock into one Services value, which a test can put into the screen's testServices() before the
 * screen loads. No call is answered by itself; a test runs lastSuccess or lastError to play the
 * reply. The recorder and the store stay the caller's and must outlive every copy of the services.
 */
#pragma once
// Devices, a store in a scratch folder and recorded cloud calls for the
// share screen's tests and shots: a camera with the roles admin and guest,
// a recorder channel named Cam<1>, and the clock fixed at 2026-03-01.

#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/share/screens/zq_share_device_view_controller.h"

namespace share_screen_test {

// Type 1 gives the recorder, whose channel also supports PTZ; any other value gives the camera.
// The type is written to both the cloud bean and the device bean, so keep the two equal when
// changing either.
inline std::shared_ptr<ZQDeviceInfoBean> shareDevice(int32_t dvrType, const std::string &roles) {
  auto device = std::make_shared<ZQDeviceInfoBean>();
  auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
  cloud->deviceName = dvrType == 1 ? "Front recorder" : "Garden camera";
  cloud->deviceJqName = "JQ-1001";
  cloud->serialNumber = "SN0000000000000000000001";
  cloud->deviceUserName = roles;
  cloud->DVRType = dvrType;
  device->setCloudDeviceInfo(cloud);
  device->setDVRType(dvrType);
  auto channel = std::make_shared<ZQChannelInfoBean>();
  channel->channelDetailInfo()->setChannelName("Cam<1>");
  channel->channelDetailInfo()->setChannelIndex(1);
  channel->channelDetailInfo()->setIsSupportPTZ(dvrType == 1);
  device->setChannelList({channel});
  return device;
}

// What the screen sent, one line per cloud call.
struct RecordedShareCalls {
  std::vector<std::string> sent;
  // One pair serves all five calls, so a newer call replaces the handlers of the one before. A
  // test with two calls pending has to copy the first pair in time.
  ZQShareDeviceModel::Handler lastSuccess, lastError;
  // The lambdas hold this object's address: after a copy or a move of the recorder they still
  // write to the old one.
  ZQShareDeviceModel::Calls calls() {
    ZQShareDeviceModel::Calls c;
    c.shareRole = [this](const std::string &jq, const nlohmann::json &dest, int64_t expired,
                         const std::string &role, const std::string &, auto e, auto s) {
      // A guest share to ["bob"] that ends one day after kShareNow is recorded as: role JQ-1001
      // ["bob"] guest 1772445605. The unnamed string argument is left out of the line.
      sent.push_back("role " + jq + " " + dest.dump() + " " + role + " " + std::to_string(expired));
      lastError = e;
      lastSuccess = s;
    };
    c.shareFunction = [this](const std::string &jq, const nlohmann::json &dest, int64_t expired,
                             const std::string &, const std::string &permission, int32_t channel,
                             const std::string &name, auto e, auto s) {
      // The brackets keep an empty channel name visible, as [].
      sent.push_back("func " + jq + " " + dest.dump() + " " + permission + " " +
                     std::to_string(channel) + " [" + name + "] " + std::to_string(expired));
      lastError = e;
      lastSuccess = s;
    };
    c.cancelRole = [this](bool, const std::string &jq, const std::string &dest, auto e, auto s) {
      sent.push_back("cancelRole " + jq + " " + dest);
      lastError = e;
      lastSuccess = s;
    };
    c.cancelFunction = [this](bool, const std::string &jq, int32_t channel, const std::string &dest,
                              auto e, auto s) {
      sent.push_back("cancelFunc " + jq + " " + std::to_string(channel) + " " + dest);
      lastError = e;
      lastSuccess = s;
    };
    c.generateQRCode = [this](const std::string &jq, const std::string &role,
                              const std::string &validity, const std::string &md5,
                              const std::string &cover, auto e, auto s) {
      sent.push_back("qr " + jq + " " + role + " " + validity + " " + md5 + " " + cover);
      lastError = e;
      lastSuccess = s;
    };
    return c;
  }
};

// 2026-03-01 10:00:05 in the test's zone (UTC).
constexpr double kShareNow = 1772359205;

inline ZQShareDeviceModel::Services shareServices(RecordedShareCalls &calls,
                                                  ZQShareUsersStore *store) {
  ZQShareDeviceModel::Services s;
  s.calls = calls.calls();
  s.store = store;
  s.uid = "owner-uid";
  s.appModel = 3;
  s.now = [] { return kShareNow; };
  return s;
}

}  // namespace share_screen_test
