#pragma once
// One pane of the live grid: the channel it shows, its picture (the pane
// picture it is built on), and its flags. The live model owns the panes; the
// stream callbacks write pictures into them from the SDKs' threads; the
// screens draw them. Flags are written from several threads without a lock,
// so each is an atomic: a reader sees either value.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "app/files/zq_pane_picture.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"

class ZQMp4;

class ZQLiveCellBean : public ZQPanePicture {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;

  ZQLiveCellBean();
  ~ZQLiveCellBean() override;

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
  std::atomic<int32_t> frameRate{25};
  std::atomic<bool> isPlaying{false};
  std::atomic<bool> isPlayingTemp{false};
  std::atomic<int32_t> frameCount{8};
  std::atomic<bool> isLongTimeNoTouch{false};
  std::atomic<bool> isAutoChangeStream{false};
  std::atomic<bool> isResumeZoom{true};
  std::atomic<bool> isEnable{false};

  // The channel's device, looked up by the channel's device id when unset.
  Device deviceInfo();
  void setDeviceInfo(Device device);

  std::string description() const;  // liveIndex in decimal

 private:
  Device deviceInfo_;
};
