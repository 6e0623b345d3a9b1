// The login request against a host of its own: the entry checks that send
// nothing, the digest that is sent for a typed or a remembered password,
// the success that remembers the account and hands the device-password
// record on, and the refusals: the lock-out's count, the service's own
// text, and a reply for a panel gone.
#include "app/account/screens/zq_cloud_login_request_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/account/screens/zq_cloud_login_lockout_panel.h"
#include "app/account/zq_scan_qrcode_record.h"
#include "app/cloud/zq_account_storage.h"
#include "app/cloud/zq_login_accounts.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/text/zq_string_ext.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/paths.h"

namespace zq_cloud_login_request_panel_test {

struct Sent {
  std::string account, digest;
  zqaccount::Handler refuse;
  ZQLoginModel::SuccessHandler accept;
};

struct FakeHost : ZQCloudLoginRequestPanel::Host {
  std::string account, number, code, password;
  bool digest = false;
  ZQAccountModel *model = nullptr;
  ZQCloudLoginLockoutPanel *lock = nullptr;
  std::vector<Sent> *sent = nullptr;
  std::vector<ZQScanQRCodeRecord> *logins = nullptr;
  std::string accountText() override { return account; }
  std::string phoneNumber() override { return number; }
  std::string phoneCode() override { return code; }
  std::string passwordInUse() override { return password; }
  bool passwordIsDigest() override { return digest; }
  ZQAccountModel &accounts() override { return *model; }
  ZQCloudLoginLockoutPanel &lockout() override { return *lock; }
  void sendLogin(const std::string &a, const std::string &d, zqaccount::Handler refuse,
                 ZQLoginModel::SuccessHandler accept) override {
    sent->push_back({a, d, std::move(refuse), std::move(accept)});
  }
  void loggedIn(const ZQScanQRCodeRecord &record) override { logins->push_back(record); }
};

class CloudLoginRequestPanel : public testing::Test {
 protected:
  void SetUp() override {
    setQMTKPresenter(nullptr);
    presenter = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter());
    platform::Localizer::setPreferredLanguages({"zh-Hans-CN"});
    ZQPublicUtil::useStorage(&store);
    zqAccountUseStorage(&store);
    platform::Paths::setAppHome(scratch.folder.path());
    store.writeAppModel(3);
    store.writeLoginType(0);
    ZQScanQRCodeRecord::reset();
  }
  void TearDown() override {
    panel.reset();
    ZQScanQRCodeRecord::reset();
    platform::Paths::setAppHome("");
    zqAccountUseStorage(nullptr);
    ZQPublicUtil::useStorage(nullptr);
  }
  // A panel whose host is filled by `fill`.
  ZQCloudLoginRequestPanel &make(const std::function<void(FakeHost &)> &fill) {
    auto host = std::make_unique<FakeHost>();
    host->model = &model;
    host->lock = &lockout;
    host->sent = &sent;
    host->logins = &logins;
    fill(*host);
    panel = std::make_unique<ZQCloudLoginRequestPanel>(std::move(host));
    return *panel;
  }
  std::string lastToast() const {
    std::string last = "(no toast)";
    for (const auto &call : presenter->calls())
      if (call.what == "toast") last = call.text;
    return last;
  }
  ScratchStorage scratch;
  ZQAppStorage store{*scratch.defaults};
  std::shared_ptr<QMTKRecordingPresenter> presenter;
  ZQAccountModel model{scratch.folder.path()};
  ZQCloudLoginLockoutPanel lockout;
  std::vector<Sent> sent;
  std::vector<ZQScanQRCodeRecord> logins;
  std::unique_ptr<ZQCloudLoginRequestPanel> panel;
};

TEST_F(CloudLoginRequestPanel, EntryChecksSendNothing) {
  struct Case {
    const char *name;
    int64_t appModel, loginType;
    std::string account, number, code, password, toast;
  };
  const Case cases[] = {
      {"an e-mail in China", 1, 0, "ann@example.com", "", "", "secret9", "请输入用户名/手机号码"},
      {"digits as an e-mail", 3, 0, "12345678", "", "", "secret9", "请输入用户名/邮箱"},
      {"a phone without region", 3, 1, "", "7700900123", "", "secret9", "请选择地区"},
  };
  for (const Case &c : cases) {
    store.writeAppModel(c.appModel);
    store.writeLoginType(c.loginType);
    make([&](FakeHost &h) {
      h.account = c.account;
      h.number = c.number;
      h.code = c.code;
      h.password = c.password;
    }).onLoginAccount();
    EXPECT_EQ(lastToast(), c.toast) << c.name;
  }
  // No password: nothing sent either.
  store.writeAppModel(3);
  store.writeLoginType(0);
  make([](FakeHost &h) { h.account = "ann lee"; }).onLoginAccount();
  EXPECT_TRUE(sent.empty());
}

TEST_F(CloudLoginRequestPanel, TheDigestIsSentAndASuccessRemembersTheAccount) {
  make([](FakeHost &h) {
    h.account = " ann lee ";
    h.password = "secret9";
  }).onLoginAccount();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].account, "ann lee");
  EXPECT_EQ(sent[0].digest, ZQStringExt::md5String32("secret9"));

  // A remembered digest goes as it is; the record of the device-password
  // flow is taken with the success.
  ZQScanQRCodeRecord record;
  record.isNeedJumpToBackPWD = true;
  record.dataString = "data";
  ZQScanQRCodeRecord::write(record);
  store.saveCloudLoginPasswdInpurEeeorWithNumber(2);
  make([](FakeHost &h) {
    h.account = "ann lee";
    h.password = "0123456789abcdef0123456789abcdef";
    h.digest = true;
  }).onLoginAccount();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].digest, "0123456789abcdef0123456789abcdef");
  QMTKHttpResponse reply;
  sent[1].accept(&reply);
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_TRUE(logins[0].isNeedJumpToBackPWD);
  EXPECT_EQ(logins[0].dataString, "data");
  EXPECT_FALSE(ZQScanQRCodeRecord::current().isNeedJumpToBackPWD);
  EXPECT_EQ(store.readCloudLoginPasswdInpurEeeorWithNumber(), 0);
  EXPECT_TRUE(model.existAccount("ann lee"));
  std::shared_ptr<ZQUserInfoBean> user = store.readUserInfo();
  ASSERT_TRUE(user);
  EXPECT_EQ(user->password, "0123456789abcdef0123456789abcdef");
}

TEST_F(CloudLoginRequestPanel, RefusalsAreCountedOrWordedAndAReplyForAGonePanelIsDropped) {
  auto send = [&] {
    make([](FakeHost &h) {
      h.account = "ann lee";
      h.password = "wrong1x";
    }).onLoginAccount();
    return sent.size();
  };
  ASSERT_EQ(send(), 1u);
  QMTKHttpResponse wrong;
  wrong.apiErrorCode = 16;
  sent[0].refuse(wrong);
  EXPECT_EQ(lastToast(), "密码输入错误，您还能输入4次");
  EXPECT_EQ(store.readCloudLoginPasswdInpurEeeorWithNumber(), 1);

  ASSERT_EQ(send(), 2u);
  QMTKHttpResponse down;
  down.status = 2;
  down.info = "服务器繁忙";
  sent[1].refuse(down);
  EXPECT_EQ(lastToast(), "服务器繁忙");
  EXPECT_EQ(store.readCloudLoginPasswdInpurEeeorWithNumber(), 1);

  // The screen went before the answers came.
  ASSERT_EQ(send(), 3u);
  panel.reset();
  const size_t calls = presenter->calls().size();
  sent[2].refuse(wrong);
  QMTKHttpResponse reply;
  sent[2].accept(&reply);
  EXPECT_EQ(presenter->calls().size(), calls);
  EXPECT_TRUE(logins.empty());
  EXPECT_EQ(store.readCloudLoginPasswdInpurEeeorWithNumber(), 1);
}

}  // namespace zq_cloud_login_request_panel_test
