#pragma once
// The live model's PTZ preset operations: reading a channel's presets,
// adding one under the next free number and deleting one, on the device of
// the selected pane. Every call reads the device again; nothing is kept.
//
// Threads: the live view screen calls these on a background queue; each
// blocks for its device request. Toasts and the HUD go to the main queue.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_channel_ptz_info.h"
#include "app/foundation/zq_device_info_bean.h"

namespace zq_live {

class ZQLiveModel;

class ZQLivePtzPresets {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  using Presets = std::vector<ZQChannelPTZInfo>;

  static constexpr size_t kMaxPresets = 256;

  // The device of `model`'s selected pane and the channel of the current
  // live model's selected pane (`model`'s own when there is none).
  struct Target {
    Device device;
    Channel channel;
  };
  static Target targetOf(ZQLiveModel &model);

  // The model's operations, on targetOf(model).
  static bool loadPtzPersetsList(ZQLiveModel &model, Presets &list);
  static void addPtzPersetCtrl(ZQLiveModel &model, const std::optional<std::string> &name);
  static bool deletePtzPerset(ZQLiveModel &model, const ZQChannelPTZInfo &preset);

  // The same on a given device and channel. Loading appends to `list` and
  // sorts it; NO when the read failed. Adding reports by toast.
  static bool loadPtzPersetsList(const Target &target, Presets &list);
  static void addPtzPersetCtrl(const Target &target, const std::optional<std::string> &name);
  static bool deletePtzPerset(const Target &target, const ZQChannelPTZInfo &preset);

  // {"ID": number, "Name": name}.
  static nlohmann::json setPtzInfoDictionary(const ZQChannelPTZInfo &preset);
  static void sorPTZInfo(Presets &list);
  // The number a new preset gets after `sorted` (ascending): 1 for none,
  // one past the last when the numbers run 1..n, 1 when 1 is free, else the
  // first gap.
  static int32_t nextPresetNumber(const Presets &sorted);
  // `text` with its '%' characters replaced by `values` in turn (a '%' past
  // the last value stays).
  static std::string fillPercents(const std::string &text, const std::vector<std::string> &values);
};

}  // namespace zq_live
