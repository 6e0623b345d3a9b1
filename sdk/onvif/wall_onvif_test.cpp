// The device I/O, replay, receiver and display service objects against
// tools/onvif_sim.py.
#include "sdk/onvif/wall_onvif.h"

#include <gtest/gtest.h>

#include <iterator>
#include <regex>
#include <string>

#include "sdk/onvif/onvif_sim_test_support.h"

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

std::string compact(const std::string &body) {
  const std::string flat = std::regex_replace(body, std::regex(">\\s+<"), "><");
  return std::regex_replace(flat, std::regex("<([\\w:]+)([^<>]*)></\\1>"), "<$1$2/>");
}

class OnvifWall : public ::testing::Test {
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
    io_.setLoginInfo(sim_->loginInfo());
    io_.setDeviceIOUrl(sim_->url("/onvif/deviceio_service"));
    replay_.setLoginInfo(sim_->loginInfo());
    replay_.setRePlayUrl(sim_->url("/onvif/replay_service"));
    receiver_.setLoginInfo(sim_->loginInfo());
    receiver_.setReceiverUrl(sim_->url("/onvif/receiver_service"));
    display_.setLoginInfo(sim_->loginInfo());
    display_.setDisplayUrl(sim_->url("/onvif/display_service"));
  }
  std::string sent(const std::string &op) { return compact(sim_->lastBody(op)); }
  size_t count(const std::string &op) {
    size_t n = 0;
    for (const auto &e : sim_->journal()) n += e.op == op ? 1 : 0;
    return n;
  }
  static OnvifSim *sim_;
  CDeviceIOOnvif io_;
  CReplayOnvif replay_;
  CReceiverOnvif receiver_;
  CDisplayOnvif display_;
};
OnvifSim *OnvifWall::sim_ = nullptr;

TEST_F(OnvifWall, ServicesWithoutAddressAnswerNoSupport) {
  CDeviceIOOnvif io;
  CReplayOnvif replay;
  CReceiverOnvif receiver;
  CDisplayOnvif display;
  std::list<std::string> tokens;
  std::string text = "keep";
  std::list<COnvifPaneLayoutInfo> panes;
  EXPECT_EQ(io.getSerialInfoList(tokens), -1);
  EXPECT_EQ(replay.getReplayUrl("R1", 0, 2, text), -1);
  EXPECT_EQ(receiver.deleteReceiver("R1"), -1);
  EXPECT_EQ(display.getLayout("VO1", panes), -1);
  EXPECT_EQ(text, "keep");
  EXPECT_TRUE(sim_->journal().empty());
}

TEST_F(OnvifWall, DigitalInputsAndSerialPorts) {
  const std::string longToken(70, 'd');
  sim_->config(
      "{\"digital_inputs\": [" + jsonText(longToken) + ", null, \"DI_2\"], " +
      R"("serial_ports": [{"token": "S1", "type": "RS232"}, {"token": null, "type": "RS232"},
                   {"token": "S3", "type": "RS485HalfDuplex"}, {"token": "S4", "type": "Generic"}]})");
  CAlarmInputFindHandle inputs;
  ASSERT_EQ(io_.getAlarmInputInfo(inputs), 0);
  ASSERT_EQ(inputs.alarmInputs.size(), 2u);
  EXPECT_EQ(std::string(inputs.alarmInputs.front().szName), longToken.substr(0, 63));
  EXPECT_STREQ(inputs.alarmInputs.back().szName, "DI_2");

  std::list<std::string> ports;
  ASSERT_EQ(io_.getSerialInfoList(ports), 0);
  EXPECT_EQ(ports, (std::list<std::string>{"S1", "S3", "S4"}));
  struct {
    const char *token;
    int type;
  } types[] = {{"S1", 0}, {"S3", 3}, {"S4", 5}};
  for (const auto &t : types) {
    int32_t type = -1;
    ASSERT_EQ(io_.getSerialCfgInfo(t.token, type), 0) << t.token;
    EXPECT_EQ(type, t.type) << t.token;
  }
  sim_->config(R"({"replies": {"GetSerialPortConfiguration": ""}})");
  int32_t kept = 9;
  ASSERT_EQ(io_.getSerialCfgInfo("S1", kept), 0);
  EXPECT_EQ(kept, 9);
}

TEST_F(OnvifWall, VideoOutputsAndTheirConfiguration) {
  const std::string caps = "<tt:Capability><tt:Panes>1,4,9</tt:Panes></tt:Capability>";
  sim_->config(R"({"video_outputs": [{"token": "VO1", "ext": null},
                   {"token": "VO2", "ext": )" +
               jsonText(caps) + R"(}, {"token": "VO3", "ext": null}],
                   "video_output_cfgs": {
                     "VO1": {"token": "VOC_1", "name": "wall", "use": 3, "output": "Other",
                             "ext": "<tt:SupportStandard>5</tt:SupportStandard>"},
                     "VO2": {"name": "plain", "use": 1, "output": "VO2", "ext": null}}})");
  std::list<std::string> tokens;
  std::list<std::string> texts;
  ASSERT_EQ(io_.getVideoOutput(tokens, texts), 0);
  EXPECT_EQ(tokens, (std::list<std::string>{"VO1", "VO2", "VO3"}));
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(compact(texts.front()), caps);

  std::string ext = "unchanged";
  ASSERT_EQ(io_.getVideoOutputCfg("VO2", ext), 0);
  EXPECT_EQ(ext, "unchanged");
  ASSERT_EQ(io_.getVideoOutputCfg("VO1", ext), 0);
  EXPECT_EQ(ext, "<tt:SupportStandard>5</tt:SupportStandard>");

  ASSERT_EQ(io_.setVideoOutputCfg("VO1", "<tt:SupportStandard>11</tt:SupportStandard>"), 0);
  EXPECT_NE(sent("SetVideoOutputConfiguration")
                .find("<tmd:Configuration token=\"VOC_1\"><tt:Name>wall</tt:Name><tt:UseCount>3"
                      "</tt:UseCount><tt:OutputToken>VO1</tt:OutputToken><tt:SupportStandard>11"
                      "</tt:SupportStandard></tmd:Configuration><tmd:ForcePersistence>true"
                      "</tmd:ForcePersistence>"),
            std::string::npos)
      << sent("SetVideoOutputConfiguration");
}

TEST_F(OnvifWall, VideoOutputWriteNeedsAReadableConfiguration) {
  struct Case {
    const char *name;
    std::string config;
    int rc;
  } cases[] = {
      {"read refused", R"({"faults": {"GetVideoOutputConfiguration": "InvalidArgVal"}})", 102},
      {"read without configuration", R"({"replies": {"GetVideoOutputConfiguration": ""}})", -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    sim_->reset();
    sim_->config(c.config);
    EXPECT_EQ(io_.setVideoOutputCfg("VideoOutput_1", "<tt:SupportStandard>1</tt:SupportStandard>"),
              c.rc);
    EXPECT_EQ(count("GetVideoOutputConfiguration"), 1u);
    EXPECT_EQ(count("SetVideoOutputConfiguration"), 0u);
  }
}

// Extension texts are written into the request as they stand: only one
// well-formed element with declared prefixes goes out.
TEST_F(OnvifWall, ExtensionsThatAreNotOneElementAreRefusedUnsent) {
  const char *bad[] = {
      "<tt:A>1</tt:A><tt:B>2</tt:B>",
      "plain text",
      "<tt:Open>",
      "</tt:Configuration><tt:Injected/>",
      "<vendor:X>1</vendor:X>",
      "<!DOCTYPE x [<!ENTITY e \"e\">]><tt:X>&e;</tt:X>",
  };
  for (const char *text : bad) {
    SCOPED_TRACE(text);
    sim_->reset();
    EXPECT_EQ(io_.setVideoOutputCfg("VideoOutput_1", text), 102);
    COnvifReceiverCfg cfg;
    cfg.token = "Receiver_1";
    cfg.extension = text;
    EXPECT_EQ(receiver_.setReceiverCfg(cfg), 102);
    EXPECT_TRUE(sim_->journal().empty());
  }
  ASSERT_EQ(
      io_.setVideoOutputCfg("VideoOutput_1", "<v:Std xmlns:v=\"urn:vendor\"><v:N>3</v:N></v:Std>"),
      0);
  EXPECT_NE(sent("SetVideoOutputConfiguration").find("<v:N>3</v:N>"), std::string::npos);
}

TEST_F(OnvifWall, ReplayAddressAndTransport) {
  struct Case {
    int protocol;
    const char *sent;
  } cases[] = {{0, "UDP"}, {1, "RTSP"}, {2, "RTSP"}, {3, "HTTP"}, {9, "RTSP"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.protocol);
    std::string uri;
    ASSERT_EQ(replay_.getReplayUrl("Rec 1", 77, c.protocol, uri), 0);
    EXPECT_EQ(uri, "rtsp://127.0.0.3:554/replay/Rec 1");
    const std::string body = sent("GetReplayUri");
    EXPECT_NE(body.find(std::string("<trp:StreamSetup><tt:Stream>RTP-Unicast</tt:Stream>"
                                    "<tt:Transport><tt:Protocol>") +
                        c.sent +
                        "</tt:Protocol></tt:Transport></trp:StreamSetup>"
                        "<trp:RecordingToken>Rec 1</trp:RecordingToken>"),
              std::string::npos)
        << body;
    EXPECT_EQ(body.find("Tunnel"), std::string::npos);
  }
  std::string uri = "old";
  ASSERT_EQ(replay_.getReplayUrl("", 0, 2, uri), 0);
  EXPECT_NE(sent("GetReplayUri").find("<trp:RecordingToken/>"), std::string::npos);
  sim_->config(R"({"replies": {"GetReplayUri": ""}})");
  uri = "old";
  EXPECT_EQ(replay_.getReplayUrl("R", 0, 2, uri), -1);
  EXPECT_EQ(uri, "old");
  sim_->config(R"({"faults": {"GetReplayUri": "NotAuthorized"}})");
  EXPECT_EQ(replay_.getReplayUrl("R", 0, 2, uri), 11201);
}

TEST_F(OnvifWall, ReceiverConfiguredReadAndDeleted) {
  COnvifReceiverCfg cfg;
  cfg.token = "Receiver_1";
  cfg.mode = 1;
  cfg.streamType = 0;
  cfg.protocol = 2;
  cfg.mediaUri = "rtsp://127.0.0.1:554/live";
  cfg.extension = "<tt:Pane>3</tt:Pane>";
  ASSERT_EQ(receiver_.setReceiverCfg(cfg), 0);
  EXPECT_NE(sent("ConfigureReceiver")
                .find("<trv:ReceiverToken>Receiver_1</trv:ReceiverToken><trv:Configuration>"
                      "<tt:Mode>AlwaysConnect</tt:Mode><tt:MediaUri>rtsp://127.0.0.1:554/live"
                      "</tt:MediaUri><tt:StreamSetup><tt:Stream>RTP-Unicast</tt:Stream>"
                      "<tt:Transport><tt:Protocol>RTSP</tt:Protocol></tt:Transport>"
                      "</tt:StreamSetup><tt:Pane>3</tt:Pane></trv:Configuration>"),
            std::string::npos)
      << sent("ConfigureReceiver");

  COnvifReceiverCfg back;
  back.token = "Receiver_1";
  back.extension = "mine";
  ASSERT_EQ(receiver_.getReceiver(back), 0);
  EXPECT_EQ(back.mode, 1);
  EXPECT_EQ(back.mediaUri, "rtsp://127.0.0.1:554/live");
  EXPECT_EQ(back.streamType, 0);
  EXPECT_EQ(back.protocol, 2);
  EXPECT_EQ(back.extension, "mine");

  cfg.extension.clear();
  cfg.mediaUri.clear();
  ASSERT_EQ(receiver_.setReceiverCfg(cfg), 0);
  EXPECT_NE(sent("ConfigureReceiver")
                .find("<tt:MediaUri/><tt:StreamSetup><tt:Stream>RTP-Unicast</tt:Stream>"
                      "<tt:Transport><tt:Protocol>RTSP</tt:Protocol></tt:Transport>"
                      "</tt:StreamSetup></trv:Configuration>"),
            std::string::npos)
      << sent("ConfigureReceiver");

  ASSERT_EQ(receiver_.deleteReceiver("Receiver_1"), 0);
  EXPECT_EQ(receiver_.getReceiver(back), 102);
  sim_->config(R"({"replies": {"GetReceiver": ""}})");
  back.mediaUri = "kept";
  ASSERT_EQ(receiver_.getReceiver(back), 0);
  EXPECT_EQ(back.mediaUri, "kept");
}

TEST_F(OnvifWall, FourPaneLayoutRoundTrips) {
  std::list<COnvifPaneLayoutInfo> panes;
  for (int i = 0; i < 4; ++i) {
    COnvifPaneLayoutInfo p;
    p.paneToken = "Pane_" + std::to_string(i);
    p.right = 1;
    p.bottom = 1;
    panes.push_back(p);
  }
  ASSERT_EQ(display_.setLayout("VO1", panes), 0);
  EXPECT_NE(sent("SetLayout")
                .find("<tls:Layout><tt:PaneLayout><tt:Pane>Pane_0</tt:Pane><tt:Area bottom=\"1\" "
                      "top=\"0\" right=\"1\" left=\"0\"/></tt:PaneLayout>"),
            std::string::npos)
      << sent("SetLayout");
  std::list<COnvifPaneLayoutInfo> back(1);
  ASSERT_EQ(display_.getLayout("VO1", back), 0);
  ASSERT_EQ(back.size(), 5u);
  back.pop_front();
  auto it = back.begin();
  for (const COnvifPaneLayoutInfo &p : panes) {
    EXPECT_EQ(it->paneToken, p.paneToken);
    EXPECT_EQ(std::tie(it->left, it->top, it->right, it->bottom),
              std::tie(p.left, p.top, p.right, p.bottom));
    ++it;
  }

  ASSERT_EQ(display_.setLayout("VO2", std::list<COnvifPaneLayoutInfo>(3)), 0);
  const std::string empty =
      "<tt:PaneLayout><tt:Pane/><tt:Area bottom=\"0\" top=\"0\" right=\"0\" "
      "left=\"0\"/></tt:PaneLayout>";
  EXPECT_NE(sent("SetLayout").find("<tls:Layout>" + empty + empty + empty + "</tls:Layout>"),
            std::string::npos)
      << sent("SetLayout");
  ASSERT_EQ(display_.setLayout("VO3", {}), 0);
  EXPECT_NE(sent("SetLayout").find("<tls:Layout/>"), std::string::npos) << sent("SetLayout");
}

TEST_F(OnvifWall, LayoutCoordinatesAndPaneReceivers) {
  sim_->config(R"({"layouts": {"VO1": [
                     {"pane": "A", "area": [-0.5, 0.5, 0.99, -1.0]},
                     {"pane": "B", "area": [1.9, -1.9, 3, 4]},
                     {"pane": "C", "area": null},
                     {"pane": "D", "area": ["NaN", 1e20, -1e20, "INF"]}]},
                   "pane_receivers": {"VO1/A": "Receiver_7", "VO1/C": null}})");
  std::list<COnvifPaneLayoutInfo> panes;
  ASSERT_EQ(display_.getLayout("VO1", panes), 0);
  ASSERT_EQ(panes.size(), 4u);
  const COnvifPaneLayoutInfo &a = panes.front();
  EXPECT_EQ(std::tie(a.left, a.top, a.right, a.bottom), std::make_tuple(0, 0, 0, -1));
  const COnvifPaneLayoutInfo &b = *std::next(panes.begin());
  EXPECT_EQ(std::tie(b.left, b.top, b.right, b.bottom), std::make_tuple(1, -1, 3, 4));
  // Coordinates no integer holds are clamped, never converted blindly.
  const COnvifPaneLayoutInfo &d = panes.back();
  EXPECT_EQ(std::tie(d.left, d.top, d.right, d.bottom),
            std::make_tuple(0, 2000000000, -2000000000, 0));
  const COnvifPaneLayoutInfo &c = *std::next(panes.begin(), 2);
  EXPECT_EQ(c.paneToken, "C");
  EXPECT_EQ(std::tie(c.left, c.top, c.right, c.bottom), std::make_tuple(0, 0, 0, 0));

  std::list<COnvifPaneLayoutInfo> none;
  ASSERT_EQ(display_.getLayout("VO9", none), 0);
  EXPECT_TRUE(none.empty());

  std::string receiver = "old";
  ASSERT_EQ(display_.getPaneCfg("VO1", "C", receiver), 0);
  EXPECT_EQ(receiver, "old");
  ASSERT_EQ(display_.getPaneCfg("VO1", "A", receiver), 0);
  EXPECT_EQ(receiver, "Receiver_7");
  receiver = "old";
  EXPECT_EQ(display_.getPaneCfg("VO1", "Z", receiver), 102);
  EXPECT_EQ(receiver, "old");
}

}  // namespace
}  // namespace ns_RirIRE
