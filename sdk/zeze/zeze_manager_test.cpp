#include "sdk/zeze/zeze_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "sdk/http/http.h"
#include "sdk/http/http_test_support.h"
#include "sdk/records/talvex_display_records.h"
#include "sdk/records/talvex_display_scene_records.h"
#include "sdk/records/talvex_ipm_records.h"
#include "sdk/records/talvex_platform_queries.h"
#include "sdk/zeze/catalogue/catalogue_table.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

// What the unserved path saw: op ids and, read during each call, the values
// the test asked for (arguments live only while the call runs).
struct Seen {
  std::vector<int> ops;
  std::vector<std::vector<int64_t>> values;
  std::vector<int> results;  // answers to give, in call order (then 203)
  // Reads argument values of one call into `values`.
  std::function<std::vector<int64_t>(int opId, const std::vector<const void *> &args)> read;
};
int record(int opId, std::initializer_list<const void *> args, void *ctx) {
  auto *seen = static_cast<Seen *>(ctx);
  seen->ops.push_back(opId);
  seen->values.push_back(seen->read ? seen->read(opId, std::vector<const void *>(args))
                                    : std::vector<int64_t>{});
  const size_t n = seen->ops.size() - 1;
  return n < seen->results.size() ? seen->results[n] : 203;
}
struct HookScope {
  explicit HookScope(Seen &s) { setZezeUnservedHook(record, &s); }
  ~HookScope() { setZezeUnservedHook(nullptr, nullptr); }
};

void setType(CZezeManager &m, uint32_t type) {
  CLoginInfo info;
  info.m_dwDeviceType = type;
  m.setLoginInfo(info);
}

TEST(ZezeManager, ChannelMappingFollowsTheDeviceType) {
  CZezeManager m;
  struct Case {
    uint32_t type;
    int32_t in, out;
  };
  for (const Case &c : {Case{1, 1, 0}, Case{1, 5, 4}, Case{1, 0, 0}, Case{1, -3, 0}, Case{4, 2, 1},
                        Case{101, 1, 1}, Case{101, 0, 0}, Case{0, -1, -1}, Case{5, 3, 3}}) {
    setType(m, c.type);
    EXPECT_EQ(m.convertToZezeChnID(c.in), c.out) << c.type << " " << c.in;
  }
}

// The media family's record forwarders (getRecordStreamUrlByCond,
// ctrlManualRecord) have bodies now; media_zeze_url_test checks them against
// the simulated device, and smart_zeze_flow_test the passenger-flow counts'
// channel.
TEST(ZezeManager, RecordChannelGoesIntoACopy) {
  CZezeManager m;
  setType(m, 1);
  Seen seen;
  HookScope hook(seen);
  // The alarm history has a body now: a missing list is refused there, the
  // caller's condition untouched (ZezeManagerSim checks its channel).
  tagTALVEXAlarmFindCond alarm{2, 10, 20};
  EXPECT_EQ(m.getAlarmInfoList(&alarm, nullptr), 102);
  EXPECT_TRUE(seen.ops.empty());
  EXPECT_EQ(alarm.dwChannelID, 2);
  EXPECT_EQ(m.ctrlManualRecord(1, nullptr), 102);
}

TEST(ZezeManager, LoginInfoReachesEveryFamilyWhole) {
  CZezeManager m;
  EXPECT_EQ(m.getLoginInfo().m_dwPort, 82u);
  CLoginInfo a, b;
  a.m_strServerIP = "10.0.0.1";
  a.m_strUserName = "ua";
  a.m_dwDeviceType = 1;
  b.m_strServerIP = "10.0.0.2";
  b.m_strUserName = "ub";
  b.m_dwDeviceType = 101;
  std::thread t1([&] {
    for (int i = 0; i < 200; ++i) m.setLoginInfo(a);
  });
  std::thread t2([&] {
    for (int i = 0; i < 200; ++i) m.setLoginInfo(b);
  });
  t1.join();
  t2.join();
  const std::string last = m.familyAt(CZezeManager::kFamilyCount - 1)->getLoginInfo().m_strServerIP;
  EXPECT_EQ(m.getLoginInfo().m_strServerIP, last);
  for (int i = 0; i < CZezeManager::kFamilyCount; ++i) {
    const CLoginInfo got = m.familyAt(i)->getLoginInfo();
    EXPECT_EQ(got.m_strServerIP, last) << i;
    EXPECT_EQ(got.m_strUserName, last == "10.0.0.1" ? "ua" : "ub") << i;
  }
  EXPECT_EQ(m.familyAt(CZezeManager::kFamilyCount), nullptr);
}

// Members sit in declaration order, so addresses give the fan-out order: the
// member order, except that the VMS family (last but two members) comes
// before the WAN alarm family (the one before it).
TEST(ZezeManager, FanOutOrder) {
  CZezeManager m;
  auto at = [&](int i) { return reinterpret_cast<uintptr_t>(m.familyAt(i)); };
  for (int i = 1; i <= 14; ++i) EXPECT_LT(at(i - 1), at(i)) << i;
  EXPECT_GT(at(14), at(15));  // CUnfiledZEZE before CWanAlarm
  EXPECT_LT(at(13), at(15));
  EXPECT_LT(at(14), at(16));
  EXPECT_LT(at(16), at(17));
}

class ZezeManagerSim : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    CLoginInfo info = sim_.loginInfo();
    info.m_strRealm = "ZEZE Device";  // as the session login leaves it
    m_.setLoginInfo(info);
    m_.init(&cache_.m_lock, cache_.m_szNonce, cache_.m_szQop);
  }
  zeze_test::SimDevice sim_;
  CZezeDigestCache cache_;
  CZezeManager m_;
};

// A family's own result passes unchanged: every family operation has a
// body now, so the device answers with a code of its own, and the
// manager hands back that code and leaves the caller's record as it was.
TEST_F(ZezeManagerSim, FamilyResultPassesUnchanged) {
  sim_.config(R"({"knobs":{"status":40123,"knobs_path":"ServerCapability"}})");
  tagTALVEXIPMServerCapability cap{};
  cap.udwMaxPlayerNum = 7;
  EXPECT_EQ(m_.getIPMCapability(&cap), 40123);
  EXPECT_EQ(cap.udwMaxPlayerNum, 7u);
  sim_.config(R"({"knobs":{}})");
  EXPECT_EQ(m_.getIPMCapability(&cap), 0);
  EXPECT_EQ(cap.udwMaxPlayerNum, 2000u);
}

// The smart capabilities are asked for with the device's channel number, by
// the device type; a family's result passes unchanged.
TEST_F(ZezeManagerSim, SmartCapabilitiesAskForTheMappedChannel) {
  struct Case {
    uint32_t type;
    int32_t in;
    const char *path;
  };
  for (const Case &c : {Case{101, 3, "/ZEZE/V1.0/Channels/3/Smart/Capabilities"},
                        Case{1, 3, "/ZEZE/V1.0/Channels/2/Smart/Capabilities"}}) {
    CLoginInfo info = m_.getLoginInfo();
    info.m_dwDeviceType = c.type;
    m_.setLoginInfo(info);
    tagTALVEXSmartCapInfo cap{};
    EXPECT_EQ(m_.getSmartCapInfo(c.in, &cap), 0);
    const auto reqs = sim_.requests();
    ASSERT_FALSE(reqs.empty());
    EXPECT_EQ(reqs.back().first, c.path);
  }
  EXPECT_EQ(m_.getCompassInfo(1, nullptr), 102);
}

// "METHOD path" of the requests the device took from the `from`-th logged
// one on (challenged tries left out).
std::vector<std::string> answered(zeze_test::SimDevice &sim, size_t from) {
  std::vector<std::string> out;
  cJSON *arr = sim.log();
  size_t i = 0;
  for (const cJSON *e = arr ? arr->child : nullptr; e; e = e->next, ++i) {
    if (i < from) continue;
    if (cJSON_GetObjectItem(cJSON_GetObjectItem(e, "headers"), "Authorization") == nullptr)
      continue;
    out.push_back(std::string(cJSON_GetObjectItem(e, "method")->valuestring) + " " +
                  cJSON_GetObjectItem(e, "path")->valuestring);
  }
  cJSON_Delete(arr);
  return out;
}

// A wall's scene is created, and its scenes listed, by the decoder first;
// when the decoder fails the VMS family takes a second try and its answer is
// the result. A decoder that has no scenes to list is not asked again.
TEST_F(ZezeManagerSim, SecondTryWithTheVmsFamily) {
  const std::string display = "/ZEZE/V1.0/System/Displayer/TVWalls/1/Scenes";
  const std::string vms = "/ZEZE/V1.0/Manage/TVWalls/1/Scenes";
  // Each case sets both: the decoder's knobs and the VMS side's override.
  const std::string displayAnswers = R"("knobs":{})";
  const std::string displayFails = R"("knobs":{"knobs_path":"Displayer","status":60005})";
  const std::string vmsAnswers = R"("routes":{"POST )" + vms + R"(":null})";
  const std::string vmsFails = R"("routes":{"POST )" + vms +
                               R"(":{"json":{"Response":{"ResponseCode":1,"StatusCode":60009,)"
                               R"("StatusString":"Failed","Data":{}}}}})";
  struct Case {
    const char *what;
    std::string config;  // members of the simulator's settings
    bool lastChange;     // the out value is passed (the decoder needs it)
    int expected;
    std::vector<std::string> sent;
  };
  const Case cases[] = {
      {"decoder answers", displayAnswers + "," + vmsAnswers, true, 0, {"POST " + display}},
      {"decoder fails",
       displayFails + "," + vmsAnswers,
       true,
       0,
       {"POST " + display, "POST " + vms}},
      {"both fail", displayFails + "," + vmsFails, true, 60009, {"POST " + display, "POST " + vms}},
      // The decoder refuses before it sends; the VMS family keeps no change
      // counter and answers.
      {"decoder refuses", displayAnswers + "," + vmsAnswers, false, 0, {"POST " + vms}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    sim_.config("{" + c.config + "}");
    const size_t from = sim_.requestCount();
    tagTALVEXXWSceneInfo scene{};
    std::strcpy(scene.szName, "night");
    uint32_t last = 0;
    EXPECT_EQ(m_.createXWSceneInfo(1, &scene, c.lastChange ? &last : nullptr), c.expected);
    EXPECT_EQ(answered(sim_, from), c.sent);
  }
  // Wall 2 has no scenes on the decoder.
  const std::string listDisplay = "GET /ZEZE/V1.0/System/Displayer/TVWalls/2/Scenes";
  const std::string listVms = "GET /ZEZE/V1.0/Manage/TVWalls/2/Scenes";
  struct ListCase {
    const char *what;
    std::string config;
    int expected;
    std::vector<std::string> sent;
  };
  const ListCase lists[] = {
      {"no scenes on the decoder", displayAnswers, 11, {listDisplay}},
      {"decoder fails", displayFails, 0, {listDisplay, listVms}},
  };
  for (const ListCase &c : lists) {
    SCOPED_TRACE(c.what);
    sim_.config("{" + c.config + "}");
    const size_t from = sim_.requestCount();
    std::vector<tagTALVEXXWSceneInfoShort> scenes;
    EXPECT_EQ(m_.getXWSceneCfgList(2, scenes), c.expected);
    EXPECT_EQ(answered(sim_, from), c.sent);
  }
}

// A camera's alarm history is asked for with the device's channel number.
TEST_F(ZezeManagerSim, AlarmHistoryAsksForTheMappedChannel) {
  CLoginInfo info = m_.getLoginInfo();
  info.m_dwDeviceType = 1;
  m_.setLoginInfo(info);
  tagTALVEXAlarmFindCond alarm{2, 10, 20};
  CAlarmQryList list;
  EXPECT_EQ(m_.getAlarmInfoList(&alarm, &list), 11);  // none in that period
  EXPECT_EQ(alarm.dwChannelID, 2);
  const auto reqs = sim_.requests();
  ASSERT_FALSE(reqs.empty());
  EXPECT_EQ(reqs.back().first, "/ZEZE/V1.0/Channel/1/Alarm/Query?Begin=10&End=20");
}

TEST_F(ZezeManagerSim, NonceLearntByOneFamilyServesTheNext) {
  for (int i = 0; i < CZezeManager::kFamilyCount; ++i) {
    CZezeReply reply;
    EXPECT_EQ(m_.familyAt(i)->zezeGetByHeader("/ZEZE/V1.0/F" + std::to_string(i), reply), 0);
  }
  const auto reqs = sim_.requests();
  // One challenge for the first family, then one request per family.
  ASSERT_EQ(reqs.size(), CZezeManager::kFamilyCount + 1u);
  EXPECT_EQ(reqs[0].second.find("Authorization"), std::string::npos);
  for (size_t i = 1; i < reqs.size(); ++i)
    EXPECT_NE(reqs[i].second.find("Digest"), std::string::npos);
}

std::string capture(const std::function<int()> &fn, int *rc) {
  testing::internal::CaptureStdout();
  *rc = fn();
  return testing::internal::GetCapturedStdout();
}

TEST_F(ZezeManagerSim, ChannelListPathsByKind) {
  const char *const paths0[9] = {
      "/ZEZE/V1.0/Channels/System/VideoDetailInfos?Limit=500&Offset=0",
      "/ZEZE/V1.0/IO/InputSwitches/BasicInfos",
      "/ZEZE/V1.0/IO/OutputSwitches/BasicInfos",
      "/ZEZE/V1.0/Channels/System/DecodeDetailInfos",
      "/ZEZE/V1.0/Channels/System/AudioDetailInfos?Limit=500&Offset=0",
      nullptr,
      "/ZEZE/V1.0/PACS/AlarmPoint/DetailInfos",
      "/ZEZE/V1.0/PACS/Door/DetailInfos",
      "/ZEZE/V1.0/Channels/System/Displayer/LocalVideoInChannelDetailInfos"};
  for (uint32_t devID : {0u, 7u}) {
    for (uint32_t kind = 0; kind <= 9; ++kind) {
      sim_.reset();
      CDevChnQryList list;
      int rc = 0;
      const std::string out = capture([&] { return m_.getDevChnList(devID, kind, &list); }, &rc);
      EXPECT_EQ(list.m_udwChnType, kind);
      const auto reqs = sim_.requests();
      if (kind == 5 || kind == 9) {
        EXPECT_EQ(rc, -1);
        EXPECT_TRUE(reqs.empty());
        EXPECT_NE(
            out.find(devID
                         ? "Get channel list failed, invalid channel type: " + std::to_string(kind)
                         : "Get channel list, invalid channel type: " + std::to_string(kind)),
            std::string::npos);
        EXPECT_NE(out.find("GetChannelListEx failed, retcode: -1, channel type: " +
                           std::to_string(kind) + " "),
                  std::string::npos);
        continue;
      }
      ASSERT_FALSE(reqs.empty()) << kind;
      std::string want = paths0[kind];
      if (devID) {
        const size_t q = want.find('?');
        want = q == std::string::npos ? want + "?DevID=7"
                                      : want.substr(0, q) + "?DevID=7&" + want.substr(q + 1);
      }
      EXPECT_EQ(reqs.back().first, want);
    }
  }
}

// A device that claims 2^31 - 1 channels and answers every offset with the
// same page: two requests, each channel once.
TEST_F(ZezeManagerSim, AVideoListThatRepeatsItselfEndsAtOnce) {
  std::string items;
  for (int i = 1; i <= 500; ++i) {
    items += (i > 1 ? "," : "") + std::string(R"({"ID":)") + std::to_string(i) +
             R"(,"Name":"c","VMSCommon":{"DevID":1}})";
  }
  sim_.config(
      R"({"routes":{"GET /ZEZE/V1.0/Channels/System/VideoDetailInfos":{"json":{"Response":{)"
      R"("ResponseCode":0,"StatusCode":0,"Data":{"Num":500,"Total":2147483647,"VideoDetailInfos":[)" +
      items + "]}}}}}}");
  CDevChnQryList list;
  EXPECT_EQ(m_.getDevChnList(0, 0, &list), 0);
  EXPECT_EQ(list.m_lstEncode.size(), 500u);
  size_t pages = 0;
  for (const auto &r : sim_.requests())
    pages += r.first.find("Offset=") != std::string::npos &&
             r.second.find("Digest") != std::string::npos;
  EXPECT_EQ(pages, 2u);
}

TEST_F(ZezeManagerSim, PagesAVideoListAndRefusesAnEmptyAlarmList) {
  const char *base = "GET /ZEZE/V1.0/Channels/System/VideoDetailInfos?Limit=500&Offset=";
  std::string cfg = R"({"routes":{)";
  int id = 0;
  for (int offset : {0, 500, 1000}) {
    const int num = offset == 1000 ? 234 : 500;
    std::string items;
    for (int i = 0; i < num; ++i) {
      items +=
          (i ? "," : "") + std::string(R"({"ID":)") + std::to_string(++id) +
          R"(,"Name":"c","VMSCommon":{"DevID":1},"StreamNum":1,"StreamInfoList":[{"StreamIndex":1,"EncodeFormat":2}]})";
    }
    cfg += (offset ? "," : "") + std::string("\"") + base + std::to_string(offset) +
           R"(":{"json":{"Response":{"ResponseCode":0,"StatusCode":0,"Data":{"Num":)" +
           std::to_string(num) + R"(,"Total":1234,"VideoDetailInfos":[)" + items + "]}}}}";
  }
  cfg +=
      R"(,"GET /ZEZE/V1.0/IO/InputSwitches/BasicInfos":{"json":{"Response":{"ResponseCode":0,"StatusCode":0,"Data":{"Num":0}}}}}})";
  sim_.config(cfg);
  CDevChnQryList list;
  EXPECT_EQ(m_.getDevChnList(0, 0, &list), 0);
  ASSERT_EQ(list.m_lstEncode.size(), 1234u);
  int expect = 0;
  for (const auto &r : list.m_lstEncode) EXPECT_EQ(r.dwChannelID, ++expect);
  EXPECT_EQ(list.m_lstEncode.front().astStreamInfo[0].udwEncodeFormat, 2u);
  std::vector<std::string> offsets;
  for (const auto &r : sim_.requests())
    if (r.first.find("Offset=") != std::string::npos &&
        r.second.find("Digest") != std::string::npos)
      offsets.push_back(r.first.substr(r.first.find("Offset=") + 7));
  EXPECT_EQ(offsets, (std::vector<std::string>{"0", "500", "1000"}));

  int rc = 0;
  const std::string out = capture([&] { return m_.getDevChnList(0, 1, &list); }, &rc);
  EXPECT_EQ(rc, 205);
  EXPECT_NE(out.find("GetChannelListEx failed, retcode: 205, channel type: 1 "), std::string::npos);
}

// A device that claims more than it sends must not keep us paging.
TEST_F(ZezeManagerSim, PagingStopsOnShortOrEmptyPages) {
  sim_.config(
      R"({"routes":{"GET /ZEZE/V1.0/Channels/System/AudioDetailInfos":{"json":{"Response":{"ResponseCode":0,"StatusCode":0,"Data":{"Num":500,"Total":100000000,"AudioDetailInfos":[]}}}}}})");
  CDevChnQryList list;
  EXPECT_EQ(m_.getDevChnList(0, 4, &list), 0);
  EXPECT_TRUE(list.m_lstAudio.empty());
  EXPECT_EQ(sim_.requests().size(), 2u);  // challenge + one page
}

}  // namespace
}  // namespace ns_RirIRE
