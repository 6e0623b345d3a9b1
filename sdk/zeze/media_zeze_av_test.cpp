/*
 * Drives CMediaZEZE against a simulated device over a local port and checks both directions: how
 * replies land in the caller's records, and what JSON goes out. A test usually sets a canned reply
 * for a "GET path" key with answer(), calls the getter, then calls the setter and looks up the
 * logged request by its bare path. Many replies hold more entries than the record can, which pins
 * down how lists are cut and whether the count is cut with them. Records start zeroed or carry
 * marker values, so a member the call left alone can be told from one it wrote.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "sdk/records/talvex_media_av_records.h"
#include "sdk/zeze/media_zeze_av_test_support.h"

namespace ns_RirIRE {
namespace {

using zeze_av_test::answer;
using zeze_av_test::compact;
using zeze_av_test::jsonList;
using zeze_av_test::lastRequest;
using zeze_av_test::Seen;

// Registered during static initialisation because the environment must be known to GoogleTest
// before the tests are run. GoogleTest takes ownership of the object, so it must not be deleted
// here.
const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

// Zeroes the whole object with memset, so T must be a plain record without a vtable or members
// that own memory. Living on the heap keeps the large fixed arrays of these records off the test's
// stack.
template <typename T>
std::unique_ptr<T> cleared() {
  auto p = std::make_unique<T>();
  std::memset(p.get(), 0, sizeof(T));
  return p;
}

// Counts from 1, so numbers(3) is [1,2,3] and the entry at index k holds k + 1. The checks on last
// kept entries rely on that offset.
std::string numbers(int n) {
  return jsonList(n, [](int i) { return std::to_string(i + 1); });
}

// GoogleTest builds a new fixture for each test, so device, cache and media object are not shared
// between tests. The media object is handed the cache's address, which is why it is declared last:
// members are destroyed in reverse order, and it goes before the cache and the device.
class MediaAv : public ::testing::Test {
 protected:
  void SetUp() override {
    // The device has to be running before attach(), since simLogin() reads the port from it. A
    // fatal failure here makes GoogleTest skip the test body.
    ASSERT_TRUE(sim.start());
    attach(0);
  }
  // Replaces the media object with a new one logged in as the given device type. The simulated
  // device is not touched, so its replies and its log carry over.
  void attach(uint32_t type) {
    media = std::make_unique<CMediaZEZE>();
    media->init(&cache);
    media->setLoginInfo(zeze_av_test::simLogin(sim, type));
  }
  // Takes the last logged request on the path whatever its method, so a later GET on the same path
  // would hide the PUT under test. If nothing was logged, the failure is recorded and the text
  // returned is "<not JSON: >", which matches no expected body.
  std::string body(const std::string &path) {
    Seen s;
    EXPECT_TRUE(lastRequest(sim, path, s)) << path;
    return compact(s.body);
  }
  zeze_test::SimDevice sim;
  CZezeDigestCache cache;
  std::unique_ptr<CMediaZEZE> media;
};

// ---- stream and audio capabilities and settings ----

TEST_F(MediaAv, StreamCapabilityIsReadBounded) {
  // The method is part of the key that answer() expects; a path alone would not name a route in
  // the way the other keys do.
  const std::string path = "GET /ZEZE/V1.0/Channels/1/Media/Video/Capabilities";
  // Widths run from 1 to 40, so the last resolution kept, at index 31, must have width 32.
  const std::string res40 =
      jsonList(40, [](int i) { return R"({"Width":)" + std::to_string(i + 1) + "}"; });
  // Each list in this stream is longer than what the record keeps: 40 resolutions become 32, 20
  // frame rates 16, and 5 smart encode modes 3.
  const std::string stream =
      R"({"ID":7,"ResolutionNum":40,"ResolutionCapabilityList":)" + res40 +
      R"(,"FrameRateNum":20,"FrameRateList":)" + numbers(20) +
      R"(,"SmartEncode":{"H264SmartEncodeModeNum":5,"H264SmartEncodeModeList":)" + numbers(5) +
      "}}";
  // The first stream has an empty resolution list and still counts, so the list has to be present
  // but may be empty. The long stream comes second to show that the read goes on past the first.
  answer(
      sim, path,
      R"({"IsSupportCfg":1,"IsSupportScrambled":1,"EncodeFormatNum":5,"EncodeFormatList":)" +
          numbers(5) + R"(,"StreamCapabilityNum":2,"StreamCapabilityList":[)" +
          R"({"ID":1,"ResolutionCapabilityList":[]},)" + stream +
          R"(],"VideoModeNum":1,"VideoModeInfoList":[{"Resolution":{"Width":1920,"Height":1080},"FrameRate":25}]})");
  auto cap = cleared<tagTALVEXVideoCapInfo>();
  ASSERT_EQ(media->getVideoStreamCap(1, cap.get()), 0);  // no GOP list: still 0
  EXPECT_TRUE(cap->bSupportCfg);
  EXPECT_TRUE(cap->bSupportScrambled);
  // Five formats are offered and three are kept; the count is cut along with the list, so it can
  // be used as a loop bound.
  EXPECT_EQ(cap->udwEncodeFormatNum, 3u);
  EXPECT_EQ(cap->audwEncodeFormatList[2], 3u);
  EXPECT_EQ(cap->udwStreamCapabilityNum, 2u);
  const tagTALVEXStreamCapability &s = cap->astStreamCapabilityList[1];
  EXPECT_EQ(s.udwstreamID, 7u);
  EXPECT_EQ(s.udwResolutionNum, 32u);
  EXPECT_EQ(s.astResolutionCapabilityList[31].udwWidth, 32u);
  EXPECT_EQ(s.udwFrameRateNum, 16u);
  EXPECT_EQ(s.stSmartEncode.udwH264SmartEncodeModeNum, 3u);
  // The reply nests width and height under "Resolution", while the record holds them flat beside
  // the frame rate.
  EXPECT_EQ(cap->astVideoModeInfoList[0].udwHeight, 1080u);
  EXPECT_EQ(cap->astVideoModeInfoList[0].udwFrameRate, 25u);

  // A stream without its resolution list ends the read.
  answer(sim, path, R"({"StreamCapabilityList":[{"ID":1}],"GOPTypeList":[1]})");
  EXPECT_EQ(media->getVideoStreamCap(1, cap.get()), -1);
}

// Runs a table of replies through getAudioCap() to show which members are required and which may
// be absent, then reads one reply with too many inputs and modes.
TEST_F(MediaAv, AudioCapability) {
  const std::string path = "GET /ZEZE/V1.0/Channels/1/Media/Audio/Capabilities";
  // The closing members shared by the successful cases. The output type count of 9 deliberately
  // disagrees with the six entries in its list.
  const std::string tail =
      R"("SerialInNum":0,"AudioOutTypeNum":9,"AudioOutTypeInfoList":[1,2,3,4,5,6],"SupportAudioOutGain":1)";
  struct Case {
    std::string data;
    int rc;
    // The expected serial format count after the call. A value of -7 means the call must have left
    // the member alone.
    int32_t serialFormats;
  } cases[] = {
      // no input list needed when there are no inputs; the blank-suffixed count is read
      {R"({"AudioInNum":0,"AudioInEncodeFormatNum":0,"SerialInEncodeFormatNum ":0,)" + tail + "}",
       0, 0},
      {R"({"AudioInNum":0,"AudioInEncodeFormatNum":0,"SerialInEncodeFormatNum":2,)"
       R"("SerialInEncodeFormatInfoList":[{"Type":1,"Num":1,"SampleList":[8000]}],)" +
           tail + "}",
       0, 2},
      {R"({"AudioInNum":0,"AudioInEncodeFormatNum":0,)" + tail + "}", 204, -7},
      {R"({"AudioInEncodeFormatNum":0})", 204, -7},
      // an input whose mode list is missing
      {R"({"AudioInNum":1,"AudioInModeInfoList":[{"Channel":1,"ModeNum":0}]})", 204, -7},
  };
  // Each case gets its own zeroed record, so nothing read in one case can satisfy the next.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.data);
    answer(sim, path, c.data);
    auto cap = cleared<tagTALVEXAudioCapInfo>();
    // Zero would not do as a marker, because the first case expects a 0 that was really read from
    // the reply.
    cap->dwSerialInEncodeFormatNum = -7;
    EXPECT_EQ(media->getAudioCap(1, cap.get()), c.rc);
    EXPECT_EQ(cap->dwSerialInEncodeFormatNum, c.serialFormats);
    // The output members are checked on success alone, since two of the failing replies do not
    // contain them at all.
    if (c.rc == 0) {
      EXPECT_EQ(cap->dwAudioOutTypeNum, 9);  // kept as given
      EXPECT_EQ(cap->audwAudioOutTypeList[3], 4u);
      EXPECT_TRUE(cap->bSupportAudioOutGain);
    }
  }
  // Twenty inputs with nine modes each. Channels count from 0 and modes from 1, so input 15 must
  // have channel 15 and its mode at index 7 must be 8.
  answer(sim, path,
         R"({"AudioInNum":20,"AudioInModeInfoList":)" + jsonList(20, [](int i) {
           return R"({"Channel":)" + std::to_string(i) + R"(,"ModeNum":9,"ModeList":)" +
                  numbers(9) + "}";
         }) + R"(,"AudioInEncodeFormatNum":0,"SerialInNum":0,"SerialInEncodeFormatNum":0})");
  auto cap = cleared<tagTALVEXAudioCapInfo>();
  ASSERT_EQ(media->getAudioCap(1, cap.get()), 0);
  // Unlike the video capability counts, this one stays at the device's 20 and must not be taken as
  // the number of entries stored.
  EXPECT_EQ(cap->dwAudioInNum, 20);
  EXPECT_EQ(cap->astAudioInModeInfoList[15].dwChannel, 15);
  EXPECT_EQ(cap->astAudioInModeInfoList[15].audwModeList[7], 8u);
}

// Reads more streams than the record holds, sends them back as three device types, and checks
// which members depend on the type.
TEST_F(MediaAv, StreamSettings) {
  // Kept without a method because it serves twice: with "GET " in front as the reply key, and bare
  // for finding the PUT in the log.
  const std::string path = "/ZEZE/V1.0/Channels/1/Media/Video/Streams/DetailInfos";
  answer(
      sim, "GET " + path,
      R"({"Num":20,"VideoStreamInfos":)" + jsonList(20, [](int i) {
        // GOPType and SVCMode are both non-zero here, so their absence from a later request cannot
        // be put down to an empty setting.
        return R"({"ID":)" + std::to_string(i) +
               R"(,"Enabled":1,"VideoEncodeInfo":{"Resolution":{"Width":640,"Height":360},"BitRate":512,"GOPType":2,"SVCMode":1}})";
      }) + "}");
  auto list = cleared<tagTALVEXVideoStreamInfoList>();
  ASSERT_EQ(media->getVideoStreamInfoList(1, list.get()), 0);
  // Twenty streams arrive and 16 are kept. IDs count from 0, so the last one kept has ID 15.
  EXPECT_EQ(list->udwNum, 16u);
  EXPECT_EQ(list->astVideoStreamInfoList[15].udwStreamID, 15u);
  EXPECT_TRUE(list->astVideoStreamInfoList[15].stVideoEncodeInfo.bEnableSVCMode);
  EXPECT_EQ(list->astVideoStreamInfoList[15].stVideoEncodeInfo.udwHeight, 360u);

  list->udwNum = 40;  // more than the record holds: 16 go out
  // How the first stream must begin in the request. MainStreamType, EncodeFormat, BitRateType and
  // FrameRate were not in the reply, so they go out as the zeros the record was cleared to. The
  // text stops after FrameRate because what follows depends on the device type.
  const std::string entry =
      R"({"ID":0,"MainStreamType":0,"Enabled":1,"VideoEncodeInfo":{"EncodeFormat":0,"Resolution":{"Width":640,"Height":360},"BitRate":512,"BitRateType":0,"FrameRate":0,)";
  // The same record is sent for each type, so a difference between the bodies can come only from
  // the login's device type.
  for (uint32_t type : {1u, 101u, 103u}) {
    SCOPED_TRACE(type);
    attach(type);
    // No reply is set up for the PUT; the simulator's default reply counts as success.
    ASSERT_EQ(media->setVideoStreamInfoList(1, list.get()), 0);
    const std::string sent = body(path);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(sent.rfind(R"({"Num":16,"VideoStreamInfos":[)" + entry, 0), 0u) << sent;
    // Types 101 and 103 must send neither member, while type 1 must send both.
    const bool recorder = type != 1;
    EXPECT_EQ(sent.find("GOPType") == std::string::npos, recorder);
    EXPECT_EQ(sent.find("SVCMode") == std::string::npos, recorder);
  }

  // The stream has an ID but no VideoEncodeInfo, which fails the whole read. The media object is
  // still the one attached as type 103.
  answer(sim, "GET " + path, R"({"VideoStreamInfos":[{"ID":1}]})");
  EXPECT_EQ(media->getVideoStreamInfoList(1, list.get()), -1);
}

// Covers three small pairs of calls: audio decoding per stream, the video mode, and the recording
// status of channels.
TEST_F(MediaAv, AudioDecodeModeAndRecordStatus) {
  const std::string dec = "/ZEZE/V1.0/Channels/1/Media/Video/Streams/AudioDecodeStatuses";
  auto st = cleared<tagTALVEXAudioDecodeStatusList>();
  // An empty list is reported as an error of its own, 11, and not as a success with no entries.
  answer(sim, "GET " + dec, R"({"Statuses":[]})");
  EXPECT_EQ(media->getChnAudioDecodeStatus(1, st.get()), 11);
  // The reply has no count, so the 3 expected below comes from the five entries of the array, cut
  // to the record's size.
  answer(sim, "GET " + dec, R"({"Statuses":)" + jsonList(5, [](int i) {
                              return R"({"StreamID":)" + std::to_string(i) +
                                     R"(,"IsDecodeAudio":1})";
                            }) + "}");
  ASSERT_EQ(media->getChnAudioDecodeStatus(1, st.get()), 0);
  EXPECT_EQ(st->udwNum, 3u);
  EXPECT_EQ(st->astStatusList[2].dwStreamID, 2);
  // A count above the record's size must not make the setter read past the array: 9 is asked for
  // and 3 are sent. This request names its count "Nums", not "Num".
  st->udwNum = 9;
  ASSERT_EQ(media->setChnAudioDecodeStatus(1, st.get()), 0);
  EXPECT_EQ(body(dec), R"({"Nums":3,"Statuses":[{"StreamID":0,"IsDecodeAudio":1},)"
                       R"({"StreamID":1,"IsDecodeAudio":1},{"StreamID":2,"IsDecodeAudio":1}]})");

  // The values are given in the order width, height, frame rate, as the expected body shows.
  tagTALVEXVideoModeInfo mode{1280, 720, 30};
  ASSERT_EQ(media->setVideoModeInfo(1, &mode), 0);
  EXPECT_EQ(body("/ZEZE/V1.0/Channels/1/Media/Video/Mode"),
            R"({"Resolution":{"Width":1280,"Height":720},"FrameRate":30})");

  const std::string rec = "GET /ZEZE/V1.0/Channels/Media/Records/Status";
  auto status = cleared<tagTALVEXRecordStatusList>();
  // IDs start at 1, so index 511 holds channel 512. The count stays at 600 even though 512 is the
  // last entry checked.
  answer(sim, rec, R"({"Num":600,"RecordStatusList":)" + jsonList(600, [](int i) {
                     return R"({"ID":)" + std::to_string(i + 1) + R"(,"Status":1,"RecordType":2})";
                   }) + "}");
  ASSERT_EQ(media->getRecordStatus(status.get()), 0);
  EXPECT_EQ(status->udwNum, 600u);
  EXPECT_EQ(status->astRecordStatusList[511].dwChannelID, 512);
  // The two missing members give different errors: a list without "Num" is -1, and a "Num" without
  // the list is 204.
  answer(sim, rec, R"({"RecordStatusList":[]})");
  EXPECT_EQ(media->getRecordStatus(status.get()), -1);
  answer(sim, rec, R"({"Num":2})");
  EXPECT_EQ(media->getRecordStatus(status.get()), 204);
}

// ---- OSD ----

TEST_F(MediaAv, OsdCapabilityAndStyle) {
  const std::string capPath = "GET /ZEZE/V1.0/Channels/1/Media/OSDs/Capabilities";
  // Four lists come without counts, so their numbers are taken from the list lengths and cut: 30
  // to 26, 9 to 7, 20 to 15 and 6 to 4. The font sizes are the reverse, a count of 3 with no list.
  answer(sim, capPath,
         R"({"IsSupportCfg":1,"SupportedOSDContentTypeList":)" + numbers(30) +
             R"(,"SupportedTimeFormatList":)" + numbers(9) + R"(,"SupportedDateFormatList":)" +
             numbers(20) + R"(,"SupportedFontSizeNum":3,"SupportedFontStyleList":)" + numbers(6) +
             "}");
  auto cap = cleared<tagTALVEXOSDCapInfo>();
  // A marker: with no font size list in the reply, this entry must still be 77 after the call
  // although the count becomes 3.
  cap->audwSupportedFontSizeList[0] = 77;
  ASSERT_EQ(media->getOSDCap(1, cap.get()), 0);
  EXPECT_EQ(cap->udwSupportedOSDContentTypeNum, 26u);
  EXPECT_EQ(cap->audwSupportedOSDContentTypeList[25], 26u);
  EXPECT_EQ(cap->udwSupportedTimeFormatNum, 7u);
  EXPECT_EQ(cap->udwSupportedDateFormatNum, 15u);
  EXPECT_EQ(cap->udwSupportedFontSizeNum, 3u);
  EXPECT_EQ(cap->audwSupportedFontSizeList[0], 77u);
  EXPECT_EQ(cap->udwSupportedFontStyleNum, 4u);
  // Content types and time formats alone are not enough for success; the lists after them are
  // missing.
  answer(sim, capPath, R"({"SupportedOSDContentTypeList":[1],"SupportedTimeFormatList":[1]})");
  EXPECT_EQ(media->getOSDCap(1, cap.get()), -1);

  const std::string stylePath = "/ZEZE/V1.0/Channels/1/Media/OSDs/ContentStyle";
  answer(sim, "GET " + stylePath, R"({"FontSize":2,"FontAlignList":[7,8,9],"Margin":4})");
  tagTALVEXOSDContentStyle style{};
  // Marks all alignments with 5, so the three the reply sets can be told from the ones it does not
  // reach.
  for (uint32_t &a : style.audwFontAlignList) a = 5;
  ASSERT_EQ(media->getOSDContentStyle(1, &style), 0);
  EXPECT_EQ(style.audwFontAlignList[2], 9u);
  EXPECT_EQ(style.audwFontAlignList[3], 5u);
  EXPECT_EQ(style.udwMargin, 4u);
  ASSERT_EQ(media->setOSDContentStyle(1, &style), 0);
  // All eight alignments are sent, not just the three the device gave, so the untouched 5s reach
  // the device as well.
  EXPECT_EQ(body(stylePath),
            R"({"FontStyle":0,"FontSize":2,"Color":0,"DateFormat":0,"TimeFormat":0,)"
            R"("FontAlignList":[7,8,9,5,5,5,5,5],"Margin":4})");
}

// Reads an oversized list of text areas, sends it back, then feeds the sent body in as the next
// reply. This shows that the getter and the setter agree on member names and nesting.
TEST_F(MediaAv, OsdAreasRoundTrip) {
  const std::string path = "/ZEZE/V1.0/Channels/1/Media/OSDs/Contents";
  const std::string longText(100, 'v');
  // Forty areas of ten texts each, where the first text is 100 characters long. X is ten times the
  // index, so area 31 lies at 310.
  answer(sim, "GET " + path,
         R"({"Num":40,"ContentList":)" + jsonList(40, [&](int i) {
           return R"({"ID":)" + std::to_string(i) + R"(,"Enabled":1,"Num":10,"ContentInfo":)" +
                  jsonList(10,
                           [&](int j) {
                             return R"({"ContentType":)" + std::to_string(j) + R"(,"Value":")" +
                                    (j == 0 ? longText : "t" + std::to_string(j)) + "\"}";
                           }) +
                  R"(,"Area":{"TopLeft":{"X":)" + std::to_string(i * 10) + R"(,"Y":5}}})";
         }) + "}");
  auto list = cleared<tagTALVEXOSDContentList>();
  ASSERT_EQ(media->getOSDContent(1, list.get()), 0);
  EXPECT_EQ(list->udwNum, 32u);
  // A reference into the first record, used again after the round trip, so that record must stay
  // alive and must not be read into again.
  const tagTALVEXOSDContent &a = list->astContentList[31];
  EXPECT_EQ(a.udwNum, 10u);  // as the device gives it
  EXPECT_EQ(a.astContentInfo[7].udwContentType, 7u);
  // The 100 characters are cut to 67, leaving the string terminated.
  EXPECT_EQ(std::string(a.astContentInfo[0].szValue), longText.substr(0, 67));
  EXPECT_EQ(a.udwTopLeftX, 310u);

  list->udwNum = 40;
  ASSERT_EQ(media->setOSDContent(1, list.get()), 0);
  Seen s;
  ASSERT_TRUE(lastRequest(sim, path, s));
  // The body is too long to compare as one string, so it is parsed and sampled. The areas and
  // items below point into this tree and must not be used once it is deleted.
  cJSON *sent = cJSON_Parse(s.body.c_str());
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(cJSON_GetObjectItem(sent, "Num")->valueint, 32);
  const cJSON *areas = cJSON_GetObjectItem(sent, "ContentList");
  EXPECT_EQ(cJSON_GetArraySize(areas), 32);
  const cJSON *last = cJSON_GetArrayItem(areas, 31);
  // The record still says 10 texts, but the request counts the 8 it really carries.
  EXPECT_EQ(cJSON_GetObjectItem(last, "Num")->valueint, 8);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(last, "ContentInfo")), 8);
  cJSON_Delete(sent);

  // What was sent reads back the same (the device echoes it).
  answer(sim, "GET " + path, s.body);
  auto again = cleared<tagTALVEXOSDContentList>();
  ASSERT_EQ(media->getOSDContent(1, again.get()), 0);
  EXPECT_EQ(again->udwNum, 32u);
  // The count is 8 now, not the 10 of the first read, because the setter had already cut it before
  // the body was echoed.
  EXPECT_EQ(again->astContentList[31].udwNum, 8u);
  EXPECT_STREQ(again->astContentList[31].astContentInfo[0].szValue, a.astContentInfo[0].szValue);
  EXPECT_EQ(again->astContentList[31].udwTopLeftX, 310u);

  // An area without ContentInfo fails the read.
  answer(sim, "GET " + path, R"({"ContentList":[{"ID":1}]})");
  EXPECT_EQ(media->getOSDContent(1, again.get()), -1);
}

// Checks that long scrolling text is cut to the caller's buffer, and that quotes are escaped when
// text is sent.
TEST_F(MediaAv, ScrollingOsd) {
  const std::string path = "/ZEZE/V1.0/Channels/1/Media/OSDs/3/MarqueeContent";
  answer(sim, "GET " + path, R"({"Value":")" + std::string(2500, 'm') + "\"}");
  // The 16 bytes beyond the promised size are filled with '#', so a write past the end would show.
  // The 2500 characters are cut to 1999.
  std::string buffer(kTalvexScrollOSDSize + 16, '#');
  ASSERT_EQ(media->getScrollOSDContent(1, 3, buffer.data()), 0);
  EXPECT_EQ(std::strlen(buffer.c_str()), 1999u);
  EXPECT_EQ(buffer[kTalvexScrollOSDSize], '#');
  ASSERT_EQ(media->setScrollOSDContent(1, 3, "hello \"world\""), 0);
  EXPECT_EQ(body(path), R"({"Value":"hello \"world\""})");
}

// ---- talk, broadcast, audio input ----

TEST_F(MediaAv, TalkAndBroadcast) {
  // Starts non-empty to show that a failed call clears the string. The broadcast call further down
  // behaves differently and keeps the old address when the reply has none.
  std::string url = "old";
  EXPECT_EQ(media->getAudioComUrl(2, url), 204);  // the default reply has no "URL"
  EXPECT_EQ(url, "");
  answer(sim, "GET /ZEZE/V1.0/Channels/2/Media/Talk", R"({"URL":"rtsp://127.0.0.1:554/talk"})");
  ASSERT_EQ(media->getAudioComUrl(2, url), 0);
  EXPECT_EQ(url, "rtsp://127.0.0.1:554/talk");

  tagTALVEXBroadcastChl chl[2] = {};
  chl[0].dwChannelID = 3;
  chl[1].dwChannelID = 4;
  // The list only points at the channel array, which therefore has to outlive each call that uses
  // it, including the group changes below.
  tagTALVEXBroadcastChlList list{2, chl};
  answer(sim, "POST /ZEZE/V1.0/Media/Audio/Broadcast", R"({"URL":"rtsp://x/b","GroupID":17})");
  uint32_t group = 0;
  ASSERT_EQ(media->getVoiceBroadcastInfo(&list, url, &group), 0);
  EXPECT_EQ(group, 17u);
  EXPECT_EQ(url, "rtsp://x/b");
  EXPECT_EQ(body("/ZEZE/V1.0/Media/Audio/Broadcast"), R"({"Num":2,"IDs":[3,4]})");
  // Promises two channels but has no array. It must be refused with 102, like a null list.
  tagTALVEXBroadcastChlList broken{2, nullptr};
  EXPECT_EQ(media->getVoiceBroadcastInfo(nullptr, url, &group), 102);
  EXPECT_EQ(media->getVoiceBroadcastInfo(&broken, url, &group), 102);

  const std::string groupPath = "/ZEZE/V1.0/Media/Audio/Broadcast/17";
  // IDs count from 0 and the list is cut to 128, so the last entry has ID 127. Here the count is
  // cut too.
  answer(sim, "GET " + groupPath, R"({"Num":300,"GroupInfos":)" + jsonList(300, [](int i) {
                                    return R"({"ID":)" + std::to_string(i) +
                                           R"(,"ResultCode":0,"Status":1})";
                                  }) + "}");
  auto status = cleared<tagTALVEXBroadcastChlStatusList>();
  ASSERT_EQ(media->getVoiceBroadcastChlStatus(17, status.get()), 0);
  EXPECT_EQ(status->dwNum, 128);
  EXPECT_EQ(status->astChlStatus[127].udwChannelID, 127u);
  // A count of zero needs no GroupInfos, while a count of 2 without it is an error, 204.
  answer(sim, "GET " + groupPath, R"({"Num":0})");
  EXPECT_EQ(media->getVoiceBroadcastChlStatus(17, status.get()), 0);
  EXPECT_EQ(status->dwNum, 0);
  answer(sim, "GET " + groupPath, R"({"Num":2})");
  EXPECT_EQ(media->getVoiceBroadcastChlStatus(17, status.get()), 204);
  // The count as the device gives it (held to the record); entries it points
  // past stay as they were, and a negative count is none.
  status->astChlStatus[1].udwStatus = 55;
  answer(sim, "GET " + groupPath, R"({"Num":3,"GroupInfos":[{"ID":8,"ResultCode":2,"Status":1}]})");
  ASSERT_EQ(media->getVoiceBroadcastChlStatus(17, status.get()), 0);
  EXPECT_EQ(status->dwNum, 3);
  EXPECT_EQ(status->astChlStatus[0].udwChannelID, 8u);
  EXPECT_EQ(status->astChlStatus[0].udwResultCode, 2u);
  EXPECT_EQ(status->astChlStatus[0].udwStatus, 1u);
  EXPECT_EQ(status->astChlStatus[1].udwStatus, 55u);
  // Entries only from an array: an object's members are none.
  answer(sim, "GET " + groupPath, R"({"Num":1,"GroupInfos":{"a":{"ID":5}}})");
  ASSERT_EQ(media->getVoiceBroadcastChlStatus(17, status.get()), 0);
  EXPECT_EQ(status->dwNum, 1);
  // Still the 8 from the previous reply, which shows that the object's ID of 5 was not read.
  EXPECT_EQ(status->astChlStatus[0].udwChannelID, 8u);
  answer(sim, "GET " + groupPath, R"({"Num":-4})");
  ASSERT_EQ(media->getVoiceBroadcastChlStatus(17, status.get()), 0);
  EXPECT_EQ(status->dwNum, 0);
  // A reply without the group's number leaves it; one without the address too.
  answer(sim, "POST /ZEZE/V1.0/Media/Audio/Broadcast", R"({})");
  url = "kept";
  ASSERT_EQ(media->getVoiceBroadcastInfo(&list, url, &group), 0);
  EXPECT_EQ(group, 17u);
  EXPECT_EQ(url, "kept");

  // With neither list given, both counts are sent as 0 and neither ID array appears.
  tagTALVEXBroadcastModifyInfo modify{nullptr, nullptr};
  ASSERT_EQ(media->modifyVoiceBroadcastGroup(17, &modify), 0);
  EXPECT_EQ(body(groupPath), R"({"GroupID":17,"AddNum":0,"DeleteNum":0})");
  modify.pstAddList = &list;
  ASSERT_EQ(media->modifyVoiceBroadcastGroup(17, &modify), 0);
  EXPECT_EQ(body(groupPath), R"({"GroupID":17,"AddNum":2,"AddIDs":[3,4],"DeleteNum":0})");
  // An empty list is not the same as no list: it puts an empty DeleteIDs array into the body,
  // where a null pointer leaves the member out.
  tagTALVEXBroadcastChlList none{0, chl};
  modify.pstDeleteList = &none;
  ASSERT_EQ(media->modifyVoiceBroadcastGroup(17, &modify), 0);
  EXPECT_EQ(body(groupPath),
            R"({"GroupID":17,"AddNum":2,"AddIDs":[3,4],"DeleteNum":0,"DeleteIDs":[]})");
  modify = {nullptr, &list};
  ASSERT_EQ(media->modifyVoiceBroadcastGroup(17, &modify), 0);
  EXPECT_EQ(body(groupPath), R"({"GroupID":17,"AddNum":0,"DeleteNum":2,"DeleteIDs":[3,4]})");
  modify.pstDeleteList = &broken;
  EXPECT_EQ(media->modifyVoiceBroadcastGroup(17, &modify), 102);

  tagTALVEXBroadcastAudioCtrl ctrl{4, 1};
  ASSERT_EQ(media->modifyVoiceBroadcastStatus(17, &ctrl), 0);
  EXPECT_EQ(body("/ZEZE/V1.0/Channels/Media/Audio/Broadcast/AudioControl"),
            R"({"GroupID":17,"ChannelID":4,"Status":1})");

  // The arguments are channel 1 and stream 0, in that order, and both end up in the path.
  ASSERT_EQ(media->makeKeyFrame(1, 0), 0);
  Seen s;
  ASSERT_TRUE(lastRequest(sim, "/ZEZE/V1.0/Channels/1/Media/Video/Streams/0/RequestKeyFrame", s));
  EXPECT_EQ(s.method, "PUT");
}

// Checks which parts of the audio input settings are required, how long lists are cut in both
// directions, and the exact body sent.
TEST_F(MediaAv, AudioInput) {
  const std::string path = "/ZEZE/V1.0/Media/Audio/Input";
  auto cfg = cleared<tagTALVEXAudioInputCfg>();
  // After the good reply, the failing ones lack in turn: the serial list that its count calls for,
  // entries in the audio list, the NoiseReduction object, and the audio input count.
  struct Case {
    std::string data;
    int rc;
  } cases[] = {
      // serial inputs apply: the audio input list is not looked at
      {R"({"Type":1,"NoiseReduction":{"Enabled":1},"AudioInputNum":2,"SerialInputNum":1,)"
       R"("SerialInputList":[{"ID":9,"Enabled":1,"Mode":2}]})",
       0},
      {R"({"Type":1,"NoiseReduction":{},"AudioInputNum":2,"SerialInputNum":1})", -1},
      {R"({"Type":0,"NoiseReduction":{},"AudioInputNum":2,"AudioInputList":[],"SerialInputNum":0})",
       204},
      {R"({"Type":0,"AudioInputNum":0,"SerialInputNum":0})", 204},
      {R"({"Type":0,"NoiseReduction":{},"SerialInputNum":0})", 204},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.data);
    answer(sim, "GET " + path, c.data);
    EXPECT_EQ(media->getAudioInputCfg(1, cfg.get()), c.rc);
  }
  // The failing cases ran on the same record, so the good reply is read once more before its
  // values are checked and sent.
  answer(sim, "GET " + path, cases[0].data);
  ASSERT_EQ(media->getAudioInputCfg(1, cfg.get()), 0);
  EXPECT_TRUE(cfg->bNoiseReduction);
  EXPECT_EQ(cfg->astSerialInputList[0].dwID, 9);

  // Two bad counts at once: 20 is sent as it stands but with just 16 entries, and -1 gives an
  // empty serial list.
  cfg->dwAudioInputNum = 20;
  cfg->dwSerialInputNum = -1;
  ASSERT_EQ(media->setAudioInputCfg(1, cfg.get()), 0);
  Seen s;
  ASSERT_TRUE(lastRequest(sim, path, s));
  EXPECT_EQ(s.method, "PUT");
  cJSON *sent = cJSON_Parse(s.body.c_str());
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(cJSON_GetObjectItem(sent, "AudioInputNum")->valueint, 20);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(sent, "AudioInputList")), 16);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(sent, "SerialInputList")), 0);
  EXPECT_EQ(cJSON_GetObjectItem(cJSON_GetObjectItem(sent, "NoiseReduction"), "Enabled")->valueint,
            1);
  cJSON_Delete(sent);

  // Every member read, and the input list held to the record's 16.
  answer(sim, "GET " + path,
         R"({"IsMute":1,"Type":0,"EncodeFormat":2,"SampleRate":16000,"InputGain":7,)"
         R"("NoiseReduction":{"Enabled":0},"AudioInputNum":20,"AudioInputList":)" +
             jsonList(20,
                      [](int i) {
                        // Modes start at 100 so that a mode cannot be mistaken for an ID.
                        return R"({"ID":)" + std::to_string(i) + R"(,"Enabled":1,"Mode":)" +
                               std::to_string(i + 100) + "}";
                      }) +
             R"(,"SerialInputNum":0})");
  auto full = cleared<tagTALVEXAudioInputCfg>();
  // Both presets are the opposite of what the reply holds, so false and 100 below prove that the
  // members were written.
  full->bNoiseReduction = true;
  full->astAudioInputList[0].udwMode = 9;
  ASSERT_EQ(media->getAudioInputCfg(1, full.get()), 0);
  EXPECT_TRUE(full->bIsMute);
  EXPECT_EQ(full->udwEncodeFormat, 2u);
  EXPECT_EQ(full->udwSampleRate, 16000u);
  EXPECT_EQ(full->udwInputGain, 7u);
  EXPECT_FALSE(full->bNoiseReduction);
  EXPECT_EQ(full->dwAudioInputNum, 20);
  EXPECT_EQ(full->astAudioInputList[0].udwMode, 100u);
  EXPECT_EQ(full->astAudioInputList[15].dwID, 15);
  EXPECT_EQ(full->astAudioInputList[15].udwEnabled, 1u);
  EXPECT_EQ(full->astSerialInputList[0].dwID, 0);

  // The whole body: member order, and flags as 1 or 0.
  auto one = cleared<tagTALVEXAudioInputCfg>();
  one->bIsMute = true;
  one->udwType = 1;
  one->udwSampleRate = 8000;
  one->dwAudioInputNum = 1;
  // The order is ID, enabled, mode; the empty braces zero the last member, which does not appear
  // in the body.
  one->astAudioInputList[0] = {3, 1, 2, {}};
  one->dwSerialInputNum = 0;
  ASSERT_EQ(media->setAudioInputCfg(1, one.get()), 0);
  EXPECT_EQ(body(path), R"({"IsMute":1,"Type":1,"EncodeFormat":0,"SampleRate":8000,"InputGain":0,)"
                        R"("NoiseReduction":{"Enabled":0},"AudioInputNum":1,)"
                        R"("AudioInputList":[{"ID":3,"Enabled":1,"Mode":2}],"SerialInputNum":0,)"
                        R"("SerialInputList":[]})");
}

}  // namespace
}  // namespace ns_RirIRE
