/*
 * Runs keep-alive rounds against a simulated recorder, mostly by calling the job directly on a
 * fake clock, and checks what each round sends, logs, reports and frees. Logout has two steps: it
 * first hides the user from lookups by id, and a later job frees the record once no exchange is
 * pending. The hooks, settings and event lists are globals shared by the whole suite, so tests
 * compare differences, filter by user id or clear a list before using it. Other tests cover the
 * time-windowed password and its renewal on RTSP streams.
 */
#include "vextal/core/sdk_keepalive.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "player/base/jqp_public.h"
#include "vextal/core/log_capture_test_support.h"
#include "vextal/base/sdk_client.h"
#include "vextal/base/sdk_errors.h"
#include "vextal/core/sdk_media.h"
#include "vextal/core/sdk_neighbours.h"
#include "vextal/core/sdk_sessions.h"
#include "vextal/vmp/vmp_fill.h"
#include "vextal/vmp/vmp_if.h"
#include "vextal/core/vmp_sim_ops_test_support.h"

using namespace vextal;
using vextal::testing::VmpOpsSim;
using vextal_test::captureLog;
using vextal_test::countLogged;

namespace {

struct Lost {
  int32_t user;
  uint32_t type;
  int32_t value;
};
// Lets the exception callback run on a thread other than the one that counts.
std::mutex g_lostLock;
std::vector<Lost> g_lost;
void onException(uint32_t type, int32_t user, int32_t value, void *) {
  std::lock_guard<std::mutex> lock(g_lostLock);
  g_lost.push_back({user, type, value});
}
// Counts one user's device-lost events with value 0. The list is never cleared, so the filter on
// the user id is what keeps other tests' events out.
int lostCount(int32_t user) {
  std::lock_guard<std::mutex> lock(g_lostLock);
  int n = 0;
  for (const auto &l : g_lost)
    n += l.user == user && l.type == kExceptionDeviceLost && l.value == 0;
  return n;
}

// Seconds, moved by hand. The gap test can pass the 90 s limit without sleeping.
std::atomic<int64_t> g_now{1000};
int64_t fakeClock() { return g_now.load(); }

// Ports count up and are never reused, so two streams never share one even though freeing does
// nothing.
uint32_t g_nextPort = 1;
uint32_t fakeGetPort(uint32_t *port) {
  *port = g_nextPort++;
  return 0;
}
void fakeFreePort(uint32_t) {}

std::atomic<int> g_stops{0};
// Any result other than 0 is a refused stop; the counter shows that the stop was still tried for
// every stream.
int failingStop(SdkUser *, LiveNode *) {
  ++g_stops;
  return 1;
}
int cameraLogout(SdkUser *) { return 0; }
std::vector<void *> g_destroyed;
void recordDestroy(void *client) { g_destroyed.push_back(client); }
// The round posts jobs that run elsewhere, so the list is written while the test polls it.
std::mutex g_soapLock;
std::vector<uint32_t> g_soapJobs;
void recordSoapJob(uint32_t id) {
  std::lock_guard<std::mutex> lock(g_soapLock);
  g_soapJobs.push_back(id);
}

// Holds copies of the text, so an entry stays as it was when the user's password buffer is written
// again.
std::vector<std::pair<long, std::string>> g_passwords;
int recordPassword(long session, const char *password) {
  g_passwords.emplace_back(session, password);
  return 0;
}

// A silent recorder costs each attempt the whole reply wait: shortened
// while only silent rounds run.
struct ShortReplyWait {
  // Six silent rounds of two attempts each then cost about 12 * 250 ms = 3 s.
  ShortReplyWait() { vmp::VMP_ReplyWaitMs() = 250; }
  // Leaving the scope brings the full wait back before a round that expects an answer.
  ~ShortReplyWait() { vmp::VMP_ReplyWaitMs() = vmp::kReplyWaitMs; }
};

class KeepAlive : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The settings, hooks and neighbours are the whole program's: the suites
    // after this one get back the ones they had.
    savedSettings_ = SDK_KeepAliveSettings();
    savedPlayerOps_ = SDK_SessionPlayerOps();
    savedStream_ = SDK_StreamNeighbours();
    savedNeighbours_ = SDK_Neighbours();
    savedHooks_ = SDK_KeepAliveHooks();
    KeepAliveSettings &s = SDK_KeepAliveSettings();
    // A day between rounds keeps the background timer out of the way: the requests a test counts
    // come from the jobs it starts itself. Set before SDK_Init so that a client created here
    // begins with it.
    s.periodMs = 24u * 3600u * 1000u;
    s.encryptPeriodMs = 24u * 3600u * 1000u;
    // A job that waits for pending exchanges notices their end within about a millisecond.
    s.pendingPollMs = 1;
    s.clock = fakeClock;
    if (SDK_Client() == nullptr) {
      ASSERT_EQ(SDK_Init(), 1);
    }
    VEXTAL_SetAppLogCallBack(captureLog);
    VEXTAL_SetExceptionCallBack(0, nullptr, onException, nullptr);
    SDK_SessionPlayerOps() = {fakeGetPort, fakeFreePort, nullptr, nullptr};
    // stopLivePath calls this hook for users whose protocol is 1, which is how the logout test
    // makes every stop fail.
    SDK_StreamNeighbours().soapStopPlay = failingStop;
    SDK_Neighbours().soapLogout = cameraLogout;
    SDK_KeepAliveHooks().XRM_SetPassword = recordPassword;
    SDK_KeepAliveHooks().sdk_t2u_destroy = recordDestroy;
    SDK_KeepAliveHooks().SOAP_KeepAlive = recordSoapJob;
  }
  static void TearDownTestSuite() {
    SDK_KeepAliveSettings() = savedSettings_;
    SDK_SessionPlayerOps() = savedPlayerOps_;
    SDK_StreamNeighbours() = savedStream_;
    SDK_Neighbours() = savedNeighbours_;
    SDK_KeepAliveHooks() = savedHooks_;
  }
  // Every test gets a fresh login. Tests go on reading the record through user_ after lookups by
  // id have begun to fail.
  void SetUp() override {
    sim_.reset();
    id_ = sim_.login();
    ASSERT_GT(id_, 0);
    ASSERT_EQ(SDK_FindUserCB(static_cast<uint32_t>(id_), &user_), 0);
  }
  // Registers a stream that was never started on a device or player. The id and RTSP session are
  // filled in before the insertion makes the stream visible to others.
  void addLive(int rtspSession) {
    LiveNode *n = nullptr;
    ASSERT_EQ(SDK_AddLiveCB(*user_, &n), 0);
    n->liveId = SDK_DrawId(SDK_Client()->nextLiveId, kLiveIdBase);
    n->rtspSession = rtspSession;
    ASSERT_EQ(SDK_InsertLiveCB(n), 0);
  }
  // Request 2 is the keep-alive. The simulator is a member of the fixture, which gtest builds anew
  // for each test, so the count starts at zero.
  size_t keepAlivesSent() { return sim_.requests(2).size(); }
  VmpOpsSim sim_;
  int32_t id_ = 0;
  UserRef user_;
  // Static because the suite's set-up and tear-down run without a fixture object.
  inline static KeepAliveSettings savedSettings_;
  inline static SessionPlayerOps savedPlayerOps_;
  inline static StreamNeighbours savedStream_;
  inline static Neighbours savedNeighbours_;
  inline static KeepAliveHooks savedHooks_;
};

// Rounds one to five only raise the failure count; the sixth logs the user out and reports the
// loss once. Each round tries twice, hence 12 requests for six rounds.
TEST_F(KeepAlive, SilencedRecorderIsLoggedOutAfterSixRoundsWithOneNotice) {
  sim_.config(R"({"keepalive": "silent"})");
  {
    ShortReplyWait shortWait;
    for (int round = 1; round <= 5; ++round) {
      VMP_KeepAliveJob(static_cast<uint32_t>(id_));
      EXPECT_EQ(user_->keepAliveFailures.load(), static_cast<uint32_t>(round));
    }
    EXPECT_EQ(lostCount(id_), 0);
    VMP_KeepAliveJob(static_cast<uint32_t>(id_));
  }
  EXPECT_EQ(lostCount(id_), 1);
  EXPECT_EQ(keepAlivesSent(), 12u);
  EXPECT_EQ(countLogged("NVR keep alive failed and to logout"), 1);
  UserRef again;
  EXPECT_EQ(SDK_FindUserCB(static_cast<uint32_t>(id_), &again), kErrNoUser);
  // The next round frees the record and sends nothing more.
  const size_t users = SDK_UserCount();
  VMP_KeepAliveJob(static_cast<uint32_t>(id_));
  EXPECT_EQ(SDK_UserCount(), users - 1);
  EXPECT_EQ(keepAlivesSent(), 12u);
  EXPECT_EQ(lostCount(id_), 1);
}

TEST_F(KeepAlive, OneAnsweredRoundResetsTheFailures) {
  sim_.config(R"({"keepalive": "silent"})");
  {
    ShortReplyWait shortWait;
    VMP_KeepAliveJob(static_cast<uint32_t>(id_));
    VMP_KeepAliveJob(static_cast<uint32_t>(id_));
  }
  EXPECT_EQ(user_->keepAliveFailures.load(), 2u);
  sim_.config(R"({"keepalive": "ok"})");
  VMP_KeepAliveJob(static_cast<uint32_t>(id_));
  // One answer takes the count from 2 to 0, not to 1, so only consecutive silent rounds add up to
  // a logout.
  EXPECT_EQ(user_->keepAliveFailures.load(), 0u);
  EXPECT_EQ(lostCount(id_), 0);
  VEXTAL_Logout(id_);
}

TEST_F(KeepAlive, GapOverTheLimitLogsOutWithoutSendingAndDropsTheTunnel) {
  // Only its address matters: it stands for the tunnel client and is compared, not used.
  int tunnelClient = 0;
  user_->tunnel = 1;
  user_->tunnelClient = &tunnelClient;
  g_destroyed.clear();
  // The clock jumps from its value at login by far more than 90 s, yet the first round sends: the
  // gap is measured between rounds, not from the login.
  g_now = 5000;
  VMP_KeepAliveJob(static_cast<uint32_t>(id_));  // the first round sends
  EXPECT_EQ(keepAlivesSent(), 1u);
  g_now = 5000 + 90;
  VMP_KeepAliveJob(static_cast<uint32_t>(id_));  // exactly the limit still sends
  EXPECT_EQ(keepAlivesSent(), 2u);
  // Measured from the previous round: 5181 - 5090 = 91, one over the limit, so the user is logged
  // out with nothing sent.
  g_now = 5000 + 90 + 91;
  VMP_KeepAliveJob(static_cast<uint32_t>(id_));
  EXPECT_EQ(keepAlivesSent(), 2u);
  EXPECT_EQ(lostCount(id_), 1);
  EXPECT_GE(countLogged("NVR keep alive interval > 90s and to logout"), 1);
  UserRef again;
  EXPECT_EQ(SDK_FindUserCB(static_cast<uint32_t>(id_), &again), kErrNoUser);
  ASSERT_EQ(g_destroyed.size(), 1u);
  EXPECT_EQ(g_destroyed[0], &tunnelClient);
  EXPECT_EQ(user_->tunnel, 0);
  EXPECT_EQ(user_->tunnelClient, nullptr);
  // This job frees the record that the previous one logged out.
  VMP_KeepAliveJob(static_cast<uint32_t>(id_));
}

// Three users, three outcomes: the pending one gets no job, the camera gets a SOAP job and the
// recorder from SetUp gets one VMP request.
TEST_F(KeepAlive, RoundPostsOneJobPerLoggedInUserByProtocol) {
  UserRef pending, camera;
  ASSERT_EQ(SDK_AddUserCB(&pending), 0);  // its login has not finished
  ASSERT_EQ(SDK_AddUserCB(&camera), 0);
  camera->userId = SDK_DrawId(SDK_Client()->nextUserId, kUserIdBase);
  camera->protocol = 1;
  {
    std::lock_guard<std::mutex> lock(g_soapLock);
    g_soapJobs.clear();
  }
  SDK_KeepAliveRound();
  // Returns a copy made under the lock, so the comparisons below need no lock.
  auto soapJobs = [] {
    std::lock_guard<std::mutex> lock(g_soapLock);
    return g_soapJobs;
  };
  // Waits at most 2000 * 5 ms = 10 s and ends as soon as both kinds of job have been seen.
  for (int i = 0; i < 2000 && (soapJobs().empty() || keepAlivesSent() == 0); ++i) SDK_Sleep(5);
  EXPECT_EQ(soapJobs(), std::vector<uint32_t>{camera->userId});
  EXPECT_EQ(keepAlivesSent(), 1u);
  SDK_DelUserCB(pending);
  SDK_DelUserCB(camera);
  VEXTAL_Logout(id_);
}

TEST(KeepAliveThread, PostsJobsEveryPeriodFromInit) {
  SDK_KeepAliveSettings().periodMs = 50;
  if (SDK_Client() == nullptr) {
    ASSERT_EQ(SDK_Init(), 1);
  }
  VmpOpsSim sim;
  const int32_t id = sim.login();
  ASSERT_GT(id, 0);
  // Two requests are needed to show a repeating timer; one could come from a single round at the
  // start.
  for (int i = 0; i < 2000 && sim.requests(2).size() < 2; ++i) SDK_Sleep(5);
  EXPECT_GE(sim.requests(2).size(), 2u);
  SDK_KeepAliveSettings().periodMs = 24u * 3600u * 1000u;
  VEXTAL_Logout(id);
}

TEST_F(KeepAlive, LoggedOutUserIsFreedOnceItsExchangesEnd) {
  ASSERT_EQ(VEXTAL_Logout(id_), 1);
  // Taken after the logout and still including the record, since logout alone does not free it.
  const size_t users = SDK_UserCount();
  // An exchange still in flight (no connection of its own here).
  PendingMsg inFlight;
  {
    // The job's thread reads this list too, so the entry goes in and comes out under the queue
    // lock.
    std::lock_guard<std::mutex> lock(user_->vmp.queueLock);
    user_->vmp.pending.push_front(&inFlight);
  }
  // Needs its own thread: the job blocks until the pending list is empty, and the entry is removed
  // further down in this test.
  std::thread job([this] { VMP_KeepAliveJob(static_cast<uint32_t>(id_)); });
  for (int i = 0; i < 100000 && user_->vmp.keepAlive.load() == 0; ++i) SDK_Sleep(1);
  ASSERT_EQ(user_->vmp.keepAlive.load(), 1);
  // A second round while the first waits returns at once.
  VMP_KeepAliveJob(static_cast<uint32_t>(id_));
  EXPECT_EQ(SDK_UserCount(), users);
  {
    std::lock_guard<std::mutex> lock(user_->vmp.queueLock);
    user_->vmp.pending.remove(&inFlight);
  }
  job.join();
  EXPECT_EQ(SDK_UserCount(), users - 1);
}

TEST_F(KeepAlive, LogoutAndForcedLogoutRemoveEveryLiveStreamEvenWhenStopsFail) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    if (round == 1) {
      id_ = sim_.login();
      ASSERT_EQ(SDK_FindUserCB(static_cast<uint32_t>(id_), &user_), 0);
    }
    // Camera streams, whose every stop the camera refuses.
    user_->protocol = 1;
    addLive(1);
    addLive(2);
    addLive(3);
    const size_t before = SDK_LiveCount();
    g_stops = 0;
    if (round == 0)
      ASSERT_EQ(VEXTAL_Logout(id_), 1);
    else
      ASSERT_EQ(VMP_ForceLogout(static_cast<uint32_t>(id_)), 1);
    EXPECT_EQ(g_stops.load(), 3);
    EXPECT_EQ(SDK_LiveCount(), before - 3);
  }
}

TEST(DynamicPassword, ThirtySecondWindowsOfTheServerTime) {
  // Rounded down to a multiple of 30 so that the offsets below fall at known places in a window.
  const uint64_t server = 1700000010 - 1700000010 % 30;
  char a[64], b[64], c[64];
  // The last two numbers are the local clock when the server time was noted and now. 95 s have
  // passed, which rounds down to 90, so the digest covers server + 90, the key and the serial. At
  // 119 s the window is the same; at 120 s the next begins.
  ASSERT_EQ(CalcDynamicPasswdAt("A", "key", "SN1", server, 100, 100 + 95, a), 0);
  const std::string text = std::to_string(server + 90) + ":key:SN1";
  u8 digest[16];
  MD5_Digest(reinterpret_cast<const u8 *>(text.data()), static_cast<u32>(text.size()), digest);
  char hex[33];
  // Each call writes two digits and a terminator that the next call overwrites; the last
  // terminator lands in hex[32].
  for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
  EXPECT_STREQ(a, hex);
  ASSERT_EQ(CalcDynamicPasswdAt("A", "key", "SN1", server, 100, 100 + 119, b), 0);
  EXPECT_STREQ(a, b);
  ASSERT_EQ(CalcDynamicPasswdAt("A", "key", "SN1", server, 100, 100 + 120, c), 0);
  EXPECT_STRNE(a, c);
  EXPECT_EQ(CalcDynamicPasswdAt("A", "key", "SN1", server, 0, 100, c), 1);
  // This method succeeds with an empty password, so a result of 0 alone does not mean there is a
  // password to use.
  ASSERT_EQ(CalcDynamicPasswdAt("AB", "key", "SN1", server, 100, 100, c), 0);
  EXPECT_STREQ(c, "");
  EXPECT_EQ(CalcDynamicPasswdAt("A", nullptr, "SN1", server, 100, 100, c), 1);
}

TEST_F(KeepAlive, RenewalGivesEveryRtspStreamTheNewPasswordButNeverAnEmptyOne) {
  user_->authMethod = 1;
  user_->rtspUrl = 1;
  std::strcpy(user_->authKey, "key");
  std::strcpy(user_->authSerial, "SN1");
  std::strcpy(user_->password, "old");
  addLive(41);
  addLive(42);
  ASSERT_EQ(VEXTAL_SetServerTime("1700000010", 0), 1);
  g_passwords.clear();

  std::strcpy(user_->authMethodText, "AB");  // an "A..." method with no password
  // Earlier log lines stay counted, so the check below is on the difference.
  const int failures = countLogged("EncryptKeepAlive refresh failed");
  SDK_EncryptKeepAliveRound();
  EXPECT_STREQ(user_->password, "old");
  EXPECT_TRUE(g_passwords.empty());
  EXPECT_EQ(countLogged("EncryptKeepAlive refresh failed"), failures + 2);

  std::strcpy(user_->authMethodText, "A");
  SDK_EncryptKeepAliveRound();
  // Fatal on a mismatch because the next lines index both entries.
  ASSERT_EQ(g_passwords.size(), 2u);
  EXPECT_EQ(std::strlen(user_->password), 32u);
  EXPECT_EQ(g_passwords[0].second, user_->password);
  // The sum accepts the two sessions in either order.
  EXPECT_EQ(g_passwords[0].first + g_passwords[1].first, 41 + 42);
  // The new password must not appear in the log.
  EXPECT_EQ(countLogged(user_->password), 0);
  VEXTAL_Logout(id_);
}

}  // namespace
