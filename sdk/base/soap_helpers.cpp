#include "sdk/base/soap_helpers.h"

#include <mbedtls/sha1.h>
#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "sdk/base/code_tables.h"
#include "sdk/base/log.h"
#include "sdk/base/login_info.h"
#include "sdk/base/thread.h"
#include "soapH.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kPasswordDigestType =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0"
    "#PasswordDigest";
constexpr const char *kBase64BinaryType =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-soap-message-security-1.0"
    "#Base64Binary";

// SDK result of a failed call that no fault text explains.
constexpr int kResultTimeout = 114;

// Serialises the counter, the clock read and the random draw of CalcNonce.
JRWLock g_nonceLock;
// Wraps at 65535; any start value will do.
uint16_t g_nonceCounter = 0x5a3c;

// Nonces and message identifiers must not be guessable, so they come from
// the kernel rather than from rand().
bool RandomBytes(void *buf, size_t len) {
  auto *p = static_cast<unsigned char *>(buf);
  while (len > 0) {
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
  const uint16_t counter = g_nonceCounter++;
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
  mbedtls_sha1_context sha;
  mbedtls_sha1_init(&sha);
  int rc = mbedtls_sha1_starts_ret(&sha);
  if (rc == 0) rc = mbedtls_sha1_update_ret(&sha, nonce, static_cast<size_t>(nonceLen));
  if (rc == 0) {
    rc = mbedtls_sha1_update_ret(&sha, reinterpret_cast<const unsigned char *>(created),
                                 strlen(created));
  }
  if (rc == 0) {
    rc = mbedtls_sha1_update_ret(&sha, reinterpret_cast<const unsigned char *>(password),
                                 strlen(password));
  }
  if (rc == 0) rc = mbedtls_sha1_finish_ret(&sha, hash);
  mbedtls_sha1_free(&sha);
  if (rc != 0) {
    SDK_LOG(4, "CalcDigest, sha1 fail, retcode : %d", rc);
    return -1;
  }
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
  unsigned char digest[kWsseDigestBytes] = {};
  if (CalcDigest(created, nonce, kWsseNonceBytes, password, digest) != 1) return -1;

  if (soap->header == nullptr) soap->header = soap_new_SOAP_ENV__Header(soap);
  SOAP_ENV__Header *header = soap->header;
  if (header != nullptr && header->wsse__Security == nullptr) {
    header->wsse__Security = soap_new__wsse__Security(soap);
  }
  _wsse__Security *security = header != nullptr ? header->wsse__Security : nullptr;
  if (security != nullptr && security->UsernameToken == nullptr) {
    security->UsernameToken = soap_new__wsse__UsernameToken(soap);
  }
  _wsse__UsernameToken *token = security != nullptr ? security->UsernameToken : nullptr;
  if (token != nullptr && token->Password == nullptr) {
    token->Password = soap_new__wsse__Password(soap);
  }
  if (token != nullptr && token->Nonce == nullptr) {
    token->Nonce = soap_new_wsse__EncodedString(soap);
  }
  if (token == nullptr || token->Password == nullptr || token->Nonce == nullptr) {
    SDK_LOG(4, "EncryptHeader, malloc fail, not enough memory.");
    return -1;
  }

  token->Nonce->__item = soap_s2base64(soap, nonce, nullptr, kWsseNonceBytes);
  token->Nonce->EncodingType = const_cast<char *>(kBase64BinaryType);
  token->Username = soap_strdup(soap, user);
  token->wsu__Created = soap_strdup(soap, created);
  token->Password->Type = const_cast<char *>(kPasswordDigestType);
  token->Password->__item = soap_s2base64(soap, digest, nullptr, kWsseDigestBytes);
  if (token->Nonce->__item == nullptr || token->Username == nullptr ||
      token->wsu__Created == nullptr || token->Password->__item == nullptr) {
    SDK_LOG(4, "call EncryptHeader fail");
    return -1;
  }
  return 0;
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

int ConvertSoapError(struct soap *soap) {
  if (soap == nullptr) return -1;
  if (soap->error == SOAP_OK) return 0;
  int32_t count = 0;
  const CodeTextRow *rows = getOnvifErrorTable(&count);

  const char *reason = soap->fault != nullptr ? soap_fault_string(soap) : nullptr;
  if (const CodeTextRow *row = findRowByText(rows, count, reason)) return row->code;

  const char *subcode = nullptr;
  if (soap->version == 2 && soap->fault != nullptr && soap->fault->SOAP_ENV__Code != nullptr &&
      soap->fault->SOAP_ENV__Code->SOAP_ENV__Subcode != nullptr) {
    subcode = soap->fault->SOAP_ENV__Code->SOAP_ENV__Subcode->SOAP_ENV__Value;
  }
  if (subcode == nullptr) return kResultTimeout;
  if (const CodeTextRow *row = findRowByText(rows, count, subcode)) return row->code;
  return -1;
}

}  // namespace ns_RirIRE
