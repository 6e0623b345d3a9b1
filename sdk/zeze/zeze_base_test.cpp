#include "sdk/zeze/engine/zeze_base.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sdk/http/http.h"
#include "sdk/http/http_test_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

class ZezeBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    info_ = sim_.loginInfo();
    for (CZezeBase *b : {&a_, &b_}) {
      b->setLoginInfo(info_);
      b->init(&cache_);
    }
  }
  // Runs a GET and frees whatever it handed over; returns the result.
  int get(CZezeBase &base, const std::string &path, int *dataType = nullptr) {
    CZezeReply reply;
    const int rc = base.zezeGetByHeader(path, reply);
    if (dataType) *dataType = reply.data ? reply.data->type : -1;
    return rc;
  }
  // Serves one route: `body` is sent as it stands, whatever text it holds.
  void serve(const std::string &route, int status, const char *body) {
    cJSON *text = cJSON_CreateString(body);
    char *quoted = cJSON_PrintUnformatted(text);
    sim_.config(std::string(R"({"routes":{")") + route + R"(":{"status":)" +
                std::to_string(status) + R"(,"body":)" + quoted + "}}}");
    cJSON_free(quoted);
    cJSON_Delete(text);
  }
  static size_t count(const std::vector<std::string> &reqs, const char *what) {
    size_t n = 0;
    for (const auto &h : reqs) n += h.find(what) != std::string::npos;
    return n;
  }

  zeze_test::SimDevice sim_;
  CLoginInfo info_;
  CZezeDigestCache cache_;
  CZezeBase a_;  // two families of one device
  CZezeBase b_;
};

TEST_F(ZezeBaseTest, DigestChallengedOnceThenOneRoundTripForEveryFamily) {
  sim_.config(R"({"qop":"auth,auth-int","opaque":"op-1","realm":"Cam Realm"})");
  EXPECT_EQ(get(a_, "/ZEZE/V1.0/System/DeviceInfo"), 0);
  auto reqs = sim_.headers();
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_EQ(count({reqs[0]}, "Authorization"), 0u);
  EXPECT_EQ(count({reqs[1]}, "Digest"), 1u);
  EXPECT_EQ(count({reqs[1]}, "op-1"), 1u);
  EXPECT_NE(cache_.m_szNonce[0], '\0');
  EXPECT_STREQ(cache_.m_szQop, "auth,auth-int");

  CZezeReply reply;
  EXPECT_EQ(b_.zezePutAll("/ZEZE/V1.0/System/Any", R"({"a":1})", reply), 0);
  EXPECT_EQ(get(a_, "/ZEZE/V1.0/System/Other?x=1"), 0);
  EXPECT_EQ(sim_.headers().size(), 4u);
}

// The device's families take turns on one connection the device keeps open:
// the challenge, its answer and every later request arrive from one client
// port.
TEST_F(ZezeBaseTest, FamiliesOfADeviceSendOverTheConnectionItKeeps) {
  EXPECT_EQ(get(a_, "/ZEZE/V1.0/System/DeviceInfo"), 0);
  CZezeReply reply;
  EXPECT_EQ(b_.zezePutAll("/ZEZE/V1.0/System/Any", R"({"a":1})", reply), 0);
  EXPECT_EQ(b_.zezePostAll("/ZEZE/V1.0/System/Any", R"({"a":2})", reply), 0);
  EXPECT_EQ(get(a_, "/ZEZE/V1.0/System/Other?x=1"), 0);
  cJSON *log = sim_.log();
  ASSERT_TRUE(cJSON_IsArray(log));
  std::vector<int> ports;
  cJSON *entry = nullptr;
  cJSON_ArrayForEach(entry, log) {
    const cJSON *port = cJSON_GetObjectItem(entry, "peer_port");
    ports.push_back(cJSON_IsNumber(port) ? port->valueint : -1);
  }
  cJSON_Delete(log);
  ASSERT_EQ(ports.size(), 5u);
  EXPECT_GT(ports[0], 0);
  EXPECT_EQ(ports, std::vector<int>(5, ports[0]));
}

TEST_F(ZezeBaseTest, LongNonceStillOneRoundTrip) {
  sim_.config(R"({"nonce_len":80})");
  EXPECT_EQ(get(a_, "/ZEZE/V1.0/a"), 0);
  EXPECT_EQ(std::strlen(cache_.m_szNonce), 80u);
  EXPECT_EQ(get(b_, "/ZEZE/V1.0/b"), 0);
  EXPECT_EQ(sim_.headers().size(), 3u);
}

struct SchemeCase {
  const char *auth;
  int result;
  size_t requests;
  const char *answered;  // scheme text in the last request, "" none
};

class SchemeTest : public ZezeBaseTest, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(SchemeTest, AnswersTheOfferedScheme) {
  const SchemeCase &c = GetParam();
  sim_.config(std::string(R"({"auth":")") + c.auth + "\"}");
  EXPECT_EQ(get(a_, "/ZEZE/V1.0/System/DeviceInfo"), c.result);
  auto reqs = sim_.headers();
  ASSERT_EQ(reqs.size(), c.requests);
  if (*c.answered) {
    EXPECT_EQ(count({reqs.back()}, c.answered), 1u) << reqs.back();
  } else {
    EXPECT_EQ(count(reqs, "Authorization"), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Schemes, SchemeTest,
                         ::testing::Values(SchemeCase{"digest", 0, 2, "Digest "},
                                           // Basic would go in clear over plain http.
                                           SchemeCase{"basic", 11220, 1, ""},
                                           SchemeCase{"both", 0, 2, "Digest "},
                                           SchemeCase{"unknown", 11221, 1, ""},
                                           SchemeCase{"none", 0, 1, ""}),
                         [](const auto &info) { return std::string(info.param.auth); });

TEST_F(ZezeBaseTest, NoBasicForADeviceThatSpokeDigest) {
  EXPECT_EQ(get(a_, "/ZEZE/V1.0/a"), 0);
  sim_.config(R"({"auth":"basic"})");
  EXPECT_EQ(get(b_, "/ZEZE/V1.0/b"), kZezeBasicRefused);
  EXPECT_EQ(count(sim_.headers(), "Basic "), 0u);
}

TEST_F(ZezeBaseTest, WrongPasswordIsAnAuthenticationFailure) {
  info_.m_strPassword = "wrong";
  a_.setLoginInfo(info_);
  EXPECT_EQ(get(a_, "/ZEZE/V1.0/a"), kZezeAuthFailed);
  EXPECT_EQ(sim_.headers().size(), 2u);
}

// A family answers from the challenge the device's cache holds and the login
// it has now: answers it keeps ready for an earlier nonce or password are
// not sent once another family (or the session login) has put a new nonce
// into the cache, or the login changed.
TEST_F(ZezeBaseTest, ReadyAnswersFollowTheCacheAndTheLogin) {
  EXPECT_EQ(get(a_, "/ZEZE/V1.0/a"), 0);
  EXPECT_EQ(get(a_, "/ZEZE/V1.0/a"), 0);
  ASSERT_EQ(sim_.headers().size(), 3u);
  std::strcpy(cache_.m_szNonce, "0123abcd");
  EXPECT_EQ(get(a_, "/ZEZE/V1.0/a"), 0);
  auto reqs = sim_.headers();
  ASSERT_EQ(reqs.size(), 5u);
  EXPECT_EQ(count({reqs[3]}, "0123abcd"), 1u);
  EXPECT_EQ(count({reqs[4]}, "0123abcd"), 0u);

  info_.m_strPassword = "wrong";
  a_.setLoginInfo(info_);
  EXPECT_EQ(get(a_, "/ZEZE/V1.0/a"), kZezeAuthFailed);
  EXPECT_EQ(sim_.headers().size(), 7u);
}

struct EnvelopeRoute {
  const char *name;
  int status;
  const char *body;
  int result;
  bool handsOver;
};

class EnvelopeRouteTest : public ZezeBaseTest,
                          public ::testing::WithParamInterface<EnvelopeRoute> {};

TEST_P(EnvelopeRouteTest, ReplyTurnsIntoResult) {
  const EnvelopeRoute &c = GetParam();
  serve("GET /ZEZE/V1.0/r", c.status, c.body);
  CZezeReply reply;
  EXPECT_EQ(a_.zezeGetByHeader("/ZEZE/V1.0/r", reply), c.result);
  EXPECT_EQ(reply.root != nullptr, c.handsOver);
  EXPECT_EQ(reply.data != nullptr, c.handsOver);
}

INSTANTIATE_TEST_SUITE_P(
    Envelopes, EnvelopeRouteTest,
    ::testing::Values(
        EnvelopeRoute{"ok", 200, R"({"Response":{"StatusCode":0,"Data":{"v":1}}})", 0, true},
        EnvelopeRoute{"locked3", 200, R"({"Response":{"StatusCode":3,"Data":{}}})", 3, true},
        EnvelopeRoute{"s11201", 200, R"({"Response":{"StatusCode":11201,"Data":{}}})", 11201, true},
        EnvelopeRoute{"s11211", 200, R"({"Response":{"StatusCode":11211,"Data":{}}})", 11211, true},
        EnvelopeRoute{"responseCode5", 200, R"({"Response":{"ResponseCode":5,"Data":{}}})", 5,
                      false},
        EnvelopeRoute{"deviceStatus", 200, R"({"Response":{"StatusCode":60068,"Data":{}}})", 60068,
                      false},
        EnvelopeRoute{"errorStatusWithEnvelope", 500, R"({"Response":{"StatusCode":7,"Data":{}}})",
                      7, false},
        EnvelopeRoute{"notJson", 200, "<html>oops</html>", 202, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ZezeBaseTest, PrimitiveSpecificResults) {
  sim_.config(
      R"({"routes":{"POST /ZEZE/V1.0/p":{"status":200,"body":"{\"Response\":{\"StatusCode\":1,\"Data\":{}}}"}}})");
  CZezeReply reply;
  EXPECT_EQ(a_.zezePostAll("/ZEZE/V1.0/p", "{}", reply), 1);
  EXPECT_EQ(reply.root, nullptr);
  EXPECT_EQ(a_.zezePostAllIgnoreStatus("/ZEZE/V1.0/p", "{}", reply), 0);
  EXPECT_NE(reply.data, nullptr);
  const std::string dir = http_test::makeTempDir();
  http_test::writeFile(dir + "/up.bin", "payload");
  // A holder filled again lets go of what it held.
  EXPECT_EQ(a_.zezePostFileByForm("/ZEZE/V1.0/p", dir + "/up.bin", reply), 202);
  EXPECT_EQ(reply.root, nullptr);
  EXPECT_EQ(a_.zezeDeleteByHeader("/ZEZE/V1.0/d", reply), 0);
  std::filesystem::remove_all(dir);
}

TEST_F(ZezeBaseTest, SlowDeviceTimesOutAndClosedPortIsUnreachable) {
  sim_.config(
      R"({"auth":"none","routes":{"GET /ZEZE/V1.0/slow":{"status":200,"body":"{}","delay":4}}})");
  CZezeReply reply;
  EXPECT_EQ(a_.zezeGetByHeaderWithTime("/ZEZE/V1.0/slow", 1, reply), 114);
  const testsupport::RefusingPort closed;
  info_.m_dwPort = closed.port();
  a_.setLoginInfo(info_);
  EXPECT_EQ(get(a_, "/ZEZE/V1.0/x"), 200);
  EXPECT_EQ(reply.root, nullptr);
}

// Failure lines name the request, never its query (tokens, names) or the
// user information of a download URL.
TEST_F(ZezeBaseTest, FailureLogsLeaveOutQueryAndUserInformation) {
  const testsupport::RefusingPort closed;
  info_.m_dwPort = closed.port();
  a_.setLoginInfo(info_);
  ::testing::internal::CaptureStdout();
  CZezeReply reply;
  EXPECT_NE(a_.zezeGetByHeader("/ZEZE/V1.0/x?Token=SECRETTOKEN", reply), 0);
  unsigned char buf[16];
  int32_t got = 0;
  const std::string url = "http://bob:SECRETPASS@127.0.0.1:" + std::to_string(info_.m_dwPort) +
                          "/ZEZE/V1.0/pic?Token=SECRETTOKEN";
  EXPECT_NE(a_.zezeGetDataByHeader(url, sizeof buf, buf, &got), 0);
  const std::string log = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("/ZEZE/V1.0/x"), std::string::npos) << log;
  EXPECT_EQ(log.find("SECRET"), std::string::npos) << log;
}

// A family operation as they are written on the request layer: path, call,
// read; its failure is logged by the request layer under its name.
int32_t readDeviceName(CZezeBase &base, std::string &name) {
  CZezeReply reply;
  const int rc = base.zezeGetByHeader("/ZEZE/V1.0/System/DeviceInfo", reply);
  if (rc != kZezeOk) return rc;
  const cJSON *item = cJSON_GetObjectItem(reply.data, "DeviceName");
  name = cJSON_IsString(item) ? item->valuestring : "";
  return kZezeOk;
}

size_t occurrences(const std::string &text, const std::string &what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(ZezeBaseTest, FailureLineNamesTheCallerOncePerFailure) {
  std::string name;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(readDeviceName(a_, name), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout().find("operation fail"), std::string::npos);

  const testsupport::RefusingPort closed;
  info_.m_dwPort = closed.port();
  a_.setLoginInfo(info_);
  unsigned char buf[8];
  int32_t got = 0;
  std::string body;
  CZezeReply reply;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(readDeviceName(a_, name), 200);
  EXPECT_EQ(a_.zezePutAll("/ZEZE/V1.0/x", "{}", reply, "setNamedByHelper"), 200);
  // The device moved port: the picture URL is another host's, no credentials.
  EXPECT_EQ(a_.zezeGetDataByHeader(sim_.url("/ZEZE/V1.0/pic"), sizeof buf, buf, &got, "getPicture"),
            kZezeAuthFailed);
  EXPECT_EQ(a_.zezeGetFileByHeader("/p", "ftp://x/p", nullptr, body, "getFile"), 102);
  const std::string log = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(occurrences(log, "operation fail"), 4u) << log;
  for (const char *line : {"(readDeviceName) operation fail, retcode : 200\n",
                           "(setNamedByHelper) operation fail, retcode : 200\n",
                           "(getPicture) operation fail, retcode : 401\n",
                           "(getFile) operation fail, retcode : 102\n"}) {
    EXPECT_EQ(occurrences(log, line), 1u) << line << log;
  }
}

// Replies short of a whole envelope, against what the calling operation
// takes as done: a reply taken as done is a success in the log too.
TEST_F(ZezeBaseTest, ReplyTakenAsDoneLogsNoFailure) {
  const char *const noData = R"({"Response":{"StatusCode":0}})";
  const struct {
    int status;
    const char *body;
    ZezeDone done;
    int rc;
  } cases[] = {
      {200, noData, ZezeDone::OrEnvelopeWithoutData, 0},
      {200, noData, ZezeDone::OrAnyUnreadReply, 0},
      {200, "done", ZezeDone::OrAnyUnreadReply, 0},
      {200, noData, ZezeDone::Envelope, 202},
      {500, noData, ZezeDone::OrEnvelopeWithoutData, 202},
      {200, "done", ZezeDone::OrEnvelopeWithoutData, 202},
      {500, "<html/>", ZezeDone::OrAnyUnreadReply, 202},
      {200, R"({"Response":{"StatusCode":60005}})", ZezeDone::OrAnyUnreadReply, 60005},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.body + " done " +
                 std::to_string(static_cast<int>(c.done)));
    serve("PUT /ZEZE/V1.0/cmd", c.status, c.body);
    CZezeReply reply;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(a_.zezePutAll("/ZEZE/V1.0/cmd", "{}", reply, ZezeCaller("sendCommand", c.done)),
              c.rc);
    const std::string log = ::testing::internal::GetCapturedStdout();
    if (c.rc == 0) {
      EXPECT_EQ(occurrences(log, "operation fail"), 0u) << log;
      EXPECT_EQ(occurrences(log, "(sendCommand) operation success, reply code 202 taken as done"),
                1u)
          << log;
    } else {
      EXPECT_EQ(occurrences(
                    log, "(sendCommand) operation fail, retcode : " + std::to_string(c.rc) + "\n"),
                1u)
          << log;
    }
  }
}

// The login record read is the one set last, as it was when set: a change
// of the caller's own copy afterwards is not seen.
TEST(ZezeLogin, TheRecordSetLastIsTheOneRead) {
  CZezeBase base;
  EXPECT_EQ(base.getLoginInfo().m_dwPort, CLoginInfo().m_dwPort);
  EXPECT_EQ(base.getServerIP(), "");
  CLoginInfo info;
  info.m_strServerIP = "192.0.2.5";
  info.m_strRealm = "Cam Realm";
  info.m_strLocalIP = "192.0.2.9";
  info.m_dwPort = 8080;
  base.setLoginInfo(info);
  info.m_strServerIP = "192.0.2.77";
  EXPECT_EQ(base.getServerIP(), "192.0.2.5");
  EXPECT_EQ(base.getRelam(), "Cam Realm");
  EXPECT_EQ(base.getLocalIP(), "192.0.2.9");
  EXPECT_EQ(base.getLoginInfo().m_dwPort, 8080u);
  base.setLoginInfo(info);
  EXPECT_EQ(base.getLoginInfo().m_strServerIP, "192.0.2.77");
}

TEST(ZezeCaller, BareFunctionNameOfASignature) {
  const struct {
    const char *signature;
    const char *name;
  } cases[] = {
      {"int32_t ns_RirIRE::CNetworkZEZE::getNatIPAddr(std::string&)", "getNatIPAddr"},
      {"int32_t ns_RirIRE::{anonymous}::readPaged(ns_RirIRE::CZezeBase&, const char*) "
       "[with Record = X; Fill = Y]",
       "readPaged"},
      {"ns_RirIRE::CMediaZEZE::getSnap(int)::<lambda()>", "getSnap"},
      {"int (anonymous namespace)::helper(int)", "helper"},
      {"std::vector<int> ns::pick<std::pair<int, int> >(int)", "pick"},
      {"int main()", "main"},
      {"", ""},
  };
  for (const auto &c : cases) EXPECT_EQ(functionNameOf(c.signature), c.name) << c.signature;
  EXPECT_EQ(ZezeCaller(std::source_location::current()).name(), "TestBody");
  EXPECT_EQ(ZezeCaller("given").name(), "given");
}

TEST_F(ZezeBaseTest, DownloadsDeliverDataAndFailOnErrorStatus) {
  sim_.config(R"({"routes":{"GET /ZEZE/V1.0/pic":{"status":200,"body":"JPEGDATA"},)"
              R"("GET /ZEZE/V1.0/gone":{"status":404,"body":"missing"}}})");
  unsigned char buf[64];
  int32_t got = -1;
  EXPECT_EQ(a_.zezeGetDataByHeader(sim_.url("/ZEZE/V1.0/pic"), sizeof(buf), buf, &got), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(buf), got), "JPEGDATA");
  EXPECT_EQ(a_.zezeGetDataByHeader(sim_.url("/ZEZE/V1.0/pic"), 4, buf, &got), -1);
  EXPECT_EQ(got, 8);
  EXPECT_EQ(a_.zezeGetDataByHeader(sim_.url("/ZEZE/V1.0/gone"), sizeof(buf), buf, &got), -1);

  const std::string dir = http_test::makeTempDir();
  std::string reply = "untouched";
  EXPECT_EQ(a_.zezeGetFileByHeader("/ZEZE/V1.0/pic", sim_.url("/ZEZE/V1.0/pic"),
                                   (dir + "/a.jpg").c_str(), reply),
            0);
  EXPECT_EQ(http_test::readFile(dir + "/a.jpg"), "JPEGDATA");
  EXPECT_EQ(reply, "untouched");
  EXPECT_EQ(a_.zezeGetFileByHeader("/ZEZE/V1.0/gone", sim_.url("/ZEZE/V1.0/gone"),
                                   (dir + "/b.jpg").c_str(), reply),
            -1);
  EXPECT_FALSE(std::filesystem::exists(dir + "/b.jpg"));
  EXPECT_EQ(a_.zezeGetFileByHeader("/ZEZE/V1.0/pic", sim_.url("/ZEZE/V1.0/pic"), nullptr, reply),
            0);
  EXPECT_EQ(reply, "JPEGDATA");
  EXPECT_EQ(a_.zezeGetFileByHeader("/ZEZE/V1.0/gone", sim_.url("/ZEZE/V1.0/gone"), nullptr, reply),
            -1);
  std::filesystem::remove_all(dir);
  // First download answered the challenge; the others took one exchange each.
  EXPECT_EQ(sim_.headers().size(), 8u);
}

TEST_F(ZezeBaseTest, CredentialsStayWithTheDevice) {
  unsigned char buf[64];
  int32_t got = 0;
  // The same server under another name is another host as far as we know.
  const std::string foreign = "http://localhost:" + std::to_string(sim_.port) + "/ZEZE/V1.0/pic";
  EXPECT_EQ(get(a_, "/ZEZE/V1.0/a"), 0);  // nonce cached
  EXPECT_EQ(a_.zezeGetDataByHeader(foreign, sizeof(buf), buf, &got), kZezeAuthFailed);
  auto reqs = sim_.headers();
  ASSERT_EQ(reqs.size(), 3u);
  EXPECT_EQ(count({reqs.back()}, "Authorization"), 0u);
  EXPECT_EQ(a_.zezeGetDataByHeader("ftp://127.0.0.1/x", sizeof(buf), buf, &got), kZezeInvalidParam);
  // A download never follows a redirect: the picture URL a device hands out
  // must not lead the request (and its Digest answer) anywhere else.
  const size_t before = sim_.headers().size();
  sim_.config(std::string(R"({"routes":{"GET /ZEZE/V1.0/moved":{"status":302,"body":"",)") +
              R"("headers":{"Location":")" + foreign + R"("}}}})");
  EXPECT_EQ(a_.zezeGetDataByHeader(sim_.url("/ZEZE/V1.0/moved"), sizeof(buf), buf, &got),
            kHttpFail);
  reqs = sim_.headers();
  ASSERT_GT(reqs.size(), before);
  for (size_t i = before; i < reqs.size(); ++i)
    EXPECT_EQ(reqs[i].find("localhost"), std::string::npos) << reqs[i];
}

TEST(ZezeUrl, DeviceUrl) {
  struct Case {
    const char *host;
    int port;
    std::string path;
    int result;
    const char *url;
  } cases[] = {
      {"192.168.1.5", 80, "/ZEZE/V1.0/a?b=1", 0, "HTTP://192.168.1.5:80/ZEZE/V1.0/a?b=1"},
      {"::1", 8080, "/x", 0, "HTTP://[::1]:8080/x"},
      {"[fe80::1]", 82, "/x", 0, "HTTP://[fe80::1]:82/x"},
      {"fe80::1%eth0", 82, "/x", 0, "HTTP://[fe80::1%25eth0]:82/x"},
      {"cam.example", 65535, "/x", 0, "HTTP://cam.example:65535/x"},
      {"10.0.0.1", 70000, "/x", 102, ""},
      {"10.0.0.1", 0, "/x", 102, ""},
      {"10.0.0.1", 80, "/" + std::string(1099, 'a'), 102, ""},
      {"10.0.0.1", 80, "x", 102, ""},
      {"10.0.0.1", 80, "/a b", 102, ""},
      {"10.0.0.1", 80, "/a\r\nX: y", 102, ""},
      {"evil.com/x?", 80, "/x", 102, ""},
      {"user@10.0.0.1", 80, "/x", 102, ""},
      {"", 80, "/x", 102, ""},
  };
  for (const Case &c : cases) {
    CLoginInfo info;
    info.m_strServerIP = c.host;
    info.m_dwPort = c.port;
    std::string url;
    EXPECT_EQ(CZezeBase::makeDeviceUrl(info, c.path, url), c.result) << c.host << " " << c.port;
    if (c.result == 0) {
      EXPECT_EQ(url, c.url);
    }
  }
}

TEST(ZezeUrl, EncodePath) {
  struct Case {
    std::string in;
    size_t cap;
    int result;
    const char *out;
  } cases[] = {
      {"/mnt/pic 1.jpg", 64, 0, "/mnt/pic%201.jpg"},
      {"a-b_c~d", 64, 0, "a%2Db%5Fc%7Ed"},
      {"caf\xc3\xa9", 64, 0, "caf%C3%A9"},
      {"", 1, 0, ""},
      {"abc", 4, 0, "abc"},
      {"abc", 3, 102, ""},
      {"a b", 5, 102, ""},
      {"a b", 6, 0, "a%20b"},
  };
  for (const Case &c : cases) {
    std::vector<char> out(c.cap + 1, 'Z');
    out[c.cap] = '!';  // guard byte beyond the capacity
    EXPECT_EQ(urlEncodePath(c.in.size(), c.in.c_str(), out.data(), c.cap), c.result) << c.in;
    EXPECT_STREQ(out.data(), c.out) << c.in;
    EXPECT_EQ(out[c.cap], '!');
  }
  char out[8];
  EXPECT_EQ(urlEncodePath(1, nullptr, out, sizeof(out)), -1);
  EXPECT_EQ(urlEncodePath(1, "a", nullptr, 8), -1);
  EXPECT_EQ(hexDigitOf(0), '0');
  EXPECT_EQ(hexDigitOf(15), 'F');
  EXPECT_EQ(hexDigitOf(16), -1);
  EXPECT_EQ(hexDigitOf(-1), -1);
}

// Real Digest and Basic from apache2: mod_auth_digest sends opaque and checks
// it; its access log counts the exchanges.
TEST(ZezeApache, DigestAndBasicAgainstApache) {
  http_test::Apache apache;
  ASSERT_TRUE(apache.start());
  const char *env = R"({"Response":{"StatusCode":0,"Data":{"Name":"cam"}}})";
  http_test::writeFile(apache.docRoot() + "/digest/env.json", env);
  http_test::writeFile(apache.docRoot() + "/basic/env.json", env);
  CLoginInfo info;
  info.m_strServerIP = "127.0.0.1";
  info.m_dwPort = apache.port;
  info.m_strUserName = "alice";
  info.m_strPassword = "s3cret";
  CZezeDigestCache digestCache;
  CZezeBase fam1, fam2;
  for (CZezeBase *b : {&fam1, &fam2}) {
    b->setLoginInfo(info);
    b->init(&digestCache);
  }
  CZezeReply reply;
  ASSERT_EQ(fam1.zezeGetByHeader("/digest/env.json", reply), 0);
  EXPECT_STREQ(cJSON_GetObjectItem(reply.data, "Name")->valuestring, "cam");
  ASSERT_EQ(fam2.zezeGetByHeader("/digest/env.json?x=1", reply), 0);
  const std::string log = apache.accessLog(3);
  EXPECT_NE(log.find("GET /digest/env.json HTTP/1.1 401"), std::string::npos) << log;
  size_t lines = 0;
  for (char ch : log) lines += ch == '\n';
  EXPECT_EQ(lines, 3u) << log;

  // A separate device that only ever offered Basic gets Basic where the
  // process allows it over plain http, and nothing otherwise.
  CZezeDigestCache basicCache;
  CZezeBase fam3;
  fam3.setLoginInfo(info);
  fam3.init(&basicCache);
  EXPECT_EQ(fam3.zezeGetByHeader("/basic/env.json", reply), kZezeBasicRefused);
  setPlainBasicAllowed(true);
  EXPECT_EQ(fam3.zezeGetByHeader("/basic/env.json", reply), 0);
  setPlainBasicAllowed(false);
  info.m_strPassword = "nope";
  fam2.setLoginInfo(info);
  EXPECT_EQ(fam2.zezeGetByHeader("/digest/env.json", reply), kZezeAuthFailed);
}

}  // namespace
}  // namespace ns_RirIRE
