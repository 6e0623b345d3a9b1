// Whom a share goes to, against a host of its own over a model on recorded
// cloud calls: accounts typed in the entry panel (a return not inserted)
// and committed to the row, a cancelled entry that leaves the row as it
// was, and a change of a share, whose row shows the record's account and
// takes no tap.
#include "app/share/screens/zq_share_targets_panel.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/kit/screens/zq_text_view.h"
#include "app/share/screens/zq_share_device_test_support.h"

namespace zq_share_targets_panel_test {

using namespace share_screen_test;

struct FakeHost : ZQShareTargetsPanel::Host {
  int *changed;
  explicit FakeHost(int *c) : changed(c) {}
  void modelChanged() override { ++*changed; }
};

class ShareTargetsPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    store = std::make_unique<ZQShareUsersStore>(dir.filePath("users.plist").toStdString());
    screen = std::make_unique<QWidget>();
    screen->resize(375, 667);
    rows = new QWidget(screen.get());
    rows->setGeometry(0, 100, 375, 44);
  }
  ZQShareTargetsPanel &make(uint64_t modle, uint64_t type) {
    model = std::make_unique<ZQShareDeviceModel>(shareServices(calls, store.get()),
                                                 ZQShareDeviceModel::Presenter{});
    model->setShareVCModle(modle, type, shareDevice(0, "admin;guest"), nullptr);
    if (modle == 1) {
      ZQShareDeviceModel::RecordInfo record;
      record.account = "13800001111(alice)";
      record.permission = "guest";
      record.expired = "3600";
      record.date = kShareNow;
      model->setRecord(record);
    }
    model->load();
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

  QTemporaryDir dir;
  std::unique_ptr<ZQShareUsersStore> store;
  RecordedShareCalls calls;
  std::unique_ptr<ZQShareDeviceModel> model;
  std::unique_ptr<QWidget> screen;
  QWidget *rows = nullptr;
  std::unique_ptr<ZQShareTargetsPanel> panel;
  int changed = 0;
};

TEST_F(ShareTargetsPanel, TypedAccountsAreCommittedToTheRowAndACancelLeavesItAsItWas) {
  ZQShareTargetsPanel &p = make(0, 0);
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
  ZQShareTargetsPanel &p = make(1, 3);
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
