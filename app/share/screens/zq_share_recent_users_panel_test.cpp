// The accounts shared with before, against a host of its own over the
// targets of a model on a store in a scratch folder: names ticked and
// merged by OK, a row deleted from the list and the store, and clear-all,
// which does nothing until its question is answered "删除".
#include "app/share/screens/zq_share_recent_users_panel.h"

#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "app/share/screens/zq_share_panel_test_support.h"

namespace zq_share_recent_users_panel_test {

using namespace share_screen_test;

using FakeHost = CountingHost<ZQShareRecentUsersPanel::Host>;

class ShareRecentUsersPanel : public SharePanelTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SharePanelTest::SetUp());
    ASSERT_TRUE(store->saveShareUsers("owner-uid", "c;b;a", "Ok", {}));
    makeModel(ZQShareMode::New, ZQShareTarget::Device, "admin");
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
    return SharePanelTest::alertButton("确定要清空已分享的账号记录？", title);
  }

  std::unique_ptr<ZQShareRecentUsersPanel> panel;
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
