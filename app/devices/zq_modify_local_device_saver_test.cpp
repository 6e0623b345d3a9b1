#include "app/devices/zq_modify_local_device_saver.h"

#include <gtest/gtest.h>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_notification_names.h"
#include "platform/foundation/notification_center.h"

namespace {

using Device = ZQModifyLocalDeviceSaver::Device;
using Row = ZQModifyLocalDeviceSaver::Row;

// The device manager and stores as lines, the queues run inline (the main
// queue's work is held until `runMain`).
class LanEditSave : public testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    posts.clear();
    mainWork.clear();
    setQMTKPresenter(nullptr);
    presenter = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter());
    token = platform::NotificationCenter::defaultCenter().addObserver(
        zqnotice::kEventModifyDevice, [this](const platform::Notification &n) {
          posts.push_back(n.userInfo.value(zqnotice::kKeyLoginDeviceId).isNull()
                              ? "post"
                              : "post " + n.userInfo.value(zqnotice::kKeyLoginDeviceId).asString());
        });
    ZQModifyLocalDeviceNeighbours n;
    n.updateLiveAutoFavorites = [this](int32_t t, const std::string &id) {
      calls.push_back("live favourites " + std::to_string(t) + " " + id);
    };
    n.updateRecordTempFavorites = [this](int32_t t, const std::string &id) {
      calls.push_back("record favourites " + std::to_string(t) + " " + id);
    };
    ZQModifyLocalDeviceNeighbours::install(n);
    s.isExistDevice = [this](const Device &d) {
      return d->localDeviceInfo()->ip == otherIp && d->localDeviceInfo()->port == 80;
    };
    s.logout = [this](const Device &, ZQError &) { calls.push_back("logout"); };
    s.login = [this](const Device &d, ZQError &e) {
      calls.push_back("login " + d->localDeviceInfo()->ip + ":" +
                      std::to_string(d->localDeviceInfo()->port) + " " +
                      d->localDeviceInfo()->sdkTypeProtocol);
      e = loginResult;
    };
    s.updateDeviceList = [this](const Device &) { calls.push_back("list"); };
    s.saveRow = [this](const Row &r) {
      calls.push_back("save " + r->deviceName + " " + r->ip);
      return saveWorks;
    };
    s.updateChannels = [this](const Device &) { calls.push_back("channels"); };
    s.updateFavoritesNames = [this](const Device &) { calls.push_back("favourite names"); };
    s.dropAddressSettings = [this](const Device &) { calls.push_back("drop address settings"); };
    s.background = [](std::function<void()> w) { w(); };
    s.main = [this](std::function<void()> w) { mainWork.push_back(std::move(w)); };
    device = std::make_shared<ZQDeviceInfoBean>();
    auto row = std::make_shared<ZQLocalDeviceInfoBean>();
    row->rowid = 3;
    row->deviceName = "Porch";
    row->ip = "10.0.0.2";
    row->port = 80;
    row->deviceUserName = "admin";
    row->password = "pw";
    device->setLocalDeviceInfo(row);
  }
  void TearDown() override { ZQModifyLocalDeviceNeighbours::install({}); }

  Row fresh() const {
    auto r = std::make_shared<ZQLocalDeviceInfoBean>(*device->localDeviceInfo());
    return r;
  }
  void save(const Row &r, int32_t live = 4, int32_t recording = 3) {
    ZQModifyLocalDeviceSaver(s).updateDevice(device, r, live, recording,
                                             [this] { calls.push_back("close"); });
  }
  void runMain() {
    auto work = std::move(mainWork);
    for (auto &w : work) w();
  }
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto &c : presenter->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }
  std::vector<std::string> hud() const {
    std::vector<std::string> out;
    for (const auto &c : presenter->calls())
      if (c.what == "hud") out.push_back(std::to_string(c.kind));
    return out;
  }

  ZQModifyLocalDeviceServices s;
  Device device;
  std::vector<std::string> calls, posts;
  std::vector<std::function<void()>> mainWork;
  std::string otherIp = "10.0.0.50";
  ZQError loginResult;
  bool saveWorks = true;
  std::shared_ptr<QMTKRecordingPresenter> presenter;
  platform::ObserverToken token;
};

TEST_F(LanEditSave, ANameAndStreamChangeIsStoredWithoutALoginOrAToast) {
  Row r = fresh();
  r->deviceName = "Front door";
  save(r, 1, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"live favourites 1 3", "record favourites 1 3",
                                             "save Front door 10.0.0.2", "channels",
                                             "favourite names", "close"}));
  EXPECT_EQ(device->liveStreamType(), 1);
  EXPECT_EQ(device->localDeviceInfo()->recordingStreamType, 1);
  EXPECT_EQ(posts, std::vector<std::string>{"post"});
  EXPECT_TRUE(toasts().empty());
  EXPECT_TRUE(mainWork.empty());
}

// The device refused its password: a save that leaves the account as it
// was (typed again, or set back on the device) logs it in again, once; a
// device that refused nothing is not asked.
TEST_F(LanEditSave, ASaveOfADeviceThatRefusedItsPasswordLogsInAgainAsItWas) {
  for (const bool held : {true, false}) {
    SCOPED_TRACE(held);
    SetUp();
    if (held) device->setLoginHold({11201, "用户名或密码错误", 0, 1});
    save(fresh());
    runMain();
    EXPECT_EQ(
        std::count_if(calls.begin(), calls.end(),
                      [](const std::string &c) { return c.rfind("login 10.0.0.2:80", 0) == 0; }),
        held ? 1 : 0);
    EXPECT_EQ(calls.back(), "close");
    EXPECT_EQ(toasts(), held ? std::vector<std::string>{"保存成功！"} : std::vector<std::string>{});
  }
}

TEST_F(LanEditSave, ANameOnlySaveTheDatabaseRefusedSaysSoAndStays) {
  saveWorks = false;
  Row r = fresh();
  r->deviceName = "Front door";
  save(r);
  EXPECT_EQ(toasts(), std::vector<std::string>{"修改设备信息失败"});
  EXPECT_TRUE(posts.empty());
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "close"), 0);
}

TEST_F(LanEditSave, AnotherDevicesAddressWithTheSameAccountIsRefusedButTheNameStays) {
  Row r = fresh();
  r->deviceName = "Renamed";
  r->ip = otherIp;
  save(r);
  EXPECT_EQ(toasts(), std::vector<std::string>{"设备已存在"});
  EXPECT_EQ(presenter->calls().back().kind, static_cast<int>(QMTKToastKind::Error));
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "logout"), 0);
  EXPECT_EQ(device->localDeviceInfo()->deviceName, "Renamed");
  EXPECT_EQ(device->localDeviceInfo()->ip, "10.0.0.2");
  EXPECT_TRUE(posts.empty());

  // With a new password as well it logs in at the new address.
  calls.clear();
  r->password = "pw2";
  save(r);
  runMain();
  EXPECT_EQ(calls, (std::vector<std::string>{"live favourites 4 3", "record favourites 3 3",
                                             "save Renamed 10.0.0.2", "channels", "logout", "list",
                                             "drop address settings", "login 10.0.0.50:80 Default",
                                             "save Renamed 10.0.0.50", "close"}));
}

TEST_F(LanEditSave, AnAddressChangeLogsInAgainOffTheMainQueueAndReportsThere) {
  Row r = fresh();
  r->port = 8000;
  r->sdkTypeProtocol = "SDK3";
  save(r);
  EXPECT_EQ(hud(), std::vector<std::string>{std::to_string(int(QMTKHudState::Loading))});
  EXPECT_TRUE(posts.empty()) << "nothing reported before the main queue runs";
  ASSERT_EQ(mainWork.size(), 1u);
  runMain();
  EXPECT_EQ(calls.back(), "close");
  EXPECT_NE(std::find(calls.begin(), calls.end(), "login 10.0.0.2:8000 SDK3"), calls.end());
  EXPECT_EQ(std::find(calls.begin(), calls.end(), "drop address settings"), calls.end())
      << "same address, another port";
  EXPECT_EQ(toasts(), std::vector<std::string>{"保存成功！"});
  EXPECT_EQ(posts, std::vector<std::string>{"post"});
  EXPECT_EQ(hud().back(), std::to_string(int(QMTKHudState::Hidden)));
}

TEST_F(LanEditSave, AFailedLoginKeepsTheNewValuesShowsWhyAndStays) {
  struct Case {
    ZQError result;
    std::string toast;
  } cases[] = {{{7, "连接失败(7)"}, "连接失败(7)"}, {{-1, ""}, ""}};
  for (const Case &c : cases) {
    SetUp();
    loginResult = c.result;
    Row r = fresh();
    r->ip = "10.0.0.77";
    save(r);
    runMain();
    ASSERT_EQ(toasts().size(), 1u);
    if (!c.toast.empty()) {
      EXPECT_EQ(toasts()[0], c.toast);
    }
    EXPECT_NE(toasts()[0], "保存成功！") << "a failure without a message is a failure";
    EXPECT_TRUE(posts.empty());
    EXPECT_NE(calls.back(), "close");
    EXPECT_EQ(device->localDeviceInfo()->ip, "10.0.0.77");
    EXPECT_EQ(calls.back(), "save Porch 10.0.0.77");
  }
}

TEST_F(LanEditSave, TheFisheyeSwitchLogsInOverSdk3AndPostsTheDeviceId) {
  ZQModifyLocalDeviceSaver(s).updateDeviceInfo(device, [this] { calls.push_back("done"); });
  runMain();
  EXPECT_EQ(calls, (std::vector<std::string>{"list", "logout", "login 10.0.0.2:80 SDK3",
                                             "save Porch 10.0.0.2", "done"}));
  EXPECT_EQ(posts, std::vector<std::string>{"post 3"});
  EXPECT_EQ(toasts(), std::vector<std::string>{"保存成功！"});

  Device copy = ZQModifyLocalDeviceSaver::generateNewDevice(device);
  EXPECT_NE(copy, device);
  EXPECT_EQ(copy->localDeviceInfo()->ip, "10.0.0.2");
  EXPECT_EQ(copy->localDeviceInfo()->sdkTypeProtocol, "SDK3");
}

TEST_F(LanEditSave, OnlyAProtocolChangeDuringATalkAsksFirst) {
  Row r = fresh();
  EXPECT_FALSE(ZQModifyLocalDeviceSaver::checkIsVoiceIntercomOpenWithDevice(*device, r));
  device->setIsOpenVoiceIntercom(true);
  EXPECT_FALSE(ZQModifyLocalDeviceSaver::checkIsVoiceIntercomOpenWithDevice(*device, r));
  r->sdkTypeProtocol = "SDK2";
  EXPECT_TRUE(ZQModifyLocalDeviceSaver::checkIsVoiceIntercomOpenWithDevice(*device, r));
}

}  // namespace
