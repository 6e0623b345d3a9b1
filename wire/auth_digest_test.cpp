#include <gtest/gtest.h>

#include <string>

#include "wire/http_auth.h"

namespace ns_RirIRE {
namespace {

// The value of `name` in an Authorization line, quoted or not.
std::string field(const std::string &line, const std::string &name) {
  const size_t at = line.find(" " + name + "=");
  if (at == std::string::npos) return "<none>";
  size_t b = at + name.size() + 2;
  if (line[b] == '"') return line.substr(b + 1, line.find('"', b + 1) - b - 1);
  return line.substr(b, line.find(',', b) - b);
}

const char kRfc7616Nonce[] = "7ypf/xlj9XXwfDPEoM4URrv/xwf94BcCAzFZH4GiTo0v";
const char kRfc7616Cnonce[] = "f2/wE4q74E6zIJEtWaHKaf5wv/H5QzzpXusqGemxURZJ";
const char kRfc2617Nonce[] = "dcd98b7102dd2f0e8b11d0f600bfb0c093";

// Known answers: the worked examples of RFC 7616 (3.9.1) and RFC 2617 (3.5);
// the rows marked "hashlib" have no example in the RFCs and were computed
// with Python's hashlib from the RFCs' formulas.
TEST(WireDigest, KnownAnswers) {
  struct Case {
    const char *what;
    std::string challenge;
    const char *password;
    const char *cnonce;
    uint32_t nc;
    const char *response;
  };
  const std::string rfc7616 = std::string(
                                  "Digest realm=\"http-auth@example.org\", qop=\"auth, "
                                  "auth-int\", nonce=\"") +
                              kRfc7616Nonce +
                              "\", opaque=\"FQhe/qaU925kfnzjCev0ciny7QMkPqMAFRtzCUYo5tdS\"";
  const std::string rfc2617 =
      std::string("Digest realm=\"testrealm@host.com\", nonce=\"") + kRfc2617Nonce + "\"";
  const std::string a = rfc7616 + ", algorithm=";
  const Case cases[] = {
      {"RFC 7616 MD5", a + "MD5", "Circle of Life", kRfc7616Cnonce, 1,
       "8ca523f5e9506fed4657c9700eebdbec"},
      {"RFC 7616 SHA-256", a + "SHA-256", "Circle of Life", kRfc7616Cnonce, 1,
       "753927fa0e85d155564e2e272a28d1802ca10daf4496794697cf8db5856cb6c1"},
      {"RFC 2617 qop auth", rfc2617 + ", qop=\"auth,auth-int\"", "Circle Of Life", "0a4f113b", 1,
       "6629fae49393a05397450978507c4ef1"},
      {"hashlib MD5-sess", a + "MD5-sess", "Circle of Life", kRfc7616Cnonce, 1,
       "e783283f46242139c486a698fec7211d"},
      {"hashlib SHA-256-sess, nc 2", a + "SHA-256-sess", "Circle of Life", kRfc7616Cnonce, 2,
       "6bb0010aa4bdf46422a798c509ea32e256f27bd37de5cc3bdf8ed51e1d77d650"},
      {"hashlib no qop (RFC 2069 form)", rfc2617, "Circle Of Life", "", 1,
       "670fd8c2df070c60b045671b8b24ff02"},
      {"hashlib SHA-256 without qop", rfc2617 + ", algorithm=SHA-256", "Circle Of Life", "", 1,
       "e71f89d8267982ee1cd4dfb3637698eaf2f55848fe056aee7be175262aab5d2a"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    DigestChallenge ch;
    ASSERT_TRUE(parseDigestChallenge(c.challenge, ch));
    const std::string line = buildDigestAuthorization(ch, "Mufasa", c.password, "GET",
                                                      "/dir/index.html", c.cnonce, c.nc);
    EXPECT_EQ(field(line, "response"), c.response) << line;
    EXPECT_EQ(field(line, "algorithm"), ch.algorithm.empty() ? "<none>" : ch.algorithm);
    const bool qop = !ch.qop.empty();
    EXPECT_EQ(field(line, "qop"), qop ? "auth" : "<none>");
    EXPECT_EQ(field(line, "nc"), qop ? (c.nc == 1 ? "00000001" : "00000002") : "<none>");
    EXPECT_EQ(field(line, "opaque"),
              ch.hasOpaque ? "FQhe/qaU925kfnzjCev0ciny7QMkPqMAFRtzCUYo5tdS" : "<none>");
  }
}

// The whole line of the RFC 2617 example, field order and quoting included.
TEST(WireDigest, Rfc2617LineWhole) {
  DigestChallenge ch;
  ASSERT_TRUE(parseDigestChallenge(
      "WWW-Authenticate: Digest realm=\"testrealm@host.com\", qop=\"auth,auth-int\", "
      "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", "
      "opaque=\"5ccc069c403ebaf9f0171e9517f40e41\"\r\n",
      ch));
  EXPECT_EQ(buildDigestAuthorization(ch, "Mufasa", "Circle Of Life", "GET", "/dir/index.html",
                                     "0a4f113b", 1),
            "Authorization: Digest username=\"Mufasa\", realm=\"testrealm@host.com\", "
            "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", uri=\"/dir/index.html\", "
            "response=\"6629fae49393a05397450978507c4ef1\", "
            "opaque=\"5ccc069c403ebaf9f0171e9517f40e41\", qop=auth, nc=00000001, "
            "cnonce=\"0a4f113b\"");
}

TEST(WireDigest, RefusesWhatItCannotAnswerSafely) {
  struct Case {
    const char *challenge;
    const char *user;
    const char *password;
    const char *cnonce;
  };
  const Case cases[] = {
      {"Digest realm=\"r\", nonce=\"n\", algorithm=SHA-512-256", "u", "p", "c"},
      {"Digest realm=\"r\", nonce=\"n\", algorithm=\"MD5\\\", x\"", "u", "p", "c"},
      {"Digest realm=\"r\", nonce=\"n\", qop=\"auth-int\"", "u", "p", "c"},
      {"Digest realm=\"r\", nonce=\"n\", qop=\"auth\"", "u", "p", ""},
      {"Digest realm=\"r\", nonce=\"n\", algorithm=MD5-sess", "u", "p", ""},
      {"Digest realm=\"r\", nonce=\"n\"", "u\r\nX-Evil: 1", "p", "c"},
      {"Digest realm=\"r\", nonce=\"n\"", "u", "p\nq", "c"},
      {"Digest realm=\"r\r\nX: y\", nonce=\"n\"", "u", "p", "c"},
      {"Digest realm=\"r\", nonce=\"n\rX\"", "u", "p", "c"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.challenge);
    DigestChallenge ch;
    ASSERT_TRUE(parseDigestChallenge(c.challenge, ch));
    EXPECT_EQ(buildDigestAuthorization(ch, c.user, c.password, "GET", "/", c.cnonce, 1), "");
  }
}

TEST(WireDigest, QuotesValuesAndKeepsPasswordsAsTheyAre) {
  DigestChallenge ch;
  ASSERT_TRUE(parseDigestChallenge("Digest realm=\"r\", nonce=\"n\"", ch));
  const std::string line = buildDigestAuthorization(ch, "a\"b", "p@ss:w/rd%", "GET", "/x", "", 1);
  EXPECT_EQ(line.rfind("Authorization: Digest username=\"a\\\"b\", realm=\"r\"", 0), 0u) << line;
  const std::string ha1 = md5Hex("a\"b:r:p@ss:w/rd%");
  EXPECT_EQ(field(line, "response"), md5Hex(ha1 + ":n:" + md5Hex("GET:/x")));
  EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(makeDigestCnonce().size(), 32u);
  EXPECT_NE(makeDigestCnonce(), makeDigestCnonce());
}

// RFC 7617's examples, and what a Basic line cannot carry.
TEST(WireDigest, BasicLines) {
  EXPECT_EQ(buildBasicAuthorization("Aladdin", "open sesame"),
            "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
  EXPECT_EQ(buildBasicAuthorization("test", "123\xc2\xa3"),
            "Authorization: Basic dGVzdDoxMjPCow==");
  EXPECT_EQ(buildBasicAuthorization("admin", "p@ss:w/rd%"),
            "Authorization: Basic YWRtaW46cEBzczp3L3JkJQ==");
  EXPECT_EQ(buildBasicAuthorization("ad:min", "p"), "");
  EXPECT_EQ(buildBasicAuthorization("admin", "p\r\nX: y"), "");
}

}  // namespace
}  // namespace ns_RirIRE
