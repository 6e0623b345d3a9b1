#include "vextal/soap/soap_token.h"

#include "sdk/wsse/wsse_token.h"

namespace vextal::soap {

int MW_SDK_ONVIF_PutToken(struct soap *ctx, const unsigned char nonce[20], const char *created,
                          const char *user, const char *password, const char *tokenId) {
  return talvex::wsse::PutUsernameToken(ctx, nonce, created, user, password, tokenId) == 0 ? 0 : -1;
}

}  // namespace vextal::soap
