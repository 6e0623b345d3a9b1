#include "app/live/zq_live_ptz_presets.h"

#include <algorithm>
#include <cstdio>

#include "app/facade/zq_sdk_device.h"
#include "app/facade/zq_talvex_sdk_config.h"
#include "app/facade/zq_zeze_api.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/live/zq_live_model.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace zq_live {

namespace {

std::string presetsText(const char *key) { return platform::Localizer::localizedString(key); }

// The HUD goes and the outcome shows, on the main queue.
void presetsReport(std::string text) {
  platform::mainQueue()->async([text = std::move(text)] {
    QMTKProgressHUD::dismiss();
    QMTKToast::showErrorWithText(text);
  });
}

}  // namespace

ZQLivePtzPresets::Target ZQLivePtzPresets::targetOf(ZQLiveModel &model) {
  Target target;
  if (auto cell = model.selectLiveCell()) target.device = cell->deviceInfo();
  auto current = ZQLiveModel::currentLiveModel();
  auto selected = current ? current->getSelectLiveCell() : model.getSelectLiveCell();
  if (selected) target.channel = selected->channelInfo;
  return target;
}

bool ZQLivePtzPresets::loadPtzPersetsList(ZQLiveModel &model, Presets &list) {
  return loadPtzPersetsList(targetOf(model), list);
}

void ZQLivePtzPresets::addPtzPersetCtrl(ZQLiveModel &model,
                                        const std::optional<std::string> &name) {
  addPtzPersetCtrl(targetOf(model), name);
}

bool ZQLivePtzPresets::deletePtzPerset(ZQLiveModel &model, const ZQChannelPTZInfo &preset) {
  return deletePtzPerset(targetOf(model), preset);
}

bool ZQLivePtzPresets::loadPtzPersetsList(const Target &target, Presets &list) {
  if (!target.device || !target.channel) return false;
  const bool ok = target.device->DVRType() == 2
                      ? ZQTalvexSDK::queryPTZinfoWithDeviceInfo(ZQTalvexSDK::Login::Platform,
                                                                target.device, target.channel, list)
                      : ZQSDK::queryPTZinfoWithDeviceInfo(target.device, target.channel, list);
  if (!ok) return false;
  if (!list.empty()) sorPTZInfo(list);
  return true;
}

void ZQLivePtzPresets::addPtzPersetCtrl(const Target &target,
                                        const std::optional<std::string> &name) {
  Presets current;
  // A failed read counts as no presets.
  if (!loadPtzPersetsList(target, current)) current.clear();
  if (current.size() >= kMaxPresets) {
    presetsReport(presetsText("预置位数已达到上限（256），添加失败"));
    return;
  }
  if (!target.device || !target.channel) return;
  ZQChannelPTZInfo preset;
  preset.ID = nextPresetNumber(current);
  const std::string number = std::to_string(preset.ID);
  const int32_t dvrType = target.device->DVRType();
  if (dvrType == 0) {
    preset.ptzName = name.value_or("");
    int64_t code = -1;
    ZQZezeApi::addPtzInfoListWithDeviceInfo(
        target.device, target.channel, setPtzInfoDictionary(preset),
        [&](int64_t result, const nlohmann::json &) { code = result; });
    APP_LOG_INFO("add preset %d on a camera: %lld", preset.ID, static_cast<long long>(code));
    presetsReport(code == 0
                      ? fillPercents(presetsText("预置位: % %添加成功"), {number, preset.ptzName})
                      : fillPercents(presetsText("预置位: %添加失败"), {preset.ptzName}));
  } else if (dvrType == 1) {
    // A recorder names its presets by number, whatever was typed.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", preset.ID);
    preset.ptzName = fillPercents(presetsText("预置位%"), {digits});
    int64_t code = -1;
    ZQZezeApi::modifyPtzInfoListWithDeviceInfo(
        target.device, target.channel, setPtzInfoDictionary(preset),
        [&](int64_t result, const nlohmann::json &) { code = result; });
    APP_LOG_INFO("add preset %d on a recorder: %lld", preset.ID, static_cast<long long>(code));
    presetsReport(code == 0 ? fillPercents(presetsText("预置位: %添加成功"), {number})
                            : presetsText("预置位添加失败"));
  }
}

bool ZQLivePtzPresets::deletePtzPerset(const Target &target, const ZQChannelPTZInfo &preset) {
  if (!target.device || !target.channel) return false;
  int64_t code = -1;
  ZQZezeApi::deletePtzInfoListWithDeviceInfo(
      target.device, target.channel, preset,
      [&](int64_t result, const nlohmann::json &) { code = result; });
  return code == 0;
}

nlohmann::json ZQLivePtzPresets::setPtzInfoDictionary(const ZQChannelPTZInfo &preset) {
  return nlohmann::json{{"ID", preset.ID}, {"Name", preset.ptzName}};
}

void ZQLivePtzPresets::sorPTZInfo(Presets &list) {
  std::sort(list.begin(), list.end(),
            [](const ZQChannelPTZInfo &a, const ZQChannelPTZInfo &b) { return a.ID < b.ID; });
}

int32_t ZQLivePtzPresets::nextPresetNumber(const Presets &sorted) {
  // A number the device lists twice counts once: counted twice it would
  // make the rules below hand out a number that is taken, and adding would
  // overwrite that preset.
  std::vector<int32_t> ids;
  for (const auto &p : sorted)
    if (ids.empty() || ids.back() != p.ID) ids.push_back(p.ID);
  if (ids.empty()) return 1;
  if (ids.back() == static_cast<int32_t>(ids.size())) return ids.back() + 1;
  if (ids.front() != 1) return 1;
  for (size_t i = 0; i + 1 < ids.size(); ++i)
    if (ids[i + 1] != ids[i] + 1) return ids[i] + 1;
  return ids.back() + 1;
}

std::string ZQLivePtzPresets::fillPercents(const std::string &text,
                                           const std::vector<std::string> &values) {
  std::string out;
  size_t next = 0;
  for (char c : text) {
    if (c == '%' && next < values.size())
      out += values[next++];
    else
      out += c;
  }
  return out;
}

}  // namespace zq_live
