#include "app/shell/screens/zq_welcom_view_controller.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QUrl>

#include <QMessageBox>
#include <QTest>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

#include "app/kit/screens/zq_web_page_test_support.h"
#include "app/kit/screens/kit_screens.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_custom_security_alert_view.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_launch_neighbours.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/shell/screens/shell_screens.h"
#include "app/shell/screens/zq_permission_alert_presenter.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/side_menu_container.h"

namespace {

// The welcome section inside the side-menu container, as the root
// container makes it, on a window of `size`.
struct WelcomeSection {
  platform::ui::SideMenuContainer container;
  ZQBaseNavigationController *nav = nullptr;
  ZQWelcomViewController *welcome = nullptr;
  explicit WelcomeSection(QSize size = platform::ui::kDefaultWindowSize) {
    container.resize(size);
    zqkit::setKeyWindow(&container);
    platform::ui::ViewController *section =
        ZQStoryboard::ZQInstantiateViewControllerWithidentifier("welcomeLoginNavigationController");
    nav = dynamic_cast<ZQBaseNavigationController *>(section);
    welcome =
        nav ? dynamic_cast<ZQWelcomViewController *>(nav->viewControllers().value(0)) : nullptr;
    container.setContentViewController(section);
    container.show();
  }
  ~WelcomeSection() { zqkit::setKeyWindow(nullptr); }
};

class WelcomeTest : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    registerKitScreens();
    registerShellScreens();
    ZQVersionCheckUtil::setExitApplication([this] { ++exits; });
    store.currentIdentifier = "welcomeLoginNavigationController";
    setLanguage("zh-Hans-CN");
  }
  void TearDown() override {
    ZQVersionCheckUtil::setExitApplication(nullptr);
    BaseScreensTest::TearDown();
  }
  std::vector<std::string> toastTexts() const {
    std::vector<std::string> texts;
    for (const auto &call : presenter->calls())
      if (call.what == "toast") texts.push_back(call.text);
    return texts;
  }
  int exits = 0;
};

}  // namespace

TEST_F(WelcomeTest, SectionAndScreenAreRealUnderTheirIdentifiers) {
  for (const char *identifier : {"ZQWelcomViewController", "welcomeLoginNavigationController"}) {
    std::unique_ptr<platform::ui::ViewController> screen(
        ZQStoryboard::ZQInstantiateViewControllerWithidentifier(identifier));
    ASSERT_NE(screen, nullptr) << identifier;
    EXPECT_FALSE(ZQStoryboard::isStub(screen.get())) << identifier;
  }
  WelcomeSection section;
  ASSERT_NE(section.welcome, nullptr) << "the section's root is the welcome screen";
  EXPECT_FALSE(section.welcome->shouldAutorotate()) << "the screen does not rotate";
}

TEST_F(WelcomeTest, FirstStartShowsTheConsentAndAgreePushesTheLogin) {
  WelcomeSection section;
  ASSERT_NE(section.welcome, nullptr);
  ZQCustomSecurityAlertView *dialog = section.welcome->securityAlertView;
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->parentWidget(), section.welcome);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->geometry(), section.welcome->rect()) << "covers the screen";
  EXPECT_EQ(section.nav->viewControllers().size(), 1) << "nothing behind the dialog yet";
  EXPECT_FALSE(section.container.panGestureEnabled());
  EXPECT_EQ(section.welcome->pageControl, nullptr);

  QTest::mouseClick(dialog->agreeButton(), Qt::LeftButton);
  ASSERT_EQ(section.nav->viewControllers().size(), 2);
  EXPECT_EQ(section.nav->topViewController()->identifier(), "CloudLoginNavigationController");
  EXPECT_EQ(store.currentIdentifier, "CloudLoginNavigationController");
  EXPECT_EQ(store.currentNavigationClass, "ZQStubNavigationController");
  EXPECT_TRUE(store.readSecurityFlag());
  EXPECT_TRUE(store.defaults().boolFor("ZH_HASSHOW_PRIVACY_POLICY"));
  EXPECT_FALSE(store.defaults().boolFor("EN_HASSHOW_PRIVACY_POLICY"));
  EXPECT_EQ(section.welcome->securityAlertView, dialog) << "the dialog stays, covered";
  EXPECT_EQ(exits, 0);
}

TEST_F(WelcomeTest, StoredConsentPushesTheLoginAtOnceWithoutDialog) {
  store.writeSecurityFlag(true);
  WelcomeSection section;
  ASSERT_NE(section.welcome, nullptr);
  EXPECT_EQ(section.welcome->securityAlertView, nullptr);
  ASSERT_EQ(section.nav->viewControllers().size(), 2);
  EXPECT_EQ(section.nav->topViewController()->identifier(), "CloudLoginNavigationController");
  EXPECT_EQ(store.currentIdentifier, "welcomeLoginNavigationController") << "left as it was";
  // The paging view behind the login screen.
  const QSize screen = section.welcome->size();
  EXPECT_EQ(section.welcome->verticalS, screen.width());
  EXPECT_EQ(section.welcome->landS, screen.height());
  ASSERT_NE(section.welcome->scrollView->widget(), nullptr);
  EXPECT_EQ(section.welcome->scrollView->widget()->size(),
            QSize(screen.width() * 3, screen.height()));
  ASSERT_NE(section.welcome->pageControl, nullptr);
  EXPECT_EQ(section.welcome->pageControl->numberOfPages, 3);
  EXPECT_EQ(
      section.welcome->pageControl->geometry(),
      QRect(screen.width() / 3, screen.height() * 15 / 16, screen.width(), screen.height() / 16));
  EXPECT_EQ(section.welcome->pageControl->currentPageIndicatorTintColor.alpha(), 0);
}

TEST_F(WelcomeTest, CancelEndsTheAppAndStoresARefusalOnlyOnTheWelcomeSection) {
  struct Case {
    const char *current;
    bool consentBefore;
    bool consentAfter;
  };
  const Case cases[] = {
      {"welcomeLoginNavigationController", true, false},
      {"welcomeLoginNavigationController", false, false},
      {"LiveNavigationController", true, true},
      {"EventsManagerNavigationController", false, false},
  };
  for (const auto &c : cases) {
    store.writeSecurityFlag(c.consentBefore);
    store.currentIdentifier = c.current;
    store.isShowPrivacyPolicy = true;
    exits = 0;
    std::unique_ptr<ZQCustomSecurityAlertView> dialog(ZQCustomSecurityAlertView::instanceView());
    dialog->show();
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(store.readSecurityFlag(), c.consentAfter) << c.current << " " << c.consentBefore;
    EXPECT_FALSE(store.isShowPrivacyPolicy) << c.current;
    EXPECT_EQ(exits, 1) << c.current;
  }
}

TEST_F(WelcomeTest, PanelGeometryFollowsTheScreen) {
  struct Case {
    QSize screen;
    int panel;
  };
  const Case cases[] = {{{320, 568}, 270},
                        {{414, 896}, 325},
                        {{390, 844}, 325},
                        {{896, 414}, 325},
                        {{568, 320}, 270}};
  for (const auto &c : cases) {
    QWidget window;
    window.resize(c.screen);
    zqkit::setKeyWindow(&window);
    std::unique_ptr<ZQCustomSecurityAlertView> dialog(ZQCustomSecurityAlertView::instanceView());
    zqkit::setKeyWindow(nullptr);
    const int w = c.panel;
    const std::string name =
        std::to_string(c.screen.width()) + "x" + std::to_string(c.screen.height());
    EXPECT_EQ(dialog->size(), c.screen) << name;
    EXPECT_EQ(ZQCustomSecurityAlertView::panelWidthForScreen(c.screen), w) << name;
    EXPECT_EQ(dialog->view->geometry(),
              QRect((c.screen.width() - w) / 2, (c.screen.height() - 290) / 2, w, 290))
        << name;
    EXPECT_EQ(dialog->titleLabel()->geometry(), QRect(0, 0, w, 44)) << name;
    EXPECT_EQ(dialog->textView()->geometry(), QRect(15, 44, w - 30, 158)) << name;
    EXPECT_EQ(dialog->separatorLine()->geometry(), QRect(0, 246, w, 1)) << name;
    EXPECT_EQ(dialog->cancelButton()->geometry(), QRect(-1, 246, w / 2 + 1, 44)) << name;
    EXPECT_EQ(dialog->agreeButton()->geometry(), QRect(w / 2 - 1, 246, w / 2 + 2, 44)) << name;
  }
}

TEST_F(WelcomeTest, LinksSitUnderTheTextMeasuredByTheirTitles) {
  std::unique_ptr<ZQCustomSecurityAlertView> dialog(ZQCustomSecurityAlertView::instanceView());
  QPushButton *service = dialog->serviceButton();
  QPushButton *policy = dialog->policyButton();
  EXPECT_EQ(service->text(), "服务协议");
  EXPECT_EQ(policy->text(), "隐私政策");
  const int serviceWidth = QFontMetrics(service->font()).horizontalAdvance(service->text());
  EXPECT_NEAR(service->width(), serviceWidth, 1);
  EXPECT_EQ(service->geometry().topLeft(), QPoint(22, 202));
  EXPECT_EQ(service->height(), 44);
  EXPECT_EQ(policy->geometry().topLeft(), QPoint(22 + service->width() + 30, 202));
  for (QPushButton *link : {service, policy}) {
    EXPECT_TRUE(link->font().bold());
    EXPECT_EQ(link->font().pixelSize(), 13);
    EXPECT_TRUE(link->styleSheet().contains("#1b86fc"));
    auto *line = link->findChild<QWidget *>("linkUnderline");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->geometry(), QRect(0, 30, link->width(), 1));
  }
  for (QPushButton *button : {dialog->cancelButton(), dialog->agreeButton()}) {
    EXPECT_TRUE(button->font().bold());
    EXPECT_EQ(button->font().pixelSize(), 16);
  }
  EXPECT_EQ(dialog->cancelButton()->text(), "取消");
  EXPECT_EQ(dialog->agreeButton()->text(), "同意");
  EXPECT_EQ(dialog->titleLabel()->text(), "服务协议及隐私政策");
  EXPECT_FALSE(dialog->titleLabel()->font().bold());
  EXPECT_EQ(dialog->titleLabel()->font().pixelSize(), 16);
  EXPECT_TRUE(dialog->textView()->isReadOnly());
  EXPECT_EQ(dialog->textView()->textInteractionFlags(), Qt::NoTextInteraction);
}

TEST_F(WelcomeTest, ConsentTextFollowsTheLanguage) {
  struct Case {
    const char *language;
    const char *contains;
  };
  // The body is in the language of the string table the title and the
  // buttons come from; a language the app has no table for reads the app's
  // own Chinese throughout, never an English body under a Chinese title.
  const Case withTables[] = {{"zh-Hant-TW", "《隱私政策》"},
                             {"en-GB", "Privacy Policy"},
                             {"fr-FR", "《隐私政策》"},
                             {"zh-Hans-CN", "《隐私政策》"}};
  const Case withoutTables[] = {
      {"zh-Hant-TW", "《隐私政策》"}, {"en-GB", "《隐私政策》"}, {"zh-Hans-CN", "《隐私政策》"}};
  const auto check = [this](const Case &c) {
    setLanguage(c.language);
    std::unique_ptr<ZQCustomSecurityAlertView> dialog(ZQCustomSecurityAlertView::instanceView());
    EXPECT_TRUE(dialog->textView()->toPlainText().contains(QString::fromUtf8(c.contains)))
        << c.language;
  };
  for (const auto &c : withoutTables) check(c);
  platform::Localizer::setStringTable("en", {{"同意", "Agree"}});
  platform::Localizer::setStringTable("zh-Hant", {{"同意", "同意"}});
  for (const auto &c : withTables) check(c);
  platform::Localizer::clearStringTables();
  // Each version says what the two documents cover and what using means.
  for (const QString &text : {ZQCustomSecurityAlertView::consentText(true, false),
                              ZQCustomSecurityAlertView::consentText(false, true),
                              ZQCustomSecurityAlertView::consentText(false, false)}) {
    EXPECT_TRUE(text.contains("收集") || text.contains("collect")) << text.toStdString();
    EXPECT_TRUE(text.contains("同意") || text.contains("agree")) << text.toStdString();
  }
}

// On a desktop nothing stores "AppleLanguages": the consent's body and the
// texts of the string tables both follow the desktop's locale variables.
TEST_F(WelcomeTest, ConsentFollowsTheDesktopsLocaleLikeTheStringTables) {
  const char *names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::optional<std::string>> saved;
  for (const char *name : names) {
    const char *v = std::getenv(name);
    saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
  }
  platform::Localizer::setStringTable(
      "en", {{"服务协议及隐私政策", "Service Agreement and Privacy Policy"}});
  struct Case {
    const char *all, *lang;  // nullptr: unset
    const char *body, *title;
  };
  const Case cases[] = {
      {nullptr, "zh_CN.UTF-8", "《隐私政策》", "服务协议及隐私政策"},
      {nullptr, "zh_TW.UTF-8", "《隐私政策》", "服务协议及隐私政策"},
      {nullptr, "en_US.UTF-8", "Privacy Policy", "Service Agreement and Privacy Policy"},
      {"zh_CN.UTF-8", "en_US.UTF-8", "《隐私政策》", "服务协议及隐私政策"},
      {nullptr, "C.UTF-8", "Privacy Policy", "Service Agreement and Privacy Policy"},
  };
  store.defaults().remove("AppleLanguages");
  platform::Localizer::resetPreferredLanguages();
  for (const auto &c : cases) {
    const std::string trace = std::string("LC_ALL=") + (c.all ? c.all : "-") + " LANG=" + c.lang;
    unsetenv("LANGUAGE");
    unsetenv("LC_MESSAGES");
    if (c.all)
      setenv("LC_ALL", c.all, 1);
    else
      unsetenv("LC_ALL");
    setenv("LANG", c.lang, 1);
    WelcomeSection section;
    ASSERT_NE(section.welcome, nullptr);
    ZQCustomSecurityAlertView *dialog = section.welcome->securityAlertView;
    ASSERT_NE(dialog, nullptr) << trace;
    EXPECT_TRUE(dialog->textView()->toPlainText().contains(QString::fromUtf8(c.body))) << trace;
    EXPECT_EQ(dialog->titleLabel()->text().toStdString(), c.title) << trace;
  }
  for (int i = 0; i < 4; ++i)
    if (saved[i])
      setenv(names[i], saved[i]->c_str(), 1);
    else
      unsetenv(names[i]);
  platform::Localizer::clearStringTables();
}

// Before consent nothing goes to the network: the links open the app's own
// copies of the documents, so that they read the same offline.
TEST_F(WelcomeTest, DocumentLinksOpenTheAppsOwnCopiesWithOrWithoutANetwork) {
  struct Case {
    int reachability;
    bool privacy;
    const char *title;
    const char *file;
    const char *says;
  };
  const Case cases[] = {
      {platform::kReachabilityNotReachable, true, "隐私政策", "privacypolicy.html", "密钥存储"},
      {platform::kReachabilityNotReachable, false, "服务协议", "termsofservice.html", "授权"},
      {platform::kReachabilityViaWiFi, true, "隐私政策", "privacypolicy.html", "云账号"},
  };
  store.writeAppModel(1);
  for (const auto &c : cases) {
    presenter->clear();
    platform::Reachability::setStatus(c.reachability);
    WelcomeSection section;
    ZQCustomSecurityAlertView *dialog = section.welcome->securityAlertView;
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(c.privacy ? dialog->policyButton() : dialog->serviceButton(), Qt::LeftButton);
    ASSERT_EQ(section.nav->viewControllers().size(), 2) << c.file;
    platform::ui::ViewController *page = section.nav->topViewController();
    EXPECT_EQ(page->identifier(), "ZQBaseWebViewController");
    EXPECT_EQ(QString::fromStdString(zqWebPageOf(page).title), c.title);
    EXPECT_EQ(zqWebPageOf(page).source, ZQWebPageSource::Local);
    const QString path =
        QUrl::fromPercentEncoding(QString::fromStdString(zqWebPageOf(page).url).toLatin1());
    EXPECT_TRUE(path.endsWith(QString("/Html/") + c.file)) << path.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QString::fromUtf8(c.says))) << c.file;
    EXPECT_TRUE(toastTexts().empty());
  }
}

TEST_F(WelcomeTest, PermissionAlertOffersTheSettingsPage) {
  platform::ui::ViewController screen;
  screen.resize(platform::ui::kDefaultWindowSize);
  screen.show();
  ZQPermissionAlertWidgets widgets;
  int opened = 0;
  widgets.presentAlert(&screen, "系统提示", "相机访问授权", [&] { ++opened; });
  QMessageBox *box = widgets.lastAlert();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->parentWidget(), &screen);
  EXPECT_EQ(box->windowTitle(), "系统提示");
  EXPECT_EQ(box->text(), "相机访问授权") << "the title once, the kit's, over it";
  ASSERT_EQ(box->buttons().size(), 2);
  std::map<int, QString> byPlace;  // left to right
  for (QAbstractButton *b : box->buttons()) byPlace[b->mapTo(box, QPoint(0, 0)).x()] = b->text();
  ASSERT_EQ(byPlace.size(), 2u);
  EXPECT_EQ(byPlace.begin()->second, "确定");
  EXPECT_EQ(byPlace.rbegin()->second, "系统设置");
  // On the kit's own panel, as every alert of the app.
  EXPECT_TRUE(box->styleSheet().startsWith(ZQAlertController().styleSheet()))
      << box->styleSheet().toStdString();
  for (QAbstractButton *b : box->buttons())
    if (b->text() == "系统设置") b->click();
  EXPECT_EQ(opened, 1);

  // Without a settings action: "确定" alone.
  widgets.presentAlert(&screen, "系统提示", "电脑系统没有本应用的权限设置页", nullptr);
  ASSERT_NE(widgets.lastAlert(), nullptr);
  ASSERT_EQ(widgets.lastAlert()->buttons().size(), 1);
  EXPECT_EQ(widgets.lastAlert()->buttons().front()->text(), "确定");
  widgets.lastAlert()->buttons().front()->click();

  // No screen given: over the window's root screen.
  QWidget window;
  window.resize(platform::ui::kDefaultWindowSize);
  zqkit::setKeyWindow(&window);
  widgets.presentAlert(nullptr, "权限设置", "14系统提示开启网络权限", [&] { ++opened; });
  ASSERT_NE(widgets.lastAlert(), nullptr);
  EXPECT_EQ(widgets.lastAlert()->parentWidget(), &window);
  for (QAbstractButton *b : widgets.lastAlert()->buttons())
    if (b->text() == "确定") b->click();
  EXPECT_EQ(opened, 1) << "OK only closes";
  zqkit::setKeyWindow(nullptr);
}

TEST_F(WelcomeTest, TheAppsExitTakesTheWindowAwayThenEndsTheLoopWithZero) {
  QWidget window;
  window.resize(platform::ui::kDefaultWindowSize);
  window.show();
  std::vector<int> ended;
  zqAnimatedExitApplication(&window, [&](int status) { ended.push_back(status); });
  EXPECT_EQ(ended, std::vector<int>{0});
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(window.size().isEmpty()) << "shrunk to nothing";
}

TEST_F(WelcomeTest, PagingFollowsTheOffsetAndKeepsItsPageAcrossARotation) {
  store.writeSecurityFlag(true);
  WelcomeSection section(QSize(390, 844));
  ZQWelcomViewController *welcome = section.welcome;
  ASSERT_NE(welcome, nullptr);
  ASSERT_NE(welcome->pageControl, nullptr);
  // The paging view as it shows once the login screen has gone back.
  ASSERT_TRUE(section.nav->popViewControllerAnimated(false));
  ASSERT_TRUE(welcome->isVisible());
  QScrollBar *offset = welcome->scrollView->horizontalScrollBar();
  offset->setValue(2 * 390);
  EXPECT_EQ(welcome->pageControl->currentPage, 2);
  offset->setValue(390);
  EXPECT_EQ(welcome->pageControl->currentPage, 1);

  // The window turned: pages are as wide as the screen was high.
  section.container.resize(844, 390);
  ASSERT_EQ(welcome->size(), QSize(844, 390));
  EXPECT_EQ(welcome->currentPage, 1);
  EXPECT_EQ(welcome->scrollView->size(), QSize(844, 390));
  EXPECT_EQ(welcome->scrollView->widget()->size(), QSize(3 * 844, 390));
  EXPECT_EQ(offset->value(), 844);
  EXPECT_EQ(welcome->pageControl->currentPage, 1) << "offset over the landscape page width";
}
