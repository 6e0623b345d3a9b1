// A camera that accepts only HTTP Basic, as its owner meets it: the ZEZE
// simulator set to Basic-only (tools/zeze_sim.py) with GStreamer's RTSP
// server asking Basic for its stream (tools/rtsp_server.py), both on
// 127.0.0.1. The add form says why the password was not sent and what the
// owner can do; the question that sends it anyway names the risk and keeps
// 取消 the default; the device added on the owner's word plays, and the word
// taken back on its edit screen leaves it refused again.
#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"

namespace basic_only_flows {

using appflow::FlowApp;
using appflow::FlowOptions;
using ns_RirIRE::zeze_test::SimDevice;

FlowOptions aReturningOwner() {
  FlowOptions options;
  options.consented = true;
  return options;
}

// The camera's settings: `auth` for its HTTP ("basic": Basic only), one
// channel whose stream is the RTSP server's on `rtspPort`, the newer SDK's
// direct login.
std::string camera(const std::string &auth, int rtspPort) {
  const std::string base = "rtsp://127.0.0.1:" + std::to_string(rtspPort);
  const std::string live = R"({"json":{"Response":{"ResponseCode":0,"StatusCode":0,)"
                           R"("StatusString":"OK","Data":{"URL":")" +
                           base + R"(/h264","LoginName":"admin","PIN":"admin123"}}}})";
  return R"({"auth":")" + auth + R"(","live_rsa":"refuse","stream_base":")" + base +
         R"(","family_state":{"system":{"channels":1,)"
         R"("sdk_infos":[{"Type":"SDK3","Version":"2.0.0"}]}},"routes":{)"
         R"("GET /ZEZE/V1.0/Channels/1/Media/Video/Streams/0/LiveStreamURL":)" +
         live + R"(,"GET /ZEZE/V1.0/Channels/1/Media/Video/Streams/1/LiveStreamURL":)" + live +
         R"(,"GET /ZEZE/V1.0/Channels/System/VideoDetailInfos?Limit=500&Offset=0":)"
         R"({"json":{"Response":{"ResponseCode":0,"StatusCode":0,"StatusString":"OK",)"
         R"("Data":{"Total":1,"Num":1,"VideoDetailInfos":[{"ID":1,"Name":"Basic camera",)"
         R"("Status":1,"StreamNum":2}]}}}}}})";
}

// How many requests reached the camera carrying its password as Basic.
int basicAnswers(SimDevice &sim) {
  int n = 0;
  cJSON *arr = sim.log();
  for (cJSON *e = arr ? arr->child : nullptr; e; e = e->next) {
    const cJSON *auth = cJSON_GetObjectItem(cJSON_GetObjectItem(e, "headers"), "Authorization");
    if (cJSON_IsString(auth) && std::string(auth->valuestring).rfind("Basic ", 0) == 0) ++n;
  }
  cJSON_Delete(arr);
  return n;
}

const std::string kRtspServer = std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py";
const QString kWhy = QString::fromUtf8("密码会以明文发送，已拒绝");
const QString kWayOn = QString::fromUtf8("请在设备上开启Digest认证");

}  // namespace basic_only_flows

TEST(BasicOnlyFlow, ABasicOnlyCameraIsAddedOnTheOwnersWordAndTheWordCanBeTakenBack) {
  using namespace basic_only_flows;
  testsupport::PeerProcess rtsp;
  ASSERT_TRUE(rtsp.start(
      {"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py", "--auth",
       "basic", "--user", "admin", "--password", "admin123", "--pattern", "smpte"}));
  const int rtspPort = rtsp.waitPort();
  ASSERT_GT(rtspPort, 0) << rtsp.errors();
  SimDevice sim;
  ASSERT_TRUE(sim.start());
  sim.config(camera("basic", rtspPort));

  FlowApp app("a Basic-only camera added on the owner's word", aReturningOwner());
  ASSERT_TRUE(appflow::openAddressForm(app));
  ASSERT_TRUE(appflow::fillAddressForm(app, sim.port, "admin", "admin123"));
  ASSERT_TRUE(app.click("开始预览"));
  // Refused on the form itself, with why and what to do, long after any
  // passing note; the password never went.
  ASSERT_TRUE(app.waitFor(kWayOn, 60)) << app.screenText();
  app.pump(5);
  EXPECT_TRUE(app.shows(kWhy)) << app.screenText();
  EXPECT_TRUE(app.shows("开始预览")) << app.screenText();
  EXPECT_EQ(appflow::textsCutOff(app.seen(), app.window()), "");
  app.shot("refused on the form");
  EXPECT_EQ(basicAnswers(sim), 0);

  // The question names the risk; 取消 keeps the device refused.
  ASSERT_TRUE(app.click("明文发送密码")) << app.screenText();
  ASSERT_TRUE(app.waitFor("以明文发送密码？", 10)) << app.screenText();
  EXPECT_TRUE(app.shows("不加密")) << app.screenText();
  app.shot("the question");
  ASSERT_TRUE(app.click("取消"));
  ASSERT_TRUE(app.waitGone("以明文发送密码？", 10)) << app.screenText();
  app.pump(2);
  EXPECT_TRUE(app.shows(kWayOn)) << app.screenText();
  EXPECT_EQ(basicAnswers(sim), 0);

  // The confirm adds it, and its stream (Basic as well) plays.
  ASSERT_TRUE(app.click("明文发送密码")) << app.screenText();
  ASSERT_TRUE(app.waitFor("以明文发送密码？", 10)) << app.screenText();
  ASSERT_TRUE(app.click("仍然发送"));
  EXPECT_TRUE(appflow::waitForPictures(app, 1, 90)) << app.screenText();
  app.shot("playing");
  EXPECT_GT(basicAnswers(sim), 0);

  // The word shows on the device's edit screen; taken back and saved, the
  // device is refused again, there, with the way on.
  ASSERT_TRUE(appflow::openSectionByKitMenuButton(app, "设备管理"));
  ASSERT_TRUE(app.waitFor("共1台，在线1台", 15)) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("QPushButton", "dmMoreButton"); }, 10));
  ASSERT_TRUE(app.clickIcon("QPushButton", "dmMoreButton")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "编辑")) << app.screenText();
  ASSERT_TRUE(app.click("编辑"));
  ASSERT_TRUE(app.waitFor("修改设备", 10)) << app.screenText();
  ASSERT_TRUE(app.waitFor("允许以明文发送密码", 10)) << app.screenText();
  app.shot("the word on the edit screen");
  ASSERT_TRUE(app.click("允许以明文发送密码（Basic，不加密）"));
  ASSERT_TRUE(app.click("保存"));
  EXPECT_TRUE(app.waitFor(kWayOn, 30)) << app.screenText();
  EXPECT_TRUE(app.shows("修改设备")) << app.screenText();
  // From the refusal on, nothing of the device carries the password in clear.
  const int refusedAt = basicAnswers(sim);
  app.pump(5);
  app.shot("refused again");
  EXPECT_EQ(basicAnswers(sim), refusedAt);
  EXPECT_FALSE(app.shows("设备添加成功")) << app.screenText();
}

// Behind a recorder that speaks Digest, a camera's RTSP server that asks
// only Basic: the pane says why it does not play and its button leads to the
// owner's question (not a 重试 that can only fail again); 取消 leaves it
// refused, the confirm plays it, and the recorder's own HTTP stays Digest.
TEST(BasicOnlyFlow, APaneRefusedByABasicOnlyStreamAsksItsOwner) {
  using namespace basic_only_flows;
  testsupport::PeerProcess rtsp;
  ASSERT_TRUE(rtsp.start({"/usr/bin/python3", kRtspServer, "--auth", "basic", "--user", "admin",
                          "--password", "admin123", "--pattern", "smpte"}));
  const int rtspPort = rtsp.waitPort();
  ASSERT_GT(rtspPort, 0) << rtsp.errors();
  SimDevice sim;
  ASSERT_TRUE(sim.start());
  sim.config(camera("digest", rtspPort));

  FlowApp app("a pane refused by a Basic-only stream asks its owner", aReturningOwner());
  ASSERT_TRUE(appflow::openAddressForm(app));
  ASSERT_TRUE(appflow::fillAddressForm(app, sim.port, "admin", "admin123"));
  ASSERT_TRUE(app.click("开始预览"));
  // The recorder is added (Digest); its camera's stream is refused, and the
  // pane says so, with the way on in place of 重试.
  ASSERT_TRUE(app.waitFor(kWhy, 60)) << app.screenText();
  ASSERT_TRUE(app.waitFor("明文发送密码", 10)) << app.screenText();
  app.pump(3);
  EXPECT_FALSE(app.shows("重试")) << app.screenText();
  EXPECT_EQ(appflow::textsCutOff(app.seen(), app.window()), "");
  app.shot("the pane refused");

  ASSERT_TRUE(app.click("明文发送密码")) << app.screenText();
  ASSERT_TRUE(app.waitFor("以明文发送密码？", 10)) << app.screenText();
  EXPECT_TRUE(app.shows("开启Digest认证")) << app.screenText();
  app.shot("the question over the pane");
  ASSERT_TRUE(app.click("取消"));
  ASSERT_TRUE(app.waitGone("以明文发送密码？", 10)) << app.screenText();
  app.pump(3);
  EXPECT_TRUE(app.shows(kWhy)) << app.screenText();

  ASSERT_TRUE(app.click("明文发送密码")) << app.screenText();
  ASSERT_TRUE(app.waitFor("以明文发送密码？", 10)) << app.screenText();
  ASSERT_TRUE(app.click("仍然发送"));
  EXPECT_TRUE(appflow::waitForPictures(app, 1, 90)) << app.screenText();
  app.shot("the pane plays");
  // The recorder itself was never answered with Basic.
  EXPECT_EQ(basicAnswers(sim), 0);
}

// The same refusal in a landscape window: the form says why and what to do
// whole, and the question comes over it with 取消 the default (Enter keeps
// the device refused).
TEST(BasicOnlyFlow, TheRefusalAndTheQuestionInALandscapeWindow) {
  using namespace basic_only_flows;
  SimDevice sim;
  ASSERT_TRUE(sim.start());
  sim.config(camera("basic", 9));
  FlowOptions options = aReturningOwner();
  options.args.insert(options.args.end(), {"--window", "1280x712"});
  FlowApp app("a Basic-only camera refused in a landscape window", options);
  ASSERT_TRUE(appflow::openAddressForm(app));
  ASSERT_TRUE(appflow::fillAddressForm(app, sim.port, "admin", "admin123"));
  ASSERT_TRUE(app.click("保存"));
  ASSERT_TRUE(app.waitFor(kWayOn, 60)) << app.screenText();
  EXPECT_TRUE(app.shows(kWhy)) << app.screenText();
  EXPECT_EQ(appflow::textsCutOff(app.seen(), app.window()), "");
  app.shot("refused on the form");
  ASSERT_TRUE(app.click("明文发送密码")) << app.screenText();
  ASSERT_TRUE(app.waitFor("以明文发送密码？", 10)) << app.screenText();
  app.shot("the question");
  app.key(Qt::Key_Return);
  ASSERT_TRUE(app.waitGone("以明文发送密码？", 10)) << app.screenText();
  app.pump(2);
  EXPECT_TRUE(app.shows(kWayOn)) << app.screenText();
  EXPECT_FALSE(app.shows("设备添加成功")) << app.screenText();
  EXPECT_EQ(basicAnswers(sim), 0);
}
