// The WS-Security UsernameToken with a password digest, shared by every
// SOAP client of the process (the device SDK's ONVIF services and the VexTal
// camera client). The header records are the process's generated ones
// (soapH.h); this header only names the context.
#pragma once

struct soap;

namespace talvex::wsse {

constexpr int kNonceBytes = 20;
constexpr int kDigestBytes = 20;

// Base64-free digest: SHA-1 over the nonce bytes, the creation time text and
// the password text into `hash` (20 bytes). 0, or -1 for a missing argument
// or a hash failure.
int PasswordDigest(const char *created, const unsigned char *nonce, int nonceLen,
                   const char *password, unsigned char *hash);

// Puts a UsernameToken (user, digest, Base64 nonce of 20 bytes, creation
// time) into the context's SOAP header, creating the header records that are
// missing and reusing those that exist; `tokenId`, when given, becomes the
// token's wsu:Id. Records live in the context's memory. 0, -1 for a missing
// argument or a digest failure, -2 when memory runs out.
int PutUsernameToken(struct soap *soap, const unsigned char *nonce, const char *created,
                     const char *user, const char *password, const char *tokenId = nullptr);

}  // namespace talvex::wsse
