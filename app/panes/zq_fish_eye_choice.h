#pragma once
// The fisheye choice of a channel and the fixed tables around it: the
// stored record, its entry key, the nine mount and display buttons with the
// dewarp modes each combination sends, the pane-to-engine point transform
// and the first-use guide's steps and frames. Plain values only; the
// fisheye panel (app/panes/screens) draws them.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class ZQAppStorage;
class ZQDeviceInfoBean;
class ZQChannelInfoBean;

namespace zq_live {

struct ZQFishEyePoint {
  double x = 0;
  double y = 0;
  bool operator==(const ZQFishEyePoint &) const = default;
};

// One channel's choice, kept as its 32 raw bytes (little-endian).
struct tagFishEyeModel {
  int64_t installModel = 0;    // 0 ceiling, 1 desktop, 2 wall
  int64_t playModel = 0;       // 0 original, 1, 2, 4, 9, 10
  ZQFishEyePoint pointOffset;  // last drag end, engine coordinates
  bool operator==(const tagFishEyeModel &) const = default;
};
static_assert(sizeof(tagFishEyeModel) == 32, "the stored record is 32 bytes");

// "deviceOnlyId/channelIndex".
std::string fishEyeInfoKey(const ZQDeviceInfoBean &device, const ZQChannelInfoBean &channel);
// The stored choice; all zero when missing. An entry that is not exactly
// 32 bytes is a damaged record: logged and read as missing.
tagFishEyeModel readFishEyeModel(ZQAppStorage &storage, const std::string &key);
void writeFishEyeModel(ZQAppStorage &storage, const tagFishEyeModel &model, const std::string &key);

enum class ZQFishEyeButton {
  mountTop,
  mountWall,
  mountDesktop,
  fisheyeOriginal,
  fisheye360TPZ,
  fisheye180,
  fisheye3PTZ,
  panoramic,
  panoramic3PTZ,
};
constexpr int kFishEyeButtonCount = 9;

struct ZQFishEyeButtonInfo {
  ZQFishEyeButton button;
  const char *name;  // the property name, also the widget's object name
  bool isMount;
  int64_t value;  // installModel of a mount, playModel of a display mode
  const char *normalImage;
  const char *selectedImage;
};
const std::array<ZQFishEyeButtonInfo, kFishEyeButtonCount> &fishEyeButtons();
const ZQFishEyeButtonInfo &fishEyeButtonInfo(ZQFishEyeButton button);
// The button of a stored value; none for a value outside the table.
std::optional<ZQFishEyeButton> fishEyeMountButton(int64_t installModel);
std::optional<ZQFishEyeButton> fishEyeDisplayButton(int64_t playModel);
// The three mounts, then the display modes offered with the selected mount.
std::vector<ZQFishEyeButton> fishEyeButtonsToPlace(bool wallSelected);

// What a choice sends: the dewarp pair (PTZ mode, fix mode) and whether the
// player calls back with the rectified picture.
struct ZQFishEyeModePair {
  int32_t ptzMode = 0;
  int32_t fixMode = 0;
  bool operator==(const ZQFishEyeModePair &) const = default;
};
ZQFishEyeModePair fishEyeModePair(const tagFishEyeModel &model);
int32_t fishEyeCallbackMode(int64_t playModel);
// Drags reach the engine in every display mode but the original and the
// plain panorama.
bool fishEyeIsSupportPTZ(int64_t playModel);

// The main screen in points for the current orientation.
struct ZQFishEyeScreen {
  double width = 0;
  double height = 0;
  bool landscape = false;
  bool notched = false;
};
// A screen of one of the notched phones' pixel sizes (either orientation).
bool fishEyeIsNotchedPixelSize(int pixelWidth, int pixelHeight);
// A pane point as the dewarp engine's 0..10000 coordinates.
ZQFishEyePoint fishEyeTransformPoint(ZQFishEyePoint p, const ZQFishEyeScreen &screen);

struct ZQFishEyeRect {
  double x = 0, y = 0, width = 0, height = 0;
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  bool operator==(const ZQFishEyeRect &) const = default;
};

// The panel's buttons: the mounts in the deep strip, the display modes in
// the shallow one; L is the view's width in portrait, height in landscape.
struct ZQFishEyeButtonFrame {
  ZQFishEyeButton button;
  bool inDeepView;
  ZQFishEyeRect frame;
};
std::vector<ZQFishEyeButtonFrame> fishEyeButtonFrames(bool wallSelected, bool portrait, double L);

// --- first-use guide

// The stored step after a request (`first`: a fisheye pane was selected;
// else fisheye mode was entered or a step closed); none when nothing is
// stored and no sheet is shown.
std::optional<int64_t> fishEyeGuideAdvance(int64_t storedStep, bool first);
// Reads, advances and writes "STORAGE_FISHEYE_GUIDE_FLAG"; the step to show.
std::optional<int64_t> checkGuideViewIsFirstStep(ZQAppStorage &storage, bool first);
// Closing a step asks for the next one unless the stored step is 1.
bool fishEyeGuideContinuesAfterClose(int64_t storedStep);

struct ZQFishEyeGuideInput {
  int64_t step = 0;
  bool portrait = true;
  ZQFishEyeScreen screen;     // W, H and the notch
  double middleViewTop = 0;   // M
  int64_t contollerType = 3;  // 1 segment, 2 recordings, 3 live
  // The height the third label needs at a width (portrait step 2).
  std::function<double(double width)> label3HeightFor;
};
struct ZQFishEyeGuideFrames {
  ZQFishEyeRect sheet, image1, image2, image3, label1, label2, label3, confirm;
  bool image3Shown = false;
};
ZQFishEyeGuideFrames fishEyeGuideFrames(const ZQFishEyeGuideInput &in);

}  // namespace zq_live
