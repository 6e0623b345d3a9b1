// The quick-add form and the naming screen on recorded calls: the opening
// state, the input checks, the add run off the main thread (lookups, the
// keep-alive rule, the kinds), the reply texts, and the naming screen's
// rename, stores and back. The wire is in zq_quick_add_sim_test.cpp.
#include <QAction>
#include <QMessageBox>
#include <QTest>
#include <mutex>
#include <thread>

#include "app/devices/screens/zq_quick_add_screens.h"
#include "app/devices/screens/zq_scan_qrcode_view_controller.h"
#include "app/devices/zq_quick_add_device_model.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/devices/zq_quick_add_flow.h"
#include "app/foundation/zq_data_base.h"
#include "app/foundation/zq_temp_info_dao.h"
#include "app/shell/zq_permission_access.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/side_menu_container.h"

namespace {

using zqdevices::ZQQuickAddDeviceCalls;
using zqdevices::ZQQuickAddFlowServices;
using QuickModel = zqdevices::ZQQuickAddDeviceModel;

// The two hosts are stored as the China and foreign region hosts in SetUp() and also serve as keys
// into replies.
constexpr const char *kCnHost = "cn.quick.test";
constexpr const char *kFoHost = "fo.quick.test";
// 25 characters, the full length the code field takes: cutting it to 24 gives an invalid code, and
// typing it plus "XY" gives 27 to test the limit.
constexpr const char *kCode = "ABCDEFGHJKLMNPQRSTUVWXYZ2";

// The status and code choose the branch under test. The info text is the same throughout and is
// expected on screen just where the naming screen gets status 2.
QMTKHttpResponse failed(int64_t status, int32_t code) {
  QMTKHttpResponse r;
  r.status = status;
  r.apiErrorCode = code;
  r.info = "network down";
  return r;
}

// Fakes sit at two levels: calls replaces the requests under the quick-add model, and flow
// replaces what the screens use around it. Both write to one log, so a test can compare the order
// of steps across the levels. Background tasks are held in workers until settle() runs them on
// real threads, which lets a test check on which thread a request was made.
class QuickAddScreens : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    // SetUp() runs for every test but the initialiser of a static runs once per process, so the
    // identifiers are registered a single time.
    static const bool once = (registerQuickAddScreens(), true);
    (void)once;
    store.defaults().set(ZQPublicUtil::kChinaHostKey, platform::Value(kCnHost));
    store.defaults().set(ZQPublicUtil::kForeignHostKey, platform::Value(kFoHost));
    setLanguage("zh-Hans");
    calls.storage = &store;
    // The 7 is a dummy handle and must not be dereferenced. Passing true to note() makes a call
    // from the main thread set regionOnMain.
    calls.loginCloudEx = [this](const std::string &host, auto &, auto &, bool) {
      note("region " + host, true);
      return reinterpret_cast<void *>(7);
    };
    calls.registerPush = [](auto &, uint64_t, auto) {};
    // Runs inline, on the thread of the caller: the only change of thread in these tests is the
    // one made through flow.runInBackground.
    calls.runInBackground = [](std::function<void()> t) { t(); };
    calls.lookUp = [this](const std::string &code, const std::string &host, const std::string &u,
                          const std::string &, auto error, auto success) {
      // A host without an entry in replies answers with an empty list, and an error wins over
      // records. The records are copied for each answer, so what the flow writes into one does not
      // change the prepared reply.
      note("lookup " + host + " " + code + " " + u, false);
      auto it = replies.find(host);
      if (it == replies.end()) return success({});
      if (it->second.error) return error(*it->second.error);
      ZQQuickAddServices::CloudRecords list;
      for (const auto &r : it->second.records)
        list.push_back(std::make_shared<ZQCloudDeviceInfoBean>(r));
      success(list);
    };
    calls.updateDeviceName = [this](const ZQCloudDeviceInfoBean &r, const std::string &name,
                                    auto done) {
      // The line is logged before the outcome is known, so a refused rename still counts in the
      // log.
      note("rename " + r.serialNumber + " " + name, false);
      done(!renameError, renameError ? *renameError : QMTKHttpResponse{});
    };
    // Only the address is handed over, so a test may replace single functions later; TearDown()
    // has to withdraw it before the fixture goes away.
    QuickModel::useCalls(&calls);
    // Queued instead of run, so the click returns first, as it would in the app. The lock is
    // needed because a task on a worker thread may queue another one.
    flow.runInBackground = [this](std::function<void()> t) {
      std::lock_guard<std::mutex> g(m);
      workers.emplace_back(std::move(t));
    };
    // Posted tasks wait until the main queue is pumped, so their effects show after settle() and
    // not straight after a click.
    flow.runOnMain = [](std::function<void()> t) { platform::mainQueue()->async(std::move(t)); };
    flow.isAllowedKeepAliveServer = [](const std::string &h) { return h == "ka.allowed.test"; };
    flow.cloudDevices = [this] { return existing; };
    // loginError as constructed lets the login through; a test assigns it to make the login fail.
    // The logged host shows which server the record was finally bound to.
    flow.loginAdd = [this](const std::shared_ptr<ZQDeviceInfoBean> &d, ZQError *e) {
      note("login " + d->cloudDeviceInfo()->serverDomain, false);
      *e = loginError;
    };
    // Logging the name from the record shows whether the new name was written into it before it
    // was stored.
    flow.insertRow = [this](const std::shared_ptr<ZQCloudDeviceInfoBean> &r) {
      note("insert " + r->deviceName, false);
      return true;
    };
    flow.addToList = [this](const std::shared_ptr<ZQDeviceInfoBean> &) { note("list", false); };
    flow.logout = [this](const std::shared_ptr<ZQDeviceInfoBean> &) { note("logout", false); };
    ZQQuickAddFlowServices::useForTests(&flow);
    nav = new ZQBaseNavigationController;
    menu.resize(390, 844);
    menu.setContentViewController(nav);
    menu.show();
    // The stub stands in for the scanner at the bottom of the stack, so a form pushed on top makes
    // two screens and going back leaves one.
    nav->pushViewController(new ZQStubViewController("ZQQRCodeScanViewController"), false);
  }
  void TearDown() override {
    // Left-over tasks run first, while the fakes they call are still installed. The drain further
    // down then runs what they posted to the main queue before the base fixture is torn down.
    joinWorkers();
    ZQScanQRCodeViewController::useFrameSourceFactory(nullptr);
    ZQQuickAddFlowServices::useForTests(nullptr);
    QuickModel::useCalls(nullptr);
    platform::mainQueue()->drain();
    BaseScreensTest::TearDown();
  }

  // Called from the main thread and from workers, hence the lock. regionOnMain is only ever
  // raised, so one wrong call is remembered for the rest of the test.
  void note(const std::string &line, bool offMainRequired) {
    std::lock_guard<std::mutex> g(m);
    log.push_back(line);
    if (offMainRequired && std::this_thread::get_id() == mainThread) regionOnMain = true;
  }
  // Takes the whole queue under the lock but runs it unlocked, because the tasks call note(),
  // which takes the same non-recursive mutex. The loop repeats until no task has queued another.
  // Each thread is joined before the next starts, so the log order is the queue order.
  void joinWorkers() {
    for (;;) {
      std::vector<std::function<void()>> batch;
      {
        std::lock_guard<std::mutex> g(m);
        batch.swap(workers);
      }
      if (batch.empty()) return;
      for (auto &t : batch) std::thread(t).join();
    }
  }
  // Runs the queued background work on its own thread, then the main queue.
  void settle() {
    joinWorkers();
    // The condition is never true, so the main queue is pumped for the full interval. Background
    // work queued during the pump waits for the next joinWorkers().
    platform::ui::pumpUntil([] { return false; }, 0.05);
  }
  // Returns null when the identifier yields no screen of this type. The view is loaded here
  // because the widget pointers are null in a new screen.
  ZQQuickAddDeviceViewController *openForm() {
    auto *screen = dynamic_cast<ZQQuickAddDeviceViewController *>(
        ZQStoryboard::ZQInstantiateViewControllerWithidentifier("ZQQuickAddDeviceViewController"));
    if (!screen) return nullptr;
    nav->pushViewController(screen, false);
    screen->loadViewIfNeeded();
    return screen;
  }
  // Leaves the account alone, so the "admin" the form opens with is used unless a test changes it.
  void fill(ZQQuickAddDeviceViewController *s, const QString &code, const QString &pass) {
    s->snNumberTextField->setText(code);
    s->passwdTextField->setText(pass);
  }
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto &c : presenter->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }
  // Empty when there was no toast. It may also be one from an earlier step, so a test that cannot
  // name the new text compares the count from toasts().
  std::string lastToast() const {
    auto t = toasts();
    return t.empty() ? std::string() : t.back();
  }
  ZQCloudDeviceInfoBean record(const std::string &type, const std::string &keepAlive) {
    ZQCloudDeviceInfoBean r;
    r.serialNumber = "SN-Q";
    r.deviceType = type;
    r.keepLiveServerAddress = keepAlive;
    // The tests expect 1 or 2 after an add, so a 5 that survives would show that the kind was not
    // worked out.
    r.DVRType = 5;
    return r;
  }
  bool has(const std::string &line) const {
    return std::find(log.begin(), log.end(), line) != log.end();
  }

  struct Reply {
    std::optional<QMTKHttpResponse> error;
    std::vector<ZQCloudDeviceInfoBean> records;
  };
  // Keyed by host, which lets the region server and the keep-alive server give different answers
  // in one add.
  std::map<std::string, Reply> replies;
  std::optional<QMTKHttpResponse> renameError;
  ZQError loginError;
  std::vector<std::shared_ptr<ZQDeviceInfoBean>> existing;
  ZQQuickAddDeviceCalls calls;
  ZQQuickAddFlowServices flow;
  // Guards workers and log. Tests read log without it, which is fine once settle() has joined the
  // threads.
  std::mutex m;
  std::vector<std::function<void()>> workers;
  std::vector<std::string> log;
  // Taken while the fixture is constructed, which happens on the thread that runs the test and
  // clicks the buttons.
  std::thread::id mainThread = std::this_thread::get_id();
  bool regionOnMain = false;
  platform::ui::SideMenuContainer menu;
  ZQBaseNavigationController *nav = nullptr;
};

TEST_F(QuickAddScreens, AScannedCodeFillsOneOpeningOnly) {
  store.defaults().set("qrCodeData", platform::Value(kCode));
  auto *first = openForm();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->snNumberTextField->text(), kCode);
  EXPECT_EQ(first->acountTextField->text(), "admin");
  // Opening the form removes the stored code, which is why the second form below starts empty.
  EXPECT_FALSE(store.defaults().has("qrCodeData"));
  EXPECT_EQ(first->serverString, kCnHost);
  EXPECT_FALSE(first->areaButton->isChecked());
  EXPECT_FALSE(first->areaButton->isHidden());
  // The language decides the starting region: zh-Hans gave the China host with the area button
  // unchecked, en gives the foreign host with it checked.
  setLanguage("en");
  auto *second = openForm();
  EXPECT_TRUE(second->snNumberTextField->text().isEmpty());
  EXPECT_EQ(second->serverString, kFoHost);
  EXPECT_TRUE(second->areaButton->isChecked());
}

TEST_F(QuickAddScreens, FieldsKeepTheirLimitsAndDriveTheButton) {
  auto *s = openForm();
  // 27 key strokes go in and the last two are dropped. Typing is used here because the limits are
  // meant to act on a user's input.
  QTest::keyClicks(s->snNumberTextField, QString(kCode) + "XY");
  EXPECT_EQ(s->snNumberTextField->text(), kCode);
  QTest::keyClicks(s->passwdTextField, QString(25, 'a'));
  EXPECT_EQ(s->passwdTextField->text().size(), 20);
  // Three fields are filled at this point: code and password were typed and the account was there
  // from the opening. Clearing the password alone is enough to disable the button.
  EXPECT_TRUE(s->loginButton->isEnabled());
  s->textFieldShouldClear(s->passwdTextField);
  EXPECT_TRUE(s->passwdTextField->text().isEmpty());
  EXPECT_FALSE(s->loginButton->isEnabled());
  EXPECT_EQ(s->passwdTextField->echoMode(), QLineEdit::Password);
  s->eyeButton->click();
  EXPECT_EQ(s->passwdTextField->echoMode(), QLineEdit::Normal);
}

TEST_F(QuickAddScreens, InputChecksStopBeforeAnyRequest) {
  auto *s = openForm();
  // The first code is one character short. The second has the full 25 but contains a dash, so it
  // gets past a length check and must fail on its characters. The third has a good code and an
  // account of two spaces, which counts as empty.
  struct Case {
    QString code, account, password;
    std::string toast;
  } cases[] = {
      {QString(kCode).left(24), "admin", "Secret99", "请输入有效的注册码"},
      {QString(kCode).left(24) + "-", "admin", "Secret99", "请输入有效的注册码"},
      {kCode, "  ", "Secret99", "不能为空"},
  };
  for (const Case &c : cases) {
    fill(s, c.code, c.password);
    s->acountTextField->setText(c.account);
    s->loginCloudDeviceClick();
    EXPECT_EQ(lastToast(), c.toast) << c.code.toStdString();
  }
  s->acountTextField->setText("admin");
  // The wording of the password refusal is not pinned, so the test counts toasts: exactly one more
  // must appear.
  const size_t before = toasts().size();
  fill(s, kCode, "abcdefgh");  // lower-case letters only: refused
  s->loginCloudDeviceClick();
  EXPECT_EQ(toasts().size(), before + 1);
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto c = std::make_shared<ZQCloudDeviceInfoBean>();
  // The duplicate check needs a listed quick-add device with the same registration code. The
  // password is valid this time, so nothing else can stop the add.
  c->isFastAddDevice = true;
  c->regCode = kCode;
  d->setCloudDeviceInfo(c);
  existing = {d};
  fill(s, kCode, "Secret99");
  s->loginCloudDeviceClick();
  EXPECT_EQ(lastToast(), "设备已存在");
  // Runs whatever was queued before the log is read; without it a request that slipped through
  // would still be waiting in workers and the log would look empty.
  settle();
  EXPECT_TRUE(log.empty());
}

TEST_F(QuickAddScreens, AddRunsOffTheMainThreadAndHandsTheDeviceToTheNamingScreen) {
  // The record names an allowed keep-alive server on purpose, so its absence from the log is due
  // to the China region and not to the allow-list.
  replies[kCnHost].records = {record("Vextal nvr-8", "ka.allowed.test")};
  auto *s = openForm();
  fill(s, kCode, "Secret99");
  s->loginCloudDeviceClick();
  settle();
  EXPECT_FALSE(regionOnMain);
  // China region: the keep-alive server is not asked.
  EXPECT_EQ(log, (std::vector<std::string>{
                     "region cn.quick.test",
                     "lookup cn.quick.test " + std::string(kCode) + " aeqfdlhdq_fguohzu",
                     "login cn.quick.test"}));
  auto *naming = dynamic_cast<ZQDeviceNameInputViewController *>(nav->topViewController());
  ASSERT_TRUE(naming);
  auto r = naming->fastAddDeviceInfo()->cloudDeviceInfo();
  EXPECT_TRUE(r->isFastAddDevice);
  EXPECT_EQ(r->DVRType, 1);
  // The record came without a name, and the device type is used as the name.
  EXPECT_EQ(r->deviceName, "Vextal nvr-8");
  EXPECT_EQ(r->dynamicPassword, "Secret99");
  EXPECT_EQ(r->deviceUserName, "admin");
  EXPECT_EQ(r->regCode, kCode);
  // Hides the fixture's member of the same name: these are the presenter's calls, not the faked
  // requests.
  const auto calls = presenter->calls();
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](auto &c) { return c.what == "hud" && c.kind == 0; }),
            1);
}

TEST_F(QuickAddScreens, InternationalKeepAliveServerOnlyWhenAllowed) {
  // The two hosts answer with different device types, so the result can show whose record was
  // used.
  replies[kFoHost].records = {record("IPC", "ka.allowed.test")};
  replies["ka.allowed.test"].records = {record("NVR VMS", "")};
  auto *s = openForm();
  // Set directly on the form, since the fixture's language opens it in the China region.
  s->serverString = kFoHost;
  fill(s, kCode, "Secret99");
  s->loginCloudDeviceClick();
  settle();
  // Region login, lookup at the foreign host, lookup at the keep-alive server, device login: index
  // 2 is therefore the second lookup.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[2].rfind("lookup ka.allowed.test", 0), 0u);
  auto *naming = dynamic_cast<ZQDeviceNameInputViewController *>(nav->topViewController());
  ASSERT_TRUE(naming);
  EXPECT_EQ(naming->fastAddDeviceInfo()->cloudDeviceInfo()->DVRType, 2);
  // The second lookup supplies a record, but the device stays bound to the region host the user
  // chose.
  EXPECT_EQ(naming->fastAddDeviceInfo()->cloudDeviceInfo()->serverDomain, kFoHost);
  // A keep-alive server off the allow-list gets no region user.
  nav->popViewControllerAnimated(false);
  // The form underneath still holds its input, so the next click needs no fill(). The expected log
  // has no region line this time, as the region login of the first add is still in use.
  log.clear();
  replies[kFoHost].records = {record("IPC", "ka.evil.test")};
  s->loginCloudDeviceClick();
  settle();
  EXPECT_EQ(log, (std::vector<std::string>{
                     "lookup fo.quick.test " + std::string(kCode) + " aeqfdlhdq_fguohzu",
                     "login fo.quick.test"}));
}

TEST_F(QuickAddScreens, ReplyAndLoginErrorsAreShown) {
  auto *s = openForm();
  fill(s, kCode, "Secret99");
  // Code 21 has a text of its own, shown as a toast with the number in brackets. Code 99 below has
  // none, and the form falls back to the alert with the two likely causes.
  replies[kCnHost].error = failed(1, 21);
  s->loginCloudDeviceClick();
  settle();
  EXPECT_EQ(lastToast(), "注册码不存在(21)");
  replies[kCnHost].error = failed(1, 99);
  s->loginCloudDeviceClick();
  settle();
  QMessageBox *alert = s->findChild<QMessageBox *>("loginErrorAlertController");
  ASSERT_TRUE(alert);
  EXPECT_TRUE(alert->isVisible());
  EXPECT_EQ(alert->informativeText(), "1.连接超时\n2.服务区设置不正确");
  // Closes the alert, so that finding it visible after the next failure proves it was shown again
  // and not just left open.
  alert->reject();
  replies[kCnHost].error = failed(2, 0);
  s->loginCloudDeviceClick();
  settle();
  EXPECT_EQ(s->findChildren<QMessageBox *>().size(), 1);  // built once
  EXPECT_TRUE(alert->isVisible());
  alert->reject();
  // Clears the error as well as the records; the lookup fake prefers an error, so a left-over one
  // would keep the flow from reaching the login.
  replies[kCnHost] = Reply{};
  replies[kCnHost].records = {record("IPC", "")};
  // For code 34 the form shows its own text and ignores the "x". For -1000 below it shows the text
  // carried by the error.
  loginError = {34, "x"};
  s->loginCloudDeviceClick();
  settle();
  EXPECT_EQ(lastToast(), "用户名、密码不匹配");
  loginError = {-1000, "设备已存在"};
  s->loginCloudDeviceClick();
  settle();
  EXPECT_EQ(lastToast(), "设备已存在");
  // No failed add may leave the form, so the user can correct the input and try again.
  EXPECT_EQ(nav->topViewController(), s);
}

TEST_F(QuickAddScreens, BarFollowsTheNotchedScreenRuleOnBothScreens) {
  using platform::ui::Orientation;
  // Expected bar height and left inset of the back button for a screen mode and orientation. With
  // 1125 x 2436 the bar is 88 high in portrait; in landscape it drops to 64 and the button moves
  // from x 0 to 44. With 750 x 1334 it stays at 64 and 0 both ways.
  struct Step {
    QSize mode;
    Orientation orientation;
    QSize window;
    int height, inset;
  } steps[] = {
      {{1125, 2436}, Orientation::Portrait, {390, 844}, 88, 0},
      {{1125, 2436}, Orientation::LandscapeLeft, {844, 390}, 64, 44},
      {{750, 1334}, Orientation::Portrait, {390, 844}, 64, 0},
      {{750, 1334}, Orientation::LandscapeRight, {844, 390}, 64, 0},
  };
  auto check = [&](ZQBaseViewController *screen) {
    for (const Step &st : steps) {
      // The metrics change before the window does, because the layout pass started by the resize
      // reads them.
      platform::ui::ScreenMetrics::setModePixelSize(st.mode);
      platform::ui::ScreenMetrics::setStatusBarOrientation(st.orientation);
      // Qt sends no resize event for an unchanged size. SetUp() already left the window at 390 x
      // 844, so the first step would otherwise check a stale layout; going through 389 x 843
      // forces a change.
      menu.resize(st.window - QSize(1, 1));  // a layout pass on every step
      QCoreApplication::processEvents();
      menu.resize(st.window);
      QCoreApplication::processEvents();
      const std::string name = screen->identifier().toStdString() + " " +
                               std::to_string(st.mode.width()) + " " +
                               std::to_string(static_cast<int>(st.orientation));
      EXPECT_EQ(screen->navigationBar()->height(), st.height) << name;
      EXPECT_EQ(screen->navigationBar()->backButton->x(), st.inset) << name;
    }
  };
  check(openForm());
  // Opened without a device, as laying out the bar does not need one.
  auto *naming = dynamic_cast<ZQBaseViewController *>(
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier("ZQDeviceNameInputViewController"));
  ASSERT_TRUE(naming);
  nav->pushViewController(naming, false);
  check(naming);
}

// The camera answer a test chooses.
struct QuickAddCameraAnswer : ZQPermissionSystem {
  // Refuses until a test sets it to true.
  bool granted = false;
  // Answers at once, inside the call, so no pumping is needed before the decision is known.
  void requestCaptureAccess(bool, std::function<void(bool)> answer) override { answer(granted); }
  void requestPhotoAuthorization(std::optional<ZQPhotoAccessLevel>,
                                 std::function<void(int)>) override {}
  int locationAuthorizationStatus() override { return 0; }
  int locationAccuracyAuthorization() override { return 0; }
  void openApplicationSettings() override {}
};

TEST_F(QuickAddScreens, ScanAgainReturnsToTheScannerOnlyWithTheCamera) {
  auto camera = std::make_shared<QuickAddCameraAnswer>();
  ZQPermissionAccess::setSystem(camera);
  // A machine whose scanners have a camera: its permission comes first.
  ZQScanQRCodeViewController::useFrameSourceFactory(
      [] { return std::unique_ptr<platform::qrscan::FrameSource>(); });
  auto *s = openForm();
  ASSERT_EQ(nav->viewControllers().size(), 2);
  s->scanButton->click();
  // Waits the whole time on purpose: an unwanted return to the scanner would be animated and needs
  // time to show in the stack.
  platform::ui::pumpUntil([] { return false; }, 0.2);
  EXPECT_EQ(nav->viewControllers().size(), 2);
  camera->granted = true;
  s->scanButton->click();
  // Ends as soon as the form is popped and fails if that has not happened within the limit.
  EXPECT_TRUE(platform::ui::pumpUntil([&] { return nav->viewControllers().size() == 1; }, 5));
  EXPECT_EQ(nav->topViewController()->identifier(), "ZQQRCodeScanViewController");
  // The fixture's own TearDown() resets the frame source but not the permission system, so the
  // test puts that back itself.
  ZQPermissionAccess::setSystem(nullptr);
  ZQScanQRCodeViewController::useFrameSourceFactory(nullptr);
}

// ------------------------------------------------------------ naming screen

class NameInputScreen : public QuickAddScreens {
 protected:
  // Opens the screen as it is after a successful device login. The device is kept in the fixture
  // too, so a test can ask later whether that same object was listed.
  ZQDeviceNameInputViewController *openNaming() {
    auto *screen = dynamic_cast<ZQDeviceNameInputViewController *>(
        ZQStoryboard::ZQInstantiateViewControllerWithidentifier("ZQDeviceNameInputViewController"));
    device = std::make_shared<ZQDeviceInfoBean>();
    auto c = std::make_shared<ZQCloudDeviceInfoBean>();
    c->isFastAddDevice = true;
    c->serialNumber = "SN-Q";
    c->serverDomain = kCnHost;
    device->setCloudDeviceInfo(c);
    // Handed over before the push, so the device is already there when the view loads.
    screen->setFastAddDeviceInfo(device);
    nav->pushViewController(screen, false);
    screen->loadViewIfNeeded();
    QCoreApplication::processEvents();
    return screen;
  }
  std::shared_ptr<ZQDeviceInfoBean> device;
};

TEST_F(NameInputScreen, OpensNamedAndTheFieldDrivesTheButton) {
  auto *s = openNaming();
  EXPECT_EQ(s->deviceNameTextField->text(), "我的设备");
  EXPECT_TRUE(s->addDeviceButton->isEnabled());
  s->textFieldShouldClear();
  EXPECT_FALSE(s->addDeviceButton->isEnabled());
  QTest::keyClicks(s->deviceNameTextField, "a");
  EXPECT_TRUE(s->addDeviceButton->isEnabled());
  // With the "a" from before, 71 characters are typed and 64 are kept.
  QTest::keyClicks(s->deviceNameTextField, QString(70, 'b'));
  EXPECT_EQ(s->deviceNameTextField->text().size(), 64);
  // Spaces alone are refused on the click, before any rename is sent, as the empty log shows.
  s->deviceNameTextField->setText("   ");
  s->addDeviceClick();
  EXPECT_EQ(lastToast(), "设备名不能为空");
  EXPECT_TRUE(log.empty());
}

TEST_F(NameInputScreen, RenameFailuresStoreNothing) {
  auto *s = openNaming();
  // Code 59 has its own text, 99 gets the general one with the number added, and status 2 shows
  // the reply's info unchanged.
  struct Case {
    QMTKHttpResponse reply;
    std::string toast;
  } cases[] = {{failed(1, 59), "免注册添加功能不可用(59)"},
               {failed(1, 99), "未知错误(99)"},
               {failed(2, 0), "network down"}};
  for (const Case &c : cases) {
    renameError = c.reply;
    // One screen goes through all three failures, so each refused rename must leave the button
    // usable for another try.
    s->addDeviceClick();
    settle();
    EXPECT_EQ(lastToast(), c.toast);
  }
  EXPECT_EQ(log.size(), 3u);  // three renames, nothing stored
  EXPECT_EQ(nav->topViewController(), s);
}

TEST_F(NameInputScreen, SuccessStoresListsAndShowsTheDevicesManager) {
  auto *s = openNaming();
  s->deviceNameTextField->setText("Porch");
  s->addDeviceClick();
  settle();
  // The server must accept the name before anything is kept locally. "insert Porch" also shows
  // that the new name is in the record by the time the row is written.
  EXPECT_EQ(log, (std::vector<std::string>{"rename SN-Q Porch", "insert Porch", "list"}));
  EXPECT_EQ(lastToast(), "已添加");
  // The identifier is stored besides the switch of the menu's content, and the two must agree.
  EXPECT_EQ(store.currentIdentifier.value_or(""), "DevicesManagerNavigationController");
  ASSERT_TRUE(menu.contentViewController());
  EXPECT_EQ(menu.contentViewController()->identifier(), "DevicesManagerNavigationController");
}

TEST_F(NameInputScreen, TheRowIsStoredInTheQuickAddTableAndTheDeviceListed) {
  // A real table and a real device manager replace the two logging fakes here, so the test covers
  // what is actually stored and listed.
  ZQDataBase db(scratch.folder.path());
  ZQLocalFastAddDeviceDao rows(db);
  ZQDeviceManagerServices services;
  // Runs inline and drops the notifications, so the manager has no work pending when it is
  // destroyed at the end of the test.
  services.runInBackground = [](ZQDeviceManagerServices::Task t) { t(); };
  services.postOnMain = [](const std::string &, platform::UserInfo) {};
  ZQDeviceInfoManager manager(std::move(services));
  // Replacing functions after SetUp() works because the services were installed by address. The
  // lambdas refer to locals of this test, so settle() must finish all work before they go out of
  // scope.
  flow.insertRow = [&rows](const std::shared_ptr<ZQCloudDeviceInfoBean> &r) {
    return rows.insertFastAddDeviceInfo(r);
  };
  flow.addToList = [&manager](const std::shared_ptr<ZQDeviceInfoBean> &d) {
    manager.deviceAddToDeviceListWithDeviceInfo(d);
    manager.markUsingDevice(d);
  };
  auto *s = openNaming();
  s->deviceNameTextField->setText("Porch");
  s->addDeviceClick();
  settle();
  const auto stored = rows.allFastAddDeviceInfoList();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]->deviceName, "Porch");
  EXPECT_EQ(stored[0]->serialNumber, "SN-Q");
  // Asks with the very object given to the screen, which the flow passes on without replacing it.
  EXPECT_TRUE(manager.isExistDevice(device));
}

TEST_F(NameInputScreen, BackLogsTheDeviceOutAndAddsNothing) {
  auto *s = openNaming();
  // The override ignores its argument, so null will do. The swipe is refused so that the back
  // button, which logs the device out, is the way to leave.
  EXPECT_FALSE(s->gestureRecognizerShouldBegin(nullptr));
  s->navigationBar()->backButton->click();
  EXPECT_TRUE(platform::ui::pumpUntil([&] { return nav->viewControllers().size() == 1; }, 5));
  // The device was logged in before the naming screen opened, so leaving has to end that session.
  // A rename, insert or list line here would mean the abandoned device was kept.
  EXPECT_EQ(log, std::vector<std::string>{"logout"});
}

}  // namespace
