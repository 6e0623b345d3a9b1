/*
 * Runs the favourites against a real database in a scratch folder, with in-memory panes and
 * devices in place of the live model and device manager. Tests fill the panes or store a group,
 * call the favourites, then look at three places: the resulting panes, the recorded calls and
 * toasts, and the tables as read by the sqlite3 command. Reading the tables from outside keeps an
 * error in the data access classes from hiding itself. Many expected indexes depend on the
 * reordering between list position and stored `cellIndex`, so a change to that mapping shows up in
 * several tests.
 */
#include "app/live/zq_live_favorites.h"

#include <gtest/gtest.h>

#include <map>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_storage_test_support.h"

namespace {

using Cell = ZQLiveFavorites::Cell;
using Channel = ZQLiveFavorites::Channel;

// Keeps the panes in a plain vector and notes the calls that replace, stop or lay them out, so
// tests can check their order. It has no paging: the current page is the whole list.
class FavPanes : public ZQLiveFavoritesPanes {
 public:
  int32_t model = 4;
  std::vector<Cell> cells;
  bool land = false;
  std::vector<std::string> calls;

  int32_t screenModel() const override { return model; }
  void setScreenModel(int32_t n) override { model = n; }
  std::vector<Cell> liveCellList() const override { return cells; }
  void resetObjectsFromArray(std::vector<Cell> c) override {
    cells = std::move(c);
    calls.push_back("reset");
  }
  bool isLandScreen() const override { return land; }
  void updateScreenWithLandScreen(bool l, int32_t n) override {
    calls.push_back("land " + std::to_string(l) + " " + std::to_string(n));
  }
  std::vector<Cell> getCurrentPageCellList() const override { return cells; }
  void stopCurrentPageCell() override { calls.push_back("stop"); }
  void stopAudio() override { calls.push_back("audio"); }
  // Leaves `model` new panes, as the interface asks, so a test can tell emptied panes from an
  // empty list.
  void initCellList() override {
    cells.clear();
    for (int i = 0; i < model; ++i) cells.push_back(std::make_shared<ZQLiveCellBean>());
    calls.push_back("init");
  }
  Channel stopOrNoVoiceIntercomWithArray(const std::vector<Cell> &,
                                         const std::vector<Channel> &next) override {
    return next.empty() ? nullptr : next.front();
  }
};

class FavDevices : public ZQLiveFavoritesDevices {
 public:
  std::map<std::string, std::shared_ptr<ZQDeviceInfoBean>> devices;
  std::map<std::pair<std::string, int32_t>, Channel> channels;
  std::vector<std::pair<std::string, int32_t>> lookups;

  std::shared_ptr<ZQDeviceInfoBean> deviceInfoByDeviceId(const std::string &id) override {
    auto it = devices.find(id);
    return it == devices.end() ? nullptr : it->second;
  }
  Channel channelInfoWithDeviceId(const std::string &id, int32_t index) override {
    // Noted before the search, so a lookup that finds nothing still shows which index was asked
    // for.
    lookups.emplace_back(id, index);
    auto it = channels.find({id, index});
    return it == channels.end() ? nullptr : it->second;
  }
  std::shared_ptr<ZQInVmsChannelInfoBean> inVmsChannelInfoBeanByVmsDeviceId(const std::string &,
                                                                            int32_t) override {
    return nullptr;
  }
  void addDevice(const std::string &id, int32_t type, const std::string &sdk) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    d->setCloudDeviceInfo(std::make_shared<ZQCloudDeviceInfoBean>());
    d->cloudDeviceInfo()->serialNumber = id;
    d->setDVRType(type);
    d->setSdkType(sdk);
    devices[id] = d;
  }
};

// Stream 2 is the default so that a test can tell a kept stream from 3, the value a restore falls
// back to.
Channel favChannel(const std::string &deviceId, int32_t index, int32_t stream = 2) {
  auto c = std::make_shared<ZQChannelInfoBean>();
  c->setDeviceId(deviceId);
  c->channelDetailInfo()->setChannelIndex(index);
  c->channelDetailInfo()->setChannelName("cam " + std::to_string(index));
  c->previewInfoBean()->setLiveStreamType(stream);
  return c;
}

// The members depend on their order: the database and settings are built from the scratch folder,
// the stores from the database, and the favourites from all of them. Destruction runs the other
// way round.
class LiveFavoritesTest : public ::testing::Test {
 protected:
  void SetUp() override { setQMTKPresenter(presenter_); }
  void TearDown() override { setQMTKPresenter(nullptr); }

  // Panes of `model` per page, `total` in all, channels at the given positions.
  void fill(int32_t model, int32_t total, const std::vector<int> &positions) {
    panes_.model = model;
    panes_.cells.clear();
    for (int i = 0; i < total; ++i) panes_.cells.push_back(std::make_shared<ZQLiveCellBean>());
    for (int p : positions) {
      // The channel index equals the list position, so a stored row shows which pane it came from
      // even after `cellIndex` is reordered.
      panes_.cells[p]->channelInfo = favChannel("dev", p);
      panes_.cells[p]->cellStatus = 1;
    }
  }
  std::string sql(const std::string &query) {
    // Columns come back joined by "|" and each row ends in a newline. The query sits inside double
    // quotes on a shell command line, so its own strings need single quotes.
    return foundation_test::ScratchFolder::run("sqlite3 '" + db_.path() + "' \"" + query + "\"");
  }
  // Stores a group directly, without going through the panes, so tests can use indexes and pane
  // counts that saving would not produce. Every group is named "g"; the duplicate check is in
  // favoritesWithName, not in this insert.
  ZQFavoritesDao::Group storedGroup(int32_t live, std::vector<ZQFavoritesChannelBean> rows) {
    auto g = std::make_shared<ZQFavoritesBean>();
    g->favoritesName = "g";
    g->liveScreenNumber = live;
    EXPECT_TRUE(groups_.insertFavorites(g));
    std::vector<ZQFavoritesChannelDao::Channel> list;
    for (auto &r : rows) {
      auto c = std::make_shared<ZQFavoritesChannelBean>();
      *c = r;
      list.push_back(c);
    }
    EXPECT_TRUE(channels_.insertFavoritesChannelList(list, *g));
    return g;
  }
  std::vector<std::string> toasts() {
    std::vector<std::string> out;
    for (auto &c : presenter_->calls()) out.push_back(c.text);
    return out;
  }

  ScratchStorage scratch_;
  ZQDataBase db_{scratch_.folder.path()};
  std::string user_ = "DefaultUID";
  ZQFavoritesDao groups_{db_, [this] { return user_; }};
  ZQFavoritesChannelDao channels_{db_};
  ZQAppStorage settings_{*scratch_.defaults};
  std::shared_ptr<QMTKRecordingPresenter> presenter_ = std::make_shared<QMTKRecordingPresenter>();
  FavPanes panes_;
  FavDevices devices_;
  ZQLiveFavorites fav_{panes_, devices_, {groups_, channels_, settings_}};
};

TEST_F(LiveFavoritesTest, SavedPanesComeBackAtTheirListPosition) {
  struct Case {
    int32_t model, total, position, cellIndex;
  };
  // With 9 panes, position 5 is row 1, column 2 counted from 0; swapped it is row 2, column 1, so
  // 7. With 12 panes, position 13 is offset 1 on the second page and becomes offset 3, so 15. The
  // last case has one pane per page, where nothing moves.
  const Case cases[] = {{6, 6, 1, 2}, {12, 24, 13, 15}, {4, 4, 1, 2}, {9, 9, 5, 7}, {1, 2, 1, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.model);
    fill(c.model, c.total, {c.position});
    const std::string name = "n" + std::to_string(c.model);
    ASSERT_TRUE(fav_.favoritesWithName(name));
    auto group = fav_.currentFavorites();
    ASSERT_TRUE(group);
    EXPECT_EQ(panes_.cells[c.position]->channelInfo->favorites(), group);
    EXPECT_EQ(sql("SELECT c.cellIndex, c.channelIndex, c.liveStreamType, g.liveScreenNumber "
                  "FROM ZQFavoritesChannel c JOIN ZQFavorites g ON g.rowid = c.fid "
                  "WHERE g.favoritesName = '" +
                  name + "'"),
              std::to_string(c.cellIndex) + "|" + std::to_string(c.position) + "|2|" +
                  std::to_string(c.model) + "\n");
    // No panes and a different pane count, so that what is checked below can only come from the
    // restore.
    panes_.cells.clear();
    panes_.model = 16;
    fav_.resetLiveCellWithFavorites(group);
    EXPECT_EQ(panes_.model, c.model);
    ASSERT_EQ(panes_.cells.size(), size_t(c.total));
    for (int i = 0; i < c.total; ++i)
      EXPECT_EQ(panes_.cells[i]->cellStatus.load(), i == c.position);
    EXPECT_EQ(panes_.cells[c.position]->liveIndex.load(), c.cellIndex);
  }
}

TEST_F(LiveFavoritesTest, ALiveGroupRestoresAsWholePagesOfItsPaneCount) {
  ZQFavoritesChannelBean a, b;
  a.deviceId = b.deviceId = "gone";
  // The higher index comes first, so the list must be sized by the largest index and not by the
  // last row. Index 9 needs 10 slots, which is 3 pages of 4.
  a.cellIndex = 9;
  b.cellIndex = 0;
  fav_.resetLiveCellWithFavorites(storedGroup(4, {a, b}));
  ASSERT_EQ(panes_.cells.size(), 12u);
  std::vector<int> held;
  for (size_t i = 0; i < panes_.cells.size(); ++i) {
    EXPECT_TRUE(panes_.cells[i]->isAutoChangeStream);
    if (panes_.cells[i]->cellStatus) held.push_back(int(i));
  }
  // Index 9 is the second pane of page 3; its rows and columns swap back.
  EXPECT_EQ(held, (std::vector<int>{0, 10}));
  EXPECT_EQ(settings_.maxLiveCounts, 2);
}

// Pane indexes come from the local database; a damaged one is left out
// rather than asking for billions of panes.
TEST_F(LiveFavoritesTest, RowsOutsideAnyPaneAreLeftOut) {
  ZQFavoritesChannelBean near, far, negative;
  near.deviceId = far.deviceId = negative.deviceId = "d";
  near.cellIndex = 5;
  far.cellIndex = 2147483647;
  negative.cellIndex = -3;
  // Only index 5 fits: 6 slots round up to 2 pages, 8 panes. The huge index stands first, so the
  // rows after it must still be restored.
  fav_.resetLiveCellWithFavorites(storedGroup(4, {far, near, negative}));
  ASSERT_EQ(panes_.cells.size(), 8u);
  int held = 0;
  for (auto &c : panes_.cells) held += c->cellStatus ? 1 : 0;
  EXPECT_EQ(held, 1);
  EXPECT_TRUE(panes_.cells[6]->cellStatus);  // index 5: page 2, second pane -> 6

  panes_.cells.clear();
  fav_.resetLiveCellWithFavorites(storedGroup(2147483647, {near}));
  EXPECT_TRUE(panes_.cells.empty());  // no such pane count: untouched
  // Without rows the pane count is clamped instead of refused, hence 1024 panes here and none
  // above.
  fav_.resetLiveCellWithFavorites(storedGroup(2147483647, {}));
  EXPECT_EQ(panes_.cells.size(), 1024u);
}

TEST_F(LiveFavoritesTest, AGroupWithoutRowsGivesItsPaneCountOfEmptyPanes) {
  for (bool land : {false, true}) {
    panes_.calls.clear();
    // In portrait the reset is the only call. In landscape the layout call follows it, since it
    // has to work on the new panes.
    panes_.land = land;
    panes_.model = 4;
    fav_.resetLiveCellWithFavorites(storedGroup(9, {}));
    EXPECT_EQ(panes_.model, 9);
    ASSERT_EQ(panes_.cells.size(), 9u);
    for (auto &c : panes_.cells) EXPECT_EQ(c->cellStatus.load(), 0u);
    const std::vector<std::string> expected =
        land ? std::vector<std::string>{"reset", "land 1 9"} : std::vector<std::string>{"reset"};
    EXPECT_EQ(panes_.calls, expected);
  }
}

TEST_F(LiveFavoritesTest, RestoredRowsFindTheirChannelAndStream) {
  devices_.addDevice("ipc2", 0, "SDK2");
  devices_.addDevice("ipc3", 0, "SDK3");
  devices_.addDevice("nvr", 1, "SDK3");
  devices_.addDevice("vms", 2, "VMSSDK");
  struct Case {
    std::string device, savedSdk;
    int32_t channelIndex, stream;
    int32_t lookedUp, restoredStream;
  };
  // The index moves only for device type 0 and only when the SDK type differs, so the recorder
  // saved on SDK2 and now on SDK3 still looks up 4. Streams 0 and 5 both restore as 3. The last
  // device is not in the list at all, so its row is used as it stands.
  const Case cases[] = {
      {"ipc3", "SDK2", 4, 0, 5, 3},  // an IPC saved on "SDK2", now on "SDK3"
      {"ipc2", "SDK3", 4, 5, 3, 3},  // and the other way round
      {"ipc2", "SDK2", 4, 1, 4, 1}, {"nvr", "SDK2", 4, 2, 4, 2},
      {"vms", "SDK2", 4, 2, 4, 2},  {"gone", "SDK2", 4, 2, 4, 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.device + " " + c.savedSdk);
    devices_.lookups.clear();
    ZQFavoritesChannelBean row;
    row.deviceId = c.device;
    row.sdkType = c.savedSdk;
    row.channelIndex = c.channelIndex;
    row.channelName = "saved";
    row.liveStreamType = c.stream;
    row.isSupportPTZ = true;
    row.isHNVRChannel = true;
    fav_.resetLiveCellWithFavorites(storedGroup(1, {row}));
    ASSERT_EQ(devices_.lookups.size(), 1u);
    EXPECT_EQ(devices_.lookups[0].second, c.lookedUp);
    ASSERT_EQ(panes_.cells.size(), 1u);
    auto channel = panes_.cells[0]->channelInfo;
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->previewInfoBean()->liveStreamType(), c.restoredStream);
    // Nothing is listed: the record is built from the row, as saved.
    EXPECT_EQ(channel->channelDetailInfo()->channelIndex(), c.channelIndex);
    EXPECT_EQ(channel->channelDetailInfo()->channelName(), "saved");
    EXPECT_TRUE(channel->channelDetailInfo()->isSupportPTZ());
    EXPECT_TRUE(channel->isHNVRChannel());
    EXPECT_EQ(channel->deviceId(), c.device);
  }
}

TEST_F(LiveFavoritesTest, AListedChannelTakesTheRowsStream) {
  auto listed = favChannel("cam", 0, 1);
  devices_.channels[{"cam", 0}] = listed;
  // `channelIndex` is left at its default, which has to match the 0 the channel is listed under.
  // The listed object itself must end up in the pane, changed in place, not a copy.
  ZQFavoritesChannelBean row;
  row.deviceId = "cam";
  row.liveStreamType = 2;
  row.isSupportPTZ = true;  // the device is not listed: the row's flag wins
  fav_.resetLiveCellWithFavorites(storedGroup(1, {row}));
  EXPECT_EQ(panes_.cells[0]->channelInfo, listed);
  EXPECT_EQ(listed->previewInfoBean()->liveStreamType(), 2);
  EXPECT_TRUE(listed->channelDetailInfo()->isSupportPTZ());
}

TEST_F(LiveFavoritesTest, NamingThePanes) {
  fill(4, 4, {});
  ASSERT_TRUE(fav_.favoritesWithName("empty"));  // stored without rows
  EXPECT_EQ(sql("SELECT favoritesName, liveScreenNumber, uid FROM ZQFavorites"),
            "empty|4|DefaultUID\n");
  EXPECT_EQ(sql("SELECT count(*) FROM ZQFavoritesChannel"), "0\n");
  auto first = fav_.currentFavorites();

  // The panes now hold a channel, so a save that went ahead in spite of the taken name would show
  // up in the tables.
  fill(4, 4, {0});
  EXPECT_FALSE(fav_.favoritesWithName("empty"));
  EXPECT_EQ(fav_.currentFavorites(), first);
  EXPECT_EQ(sql("SELECT count(*) FROM ZQFavorites"), "1\n");
  EXPECT_EQ(toasts(), (std::vector<std::string>{"收藏成功", "收藏名称已存在"}));
}

// When the group cannot be stored, nothing is written for its panes: no
// rows with `fid` 0 that would count as the temporary group's later.
TEST_F(LiveFavoritesTest, AFailedGroupInsertWritesNoRows) {
  // The trigger makes SQLite refuse every insert into the group table but leaves the channel table
  // open. No channel rows therefore means the code held them back, for the named, temporary and
  // automatic groups alike.
  fill(4, 4, {0, 3});
  sql("CREATE TRIGGER refuse BEFORE INSERT ON ZQFavorites BEGIN SELECT RAISE(ABORT, 'full'); "
      "END;");
  EXPECT_FALSE(fav_.favoritesWithName("mine"));
  EXPECT_EQ(toasts(), (std::vector<std::string>{"收藏失败"}));
  EXPECT_EQ(fav_.currentFavorites(), nullptr);
  fav_.favoritesCurrentCellList();
  fav_.favoritesCurrentCellList2AutoFavorites();
  EXPECT_EQ(sql("SELECT count(*) FROM ZQFavoritesChannel"), "0\n");
  EXPECT_EQ(fav_.tempFavoritesChannelNum(), 0);
}

TEST_F(LiveFavoritesTest, CloseAllAndRestore) {
  fill(4, 4, {});
  EXPECT_EQ(fav_.reloadHistoryCellList(), -1);  // no temporary group: panes as they were
  EXPECT_EQ(panes_.calls, std::vector<std::string>{});
  EXPECT_EQ(fav_.tempFavoritesChannelNum(), 0);

  fav_.clearCellList();  // nothing held: no temporary group
  EXPECT_EQ(panes_.calls, (std::vector<std::string>{"stop", "audio", "init"}));
  EXPECT_EQ(sql("SELECT count(*) FROM ZQFavorites"), "0\n");

  // Position 1 is stored as 2. Position 6 is offset 2 on the second page, which becomes offset 1,
  // so 5.
  fill(4, 8, {1, 6});
  fav_.clearCellList();
  EXPECT_EQ(fav_.tempFavoritesChannelNum(), 2);
  EXPECT_EQ(sql("SELECT g.favoritesName, g.temp, c.cellIndex FROM ZQFavorites g "
                "JOIN ZQFavoritesChannel c ON c.fid = g.rowid ORDER BY c.rowid"),
            "JQViewTemp|1|2\nJQViewTemp|1|5\n");
  // Position 2 is stored as 1. The restore below has to bring it back to pane 2 and the grid from
  // 16 panes to 4.
  fill(4, 4, {2});
  fav_.favoritesCurrentCellList();  // replaces the group and its rows
  EXPECT_EQ(fav_.tempFavoritesChannelNum(), 1);
  EXPECT_EQ(sql("SELECT count(*) FROM ZQFavoritesChannel"), "1\n");

  fill(16, 16, {});
  EXPECT_EQ(fav_.reloadHistoryCellList(), 4);
  EXPECT_EQ(panes_.model, 4);
  ASSERT_EQ(panes_.cells.size(), 4u);
  EXPECT_TRUE(panes_.cells[2]->cellStatus);

  ZQLiveFavorites::clearTempFavorites({groups_, channels_, settings_});
  EXPECT_EQ(sql("SELECT count(*) FROM ZQFavorites; SELECT count(*) FROM ZQFavoritesChannel"),
            "0\n0\n");
}

TEST_F(LiveFavoritesTest, LeavingWithEmptyPanesKeepsThePaneCount) {
  // The automatic save has no check for held panes, so it stores a group with a pane count of 9
  // and no rows. The restore then takes the path for groups without rows.
  fill(9, 9, {});
  fav_.favoritesCurrentCellList2AutoFavorites();
  fill(4, 4, {0});
  EXPECT_EQ(fav_.reloadHistoryCellList4AutoFavorites(), 9);
  EXPECT_EQ(panes_.model, 9);
  ASSERT_EQ(panes_.cells.size(), 9u);
  for (auto &c : panes_.cells) EXPECT_FALSE(c->cellStatus);
  EXPECT_FALSE(fav_.getFavoritesButtonStates());
}

TEST_F(LiveFavoritesTest, LiveViewComesBackOnTheStreamsItLeftWith) {
  fill(4, 4, {0, 1});
  // Two different streams, neither of them the fallback 3, so a restore that applied one stream to
  // all panes would fail.
  panes_.cells[0]->channelInfo->previewInfoBean()->setLiveStreamType(1);  // chosen
  panes_.cells[1]->channelInfo->previewInfoBean()->setLiveStreamType(2);
  fav_.favoritesCurrentCellList2AutoFavorites();
  fill(1, 1, {});
  EXPECT_EQ(fav_.reloadHistoryCellList4AutoFavorites(), 4);
  ASSERT_EQ(panes_.cells.size(), 4u);
  std::vector<int32_t> streams;
  for (const auto &c : panes_.cells) {
    if (!c->cellStatus) continue;
    streams.push_back(c->channelInfo->previewInfoBean()->liveStreamType());
    EXPECT_FALSE(c->isAutoChangeStream) << "the pane count's stream would replace it";
  }
  EXPECT_EQ(streams, (std::vector<int32_t>{1, 2}));
}

TEST_F(LiveFavoritesTest, TheButtonIsLitWhenTheAutomaticGroupCameFromTheShownOne) {
  fill(4, 4, {0});
  ASSERT_TRUE(fav_.favoritesWithName("shown"));
  auto shown = fav_.currentFavorites();

  fav_.favoritesCurrentCellList2AutoFavorites();  // no shown group yet
  EXPECT_FALSE(fav_.getFavoritesButtonStates());

  // From here on saved rows carry the shown group's row id. The automatic group has to be saved
  // again, because the rows written above carry 0.
  settings_.writeLiveFavorites(shown.get());
  fav_.favoritesCurrentCellList2AutoFavorites();
  EXPECT_EQ(sql("SELECT c.favoritesRowid FROM ZQFavoritesChannel c JOIN ZQFavorites g "
                "ON g.rowid = c.fid WHERE g.temp = 2"),
            std::to_string(shown->rowid) + "\n");
  // With no current group, the button check also has to put the shown one in its place. It is
  // compared by row id below, as it is read from the settings and need not be the same object.
  fav_.setCurrentFavorites(nullptr);
  EXPECT_TRUE(fav_.getFavoritesButtonStates());
  ASSERT_TRUE(fav_.currentFavorites());
  EXPECT_EQ(fav_.currentFavorites()->rowid, shown->rowid);
}

TEST_F(LiveFavoritesTest, ADeviceEditChangesTheAutomaticGroupsStreams) {
  fill(4, 4, {0, 1});
  // Both channels start on stream 2, so only the one whose device id matches may change to 1.
  panes_.cells[1]->channelInfo->setDeviceId("other");
  fav_.favoritesCurrentCellList2AutoFavorites();
  ZQLiveFavorites::updateHistoryCellListLiveStreamType2AutoFavorites(
      1, "dev", {groups_, channels_, settings_});
  EXPECT_EQ(sql("SELECT deviceId, liveStreamType FROM ZQFavoritesChannel ORDER BY rowid"),
            "dev|1\nother|2\n");
  ZQLiveFavorites::clearAutoFavorites({groups_, channels_, settings_});
  EXPECT_EQ(sql("SELECT count(*) FROM ZQFavorites; SELECT count(*) FROM ZQFavoritesChannel"),
            "0\n0\n");
}

TEST_F(LiveFavoritesTest, ANewListHandsOverTalkAndEmptiesThePanes) {
  fill(4, 4, {0});
  auto next = favChannel("n", 0);
  EXPECT_EQ(fav_.clearCurrentCellListWithNewList({next}), next);
  EXPECT_EQ(panes_.calls, std::vector<std::string>{"init"});
  EXPECT_FALSE(panes_.cells[0]->cellStatus);
  fav_.resetLiveCellWithFavorites(nullptr);  // only logs
  EXPECT_EQ(panes_.calls, std::vector<std::string>{"init"});
}

}  // namespace
