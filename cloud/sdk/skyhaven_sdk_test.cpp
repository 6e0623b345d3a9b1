/*
 * Exercises the flat interface through return values paired with SKYHAVEN_GetLastError, which
 * success does not clear, so each code is read right after the call that failed. The first tests
 * need no cloud: their accounts skip the login and point at an address that is never asked to log
 * them in. The later ones run against a simulated cloud, where sim() scripts its replies and
 * nextRequest() hands back the requests it saw, in order. Registry state lasts from SKYHAVEN_Init
 * to SKYHAVEN_Cleanup, so tests bracket their work with the two.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "cloud/sdk/skyhaven_manager.h"
#include "cloud/sdk/skyhaven_test_support.h"
#include "cloud/api/skyhaven_api.h"
#include "wire/http_auth.h"

using namespace ns_RirIRE;

namespace {

// Cleared first, so fields not named here are zero. With skip set, SKYHAVEN_Login registers the
// account without sending anything.
tagSKYHAVENAccountInfo account(const std::string &url, const char *user, const char *pw,
                               bool preset = false, bool skip = false, bool digest = false) {
  tagSKYHAVENAccountInfo a;
  std::memset(&a, 0, sizeof(a));
  snprintf(a.szCloudSrvUrl, sizeof(a.szCloudSrvUrl), "%s", url.c_str());
  snprintf(a.szUserName, sizeof(a.szUserName), "%s", user);
  snprintf(a.szPassWord, sizeof(a.szPassWord), "%s", pw);
  a.bIsPresetAccount = preset;
  a.bSkipLogin = skip;
  a.bPassWordIsDigest = digest;
  return a;
}

// ---- without a cloud ----

TEST(SkyHavenLife, LastErrorInitAndCleanup) {
  // Holds only while nothing in this process has failed, so this has to come before any other
  // failing call.
  EXPECT_EQ(SKYHAVEN_GetLastError(), -1);
  EXPECT_EQ(SKYHAVEN_Cleanup(), 1);
  // Without a manager even a logout fails with 103; the cleanup before it succeeds though there
  // was nothing to clean.
  EXPECT_EQ(SKYHAVEN_Logout(nullptr), 0);
  EXPECT_EQ(SKYHAVEN_GetLastError(), 103);
  EXPECT_EQ(SKYHAVEN_Init(), 1);
  EXPECT_EQ(SKYHAVEN_Init(), 1);
  auto a = account("https://127.0.0.1:1", "u", "p", false, true);
  void *h = SKYHAVEN_Login(&a);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(SkyHavenRegisteredCount(), 1u);
  // A further init must keep the registry; a fresh one would count 0 here and lose the handle h.
  EXPECT_EQ(SKYHAVEN_Init(), 1);
  EXPECT_EQ(SkyHavenRegisteredCount(), 1u);
  // Still the code of the failed logout above: the successful calls since then did not clear it.
  EXPECT_EQ(SKYHAVEN_GetLastError(), 103);
  EXPECT_EQ(SKYHAVEN_Logout(h), 1);
  EXPECT_EQ(SKYHAVEN_Cleanup(), 1);
  EXPECT_EQ(SKYHAVEN_Init(), 1);
  EXPECT_EQ(SkyHavenRegisteredCount(), 0u);
  SKYHAVEN_Cleanup();
}

TEST(SkyHavenLife, PayloadSizes) {
  // Both edges from either side: 101 and 1500 are the smallest and largest sizes accepted.
  const std::pair<UINT32, BOOL> cases[] = {{100, 0}, {101, 1}, {1500, 1}, {1501, 0}, {1100, 1}};
  for (const auto &c : cases) {
    EXPECT_EQ(SKYHAVEN_SetT2UPayLoad(c.first), c.second) << c.first;
    if (!c.second) {
      EXPECT_EQ(SKYHAVEN_GetLastError(), 10);
    }
  }
}

TEST(SkyHavenLife, NullArgumentsAndUnknownHandles) {
  SKYHAVEN_Init();
  char text[260] = "x";
  UINT32 u = 0;
  INT32 i = 0;
  tagSKYHAVENDevNatInfo nat{};
  tagSKYHAVENConnectInfo info{};
  tagSKYHAVENDevInfo dev{};
  tagSKYHAVENFindVideoTimeCond cond{};
  tagSKYHAVENVideoM3u8Info m3u8{};
  // Not null, yet never registered. Handles are only compared with the registry's keys, so any
  // address will do.
  void *stranger = &nat;
  // Each call made with the handle h: null arguments give 5, an unknown
  // handle 103.
  std::vector<std::function<long(void *, bool)>> calls = {
      [&](void *h, bool n) { return SKYHAVEN_GetNatIP(h, text, n ? nullptr : text, &i); },
      [&](void *h, bool n) {
        // Turns a pointer result into a number, so that all the calls share one signature and a
        // null handle reads as 0, like a failed BOOL.
        return reinterpret_cast<long>(
            SKYHAVEN_Connect(h, text, 1, 0, 0, &nat, n ? nullptr : &info));
      },
      [&](void *h, bool n) { return SKYHAVEN_GetDeviceNatInfo(h, n ? nullptr : text, 0, 0, &nat); },
      [&](void *h, bool) { return reinterpret_cast<long>(SKYHAVEN_FindCloudDevList(h)); },
      [&](void *h, bool n) {
        return reinterpret_cast<long>(SKYHAVEN_FindVideoTimeList(h, n ? nullptr : &cond, text));
      },
      [&](void *h, bool n) {
        return SKYHAVEN_GetLiveID(h, 1, 0, 0, 0, text, text, n ? nullptr : &u);
      },
      [&](void *h, bool n) { return SKYHAVEN_GetRtmpUrl(h, text, 1, n ? nullptr : text); },
      [&](void *h, bool n) { return SKYHAVEN_StartPullStream(h, text, n ? nullptr : text, text); },
      [&](void *h, bool n) { return SKYHAVEN_GetPushStreamStatus(h, text, n ? nullptr : &u); },
      [&](void *h, bool n) { return SKYHAVEN_StopPullStream(h, text, n ? nullptr : text); },
      [&](void *h, bool n) { return SKYHAVEN_KeepAlivePullStream(h, text, n ? nullptr : &u); },
      [&](void *h, bool n) {
        return SKYHAVEN_AddKeepAlivePullStreamParam(h, text, n ? nullptr : text);
      },
      [&](void *h, bool n) {
        return SKYHAVEN_DeleteKeepAlivePullStreamParam(h, n ? nullptr : text);
      },
      [&](void *h, bool) { return SKYHAVEN_CleanKeepAlivePullStreamParam(h); },
      [&](void *h, bool n) {
        return SKYHAVEN_GetVideoM3u8Info(h, &cond, text, n ? nullptr : &m3u8);
      },
  };
  // Three rounds per call: a null handle gives 5; an unknown handle with a null argument gives 5
  // too, because arguments are checked before the handle is looked up; an unknown handle with all
  // arguments present gives 103.
  for (size_t k = 0; k < calls.size(); ++k) {
    EXPECT_EQ(calls[k](nullptr, false), 0) << k;
    EXPECT_EQ(SKYHAVEN_GetLastError(), 5) << k;
    EXPECT_EQ(calls[k](stranger, true), 0) << k;
    // Entries 3 and 13, the device list and the clearing of the keep-alive list, take only a
    // handle, so there is no argument to make null. Adding a call before them shifts these
    // numbers.
    EXPECT_EQ(SKYHAVEN_GetLastError(), k == 3 || k == 13 ? 103 : 5) << k;
    EXPECT_EQ(calls[k](stranger, false), 0) << k;
    EXPECT_EQ(SKYHAVEN_GetLastError(), 103) << k;
  }
  EXPECT_EQ(SKYHAVEN_FindNextDevInfo(nullptr, &dev), 0);
  EXPECT_EQ(SKYHAVEN_GetLastError(), 5);
  EXPECT_EQ(SKYHAVEN_FindNextDevInfo(stranger, &dev), 0);
  EXPECT_EQ(SKYHAVEN_GetLastError(), 47);
  // Closing what is not open counts as done, unlike reading from it.
  EXPECT_EQ(SKYHAVEN_FindCloseDevList(stranger), 1);
  EXPECT_EQ(SKYHAVEN_SetClientID(nullptr), 0);
  EXPECT_EQ(SKYHAVEN_GetLastError(), 5);
  EXPECT_EQ(SKYHAVEN_Disconnect(stranger), 0);
  EXPECT_EQ(SKYHAVEN_GetLastError(), 103);
  EXPECT_EQ(SKYHAVEN_Login(nullptr), nullptr);
  EXPECT_EQ(SKYHAVEN_GetLastError(), 5);
  SKYHAVEN_Cleanup();
}

TEST(SkyHavenLife, RepeatedLoginsShareOneObjectUntilTheLastLogout) {
  SKYHAVEN_Init();
  auto a = account("https://127.0.0.1:1", "u", "p", false, true);
  void *h1 = SKYHAVEN_Login(&a);
  void *h2 = SKYHAVEN_Login(&a);
  ASSERT_NE(h1, nullptr);
  EXPECT_EQ(h1, h2);
  // Differs only in the password, which is enough for an object of its own.
  auto other = account("https://127.0.0.1:1", "u", "q", false, true);
  void *h3 = SKYHAVEN_Login(&other);
  EXPECT_NE(h3, h1);
  // Lowers the holders from 2 to 1; the object stays registered.
  EXPECT_EQ(SKYHAVEN_Logout(h1), 1);
  // The second holder still uses it.
  char id[] = "r1", live[] = "l1";
  EXPECT_EQ(SKYHAVEN_AddKeepAlivePullStreamParam(h2, id, live), 1);
  EXPECT_EQ(SKYHAVEN_Logout(h2), 1);
  // The last logout removed the handle, so the look-up fails before anything is touched through
  // it.
  EXPECT_EQ(SKYHAVEN_AddKeepAlivePullStreamParam(h2, id, live), 0);
  EXPECT_EQ(SKYHAVEN_Logout(h2), 0);
  EXPECT_EQ(SKYHAVEN_GetLastError(), 103);
  EXPECT_EQ(SKYHAVEN_Logout(h3), 1);
  SKYHAVEN_Cleanup();
}

TEST(SkyHavenLife, KeepAliveList) {
  SKYHAVEN_Init();
  auto a = account("https://127.0.0.1:1", "u", "p", false, true);
  void *h = SKYHAVEN_Login(&a);
  char r1[] = "r1", l1[] = "l1", l2[] = "l2", client[] = "c";
  UINT32 delay = 77;
  EXPECT_EQ(SKYHAVEN_KeepAlivePullStream(h, client, &delay), 0);
  EXPECT_EQ(SKYHAVEN_GetLastError(), 108);
  // A failed keep-alive leaves the caller's value alone.
  EXPECT_EQ(delay, 77u);
  EXPECT_EQ(SKYHAVEN_AddKeepAlivePullStreamParam(h, r1, l1), 1);
  // The same request ID with another live ID replaces the entry rather than adding one: a single
  // delete below empties the list, and the next fails with 109.
  EXPECT_EQ(SKYHAVEN_AddKeepAlivePullStreamParam(h, r1, l2), 1);
  EXPECT_EQ(SKYHAVEN_DeleteKeepAlivePullStreamParam(h, r1), 1);
  EXPECT_EQ(SKYHAVEN_DeleteKeepAlivePullStreamParam(h, r1), 0);
  EXPECT_EQ(SKYHAVEN_GetLastError(), 109);
  EXPECT_EQ(SKYHAVEN_AddKeepAlivePullStreamParam(h, r1, l1), 1);
  EXPECT_EQ(SKYHAVEN_CleanKeepAlivePullStreamParam(h), 1);
  // Shows that the clearing removed r1, which had just been added again.
  EXPECT_EQ(SKYHAVEN_DeleteKeepAlivePullStreamParam(h, r1), 0);
  SKYHAVEN_Logout(h);
  SKYHAVEN_Cleanup();
}

// ---- against the simulated cloud ----

class SkyHavenLive : public skytest::CloudFixture {
 protected:
  // The base fixture comes first because the tests take the simulator's address from it.
  void SetUp() override {
    skytest::CloudFixture::SetUp();
    loadAccount();
    SKYHAVEN_Init();
  }
  void TearDown() override {
    SKYHAVEN_Cleanup();
    skytest::CloudFixture::TearDown();
  }
  // Always the same user and password, so a second call while the first login stands returns the
  // same handle.
  void *login() {
    auto a = account(url(), "alice", "pw-alice");
    return SKYHAVEN_Login(&a);
  }
};

TEST_F(SkyHavenLive, AccountLogins) {
  void *h = login();
  ASSERT_NE(h, nullptr);
  // The password is sent as the hex MD5 of its text, not as it was typed.
  EXPECT_NE(nextRequest().find("\"p\":\"" + md5Hex("pw-alice") + "\""), std::string::npos);
  EXPECT_EQ(login(), h);
  auto bad = account(url(), "alice", "nope");
  // The wrong password matches no registered account, so the cloud is asked and refuses. The
  // failed object is not registered, which leaves the count at 1.
  EXPECT_EQ(SKYHAVEN_Login(&bad), nullptr);
  EXPECT_EQ(SKYHAVEN_GetLastError(), 22);
  EXPECT_EQ(SkyHavenRegisteredCount(), 1u);
  // The preset no-account login sends nothing.
  auto preset = account(url(), "", "", true);
  // The log line is written to standard output, so it is caught there while the login runs.
  testing::internal::CaptureStdout();
  void *p = SKYHAVEN_Login(&preset);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_NE(p, nullptr);
  EXPECT_NE(out.find("User name : aeqfdlhdq_fguohzu, userID : "), std::string::npos) << out;
  EXPECT_NE(out.find("IsPresetAccountFlag : 1 "), std::string::npos) << out;
  EXPECT_EQ(out.find("7b3e5d1f9a2c4e6b8d0f1a3c5e7b9d2f"), std::string::npos);
}

TEST_F(SkyHavenLive, DeviceListFindHandles) {
  void *h = login();
  ASSERT_NE(h, nullptr);
  void *f = SKYHAVEN_FindCloudDevList(h);
  ASSERT_NE(f, nullptr);
  tagSKYHAVENDevInfo dev{};
  ASSERT_EQ(SKYHAVEN_FindNextDevInfo(f, &dev), 1);
  EXPECT_STREQ(dev.szDevUserName, "cam1");
  ASSERT_EQ(SKYHAVEN_FindNextDevInfo(f, &dev), 1);
  EXPECT_STREQ(dev.szDevUserName, "cam2");
  // Reading past the end is repeatable: the handle stays open and gives 12 again, not 47.
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(SKYHAVEN_FindNextDevInfo(f, &dev), 0);
    EXPECT_EQ(SKYHAVEN_GetLastError(), 12);
  }
  EXPECT_EQ(SKYHAVEN_FindCloseDevList(f), 1);
  // A second close still succeeds, though the handle is already unknown to the read that follows.
  EXPECT_EQ(SKYHAVEN_FindCloseDevList(f), 1);
  EXPECT_EQ(SKYHAVEN_FindNextDevInfo(f, &dev), 0);
  EXPECT_EQ(SKYHAVEN_GetLastError(), 47);

  tagSKYHAVENFindVideoTimeCond cond{1, 0, 10};
  char sn[] = "SN1";
  void *t = SKYHAVEN_FindVideoTimeList(h, &cond, sn);
  ASSERT_NE(t, nullptr);
  // Refused because it is a time list; the look-up two lines on shows that the refusal did not
  // remove it.
  EXPECT_EQ(SKYHAVEN_FindCloseDevList(t), 0);
  EXPECT_EQ(SKYHAVEN_GetLastError(), 4);
  EXPECT_NE(SkyHavenQueryByFindHandle(t), nullptr);

  f = SKYHAVEN_FindCloudDevList(h);
  ASSERT_NE(f, nullptr);
  // Open find handles go with their account, so the one just obtained is unknown afterwards and
  // closing it does nothing.
  SKYHAVEN_Logout(h);
  EXPECT_EQ(SKYHAVEN_FindNextDevInfo(f, &dev), 0);
  EXPECT_EQ(SKYHAVEN_GetLastError(), 47);
  EXPECT_EQ(SKYHAVEN_FindCloseDevList(f), 1);

  h = login();
  sim(R"(next {"result":0,"data":[]})");
  // An empty list fails when it is asked for, with the same 12 that ends a walk, and no handle is
  // made.
  EXPECT_EQ(SKYHAVEN_FindCloudDevList(h), nullptr);
  EXPECT_EQ(SKYHAVEN_GetLastError(), 12);
}

TEST_F(SkyHavenLive, NatInfoWithNoAccountRenewalAndRedirection) {
  // The preset user is unknown to this cloud (401): it is renewed and the
  // query asked again as the new user.
  sim(R"(rest {"noaccount": {"u": "fresh", "p": "fresh-pw"}, "accounts": {"fresh": {"password": "fresh-pw", "nat": {"cam9": [{"pl": "http", "lp": "80", "np": "81", "li": "127.0.0.1"}]}}}})");
  auto preset = account(url(), "", "", true);
  void *p = SKYHAVEN_Login(&preset);
  char cam[] = "cam9";
  tagSKYHAVENDevNatInfo nat{};
  ASSERT_EQ(SKYHAVEN_GetDeviceNatInfo(p, cam, 0, 0, &nat), 1);
  // Three requests for one call: the query as the preset user, the renewal, and the query again
  // under the new name.
  EXPECT_EQ(nextRequest(), "GET /v6/m/cam9 - -");
  EXPECT_EQ(nextRequest().substr(0, 10), "POST /v2/s");
  EXPECT_EQ(nextRequest(), "GET /v6/m/cam9 fresh -");
  // Any other user gets 34 at once.
  void *h = login();
  // The login succeeded, but cam9 is recorded under fresh alone, so the answer is 12, no device,
  // rather than 34.
  EXPECT_EQ(SKYHAVEN_GetDeviceNatInfo(h, cam, 0, 0, &nat), 0);
  EXPECT_EQ(SKYHAVEN_GetLastError(), 12);
  // Skipping the login lets a user the cloud does not know get as far as the query.
  auto stranger = account(url(), "mallory", "x", false, true);
  void *s = SKYHAVEN_Login(&stranger);
  EXPECT_EQ(SKYHAVEN_GetDeviceNatInfo(s, cam, 0, 0, &nat), 0);
  EXPECT_EQ(SKYHAVEN_GetLastError(), 34);
  // A record naming another service host of ours is asked there once more.
  sim("rest {\"accounts\": {\"alice\": {\"password\": \"pw-alice\", \"nat\": {\"cam1\": [{\"pl\": "
      "\"http\", \"lp\": \"80\", \"np\": \"81\", \"ki\": \"HTTPS://" +
      sim_.url() + "\"}]}}}}");
  // Reads off the requests so far until none comes for 200 ms; otherwise the checks below would
  // see old ones.
  while (sim_.proc.waitLine("REST ", std::chrono::milliseconds(200))) {
  }
  char cam1[] = "cam1";
  ASSERT_EQ(SKYHAVEN_GetDeviceNatInfo(h, cam1, 0, 0, &nat), 1);
  // Seen twice because the named host is this same simulator: once as the first query, once as the
  // redirected one. The record spells the scheme in capitals, which must not matter.
  EXPECT_EQ(nextRequest(), "GET /v2/m/cam1 alice -");
  EXPECT_EQ(nextRequest(), "GET /v2/m/cam1 alice -");
}

TEST_F(SkyHavenLive, ConnectByLanAndPortMapping) {
  // Registered as given, so that its connections carry the very same
  // address, user and password.
  auto same = account(url(), "alice", "pw-alice", false, true);
  void *h = SKYHAVEN_Login(&same);
  ASSERT_NE(h, nullptr);
  char cam[] = "cam1";
  tagSKYHAVENDevNatInfo nat{};
  ASSERT_EQ(SKYHAVEN_GetDeviceNatInfo(h, cam, 0, 0, &nat), 1);
  // Mode 1 is expected to give the device's own ports and mode 2 the mapped ones, both from the
  // same record.
  struct Case {
    UINT32 mode;
    UINT32 http, rtsp;
  } cases[] = {{1, 80, 554}, {2, 8080, 5540}};
  std::vector<void *> devices;
  // Counts over all output since the simulator started, so the number never falls and two equal
  // counts mean no request came between.
  auto stunRequests = [&] {
    size_t n = 0;
    const std::string out = sim_.proc.output();
    for (size_t at = 0; (at = out.find("REQ ", at)) != std::string::npos; ++at) ++n;
    return n;
  };
  std::vector<size_t> asked;
  for (const auto &c : cases) {
    tagSKYHAVENConnectInfo info{};
    // The NAT probe is not skipped here, so the public address has to come from STUN or from what
    // the account already learned.
    void *d = SKYHAVEN_Connect(h, cam, c.mode, 0, 0, &nat, &info);
    ASSERT_NE(d, nullptr) << c.mode;
    devices.push_back(d);
    EXPECT_STREQ(info.szDevIP, "127.0.0.1");
    EXPECT_STREQ(info.szNatIP, "127.0.0.1");
    EXPECT_EQ(info.dwActualConnectMode, c.mode);
    EXPECT_EQ(info.dwHttpPort, c.http);
    EXPECT_EQ(info.dwRtspPort, c.rtsp);
    asked.push_back(stunRequests());
  }
  // The account asked STUN for its first connection only.
  EXPECT_GE(asked[0], 1u);
  EXPECT_EQ(asked[1], asked[0]);
  // No mapped HTTP port, or an offline device: nothing is created.
  tagSKYHAVENDevNatInfo unmapped = nat;
  // Index 0 is the mapped HTTP port, which mode 2 cannot do without.
  unmapped.dwNatPort[0] = 0;
  tagSKYHAVENConnectInfo info{};
  EXPECT_EQ(SKYHAVEN_Connect(h, cam, 2, 0, 0, &unmapped, &info), nullptr);
  EXPECT_EQ(SKYHAVEN_GetLastError(), 8);
  // The failed connection left no port in the caller's structure.
  EXPECT_EQ(info.dwHttpPort, 0u);
  tagSKYHAVENDevNatInfo offline = nat;
  std::strcpy(offline.szOnlineStatus, "false");
  EXPECT_EQ(SKYHAVEN_Connect(h, cam, 1, 0, 0, &offline, &info), nullptr);
  EXPECT_EQ(SKYHAVEN_GetLastError(), 8);
  // A connection is not an account: logging in again does not find it,
  // and it outlives its account's logout.
  EXPECT_EQ(SkyHavenRegisteredCount(), 3u);
  EXPECT_EQ(SKYHAVEN_Logout(h), 1);
  void *again = SKYHAVEN_Login(&same);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, devices[0]);
  EXPECT_NE(again, devices[1]);
  EXPECT_EQ(SKYHAVEN_Logout(again), 1);
  char sn[] = "SN1", live[260];
  UINT32 lms = 0;
  // Works after the account's logout because the connection has its own copy of the address, user
  // and password.
  EXPECT_EQ(SKYHAVEN_GetLiveID(devices[0], 1, 0, 0, 0, sn, live, &lms), 1);
  EXPECT_EQ(SKYHAVEN_Disconnect(devices[0]), 1);
  EXPECT_EQ(SKYHAVEN_Disconnect(devices[0]), 0);
  EXPECT_EQ(SKYHAVEN_GetLastError(), 103);
  EXPECT_EQ(SKYHAVEN_Disconnect(devices[1]), 1);
}

TEST_F(SkyHavenLive, RelayedStreamFunctions) {
  void *h = login();
  char sn[] = "SN1", live[260] = {0}, url[260] = {0}, req[260] = {0}, client[] = "client-1";
  UINT32 lms = 0, status = 0, delay = 0;
  ASSERT_EQ(SKYHAVEN_GetLiveID(h, 1, 0, 0, 0, sn, live, &lms), 1);
  EXPECT_STREQ(live, "live-SN1-1");
  ASSERT_EQ(SKYHAVEN_GetRtmpUrl(h, live, 1, url), 1);
  EXPECT_STREQ(url, "rtmp://127.0.0.1:1935/live/live-SN1-1");
  ASSERT_EQ(SKYHAVEN_StartPullStream(h, live, client, req), 1);
  ASSERT_EQ(SKYHAVEN_GetPushStreamStatus(h, live, &status), 1);
  EXPECT_EQ(status, 1u);
  ASSERT_EQ(SKYHAVEN_AddKeepAlivePullStreamParam(h, req, live), 1);
  // Sends the list filled just above, so the simulator must report the very request ID that was
  // added. The delay of 2 is the cloud's answer.
  ASSERT_EQ(SKYHAVEN_KeepAlivePullStream(h, client, &delay), 1);
  EXPECT_EQ(delay, 2u);
  EXPECT_EQ(waitLine("KEEPALIVE "), std::string(req));
  ASSERT_EQ(SKYHAVEN_StopPullStream(h, live, req), 1);
  // The stream is already stopped, so the cloud refuses; this sets the same 103 as an unknown
  // handle.
  EXPECT_EQ(SKYHAVEN_StopPullStream(h, live, req), 0);
  EXPECT_EQ(SKYHAVEN_GetLastError(), 103);
  // Each scripted reply serves one request, and each function turns its failure into its own code,
  // whether it was an HTTP status or a result in the body.
  sim("next-status 500");
  EXPECT_EQ(SKYHAVEN_GetLiveID(h, 1, 0, 0, 0, sn, live, &lms), 0);
  EXPECT_EQ(SKYHAVEN_GetLastError(), 105);
  // A result of 0 is not enough: without the data that holds the URL the call still fails.
  sim("next {\"result\":0}");
  EXPECT_EQ(SKYHAVEN_GetRtmpUrl(h, live, 1, url), 0);
  EXPECT_EQ(SKYHAVEN_GetLastError(), 104);
  sim("next {\"result\":1}");
  EXPECT_EQ(SKYHAVEN_StartPullStream(h, live, client, req), 0);
  EXPECT_EQ(SKYHAVEN_GetLastError(), 101);
  sim("next-status 401");
  EXPECT_EQ(SKYHAVEN_GetPushStreamStatus(h, live, &status), 0);
  EXPECT_EQ(SKYHAVEN_GetLastError(), 102);
  // A live ID is copied cut to 259 characters.
  sim("next {\"result\":0,\"data\":{\"LiveID\":\"" + std::string(300, 'L') + "\"}}");
  ASSERT_EQ(SKYHAVEN_GetLiveID(h, 1, 0, 0, 0, sn, live, &lms), 1);
  EXPECT_EQ(std::string(live), std::string(259, 'L'));
  // Recording playlist.
  sim(R"(rest {"m3u8": {"OBT": 1, "OET": 2, "Expire": 3, "M3u8": "#EXTM3U"}})");
  char buf[64];
  // The caller lends the text buffer and states its size; the playlist is written into it.
  tagSKYHAVENVideoM3u8Info info{0, 0, 0, sizeof(buf), buf};
  tagSKYHAVENFindVideoTimeCond cond{1, 0, 10};
  ASSERT_EQ(SKYHAVEN_GetVideoM3u8Info(h, &cond, sn, &info), 1);
  EXPECT_STREQ(buf, "#EXTM3U");
  // Here the data is present but empty, which gives 55.
  sim("next {\"result\":0,\"data\":{}}");
  EXPECT_EQ(SKYHAVEN_GetVideoM3u8Info(h, &cond, sn, &info), 0);
  EXPECT_EQ(SKYHAVEN_GetLastError(), 55);
}

TEST_F(SkyHavenLive, DdnsLookupWithoutInit) {
  // Undoes the fixture's init: the look-up uses neither the registry nor an account.
  SKYHAVEN_Cleanup();
  sim(R"(rest {"ddns": {"door": {"ip": "127.0.0.9", "np": "8000"}, "noport": {"ip": "1.1.1.1", "np": ";"}}})");
  std::string u = sim_.url() + "/v3/s";
  char name[] = "door", none[] = "noport", pw[] = "", ip[260] = "kept";
  UINT32 port = 0;
  ASSERT_EQ(SKYHAVEN_GetDDNSInfo(u.data(), name, pw, ip, &port), 1);
  EXPECT_STREQ(ip, "127.0.0.9");
  EXPECT_EQ(port, 8000u);
  EXPECT_EQ(SKYHAVEN_GetDDNSInfo(u.data(), none, pw, ip, &port), 0);
  EXPECT_EQ(SKYHAVEN_GetLastError(), 54);
  // Still the address of the first look-up, since a failed one does not write its outputs.
  EXPECT_STREQ(ip, "127.0.0.9");
  EXPECT_EQ(SKYHAVEN_GetDDNSInfo(u.data(), name, nullptr, ip, &port), 0);
  EXPECT_EQ(SKYHAVEN_GetLastError(), 5);
  SKYHAVEN_Init();
}

}  // namespace
