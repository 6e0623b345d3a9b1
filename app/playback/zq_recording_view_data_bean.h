#pragma once
// One pane of the playback screens: the channel it shows, its picture (the
// pane picture it is built on), the recordings found for it, the selected
// time and the searched window, speed, pause, sound, local recording, the
// time line's daylight-saving offsets, zoom and segment playback. The
// record itself does little; the screens, the playback model and the engine
// read and write its fields. Fields the decoder threads touch are atomics.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/files/zq_mp4.h"
#include "app/files/zq_pane_picture.h"
#include "app/foundation/qmtk_save_mutable_array.h"
#include "app/foundation/vextal_time.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_find_data.h"
#include "app/playback/zq_play_data_bean.h"

class ZQRecordingViewDataBean;

// The screen that owns a pane's view answers whether the pane plays.
class ZQRecordDataBeanDelegate {
 public:
  virtual ~ZQRecordDataBeanDelegate() = default;
  virtual bool getRecordIsPlaying(const ZQRecordingViewDataBean *pane) = 0;
};

class ZQRecordingViewDataBean : public ZQPanePicture {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  using Date = double;  // seconds since 1970

  ZQRecordingViewDataBean();
  ~ZQRecordingViewDataBean() override;
  bool operator==(const ZQRecordingViewDataBean &o) const { return this == &o; }

  // Binding and identity.
  std::weak_ptr<ZQRecordDataBeanDelegate> delegate;
  Channel channelInfo;
  std::atomic<uint64_t> cellStatus{0};  // 0 empty, 1 a channel is bound
  uint32_t recordCellId = 0;
  // The channel's device, looked up by the channel's device id when unset.
  Device deviceInfo();
  void setDeviceInfo(Device device);

  // Current picture (planes, size, locks: the pane picture).
  std::atomic<bool> hasVideoData{false};
  std::atomic<bool> hasStreamData{false};
  std::atomic<uint64_t> timestamp{0};
  // The UTC second the stream gave with the current picture (0 none).
  std::atomic<uint32_t> playTime{0};
  std::atomic<int32_t> frameRate{25};

  // Playback state.
  std::atomic<int32_t> currentSpeed{9};
  std::atomic<int32_t> gradutionState{30};
  std::atomic<bool> isPause{false};
  std::atomic<bool> isPlayAudio{false};
  std::atomic<bool> isRecording{false};
  std::optional<Date> startRecordingTime;
  const std::unique_ptr<ZQMp4> mp4Util = std::make_unique<ZQMp4>();
  std::atomic<bool> isLongTimeNoTouch{false};
  std::atomic<bool> isEnable{false};
  // While the pane tries again a stream the network or the device cut: the
  // tries that failed so far (-1: not reconnecting). A pending try runs
  // only while `reconnectTicket` is the one it was scheduled with.
  std::atomic<int32_t> reconnectTries{-1};
  std::atomic<uint64_t> reconnectTicket{0};
  bool isReconnecting() const { return reconnectTries.load() >= 0; }
  // The tries began from a start that failed, not from a stream cut: the
  // pane says why the start failed while it tries again.
  std::atomic<bool> reconnectsAFailedStart{false};
  std::atomic<bool> isHasVideoFile{true};
  std::atomic<bool> isDraged{false};
  std::atomic<bool> isMicro{false};
  // The delegate's answer; NO without a delegate.
  bool isPlaying() const;

  // Times and record lists (device-local time).
  std::optional<Date> selectDate;
  tagVEXTALTime selectTime{};
  std::optional<Date> queryRangeStartDate, queryRangeEndDate;
  QMTKSaveMutableArray<ZQFindData> videoRecordList;
  std::shared_ptr<ZQFindData> videoRecord;
  // Three numbers per segment: start x offset, width (points), record type.
  std::vector<double> offsetRecordList;
  double stepLength = 0;
  bool isDstTimeIn = false;
  double offsetDstStart = 0, offsetDstEnd = 0;

  // Segment playback.
  std::atomic<bool> isSectionPlaying{false};
  std::atomic<bool> isSectionEnable{false};
  tagVEXTALTime sectionSelectTime{}, sectionRecordStartTime{}, sectionRecordEndTime{},
      sectionNowTime{};
  QMTKSaveMutableArray<ZQFindData> sectionVideoRecordList;
  std::shared_ptr<ZQFindData> sectionVideoRecord;
  QMTKSaveMutableArray<ZQPlayDataBean> sectionRecordFrameImageList;
  std::atomic<int32_t> sectionCopyIndex{0};
  std::atomic<bool> hasSectionCopyYUV{false};
  // Empties the segment pictures and appends `n` new records.
  void setSectionRecordFrameImageListModel(uint32_t n);

  // Zoom and fisheye (the bowl's fields are the pane picture's).
  float liveScale = 0;
  double liveCenterX = 0, liveCenterY = 0;
  std::atomic<bool> isResumeZoom{true};

  // Kept for the screens; no operation reads them.
  tagVEXTALTime recordStartTime{}, recordEndTime{}, recordOSDTime{};
  double xOffsetOfTimeLineView = 0;
  bool hasStartLive = false;
  bool isGraduation = false, isPast = false, isSlow = false;
  double timeLineInterval = 1.0;

  // The planes: allocated at creation, freed by `freeYUVBuff` (the pane
  // picture's); `noLockFreeYUVBuff` for a caller that holds `lock`.
  void initYUVData();
  void noLockFreeYUVBuff();

  // Local recording "<documents>/Save/<time>.mp4" with the picture size and
  // frame rate; stops a running one first. NO, and no recording running, when
  // the file cannot be opened.
  bool startRecording();
  void stopRecording();
  // The current local time as "yyyy-MM-dd HH-mm-ss-SSS".
  static std::string timeLocal();

 private:
  std::mutex deviceLock_;
  Device deviceInfo_;
};
