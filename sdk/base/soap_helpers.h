// Helpers shared by the ONVIF services and the ZEZE request layer: client
// nonces, the WS-Security UsernameToken header, WS-Addressing message
// identifiers, gSOAP context set-up and the mapping of SOAP faults to SDK
// result codes. The gSOAP types come from the generated soapH.h; this header
// only names them.
#pragma once

#include <cstdint>
#include <string>

struct soap;
struct Namespace;

namespace ns_RirIRE {

// Size of the raw nonce carried by a UsernameToken and of its digest.
constexpr int kWsseNonceBytes = 20;
constexpr int kWsseDigestBytes = 20;

// Writes a fresh client nonce, 20 lower-case hexadecimal characters (a
// 16-bit counter, 32 random bits and the time), cut to fit `len` bytes with
// its terminating zero. 0, or -1 when `out` is null or `len` is not positive.
int CalcNonce(int len, char *out);

// WS-Security PasswordDigest: SHA-1 over the nonce bytes, the creation time
// text and the password text, into `hash` (20 bytes). 1, or -1 when a
// pointer is null or `nonceLen` is negative.
int CalcDigest(const char *created, const unsigned char *nonce, int nonceLen, const char *password,
               unsigned char *hash);

// Puts a UsernameToken with a password digest into the context's SOAP
// header, creating the header records that are missing and reusing the ones
// that exist. `nonce` is 20 bytes. Records live in the context's memory.
// 0, or -1.
int EncryptHeader(const unsigned char *nonce, const char *created, const char *user,
                  const char *password, struct soap *soap);

// A WS-Addressing message identifier, "urn:uuid:...", fresh on every call.
std::string GenerateUUID();

// Initialises `soap` (keep-alive, indented XML, UTF-8 strings), sets the
// namespace table and the four time-outs from the SDK network parameters.
// 0, or -1.
int SoapInit(const struct Namespace *namespaces, struct soap *soap);

// Cuts the context's connect, send, receive and transfer time-outs down to
// what is left of the calling thread's deadline (CCallDeadline); leaves them
// when the thread holds none. False when the deadline has already passed:
// the request is then not to be sent.
bool SoapLimitToDeadline(struct soap *soap);

// SDK result code of the context's last failure: 0 when there is none, the
// ONVIF fault table's code for a matching reason text or SOAP 1.2 subcode,
// 114 when there is no subcode to go by, -1 for an unknown subcode.
int ConvertSoapError(struct soap *soap);

}  // namespace ns_RirIRE
