// A home whose stores an earlier run left damaged (a torn settings file, a
// database that is no database, a keychain key that opens nothing): the
// program keeps them aside, says so in its window at start (or at the next
// start that has a window), and runs on fresh ones; a database it may only
// read is told and left as it is.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QString>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/shell/screens/zq_app_window.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_key_chain.h"
#include "app/settings/zq_app_lock_secret.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/secure_store.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"

namespace damaged_store_flows {

namespace fs = std::filesystem;

// The files in a folder whose names start with a stem and hold ".damaged-".
int keptAside(const fs::path &folder, const std::string &stem) {
  int n = 0;
  std::error_code ec;
  for (const auto &entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(stem + ".damaged-", 0) == 0) ++n;
  }
  return n;
}

// The files of a folder (its hidden ones too) as a flow's home files under
// `under`: what an earlier run left there.
std::vector<std::pair<std::string, std::string>> filesOf(const fs::path &folder,
                                                         const std::string &under) {
  std::vector<std::pair<std::string, std::string>> out;
  std::error_code ec;
  for (const auto &entry : fs::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    out.emplace_back(under + "/" + entry.path().filename().string(), bytes.str());
  }
  return out;
}

bool waitUntil(const std::function<bool()> &done, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

// A scratch folder of the test's own, gone with it.
struct Scratch {
  fs::path path;
  Scratch() {
    char name[] = "/tmp/talvex_damaged_flow_XXXXXX";
    path = mkdtemp(name) ? fs::path(name) : fs::path();
  }
  ~Scratch() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

// The lock as the settings screen leaves it, a numeric code: its verifier
// in the keychain beside the home, its kind in the settings.
void setCodeBefore(const fs::path &home, const std::string &code) {
  platform::SecureStore keychain((home.parent_path() / "keychain").string());
  ZQKeyChain::useStore(&keychain);
  {
    platform::Defaults settings((home / "Library/Preferences/settings.json").string());
    settings.set("PRIVACY_POLICY_FLAG", true);
    settings.set("STORAGE_LAUNCH_FLAG", true);
    ZQAppStorage storage(settings);
    EXPECT_TRUE(ZQAppLockSecret(storage).store(ZQAppLockSecret::kNumeric, code));
    settings.synchronize();
  }
  ZQKeyChain::useStore(nullptr);
}

// The keychain's key, damaged as a failing disk leaves it.
void damageTheKeychainKey(const fs::path &home) {
  std::ofstream(home.parent_path() / "keychain/.key", std::ios::binary | std::ios::trunc)
      << "short";
}

}  // namespace damaged_store_flows

namespace fs = std::filesystem;

TEST(DamagedStoreFlow, ATornSettingsFileAndABrokenDatabaseAreKeptAsideAndTold) {
  using damaged_store_flows::keptAside;
  appflow::FlowOptions options;
  options.files = {
      {"Library/Preferences/settings.json", "{\"PRIVACY_POLICY_FLAG\": tr"},
      {"Documents/db/talvex.db", std::string(4096, 'x')},
  };
  appflow::FlowApp app("damaged stores kept aside and told", options);
  ASSERT_TRUE(app.waitFor("数据损坏")) << app.screenText();
  app.shot("the notice");
  const std::string shown = app.screenText();
  EXPECT_NE(shown.find("设置文件已损坏"), std::string::npos) << shown;
  EXPECT_NE(shown.find("数据库已损坏"), std::string::npos) << shown;
  EXPECT_EQ(keptAside(app.home() / "Library/Preferences", "settings.json"), 1);
  EXPECT_EQ(keptAside(app.home() / "Documents/db", "talvex.db"), 1);

  ASSERT_TRUE(app.click("确定")) << app.screenText();
  ASSERT_TRUE(app.waitGone("数据损坏")) << app.screenText();
  // Fresh settings: the program starts as on a first run, with the consent.
  EXPECT_TRUE(app.waitFor("同意")) << app.screenText();
  app.shot("running on fresh stores");
}

// A start without a window (--headless) finds the database damaged and
// keeps it aside, but has nowhere to say so: the next start with a window
// tells it, once.
TEST(DamagedStoreFlow, ADamageFoundByAStartWithoutAWindowIsToldByTheNextOne) {
  using damaged_store_flows::keptAside;
  damaged_store_flows::Scratch earlier;
  ASSERT_FALSE(earlier.path.empty());
  const fs::path home = earlier.path / "home", db = home / "Documents/db";
  fs::create_directories(db);
  std::ofstream(db / "talvex.db", std::ios::binary) << std::string(4096, 'x');
  testsupport::PeerProcess headless;
  testsupport::PeerProcess::Options run;
  run.env = {"TALVEX_KEYCHAIN_DIR=" + (earlier.path / "keychain").string()};
  ASSERT_TRUE(headless.start({TALVEX_APP_PATH, "--headless", "--home", home.string()}, run));
  ASSERT_TRUE(damaged_store_flows::waitUntil([&] { return keptAside(db, "talvex.db") == 1; }, 60))
      << headless.errors();
  headless.stop();

  appflow::FlowOptions options;
  options.consented = true;
  options.files = damaged_store_flows::filesOf(db, "Documents/db");
  appflow::FlowApp app("damaged store told after a start without a window", options);
  ASSERT_TRUE(app.waitFor("数据损坏")) << app.screenText();
  app.shot("told at the next start");
  const std::string shown = app.screenText();
  EXPECT_NE(shown.find("应用的数据库已损坏，无法读取。原文件已另存为“" +
                       (app.home() / "Documents/db/talvex.db.damaged-").string()),
            std::string::npos)
      << shown;
  ASSERT_TRUE(app.click("确定")) << app.screenText();
  ASSERT_TRUE(app.waitGone("数据损坏")) << app.screenText();
  app.shot("after the notice");
  // Shown: no later start tells it again.
  int markers = 0;
  for (const auto &entry : fs::directory_iterator(app.home() / "Documents/db"))
    markers += entry.path().filename().string().ends_with(".untold");
  EXPECT_EQ(markers, 0);
}

// The window closed half a second after it showed (--snapshot closes it
// then), while the start's cover still stood over the notice: nobody read
// it, and the next start tells it, until the person closes it.
TEST(DamagedStoreFlow, ANoticeClosedWithTheWindowUnreadIsToldByTheNextStart) {
  using damaged_store_flows::keptAside;
  damaged_store_flows::Scratch earlier;
  ASSERT_FALSE(earlier.path.empty());
  const fs::path home = earlier.path / "home", db = home / "Documents/db";
  fs::create_directories(db);
  std::ofstream(db / "talvex.db", std::ios::binary) << std::string(4096, 'x');
  testsupport::PeerProcess closed;
  testsupport::PeerProcess::Options run;
  run.env = {"TALVEX_KEYCHAIN_DIR=" + (earlier.path / "keychain").string()};
  ASSERT_TRUE(closed.start({TALVEX_APP_PATH, "--home", home.string(), "--snapshot",
                            (earlier.path / "snapshot").string()},
                           run));
  ASSERT_TRUE(closed.waitExit(std::chrono::seconds(120)).has_value()) << closed.errors();
  ASSERT_EQ(keptAside(db, "talvex.db"), 1) << closed.errors();

  appflow::FlowOptions options;
  options.consented = true;
  options.files = damaged_store_flows::filesOf(db, "Documents/db");
  appflow::FlowApp app("damaged store told again after a window closed over it", options);
  ASSERT_TRUE(app.waitFor("数据损坏")) << app.screenText();
  app.shot("told at the next start");
  EXPECT_TRUE(app.shows("应用的数据库已损坏，无法读取。")) << app.screenText();
  ASSERT_TRUE(app.click("确定")) << app.screenText();
  ASSERT_TRUE(app.waitGone("数据损坏")) << app.screenText();
  int markers = 0;
  for (const auto &entry : fs::directory_iterator(app.home() / "Documents/db"))
    markers += entry.path().filename().string().ends_with(".untold");
  EXPECT_EQ(markers, 0) << "closed by the person: told";
}

// A database the app may only read is told, and its mode is left alone:
// the rows it holds are read, nothing pretends to be kept. A device added
// to it is refused with the reason, before its login.
TEST(DamagedStoreFlow, ADatabaseThatCanOnlyBeReadIsToldAndLeftAsItIs) {
  ns_RirIRE::zeze_test::SimDevice recorder;
  ASSERT_TRUE(recorder.start());
  recorder.config(R"({"family_state":{"system":{"channels":4,
      "sdk_infos":[{"Type":"SDK3","Version":"2.0.0"}]}}})");
  bool immutable = false;
  fs::path file;
  appflow::FlowOptions options;
  options.consented = true;
  // An empty file is an empty database.
  options.files = {{"Documents/db/talvex.db", ""}};
  options.beforeStart = [&](const fs::path &home) {
    file = home / "Documents/db/talvex.db";
    fs::permissions(file, fs::perms::owner_read);
    // Root writes any mode: an immutable file is what it, too, may only read.
    immutable = std::system(("chattr +i '" + file.string() + "' 2>/dev/null").c_str()) == 0;
  };
  struct Mutable {
    const fs::path &file;
    ~Mutable() {
      if (!file.empty())
        (void)std::system(("chattr -i '" + file.string() + "' 2>/dev/null").c_str());
    }
  } leaveMutable{file};
  appflow::FlowApp app("read-only database told", options);
  if (!immutable && geteuid() == 0) GTEST_SKIP() << "no immutable files here";
  ASSERT_TRUE(app.waitFor("数据损坏")) << app.screenText();
  app.shot("the notice");
  const std::string shown = app.screenText();
  EXPECT_NE(shown.find("应用的数据库“" + file.string() + "”只能读取，无法写入。"),
            std::string::npos)
      << shown;
  ASSERT_TRUE(app.click("确定")) << app.screenText();
  ASSERT_TRUE(app.waitGone("数据损坏")) << app.screenText();
  app.shot("after the notice");
  ASSERT_TRUE(appflow::openAddressForm(app));
  ASSERT_TRUE(appflow::fillAddressForm(app, recorder.port, "admin", "admin123"));
  ASSERT_TRUE(app.click("保存"));
  EXPECT_TRUE(app.waitFor("应用的数据库只能读取，设备无法保存", 30)) << app.screenText();
  app.shot("a device refused with the reason");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read)
      << "no silent mode change";
}

// A keychain key that opens nothing any more loses every stored password:
// the user is told so, and the key is kept aside.
TEST(DamagedStoreFlow, ADamagedKeychainKeyIsTold) {
  appflow::FlowOptions options;
  options.consented = true;
  options.beforeStart = [](const fs::path &home) {
    const fs::path keychain = home.parent_path() / "keychain";
    fs::create_directories(keychain);
    std::ofstream(keychain / ".key", std::ios::binary) << "short";
    fs::permissions(keychain, fs::perms::owner_all);
  };
  appflow::FlowApp app("damaged keychain key told", options);
  ASSERT_TRUE(app.waitFor("数据损坏")) << app.screenText();
  app.shot("the notice");
  const std::string shown = app.screenText();
  EXPECT_NE(shown.find("应用的密钥文件已损坏，无法读取。原文件已另存为“" +
                       (app.home().parent_path() / "keychain/.key.damaged-").string()),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("之前保存的设备密码和账号登录信息已无法读取，需要重新输入。"),
            std::string::npos)
      << shown;
  ASSERT_TRUE(app.click("确定")) << app.screenText();
  EXPECT_TRUE(app.waitGone("数据损坏")) << app.screenText();
}

// The lock's kind is a setting, and empty settings mean no lock: a torn
// settings file must not open the app to whoever starts it. The lock set
// before stands, its code still opens the app, and the notice follows.
TEST(DamagedStoreFlow, ATornSettingsFileKeepsTheAppLock) {
  appflow::FlowOptions options;
  options.beforeStart = [](const fs::path &home) {
    // The lock as the settings screen leaves it: its verifier in the
    // keychain, its kind in the settings.
    platform::SecureStore keychain((home.parent_path() / "keychain").string());
    ZQKeyChain::useStore(&keychain);
    {
      platform::Defaults settings((home / "Library/Preferences/settings.json").string());
      settings.set("PRIVACY_POLICY_FLAG", true);
      settings.set("STORAGE_LAUNCH_FLAG", true);
      ZQAppStorage storage(settings);
      EXPECT_TRUE(ZQAppLockSecret(storage).store(ZQAppLockSecret::kNumeric, "2468"));
      settings.synchronize();
    }
    ZQKeyChain::useStore(nullptr);
    std::ofstream(home / "Library/Preferences/settings.json", std::ios::trunc)
        << "{\"kPasswordType\": 90";
  };
  appflow::FlowApp app("a torn settings file keeps the app lock", options);
  ASSERT_TRUE(app.waitFor("请输入数字密码")) << app.screenText();
  app.shot("the lock stands");
  EXPECT_FALSE(app.shows("实时预览")) << app.screenText();
  ASSERT_TRUE(app.fill("请输入数字密码", "2468")) << app.screenText();
  ASSERT_TRUE(app.click("确定")) << app.screenText();
  ASSERT_TRUE(app.waitFor("数据损坏")) << app.screenText();
  app.shot("the notice once the lock is open");
  EXPECT_NE(app.screenText().find("应用的设置文件已损坏"), std::string::npos) << app.screenText();
  ASSERT_TRUE(app.click("确定")) << app.screenText();
  EXPECT_TRUE(app.waitGone("数据损坏")) << app.screenText();
}

// A code set, then the keychain's key damaged: the verifier is lost and no
// code can be judged. The lock stands (a damaged file must not open the
// app), says why it cannot open and counts no try; its way back clears the
// app, and the start after it is at the consent.
TEST(DamagedStoreFlow, ALockWhoseVerifierIsLostSaysSoAndOffersTheReset) {
  appflow::FlowOptions options;
  options.beforeStart = [](const fs::path &home) {
    damaged_store_flows::setCodeBefore(home, "2468");
    damaged_store_flows::damageTheKeychainKey(home);
  };
  appflow::FlowApp app("a lock whose verifier is lost", options);
  ASSERT_TRUE(app.waitFor("请输入数字密码")) << app.screenText();
  ASSERT_TRUE(app.waitFor("密码的验证信息已无法读取", 10)) << app.screenText();
  EXPECT_FALSE(app.shows("实时预览")) << app.screenText();
  app.shot("the lock says it cannot check");
  ASSERT_TRUE(app.fill("请输入数字密码", "2468")) << app.screenText();
  ASSERT_TRUE(app.click("确定")) << app.screenText();
  app.pump(1.5);  // the check's half second, and its message
  EXPECT_FALSE(app.shows("密码输入错误")) << app.screenText();
  EXPECT_TRUE(app.shows("请输入数字密码")) << app.screenText();
  app.shot("the right code is not called wrong");
  ASSERT_TRUE(app.click("忘记密码？")) << app.screenText();
  ASSERT_TRUE(app.waitFor("清除数据并退出", 10)) << app.screenText();
  ASSERT_TRUE(app.click("清除数据并退出")) << app.screenText();
  EXPECT_TRUE(app.waitUntil([&] { return !app.window()->isVisible(); }, 10)) << app.screenText();
  EXPECT_TRUE(fs::exists(app.home() / ".reset-requested"));
}

// The settings torn and the keychain's key damaged at once: the lock's kind
// and its verifier are both lost, so the app opens without its lock; the
// notice says so, beside the two files, and how to set one again.
TEST(DamagedStoreFlow, ALockLostWithTheSettingsAndTheKeyIsToldInTheNotice) {
  appflow::FlowOptions options;
  options.beforeStart = [](const fs::path &home) {
    damaged_store_flows::setCodeBefore(home, "2468");
    damaged_store_flows::damageTheKeychainKey(home);
    std::ofstream(home / "Library/Preferences/settings.json", std::ios::trunc)
        << "{\"kPasswordType\": 90";
  };
  appflow::FlowApp app("a lock lost with the settings and the key", options);
  ASSERT_TRUE(app.waitFor("数据损坏")) << app.screenText();
  app.shot("the notice");
  const std::string shown = app.screenText();
  EXPECT_NE(shown.find("应用的设置文件已损坏"), std::string::npos) << shown;
  EXPECT_NE(shown.find("应用的密钥文件已损坏"), std::string::npos) << shown;
  EXPECT_NE(
      shown.find("如之前设置了数字密码或手势密码，它已失效，应用现在没有密码保护。请在“选项 → "
                 "密码保护”中重新设置。"),
      std::string::npos)
      << shown;
  ASSERT_TRUE(app.click("确定")) << app.screenText();
  ASSERT_TRUE(app.waitGone("数据损坏")) << app.screenText();
  // Fresh settings: the first start's consent.
  EXPECT_TRUE(app.waitFor("同意")) << app.screenText();
  EXPECT_FALSE(app.shows("请输入数字密码")) << app.screenText();
  app.shot("running on fresh stores");
}
