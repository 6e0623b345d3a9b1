// The cloud SDK's flat interface: the registry of cloud objects, handle
// look-up with a reference per call, the last error, and the SKYHAVEN_
// functions over the cloud objects.
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "cloud/sdk/cloud_base.h"
#include "cloud/sdk/cloud_settings.h"
#include "cloud/sdk/skyhaven_base.h"
#include "cloud/sdk/skyhaven_manager.h"
#include "cloud/api/skyhaven_api.h"
#include "sdk/base/log.h"
#include "sdk/base/url.h"

using namespace ns_RirIRE;

#undef SDK_LOG_FILE
#define SDK_LOG_FILE "SkyHavenSDK"

namespace ns_RirIRE {

namespace {

// One registered object, either an account or a connection. The map key is the object's own
// address, which is also the handle the caller holds. The registry owns a single reference,
// however many logins share the object.
struct Entry {
  CSkyHavenBase *object;
  // Logins that share an account object; it leaves the registry when the
  // last of them logs out.
  int holders;
  // False for what SKYHAVEN_Connect makes. A connection can carry the same URL, user and password
  // as its account, so without this flag a repeated login could be handed a connection.
  bool account;
};

// All state that lasts from SKYHAVEN_Init to SKYHAVEN_Cleanup. m_lock guards the registry; the
// client ID has its own mutex, so reading it does not depend on the registry lock.
class CSkyHavenManager {
 public:
  std::map<void *, Entry> m_registry;
  JRWLock m_lock;
  std::mutex m_clientLock;
  std::string m_clientId;
};

// Null before SKYHAVEN_Init and after SKYHAVEN_Cleanup, so each use tests it first.
std::atomic<CSkyHavenManager *> g_manager{nullptr};
// One value for the whole process, -1 until something fails. A successful call leaves the earlier
// code in place, so it means something only right after a failure. Being outside the manager, it
// also outlasts SKYHAVEN_Cleanup.
std::atomic<int32_t> g_lastError{-1};

void setError(int32_t code) { g_lastError.store(code); }

// Turns a handle into an object with a reference the caller must give back through
// releaseCloudRef. The handle is only compared with the registry's keys, so an old or foreign
// pointer yields null. The reference is taken under the read lock because logout and disconnect
// drop the registry's reference under the write lock; taken later, it could touch an object
// already gone.
CSkyHavenBase *getCloudRef(void *handle) {
  CSkyHavenManager *m = g_manager.load();
  if (handle == nullptr || m == nullptr) return nullptr;
  CReadLockGuard guard(m->m_lock);
  auto it = m->m_registry.find(handle);
  if (it == m->m_registry.end()) return nullptr;
  it->second.object->AddRef();
  return it->second.object;
}

void releaseCloudRef(CSkyHavenBase *object) {
  if (object) object->ReleaseRef();
}

// Taking the array by reference keeps its size N, and strnlen stops there, so a field filled to
// its last byte needs no terminator: four bytes holding abcd give abcd.
template <size_t N>
std::string fieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// The caller's buffer must have room for 260 bytes. A text of 300 characters is cut to 259 with
// the terminator at out[259]; one of 5 writes 6 bytes and leaves the rest as it was.
void copyOut(const std::string &text, char *out) {
  const size_t n = text.size() < 259 ? text.size() : 259;
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

// On true the creator's reference now belongs to the registry. On false, when there is no manager,
// it is still the caller's to release.
bool registerObject(CSkyHavenBase *object, bool account) {
  CSkyHavenManager *m = g_manager.load();
  if (m == nullptr) return false;
  CWriteLockGuard guard(m->m_lock);
  m->m_registry[object] = Entry{object, 1, account};
  return true;
}

}  // namespace

// Returns a copy made under the mutex, so a later SKYHAVEN_SetClientID does not change what the
// caller holds.
std::string SkyHavenClientID() {
  CSkyHavenManager *m = g_manager.load();
  if (m == nullptr) return "";
  std::lock_guard<std::mutex> guard(m->m_clientLock);
  return m->m_clientId;
}

// The pointer is good only until the handle is closed or its owner goes. The registry lock is
// taken before the object's find lock, as in SKYHAVEN_FindCloseDevList; the opposite order
// somewhere else could deadlock.
CBaseQuery *SkyHavenQueryByFindHandle(void *findHandle) {
  CSkyHavenManager *m = g_manager.load();
  if (m == nullptr || findHandle == nullptr) return nullptr;
  CReadLockGuard guard(m->m_lock);
  // A find handle does not tell which account it came from, so the objects are searched one by
  // one.
  for (auto &pair : m->m_registry) {
    CSkyHavenBase *o = pair.second.object;
    CReadLockGuard findGuard(o->m_findLock);
    auto it = o->m_finds.find(findHandle);
    if (it != o->m_finds.end()) return it->second;
  }
  return nullptr;
}

size_t SkyHavenRegisteredCount() {
  CSkyHavenManager *m = g_manager.load();
  if (m == nullptr) return 0;
  CReadLockGuard guard(m->m_lock);
  return m->m_registry.size();
}

}  // namespace ns_RirIRE

extern "C" {

INT32 SKYHAVEN_GetLastError(void) { return g_lastError.load(); }

// Calling it again keeps the existing manager, and with it the handles already given out.
BOOL SKYHAVEN_Init(void) {
  SetLogPath("cloudsdk.log");
  if (g_manager.load() == nullptr) g_manager.store(new CSkyHavenManager());
  SDK_LOG(2, "SkyHaven Init success");
  return 1;
}

// The exchange takes the manager out of reach before its entries are released, and makes a second
// cleanup a harmless no-op. Each entry is released once whatever its count of holders, because the
// registry has one reference per entry. Unlike SKYHAVEN_Logout, this does not call logout() on the
// accounts.
BOOL SKYHAVEN_Cleanup(void) {
  CSkyHavenManager *m = g_manager.exchange(nullptr);
  if (m != nullptr) {
    // Handles the caller never ended would otherwise stay allocated for
    // the rest of the process.
    for (auto &pair : m->m_registry) pair.second.object->ReleaseRef();
    m->m_registry.clear();
  }
  delete m;
  SDK_LOG(2, "SkyHaven cleanup success");
  return 1;
}

// First looks for a registered account with the same URL, user and password; only if there is none
// does it make an object, log it in where asked, and register it. The returned handle is the
// object's address.
void *SKYHAVEN_Login(tagSKYHAVENAccountInfo *pstAccountInfo) {
  if (pstAccountInfo == nullptr) {
    SDK_LOG(4, "Invalid param, pstAccountInfo : %p", static_cast<void *>(pstAccountInfo));
    setError(5);
    return nullptr;
  }
  CSkyHavenManager *m = g_manager.load();
  if (m == nullptr) {
    SDK_LOG(4, "Cloud SDK not initialised");
    setError(103);
    return nullptr;
  }
  const std::string url = fieldText(pstAccountInfo->szCloudSrvUrl);
  std::string user = fieldText(pstAccountInfo->szUserName);
  std::string password = fieldText(pstAccountInfo->szPassWord);
  const bool preset = pstAccountInfo->bIsPresetAccount != 0;
  // Both names come from the settings only if both were left empty; with either one given, the two
  // are used as they are. This has to precede the search below, which compares the final user and
  // password.
  if (preset && user.empty() && password.empty()) {
    const CCloudSettings s = GetCloudSettings();
    user = s.presetUser;
    password = s.presetPassword;
  }
  {
    // A repeated login of an account shares its object and counts as one
    // more holder, so that each holder's logout is matched.
    CWriteLockGuard guard(m->m_lock);
    for (auto &pair : m->m_registry) {
      Entry &e = pair.second;
      if (!e.account) continue;
      // A known user with another password does not match and goes on to a login of its own. A
      // match returns without asking the cloud.
      if (e.object->getCloudSrvUrl() == url && e.object->getCloudUserName() == user &&
          e.object->getDecodeCloudPasswd() == password) {
        ++e.holders;
        SDK_LOG(2, "The device is exist, userID : %p", pair.first);
        return pair.first;
      }
    }
  }
  // Made and logged in with the registry lock already released, so a slow cloud does not hold up
  // calls on other handles.
  CSkyHavenBase *object = new CSkyHavenBase();
  object->setPresetAccountFlag(preset);
  object->setLoginInfo(url, user, password);
  // Preset accounts and those with bSkipLogin are registered unchecked; a wrong password then
  // shows only in later requests.
  if (!preset && pstAccountInfo->bSkipLogin == 0) {
    const int32_t rc =
        object->loginCloud(url, user, password, pstAccountInfo->bPassWordIsDigest != 0);
    if (rc != 0) {
      SDK_LOG(4, "Login cloud count fail, retcode : %d", rc);
      setError(rc);
      // The object never reached the registry, so nothing else would release it.
      object->ReleaseRef();
      return nullptr;
    }
  }
  if (!registerObject(object, true)) {
    setError(103);
    object->ReleaseRef();
    return nullptr;
  }
  SDK_LOG(2,
          "Login cloud succeed, Url : %s, User name : %s, userID : %p, IsPresetAccountFlag : %d ",
          UrlForLog(url).c_str(), user.c_str(), static_cast<void *>(object), preset ? 1 : 0);
  return object;
}

// Takes away one holder, and ends the account with the last. After two equal logins, the first
// logout lowers the count from 2 to 1 and the handle goes on working; the second reaches 0 and
// removes it; a third fails with 103.
BOOL SKYHAVEN_Logout(void *lpUserID) {
  CSkyHavenManager *m = g_manager.load();
  if (m == nullptr) {
    SDK_LOG(4, "Not find the cloudID : %p", lpUserID);
    setError(103);
    return 0;
  }
  CWriteLockGuard guard(m->m_lock);
  auto it = m->m_registry.find(lpUserID);
  if (it == m->m_registry.end()) {
    SDK_LOG(4, "Not find the cloudID : %p", lpUserID);
    setError(103);
    return 0;
  }
  // Kept aside because erasing the entry below invalidates the iterator.
  CSkyHavenBase *object = it->second.object;
  if (--it->second.holders > 0) {
    SDK_LOG(2, "Login out succeed, userID : %p", lpUserID);
    return 1;
  }
  // Out of the registry first, so no call can take a new reference. Calls already running hold
  // their own, and the object lasts until the final one is given back.
  m->m_registry.erase(it);
  object->logout();
  SDK_LOG(2, "Login out succeed, userID : %p", lpUserID);
  object->ReleaseRef();
  return 1;
}

// The ID is stored in the manager, so it can be set only after SKYHAVEN_Init and is forgotten by
// SKYHAVEN_Cleanup.
BOOL SKYHAVEN_SetClientID(char *pszClientID) {
  if (pszClientID == nullptr) {
    SDK_LOG(4, "Invalid param, pszClientID : %p", static_cast<void *>(pszClientID));
    setError(5);
    return 0;
  }
  CSkyHavenManager *m = g_manager.load();
  if (m == nullptr) {
    setError(103);
    return 0;
  }
  std::lock_guard<std::mutex> guard(m->m_clientLock);
  m->m_clientId = pszClientID;
  return 1;
}

// Needs no SKYHAVEN_Init. The limits are those of NetT2U_SetT2UPayLoad; a refusal becomes error
// 10, with its own code only in the log.
BOOL SKYHAVEN_SetT2UPayLoad(UINT32 dwT2UPayload) {
  const int rc = NetT2U_SetT2UPayLoad(static_cast<INT32>(dwT2UPayload));
  if (rc == 0) return 1;
  SDK_LOG(4, "Set T2U PayLoad fail, retcode : %d", rc);
  setError(10);
  return 0;
}

// Returns from the function it is used in, with error 5 and the parameter's name in the log. It
// belongs before LOOKUP: an early return after that would keep the reference.
#define CHECK_ARG(arg, fail)                                                    \
  if ((arg) == nullptr) {                                                       \
    SDK_LOG(4, "Invalid param, " #arg " : %p", static_cast<const void *>(arg)); \
    setError(5);                                                                \
    return fail;                                                                \
  }

// Declares the variable in the surrounding function, hence no braces around it. From here on each
// way out has to call releaseCloudRef; an unknown handle returns with 103 and holds nothing.
#define LOOKUP(object, handle, fail)                         \
  CSkyHavenBase *object = getCloudRef(handle);               \
  if (object == nullptr) {                                   \
    SDK_LOG(4, "Not find the device userID : %p", (handle)); \
    setError(103);                                           \
    return fail;                                             \
  }

extern "C++" {
namespace {

// A find handle over `query` once `rc` says it was filled, kept by the
// account object until it is closed; the account's reference is given back
// either way. The lines name the list as `what` (on failure) and `found`.
template <class Query>
void *handOutFind(void *lpUserID, CSkyHavenBase *object, Query *query, int32_t rc,
                  const char *function, const char *what, const char *found) {
  // The query has not been handed out yet, so it is deleted here, and the request's own code
  // becomes the last error.
  if (rc != 0) {
    delete query;
    releaseCloudRef(object);
    SDK_LOG_AS(4, function, "%s fail, retcode : %d, cloud count userID : %p", what, rc, lpUserID);
    setError(rc);
    return nullptr;
  }
  // Counted before the query is shared. Once it is in m_finds and the account's reference is given
  // back, a logout on another thread may take it away, so the lines after that use only this
  // number and the pointer's value.
  const int count = static_cast<int>(query->m_list.size());
  {
    CWriteLockGuard guard(object->m_findLock);
    object->m_finds[query] = query;
  }
  releaseCloudRef(object);
  SDK_LOG_AS(4, function, "%s succeed, userID : %p, find handle : %p, Count : %d", found, lpUserID,
             static_cast<void *>(query), count);
  return query;
}

// One request of the account's cloud client, the account held for it: a
// failure sets `code`; both ends are logged "<what> failed" or "<what>
// success", with the user id.
template <class Request>
BOOL onCloud(void *lpUserID, const char *function, const char *what, int32_t code,
             Request &&request) {
  CSkyHavenBase *object = getCloudRef(lpUserID);
  if (object == nullptr) {
    SDK_LOG_AS(4, function, "Not find the device userID : %p", lpUserID);
    setError(103);
    return 0;
  }
  // The reference keeps the object alive through the request even if the account is logged out
  // meanwhile. The request's own code is not passed on: callers see only the fixed one, such as
  // 105 for a live ID.
  const int32_t rc = request(object->cloud());
  releaseCloudRef(object);
  if (rc != 0) {
    SDK_LOG_AS(4, function, "%s failed, user id : %p", what, lpUserID);
    setError(code);
    return 0;
  }
  SDK_LOG_AS(4, function, "%s success, user id : %p", what, lpUserID);
  return 1;
}

}  // namespace
}  // extern "C++"

BOOL SKYHAVEN_GetNatIP(void *lpUserID, char *pszStunIp, char *pszIPAddr, INT32 *pdwPort) {
  CHECK_ARG(lpUserID, 0);
  CHECK_ARG(pszStunIp, 0);
  CHECK_ARG(pszIPAddr, 0);
  CHECK_ARG(pdwPort, 0);
  LOOKUP(object, lpUserID, 0);
  std::string address;
  int32_t port = 0;
  const int32_t rc = object->getNatIP(pszStunIp, address, &port);
  // Given back before the result is looked at, which covers both the failing and the successful
  // way out.
  releaseCloudRef(object);
  if (rc != 0) {
    SDK_LOG(4, "Get NAT type fail, retcode : %d", rc);
    setError(10);
    return 0;
  }
  copyOut(address, pszIPAddr);
  *pdwPort = port;
  return 1;
}

// Makes a separate object with its own copy of the account's login data. The account is referenced
// only until createConnect returns, so the connection outlives a logout and lasts until
// SKYHAVEN_Disconnect or SKYHAVEN_Cleanup.
void *SKYHAVEN_Connect(void *lpUserID, char *pszDeviceName, UINT32 dwNetworkMode, UINT32 dwReserved,
                       UINT32 bSkipNatProbe, tagSKYHAVENDevNatInfo *pdwCount,
                       tagSKYHAVENConnectInfo *pstDevInfo) {
  CHECK_ARG(lpUserID, nullptr);
  CHECK_ARG(pszDeviceName, nullptr);
  CHECK_ARG(pdwCount, nullptr);
  CHECK_ARG(pstDevInfo, nullptr);
  LOOKUP(account, lpUserID, nullptr);
  CSkyHavenBase *device = new CSkyHavenBase();
  device->setPresetAccountFlag(account->getPresetAccountFlag());
  std::string server = fieldText(pdwCount->szServerAddr);
  // The connection takes along the account's user and password, so a server named by the record is
  // used only if IsAllowedCloudServer accepts it. An empty or refused one gives way to the
  // account's URL.
  if (server.empty() || !IsAllowedCloudServer(server)) server = account->getCloudSrvUrl();
  device->setLoginInfo(server, account->getCloudUserName(), account->getCloudPasswd());
  const int32_t rc = device->createConnect(account, pszDeviceName, dwNetworkMode, dwReserved,
                                           bSkipNatProbe != 0, pdwCount, pstDevInfo);
  releaseCloudRef(account);
  if (rc != 0) {
    SDK_LOG(4, "create connect fail, retcode : %d, cloud count userID : %p, device username : %s",
            rc, lpUserID, pszDeviceName);
    // Every failure to connect is reported as 8; the precise code is only in the log.
    setError(8);
    device->ReleaseRef();
    return nullptr;
  }
  if (!registerObject(device, false)) {
    setError(103);
    device->ReleaseRef();
    return nullptr;
  }
  SDK_LOG(4, "create connect success, user id : %p, DeviceID : %p", lpUserID,
          static_cast<void *>(device));
  return device;
}

BOOL SKYHAVEN_Disconnect(void *lpUserID) {
  CHECK_ARG(lpUserID, 0);
  CSkyHavenManager *m = g_manager.load();
  if (m == nullptr) {
    SDK_LOG(4, "Not find the DeviceID : %p", lpUserID);
    setError(103);
    return 0;
  }
  CWriteLockGuard guard(m->m_lock);
  auto it = m->m_registry.find(lpUserID);
  if (it == m->m_registry.end()) {
    SDK_LOG(4, "Not find the DeviceID : %p", lpUserID);
    setError(103);
    return 0;
  }
  CSkyHavenBase *object = it->second.object;
  // Removed before the release, so a second disconnect of the same handle finds nothing and fails
  // with 103.
  m->m_registry.erase(it);
  object->ReleaseRef();
  SDK_LOG(2, "Disconnect succeed, device id : %p", lpUserID);
  return 1;
}

BOOL SKYHAVEN_GetDeviceNatInfo(void *lpUserID, char *pszDeviceName, INT32 dwNatQueryType,
                               INT32 dwNatQueryOption, tagSKYHAVENDevNatInfo *pdwCount) {
  CHECK_ARG(lpUserID, 0);
  CHECK_ARG(pszDeviceName, 0);
  CHECK_ARG(pdwCount, 0);
  LOOKUP(object, lpUserID, 0);
  const int32_t rc =
      object->getDeviceNatInfo(pszDeviceName, dwNatQueryType, dwNatQueryOption, pdwCount);
  if (rc != 0) {
    releaseCloudRef(object);
    SDK_LOG(4,
            "Get device nat info fail, retcode : %d, cloud count userID : %p, device username : %s",
            rc, lpUserID, pszDeviceName);
    setError(rc);
    return 0;
  }
  // Remembers the record's STUN address in the account, which has to happen while the reference is
  // still held.
  object->setStunIP(fieldText(pdwCount->szStunIP));
  releaseCloudRef(object);
  return 1;
}

// Uses a static function and no handle, so it works without SKYHAVEN_Init. Whatever goes wrong in
// the look-up gives 54, and the outputs are written only on success.
BOOL SKYHAVEN_GetDDNSInfo(char *pszUrl, char *pszDominName, char *pszPasswd, char *pszDominIP,
                          UINT32 *pudwPort) {
  CHECK_ARG(pszUrl, 0);
  CHECK_ARG(pszDominName, 0);
  CHECK_ARG(pszPasswd, 0);
  CHECK_ARG(pszDominIP, 0);
  CHECK_ARG(pudwPort, 0);
  std::string address;
  uint32_t port = 0;
  if (CCloudBase::getDDNSInfo(pszUrl, pszDominName, pszPasswd, address, &port) != 0) {
    setError(54);
    return 0;
  }
  copyOut(address, pszDominIP);
  *pudwPort = port;
  return 1;
}

void *SKYHAVEN_FindCloudDevList(void *lpUserID) {
  CHECK_ARG(lpUserID, nullptr);
  LOOKUP(object, lpUserID, nullptr);
  auto *query = new CCloudDevQryList();
  // The request is an argument, so it has run and filled the query before handOutFind starts. The
  // account's reference goes along and is given back there.
  return handOutFind(lpUserID, object, query, object->getCloudDevList(query), __func__,
                     "Get cloud device list", "NFind cloud device list");
}

// Each call moves the first record out of the list, so a list can be walked only once. After the
// last one each further call gives 12, and the handle stays open until closed.
BOOL SKYHAVEN_FindNextDevInfo(void *lpFindHandle, tagSKYHAVENDevInfo *pstDevInfo) {
  CHECK_ARG(lpFindHandle, 0);
  CHECK_ARG(pstDevInfo, 0);
  CBaseQuery *query = SkyHavenQueryByFindHandle(lpFindHandle);
  auto *list = dynamic_cast<CCloudDevQryList *>(query);
  if (list == nullptr) {
    // A time-list handle has no device records to hand out.
    SDK_LOG(4, "Find handle not exist : %p", lpFindHandle);
    // The cast gives null for a missing query as well as for one of another kind; 47 means the
    // handle is unknown, 4 that it is not a device list.
    setError(query == nullptr ? 47 : 4);
    return 0;
  }
  if (list->m_list.empty()) {
    SDK_LOG(4, "Find end, list size : %d", 0);
    setError(12);
    return 0;
  }
  *pstDevInfo = list->m_list.front();
  list->m_list.pop_front();
  return 1;
}

// An unknown or already closed handle counts as closed and gives 1; only a handle of another kind
// is refused, with 4, and stays open.
BOOL SKYHAVEN_FindCloseDevList(void *lpFindHandle) {
  CHECK_ARG(lpFindHandle, 0);
  CSkyHavenManager *m = g_manager.load();
  if (m != nullptr) {
    CReadLockGuard guard(m->m_lock);
    for (auto &pair : m->m_registry) {
      CSkyHavenBase *o = pair.second.object;
      // The registry is only read, but this object's find table loses an entry, so its lock is
      // taken for writing.
      CWriteLockGuard findGuard(o->m_findLock);
      auto it = o->m_finds.find(lpFindHandle);
      if (it == o->m_finds.end()) continue;
      auto *list = dynamic_cast<CCloudDevQryList *>(it->second);
      if (list == nullptr) {
        SDK_LOG(4, "Find handle not exist : %p", lpFindHandle);
        setError(4);
        return 0;
      }
      o->m_finds.erase(it);
      delete list;
      break;
    }
  }
  SDK_LOG(2, "Close find cloud device list succeed, find handle : %p", lpFindHandle);
  return 1;
}

void *SKYHAVEN_FindVideoTimeList(void *lpUserID, tagSKYHAVENFindVideoTimeCond *pstFindVideoTimeCond,
                                 char *pszSerialNum) {
  CHECK_ARG(lpUserID, nullptr);
  CHECK_ARG(pstFindVideoTimeCond, nullptr);
  CHECK_ARG(pszSerialNum, nullptr);
  LOOKUP(object, lpUserID, nullptr);
  auto *query = new CCloudVideoTimeBlockQryList();
  // Same path as the device list. The different query type is what makes the device-list functions
  // refuse this handle.
  return handOutFind(lpUserID, object, query,
                     object->getCloudVideoTimeList(*pstFindVideoTimeCond, pszSerialNum, query),
                     __func__, "Get cloud video time list", "Find cloud video time list");
}

BOOL SKYHAVEN_GetLiveID(void *lpUserID, UINT32 dwChannelID, UINT32 dwSID, UINT32 dwCM, UINT32 dwLMC,
                        char *pszSerialNum, char *pszLiveID, UINT32 *pdwLiveModeServer) {
  CHECK_ARG(lpUserID, 0);
  CHECK_ARG(pszLiveID, 0);
  CHECK_ARG(pdwLiveModeServer, 0);
  CHECK_ARG(pszSerialNum, 0);
  std::string liveId;
  // Starts from the caller's value, so that value comes back unchanged if the request succeeds
  // without setting one.
  int32_t lms = static_cast<int32_t>(*pdwLiveModeServer);
  if (!onCloud(lpUserID, __func__, "Get live id", 105, [&](CCloudBase &cloud) {
        return cloud.getLiveID(pszSerialNum, static_cast<int32_t>(dwChannelID),
                               static_cast<int32_t>(dwSID), static_cast<int32_t>(dwCM),
                               static_cast<int32_t>(dwLMC), liveId, &lms);
      }))
    return 0;
  copyOut(liveId, pszLiveID);
  *pdwLiveModeServer = static_cast<UINT32>(lms);
  return 1;
}

BOOL SKYHAVEN_GetRtmpUrl(void *lpUserID, char *pszLiveID, UINT32 dwType, char *pszUrl) {
  CHECK_ARG(lpUserID, 0);
  CHECK_ARG(pszLiveID, 0);
  CHECK_ARG(pszUrl, 0);
  std::string url;
  if (!onCloud(lpUserID, __func__, "Get rtmp url", 104, [&](CCloudBase &cloud) {
        return cloud.getRtmpUrl(pszLiveID, static_cast<int32_t>(dwType), url);
      }))
    return 0;
  copyOut(url, pszUrl);
  return 1;
}

BOOL SKYHAVEN_StartPullStream(void *lpUserID, char *pszLiveID, char *pszClientID,
                              char *pszRequestID) {
  CHECK_ARG(lpUserID, 0);
  CHECK_ARG(pszLiveID, 0);
  CHECK_ARG(pszClientID, 0);
  CHECK_ARG(pszRequestID, 0);
  std::string requestId;
  if (!onCloud(lpUserID, __func__, "start rtmp pull stream", 101, [&](CCloudBase &cloud) {
        return cloud.startPullStream(pszLiveID, pszClientID, requestId);
      }))
    return 0;
  copyOut(requestId, pszRequestID);
  return 1;
}

BOOL SKYHAVEN_GetPushStreamStatus(void *lpUserID, char *pszLiveID, UINT32 *pdwStatus) {
  CHECK_ARG(lpUserID, 0);
  CHECK_ARG(pszLiveID, 0);
  CHECK_ARG(pdwStatus, 0);
  // The caller's value goes in and is replaced only after a successful request.
  int32_t status = static_cast<int32_t>(*pdwStatus);
  if (!onCloud(lpUserID, __func__, "Get push stream status", 102,
               [&](CCloudBase &cloud) { return cloud.getPushStreamStatus(pszLiveID, &status); }))
    return 0;
  *pdwStatus = static_cast<UINT32>(status);
  return 1;
}

BOOL SKYHAVEN_StopPullStream(void *lpUserID, char *pszLiveID, char *pszRequestID) {
  CHECK_ARG(lpUserID, 0);
  CHECK_ARG(pszLiveID, 0);
  if (pszRequestID == nullptr) {
    SDK_LOG(4, "Invalid param, pdwStatus : %p", static_cast<void *>(pszRequestID));
    setError(5);
    return 0;
  }
  // Looked up here rather than through onCloud, so the failure line can name the live ID. A
  // refused stop sets 103, as an unknown handle does; the log tells the two apart.
  LOOKUP(object, lpUserID, 0);
  const int32_t rc = object->cloud().stopPullStream(pszLiveID, pszRequestID);
  releaseCloudRef(object);
  if (rc != 0) {
    SDK_LOG(4, "Stop pull stream failed, user id : %p, live id : %s", lpUserID, pszLiveID);
    setError(103);
    return 0;
  }
  return 1;
}

BOOL SKYHAVEN_KeepAlivePullStream(void *lpUserID, char *pszClientId, UINT32 *pdwNextDelay) {
  CHECK_ARG(lpUserID, 0);
  CHECK_ARG(pszClientId, 0);
  CHECK_ARG(pdwNextDelay, 0);
  LOOKUP(object, lpUserID, 0);
  // Works on a copy, so a failed keep-alive leaves the caller's delay as it was.
  int32_t delay = static_cast<int32_t>(*pdwNextDelay);
  const int32_t rc = object->keepAlivePullStream(pszClientId, &delay);
  releaseCloudRef(object);
  if (rc != 0) {
    setError(108);
    return 0;
  }
  *pdwNextDelay = static_cast<UINT32>(delay);
  return 1;
}

BOOL SKYHAVEN_AddKeepAlivePullStreamParam(void *lpUserID, char *pszRequestId, char *pszLiveId) {
  CHECK_ARG(lpUserID, 0);
  CHECK_ARG(pszRequestId, 0);
  CHECK_ARG(pszLiveId, 0);
  LOOKUP(object, lpUserID, 0);
  // Entries go by request ID: adding one twice leaves a single entry, which one delete removes.
  object->addKeepAlivePullStreamParam(pszRequestId, pszLiveId);
  releaseCloudRef(object);
  return 1;
}

// Deleting an ID that is not in the list fails with 109.
BOOL SKYHAVEN_DeleteKeepAlivePullStreamParam(void *lpUserID, char *pszRequestId) {
  CHECK_ARG(lpUserID, 0);
  CHECK_ARG(pszRequestId, 0);
  LOOKUP(object, lpUserID, 0);
  const int32_t rc = object->deleteKeepAlivePullStreamParam(pszRequestId);
  releaseCloudRef(object);
  if (rc != 0) {
    setError(109);
    return 0;
  }
  return 1;
}

BOOL SKYHAVEN_CleanKeepAlivePullStreamParam(void *lpUserID) {
  CHECK_ARG(lpUserID, 0);
  LOOKUP(object, lpUserID, 0);
  object->cleanKeepAlivePullStreamParam();
  releaseCloudRef(object);
  return 1;
}

BOOL SKYHAVEN_GetVideoM3u8Info(void *lpUserID, tagSKYHAVENFindVideoTimeCond *pstFindVideoTimeCond,
                               char *pszSerialNum, tagSKYHAVENVideoM3u8Info *pstVideoInfo) {
  CHECK_ARG(lpUserID, 0);
  CHECK_ARG(pstFindVideoTimeCond, 0);
  CHECK_ARG(pszSerialNum, 0);
  CHECK_ARG(pstVideoInfo, 0);
  LOOKUP(object, lpUserID, 0);
  // The text buffer and its size come in through pstVideoInfo. Unlike the stream functions, this
  // passes the request's own code on as the last error.
  const int32_t rc =
      object->getCloudVideoM3u8Info(pstFindVideoTimeCond, pszSerialNum, pstVideoInfo);
  releaseCloudRef(object);
  if (rc != 0) {
    SDK_LOG(4, "Get cloud video m3u8 info fail, retcode : %d, userID : %p", rc, lpUserID);
    setError(rc);
    return 0;
  }
  SDK_LOG(2, "Get cloud video m3u8 info success, userID : %p", lpUserID);
  return 1;
}

}  // extern "C"
