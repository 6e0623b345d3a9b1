#pragma once
// Tests: a playback model that keeps four panes and writes down what the
// screen asks of it, by operation name, with the channels and times it was
// handed. It reaches no device; channels go to the panes from the item
// given, one each.

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/playback/zq_record_manager.h"

namespace recordings_view_test {

class RecordingsModelFake : public zq_playback::ZQRecordManager {
 public:
  struct Added {
    std::vector<Channel> channels;
    std::string time;
    bool single = false;
    int64_t index = 0;
  };

  RecordingsModelFake() {
    for (int i = 0; i < 4; ++i) panes_.push_back(std::make_shared<ZQRecordingViewDataBean>());
  }

  int count(const std::string &what) const {
    std::lock_guard<std::mutex> g(m_);
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), what));
  }
  std::vector<std::string> calls() const {
    std::lock_guard<std::mutex> g(m_);
    return calls_;
  }
  void clearCalls() {
    std::lock_guard<std::mutex> g(m_);
    calls_.clear();
  }
  std::vector<Added> added;
  std::vector<Panes> stopped;  // each stopRecordWithArray's panes
  std::vector<Device> restarted;
  void *timeLineView = nullptr;
  int64_t selected = 0;

  // Binds `channel` to pane `i` as the model would.
  void bind(int64_t i, const Channel &channel) {
    panes_[i]->channelInfo = channel;
    panes_[i]->cellStatus = channel ? 1 : 0;
  }
  const Panes &panes() const { return panes_; }

  std::shared_ptr<zq_playback::ZQRecordPlayer> player() override { return nullptr; }

  Panes getRecordCellList() override { return panes_; }
  Panes getCurrentPageCellList() override { return panes_; }
  int32_t getCurrentPageNum() override { return 0; }
  Pane getSelectRecordCell() override { return panes_[selected]; }
  int64_t getSelectIndex() override { return selected; }
  int64_t getIndex(const Pane &pane) override {
    auto it = std::find(panes_.begin(), panes_.end(), pane);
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
    note("selectRecordCellWithIndex");
    if (index < 0 || index >= 4) return false;
    selected = index;
    return true;
  }
  void exchangeLiveCellAtIndex(int64_t, int64_t) override { note("exchangeLiveCellAtIndex"); }
  void deleteVideoCellWithIndex(int64_t) override { note("deleteVideoCellWithIndex"); }
  Panes sortRecordCellList(const Panes &panes, int32_t) override { return panes; }
  void recordCellLongTimeNoTouch(bool) override { note("recordCellLongTimeNoTouch"); }
  int64_t screenModel() override { return screenModel_; }
  void setScreenModel(int64_t n) override { screenModel_ = n; }
  int64_t oldRecordIndexPath() override { return selected; }
  void setOldRecordIndexPath(int64_t item) override { selected = item; }
  void addRecordCellListWithChannelInfoList(const std::vector<Channel> &channels,
                                            const std::string &selectTime, bool isSingleChannel,
                                            int64_t index) override {
    note("addRecordCellListWithChannelInfoList");
    added.push_back({channels, selectTime, isSingleChannel, index});
    for (size_t i = 0; i < channels.size() && index + static_cast<int64_t>(i) < 4; ++i)
      bind(index + static_cast<int64_t>(i), channels[i]);
  }
  void resetRecordCellBean(const Pane &, const std::string &) override {
    note("resetRecordCellBean");
  }
  void clearNoPermissionChlRecordCellList() override { note("clearNoPermissionChlRecordCellList"); }

  void setPlayBackCompletionBlock(CompletionBlock) override {}
  void setTimeLineView(void *view) override { timeLineView = view; }
  void startQueryRecordWithArray(const Panes &) override { note("startQueryRecordWithArray"); }
  void queryVideoRecordWithCellBean(const Pane &) override { note("queryVideoRecordWithCellBean"); }
  void checkRecordsWithPlaybackCell(const Pane &, Date, Date, Date, bool, ListBlock) override {
    note("checkRecordsWithPlaybackCell");
  }
  void checkRecordListWithPlaybackCell(const Pane &, Date, Date, Date, ListBlock) override {
    note("checkRecordListWithPlaybackCell");
  }
  void startPlayWithRecordCellBean(const Pane &) override { note("startPlayWithRecordCellBean"); }
  void stopPlayWithRecordCellBean(const Pane &) override { note("stopPlayWithRecordCellBean"); }
  void stopRecordWithArray(const Panes &panes) override {
    note("stopRecordWithArray");
    stopped.push_back(panes);
  }
  void playbackListControl_Stop(const Panes &) override { note("playbackListControl_Stop"); }
  void stopSoundAndRecordWithArray(const Panes &) override { note("stopSoundAndRecordWithArray"); }
  void startPlayOfflineChannelWithDevice(const Device &device, const std::string &) override {
    note("startPlayOfflineChannelWithDevice");
    restarted.push_back(device);
  }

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
  void favoritesCurrentCellList() override { note("favoritesCurrentCellList"); }
  void clearCellList() override {
    note("clearCellList");
    for (int64_t i = 0; i < 4; ++i) bind(i, nullptr);
  }
  void clearNoFavoritesCellList() override {
    note("clearNoFavoritesCellList");
    for (int64_t i = 0; i < 4; ++i) bind(i, nullptr);
  }
  void reloadHistoryCellList() override { note("reloadHistoryCellList"); }
  int32_t getFavoritesScreenNumber() override {
    note("getFavoritesScreenNumber");
    return -1;
  }
  int32_t tempFavoritesChannelNum() override { return 0; }

 private:
  void note(const std::string &what) {
    std::lock_guard<std::mutex> g(m_);
    calls_.push_back(what);
  }
  mutable std::mutex m_;
  std::vector<std::string> calls_;
  Panes panes_;
  int64_t screenModel_ = 4;
};

}  // namespace recordings_view_test
