// The HTTP clients (the request helpers and the ZEZE challenge round) and
// the RTSP client answer a Basic-only challenge alike: only where the process
// allows Basic in clear or the device's owner gave this device the leave, and
// never to a peer that offered Digest before, leave or not.
#include <gtest/gtest.h>

#include <string>

#include "player/rtsp/rm_core.h"
#include "sdk/http/http.h"
#include "sdk/http/http_test_support.h"
#include "sdk/zeze/engine/zeze_auth.h"
#include "sdk/zeze/engine/zeze_result.h"
#include "wire/http_auth.h"

namespace ns_RirIRE {
namespace basic_policy_test {

const auto *const kCurl = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

const char kBasic[] = "WWW-Authenticate: Basic realm=\"cam\"\r\n";

// Whether the ZEZE round answers a Basic-only challenge over plain http.
bool zezeAnswersBasic(bool digestBefore, bool ownerLeave) {
  CLoginInfo info;
  info.m_bPlainBasicAllowed = ownerLeave;
  info.m_strUserName = "alice";
  info.m_strPassword = "s3cret";
  const std::string url = "http://127.0.0.1/ZEZE/V1.0/System/DeviceInfo";
  ZezeAuthRequest request;
  request.uri = "/ZEZE/V1.0/System/DeviceInfo";
  request.url = &url;
  ZezeAuthState state;
  state.digestOffered = digestBefore;
  std::string second;
  const ZezeAuthSend send = [&](int attempt, const std::string &auth, std::string &challenge) {
    if (attempt == 1) second = auth;
    challenge = attempt == 0 ? kBasic : "";
    return 0;
  };
  ZezeAuthOutcome out;
  const int rc = runZezeAuthRound(request, info, state, send, out);
  EXPECT_TRUE(rc == 0 || rc == kZezeBasicRefused) << rc;
  return rc == 0 && second.rfind("Authorization: Basic ", 0) == 0;
}

// Whether the RTSP client takes a Basic-only challenge as one to answer.
bool rtspAnswersBasic(bool digestBefore, bool ownerLeave) {
  tagRtspSessionS session{};
  session.bAllowBasic = 1;
  session.bPlainBasicAllowed = ownerLeave ? 1 : 0;
  session.bDigestOffered = digestBefore ? 1 : 0;
  const std::string reply =
      std::string("RTSP/1.0 401 Unauthorized\r\nCSeq: 1\r\n") + kBasic + "\r\n";
  return GetAuthenticateInfo(reply.c_str(), &session) == 0 && session.enAuthType == RM_AUTH_BASIC;
}

TEST(BasicPolicy, HttpAndRtspAnswerBasicAlike) {
  http_test::PyFixture fixture;
  ASSERT_TRUE(fixture.start());
  const struct {
    bool plainAllowed;
    bool digestBefore;
    bool answered;
    bool ownerLeave = false;  // the device's own, kept with it by the app
  } kCases[] = {
      {false, false, false},                            // the default: no password in clear
      {true, false, true},        {true, true, false},  // a downgrade from Digest is never followed
      {false, true, false},       {false, false, true, true},  // the owner's word for this device
      {false, true, false, true},  // no downgrade, even with the owner's word
      {true, true, false, true},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(std::string("plain allowed ") + (c.plainAllowed ? "yes" : "no") +
                 ", Digest before " + (c.digestBefore ? "yes" : "no") + ", owner's leave " +
                 (c.ownerLeave ? "yes" : "no"));
    setPlainBasicAllowed(c.plainAllowed);
    EXPECT_EQ(zezeAnswersBasic(c.digestBefore, c.ownerLeave), c.answered);
    EXPECT_EQ(rtspAnswersBasic(c.digestBefore, c.ownerLeave), c.answered);
    // The process's switch and the device's leave are one rule.
    EXPECT_EQ(basicAnswerAllowed(false, c.digestBefore, c.ownerLeave), c.answered);
    if (!c.digestBefore && !c.ownerLeave) {
      // The request helpers keep no Digest history: one exchange each.
      std::string reply;
      EXPECT_EQ(httpGetByAuth(fixture.url("/basic/policy"), "alice:s3cret", reply),
                c.answered ? kHttpOk : kHttpAuthFail);
    }
  }
  setPlainBasicAllowed(false);
}

}  // namespace basic_policy_test
}  // namespace ns_RirIRE
