// One scene in full: the reader over a table of replies (counts against
// arrays, the caller's capacities, the five kinds of entries and their
// required objects), and the two scene reads through the ZEZE device's slots
// against the simulated decoder (the wall by number or by code, the codes,
// the lines).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sdk/base/encoding.h"
#include "sdk/records/talvex_display_scene_records.h"
#include "sdk/zeze/display_zeze_scene_detail.h"
#include "sdk/zeze/display_zeze_test_support.h"

namespace ns_RirIRE {
namespace {

// Registered while globals are initialised, before the tests run. GoogleTest takes ownership of
// the environment, so it is not deleted here.
const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

// ---- the reader ----

std::string items(int n, const std::string &item) {
  // Builds a JSON array by repetition: items(2, "x") gives [x,x] and items(0, "x") gives [], an
  // array that is present but empty.
  std::string s = "[";
  for (int i = 0; i < n; ++i) s += (i ? "," : "") + item;
  return s + "]";
}

// Every number the test checks differs from the fixture's neighbours where a mix-up is likely.
// ReferFontGap is sent on purpose although the reader has no field for it, so that a test can show
// the record's own value survives.
const std::string kLed =
    R"({"ID":3,"Enable":1,"Type":2,"Area":{"TopLeft":{"X":1,"Y":2},"BottomRight":{"X":3,"Y":4}},)"
    R"("Background":{"Transparency":50,"Color":255},"FontInfo":{"Font":1,"Size":24,)"
    R"("ReferFontSize":20,"Gap":2,"Color":7,"LeftRightAlignment":1,"UpDownAlignment":2,)"
    R"("ScrollType":3,"ScrollSpeed":4,"ReferFontGap":9},"Content":"news"})";
// The second corner is "BotRight", unlike the LED's "BottomRight". The ID of 8 is what the tests
// look for to tell a window that was written from an untouched one.
const std::string kWindow =
    R"({"ID":8,"Name":"w","SplitScreenMod":4,"Layer":2,"Transparency":10,"ZoomType":1,)"
    R"("SplitIndex":3,"ScaleStatus":1,"Area":{"TopLeft":{"X":5,"Y":6},"BotRight":{"X":7,"Y":8}}})";
// ManageType sits inside the source here, while the record keeps it outside; a test checks that it
// gets across. No login is sent, which covers the empty case.
const std::string kLive =
    R"({"WindowID":8,"PaneID":2,"VideoInSource":{"VideoInChannelID":11,"StreamID":1,)"
    R"("URL":"rtsp://127.0.0.1/a","TransMode":1,"IsMulticast":0,"Type":2,"ManageType":1}})";
// A sequence entry has no nested source object: the channel stands beside the interval and preset.
const std::string kSeqSource = R"({"VideoInChannelID":12,"SequenceInterval":30,"Preset":4})";
const std::string kGroup = R"({"ID":6,"SequenceResID":9,"Interval":15,"Status":1,"WinNum":2,)"
                           R"("WindowList":[8,9]})";

// A scene whose parts hold these many entries (arrays present).
std::string scene(int leds, int windows, int lives, int seqs, int groups) {
  // Counts and arrays always agree here, so cases where they differ build their JSON by hand. Each
  // sequence binding gets two sources: scene(0, 0, 0, 1, 0) holds one binding with a list of two.
  return R"({"Name":"lobby","TVWallID":2,"TVWallCode":"W1","LinkedSceneID":4,)"
         R"("LinkedSceneOrderNo":5,"SceneSessionMode":1,"VirtualLEDNum":)" +
         std::to_string(leds) + R"(,"WindowNum":)" + std::to_string(windows) +
         R"(,"LiveBindlNum":)" + std::to_string(lives) + R"(,"SequenceBindlNum":)" +
         std::to_string(seqs) + R"(,"WindowsSequenceBindNum":)" + std::to_string(groups) +
         R"(,"VirtualLEDInfo":)" + items(leds, kLed) + R"(,"SceneWindows":)" +
         items(windows, kWindow) + R"(,"LiveBindInfos":)" + items(lives, kLive) +
         R"(,"SequenceBindInfos":)" +
         items(seqs, R"({"WindowID":8,"VideoInSourceList":)" + items(2, kSeqSource) + "}") +
         R"(,"WindowsSequenceBindInfoList":)" + items(groups, kGroup) + "}";
}

// The caller's arrays, each entry marked so that a write shows.
struct Arrays {
  // The vectors zero every field, and the constructor then sets one ID per entry to 99. No fixture
  // uses 99, so an entry that still has it was not written.
  std::vector<tagTALVEXXWVirtualLEDInfo> leds = std::vector<tagTALVEXXWVirtualLEDInfo>(8);
  std::vector<tagTALVEXXWSceneWndInfo> windows = std::vector<tagTALVEXXWSceneWndInfo>(8);
  std::vector<tagTALVEXXWVideoSource> lives = std::vector<tagTALVEXXWVideoSource>(8);
  // Only two entries, unlike the eight of the others, so record() has to limit this section's
  // capacity separately.
  std::vector<tagTALVEXXWSequenceSourceList> seqs = std::vector<tagTALVEXXWSequenceSourceList>(2);
  std::vector<tagTALVEXXWSceneSequenceInfo> groups = std::vector<tagTALVEXXWSceneSequenceInfo>(8);
  Arrays() {
    for (auto &e : leds) e.udwID = 99;
    for (auto &e : windows) e.udwID = 99;
    for (auto &e : lives) e.stDisplayerID.udwWndID = 99;
    for (auto &e : seqs) e.udwWindowID = 99;
    for (auto &e : groups) e.udwID = 99;
  }
  // A record whose every array holds `room` entries.
  tagTALVEXXWSceneDetailInfo record(uint32_t room) {
    tagTALVEXXWSceneDetailInfo d{};
    d.udwVirtualLEDSize = room;
    d.pstVirtualLEDInfo = leds.data();
    d.udwWndSize = room;
    d.pstSceneWindows = windows.data();
    d.udwLiveBindSize = room;
    d.pstLiveBindInfos = lives.data();
    // Limited to the two entries that exist. This is why a record made with room 8 and left alone
    // shows the sizes 8, 8, 8, 2, 8.
    d.udwSequenceBindSize = std::min<uint32_t>(room, 2);
    d.pstSequenceBindInfos = seqs.data();
    d.udwWindowsSequenceBindSize = room;
    d.pstWindowsSequenceBindInfoList = groups.data();
    return d;
  }
};

std::vector<uint32_t> sizesOf(const tagTALVEXXWSceneDetailInfo &d) {
  // Section order, the same as in the reader, so that expected sizes can be written as one list:
  // LEDs, windows, live, sequence and group bindings.
  return {d.udwVirtualLEDSize, d.udwWndSize, d.udwLiveBindSize, d.udwSequenceBindSize,
          d.udwWindowsSequenceBindSize};
}

// Runs the reader over `json`; keeps what it logged.
int read(const std::string &json, tagTALVEXXWSceneDetailInfo *d, std::string &log) {
  cJSON *doc = cJSON_Parse(json.c_str());
  EXPECT_NE(doc, nullptr) << json;
  ::testing::internal::CaptureStdout();
  // The reader's log lines go to standard output, so capturing that is how the tests see them.
  const int rc = praseXWSceneInfo(doc, d);
  log = ::testing::internal::GetCapturedStdout();
  // The document is freed before the callers look at the record, so the checks on names and URLs
  // also need the record to hold its own copies of the text.
  cJSON_Delete(doc);
  return rc;
}

TEST(SceneReader, CountsArraysAndCapacities) {
  // The scene counts an LED and a live binding but no windows, and sends no window array. The
  // missing array is logged, yet the read goes on to success.
  const std::string noWindows =
      R"({"VirtualLEDNum":1,"WindowNum":0,"LiveBindlNum":1,"SequenceBindlNum":0,)"
      R"("WindowsSequenceBindNum":0,"VirtualLEDInfo":)" +
      items(1, kLed) + R"(,"LiveBindInfos":)" + items(1, kLive) + "}";
  // The LED section passes although it counts 1 and sends an empty array, since the array is
  // there. The failure therefore comes from the windows: four counted, no array.
  const std::string fourMissing = R"({"WindowNum":4,"VirtualLEDNum":1,"VirtualLEDInfo":[]})";
  const std::string twoOfFive = R"({"WindowNum":2,"SceneWindows":)" + items(5, kWindow) + "}";
  // Gives no counts at all, only three windows. They have to be ignored, as the counts alone
  // decide that a scene is empty.
  const std::string allZero = R"({"Name":"z","SceneWindows":)" + items(3, kWindow) + "}";
  const std::string groupMissing = R"({"WindowsSequenceBindNum":2})";
  struct Case {
    const char *what;
    std::string json;
    uint32_t room;
    int rc;
    // Tells apart three outcomes: zeros for an empty scene, the capacities unchanged after a
    // missing array, and the scene's counts after a success or a 105.
    std::vector<uint32_t> sizes;  // after the read
    uint32_t windowsWritten;      // entries of the window array written
    const char *line;             // among the lines logged, when not null
  };
  // In the case with room 2 only the three windows do not fit; the other sections would. It shows
  // that one short section holds back all the writing and that every count is still returned.
  const Case cases[] = {
      {"all counts 0",
       allZero,
       8,
       0,
       {0, 0, 0, 0, 0},
       0,
       "praseXWSceneInfo succeed, SceneInfo is NULL"},
      {"count without array",
       fourMissing,
       8,
       -1,
       {8, 8, 8, 2, 8},
       0,
       "praseXWSceneInfo fail, SceneWindows is NULL, WindowNum : 4"},
      {"count 0 without array",
       noWindows,
       8,
       0,
       {1, 0, 1, 0, 0},
       0,
       "praseXWSceneInfo fail, SceneWindows is NULL, WindowNum : 0"},
      {"array over count", twoOfFive, 8, 0, {0, 5, 0, 0, 0}, 5, nullptr},
      {"group count without array",
       groupMissing,
       8,
       -1,
       {8, 8, 8, 2, 8},
       0,
       "praseXWSceneInfo fail, WindowsSequenceBindInfoList is NULL, WindowsSequenceBindNum : 2"},
      {"room below a count",
       scene(1, 3, 1, 1, 1),
       2,
       105,
       {1, 3, 1, 1, 1},
       0,
       "praseXWSceneInfo fail,  udwVirtualLEDSize : 2 != 1, udwWndSize : 2 != 3, "
       "udwLiveBindSize : 2 != 1, udwSequenceBindSize : 2 != 1, "
       "udwWindowsSequenceBindSize: 2 != 1 "},
      {"whole scene", scene(2, 3, 1, 2, 1), 8, 0, {2, 3, 1, 2, 1}, 3, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Arrays a;
    tagTALVEXXWSceneDetailInfo d = a.record(c.room);
    std::string log;
    EXPECT_EQ(read(c.json, &d, log), c.rc);
    EXPECT_EQ(sizesOf(d), c.sizes);
    // All eight windows are checked, not only the written ones, so a write past the expected
    // number shows as a lost 99.
    for (uint32_t i = 0; i < 8; ++i)
      EXPECT_EQ(a.windows[i].udwID, i < c.windowsWritten ? 8u : 99u) << i;
    if (c.line) {
      EXPECT_NE(log.find(c.line), std::string::npos) << log;
    }
    // These sections had room for their entries, so their marks show that the capacity check
    // covers the whole scene before anything is filled.
    if (c.rc == 105) {
      EXPECT_NE(log.find("praseXWSceneInfo fail,  Need more memory"), std::string::npos);
      EXPECT_EQ(a.leds[0].udwID, 99u);
      EXPECT_EQ(a.lives[0].stDisplayerID.udwWndID, 99u);
      EXPECT_EQ(a.groups[0].udwID, 99u);
    }
  }
}

TEST(SceneReader, EntriesOfEveryKind) {
  Arrays a;
  // Values set before the read in fields the reader does not fill. They must be unchanged
  // afterwards, which shows that entries are filled member by member and not cleared first.
  a.windows[0].udwPaneInfoNum = 7;  // not read here: stays
  a.leds[0].udwModifyMask = 0x3f;
  a.leds[0].stFontInfo.udwReferFontGap = 6;
  tagTALVEXXWSceneDetailInfo d = a.record(8);
  std::string log;
  // Fatal on failure, because every check below would only repeat that the record was not filled.
  ASSERT_EQ(read(scene(1, 1, 1, 1, 1), &d, log), 0) << log;
  EXPECT_STREQ(d.szName, "lobby");
  EXPECT_EQ(d.udwTVWallID, 2u);
  EXPECT_STREQ(d.szTVWallCode, "W1");
  EXPECT_EQ(d.udwLinkedSceneID, 4u);
  EXPECT_EQ(d.udwLinkedSceneOrderNo, 5u);
  EXPECT_EQ(d.udwSceneSessionMode, 1u);

  const tagTALVEXXWVirtualLEDInfo &led = a.leds[0];
  EXPECT_EQ(led.udwID, 3u);
  EXPECT_EQ(led.udwEnable, 1u);
  EXPECT_EQ(led.udwType, 2u);
  EXPECT_EQ(led.stArea.stBottomRight.udwY, 4u);
  EXPECT_EQ(led.stBackground.udwColor, 255u);
  EXPECT_EQ(led.stFontInfo.udwSize, 24u);
  EXPECT_EQ(led.stFontInfo.udwReferFontSize, 20u);
  EXPECT_EQ(led.stFontInfo.udwScrollSpeed, 4u);
  EXPECT_EQ(led.stFontInfo.udwReferFontGap, 6u);  // not read here
  EXPECT_EQ(led.udwModifyMask, 0x3fu);
  EXPECT_STREQ(led.szContent, "news");

  const tagTALVEXXWSceneWndInfo &w = a.windows[0];
  EXPECT_STREQ(w.szName, "w");
  EXPECT_EQ(w.udwSplitScreenMod, 4u);
  EXPECT_EQ(w.udwSplitIndex, 3u);
  EXPECT_EQ(w.udwScaleStatus, 1u);
  EXPECT_EQ(w.stArea.stTopLeft.udwX, 5u);
  EXPECT_EQ(w.stArea.stBotRight.udwY, 8u);
  EXPECT_EQ(w.udwPaneInfoNum, 7u);

  const tagTALVEXXWVideoSource &live = a.lives[0];
  EXPECT_EQ(live.stDisplayerID.udwWndID, 8u);
  EXPECT_EQ(live.stDisplayerID.udwPaneID, 2u);
  EXPECT_EQ(live.stVideoInSource.udwVideoInChannelID, 11u);
  EXPECT_STREQ(live.stVideoInSource.szURL, "rtsp://127.0.0.1/a");
  EXPECT_EQ(live.stVideoInSource.udwType, 2u);
  EXPECT_EQ(live.udwManageType, 1u);
  EXPECT_STREQ(live.stVideoInSource.szLoginName, "");  // none sent: empty

  const tagTALVEXXWSequenceSourceList &seq = a.seqs[0];
  EXPECT_EQ(seq.udwWindowID, 8u);
  EXPECT_EQ(seq.udwVideoInSourceNum, 2u);
  // The second source is checked, not the first, to show that the loop moves on through both the
  // list and the record.
  EXPECT_EQ(seq.astVideoInSourceList[1].stVideoInSource.udwVideoInChannelID, 12u);
  EXPECT_EQ(seq.astVideoInSourceList[1].udwSequenceInterval, 30u);
  EXPECT_EQ(seq.astVideoInSourceList[1].udwPreset, 4u);

  const tagTALVEXXWSceneSequenceInfo &g = a.groups[0];
  EXPECT_EQ(g.udwSequenceResID, 9u);
  EXPECT_EQ(g.udwInterval, 15u);
  EXPECT_EQ(g.udwWinNum, 2u);
  EXPECT_EQ(g.audwWindowList[1], 9u);
}

TEST(SceneReader, LoginsDecodeAndListsStopAtTheRecord) {
  std::string user, pin;
  Base64EncodeToString("operator", user);
  Base64EncodeToString("s3cret", pin);
  // Guards the test itself: if the encoder returned its input, the checks below could pass without
  // anything being decoded.
  ASSERT_NE(user, "operator");
  // Starts with a comma and ends with the closing brace, so it completes an object that was left
  // open, as in the next line.
  const std::string login = R"(,"LoginName":")" + user + R"(","PIN":")" + pin + R"("})";
  const std::string source = R"({"VideoInChannelID":1)" + login;
  std::string ids = "[";
  // Numbers the windows from 1 to 300, so the value at index k is k + 1 and the last one kept can
  // be recognised.
  for (int k = 0; k < 300; ++k) ids += (k ? "," : "") + std::to_string(k + 1);
  ids += "]";
  const std::string json =
      R"({"LiveBindlNum":1,"SequenceBindlNum":1,"WindowsSequenceBindNum":1,)"
      R"("LiveBindInfos":[{"WindowID":1,"VideoInSource":)" +
      source + R"(}],"SequenceBindInfos":[{"WindowID":1,"VideoInSourceList":)" +
      items(200, source) + R"(}],"WindowsSequenceBindInfoList":[{"WinNum":3,"WindowList":)" + ids +
      "}]}";
  // Room for one entry per section is enough: the long lists are inside single entries, and they
  // are cut there without a 105.
  Arrays a;
  tagTALVEXXWSceneDetailInfo d = a.record(1);
  std::string log;
  ASSERT_EQ(read(json, &d, log), 0) << log;
  EXPECT_STREQ(a.lives[0].stVideoInSource.szLoginName, "operator");
  EXPECT_STREQ(a.lives[0].stVideoInSource.szPIN, "s3cret");
  // 200 sources were sent and 128 fit the record. Index 127, checked next, is the last one and
  // must have its login decoded too.
  EXPECT_EQ(a.seqs[0].udwVideoInSourceNum, 128u);
  EXPECT_STREQ(a.seqs[0].astVideoInSourceList[127].stVideoInSource.szPIN, "s3cret");
  // 300 windows were sent, WinNum said 3, and the record holds 288. The result is neither of the
  // sent numbers but the count of those kept, with 288 at the last index, 287.
  EXPECT_EQ(a.groups[0].udwWinNum, 288u);
  EXPECT_EQ(a.groups[0].audwWindowList[287], 288u);
  // The decoded name and PIN must not turn up in the reader's log.
  EXPECT_EQ(log.find("operator"), std::string::npos);
  EXPECT_EQ(log.find("s3cret"), std::string::npos);
}

// A null array keeps its entries to itself but the count still comes back;
// an entry without a required object ends the read there.
// An object where an entry's list belongs names no entries: its members are
// not read as if they were the list's.
TEST(SceneReader, AnObjectForAListHoldsNothing) {
  Arrays a;
  tagTALVEXXWSceneDetailInfo d = a.record(8);
  std::string log;
  // Both lists are sent as objects with members inside. Reading those as list entries would give a
  // StreamID of 4 and window IDs 5 and 6, where the checks below expect zeros.
  ASSERT_EQ(read(R"({"SequenceBindlNum":1,"SequenceBindInfos":[{"WindowID":1,)"
                 R"("VideoInSourceList":{"a":{"StreamID":4}}}],)"
                 R"("WindowsSequenceBindNum":1,"WindowsSequenceBindInfoList":[)"
                 R"({"ID":1,"WinNum":3,"WindowList":{"a":5,"b":6}}]})",
                 &d, log),
            0);
  EXPECT_EQ(a.seqs[0].udwVideoInSourceNum, 0u);
  EXPECT_EQ(a.seqs[0].astVideoInSourceList[0].stVideoInSource.udwStreamID, 0u);
  // The entry said WinNum 3; the list that is not an array brings it down to 0.
  EXPECT_EQ(a.groups[0].udwWinNum, 0u);
  EXPECT_EQ(a.groups[0].audwWindowList[0], 0u);
}

TEST(SceneReader, NullArraysAndMissingObjects) {
  {
    Arrays a;
    tagTALVEXXWSceneDetailInfo d = a.record(8);
    // The size still takes part in the capacity check although the array is null: 10 covers the
    // three windows, so the read succeeds and returns 3. With a size below 3 it would end in 105.
    d.udwWndSize = 10;
    d.pstSceneWindows = nullptr;
    std::string log;
    ASSERT_EQ(read(scene(0, 3, 1, 0, 0), &d, log), 0);
    EXPECT_EQ(d.udwWndSize, 3u);
    EXPECT_EQ(a.windows[0].udwID, 99u);
    EXPECT_EQ(a.lives[0].stDisplayerID.udwWndID, 8u);  // the other arrays are read
  }
  {
    Arrays a;
    // The way to ask for the sizes alone: nothing is allocated, and the 105 brings back what each
    // array needs.
    tagTALVEXXWSceneDetailInfo d{};  // every size 0, every array null
    std::string log;
    EXPECT_EQ(read(scene(0, 3, 1, 0, 0), &d, log), 105);
    EXPECT_EQ(sizesOf(d), (std::vector<uint32_t>{0, 3, 1, 0, 0}));
  }
  const std::string led = kLed;
  // Takes a member away by renaming its first occurrence: "Area" becomes "_Area", and the JSON
  // stays valid. The quotes in the search keep it from matching part of a longer name. The member
  // must exist, because replacing at npos throws.
  auto without = [](std::string s, const std::string &member) {
    const size_t at = s.find("\"" + member + "\"");
    s.replace(at, member.size() + 2, "\"_" + member + "\"");
    return s;
  };
  struct Case {
    std::string json;
    const char *line;
    bool windowRead;           // windows come after LEDs and before live bindings
    uint32_t liveWindow = 99;  // 8: the live binding's members before its source were read
  };
  // Follows the LED array and closes the scene. The window and live binding in it are complete, so
  // if they stay unwritten it is the bad LED before them that stopped the read.
  const std::string tail = R"(,"WindowNum":1,"SceneWindows":)" + items(1, kWindow) +
                           R"(,"LiveBindlNum":1,"LiveBindInfos":)" + items(1, kLive) + "}";
  auto ledScene = [&](const std::string &item) {
    return R"({"VirtualLEDNum":1,"VirtualLEDInfo":[)" + item + "]" + tail;
  };
  // One case per required object. In the "BotRight" case the first window is whole and the second
  // is not, so windows[0] is written although the read fails.
  const Case cases[] = {
      {ledScene(without(led, "Area")), "praseXWSceneInfo fail, Area is NULL", false},
      {ledScene(without(led, "TopLeft")), "praseXWSceneInfo fail, TopLeft is NULL", false},
      {ledScene(without(led, "BottomRight")), "praseXWSceneInfo fail, BottomRight is NULL", false},
      {ledScene(without(led, "Background")), "praseXWSceneInfo fail, Background is NULL", false},
      {ledScene(without(led, "FontInfo")), "praseXWSceneInfo fail, FontInfo is NULL", false},
      {R"({"WindowNum":2,"SceneWindows":[)" + kWindow + "," + without(kWindow, "BotRight") +
           R"(],"LiveBindlNum":1,"LiveBindInfos":)" + items(1, kLive) + "}",
       "praseXWSceneInfo fail, BotRight is NULL", true},
      {R"({"WindowNum":1,"SceneWindows":)" + items(1, kWindow) +
           R"(,"LiveBindlNum":1,"LiveBindInfos":[)" + without(kLive, "VideoInSource") + "]}",
       "praseXWSceneInfo fail, VideoInSource is NULL", true, 8},
      {R"({"SequenceBindlNum":1,"SequenceBindInfos":[{"WindowID":1}]})",
       "praseXWSceneInfo fail, VideoInSourceList is NULL", false},
      {R"({"WindowsSequenceBindNum":1,"WindowsSequenceBindInfoList":[{"ID":1}]})",
       "praseXWSceneInfo fail, WindowList is NULL", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    Arrays a;
    tagTALVEXXWSceneDetailInfo d = a.record(8);
    std::string log;
    EXPECT_EQ(read(c.json, &d, log), -1);
    EXPECT_NE(log.find(c.line), std::string::npos) << log;
    EXPECT_EQ(a.windows[0].udwID, c.windowRead ? 8u : 99u);
    EXPECT_EQ(a.lives[0].stDisplayerID.udwWndID, c.liveWindow);  // later arrays are not read
    // True in the case without "VideoInSource" too: the binding's window ID was read, but there
    // was no source to take a channel from.
    EXPECT_EQ(a.lives[0].stVideoInSource.udwVideoInChannelID, 0u);
  }
  tagTALVEXXWSceneDetailInfo d{};
  std::string log;
  // The JSON is valid here and the record is null; the check after it turns that round. Either one
  // alone must give 102.
  EXPECT_EQ(read("{}", nullptr, log), 102);
  EXPECT_NE(log.find("praseXWSceneInfo, pJsData or pstSceneDetailInfo is NULL"), std::string::npos);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(praseXWSceneInfo(nullptr, &d), 102);
  ::testing::internal::GetCapturedStdout();
}

// ---- the scene reads ----

class SceneReads : public zeze_test::DisplayTest {
 protected:
  // Puts the given members into the simulated decoder's state for display scenes; the argument is
  // the inside of a JSON object, without its braces.
  void scenes(const std::string &members) {
    sim_.config(R"({"family_state":{"display_scenes":{)" + members + "}}}");
  }
};

// Ends in a slash, so expected paths in the cases start directly with the wall.
const std::string kWalls = "/ZEZE/V1.0/System/Displayer/TVWalls/";

TEST_F(SceneReads, PathsByNumberAndByCode) {
  const std::string one = scene(0, 1, 0, 0, 0);
  // Scenes are keyed as wall/scene with the code in plain form, "hall 1/5", though the request
  // carries "hall%201". "current" maps a wall to a scene ID: wall 7 shows scene 5, wall "hall 1"
  // shows scene 6.
  scenes(R"("scene_details":{"2/5":)" + one + R"(,"W1/5":)" + one + R"(,"hall 1/5":)" + one +
         R"(,"7/5":)" + one + R"(,"hall 1/6":)" + one + R"(},"current":{"7":5,"hall 1":6})");
  struct Case {
    bool current;
    const char *code;
    uint32_t arg;  // the scene ID, or the wall of a current-scene read
    const char *path;
  };
  // In the last case both a code and the number 7 are given, and the code has to win.
  const Case cases[] = {
      {false, "", 5, "2/Scenes/5"},
      {false, "W1", 5, "W1/Scenes/5"},
      {false, "hall 1", 5, "hall%201/Scenes/5"},
      {true, "", 7, "7/CurrentScene"},  // the argument, not the record's wall
      {true, "hall 1", 7, "hall%201/CurrentScene"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    tagTALVEXXWSceneWndInfo w[2] = {};
    tagTALVEXXWSceneDetailInfo d{};
    // Every case has wall 2 in the record. Only the scene read by ID without a code may use it;
    // the current-scene read with an empty code must ask for wall 7.
    d.udwTVWallID = 2;
    std::strcpy(d.szTVWallCode, c.code);
    d.udwWndSize = 2;
    d.pstSceneWindows = w;
    const int rc =
        c.current ? dev().getXWCurrentSceneInfo(c.arg, &d) : dev().getXWSceneInfo(c.arg, &d);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(lastRequest(), "GET " + kWalls + c.path + " ");
    // Two was the capacity; the one window in the scene replaces it.
    EXPECT_EQ(d.udwWndSize, 1u);
    EXPECT_EQ(w[0].udwID, 8u);
    EXPECT_STREQ(d.szName, "lobby");
  }
}

TEST_F(SceneReads, CreatedSceneReadsBackAndCodes) {
  // Only the name is given; the scene's ID is taken from this record after the create call and
  // used for the reads that follow.
  tagTALVEXXWSceneInfo made{};
  std::strcpy(made.szName, "evening");
  uint32_t change = 0;
  ASSERT_EQ(dev().createXWSceneInfo(4, &made, &change), 0);
  tagTALVEXXWSceneDetailInfo d{};
  d.udwTVWallID = 4;
  d.udwWndSize = 3;  // nothing on the scene: sizes back to 0
  ASSERT_EQ(logged([&] { return dev().getXWSceneInfo(made.udwID, &d); }), 0);
  EXPECT_STREQ(d.szName, "evening");
  EXPECT_EQ(d.udwWndSize, 0u);
  EXPECT_TRUE(inLog("praseXWSceneInfo succeed, SceneInfo is NULL")) << log_;
  ASSERT_EQ(dev().setXWCurrentSceneID(4, made.udwID, &change), 0);
  // Sizes of 0 and null arrays are enough here, because a scene with no entries never reaches the
  // capacity check.
  tagTALVEXXWSceneDetailInfo cur{};
  ASSERT_EQ(dev().getXWCurrentSceneInfo(4, &cur), 0);
  EXPECT_STREQ(cur.szName, "evening");

  // No such scene: the device's code, the record untouched.
  tagTALVEXXWSceneDetailInfo untouched{};
  untouched.udwTVWallID = 4;
  // Marks the record so that a write by a failed request would show; the same record then serves
  // the failed current-scene read.
  std::strcpy(untouched.szName, "keep");
  EXPECT_EQ(logged([&] { return dev().getXWSceneInfo(900, &untouched); }), 40004);
  EXPECT_TRUE(inLog("operation fail, retcode : 40004")) << log_;
  EXPECT_STREQ(untouched.szName, "keep");
  EXPECT_EQ(logged([&] { return dev().getXWCurrentSceneInfo(5, &untouched); }), 40004);

  // The reader's code comes back with the read's own line.
  scenes(R"("canned":{"WindowNum":2})");
  // The canned scene counts two windows without sending the array, so the device answers well and
  // the failure comes from the reader.
  EXPECT_EQ(logged([&] { return dev().getXWSceneInfo(made.udwID, &d); }), -1);
  EXPECT_TRUE(inLog("Parse Sence Detail Info fail, retcode : -1 \n")) << log_;
  d.udwWndSize = 0;
  // The two windows are empty objects, which would fail with -1 for a missing "Area" if they were
  // read. Getting 105 shows that the capacity is checked before any entry is opened.
  scenes(R"("canned":{"WindowNum":2,"SceneWindows":[{},{}]})");
  EXPECT_EQ(logged([&] { return dev().getXWCurrentSceneInfo(4, &d); }), 105);
  EXPECT_TRUE(inLog("Parse Sence Detail Info fail, retcode : 105\n")) << log_;
  EXPECT_EQ(d.udwWndSize, 2u);

  // A code the path cannot carry: 102, nothing sent.
  const size_t before = sim_.requestCount();
  std::strcpy(d.szTVWallCode, "W\x01");
  EXPECT_EQ(logged([&] { return dev().getXWSceneInfo(1, &d); }), 102);
  EXPECT_EQ(logged([&] { return dev().getXWCurrentSceneInfo(1, &d); }), 102);
  EXPECT_TRUE(inLog("TV wall code refused")) << log_;
  EXPECT_EQ(dev().getXWSceneInfo(1, nullptr), 102);
  EXPECT_EQ(dev().getXWCurrentSceneInfo(1, nullptr), 102);
  // Covers all four calls above: the refused code and the null record both return before a request
  // is made.
  EXPECT_EQ(sim_.requestCount(), before);
}

}  // namespace
}  // namespace ns_RirIRE
