// TV walls through the ZEZE device's slots against the simulated decoder
// and platform: walls whose screen lists are arrays of any length, the
// format codes named before a write and turned back into codes after a read,
// the platform asked when the decoder fails, and the codes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "sdk/records/talvex_display_caps_records.h"
#include "sdk/records/talvex_display_records.h"
#include "sdk/records/talvex_video_wall_device_records.h"
#include "sdk/zeze/display_zeze_device_test_support.h"

namespace ns_RirIRE {
namespace {

// GoogleTest takes ownership of the environment, so nothing here deletes it. Registering it from a
// static initializer gets it in before the tests start, which is when its set-up runs.
const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

const std::string kWalls = "/ZEZE/V1.0/System/Displayer/TVWalls";

class WallsV30 : public zeze_test::DisplayDeviceTest {
 protected:
  // GoogleTest constructs the fixture before it calls SetUp, so the family is already chosen by
  // the time any set-up code looks at it.
  WallsV30() { family_ = "display"; }
  // `members` is raw JSON text placed between the braces of "platform_wall", so it must be a valid
  // member list without outer braces, such as "walls":[].
  void platform(const std::string &members) {
    sim_.config(R"({"family_state":{"platform_wall":{)" + members + "}}}");
  }
};

// The arrays a list read handed out.
void release(tagTALVEXXWTVWallCfgV30List &list) {
  // Only walls filled by a list read belong here. A wall whose pointers lead to a caller's own or
  // stack arrays, as most walls in these tests do, must not be passed to delete[].
  for (tagTALVEXXWTVWallCfgV30 &w : list.lstTVWallCfg) {
    delete[] w.astFormatSpec;
    delete[] w.pstSpecialLEDResolution;
    delete[] w.pstVideoOutInfos;
  }
  // Dropping the walls along with their arrays leaves no dangling pointers behind, and a second
  // release of the same list finds nothing to free.
  list.lstTVWallCfg.clear();
}

TEST_F(WallsV30, CreateListReadModify) {
  state(R"("walls":[])");
  // One entry for each screen of the 10 by 30 wall set up below. Even entries carry code 14 and
  // odd ones 22, so entries 1 and 299, which are checked later, must both come back as 22.
  auto specs = std::make_unique<tagTALVEXXWFormatSpec[]>(300);
  for (uint32_t i = 0; i < 300; ++i) specs[i] = {i, i % 2 ? 22u : 14u, {}};
  auto outs = std::make_unique<tagTALVEXXWVideoOutInfo[]>(100);
  // Entry 99 gets output 299, the value the list read has to return for the last element.
  for (uint32_t i = 0; i < 100; ++i) outs[i] = {i, 200 + i};
  tagTALVEXXWTVWallCfgV30 wall{};
  std::strcpy(wall.szTVWallCode, "lobby");
  std::strcpy(wall.szName, "lobby wall");
  wall.udwRowScreenNum = 10;
  wall.udwColumnScreenNum = 30;
  wall.udwFormat = 14;
  wall.stLEDResolution = {3840, 2160};
  wall.udwFormatSpecNum = 300;
  // The wall only borrows this array and the one for the video outputs. The unique_ptrs keep
  // owning them, so this wall is never given to release().
  wall.astFormatSpec = specs.get();
  wall.udwVideoOutInfosNum = 100;
  wall.pstVideoOutInfos = outs.get();
  uint32_t lastChange = 0;
  ASSERT_EQ(dev().createXWTVWallCfg_V30(&wall, &lastChange), 0);
  zeze_test::Seen seen;
  probe_.last(seen);
  EXPECT_EQ(seen.method + " " + seen.target, "POST " + kWalls);
  // The comparison pins the order of the members as well as their presence.
  EXPECT_EQ(seen.members(),
            "ID,TVWallCode,Name,OrderNo,RowScreenNum,ColumnScreenNum,Format,LEDResolution,"
            "SpecialFormats,SpecialLEDResolution,VideoOutInfos");
  EXPECT_EQ(seen.text("Format"), "1920x1080@60");
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(seen.doc, "SpecialFormats")), 300);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(seen.doc, "VideoOutInfos")), 100);
  // cJSON also reports size 0 for a member that is absent. It is the member list checked above
  // that shows the empty array was really sent.
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(seen.doc, "SpecialLEDResolution")), 0);
  // The call writes the format's name into the caller's own entry before sending: code 22 in entry
  // 1 becomes "3840x2160@60".
  EXPECT_STREQ(specs[1].szFormat, "3840x2160@60");
  // The wall went out with ID and order number zero, so the values checked here were filled in by
  // the call.
  EXPECT_GT(wall.udwID, 0u);
  EXPECT_EQ(wall.udwOrderNo, 1u);
  EXPECT_GT(lastChange, 0u);

  // The list read hands out arrays of exactly the reply's length, names
  // turned into codes.
  auto list = std::make_unique<tagTALVEXXWTVWallCfgV30List>();
  ASSERT_EQ(dev().getXWTVWallCfgList_V30(list.get()), 0);
  ASSERT_EQ(list->lstTVWallCfg.size(), 1u);
  // This refers to a wall inside the list, so every check on it has to come before release()
  // empties the list.
  const tagTALVEXXWTVWallCfgV30 &listed = list->lstTVWallCfg.back();
  EXPECT_STREQ(listed.szName, "lobby wall");
  EXPECT_EQ(listed.udwFormat, 14u);
  // The body sent above has no member for this, so the 1 is not an echo of what was created.
  EXPECT_EQ(listed.udwZoomEnabled, 1u);
  ASSERT_EQ(listed.udwFormatSpecNum, 300u);
  EXPECT_EQ(listed.astFormatSpec[299].udwFormat, 22u);
  EXPECT_EQ(listed.udwVideoOutInfosNum, 100u);
  EXPECT_EQ(listed.pstVideoOutInfos[99].udwVideoOutID, 299u);
  EXPECT_EQ(listed.udwSpecialLEDResolutionNum, 0u);
  // The read allocated these arrays for the caller, who has to free them with delete[].
  release(*list);

  // The single read by code fills the caller's room and no more.
  tagTALVEXXWFormatSpec room[2] = {};
  tagTALVEXXWVideoOutInfo noOuts[1] = {};
  tagTALVEXXWTVWallCfgV30 back{};
  std::strcpy(back.szTVWallCode, "lobby");
  // The count is the room on the way in and the number of entries filled on the way out: 300
  // formats are stored, 2 fit, and 2 is what comes back.
  back.udwFormatSpecNum = 2;
  back.astFormatSpec = room;
  back.udwVideoOutInfosNum = 0;
  // The pointer is valid but the room is zero, so the count alone has to stop outputs from being
  // written.
  back.pstVideoOutInfos = noOuts;
  ASSERT_EQ(dev().getXWTVWallCfg_V30(7, &back), 0);
  // The ID argument 7 plays no part here: with a code in the record, the path is built from
  // "lobby".
  EXPECT_EQ(lastRequest(), "GET " + kWalls + "/lobby ");
  EXPECT_EQ(back.udwFormat, 14u);
  EXPECT_EQ(back.udwFormatSpecNum, 2u);
  EXPECT_EQ(room[1].udwFormat, 22u);
  EXPECT_STREQ(room[1].szFormat, "3840x2160@60");
  EXPECT_EQ(back.udwVideoOutInfosNum, 0u);

  // A change by ID when the code is empty.
  wall.szTVWallCode[0] = '\0';
  wall.udwRowScreenNum = 11;
  ASSERT_EQ(dev().modifyXWTVWallCfg_V30(&wall, &lastChange), 0);
  // rfind with position 0 tests for a prefix, which leaves the body unchecked. The space after the
  // ID matters: without it ID 1 would also match a path ending in 12.
  EXPECT_EQ(lastRequest().rfind("PUT " + kWalls + "/" + std::to_string(wall.udwID) + " ", 0), 0u);
}

// Every member of a wall's body, its order and its JSON types.
TEST_F(WallsV30, TheBodyCarriesEveryMember) {
  state(R"("walls":[])");
  // Apart from the format code, which is used twice, the numbers in this test differ from one
  // another, so a value written under the wrong name shows up in the text comparison.
  tagTALVEXXWFormatSpec spec{5, 14, {}};
  tagTALVEXXWSpecialLEDResolution led{6, 7, 8};
  tagTALVEXXWVideoOutInfo out{9, 10};
  tagTALVEXXWTVWallCfgV30 wall{};
  wall.udwID = 4;
  std::strcpy(wall.szName, "n");
  wall.udwOrderNo = 2;
  wall.udwRowScreenNum = 1;
  wall.udwColumnScreenNum = 3;
  wall.udwFormat = 14;
  wall.stLEDResolution = {640, 480};
  wall.udwFormatSpecNum = 1;
  wall.astFormatSpec = &spec;
  wall.udwSpecialLEDResolutionNum = 1;
  wall.pstSpecialLEDResolution = &led;
  wall.udwVideoOutInfosNum = 1;
  wall.pstVideoOutInfos = &out;
  uint32_t lastChange = 0;
  ASSERT_EQ(dev().createXWTVWallCfg_V30(&wall, &lastChange), 0);
  // Comparing the whole text also shows that numbers go out unquoted, that an empty code is sent
  // as "" and not left out, and that the three array counts have no member of their own.
  EXPECT_EQ(lastRequest(),
            "POST " + kWalls +
                R"( {"ID":4,"TVWallCode":"","Name":"n","OrderNo":2,"RowScreenNum":1,)"
                R"("ColumnScreenNum":3,"Format":"1920x1080@60",)"
                R"("LEDResolution":{"Width":640,"Height":480},)"
                R"("SpecialFormats":[{"ScreenID":5,"Format":"1920x1080@60"}],)"
                R"("SpecialLEDResolution":[{"ScreenID":6,"Width":7,"Height":8}],)"
                R"("VideoOutInfos":[{"ScreenID":9,"VideoOutID":10}]})");
}

TEST_F(WallsV30, FormatsAndFallbacks) {
  // A name outside the table: the V30 list read fails with 102, the fixed
  // list read keeps going with 255.
  state(R"("walls":[{"ID":1,"TVWallCode":"a","Name":"a","Format":"1920X1080@60"},)"
        R"({"ID":2,"TVWallCode":"b","Name":"b","Format":"3840x2160@60",)"
        R"("SpecialFormats":[{"ScreenID":1,"Format":"nope"}]}])");
  auto v30 = std::make_unique<tagTALVEXXWTVWallCfgV30List>();
  // The name differs from the known "1920x1080@60" only by its capital X, so the lookup has to be
  // case-sensitive for this to fail.
  expectLogged([&] { return dev().getXWTVWallCfgList_V30(v30.get()); }, 102,
               "XW Get TVWall List fail, szFormat : 1920X1080@60");
  ASSERT_EQ(v30->lstTVWallCfg.size(), 2u);
  EXPECT_EQ(v30->lstTVWallCfg.front().udwFormat, 255u);
  // Both walls are in the list, but turning names into codes stopped at the first unknown one, so
  // the second wall keeps 0 although its own name is known.
  EXPECT_EQ(v30->lstTVWallCfg.back().udwFormat, 0u);
  // The call failed and still handed out its walls, so they need releasing as after a success.
  release(*v30);
  auto fixed = std::make_unique<tagTALVEXXWTVWallCfgList>();
  expectLogged([&] { return dev().getXWTVWallCfgList(fixed.get()); }, 0,
               "XW Get TVWall List fail, astFormatSpec[0].szFormat");
  ASSERT_EQ(fixed->lstTVWallCfg.size(), 2u);
  EXPECT_EQ(fixed->lstTVWallCfg.front().udwFormat, 255u);
  // Unlike the V30 read, this one goes on past the unknown name, so the second wall gets its code
  // and only its bad screen entry is marked 255.
  EXPECT_EQ(fixed->lstTVWallCfg.back().udwFormat, 22u);
  EXPECT_EQ(fixed->lstTVWallCfg.back().astFormatSpec[0].udwFormat, 255u);
  auto one = std::make_unique<tagTALVEXXWTVWallCfg>();
  std::memset(one.get(), 0, sizeof *one);
  // Reading a single wall is stricter than the fixed list read: the same unknown name that gave 0
  // there is an error here.
  expectLogged([&] { return dev().getXWTVWallCfg(1, one.get()); }, 102,
               "XW Get TVWall CFG fail, szFormat : 1920X1080@60");
  // Cleared before each read, so that a value left by the previous one cannot satisfy the next
  // check.
  std::memset(one.get(), 0, sizeof *one);
  ASSERT_EQ(dev().getXWTVWallCfg(2, one.get()), 0);
  EXPECT_EQ(one->udwFormat, 22u);

  // The decoder refuses: the fixed readers ask the platform, which answers
  // numeric formats; the V30 readers do not.
  platform(R"("walls":[{"TVWallID":9,"Name":"platform","Format":13,"VideoOutInfosNums":0}])");
  // The refusal is tied to the decoder's path, so the platform, which is reached under /Manage/,
  // can still answer.
  knobs(R"("status":60005,"knobs_path":"/System/Displayer")");
  // Emptied so that the size check counts only what the next call adds.
  fixed->lstTVWallCfg.clear();
  ASSERT_EQ(dev().getXWTVWallCfgList(fixed.get()), 0);
  ASSERT_EQ(fixed->lstTVWallCfg.size(), 1u);
  EXPECT_EQ(fixed->lstTVWallCfg.front().udwID, 9u);
  EXPECT_EQ(fixed->lstTVWallCfg.front().udwFormat, 13u);
  std::memset(one.get(), 0, sizeof *one);
  ASSERT_EQ(dev().getXWTVWallCfg(9, one.get()), 0);
  EXPECT_STREQ(one->szName, "platform");
  // The V30 read passes the decoder's own error to the caller.
  EXPECT_EQ(dev().getXWTVWallCfgList_V30(v30.get()), 60005);
  knobs("");
  // A wall code the decoder's path cannot carry is refused before sending;
  // the platform gets the change by the wall's ID.
  std::memset(one.get(), 0, sizeof *one);
  // The platform finds the wall by this ID, so it has to be set even though the record also
  // carries a code.
  one->udwID = 9;
  one->szTVWallCode[0] = '\x01';
  one->udwFormat = 13;
  std::strcpy(one->szName, "renamed");
  uint32_t lastChange = 0;
  ASSERT_EQ(dev().modifyXWTVWallCfg(one.get(), &lastChange), 0);
  EXPECT_EQ(lastRequest().rfind("PUT /ZEZE/V1.0/Manage/TVWalls/9 ", 0), 0u);
  // A decoder with no walls is asked no further.
  knobs("");
  state(R"("walls":[])");
  fixed->lstTVWallCfg.clear();
  // Having no walls is a result of its own, 11. It is not treated like the refusal above and does
  // not lead to the platform.
  EXPECT_EQ(dev().getXWTVWallCfgList(fixed.get()), 11);
  EXPECT_TRUE(fixed->lstTVWallCfg.empty());
}

// A JSON array of `n` numbers from `first` on.
std::string codes(int n, int first) {
  std::string out = "[";
  // The comma goes before each number but the first: codes(3, 5) gives [5,6,7], and a count of
  // zero gives [].
  for (int i = 0; i < n; ++i) out += (i ? "," : "") + std::to_string(first + i);
  return out + "]";
}

// Every scalar member of a device's capability, spelt as this reply spells
// it, lands in its own field.
TEST_F(WallsV30, EveryDeviceCapabilityMemberIsRead) {
  using Cap = tagTALVEXXWCapability;
  // Pairs each JSON key with the field it must reach. Some keys deliberately differ from the field
  // names, such as "WindowCapabilitie" and "MaxPerScreenWindowArea", because the reply spells them
  // so.
  const std::pair<const char *, uint32_t Cap::*> numbers[] = {
      {"MaxTVWallsNum", &Cap::udwMaxTVWallsNum},
      {"MaxScenesNum", &Cap::udwMaxScenesNum},
      {"MaxRowNum", &Cap::udwMaxRowNum},
      {"MaxColumnNum", &Cap::udwMaxColumnNum},
      {"SuggestVideoFormat", &Cap::udwSuggestVideoFormat},
      {"SupportExVideoFormatNum", &Cap::udwSupportExVideoFormatNum},
      {"MaxWindowsNum", &Cap::udwMaxWindowsNum},
      {"MaxPerScreenWindowArea", &Cap::udwMaxPerScreenWindowAreas},
      {"MaxPerWindowPaneNum", &Cap::udwMaxPerWindowPaneNum},
      {"MinWindowWidth", &Cap::udwMinWindowWidth},
      {"MinWindowHeight", &Cap::udwMinWindowHeight},
      {"MaxBaseMapNum", &Cap::udwMaxBaseMapNum},
      {"MaxPerSceneBaseMapNum", &Cap::udwMaxPerSceneBaseMapNum},
      {"MaxBaseMapWidth", &Cap::udwMaxBaseMapWidth},
      {"MaxBaseMapHeight", &Cap::udwMaxBaseMapHeight},
      {"MaxPerSceneVirtualLEDNum", &Cap::udwMaxPerSceneVirtualLEDNum},
      {"MaxVirtualLEDRow", &Cap::udwMaxVirtualLEDRow},
      {"MaxVirtualLEDChar", &Cap::udwMaxVirtualLEDChars},
      {"MaxPerSceneRollingLEDNum", &Cap::udwMaxPerSceneRollingLEDNum},
      {"MaxVirtualLEDHeight", &Cap::udwMaxVirtualLEDHeight},
      {"MaxVirtualLEDGap", &Cap::udwMaxVirtualLEDGap},
      {"MaxStaticVirtualLEDChar", &Cap::udwMaxStaticVirtualLEDChars},
      {"WindowCapabilitie", &Cap::udwWindowCapabilities},
      {"PaneCapabilitie", &Cap::udwPaneCapabilities},
      {"WindowRoamingCapabilitie", &Cap::udwWindowRoamingCapabilities},
  };
  // These fields are bytes, not JSON booleans: a true in the reply has to arrive as 1.
  const std::pair<const char *, uint8_t Cap::*> flags[] = {
      {"IsSupportBacktoShow", &Cap::bIsSupportBacktoShow},
      {"IsSupportOverlay", &Cap::bIsSupportOverlay},
      {"IsSupportTopWindowSetTransparency", &Cap::bIsSupportTopWindowSetTransparency},
      {"SupportDecode", &Cap::bSupportDecode},
  };
  // The reply has to begin with a format list, because one without it ends in 204, as the test
  // below shows.
  std::string data = R"("SupportVideoFormatList":[14])";
  // The 25 numbers get 100 to 124 in table order, so two swapped fields cannot both match.
  uint32_t value = 100;
  for (const auto &[name, field] : numbers)
    data += ",\"" + std::string(name) + "\":" + std::to_string(value++);
  for (const auto &[name, field] : flags) data += ",\"" + std::string(name) + "\":true";
  sim_.config(R"({"family_state":{"display2":{"settings":{"/ZEZE/V1.0/Device/9/Displayer/)"
              R"(AduCapabilities":{)" +
              data + "}}}}}");
  tagTALVEXXWCapability cap{};
  ASSERT_EQ(dev().getXWCapByDevID(9, &cap), 0);
  // Starting again from 100 and walking the same table repeats the sequence used to build the
  // reply.
  value = 100;
  for (const auto &[name, field] : numbers) EXPECT_EQ(cap.*field, value++) << name;
  for (const auto &[name, field] : flags) EXPECT_EQ(cap.*field, 1) << name;
}

// One device's display capability: format codes as numbers, the lists cut
// to the record's room and to the reply's own counts, the keys of this reply.
TEST_F(WallsV30, CapabilityByDevice) {
  const std::string path = "/ZEZE/V1.0/Device/9/Displayer/AduCapabilities";
  // The simulated setting is stored under the full request path, so it answers only when the call
  // asks for exactly device 9.
  auto preset = [&](const std::string &members) {
    sim_.config(R"({"family_state":{"display2":{"settings":{")" + path + R"(":{)" + members +
                "}}}}}");
  };
  struct Case {
    const char *name;
    std::string reply;
    int rc;
    uint32_t formats;     // udwSupportVideoFormatsNum after the call
    uint32_t exNum;       // udwSupportExVideoFormatNum after the call
    uint32_t firstCodes;  // entry 0's udwFormatNum after the call
  } cases[] = {
      {"forty codes keep 32", R"("MaxTVWallsNum":4,"SupportVideoFormatList":)" + codes(40, 1), 0,
       32, 99, 99},
      {"the reply's own count cuts the list",
       R"("SupportVideoFormatList":[14],"SupportExVideoFormatNum":2,)"
       R"("SupportExVideoFormatList":[{"VideoOutID":5,"FormatNum":3,"FormatList":)" +
           codes(5, 20) + R"(},{"VideoOutID":6,"FormatNum":2},{},{}])",
       0, 1, 2, 3},
      {"no format list", R"("MaxTVWallsNum":4,"MaxWindowsNum":8)", 204, 99, 99, 99},
      // The entry's count is a peer's number: it never passes its 32 codes.
      {"a count without its codes keeps 32",
       R"("SupportVideoFormatList":[14],"SupportExVideoFormatNum":1,)"
       R"("SupportExVideoFormatList":[{"VideoOutID":5,"FormatNum":4000}])",
       0, 1, 1, 32},
  };
  // In the second case the reply has four entries but counts 2, so 2 are kept. Entry 0 has five
  // codes but counts 3, so 3 are kept. In the other cases a 99 means the call left that count
  // alone.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    preset(c.reply);
    tagTALVEXXWExVideoFormat ex[32] = {};
    // 99 is planted here and in the two counts below to tell "not written" apart from "written as
    // zero".
    ex[0].udwFormatNum = 99;
    tagTALVEXXWCapability cap{};
    cap.udwSupportVideoFormatsNum = 99;
    cap.udwSupportExVideoFormatNum = 99;
    cap.pstSupportExVideoFormatList = ex;
    cap.udwMaxWindowsNum = 7;
    cap.udwMaxWindowsNumPerScreen = 4242;  // not this reply's: kept
    EXPECT_EQ(dev().getXWCapByDevID(9, &cap), c.rc);
    EXPECT_EQ(lastRequest(), "GET " + path + " ");
    EXPECT_EQ(cap.udwSupportVideoFormatsNum, c.formats);
    EXPECT_EQ(cap.udwSupportExVideoFormatNum, c.exNum);
    EXPECT_EQ(ex[0].udwFormatNum, c.firstCodes);
    EXPECT_EQ(cap.udwMaxWindowsNumPerScreen, 4242u);
    EXPECT_EQ(cap.udwMaxWindowsNum, 7u);  // read after the lists, never reached or absent
  }
  // The second case in detail.
  preset(R"("SupportVideoFormatList":[14,2],"SupportExVideoFormatNum":2,)"
         R"("SupportExVideoFormatList":[{"VideoOutID":5,"FormatNum":3,"FormatList":)" +
         codes(5, 20) +
         R"(},{"VideoOutID":6,"FormatNum":2}],)"
         R"("MaxPerScreenWindowArea":6,"MaxVirtualLEDChar":40,"WindowCapabilitie":3,)"
         R"("SupportDecode":1,"SuggestVideoFormat":14,"MaxColumnNum":5)");
  tagTALVEXXWExVideoFormat ex[32] = {};
  tagTALVEXXWCapability cap{};
  cap.pstSupportExVideoFormatList = ex;
  ASSERT_EQ(dev().getXWCapByDevID(9, &cap), 0);
  EXPECT_EQ(cap.audwSupportVideoFormats[0], 14u);
  EXPECT_EQ(cap.audwSupportVideoFormats[1], 2u);
  EXPECT_EQ(cap.udwSuggestVideoFormat, 14u);
  EXPECT_EQ(cap.udwMaxColumnNum, 5u);
  EXPECT_EQ(ex[0].udwVideoOutID, 5u);
  EXPECT_EQ(ex[0].audwFormatList[0], 20u);
  // "FormatNum" is 3, so of the codes 20 to 24 only 20, 21 and 22 are copied, and the fourth slot
  // stays at zero.
  EXPECT_EQ(ex[0].audwFormatList[2], 22u);
  EXPECT_EQ(ex[0].audwFormatList[3], 0u);
  EXPECT_EQ(ex[1].udwVideoOutID, 6u);
  // This entry has no code list, yet its count is kept, so a count alone does not prove that codes
  // were received.
  EXPECT_EQ(ex[1].udwFormatNum, 2u);
  EXPECT_EQ(cap.udwMaxPerScreenWindowAreas, 6u);
  EXPECT_EQ(cap.udwMaxVirtualLEDChars, 40u);
  EXPECT_EQ(cap.udwWindowCapabilities, 3u);
  // Here the flag arrives as the number 1, in the previous test as true. Both must read as 1.
  EXPECT_EQ(cap.bSupportDecode, 1);
  // Extended formats with nowhere to go: 105.
  cap.pstSupportExVideoFormatList = nullptr;
  // The reply still holds two extended entries, so the missing array is an error and not an empty
  // result.
  EXPECT_EQ(dev().getXWCapByDevID(9, &cap), 105);
  EXPECT_EQ(dev().getXWCapByDevID(9, nullptr), 102);
  knobs(R"("status":60005)");
  // The last good read left 5 here. Another value shows that a failed call does not touch the
  // record.
  cap.udwMaxColumnNum = 1;
  expectLogged([&] { return dev().getXWCapByDevID(9, &cap); }, 60005,
               "(getXWCapByDevID) operation fail, retcode : 60005");
  EXPECT_EQ(cap.udwMaxColumnNum, 1u);
}

TEST_F(WallsV30, UnknownFormatCodesSendNothing) {
  // Compared with the count at the end, this proves that every refusal in the test happened before
  // anything was sent.
  const size_t before = sim_.requestCount();
  auto wall = std::make_unique<tagTALVEXXWTVWallCfg>();
  std::memset(wall.get(), 0, sizeof *wall);
  wall->udwFormat = 14;
  // The third entry holds code 0, but the check stops at the second, so only index 1 is logged.
  wall->udwFormatSpecNum = 3;
  wall->astFormatSpec[0].udwFormat = 2;
  wall->astFormatSpec[1].udwFormat = 7;
  uint32_t lastChange = 0;
  expectLogged([&] { return dev().createXWTVWallCfg(wall.get(), &lastChange); }, 102,
               "XW Create TVWall CFG fail, astFormatSpec[1].udwFormat : 7");
  // Names written before the failure stay in the record: entry 0 was already translated when entry
  // 1 was refused.
  EXPECT_STREQ(wall->astFormatSpec[0].szFormat, "1280x720@24");
  // Entry 1 still holds the unknown code 7, so the log line also shows that the wall's own format
  // is checked before its screens.
  wall->udwFormat = 9;
  expectLogged([&] { return dev().modifyXWTVWallCfg(wall.get(), &lastChange); }, 102,
               "XW Modify TVWall CFG fail, udwFormat : 9, userID ");
  // 255 is what the list reads leave for an unknown name, so a record read that way cannot be
  // written back unchanged.
  tagTALVEXXWFormatSpec specs[1] = {{1, 255, {}}};
  tagTALVEXXWTVWallCfgV30 v30{};
  v30.udwFormat = 14;
  v30.udwFormatSpecNum = 1;
  v30.astFormatSpec = specs;
  expectLogged([&] { return dev().createXWTVWallCfg_V30(&v30, &lastChange); }, 102,
               "XW Create TVWall CFG fail, astFormatSpec[0].udwFormat : 255");
  // A zeroed record is not a valid one either: 0 is no format code.
  v30.udwFormat = 0;
  expectLogged([&] { return dev().modifyXWTVWallCfg_V30(&v30, &lastChange); }, 102,
               "XW Modify TVWall CFG fail, udwFormat : 0, userID ");
  // Counts whose arrays are missing, and codes a path cannot carry.
  v30.udwFormat = 14;
  v30.astFormatSpec = nullptr;
  EXPECT_EQ(dev().createXWTVWallCfg_V30(&v30, &lastChange), 102);
  // With the count at zero the missing array no longer matters, so the next two refusals come from
  // the tab in the wall code.
  v30.udwFormatSpecNum = 0;
  std::strcpy(v30.szTVWallCode, "a\tb");
  EXPECT_EQ(dev().modifyXWTVWallCfg_V30(&v30, &lastChange), 102);
  EXPECT_EQ(dev().getXWTVWallCfg_V30(1, &v30), 102);
  EXPECT_EQ(sim_.requestCount(), before);
}

}  // namespace
}  // namespace ns_RirIRE
