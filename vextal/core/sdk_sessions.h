// The client's session lists: live streams, playbacks, recording searches
// and voice talks, and the probe that finds a free local port for a VMP
// stream's media receiver.
//
// Live nodes are counted references: a lookup counts one, its release drops
// it, and a node deleted while someone holds it goes with the last release.
// Playback nodes and searches belong to their lists and have no counts.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

#include "vextal/base/sdk_client.h"
#include "vextal/base/vextal_sdk_api.h"

namespace vextal {

constexpr uint16_t kLivePortFirst = 10000;
constexpr uint16_t kLivePortLast = 19998;
constexpr uint16_t kVodPortFirst = 20000;
constexpr uint16_t kVodPortLast = 29998;

// The player calls the lists make; tests replace them to see ports taken
// and freed, or to make a call fail.
struct SessionPlayerOps {
  uint32_t (*getPort)(uint32_t *port);
  void (*freePort)(uint32_t port);
  uint32_t (*stopVoiceSvc)(uint32_t port);
  uint32_t (*closeVoiceSvc)(uint32_t port);
};
SessionPlayerOps &SDK_SessionPlayerOps();

using StreamSourceCb = VEXTAL_SourceDataCallBack;
using StreamFrameCb = VEXTAL_StreamDataCallBack;

struct LiveNode {
  int deletePending = 0;
  int scrambling = 0;
  int refs = 0;
  uint32_t liveId = 0;
  int channel = 0;
  int streamIndex = 0;
  int linkMode = 0;
  uint32_t localIp = 0;
  uint16_t clientPort = 0;
  uint32_t devHandle = 0;
  int playerPort = -1;
  int secondMode = 0;
  uint32_t userId = 0;
  char soapUser[48] = {};
  char devAddr[64] = {};
  int rtspSession = -1;
  int rtspPlayState = 0;
  // The RTSP session ID text of a stream the RTSP client started.
  char rtspSessionId[64] = {};
  void *userValue = nullptr;
  void *playWnd = nullptr;
  StreamSourceCb sourceCb = nullptr;
  StreamFrameCb parseVideoCb = nullptr;
  StreamFrameCb decodeVideoCb = nullptr;
  StreamFrameCb decodeAudioCb = nullptr;
  StreamFrameCb parseAudioCb = nullptr;
};

struct VodNode {
  uint32_t vodId = 0;
  int scrambling = 0;
  int channel = 0;
  int streamType = 0;
  int playMode = 0;
  uint16_t clientPort = 0;
  int playerPort = -1;
  uint32_t devHandle = 0;
  void *playWnd = nullptr;
  uint32_t kind = 0;
  tagVEXTALTime begin{};
  tagVEXTALTime end{};
  uint32_t userId = 0;
  void *userValue = nullptr;
  StreamFrameCb parseVideoCb = nullptr;
  StreamFrameCb parseAudioCb = nullptr;
  StreamFrameCb decodeVideoCb = nullptr;
  StreamFrameCb decodeAudioCb = nullptr;
};

struct VodFileNode {
  char name[64] = {};
  uint32_t type = 0;
  tagVEXTALTime begin{};
  tagVEXTALTime end{};
  uint64_t beginSec = 0;
  uint64_t endSec = 0;
};

struct VodFind {
  uint32_t searchId = 0;
  uint32_t userId = 0;
  uint32_t channel = 0;
  uint32_t lastType = 0;
  std::mutex fileLock;
  std::vector<VodFileNode> files;  // appended in search order
  // Next file to hand out; files.size() when none is left. Until the search
  // sets it to the first file it stands past the end.
  size_t cursor = SIZE_MAX;
};
using VodFindRef = std::shared_ptr<VodFind>;

// The VMP file record a search reply carries (record info): its name is
// written back with the node's name.
struct VmpFileRecord {
  char name[64];
  uint32_t type;
  uint32_t begin;
  uint32_t end;
};

int SDK_AddLiveCB(const SdkUser &user, LiveNode **out);
int SDK_InsertLiveCB(LiveNode *node);
int SDK_GetLiveCB(uint32_t liveId, LiveNode **out);
int SDK_GetLiveCBByUser(uint32_t userId, LiveNode **out);
int SDK_GetLiveCBByPort(int playerPort, LiveNode **out);
int SDK_GetLiveCBBySession(int rtspSession, LiveNode **out);
// Sets the ID of a node that may already be in the list, under the list's
// lock: other threads' look-ups read every listed node's ID.
void SDK_SetLiveId(LiveNode *node, uint32_t liveId);
// Counts one more reference to a node the caller already holds.
void SDK_HoldLiveCB(LiveNode *node);
void SDK_ReleaseLiveCB(LiveNode *node);
int SDK_DelLiveCB(uint32_t liveId);
void SDK_RemoveLiveCB(LiveNode *node);
void SDK_FreeLiveCB(LiveNode *node);
size_t SDK_LiveCount();

// Holds one counted reference and releases it when it goes out of scope.
class LiveRef {
 public:
  LiveRef() = default;
  explicit LiveRef(LiveNode *n) : n_(n) {}
  ~LiveRef() { reset(); }
  LiveRef(const LiveRef &) = delete;
  LiveRef &operator=(const LiveRef &) = delete;
  LiveNode *operator->() const { return n_; }
  LiveNode *get() const { return n_; }
  LiveNode **out() {
    reset();
    return &n_;
  }
  // Gives the reference up without releasing it.
  LiveNode *take() {
    LiveNode *n = n_;
    n_ = nullptr;
    return n;
  }
  void reset() {
    if (n_ != nullptr) SDK_ReleaseLiveCB(n_);
    n_ = nullptr;
  }

 private:
  LiveNode *n_ = nullptr;
};

// Stops every live stream of a user in one pass over the nodes present when
// it starts, and removes each one whether or not its stop succeeded, so a
// device that refuses or never answers cannot keep a stream behind. Returns
// how many were stopped.
int SDK_StopUserLiveSessions(uint32_t userId, const std::function<int(LiveNode &)> &stop);

int SDK_AddVodCB(const SdkUser &user, VodNode **out);
int SDK_FindVodCB(uint32_t vodId, VodNode **out);
int SDK_FindVodCBByPort(int playerPort, VodNode **out);
// Copies the fields a callback relay needs, under the list lock: a relay on
// a player thread must not hold a node that a stop may free.
int SDK_PeekVodCBByPort(int playerPort, VodNode *copy);
int SDK_DelVodCB(uint32_t vodId);
// Removes the node itself, for a start that failed before it had an ID.
int SDK_DelVodCBNode(const VodNode *node);
size_t SDK_VodCount();
// Stops and removes every playback of a user, in one pass.
int SDK_StopUserVodSessions(uint32_t userId, const std::function<int(VodNode &)> &stop);
// Runs `fn` on the playback node under the list lock; 251 when none.
int SDK_WithVodCB(uint32_t vodId, const std::function<void(VodNode &)> &fn);

int SDK_AddVodFind(VodFindRef *out, uint32_t channel);
int SDK_FindVodFind(uint32_t searchId, VodFindRef *out);
// The newest search of that user and channel; 253 when none.
int SDK_FindNewestVodFind(uint32_t userId, uint32_t channel, VodFindRef *out);
int SDK_DelVodFind(uint32_t searchId);
int SDK_DelUserVodFinds(uint32_t userId);
size_t SDK_VodFindCount();
int SDK_AddVodFileNode(VodFind &find, VmpFileRecord &record, VodFileNode *out = nullptr);
int SDK_AddVodFileNodeEx(VodFind &find, uint32_t begin, uint32_t end, VodFileNode *out = nullptr);
void SDK_ResetVodFindCursor(VodFind &find);
int SDK_GetNextVodFileNode(VodFind &find, VodFileNode *out);

// A voice talk: the player's voice service port and its user. Nothing in
// the SDK starts talks yet; a talk start adds its node here and the
// logout removes the user's nodes.
struct TalkNode {
  int voicePort = -1;
  uint32_t userId = 0;
};
int SDK_AddTalkCB(const TalkNode &talk);
size_t SDK_TalkCount();
// Stops, then closes the node's voice service; 0 or the player's code.
int SDK_StopTalkXp(const TalkNode &talk);
// Stops and removes every talk of a user; how many there were.
int SDK_DelUserTalks(uint32_t userId);

// Probes ports first, first + 2, ... below `end` for one that binds (kind 0
// UDP, 1 TCP); 0 with the port, 9 when none. Only probed, not held.
int SDK_GetFreeXpPort(int kind, uint16_t first, uint16_t end, uint16_t *out);
// The next client ports to try; tests set them to see the wrap.
void SDK_SetNextClientPorts(uint16_t live, uint16_t vod);
void SDK_GetNextClientPorts(uint16_t *live, uint16_t *vod);

}  // namespace vextal
