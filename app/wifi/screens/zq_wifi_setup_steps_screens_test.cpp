// The newer flow's prepare, QR, help and troubleshooting steps and their
// base screen offscreen: the check box and the two ways on, the login
// prompt and the login's set-up mode, a fresh record from the add menu, the
// QR step's stack removal and hand-over to the finish step, the helps'
// headers and dismissal, and the base screen's end prompt, stack walks,
// version test and re-layout on a resize.
#include <gtest/gtest.h>

#include "app/wifi/screens/zq_wifi_add_dev_finished_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <optional>

#include "app/account/screens/account_screens.h"
#include "app/account/screens/zq_cloud_login_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_wifi.h"
#include "app/devices/screens/zq_add_device_type_choose_view_controller.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/kit_screens.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/wifi/screens/wifi_screens.h"
#include "app/wifi/screens/zq_wifi_add_dev_prepare_view_controller.h"
#include "app/wifi/screens/zq_wifi_add_dev_step_view_controllers.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using platform::ui::Orientation;
using platform::ui::ScreenMetrics;
using platform::ui::ViewController;

// Gives a test the real kit, account and Wi-Fi screens on a simulated upright phone, and puts back
// the shared settings it changed. A test normally calls open(), acts on widgets, calls settle()
// and then looks at the stack or at the record.
class SetupSteps : public BaseScreensTest {
 protected:
  // The source is shared by the whole process, so the one found is kept here and restored in
  // TearDown.
  std::function<bool()> english_;
  void SetUp() override {
    BaseScreensTest::SetUp();
    // The finish step stays on top for its countdown.
    english_ = ZQWiFiAddDevFinishedView::englishSource();
    ZQWiFiAddDevFinishedView::englishSource() = [] { return false; };
    // The real account screens for these tests only.
    registrations_.emplace();
    // Registration follows the creation of the scope in registrations_, whose reset in TearDown
    // ends what was registered for the test.
    registerKitScreens();
    registerAccountScreens();
    registerWifiScreens();
    // The mode is twice the 375 by 667 points that open() gives the window.
    ScreenMetrics::setModePixelSize(QSize(750, 1334));
    ScreenMetrics::setStatusBarOrientation(Orientation::Portrait);
  }
  void TearDown() override {
    // The screens go first, while the store and the registry they may use still exist. The queue
    // is drained next, so that work they left behind runs inside this test and not in the
    // following one. The registrations are dropped last.
    delete nav;
    platform::mainQueue()->drain();
    ZQWiFiAddDevFinishedView::englishSource() = english_;
    BaseScreensTest::TearDown();
    registrations_.reset();
  }
  std::optional<platform::ui::ScreenRegistry::Scoped> registrations_;
  // Work on the main queue can post Qt events, and handling those can queue more work, so both are
  // emptied in turn. Three rounds carry a push, a presentation or a dismissal through; a longer
  // chain would need more.
  static void settle() {
    for (int i = 0; i < 3; ++i) {
      platform::mainQueue()->drain();
      QCoreApplication::processEvents();
    }
  }
  // A stack of placeholders named `below`, then `top`.
  template <typename Top>
  Top &open(Top *top,
            std::initializer_list<const char *> below = {"ZQAddDeviceTypeChooseViewController"}) {
    // Overwrites nav without deleting the old one, so a test that opens twice has to delete the
    // first controller itself. The reference returned is good for as long as the page stays in the
    // stack.
    nav = new ZQBaseNavigationController;
    nav->resize(375, 667);
    for (const char *name : below) {
      // The screens below are plain base screens with a borrowed identifier. That is enough for
      // code that searches the stack by identifier, and it spares the test the real pages' needs.
      auto *screen = new ZQBaseViewController;
      screen->setIdentifier(name);
      nav->pushViewController(screen, false);
    }
    nav->pushViewController(top, false);
    nav->show();
    settle();
    return *top;
  }
  // Identifiers from the bottom of the stack to the top, so the last entry is the visible page.
  QStringList stack() const {
    QStringList out;
    for (ViewController *screen : nav->viewControllers()) out << screen->identifier();
    return out;
  }
  // Writes a user record straight into the store, with no login page or network involved.
  void logIn() {
    auto user = std::make_shared<ZQUserInfoBean>();
    user->uid = "U1";
    user->password = "digest";
    store.writeUserInfo(user);
  }
  static QMessageBox *alert(QWidget *owner, const char *name = nullptr) {
    for (QMessageBox *box : owner->findChildren<QMessageBox *>())
      if (box->isVisible() && (!name || box->objectName() == name)) return box;
    return nullptr;
  }
  // The titles, the cancel one first (the platform places them).
  static QStringList buttons(QMessageBox *box) {
    QStringList out;
    for (QAbstractButton *b : box->buttons()) {
      // Platforms order dialog buttons differently. Moving the reject button to the front gives
      // one order to compare with everywhere.
      if (box->buttonRole(b) == QMessageBox::RejectRole)
        out.prepend(b->text());
      else
        out << b->text();
    }
    return out;
  }
  static void press(QMessageBox *box, const QString &title) {
    for (QAbstractButton *b : box->buttons())
      if (b->text() == title) {
        // The loop ends right after the click, because the click may close the box and the list of
        // buttons should not be walked any further. A title that is not found presses nothing, and
        // the expectations that follow then fail.
        b->click();
        break;
      }
    settle();
  }

  ZQBaseNavigationController *nav = nullptr;
};

// Writes down the taps in the order they arrive, so one comparison checks which method was called,
// how often and in which order.
struct PrepareTaps : ZQWiFiAddDevPrepareViewDelegate {
  QStringList taps;
  void onWiFiPrepareViewExceptionButtonClicked(QPushButton *) override { taps << "exception"; }
  void onWiFiPrepareViewAddLocalNextButtonClicked(QPushButton *) override { taps << "local"; }
  void onWiFiPrepareViewAddCloudNextButtonClicked(QPushButton *) override { taps << "cloud"; }
  void onWiFiPrepareViewLocalDescriptionButtonClicked(QPushButton *) override {
    taps << "localHelp";
  }
  void onWiFiPrepareViewCloudDescriptionButtonClicked(QPushButton *) override {
    taps << "cloudHelp";
  }
};

TEST_F(SetupSteps, PrepareCheckBoxGatesBothWaysOnAndEachTapReachesItsOwnMethod) {
  PrepareTaps taps;
  // The view is tested alone, with no controller. `taps` is declared before it and so outlives it,
  // which matters because the view holds a plain pointer to it.
  std::unique_ptr<ZQWiFiAddDevPrepareView> view(
      ZQWiFiAddDevPrepareView::wifiPrepareViewWithDelegate(&taps,
                                                           std::make_shared<ZQWiFiAddDevModel>()));
  EXPECT_FALSE(view->addLocalNextBtn()->isEnabled());
  EXPECT_FALSE(view->addCloudNextBtn()->isEnabled());
  view->addLocalNextBtn()->click();  // disabled: no tap
  view->localDeviceDescription()->click();
  view->cloudDeviceDescription()->click();
  view->exceptionBtn()->click();
  // The list has no "local" although that button was clicked first, which shows that the disabled
  // button swallowed the tap. The three helps work without the tick.
  EXPECT_EQ(taps.taps, (QStringList{"localHelp", "cloudHelp", "exception"}));
  view->checkDevBtn()->click();
  EXPECT_TRUE(view->isCheckDevSelected());
  EXPECT_EQ(view->checkDevBtn()->property("imageName").toString(), "checkBtn_selected");
  EXPECT_TRUE(view->addLocalNextBtn()->isEnabled());
  EXPECT_TRUE(view->addCloudNextBtn()->isEnabled());
  taps.taps.clear();
  view->addLocalNextBtn()->click();
  view->addCloudNextBtn()->click();
  EXPECT_EQ(taps.taps, (QStringList{"local", "cloud"}));
  // Another button's tap as the check box's does nothing.
  view->onCheckDevButtonClicked(view->exceptionBtn());
  EXPECT_TRUE(view->isCheckDevSelected());
  view->checkDevBtn()->click();
  EXPECT_EQ(view->checkDevBtn()->property("imageName").toString(), "checkBtn_normal");
  EXPECT_FALSE(view->addLocalNextBtn()->isEnabled());
  EXPECT_FALSE(view->addCloudNextBtn()->isEnabled());
  // Without a delegate the box still works and the rest is ignored.
  view->setWifiPrepareViewDelegate(nullptr);
  // The box was unticked just above, so this click ticks it and enables the local button. The
  // click that follows then reaches a view with no delegate and has to be harmless.
  view->checkDevBtn()->click();
  view->addLocalNextBtn()->click();
  EXPECT_TRUE(view->isCheckDevSelected());
}

TEST_F(SetupSteps, TheAddMenuOpensThePrepareStepWithAFreshRecordEachTime) {
  // Both pages are alive at the same time. Had the first been destroyed, the second record could
  // have been given the same address and the comparison would say nothing.
  std::unique_ptr<ViewController> first(
      ZQOpenOrStandIn(ZQWiFiAddDevPageInput{ZQWiFiAddDevPage::Prepare}));
  std::unique_ptr<ViewController> second(
      ZQOpenOrStandIn(ZQWiFiAddDevPageInput{ZQWiFiAddDevPage::Prepare}));
  auto *a = dynamic_cast<ZQWiFiAddDevPrepareViewController *>(first.get());
  auto *b = dynamic_cast<ZQWiFiAddDevPrepareViewController *>(second.get());
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(a->addDevModel && b->addDevModel);
  EXPECT_NE(a->addDevModel, b->addDevModel);
  EXPECT_EQ(a->addDevModel->addDevConnectMode, 0);
}

TEST_F(SetupSteps, PrepareWaysOnByChoiceAndLogin) {
  // Mode 1 stands for the local way and 0 for the cloud way. In the last row the page stays on top
  // because the prompt is in front, yet the mode is already 0 before any login.
  const struct {
    const char *name;
    bool loggedIn;
    const char *button;
    const char *top;
    int64_t mode;
  } cases[] = {
      {"local, logged out", false, "local", "ZQWiFiAddDevSettingViewController", 1},
      {"local, logged in", true, "local", "ZQWiFiAddDevSettingViewController", 1},
      {"cloud, logged in", true, "cloud", "ZQWiFiAddDevSettingViewController", 0},
      {"cloud, logged out", false, "cloud", "ZQWiFiAddDevPrepareViewController", 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The store lasts through all rows, so the user of an earlier row has to be removed.
    store.clearUserInfo();
    if (c.loggedIn) logIn();
    auto model = std::make_shared<ZQWiFiAddDevModel>();
    // A value neither way uses, so that the 0 of the cloud rows is proved to have been written and
    // is not just the default.
    model->addDevConnectMode = 7;
    auto *page = new ZQWiFiAddDevPrepareViewController(model);
    // The last row finds this page by its identifier, so the test makes sure it has one.
    page->setIdentifier("ZQWiFiAddDevPrepareViewController");
    open(page);
    EXPECT_EQ(page->wifiNavHeader()->wifiNavTitle()->text(), "准备配置");
    page->prepareView()->checkDevBtn()->click();
    (std::string(c.button) == "local" ? page->prepareView()->addLocalNextBtn()
                                      : page->prepareView()->addCloudNextBtn())
        ->click();
    settle();
    EXPECT_EQ(nav->topViewController()->identifier(), c.top);
    EXPECT_EQ(model->addDevConnectMode, c.mode);
    // Compares two truths, so the prompt is required in the logged-out cloud row and forbidden in
    // the other three.
    EXPECT_EQ(alert(page, "loginCloudAlert") != nullptr, !c.loggedIn && c.mode == 0);
    // Takes the page and its prompt away with the stack. nav is cleared so that TearDown does not
    // delete it a second time.
    delete nav;
    nav = nullptr;
  }
}

TEST_F(SetupSteps, ThePrepareStepLeadsToTheOtherWaysOfSettingUp) {
  auto &page = open(new ZQWiFiAddDevPrepareViewController(std::make_shared<ZQWiFiAddDevModel>()));
  QPushButton *other = page.prepareView()->otherModesBtn();
  ASSERT_TRUE(other);
  EXPECT_TRUE(other->isVisible());
  // The other ways have to be offered below the two main buttons, not between or over them.
  EXPECT_GE(other->y(), page.prepareView()->addLocalNextBtn()->geometry().bottom())
      << "under the buttons";
  other->click();  // no need to tick the check box first
  settle();
  EXPECT_EQ(nav->topViewController()->identifier(), "ZQWiFiChooseAddModeViewController");
}

TEST_F(SetupSteps, LoginPromptCancelledThenLocalGoesOnAsLocal) {
  auto model = std::make_shared<ZQWiFiAddDevModel>();
  auto &page = open(new ZQWiFiAddDevPrepareViewController(model));
  page.prepareView()->checkDevBtn()->click();
  page.prepareView()->addCloudNextBtn()->click();
  // The prompt is a child of the page and is there right after the click, with no settle() in
  // between.
  QMessageBox *box = alert(&page, "loginCloudAlert");
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->windowTitle().isEmpty() && box->text() == "添加设备需要登录云账号\n是否去登录？")
      << box->text().toStdString();
  EXPECT_EQ(buttons(box), (QStringList{"取消", "去登录"}));
  press(box, "取消");
  // Compares the page itself and not its identifier: cancelling has to leave the same object on
  // top.
  EXPECT_EQ(nav->topViewController(), &page);
  page.prepareView()->addLocalNextBtn()->click();
  settle();
  EXPECT_EQ(nav->topViewController()->identifier(), "ZQWiFiAddDevSettingViewController");
  // The cloud tap came first and the local tap second, so the record has to follow the later
  // choice.
  EXPECT_EQ(model->addDevConnectMode, 1);
}

TEST_F(SetupSteps, LoginPromptOpensTheCloudLoginInTheSetUpModeWithTheModel) {
  auto model = std::make_shared<ZQWiFiAddDevModel>();
  auto &page = open(new ZQWiFiAddDevPrepareViewController(model));
  page.prepareView()->checkDevBtn()->click();
  page.prepareView()->addLocalNextBtn()->click();
  settle();
  // Going the local way first leaves mode 1 in the record. The 0 expected at the end then shows
  // that the cloud tap really changes it back.
  nav->popViewControllerAnimated(false);  // back, then the cloud way
  settle();
  page.prepareView()->addCloudNextBtn()->click();
  press(alert(&page, "loginCloudAlert"), "去登录");
  auto *login = dynamic_cast<ZQCloudLoginViewController *>(nav->topViewController());
  ASSERT_TRUE(login) << nav->topViewController()->identifier().toStdString();
  EXPECT_EQ(login->identifier(), "CloudLoginViewController");
  EXPECT_EQ(login->comeFromMode, 10u);
  // Pointer equality: the login page has to carry on with the same record, so that what was
  // entered before is kept.
  EXPECT_EQ(login->addDevModel, model);
  EXPECT_EQ(model->addDevConnectMode, 0);
}

TEST_F(SetupSteps, HelpAlertsHaveOneButtonThatOnlyClosesThem) {
  const struct {
    const char *name;
    bool local;
    const char *title, *message;
  } cases[] = {
      {"local", true, "什么是本地设备？", "添加为本地设备后，您可在局域网内使用该设备"},
      {"cloud", false, "什么是云设备？", "添加为云设备后，您可远程使用该设备"},
  };
  auto &page = open(new ZQWiFiAddDevPrepareViewController(std::make_shared<ZQWiFiAddDevModel>()));
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    (c.local ? page.prepareView()->localDeviceDescription()
             : page.prepareView()->cloudDeviceDescription())
        ->click();
    QMessageBox *box = alert(&page, "devDescriptionAlert");
    ASSERT_TRUE(box);
    // Title and message are compared joined, so it does not matter which of the two box properties
    // holds the title.
    EXPECT_EQ(box->windowTitle() + box->text(), QString(c.title) + c.message);
    EXPECT_EQ(buttons(box), QStringList{"我知道了"});
    press(box, "我知道了");
    // alert() looks at visible boxes, so null here means the box has closed, whether or not it has
    // been deleted. The next row then cannot find the box of this one.
    EXPECT_FALSE(alert(&page, "devDescriptionAlert"));
    EXPECT_EQ(nav->topViewController(), &page);
  }
}

TEST_F(SetupSteps, AbnormalStateShowsTheResetHelpOverTheFlowUntilReset) {
  auto model = std::make_shared<ZQWiFiAddDevModel>();
  auto &page = open(new ZQWiFiAddDevPrepareViewController(model));
  page.prepareView()->exceptionBtn()->click();
  settle();
  // The help is presented over the page and not pushed, so it is looked for as the presented
  // screen and the stack stays as it was.
  auto *help = dynamic_cast<ZQWiFiAddDevRecoverViewController *>(page.presentedViewController());
  ASSERT_TRUE(help);
  EXPECT_EQ(help->addDevModel, model);
  EXPECT_EQ(help->wifiNavHeader()->wifiNavTitle()->text(), "恢复出厂设置");
  EXPECT_TRUE(help->wifiNavHeader()->wifiNavMenuBtnR()->isHidden());
  help->recoverView()->recoveredBtn()->click();
  settle();
  EXPECT_EQ(page.presentedViewController(), nullptr);
  // The header's left button closes it as well.
  page.prepareView()->exceptionBtn()->click();
  settle();
  // Looked up again, because the first help was dismissed and its pointer may no longer be valid.
  help = dynamic_cast<ZQWiFiAddDevRecoverViewController *>(page.presentedViewController());
  ASSERT_TRUE(help);
  help->wifiNavHeader()->wifiNavMenuBtnL()->click();
  settle();
  EXPECT_EQ(page.presentedViewController(), nullptr);
  EXPECT_EQ(nav->topViewController(), &page);
}

TEST_F(SetupSteps, QRStepDropsTheConnectStepOnlyWhenAsked) {
  for (bool remove : {true, false}) {
    SCOPED_TRACE(remove);
    auto *qr = dynamic_cast<ZQWiFiAddDevQRCodeViewController *>(
        ZQOpenOrStandIn(ZQWiFiAddDevPageInput{ZQWiFiAddDevPage::QRCode}));
    ASSERT_TRUE(qr);
    // Set before open(), which makes the page appear: the removal has to know the choice by then.
    qr->removeApConnectVC = remove;
    open(qr, {"ZQAddDeviceTypeChooseViewController", "ZQWiFiAddDevPrepareViewController",
              "ZQWiFiAddDevSettingViewController", "ZQWiFiAddDevConnectAPViewController"});
    // The page itself and the screens below the connect step have to keep their order. The two
    // rounds differ in that one entry alone.
    QStringList expected{"ZQAddDeviceTypeChooseViewController", "ZQWiFiAddDevPrepareViewController",
                         "ZQWiFiAddDevSettingViewController"};
    if (!remove) expected << "ZQWiFiAddDevConnectAPViewController";
    expected << "ZQWiFiAddDevQRCodeViewController";
    EXPECT_EQ(stack(), expected);
    EXPECT_EQ(qr->wifiNavHeader()->wifiNavTitle()->text(), "准备配置");
    // The second round opens a new stack, so this one is deleted and the pointer cleared first.
    delete nav;
    nav = nullptr;
  }
}

TEST_F(SetupSteps, QRStepNextMarksTheQRWayAndOpensTheFinishStep) {
  auto model = std::make_shared<ZQWiFiAddDevModel>();
  model->wifiSSID = "Home";
  auto &qr = open(new ZQWiFiAddDevQRCodeViewController(model),
                  {"ZQAddDeviceTypeChooseViewController", "ZQWiFiAddDevSettingViewController"});
  qr.qrCodeView()->nextButton()->click();
  settle();
  // The mode is written by the tap on next, since the fresh record given to the page was not
  // marked before.
  EXPECT_EQ(model->addDevAddMode, 1);
  EXPECT_EQ(nav->topViewController()->identifier(), "ZQWiFiAddDevFinishedViewController");
  if (auto *finish = dynamic_cast<ZQWiFiAddDevBaseViewController *>(nav->topViewController())) {
    // The finish step has to work on the same record and not on a copy.
    EXPECT_EQ(finish->addDevModel, model);
  }
}

TEST_F(SetupSteps, TroubleshootingPageShowsTheFourHintsAndClosesBackToTheSameQRStep) {
  auto &qr = open(new ZQWiFiAddDevQRCodeViewController(std::make_shared<ZQWiFiAddDevModel>()));
  qr.qrCodeView()->problemButton()->click();
  settle();
  auto *question = dynamic_cast<ZQWiFiAddDevQuestionViewController *>(qr.presentedViewController());
  ASSERT_TRUE(question);
  // The page shows fixed text and is opened without a record, so code shared with the other steps
  // has to cope with a null one.
  EXPECT_EQ(question->addDevModel, nullptr);
  EXPECT_EQ(question->wifiNavHeader()->wifiNavTitle()->text(), "问题诊断");
  EXPECT_TRUE(question->wifiNavHeader()->wifiNavMenuBtnR()->isHidden());
  EXPECT_EQ(question->wifiNavHeader()->wifiNavMenuBtnL()->property("normalImage").toString(),
            "close");
  // Four hints of real wording, one a line, never the hints' names.
  const QString hints = ZQWiFiAddDevQuestionView::questionAnswer();
  const QStringList lines = hints.split('\n');
  // An ASSERT, because the loop below and the look at lines[3] would read past the end of a
  // shorter list.
  ASSERT_EQ(lines.size(), 4) << hints.toStdString();
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(lines[i].startsWith(QString("%1. ").arg(i + 1))) << lines[i].toStdString();
    EXPECT_FALSE(lines[i].contains("提示语")) << lines[i].toStdString();
  }
  EXPECT_TRUE(lines[3].contains("局域网搜索")) << "what to do instead";
  QTextEdit *text = question->questionView()->remindTextView();
  // The widget's plain text has to equal the source text, so no hint is lost or altered by the
  // formatting.
  EXPECT_EQ(text->toPlainText(), hints);
  EXPECT_TRUE(text->isReadOnly());
  // Under the 64-point header of this screen, 25 down, 16 in, to the bottom.
  EXPECT_EQ(text->geometry(), QRect(16, 25, 375 - 32, 667 - 64 - 25));
  question->wifiNavHeader()->wifiNavMenuBtnL()->click();
  settle();
  EXPECT_EQ(qr.presentedViewController(), nullptr);
  EXPECT_EQ(nav->topViewController(), &qr);
}

TEST_F(SetupSteps, RegistrationCodeHelpHeaderAndLayoutThroughATurn) {
  auto *help = new ZQWiFiAddDevFindActcodeViewController;
  open(help);
  EXPECT_EQ(help->addDevModel, nullptr);
  EXPECT_EQ(help->wifiNavHeader()->wifiNavTitle()->text(), "注册码位置");
  EXPECT_TRUE(help->wifiNavHeader()->wifiNavMenuBtnR()->isHidden());
  EXPECT_EQ(help->wifiNavHeader()->wifiNavMenuBtnL()->property("normalImage").toString(), "close");
  QLabel *text = help->findActcodeView()->remindLab();
  QLabel *picture = help->findActcodeView()->remindImg();
  EXPECT_EQ(text->geometry().topLeft(), QPoint(39, 106));
  EXPECT_EQ(picture->geometry().size(), QSize(250, 200));
  // QRect::bottom() is the last row inside the rectangle, one less than y plus height. The 1 makes
  // up for that and the 10 is the real gap.
  EXPECT_EQ(picture->y(), text->geometry().bottom() + 1 + 10);
  EXPECT_TRUE(text->alignment() & Qt::AlignHCenter);
  // The orientation is changed before the size because the resize sets off the layout, which has
  // to find the new orientation already in place.
  ScreenMetrics::setStatusBarOrientation(Orientation::LandscapeRight);
  nav->resize(667, 375);
  settle();
  EXPECT_EQ(picture->geometry().topLeft(), QPoint(60, 30));
  EXPECT_TRUE(text->alignment() & Qt::AlignLeft);
  // In landscape the text stands to the right of the picture. right() is one short of the edge
  // just as bottom() is, hence the same added 1.
  EXPECT_EQ(text->x(), picture->geometry().right() + 1 + 10);
  EXPECT_EQ(help->wifiNavHeader()->width(), 667);
}

// The base screen, through the thinnest step.

TEST_F(SetupSteps, CloseAsksFirstCancelKeepsTheScreenConfirmUnwindsToTheAddMenu) {
  // ZQDevicesRoot lies under the add menu so that unwinding to the menu can be told from going to
  // the very bottom of the stack.
  auto &page = open(new ZQWiFiAddDevQRCodeViewController(std::make_shared<ZQWiFiAddDevModel>()),
                    {"ZQDevicesRoot", "ZQAddDeviceTypeChooseViewController",
                     "ZQWiFiAddDevPrepareViewController", "ZQWiFiAddDevSettingViewController"});
  const QStringList before = stack();
  page.wifiNavHeader()->wifiNavMenuBtnR()->click();
  QMessageBox *box = alert(&page);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text(), "确认结束配置操作？") << "the question is the alert's text";
  EXPECT_EQ(buttons(box), (QStringList{"取消", "确认"}));
  press(box, "取消");
  // Comparing the whole stack and not just the top shows that nothing below was removed either.
  EXPECT_EQ(stack(), before);
  page.wifiNavHeader()->wifiNavMenuBtnR()->click();
  press(alert(&page), "确认");
  // The three flow pages have to go together, while the menu and what lies under it remain.
  EXPECT_EQ(stack(), (QStringList{"ZQDevicesRoot", "ZQAddDeviceTypeChooseViewController"}));
}

TEST_F(SetupSteps, ConfirmFindsTheAddMenuMadeWithoutItsIdentifier) {
  nav = new ZQBaseNavigationController;
  nav->resize(375, 667);
  // Made directly and given no identifier, so the search has to recognise the menu by its class,
  // unlike the placeholders of open(), which carry nothing but the identifier.
  auto *menu = new ZQAddDeviceTypeChooseViewController;
  nav->pushViewController(menu, false);
  auto *page = new ZQWiFiAddDevQRCodeViewController(std::make_shared<ZQWiFiAddDevModel>());
  nav->pushViewController(page, false);
  nav->show();
  settle();
  // Despite its name the method goes to the add menu, as the next test shows with a stack that has
  // a bottom but no menu.
  page->popToRootViewController();
  settle();
  EXPECT_EQ(nav->topViewController(), menu);
}

TEST_F(SetupSteps, ConfirmWithoutTheAddMenuInTheStackChangesNothing) {
  auto &page = open(new ZQWiFiAddDevQRCodeViewController(std::make_shared<ZQWiFiAddDevModel>()),
                    {"ZQDevicesRoot", "ZQWiFiAddDevPrepareViewController"});
  const QStringList before = stack();
  page.wifiNavHeader()->wifiNavMenuBtnR()->click();
  // Confirming has to leave the flow standing if there is no menu to return to; it must not fall
  // back on the bottom screen.
  press(alert(&page), "确认");
  EXPECT_EQ(stack(), before);
  // The direct call skips the prompt, which shows that the stack is spared by the method itself
  // and not by the alert.
  page.popToRootViewController();
  settle();
  EXPECT_EQ(stack(), before);
}

TEST_F(SetupSteps, RemovingAnAbsentKindLeavesTheStackAndBackPops) {
  auto &page = open(new ZQWiFiAddDevQRCodeViewController(std::make_shared<ZQWiFiAddDevModel>()),
                    {"ZQAddDeviceTypeChooseViewController", "ZQWiFiAddDevSettingViewController"});
  const QStringList before = stack();
  // Neither an identifier nor a class of this kind is in the stack, so the removal has to find
  // nothing and leave the order alone.
  page.removeViewController<ZQWiFiAddDevPrepareViewController>();
  settle();
  EXPECT_EQ(stack(), before);
  // The controller holds the stack but is not an entry in it, so asking for its class must not
  // remove anything.
  page.removeViewController<ZQBaseNavigationController>();
  EXPECT_EQ(stack(), before);
  page.wifiNavHeader()->wifiNavMenuBtnL()->click();
  settle();
  EXPECT_EQ(nav->topViewController()->identifier(), "ZQWiFiAddDevSettingViewController");
}

TEST_F(SetupSteps, SystemVersionIsReadAsOneDecimalNumber) {
  // A third part of the version is ignored: "12.4.1" counts as 12.4, which satisfies 12.4 but not
  // 12.5. "9.3.5" is 9.3 and below 10, although its text would sort after "10". An empty string
  // satisfies nothing.
  const struct {
    const char *system;
    double version;
    bool at;
  } cases[] = {
      {"10.3", 10, true}, {"10.3", 11, false}, {"12.4.1", 12.4, true}, {"12.4.1", 12.5, false},
      {"11", 11, true},   {"11.0", 11, true},  {"9.3.5", 10, false},   {"", 11, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.system) + " vs " + std::to_string(c.version));
    EXPECT_EQ(ZQWiFiAddDevBaseViewController::availableSystemVersion(c.version, c.system), c.at);
  }
  // Takes the orientation as a raw number: 3 and 4 are the two landscape ones, 1 and 2 the upright
  // ones.
  EXPECT_TRUE(ZQWiFiAddDevBaseViewController::isLandScreen(3));
  EXPECT_TRUE(ZQWiFiAddDevBaseViewController::isLandScreen(4));
  EXPECT_FALSE(ZQWiFiAddDevBaseViewController::isLandScreen(1));
  EXPECT_FALSE(ZQWiFiAddDevBaseViewController::isLandScreen(2));
}

TEST_F(SetupSteps, EachResizeLaysOutTheHeaderAndThenTheContentAgain) {
  auto &page = open(new ZQWiFiAddDevPrepareViewController(std::make_shared<ZQWiFiAddDevModel>()));
  // Ticked once before the turns. If a new layout built the content afresh instead of moving it,
  // the tick would be lost and the checks at the end of the loop would fail.
  page.prepareView()->checkDevBtn()->click();
  // Lies down, stands up and lies down the other way, so both directions of change and both
  // landscape orientations are covered.
  const struct {
    QSize size;
    Orientation orientation;
  } turns[] = {{{667, 375}, Orientation::LandscapeRight},
               {{375, 667}, Orientation::Portrait},
               {{667, 375}, Orientation::LandscapeLeft}};
  for (const auto &t : turns) {
    // Orientation first, then size: the resize starts the layout, and the header and content read
    // the orientation while it runs.
    ScreenMetrics::setStatusBarOrientation(t.orientation);
    nav->resize(t.size);
    settle();
    const bool land = t.size.width() > t.size.height();
    SCOPED_TRACE(land);
    ZQWiFiAddDevNavHeaderBaseView *header = page.wifiNavHeader();
    EXPECT_EQ(header->width(), t.size.width());
    EXPECT_EQ(header->isLand(), land);
    // The content has to start where the header ends and fill the rest. A content laid out before
    // the header had its new height would miss this.
    EXPECT_EQ(page.wifiContentView()->geometry(),
              QRect(0, header->height(), t.size.width(), t.size.height() - header->height()));
    EXPECT_EQ(page.prepareView()->isLand(), land);
    EXPECT_EQ(page.prepareView()->width(), t.size.width());
    QPushButton *local = page.prepareView()->addLocalNextBtn();
    QPushButton *cloud = page.prepareView()->addCloudNextBtn();
    // Side by side on its side, one above the other upright.
    EXPECT_EQ(local->y() == cloud->y(), land);
    EXPECT_TRUE(page.prepareView()->isCheckDevSelected());
    EXPECT_TRUE(local->isEnabled());
  }
}

}  // namespace
