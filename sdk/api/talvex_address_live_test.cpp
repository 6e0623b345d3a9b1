// Addresses the SDK hands out open as streams: the simulated device points
// its stream addresses at GStreamer's RTSP server (tools/rtsp_server.py), the
// built addresses are served by tools/rtsp_mount_server.py, and ffprobe
// opens each one.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sdk/api/talvex_test_support.h"
#include "sdk/http/http_test_support.h"
#include "testsupport/peer_process.h"

using namespace ns_RirIRE;
using namespace ns_RirIRE::talvex_test;

namespace {

// The codec names ffprobe finds in `url` (over TCP), one per line.
std::string Probe(const std::string &url) {
  std::string out;
  testsupport::runToEnd({"/usr/bin/ffprobe", "-v", "error", "-rtsp_transport", "tcp",
                         "-show_entries", "stream=codec_name", "-of", "csv=p=0", url},
                        std::chrono::seconds(30), &out);
  return out;
}

int StartPeer(testsupport::PeerProcess &peer, std::vector<std::string> argv) {
  return peer.start(argv) ? peer.waitPort() : 0;
}

class AddressLive : public SimSuite {
 protected:
  testsupport::PeerProcess rtsp_;
};

TEST_F(AddressLive, DeviceAddressesOpenInFfprobe) {
  const int port = StartPeer(
      rtsp_, {"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py"});
  ASSERT_GT(port, 0);
  // Whatever path the device appends lands in the query of the served mount.
  sim_.config(R"({"live_rsa": "refuse", "stream_base": "rtsp://127.0.0.1:)" + std::to_string(port) +
              R"(/h264?from="})");
  tagTALVEXPreviewInfo preview{};
  preview.dwChannelID = 1;
  char url[260] = {};
  ASSERT_TRUE(TALVEX_GetStreamUrl_V30(handle(), &preview, url, nullptr, nullptr))
      << TALVEX_GetLastError();
  EXPECT_NE(Probe(url).find("h264"), std::string::npos) << url;

  char replay[260] = {};
  ASSERT_TRUE(TALVEX_GetReplayUrl(handle(), 1, 0, replay)) << TALVEX_GetLastError();
  EXPECT_NE(Probe(replay).find("h264"), std::string::npos) << replay;
}

TEST_F(AddressLive, BuiltAddressesOpenInFfprobe) {
  const int port = StartPeer(
      rtsp_, {"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_mount_server.py",
              "--mount", "/media/video1=/h264", "--mount", "/unicast/c1/s0/live=/h265"});
  ASSERT_GT(port, 0);
  struct Case {
    uint32_t type;
    const char *codec;
  };
  for (const Case &c : {Case{1, "h264"}, Case{101, "hevc"}}) {
    auto dev = OfflineDevice("127.0.0.1", c.type, 1, static_cast<uint32_t>(port));
    tagTALVEXStreamUrlInfo info{};
    info.udwChannelID = 1;
    char url[260] = {};
    ASSERT_TRUE(TALVEX_StitchingStreamUrl(dev->handle(), &info, url)) << TALVEX_GetLastError();
    EXPECT_NE(Probe(url).find(c.codec), std::string::npos) << url;
  }
}

}  // namespace
