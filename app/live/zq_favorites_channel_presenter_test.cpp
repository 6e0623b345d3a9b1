#include "app/live/zq_favorites_channel_presenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/live/zq_favorites_presenter.h"
#include "app/live/zq_favorites_test_support.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/paths.h"

namespace {

using ChanChannel = ZQFavoritesChannelPresenter::Channel;
using ChanAlert = ZQFavoritesChannelPresenter::Alert;

// The name is built from the id and index, as "a-0" for device "a" and channel 0, so a test can
// tell from a stored name which channel it came from.
ChanChannel favChanPicked(const std::string &deviceId, int32_t index) {
  auto c = std::make_shared<ZQChannelInfoBean>();
  c->setDeviceId(deviceId);
  c->channelDetailInfo()->setChannelIndex(index);
  c->channelDetailInfo()->setChannelName(deviceId + "-" + std::to_string(index));
  return c;
}

class FavoritesChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setQMTKPresenter(toasts_);
    // Thumbnail paths are built below the app home, so it has to point into the scratch folder
    // before a test asks for one.
    platform::Paths::setAppHome(scratch_.folder.path());
  }
  void TearDown() override {
    platform::Paths::setAppHome("");
    setQMTKPresenter(nullptr);
  }

  std::string sql(const std::string &query) {
    // The query runs in a separate sqlite3 process, so it sees what has reached the database file
    // and not objects held in memory. It is wrapped in double quotes for the shell; string
    // literals inside it therefore use single quotes.
    return foundation_test::ScratchFolder::run("sqlite3 '" + db_.path() + "' \"" + query + "\"");
  }
  std::vector<std::string> toastTexts() {
    std::vector<std::string> out;
    for (auto &c : toasts_->calls()) out.push_back(c.text);
    // Reading empties the recorder, so each call returns the toasts shown since the one before.
    toasts_->clear();
    return out;
  }
  // A stored user group with rows for `channels` at these panes.
  ZQFavoritesDao::Group storedGroup(const std::string &name, int32_t panes,
                                    const std::vector<std::pair<ChanChannel, int32_t>> &rows) {
    auto group = std::make_shared<ZQFavoritesBean>();
    group->favoritesName = name;
    group->liveScreenNumber = panes;
    EXPECT_TRUE(groups_.insertFavorites(group));
    std::vector<ChanChannel> channels;
    for (const auto &r : rows) channels.push_back(r.first);
    auto list =
        ZQFavoritesPresenter::favoritesChannelListFromChannelInfoList(channels, group, channels_);
    // Pairing by index holds because the builder keeps the order and drops nothing but null
    // channels, which the tests don't pass. The pane is set by hand here so that a test can leave
    // gaps, such as 0, 1 and 3.
    for (size_t i = 0; i < list.size(); ++i) list[i]->cellIndex = rows[i].second;
    if (!list.empty()) {
      EXPECT_TRUE(channels_.insertFavoritesChannelList(list, *group));
    }
    return group;
  }
  void open(const ZQFavoritesDao::Group &group) {
    // The group comes first, because loadData with no group just logs and returns, leaving the
    // list as it was.
    presenter_.favorites = group;
    presenter_.initListener();
    presenter_.loadData();
  }
  // The list's add button, then the picker saves with these ticks.
  void addThroughPicker(const std::vector<ZQCameraListTree::Node> &ticks) {
    presenter_.onEditButtonClick();
    // The add button must have delivered a channel list to the route; its last entry becomes what
    // the picker treats as already in the group.
    ASSERT_FALSE(pickers_.empty());
    tree_.existing = pickers_.back();
    tree_.ticked = ticks;
    // The picker posts on the same `center_` the presenter listens to, so open must have been
    // called before this helper or the saved ticks reach nobody.
    ZQFavoritesCameraListPresenter picker{tree_, store_, {}, center_};
    picker.initData();
    picker.cameraListMode = ZQCameraPickCount::Several;
    picker.onSaveButtonClick();
  }

  // Declaration order matters in these members. The database needs the scratch folder, the DAOs
  // need the database, and `presenter_` comes last because it holds references to the DAOs,
  // settings and center. Destruction runs the other way, so the presenter goes first.
  ScratchStorage scratch_;
  ZQDataBase db_{scratch_.folder.path()};
  ZQFavoritesDao groups_{db_, [] { return std::string("DefaultUID"); }};
  ZQFavoritesChannelDao channels_{db_};
  ZQAppStorage settings_{*scratch_.defaults};
  std::shared_ptr<QMTKRecordingPresenter> toasts_ = std::make_shared<QMTKRecordingPresenter>();
  platform::NotificationCenter center_;
  ZQChannelInfoManger store_;
  ZQFakeCameraListTree tree_;
  // The route lambda reads this at each call, so a test can change the ratio after the presenter
  // has been built.
  double ratio_ = 2.16;
  int reloads_ = 0, closes_ = 0;
  std::vector<std::vector<ChanChannel>> pickers_;
  std::vector<ChanAlert> alerts_;
  ZQFavoritesChannelPresenter presenter_{
      groups_, channels_, settings_,
      ZQFavoritesChannelPresenter::Routes{
          [this](const std::vector<ChanChannel> &existing) { pickers_.push_back(existing); },
          [this] { ++reloads_; }, [this] { ++closes_; },
          [this](const ChanAlert &alert) { alerts_.push_back(alert); }, [this] { return ratio_; }},
      center_};
};

TEST_F(FavoritesChannelTest, NewChannelsFillTheFreePanesFirst) {
  auto group = storedGroup(
      "home", 4,
      {{favChanPicked("a", 0), 0}, {favChanPicked("a", 1), 1}, {favChanPicked("b", 0), 3}});
  open(group);
  // The total of 5 at ratio 2.16 gives 6 panes. Panes 0, 1 and 3 are held, so the two new channels
  // take 2 and then 4.
  presenter_.getCheckBox({favChanPicked("c", 0), favChanPicked("c", 1)}, 5);
  EXPECT_TRUE(toastTexts().empty());
  EXPECT_EQ(sql("SELECT fid, cellIndex, deviceId, channelIndex FROM ZQFavoritesChannel "
                "ORDER BY rowid"),
            "1|0|a|0\n1|1|a|1\n1|3|b|0\n1|2|c|0\n1|4|c|1\n");
  EXPECT_EQ(sql("SELECT liveScreenNumber FROM ZQFavorites"), "6\n");
  EXPECT_EQ(presenter_.numberOfRows(), 5);
  EXPECT_EQ(reloads_, 1);
}

TEST_F(FavoritesChannelTest, ThePaneCountFollowsTheTotalAndTheScreenRatio) {
  // Each round ends with 3 + 3 = 6 channels, a total where the ratio decides. 2.16 is above 1.7
  // and gives 6 panes; 1.7 itself is not above the limit and gives 9, as does 1.33.
  const std::pair<double, const char *> cases[] = {{2.16, "6\n"}, {1.7, "9\n"}, {1.33, "9\n"}};
  for (const auto &[ratio, panes] : cases) {
    SCOPED_TRACE(ratio);
    ratio_ = ratio;
    // A new group for each ratio gives a fresh row id, and the query below reads the pane count of
    // that one group.
    auto group = storedGroup(
        "g" + std::to_string(ratio), 4,
        {{favChanPicked("a", 0), 0}, {favChanPicked("a", 1), 1}, {favChanPicked("a", 2), 2}});
    open(group);
    tree_.existing.clear();
    for (int i = 0; i < 3; ++i) store_.addOrUpdateChannelInfo(favChanPicked("n", i));
    addThroughPicker({ZQFakeCameraListTree::channelNode("n", 0),
                      ZQFakeCameraListTree::channelNode("n", 1),
                      ZQFakeCameraListTree::channelNode("n", 2)});
    EXPECT_EQ(sql("SELECT liveScreenNumber FROM ZQFavorites WHERE rowid = " +
                  std::to_string(group->rowid)),
              panes);
    EXPECT_EQ(presenter_.numberOfRows(), 6);
  }
}

TEST_F(FavoritesChannelTest, AChannelTheGroupHasIsNotAddedTwice) {
  store_.addChannelInfoList({favChanPicked("a", 0), favChanPicked("a", 1)});
  // The group holds a-0 and the picker is ticked with a-0 and a-1. One row is added, a-1 in pane
  // 1, and the total of 2 raises the pane count from 1 to 4.
  open(storedGroup("home", 1, {{favChanPicked("a", 0), 0}}));
  addThroughPicker(
      {ZQFakeCameraListTree::channelNode("a", 0), ZQFakeCameraListTree::channelNode("a", 1)});
  // The picker was given the group's channel as bare records.
  ASSERT_EQ(pickers_.size(), 1u);
  ASSERT_EQ(pickers_[0].size(), 1u);
  EXPECT_EQ(pickers_[0][0]->deviceId(), "a");
  EXPECT_EQ(pickers_[0][0]->channelDetailInfo()->channelIndex(), 0);
  EXPECT_EQ(sql("SELECT cellIndex, deviceId, channelIndex, channelName FROM ZQFavoritesChannel "
                "ORDER BY rowid"),
            "0|a|0|a-0\n1|a|1|a-1\n");
  EXPECT_EQ(sql("SELECT liveScreenNumber FROM ZQFavorites"), "4\n");
}

// Rows that cannot be stored, or a group that never was, leave the table
// as it was: no row with `fid` 0, nothing half-written.
TEST_F(FavoritesChannelTest, AFailedAddWritesNoRows) {
  auto group = storedGroup("home", 1, {{favChanPicked("a", 0), 0}});
  open(group);
  // The trigger refuses device "c" alone, so the row for "b" is accepted first and must be undone
  // when the second insert aborts.
  sql("CREATE TRIGGER refuse BEFORE INSERT ON ZQFavoritesChannel WHEN NEW.deviceId = 'c' "
      "BEGIN SELECT RAISE(ABORT, 'full'); END;");
  presenter_.getCheckBox({favChanPicked("b", 0), favChanPicked("c", 0)}, 3);
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"添加失败"});
  EXPECT_EQ(sql("SELECT fid, deviceId FROM ZQFavoritesChannel; "
                "SELECT liveScreenNumber FROM ZQFavorites"),
            "1|a\n4\n");  // the pane count was written before the rows
  EXPECT_EQ(presenter_.numberOfRows(), 1);
  EXPECT_EQ(reloads_, 0);

  // With no ticks the row list is empty, and the add fails before any insert is tried.
  presenter_.getCheckBox({}, 1);  // nothing chosen
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"添加失败"});

  // Empty routes are allowed, since the presenter tests each one before calling it.
  ZQFavoritesChannelPresenter unstored{groups_, channels_, settings_, {}, center_};
  unstored.favorites = std::make_shared<ZQFavoritesBean>();  // never stored: row id 0
  unstored.getCheckBox({favChanPicked("b", 0)}, 1);
  ZQFavoritesChannelPresenter none{groups_, channels_, settings_, {}, center_};
  // `favorites` is null here, which ends in the same toast as row id 0.
  none.getCheckBox({favChanPicked("b", 0)}, 1);
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"添加失败", "添加失败"}));
  EXPECT_EQ(sql("SELECT count(*) FROM ZQFavoritesChannel WHERE fid = 0; "
                "SELECT count(*) FROM ZQFavoritesChannel; SELECT count(*) FROM ZQFavorites"),
            "0\n1\n1\n");
}

TEST_F(FavoritesChannelTest, AddingClearsTheShownMarkOnlyForThisGroup) {
  auto shown = storedGroup("shown", 1, {{favChanPicked("s", 0), 0}});
  auto mine = storedGroup("mine", 1, {{favChanPicked("m", 0), 0}});
  settings_.writeLiveFavorites(shown.get());
  open(mine);
  // The mark names the other group, so the row ids differ and it stays. After the mark is moved to
  // this group, the same kind of add clears it.
  presenter_.getCheckBox({favChanPicked("m", 1)}, 2);
  ASSERT_TRUE(settings_.readLiveFavorites());
  EXPECT_EQ(settings_.readLiveFavorites()->rowid, shown->rowid);
  settings_.writeLiveFavorites(mine.get());
  presenter_.getCheckBox({favChanPicked("m", 2)}, 3);
  EXPECT_FALSE(settings_.readLiveFavorites());
}

TEST_F(FavoritesChannelTest, DeletingTheOnlyChannelAfterTheConfirmation) {
  auto shown = storedGroup("shown", 1, {{favChanPicked("s", 0), 0}});
  auto group = storedGroup("home", 1, {{favChanPicked("a", 0), 0}});
  // The mark is put on a group other than the one being edited, to show that a delete clears it
  // without comparing ids.
  settings_.writeLiveFavorites(shown.get());
  open(group);
  presenter_.seletedCellWithIndexPath(0);
  // The flag is seen through the test's own pointer because the presenter shares the group object
  // and doesn't copy it.
  EXPECT_TRUE(group->isChannelFavorites);
  ASSERT_TRUE(presenter_.favoritesChannel);
  EXPECT_EQ(presenter_.favoritesChannel->channelName, "a-0");
  presenter_.onDeleteButtonClickWithDeviceInfo();
  EXPECT_EQ(closes_, 1);
  ASSERT_EQ(alerts_.size(), 1u);
  EXPECT_EQ(alerts_[0], (ChanAlert{"确认删除？", "", "取消", {"删除"}}));

  // Cancel returns before touching the chosen row, so the second press can still delete it without
  // a new tap.
  presenter_.alertViewClickedButtonAtIndex(0);  // cancel
  EXPECT_EQ(sql("SELECT count(*) FROM ZQFavoritesChannel WHERE fid = 2"), "1\n");
  presenter_.alertViewClickedButtonAtIndex(1);
  // "home" was stored second, hence fid 2. Its pane count stays 1, because deleting a channel
  // doesn't recompute it.
  EXPECT_EQ(sql("SELECT count(*) FROM ZQFavoritesChannel WHERE fid = 2; "
                "SELECT liveScreenNumber FROM ZQFavorites WHERE rowid = 2"),
            "0\n1\n");
  EXPECT_EQ(presenter_.numberOfRows(), 0);
  EXPECT_EQ(reloads_, 1);
  // Another group was shown: its mark goes all the same.
  EXPECT_FALSE(settings_.readLiveFavorites());
  EXPECT_TRUE(toastTexts().empty());

  ZQFavoritesPresenter home{groups_, channels_, settings_, {}};
  // The emptied group still exists but has no rows, so opening it live ends in the toast asking
  // for channels.
  home.onLiveButtonClickWithDeviceInfo(group);
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"您未收藏任何通道，请添加通道。"});
}

TEST_F(FavoritesChannelTest, ADeletionThatCannotBeStoredKeepsTheRow) {
  open(storedGroup("home", 4, {{favChanPicked("a", 0), 0}, {favChanPicked("a", 1), 1}}));
  // Aborting the DELETE makes the DAO report failure, which must be handled before the list entry
  // is erased.
  sql("CREATE TRIGGER keep BEFORE DELETE ON ZQFavoritesChannel BEGIN SELECT RAISE(ABORT, 'no'); "
      "END;");
  presenter_.seletedCellWithIndexPath(1);
  presenter_.alertViewClickedButtonAtIndex(1);
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"删除失败"});
  EXPECT_EQ(presenter_.numberOfRows(), 2);
  EXPECT_EQ(sql("SELECT count(*) FROM ZQFavoritesChannel"), "2\n");
}

TEST_F(FavoritesChannelTest, RowsShowTheChannelTheDeviceAndTheThumbnail) {
  auto device = std::make_shared<ZQDeviceInfoBean>();
  device->setCloudDeviceInfo(std::make_shared<ZQCloudDeviceInfoBean>());
  device->cloudDeviceInfo()->deviceName = "Gate";
  // The lookup has to be set before the group is stored, because the device name is written into
  // each row when the row is built. "../x" finds no device and gets an empty name.
  channels_.deviceInfoByDeviceId = [device](const std::string &id) {
    return id == "abc" ? device : nullptr;
  };
  open(storedGroup("home", 4, {{favChanPicked("abc", 2), 0}, {favChanPicked("../x", 1), 1}}));
  EXPECT_EQ(presenter_.navigationTitle, "home");
  auto cell = presenter_.cellForRow(0);
  EXPECT_EQ(cell.nameText, "abc-2");
  EXPECT_EQ(cell.deviceText, "设备:Gate");
  const std::string thumb = platform::Paths::documentsPath() + "/CameraThumb/abc/2.jpg";
  EXPECT_EQ(cell.thumbnailPath, thumb);
  EXPECT_EQ(cell.iconImagePath, "");  // no file: "通道灰"

  std::filesystem::create_directories(platform::Paths::documentsPath() + "/CameraThumb/abc");
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // next check. Being a regular file that isn't empty is enough for cellForRow; it doesn't look at
  // the content.
  std::ofstream(thumb) << "\xff\xd8\xff\xd9";
  EXPECT_EQ(presenter_.cellForRow(0).iconImagePath, thumb);

  // An id that is no plain folder name points nowhere.
  cell = presenter_.cellForRow(1);
  EXPECT_EQ(cell.deviceText, "设备:");
  EXPECT_EQ(cell.thumbnailPath, "");
  EXPECT_EQ(cell.iconImagePath, "");
}

TEST_F(FavoritesChannelTest, ListOpenedWithoutAGroup) {
  std::vector<std::string> lines;
  platform::Logger::setSink(
      [&](platform::LogLevel, const std::string &line) { lines.push_back(line); });
  presenter_.loadData();
  // The sink is removed before the checks, since its lambda refers to the local `lines`, and a
  // failed ASSERT would leave the test with it still installed.
  platform::Logger::setSink(nullptr);
  ASSERT_EQ(lines.size(), 1u);
  // rfind with position 0 can match at the start alone, so this is a prefix test that leaves the
  // line number open.
  EXPECT_EQ(lines[0].rfind("loadData [Line ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("]\n\tData is empty"), std::string::npos) << lines[0];
  EXPECT_EQ(presenter_.numberOfRows(), 0);
}

TEST(ZQFavoritesChannelPresenter, RightSpaceByOrientation) {
  struct Case {
    int orientation;
    double inset;
    std::optional<double> space;
  };
  // An inset of 0 in landscape must give the value 0 and not "nothing", which is kept for
  // orientations outside 1 to 4.
  const Case cases[] = {{1, 0, 10}, {2, 0, 10}, {3, 44, 44},           {4, 44, 44},
                        {3, 0, 0},  {4, 0, 0},  {0, 44, std::nullopt}, {5, 0, std::nullopt}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.orientation);
    EXPECT_EQ(ZQFavoritesChannelPresenter::rightSpace(c.orientation, c.inset), c.space);
  }
}

}  // namespace
