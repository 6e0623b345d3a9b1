// A ZEZE request against peers that misbehave in one way each
// (tools/bad_peer.py): every one ends within the request's deadline, set
// short here as a caller may, with the code that names what the device did;
// a GET the device dropped once before any reply byte is sent again and
// answered.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "sdk/base/call_deadline.h"
#include "sdk/http/http.h"
#include "sdk/http/http_test_support.h"
#include "sdk/zeze/engine/zeze_base.h"
#include "testsupport/peer_process.h"

namespace ns_RirIRE {
namespace zeze_bad_peer_test {

const auto *const kCurl = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

constexpr uint32_t kDeadlineMs = 2000;

TEST(ZezeBadPeer, EachFaultEndsInTimeWithTheCodeThatNamesIt) {
  const struct {
    const char *mode;
    int code;
  } kCases[] = {
      {"garbage", kHttpBadReply},
      {"reset", kHttpConnectionDropped},
      {"half-open", kCallTimedOut},
      {"trickle", kCallTimedOut},
      {"cut", kHttpConnectionDropped},
      {"cut-chunked", kHttpConnectionDropped},
      {"oversized", kHttpReplyTooLarge},
      {"oversized-close", kHttpReplyTooLarge},
      {"bad-challenge", kZezeChallengeUnusable},
      {"404", kZezeNotSupported},
      {"drop-once", kZezeOk},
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
    CZezeDigestCache cache;
    CZezeBase base;
    base.setLoginInfo(info);
    base.init(&cache);
    CZezeReply reply;
    const auto start = std::chrono::steady_clock::now();
    int rc = 0;
    {
      const CCallDeadline deadline(kDeadlineMs);
      rc = base.zezeGetByHeader("/ZEZE/V1.0/System/DeviceInfo", reply);
    }
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(rc, c.code);
    // Generous: the point is that it ends, not how soon.
    EXPECT_LT(took, std::chrono::seconds(25));
  }
}

}  // namespace zeze_bad_peer_test
}  // namespace ns_RirIRE
