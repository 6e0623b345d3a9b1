/*
 * Keeps and judges the app lock's secret without storing it. store derives a salted hash into the
 * keychain and then writes the kind to the settings; matches derives again with the stored salt
 * and rounds and compares. Without a keychain item, matches and canCheck fall back to the old
 * digest in the settings, which a successful match replaces. keepKind carries the kind between
 * settings and keychain, and has to run at start before kind can write a default over a missing
 * value.
 */
#include "app/settings/zq_app_lock_secret.h"

#include <mbedtls/md.h>
#include <mbedtls/pkcs5.h>
#include <sys/random.h>

#include <atomic>
#include <optional>
#include <utility>
#include <vector>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_key_chain.h"
#include "app/text/zq_string_ext.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/value.h"

namespace {

constexpr size_t kLockSaltBytes = 16;
// The output size of SHA-256. wholeVerifier insists on exactly this size because matches compares
// this many bytes.
constexpr size_t kLockHashBytes = 32;
constexpr uint32_t kLockMaxIterations = 10000000;  // a damaged item must not hang the check
std::atomic<uint32_t> gLockIterations{ZQAppLockSecret::kDefaultIterations};

// getrandom may deliver fewer bytes than asked, so the loop goes on behind those already written.
// On false the buffer may be partly filled and must not be used.
bool lockRandomBytes(uint8_t *out, size_t n) {
  while (n > 0) {
    ssize_t got = getrandom(out, n, 0);
    if (got <= 0) return false;
    out += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

std::optional<std::vector<uint8_t>> lockDerive(const std::string &secret,
                                               const std::vector<uint8_t> &salt,
                                               uint32_t iterations) {
  const mbedtls_md_info_t *info = mbedtls_md_info_from_type(MBEDTLS_MD_SHA256);
  if (!info) return std::nullopt;
  mbedtls_md_context_t ctx;
  mbedtls_md_init(&ctx);
  std::vector<uint8_t> out(kLockHashBytes);
  // The last argument 1 asks for the HMAC buffers, which PBKDF2 needs; without them the derivation
  // below fails.
  int rc = mbedtls_md_setup(&ctx, info, 1);
  if (rc == 0)
    rc = mbedtls_pkcs5_pbkdf2_hmac(&ctx, reinterpret_cast<const unsigned char *>(secret.data()),
                                   secret.size(), salt.data(), salt.size(), iterations,
                                   static_cast<uint32_t>(out.size()), out.data());
  // Freed before rc is looked at, so that the failing paths release the context too.
  mbedtls_md_free(&ctx);
  if (rc != 0) return std::nullopt;
  return out;
}

// Every byte is looked at, whatever differs first: the time says nothing
// about how much of a guess was right.
bool lockSameBytes(const void *a, const void *b, size_t n) {
  // volatile makes the compiler perform each read, so it cannot end the loop at the first
  // difference.
  const auto *x = static_cast<const volatile unsigned char *>(a);
  const auto *y = static_cast<const volatile unsigned char *>(b);
  unsigned char diff = 0;
  // A difference once set stays set: 0x41 ^ 0x43 leaves 0x02 in diff, whatever equal bytes follow.
  for (size_t i = 0; i < n; ++i) diff |= static_cast<unsigned char>(x[i] ^ y[i]);
  return diff == 0;
}

}  // namespace

ZQAppLockSecret::ZQAppLockSecret(ZQAppStorage &storage) : storage_(storage) {}

void ZQAppLockSecret::setIterations(uint32_t iterations) {
  // 0 brings back the default. Values above kLockMaxIterations must not be set: wholeVerifier
  // would turn down each verifier made with them.
  gLockIterations = iterations == 0 ? kDefaultIterations : iterations;
}

uint32_t ZQAppLockSecret::iterations() { return gLockIterations; }

int64_t ZQAppLockSecret::kind() {
  const int64_t stored = storage_.defaults().integerFor(kKindKey);
  if (stored == kNone || stored == kNumeric || stored == kGesture) return stored;
  // This write makes the settings hold a kind again, after which keepKind no longer restores the
  // one kept in the keychain.
  storage_.saveInteger(kKindKey, kNone);
  return kNone;
}

bool ZQAppLockSecret::saveVerifier(const std::string &secret, int64_t kind) {
  std::vector<uint8_t> salt(kLockSaltBytes);
  if (!lockRandomBytes(salt.data(), salt.size())) return false;
  // Read once, so that the number stored is the one the hash was made with, even if setIterations
  // runs in between.
  const uint32_t rounds = iterations();
  std::optional<std::vector<uint8_t>> hash = lockDerive(secret, salt, rounds);
  if (!hash) return false;
  platform::Value::Dict item;
  item["salt"] = platform::Value(platform::Value::Bytes(salt));
  item["iterations"] = platform::Value(static_cast<int64_t>(rounds));
  item["hash"] = platform::Value(platform::Value::Bytes(*hash));
  item["kind"] = platform::Value(kind);
  return ZQKeyChain::save(kVerifierService, platform::Value(item));
}

void ZQAppLockSecret::keepKind() {
  std::optional<platform::Value> item = ZQKeyChain::load(kVerifierService);
  if (!item || !item->dict()) return;
  const int64_t kept = (*item)["kind"].asInt();
  platform::Defaults &settings = storage_.defaults();
  if (!settings.has(kKindKey)) {
    // Settings that lost the kind (a damaged file set aside, whose defaults
    // mean no lock) must not open the app to whoever starts it: the lock
    // the verifier belongs to stands.
    if (kept == kNumeric || kept == kGesture) {
      APP_LOG_INFO("[AppLock] the settings hold no lock kind: the kept lock %lld stands",
                   static_cast<long long>(kept));
      storage_.saveInteger(kKindKey, kept);
    }
    return;
  }
  // A verifier of an older version learns its lock's kind, so that the lock
  // outlives a damaged settings file from now on.
  const int64_t stored = settings.integerFor(kKindKey);
  // A stored 9000 is not copied to the verifier, and an equal kind spares the keychain a write at
  // each start. With 9002 stored and 9001 kept, the verifier changes to 9002.
  if ((stored == kNumeric || stored == kGesture) && kept != stored) {
    // Salt, rounds and hash are copied unchanged, so the kind can be added without knowing the
    // secret.
    platform::Value::Dict d = *item->dict();
    d["kind"] = platform::Value(stored);
    ZQKeyChain::save(kVerifierService, platform::Value(d));
  }
}

bool ZQAppLockSecret::store(int64_t kind, const std::string &secret) {
  if (kind != kNumeric && kind != kGesture) return false;
  // The verifier first: a kind without its secret would lock the user out.
  if (!saveVerifier(secret, kind)) return false;
  storage_.saveInteger(kKindKey, kind);
  // A digest left behind would let an earlier secret unlock again if the verifier were ever lost,
  // since matches falls back to it.
  storage_.defaults().remove(kLegacyDigestKey);
  storage_.defaults().synchronize();
  return true;
}

namespace {

// A verifier that can judge a secret: its salt, its hash and a work factor
// in bounds.
bool wholeVerifier(const platform::Value &item) {
  const platform::Value::Bytes *salt = item["salt"].bytes();
  const platform::Value::Bytes *hash = item["hash"].bytes();
  const int64_t rounds = item["iterations"].asInt();
  // The upper bound also keeps the rounds within uint32_t for the cast in matches.
  return salt && hash && hash->size() == kLockHashBytes && rounds > 0 &&
         rounds <= kLockMaxIterations;
}

}  // namespace

bool ZQAppLockSecret::matches(const std::string &secret) {
  if (std::optional<platform::Value> item = ZQKeyChain::load(kVerifierService)) {
    // A damaged verifier ends the check here; an old digest is not consulted while any item is in
    // the keychain.
    if (!wholeVerifier(std::as_const(*item))) return false;
    const platform::Value::Bytes *salt = (*item)["salt"].bytes();
    const platform::Value::Bytes *hash = (*item)["hash"].bytes();
    const int64_t rounds = (*item)["iterations"].asInt();
    // The item's own rounds are used, not iterations(), so verifiers made under another setting
    // still match.
    std::optional<std::vector<uint8_t>> got =
        lockDerive(secret, *salt, static_cast<uint32_t>(rounds));
    return got && lockSameBytes(got->data(), hash->data(), kLockHashBytes);
  }
  std::optional<std::string> legacy = storage_.defaults().stringFor(kLegacyDigestKey);
  if (!legacy) return false;
  const std::string digest = ZQStringExt::md5String32(secret);
  // The sizes must agree first, because the comparison reads digest.size() bytes from both
  // strings.
  if (legacy->size() != digest.size() ||
      !lockSameBytes(legacy->data(), digest.data(), digest.size()))
    return false;
  // Moved over: from now on only the verifier answers.
  if (saveVerifier(secret, storage_.defaults().integerFor(kKindKey))) {
    storage_.defaults().remove(kLegacyDigestKey);
    storage_.defaults().synchronize();
  }
  return true;
}

void ZQAppLockSecret::clear() {
  storage_.defaults().remove(kLegacyDigestKey);
  storage_.defaults().synchronize();
  // Were the verifier kept, keepKind would bring the lock back once the settings lost their kind.
  ZQKeyChain::deleteItem(kVerifierService);
  storage_.saveInteger(kKindKey, kNone);
}

bool ZQAppLockSecret::canCheck() const {
  if (std::optional<platform::Value> item = ZQKeyChain::load(kVerifierService))
    return wholeVerifier(std::as_const(*item));
  return storage_.defaults().has(kLegacyDigestKey);
}

// Asks only for presence: a verifier holding nothing but its iterations gives true here and false
// from canCheck.
bool ZQAppLockSecret::hasSecret() const {
  return ZQKeyChain::load(kVerifierService).has_value() ||
         storage_.defaults().has(kLegacyDigestKey);
}
