/*
 * Publishes one process-wide client through an atomic pointer and keeps its user list behind the
 * client's own lock. SDK_InitClient must succeed first: until then user lookups and additions
 * fail, the count is 0, and error codes and forwarded log lines are dropped. Users are handed out
 * as shared references, so a record outlives its removal from the list while a caller still holds
 * it.
 */
#include "vextal/base/sdk_client.h"

#include <algorithm>
#include <new>

#include "vextal/base/sdk_errors.h"

namespace vextal {

namespace {
std::atomic<SdkClient *> g_client{nullptr};
std::mutex g_initLock;

void forwardLog(int code, const char *file, int line, const char *text) {
  SdkClient *c = g_client.load();
  if (c == nullptr) return;
  VEXTAL_AppLogCallBack cb = c->appLogCb.load();
  if (cb) cb(code, file, line, text);
}
}  // namespace

SdkClient *SDK_Client() { return g_client.load(); }

// A failed start leaves g_client null, so a later call can try again; once a client is published,
// further calls return kErrAlreadyInit and keep it.
int SDK_InitClient() {
  std::lock_guard<std::mutex> lock(g_initLock);
  if (g_client.load() != nullptr) return kErrAlreadyInit;
  auto *client = new (std::nothrow) SdkClient;
  if (client == nullptr) return kErrNoMemory;
  try {
    client->jobs = std::make_unique<SdkJobQueue>(5);
  } catch (...) {
    delete client;
    return kErrThread;
  }
  SDK_SetLogHook(forwardLog);
  g_client.store(client);
  return 0;
}

uint32_t SDK_DrawId(std::atomic<uint32_t> &counter, uint32_t base) {
  uint32_t cur = counter.load();
  for (;;) {
    // Ids run from base + 1 to base + 100000000, then wrap: with base 0, 99999999 gives 100000000
    // and 100000000 gives 1. A failed exchange reloads cur, so the retry counts from the current
    // value.
    uint32_t next = (cur > base + 99999999u ? base : cur) + 1;
    if (counter.compare_exchange_weak(cur, next)) return next;
  }
}

void SDK_SetLastError(int code) {
  if (SdkClient *c = SDK_Client()) c->lastError.store(code);
}

int SDK_AddUserCB(UserRef *out) {
  SdkClient *c = SDK_Client();
  if (c == nullptr || out == nullptr) {
    VX_LOG(kErrParam, "parameter is null");
    return kErrParam;
  }
  UserRef user;
  try {
    user = std::make_shared<SdkUser>();
  } catch (const std::bad_alloc &) {
    VX_LOG(kErrResource, "pstUserCB malloc memory err");
    return kErrResource;
  }
  std::lock_guard<std::mutex> lock(c->userLock);
  c->users.push_front(user);
  *out = user;
  return 0;
}

int SDK_FindUserCB(uint32_t userId, UserRef *out) {
  SdkClient *c = SDK_Client();
  if (c == nullptr || out == nullptr) {
    VX_LOG(kErrParam, "parameter is null");
    return kErrParam;
  }
  std::lock_guard<std::mutex> lock(c->userLock);
  for (const auto &u : c->users) {
    // A user marked as logged out is no longer found, though it stays listed and counted until
    // SDK_DelUserCB removes it.
    if (u->userId == userId && u->vmp.logout.load() != 1) {
      *out = u;
      return 0;
    }
  }
  return kErrNoUser;
}

int SDK_DelUserCB(const UserRef &user) {
  SdkClient *c = SDK_Client();
  if (c == nullptr || !user) {
    VX_LOG(kErrParam, "parameter is null");
    return kErrParam;
  }
  std::lock_guard<std::mutex> lock(c->userLock);
  c->users.remove(user);
  // Pending requests belong to their requesters, which release them; the
  // record itself goes when its last reference does.
  return 0;
}

size_t SDK_UserCount() {
  SdkClient *c = SDK_Client();
  if (c == nullptr) return 0;
  std::lock_guard<std::mutex> lock(c->userLock);
  return c->users.size();
}

}  // namespace vextal
