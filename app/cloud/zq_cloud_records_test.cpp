// The device service's records, their conversions, the published files'
// storing and version order, and the path builder.
#include "app/cloud/zq_cloud_records.h"

#include <gtest/gtest.h>

#include "app/cloud/zq_cloud_service_api.h"
#include "app/cloud/zq_cloud_service_paths.h"
#include "app/cloud/zq_published_files.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_storage_test_support.h"

using zqcloud::ZQHttpApi;

TEST(CloudRecords, TimeZoneText) {
  const std::pair<const char *, const char *> cases[] = {
      {"+480", "+08:00"}, {"-210", "-03:30"}, {"+345", "+05:45"}, {"+600", "+10:00"},
      {"+010", "+00:10"}, {"-005", "-00:05"}, {"+0", "+00:00"},   {"", ""},
      {"+", ""},          {"8", ""},          {"+4x0", ""},       {"*480", ""},
      {"+12345", ""},     {"+-30", ""},
  };
  for (const auto &[in, out] : cases) {
    ZQAlarmSettingInfoBean b;
    b.timeZone = in;
    EXPECT_EQ(b.changeTimeZone(), out) << in;
  }
}

TEST(CloudRecords, AlarmSettingLists) {
  using V = std::vector<std::string>;
  ZQAlarmSettingInfoBean b;
  b.alarmTypeSet = "1;all;3";
  EXPECT_EQ(b.changeToAlarmType(), (V{"0", "1", "2", "3", "4"}));
  b.alarmTypeSet = "1;3";
  EXPECT_EQ(b.changeToAlarmType(), (V{"1", "3"}));
  b.alarmChannelSet = "1;2";
  EXPECT_EQ(b.changeToChannelArray(), (V{"1", "2"}));
  b.week = "all";
  EXPECT_EQ(b.changeToWeekArray(), (V{"1", "2", "3", "4", "5", "6", "7"}));
  b.week = "2;4";
  EXPECT_EQ(b.changeToWeekArray(), (V{"2", "4"}));
  EXPECT_EQ(b.changeTimeSlotToArray(), (V{"00:00", "23:59"}));
  b.timeSlot = "08:00,12:00;13:00,18:00";
  EXPECT_EQ(b.changeTimeSlotToArray(), (V{"08:00", "12:00", "13:00", "18:00"}));
}

TEST(CloudRecords, FieldTablesAndHooks) {
  auto counts = std::dynamic_pointer_cast<ZQCloudDeviceCountsBean>(YYJSONHelper::toModel(
      nlohmann::json::parse(
          R"({"CountResult":{"TotalCount":7,"PageLimit":"50","SatisfiedCount":3.0}})"),
      &yyRecordClass<ZQCloudDeviceCountsBean>()));
  ASSERT_TRUE(counts);
  EXPECT_EQ(counts->cloudDeviceCounts, "7");
  EXPECT_EQ(counts->maxSegQueryCounts, "50");
  EXPECT_EQ(counts->satisfiedCount, "3");
  auto old =
      YYJSONHelper::toModel<ZQCloudDeviceCountsBean>(R"({"q":"4","mq":"20","CountResult":5})");
  ASSERT_TRUE(old);
  EXPECT_EQ(old->cloudDeviceCounts, "4");
  EXPECT_EQ(old->maxSegQueryCounts, "20");

  auto page = YYJSONHelper::toModel<ZQServicePageDevicesResultBean>(
      R"({"OnlineCount":1,"TotalCount":2,"ResultCount":2,"DeviceInfos":[{"sn":"A"},{"sn":"B"}]})");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->devTotalCount, 2);
  ASSERT_EQ(page->serviceDeviceInfos.size(), 2u);
  EXPECT_EQ(page->serviceDeviceInfos[1]->serialNumber, "B");
  auto notList =
      YYJSONHelper::toModel<ZQServicePageDevicesResultBean>(R"({"DeviceInfos":{"sn":"A"}})");
  ASSERT_TRUE(notList);
  EXPECT_TRUE(notList->serviceDeviceInfos.empty());

  auto pwd = YYJSONHelper::toModel<ZQReFindDevicePwdBean>(R"({"devpwd":"x","m":"1","e":"a@b"})");
  ASSERT_TRUE(pwd);
  EXPECT_EQ(pwd->devicePwd, "x");
  EXPECT_EQ(pwd->emailAddress, "a@b");
  auto ch = YYJSONHelper::toModel<ZQCloudChannelInfoBean>(R"({"CID":3,"CN":"Door","PTZ":1})");
  ASSERT_TRUE(ch);
  EXPECT_EQ(ch->channelID, 3);
  EXPECT_EQ(ch->channelName, "Door");
  auto mobile = YYJSONHelper::toModel<ZQMobileInfoBean>(R"({"lim":{"tu":2}})");
  ASSERT_TRUE(mobile);
  EXPECT_EQ(mobile->limtDic["tu"], 2);
}

TEST(CloudRecords, HandleDataWithClass) {
  const YYRecordClass *c = &yyRecordClass<ZQDeleteQRCodeBean>();
  auto list =
      ZQHttpApi::handleDataWithClass(c, nlohmann::json::parse(R"([null,{"qrid":"q","fr":4},7])"));
  ASSERT_TRUE(list && std::holds_alternative<YYRecordList>(*list));
  ASSERT_EQ(std::get<YYRecordList>(*list).size(), 1u);
  auto one = std::dynamic_pointer_cast<ZQDeleteQRCodeBean>(std::get<YYRecordList>(*list)[0]);
  EXPECT_EQ(one->qrid, "q");
  EXPECT_EQ(one->errorCode, 4);
  EXPECT_FALSE(ZQHttpApi::handleDataWithClass(c, nullptr));
  auto text = ZQHttpApi::handleDataWithClass(c, "abc");
  ASSERT_TRUE(text && std::holds_alternative<nlohmann::json>(*text));
}

TEST(CloudRecords, IsNeedCollect) {
  using D = platform::Value::Dict;
  ZQCollectUserInfoBean stats;
  stats.deviceCounts = 3;
  stats.maxLiveCounts = 4;
  stats.operationDuration = 100;
  struct Case {
    std::optional<D> limits;
    bool due;
  };
  const Case cases[] = {
      {std::nullopt, false},
      {D{{"tu", 1}, {"pn", 1}}, false},
      {D{{"tu", 3}, {"pn", 4}, {"rt", 100}}, true},
      {D{{"tu", 3}, {"pn", 5}, {"rt", 100}}, false},
      {D{{"tu", 4}, {"pn", 1}, {"rt", 1}}, false},
  };
  for (const Case &c : cases) EXPECT_EQ(zqCollectIsNeedCollect(stats, c.limits), c.due);

  ScratchStorage scratch;
  ZQAppStorage storage(*scratch.defaults);
  EXPECT_FALSE(zqCollectIsNeedCollect(stats, storage));  // nothing stored
  storage.writeCollectUserInfoLimit(D{{"tu", 2}, {"pn", 1}, {"rt", 50}});
  EXPECT_TRUE(zqCollectIsNeedCollect(stats, storage));
}

TEST(CloudRecords, AdvertisementAndThemeDownloads) {
  ZQADInfoBean stored;
  stored.isAbroad = "true";
  stored.advertisementVersion = "5";
  struct Ad {
    const char *name, *sw, *abroad, *version;
    bool sameApp, withStored, download;
  };
  const Ad ads[] = {
      {"switched off", "false", "true", "9", false, true, false},
      {"older version, same app", "true", "true", "4", true, true, false},
      {"same version, same app", "", "true", "5", true, true, false},
      {"newer version", "true", "true", "6", true, true, true},
      {"other area", "true", "false", "4", true, true, true},
      {"new app version", "true", "true", "4", false, true, true},
      {"nothing stored", "true", "true", "1", true, false, true},
  };
  for (const Ad &a : ads) {
    ZQADInfoBean fresh;
    fresh.advertisementSwitch = a.sw;
    fresh.isAbroad = a.abroad;
    fresh.advertisementVersion = a.version;
    EXPECT_EQ(zqAdvertisementNeedsDownload(fresh, a.withStored ? &stored : nullptr, a.sameApp),
              a.download)
        << a.name;
  }
}

TEST(CloudRecords, VersionOrder) {
  struct Case {
    const char *a, *b;
    bool older;
  };
  const Case cases[] = {
      {"2.27", "2.27.1", true},  {"2.27", "2.27.0", false}, {"2.27.0", "2.27", false},
      {"2.27.1", "2.27", false}, {"2.9", "2.10", true},     {"3.0", "2.99.9", false},
      {"", "0.0.1", true},       {"1.2.3", "1.2.3", false},
  };
  for (const Case &c : cases) EXPECT_EQ(zqIsVersionOlder(c.a, c.b), c.older) << c.a << " " << c.b;
  ZQVersionUpgradeBean v;
  v.contentZh = "zh";
  v.contentEn = "en";
  EXPECT_EQ(zqUpgradeReleaseNotes(v, "zh-Hans-CN"), "zh");
  EXPECT_EQ(zqUpgradeReleaseNotes(v, "zh-Hant"), "en");
}

TEST(CloudRecords, AppConfigurationStoredInOrder) {
  ScratchStorage scratch;
  ZQAppStorage storage(*scratch.defaults);
  auto info = YYJSONHelper::toModel<ZQDemoInfo>(R"({
    "DemoCfg":{"CDNSupport":"true","url01":"rtsp://a"},
    "LiveCfg":{"T":"600","D":"30"},
    "PrivacyPolicyCfg":{"versionEn":3,"versionZh":4},
    "SDKCfg":{"ipcSDK3Version":"1.2","nvrSDK3Version":"1.3"},
    "ZEZECfg":{"ipcFwvExcept":"v1","nvrFwvExcept":"v2"},
    "SupportPushType":1})");
  ASSERT_TRUE(info);
  std::vector<std::string> order;
  zqStoreAppConfiguration(*info, storage, [&](const std::string &k) { order.push_back(k); });
  const std::vector<std::string> want = {"STORAGE_ZEZE_CFG_INFO", "STORAGE_SDK_CFG_INFO",
                                         "STORAGE_CDN_DEMO_INFO", "STORAGE_PLAY_TIME_LIMIT_INFO",
                                         "isUpdateDemoDevInfo",   "PRIVACYPOLICY_VERSION_INFO",
                                         "STORAGE_PUSH_TYPE_CFG"};
  EXPECT_EQ(order, want);
  EXPECT_TRUE(storage.isUpdateDemoDevInfo);
  EXPECT_EQ(storage.readZEZECfgInfo()->nvrFwvExceptString, "v2");
  EXPECT_EQ(storage.readSDKCfgInfo()->ipcSDK3Version, "1.2");
  EXPECT_EQ(storage.readCdnDemoInfo()->demoChannelurl01, "rtsp://a");
  EXPECT_EQ(storage.readPlayTimeLimitInfo()->CountDownTIme, "30");
  EXPECT_EQ(storage.readPrivacyPolicyVersion()->at("versionZh").asInt(), 4);
  EXPECT_EQ(storage.readPushTypeCfg(), 1u);

  // A file without parts leaves what is stored and still sets the mark.
  storage.isUpdateDemoDevInfo = false;
  order.clear();
  zqStoreAppConfiguration(ZQDemoInfo{}, storage, [&](const std::string &k) { order.push_back(k); });
  EXPECT_EQ(order, std::vector<std::string>{"isUpdateDemoDevInfo"});
  EXPECT_EQ(storage.readSDKCfgInfo()->ipcSDK3Version, "1.2");

  auto notice = YYJSONHelper::toModel<ZQNoticeBean>(
      R"({"Noticeflag":"TRUE","SDK3Flag":"true","SDK3Access":"fw1","Distributedflag":"true"})");
  ASSERT_TRUE(notice);
  EXPECT_FALSE(notice->showsNotice());
  zqStoreNotice(*notice, storage);
  zqStoreDistributedFlag(*notice, storage);
  EXPECT_TRUE(storage.readSDK3CloseFlag());
  EXPECT_EQ(storage.readSDK3AccessFlag(), "fw1");
  EXPECT_TRUE(storage.readDistributedFlag());
}

TEST(CloudRecords, PathSegments) {
  struct Case {
    const char *segment;
    std::optional<std::string> path;
  };
  const Case cases[] = {
      {"", "v2/m"},
      {"cam1", "v2/m/cam1"},
      {"front door", "v2/m/front%20door"},
      {"a/../b", "v2/m/a%2F..%2Fb"},
      {"x?y#z&%", "v2/m/x%3Fy%23z%26%25"},
      {"caf\xc3\xa9", "v2/m/caf%C3%A9"},
      {".", std::nullopt},
      {"..", std::nullopt},
      {"...", "v2/m/..."},
  };
  for (const Case &c : cases)
    EXPECT_EQ(zqCloudResourcePath("v2/m", c.segment), c.path) << c.segment;
  EXPECT_EQ(zqCloudPathWithSegment("ZEZE/V1.0/device/%@/AlarmInfo", "S N"),
            "ZEZE/V1.0/device/S%20N/AlarmInfo");
  EXPECT_FALSE(zqCloudPathWithSegment("ZEZE/V1.0/device/%@/AlarmInfo", ""));
  EXPECT_FALSE(zqCloudPathWithSegment("ZEZE/V1.0/device/%@/AlarmInfo", ".."));
}
