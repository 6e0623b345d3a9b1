#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wire/http_auth.h"

namespace ns_RirIRE {
namespace {

// A parsed list written back as text: "Scheme{name=value|...}" per challenge,
// "!" after the brace when it is incomplete.
std::string show(const std::vector<AuthChallenge> &all) {
  std::string out;
  for (const AuthChallenge &ch : all) {
    out += ch.scheme + "{";
    for (size_t i = 0; i < ch.params.size(); ++i) {
      out += (i ? "|" : "") + ch.params[i].first + "=" + ch.params[i].second;
    }
    out += ch.complete ? "}" : "}!";
  }
  return out;
}

TEST(WireChallenge, ReadsListsAsSent) {
  struct Case {
    std::string line;
    std::string parsed;
  };
  const std::string longNonce(2000, 'n');
  const Case cases[] = {
      {"WWW-Authenticate: Digest realm=\"a\", nonce=\"b\"\r\n", "Digest{realm=a|nonce=b}"},
      {"www-authenticate:digest realm=a,nonce=b", "digest{realm=a|nonce=b}"},
      // Several challenges in one header, commas inside quoted values.
      {"Basic realm=\"a, b\", Digest realm=\"r\", nonce=\"n\", algorithm=SHA-256, "
       "Digest realm=\"r\", nonce=\"m\"",
       "Basic{realm=a, b}Digest{realm=r|nonce=n|algorithm=SHA-256}Digest{realm=r|nonce=m}"},
      // Escapes: the backslash takes the next character as it is.
      {R"(Digest realm="say \"hi\", x\\y", nonce="n\1")",
       "Digest{realm=say \"hi\", x\\y|nonce=n1}"},
      // Spaces around "=" and empty items.
      {"Digest realm = \"r\" ,, nonce=  n ,", "Digest{realm=r|nonce=n}"},
      // Realm and nonce kept whole, whatever they hold.
      {"Digest realm=\"Camera@Lobby (east) = 1; ok\", nonce=\"" + longNonce + "\"",
       "Digest{realm=Camera@Lobby (east) = 1; ok|nonce=" + longNonce + "}"},
      // A token68 credential is no parameter.
      {"Negotiate abc==, Basic realm=\"x\"", "Negotiate{}Basic{realm=x}"},
      {"Negotiate", "Negotiate{}"},
      // Broken: the list is not read past the break.
      {"Digest realm=\"r\", nonce=\"n", "Digest{realm=r}!"},
      {"Digest realm=\"r, nonce=\"n\"", "Digest{realm=r, nonce=}n{}!"},
      {"Digest realm=\"r\", nonce=, Basic realm=\"x\"", "Digest{realm=r}!"},
      {"Digest nonce=\"n\", Basic realm=\"b", "Digest{nonce=n}Basic{}!"},
      {"realm=\"r\", Digest nonce=\"n\"", ""},
      {"", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line.substr(0, 80));
    EXPECT_EQ(show(parseAuthenticateChallenges(c.line)), c.parsed);
  }
}

TEST(WireChallenge, CollectsEveryHeaderOfAReplyHead) {
  const std::string reply =
      "RTSP/1.0 401 Unauthorized\r\nCSeq: 2\r\n"
      "WWW-Authenticate: Digest realm=\"r\", nonce=\"n1\", algorithm=SHA-256, qop=\"auth\"\r\n"
      "www-authenticate: Digest realm=\"r\", nonce=\"n2\", qop=\"auth\"\r\n"
      "WWW-Authenticate: Basic realm=\"r\"\r\n\r\n"
      "WWW-Authenticate: Basic realm=\"in the body\"\r\n";
  EXPECT_TRUE(hasAuthenticateHeader(reply));
  EXPECT_EQ(show(collectChallenges(reply)),
            "Digest{realm=r|nonce=n1|algorithm=SHA-256|qop=auth}"
            "Digest{realm=r|nonce=n2|qop=auth}Basic{realm=r}");
  // A body that follows the headers without a blank line is not read.
  EXPECT_FALSE(hasAuthenticateHeader("HTTP/1.1 200 OK\r\n{\"a\":1}\nWWW-Authenticate: Basic\n"));
  EXPECT_FALSE(hasAuthenticateHeader("Digest realm=\"r\", nonce=\"n\""));
  EXPECT_TRUE(collectChallenges("X-Other: 1\nWWW-Authenticate: Basic\n").size() == 1);
}

TEST(WireChallenge, RecognisesSchemesInAnyLetterCase) {
  struct Case {
    const char *line;
    bool digest;
    bool basic;
  };
  const Case cases[] = {
      {"WWW-Authenticate: Digest realm=\"a\", nonce=\"b\"", true, false},
      {"www-authenticate: digest realm=\"a\", nonce=\"b\"\r\n", true, false},
      {"Digest nonce=\"b\"", true, false},
      {"WWW-Authenticate: Basic realm=\"a\"", false, true},
      {"WWW-Authenticate: Bearer realm=\"a\"", false, false},
      {"WWW-Authenticate: DigestX nonce=\"b\"", false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(isDigestChallengeLine(c.line), c.digest);
    EXPECT_EQ(isBasicChallengeLine(c.line), c.basic);
  }
  DigestChallenge ch;
  EXPECT_FALSE(parseDigestChallenge("Digest realm=\"r\"", ch)) << "no nonce";
  EXPECT_FALSE(parseDigestChallenge("Basic realm=\"r\"", ch));
  EXPECT_FALSE(parseDigestChallenge("Digest realm=\"r\", nonce=\"n", ch)) << "unclosed";
  EXPECT_TRUE(parseDigestChallenge("Digest nonce=\"n\", Basic realm=\"b", ch)) << "not ours";
  EXPECT_EQ(ch.nonce, "n");
  EXPECT_FALSE(ch.hasOpaque);
  ASSERT_TRUE(parseDigestChallenge("Digest nonce=\"n\", opaque=\"\"", ch));
  EXPECT_TRUE(ch.hasOpaque);
}

// Which challenge of a reply is answered, and how.
TEST(WireChallenge, PicksTheStrongestDigestItSpeaks) {
  struct Case {
    const char *list;
    const char *nonce;  // of the pick; null: none
    DigestHash hash;
    bool sess, qopAuth;
  };
  const Case cases[] = {
      {"Digest nonce=\"a\", Digest nonce=\"b\", algorithm=SHA-256", "b", DigestHash::Sha256, false,
       false},
      {"Digest nonce=\"a\", algorithm=SHA-256, Digest nonce=\"b\"", "a", DigestHash::Sha256, false,
       false},
      {"Digest nonce=\"a\", algorithm=MD5-sess, qop=\"auth-int,auth\"", "a", DigestHash::Md5, true,
       true},
      {"Digest nonce=\"a\", algorithm=sha-256-SESS, qop=auth", "a", DigestHash::Sha256, true, true},
      {"Digest nonce=\"a\", algorithm=SHA-512-256, Digest nonce=\"b\", algorithm=MD5", "b",
       DigestHash::Md5, false, false},
      {"Digest nonce=\"a\", qop=\"auth-int\", Basic realm=\"x\"", nullptr, DigestHash::Md5, false,
       false},
      {"Digest realm=\"x\", Digest nonce=\"b\", algorithm=SHA-256, realm=\"x", nullptr,
       DigestHash::Md5, false, false},
      {"Basic realm=\"x\"", nullptr, DigestHash::Md5, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.list);
    const std::vector<AuthChallenge> all = parseAuthenticateChallenges(c.list);
    const AuthChallenge *pick = bestDigestChallenge(all);
    if (c.nonce == nullptr) {
      EXPECT_EQ(pick, nullptr);
      continue;
    }
    ASSERT_NE(pick, nullptr);
    DigestChallenge ch;
    ASSERT_TRUE(digestFromChallenge(*pick, ch));
    EXPECT_EQ(ch.nonce, c.nonce);
    DigestMode mode;
    ASSERT_TRUE(digestModeOf(ch, mode));
    EXPECT_EQ(mode.hash, c.hash);
    EXPECT_EQ(mode.sess, c.sess);
    EXPECT_EQ(mode.qopAuth, c.qopAuth);
  }
}

}  // namespace
}  // namespace ns_RirIRE
