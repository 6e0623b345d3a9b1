// The record-list query on the wire, phone zone UTC: an "SDK3" recorder on
// tools/zeze_sim.py (event search), a video-management platform over the
// same login, and a VexTal recorder on tools/vmp_sim.py. The simulators'
// logs show each slice's window; the device answers only the recordings in
// it, of the types asked for, and fails the n-th search on request.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_sdk2_ops_test_support.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/playback/zq_record_query.h"
#include "platform/foundation/dates.h"
#include "sdk/api/talvex_sdk_api.h"
#include "vextal/core/vmp_media_sim_test_support.h"

namespace {

using zq_playback::ZQRecordQuery;
using Window = std::pair<int64_t, int64_t>;  // seconds from kBase

constexpr int64_t kBase = 1800000000;  // 2027-01-15 08:00:00 UTC

// A motion recording in the first slice, a normal one in the second.
std::string recordsJson() {
  const auto one = [](const char *name, int64_t from, int32_t type) {
    return std::string(R"({"FileName": ")") + name + R"(", "Begin": )" +
           std::to_string(kBase + from) + R"(, "End": )" + std::to_string(kBase + from + 60) +
           R"(, "RecordType": )" + std::to_string(type) + "}";
  };
  return R"({"records_window": true, "fail_search": 0, "records": [)" + one("motion", 600, 4) +
         ", " + one("normal", 8000, 128) + ", " + one("later", 20000, 128) + "]}";
}

class RecordQuerySim : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(TALVEX_Init());
    ASSERT_TRUE(sim_.start());
    sim_.config(R"({"family_state":{"system":{"device_info":{"DeviceType":1},"channels":4}}})");
  }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }

  void SetUp() override {
    ZQPublicUtil::useStorage(&store_);
    ASSERT_TRUE(platform::TimeZone::setSystem("UTC"));
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    sim_.config(recordsJson());
    recorder_ = zeze_app_test::sdk3LoginOn(sim_, "sim recorder");
    ASSERT_NE(recorder_->userId1(), nullptr) << recorder_->lastErrorCode();
    recorder_->setIsSupportZEZE(false);  // its event search
    platform_ = std::make_shared<ZQDeviceInfoBean>();
    platform_->setCloudDeviceInfo(std::make_shared<ZQCloudDeviceInfoBean>());
    platform_->cloudDeviceInfo()->serialNumber = "sim platform";
    platform_->setDVRType(2);
    platform_->setUserId2(recorder_->userId1());
    seen_ = searches().size();
  }
  void TearDown() override {
    if (recorder_) ZQTalvexSDK::logoutSDK3(recorder_);
    ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
    platform::TimeZone::setSystem("");
    ZQPublicUtil::useStorage(nullptr);
  }

  static ZQRecordQuery::Pane pane(const std::shared_ptr<ZQDeviceInfoBean> &device,
                                  int32_t filter = 1) {
    auto p = std::make_shared<ZQRecordingViewDataBean>();
    p->channelInfo = std::make_shared<ZQChannelInfoBean>();
    p->channelInfo->channelDetailInfo()->setChannelIndex(2);
    p->channelInfo->setCurrentRecordListTpye(filter);
    // The sub stream: a third stream that finds nothing is asked again on it.
    p->channelInfo->previewInfoBean()->setRecordingStreamType(2);
    p->setDeviceInfo(device);
    return p;
  }
  static double at(int64_t seconds) { return static_cast<double>(kBase + seconds); }

  // The record searches the device answered, as windows from kBase.
  static std::vector<Window> searches() {
    static const std::regex records(R"(/Records\?Begin=(\d+)&End=(\d+))");
    std::vector<Window> out;
    for (const auto &[target, headers] : sim_.requests()) {
      std::smatch m;
      if (headers.find("response=") != std::string::npos && std::regex_search(target, m, records))
        out.emplace_back(std::stoll(m[1]) - kBase, std::stoll(m[2]) - kBase);
    }
    return out;
  }
  // Those since the last call.
  std::vector<Window> newSearches() {
    auto all = searches();
    std::vector<Window> out(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
    seen_ = all.size();
    return out;
  }
  static std::vector<std::string> names(const ZQFindData::List &list) {
    std::vector<std::string> out;
    for (const auto &r : list) out.push_back(r->fileName);
    return out;
  }

  inline static zeze_app_test::SimDevice sim_;
  ScratchStorage scratch_;
  ZQAppStorage store_{*scratch_.defaults};
  std::shared_ptr<ZQDeviceInfoBean> recorder_, platform_;
  size_t seen_ = 0;
  ZQRecordQuery query_;
};

TEST_F(RecordQuerySim, SDK3SearchesWholeSlicesAndThePlatformOneRequest) {
  struct Case {
    const char *name;
    bool platform;
    int32_t filter;
    int64_t length;
    std::vector<Window> asked;
    std::vector<std::string> found;
  } cases[] = {
      {"7199 s", false, 1, 7199, {{0, 7200}}, {"motion"}},
      {"7200 s", false, 1, 7200, {{0, 7200}}, {"motion"}},
      {"3 h", false, 1, 10800, {{0, 7200}, {7200, 14400}}, {"motion", "normal"}},
      {"3 h of motion", false, 2, 10800, {{0, 7200}, {7200, 14400}}, {"motion"}},
      {"platform 3 h", true, 1, 10800, {{0, 10800}}, {"motion", "normal"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const auto found = query_.queryRecordListWithPlaybackCell(
        pane(c.platform ? platform_ : recorder_, c.filter), at(0), at(c.length));
    EXPECT_EQ(newSearches(), c.asked);
    EXPECT_EQ(names(found), c.found);
  }
}

TEST_F(RecordQuerySim, ChecksWidenSideBySideAndAFailedSliceLeavesItsSide) {
  auto p = pane(recorder_);
  // Left [-3600, 0] in one slice, right [0, 10800] in two: the right's
  // second fails.
  sim_.config(R"({"fail_search": 3})");
  const auto fresh =
      query_.checkRecordListWithPlaybackCell(p, at(0), at(-3600), at(10800), nullptr);
  EXPECT_EQ(newSearches(), (std::vector<Window>{{-3600, 3600}, {0, 7200}, {7200, 14400}}));
  EXPECT_NE(p->channelInfo->previewInfoBean()->lastRecordErrorCode(), 0);
  EXPECT_EQ(p->queryRangeStartDate, at(-3600));
  EXPECT_EQ(p->queryRangeEndDate, at(0));
  // The recording found on both sides is listed once.
  EXPECT_EQ(names(fresh), (std::vector<std::string>{"motion"}));
  // Again: the left side's equal start asks the device nothing, the right
  // side is searched anew and widens.
  const auto again =
      query_.checkRecordListWithPlaybackCell(p, at(0), at(-3600), at(10800), nullptr);
  EXPECT_EQ(newSearches(), (std::vector<Window>{{0, 7200}, {7200, 14400}}));
  EXPECT_EQ(p->queryRangeStartDate, at(-3600));
  EXPECT_EQ(p->queryRangeEndDate, at(10800));
  EXPECT_EQ(names(again), (std::vector<std::string>{"normal"}));
  EXPECT_EQ(names(p->videoRecordList.snapshot()), (std::vector<std::string>{"motion", "normal"}));

  // A platform's sides are one request each; an equal start is asked for.
  auto q = pane(platform_);
  query_.checkRecordListWithPlaybackCell(q, at(3600), at(0), at(10800), nullptr);
  EXPECT_EQ(newSearches(), (std::vector<Window>{{0, 3600}, {3600, 10800}}));
  EXPECT_EQ(names(q->videoRecordList.snapshot()), (std::vector<std::string>{"motion", "normal"}));
  // At both of its record locations, as a window without recordings is.
  query_.checkRecordListWithPlaybackCell(q, at(3600), at(0), at(7200), nullptr);
  EXPECT_EQ(newSearches(), (std::vector<Window>{{0, 0}, {0, 0}}));
}

TEST_F(RecordQuerySim, AVexTalRecorderSearchesSlicesCutAtTheEnd) {
  if (vextal::SDK_Client() == nullptr) {
    ASSERT_EQ(ZQSDK::init(), 0);
  }
  vextal_test::MediaSim vmp;
  vmp.config(R"({"records": 200, "record_base": )" + std::to_string(kBase) + "}");
  auto recorder = sdk2_test::deviceAt(vmp.web, 1);
  ASSERT_GT(sdk2_test::logIn(*recorder), 0) << VEXTAL_GetLastError();
  recorder->setIsDetect(true);  // its first request form: one request a slice
  // One recording each 100 s from the base; the one at a cut is found by
  // both slices.
  struct Case {
    int64_t length;
    std::vector<Window> asked;
    size_t found;
  } cases[] = {
      {7199, {{0, 7199}}, 72},
      {7200, {{0, 7200}}, 73},
      {10800, {{0, 7200}, {7200, 10800}}, 110},
  };
  size_t seen = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.length);
    const auto found = query_.queryRecordListWithPlaybackCell(pane(recorder), at(0), at(c.length));
    const auto entries = vmp.entries(201);
    std::vector<Window> asked;
    for (size_t i = seen; i < entries.size(); ++i)
      asked.emplace_back(
          static_cast<int64_t>(vextal_test::MediaSim::num(entries[i], "begin")) - kBase,
          static_cast<int64_t>(vextal_test::MediaSim::num(entries[i], "end")) - kBase);
    seen = entries.size();
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(found.size(), c.found);
  }
  VEXTAL_Logout(recorder->userId());
}

}  // namespace
