// The service area and account kind against a host of its own: the area
// question and the tabs keep the user name typed for each area, place the
// new layout and empty the password in use; the region row's country list
// gets its inputs, and its choice fills the row, turns back to e-mail where
// phones are not supported, or finds a panel gone.
#include "app/account/screens/zq_cloud_login_area_panel.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "platform/foundation/localizer.h"

namespace zq_cloud_login_area_panel_test {

struct FakeHost : ZQCloudLoginAreaPanel::Host {
  QLineEdit *account = nullptr, *phone = nullptr;
  QWidget *parent = nullptr;
  std::vector<ZQCloudLoginLayout> layouts;
  int emptied = 0, closed = 0, dismissed = 0;
  bool emailKind = false;
  std::string defaultCode;
  ZQCloudLoginAreaPanel::CountrySelect select;
  QLineEdit *accountField() override { return account; }
  QLineEdit *phoneField() override { return phone; }
  void closeAccounts(bool) override { ++closed; }
  void emptyPasswordInUse() override { ++emptied; }
  void applyLayout(ZQCloudLoginLayout layout) override { layouts.push_back(layout); }
  void presentCountryList(bool isEmailType, const std::string &code,
                          ZQCloudLoginAreaPanel::CountrySelect s) override {
    emailKind = isEmailType;
    defaultCode = code;
    select = std::move(s);
  }
  void dismissCountryList() override { ++dismissed; }
  QWidget *alertParent() override { return parent; }
};

class CloudLoginAreaPanel : public testing::Test {
 protected:
  void SetUp() override {
    platform::Localizer::setPreferredLanguages({"zh-Hans-CN"});
    ZQPublicUtil::useStorage(&store);
    store.writeAppModel(3);
    store.writeLoginType(0);
    auto fake = std::make_unique<FakeHost>();
    fake->account = new QLineEdit(&screen);
    fake->phone = new QLineEdit(&screen);
    fake->parent = &screen;
    host = fake.get();
    panel = std::make_unique<ZQCloudLoginAreaPanel>(std::move(fake), &screen, &screen);
    screen.show();
  }
  void TearDown() override {
    panel.reset();
    ZQPublicUtil::useStorage(nullptr);
  }
  // Opens the area question and clicks `answer`.
  void answerArea(const QString &answer) {
    panel->areaButton->click();
    auto *box = screen.findChild<ZQAlertController *>();
    ASSERT_NE(box, nullptr);
    for (QAbstractButton *b : box->buttons())
      if (b->text() == answer) b->click();
    delete box;
  }
  ScratchStorage scratch;
  ZQAppStorage store{*scratch.defaults};
  QWidget screen;
  FakeHost *host = nullptr;
  std::unique_ptr<ZQCloudLoginAreaPanel> panel;
};

TEST_F(CloudLoginAreaPanel, EachAreaKeepsItsUserNameAndEmptiesThePassword) {
  host->account->setText("ann lee");
  answerArea("中国服务区");
  EXPECT_EQ(store.readAppModel(), 1);
  EXPECT_TRUE(host->account->text().isEmpty());
  ASSERT_FALSE(host->layouts.empty());
  EXPECT_EQ(host->layouts.back(), ZQCloudLoginLayout::Area);
  EXPECT_EQ(host->emptied, 1);
  EXPECT_FALSE(panel->areaButton->isChecked());

  host->account->setText("13800000000");
  answerArea("国际服务区");
  EXPECT_EQ(store.readAppModel(), 3);
  EXPECT_EQ(host->account->text(), "ann lee");
  EXPECT_TRUE(panel->areaButton->isChecked());
  EXPECT_EQ(host->emptied, 2);
  // Cancelled: nothing changes.
  answerArea("取消");
  EXPECT_EQ(store.readAppModel(), 3);
  EXPECT_EQ(host->emptied, 2);

  // The phone tab brings the detected region; the e-mail tab the name.
  store.writeDefalutCountry({{"GB", platform::Value(true)}});
  panel->phoneButton->click();
  EXPECT_EQ(store.readLoginType(), 1);
  EXPECT_EQ(host->layouts.back(), ZQCloudLoginLayout::PhoneTab);
  EXPECT_EQ(panel->phoneCodeLabel->text(), "+44");
  host->account->clear();
  panel->emailButton->click();
  EXPECT_EQ(store.readLoginType(), 0);
  EXPECT_EQ(host->layouts.back(), ZQCloudLoginLayout::EmailTab);
  EXPECT_EQ(host->account->text(), "ann lee");
  EXPECT_EQ(host->emptied, 4);
}

// The area question on a phone-wide window, as a person reads it: asked
// once (its title, no same line under it), and every choice whole on its
// button.
TEST_F(CloudLoginAreaPanel, TheAreaQuestionIsAskedOnceWithEachChoiceWhole) {
  screen.resize(390, 712);
  panel->areaButton->click();
  auto *box = screen.findChild<ZQAlertController *>();
  ASSERT_NE(box, nullptr);
  QApplication::processEvents();
  int asked = 0;
  for (const QLabel *label : box->findChildren<QLabel *>())
    if (label->isVisible() && label->text() == "请选择服务区") ++asked;
  EXPECT_EQ(asked, 1);
  int choices = 0;
  for (QAbstractButton *b : box->buttons()) {
    if (!b->isVisible()) continue;
    ++choices;
    EXPECT_GE(b->width(), b->sizeHint().width())
        << b->text().toStdString() << " is cut: " << b->width() << " of " << b->sizeHint().width();
  }
  EXPECT_EQ(choices, 3);
  delete box;
}

TEST_F(CloudLoginAreaPanel, TheCountryChoiceFillsTheRowOrTurnsBackToEmail) {
  store.writeLoginType(1);
  store.writeDefalutCountry({{"GB", platform::Value(true)}});
  panel->updateArea();
  panel->countryButton->click();
  ASSERT_TRUE(host->select);
  EXPECT_FALSE(host->emailKind);
  EXPECT_EQ(host->defaultCode, "GB");

  host->phone->setText("7700900123");
  const int emptied = host->emptied;
  host->select("France", "FR", "+33", true);
  EXPECT_EQ(panel->countryNameLabel->text(), "France");
  EXPECT_EQ(panel->phoneCodeLabel->text(), "+33");
  EXPECT_TRUE(host->phone->text().isEmpty());
  EXPECT_EQ(host->emptied, emptied + 1);
  EXPECT_EQ(host->dismissed, 1);

  // Phones not supported there: the e-mail kind.
  host->select("Nowhere", "NW", "+999", false);
  EXPECT_EQ(store.readLoginType(), 0);
  EXPECT_EQ(host->layouts.back(), ZQCloudLoginLayout::EmailTab);
  EXPECT_EQ(host->dismissed, 2);

  // A choice that comes after the screen went reaches nothing.
  ZQCloudLoginAreaPanel::CountrySelect late = host->select;
  panel.reset();
  late("France", "FR", "+33", true);  // under ASan: nothing touched
}

}  // namespace zq_cloud_login_area_panel_test
