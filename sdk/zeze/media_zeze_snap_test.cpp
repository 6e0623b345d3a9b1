#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sdk/records/media_zeze_records.h"
#include "sdk/records/talvex_media_av_records.h"
#include "sdk/zeze/media_zeze_av_test_support.h"

namespace ns_RirIRE {
namespace {

using zeze_av_test::answer;
using zeze_av_test::compact;
using zeze_av_test::jsonList;
using zeze_av_test::lastRequest;
using zeze_av_test::Seen;

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

class MediaSnapSim : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim.start());
    media.init(&cache);
    media.setLoginInfo(zeze_av_test::simLogin(sim));
  }
  zeze_test::SimDevice sim;
  CZezeDigestCache cache;
  CMediaZEZE media;
};

TEST_F(MediaSnapSim, AlarmPictureUrls) {
  tagTALVEXAlarmSnapShotCond cond{2, 1700000000, 29};
  CAlarmPicQryList list;
  for (int32_t type : {29, -1, 100}) {
    cond.enAlarmType = type;
    EXPECT_EQ(media.getAlarmSnapShotURL(&cond, &list), 102);
  }
  EXPECT_EQ(sim.requestCount(), 0u);

  const std::string path = "/ZEZE/V1.0/Channels/2/Alarm/SnapshotURL";
  const std::string key = "GET " + path + "?Type=LineDetectorCrossed&Time=1700000000";
  const std::string longUrl = "http://127.0.0.1/" + std::string(583, 'u');
  const std::string longName(80, 'n');
  struct Case {
    std::string data;
    int rc;
    size_t listed;
  } cases[] = {
      {R"({"Num":3,"PicInfos":[{"URL":")" + longUrl + R"(","Name":")" + longName +
           R"(","Size":4000},{"URL":"http://127.0.0.1/b.jpg"}]})",
       0, 2},
      {R"({"Num":0,"PicInfos":[{"URL":"x"}]})", 205, 0},
      {R"({"PicInfos":[{"URL":"x"}]})", 205, 0},
      {R"({"Num":1})", 204, 0},
      {R"({"Num":4000000000,"PicInfos":[{"URL":"y"}]})", 0, 1},
  };
  cond.enAlarmType = 6;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.data);
    answer(sim, key, c.data);
    CAlarmPicQryList got;
    EXPECT_EQ(media.getAlarmSnapShotURL(&cond, &got), c.rc);
    EXPECT_EQ(got.m_lstPicInfo.size(), c.listed);
  }
  answer(sim, key, cases[0].data);
  ASSERT_EQ(media.getAlarmSnapShotURL(&cond, &list), 0);
  ASSERT_EQ(list.m_lstPicInfo.size(), 2u);
  const tagTALVEXAlarmSnapShotPicInfo &first = list.m_lstPicInfo.front();
  EXPECT_EQ(std::string(first.szURL), longUrl.substr(0, 511));
  EXPECT_EQ(std::string(first.szName), longName.substr(0, 63));
  EXPECT_EQ(first.dwSize, 4000);
  EXPECT_STREQ(list.m_lstPicInfo.back().szURL, "http://127.0.0.1/b.jpg");

  // An input alarm: its own path, no type; results append in reply order.
  cond.dwChannelID = 5;
  answer(sim, "GET /ZEZE/V1.0/IO/InputSwitches/5/Alarm/SnapshotURL?Time=1700000000",
         R"({"Num":1,"PicInfos":[{"URL":"http://127.0.0.1/in.jpg","Size":9}]})");
  ASSERT_EQ(media.getAlarmInputSnapShotURL(&cond, &list), 0);
  ASSERT_EQ(list.m_lstPicInfo.size(), 3u);
  EXPECT_STREQ(list.m_lstPicInfo.back().szURL, "http://127.0.0.1/in.jpg");
  answer(sim, "GET /ZEZE/V1.0/IO/InputSwitches/5/Alarm/SnapshotURL?Time=1700000000", "{}", 31);
  EXPECT_EQ(media.getAlarmInputSnapShotURL(&cond, &list), 31);
  EXPECT_EQ(list.m_lstPicInfo.size(), 3u);
}

TEST_F(MediaSnapSim, SnapshotCapabilityAndConfiguration) {
  const std::string capKey = "GET /ZEZE/V1.0/Channels/1/Media/Snapshot/Capabilities";
  auto res = [](int n) {
    return jsonList(n, [](int i) {
      return R"({"Width":)" + std::to_string(100 + i) + R"(,"Height":)" + std::to_string(i) + "}";
    });
  };
  struct Case {
    std::string data;
    uint32_t num;
  } cases[] = {
      {R"({"SupportSnapshotCfg":1,"PictureMaxSize":512,"ResolutionNum":20,"ResolutionCapabilityList":)" +
           res(20) + "}",
       16},
      {R"({"ResolutionNum":5,"ResolutionCapabilityList":)" + res(3) + "}", 3},
      {R"({"ResolutionNum":5})", 5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.data);
    answer(sim, capKey, c.data);
    tagTALVEXSnapshotCapInfo cap{};
    ASSERT_EQ(media.getVideoSnapCap(1, &cap), 0);
    EXPECT_EQ(cap.udwResolutionNum, c.num);
  }
  answer(sim, capKey, cases[0].data);
  tagTALVEXSnapshotCapInfo cap{};
  ASSERT_EQ(media.getVideoSnapCap(1, &cap), 0);
  EXPECT_TRUE(cap.bSupportSnapshotCfg);
  EXPECT_EQ(cap.udwPictureMaxSize, 512u);
  EXPECT_EQ(cap.astResolutionList[15].dwWidth, 115);

  const std::string path = "/ZEZE/V1.0/Channels/1/Media/Snapshot/Info";
  tagTALVEXSnapshotCfg cfg{};
  cfg.bEnabled = true;
  cfg.udwPictureMaxSize = 300;
  cfg.udwSnapshotInterval = 5;
  cfg.udwSnapshotNum = 2;
  cfg.stResolution = {1920, 1080};
  ASSERT_EQ(media.setVideoSnapshotCfg(1, &cfg), 0);
  Seen s;
  ASSERT_TRUE(lastRequest(sim, path, s));
  EXPECT_EQ(s.method, "PUT");
  EXPECT_EQ(s.body, R"({"Enabled":1,"Resolution":{"Width":1920,"Height":1080},)"
                    R"("PictureMaxSize":300,"SnapshotInterval":5,"SnapshotNum":2})");
  // The device echoes it back.
  answer(sim, "GET " + path, s.body);
  tagTALVEXSnapshotCfg back{};
  ASSERT_EQ(media.getVideoSnapshotCfg(1, &back), 0);
  EXPECT_EQ(std::memcmp(&back, &cfg, sizeof(cfg)), 0);
}

// Pictures are binary, which the simulated device's routes cannot carry:
// apache2 serves a real JPEG behind Digest and Basic.
class MediaSnapDownload : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(apache.start());
    const std::string jpeg = apache.docRoot() + "/digest/snap.jpg";
    const std::string cmd =
        "/usr/bin/ffmpeg -loglevel error -y -f lavfi -i testsrc=size=160x120 "
        "-frames:v 1 '" +
        jpeg + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    picture = http_test::readFile(jpeg);
    ASSERT_GT(picture.size(), 1000u);
    ASSERT_EQ(picture.compare(0, 2, "\xff\xd8"), 0);
    http_test::writeFile(apache.docRoot() + "/basic/snap.jpg", picture);
    out = http_test::makeTempDir();
    CLoginInfo info;
    info.m_strServerIP = "127.0.0.1";
    info.m_dwPort = static_cast<uint32_t>(apache.port);
    info.m_strUserName = "alice";
    info.m_strPassword = "s3cret";
    media.init(&cache);
    media.setLoginInfo(info);
    // The Basic location answers over plain http only where the process
    // allows it.
    setPlainBasicAllowed(true);
  }
  void TearDown() override {
    setPlainBasicAllowed(false);
    if (!out.empty()) std::filesystem::remove_all(out);
  }
  tagTALVEXPicFileInfo picFor(const std::string &url) {
    tagTALVEXPicFileInfo pic{};
    std::snprintf(pic.szURL, sizeof(pic.szURL), "%s", url.c_str());
    return pic;
  }
  http_test::Apache apache;
  std::string picture;
  std::string out;
  CZezeDigestCache cache;
  CMediaZEZE media;
};

TEST_F(MediaSnapDownload, PictureIntoAFile) {
  // The alarm picture download answers its challenge over a fixed uri, which
  // only a Basic location of apache accepts.
  tagTALVEXPicFileInfo pic = picFor(apache.url("/basic/snap.jpg"));
  pic.bSaveToFile = true;
  std::snprintf(pic.szFileName, sizeof(pic.szFileName), "%s/alarms/ch1/pic", out.c_str());
  const std::string saved = out + "/alarms/ch1/pic.jpg";
  ASSERT_EQ(media.saveSnapShotFile(&pic), 0);
  EXPECT_EQ(http_test::readFile(saved), picture);

  http_test::writeFile(saved, "older and longer than nothing");
  ASSERT_EQ(media.saveSnapShotFile(&pic), 0);
  EXPECT_EQ(http_test::readFile(saved), picture);

  // Not 200: no file left behind.
  std::snprintf(pic.szURL, sizeof(pic.szURL), "%s", apache.url("/basic/missing.jpg").c_str());
  EXPECT_NE(media.saveSnapShotFile(&pic), 0);
  EXPECT_FALSE(std::filesystem::exists(saved));

  // By URL, with the URL as the Digest uri.
  const std::string byUrl = out + "/by_url.jpg";
  ASSERT_EQ(media.saveSnapShotFileByURL(apache.url("/digest/snap.jpg").c_str(), byUrl.c_str()), 0);
  EXPECT_EQ(http_test::readFile(byUrl), picture);
}

TEST_F(MediaSnapDownload, PictureIntoMemoryFitsOrFailsWithItsSize) {
  const int32_t size = static_cast<int32_t>(picture.size());
  tagTALVEXPicFileInfo pic = picFor(apache.url("/basic/snap.jpg"));
  std::vector<unsigned char> buffer(picture.size() + 3000, 0xAA);
  pic.lpBuffer = buffer.data();
  pic.dwBufSize = static_cast<int32_t>(buffer.size());
  ASSERT_EQ(media.saveSnapShotFile(&pic), 0);
  EXPECT_EQ(std::memcmp(buffer.data(), picture.data(), picture.size()), 0);
  EXPECT_EQ(buffer[picture.size()], 0);
  EXPECT_EQ(buffer.back(), 0);
  EXPECT_EQ(pic.dwBufSize, static_cast<int32_t>(buffer.size()));

  std::vector<unsigned char> small(1000, 0xAA);
  pic.lpBuffer = small.data();
  pic.dwBufSize = 1000;
  EXPECT_EQ(media.saveSnapShotFile(&pic), -1);
  EXPECT_EQ(pic.dwBufSize, size);
  EXPECT_EQ(small[0], 0);  // no cut picture left behind

  pic.lpBuffer = nullptr;
  EXPECT_EQ(media.saveSnapShotFile(&pic), 102);

  std::vector<char> data(picture.size() + 10);
  int32_t length = 0;
  ASSERT_EQ(media.getSnapShotFileData(apache.url("/digest/snap.jpg").c_str(),
                                      static_cast<int32_t>(data.size()), data.data(), &length),
            0);
  EXPECT_EQ(length, size);
  EXPECT_EQ(std::memcmp(data.data(), picture.data(), picture.size()), 0);
  EXPECT_NE(
      media.getSnapShotFileData(apache.url("/digest/snap.jpg").c_str(), 100, data.data(), &length),
      0);
  EXPECT_EQ(length, size);
  EXPECT_EQ(data[0], 0);
}

TEST_F(MediaSnapDownload, OnlyTheDevicesOwnUrlsAreFetched) {
  const std::string port = std::to_string(apache.port);
  const std::string others[] = {
      "http://127.0.0.2:" + port + "/basic/snap.jpg",
      "http://127.0.0.1:" + std::to_string(apache.port + 1) + "/basic/snap.jpg",
      "https://127.0.0.1:" + port + "/basic/snap.jpg",
      "http://alice:s3cret@127.0.0.1:" + port + "/basic/snap.jpg",
      "http://127.0.0.1:" + port,
      "ftp://127.0.0.1:" + port + "/basic/snap.jpg",
  };
  std::vector<unsigned char> buffer(100000);
  std::vector<char> data(100000);
  for (const std::string &url : others) {
    SCOPED_TRACE(url);
    tagTALVEXPicFileInfo pic = picFor(url);
    pic.lpBuffer = buffer.data();
    pic.dwBufSize = static_cast<int32_t>(buffer.size());
    EXPECT_EQ(media.saveSnapShotFile(&pic), 102);
    int32_t length = 0;
    EXPECT_EQ(media.getSnapShotFileData(url.c_str(), 100000, data.data(), &length), 102);
    EXPECT_EQ(media.saveSnapShotFileByURL(url.c_str(), (out + "/x.jpg").c_str()), 102);
  }
  EXPECT_EQ(apache.accessLog(), "");
  // The same device named with an upper-case scheme is still the device.
  tagTALVEXPicFileInfo pic = picFor("HTTP://127.0.0.1:" + port + "/basic/snap.jpg");
  pic.lpBuffer = buffer.data();
  pic.dwBufSize = static_cast<int32_t>(buffer.size());
  EXPECT_EQ(media.saveSnapShotFile(&pic), 0);
}

// Custom layouts and the scrambling switch: the bodies sent for typical
// records, and every member of the replies read back.
TEST_F(MediaSnapSim, CustomLayoutsAndScrambleBodiesAndReplies) {
  const std::string path = "/ZEZE/V1.0/Media/CustomLayouts";
  tagTALVEXCustomLayout layouts[2] = {{1, 2, 3, 4, "g1"}, {5, 6, 7, 8, "g2"}};
  tagTALVEXCustomLayoutList list{2, layouts, 2};
  tagTALVEXCustomLayoutResult results[2] = {};
  tagTALVEXCustomLayoutResultList out{0, results, 2};
  answer(sim, "PUT " + path, R"({"Num":2,"Result":[{"ID":5,"ResultCode":-3},{"ID":6}]})");
  ASSERT_EQ(media.setCustomLayoutInfo(&list, &out), 0);
  Seen s;
  ASSERT_TRUE(lastRequest(sim, path, s));
  EXPECT_EQ(s.body, R"({"Num":2,"CustomLayoutList":[{"ID":1,"Row":2,"Col":3,"LayoutNum":4,)"
                    R"("GroupID":"g1"},{"ID":5,"Row":6,"Col":7,"LayoutNum":8,"GroupID":"g2"}]})");
  EXPECT_EQ(out.udwNum, 2);
  EXPECT_EQ(results[0].dwID, 5);
  EXPECT_EQ(results[0].dwResultCode, -3);
  EXPECT_EQ(results[1].dwID, 6);
  EXPECT_EQ(results[1].dwResultCode, 0);
  tagTALVEXCustomLayoutList none{0, nullptr, 0};
  ASSERT_EQ(media.setCustomLayoutInfo(&none, &out), 0);
  ASSERT_TRUE(lastRequest(sim, path, s));
  EXPECT_EQ(s.body, R"({"Num":0})");

  answer(
      sim, "GET " + path,
      R"({"Num":3,"CustomLayoutList":[{"ID":9,"Row":"2","Col":3,"LayoutNum":4,"GroupID":"x"}]})");
  tagTALVEXCustomLayout read[2] = {};
  tagTALVEXCustomLayoutList back{0, read, 2};
  ASSERT_EQ(media.getCustomLayoutInfo(&back), 0);
  EXPECT_EQ(back.udwNum, 3u);
  EXPECT_EQ(read[0].udwID, 9u);
  EXPECT_EQ(read[0].udwRow, 0u);  // an unsigned member read from its printed text
  EXPECT_EQ(read[0].udwCol, 3u);
  EXPECT_EQ(read[0].udwLayoutNum, 4u);
  EXPECT_STREQ(read[0].szGroupID, "x");
  EXPECT_EQ(read[1].udwID, 0u);

  const std::string scramble = "/ZEZE/V1.0/Channels/4/Media/Video/Streams/Scramble";
  ASSERT_EQ(media.setVideoScrambleStatus(4, true), 0);
  ASSERT_TRUE(lastRequest(sim, scramble, s));
  EXPECT_EQ(s.body, R"({"Enabled":1})");
  for (const auto &[data, enabled] :
       std::vector<std::pair<std::string, bool>>{{R"({"Enabled":2})", true},
                                                 {R"({"Enabled":true})", false},
                                                 {R"({"Enabled":0})", false}}) {
    answer(sim, "GET " + scramble, data);
    bool on = !enabled;
    ASSERT_EQ(media.getVideoScrambleStatus(4, &on), 0);
    EXPECT_EQ(on, enabled) << data;
  }
}

}  // namespace
}  // namespace ns_RirIRE
