#include "sdk/wsse/wsse_token.h"

#include <mbedtls/sha1.h>

#include <cstring>

#include "soapH.h"

namespace talvex::wsse {
namespace {

constexpr const char *kPasswordDigestType =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0"
    "#PasswordDigest";
constexpr const char *kBase64BinaryType =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-soap-message-security-1.0"
    "#Base64Binary";

}  // namespace

int PasswordDigest(const char *created, const unsigned char *nonce, int nonceLen,
                   const char *password, unsigned char *hash) {
  if (created == nullptr || nonce == nullptr || password == nullptr || hash == nullptr ||
      nonceLen < 0) {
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
  return rc == 0 ? 0 : -1;
}

int PutUsernameToken(struct soap *soap, const unsigned char *nonce, const char *created,
                     const char *user, const char *password, const char *tokenId) {
  if (soap == nullptr || nonce == nullptr || created == nullptr || user == nullptr ||
      password == nullptr) {
    return -1;
  }
  unsigned char digest[kDigestBytes] = {};
  if (PasswordDigest(created, nonce, kNonceBytes, password, digest) != 0) return -1;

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
  if (token == nullptr || token->Password == nullptr || token->Nonce == nullptr) return -2;

  token->Nonce->__item = soap_s2base64(soap, nonce, nullptr, kNonceBytes);
  token->Nonce->EncodingType = const_cast<char *>(kBase64BinaryType);
  token->Username = soap_strdup(soap, user);
  token->wsu__Created = soap_strdup(soap, created);
  token->Password->Type = const_cast<char *>(kPasswordDigestType);
  token->Password->__item = soap_s2base64(soap, digest, nullptr, kDigestBytes);
  if (tokenId != nullptr) token->wsu__Id = soap_strdup(soap, tokenId);
  if (token->Nonce->__item == nullptr || token->Username == nullptr ||
      token->wsu__Created == nullptr || token->Password->__item == nullptr ||
      (tokenId != nullptr && token->wsu__Id == nullptr)) {
    return -2;
  }
  return 0;
}

}  // namespace talvex::wsse
