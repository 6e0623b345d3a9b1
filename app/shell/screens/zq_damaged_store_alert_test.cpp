// The start-up notice of damaged stores: a settings file and a database
// that could not be read are told in one alert over the root's window once
// it is up, with where each is kept, and only once.
#include "app/shell/screens/zq_damaged_store_alert.h"

#include <gtest/gtest.h>

#include <QMessageBox>

#include "app/foundation/zq_data_base.h"
#include "app/kit/screens/kit_screens.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/shell/screens/shell_screens.h"
#include "app/shell/screens/zq_root_view_controller.h"
#include "platform/foundation/atomic_file.h"
#include "platform/foundation/defaults.h"
#include "platform/ui/main_queue_driver.h"

namespace zq_damaged_store_alert_test {

class DamagedStoreAlertTest : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    registerKitScreens();
    registerShellScreens();
    (void)platform::takeDamagedStores();
  }
  void TearDown() override {
    root.reset();
    ZQRootViewController::resetServices();
    BaseScreensTest::TearDown();
  }
  std::unique_ptr<ZQRootViewController> root;
};

TEST_F(DamagedStoreAlertTest, TheRootTellsBothStoresOnceInOneAlert) {
  const std::string settings = scratch.folder / "damaged/settings.json";
  ASSERT_TRUE(platform::makeFolders(scratch.folder / "damaged/db", 0700));
  ASSERT_TRUE(platform::writeFileAtomically(settings, "{\"STORAGE_LAUNCH", 0600));
  ASSERT_TRUE(platform::writeFileAtomically(scratch.folder / "damaged/db/talvex.db",
                                            std::string(8192, 'x'), 0600));
  { platform::Defaults torn(settings); }
  { ZQDataBase garbage(scratch.folder / "damaged"); }

  root = std::make_unique<ZQRootViewController>();
  root->resize(platform::ui::kDefaultWindowSize);
  root->awakeFromNib();
  root->loadViewIfNeeded();
  // The start runs before the window is up: the alert waits for it, rather
  // than standing in a window of its own.
  platform::ui::pumpFor(0.2);
  EXPECT_TRUE(ZQAlertController::shownIn(root.get()).isEmpty());
  root->show();
  ASSERT_TRUE(platform::ui::pumpUntil(
      [&] { return !ZQAlertController::shownIn(root.get()).isEmpty(); }, 10));
  const auto shown = ZQAlertController::shownIn(root.get());
  ASSERT_EQ(shown.size(), 1);
  EXPECT_FALSE(shown[0]->isWindow()) << "drawn inside the window, not in one of its own";
  const std::string text = shown[0]->text().toStdString();
  EXPECT_EQ(shown[0]->windowTitle().toStdString(), "数据损坏");
  EXPECT_NE(text.find("应用的设置文件已损坏，无法读取。原文件已另存为“" + settings + ".damaged-"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("应用的数据库已损坏，无法读取。原文件已另存为“" +
                      scratch.folder / "damaged/db/talvex.db.damaged-"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("之前添加的设备"), std::string::npos);
  ASSERT_EQ(shown[0]->buttons().size(), 1);
  EXPECT_EQ(shown[0]->buttons()[0]->text().toStdString(), "确定");
  // Told once: nothing is left for the next look.
  EXPECT_EQ(zqTellDamagedStores(root.get()), nullptr);
}

TEST_F(DamagedStoreAlertTest, AStoreThatCouldNotBeMovedIsToldWhereItIs) {
  const std::string text = zqDamagedStoresText(
      {{platform::StoreKind::Settings, "/h/settings.json", "", "empty"},
       {platform::StoreKind::Database, "/h/db/talvex.db", "", "file is not a database"}});
  EXPECT_EQ(text,
            "应用的设置文件“/h/settings.json”已损坏，无法读取，也无法另存。应用将以默认设置继续运"
            "行，之前的设置需要重新设定。\n\n"
            "应用的数据库“/h/db/talvex.db”已损坏，无法读取，也无法另存。应用将使用新的数据库继续"
            "运行，之前添加的设备、收藏和告警记录需要重新添加。");
}

}  // namespace zq_damaged_store_alert_test
