// The remembered accounts and the notice lists: property-list files read
// back with plistutil, the digests kept in the keychain, the old file's
// migration and the per-mode account lists.
#include "app/cloud/zq_login_accounts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/cloud/zq_account_storage.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_key_chain.h"
#include "app/foundation/zq_storage_test_support.h"

using Texts = std::vector<std::string>;

namespace {

class AccountFiles : public ::testing::Test {
 protected:
  ScratchStorage scratch;
  std::unique_ptr<ZQAppStorage> storage;
  std::string docs;

  void SetUp() override {
    scratch.defaults->set("STORAGE_LAUNCH_FLAG", platform::Value(true));
    storage = std::make_unique<ZQAppStorage>(*scratch.defaults);
    zqAccountUseStorage(storage.get());
    docs = scratch.folder / "Documents";
    std::filesystem::create_directories(docs);
  }
  void TearDown() override { zqAccountUseStorage(nullptr); }
  // The file as XML, through plistutil.
  std::string xml(const std::string &name) {
    return foundation_test::ScratchFolder::run("plistutil -f xml -i '" + docs + "/" + name +
                                               ".plist' 2>&1");
  }
  std::optional<std::string> keychainDigest(const std::string &account) {
    auto v = ZQKeyChain::load(ZQAccountModel::passwordItemName(account));
    if (!v || !v->string()) return std::nullopt;
    return *v->string();
  }
};

}  // namespace

TEST_F(AccountFiles, AccountsPerModeNewestFirst) {
  ZQAccountModel model(docs);
  EXPECT_FALSE(model.readAccounts().has_value());  // no file: none, not empty
  model.saveAccount("a@b.com", {"d1", "", ""});
  model.saveAccount("13800000000", {"d2", "China", "+86"});
  model.saveAccount("user1", {"d3", "", ""});
  model.saveAccountUid("legacy", ZQAccountEntryValue::ofText(""), ZQAccountModel::kAccountList);
  model.saveAccount("4470000", {"d4", "", ""});
  struct Case {
    int64_t appModel, loginType;
    Texts accounts;
  };
  const Case cases[] = {
      {1, 0, {"4470000", "legacy", "user1"}},
      {1, 1, {"4470000", "legacy", "user1"}},
      {3, 1, {"13800000000"}},
      {3, 0, {"user1", "a@b.com"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.appModel) + "/" + std::to_string(c.loginType));
    storage->writeAppModel(c.appModel);
    storage->writeLoginType(c.loginType);
    EXPECT_EQ(model.readAccounts(), c.accounts);
  }
  // Saving again moves the account to the front.
  storage->writeAppModel(3);
  storage->writeLoginType(0);
  model.saveAccount("a@b.com", {"d5", "", ""});
  EXPECT_EQ(model.readAccounts(), (Texts{"a@b.com", "user1"}));
  EXPECT_TRUE(model.existAccount("user1"));
  EXPECT_FALSE(model.existAccount("13800000000"));
  EXPECT_EQ(model.showArray, (Texts{"a@b.com", "user1"}));
  // The digests are in the keychain only.
  const std::string file = xml(ZQAccountModel::kAccountList);
  EXPECT_NE(file.find("<key>a@b.com</key>"), std::string::npos) << file;
  for (const char *d : {"d1", "d2", "d3", "d4", "d5"})
    EXPECT_EQ(file.find(std::string(">") + d + "<"), std::string::npos) << d;
  EXPECT_EQ(model.readPasswordWithAccount("a@b.com"), (Texts{"d5", "", ""}));
  EXPECT_EQ(model.readPasswordWithAccount("13800000000"), (Texts{"d2", "China", "+86"}));
  EXPECT_FALSE(model.readPasswordWithAccount("nobody").has_value());

  model.deletePasswordWithAccount("a@b.com");
  EXPECT_EQ(model.readPasswordWithAccount("a@b.com"), (Texts{"", "", ""}));
  EXPECT_FALSE(keychainDigest("a@b.com"));
  ZQAccountModel::deleteLatestLoginAccount(docs);
  EXPECT_EQ(model.readAccounts(), Texts{"user1"});
  model.deleteAccount("user1");
  EXPECT_FALSE(keychainDigest("user1"));
  EXPECT_EQ(model.readAccounts(), Texts{});
  // Saved again without a digest, the account reads back none.
  model.saveAccount("user1", {"d9", "", ""});
  model.saveAccount("user1", {"", "", ""});
  EXPECT_EQ(model.readPasswordWithAccount("user1"), (Texts{"", "", ""}));
}

TEST_F(AccountFiles, OldFilesAndDigestsMoveOut) {
  // An older version's dictionary file, binary, and an account list that
  // still holds digests.
  const std::string oldXml =
      R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
<key>zed@x.com</key><array><string>oldd1</string><string></string><string></string></array>
<key>alpha</key><string>oldd2</string>
</dict></plist>)";
  std::ofstream(docs + "/old.xml") << oldXml;
  foundation_test::ScratchFolder::run("plistutil -f bin -i '" + docs + "/old.xml' -o '" + docs +
                                      "/AccountInfoList.plist'");
  ASSERT_TRUE(std::filesystem::exists(docs + "/AccountInfoList.plist"));
  ZQAccountModel model(docs);
  EXPECT_FALSE(std::filesystem::exists(docs + "/AccountInfoList.plist"));
  storage->writeAppModel(1);
  EXPECT_EQ(model.readAccounts(), (Texts{"alpha"}));
  EXPECT_EQ(model.readPasswordWithAccount("alpha"), (Texts{"oldd2", "", ""}));
  EXPECT_EQ(model.readPasswordWithAccount("zed@x.com"), (Texts{"oldd1", "", ""}));
  EXPECT_EQ(xml(ZQAccountModel::kAccountList).find("oldd"), std::string::npos);

  const std::string listXml =
      R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><array>
<dict><key>84123</key><array><string>dig</string><string>Vietnam_Local</string><string>+84</string></array></dict>
</array></plist>)";
  std::ofstream(docs + "/AccountInfomationList.plist") << listXml;
  EXPECT_EQ(model.readPasswordWithAccount("84123"), (Texts{"dig", "Vietnam", "+84"}));
  const std::string file = xml(ZQAccountModel::kAccountList);
  EXPECT_EQ(file.find("<string>dig</string>"), std::string::npos) << file;
  EXPECT_NE(file.find("<string></string>"), std::string::npos) << file;
  EXPECT_NE(file.find("Vietnam_Local"), std::string::npos) << file;
  EXPECT_EQ(keychainDigest("84123"), "dig");
}

TEST_F(AccountFiles, NoticeLists) {
  ZQAccountModel model(docs);
  EXPECT_EQ(model.readNoticeOccurredFlagWithAccountUid("u1"), "false");
  EXPECT_FALSE(model.readNoticeContentWithAccountUid("u1").has_value());
  model.saveAccountUidWithNoticeOccurredFlag("u1", "true");
  model.saveAccountUidWithNoticeContent("u1", "hello");
  EXPECT_EQ(model.readNoticeOccurredFlagWithAccountUid("u1"), "true");
  EXPECT_FALSE(model.readNoticeOccurredFlagWithAccountUid("u2").has_value());
  EXPECT_EQ(model.readNoticeContentWithAccountUid("u1"), "hello");
  EXPECT_EQ(model.getPlistPathWithName("x"), docs + "/x.plist");
  EXPECT_NE(xml(ZQAccountModel::kNoticeFlagList).find("<key>u1</key>"), std::string::npos);
}
