/*
 * Exercises the SOAP helpers against real gSOAP contexts and, for the digest, against a SHA-1
 * computed by a separate Python process. SoapContext gives a test its own initialised context and
 * frees it at the end of the scope. ExpectToken takes the UsernameToken out of a context's header,
 * decodes it and compares it with the inputs; it relies on CalcDigest, which has its own test. The
 * time-out checks expect the default network parameters, and the digest test needs python3 under
 * /usr/bin.
 */
#include "sdk/base/soap_helpers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "sdk/base/call_deadline.h"
#include "sdk/base/code_tables.h"
#include "sdk/base/encoding.h"
#include "soapH.h"

// The generated namespace table, linked into every SDK program.
extern SOAP_NMAC struct Namespace namespaces[];

namespace ns_RirIRE {
namespace {

// Runs `cmd` through the shell and returns its standard output without trailing newlines. If the
// pipe cannot be opened the result is empty, which then fails the caller's comparison. The caller
// does the shell quoting.
std::string RunCapture(const std::string &cmd) {
  std::string out;
  FILE *p = popen(cmd.c_str(), "r");
  if (p == nullptr) return out;
  char buf[256];
  while (fgets(buf, sizeof(buf), p) != nullptr) out += buf;
  pclose(p);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

std::string Hex(const unsigned char *p, size_t n) {
  std::string s;
  // Two digits and the terminating zero.
  char b[3];
  for (size_t i = 0; i < n; ++i) {
    snprintf(b, sizeof(b), "%02x", p[i]);
    s += b;
  }
  return s;
}

// The explicit length keeps zero bytes inside the decoded data. A failed decode gives an empty
// string, and 64 bytes are ample for the 20-byte nonces and digests decoded here.
std::string FromBase64(const char *coded) {
  unsigned char out[64] = {};
  const int n = Base64Decode(coded, sizeof(out), out);
  return std::string(reinterpret_cast<char *>(out), static_cast<size_t>(n > 0 ? n : 0));
}

// A gSOAP context set up as the ONVIF services set theirs up.
class SoapContext {
 public:
  SoapContext() { EXPECT_EQ(SoapInit(namespaces, &soap_), 0); }
  ~SoapContext() {
    // The order follows gSOAP's rules: managed objects first, then the context's temporary data,
    // then the context itself.
    soap_destroy(&soap_);
    soap_end(&soap_);
    soap_done(&soap_);
  }
  struct soap *get() {
    return &soap_;
  }

 private:
  struct soap soap_;
};

TEST(CalcNonce, LengthFollowsTheBuffer) {
  // Pairs of buffer size and expected text length. The full nonce has 20 characters: 21 bytes just
  // hold it with its zero, 20 bytes cut it to 19, and 1 byte leaves room for the zero alone.
  const struct {
    int len;
    size_t chars;
  } cases[] = {{20, 19}, {64, 20}, {21, 20}, {1, 0}};
  for (const auto &c : cases) {
    char buf[64];
    // X is not a hexadecimal digit, so a missing terminator or an unwritten position fails the
    // checks below.
    memset(buf, 'X', sizeof(buf));
    ASSERT_EQ(CalcNonce(c.len, buf), 0);
    EXPECT_EQ(strlen(buf), c.chars) << c.len;
    EXPECT_TRUE(std::regex_match(buf, std::regex("[0-9a-f]*"))) << buf;
  }
  char buf[4];
  EXPECT_EQ(CalcNonce(20, nullptr), -1);
  EXPECT_EQ(CalcNonce(0, buf), -1);
  EXPECT_EQ(CalcNonce(-5, buf), -1);
}

TEST(CalcNonce, CounterAdvancesWrapsAndRandomPartVaries) {
  char first[64];
  ASSERT_EQ(CalcNonce(sizeof(first), first), 0);
  // The first 4 characters are the counter and the next 8 the random part; the time behind them is
  // not checked.
  unsigned prev = std::stoul(std::string(first, 4), nullptr, 16);
  bool wrapped = false;
  int sameRandom = 0;
  std::string prevRandom(first + 4, 8);
  // 65536 further calls take the 16-bit counter once round, so it must pass 0xFFFF and end on the
  // value it had in the first nonce.
  for (int i = 0; i < 65536; ++i) {
    char buf[64];
    ASSERT_EQ(CalcNonce(sizeof(buf), buf), 0);
    const unsigned counter = std::stoul(std::string(buf, 4), nullptr, 16);
    ASSERT_EQ(counter, (prev + 1) & 0xFFFF);
    if (prev == 0xFFFF) wrapped = true;
    prev = counter;
    const std::string random(buf + 4, 8);
    if (random == prevRandom) ++sameRandom;
    prevRandom = random;
  }
  EXPECT_TRUE(wrapped);
  // Two neighbouring 32-bit draws are equal with a chance of 1 in 2^32, so even one repeat is very
  // unlikely; the limit leaves room for chance.
  EXPECT_LT(sameRandom, 3);
  EXPECT_EQ(prev, std::stoul(std::string(first, 4), nullptr, 16));
}

TEST(CalcDigest, MatchesAnIndependentSha1) {
  const struct {
    std::string created;
    std::string password;
  } cases[] = {
      {"2024-03-01T10:00:00Z", "admin123"}, {"2024-03-01T10:00:00Z", ""}, {"", "p@ss word"}};
  unsigned char nonce[kWsseNonceBytes];
  // Gives 1, 38, 75 and so on, cut to a byte. Some values lie above 127, such as 149 at index 4,
  // so a digest that treated the nonce as plain ASCII would differ.
  for (int i = 0; i < kWsseNonceBytes; ++i) nonce[i] = static_cast<unsigned char>(i * 37 + 1);
  for (const auto &c : cases) {
    unsigned char hash[kWsseDigestBytes] = {};
    ASSERT_EQ(CalcDigest(c.created.c_str(), nonce, kWsseNonceBytes, c.password.c_str(), hash), 1);
    // The nonce travels as hex because a command argument cannot carry arbitrary bytes. The time
    // and password stand in single quotes, so a new case must not contain that character.
    const std::string expected = RunCapture(
        "/usr/bin/python3 -c \"import hashlib, sys; print(hashlib.sha1(bytes.fromhex("
        "sys.argv[1]) + sys.argv[2].encode() + sys.argv[3].encode()).hexdigest())\" " +
        Hex(nonce, kWsseNonceBytes) + " '" + c.created + "' '" + c.password + "'");
    EXPECT_EQ(Hex(hash, kWsseDigestBytes), expected);
  }
  unsigned char hash[kWsseDigestBytes];
  EXPECT_EQ(CalcDigest(nullptr, nonce, 20, "p", hash), -1);
  EXPECT_EQ(CalcDigest("c", nullptr, 20, "p", hash), -1);
  EXPECT_EQ(CalcDigest("c", nonce, 20, nullptr, hash), -1);
  EXPECT_EQ(CalcDigest("c", nonce, 20, "p", nullptr), -1);
  EXPECT_EQ(CalcDigest("c", nonce, -1, "p", hash), -1);
}

// Checks the token that EncryptHeader left in the context. A failed ASSERT here leaves only this
// helper, and the calling test goes on.
void ExpectToken(struct soap *soap, const unsigned char *nonce, const char *created,
                 const char *user, const char *password) {
  ASSERT_NE(soap->header, nullptr);
  ASSERT_NE(soap->header->wsse__Security, nullptr);
  const _wsse__UsernameToken *token = soap->header->wsse__Security->UsernameToken;
  ASSERT_NE(token, nullptr);
  EXPECT_STREQ(token->Username, user);
  EXPECT_STREQ(token->wsu__Created, created);
  ASSERT_NE(token->Nonce, nullptr);
  EXPECT_EQ(FromBase64(token->Nonce->__item),
            std::string(reinterpret_cast<const char *>(nonce), kWsseNonceBytes));
  ASSERT_NE(token->Password, nullptr);
  EXPECT_STREQ(token->Password->Type,
               "http://docs.oasis-open.org/wss/2004/01/"
               "oasis-200401-wss-username-token-profile-1.0#PasswordDigest");
  // The token must carry the Base64 form of the 20 raw digest bytes, not of their hex text, so the
  // decoded item is compared with a freshly computed digest.
  unsigned char digest[kWsseDigestBytes];
  ASSERT_EQ(CalcDigest(created, nonce, kWsseNonceBytes, password, digest), 1);
  EXPECT_EQ(FromBase64(token->Password->__item),
            std::string(reinterpret_cast<char *>(digest), kWsseDigestBytes));
}

TEST(EncryptHeader, CreatesTheHeaderOnABareContext) {
  SoapContext ctx;
  unsigned char nonce[kWsseNonceBytes] = {};
  // With 20 bytes the nonce text is cut to 19 characters plus its zero, which fills the nonce
  // exactly.
  char text[kWsseNonceBytes];
  ASSERT_EQ(CalcNonce(sizeof(text), text), 0);
  memcpy(nonce, text, sizeof(text));  // the terminating zero is part of the nonce
  ASSERT_EQ(EncryptHeader(nonce, "2024-03-01T10:00:00Z", "admin", "secret", ctx.get()), 0);
  ExpectToken(ctx.get(), nonce, "2024-03-01T10:00:00Z", "admin", "secret");
}

// The context starts with a message identifier and a token that has only an old user name. The
// same header and token objects must come back, with the identifier kept, the name replaced and
// the nonce and password records added.
TEST(EncryptHeader, FillsAnExistingHeaderInPlace) {
  SoapContext ctx;
  struct soap *soap = ctx.get();
  soap->header = soap_new_SOAP_ENV__Header(soap);
  soap->header->wsa5__MessageID = soap_strdup(soap, "urn:uuid:keep-me");
  soap->header->wsse__Security = soap_new__wsse__Security(soap);
  _wsse__UsernameToken *token = soap_new__wsse__UsernameToken(soap);
  token->Username = soap_strdup(soap, "old");
  soap->header->wsse__Security->UsernameToken = token;
  SOAP_ENV__Header *header = soap->header;

  unsigned char nonce[kWsseNonceBytes];
  memset(nonce, 0x5A, sizeof(nonce));
  // An empty password is valid input: the digest then covers just the nonce and the time.
  ASSERT_EQ(EncryptHeader(nonce, "2030-01-01T00:00:00Z", "operator", "", soap), 0);
  EXPECT_EQ(soap->header, header);
  EXPECT_EQ(soap->header->wsse__Security->UsernameToken, token);
  EXPECT_STREQ(soap->header->wsa5__MessageID, "urn:uuid:keep-me");
  ExpectToken(soap, nonce, "2030-01-01T00:00:00Z", "operator", "");

  EXPECT_EQ(EncryptHeader(nonce, "c", "u", "p", nullptr), -1);
  EXPECT_EQ(EncryptHeader(nullptr, "c", "u", "p", soap), -1);
}

TEST(SoapInit, AppliesModesAndTheNetworkTimeOut) {
  SoapContext ctx;
  struct soap *soap = ctx.get();
  // 5 seconds is the default receive time-out of the network parameters, which SoapInit applies to
  // all four.
  EXPECT_EQ(soap->recv_timeout, 5);
  EXPECT_EQ(soap->send_timeout, 5);
  EXPECT_EQ(soap->connect_timeout, 5);
  EXPECT_EQ(soap->accept_timeout, 5);
  EXPECT_TRUE(soap->imode & SOAP_IO_KEEPALIVE);
  EXPECT_TRUE(soap->omode & SOAP_XML_INDENT);
  EXPECT_TRUE(soap->imode & SOAP_C_UTFSTRING);
  EXPECT_TRUE(soap->omode & SOAP_C_UTFSTRING);
  EXPECT_EQ(soap->namespaces, namespaces);
  EXPECT_EQ(SoapInit(namespaces, nullptr), -1);
}

// The steps share one context and build on each other: each cut stays in it, so the deadlines have
// to go from long to short.
TEST(SoapLimitToDeadline, CutsTheTimeOutsToWhatIsLeft) {
  SoapContext ctx;
  struct soap *soap = ctx.get();
  // Starts as unlimited, to show that a deadline also bounds a time-out that was never set.
  soap->transfer_timeout = 0;
  // No deadline: the context keeps its own time-outs.
  EXPECT_TRUE(SoapLimitToDeadline(soap));
  EXPECT_EQ(soap->recv_timeout, 5);
  EXPECT_EQ(soap->transfer_timeout, 0);
  {
    // A longer deadline leaves the shorter time-outs; the unlimited transfer
    // gets the deadline, in microseconds.
    const CCallDeadline deadline(60000);
    EXPECT_TRUE(SoapLimitToDeadline(soap));
    EXPECT_EQ(soap->recv_timeout, 5);
    EXPECT_EQ(soap->connect_timeout, 5);
    EXPECT_LT(soap->transfer_timeout, 0);
    // 60000 ms are 60,000,000 microseconds. Some time may have passed since the deadline was made,
    // so the test checks a range and not an exact value.
    EXPECT_GE(soap->transfer_timeout, -60000000);
  }
  {
    // 1.5 s is shorter than the 5 s time-outs and than the earlier transfer cut, so all four must
    // turn into microseconds, at most 1,500,000.
    const CCallDeadline deadline(1500);
    EXPECT_TRUE(SoapLimitToDeadline(soap));
    for (int t :
         {soap->recv_timeout, soap->send_timeout, soap->connect_timeout, soap->transfer_timeout}) {
      EXPECT_LT(t, 0);
      EXPECT_GE(t, -1500000);
    }
  }
  {
    // A deadline of 0 ms has passed as soon as it is made.
    const CCallDeadline passed(0);
    EXPECT_FALSE(SoapLimitToDeadline(soap));
  }
}

TEST(ConvertSoapError, MapsFaultsToResultCodes) {
  int32_t count = 0;
  const CodeTextRow *rows = getOnvifErrorTable(&count);
  ASSERT_GT(count, 0);
  // The row is looked up in the table, so the subcode case below uses the table's own text and
  // code.
  const CodeTextRow *notAuthorized = nullptr;
  for (int32_t i = 0; i < count; ++i) {
    if (strstr(rows[i].text, ":NotAuthorized") != nullptr) notAuthorized = &rows[i];
  }
  ASSERT_NE(notAuthorized, nullptr);

  // The first case keeps a fault but has no error, and must give 0. The weak-password case has an
  // unknown subcode that alone would give -1, which shows that the reason wins.
  const struct {
    int version;
    int error;
    const char *reason;
    const char *subcode;
    int expected;
  } cases[] = {
      {2, SOAP_OK, "HTTP/1.1 401 Unauthorized", nullptr, 0},
      {1, SOAP_FAULT, "HTTP/1.1 401 Unauthorized", nullptr, 11201},
      {2, 401, "HTTP/1.1 401 Unauthorized", nullptr, 11201},
      {1, SOAP_FAULT, "Something else", nullptr, 114},
      {1, SOAP_EOF, nullptr, nullptr, 114},
      {2, SOAP_FAULT, "Sender not authorized", notAuthorized->text, notAuthorized->code},
      {2, SOAP_FAULT, "Remote user with weak password", "\"urn:x\":Other", 11219},
      {2, SOAP_FAULT, "whatever", "\"urn:x\":Other", -1},
      {2, SOAP_FAULT, "whatever", nullptr, 114},
      // SOAP 1.1 has no subcode: the table is not searched for it.
      {1, SOAP_FAULT, "whatever", notAuthorized->text, 114},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto &c = cases[i];
    SoapContext ctx;
    struct soap *soap = ctx.get();
    soap->version = static_cast<short>(c.version);
    // With neither text the context gets no fault at all, as after a dropped connection.
    if (c.reason != nullptr || c.subcode != nullptr) {
      soap_fault(soap);
      ASSERT_NE(soap->fault, nullptr);
      // SOAP 1.2 holds the reason and the nested subcode in records of their own, while 1.1 has
      // two plain strings. The copies are made in the context's memory and go with it.
      if (c.version == 2) {
        soap->fault->SOAP_ENV__Reason = soap_new_SOAP_ENV__Reason(soap);
        soap->fault->SOAP_ENV__Reason->SOAP_ENV__Text = soap_strdup(soap, c.reason);
        soap->fault->SOAP_ENV__Code = soap_new_SOAP_ENV__Code(soap);
        soap->fault->SOAP_ENV__Code->SOAP_ENV__Value = soap_strdup(soap, "SOAP-ENV:Sender");
        if (c.subcode != nullptr) {
          soap->fault->SOAP_ENV__Code->SOAP_ENV__Subcode = soap_new_SOAP_ENV__Code(soap);
          soap->fault->SOAP_ENV__Code->SOAP_ENV__Subcode->SOAP_ENV__Value =
              soap_strdup(soap, c.subcode);
        }
      } else {
        soap->fault->faultstring = soap_strdup(soap, c.reason);
        soap->fault->faultcode = soap_strdup(soap, c.subcode);
      }
    }
    soap->error = c.error;
    EXPECT_EQ(ConvertSoapError(soap), c.expected) << "case " << i;
  }
}

TEST(GenerateUUID, FormatAndFreshness) {
  // The group takes digits only, so it stops before the d of d68a and captures just the variable
  // number.
  const std::regex format("urn:uuid:([0-9]{4,5})d68a-1dd2-11b2-a105-[0-9A-F]{12}");
  const std::string a = GenerateUUID();
  const std::string b = GenerateUUID();
  std::smatch m;
  ASSERT_TRUE(std::regex_match(a, m, format)) << a;
  const int number = std::stoi(m[1]);
  // The bounds come from 0 + 8888 and 8999 + 8888.
  EXPECT_GE(number, 8888);
  EXPECT_LE(number, 17887);
  EXPECT_TRUE(std::regex_match(b, format)) << b;
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace ns_RirIRE
