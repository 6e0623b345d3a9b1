#include "app/main/zq_app_device_edit.h"

#include <functional>
#include <memory>
#include <string>

#include "app/devices/zq_modify_local_device_saver.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/live/zq_live_favorites.h"
#include "app/live/zq_voice_intercom_manager.h"
#include "app/playback/zq_record_manager.h"
#include "app/shell/zq_app_delegate.h"

void zqInstallDeviceEditNeighbours() {
  ZQModifyLocalDeviceNeighbours n;
  n.updateLiveAutoFavorites = [](int32_t streamType, const std::string &deviceId) {
    ZQLiveFavorites::updateHistoryCellListLiveStreamType2AutoFavorites(streamType, deviceId);
  };
  n.updateRecordTempFavorites = [](int32_t streamType, const std::string &deviceId) {
    zq_playback::ZQRecordManager::updateHistoryCellListLiveStreamType2AutoFavorites(streamType,
                                                                                    deviceId);
  };
  n.renameTalkBar = [](const ZQModifyLocalDeviceNeighbours::Device &device,
                       const std::string &name) {
    zq_live::ZQVoiceIntercomManager::sharedInstance()
        .modifyVoiceIntercomFrameDeviceNameWithDeviceInfo(device, name);
  };
  n.closeVoiceIntercom = [](std::function<void()> done) {
    // The live screen answers only once it closed a talk: without a live
    // screen, or with the talk already over, the save goes on at once
    // rather than waiting for an answer that never comes.
    const auto liveScreen = ZQAppDelegate::sharedAppDelegate().delegate();
    if (!liveScreen || !zq_live::ZQVoiceIntercomManager::sharedInstance().hasOpenVoiceIntercome()) {
      if (done) done();
      return;
    }
    liveScreen->closeCollectionCellVoiceIntercomState(std::move(done));
  };
  ZQModifyLocalDeviceNeighbours::install(std::move(n));
}
