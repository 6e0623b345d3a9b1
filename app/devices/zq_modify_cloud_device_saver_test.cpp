/*
 * Runs whole saves of a cloud device's edit form against fakes and compares the order of their
 * side effects. SetUp fills the services with lambdas that log lines to `calls`, so one list shows
 * what ran, in what order, and what did not run. A rename interrupts the save: its two handlers
 * are parked in `onError` and `onSuccess`, and the test calls one to let the flow go on. `stored`,
 * `detected`, `loginResult` and `reloadResult` are the fakes' answers and have to be set before
 * the save starts. Toasts are recorded by the presenter and checked apart from `calls`.
 */
#include "app/devices/zq_modify_cloud_device_saver.h"

#include <gtest/gtest.h>

#include "app/devices/zq_modify_local_device_saver.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "platform/foundation/notification_center.h"

namespace {

using Device = ZQModifyCloudDeviceSaver::Device;
using Handler = ZQModifyCloudDeviceSaver::Handler;

// The cloud, the device manager and the stores as lines; both queues run
// inline; a rename's reply is held until `answer`.
class CloudEditSave : public testing::Test {
 protected:
  void SetUp() override {
    setQMTKPresenter(nullptr);
    // If the current presenter were of another type, the cast would give null, and the toast
    // checks dereference it without a test.
    presenter = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter());
    token = platform::NotificationCenter::defaultCenter().addObserver(
        zqnotice::kEventModifyDevice, [this](const platform::Notification &n) {
          // The id is logged when there is one, so a bare "post" in an expected list also proves
          // that the notification carried no device id.
          const auto id = n.userInfo.value(zqnotice::kKeyLoginDeviceId);
          calls.push_back(id.isNull() ? "post" : "post " + id.asString());
        });
    ZQModifyLocalDeviceNeighbours n;
    n.updateLiveAutoFavorites = [this](int32_t t, const std::string &) {
      calls.push_back("live favourites " + std::to_string(t));
    };
    n.updateRecordTempFavorites = [this](int32_t t, const std::string &) {
      calls.push_back("record favourites " + std::to_string(t));
    };
    n.renameTalkBar = [this](const Device &, const std::string &name) {
      calls.push_back("talk bar " + name);
    };
    ZQModifyLocalDeviceNeighbours::install(n);

    // Logs the request and keeps both handlers instead of calling them, so a test can look at the
    // device before the reply as well as after it. A second rename overwrites the parked pair.
    auto hold = [this](const std::string &line, Handler e, Handler ok) {
      calls.push_back(line);
      onError = std::move(e);
      onSuccess = std::move(ok);
    };
    s.renameOwn = [hold](const std::string &sn, const std::string &jq, const std::string &name,
                         Handler e, Handler ok) {
      hold("rename own " + sn + " " + jq + " " + name, std::move(e), std::move(ok));
    };
    s.renameUserShare = [hold](const std::string &jq, const std::string &name, Handler e,
                               Handler ok) {
      hold("rename user share " + jq + " " + name, std::move(e), std::move(ok));
    };
    s.renameFuncShare = [hold](const std::string &jq, const std::string &name, int32_t ch,
                               Handler e, Handler ok) {
      hold("rename channel share " + jq + " " + name + " " + std::to_string(ch), std::move(e),
           std::move(ok));
    };
    s.renameQuickAdd = [hold](const ZQCloudDeviceInfoBean &r, const std::string &name, Handler e,
                              Handler ok) {
      hold("rename quick add " + r.serialNumber + " " + name, std::move(e), std::move(ok));
    };
    s.logout = [this](const Device &, ZQError &) { calls.push_back("logout"); };
    s.loginQuickAdd = [this](const Device &d, ZQError &e) {
      // The user name is read from the device when the login runs, so "login root" proves that the
      // new account was on the row by then.
      calls.push_back("login " + d->cloudDeviceInfo()->deviceUserName);
      e = loginResult;
    };
    s.markUsing = [this](const Device &) { calls.push_back("mark using"); };
    s.reload = [this](const Device &, std::function<void(int32_t)> done) {
      // Logged before the swap below, so the line names the protocol this reload began under. The
      // swap happens once, because its text is cleared; a further reload finds `stored` settled.
      calls.push_back("reload under " + stored);
      // What another save stored meanwhile.
      if (!storedDuringReload.empty()) stored = storedDuringReload, storedDuringReload.clear();
      done(reloadResult);
    };
    s.detect = [this](const Device &d) {
      calls.push_back("detect");
      d->setSdkType(detected);
    };
    // Reads and writes share `stored`, so a protocol written during a save is what the later steps
    // of that save read back.
    s.readProtocol = [this](const ZQDeviceInfoBean &) { return stored; };
    s.writeProtocol = [this](const std::string &p, const ZQDeviceInfoBean &) {
      calls.push_back("store protocol " + p);
      stored = p;
    };
    s.writeStreams = [this](int32_t live, int32_t rec, const ZQDeviceInfoBean &) {
      calls.push_back("store streams " + std::to_string(live) + " " + std::to_string(rec));
    };
    s.saveQuickAddRow = [this](const std::shared_ptr<ZQCloudDeviceInfoBean> &r) {
      calls.push_back("quick-add row " + r->deviceName + " " + r->deviceUserName);
      return true;
    };
    s.updateChannels = [this](const Device &) { calls.push_back("channels"); };
    s.updateFavoritesNames = [this](const Device &) { calls.push_back("favourite names"); };
    s.chinaQuickAddHost = [] { return std::string("fast-cn.example"); };
    s.resetQuickAddLogin = [this](const std::string &host, bool china) {
      calls.push_back("reset " + host + (china ? " china" : " foreign"));
    };
    s.loginNoAccountCloud = [this](const std::string &host) {
      calls.push_back("region login " + host);
    };
    // Work runs inside the call that queues it. When a save returns, everything up to a held
    // rename has happened, and no test has to wait.
    s.background = [](std::function<void()> w) { w(); };
    s.main = [](std::function<void()> w) { w(); };
  }
  // The installed lambdas capture this fixture, so they must be replaced before it is destroyed or
  // a later call would reach a dead object.
  void TearDown() override { ZQModifyLocalDeviceNeighbours::install({}); }

  Device device(bool quick = false, int32_t dvrType = 0) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
    cloud->uid = "ann";
    cloud->serialNumber = "SN1";
    cloud->deviceJqName = "jq-SN1";
    cloud->deviceName = "Gate";
    cloud->DVRType = dvrType;
    cloud->sdkTypeProtocol = "Default";
    cloud->isFastAddDevice = quick;
    // The same host that `chinaQuickAddHost` returns; the test of error 16 therefore expects the
    // reset line to end in "china".
    cloud->serverDomain = "fast-cn.example";
    cloud->deviceUserName = "admin";
    cloud->dynamicPassword = "Secret2026";
    d->setCloudDeviceInfo(cloud);
    // The kind the device runs is separate from the row's chosen "Default". Choosing SDK3 thus
    // matches what already runs, while SDK2 does not, and the protocol cases depend on that
    // difference.
    d->setSdkType("SDK3");
    return d;
  }
  // A form equal to the device. Tests alter single fields of it, so whatever else a save then does
  // comes from that difference.
  ZQModifyCloudDeviceForm formOf(const Device &d) { return ZQModifyCloudDeviceRules::formOf(*d); }
  void save(const Device &d, const ZQModifyCloudDeviceForm &form) {
    // The saver is a temporary, gone before a held reply is answered, so the parked handlers have
    // to work without it.
    ZQModifyCloudDeviceSaver(s).saveModify(
        d, form, [this](const QMTKHttpResponse &) { calls.push_back("refused"); },
        [this] { calls.push_back("close"); });
  }
  std::vector<std::pair<std::string, int>> toasts() const {
    std::vector<std::pair<std::string, int>> out;
    for (const auto &c : presenter->calls())
      if (c.what == "toast") out.push_back({c.text, c.kind});
    return out;
  }
  static constexpr int kPlain = static_cast<int>(QMTKToastKind::Plain);
  static constexpr int kError = static_cast<int>(QMTKToastKind::Error);

  ZQModifyCloudDeviceServices s;
  std::vector<std::string> calls;
  Handler onError, onSuccess;
  std::string stored = "Default", storedDuringReload, detected = "SDK3";
  int32_t reloadResult = 0;
  ZQError loginResult;
  std::shared_ptr<QMTKRecordingPresenter> presenter;
  platform::ObserverToken token;
};

using Lines = std::vector<std::string>;

// The local steps run even for an untouched form: favourites, streams, channels, notification,
// close. The 4 and 3 are the form's default stream types. Comparing the full list is what proves
// that no request or login slipped in.
TEST_F(CloudEditSave, NothingChangedSendsNothingAndLogsNothingInAgain) {
  Device d = device();
  save(d, formOf(d));
  EXPECT_EQ(calls, (Lines{"live favourites 4", "record favourites 3", "store streams 4 3",
                          "channels", "post", "close"}));
  EXPECT_TRUE(toasts().empty());
}

// With the name unchanged there is no reply to wait for, so the save closes within the call, and
// the chosen 1 must reach the device as well as the store.
TEST_F(CloudEditSave, StreamsAloneAreStoredWithoutARequest) {
  Device d = device();
  ZQModifyCloudDeviceForm f = formOf(d);
  f.liveStreamType = 1;
  f.recordingStreamType = 1;
  save(d, f);
  EXPECT_EQ(calls, (Lines{"live favourites 1", "record favourites 1", "store streams 1 1",
                          "channels", "post", "close"}));
  EXPECT_EQ(d->recordingStreamType(), 1);
}

TEST_F(CloudEditSave, ARenameGoesToTheCloudByKindAndIsKeptOnlyAfterItsReply) {
  struct Case {
    const char *name;
    int kind;  // 0 own, 1 user share, 2 channel share, 3 quick add
    const char *request;
  } cases[] = {
      {"own", 0, "rename own SN1 jq-SN1 Porch"},
      {"user share", 1, "rename user share jq-SN1 Porch"},
      {"channel share", 2, "rename channel share jq-SN1 Porch 5"},
      {"quick add", 3, "rename quick add SN1 Porch"},
  };
  for (const Case &c : cases) {
    calls.clear();
    Device d = device(c.kind == 3);
    if (c.kind == 1 || c.kind == 2) {
      // `deviceShareType` 1 leads to the channel request and 0 to the user one. The channel id 5
      // is the number that ends "jq-SN1 Porch 5".
      auto share = std::make_shared<ZQShareDeviceInfoBean>();
      share->shareSourceShowName = "Gate";
      share->deviceShareType = c.kind == 2 ? 1 : 0;
      share->shareChlId = 5;
      d->setShareDeviceInfo(share);
    }
    ZQModifyCloudDeviceForm f = formOf(d);
    f.name = "Porch";
    save(d, f);
    // An assertion that stops the test, because without the expected request `onSuccess` would be
    // empty or left from the previous case. Up to here only the talk bar has the new name; the row
    // still says "Gate".
    ASSERT_EQ(calls, (Lines{"talk bar Porch", c.request})) << c.name;
    EXPECT_EQ(d->cloudDeviceInfo()->deviceName, "Gate") << c.name;
    onSuccess(QMTKHttpResponse{});
    EXPECT_EQ(d->getDeviceName(), "Porch") << c.name;
    EXPECT_EQ(d->cloudDeviceInfo()->deviceName, "Porch") << c.name;
    // Checked from the end backwards, since the lines before these three differ by kind: a
    // quick-add device also writes its row.
    EXPECT_EQ(calls.back(), "close") << c.name;
    EXPECT_EQ(calls[calls.size() - 2], "post") << c.name;
    EXPECT_EQ(calls[calls.size() - 3], "favourite names") << c.name;
    const bool rowSaved =
        std::find(calls.begin(), calls.end(), "quick-add row Porch admin") != calls.end();
    EXPECT_EQ(rowSaved, c.kind == 3) << c.name;
  }
}

// The recording type is changed too, to show that a refused rename drops the whole form: it stays
// 3, and no "close" follows "refused".
TEST_F(CloudEditSave, AFailedRenameOfAnOwnDeviceChangesNothingButTheTalkBar) {
  Device d = device();
  ZQModifyCloudDeviceForm f = formOf(d);
  f.name = "Porch";
  f.recordingStreamType = 1;
  save(d, f);
  QMTKHttpResponse failed;
  failed.status = 1;
  onError(failed);
  EXPECT_EQ(calls, (Lines{"talk bar Porch", "rename own SN1 jq-SN1 Porch", "refused"}));
  EXPECT_EQ(d->getDeviceName(), "Gate");
  EXPECT_EQ(d->recordingStreamType(), 3);
}

// Code 16 resets the quick-add login and logs the region in again, with neither "refused" nor
// "close". This reply sets no `info`, so the generic error text is expected; the second reply,
// status 2, shows its own text and resets nothing.
TEST_F(CloudEditSave, AQuickAddRenameRefusedAs16LogsTheRegionInAgain) {
  Device d = device(true);
  ZQModifyCloudDeviceForm f = formOf(d);
  f.name = "Porch";
  save(d, f);
  QMTKHttpResponse expired;
  expired.status = 1;
  expired.apiErrorCode = 16;
  onError(expired);
  EXPECT_EQ(calls, (Lines{"talk bar Porch", "rename quick add SN1 Porch",
                          "reset fast-cn.example china", "region login fast-cn.example"}));
  EXPECT_EQ(toasts(), (std::vector<std::pair<std::string, int>>{{"未知错误", kError}}));

  calls.clear();
  presenter->clear();
  // The refused rename left the device's name as it was, so the same form still differs from it
  // and a rename is sent again.
  save(d, f);
  QMTKHttpResponse offline;
  offline.status = 2;
  offline.info = "网络连接失败";
  onError(offline);
  EXPECT_EQ(calls, (Lines{"talk bar Porch", "rename quick add SN1 Porch"}));
  EXPECT_EQ(toasts(), (std::vector<std::pair<std::string, int>>{{"网络连接失败", kError}}));
}

// The list equals that of an own device: being quick-add does not by itself cause a row write,
// logout or login.
TEST_F(CloudEditSave, QuickAddCredentialsUnchangedStayLoggedIn) {
  Device d = device(true);
  save(d, formOf(d));
  EXPECT_EQ(calls, (Lines{"live favourites 4", "record favourites 3", "store streams 4 3",
                          "channels", "post", "close"}));
}

TEST_F(CloudEditSave, NewQuickAddCredentialsLogInAgainAndReportTheLogin) {
  // Code 34 is shown as the fixed mismatch text, not as its own "refused", while -1000 shows the
  // text it came with. In each case the save still posts and closes.
  struct Case {
    ZQError result;
    std::pair<std::string, int> toast;
  } cases[] = {
      {{0, ""}, {"保存成功！", kPlain}},
      {{34, "refused"}, {"用户名、密码不匹配", kError}},
      // A refusal of the login itself is never reported as saved.
      {{-1000, "连接设备失败"}, {"连接设备失败", kError}},
  };
  for (const Case &c : cases) {
    calls.clear();
    presenter->clear();
    loginResult = c.result;
    Device d = device(true);
    ZQModifyCloudDeviceForm f = formOf(d);
    f.account = "root";
    f.password = "Other2026";
    save(d, f);
    // The row is written with the new account before the logout and the login, so the login uses
    // what was just stored.
    EXPECT_EQ(calls, (Lines{"live favourites 4", "record favourites 3", "store streams 4 3",
                            "quick-add row Gate root", "logout", "login root", "post", "close"}))
        << c.result.code;
    EXPECT_EQ(d->cloudDeviceInfo()->dynamicPassword, "Other2026");
    EXPECT_EQ(toasts(), (std::vector<std::pair<std::string, int>>{c.toast})) << c.result.code;
  }
}

TEST_F(CloudEditSave, ProtocolChoicesLogInAgainOnlyWhereTheDeviceWouldChange) {
  struct Case {
    const char *name;
    const char *stored, *choice, *detected;
    bool loggedIn;
    Lines tail;
  } cases[] = {
      {"back to default, detected as stored",
       "SDK3",
       "Default",
       "SDK3",
       false,
       {"store protocol Default", "detect"}},
      {"stored default, device runs it", "Default", "SDK3", "", false, {"store protocol SDK3"}},
      {"a real change",
       "Default",
       "SDK2",
       "",
       true,
       {"store protocol SDK2", "logout", "mark using", "reload under SDK2"}},
  };
  // Traced by case: SDK3 to Default detects SDK3 again, so the login stays. Default to SDK3 is
  // what the device already runs, so only the store changes. Default to SDK2 differs from the
  // running SDK3, so the device is logged out and reloaded, with SDK2 stored first.
  for (const Case &c : cases) {
    calls.clear();
    presenter->clear();
    stored = c.stored;
    detected = c.detected;
    Device d = device(false, 1);
    // `loggedIn` is the state before the save, and the case that has it is the one expecting
    // "logout". The pointer is only a non-null marker, not an object.
    if (c.loggedIn) d->setUserId1(reinterpret_cast<void *>(0x1));
    ZQModifyCloudDeviceForm f = formOf(d);
    f.sdkTypeProtocol = c.choice;
    save(d, f);
    Lines want{"live favourites 4", "record favourites 3", "store streams 4 3"};
    want.insert(want.end(), c.tail.begin(), c.tail.end());
    want.insert(want.end(), {"post", "close"});
    EXPECT_EQ(calls, want) << c.name;
    EXPECT_EQ(d->cloudDeviceInfo()->sdkTypeProtocol, c.choice) << c.name;
    // A changed protocol shows the saved toast with or without a new login, unlike an untouched
    // form, which shows none.
    EXPECT_EQ(toasts(), (std::vector<std::pair<std::string, int>>{{"保存成功！", kPlain}}))
        << c.name;
  }
}

// The first reload starts under Default and finds SDK3 stored when it ends, so a second runs under
// SDK3. In the second half the result is 2, and one reload is the last although SDK2 was stored
// meanwhile.
TEST_F(CloudEditSave, AProtocolStoredDuringTheReloadWinsAndARunningLoginEndsIt) {
  Device d = device(false, 1);
  storedDuringReload = "SDK3";
  ZQModifyCloudDeviceSaver(s).loginDevice(d, "SDK2");
  EXPECT_EQ(calls, (Lines{"reload under Default", "reload under SDK3"}));

  calls.clear();
  reloadResult = 2;
  storedDuringReload = "SDK2";
  ZQModifyCloudDeviceSaver(s).loginDevice(d, "SDK3");
  EXPECT_EQ(calls, (Lines{"reload under SDK3"}));
}

// Unlike the saves above, whose "post" is bare, this path names the device in its notification,
// and that is the last line logged.
TEST_F(CloudEditSave, TheFisheyeSwitchPostsTheDeviceId) {
  Device d = device(false, 0);
  stored = "SDK2";
  bool done = false;
  ZQModifyCloudDeviceSaver(s).updateDeviceInfoForFisheye(d, {4, 3, "SDK3"}, [&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_EQ(calls.back(), "post " + d->deviceId());
  EXPECT_EQ(stored, "SDK3");
}

}  // namespace
