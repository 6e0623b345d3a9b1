// Text request helpers against tools/http_fixture.py.
#include "sdk/http/http.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sdk/base/call_deadline.h"
#include "sdk/http/http_internal.h"
#include "sdk/http/http_session.h"
#include "sdk/http/http_test_support.h"
#include "wire/http_auth.h"
#include "testsupport/peer_process.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

class HttpRequest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fixture_ = std::make_unique<http_test::PyFixture>();
    if (!fixture_->start()) fixture_.reset();
  }
  static void TearDownTestSuite() { fixture_.reset(); }
  void SetUp() override { ASSERT_TRUE(fixture_) << "http_fixture.py could not be started"; }

  static std::string url(const std::string &path) { return fixture_->url(path); }

  // Lines of the fixture's request log for `path`, as "METHOD scheme".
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
};
std::unique_ptr<http_test::PyFixture> HttpRequest::fixture_;

// The header names of an echo, in the order they were sent, limited to the
// ones the helpers choose.
std::vector<std::string> sentHeaders(const std::string &echo) {
  std::vector<std::string> out;
  std::istringstream in(echo);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("header=", 0) != 0) continue;
    const std::string h = line.substr(7);
    for (const char *name : {"Content-Type", "X-Extra", "Connection", "Expect", "Authorization"}) {
      if (h.rfind(std::string(name) + ":", 0) == 0) out.push_back(h);
    }
  }
  return out;
}

std::string bodyOf(const std::string &echo) {
  const size_t at = echo.find("\nbody=");
  return at == std::string::npos ? "<none>" : echo.substr(at + 6);
}

TEST_F(HttpRequest, EachHelperSendsItsMethodHeadersAndBody) {
  using Call = std::function<int(const std::string &, std::string &)>;
  const std::string x = "X-Extra: 1";
  const std::string json = "Content-Type: application/json";
  const std::string close = "Connection: close";
  enum Reply { kAppend, kBody, kHeadersBody };
  struct Case {
    const char *name;
    Call call;
    const char *method;
    std::vector<std::string> headers;
    const char *body;
    Reply reply;
  };
  const std::string b = "{\"a\":1}";
  const std::string blank = " ";
  const std::vector<Case> cases = {
      {"httpGet", [&](auto &u, auto &r) { return httpGet(u, r); }, "GET", {close}, "", kAppend},
      {"GET, Connection: close first",
       [&](auto &u, auto &r) {
         return httpRequest(HttpMethod::Get, u, x, nullptr, r, {.closeFirst = true});
       },
       "GET",
       {close, json, x},
       "",
       kBody},
      {"GET with a time-out",
       [&](auto &u, auto &r) {
         return httpRequest(HttpMethod::Get, u, x, nullptr, r, {.seconds = 5});
       },
       "GET",
       {json, x, close},
       "",
       kBody},
      {"httpGetByAuth",
       [&](auto &u, auto &r) { return httpGetByAuth(u, nullptr, r); },
       "GET",
       {close},
       "",
       kAppend},
      {"httpPostBody",
       [&](auto &u, auto &r) { return httpPostBody(u, b, r); },
       "POST",
       {close, "Content-Type: application/x-www-form-urlencoded"},
       b.c_str(),
       kAppend},
      {"POST with the reply's headers",
       [&](auto &u, auto &r) {
         return httpRequest(HttpMethod::Post, u, x, &b, r, {.replyHeaders = true});
       },
       "POST",
       {json, x, close},
       b.c_str(),
       kHeadersBody},
      {"POST with a time-out",
       [&](auto &u, auto &r) {
         return httpRequest(HttpMethod::Post, u, x, &b, r, {.seconds = 5, .replyHeaders = true});
       },
       "POST",
       {json, x, close},
       b.c_str(),
       kHeadersBody},
      {"httpPostAllByAuth",
       [&](auto &u, auto &r) { return httpPostAllByAuth(u, nullptr, b, r); },
       "POST",
       {json, close},
       b.c_str(),
       kHeadersBody},
      {"PUT without a body",
       [&](auto &u, auto &r) {
         return httpRequest(HttpMethod::Put, u, x, nullptr, r, {.replyHeaders = true});
       },
       "PUT",
       {json, x, close},
       "",
       kHeadersBody},
      {"httpPutAll",
       [&](auto &u, auto &r) { return httpPutAll(u, x, b, r); },
       "PUT",
       {json, x, close},
       b.c_str(),
       kBody},
      {"PUT with the disk mode's time-out",
       [&](auto &u, auto &r) {
         return httpRequest(HttpMethod::Put, u, x, &b, r, {.seconds = kHttpDiskModeTimeoutSec});
       },
       "PUT",
       {json, x, close},
       b.c_str(),
       kBody},
      {"PUT with a time-out",
       [&](auto &u, auto &r) { return httpRequest(HttpMethod::Put, u, x, &b, r, {.seconds = 5}); },
       "PUT",
       {json, x, close},
       b.c_str(),
       kBody},
      {"httpPutAllByAuth",
       [&](auto &u, auto &r) { return httpPutAllByAuth(u, nullptr, b, r); },
       "PUT",
       {json, close},
       b.c_str(),
       kBody},
      {"DELETE with one blank",
       [&](auto &u, auto &r) {
         return httpRequest(HttpMethod::Delete, u, x, &blank, r, {.replyHeaders = true});
       },
       "DELETE",
       {json, x, close},
       " ",
       kHeadersBody},
      {"DELETE with a body",
       [&](auto &u, auto &r) { return httpRequest(HttpMethod::Delete, u, x, &b, r); },
       "DELETE",
       {json, x, close},
       b.c_str(),
       kBody},
      {"DELETE with a time-out",
       [&](auto &u, auto &r) {
         return httpRequest(HttpMethod::Delete, u, x, &b, r, {.seconds = 5});
       },
       "DELETE",
       {json, x, close},
       b.c_str(),
       kBody},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::string reply = "before|";
    ASSERT_EQ(c.call(url("/echo"), reply), kHttpOk);
    switch (c.reply) {
      case kAppend: EXPECT_EQ(reply.rfind("before|method=", 0), 0u) << reply; break;
      case kBody: EXPECT_EQ(reply.rfind("method=", 0), 0u) << reply; break;
      case kHeadersBody: EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply; break;
    }
    EXPECT_NE(reply.find(std::string("method=") + c.method + "\n"), std::string::npos) << reply;
    EXPECT_EQ(sentHeaders(reply), c.headers);
    EXPECT_EQ(bodyOf(reply), c.body);
  }

  // An empty extra line adds no line at all.
  std::string reply;
  ASSERT_EQ(httpRequest(HttpMethod::Post, url("/echo"), "", &b, reply), kHttpOk);
  EXPECT_EQ(sentHeaders(reply), (std::vector<std::string>{json, close}));
}

TEST_F(HttpRequest, CapturesTheChallengeLine) {
  struct Case {
    const char *path;
    std::string capturedStart;  // "" for no capture
    size_t capturedLength;      // 0: do not check
  };
  const Case cases[] = {
      // Digest wins over a Basic challenge sent after it.
      {"/challenge2", "WWW-Authenticate: Digest realm=\"fixture\"", 0},
      // The header name in other letter case is still the challenge.
      {"/lowercase", "www-authenticate: Digest realm=\"low\", nonce=\"n1\"\r\n", 0},
      // A long line is cut to what the capture area holds.
      {"/longchallenge", "WWW-Authenticate: Digest realm=\"rrr", kHttpCaptureSize - 1},
      {"/status/404", "", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    std::string reply;
    ASSERT_EQ(httpRequest(HttpMethod::Get, url(c.path), "", nullptr, reply), kHttpOk);
    const size_t bodyAt =
        reply.find(c.path == std::string("/status/404") ? "status 404" : "denied");
    ASSERT_NE(bodyAt, std::string::npos) << reply;
    const std::string captured = reply.substr(0, bodyAt);
    if (c.capturedStart.empty()) {
      EXPECT_EQ(captured, "");
    } else {
      EXPECT_EQ(captured.rfind(c.capturedStart, 0), 0u) << captured;
      EXPECT_EQ(captured.find("Basic"), std::string::npos) << captured;
    }
    if (c.capturedLength) {
      EXPECT_EQ(captured.size(), c.capturedLength);
    }
  }
}

// A reply's Connection line asks for the close when one of its tokens is
// "close" in any letter case, and only then; a challenge line after it is
// still captured.
TEST(HttpHeaderCapture, ConnectionCloseIsATokenOfTheConnectionLine) {
  struct Case {
    const char *line;
    bool close;
  };
  const Case cases[] = {
      {"Connection: close\r\n", true},
      {"connection:CLOSE\r\n", true},
      {"Connection: Keep-Alive, Close \r\n", true},
      {"Connection:\tupgrade ,\tclose\r\n", true},
      {"Connection: Keep-Alive\r\n", false},
      {"Connection: closed\r\n", false},
      {"Connection: close-ish, x\r\n", false},
      {"Connection:\r\n", false},
      {"Content-Length: 5\r\n", false},
      {"X-Connection: close\r\n", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    HttpCapture cap;
    std::string line = c.line;
    ASSERT_EQ(headerCaptureCallback(line.data(), 1, line.size(), &cap), line.size());
    EXPECT_EQ(cap.connectionClose, c.close);
    EXPECT_EQ(cap.area[0], '\0');
    std::string challenge = "WWW-Authenticate: Digest realm=\"r\", nonce=\"n\"\r\n";
    ASSERT_EQ(headerCaptureCallback(challenge.data(), 1, challenge.size(), &cap), challenge.size());
    EXPECT_EQ(std::string(cap.area), challenge);
    EXPECT_EQ(cap.connectionClose, c.close);
  }
}

// The clean-up's end of the other threads' exchanges: another thread's
// request to a peer that never answers ends well short of its own 10 s,
// over libcurl and over a session's own connection alike, while the
// clean-up's own thread keeps its requests; once allowed again every
// thread's requests run.
TEST_F(HttpRequest, TheCleanUpEndsTheOtherThreadsExchangesButNotItsOwn) {
  for (const bool inSession : {false, true}) {
    SCOPED_TRACE(inSession ? "a session's connection" : "libcurl");
    std::promise<int> result;
    std::future<int> ended = result.get_future();
    std::thread other([&] {
      HttpSession session;
      std::optional<HttpSessionScope> scope;
      if (inSession) scope.emplace(&session);
      std::string reply;
      result.set_value(httpRequest(HttpMethod::Get, url("/silent"), "", nullptr, reply));
    });
    HttpEndOtherThreadsExchanges();
    const std::future_status status = ended.wait_for(std::chrono::seconds(5));
    std::string mine;
    EXPECT_EQ(httpRequest(HttpMethod::Get, url("/silent"), "", nullptr, mine, {.seconds = 1}),
              kCallTimedOut)
        << "the clean-up's own request ran to its own time-out";
    HttpAllowExchanges();
    ASSERT_EQ(status, std::future_status::ready) << "the other thread's request was not ended";
    EXPECT_EQ(ended.get(), kHttpFail);
    other.join();
    int again = -1;
    std::thread([&] {
      HttpSession session;
      std::optional<HttpSessionScope> scope;
      if (inSession) scope.emplace(&session);
      std::string reply;
      again = httpPutAll(url("/status/500"), "", "{}", reply);
    }).join();
    EXPECT_EQ(again, kHttpOk);
  }
}

TEST_F(HttpRequest, ResultCodesForUnreachableSilentAndBrokenPeers) {
  std::string reply;
  const testsupport::RefusingPort refusing;
  const int closedPort = refusing.port();
  EXPECT_EQ(httpGet("http://127.0.0.1:" + std::to_string(closedPort) + "/", reply),
            kHttpConnectFail);
  EXPECT_EQ(httpRequest(HttpMethod::Get, url("/silent"), "", nullptr, reply, {.seconds = 1}),
            kCallTimedOut);
  EXPECT_EQ(httpGet("http://no-such-host.invalid/", reply), kHttpConnectFail);
  // Only http and https are spoken.
  EXPECT_EQ(httpGet("file:///etc/hostname", reply), kHttpFail);
  // A reply broken off half way: the peer dropped the connection, the part
  // received is kept.
  reply.clear();
  EXPECT_EQ(httpRequest(HttpMethod::Get, url("/truncated"), "", nullptr, reply),
            kHttpConnectionDropped);
  EXPECT_EQ(reply, "0123456789");
  // Any completed status is the caller's to judge.
  reply.clear();
  EXPECT_EQ(httpPutAll(url("/status/500"), "", "{}", reply), kHttpOk);
  EXPECT_EQ(reply, "status 500");
  reply.clear();
  EXPECT_EQ(httpGetByAuth(url("/status/404"), nullptr, reply), kHttpOk);
}

TEST_F(HttpRequest, WithTimeZeroMeansTheDefault) {
  EXPECT_EQ(httpWithTimeSeconds(0), kHttpDefaultTimeoutSec);
  EXPECT_EQ(httpWithTimeSeconds(3), 3);
}

TEST_F(HttpRequest, ReplyLongerThanTheCapFails) {
  std::string reply;
  HttpCallOptions small;
  small.maxReplyBytes = 1000;
  EXPECT_EQ(httpGet(url("/big/1000"), reply, small), kHttpOk);
  EXPECT_EQ(reply.size(), 1000u);
  reply.clear();
  EXPECT_EQ(httpGet(url("/big/1001"), reply, small), kHttpReplyTooLarge);
  EXPECT_LE(reply.size(), 1000u);
  // The cap holds the headers part too, in include-headers mode.
  const std::string none;
  EXPECT_EQ(httpRequest(HttpMethod::Post, url("/big/990"), "", &none, reply,
                        {.replyHeaders = true, .call = small}),
            kHttpReplyTooLarge);

  const size_t cap = kHttpDefaultMaxReply;
  reply.clear();
  EXPECT_EQ(httpGet(url("/big/" + std::to_string(cap)), reply), kHttpOk);
  EXPECT_EQ(reply.size(), cap);
  reply.clear();
  EXPECT_EQ(
      httpRequest(HttpMethod::Get, url("/big/" + std::to_string(cap + 1)), "", nullptr, reply),
      kHttpReplyTooLarge);
  EXPECT_LE(reply.size(), cap);
}

TEST_F(HttpRequest, PasswordHelpersUseDigestAndNeverBasicOverPlainHttp) {
  std::string reply;
  EXPECT_EQ(httpGetByAuth(url("/digest/g"), "alice:s3cret", reply), kHttpOk);
  EXPECT_NE(reply.find("method=GET"), std::string::npos) << reply;
  reply.clear();
  EXPECT_EQ(httpPostAllByAuth(url("/digest/p"), "alice:s3cret", "{\"k\":2}", reply), kHttpOk);
  EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
  EXPECT_NE(reply.find("body={\"k\":2}"), std::string::npos) << reply;
  reply.clear();
  EXPECT_EQ(httpPutAllByAuth(url("/digest/u"), "alice:s3cret", "{}", reply), kHttpOk);
  EXPECT_EQ(reply.rfind("method=PUT", 0), 0u) << reply;
  // The server's challenge offered Basic as well: it was never used.
  for (const char *p : {"/digest/g", "/digest/p", "/digest/u"}) {
    SCOPED_TRACE(p);
    const auto log = logFor(p);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].substr(log[0].find(' ') + 1), "none");
    EXPECT_EQ(log[1].substr(log[1].find(' ') + 1), "Digest");
  }

  reply.clear();
  EXPECT_EQ(httpGetByAuth(url("/digest/bad"), "alice:nope", reply), kHttpAuthFail);

  // Basic-only server over plain http: refused unless the caller asks.
  reply.clear();
  EXPECT_EQ(httpGetByAuth(url("/basic/auto"), "alice:s3cret", reply), kHttpAuthFail);
  EXPECT_EQ(httpPutAllByAuth(url("/basic/auto-put"), "alice:s3cret", "{}", reply), kHttpOk);
  EXPECT_EQ(reply, "WWW-Authenticate: Basic realm=\"fixture\"\r\nneed basic");
  EXPECT_EQ(logFor("/basic/auto"), std::vector<std::string>{"GET none"});
  EXPECT_EQ(logFor("/basic/auto-put"), std::vector<std::string>{"PUT none"});
  // A caller that insists on Basic is refused over plain http too, until
  // the process allows it; then Basic goes with the first request.
  HttpCallOptions basic;
  basic.auth = HttpAuthScheme::Basic;
  reply.clear();
  EXPECT_EQ(httpGetByAuth(url("/basic/asked"), "alice:s3cret", reply, basic), kHttpAuthFail);
  EXPECT_TRUE(logFor("/basic/asked").empty());
  setPlainBasicAllowed(true);
  EXPECT_EQ(httpGetByAuth(url("/basic/asked"), "alice:s3cret", reply, basic), kHttpOk);
  EXPECT_EQ(httpGetByAuth(url("/basic/auto"), "alice:s3cret", reply), kHttpOk);
  setPlainBasicAllowed(false);
  EXPECT_EQ(logFor("/basic/asked"), std::vector<std::string>{"GET Basic"});
  EXPECT_EQ(logFor("/basic/auto"), (std::vector<std::string>{"GET none", "GET none", "GET Basic"}));

  // No credentials: no Authorization line at all.
  reply.clear();
  EXPECT_EQ(httpPostAllByAuth(url("/echo"), nullptr, "{}", reply), kHttpOk);
  EXPECT_EQ(reply.find("Authorization"), std::string::npos);
}

TEST_F(HttpRequest, ExtraLineWithLineBreakIsRefused) {
  std::string reply = "kept";
  EXPECT_EQ(httpRequest(HttpMethod::Get, url("/echo"), "X-A: 1\r\nX-B: 2", nullptr, reply),
            kHttpFail);
  EXPECT_EQ(reply, "kept");
}

// Within a session's scope the text helpers leave the connection open and
// send their next exchanges over it while the peer keeps it; outside one,
// every exchange has a connection of its own and asks the peer to close it.
TEST_F(HttpRequest, ASessionKeepsOneConnectionForItsExchanges) {
  using Call = std::function<int(std::string &)>;
  const std::string x = "X-Extra: 1";
  const std::vector<Call> calls = {
      [&](std::string &r) {
        return httpRequest(HttpMethod::Get, url("/peer"), x, nullptr, r, {.closeFirst = true});
      },
      [&](std::string &r) {
        return httpRequest(HttpMethod::Get, url("/peer"), x, nullptr, r, {.seconds = 5});
      },
      [&](std::string &r) { return httpPutAll(url("/peer"), x, "{}", r); },
      [&](std::string &r) {
        const std::string blank = " ";
        return httpRequest(HttpMethod::Delete, url("/peer"), x, &blank, r, {.replyHeaders = true});
      },
  };
  // Some helpers hand back the headers in front of the body.
  auto peer = [](const std::string &reply) {
    const size_t at = reply.find("port=");
    return at == std::string::npos ? reply : reply.substr(at, reply.find(' ', at) - at);
  };
  std::vector<std::string> alone;
  for (const Call &call : calls) {
    std::string reply;
    ASSERT_EQ(call(reply), kHttpOk);
    EXPECT_NE(reply.find("connection=close"), std::string::npos) << reply;
    alone.push_back(peer(reply));
  }
  EXPECT_NE(alone[0], alone[1]);
  {
    HttpSession session;
    HttpSessionScope scope(&session);
    EXPECT_EQ(currentHttpSession(), &session);
    std::vector<std::string> kept;
    for (const Call &call : calls) {
      std::string reply;
      ASSERT_EQ(call(reply), kHttpOk);
      EXPECT_NE(reply.find("connection=none"), std::string::npos) << reply;
      kept.push_back(peer(reply));
    }
    EXPECT_EQ(kept, std::vector<std::string>(calls.size(), kept[0]));
    EXPECT_EQ(std::count(alone.begin(), alone.end(), kept[0]), 0);
    EXPECT_FALSE(session.closesEachConnection());
    // A peer that closes after its reply gets a new connection next time,
    // and from then on each exchange asks for the close itself.
    std::string reply;
    ASSERT_EQ(httpRequest(HttpMethod::Get, url("/echo"), x, nullptr, reply), kHttpOk);
    EXPECT_EQ(reply.find("header=Connection"), std::string::npos) << reply;
    EXPECT_TRUE(session.closesEachConnection());
    std::vector<std::string> closing;
    for (int i = 0; i < 2; ++i) {
      ASSERT_EQ(httpRequest(HttpMethod::Get, url("/peer"), x, nullptr, reply), kHttpOk);
      EXPECT_NE(reply.find("connection=close"), std::string::npos) << reply;
      closing.push_back(peer(reply));
    }
    EXPECT_NE(closing[0], kept[0]);
    EXPECT_NE(closing[0], closing[1]);
  }
  EXPECT_EQ(currentHttpSession(), nullptr);
}

// Within a session over plain HTTP a device request goes through the
// session's own client, not libcurl: every outcome is the one libcurl gives
// (code, status, reply text with its captured challenge and, where asked,
// its head), chunked replies are put together, caps and time-outs hold.
TEST_F(HttpRequest, TheSessionsOwnClientEndsEachExchangeAsLibcurlDoes) {
  struct Case {
    const char *what;
    std::function<int(std::string &, HttpCallOptions &)> call;
  };
  const std::string x = "X-Extra: 1";
  auto get = [&](const char *path) {
    return [&, path](std::string &r, HttpCallOptions &o) {
      return httpRequest(HttpMethod::Get, url(path), x, nullptr, r,
                         {.closeFirst = true, .call = o});
    };
  };
  const Case cases[] = {
      {"echo, the request as sent", get("/echo")},
      {"a status of its own",
       [&](std::string &r, HttpCallOptions &o) {
         return httpPutAll(url("/status/500"), "", "{\"a\":1}", r, o);
       }},
      {"the head in front of the body",
       [&](std::string &r, HttpCallOptions &o) {
         const std::string body = "{\"b\":2}";
         return httpRequest(HttpMethod::Post, url("/echo"), x, &body, r,
                            {.replyHeaders = true, .call = o});
       }},
      {"a body whose length takes three digits",
       [&](std::string &r, HttpCallOptions &o) {
         const std::string body = "{\"c\":\"" + std::string(113, 'c') + "\"}";
         return httpRequest(HttpMethod::Put, url("/echo"), x, &body, r, {.call = o});
       }},
      {"DELETE with its blank",
       [&](std::string &r, HttpCallOptions &o) {
         const std::string blank = " ";
         return httpRequest(HttpMethod::Delete, url("/echo"), x, &blank, r,
                            {.replyHeaders = true, .call = o});
       }},
      {"chunked, extension and trailer", get("/chunked")},
      {"a reply in two pieces", get("/chunks")},
      {"challenge, Digest kept over Basic", get("/challenge2")},
      {"challenge, header name in lower case", get("/lowercase")},
      {"challenge cut to the capture", get("/longchallenge")},
      {"broken off half way", get("/truncated")},
      {"as long as the cap",
       [&](std::string &r, HttpCallOptions &o) {
         o.maxReplyBytes = 1000;
         return httpRequest(HttpMethod::Get, url("/big/1000"), x, nullptr, r, {.call = o});
       }},
      {"longer than the cap",
       [&](std::string &r, HttpCallOptions &o) {
         o.maxReplyBytes = 1000;
         return httpRequest(HttpMethod::Get, url("/big/1001"), x, nullptr, r, {.call = o});
       }},
      {"the head counts to the cap",
       [&](std::string &r, HttpCallOptions &o) {
         o.maxReplyBytes = 1000;
         const std::string none;
         return httpRequest(HttpMethod::Post, url("/big/990"), "", &none, r,
                            {.replyHeaders = true, .call = o});
       }},
      {"a silent peer",
       [&](std::string &r, HttpCallOptions &o) {
         return httpRequest(HttpMethod::Get, url("/silent"), x, nullptr, r,
                            {.seconds = 1, .call = o});
       }},
  };
  // What differs from one connection to the next, what the server's clock
  // writes and the length of an echo of either request.
  auto steady = [](std::string text) {
    const std::pair<const char *, const char *> fields[] = {
        {"\r\nDate: ", "\r"}, {"\r\nContent-Length: ", "\r"}, {"port=", " \n"}};
    for (const auto &[name, ends] : fields) {
      for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        const size_t end = text.find_first_of(ends, at + std::strlen(name));
        text.replace(at, end - at, std::string(name) + "*");
      }
    }
    return text;
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::string byCurl, bySession;
    long curlStatus = -2, sessionStatus = -2;
    HttpCallOptions curlOptions;
    curlOptions.status = &curlStatus;
    const int curlRc = c.call(byCurl, curlOptions);
    HttpSession session;
    HttpSessionScope scope(&session);
    HttpCallOptions sessionOptions;
    sessionOptions.status = &sessionStatus;
    const int sessionRc = c.call(bySession, sessionOptions);
    EXPECT_EQ(sessionRc, curlRc);
    EXPECT_EQ(sessionStatus, curlStatus);
    // The session's request leaves its "Connection: close" out.
    const std::string closeLine = "header=Connection: close\n";
    const size_t at = byCurl.find(closeLine);
    if (at != std::string::npos) byCurl.erase(at, closeLine.size());
    EXPECT_EQ(steady(bySession), steady(byCurl));
  }
  std::string reply;
  ASSERT_EQ(httpRequest(HttpMethod::Get, url("/chunked"), x, nullptr, reply), kHttpOk);
  EXPECT_EQ(reply, "hello world");
}

// A kept connection the peer closed while it lay idle: the next request
// goes out on a new one and is answered.
TEST_F(HttpRequest, ASessionSendsAgainOnANewConnectionWhenThePeerLetTheOldOneGo) {
  HttpSession session;
  HttpSessionScope scope(&session);
  std::string first, second, third;
  ASSERT_EQ(httpRequest(HttpMethod::Get, url("/quiet-close"), "", nullptr, first), kHttpOk);
  ASSERT_EQ(httpPutAll(url("/quiet-close"), "", "{}", second), kHttpOk);
  ASSERT_EQ(httpRequest(HttpMethod::Get, url("/peer"), "", nullptr, third), kHttpOk);
  EXPECT_EQ(first.rfind("port=", 0), 0u) << first;
  EXPECT_NE(second.find("port="), std::string::npos) << second;
  EXPECT_NE(first, second.substr(second.find("port=")));
  EXPECT_FALSE(session.closesEachConnection());
  // And that connection is the session's own client's, kept.
  EXPECT_TRUE(session.plainConnection().isOpen());
}

// An exchange that waits its turn on a session (a peer serving one
// connection at a time) waits no longer than its thread's deadline, while
// the other exchange holding the turn may take its whole own time-out: it
// ends with the time-out's code, unsent. A thread without a deadline waits
// for its turn as long as it takes.
TEST(HttpSessionTurn, AWaitForTheTurnEndsWithTheThreadsDeadline) {
  HttpSession session;
  session.closeEachConnection();
  std::promise<void> holding, release;
  std::shared_future<void> released = release.get_future().share();
  std::thread other([&] {
    session.run([&] {
      holding.set_value();
      // As long as a silent peer's request would hold it, unless let go.
      released.wait_for(std::chrono::seconds(5));
      return kHttpOk;
    });
  });
  holding.get_future().wait();
  bool sent = false;
  constexpr uint32_t kDeadlineMs = 300;
  const auto start = std::chrono::steady_clock::now();
  int rc = -1;
  {
    const CCallDeadline deadline(kDeadlineMs);
    rc = session.run([&] {
      sent = true;
      return kHttpOk;
    });
  }
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(rc, kCallTimedOut);
  EXPECT_FALSE(sent);
  // The deadline is what is tested, with a loaded machine's room past it.
  EXPECT_LT(took, std::chrono::milliseconds(kDeadlineMs) + std::chrono::seconds(3));
  std::promise<int> later;
  std::thread waiting([&] { later.set_value(session.run([] { return kHttpOk; })); });
  std::future<int> waited = later.get_future();
  EXPECT_EQ(waited.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout)
      << "a thread without a deadline did not wait for its turn";
  release.set_value();
  EXPECT_EQ(waited.get(), kHttpOk);
  waiting.join();
  other.join();
}

}  // namespace
}  // namespace ns_RirIRE
