// The locks as a person meets them when the secret is lost or mistyped: the
// numeric code's fields take digits only, whatever the keyboard sends; the
// lock screen offers a way back for a forgotten code or pattern, which says
// that it clears the app's data, keeps the data on Enter, and quits when
// chosen; the next start begins again without a lock. A pattern lock turned
// into a numeric one asks for the pattern once.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWindow>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_home_keychain.h"
#include "app/foundation/zq_key_chain.h"
#include "app/settings/zq_app_lock_secret.h"
#include "app/shell/screens/zq_app_window.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/secure_store.h"
#include "testsupport/peer_process.h"

namespace lock_recovery_flow {

using appflow::FlowApp;
namespace fs = std::filesystem;

constexpr const char *kEntryField = "请输入数字密码";

::testing::AssertionResult toLockKinds(FlowApp &app) {
  appflow::dragOutSideMenu(app);
  if (!app.waitFor("选项", 10)) return ::testing::AssertionFailure() << app.screenText();
  app.pump(0.5);
  if (!app.click("选项") || !app.waitFor("密码保护", 10))
    return ::testing::AssertionFailure() << app.screenText();
  if (!app.click("密码保护")) return ::testing::AssertionFailure() << app.screenText();
  return ::testing::AssertionSuccess();
}

bool downAndBack(FlowApp &app) {
  QWindow *window = app.windowHandle();
  window->hide();
  if (!app.waitUntil([&] { return app.window()->inBackground(); }, 10)) return false;
  window->show();
  window->requestActivate();
  return app.waitUntil([&] { return !app.window()->inBackground(); }, 10);
}

// The text a code field holds (it shows dots).
QString fieldText(FlowApp &app, const char *name) {
  auto *field = qobject_cast<QLineEdit *>(app.iconOf("QLineEdit", name));
  return field ? field->text() : QString("<no field %1>").arg(name);
}

// A home as a start of the program leaves it once a numeric code is set
// in the settings (the verifier in the keychain beside the flow's home, the
// kind in the settings), written as an earlier build wrote it; then one
// start of the program on it without a window, which takes the home over
// as this build keeps it.
void homeWithACode(const fs::path &home, const std::string &code) {
  const fs::path keychainFolder = home.parent_path() / "keychain";
  {
    platform::SecureStore keychain(keychainFolder.string());
    ZQKeyChain::useStore(&keychain);
    platform::Defaults settings((home / "Library/Preferences/settings.json").string());
    settings.set("PRIVACY_POLICY_FLAG", true);
    settings.set("STORAGE_LAUNCH_FLAG", true);
    ZQAppStorage storage(settings);
    EXPECT_TRUE(ZQAppLockSecret(storage).store(ZQAppLockSecret::kNumeric, code));
    settings.synchronize();
    ZQKeyChain::useStore(nullptr);
  }
  testsupport::PeerProcess headless;
  testsupport::PeerProcess::Options run;
  run.env = {"TALVEX_KEYCHAIN_DIR=" + keychainFolder.string()};
  ASSERT_TRUE(headless.start({TALVEX_APP_PATH, "--headless", "--home", home.string()}, run));
  // Its database made: the start is past its stores.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::error_code ec;
  while (!fs::exists(home / "Documents/db/talvex.db", ec) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(fs::exists(home / "Documents/db/talvex.db", ec)) << headless.errors();
  headless.stop();
}

// The items the keychain beside the flow's home keeps for that home.
std::vector<std::string> homeItems(const fs::path &home) {
  const std::string id = ZQHomeKeychain::identityOf(home.string());
  if (id.empty()) return {};
  return platform::SecureStore((home.parent_path() / "keychain").string(), id).services();
}

// The first start's consent agreed, and in without an account.
::testing::AssertionResult agreeAndGoIn(FlowApp &app) {
  if (!app.click("同意") || !app.waitFor("立即体验") || !appflow::settled(app, "立即体验") ||
      !app.click("立即体验") || !app.waitFor("查看回放"))
    return ::testing::AssertionFailure() << app.screenText();
  app.pump(1);
  // Without a route out, the live view says so first.
  if (app.shows("当前网络不可用") && (!app.click("确定") || !app.waitGone("当前网络不可用", 10)))
    return ::testing::AssertionFailure() << app.screenText();
  return ::testing::AssertionSuccess();
}

// From the live view the first start opens on to the lock's kinds, by the
// bar's menu button (a drag over the panes is theirs).
::testing::AssertionResult toLockKindsFromLive(FlowApp &app) {
  if (auto opened = appflow::openSectionByKitMenuButton(app, "选项"); !opened) return opened;
  if (!app.waitFor("密码保护", 10) || !app.click("密码保护"))
    return ::testing::AssertionFailure() << app.screenText();
  return ::testing::AssertionSuccess();
}

// From the live view to a numeric code set in the settings.
::testing::AssertionResult setANewCode(FlowApp &app, const QString &code) {
  if (!toLockKindsFromLive(app) || !app.waitFor("无密码", 10))
    return ::testing::AssertionFailure() << app.screenText();
  if (!app.click("数字密码") || !app.waitFor("设置数字密码", 10))
    return ::testing::AssertionFailure() << app.screenText();
  if (!app.fill("请输入1-6位数字密码", code) || !app.fill("请再次输入密码", code) ||
      !app.click("确定") || !app.waitFor("数字密码设置成功！", 10))
    return ::testing::AssertionFailure() << app.screenText();
  return ::testing::AssertionSuccess();
}

}  // namespace lock_recovery_flow

TEST(LockRecoveryFlow, TheCodeTakesDigitsOnlyAndAForgottenCodeClearsTheAppAfterAskingOnce) {
  using namespace lock_recovery_flow;
  appflow::FlowOptions options;
  options.consented = true;
  FlowApp app("a forgotten code clears the app", options);
  ASSERT_TRUE(app.waitFor("去添加")) << app.screenText();
  app.pump(1);
  ASSERT_TRUE(toLockKinds(app));
  ASSERT_TRUE(app.waitFor("无密码", 10)) << app.screenText();
  ASSERT_TRUE(app.click("数字密码"));
  ASSERT_TRUE(app.waitFor("设置数字密码", 10)) << app.screenText();

  // Letters and signs typed on the keyboard are refused; digits stay, six
  // at most.
  // (A fill answers whether the field took the text whole.)
  EXPECT_FALSE(app.fill("请输入1-6位数字密码", "12ab3-4"));
  EXPECT_EQ(fieldText(app, "pwd1TextField"), "1234");
  EXPECT_FALSE(app.fill("请再次输入密码", "1234x5678"));
  EXPECT_EQ(fieldText(app, "pwd2TextField"), "123456");
  ASSERT_TRUE(app.fill("请输入1-6位数字密码", "2468"));
  ASSERT_TRUE(app.fill("请再次输入密码", "2468"));
  ASSERT_TRUE(app.click("确定"));
  ASSERT_TRUE(app.waitFor("数字密码设置成功！", 10)) << app.screenText();

  ASSERT_TRUE(app.waitFor("重置数字密码", 10)) << app.screenText();
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitFor("状态：数字密码保护中", 10)) << app.screenText();

  // The settings ask for the code before the lock's kinds: the check takes
  // digits only too, and offers the way back, which says what it clears;
  // Enter keeps the data.
  ASSERT_TRUE(app.click("密码保护"));
  ASSERT_TRUE(app.waitFor(kEntryField, 10)) << app.screenText();
  EXPECT_FALSE(app.fill(kEntryField, "24z6"));
  EXPECT_EQ(fieldText(app, "pwdTextField"), "246");
  ASSERT_TRUE(app.click("忘记密码？"));
  ASSERT_TRUE(app.waitFor("清除数据并退出", 10)) << app.screenText();
  EXPECT_TRUE(app.shows("取消"));
  EXPECT_NE(app.screenText().find("已添加的设备"), std::string::npos) << app.screenText();
  app.shot("what a reset clears");
  app.key(Qt::Key_Return);
  ASSERT_TRUE(app.waitGone("清除数据并退出", 10)) << app.screenText();
  EXPECT_NE(app.iconOf("QLineEdit", "pwdTextField"), nullptr) << "still at the check";
  EXPECT_FALSE(fs::exists(app.home() / ".reset-requested")) << "Enter cleared nothing";
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitFor("状态：数字密码保护中", 10)) << app.screenText();

  // At the lock over the whole app, chosen: the app quits, its keychain
  // items (the code's verifier) gone at once, asking the next start to
  // clear the rest, should this run not get to it.
  EXPECT_FALSE(homeItems(app.home()).empty()) << "the code is kept in the keychain";
  ASSERT_TRUE(downAndBack(app));
  ASSERT_TRUE(app.waitFor(kEntryField, 10)) << app.screenText();
  app.shot("the lock screen with its way back");
  ASSERT_TRUE(app.click("忘记密码？"));
  ASSERT_TRUE(app.waitFor("清除数据并退出", 10)) << app.screenText();
  ASSERT_TRUE(app.click("清除数据并退出"));
  EXPECT_TRUE(app.waitUntil([&] { return !app.window()->isVisible(); }, 10))
      << "the app quits: " << app.screenText();
  EXPECT_TRUE(fs::exists(app.home() / ".reset-requested"));
  const std::vector<std::string> left = homeItems(app.home());
  EXPECT_TRUE(left.empty()) << "left in the keychain: " << left.front();
}

TEST(LockRecoveryFlow, TheStartAfterAResetBeginsAgainWithoutTheLock) {
  using namespace lock_recovery_flow;
  appflow::FlowOptions options;
  options.consented = true;
  options.settings = {{"kPasswordType", "9001"}};
  options.files = {{".reset-requested", ""}, {"Documents/left-over.jpg", "x"}};
  FlowApp app("the start after a reset", options);
  // The stored consent went with the data: the first start's question.
  ASSERT_TRUE(app.waitFor("服务协议及隐私政策")) << app.screenText();
  EXPECT_FALSE(app.shows(kEntryField));
  app.shot("the first start again");
  EXPECT_FALSE(fs::exists(app.home() / ".reset-requested"));
  EXPECT_FALSE(fs::exists(app.home() / "Documents/left-over.jpg"));
}

TEST(LockRecoveryFlow, AGestureLockTurnedNumericAsksForThePatternOnce) {
  using namespace lock_recovery_flow;
  appflow::FlowOptions options;
  options.consented = true;
  FlowApp app("a gesture lock turned numeric", options);
  ASSERT_TRUE(app.waitFor("去添加")) << app.screenText();
  app.pump(1);
  ASSERT_TRUE(toLockKinds(app));
  ASSERT_TRUE(app.waitFor("手势密码", 10)) << app.screenText();
  ASSERT_TRUE(app.click("手势密码"));
  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("QWidget", "maxPWDView") != nullptr; }, 10));
  const std::vector<int> pattern = {1, 2, 3, 6, 9};
  appflow::drawPattern(app, pattern);
  ASSERT_TRUE(app.waitFor("再次绘制手势密码", 10)) << app.screenText();
  appflow::drawPattern(app, pattern);
  ASSERT_TRUE(app.waitFor("手势密码设置成功！", 10)) << app.screenText();
  ASSERT_TRUE(app.waitFor("重置手势密码", 10)) << app.screenText();
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitFor("状态：手势密码保护中", 10)) << app.screenText();

  // The settings ask for the pattern once, then the kinds.
  ASSERT_TRUE(app.click("密码保护"));
  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("QWidget", "maxPWDView") != nullptr; }, 10));
  app.shot("the settings ask the pattern");
  appflow::drawPattern(app, pattern);
  ASSERT_TRUE(app.waitFor("重置手势密码", 10)) << app.screenText();
  ASSERT_TRUE(app.click("数字密码"));
  ASSERT_TRUE(app.waitFor("设置数字密码", 10)) << app.screenText();
  app.shot("straight to the new code");
  ASSERT_TRUE(app.fill("请输入1-6位数字密码", "2468"));
  ASSERT_TRUE(app.fill("请再次输入密码", "2468"));
  ASSERT_TRUE(app.click("确定"));
  ASSERT_TRUE(app.waitFor("重置数字密码", 10)) << app.screenText();
  app.pump(1);
  EXPECT_FALSE(app.shows(kEntryField)) << "asked again: " << app.screenText();
  EXPECT_FALSE(app.iconOf("QWidget", "maxPWDView")) << app.screenText();
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitFor("状态：数字密码保护中", 10)) << app.screenText();
  app.shot("the lock is numeric now");

  // And the next time, the code is what the settings ask for.
  ASSERT_TRUE(app.click("密码保护"));
  ASSERT_TRUE(app.waitFor(kEntryField, 10)) << app.screenText();
  EXPECT_FALSE(app.iconOf("QWidget", "maxPWDView")) << app.screenText();
}

// A home with a code, its reset chosen at the lock (the marker the lock
// screen's "清除数据并退出" leaves): the next start has no lock, not even
// the one its verifier in the keychain kept; it opens at the consent, and
// a code of the person's own can be set and asked for.
TEST(LockRecoveryFlow, AResetTakesTheLockFromTheKeychainTooAndANewOneCanBeSet) {
  using namespace lock_recovery_flow;
  appflow::FlowOptions options;
  options.beforeStart = [](const fs::path &home) {
    homeWithACode(home, "2468");
    std::ofstream(home / ".reset-requested");
  };
  FlowApp app("a reset takes the lock from the keychain", options);
  ASSERT_TRUE(app.waitFor("服务协议及隐私政策")) << app.screenText();
  EXPECT_FALSE(app.shows(kEntryField)) << app.screenText();
  app.shot("the consent after the reset");
  ASSERT_TRUE(agreeAndGoIn(app));
  EXPECT_FALSE(app.shows(kEntryField)) << app.screenText();
  app.shot("in, with no lock");

  // A code of one's own, asked for from then on.
  ASSERT_TRUE(setANewCode(app, "1357"));
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitFor("状态：数字密码保护中", 10)) << app.screenText();
  ASSERT_TRUE(downAndBack(app));
  ASSERT_TRUE(app.waitFor(kEntryField, 10)) << app.screenText();
  ASSERT_TRUE(app.fill(kEntryField, "2468"));
  ASSERT_TRUE(app.click("确定"));
  EXPECT_TRUE(app.waitFor("密码输入错误，您还能输入4次", 10))
      << "the old code: " << app.screenText();
  ASSERT_TRUE(app.fill(kEntryField, "1357"));
  ASSERT_TRUE(app.click("确定"));
  EXPECT_TRUE(app.waitGone(kEntryField, 10)) << app.screenText();
  app.shot("the new code opens the app");
}

// Another home of the same user has a code: a new home starts at its own
// consent, with no lock, and the other home's code is nothing to it.
TEST(LockRecoveryFlow, ANewHomeNeverOpensOnAnotherHomesLock) {
  using namespace lock_recovery_flow;
  appflow::FlowOptions options;
  options.beforeStart = [](const fs::path &home) {
    homeWithACode(home.parent_path() / "other-home", "2468");
  };
  FlowApp app("a new home never opens on another home's lock", options);
  ASSERT_TRUE(app.waitFor("服务协议及隐私政策")) << app.screenText();
  EXPECT_FALSE(app.shows(kEntryField)) << app.screenText();
  app.shot("the new home's consent");
  ASSERT_TRUE(agreeAndGoIn(app));
  EXPECT_FALSE(app.shows(kEntryField)) << app.screenText();
  ASSERT_TRUE(toLockKindsFromLive(app));
  ASSERT_TRUE(app.waitFor("无密码", 10)) << "no check first: " << app.screenText();
  EXPECT_FALSE(app.shows(kEntryField)) << app.screenText();
  app.shot("no lock to answer in the new home");
}

// In the window a desktop opens first: a gesture lock turned numeric, then
// off, each with one tap once the old lock is answered; the list ticks the
// kind that is in force after each. The codes go with Enter.
TEST(LockRecoveryFlow, OneTapSwitchesTheLockOnceTheOldOneIsAnswered) {
  using namespace lock_recovery_flow;
  appflow::FlowOptions options;
  options.consented = true;
  options.desktopWindow = true;
  FlowApp app("one tap switches the lock", options);
  ASSERT_TRUE(app.waitFor("去添加")) << app.screenText();
  app.pump(1);
  const auto ticked = [&](const char *row) {
    auto *button = qobject_cast<QPushButton *>(app.iconOf("QPushButton", row));
    return button && button->isChecked();
  };
  ASSERT_TRUE(toLockKinds(app));
  ASSERT_TRUE(app.waitFor("手势密码", 10)) << app.screenText();
  ASSERT_TRUE(app.click("手势密码"));
  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("QWidget", "maxPWDView") != nullptr; }, 10));
  const std::vector<int> pattern = {1, 2, 3, 6, 9};
  appflow::drawPattern(app, pattern);
  ASSERT_TRUE(app.waitFor("再次绘制手势密码", 10)) << app.screenText();
  appflow::drawPattern(app, pattern);
  ASSERT_TRUE(app.waitFor("重置手势密码", 10)) << app.screenText();
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitFor("状态：手势密码保护中", 10)) << app.screenText();

  // Gesture to numeric: the pattern once, then one tap.
  ASSERT_TRUE(app.click("密码保护"));
  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("QWidget", "maxPWDView") != nullptr; }, 10));
  appflow::drawPattern(app, pattern);
  ASSERT_TRUE(app.waitFor("重置手势密码", 10)) << app.screenText();
  // The list come to rest where the tap goes, on a busy machine too.
  ASSERT_TRUE(appflow::settled(app, "数字密码", 10)) << app.screenText();
  EXPECT_TRUE(ticked("geustPsdButton"));
  app.shot("the kinds, gesture ticked");
  ASSERT_TRUE(app.click("数字密码"));
  ASSERT_TRUE(app.waitFor("设置数字密码", 10)) << "one tap: " << app.screenText();
  ASSERT_TRUE(app.fill("请输入1-6位数字密码", "2468"));
  ASSERT_TRUE(app.fill("请再次输入密码", "2468"));
  // Sent with Enter, as a hand on the keyboard does: the screen closes on it.
  app.key(Qt::Key_Return);
  ASSERT_TRUE(app.waitFor("重置数字密码", 10)) << app.screenText();
  app.pump(0.5);
  EXPECT_TRUE(ticked("textPsdButton")) << app.screenText();
  EXPECT_FALSE(ticked("geustPsdButton"));
  EXPECT_FALSE(app.shows(kEntryField)) << app.screenText();
  app.shot("numeric ticked");

  // Numeric to none, from the settings again: the code once, then one tap.
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitFor("状态：数字密码保护中", 10)) << app.screenText();
  ASSERT_TRUE(app.click("密码保护"));
  ASSERT_TRUE(app.waitFor(kEntryField, 10)) << app.screenText();
  ASSERT_TRUE(app.fill(kEntryField, "2468"));
  app.key(Qt::Key_Return);
  ASSERT_TRUE(app.waitFor("重置数字密码", 10)) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "无密码", 10)) << app.screenText();
  EXPECT_TRUE(ticked("textPsdButton"));
  app.shot("the kinds, numeric ticked");
  ASSERT_TRUE(app.click("无密码"));
  ASSERT_TRUE(app.waitGone("重置数字密码", 10)) << "one tap: " << app.screenText();
  EXPECT_FALSE(app.shows(kEntryField)) << app.screenText();
  EXPECT_TRUE(ticked("noPsdButton"));
  EXPECT_FALSE(ticked("textPsdButton"));
  app.shot("none ticked");
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitFor("状态：无密码保护", 10)) << app.screenText();
}
