// The alarm record as the engine keeps it: its stored picture and
// face-match texts, an older table found at start, and the face-match
// record as the cloud reply fills it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <variant>

#include "app/cloud/zq_cloud_service_api.h"
#include "app/foundation/zq_alarm_event_dao.h"
#include "app/foundation/zq_storage_test_support.h"

namespace {

std::shared_ptr<ZQAlarmEventBean> deviceEvent(int timestamp) {
  auto e = std::make_shared<ZQAlarmEventBean>();
  e->uid = "DefaultUID";
  e->deviceId = "7";
  e->mainType = 1;
  e->subType = 350;
  e->timestamp = timestamp;
  e->sdkType = "SDK3";
  return e;
}

struct Store {
  ScratchStorage s;
  ZQDataBase db{s.folder.path()};
  ZQAlarmEventDao dao{db, [] { return std::string("DefaultUID"); }};
};

TEST(AlarmEventRecord, PictureListsAsStoredText) {
  Store store;
  auto none = deviceEvent(1);
  auto two = deviceEvent(2);
  for (const char *id : {"m1", "m2"}) {
    auto p = std::make_shared<ZQCloudAlarmPicInfo>();
    p->picID = id;
    p->picType = 3;
    p->expire = 600;
    two->cloudPicInfoList.push_back(p);  // no picURL
  }
  ASSERT_TRUE(store.dao.insertAlarmEvent(none));
  ASSERT_TRUE(store.dao.insertAlarmEvent(two));
  EXPECT_EQ(none->cloudPicInfoListString, "");
  EXPECT_EQ(std::count(two->cloudPicInfoListString.begin(), two->cloudPicInfoListString.end(), ';'),
            1);
  EXPECT_NE(two->cloudPicInfoListString.back(), ';');

  auto list = store.dao.queryAllAlarmEventList();
  ASSERT_EQ(list.size(), 2u);
  const auto &back = list[0]->timestamp == 2 ? list[0] : list[1];
  const auto &empty = list[0]->timestamp == 1 ? list[0] : list[1];
  EXPECT_TRUE(empty->cloudPicInfoList.empty());
  ASSERT_EQ(back->cloudPicInfoList.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(back->cloudPicInfoList[i]->picID, i == 0 ? "m1" : "m2");
    EXPECT_EQ(back->cloudPicInfoList[i]->picType, 3);
    EXPECT_EQ(back->cloudPicInfoList[i]->expire, 600);
    EXPECT_EQ(back->cloudPicInfoList[i]->picURL, "");
  }
}

TEST(AlarmEventRecord, AVersionOneTableKeepsItsRows) {
  ScratchStorage s;
  foundation_test::ScratchFolder::run("mkdir -p '" + (s.folder / "db") + "'");
  const std::string file = s.folder / ("db/" + std::string(ZQDataBase::kFileName));
  int status = -1;
  foundation_test::ScratchFolder::run(
      "sqlite3 '" + file +
          "' \"CREATE TABLE IF NOT EXISTS ZQTableVersion (tableName TEXT PRIMARY KEY, version "
          "INTEGER); INSERT OR REPLACE INTO ZQTableVersion VALUES ('ZQAlarmEventBean', 1); "
          "CREATE TABLE ZQAlarmEventBean (rowid integer PRIMARY KEY AUTOINCREMENT, uid text, "
          "mainType integer, subType integer, channelIndex integer, deviceId text, timestamp "
          "integer, sdkType text, isDelete integer, isCloudAlarm integer, read integer); "
          "INSERT INTO ZQAlarmEventBean (uid, mainType, subType, channelIndex, deviceId, "
          "timestamp, sdkType, isDelete, isCloudAlarm, read) VALUES ('DefaultUID', 1, 350, 2, "
          "'7', 1741050000, 'SDK3', 0, 0, 1);\"",
      &status);
  ASSERT_EQ(status, 0);
  ZQDataBase db(s.folder.path());
  ZQAlarmEventDao dao(db, [] { return std::string("DefaultUID"); });
  auto list = dao.queryAllAlarmEventList();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->timestamp, 1741050000);
  EXPECT_EQ(list[0]->channelIndex, 2);
  EXPECT_TRUE(list[0]->read);
  EXPECT_EQ(list[0]->nameForACS, "");
  EXPECT_EQ(list[0]->inputSwitchAlarmID, 0);
  EXPECT_EQ(db.recordedVersion("ZQAlarmEventBean"), 2);
  EXPECT_EQ(foundation_test::ScratchFolder::run(
                "sqlite3 '" + file +
                "' \"SELECT COUNT(*) FROM pragma_table_info('ZQAlarmEventBean') WHERE "
                "name IN ('nameForACS', 'inputSwitchAlarmType', 'cloudPicInfoListString')\""),
            "3\n");
  // New rows go in beside the old one.
  ASSERT_TRUE(dao.insertAlarmEvent(deviceEvent(1741050100)));
  EXPECT_EQ(dao.queryAllAlarmEventList().size(), 2u);
}

TEST(AlarmEventRecord, FaceMatchKeepsTheFourKnownValues) {
  const auto filled = zqcloud::ZQHttpApi::handleDataWithClass(
      &yyRecordClass<ZQSmartAlarmEventBean>(),
      nlohmann::json::parse(R"({"PersonNames": "Ann", "PersonAge": 0, "PersonSex": 2,
                               "Similarity": 87.25, "Extra": "x"})"));
  ASSERT_TRUE(filled && std::holds_alternative<YYRecordPtr>(*filled));
  auto smart = std::dynamic_pointer_cast<ZQSmartAlarmEventBean>(std::get<YYRecordPtr>(*filled));
  ASSERT_TRUE(smart);
  EXPECT_EQ(smart->personName, "Ann");
  // 0: unknown age; 2 (neither 0 nor 1): unknown sex.
  EXPECT_EQ(smart->personAge, 0);
  EXPECT_EQ(smart->personSex, 2);
  EXPECT_DOUBLE_EQ(smart->similarity, 87.25);
  const nlohmann::json stored = YYJSONHelper::YYJSONDictionary(*smart);
  EXPECT_FALSE(stored.contains("Extra"));
}

}  // namespace
