// Share QR codes on the wire, against tools/cloud_sim.py's share store over
// HTTPS: codes created by the owner come back in the list, grouped, and a
// delete of two codes of which the service refuses one leaves that one in
// the list and on the service.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/cloud/zq_account_storage.h"
#include "app/cloud/zq_cloud_service_api.h"
#include "app/cloud/zq_cloud_service_test_support.h"
#include "app/cloud/zq_login_services.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/share/zq_qr_code_list_state.h"
#include "app/share/zq_share_qr_code.h"
#include "app/text/zq_string_ext.h"
#include "platform/foundation/main_queue.h"
#include "testsupport/peer_process.h"

namespace {

// The simulator's user and the stored account both get this digest, so the two sides agree without
// the plain password being sent.
const std::string kQRSimDigest = ZQStringExt::md5String32("ann-password");

// Each test gets its own simulator process, certificates and storage. The app's network code
// reaches them through process-wide pointers, which SetUp sets and TearDown clears.
class QRCodeCloudSim : public ::testing::Test {
 protected:
  void SetUp() override {
    certs_ = std::make_unique<cloud_test::Certificates>("zq_qr_code_cloud_sim_test");
    ASSERT_TRUE(certs_->ok());
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/cloud_sim.py";
    // The simulator is given the certificate and key made above, and the client below trusts the
    // matching ca.pem.
    ASSERT_TRUE(sim_.start({"/usr/bin/python3", script, "--services-only", "--services-tls",
                            certs_->path("local.pem"), certs_->path("local.key"), "--services-user",
                            "ann:" + kQRSimDigest}));
    auto ports = sim_.waitLine("SERVICES ");
    ASSERT_TRUE(ports);
    // The account must exist before a device can be given to it.
    say("share-account ann eu");
    say("share-device jq-1 ann Gate admin;viewer SN-GATE");
    // Keeps the text up to the first space, so "4711 4712" would give port 4711. With no space,
    // find returns npos and the whole text is kept.
    const std::string host = "127.0.0.1:" + ports->substr(0, ports->find(' '));
    storage_ = std::make_unique<ZQAppStorage>(*scratch_.defaults);
    storage_->writeAppModel(3);
    // Both regional hosts point to the simulator, so the requests reach it whichever one the API
    // picks.
    storage_->defaults().set(ZQPublicUtil::kForeignHostKey, platform::Value(host));
    storage_->defaults().set(ZQPublicUtil::kChinaHostKey, platform::Value(host));
    auto user = std::make_shared<ZQUserInfoBean>();
    user->username = "ann";
    user->password = kQRSimDigest;
    storage_->writeUserInfo(user);
    zqcloud::ZQHttpApi::useStorage(storage_.get());
    zqAccountUseStorage(storage_.get());
    zqCloudAccountServices().deviceService = nullptr;
    platform::HttpSessionConfig config = ZQAfnetWorkManager::configuration(certs_->path("ca.pem"));
    // Shorter than the 20 seconds run waits, so a request that times out can still report its
    // error there.
    config.timeoutSeconds = 5;
    manager_ = std::make_unique<ZQAfnetWorkManager>(config);
    ZQAfnetWorkManager::useManager(manager_.get());
  }
  void TearDown() override {
    // Queued work runs while the manager and the storage still exist. The global pointers are then
    // cleared, before the members behind them are destroyed.
    platform::mainQueue()->drain();
    ZQAfnetWorkManager::useManager(nullptr);
    zqAccountUseStorage(nullptr);
    zqcloud::ZQHttpApi::useStorage(nullptr);
  }
  // Sends one command and waits for its OK, so the simulator has taken it before the next request
  // goes out. A failed ASSERT leaves just this helper; the caller goes on with the failure
  // recorded.
  void say(const std::string &line) {
    ASSERT_TRUE(sim_.writeInput(line + "\n"));
    auto answer = sim_.waitLine("OK");
    ASSERT_TRUE(answer) << line;
  }
  // One request's reply: the handler that ran and what it got.
  struct Reply {
    // With done still false no handler ran in time; ok tells the success handler from the error
    // one.
    bool done = false, ok = false;
    QMTKHttpResponse response;
  };
  // Turns a call with two handlers, error first and success second, into a plain return value by
  // running the main queue until one of them has fired.
  template <class Call>
  Reply run(Call call) {
    // The handlers share the reply, so one that fires after the wait has ended still writes to
    // live memory.
    auto reply = std::make_shared<Reply>();
    call(
        [reply](const QMTKHttpResponse &r) {
          *reply = {true, false, r};
        },
        [reply](const QMTKHttpResponse &r) {
          *reply = {true, true, r};
        });
    EXPECT_TRUE(platform::mainQueue()->runUntil([reply] { return reply->done; }, 20));
    return *reply;
  }
  // Returns an empty id when the reply has no data or holds another type of record; the test's
  // length checks then stop it.
  std::string create() {
    Reply r = run([](auto e, auto s) {
      zqcloud::ZQHttpApi::generateQRCodeWithDeviceName(
          "jq-1", "viewer", "3600", ZQStringExt::md5String32("share-pw"), "false", e, s);
    });
    EXPECT_TRUE(r.ok) << r.response.info;
    if (!r.response.data) return "";
    auto *one = std::get_if<YYRecordPtr>(&*r.response.data);
    auto bean = one ? std::dynamic_pointer_cast<ZQCreateQRCodeBean>(*one) : nullptr;
    return bean ? bean->qrid : "";
  }

  // Members are destroyed in reverse order, so the manager goes first and the storage goes before
  // the scratch defaults it was built on.
  ScratchStorage scratch_;
  std::unique_ptr<cloud_test::Certificates> certs_;
  testsupport::PeerProcess sim_;
  std::unique_ptr<ZQAppStorage> storage_;
  std::unique_ptr<ZQAfnetWorkManager> manager_;
};

TEST_F(QRCodeCloudSim, CreateListAndAPartlyRefusedDelete) {
  const std::string x = create(), y = create();
  ASSERT_EQ(x.size(), 8u);
  ASSERT_EQ(y.size(), 8u);
  EXPECT_EQ(zqshare::zqShareQRPayload(x).size(), 34u);

  zqshare::ZQQRCodeListState list;
  Reply fetched = run([](auto e, auto s) { zqcloud::ZQHttpApi::getQRCodeWithErrorHandler(e, s); });
  ASSERT_TRUE(fetched.ok);
  // Both codes are for the one device jq-1, so they form a single group of two.
  list.applyFetch(fetched.response, true, false);
  ASSERT_EQ(list.qrCodeArray().size(), 1u);
  ASSERT_EQ(list.qrCodeArray()[0].size(), 2u);
  EXPECT_EQ(list.qrCodeArray()[0][0]->shareDeviceOtherName, "Gate");
  // The length of a text such as "2031-05-01 08:00:00", while create sent "3600".
  EXPECT_EQ(list.qrCodeArray()[0][0]->shareExpirationTime.size(), 19u);  // a date text now

  // The refusal is arranged before the delete and for y alone.
  say("share-fail DeleteQRCode " + y + " once 9");
  list.enterEdit();
  // The rows are found by id, as the service's order isn't assumed. Ticking x first and y second
  // matches the "x;y" expected of the request.
  for (size_t row = 0; row < 2; ++row)
    if (list.qrCodeArray()[0][row]->shareQRid == x) list.toggleRow(0, row);
  for (size_t row = 0; row < 2; ++row)
    if (list.qrCodeArray()[0][row]->shareQRid == y) list.toggleRow(0, row);
  const std::optional<std::string> qrids = list.deleteRequest();
  ASSERT_EQ(qrids, x + ";" + y);
  Reply deleted =
      run([&](auto e, auto s) { zqcloud::ZQHttpApi::deleteQRCodeWithQrids(*qrids, e, s); });
  // A partly refused delete still arrives through the success handler; applyDeleteReply has to
  // work out from the response which codes are gone.
  ASSERT_TRUE(deleted.ok) << deleted.response.info;
  list.applyDeleteReply(deleted.response);
  ASSERT_EQ(list.dataArray().size(), 1u);
  EXPECT_EQ(list.dataArray()[0]->shareQRid, y);
  ASSERT_EQ(list.cellSelectedArray().size(), 1u);

  // A second fetch into a new state shows what the service holds, apart from what the first list
  // did locally.
  Reply again = run([](auto e, auto s) { zqcloud::ZQHttpApi::getQRCodeWithErrorHandler(e, s); });
  zqshare::ZQQRCodeListState fresh;
  fresh.applyFetch(again.response, true, false);
  ASSERT_EQ(fresh.dataArray().size(), 1u);
  EXPECT_EQ(fresh.dataArray()[0]->shareQRid, y);
}

}  // namespace
