#include "vextal/core/sdk_sessions.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "vextal/base/sdk_client.h"
#include "vextal/base/sdk_errors.h"
#include "vextal/base/vextal_sdk_api.h"

using namespace vextal;

namespace {

std::set<uint32_t> g_taken;
uint32_t g_nextPort = 1;
bool g_getFails = false;
uint32_t fakeGet(uint32_t *port) {
  if (g_getFails) return 259;
  *port = g_nextPort++;
  g_taken.insert(*port);
  return 0;
}
void fakeFree(uint32_t port) { g_taken.erase(port); }
std::vector<std::string> g_voice;
uint32_t g_stopVoiceRc = 0;
uint32_t fakeStopVoice(uint32_t port) {
  g_voice.push_back("stop " + std::to_string(port));
  return g_stopVoiceRc;
}
uint32_t fakeCloseVoice(uint32_t port) {
  g_voice.push_back("close " + std::to_string(port));
  return 0;
}

class VextalSessions : public ::testing::Test {
 protected:
  void SetUp() override {
    if (SDK_Client() == nullptr) {
      ASSERT_EQ(SDK_Init(), 1);
    }
    // The player's ports and the next client ports are the process's: the
    // live tests after these get the real ones back.
    savedPlayerOps_ = SDK_SessionPlayerOps();
    SDK_GetNextClientPorts(&savedLivePort_, &savedVodPort_);
    SDK_SessionPlayerOps() = {fakeGet, fakeFree, fakeStopVoice, fakeCloseVoice};
    g_getFails = false;
    ASSERT_EQ(SDK_AddUserCB(&user_), 0);
    user_->userId = SDK_DrawId(SDK_Client()->nextUserId, kUserIdBase);
    user_->protocol = 0;
  }
  void TearDown() override {
    SDK_DelUserCB(user_);
    SDK_SessionPlayerOps() = savedPlayerOps_;
    SDK_SetNextClientPorts(savedLivePort_, savedVodPort_);
  }
  LiveNode *insertedLive(uint32_t id) {
    LiveNode *n = nullptr;
    EXPECT_EQ(SDK_AddLiveCB(*user_, &n), 0);
    n->liveId = id;
    EXPECT_EQ(SDK_InsertLiveCB(n), 0);
    return n;
  }
  UserRef user_;
  SessionPlayerOps savedPlayerOps_;
  uint16_t savedLivePort_ = 0, savedVodPort_ = 0;
};

TEST_F(VextalSessions, LiveClientPortWrapsAndSoapUsersReserveNone) {
  SDK_SetNextClientPorts(19999, 20000);
  LiveNode *n = nullptr;
  ASSERT_EQ(SDK_AddLiveCB(*user_, &n), 0);
  EXPECT_GE(n->clientPort, 10000);
  EXPECT_LT(n->clientPort, 10100);
  EXPECT_EQ(n->clientPort % 2, 0);
  uint16_t live = 0;
  SDK_GetNextClientPorts(&live, nullptr);
  EXPECT_EQ(live, n->clientPort + 2);
  SDK_FreeLiveCB(n);

  user_->protocol = 1;
  ASSERT_EQ(SDK_AddLiveCB(*user_, &n), 0);
  EXPECT_EQ(n->clientPort, 0);
  SDK_FreeLiveCB(n);
  EXPECT_TRUE(g_taken.empty());
}

TEST_F(VextalSessions, FailedPortReservationReleasesThePlayerPort) {
  // Hold the only port left in the live range so the probe finds none.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(19998);
  if (bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
    close(fd);
    GTEST_SKIP() << "port 19998 in use";
  }
  SDK_SetNextClientPorts(19998, 20000);
  LiveNode *n = nullptr;
  EXPECT_EQ(SDK_AddLiveCB(*user_, &n), kErrLocalPort);
  EXPECT_TRUE(g_taken.empty());
  close(fd);

  g_getFails = true;
  EXPECT_EQ(SDK_AddLiveCB(*user_, &n), kErrGetPort);
  VodNode *v = nullptr;
  size_t before = SDK_VodCount();
  EXPECT_EQ(SDK_AddVodCB(*user_, &v), kErrGetPort);
  EXPECT_EQ(SDK_VodCount(), before);
}

TEST_F(VextalSessions, DeletionWaitsForTheLastRelease) {
  LiveNode *n = insertedLive(200000777);
  LiveNode *a = nullptr, *b = nullptr;
  ASSERT_EQ(SDK_GetLiveCB(200000777, &a), 0);
  ASSERT_EQ(SDK_GetLiveCBByPort(n->playerPort, &b), 0);
  EXPECT_EQ(a, n);
  EXPECT_EQ(n->refs, 2);
  EXPECT_EQ(SDK_DelLiveCB(200000777), 0);
  EXPECT_EQ(n->deletePending, 1);
  EXPECT_EQ(g_taken.count(static_cast<uint32_t>(n->playerPort)), 1u);
  SDK_ReleaseLiveCB(a);
  EXPECT_EQ(SDK_LiveCount(), 1u);
  SDK_ReleaseLiveCB(b);
  EXPECT_EQ(SDK_LiveCount(), 0u);
  EXPECT_TRUE(g_taken.empty());

  LiveNode *none = nullptr;
  EXPECT_EQ(SDK_GetLiveCB(200000777, &none), kErrNoLive);
  insertedLive(200000778);
  EXPECT_EQ(SDK_DelLiveCB(299999999), 0);
  EXPECT_EQ(SDK_LiveCount(), 1u);
  EXPECT_EQ(SDK_DelLiveCB(200000778), 0);
  EXPECT_EQ(SDK_LiveCount(), 0u);
}

TEST_F(VextalSessions, InsertRefusesUnknownAndLoggedOutUsers) {
  LiveNode *n = nullptr;
  ASSERT_EQ(SDK_AddLiveCB(*user_, &n), 0);
  n->userId = 1;
  EXPECT_EQ(SDK_InsertLiveCB(n), -1);
  n->userId = user_->userId;
  user_->vmp.logout = 1;
  EXPECT_EQ(SDK_InsertLiveCB(n), kErrNoUser);
  user_->vmp.logout = 0;
  SDK_FreeLiveCB(n);
  EXPECT_TRUE(g_taken.empty());
}

TEST_F(VextalSessions, StopUserLivesRemovesEvenWhenTheStopFails) {
  for (uint32_t id = 200001001; id <= 200001003; ++id) insertedLive(id);
  UserRef other;
  ASSERT_EQ(SDK_AddUserCB(&other), 0);
  other->userId = user_->userId + 1;
  LiveNode *keep = nullptr;
  ASSERT_EQ(SDK_AddLiveCB(*other, &keep), 0);
  keep->liveId = 200001004;
  ASSERT_EQ(SDK_InsertLiveCB(keep), 0);
  LiveNode *held = nullptr;
  ASSERT_EQ(SDK_GetLiveCB(200001002, &held), 0);

  int calls = 0;
  int stopped = SDK_StopUserLiveSessions(user_->userId, [&](LiveNode &) {
    ++calls;
    return calls == 2 ? 19 : 0;
  });
  EXPECT_EQ(stopped, 3);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(SDK_LiveCount(), 2u);  // the held one waits for its release
  LiveNode *again = nullptr;
  EXPECT_EQ(SDK_GetLiveCBByUser(user_->userId, &again), kErrNoLive);
  SDK_ReleaseLiveCB(held);
  EXPECT_EQ(SDK_LiveCount(), 1u);
  SDK_DelLiveCB(200001004);
  SDK_DelUserCB(other);
  EXPECT_TRUE(g_taken.empty());
}

TEST_F(VextalSessions, SearchFilesCursorAndNewestSearch) {
  VodFindRef find;
  ASSERT_EQ(SDK_AddVodFind(&find, 3), 0);
  find->userId = user_->userId;
  EXPECT_GT(find->searchId, kSearchIdBase);
  VodFileNode f;
  EXPECT_EQ(SDK_GetNextVodFileNode(*find, &f), kErrNullPtr);
  VmpFileRecord rec{};
  rec.type = 7;
  rec.begin = 1000;
  rec.end = 2000;
  ASSERT_EQ(SDK_AddVodFileNode(*find, rec), 0);
  EXPECT_STREQ(rec.name, "3B1000E2000");
  ASSERT_EQ(SDK_AddVodFileNodeEx(*find, 2001, 2100), 0);
  EXPECT_EQ(find->lastType, 7u);
  EXPECT_EQ(SDK_GetNextVodFileNode(*find, &f), kErrNullPtr);
  SDK_ResetVodFindCursor(*find);
  ASSERT_EQ(SDK_GetNextVodFileNode(*find, &f), 0);
  EXPECT_STREQ(f.name, "3B1000E2000");
  EXPECT_EQ(f.type, 7u);
  ASSERT_EQ(SDK_GetNextVodFileNode(*find, &f), 0);
  EXPECT_STREQ(f.name, "3B2001E2100");
  EXPECT_EQ(SDK_GetNextVodFileNode(*find, &f), kErrNullPtr);

  VodFindRef newer, found, otherUser;
  ASSERT_EQ(SDK_AddVodFind(&newer, 3), 0);
  newer->userId = user_->userId;
  ASSERT_EQ(SDK_AddVodFind(&otherUser, 3), 0);
  otherUser->userId = user_->userId + 1;
  ASSERT_EQ(SDK_FindNewestVodFind(user_->userId, 3, &found), 0);
  EXPECT_EQ(found, newer);
  EXPECT_EQ(SDK_FindNewestVodFind(user_->userId, 4, &found), kErrNoVodFind);
  EXPECT_EQ(SDK_DelUserVodFinds(user_->userId), 2);
  EXPECT_EQ(SDK_FindVodFind(find->searchId, &found), kErrNoVodFind);
  EXPECT_EQ(SDK_DelVodFind(otherUser->searchId), 0);
  EXPECT_EQ(SDK_VodFindCount(), 0u);
}

TEST_F(VextalSessions, PlaybackNodesBelongToTheirList) {
  VodNode *v = nullptr;
  ASSERT_EQ(SDK_AddVodCB(*user_, &v), 0);
  EXPECT_GE(v->clientPort, kVodPortFirst);
  v->vodId = 300000005;
  VodNode *f = nullptr;
  ASSERT_EQ(SDK_FindVodCB(300000005, &f), 0);
  EXPECT_EQ(f, v);
  ASSERT_EQ(SDK_FindVodCBByPort(v->playerPort, &f), 0);
  EXPECT_EQ(SDK_DelVodCB(300000005), 0);
  EXPECT_EQ(SDK_FindVodCB(300000005, &f), kErrNoVod);
  EXPECT_EQ(SDK_DelVodCB(300000005), 0);
  ASSERT_EQ(SDK_AddVodCB(*user_, &v), 0);
  ASSERT_EQ(SDK_AddVodCB(*user_, &v), 0);
  int stops = 0;
  EXPECT_EQ(SDK_StopUserVodSessions(user_->userId,
                                    [&](VodNode &) {
                                      ++stops;
                                      return 19;
                                    }),
            2);
  EXPECT_EQ(stops, 2);
  EXPECT_EQ(SDK_VodCount(), 0u);
  EXPECT_TRUE(g_taken.empty());
}

TEST_F(VextalSessions, TalksStopTheirVoiceServiceAndGoWithTheirUser) {
  g_voice.clear();
  ASSERT_EQ(SDK_AddTalkCB({7, user_->userId}), 0);
  ASSERT_EQ(SDK_AddTalkCB({8, user_->userId + 1}), 0);
  g_stopVoiceRc = 423;
  EXPECT_EQ(SDK_StopTalkXp({9, 0}), 423);
  EXPECT_EQ(g_voice, std::vector<std::string>{"stop 9"});
  g_stopVoiceRc = 0;
  g_voice.clear();
  EXPECT_EQ(SDK_DelUserTalks(user_->userId), 1);
  EXPECT_EQ(g_voice, (std::vector<std::string>{"stop 7", "close 7"}));
  EXPECT_EQ(SDK_TalkCount(), 1u);
  EXPECT_EQ(SDK_DelUserTalks(user_->userId + 1), 1);
  EXPECT_EQ(SDK_TalkCount(), 0u);
}

TEST(VextalSessionPorts, ProbeSkipsABoundPortAndFailsWhenNoneIsLeft) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = 0;
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
  uint16_t held = ntohs(a.sin_port);
  uint16_t got = 0;
  EXPECT_EQ(SDK_GetFreeXpPort(1, held, held + 1, &got), kErrListen);
  ASSERT_EQ(SDK_GetFreeXpPort(1, held, held + 40, &got), 0);
  EXPECT_NE(got, held);
  EXPECT_EQ((got - held) % 2, 0);
  close(fd);
}

}  // namespace
