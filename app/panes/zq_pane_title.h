#pragma once
// What a pane's title line says in the room it has, without widgets: the
// camera's name, the stream after it in brackets and the stream's bit rate
// after a space ("Demo camera 3(标清) 743Kbps 0.4%"), and where the line may
// run over the picture without reaching the marks at the pane's bottom
// right. The title label (app/panes/screens) measures with its font and
// draws what these answer; tests measure with a fixed width per character.
//
// The name is what tells one pane from another, so it is the last to go:
// where the line is too long the bit rate gives way first (its loss share,
// then the rate itself), then the stream, and only a name that alone is
// wider than the room is cut with "…".

#include <functional>
#include <string>
#include <vector>

namespace zq_live {

// The title's parts; `stream` is shown as it is (with its brackets), `rate`
// after a space.
struct ZQPaneTitleParts {
  std::string name;
  std::string stream;
  std::string rate;
  bool operator==(const ZQPaneTitleParts &) const = default;
};

// The whole line, as the pane's text.
std::string zqPaneTitleText(const ZQPaneTitleParts &parts);

// The rate's shorter forms, longest first: "743Kbps 0.4%" then "743Kbps";
// one form where there is no loss share, none for no rate.
std::vector<std::string> zqPaneRateForms(const std::string &rate);

// How the line fits `width` pixels where `measure` gives a text's width.
struct ZQPaneTitleFit {
  // What is drawn after the name ("" when the name stands alone).
  std::string after;
  // The name alone is wider than the room: cut it with "…" to `width`.
  bool nameCut = false;
  bool operator==(const ZQPaneTitleFit &) const = default;
};
ZQPaneTitleFit zqFitPaneTitle(const ZQPaneTitleParts &parts, int width,
                              const std::function<int(const std::string &)> &measure);

// The pane and what stands over its bottom edge: a tool column over its
// left or right end, and the marks at its right, right to left the
// full-screen button 28 px in from the right edge and the fisheye button
// 54 px.
struct ZQPaneTitleRoom {
  int paneWidth = 0, paneHeight = 0;
  int left = 6;   // where the strip starts, from the pane's left edge
  int right = 6;  // where it ends at the latest, from the pane's right edge
  bool fullScreenMark = false;
  bool fishEyeMark = false;
  int bottom = 0;  // how far above the pane's bottom edge (a bar over it)
};
struct ZQPaneTitleBox {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ZQPaneTitleBox &) const = default;
};
constexpr int kPaneTitleStrip = 22;
// The title's strip along the bottom (`bottom` above it): from `left` to
// `right` short of the pane's right edge, or to the leftmost mark shown
// there.
ZQPaneTitleBox zqPaneTitleBox(const ZQPaneTitleRoom &room);

// How far the title's strip keeps from a pane's edges to stand clear of
// the controls laid over the pane (`overs`, in the pane's coordinates as
// `pane`): a bar across the pane's foot (over its middle, below its centre:
// a time line or strip with its hour labels) lifts the strip above it by
// `bottom`; a column over the strip's left half (count buttons, a tool
// column) moves its start to 6 past it (`left`), one over its right half
// its end (`right`). What does not reach the strip moves nothing.
struct ZQPaneTitleEnds {
  int left = 0, right = 0, bottom = 0;
  bool operator==(const ZQPaneTitleEnds &) const = default;
};
ZQPaneTitleEnds zqPaneTitleEnds(const ZQPaneTitleBox &pane,
                                const std::vector<ZQPaneTitleBox> &overs);

}  // namespace zq_live
