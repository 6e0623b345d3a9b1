/*
 * Checks what a recordings pane shows: the protocol switch offer, the error texts, the covers and
 * marks, the loading label and the stream title. The pane cases start from a healthy playing pane
 * and change a few inputs at a time, because the rules are applied in sequence and a later one can
 * replace an earlier one's text. The expected strings are Chinese, so these tests depend on the
 * localizer and the code tables answering in that language.
 */
#include "app/playback/zq_recordings_screen_status.h"

#include <gtest/gtest.h>

namespace {

using namespace zq_playback;

using Choice = std::optional<std::string>;

TEST(RecordingsScreenStatus, OnlyACameraOnTheOlderProtocolIsOfferedTheSwitch) {
  struct Case {
    const char *what;
    int32_t dvrType;
    const char *sdkType;
    Choice local, cloud;
    int32_t code;
    bool offered;
  };
  // An explicit "SDK2" is offered the switch whatever the error, while "Default" needs a running
  // SDK2 kind and a code other than 101200. A LAN choice that doesn't qualify does not settle the
  // matter: with LAN "SDK3" the cloud record is still asked. Code 5 merely stands for some other
  // error.
  const Case cases[] = {
      {"recorder choosing SDK2", 1, "SDK2", "SDK2", std::nullopt, 5, false},
      {"platform", 2, "SDK2", std::nullopt, "SDK2", 5, false},
      {"LAN SDK2, no error", 0, "SDK3", "SDK2", std::nullopt, 0, true},
      {"LAN SDK2 not logged in", 0, "SDK2", "SDK2", std::nullopt, 101200, true},
      {"LAN Default on SDK2", 0, "SDK2", "Default", std::nullopt, 5, true},
      {"LAN Default on SDK2 not logged in", 0, "SDK2", "Default", std::nullopt, 101200, false},
      {"LAN Default on SDK3", 0, "SDK3", "Default", std::nullopt, 5, false},
      {"LAN SDK3", 0, "SDK2", "SDK3", std::nullopt, 5, false},
      {"LAN SDK3, cloud SDK2", 0, "SDK3", "SDK3", "SDK2", 5, true},
      {"cloud SDK2", 0, "SDK3", std::nullopt, "SDK2", 101200, true},
      {"cloud Default on SDK2", 0, "SDK2", std::nullopt, "Default", 5, true},
      {"cloud Default on SDK2 not logged in", 0, "SDK2", std::nullopt, "Default", 101200, false},
      {"cloud Default on SDK3", 0, "SDK3", std::nullopt, "Default", 5, false},
      {"cloud SDK3", 0, "SDK2", std::nullopt, "SDK3", 5, false},
      {"no record", 0, "SDK2", std::nullopt, std::nullopt, 5, false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(zqRecordOffersProtocolSwitch({c.dvrType, c.sdkType, c.local, c.cloud}, c.code),
              c.offered)
        << c.what;
}

TEST(RecordingsScreenStatus, ErrorTextsByCodeAndPath) {
  struct Case {
    int32_t code, dvrType;
    const char *sdkType;
    const char *text;
  };
  // 253 is answered before a code table is picked, so the device kind makes no difference to it.
  // For the rest, a platform (2) reads table 1 even when its kind is "SDK2", which is also how the
  // last row gets the replay wording.
  const Case cases[] = {
      {253, 0, "SDK2", "查询失败！"},
      {253, 2, "VMSSDK", "查询失败！"},
      {105, 0, "SDK2", "用户无权限(105)"},  // the older SDK's table
      {101200, 0, "SDK3", "用户不在线(101200)"},
      {101200, 2, "SDK2", "用户不在线(101200)"},  // a platform reads the newer table
      {-3, 0, "SDK3", "未知错误(-3)"},
      // No replay stream left: a playback's words, not the live stream's.
      {2004, 1, "SDK3", "回放能力超出限制(2004)，请稍后再试"},
      {2004, 2, "SDK2", "回放能力超出限制(2004)，请稍后再试"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(zqRecordErrorText(c.code, c.dvrType, c.sdkType), c.text) << c.code;
  EXPECT_EQ(zqRecordErrorCodeType(0, "SDK2"), 0u);
  EXPECT_EQ(zqRecordErrorCodeType(1, "SDK3"), 1u);
  EXPECT_EQ(zqRecordErrorCodeType(2, "SDK2"), 1u);
}

// A channel of a logged-in device, online, on Wi-Fi, with a recording.
ZQRecordPaneStatusInput playing() {
  // The network, the recording and the absence of an error come from the struct's defaults, so
  // changing those defaults would change what every case below starts from.
  ZQRecordPaneStatusInput in;
  in.hasChannel = true;
  in.hasDevice = true;
  in.sdkType = "SDK3";
  in.deviceLoggedIn = true;
  in.online = true;
  return in;
}

TEST(RecordingsScreenStatus, EachPaneStateShowsItsCoverAndText) {
  struct Case {
    const char *what;
    // Stored by value, so a block can go on changing its `in` after a push without touching the
    // cases already listed.
    ZQRecordPaneStatusInput in;
    bool error, loading, button, offline, drops;
    // The two texts differ only where the channel is offline and not a demo channel: there the
    // label is emptied and the error text stays.
    const char *errorText, *label;
  };
  std::vector<Case> cases;
  cases.push_back({"playing", playing(), false, true, false, false, false, "", ""});
  {
    ZQRecordPaneStatusInput in = playing();
    in.lastErrorCode = 253;
    cases.push_back(
        {"query failed", in, true, false, false, false, false, "查询失败！", "查询失败！"});
  }
  {
    ZQRecordPaneStatusInput in = playing();
    in.hasVideoFile = false;
    cases.push_back({"no recording", in, true, false, false, false, false, "该时间点没有录像",
                     "该时间点没有录像"});
    // The recording is still missing here, but 105 on an SDK2 device explains why, so the refusal
    // replaces the "no recording" text.
    in.sdkType = "SDK2";
    in.lastErrorCode = 105;
    cases.push_back({"no right on SDK2", in, true, false, false, false, false, "用户无权限(105)",
                     "用户无权限(105)"});
    // An offered switch also holds back the "no recording" text, so the device's own code 2287
    // stays readable beside the button.
    in.switchOffered = true;
    in.lastErrorCode = 2287;
    cases.push_back({"an offered switch keeps the device's error", in, true, false, true, false,
                     false, "加扰视频播放失败(2287)", "加扰视频播放失败(2287)"});
    // With no error left nothing raises the cover, and the button needs the cover, so the offer
    // alone shows nothing.
    in.lastErrorCode = 0;
    cases.push_back({"offered, no error: nothing over the picture", in, false, true, false, false,
                     false, "", ""});
  }
  {
    ZQRecordPaneStatusInput in = playing();
    in.lastErrorCode = 1544;
    // Inactivity is applied after the channel's error, so its text replaces that of 1544.
    in.longTimeNoTouch = true;
    cases.push_back({"inactivity", in, true, false, false, false, false, "长时间未操作，播放已暂停",
                     "长时间未操作，播放已暂停"});
  }
  {
    // A cut stream tried again says so over the cut's code; a device that
    // stays away says that.
    ZQRecordPaneStatusInput in = playing();
    in.lastErrorCode = 1902;
    in.reconnecting = true;
    cases.push_back(
        {"reconnecting", in, true, false, false, false, false, "重新连接中", "重新连接中"});
    // The away check runs last of the error rules: it replaces the reconnecting text and also
    // drops the picture.
    in.deviceLoggedIn = false;
    cases.push_back({"reconnecting, the device away", in, true, false, false, false, true,
                     "用户不在线(101200)", "用户不在线(101200)"});
  }
  {
    // A start that failed, tried again, keeps saying why it failed.
    ZQRecordPaneStatusInput in = playing();
    in.lastErrorCode = 1902;
    in.reconnecting = true;
    // This flag holds back the reconnecting text only while the error code is non-zero.
    in.reconnectingAFailedStart = true;
    cases.push_back({"a failed start tried again", in, true, false, false, false, false,
                     "网络连接已断开(1902)", "网络连接已断开(1902)"});
  }
  {
    ZQRecordPaneStatusInput in = playing();
    in.deviceLoggedIn = false;
    // Being away withdraws the button even though the switch is offered. The loading cover is down
    // because code 7 had already raised an ordinary error.
    in.switchOffered = true;
    in.lastErrorCode = 7;
    cases.push_back({"device logged out", in, true, false, false, false, true, "用户不在线(101200)",
                     "用户不在线(101200)"});
    in.loginRefusal = "密码错误，您还能输入3次";
    cases.push_back({"its account refused the password", in, true, false, false, false, true,
                     "密码错误，您还能输入3次", "密码错误，您还能输入3次"});
    // Among many devices a logged-out one does not count as away, so the refusal still held in
    // `in` is not shown. The error code is cleared too, since it would raise the cover by itself.
    in.plentifulDevices = true;
    in.lastErrorCode = 0;
    cases.push_back(
        {"not kept logged in among many", in, false, true, false, false, false, "", ""});
    in.plentifulDevices = false;
    in.demoDevice = true;
    cases.push_back({"demo device", in, false, true, false, false, false, "", ""});
  }
  {
    ZQRecordPaneStatusInput in = playing();
    // The network rule sets the error cover directly and leaves the loading cover as it was, so
    // with no other error both are up.
    in.networkConnected = false;
    cases.push_back({"no network", in, true, true, false, false, true, "用户不在线(101200)",
                     "用户不在线(101200)"});
    // The refusal is used only for a device that is away; this one is still logged in, so the
    // general text stays.
    in.loginRefusal = "密码错误，您还能输入3次";
    cases.push_back({"no network, a refusal of a device still logged in", in, true, true, false,
                     false, true, "用户不在线(101200)", "用户不在线(101200)"});
    // The network rule needs a channel and the away rule a device, so an empty pane shows no
    // error.
    in.loginRefusal.clear();
    in.hasChannel = false;
    in.hasDevice = false;
    cases.push_back({"no network, empty pane", in, false, true, false, false, false, "", ""});
  }
  {
    ZQRecordPaneStatusInput in = playing();
    in.online = false;
    in.lastErrorCode = 253;
    cases.push_back(
        {"offline: the mark speaks", in, true, false, false, true, false, "查询失败！", ""});
    // A demo channel keeps its label, but the offline mark depends only on `online` and still
    // shows.
    in.demoChannel = true;
    cases.push_back({"offline demo channel keeps its text", in, true, false, false, true, false,
                     "查询失败！", "查询失败！"});
  }
  for (const Case &c : cases) {
    const ZQRecordPaneStatus s = zqRecordPaneStatus(c.in);
    EXPECT_EQ(s.errorCoverShown, c.error) << c.what;
    EXPECT_EQ(s.loadingCoverShown, c.loading) << c.what;
    EXPECT_EQ(s.switchButtonShown, c.button) << c.what;
    EXPECT_EQ(s.offlineMarkShown, c.offline) << c.what;
    EXPECT_EQ(s.dropsPicture, c.drops) << c.what;
    EXPECT_EQ(s.errorText, c.errorText) << c.what;
    EXPECT_EQ(s.label, c.label) << c.what;
  }
}

TEST(RecordingsScreenStatus, LoadingLabelCountsUpWhileDecoding) {
  struct Case {
    int32_t stored;
    bool coverShown;
    int32_t percentage;
    const char *text;
  };
  // The edges: 60 stays a plain number and 61 is the first to be raised, to 66. 93 would become 98
  // and is held at 95, where a stored 95 also stays. With the cover down, a stored 40 counts as 0.
  const Case cases[] = {
      {0, true, 0, "连接中0%"},    {19, true, 19, "启流中19%"}, {40, true, 40, "40%"},
      {60, true, 60, "60%"},       {61, true, 66, "解码中66%"}, {70, true, 75, "解码中75%"},
      {93, true, 95, "解码中95%"}, {95, true, 95, "解码中95%"}, {40, false, 0, "连接中0%"},
  };
  for (const Case &c : cases) {
    const ZQRecordLoading l = zqRecordLoadingLabel(c.stored, c.coverShown);
    EXPECT_EQ(l.percentage, c.percentage) << c.stored;
    EXPECT_EQ(l.text, c.text) << c.stored;
  }
}

TEST(RecordingsScreenStatus, StreamTitles) {
  struct Case {
    int32_t stream;
    bool demo;
    int32_t index;
    std::optional<std::string> title;
  };
  // Stream 2 reads as smooth only when both conditions hold, a demo device and channel index 4;
  // each one alone leaves it clear. Streams 0 and 4 give no title, which is different from an
  // empty one.
  const Case cases[] = {
      {1, false, 1, "CH(清晰)"}, {2, false, 1, "CH(清晰)"},   {3, false, 1, "CH(流畅)"},
      {2, true, 4, "CH(流畅)"},  {2, true, 3, "CH(清晰)"},    {2, false, 4, "CH(清晰)"},
      {1, true, 4, "CH(清晰)"},  {0, false, 1, std::nullopt}, {4, false, 1, std::nullopt},
  };
  for (const Case &c : cases)
    EXPECT_EQ(zqRecordStreamTitle("CH", c.stream, c.demo, c.index), c.title)
        << c.stream << " demo " << c.demo << " index " << c.index;
}

}  // namespace
