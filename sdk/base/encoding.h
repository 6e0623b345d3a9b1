// Byte/text encodings and RSA shared by the device families: standard Base64,
// the scrambled Base64 used for passwords, RSA PKCS#1 v1.5 with the keys that
// devices and the SDK exchange, and the PackBits code of bitmap masks.
//
// Every function may run on any thread at once; none keeps state between
// calls. RSA calls build their own random generator each time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <mbedtls/rsa.h>

namespace ns_RirIRE {

class JRWLock;

// RSA key size the SDK and the devices agree on.
constexpr size_t kRsaKeyBytes = 128;
// Largest plain text one PKCS#1 v1.5 block of kRsaKeyBytes carries.
constexpr size_t kRsaMaxPlainBytes = kRsaKeyBytes - 11;

// Standard Base64 (RFC 4648, "=" padding) of `len` bytes into `out`, which
// needs 4 characters per started group of three plus the terminating zero.
// Returns the characters written (no zero counted); 0 for an empty source,
// in which case nothing at all is written.
int Base64Encode(const unsigned char *src, uint32_t len, char *out);

// Decodes the Base64 characters at the start of `src` (up to the first byte
// that is not one: padding, blank, line end or the zero) into `out`.
// Returns the bytes written, 0 when the text does not decode or needs more
// than `capacity` bytes. The output is not terminated.
int Base64Decode(const char *src, uint32_t capacity, unsigned char *out);

// The password scramble of the SDK followed by Base64, and its reverse.
// Texts are at most 259 bytes; longer ones are cut.
void Base64EncodeToString(const std::string &plain, std::string &out);
void Base64DecodeToString(const std::string &coded, std::string &out);

// RSA public-key encryption (PKCS#1 v1.5) of `plain` with a device's key:
// `modulusHex` in hexadecimal digits, `exponent` in hexadecimal digits when
// `exponentIsHex`, decimal otherwise. The key must be 1024 bits. On success
// `out` becomes the Base64 text of the 128-byte cipher block and the result
// is 0; on failure the result is 200 and `out` is unchanged.
int RSAEncode(bool exponentIsHex, const std::string &exponent, const std::string &modulusHex,
              const std::string &plain, std::string &out);

// RSA private-key decryption (PKCS#1 v1.5) of one cipher block with the SDK
// key pair `key`. The key is deep-copied under `keyLock`'s read side (when
// given), so a concurrent key change never touches the numbers in use.
// `cipherLen` must equal the key size. Writes at most `capacity` bytes, not
// terminated, and returns their number; -1 on any failure.
int RSADecode(const unsigned char *cipher, size_t cipherLen, unsigned char *out, size_t capacity,
              const mbedtls_rsa_context *key, JRWLock *keyLock);

// Generates a 1024-bit key pair with exponent 65537 (PKCS#1 v1.5 mode) into
// `key`. The new key is built aside and swapped in under `keyLock`'s write
// side (when given), so readers see either the old or the new key whole.
// `key` must have been set up with mbedtls_rsa_init. With `racers` above 1
// that many pairs are begun at once, each on a thread with a generator of
// its own, and the first finished is kept (the others stop at their next
// random draw): the same kind of key, sooner. 0, or -1 on failure.
int RSAGenKey(mbedtls_rsa_context *key, JRWLock *keyLock = nullptr, int racers = 1);

// PackBits run-length encoding. `out` needs room for len + len / 128 + 1
// bytes. Returns the bytes written.
int PackBits(const unsigned char *src, uint32_t len, unsigned char *out);

// PackBits decoding of `packedLen` bytes into `outLen` bytes of `out`.
// Returns the output bytes produced.
int UnPackBits(const unsigned char *packed, uint32_t outLen, uint32_t packedLen,
               unsigned char *out);

}  // namespace ns_RirIRE
