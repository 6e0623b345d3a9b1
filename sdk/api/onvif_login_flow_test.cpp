// The flat logins over ONVIF against tools/onvif_sim.py: TALVEX_Login_V30
// with protocol 0 and TALVEX_LoginV2 with the direct types, on each of the
// maker's scope sets and a foreign maker's scopes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "sdk/api/talvex_test_support.h"
#include "sdk/onvif/onvif_sim_test_support.h"

using namespace ns_RirIRE;

namespace {

const char *const kVms = R"({"scopes": [["Fixed", "onvif://www.onvif.org/name/Network_VMS"]]})";

TEST(OnvifLoginFlow, FlatLoginsOnEachScopeSet) {
  onvif_test::OnvifSim sim;
  ASSERT_TRUE(sim.start());
  ASSERT_TRUE(TALVEX_Init());
  const struct {
    const char *config;
    int32_t devType;  // reported by TALVEX_LoginV2
    int32_t error;    // 0: the login succeeds
  } cases[] = {
      {R"({"maker_paths": true, "scope_set": "maker_nvr"})", 101, 0},
      {R"({"maker_paths": true, "scope_set": "maker_ipc"})", 0, 0},
      {"{}", 0, 0},
      {kVms, 0, 20},
  };
  for (const auto &c : cases) {
    sim.reset();
    sim.config(c.config);
    tagTALVEXDevLoginInfoV30 login{};
    std::snprintf(login.szIPAddr, sizeof login.szIPAddr, "127.0.0.1");
    login.dwPort = sim.port;
    std::snprintf(login.szUserName, sizeof login.szUserName, "%s", onvif_test::kSimUser);
    std::snprintf(login.szPassword, sizeof login.szPassword, "%s", onvif_test::kSimPassword);
    login.dwLoginProto = TALVEX_LOGIN_PROTO_ONVIF;
    tagTALVEXLoginLockInfo lock{};
    void *user = TALVEX_Login_V30(&login, &lock);
    if (c.error != 0) {
      EXPECT_EQ(user, nullptr) << c.config;
      EXPECT_EQ(TALVEX_GetLastError(), c.error) << c.config;
    } else {
      ASSERT_NE(user, nullptr) << c.config << " " << TALVEX_GetLastError();
      EXPECT_TRUE(TALVEX_Logout(user));
    }

    for (int32_t type : {TALVEX_LOGIN_DIRECT, TALVEX_LOGIN_DIRECT_V2}) {
      tagTALVEXLoginV2Info v2{};
      v2.dwLoginType = type;
      std::snprintf(v2.szDevIP, sizeof v2.szDevIP, "127.0.0.1");
      std::snprintf(v2.szUserName, sizeof v2.szUserName, "%s", onvif_test::kSimUser);
      std::snprintf(v2.szPassword, sizeof v2.szPassword, "%s", onvif_test::kSimPassword);
      v2.dwDevPort = sim.port;
      void *handle = TALVEX_LoginV2(&v2);
      if (c.error != 0) {
        EXPECT_EQ(handle, nullptr) << c.config << " type " << type;
        EXPECT_EQ(TALVEX_GetLastError(), c.error) << c.config << " type " << type;
        continue;
      }
      ASSERT_NE(handle, nullptr) << c.config << " type " << type << " " << TALVEX_GetLastError();
      EXPECT_EQ(v2.dwDevType, c.devType) << c.config;
      EXPECT_TRUE(TALVEX_Logout(handle));
    }
  }
  EXPECT_TRUE(TALVEX_Cleanup());
}

}  // namespace
