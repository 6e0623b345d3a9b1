// The scanner's guide and warning card against a host of its own: the
// guide over the whole widget with the texts of its kind, its never-prompt
// box setting only its own kind's flag, its help link pushing the FAQ page
// only when the theme has one; a guide declined before is not shown, and
// the card shows once per installation.
#include "app/devices/screens/zq_scan_qrcode_guide_panel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/zq_theme_manager.h"
#include "platform/foundation/paths.h"

namespace zq_scan_qrcode_guide_panel_test {

struct FakeHost : ZQScanQRCodeGuidePanel::Host {
  QWidget parent;
  std::vector<ZQWebPageInput> pushed;
  QWidget *panelParent() override { return &parent; }
  void pushWebPage(const ZQWebPageInput &page) override { pushed.push_back(page); }
};

class ScanGuidePanel : public BaseScreensTest {
 protected:
  void make(bool recovery) {
    auto host = std::make_unique<FakeHost>();
    host->parent.resize(390, 844);
    host_ = host.get();
    panel_ = std::make_unique<ZQScanQRCodeGuidePanel>(std::move(host), recovery);
  }

  FakeHost *host_ = nullptr;
  std::unique_ptr<ZQScanQRCodeGuidePanel> panel_;
};

TEST_F(ScanGuidePanel, TheGuideOfItsKindCoversTheWidgetAndItsBoxSetsOnlyItsFlag) {
  store.isNeverPromptPsdGuide = store.isPushPsdGuide = false;
  make(true);
  panel_->showGuideView();
  ASSERT_TRUE(panel_->hintv);
  EXPECT_EQ(panel_->hintv->parentWidget(), &host_->parent);
  EXPECT_EQ(panel_->hintv->geometry(), QRect(0, 0, 390, 844));
  EXPECT_EQ(panel_->hintv->titleLable->text(), "在NVR人机或Web界面点击<忘记密码>后扫描");
  panel_->fit(QRect(0, 0, 844, 390));
  EXPECT_EQ(panel_->hintv->geometry(), QRect(0, 0, 844, 390));
  panel_->hintv->neverPromptButton->click();
  panel_->hintv->sureButton->click();
  EXPECT_TRUE(store.isNeverPromptPsdGuide);
  EXPECT_FALSE(store.isPushPsdGuide);
  // Declined: the recovery guide is not shown again, the other one is.
  make(true);
  panel_->showGuideView();
  EXPECT_FALSE(panel_->hintv);
  make(false);
  panel_->showGuideView();
  ASSERT_TRUE(panel_->hintv);
  EXPECT_EQ(panel_->hintv->titleLable->text(), "请扫描设备机身二维码或登录设备扫描");
  panel_->hideGuide();
  EXPECT_TRUE(panel_->hintv->isHidden());
}

TEST_F(ScanGuidePanel, TheHelpLinkPushesTheFaqPageOnlyWhenTheThemeHasOne) {
  const std::string folder = testing::TempDir() + "/scan-guide-panel-resources";
  std::filesystem::remove_all(folder);
  platform::Paths::setResourcePath(folder);
  store.isPushPsdGuide = false;
  make(false);
  panel_->showGuideView();
  ASSERT_TRUE(panel_->hintv);
  panel_->hintv->describeButton->click();
  EXPECT_TRUE(panel_->hintv->isHidden());
  EXPECT_TRUE(host_->pushed.empty());
  const std::string page = ZQThemeManager::sharedInstance().themeHtmlPathWithName("08-faq");
  std::filesystem::create_directories(std::filesystem::path(page).parent_path());
  std::ofstream(page) << "<html></html>";
  panel_->showProblemHelp();
  ASSERT_EQ(host_->pushed.size(), 1u);
  EXPECT_EQ(host_->pushed[0].title, "常见问题帮助");
  EXPECT_EQ(host_->pushed[0].source, ZQWebPageSource::Local);
  EXPECT_TRUE(QString::fromStdString(host_->pushed[0].url).endsWith("08-faq.html"));
  platform::Paths::setResourcePath("");
  std::filesystem::remove_all(folder);
}

TEST_F(ScanGuidePanel, TheWarningCardShowsOncePerInstallation) {
  store.writeCamerGuideFlag(false);
  make(false);
  panel_->warnningView();
  ASSERT_TRUE(panel_->warnningContainer);
  EXPECT_EQ(panel_->warnningContainer->geometry(), QRect(0, 0, 390, 844));
  EXPECT_TRUE(store.readCamerGuideFlag());
  make(false);
  panel_->warnningView();
  EXPECT_FALSE(panel_->warnningContainer);
}

}  // namespace zq_scan_qrcode_guide_panel_test
