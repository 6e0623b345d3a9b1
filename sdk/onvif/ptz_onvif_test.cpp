// The PTZ service object against tools/onvif_sim.py: node and options, the
// exact move requests, presets, home position, auxiliary commands and tours.
#include "sdk/onvif/ptz_onvif.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <regex>
#include <string>

#include "sdk/onvif/onvif_sim_test_support.h"
#include "testsupport/peer_process.h"

namespace ns_RirIRE {
namespace {

using onvif_test::OnvifSim;

std::string jsonText(const std::string &text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The request as sent, without the indentation between elements and with
// empty elements in their short form.
std::string compact(const std::string &body) {
  const std::string flat = std::regex_replace(body, std::regex(">\\s+<"), "><");
  return std::regex_replace(flat, std::regex("<([\\w:]+)([^<>]*)></\\1>"), "<$1$2/>");
}

class OnvifPtz : public ::testing::Test {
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
    ptz_.setLoginInfo(sim_->loginInfo());
    ptz_.setPTZTwoUrl(sim_->url("/onvif/ptz_service"));
  }
  void reply(const std::string &op, const std::string &xml) {
    sim_->config("{\"replies\": {\"" + op + "\": " + jsonText(xml) + "}}");
  }
  std::string sent(const std::string &op) { return compact(sim_->lastBody(op)); }
  static OnvifSim *sim_;
  CPTZOnvif ptz_;
};
OnvifSim *OnvifPtz::sim_ = nullptr;

TEST_F(OnvifPtz, WithoutAddressNothingIsSent) {
  CPTZOnvif none;
  none.setLoginInfo(sim_->loginInfo());
  COnvifPTZStop stop;
  EXPECT_EQ(none.stopPTZ("Profile_1", stop), -1);
  EXPECT_TRUE(sim_->journal().empty());
}

TEST_F(OnvifPtz, DeviceFaultsBecomeSdkCodes) {
  sim_->config(R"({"faults": {"PTZGotoPreset": "InvalidArgVal", "PTZStop": "NotAuthorized"}})");
  EXPECT_EQ(ptz_.gotoPTZPreset("Profile_1", "9"), 102);
  EXPECT_EQ(ptz_.stopPTZ("Profile_1", COnvifPTZStop()), 11201);
}

// Replies without the element an operation reads: its code and its line.
TEST_F(OnvifPtz, MissingReplyElementsGiveTheirCodesAndLines) {
  auto list = std::make_unique<COnvifPTZPresetList>();
  auto tours = std::make_unique<COnvifPTZPresetTourList>();
  COnvifPTZNode node;
  COnvifPTZOptions options;
  COnvifPTZStatus status;
  std::string token;
  struct Case {
    const char *op;
    std::function<int()> call;
    int rc;
    const char *line;
  } cases[] = {
      {"PTZGetNode", [&] { return ptz_.getPTZNode("N", node); }, -1, "PTZNode is null, url : "},
      {"PTZGetConfigurationOptions", [&] { return ptz_.getPTZConfigOptions("C", options); }, -1,
       "PTZ cfg Options is null, url : "},
      {"PTZGetStatus", [&] { return ptz_.getPTZStatus("P", status); }, -1,
       "PTZStatus is null, url : "},
      {"PTZGetPresets", [&] { return ptz_.getPTZPresets("P", *list); }, 11,
       "Response Preset is null, url : "},
      {"PTZGetPresetTours", [&] { return ptz_.getPTZPresetTours("P", *tours); }, -1,
       "Response PresetTours is null, url : "},
      {"PTZCreatePresetTour", [&] { return ptz_.createPTZPresetTour("P", token); }, -1,
       "Response PresetTourToken is null, url : "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.op);
    reply(c.op, "");
    testing::internal::CaptureStdout();
    const int rc = c.call();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, c.rc);
    EXPECT_NE(log.find(std::string(c.line) + "http://127.0.0.1:"), std::string::npos) << log;
  }
}

TEST_F(OnvifPtz, NodeKeepsThirtyTwoAuxiliaryCommandsCutToThirtyOneCharacters) {
  const std::string longName(40, 'w');
  std::string aux = "[" + jsonText(longName);
  for (int i = 2; i <= 40; ++i) aux += ", \"tt:Aux" + std::to_string(i) + "|On\"";
  aux += "]";
  sim_->config(R"({"ptz_node": {"token": "N1", "name": "dome", "max_presets": 300,
                   "home": true, "aux": )" +
               aux + "}}");
  COnvifPTZNode node;
  ASSERT_EQ(ptz_.getPTZNode("N1", node), 0);
  EXPECT_EQ(node.token, "N1");
  EXPECT_EQ(node.name, "dome");
  EXPECT_EQ(node.maxPresets, 300);
  EXPECT_TRUE(node.homeSupported);
  EXPECT_EQ(node.auxCommandCount, 32);
  EXPECT_EQ(std::string(node.auxCommands[0]), longName.substr(0, 31));
  EXPECT_STREQ(node.auxCommands[31], "tt:Aux32|On");
  // The supported spaces of the node are not read.
  EXPECT_EQ(node.supportedSpaces.absolutePanTiltPosition.count, 0);
  EXPECT_NE(sent("PTZGetNode").find("<tptz:NodeToken>N1</tptz:NodeToken>"), std::string::npos);
}

TEST_F(OnvifPtz, NodeWithoutNameOrCommandsKeepsTheCallersValues) {
  reply("PTZGetNode",
        "<tptz:PTZNode token=\"N2\"><tt:MaximumNumberOfPresets>8</tt:MaximumNumberOfPresets>"
        "<tt:HomeSupported>false</tt:HomeSupported></tptz:PTZNode>");
  COnvifPTZNode node;
  node.name = "mine";
  node.auxCommandCount = 1;
  snprintf(node.auxCommands[0], sizeof(node.auxCommands[0]), "keep");
  ASSERT_EQ(ptz_.getPTZNode("N2", node), 0);
  EXPECT_EQ(node.name, "mine");
  EXPECT_EQ(node.auxCommandCount, 1);
  EXPECT_STREQ(node.auxCommands[0], "keep");
  EXPECT_EQ(node.maxPresets, 8);
  reply("PTZGetNode", "");
  EXPECT_EQ(ptz_.getPTZNode("N2", node), -1);
}

TEST_F(OnvifPtz, ConfigurationOptionsFillSpacesTimeoutsAndDirection) {
  COnvifPTControlDirection direction[2];
  COnvifPTZOptions options;
  options.directionOptionCount = 2;
  options.directionOptions = direction;
  ASSERT_EQ(ptz_.getPTZConfigOptions("PTZCfg_1", options), 0);
  EXPECT_TRUE(options.valid);
  const COnvifPTZSpaces &s = options.spaces;
  EXPECT_EQ(s.absolutePanTiltPosition.count, 1);
  EXPECT_EQ(s.absolutePanTiltPosition.uri,
            "http://www.onvif.org/ver10/tptz/PanTiltSpaces/PositionGenericSpace");
  EXPECT_FLOAT_EQ(s.absolutePanTiltPosition.xRange.min, -1);
  EXPECT_FLOAT_EQ(s.absolutePanTiltPosition.yRange.max, 1);
  EXPECT_EQ(s.relativePanTiltTranslation.count, 0);
  EXPECT_EQ(s.zoomSpeed.count, 1);
  EXPECT_EQ(options.timeoutMin, 1000);
  EXPECT_EQ(options.timeoutMax, 60000);
  EXPECT_EQ(direction[0].eFlipModeCount, 2);
  EXPECT_EQ(direction[0].eFlipMode, 0);
  EXPECT_EQ(direction[0].reverseModeCount, 3);
  EXPECT_EQ(direction[0].reverseMode, 2);
  EXPECT_EQ(direction[1].eFlipModeCount, 0);
}

TEST_F(OnvifPtz, ConfigurationOptionsEdgeCases) {
  const std::string timeout =
      "<tt:PTZTimeout><tt:Min>PT1S</tt:Min><tt:Max>PT1M</tt:Max></tt:PTZTimeout>";
  const std::string twice =
      "<tt:ZoomSpeedSpace><tt:URI>first</tt:URI><tt:XRange><tt:Min>0</tt:Min><tt:Max>2</tt:Max>"
      "</tt:XRange></tt:ZoomSpeedSpace><tt:ZoomSpeedSpace><tt:URI>second</tt:URI><tt:XRange>"
      "<tt:Min>0</tt:Min><tt:Max>9</tt:Max></tt:XRange></tt:ZoomSpeedSpace>";
  struct Case {
    const char *name;
    std::string options;
    int rc;
    bool valid;
    int64_t timeoutMax;
    int zoomSpeedCount;
    float zoomSpeedMax;
  } cases[] = {
      {"all space lists empty", "<tt:Spaces/>" + timeout, -1, false, 0, 0, 0},
      {"no spaces", timeout, 0, false, 60000, 0, 0},
      {"a kind listed twice", "<tt:Spaces>" + twice + "</tt:Spaces>", 0, true, 0, 2, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    reply("PTZGetConfigurationOptions",
          "<tptz:PTZConfigurationOptions>" + c.options + "</tptz:PTZConfigurationOptions>");
    COnvifPTZOptions options;
    EXPECT_EQ(ptz_.getPTZConfigOptions("PTZCfg_1", options), c.rc);
    EXPECT_EQ(options.valid, c.valid);
    EXPECT_EQ(options.timeoutMax, c.timeoutMax);
    EXPECT_EQ(options.spaces.zoomSpeed.count, c.zoomSpeedCount);
    EXPECT_FLOAT_EQ(options.spaces.zoomSpeed.xRange.max, c.zoomSpeedMax);
    if (c.zoomSpeedCount == 2) {
      EXPECT_EQ(options.spaces.zoomSpeed.uri, "first");
    }
  }
}

TEST_F(OnvifPtz, MovesSendExactlyWhatTheCallerGave) {
  COnvifPTZAbsoluteMove move;
  move.position.panX = 0.5f;
  move.position.tiltY = -0.25f;
  move.position.panTiltSpace = "urn:pt";
  move.position.zoomX = 0.75f;
  ASSERT_EQ(ptz_.absoluteMovePTZ("Profile_1", move), 0);
  EXPECT_NE(sent("PTZAbsoluteMove")
                .find("<tptz:ProfileToken>Profile_1</tptz:ProfileToken><tptz:Position>"
                      "<tt:PanTilt x=\"0.5\" y=\"-0.25\" space=\"urn:pt\"/>"
                      "<tt:Zoom x=\"0.75\" space=\"\"/></tptz:Position><tptz:Speed>"
                      "<tt:PanTilt x=\"0\" y=\"0\" space=\"\"/><tt:Zoom x=\"0\" space=\"\"/>"
                      "</tptz:Speed>"),
            std::string::npos)
      << sent("PTZAbsoluteMove");

  COnvifPTZVector velocity;
  velocity.panX = -0.5f;
  velocity.tiltY = 0.125f;
  velocity.zoomX = 0;
  velocity.panTiltSpace = "urn:ignored";
  velocity.zoomSpace = "urn:ignored";
  ASSERT_EQ(ptz_.continuousMovePTZ("Profile_1", velocity), 0);
  const std::string body = sent("PTZContinuousMove");
  EXPECT_NE(body.find("<tptz:Velocity><tt:PanTilt x=\"-0.5\" y=\"0.125\"/><tt:Zoom x=\"0\"/>"
                      "</tptz:Velocity></tptz:ContinuousMove>"),
            std::string::npos)
      << body;
  EXPECT_EQ(body.find("space="), std::string::npos);
  EXPECT_EQ(body.find("Timeout"), std::string::npos);

  COnvifPTZStatus status;
  ASSERT_EQ(ptz_.getPTZStatus("Profile_1", status), 0);
  EXPECT_EQ(status.panTiltMoveState, 1);
  EXPECT_EQ(status.zoomMoveState, 0);
  EXPECT_FLOAT_EQ(status.position.panX, 0.5f);
  EXPECT_FLOAT_EQ(status.position.zoomX, 0.75f);

  COnvifPTZStop stop;
  stop.panTilt = true;
  stop.zoom = false;
  ASSERT_EQ(ptz_.stopPTZ("Profile_1", stop), 0);
  EXPECT_NE(sent("PTZStop").find("<tptz:ProfileToken>Profile_1</tptz:ProfileToken><tptz:PanTilt>"
                                 "true</tptz:PanTilt><tptz:Zoom>false</tptz:Zoom>"),
            std::string::npos)
      << sent("PTZStop");
  ASSERT_EQ(ptz_.getPTZStatus("Profile_1", status), 0);
  EXPECT_EQ(status.panTiltMoveState, 0);
}

TEST_F(OnvifPtz, StatusWithoutZoomOrMoveStatusKeepsThoseFields) {
  reply("PTZGetStatus",
        "<tptz:PTZStatus><tt:Position><tt:PanTilt x=\"0.5\" y=\"0.5\"/></tt:Position>"
        "</tptz:PTZStatus>");
  COnvifPTZStatus status;
  status.position.zoomX = 0.25f;
  status.position.zoomSpace = "z";
  status.panTiltMoveState = 2;
  ASSERT_EQ(ptz_.getPTZStatus("Profile_1", status), 0);
  EXPECT_FLOAT_EQ(status.position.panX, 0.5f);
  EXPECT_FLOAT_EQ(status.position.zoomX, 0.25f);
  EXPECT_EQ(status.position.zoomSpace, "z");
  EXPECT_EQ(status.panTiltMoveState, 2);
  reply("PTZGetStatus", "");
  EXPECT_EQ(ptz_.getPTZStatus("Profile_1", status), -1);
}

TEST_F(OnvifPtz, ThreeHundredPresetsListTwoHundredFiftySix) {
  sim_->config(R"({"ptz_presets": 300})");
  auto list = std::make_unique<COnvifPTZPresetList>();
  ASSERT_EQ(ptz_.getPTZPresets("Profile_1", *list), 0);
  EXPECT_EQ(list->count, 256);
  EXPECT_EQ(list->presets[0].token, "1");
  EXPECT_EQ(list->presets[255].token, "256");
  EXPECT_EQ(list->presets[255].name, "preset256");
  EXPECT_FLOAT_EQ(list->presets[255].position.panX, 0.256f);
  EXPECT_EQ(list->presets[255].position.panTiltSpace,
            "http://www.onvif.org/ver10/tptz/PanTiltSpaces/PositionGenericSpace");
}

TEST_F(OnvifPtz, NoPresetsGiveElevenAndAPresetWithoutPositionKeepsIt) {
  auto list = std::make_unique<COnvifPTZPresetList>();
  EXPECT_EQ(ptz_.getPTZPresets("Profile_1", *list), 11);
  EXPECT_EQ(list->count, 0);
  sim_->config(R"({"ptz_presets": [{"token": "7", "name": "gate", "pos": null}]})");
  list->presets[0].position.panX = 0.5f;
  ASSERT_EQ(ptz_.getPTZPresets("Profile_1", *list), 0);
  EXPECT_EQ(list->count, 1);
  EXPECT_EQ(list->presets[0].name, "gate");
  EXPECT_FLOAT_EQ(list->presets[0].position.panX, 0.5f);
}

TEST_F(OnvifPtz, PresetsHomeAndAuxiliaryRequests) {
  ASSERT_EQ(ptz_.setPTZPreset("Profile_1", "", "12"), 0);
  EXPECT_NE(sent("PTZSetPreset").find("<tptz:PresetName/><tptz:PresetToken>12</tptz:PresetToken>"),
            std::string::npos)
      << sent("PTZSetPreset");
  ASSERT_EQ(ptz_.gotoPTZPreset("Profile_1", "12"), 0);
  EXPECT_EQ(sent("PTZGotoPreset").find("Speed"), std::string::npos);
  ASSERT_EQ(ptz_.removePTZPreset("Profile_1", "12"), 0);
  auto list = std::make_unique<COnvifPTZPresetList>();
  EXPECT_EQ(ptz_.getPTZPresets("Profile_1", *list), 11);

  const COnvifPTZVector speed;
  ASSERT_EQ(ptz_.gotoPTZHomePosition("Profile_1", speed), 0);
  EXPECT_NE(sent("PTZGotoHomePosition")
                .find("<tptz:Speed><tt:PanTilt x=\"0\" y=\"0\" space=\"\"/>"
                      "<tt:Zoom x=\"0\" space=\"\"/></tptz:Speed>"),
            std::string::npos)
      << sent("PTZGotoHomePosition");
  ASSERT_EQ(ptz_.setPTZHomePosition("Profile_1"), 0);
  ASSERT_EQ(ptz_.sendPTZAuxiliaryCommond("Profile_1", "tt:Wiper|On"), 0);
  EXPECT_NE(
      sent("PTZSendAuxiliaryCommand").find("<tptz:AuxiliaryData>tt:Wiper|On</tptz:AuxiliaryData>"),
      std::string::npos);
}

TEST_F(OnvifPtz, TwentyToursListSixteenWithThirtyTwoSpots) {
  sim_->config(R"({"ptz_tours": 20, "ptz_tour_spots": 40})");
  auto list = std::make_unique<COnvifPTZPresetTourList>();
  ASSERT_EQ(ptz_.getPTZPresetTours("Profile_1", *list), 0);
  EXPECT_EQ(list->count, 16);
  EXPECT_EQ(list->tours[15].token, "16");
  EXPECT_EQ(list->tours[15].name, "tour16");
  EXPECT_EQ(list->tours[15].spotCount, 32);
  EXPECT_EQ(list->tours[15].spots[31].presetToken, "32");
  EXPECT_EQ(list->tours[15].spots[31].stayTime, 10000);
  EXPECT_EQ(list->tours[15].spots[31].speed, 5);
}

TEST_F(OnvifPtz, TourSpotSpeedsStaysAndDetails) {
  sim_->config(R"({"ptz_tours": [{"token": "3", "name": "t", "spots": [
      {"preset": "1", "speed": 0.5, "stay": "PT10S"},
      {"preset": "2", "speed": 0.46},
      {"preset": "3", "speed": 0.44},
      {"preset": "4", "speed": 1.0},
      {"preset": "5"},
      {"home": true, "speed": 0.2}]}]})");
  auto list = std::make_unique<COnvifPTZPresetTourList>();
  for (auto &spot : list->tours[0].spots) {
    spot.speed = 99;
    spot.stayTime = 7;
    spot.presetToken = "old";
  }
  ASSERT_EQ(ptz_.getPTZPresetTours("Profile_1", *list), 0);
  const COnvifPTZTourSpot *s = list->tours[0].spots;
  struct Want {
    const char *preset;
    int speed;
    int stay;
  } want[] = {{"1", 5, 10000}, {"2", 5, 7}, {"3", 4, 7}, {"4", 10, 7}, {"5", 99, 7}, {"old", 2, 7}};
  ASSERT_EQ(list->tours[0].spotCount, 6);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s[i].presetToken, want[i].preset);
    EXPECT_EQ(s[i].speed, want[i].speed);
    EXPECT_EQ(s[i].stayTime, want[i].stay);
  }
}

TEST_F(OnvifPtz, CreateModifyOperateAndRemoveATour) {
  auto list = std::make_unique<COnvifPTZPresetTourList>();
  EXPECT_EQ(ptz_.getPTZPresetTours("Profile_1", *list), -1);
  std::string token = "unchanged";
  reply("PTZCreatePresetTour", "");
  EXPECT_EQ(ptz_.createPTZPresetTour("Profile_1", token), -1);
  EXPECT_EQ(token, "unchanged");
  sim_->config(R"({"replies": {"PTZCreatePresetTour": null}})");
  ASSERT_EQ(ptz_.createPTZPresetTour("Profile_1", token), 0);
  EXPECT_EQ(token, "1");

  COnvifPTZPresetTour tour;
  tour.token = token;
  tour.name = "patrol";
  tour.spotCount = 2;
  tour.spots[0] = {"4", 3000, 5};
  tour.spots[1] = {"9", 1500, 10};
  ASSERT_EQ(ptz_.modifyPTZTour("Profile_1", tour), 0);
  EXPECT_NE(sent("PTZModifyPresetTour")
                .find("<tptz:PresetTour token=\"1\"><tt:Name>patrol</tt:Name><tt:Status>"
                      "<tt:State>Idle</tt:State></tt:Status><tt:AutoStart>true</tt:AutoStart>"
                      "<tt:StartingCondition/><tt:TourSpot><tt:PresetDetail><tt:PresetToken>4"
                      "</tt:PresetToken></tt:PresetDetail><tt:Speed><tt:PanTilt x=\"0.5\" "
                      "y=\"0.5\"/></tt:Speed><tt:StayTime>PT00H00M03S</tt:StayTime></tt:TourSpot>"
                      "<tt:TourSpot><tt:PresetDetail><tt:PresetToken>9</tt:PresetToken>"
                      "</tt:PresetDetail><tt:Speed><tt:PanTilt x=\"1\" y=\"1\"/></tt:Speed>"
                      "<tt:StayTime>PT00H00M01.500S</tt:StayTime></tt:TourSpot></tptz:PresetTour>"),
            std::string::npos)
      << sent("PTZModifyPresetTour");
  ASSERT_EQ(ptz_.getPTZPresetTours("Profile_1", *list), 0);
  EXPECT_EQ(list->count, 1);
  EXPECT_EQ(list->tours[0].name, "patrol");
  EXPECT_EQ(list->tours[0].spots[1].stayTime, 1500);
  EXPECT_EQ(list->tours[0].spots[1].speed, 10);

  tour.spotCount = 0;
  ASSERT_EQ(ptz_.modifyPTZTour("Profile_1", tour), 0);
  EXPECT_EQ(sent("PTZModifyPresetTour").find("TourSpot"), std::string::npos);
  // A count beyond the record's 32 spots sends those 32, never more.
  tour.spotCount = 40;
  ASSERT_EQ(ptz_.modifyPTZTour("Profile_1", tour), 0);
  const std::string body = sent("PTZModifyPresetTour");
  size_t spots = 0;
  for (size_t at = body.find("<tt:TourSpot>"); at != std::string::npos;
       at = body.find("<tt:TourSpot>", at + 1)) {
    ++spots;
  }
  EXPECT_EQ(spots, 32u);

  ASSERT_EQ(ptz_.startPTZPresetTour("Profile_1", "1"), 0);
  EXPECT_NE(sent("PTZOperatePresetTour").find("<tptz:Operation>Start</tptz:Operation>"),
            std::string::npos);
  ASSERT_EQ(ptz_.stopPTZPresetTour("Profile_1", "1"), 0);
  EXPECT_NE(sent("PTZOperatePresetTour").find("<tptz:Operation>Stop</tptz:Operation>"),
            std::string::npos);
  ASSERT_EQ(ptz_.removePTZPresetTour("Profile_1", "1"), 0);
  EXPECT_EQ(ptz_.getPTZPresetTours("Profile_1", *list), -1);
}

// libonvif's client moves, stops and stores and recalls a preset on the
// simulated head; what it left is what this service object reads back.
TEST_F(OnvifPtz, LibonvifClientDrivesTheSimulatedHead) {
  const std::string peer = std::string(TALVEX_BINARY_DIR) + "/tools/onvif_ptz_peer";
  if (access(peer.c_str(), X_OK) != 0) GTEST_SKIP() << "libonvif peer not built";
  // Its addresses must be reachable as reported: the client does not rewrite
  // them. Its nonce repeats between runs started within one second, so the
  // simulator's replay check is off here.
  sim_->config(R"({"report_host": "127.0.0.1", "nonce_replay": false,
                   "ptz_position": [0.25, 0.5, 0.75]})");
  setenv("ONVIF_PEER_PASSWORD", onvif_test::kSimPassword, 1);
  const std::string device = sim_->url("/onvif/device_service");
  auto run = [&](const std::string &command) {
    std::string output;
    EXPECT_EQ(testsupport::runToEnd({peer, device, onvif_test::kSimUser, command},
                                    std::chrono::seconds(30), &output),
              0)
        << command << ": " << output;
  };
  COnvifPTZStatus status;
  run("move:0.5,-0.5,0");
  EXPECT_NE(sent("PTZContinuousMove").find("<tt:PanTilt x=\"0.50\" y=\"-0.50\"/>"),
            std::string::npos)
      << sent("PTZContinuousMove");
  ASSERT_EQ(ptz_.getPTZStatus("Profile_1", status), 0);
  EXPECT_EQ(status.panTiltMoveState, 1);
  run("stop:pantilt");
  ASSERT_EQ(ptz_.getPTZStatus("Profile_1", status), 0);
  EXPECT_EQ(status.panTiltMoveState, 0);

  run("set:7");
  auto list = std::make_unique<COnvifPTZPresetList>();
  ASSERT_EQ(ptz_.getPTZPresets("Profile_1", *list), 0);
  ASSERT_EQ(list->count, 1);
  EXPECT_EQ(list->presets[0].token, "7");
  EXPECT_FLOAT_EQ(list->presets[0].position.tiltY, 0.5f);

  COnvifPTZAbsoluteMove away;
  ASSERT_EQ(ptz_.absoluteMovePTZ("Profile_1", away), 0);
  run("goto:7");
  ASSERT_EQ(ptz_.getPTZStatus("Profile_1", status), 0);
  EXPECT_FLOAT_EQ(status.position.panX, 0.25f);
  EXPECT_FLOAT_EQ(status.position.zoomX, 0.75f);
}

}  // namespace
}  // namespace ns_RirIRE
