/*
 * Exercises the form rules and the add model twice over: first against a fake set of services,
 * then against the app's own services talking to a simulated recorder. In the fake half, each
 * service call is written to one ordered log and cloud requests are held until the test answers
 * them, so a test steps through bind, list and add by hand. What the user would see is read back
 * as the last toast, and the outcome from the completion list and the busy flag. The simulator
 * half builds its own device manager, database and channel store for each test, then checks the
 * stored rows and channels and what the device says of its account.
 */
#include "app/devices/zq_add_device_model.h"

#include <gtest/gtest.h>

#include <cJSON.h>

#include "app/codes/zq_code_manager.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/device_manager/zq_device_manager_test_support.h"
#include "app/device_manager/zq_device_stores_db.h"
#include "app/facade/zq_facade_seams.h"
#include "app/facade/zq_real_login_test_support.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_data_base.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_local_device_info_dao.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/system/zq_channel_info_manger.h"
#include "app/text/zq_verify_input_util.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace {

// Queues run at once; cloud requests wait for the test to answer them.
class FakeAddServices : public ZQAddDeviceServices {
 public:
  // One log for everything, in call order, so a test can check both that a step ran and what came
  // before it. Some entries carry arguments after the word, as in "list jq1".
  std::vector<std::string> calls;
  // Each pair is {error, success}: calling first refuses the request, calling second answers it.
  std::vector<std::pair<Handler, Handler>> binds, lists;
  // Handed out by both addDevice and asyAddCloudDevice. Left as constructed it means success; a
  // test sets the code and message before the add to make it fail.
  ZQError addResult;
  void bindDevice(const std::string &sn, const std::string &name, Handler e, Handler s) override {
    calls.push_back("bind " + sn + " " + name);
    binds.push_back({e, s});
  }
  void getDeviceInfoList(const std::string &name, Handler e, Handler s) override {
    calls.push_back("list " + name);
    lists.push_back({e, s});
  }
  void probeDevice(const Device &) override { calls.push_back("probe"); }
  void addDevice(const Device &d, ZQError *e) override {
    calls.push_back("add");
    // Kept even when the add is refused, so a test can look at the row that was offered.
    added = d;
    *e = addResult;
  }
  void addOrUpdateChannelList(const Device &) override { calls.push_back("channels"); }
  void asyAddCloudDevice(const Device &d, ZQError *e) override {
    calls.push_back("asyAdd");
    added = d;
    *e = addResult;
  }
  // The list size goes into the entry, which lets a test tell an empty list ("check 0") from a
  // list of one ("check 1").
  void checkCloudDeviceInfoWithCloudDeviceInfoList(const CloudList &r) override {
    calls.push_back("check " + std::to_string(r.size()));
  }
  // Turns "NVR" into 1 and passes other types' dvr through, so a record that ends with DVRType 1
  // shows the model wrote the answer back.
  int32_t getDeviceDVRType(const std::string &type, int32_t dvr) override {
    return type == "NVR" ? 1 : dvr;
  }
  bool updateLocalDeviceInfo(const Device &) override {
    calls.push_back("updateRow");
    return true;
  }
  void getDevManageInfo(const Device &) override { calls.push_back("manageInfo"); }
  void vmsGetDevManageInfo(const Device &) override { calls.push_back("vmsManageInfo"); }
  void localLoginSDK3(const Device &) override { calls.push_back("localSDK3"); }
  void cloudLoginSDK3(const Device &, const std::string &user, const std::string &) override {
    calls.push_back("cloudSDK3 " + user);
  }
  void logoutSDK3(const Device &) override { calls.push_back("logoutSDK3"); }
  bool setCloudState(bool, const Device &) override {
    calls.push_back("cloudState");
    return true;
  }
  bool vmsSetCloudState(bool, const Device &) override {
    calls.push_back("vmsCloudState");
    return true;
  }
  void logOutWithAccount() override { calls.push_back("signOut"); }
  // A fixed value, so the lastRunTime stamped on a record can be compared exactly.
  int64_t systemUpTime() override { return 77; }
  // Running the work inside the call means a LAN add has finished by the time the model's method
  // returns, and the tests can assert on the next line without waiting.
  void runInBackground(std::function<void()> w) override { w(); }
  void runOnMain(std::function<void()> w) override { w(); }
  void postAddNewDevice() override { calls.push_back("posted"); }

  Device added;
  // Counts entries that start with the prefix: "add" does not count "asyAdd", and "cloudState"
  // does not count "vmsCloudState".
  int count(const std::string &prefix) const {
    int n = 0;
    for (const auto &c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }
};

// A successful bind answer. The name placed here is the one the model must ask for next, so "jq1"
// leads to the log entry "list jq1".
QMTKHttpResponse boundReply(const std::string &jqName) {
  auto bean = std::make_shared<ZQCloudDeviceBean>();
  bean->deviceJqName = jqName;
  QMTKHttpResponse r;
  r.data = ZQPublicUtil::ModelResult(YYRecordPtr(bean));
  return r;
}

// An empty vector still gives a reply with data set, holding a list of none. That is a different
// case from a reply without data.
QMTKHttpResponse listReply(std::vector<std::shared_ptr<ZQCloudDeviceInfoBean>> records) {
  YYRecordList list(records.begin(), records.end());
  QMTKHttpResponse r;
  r.data = ZQPublicUtil::ModelResult(list);
  return r;
}

std::shared_ptr<ZQCloudDeviceInfoBean> cloudRecordOf(const std::string &type) {
  auto c = std::make_shared<ZQCloudDeviceInfoBean>();
  c->serialNumber = "SN1";
  c->deviceJqName = "jq1";
  c->deviceType = type;
  return c;
}

class AddDeviceModelTest : public testing::Test {
 protected:
  // The toast hook and the presenter are process-wide, so they are set for each test rather than
  // once.
  void SetUp() override {
    setQMTKPresenter(nullptr);
    // Relies on the presenter in place after the reset being the recording one; with another type
    // the cast gives null and lastToast would fail.
    presenter = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter());
    // Sends the input checker's toasts the same way as the model's own, so lastToast sees both.
    ZQVerifyInputUtil::setToastPresenter([](const std::string &text, ZQVerifyInputUtil::ToastKind) {
      QMTKToast::showWarnWithText(text);
    });
    auto user = std::make_shared<ZQUserInfoBean>();
    // These values come back in the P2P tests: the uid on the cloud record, the username in the
    // SDK3 cloud login.
    user->uid = "42";
    user->username = "owner";
    user->password = "digest";
    store.writeUserInfo(user);
    // Collects each change of the busy flag, so a test can check the whole sequence and not just
    // the final state.
    model.setOnAddingChanged([this](bool adding) { addingSeen.push_back(adding); });
  }
  void TearDown() override {
    ZQVerifyInputUtil::setToastPresenter(nullptr);
    // The held handlers keep the model's services alive.
    services->binds.clear();
    services->lists.clear();
  }
  // Searches from the newest call back. With no toast shown it gives an empty string, which is how
  // tests assert that the user was told nothing.
  std::string lastToast() const {
    auto calls = presenter->calls();
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->what == "toast") return it->text;
    return {};
  }
  ZQAddDeviceForm p2pForm() {
    ZQAddDeviceForm f = ZQAddDeviceRules::defaultForm(ZQAddDeviceView::RegistrationCode, store);
    // Ten, ten and five characters make the required 25, so the form passes the code check and a
    // test can spoil one field at a time.
    f.regCode = "ABCDEFGHJK1234567890ABCDE";
    return f;
  }

  // Declaration order matters: the store refers to the scratch defaults and the model is built
  // from the services and the store, so each must exist before the next and outlive it.
  ScratchStorage scratch;
  ZQAppStorage store{*scratch.defaults};
  std::shared_ptr<FakeAddServices> services = std::make_shared<FakeAddServices>();
  ZQAddDeviceModel model{services, store};
  std::shared_ptr<QMTKRecordingPresenter> presenter;
  std::vector<bool> addingSeen;
  std::vector<ZQAddDeviceModel::Device> completed;
  // Appends rather than assigns, so the size of the list also shows a completion that ran twice.
  ZQAddDeviceModel::Completion done = [this](const ZQAddDeviceModel::Device &d) {
    completed.push_back(d);
  };
};

}  // namespace

// The last case casts in 9 to cover the fallback: a view value not handled by the other modes
// loads the HomeDNS form.
TEST_F(AddDeviceModelTest, FormsLoadWithTheirModeAndTheDefaultAccount) {
  struct Case {
    ZQAddDeviceView viewType;
    const char *mode;
  } cases[] = {{ZQAddDeviceView::Address, "IP/Domain"},
               {ZQAddDeviceView::AddressTab, "IP/Domain"},
               {ZQAddDeviceView::Ddns, "HomeDNS"},
               {ZQAddDeviceView::RegistrationCode, "P2P"},
               {static_cast<ZQAddDeviceView>(9), "HomeDNS"}};
  for (const auto &c : cases) {
    const ZQAddDeviceForm f = ZQAddDeviceRules::defaultForm(c.viewType, store);
    EXPECT_EQ(f.addTypeString, c.mode);
    EXPECT_EQ(f.port, "80");
    EXPECT_EQ(f.userName, "admin");
    EXPECT_EQ(f.password, "580294");
    EXPECT_EQ(f.server, "ddns.talvex.example");
  }
  // A password kept in the defaults replaces the built-in one, and the form reads it at each load,
  // with no need for a new store.
  store.defaults().set("ZQ_DEFAULT_DEVICE_PASSWORD", platform::Value("135790"));
  EXPECT_EQ(ZQAddDeviceRules::defaultForm(ZQAddDeviceView::Address, store).password, "135790");
}

// The stored list is read by position: app model 1 takes the first host and 0 the second. With the
// two hosts set here, 1 gives cn.ddns.test and 0 gives intl.ddns.test.
TEST_F(AddDeviceModelTest, TheAreaPicksTheDdnsServer) {
  platform::Value::Array hosts{platform::Value("cn.ddns.test"), platform::Value("intl.ddns.test")};
  store.defaults().set("ZQ_CLOUD_DDNS_SERVERS", platform::Value(hosts));
  store.writeAppModel(1);
  EXPECT_EQ(ZQAddDeviceRules::ddnsServerOfArea(store), "cn.ddns.test");
  store.writeAppModel(0);
  EXPECT_EQ(ZQAddDeviceRules::ddnsServerOfArea(store), "intl.ddns.test");
  EXPECT_EQ(ZQAddDeviceRules::ddnsServers(store).size(), 2u);
}

// Several rows are wrong in more than one field, and the expected toast shows which check speaks
// first. The first row has a blank name and an empty address, and it is the address that is
// reported.
TEST_F(AddDeviceModelTest, ChecksRunInOrderAndBuildTheRow) {
  struct Case {
    const char *mode, *name, *address, *port, *domain, *user, *toast;
  } cases[] = {
      {"IP/Domain", " ", "", "80", "", "admin", "地址不能为空"},
      {"IP/Domain", "Cam", "10.0.0.2", "", "", "admin", "端口不能为空"},
      {"IP/Domain", "Cam", "10.0.0.2", "0", "", "admin", "端口不正确"},
      {"IP/Domain", "Cam", "10.0.0.2", "65536", "", "admin", "端口不正确"},
      {"IP/Domain", "Cam", "10.0.0.2", "abc", "", "admin", "端口不正确"},
      {"IP/Domain", "Cam", "10.0.0.2", "65535", "", "", "用户名不能为空"},
      {"HomeDNS", "Cam", "", "", "", "admin", "地址不能为空"},
      {"HomeDNS", "Cam", "", "", "abcd", "", "用户名不能为空"},
      {"HomeDNS", "Cam", "", "", "abc", "admin", "域名不存在"},
      {"HomeDNS", "Cam", "", "", "my.cam", "admin", "域名不存在"},
  };
  for (const auto &c : cases) {
    // Without this a toast left by the previous row could satisfy the check for this one.
    presenter->clear();
    ZQAddDeviceForm f;
    f.addTypeString = c.mode;
    f.name = c.name;
    f.address = c.address;
    f.port = c.port;
    f.domain = c.domain;
    f.userName = c.user;
    // A refused form yields null together with a toast, so callers need not report anything
    // themselves.
    EXPECT_EQ(ZQAddDeviceRules::localParamCheck(f), nullptr) << c.toast;
    EXPECT_EQ(lastToast(), c.toast);
  }
  // A HomeDNS row stores the domain and the server joined by a slash as its ip, and port 0
  // although the form loads with "80". The name is trimmed on the way.
  ZQAddDeviceForm f = ZQAddDeviceRules::defaultForm(ZQAddDeviceView::Ddns, store);
  f.name = "  Garage ";
  f.domain = "garage_cam-1";
  f.sdkType = "SDK2";
  auto row = ZQAddDeviceRules::localParamCheck(f);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->ip, "garage_cam-1/ddns.talvex.example");
  EXPECT_EQ(row->domain, "garage_cam-1");
  EXPECT_EQ(row->port, 0);
  EXPECT_EQ(row->deviceName, "Garage");
  EXPECT_EQ(row->sdkTypeProtocol, "SDK2");
  f = ZQAddDeviceRules::defaultForm(ZQAddDeviceView::Address, store);
  f.address = "cam.example";
  // Port text is read leniently: the leading space and the trailing letter are dropped and 8000
  // remains. Text with no leading number, such as "abc" above, is refused.
  f.port = " 8000x";
  row = ZQAddDeviceRules::localParamCheck(f);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->port, 8000);
  EXPECT_EQ(row->password, "580294");
  // An address form's name left blank is no refusal: the add names the
  // device as it names itself.
  presenter->clear();
  f.name = "  ";
  row = ZQAddDeviceRules::localParamCheck(f);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->deviceName, "");
  EXPECT_EQ(lastToast(), "");
}

// The codes of 24 and 26 characters miss the length by one on either side. The one with a hyphen
// is exactly 25 long, so it fails on the character alone.
TEST_F(AddDeviceModelTest, RegistrationCodeIsExactly25LettersOrDigits) {
  struct Case {
    std::string code;
    bool ok;
  } cases[] = {{"ABCDEFGHJK1234567890ABCDE", true},
               {"ABCDEFGHJK1234567890ABCD", false},
               {"ABCDEFGHJK1234567890ABCDEF", false},
               {"ABCDEFGHJK1234567890ABC-E", false},
               {"", false}};
  for (const auto &c : cases)
    EXPECT_EQ(ZQAddDeviceRules::verifySerialNumber(c.code), c.ok) << c.code;
}

// With queues that run at once the whole add takes place inside addLocalDeviceWithBlock, which is
// why completion is checked straight after it.
TEST_F(AddDeviceModelTest, LanAddStoresTheChoicesAndCompletes) {
  ZQAddDeviceForm f = ZQAddDeviceRules::defaultForm(ZQAddDeviceView::Address, store);
  f.address = "10.0.0.9";
  f.port = "8000";
  f.sdkType = "SDK3";
  f.liveStreamType = 2;
  f.recordingStreamType = 1;
  model.addLocalDeviceWithBlock(f, done);
  ASSERT_EQ(completed.size(), 1u);
  auto row = completed[0]->localDeviceInfo();
  EXPECT_EQ(row->ip, "10.0.0.9");
  EXPECT_EQ(row->port, 8000);
  EXPECT_EQ(row->sdkTypeProtocol, "SDK3");
  // The stream choices are read from the device bean, not from its local row as the address and
  // port are.
  EXPECT_EQ(completed[0]->liveStreamType(), 2);
  EXPECT_EQ(completed[0]->recordingStreamType(), 1);
  EXPECT_EQ(services->count("posted"), 1);
  // The detection comes first: the login goes the way it found.
  EXPECT_EQ(services->calls[0], "probe");
  EXPECT_EQ(services->calls[1], "add");
  EXPECT_EQ(services->count("channels"), 1);
  // The flag goes up once and down once; a further change in between would break this comparison.
  EXPECT_EQ(addingSeen, (std::vector<bool>{true, false}));
  EXPECT_FALSE(model.isAdding());
}

// The service's own message reaches the user unchanged, and neither the completion nor the
// new-device notice follows.
TEST_F(AddDeviceModelTest, FailedLanAddIsReportedAndNotCompleted) {
  services->addResult.code = -1000;
  services->addResult.message = "设备已存在";
  ZQAddDeviceForm f = ZQAddDeviceRules::defaultForm(ZQAddDeviceView::Address, store);
  f.address = "10.0.0.9";
  model.addLocalDeviceWithBlock(f, done);
  EXPECT_TRUE(completed.empty());
  EXPECT_EQ(lastToast(), "设备已存在");
  EXPECT_EQ(services->count("posted"), 0);
  EXPECT_FALSE(model.isAdding());
}

// A device that offers only Basic (11220) is not a failure to toast: the
// screen is told, and only its retry with the owner's word (the form as it
// is then) adds the device, the word kept in its row. Without a screen to
// ask, the refusal is a toast.
TEST_F(AddDeviceModelTest, ABasicOnlyDeviceIsAddedOnlyOnTheOwnersWord) {
  services->addResult.code = 11220;
  services->addResult.message = "设备只接受Basic认证，密码会以明文发送，已拒绝";
  ZQAddDeviceModel::SendAnyway sendAnyway;
  // The screen receives a callable and keeps it, so the retry can happen long after the refused
  // call has returned.
  model.setOnBasicRefused([&](ZQAddDeviceModel::SendAnyway s) { sendAnyway = std::move(s); });
  ZQAddDeviceForm f = ZQAddDeviceRules::defaultForm(ZQAddDeviceView::Address, store);
  f.address = "10.0.0.9";
  model.addLocalDeviceWithBlock(f, done);
  ASSERT_TRUE(sendAnyway);
  EXPECT_TRUE(completed.empty());
  EXPECT_EQ(lastToast(), "");
  // The first attempt must carry no consent; the flag may appear in a row only through sendAnyway.
  EXPECT_FALSE(services->added->localDeviceInfo()->allowPlainBasic);
  EXPECT_FALSE(model.isAdding());

  services->addResult = {};
  // Edited after the refusal and before the retry: the new name in the finished row shows that the
  // form passed to sendAnyway is used, not a copy taken at the first attempt.
  f.name = "Porch";
  sendAnyway(f);
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_TRUE(completed[0]->localDeviceInfo()->allowPlainBasic);
  EXPECT_EQ(completed[0]->localDeviceInfo()->deviceName, "Porch");

  // With no screen to ask, the same code takes the ordinary failure path: the toast appears and
  // the completion count stays at one.
  model.setOnBasicRefused(nullptr);
  services->addResult.code = 11220;
  services->addResult.message = "设备只接受Basic认证，密码会以明文发送，已拒绝";
  model.addLocalDeviceWithBlock(f, done);
  EXPECT_EQ(completed.size(), 1u);
  EXPECT_EQ(lastToast(), "设备只接受Basic认证，密码会以明文发送，已拒绝");
}

// Follows the chain when live view is not asked for: bind with the code, fetch the list by the
// name the bind returned, then add through asyAddCloudDevice.
TEST_F(AddDeviceModelTest, P2PSaveBindsFetchesAndListsAtOnce) {
  ZQAddDeviceForm f = p2pForm();
  f.sdkType = "SDK2";
  model.bindCloundDeviceWithBlock(f, false, done);
  // The first call is still waiting for its bind answer, so the busy model drops this one and a
  // single bind is held.
  model.bindCloundDeviceWithBlock(f, false, done);  // a double tap
  ASSERT_EQ(services->binds.size(), 1u);
  EXPECT_EQ(services->calls[0], "bind ABCDEFGHJK1234567890ABCDE 我的设备");
  EXPECT_TRUE(model.isAdding());
  services->binds[0].second(boundReply("jq1"));
  ASSERT_EQ(services->lists.size(), 1u);
  EXPECT_EQ(services->calls[1], "list jq1");
  // Kept by the test because the model fills in this same object; the checks below read the uid,
  // run time, type and protocol from it.
  auto record = cloudRecordOf("NVR");
  services->lists[0].second(listReply({record}));
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_EQ(services->count("asyAdd"), 1);
  EXPECT_EQ(services->count("add"), 0);
  EXPECT_EQ(services->count("check 1"), 1);
  EXPECT_EQ(record->uid, "42");
  EXPECT_EQ(record->lastRunTime, 77);
  EXPECT_EQ(record->DVRType, 1);
  EXPECT_EQ(record->sdkTypeProtocol, "SDK2");
  // The protocol is also saved in the app storage, looked up by device, besides being set on the
  // record.
  EXPECT_EQ(store.readCloudDeviceSdkTypeProtocolWithDeviceInfo(*completed[0]), "SDK2");
  EXPECT_FALSE(model.isAdding());
}

// Passing true for live view changes the add: it goes through addDevice, whose result is awaited,
// in place of asyAddCloudDevice. A recorder then also gets the SDK3 cloud login under the
// account's username and its cloud state switched.
TEST_F(AddDeviceModelTest, P2PStartLiveWaitsForTheLoginAndSwitchesARecordersCloudAccess) {
  model.bindCloundDeviceWithBlock(p2pForm(), true, done);
  services->binds[0].second(boundReply("jq1"));
  services->added = nullptr;
  auto record = cloudRecordOf("NVR");
  services->lists[0].second(listReply({record}));
  EXPECT_EQ(services->count("add"), 1);
  EXPECT_EQ(services->count("asyAdd"), 0);
  EXPECT_EQ(services->count("cloudSDK3 owner"), 1);
  EXPECT_EQ(services->count("cloudState"), 1);
  EXPECT_EQ(completed.size(), 1u);
}

// Bind and list both succeed here and the add itself fails, so the error must stop the flow at its
// last step, before the completion and the notice.
TEST_F(AddDeviceModelTest, P2PFailedAddIsReportedNotOpened) {
  services->addResult.code = 11600;
  services->addResult.message = "设备离线";
  model.bindCloundDeviceWithBlock(p2pForm(), true, done);
  services->binds[0].second(boundReply("jq1"));
  services->lists[0].second(listReply({cloudRecordOf("IPC")}));
  EXPECT_TRUE(completed.empty());
  EXPECT_EQ(lastToast(), "设备离线");
  EXPECT_EQ(services->count("posted"), 0);
  EXPECT_FALSE(model.isAdding());
}

// An answered but empty list is still handed to the check of known cloud devices, as "check 0",
// although there is no record to add and the user is asked to refresh.
TEST_F(AddDeviceModelTest, P2PEmptyRecordListAsksForARefresh) {
  model.bindCloundDeviceWithBlock(p2pForm(), false, done);
  services->binds[0].second(boundReply("jq1"));
  services->lists[0].second(listReply({}));
  EXPECT_TRUE(completed.empty());
  EXPECT_EQ(lastToast(), "获取设备信息失败，请尝试刷新");
  EXPECT_EQ(services->count("check 0"), 1);
  EXPECT_FALSE(model.isAdding());
}

// The refusal comes through the bind's error handler. Code 16 signs the account out, records the
// login screen as the current one, tells the listener and still shows a toast.
TEST_F(AddDeviceModelTest, P2PCode16SignsOut) {
  bool signedOut = false;
  model.setOnSignedOut([&] { signedOut = true; });
  model.bindCloundDeviceWithBlock(p2pForm(), false, done);
  QMTKHttpResponse refused;
  refused.status = 1;
  refused.apiErrorCode = 16;
  services->binds[0].first(refused);
  EXPECT_EQ(services->count("signOut"), 1);
  EXPECT_TRUE(signedOut);
  EXPECT_EQ(store.currentIdentifier.value_or(""), "CloudLoginNavigationController");
  EXPECT_FALSE(model.isAdding());
  EXPECT_FALSE(lastToast().empty());
}

// Both refusals come from the form alone. The empty adding list shows that the busy flag was not
// raised, so there is nothing to lower afterwards.
TEST_F(AddDeviceModelTest, P2PRefusalsBeforeAnyRequest) {
  ZQAddDeviceForm f = p2pForm();
  f.regCode = "SHORT";
  model.bindCloundDeviceWithBlock(f, false, done);
  EXPECT_EQ(lastToast(), "请输入有效的注册码");
  f = p2pForm();
  f.name = "   ";
  model.bindCloundDeviceWithBlock(f, false, done);
  EXPECT_EQ(lastToast(), "设备名不能为空");
  EXPECT_TRUE(services->binds.empty());
  EXPECT_TRUE(addingSeen.empty());
}

// A bind answered as success but with no data has no device name to ask for, so the flow ends in a
// toast and no list request is made.
TEST_F(AddDeviceModelTest, BoundWithoutDataSaysUnknownError) {
  model.bindCloundDeviceWithBlock(p2pForm(), false, done);
  services->binds[0].second(QMTKHttpResponse{});
  EXPECT_EQ(lastToast(), "未知错误");
  EXPECT_TRUE(services->lists.empty());
  EXPECT_FALSE(model.isAdding());
}

// ------------------------------------------------------------------ on the wire

namespace {

// The address form's add through the app's own services, on a device
// manager, database and channel store of the test's making, against
// tools/zeze_sim.py as a recorder of four channels.
class AddDeviceModelSim : public ns_RirIRE::zeze_test::SimSuite<AddDeviceModelSim> {
 protected:
  // The SDK is started once for the suite, after the base has set up, and stopped before the base
  // is torn down.
  static void SetUpTestSuite() {
    SimSuite::SetUpTestSuite();
    ASSERT_TRUE(TALVEX_Init());
  }
  static void TearDownTestSuite() {
    TALVEX_Cleanup();
    SimSuite::TearDownTestSuite();
  }
  void SetUp() override {
    SimSuite::SetUp();
    // Sets up the recorder that the listing test expects: four channels, and SDK3 as the protocol
    // it announces.
    sim_->config(R"({"family_state":{"system":{"channels":4,
        "sdk_infos":[{"Type":"SDK3","Version":"2.0.0"}]}}})");
    setQMTKPresenter(nullptr);
    presenter_ = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter());
    // Hands out the address of a fixture member, so TearDown must clear it before the store is
    // destroyed.
    ZQPublicUtil::useStorage(&store_);
    // Logouts run inside the call, so those started in TearDown are over before the manager goes
    // away.
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    ZQDeviceManagerServices m = device_test::realLoginServices();
    installFacadeSeams(m);
    m.stores = std::make_shared<ZQDeviceStoresOnDataBase>(db_);
    // A plain pointer to a member: channels_ has to outlive the manager, which the reset in
    // TearDown and the declaration order both ensure.
    m.channelServices.channelStore = &channels_;
    devices_ = std::make_unique<ZQDeviceInfoManager>(std::move(m));
    model_ =
        std::make_unique<ZQAddDeviceModel>(zqMakeAddDeviceServices(devices_.get(), &rows_), store_);
  }
  void TearDown() override {
    // Background work goes first because it may post to the main queue; draining that afterwards
    // picks up what was posted. The devices are then logged out while the manager still exists.
    platform::DispatchQueue::global()->waitUntilEmpty();
    platform::mainQueue()->drain();
    for (auto &d : devices_->getAllLocalDeviceInfo())
      devices_->dismarkUsingAndLogOutDeviceWithDeviceInfo(d);
    // The model goes before the manager because its services hold a reference to that manager.
    model_.reset();
    devices_.reset();
    ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
    ZQPublicUtil::useStorage(nullptr);
    setQMTKPresenter(nullptr);
  }
  // Save on the address form as a person fills it in: the simulator's
  // address, port and password, the rest (the protocol "默认" with it) as
  // the form loads; the added device, or null.
  std::shared_ptr<ZQDeviceInfoBean> save(const std::string &password) {
    ZQAddDeviceForm f = ZQAddDeviceRules::defaultForm(ZQAddDeviceView::Address, store_);
    f.address = "127.0.0.1";
    f.port = std::to_string(sim_->port);
    f.password = password;
    std::shared_ptr<ZQDeviceInfoBean> added;
    bool ended = false;
    // Both success and refusal lower the busy flag, so waiting on it ends either way; added then
    // stays null if the completion did not run.
    model_->setOnAddingChanged([&](bool adding) { ended = !adding; });
    model_->addLocalDeviceWithBlock(f, [&](const auto &d) { added = d; });
    EXPECT_TRUE(platform::mainQueue()->runUntil([&] { return ended; }, 120));
    return added;
  }
  std::string lastToast() const {
    auto calls = presenter_->calls();
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->what == "toast") return it->text;
    return {};
  }
  // What the device says of its account now: tries left, seconds locked.
  std::pair<int, int> accountState() {
    // Asked of the simulator's own control address rather than by a login, so reading the state
    // does not use up a try. A value that is absent or not a number is given as -1.
    std::string reply;
    EXPECT_EQ(ns_RirIRE::httpGet(sim_->url("/__sim/lock"), reply), 0);
    cJSON *doc = cJSON_Parse(reply.c_str());
    const cJSON *remain = cJSON_GetObjectItem(doc, "remain");
    const cJSON *locked = cJSON_GetObjectItem(doc, "locked");
    std::pair<int, int> out{cJSON_IsNumber(remain) ? remain->valueint : -1,
                            cJSON_IsNumber(locked) ? locked->valueint : -1};
    // The two items point into the parsed document, so their numbers are copied out before it is
    // freed.
    cJSON_Delete(doc);
    return out;
  }

  ScratchStorage scratch_;
  ZQAppStorage store_{*scratch_.defaults};
  ZQDataBase db_{std::string(scratch_.folder / "Documents")};
  ZQLocalDeviceInfoDao rows_{db_};
  ZQChannelInfoManger channels_;
  std::shared_ptr<QMTKRecordingPresenter> presenter_;
  std::unique_ptr<ZQDeviceInfoManager> devices_;
  std::unique_ptr<ZQAddDeviceModel> model_;
};

}  // namespace

// The form leaves the protocol at its default, so ZEZE support, the recorder type, the channel
// names and the serial number must all have been learned from the device.
TEST_F(AddDeviceModelSim, ARecorderAddedByAddressIsListedWithItsChannels) {
  const auto added = save("admin123");
  ASSERT_NE(added, nullptr) << lastToast();
  EXPECT_TRUE(added->isSupportZEZE());
  EXPECT_EQ(added->DVRType(), 1);
  ASSERT_EQ(devices_->getAllLocalDeviceInfo().size(), 1u);
  const auto online = channels_.onlineChannelInfoListByDeviceId(added->deviceId());
  std::vector<std::string> names;
  for (const auto &c : online) names.push_back(c->channelDetailInfo()->channelName());
  EXPECT_EQ(names,
            (std::vector<std::string>{"Camera 001", "Camera 002", "Camera 003", "Camera 004"}));
  const auto rows = rows_.allLocalDeviceInfoList();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->serialNumber, "SN0123456789");
}

TEST_F(AddDeviceModelSim, ARefusedPasswordSaysWhatTheDeviceSaidOfTheAccount) {
  struct Case {
    const char *login;
    bool locked;
  } cases[] = {
      {R"({"login": {"remain_lock_times": 5}})", false},
      // The last try locks the account for ten minutes.
      {R"({"login": {"remain_lock_times": 1, "lock_seconds": 600}})", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.login);
    // Clears the tries and the lock left by the previous case, which would otherwise decide how
    // this login is refused.
    sim_->reset();
    sim_->config(c.login);
    presenter_->clear();
    EXPECT_EQ(save("wrong"), nullptr);
    const auto [tries, seconds] = accountState();
    const std::string shown = lastToast();
    if (c.locked) {
      ASSERT_GT(seconds, 590);
      // The seconds the device said, which those passed since brought down.
      bool said = false;
      // The toast was written before the state was read, so it may show a slightly higher count.
      // With 597 seconds read now, the texts for 597 to 600 are accepted.
      for (int s = seconds; s <= seconds + 3; ++s)
        said = said || shown == app::ZQCodeManager::loginRefusalText(11211, 1, 0, s);
      EXPECT_TRUE(said) << shown << " / " << seconds;
    } else {
      ASSERT_GT(tries, 0);
      EXPECT_EQ(shown, app::ZQCodeManager::loginRefusalText(11211, 1, tries, 0));
    }
    // A refused add must leave nothing behind in the manager.
    EXPECT_TRUE(devices_->getAllLocalDeviceInfo().empty());
  }
}

// The add logs in by the rules of every later login: the password the
// device's account refused is not offered to it again, by the add or by
// anything after it, until another is typed.
TEST_F(AddDeviceModelSim, AnAddDoesNotOfferARefusedPasswordAgain) {
  sim_->config(R"({"login": {"remain_lock_times": 5}})");
  // Built apart from the model but on the same manager, so zqAddLanDevice can be called directly
  // and its error read as soon as it returns.
  const auto services = zqMakeAddDeviceServices(devices_.get(), &rows_);
  ZQAddDeviceForm f = ZQAddDeviceRules::defaultForm(ZQAddDeviceView::Address, store_);
  f.address = "127.0.0.1";
  f.port = std::to_string(sim_->port);
  f.password = "wrong";
  const auto row = ZQAddDeviceRules::localParamCheck(f);
  ASSERT_NE(row, nullptr);
  auto device = std::make_shared<ZQDeviceInfoBean>();
  device->setLocalDeviceInfo(row);
  ZQError refused;
  zqAddLanDevice(services, device, refused);
  ASSERT_NE(refused.code, 0);
  // The baseline after one real refusal; a second offer of the same password would lower it.
  const int triesLeft = accountState().first;
  ASSERT_GT(triesLeft, 0);

  ZQError held;
  // Same device, same password: the add answers with the earlier code and message, while the
  // device's count of tries stays where it was.
  zqAddLanDevice(services, device, held);
  EXPECT_EQ(held.code, refused.code);
  EXPECT_EQ(held.message, refused.message);
  EXPECT_EQ(accountState().first, triesLeft);
  EXPECT_TRUE(devices_->getAllLocalDeviceInfo().empty());

  // The device was given this same row, so changing the password here is enough to let the next
  // login through.
  row->password = "admin123";
  ZQError typed;
  zqAddLanDevice(services, device, typed);
  EXPECT_EQ(typed.code, 0) << typed.message;
  EXPECT_EQ(devices_->getAllLocalDeviceInfo().size(), 1u);
}
