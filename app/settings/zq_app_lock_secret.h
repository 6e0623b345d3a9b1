#pragma once
// The app lock's kind and secret. The kind sits in the settings under
// "kPasswordType" (9000 none, 9001 numeric code, 9002 gesture pattern);
// the secret itself is never kept: the keychain holds a salted
// PBKDF2-SHA256 verifier of it, with the kind beside it. A lock set by an older version of the app
// left the MD5 digest of its secret in the settings ("kPasswordMD5String");
// that digest unlocks once, is then replaced by a verifier and removed.
// Secrets are never logged.

#include <cstdint>
#include <string>

class ZQAppStorage;

class ZQAppLockSecret {
 public:
  static constexpr const char *kKindKey = "kPasswordType";
  static constexpr const char *kLegacyDigestKey = "kPasswordMD5String";
  static constexpr const char *kVerifierService = "APP_LOCK_VERIFIER";
  static constexpr int64_t kNone = 9000;
  static constexpr int64_t kNumeric = 9001;
  static constexpr int64_t kGesture = 9002;
  static constexpr uint32_t kDefaultIterations = 100000;

  explicit ZQAppLockSecret(ZQAppStorage &storage);

  // The stored kind for a decision: a value other than the three is
  // rewritten to 9000 and read as that.
  int64_t kind();
  // Keeps the verifier of `secret`, then the kind; false (nothing changed)
  // when the keychain could not take the verifier or the kind is no lock.
  bool store(int64_t kind, const std::string &secret);
  // Whether `secret` is the stored one, in constant time. A match against
  // an old digest moves the lock over to a verifier.
  bool matches(const std::string &secret);
  // The lock off: the verifier and any old digest go, the kind is 9000.
  void clear();
  // Whether a verifier or an old digest is kept.
  bool hasSecret() const;
  // Whether a secret can be judged at all: a verifier that opens (and is
  // whole) or an old digest. A lock without one (its keychain's key lost)
  // opens to no secret; only the reset gets past it.
  bool canCheck() const;
  // At start: the verifier keeps its lock's kind too, so that settings
  // which lost theirs (a damaged file set aside) get it back instead of
  // reading as no lock; a verifier without one learns it from the settings.
  void keepKind();

  // The work factor of new verifiers (tests lower it; stored verifiers keep
  // their own).
  static void setIterations(uint32_t iterations);
  static uint32_t iterations();

 private:
  bool saveVerifier(const std::string &secret, int64_t kind);
  ZQAppStorage &storage_;
};
