/*
 * Checks the Authorization lines built for Digest and Basic challenges, then the whole challenge
 * round that sends them. The line tests split a built line back into its parameters and recompute
 * the response from them as a server would, so a wrong hash shows up even when the line looks well
 * formed. The round tests pass a callable that plays the device: it records the line each attempt
 * carried and writes the scripted reply into the challenge argument. What is learnt between
 * requests lives in a state object that the tests seed beforehand and inspect afterwards. The
 * switch for Basic over plain HTTP outlives a single round, so whoever turns it on must turn it
 * off again.
 */
#include "sdk/zeze/engine/zeze_auth.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <regex>
#include <string>
#include <vector>

namespace ns_RirIRE {
namespace {

// The colon inside the password checks that it is hashed as it stands: for realm cam the first
// hash covers "admin:cam:pa:ss". The realm differs from those the challenges name, so a test can
// tell which of the two was used.
CLoginInfo login() {
  CLoginInfo info;
  info.m_strUserName = "admin";
  info.m_strPassword = "pa:ss";
  info.m_strRealm = "LoginRealm";
  return info;
}

// The parameters of an Authorization line, unquoted.
std::map<std::string, std::string> params(const std::string &line) {
  std::map<std::string, std::string> out;
  std::regex re(R"re((\w+)=(?:"([^"]*)"|([^,\s]*)))re");
  for (auto it = std::sregex_iterator(line.begin(), line.end(), re); it != std::sregex_iterator();
       ++it) {
    out[(*it)[1]] = (*it)[2].matched ? (*it)[2].str() : (*it)[3].str();
  }
  return out;
}

// What a server computes for an answer with qop=auth.
std::string expectedResponse(const std::map<std::string, std::string> &p, const char *method,
                             const std::string &password) {
  const std::string ha1 = md5Hex(p.at("username") + ":" + p.at("realm") + ":" + password);
  const std::string ha2 = md5Hex(std::string(method) + ":" + p.at("uri"));
  // Without qop the response covers only the first hash, the nonce and the second hash. The mere
  // presence of the key picks the form, so a caller must not insert an empty qop into the map by
  // reading it with [].
  if (p.count("qop"))
    return md5Hex(ha1 + ":" + p.at("nonce") + ":" + p.at("nc") + ":" + p.at("cnonce") + ":" +
                  p.at("qop") + ":" + ha2);
  return md5Hex(ha1 + ":" + p.at("nonce") + ":" + ha2);
}

TEST(ZezeAuth, RecognisesChallengeLinesOnlyInHeaders) {
  EXPECT_TRUE(hasAuthenticateHeader("WWW-Authenticate: Digest nonce=\"n\"\r\n{}"));
  EXPECT_TRUE(
      hasAuthenticateHeader("HTTP/1.1 401 X\r\nwww-authenticate: Basic realm=\"r\"\r\n\r\n"));
  EXPECT_FALSE(hasAuthenticateHeader("WWW-Authenticate Digest"));
  // The text holds a backslash and the letter n, not a line break, so the name does not start a
  // line.
  EXPECT_FALSE(hasAuthenticateHeader("{\"a\":\"\\nWWW-Authenticate: Digest\"}"));
  // The blank line ends the headers; what follows is body and must not count as a challenge.
  EXPECT_FALSE(hasAuthenticateHeader("HTTP/1.1 200 OK\r\n\r\nWWW-Authenticate: Basic x"));
}

struct ChallengeCase {
  const char *name;
  const char *text;
  const char *realm;
  const char *nonce;
  const char *qop;     // expected in the answer ("" = none)
  const char *opaque;  // nullptr = not echoed
};

class DigestAnswerTest : public ::testing::TestWithParam<ChallengeCase> {};

// Each row holds one parsing trap: auth picked out of a list that names auth-int first, a comma
// inside a quoted opaque, a Basic realm ahead of the Digest one, and a nonce in the body that must
// not replace n5. The names become test names, so they may hold only letters, digits and
// underscores.
const ChallengeCase kChallenges[] = {
    {"plain", "WWW-Authenticate: Digest realm=\"cam\", nonce=\"abc\", qop=\"auth\"\r\n{}", "cam",
     "abc", "auth", nullptr},
    {"qopList", "WWW-Authenticate: Digest realm=\"cam\", qop=\"auth-int, auth\", nonce=\"n1\"\r\n",
     "cam", "n1", "auth", nullptr},
    {"noQop", "WWW-Authenticate: Digest realm=\"cam\", nonce=\"n2\"\r\n", "cam", "n2", "", nullptr},
    {"opaqueEchoed",
     "WWW-Authenticate: Digest realm=\"cam\", nonce=\"n3\", opaque=\"op,q\", algorithm=MD5, "
     "stale=TRUE\r\n",
     "cam", "n3", "", "op,q"},
    {"basicFirstInOneHeader",
     "WWW-Authenticate: Basic realm=\"other\", Digest realm=\"cam\", nonce=\"n4\", qop=auth\r\n",
     "cam", "n4", "auth", nullptr},
    {"twoHeaderLines",
     "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"x\"\r\n"
     "WWW-Authenticate: Digest realm=\"a \\\"q\\\" b\", nonce=\"n5\"\r\n\r\nnonce=\"body\"",
     "a \"q\" b", "n5", "", nullptr},
};

TEST_P(DigestAnswerTest, AnswersAsTheServerChecks) {
  const ChallengeCase &c = GetParam();
  // Starts with a value no challenge carries, so the check below proves that it was replaced.
  std::string nonce = "cached";
  std::string qop;
  std::string header;
  getDigestAuthorizationByChallenge(login(), "GET:", c.text, "/ZEZE/V1.0/System/DeviceInfo", nonce,
                                    qop, header);
  // Fatal, because the parameter checks below mean nothing without a Digest line.
  ASSERT_EQ(header.rfind("Authorization: Digest ", 0), 0u) << header;
  EXPECT_EQ(nonce, c.nonce);
  auto p = params(header);
  // The quoted realm is compared with its cut form, since params() stops at the first inner quote.
  EXPECT_EQ(p["realm"], std::string(c.realm).find('"') == std::string::npos ? c.realm : "a \\");
  EXPECT_EQ(p["nonce"], c.nonce);
  EXPECT_EQ(p["uri"], "/ZEZE/V1.0/System/DeviceInfo");
  // Counted before it is read: [] would insert an empty qop, and expectedResponse() would then
  // take the qop form for an answer that has none.
  EXPECT_EQ(p.count("qop") ? p["qop"] : "", c.qop);
  if (*c.qop) {
    EXPECT_EQ(p["nc"], "00000001");
    EXPECT_TRUE(std::regex_match(p["cnonce"], std::regex("[0-9a-f]{20}")));
  } else {
    EXPECT_EQ(p.count("cnonce"), 0u);
  }
  if (c.opaque) {
    EXPECT_NE(header.find(std::string("opaque=\"") + c.opaque + "\""), std::string::npos);
  } else {
    EXPECT_EQ(header.find("opaque"), std::string::npos);
  }
  // A realm with quotes comes back cut from params(), so the response can't be recomputed from it
  // and that row skips this check.
  if (std::string(c.realm).find('"') == std::string::npos) {
    p["realm"] = c.realm;
    EXPECT_EQ(p["response"], expectedResponse(p, "GET", "pa:ss"));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DigestAnswerTest, ::testing::ValuesIn(kChallenges),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ZezeAuth, ChallengeWithoutQopKeepsCachedQop) {
  std::string nonce = "old";
  // The challenge names no qop, so the cached one stays and shapes the answer. The noQop row above
  // starts with an empty qop and gets none.
  std::string qop = "auth";
  std::string header;
  getDigestAuthorizationByChallenge(login(), "PUT:", "WWW-Authenticate: Digest nonce=\"nn\"\r\n",
                                    "/p", nonce, qop, header);
  EXPECT_EQ(qop, "auth");
  EXPECT_NE(header.find("qop=auth, nc=00000001"), std::string::npos);
}

// In turn: only auth-int offered, an algorithm that is not supported, no nonce, and no Digest at
// all. In each case the cached nonce must survive.
TEST(ZezeAuth, UnanswerableChallengeGivesNoLine) {
  for (const char *text :
       {"WWW-Authenticate: Digest realm=\"r\", nonce=\"n\", qop=\"auth-int\"\r\n",
        "WWW-Authenticate: Digest realm=\"r\", nonce=\"n\", algorithm=SHA-512\r\n",
        "WWW-Authenticate: Digest realm=\"r\"\r\n", "WWW-Authenticate: Basic realm=\"r\"\r\n"}) {
    std::string nonce = "keep";
    std::string qop = "auth";
    // Not empty at the start, so the test sees that a stale line is cleared and not just left
    // alone.
    std::string header = "x";
    getDigestAuthorizationByChallenge(login(), "GET:", text, "/p", nonce, qop, header);
    EXPECT_EQ(header, "") << text;
    EXPECT_EQ(nonce, "keep");
  }
}

TEST(ZezeAuth, CachedAuthorization) {
  // With no cached nonce there is nothing to answer, so no line is made.
  EXPECT_EQ(getDigestAuthorization("GET:", login(), "", "auth", "/p"), "");
  const std::string line = getDigestAuthorization("POST:", login(), "n9", "", "/a?b=1");
  auto p = params(line);
  // No challenge is at hand here, so the realm comes from the login.
  EXPECT_EQ(p["realm"], "LoginRealm");
  EXPECT_EQ(p["response"], expectedResponse(p, "POST", "pa:ss"));
  EXPECT_EQ(line.find("cnonce"), std::string::npos);
}

TEST(ZezeAuth, ChallengeParam) {
  const std::string text =
      "WWW-Authenticate: Basic realm=\"b\"\r\nWWW-Authenticate: Digest realm=\"d\", "
      "nonce=\"x\"\r\n{}";
  std::string v = "keep";
  getChallengeParam(text, "realm", v);
  EXPECT_EQ(v, "d");
  // The challenge has no qop, so the variable keeps the "d" of the call before.
  getChallengeParam(text, "qop", v);
  EXPECT_EQ(v, "d");
}

TEST(ZezeAuth, BasicAndNonceLines) {
  std::string h;
  getBasicAuthorization("admin", "", h);
  // The encoded text is "admin:"; the colon stays even when the password is empty.
  EXPECT_EQ(h, "Authorization: Basic YWRtaW46");
  getBasicAuthorization(std::string(40, 'u'), std::string(40, 'p'), h);  // beyond 45 bytes
  // 40 + 1 + 40 = 81 bytes make 27 groups of three, hence 27 * 4 = 108 characters with no padding
  // and no line breaks.
  EXPECT_EQ(h.size(), std::string("Authorization: Basic ").size() + 108);
  EXPECT_EQ(getNonceAuthorization("abc"), "Authorization: Digest nonce=\"abc\"");
  // A quote would end the quoted nonce early, so such a nonce yields no line.
  EXPECT_EQ(getNonceAuthorization("a\"b"), "");
}

// The owner's word for one device (the login's m_bPlainBasicAllowed)
// answers its Basic-only challenge over plain HTTP, as the process's switch
// does; a device that offered Digest before (now or on an earlier request of
// the same login) and offers only Basic now is refused, word or not, and its
// password stays here.
TEST(ZezeAuthRound, TheOwnersWordNeverFollowsADowngrade) {
  const std::string basic = "WWW-Authenticate: Basic realm=\"r\"\r\n";
  const struct {
    const char *name;
    bool ownerLeave;
    bool digestBefore;
    int rc;
  } cases[] = {
      {"no word", false, false, 11220},
      {"the word", true, false, 0},
      {"the word after digest", true, true, 11220},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    CLoginInfo info = login();
    info.m_bPlainBasicAllowed = c.ownerLeave;
    std::vector<std::string> sent;
    const ZezeAuthSend send = [&](int, const std::string &auth, std::string &challenge) {
      sent.push_back(auth);
      // The line is recorded first, so a size of 1 means this is the first attempt.
      challenge = sent.size() == 1 ? basic : "{\"Response\":{}}";
      return 0;
    };
    ZezeAuthRequest request;
    request.uri = "/ZEZE/V1.0/x";
    const std::string url = "http://127.0.0.1/ZEZE/V1.0/x";
    // The request holds only a pointer, so the string must outlive the round.
    request.url = &url;
    ZezeAuthState state;
    state.digestOffered = c.digestBefore;
    ZezeAuthOutcome out;
    EXPECT_EQ(runZezeAuthRound(request, info, state, send, out), c.rc);
    // Fatal, as sent[1] is read below when the round succeeds.
    ASSERT_EQ(sent.size(), c.rc == 0 ? 2u : 1u);
    if (c.rc == 0) {
      EXPECT_EQ(sent[1].rfind("Authorization: Basic ", 0), 0u) << sent[1];
    }
    for (const std::string &line : sent) {
      if (c.rc != 0) {
        EXPECT_EQ(line.find("Basic"), std::string::npos) << line;
      }
    }
  }
}

// The one challenge round, against a scripted device: what each attempt
// carried, what the round answered and what it learnt.
TEST(ZezeAuthRound, OneRoundForEveryKindOfChallenge) {
  const std::string digest = "WWW-Authenticate: Digest realm=\"r\", nonce=\"n1\", qop=\"auth\"\r\n";
  const std::string basic = "WWW-Authenticate: Basic realm=\"r\"\r\n";
  const std::string envelope = "{\"Response\":{}}";
  const struct Case {
    const char *name;
    std::string first;  // the first reply
    std::string second;
    bool digestOffered;
    // False keeps the login's credentials from being used; downloads set it so when the URL does
    // not point at the logged-in device.
    bool mayAnswer;
    // A probe makes its second attempt even when the first reply carried no challenge.
    bool probe;
    int rc;
    const char *answer;  // scheme of the second attempt's line; null = no second attempt
    // The second reply was a challenge too. The round still returns 0 and leaves the judgement to
    // its caller through this flag.
    bool again;
    bool allowPlainBasic = false;
    const char *url = "http://127.0.0.1/ZEZE/V1.0/x";
  } cases[] = {
      {"no challenge", envelope, "", false, true, false, 0, nullptr, false},
      {"probe goes on unchallenged", envelope, envelope, false, true, true, 0, "", false},
      {"digest", digest, envelope, false, true, false, 0, "Digest", false},
      {"digest refused again", digest, digest, false, true, false, 0, "Digest", true},
      // Basic in clear only where the process allows it, or over TLS.
      {"basic over plain http", basic, envelope, false, true, false, 11220, nullptr, false},
      {"basic to a basic device, allowed", basic, envelope, false, true, false, 0, "Basic", false,
       true},
      {"basic over https", basic, envelope, false, true, false, 0, "Basic", false, false,
       "https://127.0.0.1/ZEZE/V1.0/x"},
      {"basic after digest", basic, envelope, true, true, false, 11220, nullptr, false, true},
      {"both offered after digest", basic + digest, envelope, true, true, false, 0, "Digest",
       false},
      {"another host", digest, envelope, false, false, false, 401, nullptr, false},
      // A challenge we cannot read or answer: no password went out.
      {"unknown scheme", "WWW-Authenticate: Negotiate\r\n", envelope, false, true, false, 11221,
       nullptr, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> sent;
    const ZezeAuthSend send = [&](int attempt, const std::string &auth, std::string &challenge) {
      EXPECT_EQ(attempt, static_cast<int>(sent.size()));
      sent.push_back(auth);
      challenge = attempt == 0 ? c.first : c.second;
      return 0;
    };
    ZezeAuthRequest request;
    request.fn = "test";
    request.uri = "/ZEZE/V1.0/x";
    const std::string url = c.url;
    request.url = &url;
    request.mayAnswer = c.mayAnswer;
    request.probe = c.probe;
    ZezeAuthState state;
    state.digestOffered = c.digestOffered;
    ZezeAuthOutcome out;
    setPlainBasicAllowed(c.allowPlainBasic);
    EXPECT_EQ(runZezeAuthRound(request, login(), state, send, out), c.rc);
    // Reset before the fatal check below, which could otherwise leave the test with the switch
    // still on for those that follow.
    setPlainBasicAllowed(false);
    ASSERT_EQ(sent.size(), c.answer ? 2u : 1u);
    EXPECT_EQ(sent[0], "");
    if (c.answer) {
      const std::string want = *c.answer ? "Authorization: " + std::string(c.answer) : "";
      EXPECT_EQ(sent[1].substr(0, want.size()), want) << sent[1];
      // The prefix check above passes for any line when the wanted text is empty, so the probe's
      // empty line is checked by itself.
      if (!*c.answer) {
        EXPECT_EQ(sent[1], "");
      }
      EXPECT_EQ(out.authorization, sent[1]);
    }
    EXPECT_EQ(out.challengedAgain, c.again);
    // Only an answered Digest challenge teaches a nonce; an answer with Basic leaves the state as
    // it was.
    const bool learnt = c.rc == 0 && c.answer && std::string(c.answer) == "Digest";
    EXPECT_EQ(out.digestLearnt, learnt);
    EXPECT_EQ(state.digest.nonce, learnt ? "n1" : "");
    EXPECT_EQ(state.digestOffered, c.digestOffered || learnt);
  }

  // A cached nonce answers at once, with no challenge.
  ZezeAuthState cached;
  // Seeds the nonce alone, so the very first attempt must already carry an answer.
  cached.digest.nonce = "n0";
  std::string first;
  ZezeAuthOutcome out;
  EXPECT_EQ(runZezeAuthRound(
                ZezeAuthRequest{}, login(), cached,
                [&](int, const std::string &auth, std::string &challenge) {
                  first = auth;
                  challenge = "{}";
                  return 0;
                },
                out),
            0);
  EXPECT_EQ(params(first)["nonce"], "n0");
  // A failed attempt ends the round with the sender's code.
  EXPECT_EQ(runZezeAuthRound(
                ZezeAuthRequest{}, login(), cached,
                [](int, const std::string &, std::string &) { return 200; }, out),
            200);
}

// A requester that keeps its answers prepared answers the cached challenge
// request after request as the server checks each, with a client nonce of
// its own each time, and follows a new nonce or a new password at once.
TEST(ZezeAuthRound, PreparedAnswersFollowTheNonceAndThePassword) {
  ZezeDigestAnswers answers;
  ZezeAuthState state;
  state.digest.nonce = "n0";
  state.digest.qop = "auth";
  state.answers = &answers;
  CLoginInfo info = login();
  // Runs one request and returns the parameters of its line. It reads info and state by reference,
  // so changes made between steps take effect, and the unchallenged reply ends the round after one
  // attempt.
  auto firstLine = [&](const char *method, const char *uri) {
    ZezeAuthRequest request;
    request.method = method;
    request.uri = uri;
    std::string line;
    ZezeAuthOutcome out;
    EXPECT_EQ(runZezeAuthRound(
                  request, info, state,
                  [&](int, const std::string &auth, std::string &challenge) {
                    line = auth;
                    challenge = "{}";
                    return 0;
                  },
                  out),
              0);
    return params(line);
  };
  std::set<std::string> cnonces;
  // Step two changes only the method and uri, step three brings a new nonce, and step four a new
  // password under the same nonce. An answer prepared from older values would fail the response
  // check.
  const struct {
    const char *method;
    const char *uri;
    const char *nonce;
    const char *password;
  } steps[] = {
      {"GET:", "/ZEZE/V1.0/System/DeviceInfo", "n0", "pa:ss"},
      {"PUT:", "/ZEZE/V1.0/System/Time", "n0", "pa:ss"},
      {"GET:", "/ZEZE/V1.0/System/DeviceInfo", "n1", "pa:ss"},
      {"DELETE:", "/ZEZE/V1.0/x", "n1", "new-pass"},
  };
  for (const auto &step : steps) {
    SCOPED_TRACE(std::string(step.method) + step.uri + " " + step.nonce + " " + step.password);
    state.digest.nonce = step.nonce;
    info.m_strPassword = step.password;
    const auto p = firstLine(step.method, step.uri);
    // Drops the trailing colon, "GET:" to "GET", because expectedResponse() adds its own.
    const std::string method(step.method, std::strlen(step.method) - 1);
    EXPECT_EQ(p.at("nonce"), step.nonce);
    EXPECT_EQ(p.at("realm"), "LoginRealm");
    EXPECT_EQ(p.at("response"), expectedResponse(p, method.c_str(), step.password));
    EXPECT_TRUE(std::regex_match(p.at("cnonce"), std::regex("[0-9a-f]{20}")));
    cnonces.insert(p.at("cnonce"));
    EXPECT_TRUE(answers.answerer.ready());
  }
  // The set drops duplicates, so four entries after four steps prove that no client nonce was used
  // twice.
  EXPECT_EQ(cnonces.size(), std::size(steps));
}

}  // namespace
}  // namespace ns_RirIRE
