/*
 * Turns readings of the live page's panes into a timed run's results: frame rates, the longest
 * wait for a picture, printed lines and JSON text. zqPaneRuns() joins the readings from the start
 * and the end, and its result feeds the summary, JSON and per-pane line functions. The functions
 * keep no state, and a pane with an empty channel counts as unused.
 */
#include "app/main/zq_app_live_report.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace {

std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

bool hasPicture(const ZQAppPane &pane) { return pane.firstPictureSeconds >= 0; }

}  // namespace

bool zqEveryChannelPanePictured(const std::vector<ZQAppPane> &panes) {
  // Stays false for a page with no channels, so an empty page does not count as playing.
  bool any = false;
  for (const ZQAppPane &pane : panes) {
    if (pane.channel.empty()) continue;
    if (!hasPicture(pane)) return false;
    any = true;
  }
  return any;
}

std::vector<ZQAppPaneRun> zqPaneRuns(const std::vector<ZQAppPane> &atStart,
                                     const std::vector<ZQAppPane> &atEnd, double seconds) {
  std::vector<ZQAppPaneRun> runs;
  for (size_t i = 0; i < atEnd.size(); ++i) {
    ZQAppPaneRun run{atEnd[i], 0};
    // A pane that changed channel, or is new, counts from 0. Otherwise 40 pictures at the start
    // and 190 at the end of 10 seconds give 15 fps; a counter that went down gives 0, not a
    // negative rate.
    const int64_t before =
        i < atStart.size() && atStart[i].channel == atEnd[i].channel ? atStart[i].picturesDrawn : 0;
    if (seconds > 0)
      run.fps =
          static_cast<double>(std::max<int64_t>(0, atEnd[i].picturesDrawn - before)) / seconds;
    runs.push_back(run);
  }
  return runs;
}

double zqTimeToFirstPicture(const std::vector<ZQAppPaneRun> &runs) {
  // Starting at 0 means a pane without a picture (below 0) cannot affect the result, which is 0
  // when no pane has one.
  double longest = 0;
  for (const ZQAppPaneRun &run : runs)
    if (!run.pane.channel.empty()) longest = std::max(longest, run.pane.firstPictureSeconds);
  return longest;
}

std::string zqLiveJson(const std::vector<ZQAppPaneRun> &runs) {
  nlohmann::json panes = nlohmann::json::array();
  for (const ZQAppPaneRun &run : runs) {
    const ZQAppPane &p = run.pane;
    // The rate goes out unrounded here, while zqPaneLine() prints one decimal.
    panes.push_back({{"channel", p.channel},
                     {"rect", {p.x, p.y, p.width, p.height}},
                     {"first_picture_s", hasPicture(p) ? nlohmann::json(p.firstPictureSeconds)
                                                       : nlohmann::json(nullptr)},
                     {"fps", run.fps}});
  }
  return nlohmann::json{{"panes", panes}}.dump(2) + "\n";
}

std::string zqPaneLine(size_t index, const ZQAppPaneRun &run) {
  // Indexes count from 0 and printed panes from 1, as in zqMissingPictureLines(), so both name a
  // pane alike.
  const std::string head = "pane " + std::to_string(index + 1) + ": ";
  const ZQAppPane &p = run.pane;
  if (p.channel.empty()) return head + "empty";
  const std::string first =
      hasPicture(p) ? "first picture " + fixed(p.firstPictureSeconds, 2) + " s" : "no picture";
  return head + p.channel + ": " + first + ", " + fixed(run.fps, 1) + " fps";
}

std::vector<std::string> zqMissingPictureLines(const std::vector<ZQAppPane> &panes) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < panes.size(); ++i) {
    const ZQAppPane &p = panes[i];
    if (p.channel.empty() || hasPicture(p)) continue;
    lines.push_back("pane " + std::to_string(i + 1) + ": " + p.channel +
                    ": no picture: " + (p.errorText.empty() ? "(no error shown)" : p.errorText));
  }
  return lines;
}
