#include "app/panes/zq_live_cell_bean.h"

#include <cstdint>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/system/qmtk_file_util.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/notification_center.h"

namespace {
// The player's "disk full" (264) of a local recording, as the SDK numbers
// the player's codes: the notice the other recording paths send.
constexpr int32_t kRecordDiskFullAlarm = 1264;
// Its "video only" (271): the recording holds the pictures without the sound.
constexpr int32_t kRecordVideoOnlyAlarm = 1271;

// The notice the SDK's callback posts for a play handle, naming the pane.
void postPaneRecordNotice(uint32_t liveCellId, int32_t alarmType) {
  platform::NotificationCenter::defaultCenter().post(
      zqnotice::kEventAlarmMessageExceptionCallback, nullptr,
      {{"liveCellId", platform::Value(std::to_string(liveCellId))},
       {"handle", platform::Value(std::string("0"))},
       {"alarmType", platform::Value(std::to_string(alarmType))}});
}
}  // namespace

ZQLiveCellBean::ZQLiveCellBean()
    : liveCellId(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this))) {}

ZQLiveCellBean::~ZQLiveCellBean() {
  APP_LOG_DEBUG("ZQLiveCellBean dealloc %d", liveIndex.load());
  freeYUVBuff();
  stopRecording();
}

ZQLiveCellBean::Device ZQLiveCellBean::deviceInfo() {
  std::lock_guard<std::mutex> hold(deviceLock_);
  if (!deviceInfo_ && channelInfo)
    deviceInfo_ =
        ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channelInfo->deviceId());
  return deviceInfo_;
}

void ZQLiveCellBean::setDeviceInfo(Device device) {
  std::lock_guard<std::mutex> hold(deviceLock_);
  deviceInfo_ = std::move(device);
}

bool ZQLiveCellBean::startRecordingWithLacalTime(const std::string &time, bool isHNVR,
                                                 const Channel &channel) {
  stopRecording();
  isRecording = true;
  const std::string folder = QMTKFileUtil::documentsPath() + "/" + "Save";
  const std::string file = folder + "/" + time + (isHNVR ? "_hnvr" : "") + ".mp4";
  if (channel) channel->setMp4FileName(file);
  // A full disk ends the recording in the writer; the live screen stops
  // the pane's recording and says so, as for the other recording paths,
  // and says so too of a recording that cannot hold the stream's sound.
  mp4Util->setDiskFullHandler(
      [id = liveCellId] { postPaneRecordNotice(id, kRecordDiskFullAlarm); });
  mp4Util->setVideoOnlyHandler(
      [id = liveCellId] { postPaneRecordNotice(id, kRecordVideoOnlyAlarm); });
  int32_t width = 0, height = 0;
  {
    std::lock_guard<std::mutex> hold(lock);
    width = picWith;
    height = picHeight;
  }
  return mp4Util->openMP4File(file, width, height, frameRate.load());
}

void ZQLiveCellBean::stopRecording() {
  if (!isRecording.exchange(false)) return;
  mp4Util->closeMP4File();
}

std::string ZQLiveCellBean::timeLocal() { return ZQPublicUtil::getCurrentTime(); }

std::string ZQLiveCellBean::description() const { return std::to_string(liveIndex.load()); }
