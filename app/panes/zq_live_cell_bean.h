#pragma once
// One pane of the live grid: the channel it shows, its picture (the pane
// picture it is built on), and its flags. The live model owns the panes; the
// stream callbacks write pictures into them from the SDKs' threads; the
// screens draw them. Flags are written from several threads without a lock,
// so each is an atomic: a reader sees either value.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/files/zq_mp4.h"
#include "app/files/zq_pane_picture.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"

class ZQLiveCellBean : public ZQPanePicture {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;

  ZQLiveCellBean();
  ~ZQLiveCellBean() override;
  // The pane lists find and remove a pane by identity, never a look-alike.
  bool operator==(const ZQLiveCellBean &o) const { return this == &o; }

  uint32_t liveCellId = 0;
  std::atomic<int32_t> liveIndex{-1};
  std::atomic<uint64_t> cellStatus{0};   // 0 empty, 1 holds a channel
  std::atomic<uint64_t> cellStatus2{0};  // 2 while a removed channel waits for its stop
  Channel channelInfo;
  Channel channelInfo2;  // stop copy of a removed channel
  std::atomic<bool> hasVideoData{false};
  std::atomic<bool> hasStreamData{false};
  float liveScale = 0;
  double liveCenterX = 0, liveCenterY = 0;
  std::atomic<bool> isMicro{false};
  std::atomic<bool> isRecording{false};
  std::atomic<bool> isPlayAudio{false};
  // The pane's stream (its play handle, compared only) whose sound the
  // player cannot decode: while the pane shows that stream, its sound switch
  // says so instead of staying mute without a word.
  std::atomic<void *> soundUnplayableStream{nullptr};
  std::atomic<int32_t> frameRate{25};
  std::atomic<bool> isPlaying{false};
  std::atomic<bool> isPlayingTemp{false};
  std::atomic<int32_t> frameCount{8};
  std::atomic<bool> isLongTimeNoTouch{false};
  std::atomic<bool> isAutoChangeStream{false};
  // The channel whose stream the person chose on this pane (its address,
  // compared only): that choice holds over the pane count's own.
  std::atomic<const void *> streamChosenFor{nullptr};
  std::atomic<bool> isResumeZoom{true};
  std::atomic<bool> isEnable{false};
  // While the pane tries again a stream the network or the device cut: the
  // tries that failed so far (-1: not reconnecting). A pending try runs
  // only while `reconnectTicket` is the one it was scheduled with.
  std::atomic<int32_t> reconnectTries{-1};
  std::atomic<uint64_t> reconnectTicket{0};
  // A try that reconnected has started its stream, whose first picture has
  // not come yet: the pane goes on saying it reconnects, since what it
  // holds is the picture from before the cut. The first new picture drawn
  // clears it.
  std::atomic<bool> restartAwaitsPicture{false};
  // When the pane's recording began (seconds since 1970), set by the screens.
  std::optional<double> startRecordingTime;
  // The pane's own MP4 writer, for recordings of the "SDK2" path.
  const std::unique_ptr<ZQMp4> mp4Util = std::make_unique<ZQMp4>();

  // The channel's device, looked up by the channel's device id when unset.
  Device deviceInfo();
  void setDeviceInfo(Device device);

  // Stops a running recording, then opens "<documents>/Save/<time>[_hnvr].mp4"
  // on the writer with the pane's picture size and frame rate and keeps the
  // path as the channel's `mp4FileName`; NO when the file cannot be opened.
  bool startRecordingWithLacalTime(const std::string &time, bool isHNVR, const Channel &channel);
  void stopRecording();
  // The current local time as "yyyy-MM-dd HH-mm-ss-SSS" (a recording's name).
  static std::string timeLocal();

  std::string description() const;  // liveIndex in decimal

 private:
  std::mutex deviceLock_;
  Device deviceInfo_;
};
