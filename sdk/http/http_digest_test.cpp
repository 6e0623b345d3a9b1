/*
 * Checks how a Digest challenge line becomes an answer: parseDigestChallenge fills a
 * DigestChallenge, and buildDigestAuthorization turns that into a complete Authorization line, or
 * "" when it will not answer. Client nonce and request count are passed in, so the expected hashes
 * stay fixed. nextAuthStep relies on the same calls, and on "" meaning no answer.
 */
#include "sdk/http/http_digest.h"

#include <gtest/gtest.h>

#include <string>

namespace ns_RirIRE {
namespace {

// Keeps the header name and the closing CRLF, since headerCaptureCallback stores a captured line
// with both.
const char kRfcChallenge[] =
    "WWW-Authenticate: Digest realm=\"testrealm@host.com\", qop=\"auth,auth-int\", "
    "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", "
    "opaque=\"5ccc069c403ebaf9f0171e9517f40e41\"\r\n";

TEST(HttpDigest, AnswersTheRfc2617Example) {
  DigestChallenge ch;
  ASSERT_TRUE(parseDigestChallenge(kRfcChallenge, ch));
  EXPECT_EQ(ch.realm, "testrealm@host.com");
  EXPECT_EQ(ch.opaque, "5ccc069c403ebaf9f0171e9517f40e41");
  // The server offers both auth and auth-int; the answer names auth alone. The count 1 goes out as
  // eight digits, 00000001.
  const std::string line = buildDigestAuthorization(ch, "Mufasa", "Circle Of Life", "GET",
                                                    "/dir/index.html", "0a4f113b", 1);
  EXPECT_EQ(line,
            "Authorization: Digest username=\"Mufasa\", realm=\"testrealm@host.com\", "
            "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", uri=\"/dir/index.html\", "
            "response=\"6629fae49393a05397450978507c4ef1\", "
            "opaque=\"5ccc069c403ebaf9f0171e9517f40e41\", qop=auth, nc=00000001, "
            "cnonce=\"0a4f113b\"");
}

TEST(HttpDigest, RecognisesSchemesInAnyLetterCase) {
  struct Case {
    const char *line;
    bool digest;
    bool basic;
  };
  // The header name may be absent, but the scheme has to match as a whole word: DigestX is not
  // Digest.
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
}

TEST(HttpDigest, RefusesWhatItCannotAnswerSafely) {
  struct Case {
    const char *challenge;
    const char *user;
  };
  // These parse but get no answer: another algorithm, auth-int alone, and a line break in the user
  // name or realm, which would start a header of its own.
  const Case cases[] = {
      {"Digest realm=\"r\", nonce=\"n\", algorithm=SHA-256", "u"},
      {"Digest realm=\"r\", nonce=\"n\", qop=\"auth-int\"", "u"},
      {"Digest realm=\"r\", nonce=\"n\"", "u\r\nX-Evil: 1"},
      {"Digest realm=\"r\r\nX: y\", nonce=\"n\"", "u"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.challenge);
    DigestChallenge ch;
    // Parsing has to succeed first, so that the "" below is the builder's refusal.
    ASSERT_TRUE(parseDigestChallenge(c.challenge, ch));
    EXPECT_EQ(buildDigestAuthorization(ch, c.user, "p", "GET", "/", "c", 1), "");
  }
  DigestChallenge ch;
  EXPECT_FALSE(parseDigestChallenge("Digest realm=\"r\"", ch)) << "no nonce";
  EXPECT_FALSE(parseDigestChallenge("Basic realm=\"r\"", ch));
  // The realm's quote closes only at the one before n, so "nonce=" is swallowed into the realm's
  // value.
  EXPECT_FALSE(parseDigestChallenge("Digest realm=\"r, nonce=\"n", ch)) << "unclosed quote";
  EXPECT_FALSE(parseDigestChallenge("Digest realm=\"r\", nonce=\"n", ch)) << "unclosed at the end";
  // A second challenge after the comma may be broken without spoiling the first one's nonce.
  EXPECT_TRUE(parseDigestChallenge("Digest nonce=\"n\", Basic realm=\"b", ch)) << "not ours";
  EXPECT_EQ(ch.nonce, "n");
}

TEST(HttpDigest, QuotesUserNamesAndAnswersWithoutQop) {
  DigestChallenge ch;
  ASSERT_TRUE(parseDigestChallenge("Digest realm=\"r\", nonce=\"n\"", ch));
  const std::string line = buildDigestAuthorization(ch, "a\"b", "p", "GET", "/x", "", 1);
  // rfind from position 0 tests for a prefix; the quote in the name is sent with a backslash.
  EXPECT_EQ(line.rfind("Authorization: Digest username=\"a\\\"b\", realm=\"r\"", 0), 0u) << line;
  // Without qop: response = MD5(HA1:nonce:HA2).
  const std::string ha1 = md5Hex("a\"b:r:p");
  const std::string ha2 = md5Hex("GET:/x");
  // The hash takes the name unescaped, a"b, unlike the header.
  EXPECT_NE(line.find("response=\"" + md5Hex(ha1 + ":n:" + ha2) + "\""), std::string::npos);
  EXPECT_EQ(line.find("qop"), std::string::npos);
  EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(makeDigestCnonce().size(), 32u);
  // nextAuthStep sends count 1 each time, so the client nonce is what varies between answers to
  // one nonce.
  EXPECT_NE(makeDigestCnonce(), makeDigestCnonce());
}

}  // namespace
}  // namespace ns_RirIRE
