// The app-version check with the version request, the alerts and the launch
// advertisement faked: the comparison table, what each record makes of the
// flags, the alerts' buttons, the wait behind the advertisement.
#include "app/settings/zq_app_version_check.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/foundation/zq_url_opener.h"

namespace {

// The store address defaults to an https page so that the store button has something it may open.
// The two texts differ, so an alert's message shows which language was picked; the fixture reports
// zh-Hans-CN and the tests expect the Chinese one.
std::shared_ptr<ZQVersionUpgradeBean> zqTestVersionRecord(
    const std::string &newest, const std::string &must,
    const std::string &store = "https://store.example/app") {
  auto r = std::make_shared<ZQVersionUpgradeBean>();
  r->versionName = newest;
  r->mustUpgradeVersion = must;
  r->trackViewUrl = store;
  r->contentZh = "修复问题";
  r->contentEn = "Fixes";
  return r;
}

// The faked services read these members when they are called, not when the check is built. A test
// can therefore change the network, version or reply between two calls on the same check.
struct VersionFixture : ::testing::Test {
  ScratchStorage scratch;
  // Built from scratch's defaults, so it has to stay declared after scratch: members are
  // initialised in declaration order.
  ZQAppStorage storage{*scratch.defaults};
  int network = 2;
  std::string version = "2.20";
  std::vector<std::string> posted;
  std::vector<ZQVersionAlert> shown;
  std::function<void(int)> lastClick;
  std::function<void()> held;  // the advertisement's single slot
  bool advertisementUp = false;
  int fetches = 0;
  std::shared_ptr<ZQVersionUpgradeBean> reply;  // null: the request fails
  int exits = 0;

  // Opened addresses, the launch search state and the exit handler are static, so they would carry
  // over from one test to the next without this reset.
  void SetUp() override {
    zqResetOpenedURLs();
    ZQLaunchSearchUtils::reset();
    ZQVersionCheckUtil::setExitApplication([this] { ++exits; });
  }
  // The handler captures this fixture, so it is dropped before the fixture goes away.
  void TearDown() override { ZQVersionCheckUtil::setExitApplication(nullptr); }

  std::unique_ptr<ZQAppVersionCheck> make() {
    ZQVersionCheckServices s;
    s.storage = &storage;
    s.networkStatus = [this] { return network; };
    // Answers before it returns, which lets the tests check flags right after a call. With no
    // reply set, only the failure callback runs.
    s.fetch = [this](std::function<void(int)> failed,
                     std::function<void(std::shared_ptr<ZQVersionUpgradeBean>)> ok) {
      ++fetches;
      if (reply)
        ok(reply);
      else
        failed(-1001);
    };
    s.language = [] { return std::string("zh-Hans-CN"); };
    s.currentVersion = [this] { return version; };
    s.displayName = [] { return std::string("Talvex"); };
    s.post = [this](const std::string &n) { posted.push_back(n); };
    s.present = [this](const ZQVersionAlert &a, std::function<void(int)> click) {
      shown.push_back(a);
      lastClick = std::move(click);
    };
    // False tells the check to show its alert at once; true means the closure was taken and runs
    // when the test calls held.
    s.deferBehindAdvertisement = [this](std::function<void()> show) {
      if (!advertisementUp) return false;
      held = std::move(show);
      return true;
    };
    // Both queues run their task inline, so a whole check finishes on the test's thread and needs
    // no waiting.
    s.background = [](std::function<void()> t) { t(); };
    s.main = [](std::function<void()> t) { t(); };
    return std::make_unique<ZQAppVersionCheck>(s);
  }
};

}  // namespace

// Parts are compared as numbers, so 2.9 is older than 2.10. Only positions present on both sides
// count: 2.27 against 2.27.1 compares 2 and 27, finds them equal and reports nothing newer. An
// empty version on either side is never newer.
TEST(AppVersionCompare, CommonPositionsOnly) {
  struct Case {
    const char *current, *newest;
    bool newer;
  } cases[] = {
      {"2.27.0", "2.27.1", true}, {"2.9", "2.10", true},       {"2.10", "2.9", false},
      {"2.27", "2.27.1", false},  {"2.27.0", "2.27.0", false}, {"2.27.1", "2.27", false},
      {"", "2.0", false},         {"2.0", "", false},          {"2.x", "2.1", true},
      {"2.1b", "2.2a", true},     {"3.0", "2.99.9", false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ZQAppVersionCheck::compareCurrentVersion(c.current, c.newest), c.newer)
        << c.current << " vs " << c.newest;
}

// The scheme is matched without regard to case, and a scheme with no host after it is refused like
// a foreign one.
TEST(AppVersionCompare, OnlyHttpStorePagesOpen) {
  struct Case {
    const char *url;
    bool ok;
  } cases[] = {{"https://apps.example/id1", true},
               {"HTTP://apps.example", true},
               {"itms-apps://apps.example/id1", false},
               {"file:///etc/passwd", false},
               {"telprompt:123", false},
               {"javascript:alert(1)", false},
               {"https://", false},
               {"", false}};
  for (const Case &c : cases)
    EXPECT_EQ(ZQAppVersionCheck::isOpenableStoreURL(c.url), c.ok) << c.url;
}

// In the first row 2.20 is below both 2.21 and 2.22, so the upgrade is new and forced. In the
// second, 2.22 has passed the required 2.21 and only the new flag is set. Each row builds its own
// check, so no flag carries over.
TEST_F(VersionFixture, RecordTableSetsTheFlags) {
  struct Case {
    const char *current, *must, *newest;
    bool hasNew, forced;
  } cases[] = {
      {"2.20", "2.21", "2.22", true, true},
      {"2.22", "2.21", "2.23", true, false},
      {"2.27.0", "2.0", "2.27.0", false, false},
      {"2.27", "2.28", "2.27.1", false, false},  // not newer: the forced flag stays untouched
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.current);
    version = c.current;
    auto check = make();
    reply = zqTestVersionRecord(c.newest, c.must);
    // The list belongs to the fixture and spans the rows, while each row expects exactly one
    // notification.
    posted.clear();
    check->getUpgradeInfoWithBaseVC(false);
    EXPECT_TRUE(check->getVersionSuccess);
    EXPECT_EQ(check->hasNewVersion(), c.hasNew);
    EXPECT_EQ(check->hasMustUpgradeVersion(), c.forced);
    EXPECT_EQ(check->checkEndFlag(), c.hasNew);
    EXPECT_EQ(posted, std::vector<std::string>{"GetVersionInfoSuccess"});
    // The record is stored even in the rows where it brings nothing newer.
    ASSERT_TRUE(storage.readVersionUpgradeInfo());
    EXPECT_EQ(storage.readVersionUpgradeInfo()->versionName, c.newest);
  }
}

TEST_F(VersionFixture, NoNetworkSendsNothingAndFailureKeepsFlags) {
  auto check = make();
  network = 0;
  // Set by hand to tell a request that was never sent, which leaves the flag alone, from a failed
  // one, which clears it below.
  check->getVersionSuccess = true;
  check->getUpgradeInfoWithBaseVC(false);
  EXPECT_EQ(fetches, 0);
  EXPECT_TRUE(check->getVersionSuccess);
  network = 1;
  check->getUpgradeInfoWithBaseVC(true);  // the live screen's fetch waits for a first result
  EXPECT_EQ(fetches, 0);
  check->getUpgradeInfoWithBaseVC(false);
  EXPECT_EQ(fetches, 1);
  EXPECT_FALSE(check->getVersionSuccess);
  EXPECT_FALSE(check->hasNewVersion());
  EXPECT_TRUE(posted.empty());
  reply = zqTestVersionRecord("2.22", "2.0");
  check->getUpgradeInfoWithBaseVC(false);
  // The live call comes after a successful plain one, and the two together leave a single
  // notification.
  check->getUpgradeInfoWithBaseVC(true);
  EXPECT_TRUE(check->liveAlertUpgrade);
  EXPECT_EQ(posted.size(), 1u);
}

TEST_F(VersionFixture, ForcedUpgradeCannotBeDismissed) {
  auto check = make();
  reply = zqTestVersionRecord("2.22", "2.21");
  check->getUpgradeInfoWithBaseVC(false);
  int closed = 0;
  check->closeVersionCheckBlock = [&] { ++closed; };
  check->alertNewVersionDetail();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "版本更新");
  // A forced upgrade puts the warning on a line above the release notes; the plain upgrade below
  // shows the notes alone.
  EXPECT_EQ(shown[0].message, "对不起，您目前的版本过低，请升级到最新版本。\n修复问题");
  EXPECT_EQ(shown[0].cancelTitle, "下次更新");
  EXPECT_EQ(shown[0].otherTitle, "访问Store");
  EXPECT_TRUE(check->isShowing);
  lastClick(1);  // the store page, then the same alert again
  EXPECT_EQ(zqOpenedURLs(), std::vector<std::string>{"https://store.example/app"});
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(check->isShowing);
  lastClick(0);  // the quit alert
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[2].kind, ZQVersionAlert::Kind::Exit);
  EXPECT_EQ(shown[2].message, "即将退出应用");
  EXPECT_EQ(shown[2].cancelTitle, "确认");
  EXPECT_EQ(posted.back(), "LOADLAUNCHALERTVIEW");
  // Showing the quit alert must not end the app; only the click on its own button does.
  EXPECT_EQ(exits, 0);
  lastClick(0);
  EXPECT_EQ(exits, 1);
  // Three clicks, three close callbacks: the store page, the refusal and the quit alert.
  EXPECT_EQ(closed, 3);
}

// Version 2.22 is past the required 2.21, so cancelling just closes: no second alert and no exit.
TEST_F(VersionFixture, PlainUpgradeOnlyCloses) {
  version = "2.22";
  auto check = make();
  reply = zqTestVersionRecord("2.23", "2.21");
  check->getUpgradeInfoWithBaseVC(false);
  check->alertNewVersionDetail();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].message, "修复问题");
  lastClick(0);
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_FALSE(check->isShowing);
  EXPECT_EQ(posted.back(), "LOADLAUNCHALERTVIEW");
  EXPECT_EQ(exits, 0);
}

TEST_F(VersionFixture, StorePageOtherThanHttpIsRefused) {
  auto check = make();
  reply = zqTestVersionRecord("2.23", "2.0", "itms-services://?action=download");
  check->getUpgradeInfoWithBaseVC(false);
  check->alertNewVersionDetail();
  lastClick(1);
  EXPECT_TRUE(zqOpenedURLs().empty());
}

TEST_F(VersionFixture, AlertWaitsBehindTheAdvertisement) {
  auto check = make();
  reply = zqTestVersionRecord("2.23", "2.0");
  check->getUpgradeInfoWithBaseVC(false);
  advertisementUp = true;
  check->alertNewVersionDetail();
  EXPECT_TRUE(shown.empty());
  // A held alert does not count as showing until it is really presented.
  EXPECT_FALSE(check->isShowing);
  ASSERT_TRUE(held);
  advertisementUp = false;
  held();  // the advertisement closed
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_TRUE(check->isShowing);
}

TEST_F(VersionFixture, StoredRecordForcesUpgrade) {
  // No reply is set, so the flags can only come from this stored record: 2.20 is below both 2.25
  // and 2.30. They stay unset until checkMustUpgradeVersion reads it.
  storage.writeVersionUpgradeInfo(zqTestVersionRecord("2.30", "2.25").get());
  auto check = make();
  EXPECT_FALSE(check->hasNewVersion());
  check->checkMustUpgradeVersion();
  EXPECT_TRUE(check->hasMustUpgradeVersion());
  EXPECT_TRUE(check->hasNewVersion());
}
