/*
 * Runs the client's RTSP request builders against a local socket pair and compares the bytes that
 * arrive at the far end with expected text. A typical test feeds a 401 reply to
 * GetAuthenticateInfo, which stores the challenge in the session, raises bAuthNeeded, sends a
 * request and picks headers and parameters out of what was sent. Expected digests come from a
 * Python script, so the hash code under test never checks itself. The log collector, the Basic
 * switch, the key-management key and the profile live outside the session, so tests that change
 * them clear them or set them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <thread>

#include "player/rtsp/rm_test_support.h"
#include "wire/http_auth.h"

namespace {

// Gives each test a fresh socket pair and session. The session writes to sp.fd[0] and Sent reads
// the other end, so a test sees exactly what a server would receive.
class RmRequest : public ::testing::Test {
protected:
    void SetUp() override {
        RM_SetLogFunc(rmtest::CollectLog);
        // Log counts such as the two masked Authorization lines are exact, so lines left by an
        // earlier test must go first.
        rmtest::ClearLog();
        s.hSocket = sp.fd[0];
        // Appears in log lines padded to three digits, which is why the tests look for
        // "Session[S003]".
        s.ulSessionNo = 3;
        snprintf(s.szURL, sizeof(s.szURL), "rtsp://10.0.0.5:554/live/ch1");
        snprintf(s.szVideoURL, sizeof(s.szVideoURL), "rtsp://10.0.0.5:554/live/ch1/trackID=0");
        snprintf(s.szAudioURL, sizeof(s.szAudioURL), "rtsp://10.0.0.5:554/live/ch1/trackID=1");
        snprintf(s.szBackAudioURL, sizeof(s.szBackAudioURL),
                 "rtsp://10.0.0.5:554/live/ch1/trackID=2");
        snprintf(s.szUserName, sizeof(s.szUserName), "admin");
        // The colon and the at sign are deliberate test input: a colon also separates the fields
        // of a digest and of Basic credentials, so code that split the password there would give a
        // wrong answer.
        snprintf(s.szPassword, sizeof(s.szPassword), "pa:ss@word");
    }
    // The session only borrows the descriptor held by sp, so it drops its copy before the fixture
    // is destroyed.
    void TearDown() override { s.hSocket = -1; }
    // Takes what has been written since the last read. Tests read after each request, because
    // several checks expect the next message to begin at offset 0. With nothing written the result
    // is an empty string.
    std::string Sent() { return sp.ReadPeer(); }

    // Matches the name only at the start of a line after the first, with exact letter case. The
    // value begins name.size() + 4 past the match: two for the line break, two for the colon and
    // space. A missing header and an empty one both give "".
    static std::string Header(const std::string &msg, const std::string &name) {
        size_t p = msg.find("\r\n" + name + ": ");
        if (p == std::string::npos) return "";
        p += name.size() + 4;
        return msg.substr(p, msg.find("\r\n", p) - p);
    }
    static std::string Param(const std::string &hdr, const std::string &name) {
        size_t p = hdr.find(name + "=\"");
        if (p == std::string::npos) return "<none>";
        p += name.size() + 2;
        return hdr.substr(p, hdr.find('"', p) - p);
    }
    // Computes the Digest form without qop: H(H(user:realm:pass):nonce:H(method:uri)). algo is the
    // name of a hashlib function, such as "md5".
    static std::string PyDigest(const char *algo, const char *user, const char *realm,
                                const char *pass, const char *method, const char *uri,
                                const char *nonce) {
        // Must hold the whole script, since snprintf cuts what does not fit. The longest inputs
        // used are a realm or a nonce of 1024 characters, which leaves room for the rest.
        char code[2048];
        snprintf(code, sizeof(code),
                 "import hashlib\n"
                 "H=lambda t: hashlib.%s(t.encode()).hexdigest()\n"
                 "print(H(H(%s + ':' + %s + ':' + %s) + ':' + %s + ':' + H(%s + ':' + %s)))\n",
                 algo, Py(user).c_str(), Py(realm).c_str(), Py(pass).c_str(), Py(nonce).c_str(),
                 Py(method).c_str(), Py(uri).c_str());
        return rmtest::RunPython(code);
    }
    // Turns text into a single-quoted Python literal. Quotes and backslashes get a backslash in
    // front, so a'b becomes 'a\'b' and the script hashes the original characters. Line breaks are
    // not escaped.
    static std::string Py(const char *t) {
        std::string r = "'";
        for (const char *p = t; *p; ++p) {
            if (*p == '\'' || *p == '\\') r += '\\';
            r += *p;
        }
        return r + "'";
    }

    rmtest::SockPair sp;
    tagRtspSessionS s{};
};

TEST_F(RmRequest, DigestMd5MatchesIndependentComputation) {
    const char *challenge =
        "RTSP/1.0 401 Unauthorized\r\nCSeq: 2\r\nWWW-Authenticate: Digest realm=\"IP "
        "Camera(C1234)\", "
        "nonce=\"0a4f113b8d2e7c6f\", stale=\"FALSE\"\r\n\r\n";
    // The challenge names no algorithm, which means MD5, and carries a stale parameter that must
    // not disturb the reading.
    ASSERT_EQ(GetAuthenticateInfo(challenge, &s), 0u);
    EXPECT_EQ(s.enAuthType, RM_AUTH_DIGEST_MD5);
    EXPECT_STREQ(s.szOpaque, "");
    // Requests carry credentials when this flag is set. It needs a valid scheme stored first: with
    // none, the builders return the parameter error, as the profile test at the end shows.
    s.bAuthNeeded = 1;
    ASSERT_EQ(RM_MsgDescribe(&s), 0u);
    std::string msg = Sent();
    // The Authorization line follows the CSeq line, before Accept.
    size_t cseqEnd = msg.find("\r\n", msg.find("CSeq: ")) + 2;
    // 22 is the length of "Authorization: Digest " with its trailing space, compared from the
    // first character after the CSeq line.
    EXPECT_EQ(msg.compare(cseqEnd, 22, "Authorization: Digest "), 0) << msg;
    EXPECT_LT(msg.find("Authorization:"), msg.find("Accept:"));
    std::string auth = Header(msg, "Authorization");
    EXPECT_EQ(Param(auth, "algorithm"), "<none>");
    EXPECT_EQ(Param(auth, "opaque"), "<none>");
    EXPECT_EQ(Param(auth, "uri"), s.szURL);
    std::string expect = PyDigest("md5", "admin", "IP Camera(C1234)", "pa:ss@word", "DESCRIBE",
                                  s.szURL, "0a4f113b8d2e7c6f");
    // An MD5 digest is 16 bytes, so 32 hex digits. Checking the length first shows that Python
    // really produced a digest to compare with.
    EXPECT_EQ(expect.size(), 32u);
    EXPECT_EQ(Param(auth, "response"), expect);

    // SETUP names the track in its request line, and its digest covers
    // that URI, not the session's.
    ASSERT_EQ(MsgSetup(&s, RM_TRACK_VIDEO), 0u);
    msg = Sent();
    // rfind with position 0 can match only at the very start, so this tests a prefix.
    EXPECT_EQ(msg.rfind("SETUP rtsp://10.0.0.5:554/live/ch1/trackID=0 RTSP/1.0\r\n", 0), 0u);
    EXPECT_EQ(Param(Header(msg, "Authorization"), "uri"), s.szVideoURL);
    EXPECT_EQ(Param(Header(msg, "Authorization"), "response"),
              PyDigest("md5", "admin", "IP Camera(C1234)", "pa:ss@word", "SETUP", s.szVideoURL,
                       "0a4f113b8d2e7c6f"));
    // The logged request hides the Authorization value.
    EXPECT_EQ(rmtest::CountLog("response="), 0);
    // One for the DESCRIBE and one for the SETUP sent above.
    EXPECT_EQ(rmtest::CountLog("Authorization: ***"), 2);
}

TEST_F(RmRequest, DigestSha256MatchesIndependentComputation) {
    const char *challenge =
        "RTSP/1.0 401 Unauthorized\r\nCSeq: 2\r\nWWW-Authenticate: Digest realm=\"cam\", "
        "nonce=\"abc123\", "
        "algorithm=\"SHA-256\"\r\n\r\n";
    // The algorithm arrives in quotes here; quoted and bare spellings must both be understood.
    ASSERT_EQ(GetAuthenticateInfo(challenge, &s), 0u);
    EXPECT_EQ(s.enAuthType, RM_AUTH_DIGEST_SHA256);
    s.bAuthNeeded = 1;
    ASSERT_EQ(MsgOption(&s), 0u);
    std::string auth = Header(Sent(), "Authorization");
    // The algorithm goes back as a token; no opaque was offered, none is sent.
    EXPECT_NE(auth.find(", algorithm=SHA-256, "), std::string::npos) << auth;
    EXPECT_EQ(Param(auth, "opaque"), "<none>");
    std::string expect =
        PyDigest("sha256", "admin", "cam", "pa:ss@word", "OPTIONS", s.szURL, "abc123");
    EXPECT_EQ(expect.size(), 64u);
    EXPECT_EQ(Param(auth, "response"), expect);

    // A later challenge naming MD5 with an opaque value goes back to MD5.
    tagRtspSessionS t = s;
    t.enAuthType = 0;
    ASSERT_EQ(GetAuthenticateInfo(
                  "WWW-Authenticate: Digest realm=\"cam\", nonce=\"n2\", algorithm=\"MD5\", "
                  "opaque=\"op\"\r\n",
                  &t),
              0u);
    EXPECT_EQ(t.enAuthType, RM_AUTH_DIGEST_MD5);
    // t was copied after bAuthNeeded was set on s, so this request is signed without raising the
    // flag again.
    ASSERT_EQ(MsgPause(&t), 0u);
    auth = Header(Sent(), "Authorization");
    EXPECT_EQ(Param(auth, "algorithm"), "<none>");
    EXPECT_EQ(Param(auth, "opaque"), "op");
    EXPECT_EQ(Param(auth, "response").size(), 32u);
}

// qop "auth", the -sess forms and several challenges in one reply: the
// strongest Digest is answered, each request with the next nonce count
// under one client nonce, checked against Python's hashlib.
TEST_F(RmRequest, QopAuthSessAndTheStrongestOfSeveralChallenges) {
    struct Case {
        const char *headers;  // the reply's WWW-Authenticate lines
        const char *algo;     // hashlib name of the pick
        const char *named;    // the algorithm the answer names, "" none
        // sess means the first hash is hashed again with the nonce and the client nonce; qop means
        // the response also covers the nonce count, the client nonce and "auth". The two are
        // independent: the fourth case has sess without qop.
        bool sess, qop;
        const char *opaque;  // sent back, null none
    } cases[] = {
        {"WWW-Authenticate: Digest realm=\"cam\", nonce=\"n1\", qop=\"auth\"\r\n", "md5", "", false,
         true, nullptr},
        {"WWW-Authenticate: Digest realm=\"cam\", nonce=\"n1\", qop=\"auth-int,auth\", "
         "algorithm=MD5-sess, opaque=\"op\"\r\n",
         "md5", "MD5-sess", true, true, "op"},
        {"WWW-Authenticate: Digest realm=\"cam\", nonce=\"n1\", qop=auth, algorithm=SHA-256\r\n",
         "sha256", "SHA-256", false, true, nullptr},
        {"WWW-Authenticate: Digest realm=\"cam\", nonce=\"n1\", algorithm=SHA-256-sess, "
         "opaque=\"\"\r\n",
         "sha256", "SHA-256-sess", true, false, ""},
        // MD5 first, SHA-256 second, in two headers and in one.
        {"WWW-Authenticate: Digest realm=\"cam\", nonce=\"n0\", qop=\"auth\"\r\n"
         "WWW-Authenticate: Digest realm=\"cam\", nonce=\"n1\", qop=\"auth\", "
         "algorithm=SHA-256\r\n",
         "sha256", "SHA-256", false, true, nullptr},
        {"WWW-Authenticate: Basic realm=\"cam\", Digest realm=\"cam\", nonce=\"n0\", "
         "Digest realm=\"cam\", nonce=\"n1\", algorithm=SHA-256, qop=\"auth\"\r\n",
         "sha256", "SHA-256", false, true, nullptr},
    };
    // snprintf reduces the doubled percent sign to one, so the password ends in a single '%'. It
    // later reaches the script as an argument, not as format text.
    snprintf(s.szPassword, sizeof(s.szPassword), "p@ss:w/rd%%");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.headers);
        // A new copy for each case, so that every challenge starts with no stored nonce and its
        // count begins at 1.
        tagRtspSessionS t = s;
        const std::string reply =
            std::string("RTSP/1.0 401 Unauthorized\r\nCSeq: 4\r\n") + c.headers + "\r\n";
        ASSERT_EQ(GetAuthenticateInfo(reply.c_str(), &t), 0u);
        EXPECT_EQ(t.enAuthType,
                  strcmp(c.algo, "sha256") == 0 ? RM_AUTH_DIGEST_SHA256 : RM_AUTH_DIGEST_MD5);
        t.bAuthNeeded = 1;
        std::string cnonce;
        // Two different methods under one nonce: the count must go from 00000001 to 00000002 while
        // the client nonce stays the same.
        for (int n = 1; n <= 2; ++n) {
            ASSERT_EQ(n == 1 ? RM_MsgDescribe(&t) : MsgSetup(&t, RM_TRACK_VIDEO), 0u);
            const std::string auth = Header(Sent(), "Authorization");
            const char *method = n == 1 ? "DESCRIBE" : "SETUP";
            const char *uri = n == 1 ? t.szURL : t.szVideoURL;
            // In the cases with several Digest challenges the weaker one carries "n0", so "n1"
            // proves which one was picked.
            EXPECT_EQ(Param(auth, "nonce"), "n1");
            EXPECT_EQ(Param(auth, "opaque"), c.opaque ? c.opaque : "<none>");
            // For a named algorithm, the full token must sit where the first algorithm parameter
            // begins. The closing comma keeps SHA-256 from matching SHA-256-sess.
            EXPECT_EQ(auth.find(", algorithm=" + std::string(c.named) + ","),
                      c.named[0] ? auth.find(", algorithm=") : std::string::npos)
                << auth;
            const std::string nc = n == 1 ? "00000001" : "00000002";
            EXPECT_EQ(auth.find(", qop=auth, nc=" + nc + ", "),
                      c.qop ? auth.find(", qop=") : std::string::npos)
                << auth;
            if (n == 1) cnonce = Param(auth, "cnonce");
            // The client nonce is sent whenever the server needs it to repeat the hash: for qop,
            // and for the -sess forms even without qop.
            EXPECT_EQ(Param(auth, "cnonce"), c.qop || c.sess ? cnonce : "<none>");
            if (c.qop || c.sess) {
                EXPECT_EQ(cnonce.size(), 32u);
            }
            char code[1024];
            // The two flags are printed as 1 or 0 and steer the Python conditionals. For the
            // fourth case ha1 is hashed again with n1 and the client nonce, but the response stays
            // H(ha1:n1:ha2), with no count and no "auth".
            snprintf(code, sizeof(code),
                     "import hashlib\n"
                     "H=lambda t: hashlib.%s(t.encode()).hexdigest()\n"
                     "ha1=H('admin:cam:' + %s)\n"
                     "ha1=H(ha1 + ':n1:' + %s) if %d else ha1\n"
                     "ha2=H('%s:' + %s)\n"
                     "print(H(ha1 + ':n1:%s:' + %s + ':auth:' + ha2) if %d else "
                     "H(ha1 + ':n1:' + ha2))\n",
                     c.algo, Py(t.szPassword).c_str(), Py(cnonce.c_str()).c_str(), c.sess, method,
                     Py(uri).c_str(), nc.c_str(), Py(cnonce.c_str()).c_str(), c.qop);
            EXPECT_EQ(Param(auth, "response"), rmtest::RunPython(code));
        }
    }
}

TEST_F(RmRequest, ChallengeReading) {
    struct Case {
        const char *text;
        // type is what enAuthType must hold afterwards, also when the challenge is refused. An
        // unsupported scheme, algorithm or qop gives 702 and leaves the starting type alone (3
        // stays 3), whereas a Digest lacking its realm or nonce gives 101 with the type already
        // set to 1.
        u32 startType, result, type;
    } cases[] = {
        {"WWW-Authenticate: Negotiate\r\n", 0, 702, 0},
        {"WWW-Authenticate: Negotiate\r\n", 3, 702, 3},
        {"WWW-Authenticate: Digest nonce=\"n\"\r\n", 0, 101, 1},
        {"WWW-Authenticate: Digest realm=\"r\"\r\n", 0, 101, 1},
        {"WWW-Authenticate: Digest realm=\"r\", nonce=\"n\", algorithm=SHA-512-256\r\n", 0, 702, 0},
        {"WWW-Authenticate: Digest realm=\"r\", nonce=\"n\", qop=\"auth-int\"\r\n", 0, 702, 0},
        {"WWW-Authenticate: Basic realm=\"r\"\r\nWWW-Authenticate: Digest realm=\"r\", "
         "nonce=\"n\"\r\n",
         0, 0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // A blank session, since an earlier Digest offer would change how Basic is treated.
        tagRtspSessionS t{};
        t.enAuthType = c.startType;
        EXPECT_EQ(GetAuthenticateInfo(c.text, &t), c.result);
        EXPECT_EQ(t.enAuthType, c.type);
    }
    EXPECT_EQ(GetAuthenticateInfo("x", nullptr), 101u);
}

// Realm, nonce and opaque are kept whole up to the profile's limit; beyond
// it, or when the challenge is broken, nothing is answered.
TEST_F(RmRequest, ChallengeValuesWholeOrRefused) {
    const u32 kMax = RM_GetProfile().ulMaxChallengeLen;
    // The rows below use 1024 and 1025 as literal edges, so they are only meaningful while the
    // profile's limit is this value.
    ASSERT_EQ(kMax, 1024u);
    const std::string kBig(kMax + 1, 'x');
    struct Case {
        // Lengths of the generated values. The limit holds for each value alone, not for their
        // sum: 31 + 1024 + 1024 is accepted, a single 1025 is not.
        size_t realm, nonce, opaque;
        const char *broken;  // replaces the whole challenge when set
        u32 result;
    } cases[] = {
        {200, 64, 0, nullptr, 0},
        {600, 200, 0, nullptr, 0},
        {31, 1024, 1024, nullptr, 0},
        {1024, 63, 0, nullptr, 0},
        {1025, 63, 0, nullptr, 101},
        {20, 1025, 0, nullptr, 101},
        {20, 64, 1025, nullptr, 101},
        {0, 0, 0, "Digest realm=\"cam\"", 101},
        {0, 0, 0, "Digest realm=\"cam\", nonce=\"abc", 101},
        {0, 0, 0, "Digest realm=\"cam, nonce=\"abc\"", 101},
        {0, 0, 0, "Digest realm=\"cam\", nonce=", 101},
    };
    for (const auto &c : cases) {
        std::string realm = kBig.substr(0, c.realm), nonce(c.nonce, 'n'), opaque(c.opaque, 'o');
        // A repeating a to z pattern makes a shifted or shortened realm differ from the expected
        // one, which a run of one letter might hide.
        for (size_t i = 0; i < realm.size(); ++i) realm[i] = static_cast<char>('a' + i % 26);
        std::string challenge = c.broken
                                    ? c.broken
                                    : "Digest realm=\"" + realm + "\", nonce=\"" + nonce + "\"" +
                                          (c.opaque ? ", opaque=\"" + opaque + "\"" : "");
        // Keeps failure output short, as a challenge can be over two thousand characters long.
        SCOPED_TRACE(challenge.substr(0, 80));
        tagRtspSessionS t = s;
        const std::string reply =
            "RTSP/1.0 401 Unauthorized\r\nCSeq: 4\r\nWWW-Authenticate: " + challenge + "\r\n\r\n";
        EXPECT_EQ(GetAuthenticateInfo(reply.c_str(), &t), c.result);
        // A refused challenge leaves nothing to sign, so the checks on stored values and on the
        // request do not apply.
        if (c.result != 0) continue;
        EXPECT_EQ(t.szRealm, realm);
        EXPECT_EQ(t.szNonce, nonce);
        EXPECT_EQ(t.szOpaque, opaque);
        t.bAuthNeeded = 1;
        ASSERT_EQ(MsgSetup(&t, RM_TRACK_VIDEO), 0u);
        const std::string auth = Header(Sent(), "Authorization");
        EXPECT_EQ(Param(auth, "realm"), realm);
        EXPECT_EQ(Param(auth, "nonce"), nonce);
        EXPECT_EQ(Param(auth, "response"), PyDigest("md5", "admin", realm.c_str(), "pa:ss@word",
                                                    "SETUP", t.szVideoURL, nonce.c_str()));
    }
    // Quoted values keep commas and escaped quotes; several challenges in one
    // header are told apart.
    tagRtspSessionS t = s;
    ASSERT_EQ(GetAuthenticateInfo("RTSP/1.0 401 Unauthorized\r\nWWW-Authenticate: Basic "
                                  "realm=\"a, b\", Digest realm=\"say \\\"hi\\\", x\", "
                                  "nonce=\"n1\"\r\n\r\n",
                                  &t),
              0u);
    EXPECT_EQ(t.enAuthType, RM_AUTH_DIGEST_MD5);
    // Stored without the backslashes. The answer puts them back on the wire, while the hash below
    // covers the unescaped text.
    EXPECT_STREQ(t.szRealm, "say \"hi\", x");
    EXPECT_STREQ(t.szNonce, "n1");
    t.bAuthNeeded = 1;
    ASSERT_EQ(MsgOption(&t), 0u);
    const std::string auth = Header(Sent(), "Authorization");
    // Searched as text because Param would stop at the first escaped quote.
    EXPECT_NE(auth.find("realm=\"say \\\"hi\\\", x\", nonce=\"n1\""), std::string::npos) << auth;
    EXPECT_EQ(auth.find("response=\"" +
                        PyDigest("md5", "admin", "say \"hi\", x", "pa:ss@word", "OPTIONS", t.szURL,
                                 "n1") +
                        "\""),
              auth.find("response=\""));
}

TEST_F(RmRequest, BasicOnlyWhereAllowedAndNeverAfterDigest) {
    const char *basic =
        "RTSP/1.0 401 Unauthorized\r\nCSeq: 1\r\nWWW-Authenticate: Basic realm=\"cam\"\r\n\r\n";
    // Not allowed by the record: the challenge is refused, with the code
    // that says Basic was refused (the password was never tried).
    EXPECT_EQ(GetAuthenticateInfo(basic, &s), 704u);
    EXPECT_EQ(s.enAuthType, RM_AUTH_NONE);

    // Allowed by the record, but RTSP runs over plain TCP: refused until the
    // process allows Basic in clear, as for HTTP.
    s.bAllowBasic = 1;
    // Both permissions are required, the session's bAllowBasic and the process-wide switch; one
    // alone still gives 704.
    EXPECT_EQ(GetAuthenticateInfo(basic, &s), 704u);
    // This switch is outside the session, so it is turned off again at the end of the test.
    ns_RirIRE::setPlainBasicAllowed(true);
    ASSERT_EQ(GetAuthenticateInfo(basic, &s), 0u);
    EXPECT_EQ(s.enAuthType, RM_AUTH_BASIC);
    s.bAuthNeeded = 1;
    ASSERT_EQ(RM_MsgDescribe(&s), 0u);
    std::string auth = Header(Sent(), "Authorization");
    EXPECT_EQ(
        auth,
        "Basic " + rmtest::RunPython(
                       "import base64\nprint(base64.b64encode(b'admin:pa:ss@word').decode())"));

    // Once this server has offered Digest, Basic is never answered again.
    tagRtspSessionS t = s;
    t.enAuthType = 0;
    ASSERT_EQ(GetAuthenticateInfo("WWW-Authenticate: Digest realm=\"cam\", nonce=\"n\"\r\n", &t),
              0u);
    // Refused although the session and the process both allow Basic at this point: the earlier
    // Digest offer outweighs them.
    EXPECT_EQ(GetAuthenticateInfo(basic, &t), 704u);
    // Forcing the type back to Basic by hand must not help either. The request goes out, but
    // without credentials, so the memory of the Digest offer does not rest on enAuthType.
    t.enAuthType = RM_AUTH_BASIC;
    ASSERT_EQ(RM_MsgDescribe(&t), 0u);
    EXPECT_EQ(Sent().find("Authorization"), std::string::npos);
    ns_RirIRE::setPlainBasicAllowed(false);
}

// An unknown scheme must fail before anything is written, so no half-built or unsigned request
// reaches the server.
TEST_F(RmRequest, InvalidAuthTypeSendsNothing) {
    s.bAuthNeeded = 1;
    s.enAuthType = 7;
    EXPECT_EQ(RM_MsgDescribe(&s), 101u);
    EXPECT_EQ(MsgPlay(&s, 0, 0), 101u);
    EXPECT_EQ(Sent(), "");
    // Counts 1 although two calls failed, because the line names the function and MsgPlay logs
    // under its own name.
    EXPECT_EQ(rmtest::CountLog("Session[S003] RM_MsgDescribe, Invalid Authenticate Type:[7]."), 1);
}

TEST_F(RmRequest, SetupTransports) {
    struct Case {
        u32 type, track;
        const char *sid;
        const char *transport;  // expected Transport value
        // Whether a Session header is expected. An empty ID never gives one, but an ID is not
        // enough: types 3 and 4 are sent without it here.
        bool session;
    } cases[] = {
        {0, 0, "", "RTP/AVP/TCP;unicast;interleaved=0-1", false},
        {0, 0, "S1", "RTP/AVP/TCP;unicast;interleaved=0-1", true},
        {0, 1, "S1", "RTP/AVP/TCP;unicast;interleaved=2-3", true},
        {1, 0, "", "RTP/AVP;unicast;client_port=6000-6001", false},
        {1, 1, "S1", "RTP/AVP;unicast;client_port=6000-6001", true},
        {3, 0, "S1", "TS/UDP;unicast;client_port=6000-6001", false},
        {4, 0, "S1", "CORVANE1/TCP;unicast;interleaved=0-1;destination=;client_port=6000-6001",
         false},
        {5, 1, "S1", "CORVANE2/TCP;unicast;interleaved=2-3;destination=;client_port=6000-6001",
         true},
        {10, 1, "", "RTP/AVP/TCP;unicast;interleaved=2-3", false},
        {10, 2, "S1", "RTP/AVP/TCP;unicast;interleaved=4-5", true},
    };
    // The UDP rows show the same port pair for either track, while interleaved channels follow the
    // track: track n uses 2n and 2n + 1, so track 2 gets 4-5.
    s.usClientPort = 6000;
    s.usClientPort2 = 6001;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.transport);
        s.ulStreamType = c.type;
        // One session serves all rows, so the ID is rewritten every time, also to empty.
        snprintf(s.szSessionID, sizeof(s.szSessionID), "%s", c.sid);
        ASSERT_EQ(MsgSetup(&s, c.track), 0u);
        std::string msg = Sent();
        EXPECT_EQ(Header(msg, "Transport"), c.transport);
        EXPECT_EQ(!Header(msg, "Session").empty(), c.session);
        if (c.type == 10) {
            EXPECT_NE(
                msg.find("User-Agent: VORN\r\nRequire: www.onvif.org/ver20/backchannel\r\n\r\n"),
                std::string::npos);
            // The length from "Require:" to the end equals that header plus the blank line, so
            // nothing may follow it.
            EXPECT_EQ(msg.size() - msg.find("Require:"),
                      strlen("Require: www.onvif.org/ver20/backchannel\r\n\r\n"));
        }
    }
    s.ulStreamType = 1;
    // With an address set, plain RTP over UDP gains a destination field. In the rows above it was
    // left out when empty, whereas types 4 and 5 wrote "destination=;".
    snprintf(s.szDestIP, sizeof(s.szDestIP), "192.168.1.2");
    ASSERT_EQ(MsgSetup(&s, 0), 0u);
    EXPECT_EQ(Header(Sent(), "Transport"),
              "RTP/AVP;unicast;destination=192.168.1.2;client_port=6000-6001");
    s.ulStreamType = 6;
    // An unknown stream type is refused with 100 before any byte is sent.
    EXPECT_EQ(MsgSetup(&s, 0), 100u);
    EXPECT_EQ(Sent(), "");
}

TEST_F(RmRequest, KeyMgmtOnFastplayAndScrambledVideoSetup) {
    const std::string modulus(256, 'A');
    RM_SetKeyMgmtPublicKey(65537, modulus.c_str());
    // The exponent is written as eight hex digits: 65537 is 0x10001, hence 00010001. The text
    // includes the blank line, so matching it at the end of a message proves that the key line is
    // the last header.
    const std::string line = "keymgmt: prot=GET-M-KEY; data=\"00010001;" + modulus + "\"\r\n\r\n";
    // FASTPLAY carries the key even though bScramble is still 0; SETUP does so only once that flag
    // is set, and then for video but not audio.
    ASSERT_EQ(MsgFastplay(&s), 0u);
    std::string msg = Sent();
    EXPECT_EQ(msg.rfind("FASTPLAY rtsp://10.0.0.5:554/live/ch1 RTSP/1.0\r\n", 0), 0u);
    EXPECT_EQ(Header(msg, "Transport"),
              "RTP/AVP/TCP;unicast;interleaved_video=0-1;interleaved_audio=2-3");
    EXPECT_EQ(Header(msg, "Scale"), "1.000000");
    EXPECT_EQ(Header(msg, "Range"), "npt=0.000-");
    EXPECT_EQ(msg.substr(msg.size() - line.size()), line);

    s.bScramble = 1;
    ASSERT_EQ(MsgSetup(&s, RM_TRACK_VIDEO), 0u);
    msg = Sent();
    EXPECT_EQ(msg.substr(msg.size() - line.size()), line);
    snprintf(s.szSessionID, sizeof(s.szSessionID), "S1");
    ASSERT_EQ(MsgSetup(&s, RM_TRACK_AUDIO), 0u);
    EXPECT_EQ(Sent().find("keymgmt"), std::string::npos);
    // The key is not part of s, so a fresh fixture would not undo the one set above.
    RM_SetKeyMgmtPublicKey(0, "");
}

TEST_F(RmRequest, PlayRangesAndKeepStream) {
    snprintf(s.szSessionID, sizeof(s.szSessionID), "12345678");
    s.tiEndTime = 1700003600;  // 2023-11-14T23:13:20Z
    s.bTimeRange = 1;
    // 1700000000 is 22:13:20 UTC and the end time lies 3600 seconds later, giving 23:13:20 in the
    // Range header. A scale argument of 0 is sent as 1.000000.
    ASSERT_EQ(MsgPlay(&s, 1700000000, 0), 0u);
    std::string msg = Sent();
    EXPECT_EQ(Header(msg, "Range"), "clock=20231114T221320Z-20231114T231320Z");
    EXPECT_EQ(Header(msg, "Scale"), "1.000000");
    EXPECT_EQ(Header(msg, "Speed"), "1.000000");
    // The start time is used for this request only and is not written into the session.
    EXPECT_EQ(s.tiBeginTime, 0);
    // With a time range but no start, Range is left out and only the scale changes; without a time
    // range, the same zero start gives "npt=0.000-" below.
    ASSERT_EQ(MsgPlay(&s, 0, -4), 0u);
    msg = Sent();
    EXPECT_EQ(msg.find("Range:"), std::string::npos);
    EXPECT_EQ(Header(msg, "Scale"), "-4.000000");

    s.bTimeRange = 0;
    s.tiEndTime = 0;
    ASSERT_EQ(MsgPlay(&s, 0, 0), 0u);
    EXPECT_EQ(Header(Sent(), "Range"), "npt=0.000-");

    ASSERT_EQ(MsgKeepStream(&s), 0u);
    msg = Sent();
    EXPECT_EQ(msg.find("User-Agent"), std::string::npos);
    size_t body = msg.find("\r\n\r\n") + 4;
    // 20 characters of text plus two line breaks of two bytes each; Content-Length has to count
    // the breaks as well.
    EXPECT_EQ(msg.size() - body, 24u);
    EXPECT_EQ(msg.substr(body), "ANNOUNCE_KEEP_STREAM\r\n\r\n");
    EXPECT_EQ(Header(msg, "Content-Length"), "24");
}

TEST_F(RmRequest, CSeqUniqueAcrossThreads) {
    std::vector<u64> a(2000), b(2000);
    // Each thread fills only its own vector, so the counter behind RM_NextCSeq is the only thing
    // they contend for. The vectors are read after both joins.
    std::thread t1([&] {
        for (auto &v : a) v = RM_NextCSeq();
    });
    std::thread t2([&] {
        for (auto &v : b) v = RM_NextCSeq();
    });
    t1.join();
    t2.join();
    std::set<u64> all(a.begin(), a.end());
    all.insert(b.begin(), b.end());
    // A number handed out twice would collapse in the set and leave fewer than 4000.
    EXPECT_EQ(all.size(), 4000u);
    EXPECT_EQ(all.count(0), 0u);
    EXPECT_TRUE(std::is_sorted(a.begin(), a.end()));
}

TEST_F(RmRequest, SendFailureClosesAndReports312) {
    // Closing the reading end makes the next send fail.
    close(sp.fd[1]);
    sp.fd[1] = -1;
    EXPECT_EQ(MsgTeardown(&s), 312u);
    // The failed send closes the socket and clears the handle, so callers must not close it again.
    EXPECT_EQ(s.hSocket, -1);
    // Without this, sp would keep a number that the system may already have given to another
    // descriptor.
    sp.fd[0] = -1;  // closed by the failed send
    EXPECT_EQ(rmtest::CountLog("Session[S003] Send Error MsgTeardown:"), 1);
}

}  // namespace

namespace {

// A second client supplies its own constants through a profile.
TEST(RmProfile, SecondClientProfileChangesTheWire) {
    // This test stands outside the fixture, so it builds its own pair and session and has to let
    // go of the socket itself at the end.
    rmtest::SockPair sp;
    tagRtspSessionS s{};
    s.hSocket = sp.fd[0];
    snprintf(s.szURL, sizeof(s.szURL), "rtsp://10.0.0.5:554/live/ch1");
    // Starts from the default profile, so only the two fields changed below can make a difference.
    tagRmProfileS other = RM_DefaultProfile();
    other.pcUserAgent = "OTHER-CLIENT";
    other.ulErrParam = 9101;
    RM_SetProfile(other);
    EXPECT_EQ(RM_MsgDescribe(&s), 0u);
    EXPECT_NE(sp.ReadPeer().find("\r\nUser-Agent: OTHER-CLIENT\r\n"), std::string::npos);
    // No challenge has been read, so a request that must be signed has no scheme. The failure
    // returns the profile's ulErrParam, 9101, where the default profile gives 101.
    s.bAuthNeeded = 1;
    EXPECT_EQ(MsgOption(&s), 9101u);
    // The profile applies to the whole process, and other tests expect the default user agent and
    // error codes.
    RM_SetProfile(RM_DefaultProfile());
    s.hSocket = -1;
}

}  // namespace
