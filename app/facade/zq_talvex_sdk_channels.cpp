// ZQTalvexSDK: a logged-in device's channel list, the user's permission on
// each channel and the channels' encode formats.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "app/codes/zq_app_error_codes.h"
#include "app/facade/zq_facade_support.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_talvex_sdk_config.h"
#include "app/foundation/zq_favorites_dao.h"
#include "app/foundation/zq_shown_name.h"
#include "platform/foundation/paths.h"
#include "sdk/api/talvex_config_api.h"
#include "sdk/api/talvex_sdk_api2.h"

namespace {

// Room for the channel records of a first read, and of the second one when
// the device has more: as many as the app holds for a device.
constexpr size_t kFirstRoom = 128;
constexpr size_t kSecondRoom = app::codes::kMaxDeviceChannels;

}  // namespace

void ZQTalvexSDK::queryChannerListSDK3(Channels &out, const Device &device) {
  void *handle = device->userId1();
  std::vector<tagTALVEXVideoChlDetailInfoEx> records(kFirstRoom);
  int32_t count = static_cast<int32_t>(records.size());
  bool ok = TALVEX_QueryVideoChlDetailListEx(handle, &count, records.data());
  if (!ok) {
    // The SDK says how many it needs: a list longer than the app holds is
    // refused as such, not read in part nor reported as the SDK's failure.
    if (count > static_cast<int32_t>(kSecondRoom)) {
      zqfacade::log("[SDK3]:the device lists " + std::to_string(count) + " channels, above " +
                    std::to_string(kSecondRoom));
      device->setLastErrorCode(app::codes::kErrorChannelListTooLong);
      return;
    }
    records.assign(kSecondRoom, tagTALVEXVideoChlDetailInfoEx{});
    if (count < 0) count = static_cast<int32_t>(kSecondRoom);
    ok = TALVEX_QueryVideoChlDetailListEx(handle, &count, records.data());
  }
  queryChannelList(out, device, count, records.data(), records.size(), ok);
}

void ZQTalvexSDK::queryChannelList(Channels &out, const Device &device, int32_t count,
                                   const tagTALVEXVideoChlDetailInfoEx *list, size_t capacity,
                                   bool result) {
  if (!result) {
    device->setLastErrorCode(TALVEX_GetLastError());
    return;
  }
  if (count < 0 || !list) count = 0;
  if (static_cast<size_t>(count) > capacity) count = static_cast<int32_t>(capacity);
  const std::string parent = device->getTempChannelParentDeviceId();
  const std::string deviceId = device->deviceId();
  const int32_t liveStreamType = device->liveStreamType();
  const int32_t recordingStreamType = device->recordingStreamType();
  const int32_t linkMode = device->linkMode();
  for (int32_t i = 0; i < count; ++i) {
    const auto &r = list[static_cast<size_t>(i)];
    if (r.enStatus == 2) continue;
    auto detail = std::make_shared<ZQChannelDetailInfoBean>();
    detail->setChannelIndex(r.dwChannelID);
    detail->setDVRType(1);
    detail->setStatusCode(r.enStatus == 1 ? 1 : 0);
    detail->setStreamNum(r.dwStreamNum);
    // Some recorders flag PTZ only through the kind of the camera behind.
    detail->setIsSupportPTZ(r.bPtzSupported != 0 || r.dwDeviceType == 1);
    detail->setIsCacheInfo(false);
    detail->setParentDeviceId(parent);
    detail->setAllowDistribution(r.bAllowDistribution != 0);
    detail->setChannelName(
        zqtext::zqShownDeviceName(zqfacade::fieldText(r.szChnName, sizeof r.szChnName)));
    const std::string thumb = platform::Paths::documentsPath() + "/CameraThumb/" + deviceId + "/" +
                              std::to_string(r.dwChannelID) + ".jpg";
    detail->setCameraThumFile(thumb);
    zqfacade::log(" NVR save path： = " + thumb);

    auto channel = std::make_shared<ZQChannelInfoBean>();
    channel->setChannelDetailInfo(detail);
    channel->setDeviceId(deviceId);
    auto preview = channel->previewInfoBean();
    preview->setLiveStreamType(liveStreamType);
    preview->setRecordingStreamType(recordingStreamType);
    preview->setLinkMode(linkMode);
    channel->setAllowDistribution(detail->allowDistribution());
    channel->setPermission(-1);
    out.push_back(channel);
    zqfacade::runInBackground([device] {
      ZQFavoritesChannelDao::sharedInstance().updateFavoritesChannelInfo(
          *device, ZQFavoritesDao::sharedInstance());
    });
  }
  findChanelPermissionWithDevice(device, out);
  device->setLastErrorCode(0);
}

void ZQTalvexSDK::findChanelPermissionWithDevice(const Device &device,
                                                 const Channels &channelInfoList) {
  // A port without ZEZE keeps no permissions of the maker's kind: the
  // channels keep theirs unknown.
  if (device->isZezeAbsent()) return;
  std::string user;
  if (auto local = device->localDeviceInfo()) {
    user = local->deviceUserName;
  } else if (auto cloud = device->cloudDeviceInfo()) {
    user = cloud->deviceUserName.substr(0, cloud->deviceUserName.find(';'));
  }
  void *find = TALVEX_FindChnPermission(device->userId1(), user.c_str());
  if (!find) return;
  tagTALVEXChnPermissionInfo permission{};
  while (TALVEX_FindNextChnPermission(find, &permission)) {
    for (const auto &channel : channelInfoList) {
      auto detail = channel ? channel->channelDetailInfo() : nullptr;
      if (detail && detail->channelIndex() == permission.dwID)
        channel->setPermission(permission.dwPermission);
    }
    permission = {};
  }
  TALVEX_FindCloseChnPermission(find);
}

void ZQTalvexSDK::queryEncodeFormatInfoSDK3(const Channel &channel, const Device &device) {
  auto detail = channel ? channel->channelDetailInfo() : nullptr;
  if (!detail || device->isZezeAbsent()) return;
  tagTALVEXVideoStreamInfoList streams{};
  tagTALVEXVideoModeInfo mode{};
  if (!getStreamCfgWithDevSDK3(device, detail->channelIndex(), &streams, &mode)) return;
  std::vector<ZQEncodeFormatBean> formats;
  const uint32_t n = std::min<uint32_t>(streams.udwNum, std::size(streams.astVideoStreamInfoList));
  for (uint32_t i = 0; i < n; ++i) {
    const auto &s = streams.astVideoStreamInfoList[i];
    // The app knows main, sub and third streams only.
    if (i > 2) continue;
    ZQEncodeFormatBean f;
    f.streamType = static_cast<int32_t>(i) + 1;
    f.width = static_cast<int32_t>(s.stVideoEncodeInfo.udwWidth);
    f.height = static_cast<int32_t>(s.stVideoEncodeInfo.udwHeight);
    f.encodeType = s.stVideoEncodeInfo.udwEncodeFormat == 2 ? 1 : 0;
    formats.push_back(f);
  }
  detail->setEncodeFormatInfoArray(formats);
}
