#include "app/foundation/zq_alarm_event_dao.h"

#include <gtest/gtest.h>

#include <thread>

#include "app/foundation/zq_local_device_info_dao.h"
#include "app/foundation/zq_storage_test_support.h"

namespace {

using Event = ZQAlarmEventDao::Event;

struct Fixture {
  ScratchStorage s;
  ZQDataBase db{s.folder.path()};
  std::string user = "DefaultUID";
  ZQAlarmEventDao dao{db, [this] { return user; }};
};

Event event(int timestamp, std::string uid = "DefaultUID", int channel = 0) {
  auto e = std::make_shared<ZQAlarmEventBean>();
  e->uid = std::move(uid);
  e->deviceId = "dev1";
  e->mainType = 2;
  e->subType = 5;
  e->timestamp = timestamp;
  e->channelIndex = channel;
  e->sdkType = "SDK3";
  return e;
}

std::shared_ptr<ZQDeviceInfoBean> devicePtr(int dvrType) {
  auto p = std::make_shared<ZQDeviceInfoBean>();
  ZQDeviceInfoBean &d = *p;
  d.setCloudDeviceInfo(std::make_shared<ZQCloudDeviceInfoBean>());
  d.cloudDeviceInfo()->serialNumber = "dev1";
  d.cloudDeviceInfo()->DVRType = dvrType;
  return p;
}

// Kept alive for the whole test run: the DAO only reads it.
const ZQDeviceInfoBean &device(int dvrType) {
  static auto camera = devicePtr(0), recorder = devicePtr(1);
  return dvrType == 0 ? *camera : *recorder;
}

}  // namespace

TEST(ZQAlarmEventDao, ListShowsTheNewest200AndSoftDeletesTheRest) {
  Fixture f;
  for (int i = 1; i <= 250; ++i) ASSERT_TRUE(f.dao.insertAlarmEvent(event(1000 + i)));
  auto list = f.dao.queryAllAlarmEventList();
  ASSERT_EQ(list.size(), 200u);
  EXPECT_EQ(list.front()->timestamp, 1250);
  EXPECT_EQ(list.back()->timestamp, 1051);
  const auto &t = zqTableSpec<ZQAlarmEventBean>();
  EXPECT_EQ(f.db.count(t, "isDelete = 1"), 50);
  EXPECT_EQ(f.db.count(t, "isDelete = 1 AND timestamp >= 1051"), 0);
  list[0]->read = true;
  f.dao.updateAlarmEvent(list[0]);
  EXPECT_EQ(f.dao.unreadCount(), 199);
}

TEST(ZQAlarmEventDao, ListMarksOlderRowsOnlyWhenSomeAreLeftOut) {
  struct Case {
    const char *name;
    int rows;
    bool lastTwoTie;  // the two oldest rows share a timestamp
    size_t shown;
    int64_t marked;
  } cases[] = {
      {"fewer than the list", 199, false, 199, 0},
      {"exactly the list", 200, false, 200, 0},
      {"one more", 201, false, 200, 1},
      {"one more, tied with the last shown", 201, true, 200, 0},
  };
  const auto &t = zqTableSpec<ZQAlarmEventBean>();
  for (const auto &c : cases) {
    Fixture f;
    for (int i = 0; i < c.rows; ++i)
      ASSERT_TRUE(
          f.dao.insertAlarmEvent(event(c.lastTwoTie && i == 0 ? 1001 : 1000 + i, "DefaultUID", i)));
    auto list = f.dao.queryAllAlarmEventList();
    EXPECT_EQ(list.size(), c.shown) << c.name;
    EXPECT_EQ(f.db.count(t, "isDelete = 1"), c.marked) << c.name;
    // A second read finds the same list and marks nothing more.
    EXPECT_EQ(f.dao.queryAllAlarmEventList().size(), c.shown) << c.name;
    EXPECT_EQ(f.db.count(t, "isDelete = 1"), c.marked) << c.name;
  }
  // Newer events push the oldest shown ones out on the next read.
  Fixture f;
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(f.dao.insertAlarmEvent(event(1000 + i)));
  ASSERT_EQ(f.dao.queryAllAlarmEventList().size(), 200u);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(f.dao.insertAlarmEvent(event(2000 + i)));
  auto list = f.dao.queryAllAlarmEventList();
  ASSERT_EQ(list.size(), 200u);
  EXPECT_EQ(list.back()->timestamp, 1005);
  EXPECT_EQ(f.db.count(t, "isDelete = 1"), 5);
  EXPECT_EQ(f.db.count(t, "isDelete = 1 AND timestamp >= 1005"), 0);
}

TEST(ZQAlarmEventDao, EventListIsStoredWholeOrNotAtAll) {
  Fixture f;
  auto sql = [&](const std::string &q) {
    return foundation_test::ScratchFolder::run("sqlite3 '" + f.db.path() + "' \"" + q + "\"");
  };
  std::vector<Event> list;
  for (int i = 0; i < 5; ++i) list.push_back(event(100 + i));
  // The database refuses the list's fourth event.
  sql("CREATE TRIGGER refuse BEFORE INSERT ON ZQAlarmEventBean WHEN NEW.timestamp = 103 "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  EXPECT_TRUE(f.dao.insertAlarmEventList(list, device(0)).empty());
  EXPECT_EQ(sql("SELECT COUNT(*) FROM ZQAlarmEventBean"), "0\n");
  for (const auto &e : list) EXPECT_EQ(e->rowid, 0);
  sql("DROP TRIGGER refuse");

  // Stored whole, a repeat of an event earlier in the list passed over.
  list.push_back(event(100));
  EXPECT_EQ(f.dao.insertAlarmEventList(list, device(0)).size(), 5u);
  EXPECT_EQ(sql("SELECT GROUP_CONCAT(timestamp) FROM (SELECT timestamp FROM ZQAlarmEventBean "
                "ORDER BY rowid)"),
            "100,101,102,103,104\n");

  // Soft deletes of a list: a refused row takes back the whole list.
  list.pop_back();
  sql("CREATE TRIGGER refuse BEFORE UPDATE ON ZQAlarmEventBean WHEN NEW.timestamp = 102 "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  f.dao.softDeleteAlarmEventList(list);
  EXPECT_EQ(sql("SELECT COUNT(*) FROM ZQAlarmEventBean WHERE isDelete = 1"), "0\n");
  sql("DROP TRIGGER refuse");
  f.dao.softDeleteAlarmEventList({list[0], list[1]});
  EXPECT_EQ(sql("SELECT GROUP_CONCAT(timestamp) FROM ZQAlarmEventBean WHERE isDelete = 1"),
            "100,101\n");
}

TEST(ZQAlarmEventDao, PerUserVisibility) {
  Fixture f;
  f.dao.insertAlarmEvent(event(1));
  f.dao.insertAlarmEvent(event(2, "alice"));
  f.dao.insertAlarmEvent(event(3, "bob"));
  struct Case {
    const char *user;
    std::vector<int> times;
  };
  for (const Case &c : {Case{"DefaultUID", {1}}, Case{"alice", {2, 1}}, Case{"bob", {3, 1}}}) {
    f.user = c.user;
    std::vector<int> got;
    for (auto &e : f.dao.queryAllAlarmEventList()) got.push_back(e->timestamp);
    EXPECT_EQ(got, c.times) << c.user;
  }
  f.user = "alice";
  EXPECT_EQ(f.dao.queryLastAlarmEventWithDeviceId("dev1")->timestamp, 2);
  EXPECT_FALSE(f.dao.queryLastAlarmEventWithDeviceId("  "));
  EXPECT_FALSE(f.dao.queryLastAlarmEventWithDeviceId(std::nullopt));
  EXPECT_TRUE(f.dao.deleteAlarmEventListWithDeviceId("dev1"));
  EXPECT_EQ(f.db.count(zqTableSpec<ZQAlarmEventBean>()), 0);
}

TEST(ZQAlarmEventDao, DuplicateRules) {
  struct Case {
    const char *name;
    int dvrType;
    int secondChannel;
    std::string storedId, newId;
    bool duplicate;
  };
  const Case cases[] = {
      {"camera ignores the channel", 0, 3, "", "", true},
      {"recorder compares the channel", 1, 3, "", "", false},
      {"recorder same channel", 1, 0, "", "", true},
      {"alarm id compared when present", 0, 0, "A1", "A2", false},
      {"absent alarm id not compared", 0, 0, "A1", "", true},
  };
  for (const auto &c : cases) {
    Fixture f;
    auto stored = event(100);
    stored->alarmID = c.storedId;
    ASSERT_TRUE(f.dao.insertAlarmEvent(stored));
    auto again = event(100, "DefaultUID", c.secondChannel);
    again->alarmID = c.newId;
    EXPECT_EQ(f.dao.isExitAlarmEvent(again, device(c.dvrType)), c.duplicate) << c.name;
  }
}

TEST(ZQAlarmEventDao, SoftDeletedEventStaysKnownAndListAnswersOnlyStored) {
  Fixture f;
  auto e = event(100);
  auto stored = f.dao.insertAlarmEventList({e, event(101)}, device(0));
  EXPECT_EQ(stored.size(), 2u);
  ASSERT_TRUE(f.dao.softDeleteAlarmEvent(e));
  auto again = f.dao.insertAlarmEventList({event(100), event(102)}, device(0));
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0]->timestamp, 102);
  EXPECT_EQ(f.db.count(zqTableSpec<ZQAlarmEventBean>()), 3);
}

TEST(ZQAlarmEventDao, InputSwitchEventReplacesItsRow) {
  Fixture f;
  auto e = event(100);
  e->mainType = 1;
  e->subType = 356;
  e->inputSwitchAlarmID = 7;
  ASSERT_TRUE(f.dao.insertAlarmEvent(e));
  auto next = event(100);
  next->mainType = 1;
  next->subType = 356;
  next->inputSwitchAlarmID = 8;
  EXPECT_TRUE(f.dao.insertAlarmEventList({next}, device(0)).empty());
  EXPECT_EQ(next->rowid, e->rowid);
  auto rows = f.db.queryRows<ZQAlarmEventBean>();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->inputSwitchAlarmID, 8);
}

TEST(ZQAlarmEventDao, ConcurrentStoresOfOneEventLeaveOneRow) {
  Fixture f;
  std::vector<std::thread> threads;
  std::atomic<int> answered{0};
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&] {
      answered += static_cast<int>(f.dao.insertAlarmEventList({event(500)}, device(1)).size());
    });
  for (auto &t : threads) t.join();
  EXPECT_EQ(answered, 1);
  EXPECT_EQ(f.db.count(zqTableSpec<ZQAlarmEventBean>()), 1);
}

TEST(ZQAlarmEventDao, SameEvent) {
  auto a = event(1), b = event(1);
  EXPECT_TRUE(ZQAlarmEventDao::isSameAlarmEvent(*a, *b));
  b->isCloudAlarm = true;
  EXPECT_FALSE(ZQAlarmEventDao::isSameAlarmEvent(*a, *b));
  a->isCloudAlarm = true;
  a->alarmID = b->alarmID = "X";
  a->timestamp = 9;
  EXPECT_TRUE(ZQAlarmEventDao::isSameAlarmEvent(*a, *b));
}

TEST(ZQAlarmEventDao, PictureListsRoundTrip) {
  Fixture f;
  auto e = event(1);
  for (const char *url : {"http://h/a.jpg?x=1;y=2", "http://h/b;c.jpg"}) {
    auto p = std::make_shared<ZQCloudAlarmPicInfo>();
    p->picURL = url;
    p->picID = "id;1";
    p->picType = 2;
    e->cloudPicInfoList.push_back(p);
  }
  e->smartAlarmEventInfo = std::make_shared<ZQSmartAlarmEventBean>();
  e->smartAlarmEventInfo->personName = "Ann";
  e->smartAlarmEventInfo->similarity = 0.75;
  auto empty = event(2);
  ASSERT_TRUE(f.dao.insertAlarmEvent(e));
  ASSERT_TRUE(f.dao.insertAlarmEvent(empty));
  // The stored form: objects with underscored field names joined by ";".
  EXPECT_NE(e->cloudPicInfoListString.find("\"_picURL\": \"http://h/a.jpg?x=1;y=2\""),
            std::string::npos);
  EXPECT_NE(e->cloudPicInfoListString.find("};{"), std::string::npos);
  auto list = f.dao.queryAllAlarmEventList();
  ASSERT_EQ(list.size(), 2u);
  ASSERT_EQ(list[1]->cloudPicInfoList.size(), 2u);
  EXPECT_EQ(list[1]->cloudPicInfoList[0]->picURL, "http://h/a.jpg?x=1;y=2");
  EXPECT_EQ(list[1]->cloudPicInfoList[1]->picURL, "http://h/b;c.jpg");
  EXPECT_EQ(list[1]->cloudPicInfoList[1]->picID, "id;1");
  EXPECT_EQ(list[1]->cloudPicInfoList[1]->picType, 2);
  ASSERT_TRUE(list[1]->smartAlarmEventInfo);
  EXPECT_EQ(list[1]->smartAlarmEventInfo->personName, "Ann");
  EXPECT_DOUBLE_EQ(list[1]->smartAlarmEventInfo->similarity, 0.75);
  EXPECT_TRUE(list[0]->cloudPicInfoList.empty());
  EXPECT_EQ(list[0]->cloudPicInfoListString, "");
  EXPECT_FALSE(list[0]->smartAlarmEventInfo);
  // Broken pieces give no record; the others survive.
  auto some = ZQAlarmEventDao::getObjectFromString("{\"_picID\":\"a\"};not json;;null",
                                                   yyRecordClass<ZQCloudAlarmPicInfo>());
  ASSERT_EQ(some.size(), 1u);
}

TEST(ZQAlarmEventDao, ReplyKeysOfTheNestedRecords) {
  struct Case {
    const YYJSONHelperProtocol &record;
    const char *key, *field;
  };
  const ZQCloudAlarmPicInfo pic;
  const ZQSmartAlarmEventBean smart;
  const Case cases[] = {
      {pic, "MediaID", "picID"},
      {pic, "MediaType", "picType"},
      {pic, "SmartType", "smartType"},
      {pic, "URL", "picURL"},
      {pic, "Expire", "expire"},
      {pic, "Other", "Other"},
      {smart, "PersonNames", "personName"},
      {smart, "PersonAge", "personAge"},
      {smart, "PersonSex", "personSex"},
      {smart, "Similarity", "similarity"},
      {smart, "PersonName", "PersonName"},
  };
  for (const Case &c : cases) EXPECT_EQ(c.record.changeJsonKey(c.key), c.field) << c.key;
}

TEST(ZQAlarmEventDao, FaceDataFilesFollowTheirRows) {
  Fixture f;
  auto e = event(1);
  e->faceImageDataForACS = std::vector<uint8_t>{1, 2, 3};
  ASSERT_TRUE(f.dao.insertAlarmEvent(e));
  const std::string folder = f.s.folder / "dbdata/ZQAlarmEventBean";
  auto files = [&] {
    return foundation_test::ScratchFolder::run("ls '" + folder + "' 2>/dev/null | wc -l");
  };
  EXPECT_EQ(files(), "1\n");
  auto back = f.db.queryRows<ZQAlarmEventBean>();
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0]->faceImageDataForACS, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_FALSE(back[0]->facePanoramaDataForACS);
  e->faceImageDataForACS = std::vector<uint8_t>{9};
  ASSERT_TRUE(f.dao.updateAlarmEvent(e));  // replaced: the old file goes
  EXPECT_EQ(files(), "1\n");
  ASSERT_TRUE(f.dao.insertAlarmEvent(e));  // insert-or-replace of the same row
  EXPECT_EQ(files(), "1\n");
  EXPECT_EQ(f.db.queryRows<ZQAlarmEventBean>()[0]->faceImageDataForACS, (std::vector<uint8_t>{9}));
  ASSERT_TRUE(f.dao.deleteAlarmEventListWithDeviceId("dev1"));
  EXPECT_EQ(files(), "0\n");
}

TEST(ZQLocalDeviceInfoDao, ExactAddressAndSerialLookups) {
  ScratchStorage s;
  ZQDataBase db(s.folder.path());
  ZQLocalDeviceInfoDao dao(db);
  auto d = std::make_shared<ZQLocalDeviceInfoBean>();
  d->ip = "192.168.1.10";
  d->serialNumber = "SN1";
  d->password = "pw";
  ASSERT_TRUE(dao.insertLocalDeviceInfo(d));
  EXPECT_TRUE(dao.existLocalDeviceInfo("192.168.1.10"));
  EXPECT_FALSE(dao.existLocalDeviceInfo("192.168.1.1"));
  EXPECT_TRUE(dao.existLocalDeviceInfoWithSerialNumber("SN1"));
  EXPECT_EQ(dao.allLocalDeviceInfoList().at(0)->password, "pw");
  d->port = 81;
  EXPECT_TRUE(dao.updateLocalDeviceInfo(d));
  EXPECT_TRUE(dao.deleteLocalDeviceInfo(d));
  EXPECT_TRUE(dao.allLocalDeviceInfoList().empty());
}
