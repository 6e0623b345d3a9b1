// The HTTP session against tools/http_fixture.py, over plain HTTP and over
// HTTPS with certificates this test makes with the openssl command.
#include "platform/foundation/http_session.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>

#include "platform/foundation/main_queue.h"
#include "testsupport/peer_process.h"
#include "testsupport/test_certificates.h"

namespace fs = std::filesystem;
using platform::HttpResponse;
using platform::HttpSession;
using platform::HttpSessionConfig;

namespace {

// A CA with "local" (127.0.0.1) and "other" (other.test), and a second CA
// that issued nothing the fixture serves.
struct Certificates : testsupport::TestCertificates {
    // The base class builds its own set from the prefix; the extra CA is kept apart so a test can
    // trust a CA that signed neither served certificate.
    explicit Certificates(const std::string &prefix) : TestCertificates(prefix) {
        foreign_ = makeCa("foreign");
    }
    // Hides the base's method of the same name, so both results count: a missing second CA also
    // makes the whole set unusable.
    bool ok() const { return TestCertificates::ok() && foreign_; }

private:
    bool foreign_ = false;
};

class HttpSessionTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, so every test shares one fixture process and its log. A
    // failure here only returns early; SetUp then turns the missing certificates or zero ports
    // into a failed assertion in each test.
    static void SetUpTestSuite() {
        certs_ = new Certificates("http_session_test");
        if (!certs_->ok()) return;
        fixture_ = new testsupport::PeerProcess();
        const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/http_fixture.py";
        if (!fixture_->start({"/usr/bin/python3", script, "--tls", certs_->path("local.pem"),
                              certs_->path("local.key"), "--tls", certs_->path("other.pem"),
                              certs_->path("other.key")})) {
            return;
        }
        // One waitPort call fills each slot in turn, so the index meaning rests on the fixture
        // announcing its two plain ports before its two TLS ports.
        for (int &port : ports_) port = fixture_->waitPort();
    }
    // The fixture goes before the certificates whose files it was started with. Deleting a null
    // pointer does nothing, so this also holds when SetUpTestSuite returned early.
    static void TearDownTestSuite() {
        delete fixture_;
        delete certs_;
        fixture_ = nullptr;
        certs_ = nullptr;
    }
    // Checks what SetUpTestSuite could not report and puts the process-wide reachability back to
    // unknown. Without that reset, a status left by an earlier test would change the code a
    // refused connection gives: -1009 instead of -1004.
    void SetUp() override {
        ASSERT_TRUE(certs_ && certs_->ok()) << "openssl could not make the certificates";
        for (int port : ports_) ASSERT_GT(port, 0) << "http_fixture.py did not start";
        platform::Reachability::setStatus(platform::kReachabilityUnknown);
    }

    // `which` is an index into ports_, not a port number: 0 or 1. The two plain ports let a
    // redirect go to a different port of the same address.
    static std::string http(const std::string &path, int which = 0) {
        return "http://127.0.0.1:" + std::to_string(ports_[which]) + path;
    }
    static std::string https(const std::string &path, int which = 2) {
        return "https://127.0.0.1:" + std::to_string(ports_[which]) + path;
    }
    // Each HTTPS test that expects success needs this bundle, because the test CA is not among the
    // system's certificates.
    static HttpSessionConfig trusting() {
        HttpSessionConfig c;
        c.caBundle = certs_->path("ca.pem");
        return c;
    }

    // Sends one request and pumps the main queue until its completion ran.
    static HttpResponse call(HttpSession &session, platform::HttpRequest request,
                             bool *onMain = nullptr) {
        // A plain local is enough here: the session's default deliverer puts the completion on the
        // main queue, and runUntil runs that queue on this thread. A session configured with
        // another deliverer should not be used with this helper.
        std::optional<HttpResponse> got;
        session.send(std::move(request), [&](const HttpResponse &r) {
            if (onMain) *onMain = platform::mainQueue()->isMainThread();
            got = r;
        });
        EXPECT_TRUE(platform::mainQueue()->runUntil([&] { return got.has_value(); }, 30));
        // When the 30 seconds pass without an answer, this gives a default response with errorCode
        // 0, for which ok() is true. The expectation above is what reports that case.
        return got.value_or(HttpResponse{});
    }
    static HttpResponse get(HttpSession &session, const std::string &url) {
        platform::HttpRequest r;
        r.url = url;
        return call(session, r);
    }
    // The fixture's request log, one "port method path scheme" line each.
    static std::string log() {
        // A session of its own keeps the log request out of the task list and the limits of the
        // session under test. Only the body is used and errorCode is not looked at, since the log
        // is lines of text and not JSON.
        HttpSession plain;
        return get(plain, http("/log")).body;
    }
    // Counts "/silent" over the whole log, which grows across tests, so callers take a count first
    // and wait for a difference. It sends a request and pumps the main queue itself; called from a
    // runUntil condition, it pumps the queue nested, and completions of the test may run there.
    static std::size_t silentCount() {
        const std::string lines = log();
        std::size_t n = 0;
        for (std::size_t at = lines.find("/silent"); at != std::string::npos;
             at = lines.find("/silent", at + 1)) {
            // The next search starts one character past this match: after a hit at 10 it begins at
            // 11, so the same entry is not counted twice.
            ++n;
        }
        return n;
    }

    // Static because they are made once for the suite, while googletest builds a new fixture
    // object for each test.
    static Certificates *certs_;
    static testsupport::PeerProcess *fixture_;
    static int ports_[4];  // http, http, https 127.0.0.1, https other name
};

Certificates *HttpSessionTest::certs_ = nullptr;
testsupport::PeerProcess *HttpSessionTest::fixture_ = nullptr;
// Zero stands for "not started", which the check in SetUp relies on.
int HttpSessionTest::ports_[4] = {0, 0, 0, 0};

// Sends the same parameters with each method to a path that echoes the request, so the reply shows
// where they went: into the query for GET, into a JSON body for POST and PUT.
TEST_F(HttpSessionTest, MethodsCarryQueryJsonBodyHeadersAndBasicOverVerifiedTls) {
    struct Case {
        const char *method;
        const char *wantQuery;  // "a" of the query, or "" when none goes there
        bool wantBody;
    };
    // The number 1 is wanted as the text "1", because a query carries only text.
    const Case cases[] = {{"GET", "1", false}, {"POST", "", true}, {"PUT", "", true}};
    HttpSession session(trusting());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method);
        platform::HttpRequest req;
        req.method = c.method;
        req.url = https("/json");
        // The space and the ampersand are the point of "b": unescaped, "x y&z" would end at the
        // ampersand and leave a stray field "z".
        req.params = {{"a", 1}, {"b", "x y&z"}};
        // The X-Split value holds a CR LF. Sent as it stands it would become two header lines, so
        // both names are looked for in the echo below.
        req.headers = {{"X-Token", "t1"}, {"X-Split", "a\r\nX-Injected: 1"}};
        req.user = "alice";
        req.password = "s3cret";
        bool onMain = false;
        HttpResponse r = call(session, req, &onMain);
        ASSERT_TRUE(r.ok()) << r.errorCode << " " << r.errorMessage;
        EXPECT_TRUE(onMain);
        EXPECT_EQ(r.statusCode, 200);
        EXPECT_EQ(r.json["method"], c.method);
        EXPECT_EQ(r.json["headers"]["x-token"], "t1");
        // A header that would split the request is not sent.
        EXPECT_FALSE(r.json["headers"].contains("x-split"));
        EXPECT_FALSE(r.json["headers"].contains("x-injected"));
        EXPECT_EQ(r.json["headers"]["authorization"], "Basic YWxpY2U6czNjcmV0");
        EXPECT_EQ(r.json["headers"]["cache-control"], "no-cache");
        if (c.wantBody) {
            EXPECT_EQ(r.json["headers"]["content-type"], "application/json");
            // The echoed body is parsed again before comparing, so key order and spacing of the
            // sent text do not matter.
            EXPECT_EQ(nlohmann::json::parse(r.json["body"].get<std::string>()), req.params);
            EXPECT_TRUE(r.json["query"].empty());
        } else {
            // The echo gives a list of values for each query key, hence the [0].
            EXPECT_EQ(r.json["query"]["a"][0], c.wantQuery);
            EXPECT_EQ(r.json["query"]["b"][0], "x y&z");
            EXPECT_EQ(r.json["body"], "");
        }
    }
}

// Runs one good combination and three that must fail, so an accepted connection is shown to depend
// on both the CA and the name.
TEST_F(HttpSessionTest, CertificatesAreAlwaysVerified) {
    struct Case {
        const char *name;
        std::string caBundle;
        int port;
        int want;
    };
    // The number in each row is an index into ports_. Rows one and two differ only in that index,
    // and so in the certificate's name; rows one, three and four differ only in the CA.
    const Case cases[] = {
        {"trusted CA, matching name", certs_->path("ca.pem"), 2, platform::kHttpErrorNone},
        {"trusted CA, other name", certs_->path("ca.pem"), 3,
         platform::kHttpErrorServerCertificateUntrusted},
        {"another CA", certs_->path("foreign.pem"), 2,
         platform::kHttpErrorServerCertificateUntrusted},
        {"system CAs only", "", 2, platform::kHttpErrorServerCertificateUntrusted},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HttpSessionConfig config;
        config.caBundle = c.caBundle;
        // The CA bundle is part of the session's configuration, so each case needs a session of
        // its own.
        HttpSession session(config);
        HttpResponse r = get(session, https("/typed", c.port));
        EXPECT_EQ(r.errorCode, c.want) << r.errorMessage;
        // Ties the two outcomes together: a success must carry the fixture's object, and a failure
        // must not, its json being null.
        EXPECT_EQ(r.ok(), r.json == nlohmann::json({{"typed", true}}));
    }
}

TEST_F(HttpSessionTest, OnlyHttpAndHttpsAreFollowed) {
    HttpSession session;
    // The ftp address points at a port where the fixture is listening, so a refusal comes from the
    // scheme and not from a dead port. The last entry begins as allowed HTTP and turns to a file
    // address only through the redirect.
    const std::string cases[] = {"ftp://127.0.0.1:" + std::to_string(ports_[0]) + "/x",
                                 "file:///etc/hostname", "gopher://127.0.0.1/", "no address",
                                 http("/redirect?to=file:///etc/hostname")};
    for (const std::string &url : cases) {
        SCOPED_TRACE(url);
        HttpResponse r = get(session, url);
        EXPECT_FALSE(r.ok());
        // An empty body shows that nothing of the local file came back.
        EXPECT_TRUE(r.body.empty());
        EXPECT_TRUE(r.errorCode == platform::kHttpErrorUnsupportedURL ||
                    r.errorCode == platform::kHttpErrorBadURL)
            << r.errorCode;
    }
}

// The two plain ports share one address, so this also fixes that a different port counts as a
// different host for credentials.
TEST_F(HttpSessionTest, CredentialsStayWithTheFirstHostOnARedirect) {
    HttpSession session;
    const std::string target = http("/basic/after", 1);
    // Same host and port: the credentials go along (the echo has no JSON type).
    platform::HttpRequest same;
    same.url = http("/redirect?to=" + http("/basic/same"));
    same.user = "alice";
    same.password = "s3cret";
    EXPECT_EQ(call(session, same).statusCode, 200);
    // The second request keeps the user and password and changes only the target; the third
    // carries the same kind of credentials as a header written by the caller, which must be
    // dropped on the way as well.
    platform::HttpRequest basic = same;
    basic.url = http("/redirect?to=" + target);
    platform::HttpRequest header;
    header.url = basic.url;
    header.headers = {{"Authorization", "Basic YWxpY2U6czNjcmV0"}};
    for (const platform::HttpRequest &req : {basic, header}) {
        HttpResponse r = call(session, req);
        // The 401 is the sign that the second server saw no credentials. In a request that is not
        // raw, such a status is reported as a bad server response.
        EXPECT_EQ(r.errorCode, platform::kHttpErrorBadServerResponse);
        EXPECT_EQ(r.statusCode, 401);
    }
    // The fixture's log settles what was really sent: the first port must have seen Basic on
    // /basic/same, and the second must show "none" and no Basic line at all for /basic/after.
    const std::string lines = log();
    const std::string port2 = std::to_string(ports_[1]);
    EXPECT_NE(lines.find(std::to_string(ports_[0]) + " GET /basic/same Basic"), std::string::npos)
        << lines;
    EXPECT_NE(lines.find(port2 + " GET /basic/after none"), std::string::npos) << lines;
    EXPECT_EQ(lines.find(port2 + " GET /basic/after Basic"), std::string::npos) << lines;
}

TEST_F(HttpSessionTest, RepliesPastTheCapFail) {
    HttpSessionConfig config;
    // The limit is inclusive: 1000 bytes pass it and fail later on the missing content type, while
    // 1001 fail on the size. The 1200 sevens show that an accepted reply type does not lift the
    // limit.
    config.maxBodyBytes = 1000;
    HttpSession session(config);
    struct Case {
        std::string path;
        int want;
    };
    const Case cases[] = {
        {"/big/1000", platform::kHttpErrorCannotDecodeContentData},
        {"/big/1001", platform::kHttpErrorDataLengthExceedsMaximum},
        {"/big/5000000", platform::kHttpErrorDataLengthExceedsMaximum},
        {"/text?body=" + std::string(1200, '7'), platform::kHttpErrorDataLengthExceedsMaximum}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.substr(0, 20));
        HttpResponse r = get(session, http(c.path));
        // /big answers without a content type: within the cap it fails on that.
        EXPECT_EQ(r.errorCode, c.want) << r.errorMessage;
    }
}

TEST_F(HttpSessionTest, AcceptedContentTypesAndJsonReplies) {
    HttpSession session;
    struct Case {
        std::string path;
        int want;
    };
    // The default depth limit is 256, so 300 nested arrays are refused and 200 are read. Both are
    // balanced and valid JSON otherwise, which leaves depth as the only difference.
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    const std::string shallow = std::string(200, '[') + std::string(200, ']');
    // The accepted rows include a type with a charset parameter and one in mixed case, so the
    // match must ignore both. The last rows have an error status, which fails the request with its
    // own code.
    const Case cases[] = {
        {"/typed?ct=application/json", platform::kHttpErrorNone},
        {"/typed?ct=text/plain", platform::kHttpErrorNone},
        {"/typed?ct=text/javascript", platform::kHttpErrorNone},
        {"/typed?ct=text/json", platform::kHttpErrorNone},
        {"/typed?ct=text/html", platform::kHttpErrorNone},
        {"/typed?ct=text/html%3B%20charset%3Dutf-8", platform::kHttpErrorNone},
        {"/typed?ct=Application/JSON", platform::kHttpErrorNone},
        {"/typed?ct=application/xml", platform::kHttpErrorCannotDecodeContentData},
        {"/typed?ct=image/png", platform::kHttpErrorCannotDecodeContentData},
        {"/text?body=not%20json", platform::kHttpErrorCannotParseResponse},
        {"/text?body=" + shallow, platform::kHttpErrorNone},
        {"/text?body=" + deep, platform::kHttpErrorCannotParseResponse},
        {"/status/404", platform::kHttpErrorBadServerResponse},
        {"/status/500", platform::kHttpErrorBadServerResponse},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.substr(0, 40));
        HttpResponse r = get(session, http(c.path));
        EXPECT_EQ(r.errorCode, c.want) << r.errorMessage;
        // rfind with position 0 looks only at the start of the path, so this means "begins with
        // /typed". The accepted /text row has a different body and is left out.
        if (r.ok() && c.path.rfind("/typed", 0) == 0) {
            EXPECT_EQ(r.json["typed"], true);
        }
        // A failed request must not leave a half-read value behind, whichever check refused it.
        if (!r.ok()) {
            EXPECT_TRUE(r.json.is_null());
        }
    }
}

TEST_F(HttpSessionTest, TimesOut) {
    HttpSessionConfig config;
    // The fixture never answers /silent within the test, so half a second is all that ends this
    // request.
    config.timeoutSeconds = 0.5;
    HttpSession session(config);
    EXPECT_EQ(get(session, http("/silent")).errorCode, platform::kHttpErrorTimedOut);
    // Pins the default, which callers get when they set no time-out.
    EXPECT_EQ(HttpSessionConfig().timeoutSeconds, 15.0);
    // A request's own shorter time-out ends it, in a session that would
    // wait far longer than the test may run.
    HttpSessionConfig patient;
    // An hour for the session against half a second for the request: if the session's value won,
    // call would give up after 30 seconds and fail the test.
    patient.timeoutSeconds = 3600;
    HttpSession waiting(patient);
    platform::HttpRequest r;
    r.url = http("/silent");
    r.timeoutSeconds = 0.5;
    EXPECT_EQ(call(waiting, r).errorCode, platform::kHttpErrorTimedOut);
}

TEST_F(HttpSessionTest, CancelAllFailsEveryRunningTask) {
    HttpSession session;
    std::mutex mutex;
    std::vector<int> codes;
    // Taken before the requests start, because earlier tests may already have logged /silent.
    const std::size_t before = silentCount();
    for (int i = 0; i < 3; ++i) {
        session.GET(http("/silent"), {{"n", i}}, {}, [&](const HttpResponse &r) {
            std::lock_guard<std::mutex> lock(mutex);
            codes.push_back(r.errorCode);
        });
    }
    // A task is listed as soon as GET returns, so this needs no waiting, and the silent peer keeps
    // all three running.
    EXPECT_EQ(session.taskDescriptions().size(), 3u);
    // The description holds the address as the caller gave it, without the appended n=0 query.
    EXPECT_EQ(session.taskDescriptions()[0], "GET " + http("/silent"));
    // Wait until the fixture holds all three, so the transfers are under way.
    ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return silentCount() >= before + 3; }, 20));
    session.cancelAll();
    ASSERT_TRUE(platform::mainQueue()->runUntil(
        [&] {
            // The same lock guards the writing and the reading of the codes, so the test does not
            // depend on which thread runs the completions.
            std::lock_guard<std::mutex> lock(mutex);
            return codes.size() == 3;
        },
        20));
    EXPECT_EQ(codes, std::vector<int>(3, platform::kHttpErrorCancelled));
    EXPECT_TRUE(session.taskDescriptions().empty());
    // The session still works afterwards.
    EXPECT_TRUE(get(session, http("/typed")).ok());
}

TEST_F(HttpSessionTest, DestroyingTheSessionCallsNoOne) {
    bool called = false;
    {
        HttpSession session;
        session.GET(http("/silent"), {{"gone", 1}}, {},
                    [&](const HttpResponse &) { called = true; });
        ASSERT_TRUE(platform::mainQueue()->runUntil(
            [&] { return log().find("/silent") != std::string::npos; }, 20));
    }
    // Runs whatever the session may have handed to the main queue before it was destroyed. Without
    // this step a wrongly delivered completion would sit there unseen and the check would pass.
    platform::mainQueue()->drain();
    EXPECT_FALSE(called);
}

// Completions delivered on the worker may hold the session's last
// reference: letting go of it there must stop the session, not abort on
// the worker joining itself, and call no one else.
TEST_F(HttpSessionTest, ASessionLetGoInItsOwnCompletionStops) {
    HttpSessionConfig config;
    // Runs the completion in place on the worker thread. That is what lets the destructor run on
    // the very thread it would otherwise wait for.
    config.deliver = [](std::function<void()> f) { f(); };
    auto session = std::make_shared<HttpSession>(config);
    // Atomic because a completion in this configuration runs on the worker while the test thread
    // reads the flag.
    std::atomic<bool> otherCalled{false};
    session->GET(http("/silent"), {{"left", 1}}, {},
                 [&](const HttpResponse &) { otherCalled = true; });
    std::promise<int> status;
    // The pointer is taken first because the same expression moves `session` into the completion.
    // After that the completion holds the reference and `session` here is empty.
    HttpSession *raw = session.get();
    raw->GET(http("/typed"), {}, {},
             [&status, held = std::move(session)](const HttpResponse &r) mutable {
                 // Lets go of the reference before the promise is set, so the test's wait ends
                 // only after the destructor has returned. The response is read after that, so it
                 // must not live inside the destroyed session.
                 held.reset();
                 status.set_value(static_cast<int>(r.statusCode));
             });
    std::future<int> got = status.get_future();
    // Waits on the future and not on the main queue, which this deliverer does not use. The time
    // limit turns a stuck worker into a failure.
    ASSERT_EQ(got.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(got.get(), 200);
    EXPECT_FALSE(otherCalled);
}

// Sends two fields and two files and reads them back as parts, in the order given with the fields
// first.
TEST_F(HttpSessionTest, MultipartCarriesFieldsAndFiles) {
    HttpSession session(trusting());
    std::optional<HttpResponse> got;
    // The length is given because the data holds a zero byte, at which a plain C string would end:
    // it counts 9 bytes including that zero and the final 0xFF.
    const std::string bytes("\x89PNG\r\n\x00\x01\xff", 9);
    session.POSTMultipart(https("/multipart"), {{"user", "alice"}, {"note", "a b&c"}},
                          {{bytes, "picture", "p.png", "image/png"}, {"plain", "", "", ""}},
                          [&](const HttpResponse &r) { got = r; });
    ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return got.has_value(); }, 30));
    ASSERT_TRUE(got->ok()) << got->errorMessage;
    const nlohmann::json &parts = got->json["parts"];
    ASSERT_EQ(parts.size(), 4u) << got->json.dump();
    EXPECT_EQ(got->json["content-type"].get<std::string>().rfind("multipart/form-data;", 0), 0u);
    EXPECT_EQ(parts[0]["name"], "user");
    EXPECT_EQ(parts[0]["data"], "alice");
    // A form field carries no file name; that is what separates it from a file part.
    EXPECT_TRUE(parts[0]["filename"].is_null());
    EXPECT_EQ(parts[1]["name"], "note");
    EXPECT_EQ(parts[1]["data"], "a b&c");
    EXPECT_EQ(parts[2]["name"], "picture");
    EXPECT_EQ(parts[2]["filename"], "p.png");
    EXPECT_EQ(parts[2]["type"], "image/png");
    std::string echoed;
    for (char c : parts[2]["data"].get<std::string>()) echoed += c;
    // The fixture hands the bytes back one character each (Latin-1).
    std::string latin1;
    // Builds the UTF-8 form of the bytes read as Latin-1. Below 0x80 a byte stays as it is; above,
    // it becomes two: 0x89 gives 0xC2 0x89, and 0xFF gives 0xC3 0xBF.
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            latin1 += static_cast<char>(c);
        } else {
            latin1 += static_cast<char>(0xC0 | (c >> 6));
            latin1 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    EXPECT_EQ(echoed, latin1);
    // The second file has no field name, file name or type, and its data must still arrive.
    EXPECT_EQ(parts[3]["data"], "plain");
}

// Each row would fail in an ordinary request, on its status, its content type or its text. With
// `raw` they all succeed and the body comes back unparsed.
TEST_F(HttpSessionTest, RawRepliesComeAsTheyCame) {
    HttpSession session;
    const struct {
        const char *path;
        long status;
        const char *body;
    } cases[] = {
        {"/challenge2", 401, "denied"},
        {"/status/500", 500, "status 500"},
        {"/typed?ct=image/jpeg", 200, "{\"typed\":true}"},
        {"/text?body=not%20json", 200, "not json"},
    };
    for (const auto &c : cases) {
        platform::HttpRequest r;
        r.url = http(c.path);
        r.raw = true;
        const HttpResponse got = call(session, r);
        EXPECT_TRUE(got.ok()) << c.path << " " << got.errorMessage;
        EXPECT_EQ(got.statusCode, c.status) << c.path;
        EXPECT_EQ(got.body, c.body) << c.path;
        EXPECT_TRUE(got.json.is_null()) << c.path;
    }
    platform::HttpRequest r;
    r.url = http("/challenge2");
    r.raw = true;
    const HttpResponse got = call(session, r);
    std::vector<std::string> challenges;
    // The reply has two headers of one name, so they are collected from the list, where duplicates
    // and their order are kept. The name is compared exactly as the fixture sent it.
    for (const auto &[name, value] : got.headers)
        if (name == "WWW-Authenticate") challenges.push_back(value);
    ASSERT_EQ(challenges.size(), 2u);
    EXPECT_EQ(challenges[0].rfind("Digest ", 0), 0u);
    EXPECT_EQ(challenges[1].rfind("Basic ", 0), 0u);
    ASSERT_NE(got.header("www-authenticate"), nullptr);
    // The lookup ignores letter case and gives the first of the two, here the Digest challenge.
    EXPECT_EQ(*got.header("www-authenticate"), challenges[0]);
    EXPECT_EQ(got.header("X-None"), nullptr);
    // A transport failure is still one.
    r.url = "http://127.0.0.1:1/";
    // The code is -1004 and not -1009 because SetUp left the reachability unknown.
    EXPECT_EQ(call(session, r).errorCode, platform::kHttpErrorCannotConnectToHost);
}

TEST_F(HttpSessionTest, RawBodyGoesAsItStandsWithoutAType) {
    HttpSession session;
    for (const char *method : {"PUT", "POST"}) {
        platform::HttpRequest r;
        r.method = method;
        r.url = http("/json");
        // The text is not JSON as a whole and has a line break in it, so any parsing or rewriting
        // on the way would show in the echo.
        r.rawBody = "Json=\n{\"size\":1}";
        r.headers["Authorization"] = "Digest x";
        const HttpResponse got = call(session, r);
        ASSERT_TRUE(got.ok()) << got.errorMessage;
        EXPECT_EQ(got.json["method"], method);
        EXPECT_EQ(got.json["body"], "Json=\n{\"size\":1}");
        // libcurl adds a form content type to a POST body by itself unless told otherwise, so its
        // absence has to be checked for both methods.
        EXPECT_FALSE(got.json["headers"].contains("content-type")) << got.json.dump();
        EXPECT_EQ(got.json["headers"]["authorization"], "Digest x");
        EXPECT_EQ(got.json["headers"]["cache-control"], "no-cache");
    }
}

TEST_F(HttpSessionTest, CancelEndsOneTaskOnly) {
    HttpSession session;
    std::mutex mutex;
    std::map<int, int> codes;
    const std::size_t before = silentCount();
    std::vector<std::uint64_t> ids;
    for (int i = 0; i < 2; ++i) {
        // `i` is captured by value because the loop variable is gone when the completion runs; the
        // shared map and mutex outlive the tasks and go by reference.
        ids.push_back(session.GET(http("/silent"), {{"one", i}}, {}, [&, i](const HttpResponse &r) {
            std::lock_guard<std::mutex> lock(mutex);
            codes[i] = r.errorCode;
        }));
    }
    ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return silentCount() >= before + 2; }, 20));
    // Cancels the later of the two, leaving the older one to prove it is untouched: no code for 0
    // and one task still listed.
    session.cancel(ids[1]);
    ASSERT_TRUE(platform::mainQueue()->runUntil(
        [&] {
            std::lock_guard<std::mutex> lock(mutex);
            return codes.count(1) == 1;
        },
        20));
    EXPECT_EQ(codes[1], platform::kHttpErrorCancelled);
    EXPECT_EQ(codes.count(0), 0u);
    EXPECT_EQ(session.taskDescriptions().size(), 1u);
    session.cancel(ids[1]);  // ended: nothing happens
    // Ends the remaining task before the test returns, and shows that the repeated cancel above
    // did not harm it.
    session.cancel(ids[0]);
    ASSERT_TRUE(platform::mainQueue()->runUntil(
        [&] {
            std::lock_guard<std::mutex> lock(mutex);
            return codes.count(0) == 1;
        },
        20));
    EXPECT_EQ(codes[0], platform::kHttpErrorCancelled);
    EXPECT_TRUE(session.taskDescriptions().empty());
}

// Reachability describes, never refuses: with the network read as not
// reachable (a LAN without a gateway) a request still goes to its peer, and
// one that reaches none fails as "offline".
TEST_F(HttpSessionTest, NotReachableStillSendsAndDescribesAFailure) {
    HttpSession session;
    // A port where connecting is refused gives a failure that does not depend on the network, so
    // only the status can change the reported code.
    testsupport::RefusingPort refusing;
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(refusing.port()) + "/x";
    const struct {
        int status;
        int refusedCode;
    } cases[] = {
        {platform::kReachabilityNotReachable, platform::kHttpErrorNotConnectedToInternet},
        {platform::kReachabilityUnknown, platform::kHttpErrorCannotConnectToHost},
        {platform::kReachabilityViaWWAN, platform::kHttpErrorCannotConnectToHost},
        {platform::kReachabilityViaWiFi, platform::kHttpErrorCannotConnectToHost},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        platform::Reachability::setStatus(c.status);
        EXPECT_TRUE(get(session, http("/typed")).ok());
        // A path of its own for each round: status -1 gives /echo/status0 and 2 gives
        // /echo/status3. A log line from an earlier round therefore cannot satisfy the search.
        const std::string path = "/echo/status" + std::to_string(c.status + 1);
        get(session, http(path));
        // The reply itself is not looked at; the log line alone proves that the request left and
        // reached its peer.
        EXPECT_NE(log().find(path), std::string::npos);
        platform::HttpRequest req;
        req.url = nowhere;
        EXPECT_EQ(call(session, req).errorCode, c.refusedCode);
    }
    platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
}

TEST(Reachability, KeepsOnlyTheFourStatuses) {
    struct Case {
        int set;
        int want;
    };
    // The rows build on each other: 3 and -2 are refused and leave the -1 before them, and 7
    // leaves the 2. Reordering them changes the wanted values.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {-1, -1}, {3, -1}, {-2, -1}, {2, 2}, {7, 2}};
    for (const Case &c : cases) {
        platform::Reachability::setStatus(c.set);
        EXPECT_EQ(platform::Reachability::status(), c.want) << c.set;
    }
    // The status belongs to the process, so it is put back to unknown for what runs next.
    platform::Reachability::setStatus(-1);
}

TEST(HttpSessionQuery, EscapesKeysAndValues) {
    // The fields come out in key order, not as written, because a JSON object keeps its keys
    // sorted. True becomes 1, and null keeps its key with an empty value.
    EXPECT_EQ(HttpSession::queryString({{"a", 1}, {"b c", "x/y=z"}, {"t", true}, {"n", nullptr}}),
              "a=1&b%20c=x%2Fy%3Dz&n=&t=1");
    EXPECT_EQ(HttpSession::queryString(nlohmann::json::array({1, 2})), "");
    EXPECT_EQ(HttpSession::queryString(nullptr), "");
}

// Whatever way a text is read, it comes out as the general parser makes it:
// the same values of the same types (an unsigned integer stays unsigned), or
// not JSON.
TEST(ParseJsonCapped, ReadsAsTheGeneralParserDoes) {
    // The library's own comparison treats 1, unsigned 1 and 1.0 as equal, so types are compared
    // first at every level. It is a std::function so that it can call itself.
    std::function<bool(const nlohmann::json &, const nlohmann::json &)> same =
        [&](const nlohmann::json &a, const nlohmann::json &b) {
            if (a.type() != b.type() || a.size() != b.size()) return false;
            // The sizes are already known to be equal, so finding each key of one object in the
            // other proves that the key sets match.
            if (a.is_object()) {
                for (auto it = a.begin(); it != a.end(); ++it)
                    if (!b.contains(it.key()) || !same(it.value(), b.at(it.key()))) return false;
                return true;
            }
            if (a.is_array()) {
                for (std::size_t i = 0; i < a.size(); ++i)
                    if (!same(a[i], b[i])) return false;
                return true;
            }
            return a == b;
        };
    // The texts gather the places where a quick reading could differ: repeated keys, leading
    // zeros, numbers around the 64-bit limits, escapes, control characters and invalid UTF-8, a
    // byte order mark, and text after the value.
    const char *const texts[] = {
        ("{\"Response\":{\"ResponseCode\":0,\"StatusCode\":0,\"StatusString\":\"OK\","
         "\"Data\":{\"DeviceName\":\"bench\"}}}"),
        " \t\r\n{ \"a\" : [ 1 , -2 , true , false , null , \"\" , { } , [ ] ] } \n",
        "{\"k\":1,\"k\":{\"j\":2}}",
        "{\"k\":[1],\"k\":\"x\"}",
        "{\"b\":1,\"a\":2,\"c\":3,\"a\":4,\"bb\":[\"x\"],\"ab\":{},\"\":5}",
        "0",
        "-0",
        "-",
        "01",
        "-01",
        "1.5",
        "1e3",
        "1E3",
        "-7",
        "999999999999999999",
        "-999999999999999999",
        "9999999999999999999",
        "18446744073709551615",
        "18446744073709551616",
        "-9223372036854775808",
        "-9223372036854775809",
        "\"a\\\"b\"",
        "\"\\u00e9\"",
        "\"\xc3\xa9\"",
        "\"\x7f\"",
        "\"a\x01\"",
        "\"\xff\"",
        "\xef\xbb\xbf{}",
        "{\"a\":1,}",
        "[1,]",
        "[1 2]",
        "{\"a\" 1}",
        "{a:1}",
        "{\"a\":1}}",
        "{\"a\":1",
        "[",
        "\"open",
        "tru",
        "truex",
        "nul",
        "[true,false,null]",
        "{\"a\":1}x",
        "",
        "   ",
        "1 2",
        "[-]",
        "[1x]",
    };
    for (const char *text : texts) {
        nlohmann::json out;
        // The third argument turns exceptions off: a text that is not JSON comes back as a
        // discarded value, which stands for the wanted "false".
        const nlohmann::json want = nlohmann::json::parse(text, nullptr, false);
        const bool ok = platform::parseJsonCapped(text, 256, out);
        EXPECT_EQ(ok, !want.is_discarded()) << text;
        if (ok) {
            EXPECT_TRUE(same(out, want)) << text << " read as " << out.dump();
        } else {
            EXPECT_TRUE(out.is_null()) << text;
        }
    }
    // Nesting as deep as the cap, and past it, and past what the plain
    // reading takes.
    for (const int depth : {1, 3, 63, 64, 65, 66, 200}) {
        // Tries one below, at and one above each depth: with 64 brackets, a cap of 63 refuses
        // while 64 and 65 accept. At depth 1 the lowest cap is 0.
        for (const int cap : {depth - 1, depth, depth + 1}) {
            const std::string text = std::string(depth, '[') + "1" + std::string(depth, ']');
            nlohmann::json out;
            EXPECT_EQ(platform::parseJsonCapped(text, cap, out), depth <= cap)
                << depth << " " << cap;
            if (depth <= cap) {
                EXPECT_TRUE(same(out, nlohmann::json::parse(text))) << depth;
            }
        }
    }
}

TEST(ParseJsonCapped, RefusesDeepNesting) {
    nlohmann::json out;
    // The 2 stands inside three containers: the object, the array and the inner object. In the
    // refused text below one more array around it makes four.
    EXPECT_TRUE(platform::parseJsonCapped("{\"a\":[1,{\"b\":2}]}", 3, out));
    EXPECT_EQ(out["a"][1]["b"], 2);
    EXPECT_FALSE(platform::parseJsonCapped("{\"a\":[1,{\"b\":[2]}]}", 3, out));
    // `out` held the value read above, so this shows that a refusal clears it.
    EXPECT_TRUE(out.is_null());
    // The text is unclosed and would be refused in any case; what counts is that 100000 levels
    // come back as a plain false.
    EXPECT_FALSE(platform::parseJsonCapped(std::string(100000, '['), 256, out));
    EXPECT_FALSE(platform::parseJsonCapped("", 256, out));
    // The cap counts the containers open around a value, a key or a
    // container's start; what fits is parsed whole, trailing text is not JSON.
    const struct {
        // For "[[]]" the inner array starts with one container open, so a cap of 1 is enough; the
        // 1 in "[[1]]" has two open and needs 2. A lone 7 has none open and passes with 0, and
        // brackets within a string do not count.
        const char *text;
        int cap;
        bool ok;
    } cases[] = {
        {"[[]]", 1, true},
        {"[[1]]", 1, false},
        {"[[1]]", 2, true},
        {"{\"k\":{}}", 1, true},
        {"{\"k\":{\"j\":0}}", 1, false},
        {"7", 0, true},
        {"[\"[[[[\"]", 1, true},
        {"{\"a\":1} x", 256, false},
        {"{\"a\":}", 256, false},
    };
    // `out` is used again for each row, so the null check after a refusal also proves that the
    // value of the row before is gone.
    for (const auto &c : cases) {
        EXPECT_EQ(platform::parseJsonCapped(c.text, c.cap, out), c.ok) << c.text << " " << c.cap;
        if (c.ok) {
            EXPECT_EQ(out, nlohmann::json::parse(c.text)) << c.text;
        } else {
            EXPECT_TRUE(out.is_null()) << c.text;
        }
    }
}

}  // namespace

namespace {

// What a streamed transfer handed its sink and its completion.
struct Streamed {
    // Counts calls of the response callback and not just whether it ran, so a second call would be
    // noticed.
    int heads = 0;
    long status = 0;
    std::string contentLength;
    std::size_t bytes = 0;
    std::size_t chunks = 0;
    HttpResponse done;
};

// Streams one reply and waits for its completion. The sink stops the transfer once `stopAfter`
// bytes have come; the default is the largest size and is never reached.
Streamed streamOnce(HttpSession &session, const std::string &url,
                    std::size_t stopAfter = std::string::npos) {
    // The sink fills this on the worker thread without a lock. That works because the test reads
    // it only after the completion, which follows the last sink call.
    Streamed s;
    bool finished = false;
    platform::HttpRequest request;
    request.url = url;
    platform::HttpStreamSink sink;
    sink.response = [&](long status, const std::vector<std::pair<std::string, std::string>> &h) {
        ++s.heads;
        s.status = status;
        for (const auto &[name, value] : h)
            if (name == "Content-Length") s.contentLength = value;
        return true;
    };
    sink.chunk = [&](const char *, std::size_t size) {
        ++s.chunks;
        s.bytes += size;
        // Returning false asks the session to stop. With a `stopAfter` of 1 the very first piece
        // already does so, whatever its size.
        return s.bytes < stopAfter;
    };
    session.stream(request, sink, [&](const HttpResponse &r) {
        s.done = r;
        finished = true;
    });
    EXPECT_TRUE(platform::mainQueue()->runUntil([&] { return finished; }, 30));
    return s;
}

}  // namespace

TEST_F(HttpSessionTest, StreamedRepliesGoToTheSinkPieceByPiece) {
    HttpSessionConfig config = trusting();
    // Lies between the two sizes used below: 300000 bytes pass and 500000 do not. The limit holds
    // for streamed replies too, though they are not kept in memory.
    config.maxBodyBytes = 400000;
    HttpSession session(config);
    // Over verified TLS, larger than one piece, never kept.
    Streamed big = streamOnce(session, https("/big/300000"));
    EXPECT_TRUE(big.done.ok()) << big.done.errorMessage;
    EXPECT_EQ(big.heads, 1);
    EXPECT_EQ(big.status, 200);
    EXPECT_EQ(big.contentLength, "300000");
    EXPECT_EQ(big.bytes, 300000u);
    EXPECT_GT(big.chunks, 1u);
    EXPECT_EQ(big.done.statusCode, 200);
    // The completion of a streamed request still has the status and headers, as the next check
    // shows, but no body.
    EXPECT_TRUE(big.done.body.empty());
    ASSERT_NE(big.done.header("content-length"), nullptr);

    struct Case {
        const char *name;
        std::string url;
        std::size_t stopAfter;
        int error;
        int heads;
        long status;
        std::size_t bytes;
    };
    // The 10 bytes of the 404 row are the text "status 404". The last two rows want no response
    // call at all: the too large reply fails before its first piece is passed on, and port 3
    // serves a certificate for another name, so the connection fails first.
    const Case cases[] = {
        {"an error status is the sink's to judge", http("/status/404"), std::string::npos,
         platform::kHttpErrorNone, 1, 404, 10},
        {"a cut transfer", http("/truncated"), std::string::npos,
         platform::kHttpErrorNetworkConnectionLost, 1, 200, 10},
        {"the sink stops it", https("/big/300000"), 1, platform::kHttpErrorCancelled, 1, 200, 0},
        {"past the cap", http("/big/500000"), std::string::npos,
         platform::kHttpErrorDataLengthExceedsMaximum, 0, 0, 0},
        {"an unknown CA", https("/big/10", 3), std::string::npos,
         platform::kHttpErrorServerCertificateUntrusted, 0, 0, 0},
    };
    for (const Case &c : cases) {
        Streamed s = streamOnce(session, c.url, c.stopAfter);
        EXPECT_EQ(s.done.errorCode, c.error) << c.name << ": " << s.done.errorMessage;
        EXPECT_EQ(s.heads, c.heads) << c.name;
        // The status is compared only when a response call is expected; the call count itself is
        // checked for every row, zero included.
        if (c.heads) {
            EXPECT_EQ(s.status, c.status) << c.name;
        }
        if (c.bytes) {
            // Zero in the table means "not checked" rather than "none": when the sink stops the
            // transfer, the size of the first piece is not known beforehand.
            EXPECT_EQ(s.bytes, c.bytes) << c.name;
        }
    }
}
