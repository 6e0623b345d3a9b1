// The recording player's rules: screen classes, time texts, the slider's
// length, the display buffer's limit, the picture's frame and the two
// layouts on a notched and a plain phone.
#include "app/files/zq_video_player_rules.h"

#include <gtest/gtest.h>

namespace {

using R = ZQVideoPlayerRules;

// The sideways 2436 by 1125 expects Plain although its upright form is Notched, which pins down
// that the order of the two sides matters. The missing mode takes the early return for an empty
// optional.
TEST(VideoPlayerRules, ScreenClassesByMode) {
  struct Case {
    std::optional<std::pair<int, int>> mode;
    ZQPlayerScreenClass expected;
  } cases[] = {
      {std::make_pair(1125, 2436), ZQPlayerScreenClass::Notched},
      {std::make_pair(828, 1792), ZQPlayerScreenClass::Notched},
      {std::make_pair(1284, 2778), ZQPlayerScreenClass::Notched},
      {std::make_pair(1668, 2388), ZQPlayerScreenClass::LargeTablet},
      {std::make_pair(2048, 2732), ZQPlayerScreenClass::LargeTablet},
      {std::make_pair(750, 1334), ZQPlayerScreenClass::Plain},
      {std::make_pair(2436, 1125), ZQPlayerScreenClass::Plain},
      {std::nullopt, ZQPlayerScreenClass::Plain},
  };
  for (const Case &c : cases) EXPECT_EQ(R::screenClass(c.mode), c.expected);
}

// 59.9 shows that fractions are dropped, not rounded up to a minute. 24 * 3600 + 5 wraps to five
// seconds past midnight, and -1 counts back to the last second of the day.
TEST(VideoPlayerRules, TimeTextsAndLength) {
  struct Case {
    double seconds;
    const char *text;
  } cases[] = {{0, "00:00:00"},         {59.9, "00:00:59"},          {61, "00:01:01"},
               {3600 + 62, "01:01:02"}, {24 * 3600 + 5, "00:00:05"}, {-1, "23:59:59"}};
  for (const Case &c : cases) EXPECT_EQ(R::timeText(c.seconds), c.text) << c.seconds;
  EXPECT_EQ(R::lengthOfDuration(59.9), 59);
  EXPECT_EQ(R::lengthOfDuration(0), 0);
  EXPECT_EQ(R::lengthOfDuration(-3), 0);
  // The length and its label go through separate functions, so this checks that both cut 59.9 to
  // the same second.
  EXPECT_EQ(R::timeText(R::lengthOfDuration(59.9)), "00:00:59");
}

// A seek at or past the slider's end (the recording's last whole second)
// rests at the end showing the length, the last second's pictures shown;
// before it, it plays on from the second sought.
TEST(VideoPlayerRules, ASeekAtOrPastTheEndRestsThereShowingTheLength) {
  // 40 on a slider of 12 is clamped to 12, with pictures from 11. A length of 12.9 is cut to 12
  // first, so seeking to 12.9 also rests at the end. With length 1 the last second starts at 0.
  // Lengths 0 and -1 leave nothing to seek in: the result is second 0 and not at rest, even for a
  // seek to 5.
  struct Case {
    double second, length;
    bool restsAtEnd;
    int shown, pictureFrom;
  } cases[] = {
      {0, 12, false, 0, 0},   {3, 12, false, 3, 3},   {11, 12, false, 11, 11},
      {12, 12, true, 12, 11}, {40, 12, true, 12, 11}, {12.9, 12.9, true, 12, 11},
      {-2, 12, false, 0, 0},  {1, 1, true, 1, 0},     {0, 0, false, 0, 0},
      {5, -1, false, 0, 0},
  };
  for (const Case &c : cases) {
    const ZQVideoSeek seek = R::seek(c.second, c.length);
    EXPECT_EQ(seek.restsAtEnd, c.restsAtEnd) << c.second << " of " << c.length;
    EXPECT_EQ(seek.shownSecond, c.shown) << c.second << " of " << c.length;
    EXPECT_EQ(seek.pictureFrom, c.pictureFrom) << c.second << " of " << c.length;
  }
  EXPECT_EQ(R::timeText(R::seek(40, 12).shownSecond), R::timeText(12));
}

TEST(VideoPlayerRules, DisplayBufferHoldsUpTo4096By3072) {
  EXPECT_TRUE(R::fitsDisplayBuffer(4096, 3072));
  EXPECT_TRUE(R::fitsDisplayBuffer(1920, 1080));
  // One column too many: 4097 * 3072 is 12,585,984, which is 3072 over the limit. The next case
  // goes over by the same amount with the sides swapped, so the limit is on the area and not on a
  // fixed width and height.
  EXPECT_FALSE(R::fitsDisplayBuffer(4097, 3072));
  EXPECT_FALSE(R::fitsDisplayBuffer(3072, 4097));
  EXPECT_FALSE(R::fitsDisplayBuffer(0, 100));
  EXPECT_FALSE(R::fitsDisplayBuffer(100, -1));
  // Each side alone is already over the limit, so this is refused before the two are multiplied.
  EXPECT_FALSE(R::fitsDisplayBuffer(1 << 30, 1 << 30));
  // YUV420 carries half as many chroma samples as luma samples, hence 3 / 2. The largest picture,
  // 12,582,912 luma samples, fills the 18,874,368 bytes exactly, so raising one constant means
  // raising the other.
  EXPECT_LE(static_cast<std::size_t>(R::kMaxLumaSamples) * 3 / 2, R::kDisplayBufferBytes);
}

TEST(VideoPlayerRules, PictureFrameFitsAndCentres) {
  // No fitted case gives this rectangle, so getting it back for the 0x0 picture shows that
  // `current` was returned unchanged.
  const ZQPlayerRect keep{1, 2, 3, 4};
  struct Case {
    int w, h;
    const char *name;
    double W, H;
    ZQPlayerRect expected;
  } cases[] = {
      {1920, 1080, "a.mp4", 375, 812, {0, (812 - 210.9375) / 2, 375, 210.9375}},
      {1920, 1080, "a.mp4", 812, 375, {(812 - 666.6666666666666) / 2, 0, 666.6666666666666, 375}},
      // Twice as wide from an "_hnvr" recording: 1920x1080 proportions.
      {960,
       1080,
       "x_hnvr.mp4",
       812,
       375,
       {(812 - 666.6666666666666) / 2, 0, 666.6666666666666, 375}},
      {960, 1080, "x.mp4", 812, 375, {(812 - 333.3333333333333) / 2, 0, 333.3333333333333, 375}},
      {1080, 1920, "x.mp4", 375, 812, {0, (812 - 666.6666666666666) / 2, 375, 666.6666666666666}},
      {0, 0, "x.mp4", 375, 812, keep},
  };
  // The cases reach both branches with and without their refit. The same 960x1080 picture appears
  // with and without the mark in its name: marked it is about 666.7 points wide, unmarked about
  // 333.3. The tolerance is there because these thirds have no exact binary value.
  for (const Case &c : cases) {
    const ZQPlayerRect r = R::pictureFrame(c.w, c.h, c.name, c.W, c.H, keep);
    EXPECT_NEAR(r.x, c.expected.x, 1e-9) << c.w << "x" << c.h << " " << c.name;
    EXPECT_NEAR(r.y, c.expected.y, 1e-9);
    EXPECT_NEAR(r.width, c.expected.width, 1e-9);
    EXPECT_NEAR(r.height, c.expected.height, 1e-9);
  }
}

// The expected numbers are whole or end in .5, which a double holds exactly, so the rectangles can
// be compared with `==`.
TEST(VideoPlayerRules, PortraitOnNotchedAndPlainPhones) {
  const ZQVideoPlayerLayout n = R::portrait(375, 812, ZQPlayerScreenClass::Notched);
  EXPECT_EQ(n.header, (ZQPlayerRect{0, 0, 375, 88}));
  EXPECT_EQ(n.backButton, (ZQPlayerRect{0, 44, 44, 44}));
  EXPECT_EQ(n.dayTitle, (ZQPlayerRect{137.5, 50, 100, 15}));
  // The time sits under the day: 50 + 15 high + 4 between them is 69.
  EXPECT_EQ(n.timeTitle, (ZQPlayerRect{147.5, 69, 80, 12}));
  EXPECT_EQ(n.toolBar, (ZQPlayerRect{0, 812 - 83, 375, 83}));
  EXPECT_EQ(n.controlBar, (ZQPlayerRect{0, 812 - 79 - 49, 375, 49}));
  // 11 centres the button in the 49-point bar, and the 10 is the lift that the notched class adds.
  EXPECT_EQ(n.pauseButton, (ZQPlayerRect{14, 11 - 10, 27, 27}));
  EXPECT_EQ(n.startTime, (ZQPlayerRect{55, -10, 55, 49}));
  // x is the start label's 55 plus its width of 55 plus 8; the width is 375 - 200.
  EXPECT_EQ(n.slider, (ZQPlayerRect{118, -10, 175, 49}));
  EXPECT_EQ(n.endTime, (ZQPlayerRect{375 - 14 - 55, -10, 55, 49}));
  // A third of the screen is 125 points, and (125 - 49) / 2 leaves 38 before the button.
  EXPECT_EQ(n.toolButtons[0], (ZQPlayerRect{38, 0, 49, 49}));
  EXPECT_EQ(n.toolButtons[2], (ZQPlayerRect{250 + 38, 0, 49, 49}));
  // The line takes the last point of the second third: 250 - 1.
  EXPECT_EQ(n.separators[1], (ZQPlayerRect{249, 17.5, 1, 14}));
  EXPECT_TRUE(n.toolBarShown);

  const ZQVideoPlayerLayout p = R::portrait(375, 667, ZQPlayerScreenClass::Plain);
  EXPECT_EQ(p.header, (ZQPlayerRect{0, 0, 375, 64}));
  EXPECT_EQ(p.backButton, (ZQPlayerRect{0, 20, 44, 44}));
  EXPECT_EQ(p.dayTitle.y, 26);
  EXPECT_EQ(p.toolBar, (ZQPlayerRect{0, 667 - 49, 375, 49}));
  EXPECT_EQ(p.controlBar, (ZQPlayerRect{0, 667 - 58 - 49, 375, 49}));
  // Without the lift the button stays at its centred 11.
  EXPECT_EQ(p.pauseButton.y, 11);

  // The tablet class has bar sizes of its own but shares the plain header height of 64.
  const ZQVideoPlayerLayout t = R::portrait(1024, 1366, ZQPlayerScreenClass::LargeTablet);
  EXPECT_EQ(t.toolBar.height, 69);
  EXPECT_EQ(t.controlBar.y, 1366 - 78 - 49);
  EXPECT_EQ(t.header.height, 64);
}

// Turned, the notched class moves the back button and the button holder 44 points in from their
// sides, while the centred title and the bars' full width stay as they are.
TEST(VideoPlayerRules, LandscapeKeepsClearOfTheNotch) {
  const ZQVideoPlayerLayout n = R::landscape(812, 375, ZQPlayerScreenClass::Notched);
  EXPECT_EQ(n.header, (ZQPlayerRect{0, 0, 812, 50}));
  EXPECT_EQ(n.backButton, (ZQPlayerRect{44, 0, 44, 44}));
  EXPECT_EQ(n.title, (ZQPlayerRect{326, 0, 160, 50}));
  EXPECT_EQ(n.navHolder, (ZQPlayerRect{812 - 165 - 44, 0, 165, 50}));
  EXPECT_EQ(n.navButtons[1], (ZQPlayerRect{55, 0, 50, 50}));
  EXPECT_EQ(n.controlBar, (ZQPlayerRect{0, 375 - 70, 812, 70}));
  // The plain inset of 20 plus 44.
  EXPECT_EQ(n.pauseButton.x, 64);
  EXPECT_EQ(n.endTime.x, 812 - 64 - 55);
  // 88 is 44 for each side, so the slider still ends before the end label.
  EXPECT_EQ(n.slider.width, 812 - 212 - 88);
  EXPECT_FALSE(n.toolBarShown);

  const ZQVideoPlayerLayout p = R::landscape(667, 375, ZQPlayerScreenClass::Plain);
  EXPECT_EQ(p.backButton, (ZQPlayerRect{0, 0, 44, 44}));
  EXPECT_EQ(p.navHolder.x, 667 - 165);
  EXPECT_EQ(p.controlBar, (ZQPlayerRect{0, 375 - 49, 667, 49}));
  // The plain bar is 49 points high here too, so y is the same unlifted 11 as upright.
  EXPECT_EQ(p.pauseButton, (ZQPlayerRect{20, 11, 27, 27}));
  EXPECT_EQ(p.endTime.x, 667 - 20 - 55);
  EXPECT_EQ(p.slider.width, 667 - 212);
}

}  // namespace
