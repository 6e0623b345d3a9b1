#pragma once
// The playback model of the playback screens: four panes, selection and
// pages, channels bound into panes, each pane's records searched around its
// selected time and its stream started and stopped under its channel's
// stream lock and state, the playback controls routed by the device's path,
// month search, snapshot bursts and the saved pane set. The newest model is
// the process's current one.
//
// One file per concern:
// - zq_record_manager.cpp: life, pane list, selection and pages;
// - zq_record_manager_search.cpp: binding, the search window, the segment
//   and moment to play, the window checks;
// - zq_record_manager_streams.cpp: each pane's start and stop, the queues;
// - zq_record_manager_controls.cpp: the playback controls by path;
// - zq_record_manager_pictures.cpp: month search and snapshot bursts;
// - zq_record_manager_retry.cpp: the panes whose cut stream is tried again;
// - zq_record_manager_saved.cpp: the saved pane set.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/qmtk_save_mutable_array.h"
#include "app/foundation/zq_favorites_bean.h"
#include "app/foundation/zq_favorites_channel_bean.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_record_query.h"
#include "platform/foundation/dispatch.h"

class ZQFavoritesDao;
class ZQFavoritesChannelDao;

namespace zq_playback {

class ZQRecordManager : public ZQPlaybackModel,
                        public std::enable_shared_from_this<ZQRecordManager> {
 public:
  static constexpr int32_t kQueueWidth = 4;

  // A new model with its engine (now the one the stream callbacks reach),
  // its record search and four empty panes; it becomes the process's
  // current model.
  static std::shared_ptr<ZQRecordManager> create();
  ~ZQRecordManager() override;

  // A new empty pane: no channel, speed 9, an empty segment and list.
  static Pane newEmptyPane();
  void initRecordCellList();
  // Tests: waits until the three queues have run what they hold.
  void waitUntilQueuesAreIdle();

  std::shared_ptr<ZQRecordPlayer> player() override { return player_; }

  Panes getRecordCellList() override;
  Panes getCurrentPageCellList() override;
  int32_t getCurrentPageNum() override;
  Pane getSelectRecordCell() override;
  int64_t getSelectIndex() override;
  int64_t getIndex(const Pane &pane) override;
  int64_t getStuffCellNum() override;
  Panes getPlayingCellList() override;
  std::vector<Channel> channelListFromCellList(const Panes &panes) override;
  bool selectRecordCellWithIndex(int64_t index) override;
  void exchangeLiveCellAtIndex(int64_t i, int64_t j) override;
  void deleteVideoCellWithIndex(int64_t index) override;
  Panes sortRecordCellList(const Panes &panes, int32_t model) override;
  void recordCellLongTimeNoTouch(bool flag) override;
  int64_t screenModel() override;
  void setScreenModel(int64_t n) override;
  int64_t oldRecordIndexPath() override;
  void setOldRecordIndexPath(int64_t item) override;
  void addRecordCellListWithChannelInfoList(const std::vector<Channel> &channels,
                                            const std::string &selectTime, bool isSingleChannel,
                                            int64_t index) override;
  void resetRecordCellBean(const Pane &pane, const std::string &selectTime) override;
  void clearNoPermissionChlRecordCellList() override;

  void setPlayBackCompletionBlock(CompletionBlock block) override;
  void setTimeLineView(TimeLineBlock timeLine) override;
  void startQueryRecordWithArray(const Panes &panes) override;
  void queryVideoRecordWithCellBean(const Pane &pane) override;
  void checkRecordsWithPlaybackCell(const Pane &pane, Date selectDate, Date startDate, Date endDate,
                                    bool isNeedSetPragress, ListBlock compBlock) override;
  void checkRecordListWithPlaybackCell(const Pane &pane, Date selectDate, Date startDate,
                                       Date endDate, ListBlock completed) override;
  void startPlayWithRecordCellBean(const Pane &pane) override;
  void stopPlayWithRecordCellBean(const Pane &pane) override;
  void stopRecordWithArray(const Panes &panes) override;
  void playbackListControl_Stop(const Panes &panes) override;
  void stopSoundAndRecordWithArray(const Panes &panes) override;
  void startPlayOfflineChannelWithDevice(const Device &device,
                                         const std::string &selectTime) override;
  void streamEndedOnPane(const Pane &pane, int32_t code) override;

  void playbackControl_SetSpeed(const Channel &channel, int64_t speed) override;
  void playbackControl_Pause(const Channel &channel) override;
  void playbackControl_Resume(const Channel &channel) override;
  bool playbackControl_SetProgress(const Channel &channel, const tagVEXTALTime &time) override;
  tagVEXTALTime playbackControl_GetProgess(const Channel &channel,
                                           const std::function<void(bool)> &compBlock) override;

  std::vector<int32_t> searchMonthRecord(const Pane &pane, int32_t year, int32_t month) override;
  int32_t captureNum() override;
  void setCaptureNum(int32_t n) override;
  void favoritesCurrentCellList() override;
  void clearCellList() override;
  void clearNoFavoritesCellList() override;
  void reloadHistoryCellList() override;
  int32_t getFavoritesScreenNumber() override;
  int32_t tempFavoritesChannelNum() override;

  // Navigation and panels.
  std::vector<Channel> channelFlagListFromRecordCellList() override;

 private:
  ZQRecordManager();
  void setProgressAfterStart(const Pane &pane, const Device &device);
  void callCompletion(const Pane &pane);
  // retry: the panes that reconnect (zq_record_manager_retry.cpp).
  static void endReconnect(const Pane &pane);
  void scheduleReconnect(const Pane &pane);
  void reconnectAfterFailedStart_(const Pane &pane, uint64_t ticket);
  void tryReconnect(const Pane &pane, const Channel &channel);

  std::shared_ptr<ZQRecordPlayer> player_;
  QMTKSaveMutableArray<ZQRecordingViewDataBean> recordCellList_;
  std::mutex stateLock_;  // the fields below
  Pane selectRecordCell_;
  int64_t screenModel_ = 4;
  int64_t oldRecordIndexPath_ = 0;
  CompletionBlock completion_;
  TimeLineBlock timeLine_;
  std::mutex playLock_;
  platform::OperationQueue startPlaybackQueue_{kQueueWidth, "startPlaybackQueue"};
  platform::OperationQueue stopPlaybackQueue_{kQueueWidth, "stopPlaybackQueue"};
  platform::OperationQueue queryAndPlaybackQueue_{kQueueWidth, "queryAndPlaybackQueue"};

  // pictures: snapshot bursts.
 public:
  void capturePictureWithrecordCell(const Pane &pane, BowlImageBlock selectCell,
                                    uint8_t *snapDisplayData, size_t snapDisplayBytes,
                                    CaptureBlock compBlock) override;
  static constexpr double kCaptureGapSeconds = 0.5;

 private:
  // One burst on the calling thread; the last save's result.
  int32_t takeBurst_(const Pane &pane, const BowlImageBlock &selectCell, uint8_t *buffer,
                     size_t bytes);
  std::atomic<int32_t> captureNum_{0};

  // search: the record-list query, the time line's span, binding and the
  // segment to play.
 public:
  // A record-list query of a test's own, put before the first search
  // (none: a new real one).
  void setChecker(std::shared_ptr<ZQRecordQuery> checker);
  // The seconds the screen's width of the time line covers at a pane's
  // graduation (screen width × 60 × `gradutionState` / `halfHourWidth`);
  // before a time line is laid out, the first window's four hours.
  double screenSpanOfTime(int32_t gradutionState);
  // Binds the channel to the first empty pane from `startIndex` in display
  // order; false when every such pane is taken.
  bool bindChannelInfo(const Channel &channel, int64_t startIndex, const std::string &selectTime,
                       bool isSingleChannel);
  // The picked time text moved by the phone's and the device's daylight
  // saving (zq_record_start_time.h); the text itself when it is no date.
  static std::string getDstNowtimeWithselectTime(const std::string &selectTime,
                                                 const Device &device);
  // The segment the pane plays from its selected time; a time between two
  // segments moves the selected time on to the later one's start.
  static std::shared_ptr<ZQFindData> getFindDataWithRecordCellBean(const Pane &pane);

  // saved: the saved pane set, the temporary playback group of the
  // favourites tables ("JQViewRecordTemp") and a row per bound pane.
 public:
  // The app's favourites tables unless a test put its own (nullptr: the
  // app's again).
  static void useFavoritesStores(ZQFavoritesDao *groups, ZQFavoritesChannelDao *channels);
  // Deletes the saved set and its rows (launch, sign-out).
  static void clearRecordTempFavorites();
  // A device's new playback stream type in the saved set's rows.
  static void updateHistoryCellListLiveStreamType2AutoFavorites(int32_t streamType,
                                                                const std::string &deviceId);
  // A row per bound pane with a channel, in pane order, under the group.
  void saveChannelListWithFavorites(const ZQFavoritesBean &group);

  // streams: life, the current model, the single frame
 public:
  // A model over the given engine and record search, with four empty panes
  // and its three queues; not made current (tests give it an engine of
  // their own).
  static std::shared_ptr<ZQRecordManager> initWithPlayer(std::shared_ptr<ZQRecordPlayer> player,
                                                         std::shared_ptr<ZQRecordQuery> checker);
  // The model `create` made last, held until a newer one replaces it; the
  // device handle switch reaches the panes through it.
  static std::shared_ptr<ZQRecordManager> currentRecordManager();
  static void resetCurrentForTests();
  std::shared_ptr<ZQRecordQuery> checker() { return checker_; }
  // The speed argument every single-frame step passes.
  static constexpr int64_t kSingleFrameSpeed = 23;
  bool playbackControl_PlaySingleFrame(const Channel &channel, const tagVEXTALTime &time) override;

 private:
  std::shared_ptr<ZQRecordQuery> checker_;

  // segment playing search
 public:
  ZQFindData::List queryRecordListWithPlaybackCell(const Pane &pane, Date startDate,
                                                   Date endDate) override;
};

// Points the device handle switch's playback panes at the current model's.
void installRecordManagerNeighbours();

}  // namespace zq_playback
