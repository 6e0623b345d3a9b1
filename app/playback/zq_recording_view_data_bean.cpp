#include "app/playback/zq_recording_view_data_bean.h"

#include <cstdint>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_public_util.h"
#include "app/system/qmtk_file_util.h"

ZQRecordingViewDataBean::ZQRecordingViewDataBean()
    : recordCellId(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this))) {
  initYUVData();
}

ZQRecordingViewDataBean::~ZQRecordingViewDataBean() {
  freeYUVBuff();
  stopRecording();
}

ZQRecordingViewDataBean::Device ZQRecordingViewDataBean::deviceInfo() {
  std::lock_guard<std::mutex> hold(deviceLock_);
  if (!deviceInfo_ && channelInfo)
    deviceInfo_ =
        ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channelInfo->deviceId());
  return deviceInfo_;
}

void ZQRecordingViewDataBean::setDeviceInfo(Device device) {
  std::lock_guard<std::mutex> hold(deviceLock_);
  deviceInfo_ = std::move(device);
}

bool ZQRecordingViewDataBean::isPlaying() const {
  auto d = delegate.lock();
  return d && d->getRecordIsPlaying(this);
}

void ZQRecordingViewDataBean::setSectionRecordFrameImageListModel(uint32_t n) {
  sectionRecordFrameImageList.removeAllObjects();
  sectionCopyIndex = 0;
  hasSectionCopyYUV = false;
  for (uint32_t i = 0; i < n; ++i)
    sectionRecordFrameImageList.addObject(std::make_shared<ZQPlayDataBean>());
}

void ZQRecordingViewDataBean::initYUVData() {
  std::lock_guard<std::mutex> hold(lock);
  pucDataY();
  pucDataU();
  pucDataV();
}

void ZQRecordingViewDataBean::noLockFreeYUVBuff() { freeYUVBuffHoldingLock(); }

bool ZQRecordingViewDataBean::startRecording() {
  stopRecording();
  // A file that cannot be opened is no recording: the flag stays down so the
  // screens do not show one running and nothing later tries to close it.
  const std::string file =
      QMTKFileUtil::documentsPath() + "/" + "Save" + "/" + timeLocal() + ".mp4";
  int32_t width = 0, height = 0;
  {
    std::lock_guard<std::mutex> hold(lock);
    width = picWith;
    height = picHeight;
  }
  if (!mp4Util->openMP4File(file, width, height, frameRate.load())) return false;
  isRecording = true;
  return true;
}

void ZQRecordingViewDataBean::stopRecording() {
  if (!isRecording.exchange(false)) return;
  mp4Util->closeMP4File();
}

std::string ZQRecordingViewDataBean::timeLocal() { return ZQPublicUtil::getCurrentTime(); }
