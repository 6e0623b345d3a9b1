#pragma once
// The local MP4 recording of a stream the app receives itself (the "SDK2"
// path and playback): the stream callbacks hand every video and audio unit
// over, one `ZQMp4DataModel` each; this writer starts the file at the first
// video unit, writes nothing before the first key frame, converts the time
// stamps and serialises the calls. The container is the player's MP4 writer.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "player/core/mp4_writer.h"

// One encoded unit; the bytes are the producer's and used only during the
// call that takes it.
struct ZQMp4DataModel {
  uint64_t modelType = 0;  // 1 video frame, anything else audio
  const uint8_t *dataBytes = nullptr;
  uint32_t dataLength = 0;
  int32_t videoFormat = 0;  // 4 H.265, anything else H.264
  bool isKeyFrame = false;
  int64_t stampTime = 0;        // video in 1/90000 s, audio in ms
  int32_t audioEncodeType = 0;  // 2 AAC (as the player reports it), else no audio track
  int32_t audioWaveFrame = 0;   // audio sample rate in Hz
};

class ZQMp4 {
 public:
  ZQMp4() = default;
  ~ZQMp4();
  ZQMp4(const ZQMp4 &) = delete;
  ZQMp4 &operator=(const ZQMp4 &) = delete;

  // Creates or opens the file (0600, its owner's alone) and keeps the picture size and frame
  // rate for the stream description; NO, nothing changed, when it cannot.
  bool openMP4File(const std::string &path, int32_t width, int32_t height, int32_t frameRate);
  // A unit that finds the disk full ends the recording: what was written is
  // finished and kept (a file without a sample is removed), and the handler
  // is called once, on the writing thread, outside the writer's lock.
  void writeMP4Data(const ZQMp4DataModel &unit);
  // Finishes the file when a writer was made and closes it; a file that got
  // no sample is no recording and is removed. Whether a recording was kept.
  bool closeMP4File();
  void setDiskFullHandler(std::function<void()> handler);
  // Whether the recording opened last ended on a full disk.
  bool foundDiskFull() const;
  // Whether the recording opened last met sound its file cannot hold
  // (anything but AAC with a rate): it holds the pictures only, said once
  // in the log and to the handler below when the first such unit came.
  bool foundVideoOnly() const;
  // Called once a recording, on the writing thread outside the writer's
  // lock, when it becomes video-only.
  void setVideoOnlyHandler(std::function<void()> handler);
  // The AAC sampling-frequency index of a rate; 11 (8000 Hz) for a rate the
  // format has no index of.
  static int32_t getFrequencyIndexWithAudioWaveFrame(int32_t rate);

  bool saveKeyFrame() const;
  bool hasSaveData() const;
  bool hasWriteVideoData() const;
  bool isOpen() const;
  int64_t dlStartTime() const;
  int64_t dlAudioStartTime() const;
  int64_t dlVideoSequence() const;
  tagMp4EncParamS stStreamInfo() const;

  int32_t frameRate = 0;  // not read: the rate travels in the stream description

 private:
  bool createWriter(const ZQMp4DataModel &unit);
  // Ends the file under the lock: finished when it holds samples and can
  // be, removed when it holds none. Whether a recording is left.
  bool endLocked();
  // false when the unit found the disk full and the recording ended.
  bool writeLocked(const ZQMp4DataModel &unit);

  mutable std::mutex lock_;
  bool saveKeyFrame_ = false;
  bool hasSaveData_ = false;
  bool hasWriteVideoData_ = false;
  int64_t hFile_ = 0;  // 0 none
  std::string path_;
  bool diskFull_ = false;
  bool videoOnly_ = false;
  std::function<void()> onDiskFull_;
  std::function<void()> onVideoOnly_;
  tagMp4WriterS *hEncoder_ = nullptr;
  int64_t dlStartTime_ = 0;
  int64_t dlAudioStartTime_ = 0;
  int64_t dlVideoSequence_ = 0;
  tagMp4EncParamS stStreamInfo_{};
};
