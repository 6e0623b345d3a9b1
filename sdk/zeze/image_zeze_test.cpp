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

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

constexpr unsigned char kUntouched = 0x5A;
constexpr uint32_t kU = 0x5A5A5A5Au;

bool untouched(const void *p, size_t n) {
  const auto *b = static_cast<const unsigned char *>(p);
  for (size_t i = 0; i < n; ++i) {
    if (b[i] != kUntouched) return false;
  }
  return true;
}
#define UNTOUCHED(field) untouched(&(field), sizeof(field))

std::string numbers(int n, int from = 1) {
  std::string s = "[";
  for (int i = 0; i < n; ++i) s += (i ? "," : "") + std::to_string(from + i);
  return s + "]";
}

using Cap = tagTALVEXImageCapabilities;

struct CapRow {
  const char *name;
  std::string data;
  std::function<void(const Cap &)> check;
};

class ImageZezeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    img_.init(&cache_);
    img_.setLoginInfo(sim_.loginInfo());
  }
  // The record after reading `data` (the simulator's own answer when "").
  std::unique_ptr<Cap> read(const std::string &data, int channel, int &rc) {
    sim_.reset();
    if (!data.empty()) {
      sim_.config(R"({"routes":{"GET /ZEZE/V1.0/Channels/)" + std::to_string(channel) +
                  R"(/Image/Capabilities":{"json":{"Response":{"StatusCode":0,"Data":)" + data +
                  "}}}}}");
    }
    auto cap = std::make_unique<Cap>();
    std::memset(cap.get(), kUntouched, sizeof(Cap));
    rc = img_.getImageCap(channel, cap.get());
    return cap;
  }

  zeze_test::SimDevice sim_;
  CZezeDigestCache cache_;
  CImageZEZE img_;
};

TEST_F(ImageZezeTest, Capabilities) {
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
         EXPECT_TRUE(untouched(&c.bIsSupportCorrectCfg, sizeof(Cap) - 1));
       }},
      {"long lists",
       R"({"Enhance":{"ImageRotationModeNum":"20","ImageRotationModeList":)" + numbers(20) +
           R"(},"Exposure":{"Shutter":{"ShutterTimeRangeList":)" + numbers(30) +
           R"(},"WideDynamic":{"WideDynamicModeNum":30,"WideDynamicModeList":)" + numbers(30) +
           "}}}",
       [](const Cap &c) {
         EXPECT_EQ(c.udwImageRotationModeNum, 20);
         EXPECT_EQ(c.udwImageRotationModeList[15], 16);
         const auto &sh = c.stExposureCapInfo.stShutterCapInfo;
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
         EXPECT_EQ(wb.audwWhiteBalanceModeList[2], 3u);
         EXPECT_EQ(wb.audwWhiteBalanceModeList[3], kU);
         const auto &s = c.stSceneCapInfo;
         EXPECT_EQ(s.udwEnvironmentTypeNum, 5u);
         EXPECT_EQ(s.audwEnvironmentTypeList[1], 2u);
         EXPECT_TRUE(UNTOUCHED(s.udwTriggerNum));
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
         EXPECT_EQ(c.stFocusCapInfo.udwFocusModeNum, 1u);
         EXPECT_TRUE(UNTOUCHED(c.stFocusCapInfo.udwFocusSceneNum));
         EXPECT_TRUE(UNTOUCHED(c.stFocusCapInfo.udwFocusSceneList));
       }},
      {"lamp flags need the mode list",
       R"({"LampCtrl":{"LampNum":20,"LampInfos":[{"LampType":2,"LampCtrlModeListNum":1,)"
       R"("SupportNearLampCfg":1,"LaserAngleMin":3}]}})",
       [](const Cap &c) {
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
         const auto &dn = c.stExposureCapInfo.stDayNightCapInfo;
         EXPECT_EQ(dn.udwDayNightModeNum, 1u);
         EXPECT_TRUE(UNTOUCHED(dn.bSupportSwitchingCfg));
       }},
  };
  for (const CapRow &row : rows) {
    SCOPED_TRACE(row.name);
    int rc = -99;
    const auto cap = read(row.data, 3, rc);
    EXPECT_EQ(rc, 0);
    row.check(*cap);
  }
}

TEST_F(ImageZezeTest, RefusedCapabilitiesTouchNothing) {
  sim_.config(R"({"routes":{"GET /ZEZE/V1.0/Channels/5/Image/Capabilities":{"json":)"
              R"({"Response":{"StatusCode":11201,"Data":{}}}}}})");
  auto cap = std::make_unique<Cap>();
  std::memset(cap.get(), kUntouched, sizeof(Cap));
  EXPECT_EQ(img_.getImageCap(5, cap.get()), 11201);
  EXPECT_TRUE(untouched(cap.get(), sizeof(Cap)));
  EXPECT_FALSE(sim_.requestsTo("/ZEZE/V1.0/Channels/5/Image/Capabilities").empty());
}

struct SceneRecords {
  tagTALVEXSceneAutoSwitchInfo autoSwitch;
  tagTALVEXSceneTemplateInfo tmpl;
  tagTALVEXSceneInfoList list;
  tagTALVEXSceneInfo scene;
};

// Body forms: 'F' formatted (compared on one line), 'N' none, '*' any.
struct SceneRow {
  const char *name;
  std::string data;  // "Data" of the reply ("" = the simulator's own answer)
  std::function<int(CImageZEZE &, SceneRecords &)> call;
  std::string method, path;
  char form;
  std::string body;
  std::function<void(const SceneRecords &, const std::string &)> check = {};
};

std::string compact(const std::string &text) {
  cJSON *doc = cJSON_Parse(text.c_str());
  char *out = doc ? cJSON_PrintUnformatted(doc) : nullptr;
  std::string s = out ? out : "<not JSON>";
  cJSON_free(out);
  cJSON_Delete(doc);
  return s;
}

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
    for (auto &e : t.astEnvironmentList) e = {1, 0, 4294967295u, {}};
  }
}

const std::string kTrigger =
    R"({"TimeSection":{"Begin":"08:00:00","End":"18:00:00"},"EnvironmentNum":3,)"
    R"("EnvironmentList":[{"Type":1,"Min":0,"Max":4294967295},{"Type":1,"Min":0,"Max":4294967295}]})";

std::vector<SceneRow> sceneRows() {
  using C = CImageZEZE;
  using R = SceneRecords;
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
         EXPECT_EQ(r.list.astSceneInfoList[1].udwID, 2u);
         EXPECT_TRUE(UNTOUCHED(r.list.astSceneInfoList[2]));
       }},
      {"scene list, nine scenes",
       R"({"Num":9,"SceneInfoList":[{"ID":1},{"ID":2},{"ID":3},{"ID":4},{"ID":5},{"ID":6},)"
       R"({"ID":7},{"ID":8},{"ID":9}]})",
       [](C &c, R &r) { return c.getSceneInfoList(4, &r.list); }, "GET", ch + "/Scenes", 'N', "",
       [](const R &r, const std::string &) {
         EXPECT_EQ(r.list.udwNum, 9u);
         EXPECT_EQ(r.list.astSceneInfoList[4].udwID, 5u);
       }},
      {"scene list without scenes", R"({"Num":3})",
       [](C &c, R &r) { return c.getSceneInfoList(4, &r.list); }, "GET", ch + "/Scenes", 'N', "",
       [](const R &r, const std::string &) {
         EXPECT_EQ(r.list.udwNum, 3u);
         EXPECT_TRUE(UNTOUCHED(r.list.astSceneInfoList));
       }},
      {"write scene list, count above the array", "",
       [](C &c, R &r) {
         r.list.udwNum = 7;
         for (uint32_t i = 0; i < 5; ++i) fillScene(r.list.astSceneInfoList[i], i, 0, 0);
         return c.setSceneInfoList(4, &r.list);
       },
       "PUT", ch + "/Scenes", '*', "",
       [](const R &, const std::string &body) {
         cJSON *doc = cJSON_Parse(body.c_str());
         ASSERT_NE(doc, nullptr);
         EXPECT_EQ(cJSON_GetObjectItem(doc, "Num")->valuedouble, 7);
         EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(doc, "SceneInfoList")), 5);
         cJSON_Delete(doc);
       }},
      {"write empty scene list", "",
       [](C &c, R &r) {
         r.list.udwNum = 0;
         return c.setSceneInfoList(4, &r.list);
       },
       "PUT", ch + "/Scenes", 'F', R"({"Num":0,"SceneInfoList":[]})"},
      {"one scene", "",
       [](C &c, R &r) {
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
         r.scene.udwID = 2;
         return c.getSceneInfo(4, &r.scene);
       },
       "GET", ch + "/Scenes/2", 'N', "",
       [](const R &r, const std::string &) {
         EXPECT_EQ(r.scene.udwID, 9u);  // the device's ID replaces the caller's
         const auto &t = r.scene.astTriggerList[0];
         EXPECT_TRUE(UNTOUCHED(t.szBegin));
         EXPECT_TRUE(UNTOUCHED(t.szEnd));
         EXPECT_EQ(t.udwEnvironmentNum, 5u);
         EXPECT_EQ(t.astEnvironmentList[1].udwType, 8u);
         EXPECT_TRUE(UNTOUCHED(r.scene.astTriggerList[1]));
       }},
      {"write one scene, counts above the arrays", "",
       [](C &c, R &r) {
         fillScene(r.scene, 1, 6, 3);
         return c.setSceneInfo(4, &r.scene);
       },
       "PUT", ch + "/Scenes/1", 'F',
       R"({"ID":1,"Type":3,"Name":"scene1","AutoSwitchEnable":1,"Priority":2,"TriggerNum":6,)"
       R"("TriggerList":[)" +
           kTrigger + "," + kTrigger + "," + kTrigger + "," + kTrigger + "]}"},
      {"write one scene, a trigger count of 2^31", "",
       [](C &c, R &r) {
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

TEST_F(ImageZezeTest, Scenes) {
  for (const SceneRow &row : sceneRows()) {
    for (const bool fail : {false, true}) {
      SCOPED_TRACE(std::string(row.name) + (fail ? " (device refuses)" : ""));
      sim_.reset();
      if (fail || !row.data.empty()) {
        const std::string reply = fail ? R"({"Response":{"StatusCode":11201,"Data":{}}})"
                                       : R"({"Response":{"StatusCode":0,"Data":)" + row.data + "}}";
        sim_.config(R"({"routes":{")" + row.method + " " + row.path + R"(":{"json":)" + reply +
                    "}}}");
      }
      auto r = std::make_unique<SceneRecords>();
      std::memset(r.get(), kUntouched, sizeof(SceneRecords));
      const int rc = row.call(img_, *r);
      const std::vector<std::string> seen = sim_.requestsTo(row.path);
      ASSERT_FALSE(seen.empty());
      cJSON *entry = cJSON_Parse(seen.back().c_str());
      const std::string method = cJSON_GetObjectItem(entry, "method")->valuestring;
      const std::string body = cJSON_GetObjectItem(entry, "body")->valuestring;
      cJSON_Delete(entry);
      EXPECT_EQ(method, row.method);
      if (fail) {
        EXPECT_EQ(rc, 11201);
        continue;
      }
      EXPECT_EQ(rc, 0);
      if (row.form == 'F') {
        EXPECT_NE(body.find('\n'), std::string::npos) << body;
        EXPECT_EQ(compact(body), row.body);
      } else if (row.form == 'N') {
        EXPECT_EQ(body, "");
      }
      if (row.check) row.check(*r, body);
    }
  }
}

TEST_F(ImageZezeTest, SceneWrittenIsReadBack) {
  tagTALVEXSceneInfo scene;
  fillScene(scene, 1, 2, 1);
  ASSERT_EQ(img_.setSceneInfo(4, &scene), 0);
  tagTALVEXSceneInfo back{};
  back.udwID = 1;
  ASSERT_EQ(img_.getSceneInfo(4, &back), 0);
  EXPECT_STREQ(back.szName, "scene1");
  EXPECT_EQ(back.udwTriggerNum, 2u);
  EXPECT_STREQ(back.astTriggerList[1].szEnd, "18:00:00");
  EXPECT_EQ(back.astTriggerList[1].astEnvironmentList[0].udwMax, 4294967295u);
}

}  // namespace
}  // namespace ns_RirIRE
