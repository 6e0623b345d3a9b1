// Recording search and playback against the VMP recorder simulator: pages
// of 200, the 2000-segment stop, the second form's refusal, playback by
// time with its controls, and the stop's device refusal.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "player/core/codec_test_support.h"
#include "vextal/base/sdk_convert.h"
#include "vextal/base/sdk_errors.h"
#include "vextal/core/sdk_media.h"
#include "vextal/core/sdk_sessions.h"
#include "vextal/core/vmp_media_sim_test_support.h"

using namespace vextal;
using vextal_test::MediaSim;

namespace {

constexpr uint32_t kBase = 1700000000;

std::vector<int32_t> g_msg;
void *g_msgUser;
void onMsg(int32_t handle, VEXTAL_PLAYER_RUN_INFO_S *info, void *user) {
  g_msg.push_back(handle);
  g_msg.push_back(info->lMsgCode);
  g_msgUser = user;
}

class VextalPlayback : public vextal_test::MediaSimTest {
 protected:
  static tagVEXTALFindCond cond(uint32_t channel, uint32_t type = 10) {
    tagVEXTALFindCond c{};
    c.ulChannel = channel;
    c.ulRecordType = type;
    c.ulStreamType = 1;
    c.ullBeginSec = kBase;
    c.ullEndSec = kBase + 400000;
    return c;
  }
  static std::vector<tagVEXTALFindData> readAll(int32_t find) {
    std::vector<tagVEXTALFindData> out;
    tagVEXTALFindData d;
    while (VEXTAL_FindNextFile(find, &d) == 1) out.push_back(d);
    return out;
  }
  static tagVEXTALPlayBackInfo request(int channel) {
    tagVEXTALPlayBackInfo p{};
    SDK_TimeToDate(kBase + 100, &p.stBegin, 0);
    SDK_TimeToDate(kBase + 4000, &p.stEnd, 0);
    p.lChannel = channel;
    p.lStreamIndex = 2;
    p.lDecodeWaitMs = 300;
    p.lPacketSlots = 500;
    return p;
  }
};

TEST_F(VextalPlayback, TwoHundredAndFiftySevenSegmentsInTwoPages) {
  tagVEXTALFindCond c = cond(3);
  int32_t find = VEXTAL_FindFile(user_, &c);
  ASSERT_GT(find, 500000000) << VEXTAL_GetLastError();
  auto queries = sim_->entries(201);
  ASSERT_EQ(queries.size(), 2u);
  EXPECT_EQ(MediaSim::num(queries[0], "begin"), kBase);
  // The 200th segment ends at base + 199 * 100 + 59.
  EXPECT_EQ(MediaSim::num(queries[1], "begin"), kBase + 199 * 100 + 59 + 1);
  EXPECT_EQ(MediaSim::num(queries[1], "end"), kBase + 400000);
  // Record type 10 sends no type; stream type 1 goes out as 0.
  EXPECT_EQ(cJSON_GetObjectItem(queries[0], "record_type")->type, cJSON_NULL);
  EXPECT_EQ(MediaSim::num(queries[0], "stream_type"), 0);
  auto files = readAll(find);
  ASSERT_EQ(files.size(), 257u);
  EXPECT_STREQ(files[0].szName,
               ("3B" + std::to_string(kBase) + "E" + std::to_string(kBase + 59)).c_str());
  EXPECT_EQ(files[256].ullBeginSec, kBase + 25600);
  EXPECT_EQ(files[5].byKind, 5 % 4);
  uint32_t begin = 0;
  SDK_DateToTime(files[1].stBegin, &begin, 0);
  EXPECT_EQ(begin, kBase + 100);
  tagVEXTALFindData d;
  EXPECT_EQ(VEXTAL_FindNextFile(find, &d), 0);
  EXPECT_EQ(VEXTAL_GetLastError(), kErrNullPtr);

  c = cond(3, 2);
  ASSERT_GT(VEXTAL_FindFile(user_, &c), 0);
  EXPECT_EQ(MediaSim::num(sim_->entries(201).back(), "record_type"), 2);
}

TEST_F(VextalPlayback, SearchStopsAtTwoThousand) {
  sim_->config("{\"records\": 2400}");
  for (bool ex : {false, true}) {
    tagVEXTALFindCond c = cond(1);
    int32_t find = ex ? VEXTAL_FindFileEx(user_, &c) : VEXTAL_FindFile(user_, &c);
    ASSERT_GT(find, 0);
    EXPECT_EQ(sim_->entries(ex ? 240 : 201).size(), 10u);
    auto files = readAll(find);
    EXPECT_EQ(files.size(), 2000u);
    if (ex) {
      const std::string second =
          "1B" + std::to_string(kBase + 100) + "E" + std::to_string(kBase + 159);
      EXPECT_STREQ(files[1].szName, second.c_str());
    }
  }
}

TEST_F(VextalPlayback, SecondFormRefusedIsThirtyFourAndLeavesNoSearch) {
  size_t before = SDK_VodFindCount();
  sim_->config("{\"query_result\": 102}");
  tagVEXTALFindCond c = cond(1);
  EXPECT_EQ(VEXTAL_FindFileEx(user_, &c), -1);
  EXPECT_EQ(VEXTAL_GetLastError(), kErrQueryRefused);
  EXPECT_EQ(SDK_VodFindCount(), before);
  EXPECT_EQ(VEXTAL_FindFile(user_, &c), -1);
  EXPECT_NE(VEXTAL_GetLastError(), kErrQueryRefused);
}

struct Pictures {
  std::mutex lock;
  std::condition_variable cv;
  std::vector<std::string> md5s;
  std::vector<int32_t> values;
};

void onPicture(int32_t handle, void *data, void *user, int32_t value) {
  auto *s = static_cast<Pictures *>(user);
  const auto *p = static_cast<tagVEXTALPictureData *>(data);
  const uint8_t *planes[3] = {p->apucPlane[0], p->apucPlane[1], p->apucPlane[2]};
  const uint32_t lines[3] = {p->aulLineSize[0], p->aulLineSize[1], p->aulLineSize[2]};
  std::string md5 = codec_test::Md5Yuv420(planes, lines, static_cast<int>(p->ulWidth),
                                          static_cast<int>(p->ulHeight));
  std::lock_guard<std::mutex> g(s->lock);
  s->md5s.push_back(md5);
  s->values.push_back(handle);
  s->values.push_back(value);
  s->cv.notify_all();
}

// The recorder sends the recording as a transport stream over the
// playback's TCP connection: its pictures are ffmpeg's.
TEST_F(VextalPlayback, PicturesOfATransportStreamEqualFfmpegs) {
  codec_test::TempDir dir;
  const std::string es = dir.File("in.h264"), ts = dir.File("in.ts");
  ASSERT_TRUE(
      codec_test::Ffmpeg("-f lavfi -i testsrc=size=320x240:rate=25 -frames:v 20 "
                         "-pix_fmt yuv420p -c:v libx264 -bf 0 -f h264",
                         es));
  ASSERT_TRUE(codec_test::Ffmpeg("-r 25 -f h264 -i '" + es + "' -c copy -f mpegts", ts));
  const std::vector<std::string> want = codec_test::FrameMd5(es);
  ASSERT_EQ(want.size(), 20u);
  sim_->config("{\"vod_media\": {\"ts\": \"" + ts + "\"}}");
  tagVEXTALFindCond c = cond(1);
  ASSERT_GT(VEXTAL_FindFile(user_, &c), 0);
  tagVEXTALPlayBackInfo p = request(1);
  int32_t h = VEXTAL_PlayBackByTime(user_, &p, 0, nullptr);
  ASSERT_GT(h, 0);
  Pictures pics;
  ASSERT_EQ(VEXTAL_SetPlayBackDecodeVideoMediaDataCB(h, onPicture, &pics, 0), 1);
  {
    std::unique_lock<std::mutex> g(pics.lock);
    ASSERT_TRUE(pics.cv.wait_for(g, std::chrono::seconds(20), [&] {
      return pics.md5s.size() >= 16;
    })) << pics.md5s.size();
    ASSERT_LE(pics.md5s.size(), want.size());
    EXPECT_EQ(std::vector<std::string>(want.begin(), want.begin() + pics.md5s.size()), pics.md5s);
    EXPECT_EQ(pics.values[0], h);
    EXPECT_EQ(pics.values[1], h);
  }
  EXPECT_EQ(VEXTAL_StopPlayBack(h), 1);
}

TEST_F(VextalPlayback, UnsearchedChannelGives253AndLeavesNothing) {
  tagVEXTALFindCond c = cond(2);
  ASSERT_GT(VEXTAL_FindFile(user_, &c), 0);
  tagVEXTALPlayBackInfo p = request(5);
  size_t before = SDK_VodCount();
  EXPECT_EQ(VEXTAL_PlayBackByTime(user_, &p, 0, nullptr), -1);
  EXPECT_EQ(VEXTAL_GetLastError(), kErrNoVodFind);
  EXPECT_EQ(SDK_VodCount(), before);
  EXPECT_TRUE(sim_->entries(202).empty());
}

// The kind sent is that of the newest search of this user and channel.
TEST_F(VextalPlayback, ControlsAsTheTableSays) {
  sim_->config("{\"records\": 3}");
  tagVEXTALFindCond c = cond(2);
  ASSERT_GT(VEXTAL_FindFile(user_, &c), 0);  // last kind 2
  sim_->config("{\"records\": 2}");
  ASSERT_GT(VEXTAL_FindFile(user_, &c), 0);  // last kind 1
  tagVEXTALPlayBackInfo p = request(2);
  p.pvUser = &g_msg;
  p.pfnPlayerMsg = onMsg;
  int32_t rtsp = 7;
  int32_t h = VEXTAL_PlayBackByTime(user_, &p, 0, &rtsp);
  ASSERT_GT(h, 300000000) << VEXTAL_GetLastError();
  EXPECT_EQ(rtsp, 7);
  auto opens = sim_->entries(202);
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(MediaSim::num(opens[0], "kind"), 1);
  EXPECT_EQ(MediaSim::num(opens[0], "begin"), kBase + 100);
  EXPECT_EQ(MediaSim::num(opens[0], "end"), kBase + 4000);
  EXPECT_EQ(MediaSim::num(opens[0], "stream_type"), 1);
  EXPECT_GE(MediaSim::num(opens[0], "port"), 20000);

  tagVEXTALTime at{};
  SDK_TimeToDate(kBase + 500, &at, 0);
  const uint32_t speed = 105;
  struct Step {
    uint32_t code;
    const void *in;
    int result;
    double command;  // -1: nothing sent by 204
    double param;
  };
  const Step steps[] = {
      {0, &at, 1, 9, kBase + 500},
      {1, nullptr, 1, 100, 0xFFFFFFFFu},
      {2, nullptr, 1, 101, 0xFFFFFFFFu},
      {4, &at, 1, 104, kBase + 500},
      {6, &speed, 1, 105, 0xFFFFFFFFu},
      {7, &at, 1, 102, kBase + 500},
      {8, nullptr, 0, -1, 0},
      {102, &speed, 0, -1, 0},
      {4, nullptr, 0, -1, 0},
  };
  for (const Step &s : steps) {
    SCOPED_TRACE(s.code);
    size_t sent = sim_->entries(204).size();
    uint8_t out[32];
    uint32_t outLen = 0;
    EXPECT_EQ(VEXTAL_PlayBackControl(h, s.code, s.in, 4, out, &outLen), s.result);
    auto cmds = sim_->entries(204);
    if (s.command < 0) {
      EXPECT_EQ(cmds.size(), sent);
      continue;
    }
    ASSERT_EQ(cmds.size(), sent + 1);
    EXPECT_EQ(MediaSim::num(cmds.back(), "command"), s.command);
    EXPECT_EQ(MediaSim::num(cmds.back(), "param"), s.param);
  }
  EXPECT_EQ(VEXTAL_GetLastError(), kErrNullPtr);

  // Single frame left the clock at the frame: time and speed read back.
  uint8_t out[32] = {};
  uint32_t outLen = 0;
  ASSERT_EQ(VEXTAL_PlayBackControl(h, 3, nullptr, 0, out, &outLen), 1);
  EXPECT_EQ(outLen, 24u);
  tagVEXTALTime now;
  std::memcpy(&now, out, sizeof now);
  uint32_t secs = 0;
  SDK_DateToTime(now, &secs, 0);
  EXPECT_EQ(secs, kBase + 500);
  ASSERT_EQ(VEXTAL_PlayBackControl(h, 5, nullptr, 0, out, &outLen), 1);
  EXPECT_EQ(outLen, 4u);
  uint32_t status = 0;
  std::memcpy(&status, out, 4);
  EXPECT_EQ(status, 105u);

  // A player report of the playback's port reaches the stream message
  // callback with the playback's handle and user value.
  VodNode *node = nullptr;
  ASSERT_EQ(SDK_FindVodCB(static_cast<uint32_t>(h), &node), 0);
  uint32_t body[3] = {static_cast<uint32_t>(node->playerPort), 1285, 0};
  SDK_PlayerReport(1, body);
  EXPECT_EQ(g_msg, (std::vector<int32_t>{h, 2285}));
  EXPECT_EQ(g_msgUser, &g_msg);

  uint32_t flag = 9;
  EXPECT_EQ(VEXTAL_PlayBackIsSupportScrambling(h, &flag), 0);
  EXPECT_EQ(flag, 0u);
  EXPECT_EQ(VEXTAL_StopPlayBack(h), 1);
  ASSERT_EQ(sim_->entries(205).size(), 1u);
  EXPECT_EQ(VEXTAL_StopPlayBack(h), 0);
  EXPECT_EQ(VEXTAL_GetLastError(), kErrNoVod);
}

TEST_F(VextalPlayback, RefusedCloseFailsTheStopButTheSessionGoes) {
  tagVEXTALFindCond c = cond(4);
  ASSERT_GT(VEXTAL_FindFile(user_, &c), 0);
  tagVEXTALPlayBackInfo p = request(4);
  int32_t h = VEXTAL_PlayBackByTime(user_, &p, 0, nullptr);
  ASSERT_GT(h, 0);
  size_t before = SDK_VodCount();
  sim_->config("{\"close_result\": 50002}");
  EXPECT_EQ(VEXTAL_StopPlayBack(h), 0);
  EXPECT_NE(VEXTAL_GetLastError(), 0);
  EXPECT_EQ(SDK_VodCount(), before - 1);
  uint32_t flag = 0;
  EXPECT_EQ(VEXTAL_PlayBackIsSupportScrambling(h, &flag), -1);
}

TEST_F(VextalPlayback, AnotherUsersSearchDoesNotServe) {
  tagVEXTALFindCond c = cond(6);
  int32_t other = sim_->login();
  ASSERT_GT(other, 0);
  ASSERT_GT(VEXTAL_FindFile(other, &c), 0);
  tagVEXTALPlayBackInfo p = request(6);
  EXPECT_EQ(VEXTAL_PlayBackByTime(user_, &p, 0, nullptr), -1);
  EXPECT_EQ(VEXTAL_GetLastError(), kErrNoVodFind);
  UserRef u;
  ASSERT_EQ(SDK_FindUserCB(static_cast<uint32_t>(other), &u), 0);
  SDK_StopUserStreams(u, true);
  VEXTAL_Logout(other);
}

TEST_F(VextalPlayback, RtspPathWithoutItsStreamClientFailsCleanly) {
  tagVEXTALPlayBackInfo p = request(1);
  int32_t rtsp = 0;
  size_t vods = SDK_VodCount(), lives = SDK_LiveCount();
  EXPECT_EQ(VEXTAL_PlayBackByTime(user_, &p, 1, &rtsp), -1);
  EXPECT_EQ(rtsp, 1);
  EXPECT_EQ(VEXTAL_GetLastError(), kErrNotSupported);
  EXPECT_EQ(SDK_VodCount(), vods);
  EXPECT_EQ(SDK_LiveCount(), lives);
}

}  // namespace
