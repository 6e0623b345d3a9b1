// The live model's capture side: snapshots and thumbnails as JPEG files,
// local recording of the selected pane on the three device paths, which
// pane's sound is heard, carrying talk or sound over to a new channel list,
// and the alarm output. All but the thumbnail step run on the main thread.
#include "app/live/zq_live_model_capture.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "app/facade/zq_sdk_device.h"
#include "app/facade/zq_sdk_live.h"
#include "app/facade/zq_talvex_sdk_config.h"
#include "app/facade/zq_talvex_sdk_live.h"
#include "app/files/zq_hard_decode_util.h"
#include "app/files/zq_jpeg_writer.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_paths.h"
#include "app/system/qmtk_file_util.h"
#include "platform/foundation/dates.h"
#include "platform/foundation/logger.h"

namespace zq_live {

namespace {

std::mutex g_captureCallsLock;

ZQLiveCaptureCalls &liveCaptureTable() {
  static ZQLiveCaptureCalls table = ZQLiveCaptureCalls::facades();
  return table;
}

enum class LiveCapturePath { Vms, Sdk3, Sdk2 };

// The demo device served from a content network records like an "SDK3"
// device: its stream comes through the same SDK.
LiveCapturePath liveCapturePathOf(const ZQDeviceInfoBean &device) {
  if (device.DVRType() == 2) return LiveCapturePath::Vms;
  if (device.sdkKind() == ZQDeviceKind::SDK3) return LiveCapturePath::Sdk3;
  auto lan = device.localDeviceInfo();
  if (device.isDemoDevice() && lan && lan->isDemoSuppurtCdn) return LiveCapturePath::Sdk3;
  return LiveCapturePath::Sdk2;
}

std::string liveCaptureSaveFolder() { return QMTKFileUtil::documentsPath() + "/" + "Save"; }

// The bytes as the whole file; a failed or short write leaves no file.
bool liveCaptureWriteFile(const std::string &path, const std::vector<uint8_t> &bytes) {
  FILE *file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool closed = std::fclose(file) == 0;
  if (whole && closed) return true;
  std::remove(path.c_str());
  return false;
}

std::string liveCaptureDescription(const ZQLiveModel::Cells &cells) {
  std::string text = "(";
  for (const auto &cell : cells) text += " " + cell->description();
  return text + " )";
}

// The first new channel of the pane's device with the pane's channel number.
ZQLiveModel::Channel liveCaptureSameChannel(const ZQLiveCellBean &cell,
                                            const std::vector<ZQLiveModel::Channel> &list) {
  const ZQLiveModel::Channel own = cell.channelInfo;
  if (!own) return nullptr;
  const std::string deviceId = own->deviceId();
  const int32_t index = own->channelDetailInfo()->channelIndex();
  for (const auto &channel : list)
    if (channel && channel->deviceId() == deviceId &&
        channel->channelDetailInfo()->channelIndex() == index)
      return channel;
  return nullptr;
}

}  // namespace

ZQLiveCaptureCalls ZQLiveCaptureCalls::facades() {
  ZQLiveCaptureCalls c;
  c.forceIFrameSDK3 = &ZQTalvexSDK::forceIFrameSDK3;
  c.writeMp4SDK3 = [](void *handle, const Channel &channel, const std::string &time, bool hnvr) {
    return ZQTalvexSDK::writeMp4WithStreamHandle(handle, channel, time, hnvr);
  };
  c.closeMp4SDK3 = &ZQTalvexSDK::closeMp4WithStreamHandle;
  c.writeMp4VMS = [](void *handle, const Channel &channel, const std::string &time) {
    return ZQTalvexSDK::writeMp4WithStreamHandle(handle, channel, time);
  };
  c.closeMp4VMS = &ZQTalvexSDK::closeMp4WithStreamHandle;
  c.forceIFrameSDK2 = &ZQSDK::forceIFrame;
  c.setAlarmOutSDK3 = &ZQTalvexSDK::setAlarmOutCfgWithDevSDK3;
  c.setAlarmOutSDK2 = &ZQSDK::setAlarmOutCfgWithDev;
  return c;
}

ZQLiveCaptureCalls liveCaptureCalls() {
  std::lock_guard<std::mutex> g(g_captureCallsLock);
  return liveCaptureTable();
}

void setLiveCaptureCallsForTests(std::optional<ZQLiveCaptureCalls> calls) {
  std::lock_guard<std::mutex> g(g_captureCallsLock);
  liveCaptureTable() = calls ? std::move(*calls) : ZQLiveCaptureCalls::facades();
}

// ---- snapshots and thumbnails

bool ZQLiveModel::saveFolderIsFull() {
  // Room for no more than a few pictures: a write that failed there failed
  // for the room.
  constexpr unsigned long long kRoomForPictures = 4ull << 20;
  struct statvfs fs {};
  if (statvfs(liveCaptureSaveFolder().c_str(), &fs) != 0 &&
      statvfs(QMTKFileUtil::documentsPath().c_str(), &fs) != 0)
    return false;
  return static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize < kRoomForPictures;
}

int32_t ZQLiveModel::snapPictureWithWidth(int32_t width, int32_t height, const uint8_t *disPlayData,
                                          bool isHNVR, const std::vector<uint8_t> *bowlImageJpeg) {
  const std::string path =
      liveCaptureSaveFolder() + "/" + timeLocal() + (isHNVR ? "_hnvr" : "") + ".jpg";
  if (bowlImageJpeg) return liveCaptureWriteFile(path, *bowlImageJpeg) ? 1 : 0;
  return mrtv_write_JPEG_file(path.c_str(), disPlayData, 100, width, height);
}

void ZQLiveModel::cameraThumPictureDataWithLiveCell(ZQLiveCellBean &cell) {
  const int64_t width = cell.picWith, height = cell.picHeight;
  // Asked of every picture: copied only when a thumbnail wants it. A
  // picture kept only scaled (the thumbnail came due as it came) leaves the
  // thumbnail to the next, which then comes whole.
  if (width <= 0 || height <= 0 || !cell.planesHoldPicture() ||
      !ZQHardDecodeUtil::cameraThumPictureWanted(cell.channelInfo))
    return;
  // The chroma planes as the JPEG writer reads them: width/2 x height/2.
  const int64_t ySize = width * height, uvSize = (width / 2) * (height / 2);
  if (ySize > static_cast<int64_t>(ZQPanePicture::kPlaneYBytes) ||
      uvSize > static_cast<int64_t>(ZQPanePicture::kPlaneUVBytes))
    return;
  std::vector<uint8_t> picture(static_cast<size_t>(ySize + 2 * uvSize));
  std::copy_n(cell.pucDataY(), ySize, picture.data());
  std::copy_n(cell.pucDataU(), uvSize, picture.data() + ySize);
  std::copy_n(cell.pucDataV(), uvSize, picture.data() + ySize + uvSize);
  ZQHardDecodeUtil::cameraThumPictureData(
      picture.data(), cell.channelInfo, static_cast<int32_t>(width), static_cast<int32_t>(height));
}

std::string ZQLiveModel::timeLocal() {
  return platform::DateFormatter("yyyy-MM-dd-HH-mm-ss-SSS").string(platform::dateNow());
}

// ---- local recording

bool ZQLiveModel::startRecording() {
  const Cell cell = getSelectLiveCell();
  const Channel channel = cell ? cell->channelInfo : nullptr;
  const Device device = cell ? cell->deviceInfo() : nullptr;
  if (!channel || !device) {
    APP_LOG_INFO("Start Record=>no channel in the selected pane");
    return false;
  }
  const std::string time = ZQLiveCellBean::timeLocal();
  recordStartTime = time;
  channel->setH265ThumbStartTime(time);
  ZQLiveCaptureCalls calls = liveCaptureCalls();
  auto preview = channel->previewInfoBean();
  bool opened = false;
  switch (liveCapturePathOf(*device)) {
    case LiveCapturePath::Vms:
      if (cell->isRecording.load()) stopRecording();
      opened = calls.writeMp4VMS(preview->streamHandle2(), channel, time);
      break;
    case LiveCapturePath::Sdk3:
      if (cell->isRecording.load()) stopRecording();
      calls.forceIFrameSDK3(channel, device);
      opened = calls.writeMp4SDK3(preview->streamHandle1(), channel, time, device->isHNVRDevice());
      break;
    case LiveCapturePath::Sdk2:
      calls.forceIFrameSDK2(channel, device);
      opened = cell->startRecordingWithLacalTime(time, device->isHNVRDevice(), channel);
      // The pane's writer marks the pane; a writer that did not open leaves
      // nothing to stop.
      if (!opened) cell->isRecording = false;
      break;
  }
  if (!opened) {
    APP_LOG_INFO("Start Record=>the writer of pane %s did not open", cell->description().c_str());
    return false;
  }
  // The next picture of an H.265 stream becomes the recording's thumbnail.
  channel->setIsNeedCapPicture(true);
  return true;
}

void ZQLiveModel::stopRecording() { stopRecordingOfCell(getSelectLiveCell()); }

void ZQLiveModel::stopRecordingOfCell(const Cell &cell) {
  if (!cell) return;
  const Channel channel = cell->channelInfo;
  const Device device = cell->deviceInfo();
  const LiveCapturePath path = device ? liveCapturePathOf(*device) : LiveCapturePath::Sdk2;
  if (path == LiveCapturePath::Sdk2 || !channel) {
    cell->stopRecording();
    return;
  }
  if (!cell->isRecording.exchange(false)) return;
  ZQLiveCaptureCalls calls = liveCaptureCalls();
  auto preview = channel->previewInfoBean();
  if (path == LiveCapturePath::Vms)
    calls.closeMp4VMS(preview->streamHandle2());
  else
    calls.closeMp4SDK3(preview->streamHandle1());
}

void ZQLiveModel::stopRecordWithArray(const Cells &cells) {
  APP_LOG_INFO("stopRecordWithArray=>%s", liveCaptureDescription(cells).c_str());
  for (const auto &cell : cells) {
    cell->stopRecording();
    cell->isRecording = false;
  }
}

void ZQLiveModel::stopSoundAndRecordWithArray(const Cells &cells) {
  APP_LOG_INFO("stopSoundAndRecordWithArray=>%s", liveCaptureDescription(cells).c_str());
  for (const auto &cell : cells) {
    cell->isPlayAudio = false;
    cell->stopRecording();
    cell->isRecording = false;
  }
}

// ---- sound

void ZQLiveModel::startAudio() {
  const Cell heard = getSelectLiveCell();
  setSoundCellBean(heard);
  isStartAudio = true;
  hearLiveSoundOfPane(this, heard);
}

void ZQLiveModel::startAudioCallPhone() {
  for (const auto &cell : getLiveCellList()) {
    if (cell->cellStatus.load() != 1 || !cell->isPlayAudio.load()) continue;
    setSoundCellBean(cell);
    isStartAudio = true;
    hearLiveSoundOfPane(this, cell);
    return;
  }
}

void ZQLiveModel::stopAudio() {
  setSoundCellBean(nullptr);
  isStartAudio = false;
  hearLiveSoundOfPane(this, nullptr);
}

ZQLiveModel::Channel ZQLiveModel::stopOrNoVoiceIntercomWithArray(
    const std::vector<Cell> &current, const std::vector<Channel> &newList) {
  APP_LOG_INFO("stopVoiceIntercomWithArray=>%s", liveCaptureDescription(current).c_str());
  for (const auto &cell : current) {
    if (!cell) continue;
    int32_t soundType = 0;
    if (cell->isMicro.load())
      soundType = 1;
    else if (cell->isPlayAudio.load())
      soundType = 2;
    else
      continue;
    if (Channel next = liveCaptureSameChannel(*cell, newList)) {
      next->setSoundType(soundType);
      return next;
    }
  }
  return nullptr;
}

// ---- alarm output

bool ZQLiveModel::setAlarmOutWithAlarmBean(const ZQAlarmOutBean &alarm) {
  const Cell cell = getSelectLiveCell();
  const Device device = cell ? cell->deviceInfo() : nullptr;
  if (!device) return false;
  ZQLiveCaptureCalls calls = liveCaptureCalls();
  if (device->sdkKind() == ZQDeviceKind::SDK3) {
    const Channel channel = cell->channelInfo;
    if (!channel) return false;
    return calls.setAlarmOutSDK3(device, channel->channelDetailInfo()->channelIndex(), alarm);
  }
  return calls.setAlarmOutSDK2(device, alarm);
}

}  // namespace zq_live
