#include "sdk/base/encoding.h"

#include <mbedtls/bignum.h>
#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "sdk/base/log.h"
#include "sdk/base/thread.h"

namespace ns_RirIRE {

namespace {

constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Marks a byte that is not a Base64 character in the decoding table.
constexpr unsigned char kNotBase64 = 64;

struct DecodeTable {
  unsigned char value[256];
  constexpr DecodeTable() : value() {
    for (int i = 0; i < 256; ++i) value[i] = kNotBase64;
    for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(kBase64Alphabet[i])] = i;
  }
};
constexpr DecodeTable kDecode;

// Scramble work buffer: texts of up to 259 bytes plus a terminating zero.
constexpr size_t kScrambleBuffer = 260;
constexpr size_t kScrambleMaxText = kScrambleBuffer - 1;

// Position shift of the password scramble, chosen by position mod 9. Peers
// that read scrambled passwords use the same table.
struct ShiftStep {
  int sign;
  unsigned char constant;
};
constexpr ShiftStep kShift[9] = {{+1, 0x17}, {-1, 0x2B}, {+1, 0x05}, {-1, 0x3D}, {+1, 0x11},
                                 {-1, 0x47}, {+1, 0x0B}, {-1, 0x29}, {+1, 0x33}};

void SwapPairs(unsigned char *buf, size_t len) {
  for (size_t i = 0; i < len / 2; ++i) std::swap(buf[2 * i], buf[2 * i + 1]);
}

// Longest modulus or exponent text accepted from a device: 1024 bits take
// 256 hexadecimal digits; some room is left for leading zeros.
constexpr size_t kMaxKeyDigits = 512;

bool IsDigitText(const std::string &text, int radix) {
  if (text.empty() || text.size() > kMaxKeyDigits) return false;
  for (char c : text) {
    const bool ok =
        radix == 16 ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : (c >= '0' && c <= '9');
    if (!ok) return false;
  }
  return true;
}

// Entropy collector and CTR-DRBG seeded for one RSA call.
class RandomSource {
 public:
  RandomSource() {
    mbedtls_entropy_init(&m_entropy);
    mbedtls_ctr_drbg_init(&m_drbg);
  }
  ~RandomSource() {
    mbedtls_ctr_drbg_free(&m_drbg);
    mbedtls_entropy_free(&m_entropy);
  }
  RandomSource(const RandomSource &) = delete;
  RandomSource &operator=(const RandomSource &) = delete;

  bool Seed(const char *personalisation) {
    return mbedtls_ctr_drbg_seed(&m_drbg, mbedtls_entropy_func, &m_entropy,
                                 reinterpret_cast<const unsigned char *>(personalisation),
                                 std::strlen(personalisation)) == 0;
  }
  mbedtls_ctr_drbg_context *drbg() { return &m_drbg; }

 private:
  mbedtls_entropy_context m_entropy;
  mbedtls_ctr_drbg_context m_drbg;
};

class RsaContext {
 public:
  RsaContext() { mbedtls_rsa_init(&m_ctx, MBEDTLS_RSA_PKCS_V15, 0); }
  ~RsaContext() { mbedtls_rsa_free(&m_ctx); }
  RsaContext(const RsaContext &) = delete;
  RsaContext &operator=(const RsaContext &) = delete;
  mbedtls_rsa_context *get() { return &m_ctx; }

 private:
  mbedtls_rsa_context m_ctx;
};

class Mpi {
 public:
  Mpi() { mbedtls_mpi_init(&m_mpi); }
  ~Mpi() { mbedtls_mpi_free(&m_mpi); }
  Mpi(const Mpi &) = delete;
  Mpi &operator=(const Mpi &) = delete;
  mbedtls_mpi *get() { return &m_mpi; }

 private:
  mbedtls_mpi m_mpi;
};

}  // namespace

int Base64Encode(const unsigned char *src, uint32_t len, char *out) {
  if (src == nullptr || out == nullptr) {
    SDK_LOG(4, "Base64Encode. Invalid param, pucPlainSrc : %p, pszCodedDst : %p",
            static_cast<const void *>(src), static_cast<void *>(out));
    return 0;
  }
  if (len == 0) return 0;
  uint32_t i = 0;
  int w = 0;
  for (; i + 3 <= len; i += 3) {
    const uint32_t v = (src[i] << 16) | (src[i + 1] << 8) | src[i + 2];
    out[w++] = kBase64Alphabet[(v >> 18) & 0x3F];
    out[w++] = kBase64Alphabet[(v >> 12) & 0x3F];
    out[w++] = kBase64Alphabet[(v >> 6) & 0x3F];
    out[w++] = kBase64Alphabet[v & 0x3F];
  }
  const uint32_t rest = len - i;
  if (rest > 0) {
    const uint32_t v = (src[i] << 16) | (rest == 2 ? src[i + 1] << 8 : 0);
    out[w++] = kBase64Alphabet[(v >> 18) & 0x3F];
    out[w++] = kBase64Alphabet[(v >> 12) & 0x3F];
    out[w++] = rest == 2 ? kBase64Alphabet[(v >> 6) & 0x3F] : '=';
    out[w++] = '=';
  }
  out[w] = '\0';
  return w;
}

int Base64Decode(const char *src, uint32_t capacity, unsigned char *out) {
  if (src == nullptr || out == nullptr) {
    SDK_LOG(4, "Base64Decode. Invalid param, pucCodedSrc : %p, pucPlainDst : %p",
            static_cast<const void *>(src), static_cast<void *>(out));
    return 0;
  }
  const auto *in = reinterpret_cast<const unsigned char *>(src);
  size_t n = 0;
  while (kDecode.value[in[n]] != kNotBase64) ++n;
  if (n == 0 || n % 4 == 1) return 0;
  const size_t decoded = 3 * (n / 4) + (n % 4 == 2 ? 1 : 0) + (n % 4 == 3 ? 2 : 0);
  if (decoded > capacity) return 0;

  size_t w = 0;
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const uint32_t v = (kDecode.value[in[i]] << 18) | (kDecode.value[in[i + 1]] << 12) |
                       (kDecode.value[in[i + 2]] << 6) | kDecode.value[in[i + 3]];
    out[w++] = static_cast<unsigned char>(v >> 16);
    out[w++] = static_cast<unsigned char>(v >> 8);
    out[w++] = static_cast<unsigned char>(v);
  }
  const size_t rest = n - i;
  if (rest >= 2) {
    uint32_t v = (kDecode.value[in[i]] << 18) | (kDecode.value[in[i + 1]] << 12);
    if (rest == 3) v |= kDecode.value[in[i + 2]] << 6;
    out[w++] = static_cast<unsigned char>(v >> 16);
    if (rest == 3) out[w++] = static_cast<unsigned char>(v >> 8);
  }
  return static_cast<int>(w);
}

void Base64EncodeToString(const std::string &plain, std::string &out) {
  unsigned char buf[kScrambleBuffer] = {};
  const size_t len = strnlen(plain.c_str(), kScrambleMaxText);
  std::memcpy(buf, plain.data(), len);
  SwapPairs(buf, len);
  for (size_t j = 0; j < len; ++j) {
    const ShiftStep &s = kShift[j % 9];
    const unsigned pos = static_cast<unsigned>(j);
    buf[j] = static_cast<unsigned char>(s.sign > 0 ? buf[j] + pos + s.constant
                                                   : buf[j] - pos + s.constant);
  }
  // The whole scrambled length is encoded, so a byte that the scramble turns
  // into zero does not cut the password short.
  char coded[4 * ((kScrambleMaxText + 2) / 3) + 1] = {};
  Base64Encode(buf, static_cast<uint32_t>(len), coded);
  out = coded;
}

void Base64DecodeToString(const std::string &coded, std::string &out) {
  unsigned char buf[kScrambleBuffer] = {};
  const int n = Base64Decode(coded.c_str(), kScrambleMaxText, buf);
  if (n <= 0) {
    out.clear();
    return;
  }
  const size_t len = static_cast<size_t>(n);
  for (size_t j = 0; j < len; ++j) {
    const ShiftStep &s = kShift[j % 9];
    const unsigned pos = static_cast<unsigned>(j);
    buf[j] = static_cast<unsigned char>(s.sign > 0 ? buf[j] - pos - s.constant
                                                   : buf[j] + pos - s.constant);
  }
  SwapPairs(buf, len);
  out.assign(reinterpret_cast<const char *>(buf), strnlen(reinterpret_cast<char *>(buf), len));
}

int RSAEncode(bool exponentIsHex, const std::string &exponent, const std::string &modulusHex,
              const std::string &plain, std::string &out) {
  RandomSource random;
  if (!random.Seed("rsa_encrypt")) {
    SDK_LOG(4, "init rsa failed");
    return 200;
  }
  const int exponentRadix = exponentIsHex ? 16 : 10;
  // Key texts come from the device: check them before the big-number code
  // sizes anything from them.
  if (!IsDigitText(exponent, exponentRadix) || !IsDigitText(modulusHex, 16)) {
    SDK_LOG(4, "rsa key text invalid, exponent length : %zu, modulus length : %zu", exponent.size(),
            modulusHex.size());
    return 200;
  }
  RsaContext rsa;
  Mpi n;
  Mpi e;
  if (mbedtls_mpi_read_string(e.get(), exponentRadix, exponent.c_str()) != 0 ||
      mbedtls_mpi_read_string(n.get(), 16, modulusHex.c_str()) != 0 ||
      mbedtls_rsa_import(rsa.get(), n.get(), nullptr, nullptr, nullptr, e.get()) != 0 ||
      mbedtls_rsa_complete(rsa.get()) != 0 || mbedtls_rsa_get_len(rsa.get()) != kRsaKeyBytes ||
      mbedtls_rsa_check_pubkey(rsa.get()) != 0) {
    SDK_LOG(4, "rsa public key unusable, modulus length : %zu", modulusHex.size());
    return 200;
  }

  unsigned char block[1024] = {};
  if (mbedtls_rsa_pkcs1_encrypt(
          rsa.get(), mbedtls_ctr_drbg_random, random.drbg(), MBEDTLS_RSA_PUBLIC, plain.size(),
          reinterpret_cast<const unsigned char *>(plain.data()), block) != 0) {
    SDK_LOG(4, "rsa encrypt failed");
    return 200;
  }
  char coded[4 * ((kRsaKeyBytes + 2) / 3) + 1] = {};
  Base64Encode(block, kRsaKeyBytes, coded);
  out = coded;
  return 0;
}

int RSADecode(const unsigned char *cipher, size_t cipherLen, unsigned char *out, size_t capacity,
              const mbedtls_rsa_context *key, JRWLock *keyLock) {
  if (cipher == nullptr || out == nullptr || key == nullptr) {
    SDK_LOG(4, "RSADecode, Invalid param, cipher : %p, out : %p, key : %p",
            static_cast<const void *>(cipher), static_cast<void *>(out),
            static_cast<const void *>(key));
    return -1;
  }
  RandomSource random;
  if (!random.Seed("rsa_decrypt")) {
    SDK_LOG(4, "init rsa fail");
    return -1;
  }
  // A private copy of the numbers: the blinding values change on every
  // private-key operation, and the SDK key may be replaced meanwhile.
  RsaContext local;
  int rc;
  if (keyLock != nullptr) {
    CReadLockGuard guard(keyLock);
    rc = mbedtls_rsa_copy(local.get(), key);
  } else {
    rc = mbedtls_rsa_copy(local.get(), key);
  }
  const size_t keyLen = mbedtls_rsa_get_len(local.get());
  size_t plainLen = 0;
  if (rc != 0 || keyLen == 0 || cipherLen != keyLen ||
      mbedtls_rsa_pkcs1_decrypt(local.get(), mbedtls_ctr_drbg_random, random.drbg(),
                                MBEDTLS_RSA_PRIVATE, &plainLen, cipher, out, capacity) != 0) {
    SDK_LOG(4, "rsa decrypt fail");
    return -1;
  }
  return static_cast<int>(plainLen);
}

namespace {

// A generator's draws for one of several key pairs made at once: once
// another has finished, the draw fails and that key pair is given up.
struct RacedRandom {
  RandomSource *source;
  const std::atomic<bool> *done;
};

int racedRandom(void *p, unsigned char *out, size_t len) {
  auto *r = static_cast<RacedRandom *>(p);
  if (r->done->load(std::memory_order_relaxed)) return MBEDTLS_ERR_CTR_DRBG_ENTROPY_SOURCE_FAILED;
  return mbedtls_ctr_drbg_random(r->source->drbg(), out, len);
}

constexpr int kRsaExponent = 65537;

// A prime p the public exponent can go with: gcd(e, p - 1) = 1, which for
// the prime e means p - 1 is no multiple of it.
bool primeFitsExponent(const mbedtls_mpi *p) {
  Mpi less;
  mbedtls_mpi_uint rest = 0;
  return mbedtls_mpi_sub_int(less.get(), p, 1) == 0 &&
         mbedtls_mpi_mod_int(&rest, less.get(), kRsaExponent) == 0 && rest != 0;
}

// The key of the primes p and q, held to what the library's own key
// generation holds a pair to: p and q at least 2^(bits/2 - 100) apart, a
// modulus of the full size, a private exponent above 2^(bits/2) and a key
// that passes the library's private-key check. Null when the pair fails.
std::unique_ptr<RsaContext> keyOfPrimes(const mbedtls_mpi *p, const mbedtls_mpi *q) {
  constexpr size_t kBits = kRsaKeyBytes * 8;
  Mpi gap, e, n, d;
  // The larger prime first, as the library's generation orders them.
  const bool pFirst = mbedtls_mpi_cmp_mpi(p, q) > 0;
  if (mbedtls_mpi_sub_abs(gap.get(), pFirst ? p : q, pFirst ? q : p) != 0 ||
      mbedtls_mpi_bitlen(gap.get()) <= kBits / 2 - 100 ||
      mbedtls_mpi_lset(e.get(), kRsaExponent) != 0)
    return nullptr;
  auto key = std::make_unique<RsaContext>();
  if (mbedtls_rsa_import(key->get(), nullptr, pFirst ? p : q, pFirst ? q : p, nullptr, e.get()) !=
          0 ||
      mbedtls_rsa_complete(key->get()) != 0 ||
      mbedtls_rsa_export(key->get(), n.get(), nullptr, nullptr, d.get(), nullptr) != 0)
    return nullptr;
  if (mbedtls_mpi_bitlen(n.get()) != kBits || mbedtls_mpi_bitlen(d.get()) <= kBits / 2 ||
      mbedtls_rsa_check_privkey(key->get()) != 0)
    return nullptr;
  return key;
}

}  // namespace

int RSAGenKey(mbedtls_rsa_context *key, JRWLock *keyLock, int racers) {
  if (key == nullptr) {
    SDK_LOG(4, "RSAGenKey, Invalid param, key : %p", static_cast<void *>(key));
    return -1;
  }
  // The makers search for primes of half the modulus each with a generator
  // of its own and put what they find together: the first two primes that
  // make a good pair, whoever found them, are the key. Each prime is drawn
  // afresh, so the pair is as any other; two makers find two primes in
  // about the time one finds one, where two whole key generations racing
  // took a quarter longer than that on average.
  std::atomic<bool> done{false};
  std::mutex wonLock;
  std::unique_ptr<RsaContext> won;
  std::vector<std::unique_ptr<Mpi>> found;  // primes no pair was made of yet
  bool seeded = false;
  auto make = [&] {
    RandomSource random;
    if (!random.Seed("rsa_genkey")) return;
    {
      std::lock_guard<std::mutex> g(wonLock);
      seeded = true;
    }
    RacedRandom draws{&random, &done};
    while (!done.load(std::memory_order_relaxed)) {
      auto prime = std::make_unique<Mpi>();
      if (mbedtls_mpi_gen_prime(prime->get(), kRsaKeyBytes * 8 / 2, 0, racedRandom, &draws) != 0)
        return;
      if (!primeFitsExponent(prime->get())) continue;
      std::lock_guard<std::mutex> g(wonLock);
      if (done.load(std::memory_order_relaxed)) return;
      for (const auto &other : found) {
        std::unique_ptr<RsaContext> pair = keyOfPrimes(prime->get(), other->get());
        if (pair) {
          won = std::move(pair);
          done.store(true, std::memory_order_relaxed);
          return;
        }
      }
      found.push_back(std::move(prime));
    }
  };
  std::vector<std::thread> others;
  for (int i = 1; i < racers; ++i) {
    try {
      others.emplace_back(make);
    } catch (const std::system_error &) {
      break;  // fewer makers: the pair takes longer, nothing else changes
    }
  }
  make();
  for (auto &t : others) t.join();
  if (!won) {
    SDK_LOG(4, seeded ? "rsa_gen_key fail" : "init ctr_drbg_init fail");
    return -1;
  }
  int rc;
  if (keyLock != nullptr) {
    CWriteLockGuard guard(keyLock);
    rc = mbedtls_rsa_copy(key, won->get());
  } else {
    rc = mbedtls_rsa_copy(key, won->get());
  }
  if (rc != 0) {
    SDK_LOG(4, "rsa_gen_key fail");
    return -1;
  }
  return 0;
}

int PackBits(const unsigned char *src, uint32_t len, unsigned char *out) {
  if (src == nullptr || out == nullptr) return 0;
  uint32_t q = 0;
  int w = 0;
  while (q < len) {
    const uint32_t left = len - q;
    const uint32_t limit = std::min<uint32_t>(left, 128);
    if (left >= 3 && src[q] == src[q + 1] && src[q] == src[q + 2]) {
      uint32_t run = 3;
      while (run < limit && src[q + run] == src[q]) ++run;
      out[w++] = static_cast<unsigned char>(1 - static_cast<int>(run));
      out[w++] = src[q];
      q += run;
      continue;
    }
    uint32_t p = q + 1;
    const uint32_t end = q + limit;
    // A literal stops where a run worth its own packet begins.
    while (p < end && !(len - p >= 3 && src[p] == src[p + 1] && src[p] == src[p + 2])) ++p;
    const uint32_t literal = p - q;
    out[w++] = static_cast<unsigned char>(literal - 1);
    std::memcpy(out + w, src + q, literal);
    w += static_cast<int>(literal);
    q = p;
  }
  return w;
}

int UnPackBits(const unsigned char *packed, uint32_t outLen, uint32_t packedLen,
               unsigned char *out) {
  if (packed == nullptr || out == nullptr) return 0;
  uint32_t in = 0;
  uint32_t produced = 0;
  while (packedLen - in >= 2 && produced < outLen) {
    const unsigned count = packed[in++];
    if (count == 128) continue;
    if (count > 128) {
      const uint32_t run = 257 - count;
      const unsigned char value = packed[in++];
      if (run <= outLen - produced) {
        std::memset(out + produced, value, run);
        produced += run;
      } else {
        std::memset(out + produced, value, outLen - produced);
        SDK_LOG(4, "unpacked RLE data would overflow row (run)\n");
      }
      continue;
    }
    const uint32_t literal = count + 1;
    if (packedLen - in < literal) break;
    if (literal <= outLen - produced) {
      std::memcpy(out + produced, packed + in, literal);
      in += literal;
      produced += literal;
    } else {
      // The row is full: its tail gets what fits, and decoding resumes at
      // the literal's first data byte.
      std::memcpy(out + produced, packed + in, outLen - produced);
      SDK_LOG(4, "unpacked RLE data would overflow row (copy)\n");
    }
  }
  if (produced < outLen) SDK_LOG(4, "not enough RLE data for row");
  return static_cast<int>(produced);
}

}  // namespace ns_RirIRE
