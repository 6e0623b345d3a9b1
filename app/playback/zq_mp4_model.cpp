#include "app/playback/zq_mp4_model.h"

#include <cstring>
#include <mutex>

#include "app/files/zq_hard_decode_util.h"
#include "player/core/module_render.h"
#include "player/core/player_sdk_func.h"

namespace {

constexpr i32 kMp4ModelHardwarePicture = 2;

// The process-wide reference: the record of the model made last. The lock
// is held only to read or change it, never during a copy.
std::mutex g_mp4ModelLock;
const ZQMp4Model *g_mp4Model = nullptr;
std::weak_ptr<ZQPlayDataBean> g_mp4ModelRecord;

std::shared_ptr<ZQPlayDataBean> mp4ModelCurrentRecord() {
  std::lock_guard<std::mutex> guard(g_mp4ModelLock);
  return g_mp4ModelRecord.lock();
}

// The player formats its lines only while a sink is set; this one drops them.
void mp4ModelDropLogLine(u32, u32, u32, const char *, u32, const char *) {}

// The player's picture as a strided picture (its line sizes are signed: a
// negative one never fits).
ZQStridedPicture mp4ModelPicture(const TQPLAYER_PICTURE_DATA_S &p) {
  return ZQStridedPicture::of(p.ulWidth, p.ulHeight, p.pucData, p.lLineSize);
}

}  // namespace

ZQMp4Model::ZQMp4Model()
    : PlayData_(std::make_shared<ZQPlayDataBean>()), player_(std::make_shared<PCMDataPlayer>()) {
  player_->isFile = true;
  {
    std::lock_guard<std::mutex> guard(g_mp4ModelLock);
    g_mp4Model = this;
    g_mp4ModelRecord = PlayData_;
  }
  TQPlayer_SetLogCallBack(&mp4ModelDropLogLine);
}

ZQMp4Model::~ZQMp4Model() {
  {
    std::lock_guard<std::mutex> guard(g_mp4ModelLock);
    if (g_mp4Model == this) {
      g_mp4Model = nullptr;
      g_mp4ModelRecord.reset();
    }
  }
  if (mediaFileHandle_ != -1) closeFile();
}

int32_t ZQMp4Model::openFile(const std::string &path) {
  u32 port = 0;
  if (!TQPlayer_AllocPort(&port)) return 0;
  if (!TQPlayer_OpenMediaFile(port, path.c_str())) {
    TQPlayer_FreePort(port);
    return 0;
  }
  TQPlayer_SetDecodeVideoMediaDataCB(port, &ZQMp4Model::decodedPicture, 1, nullptr);
  mediaFileHandle_ = static_cast<int32_t>(port);
  filePlayStarted_ = false;
  return 1;
}

int32_t ZQMp4Model::play(bool play) {
  if (mediaFileHandle_ == -1) return 0;
  const u32 port = static_cast<u32>(mediaFileHandle_);
  if (filePlayStarted_) return TQPlayer_PausePlay(port, play ? 0 : 1);
  if (!play) return 1;
  const int32_t started = TQPlayer_StartPlay(port, nullptr);
  if (started == 1) filePlayStarted_ = true;
  return started;
}

int32_t ZQMp4Model::closeFile() {
  if (mediaFileHandle_ == -1) return 0;
  const u32 port = static_cast<u32>(mediaFileHandle_);
  TQPlayer_SetDecodeVideoMediaDataCB(port, nullptr, 0, nullptr);
  const int32_t closed = TQPlayer_CloseMediaFile(port);
  if (closed) {
    TQPlayer_FreePort(port);
    mediaFileHandle_ = -1;
  }
  return closed;
}

int32_t ZQMp4Model::getTotalTime() {
  if (mediaFileHandle_ == -1) return 0;
  u32 seconds = 0;
  if (!TQPlayer_GetFileTime(static_cast<u32>(mediaFileHandle_), &seconds)) return -1;
  return static_cast<int32_t>(seconds);
}

int32_t ZQMp4Model::getPlayTime() {
  if (mediaFileHandle_ == -1) return 0;
  u32 seconds = 0;
  if (!TQPlayer_GetPlayTime(static_cast<u32>(mediaFileHandle_), &seconds)) return -1;
  return static_cast<int32_t>(seconds);
}

int32_t ZQMp4Model::setPlayTime(int32_t time) {
  if (mediaFileHandle_ == -1) return 0;
  return TQPlayer_SetPlayedTime(static_cast<u32>(mediaFileHandle_), static_cast<u32>(time));
}

void ZQMp4Model::decodedPicture(u32, TQPLAYER_PICTURE_DATA_S *picture, void *, void *) {
  if (!picture) return;
  const std::shared_ptr<ZQPlayDataBean> record = mp4ModelCurrentRecord();
  if (!record) return;
  const bool hardware = picture->enBufferType == kMp4ModelHardwarePicture;
  std::unique_lock<std::mutex> hold(record->lock, std::try_to_lock);
  // The screen is reading the record, or the picture would not fit it (the
  // copier of a hardware picture checks its buffer's rows itself).
  const ZQStridedPicture strided = mp4ModelPicture(*picture);
  const bool fits = hardware ? ZQStridedPicture::sizeFitsPanePlanes(strided.width, strided.height)
                             : strided.fitsPanePlanes();
  if (!hold.owns_lock() || !fits) return;
  record->hasVideoData.store(true);
  record->picWith = static_cast<int32_t>(picture->ulWidth);
  record->picHeight = static_cast<int32_t>(picture->ulHeight);
  if (!hardware) {
    strided.copyPacked(record->pucDataY(), record->pucDataU(), record->pucDataV());
    record->pictureChanged();
    return;
  }
  auto *buffer = static_cast<VtPixelBuffer *>(picture->hPixelBuffer);
  record->pixelBufferRef.store(buffer);
  // The copier takes the record's lock itself. The buffer is the player's
  // and lives only for this call: the record forgets it afterwards.
  hold.unlock();
  ZQHardDecodeUtil::dataTranstlant(buffer, nullptr, nullptr, record.get());
  record->pixelBufferRef.store(nullptr);
}
