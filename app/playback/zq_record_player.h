#pragma once
// The playback engine beneath the playback screens: works out a pane's play
// window and starts its stream on the device's path (the platform, "SDK3"
// or the VexTal "SDK2" facade), stops it, copies the decoded pictures into
// the pane's planes, plays the sound of the panes whose sound is on, writes
// local MP4 recordings and JPEG pictures into Documents/Save, takes the
// segment overview's pictures and reacts to the VexTal player's messages.
//
// The stream callbacks are plain C functions on the SDKs' decoder threads;
// they reach the engine initialised last through one process-wide
// reference and only ever try locks.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/foundation/qmtk_save_mutable_array.h"
#include "app/foundation/vextal_time.h"
#include "app/playback/zq_play_data_bean.h"
#include "app/playback/zq_record_stream_receiver.h"
#include "app/playback/zq_recording_view_data_bean.h"

class PCMDataPlayer;

namespace zq_playback {

class ZQPlaybackModel;

class ZQRecordPlayer : public ZQRecordStreamReceiver,
                       public std::enable_shared_from_this<ZQRecordPlayer> {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  using Device = ZQRecordingViewDataBean::Device;

  // Sets `captureNum` 0, `isFishEyeBowlModel` "false"; `init` makes the
  // engine the process-wide receiver of the stream callbacks, its owner
  // set before any callback can reach it.
  ZQRecordPlayer();
  static std::shared_ptr<ZQRecordPlayer> init(std::weak_ptr<ZQPlaybackModel> owner = {});
  virtual ~ZQRecordPlayer();
  // The engine the stream callbacks reach; held for as long as the caller
  // keeps it, so a newer engine's `init` never pulls it from under a
  // callback. Null before the first `init`.
  static std::shared_ptr<ZQRecordPlayer> current();
  // Tests: no engine receives the callbacks.
  static void resetCurrentForTests();

  // The owner, asked for its panes; written before the engine is current.
  std::weak_ptr<ZQPlaybackModel> playbackModel;
  // "true" while the fisheye bowl display is on; the screens set it, the
  // decoder threads read it.
  std::string isFishEyeBowlModel() const { return bowlModel_.load() ? "true" : "false"; }
  void setIsFishEyeBowlModel(const std::string &value) { bowlModel_.store(value == "true"); }
  std::atomic<uint64_t> captureNum{0};
  std::string recordStartTime;
  Pane soundRecordCell;
  std::atomic<bool> isStartAudio{false};
  PCMDataPlayer *audioPlayer();
  using PaneSet = QMTKLockedSet<Pane>;
  PaneSet &playbackCellSet() { return playbackCellSet_; }
  PaneSet &audioCellSet() { return audioCellSet_; }
  PaneSet &videoCellSet() { return videoCellSet_; }

  // The model's tests replace these two to script overlapping starts and
  // stops.
  virtual void startPlayBackWithRecordCellBean(const Pane &pane, const tagVEXTALTime &startTime,
                                               const Device &device);
  void startPlaybackWithPlaybackCell(const Pane &pane, const tagVEXTALTime &startTime,
                                     const tagVEXTALTime &endTime, const Device &device);
  virtual void stopPlayback(const Pane &pane);
  void openAudio(const Pane &pane);
  void stopAudio();
  // NO when the file could not be opened or the SDK refused to record.
  bool startRecordVideo(const Pane &pane);
  void stopRecordVideo(const Pane &pane);
  int32_t snapPictureWithWidth(int32_t width, int32_t hight, const uint8_t *disPlayData,
                               bool isHNVR, const std::vector<uint8_t> *bowlImage);
  void captureSectionPictureData(ZQPlayDataBean &data, bool isHNVR);
  void capturePictureData1ForSection(const tagVEXTALPictureData &picture, ZQPlayDataBean &data);
  void callbackVideoDataData(const tagVEXTALPictureData &picture, int32_t handleSDK2,
                             void *handleSDK3, void *handleVMS,
                             const tagTALVEXPictureDataV30 *hardDecode) override;
  void callbackAudioData(const tagVEXTALWaveData &wave, int32_t handleSDK2, void *handleSDK3,
                         void *handleVMS) override;
  std::vector<Pane> getPlayingCellList();
  std::vector<Pane> getCurrentCellList();
  // The owner's panes, all pages; empty without an owner.
  std::vector<Pane> getRecordCellList();
  static uint64_t timestampIntervalWithTimestamp(uint64_t a, uint64_t b) { return a - b; }
  void reset() { captureNum = 0; }

  // Steps the decoder-thread callbacks hand over (capture side): the VexTal
  // framed units written to a local recording (with the H.265 marker), and
  // the segment picture of a pane whose `hasSectionCopyYUV` is set.
  void framedVideoSDK2(int32_t handle, const VexTalFramedVideo &unit) override;
  void framedAudioSDK2(int32_t handle, const VexTalFramedAudio &unit) override;
  void sectionPictureStep(const Pane &pane, const tagVEXTALPictureData &picture,
                          const tagTALVEXPictureDataV30 *hardDecode);

  // The VexTal player's run message `code` for the stream `handle`: the
  // fisheye marks, or a scrambled stream that cannot play, which is stopped
  // through the owner on a global queue (never on the player's thread).
  void playerRunMessage(int32_t handle, int32_t code) override;
  // Framed data of the platform (`vms`) or "SDK3" stream `handle`: the
  // recorded panes of that stream learn that it is H.265.
  void framedDataTalvex(void *handle, int32_t videoFormat, bool vms) override;

 private:
  // The pane's planes take the picture (Algorithm 6 step 4); NO when the
  // pane has no planes and the callback ends for every pane.
  bool copyPictureIntoPane(ZQRecordingViewDataBean &pane, const tagVEXTALPictureData &picture,
                           const tagTALVEXPictureDataV30 *hardDecode);

  std::atomic<bool> bowlModel_{false};
  PaneSet playbackCellSet_, audioCellSet_, videoCellSet_;
  std::unique_ptr<PCMDataPlayer> audioPlayer_;
  std::mutex audioPlayerLock_;
};

}  // namespace zq_playback
