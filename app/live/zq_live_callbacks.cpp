// The live model's stream callbacks. Each call looks at one page of panes (a
// snapshot of the locked pane list), takes a pane's `lock` only with a try,
// and copies a picture at most once; nothing is queued.
#include "app/live/zq_live_callbacks.h"

#include <atomic>
#include <cstring>

#include "app/files/zq_hard_decode_util.h"
#include "app/files/zq_mp4.h"
#include "app/foundation/zq_public_util.h"
#include "app/panes/zq_fish_eye_picture.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_pane_bell.h"
#include "app/system/zq_network_traffic_counter.h"
#include "platform/foundation/logger.h"

namespace zq_live {

namespace {

using LiveCbModel = std::shared_ptr<ZQLiveModel>;
using LiveCbCell = ZQLiveModel::Cell;
using LiveCbCells = ZQLiveModel::Cells;

constexpr int32_t kLiveCbDvrTypeVms = 2;
constexpr int32_t kLiveCbHardwarePicture = 2;
constexpr int32_t kLiveCbTalvexH265 = 2;
constexpr uint32_t kLiveCbVextalH265 = 4;
constexpr int32_t kLiveCbMsgFishEye = 2285;
constexpr int32_t kLiveCbMsgNotFishEye = 2286;
constexpr int32_t kLiveCbMsgScrambleFailed = 2287;

std::atomic<RecordAudioInfoCall> g_liveCbAudioInfoCall{nullptr};

// The model whose page a callback searches: the preview model while a
// device screen shows a one-channel preview, for the two picture callbacks
// that serve it; else the current live model.
LiveCbModel liveCbModelFor(bool previewWhileRemote) {
  if (previewWhileRemote && ZQPublicUtil::storage().isRemoteSetting)
    return ZQLiveModel::sharedInstance();
  return ZQLiveModel::currentLiveModel();
}

LiveCbCells liveCbPage(const ZQLiveModel &model) {
  LiveCbCells page;
  model.getCurrentPageCellListWithArray(page);
  return page;
}

// The current live model's selected pane while its stream is about to be
// replaced: its pictures are not wanted.
LiveCbCell liveCbSwitchingPane() {
  auto live = ZQLiveModel::currentLiveModel();
  if (!live) return nullptr;
  LiveCbCell selected = live->selectLiveCell();
  return selected && selected->isAutoChangeStream.load() ? selected : nullptr;
}

// The path handle the sound pane's audio arrives on.
bool liveCbIsSoundHandle(const ZQChannelInfoBean &channel, void *handle) {
  auto preview = channel.previewInfoBean();
  const bool vms = channel.channelDetailInfo()->DVRType() == kLiveCbDvrTypeVms;
  return handle == (vms ? preview->streamHandle2() : preview->streamHandle1());
}

// The sound pane's audio to the model's player: when sound is on, the pane
// plays its sound and the audio came on its stream.
template <class IsItsStream>
void liveCbPlaySound(const uint8_t *data, uint32_t length, int32_t waveFrameType,
                     IsItsStream isItsStream) {
  auto model = ZQLiveModel::currentLiveModel();
  if (!model || !model->player || !model->isStartAudio.load() || !data || length == 0) return;
  LiveCbCell sound = model->soundCellBean();
  if (!sound || !sound->isPlayAudio.load()) return;
  auto channel = sound->channelInfo;
  if (!channel || !isItsStream(*channel)) return;
  model->player->play(data, length, waveFrameType);
}

// A decoded picture of the TalVEX or the platform path into its pane.
void liveCbTalvexPicture(void *handle, const tagTALVEXPictureDataV30 *data, bool vms) {
  if (!handle || !data) return;
  LiveCbModel model = liveCbModelFor(!vms);
  if (!model) return;
  const LiveCbCell switching = liveCbSwitchingPane();
  const std::string bowl = model->isFishEyeBowlModel();
  LiveCbCell reached;
  bool pictured = false;
  for (const LiveCbCell &cell : liveCbPage(*model)) {
    auto channel = cell->channelInfo;
    if (!channel || cell == switching) continue;
    auto preview = channel->previewInfoBean();
    if ((vms ? preview->streamHandle2() : preview->streamHandle1()) != handle) continue;
    std::unique_lock<std::mutex> hold(cell->lock, std::try_to_lock);
    // A busy pane (the drawer reads it) or a picture that does not fit
    // the planes: dropped.
    if (!hold.owns_lock() || !ZQFishEyePicture::pictureFits(*data)) {
      reached = cell;
      break;
    }
    if (!cell->pucDataY() || !cell->pucDataU() || !cell->pucDataV()) continue;
    if (vms) cell->frameRate.store(25);
    cell->hasFrameData.store(true);
    cell->picWith = data->dwPicWidth;
    cell->picHeight = data->dwPicHeight;
    cell->picColor = platform::yuvColorFromCodes(data->byColorRange, data->byColorSpace, false);
    // A thumbnail due reads this picture's planes.
    ZQFishEyePicture::adjustFishEyeBowlModel(bowl, *data, cell.get(), nullptr,
                                             !ZQHardDecodeUtil::cameraThumPictureWanted(channel));
    ZQFishEyePicture::fishEyeBowlModel(bowl, cell.get(), nullptr, *data,
                                       ZQFishEyePicture::livePlayHandle(*channel));
    // Put into the window from here where the pane's view plans so: the
    // drawing hears of it once a second, not for every picture.
    const bool presented = cell->presentDirect();
    if (data->dwPicType != kLiveCbHardwarePicture)
      ZQLiveModel::cameraThumPictureDataWithLiveCell(*cell);
    reached = cell;
    pictured = !presented || cell->directBellDue();
    if (pictured) cell->hasVideoData.store(true);
    break;
  }
  if (reached) reached->hasStreamData.store(true);
  // The pane's lock is free again: the drawing, woken, finds it so.
  if (pictured) ZQLivePaneBell::shared().ring();
}

// An "SDK2" picture fits when its size fits the planes and its line sizes
// hold the rows copied from them.
bool liveCbVextalPictureFits(const tagVEXTALPictureData &d) {
  const int64_t w = d.ulWidth, h = d.ulHeight;
  if (w <= 0 || h <= 0 || w * h > static_cast<int64_t>(ZQPanePicture::kPlaneYBytes)) return false;
  if (!d.apucPlane[0] || d.aulLineSize[0] < w) return false;
  if (h == 1) return true;
  return d.apucPlane[1] && d.apucPlane[2] && d.aulLineSize[1] >= w / 2 && d.aulLineSize[2] >= w / 2;
}

// Y rows of the width, then U and V rows of half the width, packed (row k at
// byte k × (width / 2)), as the renderer reads them.
void liveCbVextalCopy(const tagVEXTALPictureData &d, ZQLiveCellBean &cell) {
  const int64_t w = d.ulWidth, h = d.ulHeight;
  uint8_t *y = cell.pucDataY(), *u = cell.pucDataU(), *v = cell.pucDataV();
  cell.pictureChanged();
  for (int64_t i = 0; i < h; ++i)
    std::memcpy(y + i * w, d.apucPlane[0] + i * d.aulLineSize[0], static_cast<size_t>(w));
  if (h <= 1) return;
  for (int64_t k = 0; k < h / 2; ++k) {
    std::memcpy(u + k * (w / 2), d.apucPlane[1] + k * d.aulLineSize[1], static_cast<size_t>(w / 2));
    std::memcpy(v + k * (w / 2), d.apucPlane[2] + k * d.aulLineSize[2], static_cast<size_t>(w / 2));
  }
}

// The stream's audio parameters that every recording unit carries; NO when
// the SDK cannot tell them (the unit is then not written).
bool liveCbAudioInfo(int32_t handle, ZQMp4DataModel &unit) {
  RecordAudioInfoCall call = g_liveCbAudioInfoCall.load();
  if (!call) call = &VEXTAL_GetRecordAudioInfo;
  uint32_t kind = 0, rate = 0;
  if (call(handle, &kind, &rate) != 1) return false;
  unit.audioEncodeType = static_cast<int32_t>(kind);
  unit.audioWaveFrame = static_cast<int32_t>(rate);
  return true;
}

bool liveCbHoldsVextalStream(const LiveCbCell &cell, int32_t handle) {
  auto channel = cell->channelInfo;
  return channel && channel->previewInfoBean()->streamHandle() == handle;
}

}  // namespace

void setLiveRecordAudioInfoCallForTests(RecordAudioInfoCall call) {
  g_liveCbAudioInfoCall.store(call);
}

}  // namespace zq_live

void LIVE_TALVEX_VIDEO_CALLBACK(void *handle, tagTALVEXPictureDataV30 *data, void *) {
  zq_live::liveCbTalvexPicture(handle, data, false);
}

void LIVE_VMS_VIDEO_CALLBACK(void *handle, tagTALVEXPictureDataV30 *data, void *) {
  zq_live::liveCbTalvexPicture(handle, data, true);
}

void LIVE_TALVEX_PARSE_CALLBACK(void *handle, tagTALVEXParseVideoData *data, void *) {
  if (!handle || !data) return;
  auto model = zq_live::ZQLiveModel::currentLiveModel();
  if (!model) return;
  const bool h265 = data->dwVideoFormat == zq_live::kLiveCbTalvexH265;
  for (const auto &cell : zq_live::liveCbPage(*model)) {
    auto channel = cell->channelInfo;
    if (!channel) continue;
    auto preview = channel->previewInfoBean();
    if (channel->channelDetailInfo()->DVRType() == zq_live::kLiveCbDvrTypeVms &&
        handle == preview->streamHandle2()) {
      cell->frameRate.store(25);
      if (h265) channel->setIsH265(true);
    } else if (handle == preview->streamHandle1() && h265) {
      channel->setIsH265(true);
    }
  }
}

void LIVE_TALVEX_AUDIO_CALLBACK(void *handle, tagTALVEXWaveData *data, void *) {
  if (!data || data->dwDataLen <= 0) return;
  ZQNetworkTrafficCounter::add(data->dwDataLen);
  if (!handle) return;
  zq_live::liveCbPlaySound(
      data->pucData, static_cast<uint32_t>(data->dwDataLen), data->dwSampleRate,
      [handle](const ZQChannelInfoBean &c) { return zq_live::liveCbIsSoundHandle(c, handle); });
}

void LIVE_TALVEX_DATA_CALLBACK(void *, uint8_t *, int32_t length, int32_t, void *) {
  ZQNetworkTrafficCounter::add(length);
}

void LIVE_VEXTAL_VIDEO_CALLBACK(int32_t handle, void *record, void *, int32_t) {
  const auto *data = static_cast<const tagVEXTALPictureData *>(record);
  if (!data || handle < 0) return;
  auto model = zq_live::liveCbModelFor(true);
  if (!model) return;
  const auto switching = zq_live::liveCbSwitchingPane();
  zq_live::LiveCbCell reached;
  bool pictured = false;
  for (const auto &cell : zq_live::liveCbPage(*model)) {
    if (cell == switching || !zq_live::liveCbHoldsVextalStream(cell, handle)) continue;
    std::unique_lock<std::mutex> hold(cell->lock, std::try_to_lock);
    if (!hold.owns_lock() || !zq_live::liveCbVextalPictureFits(*data)) {
      reached = cell;
      break;
    }
    cell->hasFrameData.store(true);
    cell->hasVideoData.store(true);
    cell->picWith = static_cast<int32_t>(data->ulWidth);
    cell->picHeight = static_cast<int32_t>(data->ulHeight);
    cell->picColor = {};  // this SDK does not tell it
    cell->dwDataType.store(0);
    if (!cell->pucDataY() || !cell->pucDataU() || !cell->pucDataV()) continue;
    zq_live::liveCbVextalCopy(*data, *cell);
    zq_live::ZQLiveModel::cameraThumPictureDataWithLiveCell(*cell);
    reached = cell;
    pictured = true;
    break;
  }
  if (reached) reached->hasStreamData.store(true);
  if (pictured) zq_live::ZQLivePaneBell::shared().ring();
}

void LIVE_VEXTAL_PARSE_VIDEO_CALLBACK(int32_t handle, void *record, void *, int32_t) {
  const auto *frame = static_cast<const VexTalFramedVideo *>(record);
  if (!frame || handle < 0) return;
  auto model = zq_live::ZQLiveModel::currentLiveModel();
  if (!model) return;
  for (const auto &cell : zq_live::liveCbPage(*model)) {
    if (!zq_live::liveCbHoldsVextalStream(cell, handle)) continue;
    cell->frameRate.store(static_cast<int32_t>(frame->ulFrameRate));
    if (frame->ulFormat == zq_live::kLiveCbVextalH265) cell->channelInfo->setIsH265(true);
    if (!cell->isRecording.load()) continue;
    ZQMp4DataModel unit;
    unit.modelType = 1;
    unit.dataBytes = frame->pucData;
    unit.dataLength = frame->ulLen;
    unit.videoFormat = static_cast<int32_t>(frame->ulFormat);
    unit.isKeyFrame = frame->ulFrameType == 0;
    unit.stampTime = static_cast<int64_t>(frame->ullTimeStamp);
    if (zq_live::liveCbAudioInfo(handle, unit)) cell->mp4Util->writeMP4Data(unit);
  }
}

void LIVE_VEXTAL_AUDIO_CALLBACK(int32_t handle, void *record, void *, int32_t) {
  const auto *data = static_cast<const tagVEXTALWaveData *>(record);
  if (!data || data->ulLen == 0) return;
  ZQNetworkTrafficCounter::add(data->ulLen);
  if (handle < 0) return;
  zq_live::liveCbPlaySound(data->pucData, data->ulLen, static_cast<int32_t>(data->ulFormat),
                           [handle](const ZQChannelInfoBean &c) {
                             return c.previewInfoBean()->streamHandle() == handle;
                           });
}

void LIVE_VEXTAL_DATA_CALLBACK(int32_t, const uint8_t *, uint32_t length, uint32_t, uint32_t,
                               void *) {
  ZQNetworkTrafficCounter::add(length);
}

void VEXTAL_PLAYER_RUN_MSG_CALLBACK(int32_t handle, VEXTAL_PLAYER_RUN_INFO_S *info, void *) {
  if (!info || handle < 0) return;
  auto model = zq_live::ZQLiveModel::currentLiveModel();
  if (!model) return;
  const auto page = zq_live::liveCbPage(*model);
  for (const auto &cell : page) {
    if (!zq_live::liveCbHoldsVextalStream(cell, handle)) continue;
    auto channel = cell->channelInfo;
    switch (info->lMsgCode) {
      case zq_live::kLiveCbMsgFishEye: channel->setIsSupportFishEye(true); break;
      case zq_live::kLiveCbMsgNotFishEye:
        channel->setIsSupportFishEye(false);
        channel->setIsNotFishEyeStream(true);
        break;
      case zq_live::kLiveCbMsgScrambleFailed:
        if (channel->previewInfoBean()->isSupportScrambling()) {
          APP_LOG_INFO("[Live]doStopLiveWithCell error:not found channel");
        } else {
          channel->previewInfoBean()->setLastErrorCode(zq_live::kLiveCbMsgScrambleFailed);
          model->doStopLiveWithCell(cell);
          APP_LOG_INFO("[Live]doStopLiveWithCell ok |channelInfo:%@", channel->description());
        }
        break;
      default: break;
    }
    return;
  }
  APP_LOG_INFO("<SDK2> [Live]updateFishEyeInfo error:not found channel:%lu",
               static_cast<unsigned long>(page.size()));
}

void LIVE_VEXTAL_PARSE_AUDIO_CALLBACK(int32_t handle, void *record, void *, int32_t) {
  const auto *frame = static_cast<const VexTalFramedAudio *>(record);
  if (!frame || handle < 0) return;
  auto model = zq_live::ZQLiveModel::currentLiveModel();
  if (!model) return;
  for (const auto &cell : zq_live::liveCbPage(*model)) {
    if (!zq_live::liveCbHoldsVextalStream(cell, handle) || !cell->isRecording.load()) continue;
    ZQMp4DataModel unit;
    unit.modelType = 0;
    unit.dataBytes = frame->pucData;
    unit.dataLength = frame->ulLen;
    unit.stampTime = static_cast<int64_t>(frame->ullTimeStamp);
    unit.isKeyFrame = true;
    if (!zq_live::liveCbAudioInfo(handle, unit)) continue;
    cell->mp4Util->writeMP4Data(unit);
    return;
  }
}
