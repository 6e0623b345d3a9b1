/*
 * Runs the live screen's rules through tables of inputs and expected answers, mostly placed on
 * both sides of a threshold. Tests of the step functions feed a result into the next call, as a
 * caller has to. The tables fill their structs by position, so a change in the order of the fields
 * in the header changes what a row means, often without a compile error.
 */
#include "app/live/zq_live_screen_play.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace zq_live;

TEST(LiveScreenPlay, PercentageCreepsOnlyWhileDecodingStarts) {
  // 41 and 89 are the two ends of the moving range. Their neighbours 40 and 90 must stay where
  // they are, and 89 makes the last jump, to 95.
  const std::vector<std::pair<int32_t, int32_t>> steps = {{0, 0},   {40, 40}, {41, 47}, {89, 95},
                                                          {90, 90}, {94, 94}, {95, 95}};
  for (const auto &[from, to] : steps) EXPECT_EQ(zqLivePercentageStep(from), to) << from;
}

TEST(LiveScreenPlay, LoadingTextNamesTheStage) {
  struct Case {
    int32_t p;
    const char *key;
    int32_t shown;
  };
  // The pairs 18 and 19, and 40 and 41, sit on either side of a change of text. From 93 to 94 the
  // text stays but the shown number jumps to 95, and 99 is brought back down to it.
  const Case cases[] = {{0, "连接中", 0},   {18, "连接中", 18}, {19, "启流中", 19},
                        {40, "启流中", 40}, {41, "解码中", 41}, {93, "解码中", 93},
                        {94, "解码中", 95}, {99, "解码中", 95}};
  for (const Case &c : cases) {
    const ZQLiveLoadingText t = zqLiveLoadingText(c.p);
    EXPECT_EQ(t.key, c.key) << c.p;
    EXPECT_EQ(t.percentage, c.shown) << c.p;
  }
}

TEST(LiveScreenPlay, CoversWaitForTheirTicks) {
  struct Case {
    ZQLivePaneCoverInput in;
    ZQLivePaneCover cover;
  };
  // The values are, in order, channel, play-time pause, login, demo, ticks, error code and
  // reconnecting, which is false where left out. Rows with 144 and 145 ticks differ only in
  // whether the wait is over.
  const Case cases[] = {
      {{true, false, false, false, 144, 0}, ZQLivePaneCover::Loading},
      {{true, false, false, false, 145, 0}, ZQLivePaneCover::Offline},
      {{true, false, true, false, 145, 0}, ZQLivePaneCover::Loading},
      // the content-delivery demo needs no login, but its errors show
      {{true, false, false, true, 5000, 0}, ZQLivePaneCover::Loading},
      {{true, false, false, true, 145, 7}, ZQLivePaneCover::Error},
      {{true, false, true, false, 144, 7}, ZQLivePaneCover::Loading},
      {{true, false, true, false, 145, 7}, ZQLivePaneCover::Error},
      // a pause shows at once, ahead of everything else
      {{true, true, false, false, 0, 7}, ZQLivePaneCover::Paused},
      {{false, true, false, false, 5000, 0}, ZQLivePaneCover::Loading},
      // a cut stream that is tried again says so at once, logged in or not,
      // over its code
      {{true, false, true, false, 0, 1902, true}, ZQLivePaneCover::Reconnecting},
      {{true, false, false, false, 5000, 0, true}, ZQLivePaneCover::Reconnecting},
      {{true, true, true, false, 0, 1902, true}, ZQLivePaneCover::Paused},
  };
  for (const Case &c : cases) EXPECT_EQ(zqLivePaneCover(c.in), c.cover) << c.in.ticks;
  EXPECT_EQ(zqLiveErrorCodeType(ZQDeviceKind::SDK3, 0), 1u);
  // The DVR type alone is enough to select table 1, even for an SDK2 device.
  EXPECT_EQ(zqLiveErrorCodeType(ZQDeviceKind::SDK2, 2), 1u);
  EXPECT_EQ(zqLiveErrorCodeType(ZQDeviceKind::SDK2, 1), 0u);
}

TEST(LiveScreenPlay, StreamNames) {
  struct Case {
    int32_t playing;
    bool demo4;
    const char *key;
  };
  // The demo rows expect the name one type below the number given, so 3 has none left. The last
  // row is the special one: 0 has no name on an ordinary channel but has one on the demo's channel
  // 4.
  const Case cases[] = {{1, false, "高清"}, {2, false, "标清"}, {3, false, "流畅"},
                        {0, false, ""},     {4, false, ""},     {1, true, "标清"},
                        {2, true, "流畅"},  {3, true, ""},      {0, true, "标清"}};
  for (const Case &c : cases) EXPECT_EQ(zqLiveStreamNameKey(c.playing, c.demo4), c.key);
}

TEST(LiveScreenPlay, FourSilentSecondsAskForTheReminder) {
  ZQLiveFrameHealth h{kLiveFrameCountStart, false};
  std::vector<int32_t> seen;
  for (int i = 0; i < 4; ++i) {
    // Each score goes back in as the next input, giving 8, 6, 4, 2, 0. Only the fourth call
    // reaches 0, so the reminder is expected at i == 3 alone.
    h = zqLiveFrameHealth(true, false, h.frameCount);
    seen.push_back(h.frameCount);
    EXPECT_EQ(h.remind, i == 3);
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{6, 4, 2, 0}));
  // pictures raise the score to at most 10; a pane not playing starts over
  EXPECT_EQ(zqLiveFrameHealth(true, true, 8).frameCount, 9);
  EXPECT_EQ(zqLiveFrameHealth(true, true, 9).frameCount, 10);
  EXPECT_EQ(zqLiveFrameHealth(true, true, 10).frameCount, 10);
  // A pane that is not playing goes back to 8 without a reminder, even from a score of 0.
  EXPECT_EQ(zqLiveFrameHealth(false, false, 0).frameCount, 8);
  EXPECT_FALSE(zqLiveFrameHealth(false, false, 0).remind);
}

TEST(LiveScreenPlay, AnOverdueStreamGets151AfterThirtySecondsUnlessItHasACode) {
  // The old `since` of 0 is ignored because no clock is running; the clock starts at the current
  // time, 1000.
  ZQLiveOverdue o = zqLiveOverdueStep(false, 0, 0, 1000);
  EXPECT_TRUE(o.timingOut);
  EXPECT_EQ(o.since, 1000);
  // 29 seconds have passed, one short of the limit. The call at 1030 makes it exactly 30, which
  // already counts as overdue.
  o = zqLiveOverdueStep(o.timingOut, o.since, o.lastErrorCode, 1029);
  EXPECT_TRUE(o.timingOut);
  EXPECT_FALSE(o.expired);
  o = zqLiveOverdueStep(o.timingOut, o.since, o.lastErrorCode, 1030);
  EXPECT_TRUE(o.expired);
  EXPECT_FALSE(o.timingOut);
  EXPECT_EQ(o.lastErrorCode, kLiveOverdueCode);
  // The stream still expires here, but its own code 7 is not replaced by 151.
  EXPECT_EQ(zqLiveOverdueStep(true, 1000, 7, 1030).lastErrorCode, 7);
}

TEST(LiveScreenPlay, ThumbnailCycle) {
  EXPECT_EQ(zqLiveThumbStep(false, 0, 5), ZQLiveThumbStep::Open);
  // 304 - 5 is 299 seconds, so the cycle stays open; one second later it is exactly 300 and
  // closes.
  EXPECT_EQ(zqLiveThumbStep(true, 5, 304), ZQLiveThumbStep::None);
  EXPECT_EQ(zqLiveThumbStep(true, 5, 305), ZQLiveThumbStep::Close);
}

TEST(LiveScreenPlay, PictureInsets) {
  struct Case {
    double W, H;
    int64_t w, h;
    bool hnvr, full;
    ZQLiveInsets want;
  };
  // A 0 in the right or bottom place is shorthand for the same margin as on the opposite side,
  // filled in by the loop below. An expected margin of 0 on those sides therefore can't be written
  // in this table.
  const Case cases[] = {
      // portrait picture in a wide pane: bars left and right
      {400, 300, 720, 1280, false, false, {(400 - 300 * 720.0 / 1280) / 2, 0, 0.5, 0.5}},
      // portrait picture in a narrow, tall pane: bars above and below
      {100, 400, 720, 1280, false, false, {0.5, 0.5, (400 - 100 * 1280.0 / 720) / 2, 0}},
      // a hybrid recorder's picture fills the pane
      {400, 300, 720, 1280, true, false, {0.5, 0.5, 0.5, 0.5}},
      {400, 300, 1280, 720, false, false, {0.5, 0.5, 0.5, 0.5}},
      // full screen keeps a wide picture's shape
      {390, 844, 1280, 720, false, true, {0.5, 0.5, (844 - 390 * 720.0 / 1280) / 2, 0}},
  };
  for (const Case &c : cases) {
    ZQLiveInsets want = c.want;
    if (want.right == 0) want.right = want.left;
    if (want.bottom == 0) want.bottom = want.top;
    // The margins are compared exactly, which works because the table does its arithmetic in the
    // same order as the function. Reordering either formula can change the last bits and fail the
    // test.
    EXPECT_EQ(zqLivePlayerInsets(c.W, c.H, c.w, c.h, c.hnvr, c.full), want) << c.W << "x" << c.H;
  }
  // A zero side gives no margins at all, which differs from the default margins of 0.5.
  EXPECT_FALSE(zqLivePlayerInsets(400, 300, 0, 720, false, false));
}

TEST(LiveScreenPlay, FullScreenIsOfferedForAPortraitPictureAtOnePane) {
  // This input is offered the pane's button. Each row below changes a fresh copy of it, so the
  // rows don't affect one another and each shows what its own change does.
  ZQLiveFullScreenInput in;
  in.width = 720;
  in.height = 1280;
  in.panes = 1;
  EXPECT_TRUE(zqLiveFullScreenOffer(in).cellButton);
  EXPECT_FALSE(zqLiveFullScreenOffer(in).headButton);
  struct Change {
    const char *what;
    void (*apply)(ZQLiveFullScreenInput &);
    bool head, cell;
  };
  // Landscape alone moves the offer to the head bar instead of removing it; with PTZ selected as
  // well, neither button is left.
  const Change changes[] = {
      {"four panes", [](ZQLiveFullScreenInput &i) { i.panes = 4; }, false, false},
      {"wide", [](ZQLiveFullScreenInput &i) { std::swap(i.width, i.height); }, false, false},
      {"fisheye", [](ZQLiveFullScreenInput &i) { i.fishEyeMode = true; }, false, false},
      {"hnvr", [](ZQLiveFullScreenInput &i) { i.hnvrDevice = true; }, false, false},
      {"full screen", [](ZQLiveFullScreenInput &i) { i.fullScreen = true; }, false, false},
      {"image panel", [](ZQLiveFullScreenInput &i) { i.imageSettingSelected = true; }, false,
       false},
      {"landscape", [](ZQLiveFullScreenInput &i) { i.landscape = true; }, true, false},
      {"landscape ptz",
       [](ZQLiveFullScreenInput &i) {
         i.landscape = true;
         i.ptzSelected = true;
       },
       false, false},
  };
  for (const Change &c : changes) {
    ZQLiveFullScreenInput changed = in;
    c.apply(changed);
    const ZQLiveFullScreenOffer o = zqLiveFullScreenOffer(changed);
    EXPECT_EQ(o.headButton, c.head) << c.what;
    EXPECT_EQ(o.cellButton, c.cell) << c.what;
  }
}

TEST(LiveScreenPlay, FishEyeIsOfferedAtOneFourOrSixPanes) {
  // `panes <= 6` is the right expectation only for the counts in this list. Adding 2, 3 or 5 would
  // need another condition, since those are not offered the mode.
  for (uint64_t panes : {1, 4, 6, 9, 12, 16})
    EXPECT_EQ(zqLiveOffersFishEye(false, false, false, false, true, panes), panes <= 6) << panes;
  // These five calls each turn one argument of the passing case the wrong way, keeping one pane,
  // so each condition is seen to refuse by itself.
  EXPECT_FALSE(zqLiveOffersFishEye(true, false, false, false, true, 1));
  EXPECT_FALSE(zqLiveOffersFishEye(false, true, false, false, true, 1));
  EXPECT_FALSE(zqLiveOffersFishEye(false, false, true, false, true, 1));
  EXPECT_FALSE(zqLiveOffersFishEye(false, false, false, true, true, 1));
  EXPECT_FALSE(zqLiveOffersFishEye(false, false, false, false, false, 1));
}

TEST(LiveScreenPlay, OnlyPicturesThatFitBufferAndPlanesAreCopied) {
  // A picture of 4096 x 3072 fills the buffer and each of the planes to the last byte, so one more
  // row, 3073, must be refused.
  constexpr size_t kBuffer = 0x1200000, kY = 0xC00000, kUV = 0x300000;
  struct Case {
    int64_t w, h;
    bool fits;
  };
  // For 1 x 1 the U and V sizes round down to 0 and the picture still fits. Sides of 2 to the
  // power 40 are refused by the limit on each side, before they are multiplied.
  const Case cases[] = {{1920, 1080, true},  {4096, 3072, true},
                        {4096, 3073, false}, {8192, 8192, false},
                        {0, 1080, false},    {1920, -2, false},
                        {1, 1, true},        {int64_t(1) << 40, int64_t(1) << 40, false}};
  for (const Case &c : cases)
    EXPECT_EQ(zqLivePictureFits(c.w, c.h, kBuffer, kY, kUV).has_value(), c.fits)
        << c.w << "x" << c.h;
  // within the buffer, but larger than the pane's planes
  EXPECT_FALSE(zqLivePictureFits(100, 100, kBuffer, 100 * 100 - 1, kUV));
  // U needs 2500 bytes here and the plane has 2499; the Y plane and the buffer are large enough,
  // so only the chroma check can refuse.
  EXPECT_FALSE(zqLivePictureFits(100, 100, kBuffer, kY, 100 * 100 / 4 - 1));
  const auto l = zqLivePictureFits(1920, 1080, kBuffer, kY, kUV);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->ySize, 1920 * 1080);
  EXPECT_EQ(l->uSize, 1920 * 1080 / 4);
  EXPECT_EQ(l->frameSize(), 1920 * 1080 * 3 / 2);
}

TEST(LiveScreenPlay, DiagnosisPathAndQueriesInFlight) {
  // An SDK3 device with DVR type 2 shows which test comes first. In the next line the demo flag
  // outweighs the SDK2 kind.
  EXPECT_EQ(zqLiveDiagnosisPath(2, false, ZQDeviceKind::SDK3), ZQLiveDiagnosisPath::Platform);
  EXPECT_EQ(zqLiveDiagnosisPath(0, true, ZQDeviceKind::SDK2), ZQLiveDiagnosisPath::Sdk3);
  EXPECT_EQ(zqLiveDiagnosisPath(1, false, ZQDeviceKind::SDK3), ZQLiveDiagnosisPath::Sdk3);
  EXPECT_EQ(zqLiveDiagnosisPath(1, false, ZQDeviceKind::SDK2), ZQLiveDiagnosisPath::Sdk2);
  std::atomic<int32_t> inFlight{0};
  int begun = 0;
  // A granted place adds 1 and a refused one adds 0. Nothing lowers the counter between tries, so
  // the last two of the five find it at 3 and leave it there.
  for (int i = 0; i < 5; ++i) begun += zqLiveTryBeginQuery(inFlight, kLiveRateQueriesMax);
  EXPECT_EQ(begun, 3);
  EXPECT_EQ(inFlight.load(), 3);
}

TEST(LiveScreenPlay, PageWidthAndPrompts) {
  // 844.7 - 88 is 756.7, rounded down to 756. The notch takes nothing off without landscape, as
  // the 390 case shows.
  EXPECT_EQ(zqLivePageWidth(844.7, true, true), 756);
  EXPECT_EQ(zqLivePageWidth(844.7, true, false), 844);
  EXPECT_EQ(zqLivePageWidth(390, false, true), 390);

  ZQLiveNoDeviceInput in;
  // With every flag off the prompt is shown. A cloud login then hides it until the list has been
  // received.
  EXPECT_TRUE(zqLiveShowsNoDevicePrompt(in));
  in.cloudLogin = true;
  EXPECT_FALSE(zqLiveShowsNoDevicePrompt(in));
  in.cloudListReceived = true;
  EXPECT_TRUE(zqLiveShowsNoDevicePrompt(in));
  // Walks over pointers to the three flags that silence the prompt, setting one at a time on a
  // copy that would otherwise show it.
  for (bool ZQLiveNoDeviceInput::*flag :
       {&ZQLiveNoDeviceInput::dontRemind, &ZQLiveNoDeviceInput::hasOwnDevice,
        &ZQLiveNoDeviceInput::shownForAccount}) {
    ZQLiveNoDeviceInput off = in;
    off.*flag = true;
    EXPECT_FALSE(zqLiveShowsNoDevicePrompt(off));
  }

  EXPECT_TRUE(zqLiveAutoStreamChanges(1, 2, 1, 4, 4));
  EXPECT_TRUE(zqLiveAutoStreamChanges(2, 1, 4, 1, 4));
  // The three refusals break one condition each: the wanted stream is already requested, neither
  // count is one, and the device's stream type is not 4.
  EXPECT_FALSE(zqLiveAutoStreamChanges(2, 2, 1, 4, 4));
  EXPECT_FALSE(zqLiveAutoStreamChanges(3, 2, 9, 4, 4));
  EXPECT_FALSE(zqLiveAutoStreamChanges(1, 2, 1, 4, 2));
}

}  // namespace
