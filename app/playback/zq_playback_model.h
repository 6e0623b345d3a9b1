#pragma once
// The playback model's interface, as the engine and the playback screens
// call it: the pane list and selection, the record queries, the start and
// stop of each pane's stream, the playback controls routed by the device's
// path, month search, snapshot bursts and the remembered panes.
// `ZQRecordManager` (zq_record_manager.h) is the model; the screens' tests
// install fakes of their own.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/vextal_time.h"
#include "app/foundation/zq_find_data.h"
#include "app/playback/zq_recording_view_data_bean.h"

namespace zq_playback {

class ZQRecordPlayer;

class ZQPlaybackModel {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  using Panes = std::vector<Pane>;
  using Channel = ZQRecordingViewDataBean::Channel;
  using Device = ZQRecordingViewDataBean::Device;
  using Date = ZQRecordingViewDataBean::Date;

  virtual ~ZQPlaybackModel() = default;

  virtual std::shared_ptr<ZQRecordPlayer> player() = 0;

  // Panes and selection.
  virtual Panes getRecordCellList() = 0;
  virtual Panes getCurrentPageCellList() = 0;
  virtual int32_t getCurrentPageNum() = 0;
  virtual Pane getSelectRecordCell() = 0;
  virtual int64_t getSelectIndex() = 0;
  virtual int64_t getIndex(const Pane &pane) = 0;
  virtual int64_t getStuffCellNum() = 0;
  virtual Panes getPlayingCellList() = 0;
  virtual std::vector<Channel> channelListFromCellList(const Panes &panes) = 0;
  virtual bool selectRecordCellWithIndex(int64_t index) = 0;
  virtual void exchangeLiveCellAtIndex(int64_t i, int64_t j) = 0;
  virtual void deleteVideoCellWithIndex(int64_t index) = 0;
  virtual Panes sortRecordCellList(const Panes &panes, int32_t model) = 0;
  virtual void recordCellLongTimeNoTouch(bool flag) = 0;
  virtual int64_t screenModel() = 0;
  virtual void setScreenModel(int64_t n) = 0;
  virtual int64_t oldRecordIndexPath() = 0;  // item shown as selected
  virtual void setOldRecordIndexPath(int64_t item) = 0;
  virtual void addRecordCellListWithChannelInfoList(const std::vector<Channel> &channels,
                                                    const std::string &selectTime,
                                                    bool isSingleChannel, int64_t index) = 0;
  virtual void resetRecordCellBean(const Pane &pane, const std::string &selectTime) = 0;
  virtual void clearNoPermissionChlRecordCellList() = 0;

  // Queries and the start and stop of streams.
  using CompletionBlock = std::function<void(const Pane &)>;
  virtual void setPlayBackCompletionBlock(CompletionBlock block) = 0;
  // The screen's time line as the search window reads it: the points the
  // screen's width spans and `halfHourWidth` (points per `gradutionState`
  // minutes). The model asks it on its queue threads, and may outlive the
  // screen: the block reads a record of its own, not the view.
  struct TimeLineWidths {
    double screenWidth = 0, halfHourWidth = 0;
  };
  using TimeLineBlock = std::function<TimeLineWidths()>;
  virtual void setTimeLineView(TimeLineBlock timeLine) = 0;
  virtual void startQueryRecordWithArray(const Panes &panes) = 0;
  virtual void queryVideoRecordWithCellBean(const Pane &pane) = 0;
  using ListBlock = std::function<void(const ZQFindData::List &)>;
  virtual void checkRecordsWithPlaybackCell(const Pane &pane, Date selectDate, Date startDate,
                                            Date endDate, bool isNeedSetPragress,
                                            ListBlock compBlock) = 0;
  // The record-list query's own window check (no seek).
  virtual void checkRecordListWithPlaybackCell(const Pane &pane, Date selectDate, Date startDate,
                                               Date endDate, ListBlock completed) = 0;
  virtual void startPlayWithRecordCellBean(const Pane &pane) = 0;
  virtual void stopPlayWithRecordCellBean(const Pane &pane) = 0;
  virtual void stopRecordWithArray(const Panes &panes) = 0;
  virtual void playbackListControl_Stop(const Panes &panes) = 0;
  virtual void stopSoundAndRecordWithArray(const Panes &panes) = 0;
  virtual void startPlayOfflineChannelWithDevice(const Device &device,
                                                 const std::string &selectTime) = 0;
  // The pane's stream ended without being asked, `code` naming its cause
  // (app/codes/zq_stream_fault_codes.h); main thread. One the network or
  // the device cut is tried again by itself at live view's pauses, from the
  // time the pane had reached; any other stops the pane, which shows the
  // code.
  virtual void streamEndedOnPane(const Pane &pane, int32_t code) = 0;

  // Playback controls, by the device's path; synchronous.
  virtual void playbackControl_SetSpeed(const Channel &channel, int64_t speed) = 0;
  virtual void playbackControl_Pause(const Channel &channel) = 0;
  virtual void playbackControl_Resume(const Channel &channel) = 0;
  virtual bool playbackControl_SetProgress(const Channel &channel, const tagVEXTALTime &time) = 0;
  virtual tagVEXTALTime playbackControl_GetProgess(const Channel &channel,
                                                   const std::function<void(bool)> &compBlock) = 0;

  // Month search, snapshots, remembered panes.
  virtual std::vector<int32_t> searchMonthRecord(const Pane &pane, int32_t year, int32_t month) = 0;
  virtual int32_t captureNum() = 0;
  virtual void setCaptureNum(int32_t n) = 0;
  virtual void favoritesCurrentCellList() = 0;
  virtual void clearCellList() = 0;
  virtual void clearNoFavoritesCellList() = 0;
  virtual void reloadHistoryCellList() = 0;
  virtual int32_t getFavoritesScreenNumber() = 0;
  virtual int32_t tempFavoritesChannelNum() = 0;

  // Navigation and panels: a flag per pane, in pane order, for the channel
  // picker: a record holding only the device id and channel index of the
  // pane's channel (a blank record for an empty pane).
  virtual std::vector<Channel> channelFlagListFromRecordCellList() = 0;

  // pictures: the snapshot burst of one pane.
  // The pane view's fisheye bowl picture as JPEG bytes (empty: none); the
  // model runs it on the main queue.
  using BowlImageBlock = std::function<std::vector<uint8_t>()>;
  // 1 when the last picture was saved, else 0; on the main queue.
  using CaptureBlock = std::function<void(int32_t result)>;
  // Takes `readCaptureNum` pictures of the pane on a global queue, each
  // copied into `snapDisplayData` (`snapDisplayBytes` long) and written as
  // a JPEG, and counts `captureNum` down; the caller sets `captureNum`
  // first and starts no burst while it is 1 or more.
  virtual void capturePictureWithrecordCell(const Pane &pane, BowlImageBlock selectCell,
                                            uint8_t *snapDisplayData, size_t snapDisplayBytes,
                                            CaptureBlock compBlock) = 0;

  // streams: one frame at `time`, by the device's path; false with the
  // path's error left in `lastErrorCode` and `lastSectionErrorCode`.
  virtual bool playbackControl_PlaySingleFrame(const Channel &channel,
                                               const tagVEXTALTime &time) = 0;

  // segment playing search: the recordings of the pane's channel in
  // [start, end] in time order, searched by the record-list query on the
  // calling thread (blocking while the device answers).
  virtual ZQFindData::List queryRecordListWithPlaybackCell(const Pane &pane, Date startDate,
                                                           Date endDate) = 0;

  // search: the playing time of the selected pane and its records; one
  // rule for the model and the screens' fakes (zq_record_manager_search.cpp).
  // The segment the selected pane plays at `time`: the first that holds it
  // inside (its `selectTime` set to `time`), else the first starting at or
  // after it, else the last; none for an empty list.
  virtual std::shared_ptr<ZQFindData> getFindDataWithSelectTime(const tagVEXTALTime &time);
  // Merges new records into the selected pane's `videoRecordList`: the list
  // stays in start order and a record already listed (same start and stop)
  // is not added again.
  virtual void getVideoRecordListWithNewList(const ZQFindData::List &newList);
  // Whether a segment covers the date, both ends included.
  static bool inRecordList(const ZQFindData::List &list, Date selectDate);
  // The record printed unpadded ("%i-%i-%i %i:%i:%i") and read as a time
  // text; none when it is no date.
  static std::optional<Date> getDateWithTime(const tagVEXTALTime &time);
};

}  // namespace zq_playback
