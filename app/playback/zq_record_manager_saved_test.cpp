// The playback model's saved pane set in the favourites tables, read back
// with the sqlite3 tool: one temporary playback group and a row per bound
// pane, the panes brought back where they stood, what a restore leaves
// out, a device's new stream type, and the set deleted through the seam
// the launch and the sign-out use.
#include <gtest/gtest.h>

#include "app/playback/zq_record_manager.h"
#include "app/playback/zq_record_manager_saved_seam.h"
#include "app/playback/zq_record_player_test_support.h"
#include "app/system/zq_channel_info_manger.h"

namespace {

using namespace record_player_test;
using Widths = zq_playback::ZQPlaybackModel::TimeLineWidths;

class RecordManagerSaved : public RecordPlayerTest {
 protected:
  void SetUp() override {
    RecordPlayerTest::SetUp();
    manager_->setTimeLineView([] { return Widths{375, 100}; });  // 6,750 s across
  }
  void TearDown() override {
    ZQChannelInfoManger::sharedInstance().channelInfoList().removeAllObjects();
    RecordPlayerTest::TearDown();
  }

  std::string sql(const std::string &query) { return favorites_.sql(query); }

  // A channel the channel list knows; without `right` it may not be played
  // back.
  Channel known(const std::string &deviceId, int32_t index, bool right = true) {
    Channel c = live_model_test::LiveModelTest::channel(deviceId, index);
    c->channelDetailInfo()->setChannelName("CH " + std::to_string(index));
    if (!right) {
      c->channelDetailInfo()->setDVRType(1);
      c->setPermission(1);  // live view only
    }
    ZQChannelInfoManger::sharedInstance().addOrUpdateChannelInfo(c);
    return c;
  }
  // Pane `i` holds `c`, playing from `time`.
  Pane hold(size_t i, const Channel &c, const std::string &time) {
    Pane pane = manager_->getRecordCellList().at(i);
    pane->channelInfo = c;
    pane->cellStatus = 1;
    manager_->resetRecordCellBean(pane, time);
    return pane;
  }
  // A saved set written as the tables hold it: rows of (channel, cellIndex).
  void storeSet(int32_t screenNumber, const std::vector<std::pair<int32_t, int32_t>> &rows) {
    auto group = std::make_shared<ZQFavoritesBean>();
    group->recordScreenNumber = screenNumber;
    ASSERT_TRUE(favorites_.groups.insertRecordTempFavorites(group));
    std::vector<ZQFavoritesChannelDao::Channel> list;
    for (const auto &[channel, cellIndex] : rows) {
      auto row = std::make_shared<ZQFavoritesChannelBean>();
      row->deviceId = "dev";
      row->channelIndex = channel;
      row->cellIndex = cellIndex;
      row->cellStatus = 1;
      row->currentSpeed = 9;
      row->gradutionState = 30;
      list.push_back(row);
    }
    ASSERT_TRUE(favorites_.channels.insertFavoritesChannelList(list, *group));
  }
  // The channel index each pane shows, 0 for none.
  std::vector<int32_t> shown() {
    std::vector<int32_t> out;
    for (const Pane &p : manager_->getRecordCellList())
      out.push_back(p->channelInfo ? p->channelInfo->channelDetailInfo()->channelIndex() : 0);
    return out;
  }
};

TEST_F(RecordManagerSaved, ASaveWritesOneGroupAndARowPerBoundPaneInDisplayOrder) {
  manager_->favoritesCurrentCellList();  // nothing bound: nothing saved
  EXPECT_EQ(sql("SELECT count(*) FROM ZQFavorites"), "0\n");

  std::vector<Pane> panes;
  for (int32_t i = 0; i < 4; ++i)
    panes.push_back(hold(static_cast<size_t>(i), known("dev", i + 1), "2024-06-15 08:00:00"));
  panes[1]->currentSpeed = 11;
  panes[1]->gradutionState = 10;
  panes[1]->channelInfo->previewInfoBean()->setRecordingStreamType(1);
  panes[1]->channelInfo->setCurrentRecordListTpye(6);
  manager_->favoritesCurrentCellList();
  manager_->favoritesCurrentCellList();  // a second save replaces the first
  EXPECT_EQ(sql("SELECT temp, favoritesName, recordScreenNumber, currentPage FROM ZQFavorites"),
            "3|JQViewRecordTemp|4|0\n");
  EXPECT_EQ(sql("SELECT cellIndex FROM ZQFavoritesChannel ORDER BY rowid"), "0\n2\n1\n3\n");
  EXPECT_EQ(sql("SELECT count(*) FROM ZQFavoritesChannel c JOIN ZQFavorites g ON g.rowid = c.fid"),
            "4\n");
  EXPECT_EQ(sql("SELECT channelIndex, channelName, deviceId, recordingStreamType, currentSpeed, "
                "gradutionState, cellStatus, recordType FROM ZQFavoritesChannel "
                "WHERE cellIndex = 2"),
            "2|CH 2|dev|1|11|10|1|6\n");
  // The play time and the span the time line shows around it: 6,750 s at
  // 30 minutes a graduation, 2,250 s at 10.
  const auto rows = favorites_.channels.queryFavoritesChannelByFavoritesId(
      favorites_.groups.queryRecordTempFavorites()->rowid);
  ASSERT_EQ(rows.size(), 4u);
  using std::chrono::system_clock;
  const auto seconds = [](const YYDate &d) {
    return static_cast<double>(system_clock::to_time_t(*d));
  };
  EXPECT_EQ(seconds(rows[0]->selectTime), dateOf("2024-06-15 08:00:00"));
  EXPECT_EQ(seconds(rows[0]->recordStartDate), dateOf("2024-06-15 08:00:00") - 3375);
  EXPECT_EQ(seconds(rows[0]->recordEndDate), dateOf("2024-06-15 08:00:00") + 3375);
  EXPECT_EQ(seconds(rows[1]->recordStartDate), dateOf("2024-06-15 08:00:00") - 1125);
  EXPECT_EQ(manager_->tempFavoritesChannelNum(), 4);

  // Emptied panes leave the last set as it was.
  manager_->clearNoFavoritesCellList();
  manager_->waitUntilQueuesAreIdle();
  manager_->favoritesCurrentCellList();
  EXPECT_EQ(manager_->tempFavoritesChannelNum(), 4);
}

TEST_F(RecordManagerSaved, ClearingSavesThenEmptiesAndARestoreBringsThePanesBack) {
  manager_->selectRecordCellWithIndex(2);
  EXPECT_EQ(manager_->getFavoritesScreenNumber(), -1);
  EXPECT_EQ(manager_->getSelectIndex(), 2);  // nothing selected without a set

  Channel a = known("dev", 1), b = known("dev", 2);
  hold(0, a, "2024-06-15 10:30:00");
  Pane p3 = hold(3, b, "2024-06-15 07:15:00");
  p3->currentSpeed = 8;
  p3->gradutionState = 10;
  p3->isRecording = true;
  b->setCurrentRecordListTpye(4);
  manager_->clearCellList();
  manager_->waitUntilQueuesAreIdle();
  EXPECT_EQ(manager_->getStuffCellNum(), 0);
  EXPECT_FALSE(p3->isRecording.load());
  EXPECT_EQ(manager_->tempFavoritesChannelNum(), 2);
  b->setCurrentRecordListTpye(1);

  manager_->reloadHistoryCellList();
  EXPECT_EQ(shown(), (std::vector<int32_t>{1, 0, 0, 2}));
  const Pane back = manager_->getRecordCellList()[3];
  EXPECT_EQ(back->channelInfo, b);
  EXPECT_EQ(back->cellStatus.load(), 1u);
  EXPECT_EQ(*back->selectDate, dateOf("2024-06-15 07:15:00"));
  EXPECT_EQ(timeText(back->selectTime), "2024-6-15 07:15:00");
  EXPECT_EQ(*back->queryRangeStartDate, dateOf("2024-06-15 07:15:00") - 1125);
  EXPECT_EQ(*back->queryRangeEndDate, dateOf("2024-06-15 07:15:00") + 1125);
  EXPECT_EQ(back->currentSpeed.load(), 8);
  EXPECT_EQ(back->gradutionState.load(), 10);
  EXPECT_EQ(b->currentRecordListTpye(), 4);
  // The saved page's pane is selected.
  manager_->selectRecordCellWithIndex(2);
  EXPECT_EQ(manager_->getFavoritesScreenNumber(), 4);
  EXPECT_EQ(manager_->getSelectIndex(), 0);
}

TEST_F(RecordManagerSaved, ARestoreLeavesOutWhatItCannotPlaceOrPlay) {
  known("dev", 1);
  known("dev", 2, false);
  known("dev", 3);
  struct Case {
    const char *what;
    int32_t screenNumber;
    std::vector<std::pair<int32_t, int32_t>> rows;  // (channel, cellIndex)
    std::vector<int32_t> shown;
  };
  const Case cases[] = {
      // Channel 2 may not be played back, channel 9 is gone, cellIndex 5
      // lies past four panes.
      {"a playback set of four", 4, {{1, 0}, {2, 1}, {3, 5}, {9, 3}}, {1, 0, 0, 0}},
      {"its second page", 4, {{1, 0}, {3, 5}}, {1, 0, 0, 0}},
      // Without a pane count the rows' order places them: the third row
      // lands at display position 2, pane 1.
      {"a group without a pane count", 0, {{1, 0}, {2, 1}, {3, 5}, {9, 3}}, {1, 3, 0, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    zq_playback::ZQRecordManager::clearRecordTempFavorites();
    storeSet(c.screenNumber, c.rows);
    manager_->reloadHistoryCellList();
    EXPECT_EQ(shown(), c.shown);
  }
  // Without a set nothing changes.
  zq_playback::ZQRecordManager::clearRecordTempFavorites();
  const auto before = manager_->getRecordCellList();
  manager_->reloadHistoryCellList();
  EXPECT_EQ(manager_->getRecordCellList(), before);
  EXPECT_TRUE(logged("Reset cells with favorites=>The incoming parameter is empty"));
  EXPECT_EQ(manager_->getFavoritesScreenNumber(), -1);
}

TEST_F(RecordManagerSaved, ADevicesStreamTypeChangesInPlaceAndTheSeamDeletesTheSet) {
  hold(0, known("dev", 1), "2024-06-15 10:30:00");
  hold(1, known("other", 1), "2024-06-15 10:30:00");
  for (const Pane &p : manager_->getRecordCellList())
    if (p->channelInfo) p->channelInfo->previewInfoBean()->setRecordingStreamType(2);
  manager_->favoritesCurrentCellList();
  zq_playback::ZQRecordManager::updateHistoryCellListLiveStreamType2AutoFavorites(1, "dev");
  EXPECT_EQ(sql("SELECT deviceId, recordingStreamType FROM ZQFavoritesChannel ORDER BY rowid"),
            "dev|1\nother|2\n");
  // What the launch's last background step and the sign-out call.
  zq_playback::zqRecordManagerSavedSeam()->clearRecordTempFavorites();
  EXPECT_EQ(sql("SELECT count(*) FROM ZQFavorites; SELECT count(*) FROM ZQFavoritesChannel"),
            "0\n0\n");
  EXPECT_EQ(manager_->tempFavoritesChannelNum(), 0);
  // Without a set both do nothing.
  zq_playback::ZQRecordManager::updateHistoryCellListLiveStreamType2AutoFavorites(1, "dev");
  zq_playback::ZQRecordManager::clearRecordTempFavorites();
  EXPECT_EQ(sql("SELECT count(*) FROM ZQFavoritesChannel"), "0\n");
}

}  // namespace
