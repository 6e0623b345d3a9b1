// The alarm family through the ZEZE manager against the simulated device:
// every record written and read back whole, the bodies sent (path, member
// order, printing), the grid text, and the bounds of every list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "sdk/base/encoding.h"
#include "sdk/records/talvex_alarm_config_records.h"
#include "sdk/zeze/net_zeze.h"
#include "sdk/zeze/zeze_family_test_support.h"
#include "sdk/zeze/zeze_grid.h"
#include "sdk/zeze/zeze_manager.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

using zeze_test::Seen;

constexpr unsigned char kUntouched = 0x5A;

template <class R>
std::unique_ptr<R> fresh() {
  return std::make_unique<R>();
}
template <class R>
std::unique_ptr<R> untouched() {
  auto r = std::make_unique<R>();
  std::memset(r.get(), kUntouched, sizeof(R));
  return r;
}
bool allBytes(const void *p, size_t n, unsigned char v) {
  const auto *b = static_cast<const unsigned char *>(p);
  for (size_t i = 0; i < n; ++i) {
    if (b[i] != v) return false;
  }
  return true;
}

class AlarmZeze : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    m_.init(&cache_);
    setType(0);
  }
  void setType(uint32_t type) {
    CLoginInfo info = sim_.loginInfo();
    info.m_dwDeviceType = type;
    m_.setLoginInfo(info);
  }
  // The device answers `data` as the "Data" of GETs of `path`.
  void serve(const std::string &path, const std::string &data) {
    sim_.config(R"({"family_state":{"alarm":{"docs":{")" + path + R"(":)" + data + "}}}}");
  }
  void last(Seen &s) { probe_.last(s); }

  zeze_test::SimDevice sim_;
  CZezeDigestCache cache_;
  CZezeManager m_;
  zeze_test::FamilyProbe probe_{sim_};
};

// ---- the grid text ----------------------------------------------------------

using Grid = int16_t[TALVEX_MOTION_GRID_ROWS][TALVEX_MOTION_GRID_COLS];

std::vector<unsigned char> bitmapOf(const std::string &text) {
  unsigned char packed[1024];
  const int n = Base64Decode(text.c_str(), sizeof packed, packed);
  std::vector<unsigned char> bitmap(50, 0xEE);
  EXPECT_EQ(UnPackBits(packed, 50, static_cast<uint32_t>(n), bitmap.data()), 50);
  return bitmap;
}

TEST(ZezeGrid, BitmapVectors) {
  Grid grid = {};
  EXPECT_EQ(zezeGridToText(grid), "zwA=");  // one repeat block of 50 zero bytes
  grid[0][0] = 1;
  std::vector<unsigned char> bitmap = bitmapOf(zezeGridToText(grid));
  EXPECT_EQ(bitmap[0], 0x80);
  for (size_t i = 1; i < bitmap.size(); ++i) EXPECT_EQ(bitmap[i], 0) << i;
  grid[0][0] = 0;
  grid[17][21] = 1;
  bitmap = bitmapOf(zezeGridToText(grid));
  EXPECT_EQ(bitmap[49], 0x10);
  for (size_t i = 0; i < 49; ++i) EXPECT_EQ(bitmap[i], 0) << i;

  // Every cell pattern comes back as it went.
  Grid in = {}, out = {};
  for (int r = 0; r < 18; ++r)
    for (int c = 0; c < 22; ++c) in[r][c] = static_cast<int16_t>((r * 7 + c * 3) % 5 == 0);
  zezeGridFromText(zezeGridToText(in).c_str(), out);
  EXPECT_EQ(std::memcmp(in, out, sizeof in), 0);
}

TEST(ZezeGrid, ReadingClearsWhatDoesNotDecode) {
  // All 50 bytes 0xFF: the four pad bits set change nothing past the grid.
  unsigned char ones[50];
  std::memset(ones, 0xFF, sizeof ones);
  unsigned char packed[64];
  const int n = PackBits(ones, sizeof ones, packed);
  char text[128];
  Base64Encode(packed, static_cast<uint32_t>(n), text);
  struct Case {
    const char *name;
    const char *text;
    int16_t cell;
  } cases[] = {{"all set", text, 1},
               {"null", nullptr, 0},
               {"bad length", "zwA=z", 0},
               {"not Base64", "%%%%", 0},
               {"empty", "", 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    int16_t cells[18 * 22 + 4];
    std::fill(std::begin(cells), std::end(cells), int16_t{7});
    zezeGridFromText(c.text, cells, 18, 22);
    for (int i = 0; i < 18 * 22; ++i) ASSERT_EQ(cells[i], c.cell) << i;
    for (int i = 18 * 22; i < 18 * 22 + 4; ++i) EXPECT_EQ(cells[i], 7);
  }
}

// ---- every record through the device and back ------------------------------

TEST_F(AlarmZeze, RecordsRoundTripWhole) {
  auto type = fresh<TALVEX_MOTION_DETECTION_AREA_TYPE_S>();
  type->udwType = 3;
  auto grid = fresh<TALVEX_MOTION_DETECTION_AREA_GRID_INFO_S>();
  grid->bEnabled = 1;
  grid->udwSensitivity = 77;
  for (int r = 0; r < 18; ++r) grid->awGrid[r][(r * 5) % 22] = 1;
  grid->awGrid[17][21] = 1;
  auto rects = fresh<TALVEX_MOTION_DETECTION_AREA_RECTANGLE_INFO_LIST_S>();
  rects->udwNum = 8;
  for (uint32_t i = 0; i < 8; ++i) {
    // Field by field: the padding of the zeroed record stays zero.
    TALVEX_MOTION_DETECTION_AREA_RECTANGLE_INFO_S &r = rects->astRectArea[i];
    r.udwID = i + 1;
    r.bEnabled = static_cast<uint8_t>(i % 2);
    r.udwSensitivity = 10 + i;
    r.udwDuration = 20 + i;
    r.udwTargetSize = 30 + i;
    r.udwTopLeftX = i;
    r.udwTopLeftY = 2 * i;
    r.udwBottomRightX = 300 + i;
    r.udwBottomRightY = 400 + i;
  }
  auto interval = fresh<TALVEX_MOTION_INTERVAL_INFO_S>();
  *interval = {4000000000u, 9, {}};
  auto loss = fresh<TALVEX_VIDEO_LOSS_RULE_INFO_S>();
  loss->bEnabled = 1;
  auto tamper = fresh<TALVEX_TAMPER_DETECTION_RULE_INFO_S>();
  tamper->bEnabled = 1;
  tamper->udwSensitivity = 4;
  tamper->udwDuration = 60;
  auto rules = fresh<TALVEX_TEMP_DETECTION_RULE_INFO_S>();
  rules->udwType = 2;
  rules->stEntireImageRule = {1, -2, 80.5f, 1.25f, 3.0f, 15};
  rules->udwCommonRuleNum = 16;
  for (uint32_t i = 0; i < 16; ++i) {
    TALVEX_TEMP_COMMON_RULE_S &r = rules->astCommonRule[i];
    r.udwID = i + 100;
    r.bEnabled = i % 2;
    std::snprintf(r.szName, sizeof r.szName, "rule %u", i);
    r.udwAreaType = i % 3;
    r.udwPointNum = i + 1;
    for (uint32_t p = 0; p <= i; ++p) r.astPoint[p] = {static_cast<int32_t>(p) - 5, int32_t(i * p)};
    r.stBasicRule = {i, -static_cast<int32_t>(i), 20.5f + i, 0.5f, 2.0f, i * 3};
  }
  rules->udwCompareRuleNum = 3;
  for (uint32_t i = 0; i < 3; ++i) {
    TALVEX_TEMP_COMPARE_RULE_S &r = rules->astCompareRule[i];
    r.udwID = i + 7;
    r.bEnabled = 1;
    std::snprintf(r.szName, sizeof r.szName, "cmp %u", i);
    r.udwFirstCompareRuleID = 100 + i;
    r.udwSecondCompareRuleID = 101 + i;
    r.stBasicRule = {9, 1, -10.25f, 0.75f, 1.5f, 8};
  }
  auto body = fresh<TALVEX_TEMP_DETECTION_BLACKBODY_INFO_S>();
  *body = {36.75f, 10, 20, 30, 40, {}};
  auto correct = fresh<TALVEX_TEMP_DETECTION_CORRECT_INFO_S>();
  *correct = {-1, 0.5f, 22.25f, {}};
  auto unit = fresh<TALVEX_TEMP_DETECTION_UNIT_INFO_S>();
  unit->dwTemperature = 2;
  auto links = fresh<TALVEX_LINKAGE_ACTION_LIST_S>();
  links->udwNum = 6;
  links->astAction[0].udwActID = 0;
  links->astAction[0].udwIDNum = 3;
  links->astAction[0].audwID[0] = 1;
  links->astAction[0].audwID[1] = 4;
  links->astAction[0].audwID[2] = 4000000000u;
  links->astAction[1].udwActID = 2;
  links->astAction[1].bEnabled = 1;
  links->astAction[2].udwActID = 4;
  links->astAction[2].udwPresetNum = 2;
  links->astAction[2].astPreset[0] = {1, 5, {}};
  links->astAction[2].astPreset[1] = {3, -1, {}};
  links->astAction[3].udwActID = 5;
  links->astAction[3].udwOutputSwitchNum = 2;
  links->astAction[3].astOutputSwitch[0] = {3, 2, 0};
  links->astAction[3].astOutputSwitch[1] = {99, 0, 0};
  links->astAction[4].udwActID = 9;
  links->astAction[5].udwActID = 6;  // no IDs

  struct Row {
    const char *name;
    std::function<int()> set;
    std::function<int()> getAndCompare;  // 0 when the record came back whole
    const char *target;
    char form;  // 'F' formatted, 'C' on one line
  };
  auto same = [](const auto &in, auto get) {
    using R = std::remove_cvref_t<decltype(in)>;
    auto out = fresh<R>();
    const int rc = get(out.get());
    if (rc != 0) return rc;
    return std::memcmp(&in, out.get(), sizeof(R)) == 0 ? 0 : -1000;
  };
  const Row rows[] = {
      {"area type", [&] { return m_.setMotionDedectionAreaType(3, type.get()); },
       [&] { return same(*type, [&](auto *p) { return m_.getMotionDedectionAreaType(3, p); }); },
       "/ZEZE/V1.0/Channels/3/Alarm/MotionDetection/AreaType", 'F'},
      {"grid", [&] { return m_.setMotionDedectionAreaGridInfo(3, grid.get()); },
       [&] {
         return same(*grid, [&](auto *p) { return m_.getMotionDedectionAreaGridInfo(3, p); });
       },
       "/ZEZE/V1.0/Channels/3/Alarm/MotionDetection/Areas/Grid", 'F'},
      {"rectangles", [&] { return m_.setMotionDedectionAreaRectInfoList(3, rects.get()); },
       [&] {
         return same(*rects, [&](auto *p) { return m_.getMotionDedectionAreaRectInfoList(3, p); });
       },
       "/ZEZE/V1.0/Channels/3/Alarm/MotionDetection/Areas/Rectangle", 'F'},
      {"interval", [&] { return m_.setMotionIntervalInfo(3, interval.get()); },
       [&] { return same(*interval, [&](auto *p) { return m_.getMotionIntervalInfo(3, p); }); },
       "/ZEZE/V1.0/Channels/3/Alarm/MotionDetection/Interval", 'F'},
      {"video loss", [&] { return m_.setVideoLossRuleInfo(3, loss.get()); },
       [&] { return same(*loss, [&](auto *p) { return m_.getVideoLossRuleInfo(3, p); }); },
       "/ZEZE/V1.0/Channels/3/Alarm/VideoLoss/Rule", 'C'},
      {"tamper", [&] { return m_.setTamperDetectionRuleInfo(3, tamper.get()); },
       [&] { return same(*tamper, [&](auto *p) { return m_.getTamperDetectionRuleInfo(3, p); }); },
       "/ZEZE/V1.0/Channels/3/Alarm/TamperDetection/Rule", 'C'},
      {"temperature rules", [&] { return m_.setTempDetectionRuleInfo(3, rules.get()); },
       [&] { return same(*rules, [&](auto *p) { return m_.getTempDetectionRuleInfo(3, p); }); },
       "/ZEZE/V1.0/Channels/3/Alarm/TemperatureDetection/Rule", 'C'},
      {"black body", [&] { return m_.setTempDetectionBlackBodyInfo(3, body.get()); },
       [&] { return same(*body, [&](auto *p) { return m_.getTempDetectionBlackBodyInfo(3, p); }); },
       "/ZEZE/V1.0/Channels/3/Alarm/TemperatureDetection/BlackBody", 'C'},
      {"correction", [&] { return m_.setTempDetectionCorrectInfo(3, correct.get()); },
       [&] {
         return same(*correct, [&](auto *p) { return m_.getTempDetectionCorrectInfo(3, p); });
       },
       "/ZEZE/V1.0/Channels/3/Alarm/TemperatureDetection/Correction", 'C'},
      {"measure unit", [&] { return m_.setTempDetectionUnitInfo(3, unit.get()); },
       [&] { return same(*unit, [&](auto *p) { return m_.getTempDetectionUnitInfo(3, p); }); },
       "/ZEZE/V1.0/System/MeasureUnits", 'C'},
      {"linkage", [&] { return static_cast<int>(m_.setLinkageActionList(3, 451, links.get())); },
       [&] {
         return same(*links,
                     [&](auto *p) { return static_cast<int>(m_.getLinkageActionList(3, 450, p)); });
       },
       "/ZEZE/V1.0/Channels/3/Alarm/MotionDetection/LinkageActions", 'F'},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_EQ(row.set(), 0);
    Seen s;
    last(s);
    EXPECT_EQ(s.method, "PUT");
    EXPECT_EQ(s.target, row.target);
    EXPECT_EQ(s.body.find('\n') != std::string::npos, row.form == 'F') << s.body;
    EXPECT_EQ(row.getAndCompare(), 0);
  }
  // Device type 1 counts channels from 0; the temperature settings take
  // the caller's channel as it is.
  setType(1);
  EXPECT_EQ(m_.getVideoLossRuleInfo(3, loss.get()), 0);
  EXPECT_EQ(m_.getTempDetectionCorrectInfo(3, correct.get()), 0);
  EXPECT_EQ(m_.getTempDetectionUnitInfo(9, unit.get()), 0);
  const std::vector<std::string> paths = probe_.paths();
  ASSERT_GE(paths.size(), 3u);
  EXPECT_EQ(paths[paths.size() - 3], "/ZEZE/V1.0/Channels/2/Alarm/VideoLoss/Rule");
  EXPECT_EQ(paths[paths.size() - 2], "/ZEZE/V1.0/Channels/3/Alarm/TemperatureDetection/Correction");
  EXPECT_EQ(paths.back(), "/ZEZE/V1.0/System/MeasureUnits");
}

TEST_F(AlarmZeze, BodiesInMemberOrder) {
  TALVEX_MOTION_DETECTION_AREA_GRID_INFO_S grid{};
  grid.bEnabled = 2;  // any set flag goes out as 1
  grid.udwSensitivity = 5;
  TALVEX_MOTION_DETECTION_AREA_RECTANGLE_INFO_LIST_S rects{};
  rects.udwNum = 1;
  rects.astRectArea[0] = {4, 1, 2, 3, 9, 10, 11, 12, 13, {}};
  TALVEX_TAMPER_DETECTION_RULE_INFO_S tamper{1, 4, 60, {}};
  TALVEX_TEMP_DETECTION_BLACKBODY_INFO_S body{36.5f, 1, 2, 3, 4, {}};
  TALVEX_TEMP_DETECTION_CORRECT_INFO_S correct{-1, 0.5f, 22.25f, {}};
  auto rules = fresh<TALVEX_TEMP_DETECTION_RULE_INFO_S>();
  rules->udwCommonRuleNum = 1;
  rules->astCommonRule[0].udwID = 1;
  rules->astCommonRule[0].udwPointNum = 3;
  rules->astCommonRule[0].astPoint[0] = {1, 2};
  rules->astCommonRule[0].astPoint[1] = {3, 4};
  rules->astCommonRule[0].astPoint[2] = {-5, 6};
  std::strcpy(rules->astCommonRule[0].szName, "a");
  TALVEX_ALARM_LEVEL_INFO_S levels[] = {{605, 0, 2}, {1001, 100001, -1}};
  TALVEX_ALARM_LEVEL_LIST_S levelList{2, levels};
  TALVEX_ALARM_LEVEL_LIST_S noLevels{0, nullptr};
  struct Row {
    const char *name;
    std::function<int()> call;
    const char *target;
    const char *body;  // printed on one line
  } rows[] = {
      {"grid", [&] { return m_.setMotionDedectionAreaGridInfo(1, &grid); },
       "/ZEZE/V1.0/Channels/1/Alarm/MotionDetection/Areas/Grid",
       R"({"Enabled":1,"Sensitivity":5,"Grid":"zwA="})"},
      {"rectangles", [&] { return m_.setMotionDedectionAreaRectInfoList(1, &rects); },
       "/ZEZE/V1.0/Channels/1/Alarm/MotionDetection/Areas/Rectangle",
       R"({"Num":1,"RectangleAreas":[{"ID":4,"Enabled":1,"Sensitivity":2,"Duration":3,)"
       R"("TargetSize":9,"Area":{"TopLeft":{"X":10,"Y":11},"BottomRight":{"X":12,"Y":13}}}]})"},
      {"tamper", [&] { return m_.setTamperDetectionRuleInfo(1, &tamper); },
       "/ZEZE/V1.0/Channels/1/Alarm/TamperDetection/Rule",
       R"({"Enabled":1,"Sensitivity":4,"Duration":60})"},
      {"black body", [&] { return m_.setTempDetectionBlackBodyInfo(1, &body); },
       "/ZEZE/V1.0/Channels/1/Alarm/TemperatureDetection/BlackBody",
       R"({"Temperature":36.5,"AreaInfo":{"TopLeft":{"X":1,"Y":2},"BottomRight":{"X":3,"Y":4}}})"},
      {"correction", [&] { return m_.setTempDetectionCorrectInfo(1, &correct); },
       "/ZEZE/V1.0/Channels/1/Alarm/TemperatureDetection/Correction",
       R"({"Mode":-1,"CorrectionTemperature":0.5,"EnvironmentTemperature":22.25})"},
      {"three points", [&] { return m_.setTempDetectionRuleInfo(1, rules.get()); },
       "/ZEZE/V1.0/Channels/1/Alarm/TemperatureDetection/Rule",
       R"({"Type":0,"EntireImageRuleInfo":{"Type":0,"Condition":0,"Threshold":0,"ChangeRate":0,)"
       R"("Range":0,"Duration":0},"CommonRuleInfo":{"Num":1,"RuleList":[{"ID":1,"Enabled":0,)"
       R"("AreaType":0,"Name":"a","BasicRule":{"Type":0,"Condition":0,"Threshold":0,)"
       R"("ChangeRate":0,"Range":0,"Duration":0},"PolygonInfo":{"Num":3,"PointList":[{"X":1,)"
       R"("Y":2},{"X":3,"Y":4},{"X":-5,"Y":6}]}}]},"CompareRuleInfo":{"Num":0,"RuleList":[]}})"},
      {"alarm levels", [&] { return m_.setAlarmLevel(&levelList); }, "/ZEZE/V1.0/Alarm/AlarmLevel",
       R"({"Num":2,"AlarmLevelInfoList":[{"AlarmType":"DiskOffline",)"
       R"("AlarmSubType":"AlarmSubTypeNotConfigured","AlarmLevel":2},{"AlarmType":)"
       R"("IllegalLogin","AlarmSubType":"DeviceFailure","AlarmLevel":-1}]})"},
      {"no alarm levels", [&] { return m_.setAlarmLevel(&noLevels); },
       "/ZEZE/V1.0/Alarm/AlarmLevel", R"({"Num":0,"AlarmLevelInfoList":[]})"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_EQ(row.call(), 0);
    Seen s;
    last(s);
    EXPECT_EQ(s.method, "PUT");
    EXPECT_EQ(s.target, row.target);
    EXPECT_EQ(s.compact(), row.body);
  }
  // A device that refuses a write: its status comes back unchanged.
  sim_.config(R"({"knobs":{"status":60005}})");
  EXPECT_EQ(m_.setTamperDetectionRuleInfo(1, &tamper), 60005);
  EXPECT_EQ(m_.setAlarmLevel(&levelList), 60005);
  EXPECT_EQ(m_.getVideoLossRuleInfo(1, nullptr), 102);
}

TEST_F(AlarmZeze, RefusedBeforeSending) {
  TALVEX_ALARM_LEVEL_INFO_S badType[] = {{605, 0, 1}, {-77, 0, 1}};
  TALVEX_ALARM_LEVEL_INFO_S badSub[] = {{605, -77, 1}};
  TALVEX_ALARM_LEVEL_LIST_S lists[] = {{2, badType}, {1, badSub}, {-1, badType}, {1, nullptr}};
  const int expected[] = {65535, 65535, 102, 102};
  auto links = fresh<TALVEX_LINKAGE_ACTION_LIST_S>();
  const size_t before = sim_.requestCount();
  for (size_t i = 0; i < std::size(lists); ++i) EXPECT_EQ(m_.setAlarmLevel(&lists[i]), expected[i]);
  EXPECT_EQ(m_.setAlarmLevel(nullptr), 102);
  EXPECT_EQ(m_.getLinkageActionList(1, 400, links.get()), 0xFFFFFFFFu);
  EXPECT_EQ(m_.setLinkageActionList(1, 400, links.get()), 0xFFFFFFFFu);
  EXPECT_EQ(m_.getLinkageActionList(1, 410, nullptr), 102u);
  links->udwNum = 10;
  EXPECT_EQ(m_.setLinkageActionList(1, 411, links.get()), 102u);
  EXPECT_EQ(m_.getMotionDedectionAreaGridInfo(1, nullptr), 102);
  EXPECT_EQ(m_.setTempDetectionRuleInfo(1, nullptr), 102);
  EXPECT_EQ(sim_.requestCount(), before);
}

// ---- capabilities -----------------------------------------------------------

std::string numbers(int n) {
  std::string out = "[";
  for (int i = 0; i < n; ++i) out += (i ? "," : "") + std::to_string(i + 1);
  return out + "]";
}

TEST_F(AlarmZeze, CapabilityCountsAreTheEntriesStored) {
  const std::string path = "/ZEZE/V1.0/Channels/2/Alarm/Capabilities";
  struct Case {
    const char *name;
    std::string temperature;  // the "TemperatureDetection" object
    int32_t units, types;     // counts stored
  } cases[] = {
      {"80 units",
       R"({"SupportUnitNum":80,"UnitList":)" + numbers(80) +
           R"(,"SupportTypeNum":2,"TypeList":[7,8]})",
       64, 2},
      {"5 stated, 3 sent",
       R"({"SupportUnitNum":5,"UnitList":[1,2,3],"SupportTypeNum":-4,)"
       R"("TypeList":[1]})",
       3, 0},
      {"lists missing", R"({"SupportUnitNum":80,"SupportTypeNum":3})", 0, 0},
      {"counts missing", R"({"UnitList":[1,2,3]})", 3, 0x5A5A5A5A},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    serve(path, R"({"MotionDetection":{"IsSupportCfg":1,"RectangleAreaNum":4,"BlockWidth":22,)"
                R"("BlockHeight":18},"TamperDetection":{"IsSupportCfg":true},)"
                R"("TemperatureDetection":)" +
                    c.temperature + "}");
    auto cap = untouched<TALVEX_CHN_ALARM_CAP_INFO_S>();
    cap->stTemperatureDetection.dwSupportUnitNum = 3;  // the caller's, for "counts missing"
    ASSERT_EQ(m_.getChannelsAlarmCap(2, cap.get()), 0);
    const TALVEX_TEMPERATURE_DETECTION_CAP_S &t = cap->stTemperatureDetection;
    EXPECT_EQ(t.dwSupportUnitNum, c.units);
    EXPECT_EQ(t.dwSupportTypeNum, c.types);
    for (int i = 0; i < std::min(c.units, 64); ++i) EXPECT_EQ(t.audwUnitList[i], uint32_t(i + 1));
    EXPECT_EQ(cap->stMotionDetection.bIsSupportCfg, 1);
    EXPECT_EQ(cap->stMotionDetection.udwBlockWidth, 22u);
    EXPECT_EQ(cap->stTamperDetection.bIsSupportCfg, 1);  // JSON true reads as set
    // Groups the reply does not have stay as the caller left them.
    EXPECT_TRUE(
        allBytes(&cap->stHumanShapeDetection, sizeof cap->stHumanShapeDetection, kUntouched));
    EXPECT_TRUE(allBytes(&cap->stFireDetection, sizeof cap->stFireDetection, kUntouched));
  }

  // Exception capabilities: a missing list is a count of 0, not an error.
  serve("/ZEZE/V1.0/Alarm/Exceptions/Capabilities", R"({"SupportType":)" + numbers(70) + "}");
  auto excp = untouched<TALVEX_EXCP_ALARM_CAP_INFO_S>();
  ASSERT_EQ(m_.getExceptionAlarmCap(excp.get()), 0);
  EXPECT_EQ(excp->udwNum, 64u);
  EXPECT_EQ(excp->audwSupportType[63], 64u);
  serve("/ZEZE/V1.0/Alarm/Exceptions/Capabilities", "{}");
  ASSERT_EQ(m_.getExceptionAlarmCap(excp.get()), 0);
  EXPECT_EQ(excp->udwNum, 0u);

  serve("/ZEZE/V1.0/Device/Alarm/Exceptions/Capabilities",
        R"({"Num":3,"CapabilitiesList":[{"ID":4,"ExceptionCapabilities":)" + numbers(65) +
            R"(},{"ID":5}]})");
  std::list<tagTALVEXXWExcpAlarmCapInfo> caps;
  ASSERT_EQ(m_.getXWExcpAlarmCapList(caps), 0);
  ASSERT_EQ(caps.size(), 2u);
  EXPECT_EQ(caps.front().udwID, 4u);
  EXPECT_EQ(caps.front().udwNum, 64u);
  EXPECT_EQ(caps.back().udwID, 5u);
  EXPECT_EQ(caps.back().udwNum, 0u);
}

// ---- rectangles -------------------------------------------------------------

std::string rectangles(int n, const char *cutAt = nullptr, int cutIndex = -1) {
  std::string out = "[";
  for (int i = 0; i < n; ++i) {
    std::string area = R"({"TopLeft":{"X":1,"Y":2},"BottomRight":{"X":3,"Y":4}})";
    if (i == cutIndex) area = cutAt;
    out += (i ? "," : "") + std::string(R"({"ID":)") + std::to_string(i + 1) +
           R"(,"Enabled":1,"Sensitivity":5,"Duration":6,"TargetSize":7,"Area":)" + area + "}";
  }
  return out + "]";
}

TEST_F(AlarmZeze, RectangleCounts) {
  const std::string path = "/ZEZE/V1.0/Channels/0/Alarm/MotionDetection/Areas/Rectangle";
  struct Case {
    const char *name;
    std::string data;
    int rc;
    uint32_t num;  // 0x5A5A5A5A: untouched
  } cases[] = {
      {"10 of 10", R"({"Num":10,"RectangleAreas":)" + rectangles(10) + "}", 0, 8},
      {"3 stated, 2 sent", R"({"Num":3,"RectangleAreas":)" + rectangles(2) + "}", 0, 2},
      {"none", R"({"Num":0,"RectangleAreas":)" + rectangles(2) + "}", 11, 0x5A5A5A5A},
      {"no list", R"({"Num":2})", 204, 0x5A5A5A5A},
      {"second without corner",
       R"({"Num":3,"RectangleAreas":)" + rectangles(3, R"({"TopLeft":{"X":1,"Y":2}})", 1) + "}",
       204, 1},
      {"first without area", R"({"Num":1,"RectangleAreas":[{"ID":1}]})", 204, 0},
  };
  setType(2);  // channel 1 is the device's 0
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    serve(path, c.data);
    auto list = untouched<TALVEX_MOTION_DETECTION_AREA_RECTANGLE_INFO_LIST_S>();
    EXPECT_EQ(m_.getMotionDedectionAreaRectInfoList(1, list.get()), c.rc);
    EXPECT_EQ(list->udwNum, c.num);
    if (c.num == 0x5A5A5A5A) {
      EXPECT_TRUE(allBytes(list.get(), sizeof *list, kUntouched));
      continue;
    }
    for (uint32_t i = 0; i < c.num; ++i) {
      EXPECT_EQ(list->astRectArea[i].udwID, i + 1);
      EXPECT_EQ(list->astRectArea[i].bEnabled, 1);
      EXPECT_EQ(list->astRectArea[i].udwBottomRightY, 4u);
    }
  }
  // A writer never sends more areas than the record holds.
  auto list = fresh<TALVEX_MOTION_DETECTION_AREA_RECTANGLE_INFO_LIST_S>();
  list->udwNum = 1000;
  ASSERT_EQ(m_.setMotionDedectionAreaRectInfoList(1, list.get()), 0);
  Seen s;
  last(s);
  EXPECT_EQ(cJSON_GetObjectItem(s.doc, "Num")->valueint, 8);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(s.doc, "RectangleAreas")), 8);
}

// ---- temperature rules and black body ---------------------------------------

std::string commonRules(int n) {
  std::string out = "[";
  for (int i = 0; i < n; ++i) {
    out += (i ? "," : "") + std::string(R"({"ID":)") + std::to_string(i) +
           R"(,"Enabled":1,"AreaType":2,"Name":"r","BasicRule":{"Type":1,"Condition":"-3",)"
           R"("Threshold":"40.5","ChangeRate":1,"Range":2,"Duration":3},"PolygonInfo":{"Num":4,)"
           R"("PointList":[{"X":1,"Y":2},{"X":3,"Y":4},{"X":5,"Y":6},{"X":7,"Y":8}]}})";
  }
  return out + "]";
}

TEST_F(AlarmZeze, TemperatureRuleReplies) {
  const std::string path = "/ZEZE/V1.0/Channels/5/Alarm/TemperatureDetection/Rule";
  serve(path, R"({"Type":1,"CommonRuleInfo":{"Num":20,"RuleList":)" + commonRules(20) + "}}");
  auto rules = untouched<TALVEX_TEMP_DETECTION_RULE_INFO_S>();
  ASSERT_EQ(m_.getTempDetectionRuleInfo(5, rules.get()), 0);
  EXPECT_EQ(rules->udwType, 1u);
  EXPECT_EQ(rules->udwCommonRuleNum, 16u);
  const TALVEX_TEMP_COMMON_RULE_S &r = rules->astCommonRule[15];
  EXPECT_EQ(r.udwID, 15u);
  EXPECT_EQ(r.udwPointNum, 4u);
  EXPECT_EQ(r.astPoint[3].dwX, 7);
  EXPECT_EQ(r.astPoint[3].dwY, 8);
  EXPECT_EQ(r.astPoint[0].dwY, 2);
  EXPECT_EQ(r.stBasicRule.dwCondition, -3);
  EXPECT_FLOAT_EQ(r.stBasicRule.fThreshold, 40.5f);
  EXPECT_STREQ(r.szName, "r");
  // No "CompareRuleInfo", no "EntireImageRuleInfo": those stay as they were.
  EXPECT_EQ(rules->udwCompareRuleNum, 0x5A5A5A5Au);
  EXPECT_TRUE(allBytes(rules->astCompareRule, sizeof rules->astCompareRule, kUntouched));
  EXPECT_TRUE(allBytes(&rules->stEntireImageRule, sizeof rules->stEntireImageRule, kUntouched));

  // Counts name the entries stored: a missing point list is none; a long
  // name is cut to 511 characters.
  const std::string longName(600, 'n');
  serve(path, R"({"CommonRuleInfo":{"Num":1,"RuleList":[{"Name":")" + longName +
                  R"(","PolygonInfo":{"Num":9}}]},"CompareRuleInfo":{"Num":4}})");
  ASSERT_EQ(m_.getTempDetectionRuleInfo(5, rules.get()), 0);
  EXPECT_EQ(rules->udwCommonRuleNum, 1u);
  EXPECT_EQ(rules->astCommonRule[0].udwPointNum, 0u);
  EXPECT_EQ(std::string(rules->astCommonRule[0].szName), longName.substr(0, 511));
  EXPECT_EQ(rules->udwCompareRuleNum, 0u);

  // A writer clamps every count to its array.
  rules = fresh<TALVEX_TEMP_DETECTION_RULE_INFO_S>();
  rules->udwCommonRuleNum = 40;
  rules->udwCompareRuleNum = 17;
  rules->astCommonRule[0].udwPointNum = 99;
  ASSERT_EQ(m_.setTempDetectionRuleInfo(5, rules.get()), 0);
  Seen s;
  last(s);
  const cJSON *common = cJSON_GetObjectItem(s.doc, "CommonRuleInfo");
  EXPECT_EQ(cJSON_GetObjectItem(common, "Num")->valueint, 16);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(common, "RuleList")), 16);
  const cJSON *polygon = cJSON_GetObjectItem(
      cJSON_GetArrayItem(cJSON_GetObjectItem(common, "RuleList"), 0), "PolygonInfo");
  EXPECT_EQ(cJSON_GetObjectItem(polygon, "Num")->valueint, 16);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(polygon, "PointList")), 16);
  EXPECT_EQ(cJSON_GetObjectItem(cJSON_GetObjectItem(s.doc, "CompareRuleInfo"), "Num")->valueint,
            16);
}

TEST_F(AlarmZeze, BlackBodyAreas) {
  const std::string path = "/ZEZE/V1.0/Channels/1/Alarm/TemperatureDetection/BlackBody";
  struct Case {
    const char *name;
    const char *data;
    int rc;
    bool corners;
  } cases[] = {
      {"no area", R"({"Temperature":"37.5"})", 0, false},
      {"no top left", R"({"Temperature":37.5,"AreaInfo":{"BottomRight":{"X":1,"Y":2}}})", 204,
       false},
      {"no bottom right", R"({"Temperature":37.5,"AreaInfo":{"TopLeft":{"X":1,"Y":2}}})", 204,
       false},
      {"whole",
       R"({"Temperature":37.5,"AreaInfo":{"TopLeft":{"X":1,"Y":2},)"
       R"("BottomRight":{"X":3,"Y":4}}})",
       0, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    serve(path, c.data);
    auto body = untouched<TALVEX_TEMP_DETECTION_BLACKBODY_INFO_S>();
    EXPECT_EQ(m_.getTempDetectionBlackBodyInfo(1, body.get()), c.rc);
    EXPECT_FLOAT_EQ(body->fTemperature, 37.5f);
    EXPECT_EQ(body->udwTopLeftX, c.corners ? 1u : 0x5A5A5A5Au);
    EXPECT_EQ(body->udwBottomRightY, c.corners ? 4u : 0x5A5A5A5Au);
  }
}

// ---- linkage actions --------------------------------------------------------

TEST_F(AlarmZeze, LinkagePathsByCommand) {
  struct Case {
    uint32_t command;
    const char *path;  // for the number 7
  } cases[] = {
      {410, "/ZEZE/V1.0/Channels/7/Alarm/VideoLoss/LinkageActions"},
      {411, "/ZEZE/V1.0/Channels/7/Alarm/VideoLoss/LinkageActions"},
      {430, "/ZEZE/V1.0/Channels/7/Alarm/TamperDetection/LinkageActions"},
      {451, "/ZEZE/V1.0/Channels/7/Alarm/MotionDetection/LinkageActions"},
      {460, "/ZEZE/V1.0/IO/InputSwitches/7/LinkageActions"},
  };
  auto list = fresh<TALVEX_LINKAGE_ACTION_LIST_S>();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.command);
    std::string tmpl;
    EXPECT_EQ(CAlarmZEZE::getLinkageActionURL(c.command, tmpl), 0u);
    EXPECT_EQ(m_.getLinkageActionList(7, c.command, list.get()), 0u);
    EXPECT_EQ(probe_.paths().back(), c.path);
  }
  std::string tmpl = "kept";
  EXPECT_EQ(CAlarmZEZE::getLinkageActionURL(400, tmpl), 0xFFFFFFFFu);
  EXPECT_EQ(tmpl, "kept");
}

TEST_F(AlarmZeze, OutputSwitchesByDeviceType) {
  const std::string path = "/ZEZE/V1.0/Channels/4/Alarm/TamperDetection/LinkageActions";
  struct Case {
    uint32_t type;
    int32_t channel;  // the caller's channel that becomes the device's 4
    int32_t device;   // of the switch numbered 203
  } cases[] = {{0, 4, 2}, {1, 5, 1}, {2, 5, 1}, {3, 5, 1}, {5, 4, 2}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    setType(c.type);
    serve(path, R"({"Num":1,"Actions":[{"ActID":5,"ActParam":{"Num":2,"IDs":[203,17]}}]})");
    auto list = untouched<TALVEX_LINKAGE_ACTION_LIST_S>();
    ASSERT_EQ(m_.getLinkageActionList(c.channel, 430, list.get()), 0u);
    ASSERT_EQ(list->udwNum, 1u);
    const TALVEX_LINKAGE_ACTION_S &a = list->astAction[0];
    EXPECT_EQ(a.udwOutputSwitchNum, 2u);
    EXPECT_EQ(a.astOutputSwitch[0].dwOutputID, 3);
    EXPECT_EQ(a.astOutputSwitch[0].dwDeviceID, c.device);
    EXPECT_EQ(a.astOutputSwitch[1].dwOutputID, 17);
    EXPECT_EQ(a.astOutputSwitch[1].dwDeviceID, c.device == 2 ? 0 : 1);

    // Written back, device 2 output 3 is 203 whatever the type.
    auto out = fresh<TALVEX_LINKAGE_ACTION_LIST_S>();
    out->udwNum = 1;
    out->astAction[0].udwActID = 5;
    out->astAction[0].udwOutputSwitchNum = 1;
    out->astAction[0].astOutputSwitch[0] = {3, 2, 0};
    ASSERT_EQ(m_.setLinkageActionList(c.channel, 431, out.get()), 0u);
    Seen s;
    last(s);
    EXPECT_EQ(s.target, path);
    EXPECT_EQ(s.compact(), R"({"Num":1,"Actions":[{"ActID":5,"ActParam":{"Num":1,"IDs":[203]}}]})");
  }
}

std::string actions(int n) {
  std::string out = "[";
  for (int i = 0; i < n; ++i) out += (i ? "," : "") + std::string(R"({"ActID":1})");
  return out + "]";
}

TEST_F(AlarmZeze, LinkageReplyCounts) {
  const std::string path = "/ZEZE/V1.0/Channels/1/Alarm/VideoLoss/LinkageActions";
  struct Case {
    const char *name;
    std::string data;
    uint32_t rc;
    uint32_t num;
  } cases[] = {
      {"12 of 12", R"({"Num":12,"Actions":)" + actions(12) + "}", 102, 0},
      {"12 stated, 5 sent", R"({"Num":12,"Actions":)" + actions(5) + "}", 0, 5},
      {"no actions", R"({"Num":1})", 204, 0x5A5A5A5A},
      {"ids and presets",
       R"({"Num":2,"Actions":[{"ActID":3,"ActParam":{"Num":600,"IDs":)" + numbers(600) +
           R"(}},{"ActID":4,"ActParam":{"Num":3,"ChannelPresetList":[{"ChannelID":1,)"
           R"("PresetID":2}]}}]})",
       0, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    serve(path, c.data);
    auto list = untouched<TALVEX_LINKAGE_ACTION_LIST_S>();
    EXPECT_EQ(m_.getLinkageActionList(1, 410, list.get()), c.rc);
    EXPECT_EQ(list->udwNum, c.num);
  }
  auto list = untouched<TALVEX_LINKAGE_ACTION_LIST_S>();
  ASSERT_EQ(m_.getLinkageActionList(1, 410, list.get()), 0u);
  EXPECT_EQ(list->astAction[0].udwIDNum, 512u);
  EXPECT_EQ(list->astAction[0].audwID[511], 512u);
  EXPECT_EQ(list->astAction[1].udwPresetNum, 1u);
  EXPECT_EQ(list->astAction[1].astPreset[0].dwPresetID, 2);
}

TEST_F(AlarmZeze, LinkageNumbersGoOutWhole) {
  auto list = fresh<TALVEX_LINKAGE_ACTION_LIST_S>();
  list->udwNum = 2;
  list->astAction[0].udwActID = 3;
  list->astAction[0].udwIDNum = 2;
  list->astAction[0].audwID[0] = 1;
  list->astAction[0].audwID[1] = 4000000000u;
  list->astAction[1].udwActID = 5;
  list->astAction[1].udwOutputSwitchNum = 2;
  list->astAction[1].astOutputSwitch[0] = {7, 30000000, 0};  // past 2^31 as a number
  list->astAction[1].astOutputSwitch[1] = {1, -2, 0};
  ASSERT_EQ(m_.setLinkageActionList(1, 461, list.get()), 0u);
  Seen s;
  last(s);
  EXPECT_EQ(s.compact(),
            R"({"Num":2,"Actions":[{"ActID":3,"ActParam":{"Num":2,"IDs":[1,4000000000]}},)"
            R"({"ActID":5,"ActParam":{"Num":2,"IDs":[3000000007,-199]}}]})");
}

TEST_F(AlarmZeze, LinkageWriteCountsWhatIsSent) {
  auto list = fresh<TALVEX_LINKAGE_ACTION_LIST_S>();
  list->udwNum = 7;
  list->astAction[0].udwActID = 9;
  list->astAction[1].udwActID = 15;
  list->astAction[2].udwActID = 20;
  list->astAction[3].udwActID = 0;  // no IDs
  list->astAction[4].udwActID = 4;
  list->astAction[4].udwPresetNum = 600;  // left out
  list->astAction[5].udwActID = 5;
  list->astAction[5].udwOutputSwitchNum = 65;  // left out
  list->astAction[6].udwActID = 6;
  list->astAction[6].udwIDNum = 600;  // sent as the 512 held
  for (uint32_t i = 0; i < 512; ++i) list->astAction[6].audwID[i] = i;
  ASSERT_EQ(m_.setLinkageActionList(1, 461, list.get()), 0u);
  Seen s;
  last(s);
  EXPECT_EQ(s.target, "/ZEZE/V1.0/IO/InputSwitches/1/LinkageActions");
  EXPECT_EQ(cJSON_GetObjectItem(s.doc, "Num")->valueint, 3);
  const cJSON *sent = cJSON_GetObjectItem(s.doc, "Actions");
  ASSERT_EQ(cJSON_GetArraySize(sent), 3);
  char *first = cJSON_PrintUnformatted(cJSON_GetArrayItem(sent, 0));
  char *second = cJSON_PrintUnformatted(cJSON_GetArrayItem(sent, 1));
  EXPECT_STREQ(first, R"({"ActID":9})");
  EXPECT_STREQ(second, R"({"ActID":0,"ActParam":{"Num":0}})");
  cJSON_free(first);
  cJSON_free(second);
  const cJSON *param = cJSON_GetObjectItem(cJSON_GetArrayItem(sent, 2), "ActParam");
  EXPECT_EQ(cJSON_GetObjectItem(param, "Num")->valueint, 512);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(param, "IDs")), 512);
}

}  // namespace
}  // namespace ns_RirIRE

namespace ns_RirIRE {
namespace {

// The device object's slots reach the family through its manager, channel
// mapping and device type included.
TEST(AlarmZezeDevice, SlotsForwardToTheFamily) {
  zeze_test::SimDevice sim;
  ASSERT_TRUE(sim.start());
  CZezeDigestCache cache;
  auto dev = std::make_unique<CNetZEZE>();
  dev->m_oZezeManager.init(&cache);
  CLoginInfo info = sim.loginInfo();
  info.m_dwDeviceType = 1;
  dev->setLoginInfo(info);
  zeze_test::FamilyProbe probe(sim);

  auto grid = fresh<TALVEX_MOTION_DETECTION_AREA_GRID_INFO_S>();
  grid->awGrid[0][0] = 1;
  ASSERT_EQ(dev->setMotionDedectionAreaGridInfo(3, grid.get()), 0);
  auto back = untouched<TALVEX_MOTION_DETECTION_AREA_GRID_INFO_S>();
  ASSERT_EQ(dev->getMotionDedectionAreaGridInfo(3, back.get()), 0);
  EXPECT_EQ(back->awGrid[0][0], 1);
  EXPECT_EQ(back->awGrid[17][21], 0);
  EXPECT_EQ(probe.paths().back(), "/ZEZE/V1.0/Channels/2/Alarm/MotionDetection/Areas/Grid");

  sim.config(R"({"family_state":{"alarm":{"docs":{)"
             R"("/ZEZE/V1.0/Channels/2/Alarm/MotionDetection/LinkageActions":)"
             R"({"Num":1,"Actions":[{"ActID":5,"ActParam":{"Num":1,"IDs":[203]}}]}}}}})");
  auto links = untouched<TALVEX_LINKAGE_ACTION_LIST_S>();
  ASSERT_EQ(dev->getLinkageActionList(3, 450, links.get()), 0u);
  EXPECT_EQ(links->udwNum, 1u);
  EXPECT_EQ(links->astAction[0].astOutputSwitch[0].dwDeviceID, 1);
  EXPECT_EQ(links->astAction[0].astOutputSwitch[0].dwOutputID, 3);

  TALVEX_EXCP_ALARM_CAP_INFO_S cap{};
  ASSERT_EQ(dev->getExceptionAlarmCap(&cap), 0);
  EXPECT_EQ(cap.udwNum, 3u);
}

}  // namespace
}  // namespace ns_RirIRE
