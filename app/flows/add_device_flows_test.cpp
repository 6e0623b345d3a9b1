// Adding a device as a person does it in the program: from the first
// start's prompt to the add screen's address form, against the simulated
// recorder on 127.0.0.1, with what the window says at each step.
#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"

namespace {

using appflow::FlowApp;
using appflow::FlowOptions;
using ns_RirIRE::zeze_test::SimDevice;

FlowOptions returningUser() {
  FlowOptions options;
  options.consented = true;
  return options;
}

class AddDeviceFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    // A recorder of four channels that names the newer SDK.
    sim_.config(R"({"family_state":{"system":{"channels":4,
        "sdk_infos":[{"Type":"SDK3","Version":"2.0.0"}]}}})");
  }
  SimDevice sim_;
};

}  // namespace

TEST_F(AddDeviceFlow, AnEmptyAddressIsRefusedWithAMessageInTheWindow) {
  FlowApp app("an empty address is refused with a message", returningUser());
  ASSERT_TRUE(appflow::openAddressForm(app));
  app.shot("the address form");
  ASSERT_TRUE(app.click("保存"));
  EXPECT_TRUE(app.waitFor("地址不能为空", 5)) << app.screenText();
  app.shot("the message");
}

// The password comes filled in with the devices' factory password, and the
// form says so under it while it holds it.
TEST_F(AddDeviceFlow, TheFilledInPasswordIsSaidToBeTheFactoryOne) {
  FlowApp app("the filled-in password is the factory one", returningUser());
  ASSERT_TRUE(appflow::openAddressForm(app));
  EXPECT_TRUE(app.shows("已填入设备出厂密码，如已修改请重新输入")) << app.screenText();
  ASSERT_TRUE(app.click("显示")) << app.screenText();
  app.pump(0.3);
  app.shot("the factory password said");
  ASSERT_TRUE(app.fill("密码", "admin123")) << app.screenText();
  EXPECT_TRUE(app.waitGone("已填入设备出厂密码，如已修改请重新输入", 5)) << app.screenText();
  app.shot("a password of the user's");
}

TEST_F(AddDeviceFlow, AddARecorderByAddress) {
  FlowApp app("add a recorder by address", returningUser());
  ASSERT_TRUE(appflow::openAddressForm(app));
  ASSERT_TRUE(appflow::fillAddressForm(app, sim_.port, "admin", "admin123"));
  app.shot("the form filled in");
  ASSERT_TRUE(app.click("保存"));
  EXPECT_TRUE(app.waitFor("设备添加成功", 30)) << app.screenText();
  app.shot("added");
}

TEST_F(AddDeviceFlow, AWrongPasswordSaysHowManyTriesAreLeft) {
  FlowApp app("a wrong password says how many tries are left", returningUser());
  ASSERT_TRUE(appflow::openAddressForm(app));
  ASSERT_TRUE(appflow::fillAddressForm(app, sim_.port, "admin", "wrong"));
  ASSERT_TRUE(app.click("保存"));
  EXPECT_TRUE(app.waitFor("您还能输入", 30)) << app.screenText();
  app.shot("the refusal");
}

TEST_F(AddDeviceFlow, ALockedAccountSaysWhenToTryAgain) {
  // An account that locks for ten minutes at its first refusal.
  sim_.config(R"({"login":{"session":1001,"fail_status":11211,"remain_lock_times":1,
      "remain_unlock_time":0,"lock_seconds":600}})");
  FlowApp app("a locked account says when to try again", returningUser());
  ASSERT_TRUE(appflow::openAddressForm(app));
  ASSERT_TRUE(appflow::fillAddressForm(app, sim_.port, "admin", "wrong"));
  ASSERT_TRUE(app.click("保存"));
  EXPECT_TRUE(app.waitFor("秒后再试", 30)) << app.screenText();
  app.shot("the lock");
}

// A recorder listing 5,000 channels, more than the app holds for one
// device: the add is refused with a message that says so, and the device
// is not added.
TEST_F(AddDeviceFlow, AChannelListTooLongForTheAppIsRefusedAsSuch) {
  sim_.config(R"({"family_state":{"system":{"channels":5000,
      "sdk_infos":[{"Type":"SDK3","Version":"2.0.0"}]}}})");
  FlowApp app("a channel list too long for the app is refused", returningUser());
  ASSERT_TRUE(appflow::openAddressForm(app));
  ASSERT_TRUE(appflow::fillAddressForm(app, sim_.port, "admin", "admin123"));
  ASSERT_TRUE(app.click("保存"));
  EXPECT_TRUE(app.waitFor("该设备的通道超过1024个，无法添加", 60)) << app.screenText();
  app.shot("the refusal");
  EXPECT_FALSE(app.shows("未知错误")) << app.screenText();
  EXPECT_FALSE(app.shows("设备添加成功")) << app.screenText();
}

// A device that takes the connection and never answers: the add ends
// within its one deadline and the window names the fault.
TEST(AddDeviceBadPeerFlow, ADeviceThatNeverAnswersSaysTheMessageTimedOut) {
  testsupport::PeerProcess peer;
  ASSERT_TRUE(peer.start(
      {"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/bad_peer.py", "half-open"}));
  const int port = peer.waitPort();
  ASSERT_GT(port, 0) << peer.errors();
  FlowApp app("a device that never answers says the message timed out", returningUser());
  ASSERT_TRUE(appflow::openAddressForm(app));
  ASSERT_TRUE(appflow::fillAddressForm(app, port, "admin", "admin123"));
  ASSERT_TRUE(app.click("保存"));
  EXPECT_TRUE(app.waitFor("消息超时(114)", 25)) << app.screenText();
  // The spinner fades out as the message fades in: the picture is the
  // message alone.
  app.pump(0.6);
  EXPECT_TRUE(app.shows("消息超时(114)")) << app.screenText();
  app.shot("the time-out");
}
