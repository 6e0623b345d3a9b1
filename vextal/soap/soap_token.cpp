#include "vextal/soap/soap_token.h"

#include "sdk/base/soap_helpers.h"
#include "soapH.h"

namespace vextal::soap {

int MW_SDK_ONVIF_PutToken(struct soap *ctx, const unsigned char nonce[20], const char *created,
                          const char *user, const char *password, const char *tokenId) {
  if (ns_RirIRE::EncryptHeader(nonce, created, user, password, ctx) != 0) return -1;
  if (ctx->header == nullptr || ctx->header->wsse__Security == nullptr ||
      ctx->header->wsse__Security->UsernameToken == nullptr) {
    return -1;
  }
  ctx->header->wsse__Security->UsernameToken->wsu__Id = soap_strdup(ctx, tokenId);
  return 0;
}

}  // namespace vextal::soap
