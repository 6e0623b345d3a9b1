// The playback engine's capture side: local MP4 recordings on the three
// device paths (the "SDK2" one written here from the framed units), the
// segment overview's pictures taken from the decoded stream, and snapshots.
//
// Every picture size and line size is checked in 64 bits against the
// buffers it is copied into before a byte moves; a picture that does not fit
// is dropped and a later one tries again. The decoder-thread steps only try
// locks.
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_facade_support.h"
#include "app/facade/zq_sdk_live.h"
#include "app/facade/zq_talvex_sdk_live.h"
#include "app/files/zq_hard_decode_util.h"
#include "app/files/zq_jpeg_writer.h"
#include "app/files/zq_mp4.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/playback/zq_record_player.h"
#include "app/playback/zq_record_player_capture.h"
#include "app/system/qmtk_file_util.h"
#include "platform/foundation/notification_center.h"
#include "sdk/records/talvex_media_records.h"
#include "vextal/base/vextal_sdk_api.h"

namespace zq_playback {

namespace {

constexpr int32_t kRecCapDvrTypeVms = 2;
constexpr uint32_t kRecCapVextalH265 = 4;
constexpr int32_t kRecCapHardwarePicture = 2;
// A segment picture is taken once the stream has moved this far past the
// pane's last shown picture (or back before it): by the play times the
// stream gives with its pictures, else by their 90 kHz timestamps.
constexpr uint64_t kRecCapSectionStep = 900000;
constexpr uint32_t kRecCapSectionStepSeconds = 10;
constexpr int32_t kRecCapSectionFrames = 10;

std::mutex g_recCapCallsLock;
std::atomic<RecordCaptureAudioInfoCall> g_recCapAudioInfoCall{nullptr};
// The settings store's snapshot buffer is one for the whole app.
std::mutex g_recCapSnapBufferLock;

ZQRecordCaptureCalls &recCapTable() {
  static ZQRecordCaptureCalls table = ZQRecordCaptureCalls::facades();
  return table;
}

enum class RecCapPath { Vms, Sdk3, Sdk2 };

RecCapPath recCapPathOf(const ZQDeviceInfoBean *device) {
  if (device && device->DVRType() == kRecCapDvrTypeVms) return RecCapPath::Vms;
  if (device && device->sdkKind() == ZQDeviceKind::SDK3) return RecCapPath::Sdk3;
  return RecCapPath::Sdk2;
}

std::string recCapSaveFolder() { return QMTKFileUtil::documentsPath() + "/" + "Save"; }

std::string recCapSuffix(bool isHNVR) { return isHNVR ? "_hnvr" : ""; }

ZQRecordPlayer::Device recCapDeviceOf(const ZQChannelInfoBean &channel) {
  return ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channel.deviceId());
}

// The stream's audio parameters that every recorded unit carries; NO when
// the SDK cannot tell them.
bool recCapAudioInfo(int32_t streamHandle, ZQMp4DataModel &unit) {
  RecordCaptureAudioInfoCall call = g_recCapAudioInfoCall.load();
  if (!call) call = &VEXTAL_GetRecordAudioInfo;
  uint32_t kind = 0, rate = 0;
  if (call(streamHandle, &kind, &rate) != 1) return false;
  unit.audioEncodeType = static_cast<int32_t>(kind);
  unit.audioWaveFrame = static_cast<int32_t>(rate);
  return true;
}

// A picture of width x height as the planes hold it: Y rows of the width,
// then U and V rows of half the width, packed.
struct RecCapSize {
  int64_t w = 0, h = 0;
  int64_t luma() const { return w * h; }
  int64_t chroma() const { return (w / 2) * (h / 2); }
  int64_t i420() const { return luma() + 2 * chroma(); }
  bool fitsPlanes() const { return ZQStridedPicture::sizeFitsPanePlanes(w, h); }
};

ZQStridedPicture recCapStrided(const tagVEXTALPictureData &p) {
  return ZQStridedPicture::of(p.ulWidth, p.ulHeight, p.apucPlane, p.aulLineSize);
}

RecCapSize recCapSizeOf(const tagVEXTALPictureData &p) {
  return {static_cast<int64_t>(p.ulWidth), static_cast<int64_t>(p.ulHeight)};
}

// A record's planes, one after the other, into `out` (which holds the
// size's I420 bytes).
void recCapJoinPlanes(ZQPlayDataBean &data, const RecCapSize &s, uint8_t *out) {
  std::memcpy(out, data.pucDataY(), static_cast<size_t>(s.luma()));
  std::memcpy(out + s.luma(), data.pucDataU(), static_cast<size_t>(s.chroma()));
  std::memcpy(out + s.luma() + s.chroma(), data.pucDataV(), static_cast<size_t>(s.chroma()));
}

// NO when a record's buffers were freed; the planes are asked only when
// the joined buffer is still there (asking allocates a freed plane anew).
bool recCapHasBuffers(ZQPlayDataBean &data) {
  return data.pucPictureData() && data.pucDataY() && data.pucDataU() && data.pucDataV();
}

std::string recCapSectionPath(const ZQPlayDataBean &data) {
  return recCapSaveFolder() + "/" +
         ZQPublicUtil::getDateStringWithTimeStruct(data.sectionStartTime) + ".png";
}

// The bytes as the whole file; a failed or short write leaves no file.
bool recCapWriteFile(const std::string &path, const std::vector<uint8_t> &bytes) {
  FILE *file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool closed = std::fclose(file) == 0;
  if (whole && closed) return true;
  std::remove(path.c_str());
  return false;
}

// The segment is done: its picture taken or given up.
void recCapSectionDone(ZQRecordingViewDataBean &pane, ZQPlayDataBean &data) {
  data.sectionFrameCount = 0;
  data.hasCopyYUV = true;
  pane.hasSectionCopyYUV = false;
}

}  // namespace

ZQRecordCaptureCalls ZQRecordCaptureCalls::facades() {
  ZQRecordCaptureCalls c;
  c.writeMp4VMS = [](void *handle, const Channel &channel, const std::string &time) {
    return ZQTalvexSDK::writeMp4WithStreamHandle(handle, channel, time);
  };
  c.closeMp4VMS = &ZQTalvexSDK::closeMp4WithStreamHandle;
  c.forceIFrameSDK3 = &ZQTalvexSDK::forceIFrameSDK3;
  c.writeMp4SDK3 = [](void *handle, const Channel &channel, const std::string &time, bool hnvr) {
    return ZQTalvexSDK::writeMp4WithStreamHandle(handle, channel, time, hnvr);
  };
  c.closeMp4SDK3 = &ZQTalvexSDK::closeMp4WithStreamHandle;
  c.forceIFrameSDK2 = &ZQSDK::forceIFrame;
  return c;
}

ZQRecordCaptureCalls recordCaptureCalls() {
  std::lock_guard<std::mutex> g(g_recCapCallsLock);
  return recCapTable();
}

void setRecordCaptureCallsForTests(std::optional<ZQRecordCaptureCalls> calls) {
  std::lock_guard<std::mutex> g(g_recCapCallsLock);
  recCapTable() = calls ? std::move(*calls) : ZQRecordCaptureCalls::facades();
}

void setRecordCaptureAudioInfoCallForTests(RecordCaptureAudioInfoCall call) {
  g_recCapAudioInfoCall.store(call);
}

// ---- local recording

bool ZQRecordPlayer::startRecordVideo(const Pane &pane) {
  if (!pane) return false;
  videoCellSet_.zq_addObject(pane);
  const auto channel = pane->channelInfo;
  bool started = false;
  if (channel) {
    const Device device = recCapDeviceOf(*channel);
    const bool hnvr = device && device->isHNVRDevice();
    const std::string time = ZQPublicUtil::getCurrentTime();
    recordStartTime = time;
    channel->setH265ThumbStartTime(time);
    const ZQRecordCaptureCalls calls = recordCaptureCalls();
    const auto preview = channel->previewInfoBean();
    switch (recCapPathOf(device.get())) {
      case RecCapPath::Vms:
        started = calls.writeMp4VMS(preview->recordStreamHandleVMS(), channel, time);
        break;
      case RecCapPath::Sdk3:
        // The recording should open on a key frame; the request must not
        // hold the start up.
        zqfacade::runInBackground(
            [calls, channel, device] { calls.forceIFrameSDK3(channel, device); });
        started = calls.writeMp4SDK3(preview->recordStreamHandleSDK3(), channel, time, hnvr);
        break;
      case RecCapPath::Sdk2: {
        if (device)
          zqfacade::runInBackground(
              [calls, channel, device] { calls.forceIFrameSDK2(channel, device); });
        const std::string path = recCapSaveFolder() + "/" + time + recCapSuffix(hnvr) + ".mp4";
        channel->setMp4FileName(path);
        started = pane->mp4Util->openMP4File(path, pane->picWith, pane->picHeight,
                                             pane->frameRate.load());
        break;
      }
    }
    // The thumbnail writer takes a picture for the new recording.
    if (started) channel->setIsNeedCapPicture(true);
  }
  // A recording that did not start leaves no pane behind for the framed
  // units to look at.
  if (!started) videoCellSet_.zq_removeObject(pane);
  return started;
}

void ZQRecordPlayer::stopRecordVideo(const Pane &pane) {
  if (!pane) return;
  videoCellSet_.zq_removeObject(pane);
  const auto channel = pane->channelInfo;
  const Device device = channel ? recCapDeviceOf(*channel) : nullptr;
  const RecCapPath path = channel ? recCapPathOf(device.get()) : RecCapPath::Sdk2;
  const ZQRecordCaptureCalls calls = recordCaptureCalls();
  switch (path) {
    case RecCapPath::Vms:
      calls.closeMp4VMS(channel->previewInfoBean()->recordStreamHandleVMS());
      break;
    case RecCapPath::Sdk3:
      calls.closeMp4SDK3(channel->previewInfoBean()->recordStreamHandleSDK3());
      break;
    case RecCapPath::Sdk2: pane->mp4Util->closeMP4File(); break;
  }
}

void ZQRecordPlayer::framedVideoSDK2(int32_t handle, const VexTalFramedVideo &unit) {
  if (handle == 0) return;  // 0 is no stream on this path
  const auto setLock = videoCellSet_.lock();
  std::unique_lock<std::mutex> hold(*setLock, std::try_to_lock);
  if (!hold.owns_lock()) return;
  for (const Pane &pane : videoCellSet_.set()) {
    const auto channel = pane ? pane->channelInfo : nullptr;
    if (!channel) continue;
    const auto preview = channel->previewInfoBean();
    if (preview->recordStreamHandleSDK2() != handle) continue;
    if (unit.ulFormat == kRecCapVextalH265) channel->setIsH265(true);
    if (!pane->isRecording.load()) return;
    ZQMp4DataModel model;
    model.modelType = 1;
    model.dataBytes = unit.pucData;
    model.dataLength = unit.ulLen;
    model.videoFormat = static_cast<int32_t>(unit.ulFormat);
    model.isKeyFrame = unit.ulFrameType == 0;
    model.stampTime = static_cast<int64_t>(unit.ullTimeStamp);
    if (!recCapAudioInfo(preview->streamHandle(), model)) continue;
    pane->mp4Util->writeMP4Data(model);
    return;
  }
}

void ZQRecordPlayer::framedAudioSDK2(int32_t handle, const VexTalFramedAudio &unit) {
  const auto setLock = videoCellSet_.lock();
  std::unique_lock<std::mutex> hold(*setLock, std::try_to_lock);
  if (!hold.owns_lock()) return;
  for (const Pane &pane : videoCellSet_.set()) {
    const auto channel = pane ? pane->channelInfo : nullptr;
    if (!channel) continue;
    const auto preview = channel->previewInfoBean();
    if (preview->streamHandle() != handle) continue;
    if (!pane->isRecording.load()) return;
    ZQMp4DataModel model;
    model.modelType = 0;
    model.dataBytes = unit.pucData;
    model.dataLength = unit.ulLen;
    model.stampTime = static_cast<int64_t>(unit.ullTimeStamp);
    model.isKeyFrame = true;
    if (!recCapAudioInfo(preview->streamHandle(), model)) continue;
    pane->mp4Util->writeMP4Data(model);
    return;
  }
}

// ---- segment pictures

void ZQRecordPlayer::sectionPictureStep(const Pane &pane, const tagVEXTALPictureData &picture,
                                        const tagTALVEXPictureDataV30 *hardDecode) {
  if (!pane || !pane->hasSectionCopyYUV.load()) return;
  const auto data = pane->sectionRecordFrameImageList.objectAtIndex(
      static_cast<unsigned long>(pane->sectionCopyIndex.load()));
  if (!data || !data->hasGetProgressSuccess || data->hasCopyYUV) return;
  // A stream that gives play times tells its position by them: its RTP
  // clock, which the timestamps follow, need not jump with a seek.
  const uint32_t playTime = hardDecode ? hardDecode->dwPlayTime : 0;
  const uint32_t shown = pane->playTime.load();
  const bool away = playTime != 0 && shown != 0
                        ? playTime < shown || playTime - shown > kRecCapSectionStepSeconds
                        : timestampIntervalWithTimestamp(
                              picture.ullTimeStamp, pane->timestamp.load()) > kRecCapSectionStep;
  data->sectionFrameCount += 1;
  if (!away || data->sectionFrameCount < kRecCapSectionFrames) return;
  std::unique_lock<std::mutex> hold(data->lock, std::try_to_lock);
  if (!hold.owns_lock()) return;
  if (!recCapHasBuffers(*data)) {
    recCapSectionDone(*pane, *data);
    pane->timestamp = picture.ullTimeStamp;
    pane->playTime = playTime;
    return;
  }
  if (hardDecode && hardDecode->dwPicType == kRecCapHardwarePicture) {
    const RecCapSize s{hardDecode->dwPicWidth, hardDecode->dwPicHeight};
    auto *buffer = static_cast<VtPixelBuffer *>(hardDecode->lpPixelBuffer);
    if (!buffer || !s.fitsPlanes()) return;
    data->hasVideoData = true;
    data->picWith = static_cast<int32_t>(s.w);
    data->picHeight = static_cast<int32_t>(s.h);
    // The hardware copy takes the record's lock itself.
    hold.unlock();
    data->pixelBufferRef = buffer;
    const bool copied = ZQHardDecodeUtil::dataTranstlant(buffer, nullptr, nullptr, data.get());
    // The buffer is the decoder's and gone after this call.
    data->pixelBufferRef = nullptr;
    if (!copied || !hold.try_lock()) return;
    if (!recCapHasBuffers(*data)) return;  // freed meanwhile: the next picture ends the segment
    {
      std::unique_lock<std::mutex> shared(g_recCapSnapBufferLock, std::try_to_lock);
      ZQScratchBytes &snap = ZQPublicUtil::storage()._snapPlayData;
      if (!shared.owns_lock() || static_cast<int64_t>(snap.size()) < s.i420()) return;
      recCapJoinPlanes(*data, s, snap.data());
      const std::string path = recCapSectionPath(*data);
      const bool written = ZQHardDecodeUtil::cameraThumPictureData(snap.data(), path, data->picWith,
                                                                   data->picHeight) == 1;
      data->sectionPictureFile = written ? path : std::string();
    }
    pane->timestamp = static_cast<uint64_t>(hardDecode->tTimeStamp);
    pane->playTime = playTime;
  } else {
    if (!recCapStrided(picture).fitsPanePlanes()) return;
    data->hasVideoData = true;
    data->picWith = static_cast<int32_t>(picture.ulWidth);
    data->picHeight = static_cast<int32_t>(picture.ulHeight);
    recCapStrided(picture).copyPacked(data->pucDataY(), data->pucDataU(), data->pucDataV());
    data->pictureChanged();
    capturePictureData1ForSection(picture, *data);
    pane->timestamp = picture.ullTimeStamp;
    pane->playTime = playTime;
  }
  recCapSectionDone(*pane, *data);
}

void ZQRecordPlayer::capturePictureData1ForSection(const tagVEXTALPictureData &picture,
                                                   ZQPlayDataBean &data) {
  data.sectionPictureFile.clear();
  if (!recCapStrided(picture).fitsPanePlanes()) return;
  const RecCapSize s = recCapSizeOf(picture);
  std::unique_ptr<uint8_t[]> i420(new (std::nothrow) uint8_t[static_cast<size_t>(s.i420())]);
  if (!i420) return;
  uint8_t *y = i420.get();
  recCapStrided(picture).copyPacked(y, y + s.luma(), y + s.luma() + s.chroma());
  const std::string path = recCapSectionPath(data);
  if (mrtv_write_JPEG_file(path.c_str(), y, 100, static_cast<int32_t>(s.w),
                           static_cast<int32_t>(s.h)) == 1)
    data.sectionPictureFile = path;
}

// ---- snapshots

int32_t ZQRecordPlayer::snapPictureWithWidth(int32_t width, int32_t hight,
                                             const uint8_t *disPlayData, bool isHNVR,
                                             const std::vector<uint8_t> *bowlImage) {
  const std::string path =
      recCapSaveFolder() + "/" + ZQPublicUtil::getCurrentTime() + recCapSuffix(isHNVR) + ".jpg";
  // The bowl view's picture comes already encoded (JPEG at the highest
  // quality, as the live model takes it): a std::vector<uint8_t>.
  if (bowlImage) return recCapWriteFile(path, *bowlImage) ? 1 : 0;
  return mrtv_write_JPEG_file(path.c_str(), disPlayData, 100, width, hight);
}

void ZQRecordPlayer::captureSectionPictureData(ZQPlayDataBean &data, bool isHNVR) {
  std::unique_lock<std::mutex> hold(data.lock, std::try_to_lock);
  if (!hold.owns_lock() || !recCapHasBuffers(data)) return;
  const RecCapSize s{data.picWith, data.picHeight};
  int32_t result = -2;
  if (s.fitsPlanes() && s.i420() <= static_cast<int64_t>(ZQPlayDataBean::kPictureBytes)) {
    recCapJoinPlanes(data, s, data.pucPictureData());
    const std::string path =
        recCapSaveFolder() + "/" + ZQPublicUtil::getCurrentTime() + recCapSuffix(isHNVR) + ".jpg";
    result = mrtv_write_JPEG_file(path.c_str(), data.pucPictureData(), 100, data.picWith,
                                  data.picHeight);
  }
  if (result == 1)
    platform::NotificationCenter::defaultCenter().postOnMain(zqnotice::kCapturePictureSuccess);
  else
    zqfacade::toastOnMain(zqfacade::localized("截屏失败"), false);
}

}  // namespace zq_playback
