// Passive decode through the ZEZE device's slots against the simulated
// decoder: the pane is started and stopped there, the sessions are kept by
// task number, and the data channel is the SDK's stand-in.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sdk/records/talvex_display_records.h"
#include "sdk/zeze/display_zeze_test_support.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

class PassiveDecode : public zeze_test::DisplayTest {
 protected:
  tagTALVEXXWStreamInfo stream(const char *url, uint32_t urlMode) {
    tagTALVEXXWStreamInfo s{};
    std::strcpy(s.stVideoInSource.szURL, url);
    s.stVideoInSource.udwTransMode = 1;
    s.udwURLMode = urlMode;
    return s;
  }
};

TEST_F(PassiveDecode, StartSendStop) {
  tagTALVEXXWDisplayerID pane{1, 2, 3};
  tagTALVEXXWStreamInfo s = stream("192.0.2.7:9000", 1);
  uint32_t task = 0;
  ASSERT_EQ(dev().startPassiveDecode(&pane, &s, &task), 0);
  EXPECT_EQ(task, 17u);
  EXPECT_NE(modelOf("tasks").find(R"("17")"), std::string::npos);
  uint8_t bytes[4] = {1, 2, 3, 4};
  tagTALVEXXWPassiveData data{1, sizeof bytes, bytes};
  EXPECT_EQ(dev().sendPassiveData(task, &data), 0);
  EXPECT_EQ(dev().sendPassiveData(task + 1, &data), -1);
  ASSERT_EQ(dev().stopPassiveDecode(task), 0);
  EXPECT_EQ(lastRequest(),
            "PUT /ZEZE/V1.0/System/Displayer/TVWalls/1/Scenes/Windows/2/Panes/3/"
            R"(StopLive {"TaskNo":17})");
  EXPECT_EQ(modelOf("tasks"), "{}");
  EXPECT_EQ(dev().sendPassiveData(task, &data), -1);
  EXPECT_EQ(logged([&] { return dev().stopPassiveDecode(task); }), -1);
  EXPECT_TRUE(inLog("Stop passive decode fail, Not find ID info. taskno:17"));
}

TEST_F(PassiveDecode, EdgeCases) {
  tagTALVEXXWDisplayerID pane{1, 2, 3};
  uint32_t task = 0;
  // The live start refuses a local stream without a port: nothing is kept.
  tagTALVEXXWStreamInfo noPort = stream("nocolon", 1);
  EXPECT_EQ(logged([&] { return dev().startPassiveDecode(&pane, &noPort, &task); }), 102);
  EXPECT_TRUE(inLog("start XW RealPlay fail, retcode : 102, IP : 127.0.0.1"));
  EXPECT_EQ(modelOf("tasks").find(R"("17")"), std::string::npos);

  // A start the decoder takes, with an address that has no port: the pane
  // is recorded, the channel is not, and a stop ends with the missing
  // channel without stopping the pane.
  tagTALVEXXWStreamInfo plain = stream("nocolon", 0);
  EXPECT_EQ(logged([&] { return dev().startPassiveDecode(&pane, &plain, &task); }), 102);
  EXPECT_TRUE(inLog("startXWRealPlay: szRealplayURL"));
  EXPECT_EQ(task, 17u);
  EXPECT_EQ(logged([&] { return dev().stopPassiveDecode(task); }), -1);
  EXPECT_TRUE(inLog("Stop passive decode fail, Not find socket info. taskno:17"));
  EXPECT_NE(modelOf("tasks").find(R"("17")"), std::string::npos);

  // The decoder refuses the start: its code, nothing recorded.
  knobs(R"("status":40010)");
  tagTALVEXXWStreamInfo ok = stream("192.0.2.7:9000", 1);
  EXPECT_EQ(dev().startPassiveDecode(&pane, &ok, &task), 40010);
  knobs(R"("status":null)");
  EXPECT_EQ(dev().stopPassiveDecode(task), -1);

  // A stop the decoder refuses still ends the session here.
  ASSERT_EQ(dev().startPassiveDecode(&pane, &ok, &task), 0);
  model(R"("tasks":{})");
  EXPECT_EQ(logged([&] { return dev().stopPassiveDecode(task); }), 0);
  EXPECT_TRUE(inLog("Stop passive decode fail, iRet:40004"));
  EXPECT_EQ(dev().stopPassiveDecode(task), -1);
}

}  // namespace
}  // namespace ns_RirIRE
