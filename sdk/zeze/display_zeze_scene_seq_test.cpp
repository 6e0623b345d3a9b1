// Sequences bound to a wall's scenes through the ZEZE device's slots against
// the simulated decoder: the binding's body and its bound window list, the
// IDs and change counters read back, play and interval, and the codes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "sdk/records/talvex_video_wall_device_records.h"
#include "sdk/zeze/display_zeze_device_test_support.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

const std::string kWall = "/ZEZE/V1.0/System/Displayer/TVWalls/7/Scenes";

class SceneSequences : public zeze_test::DisplayDeviceTest {};

std::unique_ptr<tagTALVEXXWSceneSequenceInfo> binding(uint32_t windows) {
  auto r = std::make_unique<tagTALVEXXWSceneSequenceInfo>();
  r->udwID = 0;
  r->udwSequenceResID = 12;
  r->udwInterval = 30;
  r->udwStatus = 1;
  r->udwWinNum = windows;
  for (uint32_t i = 0; i < TALVEX_XW_SCENE_SEQ_WINDOW_MAX; ++i) r->audwWindowList[i] = 5 + i;
  return r;
}

TEST_F(SceneSequences, BindPlayAndDelete) {
  auto three = binding(3);
  uint32_t lastChange = 0;
  ASSERT_EQ(dev().bindXWSeqResToScene(7, three.get(), &lastChange), 0);
  EXPECT_EQ(lastRequest(),
            "POST " + kWall +
                R"(/Sequence {"SequenceResID":12,"Interval":30,"Status":1,"WinNum":3,)"
                R"("WindowList":[5,6,7]})");
  EXPECT_EQ(three->udwID, 30u);
  EXPECT_EQ(lastChange, 501u);

  // A count above the record's 288 IDs goes out as it stands, with the IDs
  // the record holds and none from beyond it.
  auto many = binding(1000);
  ASSERT_EQ(dev().bindXWSeqResToScene(7, many.get(), &lastChange), 0);
  zeze_test::Seen seen;
  probe_.last(seen);
  EXPECT_EQ(cJSON_GetObjectItem(seen.doc, "WinNum")->valueint, 1000);
  const cJSON *list = cJSON_GetObjectItem(seen.doc, "WindowList");
  ASSERT_EQ(cJSON_GetArraySize(list), TALVEX_XW_SCENE_SEQ_WINDOW_MAX);
  EXPECT_EQ(cJSON_GetArrayItem(list, 287)->valueint, 5 + 287);
  EXPECT_EQ(seen.members(), "SequenceResID,Interval,Status,WinNum,WindowList");

  auto none = binding(0);
  none->udwID = 30;
  ASSERT_EQ(dev().modifyXWSeqResToScene(7, none.get(), &lastChange), 0);
  EXPECT_EQ(lastRequest(),
            "PUT " + kWall +
                R"(/Sequence/30 {"SequenceResID":12,"Interval":30,"Status":1,"WinNum":0,)"
                R"("WindowList":[]})");
  EXPECT_EQ(lastChange, 503u);

  tagTALVEXXWSceneSequenceCtrl play{30, 2};
  ASSERT_EQ(dev().ctrlXWSequencePlay(7, &play), 0);
  EXPECT_EQ(lastRequest(), "PUT " + kWall + R"(/SequenceCtrl/30 {"Operation":2})");
  EXPECT_EQ(stateOf("plays"), R"({"7/30":2})");

  tagTALVEXXWSceneSequenceInterval interval{30, 45};
  ASSERT_EQ(dev().setXWSeqPlayIntervalInfo(7, &interval), 0);
  EXPECT_EQ(lastRequest(), "PUT " + kWall + R"(/SequenceIntervalCtrl/30 {"SequenceInterval":45})");
  interval.udwSequenceInterval = 0;
  ASSERT_EQ(dev().getXWSeqPlayIntervalInfo(7, &interval), 0);
  EXPECT_EQ(lastRequest(), "GET " + kWall + "/SequenceIntervalCtrl/30 ");
  EXPECT_EQ(interval.udwSequenceInterval, 45u);

  ASSERT_EQ(dev().deleteXWSeqResToScene(7, 30, &lastChange), 0);
  EXPECT_EQ(lastRequest(), "DELETE " + kWall + "/Sequence/30 ");
  EXPECT_EQ(lastChange, 504u);
  const std::string left = stateOf("bindings");
  EXPECT_EQ(left.find("7/30"), std::string::npos);
  EXPECT_NE(left.find(R"("7/31":{"SequenceResID":12)"), std::string::npos);
}

TEST_F(SceneSequences, FailuresLeaveTheRecords) {
  auto one = binding(1);
  one->udwID = 99;
  uint32_t lastChange = 8;
  tagTALVEXXWSceneSequenceInterval interval{99, 3};
  tagTALVEXXWSceneSequenceCtrl play{99, 1};
  struct Op {
    const char *name;
    std::function<int()> call;
  } ops[] = {
      {"modifyXWSeqResToScene",
       [&] { return dev().modifyXWSeqResToScene(7, one.get(), &lastChange); }},
      {"deleteXWSeqResToScene", [&] { return dev().deleteXWSeqResToScene(7, 99, &lastChange); }},
      {"ctrlXWSequencePlay", [&] { return dev().ctrlXWSequencePlay(7, &play); }},
      {"getXWSeqPlayIntervalInfo", [&] { return dev().getXWSeqPlayIntervalInfo(7, &interval); }},
      {"setXWSeqPlayIntervalInfo", [&] { return dev().setXWSeqPlayIntervalInfo(7, &interval); }},
  };
  // The simulated device knows no binding 99.
  for (const Op &op : ops) {
    SCOPED_TRACE(op.name);
    expectLogged(op.call, 40004,
                 (std::string("(") + op.name + ") operation fail, retcode : 40004").c_str());
  }
  knobs(R"("status":60005)");
  expectLogged([&] { return dev().bindXWSeqResToScene(7, one.get(), &lastChange); }, 60005,
               "(bindXWSeqResToScene) operation fail, retcode : 60005");
  EXPECT_EQ(lastChange, 8u);
  EXPECT_EQ(one->udwID, 99u);
  EXPECT_EQ(interval.udwSequenceInterval, 3u);
  // A reply without the members read leaves them; the result is 0.
  knobs(R"("missing":["ID","LastChange"])");
  ASSERT_EQ(dev().bindXWSeqResToScene(7, one.get(), &lastChange), 0);
  EXPECT_EQ(lastChange, 8u);
  EXPECT_EQ(one->udwID, 99u);

  const size_t before = sim_.requestCount();
  EXPECT_EQ(dev().bindXWSeqResToScene(7, nullptr, &lastChange), 102);
  EXPECT_EQ(dev().bindXWSeqResToScene(7, one.get(), nullptr), 102);
  EXPECT_EQ(dev().modifyXWSeqResToScene(7, nullptr, &lastChange), 102);
  EXPECT_EQ(dev().deleteXWSeqResToScene(7, 1, nullptr), 102);
  EXPECT_EQ(dev().ctrlXWSequencePlay(7, nullptr), 102);
  EXPECT_EQ(dev().getXWSeqPlayIntervalInfo(7, nullptr), 102);
  EXPECT_EQ(dev().setXWSeqPlayIntervalInfo(7, nullptr), 102);
  EXPECT_EQ(sim_.requestCount(), before);
}

}  // namespace
}  // namespace ns_RirIRE
