#include "sdk/base/encoding.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <mbedtls/rsa.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sdk/base/thread.h"

namespace ns_RirIRE {
namespace {

std::string Encode(const std::string &plain) {
  std::vector<char> out(4 * (plain.size() / 3 + 1) + 1, '#');
  const int n = Base64Encode(reinterpret_cast<const unsigned char *>(plain.data()),
                             static_cast<uint32_t>(plain.size()), out.data());
  return std::string(out.data(), static_cast<size_t>(n));
}

TEST(Base64, Rfc4648VectorsEncodeAndDecode) {
  const std::pair<std::string, std::string> cases[] = {{"f", "Zg=="},
                                                       {"fo", "Zm8="},
                                                       {"foo", "Zm9v"},
                                                       {"foob", "Zm9vYg=="},
                                                       {"fooba", "Zm9vYmE="},
                                                       {"foobar", "Zm9vYmFy"},
                                                       {std::string("\xff\xfe\x00", 3), "//4A"}};
  for (const auto &[plain, coded] : cases) {
    EXPECT_EQ(Encode(plain), coded);
    unsigned char out[16] = {};
    ASSERT_EQ(Base64Decode(coded.c_str(), sizeof(out), out), static_cast<int>(plain.size()))
        << coded;
    EXPECT_EQ(std::string(reinterpret_cast<char *>(out), plain.size()), plain);
  }
}

TEST(Base64, EncodeEmptyOrNullWritesNothing) {
  char out[4] = {'#', '#', '#', '#'};
  const unsigned char src[1] = {'a'};
  EXPECT_EQ(Base64Encode(src, 0, out), 0);
  EXPECT_EQ(Base64Encode(nullptr, 1, out), 0);
  EXPECT_EQ(out[0], '#');
}

TEST(Base64, DecodeCountsOnlyLeadingCharactersAndChecksCapacity) {
  struct Case {
    const char *src;
    uint32_t capacity;
    int expected;
  } const cases[] = {
      {"Zm9v", 3, 3},      {"Zm9v", 2, 0}, {"Zg", 10, 1},    {"Z", 10, 0},  {"Zg Zm9v", 10, 1},
      {"Zm8=xxxx", 10, 2}, {"", 10, 0},    {"Zm9vY", 10, 0}, {"\n", 10, 0},
  };
  for (const auto &c : cases) {
    unsigned char out[16];
    std::fill(std::begin(out), std::end(out), 0xAA);
    EXPECT_EQ(Base64Decode(c.src, c.capacity, out), c.expected) << c.src << " cap " << c.capacity;
    if (c.expected == 0) {
      EXPECT_EQ(out[0], 0xAA) << c.src;
    }
  }
  unsigned char out[4];
  EXPECT_EQ(Base64Decode(nullptr, 4, out), 0);
}

TEST(ScrambledBase64, RoundTripsAnyTextUpTo259Bytes) {
  std::string allBytes;
  for (int c = 1; c < 256; ++c) allBytes.push_back(static_cast<char>(c));
  const std::string texts[] = {"",      "a", "ab", "admin123", "P@ssw0rd!", std::string(259, 'x'),
                               allBytes};
  for (const auto &text : texts) {
    std::string coded;
    std::string back = "stale";
    Base64EncodeToString(text, coded);
    if (!text.empty()) {
      EXPECT_NE(coded, Encode(text)) << "scramble must change the bytes";
    }
    Base64DecodeToString(coded, back);
    EXPECT_EQ(back, text);
  }
}

TEST(ScrambledBase64, CutsLongTextsAndRejectsOversizeInput) {
  std::string coded;
  std::string back;
  Base64EncodeToString(std::string(300, 'y'), coded);
  Base64DecodeToString(coded, back);
  EXPECT_EQ(back, std::string(259, 'y'));

  back = "stale";
  Base64DecodeToString(Encode(std::string(260, 'z')), back);
  EXPECT_EQ(back, "");
  back = "stale";
  Base64DecodeToString("!!!", back);
  EXPECT_EQ(back, "");
}

std::vector<unsigned char> Pack(const std::vector<unsigned char> &src) {
  std::vector<unsigned char> out(src.size() + src.size() / 128 + 1);
  out.resize(
      static_cast<size_t>(PackBits(src.data(), static_cast<uint32_t>(src.size()), out.data())));
  return out;
}

TEST(PackBits, PacketShapes) {
  using V = std::vector<unsigned char>;
  V run130(130, 7);
  const std::pair<V, V> cases[] = {
      {run130, V{0x81, 7, 0x01, 7, 7}},           {V{1, 1, 2}, V{0x02, 1, 1, 2}},
      {V{3, 3, 3, 4}, V{0xFE, 3, 0x00, 4}},       {V{9}, V{0x00, 9}},
      {V{1, 2, 5, 5, 5}, V{0x01, 1, 2, 0xFE, 5}}, {V{}, V{}},
  };
  for (const auto &[src, packed] : cases) EXPECT_EQ(Pack(src), packed);
}

TEST(PackBits, RoundTripsThroughUnPackBits) {
  std::vector<unsigned char> src;
  unsigned seed = 12345;
  for (int i = 0; i < 5000; ++i) {
    seed = seed * 1103515245 + 12345;
    // Long runs and noise mixed.
    const int len = (seed >> 8) % 4 == 0 ? static_cast<int>((seed >> 12) % 300) : 1;
    for (int k = 0; k < len; ++k) src.push_back(static_cast<unsigned char>(seed >> 20));
  }
  const auto packed = Pack(src);
  std::vector<unsigned char> out(src.size());
  EXPECT_EQ(UnPackBits(packed.data(), static_cast<uint32_t>(out.size()),
                       static_cast<uint32_t>(packed.size()), out.data()),
            static_cast<int>(src.size()));
  EXPECT_EQ(out, src);
}

TEST(UnPackBits, EdgeCases) {
  using V = std::vector<unsigned char>;
  struct Case {
    V packed;
    uint32_t outLen;
    int produced;
    V out;  // the whole output buffer afterwards (filled with 0xEE first)
  } const cases[] = {
      // One packed byte: nothing to decode.
      {V{0x00}, 2, 0, V{0xEE, 0xEE}},
      // 0x80 is skipped.
      {V{0x80, 0x01, 'a', 'b'}, 2, 2, V{'a', 'b'}},
      // A run past the end fills the tail but produces nothing; the next
      // packet overwrites from the same place.
      {V{0xFD, 'r', 0x00, 'x'}, 3, 1, V{'x', 'r', 'r'}},
      // A literal past the end does the same and decoding resumes at its
      // first data byte (0x00 -> literal of one 'q').
      {V{0x02, 0x00, 'q', 'z'}, 2, 1, V{'q', 'q'}},
      // A literal whose bytes are missing stops decoding.
      {V{0x05, 'a', 'b'}, 8, 0, V(8, 0xEE)},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto &c = cases[i];
    V out(c.outLen, 0xEE);
    EXPECT_EQ(
        UnPackBits(c.packed.data(), c.outLen, static_cast<uint32_t>(c.packed.size()), out.data()),
        c.produced)
        << "case " << i;
    EXPECT_EQ(out, c.out) << "case " << i;
  }
}

// ---- RSA against independent implementations ------------------------------

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/encoding_test.XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  std::string File(const std::string &name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string &path, const std::string &data) {
  std::ofstream(path, std::ios::binary) << data;
}

std::string DecodeBase64(const std::string &coded) {
  std::vector<unsigned char> out(coded.size());
  const int n = Base64Decode(coded.c_str(), static_cast<uint32_t>(out.size()), out.data());
  return std::string(reinterpret_cast<char *>(out.data()), static_cast<size_t>(n));
}

class RsaInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(
        std::system(("openssl genrsa -out " + dir_.File("key.pem") + " 1024 2>/dev/null").c_str()),
        0);
    ASSERT_EQ(std::system(("openssl rsa -in " + dir_.File("key.pem") + " -noout -modulus > " +
                           dir_.File("mod.txt"))
                              .c_str()),
              0);
    modulus_ = ReadFile(dir_.File("mod.txt"));
    ASSERT_EQ(modulus_.rfind("Modulus=", 0), 0u);
    modulus_ = modulus_.substr(8, modulus_.find('\n') - 8);
    ASSERT_EQ(modulus_.size(), 256u);
  }

  std::string OpensslDecrypt(const std::string &coded) {
    WriteFile(dir_.File("c.bin"), DecodeBase64(coded));
    std::remove(dir_.File("p.bin").c_str());
    const int rc = std::system(("openssl pkeyutl -decrypt -inkey " + dir_.File("key.pem") +
                                " -pkeyopt rsa_padding_mode:pkcs1 -in " + dir_.File("c.bin") +
                                " -out " + dir_.File("p.bin") + " 2>/dev/null")
                                   .c_str());
    return rc == 0 ? ReadFile(dir_.File("p.bin")) : "<openssl failed>";
  }

  TempDir dir_;
  std::string modulus_;
};

TEST_F(RsaInterop, EncodeIsDecryptedByOpenssl) {
  const struct {
    bool hex;
    const char *exponent;
    std::string plain;
  } cases[] = {{true, "010001", "admin123"},
               {false, "65537", "pass word"},
               {true, "10001", std::string(117, 'm')}};
  for (const auto &c : cases) {
    std::string out;
    ASSERT_EQ(RSAEncode(c.hex, c.exponent, modulus_, c.plain, out), 0) << c.exponent;
    EXPECT_EQ(out.size(), 172u);
    EXPECT_EQ(out.back(), '=');
    EXPECT_NE(out[170], '=');
    EXPECT_EQ(OpensslDecrypt(out), c.plain);
  }
}

TEST_F(RsaInterop, EncodeRejectsBadInputAndLeavesOutput) {
  std::string shortModulus = modulus_.substr(0, 128);  // 512 bits
  const struct {
    bool hex;
    std::string exponent;
    std::string modulus;
    std::string plain;
  } cases[] = {
      {true, "010001", modulus_, std::string(118, 'm')},
      {true, "01000G", modulus_, "x"},
      {false, "0x10001", modulus_, "x"},
      {true, "010001", modulus_ + "zz", "x"},
      {true, "010001", shortModulus, "x"},
      {true, "010001", std::string(4096, 'F'), "x"},
      {true, "", modulus_, "x"},
      {true, "2", modulus_, "x"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::string out = "unchanged";
    EXPECT_EQ(RSAEncode(cases[i].hex, cases[i].exponent, cases[i].modulus, cases[i].plain, out),
              200)
        << "case " << i;
    EXPECT_EQ(out, "unchanged");
  }
}

std::string MpiHex(const mbedtls_mpi *x) {
  char buf[600] = {};
  size_t olen = 0;
  EXPECT_EQ(mbedtls_mpi_write_string(x, 16, buf, sizeof(buf), &olen), 0);
  return buf;
}

TEST(RsaKey, PythonCiphertextIsDecodedWithGeneratedKey) {
  mbedtls_rsa_context key;
  mbedtls_rsa_init(&key, MBEDTLS_RSA_PKCS_V15, 0);
  JRWLock lock;
  ASSERT_EQ(RSAGenKey(&key, &lock), 0);
  ASSERT_EQ(mbedtls_rsa_get_len(&key), kRsaKeyBytes);
  mbedtls_mpi n, e;
  mbedtls_mpi_init(&n);
  mbedtls_mpi_init(&e);
  ASSERT_EQ(mbedtls_rsa_export(&key, &n, nullptr, nullptr, nullptr, &e), 0);
  const std::string nHex = MpiHex(&n);
  const std::string eHex = MpiHex(&e);
  mbedtls_mpi_free(&n);
  mbedtls_mpi_free(&e);
  EXPECT_EQ(eHex, "010001");

  TempDir dir;
  const std::string plain = "rtsp-secret/42";
  const std::string cmd =
      "/usr/bin/python3 -c \"import sys\n"
      "from cryptography.hazmat.primitives.asymmetric import rsa, padding\n"
      "pub = rsa.RSAPublicNumbers(int(sys.argv[1], 16), int(sys.argv[2], 16)).public_key()\n"
      "open(sys.argv[3], 'wb').write(pub.encrypt(sys.argv[4].encode(), padding.PKCS1v15()))\" " +
      eHex + " " + nHex + " " + dir.File("c.bin") + " " + plain;
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string cipher = ReadFile(dir.File("c.bin"));
  ASSERT_EQ(cipher.size(), kRsaKeyBytes);
  const auto *c = reinterpret_cast<const unsigned char *>(cipher.data());

  unsigned char out[kRsaMaxPlainBytes] = {};
  ASSERT_EQ(RSADecode(c, cipher.size(), out, sizeof(out), &key, &lock),
            static_cast<int>(plain.size()));
  EXPECT_EQ(std::string(reinterpret_cast<char *>(out), plain.size()), plain);
  // Works without a lock too (caller already serialised).
  EXPECT_EQ(RSADecode(c, cipher.size(), out, sizeof(out), &key, nullptr),
            static_cast<int>(plain.size()));

  // Capacity, length and content are all checked.
  EXPECT_EQ(RSADecode(c, cipher.size(), out, plain.size() - 1, &key, &lock), -1);
  EXPECT_EQ(RSADecode(c, cipher.size() - 1, out, sizeof(out), &key, &lock), -1);
  std::string broken = cipher;
  broken[5] ^= 0x40;
  EXPECT_EQ(RSADecode(reinterpret_cast<const unsigned char *>(broken.data()), broken.size(), out,
                      sizeof(out), &key, &lock),
            -1);
  EXPECT_EQ(RSADecode(nullptr, 128, out, sizeof(out), &key, &lock), -1);

  // Round trip with our own encoder, and a key change replaces the key whole.
  std::string coded;
  ASSERT_EQ(RSAEncode(true, eHex, nHex, "abc", coded), 0);
  const std::string block = DecodeBase64(coded);
  const auto *b = reinterpret_cast<const unsigned char *>(block.data());
  EXPECT_EQ(RSADecode(b, block.size(), out, sizeof(out), &key, &lock), 3);
  ASSERT_EQ(RSAGenKey(&key, &lock), 0);
  EXPECT_EQ(RSADecode(b, block.size(), out, sizeof(out), &key, &lock), -1);
  mbedtls_rsa_free(&key);
}

// Pairs made by one or several makers at once (the primes pooled) are whole
// keys of the same kind, each one new, held to what the library's own key
// generation holds a pair to.
TEST(RsaKey, KeysMadeByRacingMakersAreWholeAndNew) {
  std::string previous;
  for (int racers : {1, 2, 4}) {
    SCOPED_TRACE(racers);
    mbedtls_rsa_context key;
    mbedtls_rsa_init(&key, MBEDTLS_RSA_PKCS_V15, 0);
    JRWLock lock;
    ASSERT_EQ(RSAGenKey(&key, &lock, racers), 0);
    EXPECT_EQ(mbedtls_rsa_get_len(&key), kRsaKeyBytes);
    EXPECT_EQ(mbedtls_rsa_check_privkey(&key), 0);
    mbedtls_mpi n, e;
    mbedtls_mpi_init(&n);
    mbedtls_mpi_init(&e);
    ASSERT_EQ(mbedtls_rsa_export(&key, &n, nullptr, nullptr, nullptr, &e), 0);
    const std::string nHex = MpiHex(&n);
    const std::string eHex = MpiHex(&e);
    mbedtls_mpi_free(&n);
    mbedtls_mpi_free(&e);
    EXPECT_EQ(eHex, "010001");
    EXPECT_NE(nHex, previous);
    {
      // The larger prime first, the primes far apart, the private exponent
      // above half the modulus' size.
      mbedtls_mpi p, q, d, gap;
      for (mbedtls_mpi *m : {&p, &q, &d, &gap}) mbedtls_mpi_init(m);
      ASSERT_EQ(mbedtls_rsa_export(&key, nullptr, &p, &q, &d, nullptr), 0);
      EXPECT_GT(mbedtls_mpi_cmp_mpi(&p, &q), 0);
      EXPECT_EQ(mbedtls_mpi_bitlen(&p), kRsaKeyBytes * 4);
      EXPECT_EQ(mbedtls_mpi_bitlen(&q), kRsaKeyBytes * 4);
      ASSERT_EQ(mbedtls_mpi_sub_abs(&gap, &p, &q), 0);
      EXPECT_GT(mbedtls_mpi_bitlen(&gap), kRsaKeyBytes * 4 - 100);
      EXPECT_GT(mbedtls_mpi_bitlen(&d), kRsaKeyBytes * 4);
      for (mbedtls_mpi *m : {&p, &q, &d, &gap}) mbedtls_mpi_free(m);
    }
    previous = nHex;
    std::string coded;
    ASSERT_EQ(RSAEncode(true, eHex, nHex, "abc", coded), 0);
    const std::string block = DecodeBase64(coded);
    unsigned char out[kRsaMaxPlainBytes] = {};
    EXPECT_EQ(RSADecode(reinterpret_cast<const unsigned char *>(block.data()), block.size(), out,
                        sizeof(out), &key, &lock),
              3);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(out), 3), "abc");
    mbedtls_rsa_free(&key);
  }
}

TEST(RsaKey, DecodeWithEmptyKeyFails) {
  mbedtls_rsa_context key;
  mbedtls_rsa_init(&key, MBEDTLS_RSA_PKCS_V15, 0);
  unsigned char cipher[kRsaKeyBytes] = {1};
  unsigned char out[kRsaMaxPlainBytes];
  EXPECT_EQ(RSADecode(cipher, sizeof(cipher), out, sizeof(out), &key, nullptr), -1);
  EXPECT_EQ(RSAGenKey(nullptr), -1);
  mbedtls_rsa_free(&key);
}

}  // namespace
}  // namespace ns_RirIRE
