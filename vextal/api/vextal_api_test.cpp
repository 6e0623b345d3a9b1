// VEXTAL_Init alone gives a program the SOAP cameras: a login through the
// flat interface reaches the camera simulator's digest login.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/peer_process.h"
#include "vextal/base/sdk_client.h"
#include "vextal/soap/soap_cam_test_support.h"
#include "vextal/core/vextal_cloud_api.h"
#include "vextal/base/vextal_sdk_api.h"

namespace {

const auto *const kStopRtsp =
    ::testing::AddGlobalTestEnvironment(new vextal::soap::testing::StopRtspClient);

TEST(VextalApi, InitAloneLetsACameraLogInBySoap) {
  vextal::soap::testing::SoapCam cam;
  ASSERT_TRUE(cam.start());
  ASSERT_EQ(VEXTAL_Init(), 1);

  tagVEXTALDeviceInfo info{};
  int32_t id =
      VEXTAL_Login("127.0.0.1", static_cast<uint16_t>(cam.port()), "admin", "secret", &info);
  ASSERT_GE(id, 0) << VEXTAL_GetLastError();
  EXPECT_EQ(VEXTAL_Logout(id), 1) << VEXTAL_GetLastError();

  std::vector<std::string> ops;
  auto log = cam.log();
  const cJSON *e = nullptr;
  cJSON_ArrayForEach(e, log.get()) ops.push_back(vextal::soap::testing::entryText(e, "op"));
  EXPECT_EQ(ops, (std::vector<std::string>{"SDK-LoginEx", "SDK-LoginEx", "SDK-GetCapability",
                                           "SDK-Logout"}));
  // A second start is refused as before.
  EXPECT_EQ(VEXTAL_Init(), 0);
  EXPECT_EQ(VEXTAL_GetLastError(), 14);
}

// The public address comes from the STUN server the program names.
TEST(VextalApi, PublicAddressFromTheStunServerSet) {
  testsupport::PeerProcess sim;
  ASSERT_TRUE(sim.start(
      {"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/cloud_sim.py", "--port", "0"}));
  const int port = sim.waitPort();
  ASSERT_GT(port, 0);
  if (vextal::SDK_Client() == nullptr) {
    ASSERT_EQ(VEXTAL_Init(), 1);
  }
  VEXTAL_SetStunAddress(("127.0.0.1:" + std::to_string(port)).c_str());
  char addr[20] = {};
  ASSERT_EQ(VEXTAL_GetPublicIp(addr), 1);
  EXPECT_STREQ(addr, "127.0.0.1");
}

}  // namespace
