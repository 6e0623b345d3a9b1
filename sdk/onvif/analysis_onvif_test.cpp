// The analytics service object against tools/onvif_sim.py: modules and rules
// read and written back, element items round-tripping byte for byte, and
// malformed element content refused before anything is sent.
#include "sdk/onvif/analysis_onvif.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/onvif/onvif_sim_test_support.h"

namespace ns_RirIRE {
namespace {

using onvif_test::OnvifSim;

const char *const kPolyline =
    "<tt:Polyline><tt:Point x=\"0.125\" y=\"-0.5\"/><tt:Point x=\"1\" y=\"0.75\"/>"
    "</tt:Polyline>";

std::string JsonText(const std::string &text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string Scenario() {
  return "{\"analytics\": {\"modules\": [{\"name\": \"MyCellMotion\", \"type\": "
         "\"tt:CellMotionEngine\", \"simple\": [[\"Sensitivity\", \"50\"], [\"Layout\", \"x\"]], "
         "\"elements\": [[\"Region\", " +
         JsonText(kPolyline) +
         "]]}, {\"name\": \"Bare\", \"type\": \"tt:Tamper\", \"no_parameters\": true}], "
         "\"rules\": [{\"name\": \"Line1\", \"type\": \"tt:LineDetector\", \"simple\": "
         "[[\"Direction\", \"Any\"]], \"elements\": [[\"Segments\", " +
         JsonText(kPolyline) + "]]}]}}";
}

class OnvifAnalytics : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sim_ = new OnvifSim;
    ASSERT_TRUE(sim_->start());
  }
  static void TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
  }
  void SetUp() override {
    sim_->reset();
    sim_->config(Scenario());
    analysis_.setLoginInfo(sim_->loginInfo());
    analysis_.setAnalyticsUrl(sim_->url("/onvif/analytics_service"));
  }

  static OnvifSim *sim_;
  CAnalysisOnvif analysis_;
};
OnvifSim *OnvifAnalytics::sim_ = nullptr;

TEST_F(OnvifAnalytics, ModulesReadAndAppend) {
  std::vector<COnvifAnalysisInfo> modules(1);
  modules[0].name = "before";
  ASSERT_EQ(analysis_.getAnalyticsModules("VideoAnalytics_1", modules), 0);
  ASSERT_EQ(modules.size(), 3u);
  EXPECT_EQ(modules[0].name, "before");
  const COnvifAnalysisInfo &m = modules[1];
  EXPECT_EQ(m.name, "MyCellMotion");
  EXPECT_EQ(m.type, "tt:CellMotionEngine");
  ASSERT_EQ(m.simpleItems.size(), 2u);
  EXPECT_EQ(m.simpleItems[0].name, "Sensitivity");
  EXPECT_EQ(m.simpleItems[0].value, "50");
  ASSERT_EQ(m.elementItems.size(), 1u);
  EXPECT_EQ(m.elementItems[0].name, "Region");
  EXPECT_EQ(m.elementItems[0].content, kPolyline);
  EXPECT_EQ(modules[2].name, "Bare");
  EXPECT_TRUE(modules[2].simpleItems.empty());
  EXPECT_TRUE(modules[2].elementItems.empty());
  EXPECT_NE(sim_->lastBody("GetAnalyticsModules").find("VideoAnalytics_1"), std::string::npos);

  sim_->config("{\"analytics\": {\"modules\": [], \"rules\": []}}");
  std::vector<COnvifAnalysisInfo> none;
  ASSERT_EQ(analysis_.getAnalyticsModules("VideoAnalytics_1", none), 0);
  ASSERT_EQ(analysis_.getRules("VideoAnalytics_1", none), 0);
  EXPECT_TRUE(none.empty());
}

TEST_F(OnvifAnalytics, PolylineRoundTripsByteIdentical) {
  std::vector<COnvifAnalysisInfo> rules;
  ASSERT_EQ(analysis_.getRules("VideoAnalytics_1", rules), 0);
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_EQ(rules[0].elementItems.at(0).content, kPolyline);
  rules[0].simpleItems[0].value = "LeftToRight";
  ASSERT_EQ(analysis_.modifyRules("VideoAnalytics_1", rules), 0);
  const std::string body = sim_->lastBody("ModifyRules");
  EXPECT_NE(body.find(std::string("<tt:ElementItem Name=\"Segments\">") + kPolyline +
                      "</tt:ElementItem>"),
            std::string::npos)
      << body;
  EXPECT_NE(body.find("Name=\"Direction\" Value=\"LeftToRight\""), std::string::npos) << body;
  EXPECT_NE(body.find("Name=\"Line1\""), std::string::npos) << body;
  EXPECT_NE(body.find("Type=\"tt:LineDetector\""), std::string::npos) << body;

  std::vector<COnvifAnalysisInfo> modules;
  ASSERT_EQ(analysis_.getAnalyticsModules("VideoAnalytics_1", modules), 0);
  ASSERT_EQ(analysis_.modifyAnalyticsModules("VideoAnalytics_1", modules), 0);
  const std::string written = sim_->lastBody("ModifyAnalyticsModules");
  EXPECT_NE(written.find(kPolyline), std::string::npos) << written;
  // An empty list sends the token only.
  ASSERT_EQ(analysis_.modifyRules("VideoAnalytics_1", {}), 0);
  const std::string empty = sim_->lastBody("ModifyRules");
  EXPECT_EQ(empty.find(":Rule"), std::string::npos) << empty;
  EXPECT_NE(empty.find("VideoAnalytics_1"), std::string::npos) << empty;
}

TEST_F(OnvifAnalytics, MalformedContentIsRefusedUnsent) {
  const char *const bad[] = {
      "",
      "just text",
      "<tt:Polyline>",
      "<tt:Polyline></tt:Point>",
      "<tt:A/><tt:B/>",
      "<tt:A/></tan:Rule><tan:Rule Name=\"injected\">",
      "<zz:Polyline/>",
      "<!DOCTYPE x [<!ENTITY e \"y\">]><tt:A>&e;</tt:A>",
  };
  std::vector<COnvifAnalysisInfo> rules;
  ASSERT_EQ(analysis_.getRules("VideoAnalytics_1", rules), 0);
  const size_t before = sim_->journal().size();
  for (const char *content : bad) {
    SCOPED_TRACE(content);
    std::vector<COnvifAnalysisInfo> edited = rules;
    edited[0].elementItems[0].content = content;
    EXPECT_EQ(analysis_.modifyRules("VideoAnalytics_1", edited), 102);
    EXPECT_EQ(analysis_.modifyAnalyticsModules("VideoAnalytics_1", edited), 102);
  }
  EXPECT_EQ(sim_->journal().size(), before);
}

TEST_F(OnvifAnalytics, FailureTable) {
  sim_->config(
      "{\"faults\": {\"GetRules\": \"ActionNotSupported\", \"ModifyRules\": "
      "\"InvalidArgVal\"}}");
  std::vector<COnvifAnalysisInfo> rules(2);
  EXPECT_EQ(analysis_.getRules("VideoAnalytics_1", rules), 113);
  EXPECT_EQ(rules.size(), 2u);
  EXPECT_EQ(analysis_.modifyRules("VideoAnalytics_1", {}), 102);
  CAnalysisOnvif none;
  EXPECT_EQ(none.getAnalyticsModules("x", rules), -1);
  EXPECT_EQ(none.modifyRules("x", rules), -1);
}

}  // namespace
}  // namespace ns_RirIRE
