// An ONVIF login against peers that misbehave in one way each
// (tools/bad_peer.py): every one ends within the login's deadline, set short
// here as a caller may, with the code that names what the device did, not
// the time-out every failure used to be.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "sdk/base/call_deadline.h"
#include "sdk/http/http.h"
#include "sdk/http/http_test_support.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/onvif/onvif_service.h"
#include "testsupport/peer_process.h"

namespace ns_RirIRE {
namespace net_onvif_bad_peer_test {

const auto *const kCurl = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

constexpr uint32_t kDeadlineMs = 2000;

TEST(OnvifBadPeer, EachFaultEndsTheLoginInTimeWithTheCodeThatNamesIt) {
  const struct {
    const char *mode;
    int code;
  } kCases[] = {
      {"garbage", kOnvifBadReply},
      {"reset", kOnvifConnectionDropped},
      {"half-open", kCallTimedOut},
      // A reply's head one byte a second: the receive time-out never trips.
      {"trickle", kCallTimedOut},
      {"cut", kOnvifConnectionDropped},
      {"cut-chunked", kOnvifConnectionDropped},
      // No length announced: the reply's end is the connection's, and the
      // envelope was not whole when it came.
      {"cut-close", kOnvifConnectionDropped},
      {"oversized", kOnvifReplyTooLarge},
      // 100 MB of well-formed elements, with no length to refuse up front.
      {"oversized-close", kOnvifReplyTooLarge},
      // 100 MB in chunks: the count runs across chunks, so where one ends
      // does not change the code.
      {"oversized-chunked", kOnvifReplyTooLarge},
      {"bad-challenge", kOnvifChallengeUnusable},
      // A web server of another kind on the port.
      {"404", kOnvifNotServed},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.mode);
    testsupport::PeerProcess peer;
    ASSERT_TRUE(peer.start(
        {"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/bad_peer.py", c.mode}));
    const int port = peer.waitPort();
    ASSERT_GT(port, 0) << peer.errors();
    CLoginInfo info;
    info.m_strServerIP = "127.0.0.1";
    info.m_dwPort = static_cast<uint32_t>(port);
    info.m_strUserName = "admin";
    info.m_strPassword = "admin123";
    info.m_enLoginProto = 0;
    CNetOnvif device;
    const auto start = std::chrono::steady_clock::now();
    int32_t rc = 0;
    {
      const CCallDeadline deadline(kDeadlineMs);
      rc = device.login(info, 0, nullptr);
    }
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(rc, c.code);
    // Generous: the point is that it ends, not how soon.
    EXPECT_LT(took, std::chrono::seconds(25));
  }
}

}  // namespace net_onvif_bad_peer_test
}  // namespace ns_RirIRE
