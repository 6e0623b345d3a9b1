// The account entry and its remembered accounts against a host of its
// own: typing filters the list and an exact match brings the digest in, a
// phone account's choice fills its number and region, and a deletion
// confirmed in its question forgets the account and empties the entry that
// showed it, a cancelled one nothing.
#include "app/account/screens/zq_cloud_login_accounts_panel.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/account/screens/zq_cloud_login_password_panel.h"
#include "app/cloud/zq_account_storage.h"
#include "app/cloud/zq_login_accounts.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/text/zq_string_ext.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/paths.h"

namespace zq_cloud_login_accounts_panel_test {

// Names no account and no record, so a digest the tests read from the password panel did not come
// through this host.
struct PasswordHost : ZQCloudLoginPasswordPanel::Host {
  std::string accountText() override { return {}; }
  std::optional<std::vector<std::string>> rememberedRecord(const std::string &) override {
    return std::nullopt;
  }
  void passwordTyped() override {}
};

// What showRegion is given, phoneCode hands back, so the panel meets its own last region again, as
// it would on a real row.
struct FakeHost : ZQCloudLoginAccountsPanel::Host {
  ZQCloudLoginPasswordPanel *pw = nullptr;
  QWidget *parent = nullptr;
  ZQCloudLoginLayout shown = ZQCloudLoginLayout::EmailTab;
  std::string code, country;
  int resets = 0;
  ZQCloudLoginLayout layout() override { return shown; }
  ZQCloudLoginPasswordPanel &password() override { return *pw; }
  std::string phoneCode() override { return code; }
  void showRegion(const std::string &name, const std::string &phoneCode) override {
    country = name;
    code = phoneCode;
  }
  // Leaves the prompt and an empty code, the state the area panel's row takes when no region is
  // detected.
  void resetRegion() override {
    ++resets;
    country = "请选择地区";
    code.clear();
  }
  QWidget *alertParent() override { return parent; }
};

class CloudLoginAccountsPanel : public testing::Test {
 protected:
  void SetUp() override {
    // Chinese, because deleteThroughQuestion finds its buttons by their Chinese texts.
    platform::Localizer::setPreferredLanguages({"zh-Hans-CN"});
    ZQPublicUtil::useStorage(&store);
    zqAccountUseStorage(&store);
    platform::Paths::setAppHome(scratch.folder.path());
    // App model 3 with login type 0 is the international service's e-mail kind, which agrees with
    // the host's initial EmailTab.
    store.writeAppModel(3);
    store.writeLoginType(0);
    screen.resize(300, 420);
    password =
        std::make_unique<ZQCloudLoginPasswordPanel>(std::make_unique<PasswordHost>(), &screen);
    auto fake = std::make_unique<FakeHost>();
    fake->pw = password.get();
    fake->parent = &screen;
    // Taken before the move: the panel owns the host from then on, and this pointer is good only
    // while the panel lives.
    host = fake.get();
    panel = std::make_unique<ZQCloudLoginAccountsPanel>(std::move(fake), &screen);
    screen.show();
  }
  void TearDown() override {
    // The accounts panel goes first, since its host holds a bare pointer to the password panel.
    // The storage is withdrawn only after both are gone.
    panel.reset();
    password.reset();
    platform::Paths::setAppHome("");
    zqAccountUseStorage(nullptr);
    ZQPublicUtil::useStorage(nullptr);
  }
  // Clicks the deletion of the list's row `row` and answers its question.
  void deleteThroughQuestion(int row, const QString &answer) {
    QListWidgetItem *item = panel->accountListTable->item(row);
    ASSERT_NE(item, nullptr);
    QWidget *cell = panel->accountListTable->itemWidget(item);
    cell->findChild<QPushButton *>("deleteButton")->click();
    // Found under the screen because the host's alertParent is the screen.
    auto *box = screen.findChild<ZQAlertController *>();
    ASSERT_NE(box, nullptr);
    for (QAbstractButton *b : box->buttons())
      if (b->text() == answer) b->click();
    // Deleted at once, so that a second call in the same test finds its own question and not this
    // one.
    delete box;
  }
  ScratchStorage scratch;
  // Built from scratch, so it has to be declared after it.
  ZQAppStorage store{*scratch.defaults};
  // Declared ahead of the panels, so it is destroyed after them.
  QWidget screen;
  std::unique_ptr<ZQCloudLoginPasswordPanel> password;
  FakeHost *host = nullptr;
  std::unique_ptr<ZQCloudLoginAccountsPanel> panel;
};

TEST_F(CloudLoginAccountsPanel, TypingFiltersAndAChoiceFillsEntryRegionAndDigest) {
  {
    ZQAccountModel accounts;
    // A record holds the password's digest, the region's name and the calling code; an e-mail
    // account leaves the last two empty.
    accounts.saveAccount("xab", {ZQStringExt::md5String32("one1aa"), "", ""});
    accounts.saveAccount("abc", {ZQStringExt::md5String32("two2bb"), "", ""});
  }
  panel->loadAccounts();
  panel->accountTextField->setFocus();
  QTest::keyClicks(panel->accountTextField, "ab");
  // "xab" has the typed "ab" at its end, so the filter matches anywhere in the name and not just
  // at the start.
  EXPECT_EQ(panel->showArray, (std::vector<std::string>{"abc", "xab"}));
  EXPECT_TRUE(panel->accountListTable->isVisibleTo(&screen));
  EXPECT_EQ(panel->accountListTable->count(), 2);
  QTest::keyClicks(panel->accountTextField, "c");
  EXPECT_EQ(panel->showArray, std::vector<std::string>{"abc"});
  // "abc" is now a whole account name, so its digest is in use without a row having been chosen.
  EXPECT_TRUE(password->isMD5());
  EXPECT_EQ(password->usingPassword(), ZQStringExt::md5String32("two2bb"));
  // Nothing matches: the list goes.
  QTest::keyClicks(panel->accountTextField, "z");
  EXPECT_TRUE(panel->showArray.empty());
  EXPECT_FALSE(panel->accountListTable->isVisibleTo(&screen));
  // With "abcz" the entry no longer equals an account, and the digest taken for "abc" is dropped.
  EXPECT_FALSE(password->isMD5());

  // A phone account: its number without the calling code, and its region.
  store.writeLoginType(1);
  {
    ZQAccountModel accounts;
    // The account's key is the calling code without its plus, then the number: 44 and 7700900123.
    accounts.saveAccount("447700900123",
                         {ZQStringExt::md5String32("three3"), "United Kingdom", "+44"});
  }
  // The stored login type and the host's layout are separate here, so both are turned to the
  // phone.
  host->shown = ZQCloudLoginLayout::PhoneTab;
  panel->onShowAccountButtonClick();
  ASSERT_FALSE(panel->showArray.empty());
  EXPECT_TRUE(panel->accountListTable->isVisibleTo(&screen));
  // QRect's bottom() is top + height - 1, hence the 1: a row at 100 that is 44 high has its bottom
  // at 143, and the list starts at 144.
  EXPECT_EQ(panel->accountListTable->y(), panel->phoneView->geometry().bottom() + 1);
  // Looked up, as the order among the accounts is not the point here; an index in showArray is
  // also the row's number.
  const auto at = std::find(panel->showArray.begin(), panel->showArray.end(), "447700900123");
  ASSERT_NE(at, panel->showArray.end());
  panel->selectAccountRow(int(at - panel->showArray.begin()));
  EXPECT_EQ(panel->phoneTextField->text(), "7700900123");
  EXPECT_EQ(host->country, "United Kingdom");
  EXPECT_EQ(host->code, "+44");
  EXPECT_EQ(password->usingPassword(), ZQStringExt::md5String32("three3"));
  // The field shows a mask of eight asterisks while the digest is what the login uses.
  EXPECT_EQ(password->passwordTextField->text(), "********");
  EXPECT_FALSE(panel->accountListTable->isVisibleTo(&screen));
  // A row beyond the list changes nothing.
  panel->selectAccountRow(int(panel->showArray.size()));
  EXPECT_EQ(panel->phoneTextField->text(), "7700900123");
}

TEST_F(CloudLoginAccountsPanel, AConfirmedDeletionForgetsTheAccountAndEmptiesItsEntry) {
  {
    ZQAccountModel accounts;
    accounts.saveAccount("xab", {ZQStringExt::md5String32("one1aa"), "", ""});
    accounts.saveAccount("abc", {ZQStringExt::md5String32("two2bb"), "", ""});
  }
  panel->loadAccounts();
  panel->onShowAccountButtonClick();
  ASSERT_EQ(panel->showArray, (std::vector<std::string>{"abc", "xab"}));
  panel->selectAccountRow(0);
  ASSERT_EQ(panel->accountTextField->text(), "abc");
  // A choice closes the list, so it is opened again to reach the deletion buttons.
  panel->onShowAccountButtonClick();

  deleteThroughQuestion(0, "取消");
  // A fresh model reads the accounts back, so this checks what was stored and not what the panel
  // remembers.
  EXPECT_EQ(ZQAccountModel().readAccounts(), (std::vector<std::string>{"abc", "xab"}));
  EXPECT_EQ(panel->accountTextField->text(), "abc");

  deleteThroughQuestion(0, "删除");
  EXPECT_EQ(ZQAccountModel().readAccounts(), std::vector<std::string>{"xab"});
  // The entry showed the deleted "abc", so its text, digest and mask all go together.
  EXPECT_TRUE(panel->accountTextField->text().isEmpty());
  EXPECT_TRUE(password->usingPassword().empty());
  EXPECT_TRUE(password->passwordTextField->text().isEmpty());
  EXPECT_EQ(panel->accountListTable->count(), 1);

  // The last one gone, the list closes.
  deleteThroughQuestion(0, "删除");
  EXPECT_TRUE(panel->showArray.empty());
  EXPECT_FALSE(panel->accountListTable->isVisibleTo(&screen));
  EXPECT_FALSE(panel->showButton->isChecked());
}

}  // namespace zq_cloud_login_accounts_panel_test
