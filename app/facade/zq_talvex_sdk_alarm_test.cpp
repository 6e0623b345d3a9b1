// The alarm queries of ZQTalvexSDK over the real TALVEX_ stack against
// tools/zeze_sim.py playing a camera and a recorder on 127.0.0.1: log
// searches, a camera's alarm list, pass records with their pictures and the
// snapshots of one alarm.
#include "app/facade/zq_talvex_sdk_alarm.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_facade_neighbours.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dates.h"
#include "platform/foundation/logger.h"
#include "sdk/api/talvex_config_api.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace {

using nlohmann::json;
using ns_RirIRE::zeze_test::SimDevice;
using ZQTalvexSDK::AlarmEvents;
using ZQTalvexSDK::Device;

constexpr int64_t kNow = 1741100000;  // 2025-03-04 22:53:20 +08
constexpr int64_t kStart = 1741000000;

// The conditions of a logged query body, as {type, operator, data}.
std::vector<std::tuple<int, int, std::string>> conditionsOf(const json &body, const char *key) {
  std::vector<std::tuple<int, int, std::string>> out;
  for (const auto &c : body.value(key, json::array()))
    out.emplace_back(c.value("QryType", -1), c.value("QryCondition", -1),
                     c.value("QryData", std::string()));
  return out;
}

std::string base64(const std::string &bytes) {
  static const char k[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t n =
        (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += k[(n >> s) & 63];
  }
  if (i + 1 == bytes.size()) {
    const uint32_t n = uint8_t(bytes[i]) << 16;
    out += k[(n >> 18) & 63];
    out += k[(n >> 12) & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    const uint32_t n = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8);
    out += k[(n >> 18) & 63];
    out += k[(n >> 12) & 63];
    out += k[(n >> 6) & 63];
    out += "=";
  }
  return out;
}

class AlarmFlow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }
  void SetUp() override {
    ASSERT_TRUE(platform::TimeZone::setSystem("Asia/Shanghai"));
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    ZQDeviceInfoBean::Environment env;
    env.storage = &store_;
    ZQDeviceInfoBean::setEnvironment(env);
    ZQPublicUtil::useStorage(&store_);
    ASSERT_TRUE(camera_.start());
    ASSERT_TRUE(recorder_.start());
    camera_.config(R"({"family_state":{"system":{"device_info":{"DeviceType":0},"channels":1}}})");
    recorder_.config(
        R"({"family_state":{"system":{"device_info":{"DeviceType":1},"channels":4}}})");
    cam_ = login(camera_, "door");
    nvr_ = login(recorder_, "recorder");
    ASSERT_EQ(cam_->DVRType(), 0);
    ASSERT_EQ(nvr_->DVRType(), 1);
    platform::Logger::setSink([this](platform::LogLevel, const std::string &line) {
      std::lock_guard<std::mutex> g(linesLock_);
      lines_.push_back(line);
    });
  }
  void TearDown() override {
    platform::Logger::setSink({});
    platform::Clock::install(nullptr);
    for (auto &d : {cam_, nvr_})
      if (d) ZQTalvexSDK::logoutSDK3(d);
    ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
    ZQPublicUtil::useStorage(nullptr);
    ZQDeviceInfoBean::setEnvironment({});
    platform::TimeZone::setSystem("");
  }
  Device login(const SimDevice &sim, const std::string &name) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto l = std::make_shared<ZQLocalDeviceInfoBean>();
    l->ip = "127.0.0.1";
    l->port = sim.port;
    l->deviceUserName = "admin";
    l->password = "admin123";
    l->sdkTypeProtocol = "SDK3";
    l->deviceName = name;
    d->setLocalDeviceInfo(l);
    d->setIsSupportZEZE(true);
    ZQTalvexSDK::localLoginSDK3(d);
    EXPECT_NE(d->userId1(), nullptr) << d->lastErrorCode();
    return d;
  }
  void freezeClock() {
    platform::Clock::install(std::make_shared<platform::ManualClock>(static_cast<double>(kNow)));
  }
  // Log lines written so far that contain `part`.
  size_t linesWith(const std::string &part) {
    std::lock_guard<std::mutex> g(linesLock_);
    size_t n = 0;
    for (const auto &l : lines_) n += l.find(part) != std::string::npos;
    return n;
  }
  static std::vector<json> bodiesTo(SimDevice &sim, const std::string &path) {
    std::vector<json> out;
    for (const auto &a : sim.answeredUnder(path))
      if (a.path == path) out.push_back(json::parse(a.body, nullptr, false));
    return out;
  }
  static size_t answered(SimDevice &sim, const std::string &path) {
    size_t n = 0;
    for (const auto &a : sim.answeredUnder(path)) n += a.path == path;
    return n;
  }

  ScratchStorage s_;
  ZQAppStorage store_{*s_.defaults};
  SimDevice camera_, recorder_;
  Device cam_, nvr_;
  std::mutex linesLock_;
  std::vector<std::string> lines_;
};

std::string logEntries(int n) {
  json logs = json::array();
  for (int i = 0; i < n; ++i)
    logs.push_back({{"Time", 1741050000 + i},
                    {"MainType", "Alarm"},
                    {"SubType", "MotionAlarmOn"},
                    {"ID", 3},
                    {"OperObject", "3"},
                    {"Result", 0}});
  json doc = {
      {"family_state",
       {{"system_devices",
         {{"logs", logs}, {"log_sub_types", {"AllTypes", "MotionAlarmOn", "MotionAlarmOff"}}}}}}};
  return doc.dump();
}

}  // namespace

TEST_F(AlarmFlow, ARecorderQueryRunsTheAlarmAndExceptionLogsOverTheDayAround) {
  recorder_.config(logEntries(2));
  freezeClock();
  AlarmEvents list;
  ZQTalvexSDK::queryAlarmEventListWithDeviceSDK3(nvr_, kStart, list);

  const auto bodies = bodiesTo(recorder_, "/ZEZE/V1.0/System/Logs");
  ASSERT_EQ(bodies.size(), 2u);
  const char *mainTypes[] = {"Alarm", "Alert"};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(mainTypes[i]);
    using C = std::tuple<int, int, std::string>;
    EXPECT_EQ(conditionsOf(bodies[i], "QueryInfos"),
              (std::vector<C>{C{4, 3, std::to_string(kStart - 86400)},
                              C{4, 4, std::to_string(kNow + 86400)}, C{5, 0, mainTypes[i]},
                              C{6, 0, "AllTypes"}}));
    EXPECT_EQ(bodies[i].value("Limit", 0), 200);
  }
  // Both searches answer the same two entries here.
  ASSERT_EQ(list.size(), 4u);
  for (const auto &a : list) {
    EXPECT_EQ(a->mainType, 1);
    EXPECT_EQ(a->subType, 350);
    EXPECT_EQ(a->channelIndex, 3);
    EXPECT_EQ(a->deviceId, nvr_->deviceId());
    EXPECT_EQ(a->deviceName, "recorder");
    EXPECT_EQ(a->sdkType, "SDK3");
    EXPECT_EQ(a->uid, "DefaultUID");
  }
  EXPECT_EQ(list[1]->timestamp, 1741050001);
}

TEST_F(AlarmFlow, ALogSearchStopsAfter200Records) {
  recorder_.config(logEntries(205));
  AlarmEvents list;
  const tagVEXTALTime begin = ZQPublicUtil::getTimeStructWithTimestamp(kStart);
  const tagVEXTALTime end = ZQPublicUtil::getTimeStructWithTimestamp(kNow);
  ZQTalvexSDK::queryAlarmEventListWithDeviceSDK3(nvr_, begin, end, list, 1);
  EXPECT_EQ(list.size(), 200u);
  // Fewer than the cap: the end of the list ends the loop.
  recorder_.config(logEntries(3));
  AlarmEvents few;
  ZQTalvexSDK::queryAlarmEventListWithDeviceSDK3(nvr_, begin, end, few, 2);
  EXPECT_EQ(few.size(), 3u);
  EXPECT_EQ(linesWith("[SDK3][queryAlarmFailed][n:recorder][mainTypeName:查询异常类]"), 1u);
}

TEST_F(AlarmFlow, ACameraQueryOfAnAccessControlDeviceKeepsItsDoorAlarms) {
  json alarms = json::array();
  const char *names[] = {"HumanShapeAlarmOn", "HumanShapeAlarmOff",   "BodyTemperatureAlarm",
                         "NoMaskAlarm",       "MetalDetectorAlarmOn", "MetalDetectorAlarmOff"};
  for (int i = 0; i < 6; ++i) alarms.push_back({{"Time", kStart + 10 + i}, {"Type", names[i]}});
  // Outside the window: before the start.
  alarms.push_back({{"Time", kStart - 1}, {"Type", "NoMaskAlarm"}});
  // The camera's channel 1 is the device's channel 0.
  camera_.config(json{{"family_state", {{"org", {{"alarms", {{"0", alarms}}}}}}}}.dump());
  freezeClock();

  struct Case {
    bool accessControl;
    std::vector<int32_t> subTypes;
  };
  const Case cases[] = {{true, {39, 40, 41, 42}}, {false, {37, 38, 39, 40, 41, 42}}};
  for (const auto &k : cases) {
    SCOPED_TRACE(k.accessControl);
    cam_->setIsACSDevice(k.accessControl);
    AlarmEvents list;
    ZQTalvexSDK::queryAlarmEventListWithDeviceSDK3(cam_, kStart, list);
    std::vector<int32_t> got;
    for (const auto &a : list) {
      got.push_back(a->subType);
      EXPECT_EQ(a->isACSAlarm, k.accessControl);
      EXPECT_EQ(a->mainType, 1);
      EXPECT_EQ(a->channelIndex, 0);
      EXPECT_EQ(a->sdkType, "SDK3");
      EXPECT_EQ(a->deviceName, "door");
      EXPECT_EQ(a->uid, "DefaultUID");
    }
    EXPECT_EQ(got, k.subTypes);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front()->timestamp, kStart + 10 + (k.accessControl ? 2 : 0));
  }
  // From the start to now, on the camera's channel.
  bool asked = false;
  for (const auto &r : camera_.requests())
    asked = asked || r.first == "/ZEZE/V1.0/Channel/0/Alarm/Query?Begin=" + std::to_string(kStart) +
                                    "&End=" + std::to_string(kNow);
  EXPECT_TRUE(asked);
}

TEST_F(AlarmFlow, TheFilteredLogSearch) {
  recorder_.config(logEntries(2));
  AlarmEvents list;
  EXPECT_TRUE(
      ZQTalvexSDK::queryAlarmEventListV30WithDeviceSDK3(nvr_, kStart, kNow, "Alarm", "350", list));
  EXPECT_EQ(list.size(), 2u);
  const auto bodies = bodiesTo(recorder_, "/ZEZE/V1.0/System/Logs");
  ASSERT_EQ(bodies.size(), 1u);
  using C = std::tuple<int, int, std::string>;
  EXPECT_EQ(conditionsOf(bodies[0], "QueryInfos"),
            (std::vector<C>{C{4, 3, std::to_string(kStart)}, C{4, 4, std::to_string(kNow)},
                            C{5, 0, "Alarm"}, C{6, 0, "MotionAlarmOn"}}));
  EXPECT_EQ(bodies[0].value("Limit", 0), 200);
  for (const auto &a : list) {
    EXPECT_EQ(a->subType, 350);
    EXPECT_EQ(a->sdkType, "SDK3");
    EXPECT_EQ(a->uid, "DefaultUID");
  }
  // A business type the device refuses: the search does not open.
  AlarmEvents none;
  EXPECT_FALSE(ZQTalvexSDK::queryAlarmEventListV30WithDeviceSDK3(nvr_, kStart, kNow, "NoSuchType",
                                                                 "350", none));
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(linesWith("[SDK3][queryAlarmFailed][v30][FindLogInfoList][n:recorder][ec:"), 1u);
}

namespace {

// One pass record at `time` with a face entry and a matched person.
json passRecord(int64_t time, const std::string &faceUrl, const std::string &panoUrl) {
  return {{"Reference", "ref"},
          {"Seq", 1},
          {"ChannelID", 1},
          {"Timestamp", time},
          {"FaceInfoNum", 1},
          {"FaceInfoList",
           {{{"ID", 11},
             {"Timestamp", time},
             {"Temperature", 37.25},
             {"MaskFlag", 1},
             {"FeatureNum", 0},
             {"PanoImage", {{"Name", "pano.jpg"}, {"Size", 0}, {"URL", panoUrl}}},
             {"FaceImage", {{"Name", "face.jpg"}, {"Size", 0}, {"URL", faceUrl}}}}}},
          {"LibMatInfoNum", 1},
          {"LibMatInfoList",
           {{{"ID", 41}, {"MatchPersonInfo", {{"PersonName", "Ada"}, {"CardID", "C-70"}}}}}}};
}

}  // namespace

TEST_F(AlarmFlow, APassRecordIsReadAgainWithRoomAfter130) {
  const int64_t at = kStart + 100;
  struct Case {
    std::string faceUrl, panoUrl;
    bool face;
  };
  const Case cases[] = {{"/pic/face.jpg", "/pic/pano.jpg", true}, {"", "/pic/pano.jpg", false}};
  for (const auto &k : cases) {
    SCOPED_TRACE(k.face);
    camera_.config(
        json{{"family_state",
              {{"pacs",
                {{"pass_records", {passRecord(at, k.faceUrl, k.panoUrl)}},
                 {"pictures",
                  {{"/pic/face.jpg", base64("FACE")}, {"/pic/pano.jpg", base64("PANORAMA")}}}}}}}}
            .dump());
    const size_t seconds = linesWith("ACS_Alarm: second TALVEX_FindNextPassRecordInfo");
    ZQAlarmEventBean alarm;
    ZQTalvexSDK::queryIPCACSAlarmDetailEventListWithDeviceSDK3(cam_, at, 40, alarm);
    // The record has entries: the first read asks for room, the second reads.
    EXPECT_EQ(linesWith("ACS_Alarm: second TALVEX_FindNextPassRecordInfo alarmResult:1"),
              seconds + 1);
    EXPECT_TRUE(alarm.hasQueriedDetail);
    EXPECT_EQ(alarm.mainType, 1);
    EXPECT_EQ(alarm.subType, 40);
    EXPECT_EQ(alarm.timestamp, at);
    EXPECT_EQ(alarm.channelIndex, 0);
    EXPECT_EQ(alarm.sdkType, "SDK3");
    EXPECT_EQ(alarm.deviceName, "door");
    EXPECT_EQ(alarm.uid, "DefaultUID");
    EXPECT_EQ(alarm.nameForACS, "Ada");
    EXPECT_EQ(alarm.cardIDForACS, "C-70");
    EXPECT_FLOAT_EQ(alarm.temperatureForACS, 37.25);
    EXPECT_EQ(alarm.maskFlaForACS, 1);
    EXPECT_EQ(alarm.isFaceImage, k.face);
    const std::string want = k.face ? "FACE" : "PANORAMA";
    const auto &got = k.face ? alarm.faceImageDataForACS : alarm.facePanoramaDataForACS;
    ASSERT_TRUE(got);
    EXPECT_EQ(std::string(got->begin(), got->end()), want);
    EXPECT_FALSE(k.face ? alarm.facePanoramaDataForACS : alarm.faceImageDataForACS);
  }
  // The query asked for the one second of the alarm, one record.
  const auto bodies = bodiesTo(camera_, "/ZEZE/V1.0/PACS/Controller/PassRecord");
  ASSERT_FALSE(bodies.empty());
  using C = std::tuple<int, int, std::string>;
  EXPECT_EQ(conditionsOf(bodies.back(), "QueryInfoList"),
            (std::vector<C>{C{4, 3, std::to_string(at)}, C{4, 4, std::to_string(at)}}));
  EXPECT_EQ(bodies.back().value("Limit", 0), 1);
}

TEST_F(AlarmFlow, APassRecordReadFailingOtherwiseIsNotRepeated) {
  camera_.config(
      json{{"family_state", {{"pacs", {{"pass_records", {passRecord(kStart, "/f", "/p")}}}}}}}
          .dump());
  ZQAlarmEventBean alarm;
  // Nothing at this second: the first read ends the list.
  ZQTalvexSDK::queryIPCACSAlarmDetailEventListWithDeviceSDK3(cam_, kStart + 5, 40, alarm);
  EXPECT_EQ(linesWith("ACS_Alarm: first TALVEX_FindNextPassRecordInfo alarmResult:0"), 1u);
  EXPECT_EQ(linesWith("ACS_Alarm: second TALVEX_FindNextPassRecordInfo"), 0u);
  EXPECT_FALSE(alarm.hasQueriedDetail);
  EXPECT_EQ(answered(camera_, "/ZEZE/V1.0/PACS/Controller/PassRecord/Picture"), 0u);
}

TEST_F(AlarmFlow, APictureLargerThanTheSDKHandsOutIsNotFetched) {
  struct Case {
    const char *size;  // the size the device announces; null: the text's length
    size_t requests;
    bool stored;
  };
  const Case cases[] = {
      {nullptr, 2, true}, {"16777216", 2, true}, {"16777217", 1, false}, {"4294967295", 1, false}};
  for (const auto &k : cases) {
    SCOPED_TRACE(k.size ? k.size : "length");
    json pacs = {{"pictures", {{"/pic/face.jpg", base64("FACE")}}},
                 {"picture_size", k.size ? json(std::stoll(k.size)) : json(nullptr)}};
    camera_.config(json{{"family_state", {{"pacs", pacs}}}}.dump());
    const size_t before = answered(camera_, "/ZEZE/V1.0/PACS/Controller/PassRecord/Picture");
    ZQAlarmEventBean alarm;
    alarm.isFaceImage = true;
    ZQTalvexSDK::downloadImageForACSWithDeviceInfo(cam_, alarm, "/pic/face.jpg");
    EXPECT_EQ(answered(camera_, "/ZEZE/V1.0/PACS/Controller/PassRecord/Picture") - before,
              k.requests);
    EXPECT_EQ(alarm.faceImageDataForACS.has_value(), k.stored);
    if (k.stored) {
      EXPECT_EQ(std::string(alarm.faceImageDataForACS->begin(), alarm.faceImageDataForACS->end()),
                "FACE");
    }
    EXPECT_FALSE(alarm.facePanoramaDataForACS);
  }
}

TEST_F(AlarmFlow, SnapshotsOfAnAlarm) {
  // 09:05:07 in the phone's zone.
  const int64_t at = *ZQPublicUtil::getTimestampWithTimeStruct(tagVEXTALTime{2025, 3, 4, 9, 5, 7});
  struct Case {
    int32_t subType, type;
    const char *typeName;
  };
  const Case cases[] = {{350, 0, "MotionAlarmOn"},       {352, 1, "VideoLossAlarmOn"},
                        {360, 2, "AbnormalAudioOn"},     {356, 3, "InputAlarmOn"},
                        {362, 6, "LineDetectorCrossed"}, {364, 7, "FieldDetectorObjectsInside"},
                        {375, 19, "EnterArea"},          {376, 20, "LeaveArea"}};
  auto route = [&](const char *typeName, int num, bool withPictures) {
    json pics = json::array();
    if (withPictures) {
      pics.push_back({{"URL", "http://127.0.0.1/a.jpg"}, {"Name", "a"}, {"Size", 5}});
      pics.push_back({{"URL", "http://127.0.0.1/b.jpg"}, {"Name", "b"}, {"Size", 6}});
    }
    json reply = {{"Response",
                   {{"ResponseCode", 0},
                    {"StatusCode", 0},
                    {"StatusString", "OK"},
                    {"Data", {{"Num", num}, {"PicInfos", pics}}}}}};
    // An input alarm's pictures are filed under its alarm input.
    const std::string key =
        std::string(typeName) == "InputAlarmOn"
            ? "GET /ZEZE/V1.0/IO/InputSwitches/2/Alarm/SnapshotURL?Time=" + std::to_string(at)
            : std::string("GET /ZEZE/V1.0/Channels/2/Alarm/SnapshotURL?Type=") + typeName +
                  "&Time=" + std::to_string(at);
    camera_.config(json{{"routes", {{key, {{"json", reply}}}}}}.dump());
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.subType);
    route(k.typeName, 2, true);
    ZQAlarmEventBean alarm;
    alarm.subType = k.subType;
    alarm.channelIndex = 2;
    alarm.timestamp = static_cast<int32_t>(at);
    ZQAlarmPicInfo pics;
    ZQTalvexSDK::queryAlarmImageListWithAlarmSDK3(alarm, cam_, pics);
    EXPECT_EQ(pics.queryPicInfoStatus, 3);
    EXPECT_TRUE(pics.isShow);
    EXPECT_EQ(pics.loginInfoSdk3, cam_->userId1());
    EXPECT_EQ(pics.fileName, std::to_string(k.type) + "_2_09_05_07");
    ASSERT_EQ(pics.alarmPicList.size(), 2u);
    EXPECT_EQ(pics.alarmPicList[1].imageUrl, "http://127.0.0.1/b.jpg");
    EXPECT_EQ(pics.alarmPicList[1].fileName, "b");
    EXPECT_EQ(pics.alarmPicList[1].size, 6);
  }

  // A count without pictures: none found.
  route("AbnormalAudioOn", 1, false);
  ZQAlarmEventBean alarm;
  alarm.subType = 360;
  alarm.channelIndex = 2;
  alarm.timestamp = static_cast<int32_t>(at);
  ZQAlarmPicInfo none;
  none.isShow = true;
  ZQTalvexSDK::queryAlarmImageListWithAlarmSDK3(alarm, cam_, none);
  EXPECT_EQ(none.queryPicInfoStatus, 2);
  EXPECT_FALSE(none.isShow);
  EXPECT_TRUE(none.alarmPicList.empty());

  // The device finds nothing at all: the search does not open.
  route("AbnormalAudioOn", 0, false);
  ZQAlarmPicInfo failed;
  failed.isShow = true;
  ZQTalvexSDK::queryAlarmImageListWithAlarmSDK3(alarm, cam_, failed);
  EXPECT_EQ(failed.queryPicInfoStatus, 1);
  EXPECT_FALSE(failed.isShow);

  // A sub type without snapshots: nothing is asked of the device.
  const size_t before = camera_.requestCount();
  alarm.subType = 351;
  ZQAlarmPicInfo unsupported;
  unsupported.isShow = true;
  ZQTalvexSDK::queryAlarmImageListWithAlarmSDK3(alarm, cam_, unsupported);
  EXPECT_EQ(unsupported.queryPicInfoStatus, 1);
  EXPECT_FALSE(unsupported.isShow);
  EXPECT_EQ(camera_.requestCount(), before);
}
