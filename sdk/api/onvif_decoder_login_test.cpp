// A decoder logged in over ONVIF reports its video outputs as its channel
// count through TALVEX_LoginV2, on both direct types.
#include <gtest/gtest.h>

#include <cstdio>

#include "sdk/api/talvex_test_support.h"
#include "sdk/onvif/onvif_sim_test_support.h"

using namespace ns_RirIRE;

namespace {

// Sets up one simulated decoder with three video outputs, then logs in and out once per direct
// type, so both types must give the same answer. TALVEX_LoginV2 writes dwDevType and dwChnNum into
// the struct that carried the address and credentials, which is why the checks read v2 and not the
// handle.
TEST(OnvifDecoderLogin, ChannelCountIsTheVideoOutputCount) {
  onvif_test::OnvifSim sim;
  ASSERT_TRUE(sim.start());
  ASSERT_TRUE(TALVEX_Init());
  sim.config(
      R"({"scopes": [["Fixed", "onvif://www.onvif.org/name/Network_Video_Decoder"]], )"
      R"("video_outputs": [{"token": "VideoOutput_1", "ext": null}, )"
      R"({"token": "VideoOutput_2", "ext": null}, {"token": "VideoOutput_3", "ext": null}]})");
  for (int32_t type : {TALVEX_LOGIN_DIRECT, TALVEX_LOGIN_DIRECT_V2}) {
    // Zeroed on each pass, so the 3 expected in dwChnNum can't be left over from the previous
    // type's login.
    tagTALVEXLoginV2Info v2{};
    v2.dwLoginType = type;
    std::snprintf(v2.szDevIP, sizeof v2.szDevIP, "127.0.0.1");
    std::snprintf(v2.szUserName, sizeof v2.szUserName, "%s", onvif_test::kSimUser);
    std::snprintf(v2.szPassword, sizeof v2.szPassword, "%s", onvif_test::kSimPassword);
    v2.dwDevPort = sim.port;
    void *handle = TALVEX_LoginV2(&v2);
    ASSERT_NE(handle, nullptr) << type << " " << TALVEX_GetLastError();
    EXPECT_EQ(v2.dwDevType, 201) << type;
    EXPECT_EQ(v2.dwChnNum, 3) << type;
    EXPECT_TRUE(TALVEX_Logout(handle));
  }
  EXPECT_TRUE(TALVEX_Cleanup());
}

}  // namespace
