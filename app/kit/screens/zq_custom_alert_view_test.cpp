/*
 * Exercises the two-button prompt on a test window: its geometry, its check box, and above all the
 * rules that decide when a start-up prompt may appear. showAlertView() parks a tagged prompt while
 * another start-up prompt is up, and showMutlAlertView() makes the two device prompts wait for
 * each other. In both cases the waiting prompt comes back through a block installed on a shared
 * object, so the tests raise a state, show the prompt, then fetch that block and run it. The
 * remaining tests cover stacking under the fisheye guide and the kit's message box.
 */
#include "app/kit/screens/zq_custom_alert_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "app/kit/screens/zq_kit_alert_test_support.h"

namespace {

using Alert = ZQCustomAlertView;

// Having the window as parent is not enough, since a hidden prompt keeps its parent; isVisible()
// also needs the window itself to be shown.
bool onWindow(QWidget *view, QWidget *window) {
  return view && view->parentWidget() == window && view->isVisible();
}

// The prompt has no parent yet, so the caller must hold it or show it.
Alert *makeAlert(int tag) {
  Alert *a = Alert::alertView();
  a->setTag(tag);
  return a;
}

}  // namespace

TEST(ZQCustomAlertView, PanelHoldsThePromptTextsAndFollowsTheScreenWidth) {
  const std::pair<QSize, int> screens[] = {{{414, 896}, 325}, {{320, 568}, 270}, {{390, 844}, 325}};
  for (auto [size, width] : screens) {
    KitPromptHost host(size);
    std::unique_ptr<Alert> alert(Alert::alertView());
    EXPECT_EQ(alert->size(), size);
    EXPECT_EQ(alert->panel->size(), QSize(width, 128));
    // The panel sits 20 above the middle. For height 896 its top is 448 - 64 - 20 = 364, and
    // QRect::center() of a 128-high rectangle gives top + 63 = 427, which is where the extra -1
    // comes from.
    EXPECT_EQ(alert->panel->geometry().center().y(), size.height() / 2 - 20 - 1);
    // The buttons reach one pixel past the panel's left and bottom edges and share one column. At
    // width 325 the left one covers x -1 to 161 and the right one starts at 161.
    EXPECT_EQ(alert->leftButton->geometry(), QRect(-1, 84, (width + 2) / 2, 45));
    EXPECT_EQ(alert->rightButton->geometry(), QRect(width / 2 - 1, 84, width / 2 + 2, 45));
  }
  KitPromptHost host;
  std::unique_ptr<Alert> alert(Alert::alertView());
  EXPECT_EQ(alert->subtitleLabel->text(), "检测到您未添加任何设备");
  EXPECT_EQ(alert->knownLabel->text(), "不再提示");
  EXPECT_EQ(alert->leftButton->text(), "我知道了");
  EXPECT_EQ(alert->rightButton->text(), "去添加");
  EXPECT_FALSE(alert->knownButton->isChecked());
}

TEST(ZQCustomAlertView, CheckBoxTogglesAndButtonsReceiveItsState) {
  KitPromptHost host;
  // Once shown, the prompt is a child of the window and is deleted with it.
  Alert *alert = Alert::alertView();
  Alert::showMutlAlertView(alert);
  std::vector<std::string> calls;
  alert->noWarningClickedBlock = [&](bool on) { calls.push_back(on ? "box:on" : "box:off"); };
  alert->leftButtonClickedBlock = [&](bool on) { calls.push_back(on ? "left:on" : "left:off"); };
  alert->rightButtonClickedBlock = [&](bool on) { calls.push_back(on ? "right:on" : "right:off"); };
  // Looked up by object name, so renaming the control makes this null and stops the test here.
  auto *box = alert->findChild<QPushButton *>("knownControl");
  ASSERT_TRUE(box);
  // The left button is pressed before and after the first toggle, and the right one after each
  // toggle, so both are seen passing the box's current state. That the later clicks still arrive
  // also shows that a button press leaves the prompt up.
  QTest::mouseClick(alert->leftButton, Qt::LeftButton);
  QTest::mouseClick(box, Qt::LeftButton);
  QTest::mouseClick(alert->rightButton, Qt::LeftButton);
  QTest::mouseClick(alert->leftButton, Qt::LeftButton);
  QTest::mouseClick(box, Qt::LeftButton);
  QTest::mouseClick(alert->rightButton, Qt::LeftButton);
  EXPECT_EQ(calls, (std::vector<std::string>{"left:off", "box:on", "right:on", "left:on", "box:off",
                                             "right:off"}));
  // The prompt stores nothing and stays up: its owner removes it.
  EXPECT_TRUE(onWindow(alert, host.window.get()));
  EXPECT_FALSE(host.scratch.defaults->has("STORAGE_VOICEINTERCOM_TO_SOUND_ALERT_FLAG"));
}

TEST(ZQCustomAlertView, FollowsTheWindowIntoLandscape) {
  KitPromptHost host;
  Alert *alert = Alert::alertView();
  Alert::showMutlAlertView(alert);
  host.window->resize(844, 390);
  EXPECT_EQ(alert->geometry(), QRect(0, 0, 844, 390));
  EXPECT_LE((alert->panel->geometry().center() - alert->rect().center()).manhattanLength(), 1);
  // Turning back checks that the geometry is taken anew from the window and not adjusted from the
  // landscape one.
  host.window->resize(390, 844);
  EXPECT_EQ(alert->geometry(), QRect(0, 0, 390, 844));
}

// Which start-up prompt holds the two device prompts back, and which of its
// blocks lets them through.
TEST(ZQCustomAlertView, StartUpPromptsParkTheDevicePromptsUntilTheyClose) {
  struct Blocker {
    const char *name;
    std::function<void(ZQAppStorage &, bool)> set;  // up or closed
    // Reads the block at the time of the call. It has to be fetched late, because showAlertView()
    // installs it only when it parks a prompt.
    std::function<std::function<void()>(ZQAppStorage &)> resume;
  };
  // These name the functions, not the objects, so the shared instance is looked up at each use.
  auto notice = ZQNoticeCheckUtil::sharedInstance;
  auto version = ZQVersionCheckUtil::sharedInstance;
  const Blocker blockers[] = {
      {"cloud notice", [&](ZQAppStorage &, bool up) { notice()->setNoticeOccurring(up); },
       [&](ZQAppStorage &) { return notice()->noticeAlertBlock; }},
      {"image-setting alert", [](ZQAppStorage &s, bool up) { s.imageSetAlertShow = up; },
       [](ZQAppStorage &s) { return s.findAlertViewShowBlock; }},
      {"privacy policy", [](ZQAppStorage &s, bool up) { s.isShowPrivacyPolicy = up; },
       [](ZQAppStorage &s) { return s.isShowPrivacyPolicyBlock; }},
      {"live loading", [](ZQAppStorage &s, bool up) { s.isShowingLiveLoadView = up; },
       [](ZQAppStorage &s) { return s.isShowStartUpLiveLoadBlock; }},
  };
  const int tags[] = {Alert::kUpgradeTag, Alert::kNewDeviceTag};
  for (const Blocker &b : blockers) {
    for (int tag : tags) {
      SCOPED_TRACE(std::string(b.name) + " " + std::to_string(tag));
      KitPromptHost host;
      b.set(host.storage, true);
      // Declared after the host, so the prompt is destroyed first and leaves the window's
      // children. In the other order the window would delete it and the unique_ptr would delete it
      // again.
      std::unique_ptr<Alert> alert(makeAlert(tag));
      Alert::showAlertView(alert.get());
      EXPECT_FALSE(onWindow(alert.get(), host.window.get()));
      QWidget *parked = tag == Alert::kUpgradeTag
                            ? zqNoticeParkedPrompts().upgradeAlertView.data()
                            : zqNoticeParkedPrompts().findDeviceAlertView.data();
      EXPECT_EQ(parked, alert.get());
      // The app version alert has its own route, tested separately; parking behind one of these
      // four must not install its block.
      EXPECT_FALSE(version()->closeVersionCheckBlock);
      // The state is lowered before the block runs, so nothing else is in the prompt's way when it
      // resumes.
      b.set(host.storage, false);
      std::function<void()> resume = b.resume(host.storage);
      ASSERT_TRUE(resume);
      resume();
      EXPECT_TRUE(onWindow(alert.get(), host.window.get()));
      EXPECT_FALSE(zqNoticeParkedPrompts().upgradeAlertView);
      EXPECT_FALSE(zqNoticeParkedPrompts().findDeviceAlertView);
      resume();  // the blocks stay installed; a second call finds nothing
      EXPECT_TRUE(onWindow(alert.get(), host.window.get()));
    }
  }
}

TEST(ZQCustomAlertView, NothingUpShowsAtOnceAndAnUntaggedPromptIsNeverParked) {
  for (int tag : {Alert::kUpgradeTag, Alert::kNewDeviceTag, 0, 77}) {
    KitPromptHost host;
    std::unique_ptr<Alert> alert(makeAlert(tag));
    Alert::showAlertView(alert.get());
    EXPECT_TRUE(onWindow(alert.get(), host.window.get())) << tag;
    // A prompt that can be shown at once leaves no block behind.
    EXPECT_FALSE(host.storage.isShowPrivacyPolicyBlock) << tag;
  }
  KitPromptHost host;
  host.storage.isShowPrivacyPolicy = true;
  std::unique_ptr<Alert> other(makeAlert(77));
  // With tag 77 the prompt is neither shown nor parked while the policy is up, and the block does
  // not bring it back later. Its owner would have to show it again.
  Alert::showAlertView(other.get());
  EXPECT_FALSE(zqNoticeParkedPrompts().upgradeAlertView);
  EXPECT_FALSE(zqNoticeParkedPrompts().findDeviceAlertView);
  host.storage.isShowPrivacyPolicy = false;
  // Called without a check, so this also relies on the block being installed for a prompt that was
  // not parked: an empty std::function throws when called.
  host.storage.isShowPrivacyPolicyBlock();
  EXPECT_FALSE(onWindow(other.get(), host.window.get()));
}

TEST(ZQCustomAlertView, AppVersionAlertResumesASecondAfterItsButton) {
  KitPromptHost host;
  ZQVersionCheckUtil::sharedInstance()->isShowing = true;
  std::unique_ptr<Alert> alert(makeAlert(Alert::kUpgradeTag));
  Alert::showAlertView(alert.get());
  auto close = ZQVersionCheckUtil::sharedInstance()->closeVersionCheckBlock;
  ASSERT_TRUE(close);
  ZQVersionCheckUtil::sharedInstance()->isShowing = false;
  close();
  // The two steps bracket the delay: at 0.9 the prompt is still parked, and at 0.9 + 0.2 = 1.1 the
  // second has passed.
  host.advance(0.9);
  EXPECT_FALSE(onWindow(alert.get(), host.window.get()));
  host.advance(0.2);
  EXPECT_TRUE(onWindow(alert.get(), host.window.get()));
}

// Which device prompt waits for which, and whose block lets it through.
TEST(ZQCustomAlertView, TheTwoDevicePromptsWaitForEachOther) {
  struct Case {
    const char *name;
    int tag;
    // A prompt put up as the obstacle goes into the vector, which keeps it alive until the case
    // ends.
    std::function<void(KitPromptHost &, std::vector<std::unique_ptr<QWidget>> &)> setUp;
    // Returns the block afresh on each call, which lets the end of the loop see that it has been
    // cleared.
    std::function<std::function<void()>()> release;  // empty: shown at once
  } cases[] = {
      {"upgrade, nothing up", Alert::kUpgradeTag, [](auto &, auto &) {}, nullptr},
      {"upgrade under a new-device prompt", Alert::kUpgradeTag,
       [](KitPromptHost &, auto &keep) {
         keep.emplace_back(makeAlert(Alert::kNewDeviceTag));
         Alert::showMutlAlertView(keep.back().get());
       },
       [] { return ZQLaunchSearchUtils::sharedInstance()->closeAlertAndNewVCBlock; }},
      {"upgrade while the new-device screen is up", Alert::kUpgradeTag,
       [](auto &, auto &) { ZQLaunchSearchUtils::sharedInstance()->setIsAlertViewShowed(true); },
       [] { return ZQLaunchSearchUtils::sharedInstance()->closeAlertAndNewVCBlock; }},
      {"new device, nothing up", Alert::kNewDeviceTag, [](auto &, auto &) {}, nullptr},
      {"new device under an upgrade prompt", Alert::kNewDeviceTag,
       [](KitPromptHost &, auto &keep) {
         keep.emplace_back(makeAlert(Alert::kUpgradeTag));
         Alert::showMutlAlertView(keep.back().get());
       },
       [] { return ZQUpgradeAutoSearchUtil::sharedInstance()->closeAlertAndUpgradeVCBlock; }},
      {"new device while upgrading", Alert::kNewDeviceTag,
       [](auto &, auto &) { ZQUpgradeAutoSearchUtil::sharedInstance()->hasEnter = "true"; },
       [] { return ZQUpgradeAutoSearchUtil::sharedInstance()->closeAlertAndUpgradeVCBlock; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    KitPromptHost host;
    // After the host for the same reason as the prompts: its widgets must go before the window
    // does.
    std::vector<std::unique_ptr<QWidget>> keep;
    c.setUp(host, keep);
    std::unique_ptr<Alert> alert(makeAlert(c.tag));
    Alert::showMutlAlertView(alert.get());
    if (!c.release) {
      EXPECT_TRUE(onWindow(alert.get(), host.window.get()));
      continue;
    }
    EXPECT_FALSE(onWindow(alert.get(), host.window.get()));
    // A copy, so the callable being run stays alive while the block clears the stored one.
    std::function<void()> release = c.release();
    ASSERT_TRUE(release);
    // The obstacle is still in place here, so the block shows the waiting prompt without asking
    // again whether the other one has gone.
    release();
    EXPECT_TRUE(onWindow(alert.get(), host.window.get()));
    EXPECT_FALSE(c.release());  // the block clears itself
  }
}

TEST(ZQCustomAlertView, ParkedTogetherTheUpgradePromptComesFirst) {
  KitPromptHost host;
  host.storage.isShowPrivacyPolicy = true;
  std::unique_ptr<Alert> upgrade(makeAlert(Alert::kUpgradeTag));
  std::unique_ptr<Alert> newDevice(makeAlert(Alert::kNewDeviceTag));
  // Parked in the opposite order on purpose: the upgrade prompt must win by its tag, not by
  // arriving first.
  Alert::showAlertView(newDevice.get());
  Alert::showAlertView(upgrade.get());
  host.storage.isShowPrivacyPolicy = false;
  host.storage.isShowPrivacyPolicyBlock();
  EXPECT_TRUE(onWindow(upgrade.get(), host.window.get()));
  EXPECT_FALSE(onWindow(newDevice.get(), host.window.get()));
  upgrade.reset();  // its owner takes it away, then runs its block
  // This block exists because the new-device prompt, released together with the upgrade one, went
  // on to wait behind it.
  ZQUpgradeAutoSearchUtil::sharedInstance()->closeAlertAndUpgradeVCBlock();
  EXPECT_TRUE(onWindow(newDevice.get(), host.window.get()));
}

TEST(ZQCustomAlertView, GoesBeneathTheFisheyeGuide) {
  KitPromptHost host;
  auto *guide = new QWidget(host.window.get());
  zqkit::setTag(guide, Alert::kFishEyeGuideTag);
  guide->show();
  // A sibling above the guide, so that placing the prompt just below the topmost widget would not
  // pass.
  auto *later = new QWidget(host.window.get());
  later->show();
  std::unique_ptr<Alert> alert(makeAlert(Alert::kUpgradeTag));
  Alert::showMutlAlertView(alert.get());
  ASSERT_TRUE(onWindow(alert.get(), host.window.get()));
  const QObjectList &kids = host.window->children();
  // For sibling widgets the order of children is the stacking order, bottom first. The expected
  // order is prompt, guide, later.
  EXPECT_EQ(kids.indexOf(alert.get()) + 1, kids.indexOf(guide));
}

TEST(ZQCustomAlertView, PlatformAlertRunsTheTappedActionsBlock) {
  KitPromptHost host;
  std::vector<std::string> calls;
  QMessageBox *box = Alert::initAlertControllerWithTitle(
      "提示", "是否删除?", 1, host.window.get(), "取消", [&] { calls.push_back("cancel"); }, "确定",
      [&] { calls.push_back("other"); });
  ASSERT_EQ(box->buttons().size(), 2);
  // The button is found by its label, so the test does not depend on the order of buttons().
  for (QAbstractButton *b : box->buttons())
    if (b->text() == "确定") b->click();
  EXPECT_EQ(calls, std::vector<std::string>{"other"});
  // An empty second title gives a box with the cancel action alone.
  QMessageBox *one = Alert::initAlertControllerWithTitle("提示", "", 1, host.window.get(), "好",
                                                         nullptr, "", nullptr);
  ASSERT_EQ(one->buttons().size(), 1);
  one->buttons().front()->click();  // no block: nothing runs
  EXPECT_EQ(calls.size(), 1u);
}
