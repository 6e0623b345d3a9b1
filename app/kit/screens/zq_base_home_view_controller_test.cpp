/*
 * Checks when a section screen covers itself with the privacy consent, what accepting it changes
 * and which documents its links open; the last tests cover the video head bar's two styles and the
 * themed action button. The consent tests build a real stack inside a side-menu container, because
 * the consent also switches that container's pan gesture off and its links push onto that stack.
 * Storage, app version and string tables are shared by the whole process, so a test that replaces
 * one puts it back at its end.
 */
#include "app/kit/screens/zq_web_page_test_support.h"
#include "app/kit/screens/zq_base_home_view_controller.h"

#include <gtest/gtest.h>

#include <QUrl>

#include <QFile>

#include <QAbstractButton>
#include <QPointer>
#include <QPushButton>

#include "app/kit/screens/kit_screens.h"
#include "app/kit/screens/zq_base_item_button.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/kit/screens/zq_base_neighbours.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "platform/foundation/localizer.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/side_menu_container.h"

namespace {

// A section screen inside its stack inside the side-menu container.
struct Section {
  // Section never deletes nav or home itself: the constructor hands home to nav and nav to the
  // container.
  platform::ui::SideMenuContainer container;
  ZQBaseNavigationController *nav = new ZQBaseNavigationController;
  ZQBaseHomeViewController *home = new ZQBaseHomeViewController;
  Section() {
    container.resize(platform::ui::kDefaultWindowSize);
    // The screen is in place before the container is shown, so the consent has been decided when
    // the constructor returns and tests can read securityAlertView straight away.
    nav->pushViewController(home, false);
    container.setContentViewController(nav);
    container.show();
  }
};

// Writes 5 for both languages, so the policy is due whichever language the test runs in.
void policyMustBeShownAgain(ZQAppStorage &store) {
  store.writePrivacyPolicyVersion(
      {{"versionEn", platform::Value(5)}, {"versionZh", platform::Value(5)}});
}

}  // namespace

TEST_F(BaseScreensTest, HomeScreenShowsTheConsentOutsideTheWelcomeFlow) {
  struct Case {
    std::optional<std::string> current;
    bool mustShow;
    bool shown;
  };
  // The third row differs from the first only in the identifier, which isolates the welcome flow;
  // the fourth differs only in having nothing due.
  const Case cases[] = {
      {"LiveNavigationController", true, true},
      {std::nullopt, true, true},
      {"welcomeLoginNavigationController", true, false},
      {"LiveNavigationController", false, false},
  };
  ZQBaseHomeViewController::setAppShortVersion([] { return std::string("2.30.0"); });
  for (const auto &c : cases) {
    // A fresh store for each case, so a flag such as isShowPrivacyPolicy set by one row cannot
    // decide the next.
    ScratchStorage scratch2;
    ZQAppStorage store2(*scratch2.defaults);
    ZQPublicUtil::useStorage(&store2);
    // Both languages start as already shown; only the version written below can then make the
    // consent due.
    store2.writeisHasShowPrivacyZh();
    store2.writeisHasShowPrivacyEn();
    if (c.mustShow) policyMustBeShownAgain(store2);
    store2.currentIdentifier = c.current;
    // Built after the identifier is set, since showing the screen takes the decision. Being
    // declared after store2, it is also destroyed before the storage it uses.
    Section section;
    const std::string name = c.current.value_or("none") + (c.mustShow ? " due" : " not due");
    EXPECT_EQ(section.home->securityAlertView != nullptr, c.shown) << name;
    EXPECT_EQ(store2.isShowPrivacyPolicy, c.shown) << name;
    // The menu must not be swiped in over the consent, so the gesture is the exact opposite of
    // shown.
    EXPECT_EQ(section.container.panGestureEnabled(), !c.shown) << name;
    if (c.shown) {
      EXPECT_EQ(section.home->securityAlertView->parentWidget(), section.home);
      EXPECT_TRUE(section.home->securityAlertView->isVisible());
    }
  }
  ZQBaseHomeViewController::setAppShortVersion(nullptr);
  // The loop's last store2 no longer exists here, so the shared pointer has to return to the
  // fixture's store.
  ZQPublicUtil::useStorage(&store);
}

TEST_F(BaseScreensTest, AcceptingTheConsentRemovesItAndRunsTheWaitingPrompt) {
  setLanguage("zh-Hans-CN");
  Section section;
  section.home->showSecurityAlertView();
  // The screen clears its own pointer on acceptance, while the dialog may be deleted at once or
  // later; a QPointer lets the check below accept both.
  QPointer<QWidget> dialog(section.home->securityAlertView);
  bool prompted = false;
  store.isShowPrivacyPolicyBlock = [&] { prompted = true; };
  dialog->setProperty("probe", true);
  section.home->securityAlertView->onRightButtonClick();
  EXPECT_EQ(section.home->securityAlertView, nullptr);
  EXPECT_TRUE(dialog.isNull() || dialog->parentWidget() == nullptr) << "off the screen";
  EXPECT_FALSE(store.isShowPrivacyPolicy);
  EXPECT_TRUE(section.container.panGestureEnabled());
  // Acceptance is recorded for the language in use only: with zh-Hans-CN the Chinese flag turns
  // true and the English one stays false.
  EXPECT_TRUE(store.defaults().boolFor("ZH_HASSHOW_PRIVACY_POLICY"));
  EXPECT_FALSE(store.defaults().boolFor("EN_HASSHOW_PRIVACY_POLICY"));
  EXPECT_FALSE(prompted) << "the prompt waits a second";
  EXPECT_TRUE(platform::ui::pumpUntil([&] { return prompted; }, 5));
  // The block holds a reference to the local prompted, and the store outlives this body, so the
  // block must go first.
  store.isShowPrivacyPolicyBlock = nullptr;
}

// The consent's documents open from the app's own copies (nothing goes to
// the network before consent), in the language of the string table in use.
TEST_F(BaseScreensTest, PolicyLinksOpenTheAppsOwnCopies) {
  registerKitScreens();
  // The network is reported as reachable, so a Local source below cannot be explained by being
  // offline.
  platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
  struct Case {
    bool privacy;
    const char *language;
    const char *title;
    const char *file;
    const char *says;
  };
  // A title that no table translates is shown as its own key: fr-FR has no table here, so it keeps
  // the Chinese title and gets the Chinese document.
  const Case cases[] = {
      {true, "zh-Hans-CN", "隐私政策", "privacypolicy.html", "隐私政策"},
      {true, "en-GB", "Privacy Agreement", "privacypolicy.html", "Privacy Policy"},
      {false, "zh-Hans-CN", "服务协议", "termsofservice.html", "服务协议"},
      {false, "fr-FR", "服务协议", "termsofservice.html", "服务协议"},
  };
  platform::Localizer::setStringTable("en", {{"隐私政策", "Privacy Agreement"}});
  for (const auto &c : cases) {
    setLanguage(c.language);
    Section section;
    section.home->showSecurityAlertView();
    if (c.privacy) {
      section.home->securityAlertView->onPolicyButtonClick();
    } else {
      section.home->securityAlertView->onServiceButtonClick();
    }
    // Home plus the pushed page makes two; with fewer, the top would be home itself and the page
    // checks would be meaningless.
    ASSERT_EQ(section.nav->viewControllers().size(), 2) << c.file;
    platform::ui::ViewController *page = section.nav->topViewController();
    EXPECT_EQ(page->identifier(), "ZQBaseWebViewController");
    EXPECT_EQ(QString::fromStdString(zqWebPageOf(page).title), c.title);
    EXPECT_EQ(zqWebPageOf(page).source, ZQWebPageSource::Local);
    // The page's address is percent-encoded, so it is decoded before it can serve as a file path.
    const QString path =
        QUrl::fromPercentEncoding(QString::fromStdString(zqWebPageOf(page).url).toLatin1());
    EXPECT_TRUE(path.endsWith(QString("/Html/") + c.file)) << path.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QString::fromUtf8(c.says)))
        << c.language << " " << c.file;
  }
  platform::Localizer::clearStringTables();
}

TEST_F(BaseScreensTest, LandscapeStyleLeavesItsGradientFrameBehindHidden) {
  QWidget parent;
  parent.resize(844, 390);
  auto *view = new ZQBaseNavigationItemView(&parent);
  view->setGeometry(0, 30, 844, 44);
  parent.show();
  EXPECT_FALSE(view->imageView()->pixmap().isNull()) << "the theme's navigation background";
  EXPECT_EQ(view->imageView()->geometry(), view->rect());
  // Has to be asked before gradientLayer() is called, because that call creates the layer.
  EXPECT_FALSE(view->hasGradientLayer()) << "made on first use";

  struct Step {
    bool landscape;
    bool gradientShown;
    double alpha;
  };
  // Landscape comes first because it creates and places the gradient. Portrait only hides it, so
  // both steps expect the same frame: y 30 from the view, height 44 + 20 = 64.
  const Step steps[] = {{true, true, 0.8}, {false, false, 1.0}};
  for (const auto &s : steps) {
    view->setStyleWithIsLand(s.landscape);
    // isHidden() reports the widget's own flag, so the result does not depend on whether the
    // parent is on screen.
    EXPECT_EQ(!view->gradientLayer()->isHidden(), s.gradientShown) << s.landscape;
    EXPECT_EQ(view->imageView()->isHidden(), s.landscape) << s.landscape;
    EXPECT_DOUBLE_EQ(view->alpha(), s.alpha) << s.landscape;
    EXPECT_EQ(view->gradientLayer()->geometry(), QRect(0, 30, 844, 64))
        << "landscape's frame, kept by portrait";
  }
}

TEST_F(BaseScreensTest, ItemButtonStartsDisabledWithTheThemeLook) {
  QPushButton button("确定");
  ZQBaseItemButton::setCustomaryButton(&button);
  EXPECT_FALSE(button.isEnabled());
  // The look is checked in the style sheet's text, without painting: $buttonRadius must already
  // have become 20px there.
  const QString sheet = button.styleSheet();
  const QString theme = themeColorWithName("navigation.backgroundcolor.portrait").name();
  EXPECT_TRUE(sheet.contains(theme)) << sheet.toStdString();
  EXPECT_TRUE(sheet.contains("border-radius: 20px"));
  EXPECT_TRUE(
      sheet.contains(":disabled { background-color: #E6E6E6; color: #B2B2B2;", Qt::CaseInsensitive))
      << sheet.toStdString();
}
