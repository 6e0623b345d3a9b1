#include "vextal/core/sdk_sessions.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "vextal/play/xplayer.h"
#include "vextal/base/sdk_convert.h"
#include "vextal/base/sdk_errors.h"
#include "vextal/base/sdk_runtime.h"

namespace vextal {

namespace {

uint32_t realGetPort(uint32_t *port) { return XPlayer_GetPort(port); }
void realFreePort(uint32_t port) { XPlayer_FreePort(port); }
uint32_t realStopVoice(uint32_t port) { return XPlayer_StopVoiceSvc(port); }
uint32_t realCloseVoice(uint32_t port) { return XPlayer_CloseVoiceSvc(port); }

struct Lists {
  std::mutex liveLock;
  std::list<LiveNode *> live;  // newest first
  std::mutex vodLock;
  std::list<std::unique_ptr<VodNode>> vod;
  std::mutex findLock;
  std::list<VodFindRef> finds;
  std::mutex talkLock;
  std::list<TalkNode> talks;  // newest first
  // Guarded by the user-list lock, so two streams never reserve one port.
  uint16_t nextLivePort = kLivePortFirst;
  uint16_t nextVodPort = kVodPortFirst;
};

Lists &lists() {
  static Lists l;
  return l;
}

std::mutex &userLock() {
  static std::mutex fallback;
  SdkClient *c = SDK_Client();
  return c ? c->userLock : fallback;
}

// Under the live-list lock.
void deleteLiveLocked(LiveNode *node) {
  if (node->playerPort >= 0)
    SDK_SessionPlayerOps().freePort(static_cast<uint32_t>(node->playerPort));
  lists().live.remove(node);
  delete node;
}

int findLive(const std::function<bool(const LiveNode &)> &match, LiveNode **out) {
  if (out == nullptr) {
    VX_LOG(kErrParam, "parameter is null");
    return kErrParam;
  }
  std::lock_guard<std::mutex> lock(lists().liveLock);
  for (LiveNode *n : lists().live) {
    if (n->deletePending == 0 && match(*n)) {
      ++n->refs;
      *out = n;
      return 0;
    }
  }
  return kErrNoLive;
}

bool userIsVmp(const SdkUser &user) { return user.protocol == 0; }

}  // namespace

SessionPlayerOps &SDK_SessionPlayerOps() {
  static SessionPlayerOps ops{realGetPort, realFreePort, realStopVoice, realCloseVoice};
  return ops;
}

int SDK_AddTalkCB(const TalkNode &talk) {
  std::lock_guard<std::mutex> lock(lists().talkLock);
  lists().talks.push_front(talk);
  return 0;
}

size_t SDK_TalkCount() {
  std::lock_guard<std::mutex> lock(lists().talkLock);
  return lists().talks.size();
}

int SDK_StopTalkXp(const TalkNode &talk) {
  const uint32_t port = static_cast<uint32_t>(talk.voicePort);
  if (uint32_t rc = SDK_SessionPlayerOps().stopVoiceSvc(port); rc != 0) {
    VX_LOG(static_cast<int>(rc), "XPlayer_StopVoiceSvc  failed");
    return static_cast<int>(rc);
  }
  if (uint32_t rc = SDK_SessionPlayerOps().closeVoiceSvc(port); rc != 0) {
    VX_LOG(static_cast<int>(rc), "XPlayer_CloseVoiceSvc  failed");
    return static_cast<int>(rc);
  }
  return 0;
}

int SDK_DelUserTalks(uint32_t userId) {
  std::vector<TalkNode> mine;
  {
    std::lock_guard<std::mutex> lock(lists().talkLock);
    auto &l = lists().talks;
    for (auto it = l.begin(); it != l.end();) {
      if (it->userId == userId) {
        mine.push_back(*it);
        it = l.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (const TalkNode &t : mine) SDK_StopTalkXp(t);
  return static_cast<int>(mine.size());
}

int SDK_GetFreeXpPort(int kind, uint16_t first, uint16_t end, uint16_t *out) {
  if (out == nullptr) {
    VX_LOG(kErrParam, "parameter is null");
    return kErrParam;
  }
  int fd = socket(AF_INET, (kind == 0 ? SOCK_DGRAM : SOCK_STREAM) | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    VX_LOG(kErrListen, "create socket failed");
    return kErrListen;
  }
  int one = 1;
  if (setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0)
    VX_LOG(kErrListen, "Set SO_EXCLUSIVEADDRUSE : ON fail");
  uint32_t port = first;
  int rc = kErrListen;
  for (;;) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons(static_cast<uint16_t>(port));
    if (bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0) {
      *out = static_cast<uint16_t>(port);
      rc = 0;
      break;
    }
    port += 2;
    if (port >= end) break;
  }
  close(fd);
  return rc;
}

void SDK_SetNextClientPorts(uint16_t live, uint16_t vod) {
  std::lock_guard<std::mutex> lock(userLock());
  lists().nextLivePort = live;
  lists().nextVodPort = vod;
}

void SDK_GetNextClientPorts(uint16_t *live, uint16_t *vod) {
  std::lock_guard<std::mutex> lock(userLock());
  if (live) *live = lists().nextLivePort;
  if (vod) *vod = lists().nextVodPort;
}

int SDK_AddLiveCB(const SdkUser &user, LiveNode **out) {
  if (out == nullptr) {
    VX_LOG(kErrParam, "parameter is null");
    return kErrParam;
  }
  auto *node = new (std::nothrow) LiveNode;
  if (node == nullptr) {
    VX_LOG(kErrResource, "pstLiveNode is null");
    return kErrResource;
  }
  uint32_t port = 0;
  if (uint32_t prc = SDK_SessionPlayerOps().getPort(&port); prc != 0) {
    VX_LOG(static_cast<int>(prc), "XPlayer_GetPort failed");
    delete node;
    return kErrGetPort;
  }
  if (userIsVmp(user)) {
    std::lock_guard<std::mutex> lock(userLock());
    Lists &l = lists();
    if (l.nextLivePort > kLivePortLast) l.nextLivePort = kLivePortFirst;
    uint16_t reserved = 0;
    int rc = SDK_GetFreeXpPort(1, l.nextLivePort, kLivePortLast + 1, &reserved);
    if (rc != 0) {
      VX_LOG(rc, "SDK_GetFreeXpPort failed");
      // The player port was taken for this node only; keeping it would
      // leak one of the player's few ports on every failed start.
      SDK_SessionPlayerOps().freePort(port);
      delete node;
      return kErrLocalPort;
    }
    node->clientPort = reserved;
    l.nextLivePort = static_cast<uint16_t>(reserved + 2);
    VX_LOG(0, "live client port %u", static_cast<unsigned>(reserved));
  }
  node->userId = user.userId;
  node->playerPort = static_cast<int>(port);
  *out = node;
  return 0;
}

int SDK_InsertLiveCB(LiveNode *node) {
  if (node == nullptr) {
    VX_LOG(kErrParam, "parameter is null");
    return kErrParam;
  }
  SdkClient *c = SDK_Client();
  if (c == nullptr) return -1;
  std::lock_guard<std::mutex> userGuard(c->userLock);
  const SdkUser *owner = nullptr;
  for (const auto &u : c->users)
    if (u->userId == node->userId) {
      owner = u.get();
      break;
    }
  if (owner == nullptr) return -1;
  if (owner->vmp.logout.load() == 1) return kErrNoUser;
  std::lock_guard<std::mutex> lock(lists().liveLock);
  lists().live.push_front(node);
  return 0;
}

int SDK_GetLiveCB(uint32_t liveId, LiveNode **out) {
  return findLive([liveId](const LiveNode &n) { return n.liveId == liveId; }, out);
}
int SDK_GetLiveCBByUser(uint32_t userId, LiveNode **out) {
  return findLive([userId](const LiveNode &n) { return n.userId == userId; }, out);
}
int SDK_GetLiveCBByPort(int playerPort, LiveNode **out) {
  return findLive([playerPort](const LiveNode &n) { return n.playerPort == playerPort; }, out);
}
int SDK_GetLiveCBBySession(int rtspSession, LiveNode **out) {
  return findLive([rtspSession](const LiveNode &n) { return n.rtspSession == rtspSession; }, out);
}

void SDK_SetLiveId(LiveNode *node, uint32_t liveId) {
  if (node == nullptr) return;
  std::lock_guard<std::mutex> lock(lists().liveLock);
  node->liveId = liveId;
}

void SDK_HoldLiveCB(LiveNode *node) {
  if (node == nullptr) return;
  std::lock_guard<std::mutex> lock(lists().liveLock);
  ++node->refs;
}

void SDK_ReleaseLiveCB(LiveNode *node) {
  if (node == nullptr) return;
  std::lock_guard<std::mutex> lock(lists().liveLock);
  if (node->refs > 0) --node->refs;
  if (node->refs == 0 && node->deletePending == 1) deleteLiveLocked(node);
}

int SDK_DelLiveCB(uint32_t liveId) {
  std::lock_guard<std::mutex> lock(lists().liveLock);
  for (LiveNode *n : lists().live) {
    if (n->liveId != liveId) continue;
    if (n->refs == 0)
      deleteLiveLocked(n);
    else
      n->deletePending = 1;
    break;
  }
  return 0;
}

void SDK_RemoveLiveCB(LiveNode *node) {
  if (node == nullptr) return;
  std::lock_guard<std::mutex> lock(lists().liveLock);
  if (node->refs > 0) --node->refs;
  if (node->refs > 0)
    node->deletePending = 1;
  else
    deleteLiveLocked(node);
}

void SDK_FreeLiveCB(LiveNode *node) {
  if (node == nullptr) return;
  if (node->playerPort >= 0)
    SDK_SessionPlayerOps().freePort(static_cast<uint32_t>(node->playerPort));
  delete node;
}

size_t SDK_LiveCount() {
  std::lock_guard<std::mutex> lock(lists().liveLock);
  return lists().live.size();
}

int SDK_StopUserLiveSessions(uint32_t userId, const std::function<int(LiveNode &)> &stop) {
  std::vector<LiveNode *> mine;
  {
    std::lock_guard<std::mutex> lock(lists().liveLock);
    for (LiveNode *n : lists().live)
      if (n->userId == userId && n->deletePending == 0) {
        ++n->refs;
        mine.push_back(n);
      }
  }
  int stopped = 0;
  for (LiveNode *n : mine) {
    int rc = stop ? stop(*n) : 0;
    if (rc != 0) VX_LOG(rc, "Stop RealPlay failed");
    ++stopped;
    SDK_RemoveLiveCB(n);
  }
  return stopped;
}

int SDK_AddVodCB(const SdkUser &user, VodNode **out) {
  if (out == nullptr) {
    VX_LOG(kErrParam, "parameter is null");
    return kErrParam;
  }
  auto node = std::unique_ptr<VodNode>(new (std::nothrow) VodNode);
  if (!node) {
    VX_LOG(kErrResource, "pstVodNode is null");
    return kErrResource;
  }
  if (userIsVmp(user)) {
    std::lock_guard<std::mutex> lock(userLock());
    Lists &l = lists();
    if (l.nextVodPort > kVodPortLast) l.nextVodPort = kVodPortFirst;
    uint16_t reserved = 0;
    int rc = SDK_GetFreeXpPort(1, l.nextVodPort, kVodPortLast + 1, &reserved);
    if (rc != 0) {
      VX_LOG(rc, "SDK_GetFreeXpPort failed");
      return rc;
    }
    node->clientPort = reserved;
    l.nextVodPort = static_cast<uint16_t>(reserved + 2);
  }
  uint32_t port = 0;
  // A node without a player port would later free a port it never had.
  if (uint32_t prc = SDK_SessionPlayerOps().getPort(&port); prc != 0) {
    VX_LOG(static_cast<int>(prc), "XPlayer_GetPort failed");
    return kErrGetPort;
  }
  node->userId = user.userId;
  node->playerPort = static_cast<int>(port);
  *out = node.get();
  std::lock_guard<std::mutex> lock(lists().vodLock);
  lists().vod.push_front(std::move(node));
  return 0;
}

int SDK_FindVodCB(uint32_t vodId, VodNode **out) {
  if (out == nullptr) return kErrParam;
  std::lock_guard<std::mutex> lock(lists().vodLock);
  for (auto &n : lists().vod)
    if (n->vodId == vodId) {
      *out = n.get();
      return 0;
    }
  return kErrNoVod;
}

int SDK_FindVodCBByPort(int playerPort, VodNode **out) {
  if (out == nullptr) return kErrParam;
  std::lock_guard<std::mutex> lock(lists().vodLock);
  for (auto &n : lists().vod)
    if (n->playerPort == playerPort) {
      *out = n.get();
      return 0;
    }
  return kErrNoVod;
}

int SDK_PeekVodCBByPort(int playerPort, VodNode *copy) {
  if (copy == nullptr) return kErrParam;
  std::lock_guard<std::mutex> lock(lists().vodLock);
  for (auto &n : lists().vod)
    if (n->playerPort == playerPort) {
      *copy = *n;
      return 0;
    }
  return kErrNoVod;
}

int SDK_WithVodCB(uint32_t vodId, const std::function<void(VodNode &)> &fn) {
  std::lock_guard<std::mutex> lock(lists().vodLock);
  for (auto &n : lists().vod)
    if (n->vodId == vodId) {
      fn(*n);
      return 0;
    }
  return kErrNoVod;
}

int SDK_DelVodCBNode(const VodNode *node) {
  std::unique_ptr<VodNode> gone;
  {
    std::lock_guard<std::mutex> lock(lists().vodLock);
    auto &l = lists().vod;
    for (auto it = l.begin(); it != l.end(); ++it)
      if (it->get() == node) {
        gone = std::move(*it);
        l.erase(it);
        break;
      }
  }
  if (gone && gone->playerPort >= 0)
    SDK_SessionPlayerOps().freePort(static_cast<uint32_t>(gone->playerPort));
  return 0;
}

int SDK_DelVodCB(uint32_t vodId) {
  std::unique_ptr<VodNode> gone;
  {
    std::lock_guard<std::mutex> lock(lists().vodLock);
    auto &l = lists().vod;
    for (auto it = l.begin(); it != l.end(); ++it)
      if ((*it)->vodId == vodId) {
        gone = std::move(*it);
        l.erase(it);
        break;
      }
  }
  if (gone && gone->playerPort >= 0)
    SDK_SessionPlayerOps().freePort(static_cast<uint32_t>(gone->playerPort));
  return 0;
}

size_t SDK_VodCount() {
  std::lock_guard<std::mutex> lock(lists().vodLock);
  return lists().vod.size();
}

int SDK_StopUserVodSessions(uint32_t userId, const std::function<int(VodNode &)> &stop) {
  std::vector<std::unique_ptr<VodNode>> mine;
  {
    std::lock_guard<std::mutex> lock(lists().vodLock);
    auto &l = lists().vod;
    for (auto it = l.begin(); it != l.end();) {
      if ((*it)->userId == userId) {
        mine.push_back(std::move(*it));
        it = l.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto &n : mine) {
    if (stop) stop(*n);
    if (n->playerPort >= 0) SDK_SessionPlayerOps().freePort(static_cast<uint32_t>(n->playerPort));
  }
  return static_cast<int>(mine.size());
}

int SDK_AddVodFind(VodFindRef *out, uint32_t channel) {
  if (out == nullptr) {
    VX_LOG(kErrParam, "parameter is null");
    return kErrParam;
  }
  SdkClient *c = SDK_Client();
  if (c == nullptr) return kErrNotInit;
  VodFindRef find;
  try {
    find = std::make_shared<VodFind>();
  } catch (const std::bad_alloc &) {
    VX_LOG(kErrResource, "pstVodFindNode is null");
    return kErrResource;
  }
  find->searchId = SDK_DrawId(c->nextSearchId, kSearchIdBase);
  find->channel = channel;
  std::lock_guard<std::mutex> lock(lists().findLock);
  lists().finds.push_front(find);
  *out = find;
  return 0;
}

int SDK_FindVodFind(uint32_t searchId, VodFindRef *out) {
  if (out == nullptr) return kErrParam;
  std::lock_guard<std::mutex> lock(lists().findLock);
  for (auto &f : lists().finds)
    if (f->searchId == searchId) {
      *out = f;
      return 0;
    }
  return kErrNoVodFind;
}

int SDK_FindNewestVodFind(uint32_t userId, uint32_t channel, VodFindRef *out) {
  if (out == nullptr) return kErrParam;
  std::lock_guard<std::mutex> lock(lists().findLock);
  for (auto &f : lists().finds)  // newest first
    if (f->userId == userId && f->channel == channel) {
      *out = f;
      return 0;
    }
  return kErrNoVodFind;
}

int SDK_DelVodFind(uint32_t searchId) {
  std::lock_guard<std::mutex> lock(lists().findLock);
  lists().finds.remove_if([searchId](const VodFindRef &f) { return f->searchId == searchId; });
  return 0;
}

int SDK_DelUserVodFinds(uint32_t userId) {
  std::lock_guard<std::mutex> lock(lists().findLock);
  size_t before = lists().finds.size();
  lists().finds.remove_if([userId](const VodFindRef &f) { return f->userId == userId; });
  return static_cast<int>(before - lists().finds.size());
}

size_t SDK_VodFindCount() {
  std::lock_guard<std::mutex> lock(lists().findLock);
  return lists().finds.size();
}

namespace {
int appendFile(VodFind &find, uint32_t begin, uint32_t end, uint32_t type, bool typed,
               char *writeBack, VodFileNode *out) {
  VodFileNode node;
  std::snprintf(node.name, sizeof node.name, "%dB%dE%d", static_cast<int>(find.channel),
                static_cast<int>(begin), static_cast<int>(end));
  if (writeBack != nullptr) std::memcpy(writeBack, node.name, sizeof node.name);
  SDK_TimeToDate(begin, &node.begin, 0);
  SDK_TimeToDate(end, &node.end, 0);
  node.beginSec = begin;
  node.endSec = end;
  if (typed) {
    node.type = type;
    find.lastType = type;
  }
  std::lock_guard<std::mutex> lock(find.fileLock);
  try {
    find.files.push_back(node);
  } catch (const std::bad_alloc &) {
    VX_LOG(kErrResource, "pstVodFileNode is null, malloc failed");
    return kErrResource;
  }
  if (out) *out = node;
  return 0;
}
}  // namespace

int SDK_AddVodFileNode(VodFind &find, VmpFileRecord &record, VodFileNode *out) {
  return appendFile(find, record.begin, record.end, record.type, true, record.name, out);
}

int SDK_AddVodFileNodeEx(VodFind &find, uint32_t begin, uint32_t end, VodFileNode *out) {
  return appendFile(find, begin, end, 0, false, nullptr, out);
}

void SDK_ResetVodFindCursor(VodFind &find) {
  std::lock_guard<std::mutex> lock(find.fileLock);
  find.cursor = 0;
}

int SDK_GetNextVodFileNode(VodFind &find, VodFileNode *out) {
  if (out == nullptr) return kErrParam;
  std::lock_guard<std::mutex> lock(find.fileLock);
  if (find.cursor >= find.files.size()) return kErrNullPtr;
  *out = find.files[find.cursor++];
  return 0;
}

void SDK_ForEachLiveCB(const std::function<void(LiveNode &)> &fn) {
  std::lock_guard<std::mutex> lock(lists().liveLock);
  for (LiveNode *n : lists().live)
    if (n->deletePending == 0) fn(*n);
}

}  // namespace vextal
