// The LAN search page's model over the app's LAN search utility with fake
// discovery calls: cycles, the merge, the one chain, the selection and the
// two add paths with their failures.
#include "app/wifi/zq_wifi_auto_search_dev_model.h"

#include <gtest/gtest.h>

#include "app/foundation/zq_device_info_bean.h"
#include "app/wifi/zq_wifi_lan_test_support.h"

namespace {

using Model = ZQWiFiAutoSearchDevModel;
using wifi_lan_test::LanRig;

struct LanPage {
  std::vector<std::pair<size_t, size_t>> inserted;
  std::vector<std::shared_ptr<ZQDeviceInfoBean>> finished;
  std::function<void(bool)> pendingAnswer;
};

std::shared_ptr<Model> lanModel(LanRig &rig, LanPage &page, int64_t addType = 0) {
  auto info = std::make_shared<ZQWiFiAddInfoBean>();
  info->wifiDevAddType = addType;
  info->deviceName = "Hall";
  auto m = std::make_shared<Model>(rig.services(), info);
  Model::Page p;
  p.rowsInserted = [&page](size_t first, size_t n) { page.inserted.push_back({first, n}); };
  p.finished = [&page](const std::shared_ptr<ZQDeviceInfoBean> &d) { page.finished.push_back(d); };
  p.askAddAsLocal = [&page](std::function<void(bool)> answer) { page.pendingAnswer = answer; };
  m->setPage(p);
  return m;
}

std::vector<std::string> lanRows(const Model &m) {
  std::vector<std::string> out;
  for (const auto &d : m.wifiDevSearchResult()) out.push_back(d->deviceName);
  return out;
}

}  // namespace

TEST(WiFiAutoSearchDev, ThreeCyclesKeepEveryCameraInAddressOrder) {
  LanRig rig;
  LanPage page;
  auto m = lanModel(rig, page);
  m->startDiscoveryWiFiDevice();
  rig.pump();
  EXPECT_EQ(m->state(), Model::State::Searching);
  EXPECT_TRUE(m->look().statusShown);
  ASSERT_TRUE(rig.cycle({"192.168.1.20", "192.168.1.9"}));
  ASSERT_TRUE(rig.cycle({"192.168.1.9", "192.168.1.20"}));
  ASSERT_TRUE(rig.cycle({"192.168.1.9"}));
  EXPECT_EQ(lanRows(*m), (std::vector<std::string>{"192.168.1.9(IPC)", "192.168.1.20(IPC)"}));
  EXPECT_EQ(page.inserted, (std::vector<std::pair<size_t, size_t>>{{0, 2}}));
  EXPECT_EQ(m->state(), Model::State::Listing);
  const auto look = m->look();
  EXPECT_FALSE(look.statusShown);
  EXPECT_TRUE(look.listTitleShown);
  EXPECT_TRUE(look.indicatorSpinning);
  EXPECT_FALSE(look.addEnabled);
  // The fourth cycle is already under way: exactly one at a time.
  EXPECT_EQ(rig.probes, 4);
  EXPECT_EQ(rig.passEnds.size(), 1u);
}

TEST(WiFiAutoSearchDev, OneChainWhateverRestartsItAndALateCycleEndsIt) {
  LanRig rig;
  LanPage page;
  auto m = lanModel(rig, page);
  m->startDiscoveryWiFiDevice();
  rig.pump();
  // The page goes and comes back while the cycle runs: no second cycle.
  m->stopDiscoveryWiFiDevice();
  m->startDiscoveryWiFiDevice();
  rig.pump();
  EXPECT_EQ(rig.probes, 1);
  ASSERT_TRUE(rig.cycle({"10.78.0.20"}));
  EXPECT_EQ(lanRows(*m), (std::vector<std::string>{"10.78.0.20(IPC)"}));
  EXPECT_EQ(rig.probes, 2);
  EXPECT_EQ(rig.passEnds.size(), 1u);

  // Gone for good: the late cycle's result is dropped and starts nothing.
  m->stopDiscoveryWiFiDevice();
  ASSERT_TRUE(rig.cycle({"10.78.0.21"}));
  EXPECT_EQ(lanRows(*m).size(), 1u);
  EXPECT_EQ(rig.probes, 2);
  EXPECT_TRUE(rig.passEnds.empty());
  EXPECT_FALSE(m->cycleRunning());
}

TEST(WiFiAutoSearchDev, TheCheckMarkIsSingleAndAddFollowsIt) {
  LanRig rig;
  LanPage page;
  auto m = lanModel(rig, page);
  m->startDiscoveryWiFiDevice();
  rig.pump();
  rig.cycle({"10.78.0.20", "10.78.0.21"});
  m->onSearchResultCellClicked(0);
  EXPECT_EQ(m->selectedDevInfo(), m->wifiDevSearchResult()[0]);
  EXPECT_TRUE(m->look().addEnabled);
  m->onSearchResultCellClicked(1);
  EXPECT_FALSE(m->wifiDevSearchResult()[0]->isSelected);
  EXPECT_TRUE(m->wifiDevSearchResult()[1]->isSelected);
  m->onSearchResultCellClicked(1);
  EXPECT_EQ(m->selectedDevInfo(), nullptr);
  EXPECT_FALSE(m->addBtnEnable());
  EXPECT_FALSE(m->look().addEnabled);
}

TEST(WiFiAutoSearchDev, CloudAddFailuresShowTheirMessageAndRetryKeepsTheSelection) {
  struct Case {
    const char *name;
    int64_t zezeCode;
    nlohmann::json reply;
    std::optional<QMTKHttpResponse> bindFailure, listFailure;
    bool emptyList;
    std::string message;
  } cases[] = {
      {"no answer", -1, nullptr, {}, {}, false, "配置设备失败。请确认设备状态后重试"},
      {"no Data", 0, nlohmann::json::object(), {}, {}, false, "配置设备失败。请确认设备状态后重试"},
      {"24 characters",
       0,
       {{"Data", {{"ActiveCode", "ABCDEFGHJKLMNPQRSTUVWXYZ"}}}},
       {},
       {},
       false,
       "注册码不存在"},
      {"bind network",
       0,
       {{"Data", {{"ActiveCode", "ABCDEFGHJKLMNPQRSTUVWXYZ2"}}}},
       zqFailedReply(0, 2),
       {},
       false,
       "与云服务器交互失败，请确认网络后重试"},
      {"bind 5",
       0,
       {{"Data", {{"ActiveCode", "ABCDEFGHJKLMNPQRSTUVWXYZ2"}}}},
       zqFailedReply(5),
       {},
       false,
       "cloud error 5"},
      {"list 7",
       0,
       {{"Data", {{"ActiveCode", "ABCDEFGHJKLMNPQRSTUVWXYZ2"}}}},
       {},
       zqFailedReply(7),
       false,
       "cloud error 7"},
      {"empty list",
       0,
       {{"Data", {{"ActiveCode", "ABCDEFGHJKLMNPQRSTUVWXYZ2"}}}},
       {},
       {},
       true,
       "获取设备信息失败，请尝试刷新"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    LanRig rig;
    LanPage page;
    rig.zezeCode = c.zezeCode;
    rig.zezeReply = c.reply;
    rig.bindFailure = c.bindFailure;
    rig.listFailure = c.listFailure;
    auto m = lanModel(rig, page, 1);
    m->startDiscoveryWiFiDevice();
    rig.pump();
    rig.cycle({"10.78.0.20"});
    m->onSearchResultCellClicked(0);
    m->onAddBtnClicked();
    EXPECT_EQ(m->state(), Model::State::Adding);
    EXPECT_FALSE(m->look().barButtonsShown);
    EXPECT_FALSE(m->repeatDiscovery());
    // The running cycle ends during the add: nothing merged, none started.
    rig.cycle({"10.78.0.30"});
    EXPECT_EQ(m->state(), Model::State::Failed);
    const auto look = m->look();
    EXPECT_EQ(look.statusSubTitle, c.message);
    EXPECT_TRUE(look.barButtonsShown);
    EXPECT_TRUE(look.retryShown);
    EXPECT_TRUE(look.statusFailedPicture);
    EXPECT_EQ(lanRows(*m).size(), 1u);
    EXPECT_TRUE(rig.passEnds.empty());
    EXPECT_TRUE(page.finished.empty());
    m->onRetryBtnClicked();
    rig.pump();
    EXPECT_EQ(m->state(), Model::State::Listing);
    EXPECT_EQ(m->selectedDevInfo(), m->wifiDevSearchResult()[0]);
    EXPECT_TRUE(m->look().addEnabled);
    EXPECT_EQ(rig.passEnds.size(), 1u);
  }
}

TEST(WiFiAutoSearchDev, ACloudAddBindsTheCodeAndHandsOnTheCloudRecord) {
  LanRig rig;
  LanPage page;
  rig.world.signIn();
  auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
  cloud->deviceJqName = "JQ-ABCDEFGHJKLMNPQRSTUVWXYZ2";
  rig.cloudList = {cloud};
  auto m = lanModel(rig, page, 1);
  m->startDiscoveryWiFiDevice();
  rig.pump();
  rig.cycle({"10.78.0.20"});
  m->onSearchResultCellClicked(0);
  m->onAddBtnClicked();
  rig.pump();
  ASSERT_EQ(page.finished.size(), 1u);
  EXPECT_EQ(page.finished[0]->cloudDeviceInfo(), cloud);
  EXPECT_EQ(cloud->uid, "U1");
  EXPECT_EQ(cloud->lastRunTime, 42);
  EXPECT_EQ(rig.world.calls, (std::vector<std::string>{
                                 "zeze 10.78.0.20", "bind ABCDEFGHJKLMNPQRSTUVWXYZ2 Hall",
                                 "list JQ-ABCDEFGHJKLMNPQRSTUVWXYZ2", "post ADDDEVICE_FINISH"}));
}

TEST(WiFiAutoSearchDev, AnotherAccountsCameraIsAddedLocallyOnlyWhenTheUserSaysSo) {
  for (bool addAsLocal : {true, false}) {
    SCOPED_TRACE(addAsLocal ? "去添加" : "取消");
    LanRig rig;
    LanPage page;
    rig.bindFailure = zqFailedReply(22);
    auto m = lanModel(rig, page, 1);
    m->startDiscoveryWiFiDevice();
    rig.pump();
    rig.cycle({"10.78.0.20"});
    m->onSearchResultCellClicked(0);
    m->onAddBtnClicked();
    rig.pump();
    ASSERT_TRUE(page.pendingAnswer);
    EXPECT_EQ(m->state(), Model::State::Adding);
    page.pendingAnswer(addAsLocal);
    rig.pump();
    if (addAsLocal) {
      ASSERT_EQ(page.finished.size(), 1u);
      EXPECT_FALSE(page.finished[0]->cloudDeviceInfo());
      EXPECT_EQ(page.finished[0]->localDeviceInfo()->deviceUserName, "admin");
      EXPECT_EQ(page.finished[0]->localDeviceInfo()->password, "580294");
      EXPECT_EQ(rig.world.count("add 10.78.0.20:80"), 1u);
    } else {
      EXPECT_EQ(m->state(), Model::State::Failed);
      EXPECT_EQ(m->look().statusSubTitle, "cloud error 22");
      EXPECT_EQ(rig.world.count("add "), 0u);
    }
  }
}

TEST(WiFiAutoSearchDev, ALocalAddThatCannotLogInFailsWithTheLoginMessage) {
  LanRig rig;
  LanPage page;
  rig.world.addErrors["10.78.0.20"] = 3;
  auto m = lanModel(rig, page, 0);
  m->startDiscoveryWiFiDevice();
  rig.pump();
  rig.cycle({"10.78.0.20"});
  m->onSearchResultCellClicked(0);
  m->onAddBtnClicked();
  rig.pump();
  EXPECT_EQ(m->state(), Model::State::Failed);
  EXPECT_EQ(m->look().statusSubTitle, "登录设备失败，请确保设备选择无误或将设备恢复出厂设置后重试");
  EXPECT_EQ(rig.world.count("zeze"), 0u);
}
