// The engine's core: play windows, the start and stop of a pane's stream on
// its path, sound, the decoded pictures into the panes, the run messages
// and the framed-data marks. The capture side (local recordings, pictures,
// segment pictures) is in zq_record_player_capture.cpp.
#include "app/playback/zq_record_player.h"

#include <atomic>
#include <limits>
#include <mutex>

#include "app/files/pcm_data_player.h"
#include "app/foundation/zq_date_extensions.h"
#include "app/foundation/zq_public_util.h"
#include "app/facade/zq_device_swith_model.h"
#include "app/panes/zq_fish_eye_picture.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_record_paths.h"
#include "app/system/zq_in_vms_managers.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "sdk/records/talvex_media_records.h"
#include "vextal/base/vextal_sdk_api.h"

namespace zq_playback {

namespace {

constexpr int32_t kEngineDvrCamera = 0;
constexpr int32_t kEngineDvrRecorder = 1;
constexpr int32_t kEngineDvrPlatform = 2;
constexpr int32_t kEngineRecorderProtocol = 2;
// Written to the preview record after the start call and also when there was no device to start
// from.
constexpr int32_t kEngineLoadingAfterStart = 61;
constexpr int32_t kEngineNoDevice = 103;
constexpr int32_t kEngineHardwarePicture = 2;
constexpr int32_t kEngineTalvexH265 = 2;
constexpr int32_t kEngineMsgFishEye = 2285;
constexpr int32_t kEngineMsgNotFishEye = 2286;
constexpr int32_t kEngineMsgScrambleFailed = 2287;
// A picture's time stamp that carries no time: every bit but the lowest.
constexpr uint64_t kEngineStampUnset = ~uint64_t{1};

tagVEXTALTime engineTimeOfText(const std::string &text) {
  auto date = ZQPublicUtil::getDateWithGregorianDateString(text);
  // Text that gives no date results in a zeroed time rather than an error.
  return date ? ZQPublicUtil::getGregorianTimeStructWithDate(*date) : tagVEXTALTime{};
}

// A channel can hold a handle in any of three fields, one for each path; one set field is enough
// to make a new start close the old stream first.
bool engineHoldsHandle(const ZQPreviewInfoBean &p) {
  return p.recordStreamHandleSDK3() || p.recordStreamHandleSDK2() != 0 || p.recordStreamHandleVMS();
}

// The first handle given decides; with none every stream matches.
bool engineHandleMatches(const ZQPreviewInfoBean &p, int32_t sdk2, void *sdk3, void *vms) {
  // With handleSDK2 = 5 and an SDK3 handle also given, only the 5 is compared. With none given,
  // panes that hold no stream match as well.
  if (sdk2 != 0) return p.recordStreamHandleSDK2() == sdk2;
  if (sdk3) return p.recordStreamHandleSDK3() == sdk3;
  if (vms) return p.recordStreamHandleVMS() == vms;
  return true;
}

int32_t engineI32(uint32_t v) {
  // 2147483647 still passes; 2147483648 becomes 0 instead of a negative size.
  return v > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) ? 0
                                                                        : static_cast<int32_t>(v);
}

// The VexTal record in the TalVEX form the fisheye copies read. Sizes that
// do not fit a signed 32-bit field become 0, which no check lets through.
tagTALVEXPictureDataV30 engineTalvexOf(const tagVEXTALPictureData &p) {
  tagTALVEXPictureDataV30 t{};
  for (int i = 0; i < 4; ++i) {
    // Only the pointers are copied, so the result is usable no longer than the planes of `p`.
    t.pucData[i] = const_cast<uint8_t *>(p.apucPlane[i]);  // read only
    t.dwLineSize[i] = engineI32(p.aulLineSize[i]);
  }
  t.dwPicHeight = engineI32(p.ulHeight);
  t.dwPicWidth = engineI32(p.ulWidth);
  t.tTimeStamp = static_cast<int64_t>(p.ullTimeStamp);
  return t;
}

}  // namespace

ZQRecordPlayer::ZQRecordPlayer() = default;
ZQRecordPlayer::~ZQRecordPlayer() = default;

// The engine holds its owner weakly, so each use has to lock it and cope with null. The new engine
// also takes over as the current receiver, replacing an earlier one.
std::shared_ptr<ZQRecordPlayer> ZQRecordPlayer::init(std::weak_ptr<ZQPlaybackModel> owner) {
  auto engine = std::make_shared<ZQRecordPlayer>();
  engine->playbackModel = std::move(owner);
  setCurrent(engine);
  return engine;
}

// Only the engine sets the receiver, so the one set is an engine.
std::shared_ptr<ZQRecordPlayer> ZQRecordPlayer::current() {
  return std::static_pointer_cast<ZQRecordPlayer>(ZQRecordStreamReceiver::current());
}

void ZQRecordPlayer::resetCurrentForTests() { setCurrent(nullptr); }

PCMDataPlayer *ZQRecordPlayer::audioPlayer() {
  // Covers the creation, so two threads asking at once get the same player. The engine keeps
  // ownership; callers must not delete the pointer.
  std::lock_guard<std::mutex> hold(audioPlayerLock_);
  if (!audioPlayer_) audioPlayer_ = std::make_unique<PCMDataPlayer>();
  return audioPlayer_.get();
}

// ---- start and stop

void ZQRecordPlayer::startPlayBackWithRecordCellBean(const Pane &pane, const tagVEXTALTime &,
                                                     const Device &device) {
  if (!pane || !pane->channelInfo) return;
  const auto channel = pane->channelInfo;
  // Held through the whole start. If an old stream has to be closed, stopPlayback takes the pane's
  // lock inside it, so code that needs both must take the channel's first.
  std::lock_guard<std::mutex> hold(channel->lock);
  const auto detail = channel->channelDetailInfo();
  // Stays 0 when no platform record is found; a platform channel is then not treated as a
  // recorder's and plays its segment's window.
  int32_t accessProtocol = 0;
  if (device) {
    auto platformRecord =
        ZQInVmsDeviceInfoManager::sharedInstance().inVmsDeviceInfoBeanV2ByVmsDeviceId(
            device->deviceId(), detail->vmsDevId());
    if (platformRecord) accessProtocol = platformRecord->accessProtocol();
  }
  const long year = NSDate__::getYearNumber();
  // In 2024 the wide window runs from 2016-01-01 00:00:00 to 2025-12-31 23:59:59.
  const tagVEXTALTime recorderEnd =
      engineTimeOfText(platform::stringWithFormat("%ld-12-31 23:59:59", year + 1));
  const tagVEXTALTime recorderStart =
      engineTimeOfText(platform::stringWithFormat("%ld-01-01 00:00:00", year - 8));
  const auto segment = pane->videoRecord;
  // Without a segment both times are zeroed and go into the window that way wherever the segment's
  // times are used.
  const tagVEXTALTime segmentStart = segment ? segment->startTime() : tagVEXTALTime{};
  const tagVEXTALTime segmentStop = segment ? segment->stopTime() : tagVEXTALTime{};

  tagVEXTALTime start = recorderStart, end = recorderEnd;
  // A missing device counts as a camera here; the call below then records the error instead of
  // opening a stream.
  const int32_t dvrType = device ? device->DVRType() : kEngineDvrCamera;
  // Cameras, and platform channels whose access protocol is not 2, are limited to the segment at
  // both ends. An SDK3 recorder takes only the segment's start and keeps the wide end, so its
  // window reaches past the segment. Other devices keep the wide window.
  if (dvrType == kEngineDvrCamera ||
      (dvrType == kEngineDvrPlatform && accessProtocol != kEngineRecorderProtocol)) {
    start = segmentStart;
    end = segmentStop;
  } else if (dvrType == kEngineDvrRecorder && device->sdkKind() == ZQDeviceKind::SDK3) {
    start = segmentStart;
  }
  startPlaybackWithPlaybackCell(pane, start, end, device);
  // Added after the start, because a pane that still held a stream is stopped on the way and
  // stopPlayback takes it out of this set.
  playbackCellSet_.zq_addObject(pane);
}

void ZQRecordPlayer::startPlaybackWithPlaybackCell(const Pane &pane, const tagVEXTALTime &startTime,
                                                   const tagVEXTALTime &endTime,
                                                   const Device &device) {
  if (!pane || !pane->channelInfo) return;
  const auto channel = pane->channelInfo;
  const auto preview = channel->previewInfoBean();
  // Opening over a held handle would lose the old stream, so it is closed first. This also clears
  // the pane's pause flag and query range.
  if (engineHoldsHandle(*preview)) stopPlayback(pane);
  // The chosen date is the point to start from inside the window; without one a zeroed time is
  // passed.
  const tagVEXTALTime toTime = pane->selectDate
                                   ? ZQPublicUtil::getGregorianTimeStructWithDate(*pane->selectDate)
                                   : tagVEXTALTime{};
  // With no play time left nothing is opened, though an old stream has already been closed above.
  // The error code and the percentage are not touched.
  if (ZQPlayTimeAlertTool::shareInstance().limitTime.load() == 0) return;
  if (!device) {
    // Every facade needs the device's login; without the record there is
    // none to play from.
    preview->setLastRecordErrorCode(kEngineNoDevice);
  } else {
    ZQDeviceSwithModel::saveCloudDevConnModeWithDeviceInfo(device);
    const auto segment = pane->videoRecord;
    // The calls are fetched for each start, so a set installed since the last one takes effect. A
    // missing segment gives file type 0.
    ZQRecordPathCalls::current().start(recordPathOfDevice(*device), channel, device, startTime,
                                       endTime, toTime, segment ? segment->fileType : 0);
  }
  preview->setRecordCurrentPercentage(kEngineLoadingAfterStart);
}

void ZQRecordPlayer::stopPlayback(const Pane &pane) {
  if (!pane) return;
  // Held until the stream is closed. The picture callback only tries this lock, so it cannot block
  // on a stop in progress.
  std::lock_guard<std::mutex> hold(pane->lock);
  pane->isPause = false;
  pane->queryRangeStartDate.reset();
  pane->queryRangeEndDate.reset();
  const auto device = pane->deviceInfo();
  if (const auto channel = pane->channelInfo) {
    const auto preview = channel->previewInfoBean();
    // One copy serves the sound and the stop, so both go to the same set of calls.
    const ZQRecordPathCalls calls = ZQRecordPathCalls::current();
    // Without the device record the path is not known: whichever handle
    // the channel holds is closed, so no stream outlives its pane.
    const bool vms = device ? channel->channelDetailInfo()->DVRType() == kEngineDvrPlatform
                            : preview->recordStreamHandleVMS() != nullptr;
    // Not exclusive with the platform case: both can be true for one device, and the handle checks
    // then decide what is closed.
    const bool sdk3 = device ? device->sdkKind() == ZQDeviceKind::SDK3
                             : preview->recordStreamHandleSDK3() != nullptr;
    if (vms) {
      void *handle = preview->recordStreamHandleVMS();
      // The sound goes first because it needs the play handle, which the stop clears.
      if (channel->isStartAudio() && handle) calls.closeSound(handle);
      if (handle) calls.stop(ZQRecordPath::Platform, channel);
    }
    if (sdk3) {
      void *handle = preview->recordStreamHandleSDK3();
      if (channel->isStartAudio() && handle) calls.closeSound(handle);
      if (handle) calls.stop(ZQRecordPath::SDK3, channel);
    }
    // Asks for the handle alone, whatever the device says, and closes no sound separately.
    if (preview->recordStreamHandleSDK2() != 0) calls.stop(ZQRecordPath::SDK2, channel);
  }
  if (device) ZQDeviceSwithModel::switchRecordCopyUserID(device);
  // The play-time count ends once no pane of the current page is marked as having video. A
  // released owner yields an empty list and ends it too.
  if (getPlayingCellList().empty())
    platform::mainQueue()->async([] { ZQPlayTimeAlertTool::shareInstance().stopCountPlayTime(); });
  playbackCellSet_.zq_removeObject(pane);
}

// ---- sound

void ZQRecordPlayer::openAudio(const Pane &pane) {
  if (!pane) return;
  soundRecordCell = pane;
  isStartAudio = true;
  // The set grows until stopAudio: opening a second pane replaces soundRecordCell, but both panes
  // stay in the set and are matched against incoming sound.
  audioCellSet_.zq_addObject(pane);
}

void ZQRecordPlayer::stopAudio() {
  soundRecordCell = nullptr;
  isStartAudio = false;
  audioCellSet_.zq_removeAllObjects();
}

void ZQRecordPlayer::callbackAudioData(const tagVEXTALWaveData &wave, int32_t handleSDK2,
                                       void *handleSDK3, void *handleVMS) {
  if (!wave.pucData || wave.ulLen == 0) return;
  // The panes are matched under the set's lock and played after it: the
  // PCM player may hold this thread for a while, and `openAudio` and
  // `stopAudio` take the lock on the screens' threads.
  int heard = 0;
  {
    const auto setLock = audioCellSet_.lock();
    // A busy set drops this packet; waiting would stall the thread that delivers the sound.
    std::unique_lock<std::mutex> hold(*setLock, std::try_to_lock);
    if (!hold.owns_lock()) return;
    // The panes are used without a null check because openAudio lets no null pane in.
    for (const Pane &pane : audioCellSet_.set()) {
      const auto channel = pane->channelInfo;
      if (channel &&
          engineHandleMatches(*channel->previewInfoBean(), handleSDK2, handleSDK3, handleVMS))
        ++heard;
    }
  }
  if (heard == 0) return;
  PCMDataPlayer *player = audioPlayer();
  // Played once per matching pane: two open panes on the same stream queue the packet twice.
  for (int i = 0; i < heard; ++i)
    player->play(wave.pucData, wave.ulLen, static_cast<int32_t>(wave.ulFormat));
}

// ---- pictures

void ZQRecordPlayer::callbackVideoDataData(const tagVEXTALPictureData &picture, int32_t handleSDK2,
                                           void *handleSDK3, void *handleVMS,
                                           const tagTALVEXPictureDataV30 *hardDecode) {
  // The panes hold their owner's planes: the owner stays for the callback.
  const auto model = playbackModel.lock();
  if (!model) return;
  // An unset stamp still lets the picture be shown, but keeps it out of the section step and
  // leaves the pane's timestamp alone.
  const bool stamped = picture.ullTimeStamp != kEngineStampUnset;
  for (const Pane &pane : model->getRecordCellList()) {
    const auto channel = pane ? pane->channelInfo : nullptr;
    if (!channel) continue;
    if (!engineHandleMatches(*channel->previewInfoBean(), handleSDK2, handleSDK3, handleVMS))
      continue;
    {
      // stopPlayback holds this lock while it closes the stream. Waiting here could leave the
      // closing call and this thread waiting for each other, so the pane misses one picture
      // instead.
      std::unique_lock<std::mutex> hold(pane->lock, std::try_to_lock);
      if (hold.owns_lock()) {
        // The width is 0 until a fitting picture has been taken, so this logs the start of
        // decoding rather than every picture.
        if (pane->picWith == 0)
          APP_LOG_INFO(
              "[Record]Decoding successful,channelName = %@,channelIndex = %d,streamIndex = %d",
              channel->channelDetailInfo()->channelName(),
              channel->channelDetailInfo()->channelIndex(),
              channel->previewInfoBean()->liveStreamType());
        // False means the pane has no planes, and it ends the callback for the remaining panes as
        // well. A picture that is merely dropped returns true and the loop goes on.
        if (!copyPictureIntoPane(*pane, picture, hardDecode)) return;
      }
    }
    // Outside the pane's lock, and reached even when the lock was busy, so the step cannot count
    // on the pane having taken this picture.
    if (pane->hasSectionCopyYUV.load() && stamped) sectionPictureStep(pane, picture, hardDecode);
  }
}

bool ZQRecordPlayer::copyPictureIntoPane(ZQRecordingViewDataBean &pane,
                                         const tagVEXTALPictureData &picture,
                                         const tagTALVEXPictureDataV30 *hardDecode) {
  // A hardware record is used as it stands only for picture type 2; otherwise the planes come from
  // `picture`, even if `hardDecode` was given.
  const bool hardware = hardDecode && hardDecode->dwPicType == kEngineHardwarePicture;
  const tagTALVEXPictureDataV30 record = hardware ? *hardDecode : engineTalvexOf(picture);
  // A picture larger than the planes, or whose line sizes do not hold its
  // rows, is dropped before its size reaches the pane: the drawing side
  // copies picWith × picHeight out of the planes.
  if (!ZQFishEyePicture::pictureFits(record)) return true;
  // Set before the planes are checked, so a pane without planes already counts as playing in
  // getPlayingCellList.
  pane.hasVideoData = true;
  pane.picWith = record.dwPicWidth;
  pane.picHeight = record.dwPicHeight;
  if (!pane.pucDataY() || !pane.pucDataU() || !pane.pucDataV()) return false;
  // While a section copy runs, the size and the video mark are kept up to date but the planes are
  // not written.
  if (pane.hasSectionCopyYUV.load()) return true;
  const std::string bowl = isFishEyeBowlModel();
  ZQFishEyePicture::adjustFishEyeBowlModel(bowl, record, nullptr, &pane);
  ZQFishEyePicture::fishEyeBowlModel(bowl, nullptr, &pane, record,
                                     ZQFishEyePicture::recordPlayHandle(*pane.channelInfo));
  pane.hasStreamData = true;
  // The pane keeps the last real stamp when a picture carries none.
  if (picture.ullTimeStamp != kEngineStampUnset) pane.timestamp = picture.ullTimeStamp;
  // Taken from `hardDecode` whenever there is one, also when the picture itself came from the
  // other record.
  pane.playTime = hardDecode ? hardDecode->dwPlayTime : 0;
  return true;
}

// ---- run messages and framed data

void ZQRecordPlayer::playerRunMessage(int32_t handle, int32_t code) {
  // Searches the current page only, while the pictures go to all of the owner's panes.
  for (const Pane &pane : getCurrentCellList()) {
    const auto channel = pane ? pane->channelInfo : nullptr;
    if (!channel || channel->previewInfoBean()->recordStreamHandleSDK2() != handle) continue;
    const auto preview = channel->previewInfoBean();
    switch (code) {
      case kEngineMsgFishEye: channel->setIsSupportFishEye(true); break;
      case kEngineMsgNotFishEye:
        channel->setIsSupportFishEye(false);
        channel->setIsNotFishEyeStream(true);
        break;
      case kEngineMsgScrambleFailed:
        // If scrambling is supported the message is only logged and the stream keeps running;
        // otherwise the pane is stopped.
        if (preview->isSupportScrambling() != 0) {
          APP_LOG_INFO("[Record]scrambled stream supported |channelInfo:%@",
                       channel->description());
          break;
        }
        // The stop waits for the SDK's player threads, this one among them:
        // it runs on a global queue through the owner, whose stream lock
        // keeps it apart from a start of the same pane.
        platform::DispatchQueue::global()->async(
            [model = playbackModel.lock(), pane, channel, preview] {
              if (model) model->stopPlayWithRecordCellBean(pane);
              preview->setLastRecordErrorCode(kEngineMsgScrambleFailed);
              APP_LOG_INFO("[Record]doStopLiveWithCell ok |channelInfo:%@", channel->description());
            });
        break;
      default: break;
    }
    // The first pane with this handle takes the message; later panes on the same handle are not
    // visited.
    return;
  }
}

// Only ever sets the H.265 mark: another format returns at once and does not clear it. If the set
// is busy the frame is passed over, and a later one can set the mark.
void ZQRecordPlayer::framedDataTalvex(void *handle, int32_t videoFormat, bool vms) {
  if (videoFormat != kEngineTalvexH265) return;
  const auto setLock = videoCellSet_.lock();
  std::unique_lock<std::mutex> hold(*setLock, std::try_to_lock);
  if (!hold.owns_lock()) return;
  for (const Pane &pane : videoCellSet_.set()) {
    const auto channel = pane->channelInfo;
    if (!channel) continue;
    const auto preview = channel->previewInfoBean();
    // `vms` names the field to compare, since the platform and SDK3 handles are both plain
    // pointers and cannot be told apart by type.
    if ((vms ? preview->recordStreamHandleVMS() : preview->recordStreamHandleSDK3()) == handle)
      channel->setIsH265(true);
  }
}

// ---- the owner's panes

std::vector<ZQRecordPlayer::Pane> ZQRecordPlayer::getRecordCellList() {
  // A released owner gives an empty list, so callers can loop without a check of their own.
  const auto model = playbackModel.lock();
  return model ? model->getRecordCellList() : std::vector<Pane>{};
}

std::vector<ZQRecordPlayer::Pane> ZQRecordPlayer::getCurrentCellList() {
  const auto model = playbackModel.lock();
  return model ? model->getCurrentPageCellList() : std::vector<Pane>{};
}

// Covers the current page only; a pane with video on another page is not counted.
std::vector<ZQRecordPlayer::Pane> ZQRecordPlayer::getPlayingCellList() {
  std::vector<Pane> playing;
  for (const Pane &pane : getCurrentCellList())
    if (pane && pane->hasVideoData.load()) playing.push_back(pane);
  return playing;
}

}  // namespace zq_playback
