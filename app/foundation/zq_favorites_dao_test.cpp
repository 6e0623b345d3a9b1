#include "app/foundation/zq_favorites_dao.h"

#include <gtest/gtest.h>

#include "app/foundation/zq_storage_test_support.h"

namespace {

using Channel = ZQFavoritesChannelDao::Channel;

struct Fixture {
  ScratchStorage s;
  ZQDataBase db{s.folder.path()};
  std::string user = "DefaultUID";
  ZQFavoritesDao groups{db, [this] { return user; }};
  ZQFavoritesChannelDao channels{db};
};

std::shared_ptr<ZQFavoritesBean> group(std::string name, int live = 4) {
  auto g = std::make_shared<ZQFavoritesBean>();
  g->favoritesName = std::move(name);
  g->liveScreenNumber = live;
  return g;
}

Channel channel(std::string deviceId, int cell = 0) {
  auto c = std::make_shared<ZQFavoritesChannelBean>();
  c->deviceId = std::move(deviceId);
  c->cellIndex = cell;
  return c;
}

std::vector<int> cells(const std::vector<Channel> &rows) {
  std::vector<int> out;
  for (auto &c : rows) out.push_back(c->cellIndex);
  return out;
}

}  // namespace

TEST(ZQFavoritesDao, PaneIndexesFillTheGaps) {
  struct Case {
    std::vector<int> existing;
    int newRows;
    bool live;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {{0, 2, 3}, 3, true, {1, 4, 5}},
      {{}, 3, true, {0, 1, 2}},
      {{0, 1}, 2, true, {2, 3}},
      {{0, 1}, 2, false, {7, 7}},  // playback groups keep the rows' indexes
  };
  for (const auto &c : cases) {
    Fixture f;
    auto g = group("g", c.live ? 4 : 0);
    ASSERT_TRUE(f.groups.insertFavorites(g));
    std::vector<Channel> old, fresh;
    for (int i : c.existing) old.push_back(channel("d", i));
    for (int i = 0; i < c.newRows; ++i) fresh.push_back(channel("d", 7));
    ASSERT_TRUE(f.channels.insertFavoritesChannelList(fresh, *g, old));
    EXPECT_EQ(cells(f.channels.queryFavoritesChannelByFavoritesId(g->rowid)), c.expected);
  }
}

TEST(ZQFavoritesDao, ChannelsComeBackInInsertionOrderAndGoWithTheirGroup) {
  Fixture f;
  auto g = group("g", 0);
  ASSERT_TRUE(f.groups.insertFavorites(g));
  f.channels.deviceInfoByDeviceId = [](const std::string &id) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    d->setCloudDeviceInfo(std::make_shared<ZQCloudDeviceInfoBean>());
    d->cloudDeviceInfo()->serialNumber = id;
    d->cloudDeviceInfo()->deviceName = "Name of " + id;
    return id == "known" ? d : nullptr;
  };
  ASSERT_TRUE(f.channels.insertFavoritesChannelList(
      {channel("known", 3), channel("x", 0), channel("known", 1)}, *g));
  auto rows = f.channels.queryFavoritesChannelByFavoritesId(g->rowid);
  EXPECT_EQ(cells(rows), (std::vector<int>{3, 0, 1}));
  EXPECT_EQ(rows[0]->deviceName, "Name of known");
  EXPECT_EQ(rows[1]->deviceName, "");
  ASSERT_TRUE(f.channels.deleteFavoritesChannelWithFavoritesId(g->rowid));
  EXPECT_TRUE(f.channels.queryFavoritesChannelByFavoritesId(g->rowid).empty());
}

TEST(ZQFavoritesDao, DeletingAGroupDeletesItsChannelRowsOnly) {
  Fixture f;
  auto gone = group("gone"), kept = group("kept");
  ASSERT_TRUE(f.groups.insertFavorites(gone));
  ASSERT_TRUE(f.groups.insertFavorites(kept));
  ASSERT_TRUE(f.channels.insertFavoritesChannelList({channel("a"), channel("b")}, *gone));
  ASSERT_TRUE(f.channels.insertFavoritesChannelList({channel("c")}, *kept));
  ASSERT_TRUE(f.groups.deleteFavorites(gone));
  const std::string rows = foundation_test::ScratchFolder::run(
      "sqlite3 '" + f.db.path() +
      "' 'SELECT g.favoritesName, c.deviceId FROM ZQFavoritesChannel c LEFT JOIN ZQFavorites g "
      "ON g.rowid = c.fid ORDER BY c.rowid'");
  EXPECT_EQ(rows, "kept|c\n");
}

TEST(ZQFavoritesDao, NamesAndKinds) {
  Fixture f;
  ASSERT_TRUE(f.groups.insertTempFavorites(group("ignored")));
  ASSERT_TRUE(f.groups.insertFavorites(group("Bob's cameras")));
  EXPECT_TRUE(f.groups.existFavoritesName("JQViewTemp"));  // logged out: any kind
  EXPECT_TRUE(f.groups.existFavoritesName("Bob's cameras"));
  EXPECT_FALSE(f.groups.existFavoritesName("Bob's"));
  f.user = "alice";
  EXPECT_FALSE(f.groups.existFavoritesName("JQViewTemp"));
  EXPECT_TRUE(f.groups.existFavoritesName("Bob's cameras"));

  // One temporary live group in the whole table, whoever saves it.
  ASSERT_TRUE(f.groups.insertTempFavorites(group("x")));
  auto temp = f.groups.queryTempFavorites();
  ASSERT_TRUE(temp);
  EXPECT_EQ(temp->uid, "alice");
  EXPECT_EQ(temp->favoritesName, "JQViewTemp");
  EXPECT_EQ(f.db.count(zqTableSpec<ZQFavoritesBean>(), "temp = 1"), 1);
  EXPECT_EQ(f.groups.queryAllFavoritesList().size(), 1u);
  ASSERT_TRUE(f.groups.deleteTempFavorites());
  EXPECT_FALSE(f.groups.queryTempFavorites());
}

TEST(ZQFavoritesDao, RenamingADeviceUpdatesTheUsersGroups) {
  for (int dvrType : {0, 1}) {
    Fixture f;
    auto g = group("mine");
    ASSERT_TRUE(f.groups.insertFavorites(g));
    auto auto_ = group("auto");
    ASSERT_TRUE(f.groups.insertAutoFavorites(auto_));
    auto c = channel("dev");
    c->channelName = "old channel";
    auto other = channel("dev");
    other->channelName = "old channel";
    ASSERT_TRUE(f.channels.insertFavoritesChannelList({c}, *g));
    ASSERT_TRUE(f.channels.insertFavoritesChannelList({other}, *auto_));
    ZQDeviceInfoBean d;
    d.setCloudDeviceInfo(std::make_shared<ZQCloudDeviceInfoBean>());
    d.cloudDeviceInfo()->serialNumber = "dev";
    d.cloudDeviceInfo()->deviceName = "Porch";
    d.cloudDeviceInfo()->DVRType = dvrType;
    f.channels.updateFavoritesChannelInfo(d, f.groups);
    auto mine = f.channels.queryFavoritesChannelByFavoritesId(g->rowid).at(0);
    EXPECT_EQ(mine->deviceName, "Porch");
    EXPECT_EQ(mine->channelName, dvrType == 0 ? "Porch" : "old channel");
    EXPECT_EQ(f.channels.queryFavoritesChannelByFavoritesId(auto_->rowid).at(0)->channelName,
              "old channel");
  }
}
