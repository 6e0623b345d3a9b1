#include "app/foundation/zq_temp_info_dao.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "app/foundation/zq_storage_test_support.h"

namespace {

struct Fixture {
  ScratchStorage s;
  ZQDataBase db{s.folder.path()};
  std::string uid = "U1";
  ZQTempInfoDao dao{db, [this] { return uid; }};
};

std::shared_ptr<ZQDeviceInfoBean> cloudDevice(const std::string &jqName, int order = 0) {
  auto p = std::make_shared<ZQDeviceInfoBean>();
  ZQDeviceInfoBean &d = *p;
  d.setCloudDeviceInfo(std::make_shared<ZQCloudDeviceInfoBean>());
  d.cloudDeviceInfo()->uid = "U1";
  d.cloudDeviceInfo()->deviceJqName = jqName;
  d.cloudDeviceInfo()->serialNumber = "SN-" + jqName;
  d.cloudDeviceInfo()->deviceName = "Name " + jqName;
  d.cloudDeviceInfo()->dynamicPassword = "dyn-" + jqName;
  d.cloudDeviceInfo()->keepLivingState = "true";
  d.cloudDeviceInfo()->listOrder = order;
  d.setSdkType("SDK2");
  return p;
}

std::shared_ptr<ZQChannelInfoBean> channelPtr(const std::string &parent, int index) {
  auto p = std::make_shared<ZQChannelInfoBean>();
  ZQChannelInfoBean &c = *p;
  c.channelDetailInfo()->setParentDeviceId(parent);
  c.channelDetailInfo()->setChannelIndex(index);
  c.channelDetailInfo()->setChannelName(parent + "/" + std::to_string(index));
  return p;
}

int64_t deviceRows(Fixture &f) { return f.db.count(zqTableSpec<ZQTempDeviceInfoBean>()); }

}  // namespace

TEST(ZQTempInfoDao, ConcurrentSavesOfOneNewDeviceLeaveOneRow) {
  Fixture f;
  auto dPtr = cloudDevice("cam");
  auto &d = *dPtr;
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) threads.emplace_back([&] { EXPECT_TRUE(f.dao.saveDeviceInfo(d)); });
  for (auto &t : threads) t.join();
  EXPECT_EQ(deviceRows(f), 1);
  EXPECT_EQ(foundation_test::ScratchFolder::run("sqlite3 '" + f.db.path() +
                                                "' 'SELECT COUNT(*) FROM ZQTempDeviceInfoBean'"),
            "1\n");
  std::vector<std::thread> channels;
  for (int i = 0; i < 8; ++i)
    channels.emplace_back([&] { EXPECT_TRUE(f.dao.saveChannelInfo(*channelPtr("U1cam", 0))); });
  for (auto &t : channels) t.join();
  EXPECT_EQ(f.db.count(zqTableSpec<ZQTempChannelInfoBean>()), 1);
}

// A list save gives the rows single saves give, in one transaction: a
// refused row takes the whole list back, keychain items included, and the
// list answers NO. Saving an unchanged list writes no keychain file again.
TEST(ZQTempInfoDao, ListSaveIsAllOrNothingAndMatchesSingleSaves) {
  Fixture f;
  const auto &t = zqTableSpec<ZQTempDeviceInfoBean>();
  auto sql = [&](const std::string &q) {
    return foundation_test::ScratchFolder::run("sqlite3 '" + f.db.path() + "' \"" + q + "\"");
  };
  auto dump = [&] {
    return sql(
        "SELECT uid, deviceJqName, deviceName, listOrder, serialNumber FROM ZQTempDeviceInfoBean "
        "ORDER BY deviceJqName");
  };
  auto noUid = cloudDevice("x");
  noUid->cloudDeviceInfo()->uid = "";
  std::vector<std::shared_ptr<ZQDeviceInfoBean>> list{cloudDevice("a", 1), cloudDevice("b", 2),
                                                      noUid, cloudDevice("a", 3)};
  for (const auto &d : list) f.dao.saveDeviceInfo(*d);
  const std::string single = dump();
  ASSERT_EQ(deviceRows(f), 2);
  sql("DELETE FROM ZQTempDeviceInfoBean");  // rows 1 and 2 gone; the next is 3

  // A row the database refuses, halfway through the list.
  sql("CREATE TRIGGER refuse BEFORE INSERT ON ZQTempDeviceInfoBean WHEN NEW.deviceJqName = 'b' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  EXPECT_FALSE(f.dao.saveDeviceInfoList(list));
  EXPECT_EQ(deviceRows(f), 0);
  EXPECT_FALSE(ZQKeyChain::load(ZQDataBase::secretService(t, 3, "dynamicPassword")));
  sql("DROP TRIGGER refuse");

  ASSERT_TRUE(f.dao.saveDeviceInfoList(list));
  EXPECT_EQ(dump(), single);
  std::set<std::string> passwords;
  for (const auto &d : f.dao.allDeviceInfoList())
    passwords.insert(d->cloudDeviceInfo()->dynamicPassword);
  EXPECT_EQ(passwords, (std::set<std::string>{"dyn-a", "dyn-b"}));

  const std::string item =
      f.s.keychain.itemPath(ZQDataBase::secretService(t, 3, "dynamicPassword"));
  const std::string before = foundation_test::ScratchFolder::run("od -An -tx1 '" + item + "'");
  ASSERT_FALSE(before.empty());
  ASSERT_TRUE(f.dao.saveDeviceInfoList(list));
  // A new seal would differ in its random nonce.
  EXPECT_EQ(foundation_test::ScratchFolder::run("od -An -tx1 '" + item + "'"), before);
  EXPECT_EQ(deviceRows(f), 2);
}

TEST(ZQTempInfoDao, SavingTwiceUpdatesAndUnusableDevicesAreSkipped) {
  Fixture f;
  auto dPtr = cloudDevice("cam");
  auto &d = *dPtr;
  ASSERT_TRUE(f.dao.saveDeviceInfo(d));
  d.cloudDeviceInfo()->deviceName = "Renamed";
  ASSERT_TRUE(f.dao.saveDeviceInfo(d));
  EXPECT_EQ(deviceRows(f), 1);
  EXPECT_EQ(f.dao.allDeviceInfoList().at(0)->getDeviceName(), "Renamed");

  auto noUidPtr = cloudDevice("x");
  auto &noUid = *noUidPtr;
  noUid.cloudDeviceInfo()->uid = "";
  EXPECT_FALSE(f.dao.saveDeviceInfo(noUid));
  auto controllerPtr = cloudDevice("y");
  auto &controller = *controllerPtr;
  controller.setShareDeviceInfo(std::make_shared<ZQShareDeviceInfoBean>());
  controller.shareDeviceInfo()->deviceShareType = 1;
  EXPECT_FALSE(f.dao.saveDeviceInfo(controller));
  EXPECT_EQ(deviceRows(f), 1);
}

TEST(ZQTempInfoDao, RemovingADeviceLeavesOtherDevicesChannels) {
  Fixture f;
  auto aPtr = cloudDevice("a"), bPtr = cloudDevice("b");
  auto &a = *aPtr, &b = *bPtr;
  ASSERT_TRUE(f.dao.saveDeviceInfo(a));
  ASSERT_TRUE(f.dao.saveDeviceInfo(b));
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(f.dao.saveChannelInfo(*channelPtr(a.getTempChannelParentDeviceId(), i)));
    ASSERT_TRUE(f.dao.saveChannelInfo(*channelPtr(b.getTempChannelParentDeviceId(), i)));
  }
  EXPECT_TRUE(f.dao.removeDeviceInfo(a));
  EXPECT_EQ(deviceRows(f), 1);
  auto left = f.dao.allChannelInfoList();
  ASSERT_EQ(left.size(), 2u);
  for (auto &c : left) EXPECT_EQ(c->channelDetailInfo()->parentDeviceId(), "U1b");
  EXPECT_TRUE(left[0]->channelDetailInfo()->isCacheInfo());
  EXPECT_TRUE(left[0]->channelDetailInfo()->isIPC());
}

TEST(ZQTempInfoDao, FunctionSharedDeviceIsFoundByDeviceIdAlone) {
  Fixture f;
  auto dPtr = cloudDevice("nvr");
  auto &d = *dPtr;
  d.cloudDeviceInfo()->uid = "Owner";
  d.setShareDeviceInfo(std::make_shared<ZQShareDeviceInfoBean>());
  d.shareDeviceInfo()->deviceShareType = 3;
  d.shareDeviceInfo()->shareChlId = 4;
  d.shareDeviceInfo()->shareSourceShowName = "From Owner";
  const std::string id = d.deviceId(), onlyId = d.deviceOnlyId();
  ASSERT_TRUE(f.dao.saveDeviceInfo(d));
  f.uid = "SomeoneElse";
  ASSERT_TRUE(f.dao.searchTempDeviceInfoWithDeviceInfo(d));
  auto restored = f.dao.allDeviceInfoList().at(0);
  EXPECT_EQ(restored->deviceId(), id);
  EXPECT_EQ(restored->deviceOnlyId(), onlyId);
  EXPECT_TRUE(restored->isFuncShareDevice());
  EXPECT_EQ(restored->getDeviceName(), "From Owner");
  ASSERT_TRUE(f.dao.removeDeviceInfo(d));
  EXPECT_EQ(deviceRows(f), 0);
}

TEST(ZQTempInfoDao, ListFollowsListOrder) {
  Fixture f;
  for (int order : {3, 1, 2})
    ASSERT_TRUE(f.dao.saveDeviceInfo(*cloudDevice("d" + std::to_string(order), order)));
  std::vector<int> orders;
  for (auto &d : f.dao.allDeviceInfoList()) orders.push_back(d->getCloudDevListOrder());
  EXPECT_EQ(orders, (std::vector<int>{1, 2, 3}));
}

TEST(ZQTempInfoDao, RowsRestoreTheDevice) {
  Fixture f;
  auto acsPtr = cloudDevice("door");
  auto &acs = *acsPtr;
  acs.cloudDeviceInfo()->DVRType = 10;
  ASSERT_TRUE(f.dao.saveDeviceInfo(acs));
  auto offlinePtr = cloudDevice("off");
  auto &offline = *offlinePtr;
  offline.cloudDeviceInfo()->keepLivingState = "false";
  ASSERT_TRUE(f.dao.saveDeviceInfo(offline));
  auto rows = f.db.queryRows<ZQTempDeviceInfoBean>("deviceJqName = ?", {std::string("door")});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->sdkType, "SDK3");
  EXPECT_EQ(rows[0]->DVRType, 0);
  EXPECT_TRUE(rows[0]->isACSDevice);
  EXPECT_EQ(rows[0]->dynamicPassword, "dyn-door");
  auto list = f.dao.allDeviceInfoList();
  ASSERT_EQ(list.size(), 2u);
  for (auto &d : list) {
    if (d->cloudDeviceInfo()->deviceJqName == "door") {
      EXPECT_EQ(d->cloudDeviceInfo()->DVRType, 10);
      EXPECT_EQ(d->DVRType(), 0);
      EXPECT_TRUE(d->isACSDevice());
      EXPECT_EQ(d->sdkType(), "SDK3");
      EXPECT_EQ(d->cloudDeviceInfo()->keepLivingState, "true");
      EXPECT_EQ(d->cloudDeviceInfo()->dynamicPassword, "dyn-door");
      EXPECT_TRUE(d->cloudDeviceInfo()->isCacheInfo);
      EXPECT_FALSE(d->shareDeviceInfo());
    } else {
      EXPECT_EQ(d->cloudDeviceInfo()->keepLivingState, "false");
    }
  }
  // No dynamic password in the file.
  std::string dump = foundation_test::ScratchFolder::run("sqlite3 '" + f.db.path() + "' .dump");
  EXPECT_EQ(dump.find("dyn-"), std::string::npos);
  EXPECT_EQ(dump.find("dynamicPassword"), std::string::npos);
}

TEST(ZQLocalFastAddDeviceDao, CredentialsStayOutOfTheFile) {
  ScratchStorage s;
  ZQDataBase db(s.folder.path());
  ZQLocalFastAddDeviceDao dao(db);
  auto d = std::make_shared<ZQCloudDeviceInfoBean>();
  d->serialNumber = "QA1";
  d->isFastAddDevice = true;
  d->dynamicPassword = "dyn-secret";
  d->encryptionKey = "ek-secret";
  ASSERT_TRUE(dao.insertFastAddDeviceInfo(d));
  auto all = dao.allFastAddDeviceInfoList();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0]->dynamicPassword, "dyn-secret");
  EXPECT_EQ(all[0]->encryptionKey, "ek-secret");
  std::string dump = foundation_test::ScratchFolder::run("sqlite3 '" + db.path() + "' .dump");
  std::string files = foundation_test::ScratchFolder::run("grep -rl secret '" + s.folder.path() +
                                                          "/dbdata' 2>/dev/null");
  EXPECT_NE(dump.find("QA1"), std::string::npos);
  EXPECT_EQ(dump.find("secret"), std::string::npos);
  EXPECT_EQ(files, "");
  d->encryptionKey = "";
  ASSERT_TRUE(dao.updateFastAddDeviceInfo(d));
  EXPECT_EQ(dao.allFastAddDeviceInfoList().at(0)->encryptionKey, "");
  ASSERT_TRUE(dao.deleteFastAddDeviceInfo(d));
  EXPECT_TRUE(dao.allFastAddDeviceInfoList().empty());
}
