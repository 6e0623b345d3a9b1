/*
 * Keeps one process-wide table of cloud function pointers behind a read-write lock. The table
 * starts out as stubs that report failure, and the setter swaps in a new one built from those
 * stubs and the caller's non-null members, so a slot can be called without a null check. Readers
 * get a copy, which means the lock is not held while a cloud function runs and a copy taken
 * earlier keeps its old functions after a swap.
 */
#include "sdk/api/talvex_cloud_calls.h"

#include "sdk/base/code_tables.h"
#include "sdk/base/thread.h"

namespace ns_RirIRE {
namespace {

INT32 noLastError() { return -1; }
BOOL noInit() { return 0; }
BOOL noClientID(char *) { return 0; }
void *noLogin(tagSKYHAVENAccountInfo *) { return nullptr; }
BOOL noHandle(void *) { return 0; }
BOOL noNatInfo(void *, char *, INT32, INT32, tagSKYHAVENDevNatInfo *) { return 0; }
void *noConnect(void *, char *, UINT32, UINT32, UINT32, tagSKYHAVENDevNatInfo *,
                tagSKYHAVENConnectInfo *) {
  return nullptr;
}
BOOL noNatIP(void *, char *, char *, INT32 *) { return 0; }
void *noList(void *) { return nullptr; }
BOOL noNext(void *, tagSKYHAVENDevInfo *) { return 0; }
BOOL noPayLoad(UINT32) { return 0; }

// The values are positional and must follow the member order of the struct. noHandle fills four
// slots of the same type, so a mix-up among those would still compile.
constexpr CTalvexCloudCalls kNoCloud = {noInit,   noInit,    noClientID, noLastError, noLogin,
                                        noHandle, noNatInfo, noConnect,  noHandle,    noHandle,
                                        noNatIP,  noList,    noNext,     noHandle,    noPayLoad};

JRWLock g_callsLock;
CTalvexCloudCalls g_calls = kNoCloud;

template <class Fn>
void keep(Fn &into, Fn from) {
  if (from != nullptr) into = from;
}

}  // namespace

CTalvexCloudCalls SetTalvexCloudCalls(const CTalvexCloudCalls *calls) {
  CWriteLockGuard guard(g_callsLock);
  const CTalvexCloudCalls before = g_calls;
  // Starts from the stubs, not from g_calls, so a member left null does not inherit the function
  // installed before.
  CTalvexCloudCalls next = kNoCloud;
  if (calls != nullptr) {
    keep(next.init, calls->init);
    keep(next.cleanup, calls->cleanup);
    keep(next.setClientID, calls->setClientID);
    keep(next.getLastError, calls->getLastError);
    keep(next.login, calls->login);
    keep(next.logout, calls->logout);
    keep(next.getDeviceNatInfo, calls->getDeviceNatInfo);
    keep(next.connect, calls->connect);
    keep(next.disconnect, calls->disconnect);
    keep(next.cleanKeepAlivePullStreamParam, calls->cleanKeepAlivePullStreamParam);
    keep(next.getNatIP, calls->getNatIP);
    keep(next.findCloudDevList, calls->findCloudDevList);
    keep(next.findNextDevInfo, calls->findNextDevInfo);
    keep(next.findCloseDevList, calls->findCloseDevList);
    keep(next.setT2UPayLoad, calls->setT2UPayLoad);
  }
  g_calls = next;
  return before;
}

CTalvexCloudCalls TalvexCloudCalls() {
  CReadLockGuard guard(g_callsLock);
  return g_calls;
}

int32_t ConvertCloudError(int32_t cloudError) { return cloudErrorToSdkError(cloudError); }

}  // namespace ns_RirIRE
