// The address, search and PTZ functions on a handle from a real login: the
// SDK is started, logs in to the simulated device, is used and logged out.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "sdk/api/talvex_test_support.h"

using namespace ns_RirIRE;
using namespace ns_RirIRE::talvex_test;

namespace {

TEST(Flat2LoginFlow, HandleFromLoginServesUntilLogout) {
  zeze_test::SimDevice sim;
  ASSERT_TRUE(sim.start());
  ASSERT_TRUE(TALVEX_Init());
  void *user = talvex_test::LoginZezeRecorder(sim);
  ASSERT_NE(user, nullptr);

  tagTALVEXStreamUrlInfo info{};
  info.udwChannelID = 2;
  info.bReplay = true;
  info.tBeginTime = 10;
  info.tEndTime = 20;
  char url[260] = {};
  ASSERT_TRUE(TALVEX_StitchingStreamUrl(user, &info, url)) << TALVEX_GetLastError();
  // A login by address is login mode 1: the typed replay pattern.
  EXPECT_STREQ(url, "rtsp://127.0.0.1:554/c2/b10/e20/type0/and/s0/replay/");

  tagTALVEXFileFindCond cond{};
  cond.udwChannelID = 1;
  EXPECT_EQ(TALVEX_FindFile(user, &cond), nullptr);
  EXPECT_EQ(TALVEX_GetLastError(), 10806);
  sim.config(R"({"records": [{"FileName": "a", "Begin": 1, "End": 2, "RecordType": 8}]})");
  void *find = TALVEX_FindFile(user, &cond);
  ASSERT_NE(find, nullptr) << TALVEX_GetLastError();
  EXPECT_TRUE(TALVEX_PTZControl_Other(user, 1, 0x901, 0)) << TALVEX_GetLastError();

  EXPECT_TRUE(TALVEX_Logout(user));
  EXPECT_FALSE(TALVEX_StitchingStreamUrl(user, &info, url));
  EXPECT_EQ(TALVEX_GetLastError(), 101200);
  tagTALVEXFindData data{};
  EXPECT_FALSE(TALVEX_FindNextFile(find, &data));
  EXPECT_EQ(TALVEX_GetLastError(), 101200);
  EXPECT_FALSE(TALVEX_FindClose(find));
  EXPECT_EQ(TALVEX_GetLastError(), 101200);
  EXPECT_TRUE(TALVEX_Cleanup());
}

}  // namespace
