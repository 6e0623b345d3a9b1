#pragma once
// The fisheye panel's choice without its widgets: which of the nine
// buttons are selected, the choice they show, and what a tap does. A mount
// alone is only shown; a display mode the owner accepts is stored and
// applied to the stream at once. The panel (app/panes/screens) mirrors the
// selection and does the pane's part of an applied choice.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/panes/zq_fish_eye_choice.h"

class ZQAppStorage;
class ZQDeviceInfoBean;
class ZQChannelInfoBean;

namespace zq_live {

class ZQFishEyeChooser {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  // The owner's answer to a display tap (YES: accepted).
  using SelectHandler = std::function<bool(ZQFishEyeButton)>;

  enum class Click {
    ignored,     // the button was already selected
    mountShown,  // a mount: shown, stored choice back only for the stored mount
    refused,     // the owner refused the display mode
    applied,     // stored and sent down the device path
  };

  explicit ZQFishEyeChooser(ZQAppStorage &storage);

  void setDeviceInfo(Device device) { deviceInfo_ = std::move(device); }
  void setChannelInfo(Channel channel) { channelInfo_ = std::move(channel); }
  const Device &deviceInfo() const { return deviceInfo_; }
  const Channel &channelInfo() const { return channelInfo_; }
  const std::string &fisheyeInfoKey() const { return fisheyeInfoKey_; }
  const tagFishEyeModel &fisheyeModel() const { return fisheyeModel_; }
  bool isUpdate() const { return isUpdate_; }
  void setIsUpdate(bool v) { isUpdate_ = v; }
  bool isSelected(ZQFishEyeButton b) const { return selected_[static_cast<size_t>(b)]; }

  // The channel's stored choice into `fisheyeModel`, its two buttons selected.
  void getInstallAndPlayModel();
  // The selection half of a layout: the stored choice first when
  // `isUpdate`; the buttons to place for the selected mount.
  // A later layout (a rotation) brings the stored choice back.
  std::vector<ZQFishEyeButton> updateButtons();
  // What the last layout placed.
  const std::vector<ZQFishEyeButton> &placedButtons() const { return placed_; }
  Click buttonOnClicked(ZQFishEyeButton b, const SelectHandler &selectBtnOnClicked);
  // A drag's release point (engine coordinates) kept with the stored choice.
  void storePointOffset(ZQFishEyePoint enginePoint);

 private:
  void deselect(bool displaysOnly);

  ZQAppStorage &storage_;
  Device deviceInfo_;
  Channel channelInfo_;
  std::string fisheyeInfoKey_;
  tagFishEyeModel fisheyeModel_;
  bool isUpdate_ = true;
  std::array<bool, kFishEyeButtonCount> selected_{};
  std::vector<ZQFishEyeButton> placed_;
};

}  // namespace zq_live
