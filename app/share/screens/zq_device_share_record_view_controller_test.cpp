// The share-record screen read back offscreen over fake services: the list
// fetched on appearance, the search, edit mode's withdrawal with one
// failure, and a tap opening the share screen to change a share.

#include "app/share/screens/zq_device_share_record_view_controller.h"

#include <QApplication>
#include <QMessageBox>

#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_share.h"
#include "platform/foundation/dates.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/main_queue_driver.h"

namespace {

// Every entry gets the same permission string and the same "60" for expired, so tests can read
// those labels from any cell. Only channel, account and creation time tell the entries apart.
ZQShareFuncTypeRecordDetailInfoBean recordEntry(int ch, const char *user, const char *mobile,
                                                const char *created) {
  ZQShareFuncTypeRecordDetailInfoBean e;
  e.channelIndex = ch;
  e.sharedUsername = user;
  e.sharedMobile = mobile;
  e.permissionStr = "1;1;0;0;0;0";
  e.expired = "60";
  e.shareRecordCreatTime = created;
  return e;
}

class ShareRecordScreen : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    // The expiry labels show local time, so the zone is pinned before any cell is filled. If this
    // assertion fails, googletest skips the test body but still runs TearDown.
    ASSERT_TRUE(platform::TimeZone::setSystem("Asia/Shanghai"));
    ZQShareFuncTypeRecordInfoBean gate;
    gate.deviceJqName = "jq-1";
    gate.deviceName = "Gate";
    // Three shares on two channels of one device make two groups, channel 2 with bob and dan and
    // channel 0 with cat. They are listed by falling creation time, which is also the order
    // expected on screen.
    gate.shareFuncTypeRecordDetailInfos = {recordEntry(2, "bob", "138", "300"),
                                           recordEntry(2, "dan", "137", "200"),
                                           recordEntry(0, "cat", "139", "100")};
    func = {gate};
    ZQShareRecordServices s;
    // The lambda reads the fixture's func at each call, so a test that changes func alters what
    // the next fetch returns.
    s.fetchFuncRecords = [this](auto ok, auto) { ok(func); };
    s.fetchRoleRecords = [](auto ok, auto) { ok({}); };
    // Only the account "dan" fails, and it alone gets an error text. The counter is atomic because
    // the services also carry a global background queue, where the fake may be run.
    s.cancelShare = [this](const std::string &, const std::string &account, int32_t, unsigned,
                           auto result) {
      ++cancels;
      result(account != "dan", account != "dan" ? "" : "网络连接超时");
    };
    s.channelNames = [](const std::string &, int32_t) { return std::string("Yard"); };
    s.hasDevice = [](const std::string &) { return true; };
    s.reachable = [] { return true; };
    s.now = [] { return 1700000000.0; };
    s.background = platform::DispatchQueue::global();
    s.main = platform::mainQueue();
    // This must come before the screen is constructed, as the replacement reaches only screens
    // made after the call.
    ZQDeviceShareRecordViewController::setServicesForTests(s);
    nav = std::make_unique<ZQBaseNavigationController>();
    nav->resize(375, 667);
    // A plain controller lies at the bottom of the stack, so the record screen is second and a
    // screen opened from it is third.
    nav->pushViewController(new ZQBaseViewController, false);
    screen = new ZQDeviceShareRecordViewController;
    nav->pushViewController(screen, false);
    nav->show();
    settle();
  }
  void TearDown() override {
    nav.reset();
    ZQDeviceShareRecordViewController::setServicesForTests(std::nullopt);
    platform::TimeZone::setSystem("");
    BaseScreensTest::TearDown();
  }
  // Waits for the fetch that appearing started, then pumps briefly so the table can lay out its
  // cells. The wait's result is not checked: a timeout shows up as a failed expectation in the
  // test.
  void settle() {
    platform::mainQueue()->runUntil([this] { return !screen->isRefreshing; }, 10);
    platform::ui::pumpFor(0.05);
  }
  // The accounts of the cells on screen, top to bottom.
  std::vector<std::string> accounts() const {
    std::vector<std::pair<int, std::string>> found;
    // findChildren follows the object tree rather than the screen, and it also returns hidden
    // cells. Hidden ones are skipped and the rest sorted by their y within the screen.
    for (auto *cell : screen->shareCollectionView->findChildren<ZQShareTableViewCell *>())
      if (cell->isVisible())
        found.emplace_back(cell->mapTo(screen, QPoint()).y(),
                           cell->accountInfoLabel->text().toStdString());
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (auto &f : found) out.push_back(f.second);
    return out;
  }
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto &c : presenter->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }

  ZQShareRecordServices::FuncRecords func;
  std::atomic<int> cancels{0};
  std::unique_ptr<ZQBaseNavigationController> nav;
  ZQDeviceShareRecordViewController *screen = nullptr;
};

TEST_F(ShareRecordScreen, AppearingFetchesTheListAndSearchFiltersIt) {
  EXPECT_EQ(accounts(), (std::vector<std::string>{"138(bob)", "137(dan)", "139(cat)"}));
  EXPECT_FALSE(screen->noRecordBgView->isVisible());
  // value(0) gives a null pointer when there is no cell, hence the assertion. Which cell comes
  // first does not matter, since all three share permission and expiry.
  auto *cell = screen->shareCollectionView->findChildren<ZQShareTableViewCell *>().value(0);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->permissionTitleLabel->text().toStdString(), "权限:");
  // The fake clock's 1700000000 is 06:13:20 on 2023-11-15 in Shanghai, and the entry's 60 seconds
  // bring it to 06:14:20.
  EXPECT_EQ(cell->timeLabel->text().toStdString(), "2023-11-15 06:14:20");
  EXPECT_TRUE(cell->shareSelectBtn->isHidden());
  // "139" occurs only in cat's mobile number, so the whole channel 2 group drops out.
  screen->searchTextField->setText("139");
  platform::ui::pumpFor(0.05);
  EXPECT_EQ(accounts(), std::vector<std::string>{"139(cat)"});
  screen->searchTextField->setText("nobody");
  platform::ui::pumpFor(0.05);
  EXPECT_TRUE(accounts().empty());
  EXPECT_TRUE(screen->noRecordBgView->isVisible());
  screen->searchTextField->clear();
  platform::ui::pumpFor(0.05);
  EXPECT_EQ(accounts().size(), 3u);
}

TEST_F(ShareRecordScreen, WithdrawingThreeWithOneFailureKeepsItSelectedInEditMode) {
  screen->editButton->click();
  EXPECT_TRUE(screen->bottomFunctionBarView->isVisible());
  EXPECT_FALSE(screen->searchBgView->isVisible());
  // With nothing selected, the button must only raise a notice and never open the confirmation.
  screen->deleteButton->click();
  EXPECT_EQ(toasts(), std::vector<std::string>{"您未选择任何项目！"});
  EXPECT_FALSE(screen->findChild<QMessageBox *>("deleteAlert"));
  screen->selectedAllButton->click();
  EXPECT_TRUE(screen->selectedAllButton->isChecked());
  // Drops the earlier notice. Left in place it would count towards the three toasts awaited below,
  // and the wait could end after two withdrawals.
  presenter->clear();
  screen->deleteButton->click();
  auto *alert = screen->findChild<QMessageBox *>("deleteAlert");
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->text().toStdString(), "确定取消共享吗");
  alert->findChild<QPushButton *>("deleteAlertYes")->click();
  ASSERT_TRUE(platform::mainQueue()->runUntil([this] { return toasts().size() == 3; }, 10));
  platform::ui::pumpFor(0.05);
  EXPECT_EQ(cancels, 3);
  EXPECT_EQ(accounts(), std::vector<std::string>{"137(dan)"});
  EXPECT_TRUE(screen->model().isEdit);
  // The failed share stays selected, so it can be withdrawn again without being chosen anew. As
  // the only row left, it also keeps the select-all button checked.
  EXPECT_TRUE(screen->model().shownRows(0)[0]->isSelected);
  EXPECT_TRUE(screen->selectedAllButton->isChecked());
  auto *cell = screen->shareCollectionView->findChildren<ZQShareTableViewCell *>().value(0);
  ASSERT_TRUE(cell);
  EXPECT_TRUE(cell->shareSelectBtn->isChecked());
}

TEST_F(ShareRecordScreen, ATapOpensTheShareScreenToChangeTheShare) {
  // Section 0, row 0 is bob's share on channel 2, which is where the expected channelIndex comes
  // from.
  screen->jumpToShareRecordInfoConfigViewWithIndexPath({0, 0});
  platform::ui::pumpFor(0.05);
  ASSERT_EQ(nav->viewControllers().size(), 3);
  auto *top = nav->viewControllers().back();
  const auto *input = zqInputOf<ZQShareDeviceInput>(top);
  ASSERT_TRUE(input);
  EXPECT_EQ(input->mode, ZQShareMode::Change);
  EXPECT_EQ(input->target, ZQShareTarget::FunctionShare);
  EXPECT_EQ(input->channelIndex, 2);
  EXPECT_EQ(input->record.permission, "1;1;0;0;0;0");
  // The name joins the fake channel name "Yard" and the device name "Gate" with an @ sign.
  EXPECT_EQ(input->record.secName, "Yard@Gate");
}

}  // namespace
