// File and buffer transfers against tools/http_fixture.py.
#include "sdk/http/http.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "sdk/http/http_test_support.h"
#include "wire/http_auth.h"
#include "testsupport/peer_process.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

class HttpTransfer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fixture_ = std::make_unique<http_test::PyFixture>();
    if (!fixture_->start()) fixture_.reset();
  }
  static void TearDownTestSuite() { fixture_.reset(); }
  void SetUp() override {
    ASSERT_TRUE(fixture_) << "http_fixture.py could not be started";
    dir_ = http_test::makeTempDir();
    ASSERT_FALSE(dir_.empty());
    upload_ = dir_ + "/up.bin";
    http_test::writeFile(upload_, "firmware-bytes");
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  static std::string url(const std::string &path) { return fixture_->url(path); }

  static std::vector<std::string> logFor(const std::string &path) {
    std::string text;
    httpGet(url("/log"), text);
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string port, method, p, scheme;
    while (in >> port >> method >> p >> scheme) {
      if (p == path) out.push_back(method + " " + scheme);
    }
    return out;
  }

  static std::unique_ptr<http_test::PyFixture> fixture_;
  std::string dir_;
  std::string upload_;
};
std::unique_ptr<http_test::PyFixture> HttpTransfer::fixture_;

TEST_F(HttpTransfer, PostFileNeedsStatus200AndAReadableFile) {
  const std::string empty = dir_ + "/empty.bin";
  http_test::writeFile(empty, "");
  struct Case {
    const char *path;
    const char *file;
    int result;
  };
  const Case cases[] = {
      {"/echo", upload_.c_str(), kHttpOk},
      {"/echo", empty.c_str(), kHttpOk},
      {"/status/201", upload_.c_str(), kHttpFail},
      {"/status/204", upload_.c_str(), kHttpFail},
      {"/echo", nullptr, kHttpFail},
      {"/echo", "/no/such/file", kHttpFail},
      {"/echo", dir_.c_str(), kHttpFail},  // a folder is not an upload
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + (c.file ? c.file : "(null)"));
    EXPECT_EQ(httpPostFile(url(c.path), c.file, nullptr, nullptr), c.result);
  }
}

TEST_F(HttpTransfer, PostFileAnswersDigestAndKeepsBasicOffPlainHttp) {
  EXPECT_EQ(httpPostFile(url("/digest/fw"), upload_.c_str(), "alice", "s3cret"), kHttpOk);
  EXPECT_EQ(logFor("/digest/fw"), (std::vector<std::string>{"POST none", "POST Digest"}));
  EXPECT_EQ(httpPostFile(url("/digest/bad"), upload_.c_str(), "alice", "wrong"), kHttpFail);

  EXPECT_EQ(httpPostFile(url("/basic/fw"), upload_.c_str(), "alice", "s3cret"), kHttpFail);
  EXPECT_EQ(logFor("/basic/fw"), std::vector<std::string>{"POST none"});
  // Insisting on Basic over plain http needs the process's leave.
  HttpCallOptions basic;
  basic.auth = HttpAuthScheme::Basic;
  EXPECT_EQ(httpPostFile(url("/basic/asked"), upload_.c_str(), "alice", "s3cret", basic),
            kHttpAuthFail);
  EXPECT_TRUE(logFor("/basic/asked").empty());
  setPlainBasicAllowed(true);
  EXPECT_EQ(httpPostFile(url("/basic/asked"), upload_.c_str(), "alice", "s3cret", basic), kHttpOk);
  setPlainBasicAllowed(false);
  EXPECT_EQ(logFor("/basic/asked"), std::vector<std::string>{"POST Basic"});
}

TEST_F(HttpTransfer, FormUploadsNameTheirPart) {
  std::string reply;
  ASSERT_EQ(httpPostFileByForm(url("/echo"), "X-Extra: 7", upload_.c_str(), reply), kHttpOk);
  EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
  EXPECT_NE(reply.find("header=X-Extra: 7"), std::string::npos) << reply;
  EXPECT_NE(reply.find("header=Connection: close"), std::string::npos) << reply;
  EXPECT_NE(reply.find("Content-Disposition: form-data; name=\"file\"; filename=\"up.bin\""),
            std::string::npos)
      << reply;
  EXPECT_NE(reply.find("\r\n\r\nfirmware-bytes\r\n--"), std::string::npos) << reply;

  reply.clear();
  ASSERT_EQ(httpPostMimeAll(url("/echo"), "X-Extra: 8", upload_, reply), kHttpOk);
  EXPECT_EQ(reply.rfind("method=POST\n", 0), 0u) << "no response headers: " << reply;
  EXPECT_NE(reply.find("Content-Disposition: form-data; name=\"filename\"; filename=\"up.bin\""),
            std::string::npos)
      << reply;
  EXPECT_NE(reply.find("\r\n\r\nfirmware-bytes\r\n--"), std::string::npos) << reply;

  // The challenge leads the reply of both.
  reply.clear();
  ASSERT_EQ(httpPostMimeAll(url("/digest/face"), "", upload_, reply), kHttpOk);
  EXPECT_EQ(reply.rfind("WWW-Authenticate: Digest", 0), 0u) << reply;
}

TEST_F(HttpTransfer, FormUploadFailures) {
  std::string reply = "kept";
  EXPECT_EQ(httpPostFileByForm(url("/echo"), "", "/no/such/file", reply), kHttpFail);
  EXPECT_EQ(httpPostFileByForm(url("/echo"), "", nullptr, reply), kHttpFail);
  EXPECT_EQ(httpPostMimeAll(url("/echo"), "", "/no/such/file", reply), kHttpFail);
  const testsupport::RefusingPort refusing;
  const std::string closed = "http://127.0.0.1:" + std::to_string(refusing.port()) + "/";
  EXPECT_EQ(httpPostMimeAll(closed, "", upload_, reply), kHttpConnectFail);
  EXPECT_EQ(reply, "kept");
  EXPECT_EQ(httpPostFileByForm(closed, "", upload_.c_str(), reply), kHttpConnectFail);
  EXPECT_EQ(reply, "");
}

TEST_F(HttpTransfer, DownloadIsKeptOnlyOnAWhole200) {
  const std::string file = dir_ + "/down.bin";
  struct Case {
    std::string url;
    int result;
    bool kept;
    const char *captureStart;
  };
  const Case cases[] = {
      {url("/echo"), kHttpOk, true, ""},
      {url("/status/404"), kHttpOk, false, ""},
      {url("/digest/snap"), kHttpOk, false, "WWW-Authenticate: Digest realm=\"fixture\""},
      {url("/truncated"), kHttpConnectionDropped, false, ""},  // status 200, body cut off
      {url("/redirect?to=/echo"), kHttpOk, true, ""},
      {url("/redirect?to=file:///etc/hostname"), kHttpFail, false, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.url);
    http_test::writeFile(file, "old content");
    std::string capture = "stale";
    EXPECT_EQ(httpGetFileByHeader(c.url, "", file.c_str(), capture), c.result);
    EXPECT_EQ(std::filesystem::exists(file), c.kept);
    EXPECT_EQ(capture.rfind(c.captureStart, 0), 0u) << capture;
    if (c.kept) {
      EXPECT_EQ(http_test::readFile(file).rfind("method=GET\npath=/echo\n", 0), 0u);
    }
  }
  std::string capture;
  EXPECT_EQ(httpGetFileByHeader(url("/echo"), "", nullptr, capture), kHttpFail);
  EXPECT_EQ(httpGetFileByHeader(url("/echo"), "", (dir_ + "/no/dir/f").c_str(), capture),
            kHttpFail);
}

TEST_F(HttpTransfer, DownloadStopsAtItsCap) {
  const std::string file = dir_ + "/capped.bin";
  struct Case {
    const char *path;
    size_t cap;
    bool kept;
  } cases[] = {
      {"/big/100000", 100000, true}, {"/big/100001", 100000, false}, {"/big/3000000", 0, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    std::string capture;
    HttpCallOptions opts;
    opts.maxFileBytes = c.cap;
    EXPECT_EQ(httpGetFileByHeader(url(c.path), "", file.c_str(), capture, opts) == kHttpOk, c.kept);
    EXPECT_EQ(std::filesystem::exists(file), c.kept);
    std::filesystem::remove(file);
  }
}

TEST_F(HttpTransfer, RedirectCarriesTheCallersLineOnlyToTheSameServer) {
  const std::string auth = "Authorization: Digest username=\"alice\"";
  struct Case {
    std::string target;
    bool carried;
  };
  const Case cases[] = {
      {url("/echo"), true}, {fixture_->url2("/echo"), false},  // another port is another server
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.target);
    unsigned char buf[4096];
    int32_t received = 0;
    std::string capture;
    ASSERT_EQ(httpGetDataByHeader(url("/redirect?to=" + c.target), auth, sizeof(buf), buf,
                                  &received, capture),
              kHttpOk);
    const std::string echo(reinterpret_cast<char *>(buf), static_cast<size_t>(received));
    EXPECT_EQ(echo.find("header=Authorization") != std::string::npos, c.carried) << echo;
    EXPECT_EQ(echo.find("header=Connection"), std::string::npos) << echo;
  }
}

TEST_F(HttpTransfer, BufferDownloadKeepsWholeChunksAndReportsTheFullLength) {
  struct Case {
    int32_t capacity;
    int result;
    int32_t received;
    std::string start;  // expected leading bytes of the buffer
  };
  const Case cases[] = {
      // 60 then 60 bytes into 100: the first piece stays, the second does not.
      {100, kHttpFail, 120, std::string(60, 'a') + std::string(40, '\0')},
      // Exactly the capacity: full, with no terminator.
      {120, kHttpOk, 120, std::string(60, 'a') + std::string(60, 'b')},
      {200, kHttpOk, 120, std::string(60, 'a') + std::string(60, 'b') + std::string(80, '\0')},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.capacity);
    std::vector<unsigned char> buf(c.capacity + 8, 0xEE);
    int32_t received = -5;
    std::string capture = "stale";
    EXPECT_EQ(httpGetDataByHeader(url("/chunks"), "", c.capacity, buf.data(), &received, capture),
              c.result);
    EXPECT_EQ(received, c.received);
    EXPECT_EQ(std::string(buf.begin(), buf.begin() + c.capacity), c.start);
    EXPECT_EQ(buf[c.capacity], 0xEE) << "nothing written past the capacity";
    EXPECT_EQ(capture, "");
  }
  int32_t received = 0;
  std::string capture;
  EXPECT_EQ(httpGetDataByHeader(url("/chunks"), "", 10, nullptr, &received, capture), kHttpFail);
  unsigned char one[1];
  EXPECT_EQ(httpGetDataByHeader(url("/chunks"), "", -1, one, &received, capture), kHttpFail);
}

}  // namespace
}  // namespace ns_RirIRE
