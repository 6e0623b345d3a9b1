// The media service object against tools/onvif_sim.py: profiles through Media
// and Media2, stream and snapshot addresses, sources and the video encoder
// configuration.
#include "sdk/onvif/media_onvif.h"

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

class OnvifMedia : public ::testing::Test {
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
    media_.setLoginInfo(sim_->loginInfo());
    media_.setMediaUrl(sim_->url("/onvif/media_service"));
    media_.setMedia2Url(sim_->url("/onvif/media2_service"));
  }
  void reply(const std::string &op, const std::string &xml) {
    sim_->config("{\"replies\": {\"" + op + "\": " + jsonText(xml) + "}}");
  }
  static OnvifSim *sim_;
  CMediaOnvif media_;
};
OnvifSim *OnvifMedia::sim_ = nullptr;

TEST_F(OnvifMedia, MediaProfilesAppendAndKeepUnfixedOnes) {
  sim_->config(R"({"profiles": [
      {"token": "P1", "name": "main", "fixed": true, "encoding": "H264", "encoding2": "H264",
       "width": 1920, "height": 1080, "fps": 25, "fps2": 25, "bitrate": 4096, "gov": 50,
       "encoder": "E1"},
      {"token": "P2", "name": "sub", "fixed": false, "encoding": "JPEG", "encoding2": "JPEG",
       "width": 640, "height": 360, "fps": -1, "fps2": 1, "bitrate": 512, "gov": 1,
       "encoder": "E2"},
      {"token": "P3", "name": "third", "fixed": null, "encoding": "MPEG4", "encoding2": "H264",
       "width": 320, "height": 240, "fps": 5, "fps2": 5, "bitrate": 128, "gov": 1,
       "encoder": "E3"}]})");
  std::list<COnvifMediaProfile> profiles(2);
  ASSERT_EQ(media_.getProfiles(profiles), 0);
  ASSERT_EQ(profiles.size(), 5u);
  auto it = std::next(profiles.begin(), 2);
  EXPECT_EQ(it->token, "P1");
  EXPECT_EQ(it->name, "main");
  EXPECT_EQ(it->fixed, 1);
  EXPECT_EQ(it->videoEncoder.token, "E1");
  EXPECT_EQ(it->videoEncoder.encoding, 2);
  EXPECT_EQ(it->videoEncoder.width, 1920);
  EXPECT_EQ(it->videoEncoder.height, 1080);
  EXPECT_EQ(it->videoEncoder.frameRateLimit, 25);
  EXPECT_EQ(it->videoEncoder.bitrateLimit, 4096);
  EXPECT_EQ(it->videoSource.sourceToken, "VideoSource_1");
  EXPECT_EQ(it->ptz.nodeToken, "Node_1");
  EXPECT_EQ(it->audioSource.token, "");
  ++it;
  EXPECT_EQ(it->fixed, 0);
  EXPECT_EQ(it->videoEncoder.encoding, 0);
  EXPECT_EQ(it->videoEncoder.frameRateLimit, 0);
  ++it;
  // No fixed attribute: still listed, not fixed.
  EXPECT_EQ(it->token, "P3");
  EXPECT_EQ(it->fixed, 0);
  EXPECT_EQ(it->videoEncoder.encoding, 1);
}

TEST_F(OnvifMedia, Media2ProfilesMapEncodingsAndFrameRates) {
  std::list<COnvifMediaProfile> profiles;
  ASSERT_EQ(media_.getMedia2Profiles(profiles), 0);
  ASSERT_EQ(profiles.size(), 2u);
  const COnvifMediaProfile &main = profiles.front();
  EXPECT_EQ(main.token, "Profile_1");
  EXPECT_EQ(main.fixed, 1);
  EXPECT_EQ(main.videoEncoder.encoding, 3);
  EXPECT_EQ(main.videoEncoder.frameRateLimit, 25);
  EXPECT_EQ(main.videoEncoder.width, 1920);
  EXPECT_EQ(main.audioEncoder.encoding, 2);
  EXPECT_EQ(main.videoSource.token, "VSC_1");
  EXPECT_EQ(profiles.back().videoEncoder.encoding, 2);
  EXPECT_EQ(profiles.back().videoEncoder.frameRateLimit, 0);
  EXPECT_NE(sim_->lastBody("Media2GetProfiles").find(">All<"), std::string::npos);
}

TEST_F(OnvifMedia, WithoutMedia2NothingIsSent) {
  media_.setMedia2Url("");
  std::list<COnvifMediaProfile> profiles;
  EXPECT_EQ(media_.getMedia2Profiles(profiles), -1);
  std::list<COnvifVideoEncodeCfg> cfgs;
  EXPECT_EQ(media_.getVideoEncoderCfgTr2("", cfgs), -1);
  EXPECT_TRUE(sim_->journal().empty());
  ASSERT_EQ(media_.getProfiles(profiles), 0);
  EXPECT_EQ(profiles.size(), 2u);
}

TEST_F(OnvifMedia, StreamAddressTransports) {
  const struct {
    int transport;
    const char *sent;
  } cases[] = {{0, "RTSP"}, {255, "RTSP"}, {1, "UDP"}, {2, "TCP"}, {3, "RTSP"}, {4, "HTTP"}};
  for (const auto &c : cases) {
    std::string uri;
    ASSERT_EQ(media_.getStreamUrl("Profile_1", 0, c.transport, uri), 0);
    EXPECT_EQ(uri, "rtsp://127.0.0.3:554/h264");
    const std::string body = sim_->lastBody("GetStreamUri");
    EXPECT_NE(body.find(std::string("Protocol>") + c.sent + "<"), std::string::npos) << body;
    EXPECT_NE(body.find("Stream>RTP-Unicast<"), std::string::npos) << body;
    EXPECT_NE(body.find("ProfileToken>Profile_1<"), std::string::npos) << body;
  }
  std::string uri = "kept";
  reply("GetStreamUri",
        "<trt:MediaUri><tt:InvalidAfterConnect>false</tt:InvalidAfterConnect>"
        "<tt:InvalidAfterReboot>false</tt:InvalidAfterReboot><tt:Timeout>PT0S"
        "</tt:Timeout></trt:MediaUri>");
  EXPECT_EQ(media_.getStreamUrl("Profile_1", 0, 0, uri), 0);
  EXPECT_EQ(uri, "kept");
  reply("GetStreamUri", "");
  EXPECT_EQ(media_.getStreamUrl("Profile_1", 0, 0, uri), -1);
  sim_->config(R"({"faults": {"GetStreamUri": "NoProfile"}})");
  EXPECT_EQ(media_.getStreamUrl("nope", 0, 0, uri), 102);
  EXPECT_EQ(uri, "kept");
}

TEST_F(OnvifMedia, SnapshotAndSynchronizationPoint) {
  std::string uri;
  ASSERT_EQ(media_.getSnapshotUrl("Profile_1", uri), 0);
  EXPECT_EQ(uri, "http://127.0.0.3/snapshot.jpg");
  sim_->config(R"({"snapshot_uri": ""})");
  EXPECT_EQ(media_.getSnapshotUrl("Profile_1", uri), 102);
  EXPECT_EQ(media_.setSynchronizationPoint("Profile_1"), 0);
  EXPECT_NE(sim_->lastBody("SetSynchronizationPoint").find("Profile_1"), std::string::npos);
}

TEST_F(OnvifMedia, SourceTokensSkipThoseWithout) {
  reply("GetVideoSources",
        "<trt:VideoSources token=\"a\"/><trt:VideoSources/><trt:VideoSources token=\"b\"/>"
        "<trt:VideoSources token=\"c\"/>");
  std::list<std::string> tokens = {"old"};
  ASSERT_EQ(media_.getVideoSources(tokens), 0);
  EXPECT_EQ(tokens, (std::list<std::string>{"old", "a", "b", "c"}));
  std::list<std::string> audio, outputs;
  ASSERT_EQ(media_.getAudioSources(audio), 0);
  ASSERT_EQ(media_.getAudioList(outputs), 0);
  EXPECT_EQ(audio, std::list<std::string>{"AudioSource_1"});
  EXPECT_EQ(outputs, std::list<std::string>{"AudioOutput_1"});
  reply("GetVideoSources", "");
  ASSERT_EQ(media_.getVideoSources(tokens), 0);
  EXPECT_EQ(tokens.size(), 4u);

  std::list<tagTALVEXFishEyeInfo> cfgs;
  ASSERT_EQ(media_.getVideoSourceConfigurations(cfgs), 0);
  ASSERT_EQ(cfgs.size(), 1u);
  EXPECT_EQ(cfgs.front().viewMode, "tt:Fisheye");
  EXPECT_EQ(cfgs.front().sourceToken, "VideoSource_1");
}

TEST_F(OnvifMedia, Media2EncoderConfigurations) {
  std::list<COnvifVideoEncodeCfg> cfgs;
  ASSERT_EQ(media_.getVideoEncoderCfgTr2("", cfgs), 0);
  ASSERT_EQ(cfgs.size(), 2u);
  EXPECT_EQ(sim_->lastBody("Media2GetVideoEncoderConfigurations").find("ConfigurationToken"),
            std::string::npos);
  EXPECT_EQ(cfgs.front().encoding, 3);
  EXPECT_EQ(cfgs.front().govLength, 50);
  EXPECT_EQ(cfgs.front().frameRateLimit, 25);
  EXPECT_FLOAT_EQ(cfgs.front().quality, 3.5f);
  ASSERT_EQ(media_.getVideoEncoderCfgTr2("VideoEncoder_2", cfgs), 0);
  ASSERT_EQ(cfgs.size(), 3u);
  EXPECT_EQ(cfgs.back().token, "VideoEncoder_2");
}

TEST_F(OnvifMedia, EncoderConfigurationRead) {
  COnvifVideoEncodeCfg cfg;
  ASSERT_EQ(media_.getVideoEncoderCfg("VideoEncoder_1", cfg), 0);
  EXPECT_EQ(cfg.encoding, 2);
  EXPECT_EQ(cfg.width, 1920);
  EXPECT_EQ(cfg.frameRateLimit, 25);
  EXPECT_EQ(cfg.govLength, 50);
  EXPECT_FLOAT_EQ(cfg.quality, 4.0f);
  sim_->config(R"({"encoders": {"J": {"name": "j", "encoding": "JPEG", "width": 1, "height": 1,
      "quality": 1, "fps": -5, "interval": 1, "bitrate": 1, "gov": 9, "profile": "x"}}})");
  ASSERT_EQ(media_.getVideoEncoderCfg("J", cfg), 0);
  EXPECT_EQ(cfg.encoding, 0);
  EXPECT_EQ(cfg.govLength, 0);
  EXPECT_EQ(cfg.frameRateLimit, 0);
}

TEST_F(OnvifMedia, EncoderOptionsAreBounded) {
  COnvifVideoEncoderOptions options;
  options.mpeg4.resolutionNum = 7;
  options.jpeg.govLengthRange = {3, 4};
  ASSERT_EQ(media_.getVideoEncoderCfgOptions("VideoEncoder_1", options), 0);
  EXPECT_EQ(options.h264.resolutionNum, 32);
  EXPECT_EQ(options.h264.resolutions[31].min, 160 + 16 * 31);
  EXPECT_EQ(options.h264.resolutions[31].max, 90 + 9 * 31);
  EXPECT_EQ(options.h264.bitrateRange.min, 64);
  EXPECT_EQ(options.h264.bitrateRange.max, 16384);
  EXPECT_EQ(options.h264.govLengthRange.max, 300);
  EXPECT_EQ(options.jpeg.resolutionNum, 32);
  EXPECT_EQ(options.jpeg.bitrateRange.min, 1);
  EXPECT_EQ(options.jpeg.bitrateRange.max, 24576);
  EXPECT_EQ(options.jpeg.govLengthRange.min, 3);
  EXPECT_EQ(options.mpeg4.resolutionNum, 7);
  EXPECT_EQ(options.qualityRange.max, 6);
}

TEST_F(OnvifMedia, EncoderWriteEchoesTheDevicesElements) {
  COnvifVideoEncodeCfg cfg;
  ASSERT_EQ(media_.getVideoEncoderCfg("VideoEncoder_1", cfg), 0);
  cfg.govLength = 25;
  cfg.frameRateLimit = 12;
  cfg.bitrateLimit = 2048;
  ASSERT_EQ(media_.setVideoEncoderCfg("VideoEncoder_1", cfg), 0);
  std::string body = sim_->lastBody("SetVideoEncoderConfiguration");
  // The device's profile stays; only the GOP length changes.
  EXPECT_NE(body.find("H264Profile>High<"), std::string::npos) << body;
  EXPECT_NE(body.find("GovLength>25<"), std::string::npos) << body;
  EXPECT_NE(body.find("FrameRateLimit>12<"), std::string::npos) << body;
  EXPECT_NE(body.find("BitrateLimit>2048<"), std::string::npos) << body;
  EXPECT_NE(body.find("239.0.0.9"), std::string::npos) << body;
  EXPECT_NE(body.find("SessionTimeout>"), std::string::npos) << body;
  EXPECT_NE(body.find("Vendor>x<"), std::string::npos) << body;
  EXPECT_NE(body.find("ForcePersistence>true<"), std::string::npos) << body;
  EXPECT_NE(body.find("Name>enc1<"), std::string::npos) << body;

  cfg.govLength = 0;
  ASSERT_EQ(media_.setVideoEncoderCfg("VideoEncoder_1", cfg), 0);
  body = sim_->lastBody("SetVideoEncoderConfiguration");
  EXPECT_NE(body.find("GovLength>50<"), std::string::npos) << body;

  reply("GetVideoEncoderConfiguration", "");
  const size_t before = sim_->journal().size();
  EXPECT_EQ(media_.setVideoEncoderCfg("VideoEncoder_1", cfg), -1);
  const auto journal = sim_->journal();
  ASSERT_EQ(journal.size(), before + 1);
  EXPECT_EQ(journal.back().op, "GetVideoEncoderConfiguration");
}

}  // namespace
}  // namespace ns_RirIRE
