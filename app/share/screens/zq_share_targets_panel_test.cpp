// Whom a share goes to, against a host of its own over a model on recorded
// cloud calls: accounts typed in the entry panel (a return not inserted)
// and committed to the row, a cancelled entry that leaves the row as it
// was, and a change of a share, whose row shows the record's account and
// takes no tap.
#include "app/share/screens/zq_share_targets_panel.h"

#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "app/kit/screens/zq_text_view.h"
#include "app/share/screens/zq_share_panel_test_support.h"

namespace zq_share_targets_panel_test {

using namespace share_screen_test;

using FakeHost = CountingHost<ZQShareTargetsPanel::Host>;

class ShareTargetsPanel : public SharePanelTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SharePanelTest::SetUp());
    rows = new QWidget(screen.get());
    rows->setGeometry(0, 100, 375, 44);
  }
  ZQShareTargetsPanel &make(ZQShareMode modle, ZQShareTarget type) {
    makeModel(modle, type, "admin;guest");
    panel = std::make_unique<ZQShareTargetsPanel>(screen.get(), model->targets(), model->controls(),
                                                  std::make_unique<FakeHost>(&changed));
    panel->buildRow(rows);
    panel->buildEntryPanel();
    panel->refresh();
    screen->show();
    panel->layoutRow(375, 15, 15);
    panel->layoutEntryPanel(screen->rect(), 104);
    return *panel;
  }

  QWidget *rows = nullptr;
  std::unique_ptr<ZQShareTargetsPanel> panel;
};

TEST_F(ShareTargetsPanel, TypedAccountsAreCommittedToTheRowAndACancelLeavesItAsItWas) {
  ZQShareTargetsPanel &p = make(ZQShareMode::New, ZQShareTarget::Device);
  const QString prompt = QString::fromStdString(model->targets().prompt());
  EXPECT_EQ(p.inputCloudAccountsLabel->text(), prompt);
  EXPECT_FALSE(p.inputCloudAccountsCoverView->isVisible());
  EXPECT_LE(p.inputCloudAccountsLabel->geometry().right(), p.selectSharedUsersBtn->x());

  QTest::mouseClick(p.inputCloudAccountRightBtn, Qt::LeftButton);
  EXPECT_EQ(changed, 1);
  p.refresh();
  ASSERT_TRUE(p.inputCloudAccountsCoverView->isVisible());
  QTest::keyClicks(p.inputCloudAccountsTextView, "x");
  QTest::mouseClick(p.inputCloudAccountsCancelBtn, Qt::LeftButton);
  p.refresh();
  EXPECT_FALSE(p.inputCloudAccountsCoverView->isVisible());
  EXPECT_EQ(p.inputCloudAccountsLabel->text(), prompt);
  EXPECT_TRUE(p.inputCloudAccountsTextView->toPlainText().isEmpty());
  EXPECT_TRUE(model->targets().inPutCloudAccounts().empty());

  QTest::mouseClick(p.inputCloudAccountsCoverBtn, Qt::LeftButton);
  p.refresh();
  QTest::keyClicks(p.inputCloudAccountsTextView, "alice ; bob");
  QTest::keyClick(p.inputCloudAccountsTextView, Qt::Key_Return);
  EXPECT_EQ(p.inputCloudAccountsTextView->toPlainText(), "alice ; bob");
  EXPECT_EQ(model->targets().textViewText(), "alice ; bob");
  QTest::mouseClick(p.inputCloudAccountsSubmitButton, Qt::LeftButton);
  p.refresh();
  EXPECT_EQ(changed, 4);
  EXPECT_FALSE(p.inputCloudAccountsCoverView->isVisible());
  EXPECT_EQ(p.inputCloudAccountsLabel->text(), "alice ; bob");
  EXPECT_EQ(model->targets().inPutCloudAccounts(), "alice ; bob");
}

TEST_F(ShareTargetsPanel, AChangedShareShowsTheRecordsAccountAndTakesNoTap) {
  ZQShareTargetsPanel &p = make(ZQShareMode::Change, ZQShareTarget::RoleShare);
  EXPECT_EQ(p.inputCloudAccountsLabel->text(), "13800001111(alice)");
  EXPECT_FALSE(p.inputCloudAccountsCoverBtn->isEnabled());
  EXPECT_FALSE(p.inputCloudAccountRightBtn->isVisible());
  EXPECT_FALSE(p.selectSharedUsersBtn->isVisible());
  // Without the buttons the label runs on to the row's end.
  EXPECT_EQ(p.inputCloudAccountsLabel->geometry().right() + 1, 375 - 15 - 10);
  QTest::mouseClick(p.inputCloudAccountsCoverBtn, Qt::LeftButton);
  EXPECT_EQ(changed, 0);
  EXPECT_FALSE(model->targets().entryPanelShown());
}

}  // namespace zq_share_targets_panel_test
