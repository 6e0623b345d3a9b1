// The WS-Security UsernameToken of the camera client's ONVIF requests. The
// SOAP header record is the process's global one (the device SDK's
// generated code), so the token is built where only that code is seen.
#pragma once

struct soap;

namespace vextal::soap {

// Puts a password-digest UsernameToken (nonce of 20 bytes, creation time,
// user, password) with `tokenId` as its identifier into the context's
// header. 0, or -1.
int MW_SDK_ONVIF_PutToken(struct soap *ctx, const unsigned char nonce[20], const char *created,
                          const char *user, const char *password, const char *tokenId);

}  // namespace vextal::soap
