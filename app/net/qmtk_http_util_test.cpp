// The request utility against tools/http_fixture.py over HTTPS, with a CA and
// server certificates this test makes with the openssl command.
#include "app/net/qmtk_http_util.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "testsupport/peer_process.h"
#include "testsupport/test_certificates.h"

namespace fs = std::filesystem;
using testsupport::TestCertificates;

namespace {

// One text field is enough here: its value shows which part of a reply was mapped onto the record.
struct Camera : YYJSONHelperProtocol {
  YY_RECORD(Camera)
  std::string name;
  static void yyDeclareFields(YYFields<Camera> &f) { f.field("name", &Camera::name); }
};

// The three services differ in the letter case of their keys and in their success code. This one
// uses lower-case keys, with 0 for success.
QMTKHttpUtil deviceService() {
  QMTKHttpUtil u;
  u.successStatusFlag = 0;
  u.statusKeyName = "result";
  u.infoKeyName = "description";
  u.dataKeyName = "data";
  return u;
}

// successStatusFlag stays at its default of 0, so only the key names set this service apart from
// the device one.
QMTKHttpUtil accountService() {
  QMTKHttpUtil u;
  u.statusKeyName = "Result";
  u.infoKeyName = "Description";
  u.dataKeyName = "Data";
  return u;
}

// Success is 200 here, so a reply can have status 0 while apiErrorCode still holds 200.
QMTKHttpUtil openService() {
  QMTKHttpUtil u;
  u.successStatusFlag = 200;
  u.statusKeyName = "code";
  u.infoKeyName = "Description";
  u.dataKeyName = "Data";
  return u;
}

// `success` records which handler ran, not what the response says, so a test can catch a response
// handed to the wrong handler.
struct Outcome {
  bool success = false;
  QMTKHttpResponse response;
};

// Collects log lines while it is in scope. The sink holds `this`, so the object has to stay in
// place until its destructor takes the sink away. The mutex lets a line arrive from another thread
// while all() is reading.
struct LogCapture {
  std::mutex m;
  std::vector<std::string> lines;
  LogCapture() {
    platform::Logger::setSink([this](platform::LogLevel, const std::string &line) {
      std::lock_guard<std::mutex> lock(m);
      lines.push_back(line);
    });
  }
  // Runs before `lines` and `m` are destroyed, so the logger no longer holds a sink that points at
  // them.
  ~LogCapture() { platform::Logger::setSink(nullptr); }
  std::string all() {
    std::lock_guard<std::mutex> lock(m);
    std::string out;
    for (const auto &l : lines) out += l + "\n";
    return out;
  }
};

}  // namespace

// Feeds parsed replies straight to getHttpResponseWithJsonDict, so no network or handler is
// involved. The live tests below send some of the same shapes over TLS.
TEST(QMTKHttpUtil, ReadsEnvelopes) {
  const YYRecordClass *camera = &yyRecordClass<Camera>();
  enum DataKind { None, Record, List, Raw };
  struct Case {
    const char *what;
    QMTKHttpUtil util;
    const char *reply;
    bool withClass;
    int64_t status;
    int32_t apiErrorCode;
    const char *info;
    DataKind data;
    size_t listSize;
  };
  // A status may be text or a number, and text counts by its leading digits: "200abc" reads as 200
  // and matches the open service's flag. "16" differs from the device flag 0, which gives status 1
  // with apiErrorCode 16. A missing or null status is a failure with code 0, while an object gives
  // -10000. An info of one blank comes out empty, and a list without a record class yields no
  // data.
  const Case cases[] = {
      {"text 0", deviceService(), R"({"result":"0","description":"done","data":{"name":"gate"}})",
       true, 0, 0, "done", Record, 0},
      {"text 16", deviceService(), R"({"result":"16","description":"busy","data":{}})", true, 1, 16,
       "busy", Record, 0},
      {"number", accountService(), R"({"Result":3,"Description":" "})", true, 1, 3, "", None, 0},
      {"float", accountService(), R"({"Result":0.0})", true, 0, 0, "", None, 0},
      {"Data first", accountService(),
       R"({"Result":0,"Data":{"name":"upper"},"data":[{"name":"a"},{"name":"b"}]})", true, 0, 0, "",
       Record, 0},
      {"no status", deviceService(), R"({"description":"x"})", true, 1, 0, "x", None, 0},
      {"null status", deviceService(), R"({"result":null})", true, 1, 0, "", None, 0},
      {"object status", deviceService(), R"({"result":{"a":1}})", true, 1, -10000, "", None, 0},
      {"open 200", openService(), R"({"code":200,"Data":[{"name":"a"},{"name":"b"},{"name":"c"}]})",
       true, 0, 200, "", List, 3},
      {"list without class", openService(),
       R"({"code":200,"Data":[{"name":"a"},{"name":"b"},{"name":"c"}]})", false, 0, 200, "", None,
       0},
      {"raw text", openService(), R"({"code":"200abc","data":"token"})", true, 0, 200, "", Raw, 0},
      {"bool data", openService(), R"({"code":200,"data":true})", true, 0, 200, "", None, 0},
      {"defaults", QMTKHttpUtil(), R"({"status":0,"info":"ok"})", true, 0, 0, "ok", None, 0},
      {"not an object", deviceService(), R"([1,2])", true, 1, 0, "", None, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture for each case, so a line logged by an earlier case cannot satisfy the check at
    // the end of this one.
    LogCapture log;
    QMTKHttpResponse r = c.util.getHttpResponseWithJsonDict(nlohmann::json::parse(c.reply),
                                                            c.withClass ? camera : nullptr);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.apiErrorCode, c.apiErrorCode);
    EXPECT_EQ(r.info, c.info);
    switch (c.data) {
      case None: EXPECT_FALSE(r.data.has_value()); break;
      case Record: {
        // ASSERT rather than EXPECT, because reading the variant below needs a value of this kind.
        // A failure here leaves the whole test, not just this case.
        ASSERT_TRUE(r.data && std::holds_alternative<YYRecordPtr>(*r.data));
        // This reply has both keys: "Data" holds one record named upper, "data" a list of two.
        // Getting a single record named upper proves that "Data" is taken first.
        if (std::string(c.what) == "Data first") {
          EXPECT_EQ(std::dynamic_pointer_cast<Camera>(std::get<YYRecordPtr>(*r.data))->name,
                    "upper");
        }
        break;
      }
      case List:
        ASSERT_TRUE(r.data && std::holds_alternative<YYRecordList>(*r.data));
        EXPECT_EQ(std::get<YYRecordList>(*r.data).size(), c.listSize);
        break;
      case Raw:
        ASSERT_TRUE(r.data && std::holds_alternative<nlohmann::json>(*r.data));
        EXPECT_EQ(std::get<nlohmann::json>(*r.data), "token");
        break;
    }
    // A missing status key must also leave a log line that names the configured key, here
    // "result".
    if (std::string(c.what) == "no status") {
      EXPECT_NE(log.all().find("Http Api Data Error => No have result"), std::string::npos);
    }
  }
}

TEST(QMTKHttpUtil, HandlersAndFailureTexts) {
  QMTKHttpUtil u = deviceService();
  int successes = 0, errors = 0;
  auto ok = [&](const QMTKHttpResponse &) { ++successes; };
  auto bad = [&](const QMTKHttpResponse &) { ++errors; };
  // The first reply matches the flag 0 and counts a success, the second counts an error. The third
  // fails too but has no error handler, so both counters must stay at 1.
  u.handleRequestSuccessWithJsonDict(nlohmann::json::parse(R"({"result":"0"})"), nullptr, ok, bad);
  u.handleRequestSuccessWithJsonDict(nlohmann::json::parse(R"({"result":"1"})"), nullptr, ok, bad);
  u.handleRequestSuccessWithJsonDict(nlohmann::json::parse(R"({"result":"1"})"), nullptr, ok,
                                     nullptr);  // an absent handler is skipped
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(errors, 1);

  struct Case {
    int code;
    const char *info;
  };
  // Only -1009 gets the no-network text. The time-out code -1001 and the certificate code -1202
  // share the time-out text.
  const Case cases[] = {
      {-1009, "网络不可用，请检查网络设置"}, {-1001, "网络连接超时"}, {-1202, "网络连接超时"}};
  for (const Case &c : cases) {
    QMTKHttpResponse got;
    QMTKHttpUtil::handleRequestErrorWithErrorCode(c.code,
                                                  [&](const QMTKHttpResponse &r) { got = r; });
    EXPECT_EQ(got.status, 2);
    EXPECT_EQ(got.info, c.info);
    EXPECT_EQ(got.apiErrorCode, 0);
  }
  // The disconnect helper must give the same status and text as error code -1009 does above.
  QMTKHttpResponse got;
  QMTKHttpUtil::handleRequestDisconnectWithResponseBlock(
      [&](const QMTKHttpResponse &r) { got = r; });
  EXPECT_EQ(got.status, 2);
  EXPECT_EQ(got.info, "网络不可用，请检查网络设置");

  struct Address {
    const char *url, *shown;
  };
  // The second address loses user information, query and fragment but keeps its port. The third
  // has its @ in the path, so it must not be cut there as if user information came before it.
  const Address addresses[] = {
      {"https://host/p?token=abc", "https://host/p"},
      {"https://user:pw@host:8443/a/b?x=1#f", "https://host:8443/a/b"},
      {"https://host/a@b", "https://host/a@b"},
  };
  for (const Address &a : addresses) EXPECT_EQ(QMTKHttpUtil::addressForLog(a.url), a.shown);
}

// Each thread writes only its own slot and all are joined before the slots are read, so the vector
// needs no lock. Eight equal pointers mean the racing first calls made one manager.
TEST(ZQAfnetWorkManager, SharedOnceAcrossThreads) {
  std::vector<ZQAfnetWorkManager *> seen(8);
  std::vector<std::thread> threads;
  for (auto &slot : seen)
    threads.emplace_back([&slot] { slot = &ZQAfnetWorkManager::sharedManager(); });
  for (auto &t : threads) t.join();
  for (auto *m : seen) EXPECT_EQ(m, seen[0]);
  const auto &config = seen[0]->session().config();
  EXPECT_EQ(config.timeoutSeconds, 15.0);
  EXPECT_EQ(config.acceptedContentTypes,
            (std::vector<std::string>{"application/json", "text/plain", "text/javascript",
                                      "text/json", "text/html"}));
}

// The certificates, the server process and the manager are made once for the suite and shared
// through static members. Each test sets the global manager and reachability state again in SetUp.
class QMTKHttpUtilLive : public ::testing::Test {
 protected:
  // An early return leaves ports_ at 0, and SetUp then fails each test with a message that tells
  // which step went wrong.
  static void SetUpTestSuite() {
    certs_ = new TestCertificates("qmtk_http_util_test");
    if (!certs_->ok()) return;
    fixture_ = new testsupport::PeerProcess();
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/http_fixture.py";
    if (!fixture_->start({"/usr/bin/python3", script, "--tls", certs_->path("local.pem"),
                          certs_->path("local.key"), "--tls", certs_->path("other.pem"),
                          certs_->path("other.key")}))
      return;
    // The ports are stored in the order they arrive, and that order gives the indices their
    // meaning: host(3) has to be the server whose certificate names another host.
    for (int &port : ports_) port = fixture_->waitPort();
    manager_ = new ZQAfnetWorkManager(certs_->path("ca.pem"));
  }
  static void TearDownTestSuite() {
    // The manager is taken out of use before it is deleted; otherwise current() would go on
    // returning a pointer to freed memory.
    ZQAfnetWorkManager::useManager(nullptr);
    delete manager_;
    delete fixture_;
    delete certs_;
  }
  void SetUp() override {
    ASSERT_TRUE(certs_ && certs_->ok()) << "openssl could not make the certificates";
    for (int port : ports_) ASSERT_GT(port, 0) << "http_fixture.py did not start";
    ZQAfnetWorkManager::useManager(manager_);
    platform::Reachability::setStatus(platform::kReachabilityUnknown);
  }
  // Reachability is global. Resetting it here also covers a test that an ASSERT ends before its
  // own reset.
  void TearDown() override { platform::Reachability::setStatus(platform::kReachabilityUnknown); }

  static std::string host(int which = 2) { return "127.0.0.1:" + std::to_string(ports_[which]); }

  // Pumps the main queue until one handler ran; fails on a second call.
  template <typename Start>
  static Outcome run(Start start) {
    std::optional<Outcome> got;
    int calls = 0;
    start(
        [&](const QMTKHttpResponse &r) {
          ++calls, got = Outcome{true, r};
        },
        [&](const QMTKHttpResponse &r) {
          ++calls, got = Outcome{false, r};
        });
    // The handlers run on the main queue, which is this thread's to pump, so blocking here without
    // pumping would keep the answer from arriving.
    EXPECT_TRUE(platform::mainQueue()->runUntil([&] { return got.has_value(); }, 30));
    // Runs what is still queued, so that a second answer to the same request is counted before the
    // check below.
    platform::mainQueue()->drain();
    EXPECT_EQ(calls, 1);
    // Without an answer the default Outcome is returned. Its status is 0, so the caller's checks
    // report the failure and no empty optional is read.
    return got.value_or(Outcome{});
  }
  static std::string fixtureLog() {
    // Uses a session of its own over plain HTTP, so reading the log does not depend on the test
    // manager or its certificates. The session must outlive the wait, since the request runs
    // inside it.
    platform::HttpSession plain;
    std::optional<std::string> body;
    plain.GET("http://127.0.0.1:" + std::to_string(ports_[0]) + "/log", nullptr, {},
              [&](const platform::HttpResponse &r) { body = r.body; });
    platform::mainQueue()->runUntil([&] { return body.has_value(); }, 30);
    return body.value_or("");
  }

  static TestCertificates *certs_;
  static testsupport::PeerProcess *fixture_;
  static ZQAfnetWorkManager *manager_;
  static int ports_[4];  // http, http, https 127.0.0.1, https other name
};

TestCertificates *QMTKHttpUtilLive::certs_ = nullptr;
testsupport::PeerProcess *QMTKHttpUtilLive::fixture_ = nullptr;
ZQAfnetWorkManager *QMTKHttpUtilLive::manager_ = nullptr;
int QMTKHttpUtilLive::ports_[4] = {0, 0, 0, 0};

TEST_F(QMTKHttpUtilLive, EnvelopesOverVerifiedTls) {
  const YYRecordClass *camera = &yyRecordClass<Camera>();
  struct Case {
    const char *what;
    QMTKHttpUtil util;
    std::string body;
    int which;  // fixture port
    bool success;
    int64_t status;
    int32_t apiErrorCode;
    const char *info;
  };
  // The server sends the `body` parameter back as its reply, so each row chooses its own envelope.
  // The last row's body would read as a success: only the host name check on the certificate turns
  // it into status 2.
  const Case cases[] = {
      {"device text status", deviceService(),
       R"({"result":"0","description":"好","data":{"name":"gate"}})", 2, true, 0, 0, "好"},
      {"device number status", deviceService(), R"({"result":16,"description":"busy"})", 2, false,
       1, 16, "busy"},
      {"object status", accountService(), R"({"Result":{},"Description":"d"})", 2, false, 1, -10000,
       "d"},
      {"open list", openService(), R"({"code":200,"Data":[{"name":"a"}]})", 2, true, 0, 200, ""},
      {"not json", deviceService(), "<html>oops</html>", 2, false, 2, 0, "网络连接超时"},
      {"wrong host name", deviceService(), R"({"result":0})", 3, false, 2, 0, "网络连接超时"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // A copy, because the cases are const and the request methods are not.
    QMTKHttpUtil util = c.util;
    Outcome o = run([&](auto ok, auto bad) {
      util.requestWithHostName(host(c.which), {}, "text", {{"body", c.body}}, camera, true, ok, bad,
                               "GET");
    });
    EXPECT_EQ(o.success, c.success);
    EXPECT_EQ(o.response.status, c.status);
    EXPECT_EQ(o.response.apiErrorCode, c.apiErrorCode);
    EXPECT_EQ(o.response.info, c.info);
    // A failure keeps the HTTP status of the reply that came, none when no
    // reply came (the host the certificate does not name).
    EXPECT_EQ(o.response.httpStatus, c.status == 2 && c.which != 3 ? 200 : 0);
  }
}

TEST_F(QMTKHttpUtilLive, MethodsAndPacketsModel) {
  struct Case {
    bool packets;
    const char *method;
    const char *sent;  // "" when nothing may be sent
  };
  // With isPacketsModel off, the method is replaced by GET before it is judged, so even DELETE
  // goes out as GET. With it on, DELETE is not supported and must be answered with status 2
  // without being sent.
  const Case cases[] = {
      {false, "POST", "GET"}, {true, "POST", "POST"}, {true, "PUT", "PUT"},
      {true, "GET", "GET"},   {true, "DELETE", ""},   {false, "DELETE", "GET"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.method) + (c.packets ? " packets" : ""));
    QMTKHttpUtil util;
    util.isPacketsModel = c.packets;
    util.statusKeyName = "path";  // the echo's "/json" reads as code 0: success
    // The reply repeats the method the server received, so reading it as the info text lets the
    // test compare it with `sent`.
    util.infoKeyName = "method";
    Outcome o = run([&](auto ok, auto bad) {
      util.requestWithHostName(host(), {{"X-Probe", "1"}}, "json", {{"a", "1"}}, nullptr, ok, bad,
                               c.method);
    });
    if (*c.sent == 0) {
      EXPECT_FALSE(o.success);
      EXPECT_EQ(o.response.status, 2);
    } else {
      EXPECT_TRUE(o.success);
      EXPECT_EQ(o.response.info, c.sent);
    }
  }
  // The handler's answer alone would not prove that nothing went out; the server's own log does.
  EXPECT_EQ(fixtureLog().find("DELETE"), std::string::npos);

  // Both whole-address forms are given an address that would answer, so status 2 comes from the
  // methods themselves and not from a failed connection.
  for (int whole = 0; whole < 2; ++whole) {
    QMTKHttpUtil util;
    Outcome o = run([&](auto ok, auto bad) {
      if (whole)
        util.uploadWithHostNameUrlString(host(), "https://" + host() + "/json", {}, "/dev/null",
                                         nullptr, ok, bad);
      else
        util.requestWithHostNameUrlString(host(), {}, "https://" + host() + "/json", {}, nullptr,
                                          ok, bad, "GET");
    });
    EXPECT_FALSE(o.success);
    EXPECT_EQ(o.response.status, 2);
  }
}

// With no network read, a request still goes (the host may be on the LAN);
// one that reaches nobody is told as no network.
TEST_F(QMTKHttpUtilLive, NoNetworkAndRedactedFailureLog) {
  QMTKHttpUtil util = deviceService();
  platform::Reachability::setStatus(platform::kReachabilityNotReachable);
  testsupport::RefusingPort refusing;
  Outcome o = run([&](auto ok, auto bad) {
    util.requestWithHostName("127.0.0.1:" + std::to_string(refusing.port()), {}, "text",
                             {{"body", "{}"}}, nullptr, ok, bad, "GET");
  });
  EXPECT_FALSE(o.success);
  EXPECT_EQ(o.response.status, 2);
  EXPECT_EQ(o.response.info, "网络不可用，请检查网络设置");
  // Back to unknown before the second half, so that its failure comes from the certificate and not
  // from the network state.
  platform::Reachability::setStatus(platform::kReachabilityUnknown);

  LogCapture log;
  // The token travels in the query of a GET, and the host name mismatch makes the request fail,
  // which causes the address to be logged.
  o = run([&](auto ok, auto bad) {
    util.requestWithHostName(host(3), {}, "text", {{"token", "s3cr3t-value"}}, nullptr, ok, bad,
                             "GET");
  });
  EXPECT_EQ(o.response.status, 2);
  const std::string lines = log.all();
  // This check comes first for a reason: with nothing logged, the search for the token below would
  // pass without proving anything.
  EXPECT_NE(lines.find("https://" + host(3) + "/text"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("s3cr3t-value"), std::string::npos) << lines;
}

TEST_F(QMTKHttpUtilLive, UploadSendsFieldsAndFile) {
  const fs::path file = certs_->dir() / "upload.bin";
  // The temporary stream closes at the end of this statement, so the file is complete on disk
  // before the upload reads it.
  std::ofstream(file, std::ios::binary) << "PICTURE";
  QMTKHttpUtil util;
  util.statusKeyName = "none";
  Outcome o = run([&](auto ok, auto bad) {
    util.uploadWithHostName("ignored", "https://" + host() + "/multipart", {{"user", "alice"}},
                            file.string(), nullptr, ok, bad);
  });
  // The fixture answers a list of the parts: no status in it.
  EXPECT_FALSE(o.success);
  // Status 1, not 2: the reply came and was parsed as JSON, but held no status. A failed transfer
  // would give 2.
  EXPECT_EQ(o.response.status, 1);
  EXPECT_NE(fixtureLog().find("POST /multipart"), std::string::npos);
}

TEST_F(QMTKHttpUtilLive, CancelNetTaskAnswersAndLogsAddressesWithoutQuery) {
  QMTKHttpUtil util = deviceService();
  LogCapture log;
  Outcome o = run([&](auto ok, auto bad) {
    util.requestWithHostName(host(), {}, "silent", {{"token", "s3cr3t-value"}}, nullptr, ok, bad,
                             "GET");
    // Cancelling works on the tasks the session holds at that moment, so the test waits until this
    // one is listed. ASSERT_TRUE leaves only this lambda, and run() still goes on to wait for the
    // answer.
    ASSERT_TRUE(platform::mainQueue()->runUntil(
        [] { return !ZQAfnetWorkManager::current().session().taskDescriptions().empty(); }, 30));
    util.cancelNetTask();
  });
  EXPECT_FALSE(o.success);
  EXPECT_EQ(o.response.status, 2);
  const std::string lines = log.all();
  // The log lists each task as method and address, and the address must end at the path, without
  // the token's query.
  EXPECT_NE(lines.find("tasks = (GET https://" + host() + "/silent)"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("s3cr3t-value"), std::string::npos) << lines;
}

TEST_F(QMTKHttpUtilLive, ReplyTypesTheSessionAccepts) {
  struct Case {
    const char *type;
    int64_t status;  // 1: parsed (no status in it), 2: refused
  };
  // The server labels its reply with the type given in `ct`. An accepted type is parsed and then
  // fails for lack of a "result" key, giving 1; a refused type gives 2 whatever the body holds.
  const Case cases[] = {{"text/html", 1},        {"text/plain", 1},      {"text/javascript", 1},
                        {"application/json", 1}, {"application/xml", 2}, {"image/png", 2}};
  for (const Case &c : cases) {
    QMTKHttpUtil util = deviceService();
    Outcome o = run([&](auto ok, auto bad) {
      util.requestWithHostName(host(), {}, "typed", {{"ct", c.type}}, nullptr, ok, bad, "GET");
    });
    EXPECT_EQ(o.response.status, c.status) << c.type;
  }
}
