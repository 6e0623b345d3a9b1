#include "app/share/zq_share_func_check_state.h"

#include <array>

#include "app/foundation/zq_share_beans.h"

namespace {

struct FuncRight {
  const char *icon;
  const char *name;
};

constexpr std::array<FuncRight, 6> kFuncRights = {{{"share_func_live_view", "实况"},
                                                   {"share_func_ptz", "云台控制"},
                                                   {"share_func_live_intercom", "语音对讲"},
                                                   {"share_func_alarm", "告警通知"},
                                                   {"share_func_paly_back", "回放"},
                                                   {"share_func_configure", ""}}};

bool knownPosition(int position) {
  return position >= 0 && position < static_cast<int>(kFuncRights.size());
}

}  // namespace

ZQShareFuncCheckState::ZQShareFuncCheckState(std::vector<int> positions)
    : positions_(std::move(positions)), checked_(positions_.size(), false) {}

bool ZQShareFuncCheckState::isChecked(std::size_t cell) const {
  return cell < checked_.size() && checked_[cell];
}

void ZQShareFuncCheckState::setIsChecked(std::size_t cell, bool checked) {
  if (cell < checked_.size()) checked_[cell] = checked;
}

bool ZQShareFuncCheckState::hasCheckBox(std::size_t cell) const {
  return cell < positions_.size() && positions_[cell] != 0;
}

void ZQShareFuncCheckState::tapCell(std::size_t cell) {
  if (hasCheckBox(cell)) checked_[cell] = !checked_[cell];
}

void ZQShareFuncCheckState::setSubViewsCheckedStatusWithFuncSharePermissionStr(
    const std::optional<std::string> &text) {
  if (!ZQSharePermission::flags(text)) return;
  for (std::size_t i = 0; i < positions_.size(); ++i) {
    checked_[i] = positions_[i] >= 0 &&
                  ZQSharePermission::flagAt(text, static_cast<std::size_t>(positions_[i]));
  }
}

std::string ZQShareFuncCheckState::getFuncSharePermissionStrWithSubViewsCheckedStatus() const {
  ZQSharePermission::Flags flags{};
  for (std::size_t i = 0; i < positions_.size(); ++i) {
    if (knownPosition(positions_[i])) flags[static_cast<std::size_t>(positions_[i])] = checked_[i];
  }
  return ZQSharePermission::compose(flags);
}

std::vector<ZQShareRect> ZQShareFuncCheckState::cellFrames(double width) const {
  std::vector<ZQShareRect> frames;
  const double w = width / 3;
  for (std::size_t i = 0; i < positions_.size(); ++i) {
    frames.push_back(
        {w * static_cast<double>(i % 3), kRowHeight * static_cast<double>(i / 3), w, kRowHeight});
  }
  return frames;
}

ZQShareRect ZQShareFuncCheckState::sepLineFrame(double width) { return {0, kRowHeight, width, 1}; }

ZQShareFuncCheckState::CellFrames ZQShareFuncCheckState::cellSubviewFrames(double w, double h) {
  CellFrames f;
  f.icon = {(w - 63) / 2, (h - 63 - 16) / 2, 63, 63};
  f.checkBox = {f.icon.x + f.icon.width, f.icon.y, 19, 19};
  f.cover = {0, 0, w, h};
  f.nameLabel = {0, f.icon.y + f.icon.height + 9, w, 16};
  return f;
}

std::string ZQShareFuncCheckState::iconImageName(int position) {
  return knownPosition(position) ? kFuncRights[static_cast<std::size_t>(position)].icon : "";
}

std::string ZQShareFuncCheckState::nameKey(int position) {
  return knownPosition(position) ? kFuncRights[static_cast<std::size_t>(position)].name : "";
}
