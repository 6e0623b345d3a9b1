// The remote configuration entry on the shell's scripted page (checks,
// launch arguments, the 10 s watch, "0" then page "1"), the native page it
// opens without a runtime, the configuration page's plan read, and the
// record plan editor's save over faked facade calls; read back from the
// widgets and the recording presenter.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <QPointer>
#include <memory>

#include "app/config/screens/config_screens.h"
#include "app/config/screens/zq_audio_import_to_device_view_controller.h"
#include "app/config/screens/zq_device_or_channel_config_view_controller.h"
#include "app/config/screens/zq_record_plan_view_controller.h"
#include "app/config/screens/zq_remote_config_view_controller.h"
#include "app/config/zq_remote_config_rules.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_config.h"
#include "app/shell/screens/zq_h5_view_controller.h"
#include "app/shell/zq_h5_test_page.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/http_session.h"

namespace {

using Device = std::shared_ptr<ZQDeviceInfoBean>;
using Node = RADataObject::Node;

class RemoteConfigScreens : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    static bool registered = (registerConfigScreens(), true);
    (void)registered;
    ZQChannelInfoManger::setShareInstance(&channels_);
    store.networkStatus = 2;
    zqSetH5Runtime(page_);
    saved_ = zqRemoteConfigOperations();
    auto &ops = zqRemoteConfigOperations();
    ops.getFullStrategy = [](const Device &d) { d->setLastErrorCode(1); };
    ops.getPlan = [this](const Device &d, int32_t ch, std::vector<int32_t> &days, int32_t *type) {
      reads_.push_back(ch);
      d->setLastErrorCode(readCode_);
      if (readCode_) return false;
      days = {1, 1, 1, 1, 1, 0, 0};
      *type = 0;
      return true;
    };
    ops.setPlan = [this](const Device &d, int32_t ch, const std::vector<int32_t> &days,
                         int32_t type) {
      writes_.push_back({ch, type});
      days_ = days;
      const bool ok = ch != failingChannel_;
      d->setLastErrorCode(ok ? 0 : 60002);
      return ok;
    };
  }
  void TearDown() override {
    nav_.reset();
    settle();
    zqRemoteConfigOperations() = saved_;
    zqSetH5Runtime(nullptr);
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeAllObjects();
    ZQChannelInfoManger::setShareInstance(nullptr);
    platform::Clock::install(nullptr);
    BaseScreensTest::TearDown();
  }
  static void settle() {
    for (int i = 0; i < 3; ++i) {
      platform::DispatchQueue::global(platform::QueuePriority::High)->waitUntilEmpty();
      platform::DispatchQueue::global()->waitUntilEmpty();
      platform::mainQueue()->drain();
    }
  }
  Device device(const std::string &name, int32_t dvrType, size_t channels, bool online = true,
                const std::string &sdk = "SDK3") {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto row = std::make_shared<ZQLocalDeviceInfoBean>();
    row->rowid = ++rowid_;
    row->deviceName = name;
    d->setLocalDeviceInfo(row);
    d->setDVRType(dvrType);
    d->setSdkType(sdk);
    static int handle = 0;
    if (online) d->setUserId1(&handle);
    for (size_t i = 0; i < channels; ++i) {
      auto c = std::make_shared<ZQChannelInfoBean>();
      c->setDeviceId(d->deviceId());
      c->channelDetailInfo()->setChannelIndex(static_cast<int32_t>(i));
      c->channelDetailInfo()->setChannelName(name + std::to_string(i));
      c->channelDetailInfo()->setDVRType(dvrType);
      c->channelDetailInfo()->setStatusCode(1);
      c->setPermission(-1);
      channels_.addOrUpdateChannelInfo(c);
    }
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(d);
    return d;
  }
  ZQRemoteConfigViewController &entry() {
    nav_ = std::make_unique<ZQBaseNavigationController>();
    nav_->resize(390, 844);
    auto *e = new ZQRemoteConfigViewController;
    nav_->pushViewController(e, false);
    nav_->show();
    settle();
    return *e;
  }
  bool toasted(const std::string &text) const {
    for (const auto &c : presenter->calls())
      if (c.what == "toast" && c.text == text) return true;
    return false;
  }
  platform::ui::ViewController *top() const { return nav_->viewControllers().back(); }
  RATableViewCell *cellOf(ZQRemoteConfigViewController &e, const Node &node) {
    for (auto *c : e.treeView()->visibleCells())
      if (auto *row = dynamic_cast<RATableViewCell *>(c); row && row->data.lock() == node)
        return row;
    return nullptr;
  }

  std::shared_ptr<h5_test::ScriptedPage> page_ = std::make_shared<h5_test::ScriptedPage>();
  ZQChannelInfoManger channels_;
  int64_t rowid_ = 0;
  std::unique_ptr<ZQBaseNavigationController> nav_;
  ZQRemoteConfigOperations saved_;
  std::vector<int32_t> reads_;
  std::vector<std::pair<int32_t, int32_t>> writes_;
  std::vector<int32_t> days_;
  int32_t readCode_ = 0;
  int32_t failingChannel_ = -100;
};

TEST_F(RemoteConfigScreens, CameraOpensItsChannelByKindAndShowsThePageOnItsSecondReport) {
  struct Case {
    const char *sdk;
    const char *channel;
  };
  for (const Case c : {Case{"SDK2", "0"}, Case{"SDK3", "1"}}) {
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeAllObjects();
    const Device cam = device("Porch", 0, 2, true, c.sdk);
    auto &e = entry();
    page_->opened.clear();
    e.treeViewDidSelectRowForItem(e.getDataObjWithDeviceId(cam->deviceId()));
    ASSERT_EQ(page_->opened.size(), 1u) << c.sdk;
    EXPECT_EQ(page_->lastLaunchArguments()["channelId"], c.channel);
    EXPECT_EQ(page_->lastLaunchArguments()["deviceType"], "ipc");
    ASSERT_TRUE(e.h5VC);
    // "0" from the page: asked for page "1", which then reports "1".
    platform::mainQueue()->drain();
    ASSERT_FALSE(page_->scripts.empty());
    EXPECT_EQ(h5_test::ScriptedPage::argumentOf("pageTo", page_->scripts.front()), "1");
    settle();
    EXPECT_TRUE(e.isRemoteReady);
    EXPECT_FALSE(e.h5VC);
    EXPECT_NE(dynamic_cast<ZQH5ViewController *>(top()), nullptr) << c.sdk;
    page_->scripts.clear();
  }
}

TEST_F(RemoteConfigScreens, OfflineCameraAndOfflineChannelAreRefused) {
  const Device cam = device("Porch", 0, 1, false);
  const Device nvr = device("Yard", 1, 2);
  channels_.channelInfoWithDeviceId(nvr->deviceId(), 1)->channelDetailInfo()->setStatusCode(0);
  auto &e = entry();
  e.treeViewDidSelectRowForItem(e.getDataObjWithDeviceId(cam->deviceId()));
  EXPECT_TRUE(toasted("设备离线，无法操作"));
  Node yard = e.getDataObjWithDeviceId(nvr->deviceId());
  // The recorder's own row opens nothing.
  e.treeViewDidSelectRowForItem(yard);
  yard->expand = true;
  e.reloadTreeViewWithAnimationDisabled();
  settle();
  ASSERT_EQ(yard->children.size(), 2u);
  RATableViewCell *offline = cellOf(e, yard->children[1]);
  ASSERT_TRUE(offline);
  e.buttonSelected(offline->selectBtn);
  EXPECT_TRUE(toasted("通道离线，无法操作"));
  EXPECT_TRUE(page_->opened.empty());
  // Without a gateway the recorder added by its address still answers over
  // the LAN: its channel opens.
  platform::Reachability::setStatus(platform::kReachabilityNotReachable);
  e.buttonSelected(cellOf(e, yard->children[0])->selectBtn);
  EXPECT_FALSE(toasted("网络不可用，请检查网络设置"));
  ASSERT_EQ(page_->opened.size(), 1u);
  EXPECT_EQ(page_->lastLaunchArguments()["deviceType"], "nvrgallery");
  platform::Reachability::setStatus(platform::kReachabilityUnknown);
}

TEST_F(RemoteConfigScreens, LargeListReloadsADeviceNotInUse) {
  for (int i = 0; i < 65; ++i) device("Filler" + std::to_string(i), 0, 0, false);
  const Device cam = device("Porch", 0, 1, false);
  auto &e = entry();
  ASSERT_TRUE(ZQDeviceInfoManager::sharedInstance().isPlentifulModel());
  std::function<void(int32_t)> answer;
  e.reloadDevice = [&](const Device &, std::function<void(int32_t)> done) { answer = done; };
  e.treeViewDidSelectRowForItem(e.getDataObjWithDeviceId(cam->deviceId()));
  ASSERT_TRUE(answer);
  ASSERT_FALSE(presenter->calls().empty());
  EXPECT_EQ(presenter->calls().back().what, "hud");
  EXPECT_EQ(presenter->calls().back().kind, static_cast<int>(QMTKHudState::Loading));
  answer(1);
  settle();
  EXPECT_TRUE(toasted("请确认设备是否正常在线"));
  EXPECT_TRUE(page_->opened.empty());
  e.treeViewDidSelectRowForItem(e.getDataObjWithDeviceId(cam->deviceId()));
  answer(0);
  settle();
  EXPECT_EQ(page_->opened.size(), 1u);
}

TEST_F(RemoteConfigScreens, APageThatNeverReportsIsDroppedAfterTenSeconds) {
  auto clock = std::make_shared<platform::ManualClock>(1772888400.0);
  platform::Clock::install(clock);
  page_->answersReady = false;
  const Device cam = device("Porch", 0, 1);
  auto &e = entry();
  e.treeViewDidSelectRowForItem(e.getDataObjWithDeviceId(cam->deviceId()));
  ASSERT_TRUE(e.h5VC);
  platform::mainQueue()->advanceClock(*clock, 9.9);
  EXPECT_TRUE(e.h5VC);
  platform::mainQueue()->advanceClock(*clock, 0.2);
  EXPECT_FALSE(e.h5VC);
  EXPECT_TRUE(toasted("加载失败，请稍后再试"));
  EXPECT_EQ(nav_->viewControllers().size(), 1u);
}

TEST_F(RemoteConfigScreens, WithoutARuntimeTheNativePageOpensWithTheDiskFullState) {
  // The window's own runtime: it cannot show the web app.
  zqSetH5Runtime(nullptr);
  const Device cam = device("Porch", 0, 2);
  auto &e = entry();
  e.treeViewDidSelectRowForItem(e.getDataObjWithDeviceId(cam->deviceId()));
  settle();
  EXPECT_TRUE(page_->opened.empty());
  auto *config = dynamic_cast<ZQDeviceOrChannelConfigViewController *>(top());
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->fullStatus, 1);
  EXPECT_TRUE(config->fullCoverSwitch->isChecked());
  ASSERT_TRUE(config->channelInfo);
  EXPECT_EQ(config->channelInfo->channelDetailInfo()->channelIndex(), 1);
  EXPECT_FALSE(config->audioImportView->isHidden());
  // The audio import goes with the camera alone; a click on the row's title,
  // not only on its "›", opens it.
  auto onTitle = [](QWidget *row) { return QPoint(24, row->height() / 2); };
  QTest::mouseClick(config->audioImportView, Qt::LeftButton, {}, onTitle(config->audioImportView));
  settle();
  platform::ui::ViewController *audio = top();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->identifier(), "ZQAudioImportToDeviceViewController");
  const ZQAudioImportInput *audioInput = zqInputOf<ZQAudioImportInput>(audio);
  ASSERT_NE(audioInput, nullptr);
  EXPECT_EQ(audioInput->deviceId, cam->deviceId());
  EXPECT_FALSE(audioInput->channelIndex.has_value());
  // The page itself works on the camera: saving a clip reaches it.
  auto *page = dynamic_cast<ZQAudioImportToDeviceViewController *>(audio);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->deviceInfo, cam);
  EXPECT_EQ(page->channelInfo, nullptr);
  nav_->popViewControllerAnimated(false);
  settle();
  // The plan of the camera's channel opens the editor with it.
  QTest::mouseClick(config->recordPlanView, Qt::LeftButton, {}, onTitle(config->recordPlanView));
  settle();
  EXPECT_EQ(reads_, std::vector<int32_t>{1});
  auto *editor = dynamic_cast<ZQRecordPlanViewController *>(top());
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->channelView->isHidden());
  EXPECT_EQ(editor->recordTypeDetailLabel->text(), "运动检测");
  EXPECT_EQ(editor->recordTimeDetailLabel->text(), "工作日");
  editor->alertViewClickedButtonAtIndex(1);
  settle();
  EXPECT_EQ(writes_, (std::vector<std::pair<int32_t, int32_t>>{{1, 0}}));
  EXPECT_TRUE(toasted("配置录像计划成功"));
}

TEST_F(RemoteConfigScreens, FailedPlanReadShowsTheCodeAndOpensNoEditor) {
  const Device nvr = device("Yard", 1, 3);
  auto &e = entry();
  for (int32_t code : {7, 105}) {
    auto *config = new ZQDeviceOrChannelConfigViewController;
    config->data = e.getDataObjWithDeviceId(nvr->deviceId());
    config->fullStatus = 0;
    nav_->pushViewController(config, false);
    settle();
    readCode_ = code;
    config->recordPlanButtonOnClick();
    settle();
    EXPECT_EQ(top(), config);
    EXPECT_TRUE(
        toasted((code == 7 ? "操作失败，原因未知(" : "设备不支持(") + std::to_string(code) + ")"));
  }
}

// A disk-full state that could not be read comes as the read's code: the
// page says in words why, with the code, once it is up.
TEST_F(RemoteConfigScreens, AFailedDiskFullReadSaysWhy) {
  const Device nvr = device("Yard", 1, 3);
  auto &e = entry();
  const std::pair<int32_t, const char *> cases[] = {{8, "设备不支持(8)"},
                                                    {60002, "操作失败，原因未知(60002)"}};
  for (const auto &[code, said] : cases) {
    presenter->clear();
    auto *config = new ZQDeviceOrChannelConfigViewController;
    config->data = e.getDataObjWithDeviceId(nvr->deviceId());
    config->fullStatus = code;
    nav_->pushViewController(config, false);
    settle();
    EXPECT_TRUE(toasted(said)) << code;
    EXPECT_FALSE(toasted("还有数据(" + std::to_string(code) + ")")) << code;
    EXPECT_FALSE(config->fullCoverSwitch->isChecked()) << code;
  }
}

TEST_F(RemoteConfigScreens, RecorderSaveWritesEveryChosenChannelAndFailsWhenOneFails) {
  const Device nvr = device("Yard", 1, 3);
  auto &e = entry();
  auto *editor = new ZQRecordPlanViewController;
  editor->data = e.getDataObjWithDeviceId(nvr->deviceId());
  editor->recordType = 1;
  nav_->pushViewController(editor, false);
  settle();
  EXPECT_FALSE(editor->channelView->isHidden());
  // It opens on the plan read: every channel, the type, no day.
  EXPECT_EQ(editor->channelDetailLabel->text(), "全部");
  EXPECT_EQ(editor->recordTypeDetailLabel->text(), "全部");
  EXPECT_TRUE(editor->recordTimeDetailLabel->text().isEmpty());
  editor->openMenu(ZQRecordPlanModel::kType);
  editor->seletedButton(0);
  editor->openMenu(ZQRecordPlanModel::kDays);
  editor->seletedButton(0);
  settle();
  EXPECT_EQ(editor->menuRowButtons[0]->property("state").toString(), "checked_selected");
  editor->dismissMenuListSelectView();
  EXPECT_EQ(editor->recordTimeDetailLabel->text(), "每天");
  EXPECT_EQ(editor->recordTypeDetailLabel->text(), "全部");
  // A failure on the middle channel fails the save though the last
  // succeeds, and says which channel kept its old plan.
  failingChannel_ = 1;
  editor->alertViewClickedButtonAtIndex(1);
  settle();
  EXPECT_EQ(writes_, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {1, 1}, {2, 1}}));
  EXPECT_EQ(days_, std::vector<int32_t>(7, 1));
  EXPECT_TRUE(toasted("配置录像计划失败(60002)：Yard1")) << presenter->calls().back().text;
  EXPECT_EQ(top(), editor);
  // No channel chosen: nothing written.
  editor->openMenu(ZQRecordPlanModel::kChannels);
  editor->seletedButton(0);
  settle();
  editor->saveConfigButtonOnClick();
  EXPECT_TRUE(toasted("请至少选择一个通道"));
}

// A plan read without a type opens an empty form: saving it would wipe what
// the recorder records, so it is refused until a type and a day are
// chosen; the overwrite question then keeps Enter on 取消.
TEST_F(RemoteConfigScreens, AnEmptyPlanIsNotWrittenAndTheOverwriteQuestionDefaultsToCancel) {
  const Device nvr = device("Yard", 1, 2);
  auto &e = entry();
  auto *editor = new ZQRecordPlanViewController;
  editor->data = e.getDataObjWithDeviceId(nvr->deviceId());
  editor->recordType = -1;
  nav_->pushViewController(editor, false);
  settle();
  EXPECT_TRUE(editor->recordTypeDetailLabel->text().isEmpty());
  editor->saveConfigButtonOnClick();
  EXPECT_TRUE(toasted("请选择录像类型"));
  EXPECT_TRUE(editor->findChildren<QMessageBox *>().isEmpty());
  editor->openMenu(ZQRecordPlanModel::kType);
  editor->seletedButton(1);
  settle();
  editor->dismissMenuListSelectView();
  EXPECT_EQ(editor->recordTypeDetailLabel->text(), "运动检测");
  editor->saveConfigButtonOnClick();
  EXPECT_TRUE(toasted("请选择录像时间"));
  EXPECT_TRUE(editor->findChildren<QMessageBox *>().isEmpty());
  editor->openMenu(ZQRecordPlanModel::kDays);
  editor->seletedButton(1);
  settle();
  editor->dismissMenuListSelectView();
  EXPECT_EQ(editor->recordTimeDetailLabel->text(), "周一");
  editor->saveConfigButtonOnClick();
  const auto questions = editor->findChildren<QMessageBox *>();
  ASSERT_EQ(questions.size(), 1);
  ASSERT_TRUE(questions[0]->defaultButton());
  EXPECT_EQ(questions[0]->defaultButton()->text(), "取消");
  EXPECT_TRUE(writes_.empty());
}

TEST_F(RemoteConfigScreens, SwitchWriteFailureFlipsBackAndRestartLeavesThePage) {
  const Device nvr = device("Yard", 1, 1);
  auto &e = entry();
  bool writeOk = false;
  int restarts = 0;
  zqRemoteConfigOperations().setFullStrategy = [&](const Device &d, int32_t) {
    d->setLastErrorCode(writeOk ? 0 : 50000);
    return writeOk;
  };
  zqRemoteConfigOperations().restart = [&](const Device &d) {
    ++restarts;
    d->setLastErrorCode(0);
    return true;
  };
  auto *config = new ZQDeviceOrChannelConfigViewController;
  config->data = e.getDataObjWithDeviceId(nvr->deviceId());
  config->fullStatus = 1;
  nav_->pushViewController(config, false);
  settle();
  ASSERT_TRUE(config->fullCoverSwitch->isChecked());
  config->fullCoverSwitch->click();
  settle();
  EXPECT_TRUE(config->fullCoverSwitch->isChecked());
  EXPECT_TRUE(config->isSwitchOn);
  EXPECT_TRUE(toasted("操作失败，原因未知(50000)"));
  writeOk = true;
  config->fullCoverSwitch->click();
  settle();
  EXPECT_FALSE(config->fullCoverSwitch->isChecked());
  EXPECT_FALSE(config->isSwitchOn);
  config->alertViewClickedButtonAtIndex(0);
  settle();
  EXPECT_EQ(restarts, 0);
  config->alertViewClickedButtonAtIndex(1);
  settle();
  EXPECT_EQ(restarts, 1);
  EXPECT_TRUE(toasted("设备重启成功"));
  EXPECT_EQ(nav_->viewControllers().size(), 1u);
}

}  // namespace
