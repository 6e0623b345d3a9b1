/*
 * Drives the presenter through its public calls against a real SQLite file in a scratch folder and
 * checks the stored rows, the toasts and the screens asked for. The fixture swaps each route for a
 * lambda that logs its call or answers from a field the test sets, so no screen or network is
 * needed. Most cases follow the path of a user: confirm a name, let the picker answer, then
 * select, rename, delete or open the group. Stored data is read back by a separate SQL command, so
 * a mistake in the DAOs cannot hide itself.
 */
#include "app/live/zq_favorites_presenter.h"

#include <gtest/gtest.h>

#include <set>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"

namespace {

using Channel = ZQFavoritesPresenter::Channel;

// The stream types are fixed at 2 and 1, which is why the stored rows checked below end in "|2|1".
Channel favPickedChannel(const std::string &deviceId, int32_t index) {
  auto c = std::make_shared<ZQChannelInfoBean>();
  c->setDeviceId(deviceId);
  c->channelDetailInfo()->setChannelIndex(index);
  c->channelDetailInfo()->setChannelName("ch" + std::to_string(index));
  c->previewInfoBean()->setLiveStreamType(2);
  c->previewInfoBean()->setRecordingStreamType(1);
  return c;
}

// Toasts go through one process-wide presenter, so the recorder is installed before each test and
// taken out afterwards; otherwise toasts from one test could reach the recorder of another.
class FavoritesPresenterTest : public ::testing::Test {
 protected:
  void SetUp() override { setQMTKPresenter(toasts_); }
  void TearDown() override { setQMTKPresenter(nullptr); }

  // The query sits inside double quotes on a shell command line, so it may use single quotes but
  // not double ones. Columns come back joined by "|" and each row ends in a newline.
  std::string sql(const std::string &query) {
    return foundation_test::ScratchFolder::run("sqlite3 '" + db_.path() + "' \"" + query + "\"");
  }
  // Reading also empties the recorder, so each call returns only the toasts shown since the
  // previous one.
  std::vector<std::string> toastTexts() {
    std::vector<std::string> out;
    for (auto &c : toasts_->calls()) out.push_back(c.text);
    toasts_->clear();
    return out;
  }
  // Types a name and confirms it, then the picker answers with `picked`.
  void addGroup(const std::string &name, const std::vector<Channel> &picked) {
    // The order matters: the add button puts the dialog in "new group" mode, the confirm opens the
    // picker, and only then is a picker result accepted.
    presenter_.onAddButtonClick();
    ASSERT_TRUE(presenter_.addOrModifyFavorites(name));
    presenter_.handleCameraListNoti(picked, picked.size());
  }

  // Members are built in this order and each uses earlier ones: the database needs the folder, the
  // DAOs need the database, and the presenter, which keeps references to the DAOs and settings,
  // comes last.
  ScratchStorage scratch_;
  ZQDataBase db_{scratch_.folder.path()};
  ZQFavoritesDao groups_{db_, [] { return std::string("DefaultUID"); }};
  ZQFavoritesChannelDao channels_{db_};
  ZQAppStorage settings_{*scratch_.defaults};
  std::shared_ptr<QMTKRecordingPresenter> toasts_ = std::make_shared<QMTKRecordingPresenter>();
  // The devices the network reaches, and each question's devices.
  std::set<std::string> reached_ = {"d", "e"};
  std::vector<std::vector<std::string>> asked_;
  bool mobile_ = false;
  std::vector<std::string> routes_;
  // The ratio given to this presenter is 2.16, so groups stored in these tests get the pane counts
  // of the `tall` column in the table below.
  ZQFavoritesPresenter presenter_{
      groups_, channels_, settings_,
      ZQFavoritesPresenter::Routes{[this](const std::vector<std::string> &ids) {
                                     asked_.push_back(ids);
                                     // One reachable device is enough for a yes, and an empty list
                                     // gives no.
                                     for (const std::string &id : ids)
                                       if (reached_.count(id)) return true;
                                     return false;
                                   },
                                   [this] { return mobile_; },
                                   [this] { routes_.push_back("no network"); },
                                   [this](const ZQFavoritesPresenter::Group &g) {
                                     routes_.push_back("live " + g->favoritesName);
                                   },
                                   [this](const ZQFavoritesPresenter::Group &g) {
                                     routes_.push_back("edit " + g->favoritesName);
                                   },
                                   [this] { routes_.push_back("picker"); }, [] { return 2.16; }}};
};

TEST(ZQFavoritesPresenter, PaneCountForTheChosenChannels) {
  struct Case {
    size_t chosen;
    int32_t tall, wide;
  };
  // Five channels show the split: 6 panes at ratio 2.16 but 9 at 1.7. Likewise 10 gives 12 or 16.
  // No channels at all still gives 4, and 40 stays at 16, so larger groups spread over several
  // pages.
  const Case cases[] = {{0, 4, 4},    {1, 1, 1},    {2, 4, 4},    {4, 4, 4},
                        {5, 6, 9},    {6, 6, 9},    {7, 9, 9},    {9, 9, 9},
                        {10, 12, 16}, {12, 12, 16}, {13, 16, 16}, {40, 16, 16}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.chosen);
    EXPECT_EQ(ZQFavoritesPresenter::screenNumberForChannelCount(c.chosen, 2.16), c.tall);
    EXPECT_EQ(ZQFavoritesPresenter::screenNumberForChannelCount(c.chosen, 1.7), c.wide);
  }
}

TEST(ZQFavoritesPresenter, NamesKeepTheirFirst32Characters) {
  ZQTextInput field;
  const std::string forty(40, 'a');
  // Pasting 40 characters into an empty field leaves the first 32 in it; the text is cut, not
  // refused.
  ZQFavoritesPresenter::shouldChangeName(field, {0, 0}, forty);
  EXPECT_EQ(field.text, std::string(32, 'a'));
  // Exactly at the limit: 31 typed plus 1 makes 32 and is accepted, while 32 plus 1 is refused.
  ZQTextInput typed{std::string(31, 'b')};
  EXPECT_TRUE(ZQFavoritesPresenter::shouldChangeName(typed, {31, 0}, "c"));
  ZQTextInput full{std::string(32, 'b')};
  EXPECT_FALSE(ZQFavoritesPresenter::shouldChangeName(full, {32, 0}, "c"));
}

TEST_F(FavoritesPresenterTest, ANewGroupTakesThePickedChannelsInOrder) {
  presenter_.loadData();
  EXPECT_TRUE(presenter_.showsNoContent());
  // Devices and channel numbers are deliberately out of order, and d1 appears twice with another
  // device between, so sorting or grouping by device would change the expected rows.
  addGroup("home", {favPickedChannel("d1", 3), favPickedChannel("d2", 0), favPickedChannel("d1", 1),
                    favPickedChannel("d3", 7), favPickedChannel("d3", 8)});
  EXPECT_EQ(routes_, std::vector<std::string>{"picker"});
  EXPECT_FALSE(presenter_.addFavoritesFlag);
  ASSERT_EQ(presenter_.numberOfRows(), 1);
  // Five channels at ratio 2.16 need 6 panes.
  EXPECT_EQ(sql("SELECT favoritesName, liveScreenNumber, temp FROM ZQFavorites"), "home|6|0\n");
  EXPECT_EQ(sql("SELECT cellIndex, deviceId, channelIndex, channelName, liveStreamType, "
                "recordingStreamType FROM ZQFavoritesChannel ORDER BY rowid"),
            "0|d1|3|ch3|2|1\n1|d2|0|ch0|2|1\n2|d1|1|ch1|2|1\n3|d3|7|ch7|2|1\n4|d3|8|ch8|2|1\n");
  // Restored with 4 per page the rows land at 0, 2, 1, 3 (rows and columns swap).
  std::vector<int> positions;
  for (int cell = 0; cell < 4; ++cell)
    positions.push_back(ZQPublicUtil::sortLiveIndexWithScreenModel(cell, 4));
  EXPECT_EQ(positions, (std::vector<int>{0, 2, 1, 3}));
  EXPECT_TRUE(toastTexts().empty());
}

TEST_F(FavoritesPresenterTest, ThePickerResultCountsOnlyWhenThisScreenAskedForIt) {
  // No name was confirmed before this result, so it must create nothing.
  presenter_.handleCameraListNoti({favPickedChannel("d", 0)}, 1);
  presenter_.onAddButtonClick();
  ASSERT_TRUE(presenter_.addOrModifyFavorites("left"));
  presenter_.cameraPickerClosedWithoutResult();
  // The same result again, now after a picker that was opened and then left; the pending name
  // "left" must not turn into a group.
  presenter_.handleCameraListNoti({favPickedChannel("d", 0)}, 1);
  EXPECT_EQ(sql("SELECT count(*) FROM ZQFavorites"), "0\n");
  addGroup("none", {});  // nothing chosen: the group stays without channels
  // A single toast here also shows that the two ignored results above were silent.
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"添加失败"});
  EXPECT_EQ(sql("SELECT favoritesName, liveScreenNumber FROM ZQFavorites; "
                "SELECT count(*) FROM ZQFavoritesChannel"),
            "none|4\n0\n");
}

TEST_F(FavoritesPresenterTest, NameChecks) {
  addGroup("home", {favPickedChannel("d", 0)});
  presenter_.onAddButtonClick();
  EXPECT_FALSE(presenter_.addOrModifyFavorites(""));
  EXPECT_FALSE(presenter_.addOrModifyFavorites("home"));
  // Rename acts on the group of the last tapped row, so the row is selected before the dialog is
  // switched to renaming.
  presenter_.seletedCellWithIndexPath(0);
  presenter_.onRenameButtonClickWithFavoritesInfo();
  EXPECT_FALSE(presenter_.addOrModifyFavorites("home"));  // its own name is a duplicate
  EXPECT_EQ(toastTexts(),
            (std::vector<std::string>{"收藏名称不能为空", "收藏名称已存在", "收藏名称已存在"}));
  EXPECT_TRUE(presenter_.addOrModifyFavorites("house"));
  EXPECT_EQ(sql("SELECT favoritesName FROM ZQFavorites"), "house\n");
  // The one "picker" comes from creating the group; a rename opens no picker.
  EXPECT_EQ(routes_, std::vector<std::string>{"picker"});
}

// A group that cannot be stored leaves no channel rows behind with `fid` 0.
TEST_F(FavoritesPresenterTest, AGroupThatCannotBeStoredWritesNoRows) {
  // The trigger aborts each insert into the group table while the channel table stays writable, so
  // stray channel rows would show up in the count.
  sql("CREATE TRIGGER refuse BEFORE INSERT ON ZQFavorites BEGIN SELECT RAISE(ABORT, 'full'); "
      "END;");
  addGroup("home", {favPickedChannel("d", 0)});
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"添加失败"});
  EXPECT_EQ(sql("SELECT count(*) FROM ZQFavorites; SELECT count(*) FROM ZQFavoritesChannel"),
            "0\n0\n");
  EXPECT_EQ(presenter_.numberOfRows(), 0);
}

TEST_F(FavoritesPresenterTest, DeletingAGroupTakesItsRowsAndItsShownMark) {
  addGroup("a", {favPickedChannel("d", 0), favPickedChannel("d", 1)});
  addGroup("b", {favPickedChannel("d", 2)});
  ASSERT_EQ(presenter_.numberOfRows(), 2);
  // Marks group "a" as the one shown in live view; only deleting that group may clear the mark.
  settings_.writeLiveFavorites(presenter_.list[0].get());

  presenter_.seletedCellWithIndexPath(1);  // not the shown one
  ASSERT_TRUE(presenter_.deleteFavorites());
  ASSERT_TRUE(settings_.readLiveFavorites());
  // With "b" gone, row 0 is "a", the marked group.
  presenter_.seletedCellWithIndexPath(0);
  ASSERT_TRUE(presenter_.deleteFavorites());
  EXPECT_FALSE(settings_.readLiveFavorites());
  EXPECT_TRUE(presenter_.showsNoContent());
  EXPECT_EQ(sql("SELECT count(*) FROM ZQFavorites; SELECT count(*) FROM ZQFavoritesChannel"),
            "0\n0\n");
}

TEST_F(FavoritesPresenterTest, OpeningInLiveView) {
  addGroup("empty", {});
  addGroup("full", {favPickedChannel("d", 0)});
  addGroup("mixed", {favPickedChannel("c", 0), favPickedChannel("e", 1)});
  // Drops the "添加失败" toast that creating "empty" caused, so the later check sees only toasts from
  // opening.
  toastTexts();
  routes_.clear();
  auto empty = presenter_.list[0], full = presenter_.list[1], mixed = presenter_.list[2];
  presenter_.onLiveButtonClickWithDeviceInfo(empty);
  EXPECT_TRUE(asked_.empty()) << "nothing to ask about";
  // The network is asked about the group's own devices: a group opens when
  // any of them can be reached.
  reached_ = {"e"};
  // Only "e" answers: "full" has just "d" and gets the no-network alert, while "mixed" has "c" and
  // "e" and opens.
  presenter_.onLiveButtonClickWithDeviceInfo(full);
  presenter_.onLiveButtonClickWithDeviceInfo(mixed);
  EXPECT_EQ(asked_, (std::vector<std::vector<std::string>>{{"d"}, {"c", "e"}}));
  reached_ = {"d"};
  mobile_ = true;
  presenter_.onLiveButtonClickWithDeviceInfo(full);
  presenter_.onLiveButtonClickWithDeviceInfo(full);  // agreed once: no second toast
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"您未收藏任何通道，请添加通道。",
                                                    "您正在使用数据流量，可能产生额外费用。"}));
  EXPECT_EQ(routes_,
            (std::vector<std::string>{"no network", "live mixed", "live full", "live full"}));
  presenter_.onEditButtonClickWithDeviceInfo(full);
  EXPECT_EQ(routes_.back(), "edit full");
}

}  // namespace
