// CNetZEZE's key slot against the simulated device: the V1.1 form first,
// the V1.0 form when a device does not know the newer one.
#include <gtest/gtest.h>

#include <string>

#include "sdk/http/http_test_support.h"
#include "sdk/zeze/net_zeze.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

constexpr const char *kRsaV10 = "/ZEZE/V1.0/System/Security/RSA";
constexpr const char *kRsaV11 = "/ZEZE/V1.1/System/Security/RSA";

class NetZezeKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    info_ = sim_.loginInfo();
  }

  zeze_test::SimDevice sim_;
  CLoginInfo info_;
  CNetZEZE dev_;
};

TEST_F(NetZezeKeys, NewerFormFirstThenOlderForm) {
  struct Case {
    const char *config;
    int32_t authMode;
    const char *exponent;
    size_t v10Requests;
    bool fallbackLogged;
  } cases[] = {
      {"{}", 2, "10001", 0, false},
      {R"({"rsa_v11":false})", 0, "65537", 2, true},  // challenge + answer
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.config);
    sim_.reset();
    sim_.config(c.config);
    CLoginInfo key = info_;
    ::testing::internal::CaptureStdout();
    const int32_t rc = dev_.getRSAPublicKey(key);
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(key.m_enAuthMode, c.authMode);
    EXPECT_EQ(key.m_strRSAPublicKeyE, c.exponent);
    EXPECT_EQ(key.m_strRSAPublicKeyN.size(), 256u);
    EXPECT_FALSE(sim_.requestsTo(kRsaV11).empty());
    EXPECT_EQ(sim_.requestsTo(kRsaV10).size(), c.v10Requests);
    EXPECT_EQ(out.find("getRSAPublicKeyEx failed ,retcode : ") != std::string::npos,
              c.fallbackLogged)
        << out;
    // The key goes only into the caller's record.
    EXPECT_TRUE(dev_.getLoginInfo().m_strRSAPublicKeyE.empty());
  }
}

// When neither form answers, the older form's code is what the caller sees
// and the record keeps what it had.
TEST_F(NetZezeKeys, BothFormsFailing) {
  sim_.config(R"({"rsa_v11":false,"routes":{"GET /ZEZE/V1.0/System/Security/RSA":)"
              R"({"status":500,"body":"no"}}})");
  CLoginInfo older = info_;
  const int32_t olderRc = dev_.m_oZezeManager.getRSAPublicKey(older);
  ASSERT_NE(olderRc, 0);

  CLoginInfo key = info_;
  key.m_strRSAPublicKeyE = "kept";
  EXPECT_EQ(dev_.getRSAPublicKey(key), olderRc);
  EXPECT_EQ(key.m_strRSAPublicKeyE, "kept");
  EXPECT_NE(dev_.m_oZezeManager.getRSAPublicKeyEx(key), 0);
}

}  // namespace
}  // namespace ns_RirIRE
