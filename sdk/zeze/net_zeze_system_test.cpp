// The ZEZE device object's time, upgrade and file slots against the
// simulated device: an upgrade from a local file starts, uploads the file
// under the task the device handed out and is followed to 100 percent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sdk/records/talvex_system_config_records.h"
#include "sdk/zeze/net_zeze.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

class NetZezeSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    dev_->m_oZezeManager.init(&cache_);
    dir_ = http_test::makeTempDir();
    firmware_ = dir_ + "/firmware.bin";
    for (int i = 0; i < 70000; ++i) content_ += static_cast<char>((i * 7) & 0xff);
    http_test::writeFile(firmware_, content_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void useDeviceType(uint32_t type) {
    CLoginInfo info = sim_.loginInfo();
    info.m_dwDeviceType = type;
    dev_->setLoginInfo(info);
  }
  // The simulator's record of the upgrade (the system_config family's
  // "upgrade_state").
  cJSON *upgradeState() {
    std::string reply;
    EXPECT_EQ(httpPutAll(sim_.url("/__sim/config"), "", "{}", reply), 0);
    cJSON *all = cJSON_Parse(reply.c_str());
    cJSON *family = cJSON_GetObjectItem(cJSON_GetObjectItem(all, "family_state"), "system_config");
    cJSON *state = cJSON_DetachItemFromObject(family, "upgrade_state");
    cJSON_Delete(all);
    return state;
  }
  tagTALVEXUpgradeRequest request(int32_t type, std::initializer_list<int32_t> channels) {
    tagTALVEXUpgradeRequest req = {};
    req.dwUpgradeType = type;
    for (int32_t c : channels) req.adwChannelIDList[req.dwChannelNum++] = c;
    std::strncpy(req.szFilePath, firmware_.c_str(), sizeof req.szFilePath - 1);
    return req;
  }
  // Polls one channel's state until it reaches 100 percent; the percent
  // must rise with every read.
  void pollToTheEnd(uint32_t channel) {
    int last = -1;
    for (int i = 0; i < 10 && last < 100; ++i) {
      tagTALVEXUpgradeStatus st = {};
      ASSERT_EQ(dev_->getUpgradeStatusByChl(channel, &st), 0);
      EXPECT_GT(st.dwPercent, last);
      last = st.dwPercent;
      EXPECT_EQ(st.dwStatus, last < 100 ? 1 : 3);
      EXPECT_EQ(st.dwChannelID, static_cast<int32_t>(channel));
    }
    EXPECT_EQ(last, 100);
  }

  zeze_test::SimDevice sim_;
  CZezeDigestCache cache_;
  std::unique_ptr<CNetZEZE> dev_ = std::make_unique<CNetZEZE>();
  std::string dir_, firmware_, content_;
};

TEST_F(NetZezeSystem, ChannelUpgradeFromALocalFile) {
  useDeviceType(101);
  tagTALVEXUpgradeRequest req = request(3, {1, 4});
  std::string task;
  ASSERT_EQ(dev_->upgradeDeviceChl(&req, task), 0);
  EXPECT_EQ(task, "task 7/a&b=c");

  cJSON *state = upgradeState();
  const cJSON *uploads = cJSON_GetObjectItem(state, "uploads");
  ASSERT_EQ(cJSON_GetArraySize(uploads), 1);
  const cJSON *up = cJSON_GetArrayItem(uploads, 0);
  EXPECT_STREQ(cJSON_GetObjectItem(up, "path")->valuestring,
               "/ZEZE/V1.0/Channels/System/UploadFirmware");
  EXPECT_STREQ(cJSON_GetObjectItem(up, "query")->valuestring, "UpgradeTaskID=task%207%2Fa%26b%3Dc");
  EXPECT_EQ(cJSON_GetObjectItem(up, "md5")->valuestring, http_test::md5HexForTest(content_));
  cJSON_Delete(state);

  pollToTheEnd(4);
  tagTALVEXUpgradeStatus st = {};
  ASSERT_EQ(dev_->getUpgradeStatusByChl(9, &st), 0);  // a channel the upgrade does not reach
  EXPECT_EQ(st.dwStatus, 2);
  EXPECT_EQ(dev_->getUpgradeStatusByChl(5, &st), 11);
}

TEST_F(NetZezeSystem, DeviceUpgradeFromALocalFile) {
  useDeviceType(1);
  tagTALVEXUpgradeRequest req = request(3, {});
  std::string task;
  ASSERT_EQ(dev_->upgradeDeviceChl(&req, task), 0);
  cJSON *state = upgradeState();
  const cJSON *up = cJSON_GetArrayItem(cJSON_GetObjectItem(state, "uploads"), 0);
  ASSERT_NE(up, nullptr);
  EXPECT_STREQ(cJSON_GetObjectItem(up, "path")->valuestring, "/ZEZE/V1.0/System/UploadFirmware");
  EXPECT_EQ(cJSON_GetObjectItem(up, "md5")->valuestring, http_test::md5HexForTest(content_));
  cJSON_Delete(state);
  pollToTheEnd(0);

  // A camera's status list is its own state alone.
  CUpgradeStatusQryList list;
  ASSERT_EQ(dev_->getUpgradeStatusList(&list), 0);
  ASSERT_EQ(list.m_lstStatus.size(), 1u);
  EXPECT_EQ(list.m_lstStatus.front().dwChannelID, 0);
  EXPECT_EQ(list.m_lstStatus.front().dwPercent, 100);

  // Type 1 starts without an upload.
  sim_.reset();
  req = request(1, {});
  ASSERT_EQ(dev_->upgradeDeviceChl(&req, task), 0);
  cJSON *after = upgradeState();
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(after, "uploads")), 0);
  cJSON_Delete(after);
}

TEST_F(NetZezeSystem, StartFailureAndRefusedCountSendNoUpload) {
  useDeviceType(101);
  sim_.config(R"({"routes":{"PUT /ZEZE/V1.0/Channels/System/Upgrade":)"
              R"({"json":{"Response":{"StatusCode":41,"Data":{}}}}}})");
  tagTALVEXUpgradeRequest req = request(3, {2});
  std::string task;
  EXPECT_EQ(dev_->upgradeDeviceChl(&req, task), 41);
  req.dwChannelNum = 600;
  EXPECT_EQ(dev_->upgradeDeviceChl(&req, task), 102);
  EXPECT_TRUE(sim_.requestsTo("/ZEZE/V1.0/Channels/System/UploadFirmware").empty());
}

// The time set carries the daylight-saving part of the same record along.
TEST_F(NetZezeSystem, TimeSetAlsoSetsDaylightSaving) {
  useDeviceType(1);
  tagTALVEXSystemTimeInfo t = {};
  t.dwTimeZone = 15;
  t.stTime = {2024, 1, 2, 3, 4, 5};
  t.bEnableDST = 3;
  t.stDSTBeginTime = {3, 5, 0, 2};
  t.stDSTEndTime = {10, 5, 0, 3};
  t.dwDSTBias = 60;
  ASSERT_EQ(dev_->setSystemTimeCfg(&t), 0);
  tagTALVEXDSTCfgInfo dst = {};
  ASSERT_EQ(dev_->m_oZezeManager.getDSTCfg(&dst), 0);
  EXPECT_EQ(dst.bEnabled, 1);
  EXPECT_EQ(dst.stDSTBeginTime.dwMonth, 3);
  EXPECT_EQ(dst.stDSTEndTime.dwHour, 3);
  EXPECT_EQ(dst.dwDSTBias, 60);
  EXPECT_EQ(t.stDSTBeginTime.dwWeekDay, 0);

  ASSERT_EQ(dev_->setSyncTimeV30(2, &t), 0);
  EXPECT_EQ(sim_.requestsTo("/ZEZE/V1.0/Channels/2/System/Time").size(), 1u);
  EXPECT_EQ(sim_.requestsTo("/ZEZE/V1.0/System/Time/DST").size(), 3u);  // GET and two PUTs

  sim_.config(R"({"routes":{"PUT /ZEZE/V1.0/System/Time":)"
              R"({"json":{"Response":{"StatusCode":9,"Data":{}}}}}})");
  const size_t before = sim_.requestsTo("/ZEZE/V1.0/System/Time/DST").size();
  EXPECT_EQ(dev_->setSystemTimeCfg(&t), 9);
  EXPECT_EQ(sim_.requestsTo("/ZEZE/V1.0/System/Time/DST").size(), before);
}

// Runs the body with the process in another time zone, then puts the zone
// back.
class ProcessZone {
 public:
  explicit ProcessZone(const char *zone) {
    const char *old = std::getenv("TZ");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ProcessZone() {
    if (had_) {
      setenv("TZ", old_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  bool had_ = false;
  std::string old_;
};

// The "DeviceTime" of the last time set the device took.
int64_t lastDeviceTimeSet(zeze_test::SimDevice &sim) {
  int64_t seconds = -1;
  for (const auto &r : sim.answeredUnder("/ZEZE/V1.0/System/Time")) {
    if (r.method != "PUT" || r.path != "/ZEZE/V1.0/System/Time") continue;
    cJSON *body = cJSON_Parse(r.body.c_str());
    const cJSON *t = cJSON_GetObjectItem(body, "DeviceTime");
    if (cJSON_IsNumber(t)) seconds = static_cast<int64_t>(t->valuedouble);
    cJSON_Delete(body);
  }
  return seconds;
}

// A time set is read back as it was set, whatever zone the phone is in and
// whether summer time is in force there: the set takes the fields as the
// zone's standard time, and so does the read. The device keeps the zone and
// daylight-saving rule the set gave it.
TEST_F(NetZezeSystem, TimeSetIsReadBackInEveryZone) {
  useDeviceType(1);
  struct Case {
    const char *zone;
    int32_t zoneCode;
    bool summerTime;
    tagTALVEXTime set;
    int64_t deviceTime;  // the instant the fields name in the zone's standard time
  } cases[] = {
      {"UTC", 14, false, {2024, 7, 1, 12, 0, 0}, 1719835200},
      {"Asia/Shanghai", 27, false, {2024, 7, 1, 12, 0, 0}, 1719835200 - 8 * 3600},
      {"Europe/Berlin", 15, true, {2024, 7, 1, 12, 0, 0}, 1719835200 - 3600},
      {"Europe/Berlin", 15, true, {2024, 1, 15, 12, 0, 0}, 1705320000 - 3600},
      // the hour that summer time skips, and the one it repeats
      {"Europe/Berlin", 15, true, {2024, 3, 31, 2, 30, 0}, 1711852200 - 3600},
      {"Europe/Berlin", 15, true, {2024, 10, 27, 2, 30, 0}, 1729996200 - 3600},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " month " + std::to_string(c.set.dwMonth));
    ProcessZone zone(c.zone);
    tagTALVEXSystemTimeInfo t = {};
    t.dwTimeZone = c.zoneCode;
    t.stTime = c.set;
    t.bEnableDST = c.summerTime ? 1 : 0;
    t.stDSTBeginTime = {3, 5, 0, 2};
    t.stDSTEndTime = {10, 5, 0, 3};
    t.dwDSTBias = c.summerTime ? 60 : 0;
    ASSERT_EQ(dev_->setSystemTimeCfg(&t), 0);
    EXPECT_EQ(lastDeviceTimeSet(sim_), c.deviceTime);

    tagTALVEXSystemTimeInfo got = {};
    got.dwTimeZone = -1;
    ASSERT_EQ(dev_->m_oZezeManager.getSystemTimeCfg(&got), 0);
    EXPECT_EQ(got.dwTimeZone, c.zoneCode);
    const tagTALVEXTime &g = got.stTime;
    EXPECT_EQ(
        std::vector<int32_t>({g.dwYear, g.dwMonth, g.dwDay, g.dwHour, g.dwMinute, g.dwSecond}),
        std::vector<int32_t>({c.set.dwYear, c.set.dwMonth, c.set.dwDay, c.set.dwHour,
                              c.set.dwMinute, c.set.dwSecond}));
    tagTALVEXDSTCfgInfo dst = {};
    ASSERT_EQ(dev_->m_oZezeManager.getDSTCfg(&dst), 0);
    EXPECT_EQ(dst.bEnabled, c.summerTime ? 1 : 0);
    EXPECT_EQ(dst.dwDSTBias, t.dwDSTBias);
  }
}

// The file slots take plain texts; the custom file names its MD5 beside it.
TEST_F(NetZezeSystem, FileSlots) {
  useDeviceType(1);
  struct CustomFile {
    char path[128];
    char md5[64];
  } custom = {};
  std::strncpy(custom.path, firmware_.c_str(), sizeof custom.path - 1);
  std::strncpy(custom.md5, http_test::md5HexForTest(content_).c_str(), sizeof custom.md5 - 1);
  EXPECT_EQ(dev_->uploadCustomFile(&custom), 0);
  custom.md5[0] = custom.md5[0] == '0' ? '1' : '0';
  EXPECT_EQ(dev_->uploadCustomFile(&custom), 202);  // the device refused the MD5

  const std::string out = dir_ + "/export.cfg";
  ASSERT_EQ(dev_->getConfigFile(out.c_str()), 0);
  EXPECT_EQ(http_test::readFile(out), "[device]\nname=sim\n");
  EXPECT_EQ(dev_->setConfigFile(firmware_.c_str()), 0);
  EXPECT_EQ(dev_->uploadDevFirmware(firmware_.c_str(), nullptr), 0);
  EXPECT_EQ(dev_->getConfigFile(nullptr), 102);
}

}  // namespace
}  // namespace ns_RirIRE
