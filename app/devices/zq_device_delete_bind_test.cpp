/*
 * Runs both flows against a recording fake of the services and a scratch store, then checks the
 * requests sent, the toasts shown and the traces left. Each test builds devices with the fixture,
 * scripts the fake's failures or records, starts a flow and drains the main queue before looking
 * at results. Tests that loop over cases share one fixture, so calls, presenter, counters and
 * pending keys are reset inside the loop where a leftover could hide a failure.
 */
#include "app/devices/zq_device_delete_bind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/devices/zq_device_network_delete_test_support.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/yy_keyed_archive.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/foundation/zq_user_info_bean.h"
#include "platform/foundation/main_queue.h"

namespace {

using Device = std::shared_ptr<ZQDeviceInfoBean>;

// Texts of the toasts in the order they were shown. With a presenter that doesn't record, the list
// is empty, so an expected toast makes the test fail instead of crash.
std::vector<std::string> toasts() {
  std::vector<std::string> out;
  auto rec = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter());
  if (rec)
    for (auto &c : rec->calls())
      if (c.what == "toast") out.push_back(c.text);
  return out;
}

class DeleteBindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Resetting the presenter drops earlier toasts; tests that compare the whole toast list do
    // this again before each new round.
    setQMTKPresenter(nullptr);
    ZQPublicUtil::useStorage(&store);
    auto user = std::make_shared<ZQUserInfoBean>();
    user->uid = "u1";
    user->username = "ann";
    user->password = "digest";
    store.writeUserInfo(user);
    ZQSystemTimeBean time;
    time.zone = 480;
    // The confirmed time setting exists in every test. Without it storePendingTime would remove
    // the key, and the tests that expect a pending setting after a failure could not pass.
    store.defaults().set("TimeBeanSetting", yyArchive(time));
    flow.onDeviceCleared = [this] { ++cleared; };
  }
  void TearDown() override {
    // Work still queued may refer to the store, the flow or the counter, so it is run before the
    // storage is unhooked and the members are destroyed.
    platform::mainQueue()->drain();
    ZQPublicUtil::useStorage(nullptr);
    setQMTKPresenter(nullptr);
  }
  // Main queue work, such as the final step of a clearing, has only run after this, so callbacks
  // and messages are checked behind it.
  void settle() { platform::mainQueue()->drain(); }

  // A device with only a LAN row. The active code differs from the serial on purpose: for SN-B the
  // registration must send ACSN-B. The stream types 2 and 1 are values the binding has to carry
  // over to the cloud device.
  Device lan(const std::string &serial, int64_t rowid = 7, bool demo = false) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto row = std::make_shared<ZQLocalDeviceInfoBean>();
    row->rowid = rowid;
    row->serialNumber = serial;
    row->activeCode = "AC" + serial;
    row->deviceName = "Gate";
    row->isDemo = demo;
    row->sdkTypeProtocol = "SDK2";
    row->liveStreamType = 2;
    row->recordingStreamType = 1;
    d->setLocalDeviceInfo(row);
    return d;
  }
  // kind: "own", "quick", "role", "func"
  Device cloud(const std::string &kind, const std::string &serial) {
    // All kinds share one cloud record named "jq-" plus the serial. A quick-add device also needs
    // a server domain equal to a region host, or the deletion would be refused before any request.
    // The two share kinds differ only in shareClient and deviceShareType, and "own" gets neither
    // addition.
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto c = std::make_shared<ZQCloudDeviceInfoBean>();
    c->serialNumber = serial;
    c->deviceJqName = "jq-" + serial;
    c->uid = "u1";
    c->cloudStorageCapacity = 1;
    if (kind == "quick") {
      c->isFastAddDevice = true;
      c->serverDomain = "cloud-cn.talvex.example";
    }
    d->setCloudDeviceInfo(c);
    if (kind == "role" || kind == "func") {
      auto share = std::make_shared<ZQShareDeviceInfoBean>();
      share->shareClient = kind == "role" ? 1 : 0;
      share->deviceShareType = kind == "func" ? 3 : 0;
      share->shareChlId = 2;
      d->setShareDeviceInfo(share);
    }
    return d;
  }
  bool hasPending(const std::string &name) {
    return !store.defaults().object(flow.pendingTimeKey(name)).isNull();
  }
  // Plants the pending setting a deletion should remove. It is a copy of the confirmed one, so it
  // is never null and hasPending can see it.
  void markPending(const std::string &name) {
    store.defaults().set(flow.pendingTimeKey(name), store.defaults().object("TimeBeanSetting"));
  }

  // The order matters: the store uses the scratch defaults, and the flow refers to the store and
  // the services. Members are destroyed in reverse, so each goes before what it depends on.
  ScratchStorage scratch;
  ZQAppStorage store{*scratch.defaults};
  std::shared_ptr<FakeDeleteBindServices> services = std::make_shared<FakeDeleteBindServices>();
  ZQDeviceDeleteBind flow{services, store};
  int cleared = 0;
};

TEST_F(DeleteBindTest, EachKindIsReleasedAndLeavesNoTraceBehind) {
  struct Case {
    const char *kind, *request, *pendingName;
  };
  // Each row names the one request expected for its kind and the name its pending time is kept
  // under: the serial for LAN rows, the cloud name for the rest. The demo device takes the same
  // path as any LAN row.
  const Case cases[] = {{"lan", "row delete SN-L", "SN-L"},
                        {"demo", "row delete SN-D", "SN-D"},
                        {"quick", "quick SN-Q cloud-cn.talvex.example", "jq-SN-Q"},
                        {"role", "user jq-SN-R", "jq-SN-R"},
                        {"func", "func jq-SN-F 2", "jq-SN-F"},
                        {"own", "unbind SN-O", "jq-SN-O"}};
  for (const auto &c : cases) {
    const std::string kind = c.kind;
    // Cloud serials end in the capital of the kind's first letter, so "quick" becomes SN-Q and
    // matches the request and pending name in the table.
    Device d = kind == "lan"    ? lan("SN-L")
               : kind == "demo" ? lan("SN-D", 8, true)
                                : cloud(kind, std::string("SN-") + char(toupper(kind[0])));
    services->list = {d};
    services->calls.clear();
    cleared = 0;
    markPending(c.pendingName);
    // The push switch starts as true under the old deviceId key, so the checks below can tell
    // whether it was moved to deviceOnlyId and turned off.
    platform::Value::Dict push = {{d->deviceId(), platform::Value(true)}};
    const bool alarmStorage = d->cloudDeviceInfo() != nullptr;
    store.writePushDictionary(push, alarmStorage);

    flow.deleteDevice(d);
    settle();

    SCOPED_TRACE(kind);
    EXPECT_EQ(services->count(c.request), 1);
    EXPECT_TRUE(services->list.empty());
    EXPECT_EQ(cleared, 1);
    EXPECT_FALSE(hasPending(c.pendingName));
    EXPECT_EQ(services->count("manager delete " + d->deviceId() + " with favourites"), 1);
    EXPECT_EQ(services->count("stored events " + d->deviceId()), 1);
    EXPECT_EQ(services->count("memory events " + d->deviceId()), 1);
    EXPECT_EQ(services->count("temp " + d->deviceId()), 1);
    auto after = store.readPushDictionaryIsSuportAlarmStorage(alarmStorage)
                     .value_or(platform::Value::Dict{});
    ASSERT_EQ(after.count(d->deviceOnlyId()), 1u);
    EXPECT_FALSE(after[d->deviceOnlyId()].asBool());
    // Where both ids are equal, the old key is also the new one and has to stay, so its absence is
    // only checked when they differ.
    if (d->deviceOnlyId() != d->deviceId()) {
      EXPECT_EQ(after.count(d->deviceId()), 0u);
    }
  }
}

TEST_F(DeleteBindTest, AFailedReleaseKeepsTheDevice) {
  struct Case {
    const char *kind, *op;
    QMTKHttpResponse reply;
    const char *toast;
  };
  // The toasts show the two kinds of error handling: code 16 on an unbind gets the text for that
  // code, status 2 gets the reply's own text, and code 21 on a quick-add device gets the general
  // message. Function shares are left out because they are cleared whatever the reply says.
  const Case cases[] = {
      {"own", "unbind", zqFailedReply(16), "用户名、密码不匹配(16)"},
      {"role", "user", zqFailedReply(0, 2, "网络超时"), "网络超时"},
      {"quick", "quick", zqFailedReply(0, 2, "网络超时"), "网络超时"},
      {"quick", "quick", zqFailedReply(21), "未知错误"},
  };
  for (const auto &c : cases) {
    Device d = cloud(c.kind, "SN-X");
    services->list = {d};
    services->failures = {{c.op, c.reply}};
    setQMTKPresenter(nullptr);
    cleared = 0;
    markPending("jq-SN-X");
    flow.deleteDevice(d);
    settle();
    SCOPED_TRACE(std::string(c.kind) + " " + c.toast);
    EXPECT_EQ(services->list.size(), 1u);
    EXPECT_EQ(cleared, 0);
    EXPECT_TRUE(hasPending("jq-SN-X"));
    EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
  }
}

TEST_F(DeleteBindTest, QuickAddCode16RenewsTheRegionLoginAndOtherHostsGetNoCredentials) {
  // Any non-null address will do as a handle; the test only needs to see it replaced by null.
  int handle = 0;
  store.quickChinaHandle = &handle;
  Device d = cloud("quick", "SN-Q");
  services->list = {d};
  services->failures = {{"quick", zqFailedReply(16)}};
  flow.deleteDevice(d);
  settle();
  EXPECT_EQ(store.quickChinaHandle, nullptr);
  EXPECT_EQ(services->count("region login cloud-cn.talvex.example"), 1);
  // Renewing the login doesn't spare the user the error: the device stays listed and the general
  // message is shown.
  EXPECT_EQ(toasts(), std::vector<std::string>{"未知错误"});
  EXPECT_EQ(services->list.size(), 1u);

  services->calls.clear();
  setQMTKPresenter(nullptr);
  // The same device now names a host that is neither region's. The deletion must stop before the
  // request, so nothing is sent to that host.
  d->cloudDeviceInfo()->serverDomain = "evil.example.test";
  flow.deleteDevice(d);
  settle();
  EXPECT_EQ(services->count("quick"), 0);
  EXPECT_EQ(toasts(), std::vector<std::string>{"未知错误"});
  EXPECT_EQ(services->list.size(), 1u);
}

TEST_F(DeleteBindTest, AFunctionShareIsClearedAtOnceAndItsFailureReportedAfter) {
  Device d = cloud("func", "SN-F");
  services->list = {d};
  services->failures = {{"func", zqFailedReply(0, 2, "网络不可用")}};
  flow.deleteDevice(d);
  // Checked before the queue is drained, which shows that the removal doesn't wait for work queued
  // there.
  EXPECT_TRUE(services->list.empty());
  settle();
  EXPECT_EQ(cleared, 1);
  EXPECT_EQ(toasts(), std::vector<std::string>{"网络不可用"});
}

TEST_F(DeleteBindTest, TheClearingTakesTheDeviceConfirmedNotALaterOne) {
  Device first = cloud("own", "SN-1"), second = cloud("own", "SN-2");
  services->list = {first, second};
  // Both deletions start before the queue is drained, so a flow that remembered just the latest
  // device would clear SN-2 twice and leave SN-1.
  flow.deleteDevice(first);
  flow.deleteDevice(second);
  settle();
  EXPECT_EQ(services->count("manager delete SN-1"), 1);
  EXPECT_EQ(services->count("manager delete SN-2"), 1);
  EXPECT_TRUE(services->list.empty());
}

TEST_F(DeleteBindTest, ADeviceAlreadyInTheAccountIsRefusedButAShareIsNot) {
  struct Case {
    const char *listed, *kind;
    bool refused;
  };
  // s30 begins with the 20 characters of s20, so it matches once shortened. The 19-character
  // serial is one short and must not match, which rules out a plain prefix comparison.
  const std::string s20 = "ABCDEFGHIJ0123456789", s30 = s20 + "KLMNOPQRST";
  const Case cases[] = {{s30.c_str(), "own", true},
                        {s20.c_str(), "own", true},
                        {s30.c_str(), "role", false},
                        {s30.c_str(), "func", false},
                        {"ABCDEFGHIJ012345678", "own", false},
                        {s30.c_str(), "quick", true}};
  for (const auto &c : cases) {
    // The LAN device's own row is in the list too, with the same serial. The false cases would
    // fail if LAN rows were counted.
    services->list = {cloud(c.kind, c.listed), lan(s20, 9)};
    EXPECT_EQ(flow.isAlreadyInAccount(lan(s20)), c.refused) << c.listed << " " << c.kind;
  }
}

TEST_F(DeleteBindTest, ASuccessfulBindingListsTheDeviceAndConfiguresIt) {
  // Type 10 takes the SDK3 path, and type 1 keeps the protocol of the LAN row, SDK2. That decides
  // the expected SDK type and whether the account login is made.
  for (int dvr : {1, 10}) {
    services->calls.clear();
    auto record = std::make_shared<ZQCloudDeviceInfoBean>();
    record->serialNumber = "SN-B";
    record->deviceJqName = "jq-ACSN-B";
    record->DVRType = dvr;
    record->deviceType = "NVR";
    services->records = {record};
    services->list.clear();
    Device device = lan("SN-B");
    std::vector<std::string> messages;
    flow.bindCloudDevice(device, [&](const std::string &m) { messages.push_back(m); });
    settle();
    SCOPED_TRACE(dvr);
    EXPECT_EQ(messages, std::vector<std::string>{"绑定至云账号成功"});
    ASSERT_EQ(services->list.size(), 1u);
    auto added = services->list.front();
    EXPECT_EQ(added->sdkType(), dvr == 10 ? "SDK3" : "SDK2");
    EXPECT_EQ(record->uid, "u1");
    EXPECT_EQ(record->lastRunTime, 4242);
    EXPECT_FALSE(record->isCacheInfo);
    EXPECT_EQ(services->count("bind ACSN-B Gate"), 1);
    EXPECT_EQ(services->count("list jq-ACSN-B"), 1);
    EXPECT_EQ(services->count("local login lan:SN-B"), 1);
    // The cloud switch is expected twice, first through the LAN device and then through the new
    // cloud device, while the time goes only to the latter.
    EXPECT_EQ(services->count("cloud state on lan:SN-B"), 1);
    EXPECT_EQ(services->count("cloud state on cloud:jq-ACSN-B"), 1);
    EXPECT_EQ(services->count("time cloud:jq-ACSN-B"), 1);
    EXPECT_EQ(services->count("cloud login cloud:jq-ACSN-B ann"), dvr == 10 ? 0 : 1);
    EXPECT_EQ(services->count("post EVENT_ADD_NEW_DEVICE"), 1);
    EXPECT_EQ(store.readCloudDeviceLiveStreamWithDeviceInfo(*added), 2);
    // After a successful add the setting is sent to the device directly, so nothing may be left
    // waiting.
    EXPECT_FALSE(hasPending("jq-ACSN-B"));
  }
}

TEST_F(DeleteBindTest, AFailedBindingKeepsTheTimeSettingPending) {
  struct Case {
    const char *name;
    std::function<void()> arrange;
    std::vector<std::string> messages;
  };
  auto record = std::make_shared<ZQCloudDeviceInfoBean>();
  record->deviceJqName = "jq-ACSN-B";
  // The three cases stop the binding at successive steps after registration: the fetch fails, the
  // fetch returns nothing, the list refuses the device. In each the message reaches the completion
  // and the time setting is kept.
  const std::vector<Case> cases = {
      {"record fetch fails",
       [&] {
         services->failures = {{"list", zqFailedReply(1)}};
       },
       {"获取设备信息失败，请尝试刷新"}},
      {"no record", [&] { services->records.clear(); }, {"获取设备信息失败，请尝试刷新"}},
      {"add refused",
       [&] {
         services->records = {record};
         services->addErrorCode = -1000;
         services->addErrorMessage = "设备已存在";
       },
       {"设备已存在"}},
  };
  for (const auto &c : cases) {
    services->failures.clear();
    services->addErrorCode = 0;
    services->calls.clear();
    // The key is removed before every case; otherwise the setting stored by the previous one would
    // satisfy the check.
    store.defaults().remove(flow.pendingTimeKey("jq-ACSN-B"));
    c.arrange();
    std::vector<std::string> messages;
    flow.bindCloudDevice(lan("SN-B"), [&](const std::string &m) { messages.push_back(m); });
    settle();
    SCOPED_TRACE(c.name);
    EXPECT_EQ(messages, c.messages);
    EXPECT_TRUE(hasPending("jq-ACSN-B"));
    EXPECT_EQ(services->count("post EVENT_ADD_NEW_DEVICE"), 0);
  }
  // A refused registration reaches the standard error handling only.
  setQMTKPresenter(nullptr);
  services->failures = {{"bind", zqFailedReply(0, 2, "网络超时")}};
  std::vector<std::string> messages;
  flow.bindCloudDevice(lan("SN-C"), [&](const std::string &m) { messages.push_back(m); });
  settle();
  // The completion must stay silent here, or the user would get the same failure twice, once as
  // its message and once as the toast.
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(toasts(), std::vector<std::string>{"网络超时"});
}

}  // namespace
