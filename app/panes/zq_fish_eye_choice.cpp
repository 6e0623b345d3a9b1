#include "app/panes/zq_fish_eye_choice.h"

#include <algorithm>
#include <cmath>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notched_screen.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "platform/foundation/logger.h"

namespace zq_live {

namespace {

constexpr const char *kFishEyeConfigKey = "STORAGE_FISHEYE_CONFIG_INFO";
constexpr size_t kFishEyeRecordBytes = 32;
constexpr double kFishEyeEngineScale = 10000;
constexpr double kFishEyeButtonSide = 60;

using B = ZQFishEyeButton;
const std::array<ZQFishEyeButtonInfo, kFishEyeButtonCount> kFishEyeButtonTable = {{
    {B::mountTop, "mountTop", true, 0, "mount_ceiling_normal", "mount_ceiling_selected"},
    {B::mountWall, "mountWall", true, 2, "mount_wall_normal", "mount_wall_selected"},
    {B::mountDesktop, "mountDesktop", true, 1, "mount_desktop_normal", "mount_desktop_selected"},
    {B::fisheyeOriginal, "fisheyeOriginal", false, 0, "display_mode_original_image_normal",
     "display_mode_original_image_selected"},
    {B::fisheye360TPZ, "fisheye360TPZ", false, 2, "360panoramic1TPZ_normal",
     "360panoramic1TPZ_selected"},
    {B::fisheye180, "fisheye180", false, 1, "2x180panramic_normal", "2x180panramic_selected"},
    {B::fisheye3PTZ, "fisheye3PTZ", false, 4, "fisheye3PTZ_normal", "fisheye3PTZ_selected"},
    {B::panoramic, "panoramic", false, 9, "panoramic_normal", "panoramic_selected"},
    {B::panoramic3PTZ, "panoramic3PTZ", false, 10, "panoramic3PTZ_normal",
     "panoramic3PTZ_selected"},
}};

std::optional<ZQFishEyeButton> fishEyeButtonOfValue(bool isMount, int64_t value) {
  for (const ZQFishEyeButtonInfo &info : kFishEyeButtonTable)
    if (info.isMount == isMount && info.value == value) return info.button;
  return std::nullopt;
}

double fishEyeEngineAxis(double v, double extent) {
  if (!(extent > 0)) return 0;
  return std::clamp(std::trunc(v / extent * kFishEyeEngineScale), 0.0, kFishEyeEngineScale);
}

}  // namespace

std::string fishEyeInfoKey(const ZQDeviceInfoBean &device, const ZQChannelInfoBean &channel) {
  auto detail = channel.channelDetailInfo();
  return device.deviceOnlyId() + "/" + std::to_string(detail ? detail->channelIndex() : 0);
}

tagFishEyeModel readFishEyeModel(ZQAppStorage &storage, const std::string &key) {
  auto dict = storage.defaults().dictionaryFor(kFishEyeConfigKey);
  if (!dict) return {};
  auto it = dict->find(key);
  if (it == dict->end()) return {};
  const platform::Value::Bytes *bytes = it->second.bytes();
  if (!bytes || bytes->size() != kFishEyeRecordBytes) {
    APP_LOG_ERROR("fisheye config of %s is damaged (%d bytes), read as none", key.c_str(),
                  bytes ? static_cast<int>(bytes->size()) : -1);
    return {};
  }
  const ZQFisheyeConfigInfo info = ZQAppStorage::fisheyeFromBytes(*bytes);
  return {info.installModel, info.playModel, {info.pointOffsetX, info.pointOffsetY}};
}

void writeFishEyeModel(ZQAppStorage &storage, const tagFishEyeModel &model,
                       const std::string &key) {
  storage.writeFisheyeConfigInfo(
      {model.installModel, model.playModel, model.pointOffset.x, model.pointOffset.y}, key);
}

const std::array<ZQFishEyeButtonInfo, kFishEyeButtonCount> &fishEyeButtons() {
  return kFishEyeButtonTable;
}

const ZQFishEyeButtonInfo &fishEyeButtonInfo(ZQFishEyeButton button) {
  return kFishEyeButtonTable[static_cast<size_t>(button)];
}

std::optional<ZQFishEyeButton> fishEyeMountButton(int64_t installModel) {
  return fishEyeButtonOfValue(true, installModel);
}

std::optional<ZQFishEyeButton> fishEyeDisplayButton(int64_t playModel) {
  return fishEyeButtonOfValue(false, playModel);
}

std::vector<ZQFishEyeButton> fishEyeButtonsToPlace(bool wallSelected) {
  if (wallSelected)
    return {B::mountTop,        B::mountWall, B::mountDesktop,
            B::fisheyeOriginal, B::panoramic, B::panoramic3PTZ};
  return {B::mountTop,      B::mountWall,  B::mountDesktop, B::fisheyeOriginal,
          B::fisheye360TPZ, B::fisheye180, B::fisheye3PTZ};
}

ZQFishEyeModePair fishEyeModePair(const tagFishEyeModel &model) {
  return {static_cast<int32_t>(model.playModel), static_cast<int32_t>(model.installModel)};
}

int32_t fishEyeCallbackMode(int64_t playModel) { return playModel != 0 ? 1 : 0; }

bool fishEyeIsSupportPTZ(int64_t playModel) { return playModel != 0 && playModel != 9; }

bool fishEyeIsNotchedPixelSize(int pixelWidth, int pixelHeight) {
  // Either orientation of the mode counts.
  return zqIsNotchedScreenPixelSize(std::min(pixelWidth, pixelHeight),
                                    std::max(pixelWidth, pixelHeight));
}

ZQFishEyePoint fishEyeTransformPoint(ZQFishEyePoint p, const ZQFishEyeScreen &screen) {
  double w = screen.width;
  if (screen.landscape && screen.notched) w -= 88;
  const double h = screen.landscape ? screen.height : 0.9 * w;
  return {fishEyeEngineAxis(p.x, w), fishEyeEngineAxis(p.y, h)};
}

std::vector<ZQFishEyeButtonFrame> fishEyeButtonFrames(bool wallSelected, bool portrait, double L) {
  const std::vector<ZQFishEyeButton> place = fishEyeButtonsToPlace(wallSelected);
  const double displayCount = static_cast<double>(place.size() - 3);
  std::vector<ZQFishEyeButtonFrame> frames;
  for (size_t i = 0; i < place.size(); ++i) {
    const bool deep = i < 3;
    const double cell = deep ? L / 3 : L / displayCount;
    const double k = static_cast<double>(deep ? i : i - 3);
    const double offset = cell * k + (cell - kFishEyeButtonSide) / 2;
    const ZQFishEyeRect r = portrait
                                ? ZQFishEyeRect{offset, 10, kFishEyeButtonSide, kFishEyeButtonSide}
                                : ZQFishEyeRect{10, offset, kFishEyeButtonSide, kFishEyeButtonSide};
    frames.push_back({place[i], deep, r});
  }
  return frames;
}

std::optional<int64_t> fishEyeGuideAdvance(int64_t storedStep, bool first) {
  if (first) {
    if (storedStep >= 1 && storedStep <= 3) return std::nullopt;
    return 1;
  }
  if (storedStep == 3) return std::nullopt;
  return storedStep == 2 ? 3 : 2;
}

std::optional<int64_t> checkGuideViewIsFirstStep(ZQAppStorage &storage, bool first) {
  const std::optional<int64_t> next = fishEyeGuideAdvance(storage.readFisheyeGuideFlag(), first);
  if (next) storage.writeFisheyeGuideViewStep(*next);
  return next;
}

bool fishEyeGuideContinuesAfterClose(int64_t storedStep) { return storedStep != 1; }

ZQFishEyeGuideFrames fishEyeGuideFrames(const ZQFishEyeGuideInput &in) {
  const double W = in.screen.width, H = in.screen.height, M = in.middleViewTop;
  const double N = in.screen.notched ? 88 : 64, I = in.screen.notched ? 44 : 0;
  ZQFishEyeGuideFrames f;
  const double shorter = std::min(W, H), longer = std::max(W, H);
  f.sheet =
      in.portrait ? ZQFishEyeRect{0, 0, shorter, longer} : ZQFishEyeRect{0, 0, longer, shorter};
  const double centredX = (W - 120) / 2;
  if (in.portrait) {
    if (in.step == 1) {
      const double A = (W - 88) * 240 / 290;
      f.image1 = {44, (M - N - A) / 2 + N, W - 88, A};
      f.label1 = {f.image1.x, f.image1.bottom() + 10, f.image1.width, 14};
      f.confirm = {centredX, M + 88, 120, 38};
    } else if (in.step == 2) {
      f.image1 = {W / 2 - 107, (M - N - 146) / 2 + N, 82, 48};
      f.label1 = {W / 2 + 10, f.image1.y + 5, W / 2 - 10, 14};
      f.label2 = {f.label1.x, f.label1.bottom() + 5, f.label1.width, 14};
      f.image2 = {W / 2 - 124, f.image1.bottom() + 50, 109, 48};
      const double h3 = in.label3HeightFor ? in.label3HeightFor(f.label1.width) : 28;
      f.label3 = {f.label1.x, f.image2.y + 17, f.label1.width, h3};
      f.confirm = {centredX, M + 88, 120, 38};
    } else if (in.step == 3) {
      f.image1 = {(W - 70) / 2, M - 13, 70, 70};
      f.label1 = {0, f.image1.y - 34, W, 14};
      f.image2 = {(W - 290) / 2, f.image1.bottom() + 10, 290, 130};
      f.confirm = {centredX, f.image2.bottom() + 15, 120, 38};
      if (f.confirm.bottom() > H) f.confirm = {centredX, f.label1.y - 52, 120, 38};
    }
    return f;
  }
  if (in.step == 1) {
    f.image1 = {W - 90 - 44 * static_cast<double>(in.contollerType) - I, 5, 80, 74};
    f.label1 = {I, 42, f.image1.x - 10, 14};
    f.confirm = {centredX, (H - 38) / 2, 120, 38};
  } else if (in.step == 2) {
    f.image1 = {W / 2 - 120, (H - 169) / 2, 82, 48};
    f.label1 = {W / 2, f.image1.y + 5, W / 2 - I, 14};
    f.label2 = {f.label1.x, f.label1.bottom() + 5, f.label1.width, 14};
    f.image2 = {W / 2 - 136, f.image1.bottom() + 35, 109, 48};
    f.label3 = {f.label1.x, f.image2.y + 17, f.label1.width, 14};
    f.confirm = {centredX, f.image2.bottom() + 44, 120, 38};
  } else if (in.step == 3) {
    const double X = in.screen.notched ? 71 : 27, E = in.screen.notched ? 88 : 0;
    const double X3 = in.screen.notched ? 76 : 32;
    f.image1 = {I, (H - 70) / 2, 70, 70};
    f.image2 = {f.image1.right() + 30, (H - 275) / 2 + 20, 120, 275};
    f.label1 = {X, f.image2.y - 20, W - 27 - E, 14};
    f.image3 = {X3, f.label1.bottom() + 10, 11, f.image1.y - f.label1.bottom() - 20};
    f.image3Shown = true;
    f.confirm = f.image2.right() > centredX
                    ? ZQFishEyeRect{f.image2.right() + 10, (H - 38) / 2, 120, 38}
                    : ZQFishEyeRect{centredX, (H - 38) / 2, 120, 38};
  }
  return f;
}

}  // namespace zq_live
