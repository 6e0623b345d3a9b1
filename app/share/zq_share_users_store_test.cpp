#include "app/share/zq_share_users_store.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/share/zq_share_targets_model.h"
#include "platform/foundation/localizer.h"

namespace zq_share_users_store_test {
// The domestic account hint as the process's string tables give it (an
// earlier test may have installed the app's).
std::string domesticHint() { return platform::Localizer::localizedString("登录账号国内提示信息"); }
}  // namespace zq_share_users_store_test

namespace {

class ShareUsersStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("share_users_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "shareUsersList.plist").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  using Names = std::vector<std::string>;
  std::filesystem::path dir_;
  std::string path_;
};

TEST_F(ShareUsersStoreTest, AddsServedNamesOncePerAccount) {
  ZQShareUsersStore store(path_);
  EXPECT_EQ(store.readShareUsers("u1"), std::nullopt);  // no file: empty store
  ASSERT_TRUE(store.saveShareUsers("u1", "b;c", "Ok", {}));
  ASSERT_TRUE(store.saveShareUsers("u1", "a ; b", "Ok", {}));
  EXPECT_EQ(store.readAll().at("u1"), (Names{"b", "c", "a"}));
  EXPECT_EQ(store.readShareUsers("u1"), (Names{"a", "c", "b"}));
  EXPECT_EQ(store.readShareUsers("u2"), Names{});  // another account sees its own list
  // Unserved targets of a partial reply and empty names are not kept.
  ZQShareSetResultBean unserved;
  unserved.dest = "x";
  EXPECT_TRUE(store.saveShareUsers("u2", "x;;d", "POk", {unserved}));
  EXPECT_EQ(store.readAll().at("u2"), Names{"d"});
  EXPECT_FALSE(store.saveShareUsers("u3", "x", "POk", {unserved}));
  EXPECT_FALSE(store.saveShareUsers("u3", ";;", "Ok", {}));
  EXPECT_EQ(store.readAll().count("u3"), 0u);
  // The file is a plain property list that other readers take as it is.
  const std::string cmd = "plistutil -i '" + path_ + "' -f xml -o -";
  FILE *p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  ASSERT_EQ(::pclose(p), 0);
  EXPECT_NE(out.find("<key>u1</key>\n\t<array>\n\t\t<string>b</string>\n\t\t<string>c</string>"
                     "\n\t\t<string>a</string>"),
            std::string::npos)
      << out;
}

TEST_F(ShareUsersStoreTest, RemovesAndClears) {
  ZQShareUsersStore store(path_);
  store.saveShareUsers("u1", "b;c;a", "Ok", {});
  auto shown = *store.readShareUsers("u1");
  ASSERT_TRUE(store.removeShareUser("u1", "c", shown));
  EXPECT_EQ(shown, (Names{"a", "b"}));
  EXPECT_EQ(store.readAll().at("u1"), (Names{"b", "a"}));
  store.removeShareUser("u1", "a", shown);
  store.removeShareUser("u1", "b", shown);
  EXPECT_EQ(store.readAll().count("u1"), 0u);  // the last name takes the key
  store.saveShareUsers("u1", "e", "Ok", {});
  shown = *store.readShareUsers("u1");
  ASSERT_TRUE(store.clearShareUsers("u1", shown));
  EXPECT_TRUE(shown.empty());
  ASSERT_EQ(store.readAll().count("u1"), 1u);  // clearing keeps the key
  EXPECT_TRUE(store.readAll().at("u1").empty());
}

TEST_F(ShareUsersStoreTest, DamagedFileIsAnEmptyStore) {
  std::ofstream(path_) << "not a property list";
  ZQShareUsersStore store(path_);
  EXPECT_EQ(store.readShareUsers("u1"), std::nullopt);
  EXPECT_TRUE(store.saveShareUsers("u1", "a", "Ok", {}));
  EXPECT_EQ(store.readShareUsers("u1"), Names{"a"});
}

// The target row and the recent list's merge.
TEST_F(ShareUsersStoreTest, RecentListMerges) {
  ZQShareUsersStore store(path_);
  store.saveShareUsers("u1", "a;b", "Ok", {});  // shown b, a
  struct Case {
    const char *typed;
    std::vector<std::string> chosen;
    const char *row;
  };
  const Case cases[] = {
      {"x;a", {"b"}, "x;b"},   {"a", {"a"}, "a"},
      {"", {"b", "a"}, "a;b"}, {"a", {}, "用户"},  // typed, recent and unticked: dropped
      {"", {}, "用户"},
  };
  for (const auto &c : cases) {
    ZQShareTargetsModel m(&store, "u1", 0);
    m.setTextViewText(c.typed);
    ASSERT_TRUE(m.openRecentList());
    for (std::size_t i = 0; i < m.shareUsers().size(); ++i) m.selectShareUsersForRow(i, false);
    for (const auto &name : c.chosen)
      for (std::size_t i = 0; i < m.shareUsers().size(); ++i)
        if (m.shareUsers()[i] == name) m.selectShareUsersForRow(i, true);
    m.sureShareUser();
    EXPECT_EQ(m.rowText(), c.row) << c.typed;
    EXPECT_EQ(m.inPutCloudAccounts(), std::string(c.row) == "用户" ? "" : c.row);
    EXPECT_EQ(m.rowColor(),
              std::string(c.row) == "用户" ? ZQKitPalette::kUnchecked : ZQKitPalette::kListText);
    EXPECT_FALSE(m.recentPanelShown());
    EXPECT_FALSE(m.darkBackgroundShown());
  }
}

TEST_F(ShareUsersStoreTest, SelectionFollowsNamesNotRows) {
  ZQShareUsersStore store(path_);
  store.saveShareUsers("u1", "c;b;a", "Ok", {});  // shown a, b, c
  ZQShareTargetsModel m(&store, "u1", 0);
  m.setTextViewText("a");
  ASSERT_TRUE(m.openRecentList());
  EXPECT_TRUE(m.rowChosen(0));        // typed a is pre-selected
  m.selectShareUsersForRow(1, true);  // b
  m.deleteShareUsersForRow(1);        // b goes; c moves up to row 1
  EXPECT_FALSE(m.rowChosen(1));
  m.sureShareUser();
  EXPECT_EQ(m.inPutCloudAccounts(), "a");
  // Deleting the only name left hides the panel; reopening toasts.
  Names scratch;
  store.clearShareUsers("u1", scratch);
  store.saveShareUsers("u1", "z", "Ok", {});
  std::vector<std::string> toasts;
  ZQShareTargetsModel one(&store, "u1", 0);
  one.toast = [&](const std::string &k) { toasts.push_back(k); };
  ASSERT_TRUE(one.openRecentList());
  one.selectShareUsersForRow(0, true);
  one.deleteShareUsersForRow(0);
  EXPECT_FALSE(one.recentPanelShown());
  EXPECT_FALSE(one.darkBackgroundShown());
  EXPECT_FALSE(one.isChosen("z"));
  EXPECT_FALSE(one.openRecentList());
  EXPECT_EQ(toasts, Names{"暂无历史分享用户"});
}

TEST_F(ShareUsersStoreTest, EntryPanelCommitsOnlyOnOk) {
  ZQShareTargetsModel m(nullptr, "u1", 1);
  EXPECT_EQ(m.rowText(), zq_share_users_store_test::domesticHint());
  m.openEntry();
  m.setTextViewText("alice");
  m.cancelEntry();
  EXPECT_EQ(m.textViewText(), "");
  EXPECT_EQ(m.inPutCloudAccounts(), "");
  EXPECT_FALSE(m.entryPanelShown());
  EXPECT_FALSE(ZQShareTargetsModel::shouldChangeText("\n"));
  EXPECT_TRUE(ZQShareTargetsModel::shouldChangeText("a\n"));
  m.openEntry();
  m.setTextViewText(" alice ; bob ");
  m.submitEntry();
  EXPECT_EQ(m.inPutCloudAccounts(), " alice ; bob ");
  EXPECT_EQ(m.rowColor(), ZQKitPalette::kListText);
  m.openEntry();
  m.setTextViewText("  ");
  m.submitEntry();
  EXPECT_EQ(m.rowText(), zq_share_users_store_test::domesticHint());
  EXPECT_EQ(m.rowColor(), ZQKitPalette::kUnchecked);
}

}  // namespace
