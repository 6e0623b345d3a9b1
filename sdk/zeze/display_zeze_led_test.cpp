// An LED wall's inputs, picture and calibration through the ZEZE device's
// slots against the simulated decoder: what each operation sends, what it
// reads back, the bounds of the input lists, the calibration files both ways
// and the codes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "sdk/records/talvex_video_wall_device_records.h"
#include "sdk/zeze/display_zeze_device_test_support.h"

namespace ns_RirIRE {
namespace {

// Runs LED-wall operations through dev() against a simulated decoder and checks the request that
// arrives, the records filled from the reply and the return code. The tests set the simulator's
// answers with state() and knobs(), then look at what it received through lastRequest(), stateOf()
// and probe_. Most cases are table rows holding lambdas over the test's local records, run in a
// loop, so a row sees the values left by the rows before it. Out-values are given recognisable
// starting values, which tells a field that was written from one that was left alone.
const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

// As an output or card selector this leaves the parameter out of the query. Zero does not: output
// 0 with card 5 is sent as ?VideoOutID=0&ReceiveCardID=5.
constexpr uint32_t kNone = TALVEX_XW_SELECTOR_NONE;
// Used both to build expected request paths and to key the simulator's settings, so the two must
// keep the same prefix.
const std::string kD = "/ZEZE/V1.0/System/Displayer";

// Adds file helpers to the device fixture, for the tests that compare what was uploaded with what
// comes back.
class LedSettings : public zeze_test::DisplayDeviceTest {
 protected:
  // The process id keeps test processes that run side by side off each other's files. Within one
  // process the same name gives the same path again.
  std::string scratch(const char *name) {
    return ::testing::TempDir() + "/" + std::to_string(::getpid()) + "-" + name;
  }
  // The stream is a temporary, so it is flushed and closed at the end of the statement and the
  // next line can already read the file. Existing content is replaced.
  static void writeFile(const std::string &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Binary mode keeps the bytes exactly as stored. A file that can't be opened reads as an empty
  // string.
  static std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // SHA-256 of a file as coreutils computes it: the reference the
  // simulator's hash of an upload is compared with.
  static std::string sha256Of(const std::string &path) {
    // The quotes keep a path with blanks in one shell argument.
    FILE *p = ::popen(("sha256sum '" + path + "'").c_str(), "r");
    if (p == nullptr) return "";
    // A SHA-256 digest is 64 hex digits and sha256sum prints it before the file name, so reading
    // 64 characters takes the digest alone.
    char hex[65] = {};
    const size_t n = std::fread(hex, 1, 64, p);
    ::pclose(p);
    return std::string(hex, n);
  }
};

// Compares whole requests, written as method, path and body separated by blanks, so a changed
// member order fails as well as a wrong value. A request without a body ends in the blank.
TEST_F(LedSettings, RequestsAndBodies) {
  // The initialisers follow the record's field order, not the body's: 3 becomes VideoInputID and 2
  // becomes ImageInMode. Differing numbers make swapped fields visible.
  tagTALVEXXWImageInModeInfo mode{3, 2, {1920, 1080}, 25};
  tagTALVEXXWLEDImageCfg image{10, 20, 1, 90};
  tagTALVEXXWScrnBrightGradualCfg gradual{1, 0, {5, 6}, {7, 8}};
  // Both records carry colour 255 and differ in the type alone, which shows that PureColor is sent
  // for type 1 and left out for type 0.
  tagTALVEXXWScreenDisMode pure{1, 255}, normal{0, 255};
  tagTALVEXXWPointCalCfg point{2, 4};
  tagTALVEXXWLastChangeInfo change{};
  tagTALVEXXWSeamInfo seams[2] = {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}};
  // A null array is accepted with a count of 0 and sent as an empty list. The same null with a
  // count of 3 is refused in RefusedBeforeSending.
  tagTALVEXXWSeamInfoList seamList{2, seams}, noSeams{0, nullptr};
  tagTALVEXXWSeamCalRefLine line{true, 11, 12};
  tagTALVEXXWSeamCalSelected area{1, 2, 3, 4};
  uint32_t lastChange = 0;
  // The call is stored and not made while the table is built, so that each request can be looked
  // at right after its own call.
  struct Op {
    const char *name;
    std::function<int()> call;
    std::string request;
  };
  const std::string led = kD + "/LED";
  const Op ops[] = {
      {"modifyXWChlImgInModeCfg", [&] { return dev().modifyXWChlImgInModeCfg(&mode); },
       "PUT " + kD +
           R"(/Input/3/ImageInMode {"VideoInputID":3,"ImageInMode":2,)"
           R"("SpecialResolution":{"Width":1920,"Height":1080},"FrameRate":25})"},
      {"setXWLEDImageCfg", [&] { return dev().setXWLEDImageCfg(&image); },
       "PUT " + led + R"(/Image {"Contrast":10,"Saturation":20,"ColorMode":1,"Brightness":90})"},
      {"setLEDBoardType", [&] { return dev().setLEDBoardType(6); },
       "PUT " + led + R"(/BoardType {"Type":6})"},
      {"commitLEDCfg", [&] { return dev().commitLEDCfg(2); },
       "PUT " + led + R"(/Commit {"Type":2})"},
      {"setScrnBrightGradualCfg", [&] { return dev().setScrnBrightGradualCfg(&gradual); },
       "PUT " + led +
           R"(/ScreenBrightenGradual {"Enabled":1,"Mode":0,"Manual":{"LightUpTimeStep":5,)"
           R"("LightUpStep":6},"Intelligent":{"Region":7,"PowerOffDuration":8}})"},
      {"setScreenDisMode pure", [&] { return dev().setScreenDisMode(&pure); },
       "PUT " + led + R"(/OutPutVideoType {"Type":1,"PureColor":{"Color":255}})"},
      {"setScreenDisMode normal", [&] { return dev().setScreenDisMode(&normal); },
       "PUT " + led + R"(/OutPutVideoType {"Type":0})"},
      {"setCurSceneSessionMode", [&] { return dev().setCurSceneSessionMode(4, 1, &lastChange); },
       "PUT " + kD + R"(/TVWalls/4/CurrentScene/SessionMode {"SessionMode":1})"},
      {"setXWPointCalStatus", [&] { return dev().setXWPointCalStatus(3); },
       "PUT " + led + R"(/PointCalibration/Status {"Status":3})"},
      {"setPointCalCfg", [&] { return dev().setPointCalCfg(&point); },
       "PUT " + led + R"(/PointCalibration/Config {"Enabled":2,"Type":4})"},
      {"setXWSeamCalEnabled", [&] { return dev().setXWSeamCalEnabled(false, &change); },
       "PUT " + led + R"(/SeamCalibration/Enabled {"Enabled":0})"},
      {"setXWSeamCalDisplayMode", [&] { return dev().setXWSeamCalDisplayMode(2); },
       "PUT " + led + R"(/SeamCalibration/DisplayMode {"DisplayMode":2})"},
      {"setXWSeamCal", [&] { return dev().setXWSeamCal(&seamList); },
       "PUT " + led +
           R"(/SeamCalibration {"Num":2,"SeamInfoList":[{"StartX":1,"StartY":2,"EndX":3,)"
           R"("EndY":4,"SeamRatio":5},{"StartX":6,"StartY":7,"EndX":8,"EndY":9,"SeamRatio":10}]})"},
      {"setXWSeamCal empty", [&] { return dev().setXWSeamCal(&noSeams); },
       "PUT " + led + R"(/SeamCalibration {"Num":0,"SeamInfoList":[]})"},
      {"resetSeamCal", [&] { return dev().resetSeamCal(); },
       "PUT " + led + "/SeamCalibration/Reset "},
      {"commitSeamCal", [&] { return dev().commitSeamCal(); },
       "PUT " + led + "/SeamCalibration/Commit "},
      {"setXWSeamCalRefLine", [&] { return dev().setXWSeamCalRefLine(&line); },
       "PUT " + led + R"(/SeamCalibration/ReferenceLine {"Enabled":1,"X":11,"Y":12})"},
      {"setXWSeamCalSelected", [&] { return dev().setXWSeamCalSelected(&area); },
       "PUT " + led + R"(/SeamCalibration/Selected {"StartX":1,"StartY":2,"EndX":3,"EndY":4})"},
  };
  // Row order matters for the check after the loop: the reset row must run before the commit row
  // to give the expected order of "commits".
  for (const Op &op : ops) {
    SCOPED_TRACE(op.name);
    EXPECT_EQ(op.call(), 0);
    EXPECT_EQ(lastRequest(), op.request);
  }
  // Bare PUTs really carry no body.
  EXPECT_EQ(stateOf("commits"),
            R"([")" + led + R"(/SeamCalibration/Reset",")" + led + R"(/SeamCalibration/Commit"])");
  // Both counters started at 0, so these values can only have come from the replies.
  EXPECT_GT(lastChange, 500u);
  EXPECT_EQ(change.udwID, 1u);
  EXPECT_GT(change.udwLastChange, 500u);
  // Every failure comes back unchanged, with the operation's line, and
  // leaves the out-values alone.
  knobs(R"("status":60005)");
  // 77 and {5, 6} lie outside what a successful reply gave above, so any write on the failure path
  // would show.
  lastChange = 77;
  change = {5, 6};
  expectLogged([&] { return dev().setCurSceneSessionMode(4, 1, &lastChange); }, 60005,
               "(setCurSceneSessionMode) operation fail, retcode : 60005");
  expectLogged([&] { return dev().setXWSeamCalEnabled(true, &change); }, 60005,
               "(setXWSeamCalEnabled) operation fail, retcode : 60005");
  EXPECT_EQ(lastChange, 77u);
  EXPECT_EQ(change.udwID, 5u);
  EXPECT_EQ(change.udwLastChange, 6u);
}

// Sets a value and reads it back through the matching getter first, then feeds the getters replies
// of unusual shape.
TEST_F(LedSettings, ReadsBack) {
  tagTALVEXXWLEDImageCfg image{10, 20, 1, 90}, imageBack{};
  ASSERT_EQ(dev().setXWLEDImageCfg(&image), 0);
  ASSERT_EQ(dev().getXWLEDImageCfg(&imageBack), 0);
  // The comparison covers every byte. The target starts as zeros and no value set is zero, so a
  // field the getter skipped would differ.
  EXPECT_EQ(std::memcmp(&image, &imageBack, sizeof image), 0);
  tagTALVEXXWScrnBrightGradualCfg gradual{1, 2, {5, 6}, {7, 8}}, gradualBack{};
  ASSERT_EQ(dev().setScrnBrightGradualCfg(&gradual), 0);
  ASSERT_EQ(dev().getScrnBrightGradualCfg(&gradualBack), 0);
  EXPECT_EQ(std::memcmp(&gradual, &gradualBack, sizeof gradual), 0);
  tagTALVEXXWPointCalCfg point{2, 4}, pointBack{};
  ASSERT_EQ(dev().setPointCalCfg(&point), 0);
  ASSERT_EQ(dev().getPointCalCfg(&pointBack), 0);
  EXPECT_EQ(pointBack.udwEnabled, 2u);
  EXPECT_EQ(pointBack.udwType, 4u);
  // One variable serves three getters. The values 9, 3 and 6 differ, so a getter that wrote
  // nothing would leave the previous number and fail.
  uint32_t value = 0;
  ASSERT_EQ(dev().setXWPointCalStatus(9), 0);
  ASSERT_EQ(dev().getXWPointCalStatus(&value), 0);
  EXPECT_EQ(value, 9u);
  ASSERT_EQ(dev().setXWSeamCalDisplayMode(3), 0);
  ASSERT_EQ(dev().getXWSeamCalDisplayMode(&value), 0);
  EXPECT_EQ(value, 3u);
  bool on = false;
  tagTALVEXXWLastChangeInfo change{};
  ASSERT_EQ(dev().setXWSeamCalEnabled(true, &change), 0);
  ASSERT_EQ(dev().getXWSeamCalEnabled(&on), 0);
  EXPECT_TRUE(on);
  ASSERT_EQ(dev().setLEDBoardType(6), 0);
  ASSERT_EQ(dev().getLEDBoardType(&value), 0);
  EXPECT_EQ(value, 6u);
  // Replies of other shapes: any nonzero number is on; the board type under
  // the member with the trailing blank; members missing leave the fields.
  struct Read {
    // The settings text starts with a quote and a path without the common prefix, which the loop
    // inserts. A failed ASSERT inside a check leaves only that lambda, and the loop goes on with
    // the next row.
    const char *name, *settings;
    std::function<void()> check;
  };
  tagTALVEXXWTaskProgressStatus progress{1, 2};
  const Read reads[] = {
      {"enabled 5", R"("/LED/SeamCalibration/Enabled":{"Enabled":5})",
       [&] {
         // The flag is still true from the checks above, so it is cleared to make the reply prove
         // itself.
         on = false;
         ASSERT_EQ(dev().getXWSeamCalEnabled(&on), 0);
         EXPECT_TRUE(on);
       }},
      {"board type with a blank", R"("/LED/BoardType":{"Type ":7})",
       [&] {
         ASSERT_EQ(dev().getLEDBoardType(&value), 0);
         EXPECT_EQ(value, 7u);
       }},
      {"no display mode", R"("/LED/SeamCalibration/DisplayMode":{})",
       [&] {
         value = 44;
         ASSERT_EQ(dev().getXWSeamCalDisplayMode(&value), 0);
         EXPECT_EQ(value, 44u);
       }},
      {"gradual without objects", R"("/LED/ScreenBrightenGradual":{"Enabled":0,"Mode":1})",
       [&] {
         // The nines mark all fields: the two members present in the reply must replace theirs,
         // and the absent objects must leave theirs at 9.
         gradualBack = {9, 9, {9, 9}, {9, 9}};
         ASSERT_EQ(dev().getScrnBrightGradualCfg(&gradualBack), 0);
         EXPECT_EQ(gradualBack.udwEnabled, 0u);
         EXPECT_EQ(gradualBack.udwMode, 1u);
         EXPECT_EQ(gradualBack.stManual.udwLightUpStep, 9u);
         EXPECT_EQ(gradualBack.stIntelligent.udwRegion, 9u);
       }},
      {"progress", R"("/ProgressStatus":{"Status":3,"Percent":70})",
       [&] {
         ASSERT_EQ(dev().getTaskProgressStatus(2, &progress), 0);
         EXPECT_EQ(lastRequest(), "GET " + kD + "/ProgressStatus?Type=2 ");
         EXPECT_EQ(progress.udwStatus, 3u);
         EXPECT_EQ(progress.udwPercent, 70u);
       }},
  };
  for (const Read &r : reads) {
    SCOPED_TRACE(r.name);
    std::string settings = r.settings;
    // Position 1 is just behind the opening quote, so "/LED/BoardType" becomes
    // "/ZEZE/V1.0/System/Displayer/LED/BoardType".
    settings.insert(1, kD);
    state(R"("settings":{)" + settings + "}");
    r.check();
  }
}

// Covers two kinds of list: one with a fixed array inside the record, and one pointing at an array
// whose room the caller states.
TEST_F(LedSettings, InputListsStayInTheirArrays) {
  // Widths count up from 100, so each item can be told by its width as well as its ID.
  std::string items;
  for (int i = 0; i < 20; ++i) {
    items += std::string(i ? "," : "") + R"({"VideoInputID":)" + std::to_string(i) +
             R"(,"ImageInMode":1,"SpecialResolution":{"Width":)" + std::to_string(100 + i) +
             R"(,"Height":2},"FrameRate":30})";
  }
  auto modes = std::make_unique<tagTALVEXXWImageInModeInfoList>();
  // The count reported and the number of items stored are expected separately, because they differ
  // when the reply's Num does not match its array or the array is longer than the record's.
  struct Case {
    const char *name;
    std::string reply;
    uint32_t num, filled;
  } cases[] = {
      {"twenty", R"({"Num":20,"ImageInModeInfoList":[)" + items + "]}", 20, 16},
      {"three of two", R"({"Num":3,"ImageInModeInfoList":[{"VideoInputID":1},{"VideoInputID":2}]})",
       3, 2},
      {"no array", R"({"Num":4})", 4, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Untouched IDs then read 0xeeeeeeee, a value none of the items carries.
    std::memset(modes.get(), 0xee, sizeof *modes);
    state(R"("settings":{")" + kD + R"(/Input/ImageInMode":)" + c.reply + "}");
    ASSERT_EQ(dev().getXWChlImgInModeCfg(modes.get()), 0);
    // The reply's Num is passed on as it is: 20 with sixteen items stored, or 4 with none. It is
    // therefore no bound for walking the array.
    EXPECT_EQ(modes->udwNum, c.num);
    for (uint32_t i = 0; i < TALVEX_XW_IMAGE_IN_MODE_MAX; ++i) {
      // Compares two truth values, so it fails both for an item that was not stored and for one
      // written beyond the expected end.
      EXPECT_EQ(modes->astImageInModeInfoList[i].udwVideoInputID == 0xeeeeeeeeu, i >= c.filled)
          << i;
    }
  }
  // An item without "SpecialResolution" keeps the caller's.
  EXPECT_EQ(modes->astImageInModeInfoList[1].stSpecialResolution.udwWidth, 0xeeeeeeeeu);
  state(R"("settings":{")" + kD + R"(/Input/ImageInMode":{"Num":20,"ImageInModeInfoList":[)" +
        items + "]}}");
  ASSERT_EQ(dev().getXWChlImgInModeCfg(modes.get()), 0);
  // Index 15 is the last item stored, and its width is 100 + 15 = 115.
  EXPECT_EQ(modes->astImageInModeInfoList[15].stSpecialResolution.udwWidth, 115u);
  EXPECT_EQ(modes->astImageInModeInfoList[15].udwFrameRate, 30u);

  // Capabilities: the count on entry is the room of the caller's array.
  const std::string caps =
      R"({"VideoInNum":4,"VideoInCapInfoList":[{"VideoInID":1,"MaxWidth":3840,"MaxHeight":2160,)"
      R"("MaxDataBandwidth":9},{"VideoInID":2},{"VideoInID":3},{"VideoInID":4}]})";
  state(R"("settings":{")" + kD + R"(/Inputs/Capabilities":)" + caps + "}");
  // The third element is a guard: the list announces room for two, so its 99 must survive a reply
  // with four inputs.
  tagTALVEXXWVideoInCapInfo room[3] = {};
  room[2].udwVideoInID = 99;
  tagTALVEXXWVideoInCapList list{2, room};
  ASSERT_EQ(dev().getXWInputChlsCap(&list), 0);
  // On return the count is the device's 4, not the 2 elements written. Before the list is used
  // again, the count must be set back to the real room.
  EXPECT_EQ(list.udwVideoInNum, 4u);
  EXPECT_EQ(room[0].udwMaxWidth, 3840u);
  EXPECT_EQ(room[0].udwMaxDataBandwidth, 9u);
  EXPECT_EQ(room[1].udwVideoInID, 2u);
  EXPECT_EQ(room[2].udwVideoInID, 99u);
  // With a null array only the count is delivered, which lets a caller learn how much room is
  // needed.
  tagTALVEXXWVideoInCapList none{4, nullptr};
  ASSERT_EQ(dev().getXWInputChlsCap(&none), 0);
  EXPECT_EQ(none.udwVideoInNum, 4u);
}

// Uploads a file, compares its hash at the simulator, downloads it from the same address and
// compares the bytes, for each combination of selectors in the table.
TEST_F(LedSettings, CalibrationFilesBothWays) {
  const std::string bright = kD + "/LED/PointCalibration/BrightFile";
  const std::string chroma = kD + "/LED/PointCalibration/ChromaFile";
  const std::string param = kD + "/ScreenParamFile";
  std::string bytes;
  // Since 7 is odd, the pattern runs through all 256 byte values before repeating, zero bytes and
  // line ends included, so text handling on the way would be noticed. The length is 273 full
  // rounds and 112 bytes.
  for (int i = 0; i < 70000; ++i) bytes += static_cast<char>(i * 7 % 256);
  const std::string local = scratch("calibration.bin");
  writeFile(local, bytes);
  struct File {
    const char *name;
    std::function<int(const char *)> up, down;
    std::string address;
  } files[] = {
      {"bright, whole wall",
       [&](const char *f) { return dev().setXWPointCalBrightFile(f, kNone, kNone); },
       [&](const char *f) { return dev().getXWPointCalBrightFile(f, kNone, kNone); }, bright},
      {"bright, output 2",
       [&](const char *f) { return dev().setXWPointCalBrightFile(f, 2, kNone); },
       [&](const char *f) { return dev().getXWPointCalBrightFile(f, 2, kNone); },
       bright + "?VideoOutID=2"},
      {"bright, card 5", [&](const char *f) { return dev().setXWPointCalBrightFile(f, kNone, 5); },
       [&](const char *f) { return dev().getXWPointCalBrightFile(f, kNone, 5); },
       bright + "?ReceiveCardID=5"},
      {"chroma, output 0 card 5",
       [&](const char *f) { return dev().setPointCalChromaFile(f, 0, 5); },
       [&](const char *f) { return dev().getPointCalChromaFile(f, 0, 5); },
       chroma + "?VideoOutID=0&ReceiveCardID=5"},
      {"screen parameters", [&](const char *f) { return dev().setXWScreenParmFile(f); },
       [&](const char *f) { return dev().getXWScreenParmFile(f); }, param},
  };
  const std::string back = scratch("back.bin");
  for (const File &f : files) {
    SCOPED_TRACE(f.name);
    // Without this the copy left by the previous row could pass the content and permission checks.
    std::remove(back.c_str());
    ASSERT_EQ(f.up(local.c_str()), 0);
    zeze_test::Seen seen;
    // Method and target are compared on their own here, and the content is checked through its
    // hash.
    probe_.last(seen);
    EXPECT_EQ(seen.method + " " + seen.target, "POST " + f.address);
    // The address and hash are matched as one pair, so a hash recorded for another selector
    // doesn't count.
    EXPECT_NE(stateOf("hashes").find("\"" + f.address + "\":\"" + sha256Of(local) + "\""),
              std::string::npos);
    ASSERT_EQ(f.down(back.c_str()), 0);
    EXPECT_EQ(lastRequest(), "GET " + f.address + " ");
    EXPECT_EQ(sha256Of(back), sha256Of(local));
    EXPECT_EQ(readFile(back), bytes);
    struct stat st {};
    ASSERT_EQ(::stat(back.c_str(), &st), 0);
    // The mask drops the file type bits. 0600 means that only the owner can read or write the
    // downloaded file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
  // A failed download leaves the caller's file as it was: an error page, a
  // body over the cap, a missing file.
  writeFile(back, "kept");
  // The exact code is left open here. What matters is that the call fails and the existing content
  // has not been cut or replaced.
  for (const char *answer : {"404", "oversize"}) {
    SCOPED_TRACE(answer);
    state(std::string(R"("file_answer":")") + answer + "\"");
    EXPECT_NE(dev().getXWScreenParmFile(back.c_str()), 0);
    EXPECT_EQ(readFile(back), "kept");
  }
  // File answers are set to "ok" while no file is stored, so the failure comes from the missing
  // file.
  state(R"("file_answer":"ok","files":{})");
  EXPECT_NE(dev().getPointCalChromaFile(back.c_str(), 1, 1), 0);
  EXPECT_EQ(readFile(back), "kept");
  // An upload answered without "Data" is a failure.
  state(R"("file_answer":"nodata")");
  EXPECT_EQ(dev().setXWScreenParmFile(local.c_str()), 202);
  std::remove(local.c_str());
  std::remove(back.c_str());
}

// Bad arguments must give 102 without any traffic, which the request counts before and after
// confirm.
TEST_F(LedSettings, RefusedBeforeSending) {
  const size_t before = sim_.requestCount();
  tagTALVEXXWSeamInfoList countOnly{3, nullptr};
  expectLogged([&] { return dev().setXWSeamCal(&countOnly); }, 102,
               "Invalid param, pstSeamInfoList is NULL");
  EXPECT_EQ(dev().setXWSeamCal(nullptr), 102);
  EXPECT_EQ(dev().getXWChlImgInModeCfg(nullptr), 102);
  EXPECT_EQ(dev().getXWInputChlsCap(nullptr), 102);
  EXPECT_EQ(dev().getLEDBoardType(nullptr), 102);
  EXPECT_EQ(dev().getXWSeamCalEnabled(nullptr), 102);
  // The setters need their out-value too, and refuse a null one before sending, so the device's
  // setting is not changed by a call that reports 102.
  EXPECT_EQ(dev().setXWSeamCalEnabled(true, nullptr), 102);
  EXPECT_EQ(dev().setCurSceneSessionMode(1, 1, nullptr), 102);
  EXPECT_EQ(dev().getTaskProgressStatus(1, nullptr), 102);
  // The cast gives both list elements the type const char *, as nullptr and a literal have no
  // common type to deduce here.
  for (const char *file : {static_cast<const char *>(nullptr), ""}) {
    EXPECT_EQ(dev().setXWScreenParmFile(file), 102);
    EXPECT_EQ(dev().getXWScreenParmFile(file), 102);
    EXPECT_EQ(dev().setXWPointCalBrightFile(file, 1, 1), 102);
    EXPECT_EQ(dev().getPointCalChromaFile(file, 1, 1), 102);
  }
  EXPECT_EQ(sim_.requestCount(), before);
}

}  // namespace
}  // namespace ns_RirIRE
