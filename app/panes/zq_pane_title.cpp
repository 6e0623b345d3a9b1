#include "app/panes/zq_pane_title.h"

#include <algorithm>

namespace zq_live {

std::string zqPaneTitleText(const ZQPaneTitleParts &parts) {
  return parts.name + parts.stream + (parts.rate.empty() ? "" : " " + parts.rate);
}

std::vector<std::string> zqPaneRateForms(const std::string &rate) {
  std::vector<std::string> forms;
  if (rate.empty()) return forms;
  forms.push_back(rate);
  const size_t space = rate.find(' ');
  if (space != std::string::npos && space > 0) forms.push_back(rate.substr(0, space));
  return forms;
}

ZQPaneTitleFit zqFitPaneTitle(const ZQPaneTitleParts &parts, int width,
                              const std::function<int(const std::string &)> &measure) {
  // What may follow the name, longest first; the name alone last.
  std::vector<std::string> afters;
  for (const std::string &form : zqPaneRateForms(parts.rate))
    afters.push_back(parts.stream + " " + form);
  if (!parts.stream.empty()) afters.push_back(parts.stream);
  afters.emplace_back();
  for (const std::string &after : afters)
    if (measure(parts.name + after) <= width) return {after, false};
  return {{}, true};
}

ZQPaneTitleBox zqPaneTitleBox(const ZQPaneTitleRoom &room) {
  int right = room.paneWidth - room.right;
  if (room.fullScreenMark) right = std::min(right, room.paneWidth - 28);
  if (room.fishEyeMark) right = std::min(right, room.paneWidth - 54);
  return {room.left, room.paneHeight - kPaneTitleStrip - std::max(0, room.bottom),
          std::max(0, right - room.left), kPaneTitleStrip};
}

}  // namespace zq_live
