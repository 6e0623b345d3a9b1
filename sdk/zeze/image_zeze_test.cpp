// The image family against the simulated device: each case a reply and what
// it must leave in the caller's record.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_image_records.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

// Registered during static initialisation, so before the tests run. GoogleTest takes ownership of
// the environment, which is why nothing deletes it; the pointer only gives the call a place at
// namespace scope.
const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

// Fill byte for records before a call. Being neither 0 nor 1, it tells a member that was never
// written from a flag that was set or cleared.
constexpr unsigned char kUntouched = 0x5A;
// The fill pattern as seen through a 32-bit member, for checking single list elements.
constexpr uint32_t kU = 0x5A5A5A5Au;

// Compares raw bytes, so padding and reserved members inside the range count as well.
bool untouched(const void *p, size_t n) {
  const auto *b = static_cast<const unsigned char *>(p);
  for (size_t i = 0; i < n; ++i) {
    if (b[i] != kUntouched) return false;
  }
  return true;
}
// Takes the member itself and not a pointer to it, so that sizeof covers a complete array or
// nested record.
#define UNTOUCHED(field) untouched(&(field), sizeof(field))

// Builds a JSON array of consecutive numbers: numbers(20) is [1,2,...,20], so with the default
// start the element at index i is i + 1.
std::string numbers(int n, int from = 1) {
  std::string s = "[";
  for (int i = 0; i < n; ++i) s += (i ? "," : "") + std::to_string(from + i);
  return s + "]";
}

using Cap = tagTALVEXImageCapabilities;

// One capability case. The data is only the "Data" value of the reply; the fixture's read() wraps
// it in the rest.
struct CapRow {
  const char *name;
  std::string data;
  std::function<void(const Cap &)> check;
};

// GoogleTest builds a new fixture for each test, so simulator, cache and client are not shared
// between tests. Rows inside one test do share them.
class ImageZezeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before loginInfo() is asked for. If the simulator fails to start, the assertion leaves
    // SetUp and GoogleTest skips the test body.
    ASSERT_TRUE(sim_.start());
    img_.init(&cache_);
    img_.setLoginInfo(sim_.loginInfo());
  }
  // The record after reading `data` (the simulator's own answer when "").
  std::unique_ptr<Cap> read(const std::string &data, int channel, int &rc) {
    // Rows share one simulator, so each read starts with a reset and only then sets its own route.
    sim_.reset();
    if (!data.empty()) {
      // The text is joined by hand: data has to be one complete JSON value, and the five closing
      // braces end Response, json, the route, routes and the whole document.
      sim_.config(R"({"routes":{"GET /ZEZE/V1.0/Channels/)" + std::to_string(channel) +
                  R"(/Image/Capabilities":{"json":{"Response":{"StatusCode":0,"Data":)" + data +
                  "}}}}}");
    }
    auto cap = std::make_unique<Cap>();
    // make_unique has zeroed the record; the fill replaces those zeros, as otherwise a member set
    // to 0 would look the same as one never written.
    std::memset(cap.get(), kUntouched, sizeof(Cap));
    rc = img_.getImageCap(channel, cap.get());
    return cap;
  }

  zeze_test::SimDevice sim_;
  // Declared before img_, which is given its address in SetUp, so it is destroyed after img_.
  CZezeDigestCache cache_;
  CImageZEZE img_;
};

TEST_F(ImageZezeTest, Capabilities) {
  // Each row pairs a reply with checks on what was written and on what must still hold the fill
  // pattern. The first row uses the simulator's full set; the others send small replies that
  // isolate one rule.
  const CapRow rows[] = {
      {"the simulator's set", "",
       [](const Cap &c) {
         EXPECT_EQ(c.bSupportCfg, 1);
         EXPECT_EQ(c.bIsSupportCorrectCfg, 0);
         EXPECT_EQ(c.bSupportIlluminationCfg, 1);
         EXPECT_EQ(c.bIsSupportEPTZ, 0);
         EXPECT_EQ(c.udwImageRotationModeNum, 2);
         EXPECT_EQ(c.udwImageRotationModeList[1], 2);
         EXPECT_EQ(c.bSupportSharpness, 1);
         EXPECT_EQ(c.bSupport2DNoiseReduce, 1);
         EXPECT_EQ(c.bSupport3DNoiseReduce, 0);
         const auto &f = c.stFocusCapInfo;
         EXPECT_EQ(f.bSupportFocusCfg, 1);
         EXPECT_EQ(f.udwFocusModeNum, 2u);
         EXPECT_EQ(f.udwFocusModeList[1], 1u);
         EXPECT_EQ(f.udwFocusSceneNum, 1u);
         EXPECT_EQ(f.udwFocusSceneList[0], 3u);
         // Reserved bytes belong to the caller and have to survive a successful read.
         EXPECT_TRUE(UNTOUCHED(f.byRes));
         const auto &l = c.stLampCtrlCapInfo;
         EXPECT_EQ(l.udwLampNum, 1u);
         const auto &lamp = l.astLampInfos[0];
         EXPECT_EQ(lamp.udwLampType, 1u);
         EXPECT_EQ(lamp.udwLampCtrlModeListNum, 2u);
         EXPECT_EQ(lamp.audwLampCtrlModeList[1], 1u);
         EXPECT_EQ(lamp.bSupportNearLampCfg, 1);
         EXPECT_EQ(lamp.bSupportMiddleLampCfg, 0);
         EXPECT_EQ(lamp.bSupportFarLampCfg, 1);
         EXPECT_EQ(lamp.bSupportSuperFarLampCfg, 0);
         EXPECT_EQ(lamp.bSupportLaserAngleCfg, 1);
         EXPECT_EQ(lamp.udwLaserAngleMin, 5u);
         EXPECT_EQ(lamp.udwLaserAngleMax, 90u);
         // With a lamp count of 1 the second entry must not be touched, not even zeroed.
         EXPECT_TRUE(UNTOUCHED(l.astLampInfos[1]));
         const auto &x = c.stExposureCapInfo;
         EXPECT_EQ(x.bSupportCompensationCfg, 1);
         EXPECT_EQ(x.udwExposureModeNum, 2u);
         EXPECT_EQ(x.audwExposureModeList[1], 1u);
         EXPECT_EQ(x.bSupportIrisCfg, 0);
         EXPECT_EQ(x.udwIrisRangeNum, 0u);
         EXPECT_EQ(x.udwMinGain, 0u);
         EXPECT_EQ(x.udwMaxGain, 100u);
         EXPECT_EQ(x.bSupportHLCCfg, 1);
         EXPECT_EQ(x.bSupportMeteringCfg, 1);
         // The exposure record has a member of this name too, and even the full reply is expected
         // to leave it alone; the flag checked further up is the lamp's.
         EXPECT_TRUE(UNTOUCHED(x.bSupportSuperFarLampCfg));
         EXPECT_EQ(x.udwMeteringModeNum, 1u);
         EXPECT_EQ(x.audwMeteringModeList[0], 2u);
         EXPECT_EQ(x.stShutterCapInfo.bSupportShutterTimeCfg, 1);
         EXPECT_EQ(x.stShutterCapInfo.udwShutterTimeUnit, 1u);
         EXPECT_EQ(x.stShutterCapInfo.udwShutterTimeRangeNum, 3u);
         EXPECT_EQ(x.stShutterCapInfo.audwShutterTimeRangeList[2], 100u);
         EXPECT_EQ(x.stShutterCapInfo.bSupportSlowShutterCfg, 0);
         EXPECT_EQ(x.stShutterCapInfo.udwSlowShutterTimeRangeNum, 0u);
         EXPECT_EQ(x.stWideDynamicCapInfo.bSupportWideDynamicCfg, 1);
         EXPECT_EQ(x.stWideDynamicCapInfo.udwWideDynamicModeNum, 2u);
         EXPECT_EQ(x.stWideDynamicCapInfo.audwWideDynamicModeList[1], 1u);
         EXPECT_EQ(x.stDayNightCapInfo.bSupportDayNightCfg, 1);
         EXPECT_EQ(x.stDayNightCapInfo.udwDayNightModeNum, 3u);
         EXPECT_EQ(x.stDayNightCapInfo.audwDayNightModeList[2], 2u);
         EXPECT_EQ(x.stDayNightCapInfo.bSupportSensibilityCfg, 1);
         EXPECT_EQ(x.stDayNightCapInfo.bSupportSwitchingCfg, 1);
         EXPECT_TRUE(UNTOUCHED(x.byRes));
         EXPECT_EQ(c.stWhiteBalanceCapInfo.udwWhiteBalanceModeNum, 2u);
         EXPECT_EQ(c.stWhiteBalanceCapInfo.audwWhiteBalanceModeList[1], 1u);
         // The count is 2, so index 2 is the first element past the list and keeps the fill.
         EXPECT_EQ(c.stWhiteBalanceCapInfo.audwWhiteBalanceModeList[2], kU);
         const auto &s = c.stSceneCapInfo;
         EXPECT_EQ(s.bSupportSceneCfg, 1);
         EXPECT_EQ(s.udwSceneTemplateNum, 4u);
         EXPECT_EQ(s.udwTriggerNum, 2u);
         EXPECT_EQ(s.udwSceneTypeNum, 2u);
         EXPECT_EQ(s.audwSceneTypeList[1], 1u);
         EXPECT_EQ(s.udwEnvironmentTypeNum, 1u);
         EXPECT_EQ(s.audwEnvironmentTypeList[0], 0u);
         EXPECT_EQ(s.audwEnvironmentTypeList[1], kU);
         EXPECT_TRUE(UNTOUCHED(c.byRes));
       }},
      {"only IsSupportCfg", R"({"IsSupportCfg":1})",
       [](const Cap &c) {
         EXPECT_EQ(c.bSupportCfg, 1);
         // Covers everything from the second member to the end of the record. The length of
         // sizeof(Cap) - 1 relies on bSupportCfg being a single byte at the start; a member added
         // in front of these two would push the range past the record.
         EXPECT_TRUE(untouched(&c.bIsSupportCorrectCfg, sizeof(Cap) - 1));
       }},
      {"long lists",
       R"({"Enhance":{"ImageRotationModeNum":"20","ImageRotationModeList":)" + numbers(20) +
           R"(},"Exposure":{"Shutter":{"ShutterTimeRangeList":)" + numbers(30) +
           R"(},"WideDynamic":{"WideDynamicModeNum":30,"WideDynamicModeList":)" + numbers(30) +
           "}}}",
       [](const Cap &c) {
         // The count arrives as the text "20" and is taken as a number. It is kept although the
         // list is only checked up to index 15, which holds 16.
         EXPECT_EQ(c.udwImageRotationModeNum, 20);
         EXPECT_EQ(c.udwImageRotationModeList[15], 16);
         const auto &sh = c.stExposureCapInfo.stShutterCapInfo;
         // The reply has no count for this list, yet it is filled up to index 27. The two checks
         // that follow catch a write running on into other members.
         EXPECT_EQ(sh.audwShutterTimeRangeList[27], 28u);
         EXPECT_TRUE(UNTOUCHED(sh.bSupportSlowShutterCfg));
         EXPECT_TRUE(UNTOUCHED(sh.audwSlowShutterTimeRangeList));
         const auto &wd = c.stExposureCapInfo.stWideDynamicCapInfo;
         EXPECT_EQ(wd.udwWideDynamicModeNum, 30u);  // the device's count
         EXPECT_EQ(wd.audwWideDynamicModeList[15], 16u);
         EXPECT_EQ(wd.audwWideDynamicModeList[27], 28u);  // the whole field
         EXPECT_TRUE(UNTOUCHED(wd.byRes));
         EXPECT_TRUE(UNTOUCHED(c.stExposureCapInfo.stShutterCapInfo.byRes));
       }},
      {"slow shutter list alone", R"({"Exposure":{"Shutter":{"SlowShutterTimeRangeList":[9,8]}}})",
       [](const Cap &c) {
         const auto &sh = c.stExposureCapInfo.stShutterCapInfo;
         // The slow shutter list is read without the ordinary one and without any count; the
         // ordinary list and the gain must stay as they were.
         EXPECT_EQ(sh.audwSlowShutterTimeRangeList[1], 8u);
         EXPECT_TRUE(UNTOUCHED(sh.audwShutterTimeRangeList));
         EXPECT_TRUE(UNTOUCHED(c.stExposureCapInfo.udwMinGain));
       }},
      {"white balance count bounds its list",
       R"({"WhiteBalance":{"WhiteBalanceModeNum":3,"WhiteBalanceModeList":[1,2,3,4,5]},)"
       R"("Scene":{"EnvironmentTypeNum":5,"EnvironmentTypeList":[1,2,3,4,5],)"
       R"("SceneTypeNum":40,"SceneTypeList":)" +
           numbers(20) + "}}",
       [](const Cap &c) {
         const auto &wb = c.stWhiteBalanceCapInfo;
         // Five codes with a count of 3: index 2 holds the third code, index 3 still the fill.
         EXPECT_EQ(wb.audwWhiteBalanceModeList[2], 3u);
         EXPECT_EQ(wb.audwWhiteBalanceModeList[3], kU);
         const auto &s = c.stSceneCapInfo;
         EXPECT_EQ(s.udwEnvironmentTypeNum, 5u);
         EXPECT_EQ(s.audwEnvironmentTypeList[1], 2u);
         // The reply names no trigger count, so this member must not change while the lists of the
         // same record are filled.
         EXPECT_TRUE(UNTOUCHED(s.udwTriggerNum));
         // A count of 40 with twenty codes: index 15 holds 16, and the untouched reserved bytes
         // show that the copy did not run past the lists.
         EXPECT_EQ(s.audwSceneTypeList[15], 16u);
         EXPECT_TRUE(UNTOUCHED(s.udwTriggerNum));
         EXPECT_TRUE(UNTOUCHED(s.byRes));
       }},
      {"white balance without a count", R"({"WhiteBalance":{"WhiteBalanceModeList":[1,2]}})",
       [](const Cap &c) {
         // The caller's count (here the fill pattern) bounds the list.
         EXPECT_EQ(c.stWhiteBalanceCapInfo.audwWhiteBalanceModeList[1], 2u);
       }},
      {"focus scenes need the mode list",
       R"({"Focus":{"FocusModeNum":1,"FocusSceneNum":2,"FocusSceneList":[1,2]}})",
       [](const Cap &c) {
         // The mode count is read, but without "FocusModeList" the scene members are expected to
         // be skipped although the reply contains them.
         EXPECT_EQ(c.stFocusCapInfo.udwFocusModeNum, 1u);
         EXPECT_TRUE(UNTOUCHED(c.stFocusCapInfo.udwFocusSceneNum));
         EXPECT_TRUE(UNTOUCHED(c.stFocusCapInfo.udwFocusSceneList));
       }},
      {"lamp flags need the mode list",
       R"({"LampCtrl":{"LampNum":20,"LampInfos":[{"LampType":2,"LampCtrlModeListNum":1,)"
       R"("SupportNearLampCfg":1,"LaserAngleMin":3}]}})",
       [](const Cap &c) {
         // A lamp count of 20 is kept with a single lamp sent. That lamp's type and mode count are
         // read, while its flags and angles wait for a "LampCtrlModeList" that the reply lacks.
         const auto &lamp = c.stLampCtrlCapInfo.astLampInfos[0];
         EXPECT_EQ(c.stLampCtrlCapInfo.udwLampNum, 20u);
         EXPECT_EQ(lamp.udwLampType, 2u);
         EXPECT_EQ(lamp.udwLampCtrlModeListNum, 1u);
         EXPECT_TRUE(UNTOUCHED(lamp.bSupportNearLampCfg));
         EXPECT_TRUE(UNTOUCHED(lamp.udwLaserAngleMin));
       }},
      {"day/night flags need the mode list",
       R"({"Exposure":{"DayNight":{"DayNightModeNum":1,"SupportSwitchingCfg":1}}})",
       [](const Cap &c) {
         // The same dependency for day and night: the count is taken, the switching flag is not,
         // because the mode list is absent.
         const auto &dn = c.stExposureCapInfo.stDayNightCapInfo;
         EXPECT_EQ(dn.udwDayNightModeNum, 1u);
         EXPECT_TRUE(UNTOUCHED(dn.bSupportSwitchingCfg));
       }},
  };
  for (const CapRow &row : rows) {
    SCOPED_TRACE(row.name);
    // A value that neither success nor the refusal code used here can produce, so a result that
    // was never assigned shows up.
    int rc = -99;
    const auto cap = read(row.data, 3, rc);
    EXPECT_EQ(rc, 0);
    row.check(*cap);
  }
}

// The device's status code must come back unchanged, and the complete record, padding included,
// must keep its fill.
TEST_F(ImageZezeTest, RefusedCapabilitiesTouchNothing) {
  sim_.config(R"({"routes":{"GET /ZEZE/V1.0/Channels/5/Image/Capabilities":{"json":)"
              R"({"Response":{"StatusCode":11201,"Data":{}}}}}})");
  auto cap = std::make_unique<Cap>();
  std::memset(cap.get(), kUntouched, sizeof(Cap));
  EXPECT_EQ(img_.getImageCap(5, cap.get()), 11201);
  EXPECT_TRUE(untouched(cap.get(), sizeof(Cap)));
  // Shows that the request did go out, so the error is the device's answer and not a refusal made
  // before sending.
  EXPECT_FALSE(sim_.requestsTo("/ZEZE/V1.0/Channels/5/Image/Capabilities").empty());
}

// A code list the device sends as an object rather than an array is no
// list: its members are not taken for codes.
TEST_F(ImageZezeTest, CodeListsThatAreObjectsFillNothing) {
  // cJSON chains the members of an object through child and next just like array elements, so a
  // plain walk would read 1 and 2 as codes. The counts are still expected to be stored.
  int rc = -1;
  const std::unique_ptr<Cap> cap =
      read(R"({"Focus":{"FocusModeNum":2,"FocusModeList":{"a":1,"b":2}},)"
           R"("WhiteBalance":{"WhiteBalanceModeNum":2,"WhiteBalanceModeList":{"a":1,"b":2}}})",
           3, rc);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(cap->stFocusCapInfo.udwFocusModeNum, 2u);
  EXPECT_TRUE(UNTOUCHED(cap->stFocusCapInfo.udwFocusModeList));
  EXPECT_EQ(cap->stWhiteBalanceCapInfo.udwWhiteBalanceModeNum, 2u);
  EXPECT_TRUE(UNTOUCHED(cap->stWhiteBalanceCapInfo.audwWhiteBalanceModeList));
}

// One of each record, so that rows of either table can share a runner and use just the member they
// need. runRows fills it with memset, so the members have to stay plain data.
struct SceneRecords {
  tagTALVEXSceneAutoSwitchInfo autoSwitch;
  tagTALVEXSceneTemplateInfo tmpl;
  tagTALVEXSceneInfoList list;
  tagTALVEXSceneInfo scene;
  tagTALVEXImageCfg cfg;
  tagTALVEXImagingEnhance enhance;
  tagTALVEXImageWhiteBalance wb;
  tagTALVEXImageLampCtrlCfg lamp;
  tagTALVEXImageExposure exposure;
  tagTALVEXBackFocusInfo focus;
};

// Body forms: 'F' formatted (compared on one line), 'N' none, '*' any.
struct SceneRow {
  const char *name;
  std::string data;  // "Data" of the reply ("" = the simulator's own answer)
  // Makes the call under test on the given records and returns its result; rows that write set
  // their input here first.
  std::function<int(CImageZEZE &, SceneRecords &)> call;
  // Used twice: as the simulator's route key and to look up the recorded request. The path
  // therefore has to match exactly what the client sends.
  std::string method, path;
  // Besides the forms listed above, runRows knows 'C', which compares the body exactly as sent,
  // without reformatting.
  char form;
  std::string body;
  // Empty by default, so rows that are settled by their body alone can leave it out; runRows tests
  // it before the call.
  std::function<void(const SceneRecords &, const std::string &)> check = {};
};

// Parses and prints again without white space. Member order survives, so the comparison also fixes
// the order in which members are sent. Text that does not parse gives a marker that equals no
// expected body, and the result is copied before cJSON's buffer is freed.
std::string compact(const std::string &text) {
  cJSON *doc = cJSON_Parse(text.c_str());
  char *out = doc ? cJSON_PrintUnformatted(doc) : nullptr;
  std::string s = out ? out : "<not JSON>";
  cJSON_free(out);
  cJSON_Delete(doc);
  return s;
}

// Builds a scene to send. The records in the arrays are all filled whatever the two counts say, so
// a row can pass counts larger than the arrays and see how many entries are really sent.
void fillScene(tagTALVEXSceneInfo &s, uint32_t id, uint32_t triggers, uint32_t conditions) {
  std::memset(&s, 0, sizeof s);
  s.udwID = id;
  s.udwType = 3;
  std::snprintf(s.szName, sizeof s.szName, "scene%u", id);
  s.bAutoSwitchEnable = 1;
  s.udwPriority = 2;
  s.udwTriggerNum = triggers;
  for (auto &t : s.astTriggerList) {
    std::snprintf(t.szBegin, sizeof t.szBegin, "08:00:00");
    std::snprintf(t.szEnd, sizeof t.szEnd, "18:00:00");
    t.udwEnvironmentNum = conditions;
    // Type 1, Min 0 and the largest 32-bit Max, which would turn up as -1 if it passed through a
    // signed number.
    for (auto &e : t.astEnvironmentList) e = {1, 0, 4294967295u, {}};
  }
}

// What one trigger of fillScene must look like when its condition count is 3: the count is sent as
// 3, but only the two conditions the record has room for follow. Rows with another count cannot
// use it.
const std::string kTrigger =
    R"({"TimeSection":{"Begin":"08:00:00","End":"18:00:00"},"EnvironmentNum":3,)"
    R"("EnvironmentList":[{"Type":1,"Min":0,"Max":4294967295},{"Type":1,"Min":0,"Max":4294967295}]})";

std::vector<SceneRow> sceneRows() {
  using C = CImageZEZE;
  using R = SceneRecords;
  // The calls below use channel 4, so this prefix and the first argument of each call must be
  // changed together.
  const std::string ch = "/ZEZE/V1.0/Channels/4/Image";
  return {
      {"auto switch", "", [](C &c, R &r) { return c.getSceneAutoSwitchInfo(4, &r.autoSwitch); },
       "GET", ch + "/Scene/AutoSwitch", 'N', "",
       [](const R &r, const std::string &) {
         EXPECT_EQ(r.autoSwitch.bEnabled, 1);
         EXPECT_TRUE(UNTOUCHED(r.autoSwitch.byRes));
       }},
      {"write auto switch", "",
       [](C &c, R &r) {
         r.autoSwitch.bEnabled = 1;
         return c.setSceneAutoSwitchInfo(4, &r.autoSwitch);
       },
       "PUT", ch + "/Scene/AutoSwitch", 'F', R"({"Enabled":1})"},
      {"current scene", R"({"ID":4294967295})",
       [](C &c, R &r) { return c.getCurrentSceneTemplateInfo(4, &r.tmpl); }, "GET",
       ch + "/Scene/CurrentScene", 'N', "",
       [](const R &r, const std::string &) { EXPECT_EQ(r.tmpl.udwID, 4294967295u); }},
      {"write current scene", "",
       [](C &c, R &r) {
         r.tmpl.udwID = 3;
         return c.setCurrentSceneTemplateInfo(4, &r.tmpl);
       },
       "PUT", ch + "/Scene/CurrentScene", 'F', R"({"ID":3})"},
      {"default scene", "", [](C &c, R &r) { return c.getDefaultSceneTemplateInfo(4, &r.tmpl); },
       "GET", ch + "/Scene/DefaultScene", 'N', "",
       [](const R &r, const std::string &) { EXPECT_EQ(r.tmpl.udwID, 0u); }},
      {"write default scene", "",
       [](C &c, R &r) {
         r.tmpl.udwID = 2;
         return c.setDefaultSceneTemplateInfo(4, &r.tmpl);
       },
       "PUT", ch + "/Scene/DefaultScene", 'F', R"({"ID":2})"},
      {"scene list", "", [](C &c, R &r) { return c.getSceneInfoList(4, &r.list); }, "GET",
       ch + "/Scenes", 'N', "",
       [](const R &r, const std::string &) {
         // Checks the second of the simulator's two scenes, which shows that the walk moves on in
         // both the JSON and the array. The third scene, the second trigger and the second
         // condition must keep the fill.
         EXPECT_EQ(r.list.udwNum, 2u);
         const auto &s = r.list.astSceneInfoList[1];
         EXPECT_EQ(s.udwID, 1u);
         EXPECT_EQ(s.udwType, 3u);
         EXPECT_STREQ(s.szName, "Night");
         EXPECT_EQ(s.bAutoSwitchEnable, 1);
         EXPECT_EQ(s.udwPriority, 2u);
         EXPECT_EQ(s.udwTriggerNum, 1u);
         EXPECT_STREQ(s.astTriggerList[0].szBegin, "19:00:00");
         EXPECT_STREQ(s.astTriggerList[0].szEnd, "06:00:00");
         EXPECT_EQ(s.astTriggerList[0].udwEnvironmentNum, 1u);
         EXPECT_EQ(s.astTriggerList[0].astEnvironmentList[0].udwMax, 20u);
         EXPECT_TRUE(UNTOUCHED(s.astTriggerList[0].astEnvironmentList[1]));
         EXPECT_TRUE(UNTOUCHED(s.astTriggerList[1]));
         EXPECT_TRUE(UNTOUCHED(r.list.astSceneInfoList[2]));
         EXPECT_TRUE(UNTOUCHED(r.list.byRes));
       }},
      {"scene list, count below the items",
       R"({"Num":2,"SceneInfoList":[{"ID":1},{"ID":2},{"ID":3}]})",
       [](C &c, R &r) { return c.getSceneInfoList(4, &r.list); }, "GET", ch + "/Scenes", 'N', "",
       [](const R &r, const std::string &) {
         // Three scenes are sent but "Num" is 2, so the third is ignored even though the record
         // has room for it.
         EXPECT_EQ(r.list.astSceneInfoList[1].udwID, 2u);
         EXPECT_TRUE(UNTOUCHED(r.list.astSceneInfoList[2]));
       }},
      {"scene list, nine scenes",
       R"({"Num":9,"SceneInfoList":[{"ID":1},{"ID":2},{"ID":3},{"ID":4},{"ID":5},{"ID":6},)"
       R"({"ID":7},{"ID":8},{"ID":9}]})",
       [](C &c, R &r) { return c.getSceneInfoList(4, &r.list); }, "GET", ch + "/Scenes", 'N', "",
       [](const R &r, const std::string &) {
         // The count stays at the device's 9 while the record ends at index 4, which holds the
         // fifth scene.
         EXPECT_EQ(r.list.udwNum, 9u);
         EXPECT_EQ(r.list.astSceneInfoList[4].udwID, 5u);
       }},
      {"scene list without scenes", R"({"Num":3})",
       [](C &c, R &r) { return c.getSceneInfoList(4, &r.list); }, "GET", ch + "/Scenes", 'N', "",
       [](const R &r, const std::string &) {
         // The count is stored on its own; with no list in the reply, the scene array must not
         // change.
         EXPECT_EQ(r.list.udwNum, 3u);
         EXPECT_TRUE(UNTOUCHED(r.list.astSceneInfoList));
       }},
      {"write scene list, count above the array", "",
       [](C &c, R &r) {
         // Two more than the array holds. The five scenes are filled without triggers, and the
         // body is expected to say 7 while carrying five elements.
         r.list.udwNum = 7;
         for (uint32_t i = 0; i < 5; ++i) fillScene(r.list.astSceneInfoList[i], i, 0, 0);
         return c.setSceneInfoList(4, &r.list);
       },
       "PUT", ch + "/Scenes", '*', "",
       [](const R &, const std::string &body) {
         cJSON *doc = cJSON_Parse(body.c_str());
         // Leaves only this lambda, not the test, but that is enough to keep the lookups below
         // away from a null document.
         ASSERT_NE(doc, nullptr);
         EXPECT_EQ(cJSON_GetObjectItem(doc, "Num")->valuedouble, 7);
         EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(doc, "SceneInfoList")), 5);
         cJSON_Delete(doc);
       }},
      {"write empty scene list", "",
       [](C &c, R &r) {
         // An empty list has to be sent as [] and not left out.
         r.list.udwNum = 0;
         return c.setSceneInfoList(4, &r.list);
       },
       "PUT", ch + "/Scenes", 'F', R"({"Num":0,"SceneInfoList":[]})"},
      {"one scene", "",
       [](C &c, R &r) {
         // The ID has to be set before the call because it goes into the path; with the fill
         // pattern the request would go to Scenes/1515870810.
         r.scene.udwID = 1;
         return c.getSceneInfo(4, &r.scene);
       },
       "GET", ch + "/Scenes/1", 'N', "",
       [](const R &r, const std::string &) {
         EXPECT_STREQ(r.scene.szName, "Night");
         EXPECT_EQ(r.scene.astTriggerList[0].astEnvironmentList[0].udwType, 1u);
       }},
      {"one scene: trigger count bounds the list, time section optional",
       R"({"ID":9,"TriggerNum":1,"TriggerList":[{"EnvironmentNum":5,"EnvironmentList":)"
       R"([{"Type":7},{"Type":8},{"Type":9}]},{"EnvironmentNum":1},{"EnvironmentNum":1}]})",
       [](C &c, R &r) {
         // Asks for scene 2 while the reply calls itself 9, which separates the ID in the path
         // from the one read back.
         r.scene.udwID = 2;
         return c.getSceneInfo(4, &r.scene);
       },
       "GET", ch + "/Scenes/2", 'N', "",
       [](const R &r, const std::string &) {
         EXPECT_EQ(r.scene.udwID, 9u);  // the device's ID replaces the caller's
         const auto &t = r.scene.astTriggerList[0];
         // The trigger has no "TimeSection", so both texts must keep the fill.
         EXPECT_TRUE(UNTOUCHED(t.szBegin));
         EXPECT_TRUE(UNTOUCHED(t.szEnd));
         // Five conditions announced, three sent, two read: the count stays 5 and index 1 holds
         // the second type.
         EXPECT_EQ(t.udwEnvironmentNum, 5u);
         EXPECT_EQ(t.astEnvironmentList[1].udwType, 8u);
         // Three triggers are sent, but a "TriggerNum" of 1 lets only the first one in.
         EXPECT_TRUE(UNTOUCHED(r.scene.astTriggerList[1]));
       }},
      {"write one scene, counts above the arrays", "",
       [](C &c, R &r) {
         // Six triggers and three conditions against room for four and two. Both counts go out as
         // given, next to four triggers of two conditions each.
         fillScene(r.scene, 1, 6, 3);
         return c.setSceneInfo(4, &r.scene);
       },
       "PUT", ch + "/Scenes/1", 'F',
       R"({"ID":1,"Type":3,"Name":"scene1","AutoSwitchEnable":1,"Priority":2,"TriggerNum":6,)"
       R"("TriggerList":[)" +
           kTrigger + "," + kTrigger + "," + kTrigger + "," + kTrigger + "]}"},
      {"write one scene, a trigger count of 2^31", "",
       [](C &c, R &r) {
         // 2^31 is the first count that turns negative as a signed 32-bit number, so no trigger is
         // sent, while "TriggerNum" still shows the full unsigned value.
         fillScene(r.scene, 1, 2147483648u, 0);
         return c.setSceneInfo(4, &r.scene);
       },
       "PUT", ch + "/Scenes/1", '*', "",
       [](const R &, const std::string &body) {
         EXPECT_NE(compact(body).find(R"("TriggerNum":2147483648,"TriggerList":[])"),
                   std::string::npos)
             << body;
       }},
  };
}

// Runs the rows against one simulator. Each call is made twice, first with the row's reply and
// then with a refusal, so a row gets its error case without writing it down.
void runRows(zeze_test::SimDevice &sim_, CImageZEZE &img_, const std::vector<SceneRow> &rows) {
  for (const SceneRow &row : rows) {
    for (const bool fail : {false, true}) {
      SCOPED_TRACE(std::string(row.name) + (fail ? " (device refuses)" : ""));
      sim_.reset();
      // A row without data sets no route in the successful pass and gets the simulator's own
      // answer; the refusal always needs one.
      if (fail || !row.data.empty()) {
        const std::string reply = fail ? R"({"Response":{"StatusCode":11201,"Data":{}}})"
                                       : R"({"Response":{"StatusCode":0,"Data":)" + row.data + "}}";
        sim_.config(R"({"routes":{")" + row.method + " " + row.path + R"(":{"json":)" + reply +
                    "}}}");
      }
      auto r = std::make_unique<SceneRecords>();
      // Also matters for rows that write: a member the row forgets to set is sent as the fill
      // pattern and spoils the expected body.
      std::memset(r.get(), kUntouched, sizeof(SceneRecords));
      const int rc = row.call(img_, *r);
      const std::vector<std::string> seen = sim_.requestsTo(row.path);
      // A client using another path fails here. The assertion ends the whole run of rows, since
      // back() on an empty vector is undefined.
      ASSERT_FALSE(seen.empty());
      cJSON *entry = cJSON_Parse(seen.back().c_str());
      // Method and body are copied into strings because cJSON_Delete frees the text they point to.
      const std::string method = cJSON_GetObjectItem(entry, "method")->valuestring;
      const std::string body = cJSON_GetObjectItem(entry, "body")->valuestring;
      cJSON_Delete(entry);
      EXPECT_EQ(method, row.method);
      if (fail) {
        EXPECT_EQ(rc, 11201);
        // After a refusal only the method and the returned status are checked; body and record
        // checks belong to the successful pass.
        continue;
      }
      EXPECT_EQ(rc, 0);
      if (row.form == 'F') {
        // A line break shows that the body was sent in cJSON's formatted style; the content is
        // then compared in compact form.
        EXPECT_NE(body.find('\n'), std::string::npos) << body;
        EXPECT_EQ(compact(body), row.body);
      } else if (row.form == 'C') {
        EXPECT_EQ(body, row.body);
      } else if (row.form == 'N') {
        EXPECT_EQ(body, "");
      }
      if (row.check) row.check(*r, body);
    }
  }
}

TEST_F(ImageZezeTest, Scenes) { runRows(sim_, img_, sceneRows()); }

// Rows for image values, enhancement, white balance, lamp, exposure, reset and back focus, in the
// same form as the scene rows and run by the same runner.
std::vector<SceneRow> adjustRows() {
  using C = CImageZEZE;
  using R = SceneRecords;
  const std::string ch = "/ZEZE/V1.0/Channels/4/Image";
  return {
      {"image values", R"({"Brightness":"-60","Contrast":40,"Saturation":-1})",
       [](C &c, R &r) { return c.getImagingCfg(4, &r.cfg); }, "GET", ch + "/Enhance", 'N', "",
       [](const R &r, const std::string &) {
         EXPECT_EQ(r.cfg.dwBrightness, -60);  // numeric text accepted
         EXPECT_EQ(r.cfg.dwContrast, 40);
         EXPECT_EQ(r.cfg.dwSaturation, -1);
         // The reply has no sharpness, so the caller's value has to stay.
         EXPECT_TRUE(UNTOUCHED(r.cfg.dwSharpness));
         EXPECT_TRUE(UNTOUCHED(r.cfg.byRes));
       }},
      {"write image values", "",
       [](C &c, R &r) {
         // The record holds contrast before brightness, while the body sends brightness first:
         // {40, 60, ...} must come out as "Brightness":60,"Contrast":40.
         r.cfg = {40, 60, -3, 7, {}};
         return c.setImagingCfg(4, &r.cfg);
       },
       "PUT", ch + "/Enhance", 'F',
       R"({"Brightness":60,"Contrast":40,"Saturation":-3,"Sharpness":7})"},
      {"enhancement", "", [](C &c, R &r) { return c.getImageEnhance(4, &r.enhance); }, "GET",
       ch + "/Enhance", 'N', "",
       [](const R &r, const std::string &) {
         // Expected and actual values stand in the same order, and a failure prints the index of
         // the pair that differs.
         const uint32_t want[] = {50, 50, 50, 50, 0, 1, 0};
         const uint32_t got[] = {r.enhance.udwBrightness,    r.enhance.udwContrast,
                                 r.enhance.udwSaturation,    r.enhance.udwSharpness,
                                 r.enhance.udwImageRotation, r.enhance.udw2DNoiseReduce,
                                 r.enhance.udw3DNoiseReduce};
         for (int i = 0; i < 7; ++i) EXPECT_EQ(got[i], want[i]) << i;
         EXPECT_TRUE(UNTOUCHED(r.enhance.byRes));
       }},
      {"write enhancement", "",
       [](C &c, R &r) {
         // Different values throughout, so two members swapped in the body would be noticed; the
         // last one checks the full unsigned range.
         r.enhance = {1, 2, 3, 4, 5, 6, 4294967295u, {}};
         return c.setImageEnhance(4, &r.enhance);
       },
       "PUT", ch + "/Enhance", 'C',
       R"({"Brightness":1,"Contrast":2,"Saturation":3,"Sharpness":4,"ImageRotation":5,)"
       R"("2DNoiseReduce":6,"3DNoiseReduce":4294967295})"},
      {"white balance", R"({"Mode":"2","RedOffset":"-5","BlueOffset":9})",
       [](C &c, R &r) { return c.getIamgeWhiteBalance(4, &r.wb); }, "GET", ch + "/WhiteBalance",
       'N', "",
       [](const R &r, const std::string &) {
         EXPECT_EQ(r.wb.udwMode, 0u);  // unsigned members take numbers only
         // In the same reply a signed member does accept numeric text, here "-5".
         EXPECT_EQ(r.wb.dwRedOffset, -5);
         EXPECT_EQ(r.wb.dwBlueOffset, 9);
       }},
      {"write white balance", "",
       [](C &c, R &r) {
         r.wb = {2, -5, 3, {}};
         return c.setIamgeWhiteBalance(4, &r.wb);
       },
       "PUT", ch + "/WhiteBalance", 'C', R"({"Mode":2,"RedOffset":-5,"BlueOffset":3})"},
      {"lamp", "", [](C &c, R &r) { return c.getIamgeLampCtrl(4, &r.lamp); }, "GET",
       ch + "/LampCtrl", 'N', "",
       [](const R &r, const std::string &) {
         const uint32_t want[] = {1, 2, 0, 10, 20, 30, 40, 45};
         const uint32_t got[] = {r.lamp.udwEnabled,       r.lamp.udwType,        r.lamp.udwMode,
                                 r.lamp.udwNearLevel,     r.lamp.udwMiddleLevel, r.lamp.udwFarLevel,
                                 r.lamp.udwSuperFarLevel, r.lamp.udwLaserAngle};
         for (int i = 0; i < 8; ++i) EXPECT_EQ(got[i], want[i]) << i;
       }},
      {"write lamp", "",
       [](C &c, R &r) {
         r.lamp = {1, 2, 3, 4, 5, 6, 7, 8, {}};
         return c.setIamgeLampCtrl(4, &r.lamp);
       },
       "PUT", ch + "/LampCtrl", 'C',
       R"({"Enabled":1,"Type":2,"Mode":3,"NearLevel":4,"MiddleLevel":5,"FarLevel":6,)"
       R"("SuperFarLevel":7,"LaserAngle":8})"},
      {"exposure", "", [](C &c, R &r) { return c.getImageExposure(4, &r.exposure); }, "GET",
       ch + "/Advanced/Exposure", 'N', "",
       [](const R &r, const std::string &) {
         const auto &x = r.exposure;
         EXPECT_EQ(x.udwMode, 0u);
         EXPECT_EQ(x.dwCompensationLevel, -2);
         EXPECT_EQ(x.udwHLCSensitivity, 3u);
         EXPECT_EQ(x.stIrisInfo.udwMaxIris, 10u);
         EXPECT_EQ(x.stShutterInfo.udwShutter, 40u);
         EXPECT_EQ(x.stShutterInfo.udwMaxShutter, 1000u);
         EXPECT_EQ(x.stShutterInfo.udwIsEnableSlowShutter, 0u);
         EXPECT_EQ(x.stShutterInfo.udwSlowestShutter, 25u);
         EXPECT_EQ(x.stGainInfo.udwMaxGain, 100u);
         EXPECT_EQ(x.stWideDynamic.udwLevel, 5u);
         EXPECT_EQ(x.stWideDynamic.udwCloseSensitivity, 2u);
         EXPECT_EQ(x.stMetering.udwHoldTime, 5u);
         EXPECT_EQ(x.stMetering.stArea.stBottomRight.udwY, 255u);
         EXPECT_EQ(x.stMetering.stArea.stTopLeft.udwX, 0u);
         EXPECT_EQ(x.stDayNight.udwTime, 10u);
         EXPECT_TRUE(UNTOUCHED(x.stMetering.stArea.byRes));
         EXPECT_TRUE(UNTOUCHED(x.stMetering.stArea.stTopLeft.byRes));
         EXPECT_TRUE(UNTOUCHED(x.stIrisInfo.byRes));
         EXPECT_TRUE(UNTOUCHED(x.byRes));
       }},
      {"exposure without shutter", R"({"Mode":1,"GainInfo":{"Gain":9},"Metering":{"Area":{}}})",
       [](C &c, R &r) { return c.getImageExposure(4, &r.exposure); }, "GET",
       ch + "/Advanced/Exposure", 'N', "",
       [](const R &r, const std::string &) {
         // A group missing from the reply leaves its part of the record alone, while the gain next
         // to it is read.
         EXPECT_TRUE(UNTOUCHED(r.exposure.stShutterInfo));
         EXPECT_EQ(r.exposure.stGainInfo.udwGain, 9u);
         // "Metering" is present but holds only an empty area, so nothing inside it may be
         // written, not even zeros.
         EXPECT_TRUE(UNTOUCHED(r.exposure.stMetering));
       }},
      {"write exposure", "",
       [](C &c, R &r) {
         auto &x = r.exposure;
         // Clears the fill first, because the metering part is set member by member. The values
         // mostly count upwards, so a member sent under the wrong name shows in the body.
         std::memset(&x, 0, sizeof x);
         x.udwMode = 1;
         x.dwCompensationLevel = -3;
         x.udwHLCSensitivity = 2;
         x.stIrisInfo = {1, 2, 3, {}};
         x.stShutterInfo = {4, 5, 6, 1, 7, {}};
         x.stGainInfo = {8, 9, 10, {}};
         x.stWideDynamic = {11, 12, 13, 14, 15, {}};
         x.stMetering.udwMode = 16;
         x.stMetering.udwRefBrightness = 17;
         x.stMetering.udwHoldTime = 18;
         x.stMetering.stArea.stTopLeft.udwX = 19;
         x.stMetering.stArea.stTopLeft.udwY = 20;
         x.stMetering.stArea.stBottomRight.udwX = 21;
         x.stMetering.stArea.stBottomRight.udwY = 4294967295u;
         x.stDayNight = {22, 23, 24, {}};
         return c.setImageExposure(4, &x);
       },
       "PUT", ch + "/Advanced/Exposure", 'C',
       R"({"Mode":1,"CompensationLevel":-3,"HLCSensitivity":2,)"
       R"("IrisInfo":{"Iris":1,"MinIris":2,"MaxIris":3},)"
       R"("ShutterInfo":{"Shutter":4,"MinShutter":5,"MaxShutter":6,"IsEnableSlowShutter":1,)"
       R"("SlowestShutter":7},"GainInfo":{"Gain":8,"MinGain":9,"MaxGain":10},)"
       R"("WideDynamic":{"Mode":11,"Level":12,"OpenSensitivity":13,"CloseSensitivity":14,)"
       R"("AntiFlicker":15},"Metering":{"Mode":16,"RefBrightness":17,"HoldTime":18,)"
       R"("Area":{"TopLeft":{"X":19,"Y":20},"BottomRight":{"X":21,"Y":4294967295}}},)"
       R"("DayNight":{"Mode":22,"Sensitivity":23,"Time":24}})"},
      {"reset", "", [](C &c, R &) { return c.resetImageParam(4, 1); }, "PUT",
       ch + "/ImageParamReset", 'C', R"({"Type":1})"},
      {"back focus", "",
       [](C &c, R &r) {
         // Back focus takes no channel: the call gets only the record, and the path has no channel
         // part.
         r.focus = {3, 4294967295u, {}};
         return c.setBackFocus(&r.focus);
       },
       "PUT", "/ZEZE/V1.0/Image/BackFocus", 'F', R"({"Cmd":3,"Para1":4294967295})"},
  };
}

TEST_F(ImageZezeTest, Adjustments) { runRows(sim_, img_, adjustRows()); }

// Sets no route, so it depends on the simulator keeping what was written and returning it. This
// checks that the writing and reading sides agree with each other, which the separate rows cannot
// show.
TEST_F(ImageZezeTest, SceneWrittenIsReadBack) {
  tagTALVEXSceneInfo scene;
  // Needs no initialiser, as fillScene clears the record first. Two triggers with one condition
  // each stay within the arrays, so nothing is cut on the way out.
  fillScene(scene, 1, 2, 1);
  ASSERT_EQ(img_.setSceneInfo(4, &scene), 0);
  tagTALVEXSceneInfo back{};
  // The ID must match the one written, since it selects the scene to fetch.
  back.udwID = 1;
  ASSERT_EQ(img_.getSceneInfo(4, &back), 0);
  EXPECT_STREQ(back.szName, "scene1");
  EXPECT_EQ(back.udwTriggerNum, 2u);
  // Looks at the second trigger, so a loop that stopped after the first or reused it would fail.
  EXPECT_STREQ(back.astTriggerList[1].szEnd, "18:00:00");
  EXPECT_EQ(back.astTriggerList[1].astEnvironmentList[0].udwMax, 4294967295u);
}

}  // namespace
}  // namespace ns_RirIRE
