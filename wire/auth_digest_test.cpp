#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <thread>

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

// One answerer prepared once answers request after request: each line is
// the one the request's own hashes make, and it answers only the challenge
// and the credentials it was prepared for.
TEST(WireDigest, OneAnswererAnswersRequestAfterRequest) {
  DigestChallenge ch;
  ASSERT_TRUE(parseDigestChallenge(std::string("Digest realm=\"testrealm@host.com\", nonce=\"") +
                                       kRfc2617Nonce + "\", qop=\"auth\", opaque=\"op\"",
                                   ch));
  DigestAnswerer a;
  EXPECT_EQ(a.answer("GET", "/", "c", 1), "");
  ASSERT_TRUE(a.prepare(ch, "Mufasa", "Circle Of Life"));
  const std::string ha1 = md5Hex("Mufasa:testrealm@host.com:Circle Of Life");
  struct Request {
    const char *method;
    const char *uri;
    const char *cnonce;
    uint32_t nc;
    const char *ncText;
  };
  const Request requests[] = {
      {"GET", "/dir/index.html", "0a4f113b", 1, "00000001"},
      {"PUT", "/ZEZE/V1.0/System/Time?x=1", "c2", 2, "00000002"},
      {"DELETE", "/a\"b", "c3", 0xabcdef12, "abcdef12"},
  };
  for (const Request &r : requests) {
    SCOPED_TRACE(r.uri);
    const std::string line = a.answer(r.method, r.uri, r.cnonce, r.nc);
    EXPECT_EQ(field(line, "response"),
              md5Hex(ha1 + ":" + kRfc2617Nonce + ":" + r.ncText + ":" + r.cnonce +
                     ":auth:" + md5Hex(std::string(r.method) + ":" + r.uri)))
        << line;
    EXPECT_EQ(field(line, "nc"), r.ncText);
    EXPECT_EQ(line, buildDigestAuthorization(ch, "Mufasa", "Circle Of Life", r.method, r.uri,
                                             r.cnonce, r.nc));
  }
  EXPECT_EQ(field(a.answer("GET", "/dir/index.html", "0a4f113b", 1), "response"),
            "6629fae49393a05397450978507c4ef1");
  EXPECT_EQ(a.answer("GET", "/x\r\nX: y", "c", 1), "");
  EXPECT_EQ(a.answer("GET", "/x", "", 1), "");

  EXPECT_TRUE(a.answers(ch, "Mufasa", "Circle Of Life"));
  EXPECT_FALSE(a.answers(ch, "Mufasa", "Circle of Life"));
  EXPECT_FALSE(a.answers(ch, "mufasa", "Circle Of Life"));
  DigestChallenge other = ch;
  other.nonce = "fresh";
  EXPECT_FALSE(a.answers(other, "Mufasa", "Circle Of Life"));
  other = ch;
  other.opaque = "op2";
  EXPECT_FALSE(a.answers(other, "Mufasa", "Circle Of Life"));
  // Prepared for what it cannot answer: ready for nothing.
  other = ch;
  other.qop = "auth-int";
  EXPECT_FALSE(a.prepare(other, "Mufasa", "Circle Of Life"));
  EXPECT_FALSE(a.ready());
  EXPECT_FALSE(a.answers(ch, "Mufasa", "Circle Of Life"));
  EXPECT_EQ(a.answer("GET", "/", "c", 1), "");
}

// An answerer's responses are the hashes of the whole texts whatever the
// nonce's length: shorter than a hash block with HA1 in front, ending on a
// block's edge, or several blocks long; in each algorithm and form.
TEST(WireDigest, ResponsesHashTheWholeTextAtAnyNonceLength) {
  const size_t lengths[] = {1, 28, 29, 30, 31, 32, 62, 63, 64, 94, 160};
  struct Mode {
    const char *algorithm;
    bool sha256;
    bool sess;
    bool qop;
  };
  const Mode modes[] = {
      {"", false, false, true},        {"MD5", false, false, false},
      {"SHA-256", true, false, true},  {"SHA-256", true, false, false},
      {"MD5-sess", false, true, true}, {"SHA-256-sess", true, true, true},
  };
  for (const Mode &m : modes) {
    for (size_t length : lengths) {
      SCOPED_TRACE(std::string(m.algorithm) + " qop " + (m.qop ? "auth" : "none") + " nonce " +
                   std::to_string(length));
      DigestChallenge ch;
      ch.realm = "ZEZE Device";
      ch.nonce = std::string(length, 'n');
      ch.algorithm = m.algorithm;
      if (m.qop) ch.qop = "auth";
      auto hash = [&](const std::string &text) {
        return m.sha256 ? sha256Hex(text) : md5Hex(text);
      };
      DigestAnswerer a;
      ASSERT_TRUE(a.prepare(ch, "admin", "admin123"));
      const std::string ha2 = hash("GET:/ZEZE/V1.0/System/DeviceInfo");
      for (uint32_t nc = 1; nc <= 2; ++nc) {
        const std::string cnonce = "c" + std::to_string(nc);
        const std::string line = a.answer("GET", "/ZEZE/V1.0/System/DeviceInfo", cnonce, nc);
        std::string ha1 = hash("admin:ZEZE Device:admin123");
        if (m.sess) ha1 = hash(ha1 + ":" + ch.nonce + ":" + cnonce);
        const std::string want = m.qop ? hash(ha1 + ":" + ch.nonce + ":0000000" +
                                              std::to_string(nc) + ":" + cnonce + ":auth:" + ha2)
                                       : hash(ha1 + ":" + ch.nonce + ":" + ha2);
        EXPECT_EQ(field(line, "response"), want) << line;
      }
    }
  }
}

// The read-ahead random bytes: never the same twice, on any thread, and a
// child process after fork() does not hand out what its parent will.
TEST(WireRandom, NoBytesHandedOutTwice) {
  auto draw = [] {
    std::string bytes(16, '\0');
    EXPECT_TRUE(authRandomBytes(bytes.data(), bytes.size()));
    return bytes;
  };
  std::set<std::string> seen;
  for (int i = 0; i < 600; ++i) seen.insert(draw());  // across a block's end
  std::string other;
  std::thread([&] { other = draw(); }).join();
  seen.insert(other);
  EXPECT_EQ(seen.size(), 601u);

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    unsigned char bytes[16];
    const bool ok = authRandomBytes(bytes, sizeof bytes);
    const ssize_t n = ok ? write(fds[1], bytes, sizeof bytes) : -1;
    _exit(n == static_cast<ssize_t>(sizeof bytes) ? 0 : 1);
  }
  close(fds[1]);
  std::string fromChild(16, '\0');
  EXPECT_EQ(read(fds[0], fromChild.data(), fromChild.size()), 16);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(fromChild, draw());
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
