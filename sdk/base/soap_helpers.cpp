/*
 * Builds the parts of a SOAP request and turns a failed call into a result code. A context goes
 * through SoapInit first, which gives it time-outs in seconds; SoapLimitToDeadline can then cut
 * them before a request, and ConvertSoapError reads the error and fault left in the context. The
 * nonce, digest, header and identifier functions supply what goes into the request. The nonce
 * counter and its lock are the only mutable state kept here between calls.
 */
#include "sdk/base/soap_helpers.h"

#include <sys/random.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "sdk/base/call_deadline.h"
#include "sdk/base/code_tables.h"
#include "sdk/base/log.h"
#include "sdk/base/login_info.h"
#include "sdk/base/thread.h"
#include "sdk/wsse/wsse_token.h"
#include "soapH.h"

namespace ns_RirIRE {

namespace {

// SDK result of a failed call that no fault text explains.

// Serialises the counter, the clock read and the random draw of CalcNonce.
JRWLock g_nonceLock;
// Wraps at 65535; any start value will do.
uint16_t g_nonceCounter = 0x5a3c;

// Nonces and message identifiers must not be guessable, so they come from
// the kernel rather than from rand().
bool RandomBytes(void *buf, size_t len) {
  auto *p = static_cast<unsigned char *>(buf);
  while (len > 0) {
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
    // moves past what arrived and asks for the rest.
    const ssize_t got = getrandom(p, len, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += got;
    len -= static_cast<size_t>(got);
  }
  return true;
}

}  // namespace

int CalcNonce(int len, char *out) {
  if (out == nullptr || len <= 0) {
    SDK_LOG(4, "CalcNonce, Invalid param, pszNonce : %p", static_cast<void *>(out));
    return -1;
  }
  uint32_t random = 0;
  if (!RandomBytes(&random, sizeof(random))) {
    SDK_LOG(4, "CalcNonce, getrandom fail, errno : %d", errno);
    return -1;
  }
  CWriteLockGuard guard(g_nonceLock);
  const auto now = static_cast<uint32_t>(time(nullptr));
  // The lock makes read and increment one step, so threads calling together get different
  // counters. The first nonce of a process starts with 5a3c.
  const uint16_t counter = g_nonceCounter++;
  // The fields give 4 + 8 + 8 digits; a `len` of 20 keeps 19 of them and loses the last digit of
  // the time.
  snprintf(out, static_cast<size_t>(len), "%4.4hx%8.8x%8.8x", counter, random, now);
  return 0;
}

int CalcDigest(const char *created, const unsigned char *nonce, int nonceLen, const char *password,
               unsigned char *hash) {
  if (created == nullptr || nonce == nullptr || password == nullptr || hash == nullptr ||
      nonceLen < 0) {
    SDK_LOG(4, "CalcDigest, Invalid param, pcCreated : %p, pszNonce : %p, pcHash : %p",
            static_cast<const void *>(created), static_cast<const void *>(nonce),
            static_cast<void *>(hash));
    return -1;
  }
  if (talvex::wsse::PasswordDigest(created, nonce, nonceLen, password, hash) != 0) {
    SDK_LOG(4, "CalcDigest, sha1 fail");
    return -1;
  }
  // Success is 1 here, not 0 as in CalcNonce and EncryptHeader.
  return 1;
}

int EncryptHeader(const unsigned char *nonce, const char *created, const char *user,
                  const char *password, struct soap *soap) {
  if (soap == nullptr) {
    SDK_LOG(4, "EncryptHeader, Invalid param, pstSoap : %p", static_cast<void *>(soap));
    return -1;
  }
  if (nonce == nullptr || created == nullptr || user == nullptr || password == nullptr) {
    SDK_LOG(4, "EncryptHeader, Invalid param, nonce : %p, created : %p, user : %p",
            static_cast<const void *>(nonce), static_cast<const void *>(created),
            static_cast<const void *>(user));
    return -1;
  }
  int rc = talvex::wsse::PutUsernameToken(soap, nonce, created, user, password);
  if (rc == -2) SDK_LOG(4, "EncryptHeader, malloc fail, not enough memory.");
  // Callers see one failure value; only the log tells a memory shortage apart.
  return rc == 0 ? 0 : -1;
}

std::string GenerateUUID() {
  struct {
    uint32_t number;
    unsigned char node[6];
  } random = {};
  if (!RandomBytes(&random, sizeof(random))) {
    SDK_LOG(4, "GenerateUUID, getrandom fail, errno : %d", errno);
  }
  char buf[1024] = {};
  // The remainder is 0 to 8999, so the number runs from 8888 to 17887. The d after %u already
  // belongs to the fixed text d68a.
  snprintf(buf, sizeof(buf), "urn:uuid:%ud68a-1dd2-11b2-a105-%02X%02X%02X%02X%02X%02X",
           random.number % 9000 + 8888, random.node[0], random.node[1], random.node[2],
           random.node[3], random.node[4], random.node[5]);
  return buf;
}

int SoapInit(const struct Namespace *namespaces, struct soap *soap) {
  if (soap == nullptr) {
    SDK_LOG(4, "SoapInit, Invalid param, pstSoap : %p", static_cast<void *>(soap));
    return -1;
  }
  soap_init2(soap, SOAP_IO_KEEPALIVE, SOAP_XML_INDENT);
  const int rc = soap_set_namespaces(soap, namespaces);
  if (rc != SOAP_OK) {
    SDK_LOG(4, "SoapInit, soap_set_namespaces fail, retcode : %d", rc);
    return -1;
  }
  // gSOAP takes a positive value as whole seconds. transfer_timeout is not set here.
  const int timeout = GetNetworkParam().getRevTimeOut();
  soap->recv_timeout = timeout;
  soap->send_timeout = timeout;
  soap->connect_timeout = timeout;
  soap->accept_timeout = timeout;
  // Devices send UTF-8; keep it as is in char* strings.
  soap_set_imode(soap, SOAP_C_UTFSTRING);
  soap_set_omode(soap, SOAP_C_UTFSTRING);
  return 0;
}

namespace {

// A gSOAP time-out in microseconds: positive values count seconds, negative
// ones microseconds, 0 means none.
int64_t timeoutUs(int value) {
  // Widening to 64 bits comes first, so neither the multiplication nor negating the smallest int
  // can overflow.
  if (value > 0) return static_cast<int64_t>(value) * 1000000;
  return value < 0 ? -static_cast<int64_t>(value) : 0;
}

// `value` cut down to `leftUs`, in the form gSOAP reads.
int limitTimeout(int value, int64_t leftUs) {
  const int64_t own = timeoutUs(value);
  // 0 is tested apart because it means unlimited and has to be cut. With 1,500,000 left, a value
  // of 5 (5,000,000) becomes -1500000; with 60,000,000 left it stays 5.
  if (own != 0 && own <= leftUs) return value;
  if (leftUs <= INT_MAX) return -static_cast<int>(leftUs);
  // Too long for microseconds: whole seconds, rounded up.
  return static_cast<int>((leftUs + 999999) / 1000000);
}

}  // namespace

bool SoapLimitToDeadline(struct soap *soap) {
  const int64_t left = CCallDeadline::remainingMs();
  if (left < 0) return true;
  // Must return before the cuts: 0 microseconds would read as no time-out at all.
  if (left == 0) return false;
  const int64_t leftUs = left * 1000;
  // The cut values replace the context's own, so a later call under a longer deadline does not
  // widen them again.
  soap->connect_timeout = limitTimeout(soap->connect_timeout, leftUs);
  soap->send_timeout = limitTimeout(soap->send_timeout, leftUs);
  soap->recv_timeout = limitTimeout(soap->recv_timeout, leftUs);
  soap->transfer_timeout = limitTimeout(soap->transfer_timeout, leftUs);
  return true;
}

int ConvertSoapError(struct soap *soap) {
  if (soap == nullptr) return -1;
  if (soap->error == SOAP_OK) return 0;
  int32_t count = 0;
  const CodeTextRow *rows = getOnvifErrorTable(&count);

  // The reason text goes first: when it matches a row, the subcode is not looked at.
  const char *reason = soap->fault != nullptr ? soap_fault_string(soap) : nullptr;
  if (const CodeTextRow *row = findRowByText(rows, count, reason)) return row->code;

  const char *subcode = nullptr;
  if (soap->version == 2 && soap->fault != nullptr && soap->fault->SOAP_ENV__Code != nullptr &&
      soap->fault->SOAP_ENV__Code->SOAP_ENV__Subcode != nullptr) {
    subcode = soap->fault->SOAP_ENV__Code->SOAP_ENV__Subcode->SOAP_ENV__Value;
  }
  if (subcode == nullptr) return kCallTimedOut;
  if (const CodeTextRow *row = findRowByText(rows, count, subcode)) return row->code;
  return -1;
}

}  // namespace ns_RirIRE
