// Until when a share holds, against a host of its own over a model on
// recorded cloud calls: the row opens the picker at the model's expiry and
// the picker's OK sets it on the row; a cancelled picker keeps the expiry
// whatever its wheels showed.
#include "app/share/screens/zq_share_expiry_panel.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/share/screens/zq_share_device_test_support.h"

namespace zq_share_expiry_panel_test {

using namespace share_screen_test;

struct FakeHost : ZQShareExpiryPanel::Host {
  int *changed;
  explicit FakeHost(int *c) : changed(c) {}
  void modelChanged() override { ++*changed; }
};

class ShareExpiryPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    store = std::make_unique<ZQShareUsersStore>(dir.filePath("users.plist").toStdString());
    model = std::make_unique<ZQShareDeviceModel>(shareServices(calls, store.get()),
                                                 ZQShareDeviceModel::Presenter{});
    model->setShareVCModle(0, 0, shareDevice(0, "admin"), nullptr);
    model->load();
    screen = std::make_unique<QWidget>();
    screen->resize(375, 667);
    auto *rows = new QWidget(screen.get());
    rows->setGeometry(0, 100, 375, 44);
    panel = std::make_unique<ZQShareExpiryPanel>(screen.get(), *model,
                                                 std::make_unique<FakeHost>(&changed));
    panel->buildRow(rows);
    panel->buildPicker();
    panel->refresh();
    screen->show();
    panel->layoutRow(QRect(0, 0, 375, 44));
    panel->layoutPicker(QRect(0, 400, 375, 267));
  }

  QTemporaryDir dir;
  std::unique_ptr<ZQShareUsersStore> store;
  RecordedShareCalls calls;
  std::unique_ptr<ZQShareDeviceModel> model;
  std::unique_ptr<QWidget> screen;
  std::unique_ptr<ZQShareExpiryPanel> panel;
  int changed = 0;
};

TEST_F(ShareExpiryPanel, TheRowOpensThePickerAtTheExpiryAndItsOkSetsTheRow) {
  EXPECT_EQ(panel->shareExpirationTimeTextField->text(), "2026-03-31 10:00:05");
  EXPECT_FALSE(panel->datePickerView->isVisible());
  panel->datePickerView->resetTime({2030, 1, 1, 0, 0, 0});
  QTest::mouseClick(panel->shareExpirationTimeCoverBtn, Qt::LeftButton);
  EXPECT_EQ(changed, 1);
  panel->refresh();
  ASSERT_TRUE(panel->datePickerView->isVisible());
  EXPECT_TRUE(model->targets().darkBackgroundShown());
  EXPECT_EQ(panel->datePickerView->selectTime().rfind("2026-03-31 10:00", 0), 0u)
      << panel->datePickerView->selectTime();

  panel->datePickerView->resetTime({2027, 1, 2, 3, 4, 0});
  const std::string picked = panel->datePickerView->selectTime();
  panel->datePickerView->trueButtonlick();
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(model->expiryText(), picked);
  panel->refresh();
  EXPECT_FALSE(panel->datePickerView->isVisible());
  EXPECT_EQ(panel->shareExpirationTimeTextField->text(), QString::fromStdString(picked));
}

TEST_F(ShareExpiryPanel, ACancelledPickerKeepsTheExpiry) {
  panel->onChangeExpirationTimeButtonClick();
  panel->datePickerView->resetTime({2027, 1, 2, 3, 4, 0});
  panel->datePickerView->cancelButtonClick();
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(model->expiryText(), "2026-03-31 10:00:05");
  EXPECT_FALSE(model->pickerShown());
  EXPECT_FALSE(model->targets().darkBackgroundShown());
  panel->refresh();
  EXPECT_FALSE(panel->datePickerView->isVisible());
  EXPECT_EQ(panel->shareExpirationTimeTextField->text(), "2026-03-31 10:00:05");
}

}  // namespace zq_share_expiry_panel_test
