#include <gtest/gtest.h>

#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

TEST(NetworkZezeTest, NatOutAddressIsWhatTheDeviceSays) {
  zeze_test::SimDevice sim;
  ASSERT_TRUE(sim.start());
  CLoginInfo info;
  info.m_strServerIP = "127.0.0.1";
  info.m_dwPort = static_cast<uint32_t>(sim.port);
  info.m_strUserName = "admin";
  info.m_strPassword = "admin123";
  CZezeDigestCache cache;
  CNetworkZEZE net;
  net.init(&cache);
  net.setLoginInfo(info);

  const std::string longAddress(200, '7');
  struct Case {
    std::string config;
    int rc;
    std::string address;
  } cases[] = {
      {R"({"nat_ip":"203.0.113.7"})", 0, "203.0.113.7"},
      {R"({"nat_ip":null})", 0, ""},  // key missing
      {R"({"nat_ip":")" + longAddress + "\"}", 0, longAddress.substr(0, 127)},
      {R"({"routes":{"GET /ZEZE/V1.0/Network/NATOutAddress":{"json":)"
       R"({"Response":{"StatusCode":17,"Data":{}}}}}})",
       17, "kept"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.config);
    sim.config(c.config);
    std::string address = "kept";
    EXPECT_EQ(net.getNatIPAddr(address), c.rc);
    EXPECT_EQ(address, c.address);
  }
}

}  // namespace
}  // namespace ns_RirIRE
