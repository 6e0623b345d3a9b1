#pragma once
// The screen tests' and shots' playback model: four panes with a selection
// and pages, a device's recordings that the window queries answer from, a
// play position and a month's days it reports, and a list of what the
// screen asked it, in order ("stopRecord 0,1", "seek 1 2024-3-10 10:00:00",
// "exchange 0 3", ...; panes by their index at the time). It selects,
// pages, exchanges and empties panes as the model does: an exchange keeps
// the selected record selected, only a pane of the current page can be
// emptied, and clearing the list empties every pane. Nothing reaches a
// device. No test framework in here: the shots use it too.

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/foundation/zq_find_data.h"
#include "app/foundation/zq_public_util.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_record_player.h"
#include "app/playback/zq_recording_view_data_bean.h"

namespace recordings_view_test {

// A recording from `start` to `stop` of record type `type`.
inline std::shared_ptr<ZQFindData> segment(zq_playback::ZQPlaybackModel::Date start,
                                           zq_playback::ZQPlaybackModel::Date stop,
                                           int32_t type = 5) {
  auto s = std::make_shared<ZQFindData>();
  s->setStartTime(ZQPublicUtil::getGregorianTimeStructWithDate(start));
  s->setStopTime(ZQPublicUtil::getGregorianTimeStructWithDate(stop));
  s->fileType = type;
  return s;
}

class RecordingModel : public zq_playback::ZQPlaybackModel {
 public:
  // What one addRecordCellListWithChannelInfoList was handed.
  struct Added {
    std::vector<Channel> channels;
    std::string time;
    bool single = false;
    int64_t index = 0;
  };

  RecordingModel() {
    for (int i = 0; i < 4; ++i) panes_.push_back(emptyPane());
  }

  // ---- what the tests set and read
  ZQFindData::List deviceRecords;             // what the window queries find
  std::optional<tagVEXTALTime> progress;      // the play position; none: the read fails
  std::vector<int32_t> monthDays;             // the month search's answer
  std::optional<std::thread::id> stopThread;  // where the last pane stop ran
  // Runs first in each segment window query, on the query's thread: a test
  // holds a search there while the screen goes.
  std::function<void()> beforeQuery;
  std::vector<Added> added;
  TimeLineBlock timeLineView;

  std::vector<std::string> calls() const {
    std::lock_guard<std::mutex> g(lock_);
    return calls_;
  }
  void clearCalls() {
    std::lock_guard<std::mutex> g(lock_);
    calls_.clear();
  }
  // The calls that begin with `prefix`.
  std::vector<std::string> asked(const std::string &prefix) const {
    std::vector<std::string> out;
    for (const std::string &c : calls())
      if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
    return out;
  }
  // How many calls were the operation `word` (the first word of each).
  int count(const std::string &word) const {
    int n = 0;
    for (const std::string &c : calls()) n += c.substr(0, c.find(' ')) == word;
    return n;
  }
  CompletionBlock completion() const {
    std::lock_guard<std::mutex> g(lock_);
    return completion_;
  }
  // Pane `index` holds `channel`, playing from `selectDate` when given.
  Pane bind(size_t index, const Channel &channel, std::optional<Date> selectDate = std::nullopt) {
    const Pane pane = panes()[index];
    pane->channelInfo = channel;
    pane->cellStatus = channel ? 1 : 0;
    if (selectDate) {
      pane->selectDate = *selectDate;
      pane->selectTime = ZQPublicUtil::getGregorianTimeStructWithDate(*selectDate);
    }
    return pane;
  }

  // ---- the model
  std::shared_ptr<zq_playback::ZQRecordPlayer> player() override { return player_; }
  Panes getRecordCellList() override { return panes(); }
  Panes getCurrentPageCellList() override {
    const Panes all = panes();
    const auto n = static_cast<size_t>(std::max<int64_t>(1, screenModel_));
    const size_t first = static_cast<size_t>(getCurrentPageNum()) * n;
    Panes out;
    for (size_t i = first; i < first + n && i < all.size(); ++i) out.push_back(all[i]);
    return out;
  }
  int32_t getCurrentPageNum() override {
    return screenModel_ ? static_cast<int32_t>(select_ / screenModel_) : 0;
  }
  Pane getSelectRecordCell() override {
    const Panes all = panes();
    return select_ < static_cast<int64_t>(all.size()) ? all[static_cast<size_t>(select_)] : nullptr;
  }
  int64_t getSelectIndex() override { return select_; }
  int64_t getIndex(const Pane &pane) override {
    const Panes all = panes();
    const auto at = std::find(all.begin(), all.end(), pane);
    return at == all.end() ? 0 : at - all.begin();
  }
  int64_t getStuffCellNum() override {
    int64_t n = 0;
    for (const Pane &p : panes()) n += p->cellStatus.load() == 1;
    return n;
  }
  Panes getPlayingCellList() override {
    Panes out;
    for (const Pane &p : getCurrentPageCellList())
      if (p->isPlaying()) out.push_back(p);
    return out;
  }
  std::vector<Channel> channelListFromCellList(const Panes &list) override {
    std::vector<Channel> out;
    for (const Pane &p : list)
      if (p && p->cellStatus.load() == 1 && p->channelInfo) out.push_back(p->channelInfo);
    return out;
  }
  bool selectRecordCellWithIndex(int64_t index) override {
    if (index < 0 || index >= static_cast<int64_t>(panes().size())) return false;
    select_ = index;
    return true;
  }
  // The records change places; the selected record stays selected.
  void exchangeLiveCellAtIndex(int64_t i, int64_t j) override {
    note("exchange " + std::to_string(i) + " " + std::to_string(j));
    {
      std::lock_guard<std::mutex> g(lock_);
      std::swap(panes_[static_cast<size_t>(i)], panes_[static_cast<size_t>(j)]);
    }
    if (select_ == i)
      select_ = j;
    else if (select_ == j)
      select_ = i;
  }
  void deleteVideoCellWithIndex(int64_t index) override {
    const int64_t n = std::max<int64_t>(1, screenModel_);
    if (index / n != getCurrentPageNum()) return;
    note("delete " + std::to_string(index));
    std::lock_guard<std::mutex> g(lock_);
    panes_[static_cast<size_t>(index)] = emptyPane();
  }
  Panes sortRecordCellList(const Panes &list, int32_t model) override {
    Panes out;
    for (size_t k = 0; k < list.size(); ++k) {
      const auto i = ZQPublicUtil::sortLiveIndexWithScreenModel(static_cast<int64_t>(k), model);
      if (i >= 0 && static_cast<size_t>(i) < list.size())
        out.push_back(list[static_cast<size_t>(i)]);
    }
    return out;
  }
  void recordCellLongTimeNoTouch(bool flag) override {
    for (const Pane &p : getPlayingCellList()) p->isLongTimeNoTouch = flag;
  }
  int64_t screenModel() override { return screenModel_; }
  void setScreenModel(int64_t n) override { screenModel_ = n; }
  int64_t oldRecordIndexPath() override { return oldIndex_; }
  void setOldRecordIndexPath(int64_t item) override { oldIndex_ = item; }
  void addRecordCellListWithChannelInfoList(const std::vector<Channel> &channels,
                                            const std::string &selectTime, bool isSingleChannel,
                                            int64_t index) override {
    note("add " + std::to_string(index));
    {
      std::lock_guard<std::mutex> g(lock_);
      added.push_back({channels, selectTime, isSingleChannel, index});
    }
    int64_t position =
        isSingleChannel ? ZQPublicUtil::sortLiveIndexWithScreenModel(index, 4) : index;
    for (const Channel &c : channels) {
      bool held = false;
      for (const Pane &p : panes()) held = held || (p->channelInfo && p->channelInfo->isSame(*c));
      if (held) continue;
      for (; position < 4; ++position) {
        const Pane p =
            panes()[static_cast<size_t>(ZQPublicUtil::sortLiveIndexWithScreenModel(position, 4))];
        if (p->cellStatus.load() != 0) continue;
        p->cellStatus = 1;
        p->channelInfo = c;
        resetPane(p, selectTime);
        break;
      }
    }
  }
  void resetRecordCellBean(const Pane &pane, const std::string &selectTime) override {
    note("reset " + std::to_string(getIndex(pane)));
    resetPane(pane, selectTime);
  }
  void clearNoPermissionChlRecordCellList() override { note("clearNoPermission"); }
  void setPlayBackCompletionBlock(CompletionBlock block) override {
    std::lock_guard<std::mutex> g(lock_);
    completion_ = std::move(block);
  }
  void setTimeLineView(TimeLineBlock view) override { timeLineView = std::move(view); }
  void startQueryRecordWithArray(const Panes &list) override {
    note("startQuery " + indexes(list));
  }
  void queryVideoRecordWithCellBean(const Pane &pane) override {
    note("queryVideo " + std::to_string(getIndex(pane)));
    const Date at = pane->selectDate.value_or(0);
    pane->videoRecordList.resetObjectsFromArray(found(pane->queryRangeStartDate.value_or(at - 7200),
                                                      pane->queryRangeEndDate.value_or(at + 7200)));
  }
  void checkRecordsWithPlaybackCell(const Pane &pane, Date, Date startDate, Date endDate,
                                    bool isNeedSetPragress, ListBlock compBlock) override {
    note("check " + std::to_string(getIndex(pane)) + (isNeedSetPragress ? " YES" : " NO"));
    const ZQFindData::List list = found(startDate, endDate);
    pane->videoRecordList.resetObjectsFromArray(list);
    if (compBlock) compBlock(list);
  }
  void checkRecordListWithPlaybackCell(const Pane &pane, Date, Date startDate, Date endDate,
                                       ListBlock completed) override {
    note("checkList " + std::to_string(getIndex(pane)));
    const ZQFindData::List list = found(startDate, endDate);
    pane->videoRecordList.resetObjectsFromArray(list);
    if (completed) completed(list);
  }
  void startPlayWithRecordCellBean(const Pane &pane) override {
    note("start " + std::to_string(getIndex(pane)));
  }
  void stopPlayWithRecordCellBean(const Pane &pane) override {
    {
      std::lock_guard<std::mutex> g(lock_);
      stopThread = std::this_thread::get_id();
    }
    note("stop " + std::to_string(getIndex(pane)));
  }
  void stopRecordWithArray(const Panes &list) override { note("stopRecord " + indexes(list)); }
  void playbackListControl_Stop(const Panes &list) override { note("listStop " + indexes(list)); }
  void stopSoundAndRecordWithArray(const Panes &list) override {
    note("stopSound " + indexes(list));
  }
  void startPlayOfflineChannelWithDevice(const Device &device, const std::string &) override {
    note("offline " + (device ? device->deviceId() : std::string()));
  }
  void streamEndedOnPane(const Pane &pane, int32_t code) override {
    if (pane && pane->channelInfo)
      pane->channelInfo->previewInfoBean()->setLastRecordErrorCode(code);
    note("streamEnded " + indexes({pane}) + " " + std::to_string(code));
  }
  void playbackControl_SetSpeed(const Channel &c, int64_t speed) override {
    note("speed " + std::to_string(indexOf(c)) + " " + std::to_string(speed));
  }
  void playbackControl_Pause(const Channel &c) override {
    note("pause " + std::to_string(indexOf(c)));
  }
  void playbackControl_Resume(const Channel &c) override {
    note("resume " + std::to_string(indexOf(c)));
  }
  bool playbackControl_SetProgress(const Channel &c, const tagVEXTALTime &time) override {
    note("seek " + std::to_string(indexOf(c)) + " " +
         ZQPublicUtil::getDateStringWithTimeStruct(time));
    return seekSucceeds;
  }
  tagVEXTALTime playbackControl_GetProgess(const Channel &,
                                           const std::function<void(bool)> &compBlock) override {
    if (compBlock) compBlock(progress.has_value());
    return progress.value_or(tagVEXTALTime{});
  }
  std::vector<int32_t> searchMonthRecord(const Pane &, int32_t year, int32_t month) override {
    note("month " + std::to_string(year) + "-" + std::to_string(month));
    return monthDays;
  }
  int32_t captureNum() override { return 0; }
  void setCaptureNum(int32_t) override {}
  void favoritesCurrentCellList() override { note("favorites"); }
  void clearCellList() override {
    note("clearCells");
    emptyAll();
  }
  void clearNoFavoritesCellList() override {
    note("clearNoFavorites");
    emptyAll();
  }
  void reloadHistoryCellList() override { note("reloadHistory"); }
  int32_t getFavoritesScreenNumber() override {
    note("favoritesScreenNumber");
    return -1;
  }
  int32_t tempFavoritesChannelNum() override { return 0; }

  // ---- navigation and panels
  std::vector<Channel> channelFlagListFromRecordCellList() override {
    note("channelFlags");
    std::vector<Channel> out;
    for (const Pane &p : panes()) {
      auto flag = std::make_shared<ZQChannelInfoBean>();
      if (p->channelInfo) {
        flag->setDeviceId(p->channelInfo->deviceId());
        flag->channelDetailInfo()->setChannelIndex(
            p->channelInfo->channelDetailInfo()->channelIndex());
      }
      out.push_back(flag);
    }
    return out;
  }

  // pictures: the bursts asked for, each finished by the test.
  struct Capture {
    Pane pane;
    BowlImageBlock bowl;
    uint8_t *buffer = nullptr;
    size_t bytes = 0;
    CaptureBlock done;
  };
  std::vector<Capture> captures;
  void capturePictureWithrecordCell(const Pane &pane, BowlImageBlock selectCell, uint8_t *buffer,
                                    size_t bytes, CaptureBlock compBlock) override {
    note("capture " + std::to_string(getIndex(pane)));
    std::lock_guard<std::mutex> g(lock_);
    captures.push_back({pane, std::move(selectCell), buffer, bytes, std::move(compBlock)});
  }

  // streams: single frames, written down like the other controls.
  bool playbackControl_PlaySingleFrame(const Channel &c, const tagVEXTALTime &time) override {
    note("frame " + std::to_string(indexOf(c)) + " " +
         ZQPublicUtil::getDateStringWithTimeStruct(time));
    return true;
  }

  // segment playing search: the device's recordings in the window; "query
  // <pane> <start> <end>" (the window's times as texts).
  ZQFindData::List queryRecordListWithPlaybackCell(const Pane &pane, Date startDate,
                                                   Date endDate) override {
    if (beforeQuery) beforeQuery();
    note("query " + std::to_string(getIndex(pane)) + " " +
         ZQPublicUtil::getDateStringWithDate(startDate) + " " +
         ZQPublicUtil::getDateStringWithDate(endDate));
    return found(startDate, endDate);
  }
  // What a seek answers (a device without network refuses it).
  std::atomic<bool> seekSucceeds{true};

 private:
  static Pane emptyPane() { return std::make_shared<ZQRecordingViewDataBean>(); }
  Panes panes() const {
    std::lock_guard<std::mutex> g(lock_);
    return panes_;
  }
  void emptyAll() {
    std::lock_guard<std::mutex> g(lock_);
    for (Pane &p : panes_) p = emptyPane();
  }
  void note(const std::string &call) {
    std::lock_guard<std::mutex> g(lock_);
    calls_.push_back(call);
  }
  std::string indexes(const Panes &list) {
    std::string out;
    for (const Pane &p : list) out += (out.empty() ? "" : ",") + std::to_string(getIndex(p));
    return out;
  }
  int64_t indexOf(const Channel &c) {
    const Panes all = panes();
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i]->channelInfo == c) return static_cast<int64_t>(i);
    return -1;
  }
  void resetPane(const Pane &pane, const std::string &selectTime) {
    pane->selectDate = ZQPublicUtil::getDateWithGregorianDateString(selectTime);
    if (pane->selectDate) {
      pane->queryRangeStartDate = *pane->selectDate - 7200;
      pane->queryRangeEndDate = *pane->selectDate + 7200;
    }
  }
  ZQFindData::List found(Date start, Date end) const {
    ZQFindData::List out;
    for (const auto &s : deviceRecords)
      if (s->startDate && s->stopDate && *s->stopDate > start && *s->startDate < end)
        out.push_back(s);
    return out;
  }

  mutable std::mutex lock_;
  Panes panes_;
  std::vector<std::string> calls_;
  int64_t select_ = 0, screenModel_ = 4, oldIndex_ = 0;
  CompletionBlock completion_;
  std::shared_ptr<zq_playback::ZQRecordPlayer> player_ =
      std::make_shared<zq_playback::ZQRecordPlayer>();
};

}  // namespace recordings_view_test
