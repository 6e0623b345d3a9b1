// Until when a share holds, against a host of its own over a model on
// recorded cloud calls: the row opens the picker at the model's expiry and
// the picker's OK sets it on the row; a cancelled picker keeps the expiry
// whatever its wheels showed.
#include "app/share/screens/zq_share_expiry_panel.h"

#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "app/share/screens/zq_share_panel_test_support.h"

namespace zq_share_expiry_panel_test {

using namespace share_screen_test;

using FakeHost = CountingHost<ZQShareExpiryPanel::Host>;

class ShareExpiryPanel : public SharePanelTest {
 protected:
  void SetUp() override {
    // A fatal failure in the base set-up only returns from that function, so the macro is needed
    // to stop here before a missing screen or model is used.
    ASSERT_NO_FATAL_FAILURE(SharePanelTest::SetUp());
    makeModel(ZQShareMode::New, ZQShareTarget::Device, "admin");
    auto *rows = new QWidget(screen.get());
    rows->setGeometry(0, 100, 375, 44);
    panel = std::make_unique<ZQShareExpiryPanel>(screen.get(), *model,
                                                 std::make_unique<FakeHost>(&changed));
    panel->buildRow(rows);
    panel->buildPicker();
    // The panel is filled once by hand because the fake host only counts its calls. The tests must
    // likewise call refresh() before they look at the widgets.
    panel->refresh();
    // isVisible() is true only when the parents are shown too, so without this the check for an
    // open picker could not pass.
    screen->show();
    panel->layoutRow(QRect(0, 0, 375, 44));
    panel->layoutPicker(QRect(0, 400, 375, 267));
  }

  // As a member of the derived fixture it is destroyed before the members of the base.
  std::unique_ptr<ZQShareExpiryPanel> panel;
};

TEST_F(ShareExpiryPanel, TheRowOpensThePickerAtTheExpiryAndItsOkSetsTheRow) {
  EXPECT_EQ(panel->shareExpirationTimeTextField->text(), "2026-03-31 10:00:05");
  EXPECT_FALSE(panel->datePickerView->isVisible());
  // The wheels are moved away first, so the match below proves that the click set them back.
  panel->datePickerView->resetTime({2030, 1, 1, 0, 0, 0});
  QTest::mouseClick(panel->shareExpirationTimeCoverBtn, Qt::LeftButton);
  EXPECT_EQ(changed, 1);
  panel->refresh();
  ASSERT_TRUE(panel->datePickerView->isVisible());
  EXPECT_TRUE(model->targets().darkBackgroundShown());
  // rfind() from position 0 tests for a prefix. The comparison ends at the minutes and leaves the
  // seconds open.
  EXPECT_EQ(panel->datePickerView->selectTime().rfind("2026-03-31 10:00", 0), 0u)
      << panel->datePickerView->selectTime();

  panel->datePickerView->resetTime({2027, 1, 2, 3, 4, 0});
  // Read from the picker and not written out, so the test holds whatever seconds the picker puts
  // in its text.
  const std::string picked = panel->datePickerView->selectTime();
  panel->datePickerView->trueButtonlick();
  // The count runs on through the test: one for opening and one for OK.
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
  // Cancelling is reported like OK, since the screen has to hide the picker in both cases.
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(model->expiryText(), "2026-03-31 10:00:05");
  EXPECT_FALSE(model->pickerShown());
  EXPECT_FALSE(model->targets().darkBackgroundShown());
  panel->refresh();
  EXPECT_FALSE(panel->datePickerView->isVisible());
  EXPECT_EQ(panel->shareExpirationTimeTextField->text(), "2026-03-31 10:00:05");
}

}  // namespace zq_share_expiry_panel_test
