// The start-up notice of damaged stores: a settings file and a database
// that could not be read are told in one alert over the root's window once
// it is up, with where each is kept, and only once: once the person closed
// it.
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
  // Nothing more for the next look in this run.
  EXPECT_EQ(zqTellDamagedStores(root.get()), nullptr);
  // Whether a next start would tell the store again.
  auto untold = [&](const char *stem) {
    platform::forgetDamagedStoresForTests();
    platform::recallUntoldDamagedStores(platform::StoreKind::Settings, scratch.folder / stem);
    return !platform::takeDamagedStores().empty();
  };
  const char *stems[] = {"damaged/settings.json", "damaged/db/talvex.db"};
  // Shown is not read: it may stand under the start's cover, or the window
  // may close over it.
  for (const char *stem : stems) EXPECT_TRUE(untold(stem)) << stem;
  shown[0]->buttons()[0]->click();
  platform::ui::pumpFor(0.1);
  // Closed by the person: told once, no later start tells it again.
  for (const char *stem : stems) EXPECT_FALSE(untold(stem)) << stem;
}

// What is found after the start (a database that can only be read, or torn
// while the app runs, a damaged keychain key) comes over the window that is
// up, in its own alert.
TEST_F(DamagedStoreAlertTest, ANoticeNotedWhileTheWindowIsUpIsToldThere) {
  root = std::make_unique<ZQRootViewController>();
  root->resize(platform::ui::kDefaultWindowSize);
  root->awakeFromNib();
  root->loadViewIfNeeded();
  root->show();
  platform::ui::pumpFor(0.2);
  ASSERT_TRUE(ZQAlertController::shownIn(root.get()).isEmpty());
  const std::string db = scratch.folder / "db/talvex.db";
  EXPECT_TRUE(platform::noteStoreTrouble(platform::StoreKind::DatabaseDamagedAtRun, db, "torn"));
  // Once per file and process.
  EXPECT_FALSE(platform::noteStoreTrouble(platform::StoreKind::DatabaseDamagedAtRun, db, "torn"));
  ASSERT_TRUE(platform::ui::pumpUntil(
      [&] { return !ZQAlertController::shownIn(root.get()).isEmpty(); }, 10));
  const auto shown = ZQAlertController::shownIn(root.get());
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(
      shown[0]->text().toStdString(),
      "应用的数据库“" + db +
          "”在运行中损坏，之后的更改可能无法保存。下次启动时原文件将另存，应用将使用新的数据库"
          "。");
}

TEST_F(DamagedStoreAlertTest, EachKindOfTroubleSaysWhatIsLost) {
  const struct {
    platform::DamagedStore store;
    std::string text;
  } cases[] = {
      {{platform::StoreKind::Keychain, "/k/.key", "/k/.key.damaged-1", "short"},
       "应用的密钥文件已损坏，无法读取。原文件已另存为“/k/.key.damaged-1”，之前保存的设备密码和账"
       "号登录信息已无法读取，需要重新输入。"},
      {{platform::StoreKind::ReadOnlyDatabase, "/h/db/talvex.db", "", "read-only"},
       "应用的数据库“/h/db/talvex.db”只能读取，无法写入。本次添加、修改的设备、收藏和告警记录都不会"
       "保存。请检查该文件的权限后重新启动应用。"},
  };
  for (const auto &c : cases) EXPECT_EQ(zqDamagedStoresText({c.store}), c.text);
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

// The settings and the keychain's key lost together take the lock's kind
// and its verifier: the lock is off, and the notice says so; either alone
// keeps it (the other brings it back, or the lock screen says why it
// cannot open).
TEST_F(DamagedStoreAlertTest, TheSettingsAndTheKeychainLostTogetherSayTheLockIsOff) {
  const std::string lockOff =
      "密码保护的设置和验证信息都已无法读取：如之前设置了数字密码或手势密码，它已失效，应用现在"
      "没有密码保护。请在“选项 → 密码保护”中重新设置。";
  const platform::DamagedStore settings{platform::StoreKind::Settings, "/h/settings.json",
                                        "/h/settings.json.damaged-1", "torn"};
  const platform::DamagedStore key{platform::StoreKind::Keychain, "/k/.key", "/k/.key.damaged-1",
                                   "short"};
  const std::string both = zqDamagedStoresText({settings, key});
  EXPECT_TRUE(both.ends_with("\n\n" + lockOff)) << both;
  EXPECT_NE(both.find("/h/settings.json.damaged-1"), std::string::npos) << both;
  EXPECT_NE(both.find("/k/.key.damaged-1"), std::string::npos) << both;
  for (const auto &one : {settings, key})
    EXPECT_EQ(zqDamagedStoresText({one}).find("密码保护"), std::string::npos);
}

}  // namespace zq_damaged_store_alert_test
