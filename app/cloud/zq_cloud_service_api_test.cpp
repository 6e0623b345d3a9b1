// The device service's client against tools/cloud_sim.py over HTTPS (a CA
// and server certificates made here with the openssl command): what each
// operation sends, as the simulator logs it, and how each kind of reply
// reaches the handlers.
#include "app/cloud/zq_cloud_service_api.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "app/cloud/zq_cloud_service_device_queries.h"
#include "app/cloud/zq_cloud_service_settings.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/cloud/zq_cloud_service_test_support.h"
#include "app/text/zq_string_ext.h"
#include "platform/foundation/application.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "testsupport/peer_process.h"

namespace fs = std::filesystem;
using Api = zqcloud::ZQHttpApi;
using Handler = Api::Handler;
using json = nlohmann::json;
using cloud_test::Certificates;

namespace {

// While one of these lives it is the logger's sink. The destructor clears the sink and does not
// put back an earlier one, so two must not overlap: the end of the first would leave the second
// without lines.
struct LogCapture {
  std::mutex m;
  std::string all;
  LogCapture() {
    // The sink holds this object's address. The mutex member makes the struct neither copyable nor
    // movable, so that address stays right until the destructor clears the sink.
    platform::Logger::setSink([this](platform::LogLevel, const std::string &line) {
      // The lock lets a line arrive from another thread while text() is copying the buffer.
      std::lock_guard<std::mutex> lock(m);
      all += line + "\n";
    });
  }
  ~LogCapture() { platform::Logger::setSink(nullptr); }
  std::string text() {
    std::lock_guard<std::mutex> lock(m);
    return all;
  }
};

// Both handlers add to the same count, so calls == 1 rules out a second answer as well as an
// answer through both handlers. calls stays 0 when nothing answers, and response is then
// untouched.
struct Outcome {
  int calls = 0;
  bool success = false;
  QMTKHttpResponse response;
};

// The digest takes the place of the password on both sides: SetUp stores it for alice and startSim
// registers it as her password, so the two must come from this one constant.
const std::string kDigest = ZQStringExt::md5String32("alice-password");

// Ports of the simulator: 0 the service area (and international web host),
// 1 the China web host, 2 the DDNS server, 3 a China quick-add server, 4
// another server named by callers.
enum Port { Area, China, Ddns, Quick, Other };

// Certificates are made once for the suite; simulator, storage and HTTP manager are new for each
// test. SetUp hands storage and manager to the client as process-wide pointers, so tests built on
// this fixture cannot share a process in parallel.
class CloudServiceApi : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    certs_ = new Certificates("zq_cloud_service_api_test");
    ASSERT_TRUE(certs_->ok());
  }
  static void TearDownTestSuite() {
    delete certs_;
    certs_ = nullptr;
  }

  void SetUp() override {
    // The simulator must come first, because host() reads the ports that startSim fills in. If it
    // does not start, the assertion leaves SetUp, the test body is skipped, and TearDown still
    // runs.
    ASSERT_TRUE(startSim(sim_, "local", ports_));
    storage_ = std::make_unique<ZQAppStorage>(*scratch_.defaults);
    // The client gets a plain pointer; storage_ keeps the object alive until TearDown has taken
    // the pointer away again.
    Api::useStorage(storage_.get());
    // The test's own CA is the trust root here, which lets the simulator's certificate pass.
    // WrongNameCertificateIsRefused uses this same manager.
    platform::HttpSessionConfig config = ZQAfnetWorkManager::configuration(certs_->path("ca.pem"));
    // Two seconds is also far below the 20 s that run() waits, so a time-out is reported by the
    // client through its error handler and not by run() giving up.
    config.timeoutSeconds = 2;  // the delay fault answers after 20 s
    manager_ = std::make_unique<ZQAfnetWorkManager>(config);
    ZQAfnetWorkManager::useManager(manager_.get());

    // With this model, calls that name no host reach the address under kForeignHostKey, which is
    // the Area port. PublishedFilesCarryThePairOnlyToTheServiceHost changes to model 1 later.
    storage_->writeAppModel(3);
    auto &d = storage_->defaults();
    d.set(ZQPublicUtil::kForeignHostKey, host(Area));
    d.set(ZQPublicUtil::kChinaHostKey, host(China));
    // The list has one entry, so a DDNS lookup that names any other port of the simulator counts
    // as an unknown server.
    d.set(ZQCloudServiceSettings::kDdnsServersKey, platform::Value::Array{host(Ddns)});
    // These two keys must equal the --au-key and --ddns-key arguments in startSim.
    ZQKeyChain::save(ZQCloudServiceSettings::kAuKeyService, "au-key");
    ZQKeyChain::save(ZQCloudServiceSettings::kDdnsKeyService, "ddns-key");
    auto user = std::make_shared<ZQUserInfoBean>();
    user->username = "alice";
    user->password = kDigest;
    storage_->writeUserInfo(user);
    // The China and international quick-add users have different names and passwords, so the
    // header and body of a request show which of the two was taken.
    auto cn = std::make_shared<ZQFastAddDeviceUserInfoBean>();
    cn->username = "cn-na";
    cn->password = "cn-pass";
    storage_->writeNoAccountUserInfoWithChina(cn);
    auto fo = std::make_shared<ZQFastAddDeviceUserInfoBean>();
    fo->username = "f-na";
    fo->password = "f-pass";
    storage_->writeNoAccountUserInfoWithForeing(fo);
    // Operations that take no token argument, such as cancelling a quick add, are expected to send
    // this stored token as "mi".
    storage_->writePushToken(std::string("tok-1"));
  }

  // This runs before the members are destroyed, so the client lets go of storage and manager while
  // both still exist.
  void TearDown() override {
    ZQAfnetWorkManager::useManager(nullptr);
    Api::useStorage(nullptr);
  }

  // Starts one simulator with the named certificate pair and appends its ports to the given
  // vector. Pass an empty vector: the final check wants exactly five entries, so leftovers would
  // make a good start look failed. False also means that the process did not start or did not
  // report its ports.
  bool startSim(testsupport::PeerProcess &peer, const std::string &cert, std::vector<int> &ports) {
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/cloud_sim.py";
    if (!peer.start({"/usr/bin/python3",
                     script,
                     "--services-only",
                     "--services-tls",
                     certs_->path(cert + ".pem"),
                     certs_->path(cert + ".key"),
                     "--services-ports",
                     "5",
                     "--services-user",
                     "alice:" + kDigest,
                     "--services-user",
                     "cn-na:cn-pass",
                     "--services-user",
                     "f-na:f-pass",
                     "--services-user",
                     "acct:acct-pass",
                     "--au-key",
                     "au-key",
                     "--ddns-key",
                     "ddns-key"}))
      return false;
    // What comes back is the text after the prefix. From "SERVICES 5001 5002 5003 5004 5005" the
    // loop below reads five integers, in the order of the Port enum.
    auto line = peer.waitLine("SERVICES ");
    if (!line) return false;
    std::istringstream in(*line);
    for (int p; in >> p;) ports.push_back(p);
    return ports.size() == 5;
  }

  // The enum value is the index, so Port and the order in which the simulator reports its ports
  // must stay in step.
  std::string host(Port p) const { return "127.0.0.1:" + std::to_string(ports_[p]); }

  // Runs one operation and waits for its answer. The operation gets the error handler first and
  // the success handler second, the order that the Api calls take. Replies come through the main
  // queue, so this thread has to run that queue itself and cannot just sleep.
  Outcome run(const std::function<void(Handler, Handler)> &op) {
    // The handlers share ownership of the outcome, so one that fires after this function has given
    // up writes to live memory and not to a stack frame that is gone.
    auto out = std::make_shared<Outcome>();
    op(
        [out](const QMTKHttpResponse &r) {
          ++out->calls;
          out->response = r;
        },
        [out](const QMTKHttpResponse &r) {
          ++out->calls;
          out->success = true;
          out->response = r;
        });
    // Stops at the first answer, or after 20 s without one; calls is then 0 and the caller's check
    // for 1 fails.
    platform::mainQueue()->runUntil([&] { return out->calls > 0; }, 20);
    // Runs what is already queued after the first answer. Without this, a second handler call
    // waiting in the queue would go uncounted.
    platform::mainQueue()->drain();
    return *out;
  }

  // Takes the oldest logged request not yet read. A test that compares requests must read each one
  // it causes, or the next comparison sees the wrong one. A null value comes back when none is
  // logged in time.
  json nextRequest(std::chrono::milliseconds wait = std::chrono::seconds(5)) {
    auto line = sim_.waitLine("REQ ", wait);
    return line ? json::parse(*line) : json();
  }

  // Uses the client's own header builder, so comparing with it shows which pair was sent, not
  // whether the encoding is right.
  static std::string basic(const std::string &u, const std::string &p) {
    return Api::basicAuthorization(u, p).at("Authorization");
  }

  static Certificates *certs_;
  // Must be declared before storage_, which works on its defaults: members are destroyed in
  // reverse order, so the storage goes first.
  ScratchStorage scratch_;
  std::unique_ptr<ZQAppStorage> storage_;
  std::unique_ptr<ZQAfnetWorkManager> manager_;
  testsupport::PeerProcess sim_;
  std::vector<int> ports_;
};

Certificates *CloudServiceApi::certs_ = nullptr;

// Every key of `want` is in `body` with that value; a null value: absent.
void expectBody(const json &body, const json &want) {
  // Keys that the body has beyond `want` are ignored, so a case lists just what matters to it.
  for (auto it = want.begin(); it != want.end(); ++it) {
    if (it.value().is_null()) {
      // A body that is not an object also passes here, since the key is absent from it.
      EXPECT_FALSE(body.is_object() && body.contains(it.key())) << it.key();
    } else {
      // This assertion leaves expectBody and not the test that called it, so the remaining keys go
      // unchecked but the caller goes on.
      ASSERT_TRUE(body.is_object() && body.contains(it.key())) << it.key() << " in " << body;
      EXPECT_EQ(body[it.key()], it.value()) << it.key();
    }
  }
}

}  // namespace

// A table of calls, each run once against the simulator and compared with the request it logged. A
// new operation needs a row with the port it must reach, its method, path, Authorization value and
// the body keys that matter.
TEST_F(CloudServiceApi, EachOperationOnTheWire) {
  // Made before the first call, so the search for secrets at the end covers the log of the whole
  // table.
  LogCapture log;
  const std::string user = basic("alice", kDigest);
  const std::string area = host(Area), quick = host(Quick), other = host(Other);
  ZQCloudDeviceInfoBean dev;
  dev.serialNumber = "QSN";
  dev.serverDomain = quick;
  // Differs from serverDomain on purpose. Cancelling the quick add must go to Quick yet carry
  // Other as "ki", which shows that "ki" comes from this field and not from the host.
  dev.keepLiveServerAddress = other;
  ZQCloudDeviceInfoBean sameKeepAlive = dev;
  // Here both addresses are the same, and the rename case expects "ki" to be sent all the same.
  sameKeepAlive.keepLiveServerAddress = quick;
  // The fields left unset matter too: the collect case expects "du" and "tru" to be missing from
  // the body and not sent empty.
  ZQCollectUserInfoBean stats;
  stats.devicesTypeAndCounts = "ipc:2";
  stats.operationDuration = 90;
  stats.maxLiveCounts = 4;
  stats.devicesTypeAndStunCounts = "ipc:1";
  const json common = {{"u", "alice"}, {"p", kDigest}};
  // Marks both keys as absent, for the calls that must go out without a user in the body.
  const json noUser = {{"u", nullptr}, {"p", nullptr}};

  // An empty auth means no Authorization value may be logged. A null body means the request must
  // have none, while an object is compared through expectBody, where a null value stands for a
  // missing key.
  struct Case {
    const char *name;
    std::function<void(Handler, Handler)> op;
    Port port;
    const char *method;
    std::string path;
    std::string auth;
    json body;
  };
  // Takes the first argument by copy, so `common` stays as it is for the next row. Values of b
  // win, and its nulls are kept as nulls, because expectBody needs them as its mark for an absent
  // key.
  auto merge = [](json a, const json &b) {
    for (auto it = b.begin(); it != b.end(); ++it) a[it.key()] = it.value();
    return a;
  };
  // Three ways of naming the user appear here. Commands posted to v2/s and v4/s carry "u" and "p"
  // in the body and no header, the GET requests carry the Basic header alone, and the counts, the
  // segment list and the PUT requests carry both.
  const std::vector<Case> cases = {
      {"bind", [](Handler e, Handler s) { Api::bindDeviceWithSerialNumber("SN1", "Gate", e, s); },
       Area, "POST", "v2/s", "",
       merge(common, {{"t", "Register"}, {"cf", "false"}, {"sn", "SN1"}, {"n2", "Gate"}})},
      {"modify",
       [](Handler e, Handler s) {
         Api::modifyDeviceInfoWithSerialNumber("SN1", "jq-1", "Door", e, s);
       },
       Area, "POST", "v2/s", "",
       merge(common, {{"t", "Register"}, {"sn", "SN1"}, {"n", "jq-1"}, {"n2", "Door"}})},
      {"unbind", [](Handler e, Handler s) { Api::unbindDeviceWithSerialNumber("SN1", e, s); },
       Area, "POST", "v2/s", "", merge(common, {{"t", "Register"}, {"cf", "false"}, {"n", ""}})},
      {"share role",
       [](Handler e, Handler s) {
         // The time does not fit in 32 bits, and it must reach the service as the text
         // "1700000000123", not as a number.
         Api::shareDeviceUserPermissionTypeWithDeviceJqName("jq-1", json::array({"bob"}),
                                                                  1700000000123, "viewer", "d", e,
                                                                  s);
       },
       Area, "POST", "v2/s", "",
       merge(common, {{"t", "ShareSet"},
                      {"n", "jq-1"},
                      {"st", {"bob"}},
                      {"sdt", "1700000000123"},
                      {"du", "viewer"},
                      {"sd", "d"}})},
      {"share channel",
       [](Handler e, Handler s) {
         // The v4 share nests its fields in a one-element list "sc" and sends the numbers as text:
         // 5 becomes "sdt" "5" and 3 becomes "ch" "3".
         Api::shareDeviceFuncPermissionTypeWithDeviceJqName(
             "jq-1", json::array({"bob"}), 5, "d", "1;2", 3, "Yard", e, s);
       },
       Area, "POST", "v4/s", "",
       merge(common,
             {{"t", "ShareSetV2"},
              {"sc", json::array({{{"sdt", "5"}, {"ch", "3"}, {"sd", "d"}, {"sp", "1;2"}, {"chn", "Yard"}}})}})},
      {"cancel role",
       [](Handler e, Handler s) {
         // Without a list of users "st" must be left out altogether, not sent as null or as an
         // empty list.
         Api::cancelShareDeviceUserPermissionTypeWithOwnerFlag("1", "jq-1", std::nullopt, e,
                                                                     s);
       },
       Area, "POST", "v2/s", "", merge(common, {{"t", "ShareCancel"}, {"of", "1"}, {"st", nullptr}})},
      {"cancel channel",
       [](Handler e, Handler s) {
         // Here the channel is the number 2, unlike the text form that the channel share above
         // sends.
         Api::cancelShareDeviceFuncPermissionTypeWithOwnerFlag("0", "jq-1", 2,
                                                                     json::array({"bob"}), e, s);
       },
       Area, "POST", "v4/s", "",
       merge(common, {{"t", "ShareCancelV2"}, {"ch", 2}, {"st", {"bob"}}})},
      {"modify share",
       [](Handler e, Handler s) {
         Api::modifyShareDeviceUserPermissionTypeWithOldDeviceName("a", "b", e, s);
       },
       Area, "POST", "v2/s", "", merge(common, {{"t", "ShareModify"}, {"on", "a"}, {"nn2", "b"}})},
      {"modify channel share",
       [](Handler e, Handler s) {
         Api::modifyShareDeviceFuncPermissionTypeWithOldDeviceName("a", "b", 4, e, s);
       },
       Area, "POST", "v4/s", "", merge(common, {{"t", "ShareModifyV2"}, {"ch", 4}})},
      {"create QR",
       [](Handler e, Handler s) {
         // No argument supplies "sd", and the body must still hold it as an empty string. "pw"
         // arrives as "cp" and the last "1" as "cover".
         Api::generateQRCodeWithDeviceName("jq-1", "viewer", "99", "pw", "1", e, s);
       },
       Area, "POST", "v2/s", "",
       merge(common, {{"t", "CreateQRCode"}, {"sd", ""}, {"cp", "pw"}, {"cover", "1"}})},
      {"scan QR", [](Handler e, Handler s) { Api::scanQRCodeWithQrid("qr-1", "pw", e, s); },
       Area, "POST", "v2/s", "", merge(common, {{"t", "ShareSetAPP"}, {"qrid", "qr-1"}})},
      {"delete QR",
       [](Handler e, Handler s) { Api::deleteQRCodeWithQrids(json::array({"q1", "q2"}), e, s); },
       Area, "POST", "v2/s", "", merge(common, {{"t", "DeleteQRCode"}, {"qrid", {"q1", "q2"}}})},
      {"alarm switch",
       [](Handler e, Handler s) { Api::setDeviceAlarmWithMobileId("tok-1", "SN1", true, e, s); },
       Area, "POST", "v2/s", "", merge(common, {{"t", "AlarmSet"}, {"mi", "tok-1"}, {"af", "true"}})},
      {"alarm detail",
       [](Handler e, Handler s) {
         // Empty arguments turn into "all": the third, fifth and sixth become "ac", "tb" and "wk",
         // while "1;2" and "+480" pass through unchanged.
         Api::postAlarmSettingWithSerialNumber("SN1", "1;2", "", "+480", "", "", e, s);
       },
       Area, "POST", "v2/s", "",
       merge(common, {{"t", "AlarmSetDetail"},
                      {"at", "1;2"},
                      {"ac", "all"},
                      {"tz", "+480"},
                      {"tb", "all"},
                      {"wk", "all"}})},
      {"collect",
       [stats](Handler e, Handler s) { Api::collectUserInfoWithMobileId("tok-1", stats, e, s); },
       Area, "POST", "v2/s", "",
       merge(common, {{"t", "CollectInfo"},
                      {"tu", "ipc:2"},
                      {"rt", 90},
                      {"pn", 4},
                      {"su", "ipc:1"},
                      {"du", nullptr},
                      {"tru", nullptr}})},
      {"net test",
       [other](Handler e, Handler s) {
         // The arguments 100, 1 and 1 do not appear as such: the client turns them into "udp",
         // 1440, 3600 and 5. The last argument before the handlers is the host, hence the Other
         // port.
         Api::netTestDeviceInfoWithSerialNumber("SN1", 100, 1, 1, other, e, s);
       },
       Other, "POST", "v2/nettest", "",
       merge(common, {{"t", "nettest"}, {"tt", "udp"}, {"size", 1440}, {"num", 3600}, {"duration", 5}})},
      {"device password, old",
       [](Handler e, Handler s) {
         // The word after the QR data selects the form of the request. "oldPWD" sends the
         // signed-in user and the date; the next two rows drop both.
         Api::reFindDevicePwdReQquestWithDateString("2026-12-17", "QRDATA", "oldPWD", e, s);
       },
       Area, "POST", "v2/s", "",
       merge(common, {{"t", "Getdevpwd"}, {"pc", "QRDATA"}, {"date", "2026-12-17"}})},
      {"device password, phone",
       [](Handler e, Handler s) {
         // "Phone" adds "mf" and goes without user and date, so the "x" given as the date must not
         // show up.
         Api::reFindDevicePwdReQquestWithDateString("x", "QRDATA", "Phone", e, s);
       },
       Area, "POST", "v2/s", "",
       merge(noUser, {{"t", "Getdevpwd"}, {"mf", "true"}, {"date", nullptr}})},
      {"device password, new",
       [](Handler e, Handler s) {
         // "newPWD" also goes without the user, and without the "mf" that sets the phone form
         // apart.
         Api::reFindDevicePwdReQquestWithDateString("x", "QRDATA", "newPWD", e, s);
       },
       Area, "POST", "v2/s", "", merge(noUser, {{"t", "Getdevpwd"}, {"mf", nullptr}})},
      {"counts", [](Handler e, Handler s) { Api::getCloudDeviceCountsWithErrorHandler(e, s); },
       Area, "POST", "v2/c", user, common},
      {"segment",
       [](Handler e, Handler s) { Api::getDeviceInfoListSegmentalWithQuantity(20, 40, e, s); },
       Area, "POST", "v3/m", user, merge(common, {{"quantity", 20}, {"start", 40}})},
      {"list all", [](Handler e, Handler s) { Api::getDeviceInfoListWithDeviceName("", e, s); },
       Area, "GET", "v2/m", user, nullptr},
      {"list one",
       [](Handler e, Handler s) { Api::getDeviceInfoListWithDeviceName("front door", e, s); },
       Area, "GET", "v2/m/front%20door", user, nullptr},
      {"single",
       [other](Handler e, Handler s) {
         // The slash belongs to the name, so it must be sent as %2F: a/b unescaped would be two
         // path segments and name something else.
         Api::getSingleDeviceInfoWithDeviceName("a/b", other, e, s);
       },
       Other, "GET", "v4/m/a%2Fb", user, nullptr},
      {"quick device",
       [quick](Handler e, Handler s) {
         // The pair given in the call is used in place of the stored user: the header must be
         // built from acct and not from alice.
         Api::getQuickDeviceInfoWithDeviceSn("QSN", quick, "acct", "acct-pass", e, s);
       },
       Quick, "GET", "v6/m/QSN", basic("acct", "acct-pass"), nullptr},
      {"QR list", [](Handler e, Handler s) { Api::getQRCodeWithErrorHandler(e, s); }, Area,
       "GET", "v2/q", user, nullptr},
      {"role shares",
       [](Handler e, Handler s) {
         Api::getShareInfoUserPermissionTypeListWithDeviceName("jq-1", e, s);
       },
       Area, "GET", "v2/p/jq-1", user, nullptr},
      {"channel shares",
       [](Handler e, Handler s) {
         Api::getShareInfoFuncPermissionTypeListWithDeviceName("jq-1", e, s);
       },
       Area, "GET", "v4/p/jq-1", user, nullptr},
      {"alarm settings",
       [](Handler e, Handler s) { Api::getAlarmSettingInfoListWithDeviceName("jq-1", e, s); },
       Area, "GET", "v4/a/jq-1", user, nullptr},
      {"net delay",
       [](Handler e, Handler s) { Api::getNetDelayInfoWithWithSerialNumber("SN1", "", e, s); },
       Area, "GET", "v2/netdelay/SN1", user, nullptr},
      {"net result",
       [other](Handler e, Handler s) { Api::getNetResultInfoWithTestId("tid-1", other, e, s); },
       Other, "GET", "v2/nettest/tid-1", user, nullptr},
      {"alarm list",
       [](Handler e, Handler s) {
         // The whole path is compared as text, so the order of the query matters: AST, AT, BT,
         // CID, ET, MN, SC. The arguments "1" and "2" become AT and AST, 50 becomes MN, "3"
         // becomes CID and the final 1 becomes SC.
         Api::cloudGetAlarmListWithDeviceSN("SN1", 1000, 2000, "1", "2", 50, "3", 1, e, s);
       },
       Area, "GET", "ZEZE/V1.0/device/SN1/AlarmInfo?AST=2&AT=1&BT=1000&CID=3&ET=2000&MN=50&SC=1",
       user, nullptr},
      {"media",
       [](Handler e, Handler s) { Api::getMediaURLInfoWithMediaID("m 1", nullptr, e, s); },
       Area, "GET", "ZEZE/V1.0/COSMedia/m%201/URLInfo", user, nullptr},
      {"channels",
       [](Handler e, Handler s) { Api::getChannelListWithDeviceSN("SN1", true, false, true, e, s); },
       Area, "GET", "ZEZE/V1.0/Device/SN1/ChannelList?EDF=1&CSF=0&SCF=1", user, nullptr},
      {"badge",
       [](Handler e, Handler s) { Api::setAPNsMobileInfoBadgeWithDeviceToken("tok-1", 3, e, s); },
       Area, "PUT", "ZEZE/V1.0/MobilePhone/BadgeSet", user,
       merge(common, {{"mobileId", "tok-1"}, {"badge", 3}})},
      {"badge China quick add",
       [](Handler e, Handler s) {
         // The quick-add user replaces the signed-in one in both the header and the body, while
         // the host stays the service area. A badge of 0 must still be sent, not treated as
         // missing.
         Api::chinaQuickAddDeviceSetAPNsMobileInfoBadgeWithDeviceToken("tok-1", 0, e, s);
       },
       Area, "PUT", "ZEZE/V1.0/MobilePhone/BadgeSet", basic("cn-na", "cn-pass"),
       {{"u", "cn-na"}, {"p", "cn-pass"}, {"badge", 0}}},
      {"badge international quick add",
       [](Handler e, Handler s) {
         // Same request as the China one but with the other stored pair; the two differ in nothing
         // else that is checked here.
         Api::foreignQuickAddDeviceSetAPNsMobileInfoBadgeWithDeviceToken("tok-1", 0, e, s);
       },
       Area, "PUT", "ZEZE/V1.0/MobilePhone/BadgeSet", basic("f-na", "f-pass"),
       {{"u", "f-na"}, {"p", "f-pass"}}},
      {"push switches",
       [](Handler e, Handler s) {
         // The nested braces build a list with one object, [{"sn":"SN1"}], and it must arrive as
         // "notifyList" in that shape.
         Api::setMobileEventNotifyWithDeviceToken("tok-1", json::array({{{"sn", "SN1"}}}), e,
                                                        s);
       },
       Area, "PUT", "ZEZE/V1.0/MobilePhone/BatchAlarmSet", user,
       merge(common, {{"mobileId", "tok-1"}, {"notifyList", json::array({{{"sn", "SN1"}}})}})},
      {"quick-add push switches",
       [quick](Handler e, Handler s) {
         // The call is given the Quick host, yet the request is expected on the Area port, signed
         // with the China quick-add pair.
         Api::quickAddSetMobileEventNotifyWithDeviceToken("tok-1", json::array(), quick, e,
                                                                s);
       },
       Area, "PUT", "ZEZE/V1.0/MobilePhone/BatchAlarmSet", basic("cn-na", "cn-pass"),
       {{"u", "cn-na"}, {"mobileId", "tok-1"}}},
      {"mobile info, own host",
       [quick](Handler e, Handler s) {
         // Host and account come from the call, so nothing of alice may appear. The two flags
         // travel as the texts "true" and "false", and the last argument selects "pp": 1 gives
         // "ApnsPush", while the 0 in the next row gives the default platform.
         Api::setMobileInfoWithMobileId("tok-1", quick, std::string("acct"),
                                              std::string("acct-pass"), true, false, 1, e, s);
       },
       Quick, "POST", "v2/s", "",
       {{"t", "MobileInfo"},
        {"u", "acct"},
        {"p", "acct-pass"},
        {"mi", "tok-1"},
        {"mo", "ios"},
        {"df", "true"},
        {"jf", "false"},
        {"jn", "Keepsight Store"},
        {"pp", "ApnsPush"},
        {"v", platform::Application::shortVersionString()}}},
      {"mobile info",
       [](Handler e, Handler s) { Api::setMobileInfoWithMobileId("tok-1", false, true, 0, e, s); },
       Area, "POST", "v2/s", "",
       merge(common, {{"t", "MobileInfo"}, {"pp", ZQCloudServiceSettings::kPushPlatformDefault}})},
      {"no-account user",
       [quick](Handler e, Handler s) {
         // This user has a name and no password, so "p" must be absent. SetUp configures no name
         // for it, which is why the built-in default is expected.
         Api::updateQuickAddDeviceCloudAccountWithServerHost(quick, e, s);
       },
       Quick, "POST", "v2/s", "",
       {{"t", "UpdateNoAccount"}, {"u", ZQCloudServiceSettings::kNoAccountUserDefault}, {"mi", "tok-1"}, {"p", nullptr}}},
      {"cancel quick add",
       [dev, quick](Handler e, Handler s) {
         // The user in the body is the China quick-add pair, and "mi" is the stored push token,
         // since the call passes neither.
         Api::cancelBindingQuickAddDeviceWithDeviceInfo(dev, quick, e, s);
       },
       Quick, "POST", "v2/s", "",
       {{"t", "Cancelbinding"}, {"sn", "QSN"}, {"mi", "tok-1"}, {"u", "cn-na"}, {"p", "cn-pass"}, {"ki", other}}},
      {"rename quick add",
       [sameKeepAlive](Handler e, Handler s) {
         // No host is passed here: the request must follow the record's serverDomain to the Quick
         // port. The new name goes out as "n".
         Api::updateQuickAddDeviceWithDeviceInfo(sameKeepAlive, "Porch", e, s);
       },
       Quick, "POST", "v2/s", "",
       {{"t", "UpdateNoAccountDevInfo"}, {"n", "Porch"}, {"u", "cn-na"}, {"ki", quick}}},
      {"quick-add alarm",
       [dev](Handler e, Handler s) { Api::setFastAddDeviceAlarmWithMobileId("tok-1", dev, false, e, s); },
       Quick, "POST", "v2/s", "",
       {{"t", "AlarmSet"}, {"sn", "QSN"}, {"af", "false"}, {"u", "cn-na"}, {"p", "cn-pass"}}},
      {"DDNS lookup",
       [this](Handler e, Handler s) {
         // The argument is a name and a server joined by a slash. "cam1" becomes "n", the rest
         // becomes the host, and the password is the MD5 of the stored key, a colon and the name:
         // "ddns-key:cam1".
         Api::translateDomianNameWithDeviceIp("cam1/" + host(Ddns), e, s);
       },
       Ddns, "POST", "v3/s", "",
       {{"t", "GetDevInfo"},
        {"n", "cam1"},
        {"u", ZQCloudServiceSettings::kDdnsAccountDefault},
        {"p", ZQStringExt::md5String32("ddns-key:cam1")}}},
  };
  for (const Case &c : cases) {
    // Adds the row's name to a failure message, since all rows fail on the same source lines.
    SCOPED_TRACE(c.name);
    const Outcome out = run(c.op);
    EXPECT_EQ(out.calls, 1);
    EXPECT_TRUE(out.success) << out.response.apiErrorCode << " " << out.response.info;
    // Read once for each row. If an operation sent two requests, the second would be compared with
    // the next row and fail there.
    const json req = nextRequest();
    // Ends the whole test, because without a logged request the lookups below have nothing to
    // read.
    ASSERT_TRUE(req.is_object());
    EXPECT_EQ(req["port"], static_cast<int>(c.port));
    EXPECT_EQ(req["method"], c.method);
    EXPECT_EQ(req["path"], c.path);
    EXPECT_EQ(req["auth"], c.auth);
    if (c.body.is_null())
      EXPECT_TRUE(req["body"].is_null());
    else
      expectBody(req["body"], c.body);
  }
  // Logs name addresses only: never a digest, a password, a token pair.
  const std::string logs = log.text();
  // "Basic " stands for the whole header: its pair is Base64 text, so a search for the plain
  // password would not find it there.
  for (const std::string &secret :
       {kDigest, std::string("cn-pass"), std::string("acct-pass"), std::string("dev-Secret-9"),
        std::string("Basic "), ZQStringExt::md5String32("ddns-key:cam1")})
    EXPECT_EQ(logs.find(secret), std::string::npos) << secret;
}

// Checks how a reply is sorted. Status 0 is success, 1 is a refusal or an answer without a usable
// result, and 2 means that no answer of the service could be read, as with HTML, an HTTP 500 or a
// time-out.
TEST_F(CloudServiceApi, RepliesReachTheirHandler) {
  struct Case {
    const char *name;
    std::function<void(Handler, Handler)> op;
    bool success;
    int64_t status;
    int32_t code;
    const char *info;  // nullptr: not checked
  };
  // The device name is what selects the simulator's reply, so one operation serves for several
  // faults. The lambda keeps just the pointer, which is fine for string literals.
  auto list = [](const char *name) {
    return [name](Handler e, Handler s) { Api::getDeviceInfoListWithDeviceName(name, e, s); };
  };
  const Case cases[] = {
      {"success", list("jq-1"), true, 0, 0, ""},
      {"empty host",
       [](Handler e, Handler s) {
         // The pair is wrong here as well, but the result is status 2 and not the 1 of the next
         // row: without a host there is no service to refuse it.
         Api::getQuickDeviceInfoWithDeviceSn("QSN", "", "acct", "wrong", e, s);
       },
       false, 2, 0, nullptr},
      {"refused pair",
       [this](Handler e, Handler s) {
         // The service does answer here, so the status is 1, and both the code 2 and the text come
         // from its reply.
         Api::getQuickDeviceInfoWithDeviceSn("QSN", host(Quick), "acct", "wrong", e, s);
       },
       false, 1, 2, "user or password wrong"},
      {"no result", list("fault-noresult"), false, 1, 0, "no result here"},
      {"array result", list("fault-arrayresult"), false, 1, -10000, "array"},
      {"HTML with 200", list("fault-html"), false, 2, 0, nullptr},
      {"status 500", list("fault-500"), false, 2, 0, nullptr},
      {"time-out", list("fault-delay"), false, 2, 0, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome out = run(c.op);
    EXPECT_EQ(out.calls, 1);
    EXPECT_EQ(out.success, c.success);
    EXPECT_EQ(out.response.status, c.status);
    EXPECT_EQ(out.response.apiErrorCode, c.code);
    if (c.info) {
      EXPECT_EQ(out.response.info, c.info);
    }
  }
  // Records of the reply's data.
  const Outcome counts =
      run([](Handler e, Handler s) { Api::getCloudDeviceCountsWithErrorHandler(e, s); });
  // The data is an optional that can hold different kinds of content. Both are checked first,
  // since std::get on the wrong kind throws.
  ASSERT_TRUE(counts.response.data && std::holds_alternative<YYRecordPtr>(*counts.response.data));
  // The count is kept as text, hence the comparison with "2" and not with a number.
  EXPECT_EQ(std::dynamic_pointer_cast<ZQCloudDeviceCountsBean>(
                std::get<YYRecordPtr>(*counts.response.data))
                ->satisfiedCount,
            "2");
  const Outcome ddns = run([this](Handler e, Handler s) {
    Api::translateDomianNameWithDeviceIp("cam1/" + host(Ddns), e, s);
  });
  // The DDNS reply's own text is handed on even on success, whereas the device list above ends
  // with an empty info.
  EXPECT_EQ(ddns.response.info, "Ok");
  ASSERT_TRUE(ddns.response.data && std::holds_alternative<YYRecordPtr>(*ddns.response.data));
  auto found =
      std::dynamic_pointer_cast<ZQLocalDeviceInfoBean>(std::get<YYRecordPtr>(*ddns.response.data));
  EXPECT_EQ(found->ip, "10.0.0.5");
  EXPECT_EQ(found->port, 8000);

  // Alarm events completed with their smart-analysis record and pictures.
  const Outcome alarms = run([](Handler e, Handler s) {
    Api::cloudGetAlarmListWithDeviceSN("SN1", 1, 2, "1", "2", 10, "1", 0, e, s);
  });
  ASSERT_TRUE(alarms.response.data && std::holds_alternative<YYRecordList>(*alarms.response.data));
  const YYRecordList &events = std::get<YYRecordList>(*alarms.response.data);
  // Must stop the test on failure, because the first element is read next.
  ASSERT_EQ(events.size(), 1u);
  auto event = std::dynamic_pointer_cast<ZQAlarmEventBean>(events[0]);
  // The list holds base records; the cast gives null when the element is of another type, and the
  // checks below would then follow a null pointer.
  ASSERT_TRUE(event);
  EXPECT_EQ(event->alarmID, "al-1");
  EXPECT_EQ(event->subType, 601);
  EXPECT_EQ(event->timestamp, 1700000000);
  EXPECT_EQ(event->channelIndex, 2);
  EXPECT_EQ(event->channelName, "Yard");
  EXPECT_EQ(event->linkImageFlag, 1);
  ASSERT_TRUE(event->smartAlarmEventInfo);
  EXPECT_EQ(event->smartAlarmEventInfo->personName, "Ann");
  EXPECT_EQ(event->smartAlarmEventInfo->personAge, 30);
  // Guards the index below in the same way: with an empty list there would be no first picture to
  // read.
  ASSERT_EQ(event->cloudPicInfoList.size(), 1u);
  EXPECT_EQ(event->cloudPicInfoList[0]->picID, "m-1");
  EXPECT_EQ(event->cloudPicInfoList[0]->picURL, "https://x/1.jpg");
}

// Runs a second simulator with another certificate while the client keeps the manager and CA of
// the other tests, so the certificate is what makes the difference.
TEST_F(CloudServiceApi, WrongNameCertificateIsRefused) {
  testsupport::PeerProcess other;
  // A separate vector, because startSim appends and ports_ already holds the five ports of the
  // first simulator.
  std::vector<int> ports;
  ASSERT_TRUE(startSim(other, "other", ports));
  const std::string otherHost = "127.0.0.1:" + std::to_string(ports[0]);
  const Outcome out = run([&](Handler e, Handler s) {
    Api::getSingleDeviceInfoWithDeviceName("jq-1", otherHost, e, s);
  });
  EXPECT_EQ(out.calls, 1);
  EXPECT_FALSE(out.success);
  // The failed handshake is reported like other transport failures, with status 2.
  EXPECT_EQ(out.response.status, 2);
  // The connection must fail before the request is written, so this server may not log one. The
  // wait is short because the call has already been answered by now.
  EXPECT_FALSE(other.waitLine("REQ ", std::chrono::milliseconds(200)));
}

// Arguments that the client must turn down itself, each with its own error code and through the
// error handler, so a caller waiting for an answer still gets one.
TEST_F(CloudServiceApi, RefusedLocallyWithACode) {
  const std::string ddns = host(Ddns), otherHost = host(Other);
  struct Case {
    const char *name;
    std::function<void(Handler, Handler)> op;
    int32_t code;
  };
  // A segment of "." or ".." is refused and not escaped: dots stay as they are in
  // percent-encoding, and URL handling would resolve v2/m/.. to a shorter path, which is another
  // request.
  const Case cases[] = {
      {"empty name",
       [](Handler e, Handler s) { Api::getSingleDeviceInfoWithDeviceName("", "", e, s); },
       kZQCloudEmptyArgument},
      {"empty QR payload",
       [](Handler e, Handler s) {
         // The missing QR data is noticed although the date and the form are given.
         Api::reFindDevicePwdReQquestWithDateString("d", "", "oldPWD", e, s);
       },
       kZQCloudEmptyArgument},
      {"dot-dot name",
       [](Handler e, Handler s) { Api::getDeviceInfoListWithDeviceName("..", e, s); },
       kZQCloudBadPathSegment},
      {"dot serial",
       [](Handler e, Handler s) { Api::getChannelListWithDeviceSN(".", 1, 1, 1, e, s); },
       kZQCloudBadPathSegment},
      {"dot-dot media",
       [](Handler e, Handler s) { Api::getMediaURLInfoWithMediaID("..", nullptr, e, s); },
       kZQCloudBadPathSegment},
      {"dot test id", [](Handler e, Handler s) { Api::getNetResultInfoWithTestId(".", "", e, s); },
       kZQCloudBadPathSegment},
      {"DDNS two slashes",
       [ddns](Handler e, Handler s) {
         // Exactly one slash may separate name and server. Two slashes, none, or nothing before
         // the slash all give the same bad-address code.
         Api::translateDomianNameWithDeviceIp("cam1/a/" + ddns, e, s);
       },
       kZQCloudBadDdnsAddress},
      {"DDNS no slash",
       [](Handler e, Handler s) { Api::translateDomianNameWithDeviceIp("cam1", e, s); },
       kZQCloudBadDdnsAddress},
      {"DDNS empty name",
       [ddns](Handler e, Handler s) { Api::translateDomianNameWithDeviceIp("/" + ddns, e, s); },
       kZQCloudBadDdnsAddress},
      {"DDNS other server",
       [otherHost](Handler e, Handler s) {
         // The form is right here, but the server is not in the stored list, so a different code
         // tells the two cases apart.
         Api::translateDomianNameWithDeviceIp("cam1/" + otherHost, e, s);
       },
       kZQCloudUnknownDdnsServer},
      {"DDNS server with user information",
       [ddns](Handler e, Handler s) {
         // The host after the @ is the listed server, and the address is still refused: user
         // information in front of it makes it a different entry.
         Api::translateDomianNameWithDeviceIp("cam1/mallory:hunter2@" + ddns, e, s);
       },
       kZQCloudUnknownDdnsServer},
  };
  LogCapture log;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome out = run(c.op);
    EXPECT_EQ(out.calls, 1);
    EXPECT_FALSE(out.success);
    // Status 1 is also what a refusal by the service gives, so callers tell the two apart by the
    // code.
    EXPECT_EQ(out.response.status, 1);
    EXPECT_EQ(out.response.apiErrorCode, c.code);
  }
  // The refused address may not be logged in full, because its user information holds a password.
  EXPECT_EQ(log.text().find("hunter2"), std::string::npos);
  // None of them left the phone: the next request the simulator sees is this one.
  run([](Handler e, Handler s) { Api::getQRCodeWithErrorHandler(e, s); });
  EXPECT_EQ(nextRequest()["path"], "v2/q");
}

// The stored user's pair may go with a published file when the file is on the service host, and
// must stay out when the file is elsewhere. The advertisement goes without it even on the service
// host.
TEST_F(CloudServiceApi, PublishedFilesCarryThePairOnlyToTheServiceHost) {
  const std::string user = basic("alice", kDigest);
  struct Case {
    const char *name;
    std::function<void(Handler, Handler)> op;
    Port port;
    std::string path;
    std::string auth;
  };
  const Case cases[] = {
      {"app configuration",
       [](Handler e, Handler s) { Api::getDemoDeviceInfoWithErrorHandler(e, s); }, Area,
       "AppCfg.json", user},
      {"notice", [](Handler e, Handler s) { Api::getNoticeInfoWithErrorHandler(e, s); }, Area,
       "notice.json", user},
      {"theme", [](Handler e, Handler s) { Api::getThemeInfoWithErrorHandler(e, s); }, Area,
       "theme_jq_cn.json", user},
      // The international web host is the service area here.
      {"distributed notice",
       [](Handler e, Handler s) { Api::getDistributedInfoWithErrorHandler(e, s); }, Area,
       "notice.json", user},
      {"version, international",
       [](Handler e, Handler s) { Api::getUpgradeInfoWithErrorHandler(e, s); }, Area,
       "iOS/update.json", user},
      {"advertisement",
       [](Handler e, Handler s) { Api::getAdvertisementInfoWithErrorHandler(e, s); }, Area,
       "Advertisement.json", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The outcome is dropped on purpose: what matters here is the request, whatever the simulator
    // replies to it.
    run(c.op);
    const json req = nextRequest();
    EXPECT_EQ(req["port"], static_cast<int>(c.port));
    EXPECT_EQ(req["method"], "GET");
    EXPECT_EQ(req["path"], c.path);
    EXPECT_EQ(req["auth"], c.auth);
  }
  // China area with a stored server address: the web hosts are other hosts
  // and get no pair.
  storage_->writeAppModel(1);
  // Makes Area the service address while the China web host stays on its own port. The version
  // file then comes from China without the pair; before this change it came from Area with it.
  storage_->configServerAddress(host(Area));
  run([](Handler e, Handler s) { Api::getUpgradeInfoWithErrorHandler(e, s); });
  json req = nextRequest();
  EXPECT_EQ(req["port"], static_cast<int>(China));
  EXPECT_EQ(req["auth"], "");
  run([](Handler e, Handler s) { Api::getDistributedInfoWithErrorHandler(e, s); });
  req = nextRequest();
  EXPECT_EQ(req["port"], static_cast<int>(Area));
  EXPECT_EQ(req["auth"], user);  // that host is the service area again
}

// Covers three calls that do not need a signed-in user: a command that goes out without one,
// quick-add calls that stop silently, and a plain request made directly through the transport.
TEST_F(CloudServiceApi, WithoutStoredUsers) {
  LogCapture log;
  storage_->clearUserInfo();
  // The request still goes out, without "u" and "p"; the log says why once.
  run([](Handler e, Handler s) { Api::scanQRCodeWithQrid("qr-1", "pw", e, s); });
  json req = nextRequest();
  expectBody(req["body"], {{"t", "ShareSetAPP"}, {"u", nullptr}, {"p", nullptr}});
  const std::string logs = log.text();
  const std::string line = "Public parameter = > user name is empty";
  ASSERT_NE(logs.find(line), std::string::npos);
  // Searching again from one character after the first match finds nothing if the line was logged
  // once.
  EXPECT_EQ(logs.find(line, logs.find(line) + 1), std::string::npos);

  // No stored no-account user: the quick-add push calls send nothing and
  // answer nothing (a background registration, nobody waits on it).
  ZQAppStorage bare(scratch_.restart());
  // This storage replaces the one from SetUp, so the model and the host have to be set again for
  // the last request of this test.
  bare.writeAppModel(3);
  bare.defaults().set(ZQPublicUtil::kForeignHostKey, host(Area));
  // SetUp stored both quick-add users, so they have to be removed here; otherwise the calls below
  // would find a pair and send.
  bare.defaults().remove("STORAGE_NO_ACCOUNT_USER_INFO_CHINA");
  bare.defaults().remove("STORAGE_NO_ACCOUNT_USER_INFO_FOREIGN");
  // The client now points at a local object. TearDown takes that pointer away right after the body
  // ends.
  Api::useStorage(&bare);
  int calls = 0;
  auto count = [&](const QMTKHttpResponse &) { ++calls; };
  Api::quickAddSetMobileEventNotifyWithDeviceToken("tok-1", json::array(), host(Quick), count,
                                                   count);
  Api::chinaQuickAddDeviceSetAPNsMobileInfoBadgeWithDeviceToken("tok-1", 1, count, count);
  Api::foreignQuickAddDeviceSetAPNsMobileInfoBadgeWithDeviceToken("tok-1", 1, count, count);
  // Runs what is queued and returns. Waiting for an answer as run() does would last its full 20 s,
  // since none is expected.
  platform::mainQueue()->drain();
  EXPECT_EQ(calls, 0);
  EXPECT_NE(log.text().find("PUSH:quickaddSetMobileEventNotifyWithDeviceToken uesrInfo == nil"),
            std::string::npos);

  // The transport sends GET unless the packets model is on.
  run([&](Handler e, Handler s) {
    // The handlers are in the opposite order here, success before error. The final false turns the
    // packets model off, so the "POST" in front of it has no effect.
    Api::requestWithHostName(host(Area), {}, "v2/q", nullptr, nullptr, nullptr, s, e, "POST",
                             false);
  });
  // The scan was read earlier, so finding v2/q here also shows that the three quick-add calls sent
  // nothing in between.
  req = nextRequest();
  EXPECT_EQ(req["method"], "GET");
  EXPECT_EQ(req["path"], "v2/q");
}

// Without a stored user with a name and a password, nothing that signs
// with the user's pair is sent (an empty pair would only be refused, with
// nothing said): each request is answered here with its own code and the
// log says which one was held back.
TEST_F(CloudServiceApi, NothingSignedGoesOutWithoutASignedInUser) {
  const std::string quick = host(Quick);
  // `logged` is the start of the path in the log line; what follows it, such as the query of the
  // alarm list, is not compared.
  struct Case {
    const char *name;
    std::function<void(Handler, Handler)> op;
    const char *logged;
  };
  const Case cases[] = {
      {"alarm settings",
       [](Handler e, Handler s) { Api::getAlarmSettingInfoListWithDeviceName("jq-1", e, s); },
       "v4/a/jq-1"},
      {"list all", [](Handler e, Handler s) { Api::getDeviceInfoListWithDeviceName("", e, s); },
       "v2/m"},
      {"alarm list",
       [](Handler e, Handler s) {
         Api::cloudGetAlarmListWithDeviceSN("SN1", 1000, 2000, "1", "2", 50, "3", 1, e, s);
       },
       "ZEZE/V1.0/device/SN1/AlarmInfo"},
      {"badge",
       [](Handler e, Handler s) { Api::setAPNsMobileInfoBadgeWithDeviceToken("tok-1", 3, e, s); },
       "ZEZE/V1.0/MobilePhone/BadgeSet"},
      {"quick device without its password",
       [quick](Handler e, Handler s) {
         // The pair comes from the call, so the stored user plays no part: the empty password
         // alone must hold this one back, in both rounds.
         Api::getQuickDeviceInfoWithDeviceSn("QSN", quick, "acct", "", e, s);
       },
       "v6/m/QSN"},
  };
  // Two rounds: first no user at all, then a user with a name and no password. Half a pair must be
  // treated like none.
  for (const bool nameOnly : {false, true}) {
    if (nameOnly) {
      auto user = std::make_shared<ZQUserInfoBean>();
      user->username = "alice";
      storage_->writeUserInfo(user);
    } else {
      storage_->clearUserInfo();
    }
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(c.name) + (nameOnly ? ", a name only" : ", no user"));
      // New for each row, so the path has to be logged by this call and cannot be left over from
      // an earlier one.
      LogCapture log;
      const Outcome out = run(c.op);
      EXPECT_EQ(out.calls, 1);
      EXPECT_FALSE(out.success);
      EXPECT_EQ(out.response.apiErrorCode, kZQCloudNoSignedInUser);
      EXPECT_NE(log.text().find(std::string("[path:") + c.logged), std::string::npos) << log.text();
    }
  }
  // None of them left the phone: the next request the simulator sees is
  // this command, which names its user in its body and goes without one.
  run([](Handler e, Handler s) { Api::scanQRCodeWithQrid("qr-1", "pw", e, s); });
  // A refused request that did go out would be read here first, and its path would not be v2/s.
  EXPECT_EQ(nextRequest()["path"], "v2/s");
}

// Tests the query class that the device manager uses. It passes on either a bare error code or the
// list of records, in place of the whole response.
TEST_F(CloudServiceApi, DeviceManagerQueryOverTheClient) {
  zqcloud::ZQCloudDeviceQueries queries;
  struct Case {
    std::string name;
    int32_t code;  // 0: success
  };
  const Case cases[] = {{"jq 7", 0}, {"", kZQCloudEmptyArgument}, {"..", kZQCloudBadPathSegment}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Both start empty for each row, and the handlers fill them by reference, so the wait below
    // must end with an answer before the row goes out of scope.
    std::optional<int32_t> code;
    std::optional<ZQHttpApiDeviceQueries::CloudRecords> records;
    queries.getSingleDeviceInfoWithDeviceName(
        c.name, host(Other), [&](int32_t e) { code = e; },
        [&](ZQHttpApiDeviceQueries::CloudRecords r) { records = std::move(r); });
    // Tests whether a value is present and not what it is, so an error code of 0 would count as an
    // answer too.
    platform::mainQueue()->runUntil([&] { return code || records; }, 20);
    if (c.code == 0) {
      ASSERT_TRUE(records);
      ASSERT_EQ(records->size(), 1u);
      // One round of escaping turns "jq 7" into jq%207. Escaping twice would give jq%25207.
      EXPECT_EQ((*records)[0]->serialNumber, "jq%207");  // the simulator echoes the segment
      EXPECT_EQ(nextRequest()["port"], static_cast<int>(Other));
    } else {
      // An empty optional equals no code, so this also fails when nothing answered.
      EXPECT_EQ(code, c.code);
    }
  }
}

// Three calls of the channel class in a row, each followed by reading its request so that the next
// one lines up.
TEST_F(CloudServiceApi, DeviceManagerChannelServicesOverTheClient) {
  zqcloud::ZQCloudDeviceChannelApi api;
  // Shared by all three calls and not reset between them: after an error the later waits end at
  // once, and the check at the end catches a failure of any of them.
  std::optional<int32_t> code;
  auto fail = [&](int32_t c) { code = c; };

  // Two layers: the outer one says that the handler ran, the inner one whether it brought a list.
  // Without the outer layer, an answer without a list would look like no answer.
  std::optional<std::optional<std::vector<ZQCloudChannelInfo>>> channels;
  api.getChannelListWithDeviceSN(
      "SN1", true, true, false, fail,
      [&](std::optional<std::vector<ZQCloudChannelInfo>> l) { channels = std::move(l); });
  platform::mainQueue()->runUntil([&] { return code || channels; }, 20);
  ASSERT_TRUE(channels && *channels);
  ASSERT_EQ((*channels)->size(), 2u);
  EXPECT_EQ((**channels)[1].channelID, 2);
  EXPECT_EQ((**channels)[1].channelName, "Yard");
  // The flags go out as 1 and 0 in the order of the arguments: true, true, false gives EDF=1,
  // CSF=1, SCF=0.
  EXPECT_EQ(nextRequest()["path"], "ZEZE/V1.0/Device/SN1/ChannelList?EDF=1&CSF=1&SCF=0");

  std::optional<std::optional<std::vector<::ZQShareFuncTypeRecordInfoBean>>> shares;
  api.getShareInfoFuncPermissionTypeListWithDeviceName(
      "jq-1", fail, [&](std::optional<std::vector<::ZQShareFuncTypeRecordInfoBean>> l) {
        shares = std::move(l);
      });
  platform::mainQueue()->runUntil([&] { return code || shares; }, 20);
  ASSERT_TRUE(shares && *shares);
  ASSERT_EQ((*shares)->size(), 2u);
  const ::ZQShareFuncTypeRecordInfoBean &first = (**shares)[0];
  EXPECT_EQ(first.deviceName, "Gate");
  ASSERT_EQ(first.shareFuncTypeRecordDetailInfos.size(), 1u);  // the null entry is dropped
  const auto &d = first.shareFuncTypeRecordDetailInfos[0];
  EXPECT_EQ(d.channelIndex, 2);
  // Stays text, so the fraction is not lost to a whole number.
  EXPECT_EQ(d.expired, "86400.5");
  EXPECT_EQ(d.permissionStr, "1;2");
  EXPECT_EQ(d.sharedEmail, "b@x");
  EXPECT_EQ(d.channelName, "Yard");
  EXPECT_TRUE((**shares)[1].shareFuncTypeRecordDetailInfos.empty());  // "sr" not a list
  // Skips the request for the shares; otherwise the check after the cancel call would read this
  // one.
  nextRequest();

  bool cancelled = false;
  // The owner flag is a number in this class and must arrive as the number 1, while the client's
  // own call in the table above takes it as text.
  api.cancelShareDeviceFuncPermissionTypeWithOwnerFlag(1, "jq-1", 2, {"bob"}, fail,
                                                       [&] { cancelled = true; });
  platform::mainQueue()->runUntil([&] { return code || cancelled; }, 20);
  EXPECT_TRUE(cancelled);
  const json req = nextRequest();
  EXPECT_EQ(req["path"], "v4/s");
  expectBody(req["body"],
             {{"t", "ShareCancelV2"}, {"of", 1}, {"n", "jq-1"}, {"ch", 2}, {"st", {"bob"}}});
  EXPECT_FALSE(code);
}
