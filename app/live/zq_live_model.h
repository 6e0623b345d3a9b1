#pragma once
// The model behind the live view screen: the panes of the grid in display
// order, pages of `screenModel` panes, the selected pane, binding channels
// to panes, changing the pane count and rotating; starting and stopping the
// panes' streams on the four device paths through two one-shot reconciler
// threads and an operation queue; snapshots, local recording, the pane whose
// sound is heard, and the alarm output. The stream callbacks
// (zq_live_callbacks.h) find their panes through the current model.
//
// app/cloud and app/shell know the model only through their seam
// (`::ZQLiveModel` of zq_login_services.h); this is the class behind it. The
// favourites reach the panes through `ZQLiveFavoritesPanes`.
//
// Threads: every operation but the stream bodies and the thumbnail step runs
// on the main thread. Lock order: `playLock` before the pane lists' own
// locks; a pane's `lock` before a channel's `streamLock`. `playLock` is never
// held during a facade call.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/panes/zq_video_screen_modes.h"
#include "app/cloud/zq_login_services.h"
#include "app/files/pcm_data_player.h"
#include "app/foundation/qmtk_save_mutable_array.h"
#include "app/foundation/zq_alarm_out_bean.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/panes/zq_live_cell_bean.h"
#include "app/live/zq_live_favorites.h"
#include "platform/foundation/dispatch.h"

namespace zq_live {

// The device manager's devices and channels as the favourites look them up.
ZQLiveFavoritesDevices &appLiveFavoritesDevices();

class ZQLiveModel : public ::ZQLiveModel, public ZQLiveFavoritesPanes {
 public:
  using Cell = std::shared_ptr<ZQLiveCellBean>;
  using Cells = std::vector<Cell>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  using Channels = std::vector<Channel>;

  // --- creation (panes side)

  // A live model of `screenModel` empty panes; it becomes the current live
  // model, and the shared preview model is made if it does not exist yet.
  static std::shared_ptr<ZQLiveModel> initWithScreenModel(int32_t screenModel);
  // The preview model of the process: one pane, no start or stop lists, no
  // lock or player; it only receives pictures for a one-channel preview.
  static std::shared_ptr<ZQLiveModel> sharedInstance();
  // The live model made last (nullptr before the first).
  static std::shared_ptr<ZQLiveModel> currentLiveModel();
  // Tests: forgets the current and the preview model.
  static void resetForTests();

  ~ZQLiveModel() override;
  void initCellList() override;

  // The video screens' landscape mode (app/panes/zq_video_screen_modes.h),
  // set by the screens.
  static bool landScreen();
  static void setLandScreen(bool landScreen);

  // --- fields

  std::atomic<int32_t> screenModelValue{1};
  std::atomic<bool> cachePageFlag{false};
  QMTKSaveMutableArray<ZQLiveCellBean> startLiveCellList;
  QMTKSaveMutableArray<ZQLiveCellBean> livingCellList;
  std::atomic<bool> isStartAudio{false};
  std::atomic<int32_t> captureNum{0};
  // Run on the operation's thread when the selected pane's start succeeds.
  std::function<void()> startLiveSucessInFocusCellBlock;
  std::atomic<int64_t> oldIndexPath{0};  // item of the selected pane
  int64_t userDefinedWidth = 0, userDefinedHeight = 0, userDefinedFrameRate = 0,
          userDefinedBitRate = 0, userDefinedMaxFrameRate = 0, userDefinedMaxBitRate = 0;
  std::string recordStartTime;
  // The preview model has none.
  std::unique_ptr<PCMDataPlayer> player;
  std::mutex playLock;

  std::string isFishEyeBowlModel() const;  // "true" or "false"
  void setIsFishEyeBowlModel(const std::string &value);
  Cell soundCellBean() const;
  void setSoundCellBean(Cell cell);
  Cell selectLiveCell() const;  // unchecked
  void setSelectLiveCell(Cell cell);
  bool isPreviewModel() const { return isPreview_; }

  // --- the pane list and pages

  QMTKSaveMutableArray<ZQLiveCellBean> &liveCellListArray() { return liveCellList_; }
  Cells getLiveCellList() const;
  int64_t getCurrentPageNum();
  int64_t getPageCount() const;
  Cells getCurrentPageCellList() const override;
  void getCurrentPageCellListWithArray(Cells &out) const;
  Cells getCachePageCellList();
  void clearCachePageCellList();
  void setSelectLiveCellWithPageNum(int64_t page);
  bool jumpNextPage(int64_t page);

  bool selectLiveCellWithIndex(int64_t item);
  int64_t getSelectIndex();
  Cell getSelectLiveCell();
  bool selectLiveCellIsDemo();
  int32_t getSelectLiveCellDVRType();
  bool saveSelectLiveCellLiveStream(int32_t streamType);

  void bindLiveCellWithChannelInfo(const Channel &channel, int64_t item);
  void bindChannelInfo(const Channel &channel, int64_t startIndex);
  void addLiveCellListWithChannelInfoList(const Channels &channels, bool clearCache);
  void exchangeLiveCellAtIndex(int64_t a, int64_t b);
  void deleteVideoCellWithIndex(int64_t item);

  int64_t getStuffCellNum() const;
  Cells getAllStuffCell() const;
  Cells getPlayingCellList() const;
  static Channels channelListFromCellList(const Cells &cells);
  Channels channelFlagListFromLiveCellList() const;
  static Cells firstArray(const Cells &a, const Cells &subSecondArray);

  Cells updateScreenWithNewModel(int32_t newModel, bool isLandScreen);
  static Cells sortLiveCellListWithModel(const Cells &list, int32_t model);
  static Cells sortLiveCellListWithNewModel(const Cells &list, int32_t model);
  static Cells sortLiveCellListWithlandModel(const Cells &list, int32_t model);

  // The favourites over these panes (created with the model).
  ZQLiveFavorites &favorites();
  ZQFavoritesDao::Group currentFavorites() const;
  bool cancelCurrentFavorites();

  // --- ZQLiveFavoritesPanes and app/cloud's seam

  int32_t screenModel() const override { return screenModelValue.load(); }
  void setScreenModel(int32_t panes) override { screenModelValue.store(panes); }
  std::vector<Cell> liveCellList() const override { return getLiveCellList(); }
  void resetObjectsFromArray(std::vector<Cell> cells) override;
  bool isLandScreen() const override { return landScreen(); }
  void updateScreenWithLandScreen(bool landScreen, int32_t screenModel) override;
  void clearAutoFavorites() override;
  void clearTempFavorites() override;
  void favoritesCurrentCellList2AutoFavorites() override;
  // Picks the pane that holds the channel picked when the panes were last
  // stored as the automatic group; false when no pane holds it.
  bool selectPaneOfStoredPick();
  void endStreamsBeforeSdkCleanup() override;

  // --- starting and stopping streams

  void startLiveWithArray(const Cells &cells);
  void stopLiveWithArray(const Cells &cells);
  void startCurrentPageCell();
  void stopCurrentPageCell() override;
  void startLivePlayManage();
  static void markChannelLivingState(bool living, const Cells &cells);
  void restartLiveWithSuccess(std::function<void()> block);
  // The same for any pane (its own retry icon); `block` runs on the
  // operation's thread when the start succeeded.
  void restartCell(const Cell &cell, std::function<void()> block);
  // A pane's stream ended by itself with `code` (as the pane shows it): the
  // pane stops and shows it. One the network or the device cut is tried
  // again (zq_live_stream_retry.h) while the pane stays wanted, and the pane
  // reconnects until a start succeeds.
  void streamEndedOnCell(const Cell &cell, int32_t code);
  // The panes of a device that dropped out reconnect; their tries wait for
  // the device's new login, which restarts them.
  void reconnectCellsOfDevice(const Device &device);
  static bool isReconnecting(const Cell &cell);
  void restartOfflineChannelWithDevice(const Device &device);
  void updatePreviewErrorWithDevice(const Device &device);
  void stopCellListWithDevice(const Device &device);
  void liveCellLongTimeNoTouch(bool flag);
  static int32_t autoChangeLiveStreamWithScreenNum(int32_t screenNum, const Channel &channel);

  void addStartOperationToAsyncLiveQueueWithLiveCell(const Cell &cell);
  void addStopOperationToAsyncLiveQueueWithLiveCell(const Cell &cell);
  void doStartLiveWithCell(const Cell &cell);
  void doStopLiveWithCell(const Cell &cell);
  void startLiveWithChannel(const Channel &channel, const Device &device);
  void stopLiveWithChannel(const Channel &channel, const Device &device, const Cell &cell);
  static void startLiveChooseSDKWithChannel(const Channel &channel, const Device &device);
  static void stopLiveChooseSDKWithChannel(const Channel &channel, const Device &device);
  static bool switchStartLiveChooseSDKWithChannel(const Channel &channel, const Device &device);
  static void switchStopLiveChooseSDKWithChannel(const Channel &channel, const Device &device,
                                                 int32_t stopSDK2Handle, void *SDK3orVMSHandle);
  // Tests: waits until both reconcilers and every queued operation ended;
  // NO after `seconds`.
  bool waitUntilIdle(double seconds);

  // --- capture, local recording, sound, alarm output

  // Returns 1 (or YES) on success; NO / -1 when the file cannot be written.
  // Whether the snapshots' and recordings' folder has no room left, so
  // that a failed snapshot or recording says the disk is full.
  static bool saveFolderIsFull();
  int32_t snapPictureWithWidth(int32_t width, int32_t height, const uint8_t *disPlayData,
                               bool isHNVR, const std::vector<uint8_t> *bowlImageJpeg);
  static void cameraThumPictureDataWithLiveCell(ZQLiveCellBean &cell);
  static std::string timeLocal();  // "yyyy-MM-dd-HH-mm-ss-SSS"
  // NO when the selected pane has no channel or its writer did not open.
  bool startRecording();
  void stopRecording();
  // The same for one pane, selected or not (its recording met a full disk).
  void stopRecordingOfCell(const Cell &cell);
  void stopRecordWithArray(const Cells &cells);
  void stopSoundAndRecordWithArray(const Cells &cells);
  void startAudio();
  void startAudioCallPhone();
  void stopAudio() override;
  Channel stopOrNoVoiceIntercomWithArray(const std::vector<Cell> &current,
                                         const std::vector<Channel> &newList) override;
  // False when the device refused the output or there is none to write.
  bool setAlarmOutWithAlarmBean(const ZQAlarmOutBean &alarm);

  // --- panes side, tests: each start and stop request the pane operations
  // would hand to the streams side, in order (`start` false for a stop);
  // while it is set the requests go here instead, so that no stream thread
  // changes the panes under a test.
  std::function<void(bool start, const Cells &cells)> paneStreamRequestsForTests;

 private:
  // panes side: the pane operations' way to the streams side
  void requestStartLive(const Cells &cells);
  void requestStopLive(const Cells &cells);

  explicit ZQLiveModel(bool preview, int32_t screenModel);
  void liveStartThreadBody();
  void liveStopThreadBody();
  platform::OperationQueue &asyncLiveQueue();
  // streams side: the tries of a pane that reconnects
  void scheduleReconnect(const Cell &cell);
  void tryReconnect(const Cell &cell, const Channel &channel);
  void noteStartOutcome(const Cell &cell);
  static void endReconnect(const Cell &cell);
  // Pending tries find the model gone through it.
  const std::shared_ptr<int> life_ = std::make_shared<int>(0);

  const bool isPreview_;
  QMTKSaveMutableArray<ZQLiveCellBean> liveCellList_;
  mutable std::mutex fieldsLock_;  // the shared_ptr and string fields below
  Cell selectLiveCell_;
  Cell soundCellBean_;
  std::string isFishEyeBowlModel_ = "false";
  Cells cachePageCellList_;
  std::unique_ptr<ZQLiveFavorites> favorites_;
  std::mutex queueLock_;
  std::unique_ptr<platform::OperationQueue> asyncLiveQueue_;
  std::atomic<bool> liveStartThreadRunning_{false};
  std::atomic<bool> liveStopThreadRunning_{false};

  // --- streams side: the work in flight (reconcilers, queued operations,
  // restarts of the selected pane) that waitUntilIdle waits for.
  void streamsWorkBegan();
  void streamsWorkEnded();
  std::mutex streamsIdleLock_;
  std::condition_variable streamsIdle_;
  int32_t streamsInFlight_ = 0;
  // The queued operations of each pane run one after another, in the order
  // the reconcilers queued them (the head runs); panes run in parallel.
  void queuePaneOperation(const Cell &cell, std::function<void()> operation);
  void runPaneOperationHead(const Cell &cell);
  std::mutex paneOperationsLock_;
  std::map<const ZQLiveCellBean *, std::deque<std::function<void()>>> paneOperations_;
};

}  // namespace zq_live
