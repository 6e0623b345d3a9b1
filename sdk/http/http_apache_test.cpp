// The helpers against a real apache2 with mod_auth_digest and a Basic location.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "sdk/http/http.h"
#include "wire/http_auth.h"
#include "sdk/http/http_test_support.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

class HttpApache : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = std::make_unique<http_test::Apache>();
    if (!server_->start()) server_.reset();
  }
  static void TearDownTestSuite() { server_.reset(); }
  void SetUp() override { ASSERT_TRUE(server_) << "apache2 could not be started"; }
  static std::unique_ptr<http_test::Apache> server_;
};
std::unique_ptr<http_test::Apache> HttpApache::server_;

TEST_F(HttpApache, PasswordHelpersAnswerDigestAndKeepBasicOffPlainHttp) {
  struct Case {
    const char *path;
    const char *credentials;
    HttpAuthScheme scheme;
    int result;
    const char *body;
  };
  const Case cases[] = {
      {"/digest/secret.txt", "alice:s3cret", HttpAuthScheme::Auto, kHttpOk, "digest secret\n"},
      {"/digest/secret.txt", "alice:wrong", HttpAuthScheme::Auto, kHttpAuthFail, nullptr},
      {"/digest/secret.txt", nullptr, HttpAuthScheme::Auto, kHttpAuthFail, nullptr},
      // Basic only, plain http: the password stays home unless asked for.
      {"/basic/secret.txt", "alice:s3cret", HttpAuthScheme::Auto, kHttpAuthFail, nullptr},
      {"/basic/secret.txt", "alice:s3cret", HttpAuthScheme::Basic, kHttpAuthFail, nullptr},
      {"/open.txt", "alice:s3cret", HttpAuthScheme::Auto, kHttpOk, "open\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + (c.credentials ? c.credentials : "(none)"));
    HttpCallOptions opts;
    opts.auth = c.scheme;
    std::string reply;
    EXPECT_EQ(httpGetByAuth(server_->url(c.path), c.credentials, reply, opts), c.result);
    if (c.body) {
      EXPECT_EQ(reply, c.body);
    }
  }

  // A POST gets through Digest too; the reply holds only the answered
  // exchange (status line, headers, body), not the refused first one.
  std::string reply;
  EXPECT_EQ(httpPostAllByAuth(server_->url("/digest/secret.txt"), "alice:s3cret", "{}", reply),
            kHttpOk);
  EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
  // The status line of a refused exchange (a nonce's hex may hold "401").
  EXPECT_EQ(reply.find(" 401 "), std::string::npos) << reply;
  EXPECT_NE(reply.find("\r\n\r\ndigest secret\n"), std::string::npos) << reply;
}

TEST_F(HttpApache, CallerAnswersCapturedChallengeForDownload) {
  const std::string dir = http_test::makeTempDir();
  const std::string file = dir + "/snap.txt";
  const std::string url = server_->url("/digest/secret.txt");

  std::string capture;
  ASSERT_EQ(httpGetFileByHeader(url, "", file.c_str(), capture), kHttpOk);
  EXPECT_FALSE(std::filesystem::exists(file)) << "a 401 body must not stay on disk";
  ASSERT_TRUE(isDigestChallengeLine(capture)) << capture;

  DigestChallenge ch;
  ASSERT_TRUE(parseDigestChallenge(capture, ch));
  EXPECT_EQ(ch.realm, "cams");
  const std::string line = buildDigestAuthorization(ch, "alice", "s3cret", "GET",
                                                    "/digest/secret.txt", makeDigestCnonce(), 1);
  ASSERT_FALSE(line.empty());
  EXPECT_EQ(httpGetFileByHeader(url, line, file.c_str(), capture), kHttpOk);
  EXPECT_EQ(http_test::readFile(file), "digest secret\n");
  EXPECT_EQ(capture, "");

  // The same line through the text request: the reply is the body alone.
  std::string reply;
  const std::string again = buildDigestAuthorization(ch, "alice", "s3cret", "GET",
                                                     "/digest/secret.txt", makeDigestCnonce(), 2);
  EXPECT_EQ(httpRequest(HttpMethod::Get, url, again, nullptr, reply), kHttpOk);
  EXPECT_EQ(reply, "digest secret\n");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ns_RirIRE
