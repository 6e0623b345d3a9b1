// The "SDK2" facade's alarms: subscription and the recorder's log on the VMP
// recorder simulator (tools/vmp_sim.py and its operations module); the
// camera's list and the alarm pictures over ZEZE on tools/zeze_sim.py.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/facade/zq_sdk2_ops_test_support.h"
#include "app/facade/zq_sdk_alarm.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "vextal/base/sdk_convert.h"
#include "vextal/core/vmp_sim_ops_test_support.h"

namespace {

using nlohmann::json;
using vextal::testing::VmpOpsSim;

// The seconds the SDK sends for a phone-clock time (utc: the begin's rule).
uint32_t wireSeconds(int64_t phoneSeconds, int utc) {
  // Takes the same route from timestamp to time structure as the facade, so the expected value is
  // computed and not a fixed number.
  uint32_t s = 0;
  vextal::SDK_DateToTime(ZQPublicUtil::getTimeStructWithTimestamp(phoneSeconds), &s, utc);
  return s;
}

// Reads four bytes of hex text, lowest byte first, by walking from the last byte back: c8000000 at
// 0 gives 200. The offset counts characters, two to a byte, so the next word starts at 8.
uint32_t le32(const std::string &hex, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | std::stoul(hex.substr(at + 2 * i, 2), nullptr, 16);
  return v;
}

// Two simulators live for the whole suite and are reset between uses, while the recorder login and
// the storage are made anew for each test.
class Sdk2Alarm : public sdk2_test::Sdk2Test {
 protected:
  static void SetUpTestSuite() {
    StartSdk();
    sim_ = new VmpOpsSim;
    zeze_ = new zeze_app_test::SimDevice;
    // A ZEZE simulator that did not start is marked by port 0, so the tests that ask for a ZEZE
    // device fail with a message saying why.
    if (!zeze_->start()) zeze_->port = 0;
  }
  static void TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
    delete zeze_;
    zeze_ = nullptr;
  }
  // A device on the ZEZE simulator, logged in through "SDK2".
  std::shared_ptr<ZQDeviceInfoBean> zezeDevice(const std::string &name, int32_t dvrType) {
    EXPECT_GT(zeze_->port, 0) << "zeze_sim.py did not start";
    zeze_->reset();
    auto d = zeze_app_test::deviceOn(*zeze_, name, dvrType);
    d->setSdkType("SDK2");
    return d;
  }
  inline static zeze_app_test::SimDevice *zeze_ = nullptr;
  void SetUp() override {
    sim_->reset();
    ZQPublicUtil::useStorage(&store_);
    nvr_ = loggedIn(sim_->web, 1, "nvr");
  }
  void TearDown() override {
    // The store is a member of the fixture and dies with it, so the shared pointer is cleared
    // first; the base TearDown then logs out and restores the neighbours.
    ZQPublicUtil::useStorage(nullptr);
    Sdk2Test::TearDown();
  }
  std::shared_ptr<ZQDeviceInfoBean> cloudRecorder() {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
    cloud->serialNumber = "SN-CLOUD";
    cloud->DVRType = 1;
    d->setCloudDeviceInfo(cloud);
    // Borrows the live login of nvr_: were the facade to call the SDK for a cloud device, the
    // request would reach the simulator and be counted.
    d->setUserId(nvr_->userId());
    return d;
  }

  inline static VmpOpsSim *sim_ = nullptr;
  // Declared before store_, which is built from its defaults and is destroyed ahead of it.
  ScratchStorage s_;
  ZQAppStorage store_{*s_.defaults};
  std::shared_ptr<ZQDeviceInfoBean> nvr_;
};

// Only a LAN recorder subscribes; the others send nothing and keep their code.
TEST_F(Sdk2Alarm, SubscriptionRules) {
  auto camera = sdk2_test::deviceAt(sim_->web, 0);
  camera->setUserId(nvr_->userId());
  auto demo = sdk2_test::deviceAt(sim_->web, 1);
  demo->localDeviceInfo()->isDemo = true;
  demo->setUserId(nvr_->userId());
  auto cloud = cloudRecorder();
  // The rows run in order and depend on it: unbinding fails while nothing is bound, the next row
  // binds, and the one after can then unbind.
  struct Case {
    const char *what;
    std::shared_ptr<ZQDeviceInfoBean> device;
    bool bind;
    int sent;          // requests of code 3 (bind) or 4 (unbind)
    int32_t code;      // -1: unchanged
    const char *line;  // "" none at all
  } cases[] = {
      {"camera", camera, true, 0, -1, "IPC VMS does not support alarms"},
      {"cloud", cloud, true, 0, -1, "The cloud device does not support binding alarms"},
      {"unbound", nvr_, false, 0, -2, "Unbind device alarm failed = > "},
      {"recorder", nvr_, true, 1, 0, "Bind device alarm succeeded = >"},
      {"bound", nvr_, false, 1, 0, "Unbind device alarm succeeded = >"},
      {"demo", demo, false, 0, -1, ""},
      {"camera", camera, false, 0, -1, ""},
      {"cloud", cloud, false, 0, -1, "The cloud device does not support unbinding alarm"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.what) + (c.bind ? " bind" : " unbind"));
    sim_->reset();
    // The 42 set beforehand tells an untouched error code from a written one: -1 in a row expects
    // 42 to survive, and -2 expects some other value.
    c.device->setLastErrorCode(42);
    sdk2_test::LogLines log;
    if (c.bind)
      ZQSDK::bindAlarmEventWithDevice(c.device);
    else
      ZQSDK::unbindAlarmEventWithDevice(c.device);
    EXPECT_EQ(sim_->requests(c.bind ? 3 : 4).size(), static_cast<size_t>(c.sent));
    if (c.code == -1)
      EXPECT_EQ(c.device->lastErrorCode(), 42);
    else if (c.code == -2)
      EXPECT_NE(c.device->lastErrorCode(), 42);
    else
      EXPECT_EQ(c.device->lastErrorCode(), c.code);
    if (*c.line)
      EXPECT_EQ(log.count(c.line), 1u);
    else
      EXPECT_TRUE(log.lines().empty());
  }
}

// One day on either side, main types 1 and 2, one page of 200 each.
TEST_F(Sdk2Alarm, RecorderQueryAsksOnePagePerMainType) {
  sim_->config(R"({"log_records": 250})");
  // One event is already in the list, to show that the query appends and does not clear.
  ZQSDK::AlarmEvents events{std::make_shared<ZQAlarmEventBean>()};
  // The facade reads the clock itself, so the end of the range is checked against times taken just
  // before and just after the call.
  const int64_t before = std::time(nullptr);
  ZQSDK::queryAlarmEventListWithDevice(nvr_, 1700000000, events);
  const int64_t after = std::time(nullptr);
  // Of the 250 records configured, each of the two main types gives one page of 200, so the list
  // holds 1 plus twice 200, or 401 events.
  ASSERT_EQ(events.size(), 1u + 400u);
  auto reqs = sim_->requests(1602);
  ASSERT_EQ(reqs.size(), 2u);
  const char *types[] = {"01000101", "02000101"};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(reqs[i].ie(553), types[i]);
    EXPECT_EQ(reqs[i].ie(636), "c800000001000000");  // 200 from page 1
    const std::string range = reqs[i].ie(4);
    ASSERT_EQ(range.size(), 16u);
    // 1700000000 less a day of 86400 is 1699913600. The range is two words of eight hex digits,
    // the begin at 0 and the end at 8.
    EXPECT_EQ(le32(range, 0), wireSeconds(1699913600, 1));
    EXPECT_GE(le32(range, 8), wireSeconds(before + 86400, 0));
    EXPECT_LE(le32(range, 8), wireSeconds(after + 86400, 0));
  }
  const ZQAlarmEventBean &first = *events[1];
  EXPECT_EQ(first.deviceId, nvr_->deviceId());
  EXPECT_EQ(first.deviceName, "nvr");
  EXPECT_EQ(first.uid, store_.readUserId());
  EXPECT_EQ(first.sdkType, "SDK2");
  EXPECT_EQ(first.mainType, 1);
  EXPECT_EQ(first.subType, 257);
  EXPECT_EQ(first.timestamp, 1700000000);
  EXPECT_EQ(events[4]->channelIndex, 302);  // source "D3-2"
  EXPECT_EQ(events[4]->userName, "event 3");
  EXPECT_EQ(events[4]->userAddr, "10.0.0.4");
}

TEST_F(Sdk2Alarm, AFailedQueryAppendsNothing) {
  auto offline = sdk2_test::deviceAt(sim_->web, 1);
  sdk2_test::LogLines log;
  ZQSDK::AlarmEvents events;
  ZQSDK::queryAlarmEventListWithDevice(offline, 1700000000, events);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(log.count("Failed to query告警类 list"), 1u);
  EXPECT_EQ(log.count("Failed to query查询异常类 list"), 1u);
  ZQSDK::queryAlarmEventListWithDevice(offline, tagVEXTALTime{}, tagVEXTALTime{}, events, 9);
  EXPECT_EQ(log.count("Failed to query其他类 list"), 1u);
}

TEST_F(Sdk2Alarm, CameraListComesOverZeze) {
  auto camera = zezeDevice("cam", 0);
  // The second entry gives its numbers as text, which must be read like the plain numbers of the
  // first.
  const json data = {{"EventInfo",
                      {{{"SubType", 352}, {"Channel", 1}, {"Time", 1700000123}},
                       {{"SubType", "403"}, {"Channel", "2"}, {"Time", "1700000456"}}}}};
  // The 401 answer carries the same events as the good one, so adding none shows that the code
  // decides and not the content.
  struct Case {
    json answer;
    size_t added;
  } cases[] = {
      {{{"json", zeze_app_test::envelope(0, data)}}, 2},
      {{{"json", zeze_app_test::envelope(401, data)}}, 0},
      {{{"drop", true}}, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.answer.dump());
    zeze_->reset();
    zeze_app_test::route(*zeze_, "GET /ZEZE/V1.0/Event/LocalInfo", c.answer);
    ZQSDK::AlarmEvents events;
    ZQSDK::queryAlarmEventListWithDevice(camera, 1700000000, events);
    // Proves the camera was asked, so that an empty result comes from the answer and not from a
    // request never sent.
    EXPECT_FALSE(zeze_->requestsTo("/ZEZE/V1.0/Event/LocalInfo").empty());
    ASSERT_EQ(events.size(), c.added);
    if (c.added == 0) continue;
    EXPECT_EQ(events[1]->subType, 403);
    EXPECT_EQ(events[1]->channelIndex, 2);
    EXPECT_EQ(events[1]->timestamp, 1700000456);
    for (const auto &e : events) {
      EXPECT_EQ(e->mainType, 1);
      EXPECT_EQ(e->sdkType, "SDK2");
      EXPECT_EQ(e->deviceName, "cam");
      EXPECT_EQ(e->deviceId, camera->deviceId());
      EXPECT_EQ(e->uid, store_.readUserId());
    }
  }
  EXPECT_TRUE(sim_->requests(1602).empty());
}

TEST(Sdk2AlarmTypes, ZezeEventTypeOfEachSubType) {
  // Besides the mapped sub-types, the last row takes the values just outside the two runs, 349 and
  // 368, 399 and 410, and zero.
  const std::pair<int32_t, int32_t> table[] = {
      {350, 1},     {351, 1001},  {352, 2},     {353, 1002},  {354, 3},      {355, 1003},
      {356, 4},     {357, 1004},  {358, 408},   {359, 409},   {360, 5},      {361, 1005},
      {362, 6},     {363, 7},     {364, 8},     {365, 1006},  {366, 1007},   {367, 1008},
      {400, 1206},  {401, 206},   {402, 403},   {403, 201},   {404, 1201},   {405, 202},
      {406, 1202},  {407, 404},   {408, 204},   {409, 205},   {131088, 410}, {131089, 411},
      {368, 65535}, {399, 65535}, {349, 65535}, {410, 65535}, {0, 65535},
  };
  for (const auto &[sub, type] : table) {
    ZQAlarmEventBean alarm;
    alarm.subType = sub;
    EXPECT_EQ(ZQSDK::findZEZEEventType(alarm), type) << sub;
  }
}

// The picture's path on the device, reached at the address the app uses.
TEST_F(Sdk2Alarm, AlarmPicturesAndTheirStatus) {
  auto device = zezeDevice("nvr", 1);
  // The picture request goes to the ZEZE simulator, but the resource id comes from the SDK, so the
  // record also carries the recorder simulator's login.
  device->setUserId(nvr_->userId());
  const std::string at = "http://127.0.0.1:" + std::to_string(zeze_->port);
  ZQAlarmEventBean alarm;
  alarm.channelIndex = 3;
  alarm.subType = 131088;
  alarm.timestamp = 1700000001;
  // Neither address is the one the app uses; one has a port of its own and the other a query
  // string, which must survive with the path.
  const json pictures = {
      {"PictureList",
       {{{"URL", "http://10.1.1.1:8080/ZEZE/V1.0/Media/Picture/5"}, {"ID", 7}},
        {{"URL", "http://10.1.1.1/ZEZE/V1.0/Media/Picture/6?x=1"}, {"ID", "8"}}}}};
  struct Case {
    json answer;
    bool found, shown;
    int32_t status;
    std::vector<std::string> urls;
  } cases[] = {
      {{{"json", zeze_app_test::envelope(0, pictures)}},
       true,
       true,
       3,
       {at + "/ZEZE/V1.0/Media/Picture/5&ID=7", at + "/ZEZE/V1.0/Media/Picture/6?x=1&ID=8"}},
      {{{"json", zeze_app_test::envelope(0, {{"PictureList", json::array()}})}},
       false,
       false,
       2,
       {}},
      {{{"json", zeze_app_test::envelope(0)}}, false, false, 2, {}},
      {{{"drop", true}}, false, false, 1, {}},
      {{{"json", zeze_app_test::envelope(404)}}, false, false, 2, {}},
  };
  const std::string path = "/ZEZE/V1.0/Media/Picture/Alarm/SnapshotURL";
  for (const auto &c : cases) {
    SCOPED_TRACE(c.answer.dump());
    zeze_->reset();
    device->setAuthDic({});
    zeze_app_test::route(*zeze_, "GET " + path, c.answer);
    ZQAlarmEventBean holder;
    int calls = 0;
    // Starts as the opposite of the expected answer, so a block that is not called cannot pass.
    bool found = !c.found;
    ZQSDK::queryAlarmImageListWithAlarm(alarm, device, holder, [&](bool ok) {
      ++calls;
      found = ok;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(found, c.found);
    auto asked = zeze_->requests();
    ASSERT_FALSE(asked.empty());
    // Type 410 is the mapping of sub-type 131088, and the time is the alarm's own. The last
    // request is looked at, as others may come before it.
    EXPECT_EQ(asked.back().first, path + "?ID=1000030001000003&Type=410&Time=1700000001");
    ASSERT_TRUE(holder.picInfo);
    EXPECT_EQ(holder.picInfo->isShow, c.shown);
    EXPECT_EQ(holder.picInfo->queryPicInfoStatus, c.status);
    std::vector<std::string> urls;
    for (const auto &f : holder.picInfo->alarmPicList) urls.push_back(f.imageUrl);
    EXPECT_EQ(urls, c.urls);
  }
}

TEST_F(Sdk2Alarm, NoResourceIdNoPictureRequest) {
  auto offline = zezeDevice("off", 1);
  offline->setUserId(-1);
  ZQAlarmEventBean alarm, holder;
  // Filled as after a successful query, to show that a missing resource id hides the pictures but
  // leaves the status at 3.
  holder.picInfo = std::make_shared<ZQAlarmPicInfo>();
  holder.picInfo->isShow = true;
  holder.picInfo->queryPicInfoStatus = 3;
  bool found = true;
  ZQSDK::queryAlarmImageListWithAlarm(alarm, offline, holder, [&](bool ok) { found = ok; });
  EXPECT_FALSE(found);
  EXPECT_EQ(zeze_->requestCount(), 0u);
  EXPECT_FALSE(holder.picInfo->isShow);
  EXPECT_EQ(holder.picInfo->queryPicInfoStatus, 3);
}

}  // namespace
