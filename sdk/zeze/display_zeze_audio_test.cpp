// Pane audio outputs through the ZEZE device's slots against the simulated
// decoder: paths, bodies, the list's count and capacity.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "sdk/records/talvex_display_records.h"
#include "sdk/records/talvex_platform_wall_records.h"
#include "sdk/zeze/display_zeze_test_support.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

class DisplayAudio : public zeze_test::DisplayTest {};

TEST_F(DisplayAudio, PaneAndWall) {
  tagTALVEXXWDisplayerID pane{1, 2, 3};
  tagTALVEXXWAudioOutputInfo out{4, 60, 0};
  uint32_t change = 0;
  ASSERT_EQ(dev().setAudioOutputInfo(&pane, &out, &change), 0);
  EXPECT_EQ(lastRequest(),
            "PUT /ZEZE/V1.0/System/Displayer/TVWalls/1/Scenes/Windows/2/Panes/3/"
            R"(AudioOutput {"ID":4,"Volum":60,"IsMute":0})");
  EXPECT_EQ(change, 101u);
  tagTALVEXXWAudioOutputInfo back{};
  ASSERT_EQ(dev().getAudioOutputInfo(&pane, &back), 0);
  EXPECT_EQ(lastRequest(),
            "GET /ZEZE/V1.0/System/Displayer/TVWalls/1/Scenes/Windows/2/Panes/3/AudioOutput ");
  EXPECT_EQ(back.udwVolum, 60u);

  auto list = std::make_unique<tagTALVEXXWWindowAudioOutputList>();
  *list = {};
  ASSERT_EQ(dev().getAudioOutputList(1, list.get()), 0);
  EXPECT_EQ(list->udwNum, 1u);
  EXPECT_EQ(list->astWindowAudioOutputList[0].udwPaneID, 3u);
  EXPECT_EQ(list->astWindowAudioOutputList[0].stAudioOutputInfo.udwID, 4u);

  list->udwNum = 2;
  list->astWindowAudioOutputList[1] = {2, 4, {5, 10, 1}};
  ASSERT_EQ(dev().setAudioOutputList(1, list.get(), &change), 0);
  cJSON *body = lastBody();
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(body, "WindowAudioOutputList")), 2);
  cJSON_Delete(body);
  // A count past the record's array sends what the array holds.
  list->udwNum = 1000;
  ASSERT_EQ(dev().setAudioOutputList(1, list.get(), &change), 0);
  body = lastBody();
  EXPECT_EQ(cJSON_GetObjectItem(body, "Num")->valueint, TALVEX_XW_AUDIO_OUTPUT_MAX);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(body, "WindowAudioOutputList")),
            TALVEX_XW_AUDIO_OUTPUT_MAX);
  cJSON_Delete(body);

  ASSERT_EQ(dev().deleteAudioOutputInfo(&pane, &out, &change), 0);
  EXPECT_EQ(lastRequest(),
            "DELETE /ZEZE/V1.0/System/Displayer/TVWalls/1/Scenes/Windows/2/Panes/3/"
            R"(AudioOutput {"ID":4,"Volum":60,"IsMute":0})");
  EXPECT_EQ(dev().getAudioOutputInfo(&pane, &back), 40004);
}

TEST_F(DisplayAudio, ListReplies) {
  std::string big = R"({"Num":300,"WindowAudioOutputList":[)";
  for (int i = 0; i < 300; ++i)
    big += std::string(i ? "," : "") + R"({"PaneID":)" + std::to_string(i) + "}";
  big += "]}";
  struct Case {
    std::string data;
    uint32_t numBefore;
    int rc;
    uint32_t num;
    uint32_t filled;
  };
  const Case cases[] = {
      {R"({"Num":0,"WindowAudioOutputList":[{"PaneID":1}]})", 7, 205, 0, 0},
      {R"({"WindowAudioOutputList":[{"PaneID":1}]})", 0, 205, 0, 0},
      {R"({"Num":3,"WindowAudioOutputList":[{"PaneID":1},{"PaneID":2}]})", 0, 0, 3, 2},
      {R"({"Num":2,"WindowAudioOutputList":[{"PaneID":1},{"PaneID":2},{"PaneID":3}]})", 0, 0, 2, 2},
      {R"({"Num":4})", 0, 0, 4, 0},
      {big, 0, 0, 300, TALVEX_XW_AUDIO_OUTPUT_MAX},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.data.substr(0, 60));
    model(R"("canned":)" + c.data);
    auto list = std::make_unique<tagTALVEXXWWindowAudioOutputList>();
    *list = {};
    for (auto &e : list->astWindowAudioOutputList) e.udwPaneID = 9999;
    list->udwNum = c.numBefore;
    EXPECT_EQ(logged([&] { return dev().getAudioOutputList(1, list.get()); }), c.rc);
    EXPECT_EQ(list->udwNum, c.num);
    uint32_t filled = 0;
    for (const auto &e : list->astWindowAudioOutputList) filled += e.udwPaneID != 9999;
    EXPECT_EQ(filled, c.filled);
    if (c.rc == 205) {
      EXPECT_TRUE(inLog("getAudioOutputList faild, no result, "));
    }
  }
}

// The platform's delete of several pane outputs speaks the display family's
// list and sends at most the entries its array holds.
TEST_F(DisplayAudio, PlatformListDelete) {
  auto list = std::make_unique<tagTALVEXXWWindowAudioOutputList>();
  *list = {};
  list->udwNum = 2;
  list->astWindowAudioOutputList[0] = {2, 3, {4, 60, 0}};
  list->astWindowAudioOutputList[1] = {2, 4, {5, 10, 1}};
  uint32_t change = 0;
  ASSERT_EQ(dev().setAudioOutputList(1, list.get(), &change), 0);

  auto gone = std::make_unique<tagstTALVEXXWAudioOutputList>();
  *gone = {};
  gone->udwNum = 1;
  gone->astWindowAudioOutputList[0] = {2, 4, {5, 10, 1}};
  ASSERT_EQ(dev().deleteAudioOutputList(1, gone.get(), &change), 0);
  EXPECT_EQ(lastRequest(),
            "DELETE /ZEZE/V1.0/System/Displayer/TVWalls/1/Scenes/AudioOutputs "
            R"({"Num":1,"WindowAudioOutputList":[{"WindowID":2,"PaneID":4,)"
            R"("AudioOutputInfo":{"ID":5,"Volum":10,"IsMute":1}}]})");
  EXPECT_EQ(change, 102u);
  *list = {};
  ASSERT_EQ(dev().getAudioOutputList(1, list.get()), 0);
  ASSERT_EQ(list->udwNum, 1u);
  EXPECT_EQ(list->astWindowAudioOutputList[0].udwPaneID, 3u);

  gone->udwNum = 0;
  ASSERT_EQ(dev().deleteAudioOutputList(1, gone.get(), &change), 0);
  EXPECT_EQ(lastRequest(),
            "DELETE /ZEZE/V1.0/System/Displayer/TVWalls/1/Scenes/AudioOutputs "
            R"({"Num":0,"WindowAudioOutputList":[]})");
  // A count past the array sends what the array holds.
  gone->udwNum = 1000;
  ASSERT_EQ(dev().deleteAudioOutputList(1, gone.get(), &change), 0);
  cJSON *body = lastBody();
  EXPECT_EQ(cJSON_GetObjectItem(body, "Num")->valueint, TALVEX_XW_AUDIO_OUTPUT_MAX);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(body, "WindowAudioOutputList")),
            TALVEX_XW_AUDIO_OUTPUT_MAX);
  cJSON_Delete(body);
  // A failure leaves the change counter alone.
  knobs(R"("status":60005)");
  change = 7;
  EXPECT_EQ(dev().deleteAudioOutputList(1, gone.get(), &change), 60005);
  EXPECT_EQ(change, 7u);
  EXPECT_EQ(dev().deleteAudioOutputList(1, nullptr, &change), 102);
  EXPECT_EQ(dev().deleteAudioOutputList(1, gone.get(), nullptr), 102);
}

}  // namespace
}  // namespace ns_RirIRE
