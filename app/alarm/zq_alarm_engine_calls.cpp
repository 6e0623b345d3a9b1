#include "app/alarm/zq_alarm_engine_calls.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <variant>

#include "app/alarm/zq_alarm_setting_dao.h"
#include "app/cloud/zq_cloud_service_api.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_sdk_alarm.h"
#include "app/facade/zq_talvex_sdk_alarm.h"
#include "app/facade/zq_talvex_sdk_platform_alarm.h"
#include "app/foundation/zq_alarm_event_dao.h"
#include "app/foundation/zq_alarm_pic_info.h"
#include "app/foundation/zq_app_storage.h"
#include "app/net/zq_afnet_work_manager.h"
#include "app/system/zq_channel_info_manger.h"
#include "app/system/zq_in_vms_beans.h"
#include "app/system/zq_in_vms_managers.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"

namespace {

using WiredCalls = ZQAlarmEngineCalls;

ZQDeviceInfoManager &wiredDeviceManager() { return ZQDeviceInfoManager::sharedInstance(); }

// The facades count in 32-bit seconds.
int32_t wiredSeconds32(int64_t v) {
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v);
}

// The reply's events; the cloud client has already made them from the
// "AlarmInfo" records with their smart-analysis record and pictures.
WiredCalls::Events wiredAlarmEventsOfReply(const QMTKHttpResponse &reply) {
  WiredCalls::Events out;
  if (!reply.data || !std::holds_alternative<YYRecordList>(*reply.data)) return out;
  for (const auto &record : std::get<YYRecordList>(*reply.data))
    if (auto event = std::dynamic_pointer_cast<ZQAlarmEventBean>(record)) out.push_back(event);
  return out;
}

bool wiredIsVmsDecodeChannel(const std::string &deviceId, int32_t channel) {
  auto chl = ZQInVmsChannelInfoManager::sharedInstance().inVmsChannelInfoBeanV2ByVmsDeviceId(
      deviceId, channel);
  if (!chl) return false;
  auto dev = ZQInVmsDeviceInfoManager::sharedInstance().inVmsDeviceInfoBeanV2ByVmsDeviceId(
      deviceId, chl->devId());
  if (!dev) return false;
  auto &orgs = ZQInVmsOrganizationInfoBeanManager::sharedInstance();
  return orgs.inVmsOrganizationInfoBeanV2ByVmsDeviceId(deviceId, chl->orgId()) &&
         orgs.inVmsOrganizationInfoBeanV2ByVmsDeviceId(deviceId, dev->orgId());
}

ZQAlarmPicInfo &wiredPicInfoHolder(ZQAlarmEventBean &event) {
  if (!event.picInfo) event.picInfo = std::make_shared<ZQAlarmPicInfo>();
  return *event.picInfo;
}

void wireDeviceList(WiredCalls &c) {
  c.loggedDevices = [] { return wiredDeviceManager().getLoggedDeviceInfoList(); };
  c.allDevices = [] { return wiredDeviceManager().deviceInfoList.snapshot(); };
  c.deviceByDeviceId = [](const std::string &id) {
    return wiredDeviceManager().deviceInfoByDeviceId(id);
  };
  c.deviceByDeviceOnlyId = [](const std::string &id) {
    return wiredDeviceManager().deviceInfoByDeviceOnlyId(id);
  };
  c.loginSync = [](const WiredCalls::Device &d) -> int64_t {
    ZQError error;
    wiredDeviceManager().loginSyncDevice(d, &error, false, false);
    return error.code;
  };
  c.bindAlarmEvent = [](const WiredCalls::Device &d) { ZQSDK::bindAlarmEventWithDevice(d); };
  c.isPlentifulModel = [] { return wiredDeviceManager().isPlentifulModel(); };
  c.reloadDeviceAndChannelList = [](const WiredCalls::Device &d) {
    wiredDeviceManager().reloadDeviceAndChannelList(d, false);
  };
  c.channelName = [](const std::string &deviceId, int32_t channel) {
    auto chl = ZQChannelInfoManger::sharedInstance().channelInfoWithDeviceId(deviceId, channel);
    auto detail = chl ? chl->channelDetailInfo() : nullptr;
    return detail ? detail->channelName() : std::string();
  };
  c.isVmsDecodeChannel = &wiredIsVmsDecodeChannel;
}

void wireFacades(WiredCalls &c) {
  c.queryVms = [](const WiredCalls::Device &d, int64_t start, WiredCalls::Events &out) {
    ZQTalvexSDK::queryAlarmEventListWithDevice(d, wiredSeconds32(start), out);
  };
  c.querySdk3 = [](const WiredCalls::Device &d, int64_t start, WiredCalls::Events &out) {
    ZQTalvexSDK::queryAlarmEventListWithDeviceSDK3(d, start, out);
  };
  c.querySdk3V30 = [](const WiredCalls::Device &d, int64_t start, const std::string &businessType,
                      const std::string &operateType, WiredCalls::Events &out) {
    return ZQTalvexSDK::queryAlarmEventListV30WithDeviceSDK3(d, start, businessType, operateType,
                                                             out);
  };
  c.querySdk2 = [](const WiredCalls::Device &d, int64_t start, WiredCalls::Events &out) {
    ZQSDK::queryAlarmEventListWithDevice(d, wiredSeconds32(start), out);
  };
  c.queryImagesSdk3 = [](ZQAlarmEventBean &event, const WiredCalls::Device &d) {
    ZQTalvexSDK::queryAlarmImageListWithAlarmSDK3(event, d, wiredPicInfoHolder(event));
  };
  // The event is its own picture holder: the facade fills its `picInfo`.
  c.queryImagesSdk2 = [](ZQAlarmEventBean &event, const WiredCalls::Device &d) {
    ZQSDK::queryAlarmImageListWithAlarm(event, d, event, [](bool) {});
  };
}

void wireCloud(WiredCalls &c) {
  c.cloudGetAlarmList = [](const std::string &sn, int64_t begin, int64_t end,
                           const std::string &alarmTypes, const std::string &channels,
                           WiredCalls::ErrorHandler error,
                           std::function<void(WiredCalls::Events)> success) {
    // Every sub-type, at most 200 events, no smart analysis command.
    zqcloud::ZQHttpApi::cloudGetAlarmListWithDeviceSN(
        sn, begin, end, alarmTypes, "-1", 200, channels, 0,
        [error = std::move(error)](const QMTKHttpResponse &reply) {
          if (error) error(zqAlarmCloudErrorCode(reply));
        },
        [success = std::move(success)](const QMTKHttpResponse &reply) {
          if (success) success(wiredAlarmEventsOfReply(reply));
        });
  };
  zqAlarmEngineCloudSettingCalls(c);
}

void wireQueuesAndStores(WiredCalls &c) {
  c.runInBackground = [](WiredCalls::Task t) {
    platform::DispatchQueue::global(platform::QueuePriority::Default)->async(std::move(t));
  };
  c.runOnMain = [](WiredCalls::Task t) { platform::mainQueue()->async(std::move(t)); };
  c.postOnMain = [](const std::string &name, int64_t count, bool withCount) {
    platform::UserInfo info;
    if (withCount) info = platform::UserInfo{{"newAlarmEventCount", platform::Value(count)}};
    platform::NotificationCenter::defaultCenter().postOnMain(name, nullptr, std::move(info));
  };
  c.now = [] { return static_cast<int64_t>(std::floor(platform::Clock::current()->wallNow())); };
  c.log = [](const std::string &line) {
    platform::Logger::log(platform::LogLevel::Info, "ZQAlarmEventsManager", 0, line);
  };
  c.dao = []() -> ZQAlarmEventDao & { return ZQAlarmEventDao::sharedInstance(); };
  c.storage = []() -> ZQAppStorage & { return ZQAppStorage::sharedInstance(); };
  c.settingDao = []() -> ZQAlarmSettingDao & { return ZQAlarmSettingDao::sharedInstance(); };
}

}  // namespace

ZQAlarmEngineCalls zqAlarmEngineDefaultCalls() {
  ZQAlarmEngineCalls calls;
  wireDeviceList(calls);
  wireFacades(calls);
  wireCloud(calls);
  wireQueuesAndStores(calls);
  return calls;
}

int64_t zqAlarmCloudErrorCode(const QMTKHttpResponse &reply) {
  if (reply.apiErrorCode != 0) return reply.apiErrorCode;
  return reply.status != 0 ? reply.status : -1;
}

ZQAlarmSettingDao &zqAlarmSettingDaoOf(const ZQAlarmEngineCalls &calls) {
  return calls.settingDao ? calls.settingDao() : ZQAlarmSettingDao::sharedInstance();
}
