// The accounts shared with before, against a host of its own over the
// targets of a model on a store in a scratch folder: names ticked and
// merged by OK, a row deleted from the list and the store, and clear-all,
// which does nothing until its question is answered "删除".
#include "app/share/screens/zq_share_recent_users_panel.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/share/screens/zq_share_device_test_support.h"

namespace zq_share_recent_users_panel_test {

using namespace share_screen_test;

struct FakeHost : ZQShareRecentUsersPanel::Host {
  int *changed;
  explicit FakeHost(int *c) : changed(c) {}
  void modelChanged() override { ++*changed; }
};

class ShareRecentUsersPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    store = std::make_unique<ZQShareUsersStore>(dir.filePath("users.plist").toStdString());
    ASSERT_TRUE(store->saveShareUsers("owner-uid", "c;b;a", "Ok", {}));
    model = std::make_unique<ZQShareDeviceModel>(shareServices(calls, store.get()),
                                                 ZQShareDeviceModel::Presenter{});
    model->setShareVCModle(0, 0, shareDevice(0, "admin"), nullptr);
    model->load();
    screen = std::make_unique<QWidget>();
    screen->resize(375, 667);
    panel = std::make_unique<ZQShareRecentUsersPanel>(screen.get(), model->targets(),
                                                      std::make_unique<FakeHost>(&changed));
    screen->show();
    panel->layout(screen->rect(), 150, 42);
    ASSERT_TRUE(model->targets().openRecentList());
    panel->refresh();
  }
  ZQShareUsersTableViewCell *row(int r) {
    return static_cast<ZQShareUsersTableViewCell *>(
        panel->shareUsersView->shareUsersTableView->cellForRowAtIndexPath({0, r}));
  }
  QAbstractButton *alertButton(const QString &title) {
    for (QMessageBox *box : screen->findChildren<QMessageBox *>()) {
      if (!box->isVisible() || box->text() != "确定要清空已分享的账号记录？") continue;
      for (QAbstractButton *b : box->buttons())
        if (b->text() == title) return b;
    }
    return nullptr;
  }

  QTemporaryDir dir;
  std::unique_ptr<ZQShareUsersStore> store;
  RecordedShareCalls calls;
  std::unique_ptr<ZQShareDeviceModel> model;
  std::unique_ptr<QWidget> screen;
  std::unique_ptr<ZQShareRecentUsersPanel> panel;
  int changed = 0;
};

TEST_F(ShareRecentUsersPanel, TickedNamesAreMergedByOkAndADeletedRowLeavesTheStore) {
  ASSERT_TRUE(panel->shareUsersView->isVisible());
  ASSERT_EQ(panel->shareUsersView->shareUsersTableView->numberOfRowsInSection(0), 3);
  ASSERT_TRUE(row(0) && row(2));
  EXPECT_EQ(row(0)->shareUsersLabel->text(), "a");  // newest first
  QTest::mouseClick(row(1)->deleteButton, Qt::LeftButton);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(store->readShareUsers("owner-uid"), (std::vector<std::string>{"a", "c"}));
  panel->refresh();
  ASSERT_EQ(panel->shareUsersView->shareUsersTableView->numberOfRowsInSection(0), 2);
  QTest::mouseClick(row(1)->selectButton, Qt::LeftButton);
  QTest::mouseClick(row(0)->selectButton, Qt::LeftButton);
  QTest::mouseClick(panel->shareUsersView->suerButton, Qt::LeftButton);
  EXPECT_EQ(changed, 2);
  panel->refresh();
  EXPECT_FALSE(panel->shareUsersView->isVisible());
  EXPECT_FALSE(model->targets().darkBackgroundShown());
  EXPECT_EQ(model->targets().inPutCloudAccounts(), "a;c");
}

TEST_F(ShareRecentUsersPanel, ClearAllWaitsForItsQuestionsDelete) {
  QTest::mouseClick(panel->shareUsersView->deleteAllButton, Qt::LeftButton);
  QAbstractButton *keep = alertButton("取消");
  ASSERT_TRUE(keep);
  keep->click();
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(store->readShareUsers("owner-uid")->size(), 3u);

  QTest::mouseClick(panel->shareUsersView->deleteAllButton, Qt::LeftButton);
  QAbstractButton *remove = alertButton("删除");
  ASSERT_TRUE(remove);
  remove->click();
  EXPECT_EQ(changed, 1);
  EXPECT_TRUE(store->readShareUsers("owner-uid").value_or(std::vector<std::string>{}).empty());
  panel->refresh();
  EXPECT_FALSE(panel->shareUsersView->isVisible());
}

}  // namespace zq_share_recent_users_panel_test
