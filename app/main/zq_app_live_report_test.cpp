// The timed live run's report: when the panes count as playing, each pane's
// frame rate over the run, live.json and the printed lines.
#include "app/main/zq_app_live_report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

// Only the channel, the first-picture time, the drawn count and the error text are set; a test
// that reads the rectangle fills it in afterwards. The cases below give -1 as the time of a pane
// without a picture, while 0 counts as having one.
ZQAppPane pane(const std::string &channel, double first, int64_t drawn = 0,
               const std::string &error = "") {
  ZQAppPane p;
  p.channel = channel;
  p.firstPictureSeconds = first;
  p.picturesDrawn = drawn;
  p.errorText = error;
  return p;
}

TEST(AppLiveReport, PlayingOnceEveryChannelPaneHasAPicture) {
  struct Case {
    std::vector<ZQAppPane> panes;
    bool playing;
  };
  const Case cases[] = {
      {{}, false},
      {{pane("", -1), pane("", -1)}, false},  // no channel at all
      {{pane("A", 0.4), pane("B", -1)}, false},
      {{pane("A", 0.4), pane("B", 0), pane("", -1)}, true},  // empty panes never draw
  };
  for (const Case &c : cases)
    EXPECT_EQ(zqEveryChannelPanePictured(c.panes), c.playing) << c.panes.size();
}

TEST(AppLiveReport, FramesPerSecondOverTheRunPaneByPane) {
  const std::vector<ZQAppPane> start = {pane("A", 0.5, 10), pane("B", 0.9, 3), pane("", -1)};
  const std::vector<ZQAppPane> end = {pane("A", 0.5, 60), pane("C", 1.2, 40), pane("", -1)};
  // Over the 2 seconds pane A goes from 10 pictures to 60: (60 - 10) / 2 = 25. In the second pane
  // B's 3 pictures are not taken off C's 40, so 40 / 2 = 20 and not 18.5.
  const std::vector<ZQAppPaneRun> runs = zqPaneRuns(start, end, 2);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_DOUBLE_EQ(runs[0].fps, 25);
  // Another channel in the pane by the end: all its pictures are the run's.
  EXPECT_DOUBLE_EQ(runs[1].fps, 20);
  EXPECT_DOUBLE_EQ(runs[2].fps, 0);
  // The slowest pane decides: 1.2, not 0.5, and the empty pane's -1 plays no part.
  EXPECT_DOUBLE_EQ(zqTimeToFirstPicture(runs), 1.2);
}

TEST(AppLiveReport, JsonAndLines) {
  ZQAppPane a = pane("Camera 001", 0.75, 50);
  a.x = 0, a.y = 88, a.width = 195, a.height = 160;
  const std::vector<ZQAppPaneRun> runs = {{a, 24.5}, {pane("", -1), 0}};
  const nlohmann::json doc = nlohmann::json::parse(zqLiveJson(runs));
  ASSERT_EQ(doc["panes"].size(), 2u);
  EXPECT_EQ(doc["panes"][0]["channel"], "Camera 001");
  EXPECT_EQ(doc["panes"][0]["rect"], nlohmann::json({0, 88, 195, 160}));
  EXPECT_DOUBLE_EQ(doc["panes"][0]["first_picture_s"].get<double>(), 0.75);
  EXPECT_DOUBLE_EQ(doc["panes"][0]["fps"].get<double>(), 24.5);
  EXPECT_EQ(doc["panes"][1]["channel"], "");
  // A pane without a picture is written as null, so that a reader of the JSON cannot take -1 for a
  // time.
  EXPECT_TRUE(doc["panes"][1]["first_picture_s"].is_null());

  EXPECT_EQ(zqPaneLine(0, runs[0]), "pane 1: Camera 001: first picture 0.75 s, 24.5 fps");
  EXPECT_EQ(zqPaneLine(1, runs[1]), "pane 2: empty");
}

TEST(AppLiveReport, MissingPicturesWithTheirErrorCovers) {
  // Skipped panes still count in the numbering: D's line is the second one, yet it says pane 4.
  const std::vector<std::string> lines = zqMissingPictureLines(
      {pane("A", 0.3), pane("B", -1, 0, "连接失败"), pane("", -1), pane("D", -1)});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "pane 2: B: no picture: 连接失败");
  EXPECT_EQ(lines[1], "pane 4: D: no picture: (no error shown)");
}

}  // namespace
