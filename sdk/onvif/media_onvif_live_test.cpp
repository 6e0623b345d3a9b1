// A stream address from GetStreamUri opens in ffprobe: the simulated device
// points at GStreamer's RTSP server (tools/rtsp_server.py) and the address
// the media service returns is played as is.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "sdk/onvif/media_onvif.h"
#include "sdk/onvif/onvif_sim_test_support.h"
#include "testsupport/peer_process.h"

namespace ns_RirIRE {
namespace {

TEST(OnvifMediaLive, StreamAddressOpensInFfprobe) {
  testsupport::PeerProcess rtsp;
  ASSERT_TRUE(
      rtsp.start({"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py"}));
  const int rtspPort = rtsp.waitPort();
  ASSERT_GT(rtspPort, 0);
  onvif_test::OnvifSim sim;
  ASSERT_TRUE(sim.start());
  const std::string base = "rtsp://127.0.0.1:" + std::to_string(rtspPort);
  CMediaOnvif media;
  media.setLoginInfo(sim.loginInfo());
  media.setMediaUrl(sim.url("/onvif/media_service"));
  const struct {
    const char *mount;
    const char *codec;
  } cases[] = {{"/h264", "h264"}, {"/h265", "hevc"}};
  for (const auto &c : cases) {
    const std::string mount = c.mount;
    sim.config("{\"stream_uri\": \"" + base + mount + "\"}");
    std::string uri;
    ASSERT_EQ(media.getStreamUrl("Profile_1", 0, 0, uri), 0);
    ASSERT_EQ(uri, base + mount);
    std::string out;
    EXPECT_EQ(testsupport::runToEnd({"/usr/bin/ffprobe", "-v", "error", "-rtsp_transport", "tcp",
                                     "-show_entries", "stream=codec_name", "-of", "csv=p=0", uri},
                                    std::chrono::seconds(30), &out),
              0);
    EXPECT_NE(out.find(c.codec), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace ns_RirIRE
