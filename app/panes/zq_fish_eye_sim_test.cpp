// The fisheye choice on a playing "SDK3" stream over the real TALVEX_ stack:
// tools/zeze_sim.py plays a camera whose stream is tools/fisheye_gen.py's
// fisheye picture served by tools/rtsp_server.py. The original picture
// comes as decoded; once a display mode is applied the player calls back
// with its dewarp instead.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_talvex_sdk_live.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/panes/zq_fish_eye_apply.h"
#include "app/panes/zq_fish_eye_choice.h"
#include "platform/foundation/paths.h"
#include "sdk/api/talvex_media_api.h"
#include "sdk/api/talvex_sdk_api.h"
#include "testsupport/peer_process.h"

namespace {

using ns_RirIRE::zeze_test::SimDevice;

constexpr int kFishSimWidth = 640, kFishSimHeight = 480;

// What the decoded-video callback saw: source pictures (equal to one of
// ffmpeg's decodes) and the others.
struct FishSimShown {
  // Held for the lookup and both counters, as the callback and the test body run on different
  // threads. `sources` is filled without it in SetUp, before the callback can reach this object.
  std::mutex m;
  std::set<size_t> sources;  // hashes of ffmpeg's pictures
  int source = 0;
  int other = 0;
};
// The callback's route to the fixture, as the test passes no user pointer. Null makes the callback
// drop the picture; SetUp sets it last and TearDown clears it after the live stop.
FishSimShown *g_fishSimShown = nullptr;

// Copies just the visible bytes of each row, so a decoded picture with padded lines hashes the
// same as the tightly packed one in expect.yuv. With a line size of 704, say, 640 bytes are taken
// and 64 skipped.
size_t fishSimHash(const uint8_t *y, const uint8_t *u, const uint8_t *v, int64_t lineY,
                   int64_t lineU, int64_t lineV) {
  std::string bytes;
  bytes.reserve(kFishSimWidth * kFishSimHeight * 3 / 2);
  for (int i = 0; i < kFishSimHeight; ++i)
    bytes.append(reinterpret_cast<const char *>(y + i * lineY), kFishSimWidth);
  for (int i = 0; i < kFishSimHeight / 2; ++i)
    bytes.append(reinterpret_cast<const char *>(u + i * lineU), kFishSimWidth / 2);
  for (int i = 0; i < kFishSimHeight / 2; ++i)
    bytes.append(reinterpret_cast<const char *>(v + i * lineV), kFishSimWidth / 2);
  return std::hash<std::string>{}(bytes);
}

// Adds each picture to one of the two counters, except those with `dwPicType` 2, which count in
// neither. The size is compared first because the hash reads 640x480 whatever the picture holds;
// another size goes straight to `other`.
void fishSimVideo(void *, tagTALVEXPictureDataV30 *d, void *) {
  if (!g_fishSimShown || !d || d->dwPicType == 2) return;
  bool isSource = false;
  if (d->dwPicWidth == kFishSimWidth && d->dwPicHeight == kFishSimHeight) {
    const size_t h = fishSimHash(d->pucData[0], d->pucData[1], d->pucData[2], d->dwLineSize[0],
                                 d->dwLineSize[1], d->dwLineSize[2]);
    // This lock ends with the block, before the next one is taken: std::mutex is not recursive, so
    // holding both would hang the callback.
    std::lock_guard<std::mutex> g(g_fishSimShown->m);
    isSource = g_fishSimShown->sources.count(h) != 0;
  }
  std::lock_guard<std::mutex> g(g_fishSimShown->m);
  ++(isSource ? g_fishSimShown->source : g_fishSimShown->other);
}

// `done` is tried before the clock is looked at, so a condition that already holds succeeds even
// with 0 seconds. No lock is held around it, which lets the predicates call `count`.
bool fishSimWaitFor(const std::function<bool()> &done, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

std::string fishSimRead(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FishEyeSim : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }

  // Each step feeds the next: pictures, MP4, RTSP server, its port in the simulator's routes, then
  // the login. A failed ASSERT leaves at once and the test body is skipped, but TearDown still
  // runs.
  void SetUp() override {
    ZQPublicUtil::useStorage(&store_);
    platform::Paths::setAppHome(scratch_.folder.path());
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    const std::string dir = scratch_.folder.path();
    const std::string gen = std::string(TALVEX_SOURCE_DIR) + "/tools/fisheye_gen.py";
    ASSERT_EQ(std::system(("/usr/bin/python3 " + gen + " --out " + dir +
                           " --frames 200 --gop 5 > /dev/null 2>&1")
                              .c_str()),
              0);
    // The access units (4-byte lengths) as an Annex-B stream, then an MP4.
    const std::string aus = fishSimRead(dir + "/fisheye.aus");
    std::ofstream annexB(dir + "/fisheye.h264", std::ios::binary);
    for (size_t at = 0; at + 4 <= aus.size();) {
      // Big-endian length: bytes 00 00 01 02 give 258, so the next unit starts 262 bytes on. The
      // uint8_t cast comes first because a signed char of 0x80 or more would spread its sign over
      // the upper bits.
      const size_t len = (size_t(uint8_t(aus[at])) << 24) | (size_t(uint8_t(aus[at + 1])) << 16) |
                         (size_t(uint8_t(aus[at + 2])) << 8) | size_t(uint8_t(aus[at + 3]));
      ASSERT_LE(at + 4 + len, aus.size());
      annexB.write(aus.data() + at + 4, static_cast<std::streamsize>(len));
      at += 4 + len;
    }
    // Closed here so that ffmpeg finds the last bytes in the file; the destructor would run only
    // when SetUp ends.
    annexB.close();
    // `-c copy` rewraps the coded pictures without encoding them again, so what the player decodes
    // can still match expect.yuv byte for byte.
    ASSERT_EQ(std::system(("ffmpeg -loglevel error -y -r 25 -f h264 -i " + dir +
                           "/fisheye.h264 -c copy " + dir + "/fisheye.mp4")
                              .c_str()),
              0);
    const std::string expect = fishSimRead(dir + "/expect.yuv");
    const size_t frame = kFishSimWidth * kFishSimHeight * 3 / 2;
    for (size_t at = 0; at + frame <= expect.size(); at += frame) {
      const auto *p = reinterpret_cast<const uint8_t *>(expect.data() + at);
      // Within a 460800-byte frame Y starts at 0, U at 307200 and V at 384000 (307200 * 5 / 4),
      // with unpadded lines. The loop's condition leaves out a cut-off last frame.
      shown_.sources.insert(fishSimHash(p, p + kFishSimWidth * kFishSimHeight,
                                        p + kFishSimWidth * kFishSimHeight * 5 / 4, kFishSimWidth,
                                        kFishSimWidth / 2, kFishSimWidth / 2));
    }
    ASSERT_FALSE(shown_.sources.empty());
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py";
    ASSERT_TRUE(rtsp_.start({"/usr/bin/python3", script, "--auth", "digest", "--user", "admin",
                             "--password", "admin123", "--file", dir + "/fisheye.mp4"}));
    const int rtspPort = rtsp_.waitPort();
    ASSERT_GT(rtspPort, 0) << rtsp_.errors();
    ASSERT_TRUE(sim_.start());
    nlohmann::json routes;
    for (int stream = 0; stream < 3; ++stream)
      routes["GET /ZEZE/V1.0/Channels/1/Media/Video/Streams/" + std::to_string(stream) +
             "/LiveStreamURL"] = {
          {"json", zeze_app_test::envelope(
                       0, {{"URL", "rtsp://127.0.0.1:" + std::to_string(rtspPort) + "/file"},
                           {"LoginName", "admin"},
                           {"PIN", "admin123"}})}};
    sim_.config(nlohmann::json{
        {"live_rsa", "refuse"},
        {"family_state", {{"system", {{"device_info", {{"DeviceType", 0}}}, {"channels", 1}}}}},
        {"routes",
         routes}}.dump());
    device_ = zeze_app_test::sdk3LoginOn(sim_, "fisheye camera");
    ASSERT_NE(device_->userId1(), nullptr) << device_->lastErrorCode();
    g_fishSimShown = &shown_;
  }
  void TearDown() override {
    // The stream is stopped before its device is logged out. The checks matter when SetUp failed
    // early and left these null.
    if (channel_ && device_) ZQTalvexSDK::stopLiveSDK3(channel_, device_);
    g_fishSimShown = nullptr;
    if (device_) ZQTalvexSDK::logoutSDK3(device_);
    ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
    platform::Paths::setAppHome("");
    ZQPublicUtil::useStorage(nullptr);
  }
  int count(bool source) {
    std::lock_guard<std::mutex> g(shown_.m);
    return source ? shown_.source : shown_.other;
  }

  ScratchStorage scratch_;
  // Built from `scratch_`, so it must stay declared after it; members are destroyed in reverse
  // order, the store before its folder.
  ZQAppStorage store_{*scratch_.defaults};
  FishSimShown shown_;
  testsupport::PeerProcess rtsp_;
  SimDevice sim_;
  std::shared_ptr<ZQDeviceInfoBean> device_;
  std::shared_ptr<ZQChannelInfoBean> channel_;
};

TEST_F(FishEyeSim, ADisplayModeTurnsThePicturesIntoTheDewarp) {
  channel_ = std::make_shared<ZQChannelInfoBean>();
  channel_->setDeviceId(device_->deviceId());
  channel_->channelDetailInfo()->setChannelIndex(1);
  ZQTalvexSDK::startLiveWithChannlInfo(channel_, device_, &fishSimVideo, nullptr, nullptr, nullptr);
  void *handle = channel_->previewInfoBean()->streamHandle1();
  ASSERT_NE(handle, nullptr) << channel_->previewInfoBean()->lastErrorCode();
  // The original picture, and the stream's lens found.
  ASSERT_TRUE(fishSimWaitFor([&] { return count(true) >= 5; }, 20));
  ASSERT_TRUE(fishSimWaitFor(
      [&] {
        tagTALVEXPointInfo centre{};
        uint32_t radius = 0;
        return TALVEX_GetFishEyeParam(handle, &centre, &radius, nullptr) != 0 && radius > 0;
      },
      10));

  // Ceiling, 360° panorama with one PTZ window.
  zq_live::writeFishEyeModel(store_, {0, 2, {}}, zq_live::fishEyeInfoKey(*device_, *channel_));
  // Gets the choice through `store_`, so it has to be written there first, under the key of the
  // same device and channel.
  zq_live::enterFishEyeModelWithDeviceInfo(device_, channel_, store_);
  EXPECT_EQ(device_->lastErrorCode(), 0);
  const int sourcesBefore = count(true);
  ASSERT_TRUE(fishSimWaitFor([&] { return count(false) >= 5; }, 10));
  // Once the dewarp is on, no further source picture is handed over.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The 300 ms let pictures already under way arrive. At 25 a second, a stream still handing over
  // sources would add about 15 in the 600 ms that follow.
  const int sourcesAfter = count(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  EXPECT_EQ(count(true), sourcesAfter);
  EXPECT_GE(sourcesAfter, sourcesBefore);

  // Back to the original picture.
  zq_live::writeFishEyeModel(store_, {0, 0, {}}, zq_live::fishEyeInfoKey(*device_, *channel_));
  zq_live::enterFishEyeModelWithDeviceInfo(device_, channel_, store_);
  EXPECT_EQ(device_->lastErrorCode(), 0);
  // The counter is never reset, so new sources must lift it past the old total: from 40, say, to
  // 45.
  ASSERT_TRUE(fishSimWaitFor([&] { return count(true) >= sourcesAfter + 5; }, 10));
}

}  // namespace
