// The share records and the share password against the cloud device
// service's share store (tools/cloud_sim.py over HTTPS, the store in
// tools/cloud_sim_share_store.py): shares made by one account are listed,
// searched and withdrawn with one scripted failure, at most five requests
// in flight; another account scans a share code with its password.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/cloud/zq_cloud_service_api.h"
#include "app/cloud/zq_cloud_service_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/net/zq_afnet_work_manager.h"
#include "app/share/zq_share_password_model.h"
#include "app/share/zq_share_record_list.h"
#include "platform/foundation/dates.h"
#include "platform/foundation/main_queue.h"
#include "testsupport/peer_process.h"

namespace {

const std::string kDigest = ZQSharePasswordModel::digest("account-password");

struct ShareStoreOnCloud : ::testing::Test {
  cloud_test::Certificates certs{"zq_share_record_cloud_sim_test"};
  testsupport::PeerProcess sim;
  ScratchStorage scratch;
  ZQAppStorage store{*scratch.defaults};
  std::unique_ptr<ZQAfnetWorkManager> http;

  ShareStoreOnCloud() {
    EXPECT_TRUE(certs.ok());
    std::vector<std::string> args = {
        "/usr/bin/python3",      std::string(TALVEX_SOURCE_DIR) + "/tools/cloud_sim.py",
        "--services-only",       "--services-tls",
        certs.path("local.pem"), certs.path("local.key")};
    for (const char *name : {"ann", "bob"}) {
      args.push_back("--services-user");
      args.push_back(std::string(name) + ":" + kDigest);
    }
    EXPECT_TRUE(sim.start(args));
    std::istringstream ports(sim.waitLine("SERVICES ").value_or(""));
    int port = 0;
    ports >> port;
    EXPECT_GT(port, 0);
    ZQPublicUtil::useStorage(&store);
    zqcloud::ZQHttpApi::useStorage(&store);
    http = std::make_unique<ZQAfnetWorkManager>(
        ZQAfnetWorkManager::configuration(certs.path("ca.pem")));
    ZQAfnetWorkManager::useManager(http.get());
    store.writeAppModel(3);
    const std::string host = "127.0.0.1:" + std::to_string(port);
    store.defaults().set(ZQPublicUtil::kForeignHostKey, host);
    store.defaults().set(ZQPublicUtil::kChinaHostKey, host);
    signIn("ann");
    for (const char *line :
         {"share-account ann eu", "share-account bob eu 13800000001",
          "share-account cat eu 13900000002", "share-account dan eu - d@x",
          "share-account eve eu 13700000003", "share-device jq-1 ann Gate viewer;admin"})
      say(line);
  }
  ~ShareStoreOnCloud() override {
    ZQAfnetWorkManager::useManager(nullptr);
    zqcloud::ZQHttpApi::useStorage(nullptr);
    ZQPublicUtil::useStorage(nullptr);
  }
  void signIn(const std::string &name) {
    auto user = std::make_shared<ZQUserInfoBean>();
    user->username = name;
    user->password = kDigest;
    store.writeUserInfo(user);
  }
  void say(const std::string &line) {
    ASSERT_TRUE(sim.writeInput(line + "\n"));
    ASSERT_TRUE(sim.waitLine("OK"));
  }
  nlohmann::json dump() {
    EXPECT_TRUE(sim.writeInput("share-dump\n"));
    const auto line = sim.waitLine("SHARESTORE ");
    EXPECT_TRUE(sim.waitLine("OK"));
    return nlohmann::json::parse(line.value_or("{}"));
  }
  // Runs one cloud call to its answer; true on success.
  bool answered(
      const std::function<void(zqcloud::ZQHttpApi::Handler, zqcloud::ZQHttpApi::Handler)> &call,
      QMTKHttpResponse *reply = nullptr) {
    bool done = false, ok = false;
    call(
        [&](const QMTKHttpResponse &r) {
          if (reply) *reply = r;
          done = true;
        },
        [&](const QMTKHttpResponse &r) {
          if (reply) *reply = r;
          ok = done = true;
        });
    EXPECT_TRUE(platform::mainQueue()->runUntil([&] { return done; }, 20));
    return ok;
  }
  ZQShareRecordServices services() {
    ZQShareRecordServices s = ZQShareRecordServices::cloud();
    s.hasDevice = [](const std::string &jq) { return jq == "jq-1"; };
    s.channelNames = [](const std::string &, int32_t) { return std::nullopt; };
    s.reachable = [] { return true; };
    return s;
  }
};

std::vector<std::string> refreshedOnCloud(ZQShareRecordListModel &model) {
  bool done = false;
  std::vector<std::string> errors;
  model.refresh([&](std::vector<std::string> e) {
    errors = std::move(e);
    done = true;
  });
  EXPECT_TRUE(platform::mainQueue()->runUntil([&] { return done; }, 20));
  return errors;
}

TEST_F(ShareStoreOnCloud, RecordsAreListedSearchedAndWithdrawnWithOneFailure) {
  using Api = zqcloud::ZQHttpApi;
  ASSERT_TRUE(answered([](auto e, auto s) {
    Api::shareDeviceUserPermissionTypeWithDeviceJqName("jq-1", nlohmann::json::array({"bob"}),
                                                       2592000, "viewer", "", e, s);
  }));
  ASSERT_TRUE(answered([](auto e, auto s) {
    Api::shareDeviceFuncPermissionTypeWithDeviceJqName("jq-1",
                                                       nlohmann::json::array({"cat", "dan", "eve"}),
                                                       86400, "", "1;0;1;0;0;0", 2, "Yard", e, s);
  }));
  ZQShareRecordListModel model(services());
  EXPECT_TRUE(refreshedOnCloud(model).empty());
  ASSERT_EQ(model.groups().size(), 2u);
  std::vector<std::string> headings;
  for (const auto &g : model.groups()) headings.push_back(g->sectionName());
  std::sort(headings.begin(), headings.end());
  EXPECT_EQ(headings, (std::vector<std::string>{"Gate", "Yard@Gate"}));
  model.filterKeyWord("d@x");
  ASSERT_EQ(model.shownGroups().size(), 1u);
  EXPECT_EQ(model.shownRows(0).size(), 1u);
  model.filterKeyWord("");

  // Withdraw the three channel shares; dan's is refused once.
  say("share-fail ShareCancelV2 dan once 18");
  say("share-delay 200");
  say("share-stats-reset");
  std::size_t channel = model.groups()[0]->shareChlId == 2 ? 0 : 1;
  model.selectSection(channel, true);
  std::vector<std::pair<std::string, bool>> toasts;
  bool done = false;
  ASSERT_TRUE(model.deleteAllSelectedShareRecordInfo(
      [&](const std::string &text, bool error) { toasts.emplace_back(text, error); },
      [&] { done = true; }));
  ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return done; }, 30));
  EXPECT_EQ(std::count(toasts.begin(), toasts.end(),
                       std::make_pair(std::string("取消共享成功！"), false)),
            2);
  EXPECT_EQ(toasts.size(), 3u);
  const auto stats = dump();
  EXPECT_EQ(stats["counts"]["ShareCancelV2"], 3);
  EXPECT_LE(stats["max_in_flight"].get<int>(), 5);
  EXPECT_GE(stats["max_in_flight"].get<int>(), 1);
  ASSERT_EQ(stats["func"].size(), 1u);
  EXPECT_EQ(stats["func"][0]["stu"], "dan");
  // The failed row stays, still selected; the role share's group is untouched.
  channel = model.groups()[0]->shareChlId == 2 ? 0 : 1;
  const auto rows = model.groups()[channel]->shareRecordCellInfos.snapshot();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->desCloudAccount, "dan");
  EXPECT_TRUE(rows[0]->isSelected);
  say("share-delay 0");
  EXPECT_TRUE(refreshedOnCloud(model).empty());
  EXPECT_EQ(model.groups().size(), 2u);
}

TEST_F(ShareStoreOnCloud, AShareCodeWithItsPasswordGivesTheDeviceToTheScanner) {
  std::string qrid;
  QMTKHttpResponse created;
  ASSERT_TRUE(answered(
      [](auto e, auto s) {
        zqcloud::ZQHttpApi::generateQRCodeWithDeviceName(
            "jq-1", "viewer", "600", ZQSharePasswordModel::digest("pw-1"), "1", e, s);
      },
      &created));
  const auto stored = dump()["codes"];
  ASSERT_EQ(stored.size(), 1u);
  qrid = stored.begin().key();
  signIn("bob");
  ZQSharePasswordModel model(ZQSharePasswordModel::cloudSend());
  model.sendQrid = qrid;
  const struct {
    const char *password;
    bool accepted;
    int32_t code;
  } cases[] = {{"pw-2", false, 16}, {"pw-1", true, 0}};
  for (const auto &c : cases) {
    bool done = false, accepted = false;
    int32_t code = -1;
    ASSERT_TRUE(model.share(
        c.password,
        [&] {
          accepted = true;
          done = true;
        },
        [&](const QMTKHttpResponse &r) {
          code = r.apiErrorCode;
          done = true;
        }));
    ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return done; }, 20));
    EXPECT_EQ(accepted, c.accepted) << c.password;
    if (!c.accepted) {
      EXPECT_EQ(code, c.code);
    }
  }
  // The scanner's account now lists the device; the request carried the digest.
  EXPECT_EQ(dump()["scanned"]["bob"], nlohmann::json::array({"jq-1"}));
  EXPECT_NE(sim.output().find(ZQSharePasswordModel::digest("pw-1")), std::string::npos);
  EXPECT_EQ(sim.output().find("\"pw-1\""), std::string::npos);
}

}  // namespace
