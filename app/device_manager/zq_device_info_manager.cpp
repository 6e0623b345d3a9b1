/*
 * Keeps the app's devices in an ordered list and in a dictionary keyed by deviceOnlyId, and runs
 * their adding, lookup, deletion, login slots, cloud refresh and snapshots. A cloud refresh holds
 * reloadCloudDeviceLock across its asynchronous replies: the count is asked first, then the pages,
 * and the last page to answer starts the merge, which removes what the account no longer confirms.
 * dicLock_ guards the dictionary and the stored pages, snapLock_ the state of the one pending
 * snapshot. A new device is logged in before it is saved and listed, so a later failure has to
 * undo the earlier steps.
 */
#include "app/device_manager/zq_device_info_manager.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "app/foundation/zq_notification_names.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"

namespace {

// "磁盘空间不足" of the app's code table: a device's row the database could
// not write for want of room.
constexpr int32_t kDiskFullCode = 1263;
// No device code means "the app's own store is read-only": the generic
// failure's code, with words that say what happened.
constexpr int32_t kReadOnlyStoreCode = -1000;

// Finds needle in hay whatever the case of the letters: "nvr" is found in "XNVR304". std::search
// yields the end iterator when there is no match.
bool containsNoCase(const std::string &hay, const std::string &needle) {
  auto it = std::search(hay.begin(), hay.end(), needle.begin(), needle.end(), [](char a, char b) {
    // tolower is undefined for negative values, which a plain char of a UTF-8 name can hold, hence
    // the casts.
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
  return it != hay.end();
}

}  // namespace

// Fills in the callbacks that the methods call without a test. Other services, such as stores,
// alarms and login, may stay null and are tested where they are used.
ZQDeviceInfoManager::ZQDeviceInfoManager(ZQDeviceManagerServices services)
    : services_(std::move(services)) {
  // With no background runner a task runs inline, so the calling method returns after the work and
  // not before it.
  if (!services_.runInBackground)
    services_.runInBackground = [](ZQDeviceManagerServices::Task t) { t(); };
  // Must come after the default above: copied earlier, an empty runInBackground would leave this
  // one empty too.
  if (!services_.runOnUpdateChannelQueue)
    services_.runOnUpdateChannelQueue = services_.runInBackground;
  if (!services_.postOnMain) services_.postOnMain = [](const std::string &, platform::UserInfo) {};
  // Without a login test the account counts as signed out, and a cloud refresh ends at once with
  // its finish notification.
  if (!services_.isCloudLoggedIn) services_.isCloudLoggedIn = [] { return false; };
}

namespace {

// Guards the two variables below, which decide whether a factory can still be registered.
std::mutex g_sharedMutex;
std::function<ZQDeviceManagerServices()> g_makeShared;
bool g_sharedMade = false;

}  // namespace

// Registers the factory for the shared instance's services. The first non-empty factory wins, and
// it must arrive before the first sharedInstance call; later or empty ones are refused with false.
bool ZQDeviceInfoManager::prepareSharedInstance(
    std::function<ZQDeviceManagerServices()> makeServices) {
  std::lock_guard<std::mutex> lock(g_sharedMutex);
  if (g_sharedMade || g_makeShared || !makeServices) return false;
  g_makeShared = std::move(makeServices);
  return true;
}

ZQDeviceInfoManager &ZQDeviceInfoManager::sharedInstance() {
  // The initialiser of a local static runs once even when several threads arrive together. The
  // object is not deleted, so callbacks that captured its pointer can still run late in the app's
  // life.
  static ZQDeviceInfoManager *instance = [] {
    std::function<ZQDeviceManagerServices()> make;
    {
      // The factory is taken out under the lock but called after it is released: a factory that
      // itself calls prepareSharedInstance gets false instead of a deadlock.
      std::lock_guard<std::mutex> lock(g_sharedMutex);
      g_sharedMade = true;
      make = std::move(g_makeShared);
    }
    return new ZQDeviceInfoManager(make ? make() : ZQDeviceManagerServices::platformDefaults());
  }();
  return *instance;
}

void ZQDeviceInfoManager::log(const std::string &line) const {
  if (services_.log) services_.log(line);
}

// Copies the shared pointers, so the filters below can walk their own list while other threads
// change the real one. Null entries are dropped here, which is why those filters use the records
// without a test.
ZQDeviceInfoManager::DeviceList ZQDeviceInfoManager::snapshot() const {
  DeviceList out;
  for (int64_t i = 0; i < deviceInfoList.count(); ++i)
    if (auto d = deviceInfoList.objectAtIndex(static_cast<unsigned long>(i))) out.push_back(d);
  return out;
}

// ------------------------------------------------------------------ lookups
// Scans re-read the count after each step: records added or removed by
// other threads meanwhile are seen or not, never read past the end.

#define ZQ_SCAN_FIRST(cond)                                               \
  for (int64_t i = 0; i < deviceInfoList.count(); ++i) {                  \
    auto d = deviceInfoList.objectAtIndex(static_cast<unsigned long>(i)); \
    if (d && (cond)) return d;                                            \
  }                                                                       \
  return nullptr

ZQDeviceInfoManager::Device ZQDeviceInfoManager::deviceInfoByDeviceId(
    const std::string &deviceId) const {
  // An empty id is refused up front, or it would match a record whose own id is still empty, as
  // that of an unsaved LAN device.
  if (deviceId.empty()) return nullptr;
  ZQ_SCAN_FIRST(d->deviceId() == deviceId);
}

bool ZQDeviceInfoManager::canReach(const std::string &deviceId) const {
  return reachabilityOf(deviceId, QMTKNetworkUtil::currentNetworkStatus()) != 0;
}

// An empty id list asks about all listed devices instead of none. Any network at all answers true
// before a device is looked at; the devices decide only when the status is 0.
bool ZQDeviceInfoManager::canReachAny(const std::vector<std::string> &deviceIds) const {
  const int64_t network = QMTKNetworkUtil::currentNetworkStatus();
  if (network != 0) return true;
  if (deviceIds.empty()) {
    for (const Device &d : deviceInfoList.snapshot())
      if (d && d->isReachableWith(network)) return true;
    return false;
  }
  return std::any_of(deviceIds.begin(), deviceIds.end(),
                     [&](const std::string &id) { return reachabilityOf(id, network) != 0; });
}

// For an id that is not listed the network status itself is the answer, so canReach then simply
// tells whether there is a network.
int64_t ZQDeviceInfoManager::reachabilityOf(const std::string &deviceId,
                                            int64_t networkStatus) const {
  const Device device = deviceInfoByDeviceId(deviceId);
  return device ? device->reachabilityFor(networkStatus) : networkStatus;
}

ZQDeviceInfoManager::Device ZQDeviceInfoManager::deviceInfoByDeviceOnlyId(
    const std::string &deviceOnlyId) const {
  // Uses the dictionary instead of a scan, so dicLock_ is needed; the caller must not hold it
  // already. The returned pointer keeps the record alive even if it is deleted meanwhile.
  if (deviceOnlyId.empty()) return nullptr;
  std::lock_guard<std::mutex> g(dicLock_);
  auto it = deviceInfoDic_.find(deviceOnlyId);
  return it == deviceInfoDic_.end() ? nullptr : it->second;
}

ZQDeviceInfoManager::Device ZQDeviceInfoManager::deviceInfoByUserId(int32_t userId) const {
  ZQ_SCAN_FIRST(d->userId() == userId);
}

ZQDeviceInfoManager::Device ZQDeviceInfoManager::deviceInfoByUserId1(void *handle) const {
  ZQ_SCAN_FIRST(d->userId1() == handle);
}

void ZQDeviceInfoManager::deviceReportedAlarm(const Device &device) {
  if (device && services_.alarms) services_.alarms->queryAlarmEventAndPostNoticeWithDevice(device);
}

void ZQDeviceInfoManager::deviceReportedAlarmEvents(
    const Device &device, const std::vector<std::shared_ptr<ZQAlarmEventBean>> &events) {
  if (device && services_.alarms) services_.alarms->storeReportedAlarmEvents(device, events);
}

ZQDeviceInfoManager::Device ZQDeviceInfoManager::deviceInfoByUserId2(void *handle) const {
  ZQ_SCAN_FIRST(d->userId2() == handle);
}

ZQDeviceInfoManager::Device ZQDeviceInfoManager::deviceInfoByregCode(
    const std::string &regCode) const {
  // The quick-add test comes first because it guards the cloud record that is dereferenced after
  // it; a LAN device has none.
  ZQ_SCAN_FIRST(d->isQuickAddDevice() && d->cloudDeviceInfo()->regCode == regCode);
}

ZQDeviceInfoManager::Device ZQDeviceInfoManager::cloudDeviceInfoByDeviceJqName(
    const std::string &jqName) const {
  // The scan runs to the end and keeps the last match, unlike the overload with a kind, which
  // returns the first.
  Device last;
  for (int64_t i = 0; i < deviceInfoList.count(); ++i) {
    auto d = deviceInfoList.objectAtIndex(static_cast<unsigned long>(i));
    if (!d) continue;
    auto c = d->cloudDeviceInfo();
    if (c && c->deviceJqName == jqName) last = d;
  }
  return last;
}

ZQDeviceInfoManager::Device ZQDeviceInfoManager::cloudDeviceInfoByDeviceJqName(
    const std::string &jqName, ZQDeviceKind kind) const {
  // A record of DVRType 2 matches by name alone, whatever its SDK kind; the others must be of the
  // wanted kind as well.
  ZQ_SCAN_FIRST(d->cloudDeviceInfo() && d->cloudDeviceInfo()->deviceJqName == jqName &&
                (d->sdkKind() == kind || d->DVRType() == 2));
}

ZQDeviceInfoManager::Device ZQDeviceInfoManager::deviceInfoBypstLoginCBInfoSDK3(
    void *handle) const {
  // A null handle is refused, since it would match a record whose own login handle is null.
  if (!handle) return nullptr;
  ZQ_SCAN_FIRST(d->pstLoginCBInfoSDK3().lpUserID == handle);
}

ZQDeviceInfoManager::Device ZQDeviceInfoManager::deviceInfoBypstLoginCBInfoSDK2(
    int32_t handle) const {
  // Zero is refused here for the same reason as null in the SDK3 lookup.
  if (handle == 0) return nullptr;
  ZQ_SCAN_FIRST(d->pstLoginCBInfoSDK2().lpUserID == handle);
}

#undef ZQ_SCAN_FIRST

// ----------------------------------------------------------- filtered views

ZQDeviceInfoManager::DeviceList ZQDeviceInfoManager::getAllCloudDeviceInfo() const {
  DeviceList out;
  for (auto &d : snapshot())
    if (d->isCloudDevice()) out.push_back(d);
  return out;
}

ZQDeviceInfoManager::DeviceList ZQDeviceInfoManager::getAllLocalDeviceInfo() const {
  DeviceList out;
  for (auto &d : snapshot())
    if (!d->isCloudDevice()) out.push_back(d);
  return out;
}

ZQDeviceInfoManager::DeviceList ZQDeviceInfoManager::getAllLocalDeviceInfoAndQuickAddDevice()
    const {
  // Quick-add devices have a cloud record but are wanted among the local ones here, so the second
  // test lets them back in.
  DeviceList out;
  for (auto &d : snapshot())
    if (!d->isCloudDevice() || d->isQuickAddDevice()) out.push_back(d);
  return out;
}

// The alarm engine polls these: what is reachable through its SDK now, or
// what the cloud keeps the alarms of whatever the device's state.
ZQDeviceInfoManager::DeviceList ZQDeviceInfoManager::getLoggedDeviceInfoList() const {
  DeviceList out;
  for (auto &d : snapshot()) {
    // The record is held in a local, so the null test and the call after it look at the same
    // object.
    auto cloud = d->cloudDeviceInfo();
    if (d->isDeviceSDKLoggedIn() || (cloud && cloud->isSuportAlarmStorage())) out.push_back(d);
  }
  return out;
}

// -------------------------------------------------------------------- tests

bool ZQDeviceInfoManager::verifyDeviceInfo(const Device &device) const {
  // A usable device has exactly one of the two records, local or cloud. Both or neither is
  // refused, and callers such as addDevice and deleteDevice stop on that answer.
  if (!device) return false;
  bool local = device->localDeviceInfo() != nullptr;
  bool cloud = device->cloudDeviceInfo() != nullptr;
  if (local && cloud) {
    log("Data overlap between cloud device and local device");
    return false;
  }
  if (!local && !cloud) {
    log("No data for both cloud and local devices");
    return false;
  }
  return true;
}

// Compares with isSame and not by pointer, so another object for the same device counts as listed.
bool ZQDeviceInfoManager::deviceListContainsDevice(const DeviceList &list, const Device &device) {
  if (!device) return false;
  for (const auto &d : list)
    if (d && d->isSame(*device)) return true;
  return false;
}

bool ZQDeviceInfoManager::isExistDevice(const Device &device) const {
  return deviceListContainsDevice(snapshot(), device);
}

// Demo devices do not count, and the comparison is strict: exactly kUsingListCapacity devices is
// not yet plentiful. At or below that number a deletion reloads the devices in use.
bool ZQDeviceInfoManager::isPlentifulModel() const {
  int64_t n = 0;
  for (auto &d : snapshot())
    if (!d->isDemoDevice()) ++n;
  return n > kUsingListCapacity;
}

bool ZQDeviceInfoManager::checkUserDevice() const {
  auto all = snapshot();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    auto &d = *it;
    // A record with neither kind of data does not count as a device of the user.
    if (!d->localDeviceInfo() && !d->cloudDeviceInfo()) continue;
    if (!d->isDemoDevice()) return true;
  }
  return false;
}

// This and the next method can both be true when quick-add devices of several hosts are listed,
// and both are false when there are none.
bool ZQDeviceInfoManager::isHasChinaQuickAddDevice(const std::string &chinaHost) const {
  for (auto &d : snapshot())
    if (d->isQuickAddDevice() && d->cloudDeviceInfo()->serverDomain == chinaHost) return true;
  return false;
}

bool ZQDeviceInfoManager::isHasForeignQuickAddDevice(const std::string &chinaHost) const {
  for (auto &d : snapshot())
    if (d->isQuickAddDevice() && d->cloudDeviceInfo()->serverDomain != chinaHost) return true;
  return false;
}

// Each name gets its own file: answering the first name's path for every
// later name would have two stores write one file.
std::string ZQDeviceInfoManager::getPlistPathWithName(const std::string &documentsFolder,
                                                      const std::string &name) {
  // The folder counts on the first call for a name; afterwards the stored path is returned. Folder
  // "/d" and name "a" give "/d/a.plist". The result is copied out while the lock is still held, as
  // p refers into the map.
  std::lock_guard<std::mutex> g(plistLock_);
  auto &p = plistPaths_[name];
  if (p.empty()) p = documentsFolder + "/" + name + ".plist";
  return p;
}

// ------------------------------------------------------- changes of the list

void ZQDeviceInfoManager::addDeviceToDeviceInfolistWithLog(const Device &device) {
  if (!device) return;
  // Held over the dictionary and the list together, so two adders cannot interleave between them.
  // dicLock_ alone would cover just the first half.
  std::lock_guard<std::mutex> g(testDuplicateDeviceLock);
  std::string key = device->deviceOnlyId();
  // The stored time zone is put on the record before it is listed, so other threads do not find it
  // there without one.
  if (!device->isDemoDevice())
    if (auto zone = settings().readDeviceZoneAndDstTimeBeanWithDeviceOnlyId(key))
      device->setLocalZoneAndDstTimeBean(zone);
  {
    std::lock_guard<std::mutex> d(dicLock_);
    // A duplicate key is logged and not refused: the dictionary entry then points at the newer
    // record. addDevice therefore tests isExistDevice before it comes here.
    if (deviceInfoDic_.count(key)) log("Add device => duplicate deviceOnlyId " + key);
    deviceInfoDic_[key] = device;
  }
  deviceInfoList.addObject(device);
}

void ZQDeviceInfoManager::deviceAddToDeviceListWithDeviceInfo(const Device &device) {
  addDeviceToDeviceInfolistWithLog(device);
}

void ZQDeviceInfoManager::addShareDeviceList(const Device &device) {
  addDeviceToDeviceInfolistWithLog(device);
}

// Adds a device in the order login, name, row, channels, alarms, list. A failure is told through
// the error's code, and 0 means success. A failure after the login also logs the device out, and
// one after the insertion removes the row too.
void ZQDeviceInfoManager::addDevice(const Device &device, ZQError *error) {
  ZQError own;
  // The caller may pass no error object. The steps below read the code back, so a local one stands
  // in.
  ZQError &err = error ? *error : own;
  if (!verifyDeviceInfo(device)) {
    err.code = -1000;
    err.message = "未知错误";
    return;
  }
  // A first test before the costly login; it is repeated after it, since the login leaves time for
  // another thread.
  if (isExistDevice(device)) {
    log("Add device => device already exists");
    err.code = -1000;
    err.message = "设备已存在";
    return;
  }
  if (device->localDeviceInfo() && services_.stores && services_.stores->isReadOnly()) {
    // Said before the login and its channels: the row could not be kept.
    log("Add device => the database can only be read: the device is not added");
    err.code = kReadOnlyStoreCode;
    err.message = "应用的数据库只能读取，设备无法保存";
    return;
  }
  // Cleared because the login's result is read from this same object: a code left by the caller
  // would look like a failed login.
  err.code = 0;
  err.message.clear();
  // The add logs in the way every later login does, with the same rules.
  loginOnItsPath(device, err, true);
  // This method has saved and listed nothing so far, so no step of its own has to be undone.
  if (err.code != 0) return;
  // A LAN device added with its name left empty is kept under the name it
  // gives itself, or the form's default name when it gives none.
  if (auto local = device->localDeviceInfo(); local && local->deviceName.empty()) {
    // Done before the row is inserted, so the final name is what gets stored. Without a login
    // service the own name is empty and the default applies.
    local->deviceName = services_.login ? services_.login->deviceOwnName(device) : std::string();
    if (local->deviceName.empty())
      local->deviceName = platform::Localizer::localizedString("我的设备");
    log("Add device => named as the device names itself: " + local->deviceName);
  }
  // LAN devices alone get a row here; a cloud device passes this step untouched.
  if (device->localDeviceInfo() && services_.stores &&
      !services_.stores->insertLocalDeviceInfo(device)) {
    // The login succeeded but the row did not, so the session is closed before the reason is
    // looked up.
    if (services_.login) services_.login->logoutDevice(device);
    if (services_.stores->lastWriteFoundDiskFull()) {
      // The user can make room and add it again; an unknown error says nothing.
      log("Add device => the disk is full: the device is not saved");
      err.code = kDiskFullCode;
      err.message = "磁盘空间不足，设备未能保存";
      return;
    }
    err.code = -1000;
    err.message = "未知错误";
    return;
  }
  // A new LAN device has its id (the row id) only now: channels read during
  // the login were stamped with the empty row's id and would mix with every
  // other new device's.
  if (device->localDeviceInfo())
    for (const auto &c : device->channelList())
      if (c) c->setDeviceId(device->deviceId());
  // Devices of DVRType 2 get no alarm binding, though their alarm events are still queried on the
  // next line.
  if (device->DVRType() != 2 && services_.login) services_.login->bindAlarmEventWithDevice(device);
  if (services_.alarms) services_.alarms->queryAlarmEventAndPostNoticeWithDevice(device);
  // Another thread may have added the same device while this one logged in:
  // the login just made is undone and the caller is told, so no device
  // stays logged in twice and no row is left without its record.
  if (isExistDevice(device)) {
    log("Add device => device listed during its login");
    if (services_.login) services_.login->logoutDevice(device);
    if (device->localDeviceInfo() && services_.stores)
      services_.stores->deleteLocalDeviceInfo(device);
    err.code = -1000;
    err.message = "设备已存在";
    return;
  }
  // A quick-add device is logged in and checked like the others, but it takes no slot and is not
  // listed by this method.
  if (!device->isQuickAddDevice()) {
    // Marking can log out another device when the slots are full, and that happens before the new
    // one becomes visible.
    markUsingDevice(device);
    addDeviceToDeviceInfolistWithLog(device);
  }
}

// Swaps in a new object for a listed device. The position in the list stays the same, and the scan
// goes on after a match, so further entries with the same id are replaced too.
void ZQDeviceInfoManager::updateDeviceListWithDeviceInfo(const Device &device) {
  if (!device) return;
  std::string id = device->deviceId();
  for (int64_t i = 0; i < deviceInfoList.count(); ++i) {
    auto d = deviceInfoList.objectAtIndex(static_cast<unsigned long>(i));
    if (!d || d->deviceId() != id) continue;
    // The old object gets the new kind as well, so code that still holds it agrees with the list.
    d->setSdkKind(device->sdkKind());
    deviceInfoList.replaceObjectAtIndex(static_cast<unsigned long>(i), device);
    std::lock_guard<std::mutex> g(dicLock_);
    deviceInfoDic_[device->deviceOnlyId()] = device;
  }
}

// Removes a device from the list and dictionary first and from the database after, so lookups stop
// finding it before its rows go. A device that is invalid or not listed is left alone.
void ZQDeviceInfoManager::deleteDevice(const Device &device, bool deleteFavorites) {
  if (!verifyDeviceInfo(device)) return;
  if (!isExistDevice(device)) {
    log("Delete device => device not in the list");
    return;
  }
  auto &stores = services_.stores;
  std::string id = device->deviceId();
  if ((device->localDeviceInfo() || device->isQuickAddDevice()) && stores)
    stores->deleteFilePath(id);
  // The caller's pointer keeps the record alive past this removal; the steps below still read it.
  deviceInfoList.removeObject(device);
  {
    std::lock_guard<std::mutex> g(dicLock_);
    deviceInfoDic_.erase(device->deviceOnlyId());
  }
  if (stores) {
    if (device->localDeviceInfo()) stores->deleteLocalDeviceInfo(device);
    if (device->isQuickAddDevice()) stores->deleteFastAddDeviceInfo(device);
    stores->deleteAlarmEventListWithDeviceId(id);
    stores->deleteChannelInfoListByDeviceId(id);
    // The two bulk deletions differ here: an account that reports no devices keeps its favourites,
    // while a device missing from a full listing loses them.
    if (deleteFavorites) stores->deleteFavoritesChannelWithDeviceId(id);
    if (device->DVRType() == 2) stores->deleteVmsListsByVmsDeviceId(id);
  }
  // The logout is handed to the background runner. The lambda holds its own pointer to the device,
  // which is no longer in the list by then.
  services_.runInBackground([this, device] { dismarkUsingAndLogOutDeviceWithDeviceInfo(device); });
  // During a bulk deletion the flag holds this reload back, so it does not run for each removed
  // device.
  if (!doDelDevice && !isPlentifulModel()) reloadAllUsingDevice();
}

void ZQDeviceInfoManager::deleteAllCloudDevice() {
  doDelDevice = true;
  // Runs backwards because deleteDevice takes the entry out of this list: the indexes still to
  // come are lower and do not shift.
  for (int64_t i = deviceInfoList.count() - 1; i >= 0; --i) {
    // With three cloud devices, 2 and 1 are deleted with the flag up and 0 with it down, so the
    // reload inside deleteDevice can run once, at the end.
    if (i == 0) doDelDevice = false;
    auto d = deviceInfoList.objectAtIndex(static_cast<unsigned long>(i));
    if (d && d->cloudDeviceInfo() && !d->isQuickAddDevice()) deleteDevice(d, false);
  }
  doDelDevice = false;
}

// ---------------------------------------------------------- devices in use

void ZQDeviceInfoManager::markUsingDevice(const Device &d) {
  // Demo devices take no slot. The test for an already marked device is a cheap way out before the
  // lock.
  if (!d || d->isDemoDevice() || d->isUsingDevice()) return;
  std::lock_guard<std::mutex> g(markUsingDeviceLock);
  // Tested again under the lock: another thread may have marked the device since, and a second
  // pass would list it twice.
  if (d->isUsingDevice()) return;
  d->setIsUsingDevice(true);
  // Local and quick-add devices share one list and other cloud devices have their own, each with
  // the full capacity. dismarkUsingDevice must choose by the same rule, or the entry would stay
  // behind.
  auto &list = d->isLocalDevice() || d->isQuickAddDevice() ? usingLocalDevices : usingCloudDevices;
  if (list.count() < kUsingListCapacity) {
    list.addObject(d);
    return;
  }
  // The list is full, so one device has to give up its login. The first choice, from the front, is
  // one that does not need to be kept.
  Device victim;
  for (int64_t i = 0; i < list.count() && !victim; ++i) {
    auto m = list.objectAtIndex(static_cast<unsigned long>(i));
    if (m && !m->needKeepUsing()) victim = m;
  }
  // Reached without a victim when all devices ask to be kept. It then takes the first one that has
  // no alarm storage and whose push status is on, and passes it to the alarm engine.
  for (int64_t i = 0; i < list.count() && !victim && services_.alarms; ++i) {
    auto m = list.objectAtIndex(static_cast<unsigned long>(i));
    if (!m || m->isSupportAlarmStorage()) continue;
    // Held while the push status is read. A device whose push is off gives the lock back at once;
    // for the chosen one it stays held until the engine's completion.
    setAlarmLock.lock();
    if (!services_.alarms->readPushStatus(m)) {
      setAlarmLock.unlock();
      continue;
    }
    victim = m;
    // Released by the engine's completion, on whichever thread it runs.
    services_.alarms->setDeviceAlarmStatusWithDeviceInfo(m,
                                                         [this](bool) { setAlarmLock.unlock(); });
  }
  // When neither pass found a victim the new device is still added, so the capacity is a target
  // and not a hard limit.
  if (victim) {
    victim->setIsUsingDevice(false);
    if (services_.login) services_.login->logoutDevice(victim);
    list.removeObject(victim);
  }
  list.addObject(d);
}

void ZQDeviceInfoManager::dismarkUsingDevice(const Device &d) {
  if (!d || d->isDemoDevice() || !d->isUsingDevice()) return;
  d->setIsUsingDevice(false);
  auto &list = d->isLocalDevice() || d->isQuickAddDevice() ? usingLocalDevices : usingCloudDevices;
  list.removeObject(d);
}

// The slot is given up first and the login closed after, so the device no longer counts as in use
// while it logs out.
void ZQDeviceInfoManager::dismarkUsingAndLogOutDeviceWithDeviceInfo(const Device &device) {
  dismarkUsingDevice(device);
  syLogoutDevice(device, nullptr);
}

// ------------------------------------------------------------ notifications

void ZQDeviceInfoManager::postUpdateDeviceInfoListFinishNotification() {
  services_.postOnMain(zqnotice::kUpdateDeviceInfoListFinish, {});
}

void ZQDeviceInfoManager::postStartReloadDeviceNotification(bool post, const Device &device) {
  // The flag is set even when no notification is wanted; post controls just the message. The
  // device must not be null.
  device->setIsReloadChannel(true);
  if (post)
    services_.postOnMain(zqnotice::kEventReloadDeviceStart,
                         {{zqnotice::kKeyDeviceId, device->deviceId()}});
}

void ZQDeviceInfoManager::postFinishReloadDeviceNotification(bool post, const Device &device,
                                                             int32_t result) {
  device->setIsReloadChannel(false);
  if (post && !device->isDemoDevice())
    services_.postOnMain(zqnotice::kEventReloadDeviceEnd,
                         {{zqnotice::kKeyDeviceId, device->deviceId()},
                          {"deviceName", device->getDeviceName()},
                          {"result", static_cast<int64_t>(result)}});
}

// ------------------------------------------------------------ cloud refresh

size_t ZQDeviceInfoManager::segCount() const {
  std::lock_guard<std::mutex> g(dicLock_);
  return segDic_.size();
}

// Ends a refresh that stops early; the caller must hold the lock. It is released before the
// notification, so a listener that starts a new refresh finds it free.
void ZQDeviceInfoManager::endRefresh() {
  reloadCloudDeviceLock.unlock();
  postUpdateDeviceInfoListFinishNotification();
}

void ZQDeviceInfoManager::updateCloudDeviceInfoAndChannelListOfAllCloudDeviceInfoListHttps() {
  // The finish notification is posted even though nothing was done, so a screen waiting for it
  // does not wait on.
  if (!services_.isCloudLoggedIn()) {
    postUpdateDeviceInfoListFinishNotification();
    return;
  }
  // A call during a running refresh returns without a word, as the running one posts the finish.
  // From here on each way out has to release the lock, including those inside the callbacks.
  if (!reloadCloudDeviceLock.tryLock()) return;
  // Pages of an earlier refresh never stand in for a page of this one.
  {
    std::lock_guard<std::mutex> g(dicLock_);
    segDic_.clear();
  }
  log("Update cloud device information HTTPS:==> start update");
  if (!services_.httpsApi) {
    endRefresh();
    return;
  }
  services_.httpsApi->getCloudDeviceCounts(
      [this](int32_t) {
        log("Update the cloud device information HTTPS: ==> failed to get the number of devices "
            "and the number of single page requests");
        endRefresh();
      },
      [this](int64_t count, int64_t pageSize) {
        // The user may have signed out while the request was under way, so the login is tested
        // again before records are touched.
        if (!services_.isCloudLoggedIn()) {
          log("Update the cloud device information HTTPS: ==> the cloud account has logged out "
              "to terminate the update information");
          endRefresh();
          return;
        }
        // A count of zero is a valid answer that the account has no devices, so its cloud devices
        // are removed. A failed request takes the other callback and removes nothing.
        if (count == 0) {
          if (services_.setCloudDeviceListSuccess) services_.setCloudDeviceListSuccess();
          deleteAllCloudDevice();
          // Released before the reload and the notification, in the same order as endRefresh.
          reloadCloudDeviceLock.unlock();
          reloadAllUsingDevice();
          postUpdateDeviceInfoListFinishNotification();
          return;
        }
        // Negative numbers would give a page count that makes no sense; the refresh ends with the
        // list as it was.
        if (count < 0 || pageSize < 0) {
          log("Update cloud device information HTTPS: ==> invalid count reply");
          endRefresh();
          return;
        }
        int64_t m = std::min(count, kMaxCloudDevices);
        // Rounds up: 45 devices at 20 a page make 2 + 1 = 3 pages, and 40 make 2. A page size of 0
        // means a single request and keeps the division from failing.
        int64_t pages = pageSize == 0 ? 1 : m / pageSize + (m % pageSize ? 1 : 0);
        // All counters and flags are set before the first request goes out, since an answer may
        // arrive while the loop still runs.
        segListNum = static_cast<int32_t>(pages);
        maxQueryCount = pages;
        currentQueryCount = 0;
        cancelCurrentQuery = false;
        emptyPageSeen_ = false;
        for (int64_t i = 0; i < pages; ++i)
          getCloudDeviceInfoListHttpsWithQuantity(pageSize, static_cast<int32_t>(i));
      });
}

// Called once for each page, answered or failed. With three pages the first two calls return and
// the third goes on to merge or cancel, so the order of the answers does not matter.
void ZQDeviceInfoManager::pageAnswered() {
  if (++currentQueryCount < maxQueryCount) return;
  // One failed page drops the whole merge: the devices on it would look unconfirmed and be
  // deleted.
  if (cancelCurrentQuery) {
    log("Update cloud device information HTTPS: = = > end of synchronization group acquisition "
        "(cancel current query)");
    endRefresh();
    return;
  }
  addOrUpdateAllCloudDeviceInfos();
}

void ZQDeviceInfoManager::getCloudDeviceInfoListHttpsWithQuantity(int64_t quantity,
                                                                  int32_t segListIndex) {
  // Indexes here start at 0 while the service is asked for page 1 onwards, hence the + 1.
  services_.httpsApi->getServicePageDevices(
      quantity, segListIndex + 1,
      [this, segListIndex](int32_t code) {
        log("Update cloud device information HTTPS: ==> (" + std::to_string(segListIndex) +
            ") page failed to update device information (" + std::to_string(code) + ")");
        // Must be set before pageAnswered, which reads it when this page is the last.
        cancelCurrentQuery = true;
        pageAnswered();
      },
      [this, segListIndex](CloudList records) {
        if (services_.setCloudDeviceListSuccess) services_.setCloudDeviceListSuccess();
        if (!records.empty()) {
          std::lock_guard<std::mutex> g(dicLock_);
          // Stored by page index and not appended, so pages that arrive out of order are still
          // joined in the service's order.
          segDic_[segListIndex] = std::move(records);
        } else {
          log("Update cloud device information HTTPS: ==> (" + std::to_string(segListIndex) +
              ") page no device information returned");
          // An empty page is not a failure: the other pages are merged, but the listing may be
          // incomplete, so the deletion is skipped.
          emptyPageSeen_ = true;
        }
        pageAnswered();
      });
}

void ZQDeviceInfoManager::addOrUpdateAllCloudDeviceInfos() {
  // Tested once more, as the pages took time and a merge after a sign-out would bring the old
  // account's devices back.
  if (!services_.isCloudLoggedIn()) {
    log("Update cloud device information: ==> the cloud account has signed out to terminate the "
        "update information");
    endRefresh();
    return;
  }
  log("Update cloud device information: ==> start to analyze cloud device information");
  services_.runInBackground([this] {
    DeviceList old;
    CloudList joined;
    {
      // One lock covers both copies. The merge below runs without it, because the methods that
      // change the dictionary take the lock themselves.
      std::lock_guard<std::mutex> g(dicLock_);
      for (auto &[k, d] : deviceInfoDic_) old.push_back(d);
      for (int32_t i = 0; i < segListNum; ++i) {
        auto it = segDic_.find(i);
        if (it != segDic_.end()) joined.insert(joined.end(), it->second.begin(), it->second.end());
      }
    }
    // Unconfirmed until the merge meets them again. LAN and quick-add devices are marked too, but
    // the deletion passes over them.
    for (auto &d : old) d->setIsValid(false);
    addOrUpdateCloudDeviceInfoWithAllCloudDevices(joined);
    // Works on the list copied before the merge, so devices the merge has just added are not
    // candidates.
    if (!emptyPageSeen_) deleteInValidDeviceInfosWithOldDeviceInfos(old);
    reloadCloudDeviceLock.unlock();
    // Started once the lock is free: its own deletion takes the lock.
    checkCloudDeviceInfoWithCloudDeviceInfoList(joined);
    if (isPlentifulModel() && services_.alarms)
      services_.alarms->checkUnSuportAlarmStorageDevicesPushOnCounts();
    log("Update cloud device information: == > end of analyzing cloud device information");
    reloadAllUsingDevice();
    postUpdateDeviceInfoListFinishNotification();
  });
}

// The order of the tests decides for a name that holds several of the words: "NVR-IPC" gives 1,
// not 0. A name with none of them keeps the fallback.
int32_t ZQDeviceInfoManager::getDeviceDVRType(const std::string &typeName, int32_t fallback) {
  if (containsNoCase(typeName, "VMS") || containsNoCase(typeName, "Tessaro")) return 2;
  if (containsNoCase(typeName, "NVR")) return 1;
  if (containsNoCase(typeName, "IPC")) return 0;
  return fallback;
}

// True for a server other than the app's own, so an empty address is false here.
// isAllowedKeepAliveServer answers true for the same empty address: the two are not opposites.
bool ZQDeviceInfoManager::isAvailableKeepLiveServerAddress(const std::string &address) const {
  return !address.empty() && services_.appModel != 1 && address != services_.appCloudHost;
}

bool ZQDeviceInfoManager::isAllowedKeepAliveServer(const std::string &address) const {
  if (address.empty() || address == services_.appCloudHost) return true;
  // The match is on the whole string; an entry that differs in case or port does not count.
  const auto &allow = services_.keepAliveServerAllowList;
  if (std::find(allow.begin(), allow.end(), address) != allow.end()) return true;
  log("Keep-alive server not on the allow-list, skipped: " + address);
  return false;
}

// Deletes the cloud devices that are still unconfirmed. LAN devices, quick-add devices and
// confirmed ones are passed over.
void ZQDeviceInfoManager::deleteInValidDeviceInfosWithOldDeviceInfos(const DeviceList &old) {
  for (const auto &d : old) {
    auto c = d->cloudDeviceInfo();
    if (!c || d->isQuickAddDevice() || d->isValid()) continue;
    // A function-shared device kept alive by another server may be missing from the account's own
    // listing, so its absence is no reason to delete it.
    if (d->isFuncShareDevice() && isAvailableKeepLiveServerAddress(c->keepLiveServerAddress))
      continue;
    if (services_.stores) {
      services_.stores->writeCloudDeviceLiveStreamType(d, 4);
      services_.stores->deleteFisheyeInfoWithDeviceInfo(d);
    }
    deleteDevice(d, true);
    if (services_.stores) {
      services_.stores->removeTempDeviceInfo(d);
      services_.stores->removeDeviceZoneAndDstTime(d->deviceOnlyId());
    }
  }
}

// --------------------------------------------------------- channel snapshot

bool ZQDeviceInfoManager::isTimeOut() const {
  // Despite its name the flag is true while a snapshot is pending; it drops when the snapshot
  // finishes, by whichever way.
  std::lock_guard<std::mutex> g(snapLock_);
  return timeOut_;
}

void ZQDeviceInfoManager::updateJsDeviceInfo(const Device &device) {
  if (!device) return;
  platform::UserInfo info;
  info.setObject(zqnotice::kKeyDeviceInfo, device);
  // On the main thread the notification is posted directly, so observers have run when this
  // returns. From other threads it goes through the main-thread poster.
  if (platform::mainQueue()->isMainThread())
    platform::NotificationCenter::defaultCenter().post(zqnotice::kDeviceStatusChanged, nullptr,
                                                       std::move(info));
  else if (services_.postOnMain)
    services_.postOnMain(zqnotice::kDeviceStatusChanged, std::move(info));
}

void ZQDeviceInfoManager::getLiveChannelScreenShot(
    const std::string &deviceId, int32_t channelIndex,
    std::function<void(const std::string &)> completeBlock) {
  // Numbers the requests so that late callbacks can be told apart: if the last was 4, this one is
  // 5, and an answer meant for 4 no longer has any effect.
  uint64_t generation;
  {
    std::lock_guard<std::mutex> g(snapLock_);
    generation = snapGeneration_ + 1;
  }
  // A snapshot still pending ends now, with its own answer, so that its
  // caller is never left waiting and the new one owns the state.
  finishSnapshot(generation - 1, "1", true);
  {
    // The lock is taken a second time and not held throughout, because finishSnapshot locks the
    // same mutex and would block on it.
    std::lock_guard<std::mutex> g(snapLock_);
    snapGeneration_ = generation;
    timeOut_ = true;
    getScreenShotBlock_ = std::move(completeBlock);
    // Null until the background part has found them, which tells finishSnapshot that there is no
    // stream to stop yet.
    snapChannel_ = nullptr;
    snapDevice_ = nullptr;
    snapObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        zqnotice::kGetLiveChannelScreenShotEnd,
        [this](const platform::Notification &) { getLiveChannelScreenshotEnd(); });
  }
  services_.runInBackground([this, generation, deviceId, channelIndex] {
    auto src = services_.snapshots;
    auto channel = src ? src->channelInfoWithDeviceId(deviceId, channelIndex) : nullptr;
    auto device = deviceInfoByDeviceId(deviceId);
    if (!channel || !device) {
      // The stop flag is false because no stream has been started at this point.
      finishSnapshot(generation, "1", false);
      return;
    }
    {
      std::lock_guard<std::mutex> g(snapLock_);
      // A newer request may have taken over during the lookup. Its state must not be overwritten,
      // and no stream is started for the old one.
      if (generation != snapGeneration_) return;
      snapChannel_ = channel;
      snapDevice_ = device;
    }
    if (src->startLiveChooseSDKWithChannel(channel, device) != 0) {
      finishSnapshot(generation, "1", false);
      return;
    }
    channel->setIsStartCameraThumCaping(true);
  });
  // The timer is not cancelled when the snapshot ends earlier: it finds the generation changed or
  // the flag down and does nothing.
  if (services_.runAfterOnMain)
    services_.runAfterOnMain(kSnapshotTimeout,
                             [this, generation] { finishSnapshot(generation, "1", false); });
}

void ZQDeviceInfoManager::getLiveChannelScreenshotEnd() {
  uint64_t generation;
  std::string answer = "1";
  {
    std::lock_guard<std::mutex> g(snapLock_);
    // An end notification that comes when no snapshot is pending is ignored.
    if (!timeOut_) return;
    generation = snapGeneration_;
    auto detail = snapChannel_ ? snapChannel_->channelDetailInfo() : nullptr;
    std::string file = detail ? detail->cameraThumFile() : std::string();
    // The thumbnail folder is found from the end: an app home may itself
    // lie below a folder named "Documents" (device ids hold no "/").
    auto at = file.rfind("/Documents/CameraThumb/");
    // For "/var/Documents/CameraThumb/a.jpg" the search gives 4 and the + 1 moves to the D at 5.
    // Skipping the 9 letters of "Documents" leaves "/CameraThumb/a.jpg", which is put behind the
    // server address and "/Documents".
    at = at != std::string::npos ? at + 1 : file.find("Documents");
    // With no such folder in the path, or no path at all, the answer stays "1", the value the
    // failures use.
    if (at != std::string::npos)
      answer = services_.fileServerAddress + "/Documents" + file.substr(at + 9);
  }
  // Called after the lock is released, as finishSnapshot takes it. If a newer request came in
  // between, the generation no longer matches and this answer is dropped.
  finishSnapshot(generation, answer, true);
}

void ZQDeviceInfoManager::finishSnapshot(uint64_t generation, const std::string &answer,
                                         bool stopStream) {
  std::function<void(const std::string &)> block;
  std::shared_ptr<ZQChannelInfoBean> channel;
  Device device;
  platform::ObserverToken observer;
  {
    std::lock_guard<std::mutex> g(snapLock_);
    // The end notification, the timer, a failure and a newer request can all arrive here. The
    // first to pass lowers the flag under the lock, so the caller's block is answered once.
    if (generation != snapGeneration_ || !timeOut_) return;
    timeOut_ = false;
    block = std::move(getScreenShotBlock_);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    getScreenShotBlock_ = nullptr;
    channel = snapChannel_;
    device = snapDevice_;
    observer = std::move(snapObserver_);
  }
  // Removed outside the lock, because the observer's handler takes snapLock_ itself.
  observer.remove();
  if (stopStream && channel && device && services_.snapshots) {
    auto src = services_.snapshots;
    services_.runInBackground(
        [src, channel, device] { src->stopLiveChooseSDKWithChannel(channel, device); });
  }
  // Tested this late so that the observer and the stream are cleaned up even when the caller gave
  // no block.
  if (!block) return;
  auto done = [block, answer] { block(answer); };
  if (services_.runOnMain)
    services_.runOnMain(done);
  else
    done();
}

// ------------------------------------------------------------------ reload

void ZQDeviceInfoManager::reloadDeviceAndChannelList(const Device &device, bool postNot,
                                                     std::function<void(int32_t)> resultHandler) {
  // Wraps the caller's handler so that the exits below need not test for an empty one. They answer
  // 1 for a device that cannot be reloaded and 2 for one whose login is already running.
  auto handler = [resultHandler](int32_t r) {
    if (resultHandler) resultHandler(r);
  };
  if (!device) {
    log("Login device:=> Device information is empty");
    handler(1);
    return;
  }
  if (!verifyDeviceInfo(device)) {
    log("Login device:" + device->getDeviceName() + " => Illegal device information");
    handler(1);
    return;
  }
  if (device->isDemoDevice()) {
    handler(1);
    return;
  }
  // Does not wait: a second reload of the same device returns with 2 instead of logging in twice.
  if (!device->loginLock.tryLock()) {
    log("Login device:" + device->getDeviceName() + " => loginLockOnLock");
    handler(2);
    return;
  }
  // Posted once the lock is held, so a refused reload announces no start. The lock is still held
  // on return from here and passes to reloadWithLock with the handler.
  postStartReloadDeviceNotification(postNot, device);
  reloadWithLock(device, postNot, handler);
}
