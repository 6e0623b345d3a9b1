// Cross-line and intrusion rules of the ONVIF device object: the line and
// polygon texts as a table, then the rules and module of
// tools/onvif_sim.py's analytics service read and written.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sdk/onvif/net_onvif.h"
#include "sdk/onvif/onvif_sim_test_support.h"
#include "sdk/records/talvex_camera_setting_records.h"

namespace ns_RirIRE {
namespace {

using onvif_test::OnvifSim;
using onvif_test::OnvifSimSuite;

std::string points(int n, bool closed = false) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    const std::string xy = "x=\"" + std::to_string(i * 10) + "\" y=\"" + std::to_string(-i) + "\"";
    out += closed ? "<tt:Point " + xy + "></tt:Point>" : "<tt:Point " + xy + "/>";
  }
  return out;
}

TEST(NetOnvifRuleText, LinesAndPolygons) {
  const tagTALVEXPoint a = {-5, 20}, b = {300, 400};
  EXPECT_EQ(CNetOnvif::polylineText(a, b),
            R"(<tt:Polyline><tt:Point x="-5" y="20"/><tt:Point x="300" y="400"/></tt:Polyline>)");
  const tagTALVEXPoint three[3] = {{1, 2}, {3, 4}, {5, 6}};
  EXPECT_EQ(CNetOnvif::polygonText(three, 3),
            "<tt:PolygonConfiguration><tt:Polygon><tt:Point x=\"1\" y=\"2\"/><tt:Point x=\"3\" "
            "y=\"4\"/><tt:Point x=\"5\" y=\"6\"/></tt:Polygon></tt:PolygonConfiguration>");

  const struct {
    const char *xml;
    bool ok;
    tagTALVEXPoint start, end;
  } lines[] = {
      {R"(<tt:Polyline><tt:Point x="100" y="200"/><tt:Point x="300" y="400"/>)"
       R"(<tt:Point x="500" y="600"/></tt:Polyline>)",
       true,
       {100, 200},
       {500, 600}},
      {R"(<Polyline xmlns="urn:x"><Point y="-7" x="-8"></Point><Point x="9" y="10"/></Polyline>)",
       true,
       {-8, -7},
       {9, 10}},
      {"<tt:Polyline/>", false, {0, 0}, {0, 0}},
      {"x=\"1\" y=\"2\"/", false, {0, 0}, {0, 0}},
  };
  for (const auto &c : lines) {
    SCOPED_TRACE(c.xml);
    tagTALVEXPoint s = {77, 77}, e = {77, 77};
    EXPECT_EQ(CNetOnvif::readPolyline(c.xml, s, e), c.ok);
    const tagTALVEXPoint ws = c.ok ? c.start : tagTALVEXPoint{77, 77};
    const tagTALVEXPoint we = c.ok ? c.end : tagTALVEXPoint{77, 77};
    EXPECT_EQ(s.dwX, ws.dwX);
    EXPECT_EQ(s.dwY, ws.dwY);
    EXPECT_EQ(e.dwX, we.dwX);
    EXPECT_EQ(e.dwY, we.dwY);
  }

  const struct {
    std::string xml;
    int32_t count;
  } polygons[] = {
      {"<tt:PolygonConfiguration><tt:Polygon>" + points(4) +
           "</tt:Polygon></tt:PolygonConfiguration>",
       4},
      // Open-and-closed elements are still one point each.
      {"<tt:Polygon>" + points(3, true) + "</tt:Polygon>", 3},
      // The record holds fourteen.
      {"<tt:Polygon>" + points(20) + "</tt:Polygon>", 14},
      {"<tt:Polygon></tt:Polygon>", 0},
      {"<tt:Polygon>", -1},
  };
  for (const auto &c : polygons) {
    SCOPED_TRACE(c.xml);
    tagTALVEXPoint read[TALVEX_MAX_AREA_POINTS] = {};
    EXPECT_EQ(CNetOnvif::readPolygon(c.xml, read), c.count);
    for (int32_t i = 0; i < c.count; ++i) {
      EXPECT_EQ(read[i].dwX, i * 10);
      EXPECT_EQ(read[i].dwY, -i);
    }
  }
}

class NetOnvifRules : public OnvifSimSuite<NetOnvifRules> {
 protected:
  void SetUp() override {
    OnvifSimSuite::SetUp();
    ASSERT_EQ(dev_.login(sim_->loginInfo(), 0, nullptr), 0);
  }
  void TearDown() override { dev_.logout(); }
  int count(const std::string &op) { return sim_->count(op); }
  static bool contains(const std::string &body, const std::string &text) {
    return body.find(text) != std::string::npos;
  }
  CNetOnvif dev_;
};

const char *kLineRules = R"({"analytics": {
  "modules": [{"name": "Motion", "simple": [["Enable", "true"]]},
              {"name": "LineDetector", "simple": [["Enable", "TRUE"]]}],
  "rules": [{"name": "Motion1", "simple": [["Sensitivity", "9"]]},
            {"name": "Line1", "simple": [["LineEnable", "true"], ["Sensitivity", "70"],
                                         ["TriggerDirection", "2"]],
             "elements": [["Segments", "<tt:Polyline><tt:Point x=\"100\" y=\"200\"/><tt:Point x=\"300\" y=\"400\"/><tt:Point x=\"500\" y=\"600\"/></tt:Polyline>"]]},
            {"name": "Other", "simple": [["LineEnable", "false"], ["Sensitivity", "30"]]},
            {"name": "Third", "simple": [["LineEnable", "true"]],
             "elements": [["Segments", "<tt:Polyline><tt:Point x=\"-1\" y=\"-2\"/><tt:Point x=\"-3\" y=\"-4\"/></tt:Polyline>"]]},
            {"name": "Fourth", "simple": [["TriggerDirection", "1"]]}]}})";

// Lines 1-4 are the first rule named with "Line" and the three after it;
// only the exact "true" switches the module on; a rule without segments
// keeps the caller's points.
TEST_F(NetOnvifRules, CrossLineReadAndWrite) {
  sim_->config(kLineRules);
  tagTALVEXCrossLineAlarmInfo info;
  memset(&info, 0x11, sizeof(info));
  ASSERT_EQ(dev_.getCrossLineAlarmCfg(1, &info), 0);
  EXPECT_EQ(info.bEnable, 0);
  EXPECT_EQ(info.astLines[0].bEnable, 1);
  EXPECT_EQ(info.astLines[0].dwSensitivity, 70);
  EXPECT_EQ(info.astLines[0].dwTriggerDirection, 2);
  EXPECT_EQ(info.astLines[0].stStartPoint.dwX, 100);
  EXPECT_EQ(info.astLines[0].stEndPoint.dwY, 600);
  EXPECT_EQ(info.astLines[1].bEnable, 0);
  EXPECT_EQ(info.astLines[1].stStartPoint.dwX, 0x11111111);
  EXPECT_EQ(info.astLines[2].stStartPoint.dwX, -1);
  EXPECT_EQ(info.astLines[2].stEndPoint.dwY, -4);
  EXPECT_EQ(info.astLines[3].dwTriggerDirection, 1);

  // A disabled line is written with the defaults whatever it holds.
  info.bEnable = 0x101;
  info.astLines[0].bEnable = 0x100;
  info.astLines[0].dwSensitivity = 99;
  info.astLines[2].bEnable = 1;
  info.astLines[2].stStartPoint = {-10, 11};
  info.astLines[2].stEndPoint = {12, -13};
  ASSERT_EQ(dev_.setCrossLineAlarmCfg(1, &info), 0);
  const std::string rules = sim_->lastBody("ModifyRules");
  EXPECT_TRUE(contains(rules, R"(Name="LineEnable" Value="false")")) << rules;
  EXPECT_TRUE(contains(rules, R"(Name="Sensitivity" Value="50")"));
  EXPECT_TRUE(contains(rules, R"(Name="TriggerDirection" Value="0")"));
  EXPECT_TRUE(contains(rules, R"(<tt:Point x="0" y="0"/><tt:Point x="0" y="0"/>)"));
  EXPECT_TRUE(contains(rules, R"(<tt:Point x="-10" y="11"/><tt:Point x="12" y="-13"/>)"));
  // The rule before the lines is sent back as it was.
  EXPECT_TRUE(contains(rules, R"(Name="Sensitivity" Value="9")"));
  EXPECT_TRUE(contains(sim_->lastBody("ModifyAnalyticsModules"), R"(Value="true")"));
  EXPECT_EQ(dev_.getCrossLineAlarmCfg(5, &info), 102);
}

// A JSON string of a text.
std::string json(const std::string &text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// A field module and `n` field rules; rule i has 4 + i points.
std::string fieldRules(int n, const char *threshold) {
  std::string rules;
  for (int i = 0; i < n; ++i) {
    rules += std::string(i ? "," : "") + R"({"name": "Field)" + std::to_string(i) +
             R"(", "simple": [["FieldEnable", "true"], ["Sensitivity", "60"], ["Threshold", )" +
             json(threshold) + R"(], ["Percent", "20"]], "elements": [["Field", )" +
             json("<tt:PolygonConfiguration><tt:Polygon>" + points(4 + i) +
                  "</tt:Polygon></tt:PolygonConfiguration>") +
             "]]}";
  }
  return R"({"analytics": {"modules": [{"name": "FieldDetector", "simple": [["Enable", )"
         R"("true"]]}], "rules": [)" +
         rules + "]}}";
}

// Thresholds are durations (PT1M is 60); areas the device lacks keep the
// caller's values and are not written.
TEST_F(NetOnvifRules, IntrusionReadTwoAreas) {
  const struct {
    const char *threshold;
    int32_t seconds;
  } cases[] = {{"PT10S", 10}, {"PT1M", 60}, {"PT1M30S", 90}, {"ten", 0x22222222}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.threshold);
    sim_->config(fieldRules(2, c.threshold));
    tagTALVEXIntrusionAlarmInfo info;
    memset(&info, 0x22, sizeof(info));
    ASSERT_EQ(dev_.getIntrusionAlarmCfg(1, &info), 0);
    EXPECT_EQ(info.bEnable, 1);
    EXPECT_EQ(info.astAreas[0].dwThreshold, c.seconds);
    EXPECT_EQ(info.astAreas[0].dwPercent, 20);
    EXPECT_EQ(info.astAreas[0].dwPointNum, 4);
    EXPECT_EQ(info.astAreas[1].dwPointNum, 5);
    EXPECT_EQ(info.astAreas[1].astPoints[4].dwX, 40);
    EXPECT_EQ(info.astAreas[1].astPoints[4].dwY, -4);
    EXPECT_EQ(info.astAreas[2].dwPointNum, 0x22222222);
  }
}

TEST_F(NetOnvifRules, IntrusionWrite) {
  sim_->config(fieldRules(4, "PT5S"));
  tagTALVEXIntrusionAlarmInfo info = {};
  info.bEnable = 1;
  info.astAreas[0] = {1, 80, 10, 30, 3, {{1, 2}, {3, 4}, {5, 6}}};
  info.astAreas[1].dwPointNum = 0;  // disabled: the all-zero triangle
  info.astAreas[2] = {1, 80, 10, 30, 6, {{-1, -1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}};
  info.astAreas[3] = {1, 80, 10, 30, 7, {}};
  const int before = count("ModifyRules");
  EXPECT_EQ(dev_.setIntrusionAlarmCfg(1, &info), 102);
  info.astAreas[3].dwPointNum = 2;
  EXPECT_EQ(dev_.setIntrusionAlarmCfg(1, &info), 102);
  info.astAreas[3].dwPointNum = 0;
  EXPECT_EQ(dev_.setIntrusionAlarmCfg(1, &info), 102);
  EXPECT_EQ(count("ModifyRules"), before);

  info.astAreas[3].bEnable = 0x100;
  ASSERT_EQ(dev_.setIntrusionAlarmCfg(1, &info), 0);
  const std::string rules = sim_->lastBody("ModifyRules");
  EXPECT_TRUE(contains(rules, R"(Name="Threshold" Value="PT10S")")) << rules;
  EXPECT_TRUE(contains(rules, R"(Name="Threshold" Value="PT1S")"));
  EXPECT_TRUE(contains(rules, R"(Name="Percent" Value="1")"));
  EXPECT_TRUE(contains(rules, R"(<tt:Polygon><tt:Point x="1" y="2"/><tt:Point x="3" y="4"/>)"
                              R"(<tt:Point x="5" y="6"/></tt:Polygon>)"));
  EXPECT_TRUE(contains(rules, R"(<tt:Polygon><tt:Point x="0" y="0"/><tt:Point x="0" y="0"/>)"
                              R"(<tt:Point x="0" y="0"/></tt:Polygon>)"));
  EXPECT_TRUE(contains(rules, R"(<tt:Point x="-1" y="-1"/>)"));
  EXPECT_EQ(count("ModifyAnalyticsModules"), 1);
}

}  // namespace
}  // namespace ns_RirIRE
