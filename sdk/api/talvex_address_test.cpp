// Stream and replay addresses: the patterns built from the login record, and
// the addresses and key frames asked of a simulated device.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "sdk/api/talvex_test_support.h"

using namespace ns_RirIRE;
using namespace ns_RirIRE::talvex_test;

namespace {

class StitchedAddress : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_NE(CreateSingleObject(), nullptr); }
  static void TearDownTestSuite() { DestroySingleObject(); }

  static tagTALVEXStreamUrlInfo Live(uint32_t channel, uint32_t stream) {
    tagTALVEXStreamUrlInfo info{};
    info.udwChannelID = channel;
    info.udwStreamType = stream;
    return info;
  }
  static tagTALVEXStreamUrlInfo Replay(uint32_t channel, uint32_t stream, uint32_t relation,
                                       std::vector<uint32_t> events) {
    tagTALVEXStreamUrlInfo info = Live(channel, stream);
    info.bReplay = true;
    info.tBeginTime = 1700000000;
    info.tEndTime = 1700003600;
    info.udwRelation = relation;
    info.dwEventTypeNum = static_cast<int32_t>(events.size());
    for (size_t i = 0; i < events.size(); ++i) info.audwEventType[i] = events[i];
    return info;
  }
  static std::string Build(void *handle, tagTALVEXStreamUrlInfo info) {
    char url[260];
    std::memset(url, 'x', sizeof url);
    if (!TALVEX_StitchingStreamUrl(handle, &info, url)) return "FALSE";
    return url;
  }
};

TEST_F(StitchedAddress, PatternsFollowDeviceTypeReplayAndLoginMode) {
  struct Case {
    uint32_t type;
    int32_t loginMode;
    tagTALVEXStreamUrlInfo info;
    const char *expected;
  };
  const Case cases[] = {
      {1, 1, Live(1, 0), "rtsp://192.168.1.10:554/media/video1"},
      {3, 1, Live(2, 1), "rtsp://192.168.1.10:554/media/video2"},
      {101, 1, Live(1, 0), "rtsp://192.168.1.10:554/unicast/c1/s0/live"},
      {103, -1, Live(4, 2), "rtsp://192.168.1.10:554/unicast/c4/s2/live"},
      {101, 1, Replay(1, 0, 1, {}),
       "rtsp://192.168.1.10:554/c1/b1700000000/e1700003600/type0/or/s0/replay/"},
      {101, 1, Replay(1, 0, 0, {}),
       "rtsp://192.168.1.10:554/c1/b1700000000/e1700003600/type0/and/s0/replay/"},
      // 4 and 3 are bits 1 and 8; 99 has no row; 4 twice sets its bit once.
      {103, 1, Replay(2, 1, 7, {4, 3, 99, 4}),
       "rtsp://192.168.1.10:554/c2/b1700000000/e1700003600/type9/or/s1/replay/"},
      {101, 0, Replay(3, 0, 1, {4}), "rtsp://192.168.1.10:554/c3/b1700000000/e1700003600/replay/"},
      {2, 1, Replay(5, 1, 1, {4}), "rtsp://192.168.1.10:554/media/record1/"},
  };
  for (const Case &c : cases) {
    auto dev = OfflineDevice("192.168.1.10", c.type, c.loginMode);
    EXPECT_EQ(Build(dev->handle(), c.info), c.expected) << "type " << c.type;
  }
}

TEST_F(StitchedAddress, UnknownDeviceTypeFailsWithItsOwnCode) {
  for (uint32_t type : {0u, 4u, 201u, 501u}) {
    auto dev = OfflineDevice("192.168.1.10", type);
    for (bool replay : {false, true}) {
      tagTALVEXStreamUrlInfo info = Live(1, 0);
      info.bReplay = replay;
      char url[260] = "untouched";
      ns_RirIRE::SetTalvexLastError(555);
      EXPECT_FALSE(TALVEX_StitchingStreamUrl(dev->handle(), &info, url));
      EXPECT_EQ(TALVEX_GetLastError(), -1) << type;
      EXPECT_STREQ(url, "untouched");
    }
  }
}

TEST_F(StitchedAddress, IPv6AddressesAreBracketed) {
  auto dev = OfflineDevice("fe80::1", 1, 1, 8554);
  EXPECT_EQ(Build(dev->handle(), Live(1, 0)), "rtsp://[fe80::1]:8554/media/video1");
  auto v4 = OfflineDevice("10.0.0.2", 101);
  EXPECT_EQ(Build(v4->handle(), Live(1, 0)), "rtsp://10.0.0.2:554/unicast/c1/s0/live");
}

TEST_F(StitchedAddress, LongAddressIsCutAndEventCountIsBounded) {
  auto dev = OfflineDevice(std::string(300, 'h'), 1);
  const std::string url = Build(dev->handle(), Live(1, 0));
  EXPECT_EQ(url.size(), 259u);
  EXPECT_EQ(url.rfind("rtsp://hhh", 0), 0u);

  // A count past the list reads only the list's 128 entries.
  auto nvr = OfflineDevice("192.168.1.10", 101);
  tagTALVEXStreamUrlInfo info = Replay(1, 0, 1, {});
  info.dwEventTypeNum = 100000;
  for (uint32_t &e : info.audwEventType) e = 99;
  info.audwEventType[127] = 3;
  std::memset(info.byRes, 0xFF, sizeof info.byRes);  // would read as event 0xFFFFFFFF
  EXPECT_EQ(Build(nvr->handle(), info),
            "rtsp://192.168.1.10:554/c1/b1700000000/e1700003600/type8/or/s0/replay/");
  info.dwEventTypeNum = -5;
  EXPECT_EQ(Build(nvr->handle(), info),
            "rtsp://192.168.1.10:554/c1/b1700000000/e1700003600/type0/or/s0/replay/");
}

TEST_F(StitchedAddress, ArgumentsAndHandlesAreCheckedFirst) {
  auto dev = OfflineDevice("192.168.1.10", 1);
  tagTALVEXStreamUrlInfo info = Live(1, 0);
  char url[260] = {};
  char user[64] = {}, pass[64] = {};
  tagTALVEXPreviewInfo preview{};
  tagTALVEXPlayBackInfo cond{};
  void *gone = reinterpret_cast<void *>(0x1234);
  void *h = dev->handle();
  struct Call {
    const char *name;
    std::function<BOOL()> call;
    int32_t code;
  };
  const Call calls[] = {
      {"stitch null handle", [&] { return TALVEX_StitchingStreamUrl(nullptr, &info, url); }, 102},
      {"stitch null info", [&] { return TALVEX_StitchingStreamUrl(h, nullptr, url); }, 102},
      {"stitch null url", [&] { return TALVEX_StitchingStreamUrl(h, &info, nullptr); }, 102},
      {"stitch unknown", [&] { return TALVEX_StitchingStreamUrl(gone, &info, url); }, 101200},
      {"live null handle",
       [&] { return TALVEX_GetStreamUrl_V30(nullptr, &preview, url, user, pass); }, 102},
      {"live null preview", [&] { return TALVEX_GetStreamUrl_V30(h, nullptr, url, user, pass); },
       102},
      {"live unknown", [&] { return TALVEX_GetStreamUrl_V30(gone, &preview, url, user, pass); },
       101200},
      {"replay null handle", [&] { return TALVEX_GetReplayUrl(nullptr, 1, 0, url); }, 102},
      {"replay null url", [&] { return TALVEX_GetReplayUrl(h, 1, 0, nullptr); }, 102},
      {"replay unknown", [&] { return TALVEX_GetReplayUrl(gone, 1, 0, url); }, 101200},
      {"replay30 null cond", [&] { return TALVEX_GetReplayUrl_V30(h, nullptr, url); }, 102},
      {"replay30 unknown", [&] { return TALVEX_GetReplayUrl_V30(gone, &cond, url); }, 101200},
      {"key frame null", [&] { return TALVEX_MakeKeyFrame(nullptr, 1, 0); }, 102},
      {"key frame unknown", [&] { return TALVEX_MakeKeyFrame(gone, 1, 0); }, 101200},
  };
  for (const Call &c : calls) {
    ns_RirIRE::SetTalvexLastError(0);
    EXPECT_FALSE(c.call()) << c.name;
    EXPECT_EQ(TALVEX_GetLastError(), c.code) << c.name;
  }
  // A success keeps the earlier code.
  EXPECT_TRUE(TALVEX_StitchingStreamUrl(dev->handle(), &info, url));
  EXPECT_EQ(TALVEX_GetLastError(), 101200);
  // A logged-out handle is unknown.
  dev->unregister();
  EXPECT_FALSE(TALVEX_StitchingStreamUrl(h, &info, url));
  EXPECT_EQ(TALVEX_GetLastError(), 101200);
}

class DeviceAddress : public SimSuite {};

TEST_F(DeviceAddress, LiveAddressWithAndWithoutCredentialBuffers) {
  sim_.config(R"({"live_rsa": "refuse", "stream_base": "rtsp://127.0.0.1:9"})");
  tagTALVEXPreviewInfo preview{};
  preview.dwChannelID = 1;
  char url[260] = {}, user[64] = {}, pass[64] = {};
  ASSERT_TRUE(TALVEX_GetStreamUrl_V30(handle(), &preview, url, user, pass))
      << TALVEX_GetLastError();
  EXPECT_EQ(std::string(url).rfind("rtsp://127.0.0.1:9/live/", 0), 0u) << url;
  EXPECT_STREQ(user, "viewer");
  EXPECT_STREQ(pass, "v1ew-Pass");
  char url2[260] = {};
  ASSERT_TRUE(TALVEX_GetStreamUrl_V30(handle(), &preview, url2, nullptr, nullptr));
  EXPECT_STREQ(url2, url);
}

// Live views of a device not asked yet, started at once: one asks the RSA
// form of the address and the others wait for its answer. A device without
// the form is asked it once, every view then asking the plain form; one
// with it is asked it by every view, each view's credentials decoded.
TEST_F(DeviceAddress, LiveViewsStartedAtOnceAskTheRsaFormOnceUntilAnswered) {
  constexpr int kViews = 8;
  const std::string path = "/ZEZE/V1.0/Channels/1/Media/Video/Streams/0/LiveStreamURL";
  struct Case {
    const char *form;
    size_t posts, gets;
  };
  for (const Case &c : {Case{"refuse", 1, kViews}, Case{"ok", kViews, 0}}) {
    SCOPED_TRACE(c.form);
    sim_.config(std::string(R"({"live_rsa": ")") + c.form +
                R"(", "stream_base": "rtsp://127.0.0.1:9"})");
    // A device record of its own: what a device said of the form is kept
    // with its record.
    RegisteredDevice device(sim_);
    ASSERT_EQ(device.loginResult(), 0);
    const size_t before = sim_.answeredUnder(path).size();
    std::latch go(kViews);
    std::atomic<int> right{0};
    std::vector<std::thread> views;
    for (int i = 0; i < kViews; ++i) {
      views.emplace_back([&] {
        tagTALVEXPreviewInfo preview{};
        preview.dwChannelID = 1;
        char url[260] = {}, user[64] = {}, pass[64] = {};
        go.arrive_and_wait();
        if (TALVEX_GetStreamUrl_V30(device.handle(), &preview, url, user, pass) &&
            std::string(url).rfind("rtsp://127.0.0.1:9/live/", 0) == 0 &&
            std::string(user) == "viewer" && std::string(pass) == "v1ew-Pass")
          ++right;
      });
    }
    for (auto &v : views) v.join();
    EXPECT_EQ(right.load(), kViews);
    size_t posts = 0, gets = 0;
    const auto answered = sim_.answeredUnder(path);
    for (size_t i = before; i < answered.size(); ++i) {
      posts += answered[i].method == "POST";
      gets += answered[i].method == "GET";
    }
    EXPECT_EQ(posts, c.posts);
    EXPECT_EQ(gets, c.gets);
  }
}

TEST_F(DeviceAddress, ReplayAddressesAndKeyFrame) {
  sim_.config(R"({"stream_base": "rtsp://127.0.0.1:9"})");
  char url[260] = {};
  ASSERT_TRUE(TALVEX_GetReplayUrl(handle(), 1, 0, url)) << TALVEX_GetLastError();
  EXPECT_EQ(std::string(url).rfind("rtsp://127.0.0.1:9/", 0), 0u) << url;

  tagTALVEXPlayBackInfo cond{};
  cond.dwChannelID = 1;
  cond.tBeginTime = 1700000000;
  cond.tEndTime = 1700003600;
  char url30[260] = {};
  ASSERT_TRUE(TALVEX_GetReplayUrl_V30(handle(), &cond, url30)) << TALVEX_GetLastError();
  EXPECT_EQ(std::string(url30).rfind("rtsp://127.0.0.1:9/", 0), 0u) << url30;
  EXPECT_TRUE(TALVEX_GetReplayUrl_V30(handle(), &cond, nullptr));

  EXPECT_TRUE(TALVEX_MakeKeyFrame(handle(), 1, 0)) << TALVEX_GetLastError();
}

TEST_F(DeviceAddress, DeviceFailuresPassTheirCodeUp) {
  sim_.config(
      R"({"live_rsa": "refuse", "routes": {)"
      R"("GET /ZEZE/V1.0/Channels/1/Media/Video/Streams/0/LiveStreamURL": {"status": 500}}})");
  tagTALVEXPreviewInfo preview{};
  preview.dwChannelID = 1;
  char url[260] = "untouched";
  ns_RirIRE::SetTalvexLastError(0);
  EXPECT_FALSE(TALVEX_GetStreamUrl_V30(handle(), &preview, url, nullptr, nullptr));
  EXPECT_NE(TALVEX_GetLastError(), 0);
  EXPECT_STREQ(url, "untouched");
}

}  // namespace
