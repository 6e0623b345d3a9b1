#pragma once
// What the program's timed live run (--run-seconds, --out) reports, apart
// from the screen it reads: when the panes count as playing, each pane's
// frame rate over the run, the lines it prints and the file live.json.

#include <cstdint>
#include <string>
#include <vector>

// One pane of the page, as read from the live screen.
struct ZQAppPane {
  std::string channel;  // empty for a pane without a channel
  // The pane's rectangle in the pixels of the portrait picture.
  int x = 0, y = 0, width = 0, height = 0;
  double firstPictureSeconds = -1;  // below 0: no picture yet
  int64_t picturesDrawn = 0;
  std::string errorText;  // the pane's error cover, empty when none
};

// A pane over the run: as it was at the end, with its pictures per second.
struct ZQAppPaneRun {
  ZQAppPane pane;
  double fps = 0;
};

// Every pane that has a channel has drawn a picture, and one at least has.
bool zqEveryChannelPanePictured(const std::vector<ZQAppPane> &panes);

// The panes at the end of a run of `seconds`, each with the pictures it drew
// since the start (the same page, pane by pane) per second.
std::vector<ZQAppPaneRun> zqPaneRuns(const std::vector<ZQAppPane> &atStart,
                                     const std::vector<ZQAppPane> &atEnd, double seconds);

// The largest time to a first picture of the panes with a channel.
double zqTimeToFirstPicture(const std::vector<ZQAppPaneRun> &runs);

// {"panes":[{"channel", "rect":[x,y,w,h], "first_picture_s" (null for
// none), "fps"}]}, the panes in grid order.
std::string zqLiveJson(const std::vector<ZQAppPaneRun> &runs);

// "pane N: CHANNEL: first picture X s, F fps" ("pane N: empty").
std::string zqPaneLine(size_t index, const ZQAppPaneRun &run);

// One line for each pane with a channel and no picture, with its error
// cover's text.
std::vector<std::string> zqMissingPictureLines(const std::vector<ZQAppPane> &panes);
