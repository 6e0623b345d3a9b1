/*
 * Answers questions about one device by choosing among its local, cloud and share records, and by
 * adding login state and the settings store where the records do not decide. Questions about the
 * records alone run under the record's mutex through `view`; those that also call the bean or the
 * store take shared copies through `records` first, because the mutex is not recursive. What the
 * bean needs from outside comes through a process-wide environment that can be replaced. The last
 * methods pair the stored login challenge with a request count under that same mutex.
 */
#include "app/foundation/zq_device_info_bean.h"

#include <cstdio>

#include "app/foundation/zq_app_storage.h"

namespace {

// Guards the environment below, which is shared by all device records and copied out whole.
std::mutex environmentLock;
ZQDeviceInfoBean::Environment environmentValue;

ZQAppStorage &storage() {
  // The store is held as a raw pointer and not owned, so one set in the environment must outlive
  // its use here.
  ZQAppStorage *s = ZQDeviceInfoBean::environment().storage;
  return s ? *s : ZQAppStorage::sharedInstance();
}

// The three stored records, as copies held (Records) or as pointers read
// under the record's mutex (RecordView, through `view`).
template <class Local, class Cloud, class Share>
struct RecordsOf {
  Local local;
  Cloud cloud;
  Share share;
  // A demo row is neither local nor cloud: this test excludes it, and the next one asks for no row
  // at all. A bean without any record therefore counts as cloud, which is why callers still check
  // `cloud` before reading it.
  bool isLocal() const { return local && !local->isDemo; }
  bool isCloud() const { return !local; }
  bool isQuickAdd() const { return isCloud() && cloud && cloud->isFastAddDevice; }
  // The cloud record is not checked here, so a true answer promises a share record and nothing
  // more.
  bool isShare() const { return !local && share; }
  bool isFuncShare() const { return isShare() && share->deviceShareType != 0; }
};
using Records =
    RecordsOf<std::shared_ptr<ZQLocalDeviceInfoBean>, std::shared_ptr<ZQCloudDeviceInfoBean>,
              std::shared_ptr<ZQShareDeviceInfoBean>>;
using RecordView = RecordsOf<const ZQLocalDeviceInfoBean *, const ZQCloudDeviceInfoBean *,
                             const ZQShareDeviceInfoBean *>;

Records records(const ZQDeviceInfoBean &d) {
  // All three come from one locked read and so belong to the same moment. The shared pointers keep
  // the records alive after the mutex is released, even if the bean is given others meanwhile.
  Records r;
  d.storedRecords(r.local, r.cloud, r.share);
  return r;
}

// `f(RecordView)` under the record's mutex, for a question of the records
// alone (one that asks nothing else of `d`): a device request asks several,
// and copying the three records for each costs six atomic counts.
template <class F>
decltype(auto) view(const ZQDeviceInfoBean &d, F &&f) {
  // The raw pointers hold only for the duration of the call. `f` must return a value, not a
  // pointer or reference into a record, and must not call a locking getter of the same bean, which
  // would deadlock.
  return d.readStoredRecords([&](const ZQLocalDeviceInfoBean *l, const ZQCloudDeviceInfoBean *c,
                                 const ZQShareDeviceInfoBean *s) {
    return f(RecordView{l, c, s});
  });
}

// The stamps of the challenge records' values, over every record.
std::atomic<uint64_t> lastAuthDicStamp{0};

}  // namespace

void ZQDeviceInfoBean::setEnvironment(Environment e) {
  std::lock_guard<std::mutex> g(environmentLock);
  environmentValue = std::move(e);
}

ZQDeviceInfoBean::Environment ZQDeviceInfoBean::environment() {
  std::lock_guard<std::mutex> g(environmentLock);
  // The copy lets callers run the stored functions without this lock, so such a function may
  // itself read the environment.
  return environmentValue;
}

std::shared_ptr<ZQUpgradeInfoBean> ZQDeviceInfoBean::upgradeInfo() {
  std::lock_guard<std::mutex> g(m_);
  // Test and creation share one lock, so two threads reading first get the same object. Storing
  // null makes the next read create a fresh one.
  if (!upgradeInfo_) upgradeInfo_ = std::make_shared<ZQUpgradeInfoBean>();
  return upgradeInfo_;
}

void ZQDeviceInfoBean::setUpgradeInfo(std::shared_ptr<ZQUpgradeInfoBean> u) {
  std::lock_guard<std::mutex> g(m_);
  upgradeInfo_ = std::move(u);
}

std::shared_ptr<ZQDeviceZoneAndDstTimeBean> ZQDeviceInfoBean::localZoneAndDstTimeBean() {
  std::lock_guard<std::mutex> g(m_);
  // Created under the lock for the same reason as the upgrade record.
  if (!localZoneAndDstTimeBean_)
    localZoneAndDstTimeBean_ = std::make_shared<ZQDeviceZoneAndDstTimeBean>();
  return localZoneAndDstTimeBean_;
}

void ZQDeviceInfoBean::setLocalZoneAndDstTimeBean(std::shared_ptr<ZQDeviceZoneAndDstTimeBean> z) {
  std::lock_guard<std::mutex> g(m_);
  localZoneAndDstTimeBean_ = std::move(z);
}

// ------------------------------------------------------------------ origin

bool ZQDeviceInfoBean::isLocalDevice() const {
  return view(*this, [](const RecordView &r) { return r.isLocal(); });
}
bool ZQDeviceInfoBean::isDemoDevice() const {
  auto l = localDeviceInfo();
  return l && l->isDemo;
}
bool ZQDeviceInfoBean::isCloudDevice() const {
  return view(*this, [](const RecordView &r) { return r.isCloud(); });
}
bool ZQDeviceInfoBean::isQuickAddDevice() const {
  return view(*this, [](const RecordView &r) { return r.isQuickAdd(); });
}
bool ZQDeviceInfoBean::isShareDevice() const {
  return view(*this, [](const RecordView &r) { return r.isShare(); });
}
bool ZQDeviceInfoBean::isFuncShareDevice() const {
  return view(*this, [](const RecordView &r) { return r.isFuncShare(); });
}

int32_t ZQDeviceInfoBean::getDeviceType() const {
  // 2 is a local row that is no demo, 1 a share without a local row, and 0 the rest, which takes
  // in demo devices and plain cloud ones.
  Records r = records(*this);
  if (r.isLocal()) return 2;
  return r.isCloud() && r.isShare() ? 1 : 0;
}

// ---------------------------------------------------------- names and keys

std::string ZQDeviceInfoBean::getDeviceName() const {
  // The text is copied while the mutex is held, so the caller's string does not depend on the
  // record. A local row wins, then the share's display name, then the cloud name.
  return view(*this, [](const RecordView &r) -> std::string {
    if (r.local) return r.local->deviceName;
    if (r.isShare()) return r.share->shareSourceShowName;
    return r.cloud ? r.cloud->deviceName : std::string();
  });
}

std::string ZQDeviceInfoBean::getDeviceUserName() const {
  return view(*this, [](const RecordView &r) -> std::string {
    if (r.local) return r.local->deviceUserName;
    return r.cloud ? r.cloud->deviceUserName : std::string();
  });
}

std::string ZQDeviceInfoBean::getserialNumber() const {
  Records r = records(*this);
  // The cloud record is asked first here, unlike in the name getters, so its number wins when both
  // records are present.
  if (r.cloud) return r.cloud->serialNumber;
  return r.local ? r.local->serialNumber : std::string();
}

std::string ZQDeviceInfoBean::getActiveCode() const {
  auto l = localDeviceInfo();
  return l ? l->activeCode : std::string();
}

std::string ZQDeviceInfoBean::deviceId() const {
  Records r = records(*this);
  if (r.local) return std::to_string(r.local->rowid);
  if (!r.cloud) return {};
  // The prefix keeps a quickly added device apart from a normal one with the same serial number,
  // whose id is the bare number.
  if (r.isQuickAdd()) return "fast" + r.cloud->serialNumber;
  // Several channels of one device can be shared, so the channel number is part of the key: uid
  // "u1", name "cam" and channel 3 give "u1cam3".
  if (r.isFuncShare())
    return r.cloud->uid + r.cloud->deviceJqName + std::to_string(r.share->shareChlId);
  return r.cloud->serialNumber;
}

std::string ZQDeviceInfoBean::deviceOnlyId() const {
  Records r = records(*this);
  // Not being cloud means that a local row exists, so the row can be read without a check.
  if (!r.isCloud()) return std::to_string(r.local->rowid);
  if (!r.cloud) return {};
  if (r.isQuickAdd()) return "fast" + r.cloud->serialNumber;
  std::string uid = r.cloud->uid;
  // A cloud record without a uid borrows that of the stored user. `deviceId` has no such step, so
  // the two keys are not interchangeable.
  if (uid.empty()) {
    auto user = storage().readUserInfo();
    if (user) uid = user->uid;
  }
  std::string id = uid + r.cloud->deviceJqName;
  if (r.isFuncShare()) id += std::to_string(r.share->shareChlId);
  return id;
}

// Built like `deviceOnlyId`, but a quickly added device gets no prefix form and an empty uid is
// left empty.
std::string ZQDeviceInfoBean::getTempChannelParentDeviceId() const {
  Records r = records(*this);
  if (r.local) return std::to_string(r.local->rowid);
  if (!r.cloud) return {};
  std::string id = r.cloud->uid + r.cloud->deviceJqName;
  if (r.isFuncShare()) id += std::to_string(r.share->shareChlId);
  return id;
}

std::string ZQDeviceInfoBean::description() const {
  Records r = records(*this);
  if (r.local) return r.local->description();
  if (r.cloud) return r.cloud->description();
  return "未知设备";
}

bool ZQDeviceInfoBean::isSame(const ZQDeviceInfoBean &o) const {
  // The two beans are locked one after the other and not together, so comparing a pair in opposite
  // orders on two threads cannot deadlock, nor can comparing a bean with itself.
  Records r = records(*this), other = records(o);
  // The record kind of this bean decides: a local row matches only another local row. Two beans
  // without records are not the same.
  if (r.local) return other.local && r.local->isSame(*other.local);
  if (r.cloud) return other.cloud && r.cloud->isSame(*other.cloud);
  return false;
}

// ----------------------------------------------------- kind and capabilities

int32_t ZQDeviceInfoBean::DVRType() const {
  return view(*this, [](const RecordView &r) -> int32_t {
    if (r.local) return r.local->DVRType;
    // A cloud type of 10 is what `isACSDevice` looks for, and is reported as 0 here. Code that
    // needs the difference must ask that method.
    if (r.cloud) return r.cloud->DVRType == 10 ? 0 : r.cloud->DVRType;
    return 6;
  });
}

// A cloud type of 10 is left alone, since overwriting it would lose the ACS mark that it carries.
// Without a record the call does nothing.
void ZQDeviceInfoBean::setDVRType(int32_t t) {
  Records r = records(*this);
  if (r.local)
    r.local->DVRType = t;
  else if (r.cloud && r.cloud->DVRType != 10)
    r.cloud->DVRType = t;
}

bool ZQDeviceInfoBean::isACSDevice() const {
  Records r = records(*this);
  if (r.local) return r.local->isACSDevice;
  return r.cloud && r.cloud->DVRType == 10;
}

void ZQDeviceInfoBean::setIsACSDevice(bool v) {
  // Only the local row has a flag of its own; for a cloud device the answer follows from its type,
  // and this call changes nothing.
  if (auto l = localDeviceInfo()) l->isACSDevice = v;
}

bool ZQDeviceInfoBean::isHNVRDevice() const {
  // The stored access text is one marker as a whole; none stored, none.
  std::optional<std::string> marker = storage().readSDK3AccessFlag();
  if (!marker) return false;
  // An empty marker has to be ruled out first, because `find` reports an empty text as present in
  // every string.
  auto holds = [&](const std::string &fw) {
    return !marker->empty() && fw.find(*marker) != std::string::npos;
  };
  Records r = records(*this);
  // A cloud record is judged by its own firmware text and type. Otherwise the firmware text held
  // by the bean is used, and its getter takes the mutex, so this cannot run inside `view`.
  if (r.cloud) return holds(r.cloud->firmwareVersion) || r.cloud->DVRType == 3;
  return holds(firmwareVersion()) || (r.local && r.local->deviceType == 3);
}

int32_t ZQDeviceInfoBean::liveStreamType() {
  Records r = records(*this);
  if (r.local) return r.local->liveStreamType;
  // The store is handed the bean itself and may ask it questions, so the mutex must be free by
  // now.
  auto v = static_cast<int32_t>(storage().readCloudDeviceLiveStreamWithDeviceInfo(*this));
  liveStreamType_ = v;
  return v;
}

void ZQDeviceInfoBean::setLiveStreamType(int32_t t) {
  if (auto l = localDeviceInfo()) l->liveStreamType = t;
  liveStreamType_ = t;
}

int32_t ZQDeviceInfoBean::recordingStreamType() const {
  // The local row's value wins; other devices use the bean's own, which starts at 3.
  if (auto l = localDeviceInfo()) return l->recordingStreamType;
  return recordingStreamType_;
}

void ZQDeviceInfoBean::setRecordingStreamType(int32_t t) {
  if (auto l = localDeviceInfo()) l->recordingStreamType = t;
  recordingStreamType_ = t;
}

bool ZQDeviceInfoBean::isDeviceSDKLoggedIn() const {
  // Outside a function share, type 2 is judged by its own handle, and for the other types either
  // of the remaining two handles will do.
  if (!isFuncShareDevice()) {
    if (DVRType() == 2) return userId2() != nullptr;
    return userId() != -1 || userId1() != nullptr;
  }
  // Read once, so that both comparisons see the same kind even if a login changes it meanwhile.
  // For a function share only the handle of the settled path counts, and any further kind means
  // not logged in.
  const ZQDeviceKind sdk = sdkKind();
  if (sdk == ZQDeviceKind::SDK3) return userId1() != nullptr;
  if (sdk == ZQDeviceKind::SDK2) return userId() != -1;
  return false;
}

bool ZQDeviceInfoBean::isShowDeviceOnLine() const {
  return isShowDeviceOnLine(storage().networkStatus);
}

int64_t ZQDeviceInfoBean::reachabilityFor(int64_t networkStatus) const {
  // Only 0 is rewritten, and only for a local device: 0 becomes -1 there and stays 0 for a cloud
  // device, while any other status passes through.
  return networkStatus == 0 && isLocalDevice() ? -1 : networkStatus;
}

bool ZQDeviceInfoBean::isShowDeviceOnLine(int64_t networkStatus) const {
  Records r = records(*this);
  // Demo devices are answered before the network is looked at, so they show as on line even with
  // none.
  if (r.local && r.local->isDemo) return true;
  if (!isReachableWith(networkStatus)) return false;
  // Type 3 follows the state of its shared channel and returns before the cloud keep-alive text is
  // read.
  if (r.isShare() && r.share->deviceShareType == 3) return !r.share->isFuncShareChlOffline;
  // The state is text, so anything but exactly "true", an empty one included, counts as off line.
  if (r.cloud && r.cloud->keepLivingState != "true") return false;
  // From here on only real local devices are left, and for them the login state decides unless the
  // environment's check says yes first.
  if (!r.isLocal()) return true;
  auto plentiful = environment().isPlentifulModel;
  if (plentiful && plentiful()) return true;
  return isDeviceSDKLoggedIn();
}

bool ZQDeviceInfoBean::isSupportCloudNewDynamicPassword() const {
  auto c = cloudDeviceInfo();
  return c && !c->encryptionWay.empty();
}

bool ZQDeviceInfoBean::isSupportCloudStroeChlInfo() const {
  Records r = records(*this);
  // A bean with a local row answers no even if it also holds a cloud record.
  return r.isCloud() && r.cloud && r.cloud->enableStoreChl == "true";
}

bool ZQDeviceInfoBean::isSupportAlarmStorage() const {
  Records r = records(*this);
  return r.isCloud() && r.cloud && r.cloud->isSuportAlarmStorage();
}

bool ZQDeviceInfoBean::isSupportFaceImport() const {
  // `DVRType` takes the mutex itself, so it is called before the records are read. It turns a
  // cloud type of 10 into 0, so such a device passes this test.
  int32_t t = DVRType();
  if (t != 0 && t != 1) return false;
  Records r = records(*this);
  if (r.local) return r.local->isSupportFaceImport;
  return r.cloud && r.cloud->isSupportFaceImport;
}

bool ZQDeviceInfoBean::isSupportCarImport() const {
  int32_t t = DVRType();
  if (t != 0 && t != 1) return false;
  Records r = records(*this);
  if (r.local) return r.local->isSupportCarImport;
  return r.cloud && r.cloud->isSupportCarImport;
}

// ---------------------------------------------------------------- cloud list

uint64_t ZQDeviceInfoBean::deviceShareType() const {
  Records r = records(*this);
  // 4 stands for a missing cloud or share record.
  return r.cloud && r.share ? r.share->deviceShareType : 4;
}

int32_t ZQDeviceInfoBean::getCloudDevListOrder() const {
  Records r = records(*this);
  // -1 says there is no cloud record to order, and `needSaveTemp` relies on it.
  if (!r.cloud) return -1;
  return r.isShare() ? r.share->listOrder : r.cloud->listOrder;
}

void ZQDeviceInfoBean::setCloudDevListOrder(int32_t order) {
  Records r = records(*this);
  if (!r.cloud) return;
  // A shared device keeps its place in the share record, and getter and setter must choose the
  // same one.
  if (r.isShare())
    r.share->listOrder = order;
  else
    r.cloud->listOrder = order;
}

// Tells whether the fresh record differs from this one in the compared fields. Missing cloud
// records count as 0 for status and capacity. The order is compared one way: a fresh -1 is no
// change, while a fresh 3 against a held 5 is.
bool ZQDeviceInfoBean::needSaveTemp(const ZQDeviceInfoBean &fresh) const {
  auto mine = cloudDeviceInfo(), theirs = fresh.cloudDeviceInfo();
  int32_t myDistribute = mine ? mine->distributeStatus : 0;
  int32_t theirDistribute = theirs ? theirs->distributeStatus : 0;
  uint64_t myCapacity = mine ? mine->cloudStorageCapacity : 0;
  uint64_t theirCapacity = theirs ? theirs->cloudStorageCapacity : 0;
  int32_t order = fresh.getCloudDevListOrder();
  bool same = getDeviceName() == fresh.getDeviceName() &&
              isShowDeviceOnLine() == fresh.isShowDeviceOnLine() && DVRType() == fresh.DVRType() &&
              getDeviceType() == fresh.getDeviceType() && deviceId() == fresh.deviceId() &&
              myDistribute == theirDistribute && (order == -1 || order == getCloudDevListOrder()) &&
              myCapacity == theirCapacity;
  return !same;
}

bool ZQDeviceInfoBean::needKeepUsing() const {
  bool alarmStorage = isSupportAlarmStorage();
  // The push setting is looked up only for devices without alarm storage.
  if (!alarmStorage && storage().readPushStatusByDeviceInfo(*this, alarmStorage)) return true;
  if (isOpenVoiceIntercom()) return true;
  // The list is a copy, so it can change on another thread during the loop and no lock is held
  // while the channels are asked. Entries may be null.
  for (const auto &c : channelList())
    if (c && (c->isChannelLiving() || c->isChannelRecording())) return true;
  return false;
}

std::string ZQDeviceInfoBean::deviceHostName() const {
  if (auto l = localDeviceInfo()) {
    // Translated address and port are chosen separately: with an empty translated address and a
    // translated port of 8081, the result is the row's own address with port 8081.
    std::string host = l->deviceTranslateIp.empty() ? l->ip : l->deviceTranslateIp;
    int32_t p = l->deviceTranslateport != 0 ? l->deviceTranslateport : l->port;
    return host + ":" + std::to_string(p);
  }
  // These devices have their address and port held in the bean; the others are looked up by login
  // handle below.
  if (DVRType() == 2 || sdkKind() == ZQDeviceKind::SDK3)
    return deviceIp() + ":" + std::to_string(devicePort());
  auto lookup = environment().loginInfoWithUserID;
  // Without a lookup function the result is ":0".
  std::pair<std::string, int32_t> addr = lookup ? lookup(userId()) : std::make_pair("", 0);
  return addr.first + ":" + std::to_string(addr.second);
}

int32_t ZQDeviceInfoBean::getWifiSignal() const {
  Records r = records(*this);
  if (r.local) return r.local->wifiSignal;
  return r.cloud ? r.cloud->wifiSignal : 0;
}

std::string ZQDeviceInfoBean::getWifiName() const {
  Records r = records(*this);
  if (r.local) return r.local->wifiName;
  return r.cloud ? r.cloud->wifiName : std::string();
}

void ZQDeviceInfoBean::setWiFiSignal(int32_t signal, const std::string &name) {
  // Writes to the record that the two getters read first, so a value set here is the one they
  // return.
  Records r = records(*this);
  if (r.local) {
    r.local->wifiSignal = signal;
    r.local->wifiName = name;
  } else if (r.cloud) {
    r.cloud->wifiSignal = signal;
    r.cloud->wifiName = name;
  }
}

// Takes over the login of another bean for the same device access. Each value is read and written
// under its own lock or atomic, so the whole is not one step; the flag is raised last, once
// handles and addresses are in place.
void ZQDeviceInfoBean::funcShareInfoUpdateLoginResultInfo(const ZQDeviceInfoBean &loggedIn) {
  setUserId(loggedIn.userId());
  setUserId1(loggedIn.userId1());
  setUserId2(loggedIn.userId2());
  setDeviceIp(loggedIn.deviceIp());
  setDevicePort(loggedIn.devicePort());
  setIp(loggedIn.ip());
  setPort(loggedIn.port());
  setAlreadyLoginFlag(true);
}

std::string ZQDeviceInfoBean::getZEZECommunictaCountsString() {
  // A Digest nonce count is hexadecimal on the wire.
  int64_t n = ++digestAuthCounts_;
  // The increment yields the new value, so a fresh counter starts with "00000001", and the 26th
  // call gives "0000001a". Eight digits are a minimum width; a full 64-bit count needs 16 and
  // still fits.
  char text[32];
  std::snprintf(text, sizeof text, "%08llx", static_cast<unsigned long long>(n));
  return text;
}

ZQDeviceInfoBean::AuthDic ZQDeviceInfoBean::authDicWithNextZEZECount(std::string &count) {
  std::lock_guard<std::mutex> g(m_);
  // This call works on the atomic counter and takes no lock, which is why it may run with the
  // mutex held. Locking inside it would deadlock here.
  count = getZEZECommunictaCountsString();
  return authDic_;
}

void ZQDeviceInfoBean::setAuthDic(AuthDic v) {
  // The type is looked up before the map is moved from, and outside the lock, which keeps the
  // locked part short.
  auto type = v.find("authorisedType");
  const bool digest = type != v.end() && type->second == "Digest";
  // `fetch_add` returns the old value, so the first stamp is 1 and 0 stays with the empty starting
  // record. Relaxed order is enough, as stamps need only be unique: they are compared for
  // equality, not for age.
  const uint64_t stamp = lastAuthDicStamp.fetch_add(1, std::memory_order_relaxed) + 1;
  std::lock_guard<std::mutex> g(m_);
  // Record, stamp and Digest flag change under one lock, so a request cannot see a new stamp with
  // an old challenge.
  authDic_ = std::move(v);
  authDicStamp_ = stamp;
  authDicDigest_ = digest;
}

bool ZQDeviceInfoBean::authDicForRequest(AuthDic &out, uint64_t &stamp, uint32_t &count) {
  std::lock_guard<std::mutex> g(m_);
  // An equal stamp means that the caller already holds this value, and copying the map is skipped.
  if (stamp != authDicStamp_) {
    out = authDic_;
    stamp = authDicStamp_;
  }
  // Other kinds of challenge leave the counter untouched, and `count` keeps what the caller had in
  // it.
  if (!authDicDigest_) return false;
  // The count is made unsigned before masking, so it wraps cleanly at 32 bits: 0x100000001 is
  // handed out as 1.
  count = static_cast<uint32_t>(static_cast<uint64_t>(++digestAuthCounts_) & 0xffffffffu);
  return true;
}
