#pragma once
// A playback model of four panes for the recordings screen's grid tests and
// shots: it selects, pages, exchanges and empties panes as the model does
// (an exchange keeps the selected record selected; only a pane of the
// current page can be emptied, and an empty pane of speed 9 takes its
// place) and writes down the streams it is asked to stop and start. It
// reaches no device.

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/playback/zq_record_manager.h"
#include "app/playback/zq_record_player.h"

namespace recordings_grid_test {

using Pane = zq_playback::ZQRecordManager::Pane;
using Panes = zq_playback::ZQRecordManager::Panes;

class GridModel : public zq_playback::ZQRecordManager {
 public:
  struct Call {
    std::string what;  // "stop", "start", "stopArray", "queryArray", "delete", "exchange"
    Panes panes;
  };

  GridModel() {
    for (int i = 0; i < 4; ++i) panes_.push_back(freshPane());
  }

  std::vector<Call> calls() const {
    std::lock_guard<std::mutex> g(m_);
    return calls_;
  }
  void clearCalls() {
    std::lock_guard<std::mutex> g(m_);
    calls_.clear();
  }
  CompletionBlock completion() const {
    std::lock_guard<std::mutex> g(m_);
    return completion_;
  }

  std::shared_ptr<zq_playback::ZQRecordPlayer> player() override { return player_; }

  Panes getRecordCellList() override { return panes_; }
  Panes getCurrentPageCellList() override {
    const int64_t first = getCurrentPageNum() * screenModel_;
    return Panes(panes_.begin() + first, panes_.begin() + first + screenModel_);
  }
  int32_t getCurrentPageNum() override { return static_cast<int32_t>(selected_ / screenModel_); }
  Pane getSelectRecordCell() override { return panes_[selected_]; }
  int64_t getSelectIndex() override { return selected_; }
  int64_t getIndex(const Pane &pane) override {
    const auto it = std::find(panes_.begin(), panes_.end(), pane);
    return it == panes_.end() ? -1 : it - panes_.begin();
  }
  int64_t getStuffCellNum() override {
    return std::count_if(panes_.begin(), panes_.end(),
                         [](const Pane &p) { return p->cellStatus.load() != 0; });
  }
  Panes getPlayingCellList() override { return {}; }
  std::vector<Channel> channelListFromCellList(const Panes &panes) override {
    std::vector<Channel> out;
    for (const Pane &p : panes)
      if (p->channelInfo) out.push_back(p->channelInfo);
    return out;
  }
  bool selectRecordCellWithIndex(int64_t index) override {
    if (index < 0 || index >= static_cast<int64_t>(panes_.size())) return false;
    selected_ = index;
    return true;
  }
  // The records change places; the selected record stays selected.
  void exchangeLiveCellAtIndex(int64_t i, int64_t j) override {
    note("exchange", {panes_[i], panes_[j]});
    std::swap(panes_[i], panes_[j]);
    if (selected_ == i)
      selected_ = j;
    else if (selected_ == j)
      selected_ = i;
  }
  // Only a pane of the current page goes; an empty one of speed 9 takes
  // its place.
  void deleteVideoCellWithIndex(int64_t index) override {
    if (index / screenModel_ != getCurrentPageNum()) return;
    note("delete", {panes_[index]});
    panes_[index] = freshPane();
  }
  Panes sortRecordCellList(const Panes &panes, int32_t) override { return panes; }
  void recordCellLongTimeNoTouch(bool) override {}
  int64_t screenModel() override { return screenModel_; }
  void setScreenModel(int64_t n) override { screenModel_ = n == 1 ? 1 : 4; }
  int64_t oldRecordIndexPath() override { return oldIndexPath_; }
  void setOldRecordIndexPath(int64_t item) override { oldIndexPath_ = item; }
  void addRecordCellListWithChannelInfoList(const std::vector<Channel> &, const std::string &, bool,
                                            int64_t) override {}
  void resetRecordCellBean(const Pane &, const std::string &) override {}
  void clearNoPermissionChlRecordCellList() override {}

  void setPlayBackCompletionBlock(CompletionBlock block) override {
    std::lock_guard<std::mutex> g(m_);
    completion_ = std::move(block);
  }
  void setTimeLineView(void *) override {}
  void startQueryRecordWithArray(const Panes &panes) override { note("queryArray", panes); }
  void queryVideoRecordWithCellBean(const Pane &) override {}
  void checkRecordsWithPlaybackCell(const Pane &, Date, Date, Date, bool, ListBlock) override {}
  void checkRecordListWithPlaybackCell(const Pane &, Date, Date, Date, ListBlock) override {}
  void startPlayWithRecordCellBean(const Pane &pane) override { note("start", {pane}); }
  void stopPlayWithRecordCellBean(const Pane &pane) override { note("stop", {pane}); }
  void stopRecordWithArray(const Panes &panes) override { note("stopArray", panes); }
  void playbackListControl_Stop(const Panes &) override {}
  void stopSoundAndRecordWithArray(const Panes &) override {}
  void startPlayOfflineChannelWithDevice(const Device &, const std::string &) override {}

  void playbackControl_SetSpeed(const Channel &, int64_t) override {}
  void playbackControl_Pause(const Channel &) override {}
  void playbackControl_Resume(const Channel &) override {}
  bool playbackControl_SetProgress(const Channel &, const tagVEXTALTime &) override { return true; }
  tagVEXTALTime playbackControl_GetProgess(const Channel &,
                                           const std::function<void(bool)> &) override {
    return {};
  }

  std::vector<int32_t> searchMonthRecord(const Pane &, int32_t, int32_t) override { return {}; }
  int32_t captureNum() override { return 1; }
  void setCaptureNum(int32_t) override {}
  void favoritesCurrentCellList() override {}
  void clearCellList() override {}
  void clearNoFavoritesCellList() override {}
  void reloadHistoryCellList() override {}
  int32_t getFavoritesScreenNumber() override { return 4; }
  int32_t tempFavoritesChannelNum() override { return 0; }

 private:
  static Pane freshPane() {
    auto pane = std::make_shared<ZQRecordingViewDataBean>();
    pane->currentSpeed = 9;
    return pane;
  }
  void note(const char *what, Panes panes) {
    std::lock_guard<std::mutex> g(m_);
    calls_.push_back({what, std::move(panes)});
  }

  mutable std::mutex m_;
  std::vector<Call> calls_;
  CompletionBlock completion_;
  Panes panes_;
  int64_t selected_ = 0;
  int64_t oldIndexPath_ = 0;
  int64_t screenModel_ = 4;
  std::shared_ptr<zq_playback::ZQRecordPlayer> player_ =
      std::make_shared<zq_playback::ZQRecordPlayer>();
};

}  // namespace recordings_grid_test
