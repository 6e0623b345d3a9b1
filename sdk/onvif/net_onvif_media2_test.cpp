// The ONVIF device object against tools/onvif_sim.py as a camera with only
// Media2, the transport its stream address is asked for, and the maker's
// own requests on another maker's camera, asked once per device object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/onvif/net_onvif.h"
#include "sdk/onvif/onvif_sim_test_support.h"
#include "sdk/records/net_zeze_records.h"

namespace ns_RirIRE {
namespace {

using onvif_test::OnvifSimSuite;

class NetOnvifMedia2Only : public OnvifSimSuite<NetOnvifMedia2Only> {
 protected:
  // How many plain GETs of `path` the device got.
  int gets(const std::string &path) {
    int n = 0;
    for (const auto &e : sim_->journal()) n += e.op == "GET" && e.path == path ? 1 : 0;
    return n;
  }
  int32_t streamUrl(CNetOnvif &dev, int32_t linkMode, std::string &url) {
    tagTALVEXPreviewInfo preview{};
    preview.dwChannelID = 1;
    preview.dwStreamType = 0;
    preview.dwLinkMode = linkMode;
    std::string user, password;
    return dev.getLivingStreamUrl(&preview, url, user, password);
  }
};

// What a GetStreamUri request asked for, by its protocol element's text.
bool asks(const std::string &body, const std::string &protocol) {
  return body.find("Protocol>" + protocol + "</") != std::string::npos;
}

// Capabilities without Media: the services list gives Media2, the channels
// come from the Media2 profiles and the stream address from Media2, and no
// Media request is sent.
TEST_F(NetOnvifMedia2Only, LogsInAndHandsOutTheStream) {
  sim_->config(R"({"media2_only": true, "stream_uri": "rtsp://127.0.0.3:554/h264"})");
  CNetOnvif dev;
  ASSERT_EQ(dev.login(sim_->loginInfo(), 0, nullptr), 0);
  EXPECT_EQ(dev.getVideoChnNum(), 1);
  std::string token;
  ASSERT_EQ(dev.getProfileToken(1, 1, token), 0);
  EXPECT_EQ(token, "Profile_2");
  const struct {
    int32_t linkMode;
    const char *protocol;
  } cases[] = {{0, "RtspUnicast"}, {1, "RTSP"}};
  for (const auto &c : cases) {
    std::string url;
    ASSERT_EQ(streamUrl(dev, c.linkMode, url), 0) << c.linkMode;
    EXPECT_NE(url.find("/h264"), std::string::npos) << url;
    EXPECT_TRUE(asks(sim_->lastBody("Media2GetStreamUri"), c.protocol)) << c.linkMode;
  }
  for (const auto &e : sim_->journal()) {
    EXPECT_NE(e.path, "/onvif/media_service") << e.op;
  }
}

// Neither Media nor Media2: "not supported", and the log names the address
// and the port the requests went to.
TEST_F(NetOnvifMedia2Only, NoMediaServiceIsNotSupported) {
  sim_->config(R"({"media2_only": true, "replies": {"GetServices": )"
               R"("<tds:Service><tds:Namespace>http://www.onvif.org/ver10/device/wsdl)"
               R"(</tds:Namespace><tds:XAddr>http://127.0.0.3/onvif/device_service</tds:XAddr>)"
               R"(<tds:Version><tt:Major>2</tt:Major><tt:Minor>0</tt:Minor></tds:Version>)"
               R"(</tds:Service>"}})");
  CNetOnvif dev;
  testing::internal::CaptureStdout();
  const int32_t rc = dev.login(sim_->loginInfo(), 0, nullptr);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(rc, 203);
  const std::string where = "IP : 127.0.0.1, port : " + std::to_string(sim_->port);
  EXPECT_NE(log.find(where), std::string::npos) << log;
  EXPECT_EQ(log.find("port : 80,"), std::string::npos) << log;
}

// Media: the stream address is asked for the transport the session plays
// with (link mode 0 RTP over UDP, 1 inside the RTSP connection).
TEST_F(NetOnvifMedia2Only, MediaStreamUriAsksForThePlayedTransport) {
  sim_->config(R"({"media2": false})");
  CNetOnvif dev;
  ASSERT_EQ(dev.login(sim_->loginInfo(), 0, nullptr), 0);
  const struct {
    int32_t linkMode;
    const char *protocol;
  } cases[] = {{0, "UDP"}, {1, "RTSP"}};
  for (const auto &c : cases) {
    std::string url;
    ASSERT_EQ(streamUrl(dev, c.linkMode, url), 0) << c.linkMode;
    EXPECT_TRUE(asks(sim_->lastBody("GetStreamUri"), c.protocol))
        << c.linkMode << " " << sim_->lastBody("GetStreamUri");
  }
}

// Another maker's camera (no ZEZE): the key requests and the version page
// go out once over two logins of one device object, the way the flat login
// asks (key, login, key again); a new object asks again. The key's 404 says
// the port has no ZEZE: its channel list is never asked.
TEST_F(NetOnvifMedia2Only, MakerRequestsAskedOncePerDevice) {
  sim_->config(R"({"zeze": false})");
  const std::vector<std::string> paths = {"/ZEZE/V1.1/System/Security/RSA",
                                          "/ZEZE/V1.0/System/Security/RSA", "/Version.html",
                                          "/ZEZE/V1.0/Channels/System/ChannelDetailInfos"};
  auto loginTwice = [this](CNetOnvif &dev) {
    for (int round = 0; round < 2; ++round) {
      CLoginInfo info = sim_->loginInfo();
      dev.setLoginInfo(info);
      EXPECT_NE(dev.getRSAPublicKey(info), 0);
      ASSERT_EQ(dev.login(info, 1, nullptr), 0);
      EXPECT_NE(dev.getRSAPublicKey(info), 0);
      int32_t count = 4;
      tagTALVEXVideoChlDetailInfo list[4] = {};
      ASSERT_EQ(dev.queryVideoChlList(&count, list), 0);
      EXPECT_EQ(count, 1);
    }
  };
  {
    CNetOnvif dev;
    loginTwice(dev);
  }
  const std::string list = paths.back();
  for (const std::string &p : paths) EXPECT_EQ(gets(p), p == list ? 0 : 1) << p;
  CNetOnvif other;
  loginTwice(other);
  for (const std::string &p : paths) EXPECT_EQ(gets(p), p == list ? 0 : 2) << p;
}

// The maker's camera hands its key out: asked once, handed out every time.
TEST_F(NetOnvifMedia2Only, KeyAnswerIsKeptForTheDevice) {
  const std::string request = "GET /ZEZE/V1.1/System/Security/RSA";
  CNetOnvif dev;
  int afterFirst = 0;
  for (int round = 0; round < 2; ++round) {
    CLoginInfo info = sim_->loginInfo();
    dev.setLoginInfo(info);
    ASSERT_EQ(dev.getRSAPublicKey(info), 0);
    EXPECT_FALSE(info.m_strRSAPublicKeyN.empty());
    EXPECT_EQ(info.m_enAuthMode, 2);
    if (round == 0) afterFirst = sim_->zezeCount(request);
  }
  EXPECT_GT(afterFirst, 0);
  EXPECT_EQ(sim_->zezeCount(request), afterFirst);
}

}  // namespace
}  // namespace ns_RirIRE
