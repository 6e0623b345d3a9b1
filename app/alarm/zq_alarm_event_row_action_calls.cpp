// The row actions over the app's pieces: the device and channel stores, the
// platform's input channels and channel records, the recorder's ZEZE
// linkage query and the settings store.
#include "app/alarm/zq_alarm_event_row_actions.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_talvex_sdk_platform_alarm.h"
#include "app/facade/zq_zeze_api.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/system/zq_channel_info_manger.h"
#include "app/system/zq_in_vms_beans.h"
#include "app/system/zq_in_vms_managers.h"
#include "platform/foundation/main_queue.h"

namespace zqalarm {

ZQAlarmRowActionCalls zqAlarmRowActionDefaultCalls() {
  ZQAlarmRowActionCalls c;
  c.deviceByDeviceId = [](const std::string &id) {
    return ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(id);
  };
  c.channelInfoListByDeviceId = [](const std::string &id) {
    return ZQChannelInfoManger::sharedInstance().channelInfoListByDeviceId(id);
  };
  c.channelInfoWithDeviceId = [](const std::string &id, int32_t index) {
    return ZQChannelInfoManger::sharedInstance().channelInfoWithDeviceId(id, index);
  };
  c.inputSwitchChannel = [](const ZQAlarmRowActionCalls::Device &device, int32_t channelIndex,
                            int32_t inputId) {
    return ZQTalvexSDK::getInputSwitchChannelInfoWithDeviceInfo(device, channelIndex, inputId);
  };
  c.inVmsChannelDeviceType = [](const std::string &id, int32_t number) -> int32_t {
    const auto record =
        ZQInVmsChannelInfoManager::sharedInstance().inVmsChannelInfoBeanV2ByVmsDeviceId(id, number);
    return record ? static_cast<int32_t>(record->deviceType()) : -1;
  };
  c.isPlentifulModel = [] { return ZQDeviceInfoManager::sharedInstance().isPlentifulModel(); };
  c.reloadDeviceAndChannelList = [](const ZQAlarmRowActionCalls::Device &device,
                                    std::function<void()> done) {
    ZQDeviceInfoManager::sharedInstance().reloadDeviceAndChannelList(device, false,
                                                                     [done](int32_t) { done(); });
  };
  c.queryInputLinkage = [](const ZQAlarmRowActionCalls::Device &device, int32_t inputId,
                           std::function<void(int64_t, const nlohmann::json &)> done) {
    ZQZezeApi::queryInputSwitchLinkageActionInfosWithDeviceInfo(device, inputId, std::move(done));
  };
  c.readRecodTimeSynFlag = [] { return ZQPublicUtil::storage().readRecodTimeSynFlag(); };
  c.runOnMain = [](std::function<void()> task) { platform::mainQueue()->async(std::move(task)); };
  return c;
}

}  // namespace zqalarm
