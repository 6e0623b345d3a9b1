/*
 * Drives ZQDeviceInfoManager against in-memory fakes and checks how it reads, replaces, shares and
 * drops device channels, and how devices log in and out. World wires the fakes, a user and the
 * channel stores into one manager. A test sets the fakes' answer fields, calls the manager, then
 * checks the calls the fakes recorded, the posted notices, the log lines and the device records.
 * Most tests walk a table of cases with a new World for each row, so counts start at zero. World
 * also sets the process-wide environment of ZQDeviceInfoBean, so device records are made after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/device_manager/zq_device_manager_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/system/zq_channel_info_manger.h"
#include "app/system/zq_in_vms_managers.h"

using namespace device_test;

namespace {

using Channels = ZQDeviceInfoManager::Channels;

// Builds a channel as a device reader would return it. The online flag goes into statusCode1, the
// status field of the SDK3 path, and the name is derived from the index, so index 2 gives "chl 2".
std::shared_ptr<ZQChannelInfoBean> channel(const std::string &deviceId, int index, bool ptz = false,
                                           bool online = true) {
  auto c = std::make_shared<ZQChannelInfoBean>();
  c->setDeviceId(deviceId);
  auto d = c->channelDetailInfo();
  d->setChannelIndex(index);
  d->setChannelName("chl " + std::to_string(index));
  d->setIsSupportPTZ(ptz);
  d->setStatusCode1(online ? 1 : 0);
  return c;
}

// Reduces a list to its channel indexes in list order, so a comparison with {1, 2, 4} checks the
// order as well as the members.
std::vector<int> indexes(const Channels &list) {
  std::vector<int> out;
  for (auto &c : list) out.push_back(c->channelDetailInfo()->channelIndex());
  return out;
}

// Plays the device side of the channel queries. Each call leaves a short tag in calls, and tags of
// one kind share a prefix, so a test can count one SDK path ("nvr3") or both together ("nvr"). The
// lock covers calls; the answer fields are plain values that a test sets before it calls the
// manager.
class FakeChannelFacade : public ZQDeviceChannelFacade {
 public:
  std::mutex m;
  std::vector<std::string> calls;
  bool ptz = false;
  // The indexes that both recorder queries return. Changing them between two queries makes a
  // channel vanish or appear.
  std::vector<int> recorderChannels = {1, 2, 3, 4};
  // A value other than 0 makes a recorder query fail: the code is left on the device record and no
  // channel is returned.
  int32_t recorderCode = 0;
  int32_t wifiError = 0;
  platform::Value wifiReply;
  void call(const std::string &s) {
    std::lock_guard<std::mutex> g(m);
    calls.push_back(s);
  }
  int count(const std::string &prefix) {
    std::lock_guard<std::mutex> g(m);
    int n = 0;
    // Searching backwards from position 0 can match at the start of the string only, so this is a
    // prefix test; the resulting bool adds 0 or 1.
    for (auto &c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }
  bool queryIPCPtzSupportSDK3(const std::shared_ptr<ZQDeviceInfoBean> &) override {
    call("ptz");
    return ptz;
  }
  void fill(Channels &out, const std::shared_ptr<ZQDeviceInfoBean> &d) { device_test_fill(out, d); }
  void device_test_fill(Channels &out, const std::shared_ptr<ZQDeviceInfoBean> &d) {
    // Written on success too, so a query that works clears a code left by an earlier step.
    d->setLastErrorCode(recorderCode);
    if (recorderCode != 0) return;
    // Odd indexes support PTZ: channels 1 and 3 do, 2 and 4 do not. Expected PTZ values in the
    // tests rest on this.
    for (int i : recorderChannels) out.push_back(channel(d->deviceId(), i, i % 2 == 1));
  }
  void queryChannerListSDK3(Channels &out, const std::shared_ptr<ZQDeviceInfoBean> &d) override {
    call("nvr3");
    fill(out, d);
  }
  void queryChannerList(Channels &out, const std::shared_ptr<ZQDeviceInfoBean> &d) override {
    call("nvr2");
    fill(out, d);
  }
  void queryEncodeFormatInfoSDK3(const std::shared_ptr<ZQChannelInfoBean> &c,
                                 const std::shared_ptr<ZQDeviceInfoBean> &) override {
    call("formats3");
    // One entry is enough to make the format array non-empty, which is how a test sees that
    // formats reached a channel.
    c->channelDetailInfo()->addEncodeFormat({0, 1, 1920, 1080});
  }
  void queryEncodeFormatInfo(const std::shared_ptr<ZQChannelInfoBean> &c,
                             const std::shared_ptr<ZQDeviceInfoBean> &) override {
    call("formats2");
    c->channelDetailInfo()->addEncodeFormat({0, 1, 1280, 720});
  }
  void logoutSDK3(const std::shared_ptr<ZQDeviceInfoBean> &d) override {
    call("logout3");
    // Dropping the handle lets a test tell from the record itself that the SDK3 session was ended.
    d->setUserId1(nullptr);
  }
  void getWiFiLinkStatusWithDeviceInfo(
      const std::shared_ptr<ZQDeviceInfoBean> &,
      std::function<void(int32_t, const platform::Value &)> done) override {
    call("wifi");
    // Answers before returning, so the signal is already on the record when the manager's own call
    // comes back.
    done(wifiError, wifiReply);
  }
};

// Plays the cloud. Callbacks run inside the call, so results are ready when the manager returns.
// For the three lookups a set error wins over the data, and data without a value stands for a
// reply that is not an array, which differs from an empty array.
class FakeHttpApi : public ZQHttpApi {
 public:
  std::mutex m;
  // Cloud channels: an error code, or a reply (nothing: data not an array).
  std::optional<int32_t> channelError;
  // Starts as an empty array, so a test that sets nothing gets a valid answer without channels.
  // The share and single-device data start without a value instead.
  std::optional<std::vector<ZQCloudChannelInfo>> channelData = std::vector<ZQCloudChannelInfo>{};
  std::optional<int32_t> shareError;
  std::optional<std::vector<ZQShareFuncTypeRecordInfoBean>> shareData;
  std::optional<int32_t> singleError;
  std::optional<std::vector<std::shared_ptr<ZQCloudDeviceInfoBean>>> singleData;
  std::vector<std::string> cancels;  // "owner jq chl account"
  std::vector<std::string> singleRequests;
  int channelRequests = 0, shareRequests = 0;

  void getChannelListWithDeviceSN(
      const std::string &, bool, bool, bool, ErrorHandler err,
      std::function<void(std::optional<std::vector<ZQCloudChannelInfo>>)> ok) override {
    // Counted before the answer is chosen, so failed requests count as well.
    ++channelRequests;
    if (channelError)
      err(*channelError);
    else
      ok(channelData);
  }
  void getShareInfoFuncPermissionTypeListWithDeviceName(
      const std::string &, ErrorHandler err,
      std::function<void(std::optional<std::vector<ZQShareFuncTypeRecordInfoBean>>)> ok) override {
    ++shareRequests;
    if (shareError)
      err(*shareError);
    else
      ok(shareData);
  }
  // Records one line per account and reports success. The error callback is not used, so a failing
  // withdrawal cannot be played with this fake.
  void cancelShareDeviceFuncPermissionTypeWithOwnerFlag(int32_t owner, const std::string &jq,
                                                        int32_t chl,
                                                        const std::vector<std::string> &accounts,
                                                        ErrorHandler,
                                                        std::function<void()> ok) override {
    std::lock_guard<std::mutex> g(m);
    for (auto &a : accounts)
      cancels.push_back(std::to_string(owner) + " " + jq + " " + std::to_string(chl) + " " + a);
    ok();
  }
  void getSingleDeviceInfoWithDeviceName(
      const std::string &jq, const std::string &server, ErrorHandler err,
      std::function<void(std::optional<std::vector<std::shared_ptr<ZQCloudDeviceInfoBean>>>)> ok)
      override {
    singleRequests.push_back(jq + "@" + server);
    if (singleError)
      err(*singleError);
    else
      ok(singleData);
  }
};

// Records what the manager asks of its side stores as "verb deviceId" strings. Nothing is kept
// beyond the strings, so later reads of channels have to come from the channel store in World.
class FakeChannelStores : public ZQChannelListStores {
 public:
  std::mutex m;
  std::vector<std::string> calls;
  void add(const std::string &s) {
    std::lock_guard<std::mutex> g(m);
    calls.push_back(s);
  }
  int count(const std::string &prefix) {
    std::lock_guard<std::mutex> g(m);
    int n = 0;
    for (auto &c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }
  void updateDeviceTimeZoneWithDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &d) override {
    add("zone " + d->deviceId());
  }
  void queryUpgradeInfoWithBean(const std::shared_ptr<ZQDeviceInfoBean> &d) override {
    add("upgrade " + d->deviceId());
  }
  void updateFavoritesChannelInfo(const std::shared_ptr<ZQDeviceInfoBean> &d) override {
    add("favourites " + d->deviceId());
  }
  void saveChannelInfo(const std::shared_ptr<ZQChannelInfoBean> &c) override {
    // The slash ends the device id, so counting "cache 7/" takes in channels of device 7 but not
    // those of a device 70.
    add("cache " + c->deviceId() + "/" + std::to_string(c->channelDetailInfo()->channelIndex()));
  }
  void delteNotIncloudDeviceChannelFile(const std::shared_ptr<ZQDeviceInfoBean> &d) override {
    add("thumbs " + d->deviceId());
  }
  std::string channelThumFilePath(const std::string &id, int32_t index) override {
    // Depends on its arguments alone, so a test can work out the expected path: device 4, index 1
    // gives /docs/CameraThumb/4/1.jpg.
    return "/docs/CameraThumb/" + id + "/" + std::to_string(index) + ".jpg";
  }
};

// Plays the quick-add login with two separate outcomes: result is what the call returns,
// recordCode is what it leaves on the device record. Setting them apart shows which of the two the
// manager reports.
class FakeQuickAdd : public ZQQuickAddDeviceModel {
 public:
  int32_t result = 0;
  int32_t recordCode = 0;
  int logins = 0, updates = 0;
  int32_t quickLoginCloudDevice(const std::shared_ptr<ZQDeviceInfoBean> &d) override {
    ++logins;
    d->setLastErrorCode(recordCode);
    // Only a successful login gives the record a handle. Its own address serves as a value that is
    // not null.
    if (result == 0) d->setUserId1(d.get());
    return result;
  }
  void updateQuickAddDeviceToCloudWithDevInfo(const std::shared_ptr<ZQDeviceInfoBean> &) override {
    ++updates;
  }
};

// Plays the platform reader. The org, chl and dev helpers stamp the platform field into the beans
// they build, so that field has to be set before they are called; otherwise the beans belong to no
// listed platform.
class FakeVms : public ZQVmsSDKLists {
 public:
  std::string platform;
  Orgs custom, orgs;
  std::vector<std::shared_ptr<ZQInVmsDeviceInfoBean>> devices;
  std::vector<std::shared_ptr<ZQInVmsChannelInfoBean>> channels;
  std::map<int32_t, std::vector<int32_t>> orgChannels;
  // One entry per device-list request, holding the type asked for. An empty vector proves that the
  // device list was not requested at all.
  std::vector<int32_t> askedTypes;
  Orgs inVmsCustomOrgByDeviceInfo(const Device &) override { return custom; }
  std::vector<std::shared_ptr<ZQInVmsDeviceInfoBean>> inVmsDeviceInfoListBydeviceInfo(
      const Device &, int32_t type) override {
    askedTypes.push_back(type);
    return devices;
  }
  Orgs inVmsOrganizationListBydeviceInfo(const Device &) override { return orgs; }
  std::vector<std::shared_ptr<ZQInVmsChannelInfoBean>> inVmsChannelInfoListBydeviceInfo(
      const Device &d) override {
    d->setLastErrorCode(0);
    return channels;
  }
  std::vector<int32_t> inVmscustomOrgChlIDsByDeviceInfo(const Device &, int32_t org) override {
    // Indexing the map adds an empty entry for an organisation it does not know, so such an
    // organisation answers with no channels.
    return orgChannels[org];
  }
  std::shared_ptr<ZQInVmsOrganizationBean> org(int32_t id, const std::string &name) {
    auto o = std::make_shared<ZQInVmsOrganizationBean>();
    o->setVmsDeviceId(platform);
    o->setOrgId(id);
    o->setOrgName(name);
    return o;
  }
  // Builds a platform channel whose values follow from its id: the parent device is 100 + id, so
  // channel 7 sits on device 107, and channel 7 alone supports PTZ.
  std::shared_ptr<ZQInVmsChannelInfoBean> chl(int32_t id, const std::string &name) {
    auto c = std::make_shared<ZQInVmsChannelInfoBean>();
    c->setVmsDeviceId(platform);
    c->setChlId(id);
    c->setChlName(name);
    c->setChlStat(1);
    c->setDevId(100 + id);
    c->setPermission(5);
    c->setIsSupportPTZ(id == 7);
    return c;
  }
  std::shared_ptr<ZQInVmsDeviceInfoBean> dev(int32_t id, const std::string &name) {
    auto d = std::make_shared<ZQInVmsDeviceInfoBean>();
    d->setVmsDeviceId(platform);
    d->setDevId(id);
    d->setDevName(name);
    return d;
  }
};

// A manager on fakes with channel readers installed. Background work runs
// inline unless `deferBackground`, then it waits in `deferred`.
struct World {
  ScratchStorage s;
  // Initialised from the member above it, so the two must keep this order.
  ZQAppStorage store{*s.defaults};
  ZQChannelInfoManger channels;
  std::shared_ptr<FakeLogin> login = std::make_shared<FakeLogin>();
  std::shared_ptr<FakeAlarms> alarms = std::make_shared<FakeAlarms>();
  std::shared_ptr<FakeStores> stores = std::make_shared<FakeStores>();
  std::shared_ptr<FakeChannelFacade> facade = std::make_shared<FakeChannelFacade>();
  std::shared_ptr<FakeHttpApi> api = std::make_shared<FakeHttpApi>();
  std::shared_ptr<FakeChannelStores> chStores = std::make_shared<FakeChannelStores>();
  std::shared_ptr<FakeQuickAdd> quick = std::make_shared<FakeQuickAdd>();
  std::shared_ptr<FakeVms> vms = std::make_shared<FakeVms>();
  ZQInVmsOrganizationInfoBeanManager vmsOrgs;
  ZQInVmsChannelInfoManager vmsChannels;
  // Holds the address of the channel manager, which is therefore declared first and destroyed
  // after it.
  ZQInVmsDeviceInfoManager vmsDevices{&vmsChannels};
  std::mutex m;
  std::vector<std::string> posted;
  std::vector<std::string> logs;
  bool deferBackground = false;
  std::deque<ZQDeviceManagerServices::Task> deferred;
  bool demoNeedsUpdate = false;
  int demoUpdates = 0;
  // Declared last so that it is destroyed first: the manager holds raw pointers to the stores
  // above and callbacks that use this object.
  std::unique_ptr<ZQDeviceInfoManager> mgr;

  // Prepares storage, user and services before the manager is built, because the services are
  // moved into it at the end. Pass withVms = false to leave the platform reader null. The
  // callbacks capture this, which stays valid because the mutex member keeps a World from being
  // copied or moved.
  explicit World(int64_t appModel = 0, bool withVms = true) {
    ZQDeviceInfoBean::Environment e;
    // The environment is shared by the whole process and points into this World. When several
    // Worlds live in one test, the newest one's store is in force.
    e.storage = &store;
    ZQDeviceInfoBean::setEnvironment(e);
    auto user = std::make_shared<ZQUserInfoBean>();
    // These values come back in expectations: the uid is filled into a fetched cloud record, and
    // the mail address is the account under which a received share is given up.
    user->uid = "u1";
    user->username = "me@example.test";
    user->password = "digest";
    store.writeUserInfo(user);
    // From here on s means the services, hiding the member of that name; the store was already
    // built from the member by then.
    ZQDeviceManagerServices s;
    s.runInBackground = [this](ZQDeviceManagerServices::Task t) {
      // The flag is read at each call, so a test may switch to deferring after the World has been
      // built.
      if (deferBackground)
        deferred.push_back(std::move(t));
      else
        t();
    };
    s.postOnMain = [this](const std::string &name, platform::UserInfo) {
      std::lock_guard<std::mutex> g(m);
      posted.push_back(name);
    };
    s.log = [this](const std::string &line) {
      std::lock_guard<std::mutex> g(m);
      logs.push_back(line);
    };
    s.appCloudHost = "cloud.example.test";
    // The single keep-alive host the manager may ask. A test uses another host to show that no
    // request is sent then.
    s.keepAliveServerAllowList = {"ka1.example.test"};
    s.appModel = appModel;
    s.login = login;
    s.alarms = alarms;
    s.stores = stores;
    s.channelServices.facade = facade;
    s.channelServices.httpApi = api;
    s.channelServices.stores = chStores;
    s.channelServices.quickAdd = quick;
    s.channelServices.channelStore = &channels;
    // Without this the platform service stays null, which is how a test plays a platform whose
    // facade is not there yet.
    if (withVms) s.channelServices.vms = vms;
    s.channelServices.vmsOrganizations = &vmsOrgs;
    s.channelServices.vmsDevices = &vmsDevices;
    s.channelServices.vmsChannels = &vmsChannels;
    s.channelServices.isUpdateDemoDevInfo = [this] { return demoNeedsUpdate; };
    s.channelServices.updateDemoDeviceInfo = [this] { ++demoUpdates; };
    mgr = std::make_unique<ZQDeviceInfoManager>(std::move(s));
  }
  // Removes the process-wide environment while the store it points to still exists.
  ~World() { ZQDeviceInfoBean::setEnvironment({}); }
  int postedCount(const std::string &name) {
    std::lock_guard<std::mutex> g(m);
    int n = 0;
    for (auto &p : posted) n += p == name;
    return n;
  }
  // Searches inside the lines, unlike postedCount, which wants the whole name to match. The texts
  // looked for must keep the manager's own spelling.
  bool logged(const std::string &needle) {
    std::lock_guard<std::mutex> g(m);
    for (auto &l : logs)
      if (l.find(needle) != std::string::npos) return true;
    return false;
  }
  // Runs the held-back tasks in the order they were queued. Tasks queued by a running task are run
  // too, since the loop goes on until the queue is empty.
  void runDeferred() {
    while (!deferred.empty()) {
      auto t = std::move(deferred.front());
      // Removed before it runs, so a task that appends to the queue does not disturb the entry
      // being handled.
      deferred.pop_front();
      t();
    }
  }
};

// Marks a record as logged in without a login. The SDK3 path is recognised by a pointer handle in
// userId1, for which the record's own address will do; any other type gets a number in userId.
std::shared_ptr<ZQDeviceInfoBean> loggedIn(std::shared_ptr<ZQDeviceInfoBean> d,
                                           const std::string &sdk = "SDK3") {
  d->setSdkType(sdk);
  if (sdk == "SDK3")
    d->setUserId1(d.get());
  else
    d->setUserId(7);
  return d;
}

// Turns the cloud camera record of the test support into a recorder. Both the numeric kind and the
// type name are set, as a cloud record carries the two.
std::shared_ptr<ZQDeviceInfoBean> cloudRecorder(int n) {
  auto d = cloudDevice(n);
  d->cloudDeviceInfo()->DVRType = 1;
  d->cloudDeviceInfo()->deviceType = "NVR";
  return d;
}

ZQShareFuncTypeRecordInfoBean sharesOf(const std::string &jq,
                                       std::vector<std::pair<int, std::string>> entries) {
  ZQShareFuncTypeRecordInfoBean r;
  r.deviceJqName = jq;
  for (auto &[chl, who] : entries) {
    ZQShareFuncTypeRecordDetailInfoBean e;
    e.channelIndex = chl;
    e.sharedMobile = "+86" + who;
    e.sharedEmail = who + "@example.test";
    r.shareFuncTypeRecordDetailInfos.push_back(e);
  }
  return r;
}

// A show record of a function share of `channel` (0: the whole device).
std::shared_ptr<ZQDeviceInfoBean> showRecord(int channel, const std::string &permission) {
  // The number differs per channel, so channels 1 and 3 become separate records 201 and 203. The
  // jq name set below is the same for all, which is what ties them to one control record.
  auto d = cloudRecorder(200 + channel);
  auto c = d->cloudDeviceInfo();
  c->deviceJqName = "shared-jq";
  c->deviceName = "shown " + std::to_string(channel);
  auto share = std::make_shared<ZQShareDeviceInfoBean>();
  // Type 2 shares the whole device, type 3 a single channel whose index is kept next to it.
  share->deviceShareType = channel == 0 ? 2 : 3;
  share->shareChlId = channel;
  share->permissionStr = permission;
  d->setShareDeviceInfo(share);
  return loggedIn(d);
}

}  // namespace

// The rows fix the choice: kind 0 with one channel is a camera, kind 0 with several is a recorder
// unless it is an access control device, and kind 1 is a recorder even with one channel. The SDK
// type then picks the reading path and a camera's index, 0 on SDK2 and 1 on SDK3.
TEST(DeviceChannels, QueryIsChosenByTheKindOfDevice) {
  struct Case {
    const char *name;
    int32_t dvrType;
    bool acs;
    int32_t ipChanNum;
    std::string sdk;
    bool ptz;
    // The facade tag expected for the query. "ipc" is no tag: it marks the SDK2 camera row, where
    // no count is checked.
    std::string wantQuery;
    std::vector<int> wantIndexes;
    bool wantPtzOfFirst;
  } cases[] = {
      {"SDK2 camera: index 0, PTZ", 0, false, 1, "SDK2", false, "ipc", {0}, true},
      {"SDK3 camera: index 1, PTZ from the device", 0, false, 1, "SDK3", true, "ptz", {1}, true},
      {"SDK3 camera without PTZ", 0, false, 1, "SDK3", false, "ptz", {1}, false},
      {"access control with four channels is a camera",
       0,
       true,
       4,
       "SDK3",
       false,
       "ptz",
       {1},
       false},
      {"kind 0 with four channels is a recorder",
       0,
       false,
       4,
       "SDK3",
       false,
       "nvr3",
       {1, 2, 3, 4},
       true},
      {"recorder with one channel is a recorder",
       1,
       false,
       1,
       "SDK3",
       false,
       "nvr3",
       {1, 2, 3, 4},
       true},
      {"SDK2 recorder", 1, false, 8, "SDK2", false, "nvr2", {1, 2, 3, 4}, true},
  };
  for (auto &c : cases) {
    World w;
    auto d = loggedIn(lanDevice(3), c.sdk);
    d->setDVRType(c.dvrType);
    d->setIsACSDevice(c.acs);
    d->setIPChanNum(c.ipChanNum);
    // False in the SDK2 camera row, whose channel is still expected to have PTZ, so there the
    // value cannot come from the device.
    w.facade->ptz = c.ptz;
    std::vector<int32_t> results;
    w.mgr->queryChannelListInSDK(d, [&](int32_t r) { results.push_back(r); });
    EXPECT_EQ(results, std::vector<int32_t>{0}) << c.name;
    if (c.wantQuery != "ipc") {
      EXPECT_EQ(w.facade->count(c.wantQuery), 1) << c.name;
    }
    // Stops the test on a mismatch, because the next line indexes the first entry.
    ASSERT_EQ(indexes(d->channelList()), c.wantIndexes) << c.name;
    EXPECT_EQ(d->channelList()[0]->channelDetailInfo()->isSupportPTZ(), c.wantPtzOfFirst) << c.name;
    // The shared channel store has to hold the same channels as the device record.
    EXPECT_EQ(indexes(w.channels.channelInfoListByDeviceId(d->deviceId())), c.wantIndexes)
        << c.name;
    EXPECT_EQ(w.postedCount(zqnotice::kEventDevicChannelUpdateSucceed), 1) << c.name;
    // Every channel's encode formats were read, on the path of the device.
    EXPECT_EQ(w.facade->count(c.sdk == "SDK3" ? "formats3" : "formats2"),
              static_cast<int>(c.wantIndexes.size()))
        << c.name;
  }
}

// The single channel of a camera is made up from the device record instead of being read from a
// list. Run on both SDK types, because the online state goes into a different status field on
// each.
TEST(DeviceChannels, CameraChannelDescribesTheDevice) {
  for (std::string sdk : {"SDK3", "SDK2"}) {
    World w;
    auto d = loggedIn(lanDevice(4), sdk);
    d->setIPChanNum(1);
    auto old = channel(d->deviceId(), 1);
    // One known format on the old channel. If the manager carries it over, the new channel has
    // exactly one entry and the facade sees no format query.
    old->channelDetailInfo()->addEncodeFormat({1, 2, 640, 480});
    d->setChannelList({old});
    auto list = w.mgr->queryIPCChannelListInSDK(d);
    ASSERT_EQ(list.size(), 1u);
    auto detail = list[0]->channelDetailInfo();
    EXPECT_EQ(detail->channelName(), d->getDeviceName());
    // The online state is written to the field of the current path, and the other field is
    // expected to stay 0.
    EXPECT_EQ(detail->statusCode1(), sdk == "SDK3" ? 1 : 0) << sdk;
    EXPECT_EQ(detail->statusCode(), sdk == "SDK3" ? 0 : 1) << sdk;
    EXPECT_EQ(detail->DVRType(), 0);
    EXPECT_EQ(detail->parentDeviceId(), d->getTempChannelParentDeviceId());
    EXPECT_EQ(detail->cameraThumFile(),
              "/docs/CameraThumb/4/" + std::to_string(detail->channelIndex()) + ".jpg");
    // Formats carried from the old channel: none read again.
    EXPECT_EQ(detail->encodeFormatInfoArray().size(), 1u);
    EXPECT_EQ(w.facade->count("formats"), 0);
    EXPECT_EQ(w.chStores->count("favourites 4"), 1);
    EXPECT_EQ(d->lastErrorCode(), 0);
  }
}

// A camera query without a handle must not wipe the code of the failed login, which still explains
// why the device is offline, nor replace the list on show. No success notice may go out either.
TEST(DeviceChannels, CameraNotLoggedInKeepsItsCodeAndItsList) {
  World w;
  auto d = lanDevice(5);
  d->setSdkType("SDK3");
  d->setIPChanNum(1);
  d->setLastErrorCode(11211);  // its failed login
  auto old = channel(d->deviceId(), 1);
  d->setChannelList({old});
  // No callback is given here, so this also covers a caller that does not want the result.
  w.mgr->queryChannelListInSDK(d, {});
  EXPECT_EQ(d->lastErrorCode(), 11211);
  EXPECT_FALSE(d->isQueryChlSuc());
  ASSERT_EQ(d->channelList().size(), 1u);
  // Compares pointers: the very same channel object has to stay, not an equal copy.
  EXPECT_EQ(d->channelList()[0], old);
  EXPECT_TRUE(w.logged("[update channel failed]"));
  EXPECT_EQ(w.postedCount(zqnotice::kEventDevicChannelUpdateSucceed), 0);
}

// The callback reports 0 even though the query failed. The failure shows in isQueryChlSuc, and for
// the missing platform reader in lastErrorCode as -1, while the record and the store keep the old
// channel.
TEST(DeviceChannels, FailedQueriesKeepTheOldChannels) {
  struct Case {
    const char *name;
    int32_t dvrType;
  } cases[] = {{"recorder refuses", 1}, {"platform facade not yet there", 2}};
  for (auto &c : cases) {
    World w(0, /*withVms=*/false);
    auto d = loggedIn(lanDevice(6));
    d->setDVRType(c.dvrType);
    if (c.dvrType == 2) d->setUserId2(d.get());
    // Affects the recorder row alone. The platform row never gets to the recorder queries, since
    // its reader is null.
    w.facade->recorderCode = 7;
    auto old = channel(d->deviceId(), 2);
    d->setChannelList({old});
    w.channels.addChannelInfoList({old});
    std::vector<int32_t> results;
    w.mgr->queryChannelListInSDK(d, [&](int32_t r) { results.push_back(r); });
    EXPECT_EQ(results, std::vector<int32_t>{0}) << c.name;
    EXPECT_FALSE(d->isQueryChlSuc()) << c.name;
    if (c.dvrType == 2) {
      EXPECT_EQ(d->lastErrorCode(), -1);
    }
    EXPECT_EQ(d->channelList(), Channels{old}) << c.name;
    EXPECT_EQ(w.channels.channelInfoListByDeviceId(d->deviceId()), Channels{old}) << c.name;
  }
}

// Each refresh builds new channel objects. What the device reports wins over local edits, so the
// name returns to "chl 2", while the firmware version set on the old object moves to the new one.
TEST(DeviceChannels, RefreshReplacesTheGenerationAndKeepsOnlyTheUpgradeState) {
  World w;
  auto d = loggedIn(lanDevice(7));
  d->setDVRType(1);
  w.mgr->queryChannelListInSDK(d, {});
  // This copy of the list keeps the old objects alive, so the later pointer comparison is between
  // two living objects.
  auto first = d->channelList();
  ASSERT_EQ(first.size(), 4u);
  first[1]->channelDetailInfo()->upgradeInfo()->setFirmwareVersion("v2");
  first[1]->channelDetailInfo()->setChannelName("renamed here");
  w.mgr->queryChannelListInSDK(d, {});
  auto second = d->channelList();
  ASSERT_EQ(second.size(), 4u);
  EXPECT_NE(second[1], first[1]);
  EXPECT_EQ(second[1]->channelDetailInfo()->upgradeInfo()->firmwareVersion(), "v2");
  EXPECT_EQ(second[1]->channelDetailInfo()->channelName(), "chl 2");
  // The store holds one generation only.
  EXPECT_EQ(w.channels.channelInfoListByDeviceId(d->deviceId()), second);
  // Four channels written to the cache on each of two refreshes.
  EXPECT_EQ(w.chStores->count("cache 7/"), 8);
  EXPECT_EQ(w.chStores->count("thumbs 7"), 2);
  EXPECT_EQ(w.postedCount(zqnotice::kEventDevicChannelUpdateSucceed), 2);
  // LAN recorders have no cloud shares to look up.
  EXPECT_EQ(w.api->shareRequests, 0);
}

// When a channel the record used to have is missing from a new answer, the owner's shares of it
// are withdrawn, one per account. The app model chooses the account kind: mail addresses for 0,
// mobile numbers for 1.
TEST(DeviceChannels, VanishedRecorderChannelWithdrawsEveryShareOfIt) {
  struct Case {
    const char *name;
    int64_t appModel;
    std::vector<int> fresh;
    std::vector<std::string> wantCancels;
  } cases[] = {
      {"email accounts", 0, {1, 2, 4}, {"1 jq8 3 ann@example.test", "1 jq8 3 bob@example.test"}},
      {"mobile accounts", 1, {1, 2, 4}, {"1 jq8 3 +86ann", "1 jq8 3 +86bob"}},
      {"nothing vanished", 0, {1, 2, 3, 4}, {}},
      // A recorder that answers no channels has not lost them all.
      {"empty list withdraws nothing", 0, {}, {}},
  };
  for (auto &c : cases) {
    World w(c.appModel);
    auto d = loggedIn(cloudRecorder(8));
    // Three kinds of entry to tell apart: another device's share, shares of channel 3, and carl's
    // share of channel 1, which is still there. When 3 vanishes, only ann and bob are withdrawn.
    w.api->shareData = std::vector<ZQShareFuncTypeRecordInfoBean>{
        sharesOf("other", {{3, "eve"}}), sharesOf("jq8", {{3, "ann"}, {1, "carl"}, {3, "bob"}})};
    // The first query sets the list {1, 2, 3, 4} to compare with; without it nothing could count
    // as vanished.
    w.mgr->queryChannelListInSDK(d, {});
    w.facade->recorderChannels = c.fresh;
    w.mgr->queryChannelListInSDK(d, {});
    EXPECT_EQ(w.api->cancels, c.wantCancels) << c.name;
    // Holds for the empty answer as well: the query succeeded, so the record's list becomes empty
    // even though no share is withdrawn.
    EXPECT_EQ(indexes(d->channelList()), c.fresh) << c.name;
  }
}

// Channels 2 and 4 vanish in each row, so the share lookup does run. Without a usable record for
// this device no account is known, and nothing may be withdrawn.
TEST(DeviceChannels, ShareRecordLookupFailuresWithdrawNothing) {
  struct Case {
    const char *name;
    std::optional<int32_t> error;
    std::optional<std::vector<ZQShareFuncTypeRecordInfoBean>> data;
    const char *wantLog;
  } cases[] = {
      {"request fails", 500, std::nullopt, "[requset Failed]"},
      {"data not an array", std::nullopt, std::nullopt, "[dataUnvaluable]"},
      {"no record of this device", std::nullopt,
       std::vector<ZQShareFuncTypeRecordInfoBean>{sharesOf("other", {{3, "eve"}})}, nullptr},
  };
  for (auto &c : cases) {
    World w;
    auto d = loggedIn(cloudRecorder(8));
    w.api->shareError = c.error;
    w.api->shareData = c.data;
    w.mgr->queryChannelListInSDK(d, {});
    // Channel 3 is at position 2 now and at position 1 after the refresh to {1, 3}. Finding its
    // version there shows that the state is matched by channel index and not by position.
    d->channelList()[2]->channelDetailInfo()->upgradeInfo()->setFirmwareVersion("v9");
    w.facade->recorderChannels = {1, 3};
    w.mgr->queryChannelListInSDK(d, {});
    EXPECT_TRUE(w.api->cancels.empty()) << c.name;
    if (c.wantLog) {
      EXPECT_TRUE(w.logged(c.wantLog)) << c.name;
    }
    // The upgrade state is carried whatever the cloud said.
    EXPECT_EQ(d->channelList()[1]->channelDetailInfo()->upgradeInfo()->firmwareVersion(), "v9")
        << c.name;
  }
}

// A show record gets copies of the recorder's channels under its own device id. The rows show that
// PTZ needs two things: the second field of the permission string is 1 and the recorder's channel
// supports it.
TEST(DeviceChannels, FunctionShareChannelsComeFromTheRecorderList) {
  struct Case {
    const char *name;
    int shared;
    std::string permission;
    std::vector<int> wantIndexes;
    bool wantPtzOfFirst;
  } cases[] = {
      // Channel 1 supports PTZ on the recorder (odd channels do).
      {"one channel, PTZ granted", 1, "1;1;0;0;0;0", {1}, true},
      {"one channel, PTZ not granted", 1, "1;0;0;0;0;0", {1}, false},
      {"channel without PTZ", 2, "1;1;0;0;0;0", {2}, false},
      {"whole device", 0, "1;1;0;0;0;0", {1, 2, 3, 4}, true},
  };
  for (auto &c : cases) {
    World w;
    auto show = showRecord(c.shared, c.permission);
    // The channels come in under the id "SN", so finding the show record's id on the result proves
    // that it was rewritten.
    auto list = w.mgr->creatFuncShareChannlWithShowInfo(
        show, {channel("SN", 1, true), channel("SN", 2, false), channel("SN", 3, true, false),
               channel("SN", 4, false)});
    ASSERT_EQ(indexes(list), c.wantIndexes) << c.name;
    auto first = list[0];
    EXPECT_EQ(first->deviceId(), show->deviceId()) << c.name;
    EXPECT_EQ(first->channelDetailInfo()->parentDeviceId(), show->deviceId()) << c.name;
    EXPECT_TRUE(first->isFuncShareChlInfo()) << c.name;
    EXPECT_EQ(first->funcSharePermission(), c.permission) << c.name;
    EXPECT_EQ(first->channelDetailInfo()->isSupportPTZ(), c.wantPtzOfFirst) << c.name;
    // A single shared channel takes the name of its show record. A share of the whole device is
    // excluded here, as it has no one channel to name.
    if (c.shared != 0) {
      EXPECT_EQ(first->channelDetailInfo()->channelName(), show->getDeviceName()) << c.name;
      EXPECT_FALSE(show->shareDeviceInfo()->isFuncShareChlOffline) << c.name;
    }
  }
  World w;
  // Here the shared channel is on the recorder but offline, so it is the share itself that has to
  // be marked offline.
  auto show = showRecord(3, "1;0;0;0;0;0");
  w.mgr->creatFuncShareChannlWithShowInfo(show, {channel("SN", 3, false, false)});
  EXPECT_TRUE(show->shareDeviceInfo()->isFuncShareChlOffline);
}

// The receiving side of a share: when the recorder no longer has the shared channel, the user
// gives up the share, with owner flag 0 and the user's own mail address as the account. An empty
// answer is no proof of loss and gives up nothing.
TEST(DeviceChannels, SharedChannelTheRecorderLostIsGivenUp) {
  struct Case {
    const char *name;
    std::vector<int> recorder;
    std::vector<std::string> wantCancels;
  } cases[] = {
      {"channel 5 gone", {1, 2, 3}, {"0 shared-jq 5 me@example.test"}},
      {"channel 5 there", {1, 5}, {}},
      {"empty list says nothing", {}, {}},
  };
  for (auto &c : cases) {
    World w;
    auto show = showRecord(5, "1;0;0;0;0;0");
    // Stands for the channel shown before the refresh. It goes into the record and the store,
    // because the two are expected to part ways when the channel is lost.
    auto previous = channel(show->deviceId(), 5);
    show->setChannelList({previous});
    w.channels.addChannelInfoList({previous});
    w.facade->recorderChannels = c.recorder;
    w.mgr->addOrUpdateChannelListWithDeviceInfo(show, {});
    EXPECT_EQ(w.api->cancels, c.wantCancels) << c.name;
    auto held = w.channels.channelInfoListByDeviceId(show->deviceId());
    // True for the row where channel 5 is still there. The lost channel and the empty answer share
    // the other branch: both clear the store and leave the record as it was.
    if (c.wantCancels.empty() && !c.recorder.empty()) {
      ASSERT_EQ(held.size(), 1u) << c.name;
      // A refresh that finds the channel puts a new object in the store instead of keeping the old
      // one.
      EXPECT_NE(held[0], previous) << c.name;
    } else {
      // The store drops the lost channel; the record keeps what it showed.
      EXPECT_TRUE(held.empty()) << c.name;
      EXPECT_EQ(show->channelList(), Channels{previous}) << c.name;
    }
  }
}

// Two show records with the same jq name share one control record, which does the reading.
// Refreshing either of them has to fill both, each with its own channel and its own permissions.
TEST(DeviceChannels, ShowRecordsOfOneControlAreFilledTogether) {
  World w;
  auto a = showRecord(1, "1;0;0;0;0;0");
  auto b = showRecord(3, "1;1;0;0;0;0");
  auto control = w.mgr->getCurrentControlInfoWithShowInfo(a);
  ASSERT_EQ(w.mgr->getCurrentControlInfoWithShowInfo(b), control);
  // Only the first record is passed in; the checks on the second one show that it was filled along
  // with it.
  w.mgr->addOrUpdateChannelListWithDeviceInfo(a, {});
  EXPECT_EQ(indexes(a->channelList()), std::vector<int>{1});
  EXPECT_EQ(indexes(b->channelList()), std::vector<int>{3});
  EXPECT_TRUE(b->channelList()[0]->channelDetailInfo()->isSupportPTZ());
  EXPECT_EQ(w.channels.channelInfoListByDeviceId(b->deviceId()).size(), 1u);
  // The formats read for the recorder's channels reach the show records'
  // copies too.
  EXPECT_FALSE(b->channelList()[0]->channelDetailInfo()->encodeFormatInfoArray().empty());
  // The lock that covers the format update must be free again, or a later update would find it
  // held.
  EXPECT_FALSE(a->shareDeviceInfo()->updateEncodeFormatLock()->isLocked());
  EXPECT_EQ(w.chStores->count("upgrade"), 0);
  EXPECT_EQ(w.chStores->count("zone " + a->deviceId()), 1);
}

// The list comes from the cloud, not from the device. A failed request reports 1 and keeps the old
// list, while a reply without data counts as success and empties it.
TEST(DeviceChannels, CloudChannelListOfARecorder) {
  struct Case {
    const char *name;
    std::optional<int32_t> error;
    std::optional<std::vector<ZQCloudChannelInfo>> data;
    int32_t wantResult;
    std::vector<int> wantIndexes;  // {-1}: the old list stays
  } cases[] = {
      {"request fails", 404, std::nullopt, 1, {-1}},
      {"two channels",
       std::nullopt,
       std::vector<ZQCloudChannelInfo>{{2, "door", 1, 1}, {5, "yard", 0, 0}},
       0,
       {2, 5}},
      {"no data: empty list", std::nullopt, std::nullopt, 0, {}},
  };
  for (auto &c : cases) {
    World w;
    auto d = cloudRecorder(9);
    // The cloud record holds this switch as text, so it is the string "true" and not a bool.
    d->cloudDeviceInfo()->enableStoreChl = "true";
    d->setUserId1(d.get());  // a handle the offline path no longer uses
    d->setSdkType("SDK3");
    auto old = channel(d->deviceId(), 7);
    d->setChannelList({old});
    w.api->channelError = c.error;
    w.api->channelData = c.data;
    std::vector<int32_t> results;
    w.mgr->queryChannelListInCloud(d, [&](int32_t r) { results.push_back(r); });
    EXPECT_EQ(results, std::vector<int32_t>{c.wantResult}) << c.name;
    // An expected {-1} is a marker, not an index: the old list must still be there. The remaining
    // checks concern a replaced list, so the row ends here.
    if (c.wantIndexes == std::vector<int>{-1}) {
      EXPECT_EQ(d->channelList(), Channels{old}) << c.name;
      EXPECT_TRUE(w.logged("failed to update cloud storage channel information(404)")) << c.name;
      continue;
    }
    EXPECT_EQ(indexes(d->channelList()), c.wantIndexes) << c.name;
    if (c.data) {
      // The first entry was given as {2, "door", 1, 1}: index, name, cloud status and PTZ. The
      // checks below follow these fields, and the second entry has 0 for PTZ.
      auto first = d->channelList()[0];
      EXPECT_EQ(first->permission(), -1);
      EXPECT_EQ(first->channelDetailInfo()->statusCodeCloud(), 1);
      EXPECT_TRUE(first->channelDetailInfo()->isSupportPTZ());
      EXPECT_EQ(first->channelDetailInfo()->channelName(), "door");
      EXPECT_FALSE(d->channelList()[1]->channelDetailInfo()->isSupportPTZ());
      // The device still held an SDK3 handle from before, and it has to be logged out exactly once
      // when the list is taken from the cloud.
      EXPECT_EQ(w.facade->count("logout3"), 1) << c.name;
    }
  }
}

// Two queries, one login notice: the announcement belongs to the login, so refreshing the channels
// must not repeat it.
TEST(DeviceChannels, Sdk2HybridRecorderIsAnnouncedOnceWithItsChannels) {
  World w;
  auto d = loggedIn(lanDevice(10), "SDK2");
  d->setDVRType(1);
  d->setIsHNVRLoginSDK2(true);
  w.mgr->queryChannelListInSDK(d, {});
  w.mgr->queryChannelListInSDK(d, {});
  EXPECT_EQ(w.postedCount(zqnotice::kEventSdkDeviceLogin), 1);
}

TEST(DeviceChannels, WifiSignalOfACamera) {
  // Wraps a signal value in the shape of a device reply. The signal may be text or a number: "73"
  // has to be read as 73.
  auto reply = [](platform::Value signal) {
    platform::Value data;
    data["SignalOnPCT"] = std::move(signal);
    data["SSID"] = "home";
    platform::Value r;
    r["Data"] = data;
    return r;
  };
  platform::Value noData;
  noData["Other"] = 1;
  struct Case {
    const char *name;
    int32_t error;
    platform::Value reply;
    int32_t wantSignal;
  } cases[] = {
      {"answered", 0, reply("73"), 73},
      {"error", 5, reply(10), -1},
      {"no data", 0, noData, -1},
  };
  for (auto &c : cases) {
    World w;
    auto d = loggedIn(lanDevice(11));
    d->setIPChanNum(1);
    // Starts from -1, so a row that expects -1 shows that nothing was written. The error row still
    // carries a reply with signal 10, so using a reply despite its error would be noticed.
    d->setWiFiSignal(-1, "");
    w.facade->wifiError = c.error;
    w.facade->wifiReply = c.reply;
    w.mgr->addOrUpdateChannelListWithDeviceInfo(d, {});
    EXPECT_EQ(d->getWifiSignal(), c.wantSignal) << c.name;
    if (c.wantSignal > 0) {
      EXPECT_EQ(d->getWifiName(), "home");
    }
  }
}

// A refresh is skipped for a device that is not logged in and leaves just a log line. For a
// logged-in one it has to run the query and release the login lock at the end.
TEST(DeviceChannels, UpdateChannelListOnlyForLoggedInDevices) {
  World w;
  auto off = lanDevice(12);
  w.mgr->deviceInfoList.addObject(off);
  w.mgr->updateChannelListWithDeviceInfo(off);
  EXPECT_TRUE(w.logged("Refresh channel = > device not online"));
  EXPECT_EQ(w.facade->count("nvr"), 0);
  auto on = loggedIn(lanDevice(13));
  on->setDVRType(1);
  w.mgr->deviceInfoList.addObject(on);
  w.mgr->updateChannelListWithDeviceInfo(on);
  EXPECT_EQ(w.facade->count("nvr3"), 1);
  EXPECT_TRUE(w.logged("Update Channel loginUnlock => "));
  EXPECT_FALSE(on->loginLock.isLocked());
}

// ------------------------------------------------------- offline recorders

TEST(DeviceChannels, CloudRecorderReportedOfflineStillShowsItsCloudChannels) {
  World w;
  auto d = cloudRecorder(14);
  // The cloud already says the device is not alive, so the login ends with the offline code, yet
  // the channel list is still filled from the cloud.
  d->cloudDeviceInfo()->keepLivingState = "false";
  d->cloudDeviceInfo()->enableStoreChl = "true";
  w.api->channelData = std::vector<ZQCloudChannelInfo>{{1, "a", 1, 0}};
  ZQError e;
  w.mgr->loginSyncDevice(d, &e);
  EXPECT_EQ(e.code, ZQDeviceInfoManager::kDeviceOfflineCode);
  EXPECT_EQ(indexes(d->channelList()), std::vector<int>{1});
  EXPECT_FALSE(d->loginLock.isLocked());

  // A reload of it ends with the cloud's answer.
  World w2;
  auto r = cloudRecorder(15);
  r->cloudDeviceInfo()->enableStoreChl = "true";
  // This record is not reported offline; its login fails instead. The result is then the cloud's,
  // so the callback gets 0 despite the failed login.
  w2.login->code = 11211;
  w2.api->channelData = std::vector<ZQCloudChannelInfo>{{3, "c", 1, 0}};
  std::vector<int32_t> results;
  w2.mgr->reloadDeviceAndChannelList(r, true, [&](int32_t x) { results.push_back(x); });
  EXPECT_EQ(results, std::vector<int32_t>{0});
  EXPECT_EQ(indexes(r->channelList()), std::vector<int>{3});
  EXPECT_EQ(w2.postedCount(zqnotice::kEventReloadDeviceEnd), 1);
  EXPECT_FALSE(r->loginLock.isLocked());
  // The second reload fails on both sides, device and cloud, and the callback gets 1. The results
  // pile up in one vector, hence {0, 1} below.
  w2.api->channelError = 500;
  w2.mgr->reloadDeviceAndChannelList(r, true, [&](int32_t x) { results.push_back(x); });
  EXPECT_EQ(results, (std::vector<int32_t>{0, 1}));
  // A camera whose login fails is not asked of the cloud.
  World w3;
  // It has cloud channels switched on like the recorders, so what keeps the cloud from being asked
  // is that it is a camera.
  auto cam = cloudDevice(16);
  cam->cloudDeviceInfo()->enableStoreChl = "true";
  w3.login->code = 11211;
  w3.mgr->reloadDeviceAndChannelList(cam, false, [&](int32_t x) { results.push_back(x); });
  EXPECT_EQ(results.back(), 1);
  EXPECT_EQ(w3.api->channelRequests, 0);
}

// ------------------------------------------------------------ quick add

TEST(QuickLogins, QuickAddLoginByStateOfTheRecord) {
  // A cloud record marked for quick add, the common start of most rows. Each row then changes one
  // condition.
  auto quickDevice = [](int n) {
    auto d = cloudDevice(n);
    d->cloudDeviceInfo()->isFastAddDevice = true;
    return d;
  };
  struct Case {
    const char *name;
    // Builds the record inside the row's own World, because one row has to put it into that
    // manager's list first.
    std::function<std::shared_ptr<ZQDeviceInfoBean>(World &)> make;
    bool firstAdd;
    int32_t quickResult;
    int32_t wantCode;
    std::string wantMessage;
    bool wantChannels;
  } cases[] = {
      {"no cloud record", [](World &) { return lanDevice(1); }, true, 0, -1000, "未知错误", false},
      {"already listed, first add",
       [&](World &w) {
         auto d = quickDevice(2);
         w.mgr->deviceInfoList.addObject(d);
         return d;
       },
       true, 0, -1000, "设备已存在", false},
      {"busy",
       [&](World &) {
         auto d = quickDevice(3);
         // Held by the test and never released, so the login meets a busy record. The lock check
         // further down leaves this row out, since the lock must stay with its holder.
         d->loginLock.lock();
         return d;
       },
       true, 0, -1000, "未知错误", false},
      {"already logged in", [&](World &) { return loggedIn(quickDevice(4)); }, true, 0, -1000,
       "未知错误", false},
      {"no product, no keep-alive server",
       [&](World &) {
         auto d = quickDevice(5);
         d->cloudDeviceInfo()->keepLiveServerAddress.clear();
         return d;
       },
       true, 0, -1000, "连接失败", false},
      {"not a quick-add device", [](World &) { return cloudDevice(6); }, true, 0, -1000, "未知错误",
       false},
      {"refused", [&](World &) { return quickDevice(7); }, true, 31, 31, "", false},
      {"first add", [&](World &) { return quickDevice(8); }, true, 0, 0, "", true},
      {"not the first add", [&](World &) { return quickDevice(9); }, false, 0, 0, "", false},
  };
  for (auto &c : cases) {
    World w;
    auto d = c.make(w);
    w.quick->result = c.quickResult;
    ZQError e;
    w.mgr->loginSynAddQuickDevice(d, &e, c.firstAdd);
    EXPECT_EQ(e.code, c.wantCode) << c.name;
    // An empty expected message means that the message is not compared in that row.
    if (!c.wantMessage.empty()) {
      EXPECT_EQ(e.message, c.wantMessage) << c.name;
    }
    // Channels are read as part of a first add alone; a later quick-add login succeeds without
    // touching the list.
    EXPECT_EQ(!d->channelList().empty(), c.wantChannels) << c.name;
    if (std::string(c.name) != "busy") {
      EXPECT_FALSE(d->loginLock.isLocked()) << c.name;
    }
    if (c.wantCode == 0) {
      // Success also marks the device as in use and settles its SDK type.
      EXPECT_TRUE(d->isUsingDevice()) << c.name;
      EXPECT_EQ(d->sdkType(), "SDK3") << c.name;
    }
  }
}

// The record's code is more exact than the plain result, so it is the one reported: result 1 with
// code 40 gives 40. With code 0 the result 1 is passed on, which keeps the refusal visible.
TEST(QuickLogins, QuickAddThroughTheCloudLoginReportsTheRecordsCode) {
  struct Case {
    const char *name;
    int32_t result, recordCode, wantCode;
  } cases[] = {
      {"success", 0, 0, 0},
      {"refused with the record's code", 1, 40, 40},
      // A refusal never reads as success, also without a code in the record.
      {"refused without a code", 1, 0, 1},
  };
  for (auto &c : cases) {
    World w;
    auto d = cloudDevice(30);
    d->cloudDeviceInfo()->isFastAddDevice = true;
    w.quick->result = c.result;
    w.quick->recordCode = c.recordCode;
    ZQError e;
    w.mgr->loginCloudDevice(d, e, false);
    EXPECT_EQ(e.code, c.wantCode) << c.name;
    // The cloud is updated once in each row, after a refusal too.
    EXPECT_EQ(w.quick->updates, 1) << c.name;
    EXPECT_EQ(w.login->count("path"), 0) << c.name;
  }
}

// ------------------------------------------------------------------ demo

TEST(QuickLogins, DemoLogsInOnlyWhilePlaying) {
  // Playing live or playing a recording is reason enough to log a demo in, except that a CDN demo
  // needs the recording: its live picture alone brings no login. A demo that is already logged in
  // is left as it is.
  struct Case {
    const char *name;
    bool cdn, live, record, loggedIn;
    bool wantLogin;
  } cases[] = {
      {"plays live", false, true, false, false, true},
      {"plays a recording", false, false, true, false, true},
      {"plays nothing", false, false, false, false, false},
      {"already logged in", false, true, false, true, false},
      {"CDN demo plays live only", true, true, false, false, false},
      {"CDN demo plays a recording", true, false, true, false, true},
  };
  for (auto &c : cases) {
    World w;
    auto d = lanDevice(40, true);
    auto row = d->localDeviceInfo();
    row->isDemoSuppurtCdn = c.cdn;
    if (c.loggedIn) d->setUserId1(d.get());
    // Playing flags come from the demo channels registered in the store.
    auto ch = channel(d->deviceId(), 1);
    ch->channelDetailInfo()->setIsHasDemoPlayingLiveing(c.live);
    ch->channelDetailInfo()->setIsHasDemoPlayingRecord(c.record);
    // The channel's own address serves as a stream handle that is not null.
    ch->previewInfoBean()->setStreamHandle1(ch.get());
    // The playing state is looked up through the process-wide store, so this World's store is
    // installed for the call and taken out right after it, before the World goes away.
    ZQChannelInfoManger::setShareInstance(&w.channels);
    w.channels.addChannelInfoList({ch});
    w.mgr->loginDemo(d, false);
    ZQChannelInfoManger::setShareInstance(nullptr);
    EXPECT_EQ(w.login->count("path"), c.wantLogin ? 1 : 0) << c.name;
    // Leaves just the row that plays nothing. The log line explains why no login followed.
    if (!c.live && !c.record && !c.cdn) {
      EXPECT_TRUE(w.logged("demo is NOT playing")) << c.name;
    }
  }
}

// Walks the four combinations; the update runs in the one where it is both due and asked for.
TEST(QuickLogins, DemoDataIsRefreshedOnlyWhenAskedAndDue) {
  for (bool due : {false, true})
    for (bool ask : {false, true}) {
      World w;
      w.demoNeedsUpdate = due;
      w.mgr->loginDemo(lanDevice(41, true), ask);
      EXPECT_EQ(w.demoUpdates, due && ask ? 1 : 0) << due << ask;
    }
}

TEST(QuickLogins, ForcedDemoLoginReturnsBeforeItStarts) {
  World w;
  // Holds the queued work back, so the state between the call and the start of the login can be
  // checked. Run inline, the login would be over before the call returned.
  w.deferBackground = true;
  auto d = lanDevice(42, true);
  w.mgr->loginDemoForced(d);
  EXPECT_EQ(w.login->count("path"), 0);
  EXPECT_FALSE(d->isDeviceSDKLoggedIn());
  w.runDeferred();
  EXPECT_EQ(w.login->count("path"), 1);
  EXPECT_TRUE(d->isDeviceSDKLoggedIn());
}

// The same two demos in both orders, because the walk through the list stops early. With the idle
// one first, the playing one is not reached; with the playing one first, it is logged in.
TEST(QuickLogins, DemoKeepAliveStepStopsAtAPlayingOneThatIsLoggedIn) {
  for (bool idleFirst : {true, false}) {
    World w;
    ZQChannelInfoManger::setShareInstance(&w.channels);
    auto idle = lanDevice(43, true);
    idle->setUserId1(idle.get());
    auto playing = lanDevice(44, true);
    auto ch = channel(playing->deviceId(), 1);
    ch->channelDetailInfo()->setIsHasDemoPlayingLiveing(true);
    ch->previewInfoBean()->setStreamHandle1(ch.get());
    w.channels.addChannelInfoList({ch});
    // An ordinary device at the front of the list: the walk has to pass it and still get to the
    // demos.
    w.mgr->deviceInfoList.addObject(lanDevice(45));
    w.mgr->deviceInfoList.addObject(idleFirst ? idle : playing);
    w.mgr->deviceInfoList.addObject(idleFirst ? playing : idle);
    w.mgr->logoutDemoDeviceOrLogin();
    ZQChannelInfoManger::setShareInstance(nullptr);
    // An idle logged-in demo ends the walk: one after it is not looked at.
    EXPECT_EQ(w.login->count("path SDK2 44"), idleFirst ? 0 : 1) << idleFirst;
    EXPECT_EQ(w.login->count("path SDK2 43"), 0) << idleFirst;
  }
}

// ------------------------------------------- what the screens are to play

TEST(QuickLogins, PlayingChannelsLogTheirDevicesIn) {
  World w;
  auto a = lanDevice(50);
  auto b = lanDevice(51);
  auto on = loggedIn(lanDevice(52));
  for (auto &d : {a, b, on}) w.mgr->deviceInfoList.addObject(d);
  // Traced through the list: 50 is logged in, its second channel and 52 need nothing, and "gone"
  // matches no device in the list.
  w.mgr->loginPlayingChannelList(
      {channel("50", 1), channel("50", 2), channel("52", 1), channel("gone", 1), channel("51", 1)});
  // The first channel of 50 logged it in (the queue runs inline here), so
  // its second finds it logged in; 52 is logged in; the walk stops at the
  // deleted device, so 51 stays out.
  EXPECT_EQ(w.login->count("path SDK2 50"), 1);
  EXPECT_EQ(w.login->count("path SDK2 51"), 0);
  EXPECT_EQ(w.login->count("path SDK2 52"), 0);

  // With the unknown device in first place the walk ends at once, and even a listed device that is
  // offline is not logged in.
  World w2;
  auto first = lanDevice(53);
  w2.mgr->deviceInfoList.addObject(first);
  w2.mgr->loginPlayingChannelList({channel("gone", 1), channel("53", 1)});
  EXPECT_TRUE(w2.login->calls.empty());
}

TEST(QuickLogins, ReloginOfDevicesInUseThatAreNotLoggedIn) {
  World w;
  auto lanOff = lanDevice(60);
  auto lanOn = loggedIn(lanDevice(61));
  auto cloudOff = cloudDevice(62);
  auto unused = lanDevice(63);
  for (auto &d : {lanOff, lanOn, cloudOff, unused}) w.mgr->deviceInfoList.addObject(d);
  // Marked with the cloud device first, so the expected order of logins cannot come from the order
  // of marking. Device 63 stays unmarked and must not be logged in.
  for (auto &d : {cloudOff, lanOff, lanOn}) w.mgr->markUsingDevice(d);
  w.mgr->reloginAllUsingDevice();
  ASSERT_EQ(w.login->calls.size(), 2u);
  // LAN devices first, then cloud devices.
  EXPECT_EQ(w.login->calls[0], "path SDK2 60");
  EXPECT_EQ(w.login->calls[1], "path SDK2 SN62");
}

// --------------------------------------------------- one cloud device again

TEST(QuickLogins, OneCloudDeviceIsFetchedMergedAndReloaded) {
  // The uid is left empty, as the reply does not carry it; the manager has to fill in "u1" when it
  // merges the record.
  auto freshRecord = [] {
    auto c = cloudRecord(70);
    c->uid = "";
    c->deviceName = "renamed";
    return c;
  };
  struct Case {
    const char *name;
    std::string server;
    std::optional<int32_t> error;
    std::optional<std::vector<std::shared_ptr<ZQCloudDeviceInfoBean>>> data;
    int32_t wantResult;
    int wantRequests;
  } cases[] = {
      {"server off the allow-list", "evil.example.test", std::nullopt, std::nullopt, 1, 0},
      {"request fails", "ka1.example.test", 500, std::nullopt, 1, 1},
      {"data not an array", "ka1.example.test", std::nullopt, std::nullopt, 1, 1},
      {"empty", "ka1.example.test", std::nullopt,
       std::vector<std::shared_ptr<ZQCloudDeviceInfoBean>>{}, 1, 1},
      {"merged and reloaded", "ka1.example.test", std::nullopt,
       std::vector<std::shared_ptr<ZQCloudDeviceInfoBean>>{freshRecord()}, 0, 1},
  };
  for (auto &c : cases) {
    World w;
    auto d = cloudDevice(70);
    d->cloudDeviceInfo()->keepLiveServerAddress = c.server;
    // The record has to be in the list beforehand, so that the fetched data has something to merge
    // into.
    w.mgr->addOrUpdateCloudDeviceInfo(d);
    w.api->singleError = c.error;
    w.api->singleData = c.data;
    std::vector<int32_t> results;
    w.mgr->updateDeviceInfoAndChannelList(d, true, [&](int32_t r) { results.push_back(r); });
    EXPECT_EQ(results, std::vector<int32_t>{c.wantResult}) << c.name;
    EXPECT_EQ(static_cast<int>(w.api->singleRequests.size()), c.wantRequests) << c.name;
    // Still one entry: the fetched record must update the known device and not be added as a
    // second one.
    EXPECT_EQ(w.mgr->deviceInfoList.count(), 1) << c.name;
    if (c.wantResult != 0) {
      EXPECT_EQ(w.login->calls.size(), 0u) << c.name;
      continue;
    }
    EXPECT_EQ(w.api->singleRequests[0], "jq70@ka1.example.test");
    auto held = w.mgr->deviceInfoList.objectAtIndex(0);
    // The same object is kept and changed in place, so others that hold the pointer see the new
    // name.
    EXPECT_EQ(held, d);
    EXPECT_EQ(d->cloudDeviceInfo()->deviceName, "renamed");
    EXPECT_EQ(d->cloudDeviceInfo()->uid, "u1");
    EXPECT_GT(d->cloudDeviceInfo()->lastRunTime, 0);
    EXPECT_TRUE(d->isDeviceSDKLoggedIn());
    // Never notified, whatever the caller asked.
    EXPECT_EQ(w.postedCount(zqnotice::kEventReloadDeviceEnd), 0);
  }
}

// ------------------------------------------------------------- platforms

TEST(DeviceChannels, PlatformWithCustomOrganisationsListsEachChannelOnce) {
  World w;
  auto p = loggedIn(lanDevice(80));
  p->setDVRType(2);
  p->setUserId2(p.get());
  auto &v = *w.vms;
  // Set before the helpers below are used, since they copy it into each bean.
  v.platform = p->deviceId();
  v.custom = {v.org(1, "root"), v.org(10, "east"), v.org(20, "west"), v.org(30, "north")};
  // Organisation 1 is the root and repeats what is below it. Leaving it aside, 7 is first met in
  // 10 and again in 20 and 30, and 8 is met in 20.
  v.orgChannels = {{1, {7, 8, 9}}, {10, {7}}, {20, {8, 7}}, {30, {7}}};
  v.channels = {v.chl(9, "nine"), v.chl(8, "eight"), v.chl(7, "seven")};
  v.devices = {v.dev(1, "box")};
  // Old platform lists: the organisations are replaced, the devices stay.
  w.vmsOrgs.addInVmsOrganization(v.org(99, "old"));
  w.vmsDevices.addInVmsDevice(v.dev(5, "old device"));
  w.mgr->queryChannelListInSDK(p, {});

  // Channel 9 is only in the root: not listed. 7 is listed once, under the
  // first organisation, and reachable twice more through its ring.
  auto held = w.vmsChannels.inVmsChannelInfoBeanListByVmsDeviceId(p->deviceId());
  ASSERT_EQ(held.size(), 2u);
  auto seven = w.vmsChannels.inVmsChannelInfoBeanByVmsDeviceId(p->deviceId(), 7);
  ASSERT_NE(seven, nullptr);
  EXPECT_EQ(seven->orgId(), 10);
  EXPECT_TRUE(seven->isCustomOrgChl());
  std::vector<int32_t> ringOrgs;
  for (auto &r : seven->allCustomOrgChlInfos()) ringOrgs.push_back(r->orgId());
  // Sorted because the order within the ring is not part of what is checked.
  std::sort(ringOrgs.begin(), ringOrgs.end());
  EXPECT_EQ(ringOrgs, (std::vector<int32_t>{20, 30}));
  EXPECT_EQ(w.vmsChannels.inVmsChannelInfoBeanByVmsDeviceId(p->deviceId(), 8)->orgId(), 20);
  // The four custom organisations, root included; the old organisation 99 is gone.
  EXPECT_EQ(w.vmsOrgs.inVmsOrganizationInfoBeanListByVmsDeviceId(p->deviceId()).size(), 4u);
  EXPECT_EQ(w.vmsDevices.inVmsdeviceInfoBeanListByVmsDeviceId(p->deviceId()).size(), 1u);
  // On this path the device list is not asked for, which is why the old device is still held and
  // the one the fake offers never shows up.
  EXPECT_TRUE(v.askedTypes.empty());

  // Neither the order the reader gave, 9, 8, 7, nor the order by name, which would put "eight"
  // before "seven".
  ASSERT_EQ(indexes(p->channelList()), (std::vector<int>{7, 8}));
  auto d = p->channelList()[0]->channelDetailInfo();
  EXPECT_FALSE(d->isIPC());
  EXPECT_EQ(d->DVRType(), 2);
  EXPECT_EQ(d->channelName(), "seven");
  EXPECT_EQ(d->statusCode(), 1);
  EXPECT_EQ(d->vmsDevId(), 107);
  EXPECT_TRUE(d->isSupportPTZ());
  EXPECT_EQ(p->channelList()[0]->permission(), 5);
  EXPECT_EQ(p->channelList()[0]->deviceId(), p->deviceId());
  // Platform channels are not written to the cache table.
  EXPECT_EQ(w.chStores->count("cache"), 0);
}

// Without custom organisations the three lists are asked for one by one, and an answer replaces
// the old list only if it has entries. An empty answer leaves the old organisation, device and
// channel in place.
TEST(DeviceChannels, PlatformWithoutCustomOrganisationsReplacesItsLists) {
  struct Case {
    const char *name;
    bool devices, orgs, channels;
  } cases[] = {
      {"everything answered", true, true, true},
      {"empty answers keep the old lists", false, false, false},
  };
  for (auto &c : cases) {
    World w;
    auto p = loggedIn(lanDevice(81));
    p->setDVRType(2);
    p->setUserId2(p.get());
    auto &v = *w.vms;
    v.platform = p->deviceId();
    // Given in reverse order of name, as the channels are, so that sorting makes a visible
    // difference.
    if (c.devices) v.devices = {v.dev(2, "b"), v.dev(1, "a")};
    if (c.orgs) v.orgs = {v.org(3, "org")};
    if (c.channels) v.channels = {v.chl(4, "d"), v.chl(3, "c")};
    w.vmsOrgs.addInVmsOrganization(v.org(99, "old"));
    w.vmsDevices.addInVmsDevice(v.dev(5, "old device"));
    w.vmsChannels.addInVmsChannel(v.chl(6, "old channel"));
    w.mgr->queryChannelListInSDK(p, {});
    EXPECT_EQ(v.askedTypes, std::vector<int32_t>{255}) << c.name;
    auto orgs = w.vmsOrgs.inVmsOrganizationInfoBeanListByVmsDeviceId(p->deviceId());
    auto devs = w.vmsDevices.inVmsdeviceInfoBeanListByVmsDeviceId(p->deviceId());
    auto chls = w.vmsChannels.inVmsChannelInfoBeanListByVmsDeviceId(p->deviceId());
    EXPECT_EQ(orgs.size(), 1u) << c.name;
    EXPECT_EQ(orgs[0]->orgId(), c.orgs ? 3 : 99) << c.name;
    ASSERT_EQ(devs.size(), c.devices ? 2u : 1u) << c.name;
    ASSERT_EQ(chls.size(), c.channels ? 2u : 1u) << c.name;
    if (c.channels) {
      // Sorted by name.
      EXPECT_EQ(chls[0]->chlName(), "c") << c.name;
      // The device record keeps the reader's order, "d" (4) before "c" (3), while the channel
      // store sorts by name.
      EXPECT_EQ(indexes(p->channelList()), (std::vector<int>{4, 3})) << c.name;
    } else {
      // The old channel 6 is still in the platform store, but the record's own list is not filled
      // from it.
      EXPECT_TRUE(p->channelList().empty()) << c.name;
    }
  }
}

// ------------------------------------------------- logout and keep-alive

TEST(DeviceLogout, ChannelsGoOfflineOnThePathsStatusField) {
  struct Case {
    const char *name;
    std::string sdk;
    int32_t unbindCode;
  } cases[] = {{"SDK3", "SDK3", 0}, {"SDK2", "SDK2", 0}, {"alarm unbind fails", "SDK2", 23}};
  for (auto &c : cases) {
    World w;
    auto d = loggedIn(lanDevice(90), c.sdk);
    auto ch = channel(d->deviceId(), 1);
    // Both status fields start at 1, so afterwards the one that dropped to 0 shows which path was
    // used and the other shows that it was left alone.
    ch->channelDetailInfo()->setStatusCode(1);
    ch->channelDetailInfo()->setStatusCode1(1);
    w.channels.addChannelInfoList({ch});
    // Code 23 in the last row must reach the caller through the error, although the logout itself
    // is still carried out.
    d->setLastErrorCode(c.unbindCode);  // what the unbinding left
    ZQError e;
    w.mgr->syLogoutDevice(d, &e);
    EXPECT_EQ(ch->channelDetailInfo()->statusCode1(), c.sdk == "SDK3" ? 0 : 1) << c.name;
    EXPECT_EQ(ch->channelDetailInfo()->statusCode(), c.sdk == "SDK3" ? 1 : 0) << c.name;
    EXPECT_FALSE(d->isDeviceSDKLoggedIn()) << c.name;
    EXPECT_EQ(e.code, c.unbindCode) << c.name;
    if (c.unbindCode != 0) {
      EXPECT_FALSE(e.message.empty()) << c.name;
      EXPECT_TRUE(w.logged("Unbind device alarm failed => ErrorCode : 23")) << c.name;
    }
  }
}

// The SDK type changes while the SDK3 handle is still on the record. Logging out by the new type
// alone would leave that session open, so the test wants the SDK3 logout and a null handle.
TEST(DeviceLogout, ShowRecordSwitchedToSdk2DropsItsSdk3Handle) {
  World w;
  auto show = showRecord(1, "1;0;0;0;0;0");
  w.mgr->getCurrentControlInfoWithShowInfo(show);
  show->setSdkType("SDK2");
  ZQError e;
  w.mgr->logOutFuncShareDeviceWithDevice(show, &e);
  EXPECT_EQ(w.facade->count("logout3"), 1);
  EXPECT_EQ(show->userId1(), nullptr);
}

// A long list puts the manager into its plentiful mode, where a reload logs in only devices that
// push alarms or are in use. A recorder with cloud channels is not logged in, but its list is
// fetched from the cloud.
TEST(DeviceLogout, LargeListReloadsOnlyWhatIsInUseOrPushesAlarms) {
  struct Case {
    const char *name;
    bool pushOn, inUse, cloudRecorder;
    int wantLogins, wantCloudQueries;
  } cases[] = {
      {"pushes alarms", true, false, false, 1, 0},
      {"in use", false, true, false, 1, 0},
      {"recorder with cloud channels", false, false, true, 0, 1},
      {"anything else", false, false, false, 0, 0},
  };
  for (auto &c : cases) {
    World w;
    for (int i = 0; i < 65; ++i) w.mgr->deviceInfoList.addObject(lanDevice(1000 + i));
    // The rows mean nothing outside this mode, so the test stops here if 65 devices are not enough
    // to reach it.
    ASSERT_TRUE(w.mgr->isPlentifulModel());
    std::shared_ptr<ZQDeviceInfoBean> d = c.cloudRecorder ? cloudRecorder(91) : cloudDevice(91);
    // Switched on in each row. The plain camera still causes no cloud query, so being a recorder
    // is what counts.
    d->cloudDeviceInfo()->enableStoreChl = "true";
    w.mgr->deviceInfoList.addObject(d);
    if (c.inUse) w.mgr->markUsingDevice(d);
    platform::Value::Dict push;
    // Push settings are keyed by the device's own unique id and kept in the store; the manager
    // reads them from there.
    push[d->deviceOnlyId()] = c.pushOn;
    w.store.writePushDictionary(push, false);
    w.mgr->reloadUsingDevice(d);
    EXPECT_EQ(w.login->count("path"), c.wantLogins) << c.name;
    EXPECT_EQ(w.api->channelRequests, c.wantCloudQueries) << c.name;
  }
}

TEST(QuickLogins, CommonLoginOfANewQuickAddDeviceStoresItsCloudRecord) {
  // Overrides the quick-add insert to record it under its own verb, which makes it distinct from
  // the normal insert.
  struct Stores : FakeStores {
    bool insertFastAddDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &d) override {
      add("fast " + d->deviceId());
      return true;
    }
  };
  World w;
  auto stores = std::make_shared<Stores>();
  // Builds a second manager with few services instead of using the one in World, which lends just
  // its fakes and the environment for the records.
  ZQDeviceManagerServices s;
  s.login = w.login;
  s.stores = stores;
  s.channelServices.quickAdd = w.quick;
  ZQDeviceInfoManager m(std::move(s));
  auto d = cloudDevice(95);
  d->cloudDeviceInfo()->isFastAddDevice = true;
  ZQError e;
  m.loginSyncDevice(d, &e, true, true);
  EXPECT_EQ(e.code, 0);
  // The record's id reads "fastSN95", so the quick-add insert shows up as "fast fastSN95". The
  // normal insert must not run as well, or the device would be stored twice.
  EXPECT_TRUE(stores->has("fast fastSN95"));
  EXPECT_FALSE(stores->has("insert fastSN95"));
}

// This manager has a cloud service and a channel store but no device facade, so filling the list
// of an offline recorder must not depend on one.
TEST(DeviceChannels, CloudChannelsNeedNoDeviceReader) {
  World w;
  ZQDeviceManagerServices s;
  s.login = w.login;
  s.channelServices.httpApi = w.api;
  // A raw pointer into World, which is declared before the manager and so outlives it.
  s.channelServices.channelStore = &w.channels;
  ZQDeviceInfoManager m(std::move(s));
  auto offline = cloudRecorder(96);
  offline->cloudDeviceInfo()->keepLivingState = "false";
  offline->cloudDeviceInfo()->enableStoreChl = "true";
  w.api->channelData = std::vector<ZQCloudChannelInfo>{{2, "b", 1, 0}};
  ZQError e;
  m.loginSyncDevice(offline, &e);
  EXPECT_EQ(indexes(offline->channelList()), std::vector<int>{2});
  // Without a device reader the login facade reads a device's list.
  auto lan = lanDevice(97);
  // A separate error object, because the first one still holds the outcome of the offline
  // recorder.
  ZQError fresh;
  m.loginSyncDevice(lan, &fresh);
  EXPECT_EQ(w.login->count("channels 97"), 1);
}
