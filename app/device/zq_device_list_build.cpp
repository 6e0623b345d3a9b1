// Building the device list from what the phone stores: the demo rows.

#include "app/device/zq_device_info_manager.h"
#include "app/foundation/zq_config_records.h"
#include "app/system/zq_channel_info_manger.h"

void ZQDeviceInfoManager::updateDemoDeviceInfo(ZQLocalDeviceInfoDao &dao, ZQAppStorage &store,
                                               bool showEnglish) {
  auto cdn = store.readCdnDemoInfo();
  bool cdnSupport = cdn && cdn->cdnSupport == "true" && !showEnglish;
  for (auto &row : dao.allLocalDeviceInfoList()) {
    if (!row || !row->isDemo) continue;
    row->ip = services_.demoServerAddress;
    row->port = 50080;
    row->password = services_.demoDevicePassword;
    row->liveStreamType = 2;
    row->sdkTypeProtocol = "SDK2";
    row->isDemoSuppurtCdn = cdnSupport;
    bool written = dao.updateLocalDeviceInfo(row);

    std::string deviceId = std::to_string(row->rowid);
    for (auto &ch : ZQChannelInfoManger::shareInstance()->channelInfoListByDeviceId(deviceId)) {
      auto detail = ch->channelDetailInfo();
      if (detail->channelIndex() == 1) detail->setDemoChannelurl(cdn ? cdn->demoChannelurl01 : "");
      if (detail->channelIndex() == 2) detail->setDemoChannelurl(cdn ? cdn->demoChannelurl02 : "");
    }
    if (!written) {
      log("[demo] row " + deviceId + " not updated");
      return;
    }
    store.isUpdateDemoDevInfo = false;
    if (auto listed = deviceInfoByDeviceId(deviceId))
      if (auto own = listed->localDeviceInfo()) own->isDemoSuppurtCdn = cdnSupport;
  }
}
