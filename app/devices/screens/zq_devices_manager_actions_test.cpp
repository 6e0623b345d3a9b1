/*
 * Drives the action list through a whole manager screen and checks what ends up on top of the
 * navigation stack. A test usually sets the fixture's fields (devices, channels, query answers,
 * network state), taps a row through one helper, then reads the pushed screen and the input it was
 * opened with. Actions that query in the background need pumpFor, since their answers cross a
 * worker and the main queue. The live tests look at the side menu's content instead, because live
 * view replaces it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/devices/screens/zq_devices_manager_test_support.h"
#include "app/devices/zq_device_manager_list_rows.h"
#include "app/kit/zq_screen_inputs_live.h"

namespace {

using namespace devices_manager_test;
namespace rows = zq_device_manager_list;

// Opens the device's action list and taps the row.
class ActionsTest : public ManagerTest {
 protected:
  // Leaves the table with this one device, so index 0 below is always it. A manager already open
  // is reused, which lets a test tap twice on the same screen.
  void tap(const Device &device, int row) {
    devices = {device};
    if (!manager) open();
    manager->reloadTable();
    manager->JustNowRemoveDeviceManagerListView();  // the flows close it themselves
    manager->showListClickAction(0);
    // A failed assertion leaves only this helper, not the test that called it.
    ASSERT_TRUE(manager->actionList().deviceManagerView);
    manager->actionList().deviceManagerView->tapRow(row);
    pump();
  }
  Device pushedDevice() { return openedDevice(top()); }
};

TEST_F(ActionsTest, EachActionPushesItsScreenWithItsInputsOrNothing) {
  Device lanCamera = makeDevice(Kind::Lan, 0, "Lan cam");
  Device cloudCamera = makeDevice(Kind::Cloud, 0, "Cloud cam");
  Device cloudNvr = makeDevice(Kind::Cloud, 1, "Cloud nvr");
  Device cloudVms = makeDevice(Kind::Cloud, 2, "Cloud vms");
  Device offline = makeDevice(Kind::Cloud, 1, "Offline", false);
  // One case: the device, the row tapped and the expected screen. `input` may be empty, and then
  // the loop skips that check.
  struct Case {
    const char *name;
    Device device;
    int row;
    const char *pushed;  // nullptr: nothing
    // The input the screen was opened with, beside the device.
    std::function<bool(const platform::ui::ViewController *)> input;
  };
  auto shareTarget = [](ZQShareTarget target) {
    return [target](const platform::ui::ViewController *s) {
      const auto *in = zqInputOf<ZQShareDeviceInput>(s);
      return in && in->mode == ZQShareMode::New && in->target == target;
    };
  };
  auto upgradeOpening = [](ZQUpgradeOpening opening) {
    return [opening](const platform::ui::ViewController *s) {
      // The recorder and camera upgrades use different input types, so both are tried.
      if (const auto *in = zqInputOf<ZQUpgradeInput>(s)) return in->opening == opening;
      const auto *in = zqInputOf<ZQUpgradeVersionInput>(s);
      return in && in->opening == opening;
    };
  };
  // The recorder type picks the screen: 0 is a camera, 1 a recorder, 2 a platform. Sharing or
  // upgrading a LAN device closes the list and pushes nothing, whereas diagnosis works for a LAN
  // camera.
  const Case cases[] = {
      {"edit lan", lanCamera, rows::kEdit, "ZQModifyLocalDeviceViewController", nullptr},
      {"edit cloud", cloudNvr, rows::kEdit, "ZQModifyCloudDeviceViewController", nullptr},
      {"share recorder", cloudNvr, rows::kShare, "ZQShareChannelsChooseViewController", nullptr},
      {"share platform", cloudVms, rows::kShare, "ZQShareDeviceViewController",
       shareTarget(ZQShareTarget::Platform)},
      {"share camera", cloudCamera, rows::kShare, "ZQShareDeviceViewController",
       shareTarget(ZQShareTarget::Device)},
      {"share lan", lanCamera, rows::kShare, nullptr, nullptr},
      {"upgrade recorder", cloudNvr, rows::kUpgrade, "ZQUpgradeViewController",
       upgradeOpening(ZQUpgradeOpening::Recorder)},
      {"upgrade camera", cloudCamera, rows::kUpgrade, "ZQUpgradeVersionViewController",
       upgradeOpening(ZQUpgradeOpening::Camera)},
      {"upgrade lan", lanCamera, rows::kUpgrade, nullptr, nullptr},
      {"upgrade offline", offline, rows::kUpgrade, nullptr, nullptr},
      {"diagnosis recorder", cloudNvr, rows::kDiagnosisExport, "ZQDeviceListViewController",
       nullptr},
      {"diagnosis camera", lanCamera, rows::kDiagnosisExport, "ZQDiagnosisExportViewController",
       nullptr},
      {"diagnosis offline", offline, rows::kDiagnosisExport, nullptr, nullptr},
  };
  for (const Case &c : cases) {
    presenter->clear();
    // Opened anew for each case, so that the screen pushed by the previous one isn't on top.
    open();
    tap(c.device, c.row);
    EXPECT_FALSE(manager->actionList().deviceManagerView) << c.name << ": the list closes";
    if (!c.pushed) {
      EXPECT_EQ(top(), manager) << c.name;
      continue;
    }
    ASSERT_NE(top(), manager) << c.name;
    EXPECT_EQ(top()->identifier(), c.pushed) << c.name;
    // Sharing a recorder opens with a different input type, which the shareTarget check can't
    // read.
    if (c.row == rows::kShare && c.device == cloudNvr) {
      EXPECT_TRUE(zqInputOf<ZQShareChannelsChooseInput>(top())) << c.name;
    }
    EXPECT_EQ(pushedDevice(), c.device) << c.name;
    if (c.input) {
      EXPECT_TRUE(c.input(top())) << c.name;
    }
  }
  // The table only shows that nothing was pushed for an offline device; this repeats one case to
  // see the toast. Clearing first makes it the only one recorded.
  presenter->clear();
  open();
  tap(offline, rows::kUpgrade);
  EXPECT_EQ(toasts(), std::vector<std::string>{"请确认设备是否正常在线"});
}

TEST_F(ActionsTest, LiveHandsTheCollectedChannelsToTheLiveScreenAfterTheJump) {
  Device nvr = makeDevice(Kind::Lan, 1, "Yard");
  // Three channels are stored, and the second differs in its last argument, which keeps it out of
  // the live list: channels 1 and 3 remain, so index 1 of the result is channel 3.
  channels[nvr->deviceId()] = {makeChannel(nvr, 1, true, 1, 1), makeChannel(nvr, 2, true, 1, 4),
                               makeChannel(nvr, 3, true, 1, 1)};
  platform::ui::ViewController *handedTo = nullptr;
  Channels handed;
  bool contentReplaced = false;
  Manager::setLiveChannelsHandOff([&](platform::ui::ViewController *live, const Channels &list) {
    // Read inside the callback, since the point is the state at the moment of the hand-off, not
    // after the tap.
    contentReplaced = menu->contentViewController() != nav;
    handedTo = live;
    handed = list;
  });
  tap(nvr, rows::kLive);
  EXPECT_TRUE(contentReplaced) << "the channels come after the jump";
  ASSERT_TRUE(handedTo);
  auto *section = dynamic_cast<platform::ui::NavigationController *>(menu->contentViewController());
  ASSERT_TRUE(section);
  EXPECT_EQ(section->identifier(), "LiveNavigationController");
  EXPECT_EQ(handedTo, section->viewControllers().first());
  ASSERT_EQ(handed.size(), 2u);
  EXPECT_EQ(handed[1]->channelDetailInfo()->channelIndex(), 3);
  EXPECT_EQ(store.currentIdentifier.value_or(""), "LiveNavigationController");
}

TEST_F(ActionsTest, LiveWithoutTheLiveScreensHandsTheChannelsAsTheLiveScreensInput) {
  Device nvr = makeDevice(Kind::Lan, 1, "Yard");
  channels[nvr->deviceId()] = {makeChannel(nvr, 1, true, 1, 1), makeChannel(nvr, 2, true, 1, 4),
                               makeChannel(nvr, 3, true, 1, 1)};
  // No hand-off is set in this test, so the panel falls back to giving the same two channels as
  // input.
  tap(nvr, rows::kLive);
  auto *section = dynamic_cast<platform::ui::NavigationController *>(menu->contentViewController());
  ASSERT_TRUE(section);
  EXPECT_EQ(section->identifier(), "LiveNavigationController");
  const auto *input = zqInputOf<ZQLiveInput>(section->viewControllers().first());
  ASSERT_TRUE(input);
  ASSERT_TRUE(input->initialList);
  ASSERT_EQ(input->initialList->size(), 2u);
  EXPECT_EQ((*input->initialList)[1]->channelDetailInfo()->channelIndex(), 3);
  EXPECT_FALSE(input->alarmEventChannels);
}

TEST_F(ActionsTest, LiveWithoutAChannelOrANetworkStaysAndSaysWhy) {
  Device single = singleChannelShare("Shared", 1, 2);
  // Both channels are stored, yet neither is left to play for this share, so the alert follows
  // from the filtered list being empty.
  channels[single->deviceId()] = {makeChannel(single, 1, true), makeChannel(single, 2, false)};
  tap(single, rows::kLive);
  EXPECT_EQ(menu->contentViewController(), nav);
  EXPECT_FALSE(manager->actionList().deviceManagerView);
  auto *alert = manager->findChild<QMessageBox *>();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->text(), "未查询到通道，请添加通道或下拉刷新。");
  ASSERT_EQ(alert->buttons().size(), 1);
  EXPECT_EQ(alert->buttons().front()->text(), "我知道了");
}

// No route beyond the LAN: a recorder added by its address plays, a shared
// device needs the network.
TEST_F(ActionsTest, LiveWithoutANetworkPlaysADeviceAddedByItsAddressOnly) {
  connected = false;
  // With no connection, the recorder added by its address passes the reachability test and the
  // shared one further down fails it.
  Manager::services().networkStatus = [] { return int64_t{0}; };
  Device nvr = makeDevice(Kind::Lan, 1, "Yard");
  channels[nvr->deviceId()] = {makeChannel(nvr, 1, true, 1, 1)};
  tap(nvr, rows::kLive);
  auto *section = dynamic_cast<platform::ui::NavigationController *>(menu->contentViewController());
  ASSERT_TRUE(section);
  EXPECT_EQ(section->identifier(), "LiveNavigationController");
  const auto *input = zqInputOf<ZQLiveInput>(section->viewControllers().first());
  ASSERT_TRUE(input && input->initialList);
  EXPECT_EQ(input->initialList->size(), 1u);

  // Live view has replaced the content, so the old manager is dropped and tap opens a new one.
  manager = nullptr;
  Device shared = makeDevice(Kind::Shared, 1, "Shared");
  channels[shared->deviceId()] = {makeChannel(shared, 1, true)};
  tap(shared, rows::kLive);
  EXPECT_EQ(menu->contentViewController(), nav);
  // Found by name, because the no-channel alert is a message box too. The network check comes
  // before the channels are looked up, so the stored channel makes no difference.
  auto *alert = manager->findChild<QMessageBox *>("noNetworkAlertView");
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->text(), "当前网络不可用");
}

TEST_F(ActionsTest, AlarmOutputsAreQueriedOffTheMainQueueAndOpenWithTheAnswer) {
  Device nvr = makeDevice(Kind::Cloud, 1, "Yard");
  alarmOuts = std::vector<ZQAlarmOutBean>(2);
  tap(nvr, rows::kAlarmOut);
  // The push comes from a lambda queued on the main thread, so the test has to pump until the top
  // screen changes.
  ASSERT_TRUE(pumpFor([&] { return top() != manager; }));
  EXPECT_TRUE(offMain);
  EXPECT_EQ(top()->identifier(), "ZQAlarmOutViewController");
  EXPECT_EQ(pushedDevice(), nvr);
  ASSERT_TRUE(zqInputOf<ZQAlarmOutInput>(top()));
  EXPECT_EQ(zqInputOf<ZQAlarmOutInput>(top())->outs.size(), 2u);
  std::vector<int> hud;
  for (const auto &call : presenter->calls())
    if (call.what == "hud") hud.push_back(call.kind);
  // Exactly one loading call and one hide, in that order; a second hide would fail here.
  EXPECT_EQ(hud, (std::vector<int>{static_cast<int>(QMTKHudState::Loading),
                                   static_cast<int>(QMTKHudState::Hidden)}));
}

TEST_F(ActionsTest, NoAlarmOutputsOpenNothing) {
  tap(makeDevice(Kind::Cloud, 1, "Yard"), rows::kAlarmOut);
  // Nothing is pushed, so there is no new screen to wait for; the wait is for the loading call
  // followed by the hide.
  ASSERT_TRUE(pumpFor([&] {
    auto calls = presenter->calls();
    return calls.size() >= 2 && calls.back().kind == static_cast<int>(QMTKHudState::Hidden);
  }));
  EXPECT_EQ(top(), manager);
}

TEST_F(ActionsTest, LibraryImportsOpenOnTheListOrToastTheFailuresCode) {
  Device camera = makeDevice(Kind::Lan, 0, "Door");
  // Set before the tap, because the list is built from the device as it opens.
  camera->localDeviceInfo()->isSupportFaceImport = camera->localDeviceInfo()->isSupportCarImport =
      true;
  libraryCode = 5;
  tap(camera, rows::kFaceImport);
  ASSERT_TRUE(pumpFor([&] { return !toasts().empty(); }));
  EXPECT_EQ(toasts(), std::vector<std::string>{"查询失败！(5)"});
  EXPECT_TRUE(offMain);
  // The refused query leaves the manager on top, so the next tap can reuse it.
  EXPECT_EQ(top(), manager);
  libraryCode = 0;
  // Two records under the key the car query reads; the face query looks under LibList and would
  // find none.
  libraryReply = {{"Data", {{"VehicleLibList", {{{"ID", 1}}, {{"ID", 2}}}}}}};
  tap(camera, rows::kCarImport);
  ASSERT_TRUE(pumpFor([&] { return top() != manager; }));
  EXPECT_EQ(top()->identifier(), "ZQCarImportViewController");
  EXPECT_EQ(openedLibraryCount(top()), 2u);
  EXPECT_EQ(pushedDevice(), camera);
}

TEST_F(ActionsTest, NetworkTestDeletionAndBindingGoToTheirFlowsWithThisHost) {
  Device nvr = makeDevice(Kind::Lan, 1, "Yard");
  nvr->localDeviceInfo()->activeCode = "CODE";
  Device cloud = makeDevice(Kind::Cloud, 0, "Cloud");
  tap(nvr, rows::kBindToCloud);
  tap(nvr, rows::kDelete);
  tap(cloud, rows::kNetworkTest);
  ASSERT_EQ(hostCalls.size(), 3u);
  const char *what[] = {"bind", "delete", "network test"};
  // Calls are expected in tap order, each given the manager both as host and through
  // managerViewController().
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(hostCalls[i].what, what[i]);
    EXPECT_EQ(hostCalls[i].host, static_cast<ZQDevicesManagerHost *>(manager));
    EXPECT_EQ(hostCalls[i].host->managerViewController(), manager);
  }
  EXPECT_EQ(hostCalls[0].device, nvr);
  EXPECT_EQ(hostCalls[2].device, cloud);
  // Deletion and the speed test are logged in tap order; binding adds no event.
  EXPECT_EQ(events, (std::vector<std::string>{"um_jqview_deviceEdit_deleteDevice",
                                              "um_jqview_deviceEdit_speedTest"}));
}

TEST_F(ActionsTest, TheAddButtonOpensTheAddMenu) {
  Manager &m = open();
  // The button isn't a row of the list, so the tap helper isn't used and no device is needed.
  m.addDeviceButton->click();
  pump();
  ASSERT_NE(top(), manager);
  EXPECT_EQ(top()->identifier(), "ZQAddDeviceTypeChooseViewController");
}

}  // namespace
