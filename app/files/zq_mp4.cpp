#include "app/files/zq_mp4.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include <iterator>

#include "platform/foundation/logger.h"

namespace {
constexpr uint32_t kMp4NoAudio = 0xFF;  // any audio type the writer does not know
// Below this the writer cannot keep the room its first frame and movie box
// need, and a writer that did not start did not for the room.
constexpr unsigned long long kRoomForAWriter = 1ull << 20;
}  // namespace

ZQMp4::~ZQMp4() { closeMP4File(); }

int32_t ZQMp4::getFrequencyIndexWithAudioWaveFrame(int32_t rate) {
  static constexpr int32_t kRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                       22050, 16000, 12000, 11025, 8000,  7350};
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kRates)); ++i)
    if (kRates[i] == rate) return i;
  return 11;
}

bool ZQMp4::openMP4File(const std::string &path, int32_t width, int32_t height, int32_t frameRate) {
  std::lock_guard<std::mutex> hold(lock_);
  const int64_t fd = MP4Writer_OpenFile(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return false;
  fchmod(static_cast<int>(fd), 0600);
  // A recording still open is finished before the next one starts (and
  // not removed under the new one's name when it held nothing).
  if (path_ == path) path_.clear();
  endLocked();
  hFile_ = fd;
  path_ = path;
  diskFull_ = false;
  videoOnly_ = false;
  stStreamInfo_.ulWidth = static_cast<uint32_t>(width);
  stStreamInfo_.ulHeight = static_cast<uint32_t>(height);
  stStreamInfo_.ulFrameRate = static_cast<uint32_t>(frameRate);
  saveKeyFrame_ = hasSaveData_ = hasWriteVideoData_ = false;
  return true;
}

bool ZQMp4::createWriter(const ZQMp4DataModel &unit) {
  dlStartTime_ = unit.stampTime;
  dlAudioStartTime_ = 0;
  dlVideoSequence_ = 0;
  tagMp4EncParamS &s = stStreamInfo_;
  s.ucObjectType = 2;  // AAC low complexity
  s.ucSampleRateIndex =
      static_cast<uint8_t>(getFrequencyIndexWithAudioWaveFrame(unit.audioWaveFrame));
  s.ucChannels = 1;
  s.ulSampleRate = static_cast<uint32_t>(unit.audioWaveFrame);
  s.ulBitsPerSample = 16;
  s.ulChannels = 1;
  s.ulCreateTime = 0;  // now
  s.ulPlayTime = 0;
  s.bPlayTimeValid = 0;
  s.ulVideoType = unit.videoFormat == 4 ? MP4_VIDEO_H265 : MP4_VIDEO_H264;
  // Only AAC goes into an MP4 audio track here: other audio, or AAC without a
  // rate, leaves a file with video alone rather than none at all.
  const bool aac = unit.audioEncodeType == 2 && unit.audioWaveFrame > 0;
  s.ulAudioType = aac ? MP4_AUDIO_AAC : kMp4NoAudio;
  hEncoder_ = MP4Writer_Init(&s, hFile_);
  if (!hEncoder_) {
    APP_LOG_ERROR("[audio][sdk2][writeData][mp4_enc_init_failed]");
    return false;
  }
  APP_LOG_DEBUG("[audio][sdk2][writeData][mp4_enc_init_suc]");
  return true;
}

void ZQMp4::writeMP4Data(const ZQMp4DataModel &unit) {
  std::function<void()> tell;
  {
    std::lock_guard<std::mutex> hold(lock_);
    const bool wasVideoOnly = videoOnly_;
    if (!writeLocked(unit) && diskFull_ && onDiskFull_)
      tell = onDiskFull_;
    else if (videoOnly_ && !wasVideoOnly && onVideoOnly_)
      tell = onVideoOnly_;
  }
  if (tell) tell();
}

bool ZQMp4::writeLocked(const ZQMp4DataModel &unit) {
  if (hFile_ <= 0 || !unit.dataBytes || unit.dataLength == 0) return true;
  const bool video = unit.modelType == 1;
  if (!hasWriteVideoData_) {
    if (!video) return true;
    hasWriteVideoData_ = true;
  }
  if (!hEncoder_ && !createWriter(unit)) {
    // The file's first boxes found no room: no frame will find any.
    struct statvfs room {};
    if (fstatvfs(static_cast<int>(hFile_), &room) != 0 ||
        static_cast<unsigned long long>(room.f_bavail) * room.f_frsize >= kRoomForAWriter)
      return true;
    diskFull_ = true;
    endLocked();
    APP_LOG_ERROR("[sdk2][record] the disk is full: the recording %s is not started",
                  path_.c_str());
    return false;
  }
  if (video && unit.isKeyFrame) {
    // The recording's video clock starts at the frame that starts the file,
    // as its audio clock does at the first audio written after it: counted
    // from an earlier unit, the picture would lag the sound by up to a key
    // frame interval.
    if (!saveKeyFrame_ && !hasSaveData_) dlStartTime_ = unit.stampTime;
    saveKeyFrame_ = true;
  }
  if (!saveKeyFrame_ && !hasSaveData_) return true;
  if (!video && stStreamInfo_.ulAudioType != MP4_AUDIO_AAC) {
    if (!videoOnly_)
      APP_LOG_INFO(
          "[sdk2][record] %s is video-only: its stream's sound (type %d) cannot go into it",
          path_.c_str(), static_cast<int>(unit.audioEncodeType));
    videoOnly_ = true;
    return true;
  }

  tagMp4FrameS frame{};
  frame.pucData = unit.dataBytes;
  frame.ulLen = unit.dataLength;
  frame.bKey = unit.isKeyFrame ? 1 : 0;
  if (video) {
    frame.ulTrack = 0;
    frame.llTime = unit.stampTime > dlStartTime_ ? (unit.stampTime - dlStartTime_) / 90 : 0;
    frame.ulFrameRate = stStreamInfo_.ulFrameRate;
    frame.llFrameIndex = dlVideoSequence_++;
  } else {
    frame.ulTrack = 1;
    if (dlAudioStartTime_ == 0) dlAudioStartTime_ = unit.stampTime;
    frame.llTime = unit.stampTime > dlAudioStartTime_ ? unit.stampTime - dlAudioStartTime_ : 0;
  }
  if (MP4Writer_WriteFrame(hEncoder_, &frame) == 0) {
    hasSaveData_ = true;
    return true;
  }
  APP_LOG_ERROR("[audio][sdk2][writeData][mp4_enc_frame_failed]");
  if (MP4Writer_GetError(hEncoder_) != ENOSPC) return true;
  // No room: every later unit would fail the same way. What is written is
  // finished while the writer still can, and the recording ends here.
  diskFull_ = true;
  const bool kept = endLocked();
  APP_LOG_ERROR("[sdk2][record] the disk is full: the recording %s %s", path_.c_str(),
                kept ? "is finished with what it holds" : "held nothing and is removed");
  return false;
}

bool ZQMp4::endLocked() {
  bool kept = false;
  if (hEncoder_) {
    // A file without a picture is no recording: not finished, but removed.
    // The pictures still held for the stream's order are written first, as
    // the finish would: a disk that refuses them leaves none, whatever the
    // writer took before.
    MP4Writer_WriteHeld(hEncoder_);
    if (MP4Writer_HasPicture(hEncoder_) && MP4Writer_CanFinish(hEncoder_))
      kept = MP4Writer_Destroy(hEncoder_) == 0;
    else
      MP4Writer_Release(hEncoder_);
  }
  hEncoder_ = nullptr;
  if (hFile_ > 0) {
    MP4Writer_CloseFile(hFile_);
    if (!kept && !path_.empty()) {
      unlink(path_.c_str());
      APP_LOG_INFO("[sdk2][record] %s holds no picture and is removed", path_.c_str());
    }
  }
  hFile_ = 0;
  saveKeyFrame_ = false;
  return kept;
}

bool ZQMp4::closeMP4File() {
  std::lock_guard<std::mutex> hold(lock_);
  if (hFile_ <= 0) return false;
  return endLocked();
}

void ZQMp4::setDiskFullHandler(std::function<void()> handler) {
  std::lock_guard<std::mutex> hold(lock_);
  onDiskFull_ = std::move(handler);
}

void ZQMp4::setVideoOnlyHandler(std::function<void()> handler) {
  std::lock_guard<std::mutex> hold(lock_);
  onVideoOnly_ = std::move(handler);
}

bool ZQMp4::foundDiskFull() const {
  std::lock_guard<std::mutex> hold(lock_);
  return diskFull_;
}

bool ZQMp4::foundVideoOnly() const {
  std::lock_guard<std::mutex> hold(lock_);
  return videoOnly_;
}

bool ZQMp4::saveKeyFrame() const {
  std::lock_guard<std::mutex> hold(lock_);
  return saveKeyFrame_;
}
bool ZQMp4::hasSaveData() const {
  std::lock_guard<std::mutex> hold(lock_);
  return hasSaveData_;
}
bool ZQMp4::hasWriteVideoData() const {
  std::lock_guard<std::mutex> hold(lock_);
  return hasWriteVideoData_;
}
bool ZQMp4::isOpen() const {
  std::lock_guard<std::mutex> hold(lock_);
  return hFile_ > 0;
}
int64_t ZQMp4::dlStartTime() const {
  std::lock_guard<std::mutex> hold(lock_);
  return dlStartTime_;
}
int64_t ZQMp4::dlAudioStartTime() const {
  std::lock_guard<std::mutex> hold(lock_);
  return dlAudioStartTime_;
}
int64_t ZQMp4::dlVideoSequence() const {
  std::lock_guard<std::mutex> hold(lock_);
  return dlVideoSequence_;
}
tagMp4EncParamS ZQMp4::stStreamInfo() const {
  std::lock_guard<std::mutex> hold(lock_);
  return stStreamInfo_;
}
