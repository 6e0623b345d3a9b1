// The app's ZEZE client on tools/zeze_sim.py: how a device exchange learns
// and answers the device's challenge, how replies are judged, what each
// operation sends, the access-point path, cancelled diagnosis requests and
// the alarm picture's one retry.
#include "app/facade/zq_zeze_api.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/facade/zq_sdk2_ops_test_support.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "sdk/zeze/engine/zeze_auth.h"
#include "wire/http_auth.h"

namespace {

using nlohmann::json;
using zeze_app_test::envelope;
using zeze_app_test::route;
using zeze_app_test::SimDevice;

// One logged request.
struct Logged {
  // The target is the path with its query, if there is one. An empty authorization means that the
  // request carried no such header.
  std::string method, target, body, authorization;
};

// Each test gets a simulator, fresh storage and one device record pointing at it. The record
// starts without a stored challenge, so the first exchange of a test normally costs two requests.
class ZezeApi : public ns_RirIRE::zeze_test::SimSuite<ZezeApi> {
 protected:
  void SetUp() override {
    SimSuite::SetUp();
    // The base SetUp can fail fatally and still return here, and the device below is built from
    // sim_.
    if (HasFatalFailure()) return;
    ZQPublicUtil::useStorage(&store_);
    device_ = zeze_app_test::deviceOn(*sim_);
  }
  // The storage object is a member of the fixture, so the global pointer to it is cleared before
  // it is destroyed.
  void TearDown() override { ZQPublicUtil::useStorage(nullptr); }

  // Turns the simulator's log into records, oldest first. Indexes used by the tests therefore
  // count requests since the last reset, challenged tries included.
  std::vector<Logged> logged() {
    std::vector<Logged> out;
    cJSON *arr = sim_->log();
    // Both the printed text and the array belong to the caller. Each is released with cJSON's own
    // functions once the text has been parsed into a document that owns its data.
    char *text = cJSON_PrintUnformatted(arr);
    json doc = json::parse(text ? text : "[]");
    cJSON_free(text);
    cJSON_Delete(arr);
    for (const auto &e : doc) {
      Logged l{e.value("method", ""), e.value("path", ""), e.value("body", ""), ""};
      if (!e.value("query", "").empty()) l.target += "?" + e.value("query", "");
      // The entry is const here, and reading a missing key through a const operator[] is
      // undefined, so the header is looked for first.
      if (e["headers"].contains("Authorization"))
        l.authorization = e["headers"]["Authorization"].get<std::string>();
      out.push_back(l);
    }
    return out;
  }

  struct Result {
    int calls = 0;
    int64_t code = 99;
    json reply;
  };
  // Runs one unnamed exchange and hands back what its handler saw. The handler writes to a local
  // by reference, which works because the exchange has ended when the call returns.
  Result exchange(const std::string &path, const std::string &method = "GET",
                  const ZQZezeApi::Body &body = {}) {
    Result r;
    ZQZezeApi::sendResquestWithDeviceInfo(device_, "", path, body, method,
                                          [&](int64_t code, const json &reply) {
                                            ++r.calls;
                                            r.code = code;
                                            r.reply = reply;
                                          });
    return r;
  }

  ScratchStorage s_;
  ZQAppStorage store_{*s_.defaults};
  std::shared_ptr<ZQDeviceInfoBean> device_;
};

const std::string kInfo = "/ZEZE/V1.0/System/DeviceInfo";

// The Digest parameter `name` of an Authorization value.
std::string authParam(const std::string &authorization, const char *name) {
  // An Authorization value has the same shape as a challenge, a scheme followed by name and value
  // pairs, so the challenge parser can read it. A missing parameter gives an empty string.
  auto challenges = ns_RirIRE::parseAuthenticateChallenges(authorization);
  if (challenges.empty()) return {};
  const std::string *v = challenges[0].param(name);
  return v ? *v : std::string();
}

TEST_F(ZezeApi, FirstExchangeLearnsTheChallengeAndAnswersOnce) {
  route(*sim_, "GET " + kInfo, {{"json", envelope(0, {{"DeviceModel", "X1"}})}});
  const Result r = exchange(kInfo);
  EXPECT_EQ(r.calls, 1);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.reply["Data"]["DeviceModel"], "X1");
  EXPECT_EQ(r.reply["StatusCode"], 0);
  auto dic = device_->authDic();
  EXPECT_EQ(dic["authorisedType"], "Digest");
  EXPECT_EQ(dic["realm"], "ZEZE Device");  // the blank kept
  EXPECT_EQ(dic["qop"], "auth");
  EXPECT_FALSE(dic["nonce"].empty());
  auto log = logged();
  // The size is asserted because the lines below index the log. The first request goes bare, since
  // nothing was known, and the second carries the answer.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_TRUE(log[0].authorization.empty());
  EXPECT_EQ(authParam(log[1].authorization, "nc"), "00000001");
  EXPECT_EQ(authParam(log[1].authorization, "realm"), "ZEZE Device");
  EXPECT_EQ(authParam(log[1].authorization, "uri"), kInfo);
  EXPECT_EQ(authParam(log[1].authorization, "cnonce").size(), 32u);

  // The stored challenge answers at once; the count grows, in hex.
  device_->setDigestAuthCounts(9);
  EXPECT_EQ(exchange(kInfo).code, 0);
  log = logged();
  ASSERT_EQ(log.size(), 3u);
  // The count was set to 9 and the next request uses 10, written as eight hex digits: 0000000a. A
  // decimal count would have read 00000010.
  EXPECT_EQ(authParam(log[2].authorization, "nc"), "0000000a");
}

// An exchange nothing cancels goes through the device SDK's client on the
// caller's thread, every verb and body kind alike, and keeps its
// connection; a named one, which a word of its name may cancel, stays on
// the session and answers on its completion thread.
TEST_F(ZezeApi, UncancellableExchangesRunOnTheCallersThread) {
  // The handler's thread is compared with this one, which tells the direct client from the session
  // with its own completion thread.
  const std::thread::id caller = std::this_thread::get_id();
  const struct {
    const char *method;
    ZQZezeApi::Body body;
  } cases[] = {
      {"GET", {}},
      {"PUT", ZQZezeApi::Body(json{{"Name", "a"}})},
      {"POST", ZQZezeApi::Body(std::string("{\"k\":1}"))},
      {"DELETE", {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.method);
    route(*sim_, std::string(c.method) + " " + kInfo, {{"json", envelope(0, {{"Echo", 1}})}});
    std::thread::id ran;
    int64_t code = 99;
    ZQZezeApi::sendResquestWithDeviceInfo(device_, "", kInfo, c.body, c.method,
                                          [&](int64_t got, const json &) {
                                            code = got;
                                            ran = std::this_thread::get_id();
                                          });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ran, caller);
  }
  const auto log = logged();
  // One bare GET, then the answered GET, PUT, POST and DELETE, so the PUT is at index 2 and the
  // POST at index 3.
  ASSERT_EQ(log.size(), 5u);  // one challenge, then each verb answered at once
  // A dictionary body goes out indented by two blanks, while a string body goes out byte for byte
  // as given.
  const std::string putBody = json{{"Name", "a"}}.dump(2);
  EXPECT_EQ(log[2].method + log[2].body, "PUT" + putBody);
  EXPECT_EQ(log[3].method + log[3].body, "POST{\"k\":1}");
  std::thread::id ran;
  ZQZezeApi::sendResquestWithDeviceInfo(
      device_, "named-query", kInfo, {}, "GET",
      [&](int64_t, const json &) { ran = std::this_thread::get_id(); });
  // The thread id is read right after the call, so a named exchange also has its caller wait, even
  // though the handler runs elsewhere.
  EXPECT_NE(ran, caller);
}

// A row with one request is one where the challenge was never answered; two mean a bare try and an
// answer. That separates a refusal on this side, such as the overlong nonce's -1, from the
// device's own 401 for a wrong password.
TEST_F(ZezeApi, ChallengeSettingsOfTheDevice) {
  const struct {
    const char *config;
    int64_t code;
    size_t requests;
    const char *scheme;       // of the answer
    bool plainBasic = false;  // the process allows Basic in clear
    bool ownerWord = false;   // the device's owner allowed it for this device
  } cases[] = {
      {R"({"qop": ""})", 0, 2, "Digest"},
      {R"({"opaque": "op/a b,c"})", 0, 2, "Digest"},
      {R"({"realm": "ZEZE, Device A"})", 0, 2, "Digest"},
      {R"({"auth": "both"})", 0, 2, "Digest"},
      // Basic in clear only with the process's leave: unsent, and said so.
      {R"({"auth": "basic"})", ZQZezeApi::kBasicRefused, 1, ""},
      {R"({"auth": "basic"})", 0, 2, "Basic", true},
      {R"({"auth": "basic"})", 0, 2, "Basic", false, true},
      {R"({"auth": "unknown"})", -1, 1, ""},
      {R"({"password": "other"})", 401, 2, "Digest"},
      {R"({"nonce_len": 1100})", -1, 1, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.config);
    sim_->reset();
    sim_->config(c.config);
    // Without this, a row would answer with the challenge left by the row before it, and a record
    // that had seen Digest would refuse the Basic rows.
    device_->setAuthDic({});
    device_->localDeviceInfo()->allowPlainBasic = c.ownerWord;
    // This switch holds for the whole process, so it is set for the one exchange and taken back at
    // once, before an expectation can leave the loop.
    ns_RirIRE::setPlainBasicAllowed(c.plainBasic);
    const Result r = exchange(kInfo);
    ns_RirIRE::setPlainBasicAllowed(false);
    device_->localDeviceInfo()->allowPlainBasic = false;
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(r.code, c.code);
    auto log = logged();
    // An assertion and not an expectation, because log[1] is read below.
    ASSERT_EQ(log.size(), c.requests);
    // The scheme can only be checked where an answer was sent. The trailing blank makes sure that
    // the whole word is compared.
    if (c.requests == 2) {
      EXPECT_EQ(log[1].authorization.rfind(std::string(c.scheme) + " ", 0), 0u)
          << log[1].authorization;
    }
    // The opaque value has to come back unchanged, with its slash, blank and comma; the comma
    // would cut it short if the parser ignored the quotes.
    if (std::string(c.config).find("opaque") != std::string::npos) {
      EXPECT_EQ(authParam(log[1].authorization, "opaque"), "op/a b,c");
    }
  }
}

TEST_F(ZezeApi, StaleNonceIsReplacedAndTheRetrySucceeds) {
  // Learns the challenge first, so that the next exchange has a stored nonce which the device can
  // call stale.
  EXPECT_EQ(exchange(kInfo).code, 0);
  const std::string first = device_->authDic()["nonce"];
  const int64_t count = device_->digestAuthCounts();
  sim_->config(R"({"stale_every": 2})");
  const Result r = exchange(kInfo);
  EXPECT_EQ(r.calls, 1);
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(device_->authDic()["nonce"], first);
  // Both the refused answer and the one after it were signed, so the count grows by two within a
  // single exchange.
  EXPECT_EQ(device_->digestAuthCounts(), count + 2);
  // Two requests for learning the challenge and two for the stale round.
  EXPECT_EQ(logged().size(), 4u);
}

TEST_F(ZezeApi, SecondRefusalStoresTheNewestChallenge) {
  sim_->config(R"({"password": "other"})");
  EXPECT_EQ(exchange(kInfo).code, 401);
  auto log = logged();
  // Exactly two: after the refusal of its answer the exchange gives up, and a wrong password is
  // not sent a third time.
  ASSERT_EQ(log.size(), 2u);
  // The refusal of the answer brought a new nonce; it is the one kept.
  EXPECT_NE(device_->authDic()["nonce"], authParam(log[1].authorization, "nonce"));
  EXPECT_FALSE(device_->authDic()["nonce"].empty());
}

TEST_F(ZezeApi, ADeviceThatOfferedDigestNeverGetsBasic) {
  EXPECT_EQ(exchange(kInfo).code, 0);
  // The reset concerns the simulator only. The device record still remembers the Digest challenge,
  // which is what makes the Basic offer below a downgrade.
  sim_->reset();
  sim_->config(R"({"auth": "basic"})");
  // Neither the process's switch nor the owner's word for the device
  // answers the downgrade.
  ns_RirIRE::setPlainBasicAllowed(true);
  device_->localDeviceInfo()->allowPlainBasic = true;
  const Result r = exchange(kInfo);
  ns_RirIRE::setPlainBasicAllowed(false);
  device_->localDeviceInfo()->allowPlainBasic = false;
  EXPECT_EQ(r.code, ZQZezeApi::kBasicRefused);
  // Looks at every request, the first included, for a Basic header.
  for (const auto &l : logged()) EXPECT_EQ(l.authorization.rfind("Basic", 0), std::string::npos);
  // The stored challenge must survive the refusal, or the next exchange would no longer know that
  // the device had offered Digest.
  EXPECT_EQ(device_->authDic()["authorisedType"], "Digest");
}

// The StatusCode inside the Response decides, not the HTTP status: 500 with an envelope of 0 is a
// success. A Response without a code counts as 0 and a reply without a Response as -1. A code sent
// as text is read as a number, and one beyond the range ends at INT64_MAX.
TEST_F(ZezeApi, RepliesAreJudgedByTheirEnvelope) {
  const std::string stream = ZQZezeApi::kFileStreamPath;
  const struct {
    const char *key;
    json answer;
    int64_t code;
  } cases[] = {
      {"GET /ZEZE/V1.0/A", {{"json", envelope(60001)}}, 60001},
      {"GET /ZEZE/V1.0/A", {{"json", {{"Response", {{"Data", 1}}}}}}, 0},
      {"GET /ZEZE/V1.0/A", {{"status", 500}, {"json", envelope(7)}}, 7},
      {"GET /ZEZE/V1.0/A", {{"status", 500}, {"json", envelope(0)}}, 0},
      {"GET /ZEZE/V1.0/A", {{"json", {{"Other", 1}}}}, -1},
      {"GET /ZEZE/V1.0/A", {{"json", json::array()}}, -1},
      {"GET /ZEZE/V1.0/A", {{"body", "plain bytes"}}, -1},
      {"GET /ZEZE/V1.0/A", {{"drop", true}}, -1},
      {"GET /ZEZE/V1.0/A", {{"json", envelope(401)}}, 401},
      {"GET /ZEZE/V1.0/A", {{"json", {{"Response", {{"StatusCode", "12"}}}}}}, 12},
      {"GET /ZEZE/V1.0/A", {{"json", {{"Response", {{"StatusCode", 1e300}}}}}}, INT64_MAX},
      {"GET /ZEZE/V1.0/A",
       {{"json", {{"Response", {{"StatusCode", 18446744073709551615u}}}}}},
       INT64_MAX},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.answer.dump());
    sim_->reset();
    route(*sim_, c.key, c.answer);
    const Result r = exchange("/ZEZE/V1.0/A");
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(r.code, c.code);
    // The reply is passed on for code 0 only; with any other code the handler gets null, even
    // where the device sent a body.
    EXPECT_EQ(r.reply.is_null(), c.code != 0);
  }
  // A file stream hands its bytes over as they came.
  route(*sim_, "GET " + stream, {{"body", std::string("\x01raw\x7f", 5)}});
  const Result r = exchange(stream + "?Name=a");
  // Asserted, because the Data of a failed reply cannot be read below.
  ASSERT_EQ(r.code, 0);
  // Binary and not text, since a stream may hold bytes that are no valid UTF-8 and could not be
  // kept as a JSON string that can be written out.
  ASSERT_TRUE(r.reply["Data"].is_binary());
  const auto &bytes = r.reply["Data"].get_binary();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string("\x01raw\x7f", 5));
}

// An exchange's lines reach the log file, which standard output and
// standard error share as in the app, in the order they were logged: the
// SDK's client's own lines (a dropped connection, sent again, failing)
// between the app's start and outcome, and none where the reply came.
TEST_F(ZezeApi, TheLogFileHoldsAnExchangesLinesInTheirOrder) {
  const struct {
    json answer;
    std::vector<std::string> lines;
  } cases[] = {
      {{{"json", envelope(0)}}, {"getAuth", "Start", "Suc"}},
      {{{"drop", true}}, {"getAuth", "Start", "sdk", "sdk", "Failed"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.answer.dump());
    route(*sim_, "GET " + kInfo, {{"json", envelope(0)}});
    // With the challenge known, the exchange that is captured makes no extra round whose lines
    // would mix with the expected ones.
    ASSERT_EQ(exchange(kInfo).code, 0);  // the challenge is learnt
    route(*sim_, "GET " + kInfo, c.answer);
    char path[] = "/tmp/zeze_log_order_XXXXXX";
    // mkstemp fills in the name and opens the file in one step, and it gives -1 on failure, which
    // must not reach dup2.
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // Text still waiting in the stdio buffers would otherwise be written after the switch and land
    // in the captured file.
    std::fflush(stdout);
    std::fflush(stderr);
    // Keeps copies of the two descriptors, the only way back to the real output once dup2 has
    // replaced them.
    const int out = dup(STDOUT_FILENO), err = dup(STDERR_FILENO);
    // Both streams share one open file and with it one write position, so their lines follow each
    // other in the order written and do not overwrite one another.
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    exchange(kInfo);
    // Put back before any expectation, so that a failure message reaches the real output and not
    // the captured file.
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    close(out);
    close(err);
    close(fd);
    std::ifstream in(path);
    std::vector<std::string> got;
    for (std::string line; std::getline(in, line);) {
      if (line.find("[id:355]") != std::string::npos) got.push_back("sdk");
      // The closing bracket belongs to the search text, so Suc matches only that exact tag and not
      // a longer word that starts with it.
      for (const char *what : {"getAuth", "Start", "Suc", "Failed"})
        if (line.find(std::string("[ZEZE][") + what + "]") != std::string::npos)
          got.push_back(what);
    }
    std::remove(path);
    // The whole list is compared, so a missing, extra or misplaced line fails as well. The dropped
    // connection shows two client lines between Start and Failed.
    EXPECT_EQ(got, c.lines);
  }
}

TEST_F(ZezeApi, ADictionaryWithBrokenTextIsStillSent) {
  // The byte 0xff never occurs in UTF-8, and a strict dump of this dictionary would throw.
  const json bad = {{"Name", std::string("a\xff")}};
  const Result r = exchange("/ZEZE/V1.0/B", "PUT", bad);
  EXPECT_EQ(r.code, 0);
  // Only the key is looked for, since the broken value is allowed to change on the way.
  EXPECT_NE(logged().back().body.find("\"Name\""), std::string::npos);
}

TEST_F(ZezeApi, WhoMayBeAskedAtAll) {
  device_->setUserId(-1);
  EXPECT_EQ(exchange(kInfo).code, -1);
  // The refusal happens before anything is sent, so the simulator has seen nothing at all.
  EXPECT_EQ(sim_->requestCount(), 0u);
  // Protocol detection asks before a login.
  int64_t code = 99;
  ZQZezeApi::queryDeviceIntergrationInfo(device_, [&](int64_t c, const json &) { code = c; });
  EXPECT_EQ(code, 0);
  // The same record, still with user id -1, gets an answer on this one path.
  EXPECT_EQ(logged().back().target, ZQZezeApi::kIntegrationInfoPath);

  // A cloud device qualifies by quick add, as an "SDK2" NVR, or with a cloud time.
  auto cloud = std::make_shared<ZQDeviceInfoBean>();
  auto record = std::make_shared<ZQCloudDeviceInfoBean>();
  cloud->setCloudDeviceInfo(record);
  // The starting point: a cloud record with none of the three qualities is refused, so each
  // acceptance below is owed to the one thing set just before it.
  EXPECT_FALSE(ZQZezeApi::checkZezeParameterWithDevInfo(cloud));
  record->setCloudTime("1700000000", 0);
  EXPECT_TRUE(ZQZezeApi::checkZezeParameterWithDevInfo(cloud));
  // Takes the cloud time away again, or the next check would pass because of it.
  record->setCloudTime("", 0);
  cloud->setSdkType("SDK2");
  cloud->setDVRType(1);
  EXPECT_TRUE(ZQZezeApi::checkZezeParameterWithDevInfo(cloud));
  EXPECT_TRUE(ZQZezeApi::checkZezeParameterWithDevInfo(device_));
  // A null record is a plain no and not a crash, so callers may ask without checking first.
  EXPECT_FALSE(ZQZezeApi::checkZezeParameterWithDevInfo(nullptr));
}

TEST_F(ZezeApi, QuickAddDeviceAnswersWithItsDynamicPassword) {
  sim_->config(R"({"dynamic": {"et": "1700000017", "ek": "KEY", "sn": "SN1"}})");
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto record = std::make_shared<ZQCloudDeviceInfoBean>();
  record->isFastAddDevice = true;
  record->deviceUserName = "admin;extra";  // the text before ";" is the user
  // The dynamic password is the MD5 in hex of three values joined by colons: a time, a key and a
  // serial. The time used here ends in 10 and the one in the simulator's settings in 17, and the
  // login is expected to succeed all the same.
  record->dynamicPassword = ns_RirIRE::md5Hex("1700000010:KEY:SN1");
  d->setCloudDeviceInfo(record);
  d->setSdkType("SDK3");
  d->setDeviceIp("127.0.0.1");
  d->setDevicePort(sim_->port);
  d->setUserId(1);
  // exchange() works on the fixture's device, so the cloud record takes its place for the rest of
  // this test.
  device_ = d;
  EXPECT_EQ(exchange(kInfo).code, 0);
  // The user name in the signed answer stops at the semicolon.
  EXPECT_EQ(authParam(logged().back().authorization, "username"), "admin");
}

TEST_F(ZezeApi, TheRetryLogsCodeAndPathNotTheReply) {
  // Collects the log lines written while it lives, so it has to exist before the exchange starts.
  sdk2_test::LogLines lines;
  route(*sim_, "GET " + kInfo, {{"json", envelope(0, {{"SecretThing", "s3cr3t"}})}});
  EXPECT_EQ(exchange(kInfo).code, 0);
  // Counted once although the exchange made two requests: the challenged try does not log a
  // response line of its own.
  EXPECT_EQ(lines.count("ZEZE response => code:0 path:" + kInfo), 1u);
  // The reply holds this text, so finding it would mean that a device's data had been written to
  // the log.
  EXPECT_EQ(lines.count("s3cr3t"), 0u);
  EXPECT_EQ(lines.count("admin123"), 0u);
}

TEST(ZezeApiText, RandomTextAndUserName) {
  EXPECT_EQ(ZQZezeApi::randomCreatString(0), "");
  // A negative length gives an empty text, just as zero does.
  EXPECT_EQ(ZQZezeApi::randomCreatString(-3), "");
  const std::string t = ZQZezeApi::randomCreatString(4000);
  ASSERT_EQ(t.size(), 4000u);
  size_t digits = 0;
  for (char c : t) {
    EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) << c;
    // The comparison gives 0 or 1, so this counts the digits.
    digits += c >= '0' && c <= '9';
  }
  // 10 in 36 are digits.
  EXPECT_GT(digits, 800u);
  // About 4000 * 10 / 36 = 1111 digits are expected, with a spread of roughly 28. The bounds are
  // more than ten spreads away, so chance will not fail the test, while an even split between
  // digits and letters, about 2000, would.
  EXPECT_LT(digits, 1450u);
  // Everything from the semicolon on is dropped; a name without one comes back whole.
  EXPECT_EQ(ZQZezeApi::getUserName("admin;2"), "admin");
  EXPECT_EQ(ZQZezeApi::getUserName("admin"), "admin");
}

TEST(ZezeApiText, ChallengeRecords) {
  // One character over the limit, so the row that uses it fails on length alone.
  const std::string longNonce(ns_RirIRE::kZezeMaxNonceLength + 1, 'a');
  // Digest wins over Basic even when Basic is listed first. A Digest offer without a nonce cannot
  // be answered, and it also bars the Basic offer next to it. Commas and escaped quotes inside a
  // quoted value stay part of that value.
  const struct {
    std::vector<std::string> headers;
    bool ok;
    ZQDeviceInfoBean::AuthDic dic;
  } cases[] = {
      {{R"(Digest realm="ZEZE Device", qop="auth", nonce="ab==")"},
       true,
       {{"authorisedType", "Digest"},
        {"realm", "ZEZE Device"},
        {"qop", "auth"},
        {"nonce", "ab=="}}},
      {{R"(Basic realm="x")", R"(Digest realm="a\"b, c", nonce="n", opaque="o")"},
       true,
       {{"authorisedType", "Digest"}, {"realm", "a\"b, c"}, {"nonce", "n"}, {"opaque", "o"}}},
      {{R"(Basic realm="x")"}, true, {{"authorisedType", "Basic"}}},
      {{R"(Negotiate abc)"}, false, {}},
      {{}, false, {}},
      {{"Digest realm=\"r\", nonce=\"" + longNonce + "\""}, false, {}},
      {{R"(Digest realm="r")", R"(Basic realm="x")"}, false, {}},  // Digest offered: no Basic
  };
  for (const auto &c : cases) {
    // back() on an empty vector is undefined, and one row has no headers.
    SCOPED_TRACE(c.headers.empty() ? "" : c.headers.back());
    ZQDeviceInfoBean::AuthDic dic;
    EXPECT_EQ(ZQZezeApi::analysisAuthenticateInfo(c.headers, dic), c.ok);
    // The dictionary is compared only where parsing succeeded; what a failed parse leaves in it is
    // not laid down here.
    if (c.ok) {
      EXPECT_EQ(dic, c.dic);
    }
  }
}

// Path, method and body of each operation, from the device's log.
TEST_F(ZezeApi, EachOperationSendsItsRequest) {
  auto channel = std::make_shared<ZQChannelInfoBean>();
  // Index 3 is what the channel operations must turn into /Channels/3/ or into the list [3].
  channel->channelDetailInfo()->setChannelIndex(3);
  ZQAlarmEventBean alarm;
  alarm.timestamp = 1700000100;
  ZQChannelPTZInfo preset;
  // Differs from the 5 in the dictionary, so the delete and modify paths show which source each
  // took its id from.
  preset.ID = 4;
  const json presetDic = {{"ID", 5}, {"Name", "gate"}};
  auto h = [](int64_t, const json &) {};
  using namespace ZQZezeApi;
  // Each row keeps the call as a closure that runs later in the loop; the closures refer to the
  // locals above, which outlive the table. A new operation needs a row here, with its exact target
  // and body.
  const struct {
    std::function<void()> call;
    const char *method;
    std::string target;
    std::string body;
  } cases[] = {
      {[&] { queryOutputSwitchBasicInfosWithDeviceInfo(device_, h); }, "GET",
       "/ZEZE/V1.0/IO/OutputSwitches/BasicInfos", ""},
      {[&] { configureOutputSwitchBasicInfosWithDeviceInfo(device_, 2, 1, h); }, "PUT",
       "/ZEZE/V1.0/IO/OutputSwitches/2/BasicInfos", R"({"RunMode":1})"},
      {[&] { queryInputSwitchLinkageActionInfosWithDeviceInfo(device_, 6, h); }, "GET",
       "/ZEZE/V1.0/IO/InputSwitches/6/LinkageActions", ""},
      {[&] { queryEncodeFormatInfoWithDeviceInfo(device_, h); }, "GET",
       "/ZEZE/V1.0/Channel/0/Media/VideoEncode", ""},
      {[&] { queryIPCAlarmEventListWithDeviceInfo(device_, h); }, "GET",
       "/ZEZE/V1.0/Event/LocalInfo", ""},
      {[&] { startUpgradeIPCWithDeviceInfo(device_, h); }, "PUT", "/ZEZE/V1.0/System/Upgrade",
       R"({"UpgradeType":1,"FilePath":""})"},
      {[&] { queryIPCUpgradeInfoWithDeviceInfo(device_, h); }, "GET",
       "/ZEZE/V1.0/System/UpgradeInfo", ""},
      {[&] { queryIPCUpgradeStatusWithDeviceInfo(device_, h); }, "GET",
       "/ZEZE/V1.0/System/UpgradeStatus", ""},
      {[&] { queryChannelUpgradeStatusWithDeviceInfo(device_, true, h); }, "GET",
       "/ZEZE/V1.0/Channels/System/UpgradeStatuses", ""},
      {[&] { queryChannelUpgradeStatusWithDeviceInfo(device_, false, h); }, "GET",
       "/ZEZE/V1.0/Channels/System/UpgradeStatus", ""},
      {[&] { startUpgradeChannelWithDeviceInfo(device_, channel, h); }, "PUT",
       "/ZEZE/V1.0/Channels/System/Upgrade", R"({"Channels":[3],"UpgradeType":1,"FilePath":""})"},
      {[&] { queryChannelDeviceInfosWithDeviceInfo(device_, h); }, "GET",
       "/ZEZE/V1.0/Channels/System/DeviceInfos", ""},
      {[&] { queryDeviceInfoWithDeviceInfo(device_, h); }, "GET", "/ZEZE/V1.0/System/DeviceInfo",
       ""},
      {[&] { setNetworkDiagnosisWithDeviceInfo(device_, 64, 10, 5, "http://a/\"b\""); }, "PUT",
       "/ZEZE/V1.0/System/NetworkTomography",
       "Json=\n{\"size\":64,\"num\":10,\"duration\":5,\"url\":\"http://a/\\\"b\\\"\"}"},
      {[&] { getPtzInfoListWithDeviceInfo(device_, channel, h); }, "GET",
       "/ZEZE/V1.0/Channels/3/PTZ/Presets", ""},
      {[&] { addPtzInfoListWithDeviceInfo(device_, channel, presetDic, h); }, "POST",
       "/ZEZE/V1.0/Channels/3/PTZ/Presets", presetDic.dump(2)},
      {[&] { deletePtzInfoListWithDeviceInfo(device_, channel, preset, h); }, "DELETE",
       "/ZEZE/V1.0/Channels/3/PTZ/Presets/4", ""},
      {[&] { modifyPtzInfoListWithDeviceInfo(device_, channel, presetDic, h); }, "PUT",
       "/ZEZE/V1.0/Channels/3/PTZ/Presets/5", presetDic.dump(2)},
      {[&] { getPeopleLibrariesBasicInfo(device_, h); }, "GET",
       "/ZEZE/V1.0/PeopleLibraries/BasicInfo", ""},
      {[&] {
         setPeopleLibrariesInfo(device_, 2, {{"P", 1}}, h);
       },
       "POST", "/ZEZE/V1.0/PeopleLibraries/2/People", json{{"P", 1}}.dump(2)},
      {[&] { getCarLibrariesBasicInfo(device_, h); }, "GET",
       "/ZEZE/V1.0/VehicleLibraries/BasicInfo", ""},
      {[&] {
         setCarLibrariesInfo(device_, 7, {{"V", 1}}, h);
       },
       "POST", "/ZEZE/V1.0/VehicleLibraries/7/Vehicle", json{{"V", 1}}.dump(2)},
      {[&] { searchDeviceTime(device_, h); }, "GET", "/ZEZE/V1.0/System/Time", ""},
      {[&] { searchDeviceTimeDst(device_, h); }, "GET", "/ZEZE/V1.0/System/Time/DST", ""},
      {[&] { getThirdAutoStreamCapabilities(device_, 2, h); }, "GET",
       "/ZEZE/V1.0/Channels/2/Media/Video/Capabilities", ""},
      {[&] { getImageCapacity(device_, 2, h); }, "GET", "/ZEZE/V1.0/Channels/2/Image/Capabilities",
       ""},
      {[&] {
         getOrSetImageEnhanceParments(device_, 2, "PUT", {{"E", 1}}, h);
       },
       "PUT", "/ZEZE/V1.0/Channels/2/Image/Enhance", json{{"E", 1}}.dump(2)},
      {[&] { getOrSetImageEnhanceParments(device_, 2, "GET", nullptr, h); }, "GET",
       "/ZEZE/V1.0/Channels/2/Image/Enhance", ""},
      {[&] { getAlarmImageListWithDeviceInfo(device_, alarm, "R1", 410, h); }, "GET",
       "/ZEZE/V1.0/Media/Picture/Alarm/SnapshotURL?ID=R1&Type=410&Time=1700000100", ""},
      {[&] { getExportAudioFileToChannelCapabilitiesWithDevice(device_, 1, h); }, "GET",
       "/ZEZE/V1.0/Channels/1/System/Capabilities", ""},
      {[&] { getExportAudioFileInfoToChannelWithDevice(device_, 1, h); }, "GET",
       "/ZEZE/V1.0/Channels/1/System/AudioFile/Info", ""},
      {[&] { getWiFiLinkStatusWithDeviceInfo(device_, h); }, "GET",
       "/ZEZE/V1.0/NetWork/WiFi/LinkStatus", ""},
      {[&] { getDiagnosisInfosWithDeviceInfo(device_, -1, h); }, "GET",
       "/ZEZE/V1.0/System/Diagnosis/Infos", ""},
      {[&] { getDiagnosisInfosWithDeviceInfo(device_, 2, h); }, "GET",
       "/ZEZE/V1.0/Channels/2/System/Diagnosis/Infos", ""},
      {[&] { getDiagnosisFileURLWithDeviceInfo(device_, -1, "", h); }, "GET",
       "/ZEZE/V1.0/System/Diagnosis/FileURL", ""},
      {[&] { getDiagnosisFileURLWithDeviceInfo(device_, 1, "log.tgz", h); }, "GET",
       "/ZEZE/V1.0/Channels/1/System/Diagnosis/FileURL?FileName=log.tgz", ""},
      {[&] { getDiagnosisPackStatusWithDeviceInfo(device_, "ID=3", h); }, "GET",
       "/ZEZE/V1.0/System/Diagnosis/PackStatus?ID=3", ""},
      {[&] { getDiagnosisFileDownloadWithDeviceInfo(device_, "/ZEZE/V1.0/Files/a.tgz", h); }, "GET",
       "/ZEZE/V1.0/Files/a.tgz", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.target);
    // Empties the log, so the last entry belongs to this row's call.
    sim_->reset();
    c.call();
    auto log = logged();
    ASSERT_FALSE(log.empty());
    // The last request counts, because a bare try that only fetched the challenge may stand before
    // it.
    const Logged &l = log.back();
    EXPECT_EQ(l.method, c.method);
    EXPECT_EQ(l.target, c.target);
    EXPECT_EQ(l.body, c.body);
    // The signed uri has to be the full target with its query, since the device computes its
    // Digest over the same text.
    EXPECT_EQ(authParam(l.authorization, "uri"), c.target);
    // The handlers have run by now, so a lock still held here was forgotten and would block the
    // next operation on the record.
    EXPECT_FALSE(device_->authLock.isLocked());
  }
}

TEST_F(ZezeApi, NetworkTestLeavesItsResultOnTheRecord) {
  const std::string key = "PUT /ZEZE/V1.0/System/NetworkTomography";
  const struct {
    json answer;
    int32_t code;
  } cases[] = {{{{"json", envelope(0)}}, 0}, {{{"json", envelope(60010)}}, 60010}};
  for (const auto &c : cases) {
    route(*sim_, key, c.answer);
    // A value that neither row expects, so even the success row proves that the code was written
    // and not just left alone.
    device_->setLastErrorCode(77);
    ZQZezeApi::setNetworkDiagnosisWithDeviceInfo(device_, 1, 1, 1, "x");
    EXPECT_EQ(device_->lastErrorCode(), c.code);
  }
}

TEST_F(ZezeApi, AudioFileGoesAsAMultipartForm) {
  ZQFileBean file;
  file.fileName = "ring.wav";
  // The fifth byte is zero, so the audio cannot be treated as a C string on its way into the form.
  file.audioData = {'R', 'I', 'F', 'F', 0, 1};
  int64_t code = 99;
  ZQZezeApi::exportAudioFileToChannelWithDevice(device_, 2, file,
                                                [&](int64_t c, const json &) { code = c; });
  EXPECT_EQ(code, 0);
  // Reads the raw log because Logged keeps no header other than Authorization, and the content
  // type matters here.
  cJSON *arr = sim_->log();
  char *text = cJSON_PrintUnformatted(arr);
  const json last = json::parse(text).back();
  cJSON_free(text);
  cJSON_Delete(arr);
  EXPECT_EQ(last["method"], "POST");
  EXPECT_EQ(last["path"], "/ZEZE/V1.0/Channels/2/System/AudioFile");
  // Only the start is compared, as the boundary that follows is not fixed by this test.
  EXPECT_EQ(last["headers"]["Content-Type"].get<std::string>().rfind("multipart/form-data;", 0),
            0u);
  const std::string body = last["body"];
  EXPECT_NE(body.find("name=\"FileName\"; filename=\"ring.wav\""), std::string::npos) << body;
  EXPECT_NE(body.find("Content-Type: application/octet-stream"), std::string::npos);
  EXPECT_NE(body.find("RIFF"), std::string::npos);
}

TEST_F(ZezeApi, AudioFileNameLosesQuotesLineEndsAndSlashes) {
  ZQFileBean file;
  file.fileName = "a\"b\r\nX: y/..\\c.pcm";
  file.audioData = {1, 2};
  ZQZezeApi::exportAudioFileToChannelWithDevice(device_, 2, file, [](int64_t, const json &) {});
  cJSON *arr = sim_->log();
  char *text = cJSON_PrintUnformatted(arr);
  const json last = json::parse(text).back();
  cJSON_free(text);
  cJSON_Delete(arr);
  const std::string body = last["body"];
  // Quotes, line ends, slash and backslash are removed and the rest closes up: the two dots and
  // the text X: y stay, but now inside the quoted file name, where they cannot start a header
  // line.
  EXPECT_NE(body.find("filename=\"abX: y..c.pcm\""), std::string::npos) << body;
}

TEST_F(ZezeApi, DiagnosisDownloadTakesOnlyAPlainPath) {
  // Each entry trips one rule: a full address, a double slash, a missing first slash, an @, the
  // two kinds of line end, the empty text, and a scheme separator further along.
  const char *refused[] = {"http://evil/x", "//evil/x", "relative/x", "/a@b",
                           "/a\r\nX: y",    "/a\nb",    "",           "/x://y"};
  for (const char *p : refused) {
    SCOPED_TRACE(p);
    int64_t code = 99;
    ZQZezeApi::getDiagnosisFileDownloadWithDeviceInfo(device_, p,
                                                      [&](int64_t c, const json &) { code = c; });
    EXPECT_EQ(code, -1);
  }
  // A refused path must not lead to a single request, not even one to learn the challenge.
  EXPECT_EQ(sim_->requestCount(), 0u);
}

TEST_F(ZezeApi, CancelledDiagnosisEndsWithMinusOne) {
  EXPECT_EQ(exchange(kInfo).code, 0);  // the challenge is known: one request
  route(*sim_, "GET /ZEZE/V1.0/System/Diagnosis/Infos", {{"delay", 20}, {"json", envelope(0)}});
  // Set by the worker thread and read by this one.
  std::atomic<int64_t> code{99};
  std::thread t([&] {
    ZQZezeApi::getDiagnosisInfosWithDeviceInfo(device_, -1,
                                               [&](int64_t c, const json &) { code = c; });
  });
  const std::string name = "diagnosis_getDiagnosisInfosWithDeviceInfo";
  auto registered = [&] {
    for (const auto &n : ZQZezeApi::taskDicInstance().names())
      if (n == name) return true;
    return false;
  };
  // A cancel before the name is registered would find nothing, and one before the request arrived
  // would not test a running exchange, so both are awaited.
  while (!registered() || sim_->requestsTo("/ZEZE/V1.0/System/Diagnosis/Infos").empty())
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ZQZezeApi::taskDicInstance().cancelTasksContaining("diagnosis");
  t.join();
  EXPECT_EQ(code, -1);
  // The name must leave the register when the exchange ends, or a later cancel would meet a
  // finished request.
  EXPECT_FALSE(registered());
}

// The member names matter, as configIPCWiFiWithGatewayIp treats the two records differently. With
// this one an empty password gives AuthMode 0 and any other gives 2.
struct WifiInfo {
  std::string wifiName, wifiPassword;
};
// With these member names the mode is 2 even when the password is empty.
struct WifiModel {
  std::string wifiSSID, wifiPwd;
};

TEST_F(ZezeApi, AccessPointUsesTheFactoryAccount) {
  // The address carries the simulator's port, so the access-point calls accept host:port and not
  // just a bare host.
  const std::string gateway = "127.0.0.1:" + std::to_string(sim_->port);
  // Here a refused password ends as -1, where the same refusal of a device exchange gives 401.
  // Basic in clear has its own code in both.
  const struct {
    const char *config;
    std::function<void(ZQZezeApi::ResultHandler)> call;
    const char *method;
    const char *path;
    json body;
    int64_t code;
  } cases[] = {
      {R"({"password": "580294"})",
       [&](ZQZezeApi::ResultHandler h) {
         ZQZezeApi::configIPCWiFiWithGatewayIp(gateway, WifiInfo{"ho\"me", ""}, h);
       },
       "PUT",
       "/ZEZE/V1.0/Channels/0/NetWork/WiFi/Configuration",
       {{"Enabled", 1},
        {"Mode", 0},
        {"NormalCfg", {{"SSID", "ho\"me"}, {"Key", ""}, {"AuthMode", 0}}}},
       0},
      {R"({"password": "580294", "auth": "basic"})",
       [&](ZQZezeApi::ResultHandler h) {
         ZQZezeApi::configIPCWiFiWithGatewayIp(gateway, WifiInfo{"home", "pw12345678"}, h);
       },
       "PUT",
       "/ZEZE/V1.0/Channels/0/NetWork/WiFi/Configuration",
       {{"Enabled", 1},
        {"Mode", 0},
        {"NormalCfg", {{"SSID", "home"}, {"Key", "pw12345678"}, {"AuthMode", 2}}}},
       // Basic in clear without the process's leave: the password stays.
       ZQZezeApi::kBasicRefused},
      {R"({"password": "580294"})",
       [&](ZQZezeApi::ResultHandler h) {
         ZQZezeApi::configIPCWiFiWithGatewayIp(gateway, WifiModel{"home", ""}, h);
       },
       "PUT",
       "/ZEZE/V1.0/Channels/0/NetWork/WiFi/Configuration",
       {{"Enabled", 1},
        {"Mode", 0},
        {"NormalCfg", {{"SSID", "home"}, {"Key", ""}, {"AuthMode", 2}}}},
       0},
      {R"({"password": "580294"})",
       [&](ZQZezeApi::ResultHandler h) { ZQZezeApi::getDevCloudInfoWithDevIp(gateway, h); }, "GET",
       "/ZEZE/V1.0/Network/Cloud", nullptr, 0},
      {R"({"password": "changed"})",
       [&](ZQZezeApi::ResultHandler h) { ZQZezeApi::getDevCloudInfoWithDevIp(gateway, h); }, "GET",
       "/ZEZE/V1.0/Network/Cloud", nullptr, -1},
      {R"({"auth": "unknown"})",
       [&](ZQZezeApi::ResultHandler h) { ZQZezeApi::getDevCloudInfoWithDevIp(gateway, h); }, "GET",
       "/ZEZE/V1.0/Network/Cloud", nullptr, -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.config);
    sim_->reset();
    sim_->config(c.config);
    int calls = 0;
    int64_t code = 99;
    c.call([&](int64_t got, const json &) {
      ++calls;
      code = got;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(code, c.code);
    auto log = logged();
    ASSERT_FALSE(log.empty());
    // Nothing is remembered between access-point calls, so every one of them opens with a bare
    // request.
    EXPECT_TRUE(log[0].authorization.empty());
    EXPECT_EQ(log.back().method, c.method);
    EXPECT_EQ(log.back().target, c.path);
    // The GET rows give null and expect no body, and parsing their empty text as JSON would throw.
    if (!c.body.is_null()) {
      // Compared as parsed documents, so the order of the keys and the spacing do not matter.
      EXPECT_EQ(json::parse(log.back().body), c.body);
    }
    if (std::string(c.config).find("unknown") != std::string::npos) {
      // A scheme the client does not know cannot be answered, so the bare try is the only request.
      EXPECT_EQ(log.size(), 1u);
    }
  }
  // The two settings replace the defaults.
  EXPECT_EQ(ZQZezeApi::apUserName(), "admin");
  EXPECT_EQ(ZQZezeApi::apPassword(), "580294");
  // Writes the setting to the store the client reads from, and the next call is expected to pick
  // it up without any restart.
  store_.defaults().set(ZQZezeApi::kApPasswordKey, platform::Value(std::string("changed")));
  sim_->reset();
  sim_->config(R"({"password": "changed"})");
  int64_t code = 99;
  ZQZezeApi::getDevCloudInfoWithDevIp(gateway, [&](int64_t c, const json &) { code = c; });
  EXPECT_EQ(code, 0);
  // The access-point path keeps nothing on any record.
  EXPECT_TRUE(device_->authDic().empty());
}

TEST_F(ZezeApi, AlarmPictureRetriesOnceAfterLearningTheChallenge) {
  sim_->config(R"({"auth": "basic"})");
  // Basic in clear, where the process allows it.
  ns_RirIRE::setPlainBasicAllowed(true);
  const std::string picture = "/ZEZE/V1.0/Media/Picture/p1.jpg";
  route(*sim_, "GET " + picture, {{"body", "JPEGDATA"}});
  // Host and port are those of the device record, the condition for its credentials to go along
  // with the picture request.
  const std::string url = "http://127.0.0.1:" + std::to_string(sim_->port) + picture;
  int calls = 0;
  int64_t code = 99;
  std::string got, gotUrl;
  ZQZezeApi::getAlarmImageListWithDeviceInfoV2(
      device_, url, [&](int64_t c, const std::string &u, const std::string &p) {
        ++calls;
        code = c;
        gotUrl = u;
        got = p;
      });
  ns_RirIRE::setPlainBasicAllowed(false);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(got, "JPEGDATA");
  EXPECT_EQ(gotUrl, url);
  auto log = logged();
  // The bare picture request, the request on the snapshot path that brings the challenge, and the
  // picture again, now with an answer.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].target, picture);
  EXPECT_TRUE(log[0].authorization.empty());
  // The middle request does not ask for the picture: it only has to draw a 401 whose challenge is
  // stored on the record.
  EXPECT_EQ(log[1].target, ZQZezeApi::kSnapshotURLPath);
  EXPECT_EQ(log[2].target, picture);
  EXPECT_EQ(log[2].authorization.rfind("Basic ", 0), 0u);
}

TEST_F(ZezeApi, AlarmPictureElsewhereGetsNoCredentials) {
  // A second simulator on the same address with another port, so the port alone makes it a foreign
  // host.
  SimDevice other;
  ASSERT_TRUE(other.start());
  other.config(R"({"auth": "basic"})");
  // Gives the record a challenge that it could answer at once, so a missing header is due to the
  // address and not to a lack of knowledge.
  device_->setAuthDic({{"authorisedType", "Basic"}});
  const std::string url =
      "http://127.0.0.1:" + std::to_string(other.port) + "/ZEZE/V1.0/Media/Picture/p1.jpg";
  int64_t code = 99;
  ZQZezeApi::getAlarmImageListWithDeviceInfoV2(
      device_, url, [&](int64_t c, const std::string &, const std::string &) { code = c; });
  EXPECT_EQ(code, 1);
  for (const auto &h : other.headers()) EXPECT_EQ(h.find("Authorization"), std::string::npos) << h;
  // Both picture tries went to the other host; the request between them went to the device itself
  // and is not counted here.
  EXPECT_EQ(other.requestCount(), 2u);
}

// The device's own answers to what the operations send (no canned routes).
TEST_F(ZezeApi, TheSimulatedDeviceServesTheOperations) {
  using namespace ZQZezeApi;
  auto channel = std::make_shared<ZQChannelInfoBean>();
  channel->channelDetailInfo()->setChannelIndex(2);
  // Runs an operation with a handler that keeps only the code. The handler refers to a local, so
  // the operation has to finish before the call returns, as the ones used here do.
  auto codeOf = [](const std::function<void(ResultHandler)> &call) {
    int64_t code = 99;
    call([&](int64_t c, const json &) { code = c; });
    return code;
  };
  json reply;
  // Keeps the last reply for the checks below. A failed call would store null, and the lookups
  // would then not find their values.
  auto keep = [&](int64_t, const json &r) { reply = r; };

  queryEncodeFormatInfoWithDeviceInfo(device_, keep);
  EXPECT_EQ(reply["Data"]["VideoEncoderCfg"].size(), 2u);
  queryIPCAlarmEventListWithDeviceInfo(device_, keep);
  EXPECT_EQ(reply["Data"]["EventInfo"][0]["SubType"], 352);

  // Presets: added, renamed, listed, deleted; an unknown one is refused.
  const json preset = {{"ID", 7}, {"Name", "door"}};
  EXPECT_EQ(
      codeOf([&](ResultHandler h) { addPtzInfoListWithDeviceInfo(device_, channel, preset, h); }),
      0);
  EXPECT_EQ(codeOf([&](ResultHandler h) {
              modifyPtzInfoListWithDeviceInfo(device_, channel, {{"ID", 7}, {"Name", "gate"}}, h);
            }),
            0);
  getPtzInfoListWithDeviceInfo(device_, channel, keep);
  // Exactly one preset under the new name: the modify replaced the entry with ID 7 and did not add
  // a second one.
  EXPECT_EQ(reply["Data"]["PresetInfos"], json::array({{{"ID", 7}, {"Name", "gate"}}}));
  ZQChannelPTZInfo seven;
  seven.ID = 7;
  EXPECT_EQ(
      codeOf([&](ResultHandler h) { deletePtzInfoListWithDeviceInfo(device_, channel, seven, h); }),
      0);
  // The same delete again: the preset is gone by now, so the device answers with its own code, and
  // that code reaches the handler unchanged.
  EXPECT_EQ(
      codeOf([&](ResultHandler h) { deletePtzInfoListWithDeviceInfo(device_, channel, seven, h); }),
      60031);

  // An audio file is taken as a form part and counted.
  ZQFileBean file;
  file.fileName = "bell.wav";
  file.audioData = {'R', 'I', 'F', 'F'};
  EXPECT_EQ(
      codeOf([&](ResultHandler h) { exportAudioFileToChannelWithDevice(device_, 2, file, h); }), 0);
  getExportAudioFileInfoToChannelWithDevice(device_, 2, keep);
  EXPECT_EQ(reply["Data"]["Num"], 1);

  // The network test's body is the device's form.
  device_->setLastErrorCode(5);
  setNetworkDiagnosisWithDeviceInfo(device_, 1440, 10, 5, "http://192.0.2.1/");
  EXPECT_EQ(device_->lastErrorCode(), 0);

  // A file stream comes back as its bytes.
  sendResquestWithDeviceInfo(device_, "", std::string(kFileStreamPath) + "?FileName=a", Body(),
                             "GET", keep);
  ASSERT_TRUE(reply["Data"].is_binary());
  // The size of the simulator's built-in stream, since no route has been set for it.
  EXPECT_EQ(reply["Data"].get_binary().size(), 18u);

  // The alarm picture list, then the picture with the device's credentials.
  ZQAlarmEventBean alarm;
  alarm.timestamp = 1;
  getAlarmImageListWithDeviceInfo(device_, alarm, "R", 2, keep);
  // The device returns a path without a host. Joined to its own host name, the address passes as
  // the device's, so the picture request may carry credentials.
  const std::string url = "http://" + device_->deviceHostName() +
                          reply["Data"]["PictureList"][0]["URL"].get<std::string>();
  int64_t code = 99;
  std::string picture;
  getAlarmImageListWithDeviceInfoV2(device_, url,
                                    [&](int64_t c, const std::string &, const std::string &p) {
                                      code = c;
                                      picture = p;
                                    });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(picture, std::string("\xff\xd8sim-picture\xff\xd9"));

  // Wi-Fi set-up: an open network with a key is refused by the device.
  const std::string gateway = "127.0.0.1:" + std::to_string(sim_->port);
  // The access-point calls log in with the factory account and not with the record's user, so the
  // simulator has to be given that password first.
  sim_->config(R"({"password": "580294"})");
  EXPECT_EQ(
      codeOf([&](ResultHandler h) { sendWiFiConfiguration(gateway, "home", "key12345", 2, h); }),
      0);
  // The same key with mode 0: the client sends the contradiction as it is and leaves the verdict
  // to the device.
  EXPECT_EQ(
      codeOf([&](ResultHandler h) { sendWiFiConfiguration(gateway, "home", "key12345", 0, h); }),
      40001);
}

TEST_F(ZezeApi, TheDeviceManagersServiceReachesTheClient) {
  ZQZezeApiServices services;
  // Any value other than 0 will do; it shows that the call through the service really reached the
  // record.
  device_->setLastErrorCode(5);
  services.setNetworkDiagnosisWithDeviceInfo(device_, 1440, 10, 5, "http://192.0.2.1/");
  EXPECT_EQ(device_->lastErrorCode(), 0);
  route(*sim_, "GET /ZEZE/V1.0/IO/OutputSwitches/BasicInfos",
        {{"json", envelope(0, {{"BasicInfos", json::array()}})}});
  int64_t code = 99;
  services.queryOutputSwitchBasicInfosWithDeviceInfo(device_,
                                                     [&](int64_t c, const json &) { code = c; });
  EXPECT_EQ(code, 0);
}

TEST_F(ZezeApi, RotatingNoncesAreLearntEachTime) {
  sim_->config(R"({"rotate_nonce": true})");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(exchange(kInfo).code, 0);
  // The first learns the challenge; each later one finds its nonce used up.
  EXPECT_EQ(logged().size(), 6u);
  // Only signed requests count: one in the first exchange and two in each of the others make 1 + 2
  // + 2 = 5.
  EXPECT_EQ(device_->digestAuthCounts(), 5);
}

TEST_F(ZezeApi, AFunctionShareChannelTakesItsControlRecordsLockToo) {
  auto control = zeze_app_test::deviceOn(*sim_, "control");
  auto share = std::make_shared<ZQShareDeviceInfoBean>();
  share->deviceShareType = 2;
  share->controlInfo = control;
  device_->setShareDeviceInfo(share);
  // Without the local record the login data has to come from the cloud record set up below.
  device_->setLocalDeviceInfo(nullptr);
  auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
  cloud->isFastAddDevice = true;
  cloud->deviceUserName = "admin";
  cloud->dynamicPassword = "admin123";
  device_->setCloudDeviceInfo(cloud);
  device_->setSdkType("SDK3");
  device_->setDeviceIp("127.0.0.1");
  device_->setDevicePort(sim_->port);
  device_->setUserId1(reinterpret_cast<void *>(1));
  // Asserted, because for a record that does not count as a function share the rest would pass
  // without touching the control record.
  ASSERT_TRUE(device_->isFuncShareDevice());
  // Held by someone else, the control record's lock makes the exchange wait.
  control->authLock.lock();
  std::atomic<int64_t> code{99};
  std::thread t([&] { code = exchange(kInfo).code; });
  control->authLock.unlock();
  // An exchange that never obtained the lock would hang here, so the test also depends on the
  // waiter being woken by the unlock.
  t.join();
  EXPECT_EQ(code, 0);
  // The exchange gives back the lock of the second record too, and not just that of its own.
  EXPECT_FALSE(control->authLock.isLocked());
}

}  // namespace
