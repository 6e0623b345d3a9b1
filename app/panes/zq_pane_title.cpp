/*
 * Decides what a pane's title line says and where it stands, using only integers, strings and a
 * measuring function from the caller. The room left by marks and overlaid controls becomes a
 * strip, and the strip's width then decides how much of the title is kept. The functions hold no
 * state, so the caller must ask again whenever the size, the overlays or the text change.
 */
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
  // A rate that begins with a space gets no short form, as the part before the space would be
  // empty.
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
  // The empty entry tries the name alone, so falling out of the loop below means that even the
  // name is too wide.
  afters.emplace_back();
  // The first form that fits wins, which is why the list must run from longest to shortest. Name
  // and ending are measured as one text.
  for (const std::string &after : afters)
    if (measure(parts.name + after) <= width) return {after, false};
  return {{}, true};
}

ZQPaneTitleBox zqPaneTitleBox(const ZQPaneTitleRoom &room) {
  // An x coordinate from here on. In a pane 195 wide the margin of 6 gives 189, the full-screen
  // mark 167 and the fisheye mark 141, and the smallest wins.
  int right = room.paneWidth - room.right;
  if (room.fullScreenMark) right = std::min(right, room.paneWidth - 28);
  if (room.fishEyeMark) right = std::min(right, room.paneWidth - 54);
  return {room.left, room.paneHeight - kPaneTitleStrip - std::max(0, room.bottom),
          std::max(0, right - room.left), kPaneTitleStrip};
}

namespace {

// Rectangles as whole pixels: the last column and row are x + width - 1.
int lastX(const ZQPaneTitleBox &r) { return r.x + r.width - 1; }
int lastY(const ZQPaneTitleBox &r) { return r.y + r.height - 1; }
bool overlap(const ZQPaneTitleBox &a, const ZQPaneTitleBox &b) {
  return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 && a.x <= lastX(b) &&
         b.x <= lastX(a) && a.y <= lastY(b) && b.y <= lastY(a);
}

}  // namespace

ZQPaneTitleEnds zqPaneTitleEnds(const ZQPaneTitleBox &pane,
                                const std::vector<ZQPaneTitleBox> &overs) {
  const ZQPaneTitleBox strip{pane.x, pane.y + pane.height - kPaneTitleStrip, pane.width,
                             kPaneTitleStrip};
  const int middleX = (pane.x + lastX(pane)) / 2, middleY = (pane.y + lastY(pane)) / 2;
  ZQPaneTitleEnds ends;
  // Each edge keeps the largest distance asked of it, so the order of the controls does not
  // matter.
  for (const ZQPaneTitleBox &over : overs) {
    if (!overlap(strip, over)) continue;
    // Tested before the columns, since a bar across the foot would otherwise count as one. For a
    // pane at y 350, 351 high, a bar at y 626 lifts the strip by 701 - 626 = 75.
    if (over.x <= middleX && lastX(over) >= middleX && over.y > middleY)
      ends.bottom = std::max(ends.bottom, pane.y + pane.height - over.y);
    else if ((over.x + lastX(over)) / 2 <= middleX)
      ends.left = std::max(ends.left, lastX(over) + 1 - pane.x + 6);
    else
      ends.right = std::max(ends.right, lastX(pane) + 1 - over.x + 6);
  }
  return ends;
}

}  // namespace zq_live
