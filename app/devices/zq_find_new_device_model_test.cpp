// The new-device screen's model with fake services: the rows and ticks,
// the select-all row, the two batches and their marks, the "ADDDEVICE"
// choice, the pending daylight-saving entries and the logged records.
#include "app/devices/zq_find_new_device_model.h"

#include <gtest/gtest.h>

#include "app/cloud/zq_account_test_support.h"
#include "app/devices/zq_device_add_batch_test_support.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/yy_keyed_archive.h"
#include "app/foundation/zq_device_time_beans.h"

namespace {

using batch_test::found;
using batch_test::Found;

class FindNewDeviceModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setQMTKPresenter(presenter);
    ZQLaunchDaylightHooks hooks;
    hooks.addToDaylightArray = [this](const std::shared_ptr<ZQDeviceInfoBean> &) {
      world.add("daylight add");
    };
    hooks.fireDaylightTimer = [this] { world.add("daylight fire"); };
    hooks.clearDaylightArray = [this] { world.add("daylight clear"); };
    ZQLaunchDaylightHooks::install(hooks);
  }
  void TearDown() override {
    platform::DispatchQueue::global()->waitUntilEmpty();
    platform::mainQueue()->drain();
    ZQLaunchDaylightHooks::install({});
    setQMTKPresenter(nullptr);
  }
  std::shared_ptr<ZQFindNewDeviceModel> model(const std::vector<Found> &devices) {
    auto m = std::make_shared<ZQFindNewDeviceModel>(world.services());
    m->setDevices(devices);
    return m;
  }
  void finish(const std::function<void(ZQFindNewDeviceModel::Done)> &batch) {
    bool done = false;
    batch([&] { done = true; });
    ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return done; }, 20));
  }
  std::string lastToast() const {
    std::string out;
    for (const auto &c : presenter->calls())
      if (c.what == "toast") out = c.text;
    return out;
  }
  void confirmRule() {
    ZQSystemTimeBean rule;
    rule.zone = 60;
    world.storage.defaults().set("TimeBeanSetting", yyArchive(rule));
  }
  std::shared_ptr<QMTKRecordingPresenter> presenter = std::make_shared<QMTKRecordingPresenter>();
  batch_test::FakeBatchWorld world;
};

TEST_F(FindNewDeviceModelTest, AnEmptyListHasOnlyADisabledSelectAllRow) {
  auto m = model({});
  EXPECT_EQ(world.count("daylight clear"), 1u);
  EXPECT_EQ(m->rowCount(), 1);
  EXPECT_EQ(m->row(0).title, "全选");
  EXPECT_FALSE(m->row(0).checkEnabled);
  EXPECT_EQ(m->addButtonTitle(), "添加(0)");
  EXPECT_FALSE(m->addButtonEnabled());
}

TEST_F(FindNewDeviceModelTest, TicksAndTheSelectAllRow) {
  const Found a = found("10.0.0.1", "NVR", "A"), b = found("10.0.0.2", "NVR", "B");
  auto m = model({a, b});
  m->tick(1, true);
  EXPECT_FALSE(m->selectedAll());
  m->tick(2, true);
  EXPECT_TRUE(m->selectedAll()) << "counts equal";
  m->tick(1, false);
  EXPECT_FALSE(m->selectedAll());
  EXPECT_EQ(m->addButtonTitle(), "添加(1)");

  const Found added = found("10.0.0.3", "NVR", "C");
  added->isAdd = true;
  m = model({a, added, b});
  EXPECT_FALSE(m->tapRow(2)) << "an added device's row does nothing";
  EXPECT_TRUE(m->tapRow(0));
  EXPECT_EQ(m->checkArray(), (std::vector<Found>{a, b})) << "only the ones not added";
  EXPECT_EQ(m->addButtonTitle(), "添加(2)");
}

TEST_F(FindNewDeviceModelTest, ALocalBatchMarksEachRowAndKeepsTheFailedTicked) {
  const Found ok = found("10.0.0.1", "NVR", "A", "", 8000);
  const Found refused = found("10.0.0.2", "VMS", "B");
  world.addErrors["10.0.0.2"] = -1000;
  auto m = model({ok, refused});
  m->tick(0, true);
  m->setAccount("admin", "pw");
  finish([&](auto done) { m->localDeviceLogin(done); });
  EXPECT_EQ(lastToast(), "1台成功，1台失败");
  EXPECT_EQ(world.count("add 10.0.0.1:8000 code=A user=admin"), 1u);
  EXPECT_EQ(m->row(1).status, "已添加");
  EXPECT_TRUE(m->row(1).checkHidden);
  EXPECT_EQ(m->row(1).statusColour, ZQKitPalette::kScanBlue);
  EXPECT_EQ(m->row(2).status, "添加失败");
  EXPECT_EQ(m->row(2).reason, "device error -1000/1");
  EXPECT_EQ(m->row(2).statusColour, ZQKitPalette::kAddFailed);
  EXPECT_EQ(m->row(2).topOffset, 4.5);
  EXPECT_EQ(m->checkArray(), std::vector<Found>{refused});
  EXPECT_TRUE(m->addButtonEnabled());
  EXPECT_EQ(world.count("post EVENT_ADD_NEW_DEVICE"), 1u);
}

TEST_F(FindNewDeviceModelTest, ACloudBatchWithoutACodeSendsNothingAndStaysTicked) {
  world.signIn();
  const Found bound = found("10.0.0.1", "NVR", "CODE1");
  const Found codeless = found("10.0.0.2", "NVR", "");
  const Found refused = found("10.0.0.3", "NVR", "CODE3");
  world.bindFailures["CODE3"] = zqFailedReply(16);
  auto m = model({bound, codeless, refused});
  m->tick(0, true);
  finish([&](auto done) { m->cloudDeviceLogin(done); });
  EXPECT_EQ(lastToast(), "1台成功，2台失败");
  EXPECT_EQ(world.count("bind "), 2u);
  EXPECT_EQ(world.count("bind CODE1 10.0.0.1(NVR)"), 1u);
  EXPECT_EQ(codeless->deviceAddError, "请输入有效的注册码");
  EXPECT_EQ(refused->deviceAddError, "cloud error 16");
  EXPECT_EQ(m->checkArray(), (std::vector<Found>{codeless, refused}));
  EXPECT_EQ(world.count("daylight fire"), 1u);
}

TEST_F(FindNewDeviceModelTest, AddDeviceWithoutUserInfoRunsACloudBatch) {
  world.signIn();
  const Found d = found("10.0.0.1", "NVR", "CODE1");
  auto m = model({d});
  m->tick(1, true);
  finish([&](auto done) { m->loginDevice({}, done); });
  EXPECT_EQ(world.count("bind CODE1"), 1u);

  const Found e = found("10.0.0.2", "NVR", "CODE2");
  m = model({e});
  m->tick(1, true);
  platform::UserInfo info;
  info.set("sender.userInfo",
           platform::Value::Dict{{"isLocalDevice", true}, {"userName", "u1"}, {"password", "p1"}});
  finish([&](auto done) { m->loginDevice(info, done); });
  EXPECT_EQ(world.count("add 10.0.0.2:80 code=CODE2 user=u1"), 1u);
}

TEST_F(FindNewDeviceModelTest, ALocalAddWritesTheRuleOnlyWhenAsked) {
  confirmRule();
  world.signIn();
  const Found d = found("10.0.0.1", "NVR", "A");
  auto m = model({d});
  m->reloadTimeBean();
  ASSERT_TRUE(m->timeBean());
  m->tick(1, true);
  int writes = 0;
  auto services = world.services();
  services.setDeviceSystemTime = [&writes](const ZQSystemTimeBean &,
                                           const std::shared_ptr<ZQDeviceInfoBean> &) {
    ++writes;
    return false;
  };
  m = std::make_shared<ZQFindNewDeviceModel>(services);
  m->setDevices({d});
  m->reloadTimeBean();
  m->tick(1, true);
  finish([&](auto done) { m->localDeviceLogin(done); });
  EXPECT_EQ(writes, 0) << "Simplified Chinese: no rule";

  const Found e = found("10.0.0.2", "NVR", "B");
  m->setDevices({e});
  m->setIsNeedLoadDaylight(true);
  m->tick(1, true);
  finish([&](auto done) { m->localDeviceLogin(done); });
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(e->deviceAddStatus, "已添加");
  EXPECT_EQ(e->deviceAddError, "夏令时配置失败");
  EXPECT_TRUE(world.storage.readSystemTimeBeanWithDeviceJqName("SN-10.0.0.2"))
      << "the failed write stays pending under the user id and serial number";
}

// A bound recorder's cloud add: the rule is written after the cloud login
// and only then is its pending entry dropped; a failed login keeps it and
// logs the record without its dynamic password.
TEST_F(FindNewDeviceModelTest, ThePendingRuleGoesOnlyAfterASuccessfulWrite) {
  confirmRule();
  world.signIn();
  for (bool loginFails : {false, true}) {
    SCOPED_TRACE(loginFails ? "login fails" : "login ok");
    account_test::LogCapture log;
    auto services = world.services();
    const std::string jq = loginFails ? "jq-2" : "jq-1";
    services.bindDevice = [jq](const std::string &, const std::string &,
                               ZQDeviceAddBatchServices::Handler,
                               ZQDeviceAddBatchServices::Handler ok) {
      auto registered = std::make_shared<ZQCloudDeviceBean>();
      registered->deviceJqName = jq;
      QMTKHttpResponse r;
      r.data = ZQPublicUtil::ModelResult(YYRecordPtr(registered));
      platform::mainQueue()->async([ok, r] { ok(r); });
    };
    services.getDeviceInfoList = [jq](const std::string &, ZQDeviceAddBatchServices::Handler,
                                      ZQDeviceAddBatchServices::Handler ok) {
      auto record = std::make_shared<ZQCloudDeviceInfoBean>();
      record->deviceJqName = jq;
      record->serialNumber = "SER";
      record->dynamicPassword = "dyn-secret-77";
      record->keepLivingState = "true";
      QMTKHttpResponse r;
      r.data = ZQPublicUtil::ModelResult(YYRecordList{record});
      platform::mainQueue()->async([ok, r] { ok(r); });
    };
    std::atomic<int> writes{0};
    services.cloudLoginSDK3 = [loginFails](const std::shared_ptr<ZQDeviceInfoBean> &d,
                                           const std::string &, const std::string &) {
      d->setLastErrorCode(loginFails ? 11600 : 0);
    };
    services.setDeviceSystemTime = [&writes](const ZQSystemTimeBean &,
                                             const std::shared_ptr<ZQDeviceInfoBean> &) {
      ++writes;
      return true;
    };
    auto m = std::make_shared<ZQFindNewDeviceModel>(services);
    m->setDevices({found("10.0.0.1", "NVR", "CODE1")});
    m->reloadTimeBean();
    m->tick(1, true);
    finish([&](auto done) { m->cloudDeviceLogin(done); });
    ASSERT_TRUE(platform::mainQueue()->runUntil(
        [&] { return writes > 0 || world.count("daylight add") > 0; }, 20));
    platform::DispatchQueue::global()->waitUntilEmpty();
    const bool pending = world.storage.readSystemTimeBeanWithDeviceJqName(jq) != nullptr;
    EXPECT_EQ(pending, loginFails);
    EXPECT_EQ(log.all().find("dyn-secret-77"), std::string::npos);
    if (loginFails) {
      EXPECT_NE(log.all().find("Login to Cloud Device Failed"), std::string::npos);
    }
  }
}

}  // namespace
